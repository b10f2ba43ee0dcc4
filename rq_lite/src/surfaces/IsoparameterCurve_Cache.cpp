// IsoparameterCurve: the cache record of the two derived curves (the parameter-space image
// and the surface's own 3-D curve), its lazy build, discarding and carrying along, the
// tolerance, and the integrity check.
#include "rq/surfaces/IsoparameterCurve.h"

#include "SurfaceListsCurve.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "rq/base/ThreadMessageCount.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Conic.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/Line.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"

namespace RQ
{

// --- The record ---------------------------------------------------------------------------

IsoparameterCurve::CachedCurveData::CachedCurveData(IsoparameterCurve const* owner)
{
  // A null owner is only logged: the record is still made, but its mutual reference to the
  // parameter-space image then has no owning entity.
  if (!owner)
    ErrorLogger::LogError("INTERNAL ERROR:  MutualEntityReference::MutualEntityReference:  owningEntity must be non-NULL!\n");
  else
    pspaceBSplineCurve_.Assign_OwningEntity(const_cast<IsoparameterCurve*>(owner));
}

// Copies the curves, tolerance and error but not quiet_ or source_, so the proof that a record may
// be reused stays with the record that was built.
IsoparameterCurve::CachedCurveData::CachedCurveData(CachedCurveData const& other)
  : actualTolerance_(other.actualTolerance_), error_(other.error_)
{
  // The owner is taken over before the image is assigned, so the mutual reference already knows
  // its owning entity when it receives its target.
  if (Entity* const owner = other.pspaceBSplineCurve_.Inquire_OwningEntity())
    pspaceBSplineCurve_.Assign_OwningEntity(owner);
  pspaceBSplineCurve_ = other.pspaceBSplineCurve_.Get();
  cachedCurve_ = other.cachedCurve_.Get();
}

IsoparameterCurve::CachedCurveData& IsoparameterCurve::CachedCurveData::operator=(CachedCurveData const& other)
{
  // Assignment leaves the owner of the image reference as it is. Copy_CachedCurveDataInto relies
  // on this: it constructs a record owned by the copy and then assigns the source's contents to
  // it.
  pspaceBSplineCurve_ = other.pspaceBSplineCurve_.Get();
  cachedCurve_ = other.cachedCurve_.Get();
  actualTolerance_ = other.actualTolerance_;
  error_ = other.error_;
  // source_ is not assigned and may still describe what this record held before, so the flag must
  // go down or Reusable_CachedCurveData could match the new curves against the old inputs.
  quiet_ = false;
  return *this;
}

IsoparameterCurve::CachedCurveData::~CachedCurveData()
{
  // The 3-D curve is released before the B-spline.
  cachedCurve_ = nullptr;
  pspaceBSplineCurve_ = nullptr;
}

// --- Building -----------------------------------------------------------------------------

IsoparameterCurve::CachedCurveData IsoparameterCurve::Compute_CachedCurveData(IsoparameterCurve const* curve)
{
  // Taken before anything is built, so that a message logged by either of the two builds below
  // shows as a changed count.
  std::uint64_t const messages = ThreadMessageCount::Inquire();
  CachedCurveData record(curve);
  BSplineCurve* image = nullptr;
  // Both curves are attempted even if the first fails. An error from the 3-D curve replaces the
  // image's error, while a 3-D success leaves the image's error standing, so error_ is No_errors
  // only when both succeeded.
  record.error_ = curve->Compute_CachedPSpaceBSplineCurve(&image);
  record.pspaceBSplineCurve_ = image;
  Curve* cached = nullptr;
  Error const made = curve->Compute_CachedCurve(curve->tolerance_, &cached, &record.actualTolerance_);
  if (made != Error::No_errors)
    record.error_ = made;
  record.cachedCurve_ = cached;
  // A build that failed or logged something is not marked quiet: reusing its record would skip the
  // build and with it the messages that a fresh one would log.
  if (record.error_ == Error::No_errors && ThreadMessageCount::Inquire() == messages)
  {
    record.quiet_ = true;
    // Stamps the record with the inputs it was built from and the current event generation, which
    // Reusable_CachedCurveData compares one by one.
    record.source_ = CachedCurveData::Source{curve->surface_.Get(), curve->direction_, curve->isoparameter_,
                                             curve->limits_, curve->tolerance_, Event::Inquire_Generation()};
  }
  return record;
}

namespace
{

// Compares representations, not values: 0.0 and -0.0 count as different although == calls them
// equal, and a NaN matches a NaN with the same bits. Reuse thus requires exactly the same input.
bool SameBits(double a, double b)
{
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool SameBits(Interval const& a, Interval const& b)
{
  return SameBits(a.Min(), b.Min()) && SameBits(a.Max(), b.Max());
}

} // namespace

// Tells whether the present record can stand in for a fresh build over the given limits. It never
// builds one: with no record, or one not marked quiet, the answer is false. The given limits must
// also match the curve's own bit for bit.
bool IsoparameterCurve::Reusable_CachedCurveData(Interval const& limits) const
{
  CachedCurveData const* const record = cachedCurveData_.Inquire_Value();
  if (!record || !record->quiet_)
    return false;
  CachedCurveData::Source const& source = record->source_;
  return source.surface == surface_.Get() && source.direction == direction_ &&
         SameBits(source.isoparameter, isoparameter_) && SameBits(source.limits, limits_) && SameBits(limits, limits_) &&
         SameBits(source.tolerance, tolerance_) && source.generation == Event::Inquire_Generation();
}

namespace
{

// The image through the line's exact form: the 3-D degree-1 B-spline of the line over the
// limits, moved into the parameter plane. It is the general way, taken for limits or an
// isoparameter that are not finite.
Error Make_PSpaceImageThroughLine(Vector3D const& origin, Vector3D const& axis, Interval const& limits,
                                  BSplineCurve** bspline)
{
  Line* line = nullptr;
  Error error = Line::Create(origin, axis, limits, &line);
  if (error != Error::No_errors)
    return error;
  // The line's exact form is made by the B-spline layer, which this layer links.
  BSplineServices::Install();
  BSplineCurve* made = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  error = line->Create_BSpline(nullptr, 0.0, &made, &reparameterized, &deviation);
  // The line is only a means to the B-spline and is deleted before the error is looked at, so
  // neither outcome leaks it.
  line->Delete();
  if (error != Error::No_errors)
  {
    // A failed conversion may still have handed back a curve, which nobody else would delete.
    if (made)
      made->Delete();
    return error;
  }
  error = made->Make_ParameterSpaceBSpline();
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *bspline = made;
  // The caller's pointer is written only on this path; on the error returns it keeps the null set
  // by Compute_CachedPSpaceBSplineCurve.
  return Error::No_errors;
}

// The same B-spline made at once in the parameter plane: one degree-1 Bezier piece whose
// knots are the limits and whose control points are the (u, v) of the line's points there,
// each computed as the line evaluates it. With finite values the line's 3-D form lies in
// the plane z = 0, so the general way keeps exactly these values and cannot refuse them.
Error Make_PSpaceImage(Vector3D const& origin, Vector3D const& axis, Interval const& limits, BSplineCurve** bspline)
{
  BSplineCurve* made = nullptr;
  Error const error = BSplineCurve::Create_Bezier(&made, 2, 1, 2, false, true);
  if (error != Error::No_errors)
    return error;
  BSpline& data = made->bsplineData;
  for (int k = 0; k < 2; ++k)
  {
    double const t = limits[k];
    Vector3D const point = Vector3D::Combine(origin, 1.0, axis, t);
    data.knots[0][k] = t;
    // Only the first two coordinates are stored. The third is zero, as both origin and axis have a
    // zero there, and the stride gives the distance between the two control points in the array.
    data.controlPoints[k * data.cpStride[0]] = point[0];
    data.controlPoints[k * data.cpStride[0] + 1] = point[1];
  }
  *bspline = made;
  return Error::No_errors;
}

} // namespace

Error IsoparameterCurve::Compute_CachedPSpaceBSplineCurve(BSplineCurve** bspline) const
{
  *bspline = nullptr;
  // Describes the curve as a line in the parameter plane whose running coordinate equals the curve
  // parameter. With direction_ 0, running direction 1, isoparameter 0.3 and limits [1, 2], origin
  // is (0.3, 0, 0) and axis (0, 1, 0), which gives the control points (0.3, 1) and (0.3, 2) at the
  // knots 1 and 2.
  Vector3D origin(0.0, 0.0, 0.0), axis(0.0, 0.0, 0.0);
  origin[direction_] = isoparameter_;
  axis[Inquire_RunningDirection()] = 1.0;
  // isfinite is false for NaN as well as for infinities, so one such value is enough to send the
  // image the general way, where the line or its conversion can refuse it with an error.
  if (std::isfinite(isoparameter_) && std::isfinite(limits_.Min()) && std::isfinite(limits_.Max()))
    return Make_PSpaceImage(origin, axis, limits_, bspline);
  return Make_PSpaceImageThroughLine(origin, axis, limits_, bspline);
}

// Has the surface make the 3-D curve, then brings that curve to exactly limits_, so that it and
// the parameter-space image run over the same parameter range.
Error IsoparameterCurve::Compute_CachedCurve(double tolerance, Curve** curve, double* actualTolerance) const
{
  *curve = nullptr;
  *actualTolerance = 0.0;
  Surface const* const surface = surface_.Get();
  if (!surface)
    return Error::Invalid_entity;
  Error error = surface->Internal_Create_CurveFromIsoparameter(isoparameter_, direction_, &limits_, tolerance,
                                                               curve, actualTolerance);
  if (error != Error::No_errors)
    return error;
  Curve* const made = *curve;
  // Success without a curve is turned into an error here, so No_errors from this method implies a
  // non-null curve.
  if (!made)
    return Error::Invalid_entity;
  if (made->Inquire_Bound())
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  IsoparameterCurve::Compute_CachedCurve:  Cached Curve (%s) is bound!\n",
        made->Inquire_Description()));
    // The curve is not deleted, since something else binds it, and it stays in *curve;
    // Compute_CachedCurveData records it together with this error.
    return Error::Weakly_bound;
  }
  Interval own = Interval::Invalid();
  made->Inquire_Limits(own);
  // The comparison is exact: a limit that is off by a single rounding step still goes through the
  // relimiting below.
  if (own.Min() == limits_.Min() && own.Max() == limits_.Max())
    return Error::No_errors;

  // Relimiting is done through the concrete type, found by downcasting. A kind of curve that is
  // not in this chain is usable only if the surface already made it with the exact limits;
  // otherwise it ends in the error branch.
  if (BSplineCurve* const bspline = BSplineCurve::Downcast(made))
  {
    error = bspline->Relimit(limits_);
    if (error == Error::No_errors)
    {
      // Relimit can succeed and still leave end knots that differ slightly from the request. The
      // knots are then remapped onto limits_, so that the ends agree exactly.
      bspline->Inquire_Limits(own);
      if (own.Min() != limits_.Min() || own.Max() != limits_.Max())
        error = bspline->bsplineData.Remap_Knots(0, limits_);
    }
  }
  else if (Line* const line = Line::Downcast(made))
    error = line->Relimit(limits_);
  else if (Circle* const circle = Circle::Downcast(made))
    error = circle->Relimit(limits_);
  else if (Ellipse* const ellipse = Ellipse::Downcast(made))
    error = ellipse->Relimit(limits_);
  else if (Conic* const conic = Conic::Downcast(made))
    error = conic->Relimit(limits_);
  else
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  IsoparameterCurve::Compute_CachedCurve:  Unable to relimit cached Curve (%s)\n",
        made->Inquire_Description()));
    error = Error::Invalid_entity;
  }
  if (error != Error::No_errors)
  {
    // The curve was found unbound above, so it is deleted here, and the pointer is cleared so that
    // the caller does not record a deleted curve.
    made->Delete();
    *curve = nullptr;
  }
  return error;
}

// --- Queries ------------------------------------------------------------------------------

IsoparameterCurve::CachedCurveData const& IsoparameterCurve::Inquire_CachedCurveData() const
{
  // Value supplies a record to dereference, whereas Inquire_Value may give null and is used where
  // a missing record must not be built. The reference should not be held across a flush, which
  // resets the record.
  return *cachedCurveData_.Value(this);
}

BSplineCurve const* IsoparameterCurve::Inquire_PSpaceBSplineCurve() const
{
  // Null when the image could not be built. The reason is not given here but through the record's
  // error, which Inquire_CachedCurve returns.
  return Inquire_CachedCurveData().pspaceBSplineCurve_.Get();
}

Error IsoparameterCurve::Inquire_CachedCurve(Curve const** curve, double* actualTolerance) const
{
  // The error covers the whole record, so it may stem from the parameter-space image while *curve
  // is a good 3-D curve; a non-null curve alone does not mean success.
  CachedCurveData const& record = Inquire_CachedCurveData();
  *curve = record.cachedCurve_.Get();
  if (actualTolerance)
    *actualTolerance = record.actualTolerance_;
  return record.error_;
}

Error IsoparameterCurve::Inquire_ActualTolerance(double* actualTolerance) const
{
  CachedCurveData const& record = Inquire_CachedCurveData();
  *actualTolerance = record.actualTolerance_;
  return record.error_;
}

// --- Changes ------------------------------------------------------------------------------

Error IsoparameterCurve::Assign_Tolerance(double tolerance)
{
  // An unchanged tolerance keeps the cache and sends no event.
  if (tolerance == tolerance_)
    return Error::No_errors;
  tolerance_ = tolerance;
  // The old curves go before the broadcast, so a listener that asks for the curve during it gets
  // one made with the new tolerance.
  Flush_CachedCurve();
  return ChangeEvent(this, false).Broadcast();
}

Error IsoparameterCurve::Flush_CachedCurve()
{
  // Both curves share one record, so this drops the parameter-space image as well, just as
  // Flush_CachedPSpaceBSplineCurve drops the 3-D curve.
  cachedCurveData_.Reset();
  return Error::No_errors;
}

Error IsoparameterCurve::Flush_CachedPSpaceBSplineCurve()
{
  cachedCurveData_.Reset();
  return Error::No_errors;
}

void IsoparameterCurve::Transform_CachedCurveData(EntityTransformer* transformer, TransformMatrix const& matrix,
                                                  bool scaled, double scale)
{
  // With no record there is nothing to carry along; a later query builds it from the state the
  // curve has then.
  CachedCurveData const* const record = cachedCurveData_.Inquire_Value();
  if (!record)
    return;
  // The copy keeps the cached curves alive while the record may be discarded.
  CachedCurveData copy(*record);
  Curve* const cached = copy.cachedCurve_.Get();
  if (!cached)
  {
    // A record without a 3-D curve comes from a failed build. Dropping it lets the next query try
    // again after the transformation.
    Flush_CachedCurve();
    return;
  }
  // The actual tolerance is a distance in space and grows with the geometry: 0.001 under a scale
  // of 2 becomes 0.002. The image lies in the parameter plane and is not transformed.
  if (scaled)
    copy.actualTolerance_ *= scale;
  // After a failure the 3-D curve can no longer be trusted to match the surface, so the record is
  // discarded and rebuilt on demand.
  if (transformer->Internal_Transform(cached, matrix) != Error::No_errors)
    Flush_CachedCurve();
  else
    cachedCurveData_.Assign_Value(copy);
}

void IsoparameterCurve::Copy_CachedCurveDataInto(IsoparameterCurve* copy) const
{
  CachedCurveData const* const record = cachedCurveData_.Inquire_Value();
  if (!record)
    return;
  // This local record holds the source's curves while they are duplicated below.
  CachedCurveData const source(*record);
  copy->cachedCurveData_.Reset();
  CachedCurveData own(copy);
  // Brings in the source's curves, tolerance and error but keeps `copy` as owner. For the moment
  // both records refer to the same curves, and the next two steps replace each non-null one by a
  // duplicate, so that the two isoparameter curves end up sharing neither.
  own = source;
  if (BSplineCurve* const image = own.pspaceBSplineCurve_.Get())
    own.pspaceBSplineCurve_ = BSplineCurve::Downcast(EntityCopier::Copy(image, false, false));
  if (Curve* const cached = own.cachedCurve_.Get())
    own.cachedCurve_ = Curve::Downcast(EntityCopier::Copy(cached, false, false));
  copy->cachedCurveData_.Assign_Value(own);
}

// --- The integrity check ------------------------------------------------------------------

namespace
{

// The isoparameter lies in the surface's interval `held` of its direction, or a whole
// number of periods away from it on a surface periodic there; else the message and 2051.
Error Check_Isoparameter(Surface const* surface, unsigned char direction, Interval const& held, double isoparameter)
{
  if (held.Min() <= isoparameter && isoparameter <= held.Max())
    return Error::No_errors;
  char const* const description = surface->Inquire_Description();
  Interval period = Interval::Invalid();
  if (!surface->Inquire_Periodic(direction, &period))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Check_Integrity:  Isoparameter outside primary interval of non-periodic %s!\n"
        "\tSurface interval = %s\n\tIsoparameter = %9.5f\n",
        description, held.ToCharString().ConstData(), isoparameter));
    return Error::Parameter_outofrange;
  }
  // Shifts the value by whole periods to the place nearest the middle of the interval; if that
  // misses the interval, no other shift would fit. With period [0, 1] and interval [0.2, 0.6], 2.3
  // becomes 0.3 and passes, while 2.8 becomes 0.8 and is refused.
  double const closest =
      PeriodicGeometry::Compute_ClosestPeriodicParameter(period, 0.5 * (held.Min() + held.Max()), isoparameter);
  if (held.Min() <= closest && closest <= held.Max())
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
      "IsoparameterCurve::Check_Integrity:  Periodically shifted isoparameter outside limited interval of periodic %s!\n"
      "\tSurface interval = %s\n\tShifted isoparameter = %9.5f\n",
      description, held.ToCharString().ConstData(), closest));
  return Error::Parameter_outofrange;
}

// The limits lie in the surface's running interval, or (on a surface periodic in the
// running direction) span at most one period of a surface that covers a whole period, or
// fit its interval once shifted by whole periods; else the message and 2051.
Error Check_Limits(Surface const* surface, unsigned char running, Interval const& interval, Interval const& limits)
{
  if (interval.Min() <= limits.Min() && limits.Max() <= interval.Max())
    return Error::No_errors;
  char const* const description = surface->Inquire_Description();
  Interval period = Interval::Invalid();
  if (!surface->Inquire_Periodic(running, &period))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Check_Integrity:  Limits lie outside primary interval of non-periodic %s!!\n"
        "\tSurface interval = %s\n\tActual = %s\n",
        description, interval.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  if (interval.Min() == period.Min() && interval.Max() == period.Max())
  {
    // On a full period only the width matters, because the curve may cross the seam: with period
    // [0, 1], limits [0.7, 1.4] pass although no whole shift puts them inside [0, 1].
    if (limits.Width() <= period.Width())
      return Error::No_errors;
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Check_Integrity:  Limits span more than one period of periodic %s!!\n"
        "\tPrimary = %s\n\tActual = %s\n",
        description, period.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  // One shift, found from the two midpoints, moves both ends and so keeps the width. With period
  // [0, 1] and interval [0.2, 0.8], limits [2.3, 2.7] shift by -2 to [0.3, 0.7] and pass; [2.3,
  // 2.9] become [0.3, 0.9] and fail.
  double const shift = PeriodicGeometry::Compute_PeriodicParameterShift(
      period, 0.5 * (interval.Min() + interval.Max()), 0.5 * (limits.Min() + limits.Max()));
  Interval const shifted(limits.Min() + shift, limits.Max() + shift);
  if (interval.Min() <= shifted.Min() && shifted.Max() <= interval.Max())
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
      "IsoparameterCurve::Check_Integrity:  Periodically shifted limits lie outside limited interval of periodic %s!!\n"
      "\tSurface Interval = %s\n\tShifted Curve Limits = %s\n",
      description, interval.ToCharString().ConstData(), shifted.ToCharString().ConstData()));
  return Error::Parameter_outofrange;
}

} // namespace

Error IsoparameterCurve::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is only emptied; what the check finds is told by the return value and the logged
  // messages.
  if (errors)
    errors->Clear();
  Surface const* const surface = surface_.Get();
  if (!surface)
    return Error::Invalid_entity;
  // The link must hold both ways: the curve refers to its surface, and the surface must list the
  // curve among its own.
  if (!Surface_ListsCurve(surface_, this))
  {
    ErrorLogger::LogError(
        "INTERNAL ERROR:  IsoparameterCurve::Check_Integrity:  Surface does not point to this IsoparameterCurve!\n");
    return Error::Invalid_entity;
  }
  IntervalVector2D box;
  // The checks run in a chain in which the first error stops the later ones and is the one
  // returned.
  Error error = surface->Inquire_Limits(box);
  if (error == Error::No_errors)
    error = Check_Isoparameter(surface, direction_, box[direction_], isoparameter_);
  unsigned char const running = Inquire_RunningDirection();
  if (error == Error::No_errors)
    error = Check_Limits(surface, running, box[running], limits_);
  if (error != Error::No_errors)
    return error;
  // Also catches reversed limits, which can pass the range check: [0.6, 0.4] on a surface interval
  // [0, 1] meets both of its comparisons, but its width of -0.2 fails here.
  if (limits_.Max() - limits_.Min() <= Tolerance::Convergence)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "IsoparameterCurve::Check_Integrity:  Limits too small!!\n\tSurface limits = %s\n\tIsoparameterCurve limits = %s\n",
        box[running].ToCharString().ConstData(), limits_.ToCharString().ConstData()));
    return Error::Interval_too_small;
  }
  return Error::No_errors;
}

} // namespace RQ
