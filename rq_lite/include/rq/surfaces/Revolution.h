// Revolution: the surface swept by a profile curve turned about an axis line,
// S(u, v) = R(v) C(u): u is the profile's own parameter, v the angle of rotation in
// degrees, right-handed about the axis direction, through the axis point. At v = 0 the
// surface is the profile itself. The analytic surfaces of revolution make their B-spline
// forms through one of these.
//
// The profile is any Curve, referenced (never copied) through a strongly binding parent
// reference: a ChildReferenceAttribute on the profile whose owner is this surface, so the
// profile's change and transform events reach the surface. The axis is a point and a
// direction that the invariants want of unit length; Create stores it as given and
// Check_Integrity reports a non-unit one (2089); reading a record normalises it.
//
// V: the angle interval `intervalV_` may lie anywhere, between 2 Tolerance::SameAngle and
// 360 wide (RelimitV refuses others: 2051, 2075). The V direction is always periodic
// with the period primaryIntervalV_ = [0, 360], whatever the interval; U is periodic as the
// profile is.
//
// B-spline form: exact and rational, built row by row from the circles that the profile's
// Bezier control points describe about the axis; its v is the parameter of the circles'
// B-spline form, not the angle, so the form is always reported approximate (its deviation
// is the profile form's). Parameter_Compute_BSplineSurfaceParameter and
// BSplineSurfaceParameter_Compute_Parameter map between the two parameterisations (a
// circle or ellipse profile is mapped in u too); Map_PSpaceCurve_To_BSplineSurface carries
// a parameter-space curve over to the form, and Compute_CoordMinimumDistance answers on the
// form and maps the answer back (SweptSurfaceForms holds what the two swept surfaces share
// there).
//
// Growth and recognition: Extend with limits grows the angle up to a full turn and the
// profile through its own extension, cut back where it would cross the axis;
// Surface_Compute_Axis and Create_From_Surface find the revolution that stands for any
// surface with two coaxial circles among its isoparameter curves.
//
// Extent box: the box of the cached B-spline form's control net (the profile's own box
// when no form can be had), computed once under the surface's mutex and kept, failure included,
// until a change drops it (RelimitV, the setters, a change of the profile, an accepted
// transform).
//
// Transforms: only similarities keeping orientation (rigid with uniform scale, no mirror,
// no projective part): the axis point and direction move, the direction is normalised
// again; the profile, a support entity, is moved by the transformer itself. Anything else
// logs "Revolution::Internal_Transform:  Transform must be rigid with uniform scale!\n"
// and gives 2096 with the surface unchanged.
//
// Record "Revolution": the entity header, the axis point and direction (WriteVector3
// each), the profile's UID (WriteEntityUID) and the V interval (WriteInterval).
//
// Lifetime: made by Create, by the record reader (then Map_EntityReferences), or as a
// copy; the caller owns a new surface and releases it with Delete. Every operation but
// Check_Integrity assumes a profile is set. Threads: queries take no lock but the one of
// the first extent-box computation; edits must not run while another thread reads the
// surface.
#ifndef RQ_SURFACES_REVOLUTION_H
#define RQ_SURFACES_REVOLUTION_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

class BSplineCurve;
class BSplineSurface;
class ChangeEvent;
class EntityError;
class EntitySupportScanner;
class EntityTransformer;
class Event;
class IsectProjPoint;
class NativeFileReader;
class NativeFileWriter;
class PSpaceCurve;
class TransformMatrix;
class UIDMapper;

class Revolution : public Surface
{
  RQ_DECLARE_CLASSID(Revolution)

public:
  // [0, 360]: the period of V and the widest V interval.
  static Interval const primaryIntervalV_;

  // A new surface (owned by the caller) of the profile about the line (point, axis), the
  // axis stored as given (not normalised), V = [0, 360]; always 0.
  static Error Create(Curve const* profile, Vector3D const& point, Vector3D const& axis,
                      Revolution** result);

  // The axis of a surface that is, within `tolerance`, a surface of revolution: two of its
  // isoparameter curves, at a third and two thirds of one parameter's range, must be
  // circles (Circle::Create_From_Curve) whose unit normals agree within
  // Tolerance::AbsSameAngle_Radians in direction and sense. The curves of constant u are
  // tried first (`axisPerpToConstUCurves` true when they are the circles), then those of
  // constant v (false). `point` is the midpoint of the two centres and `axis` the mean of
  // the normals, normalised; both are zero first and stay zero on failure. The centres are
  // not compared with the axis. Logs "Revolution::Surface_Compute_Axis:  point = %s, axis =
  // %s, axisPerpToConstUCurves = %s\n" at debug level and gives 0; 2055 (Too_complex) when
  // neither family gives two such circles; the error of the surface's limits or of making
  // an isoparameter curve as it came. The surface (not null) is held for the call and never
  // deleted; the curves made on the way are.
  static Error Surface_Compute_Axis(Surface const* surface, double tolerance, Vector3D& point, Vector3D& axis,
                                    bool* axisPerpToConstUCurves);

  // The revolution (owned by the caller) that stands for `surface` within `tolerance` (0:
  // no tolerance, Tolerance::Infinity): the axis from Surface_Compute_Axis; the profile a
  // copy of the isoparameter curve across the circles (constant v = V0 when the constant-u
  // curves are the circles, else constant u = U0), at angle 0; the angle limited to what
  // samples of the surface, projected onto the revolution, span. `deviation` is the largest
  // distance of those samples; when it exceeds the tolerance no revolution is handed out
  // and the result is 2055 (Too_complex). `approximate` tells whether the two surfaces'
  // (u, v) name different points (by more than the tolerance), as when the surface's angle
  // starts elsewhere, runs the other way or its directions are swapped. `result` null,
  // `approximate` false and `deviation` 0 first. Errors of the limits, the axis, the
  // profile and the comparisons come back as they came; after the revolution is made it
  // stays in `result` with them. The surface (not null) is held for the call and never
  // deleted.
  static Error Create_From_Surface(Surface const* surface, double tolerance, Revolution** result,
                                   bool* approximate, double* deviation);

  // The profile, null when none is set.
  Curve* Inquire_Profile() const { return profile_.Get(); }
  Vector3D const& Inquire_Point() const { return point_; }
  Vector3D const& Inquire_Axis() const { return axis_; }
  Interval const& Inquire_IntervalV() const { return intervalV_; }

  // Sets the V interval when its width is at most 360 and at least 2 Tolerance::SameAngle,
  // then drops the extent box and broadcasts a ChangeEvent of the surface (its result).
  // Too wide: "Revolution::RelimitV:  V-Limits too large!!\n\tLimits = %s, max width =
  // %f\n", 2051; too narrow: "Revolution::RelimitV:  V-Limits too small!!\n\tLimits = %s,
  // min width = %f\n", 2075 (both errors, the surface unchanged).
  Error RelimitV(Interval const& limits);
  // Store the value as given (no check, no normalisation), drop the extent box and
  // broadcast a ChangeEvent of the surface; the broadcast's result.
  Error Assign_Point(Vector3D const& point);
  Error Assign_Axis(Vector3D const& axis);

  // The event's Broadcast and its result.
  Error Broadcast_Event(Event const* event) const;
  // The value for the extent box: the box of the cached B-spline form (BSplineSurfaceCacher,
  // tolerance 0) and its error, or, when no form can be had, the profile's box and error.
  static EntityExtentBox Compute_ExtentBox(Revolution const* surface);
  // Deletes the kept extent box (no lock); the next request computes it again.
  void Reset_ExtentBox();

  // The axis as a new Line (owned by the caller) through the point along the axis over
  // [-Tolerance::ModelSize_, Tolerance::ModelSize_]; null when the line cannot be made.
  Curve* Create_Spine() const;
  // Whether the profile meets the spine away from its own end points (a pole at an end
  // is allowed): its local extreme distances to the spine within Tolerance::SamePoint_,
  // merged within Tolerance::LargeSamePoint_, less those at the profile's end points and
  // those where the profile lies on the spine all the way from an end (a profile tangent
  // to the spine where it ends there, as a torus's tube meeting its axis). A
  // failing distance query or end evaluation counts as a crossing (true, none listed).
  // Remaining crossings log the warning "Revolution::Inquire_ProfileCrossesSpine:
  // Profile crosses spine!\n" followed by each crossing's text, and are copied into
  // `crossings` (may be null; emptied first).
  static bool Inquire_ProfileCrossesSpine(Curve const* profile, Curve const* spine,
                                          Array<IsectProjPoint>* crossings);

  // The B-spline form over `angles` (intervalV_ when null) of a profile in Bezier form,
  // one row of the net per profile control point (Evaluate_Section); u runs along the
  // profile, v along the circles, all rows sharing one knot vector. A profile not in
  // Bezier form logs "INTERNAL ERROR:  Revolution::BezierProfile_Create_BSpline:  B-Spline
  // curve not supported!\n" and gives 2088; a failing row deletes the half-built surface.
  // `result` (owned by the caller) is null on every failure.
  Error BezierProfile_Create_BSpline(BSplineCurve const* profile, Interval const* angles,
                                     BSplineSurface** result) const;
  // The row of control point `index` of the profile: its circle about the axis over
  // `angles` (intervalV_ when null), weighted by the control point's weight. A control
  // point of weight at most Tolerance::MinRationalWeight is a direction from the axis
  // point and keeps its weight 0 in the row. A new curve (owned by the caller).
  Error Evaluate_Section(BSplineCurve const* profile, int index, Interval const* angles,
                         BSplineCurve** result) const;
  // The circle that P describes about the line (point, axis) over `angles`, as a new
  // B-spline curve (owned by the caller): the exact form of the circle about P's foot on
  // the axis; a point on the axis (within Tolerance::DivideByZero_) gives a circle of
  // radius 0 starting along Vector3D::Perpendicular of the axis.
  static Error Evaluate_Section_Raw(Vector3D const& point, Vector3D const& axis, Vector3D const& P,
                                    Interval const& angles, BSplineCurve** result);

  // The parameters of the B-spline form at the surface's (u, v): v through the circle
  // form's map over intervalV_, u through the ellipse map for a circle or ellipse profile
  // and unchanged for a line, B-spline curve or conic. Any other profile keeps u; when its
  // cached form is parameterised differently, logs "Revolution::Parameter_Compute_
  // BSplineSurfaceParameter:  Unsupported profile (%s) with differing parameterization!\n"
  // with the profile's description (error).
  Vector2D Parameter_Compute_BSplineSurfaceParameter(Vector2D const& uv) const;
  // The inverse map, with "Revolution::BSplineSurfaceParameter_Compute_Parameter:
  // Unsupported profile (%s) with differing parameterization!\n".
  Vector2D BSplineSurfaceParameter_Compute_Parameter(Vector2D const& st) const;
  // A new PSpaceCurve (owned by the caller) on `bspline`, this surface's B-spline form,
  // following `curve` (a parameter-space curve of this surface) within `tolerance`: its
  // parameter-space B-spline mapped point by point through
  // Parameter_Compute_BSplineSurfaceParameter and fitted at degree max(3, its degree).
  // Then a CopyEvent from `curve` to the new curve (derived flag true), whose result is
  // returned. `result` is null first; a failing fit or curve creation returns its error
  // with no curve.
  Error Map_PSpaceCurve_To_BSplineSurface(BSplineSurface const* bspline, PSpaceCurve const* curve,
                                          double tolerance, PSpaceCurve** result) const;

  // "Surface of Revolution".
  char const* Inquire_Description() const override;
  // The kept box (see above), computed on first request; the stored error.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given (adds nothing). The first failure logs an error and is
  // returned: no profile "Revolution::Check_Integrity:  Profile Curve is NULL\n" (2088);
  // V too wide "Revolution::Check_Integrity:  V-Limits too large!!\n\tLimits = %s, max
  // width = %f\n" (2051); V too narrow "Revolution::Check_Integrity:  V-Limits too
  // small!!\n\tLimits = %s, min width = %f\n" (2075); an axis whose length differs from 1
  // by more than Tolerance::Convergence "Revolution::Check_Integrity:  Axis is not
  // normalized - magnitude = %f\n" (2089); a profile crossing the axis away from its ends
  // "Revolution::Check_Integrity:  Profile crosses axis and is invalid\n" (2089).
  // Otherwise the parameterization check over U at the single angle V.lo.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Revolution* Copy(bool share) const override;

  // The closest point through the cached B-spline form (SweptSurfaceForms): the answer
  // with its parameters mapped back and clamped into the limits, the surface evaluated; an
  // exact point farther than the form's answer plus max(deviation, Tolerance::SamePoint_)
  // logs the warning "Revolution::Compute_CoordMinimumDistance:  New distance out of
  // tolerance\n\tOrig distance = %g, new distance = %g, tol = %g (%5.2fx out of
  // tol)\n" and remains the answer. `stop` is false first when a range is given.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range, bool* stop,
                                     IsectProjPoint* result) const override;
  // U: the profile's answer; V: true, the period [0, 360].
  bool Inquire_Periodic(unsigned char dir, Interval* period) const override;
  // U: the profile's discontinuities; V: the surface default.
  void Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                               Array<int>* orders) const override;
  using Surface::Extend;
  // Grows the surface to `limits` (U then V). V may not shrink: a V interval narrower
  // than 360 that does not contain the current one logs "Revolution::Extend:  Cannot
  // relimit inside primary interval of %s!!\n\tV-Primary = %s\n\tV-New = %s\n" (the
  // description, the current and the new V) and gives 2051; one wider than 360 becomes
  // [0, 360] with `clipped` set, and without a `clipped` flag logs "Revolution::Extend:
  // Limits too large!!\n\tV-Limits = %s, max width = %f\n" and gives 2069. Both refusals
  // leave the surface unchanged. A U interval that differs from the current one first makes
  // the profile private to this surface (a shared profile is copied,
  // EntityCopier::Entities_Isolate_SupportEntities), then extends it with the profile's
  // Extend (`option` passed on; `clipped` becomes true when the profile was clipped). When
  // the extended profile now crosses the axis, it is cut back to the crossings nearest to
  // the middle of the old U range on either side, never inside the old range; only a
  // B-spline curve, line or circle profile can be cut: another class logs
  // "Revolution::Extend:  Profile (%s) crosses axis but cannot be relimited due to
  // unsupported class!\n" and gives 2069, a crossing whose points cannot be found logs
  // "Revolution::Extend:  Profile (%s) crosses axis but no intersections could be
  // found!\n" and gives 2069 (the profile stays extended in both cases). Then a V that
  // differs is set by RelimitV. `clipped` (may be null) is never set false. The first
  // error is returned; what was changed before it stays changed.
  Error Extend(IntervalVector2D const& limits, bool option, bool* clipped) override;
  // Surface::Extend with the same arguments.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool option,
               bool* clipped) override;

  // The profile's point at u rotated by v; Pv = k (axis x r), r the profile point's
  // offset from its foot on the axis and k = pi / 180; Pvv = -k^2 r, Puv zero; all
  // rotated. The profile's evaluation error; the outputs are filled in any case.
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // U the profile's limits, V intervalV_; when the profile fails, both empty and its error.
  Error Inquire_Limits(IntervalVector2D& limits) const override;
  // The exact rational form over `limits` (the whole surface when null): the profile's
  // B-spline form over the U interval within the tolerance (its cached Bezier form when
  // no limits are given), turned about the axis over the V interval
  // (BezierProfile_Create_BSpline). `approximate` is always true; `deviation` the
  // profile form's. Check_Integrity's failure is returned first, with no surface.
  Error Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                       bool* approximate, double* deviation) const override;
  // u held: the circle of the profile point at `value` about the axis, over `range`
  // (intervalV_ when null), its angle the surface's v (a point on the axis gives a circle
  // of radius 0, logging "Revolution::Internal_Create_CurveFromIsoparameter:  Creating
  // degenerate Circle!\n" at debug level). v held: the whole profile turned by `value`:
  // an exact copy of an orphan profile, else its B-spline form, or its degree-3
  // approximation within the tolerance (deviation = tolerance) when that form is
  // approximate; `range` is not used.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Revolution();
  Revolution(Revolution const&) = delete;
  ~Revolution() override;
  // The axis point and direction, the shared profile, the V interval and the kept box
  // (see the class comment); the class check of Entity.
  Revolution& operator=(Revolution const& other);

  // Similarities keeping orientation only (see above).
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new surface assigned from this one (same profile).
  Entity* Internal_Copy() const override;
  // The profile, the only support entity.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The profile reference through the mapper (a UID read from a file, or a copied
  // profile); failures are recorded in the mapper. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the record, normalising the axis; the profile UID is kept in the reference until
  // the references are mapped. `result` is null first and on failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);
  // The profile changed: drop the box, broadcast a ChangeEvent of the surface.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;

private:
  // The U part of Extend: isolate the profile, extend it to `limits` and cut it back at the
  // axis crossings around the middle of `oldLimits`.
  Error Extend_Profile(Interval const& limits, Interval const& oldLimits, bool option, bool* clipped);

  Vector3D point_;
  Vector3D axis_;
  ParentReference<Curve> profile_;
  Interval intervalV_ = Interval::Invalid();
  LazyPointer<EntityExtentBox, Revolution, &Revolution::Compute_ExtentBox> extentBox_;
};

} // namespace RQ

#endif
