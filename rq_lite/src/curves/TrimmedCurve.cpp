// TrimmedCurve: creation, relimiting and extension, the forwarding to the basis curve, the
// range-limited nearest point, the integrity check and the entity slots with the record.
#include "rq/curves/TrimmedCurve.h"

#include <algorithm>
#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Presents a stretch of another curve as a curve of its own, holding a reference to the basis and
// an interval in the basis's parameterization. Evaluation passes the parameter straight on;
// length, B-spline form, nearest point and discontinuities also bring in the interval. Relimiting
// and both kinds of extension end in Relimit, which tests the new range against the basis and
// broadcasts the change. A curve read from a file needs Map_EntityReferences before its basis can
// be used.
RQ_DEFINE_CLASSID(TrimmedCurve, Curve)

TrimmedCurve::TrimmedCurve() : basis_(this) {}

// Neither argument is tested: Read_Native passes a null basis on purpose, and Check_Integrity
// reports limits outside the basis. The answer is No_errors on each call, so Read_Native and
// Internal_Copy drop it.
Error TrimmedCurve::Create(Curve const* basis, Interval const& limits, TrimmedCurve** result)
{
  TrimmedCurve* const curve = new TrimmedCurve; // entities leave through Delete
  curve->limits_ = limits;
  // The reference observes the basis; it never changes the basis curve itself.
  curve->basis_ = const_cast<Curve*>(basis);
  *result = curve;
  return Error::No_errors;
}

Error TrimmedCurve::Relimit(Interval const& limits)
{
  Curve const* const basis = basis_.Get();
  if (!basis)
    return Error::Invalid_entity;
  Interval whole = Interval::Invalid();
  basis->Inquire_Limits(whole);
  // Negating the whole condition also refuses a NaN bound, since comparisons with NaN are false.
  // With a basis over [0, 10], [2, 8] passes, while [-1, 5] fails and leaves the old range in
  // place.
  if (!(limits.Min() >= whole.Min() && limits.Max() <= whole.Max()))
    return Error::Parameter_outofrange;
  limits_ = limits;
  // The limits are stored before the broadcast, so an observer asking for the range gets the new
  // one. A failing broadcast does not restore the old range.
  return ChangeEvent(this, false).Broadcast();
}

char const* TrimmedCurve::Inquire_Description() const
{
  return "Trimmed Curve";
}

Error TrimmedCurve::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return Inquire_CachedFormExtentBox(box, "TrimmedCurve::Inquire_ExtentBox", Error::Invalid_entity);
}

Error TrimmedCurve::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Curve const* const basis = basis_.Get();
  if (!basis)
  {
    ErrorLogger::LogError("TrimmedCurve::Check_Integrity:  Base Curve is NULL\n");
    return Error::Invalid_entity;
  }
  Interval whole = Interval::Invalid();
  basis->Inquire_Limits(whole);
  if (whole.Min() <= limits_.Min() && limits_.Max() <= whole.Max())
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf(
      "TrimmedCurve::Check_Integrity:  Limits too large!!\n\tLimits = %s, Base Curve Limits = %s\n",
      limits_.ToCharString().ConstData(), whole.ToCharString().ConstData()));
  return Error::Parameter_outofrange;
}

TrimmedCurve* TrimmedCurve::Copy(bool share) const
{
  return static_cast<TrimmedCurve*>(Entity::Copy(share));
}

Error TrimmedCurve::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window,
                                                 bool* stop, IsectProjPoint* result) const
{
  // Invalidated first, so the early returns below leave no old hit behind. With a window given,
  // stop must not be null.
  result->Invalidate();
  if (window)
    *stop = false;
  Curve const* const basis = basis_.Get();
  if (!basis)
    return Error::Invalid_entity;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->Compute_CoordLimitedMinimumDistance)
    return BSplineCurveServices::Report_Missing("TrimmedCurve::Compute_CoordMinimumDistance");
  Error const error =
      services->Compute_CoordLimitedMinimumDistance(basis, point, &limits_, window, stop, result);
  // The service searched the basis, so a hit is relabelled as lying on this curve; its parameter
  // needs no conversion.
  if (result->end1.entity)
    result->end1.entity = this;
  return error;
}

// The result is the lower limit, the basis discontinuities inside the range, then the upper limit:
// limits [2, 8] with basis values 0, 3, 8, 10 give 2, 3, 8. Without a basis both arrays come back
// empty.
void TrimmedCurve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const
{
  parameters.Clear();
  if (orders)
    orders->Clear();
  Curve const* const basis = basis_.Get();
  if (!basis)
    return;
  int endOrder = -1;
  if (orders)
    endOrder = Inquire_Periodic(nullptr) ? 1 : (Inquire_Closed() ? 0 : -1);
  basis->Inquire_Discontinuities(parameters, orders);
  // Values this close to a limit are dropped, because the limit itself is added below and would
  // otherwise appear almost twice.
  double const margin = 2.0 * Tolerance::Convergence;
  // Walking backwards keeps Remove from shifting the entries still to be visited.
  for (int i = parameters.Size() - 1; i >= 0; i--)
  {
    if (parameters[i] < limits_.Min() + margin || parameters[i] > limits_.Max() - margin)
    {
      parameters.Remove(i);
      if (orders && i < orders->Size())
        orders->Remove(i);
    }
  }
  parameters.Insert(0, 1, limits_.Min());
  parameters.Append(limits_.Max());
  // Both limits are already in the parameters, so Size() - 2 is the interior count: for 2, 3, 8
  // one order must be there before endOrder goes to both ends.
  if (orders)
  {
    // A basis that reported fewer orders than parameters gets open interior entries.
    while (orders->Size() < parameters.Size() - 2)
      orders->Append(-1);
    orders->Insert(0, 1, endOrder);
    orders->Append(endOrder);
  }
}

Error TrimmedCurve::Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                                double* parameter) const
{
  Curve const* const basis = basis_.Get();
  if (!basis)
    return Error::Invalid_entity;
  return basis->Compute_ParameterFromLength(limits ? limits : &limits_, tolerance, length, parameter);
}

// Grows the range and refuses to pull either end inwards. With primary [2, 8], a basis over [0,
// 10] and a request for [1, 12], a caller passing clamped gets [1, 10] and true; with a null
// clamped the call fails and [2, 8] stays.
Error TrimmedCurve::Extend(Interval const& limits, bool, bool* clamped)
{
  if (clamped)
    *clamped = false;
  Curve const* const basis = basis_.Get();
  if (!basis)
    return Error::Invalid_entity;
  if (limits.Min() > limits_.Min() || limits.Max() < limits_.Max())
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "TrimmedCurve::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
        Inquire_Description(), limits_.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  Interval whole = Interval::Invalid();
  basis->Inquire_Limits(whole);
  Interval wanted = limits;
  if (wanted.Min() < whole.Min() || wanted.Max() > whole.Max())
  {
    if (!clamped)
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "TrimmedCurve::Extend:  Limits too large!!\n\tNew Limits = %s, Base Curve Limits = %s\n",
          limits.ToCharString().ConstData(), whole.ToCharString().ConstData()));
      return Error::Parameter_outofrange;
    }
    *clamped = true;
    wanted = Interval(std::max(wanted.Min(), whole.Min()), std::min(wanted.Max(), whole.Max()));
  }
  return Relimit(wanted);
}

Error TrimmedCurve::Extend(Vector3D const*, IntervalVector3D const*, bool, bool* clamped)
{
  if (clamped)
    *clamped = false;
  Curve const* const basis = basis_.Get();
  if (!basis)
    return Error::Invalid_entity;
  ErrorLogger::LogWarning("TrimmedCurve::Extend:  Using primary interval of base Curve for geometric extension!\n");
  Interval whole = Interval::Invalid();
  basis->Inquire_Limits(whole);
  return Relimit(whole);
}

// The parameter is not held to limits_: with limits [2, 8], a t of 9 still goes to the basis,
// whose answer is returned.
Error TrimmedCurve::Evaluate(double t, Vector3D& point) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* const basis = basis_.Get();
  return basis ? basis->Evaluate(t, point) : Error::Invalid_entity;
}

Error TrimmedCurve::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* const basis = basis_.Get();
  return basis ? basis->Evaluate_Derivative(t, point, first) : Error::Invalid_entity;
}

Error TrimmedCurve::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                                           Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* const basis = basis_.Get();
  return basis ? basis->Evaluate_2ndDerivative(t, point, first, second) : Error::Invalid_entity;
}

Error TrimmedCurve::Compute_Length(Interval const* limits, double tolerance, double* length) const
{
  Curve const* const basis = basis_.Get();
  return basis ? basis->Compute_Length(limits ? limits : &limits_, tolerance, length) : Error::Invalid_entity;
}

Error TrimmedCurve::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

Error TrimmedCurve::Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                                   bool* reparameterized, double* deviation) const
{
  Curve const* const basis = basis_.Get();
  if (!basis)
  {
    *result = nullptr;
    return Error::Invalid_entity;
  }
  return basis->Create_BSpline(limits ? limits : &limits_, tolerance, result, reparameterized, deviation);
}

// The geometry lies in the basis and the limits are parameter values, so a transform in space
// changes nothing stored here.
Error TrimmedCurve::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

Entity* TrimmedCurve::Internal_Copy() const
{
  TrimmedCurve* copy = nullptr;
  Create(basis_.Get(), limits_, &copy);
  return copy;
}

Error TrimmedCurve::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  return scanner->Scan_Parent(basis_.Get(), false, false);
}

Error TrimmedCurve::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_ParentReference(&basis_);
  return Error::No_errors;
}

// Read_Native takes the limits and then the basis UID, so the order must stay the same in both.
Error TrimmedCurve::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(basis_.Get());
  return error;
}

Error TrimmedCurve::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  // Reading the limits before the curve is made means a failure here has nothing to delete.
  Interval limits = Interval::Invalid();
  Error const error = reader->ReadLimits(limits);
  if (error != Error::No_errors)
    return error;
  TrimmedCurve* curve = nullptr;
  Create(nullptr, limits, &curve);
  Error const uid = reader->ReadEntityUID(&curve->basis_);
  if (uid != Error::No_errors)
  {
    curve->Delete();
    return uid;
  }
  *result = curve;
  return Error::No_errors;
}

// Maps each bound t to scale * t + shift. A negative scale reverses the bounds, hence the swap:
// [2, 8] with scale -2 and shift 0 becomes [-16, -4]. Relimit's test and broadcast are not
// involved.
Error TrimmedCurve::Internal_PSpaceTransform(EntityTransformer*, double scale, double shift)
{
  if (scale >= 0.0)
    limits_ = Interval(scale * limits_.Min() + shift, scale * limits_.Max() + shift);
  else
    limits_ = Interval(scale * limits_.Max() + shift, scale * limits_.Min() + shift);
  return Error::No_errors;
}

} // namespace RQ
