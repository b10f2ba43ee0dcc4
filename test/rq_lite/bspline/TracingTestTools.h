// Test tools for the tracing and curve output of the surface/surface intersection: an
// intersector set up on two B-spline surfaces (surface 1 searched over given limits) that
// runs the phases one at a time, the floor and wall that meet in one straight line, the
// evaluation of a traced arc, and a flat disk whose angle parameter matches that of the
// cylinder test surface.
#ifndef TEST_RQ_LITE_BSPLINE_TRACINGTESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_TRACINGTESTTOOLS_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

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

// The disk z = height about the z axis: u in [0, 4] once round from the x axis
// counter-clockwise in the four rational quarter arcs of Cylinder(), v in [0, 1] out from
// the centre (a pole) to the radius. At radius 1 it meets Cylinder() with equal u.
inline Owned<RQ::BSplineSurface> Disk(double height, double radius = 2.0)
{
  double const w = std::sqrt(0.5);
  double const xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 9; ++i)
    {
      double const weight = i % 2 == 1 ? w : 1.0;
      double const r = j * radius;
      points.insert(points.end(), {weight * r * xy[i][0], weight * r * xy[i][1], weight * height, weight});
    }
  return BezierSurface(2, 1, {0, 1, 2, 3, 4}, {0, 1}, points, 4, true);
}

// A biquadratic dome over [0, 1] x [0, 1]: x = cx + half (2s - 1), y = cy + half (2t - 1),
// z = height - depth ((2s - 1)^2 + (2t - 1)^2). With 0 < height < depth it meets z = 0 in
// the circle of radius half sqrt(height / depth) about (cx, cy), and its boundary lines
// stay below z = 0.
inline Owned<RQ::BSplineSurface> Dome(double cx, double cy, double half, double height, double depth)
{
  double const square[3] = {1.0, -1.0, 1.0}; // (2s - 1)^2 in the quadratic Bernstein basis
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(), {cx + half * (i - 1), cy + half * (j - 1), height - depth * (square[i] + square[j])});
  return BezierSurface(2, 2, {0, 1}, {0, 1}, points, 3, false);
}

// An intersector on two B-spline surfaces, surface 1 searched over `limits1` (its natural
// limits when null), set up as the driver sets it up; the phases run one at a time.
struct TracingSetUp
{
  Owned<RQ::BSplineSurface> surface1;
  Owned<RQ::BSplineSurface> surface2;
  SurfSurfIsectGeometry geometry;
  BezierSurfaceIntersectBezierSurface isect;

  TracingSetUp(Owned<RQ::BSplineSurface> s1, Owned<RQ::BSplineSurface> s2,
               RQ::IntervalVector2D const* limits1 = nullptr)
    : surface1(std::move(s1)), surface2(std::move(s2)), geometry(TwoSurfaces(surface1.get(), surface2.get(), limits1))
  {
    isect.Assign_Geometry(&geometry);
    isect.PreprocessSurface(&geometry.first);
    isect.PreprocessSurface(&geometry.second);
  }

  // Hunting as the driver runs it: the grid, every interval, the unpaired points.
  RQ::Error Hunt()
  {
    RQ::IntervalVector2D const& limits = geometry.first.limits;
    int const nu = std::min(std::max(BezierSurfaceIntersectBezierSurface::NumIntervalsSpanned(
                                       geometry.first.surface, limits.U(), 0),
                                     2),
                            10);
    int const nv = std::min(std::max(BezierSurfaceIntersectBezierSurface::NumIntervalsSpanned(
                                       geometry.first.surface, limits.V(), 1),
                                     2),
                            10);
    return Run_HuntingSteps(isect, nu, nv);
  }

  // Tracing as the driver runs it: a segment is traced again until saved.
  RQ::Error Trace(double tolerance)
  {
    RQ::Error status = RQ::Error::No_errors;
    for (int i = 0, guard = 0; i < isect.Inquire_Segments().Size() && guard < 100000; ++guard)
    {
      RQ::Error const r = isect.TraceSegment(i, tolerance);
      if (r != RQ::Error::No_errors)
        status = r;
      if (isect.Inquire_Segments()[i].saved)
        ++i;
    }
    return status;
  }
};

// The wall x = 0.5 from (0.5, -1, -1) to (0.5, 2, 1), parameters [0, 1] x [0, 1].
inline Owned<RQ::BSplineSurface> Wall()
{
  return BilinearPatch({0.5, -1, -1}, {0.5, 2, -1}, {0.5, -1, 1}, {0.5, 2, 1});
}

// The floor z = 0 over the unit square and the wall: one straight line.
inline TracingSetUp FloorAndWall()
{
  return TracingSetUp(HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0), Wall());
}

// The traced arc of a segment at t: the seven coordinates of its cubic Bezier form.
inline std::array<double, 7> ArcAt(SurfSurfIsectSeg const& segment, double t)
{
  double const b[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t), t * t * t};
  std::array<double, 7> out{};
  for (int c = 0; c < 7; ++c)
    for (int k = 0; k < 4; ++k)
      out[c] += b[k] * segment.controlPoints[k][c];
  return out;
}

} // namespace RQTest

#endif
