// The plane without parameterisation: ray and plane intersections, foot points,
// transforms and the principal-axis projections.
#include "rq/base/UnparameterizedPlane.h"

#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"

namespace RQ
{

bool UnparameterizedPlane::Intersect_Ray(Vector3D const& origin, Vector3D const& direction,
                                         double* t) const
{
  double const along = direction.DotProduct(normal);
  // along scales with the length of direction, so a very short direction is treated as parallel
  // too.
  if (std::fabs(along) < Tolerance::Convergence)
  {
    *t = Tolerance::Infinity;
    return false;
  }
  *t = (offset - normal.DotProduct(origin)) / along;
  return true;
}

void UnparameterizedPlane::Apply_Transform(TransformMatrix const& matrix)
{
  // normal * offset is a point of the plane when the normal has unit length. It must be taken
  // before the normal is transformed; the new offset is then measured from the moved point.
  Vector3D point = normal;
  point *= offset;
  matrix.Transform_Point3D(point);
  matrix.Transform_Normal3D(normal, true);
  offset = normal.DotProduct(point);
}

bool UnparameterizedPlane::Intersect_UnparameterizedPlane(UnparameterizedPlane const& other,
                                                          Vector3D& point,
                                                          Vector3D& direction) const
{
  direction = normal.CrossProduct(other.normal);
  double const eps = Tolerance::DivideByZero_;
  // On this return direction already holds the unnormalised cross product, while point is
  // untouched.
  if (direction.Magnitude() <= eps * eps)
    return false;
  direction.Normalize();
  Vector3D const inPlane = normal.CrossProduct(direction);
  // inPlane lies in this plane at right angles to the line. s is the step along it from the foot
  // of the origin that satisfies the other plane's equation.
  double const s = (other.offset - offset * normal.DotProduct(other.normal)) /
                   inPlane.DotProduct(other.normal);
  point = Vector3D::Combine(normal, offset, inPlane, s);
  return true;
}

void UnparameterizedPlane::Project_Point(Vector3D const& point, Vector3D& foot) const
{
  foot = Vector3D::Combine(point, 1.0, normal, offset - normal.DotProduct(point));
}

char UnparameterizedPlane::Compute_ProjectionDir(Vector3D const& n)
{
  double const ax = std::fabs(n.X()), ay = std::fabs(n.Y()), az = std::fabs(n.Z());
  // Ties go to the later axis: (1, 1, 1) selects z and returns 5.
  if (ax > ay && ax > az)
    return n.X() >= 0.0 ? 1 : 0;
  if (ay > az)
    return n.Y() >= 0.0 ? 3 : 2;
  return n.Z() >= 0.0 ? 5 : 4;
}

void UnparameterizedPlane::PrincipalAxis_Project(char code, Vector3D const& p, Vector2D& out)
{
  // Codes pair up by dropped axis, odd for a positive normal component. The two coordinates swap
  // with the sign, so a polygon counter-clockwise about its normal stays so in 2-D. An unknown
  // code leaves out unchanged.
  switch (code)
  {
  case 0: out = Vector2D(p.Z(), p.Y()); break;
  case 1: out = Vector2D(p.Y(), p.Z()); break;
  case 2: out = Vector2D(p.X(), p.Z()); break;
  case 3: out = Vector2D(p.Z(), p.X()); break;
  case 4: out = Vector2D(p.Y(), p.X()); break;
  case 5: out = Vector2D(p.X(), p.Y()); break;
  default: break;
  }
}

CharString UnparameterizedPlane::ToCharString(CharString::Format format, int digits) const
{
  // The temporary strings live until the end of the full expression, so their ConstData pointers
  // must be used within this one call.
  return CharString::Sprintf("n = %s d = %s", normal.ToCharString(format, digits).ConstData(),
                             CharString::FromReal64(offset, format, digits).ConstData());
}

} // namespace RQ
