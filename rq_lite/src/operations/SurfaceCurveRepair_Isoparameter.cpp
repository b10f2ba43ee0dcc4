// SurfaceCurveRepair: the recognition of surface curves that run along a constant surface
// parameter, and the seam test of isoparameter curves.
#include "rq/operations/SurfaceCurveRepair.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"

using RQ::CharString;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsoparameterCurve;
using RQ::KeepAlive;
using RQ::PeriodicGeometry;
using RQ::Surface;
using RQ::SurfaceCurve;

namespace
{

// The text in `what` runs straight into the surface description, so callers end it with an
// adjective such as "non-periodic".
void Log_Skipping(char const* what, Surface const* surface, IntervalVector2D const& limits, double value)
{
  ErrorLogger::LogInfo(CharString::Sprintf(
      "SurfaceCurveRepair::Inquire_IsoparameterCurve:  Skipping constant-parameter SurfaceCurve %s %s!\n"
      "\tSurface interval = %s\n\tIsoparameter = %9.5f\n",
      what, surface->Inquire_Description(), limits.ToCharString().ConstData(), value));
}

void Log_SkippingRange(char const* what, Surface const* surface, IntervalVector2D const& limits, Interval const& range)
{
  ErrorLogger::LogInfo(CharString::Sprintf(
      "SurfaceCurveRepair::Inquire_IsoparameterCurve:  Skipping constant-parameter SurfaceCurve %s %s!\n"
      "\tSurface interval = %s\n\tIsoparameter limits = %s\n",
      what, surface->Inquire_Description(), limits.ToCharString().ConstData(), range.ToCharString().ConstData()));
}

// The isoparameter value snapped onto a limit within the tolerance, or moved by whole
// periods into the limits of a periodic direction; false (after the information message)
// when it cannot be brought into the limits.
bool Place_Isoparameter(Surface const* surface, IntervalVector2D const& limits, unsigned char dir, bool periodic,
                        Interval const& period, double tolerance, double* value)
{
  Interval const& range = limits[dir];
  // The snap comes before the containment test, so a value just outside a limit is accepted and
  // one just inside is moved onto it. With limits [0, 1] and tolerance 0.01, both 1.004 and 0.995
  // become exactly 1.
  if (std::fabs(*value - range.Min()) <= tolerance)
    *value = range.Min();
  else if (std::fabs(*value - range.Max()) <= tolerance)
    *value = range.Max();
  else if (!range.ContainsValue(*value))
  {
    if (!periodic)
    {
      Log_Skipping("with isoparameter outside primary interval of non-periodic", surface, limits, *value);
      return false;
    }
    *value = PeriodicGeometry::Compute_ClosestPeriodicParameter(period, range.Midpoint(), *value);
    // Limits narrower than the period can still miss the moved value. With period 360 and limits
    // [0, 90], 400 becomes 40 and is taken, while 200 has no equivalent inside and is refused.
    if (!range.ContainsValue(*value))
    {
      Log_Skipping("with isoparameter outside limited interval of periodic", surface, limits, *value);
      return false;
    }
  }
  return true;
}

// The running range snapped onto the limits within the tolerance and, on a periodic
// direction, accepted across the seam or moved by whole periods into the limits; false
// (after the information message) when it cannot be taken.
bool Place_Range(Surface const* surface, IntervalVector2D const& limits, unsigned char run, bool periodic,
                 Interval const& period, double tolerance, Interval* range)
{
  Interval const& bounds = limits[run];
  // Each end is compared with its own limit only, so the two ends may snap independently and the
  // width can change slightly.
  if (std::fabs(range->Min() - bounds.Min()) <= tolerance)
    range->Min() = bounds.Min();
  if (std::fabs(range->Max() - bounds.Max()) <= tolerance)
    range->Max() = bounds.Max();
  if (bounds.ContainsInterval(*range))
    return true;
  if (!periodic)
  {
    Log_SkippingRange("with limits outside primary interval of non-periodic", surface, limits, *range);
    return false;
  }
  // Success here does not mean the range lies inside the limits: with period [0, 360], a range
  // [350, 380] is returned unchanged. Code using the range must accept an end beyond the limits.
  if (bounds == period)
  {
    // Limits of exactly one period: a range crossing the seam stays where it is.
    if (range->Width() <= period.Width())
      return true;
    Log_SkippingRange("spanning more than one period of periodic", surface, limits, *range);
    return false;
  }
  // One shift, found from the midpoints, is applied to both ends, so the width is kept. With
  // period 360, limits [0, 180] and range [370, 400], the midpoint 385 moves to 25, the shift is
  // -360 and the range becomes [10, 40].
  double const shift = PeriodicGeometry::Compute_PeriodicParameterShift(period, bounds.Midpoint(), range->Midpoint());
  *range = Interval(range->Min() + shift, range->Max() + shift);
  if (bounds.ContainsInterval(*range))
    return true;
  Log_SkippingRange("with limits outside limited interval of periodic", surface, limits, *range);
  return false;
}

// The isoparameter curve, replaced by the seam curve when it lies on a seam; `seamFound`
// tells which. The curve made is handed out in `result`; on failure nothing is.
Error Create_IsoparameterOrSeam(Surface const* surface, unsigned char dir, double value, Interval const& range,
                                IsoparameterCurve** result, bool* seamFound)
{
  *result = nullptr;
  *seamFound = false;
  IsoparameterCurve* iso = nullptr;
  Error error = surface->Create_IsoparameterCurve(dir, value, &range, &iso);
  if (error != Error::No_errors)
  {
    // A curve may have been handed out together with an error code, so it is deleted here rather
    // than left without an owner.
    if (iso)
      iso->Delete();
    return error;
  }
  RQ::SeamCurve* seam = nullptr;
  double distance = 0.0;
  // The seam test uses the library's point tolerance, a distance in space, and not the parameter
  // tolerance of the calling method.
  error = SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(iso, RQ::Tolerance::LargeSamePoint_, &seam, &distance);
  if (error != Error::No_errors)
  {
    iso->Delete();
    if (seam)
      seam->Delete();
    return error;
  }
  if (seam)
  {
    // From here the seam curve stands in for the plain one, so exactly one curve passes to the
    // caller.
    iso->Delete();
    *result = seam;
    *seamFound = true;
    return Error::No_errors;
  }
  *result = iso;
  return Error::No_errors;
}

} // namespace

// A null `result` with No_errors means that the curve is not constant within `tolerance` or was
// skipped with a message; error codes are kept for failed inquiries and creation. `deviation` may
// be set although no curve results, and `reversed` has meaning only with a curve. The tolerance is
// in surface parameters and serves both the flatness test and the snapping.
Error SurfaceCurveRepair::Inquire_IsoparameterCurve(SurfaceCurve const* surfaceCurve, Surface const* surface,
                                                    double tolerance, IsoparameterCurve** result, bool* reversed,
                                                    double* deviation)
{
  *result = nullptr;
  *reversed = false;
  *deviation = 0.0;
  if (!surfaceCurve || !surface)
    return Error::Invalid_entity;
  IntervalVector2D box = IntervalVector2D::Invalid();
  Error error = surfaceCurve->Inquire_PSpaceExtentBox(surface, box);
  if (error != Error::No_errors)
    return error;
  // The narrower side of the parameter box is the candidate constant direction, and half its width
  // is the farthest the curve strays from the middle line. A box of u [0.499, 0.501] and v [0, 2]
  // gives direction 0, deviation 0.001 and isoparameter 0.5. Equal widths choose direction 1.
  double const halfU = box[0].Width() / 2.0;
  double const halfV = box[1].Width() / 2.0;
  unsigned char const dir = halfU < halfV ? 0 : 1;
  unsigned char const run = dir == 0 ? 1 : 0;
  *deviation = dir == 0 ? halfU : halfV;
  if (*deviation > tolerance)
    return Error::No_errors;
  // Kept apart from `value`, which may be snapped or shifted below, because the deviation from a
  // seam is taken from the measured position.
  double const measured = box[dir].Midpoint();

  IntervalVector2D limits = IntervalVector2D::Invalid();
  error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  Interval periods[2] = {Interval::Invalid(), Interval::Invalid()};
  bool const periodic[2] = {surface->Inquire_Periodic(0, &periods[0]), surface->Inquire_Periodic(1, &periods[1])};

  double value = measured;
  if (!Place_Isoparameter(surface, limits, dir, periodic[dir], periods[dir], tolerance, &value))
    return Error::No_errors;
  Interval range = box[run];
  if (!Place_Range(surface, limits, run, periodic[run], periods[run], tolerance, &range))
    return Error::No_errors;
  // Tested after placement, since snapping can change the width; written as a negation so that a
  // width that is not a number is refused too.
  if (!(range.Width() > RQ::Tolerance::Convergence))
  {
    ErrorLogger::LogInfo(
        "SurfaceCurveRepair::Inquire_IsoparameterCurve:  Skipping constant-parameter SurfaceCurve with limits that "
        "are too small!\n");
    return Error::No_errors;
  }

  Interval limitsOfCurve = Interval::Invalid();
  error = surfaceCurve->Inquire_Limits(limitsOfCurve);
  if (error != Error::No_errors)
    return error;
  // The direction is read from the start point alone. It is compared with the middle of the
  // original box, not of the placed range, because the evaluated point has not been shifted: for a
  // box [370, 400] moved to [10, 40], a start at 371 lies below 385 but above 25.
  RQ::Vector2D start;
  error = surfaceCurve->Evaluate_SurfaceParameter(surface, limitsOfCurve.Min(), start);
  if (error != Error::No_errors)
    return error;
  *reversed = start[run] > box[run].Midpoint();

  // The surface is held during creation, as that step may also delete a curve made on it.
  KeepAlive const keep(surface);
  bool seam = false;
  error = Create_IsoparameterOrSeam(surface, dir, value, range, result, &seam);
  if (error != Error::No_errors)
    return error;
  // A seam curve has its own isoparameter, so the half width found earlier is replaced by the
  // distance from the measured middle to it.
  if (seam)
    *deviation = std::fabs(measured - (*result)->Inquire_Isoparameter());
  return Error::No_errors;
}

// Unlike the tolerance-based method, a null curve or one without a parameter-space B-spline gives
// No_errors and a null result.
Error SurfaceCurveRepair::Inquire_ExactIsoparameterCurve(SurfaceCurve const* surfaceCurve, Surface const* surface,
                                                         IsoparameterCurve** result, bool* reversed)
{
  *result = nullptr;
  *reversed = false;
  RQ::BSplineCurve const* const pspace = surfaceCurve ? surfaceCurve->Inquire_PSpaceBSplineCurve(surface) : nullptr;
  if (!pspace)
    return Error::No_errors;
  RQ::BSpline const& data = pspace->bsplineData;
  // Two control points without weights describe a straight segment, so comparing the end points
  // settles the whole curve. Curves with more control points are passed over even if they happen
  // to be straight.
  if (data.rational || data.numControlPoints[0] != 2)
    return Error::No_errors;
  double first[4] = {0, 0, 0, 0}, second[4] = {0, 0, 0, 0};
  data.Inquire_ControlPoint(0, 0, first);
  data.Inquire_ControlPoint(1, 0, second);
  unsigned char dir = 0;
  // The comparison is exact on purpose of the method's contract: coordinates differing in the last
  // bit are not taken as constant.
  if (first[0] == second[0])
    dir = 0;
  else if (first[1] == second[1])
    dir = 1;
  else
    return Error::No_errors;
  // For control points (0.5, 3) and (0.5, 1) the constant direction is 0, the running one is 1,
  // the range is [1, 3] and the curve counts as reversed.
  unsigned char const run = dir == 0 ? 1 : 0;
  *reversed = !(second[run] > first[run]);
  Interval const range(std::fmin(first[run], second[run]), std::fmax(first[run], second[run]));

  IntervalVector2D limits = IntervalVector2D::Invalid();
  Error const error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  // There is no snapping or period shift here, so a range that crosses the seam of a periodic
  // surface is skipped.
  if (!limits[run].ContainsInterval(range))
  {
    ErrorLogger::LogInfo("SurfaceCurveRepair::Inquire_ExactIsoparameterCurve:  Skipping constant-parameter PSpaceCurve "
                         "outside primary Surface interval!\n");
    return Error::No_errors;
  }
  KeepAlive const keep(surface);
  bool seam = false;
  return Create_IsoparameterOrSeam(surface, dir, first[dir], range, result, &seam);
}

// A null `result` with No_errors means no seam. `distance` stays 0 when the curve is far from both
// ends, and otherwise holds the measured gap even if the curve is rejected, so it cannot serve as
// the test for a seam.
Error SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(IsoparameterCurve const* curve, double tolerance,
                                                              RQ::SeamCurve** result, double* distance)
{
  *result = nullptr;
  *distance = 0.0;
  Surface const* const surface = curve ? curve->Inquire_Surface() : nullptr;
  if (!surface)
    return Error::Invalid_entity;

  IntervalVector2D box = IntervalVector2D::Invalid();
  Error const limiting = surface->Inquire_Limits(box);
  if (limiting != Error::No_errors)
    return limiting;
  unsigned char const dir = curve->Inquire_Direction();
  Interval const constant = box[dir];
  double const v = curve->Inquire_Isoparameter();
  // One percent of the width selects the end to compare with; the decision itself is made in space
  // below. For limits [0, 10], 9.95 goes on with side 1, while 5 leaves at once.
  double const near = 0.01 * constant.Width();
  unsigned char side = 0;
  if (std::fabs(v - constant.Min()) <= near)
    side = 0;
  else if (std::fabs(v - constant.Max()) <= near)
    side = 1;
  else
    return Error::No_errors;

  // The gap is sampled at one place, the middle of the surface's running limits, whatever part of
  // them the curve covers.
  double const middle = box[curve->Inquire_RunningDirection()].Midpoint();
  double const end = side == 0 ? constant.Min() : constant.Max();
  RQ::Vector2D const atCurve = dir == 0 ? RQ::Vector2D(v, middle) : RQ::Vector2D(middle, v);
  RQ::Vector2D const atEnd = dir == 0 ? RQ::Vector2D(end, middle) : RQ::Vector2D(middle, end);
  RQ::Vector3D p, q;
  surface->Evaluate(atCurve, p);
  surface->Evaluate(atEnd, q);
  *distance = p.Distance(q);
  // Closeness to an end is not enough: the edge of a surface that is open in this direction is no
  // seam.
  if (*distance > tolerance || !surface->Inquire_Closed(dir))
    return Error::No_errors;

  // The seam curve takes over the running limits of the given curve, so a partial curve gives a
  // partial seam.
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return RQ::SeamCurve::Create(surface, dir, side, &limits, result);
}
