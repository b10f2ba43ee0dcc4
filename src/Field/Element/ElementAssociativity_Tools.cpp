// The raising of a failed DOF-map check and the list lines of the DOF-map dumps.
#include "Field/Element/ElementAssociativity_Tools.h"

#include <algorithm>
#include <utility>

#include "tools/VARNException.h"

namespace VARN
{
namespace ElementAssociativityDetail
{

// Failed checks become an AssertionException built from the caller's text record, and the
// writeList overloads print int vectors, int arrays or flag vectors as one dump line each.
void raise(const CheckText& text, int a, int b)
{
  if (text.detail == nullptr)
    VARN_THROW(AssertionException(text.condition));
  VARN_THROW(AssertionException(text.condition, text.detail, a, b));
}

void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<int>& entries, const char* end)
{
  // An empty vector is fine here: with a count of 0 the data pointer is never read, and only the
  // label and end are written.
  writeList(out, indent, label, entries.data(), static_cast<int>(entries.size()), end);
}

void writeList(std::ostream& out, const std::string& indent, const char* label, const int* entries, int n,
               const char* end)
{
  out << indent << label;
  for (int k = 0; k < n; k++)
    out << " " << entries[k];
  out << end << std::endl;
}

// std::vector<bool> offers no pointer to its entries, so this overload runs its own loop; flags
// print as 0 or 1 unless the stream has boolalpha set.
void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<bool>& flags, const char* end)
{
  out << indent << label;
  for (bool flag : flags)
    out << " " << flag;
  out << end << std::endl;
}

} // namespace ElementAssociativityDetail
} // namespace VARN
