// The elliptic smoothers: a uniform grid that does not move, the one interior point of a
// 3 x 3 grid, the kink smoothing of a bottom row and its five passes, and kinks near the
// row ends that are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "vanex/BladeGrid.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::grid_of;
using vanex_test::values_after;

namespace
{

const double tol = static_cast<double>(1e-6f);

TEST(EllipticSmoothing, UniformGridConvergesAtOnce)
{
  Grid x = grid_of(6, 5, [](int i, int) { return i; }), y = grid_of(6, 5, [](int, int j) { return j; });
  CapturedConsole console;
  ellip_smooth_blade(6, 5, x, y, tol, false, false, 1);
  EXPECT_EQ(console.str(), " Elliptic grid smoothing...\n Smoothing converged at: 1 9.999999974752427E-07 0.0\n");
  for (int j = 1; j <= 5; j++)
    for (int i = 1; i <= 6; i++)
    {
      EXPECT_EQ(x(i, j), i);
      EXPECT_EQ(y(i, j), j);
    }
}

TEST(EllipticSmoothing, OneInteriorPointMovesOnce)
{
  // The boundary of the unit-step grid; the centre displaced to (1.3, 0.8).
  auto make = [](Grid& x, Grid& y) {
    x = grid_of(3, 3, [](int i, int) { return i; });
    y = grid_of(3, 3, [](int, int j) { return j; });
    x(2, 2) = 1.3;
    y(2, 2) = 0.8;
  };
  Grid x, y;
  make(x, y);
  {
    // A tolerance above the move: the first sweep reports its move as e.
    CapturedConsole console;
    ellip_smooth_background(3, 3, x, y, 10.0, true, false);
    auto values = values_after(console.str(), "Smoothing converged at: ");
    int n = 0;
    double given = 0, e = 0;
    values >> n >> given >> e;
    EXPECT_EQ(n, 1);
    EXPECT_EQ(given, 10.0);
    EXPECT_DOUBLE_EQ(e, std::sqrt(0.7 * 0.7 + 1.2 * 1.2));
    EXPECT_EQ(x(2, 2), 2.0);
    EXPECT_EQ(y(2, 2), 2.0);
  }
  make(x, y);
  CapturedConsole console;
  ellip_smooth_background(3, 3, x, y, tol, true, false);
  EXPECT_NE(console.str().find("Smoothing converged at: 2 9.999999974752427E-07 0.0\n"), std::string::npos);
}

TEST(EllipticSmoothing, SweepLimitIsReported)
{
  // A negative tolerance is never reached.
  Grid x = grid_of(9, 9, [](int i, int j) { return i + 0.3 * std::sin(i * j); });
  Grid y = grid_of(9, 9, [](int i, int j) { return j + 0.3 * std::cos(i + j); });
  CapturedConsole console;
  ellip_smooth_blade(9, 9, x, y, -1.0, true, false, 0);
  auto values = values_after(console.str(), "Reached the max iteration,error,givenerror: ");
  int n = 0;
  double e = -1, given = 0;
  values >> n >> e >> given;
  EXPECT_EQ(n, 2000);
  EXPECT_GE(e, 0.0);
  EXPECT_EQ(given, -1.0);
  EXPECT_EQ(console.str().find("converged"), std::string::npos);
}

TEST(KinkSmoothing, BottomRowKinkAt21)
{
  // Bottom row: theta constant up to i = 20, rising from 21 on; x convex so that every
  // smoothed point moves. The top row never changes theta.
  const int imax = 40, jmax = 3;
  auto fx = [](int i, int j) { return i + 0.01 * i * i + j; };
  auto fy = [](int i, int j) { return j == 1 ? (i <= 20 ? 0.0 : 0.1 * (i - 20)) : j; };
  Grid x = grid_of(imax, jmax, fx), y = grid_of(imax, jmax, fy);
  CapturedConsole console;
  ellip_smooth_background(imax, jmax, x, y, tol, false, true);
  EXPECT_EQ(console.str(), " istart bottom curve: 21\n ilast bottom curve: 40\n istart top curve: 0\n"
                           " ilast top curve: 0\n");
  for (int i = 1; i <= imax; i++)
  {
    SCOPED_TRACE(i);
    const bool moved = i >= 16 && i <= 26;
    EXPECT_EQ(x(i, 1) != fx(i, 1), moved);
    EXPECT_EQ(y(i, 1) != fy(i, 1), moved);
    for (int j = 2; j <= jmax; j++)
    {
      EXPECT_EQ(x(i, j), fx(i, j));
      EXPECT_EQ(y(i, j), fy(i, j));
    }
  }
}

TEST(KinkSmoothing, FivePasses)
{
  Grid x = grid_of(13, 1, [](int i, int) { return i == 1 ? 1.0 : 0.0; }), y = x;
  smooth_kink(x, y, 13, 1, 7);
  EXPECT_EQ(x(2, 1), 0.75390625);
  EXPECT_EQ(y(2, 1), 0.75390625);
  EXPECT_EQ(x(1, 1), 1.0);
  EXPECT_EQ(x(13, 1), 0.0);
}

TEST(KinkSmoothing, WindowsAtTheRowEndsAreSkipped)
{
  // Kinks at i = 3 (the window would start at -3) and at i = imax - 2 (it would end at
  // imax + 4), and c = 0 of a row that never changes: nothing moves, nothing outside the
  // rows is touched.
  const int imax = 12, jmax = 2;
  auto fy = [](int i, int j) { return j == 1 ? (i < 3 ? 0.0 : 1.0) : (i < imax - 2 ? 5.0 : 6.0); };
  auto fx = [](int i, int j) { return i * i + 0.5 * j; };
  Grid x = grid_of(imax, jmax, fx), y = grid_of(imax, jmax, fy);
  CapturedConsole console;
  ellip_smooth_background(imax, jmax, x, y, tol, false, true);
  EXPECT_EQ(console.str(), " istart bottom curve: 3\n ilast bottom curve: 3\n istart top curve: 10\n"
                           " ilast top curve: 10\n");
  for (int j = 1; j <= jmax; j++)
    for (int i = 1; i <= imax; i++)
    {
      EXPECT_EQ(x(i, j), fx(i, j));
      EXPECT_EQ(y(i, j), fy(i, j));
    }
  Grid flat = grid_of(imax, 1, [](int, int) { return 0.0; }), fx1 = grid_of(imax, 1, fx);
  smooth_kink(fx1, flat, imax, 1, 0);
  for (int i = 1; i <= imax; i++) EXPECT_EQ(fx1(i, 1), fx(i, 1));
}

} // namespace
