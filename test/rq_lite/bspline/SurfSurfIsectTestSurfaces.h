// Bezier-form B-spline test surfaces for the surface/surface intersection tests: bilinear
// patches (planes and triangles with a collapsed edge), a cylinder closed in u, and the
// operand records and intersectors built on them, and a holder of the raw curves a call
// returns.
#ifndef TEST_RQ_LITE_BSPLINE_SURFSURFISECTTESTSURFACES_H
#define TEST_RQ_LITE_BSPLINE_SURFSURFISECTTESTSURFACES_H

#include <cmath>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

// The bilinear patch over [u0, u1] x [v0, v1] with corners p00 (u0, v0), p10 (u1, v0),
// p01 (u0, v1) and p11 (u1, v1).
inline Owned<RQ::BSplineSurface> BilinearPatch(RQ::Vector3D const& p00, RQ::Vector3D const& p10,
                                               RQ::Vector3D const& p01, RQ::Vector3D const& p11,
                                               double u0 = 0.0, double u1 = 1.0, double v0 = 0.0,
                                               double v1 = 1.0)
{
  std::vector<double> points;
  for (RQ::Vector3D const* p : {&p00, &p10, &p01, &p11})
    points.insert(points.end(), {(*p)[0], (*p)[1], (*p)[2]});
  return BezierSurface(1, 1, {u0, u1}, {v0, v1}, points, 3, false);
}

// The plane z = height over [x0, x1] x [y0, y1], parameters x and y.
inline Owned<RQ::BSplineSurface> HorizontalPlane(double height, double x0 = -2.0, double x1 = 2.0,
                                                 double y0 = -2.0, double y1 = 2.0)
{
  return BilinearPatch({x0, y0, height}, {x1, y0, height}, {x0, y1, height}, {x1, y1, height}, x0, x1, y0, y1);
}

// The cylinder x^2 + y^2 = r^2, 0 <= z <= h: u in [0, 4] once round from (r, 0, z)
// counter-clockwise (four rational quarter arcs), v in [0, 1] up the axis. Closed in u,
// its seam the line x = r, y = 0.
inline Owned<RQ::BSplineSurface> Cylinder(double r = 1.0, double h = 1.0)
{
  double const w = std::sqrt(0.5);
  double const xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 9; ++i)
    {
      double const weight = i % 2 == 1 ? w : 1.0;
      points.insert(points.end(), {weight * r * xy[i][0], weight * r * xy[i][1], weight * h * j, weight});
    }
  return BezierSurface(2, 1, {0, 1, 2, 3, 4}, {0, 1}, points, 4, true);
}

// The triangle of size s with the edge u = 0 (atStart) or u = 1 collapsed into the apex
// (0, 0, 0): S(u, v) = s (u, u v, 0), or with u reversed.
inline Owned<RQ::BSplineSurface> PoleTriangle(bool atStart, double s = 1.0)
{
  RQ::Vector3D const apex(0, 0, 0), a(s, 0, 0), b(s, s, 0);
  return atStart ? BilinearPatch(apex, a, apex, b) : BilinearPatch(a, apex, b, apex);
}

// The raw curves of intersection calls, which belong to the caller: deleted by Release
// and with the holder.
struct RawCurves
{
  RQ::Array<RQ::RawIsectProjCurve> records;
  RawCurves() = default;
  RawCurves(RawCurves const&) = delete;
  RawCurves& operator=(RawCurves const&) = delete;
  ~RawCurves() { Release(); }
  void Release()
  {
    for (RQ::RawIsectProjCurve const& r : records)
      for (RQ::BSplineCurve* c : {r.curveA, r.curveB, r.curve3D})
        if (c)
          c->Delete();
    records.Clear();
  }
};

// The problem of two B-spline surfaces, as the surface/surface entry point builds it.
inline SurfSurfIsectGeometry TwoSurfaces(RQ::BSplineSurface const* a, RQ::BSplineSurface const* b,
                                         RQ::IntervalVector2D const* limitsA = nullptr,
                                         RQ::IntervalVector2D const* limitsB = nullptr)
{
  return BezierSurfaceIntersectBezierSurface::Make_TwoSurfaceGeometry(a, limitsA, b, limitsB);
}

// The hunting steps of an intersection whose geometry is assigned and preprocessed: the
// grid of cellsU x cellsV boxes, every interval until none is left, the unpaired points.
// Returns the last failing step's status, or Incomplete_intersection for unpaired points.
inline RQ::Error Run_HuntingSteps(BezierSurfaceIntersectBezierSurface& isect, int cellsU, int cellsV)
{
  RQ::Error status = RQ::Error::No_errors;
  if (!isect.InitHuntingGrid(cellsU, cellsV))
    status = RQ::Error::Insufficient_memory;
  for (int guard = 0; !isect.Inquire_Intervals().IsEmpty() && guard < 100000; ++guard)
  {
    RQ::Error const r = isect.ProcessHuntingInterval();
    if (r != RQ::Error::No_errors)
      status = r;
  }
  if (isect.FindUnpairedIntersectionPoints())
    status = RQ::Error::Incomplete_intersection;
  return status;
}

} // namespace RQTest

#endif
