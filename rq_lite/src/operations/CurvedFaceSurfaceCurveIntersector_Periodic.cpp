// CurvedFaceSurfaceCurveIntersector: intersection on a surface periodic in u or v. The curve
// is shifted by every whole number of periods for which its (u,v) box can overlap the
// face's, each copy is intersected like a plain curve, and the runs of points joined by
// inside or on segments that the copies find are merged, a run already found over at least
// as long a stretch of the curve staying.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <algorithm>

#include "CurvedFaceSurfaceCurveIntersectorParts.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityCopier.h"

using RQ::Entity;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PeriodicGeometry;
using RQ::SurfaceCurve;
using RQ::Vector2D;

namespace Parts = CurvedFaceSurfaceCurveIntersectorParts;

namespace
{

using Points = RQ::Array<InternalCurvedFaceIsectPoint>;

// The maximal run [range[0], range[1]] of consecutive points around i joined by IN or ON
// segments.
void Intersections_Inquire_Range(Points const& points, int i, int range[2])
{
  range[0] = i;
  range[1] = i;
  while (range[1] + 1 < points.Size() && Parts::Is_InOrOn(points[range[1]].going.classification))
    range[1]++;
  while (range[0] - 1 >= 0 && Parts::Is_InOrOn(points[range[0]].coming.classification))
    range[0]--;
}

// The first run of `points` that overlaps the stretch of the curve from `first` to `last`
// by a positive length (or at all, when either stretch is a single parameter); a point
// outside the stretch still counts when it collides with `first` or `last`. On a periodic
// curve parameters are first brought to the period around the stretch's middle. False,
// with range [1, 0], when there is none.
bool Intersections_Inquire_OverlappingRange(Points const& points, InternalCurvedFaceIsectPoint const& first,
                                            InternalCurvedFaceIsectPoint const& last, bool periodicCurve,
                                            Interval const& curvePeriod, int range[2])
{
  double const sLow = Parts::Point_Parameter(first);
  double const sHigh = Parts::Point_Parameter(last);
  double const middle = (sLow + sHigh) / 2.0;
  auto parameter = [&](int k) {
    double const s = Parts::Point_Parameter(points[k]);
    return periodicCurve ? PeriodicGeometry::Compute_ClosestPeriodicParameter(curvePeriod, middle, s) : s;
  };
  for (int k = 0; k < points.Size(); k++)
  {
    double const s = parameter(k);
    bool const counts = (sLow <= s && s <= sHigh) || Parts::GeometricCollisionCandididates(points[k], first) ||
                        Parts::GeometricCollisionCandididates(points[k], last);
    if (!counts)
      continue;
    int run[2];
    Intersections_Inquire_Range(points, k, run);
    double const s0 = parameter(run[0]);
    double const s1 = parameter(run[1]);
    if (std::min(sHigh, s1) - std::max(sLow, s0) > 0.0 || sHigh == sLow || s1 == s0)
    {
      range[0] = run[0];
      range[1] = run[1];
      return true;
    }
  }
  range[0] = 1;
  range[1] = 0;
  return false;
}

} // namespace

Error CurvedFaceSurfaceCurveIntersector::Intersections_Refine_Periodic(Points* out, Points const& in) const
{
  int start = 0;
  while (start < in.Size())
  {
    int run[2];
    Intersections_Inquire_Range(in, start, run);
    InternalCurvedFaceIsectPoint const& first = in[run[0]];
    InternalCurvedFaceIsectPoint const& last = in[run[1]];
    double const span = Parts::Point_Parameter(last) - Parts::Point_Parameter(first);
    bool drop = false;
    int found[2];
    while (Intersections_Inquire_OverlappingRange(*out, first, last, curvePeriodic_, curvePeriod_, found))
    {
      double const foundSpan = Parts::Point_Parameter((*out)[found[1]]) - Parts::Point_Parameter((*out)[found[0]]);
      if (foundSpan >= span)
      {
        drop = true;
        break;
      }
      for (int k = found[1]; k >= found[0]; k--)
        out->Remove(k);
    }
    if (!drop)
    {
      double const sFirst = Parts::Point_Parameter(first);
      int at = 0;
      while (at < out->Size() && !(Parts::Point_Parameter((*out)[at]) > sFirst))
        at++;
      for (int k = run[0]; k <= run[1]; k++, at++)
        out->Insert(at, 1, in[k]);
    }
    start = run[1] + 1;
  }
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::Coedges_Intersect_SurfaceCurve_Periodic(
  RQ::EntityList<RQ::CurvedCoedge> const* coedges, Points* points)
{
  points->Clear();
  IntervalVector2D faceBox;
  Error error = face_->Compute_SurfaceLimits(faceBox);
  if (error != Error::No_errors)
    return error;
  IntervalVector2D curveBox;
  error = curve_->Inquire_PSpaceExtentBox(surface_, curveBox);
  if (error != Error::No_errors)
    return error;
  curveBox.U().Grow(periods_.U().Width() / 100.0);
  curveBox.V().Grow(periods_.V().Width() / 100.0);
  int counts[2][2];
  if (!PeriodicGeometry::Compute_PeriodicSurfaceOverlap(periods_, periodic_[0], periodic_[1], faceBox, curveBox,
                                                        counts))
    return Error::No_errors;

  Error remembered = Error::No_errors;
  for (int i = counts[0][0]; i <= counts[0][1]; i++)
  {
    for (int j = counts[1][0]; j <= counts[1][1]; j++)
    {
      SurfaceCurve* copy = nullptr;
      SurfaceCurve const* current = curve_;
      Interval sub = subInterval_;
      if (i != 0 || j != 0)
      {
        Entity* const made = EntityCopier::Copy(curve_, true, false);
        copy = SurfaceCurve::Downcast(made);
        if (!copy)
        {
          if (made)
            made->Delete();
          currentCurve_ = curve_;
          return Error::Insufficient_memory;
        }
        int const shiftCounts[2] = {i, j};
        Vector2D const shift =
          PeriodicGeometry::Compute_SurfaceShiftFromNumPeriods(periods_, periodic_[0], periodic_[1], shiftCounts);
        error = copy->Apply_PeriodicPSpaceShift(surface_, shift);
        Interval copyLimits;
        if (error == Error::No_errors)
          error = copy->Inquire_Limits(copyLimits);
        if (error != Error::No_errors)
        {
          copy->Delete();
          currentCurve_ = curve_;
          return error;
        }
        // A periodic curve wrapping around the surface moves its parameter with the shift.
        if (hasSubInterval_ && copyLimits != curveLimits_)
        {
          double const moved = copyLimits.Max() - curveLimits_.Max();
          sub = Interval(sub.Min() + moved, sub.Max() + moved);
        }
        current = copy;
      }
      error = Compute_PSpaceData(current, hasSubInterval_ ? &sub : nullptr);
      if (error != Error::No_errors)
      {
        if (copy)
          copy->Delete();
        currentCurve_ = curve_;
        return error;
      }
      Points found;
      error = Coedges_Intersect_SurfaceCurve(coedges, &found);
      if (error != Error::No_errors)
        remembered = error;
      for (InternalCurvedFaceIsectPoint& point : found)
      {
        point.end2.entity = curve_;
        point.coming.periodicShift[0] = i;
        point.coming.periodicShift[1] = j;
        point.going.periodicShift[0] = i;
        point.going.periodicShift[1] = j;
      }
      if (remembered == Error::No_errors)
      {
        error = Intersections_Refine_Periodic(points, found);
        if (error != Error::No_errors)
          remembered = error;
      }
      currentCurve_ = curve_;
      if (copy)
        copy->Delete();
    }
  }
  return remembered;
}
