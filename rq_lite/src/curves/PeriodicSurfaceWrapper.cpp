// PeriodicSurfaceWrapper: box truncation and seam crossings on periodic surfaces.
#include "rq/curves/PeriodicSurfaceWrapper.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ErrorLogger.h"
#include "rq/curves/Surface.h"

namespace RQ
{

// Fits parameter boxes to a surface's limits and detects when two parameter points lie on opposite
// sides of a seam. Periodic directions are moved by whole periods through PeriodicGeometry,
// whereas other directions are clipped and fail when nothing is left. The seam test compares a
// path length across the surface with the straight distance between its ends.
Error PeriodicSurfaceWrapper::Surface_Truncate_Limits(Surface const* surface, IntervalVector2D& box)
{
  IntervalVector2D L = IntervalVector2D::Invalid();
  surface->Inquire_Limits(L);
  for (unsigned char dir : {Surface::iU, Surface::iV})
  {
    Interval& range = box[dir];
    Interval const& limit = L[dir];
    if (range.Min() >= limit.Min() && range.Max() <= limit.Max())
      continue;
    Interval period = Interval::Invalid();
    if (surface->Inquire_Periodic(dir, &period))
    {
      // A box at least a period wide already covers everything and becomes one period.
      if (range.Width() >= period.Width())
        range = period;
      else
        range += PeriodicGeometry::Compute_PeriodicParameterShift(period, limit.Midpoint(),
                                                                  range.Midpoint());
      continue;
    }
    range = Interval(std::max(range.Min(), limit.Min()), std::min(range.Max(), limit.Max()));
    if (range.Min() > range.Max())
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "PeriodicSurfaceWrapper::Surface_Truncate_Limits:  Limits do not overlap limits of "
          "%s!\n\tLimits = %s\n\tSurface limits = %s\n",
          surface->Inquire_Description(), box.ToCharString().ConstData(),
          L.ToCharString().ConstData()));
      return Error::Parameter_outofrange;
    }
  }
  return Error::No_errors;
}

// Tells whether the short way from a to b crosses a seam, and which shift added to b then puts it
// beside a.
Error PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity(Surface const* surface,
                                                                    Vector2D const& a,
                                                                    Vector2D const& b,
                                                                    bool* crossed, Vector2D& shift)
{
  *crossed = false;
  shift = Vector2D(0.0, 0.0);
  IntervalVector2D periods = IntervalVector2D::Invalid();
  bool const periodicU = surface->Inquire_Periodic(Surface::iU, &periods.U());
  bool const periodicV = surface->Inquire_Periodic(Surface::iV, &periods.V());
  if (!periodicU && !periodicV)
    return Error::No_errors;
  double length = 0.0;
  surface->Compute_DistanceBetweenParameters(a, b, &length);
  Vector3D Sa(0.0, 0.0, 0.0), Sb(0.0, 0.0, 0.0);
  surface->Evaluate(a, Sa);
  surface->Evaluate(b, Sb);
  double const chord = Sa.Distance(Sb);
  // On a cylinder of radius 1, 350 and 10 degrees are about 0.35 apart, yet the sampled path the
  // long way round measures about 5.0; the shift for b is 360. The first test keeps nearly equal
  // points from counting as a crossing.
  if (length > Tolerance::SamePoint_ && length > 2.0 * chord)
  {
    if (PeriodicGeometry::Compute_PeriodicSurfaceParameterShift(periods, periodicU, periodicV, a, b,
                                                                shift))
    {
      *crossed = true;
      return Error::No_errors;
    }
    // The path is long but b is already in the period nearest to a, so a seam does not account for
    // it.
    ErrorLogger::LogError(CharString(
        "PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity:  Unexplained "
        "discontinuity!\n"));
    return Error::General_unknown;
  }
  return Error::No_errors;
}

} // namespace RQ
