// The leading-edge B-spline system: in each of its three layouts the curve takes the
// junction points with the surfaces' derivatives and passes through the leading-edge
// point; the ratio and shape rows, the wedge of the 5-span layout, the clustered samples
// and the two stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/LESplineSystem.h"
#include "vanex/UniformBSpline.h"

using namespace vanex;
using vanex_test::expect_stop;

namespace
{

// Gives a consistent set from which a test changes one or two fields. The junctions at 0.012 and
// -0.010 are 0.022 apart, which is tLE, and uLE is 0.02 - 0.022 / 2 = 0.009.
LESystemInputs inputs(int degree, int spans)
{
  LESystemInputs in;
  in.LEdegree = degree;
  in.no_LE_segments = spans;
  in.p_top = 0.4f;
  in.p_bot = 0.6f;
  in.xtop1 = 0.02f;
  in.ytop1 = 0.012f;
  in.xbot1 = 0.02f;
  in.ybot1 = -0.010f;
  in.slope_le_top = 0.3f;
  in.curv_le_top = -4.0f;
  in.slope_curv_top = 60.0f;
  in.slope_le_bot = -0.25f;
  in.curv_le_bot = 3.0f;
  in.slope_curv_bot = -48.0f;
  in.uLE = 0.009f;
  in.vLE = 0.0011f;
  in.le_xratio_top = 0.5f;
  in.le_xratio_bot = 0.3f;
  in.le_wedge_angle = 60.0f;
  in.le_leg_factor = 0.4f;
  in.uin_le = 0.02f;
  in.tLE = 0.022f;
  in.le_pos = 5;
  return in;
}

// Value (order 0) or t-derivative of span `span` (from 1) of one coordinate.
double span_at(const std::vector<float>& cp, int degree, int span, double t, int order)
{
  // The solver returns floats, but the basis routines take doubles. Moving the start of the array
  // by the span picks the control points of that span, and the order picks the routine.
  std::vector<double> P(cp.begin(), cp.end());
  using Routine = double (*)(ConstDoubles, double);
  const Routine cubic[] = {cubic_basis_eval, cubic_basis_d1, cubic_basis_d2, cubic_basis_d3};
  const Routine quartic[] = {quartic_basis_eval, quartic_basis_d1, quartic_basis_d2, quartic_basis_d3};
  return (degree == 3 ? cubic : quartic)[order](ConstDoubles(P).from(span), t);
}

struct Layout
{
  int degree, spans;
};

class LESystemLayouts : public ::testing::TestWithParam<Layout>
{
};

TEST_P(LESystemLayouts, MeetsJunctionsWithTheirDerivativesAndTheLeadingEdgePoint)
{
  const Layout l = GetParam();
  const LESystemInputs in = inputs(l.degree, l.spans);
  LESystemResult r;
  le_spline_solve(in, r);
  // This gives 7, 8 and 9 control points for the three layouts. The sizes are asserted first, so
  // that a wrong one ends the test before anything is indexed.
  const int ncp = l.degree + l.spans;
  ASSERT_EQ(static_cast<int>(r.xcp_le.size()), ncp);
  ASSERT_EQ(static_cast<int>(r.x_spl_end.size()), l.spans + 1);
  ASSERT_EQ(r.x_le_spl.size(), 9u);
  const double tol = 2e-6;

  // A junction is one end of the whole curve: the top one is span 1 at t = 0, the bottom one the
  // last span at t = 1.
  struct End
  {
    int span;
    double t;
    float x, y, slope, curv, rate;
  };
  const End ends[] = {{1, 0.0, in.xtop1, in.ytop1, in.slope_le_top, in.curv_le_top, in.slope_curv_top},
                      {l.spans, 1.0, in.xbot1, in.ybot1, in.slope_le_bot, in.curv_le_bot, in.slope_curv_bot}};
  for (const End& e : ends)
  {
    EXPECT_NEAR(span_at(r.xcp_le, l.degree, e.span, e.t, 0), e.x, tol);
    EXPECT_NEAR(span_at(r.ycp_le, l.degree, e.span, e.t, 0), e.y, tol);
    // The third derivative is compared for the quartic layouts alone; the cubic one is held to
    // slope and curvature.
    for (int order = 1; order <= (l.degree == 4 ? 3 : 2); order++)
    {
      double xd = span_at(r.xcp_le, l.degree, e.span, e.t, order);
      double yd = span_at(r.ycp_le, l.degree, e.span, e.t, order);
      float factor = order == 1 ? e.slope : order == 2 ? e.curv : e.rate;
      const double relative = order == 3 ? 1e-3 : 1e-4;  // a float solve
      // The condition is y = factor * x for derivatives of the same order, checked without
      // dividing so that a small x derivative does no harm. The added 1e-3 keeps the tolerance
      // above zero when y is close to zero.
      EXPECT_NEAR(yd, factor * xd, relative * (std::fabs(yd) + 1e-3)) << "order " << order;
    }
  }
  // The leading-edge point: the middle knot, or the middle of span 3.
  const int span = l.spans == 4 ? 2 : 3;
  const double t = l.spans == 4 ? 1.0 : 0.5;
  EXPECT_NEAR(span_at(r.xcp_le, l.degree, span, t, 0), in.uLE, tol);
  EXPECT_NEAR(span_at(r.ycp_le, l.degree, span, t, 0), in.vLE, tol);
  // Span ends and the end samples are the junction points.
  EXPECT_NEAR(r.x_spl_end.front(), in.xtop1, tol);
  EXPECT_NEAR(r.y_spl_end.back(), in.ybot1, tol);
  EXPECT_NEAR(r.x_le_spl.front(), in.xtop1, tol);
  EXPECT_NEAR(r.y_le_spl.front(), in.ytop1, tol);
  EXPECT_NEAR(r.x_le_spl.back(), in.xbot1, tol);
  EXPECT_NEAR(r.y_le_spl.back(), in.ybot1, tol);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, LESystemLayouts, ::testing::Values(Layout{3, 4}, Layout{4, 4}, Layout{4, 5}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           // Test names may hold just letters and digits and must differ, hence
                           // names such as Degree4Spans5.
                           return "Degree" + std::to_string(info.param.degree) + "Spans" +
                                  std::to_string(info.param.spans);
                         });

TEST(LESystem, WedgeOfTheFiveSpanLayoutOpensAftOfTheMiddleControlPoint)
{
  const LESystemInputs in = inputs(4, 5);
  LESystemResult r;
  le_spline_solve(in, r);
  // The wedge is shared equally by the two legs, so each leans 30 degrees from the x axis.
  const double w = 0.5 * 60.0 * M_PI / 180.0;
  // The leg is the factor 0.4 times the distance from the leading-edge point to a corner at the
  // junction x and half the thickness: 0.4 * hypot(0.011, 0.0099), about 0.00592. The legs then
  // reach about 0.00513 in x and 0.00296 in y.
  const double L = 0.4 * std::hypot(0.02 - 0.009, 0.011 - 0.0011);
  // Index 4 is the middle of the nine control points. Both neighbours lie at larger x, one above
  // it and one below.
  EXPECT_NEAR(r.xcp_le[3] - r.xcp_le[4], L * std::cos(w), 1e-6);
  EXPECT_NEAR(r.ycp_le[3] - r.ycp_le[4], L * std::sin(w), 1e-6);
  EXPECT_NEAR(r.xcp_le[5] - r.xcp_le[4], L * std::cos(w), 1e-6);
  EXPECT_NEAR(r.ycp_le[5] - r.ycp_le[4], -L * std::sin(w), 1e-6);
}

// Control points (from 1) that a ratio or shape row ties together.
struct RatioCase
{
  int degree;
  float xratio_top, p_top;
  int equal_a, equal_b;  // control points that must coincide
  bool in_x;
};

TEST(LESystem, RatioAndShapeRowsAtTheirLimits)
{
  // An x ratio of 0 brings the x of point 3 onto point 2. The shape value works on y: at 0 point 3
  // takes the height of point 4, at 1 that of point 2.
  const RatioCase cases[] = {
      {3, 0.0f, 0.4f, 3, 2, true},  {4, 0.0f, 0.4f, 3, 2, true},  {3, 0.5f, 0.0f, 3, 4, false},
      {4, 0.5f, 0.0f, 3, 4, false}, {3, 0.5f, 1.0f, 3, 2, false}, {4, 0.5f, 1.0f, 3, 2, false},
  };
  for (const RatioCase& c : cases)
  {
    LESystemInputs in = inputs(c.degree, 4);
    in.le_xratio_top = c.xratio_top;
    in.p_top = c.p_top;
    LESystemResult r;
    le_spline_solve(in, r);
    const std::vector<float>& v = c.in_x ? r.xcp_le : r.ycp_le;
    EXPECT_NEAR(v[c.equal_a - 1], v[c.equal_b - 1], 1e-7)
        << "degree " << c.degree << " ratio " << c.xratio_top << " p " << c.p_top;
    // Takes the neighbour on the other side of point 3, point 4 or point 2. Without this check a
    // polygon with all three points together would pass.
    const int other = c.equal_b == 2 ? 4 : 2;  // not a degenerate polygon
    EXPECT_GT(std::fabs(v[c.equal_a - 1] - v[other - 1]), 1e-5);
  }
}

TEST(LESystem, TwoSamplePositionsGiveTheJunctionsAndTheMiddleOfTheParameter)
{
  LESystemInputs in = inputs(4, 4);
  in.le_pos = 2;
  LESystemResult r;
  le_spline_solve(in, r);
  ASSERT_EQ(r.x_le_spl.size(), 3u);
  std::vector<double> X(r.xcp_le.begin(), r.xcp_le.end()), Y(r.ycp_le.begin(), r.ycp_le.end()), bp(5);
  // Degree 4 and four spans give 8 control points and 5 breakpoints. They are rebuilt here from
  // the returned floats, so the middle sample can be compared with an evaluation at 0.5.
  bspline_breakpoints(Breakpoints(bp), ConstDoubles(X), ConstDoubles(Y), 8, 4);
  EXPECT_FLOAT_EQ(r.x_le_spl[1], static_cast<float>(bspline_eval(ConstDoubles(X), ConstBreakpoints(bp), 8, 4, 0.5)));
  EXPECT_FLOAT_EQ(r.y_le_spl[1], static_cast<float>(bspline_eval(ConstDoubles(Y), ConstBreakpoints(bp), 8, 4, 0.5)));
  EXPECT_NEAR(r.x_le_spl[0], in.xtop1, 2e-6);
  EXPECT_NEAR(r.y_le_spl[2], in.ybot1, 2e-6);
}

TEST(LESystem, SamplesClusterTowardsTheMiddleOfTheParameter)
{
  LESystemInputs in = inputs(3, 4);
  in.le_pos = 11;
  LESystemResult r;
  le_spline_solve(in, r);
  ASSERT_EQ(r.x_le_spl.size(), 21u);
  // The distance between samples k and k + 1. With le_pos = 11 there are 21 samples and 20 gaps,
  // so gaps 9 and 10 meet at the middle sample while 0 and 19 touch the junctions.
  auto gap = [&](int k) { return std::hypot(r.x_le_spl[k + 1] - r.x_le_spl[k], r.y_le_spl[k + 1] - r.y_le_spl[k]); };
  EXPECT_LT(gap(9), 0.5 * gap(0));
  EXPECT_LT(gap(10), 0.5 * gap(19));
}

TEST(LESystem, UnsupportedLayoutsAndSingularSystemsStopTheRun)
{
  // Each pair is one step away from a supported layout, and the other inputs stay valid, so the
  // stop comes from the layout alone.
  for (Layout l : {Layout{3, 5}, Layout{4, 3}, Layout{5, 4}})
    expect_stop([&] {
      LESystemResult r;
      le_spline_solve(inputs(l.degree, l.spans), r);
    },
                " Error in choosing the bspline degree or number of segments ...\n",
                "Error in choosing the bspline degree or number of segments ...");
  // Flat junctions leave the x rows too few: a zero pivot.
  LESystemInputs in = inputs(3, 4);
  // A derivative row reads y' = slope * x', so a zero factor removes its x terms and leaves a row
  // in y alone. That happens here to the slope and curvature rows of both ends.
  in.slope_le_top = in.curv_le_top = in.slope_le_bot = in.curv_le_bot = 0.0f;
  expect_stop([&] {
    LESystemResult r;
    le_spline_solve(in, r);
  },
              " GAUSS_JORDAN FAILED: Zero pivot term\n LE spline Singular Matrix ...\n", "LE spline Singular Matrix ...");
}

} // namespace
