// BezierCurveIntersectBezierCurve: the walk over the piece pairs of two Bezier-form curves
// whose boxes overlap along the direction.
#include "rq/bspline/BezierCurveIntersectBezierCurve.h"

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BezierSegmentIntersectBezierSegment.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;

namespace
{

// The curve itself when in Bezier form, else its cached Bezier form.
Error BezierForm(BSplineCurve const* curve, BSplineCurve const** form)
{
  *form = curve;
  if (curve->bsplineData.bezierForm)
    return Error::No_errors;
  // These two outputs are needed for the call but not used afterwards. The form is not deleted by
  // the code here.
  bool reparameterized = false;
  double error = 0.0;
  return RQ::BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, true, form, &reparameterized, &error);
}

// The first and last piece selected by the limits (all pieces without them).
void PieceRange(BSpline const& spline, Interval const* limits, int& first, int& last)
{
  // Limits select whole pieces: with breakpoints 0 1 2 3 and limits [1.2, 1.8], piece 1 alone is
  // searched, over its full length. Without limits the range is 0 to the count less one.
  first = 0;
  last = spline.Inquire_NumIntervals(0) - 1;
  if (!limits)
    return;
  first = spline.Compute_KnotInterval(limits->Min(), 0);
  last = spline.Compute_KnotInterval(limits->Max(), 0);
}

} // namespace

Error BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve(BSplineCurve const* curve1,
                                                                   BSplineCurve const* curve2,
                                                                   Interval const* limits1, Interval const* limits2,
                                                                   RQ::Vector3D const& direction, double tolerance,
                                                                   RQ::Array<RQ::IsectProjPoint>* points)
{
  // A tolerance of exactly zero asks for the default, not for an exact match.
  double const tol = tolerance == 0.0 ? RQ::Tolerance::SamePoint_ : tolerance;
  points->Clear();
  BSplineCurve const* form1 = nullptr;
  BSplineCurve const* form2 = nullptr;
  Error error = BezierForm(curve1, &form1);
  if (error == Error::No_errors)
    error = BezierForm(curve2, &form2);
  if (error != Error::No_errors)
    return error;

  BSpline const& s1 = form1->bsplineData;
  BSpline const& s2 = form2->bsplineData;
  // A copy is grown, so the curve's stored box keeps its size. Growing one box of the pair by tol
  // already covers a gap of tol; growing both would let through twice that.
  IntervalVector3D box1 = *s1.Inquire_ExtentBoxPtr();
  box1.Grow(tol);
  if (box1.ProjectionsOverlap(*s2.Inquire_ExtentBoxPtr(), direction))
  {
    int first1 = 0, last1 = 0, first2 = 0, last2 = 0;
    PieceRange(s1, limits1, first1, last1);
    PieceRange(s2, limits2, first2, last2);
    // A negative index from the lookup ends the loop at once, so limits without a piece give no
    // points rather than an error.
    for (int i = first1; i <= last1 && i >= 0; ++i)
    {
      RQ::BSplineInterval const* piece1 = s1.Inquire_Interval(i);
      IntervalVector3D a = *piece1->Inquire_ExtentBoxPtr();
      a.Grow(tol);
      for (int j = first2; j <= last2 && j >= 0; ++j)
      {
        RQ::BSplineInterval const* piece2 = s2.Inquire_Interval(j);
        // The box test spares the costly segment intersection for pairs that cannot meet along the
        // direction. Results of all pairs gather in the one array.
        if (a.ProjectionsOverlap(*piece2->Inquire_ExtentBoxPtr(), direction))
          BezierSegmentIntersectBezierSegment::Intersect(piece1, piece2, direction, tol, points);
      }
    }
  }
  // The pieces belong to the converted forms, so the records are pointed back at the curves the
  // caller passed, end1 to the first and end2 to the second.
  if (form1 != curve1 || form2 != curve2)
    for (int k = 0; k < points->Size(); ++k)
    {
      (*points)[k].end1.entity = curve1;
      (*points)[k].end2.entity = curve2;
    }
  return Error::No_errors;
}
