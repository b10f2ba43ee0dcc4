// An origin and any three axis vectors: the map of local coordinates (a, b, c) to
// origin + a first + b second + c third. The axes may be scaled, sheared, left-handed or
// dependent (mesh Jacobians are expressed so). The predicates classify the axis set.
//
// Contract: the default constructor leaves the vectors unset. The tolerances are fixed
// (1e-9 for the determinant and the mean scale, 1e-11 radian for shear) except the
// non-uniform scale test, which uses Tolerance::DivideByZero_ read at the time of the
// call. A value; nothing fails or logs.
#ifndef RQ_BASE_GENERALFRAME_H
#define RQ_BASE_GENERALFRAME_H

#include <cmath>

#include "rq/base/Frame.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class GeneralFrame
{
public:
  GeneralFrame() = default;
  explicit GeneralFrame(Frame const& f)
      : origin_(f.Origin()), first_(f.XAxis()), second_(f.YAxis()), third_(f.ZAxis())
  {
  }
  // The unit axes at the given origin.
  explicit GeneralFrame(Vector3D const& origin)
      : origin_(origin), first_(1.0, 0.0, 0.0), second_(0.0, 1.0, 0.0), third_(0.0, 0.0, 1.0)
  {
  }
  GeneralFrame(Vector3D const& origin, Vector3D const& first, Vector3D const& second, Vector3D const& third)
      : origin_(origin), first_(first), second_(second), third_(third)
  {
  }
  static GeneralFrame Standard(Vector3D const& origin) { return GeneralFrame(origin); }

  Vector3D const& Origin() const { return origin_; }
  Vector3D const& First() const { return first_; }
  Vector3D const& Second() const { return second_; }
  Vector3D const& Third() const { return third_; }
  Vector3D& Origin() { return origin_; }
  Vector3D& First() { return first_; }
  Vector3D& Second() { return second_; }
  Vector3D& Third() { return third_; }

  Vector3D Evaluate(Vector3D const& l) const
  {
    Vector3D p = Evaluate(Vector2D(l.X(), l.Y()));
    return Vector3D::Combine(p, 1.0, third_, l.Z());
  }
  Vector3D Evaluate(Vector2D const& l) const
  {
    Vector3D p = Vector3D::Combine(origin_, 1.0, first_, l.U());
    return Vector3D::Combine(p, 1.0, second_, l.V());
  }

  // The Frame with the third axis as Z and the first as X; *ok as the Frame constructor.
  Frame Create_Frame(bool* ok) const { return Frame(origin_, third_, first_, ok); }

  // (first x second).third
  double Determinant() const { return Vector3D::TripleProduct(first_, second_, third_); }
  bool Inquire_RightHanded() const { return Determinant() > 0.0; }
  bool Inquire_LeftHanded() const { return !(Determinant() > 0.0); }
  // |det - 1| <= 1e-9 (the determinant alone is tested).
  bool Inquire_OrthonormalRightHanded() const { return std::fabs(Determinant() - 1.0) <= 1e-9; }
  // Some pair of axes is further than 1e-11 radian from a right angle.
  bool Inquire_Shear() const
  {
    double const limit = 5.729577951308232e-10; // degrees
    return std::fabs(first_.IncludedAngle(second_) - 90.0) > limit ||
           std::fabs(second_.IncludedAngle(third_) - 90.0) > limit ||
           std::fabs(third_.IncludedAngle(first_) - 90.0) > limit;
  }
  // Some axis length differs from the mean length by more than Tolerance::DivideByZero_.
  bool Inquire_NonUniformScale() const
  {
    double const l[3] = {first_.Magnitude(), second_.Magnitude(), third_.Magnitude()};
    double const mean = (l[0] + l[1] + l[2]) / 3.0;
    double const tol = Tolerance::DivideByZero_;
    return std::fabs(l[0] - mean) > tol || std::fabs(l[1] - mean) > tol || std::fabs(l[2] - mean) > tol;
  }
  // *s (when given) = the mean axis length; true when it differs from 1 by more than 1e-9.
  bool Inquire_Scale(double* s) const
  {
    double const mean = (first_.Magnitude() + second_.Magnitude() + third_.Magnitude()) / 3.0;
    if (s)
      *s = mean;
    return std::fabs(mean - 1.0) > 1e-9;
  }
  bool Inquire_OrthoUniformScaleRightHanded() const
  {
    return !Inquire_Shear() && !Inquire_NonUniformScale() && Determinant() > 0.0;
  }
  // Some off-diagonal axis component is non-zero.
  bool Inquire_Rotation() const
  {
    return first_.Y() != 0.0 || first_.Z() != 0.0 || second_.X() != 0.0 || second_.Z() != 0.0 ||
           third_.X() != 0.0 || third_.Y() != 0.0;
  }
  // The origin is not exactly (0, 0, 0).
  bool Inquire_Translation() const { return origin_.X() != 0.0 || origin_.Y() != 0.0 || origin_.Z() != 0.0; }
  // The axes are exactly the unit axes and, unless ignoreOrigin, the origin is zero.
  bool Inquire_Standard(bool ignoreOrigin) const
  {
    bool const axes = first_.X() == 1.0 && first_.Y() == 0.0 && first_.Z() == 0.0 && second_.X() == 0.0 &&
                      second_.Y() == 1.0 && second_.Z() == 0.0 && third_.X() == 0.0 && third_.Y() == 0.0 &&
                      third_.Z() == 1.0;
    return axes && (ignoreOrigin || !Inquire_Translation());
  }

private:
  Vector3D origin_;
  Vector3D first_;
  Vector3D second_;
  Vector3D third_;
};

} // namespace RQ

#endif
