// Ellipse: creation, the closed-form evaluators, the exact rational Bezier form and its
// parameter maps, the queries on the cached form, limits, extension and the entity slots.
#include "rq/curves/Ellipse.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AngularArc.h"
#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Keeps an ellipse as a frame, two radii and a range of angles in degrees, and evaluates points
// and derivatives straight from cosine and sine. Create_BSpline turns a range into exact rational
// quadratic pieces over the parameter 0 to 1, and two maps carry values between angle and that
// parameter; all three take their piece count from the same method, so they must change together.
// Distance queries, and lengths inside the limits, go to a cached curve form and translate
// parameters on the way. Relimit checks a new range and broadcasts the change; both Extend
// overloads end there, while copying and reading set the range directly.
RQ_DEFINE_CLASSID(Ellipse, Curve)

Interval const Ellipse::primaryInterval_ = AngularArc::primaryInterval;

namespace
{

constexpr double degree = 0.017453292519943295;  // pi / 180
constexpr double radian = 57.29577951308232;     // 180 / pi

// Tests only the width, so a full turn may start at any angle: 30 to 390 counts as well as 0 to
// 360.
bool Is_FullPeriod(Interval const& limits)
{
  return std::fabs(limits.Width() - AngularArc::primaryInterval.Width()) <= Tolerance::SameAngle;
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------

Error Ellipse::Create(Frame const& frame, double majorRadius, double minorRadius, Ellipse** result)
{
  Ellipse* const ellipse = new Ellipse; // entities leave through Delete, which destroys them
  ellipse->frame_ = frame;
  ellipse->majorRadius_ = majorRadius;
  ellipse->minorRadius_ = minorRadius;
  ellipse->limits_ = primaryInterval_;
  *result = ellipse;
  return Error::No_errors;
}

// Uses the circle's radius for both half axes, then narrows the full turn that Create sets to the
// circle's own range.
Error Ellipse::Create_From_Circle(Circle const* circle, Ellipse** result)
{
  Error const error = Create(circle->Inquire_Frame(), circle->Inquire_Radius(),
                             circle->Inquire_Radius(), result);
  if (error != Error::No_errors)
    return error;
  Interval limits;
  circle->Inquire_Limits(limits);
  (*result)->Relimit(limits); // a rejected range keeps the full ellipse and its message
  return Error::No_errors;
}

// ---- Limits and parameters ---------------------------------------------------------------

Error Ellipse::Relimit(Interval const& limits)
{
  Error const error = AngularArc::Check_Width("Ellipse::Relimit", limits);
  if (error != Error::No_errors)
    return error;
  // Stored only after the check, so a refused range leaves the old limits in force. The broadcast
  // comes last so that listeners see the new range.
  limits_ = limits;
  return ChangeEvent(this, false).Broadcast();
}

// Returns the ellipse's own parameter, not the geometric angle. A point (a cos t, b sin t) gives
// atan2(ab sin t, ab cos t) = t: with radii 2 and 1, the local point (1.414, 0.707) gives 45
// degrees. The part of the offset normal to the plane drops out, and a point off the curve gets
// the parameter of its ray from the centre.
double Ellipse::Point_Compute_Parameter(Vector3D const& point) const
{
  Vector3D d = point;
  d -= frame_.Origin();
  double const length = d.Magnitude();
  // Scaling both atan2 arguments alike leaves the angle unchanged. The test avoids dividing by a
  // vanishing length, and a point exactly at the centre ends up with parameter 0.
  if (length > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    d /= length;
  double t = std::atan2(d.DotProduct(frame_.YAxis()) * majorRadius_,
                        d.DotProduct(frame_.XAxis()) * minorRadius_) * radian;
  if (t < 0.0)
    t += 360.0;
  // A tiny negative angle rounds up to the full turn: that is the start.
  return t < 360.0 ? t : 0.0;
}

// Number of pieces of at most 90 degrees, give or take SameAngle: 90 gives 1, 91 gives 2 and 360
// gives 4. A zero width still gives one piece, while clearly reversed ranges give 0, which callers
// treat as unusable.
int Ellipse::Limits_Compute_BSplineCurveNumSegs(Interval const& limits)
{
  // Taking off the tolerance first keeps an exact multiple of 90 from opening one more piece: 360
  // comes out just under 4, is cut to 3, and the added 1 makes 4.
  double const pieces = (limits.Width() - Tolerance::SameAngle) / 90.0;
  // Beyond the range of int (or not a number) the count is meaningless; keep the
  // conversion defined.
  if (!(pieces > -2.0))
    return 0;
  if (pieces >= static_cast<double>(INT_MAX - 1))
    return INT_MAX;
  return static_cast<int>(pieces) + 1;
}

// The exact form runs from 0 to 1 whatever range of angles it covers, hence the ignored argument.
Interval Ellipse::Limits_Compute_BSplineCurveLimits(Interval const&)
{
  return Interval::Unit();
}

// Maps an angle to the exact form's parameter: find the piece holding the angle, then solve for
// the place in it. The two are not proportional inside a piece, because a rational quadratic does
// not run at constant angular speed; they agree at piece ends and middles. With limits 0 to 360, t
// = 450 becomes angle 90 plus one period, falls at the start of piece 1 of 4, and returns 1.25.
double Ellipse::Parameter_Compute_BSplineCurveParameter(Interval const& limits, double t)
{
  double angle = t;
  double periods = 0.0;
  if (!limits.ContainsValue(t))
  {
    // An angle outside the limits is first moved by whole turns to the copy nearest the middle of
    // the range. Only a full turn counts the turns taken off, since only then does the form repeat
    // with period 1.
    angle = PeriodicGeometry::Compute_ClosestPeriodicParameter(primaryInterval_, limits.Midpoint(), t);
    if (Is_FullPeriod(limits))
      periods = std::floor((t - angle) / 360.0 + 0.5);
  }
  int const n = Limits_Compute_BSplineCurveNumSegs(limits);
  if (n < 1)
    return 0.0;
  double const width = limits.Width();
  // Half the angle of one piece, in degrees; its cosine is the weight of the piece's middle
  // control point.
  double const h = width / (2.0 * n);
  double const w = std::cos(degree * h);
  double const r = width <= 1e-20 ? 0.5 : (angle - limits.Min()) / width;
  double jr = std::floor(r * n);
  // Clamping keeps the upper limit, where r * n equals n, in the last piece instead of one past
  // it.
  jr = jr < 0.0 ? 0.0 : (jr > n - 1.0 ? n - 1.0 : jr);
  int const j = static_cast<int>(jr);
  Interval const piece(static_cast<double>(j) / n, static_cast<double>(j + 1) / n);

  // Where the piece's point, seen from the piece's middle direction, has the sine of the
  // angle asked for: a quadratic in Bernstein form over the piece.
  double const sinDelta = std::sin(degree * (angle - limits.Min() - (2.0 * j + 1.0) * h));
  double const sigma = std::sin(degree * h);
  // With the middle direction as x axis, the unit arc's weighted heights are -sigma, 0, sigma and
  // its weights 1, w, 1. Setting height minus sinDelta times weight to zero gives these three
  // coefficients.
  double const c[3] = {-sigma - sinDelta, -w * sinDelta, sigma - sinDelta};
  // The quadratic's root in the piece in closed form (the stable one of the two formulas,
  // then one Newton step): to the rounding of the angle, as the lengths measured from it
  // need; the ends when it has none there.
  double const A = c[0] - 2.0 * c[1] + c[2], B = 2.0 * (c[1] - c[0]), C = c[0];
  // Lies outside the accepted range, so it stands for "no root" unless a branch below replaces it.
  double s = -1.0;
  // A is -2 (1 - w) sinDelta, so it vanishes at the middle of a piece. There B = 2 sigma and C =
  // -sigma, which gives s = 0.5.
  if (A == 0.0)
  {
    if (B != 0.0)
      s = -C / B;
  }
  else
  {
    double const discriminant = B * B - 4.0 * A * C;
    if (discriminant >= 0.0)
    {
      // Giving the square root the sign of B makes the two terms add instead of cancel. The other
      // root then follows from the product of the roots, C / A.
      double const q = -0.5 * (B + std::copysign(std::sqrt(discriminant), B));
      double const r1 = q / A, r2 = q != 0.0 ? C / q : r1;
      double const slack = 1e-12;
      s = r1 >= -slack && r1 <= 1.0 + slack ? r1 : r2;
    }
  }
  double u = 0.0;
  if (s >= -1e-12 && s <= 1.0 + 1e-12)
  {
    double const slope = 2.0 * A * s + B;
    // A zero slope means a double root, where the Newton step would divide by zero.
    if (slope != 0.0)
      s -= ((A * s + B) * s + C) / slope;
    s = std::min(1.0, std::max(0.0, s));
    u = piece.Min() + s * piece.Width();
  }
  else
    u = std::fabs(c[0]) < std::fabs(c[2]) ? piece.Min() : piece.Max();
  return u + periods;
}

// Inverse of Parameter_Compute_BSplineCurveParameter, on the same pieces. With limits 0 to 360, u
// = 1.25 becomes local 0.25 and one period, which is the start of piece 1, so the result is 90 +
// 360 = 450.
double Ellipse::BSplineCurveParameter_Compute_Parameter(Interval const& limits, double u)
{
  int const n = Limits_Compute_BSplineCurveNumSegs(limits);
  if (n < 1)
    return limits.Min();
  double const h = limits.Width() / (2.0 * n);
  double local = u;
  double periods = 0.0;
  if (!Interval::Unit().ContainsValue(u) && Is_FullPeriod(limits))
  {
    local = PeriodicGeometry::Compute_ClosestPeriodicParameter(Interval::Unit(), 0.5, u);
    periods = std::floor(u - local + 0.5);
  }
  double jr = std::floor(local * n);
  jr = jr < 0.0 ? 0.0 : (jr > n - 1.0 ? n - 1.0 : jr);
  int const j = static_cast<int>(jr);
  double const s = 1.0 / n <= 1e-20 ? 0.5 : (local - static_cast<double>(j) / n) * n;

  // Bernstein weights for the piece turned so that it starts at angle 0, with weighted control
  // points at angles 0, h and 2h. The common denominator is left out because atan2 needs only the
  // ratio of y to x.
  double const b0 = (1.0 - s) * (1.0 - s);
  double const b1 = 2.0 * s * (1.0 - s);
  double const b2 = s * s;
  double const x = b0 + b1 * std::cos(degree * h) + b2 * std::cos(2.0 * degree * h);
  double const y = b1 * std::sin(degree * h) + b2 * std::sin(2.0 * degree * h);
  return limits.Min() + 2.0 * j * h + std::atan2(y, x) * radian + 360.0 * periods;
}

// ---- Entity and geometry slots -----------------------------------------------------------

char const* Ellipse::Inquire_Description() const
{
  return "Ellipse";
}

Error Ellipse::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return Inquire_CachedFormExtentBox(box, "Ellipse::Inquire_ExtentBox", Error::General_unknown);
}

// Checks the range first, then the radii, and stops at the first failure. The failure is told
// through the log and the return value; the errors array is only cleared.
Error Ellipse::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error const error = AngularArc::Check_Width("Ellipse::Check_Integrity", limits_);
  if (error != Error::No_errors)
    return error;
  char const* const names[2] = {"major", "minor"};
  double const radii[2] = {majorRadius_, minorRadius_};
  // The negated comparison also catches a radius that is not a number.
  for (int k = 0; k < 2; ++k)
    if (!(radii[k] > 0.0))
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "Ellipse::Check_Integrity:  Invalid %s radius!!\n\tvalue = %f, minimum = %f\n", names[k],
          radii[k], 0.0));
      return Error::Invalid_specification;
    }
  return Error::No_errors;
}

Ellipse* Ellipse::Copy(bool share) const
{
  return static_cast<Ellipse*>(Entity::Copy(share));
}

// The search runs on the cached form, so its answer names that form and uses that form's
// parameter. A caller that passes a window must pass stop too, since it is written without a test.
Error Ellipse::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                            IsectProjPoint* result) const
{
  result->Invalidate();
  if (window)
    *stop = false;
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Ellipse::Compute_CoordMinimumDistance", Error::General_unknown, &form);
  if (error != Error::No_errors)
    return error;
  Error const found = form->Compute_CoordMinimumDistance(point, window, stop, result);
  if (result->end1.entity == form)
  {
    // Only an answer lying on the form is rewritten: this ellipse replaces the form as the entity,
    // and the parameter is recomputed in degrees from the point found.
    result->end1.entity = this;
    result->end1.s[0] = Point_Compute_Parameter(result->end1.P);
  }
  return found;
}

// Answers for the underlying closed curve, so an ellipse limited to an arc is periodic too.
bool Ellipse::Inquire_Periodic(Interval* period) const
{
  if (period)
    *period = primaryInterval_;
  return true;
}

// ---- Extension ---------------------------------------------------------------------------

Error Ellipse::Extend(Interval const& limits, bool, bool* clamped)
{
  // Starts as the request and is handed to Check_Extend with the present limits; what it holds
  // afterwards, not the request, goes to Relimit.
  Interval granted = limits;
  Error const error =
      AngularArc::Check_Extend("Ellipse", Inquire_Description(), limits_, granted, clamped);
  if (error != Error::No_errors)
    return error;
  return Relimit(granted);
}

// The target point and box play no part: the ellipse simply opens to its full turn, which is as
// far as it can go, and a warning is logged.
Error Ellipse::Extend(Vector3D const*, IntervalVector3D const*, bool, bool* clamped)
{
  if (clamped)
    *clamped = false;
  ErrorLogger::LogWarning(CharString("Ellipse::Extend:  Using primary interval for geometric extension!\n"));
  return Relimit(primaryInterval_);
}

// ---- Evaluation --------------------------------------------------------------------------

Error Ellipse::Evaluate(double t, Vector3D& point) const
{
  // Any finite angle is accepted, inside the limits or not; the curve repeats every 360 degrees.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  point = frame_.Origin();
  point += Vector3D::Combine(frame_.XAxis(), majorRadius_ * c, frame_.YAxis(), minorRadius_ * s);
  return Error::No_errors;
}

Error Ellipse::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Evaluate(t, point);
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  // Derivatives are taken per degree, hence the factor degree: with minor radius 1, the vector at
  // t = 0 has length 0.01745. The second derivative carries the factor squared.
  first = Vector3D::Combine(frame_.XAxis(), -degree * majorRadius_ * s, frame_.YAxis(),
                            degree * minorRadius_ * c);
  return Error::No_errors;
}

Error Ellipse::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Evaluate_Derivative(t, point, first);
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  double const k2 = degree * degree;
  second = Vector3D::Combine(frame_.XAxis(), -k2 * majorRadius_ * c, frame_.YAxis(),
                             -k2 * minorRadius_ * s);
  return Error::No_errors;
}

// Takes one of three ways: no range measures the whole cached form, a range inside the limits is
// mapped onto that form, and a range beyond them is measured on curves built for the purpose. In
// the last case a reversed range gives a negative length.
Error Ellipse::Compute_Length(Interval const* limits, double tolerance, double* length) const
{
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Ellipse::Compute_Length", Error::General_unknown, &form);
  if (error != Error::No_errors)
    return error;
  if (!limits)
    return form->Compute_Length(nullptr, tolerance, length);
  if (limits_.ContainsInterval(*limits, Tolerance::SameAngle))
  {
    Interval const mapped(Parameter_Compute_BSplineCurveParameter(limits_, limits->Min()),
                          Parameter_Compute_BSplineCurveParameter(limits_, limits->Max()));
    return form->Compute_Length(&mapped, tolerance, length);
  }
  // A range beyond the limits (another period, or wider than one): the whole periods it
  // spans and the rest, each measured on the exact form over its own angles.
  *length = 0.0;
  double const low = std::min(limits->Min(), limits->Max()), high = std::max(limits->Min(), limits->Max());
  // Written so that a width that is not a number is refused along with the huge ones.
  if (!(high - low < 1e9))
    return Error::Invalid_specification;
  double periods = std::floor((high - low) / 360.0);
  // Keeps a whole number of turns from leaving an empty or hair-thin rest: 0 to 720 is taken as
  // one full turn plus the range 360 to 720. A range of 0 to 900 needs no correction and splits
  // into two turns plus 720 to 900.
  if (high - low - 360.0 * periods <= Tolerance::SameAngle && periods > 0.0)
    periods -= 1.0;
  double total = 0.0;
  // Builds a temporary exact curve over the range, measures all of it and deletes it whether or
  // not the measuring succeeds.
  auto measure = [this, tolerance](Interval const& range, double* part) {
    BSplineCurve* exact = nullptr;
    Error error = Create_BSpline(&range, 0.0, &exact, nullptr, nullptr);
    if (error != Error::No_errors)
      return error;
    Curve* const curve = BSplineCurveServices::Inquire()->AsCurve(exact);
    error = curve->Compute_Length(nullptr, tolerance, part);
    curve->Delete();
    return error;
  };
  if (periods > 0.0)
  {
    double full = 0.0;
    Error const error = measure(primaryInterval_, &full);
    if (error != Error::No_errors)
      return error;
    total = periods * full;
  }
  double const start = low + 360.0 * periods;
  if (high - start > 0.0)
  {
    double rest = 0.0;
    Error const error = measure(Interval(start, high), &rest);
    if (error != Error::No_errors)
      return error;
    total += rest;
  }
  *length = limits->Min() <= limits->Max() ? total : -total;
  return Error::No_errors;
}

Error Ellipse::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

Error Ellipse::Create_BSpline(Interval const* limits, double, BSplineCurve** result,
                              bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  // The shape is exact, so the deviation is 0 and the tolerance argument is unused, but the
  // parameter changes from degrees to the range 0 to 1.
  if (reparameterized)
    *reparameterized = true;
  if (deviation)
    *deviation = 0.0;
  Interval const& range = limits ? *limits : limits_;
  int const n = Limits_Compute_BSplineCurveNumSegs(range);
  if (n < 1)
    return Error::Invalid_specification;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->Create_Bezier || !services->Assign_Knot ||
      !services->Assign_ControlPoint || !services->AsCurve)
    return BSplineCurveServices::Report_Missing("Ellipse::Create_BSpline");
  BSplineCurve* bspline = nullptr;
  // Asks for n + 1 knots, degree 2 and four homogeneous coordinates per control point. A full turn
  // has 4 pieces, so 5 knots and 9 control points, neighbouring pieces sharing their end point.
  Error error = services->Create_Bezier(&bspline, n + 1, 2, 4, true, false);
  if (error != Error::No_errors)
    return error;

  double const h = range.Width() / (2.0 * n);
  double const w = std::cos(degree * h);
  for (int i = 0; i <= n && error == Error::No_errors; ++i)
    error = services->Assign_Knot(bspline, i, i == 0 ? 0.0 : static_cast<double>(i) / n);

  Vector3D start(0.0, 0.0, 0.0);
  Evaluate(range.Min(), start);
  double first[4] = {start.X(), start.Y(), start.Z(), 1.0};
  if (error == Error::No_errors)
    error = services->Assign_ControlPoint(bspline, 0, first);
  for (int i = 0; i < n && error == Error::No_errors; ++i)
  {
    Vector3D middle(0.0, 0.0, 0.0), end(0.0, 0.0, 0.0);
    // For a quarter of the unit circle, S = (1, 0), Q = (0, 1) and M = (0.7071, 0.7071) with w =
    // 0.7071. The formula below gives (0.7071, 0.7071), which divided by w is the corner (1, 1).
    Evaluate(range.Min() + (2.0 * i + 1.0) * h, middle);
    Evaluate(i == n - 1 ? range.Max() : range.Min() + (2.0 * i + 2.0) * h, end);
    // The middle control point in homogeneous form: its weight w times the corner where
    // the end tangents meet, (1 + w) M - (S + Q) / 2.
    Vector3D corner = Vector3D::Combine(middle, 1.0 + w, Vector3D::Combine(start, 0.5, end, 0.5), -1.0);
    double const weighted[4] = {corner.X(), corner.Y(), corner.Z(), w};
    error = services->Assign_ControlPoint(bspline, 2 * i + 1, weighted);
    double const plain[4] = {end.X(), end.Y(), end.Z(), 1.0};
    // A full turn ends on the very numbers it started with, so the curve closes without a rounding
    // gap.
    if (error == Error::No_errors)
      error = services->Assign_ControlPoint(bspline, 2 * i + 2,
                                            i == n - 1 && Is_FullPeriod(range) ? first : plain);
    start = end;
  }
  // The curve is handed over only when complete; a half-filled one is deleted and the result stays
  // null.
  if (error != Error::No_errors)
  {
    services->AsCurve(bspline)->Delete();
    return error;
  }
  *result = bspline;
  return Error::No_errors;
}

// ---- Transform, copy and record ----------------------------------------------------------

Error Ellipse::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  Error const error = AngularArc::Check_RigidUniformScale("Ellipse", matrix);
  if (error != Error::No_errors)
    return error;
  // The transform is tried on a copy, so a refusal leaves the ellipse as it was. The limits need
  // no change, because angles survive a rigid motion with uniform scale.
  Frame moved = frame_;
  double scale = 1.0;
  if (!moved.Apply_Transform(matrix, &scale))
    return Error::Invalid_transform;
  frame_ = moved;
  if (scale != 1.0)
  {
    majorRadius_ *= scale;
    minorRadius_ *= scale;
  }
  return Error::No_errors;
}

Entity* Ellipse::Internal_Copy() const
{
  Ellipse* copy = nullptr;
  Create(frame_, majorRadius_, minorRadius_, &copy);
  // Set directly, since Relimit would broadcast a change for an object nobody has seen yet.
  copy->limits_ = limits_;
  return copy;
}

Error Ellipse::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error Ellipse::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

// The order after the header (frame, major radius, minor radius, limits) is the order Read_Native
// expects; change both together.
Error Ellipse::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteFrame(frame_);
  if (error == Error::No_errors)
    error = writer->WriteReal64(majorRadius_);
  if (error == Error::No_errors)
    error = writer->WriteReal64(minorRadius_);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  return error;
}

Error Ellipse::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Frame frame;
  double majorRadius = 0.0, minorRadius = 0.0;
  Interval limits;
  Error error = reader->ReadFrame(frame);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&majorRadius);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&minorRadius);
  if (error == Error::No_errors)
    // Reversed limits would give every evaluation and length a wrong answer: refused.
    error = reader->ReadLimits(limits);
  if (error != Error::No_errors)
    return error;
  // Created only once every field has been read, so a failed read has nothing to free.
  Ellipse* ellipse = nullptr;
  Create(frame, majorRadius, minorRadius, &ellipse);
  ellipse->limits_ = limits;
  *result = ellipse;
  return Error::No_errors;
}

} // namespace RQ
