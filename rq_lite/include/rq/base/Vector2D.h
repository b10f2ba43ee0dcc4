// The 2-D coordinate value of the library (points and directions in the parameter space
// of surfaces) with its small line geometry: intersection and projection of lines and
// segments, included angles and sector tests.
//
// Layout: exactly an array of two doubles, U then V, so that an array of vectors is an
// array of doubles with stride 2 (ReinterpretArrayOf2Real64s, Data). The default
// constructor leaves the components unset.
//
// Contract: angles are in degrees. Length tests use the tolerances of Tolerance.h read at
// the time of the call: the angle and parallel tests treat a vector not longer than
// Tolerance::SamePoint_ as zero, Normalize and the line operations use
// Tolerance::DivideByZero_ (eps; a squared length is compared with eps^2, a length with
// eps^2 where stated). No operation fails or logs: degenerate input gives the defined
// result stated at each operation. Values are not shared; all operations are reentrant.
#ifndef RQ_BASE_VECTOR2D_H
#define RQ_BASE_VECTOR2D_H

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/VectorComponents.h"

namespace RQ
{

// Clamp ranges of a cosine or sine before acos or asin.
inline constexpr Interval cosFullRange{-1.0, 1.0};
inline constexpr Interval sinFullRange{-1.0, 1.0};

// Degrees per radian, as the angle operations use it.
inline constexpr double DegreesPerRadian = 57.29577951308232;

class Vector2D
{
public:
  enum { iU = 0, iV = 1 };

  Vector2D() = default;
  Vector2D(double u, double v) : v_{u, v} {}
  explicit Vector2D(double a) : v_{a, a} {}
  Vector2D& operator=(double a)
  {
    VectorComponents::Fill(v_, a);
    return *this;
  }

  double& operator[](int i) { return v_[i]; }
  double operator[](int i) const { return v_[i]; }
  double& U() { return v_[iU]; }
  double& V() { return v_[iV]; }
  double U() const { return v_[iU]; }
  double V() const { return v_[iV]; }
  double* Data() { return v_; }
  double const* Data() const { return v_; }

  static Vector2D* ReinterpretArrayOf2Real64s(double* p) { return reinterpret_cast<Vector2D*>(p); }
  static Vector2D const* ReinterpretArrayOf2Real64s(double const* p)
  {
    return reinterpret_cast<Vector2D const*>(p);
  }

  Vector2D& operator+=(Vector2D const& b)
  {
    VectorComponents::Add(v_, b.v_);
    return *this;
  }
  Vector2D& operator-=(Vector2D const& b)
  {
    VectorComponents::Subtract(v_, b.v_);
    return *this;
  }
  Vector2D& operator*=(double s)
  {
    VectorComponents::Multiply(v_, s);
    return *this;
  }
  // No zero test.
  Vector2D& operator/=(double s)
  {
    VectorComponents::Divide(v_, s);
    return *this;
  }

  double DotProduct(Vector2D const& b) const { return VectorComponents::Dot(v_, b.v_); }
  // The scalar a.U b.V - a.V b.U.
  double CrossProduct(Vector2D const& b) const { return v_[0] * b.v_[1] - v_[1] * b.v_[0]; }
  double SquaredMagnitude() const { return DotProduct(*this); }
  double Magnitude() const { return std::sqrt(SquaredMagnitude()); }
  double SquaredDistance(Vector2D const& b) const { return VectorComponents::SquaredDistance(v_, b.v_); }
  double Distance(Vector2D const& b) const { return std::sqrt(SquaredDistance(b)); }
  // Divides by the length when the length exceeds eps^2; otherwise false, unchanged.
  bool Normalize() { return VectorComponents::Normalize(v_); }
  bool Is_Zero(double tol) const { return SquaredMagnitude() <= tol * tol; }
  // A Euclidean test, not per component.
  bool Is_Equal(Vector2D const& b, double tol) const { return SquaredDistance(b) <= tol * tol; }
  // The vector turned by +90 degrees: (-V, U).
  Vector2D Perpendicular() const { return Vector2D(-v_[1], v_[0]); }

  static Vector2D Combine(Vector2D const& a, double s, Vector2D const& b, double t)
  {
    Vector2D r;
    VectorComponents::Combine(r.v_, a.v_, s, b.v_, t);
    return r;
  }
  static Vector2D AffineCombine(Vector2D const& a, Vector2D const& b, double t)
  {
    return Combine(a, 1.0 - t, b, t);
  }

  // For unit vectors: the cosine a.b and the signed sine a x b, each clamped into [-1, 1].
  double Normalized_IncludedAngleCos(Vector2D const& b) const
  {
    return cosFullRange.ClampValue(DotProduct(b));
  }
  double Normalized_IncludedAngleSin(Vector2D const& b) const
  {
    return sinFullRange.ClampValue(CrossProduct(b));
  }
  // The angle in [0, 180] degrees between two unit vectors.
  double Normalized_IncludedAngle(Vector2D const& b) const;
  // For unit vectors: |a x b| <= tol and a.b > 0.
  bool Normalized_Is_Parallel(Vector2D const& b, double tol) const
  {
    return std::fabs(CrossProduct(b)) <= tol && DotProduct(b) > 0.0;
  }
  // The angle in [0, 180] degrees between any two vectors; 0 when either is not longer
  // than Tolerance::SamePoint_. Near 0 and 180 it is taken from the sine.
  double IncludedAngle(Vector2D const& b) const;
  // True when either vector is not longer than Tolerance::SamePoint_, or the sine of the
  // angle is at most tol and a.b > 0 (opposite directions are not parallel).
  bool Is_Parallel(Vector2D const& b, double tol) const;

  // "(%s, %s)", each component by CharString::FromReal64.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

  // True when the direction o->t lies in the counter-clockwise sweep from o->a to o->b:
  // the first direction itself is outside, the last one inside.
  static bool Between(Vector2D const& o, Vector2D const& a, Vector2D const& t, Vector2D const& b);
  // Lines p + s d and q + u e: true and params = (s, u) where they meet; false for
  // parallel lines (Solve_2x2 singular), params then untouched.
  static bool Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                        Vector2D const& e, double params[2]);
  // The same, giving the point p + s d.
  static bool Intersect(Vector2D const& p, Vector2D const& d, Vector2D const& q,
                        Vector2D const& e, Vector2D& point);
  // Segments a0-a1 and b0-b1: true and the point when both fractions lie in [0, 1] (end
  // points included); otherwise false, point untouched.
  static bool BoundedIntersect(Vector2D const& a0, Vector2D const& a1, Vector2D const& b0,
                               Vector2D const& b1, Vector2D& point);
  // Distance from x to the line p + s d. When foot is given, *foot and *s (then required)
  // receive the foot point and its parameter; s is written exactly then. A direction with
  // |d|^2 <= eps^2 gives the distance to p with s = 0.
  static double ProjectPoint(Vector2D const& p, Vector2D const& d, Vector2D const& x,
                             Vector2D* foot, double* s);
  // Distance from x to the segment a-b; foot and s (when given) always receive the nearest
  // point and its fraction in [0, 1].
  static double BoundedProjectPoint(Vector2D const& a, Vector2D const& b, Vector2D const& x,
                                    Vector2D& foot, double* s);

private:
  double v_[2];
};

} // namespace RQ

#endif
