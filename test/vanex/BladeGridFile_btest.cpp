// The grid file of a section with and without a background grid and in the sting mode,
// its name, and the clustered grid's wakes on handmade lines: a zero trailing-edge gap,
// the tanh steps of the wakes, and a result that does not depend on stale normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGrid.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::grid_of;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;

namespace
{

// getline yields no extra entry after the final newline, so the size of the result equals the
// number of records and can be checked exactly.
std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The grids and the argument block that points at them. Each value encodes its indices, such as
// bx(1, 2) = 1 + 2000 = 2001, and the theta grids are the negatives, so one record shows which
// grid, row and column it came from.
struct Blocks
{
  Grid bx = grid_of(99, 13, [](int i, int j) { return i + 1000.0 * j; });
  Grid by = grid_of(99, 13, [](int i, int j) { return -i - 1000.0 * j; });
  Grid gx = grid_of(121, 21, [](int i, int j) { return 0.5 * i + 100.0 * j; });
  Grid gy = grid_of(121, 21, [](int i, int j) { return -0.5 * i - 100.0 * j; });
  BladeGridBlocks b;

  explicit Blocks(int bggrid_option, const char* suffix = "1.2.case")
  {
    // The sizes go into the shared grid state, so constructing a Blocks overwrites what an earlier
    // test left there; a test wanting other values sets them afterwards.
    GridState& g = grid_state();
    g.ile = 50;
    g.imax = 121;
    g.jmax = 21;
    g.nblocks = 2;
    b.np = 99;
    b.ncol = 13;
    b.bggrid_option = bggrid_option;
    b.casename_short = "caseA";
    b.name_suffix = suffix;
    // These point at members of this same object: a copy would still refer to the original's
    // grids.
    b.bx = &bx;
    b.by = &by;
    b.gx = &gx;
    b.gy = &gy;
  }
};

TEST(BladeGridFile, TwoBlocks)
{
  ScratchDirectory dir;
  Blocks k(1);
  CapturedConsole console;
  write_blade_grid_file(k.b);
  EXPECT_EQ(console.str(), "\n Writing the 2D grid to a plot3D file...\n\n");
  std::vector<std::string> lines = lines_of(dir.read("2Dbladegrid.1.2.case.x"));
  // Three size records, then both coordinates of each block, one value a record: 3 + 2574 + 5082 =
  // 7659.
  ASSERT_EQ(lines.size(), 3u + 2 * 99 * 13 + 2 * 121 * 21);
  EXPECT_EQ(lines[0], " 2");
  EXPECT_EQ(lines[1], " 99 13");
  EXPECT_EQ(lines[2], " 121 21");
  EXPECT_EQ(lines[3], " 1001.0");                          // BX(1, 1)
  EXPECT_EQ(lines[3 + 99], " 2001.0");                     // BX(1, 2)
  EXPECT_EQ(lines[3 + 99 * 13], " -1001.0");               // BY(1, 1)
  // The offset skips both blade coordinates and one background column of 121 rows, landing on 0.5
  // * 1 + 100 * 2.
  EXPECT_EQ(lines[3 + 2 * 99 * 13 + 121], " 200.5");       // GX(1, 2)
  EXPECT_EQ(lines.back(), " -2160.5");                     // GY(121, 21)
}

TEST(BladeGridFile, SplitterBladeWithoutBackground)
{
  ScratchDirectory dir;
  Blocks k(0);
  CapturedConsole console;
  write_blade_grid_file(k.b);
  EXPECT_TRUE(has_line(console.str(), " caseA Writing the grid file for the splitter blade..."));
  EXPECT_NE(console.str().find("splitter blade...\n\n"), std::string::npos);
  std::vector<std::string> lines = lines_of(dir.read("2Dbladegrid.1.2.case.x"));
  // Without the background block its size record goes too, leaving two head records; the block
  // count is 1 although the constructor stored nblocks 2.
  ASSERT_EQ(lines.size(), 2u + 2 * 99 * 13);
  EXPECT_EQ(lines[0], " 1");
  EXPECT_EQ(lines[1], " 99 13");
  EXPECT_EQ(lines[2], " 1001.0");
}

TEST(BladeGridFile, StingBlocks)
{
  ScratchDirectory dir;
  GridState& g = grid_state();
  Blocks k(1);
  // Set after the constructor, which stores 50. With le_pos 11 this gives 51 - 11 = 40 rows for
  // the second piece and 39 for the third, so a line has 6 + 40 + 39 + 7 = 92 points.
  g.ile = 51;
  g.nstingtop = 6;
  g.nstingbot = 7;
  // Larger than nstingtop on purpose of the check below: the top piece ends at stinggrid row 6 and
  // the next starts at row 10, so rows 7 to 9 must not appear.
  g.njoint = 9;
  g.stinggrid_m = grid_of(60, 13, [](int i, int j) { return 10.0 * i + 0.001 * j; });
  g.stinggrid_theta = grid_of(60, 13, [](int i, int) { return -10.0 * i; });
  g.jointgrid_m = grid_of(9, 13, [](int i, int j) { return 7000.0 + i + 0.001 * j; });
  g.jointgrid_theta = grid_of(9, 13, [](int i, int) { return -7000.0 - i; });
  Grid cx = grid_of(111, 21, [](int i, int) { return 1.0 * i; }), cy = cx;
  k.b.le_switch = 2;
  k.b.le_pos = 11;
  k.b.imax_cut = 111;
  k.b.sting_length = 0.5;
  k.b.cx = &cx;
  k.b.cy = &cy;
  CapturedConsole console;
  write_blade_grid_file(k.b);
  EXPECT_TRUE(has_line(console.str(), " 6 + 40 + 39 + 7"));
  // The writer replaces the 121 stored by the constructor with imax_cut, a change that outlasts
  // the call.
  EXPECT_EQ(g.imax, 111);
  std::vector<std::string> lines = lines_of(dir.read("2Dbladegrid.1.2.case.x"));
  ASSERT_EQ(lines.size(), 3u + 2 * 92 * 13 + 2 * 111 * 21);
  EXPECT_EQ(lines[1], " 92 13");
  EXPECT_EQ(lines[2], " 111 21");
  // Line 1: the top piece, the rows after njoint, the blade rows from 2, the bottom piece;
  // m' less the sting length.
  std::vector<double> first;
  for (int r = 3; r < 3 + 92; r++) first.push_back(std::stod(lines[static_cast<std::size_t>(r)]));
  EXPECT_DOUBLE_EQ(first[0], 10.001 - 0.5);
  EXPECT_DOUBLE_EQ(first[5], 60.001 - 0.5);
  EXPECT_DOUBLE_EQ(first[6], 100.001 - 0.5);   // stinggrid row 10
  EXPECT_DOUBLE_EQ(first[45], 490.001 - 0.5);  // stinggrid row 49
  // The bottom piece is taken from jointgrid, rows 1 to 7 of its 9, as nstingbot is 7.
  EXPECT_DOUBLE_EQ(first[46], 1002.0 - 0.5);   // BX(2, 1)
  EXPECT_DOUBLE_EQ(first[84], 1040.0 - 0.5);   // BX(40, 1)
  EXPECT_DOUBLE_EQ(first[85], 7001.001 - 0.5);
  EXPECT_DOUBLE_EQ(first[91], 7007.001 - 0.5);
  EXPECT_EQ(lines[3 + 92 * 13], " -10.0");  // theta without the shift
  EXPECT_EQ(lines[3 + 2 * 92 * 13], " 0.5");  // CX(1, 1) - 0.5
}

TEST(BladeGridFile, Names)
{
  struct Case
  {
    const char* suffix;
    const char* name;
  };
  // The whole name is cut at 32 characters. The prefix takes 12, so 18 letters leave room for
  // ".x", 19 keep only the dot, and of 25 letters the first 20 remain. Blanks around the suffix
  // are dropped.
  const Case cases[] = {{"1.2.case", "2Dbladegrid.1.2.case.x"},
                        {"  1.2.case  ", "2Dbladegrid.1.2.case.x"},
                        {"abcdefghijklmnopqr", "2Dbladegrid.abcdefghijklmnopqr.x"},
                        {"abcdefghijklmnopqrs", "2Dbladegrid.abcdefghijklmnopqrs."},
                        {"abcdefghijklmnopqrstuvwxy", "2Dbladegrid.abcdefghijklmnopqrst"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.suffix);
    // A directory for each case, since the first two expect the same name and the first one's file
    // could hide a failure of the second.
    ScratchDirectory dir;
    Blocks k(0, c.suffix);
    CapturedConsole console;
    write_blade_grid_file(k.b);
    EXPECT_TRUE(dir.exists(c.name));
  }
}

// A closed line of 9 points, in every column of fx/fy and reversed in bx/by.
struct Lines
{
  Grid fx, fy, bx, by;
  Lines(const std::vector<double>& x, const std::vector<double>& y, int ncol)
  {
    const int np = static_cast<int>(x.size());
    fx = grid_of(np, ncol, [&](int i, int) { return x[static_cast<std::size_t>(i - 1)]; });
    fy = grid_of(np, ncol, [&](int i, int) { return y[static_cast<std::size_t>(i - 1)]; });
    // Row i holds point np + 1 - i, so row 1 is point 9. clustered_blade_grid also returns its
    // result in bx and by, with more rows.
    bx = grid_of(np, ncol, [&](int i, int) { return x[static_cast<std::size_t>(np - i)]; });
    by = grid_of(np, ncol, [&](int i, int) { return y[static_cast<std::size_t>(np - i)]; });
  }
};

TEST(ClusteredGrid, ZeroTrailingEdgeGapMakesAllLinesCoincide)
{
  // Points 2 and 8 coincide: no offsets and no wake steps.
  const std::vector<double> x = {1.0, 0.9, 0.6, 0.3, 0.0, 0.3, 0.6, 0.9, 1.0};
  // The end points 1 and 9 differ in y, which lets the check tell the two wakes apart.
  const std::vector<double> y = {0.05, 0.0, 0.1, 0.1, 0.0, -0.1, -0.1, 0.0, -0.05};
  Lines l(x, y, 5);
  clustered_blade_grid(9, 5, l.fx, l.fy, l.bx, l.by, false, "s");
  // The 9 section points with a wake of 40 at either end.
  ASSERT_EQ(l.bx.rows(), 89);
  for (int j = 1; j <= 5; j++)
    for (int k = 1; k <= 89; k++)
    {
      SCOPED_TRACE(j * 100 + k);
      // Rows 41 to 49 are the section reversed, point 9 to point 1; with zero steps each wake
      // repeats the end point it starts from.
      const int point = k <= 40 ? 9 : k >= 50 ? 1 : 50 - k;  // point of the line in its order
      EXPECT_EQ(l.bx(k, j), x[static_cast<std::size_t>(point - 1)]);
      EXPECT_EQ(l.by(k, j), y[static_cast<std::size_t>(point - 1)]);
    }
}

TEST(ClusteredGrid, WakeStepsAndStaleNormals)
{
  const std::vector<double> x = {1.0, 0.9, 0.6, 0.3, 0.0, 0.3, 0.6, 0.9, 1.0};
  const std::vector<double> y = {0.0, 0.03, 0.1, 0.1, 0.0, -0.1, -0.1, -0.03, 0.0};
  Lines a(x, y, 5);
  clustered_blade_grid(9, 5, a.fx, a.fy, a.bx, a.by, false, "s");
  // The distance between points 2 and 8, at y = 0.03 and -0.03; the end points themselves coincide
  // here.
  const double te_gap = 0.06;
  // Length of wake step k, growing from about 2.6e-5 at k = 1 to the full 0.0015 at k = 40, where
  // tanh(0) removes the subtracted term. The single-precision constants matter: 0.025 in double
  // would shift the result by about 2e-11, far beyond the 1e-15 tolerance.
  auto E = [&](int k) {
    const float rest = 1.0f - static_cast<float>(k) / 40.0f;
    const double quarter = static_cast<double>(3.1415927f / 4.0f);
    return (1.0 - std::tanh(static_cast<double>(rest) * quarter) / std::tanh(quarter)) * te_gap *
           static_cast<double>(0.025f);
  };
  EXPECT_DOUBLE_EQ(E(40), te_gap * static_cast<double>(0.025f));
  for (int j : {1, 3, 5})
  {
    SCOPED_TRACE(j);
    for (int k : {1, 20, 40})
    {
      // Steps count outward from the section: this wake runs from row 49 to 89, the other from row
      // 41 down to 1, and both follow the same lengths.
      EXPECT_NEAR(std::hypot(a.bx(49 + k, j) - a.bx(48 + k, j), a.by(49 + k, j) - a.by(48 + k, j)), E(k), 1e-15);
      EXPECT_NEAR(std::hypot(a.bx(41 - k, j) - a.bx(42 - k, j), a.by(41 - k, j) - a.by(42 - k, j)), E(k), 1e-15);
    }
    EXPECT_GT(a.bx(89, j), a.bx(49, j));  // downstream
  }
  EXPECT_LT(E(1), E(2));
  // Normal tables left by another section do not change the grid.
  GridState& g = grid_state();
  // Filled after the first run, with values no unit normal can have, so an entry read before being
  // recomputed would show in the second grid.
  std::fill(g.nx_table.begin(), g.nx_table.end(), 5.0);
  std::fill(g.ny_table.begin(), g.ny_table.end(), -3.0);
  // Fresh lines are needed because the first call overwrote a.bx and a.by with its result.
  Lines b(x, y, 5);
  clustered_blade_grid(9, 5, b.fx, b.fy, b.bx, b.by, false, "s");
  for (int j = 1; j <= 5; j++)
    for (int k = 1; k <= 89; k++)
    {
      EXPECT_EQ(b.bx(k, j), a.bx(k, j));
      EXPECT_EQ(b.by(k, j), a.by(k, j));
    }
}

} // namespace
