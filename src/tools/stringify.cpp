// Instances of stringify and the integer-list helpers.
#include "tools/stringify.h"

namespace VARN
{

// These match the extern template declarations in the header, which stop including files from
// instantiating the three types implicitly.
template std::string stringify<bool>(const bool&);
template std::string stringify<int>(const int&);
template std::string stringify<double>(const double&);

std::vector<int> flatten(const std::vector<std::vector<int>>& lists)
{
  std::vector<int> result;
  for (const std::vector<int>& list : lists)
    result.insert(result.end(), list.begin(), list.end());
  return result;
}

std::ostream& operator<<(std::ostream& os, const std::vector<int>& list)
{
  for (std::size_t i = 0; i < list.size(); ++i)
  {
    // Separates before each entry but the first: {3, 5} gives "3, 5", an empty list nothing.
    if (i > 0)
      os << ", ";
    os << list[i];
  }
  return os;
}

} // namespace VARN
