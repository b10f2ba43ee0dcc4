// The axis-aligned 2-D box of the library (parameter boxes of surfaces): two intervals,
// U then V.
//
// Layout: exactly four doubles, min U, max U, min V, max V (ReinterpretArrayOf2Intervals,
// Data). The default constructor leaves the bounds unset; construction from two corners
// takes the first as the low corner without sorting. "Per axis" below means the Interval
// operation applied to each axis; touching boxes overlap.
//
// Contract: nothing reports errors. A box accumulated from Invalid() must not take its
// first point through Unite (the [1, 0] bounds would be extended from 1 and 0). Values
// only: all operations are reentrant and allocation-free.
#ifndef RQ_BASE_INTERVALVECTOR2D_H
#define RQ_BASE_INTERVALVECTOR2D_H

#include "rq/base/Interval.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"

namespace RQ
{

class IntervalVector2D
{
public:
  IntervalVector2D() = default;
  IntervalVector2D(Interval const& u, Interval const& v) : i_{u, v} {}
  IntervalVector2D(double minU, double maxU, double minV, double maxV) : i_{{minU, maxU}, {minV, maxV}} {}
  explicit IntervalVector2D(Vector2D const& p) : i_{Interval(p.U()), Interval(p.V())} {}
  // Axis k is [a[k], b[k]]: a is the low corner.
  IntervalVector2D(Vector2D const& a, Vector2D const& b) : i_{{a.U(), b.U()}, {a.V(), b.V()}} {}
  IntervalVector2D& operator=(Vector2D const& p)
  {
    i_[0] = p.U();
    i_[1] = p.V();
    return *this;
  }

  Interval& operator[](int axis) { return i_[axis]; }
  Interval const& operator[](int axis) const { return i_[axis]; }
  Interval& U() { return i_[0]; }
  Interval& V() { return i_[1]; }
  Interval const& U() const { return i_[0]; }
  Interval const& V() const { return i_[1]; }
  Interval* Data() { return i_; }
  Interval const* Data() const { return i_; }
  static IntervalVector2D* ReinterpretArrayOf2Intervals(Interval* p)
  {
    return reinterpret_cast<IntervalVector2D*>(p);
  }
  static IntervalVector2D const* ReinterpretArrayOf2Intervals(Interval const* p)
  {
    return reinterpret_cast<IntervalVector2D const*>(p);
  }

  IntervalVector2D& Unite(IntervalVector2D const& b)
  {
    i_[0].Unite(b.i_[0]);
    i_[1].Unite(b.i_[1]);
    return *this;
  }
  IntervalVector2D& Unite(Vector2D const& p)
  {
    i_[0].Unite(p.U());
    i_[1].Unite(p.V());
    return *this;
  }
  IntervalVector2D& Intersect(IntervalVector2D const& b)
  {
    i_[0].Intersect(b.i_[0]);
    i_[1].Intersect(b.i_[1]);
    return *this;
  }
  IntervalVector2D& Grow(double d)
  {
    i_[0].Grow(d);
    i_[1].Grow(d);
    return *this;
  }
  IntervalVector2D& Invalidate()
  {
    i_[0].Invalidate();
    i_[1].Invalidate();
    return *this;
  }
  static IntervalVector2D Invalid() { return IntervalVector2D(Interval::Invalid(), Interval::Invalid()); }
  static IntervalVector2D Unit() { return IntervalVector2D(Interval::Unit(), Interval::Unit()); }
  bool Valid() const { return i_[0].Valid() && i_[1].Valid(); }

  // The largest axis width, and half of it.
  double Width() const { return std::max(i_[0].Width(), i_[1].Width()); }
  double Radius() const { return Width() / 2.0; }
  Vector2D Midpoint() const { return Vector2D(i_[0].Midpoint(), i_[1].Midpoint()); }
  Vector2D Min() const { return Vector2D(i_[0].Min(), i_[1].Min()); }
  Vector2D Max() const { return Vector2D(i_[0].Max(), i_[1].Max()); }
  double Area() const { return i_[0].Width() * i_[1].Width(); }
  // The range of a.b for a in this box and b in the other.
  Interval DotProduct(IntervalVector2D const& b) const
  {
    Interval u = i_[0], v = i_[1];
    u *= b.i_[0];
    v *= b.i_[1];
    return u += v;
  }
  // Copies of the box with the given axis split at x.
  void Split(int axis, double x, IntervalVector2D& lo, IntervalVector2D& hi) const
  {
    IntervalVector2D const self = *this;
    lo = self;
    hi = self;
    self.i_[axis].Split(x, lo.i_[axis], hi.i_[axis]);
  }
  bool Overlap(IntervalVector2D const& b) const { return i_[0].Overlap(b.i_[0]) && i_[1].Overlap(b.i_[1]); }
  bool ContainsIntervalVector2D(IntervalVector2D const& b) const
  {
    return i_[0].ContainsInterval(b.i_[0]) && i_[1].ContainsInterval(b.i_[1]);
  }
  bool ContainsIntervalVector2D(IntervalVector2D const& b, double tol) const
  {
    return i_[0].ContainsInterval(b.i_[0], tol) && i_[1].ContainsInterval(b.i_[1], tol);
  }
  bool ContainsPoint(Vector2D const& p) const { return i_[0].ContainsValue(p.U()) && i_[1].ContainsValue(p.V()); }
  bool ContainsPoint(Vector2D const& p, double tol) const
  {
    return i_[0].ContainsValue(p.U(), tol) && i_[1].ContainsValue(p.V(), tol);
  }
  Vector2D ClampPoint(Vector2D const& p) const
  {
    return Vector2D(i_[0].ClampValue(p.U()), i_[1].ClampValue(p.V()));
  }

  // The range of d.x over the box.
  Interval SlabLimits(Vector2D const& d) const;
  // Whether the plane's offset lies in the slab limits of the first two components of its
  // normal, ends included. The plane must not be null.
  bool Intersect_Plane(UnparameterizedPlane const* plane) const;
  // The parameter range of the whole line o + t d inside the box. An axis along which
  // |d| <= Tolerance::Convergence only tests that o lies within the axis widened by tol
  // (the slabs are not widened). On false the range holds what had been computed.
  bool Intersect_Ray(Vector2D const& o, Vector2D const& d, double tol, Interval& range) const;
  // Distance from p to the box (0 inside), and to the farthest corner.
  double Compute_CoordMinimumDistance(Vector2D const& p) const;
  double Compute_CoordMaximumDistance(Vector2D const& p) const;
  // 0 when the boxes overlap; otherwise the smallest distance from this box to a corner of
  // b (a corner-based value: larger than the true gap where no corner of b is nearest).
  double Compute_MinimumDistance(IntervalVector2D const& b) const;

  // "%s x %s", each axis as Interval::ToCharString.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

private:
  Interval i_[2];
};

} // namespace RQ

#endif
