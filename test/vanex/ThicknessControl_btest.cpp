// The direct thickness control: blunt end points, the maximum-location constraint (its
// span window, the degree of u(t), the zero slope it makes, the parameter it keeps
// between sections) and the scaling to the maximum thickness.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/GeneratorStop.h"
#include "vanex/RunState.h"
#include "vanex/ThicknessSpline.h"
#include "vanex/UniformBSpline.h"

using namespace vanex;
using vanex_test::CapturedConsole;

namespace
{

struct Control
{
  std::vector<float> u, v, x, thk;
  int n;
  std::string console;

  Control(std::vector<float> u0, std::vector<float> v0, int capacity = 0)
    : u(std::move(u0)), v(std::move(v0)), n(static_cast<int>(u.size()))
  {
    u.resize(std::max<std::size_t>(u.size(), static_cast<std::size_t>(capacity)), 0.0f);
    v.resize(u.size(), 0.0f);
    for (int k = 0; k <= 40; k++) x.push_back(static_cast<float>(k) / 40.0f);
    thk.assign(x.size(), 0.0f);
  }
  void run(float umax, float tmax, const char* tag)
  {
    CapturedConsole c;
    splinethickcontrol(umax, tmax, n, u, v, static_cast<int>(x.size()), x, thk, tag);
    console = c.str();
  }
  bool shows(const std::string& line) const { return console.find("\n" + line + "\n") != std::string::npos; }
};

// Start and end points that already meet the blunt-edge conditions exactly.
const std::vector<float> blunt_u = {0.21875f, -0.03125f, 0, 0.125f, 0.375f, 0.625f, 0.875f, 1, 1.03125f, 0.78125f};
const std::vector<float> blunt_v = {0.625f, -0.0625f, 0, 0.0625f, 0.125f, 0.125f, 0.0625f, 0, -0.0625f, 0.625f};

// Twelve points whose u is linear on span 3 (points 3 .. 7), from 0.1875 to 0.3125.
Control linear_window(int capacity = 0)
{
  return Control({9, 9, 0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.8f, 1, 9, 9},
                 {9, -0.02f, 0, 0.02f, 0.05f, 0.06f, 0.05f, 0.04f, 0.02f, 0, -0.02f, 9}, capacity);
}

TEST(SplineThickControl, PointsMeetingTheEndConditionsComeBackUnchanged)
{
  Control c(blunt_u, blunt_v);
  c.run(0.5f, 0.1f, "0  ");
  for (int k = 0; k < c.n; k++)
  {
    EXPECT_FLOAT_EQ(c.u[k], blunt_u[k]) << k + 1;
    EXPECT_FLOAT_EQ(c.v[k], blunt_v[k]) << k + 1;
  }
  EXPECT_EQ(c.console.substr(0, 155), "\nExecuting subroutine splinethickcontrol in splinethick\nImplementing blunt TE and LE\n"
                                      "Thickness control points including internally generated points after b");
  EXPECT_TRUE(c.shows("  0.2187500000000000  0.6250000000000000")) << c.console;
  EXPECT_EQ(c.console.find("Constraining"), std::string::npos);
  EXPECT_EQ(c.console.substr(c.console.size() - 3), "\n\n\n");
}

TEST(SplineThickControl, LinearSpanGivesTheRootWithoutBisection)
{
  begin_run(run_state());
  Control c = linear_window();
  const float umax = 0.203125f, tmax = 0.1f;  // t = 0.125 on span 3
  c.run(umax, tmax, "1ab");
  EXPECT_TRUE(c.shows("Constraining max thickness location")) << c.console;
  EXPECT_TRUE(c.shows("End points of segment containing maximum thickness : 0.188:0.312")) << c.console;
  EXPECT_TRUE(c.shows("Control points containing maximum thickness :  3: 7"));
  EXPECT_TRUE(c.shows("Equation in t is : Linear"));
  EXPECT_TRUE(c.shows("User-defined max thickness location is :  0.2031250000000000"));
  EXPECT_TRUE(c.shows("Max thickness location determined using calculated t is :  0.2031250000000000"));
  EXPECT_EQ(run_state().thk_max_t, 0.125f);
  // The changed control value makes dv/dt = 0 there.
  std::vector<double> window(c.v.begin() + 2, c.v.begin() + 7);
  EXPECT_NEAR(quartic_basis_d1(window, 0.125), 0.0, 1e-7);
  EXPECT_TRUE(c.shows("Modified control point to implement maximum thickness :     4"));
  EXPECT_EQ(*std::max_element(c.thk.begin(), c.thk.end()), tmax / 2);
}

TEST(SplineThickControl, MaximumBeyondTheLastSpanUsesSpanNMinus3)
{
  // Room for the window's point n + 1, as in a control table's column.
  Control roomy = linear_window(20);
  roomy.run(1.5f, 0.1f, "1ab");
  EXPECT_TRUE(roomy.shows("Control points containing maximum thickness :  9:13")) << roomy.console;
  // Without it the run stops instead of reading past the polygon.
  Control fitted = linear_window();
  CapturedConsole console;
  try
  {
    splinethickcontrol(1.5f, 0.1f, fitted.n, fitted.u, fitted.v, 41, fitted.x, fitted.thk, "1ab");
    ADD_FAILURE() << "the run did not stop";
  }
  catch (const GeneratorStop& stop)
  {
    EXPECT_EQ(stop.message(), "Maximum thickness location beyond the thickness control points: 1.5");
    EXPECT_NE(stop.status(), 0);
  }
}

TEST(SplineThickControl, NoDegreeKeepsTheParameterOfTheLastSection)
{
  // u = 1 on the window n - 3 .. n + 1 and umax beyond it: u(t) has no term in t.
  auto flat_end = [] {
    Control c({9, 9, 0, 0.25f, 0.5f, 0.75f, 1, 1, 9, 9}, {9, -0.02f, 0, 0.02f, 0.05f, 0.04f, 0.02f, 0, -0.02f, 9}, 11);
    c.u[10] = 1;
    return c;
  };
  begin_run(run_state());
  Control first = flat_end();
  first.run(1.5f, 0.1f, "1ab");
  EXPECT_TRUE(first.shows("Control points containing maximum thickness :  7:11")) << first.console;
  EXPECT_EQ(first.console.find("Equation in t is"), std::string::npos);
  EXPECT_EQ(run_state().thk_max_t, 0.0f);

  Control linear = linear_window();
  linear.run(0.203125f, 0.1f, "1ab");
  Control again = flat_end();
  again.run(1.5f, 0.1f, "1ab");
  EXPECT_EQ(again.console.find("Equation in t is"), std::string::npos);
  EXPECT_EQ(run_state().thk_max_t, 0.125f);
}

} // namespace
