// Plane: the unbounded flat surface on a placement frame, S(u, v) = O + u X + v Y, with
// Z the normal; u and v are lengths along the unit axes. It is also the first header of
// the surface folder (rq/surfaces, see its README.md): the concrete surfaces, on the
// surface interface of rq/curves and above the B-spline layer.
//
// Limits and box: a plane has no bounds of its own. Its extent box is the smallest box
// holding the world origin and O grown by 10 Tolerance::ModelSize_ on every side (flat
// in the axis that Z lies along exactly, when it does); its limits are the parameter box
// whose image covers that box grown by 100 Tolerance::LargeSamePoint_. A database lists a
// plane's box as the point O (the plane registers that rule with the Database when the
// first plane is made). The plane also keeps a parameter box `limits_`, empty when made,
// copied with it and scaled with it by a transform; it is not written.
//
// Record "Plane": the entity header, then O, Z and X (three 64-bit reals each, as
// NativeFileWriter::WriteFrame writes a frame); Y is rebuilt on reading as Z x X.
//
// Transforms: only rigid transforms with uniform scale; anything else logs
// "Plane::Internal_Transform:  Transform must be rigid with uniform scale!\n" and gives
// 2096 (Invalid_transform) with the plane unchanged. A scale s other than 1 scales the
// parameter space by s (u and v are lengths): the parameter-space curves on the plane are
// scaled by s through EntityTransformer::Internal_PSpaceTransform, whose result is the
// transform's.
//
// Lifetime: made only through the Create factories (the caller owns the plane and
// releases it with Delete); `*result` is null first. Threads: immutable except through
// Internal_Transform; queries keep no state.
#ifndef RQ_SURFACES_PLANE_H
#define RQ_SURFACES_PLANE_H

#include "rq/base/Array.h"
#include "rq/base/Frame.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/curves/Surface.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class NativeFileReader;
class PSpaceCurve;

class Plane : public Surface
{
  RQ_DECLARE_CLASSID(Plane)

public:
  // A plane with a copy of the frame (not re-orthonormalised); always 0.
  static Error Create(Frame const& frame, Plane** result);
  // The frame {origin, X = xAxis, Z = normal} made orthonormal and right-handed; when
  // that fails, logs "Plane::Create:  Invalid frame definition!\n" and gives 2089
  // (Invalid_specification).
  static Error Create(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis,
                      Plane** result);
  // The plane through normal offset with that normal; X from (1, 0, 0) when |normal.z| >
  // 0.5, else from (0, 0, 1).
  static Error Create(UnparameterizedPlane const& plane, Plane** result);
  // The plane fitted to a surface: the affine map through the surface's points at the
  // thirds of its limits (X along u, Z the cross product of the diagonals, the origin
  // where (0, 0) would lie), checked against the surface with
  // Compute_SurfaceMaximumDistance on an 11 x 11 grid. A tolerance of 0 means
  // Tolerance::Infinity (never too far). `deviation` (may be null) is the largest
  // distance found; `parameterizationDiffers` (may be null) is set when the plane's point
  // at equal (u, v) lies farther than the tolerance from the surface's. Both cleared
  // first, `result` null first. Errors: the limits', evaluations', frame's and distance
  // queries' errors as they are; 2055 (Too_complex) when the surface leaves the plane by
  // more than the tolerance. The plane is deleted on every failure.
  static Error Create_From_Surface(Surface const* surface, double tolerance, Plane** result,
                                   bool* parameterizationDiffers, double* deviation);
  // The plane through a closed chain of curves: the points at 0, 1/3, 2/3 and 1 of each
  // curve's limits, in list order, make one polygon; its normal by Newell's method, its
  // origin the mean of the points, X from (1, 0, 0) when |normal.z| > 0.5, else from
  // (0, 0, 1). Every curve is then checked with Compute_CurveMaximumDistance against
  // 10 Tolerance::LargeSamePoint_. Errors: 2089 (Invalid_specification) for an empty
  // list, a polygon without area normal (|N| at most Tolerance::DivideByZero_ squared: a
  // single straight line) or a curve leaving the plane; the limits', evaluations' and
  // checks' errors (the last one met). `result` null first; the plane is deleted on
  // every failure.
  static Error Create_Through_CoplanarCurves(EntityList<Curve> const& curves, Plane** result);

  Frame const& Inquire_Frame() const { return frame_; }
  // The kept parameter box (see above).
  IntervalVector2D const& Inquire_KeptLimits() const { return limits_; }
  // normal Z, offset Z.O; 0.
  Error Inquire_UnparmPlane(UnparameterizedPlane* plane) const;
  // The parameter box whose image covers `box` grown by 100 Tolerance::LargeSamePoint_.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // The projection of a B-spline curve along `direction` onto the plane, exact (the
  // tolerance is not used): `raw` is emptied, then gets one record {this plane, the
  // parameter-space curve (u, v per control point), the projected curve, none, the 3-D
  // curve}, the two curves copies of the input with their control points moved (weights
  // kept). A direction within Tolerance::Convergence of parallel to the plane gives 0 and
  // no record. 2 (Insufficient_memory) when a copy cannot be made; any error of the
  // steps deletes both copies and is returned. The curve operations go through
  // BSplineSurfaceServices (and BSplineCurveServices::AsCurve): 3 (Missing_callback) with
  // the services' message until they are installed.
  Error VectorProject_BSplineCurve(BSplineCurve const* curve, Vector3D const& direction,
                                   double tolerance, Array<RawIsectProjCurve>* raw) const;
  // The exact 3-D B-spline of a parameter-space curve on this plane: the curve's 2-D
  // B-spline with each control point (u, v) replaced by the plane's point there (weights,
  // knots, degree and form kept; the plane map is affine, so the result is exact). A new
  // curve (owned by the caller) in `result`, null first; 2082 (Surfacecurve_not_onsurf)
  // when the curve does not lie on this plane, 2088 when it has no B-spline, and
  // BSplineCurve::Create's error.
  Error PSpaceCurve_Create_BSplineCurve(PSpaceCurve const* curve, BSplineCurve** result) const;
  // VectorProject_BSplineCurve along Z.
  Error NormalProject_BSplineCurve(BSplineCurve const* curve, double tolerance,
                                   Array<RawIsectProjCurve>* raw) const;

  // "Plane".
  char const* Inquire_Description() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Plane* Copy(bool share) const override;
  // The foot of the point: end1 the foot with its (u, v) on this plane, end2 the point.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  Error Inquire_Limits(IntervalVector2D& limits) const override;
  // The exact form: one bilinear Bezier patch over the box (the limits when null), its
  // corners the plane's points at the box corners, its knots the box's ends; approximate
  // false, deviation 0. Made through BSplineSurfaceServices (3, Missing_callback, with
  // the services' message and nothing made, until the B-spline layer is installed).
  Error Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                       bool* approximate, double* deviation) const override;
  // The isoparameter line: through S at the held parameter `value` (the other one 0),
  // along Y when u is held (dir iU) and along X when v is held, over `range` (the other
  // direction's limits when null); its parameter is the other surface parameter. Exact:
  // deviation 0, the tolerance not used; Line::Create's result (always 0).
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Plane();
  Plane(Plane const& other) = default;
  ~Plane() override = default;
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the frame (NativeFileReader::ReadFrame) and makes the plane; any error is
  // returned and `result` stays null.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  Frame frame_;
  IntervalVector2D limits_ = IntervalVector2D::Invalid();
};

} // namespace RQ

#endif
