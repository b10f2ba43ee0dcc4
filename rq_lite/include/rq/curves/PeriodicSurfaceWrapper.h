// PeriodicSurfaceWrapper: parameter values fitted to the period of a surface, for the
// curved topology (loop boxes truncated to their surface, coedge segments that jump
// across the seam of a periodic surface). Only the Surface interface and the period
// arithmetic of PeriodicGeometry are used.
//
// Errors are logged through ErrorLogger at error level. Threads: stateless; as safe as
// the surface's evaluators.
#ifndef RQ_CURVES_PERIODICSURFACEWRAPPER_H
#define RQ_CURVES_PERIODICSURFACEWRAPPER_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"

namespace RQ
{

class Surface;

class PeriodicSurfaceWrapper
{
public:
  // Fits `box` to the surface's limits, u then v: an interval inside the limits stays; on
  // a periodic direction a box at least one period wide becomes the period, a narrower
  // one moves by whole periods to bring its middle nearest the limits' middle; otherwise
  // it is clipped to the limits. A clipped interval left empty logs
  // "PeriodicSurfaceWrapper::Surface_Truncate_Limits:  Limits do not overlap limits of
  // %s!\n\tLimits = %s\n\tSurface limits = %s\n" and gives 2051 (Parameter_outofrange) at
  // once (the box keeps the empty interval).
  static Error Surface_Truncate_Limits(Surface const* surface, IntervalVector2D& box);
  // Whether the parameter segment a -> b crosses a period boundary: its surface path is
  // longer than Tolerance::SamePoint_ and than twice the chord. Then `shift` (the whole
  // periods that bring b nearest a) is set and `crossed` true; a crossing that no period
  // explains logs "PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity:
  // Unexplained discontinuity!\n" and gives 1 (General_unknown). crossed false and shift
  // (0, 0) otherwise, and always first.
  static Error Surface_Inquire_PeriodicDiscontinuity(Surface const* surface, Vector2D const& a,
                                                     Vector2D const& b, bool* crossed,
                                                     Vector2D& shift);
};

} // namespace RQ

#endif
