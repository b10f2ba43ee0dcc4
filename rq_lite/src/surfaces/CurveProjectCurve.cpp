// CurveProjectCurve: corresponding ends, the equal-parameter maximum distance, the local
// distance extremes and the minimum distance between two curves. The coarse-mapping
// maximum distance is with CurveProjectCoarseMapping.
#include "rq/surfaces/CurveProjectCurve.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BezierSegmentProjectBezierSegment.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQ
{

namespace
{

// The curve's parameter at relative position t of the interval.
double Blend(Interval const& interval, double t)
{
  return (1.0 - t) * interval.Min() + t * interval.Max();
}

// The interval, or the curve's limits when null.
Interval Interval_Or_Limits(Curve const* curve, Interval const* interval)
{
  if (interval)
    return *interval;
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return limits;
}

// Fills one end with the curve's point at t: true when the curve could be evaluated.
bool Evaluate_End(Curve const* curve, double t, IsectProjPointEnd& end)
{
  end.entity = curve;
  end.s[0] = t;
  return curve->Evaluate(t, end.P) == Error::No_errors;
}

// A pair of points of the two curves, at their parameters; the distance only when both
// points were had.
IsectProjPoint Make_Pair(Curve const* curve1, double t1, Curve const* curve2, double t2)
{
  IsectProjPoint pair;
  bool const had1 = Evaluate_End(curve1, t1, pair.end1);
  bool const had2 = Evaluate_End(curve2, t2, pair.end2);
  if (had1 && had2)
    pair.Compute_Distance();
  return pair;
}

// The number of polynomial pieces of a curve: the knot intervals of a B-spline curve, 1
// for any other kind. A parameter-space curve's count, that of its parameter-space
// B-spline curve, plugs in here once those curves exist. The range is not looked at.
int Curve_Inquire_NumIntervalsSpanned(Curve const* curve, Interval const* /*range*/)
{
  if (BSplineCurve const* const bspline = BSplineCurve::Downcast(curve))
    return bspline->bsplineData.Inquire_NumIntervals(0);
  return 1;
}

// Projects every discontinuity of curve 2 (its ends included) onto curve 1 through a
// projection tree over curve 1, appending the records (end1 on curve 1, end2 on curve 2).
// A tree, evaluation or projection error ends it; the records so far stay.
Error Curve_Compute_CurveDiscontinuityLocalExtremeDistances(Curve const* curve1, Curve const* curve2,
                                                            Array<IsectProjPoint>* output)
{
  output->Clear();
  ProjectionBSPTree tree(false, false);
  Error error = GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, curve1);
  if (error != Error::No_errors)
    return error;

  Array<double> parameters;
  curve2->Inquire_Discontinuities(parameters, nullptr);
  Array<double> const& at = parameters;
  for (int i = 0; i < at.Size(); ++i)
  {
    Vector3D point;
    error = curve2->Evaluate(at[i], point);
    if (error != Error::No_errors)
      return error;
    IsectProjPoint nearest;
    error = tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest);
    if (error != Error::No_errors)
      return error;
    nearest.end2.P = point;
    nearest.end2.entity = curve2;
    nearest.end2.s[0] = at[i];
    output->Append(nearest);
  }
  return Error::No_errors;
}

// Refuses curves that the piece-by-piece search cannot take: 0, or 2088 logged. A curve
// not in Bezier form is reported before a parameter-space one.
Error Check_BezierForms(BSplineCurve const* curve1, BSplineCurve const* curve2)
{
  if (!curve1->bsplineData.bezierForm || !curve2->bsplineData.bezierForm)
  {
    ErrorLogger::LogError("CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances:  "
                          "B-Spline curve not supported!\n");
    return Error::Invalid_entity;
  }
  if (curve1->parameterSpace || curve2->parameterSpace)
  {
    ErrorLogger::LogError("CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances:  "
                          "Parameter space curve not supported!\n");
    return Error::Invalid_entity;
  }
  return Error::No_errors;
}

// The indices of the first and the last piece that hold the curve's limits.
void Piece_Range(BSplineCurve const* curve, int& first, int& last)
{
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  first = curve->bsplineData.Compute_KnotInterval(limits.Min(), 0);
  last = curve->bsplineData.Compute_KnotInterval(limits.Max(), 0);
}

} // namespace

Error CurveProjectCurve::Compare_Ends(Curve const* curve1, Interval const* interval1, Curve const* curve2,
                                      Interval const* interval2, bool opposite, IsectProjPoint* start,
                                      IsectProjPoint* end)
{
  Interval const range1 = Interval_Or_Limits(curve1, interval1);
  Interval const range2 = Interval_Or_Limits(curve2, interval2);
  *start = Make_Pair(curve1, Blend(range1, 0.0), curve2, Blend(range2, opposite ? 1.0 : 0.0));
  *end = Make_Pair(curve1, Blend(range1, 1.0), curve2, Blend(range2, opposite ? 0.0 : 1.0));
  return Error::No_errors;
}

Error CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance(Curve const* curve1,
                                                                   Interval const* interval1,
                                                                   Curve const* curve2,
                                                                   Interval const* interval2,
                                                                   bool opposite, double threshold,
                                                                   bool* exceeded, IsectProjPoint* result)
{
  result->Invalidate();
  if (threshold != 0.0)
    *exceeded = false;
  Interval const range1 = Interval_Or_Limits(curve1, interval1);
  Interval const range2 = Interval_Or_Limits(curve2, interval2);
  IsectProjPoint endPair;
  Error const error = Compare_Ends(curve1, &range1, curve2, &range2, opposite, result, &endPair);
  if (error != Error::No_errors)
    return error;
  if (endPair.distance > result->distance)
    *result = endPair;
  if (threshold > 0.0 && result->distance > threshold)
  {
    *exceeded = true;
    return Error::No_errors;
  }

  int const count = std::max(Curve_Inquire_NumIntervalsSpanned(curve1, &range1),
                             Curve_Inquire_NumIntervalsSpanned(curve2, &range2));
  int const m = std::max(count - 1, 8);
  for (int i = 1; i <= m; ++i)
  {
    double const t = static_cast<double>(i) / (m + 1);
    IsectProjPoint const pair =
        Make_Pair(curve1, Blend(range1, t), curve2, Blend(range2, opposite ? 1.0 - t : t));
    if (pair.distance > result->distance)
    {
      *result = pair;
      if (threshold > 0.0 && pair.distance > threshold)
      {
        *exceeded = true;
        break;
      }
    }
  }
  return Error::No_errors;
}

Error CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances(BSplineCurve const* curve1,
                                                                        BSplineCurve const* curve2,
                                                                        bool withDiscontinuities,
                                                                        Array<IsectProjPoint>* output)
{
  output->Clear();
  Error const refused = Check_BezierForms(curve1, curve2);
  if (refused != Error::No_errors)
    return refused;

  int first1 = 0, last1 = -1, first2 = 0, last2 = -1;
  Piece_Range(curve1, first1, last1);
  Piece_Range(curve2, first2, last2);
  for (int i = first1; i <= last1; ++i)
    for (int j = first2; j <= last2; ++j)
      BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(curve1->bsplineData.Inquire_Interval(i, 0),
                                                                  curve2->bsplineData.Inquire_Interval(j, 0),
                                                                  output);

  Error status = Error::No_errors;
  if (withDiscontinuities)
  {
    Array<IsectProjPoint> projected;
    Error const first = Curve_Compute_CurveDiscontinuityLocalExtremeDistances(curve1, curve2, &projected);
    *output += projected;
    Error const second = Curve_Compute_CurveDiscontinuityLocalExtremeDistances(curve2, curve1, &projected);
    for (int k = 0; k < projected.Size(); ++k)
      projected[k].SwapEnds();
    *output += projected;
    status = second != Error::No_errors ? second : first;
  }
  IsectProjPoint::Array_RemoveDuplicates(*output, false, Tolerance::SamePoint_);
  return status;
}

Error CurveProjectCurve::Compute_CurveLocalExtremeDistances(Curve const* curve1, Curve const* curve2,
                                                            bool withDiscontinuities,
                                                            Array<IsectProjPoint>* output)
{
  output->Clear();
  BSplineCurve const* form1 = nullptr;
  BSplineCurve const* form2 = nullptr;
  bool reparameterized1 = false, reparameterized2 = false;
  double deviation1 = 0.0, deviation2 = 0.0;
  Error const cached1 =
      BSplineCurveCacher::Inquire_CachedBSpline(curve1, 0.0, true, &form1, &reparameterized1, &deviation1);
  Error const cached2 =
      BSplineCurveCacher::Inquire_CachedBSpline(curve2, 0.0, true, &form2, &reparameterized2, &deviation2);
  Error status = cached2 != Error::No_errors ? cached2 : cached1;
  if (status == Error::No_errors)
    status = BezCurve_Compute_BezCurveLocalExtremeDistances(form1, form2, withDiscontinuities, output);
  if (output->Size() == 0)
    return status;

  Error const filtered1 =
      BSplineCurveCacher::Filter_IsectProjPoints(curve1, form1, reparameterized1, deviation1, output);
  Error const filtered2 =
      BSplineCurveCacher::Filter_IsectProjPoints(curve2, form2, reparameterized2, deviation2, output);
  if (filtered2 != Error::No_errors)
    return filtered2;
  return filtered1 != Error::No_errors ? filtered1 : status;
}

Error CurveProjectCurve::BezCurve_Compute_BezCurveMinimumDistance(BSplineCurve const* curve1,
                                                                  BSplineCurve const* curve2,
                                                                  Interval const* window, bool* stop,
                                                                  IsectProjPoint* result)
{
  result->Invalidate();
  if (window)
    *stop = false;
  Array<IsectProjPoint> extremes;
  Error const status = BezCurve_Compute_BezCurveLocalExtremeDistances(curve1, curve2, true, &extremes);
  Array<IsectProjPoint> const& found = extremes;
  if (found.Size() == 0)
    return Error::No_solution;

  int best = 0;
  for (int k = 1; k < found.Size(); ++k)
    if (found[k].distance < found[best].distance)
      best = k;
  *result = found[best];
  Geometry::Apply_DistanceWindow(window, stop, result);
  return status;
}

} // namespace RQ
