// Extrusion: the surface swept by a profile curve moving along a fixed vector,
// S(u, v) = C(u) + v a: u is the profile's own parameter, v the multiple of the sweep
// vector a. At v = 0 the surface is the profile itself, at v = 1 the profile moved by a.
// The curve projector extrudes a curve along a direction to project it onto a surface.
//
// The profile is any Curve, referenced (never copied) through a strongly binding parent
// reference: a ChildReferenceAttribute on the profile whose owner is this surface, so the
// profile's change and transform events reach the surface. The sweep vector is stored
// with its length and never normalised (v = 1 moves the profile by a).
//
// V: the interval `intervalV_`, [0, 1] when made, may be anything (RelimitV checks
// nothing, not even the width: [5, 5] is accepted). The V direction is never periodic;
// U is periodic as the profile is.
//
// B-spline form: exact in v: the profile's Bezier form moved to both ends of the V
// interval, one linear piece in v whose knots are the V interval's ends, so the form's v
// is the surface's v. Its u is the profile form's parameter: the form is approximate as
// the profile's is, with its deviation. Parameter_Compute_BSplineSurfaceParameter and
// BSplineSurfaceParameter_Compute_Parameter map between the two parameterisations (a
// circle or ellipse profile is mapped in u); Map_PSpaceCurve_To_BSplineSurface carries a
// parameter-space curve over to the form, and Compute_CoordMinimumDistance answers on the
// cached form and maps the answer back (SweptSurfaceForms holds what the two swept
// surfaces share there).
//
// Extent box: the union of the boxes of the two end curves (the profile moved to V.lo and
// to V.hi), computed once under the surface's mutex and kept, failure included, until a
// change drops it (RelimitV, Assign_Axis, a change of the profile, a transform).
//
// Transforms: every transform is accepted; the sweep vector moves as a vector by the
// linear part (a non-uniform scale or a mirror changes it, the translation does not); the
// profile, a support entity, is moved by the transformer itself.
//
// Record "Extrusion": the entity header, the sweep vector (WriteVector3), the profile's
// UID (WriteEntityUID) and the V interval (WriteInterval); the vector is read as written.
//
// Lifetime: made by Create, by the record reader (then Map_EntityReferences), or as a
// copy; the caller owns a new surface and releases it with Delete. Every operation but
// Check_Integrity assumes a profile is set. Threads: queries take no lock but the one of
// the first extent-box computation; edits must not run while another thread reads the
// surface.
#ifndef RQ_SURFACES_EXTRUSION_H
#define RQ_SURFACES_EXTRUSION_H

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

class Extrusion : public Surface
{
  RQ_DECLARE_CLASSID(Extrusion)

public:
  // A new surface (owned by the caller) of the profile swept along `axis`, stored as
  // given, V = [0, 1]; always 0.
  static Error Create(Curve const* profile, Vector3D const& axis, Extrusion** result);

  // The profile, null when none is set.
  Curve* Inquire_Profile() const { return profile_.Get(); }
  Vector3D const& Inquire_Axis() const { return axis_; }
  Interval const& Inquire_IntervalV() const { return intervalV_; }

  // Sets the V interval without any check, drops the extent box and broadcasts a
  // ChangeEvent of the surface; the broadcast's result.
  Error RelimitV(Interval const& limits);
  // Stores the sweep vector as given, drops the extent box and broadcasts a ChangeEvent
  // of the surface; the broadcast's result.
  Error Assign_Axis(Vector3D const& axis);

  // The event's Broadcast and its result.
  Error Broadcast_Event(Event const* event) const;
  // The value for the extent box: the union of the boxes of the end curves at V.lo and
  // V.hi (Internal_Create_CurveFromIsoparameter) and the first error; an end curve that
  // cannot be made leaves the box empty with its error.
  static EntityExtentBox Compute_ExtentBox(Extrusion const* surface);
  // Deletes the kept extent box (no lock); the next request computes it again.
  void Reset_ExtentBox();

  // The parameter limits whose part of the surface can reach `box`: U the profile's, V
  // every v whose moved profile's slab of dot products with the sweep vector overlaps
  // that slab of the box grown by 100 Tolerance::LargeSamePoint_. The values are dot
  // products with the sweep vector, multiples of it only when it has unit length. 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // The parameters of the B-spline form at the surface's (u, v): v unchanged, u through
  // the ellipse map for a circle or ellipse profile and unchanged for a line, B-spline
  // curve or conic. Any other profile keeps u; when its cached form is parameterised
  // differently, logs "Extrusion::Parameter_Compute_BSplineSurfaceParameter:
  // Unsupported profile (%s) with differing parameterization!\n" with the profile's
  // description (error).
  Vector2D Parameter_Compute_BSplineSurfaceParameter(Vector2D const& uv) const;
  // The inverse map, with "Extrusion::BSplineSurfaceParameter_Compute_Parameter:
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

  // "Linear Extrusion Surface".
  char const* Inquire_Description() const override;
  // The kept box (see above), computed on first request; the stored error.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given (adds nothing). No profile: logs "Extrusion::
  // Check_Integrity:  Profile Curve is NULL\n" (error) and gives 2088. Otherwise the
  // parameterization check over U at the single value V.lo; the sweep vector's length is
  // not checked.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Extrusion* Copy(bool share) const override;

  // The closest point through the cached B-spline form: the form's answer with its
  // parameters mapped back and clamped into the limits, the surface evaluated there; an
  // exact point farther than the form's answer plus max(deviation, Tolerance::SamePoint_)
  // logs the warning "Extrusion::Compute_CoordMinimumDistance:  New distance out of
  // tolerance\n\tOrig distance = %g, new distance = %g, tol = %g (%5.2fx out of
  // tol)\n" and remains the answer. `stop` is false first when a range is given.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range, bool* stop,
                                     IsectProjPoint* result) const override;
  // U: the profile's answer; V: false, the period (may be null) empty ([1, 0]).
  bool Inquire_Periodic(unsigned char dir, Interval* period) const override;
  // U: the profile's discontinuities; V: the surface default.
  void Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                               Array<int>* orders) const override;
  // New limits: a U interval that differs from the current one first makes the
  // profile private to this surface (a profile shared with other entities is copied,
  // EntityCopier::Entities_Isolate_SupportEntities) and extends it (the profile's
  // Extend; `clipped`, may be null, becomes true when the profile was clipped and is
  // never set false here); a V interval that differs is then set by RelimitV. No width
  // rule applies to V. The first error is returned (isolation or extension leave the
  // limits unchanged); 0 when nothing differs.
  Error Extend(IntervalVector2D const& limits, bool option, bool* clipped) override;
  // Surface::Extend with the same arguments.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool option,
               bool* clipped) override;

  // P = C(u) + v a, Pu = C'(u), Pv = a, Puu = C''(u), Puv and Pvv zero. The profile's
  // evaluation error; the outputs are filled in any case.
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // U the profile's limits, V intervalV_; when the profile fails, both empty and its error.
  Error Inquire_Limits(IntervalVector2D& limits) const override;
  // The form over `limits` (the whole surface when null): the profile's B-spline form
  // over the U interval within the tolerance, in Bezier basis (its cached Bezier form when
  // no limits are given), moved to both ends of the V interval and joined linearly.
  // `approximate` and `deviation` are the profile form's (0 when exact). A form not in
  // Bezier basis logs "INTERNAL ERROR:  EXTRUSION_Bezier_Create_BSpline:  B-Spline curve
  // not supported!\n" and gives 2088.
  // Check_Integrity's failure is returned first, with no surface.
  Error Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                       bool* approximate, double* deviation) const override;
  // u held: the line through the profile point at `value` along the sweep vector, its
  // parameter v, over `range` (intervalV_ when null); the profile's evaluation error. v
  // held: the whole profile moved by value a: an exact copy of an orphan profile, else
  // its B-spline form, or its degree-3 approximation within the tolerance (deviation =
  // tolerance) when that form is approximate; `range` is not used.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Extrusion();
  Extrusion(Extrusion const&) = delete;
  ~Extrusion() override;
  // The sweep vector, the shared profile, the V interval and the kept box (see the class
  // comment); the class check of Entity.
  Extrusion& operator=(Extrusion const& other);

  // Moves the sweep vector by the linear part of the matrix and drops the box; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new surface assigned from this one (same profile).
  Entity* Internal_Copy() const override;
  // The profile, the only support entity.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The profile reference through the mapper (a UID read from a file, or a copied
  // profile); failures are recorded in the mapper. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the record; the profile UID is kept in the reference until the references are
  // mapped. `result` is null first and on failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);
  // The profile changed: drop the box, broadcast a ChangeEvent of the surface.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;

private:
  Vector3D axis_;
  ParentReference<Curve> profile_;
  Interval intervalV_ = Interval::Invalid();
  LazyPointer<EntityExtentBox, Extrusion, &Extrusion::Compute_ExtentBox> extentBox_;
};

} // namespace RQ

#endif
