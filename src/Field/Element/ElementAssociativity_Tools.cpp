// The raising of a failed DOF-map check and the list lines of the DOF-map dumps.
#include "Field/Element/ElementAssociativity_Tools.h"

#include "tools/VARNException.h"

namespace VARN
{
namespace ElementAssociativityDetail
{

void raise(const CheckText& text, int a, int b)
{
  if (text.detail == nullptr)
    VARN_THROW(AssertionException(text.condition));
  VARN_THROW(AssertionException(text.condition, text.detail, a, b));
}

void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<int>& entries, const char* end)
{
  out << indent << label;
  for (int entry : entries)
    out << " " << entry;
  out << end << std::endl;
}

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
