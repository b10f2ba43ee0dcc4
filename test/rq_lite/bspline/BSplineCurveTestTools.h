// Builders of small B-spline curves for the curve tests, made the way the library's
// importers make them (Create, then every knot and control point assigned), and the
// standard curves several tests share: a rational quarter circle and a full rational
// circle of four quarter arcs.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINECURVETESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_BSPLINECURVETESTTOOLS_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rq/bspline/BSplineCurve.h"

namespace RQTest
{

// A curve of the form with these knots (breakpoints in Bezier form) and control points
// (numCoordinates values each, in stored form); null, with a test failure, when the
// counts do not fit the form.
inline RQ::BSplineCurve* NewCurve(int degree, std::vector<double> const& knots,
                                  std::vector<double> const& points, int numCoordinates,
                                  bool rational, bool bezier, bool parameterSpace = false)
{
  int const n = static_cast<int>(points.size()) / numCoordinates;
  RQ::BSplineCurve* curve = nullptr;
  EXPECT_EQ(RQ::BSplineCurve::Create(&curve, n, degree, bezier, rational, parameterSpace,
                                     static_cast<unsigned char>(numCoordinates)),
            RQ::Error::No_errors);
  if (!curve)
    return nullptr;
  EXPECT_EQ(curve->bsplineData.numKnots[0], static_cast<int>(knots.size()));
  if (curve->bsplineData.numKnots[0] != static_cast<int>(knots.size()))
  {
    curve->Delete();
    return nullptr;
  }
  for (int k = 0; k < static_cast<int>(knots.size()); ++k)
    curve->bsplineData.Assign_Knot(k, 0, knots[k]);
  for (int i = 0; i < n; ++i)
    curve->bsplineData.Assign_ControlPoint(i, 0, points.data() + i * numCoordinates);
  return curve;
}

// The quarter of the unit circle from (1, 0) to (0, 1), one rational quadratic Bezier
// piece on [0, 1], three coordinates and the weight per point.
inline RQ::BSplineCurve* NewQuarterCircle()
{
  double const w = std::sqrt(0.5);
  return NewCurve(2, {0, 1}, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1}, 4, true, true);
}

// The unit circle about the origin in the xy-plane, counter-clockwise from (1, 0) on
// [0, 1]: four rational quadratic quarter arcs in standard form.
inline RQ::BSplineCurve* NewCircle()
{
  double const w = std::sqrt(0.5);
  std::vector<double> points;
  double const xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (int i = 0; i < 9; ++i)
  {
    double const weight = i % 2 ? w : 1.0;
    points.insert(points.end(), {weight * xy[i][0], weight * xy[i][1], 0.0, weight});
  }
  return NewCurve(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, points, 4, true, false);
}

} // namespace RQTest

#endif
