// SurfaceCurve: the abstract base of every curve that lies on one or more surfaces (the
// parameter-space, isoparameter, seam and intersection curves). It adds to the Curve
// interface the surface side of such a curve: the surfaces it lies on, its image in each
// surface's parameter space, its tolerance, and a cached 3-D curve that stands for it.
//
// The cached 3-D curve: every surface curve hands out, through Inquire_CachedCurve, a
// 3-D Curve with the same parameter range together with a distance bound τ (every point
// of the cached curve lies within τ of the surface curve at the same parameter), or the
// error recorded when the cache was made. The cached curve belongs to the surface curve;
// callers must not keep it across a change of the surface curve. How it is made and
// refreshed is the kind's business.
//
// Defaults answered here through the cached curve (an error of Inquire_CachedCurve ends
// each at once and is returned unchanged, the outputs keeping their cleared values):
// Compute_Length, Compute_ParameterFromLength, Inquire_ExtentBox, Create_BSpline,
// Create_Curve and Compute_CoordMinimumDistance. The two length queries give 2104
// (Inaccurate_length, the value still returned) when the requested tolerance is below
// τ/10, since the cached curve cannot answer more finely than that.
//
// Rules that every kind keeps and that callers rely on:
// - an operation that names a surface the curve does not lie on (Inquire_OnSurface false,
//   Inquire_PSpaceBSplineCurve null) answers 2082 (Surfacecurve_not_onsurf);
// - Create_PSpaceCurve makes a new PSpaceCurve on the named surface with the same
//   parameterization, restricted to the range when one is given; the flag is false and
//   the accuracy 0; the tolerance argument is not used;
// - Evaluate_SurfaceParameter and its derivative form accept parameters beyond the limits
//   when the curve wraps periodically on the surface (Inquire_WrappedPeriodic): they then
//   evaluate at the wrapped parameter and add the wrap shift to the parameter point.
//
// Events: a change of a supporting Surface reaches the curve's own attributes as a
// ChangeEvent of this curve with the unhandled flag set; a change of any other entity is
// ignored here (kinds add their own support entities). A split of a support entity is
// treated as a change.
//
// Threads: nothing here takes a lock; the kinds build their caches under their own mutex,
// and the cached curve is then used without one.
#ifndef RQ_CURVES_SURFACECURVE_H
#define RQ_CURVES_SURFACECURVE_H

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Curve.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class BSplineCurve;
class PSpaceCurve;
class Surface;

class SurfaceCurve : public Curve
{
  RQ_DECLARE_CLASSID(SurfaceCurve)

public:
  // The cached curve's box; when the cache cannot be had, three empty intervals and its
  // error.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Entity::Copy: EntityCopier::Copy with the flag, for major entities.
  SurfaceCurve* Copy(bool share) const override;

  // The record is reset first (window given: stop set false). The cached curve's nearest
  // point; when it found one, its first end is rewritten for this curve: geometry this
  // curve, parameter clamped into this curve's limits, point this curve's Evaluate there,
  // and the distance measured again from that point. The cached curve's result.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // parameter 0 first; the cached curve's answer, with 2104 when `tolerance` < τ/10.
  Error Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                    double* parameter) const override;
  // length 0 first; the cached curve's length, with 2104 when `tolerance` < τ/10.
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // result null, flag false, deviation 0 first; the cached curve's B-spline, whose
  // deviation grows by τ.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

  // The curve lies on this surface.
  virtual bool Inquire_OnSurface(Surface const* surface) const = 0;
  // The list is set to the surfaces the curve lies on.
  virtual void Inquire_Surfaces(EntityList<Surface>* surfaces) const = 0;
  // The 3-D point, its derivative and the surface normal at t.
  virtual Error Evaluate_Normal(Surface const* surface, double t, Vector3D& point,
                                Vector3D& derivative, Vector3D& normal) const = 0;
  // The parameter point of the curve on the surface at t.
  virtual Error Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const = 0;
  // The parameter point and its derivative duv/dt at t.
  virtual Error Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                                    Vector2D& duv) const = 0;
  // A box that holds the curve's parameter-space image on the surface.
  virtual Error Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const = 0;
  // A new PSpaceCurve (owned by the caller) on the surface over the range (the limits when
  // null); flag false, accuracy 0; the tolerance is not used.
  virtual Error Create_PSpaceCurve(Surface const* surface, Interval const* range, double tolerance,
                                   PSpaceCurve** result, bool* flag, double* accuracy) const = 0;
  // The distance within which the curve is meant to represent its geometry.
  virtual double Inquire_Tolerance() const = 0;
  // What the cached representation achieved (may exceed the tolerance).
  virtual Error Inquire_ActualTolerance(double* tolerance) const = 0;
  // Moves the parameter-space image on the surface by the shift, a whole number of
  // surface periods.
  virtual Error Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift) = 0;
  virtual Error Assign_Tolerance(double tolerance) = 0;
  // A copy (owned by the caller) of the cached curve, made by EntityCopier::Copy with both
  // flags false; accuracy τ. The cache's error; 2 (Insufficient_memory) when no copy could
  // be made. The tolerance is not used.
  virtual Error Create_Curve(double tolerance, Curve** result, double* accuracy) const;
  // True when the curve is periodic and its parameter-space image on the surface closes
  // only after a whole, non-zero number of surface periods in u or v; the shift (may be
  // null) then receives the raw difference uv(hi) - uv(lo). Never fails: any failed query
  // gives false.
  virtual bool Inquire_WrappedPeriodic(Surface const* surface, Vector2D* shift) const;
  // The 2-D B-spline of the curve in that surface's parameter space, or null.
  virtual BSplineCurve const* Inquire_PSpaceBSplineCurve(Surface const* surface) const = 0;
  // The cached 3-D curve (owned by this curve) and τ, or the error recorded when the cache
  // was made.
  virtual Error Inquire_CachedCurve(Curve const** curve, double* tolerance) const = 0;

  // Create_PSpaceCurve, then on success a derived CopyEvent from this curve to the new one;
  // the broadcast's result (the new curve is the caller's whatever it returns). Defined in
  // the surface layer (src/surfaces/SurfaceCurve_PSpaceCopy.cpp), where PSpaceCurve is
  // known: only programs that link rq_surfaces may call it.
  Error Create_PSpaceCurveCopy(Surface const* surface, Interval const* range, double tolerance,
                               PSpaceCurve** result, bool* flag, double* accuracy) const;
  // The surface in whose parameter space the 2-D B-spline serves as the parameter-space
  // curve of exactly one surface curve (referencing it through a mutual reference); null
  // when no or several surface curves reference it. When that curve lists no surface whose
  // B-spline it is, logs "SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface:  %s has a child
  // %s, but cannot find the associated Surface!\n" (the B-spline's description, the
  // curve's) and answers null.
  static Surface const* PSpaceBSplineCurve_Inquire_Surface(BSplineCurve const* bspline);

protected:
  SurfaceCurve() = default;
  SurfaceCurve(SurfaceCurve const& other) = default;
  ~SurfaceCurve() override = default;

  // A change of a Surface: a ChangeEvent of this curve with the unhandled flag set,
  // broadcast to its attributes; its result. Any other entity: 0, nothing broadcast.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // Handled as a change (this curve's Handle_ChangeEvent slot).
  Error Handle_SplitEvent(SplitEvent const* event) override;

  // The surface's parameter space was transformed by the matrix (acting on (u, v) as the
  // first two coordinates); the curve's parameter-space image on it must follow. Called
  // by EntityTransformer::Internal_PSpaceTransform.
  virtual Error Internal_PSpaceTransform(EntityTransformer* transformer, Surface const* surface,
                                         TransformMatrix const& matrix) = 0;

  friend class EntityTransformer;
};

} // namespace RQ

#endif
