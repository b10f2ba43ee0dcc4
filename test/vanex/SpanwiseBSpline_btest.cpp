// Spanwise uniform cubic B-splines (sampling, phantom end points, knot values, values at
// target ordinates) and the crossing of a polyline with horizontal lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/SplineToolkit.h"

using namespace vanex;
using vanex_test::expect_stop;

namespace
{

struct Sampled
{
  // sa and sb are the curve's samples; ea and eb are the control points with one phantom point
  // added at each end, so next is two more than the number given. knots holds b at the segment
  // joints, one value per control point.
  std::vector<double> sa, sb, knots, ea, eb;
  int nsamples = 0, next = 0;
};

Sampled sample(const std::vector<double>& a, const std::vector<double>& b)
{
  int n = static_cast<int>(a.size());
  Sampled s;
  // Each of the n - 1 segments writes 50 samples, so the arrays must be sized before the call: 2
  // points need 50 entries, 5 points need 200.
  s.sa.assign(static_cast<std::size_t>(50 * (n - 1)), 0.0);
  s.sb = s.sa;
  s.knots.assign(a.size(), 0.0);
  s.ea.assign(a.size() + 2, 0.0);
  s.eb = s.ea;
  spanwise_bspline_points(a, b, n, s.sa, s.sb, s.knots, s.nsamples, s.ea, s.eb, s.next);
  return s;
}

TEST(SpanwiseBSpline, TwoPointsGiveAStraightLineOfFiftySamples)
{
  Sampled s = sample({0.0, 1.0}, {0.0, 2.0});
  EXPECT_EQ(s.nsamples, 50);
  EXPECT_EQ(s.next, 4);
  // A phantom point mirrors the inner neighbour through the end point: 2 * 0 - 1 = -1 and 2 * 1 -
  // 0 = 2. With it the cubic weights (1, 4, 1) / 6 give the end point itself, so the curve starts
  // and stops on the given points.
  EXPECT_EQ(s.ea, (std::vector<double>{-1, 0, 1, 2}));
  EXPECT_EQ(s.eb, (std::vector<double>{-2, 0, 2, 4}));
  EXPECT_EQ(s.sa.front(), 0.0);
  EXPECT_NEAR(s.sa.back(), 1.0, 1e-7);
  for (int k = 0; k < 50; k++)
  {
    EXPECT_NEAR(s.sb[static_cast<std::size_t>(k)], 2.0 * s.sa[static_cast<std::size_t>(k)], 1e-15);
    if (k > 0)
    {
      // Fifty samples include both ends of the segment and so span 49 equal steps.
      EXPECT_NEAR(s.sa[static_cast<std::size_t>(k)] - s.sa[static_cast<std::size_t>(k - 1)], 1.0 / 49.0, 1e-7);
    }
  }
}

TEST(SpanwiseBSpline, SamplesRunFromTheFirstToTheLastControlPoint)
{
  std::vector<double> a = {0.2, 0.5, 0.4, 0.9, 1.3}, b = {0.0, 0.2, 0.55, 0.8, 1.0};
  Sampled s = sample(a, b);
  EXPECT_EQ(s.nsamples, 200);
  EXPECT_NEAR(s.sa.front(), a.front(), 1e-15);
  EXPECT_NEAR(s.sb.front(), b.front(), 1e-15);
  EXPECT_NEAR(s.sa.back(), a.back(), 1e-7);
  EXPECT_NEAR(s.sb.back(), b.back(), 1e-7);
  EXPECT_EQ(s.knots.front(), s.sb.front());
  for (int i = 1; i <= 4; i++)
  {
    // Segment i ends where segment i + 1 starts: the joint is sampled twice.
    std::size_t last = static_cast<std::size_t>(50 * i - 1);
    EXPECT_EQ(s.knots[static_cast<std::size_t>(i)], s.sb[last]);
    if (i < 4)
    {
      EXPECT_NEAR(s.sb[last], s.sb[last + 1], 1e-7);
    }
  }
}

TEST(SpanwiseBSpline, ValuesAtTargetOrdinates)
{
  std::vector<double> a = {0.2, 0.5, 0.4, 0.9, 1.3}, b = {0.0, 0.2, 0.55, 0.8, 1.0};
  Sampled s = sample(a, b);
  // A value the curve does not take, so an entry that still holds it was not written.
  const double keep = -77.0;
  // The first target, 0.5, lies well inside the range, yet its value is the curve's first sample:
  // the first and last entries are taken from the curve's ends whatever their targets.
  std::vector<double> t = {0.5, 0.1, 0.37, s.knots[2], 0.93, 3.0};
  std::vector<double> values(t.size(), keep);
  spanwise_bspline_values(s.knots, s.ea, s.eb, s.next, t, values, static_cast<int>(t.size()), s.sa);
  EXPECT_EQ(values.front(), s.sa.front());
  EXPECT_EQ(values.back(), s.sa.back());
  EXPECT_EQ(values[3], keep); // a target equal to a knot value
  // Inside: the sampled curve's a at b = t, interpolated between neighbouring samples.
  for (std::size_t j : {std::size_t(1), std::size_t(2), std::size_t(4)})
  {
    std::size_t k = 0;
    // The search has no bound of its own, so it relies on targets within the sampled range 0 to 1;
    // the last target, 3.0, would run past the end and is not in the list.
    while (!(s.sb[k] <= t[j] && t[j] <= s.sb[k + 1]))
      k++;
    double w = (t[j] - s.sb[k]) / (s.sb[k + 1] - s.sb[k]);
    EXPECT_NEAR(values[j], s.sa[k] + w * (s.sa[k + 1] - s.sa[k]), 2e-4) << t[j];
  }
}

TEST(SpanwiseBSpline, LineCrossings)
{
  // A tent with its peak at (1, 1): the line y = 0.5 meets it at x = 0.5 and 1.5, and y = 0.25 at
  // 0.25 and 1.75.
  std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  const double keep = -5.0;
  std::vector<double> t = {0.5, 0.25, 3.0}, xr(3, keep);
  curve_line_intersection(x, y, 3, t, xr, 3);
  EXPECT_EQ(xr[0], 1.5); // crossed twice: the later segment wins
  EXPECT_EQ(xr[1], 1.75);
  EXPECT_EQ(xr[2], keep); // not reached
}

TEST(SpanwiseBSpline, HorizontalSegmentOnTheLineStops)
{
  // The second segment lies on the target line y = 1, so it has no single crossing, and the
  // routine stops although the first segment reaches that line at x = 1.
  std::vector<double> x = {0, 1, 2}, y = {0, 1, 1}, t = {1.0}, xr(1, 0.0);
  expect_stop([&] { curve_line_intersection(x, y, 3, t, xr, 1); },
              "  Curve-Line Intersection error.\n  Intersection point was not found\n xint: NaN\n",
              " Curve-Line Intersection error.\n Intersection point was not found\nxint: NaN");
}

} // namespace
