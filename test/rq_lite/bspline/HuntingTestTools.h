// Test tools for the hunting phase of the surface/surface intersection: small Bezier-form
// B-spline surfaces (planes, a dome, a creased sheet), an intersector set up on two of
// them as the intersection's set-up leaves it, the hunting loop, and hand-made points and
// intervals on the flat square S1(u, v) = (u, v, 0) for driving the split decisions.
#ifndef TEST_RQ_LITE_BSPLINE_HUNTINGTESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_HUNTINGTESTTOOLS_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "SurfSurfIsectTestSurfaces.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

// The plane P + u a + v b over [u0, u1] x [v0, v1] as one bilinear patch.
inline Owned<RQ::BSplineSurface> PlanePatch(RQ::Vector3D const& P, RQ::Vector3D const& a, RQ::Vector3D const& b,
                                            RQ::IntervalVector2D const& box)
{
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
    {
      double const u = box.U()[i], v = box.V()[j];
      for (int c = 0; c < 3; ++c)
        points.push_back(P[c] + u * a[c] + v * b[c]);
    }
  return BezierSurface(1, 1, {box.U().Min(), box.U().Max()}, {box.V().Min(), box.V().Max()}, points, 3, false);
}

// The flat square S1(u, v) = (u, v, 0) over [0, 1] x [0, 1].
inline Owned<RQ::BSplineSurface> FlatSquare()
{
  return PlanePatch({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.0, 1.0, 0.0, 1.0});
}

// The plane x = 0.5 as (0.5, s, t) over [-1, 2] x [-1, 1]: it meets the flat square along
// u = 0.5, the curve running towards larger v.
inline Owned<RQ::BSplineSurface> CrossingPlane()
{
  return PlanePatch({0.5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0});
}

// A biquadratic dome over [0, 1] x [0, 1]: x = 0.15 + 0.2 s, y = 0.15 + 0.2 t,
// z = 0.1 - 1.6 ((s - 0.5)^2 + (t - 0.5)^2). It meets z = 0 in the circle of radius 0.05
// about (0.25, 0.25), and its boundary lines stay below z = 0.
inline Owned<RQ::BSplineSurface> SmallDome()
{
  double const square[3] = {0.25, -0.25, 0.25}; // (s - 0.5)^2 in the quadratic Bernstein basis
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(),
                    {0.15 + 0.1 * i, 0.15 + 0.1 * j, 0.1 - 1.6 * (square[i] + square[j])});
  return BezierSurface(2, 2, {0, 1}, {0, 1}, points, 3, false);
}

// An intersector on two B-spline surfaces with the geometry record the set-up makes:
// natural limits searched, closed flags and poles preprocessed, the same-point tolerance
// of the call.
struct HuntingSetUp
{
  Owned<RQ::BSplineSurface> surface1;
  Owned<RQ::BSplineSurface> surface2;
  SurfSurfIsectGeometry geometry;
  BezierSurfaceIntersectBezierSurface isect;

  HuntingSetUp(Owned<RQ::BSplineSurface> s1, Owned<RQ::BSplineSurface> s2)
    : surface1(std::move(s1)), surface2(std::move(s2))
  {
    BezierSurfaceIntersectBezierSurface::Make_SurfaceGeometry(surface1.get(), nullptr, &geometry.first);
    BezierSurfaceIntersectBezierSurface::Make_SurfaceGeometry(surface2.get(), nullptr, &geometry.second);
    geometry.samePointTolerance = RQ::Tolerance::SamePoint_;
    geometry.twoSurfaces = true;
    isect.Assign_Geometry(&geometry);
    isect.PreprocessSurface(&geometry.first);
    isect.PreprocessSurface(&geometry.second);
  }

  // The hunting steps of the intersection: the grid, every interval, the unpaired points.
  RQ::Error Hunt(int cellsU = 2, int cellsV = 2)
  {
    return Run_HuntingSteps(isect, cellsU, cellsV);
  }

  // A hand-made point on the flat square at (u, v), the curve running along (du, dv) in
  // its parameters (and in 3-D); end 2 is a copy of end 1. Returns its database index.
  int AddFlatPoint(double u, double v, double du, double dv)
  {
    double const length = std::hypot(du, dv);
    SurfSurfIsectPtOnCurve p;
    SurfSurfIsectPtOnCurveEnd& e = p.end1;
    e.end.P = RQ::Vector3D(u, v, 0.0);
    e.end.s[0] = u;
    e.end.s[1] = v;
    e.end.entity = surface1.get();
    e.su = RQ::Vector3D(1, 0, 0);
    e.sv = RQ::Vector3D(0, 1, 0);
    e.normal = RQ::Vector3D(0, 0, 1);
    e.tangent = RQ::Vector3D(du / length, dv / length, 0.0);
    e.parameterDirection = RQ::Vector2D(du / length, dv / length);
    e.scaledDirection = e.parameterDirection;
    e.tangentLength = 1.0;
    p.end2 = p.end1;
    p.gap = 0.0;
    p.point = e.end.P;
    p.tangent = e.tangent;
    isect.Edit_Points().Append(p);
    return isect.Inquire_Points().Size() - 1;
  }

  // An interval over the box (cells of half its ranges) holding the entries; its index.
  int AddInterval(RQ::IntervalVector2D const& box, std::vector<SurfSurfIsectPtInInterval> const& entries)
  {
    SurfSurfIsectInterval interval;
    interval.box1 = box;
    interval.box2 = geometry.second.limits;
    interval.cell = RQ::Vector2D(box.U().Width() / 2.0, box.V().Width() / 2.0);
    for (SurfSurfIsectPtInInterval const& e : entries)
      interval.points.Append(e);
    isect.Edit_Intervals().Append(interval);
    return isect.Inquire_Intervals().Size() - 1;
  }
};

// Both boxes have the same bounds.
inline bool SameBox(RQ::IntervalVector2D const& a, RQ::IntervalVector2D const& b)
{
  return a.U() == b.U() && a.V() == b.V();
}

// An entry for a point with these joinability flags.
inline SurfSurfIsectPtInInterval Entry(int point, bool canStart, bool canEnd)
{
  SurfSurfIsectPtInInterval e;
  e.point = point;
  e.canStart = canStart;
  e.canEnd = canEnd;
  return e;
}

} // namespace RQTest

#endif
