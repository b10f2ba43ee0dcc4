// The sting curves: the 4n + 1 rule on the point counts, the joint grids in the sting
// grid, the tanh spacing of a single offset column, the developer file names, and the
// counts that stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;
using vanex_test::TestSection;

namespace
{

// 21 points, leading edge at 11 (m' = 0); with lref 1 a quarter cell is 0.01, and points
// 9 and 13 lie top + 0.5 and bot + 0.5 quarter cells behind the leading edge.
TestSection sting_section(int top, int bot)
{
  TestSection s;
  s.ile = 11;
  s.np = 21;
  s.x.assign(21, 0.0);
  s.y.assign(21, 0.0);
  for (int k = 1; k <= 10; k++)
  {
    const double xt = k == 1 ? 0.002 : top * 0.01 + 0.005 + (k - 2) * 0.05;
    const double xb = k == 1 ? 0.002 : bot * 0.01 + 0.005 + (k - 2) * 0.05;
    s.x[10 - k] = xt;
    s.y[10 - k] = 0.05 * std::sqrt(xt);
    s.x[10 + k] = xb;
    s.y[10 + k] = -0.04 * std::sqrt(xb);
  }
  return s;
}

struct StingRun
{
  int np = 21;
  double sting_length = 0;
  std::string console;
};

StingRun run(TestSection s, int ncol, double spacing_mode, bool dev = false, const char* suffix = "s1")
{
  StingRun r;
  CapturedConsole console;
  stingcurves(s.x, s.y, r.np, s.ile, r.sting_length, 6, 0.1, spacing_mode, 0.0, 0.5, 2.0, 1.0, ncol, suffix, dev,
              50.0);
  r.console = console.str();
  return r;
}

TEST(StingCurves, CountsOfTheForm4nPlus1)
{
  struct Case
  {
    int top, bot, top_after, bot_after;
  };
  const Case cases[] = {{14, 15, 14, 16}, {14, 16, 14, 16}, {15, 16, 15, 15}, {16, 16, 15, 15}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.top + c.bot + 15);
    TestSection s = sting_section(c.top, c.bot);
    StingRun r = run(s, 5, 0.0);
    const GridState& g = grid_state();
    EXPECT_EQ(g.nstingtop, c.top_after);
    EXPECT_EQ(g.nstingbot, c.bot_after);
    EXPECT_EQ(g.stinggrid_m.rows(), 45);
    EXPECT_EQ(r.np, 21 + c.top_after + c.bot_after);
    EXPECT_EQ(r.sting_length, 1.0);
    EXPECT_TRUE(has_line(r.console, " Total points(4n+1): 45"));
    EXPECT_TRUE(has_line(r.console, " Sting Length: 1.0"));
    const int ntop = c.top_after + 3, nbot = c.bot_after + 3;
    EXPECT_EQ(g.njoint, nbot);
    EXPECT_TRUE(has_line(r.console, " njoint-nstingtop, njoint: 3 " + std::to_string(ntop)));
    // The curves in their own order, moved by mprime_ref - mprime_origin: the top curve
    // from point 10 to point 6, the bottom one from point 12 to point 16 at the end.
    EXPECT_DOUBLE_EQ(g.stinggrid_m(1, 1), s.x[9] + 0.5);
    EXPECT_DOUBLE_EQ(g.stinggrid_theta(1, 1), s.y[9]);
    EXPECT_DOUBLE_EQ(g.stinggrid_m(ntop, 1), s.x[5] + 0.5);
    EXPECT_DOUBLE_EQ(g.stinggrid_theta(ntop, 1), s.y[5]);
    EXPECT_DOUBLE_EQ(g.stinggrid_m(45 - nbot + 1, 1), s.x[11] + 0.5);
    EXPECT_DOUBLE_EQ(g.stinggrid_m(45, 1), s.x[15] + 0.5);
    EXPECT_DOUBLE_EQ(g.stinggrid_theta(45, 1), s.y[15]);
    // Every column meets the first at the leading-edge end of the straight pieces.
    for (int col = 2; col <= 5; col++)
    {
      EXPECT_DOUBLE_EQ(g.stinggrid_m(1, col), g.stinggrid_m(1, 1));
      EXPECT_DOUBLE_EQ(g.stinggrid_m(45 - nbot + 1, col), g.stinggrid_m(45 - nbot + 1, 1));
      EXPECT_NE(g.stinggrid_theta(1, col), g.stinggrid_theta(1, 1));
    }
  }
}

TEST(StingCurves, SingleTanhColumnLiesTwoCellsOut)
{
  TestSection s = sting_section(14, 16);
  run(s, 2, 2.0);
  const GridState& g = grid_state();
  const int ntop = 14 + 3;
  const double D = 0.04;
  EXPECT_NEAR(std::hypot(g.stinggrid_m(ntop, 2) - g.stinggrid_m(ntop, 1),
                         g.stinggrid_theta(ntop, 2) - g.stinggrid_theta(ntop, 1)),
              2 * D, 1e-12);
  EXPECT_NEAR(std::hypot(g.jointgrid_m(1, 2) - g.jointgrid_m(1, 1), g.jointgrid_theta(1, 2) - g.jointgrid_theta(1, 1)),
              2 * D, 1e-12);
  // The top family lies above the top curve, the bottom one below the bottom curve.
  EXPECT_GT(g.stinggrid_theta(ntop, 2), g.stinggrid_theta(ntop, 1));
  EXPECT_LT(g.jointgrid_theta(1, 2), g.jointgrid_theta(1, 1));
}

TEST(StingCurves, DeveloperFilesDropSuffixBlanks)
{
  ScratchDirectory dir;
  TestSection s = sting_section(14, 16);
  run(s, 5, 0.0, true, "s1   ");
  EXPECT_EQ(dir.read("topstingcurve.s1.x").substr(0, 9), " 1\n 17 5\n");
  EXPECT_EQ(dir.read("botstingcurve.s1.x").substr(0, 9), " 1\n 19 5\n");
  std::string text = dir.read("botstingcurve.s1.x");
  std::istringstream values(text.substr(9));
  int count = 0;
  double v = 0;
  while (values >> v) count++;
  EXPECT_EQ(count, 2 * 19 * 5);
}

TEST(StingCurves, CountsOutsideTheirRangeStop)
{
  struct Case
  {
    int top;
    std::string message;
  };
  const Case cases[] = {{1, "Sting curves: nstingtop outside 2..1000: 1"},
                        {1001, "Sting curves: nstingtop outside 2..1000: 1001"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.top);
    TestSection s = sting_section(c.top, 16);
    int np = 21;
    double length = 0;
    CapturedConsole console;
    try
    {
      stingcurves(s.x, s.y, np, s.ile, length, 6, 0.1, 0.0, 0.0, 0.5, 2.0, 1.0, 5, "s", false, 50.0);
      ADD_FAILURE() << "no stop";
    }
    catch (const GeneratorStop& stop)
    {
      EXPECT_EQ(stop.message(), c.message);
    }
    EXPECT_EQ(np, 21);
  }
}

} // namespace
