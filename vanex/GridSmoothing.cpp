// Elliptic smoothing of the structured grids in place: the kink smoothing of the
// background grid's bottom and top rows, and the Winslow iteration without control
// functions by point Gauss-Seidel sweeps (see BladeGrid.h).
#include <cmath>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"

namespace vanex
{

using fortran_rt::print_list;

namespace
{

constexpr int max_sweeps = 2000;

// The first i in 2..imax (from the start) or the last one (from the end) where the row's
// theta changes, 0 when it never does.
int first_change(const Grid& y, int imax, int r, bool from_end)
{
  if (!from_end)
  {
    for (int i = 2; i <= imax; i++)
      if (y(i, r) != y(i - 1, r)) return i;
  }
  else
  {
    for (int i = imax; i >= 2; i--)
      if (y(i, r) != y(i - 1, r)) return i;
  }
  return 0;
}

void smooth_row(Grid& x, Grid& y, int imax, int r, const char* which)
{
  int istart = first_change(y, imax, r, false);
  print_list({std::string("istart ") + which + " curve: ", istart});
  smooth_kink(x, y, imax, r, istart);
  int ilast = first_change(y, imax, r, true);
  print_list({std::string("ilast ") + which + " curve: ", ilast});
  smooth_kink(x, y, imax, r, ilast);
}

} // namespace

void smooth_kink(Grid& x, Grid& y, int imax, int r, int c)
{
  if (c - 6 < 1 || c + 6 > imax) return;
  for (Grid* g : {&x, &y})
  {
    Grid& v = *g;
    for (int pass = 1; pass <= 5; pass++)
    {
      v(c, r) = (v(c - 1, r) + v(c + 1, r)) * 0.5;
      for (int d = 1; d <= 5; d++)
      {
        v(c - d, r) = (v(c - d - 1, r) + v(c - d + 1, r)) * 0.5;
        v(c + d, r) = (v(c + d - 1, r) + v(c + d + 1, r)) * 0.5;
      }
    }
  }
}

void elliptic_iteration(int imax, int jmax, Grid& x, Grid& y, double tol)
{
  print_list({"Elliptic grid smoothing..."});
  const int interior = (imax - 2) * (jmax - 2);
  for (int n = 1; n <= max_sweeps; n++)
  {
    double s = 0;
    for (int j = 2; j <= jmax - 1; j++)
      for (int i = 2; i <= imax - 1; i++)
      {
        const double xi = x(i + 1, j) - x(i - 1, j), yi = y(i + 1, j) - y(i - 1, j);
        const double xe = x(i, j + 1) - x(i, j - 1), ye = y(i, j + 1) - y(i, j - 1);
        const double a = (xi * xi + yi * yi) * 0.25;
        const double b = (xe * xe + ye * ye) * 0.25;
        const double c = (xi * xe * 0.25 + yi * ye * 0.25) * 0.5;
        const double f = 1.0 / (2.0 * (a + b));
        const double xn = (a * (x(i, j + 1) + x(i, j - 1)) + b * (x(i + 1, j) + x(i - 1, j)) -
                           c * (x(i + 1, j + 1) - x(i + 1, j - 1) - x(i - 1, j + 1) + x(i - 1, j - 1))) * f;
        const double yn = (a * (y(i, j + 1) + y(i, j - 1)) + b * (y(i + 1, j) + y(i - 1, j)) -
                           c * (y(i + 1, j + 1) - y(i + 1, j - 1) - y(i - 1, j + 1) + y(i - 1, j - 1))) * f;
        s += (x(i, j) - xn) * (x(i, j) - xn) + (y(i, j) - yn) * (y(i, j) - yn);
        x(i, j) = xn;
        y(i, j) = yn;
      }
    // A grid without interior points has nothing to move: its error is 0.
    const double e = interior > 0 ? std::sqrt(s / static_cast<double>(interior)) : 0.0;
    if (!(std::fabs(e) >= tol))
    {
      print_list({"Smoothing converged at: ", n, tol, e});
      return;
    }
    if (n == max_sweeps) print_list({"Reached the max iteration,error,givenerror: ", n, e, tol});
  }
}

void ellip_smooth_background(int imax, int jmax, Grid& x, Grid& y, double tol, bool smooth_flag, bool kink_flag)
{
  if (kink_flag)
  {
    smooth_row(x, y, imax, 1, "bottom");
    smooth_row(x, y, imax, jmax, "top");
  }
  if (smooth_flag) elliptic_iteration(imax, jmax, x, y, tol);
}

void ellip_smooth_blade(int imax, int jmax, Grid& x, Grid& y, double tol, bool smooth_flag, bool /*spare*/, int mode)
{
  if (smooth_flag || mode == 1) elliptic_iteration(imax, jmax, x, y, tol);
}

} // namespace vanex
