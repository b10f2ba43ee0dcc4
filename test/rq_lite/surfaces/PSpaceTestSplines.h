// Test helper: the 2-D B-splines that parameter-space curves are made of in the tests of
// the surface layer.
#ifndef RQ_LITE_TEST_SURFACES_PSPACETESTSPLINES_H
#define RQ_LITE_TEST_SURFACES_PSPACETESTSPLINES_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineCurve.h"

namespace RQTest
{

// A clamped parameter-space B-spline of the degree over [0, 1] with uniform interior knots
// and the given control points (u, v); the caller owns it.
inline RQ::BSplineCurve* PSpaceSpline(std::vector<RQ::Vector2D> const& points, int degree)
{
  int const n = static_cast<int>(points.size());
  RQ::BSplineCurve* curve = nullptr;
  EXPECT_EQ(RQ::BSplineCurve::Create(&curve, n, degree, false, false, true, 0), RQ::Error::No_errors);
  int const spans = n - degree;
  for (int i = 0; i < n + degree + 1; ++i)
  {
    double const value = i <= degree ? 0.0 : (i >= n ? 1.0 : static_cast<double>(i - degree) / spans);
    EXPECT_EQ(curve->bsplineData.Assign_Knot(i, 0, value), RQ::Error::No_errors);
  }
  for (int i = 0; i < n; ++i)
  {
    double const uv[2] = {points[i].U(), points[i].V()};
    EXPECT_EQ(curve->bsplineData.Assign_ControlPoint(i, 0, uv), RQ::Error::No_errors);
  }
  return curve;
}

} // namespace RQTest

#endif
