// The grid helpers: the offset along the normals (no move at d = 0, the blend of the
// normals around the leading-edge window, the remembered window index, a window outside
// the curve), and the small writers with their exact records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGrid.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::grid_of;
using vanex_test::ScratchDirectory;

namespace
{

TEST(OffsetCurveNormal, ZeroDistanceKeepsTheCurve)
{
  std::vector<double> m = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, th = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  std::vector<double> dm = {1, -2, 0.5, 3, 1, 1, -1, 2, 0.1, 4}, dth = {0, 1, 2, -1, 1, 3, 1, 0, 2, 1};
  for (int mode : {0, 1})
  {
    std::vector<double> mo(10, -1), to(10, -1);
    offset_curve_normal(mo, to, m, th, dm, dth, 0.0, 10, 5, 2, 1, mode);
    EXPECT_EQ(mo, m);
    EXPECT_EQ(to, th);
  }
}

TEST(OffsetCurveNormal, LeadingEdgeWindowBlendsTheNormals)
{
  // Normals (1, 0) up to point 6 and (0, 1) from point 14 on; the window index is
  // 10 + 2 = 12, its anchors 6 and 14.
  const int n = 20;
  std::vector<double> dm(n), dth(n), zero(n, 0.0);
  for (int i = 1; i <= n; i++)
  {
    dm[i - 1] = i <= 6 ? 0.0 : i >= 14 ? -1.0 : 0.3;
    dth[i - 1] = i <= 6 ? 1.0 : i >= 14 ? 0.0 : 0.3;
  }
  std::vector<double> mo(n), to(n);
  offset_curve_normal(mo, to, zero, zero, dm, dth, 1.0, n, 3, 10, 2, 1);
  EXPECT_EQ(grid_state().offset_window, 12);
  for (int k = 1; k <= 7; k++)
  {
    SCOPED_TRACE(k);
    EXPECT_EQ(mo[5 + k], 1.0 - k / 8.0);
    EXPECT_EQ(to[5 + k], k / 8.0);
    EXPECT_LT(std::hypot(mo[5 + k], to[5 + k]), 1.0);
  }
  // Line counter 2: no blend; mode 0: the window index stays; a window beyond the curve
  // (12 + 2 > 13 points) is skipped.
  const double r = 1 / std::sqrt(2.0);
  struct Case
  {
    int k1, k2, mode, points;
  };
  for (const Case& c : {Case{2, 10, 1, n}, Case{5, 30, 0, n}, Case{5, 10, 1, 13}})
  {
    offset_curve_normal(mo, to, zero, zero, dm, dth, 1.0, c.points, c.k1, c.k2, 2, c.mode);
    EXPECT_EQ(grid_state().offset_window, 12);
    EXPECT_DOUBLE_EQ(mo[9], r);
    EXPECT_DOUBLE_EQ(to[9], -r);
  }
}

TEST(GridWriters, Records)
{
  ScratchDirectory dir;
  Grid m = grid_of(2, 3, [](int i, int j) { return i + 0.5 * j; }), th = grid_of(2, 3, [](int i, int j) { return -i * j; });
  CapturedConsole console;
  write_grid_rows("rows.txt", m, th, 2, 3);
  write_plot3d_grid("grid.x", m, th, 2, 3);
  std::vector<double> none;
  write_xy_file("empty.dat", none, none, 0);
  std::vector<double> xs = {0.25, 1}, ys = {-1, 2.5};
  write_xy_file("two.dat", xs, ys, 2);
  EXPECT_EQ(dir.read("rows.txt"), " skip\n 2 3\n 1.5 2.0 2.5\n 2.5 3.0 3.5\n Y coordinates\n -1.0 -2.0 -3.0\n"
                                  " -2.0 -4.0 -6.0\n");
  EXPECT_EQ(dir.read("grid.x"), " 1\n 2 3\n 1.5 2.5 2.0 3.0 2.5 3.5 -1.0 -2.0 -2.0 -4.0 -3.0 -6.0\n");
  EXPECT_EQ(dir.read("empty.dat"), " skip\n skip\n");
  EXPECT_EQ(dir.read("two.dat"), " skip\n skip\n 0.25 -1.0\n 1.0 2.5\n");
  EXPECT_EQ(console.str(), "\n\n\n\n");
}

TEST(GridWriters, Ellipblade)
{
  // Trailing edge at points 1 and 9 (m' = 1), leading edge at point 5 (m' = 0).
  ScratchDirectory dir;
  std::vector<double> m = {1, 0.9, 0.6, 0.2, 0, 0.25, 0.5, 0.75, 1}, th(9, 0.0), mo(9), to(9);
  CapturedConsole console;
  ellipblade(mo, to, m, th, 9, 5);
  const double expected_m[] = {1, 0.75, 0.5, 0.25, 0, 0.25, 0.5, 0.75, 1};
  for (int i = 0; i < 9; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(mo[i], expected_m[i]);
    const double c = expected_m[i] - 0.5;
    EXPECT_EQ(to[i], (i < 5 ? -1 : 1) * std::sqrt(0.25 - c * c));
  }
  std::string text = dir.read("ellipblade.dat");
  EXPECT_EQ(text.substr(0, 24), " skip\n skip\n 1.0 -0.0\n 0");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
  EXPECT_EQ(console.str(), "\n");
}

} // namespace
