// Angles, parallel and sector tests, and the line operations of 2-D vectors.
#include "rq/base/Vector2D.h"

#include <algorithm>

#include "rq/base/LinearSystem.h"

namespace RQ
{

namespace
{

// The cosine of 0.01 radian: from here on the angle is taken from the sine.
constexpr double sineBranchCosine = 0.9999500004166653;

} // namespace

double Vector2D::Normalized_IncludedAngle(Vector2D const& b) const
{
  double const c = Normalized_IncludedAngleCos(b);
  if (std::fabs(c) >= sineBranchCosine)
  {
    double const theta = std::asin(std::fabs(Normalized_IncludedAngleSin(b))) * DegreesPerRadian;
    return c > 0.0 ? theta : 180.0 - theta;
  }
  return std::acos(c) * DegreesPerRadian;
}

double Vector2D::IncludedAngle(Vector2D const& b) const
{
  double const la = Magnitude();
  double const lb = b.Magnitude();
  double const zero = Tolerance::SamePoint_;
  if (la <= zero || lb <= zero)
    return 0.0;
  double const lengths = la * lb;
  double const c = DotProduct(b) / lengths;
  if (std::fabs(c) >= sineBranchCosine)
  {
    double const s = sinFullRange.ClampValue(std::fabs(CrossProduct(b)) / lengths);
    double const theta = std::asin(s) * DegreesPerRadian;
    return c > 0.0 ? theta : 180.0 - theta;
  }
  return std::acos(cosFullRange.ClampValue(c)) * DegreesPerRadian;
}

bool Vector2D::Is_Parallel(Vector2D const& b, double tol) const
{
  double const la = Magnitude();
  double const lb = b.Magnitude();
  double const zero = Tolerance::SamePoint_;
  if (la <= zero || lb <= zero)
    return true;
  return std::fabs(CrossProduct(b)) / (la * lb) <= tol && DotProduct(b) > 0.0;
}

CharString Vector2D::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("(%s, %s)", CharString::FromReal64(v_[0], format, digits).ConstData(),
                             CharString::FromReal64(v_[1], format, digits).ConstData());
}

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
  return at > 0.0 || bt <= 0.0;
}

bool Vector2D::Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                         Vector2D const& e, double params[2])
{
  double const m[2][2] = {{d.U(), -e.U()}, {d.V(), -e.V()}};
  double const rhs[2] = {q.U() - p.U(), q.V() - p.V()};
  return LinearSystem::Solve_2x2(m, rhs, params);
}

bool Vector2D::Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                         Vector2D const& e, Vector2D& point)
{
  double params[2];
  if (!Intersect(p, d, q, e, params))
    return false;
  point = Combine(p, 1.0, d, params[0]);
  return true;
}

bool Vector2D::BoundedIntersect(Vector2D const& a0, Vector2D const& a1, Vector2D const& b0,
                                Vector2D const& b1, Vector2D& point)
{
  Vector2D d = a1, e = b1;
  d -= a0;
  e -= b0;
  double params[2];
  if (!Intersect(a0, d, b0, e, params))
    return false;
  if (params[0] < 0.0 || params[0] > 1.0 || params[1] < 0.0 || params[1] > 1.0)
    return false;
  point = Combine(a0, 1.0, d, params[0]);
  return true;
}

double Vector2D::ProjectPoint(Vector2D const& p, Vector2D const& d, Vector2D const& x,
                              Vector2D* foot, double* s)
{
  double const eps = Tolerance::DivideByZero_;
  double const dd = d.SquaredMagnitude();
  Vector2D xp = x;
  xp -= p;
  if (dd <= eps * eps)
  {
    if (foot)
    {
      *s = 0.0;
      *foot = p;
    }
    return xp.Magnitude();
  }
  double const h = d.DotProduct(xp);
  if (foot)
  {
    *s = h / dd;
    *foot = Combine(p, 1.0, d, *s);
    return x.Distance(*foot);
  }
  return std::sqrt(std::max(0.0, xp.SquaredMagnitude() - h * h / dd));
}

double Vector2D::BoundedProjectPoint(Vector2D const& a, Vector2D const& b, Vector2D const& x,
                                     Vector2D& foot, double* s)
{
  double const eps = Tolerance::DivideByZero_;
  Vector2D d = b, xa = x;
  d -= a;
  xa -= a;
  double const h = xa.DotProduct(d);
  double const dd = d.SquaredMagnitude();
  double fraction;
  if (h <= 0.0)
  {
    foot = a;
    fraction = 0.0;
  }
  else if (h >= dd || dd < eps * eps)
  {
    foot = b;
    fraction = 1.0;
  }
  else
  {
    fraction = h / dd;
    foot = Combine(a, 1.0, d, fraction);
  }
  if (s)
    *s = fraction;
  return x.Distance(foot);
}

} // namespace RQ
