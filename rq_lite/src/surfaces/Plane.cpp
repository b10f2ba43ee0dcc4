// Plane: creation, evaluation, limits and box, the exact B-spline patch, the closest
// point, the isoparameter lines, the transform and the native record.
#include "rq/surfaces/Plane.h"

#include <cmath>
#include <mutex>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/Database.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

// Holds an unbounded plane as a frame and computes with it. A point is origin + u·X + v·Y, so u
// and v are lengths along the axes and the map is affine, which is why the B-spline patch, the
// projected curve and the curve lifted from parameter space are exact once their control points
// are mapped. The creators end in the one that takes a Frame; the closest point, the patch, the
// isoparameter lines and the lifted curves go through Evaluate. The limits handed out are derived
// from a box on each call and do not come from limits_.
RQ_DEFINE_CLASSID(Plane, Surface)

namespace
{

// A database lists a plane, which has no bounds, as the origin of its frame.
Vector3D Plane_ExtentPoint(Entity const* member)
{
  return static_cast<Plane const*>(member)->Inquire_Frame().Origin();
}

} // namespace

Plane::Plane()
{
  // The first plane constructed registers the extent function for the class; call_once keeps later
  // or concurrent constructions from registering it again.
  static std::once_flag registered;
  std::call_once(registered,
                 [] { Database::Register_ExtentPoint(Plane::Static_ClassID(), &Plane_ExtentPoint); });
}

Error Plane::Create(Frame const& frame, Plane** result)
{
  Plane* const plane = new Plane; // entities leave through Delete, which destroys them
  plane->frame_ = frame;
  *result = plane;
  return Error::No_errors;
}

Error Plane::Create(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis,
                    Plane** result)
{
  *result = nullptr;
  bool ok = false;
  // The frame reports unusable axes through ok, so the plane is allocated only after the check and
  // a failure leaves the result null.
  Frame const frame(origin, normal, xAxis, &ok);
  if (!ok)
  {
    ErrorLogger::LogError(CharString("Plane::Create:  Invalid frame definition!\n"));
    return Error::Invalid_specification;
  }
  return Create(frame, result);
}

Error Plane::Create(UnparameterizedPlane const& plane, Plane** result)
{
  // normal · offset is the point of the plane nearest the world origin when the normal has unit
  // length.
  Vector3D origin = plane.normal;
  origin *= plane.offset;
  // The X guess must not be parallel to the normal. Normal (0, 0, 1) takes (1, 0, 0), and normal
  // (1, 0, 0) takes (0, 0, 1).
  Vector3D const guess = std::fabs(plane.normal.Z()) > 0.5 ? Vector3D(1.0, 0.0, 0.0)
                                                            : Vector3D(0.0, 0.0, 1.0);
  return Create(origin, plane.normal, guess, result);
}

Error Plane::Inquire_UnparmPlane(UnparameterizedPlane* plane) const
{
  plane->normal = frame_.ZAxis();
  // The signed distance from the world origin along the normal. Origin (1, 2, 5) with normal (0,
  // 0, 1) gives 5; creating a plane from that puts its origin at (0, 0, 5), so the round trip
  // keeps the plane but not its parameters.
  plane->offset = frame_.ZAxis().DotProduct(frame_.Origin());
  return Error::No_errors;
}

char const* Plane::Inquire_Description() const
{
  return "Plane";
}

Error Plane::Inquire_ExtentBox(IntervalVector3D& box) const
{
  Vector3D const& O = frame_.Origin();
  Vector3D const& Z = frame_.ZAxis();
  // An unbounded plane has no natural box, so a finite one is made around the world origin and the
  // frame's origin and then grown in proportion to the model size.
  box = IntervalVector3D(Vector3D(0.0, 0.0, 0.0));
  box.Unite(O);
  box.Grow(10.0 * Tolerance::ModelSize_);
  for (int axis = 0; axis < 3; ++axis)
  {
    // A plane exactly square to a world axis is flat in the box along that axis: origin (1, 2, 5)
    // with normal (0, 0, 1) gives z = 5 only. The comparison is exact, so a slightly tilted plane
    // keeps the full box. A unit normal has at most one such component, hence the break.
    if (std::fabs(Z[axis]) == 1.0)
    {
      box[axis] = Interval(O[axis]);
      break;
    }
  }
  return Error::No_errors;
}

Error Plane::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  IntervalVector3D grown = box;
  grown.Grow(100.0 * Tolerance::LargeSamePoint_);
  Vector3D const& O = frame_.Origin();
  // The slab is measured from the world origin; taking off axis · O turns it into parameters. With
  // X = (1, 0, 0), O.x = 4 and a grown box over x from 0 to 10, u runs from -4 to 6.
  limits.U() = grown.SlabLimits(frame_.XAxis());
  limits.U() -= frame_.XAxis().DotProduct(O);
  limits.V() = grown.SlabLimits(frame_.YAxis());
  limits.V() -= frame_.YAxis().DotProduct(O);
  return Error::No_errors;
}

Error Plane::Inquire_Limits(IntervalVector2D& limits) const
{
  IntervalVector3D box;
  Inquire_ExtentBox(box);
  return Compute_LimitsSpanningExtentBox(box, limits);
}

Error Plane::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is optional; a caller that passes one gets it back empty, not with entries from an
  // earlier check.
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Plane* Plane::Copy(bool share) const
{
  return static_cast<Plane*>(Entity::Copy(share));
}

Error Plane::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // NaN and infinity are turned away before S is written, so S keeps its old value on an error.
  // Other parameters are accepted even outside the limits.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  S = frame_.Origin();
  S += Vector3D::Combine(frame_.XAxis(), uv.U(), frame_.YAxis(), uv.V());
  return Error::No_errors;
}

Error Plane::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Evaluate(uv, S);
  // The map is affine, so the first partials are the axes themselves at any (u, v), and the second
  // partials below are zero.
  Su = frame_.XAxis();
  Sv = frame_.YAxis();
  return Error::No_errors;
}

Error Plane::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                  Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Evaluate_Partials(uv, S, Su, Sv);
  Suu = Suv = Svv = Vector3D(0.0, 0.0, 0.0);
  return Error::No_errors;
}

Error Plane::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                          IsectProjPoint* result) const
{
  result->Invalidate();
  // stop is written here only when a window is given; VectorProject_BSplineCurve passes null for
  // both.
  if (window)
    *stop = false;
  Vector3D offset = point;
  offset -= frame_.Origin();
  // Dotting with the two axes gives the foot's parameters directly because they are perpendicular
  // unit vectors; the part of the offset along the normal drops out.
  Vector2D const uv(offset.DotProduct(frame_.XAxis()), offset.DotProduct(frame_.YAxis()));
  Evaluate(uv, result->end1.P);
  result->end1.s[0] = uv.U();
  result->end1.s[1] = uv.V();
  result->end1.entity = this;
  result->end2.P = point;
  result->Compute_Distance();
  // The window comes last because it judges the distance computed on the line before.
  Apply_DistanceWindow(window, stop, result);
  return Error::No_errors;
}

Error Plane::Create_BSpline(IntervalVector2D const* limits, double, BSplineSurface** result,
                            bool* approximate, double* deviation) const
{
  *result = nullptr;
  if (approximate)
    *approximate = false;
  if (deviation)
    *deviation = 0.0;
  BSplineSurfaceServices const* services = BSplineSurfaceServices::Inquire();
  if (!services || !services->Create_Bezier || !services->Assign_ControlPoint ||
      !services->Assign_Knot)
    return BSplineSurfaceServices::Report_Missing("Plane::Create_BSpline");
  // Two control points and degree 1 in each direction, three coordinates and no weights: a
  // bilinear patch reproduces a plane exactly, so the deviation stays 0.
  Error const error = services->Create_Bezier(result, 2, 2, 1, 1, 3, false);
  if (error != Error::No_errors)
    return error;
  IntervalVector2D box;
  if (limits)
    box = *limits;
  else
    Inquire_Limits(box);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
    {
      Vector3D corner;
      Evaluate(Vector2D(box.U()[i], box.V()[j]), corner);
      services->Assign_ControlPoint(*result, i, j, corner.Data());
    }
  // The knots take the ends of the limits so that the patch and the plane agree at equal (u, v).
  // For u from -4 to 6 the two knots are -4 and 6.
  for (short dir = 0; dir < 2; ++dir)
    for (int k = 0; k < 2; ++k)
      services->Assign_Knot(*result, k, dir, box[dir][k]);
  return Error::No_errors;
}

Error Plane::VectorProject_BSplineCurve(BSplineCurve const* curve, Vector3D const& direction, double,
                                        Array<RawIsectProjCurve>* raw) const
{
  raw->Clear();
  UnparameterizedPlane flat;
  Inquire_UnparmPlane(&flat);
  // A direction lying in the plane never meets it, which counts as success with an empty list. The
  // direction is not normalised, so its length affects this test.
  if (std::fabs(flat.normal.DotProduct(direction)) < Tolerance::Convergence)
    return Error::No_errors;
  char const* const who = "Plane::VectorProject_BSplineCurve";
  BSplineSurfaceServices const* s = BSplineSurfaceServices::Inquire();
  BSplineCurveServices const* c = BSplineCurveServices::Inquire();
  if (!s || !s->Curve_Copy || !s->Curve_Delete || !s->Curve_NumControlPoints || !s->Curve_Rational ||
      !s->Curve_Inquire_ControlPoint || !s->Curve_Assign_ControlPoint ||
      !s->Curve_Make_ParameterSpaceBSpline || !c || !c->AsCurve)
    return BSplineSurfaceServices::Report_Missing(who);
  // One copy will hold (u, v) and the other the points in space. Copying keeps the degree, knots
  // and weights of the input, so the three curves share one parameter.
  BSplineCurve* const pspace = s->Curve_Copy(curve);
  if (!pspace)
    return Error::Insufficient_memory;
  BSplineCurve* const spatial = s->Curve_Copy(curve);
  if (!spatial)
  {
    s->Curve_Delete(pspace);
    return Error::Insufficient_memory;
  }
  bool const rational = s->Curve_Rational(curve);
  Error error;
  for (int i = s->Curve_NumControlPoints(curve) - 1; i >= 0; --i)
  {
    double stored[4] = {0.0, 0.0, 0.0, 1.0};
    s->Curve_Inquire_ControlPoint(curve, i, stored);
    // Rational control points are stored multiplied by their weight. On the plane z = 0 with world
    // axes and direction (0, 0, 1), stored (4, 2, 6, 2) becomes P = (2, 1, 3), its foot is (2, 1),
    // and both copies receive (4, 2, 0, 2). A weight too small to divide by leaves the point
    // unscaled.
    double const w = rational ? stored[3] : 1.0;
    bool const weighted = rational && w > Tolerance::MinRationalWeight;
    Vector3D P(stored[0], stored[1], stored[2]);
    if (weighted)
      P /= w;
    double t = 0.0;
    flat.Intersect_Ray(P, direction, &t);
    Vector3D const Q = Vector3D::Combine(P, 1.0, direction, t);
    IsectProjPoint foot;
    // Q already lies on the plane up to rounding, so this call mainly reads off its u and v.
    Error const found = Compute_CoordMinimumDistance(Q, nullptr, nullptr, &foot);
    // A failure is remembered and the loop goes on, so both copies are released in one place
    // below.
    if (found != Error::No_errors)
      error = found;
    double const scale = weighted ? w : 1.0;
    double const uv[4] = {foot.end1.s[0] * scale, foot.end1.s[1] * scale, 0.0, w};
    double const xyz[4] = {foot.end1.P.X() * scale, foot.end1.P.Y() * scale,
                           foot.end1.P.Z() * scale, w};
    s->Curve_Assign_ControlPoint(pspace, i, uv);
    s->Curve_Assign_ControlPoint(spatial, i, xyz);
  }
  Error const made = s->Curve_Make_ParameterSpaceBSpline(pspace);
  if (made != Error::No_errors)
    error = made;
  if (error != Error::No_errors)
  {
    s->Curve_Delete(pspace);
    s->Curve_Delete(spatial);
    return error;
  }
  // On success the two copies pass into the record; geometryB refers back to the caller's curve.
  RawIsectProjCurve record;
  record.geometryA = this;
  record.curveA = pspace;
  record.geometryB = c->AsCurve(const_cast<BSplineCurve*>(curve));
  record.curve3D = spatial;
  raw->Append(record);
  return Error::No_errors;
}

Error Plane::NormalProject_BSplineCurve(BSplineCurve const* curve, double tolerance,
                                        Array<RawIsectProjCurve>* raw) const
{
  return VectorProject_BSplineCurve(curve, frame_.ZAxis(), tolerance, raw);
}

Error Plane::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                   double, Curve** result, double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  // dir names the parameter that is held, and the line runs along the other. Holding u = 3 gives a
  // line through origin + 3·X along Y.
  bool const heldU = dir == Surface::iU;
  Vector3D origin;
  // The base point is taken where the running parameter is 0, so the range can be handed to the
  // line unchanged.
  Evaluate(heldU ? Vector2D(value, 0.0) : Vector2D(0.0, value), origin);
  Interval along;
  if (range)
    along = *range;
  else
  {
    IntervalVector2D limits;
    Inquire_Limits(limits);
    along = limits[heldU ? Surface::iV : Surface::iU];
  }
  Line* line = nullptr;
  Error const error = Line::Create(origin, heldU ? frame_.YAxis() : frame_.XAxis(), along, &line);
  *result = line;
  return error;
}

Error Plane::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& M)
{
  Vector3D const a(M[0], M[1], M[2]), b(M[4], M[5], M[6]), c(M[8], M[9], M[10]);
  double const la = a.Magnitude(), lb = b.Magnitude(), lc = c.Magnitude();
  double const mean = (la + lb + lc) / 3.0;
  // The angles are compared with 90 degrees, so the radian tolerance is converted to degrees.
  double const slack = Tolerance::AbsSameAngle_Radians * 57.29577951308232;
  bool rigid = std::fabs(a.IncludedAngle(b) - 90.0) <= slack &&
               std::fabs(a.IncludedAngle(c) - 90.0) <= slack &&
               std::fabs(b.IncludedAngle(c) - 90.0) <= slack;
  // Equal lengths mean uniform scale: 2, 2, 2 passes, while 1, 1, 2 has mean 4/3 and fails.
  for (double length : {la, lb, lc})
    rigid = rigid && std::fabs(length - mean) <= Tolerance::DivideByZero_;
  // A positive triple product rules out mirroring: axes (1, 0, 0), (0, 1, 0), (0, 0, -1) give -1
  // and are refused.
  rigid = rigid && a.CrossProduct(b).DotProduct(c) > 0.0;
  rigid = rigid && M[3] == 0.0 && M[7] == 0.0 && M[11] == 0.0;
  if (!rigid)
  {
    ErrorLogger::LogError(
        CharString("Plane::Internal_Transform:  Transform must be rigid with uniform scale!\n"));
    return Error::Invalid_transform;
  }
  // Working on a copy leaves frame_ untouched if the transform is refused.
  Frame moved = frame_;
  double scale = 1.0;
  if (!moved.Apply_Transform(M, &scale))
    return Error::Invalid_transform;
  frame_ = moved;
  if (scale == 1.0)
    return Error::No_errors;
  // Lengths grow with the plane, so limits from -4 to 6 become -8 to 12 under a scale of 2.
  if (limits_.U().Valid() && limits_.V().Valid())
  {
    limits_.U() *= scale;
    limits_.V() *= scale;
  }
  // u and v are lengths along the unit axes: the parameter space scales with the plane,
  // and the parameter-space curves on it follow.
  if (!transformer)
    return Error::No_errors;
  // Scaling about (0, 0) is right because the frame's origin sits at u = v = 0 both before and
  // after.
  return transformer->Internal_PSpaceTransform(this, TransformMatrix::Scale(scale, Vector3D(0.0, 0.0, 0.0)));
}

Error Plane::PSpaceCurve_Create_BSplineCurve(PSpaceCurve const* curve, BSplineCurve** result) const
{
  *result = nullptr;
  if (!curve || !curve->Inquire_OnSurface(this))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(this);
  if (!pspace)
    return Error::Invalid_entity;
  BSpline const& from = pspace->bsplineData;
  bool const rational = from.rational;
  BSplineCurve* made = nullptr;
  Error const error = BSplineCurve::Create(&made, from.numControlPoints[0], from.degree[0], from.bezierForm,
                                           rational, false, rational ? 4 : 3);
  if (error != Error::No_errors)
    return error;
  BSpline& to = made->bsplineData;
  for (int k = 0; k < from.numKnots[0] && k < to.numKnots[0]; k++)
    to.Assign_Knot(k, 0, from.knots[0][k]);
  for (int i = from.numControlPoints[0] - 1; i >= 0; --i)
  {
    double stored[4] = {0.0, 0.0, 0.0, 0.0};
    from.Inquire_ControlPoint(i, 0, stored);
    // The weight is the last stored coordinate, so its index follows the count: with three
    // coordinates, x, y, w, it is stored[2].
    double const w = rational ? stored[from.numCoordinates - 1] : 1.0;
    bool const weighted = w > Tolerance::MinRationalWeight;
    Vector2D uv(stored[0], stored[1]);
    if (weighted)
      uv = Vector2D(uv.U() / w, uv.V() / w);
    Vector3D P;
    // With origin (10, 0, 0) and world axes, stored (2, 4, 2) gives uv (1, 2), then P = (11, 2,
    // 0), and times the weight (22, 4, 0).
    Evaluate(uv, P);
    // The homogeneous image of (x, y, w) under the affine plane map is w·origin + x·X + y·Y.
    // A point of (near) zero weight is a direction: only w of the origin enters it.
    if (weighted)
      P *= w;
    else
    {
      // Evaluate added the whole origin, so 1 - w of it is taken off again. For origin (10, 0, 0),
      // world axes and stored (1, 2) with weight 0, (11, 2, 0) becomes the direction (1, 2, 0).
      Vector3D unweighted = frame_.Origin();
      unweighted *= 1.0 - w;
      P -= unweighted;
    }
    double const point[4] = {P.X(), P.Y(), P.Z(), w};
    to.Assign_ControlPoint(i, 0, point);
  }
  *result = made;
  return Error::No_errors;
}

Entity* Plane::Internal_Copy() const
{
  Plane* copy = nullptr;
  Create(frame_, &copy);
  // Create sets only the frame, so the stored limits must be carried over separately.
  copy->limits_ = limits_;
  return copy;
}

Error Plane::Scan_SupportEntities(EntitySupportScanner*) const
{
  // A plane consists of its own frame and limits and rests on no other entity, so there is nothing
  // to scan here or to remap below.
  return Error::No_errors;
}

Error Plane::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Plane::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  // The record is the header followed by the frame, and Read_Native relies on that layout; limits_
  // is not written.
  return error == Error::No_errors ? writer->WriteFrame(frame_) : error;
}

Error Plane::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Frame frame;
  Error const error = reader->ReadFrame(frame);
  if (error != Error::No_errors)
    return error;
  Plane* plane = nullptr;
  Create(frame, &plane);
  *result = plane;
  return Error::No_errors;
}

} // namespace RQ
