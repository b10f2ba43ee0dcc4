// The raising of a failed DOF-map check, the finished maps' list of global numbers and the
// list lines of the DOF-map dumps.
#include "Field/Element/ElementAssociativity_Tools.h"

#include <algorithm>
#include <utility>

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

GlobalList& GlobalList::operator=(const GlobalList& other)
{
  if (this == &other)
    return *this;
  GlobalList copy;
  copy.reshape(other.size_);
  std::copy(other.data(), other.data() + other.size_, copy.data());
  swap(copy);
  return *this;
}

void GlobalList::reshape(int n)
{
  std::unique_ptr<int[]> heap = n > InlineCount ? std::make_unique<int[]>(n) : nullptr;
  heap_.swap(heap);
  size_ = n;
}

void GlobalList::swap(GlobalList& other) noexcept
{
  std::swap(size_, other.size_);
  std::swap(inline_, other.inline_);
  heap_.swap(other.heap_);
}

void writeList(std::ostream& out, const std::string& indent, const char* label,
               const std::vector<int>& entries, const char* end)
{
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
