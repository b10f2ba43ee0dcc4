// SurfaceCurve: the defaults that every curve on a surface answers through its cached 3-D
// curve, the reactions to changes of its surfaces, the wrap test on periodic surfaces and
// the lookup from a parameter-space B-spline back to its surface.
#include "rq/curves/SurfaceCurve.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SplitEvent.h"

namespace RQ
{

// Answers geometric queries on a curve by fetching a cached 3-D curve with its tolerance and
// forwarding the call to it. The distance query then moves the answer back onto this curve, while
// the length and B-spline queries account for the cache tolerance in the error or deviation they
// return. The wrap test and the B-spline lookup do without the cache: one compares surface
// parameters at the two ends, the other searches the entities that reference the B-spline. Surface
// changes and splits are passed on as a change of this curve.
RQ_DEFINE_CLASSID(SurfaceCurve, Curve)

namespace
{

// A length asked for more finely than a tenth of the cache tolerance cannot be trusted.
Error LengthAccuracy(double requested, double cacheTolerance)
{
  // With a cache tolerance of 0.02 the bound is 0.002, so a request of 0.001 gives
  // Inaccurate_length and one of 0.005 passes.
  return requested < cacheTolerance / 10.0 ? Error::Inaccurate_length : Error::No_errors;
}

} // namespace

Error SurfaceCurve::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // Invalidated first so that a failed cache lookup leaves an invalid box rather than the caller's
  // old contents.
  box.Invalidate();
  Curve const* cached = nullptr;
  double tau = 0.0;
  Error const error = Inquire_CachedCurve(&cached, &tau);
  if (error != Error::No_errors)
    return error;
  return cached->Inquire_ExtentBox(box);
}

SurfaceCurve* SurfaceCurve::Copy(bool share) const
{
  // The cast is unchecked and relies on Entity::Copy returning an object of this class; a null
  // result stays null.
  return static_cast<SurfaceCurve*>(Entity::Copy(share));
}

Error SurfaceCurve::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window,
                                                 bool* stop, IsectProjPoint* result) const
{
  result->Invalidate();
  // Here stop is written only when a window is given, so it must point to a bool whenever window
  // is not null.
  if (window)
    *stop = false;
  Curve const* cached = nullptr;
  double tau = 0.0;
  Error const cache = Inquire_CachedCurve(&cached, &tau);
  if (cache != Error::No_errors)
    return cache;
  Error const error = cached->Compute_CoordMinimumDistance(point, window, stop, result);
  // Tests the entity rather than the error, so a point delivered together with an error code is
  // corrected too.
  if (result->end1.entity)
  {
    // The cached curve may answer a little outside this curve's range.
    Interval limits = Interval::Invalid();
    Inquire_Limits(limits);
    IsectProjPointEnd& end = result->end1;
    end.entity = this;
    // With limits [0, 1], a cached answer at 1.02 becomes 1. The point is then evaluated on this
    // curve and the distance recomputed, because both still belonged to the cached curve.
    end.s[0] = limits.ClampValue(end.s[0]);
    Evaluate(end.s[0], end.P);
    result->Compute_Distance();
  }
  return error;
}

Error SurfaceCurve::Compute_ParameterFromLength(Interval const* limits, double tolerance,
                                                double length, double* parameter) const
{
  *parameter = 0.0;
  Curve const* cached = nullptr;
  double tau = 0.0;
  Error const cache = Inquire_CachedCurve(&cached, &tau);
  if (cache != Error::No_errors)
    return cache;
  Error const error = cached->Compute_ParameterFromLength(limits, tolerance, length, parameter);
  if (error != Error::No_errors)
    return error;
  // The parameter is already stored at this point, so a caller that gets Inaccurate_length still
  // has a usable estimate. A failure of the cached curve itself takes precedence over this code.
  return LengthAccuracy(tolerance, tau);
}

Error SurfaceCurve::Compute_Length(Interval const* limits, double tolerance, double* length) const
{
  *length = 0.0;
  Curve const* cached = nullptr;
  double tau = 0.0;
  Error const cache = Inquire_CachedCurve(&cached, &tau);
  if (cache != Error::No_errors)
    return cache;
  Error const error = cached->Compute_Length(limits, tolerance, length);
  if (error != Error::No_errors)
    return error;
  // As with the parameter query, the computed length stays in place when Inaccurate_length is
  // returned.
  return LengthAccuracy(tolerance, tau);
}

Error SurfaceCurve::Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                                   bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  *reparameterized = false;
  *deviation = 0.0;
  Curve const* cached = nullptr;
  double tau = 0.0;
  Error const cache = Inquire_CachedCurve(&cached, &tau);
  if (cache != Error::No_errors)
    return cache;
  Error const error = cached->Create_BSpline(limits, tolerance, result, reparameterized, deviation);
  // The B-spline was fitted to the cached curve, which itself may be off by tau, so the two add
  // up: a fit within 0.001 of a cache within 0.002 is reported as 0.003.
  if (error == Error::No_errors)
    *deviation += tau;
  return error;
}

Error SurfaceCurve::Create_Curve(double, Curve** result, double* accuracy) const
{
  *result = nullptr;
  Curve const* cached = nullptr;
  // The cache tolerance goes straight into accuracy, as the copy is exactly as good as the cache.
  // The unnamed requested value has no influence.
  Error const cache = Inquire_CachedCurve(&cached, accuracy);
  if (cache != Error::No_errors)
    return cache;
  *result = Curve::Downcast(EntityCopier::Copy(cached, false, false));
  // A null from the copy or from the downcast is reported as Insufficient_memory.
  return *result ? Error::No_errors : Error::Insufficient_memory;
}

bool SurfaceCurve::Inquire_WrappedPeriodic(Surface const* surface, Vector2D* shift) const
{
  // A curve that is not periodic itself cannot count as wrapped, so the surface is not even asked.
  if (!surface || !Inquire_Periodic(nullptr))
    return false;
  IntervalVector2D periods(Interval::Invalid(), Interval::Invalid());
  bool const periodicU = surface->Inquire_Periodic(Surface::iU, &periods[0]);
  bool const periodicV = surface->Inquire_Periodic(Surface::iV, &periods[1]);
  if (!periodicU && !periodicV)
    return false;
  Interval limits = Interval::Invalid();
  if (Inquire_Limits(limits) != Error::No_errors)
    return false;
  Vector2D start, end;
  if (Evaluate_SurfaceParameter(surface, limits.Min(), start) != Error::No_errors ||
      Evaluate_SurfaceParameter(surface, limits.Max(), end) != Error::No_errors)
    return false;
  // The shift is end minus start in surface parameters: from (0.5, 2) to (6.5, 2) it is (6, 0). A
  // closed curve that does not go round the surface comes back to its start and yields no whole
  // period.
  Vector2D difference = end;
  difference -= start;
  int counts[2] = {0, 0};
  PeriodicGeometry::Compute_SurfaceNumPeriodsFromShift(periods, periodicU, periodicV, difference,
                                                       counts);
  if (counts[0] == 0 && counts[1] == 0)
    return false;
  // Written only on success; on each false return the caller's shift keeps its old value.
  if (shift)
    *shift = difference;
  return true;
}

Surface const* SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(BSplineCurve const* bspline)
{
  if (!bspline)
    return nullptr;
  // The B-spline is seen as an entity through the B-spline layer's table, which is in
  // place once any B-spline curve exists.
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->AsCurve)
  {
    BSplineCurveServices::Report_Missing("SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface");
    return nullptr;
  }
  Entity const* const entity = services->AsCurve(const_cast<BSplineCurve*>(bspline));
  EntityList<Entity> referencing;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(
    entity, EntitySupportScanner::Relation_All, SurfaceCurve::Static_ClassID(), referencing);
  // With no referencing curve, or with several, there is no unique owner to ask, so null is
  // returned without logging.
  if (referencing.Size() != 1)
    return nullptr;
  SurfaceCurve const* const curve = SurfaceCurve::Downcast(referencing[0]);
  EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  // Matches by pointer identity, so an equal copy of the B-spline is not recognised.
  for (Surface const* surface : surfaces)
    if (curve->Inquire_PSpaceBSplineCurve(surface) == bspline)
      return surface;
  ErrorLogger::LogError(CharString::Sprintf(
    "SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface:  %s has a child %s, but cannot find "
    "the associated Surface!\n",
    entity->Inquire_Description(), curve->Inquire_Description()));
  return nullptr;
}

Error SurfaceCurve::Handle_ChangeEvent(ChangeEvent const* event)
{
  Entity const* const changed = event->Inquire_Entity();
  // Events without an entity, or about something other than a surface, are accepted and ignored.
  if (!changed || !changed->Is_InClassID(Surface::Static_ClassID()))
    return Error::No_errors;
  // Re-announces the surface change as a change of this curve, so whatever depends on the curve
  // hears of it; the result of that broadcast is the result of the handler.
  return ChangeEvent(this, true).Broadcast();
}

Error SurfaceCurve::Handle_SplitEvent(SplitEvent const* event)
{
  // A split is treated like a change: it matters only if the entity it reports is a surface.
  return Handle_ChangeEvent(event);
}

} // namespace RQ
