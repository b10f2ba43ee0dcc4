// IntersectionCurve: the curve along which two surfaces meet. It is a surface curve that
// lies on two surfaces at once and carries three representations of itself on one common
// parameter: a 2-D B-spline curve in the parameter space of each surface (its
// parameter-space curves) and a curve in model space (its model curve). All three share
// the same parameter interval exactly, so one parameter names the same point in each. The
// surface intersector and the B-spline surface cacher make these curves from the raw
// results of an intersection; curved-topology operations split them.
//
// Which representation answers what:
//   - points and derivatives in space, the limits, periodicity and discontinuities: the
//     model curve;
//   - surface parameters and their derivatives, normals, parameter-space boxes and
//     parameter-space copies: the parameter-space curve of the surface asked about (the
//     first surface wins when both references name the same surface);
//   - the surfaces themselves are evaluated only by Evaluate_Normal and the accuracy
//     measures (Compute_Accuracy, Check_Integrity).
// The tolerance is the distance within which the three are taken to describe the same
// curve; it is fixed at creation (Assign_Tolerance accepts only the current value) and
// follows uniform scaling.
//
// Ownership: each surface is a parent (a ChildReferenceAttribute on it; the surface lists
// this curve among its surface curves and passes its changes on). The three
// representation curves are private supports (a PrivateSupportEntityReferenceAttribute on
// each): they are bound by this curve, dropping a reference deletes the curve unless
// something else binds it, their changes are not passed on, and deleting one only empties
// the reference. Create takes the given curves without copying them:
//   - a failure of the early tests (flags, binding, limits: 2074, 2084, 2088) leaves the
//     given curves untouched and no intersection curve;
//   - a failure after they were taken (the Bezier conversion of a B-spline model curve)
//     deletes the new intersection curve and with it those of the given curves that
//     nothing else binds.
// The surfaces are referenced only once the curves are taken, so a failed Create never
// deletes a surface that nothing else binds.
// A successful Create (or Fill_CachedCurves) leaves all three present, both parameter-
// space curves flagged as such, their limits equal to the model curve's (compared
// exactly), none bound by anything else when taken, and a B-spline model curve in Bezier
// form.
//
// Wrapping: Evaluate_SurfaceParameter and its derivative form accept parameters outside
// the parameter-space B-spline's interval [a, b] when the curve wraps periodically on the
// surface with wrap shift w (Inquire_WrappedPeriodic): the wrapped parameter is evaluated
// and n w is added to the surface parameter, n = floor((t - a) / (b - a)) (negative below
// a), so that the result continues the curve on either side and any number of periods
// away. Evaluate_Normal evaluates at the wrapped parameter with no shift.
//
// Editing keeps the three on one interval: Relimit and Split need a B-spline model curve
// (6 with "Unsupported cached Curve" otherwise) and broadcast a ChangeEvent or a
// SplitEvent; a failure part-way through leaves what was already relimited or split as
// it is (it is not restored) and deletes the new parts made so far, each once.
// Internal_Transform accepts only rigid motions with uniform scale (2096 otherwise, with
// nothing changed); the parameter-space curves do not move in space.
//
// Record "IntersectionCurve": the entity header, the UIDs of the first and the second
// surface, of the first and the second parameter-space curve and of the model curve
// (WriteEntityUID, 0 for none), then the tolerance (WriteReal64). Between Read_Native and
// Map_EntityReferences the references hold the UIDs read.
//
// Errors: 2082 for a surface the curve does not lie on; 2088 when a representation is
// missing (evaluators zero their outputs, Inquire_Limits gives [1, 0]). Integrity checks
// log their first failure as an error and return its code; the EntityError list given
// is emptied and stays empty.
//
// Threads: no lock of its own; edits must not run while another thread uses the curve.
#ifndef RQ_SURFACES_INTERSECTIONCURVE_H
#define RQ_SURFACES_INTERSECTIONCURVE_H

#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ParentReference.h"
#include "rq/object/PrivateSupportEntityReference.h"

namespace RQ
{

class BSplineCurve;
class NativeFileReader;
class Surface;

class IntersectionCurve : public SurfaceCurve
{
  RQ_DECLARE_CLASSID(IntersectionCurve)

public:
  // A new intersection curve (owned by the caller) of the two surfaces (null leaves a
  // reference empty; neither is tested) that takes the three curves and the tolerance
  // through Fill_CachedCurves. On failure *result is null and the error is returned; see
  // the header comment for what happens to the given curves.
  static Error Create(Surface const* surface1, Surface const* surface2, BSplineCurve const* pspaceCurve1,
                      BSplineCurve const* pspaceCurve2, Curve const* modelCurve, double tolerance,
                      IntersectionCurve** result);

  // This curve keeps the part before t, *second (owned by the caller) the rest, each with
  // its three representations on equal limits; a SplitEvent from this curve to the new
  // one (unhandled flag false) is broadcast and its result returned. *second is null
  // first. 2088 when a representation is missing; 6 with "INTERNAL ERROR:
  // IntersectionCurve::Split:  Unsupported cached Curve (%s)!\n" for a model curve that is
  // not a B-spline; a failing split of a parameter-space curve logs "INTERNAL ERROR:
  // IntersectionCurve::Split:  Cannot split first (second) PSpaceBSplineCurve (%s)!\n".
  // On any failure the new parts made so far are deleted and *second stays null.
  Error Split(double t, IntersectionCurve** second);
  // Relimits all three (the model curve first), remaps a parameter-space curve's knots
  // when its new limits differ from the model curve's, then broadcasts a ChangeEvent
  // (unhandled flag false) and returns its result. 2088 when a representation is missing;
  // 6 with "INTERNAL ERROR:  IntersectionCurve::Relimit:  Unsupported cached Curve
  // (%s)!\n" for a model curve that is not a B-spline; the model curve's error as it is;
  // a parameter-space curve's error with "INTERNAL ERROR:  IntersectionCurve::Relimit:
  // Cannot relimit first (second) PSpaceBSplineCurve (%s)!\n".
  Error Relimit(Interval const& limits);

  // Takes the three representation curves and the tolerance, in place of the current
  // ones. Tests, in this order, each failing with the curves untouched:
  //   2074 "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached BSplineCurve
  //     not a parameter space BSplineCurve!\n" (either parameter-space curve);
  //   2084 "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurves:  Cached Curve (%s) is
  //     bound!\n" (the first bound one of p1, p2, c);
  //   2088 "INTERNAL ERROR:  IntersectionCurve::Fill_CachedCurve:  Inconsistent limits
  //     between cached Curves\n" and "       :  %s limits = %s\n       :  %s limits =
  //     %s\n" (the model curve and the parameter-space curve, p1 before p2).
  // Then the current curves are flushed, the new ones taken, and a B-spline model curve
  // converted to Bezier form (its error returned; the curves stay taken).
  Error Fill_CachedCurves(BSplineCurve const* pspaceCurve1, BSplineCurve const* pspaceCurve2,
                          Curve const* modelCurve, double tolerance);
  // Drops the model curve, then the second and the first parameter-space curve (each
  // deleted unless something else binds it); 0.
  Error Flush_CachedCurves();

  // The largest distances at equal parameters between the model curve and each surface
  // along its parameter-space curve (deviation1, deviation2), the number of spans sampled
  // (the distinct knots of a B-spline model curve, else its two limits, less one), the
  // smallest and largest chord between consecutive samples and their mean. All outputs
  // are cleared first (0, 0, 0, [1, 0], 0). 2088 when a representation is missing; the
  // error of making a parameter-space copy; 2089 for fewer than two samples; an
  // evaluation error of the model curve. The deviations are kept when a later step fails.
  Error Compute_Accuracy(double* deviation1, double* deviation2, int* numSpans, Interval& chordLengths,
                         double* averageChordLength) const;

  // Assigns the other curve's references (the same surfaces and the same three curves)
  // and tolerance; another class logs "Entity::operator=:  Cannot use between different
  // classes\n" and the assignment carries on. Assigning a curve to itself changes
  // nothing.
  IntersectionCurve& operator=(IntersectionCurve const& other);

  // "Intersection Curve".
  char const* Inquire_Description() const override;
  // The tests below in order; the first failure is logged as an error and returned:
  //   2088 "INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Missing support
  //     Surface!\n";
  //   2088 "...:  Surface does not point to this IntersectionCurve!\n";
  //   2088 "...:  Missing cached model space Curve!\n";
  //   2088 "...:  Missing cached parameter space BSplineCurve!\n";
  //   2074 "...:  Support BSplineCurve not a parameter space BSplineCurve!\n";
  //   2074 "...:  Parameter space B-Spline curve is not 2-D!\n" (2 coordinates without
  //     weights or 3 with them);
  //   2088 "...:  Inconsistent limits between cached Curves\n" with the limits detail
  //     (first, then second parameter-space curve);
  //   2079 "...:  Computed accuracy out of tolerance\n" and the tolerance table, when the
  //     larger deviation of Compute_Accuracy exceeds twice the larger surface tolerance
  //     plus this curve's tolerance; otherwise Compute_Accuracy's result.
  // `level` is not used; the list (may be null) is emptied and gets no entries.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  IntersectionCurve* Copy(bool share) const override;

  // Periodic when the model curve is (asked with no interval); the period (may be null)
  // is [1, 0] first and this curve's limits when periodic.
  bool Inquire_Periodic(Interval* period) const override;
  // The model curve's; without one the Curve default.
  void Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const override;

  // The model curve's evaluators; without a model curve every output is zero and 2088.
  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const override;
  // The model curve's limits; without one [1, 0] and 2088.
  Error Inquire_Limits(Interval& limits) const override;

  // The surface is that of either reference (an empty reference matches null).
  bool Inquire_OnSurface(Surface const* surface) const override;
  // Both surfaces, the first first, null entries included.
  void Inquire_Surfaces(EntityList<Surface>* surfaces) const override;
  // The surface's point and normal at the parameter-space curve's (u, v), and the tangent
  // u' Su + v' Sv; 0 whatever the surface reported. 2082 for another surface; 2088 for
  // a null surface (matching an empty reference), which cannot be evaluated.
  Error Evaluate_Normal(Surface const* surface, double t, Vector3D& point, Vector3D& tangent,
                        Vector3D& normal) const override;
  // The parameter-space curve's point at t (with the wrap rule of the header comment);
  // 2082 for another surface.
  Error Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const override;
  // The same with the first derivative; the wrap shift is added to uv only.
  Error Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                            Vector2D& duv) const override;
  // The (u, v) part of the parameter-space B-spline's box; 2082 for another surface or a
  // missing parameter-space curve.
  Error Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const override;
  // A new parameter-space curve (owned by the caller) on the surface, over a copy of this
  // curve's parameter-space curve there, relimited when limits are given and differ.
  // Outputs cleared first (null, false, 0); 2082 for another surface; 2 when the copy
  // cannot be made; the error of PSpaceCurve::Create, else that of the relimit. The
  // tolerance is not used.
  Error Create_PSpaceCurve(Surface const* surface, Interval const* limits, double tolerance,
                           PSpaceCurve** result, bool* reparameterized, double* deviation) const override;
  // The tolerance given at creation.
  double Inquire_Tolerance() const override;
  // Inquire_Tolerance; 0.
  Error Inquire_ActualTolerance(double* tolerance) const override;
  // Moves the surface's parameter-space curve by the shift (whole surface periods). When
  // the curve wraps on the surface, the limits of all three representations move by the
  // number of wraps the shift amounts to; a model curve that is not a B-spline then logs
  // "INTERNAL ERROR:  IntersectionCurve::Apply_PeriodicPSpaceShift:  Unable to shift
  // limits of %s\n" and gives 2088. A ChangeEvent (unhandled flag false) is broadcast in
  // every case after the surface was found; its error, else the last error of the edits.
  // 2082 for another surface, with nothing changed.
  Error Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift) override;
  // 0 when the value equals the tolerance exactly, else 2088; the tolerance never changes.
  Error Assign_Tolerance(double tolerance) override;
  // The parameter-space curve on the surface, or null.
  BSplineCurve const* Inquire_PSpaceBSplineCurve(Surface const* surface) const override;
  // The model curve and the tolerance; without a model curve null, 0 and 2088.
  Error Inquire_CachedCurve(Curve const** curve, double* tolerance) const override;

protected:
  IntersectionCurve();
  IntersectionCurve(IntersectionCurve const&) = delete;
  // Drops the references in reverse order (model curve, second and first parameter-space
  // curve, second and first surface).
  ~IntersectionCurve() override;

  // The surface's parameter space was transformed by the matrix: its parameter-space
  // curve's control points follow; 2082 for another surface.
  Error Internal_PSpaceTransform(EntityTransformer* transformer, Surface const* surface,
                                 TransformMatrix const& matrix) override;
  // Rigid motions with uniform scale only ("IntersectionCurve::Internal_Transform:
  // Transform must be rigid with uniform scale!\n" and 2096, nothing changed). A scale m
  // scales a positive tolerance, clamped into [L, 1000 L] (L = Tolerance::LargeSamePoint_)
  // widened to keep a tolerance already outside it; the model curve is handed to the
  // transformer and its result returned (0 without one).
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new curve assigned from this one; the copier replaces the private supports by
  // their copies through Map_EntityReferences.
  Entity* Internal_Copy() const override;
  // The surfaces as parents, then the three curves as private supports; the first error.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The five references through the mapper in member order (Surface, Surface,
  // BSplineCurve, BSplineCurve, Curve); failures are recorded in the mapper and leave the
  // reference empty. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the five UIDs and the tolerance into a new curve; *result is null first and on
  // failure (the first read error).
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  // Fill_CachedCurves; *taken says whether the curves were taken before the result.
  Error Take_Curves(BSplineCurve const* pspaceCurve1, BSplineCurve const* pspaceCurve2,
                    Curve const* modelCurve, double tolerance, bool* taken);
  // Create, telling whether a failure came after the curves were taken (and so deleted
  // those nothing else binds).
  static Error Create_Taking(Surface const* surface1, Surface const* surface2,
                             BSplineCurve const* pspaceCurve1, BSplineCurve const* pspaceCurve2,
                             Curve const* modelCurve, double tolerance, IntersectionCurve** result,
                             bool* taken);
  // The wrapped parameter and the number of wraps n when t lies outside the B-spline's
  // interval and the curve wraps on the surface (w filled); false otherwise.
  bool Wrap_Parameter(Surface const* surface, BSplineCurve const* pspace, double t, double* wrapped,
                      double* count, Vector2D* shift) const;

  ParentReference<Surface> surface1_;
  ParentReference<Surface> surface2_;
  PrivateSupportEntityReference<BSplineCurve> pspaceCurve1_;
  PrivateSupportEntityReference<BSplineCurve> pspaceCurve2_;
  PrivateSupportEntityReference<Curve> modelCurve_;
  double tolerance_ = 0.0;
};

} // namespace RQ

#endif
