// The outline generators of the airfoil definitions: circle, the two tables, the
// four-digit NACA section and its round trailing edge (see AirfoilDefinitions.h).
#include <cmath>
#include <vector>

#include "fortran_rt/Units.h"
#include "vanex/AirfoilDefinitions.h"
#include "vanex/AirfoilTables.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using fortran_rt::print_list;

void circle_airfoil(Reals x, Reals y, int& k)
{
  // The input count is saved first because k is overwritten with the outline's count at the end.
  // With k = 3 the points are x = 1, 0.5, 0, 0.5, 1 with y = 0, 0.5, 0, -0.5, 0, and k returns as
  // 5. With k = 1 the step count would be zero.
  int half = k;
  float steps = static_cast<float>(half - 1);
  int j = 0;
  for (int i = 0; i <= half - 2; i++)
  {
    float xi = 1.0f - static_cast<float>(i) / steps;
    j++;
    x(j) = xi;
    y(j) = std::sqrt(0.25f - (xi - 0.5f) * (xi - 0.5f));
  }
  // The leading edge is written once, between the two loops, so both halves share it and it is
  // exactly (0, 0).
  j++;
  x(j) = 0.0f;
  y(j) = 0.0f;
  for (int i = 1; i <= half - 1; i++)
  {
    float xi = static_cast<float>(i) / steps;
    j++;
    x(j) = xi;
    y(j) = -std::sqrt(0.25f - (xi - 0.5f) * (xi - 0.5f));
  }
  k = 2 * half - 1;
}

namespace
{

// The tables are 0-based and the views 1-based, hence i - 1. A ysign of -1 mirrors the section but
// keeps the point order, so the mirrored outline starts along the negated upper surface.
void copy_table(const float* tx, const float* ty, float ysign, Reals x, Reals y, int& n)
{
  for (int i = 1; i <= airfoil_tables::points; i++)
  {
    x(i) = tx[i - 1];
    y(i) = ysign * ty[i - 1];
  }
  n = airfoil_tables::points;
}

} // namespace

void s809m_airfoil(Reals x, Reals y, int& n) { copy_table(airfoil_tables::s809m_x, airfoil_tables::s809m_y, 1.0f, x, y, n); }

void clark_airfoil(Reals x, Reals y, int& n) { copy_table(airfoil_tables::clark_x, airfoil_tables::clark_y, 1.0f, x, y, n); }

void negclark_airfoil(Reals x, Reals y, int& n)
{
  copy_table(airfoil_tables::clark_x, airfoil_tables::clark_y, -1.0f, x, y, n);
}

void naca_airfoil(int number, Reals xl, Reals yl, Reals xu, Reals yu, int n, ConstReals x)
{
  print_list({"Using NACA airfoil subroutine"});
  if (number < 1 || number > 9999)
    stop_run({{"NACA airfoil number outside 1..9999:", number}});
  // The divisions inside the casts are integer divisions that pick out digits: 2412 gives m =
  // 0.02, p = 0.4 and t = 0.12.
  float m = static_cast<float>(number / 1000) / 100.0f;
  float p = static_cast<float>(number / 100 % 10) / 10.0f;
  float t = static_cast<float>(number % 100) / 100.0f;
  std::vector<float> ytv(static_cast<std::size_t>(n)), ycv(ytv);
  Reals yt(ytv), yc(ycv);
  for (int i = 1; i <= n; i++)
  {
    float s = x(i);
    // Stations must not be negative because of the square root. At s = 1 the bracket sums to
    // 0.0021, so the trailing edge stays open: t = 0.12 leaves a half-thickness of about 0.00126
    // there.
    yt(i) = 5.0f * t * (0.2969f * std::sqrt(s) - 0.1260f * s - 0.3516f * (s * s) + 0.2843f * (s * s * s) -
                        0.1015f * (s * s * s * s));
    // A zero second digit, as in 0012, means no camber; the branch also avoids dividing by p * p.
    if (p <= 1.0e-15f)
      yc(i) = 0.0f;
    else if (s <= p)
      yc(i) = m / (p * p) * (2.0f * p * s - s * s);
    else
      yc(i) = m / ((1.0f - p) * (1.0f - p)) * ((1.0f - 2.0f * p) + 2.0f * p * s - s * s);
  }
  for (int i = 2; i <= n; i++)
  {
    // The backward difference needs a predecessor, so the loop starts at 2, and neighbouring
    // stations must differ in x.
    float theta = std::atan((yc(i) - yc(i - 1)) / (x(i) - x(i - 1)));
    xl(i) = x(i) + yt(i) * std::sin(theta);
    yl(i) = yc(i) - yt(i) * std::cos(theta);
    xu(i) = x(i) - yt(i) * std::sin(theta);
    yu(i) = yc(i) + yt(i) * std::cos(theta);
  }
}

void naca_te_rounding(Reals xl, Reals yl, Reals xu, Reals yu, int n)
{
  // End normals of both surfaces and where they meet.
  double xun = xu(n), yun = yu(n), xln = xl(n), yln = yl(n);
  // The end points are read before the loop below overwrites them. Both end segments need a
  // non-zero slope and their normals must not be parallel, or the divisions that follow break
  // down.
  double su = (yun - static_cast<double>(yu(n - 1))) / (xun - static_cast<double>(xu(n - 1)));
  double sl = (yln - static_cast<double>(yl(n - 1))) / (xln - static_cast<double>(xl(n - 1)));
  double mu = -1.0 / su, ml = -1.0 / sl;
  double xc = (yln - yun + mu * xun - ml * xln) / (mu - ml);
  double yc = yun + mu * (xc - xun);
  double r = std::sqrt((xun - xc) * (xun - xc) + (yun - yc) * (yun - yc));
  double ymean = (yun + yln) / 2.0;
  print_list({"radius: ", r});
  print_list({xun, ymean, " |xmean,ymean"});

  // The circle's rightmost point becomes the shared tip, point n. The other four points sit at
  // fifths of the way from the old end to it; with n = 50 they go into points 46 to 49.
  double o = xc + r;
  for (int j = 1; j <= 4; j++)
  {
    double xj = xun + j * (o - xun) / 5.0;
    double eta = std::sqrt(r * r - (xj - xc) * (xj - xc));
    print_list({xj, eta});
    int k = n - 5 + j;
    xu(k) = static_cast<float>(xj);
    yu(k) = static_cast<float>(eta);
    xl(k) = static_cast<float>(xj);
    yl(k) = static_cast<float>(-eta);
  }
  print_list({o, ymean});
  xu(n) = static_cast<float>(o);
  yu(n) = static_cast<float>(ymean);
  xl(n) = static_cast<float>(o);
  yl(n) = static_cast<float>(ymean);
  // Station 1 is rescaled as well, although naca_airfoil does not write it, so the caller has to
  // fill it beforehand.
  for (int i = 1; i <= n; i++)
  {
    xu(i) = static_cast<float>(xu(i) / o);
    xl(i) = static_cast<float>(xl(i) / o);
  }
}

} // namespace vanex
