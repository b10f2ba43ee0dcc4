// Section area and centroid, and the stacking shift for stacking codes and table
// values: chord stacking with and without a mean-line offset, the area centroid, the
// extrapolation beyond the surface points, a polygon of no area, and the pair kept for
// other modes; with the console lines of one stacking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/SectionStacking.h"

using namespace vanex;
using vanex_test::CapturedConsole;

namespace
{

struct Section
{
  std::vector<float> x, y, xtop, ytop, xbot, ybot;
  int np() const { return static_cast<int>(x.size()); }
};

// A diamond from the trailing edge (1, 0) over the upper surface (top 0.25 at x = 0.5)
// to the leading edge and back under it (bottom -0.125); counter-clockwise, area 0.1875.
Section diamond()
{
  return {{1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.25f, 0.0f, -0.125f, 0.0f}, {0.0f, 0.5f, 1.0f},
          {0.0f, 0.25f, 0.0f},           {0.0f, 0.5f, 1.0f},                  {0.0f, -0.125f, 0.0f}};
}

Section unit_square()
{
  return {{0.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
}

// Stacks a copy of the section; returns the shift (dx, dy) of its first point and the area.
struct Stacked
{
  float dx, dy, area;
  std::string console;
};

Stacked stack(const Section& s, int mode, int code, float u, float v, int le_switch = 0)
{
  std::vector<float> x = s.x, y = s.y;
  float area = -1.0f;
  CapturedConsole console;
  stack_section(x, y, s.xtop, s.ytop, s.xbot, s.ybot, s.np(), mode, code, u, v, area, le_switch);
  for (std::size_t i = 0; i < x.size(); i++)
  {
    EXPECT_EQ(s.x[i] - x[i], s.x[0] - x[0]) << "every point moves alike";
    EXPECT_EQ(s.y[i] - y[i], s.y[0] - y[0]) << "every point moves alike";
  }
  return {s.x[0] - x[0], s.y[0] - y[0], area, console.str()};
}

TEST(SectionStacking, AreaAndCentroid)
{
  struct Case
  {
    std::vector<float> x, y;
    float area, xc, yc;
  };
  const std::vector<Case> cases = {
    {{0, 1, 1, 0}, {0, 0, 1, 1}, 1.0f, 0.5f, 0.5f},
    {{0, 0, 1, 1}, {0, 1, 1, 0}, -1.0f, 0.5f, 0.5f},      // clockwise
    {{2, 4, 4, 2}, {1, 1, 2, 2}, 2.0f, 3.0f, 1.5f},
    {{0, 1, 2}, {0, 1, 2}, 0.0f, 0.0f, 0.0f},             // no area
  };
  for (const Case& c : cases)
  {
    float area = -9, xc = -9, yc = -9;
    section_area_centroid(static_cast<int>(c.x.size()), c.x, c.y, area, xc, yc);
    EXPECT_EQ(area, c.area) << c.x[0];
    EXPECT_EQ(xc, c.xc) << c.x[0];
    EXPECT_EQ(yc, c.yc) << c.x[0];
  }
}

TEST(SectionStacking, StackingPoints)
{
  struct Case
  {
    const char* name;
    Section section;
    int mode, code;
    float u, v;
    float dx, dy, area;
  };
  const std::vector<Case> cases = {
    {"quarter chord, on the chord line", diamond(), 0, 25000, 0, 0, 0.25f, 0.0f, 0.1875f},
    {"mid chord, half way up", diamond(), 0, 50050, 0, 0, 0.5f, 0.15625f, 0.1875f},
    {"mid chord, half way down", diamond(), 0, -50050, 0, 0, 0.5f, -0.03125f, 0.1875f},
    {"area centroid by code", unit_square(), 0, 200000, 0, 0, 0.5f, 0.5f, 1.0f},
    {"area centroid by table", unit_square(), 1, 25010, 200, 30, 0.5f, 0.5f, 1.0f},
    {"table, up to the top surface", diamond(), 1, 0, 50, 100, 0.5f, 0.25f, 0.1875f},
    // l = 1.5 lies beyond the surfaces: top 0.75 and bottom -0.375 from their first points.
    {"beyond the surface points", diamond(), 1, 0, 150, 100, 1.5f, 0.75f, 0.1875f},
    // Two upper points at one abscissa give no slope to extrapolate with: the first one's
    // ordinate 0.5 is taken, so the top is 0.5, the bottom -0.375.
    {"beyond points that share an abscissa",
     Section{diamond().x, diamond().y, {0, 0, 1}, {0.5f, 0.25f, 0}, diamond().xbot, diamond().ybot}, 1, 0, 150, 100,
     1.5f, 0.5f, 0.1875f},
    {"no area at the centroid", Section{{0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 0, 200000, 0, 0, 0.0f,
     0.0f, 0.0f},
  };
  for (const Case& c : cases)
  {
    Stacked s = stack(c.section, c.mode, c.code, c.u, c.v);
    EXPECT_EQ(s.dx, c.dx) << c.name;
    EXPECT_EQ(s.dy, c.dy) << c.name;
    EXPECT_EQ(s.area, c.area) << c.name;
  }
}

TEST(SectionStacking, OtherModesKeepThePreviousPair)
{
  stack(diamond(), 0, -50050, 0, 0);
  Stacked kept = stack(diamond(), 2, 25000, 200, 0);
  EXPECT_EQ(kept.dx, 0.5f);
  EXPECT_EQ(kept.dy, -0.03125f);
}

TEST(SectionStacking, ConsoleLines)
{
  EXPECT_EQ(stack(diamond(), 0, 50050, 0, 0, 2).console,
            " 5\n"
            "\n"
            " Stacking position on the chord as % of chord: 50.0\n"
            " Stacking position in % above(+ve) or below(-ve) meanline : 50.0\n"
            " LE with sting.\n"
            " top curve points index range for % chord stacking: 1 2\n"
            " bottom curve points index range for % chord stacking: 1 2\n"
            " vtop_stack  vbot_stack 0.25 -0.125\n"
            " +ve stack v_stack 0.15625 0.5\n"
            "\n"
            " u_stack  v_stack 0.5 0.15625\n"
            "\n");
  EXPECT_EQ(stack(diamond(), 0, -75050, 0, 0).console,
            " 5\n"
            "\n"
            " Stacking position on the chord as % of chord: 75.0\n"
            " Stacking position in % above(+ve) or below(-ve) meanline : -50.0\n"
            " top curve points index range for % chord stacking: 2 3\n"
            " bottom curve points index range for % chord stacking: 2 3\n"
            " vtop_stack  vbot_stack 0.125 -0.0625\n"
            " v_stack -0.015625 -0.5\n"
            "\n"
            " u_stack  v_stack 0.75 -0.015625\n"
            "\n");
  EXPECT_EQ(stack(unit_square(), 1, 0, 200, 0).console,
            " 4\n"
            "\n"
            " Stacking position on the chord as % of chord: 200.0\n"
            " Stacking position in % above(+ve) or below(-ve) meanline : 0.0\n"
            " Stacking at the area centroid of the airfoil...\n");
}

} // namespace
