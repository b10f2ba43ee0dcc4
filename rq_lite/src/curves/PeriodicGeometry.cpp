// PeriodicGeometry: wrapping, shifting, period counts and overlaps of periodic parameters.
#include "rq/curves/PeriodicGeometry.h"

#include <cmath>

#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

// A result that differs from its input; a NaN never equals itself, so it differs.
bool Differs(Vector2D const& a, Vector2D const& b)
{
  return !(a.U() == b.U()) || !(a.V() == b.V());
}

} // namespace

// Brings t into the period, the upper bound excluded, by subtracting whole periods. For 0 to 360,
// -30 has floor -1 and becomes 330, 750 becomes 30, and 360 becomes 0.
double PeriodicGeometry::Compute_WrappedPeriodicParameter(Interval const& period, double t)
{
  double const P = period.Width();
  // A period of almost no width cannot be divided by, so t is handed back unchanged.
  if (P <= Tolerance::Convergence)
    return t;
  return t - P * std::floor((t - period.Min()) / P);
}

bool PeriodicGeometry::Compute_WrappedPeriodicSurfaceParameter(IntervalVector2D const& periods,
                                                               bool uPeriodic, bool vPeriodic,
                                                               Vector2D const& uv, Vector2D& wrapped)
{
  // Copied first, so the comparison at the end still sees the input when the caller passes one
  // object as both uv and wrapped.
  Vector2D const input = uv;
  wrapped = Vector2D(uPeriodic ? Compute_WrappedPeriodicParameter(periods[0], input.U()) : input.U(),
                     vPeriodic ? Compute_WrappedPeriodicParameter(periods[1], input.V()) : input.V());
  return Differs(wrapped, input);
}

// Finds the multiple of the period that brings t within half a period of the target. With period
// 360, target 350 and t = 10, 340 / 360 - 0.5 is about 0.44, ceil gives 1, and the shift is 360.
double PeriodicGeometry::Compute_PeriodicParameterShift(Interval const& period, double target, double t)
{
  double const P = period.Width();
  if (P <= Tolerance::Convergence)
    return 0.0;
  // At exactly half a period the result lands below the target: target 180 with t = 0 gives no
  // shift, target 0 with t = 180 gives -360.
  return P * std::ceil((target - t) / P - 0.5);
}

// The result may leave the base period: 10 becomes 370 for target 350. Use the wrapping method
// where it must stay inside.
double PeriodicGeometry::Compute_ClosestPeriodicParameter(Interval const& period, double target, double t)
{
  return t + Compute_PeriodicParameterShift(period, target, t);
}

bool PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(IntervalVector2D const& periods,
                                                               bool uPeriodic, bool vPeriodic,
                                                               Vector2D const& target,
                                                               Vector2D const& uv, Vector2D& closest)
{
  Vector2D const input = uv;
  closest = Vector2D(
      uPeriodic ? Compute_ClosestPeriodicParameter(periods[0], target.U(), input.U()) : input.U(),
      vPeriodic ? Compute_ClosestPeriodicParameter(periods[1], target.V(), input.V()) : input.V());
  return Differs(closest, input);
}

bool PeriodicGeometry::Compute_PeriodicSurfaceParameterShift(IntervalVector2D const& periods,
                                                             bool uPeriodic, bool vPeriodic,
                                                             Vector2D const& target,
                                                             Vector2D const& uv, Vector2D& shift)
{
  shift = Vector2D(uPeriodic ? Compute_PeriodicParameterShift(periods[0], target.U(), uv.U()) : 0.0,
                   vPeriodic ? Compute_PeriodicParameterShift(periods[1], target.V(), uv.V()) : 0.0);
  // True when at least one direction moves; a direction that is not periodic contributes 0.
  return shift.U() != 0.0 || shift.V() != 0.0;
}

int PeriodicGeometry::Compute_NumPeriodsFromShift(Interval const& period, double shift)
{
  // Rounds to the nearest count, so a shift of 719.9999 with period 360 still yields 2 despite
  // rounding errors.
  return static_cast<int>(std::floor(shift / period.Width() + 0.5));
}

void PeriodicGeometry::Compute_SurfaceNumPeriodsFromShift(IntervalVector2D const& periods,
                                                          bool uPeriodic, bool vPeriodic,
                                                          Vector2D const& shift, int* counts)
{
  counts[0] = uPeriodic ? Compute_NumPeriodsFromShift(periods[0], shift.U()) : 0;
  counts[1] = vPeriodic ? Compute_NumPeriodsFromShift(periods[1], shift.V()) : 0;
}

double PeriodicGeometry::Compute_ShiftFromNumPeriods(Interval const& period, int count)
{
  return count * period.Width();
}

Vector2D PeriodicGeometry::Compute_SurfaceShiftFromNumPeriods(IntervalVector2D const& periods,
                                                              bool uPeriodic, bool vPeriodic,
                                                              int const* counts)
{
  return Vector2D(uPeriodic ? Compute_ShiftFromNumPeriods(periods[0], counts[0]) : 0.0,
                  vPeriodic ? Compute_ShiftFromNumPeriods(periods[1], counts[1]) : 0.0);
}

// Finds the counts k for which b moved by k periods meets a, as an inclusive range. For period
// 360, a = 700 to 730 and b = 0 to 20, only k = 2 fits, as b then covers 720 to 740, so the range
// is 2 to 2.
bool PeriodicGeometry::Compute_PeriodicOverlap(Interval const& period, Interval const& a,
                                               Interval const& b, int* range)
{
  double const P = period.Width();
  // Minimum above maximum stands for an empty range; the tests below use this to recognise the
  // first hit.
  int minimum = 1, maximum = 0;
  // Intervals that merely touch count as overlapping.
  if (b.Max() >= a.Min() && a.Max() >= b.Min())
    minimum = maximum = 0;
  for (int k = -1; b.Max() + k * P >= a.Min(); --k)
  {
    // The copy of b still lies above a, so the walk down goes on until it meets a or passes it.
    if (b.Min() + k * P > a.Max())
      continue;
    // The first hit of the downward walk is also the largest count so far; later hits lower only
    // the minimum.
    if (minimum > maximum)
      maximum = k;
    minimum = k;
  }
  for (int k = 1; b.Min() + k * P <= a.Max(); ++k)
  {
    if (b.Max() + k * P < a.Min())
      continue;
    // Nothing was hit at zero or below, so this count opens the range; later ones raise only the
    // maximum.
    if (minimum > maximum)
      minimum = k;
    maximum = k;
  }
  range[0] = minimum;
  range[1] = maximum;
  return maximum >= minimum;
}

bool PeriodicGeometry::Compute_PeriodicSurfaceOverlap(IntervalVector2D const& periods, bool uPeriodic,
                                                      bool vPeriodic, IntervalVector2D const& a,
                                                      IntervalVector2D const& b, int (*range)[2])
{
  // Both ranges start empty, because a miss in the first direction returns before the second is
  // looked at.
  for (int direction = 0; direction < 2; ++direction)
  {
    range[direction][0] = 1;
    range[direction][1] = 0;
  }
  bool const periodic[2] = {uPeriodic, vPeriodic};
  for (int direction = 0; direction < 2; ++direction)
  {
    if (periodic[direction])
    {
      if (!Compute_PeriodicOverlap(periods[direction], a[direction], b[direction], range[direction]))
        return false;
      continue;
    }
    if (!(b[direction].Max() >= a[direction].Min() && a[direction].Max() >= b[direction].Min()))
      return false;
    // Without periodicity only the unshifted position counts, so the range is the single count 0.
    range[direction][0] = 0;
    range[direction][1] = 0;
  }
  return true;
}

} // namespace RQ
