// Plane: the planes fitted to other geometry, to a surface through its points at the
// thirds of its limits and to a closed chain of curves by Newell's normal, each checked
// against what it was fitted to.
#include "rq/surfaces/Plane.h"

#include <cmath>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityList.h"

namespace RQ
{

namespace
{

// a - b, and a scaled by s.
Vector3D Minus(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

Vector3D Times(Vector3D a, double s)
{
  a *= s;
  return a;
}

// The plane deleted and `result` null; the error handed through.
Error Discard(Plane* plane, Plane** result, Error error)
{
  plane->Delete();
  *result = nullptr;
  return error;
}

} // namespace

Error Plane::Create_From_Surface(Surface const* surface, double tolerance, Plane** result,
                                 bool* parameterizationDiffers, double* deviation)
{
  if (tolerance == 0.0)
    tolerance = Tolerance::Infinity;
  *result = nullptr;
  if (parameterizationDiffers)
    *parameterizationDiffers = false;
  if (deviation)
    *deviation = 0.0;

  IntervalVector2D limits;
  Error error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  double const u1 = limits.U().Interpolate(1.0 / 3.0), u2 = limits.U().Interpolate(2.0 / 3.0);
  double const v1 = limits.V().Interpolate(1.0 / 3.0), v2 = limits.V().Interpolate(2.0 / 3.0);
  Vector3D A, B, C, D;
  for (auto const& [uv, point] : {std::pair<Vector2D, Vector3D*>{Vector2D(u1, v1), &A},
                                  {Vector2D(u1, v2), &B}, {Vector2D(u2, v1), &C}, {Vector2D(u2, v2), &D}})
  {
    error = surface->Evaluate(uv, *point);
    if (error != Error::No_errors)
      return error;
  }

  // The affine map through the four points: X along u, the normal across the diagonals,
  // the origin where the surface's (0, 0) would be.
  Vector3D const X = Minus(C, A);
  Vector3D const Z = Minus(D, A).CrossProduct(Minus(B, C));
  Vector3D origin = A;
  origin -= Times(X, u1 / (u2 - u1));
  origin -= Times(Minus(B, A), v1 / (v2 - v1));
  Plane* plane = nullptr;
  error = Create(origin, Z, X, &plane);
  if (error != Error::No_errors)
    return error;
  *result = plane;

  IntervalVector2D range;
  bool exceeded = false;
  IsectProjPoint farthest;
  error = plane->Compute_SurfaceMaximumDistance(surface, nullptr, tolerance, false, range, &exceeded, &farthest);
  if (error != Error::No_errors)
    return Discard(plane, result, error);
  if (deviation)
    *deviation = farthest.distance;
  if (exceeded)
    return Discard(plane, result, Error::Too_complex);

  error = plane->Compute_SurfaceMaximumDistance(surface, &limits, tolerance, true, range, &exceeded, &farthest);
  if (error != Error::No_errors)
    return Discard(plane, result, error);
  if (parameterizationDiffers)
    *parameterizationDiffers = exceeded;
  return Error::No_errors;
}

Error Plane::Create_Through_CoplanarCurves(EntityList<Curve> const& curves, Plane** result)
{
  *result = nullptr;
  if (curves.Size() == 0)
    return Error::Invalid_specification;

  // The closed polygon of the points at the thirds of every curve, in list order.
  std::vector<Vector3D> polygon;
  for (int i = 0; i < curves.Size(); ++i)
  {
    Interval limits;
    Error error = curves[i]->Inquire_Limits(limits);
    if (error != Error::No_errors)
      return error;
    for (double fraction : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0})
    {
      Vector3D point;
      error = curves[i]->Evaluate(limits.Interpolate(fraction), point);
      if (error != Error::No_errors)
        return error;
      polygon.push_back(point);
    }
  }
  Vector3D normal(0.0, 0.0, 0.0);
  Vector3D origin(0.0, 0.0, 0.0);
  for (std::size_t i = 0; i < polygon.size(); ++i)
  {
    Vector3D const& a = polygon[i];
    Vector3D const& b = polygon[(i + 1) % polygon.size()];
    normal += Vector3D((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                       (a.X() - b.X()) * (a.Y() + b.Y()));
    origin += a;
  }
  double const length = normal.Magnitude();
  if (length <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    return Error::Invalid_specification;
  normal /= length;
  origin /= static_cast<double>(polygon.size());
  Vector3D const guess = std::fabs(normal.Z()) > 0.5 ? Vector3D(1.0, 0.0, 0.0) : Vector3D(0.0, 0.0, 1.0);
  Vector3D xAxis = normal.CrossProduct(guess);
  xAxis.Normalize();
  Plane* plane = nullptr;
  Error code = Create(origin, normal, xAxis, &plane);
  if (code != Error::No_errors)
    return code;

  // Every curve must stay on the plane; all are checked, and a failure sticks.
  for (int i = 0; i < curves.Size(); ++i)
  {
    bool exceeded = false;
    IsectProjPoint farthest;
    Error const checked = plane->Compute_CurveMaximumDistance(curves[i], nullptr, 10.0 * Tolerance::LargeSamePoint_,
                                                              &exceeded, &farthest);
    if (checked != Error::No_errors)
      code = checked;
    else if (exceeded)
      code = Error::Invalid_specification;
  }
  if (code != Error::No_errors)
    return Discard(plane, result, code);
  *result = plane;
  return Error::No_errors;
}

} // namespace RQ
