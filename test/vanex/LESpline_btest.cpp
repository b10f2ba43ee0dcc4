// The spline round the leading edge: the rotation of points, the junction derivatives
// and their spacing stops, the turning sums, the golden-section searches (passes,
// brackets that miss the minimum, ties), and whole calls: the turn to zero camber and
// back, the comparison file, and the files of a section with and without developer mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "fortran_rt/ListDirected.h"
#include "InputFiles.h"
#include "LESurfaces.h"
#include "vanex/LESpline.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;
using vanex_test::LESurfaces;

namespace
{

TEST(LESpline, RotatePointsTurnsCounterClockwiseAndMayWorkInPlace)
{
  // Each point has its own angle, here a quarter turn for both: (1, 0) goes to (0, 1) and (0, 1)
  // to (-1, 0).
  std::vector<float> x = {1.0f, 0.0f}, y = {0.0f, 1.0f}, a = {1.5707963f, 1.5707963f};
  // Input and output are the same arrays, so both old coordinates must be read before either is
  // written. If the new x of the first point, 0, were used for its y, the result would be 0
  // instead of 1.
  rotate_points(ConstReals(x), ConstReals(y), 2, ConstReals(a), Reals(x), Reals(y));
  EXPECT_NEAR(x[0], 0.0f, 1e-7);
  EXPECT_NEAR(y[0], 1.0f, 1e-7);
  EXPECT_NEAR(x[1], -1.0f, 1e-7);
  EXPECT_NEAR(y[1], 0.0f, 1e-7);
}

TEST(LESpline, JunctionDerivativesOfPolynomials)
{
  struct Case
  {
    int power;
    float slope, curvature, rate;
  };
  // The derivatives are those at x = 0, the first point: x^2 has second derivative 2, x^3 has
  // third derivative 6, and x has slope 1. Each case leaves the other two at zero, so a mix-up of
  // orders would show.
  for (const Case& c : {Case{2, 0.0f, 2.0f, 0.0f}, Case{3, 0.0f, 0.0f, 6.0f}, Case{1, 1.0f, 0.0f, 0.0f}})
  {
    std::vector<float> x, y;
    for (int k = 0; k <= 6; k++)
    {
      x.push_back(static_cast<float>(k));
      y.push_back(static_cast<float>(std::pow(k, c.power)));
    }
    // The flag must not change the numbers; what it selects is the message of the spacing stop.
    for (bool top : {true, false})
    {
      JunctionDerivatives d = junction_derivatives(ConstReals(x), ConstReals(y), 7, top);
      EXPECT_NEAR(d.slope, c.slope, 2e-4) << "y = x^" << c.power;
      EXPECT_NEAR(d.curvature, c.curvature, 2e-4) << "y = x^" << c.power;
      EXPECT_NEAR(d.rate, c.rate, 2e-4) << "y = x^" << c.power;
    }
  }
}

TEST(LESpline, UnevenSpacingStopsWithTheSurfacesMessage)
{
  // Six points are one apart and the last gap is 1.5, so the check has to reach the seventh point
  // to notice it.
  std::vector<float> x = {0, 1, 2, 3, 4, 5, 6.5f}, y(7, 0.0f);
  expect_stop([&] { junction_derivatives(ConstReals(x), ConstReals(y), 7, true); },
              " error calculating h in LE spline top...\n", "error calculating h in LE spline top...");
  expect_stop([&] { junction_derivatives(ConstReals(x), ConstReals(y), 7, false); },
              " error calculating h in spline LE bot ...\n", "error calculating h in spline LE bot ...");
}

TEST(LESpline, TurningSumsFollowThePolylineWithoutUnwrapping)
{
  // Q: (0,1) (1,1) | (0,1) (-1,0) (0,-1) | (1,-1) (0,-1).
  std::vector<float> xtop = {0, 1}, ytop = {1, 1}, xbot = {0, 1}, ybot = {-1, -1};
  // The spline runs from the first top point round (-1, 0) to the first bottom point, so the sums
  // include the corner where it joins each surface.
  std::vector<float> xs = {0, -1, 0}, ys = {1, 0, -1};
  TurningSums t = le_turning_sums(ConstReals(xtop), ConstReals(ytop), ConstReals(xbot), ConstReals(ybot), 2, 2,
                                  ConstReals(xs), ConstReals(ys));
  const float pi = 3.1415927f;
  // The steps are pi and then 7 pi / 4, from pi down to -3 pi / 4. Unwrapping the angle would make
  // the second step pi / 4 and the sum 5 pi / 4.
  EXPECT_NEAR(t.top, 11.0f * pi / 4.0f, 1e-5);  // 0, pi, -3pi/4
  EXPECT_NEAR(t.bot, 5.0f * pi / 4.0f, 1e-5);   // 0, pi, 3pi/4
}

// An objective of two independent halves that records the pairs it is asked for.
struct Halves
{
  std::function<float(float)> top, bot;
  std::vector<std::pair<float, float>> asked;
  TurningObjective objective()
  {
    // The function refers back to this object, so the object must stay alive and in place while
    // the search runs.
    return [this](float pt, float pb) {
      asked.emplace_back(pt, pb);
      return TurningSums{top(pt), bot(pb)};
    };
  }
};

TEST(LESpline, GoldenSectionMeetsItsToleranceAndHoldsTheOtherHalf)
{
  // Both minima lie inside the starting interval from 0 to 4. The bottom half has a kink at its
  // minimum, which suits a search that compares values and uses no derivatives.
  Halves h{[](float p) { return (p - 2.3f) * (p - 2.3f); }, [](float p) { return std::fabs(p - 0.7f); }, {}};
  CapturedConsole console;
  GoldenResult r = le_golden_section(h.objective());
  EXPECT_EQ(console.str(), " Top LE spline optimization started ...\n"
                           " top le spline Golden-section seach has converged\n"
                           " bottom le spline Golden-section seach has converged\n");
  EXPECT_NEAR(r.p_top, 2.3f, 1e-5);
  EXPECT_NEAR(r.p_bot, 0.7f, 1e-5);
  for (const GoldenHalf* half : {&r.top, &r.bot})
  {
    EXPECT_TRUE(half->bracketed);
    EXPECT_TRUE(half->converged);
    // A pass keeps about 0.618 of the interval, and 4 * 0.618^27 is about 9e-6, the first width
    // below 1e-5. The first interior points are not in golden proportion, so the count may differ
    // by one.
    EXPECT_GE(half->passes, 26);
    EXPECT_LE(half->passes, 28);
    EXPECT_LT(half->b - half->a, 1e-5f);
  }
  // The start: (0, 0), (4, 4), (1, 1), then both interior points.
  ASSERT_EQ(h.asked.size(), static_cast<std::size_t>(5 + r.top.passes + r.bot.passes));
  // This is 1 + 1.1459 = 2.1459, the second interior point. The pair (1, 1) appears twice because
  // it is asked first as the middle of the bracket and then as the first interior point.
  const float x2 = 1.0f + 0.381966f * 3.0f;
  const std::vector<std::pair<float, float>> start = {{0, 0}, {4, 4}, {1, 1}, {1, 1}, {x2, x2}};
  const std::vector<std::pair<float, float>> first(h.asked.begin(), h.asked.begin() + 5);
  EXPECT_EQ(first, start);
  // The top half is searched first with the bottom held at its starting value 1; the bottom is
  // searched afterwards with the top held at its result. Each pass asks for one new pair.
  for (int k = 5; k < 5 + r.top.passes; k++) EXPECT_EQ(h.asked[k].second, 1.0f);
  for (std::size_t k = 5 + r.top.passes; k < h.asked.size(); k++) EXPECT_EQ(h.asked[k].first, r.p_top);
}

TEST(LESpline, GoldenSectionOutsideTheBracketEndsAtItsNearerEndAfterTheWarning)
{
  // The minima at 6 and -2 lie outside the interval from 0 to 4, so the top function falls all the
  // way to 4 and the bottom one all the way to 0.
  Halves h{[](float p) { return (p - 6.0f) * (p - 6.0f); }, [](float p) { return (p + 2.0f) * (p + 2.0f); }, {}};
  CapturedConsole console;
  GoldenResult r = le_golden_section(h.objective());
  // The warning appears once for each half, ahead of the start message, and the search still runs
  // and reports convergence.
  const std::string warning = " Warning, [a,c,b] interval does not bracket a min, look in lespline subroutine\n";
  EXPECT_EQ(console.str(), warning + warning +
                               " Top LE spline optimization started ...\n"
                               " top le spline Golden-section seach has converged\n"
                               " bottom le spline Golden-section seach has converged\n");
  EXPECT_FALSE(r.top.bracketed);
  EXPECT_FALSE(r.bot.bracketed);
  EXPECT_NEAR(r.p_top, 4.0f, 1e-5);
  EXPECT_NEAR(r.p_bot, 0.0f, 1e-5);
}

TEST(LESpline, GoldenSectionTiesMoveRightAndChooseTheLowerPoint)
{
  // With constant functions every comparison is a tie, which shows the rule for equal values: the
  // left end moves up, so the interval closes on 4.
  Halves h{[](float) { return 1.0f; }, [](float) { return 1.0f; }, {}};
  CapturedConsole console;
  GoldenResult r = le_golden_section(h.objective());
  EXPECT_EQ(r.top.b, 4.0f);  // the right end never moved
  EXPECT_LT(r.top.x1, r.top.x2);
  // At the end the two interior values are also equal, and the lower point is the one returned.
  EXPECT_EQ(r.p_top, r.top.x1);
  EXPECT_NEAR(r.p_top, 4.0f, 1e-5);
  EXPECT_EQ(r.p_bot, r.bot.x1);
}

// One lespline call on the surfaces, section 7 of case "rotor".
struct Call
{
  // Starts with empty point arrays, so a test has to assign surfaces before it calls run().
  LESurfaces s;
  // These defaults give 3 + 4 = 7 control points and 2 * 6 - 1 = 11 output points.
  int degree = 3, spans = 4, le_pos = 6;
  bool develop = false;
  std::vector<double> v_ratio = std::vector<double>(7, 0.1), u_ext = std::vector<double>(7, 0.0),
                      xr_top = std::vector<double>(7, 0.5), xr_bot = std::vector<double>(7, 0.5),
                      wedge = std::vector<double>(7, 60.0), leg = std::vector<double>(7, 0.4);
  std::vector<float> x, y;
  float uin_le = 0;
  LESplineWork work;

  // Needs a live scratch directory, as files are created by bare name. The call gets a copy of
  // uin_le, which it changes, so the value in the surfaces stays available for comparison.
  void run()
  {
    x.assign(2 * le_pos - 1, 0.0f);
    y.assign(2 * le_pos - 1, 0.0f);
    uin_le = s.uin_le;
    int unit = vanex_test::open_compare_file("compare.rotor.txt");
    LEControls c{v_ratio, u_ext, xr_top, xr_bot, wedge, leg};
    CapturedConsole console;
    work = lespline(Reals(s.xtop), Reals(s.ytop), Reals(s.xbot), Reals(s.ybot), 7, ConstReals(s.theta), s.cam_le,
                    uin_le, le_pos, 3.1415927f, Reals(x), Reals(y), 7, c, degree, spans, "rotor", develop, unit);
    EXPECT_FALSE(fortran_rt::is_open(unit));
  }
};

TEST(LESpline, ZeroCamberAngleLeavesThePointsAsTheyAre)
{
  vanex_test::ScratchDirectory dir;
  Call call;
  call.s = LESurfaces::zero_camber();
  const LESurfaces before = call.s;
  call.run();
  // Exact equality is fair here: a turn by zero multiplies by 1 and 0 and leaves the floats as
  // they were.
  EXPECT_EQ(call.s.xtop, before.xtop);
  EXPECT_EQ(call.s.ytop, before.ytop);
  EXPECT_EQ(call.s.xbot, before.xbot);
  EXPECT_EQ(call.s.ybot, before.ybot);
  EXPECT_EQ(call.uin_le, before.uin_le);
  // The leading-edge point and the spline's ends on the junctions.
  EXPECT_FLOAT_EQ(call.work.tLE, 0.022f);
  // With no extension the point lies half a thickness ahead of the junction, 0.02 - 0.011 = 0.009,
  // and its height is 0.1 * 0.011 = 0.0011.
  EXPECT_FLOAT_EQ(call.work.uLE, 0.009f);
  EXPECT_FLOAT_EQ(call.work.vLE, 0.0011f);
  EXPECT_NEAR(call.work.top.slope, 0.3f, 1e-3);
  // Twice the quadratic coefficient 1.5 of the bottom surface. The tolerance is wide because
  // rounding in the ordinates is divided by the square of the spacing 0.005.
  EXPECT_NEAR(call.work.bot.curvature, 3.0f, 0.05);
  EXPECT_NEAR(call.x.front(), 0.02f, 1e-6);
  EXPECT_NEAR(call.y.front(), 0.013f, 1e-6);
  EXPECT_NEAR(call.y.back(), -0.009f, 1e-6);
  // The samples need not hit the leading-edge point at 0.009 exactly, so the bound asks just that
  // they come close to it.
  EXPECT_LT(*std::min_element(call.x.begin(), call.x.end()), 0.0095f);
}

TEST(LESpline, CamberAngleTurnsToZeroCamberAndBack)
{
  vanex_test::ScratchDirectory dir;
  const double angle = 0.35;
  const LESurfaces flat = LESurfaces::zero_camber();
  for (std::pair<int, int> layout : {std::pair<int, int>{3, 4}, {4, 4}, {4, 5}})
  {
    Call call;
    call.degree = layout.first;
    call.spans = layout.second;
    call.s = flat.turned(angle);
    const LESurfaces before = call.s;
    call.run();
    for (int i = 0; i < 7; i++)
    {
      // The surfaces come back in their turned frame, to within the rounding of two turns, whereas
      // uin_le does not.
      EXPECT_NEAR(call.s.xtop[i], before.xtop[i], 1e-7);
      EXPECT_NEAR(call.s.ybot[i], before.ybot[i], 1e-7);
    }
    EXPECT_NEAR(call.uin_le, flat.uin_le, 1e-7);  // handed back turned to zero camber
    EXPECT_NEAR(call.work.tLE, 0.022f, 1e-6);
    // The spline's ends are the junctions of the turned surfaces.
    EXPECT_NEAR(call.x.front(), before.xtop[0], 2e-6);
    EXPECT_NEAR(call.y.front(), before.ytop[0], 2e-6);
    EXPECT_NEAR(call.x.back(), before.xbot[0], 2e-6);
    EXPECT_NEAR(call.y.back(), before.ybot[0], 2e-6);
    // The comparison file ends with the surfaces in the frame of zero camber.
    std::vector<std::string> lines = vanex_test::lines_of(dir.read("compare.rotor.txt"));
    // The record written when the file was opened comes first and four rows follow, so the call
    // has to add to the open file and not start it again.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind(" xtop rotated ", 0), 0u);
    EXPECT_EQ(lines[2].rfind(" ytop rotated ", 0), 0u);
    EXPECT_EQ(lines[3].rfind(" xbot rotated ", 0), 0u);
    EXPECT_EQ(lines[4].rfind(" ybot rotated ", 0), 0u);
    // The label " xtop rotated " is 14 characters long, so the numbers start right after it.
    std::istringstream values(lines[1].substr(14));
    float v = 0;
    for (int i = 0; i < 7 && values >> v; i++) EXPECT_NEAR(v, flat.xtop[i], 1e-7);
  }
}

TEST(LESpline, SectionFilesWithAndWithoutDeveloperMode)
{
  for (bool develop : {false, true})
  {
    vanex_test::ScratchDirectory dir;
    Call call;
    call.s = LESurfaces::zero_camber();
    call.develop = develop;
    call.run();
    std::set<std::string> expected = {"compare.rotor.txt", "le_CP.7.rotor.txt", "le_spline.7.rotor.txt"};
    if (develop)
      expected.insert({"le_def.7.rotor.txt", "le_segments.7.rotor.txt"});
    EXPECT_EQ(vanex_test::files_in(std::filesystem::current_path()), expected);

    std::vector<std::string> cp = vanex_test::lines_of(dir.read("le_CP.7.rotor.txt"));
    // A heading and the seven control points of the cubic layout with four spans.
    ASSERT_EQ(cp.size(), 8u);
    EXPECT_EQ(cp[0], " xcp_le\tycp_le");
    EXPECT_EQ(cp[1], fortran_rt::list_record({call.work.spline.xcp_le[0], "\t", call.work.spline.ycp_le[0]}));
    std::vector<std::string> spline = vanex_test::lines_of(dir.read("le_spline.7.rotor.txt"));
    ASSERT_EQ(spline.size(), 12u);
    EXPECT_EQ(spline[0], " x_le_spl\ty_le_spl");
    EXPECT_EQ(spline[11], fortran_rt::list_record({call.x[10], " ", call.y[10]}));
    if (develop)
    {
      std::vector<std::string> def = vanex_test::lines_of(dir.read("le_def.7.rotor.txt"));
      // Two blocks of a heading and seven points with a blank line between them: 8 + 1 + 8.
      ASSERT_EQ(def.size(), 17u);
      EXPECT_EQ(def[0], " xtop\tytop");
      EXPECT_EQ(def[8], "");
      EXPECT_EQ(def[9], " xbot\tybot");
      // A heading and five span ends, one more than the four spans.
      EXPECT_EQ(vanex_test::lines_of(dir.read("le_segments.7.rotor.txt")).size(), 6u);
    }
  }
}

} // namespace
