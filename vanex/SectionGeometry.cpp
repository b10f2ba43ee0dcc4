// Point rotation, product and the mean line of a closed section (see SectionGeometry.h).
#include "vanex/SectionGeometry.h"

#include <cmath>

#include "fortran_rt/Units.h"

namespace vanex
{

// Turns points about the origin and derives a mean line by pairing outline points from both ends;
// the routines share no data.
void rotate_point(float& xr, float& yr, float x, float y, float t)
{
  float c = std::cos(t);
  float s = std::sin(t);
  yr = x * s + y * c;
  xr = x * c - y * s;
}

void rotate_point2(float& xr, float& yr, float x, float y, float t)
{
  rotate_point(xr, yr, x, y, t);
}

float fmul(float a, float b)
{
  return a * b;
}

void section_meanline(ConstReals x, ConstReals y, int np, Reals xm, Reals ym, Reals angle, float s0)
{
  fortran_rt::print_list({"np", np});
  int h = (np + 1) / 2;
  for (int j = 1; j <= h; j++)
  {
    // For np = 241, h is 121: j = 1 pairs point 121 with itself, the leading edge, and j = 121
    // pairs points 1 and 241.
    int a = h + 1 - j;
    xm(j) = (x(a) + x(np + 1 - a)) / 2.0f;
    ym(j) = (y(a) + y(np + 1 - a)) / 2.0f;
  }
  if (h < 1)
    return;
  angle(1) = std::atan(s0);
  for (int j = 1; j <= h - 1; j++)
    angle(j + 1) = std::atan((ym(j + 1) - ym(j)) / (xm(j + 1) - xm(j)));
}

} // namespace vanex
