// Angles, parallel and sector tests, and the line operations of 2-D vectors.
#include "rq/base/Vector2D.h"

#include "rq/base/LinearSystem.h"

#include "VectorTools.h"

namespace RQ
{

// Answers questions about plane vectors, mostly through the VectorTools templates shared with the
// 3-D class. The angle and parallel tests pass Tolerance::SamePoint_ as the length up to which a
// vector counts as zero. Only the sector test and the parameter form of Intersect are worked out
// here, and the templates for meeting points call back into that Intersect.
double Vector2D::Normalized_IncludedAngle(Vector2D const& b) const
{
  return VectorTools::NormalizedIncludedAngle(*this, b);
}

double Vector2D::IncludedAngle(Vector2D const& b) const
{
  return VectorTools::IncludedAngle(*this, b, Tolerance::SamePoint_);
}

bool Vector2D::Is_Parallel(Vector2D const& b, double tol) const
{
  return VectorTools::IsParallel(*this, b, tol, Tolerance::SamePoint_);
}

CharString Vector2D::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("(%s, %s)", CharString::FromReal64(v_[0], format, digits).ConstData(),
                             CharString::FromReal64(v_[1], format, digits).ConstData());
}

// The sector runs counterclockwise from a to b around o; the ray through a is outside it and the
// ray through b inside. With o = (0,0), a = (1,0), b = (0,1) and t = (1,1), at is 1 and bt is -1,
// so t is between.
bool Vector2D::Between(Vector2D const& o, Vector2D const& a, Vector2D const& t, Vector2D const& b)
{
  Vector2D A = a, T = t, B = b;
  A -= o;
  T -= o;
  B -= o;
  double const at = A.CrossProduct(T);
  double const bt = B.CrossProduct(T);
  if (A.CrossProduct(B) > 0.0) // a sweep of less than a half turn
    return at > 0.0 && bt <= 0.0;
  // For wider sweeps one condition is enough. When a and b point the same way the sweep is a full
  // turn.
  return at > 0.0 || bt <= 0.0;
}

bool Vector2D::Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                         Vector2D const& e, double params[2])
{
  // p + s d = q + u e, rearranged to s d - u e = q - p, so params receives s, then u.
  double const m[2][2] = {{d.U(), -e.U()}, {d.V(), -e.V()}};
  double const rhs[2] = {q.U() - p.U(), q.V() - p.V()};
  return LinearSystem::Solve_2x2(m, rhs, params);
}

bool Vector2D::Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                         Vector2D const& e, Vector2D& point)
{
  return VectorTools::IntersectPoint(p, d, q, e, point);
}

bool Vector2D::BoundedIntersect(Vector2D const& a0, Vector2D const& a1, Vector2D const& b0,
                                Vector2D const& b1, Vector2D& point)
{
  return VectorTools::BoundedIntersect(a0, a1, b0, b1, point);
}

double Vector2D::ProjectPoint(Vector2D const& p, Vector2D const& d, Vector2D const& x,
                              Vector2D* foot, double* s)
{
  return VectorTools::ProjectPoint(p, d, x, foot, s);
}

double Vector2D::BoundedProjectPoint(Vector2D const& a, Vector2D const& b, Vector2D const& x,
                                     Vector2D& foot, double* s)
{
  return VectorTools::BoundedProjectPoint(a, b, x, foot, s);
}

} // namespace RQ
