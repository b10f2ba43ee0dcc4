// PeriodicGeometry: stateless arithmetic on the parameters of periodic curves and
// surfaces: wrapping a parameter into its base period, moving it by whole periods to lie
// closest to a reference, converting between a shift and a number of periods, and the
// period shifts for which two parameter ranges overlap.
//
// A period is an Interval [lo, hi] whose width P is the period. Surface forms take an
// IntervalVector2D of the u and v periods and a periodic flag per direction; a direction
// that is not periodic is left untouched and its period is not read. In every pair of
// parameters the first is the reference (target) and the second the one that is moved.
//
// Contract: nothing fails or logs, nothing allocates. The wrap and the shift leave the
// parameter alone when P <= Tolerance::Convergence (1e-9); the period counts and the
// overlap need P > 0 (the overlap loops would not end for P = 0) and are meant only for
// directions the geometry reports as periodic. All operations are reentrant.
#ifndef RQ_CURVES_PERIODICGEOMETRY_H
#define RQ_CURVES_PERIODICGEOMETRY_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"

namespace RQ
{

class PeriodicGeometry
{
public:
  PeriodicGeometry() = delete;

  // t - P floor((t - lo) / P), in [lo, hi): hi wraps to lo.
  static double Compute_WrappedPeriodicParameter(Interval const& period, double t);
  // True when the result differs from uv (a NaN coordinate counts as differing).
  static bool Compute_WrappedPeriodicSurfaceParameter(IntervalVector2D const& periods, bool uPeriodic,
                                                      bool vPeriodic, Vector2D const& uv,
                                                      Vector2D& wrapped);
  // The whole multiple of P that brings t nearest to target, P ceil((target - t)/P - 0.5):
  // a tie lands half a period below the target.
  static double Compute_PeriodicParameterShift(Interval const& period, double target, double t);
  static double Compute_ClosestPeriodicParameter(Interval const& period, double target, double t);
  // True when closest differs from uv.
  static bool Compute_ClosestPeriodicSurfaceParameter(IntervalVector2D const& periods, bool uPeriodic,
                                                      bool vPeriodic, Vector2D const& target,
                                                      Vector2D const& uv, Vector2D& closest);
  // True when the shift is not (0, 0).
  static bool Compute_PeriodicSurfaceParameterShift(IntervalVector2D const& periods, bool uPeriodic,
                                                    bool vPeriodic, Vector2D const& target,
                                                    Vector2D const& uv, Vector2D& shift);
  // floor(shift / P + 0.5): halves go up.
  static int Compute_NumPeriodsFromShift(Interval const& period, double shift);
  // counts[0] for u, counts[1] for v; 0 for a direction that is not periodic.
  static void Compute_SurfaceNumPeriodsFromShift(IntervalVector2D const& periods, bool uPeriodic,
                                                 bool vPeriodic, Vector2D const& shift, int* counts);
  static double Compute_ShiftFromNumPeriods(Interval const& period, int count);
  static Vector2D Compute_SurfaceShiftFromNumPeriods(IntervalVector2D const& periods, bool uPeriodic,
                                                     bool vPeriodic, int const* counts);
  // Every whole k for which [b.lo + kP, b.hi + kP] meets a (closed ranges): true with the
  // smallest and largest k in range[0] and range[1]; false with range (1, 0).
  static bool Compute_PeriodicOverlap(Interval const& period, Interval const& a, Interval const& b,
                                      int* range);
  // The overlap per direction, u first; a direction that is not periodic needs the plain
  // ranges to meet and gets the row (0, 0). False at the first direction that does not
  // overlap; rows not examined keep (1, 0).
  static bool Compute_PeriodicSurfaceOverlap(IntervalVector2D const& periods, bool uPeriodic,
                                             bool vPeriodic, IntervalVector2D const& a,
                                             IntervalVector2D const& b, int (*range)[2]);
};

} // namespace RQ

#endif
