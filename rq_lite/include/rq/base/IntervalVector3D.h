// The axis-aligned 3-D box of the library (extent boxes of entities, quick rejection in
// intersection, projection and classification): three intervals X, Y, Z.
//
// Layout: exactly six doubles, min X, max X, min Y, max Y, min Z, max Z
// (ReinterpretArrayOf3Intervals, Data). The default constructor leaves the bounds unset;
// construction from two corners takes the first as the low corner without sorting. "Per
// axis" below means the Interval operation applied to each axis; touching boxes overlap.
//
// Contract: nothing reports errors. A box accumulated from Invalid() must not take its
// first point through Unite (the [1, 0] bounds would be extended from 1 and 0). Values
// only: all operations are reentrant and allocation-free.
#ifndef RQ_BASE_INTERVALVECTOR3D_H
#define RQ_BASE_INTERVALVECTOR3D_H

#include "rq/base/IntervalVector2D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class TransformMatrix;

class IntervalVector3D
{
public:
  IntervalVector3D() = default;
  IntervalVector3D(Interval const& x, Interval const& y, Interval const& z) : i_{x, y, z} {}
  // Z = [z, z].
  IntervalVector3D(IntervalVector2D const& b, double z) : i_{b.U(), b.V(), Interval(z)} {}
  explicit IntervalVector3D(Vector3D const& p) : i_{Interval(p.X()), Interval(p.Y()), Interval(p.Z())} {}
  // Axis k is [a[k], b[k]]: a is the low corner.
  IntervalVector3D(Vector3D const& a, Vector3D const& b)
      : i_{{a.X(), b.X()}, {a.Y(), b.Y()}, {a.Z(), b.Z()}}
  {
  }
  IntervalVector3D& operator=(Vector3D const& p)
  {
    for (int k = 0; k < 3; k++)
      i_[k] = p[k];
    return *this;
  }

  Interval& operator[](int axis) { return i_[axis]; }
  Interval const& operator[](int axis) const { return i_[axis]; }
  Interval& X() { return i_[0]; }
  Interval& Y() { return i_[1]; }
  Interval& Z() { return i_[2]; }
  Interval const& X() const { return i_[0]; }
  Interval const& Y() const { return i_[1]; }
  Interval const& Z() const { return i_[2]; }
  Interval* Data() { return i_; }
  Interval const* Data() const { return i_; }
  static IntervalVector3D* ReinterpretArrayOf3Intervals(Interval* p)
  {
    return reinterpret_cast<IntervalVector3D*>(p);
  }
  static IntervalVector3D const* ReinterpretArrayOf3Intervals(Interval const* p)
  {
    return reinterpret_cast<IntervalVector3D const*>(p);
  }

  IntervalVector3D& Unite(IntervalVector3D const& b)
  {
    for (int k = 0; k < 3; k++)
      i_[k].Unite(b.i_[k]);
    return *this;
  }
  IntervalVector3D& Unite(Vector3D const& p)
  {
    for (int k = 0; k < 3; k++)
      i_[k].Unite(p[k]);
    return *this;
  }
  IntervalVector3D& Intersect(IntervalVector3D const& b)
  {
    for (int k = 0; k < 3; k++)
      i_[k].Intersect(b.i_[k]);
    return *this;
  }
  IntervalVector3D& Grow(double d)
  {
    for (Interval& axis : i_)
      axis.Grow(d);
    return *this;
  }
  IntervalVector3D& Invalidate()
  {
    for (Interval& axis : i_)
      axis.Invalidate();
    return *this;
  }
  static IntervalVector3D Invalid()
  {
    return IntervalVector3D(Interval::Invalid(), Interval::Invalid(), Interval::Invalid());
  }
  static IntervalVector3D Unit() { return IntervalVector3D(Interval::Unit(), Interval::Unit(), Interval::Unit()); }
  bool Valid() const { return i_[0].Valid() && i_[1].Valid() && i_[2].Valid(); }

  // The largest axis width, and half of it.
  double Width() const { return std::max(i_[0].Width(), std::max(i_[1].Width(), i_[2].Width())); }
  double Radius() const { return Width() / 2.0; }
  Vector3D Midpoint() const { return Vector3D(i_[0].Midpoint(), i_[1].Midpoint(), i_[2].Midpoint()); }
  Vector3D Min() const { return Vector3D(i_[0].Min(), i_[1].Min(), i_[2].Min()); }
  Vector3D Max() const { return Vector3D(i_[0].Max(), i_[1].Max(), i_[2].Max()); }
  double Volume() const { return i_[0].Width() * i_[1].Width() * i_[2].Width(); }
  double SurfaceArea() const
  {
    double const wx = i_[0].Width(), wy = i_[1].Width(), wz = i_[2].Width();
    return 2.0 * (wx * wy + wy * wz + wz * wx);
  }
  // The range of a.b for a in this box and b in the other.
  Interval DotProduct(IntervalVector3D const& b) const
  {
    Interval sum(0.0);
    for (int k = 0; k < 3; k++)
    {
      Interval axis = i_[k];
      axis *= b.i_[k];
      sum += axis;
    }
    return sum;
  }
  // Copies of the box with the given axis split at x.
  void Split(int axis, double x, IntervalVector3D& lo, IntervalVector3D& hi) const
  {
    IntervalVector3D const self = *this;
    lo = self;
    hi = self;
    self.i_[axis].Split(x, lo.i_[axis], hi.i_[axis]);
  }
  bool Overlap(IntervalVector3D const& b) const
  {
    return i_[0].Overlap(b.i_[0]) && i_[1].Overlap(b.i_[1]) && i_[2].Overlap(b.i_[2]);
  }
  bool ContainsIntervalVector3D(IntervalVector3D const& b) const
  {
    return i_[0].ContainsInterval(b.i_[0]) && i_[1].ContainsInterval(b.i_[1]) &&
           i_[2].ContainsInterval(b.i_[2]);
  }
  bool ContainsIntervalVector3D(IntervalVector3D const& b, double tol) const
  {
    return i_[0].ContainsInterval(b.i_[0], tol) && i_[1].ContainsInterval(b.i_[1], tol) &&
           i_[2].ContainsInterval(b.i_[2], tol);
  }
  bool ContainsPoint(Vector3D const& p) const
  {
    return i_[0].ContainsValue(p.X()) && i_[1].ContainsValue(p.Y()) && i_[2].ContainsValue(p.Z());
  }
  bool ContainsPoint(Vector3D const& p, double tol) const
  {
    return i_[0].ContainsValue(p.X(), tol) && i_[1].ContainsValue(p.Y(), tol) &&
           i_[2].ContainsValue(p.Z(), tol);
  }
  Vector3D ClampPoint(Vector3D const& p) const
  {
    return Vector3D(i_[0].ClampValue(p.X()), i_[1].ClampValue(p.Y()), i_[2].ClampValue(p.Z()));
  }

  // The range of d.x over the box.
  Interval SlabLimits(Vector3D const& d) const;
  // Whether the plane's offset lies in the slab limits of its normal, ends included. The
  // plane must not be null.
  bool Intersect_Plane(UnparameterizedPlane const* plane) const;
  // Whether some corner lies on the closed side normal.x <= offset. The plane must not be
  // null.
  bool Intersect_HalfSpace(UnparameterizedPlane const* plane) const;
  // The parameter range of the whole line o + t d inside the box. An axis along which
  // |d| <= Tolerance::Convergence only tests that o lies within the axis widened by tol
  // (the slabs are not widened). On false the range holds what had been computed.
  bool Intersect_Ray(Vector3D const& o, Vector3D const& d, double tol, Interval& range) const;
  // Distance from p to the box (0 inside), and to the farthest corner. The first is inline
  // (the projection trees ask it of every cell they visit): per axis the gap beyond the
  // nearer bound (0 inside, and for a NaN coordinate), squared and summed from 0 in axis
  // order.
  double Compute_CoordMinimumDistance(Vector3D const& p) const
  {
    double sum = 0.0;
    for (int k = 0; k < 3; k++)
    {
      double const above = p[k] - i_[k].Max(), below = i_[k].Min() - p[k];
      double const gap = p[k] > i_[k].Max() ? above : (p[k] < i_[k].Min() ? below : 0.0);
      sum += gap * gap;
    }
    return std::sqrt(sum);
  }
  double Compute_CoordMaximumDistance(Vector3D const& p) const;
  // 0 when the boxes overlap; otherwise the smallest distance from this box to a corner of
  // b (a corner-based value: larger than the true gap where no corner of b is nearest).
  double Compute_MinimumDistance(IntervalVector3D const& b) const;
  // Replaces the box by the axis-aligned hull of its eight corners mapped by
  // TransformMatrix::Transform_Point3D (with its division by w).
  void Apply_Transform(TransformMatrix const& m);
  // Whether the shadows of the two boxes seen along v overlap in two test directions
  // perpendicular to v: a conservative test (true does not prove that they overlap).
  bool ProjectionsOverlap(IntervalVector3D const& b, Vector3D const& v) const;

  // "\tX = %s\n\tY = %s\n\tZ = %s", each axis as Interval::ToCharString.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

private:
  Interval i_[3];
};

} // namespace RQ

#endif
