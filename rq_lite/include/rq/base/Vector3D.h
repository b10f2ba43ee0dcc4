// The 3-D coordinate value of the library (points and directions in model space) with its
// small line geometry: intersection, projection and closest approach of lines, included
// angles and sector tests about an axis.
//
// Layout: exactly an array of three doubles, X, Y, Z (ReinterpretArrayOf3Real64s, Data).
// The default constructor leaves the components unset.
//
// Contract: angles are in degrees. Length tests use the tolerances of Tolerance.h read at
// the time of the call: the angle and parallel tests treat a vector not longer than
// Tolerance::DivideByZero_ (eps) as zero; Normalize compares the length with eps^2; the
// line operations compare squared lengths with eps^2; closest approach takes lines as
// parallel when |d|^2 |e|^2 - (d.e)^2 <= Tolerance::AbsPrecision; the sector test flags
// coincidence within Tolerance::AbsSameAngle_Radians. No operation fails or logs:
// degenerate input gives the defined result stated at each operation. Values are not
// shared; all operations are reentrant.
#ifndef RQ_BASE_VECTOR3D_H
#define RQ_BASE_VECTOR3D_H

#include <cmath>

#include "rq/base/Vector2D.h"

namespace RQ
{

class Vector3D
{
public:
  enum { iX = 0, iY = 1, iZ = 2 };

  Vector3D() = default;
  Vector3D(double x, double y, double z) : v_{x, y, z} {}
  explicit Vector3D(double a) : v_{a, a, a} {}
  Vector3D(Vector2D const& p, double z) : v_{p.U(), p.V(), z} {}
  Vector3D& operator=(double a)
  {
    VectorComponents::Fill(v_, a);
    return *this;
  }
  // (p.U, p.V, 0).
  Vector3D& operator=(Vector2D const& p)
  {
    v_[0] = p.U();
    v_[1] = p.V();
    v_[2] = 0.0;
    return *this;
  }

  double& operator[](int i) { return v_[i]; }
  double operator[](int i) const { return v_[i]; }
  double& X() { return v_[iX]; }
  double& Y() { return v_[iY]; }
  double& Z() { return v_[iZ]; }
  double X() const { return v_[iX]; }
  double Y() const { return v_[iY]; }
  double Z() const { return v_[iZ]; }
  double* Data() { return v_; }
  double const* Data() const { return v_; }

  static Vector3D* ReinterpretArrayOf3Real64s(double* p) { return reinterpret_cast<Vector3D*>(p); }
  static Vector3D const* ReinterpretArrayOf3Real64s(double const* p)
  {
    return reinterpret_cast<Vector3D const*>(p);
  }

  // (X, Y), Z dropped.
  Vector2D CreateVector2D() const { return Vector2D(v_[0], v_[1]); }

  Vector3D& operator+=(Vector3D const& b)
  {
    VectorComponents::Add(v_, b.v_);
    return *this;
  }
  Vector3D& operator-=(Vector3D const& b)
  {
    VectorComponents::Subtract(v_, b.v_);
    return *this;
  }
  Vector3D& operator*=(double s)
  {
    VectorComponents::Multiply(v_, s);
    return *this;
  }
  // No zero test.
  Vector3D& operator/=(double s)
  {
    VectorComponents::Divide(v_, s);
    return *this;
  }

  double DotProduct(Vector3D const& b) const { return VectorComponents::Dot(v_, b.v_); }
  // The right-handed a x b.
  Vector3D CrossProduct(Vector3D const& b) const
  {
    return Vector3D(v_[1] * b.v_[2] - v_[2] * b.v_[1], v_[2] * b.v_[0] - v_[0] * b.v_[2],
                    v_[0] * b.v_[1] - v_[1] * b.v_[0]);
  }
  // (a x b).c
  static double TripleProduct(Vector3D const& a, Vector3D const& b, Vector3D const& c)
  {
    return a.CrossProduct(b).DotProduct(c);
  }
  double SquaredMagnitude() const { return DotProduct(*this); }
  double Magnitude() const { return std::sqrt(SquaredMagnitude()); }
  double SquaredDistance(Vector3D const& b) const { return VectorComponents::SquaredDistance(v_, b.v_); }
  double Distance(Vector3D const& b) const { return std::sqrt(SquaredDistance(b)); }
  // Divides by the length when the length exceeds eps^2; otherwise false, unchanged.
  bool Normalize() { return VectorComponents::Normalize(v_); }
  bool Is_Zero(double tol) const { return SquaredMagnitude() <= tol * tol; }
  // A Euclidean test, not per component.
  bool Is_Equal(Vector3D const& b, double tol) const { return SquaredDistance(b) <= tol * tol; }
  // A unit vector perpendicular to this one: this x (1, 0, 0) when |Z| > 0.5, else
  // this x (0, 0, 1), normalised as by Normalize (left unnormalised when too short).
  Vector3D Perpendicular() const
  {
    Vector3D p = std::fabs(v_[2]) > 0.5 ? CrossProduct(Vector3D(1.0, 0.0, 0.0))
                                        : CrossProduct(Vector3D(0.0, 0.0, 1.0));
    p.Normalize();
    return p;
  }

  static Vector3D Combine(Vector3D const& a, double s, Vector3D const& b, double t)
  {
    Vector3D r;
    VectorComponents::Combine(r.v_, a.v_, s, b.v_, t);
    return r;
  }
  static Vector3D AffineCombine(Vector3D const& a, Vector3D const& b, double t)
  {
    return Combine(a, 1.0 - t, b, t);
  }

  // For unit vectors: the cosine a.b and the sine |a x b|, each clamped into [-1, 1].
  double Normalized_IncludedAngleCos(Vector3D const& b) const
  {
    return cosFullRange.ClampValue(DotProduct(b));
  }
  double Normalized_IncludedAngleSin(Vector3D const& b) const
  {
    return sinFullRange.ClampValue(CrossProduct(b).Magnitude());
  }
  // The angle in [0, 180] degrees between two unit vectors.
  double Normalized_IncludedAngle(Vector3D const& b) const;
  // For unit vectors: |a x b| <= tol and a.b > 0.
  bool Normalized_Is_Parallel(Vector3D const& b, double tol) const
  {
    return CrossProduct(b).Magnitude() <= tol && DotProduct(b) > 0.0;
  }
  // The angle in [0, 180] degrees between any two vectors; 0 when either is not longer
  // than eps. Near 0 and 180 it is taken from the sine.
  double IncludedAngle(Vector3D const& b) const;
  // The same angle from the lengths of both vectors as Magnitude gives them, for a caller
  // that holds them already.
  double IncludedAngle(Vector3D const& b, double length, double lengthOfB) const;
  // True when either vector is not longer than eps, or the sine of the angle is at most
  // tol and a.b > 0 (opposite directions are not parallel).
  bool Is_Parallel(Vector3D const& b, double tol) const;

  // "(%s, %s, %s)", each component by CharString::FromReal64.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

  // True when t lies in the sweep from a to b turning right-handedly about the axis n (t
  // equal to a gives false, equal to b true). *coincident (when given) is cleared, then
  // set when a and b coincide or t coincides with b within AbsSameAngle_Radians of the
  // unnormalised products (meaningful for unit vectors).
  static bool Between(Vector3D const& n, Vector3D const& a, Vector3D const& b,
                      Vector3D const& t, bool* coincident);
  // Lines p + s d and q + u e, solved in the coordinate plane where d x e is largest (the
  // lines are not tested for skewness): true and params = (s, u); false for parallel
  // lines, params then untouched.
  static bool Intersect(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                        Vector3D const& e, double params[2]);
  // The same, giving the point p + s d.
  static bool Intersect(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                        Vector3D const& e, Vector3D& point);
  // Segments a0-a1 and b0-b1: true and the point when both fractions lie in [0, 1] (end
  // points included); otherwise false, point untouched.
  static bool BoundedIntersect(Vector3D const& a0, Vector3D const& a1, Vector3D const& b0,
                               Vector3D const& b1, Vector3D& point);
  // Distance from x to the line p + s d. When foot is given, *foot and *s receive the foot
  // point and its parameter; s is written exactly then. |d|^2 <= eps^2 gives the distance
  // to p with s = 0.
  static double ProjectPoint(Vector3D const& p, Vector3D const& d, Vector3D const& x,
                             Vector3D* foot, double* s);
  // Distance from x to the segment a-b; foot and s (when given) always receive the nearest
  // point and its fraction in [0, 1].
  static double BoundedProjectPoint(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                    Vector3D& foot, double* s);
  // The closest points c1 and c2 of the lines p + s d and q + u e and (when s is given;
  // u must then be given too) their parameters. False for parallel lines: c1 = p, c2 its
  // foot on the second line, s = 0.
  static bool ClosestApproach(Vector3D const& p, Vector3D const& d, Vector3D const& q,
                              Vector3D const& e, Vector3D& c1, Vector3D& c2, double* s, double* u);
  // The fraction f of the projection of x along a->b (0 when |b - a|^2 <= eps^2), and
  // *w = 1 - f when w is given.
  static double ComputePointAffineCoords(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                         double* w);

private:
  double v_[3];
};

} // namespace RQ

#endif
