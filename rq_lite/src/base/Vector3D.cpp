// Angles, parallel and sector tests, and the line operations of 3-D vectors.
#include "rq/base/Vector3D.h"

#include "VectorTools.h"

namespace RQ
{

using VectorTools::Difference;

// Answers questions about space vectors, using the VectorTools templates for angles, projections
// and meeting points, with Tolerance::DivideByZero_ as the zero length. Intersect reduces its
// problem to the plane and lets Vector2D solve it, and the template intersections reach it through
// V::Intersect. The sector test, the closest approach of two lines and the affine coordinates are
// computed here directly.
double Vector3D::Normalized_IncludedAngle(Vector3D const& b) const
{
  return VectorTools::NormalizedIncludedAngle(*this, b);
}

double Vector3D::IncludedAngle(Vector3D const& b) const
{
  return VectorTools::IncludedAngle(*this, b, Tolerance::DivideByZero_);
}

double Vector3D::IncludedAngle(Vector3D const& b, double length, double lengthOfB) const
{
  return VectorTools::IncludedAngleOfLengths(*this, b, length, lengthOfB, Tolerance::DivideByZero_);
}

bool Vector3D::Is_Parallel(Vector3D const& b, double tol) const
{
  return VectorTools::IsParallel(*this, b, tol, Tolerance::DivideByZero_);
}

CharString Vector3D::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("(%s, %s, %s)",
                             CharString::FromReal64(v_[0], format, digits).ConstData(),
                             CharString::FromReal64(v_[1], format, digits).ConstData(),
                             CharString::FromReal64(v_[2], format, digits).ConstData());
}

// The sector runs counterclockwise about n from a, excluded, to b, included. Unlike the 2-D form,
// b comes before t in the arguments and the vectors are already relative to the centre.
bool Vector3D::Between(Vector3D const& n, Vector3D const& a, Vector3D const& b,
                       Vector3D const& t, bool* coincident)
{
  double const m = n.DotProduct(a.CrossProduct(b));
  double const u = n.DotProduct(b.CrossProduct(t));
  double const w = n.DotProduct(a.CrossProduct(t));
  if (coincident)
  {
    // The triple products are sines only for unit vectors in the plane of a unit n, so only then
    // is this tolerance an angle. The positive dot product keeps opposite directions from counting
    // as coincident.
    double const same = Tolerance::AbsSameAngle_Radians;
    *coincident = (std::fabs(m) <= same && a.DotProduct(b) > 0.0) ||
                  (std::fabs(u) <= same && b.DotProduct(t) > 0.0);
  }
  if (m > 0.0)
    return u <= 0.0 && w > 0.0;
  return w > 0.0 || u <= 0.0;
}

bool Vector3D::Intersect(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                         Vector3D const& e, double params[2])
{
  // Drop the coordinate along which d x e is largest; ties drop Z, then Y.
  Vector3D const n = d.CrossProduct(e);
  double const nx = std::fabs(n.X()), ny = std::fabs(n.Y()), nz = std::fabs(n.Z());
  int i0 = iX, i1 = iY;
  // Dropping the largest component of n leaves the projection with the largest determinant, hence
  // the best conditioned system. The dropped coordinate takes no part in the solution, so for skew
  // lines the parameters are those where the projections cross.
  if (nx > ny && nx > nz)
  {
    i0 = iY;
    i1 = iZ;
  }
  else if (ny > nz)
  {
    i0 = iX;
    i1 = iZ;
  }
  return Vector2D::Intersect(Vector2D(p[i0], p[i1]), Vector2D(d[i0], d[i1]),
                             Vector2D(q[i0], q[i1]), Vector2D(e[i0], e[i1]), params);
}

bool Vector3D::Intersect(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                         Vector3D const& e, Vector3D& point)
{
  return VectorTools::IntersectPoint(p, d, q, e, point);
}

bool Vector3D::BoundedIntersect(Vector3D const& a0, Vector3D const& a1, Vector3D const& b0,
                                Vector3D const& b1, Vector3D& point)
{
  return VectorTools::BoundedIntersect(a0, a1, b0, b1, point);
}

double Vector3D::ProjectPoint(Vector3D const& p, Vector3D const& d, Vector3D const& x,
                              Vector3D* foot, double* s)
{
  return VectorTools::ProjectPoint(p, d, x, foot, s);
}

double Vector3D::BoundedProjectPoint(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                     Vector3D& foot, double* s)
{
  return VectorTools::BoundedProjectPoint(a, b, x, foot, s);
}

bool Vector3D::ClosestApproach(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                               Vector3D const& e, Vector3D& c1, Vector3D& c2, double* s, double* u)
{
  double const A = d.DotProduct(d);
  double const B = d.DotProduct(e);
  double const C = e.DotProduct(e);
  // D equals the squared length of d x e, so it shrinks with the direction lengths as well as with
  // the angle between them.
  double const D = A * C - B * B;
  if (D <= Tolerance::AbsPrecision) // parallel lines
  {
    c1 = p;
    // ProjectPoint writes the parameter whenever it gets a foot, so a local stands in for u, which
    // may be null.
    double onSecond = 0.0;
    ProjectPoint(q, e, p, &c2, &onSecond);
    if (s)
      *s = 0.0;
    if (u)
      *u = onSecond;
    return false;
  }
  Vector3D const r = Difference(p, q);
  double const g = e.DotProduct(r);
  double const f = d.DotProduct(r);
  // Both parameters make c1 - c2 perpendicular to d and e. For p = (0,0,0), d = (1,0,0), q =
  // (2,3,1), e = (0,1,0): f = -2, g = -3, D = 1, so sp = 2 and up = -3, giving (2,0,0) and
  // (2,0,1).
  double const sp = (B * g - C * f) / D;
  double const up = (A * g - B * f) / D;
  c1 = Combine(p, 1.0, d, sp);
  c2 = Combine(q, 1.0, e, up);
  if (s)
    *s = sp;
  if (u)
    *u = up;
  return true;
}

double Vector3D::ComputePointAffineCoords(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                          double* w)
{
  double const eps = Tolerance::DivideByZero_;
  Vector3D const d = Difference(b, a);
  double const dd = d.SquaredMagnitude();
  // Coinciding ends put the full weight on a, so the weights still sum to 1.
  if (dd <= eps * eps)
  {
    if (w)
      *w = 1.0;
    return 0.0;
  }
  // The fraction is not clamped: a point projecting before a gives a negative value, one beyond b
  // more than 1.
  double const f = Difference(x, a).DotProduct(d) / dd;
  if (w)
    *w = 1.0 - f;
  return f;
}

} // namespace RQ
