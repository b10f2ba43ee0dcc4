// PSpaceCurve: the surface curve defined by a 2-D B-spline curve in the parameter space of
// one surface: the point at parameter t is the surface at the B-spline's (u, v) at t. It
// is the general form of a curve on a surface: isoparameter and intersection curves make
// one for their parameter-space copy, the projection of curves onto surfaces produces
// them, each coedge on a face carries one, and surface conversions re-express them.
//
// The curve's parameter and limits are the B-spline's. Points and first derivatives are
// exact, through the B-spline and the surface; second derivatives, periodicity, length,
// extent box, closest points, B-spline conversion and the accuracy check go through a
// cached 3-D curve (the cache, below) built on first use.
//
// References: the curve holds its surface and its 2-D B-spline through two strongly
// binding parent references (ChildReferenceAttributes on the surface and on the
// B-spline): the surface lists the curve among its surface curves, the B-spline knows its
// one curve, neither can be deleted alone while the curve lives, and deleting the curve
// deletes them unless something else binds them. The B-spline is referenced, never copied:
// Relimit, Reverse, Split, Extend and the parameter-space transforms change it in place.
// Changes of either reach the curve as unhandled change events (a change of the B-spline
// also flushes the cache).
//
// The cache (CachedCurveData): a binding reference to a 3-D curve that stands for this
// curve in space at the same parameters, with the tolerance it reached (0 when exact) and
// the error of its build. On a plane it is the exact 3-D B-spline of the curve; on any
// other surface a B-spline fitted within Inquire_Tolerance (retried with the tolerance
// doubled up to 128 times it), converted to Bezier form. Split, Relimit and Reverse carry
// a cached B-spline along; other edits flush the cache, which is rebuilt on next use.
//
// Tolerance: the requested tolerance of the cache; 0 stands for Tolerance::DefaultCurveFit_
// (stored and written as 0, reported as the default).
//
// Wrapping: on a periodic surface a periodic curve whose parameter-space ends differ by
// whole periods (its wrap shift w, SurfaceCurve::Inquire_WrappedPeriodic) is evaluated
// beyond its limits [lo, hi] at the wrapped parameter; the parameter-space point is then
// the wrapped one plus n w, n = floor((t - lo) / (hi - lo)) (negative below lo), so that
// it always maps onto the curve's 3-D point at t.
//
// Record "PSpaceCurve": the entity header, the surface's UID (0 for none), the B-spline's
// UID and the tolerance as stored (WriteReal64). The cache is not written.
//
// Errors: every operation naming a surface answers 2082 (Surfacecurve_not_onsurf) when
// the curve does not lie on it. Failures in editing the cached curve never fail an
// operation: the cache is flushed instead. Evaluation errors of the B-spline are not
// reported; those of the surface are, except in Evaluate_Normal.
//
// Threads: the curve's own data takes no lock; edits must not run while another thread
// uses the curve. Only the first build of the cache is serialized (its own recursive
// mutex), so concurrent queries of an unchanged curve are safe.
#ifndef RQ_SURFACES_PSPACECURVE_H
#define RQ_SURFACES_PSPACECURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

class BSplineCurve;
class ChangeEvent;
class Curve;
class EntityError;
class EntitySupportScanner;
class EntityTransformer;
class IsectProjPoint;
class NativeFileReader;
class NativeFileWriter;
class Surface;
class TransformMatrix;
class UIDMapper;
template<class T>
class EntityList;

class PSpaceCurve : public SurfaceCurve
{
  RQ_DECLARE_CLASSID(PSpaceCurve)

public:
  // The cache record: the cached 3-D curve (bound by the record; deleted with the
  // reference's attribute unless something else binds it), the tolerance it reached and
  // the error of its build (kept even when a curve was made). A copy refers to the same
  // curve through a reference of its own.
  class CachedCurveData
  {
  public:
    CachedCurveData() = default;
    CachedCurveData(CachedCurveData const& other) = default;
    CachedCurveData& operator=(CachedCurveData const& other) = default;

    BindingEntityReference<Curve> cachedCurve_;
    double actualTolerance_ = 0.0;
    Error error_ = Error::No_errors;
  };

  // A new curve (owned by the caller) on the surface, referencing (not copying) the
  // B-spline; tolerance 0 (the default) and no cache. `curve` is null first. A B-spline
  // without the parameter-space flag logs "PSpaceCurve::Create:  Support curve not a
  // parameter space BSplineCurve!\n" and gives 2074 (Pspace_bspline_not_2d), no curve made.
  // A null surface leaves the surface reference empty; a B-spline that is not 2-D is not
  // refused here (Check_Integrity reports both).
  static Error Create(BSplineCurve const* pspaceCurve, Surface const* surface, PSpaceCurve** curve);
  // The straight parameter-space segment uv0 -> uv1 over [0, 1] (a degree-1 B-spline).
  // Where the surface's image of the segment is that straight chord between the surface
  // points at uv0 and uv1 at equal parameters, within Tolerance::SamePoint_ at sixteen
  // samples (a plane, a ruling of a cylinder or a cone), the chord is installed as its
  // exact cache (actual tolerance 0); elsewhere no cache is installed and the first query
  // that needs one fits it (Compute_CachedCurveData). `curve` is null first; the first
  // error of the steps is returned.
  static Error Create_Linear(Surface const* surface, Vector2D const& uv0, Vector2D const& uv1,
                             PSpaceCurve** curve);

  // This curve keeps the part before t, a new curve `second` (owned by the caller, on the
  // same surface, tolerance 0) gets the part after, on the second piece of the B-spline.
  // A cached B-spline is split too and each piece becomes its curve's cache; any other
  // cache is flushed. Then a SplitEvent from this curve to `second`; its result. An error
  // of the B-spline's split is returned at once (`second` null, nothing changed).
  Error Split(double t, PSpaceCurve** second);
  // New limits for the B-spline (BSplineCurve::Relimit, whose error is returned at once);
  // a cached B-spline is relimited alike and its knots put on the same limits (else the
  // cache is flushed); then a ChangeEvent of this curve, whose result is returned.
  Error Relimit(Interval const& limits);
  // Reverses the B-spline (its error returned at once) and a cached B-spline (else the
  // cache is flushed); then a ChangeEvent of this curve, whose result is returned.
  Error Reverse();
  // Transforms the B-spline's control points by the matrix, flushes the cache and
  // broadcasts a ChangeEvent of this curve: the broadcast's error when not 0, else the
  // transform's.
  Error Apply_PSpaceTransform(TransformMatrix const& matrix);

  // Re-points both references to other's surface and B-spline, copies the tolerance and,
  // unless other is this curve, makes the cache follow other's (the same cached curve,
  // actual tolerance and error; none when other has none). Between different classes the
  // error "Entity::operator=:  Cannot use between different classes\n" is logged and the
  // copy goes on. Both curves then share the B-spline until the copier maps references.
  PSpaceCurve& operator=(PSpaceCurve const& other);

  // Installs a 3-D curve the caller has (made for exactly this curve) as the cache with
  // the given tolerance; a cached record gives up its previous curve. A curve already
  // bound logs "INTERNAL ERROR:  PSpaceCurve::Fill_CachedCurve:  Cached Curve (%s) is
  // bound!\n" and gives 2084; limits that differ from this curve's are warned about and
  // installed anyway; a B-spline curve is converted to Bezier form first (its failure is
  // returned, nothing installed). The curve becomes owned by the cache. No lock taken.
  Error Fill_CachedCurve(Curve const* curve, double tolerance);
  // Discards the cache (its curve deleted unless something else binds it); 0. No lock.
  Error Flush_CachedCurve();
  // Builds a cache record for the curve (exact on a plane, else fitted; see above).
  static CachedCurveData Compute_CachedCurveData(PSpaceCurve const* curve);
  // The largest deviation between the cached curve and this curve at equal parameters
  // (end1 on the cached curve, end2 on this one), `worst` reset first. 0 and nothing
  // measured when no cache has been built; the build error when it gave no curve.
  Error Compute_Accuracy(IsectProjPoint& worst) const;
  // The box of ten samples of the parameter-space image and how far in 3-D the samples
  // lying outside the surface's parameter box are from their clamped (and, on periodic
  // surfaces, periodically moved) copies. 2088 without a surface.
  Error Compute_AccuratePSpaceExtentBox(IntervalVector2D& box, double* deviation) const;
  // The parameters, sorted, where the curve crosses a C1 discontinuity of a B-spline
  // surface (none on any other surface); crossings at or next to the ends are dropped.
  Error Inquire_SurfaceDiscontinuities(double tolerance, Array<double>& parameters) const;

  // "Parameter Space Curve".
  char const* Inquire_Description() const override;
  // The checks, first failure ending them: the B-spline (2074), the surface (2088), the
  // parameter-space extent against the surface's box (2051) and the cache's accuracy
  // (2089); the B-spline's own check (its C1 discontinuities only warned about). `level`
  // is not used; `errors` (when given) is emptied and gets nothing.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  // Entity::Copy.
  PSpaceCurve* Copy(bool share) const override;

  // Periodic when the cache can be had and the cached curve is periodic; the period
  // (when given) is [1, 0] first and the limits when periodic.
  bool Inquire_Periodic(Interval* period) const override;
  // The B-spline's discontinuities (end kinds from this curve's closure and periodicity)
  // merged with the crossings of the surface's C1 discontinuities.
  void Inquire_Discontinuities(Array<double>& parameters, Array<int>* kinds) const override;
  // Extends the B-spline to the limits (BSplineCurveExtender::Extend: extrapolating when
  // asked; `clamped` as for every curve; the checks run on the 3-D images on the
  // surface); on success flushes the cache and broadcasts a ChangeEvent of this curve,
  // whose result is returned. The extender's error otherwise (2088 without a B-spline).
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  // Clears `clamped` (when given), then the Curve default.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  // The surface at the B-spline's (u, v) at t (t wrapped first outside the B-spline's
  // interval on a wrapping curve); the surface's error.
  Error Evaluate(double t, Vector3D& point) const override;
  // The point and u' Su + v' Sv; on a surface error the derivative is zero and the error
  // returned.
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  // The cached curve's; when the cache fails, three zero vectors and its error.
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  // The B-spline's limits.
  Error Inquire_Limits(Interval& limits) const override;

  // True when `surface` is the surface (with no surface referenced: only for null).
  bool Inquire_OnSurface(Surface const* surface) const override;
  // The list holds the surface alone.
  void Inquire_Surfaces(EntityList<Surface>* surfaces) const override;
  // The point, derivative (as Evaluate_Derivative) and the surface's normal at the
  // parameter point; 0 whatever the surface reported (2082 off the surface).
  Error Evaluate_Normal(Surface const* surface, double t, Vector3D& point, Vector3D& derivative,
                        Vector3D& normal) const override;
  // The B-spline's (u, v) at t; outside the limits of a wrapping curve the wrapped value
  // plus n w (see above); 0 (2082 off the surface).
  Error Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const override;
  // As Evaluate_SurfaceParameter, with the B-spline's first derivative as duv (the wrap
  // shift is added to uv only).
  Error Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                            Vector2D& duv) const override;
  // The B-spline's extent box read in (u, v); 0 (2082 off the surface).
  Error Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const override;
  // A copy of this curve with a 2-D B-spline of its own on the same surface, relimited to
  // the range when given (that result returned); flag false, accuracy 0, the tolerance not
  // used; 2 when no copy can be made, 2082 off the surface.
  Error Create_PSpaceCurve(Surface const* surface, Interval const* range, double tolerance,
                           PSpaceCurve** curve, bool* reparameterized,
                           double* accuracy) const override;
  // The stored tolerance, or Tolerance::DefaultCurveFit_ when it is 0.
  double Inquire_Tolerance() const override;
  // The cache's actual tolerance (building the cache when needed); its build error.
  Error Inquire_ActualTolerance(double* tolerance) const override;
  // Moves the parameter-space image by whole surface periods: the B-spline is translated
  // by the shift; on a wrapping curve the limits move by the number of wraps the shift
  // amounts to times their length (the cached curve's knots follow, else the cache is
  // flushed). A ChangeEvent of this curve: the broadcast's error when not 0, else the
  // remap's, else the translation's. 2082 off the surface.
  Error Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift) override;
  // A new requested tolerance: the same value changes nothing (0); otherwise it is
  // stored, the cache flushed and a ChangeEvent of this curve broadcast (its result).
  Error Assign_Tolerance(double tolerance) override;
  // The B-spline when `surface` is the surface, else null.
  BSplineCurve const* Inquire_PSpaceBSplineCurve(Surface const* surface) const override;
  // The cached curve (null when none) and its actual tolerance, building the cache on
  // first use; the build error.
  Error Inquire_CachedCurve(Curve const** curve, double* tolerance) const override;

protected:
  // Both references empty (this curve their owner), tolerance 0, no cache.
  PSpaceCurve();
  PSpaceCurve(PSpaceCurve const&) = delete;
  // The cache record, its mutex, then the references (the surface and the B-spline are
  // deleted unless something else binds them).
  ~PSpaceCurve() override;

  // A 3-D transform of the model: the surface moves as a support entity and the B-spline
  // does not change. A scale s (the mean length of the axis images) other than 1 scales a
  // positive tolerance into [10 SP, 10 000 SP] (SP = Tolerance::SamePoint_), widened to
  // keep a tolerance already outside it on the side the scale moves away from; with the
  // default tolerance the cache is flushed instead. A cached curve is transformed by the
  // transformer (its actual tolerance scaled by s), else flushed. No event; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A curve assigned from this one; a cached curve is duplicated for the copy.
  Entity* Internal_Copy() const override;
  // The surface, then the B-spline, as parents; the first non-zero result.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // Maps the surface (class Surface) and the B-spline (class BSplineCurve) references by
  // the parent-reference rule; failures are recorded in the mapper, and so is a B-spline
  // that is not of a parameter space ("PSpaceCurve::Map_EntityReferences:  Record #%llu
  // (%s): field B-spline curve links to #%llu (%s)!\n", unless the mapper is quiet). 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "PSpaceCurve"; the first failing write's error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the two UIDs (kept in the references until they are mapped) and the tolerance
  // into a new curve; `entity` is null first and on the first failing read. A UID of 0
  // for either logs "PSpaceCurve::Read_Native:  Record names no surface or no B-spline
  // curve!" and gives Parsing_error (2091).
  static Error Read_Native(NativeFileReader const* reader, Entity** entity);

  // A change of the B-spline flushes the cache and broadcasts a ChangeEvent of this curve
  // (its result); any other change as for every surface curve.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;

  // The surface's parameter space was transformed by the matrix: the B-spline's control
  // points follow (the transform's result); the 3-D curve and the cache stay, no event.
  // 2082 off the surface.
  Error Internal_PSpaceTransform(EntityTransformer* transformer, Surface const* surface,
                                 TransformMatrix const& matrix) override;

private:
  ParentReference<Surface> surface_;
  ParentReference<BSplineCurve> pspaceBSplineCurve_;
  double tolerance_ = 0.0;
  LazyPointer<CachedCurveData, PSpaceCurve, &PSpaceCurve::Compute_CachedCurveData> cachedCurveData_;
};

} // namespace RQ

#endif
