// ElementarySurface<Kind>: what the four analytic surfaces of revolution (Cone, Cylinder,
// Sphere, Torus) share. Each is a placement frame (origin O, unit axes X, Y, Z; Z the
// axis of revolution, u the angle about Z from X towards Y, in degrees), one or two shape
// numbers and rectangular parameter limits (U first, then V), evaluated in closed form by
// the class itself. This template holds everything else once: the frame and limits, the
// cached Revolution behind the B-spline form, the extent box, the closest point, Relimit
// and both Extend forms, the transform, the copy and the record. A class file holds only
// its formulas, its V rules and its table (ElementarySurfaceTable) of name and shape
// numbers.
//
// The class tree is Surface -> Kind: every kind registers its ClassID with parent Surface
// (RQ_DECLARE_CLASSID / RQ_DEFINE_CLASSID(Kind, Surface)), so that a sibling surface
// class is refused at once; this template adds no class identifier of its own.
//
// What a kind supplies (found through the Kind type; the template is its friend):
//   static ElementarySurfaceTable<Kind> const table_;   name and shape fields (see there)
//   using Profile = Line or Circle;                    the class of its profile curve
//   Error Create_ProfileCurve(Profile**) const;        curve of u = 0 over the V limits
//   Vector2D Point_Compute_Parameter(Vector3D const&) const;
//   Error Compute_LimitsSpanningExtentBox(IntervalVector3D const&, IntervalVector2D&) const;
//   ElementarySurfaceRules::Meridian Inquire_Meridian() const;  its section (closest point)
//   Error Check_VLimits(Interval const& v, char const* operation) const;  the V rows of
//                                                       Relimit (logged, naming the operation)
//   static Error Create_FromRecord(Frame const&, double const* shape, Kind**);  the kind's
//                                                       Create with the shape numbers read
//   Check_Integrity, the evaluators, Internal_Create_CurveFromIsoparameter, Copy(bool).
// and may hide the defaults below: Inquire_PeriodicV (V not periodic),
// Inquire_ExtendPeriodV (V not moved by periods when extending to a point or box) and
// Extend_ApplyVRule(Interval& v, bool* clipped), Extend's V rule (none: V kept as asked).
//
// Cached revolution: the profile curve turned about (O, Z) through the U limits, built on
// first need (Inquire_CachedRevolution, through Create_BSpline) behind a LazyPointer: the
// pointer is read without a lock, then again under the surface's own mutex; a thread that
// finds it built meanwhile logs at debug level "LazyPointer::Value():  Skipping concurrent
// instantiation of value for RQ::CachedRevolution owned by RQ::<Kind> <address>" and uses
// it. A failed build is cached too: its error comes back on every inquiry until a setter,
// a successful Relimit, an accepted Internal_Transform or the destructor flushes it. The
// cache is never written and names no support entity; a copy binds the same revolution.
//
// Units: u (and the sphere's and torus's v) in degrees; k = pi/180 multiplies angular
// derivatives. Tolerances are read at the moment of use. Messages name the class and the
// operation ("Sphere::Relimit:  U-Limits too large!!\n\tLimits = %s, max width = %f\n");
// failures are logged at error level, and a failed operation leaves the surface as it
// was (Internal_Transform: see there).
//
// Lifetime: surfaces are made by their kind's Create, the record reader or Internal_Copy
// and released with Delete. Threads: queries may run together (the cache is built under
// the surface's mutex, complete before it is published); setters, Relimit, Extend,
// Internal_Transform and Flush_CachedRevolution take no lock and must run alone.
#ifndef RQ_SURFACES_ELEMENTARYSURFACE_H
#define RQ_SURFACES_ELEMENTARYSURFACE_H

#include "rq/base/Error.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/LazyPointer.h"
#include "rq/surfaces/Revolution.h"

namespace RQ
{

class Circle;
class EntityError;
class EntitySupportScanner;
class EntityTransformer;
class IsectProjPoint;
class NativeFileReader;
class NativeFileWriter;
class TransformMatrix;
class UIDMapper;

// The value behind an elementary surface's cache: the binding reference to its Revolution
// (empty when none was made) and the error of making it. Copying binds the same revolution
// again; dropping the last binding deletes it.
struct CachedRevolution
{
  BindingEntityReference<Revolution> revolution_;
  Error error_ = Error::No_errors;
};

// The per-class table: the class name (description, record header, message prefix), the
// shape numbers in record order (pointers to the kind's fields; the second null for a
// kind with one), which of them are lengths (scaled by a transform's uniform scale), and
// two V facts: whether V is a length (scaled with the shape, the parameter-space curves
// follow through EntityTransformer::Internal_PSpaceTransform), and whether V is an angle
// (in degrees, as for the sphere and the torus).
template<class Kind>
struct ElementarySurfaceTable
{
  char const* name;
  double Kind::*shape[2];
  bool shapeIsLength[2];
  bool lengthV;
  bool angularV;
};

// The rules that do not depend on the kind (ElementarySurface.cpp). `name` is the class
// name and `operation` the operation that messages name.
struct ElementarySurfaceRules
{
  // [0, 360]: the primary U interval of every kind.
  static constexpr Interval primaryIntervalU_{0.0, 360.0};

  // The radial direction r_u = cos(u) X + sin(u) Y of the frame at the angle u (degrees)
  // and its derivative direction t_u = -sin(u) X + cos(u) Y: the two directions every
  // kind's formulas are written in.
  static void Compute_RadialDirections(Frame const& frame, double u, Vector3D& r, Vector3D& t);
  // A circle just made by Circle::Create, whose result was `created`, limited to `limits`
  // and handed to `result`: `created` when it is not 0; the relimit's error, the circle
  // deleted, when that fails (`result` untouched in both cases); else 0.
  static Error Limit_NewCircle(Error created, Circle* circle, Interval const& limits, Circle** result);
  static Error Limit_NewCircle(Error created, Circle* circle, Interval const& limits, Curve** result);

  // U wider than 360: "<name>::<operation>:  U-Limits too large!!\n\tLimits = %s, max
  // width = %f\n" (U, 360), 2051; narrower than 2 Tolerance::SameAngle: "...U-Limits too
  // small!!\n\tLimits = %s, min width = %f\n" (U, 2 SameAngle), 2075; else 0.
  static Error Check_ULimits(char const* name, char const* operation, Interval const& u);
  // Logs "<name>::<operation>:  <what>!!\n\tLimits = %s, <bound> = %f\n" (limits, value)
  // and returns the code: the width and minimum messages of the elementary surfaces.
  static Error Fail_Value(char const* name, char const* operation, char const* what,
                          Interval const& limits, char const* bound, double value, Error code);
  // Logs "<name>::<operation>:  <what>!!\n\tLimits = %s, Max Limits = %s\n" (limits,
  // range) and returns the code.
  static Error Fail_Range(char const* name, char const* operation, char const* what,
                          Interval const& limits, Interval const& range, Error code);
  // floor((width - Tolerance::SameAngle) / 90) + 1: one start column per begun quarter turn
  // (4 for [0, 360], 1 for 90 degrees or less).
  static int Compute_StartCount(Interval const& angles);

  // The common steps of Extend to limits, before the kind's V rule: clipped false (when
  // given); limits that do not contain `current` are refused (2051, "<name>::Extend:
  // Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n" with
  // `description`) unless U is at least 360 wide and V contains the current V; U wider
  // than 360 becomes [0, 360] with the clipped flag, without it "<name>::Extend:
  // U-Limits too large!!\n\tLimits = %s, max width = %f\n" and 2069. `limits` is updated.
  static Error Extend_CommonRules(char const* name, char const* description,
                                  IntervalVector2D const& current, IntervalVector2D& limits,
                                  bool* clipped);
  // The limits grown to the parameter `uv` of a point: u (and v when `periodV` is given)
  // moved by whole periods next to the middle of the current interval; false (limits
  // untouched) when uv already lies within `current`.
  static bool Extend_ToParameter(IntervalVector2D const& current, Vector2D uv,
                                 Interval const* periodV, IntervalVector2D& limits);
  // The union of `current` and `spanned` (U, and V when `periodV` is given, first shifted
  // by whole periods towards the current middle); false when that equals `current`.
  static bool Extend_ToSpan(IntervalVector2D const& current, IntervalVector2D spanned,
                            Interval const* periodV, IntervalVector2D& limits);
  // After either: U wider than 360 becomes [0, 360]; with `periodV`, V wider than the
  // period becomes the period.
  static void Extend_ClampToPeriods(Interval const* periodV, IntervalVector2D& limits);

  // Whether M is a rigid transform with uniform scale keeping orientation (perpendicular
  // axis images within Tolerance::AbsSameAngle_Radians, lengths within
  // Tolerance::DivideByZero_ of their mean, positive triple product, no projective part).
  static bool Inquire_RigidUniform(TransformMatrix const& matrix);
  // Refuses M ("<name>::Internal_Transform:  Transform must be rigid with uniform
  // scale!\n", 2096), else transforms the frame (2096 without a message when that fails;
  // the frame is then moved in place) and gives the scale factor.
  static Error Transform_Frame(char const* name, TransformMatrix const& matrix, Frame& frame,
                               double* scale);
  // EntityTransformer::Internal_PSpaceTransform with the map (u, v) -> (u, K v).
  static Error Transform_LengthV(EntityTransformer* transformer, Surface* surface, double scale);

  // The record: entity header with the name, the frame, the shape numbers, U and V; the
  // first error. Read: the same fields after the header, the first error.
  static Error Write_Record(NativeFileWriter* writer, Entity const* entity, char const* name,
                            Frame const& frame, double const* shape, int count,
                            IntervalVector2D const& limits);
  static Error Read_Record(NativeFileReader const* reader, Frame& frame, double* shape, int count,
                           IntervalVector2D& limits);

  // The revolution of a profile about (O, Z) limited to the U angles; `result` null first,
  // the first error (a revolution that cannot be limited is deleted, with its profile).
  static Error Create_Revolution(Curve* profile, Frame const& frame, Interval const& angles,
                                 Revolution** result);
  // The transposed B-spline form of the revolution over the swapped limits (see
  // Create_BSpline below).
  static Error Revolution_Create_BSpline(Revolution const* revolution, IntervalVector2D const* limits,
                                         double tolerance, BSplineSurface** result, bool* approximate,
                                         double* deviation);
  // The box of the surface's cached B-spline form (BSplineSurfaceCacher, tolerance 0);
  // on failure the box is empty and the cacher's error returned.
  static Error Inquire_CachedFormExtentBox(Surface const* surface, IntervalVector3D& box);
  // The section of a kind in the half-plane of r_u, as a function of v: the radial
  // coordinate (along r_u, from the axis) and the axial one (along Z, from O). Either a
  // line, radial = base + slope v and axial = v (cylinder: slope 0; cone: slope tan(a)),
  // or a circle, radial = base + radius cos(v) and axial = radius sin(v), v in degrees
  // (sphere: base 0; torus: base R, radius r). The kind's Evaluate is S(u, v) = O +
  // radial(v) r_u + axial(v) Z.
  struct Meridian
  {
    bool circular = false;
    double base = 0.0;
    double slope = 0.0;
    double radius = 0.0;
  };
  // The nearest point of the surface within its limits, in closed form. The minimum of
  // the distance over the parameter box is reached on one of its four sides or at an
  // interior stationary point, and every interior stationary point lies on the meridian
  // through the point's longitude or on the opposite one; the nearest point of each of
  // these (at most six) isoparameter curves has a closed form: clamped foot on a line,
  // angle of the point about a circle's centre, else the nearer arc end. All candidates
  // are evaluated through the surface, and the nearest is kept.
  // Result: reset first; end1 the point, (u, v) within the limits (u within the U limits
  // as given, not wrapped), the surface as entity; end2 the given point; the distance.
  // With a range the flag is set false, then true when the distance is at least its
  // upper end (the result reset) or below its lower end; without one it is not written.
  // Always 0.
  static Error Compute_ClosestPoint(Surface const* surface, Frame const& frame, Meridian const& meridian,
                                    IntervalVector2D const& limits, Vector3D const& point, Interval const* range,
                                    bool* stop, IsectProjPoint* result);
};

template<class Kind>
class ElementarySurface : public Surface
{
public:
  static constexpr Interval primaryIntervalU_ = ElementarySurfaceRules::primaryIntervalU_;

  Frame const& Inquire_Frame() const { return frame_; }
  // Stores the frame without any test, flushes the cache, broadcasts a ChangeEvent of the
  // surface; the broadcast's result.
  Error Assign_Frame(Frame const& frame);

  // The revolution turned from the profile (Kind::Create_ProfileCurve) about (O, Z) and
  // limited to the U limits (Revolution::RelimitV); a new surface owned by the caller,
  // null first; the first error.
  Error Create_Revolution(Revolution** result) const;
  // The cache value for a surface: Create_Revolution's error and, on success, a binding
  // reference to the new revolution.
  static CachedRevolution Create_CachedRevolution(Kind const* surface);
  // The cached revolution (built on first use; null when none) and the stored error.
  Error Inquire_CachedRevolution(Revolution const** result) const;
  // Drops the cached value, if any.
  void Flush_CachedRevolution() { cachedRevolution_.Reset(); }

  // In order, the first failure logged and returned with nothing changed: the U rules
  // (Check_ULimits, operation "Relimit"), then Kind::Check_VLimits. Then the limits are
  // stored, the cache flushed and a ChangeEvent broadcast (its result). U may lie anywhere.
  Error Relimit(IntervalVector2D const& limits);

  // The class name.
  char const* Inquire_Description() const override { return Kind::table_.name; }
  // The box of the cached B-spline form; empty and the cacher's error on failure.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // ElementarySurfaceRules::Compute_ClosestPoint over the kind's meridian
  // (Kind::Inquire_Meridian) and the limits.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range, bool* stop,
                                     IsectProjPoint* result) const override;
  // Direction 0 (U): true, the period [0, 360]; any other: Kind::Inquire_PeriodicV. The
  // period is copied only when periodic and given.
  bool Inquire_Periodic(unsigned char dir, Interval* period) const override;
  // Copies the limits; 0.
  Error Inquire_Limits(IntervalVector2D& limits) const override;
  // Through the cached revolution: its error as it came; limits passed swapped (V, U);
  // the revolution's form transposed so that u and v are the surface's (Transpose's
  // result). `result` null, approximate false and deviation 0 first.
  Error Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                       bool* approximate, double* deviation) const override;

  using Surface::Extend;
  // Extend_CommonRules, Kind::Extend_ApplyVRule, then Relimit. The option is not used.
  Error Extend(IntervalVector2D const& limits, bool option, bool* clipped) override;
  // To the parameter of a point, else to the limits spanning a box (its error as it
  // came), else 2089; 0 with nothing changed when already covered; then the virtual
  // Extend to the new limits. The clipped flag is written only by that last call.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool option,
               bool* clipped) override;

protected:
  ElementarySurface() = default;
  ElementarySurface(ElementarySurface const&) = delete;
  ElementarySurface& operator=(ElementarySurface const&) = delete;
  ~ElementarySurface() override = default;

  // Defaults a kind may hide: V is not periodic; V is not moved by periods in Extend;
  // Extend takes any V.
  bool Inquire_PeriodicV(Interval*) const { return false; }
  bool Inquire_ExtendPeriodV(Interval&) const { return false; }
  Error Extend_ApplyVRule(Interval&, bool*) const { return Error::No_errors; }
  // Flushes the cache and broadcasts a ChangeEvent of the surface (the setters' tail).
  Error Announce_Change();
  // The limit rows of Check_Integrity: the U rules, then Kind::Check_VLimits, both naming
  // the operation "Check_Integrity"; the first failure (logged), else 0.
  Error Check_LimitsIntegrity() const;

  // Accepted transforms move the frame; a scale K != 1 multiplies the length shape
  // numbers and, for a length V, the V limits (then the parameter-space transform, whose
  // result is returned); the cache is flushed in any case once accepted.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new surface of the kind with the frame, shape numbers, limits and, when held, a
  // copy of the cached value (a new binding to the same revolution).
  Entity* Internal_Copy() const override;
  // No support entities, no references: 0.
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  // Header with the class name, frame, shape numbers, U, V; the first error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // The record reader registered under the class name: reads frame, shape numbers, U and
  // V (the first read error), makes the surface with Kind::Create_FromRecord (its error),
  // then sets the limits read without testing them. `result` null first and on failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

  Frame frame_;
  IntervalVector2D limits_ = IntervalVector2D::Invalid();

private:
  Kind const& Self() const { return static_cast<Kind const&>(*this); }
  Kind& Self() { return static_cast<Kind&>(*this); }
  static int ShapeCount() { return Kind::table_.shape[1] ? 2 : 1; }

  LazyPointer<CachedRevolution, Kind, &ElementarySurface::Create_CachedRevolution> cachedRevolution_;
};

// ---- Members of the template ------------------------------------------------------------

template<class Kind>
Error ElementarySurface<Kind>::Assign_Frame(Frame const& frame)
{
  frame_ = frame;
  return Announce_Change();
}

template<class Kind>
Error ElementarySurface<Kind>::Announce_Change()
{
  Flush_CachedRevolution();
  return ChangeEvent(this).Broadcast();
}

template<class Kind>
Error ElementarySurface<Kind>::Check_LimitsIntegrity() const
{
  Error const error = ElementarySurfaceRules::Check_ULimits(Kind::table_.name, "Check_Integrity", limits_.U());
  if (error != Error::No_errors)
    return error;
  return Self().Check_VLimits(limits_.V(), "Check_Integrity");
}

template<class Kind>
Error ElementarySurface<Kind>::Create_Revolution(Revolution** result) const
{
  *result = nullptr;
  typename Kind::Profile* profile = nullptr;
  Error const error = Self().Create_ProfileCurve(&profile);
  if (error != Error::No_errors)
    return error;
  return ElementarySurfaceRules::Create_Revolution(profile, frame_, limits_.U(), result);
}

template<class Kind>
CachedRevolution ElementarySurface<Kind>::Create_CachedRevolution(Kind const* surface)
{
  CachedRevolution cached;
  Revolution* made = nullptr;
  cached.error_ = surface->Create_Revolution(&made);
  if (cached.error_ == Error::No_errors)
    cached.revolution_ = made;
  return cached;
}

template<class Kind>
Error ElementarySurface<Kind>::Inquire_CachedRevolution(Revolution const** result) const
{
  CachedRevolution const* const cached = cachedRevolution_.Value(&Self());
  *result = cached->revolution_.Get();
  return cached->error_;
}

template<class Kind>
Error ElementarySurface<Kind>::Relimit(IntervalVector2D const& limits)
{
  Error error = ElementarySurfaceRules::Check_ULimits(Kind::table_.name, "Relimit", limits.U());
  if (error != Error::No_errors)
    return error;
  error = Self().Check_VLimits(limits.V(), "Relimit");
  if (error != Error::No_errors)
    return error;
  limits_ = limits;
  return Announce_Change();
}

template<class Kind>
Error ElementarySurface<Kind>::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return ElementarySurfaceRules::Inquire_CachedFormExtentBox(this, box);
}

template<class Kind>
Error ElementarySurface<Kind>::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range,
                                                            bool* stop, IsectProjPoint* result) const
{
  return ElementarySurfaceRules::Compute_ClosestPoint(this, frame_, Self().Inquire_Meridian(), limits_, point, range,
                                                      stop, result);
}

template<class Kind>
bool ElementarySurface<Kind>::Inquire_Periodic(unsigned char dir, Interval* period) const
{
  if (dir != iU)
    return Self().Inquire_PeriodicV(period);
  if (period)
    *period = primaryIntervalU_;
  return true;
}

template<class Kind>
Error ElementarySurface<Kind>::Inquire_Limits(IntervalVector2D& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

template<class Kind>
Error ElementarySurface<Kind>::Create_BSpline(IntervalVector2D const* limits, double tolerance,
                                              BSplineSurface** result, bool* approximate,
                                              double* deviation) const
{
  *result = nullptr;
  *approximate = false;
  *deviation = 0.0;
  Revolution const* revolution = nullptr;
  Error const error = Inquire_CachedRevolution(&revolution);
  if (error != Error::No_errors)
    return error;
  return ElementarySurfaceRules::Revolution_Create_BSpline(revolution, limits, tolerance, result,
                                                           approximate, deviation);
}

template<class Kind>
Error ElementarySurface<Kind>::Extend(IntervalVector2D const& limits, bool, bool* clipped)
{
  IntervalVector2D extended = limits;
  Error error = ElementarySurfaceRules::Extend_CommonRules(Kind::table_.name, Inquire_Description(),
                                                           limits_, extended, clipped);
  if (error != Error::No_errors)
    return error;
  error = Self().Extend_ApplyVRule(extended.V(), clipped);
  if (error != Error::No_errors)
    return error;
  return Relimit(extended);
}

template<class Kind>
Error ElementarySurface<Kind>::Extend(Vector3D const* point, IntervalVector3D const* box, bool option,
                                      bool* clipped)
{
  Interval period;
  Interval const* const periodV = Self().Inquire_ExtendPeriodV(period) ? &period : nullptr;
  IntervalVector2D extended;
  if (point)
  {
    if (!ElementarySurfaceRules::Extend_ToParameter(limits_, Self().Point_Compute_Parameter(*point), periodV,
                                                    extended))
      return Error::No_errors;
  }
  else if (box)
  {
    IntervalVector2D spanned;
    Error const error = Self().Compute_LimitsSpanningExtentBox(*box, spanned);
    if (error != Error::No_errors)
      return error;
    if (!ElementarySurfaceRules::Extend_ToSpan(limits_, spanned, periodV, extended))
      return Error::No_errors;
  }
  else
    return Error::Invalid_specification;
  ElementarySurfaceRules::Extend_ClampToPeriods(periodV, extended);
  return Extend(extended, option, clipped);
}

template<class Kind>
Error ElementarySurface<Kind>::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  double scale = 1.0;
  Error const error = ElementarySurfaceRules::Transform_Frame(Kind::table_.name, matrix, frame_, &scale);
  if (error != Error::No_errors)
    return error;
  Error result = Error::No_errors;
  if (scale != 1.0)
  {
    for (int i = 0; i < ShapeCount(); ++i)
      if (Kind::table_.shapeIsLength[i])
        Self().*Kind::table_.shape[i] *= scale;
    if (Kind::table_.lengthV)
    {
      limits_.V() *= scale;
      result = ElementarySurfaceRules::Transform_LengthV(transformer, this, scale);
    }
  }
  Flush_CachedRevolution();
  return result;
}

template<class Kind>
Entity* ElementarySurface<Kind>::Internal_Copy() const
{
  Kind* const copy = new Kind; // entities leave through Delete
  copy->frame_ = frame_;
  for (int i = 0; i < ShapeCount(); ++i)
    copy->*Kind::table_.shape[i] = Self().*Kind::table_.shape[i];
  copy->limits_ = limits_;
  if (CachedRevolution const* const cached = cachedRevolution_.Inquire_Value())
    static_cast<ElementarySurface*>(copy)->cachedRevolution_.Assign_Value(*cached);
  return copy;
}

template<class Kind>
Error ElementarySurface<Kind>::Write_Native(NativeFileWriter* writer) const
{
  double shape[2] = {0.0, 0.0};
  for (int i = 0; i < ShapeCount(); ++i)
    shape[i] = Self().*Kind::table_.shape[i];
  return ElementarySurfaceRules::Write_Record(writer, this, Kind::table_.name, frame_, shape, ShapeCount(),
                                              limits_);
}

template<class Kind>
Error ElementarySurface<Kind>::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Frame frame;
  double shape[2] = {0.0, 0.0};
  IntervalVector2D limits;
  Error error = ElementarySurfaceRules::Read_Record(reader, frame, shape, ShapeCount(), limits);
  if (error != Error::No_errors)
    return error;
  Kind* made = nullptr;
  error = Kind::Create_FromRecord(frame, shape, &made);
  if (error != Error::No_errors)
    return error;
  made->limits_ = limits;
  *result = made;
  return Error::No_errors;
}

} // namespace RQ

#endif
