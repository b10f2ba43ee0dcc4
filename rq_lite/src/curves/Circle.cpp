// Circle: creation, recognition of circular curves, the closed-form evaluators and nearest
// point, limits and extension, the B-spline form through the ellipse and the entity slots.
#include "rq/curves/Circle.h"

#include <algorithm>
#include <cmath>

#include "AngularArc.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/RotationalLimits.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Represents a circular arc by a frame, a radius and limits in degrees, and answers most curve
// questions in closed form from these. The factories end in the one that takes a frame, which
// starts with a full turn; the limits are narrowed afterwards. Questions about a point first find
// its angle in the frame, then move it by whole turns towards the middle of the limits before
// comparing it with them. Both Extend overloads lead through the shared limit check to Relimit,
// which stores the range and broadcasts the change.
RQ_DEFINE_CLASSID(Circle, Curve)

Interval const Circle::primaryInterval_ = AngularArc::primaryInterval;

namespace
{

constexpr double degree = 0.017453292519943295;  // pi / 180
constexpr double radian = 57.29577951308232;     // 180 / pi

// The angle of `d` in the frame's plane, from its X axis, in [0, 360).
double Angle_InFrame(Frame const& frame, Vector3D const& d)
{
  // Only the ratio of the two components matters, so `d` need not have unit length, and its part
  // along the Z axis drops out. A direction along minus Y gives -90 and becomes 270 below.
  double t = std::atan2(d.DotProduct(frame.YAxis()), d.DotProduct(frame.XAxis())) * radian;
  if (t < 0.0)
    t += 360.0;
  // A tiny negative angle rounds up to the full turn: that is the start.
  return t < 360.0 ? t : 0.0;
}

// Hands the circle back as the factory's result, or deletes it and hands back nothing
// when the step failed.
Error Settle(Error error, Circle* circle, Circle** result)
{
  // On failure *result is left alone, so the caller must have set it to null beforehand.
  if (error == Error::No_errors)
    *result = circle;
  else
    circle->Delete();
  return error;
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------

Error Circle::Create(Frame const& frame, double radius, Circle** result)
{
  Circle* const circle = new Circle; // entities leave through Delete, which destroys them
  circle->frame_ = frame;
  circle->radius_ = radius;
  // A new circle is a full turn; callers that want an arc set the limits afterwards.
  circle->limits_ = primaryInterval_;
  *result = circle;
  return Error::No_errors;
}

Error Circle::Create(Vector3D const& centre, Vector3D const& normal, Vector3D const& startDirection,
                     double radius, Circle** result)
{
  *result = nullptr;
  double const tiny = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  Frame frame;
  frame.Origin() = centre;
  // The start direction goes in as the X axis, which is where parameter 0 lies.
  frame.XAxis() = startDirection;
  frame.ZAxis() = normal;
  // The frame rejects a short normal and a start direction that is short or along it.
  if (startDirection.Magnitude() <= tiny || !frame.OrthonormalizeRightHanded())
  {
    ErrorLogger::LogError(CharString("Circle::Create:  Invalid normal or start direction!\n"));
    return Error::Invalid_specification;
  }
  return Create(frame, radius, result);
}

// The normal follows the order of the points, which therefore run counter-clockwise about it. For
// (1,0,0), (0,1,0), (-1,0,0) the cross product is (0,0,2), the normal +Z and the centre the
// origin. Coincident neighbours or collinear points give a product of no length and the answer
// false, with the centre left at the origin.
bool Circle::Compute_CenterAndNormal_From3Points(Vector3D const& p1, Vector3D const& p2,
                                                 Vector3D const& p3, Vector3D& centre, Vector3D& normal)
{
  centre = Vector3D(0.0, 0.0, 0.0);
  Vector3D a = p2;
  a -= p1;
  Vector3D b = p3;
  b -= p2;
  normal = a.CrossProduct(b);
  double const length = normal.Magnitude();
  if (length <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    return false;
  normal /= length;
  // The perpendicular bisectors of the two chords, in the plane of the points.
  Vector3D const m1 = Vector3D::AffineCombine(p1, p2, 0.5);
  Vector3D const m2 = Vector3D::AffineCombine(p2, p3, 0.5);
  return Vector3D::Intersect(m1, normal.CrossProduct(a), m2, normal.CrossProduct(b), centre);
}

Error Circle::Create_From_Curve(Curve const* curve, double tolerance, Circle** result,
                                bool* reparameterized, double* deviation)
{
  // A tolerance of zero means no limit on the distance, not an exact match.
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
  Vector3D P[4];
  // Samples lie at 0, 1/4, 1/2 and 3/4 of the range: limits [0, 8] give 0, 2, 4 and 6. The end is
  // left out because on a closed curve it would coincide with the start.
  for (int i = 0; i < 4; ++i)
  {
    P[i] = Vector3D(0.0, 0.0, 0.0);
    curve->Evaluate(limits.Interpolate(0.25 * i), P[i]);
  }
  Vector3D centre, normal;
  // The last three samples fix the centre and the normal, and the first one gives the start
  // direction and the radius. A straight curve has no such circle and ends here.
  if (!Compute_CenterAndNormal_From3Points(P[1], P[2], P[3], centre, normal))
    return Error::Too_complex;
  Vector3D start = P[0];
  start -= centre;
  Circle* circle = nullptr;
  error = Create(centre, normal, start, start.Magnitude(), &circle);
  if (error != Error::No_errors)
    return error;

  Interval covered = Interval::Invalid();
  bool reversed = false, exceeded = false;
  IsectProjPoint farthest;
  // The circle is still a full turn here, so the distance is not cut short by limits; the range
  // the curve takes up on it is collected in `covered`.
  error = circle->Compute_CurveMaximumDistance(curve, nullptr, tolerance, covered, &reversed, &exceeded,
                                               &farthest);
  if (error != Error::No_errors)
    return Settle(error, circle, result);
  *deviation = farthest.distance;
  // The deviation is stored before this test, so the caller learns it even when the curve is
  // refused as too far off.
  if (exceeded)
    return Settle(Error::Too_complex, circle, result);
  // A very small or very large circle is believed only over at least a degree.
  double const radius = circle->radius_;
  // The negated comparison also refuses a width that is not a number.
  if ((radius < Tolerance::LargeSamePoint_ || radius > Tolerance::ModelSize_) && !(covered.Width() >= 1.0))
    return Settle(Error::Too_complex, circle, result);
  error = circle->Relimit(covered);
  if (error != Error::No_errors)
    return Settle(error, circle, result);
  // Whether the circle's parameter names the curve's points: both taken over the curve's
  // own range.
  exceeded = false;
  // This call reuses `farthest`, which is why the deviation was saved earlier. Exceeding the
  // tolerance here is no failure: the shape fits, and only the parameters differ.
  error = circle->Compute_CurveEquiparameterMaximumDistance(&limits, curve, nullptr, false, tolerance,
                                                            &exceeded, &farthest);
  if (error != Error::No_errors)
    return Settle(error, circle, result);
  *reparameterized = exceeded;
  return Settle(Error::No_errors, circle, result);
}

// ---- Limits and parameters ---------------------------------------------------------------

Error Circle::Relimit(Interval const& limits)
{
  Error const error = AngularArc::Check_Width("Circle::Relimit", limits);
  if (error != Error::No_errors)
    return error;
  // Stored only after the width check, so refused limits leave the arc as it was, and before the
  // broadcast, so listeners find the new range. A code from the broadcast is returned with the new
  // limits already in place.
  limits_ = limits;
  return ChangeEvent(this, false).Broadcast();
}

double Circle::Point_Compute_Parameter(Vector3D const& point) const
{
  // The result lies in [0, 360) whatever the limits are, so callers that compare it with the
  // limits shift it by whole turns first.
  Vector3D d = point;
  d -= frame_.Origin();
  return Angle_InFrame(frame_, d);
}

Error Circle::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, Interval& limits) const
{
  limits = RotationalLimits::Compute_SpanningExtentBox(frame_, box);
  return Error::No_errors;
}

// ---- Entity and geometry slots -----------------------------------------------------------

char const* Circle::Inquire_Description() const
{
  return "Circular Arc";
}

Error Circle::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return Inquire_CachedFormExtentBox(box, "Circle::Inquire_ExtentBox", Error::General_unknown);
}

Error Circle::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // Findings are given by the log and the returned code; the caller's array is only emptied. The
  // first failure ends the check, so a bad width hides a bad radius.
  Error const error = AngularArc::Check_Width("Circle::Check_Integrity", limits_);
  if (error != Error::No_errors)
    return error;
  if (!(radius_ > 0.0))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Circle::Check_Integrity:  Invalid radius!!\n\tvalue = %f, minimum = %f\n", radius_, 0.0));
    return Error::Invalid_specification;
  }
  return Error::No_errors;
}

Circle* Circle::Copy(bool share) const
{
  return static_cast<Circle*>(Entity::Copy(share));
}

Error Circle::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                           IsectProjPoint* result) const
{
  result->Invalidate();
  // `stop` is written only with a window, so a caller passing one must supply both.
  if (window)
    *stop = false;
  UnparameterizedPlane const plane(frame_.ZAxis(), frame_.ZAxis().DotProduct(frame_.Origin()));
  Vector3D foot(0.0, 0.0, 0.0);
  plane.Project_Point(point, foot);
  // The shift matters for arcs across the start: with limits [350, 370] a foot at 5 degrees
  // becomes 365 and lies inside.
  double t = PeriodicGeometry::Compute_ClosestPeriodicParameter(primaryInterval_, limits_.Midpoint(),
                                                                Point_Compute_Parameter(foot));
  // Being within half a turn of the midpoint, an outside angle is clamped to the nearer end. With
  // limits [0, 90], 200 stays 200 and gives 90, while 300 becomes -60 and gives 0.
  t = t < limits_.Min() ? limits_.Min() : std::min(t, limits_.Max());
  Error const error = Evaluate(t, result->end1.P);
  result->end1.s[0] = t;
  result->end1.entity = this;
  result->end2.P = point;
  result->Compute_Distance();
  Apply_DistanceWindow(window, stop, result);
  return error;
}

bool Circle::Inquire_Periodic(Interval* period) const
{
  // True for a partial arc as well: the period belongs to the full circle, not to the limits.
  if (period)
    *period = primaryInterval_;
  return true;
}

Error Circle::Compute_ParameterFromLength(Interval const* limits, double, double length,
                                          double* parameter) const
{
  // Inverse of Compute_Length, measured from the lower limit: with radius 2 and start 90, a length
  // of pi is 90 degrees and gives 180. The result is not cut to the limits.
  double const lo = limits ? limits->Min() : limits_.Min();
  *parameter = length / radius_ * radian + lo;
  return Error::No_errors;
}

// ---- Extension ---------------------------------------------------------------------------

Error Circle::Extend(Interval const& limits, bool, bool* clamped)
{
  // Works on a copy, since the check may replace the range with [0, 360] when `clamped` is given.
  Interval granted = limits;
  Error const error = AngularArc::Check_Extend("Circle", Inquire_Description(), limits_, granted, clamped);
  if (error != Error::No_errors)
    return error;
  return Relimit(granted);
}

Error Circle::Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate, bool* clamped)
{
  Interval widened = limits_;
  if (point)
  {
    // Taking the turn nearest the midpoint keeps the widening short: for limits [0, 90] a point at
    // 350 counts as -10, giving [-10, 90] rather than [0, 350]. A point takes precedence when a
    // box is passed too.
    double const t = PeriodicGeometry::Compute_ClosestPeriodicParameter(
        primaryInterval_, limits_.Midpoint(), Point_Compute_Parameter(*point));
    // A point already covered changes nothing, so no event is broadcast.
    if (limits_.ContainsValue(t))
      return Error::No_errors;
    widened.Unite(t);
  }
  else if (box)
  {
    Interval spanned;
    Compute_LimitsSpanningExtentBox(*box, spanned);
    // The span moves as a whole, keeping its width: next to limits [0, 90], [300, 340] becomes
    // [-60, -20] and the union [-60, 90].
    spanned += PeriodicGeometry::Compute_PeriodicParameterShift(primaryInterval_, limits_.Midpoint(),
                                                                spanned.Midpoint());
    widened.Unite(spanned);
  }
  else
    return Error::Invalid_specification;
  return Extend(widened, extrapolate, clamped);
}

// ---- Evaluation --------------------------------------------------------------------------

Error Circle::Evaluate(double t, Vector3D& point) const
{
  // Refuses infinities and NaN before touching the output. Finite parameters outside the limits
  // are evaluated on the full circle.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  point = frame_.Origin();
  point += Vector3D::Combine(frame_.XAxis(), radius_ * c, frame_.YAxis(), radius_ * s);
  return Error::No_errors;
}

Error Circle::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  // The code can be ignored because the only failure of Evaluate, a parameter that is not finite,
  // is excluded above.
  Evaluate(t, point);
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  // Derivatives are per degree, not per radian, hence the factor `degree`: a unit circle has speed
  // of about 0.01745. The second derivative carries that factor twice.
  first = Vector3D::Combine(frame_.XAxis(), -degree * radius_ * s, frame_.YAxis(), degree * radius_ * c);
  return Error::No_errors;
}

Error Circle::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Evaluate_Derivative(t, point, first);
  double const c = std::cos(degree * t), s = std::sin(degree * t);
  double const k2 = degree * degree;
  second = Vector3D::Combine(frame_.XAxis(), -k2 * radius_ * c, frame_.YAxis(), -k2 * radius_ * s);
  return Error::No_errors;
}

Error Circle::Compute_Length(Interval const* limits, double, double* length) const
{
  Interval const& range = limits ? *limits : limits_;
  *length = range.Width() * radius_ * degree;
  return Error::No_errors;
}

Error Circle::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

Error Circle::Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                             bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  // Set ahead of the ellipse so that the flags are defined even if its creation fails.
  if (reparameterized)
    *reparameterized = true;
  if (deviation)
    *deviation = 0.0;
  Ellipse* ellipse = nullptr;
  // An ellipse with equal radii in the same frame is the same circle with the same angles, so the
  // limits carry over unchanged.
  Error const created = Ellipse::Create(frame_, radius_, radius_, &ellipse);
  if (created != Error::No_errors)
    return created;
  Error const error =
      ellipse->Create_BSpline(limits ? limits : &limits_, tolerance, result, reparameterized, deviation);
  // The ellipse is a temporary owned here and goes on success and failure alike, which is why the
  // code is held in a local first.
  ellipse->Delete();
  return error;
}

// ---- Transform, copy and record ----------------------------------------------------------

Error Circle::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  Error const error = AngularArc::Check_RigidUniformScale("Circle", matrix);
  if (error != Error::No_errors)
    return error;
  // The transform is applied to a copy, so a matrix refused at this step leaves frame and radius
  // unchanged together.
  Frame moved = frame_;
  double scale = 1.0;
  if (!moved.Apply_Transform(matrix, &scale))
    return Error::Invalid_transform;
  frame_ = moved;
  if (scale != 1.0)
    radius_ *= scale;
  return Error::No_errors;
}

Entity* Circle::Internal_Copy() const
{
  Circle* copy = nullptr;
  Create(frame_, radius_, &copy);
  // Create gave a full turn, so the limits are put back directly; going through Relimit would
  // broadcast a change.
  copy->limits_ = limits_;
  return copy;
}

Error Circle::Scan_SupportEntities(EntitySupportScanner*) const
{
  // The circle holds a frame and numbers but no references to other entities, so there is nothing
  // to scan here or to map below.
  return Error::No_errors;
}

Error Circle::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Circle::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  // Frame, radius, limits: Read_Native takes them in this same order, so both must change
  // together. The first failed write skips the rest.
  if (error == Error::No_errors)
    error = writer->WriteFrame(frame_);
  if (error == Error::No_errors)
    error = writer->WriteReal64(radius_);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  return error;
}

Error Circle::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Frame frame;
  double radius = 0.0;
  Interval limits;
  // Everything is read into locals first, so a failed read leaves no circle to delete and *result
  // null.
  Error error = reader->ReadFrame(frame);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&radius);
  if (error == Error::No_errors)
    error = reader->ReadLimits(limits);
  if (error != Error::No_errors)
    return error;
  Circle* circle = nullptr;
  Create(frame, radius, &circle);
  circle->limits_ = limits;
  *result = circle;
  return Error::No_errors;
}

} // namespace RQ
