// B-spline surfaces of the patch and surface-wrapper projection tests, each small enough
// to know its answers:
//   Dome      one biquadratic Bezier patch over [0, 1]^2 whose middle control point is
//             lifted to z = 1: S(u, v) = (u, v, 4 u (1 - u) v (1 - v)), highest (1/4) at
//             the middle, so its box reaches z = 1 above the surface.
//   Arch      one Bezier patch, quadratic in u and linear in v over [0, 1]^2:
//             S(u, v) = (2u, v, 4 u (1 - u)); a ray along x at a height below 1 meets it
//             twice (two folds).
//   Valley    standard form, quadratic in u on knots {0, 0, 0, 1, 1, 2, 2, 2} and linear
//             in v on [0, 1]: two arches over x in [0, 1] and [1, 2] meeting at a crease
//             along u = 1 (x = 1, z = 0).
//   Ripple    standard form, quadratic in u on knots {0, 0, 0, 1, 2, 2, 2} and linear in v:
//             two smooth pieces in u, no crease.
#ifndef TEST_RQ_LITE_SURFACES_PROJECTIONTESTSURFACES_H
#define TEST_RQ_LITE_SURFACES_PROJECTIONTESTSURFACES_H

#include "rq_lite/bspline/BSplineSurfaceTestTools.h"

namespace RQTest
{

inline RQ::BSplineSurface* NewDome()
{
  std::vector<double> points;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
      points.insert(points.end(), {i / 2.0, j / 2.0, (i == 1 && j == 1) ? 1.0 : 0.0});
  return BezierSurface(2, 2, {0, 1}, {0, 1}, points, 3, false).release();
}

inline RQ::BSplineSurface* NewArch()
{
  std::vector<double> points;
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 3; i++)
      points.insert(points.end(), {double(i), double(j), i == 1 ? 2.0 : 0.0});
  return BezierSurface(2, 1, {0, 1}, {0, 1}, points, 3, false).release();
}

inline RQ::BSplineSurface* NewValley()
{
  std::vector<double> points;
  double const x[5] = {0, 0.5, 1, 1.5, 2}, z[5] = {0, 0.5, 0, 0.5, 0};
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 5; i++)
      points.insert(points.end(), {x[i], double(j), z[i]});
  return StandardSurface(2, 1, {0, 0, 0, 1, 1, 2, 2, 2}, {0, 0, 1, 1}, points, 3, false).release();
}

inline RQ::BSplineSurface* NewRipple()
{
  std::vector<double> points;
  double const x[4] = {0, 0.5, 1.5, 2}, z[4] = {0, 0.6, -0.3, 0.2};
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 4; i++)
      points.insert(points.end(), {x[i], double(j), z[i]});
  return StandardSurface(2, 1, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 1, 1}, points, 3, false).release();
}

} // namespace RQTest

#endif
