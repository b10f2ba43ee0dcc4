// A value as text through a string stream (flags read "true"/"false"), and integer
// lists: joining and writing.
#ifndef VARN_TOOLS_STRINGIFY_H
#define VARN_TOOLS_STRINGIFY_H

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace VARN
{

template <class T>
std::string stringify(const T& value)
{
  std::ostringstream stream;
  stream << std::boolalpha << value;
  return stream.str();
}

extern template std::string stringify<bool>(const bool&);
extern template std::string stringify<int>(const int&);
extern template std::string stringify<double>(const double&);

// The inner lists joined into one, in order.
std::vector<int> flatten(const std::vector<std::vector<int>>& lists);

// Writes the entries separated by ", ", without brackets or line end.
std::ostream& operator<<(std::ostream& os, const std::vector<int>& list);

} // namespace VARN

#endif // VARN_TOOLS_STRINGIFY_H
