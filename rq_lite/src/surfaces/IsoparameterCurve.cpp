// IsoparameterCurve: creation, evaluation through the parameter-space image and the
// support, relimiting and extension within what the surface allows, the periodic shift,
// the two transforms, the parameter-space curve, assignment and copying, and the entity
// slots with the record. The cache record and the integrity check are in
// IsoparameterCurve_Cache.cpp.
#include "rq/surfaces/IsoparameterCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

// The curve is a surface, a direction whose parameter is held at isoparameter_, and an interval
// limits_ of the other, running parameter. Two curves are derived from these and cached: the image
// in the parameter plane and the model space curve. A method that changes the defining values has
// to flush or update whichever of the two depends on them.
RQ_DEFINE_CLASSID(IsoparameterCurve, SurfaceCurve)

IsoparameterCurve::IsoparameterCurve() : surface_(this) {}

IsoparameterCurve::~IsoparameterCurve()
{
  // The record (and with it the cached curves) goes before the surface reference.
  cachedCurveData_.Reset();
}

// On success the caller receives the curve; on each failure the result is null and the curve begun
// here is deleted. Without limits the curve takes the whole running interval of the surface.
Error IsoparameterCurve::Create(Surface const* surface, unsigned char direction, double isoparameter,
                                Interval const* limits, IsoparameterCurve** result)
{
  *result = nullptr;
  if (!surface || direction > 1)
    return Error::Invalid_specification;
  IsoparameterCurve* const curve = new IsoparameterCurve; // entities leave through Delete
  *result = curve;
  // The direction has to be set before the running direction is asked for, since that is derived
  // from it.
  curve->direction_ = direction;
  curve->isoparameter_ = isoparameter;
  unsigned char const running = curve->Inquire_RunningDirection();
  IntervalVector2D box = IntervalVector2D::Invalid();
  if (limits)
    curve->limits_ = *limits;
  else
  {
    Error const error = surface->Inquire_Limits(box);
    if (error != Error::No_errors)
    {
      curve->Delete();
      *result = nullptr;
      return error;
    }
    curve->limits_ = box[running];
  }
  // Applies to limits from the caller and from the surface alike. An interval whose ends are
  // swapped has a negative length and is refused here too.
  if (curve->limits_.Max() - curve->limits_.Min() <= Tolerance::Convergence)
  {
    // Asked again for the message, because the box is still Invalid when the caller supplied the
    // limits.
    surface->Inquire_Limits(box);
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Create:  Limits too small!!\n\tSurface limits = %s\n\tIsoparameterCurve limits = %s\n",
        box[running].ToCharString().ConstData(), curve->limits_.ToCharString().ConstData()));
    curve->Delete();
    *result = nullptr;
    return Error::Interval_too_small;
  }
  // The surface is referenced only once the curve is sound: the reference binds the
  // surface, and deleting a refused curve must not take an unbound surface with it.
  curve->surface_ = const_cast<Surface*>(surface);
  return Error::No_errors;
}

Error IsoparameterCurve::Inquire_SurfaceLimits(IntervalVector2D& box) const
{
  // The box is Invalid unless the surface fills it, and a curve without a surface gives
  // Invalid_entity. Relimit and Extend depend on that code to stop before they use the surface.
  box = IntervalVector2D::Invalid();
  Surface const* const surface = surface_.Get();
  return surface ? surface->Inquire_Limits(box) : Error(Error::Invalid_entity);
}

// --- Evaluation -------------------------------------------------------------------------

Error IsoparameterCurve::Evaluate_PSpace(double t, Vector2D& uv, Vector2D* uvDerivative) const
{
  // A curve read from a file has no surface until its references are mapped.
  BSplineCurve const* const image = surface_.Get() ? Inquire_PSpaceBSplineCurve() : nullptr;
  // Without an image the outputs are set to zero and an error is sure to be returned: the one kept
  // in the cache record if there is one, else Invalid_entity.
  if (!image)
  {
    uv = Vector2D(0.0, 0.0);
    if (uvDerivative)
      *uvDerivative = Vector2D(0.0, 0.0);
    Error const error = surface_.Get() ? Inquire_CachedCurveData().error_ : Error(Error::Invalid_entity);
    return error != Error::No_errors ? error : Error(Error::Invalid_entity);
  }
  // The image is a B-spline evaluated through 3D vectors; u and v are the first two coordinates
  // and the third is dropped.
  Vector3D point, derivative;
  if (uvDerivative)
  {
    image->Evaluate_Derivative(t, point, derivative);
    *uvDerivative = Vector2D(derivative[0], derivative[1]);
  }
  else
    image->Evaluate(t, point);
  uv = Vector2D(point[0], point[1]);
  return Error::No_errors;
}

Error IsoparameterCurve::Evaluate(double t, Vector3D& point) const
{
  // Refuses infinities and NaN before any output is written.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Vector2D uv;
  Error const error = Evaluate_PSpace(t, uv, nullptr);
  if (error != Error::No_errors)
    return error;
  // Success of the step before means that a surface is present, so the pointer needs no test here.
  return surface_.Get()->Evaluate(uv, point);
}

Error IsoparameterCurve::Evaluate_Derivative(double t, Vector3D& point, Vector3D& derivative) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Vector2D uv, duv;
  Error error = Evaluate_PSpace(t, uv, &duv);
  if (error != Error::No_errors)
  {
    // The derivative is cleared on failure so that the caller does not read a stale one. The point
    // is not written on this path.
    derivative = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  Vector3D Su, Sv;
  error = surface_.Get()->Evaluate_Partials(uv, point, Su, Sv);
  if (error != Error::No_errors)
  {
    derivative = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  // Chain rule: the derivative is Su times du plus Sv times dv. A duv of (0, 2) gives 2 Sv.
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(duv, Su, Sv, derivative);
  return Error::No_errors;
}

Error IsoparameterCurve::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& derivative,
                                                Vector3D& secondDerivative) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  // Unlike the point and first derivative, this comes from the cached model space curve and not
  // from the surface, so second partials of the surface are not needed.
  Curve const* cached = nullptr;
  double actual = 0.0;
  Error const error = Inquire_CachedCurve(&cached, &actual);
  if (error != Error::No_errors || !cached)
  {
    // All three outputs are cleared when no cached curve can be had, and the returned code is an
    // error even if the cache reported none.
    point = derivative = secondDerivative = Vector3D(0.0, 0.0, 0.0);
    return error != Error::No_errors ? error : Error(Error::Invalid_entity);
  }
  return cached->Evaluate_2ndDerivative(t, point, derivative, secondDerivative);
}

Error IsoparameterCurve::Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  return Evaluate_PSpace(t, uv, nullptr);
}

Error IsoparameterCurve::Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                                             Vector2D& uvDerivative) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  return Evaluate_PSpace(t, uv, &uvDerivative);
}

Error IsoparameterCurve::Evaluate_Normal(Surface const* surface, double t, Vector3D& point,
                                         Vector3D& derivative, Vector3D& normal) const
{
  // The one surface accepted is the curve's own. Evaluate_PSpace fails when there is none, so the
  // use of surface_ further down is reached only with a surface.
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  Vector2D uv, duv;
  Error const error = Evaluate_PSpace(t, uv, &duv);
  if (error != Error::No_errors)
    return error;
  Vector3D Su, Sv;
  // The normal's own code is not passed on: the point and derivative are usable anyway.
  surface_.Get()->Evaluate_Normal(uv, point, Su, Sv, normal);
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(duv, Su, Sv, derivative);
  return Error::No_errors;
}

Error IsoparameterCurve::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

// --- Shape ------------------------------------------------------------------------------

char const* IsoparameterCurve::Inquire_Description() const
{
  return "Isoparameter Curve";
}

IsoparameterCurve* IsoparameterCurve::Copy(bool share) const
{
  // The cast holds because Internal_Copy creates an IsoparameterCurve.
  return static_cast<IsoparameterCurve*>(Entity::Copy(share));
}

bool IsoparameterCurve::Inquire_Periodic(Interval* period) const
{
  // The curve is periodic exactly when its surface is periodic in the running direction, whatever
  // part of the period limits_ covers. Without a surface the answer is false with an Invalid
  // period.
  Surface const* const surface = surface_.Get();
  if (!surface)
  {
    if (period)
      *period = Interval::Invalid();
    return false;
  }
  return surface->Inquire_Periodic(Inquire_RunningDirection(), period);
}

// Lists the start, the interior discontinuities of the surface along the running direction, and
// the end. The kinds, if asked for, run parallel to the parameters.
void IsoparameterCurve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* kinds) const
{
  parameters.Clear();
  if (kinds)
    kinds->Clear();
  // The kind for both ends: -1 for an open curve, 0 for a closed one that is not periodic, 1 for a
  // closed periodic one.
  int endKind = -1;
  if (kinds && Inquire_Closed())
    endKind = Inquire_Periodic(nullptr) ? 1 : 0;
  if (Surface const* const surface = surface_.Get())
    surface->Inquire_Discontinuities(Inquire_RunningDirection(), parameters, kinds);
  // Surface values at or next to an end are dropped, as the ends are added below and would
  // otherwise appear twice. With limits [0, 10] the values 0, 4, 10 shrink to 4 and end as 0, 4,
  // 10.
  double const margin = 2.0 * Tolerance::Convergence;
  // Runs backwards so that a removal does not move entries still to be visited.
  for (int i = parameters.Size() - 1; i >= 0; i--)
  {
    if (parameters[i] < limits_.Min() + margin || parameters[i] > limits_.Max() - margin)
    {
      parameters.Remove(i);
      if (kinds && i < kinds->Size())
        kinds->Remove(i);
    }
  }
  parameters.Insert(0, 1, limits_.Min());
  parameters.Append(limits_.Max());
  if (kinds)
  {
    // A surface that reported fewer kinds than parameters gets open interior entries.
    while (kinds->Size() < parameters.Size() - 2)
      kinds->Append(-1);
    kinds->Insert(0, 1, endKind);
    kinds->Append(endKind);
  }
}

bool IsoparameterCurve::Inquire_OnSurface(Surface const* surface) const
{
  // Compares the pointers, so another surface of the same shape does not count.
  return surface == surface_.Get();
}

void IsoparameterCurve::Inquire_Surfaces(EntityList<Surface>* surfaces) const
{
  surfaces->Clear();
  if (Surface* const surface = surface_.Get())
    surfaces->Append(surface);
}

Error IsoparameterCurve::Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const image = Inquire_PSpaceBSplineCurve();
  if (!image)
  {
    box = IntervalVector2D::Invalid();
    Error const error = Inquire_CachedCurveData().error_;
    return error != Error::No_errors ? error : Error(Error::Invalid_entity);
  }
  // The image lies in the parameter plane, so its first two extents are the ranges of u and v.
  IntervalVector3D const& extent = *image->bsplineData.Inquire_ExtentBoxPtr();
  box = IntervalVector2D(extent[0], extent[1]);
  return Error::No_errors;
}

BSplineCurve const* IsoparameterCurve::Inquire_PSpaceBSplineCurve(Surface const* surface) const
{
  return Inquire_OnSurface(surface) ? Inquire_PSpaceBSplineCurve() : nullptr;
}

double IsoparameterCurve::Inquire_Tolerance() const
{
  return tolerance_;
}

// --- Relimiting and extension -----------------------------------------------------------

IsoparameterCurve::LimitsFit IsoparameterCurve::Classify_RunningLimits(Interval const& running,
                                                                       Interval const& limits,
                                                                       Interval& period,
                                                                       Interval& shifted) const
{
  // The period stays Invalid when the limits lie inside the running interval, since it is not
  // asked for then. The shifted limits start as the limits themselves.
  period = Interval::Invalid();
  shifted = limits;
  if (running.Min() <= limits.Min() && limits.Max() <= running.Max())
    return LimitsFit::Fits;
  if (!Inquire_Periodic(&period))
    return LimitsFit::OutsideNonPeriodic;
  // The surface covers its full period, so where the limits lie does not matter, only how long
  // they are. With a period of [0, 360], limits of [300, 400] fit.
  if (running.Min() == period.Min() && running.Max() == period.Max())
  {
    // A full period computed as a difference or a sum of parameters may come out a few
    // units in the last place too long: that is still one period.
    double const rounding =
      16.0 * std::numeric_limits<double>::epsilon() * std::max({std::fabs(period.Min()), std::fabs(period.Max()), period.Width()});
    // For a period of [0, 360] the allowance is 16 times 2.2e-16 times 360, about 1.3e-12. A
    // longer excess is a real overrun.
    if (limits.Width() > period.Width() + rounding)
      return LimitsFit::MoreThanOnePeriod;
    if (limits.Width() > period.Width())
    {
      // Keeps the start and cuts the end back to exactly one period.
      shifted = Interval(limits.Min(), limits.Min() + period.Width());
      return LimitsFit::OnePeriodRounded;
    }
    return LimitsFit::Fits;
  }
  // The surface covers only part of its period, so the limits are moved towards the middle of that
  // part. With a period of [0, 360], a running interval of [0, 90] and limits of [370, 400], a
  // shift of -360 gives [10, 40], which fits.
  double const shift = PeriodicGeometry::Compute_PeriodicParameterShift(
      period, 0.5 * (running.Min() + running.Max()), 0.5 * (limits.Min() + limits.Max()));
  shifted = Interval(limits.Min() + shift, limits.Max() + shift);
  if (running.Min() <= shifted.Min() && shifted.Max() <= running.Max())
    return LimitsFit::Fits;
  return LimitsFit::ShiftedOutside;
}

void IsoparameterCurve::Log_RunningLimits(char const* operation, LimitsFit fit, Interval const& running,
                                          Interval const& period, Interval const& limits,
                                          Interval const& shifted) const
{
  // Needs a surface. Both callers have already returned if Inquire_SurfaceLimits found none.
  char const* const surface = surface_.Get()->Inquire_Description();
  switch (fit)
  {
  case LimitsFit::Fits:
  case LimitsFit::OnePeriodRounded:
    return;
  case LimitsFit::OutsideNonPeriodic:
    ErrorLogger::LogError(CharString::Sprintf(
        "%s:  Cannot relimit outside primary interval of non-periodic %s!!\n\tPrimary = %s\n\tNew = %s\n",
        operation, surface, running.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return;
  case LimitsFit::MoreThanOnePeriod:
    ErrorLogger::LogError(CharString::Sprintf(
        "%s:  Cannot relimit to more than one period of periodic %s!!\n\tPrimary = %s\n\tNew = %s\n",
        operation, surface, period.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return;
  case LimitsFit::ShiftedOutside:
    ErrorLogger::LogError(CharString::Sprintf(
        "%s:  Periodically shifted new limits lie outside limited interval of periodic %s!!\n"
        "\tSurface Interval = %s\n\tShifted Curve Limits = %s\n",
        operation, surface, running.ToCharString().ConstData(), shifted.ToCharString().ConstData()));
    return;
  }
}

// Tests everything before it stores anything, so a refused interval leaves the limits and the
// cached curves as they were.
Error IsoparameterCurve::Relimit(Interval const& asked)
{
  IntervalVector2D box;
  Error const error = Inquire_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  Interval const running = box[Inquire_RunningDirection()];
  Interval period, shifted;
  LimitsFit const fit = Classify_RunningLimits(running, asked, period, shifted);
  if (fit != LimitsFit::Fits && fit != LimitsFit::OnePeriodRounded)
  {
    Log_RunningLimits("IsoparameterCurve::Relimit", fit, running, period, asked, shifted);
    return Error::Parameter_outofrange;
  }
  // Limits that fit only after a periodic shift are stored as asked, not shifted; only the rounded
  // full period is replaced by its corrected form.
  Interval const limits = fit == LimitsFit::OnePeriodRounded ? shifted : asked;
  if (limits.Max() - limits.Min() <= Tolerance::Convergence)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Relimit:  New interval too small!!\n\tOld = %s\n\tNew = %s\n", limits_.ToCharString().ConstData(),
        limits.ToCharString().ConstData()));
    return Error::Interval_too_small;
  }
  // The same limits keep a record that building again would give as it is (the
  // recognition of isoparameter lines relimits its candidates to what they cover, which is
  // mostly their whole length).
  bool const keep = Reusable_CachedCurveData(limits);
  limits_ = limits;
  if (!keep)
  {
    Flush_CachedCurve();
    Flush_CachedPSpaceBSplineCurve();
  }
  // Sent last, so that receivers find the new limits and no outdated cached curves.
  return ChangeEvent(this, false).Broadcast();
}

// Grows the curve and leaves the storing to Relimit. A caller that passes clipped accepts a
// shortened result; without it, limits that do not fit are an error.
Error IsoparameterCurve::Extend(Interval const& limits, bool, bool* clipped)
{
  if (clipped)
    *clipped = false;
  IntervalVector2D box;
  Error const error = Inquire_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  Interval whole = Interval::Invalid();
  bool const periodic = Inquire_Periodic(&whole);
  // The new interval must contain the old one. The exception is a periodic curve asked for at
  // least a full period, which covers the whole curve wherever it starts.
  if (limits.Min() > limits_.Min() || limits.Max() < limits_.Max())
  {
    if (!periodic || limits.Width() < whole.Width())
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "IsoparameterCurve::Extend:  Cannot relimit inside primary interval of %s %s!!\n\tPrimary = %s\n\tNew = %s\n",
          periodic ? "periodic" : "non-periodic", Inquire_Description(), limits_.ToCharString().ConstData(), limits.ToCharString().ConstData()));
      return Error::Parameter_outofrange;
    }
  }
  Interval const running = box[Inquire_RunningDirection()];
  if (running.Min() <= limits.Min() && limits.Max() <= running.Max())
    return Relimit(limits);
  Interval period, shifted;
  LimitsFit const fit = Classify_RunningLimits(running, limits, period, shifted);
  if (fit == LimitsFit::Fits || fit == LimitsFit::OnePeriodRounded)
    return Relimit(limits);
  if (!clipped)
  {
    Log_RunningLimits("IsoparameterCurve::Extend", fit, running, period, limits, shifted);
    return Error::Parameter_outofrange;
  }
  *clipped = true;
  // More than a full period is cut to the surface's own period and not to the start that was asked
  // for.
  if (fit == LimitsFit::MoreThanOnePeriod)
    return Relimit(period);
  // Keeps what the asked limits share with the surface. For a surface of [0, 10] and asked limits
  // of [-2, 8] the curve gets [0, 8] and clipped is true.
  return Relimit(Interval(std::max(limits.Min(), running.Min()), std::min(limits.Max(), running.Max())));
}

Error IsoparameterCurve::Extend(Vector3D const* points, IntervalVector3D const* box, bool extrapolate,
                                bool* flag)
{
  if (flag)
    *flag = false;
  return Curve::Extend(points, box, extrapolate, flag);
}

Error IsoparameterCurve::Split(double, IsoparameterCurve** second)
{
  *second = nullptr;
  ErrorLogger::LogError("INTERNAL ERROR:  IsoparameterCurve::Split:  Not implemented!\n");
  return Error::Not_implemented;
}

Error IsoparameterCurve::Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift)
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  // The component in the fixed direction moves the isoparameter, the other one moves the limits.
  // With direction 0 and a shift of (6, 0) the isoparameter 1 becomes 7 and the limits stay.
  isoparameter_ += shift[direction_];
  double const along = shift[Inquire_RunningDirection()];
  if (along != 0.0)
  {
    limits_ = Interval(limits_.Min() + along, limits_.Max() + along);
    // The model space curve runs by the running parameter, so it is outdated only when the limits
    // move. The image changes with either component and is flushed in both cases.
    Flush_CachedCurve();
  }
  Flush_CachedPSpaceBSplineCurve();
  return ChangeEvent(this, false).Broadcast();
}

// --- Transforms -------------------------------------------------------------------------

Error IsoparameterCurve::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  // Columns 0 to 2 are the images of the unit axes.
  double const scale = (Vector3D(matrix[0], matrix[1], matrix[2]).Magnitude() +
                        Vector3D(matrix[4], matrix[5], matrix[6]).Magnitude() +
                        Vector3D(matrix[8], matrix[9], matrix[10]).Magnitude()) / 3.0;
  // Rotations and translations leave the lengths at 1, so the tolerance is touched only by a real
  // change of size. The scale is the mean of three column lengths: 1, 1 and 4 give 2.
  bool const scaled = std::fabs(scale - 1.0) > Tolerance::Convergence;
  if (scaled)
  {
    if (tolerance_ > 0.0)
    {
      // The scaled tolerance is held between L = LargeSamePoint_ and 1000 L, but a value already
      // outside on the side it is heading for becomes the bound itself. Scaled by 0.1, a tolerance
      // of 5 L stops at L, and one of 0.5 L stays at 0.5 L.
      double lower = Tolerance::LargeSamePoint_;
      double upper = 1000.0 * Tolerance::LargeSamePoint_;
      if (scale < 1.0 && tolerance_ < lower)
        lower = tolerance_;
      if (scale >= 1.0 && tolerance_ > upper)
        upper = tolerance_;
      double const product = tolerance_ * scale;
      tolerance_ = product < lower ? lower : std::min(product, upper);
    }
    else
      Flush_CachedCurve();
  }
  // Also done without scaling, because the cached curves must follow rotations and translations.
  // The isoparameter and the limits are surface parameters and stay as they are.
  Transform_CachedCurveData(transformer, matrix, scaled, scale);
  return Error::No_errors;
}

Error IsoparameterCurve::Internal_PSpaceTransform(EntityTransformer* transformer, Surface const* surface,
                                                  TransformMatrix const& matrix)
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  // The entry of row r and column c is matrix[4c + r].
  for (int index : {1, 2, 4, 6, 8, 9})
  {
    if (matrix[index] != 0.0)
    {
      ErrorLogger::LogError(
          "IsoparameterCurve::Internal_PSpaceTransform:  Transform must contain scale and translation only!\n");
      return Error::Invalid_transform;
    }
  }
  // The factor and offset of the running parameter, kept for the limits here and for the trimmed
  // curves below.
  double scale = 0.0, shift = 0.0;
  if (direction_ == 0)
  {
    isoparameter_ = matrix[0] * isoparameter_ + matrix[12];
    scale = matrix[5];
    shift = matrix[13];
  }
  else
  {
    isoparameter_ = matrix[5] * isoparameter_ + matrix[13];
    scale = matrix[0];
    shift = matrix[12];
  }
  double const lo = scale * limits_.Min() + shift, hi = scale * limits_.Max() + shift;
  // A negative scale swaps the ends. Limits [0, 10] with scale -1 and shift 4 give 4 and -6,
  // stored as [-6, 4].
  limits_ = scale >= 0.0 ? Interval(lo, hi) : Interval(hi, lo);
  Flush_CachedCurve();
  Flush_CachedPSpaceBSplineCurve();

  // Trimmed curves that refer to this curve hold parameters of it, so they take the same scale and
  // shift.
  EntityList<Entity> trimmed;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(this, EntitySupportScanner::Relation_Child,
                                                           TrimmedCurve::Static_ClassID(), trimmed);
  Error result;
  // A failure does not stop the loop, so the remaining trimmed curves still follow; the last error
  // is the one returned.
  for (int i = 0; i < trimmed.Size(); ++i)
  {
    Error const error = static_cast<TrimmedCurve*>(trimmed[i])->Internal_PSpaceTransform(transformer, scale, shift);
    if (error != Error::No_errors)
      result = error;
  }
  return result;
}

// --- The parameter-space curve ------------------------------------------------------------

Error IsoparameterCurve::Create_PSpaceCurve(Surface const* surface, Interval const* limits, double,
                                            PSpaceCurve** curve, bool* flag, double* actualTolerance) const
{
  *curve = nullptr;
  if (flag)
    *flag = false;
  // The image is used as it is, without fitting, so the flag stays false and the reached tolerance
  // is zero.
  if (actualTolerance)
    *actualTolerance = 0.0;
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const image = Inquire_PSpaceBSplineCurve();
  if (!image)
  {
    Error const error = Inquire_CachedCurveData().error_;
    return error != Error::No_errors ? error : Error(Error::Invalid_entity);
  }
  // A copy, because the image belongs to the cache and must keep its own limits when the copy is
  // relimited.
  BSplineCurve* const copy = BSplineCurve::Downcast(EntityCopier::Copy(image, false, false));
  if (!copy)
    return Error::Insufficient_memory;
  Error relimited;
  if (limits)
  {
    Interval own = Interval::Invalid();
    copy->Inquire_Limits(own);
    // Relimits only when the ends really differ. A failure is kept and returned after the curve
    // has been made, so the caller can receive a curve together with an error.
    if (limits->Min() != own.Min() || limits->Max() != own.Max())
      relimited = copy->Relimit(*limits);
  }
  Error const made = PSpaceCurve::Create(copy, surface_.Get(), curve);
  if (made != Error::No_errors)
  {
    // Without a resulting curve nothing else refers to the copy, so it is deleted here.
    if (!*curve)
      copy->Delete();
    return made;
  }
  return relimited;
}

// --- Assignment and copying ---------------------------------------------------------------

IsoparameterCurve& IsoparameterCurve::operator=(IsoparameterCurve const& other)
{
  Entity::operator=(other);
  surface_ = other.surface_.Get();
  direction_ = other.direction_;
  isoparameter_ = other.isoparameter_;
  if (this == &other)
    return *this;
  limits_ = other.limits_;
  tolerance_ = other.tolerance_;
  if (CachedCurveData const* const record = other.cachedCurveData_.Inquire_Value())
  {
    if (cachedCurveData_.Inquire_Value())
      cachedCurveData_.Assign_Value(*record);
    else
    {
      // A record of this curve's own that refers to the other's cached curves.
      CachedCurveData mine(this);
      mine = *record;
      cachedCurveData_.Assign_Value(mine);
    }
  }
  else
    cachedCurveData_.Reset();
  return *this;
}

Entity* IsoparameterCurve::Internal_Copy() const
{
  // Assignment brings over the defining values first; the cached data are then handled in a step
  // of their own.
  IsoparameterCurve* const copy = new IsoparameterCurve;
  *copy = *this;
  Copy_CachedCurveDataInto(copy);
  return copy;
}

Error IsoparameterCurve::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  return scanner->Scan_Parent(surface_.Get(), false, false);
}

Error IsoparameterCurve::Map_EntityReferences(UIDMapper const* mapper)
{
  // Replaces the identifier read from the file by the surface itself. Until then the curve has no
  // surface to evaluate on.
  mapper->Map_ParentReference(&surface_);
  return Error::No_errors;
}

// --- The record ---------------------------------------------------------------------------

Error IsoparameterCurve::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  return error != Error::No_errors ? error : Write_NativeFields(writer);
}

Error IsoparameterCurve::Write_NativeFields(NativeFileWriter* writer) const
{
  // The order is surface, direction, isoparameter, limits, and Read_NativeFields must read the
  // same. Tolerance and cached curves are not part of the record.
  Error error = writer->WriteEntityUID(surface_.Get());
  if (error == Error::No_errors)
    error = writer->WriteUInt8(direction_);
  if (error == Error::No_errors)
    error = writer->WriteReal64(isoparameter_);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  return error;
}

Error IsoparameterCurve::Read_NativeFields(NativeFileReader const* reader, IsoparameterCurve* curve)
{
  Error error = reader->ReadEntityUID(&curve->surface_);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&curve->direction_);
  // The direction is used as an index into two-component vectors, so only 0 and 1 may pass.
  if (error == Error::No_errors && curve->direction_ > 1)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Read_Native:  Invalid direction (%d)!\n", static_cast<int>(curve->direction_)));
    error = Error::Parsing_error;
  }
  if (error == Error::No_errors)
    error = reader->ReadReal64(&curve->isoparameter_);
  if (error == Error::No_errors)
    error = reader->ReadLimits(curve->limits_);
  return error;
}

Error IsoparameterCurve::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  IsoparameterCurve* const curve = new IsoparameterCurve;
  Error const error = Read_NativeFields(reader, curve);
  if (error != Error::No_errors)
  {
    // A partly read curve is deleted and the result stays null, so the caller has nothing to clean
    // up.
    curve->Delete();
    return error;
  }
  *result = curve;
  return Error::No_errors;
}

} // namespace RQ
