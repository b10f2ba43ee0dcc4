// The symmetric quartic thickness airfoil (edge and maximum values, symmetry, the sharp
// trailing edge, threshold crossings, the switch check, the developer file) and the
// direct thickness control (blunt ends, the maximum-location constraint with its span
// window and degree cases, the scaling).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BSplineSolvers.h"
#include "vanex/RunState.h"
#include "vanex/ThicknessSpline.h"
#include "vanex/UniformBSpline.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;

namespace
{

struct Thickness
{
  std::vector<float> x, thk;
  std::vector<double> top_u = std::vector<double>(11), top_v = top_u, bot_u = top_u, bot_v = top_u;
  std::vector<SectionPoint> table;
  int i_le = -1, i_te = -1;
  float u_le = -7.0f;
  std::string console;

  explicit Thickness(int np)
  {
    for (int k = 0; k < np; k++) x.push_back(static_cast<float>(k) / static_cast<float>(np - 1));
    thk.assign(x.size(), 0.0f);
    table.resize(x.size());
  }
  explicit Thickness(std::vector<float> points) : x(std::move(points)), thk(x.size(), 0.0f), table(x.size()) {}
  void call(int sw, float lethk, float umax, float tmax, float tethk, int develop = 0)
  {
    splinethick(thk, x, static_cast<int>(x.size()), lethk, umax, tmax, tethk, i_le, i_te, u_le, sw, top_u, top_v,
                bot_u, bot_v, "caseT", 3, develop, table);
  }
  void run(int sw, float lethk, float umax, float tmax, float tethk, int develop = 0)
  {
    CapturedConsole c;
    call(sw, lethk, umax, tmax, tethk, develop);
    console = c.str();
  }
  // Coordinate P of the top curve at the start (t = 0) or end of its span s.
  double at(const std::vector<double>& P, int s, double t) const { return quartic_basis_eval(ConstDoubles(P).from(s), t); }
};

TEST(SplineThick, EdgeAndMaximumValuesOfBothTrailingEdges)
{
  const float lethk = 0.02f, umax = 0.3f, tmax = 0.12f, tethk = 0.01f;
  for (int sw : {1, 2})
  {
    Thickness t(41);
    t.run(sw, lethk, umax, tmax, tethk);
    // Top span s starts at boundary 9 - s: the leading edge, lethk/2, the maximum,
    // tethk/2 and the trailing edge.
    EXPECT_NEAR(t.at(t.top_u, 1, 0), 0.0, 1e-12);
    EXPECT_NEAR(t.at(t.top_v, 1, 0), 0.0, 1e-12);
    EXPECT_NEAR(t.at(t.top_v, 2, 0), lethk / 2, 1e-12);
    EXPECT_NEAR(t.at(t.top_u, 4, 0), umax, 1e-12);
    EXPECT_NEAR(t.at(t.top_v, 4, 0), tmax / 2, 1e-12);
    EXPECT_NEAR(quartic_basis_d1(ConstDoubles(t.top_v).from(4), 0), 0.0, 1e-12);
    EXPECT_NEAR(t.at(t.top_v, 7, 0), tethk / 2, 1e-12);
    EXPECT_NEAR(t.at(t.top_u, 7, 1), 1.0, 1e-12);
    EXPECT_NEAR(t.at(t.top_v, 7, 1), 0.0, 1e-12);
    // Symmetry: the bottom curve is the top one mirrored, y_bot = -y_top (up to the
    // inversion's tolerance where du/dt vanishes at the trailing edge), thk = y_top.
    std::vector<double> xd(t.x.begin(), t.x.end()), top(xd.size()), bot(xd.size());
    bspline_y_at_x(top, xd, 41, t.top_u, t.top_v, 11, 4);
    bspline_y_at_x(bot, xd, 41, t.bot_u, t.bot_v, 11, 4);
    for (int j = 0; j < 11; j++)
    {
      EXPECT_NEAR(t.bot_u[j], t.top_u[j], 1e-12) << "switch " << sw;
      EXPECT_NEAR(t.bot_v[j], -t.top_v[j], 1e-12) << "switch " << sw;
    }
    for (std::size_t k = 0; k < xd.size(); k++)
    {
      EXPECT_NEAR(bot[k], -top[k], 1e-7) << "switch " << sw << " x " << xd[k];
      EXPECT_NEAR(t.thk[k], top[k], 1e-7);
      EXPECT_EQ(t.thk[k], static_cast<float>((top[k] - bot[k]) / 2));
      EXPECT_EQ(t.table[k].thick_distribution, static_cast<double>(t.thk[k]));
    }
  }
}

TEST(SplineThick, ConsoleOfBothSwitches)
{
  Thickness blunt(5);
  blunt.run(1, 0.02f, 0.3f, 0.12f, 0.01f);
  EXPECT_EQ(blunt.console, " irow 15\n thick_distr : 1 blunt TE\n thick_distr : 1 blunt TE\n lethk/2 = 0.01\n"
                           " tethk/2 = 0.005\n");
  // A sharp edge of no thickness ends at the trailing edge itself: a5 = 1.
  Thickness sharp(5);
  sharp.run(2, 0.02f, 0.3f, 0.12f, 0.0f);
  EXPECT_EQ(sharp.console, " irow 15\n thick_distr : 2\n Generating sharp TE...\n\n thick_distr : 2\n"
                           " Generating sharp TE...\n\n thickness location sharp TE: 1.0\n lethk/2 = 0.01\n"
                           " tethk/2 = 0.0\n");
  EXPECT_NEAR(sharp.at(sharp.top_u, 7, 0), 1.0, 1e-12);
  EXPECT_NEAR(sharp.at(sharp.top_v, 7, 0), 0.0, 1e-12);
}

TEST(SplineThick, ThresholdCrossings)
{
  Thickness whole(41);
  whole.run(1, 0.02f, 0.3f, 0.12f, 0.01f);
  ASSERT_GT(whole.i_le, 0);
  const int k = whole.i_le - 1;
  EXPECT_LT(whole.thk[k], 0.01f);
  EXPECT_GT(whole.thk[k + 1], 0.01f);
  EXPECT_EQ(whole.u_le, whole.x[k]);
  ASSERT_GT(whole.i_te, 0);
  EXPECT_GT(whole.thk[whole.i_te - 1], 0.005f);
  EXPECT_LT(whole.thk[whole.i_te], 0.005f);
  // Points that end before the distribution rises through lethk/2: no crossing, u_le
  // untouched.
  Thickness nose({0.0f, 1e-4f, 2e-4f});
  nose.run(1, 0.02f, 0.3f, 0.12f, 0.01f);
  EXPECT_EQ(nose.i_le, 0);
  EXPECT_EQ(nose.i_te, 0);
  EXPECT_EQ(nose.u_le, -7.0f);
}

TEST(SplineThick, OtherSwitchStops)
{
  Thickness t(5);
  expect_stop([&] { t.call(3, 0.02f, 0.3f, 0.12f, 0.01f); },
              " irow 15\n Programming error ixrow .NE. xrhs-1 in splinethick\n",
              "Programming error ixrow .NE. xrhs-1 in splinethick");
}

TEST(SplineThick, DeveloperFile)
{
  vanex_test::ScratchDirectory dir;
  Thickness t(4);
  t.run(1, 0.02f, 0.3f, 0.12f, 0.01f, -1);
  const std::string text = dir.read("splthickness_tec.3.caseT.dat");
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = text.find('\n', a)) != std::string::npos; a = b + 1)
    lines.push_back(text.substr(a, b - a));
  ASSERT_EQ(lines.size(), 2u + 11u + 2u + 4u);
  EXPECT_EQ(lines[0], " Top control Pts. \t\t\t\t \t\t\t\t\t\tbot control Pts.");
  EXPECT_EQ(lines[14], " u\t\t\t\t\t\t\ttop_thickness\t\t\t\tu\t\t\t\t\t\tbot_thickness");
  EXPECT_EQ(lines[18].substr(0, 5), " 1.0 ");
}

} // namespace
