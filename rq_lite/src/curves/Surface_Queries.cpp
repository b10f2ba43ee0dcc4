// Surface: the defaults that need the surface layer, reached through
// CurveProjectionServices: the parameter-space same-point tolerance, the minimum and
// maximum distances, curve projection (with the plane fast path) and intersection.
#include "rq/curves/Surface.h"

#include <algorithm>

#include "rq/base/Tolerance.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/object/EntityList.h"

namespace RQ
{

namespace
{

// The installed table when it has the entry; null otherwise.
template<class Entry>
CurveProjectionServices const* Services_With(Entry CurveProjectionServices::*entry)
{
  // A missing table and a table with an empty entry both come back as null, so callers need one
  // test before calling through the entry they named. The pointer may be called only through that
  // entry, since the others were not checked.
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  return services && services->*entry ? services : nullptr;
}

// The plane fast path of the two projections, when the surface layer offers it: true
// when it was taken (its error in `error`).
bool Project_OntoPlane(Surface const* surface, Curve const* curve, Vector3D const* direction, double tolerance,
                       EntityList<PSpaceCurve>* result, Error* error)
{
  // The caller may use error only when this returns true. Otherwise it is either untouched or
  // holds the outcome of an attempt that was not taken, and the general projection must run
  // instead.
  CurveProjectionServices const* const services = Services_With(&CurveProjectionServices::Plane_Project_Curve);
  if (!services)
    return false;
  // Starts as false so that an entry that declines without writing it counts as not taken.
  bool taken = false;
  *error = services->Plane_Project_Curve(surface, curve, direction, tolerance, result, &taken);
  return taken;
}

} // namespace

double Surface::Compute_ParameterSpaceSamePointTol() const
{
  CurveProjectionServices const* const services =
      Services_With(&CurveProjectionServices::Surface_Takes_SamePointParameterTol);
  // A missing entry is no error here: the tolerance then comes from the parameter limits below.
  if (services && services->Surface_Takes_SamePointParameterTol(this))
    return Tolerance::SamePoint_;
  IntervalVector2D limits;
  // Zero signals that no tolerance could be derived, so callers must not divide by it.
  if (Inquire_Limits(limits) != Error::No_errors)
    return 0.0;
  // Scales the tolerance with the larger parameter width: for a box 2 wide in U and 5 wide in V it
  // is 5 divided by the ratio.
  return std::max(limits.U().Width(), limits.V().Width()) / Tolerance::SamePoint_Ratio_;
}

Error Surface::Internal_Compute_MinimumDistance(Geometry const* other, Interval const* window, bool* stop,
                                                IsectProjPoint* result) const
{
  // Reset before any branch, so a missing surface layer leaves an invalid result instead of an old
  // one.
  result->Invalidate();
  if (window)
    *stop = false;
  // Points are handled without the surface layer, so this case works even when no table is
  // installed.
  if (Point const* const point = Point::Downcast(other))
  {
    Error const error = Compute_CoordMinimumDistance(point->Inquire_Point(), window, stop, result);
    // The coordinate query knows only a position, so the point entity is filled in afterwards, and
    // only if a closest point was found on the first end.
    if (result->end1.entity)
      result->end2.entity = point;
    return error;
  }
  CurveProjectionServices const* const services =
      Services_With(&CurveProjectionServices::Surface_Compute_MinimumDistance);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::Internal_Compute_MinimumDistance");
  return services->Surface_Compute_MinimumDistance(this, other, window, stop, result);
}

Error Surface::Compute_CurveMaximumDistance(Curve const* curve, Interval const* range, double threshold,
                                            bool* exceeded, IsectProjPoint* result) const
{
  // The flag is optional; when present it is cleared up front, so that a return for a missing
  // entry does not leave it set from an earlier call.
  if (exceeded)
    *exceeded = false;
  result->Invalidate();
  CurveProjectionServices const* const services =
      Services_With(&CurveProjectionServices::Surface_Compute_CurveMaximumDistance);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::Compute_CurveMaximumDistance");
  return services->Surface_Compute_CurveMaximumDistance(this, curve, range, threshold, exceeded, result);
}

Error Surface::Compute_SurfaceMaximumDistance(Surface const* other, IntervalVector2D const* otherLimits,
                                              double threshold, bool sameParameters, IntervalVector2D& range,
                                              bool* exceeded, IsectProjPoint* result) const
{
  if (exceeded)
    *exceeded = false;
  result->Invalidate();
  // The range is an output like the result and is invalidated with it before the table lookup can
  // fail.
  range = IntervalVector2D::Invalid();
  CurveProjectionServices const* const services =
      Services_With(&CurveProjectionServices::Surface_Compute_SurfaceMaximumDistance);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::Compute_SurfaceMaximumDistance");
  return services->Surface_Compute_SurfaceMaximumDistance(this, other, otherLimits, threshold, sameParameters,
                                                          range, exceeded, result);
}

Error Surface::NormalProject_Curve(Curve const* curve, double tolerance, EntityList<PSpaceCurve>* result) const
{
  // Cleared first, since both the plane path and the general projection receive this same list and
  // curves from an earlier call must not remain.
  result->Clear();
  Error error = Error::No_errors;
  // The null direction asks the plane path for a normal projection. Once taken, its error is
  // final: a failure there does not fall back to the general projection.
  if (Project_OntoPlane(this, curve, nullptr, tolerance, result, &error))
    return error;
  CurveProjectionServices const* const services = Services_With(&CurveProjectionServices::NormalProject_Curve);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::NormalProject_Curve");
  return services->NormalProject_Curve(this, curve, tolerance, result);
}

Error Surface::VectorProject_Curve(Curve const* curve, Vector3D const& direction, double tolerance,
                                   EntityList<PSpaceCurve>* result) const
{
  result->Clear();
  Error error = Error::No_errors;
  // Passing the address of the direction is what sets this apart from the normal projection; the
  // plane path needs no entry for the general vector projection to be installed.
  if (Project_OntoPlane(this, curve, &direction, tolerance, result, &error))
    return error;
  CurveProjectionServices const* const services = Services_With(&CurveProjectionServices::VectorProject_Curve);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::VectorProject_Curve");
  return services->VectorProject_Curve(this, curve, direction, tolerance, result);
}

Error Surface::Intersect_Surface(Surface const* other, IntervalVector2D const* limits,
                                 IntervalVector2D const* otherLimits, double tolerance,
                                 EntityList<IntersectionCurve>* curves) const
{
  // Emptied before the lookup, so a missing entry returns an error with an empty list.
  curves->Clear();
  CurveProjectionServices const* const services = Services_With(&CurveProjectionServices::Intersect_Surface);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::Intersect_Surface");
  // Note the order: the entry takes both surfaces first and then both limits, each in the same
  // sequence as the surfaces.
  return services->Intersect_Surface(this, other, limits, otherLimits, tolerance, curves);
}

Error Surface::Intersect_Curve(Curve const* curve, IntervalVector2D const* limits, Interval const* range,
                               Array<IsectProjPoint>* points) const
{
  // As with surface intersection, points from an earlier call are dropped even when the lookup
  // then fails.
  points->Clear();
  CurveProjectionServices const* const services = Services_With(&CurveProjectionServices::Intersect_Curve);
  if (!services)
    return CurveProjectionServices::Report_Missing("Surface::Intersect_Curve");
  // The limits belong to this surface and the range to the curve; both are passed on unchecked,
  // null included.
  return services->Intersect_Curve(this, curve, limits, range, points);
}

} // namespace RQ
