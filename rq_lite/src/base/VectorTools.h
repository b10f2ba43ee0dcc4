// Helpers shared by Vector2D and Vector3D: the included angle and the parallel test of
// any two vectors, and the line operations whose logic is the same in the plane and in
// space (intersection points, projection onto lines and segments). Written once over the
// vector type; the callers pass the zero length each class documents. Private to rq_base.
#ifndef RQ_SRC_BASE_VECTORTOOLS_H
#define RQ_SRC_BASE_VECTORTOOLS_H

#include <algorithm>
#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
namespace VectorTools
{

// The cosine of 0.01 radian: from here on the angle is taken from the sine.
constexpr double sineBranchCosine = 0.9999500004166653;

// |a x b|: the absolute scalar product in the plane, the length of the product in space.
inline double CrossLength(Vector2D const& a, Vector2D const& b)
{
  return std::fabs(a.CrossProduct(b));
}

inline double CrossLength(Vector3D const& a, Vector3D const& b)
{
  return a.CrossProduct(b).Magnitude();
}

template <typename V>
V Difference(V a, V const& b)
{
  a -= b;
  return a;
}

// The angle in degrees between two unit vectors, from the sine near 0 and 180.
template <typename V>
double NormalizedIncludedAngle(V const& a, V const& b)
{
  double const c = a.Normalized_IncludedAngleCos(b);
  if (std::fabs(c) >= sineBranchCosine)
  {
    double const theta = std::asin(std::fabs(a.Normalized_IncludedAngleSin(b))) * DegreesPerRadian;
    return c > 0.0 ? theta : 180.0 - theta;
  }
  return std::acos(c) * DegreesPerRadian;
}

// The angle in degrees between any two vectors of lengths la and lb (as Magnitude gives
// them); 0 when either is not longer than zero.
template <typename V>
double IncludedAngleOfLengths(V const& a, V const& b, double la, double lb, double zero)
{
  if (la <= zero || lb <= zero)
    return 0.0;
  double const lengths = la * lb;
  double const c = a.DotProduct(b) / lengths;
  if (std::fabs(c) >= sineBranchCosine)
  {
    double const s = sinFullRange.ClampValue(CrossLength(a, b) / lengths);
    double const theta = std::asin(s) * DegreesPerRadian;
    return c > 0.0 ? theta : 180.0 - theta;
  }
  return std::acos(cosFullRange.ClampValue(c)) * DegreesPerRadian;
}

// The angle in degrees between any two vectors; 0 when either is not longer than zero.
template <typename V>
double IncludedAngle(V const& a, V const& b, double zero)
{
  return IncludedAngleOfLengths(a, b, a.Magnitude(), b.Magnitude(), zero);
}

// True when either vector is not longer than zero, or the sine of the angle is at most
// tol and a.b > 0.
template <typename V>
bool IsParallel(V const& a, V const& b, double tol, double zero)
{
  double const la = a.Magnitude();
  double const lb = b.Magnitude();
  if (la <= zero || lb <= zero)
    return true;
  return CrossLength(a, b) / (la * lb) <= tol && a.DotProduct(b) > 0.0;
}

// The meeting point p + s d of the lines p + s d and q + u e, by V::Intersect.
template <typename V>
bool IntersectPoint(V const& p, V const& d, V const& q, V const& e, V& point)
{
  double params[2];
  if (!V::Intersect(p, d, q, e, params))
    return false;
  point = V::Combine(p, 1.0, d, params[0]);
  return true;
}

template <typename V>
bool BoundedIntersect(V const& a0, V const& a1, V const& b0, V const& b1, V& point)
{
  V const d = Difference(a1, a0);
  V const e = Difference(b1, b0);
  double params[2];
  if (!V::Intersect(a0, d, b0, e, params))
    return false;
  if (params[0] < 0.0 || params[0] > 1.0 || params[1] < 0.0 || params[1] > 1.0)
    return false;
  point = V::Combine(a0, 1.0, d, params[0]);
  return true;
}

template <typename V>
double ProjectPoint(V const& p, V const& d, V const& x, V* foot, double* s)
{
  double const eps = Tolerance::DivideByZero_;
  double const dd = d.SquaredMagnitude();
  V const xp = Difference(x, p);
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
    *foot = V::Combine(p, 1.0, d, *s);
    return x.Distance(*foot);
  }
  return std::sqrt(std::max(0.0, xp.SquaredMagnitude() - h * h / dd));
}

template <typename V>
double BoundedProjectPoint(V const& a, V const& b, V const& x, V& foot, double* s)
{
  double const eps = Tolerance::DivideByZero_;
  V const d = Difference(b, a);
  double const h = Difference(x, a).DotProduct(d);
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
    foot = V::Combine(a, 1.0, d, fraction);
  }
  if (s)
    *s = fraction;
  return x.Distance(foot);
}

} // namespace VectorTools
} // namespace RQ

#endif
