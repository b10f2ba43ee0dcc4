// The homogeneous (weighted) 3-D point of rational curves and surfaces: XW, YW, ZW, W, the
// first three already multiplied by the weight W.
//
// Layout: exactly an array of four doubles (ReinterpretArrayOf4Real64s, Data). The
// default constructor leaves the components unset. A weight not above 1e-9 counts as no
// weight: such points are kept and returned unweighted. Normalize compares the length
// with Tolerance::DivideByZero_ squared. No operation fails; values are not shared.
#ifndef RQ_BASE_VECTOR4D_H
#define RQ_BASE_VECTOR4D_H

#include <cmath>

#include "rq/base/Vector3D.h"

namespace RQ
{

class Vector4D
{
public:
  enum { iXW = 0, iYW = 1, iZW = 2, iW = 3 };

  // The smallest weight by which a point is weighted or unweighted.
  static constexpr double MinimumWeight = 1e-9;

  Vector4D() = default;
  Vector4D(double xw, double yw, double zw, double w) : v_{xw, yw, zw, w} {}
  explicit Vector4D(double a) : v_{a, a, a, a} {}
  // (w p, w) when w > 1e-9; otherwise (p, w), unweighted.
  Vector4D(Vector3D const& p, double w)
  {
    double const f = w > MinimumWeight ? w : 1.0;
    v_[0] = f * p.X();
    v_[1] = f * p.Y();
    v_[2] = f * p.Z();
    v_[3] = w;
  }
  Vector4D& operator=(double a)
  {
    VectorComponents::Fill(v_, a);
    return *this;
  }
  // (p, 1).
  Vector4D& operator=(Vector3D const& p)
  {
    v_[0] = p.X();
    v_[1] = p.Y();
    v_[2] = p.Z();
    v_[3] = 1.0;
    return *this;
  }

  double& operator[](int i) { return v_[i]; }
  double operator[](int i) const { return v_[i]; }
  double& XW() { return v_[iXW]; }
  double& YW() { return v_[iYW]; }
  double& ZW() { return v_[iZW]; }
  double& W() { return v_[iW]; }
  double XW() const { return v_[iXW]; }
  double YW() const { return v_[iYW]; }
  double ZW() const { return v_[iZW]; }
  double W() const { return v_[iW]; }
  double* Data() { return v_; }
  double const* Data() const { return v_; }

  static Vector4D* ReinterpretArrayOf4Real64s(double* p) { return reinterpret_cast<Vector4D*>(p); }
  static Vector4D const* ReinterpretArrayOf4Real64s(double const* p)
  {
    return reinterpret_cast<Vector4D const*>(p);
  }

  // The point (XW/W, YW/W, ZW/W) when W > 1e-9; otherwise (XW, YW, ZW) unchanged.
  Vector3D CreateVector3D() const
  {
    if (v_[3] > MinimumWeight)
      return Vector3D(v_[0] / v_[3], v_[1] / v_[3], v_[2] / v_[3]);
    return Vector3D(v_[0], v_[1], v_[2]);
  }

  Vector4D& operator+=(Vector4D const& b)
  {
    VectorComponents::Add(v_, b.v_);
    return *this;
  }
  Vector4D& operator-=(Vector4D const& b)
  {
    VectorComponents::Subtract(v_, b.v_);
    return *this;
  }
  Vector4D& operator*=(double s)
  {
    VectorComponents::Multiply(v_, s);
    return *this;
  }
  // No zero test.
  Vector4D& operator/=(double s)
  {
    VectorComponents::Divide(v_, s);
    return *this;
  }

  double DotProduct(Vector4D const& b) const { return VectorComponents::Dot(v_, b.v_); }
  double SquaredMagnitude() const { return DotProduct(*this); }
  double Magnitude() const { return std::sqrt(SquaredMagnitude()); }
  double SquaredDistance(Vector4D const& b) const { return VectorComponents::SquaredDistance(v_, b.v_); }
  double Distance(Vector4D const& b) const { return std::sqrt(SquaredDistance(b)); }
  bool Normalize() { return VectorComponents::Normalize(v_); }
  bool Is_Zero(double tol) const { return SquaredMagnitude() <= tol * tol; }
  bool Is_Equal(Vector4D const& b, double tol) const { return SquaredDistance(b) <= tol * tol; }

  static Vector4D Combine(Vector4D const& a, double s, Vector4D const& b, double t)
  {
    Vector4D r;
    VectorComponents::Combine(r.v_, a.v_, s, b.v_, t);
    return r;
  }
  static Vector4D AffineCombine(Vector4D const& a, Vector4D const& b, double t)
  {
    return Combine(a, 1.0 - t, b, t);
  }

private:
  double v_[4];
};

} // namespace RQ

#endif
