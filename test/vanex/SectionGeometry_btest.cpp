// Point rotation (also in place), the product, and the mean line of a closed section for
// odd and even point counts, with a vertical step between midpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/SectionGeometry.h"

using namespace vanex;
using vanex_test::CapturedConsole;

namespace
{

// In float, because the vertical-step test compares the angles with it exactly.
const float quarter_turn = 3.1415927f / 2.0f;

TEST(SectionGeometry, RotationIsCounterClockwiseAndMayWorkInPlace)
{
  using Rotation = void (*)(float&, float&, float, float, float);
  // Both functions have the same signature and must give the same results, so one set of checks
  // serves them.
  for (Rotation rotate : {rotate_point, rotate_point2})
  {
    float xr = 9.0f, yr = 9.0f;
    // The cosine of the rounded quarter turn is not exactly zero, hence the tolerance; the zero
    // angle below is compared exactly.
    rotate(xr, yr, 1.0f, 0.0f, quarter_turn);
    EXPECT_NEAR(xr, 0.0f, 1e-7f);
    EXPECT_NEAR(yr, 1.0f, 1e-7f);
    float x = 0.6f, y = 0.8f;
    // The coordinates go in by value and come out by reference, so writing xr cannot disturb the x
    // still needed for yr.
    rotate(x, y, x, y, quarter_turn);
    EXPECT_NEAR(x, -0.8f, 1e-7f);
    EXPECT_NEAR(y, 0.6f, 1e-7f);
    rotate(x, y, 2.0f, -1.0f, 0.0f);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, -1.0f);
  }
  EXPECT_EQ(fmul(1.5f, -4.0f), -6.0f);
}

struct Meanline
{
  std::vector<float> xm, ym, angle;
  std::string console;
};

Meanline meanline(const std::vector<float>& x, const std::vector<float>& y, float s0)
{
  int np = static_cast<int>(x.size());
  // 5 points and 6 points both give 3 midpoints.
  std::size_t h = static_cast<std::size_t>((np + 1) / 2);
  // The -9 filling makes an entry that section_meanline leaves unwritten show up in the
  // comparisons.
  Meanline m{std::vector<float>(h, -9.0f), std::vector<float>(h, -9.0f), std::vector<float>(h, -9.0f), ""};
  CapturedConsole console;
  section_meanline(x, y, np, m.xm, m.ym, m.angle, s0);
  m.console = console.str();
  return m;
}

TEST(SectionGeometry, MeanLineRunsFromTheLeadingToTheTrailingEdge)
{
  Meanline m = meanline({1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, {0.1f, 0.2f, 0.0f, -0.2f, -0.1f}, 0.25f);
  EXPECT_EQ(m.console, " np 5\n");
  EXPECT_EQ(m.xm, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(m.ym, (std::vector<float>{0.0f, 0.0f, 0.0f}));
  // The first angle comes from the slope s0, not from the points; the others come from the step to
  // the midpoint before.
  EXPECT_EQ(m.angle, (std::vector<float>{std::atan(0.25f), 0.0f, 0.0f}));
}

TEST(SectionGeometry, EvenPointCountsPairTheMiddlePoints)
{
  Meanline m = meanline({2.0f, 1.0f, 0.0f, 1.0f, 3.0f, 4.0f}, {0.5f, 1.0f, 0.25f, -0.75f, 0.0f, -0.5f}, 0.0f);
  EXPECT_EQ(m.console, " np 6\n");
  // Pairs (3, 4), (2, 5), (1, 6).
  EXPECT_EQ(m.xm, (std::vector<float>{0.5f, 2.0f, 3.0f}));
  EXPECT_EQ(m.ym, (std::vector<float>{-0.25f, 0.5f, 0.0f}));
  // The step from (0.5, -0.25) to (2, 0.5) has slope 0.75 / 1.5 = 0.5.
  EXPECT_NEAR(m.angle[1], std::atan(0.5f), 1e-7f);
  EXPECT_NEAR(m.angle[2], std::atan(-0.5f), 1e-7f);
}

TEST(SectionGeometry, AVerticalStepGivesAQuarterTurn)
{
  // Midpoints (0, -0.1), (0, 0.3), (0, 0.1): up, then down, at one abscissa.
  Meanline m = meanline({0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0.4f, 0.6f, -0.1f, 0.0f, -0.2f}, 1.0f);
  // The x step is zero, so the sign of the y step, +0.4 and then -0.2, decides the direction.
  EXPECT_EQ(m.angle[1], quarter_turn);
  EXPECT_EQ(m.angle[2], -quarter_turn);
}

} // namespace
