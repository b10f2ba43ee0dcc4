// Revolution: creation, evaluation, limits and periodicity, the angle interval, the extent
// box, the spine and its crossings, the isoparameter curves, the transform, the integrity
// check, assignment and the entity slots with the record. The B-spline form and what rests
// on it are in Revolution_BSpline.cpp.
#include "rq/surfaces/Revolution.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/SweptSurfaceForms.h"

namespace RQ
{

// Represents a surface made by turning a profile curve about an axis line: U is the profile's
// parameter, V the turning angle in degrees. Evaluation works on the unturned profile and rotates
// the outcome. The surface refers to its profile without changing it and keeps a cached extent
// box, which each edit drops before observers are told. Much of the arithmetic relies on axis_
// having unit length, which Create and Assign_Axis leave to the caller and Check_Integrity tests.
RQ_DEFINE_CLASSID(Revolution, Surface)

Interval const Revolution::primaryIntervalV_(0.0, 360.0);

namespace
{

// pi / 180: the angle parameter is in degrees.
constexpr double DegreeToRadian = 0.017453292519943295;

// The foot of C on the axis line (p, a) and the radial vector from it; `a` is taken as
// unit.
Vector3D Radial(Vector3D const& p, Vector3D const& a, Vector3D const& C, Vector3D* foot)
{
  Vector3D offset = C;
  offset -= p;
  // For an axis through the origin along z and C = (3, 4, 5), the foot is (0, 0, 5) and the radial
  // vector (3, 4, 0). The direction enters twice, so an axis of length 2 would put the foot at (0,
  // 0, 20).
  Vector3D f = a;
  f *= offset.DotProduct(a);
  f += p;
  if (foot)
    *foot = f;
  Vector3D r = C;
  r -= f;
  return r;
}

// The width check of an angle interval shared by RelimitV and Check_Integrity: 0, or the
// logged refusal with the operation's name.
Error Check_AngleWidth(Interval const& limits, char const* operation)
{
  // Only the width counts, not the position: 350 to 710 is a valid full turn. Both bounds are
  // themselves allowed.
  double const width = limits.Width();
  double const widest = Revolution::primaryIntervalV_.Width();
  if (width > widest)
  {
    ErrorLogger::LogError(CharString::Sprintf("%s:  V-Limits too large!!\n\tLimits = %s, max width = %f\n",
                                              operation, limits.ToCharString().ConstData(), widest));
    return Error::Parameter_outofrange;
  }
  double const narrowest = 2.0 * Tolerance::SameAngle;
  if (width < narrowest)
  {
    ErrorLogger::LogError(CharString::Sprintf("%s:  V-Limits too small!!\n\tLimits = %s, min width = %f\n",
                                              operation, limits.ToCharString().ConstData(), narrowest));
    return Error::Interval_too_small;
  }
  return Error::No_errors;
}

} // namespace

Revolution::Revolution() : profile_(this) {}

Revolution::~Revolution() = default;

// Starts with a full turn; RelimitV narrows it. Profile and axis are stored unchecked, so the axis
// has to arrive with unit length. The caller receives the new surface and ends it through Delete.
Error Revolution::Create(Curve const* profile, Vector3D const& point, Vector3D const& axis,
                         Revolution** result)
{
  Revolution* const surface = new Revolution; // entities leave through Delete
  surface->point_ = point;
  surface->axis_ = axis;
  surface->intervalV_ = primaryIntervalV_;
  // The reference observes the profile; the surface never changes the curve itself.
  surface->profile_ = const_cast<Curve*>(profile);
  *result = surface;
  return Error::No_errors;
}

Revolution& Revolution::operator=(Revolution const& other)
{
  if (&other != this)
  {
    Entity::operator=(other);
    point_ = other.point_;
    axis_ = other.axis_;
  }
  profile_ = other.profile_.Get();
  if (&other != this)
  {
    intervalV_ = other.intervalV_;
    // A box already computed is still right for equal data and is taken over; without one, this
    // surface's old box has to go.
    if (EntityExtentBox const* box = other.extentBox_.Inquire_Value())
      extentBox_.Assign_Value(*box);
    else
      extentBox_.Reset();
  }
  return *this;
}

Error Revolution::RelimitV(Interval const& limits)
{
  // A refused interval leaves the surface as it was and sends no event.
  Error const refused = Check_AngleWidth(limits, "Revolution::RelimitV");
  if (refused != Error::No_errors)
    return refused;
  intervalV_ = limits;
  // The box goes before the broadcast, so an observer that asks for the extent while handling the
  // event does not get the old one.
  Reset_ExtentBox();
  ChangeEvent const event(this, false);
  return Broadcast_Event(&event);
}

Error Revolution::Assign_Point(Vector3D const& point)
{
  point_ = point;
  Reset_ExtentBox();
  ChangeEvent const event(this, false);
  return Broadcast_Event(&event);
}

Error Revolution::Assign_Axis(Vector3D const& axis)
{
  // Stored as given, without normalizing: Radial and the derivatives expect unit length.
  axis_ = axis;
  Reset_ExtentBox();
  ChangeEvent const event(this, false);
  return Broadcast_Event(&event);
}

Error Revolution::Broadcast_Event(Event const* event) const
{
  return event->Broadcast();
}

// Passes a change on: the box is dropped and the surface reports itself as changed, so that its
// own observers learn of an edit beneath it.
Error Revolution::Handle_ChangeEvent(ChangeEvent const*)
{
  Reset_ExtentBox();
  ChangeEvent const event(this, false);
  return Broadcast_Event(&event);
}

void Revolution::Reset_ExtentBox()
{
  extentBox_.Reset();
}

Error Revolution::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The cached value holds the error beside the box, so a failed computation reports its failure
  // on later calls too. The box is handed out even then.
  EntityExtentBox const* const value = extentBox_.Value(this);
  box = value->box;
  return value->error;
}

EntityExtentBox Revolution::Compute_ExtentBox(Revolution const* surface)
{
  EntityExtentBox value;
  BSplineSurface const* form = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  Error const error = BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, false, &form, &approximate,
                                                                  &deviation);
  if (error == Error::No_errors && form)
    value.error = form->Inquire_ExtentBox(value.box);
  else
  {
    value.box = IntervalVector3D::Invalid();
    value.error = surface->profile_.Get()->Inquire_ExtentBox(value.box);
  }
  return value;
}

char const* Revolution::Inquire_Description() const
{
  return "Surface of Revolution";
}

Revolution* Revolution::Copy(bool share) const
{
  return static_cast<Revolution*>(Entity::Copy(share));
}

Error Revolution::Inquire_Limits(IntervalVector2D& limits) const
{
  Error const error = profile_.Get()->Inquire_Limits(limits.U());
  if (error != Error::No_errors)
  {
    // The profile may have written part of U before failing, so both directions are invalidated.
    limits = IntervalVector2D::Invalid();
    return error;
  }
  limits.V() = intervalV_;
  return Error::No_errors;
}

bool Revolution::Inquire_Periodic(unsigned char dir, Interval* period) const
{
  if (dir == iU)
    return profile_.Get()->Inquire_Periodic(period);
  // V has a period of 360 even when the surface is limited to less: a quarter turn from 0 to 90
  // still reports 0 to 360.
  if (period)
    *period = primaryIntervalV_;
  return true;
}

void Revolution::Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                                         Array<int>* orders) const
{
  if (dir == iU)
    profile_.Get()->Inquire_Discontinuities(parameters, orders);
  else
    Surface::Inquire_Discontinuities(dir, parameters, orders);
}

Error Revolution::Extend(Vector3D const* point, IntervalVector3D const* box, bool option, bool* clipped)
{
  return Surface::Extend(point, box, option, clipped);
}

Error Revolution::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // NaN and infinite parameters are refused before any output is written. Finite ones are not held
  // to the V limits: 370 degrees gives the same point as 10.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Error const error = profile_.Get()->Evaluate(uv.U(), S);
  TransformMatrix::Rotation(uv.V(), axis_, point_).Transform_Point3D(S);
  return error;
}

Error Revolution::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Error const error = profile_.Get()->Evaluate_Derivative(uv.U(), S, Su);
  // The cross product of the axis and the radial vector is the derivative per radian; the factor
  // makes it per degree. At a distance of 2 from the axis, Sv has a length of about 0.0349. It is
  // formed from the unturned point and must precede the rotation of S, or the angle would be
  // applied to it twice.
  Sv = axis_.CrossProduct(Radial(point_, axis_, S, nullptr));
  Sv *= DegreeToRadian;
  TransformMatrix const R = TransformMatrix::Rotation(uv.V(), axis_, point_);
  // The point also takes the shift that belongs to an axis away from the origin; derivatives are
  // directions and are only turned.
  R.Transform_Point3D(S);
  R.Transform_Vector3D(Su);
  R.Transform_Vector3D(Sv);
  return error;
}

Error Revolution::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                       Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Error const error = profile_.Get()->Evaluate_2ndDerivative(uv.U(), S, Su, Suu);
  Vector3D const r = Radial(point_, axis_, S, nullptr);
  Sv = axis_.CrossProduct(r);
  Sv *= DegreeToRadian;
  // Turning accelerates a point towards the axis, hence the minus sign, and the degree factor
  // enters squared. At a distance of 2 the length is about 0.00061.
  Svv = r;
  Svv *= -DegreeToRadian * DegreeToRadian;
  Suv = Vector3D(0.0, 0.0, 0.0);
  TransformMatrix const R = TransformMatrix::Rotation(uv.V(), axis_, point_);
  R.Transform_Point3D(S);
  R.Transform_Vector3D(Su);
  R.Transform_Vector3D(Suu);
  R.Transform_Vector3D(Sv);
  R.Transform_Vector3D(Svv);
  return error;
}

// Builds the axis as a line that reaches the model size to both sides of point_. The caller takes
// over the new line; null means it could not be made.
Curve* Revolution::Create_Spine() const
{
  Line* line = nullptr;
  Interval const along(-Tolerance::ModelSize_, Tolerance::ModelSize_);
  if (Line::Create(point_, axis_, along, &line) != Error::No_errors)
    return nullptr;
  return line;
}

namespace
{

// Whether the profile lies on the spine within the same-point tolerance from its end at
// parameter `end` to the parameter `at`, at evenly spaced samples. A profile tangent to the
// spine at its end (the tube's circle of a torus whose tube meets its axis at the centre)
// stays within the tolerance of the spine for a stretch about the end as long as the
// square root of its radius times the tolerance, and its extreme distance to the spine
// falls anywhere along that stretch: such an extreme is the end touching the spine.
bool OnSpine_FromEnd(Curve const* profile, Curve const* spine, double end, double at)
{
  // Eight steps give nine samples, both ends included: from 0 to 0.8 they fall at 0, 0.1, 0.2 and
  // so on. `at` may lie below `end`, in which case the steps run backwards.
  int const samples = 8;
  for (int k = 0; k <= samples; ++k)
  {
    Vector3D point;
    if (profile->Evaluate(end + (at - end) * k / samples, point) != Error::No_errors)
      return false;
    IsectProjPoint foot;
    bool stop = false;
    // The negated comparison also turns away a NaN distance. Any failure counts as being off the
    // spine, which keeps the suspected crossing in the list.
    if (spine->Compute_CoordMinimumDistance(point, nullptr, &stop, &foot) != Error::No_errors ||
        !(foot.distance <= Tolerance::SamePoint_))
      return false;
  }
  return true;
}

} // namespace

// Takes the local extreme distances between the two curves, drops those farther apart than the
// tolerance and those that are only an end touching the spine, and reports what remains. A failed
// query returns true as well, with an empty list, so a true answer does not promise entries in
// crossings.
bool Revolution::Inquire_ProfileCrossesSpine(Curve const* profile, Curve const* spine,
                                             Array<IsectProjPoint>* crossings)
{
  if (crossings)
    crossings->Clear();
  Array<IsectProjPoint> found;
  if (profile->Compute_LocalExtremeDistances(spine, &found) != Error::No_errors)
    return true;
  // Running backwards keeps the indices still to be visited valid when Remove closes a gap.
  for (int i = found.Size() - 1; i >= 0; --i)
    if (found[i].distance > Tolerance::SamePoint_)
      found.Remove(i);
  if (found.Size() == 0)
    return false;
  IsectProjPoint::Array_RemoveDuplicates(found, false, Tolerance::LargeSamePoint_);
  Interval limits = Interval::Invalid();
  profile->Inquire_Limits(limits);
  Vector3D ends[2];
  if (profile->Evaluate(limits.Min(), ends[0]) != Error::No_errors ||
      profile->Evaluate(limits.Max(), ends[1]) != Error::No_errors)
    return true;
  double const samePoint = Tolerance::SamePoint_;
  for (int i = found.Size() - 1; i >= 0; --i)
  {
    // end1 lies on the profile, because the profile was asked for the extremes; its s[0] can
    // therefore be compared with the profile's limits. The reference points into the array and
    // must not be used after Remove.
    IsectProjPoint const& extreme = found[i];
    // The plain distances to the end points are tested first; the sampling, with a projection for
    // each sample, runs only when both fail.
    if (extreme.end1.P.Distance(ends[0]) <= samePoint || extreme.end1.P.Distance(ends[1]) <= samePoint ||
        OnSpine_FromEnd(profile, spine, limits.Min(), extreme.end1.s[0]) ||
        OnSpine_FromEnd(profile, spine, limits.Max(), extreme.end1.s[0]))
      found.Remove(i);
  }
  if (found.Size() == 0)
    return false;
  CharString text("Revolution::Inquire_ProfileCrossesSpine:  Profile crosses spine!\n");
  for (int i = 0; i < found.Size(); ++i)
    text += found[i].ToCharString();
  ErrorLogger::LogWarning(text);
  if (crossings)
    *crossings = found;
  return true;
}

// `dir` names the parameter held fixed. A fixed U leaves one profile point travelling round the
// axis, which is a circle; a fixed V leaves the whole profile turned by that angle. On failure the
// circle branch returns with a null result.
Error Revolution::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                        double tolerance, Curve** result,
                                                        double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  Curve const* const profile = profile_.Get();
  if (dir != iU)
    return SweptSurfaceForms::Create_MovedProfile(profile, TransformMatrix::Rotation(value, axis_, point_),
                                                  tolerance, result, deviation);
  Vector3D C;
  Error const error = profile->Evaluate(value, C);
  if (error != Error::No_errors)
    return error;
  Vector3D foot;
  // The circle is centred on the foot of the profile point and starts in that point's direction.
  // For the z axis and a point (3, 4, 5) this gives centre (0, 0, 5) and radius 5.
  Vector3D start = Radial(point_, axis_, C, &foot);
  double radius = start.Magnitude();
  // A profile point on the axis has no radial direction, so some perpendicular of the axis takes
  // its place and the circle shrinks to radius 0.
  if (radius <= Tolerance::DivideByZero_)
  {
    start = axis_.Perpendicular();
    radius = 0.0;
    ErrorLogger::LogDebug(
        CharString("Revolution::Internal_Create_CurveFromIsoparameter:  Creating degenerate Circle!\n"));
  }
  Circle* circle = nullptr;
  Error made = Circle::Create(foot, axis_, start, radius, &circle);
  if (made != Error::No_errors)
    return made;
  // The circle takes the surface's angle limits unless the caller gives a range, so its parameter
  // is V.
  made = circle->Relimit(range ? *range : intervalV_);
  if (made != Error::No_errors)
  {
    // The circle has not been handed over yet, so it is ended here.
    circle->Delete();
    return made;
  }
  *result = circle;
  return Error::No_errors;
}

Error Revolution::Internal_Transform(EntityTransformer*, TransformMatrix const& M)
{
  // The images of the three axes are read from elements 0 to 2, 4 to 6 and 8 to 10; 12 to 14 hold
  // the translation, and 3, 7 and 11 must be zero.
  Vector3D const x(M[0], M[1], M[2]), y(M[4], M[5], M[6]), z(M[8], M[9], M[10]);
  // The tolerance is in radians and the included angles are in degrees.
  double const slack = Tolerance::AbsSameAngle_Radians * 180.0 / M_PI;
  bool similar = std::fabs(x.IncludedAngle(y) - 90.0) <= slack && std::fabs(y.IncludedAngle(z) - 90.0) <= slack &&
                 std::fabs(z.IncludedAngle(x) - 90.0) <= slack;
  similar = similar && !GeneralFrame(Vector3D(M[12], M[13], M[14]), x, y, z).Inquire_NonUniformScale();
  // A positive triple product rules out mirroring, which would reverse the sense of V. Uniform
  // scaling by 2 gives 8 and passes; negating x alone gives -1 and is refused.
  similar = similar && x.CrossProduct(y).DotProduct(z) > 0.0;
  similar = similar && M[3] == 0.0 && M[7] == 0.0 && M[11] == 0.0;
  if (!similar)
  {
    ErrorLogger::LogError(CharString("Revolution::Internal_Transform:  Transform must be rigid with uniform scale!\n"));
    return Error::Invalid_transform;
  }
  M.Transform_Point3D(point_);
  M.Transform_Vector3D(axis_);
  double const length = axis_.Magnitude();
  // Scaling has stretched the axis too, so it is brought back to unit length; one too short to
  // divide by is left alone.
  if (length > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    axis_ /= length;
  Reset_ExtentBox();
  return Error::No_errors;
}

// Stops at the first failure, in an order where later checks can rely on earlier ones: the profile
// exists, the angle width is valid and the axis has unit length before the spine is built.
Error Revolution::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Curve const* const profile = profile_.Get();
  if (!profile)
  {
    ErrorLogger::LogError(CharString("Revolution::Check_Integrity:  Profile Curve is NULL\n"));
    return Error::Invalid_entity;
  }
  Error const width = Check_AngleWidth(intervalV_, "Revolution::Check_Integrity");
  if (width != Error::No_errors)
    return width;
  double const magnitude = axis_.Magnitude();
  if (std::fabs(magnitude - 1.0) > Tolerance::Convergence)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("Revolution::Check_Integrity:  Axis is not normalized - magnitude = %f\n", magnitude));
    return Error::Invalid_specification;
  }
  BindingEntityReference<Curve> spine(Create_Spine());
  // A crossing test that could not be carried out also answers true, so such a profile is reported
  // as invalid.
  if (Inquire_ProfileCrossesSpine(profile, spine.Get(), nullptr))
  {
    ErrorLogger::LogError(CharString("Revolution::Check_Integrity:  Profile crosses axis and is invalid\n"));
    return Error::Invalid_specification;
  }
  IntervalVector2D limits = IntervalVector2D::Invalid();
  Inquire_Limits(limits);
  // V is reduced to its lower limit: every angle shows the same profile, only turned, so one angle
  // is enough for the parameterization check.
  limits.V() = Interval(limits.V().Min(), limits.V().Min());
  return Check_Parameterization(&limits, errors);
}

Entity* Revolution::Internal_Copy() const
{
  // Assignment takes over the profile pointer, so the copy refers to the same curve and does not
  // duplicate it.
  Revolution* const copy = new Revolution; // entities leave through Delete
  *copy = *this;
  return copy;
}

Error Revolution::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  return scanner->Scan_Parent(profile_.Get(), false, false);
}

Error Revolution::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_ParentReference(&profile_);
  return Error::No_errors;
}

// Point, axis, profile identifier and interval follow the header in the order in which Read_Native
// takes them, so the two must change together. After a failure nothing more is written, and that
// first error is returned.
Error Revolution::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteVector3(point_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(axis_);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(profile_.Get());
  if (error == Error::No_errors)
    error = writer->WriteInterval(intervalV_);
  return error;
}

Error Revolution::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Revolution* const surface = new Revolution; // entities leave through Delete
  Error error = reader->ReadVector3(surface->point_);
  if (error == Error::No_errors)
    error = reader->ReadVector3(surface->axis_);
  if (error == Error::No_errors)
  {
    // The stored axis is brought to unit length before anything can evaluate with it. The angle
    // interval, in contrast, is taken as read, and its width is left to Check_Integrity.
    surface->axis_.Normalize();
    error = reader->ReadEntityUID(&surface->profile_);
  }
  if (error == Error::No_errors)
    error = reader->ReadInterval(surface->intervalV_);
  if (error != Error::No_errors)
  {
    // A half-read surface is ended here and the caller's pointer stays null.
    surface->Delete();
    return error;
  }
  *result = surface;
  return Error::No_errors;
}

} // namespace RQ
