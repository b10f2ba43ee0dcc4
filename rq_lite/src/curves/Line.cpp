// Line: creation, recognition of straight curves, the closed-form evaluators and nearest
// point, extension, the exact Bezier form and the entity slots.
#include "rq/curves/Line.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Represents a straight curve as a point, a direction and a parameter interval, with P(t) = point
// + t * direction. The direction need not have unit length, so lengths, nearest points and box
// ranges divide or multiply by its magnitude or its square. Evaluation ignores the limits, while
// nearest points are clamped to them. Changes made through the assigning methods and Relimit
// broadcast a change event, and Extend goes through Relimit. The record is written and read as
// point, direction, limits.
RQ_DEFINE_CLASSID(Line, Curve)

// ---- Creation ----------------------------------------------------------------------------

Error Line::Create(Vector3D const& point, Vector3D const& direction, Interval const& limits,
                   Line** result)
{
  Line* const line = new Line; // entities leave through Delete, which destroys them
  line->point_ = point;
  // Stored as given, without normalising: with direction (2, 0, 0) one unit of parameter covers
  // two units of length.
  line->direction_ = direction;
  line->limits_ = limits;
  *result = line;
  return Error::No_errors;
}

// Gives the line a unit direction, so its parameter measures length, and moves the base point back
// so that the start falls on startParameter. From (1, 0, 0) to (4, 0, 0) with startParameter 5 the
// length is 3, the base point (-4, 0, 0) and the limits 5 to 8; t = 5 gives (1, 0, 0) again.
Error Line::Create(Vector3D const& start, Vector3D const& end, double startParameter, Line** result)
{
  *result = nullptr;
  Vector3D direction = end;
  direction -= start;
  double const length = direction.Magnitude();
  // Two points this close give no usable direction; the result stays null.
  if (length <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    return Error::Singular_curve;
  direction /= length;
  Vector3D const point = Vector3D::Combine(start, 1.0, direction, -startParameter);
  return Create(point, direction, Interval(startParameter, startParameter + length), result);
}

namespace
{

// Hands the line back as the factory's result, or deletes it and hands back nothing when
// the step failed.
Error Settle(Error error, Line* line, Line** result)
{
  if (error == Error::No_errors)
    *result = line;
  else
    line->Delete();
  return error;
}

} // namespace

// Lays a trial line through two inner points of the curve and measures how far the curve strays
// from it. If that is within tolerance, the line is cut to the range the curve spans and then
// compared with the curve once more, parameter by parameter.
Error Line::Create_From_Curve(Curve const* curve, double tolerance, Line** result,
                              bool* reparameterized, double* deviation)
{
  // Zero asks for no limit: the line is made whatever the deviation, which is still reported.
  if (tolerance == 0.0)
    tolerance = Tolerance::Infinity;
  *result = nullptr;
  bool ignoredFlag = false;
  double ignoredDeviation = 0.0;
  if (!reparameterized)
    reparameterized = &ignoredFlag;
  if (!deviation)
    deviation = &ignoredDeviation;
  *reparameterized = false;
  *deviation = 0.0;
  Interval limits;
  Error error = curve->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  // Points at one and two thirds, 3 and 6 for a range of 0 to 9. The ends would not do for a
  // closed curve, where they coincide and give no direction.
  double const ta = (2.0 * limits.Min() + limits.Max()) / 3.0;
  double const tb = (limits.Min() + 2.0 * limits.Max()) / 3.0;
  Vector3D A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
  curve->Evaluate(ta, A);
  curve->Evaluate(tb, B);
  Line* line = nullptr;
  // Starting at ta makes line and curve agree at A for the same parameter, which the later
  // equal-parameter comparison builds on.
  error = Create(A, B, ta, &line);
  if (error != Error::No_errors)
    return error;

  // So far the line reaches only from A to B and nearest points are clamped to its limits; it must
  // be far longer before the whole curve can be measured against it.
  error = line->Relimit(Interval(-10.0 * Tolerance::ModelSize_, 10.0 * Tolerance::ModelSize_));
  if (error != Error::No_errors)
    return Settle(error, line, result);
  Interval spanned = Interval::Invalid();
  bool reversed = false, exceeded = false;
  IsectProjPoint farthest;
  error = line->Compute_CurveMaximumDistance(curve, nullptr, tolerance, spanned, &reversed, &exceeded,
                                             &farthest);
  if (error != Error::No_errors)
    return Settle(error, line, result);
  *deviation = farthest.distance;
  // The deviation is already stored, so the caller can read how far the curve strays although no
  // line is handed back.
  if (exceeded)
    return Settle(Error::Too_complex, line, result);

  error = line->Relimit(spanned);
  if (error != Error::No_errors)
    return Settle(error, line, result);
  // Whether the line's parameter names the curve's points: both taken over the curve's
  // own range.
  exceeded = false;
  // Exceeding the tolerance here is not a failure but sets the flag. For the curve (2t, 0, 0) over
  // 0 to 9 the line meets it at t = 3, yet at t = 6 the line is at x = 9 and the curve at x = 12.
  // The reported deviation remains that of the first measurement.
  error = line->Compute_CurveEquiparameterMaximumDistance(&limits, curve, nullptr, false, tolerance,
                                                          &exceeded, &farthest);
  if (error != Error::No_errors)
    return Settle(error, line, result);
  *reparameterized = exceeded;
  return Settle(Error::No_errors, line, result);
}

// ---- Members -----------------------------------------------------------------------------

Error Line::Assign_Point(Vector3D const& point)
{
  point_ = point;
  // Sent after the member is set, so listeners find the new value. A failed broadcast is returned,
  // but the value stays changed.
  return ChangeEvent(this, false).Broadcast();
}

Error Line::Assign_Direction(Vector3D const& direction)
{
  // The limits stay as they are, so a direction of another length also moves the end points.
  direction_ = direction;
  return ChangeEvent(this, false).Broadcast();
}

// Accepts any interval, including one inside the present limits; Extend is the variant that only
// lets the line grow.
Error Line::Relimit(Interval const& limits)
{
  limits_ = limits;
  return ChangeEvent(this, false).Broadcast();
}

// Projects the box on the direction and converts the result to parameters. Leaving out the growth,
// a box from x = 3 to 7 with point (1, 0, 0) and direction (2, 0, 0) gives 6 to 14, then 4 to 12
// after the shift, and 1 to 3 after division by 4.
Error Line::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, Interval& limits) const
{
  IntervalVector3D grown = box;
  grown.Grow(100.0 * Tolerance::LargeSamePoint_);
  limits = grown.SlabLimits(direction_);
  // The slab counts from the origin; this makes it relative to the point at parameter 0.
  limits -= direction_.DotProduct(point_);
  // The slab is measured in units of |direction|^2 along the line: back to parameters
  // (nothing to do for a unit direction; a vanishing one spans nothing).
  double const speed2 = direction_.DotProduct(direction_);
  if (speed2 > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    limits = Interval(limits.Min() / speed2, limits.Max() / speed2);
  return Error::No_errors;
}

// ---- Entity and geometry slots -----------------------------------------------------------

char const* Line::Inquire_Description() const
{
  return "Line";
}

Error Line::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return Inquire_CachedFormExtentBox(box, "Line::Inquire_ExtentBox", Error::No_errors);
}

Error Line::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Line* Line::Copy(bool share) const
{
  return static_cast<Line*>(Entity::Copy(share));
}

// Drops a perpendicular on the infinite line and clamps the foot to the limits, so beyond an end
// the nearest point is that end. End1 receives the point on the line, end2 the query point.
Error Line::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                         IsectProjPoint* result) const
{
  result->Invalidate();
  if (window)
    *stop = false;
  Vector3D offset = point;
  offset -= point_;
  // A line without direction is its point: every foot is at the lower limit.
  double const speed2 = direction_.DotProduct(direction_);
  double t = speed2 > 0.0 ? offset.DotProduct(direction_) / speed2 : limits_.Min();
  // With point (0, 0, 0), direction (2, 0, 0), limits 0 to 1 and query (5, 1, 0), t is 10 / 4 =
  // 2.5 and becomes 1, the point (2, 0, 0).
  t = t < limits_.Min() ? limits_.Min() : std::min(t, limits_.Max());
  Error const error = Evaluate(t, result->end1.P);
  result->end1.s[0] = t;
  result->end1.entity = this;
  result->end2.P = point;
  // Both end points must be set by now, and the distance must be known before the window is
  // applied to it.
  result->Compute_Distance();
  Apply_DistanceWindow(window, stop, result);
  return error;
}

// Inverts Compute_Length, counting from the lower bound: with a direction of length 2 and a lower
// bound of 1, a length of 6 leads to parameter 4. The result is exact, so the tolerance is not
// needed.
Error Line::Compute_ParameterFromLength(Interval const* limits, double, double length,
                                        double* parameter) const
{
  double const lo = limits ? limits->Min() : limits_.Min();
  *parameter = lo + length / direction_.Magnitude();
  return Error::No_errors;
}

// ---- Extension ---------------------------------------------------------------------------

Error Line::Extend(Interval const& limits, bool, bool* clamped)
{
  if (clamped)
    *clamped = false;
  // Both bounds must lie at or outside the present ones. Limits 0 to 10 can become -1 to 12, but 2
  // to 12 is refused and leaves the line as it was.
  if (limits.Min() <= limits_.Min() && limits.Max() >= limits_.Max())
    return Relimit(limits);
  ErrorLogger::LogError(CharString::Sprintf(
      "Line::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
      Inquire_Description(), limits_.ToCharString(CharString::Format_Default, 0).ConstData(),
      limits.ToCharString(CharString::Format_Default, 0).ConstData()));
  return Error::Parameter_outofrange;
}

// Widens the limits just enough to take in the foot of a point or, without a point, the range of a
// box. A point takes precedence when both are given; with neither the call is refused.
Error Line::Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate, bool* clamped)
{
  Interval widened = limits_;
  if (point)
  {
    double t = 0.0;
    Vector3D foot(0.0, 0.0, 0.0);
    Vector3D::ProjectPoint(point_, direction_, *point, &foot, &t);
    // The foot is already covered, so the line is left alone and no change event goes out.
    if (limits_.ContainsValue(t))
      return Error::No_errors;
    if (t < widened.Min())
      widened.Min() = t;
    if (t > widened.Max())
      widened.Max() = t;
  }
  else if (box)
  {
    Compute_LimitsSpanningExtentBox(*box, widened);
    // The range of the box may lie inside or beside the present limits; joining the two gives the
    // containing interval that Extend demands.
    widened.Min() = std::min(widened.Min(), limits_.Min());
    widened.Max() = std::max(widened.Max(), limits_.Max());
  }
  else
    return Error::Invalid_specification;
  return Extend(widened, extrapolate, clamped);
}

// ---- Evaluation --------------------------------------------------------------------------

Error Line::Evaluate(double t, Vector3D& point) const
{
  // Only infinite and NaN parameters are refused, leaving the point untouched. Values outside the
  // limits give points on the infinite line.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  point = Vector3D::Combine(point_, 1.0, direction_, t);
  return Error::No_errors;
}

Error Line::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  // Checked here as well, because the result of Evaluate below is not looked at; on a refusal no
  // output is written.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Evaluate(t, point);
  first = direction_;
  return Error::No_errors;
}

Error Line::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Evaluate_Derivative(t, point, first);
  second = Vector3D(0.0, 0.0, 0.0);
  return Error::No_errors;
}

// Speed is constant, so length is speed times parameter width and no tolerance comes into it.
Error Line::Compute_Length(Interval const* limits, double, double* length) const
{
  Interval const& range = limits ? *limits : limits_;
  *length = direction_.Magnitude() * (range.Max() - range.Min());
  return Error::No_errors;
}

Error Line::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

// The B-spline form has its knots at the bounds of the range itself, so both forms give the same
// point for the same parameter.
double Line::Parameter_Compute_BSplineCurveParameter(Interval const&, double t)
{
  return t;
}

Error Line::Create_BSpline(Interval const* limits, double, BSplineCurve** result,
                           bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  if (reparameterized)
    *reparameterized = false;
  if (deviation)
    *deviation = 0.0;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->Create_Bezier || !services->Assign_Knot ||
      !services->Assign_ControlPoint || !services->AsCurve)
    return BSplineCurveServices::Report_Missing("Line::Create_BSpline");
  BSplineCurve* bspline = nullptr;
  Error error = services->Create_Bezier(&bspline, 2, 1, 3, false, false);
  if (error != Error::No_errors)
    return error;
  Interval const& range = limits ? *limits : limits_;
  // Step 0 sets knot and control point at the lower bound, step 1 at the upper. The first error
  // ends the loop.
  for (int k = 0; k < 2 && error == Error::No_errors; ++k)
  {
    double const t = range[k];
    Vector3D P(0.0, 0.0, 0.0);
    Evaluate(t, P);
    error = services->Assign_Knot(bspline, k, Parameter_Compute_BSplineCurveParameter(range, t));
    if (error == Error::No_errors)
      error = services->Assign_ControlPoint(bspline, k, P.Data());
  }
  if (error != Error::No_errors)
  {
    // The half-built curve still belongs to this method and is deleted; the caller's result stays
    // null.
    services->AsCurve(bspline)->Delete();
    return error;
  }
  *result = bspline;
  return Error::No_errors;
}

// ---- Transform, copy and record ----------------------------------------------------------

Error Line::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // The point takes the translation, the direction does not. Scaling is taken up by the direction,
  // so the limits remain valid: scaled by 2, direction (1, 0, 0) becomes (2, 0, 0) and the point
  // at t = 3 moves from x = 3 to x = 6.
  matrix.Transform_Point3D(point_);
  matrix.Transform_Vector3D(direction_);
  return Error::No_errors;
}

Entity* Line::Internal_Copy() const
{
  Line* copy = nullptr;
  Create(point_, direction_, limits_, &copy);
  return copy;
}

Error Line::Scan_SupportEntities(EntitySupportScanner*) const
{
  // A line refers to no other entity, so there is nothing to scan here or to map below.
  return Error::No_errors;
}

Error Line::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Line::Write_Native(NativeFileWriter* writer) const
{
  // The values must follow in the order in which Read_Native takes them. The first failed write
  // skips the rest.
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteVector3(point_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(direction_);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  return error;
}

Error Line::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Vector3D point(0.0, 0.0, 0.0), direction(0.0, 0.0, 0.0);
  Interval limits;
  Error error = reader->ReadVector3(point);
  if (error == Error::No_errors)
    error = reader->ReadVector3(direction);
  if (error == Error::No_errors)
    error = reader->ReadLimits(limits);
  // The line is made only after all reads succeeded, so a failure leaves nothing to delete.
  if (error != Error::No_errors)
    return error;
  Line* line = nullptr;
  Create(point, direction, limits, &line);
  *result = line;
  return Error::No_errors;
}

} // namespace RQ
