// Test helpers of the blade-to-blade grids: closed sections made from a table of m'
// stations with a camber and a half-thickness function, grids filled from a function,
// and the number printed after a console label.
#ifndef TEST_VANEX_GRIDSECTIONS_H
#define TEST_VANEX_GRIDSECTIONS_H

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "vanex/BladeGrid.h"

namespace vanex_test
{

struct TestSection
{
  std::vector<double> x, y;
  int np = 0, ile = 0;
};

// np = 2 ile - 1 points: point ile - k (first surface) and ile + k (second surface) at
// m' = stations[k], k = 0 .. ile - 1, with theta camber(m') + half(m') on the first
// surface and camber(m') - half(m') on the second.
inline TestSection closed_section(const std::vector<double>& stations, const std::function<double(double)>& camber,
                                  const std::function<double(double)>& half)
{
  TestSection s;
  s.ile = static_cast<int>(stations.size());
  s.np = 2 * s.ile - 1;
  s.x.resize(static_cast<std::size_t>(s.np));
  s.y.resize(s.x.size());
  for (int k = 0; k < s.ile; k++)
  {
    const double m = stations[static_cast<std::size_t>(k)];
    const std::size_t top = static_cast<std::size_t>(s.ile - 1 - k), bottom = static_cast<std::size_t>(s.ile - 1 + k);
    s.x[top] = s.x[bottom] = m;
    s.y[top] = camber(m) + half(m);
    s.y[bottom] = camber(m) - half(m);
  }
  return s;
}

// ile stations evenly from 0 to chord.
inline std::vector<double> even_stations(int ile, double chord)
{
  std::vector<double> s(static_cast<std::size_t>(ile));
  for (int k = 0; k < ile; k++) s[static_cast<std::size_t>(k)] = chord * k / (ile - 1);
  return s;
}

inline vanex::Grid grid_of(int imax, int jmax, const std::function<double(int, int)>& f)
{
  vanex::Grid g(imax, jmax);
  for (int j = 1; j <= jmax; j++)
    for (int i = 1; i <= imax; i++) g(i, j) = f(i, j);
  return g;
}

// The values of the console line that starts with " " + label, as a stream.
inline std::istringstream values_after(const std::string& console, const std::string& label)
{
  const std::string key = "\n " + label;
  std::size_t at = ("\n" + console).find(key);
  if (at == std::string::npos) return std::istringstream();
  std::size_t start = at + key.size() - 1;
  std::size_t end = console.find('\n', start);
  return std::istringstream(console.substr(start, end - start));
}

inline bool has_line(const std::string& console, const std::string& line)
{
  return ("\n" + console).find("\n" + line + "\n") != std::string::npos;
}

} // namespace vanex_test

#endif
