// BezierCurveIntersectUnPlane: curve/plane crossings by the roots of the plane function
// along each piece whose box meets the plane.
#include "rq/bspline/BezierCurveIntersectUnPlane.h"

#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/BezierScratch.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::BSplineInterval;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::UnparameterizedPlane;

Error BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(UnparameterizedPlane const* plane,
                                                              BSplineCurve const* curve, Interval const* limits,
                                                              double tolerance, RQ::Array<RQ::IsectProjPoint>* points)
{
  // Emptied before anything can fail, so the array never holds points of an earlier call.
  points->Clear();
  BSplineCurve const* form = curve;
  if (!curve->bsplineData.bezierForm)
  {
    bool reparameterized = false;
    double error = 0.0;
    Error const lookup = RQ::BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, true, &form, &reparameterized, &error);
    if (lookup != Error::No_errors)
      return lookup;
  }
  BSpline const& s = form->bsplineData;
  // The whole curve's box is tested first, then each piece's, and roots are sought only where both
  // meet the plane. The boxes are grown as copies, which leaves the stored ones alone.
  IntervalVector3D box = *s.Inquire_ExtentBoxPtr();
  box.Grow(tolerance);
  if (box.Intersect_Plane(plane))
  {
    int first = 0, last = s.Inquire_NumIntervals(0) - 1;
    if (limits)
    {
      first = s.Compute_KnotInterval(limits->Min(), 0);
      last = s.Compute_KnotInterval(limits->Max(), 0);
    }
    for (int i = first; i <= last && i >= 0; ++i)
    {
      BSplineInterval const* piece = s.Inquire_Interval(i);
      IntervalVector3D pieceBox = *piece->Inquire_ExtentBoxPtr();
      pieceBox.Grow(tolerance);
      if (pieceBox.Intersect_Plane(plane))
        SPIntersect(piece, plane, tolerance, points);
    }
  }
  // SaveIntersection records the owner of the piece, which is the converted form here; the caller
  // expects its own curve. The curve is end2 and the plane end1.
  if (form != curve)
    for (int k = 0; k < points->Size(); ++k)
      (*points)[k].end2.entity = curve;
  return Error::No_errors;
}

Error BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(UnparameterizedPlane const* plane,
                                                              BSplineCurve const* curve, Interval const* limits,
                                                              RQ::Array<RQ::IsectProjPoint>* points)
{
  return UnPlane_Intersect_BezCurve(plane, curve, limits, RQ::Tolerance::SamePoint_, points);
}

bool BezierCurveIntersectUnPlane::SPIntersect(BSplineInterval const* piece, UnparameterizedPlane const* plane,
                                              double tolerance, RQ::Array<RQ::IsectProjPoint>* points)
{
  BSpline const* s = piece->owner;
  // A rational point carries its weight as the last coordinate, which is no part of the position.
  int const m = s->rational ? s->numCoordinates - 1 : s->numCoordinates;
  int const p = s->degree[0], stride = s->cpStride[0];
  // The basis scratch of the calling thread holds the coefficients (a larger buffer above
  // degree 25).
  double* const c = s->Inquire_CPCoefficients(0);
  // The plane function is linear, so its values at the control points are its Bezier coefficients.
  // Heights 1 and 4 over a plane with normal (0, 0, 1) and offset 2 give -1 and 2, with the root a
  // third of the way along. For rational pieces the offset is multiplied by the weight, which
  // keeps the function polynomial with the same zeros.
  for (int k = 0; k <= p; ++k)
  {
    double const* q = piece->controlPoints + k * stride;
    double value = 0.0;
    for (int i = 0; i < m && i < 3; ++i)
      value += q[i] * plane->normal[i];
    c[k] = value - plane->offset * (s->rational ? q[s->numCoordinates - 1] : 1.0);
  }
  std::vector<double> roots;
  // A polynomial of degree p that is not zero throughout has at most p roots; degree 0 still asks
  // for one place.
  if (!RQ::TakeBezierScratch(roots, static_cast<std::size_t>(p > 0 ? p : 1)))
    return false;
  int count = 0;
  // Passing the piece's own interval gives roots in the curve's parameter rather than in 0 to 1,
  // as SaveIntersection needs them.
  bool const found = RQ::Bezier::FindRoots(c, p, Interval(piece->knotStart[0][0], piece->knotStart[0][1]),
                                           roots.data(), &count);
  if (found)
    for (int k = 0; k < count; ++k)
      SaveIntersection(piece, plane, roots[k], tolerance, points);
  return found;
}

void BezierCurveIntersectUnPlane::SaveIntersection(BSplineInterval const* piece, UnparameterizedPlane const* plane,
                                                   double t, double tolerance, RQ::Array<RQ::IsectProjPoint>* points)
{
  RQ::IsectProjPoint record;
  BezierSegment::Evaluate(piece, t, record.end2.P);
  record.end2.s[0] = t;
  record.end2.entity = piece->owner->owner;
  // Both end points must be set before the distance between them is computed.
  plane->Project_Point(record.end2.P, record.end1.P);
  record.Compute_Distance();
  // A crossing at a breakpoint is found by both neighbouring pieces; the uniqueness test with the
  // tolerance keeps it from being listed twice.
  record.Append_If_Unique(tolerance, points);
}
