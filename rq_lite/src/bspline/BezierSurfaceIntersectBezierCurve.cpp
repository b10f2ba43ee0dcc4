// BezierSurfaceIntersectBezierCurve: the walk over the patch/piece pairs of a Bezier-form
// surface and curve whose boxes overlap.
#include "rq/bspline/BezierSurfaceIntersectBezierCurve.h"

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierPatchIntersectBezierSegment.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"

using RQ::BSpline;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;

namespace
{

// Finds the patch and curve piece pairs that may meet and hands each to the patch/segment
// intersector, which gets the shared points array. PieceRange turns optional parameter limits into
// inclusive piece indices, or takes all pieces when there are none. Whole boxes are compared
// first, then the box of each patch with that of each piece.
void PieceRange(BSpline const& spline, short dir, Interval const* limits, int& first, int& last)
{
  first = 0;
  last = spline.Inquire_NumIntervals(dir) - 1;
  if (!limits)
    return;
  first = spline.Compute_KnotInterval(limits->Min(), dir);
  last = spline.Compute_KnotInterval(limits->Max(), dir);
}

} // namespace

Error BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(RQ::BSplineSurface const* surface,
                                                                       RQ::BSplineCurve const* curve,
                                                                       RQ::IntervalVector2D const* surfaceLimits,
                                                                       Interval const* curveLimits,
                                                                       RQ::Array<RQ::IsectProjPoint>* points)
{
  double const tol = RQ::Tolerance::LargeSamePoint_;
  // Cleared before any check, so an unsupported operand or a miss leaves the list empty.
  points->Clear();
  BSpline const& s = surface->bsplineData;
  BSpline const& c = curve->bsplineData;
  if (!c.bezierForm || !s.bezierForm)
  {
    RQ::ErrorLogger::LogError(
      "BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve:  B-Spline curve/surface not supported!\n");
    return Error::Invalid_entity;
  }
  IntervalVector3D surfaceBox = *s.Inquire_ExtentBoxPtr();
  // Only the surface side is grown, so boxes up to tol apart still count as overlapping.
  surfaceBox.Grow(tol);
  if (!surfaceBox.Overlap(*c.Inquire_ExtentBoxPtr()))
    return Error::No_errors;

  int u0 = 0, u1 = 0, v0 = 0, v1 = 0, k0 = 0, k1 = 0;
  // Limits only choose pieces and are not passed on: the end pieces are searched whole, so a point
  // found there may lie outside the limits.
  PieceRange(s, 0, surfaceLimits ? &surfaceLimits->U() : nullptr, u0, u1);
  PieceRange(s, 1, surfaceLimits ? &surfaceLimits->V() : nullptr, v0, v1);
  PieceRange(c, 0, curveLimits, k0, k1);
  // A range that starts at a negative index fails the test at once, so its loop does nothing.
  for (int j = v0; j <= v1 && j >= 0; ++j)
    for (int i = u0; i <= u1 && i >= 0; ++i)
    {
      RQ::BSplineInterval const* patch = s.Inquire_Interval(i, j);
      IntervalVector3D patchBox = *patch->Inquire_ExtentBoxPtr();
      // Grown once per patch, outside the loop over curve pieces, so tol is not added again for
      // each piece.
      patchBox.Grow(tol);
      for (int k = k0; k <= k1 && k >= 0; ++k)
      {
        RQ::BSplineInterval const* piece = c.Inquire_Interval(k);
        if (patchBox.Overlap(*piece->Inquire_ExtentBoxPtr()))
          BezierPatchIntersectBezierSegment::Intersect(patch, piece, points);
      }
    }
  return Error::No_errors;
}
