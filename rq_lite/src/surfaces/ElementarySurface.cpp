// ElementarySurfaceRules: the steps of the elementary surfaces that do not depend on the
// kind: limit checks and their messages, the extension arithmetic, the transform test,
// the record, and the revolution and its B-spline form.
#include "rq/surfaces/ElementarySurface.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"

namespace RQ
{

namespace
{

CharString Text(Interval const& limits)
{
  return limits.ToCharString();
}

CharString Text(IntervalVector2D const& limits)
{
  return limits.ToCharString();
}

} // namespace

// Gives the unit vector r from the axis towards longitude u and the unit tangent t in the
// direction of growing u, both for u in degrees. At u = 0 they are X and Y; at u = 90 they are Y
// and -X.
void ElementarySurfaceRules::Compute_RadialDirections(Frame const& frame, double u, Vector3D& r, Vector3D& t)
{
  double const angle = u * 0.017453292519943295; // pi / 180
  double const c = std::cos(angle), s = std::sin(angle);
  r = Vector3D::Combine(frame.XAxis(), c, frame.YAxis(), s);
  t = Vector3D::Combine(frame.XAxis(), -s, frame.YAxis(), c);
}

// Takes over a circle just made, together with the error of its creation, so that a caller can
// pass both on without a test of its own. A creation error comes back unchanged and the circle is
// not touched. The result is written on success only, so the caller sets it to null beforehand if
// it needs that.
Error ElementarySurfaceRules::Limit_NewCircle(Error created, Circle* circle, Interval const& limits,
                                              Circle** result)
{
  if (created != Error::No_errors)
    return created;
  Error const error = circle->Relimit(limits);
  if (error != Error::No_errors)
  {
    // Nobody else holds the circle yet, so it must be deleted here or it would leak.
    circle->Delete();
    return error;
  }
  *result = circle;
  return Error::No_errors;
}

Error ElementarySurfaceRules::Limit_NewCircle(Error created, Circle* circle, Interval const& limits,
                                              Curve** result)
{
  // A Curve** cannot stand in for a Circle**, so the circle goes through a local pointer, whose
  // null also tells that nothing is to be handed over.
  Circle* limited = nullptr;
  Error const error = Limit_NewCircle(created, circle, limits, &limited);
  if (limited)
    *result = limited;
  return error;
}

// Accepts widths from twice the angle tolerance up to a full period, both ends included. Only the
// width counts: where the interval starts is not looked at.
Error ElementarySurfaceRules::Check_ULimits(char const* name, char const* operation, Interval const& u)
{
  double const full = primaryIntervalU_.Width();
  if (u.Width() > full)
    return Fail_Value(name, operation, "U-Limits too large", u, "max width", full, Error::Parameter_outofrange);
  if (u.Width() < 2.0 * Tolerance::SameAngle)
    return Fail_Value(name, operation, "U-Limits too small", u, "min width", 2.0 * Tolerance::SameAngle,
                      Error::Interval_too_small);
  return Error::No_errors;
}

// Logs the message and hands the given code back, so that a check can report and leave in one
// return statement.
Error ElementarySurfaceRules::Fail_Value(char const* name, char const* operation, char const* what,
                                         Interval const& limits, char const* bound, double value, Error code)
{
  // The temporary text lives until the end of the full expression, so its character pointer
  // remains valid throughout the formatting.
  ErrorLogger::LogError(CharString::Sprintf("%s::%s:  %s!!\n\tLimits = %s, %s = %f\n", name, operation, what,
                                            Text(limits).ConstData(), bound, value));
  return code;
}

Error ElementarySurfaceRules::Fail_Range(char const* name, char const* operation, char const* what,
                                         Interval const& limits, Interval const& range, Error code)
{
  ErrorLogger::LogError(CharString::Sprintf("%s::%s:  %s!!\n\tLimits = %s, Max Limits = %s\n", name, operation,
                                            what, Text(limits).ConstData(), Text(range).ConstData()));
  return code;
}

int ElementarySurfaceRules::Compute_StartCount(Interval const& angles)
{
  // Counts the pieces of at most 90 degrees needed to cover the angles. The tolerance is taken off
  // first so that an exact multiple does not start another piece: 90 gives 1, 91 gives 2 and 360
  // gives 4, where a plain floor would give 5 for 360.
  return static_cast<int>(std::floor((angles.Width() - Tolerance::SameAngle) / 90.0)) + 1;
}

Error ElementarySurfaceRules::Extend_CommonRules(char const* name, char const* description,
                                                 IntervalVector2D const& current, IntervalVector2D& limits,
                                                 bool* clipped)
{
  if (clipped)
    *clipped = false;
  double const full = primaryIntervalU_.Width();
  // A new bound inside the current one counts as shrinking, on either side and in either
  // direction.
  bool const shrinks = limits.U().Min() > current.U().Min() || limits.U().Max() < current.U().Max() ||
                       limits.V().Min() > current.V().Min() || limits.V().Max() < current.V().Max();
  // A full turn covers the same surface wherever it starts, so it may replace the current U even
  // if one bound moves inwards: [0, 360] is accepted for a current [350, 370], provided V still
  // contains the current V.
  if (shrinks && !(limits.U().Width() >= full && limits.V().ContainsInterval(current.V())))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "%s::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n", name,
        description, Text(current).ConstData(), Text(limits).ConstData()));
    return Error::Parameter_outofrange;
  }
  if (limits.U().Width() > full)
  {
    // The flag decides what happens to more than a full turn: with it the caller learns of the cut
    // and U becomes the primary interval, without it the extension is refused.
    if (!clipped)
      return Fail_Value(name, "Extend", "U-Limits too large", limits.U(), "max width", full,
                        Error::Unextendable_surface);
    limits.U() = primaryIntervalU_;
    *clipped = true;
  }
  return Error::No_errors;
}

// Grows the current limits just enough to take in one point. When the point is already inside, the
// answer is false and the limits are not written, so the caller must not read them then.
bool ElementarySurfaceRules::Extend_ToParameter(IntervalVector2D const& current, Vector2D uv,
                                                Interval const* periodV, IntervalVector2D& limits)
{
  // The same point has many values of u, one per turn. The one nearest the middle of the current
  // range keeps the growth small: for [0, 90] a u of 350 becomes -10, giving [-10, 90] and not [0,
  // 350].
  uv.U() = PeriodicGeometry::Compute_ClosestPeriodicParameter(primaryIntervalU_, current.U().Midpoint(), uv.U());
  if (periodV)
    uv.V() = PeriodicGeometry::Compute_ClosestPeriodicParameter(*periodV, current.V().Midpoint(), uv.V());
  if (current.ContainsPoint(uv))
    return false;
  limits = current;
  for (int axis = 0; axis < 2; ++axis)
  {
    if (uv[axis] < limits[axis].Min())
      limits[axis].Min() = uv[axis];
    else if (uv[axis] > limits[axis].Max())
      limits[axis].Max() = uv[axis];
  }
  return true;
}

bool ElementarySurfaceRules::Extend_ToSpan(IntervalVector2D const& current, IntervalVector2D spanned,
                                           Interval const* periodV, IntervalVector2D& limits)
{
  // The whole span moves by one shift, found from the midpoints, so its width is kept. For a
  // current [0, 90] the span [300, 350] moves to [-60, -10].
  spanned.U() += PeriodicGeometry::Compute_PeriodicParameterShift(primaryIntervalU_, current.U().Midpoint(),
                                                                  spanned.U().Midpoint());
  if (periodV)
    spanned.V() += PeriodicGeometry::Compute_PeriodicParameterShift(*periodV, current.V().Midpoint(),
                                                                    spanned.V().Midpoint());
  // Here the limits are written in any case, even when the answer is false. The union is a single
  // interval, so a gap between the two ranges is filled: [0, 90] and [-60, -10] give [-60, 90].
  limits = current;
  for (int axis = 0; axis < 2; ++axis)
  {
    limits[axis].Min() = std::min(limits[axis].Min(), spanned[axis].Min());
    limits[axis].Max() = std::max(limits[axis].Max(), spanned[axis].Max());
  }
  return !(limits.U() == current.U() && limits.V() == current.V());
}

// Growing by a point or a span can pass a full period, as when [0, 350] grows to [-20, 350]. Such
// a range would cover part of the surface twice, so it is replaced by the period itself. V is left
// alone when it has no period.
void ElementarySurfaceRules::Extend_ClampToPeriods(Interval const* periodV, IntervalVector2D& limits)
{
  if (limits.U().Width() > primaryIntervalU_.Width())
    limits.U() = primaryIntervalU_;
  if (periodV && limits.V().Width() > periodV->Width())
    limits.V() = *periodV;
}

bool ElementarySurfaceRules::Inquire_RigidUniform(TransformMatrix const& M)
{
  // The images of the unit axes are the first three columns; the perspective row is
  // m[3], m[7], m[11].
  Vector3D const a(M[0], M[1], M[2]), b(M[4], M[5], M[6]), c(M[8], M[9], M[10]);
  // The tolerance is in radians while the included angles are compared with 90 degrees, hence the
  // conversion.
  double const slack = Tolerance::AbsSameAngle_Radians * 57.29577951308232;
  bool rigid = std::fabs(a.IncludedAngle(b) - 90.0) <= slack && std::fabs(a.IncludedAngle(c) - 90.0) <= slack &&
               std::fabs(b.IncludedAngle(c) - 90.0) <= slack;
  double const la = a.Magnitude(), lb = b.Magnitude(), lc = c.Magnitude();
  // Each length is compared with the mean, not with 1, so a uniform scale passes while a stretch
  // along one axis does not.
  double const mean = (la + lb + lc) / 3.0;
  for (double length : {la, lb, lc})
    rigid = rigid && std::fabs(length - mean) <= Tolerance::DivideByZero_;
  // A mirror keeps the angles and lengths but turns the triple product negative: scales (2, 2, 2)
  // give 8 and pass, (2, 2, -2) give -8 and fail.
  rigid = rigid && Vector3D::TripleProduct(a, b, c) > 0.0;
  return rigid && M[3] == 0.0 && M[7] == 0.0 && M[11] == 0.0;
}

Error ElementarySurfaceRules::Transform_Frame(char const* name, TransformMatrix const& matrix, Frame& frame,
                                              double* scale)
{
  // The test comes before the frame is touched, so a refused matrix leaves it as it was. A sheared
  // or stretched frame could no longer describe a surface with a circular section.
  if (!Inquire_RigidUniform(matrix))
  {
    ErrorLogger::LogError(
        CharString::Sprintf("%s::Internal_Transform:  Transform must be rigid with uniform scale!\n", name));
    return Error::Invalid_transform;
  }
  return frame.Apply_Transform(matrix, scale) ? Error::No_errors : Error::Invalid_transform;
}

// U is an angle and does not change under a uniform scale, but V is a length and does. Curves in
// the surface's parameter space must follow: with scale 2 a point at v = 3 moves to v = 6. Without
// a transformer there is nothing to pass the map to.
Error ElementarySurfaceRules::Transform_LengthV(EntityTransformer* transformer, Surface* surface, double scale)
{
  if (!transformer)
    return Error::No_errors;
  TransformMatrix map = TransformMatrix::Identity();
  map[5] = scale; // row 1, column 1: v -> K v
  return transformer->Internal_PSpaceTransform(surface, map);
}

// Writes header, frame, shape values, U limits and V limits in that order, which Read_Record
// relies on. The first error skips all later writes and is the one returned.
Error ElementarySurfaceRules::Write_Record(NativeFileWriter* writer, Entity const* entity, char const* name,
                                           Frame const& frame, double const* shape, int count,
                                           IntervalVector2D const& limits)
{
  Error error = writer->WriteEntityHeader(entity, name);
  if (error == Error::No_errors)
    error = writer->WriteFrame(frame);
  for (int i = 0; i < count && error == Error::No_errors; ++i)
    error = writer->WriteReal64(shape[i]);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits.U());
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits.V());
  return error;
}

// Reads what Write_Record put after the header, so the reader must already stand past the header
// and count must equal the number of values written. After an error the outputs may be partly
// filled.
Error ElementarySurfaceRules::Read_Record(NativeFileReader const* reader, Frame& frame, double* shape, int count,
                                          IntervalVector2D& limits)
{
  Error error = reader->ReadFrame(frame);
  for (int i = 0; i < count && error == Error::No_errors; ++i)
    error = reader->ReadReal64(&shape[i]);
  if (error == Error::No_errors)
    error = reader->ReadInterval(limits.U());
  if (error == Error::No_errors)
    error = reader->ReadInterval(limits.V());
  return error;
}

// Takes over the profile whatever the outcome: on success it belongs to the revolution, on failure
// it is released and the caller must not use it again.
Error ElementarySurfaceRules::Create_Revolution(Curve* profile, Frame const& frame, Interval const& angles,
                                                Revolution** result)
{
  *result = nullptr;
  Revolution* made = nullptr;
  Error error = Revolution::Create(profile, frame.Origin(), frame.ZAxis(), &made);
  if (error != Error::No_errors)
  {
    // A revolution that was made in spite of the error releases the profile along with itself; if
    // there is none, the profile has to be deleted directly. Doing both would delete it twice.
    if (made)
      made->Delete();
    else
      profile->Delete();
    return error;
  }
  error = made->RelimitV(angles);
  if (error != Error::No_errors)
  {
    // The revolution is the profile's only binding: deleting it releases the profile too.
    made->Delete();
    return error;
  }
  *result = made;
  return Error::No_errors;
}

Error ElementarySurfaceRules::Revolution_Create_BSpline(Revolution const* revolution,
                                                        IntervalVector2D const* limits, double tolerance,
                                                        BSplineSurface** result, bool* approximate,
                                                        double* deviation)
{
  // The revolution runs along the profile (the surface's v) first and about the axis
  // (the surface's u) second.
  IntervalVector2D swapped;
  // The limits come in as the surface's (u, v) and are swapped to match the revolution. Without
  // limits, null is passed on.
  if (limits)
    swapped = IntervalVector2D(limits->V(), limits->U());
  Error const error =
      revolution->Create_BSpline(limits ? &swapped : nullptr, tolerance, result, approximate, deviation);
  if (error != Error::No_errors)
    return error;
  // Exchanges the directions of the result, so that its parameters run in the surface's order
  // again.
  return (*result)->Transpose();
}

// The box is that of the cached B-spline form, not one worked out from the surface's own formula.
Error ElementarySurfaceRules::Inquire_CachedFormExtentBox(Surface const* surface, IntervalVector3D& box)
{
  BSplineSurface const* form = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  Error const error = BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, false, &form, &approximate,
                                                                  &deviation);
  if (error != Error::No_errors || !form)
  {
    // An invalid box keeps the caller from using an old one. If there is no form but also no
    // error, the return value is No_errors, and the invalid box is then the one sign that nothing
    // was found.
    box = IntervalVector3D(Interval::Invalid(), Interval::Invalid(), Interval::Invalid());
    return error;
  }
  return form->Inquire_ExtentBox(box);
}

} // namespace RQ
