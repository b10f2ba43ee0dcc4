// The closed range of reals of the library: parameter ranges, knot spans, tolerance and
// angle ranges, and the operand of interval arithmetic in the root finders.
//
// Layout: min_ then max_, two doubles (Data). An interval is valid when max >= min; [a, a]
// is valid; [1, 0] (Invalidate, Invalid) is the only marker of emptiness and is not
// special to any operation (Unite of [1, 0] with 5 is [1, 5]). The default constructor
// leaves the bounds unset; construction from two bounds does not reorder them.
//
// Contract: nothing reports errors. Division by a scalar or interval that contains zero
// gives [-1e11, 1e11] (Tolerance::Infinity); the relative parameter of an interval not
// wider than 1e-20 is 0.5. Values only: all operations are reentrant and allocation-free.
#ifndef RQ_BASE_INTERVAL_H
#define RQ_BASE_INTERVAL_H

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

class Interval
{
public:
  Interval() = default;
  constexpr Interval(double a) : min_(a), max_(a) {}
  constexpr Interval(double min, double max) : min_(min), max_(max) {}
  Interval& operator=(double a)
  {
    min_ = max_ = a;
    return *this;
  }

  double& operator[](int i) { return i == 0 ? min_ : max_; }
  double operator[](int i) const { return i == 0 ? min_ : max_; }
  double& Min() { return min_; }
  double& Max() { return max_; }
  constexpr double Min() const { return min_; }
  constexpr double Max() const { return max_; }
  double* Data() { return &min_; }
  double const* Data() const { return &min_; }

  // Exact comparison of both bounds.
  constexpr bool operator==(Interval const& b) const { return min_ == b.min_ && max_ == b.max_; }
  constexpr bool operator!=(Interval const& b) const { return !(*this == b); }

  Interval& operator+=(double x)
  {
    min_ += x;
    max_ += x;
    return *this;
  }
  Interval& operator+=(Interval const& b)
  {
    min_ += b.min_;
    max_ += b.max_;
    return *this;
  }
  Interval& operator-=(double x)
  {
    min_ -= x;
    max_ -= x;
    return *this;
  }
  // [min - b.max, max - b.min]
  Interval& operator-=(Interval const& b)
  {
    double const lo = min_ - b.max_;
    max_ -= b.min_;
    min_ = lo;
    return *this;
  }
  Interval& operator*=(double x)
  {
    double const lo = x * min_, hi = x * max_;
    if (x >= 0.0)
    {
      min_ = lo;
      max_ = hi;
    }
    else
    {
      min_ = hi;
      max_ = lo;
    }
    return *this;
  }
  // The interval product: the smallest and largest product of the bounds.
  Interval& operator*=(Interval const& b)
  {
    Interval lo = *this, hi = *this;
    lo *= b.min_;
    hi *= b.max_;
    min_ = std::min(lo.min_, hi.min_);
    max_ = std::max(lo.max_, hi.max_);
    return *this;
  }
  // x = 0 gives [-1e11, 1e11].
  Interval& operator/=(double x)
  {
    if (x == 0.0)
    {
      min_ = -Tolerance::Infinity;
      max_ = Tolerance::Infinity;
      return *this;
    }
    return *this *= 1.0 / x;
  }
  Interval& operator/=(Interval const& b) { return *this *= b.Inverse(); }
  // [-1e11, 1e11] when the interval contains 0, else [1/max, 1/min].
  Interval Inverse() const
  {
    if (min_ <= 0.0 && 0.0 <= max_)
      return Interval(-Tolerance::Infinity, Tolerance::Infinity);
    return Interval(1.0 / max_, 1.0 / min_);
  }

  Interval& Unite(Interval const& b)
  {
    min_ = std::min(min_, b.min_);
    max_ = std::max(max_, b.max_);
    return *this;
  }
  Interval& Unite(double x)
  {
    if (x < min_)
      min_ = x;
    else if (x > max_)
      max_ = x;
    return *this;
  }
  // May become invalid.
  Interval& Intersect(Interval const& b)
  {
    min_ = std::max(min_, b.min_);
    max_ = std::min(max_, b.max_);
    return *this;
  }
  Interval& Grow(double d)
  {
    min_ -= d;
    max_ += d;
    return *this;
  }
  Interval& Invalidate()
  {
    min_ = 1.0;
    max_ = 0.0;
    return *this;
  }
  static constexpr Interval Invalid() { return Interval(1.0, 0.0); }
  static constexpr Interval Unit() { return Interval(0.0, 1.0); }
  constexpr bool Valid() const { return max_ >= min_; }

  constexpr double Width() const { return max_ - min_; }
  constexpr double Radius() const { return (max_ - min_) / 2.0; }
  constexpr double Midpoint() const { return (min_ + max_) / 2.0; }
  // (x - min)/(max - min); 0.5 when the width is at most 1e-20.
  double RelativeParameter(double x) const
  {
    double const width = max_ - min_;
    return width <= 1e-20 ? 0.5 : (x - min_) / width;
  }
  double Interpolate(double t) const { return (1.0 - t) * min_ + t * max_; }
  // x carried from this interval onto b, by its relative parameter.
  double MapValue(Interval const& b, double x) const { return b.Interpolate(RelativeParameter(x)); }

  constexpr bool ContainsValue(double x) const { return min_ <= x && x <= max_; }
  constexpr bool ContainsValue(double x, double tol) const { return min_ - tol <= x && x <= max_ + tol; }
  constexpr bool ContainsInterval(Interval const& b) const { return b.min_ >= min_ && b.max_ <= max_; }
  constexpr bool ContainsInterval(Interval const& b, double tol) const
  {
    return b.min_ >= min_ - tol && b.max_ <= max_ + tol;
  }
  constexpr double ClampValue(double x) const { return x < min_ ? min_ : std::min(max_, x); }
  // [min, min] when b starts below, else [max, max] when b ends above, else b.
  Interval ClampInterval(Interval const& b) const
  {
    if (b.min_ < min_)
      return Interval(min_, min_);
    if (b.max_ > max_)
      return Interval(max_, max_);
    return b;
  }
  // Touching counts as overlap.
  constexpr bool Overlap(Interval const& b) const { return b.max_ >= min_ && max_ >= b.min_; }
  // 0 when they overlap, else the gap between them.
  double Compute_MinimumDistance(Interval const& b) const
  {
    if (Overlap(b))
      return 0.0;
    return max_ <= b.min_ ? b.min_ - max_ : min_ - b.max_;
  }
  void Split(double x, Interval& lo, Interval& hi) const
  {
    Interval const self = *this;
    lo = Interval(self.min_, x);
    hi = Interval(x, self.max_);
  }

  // "[%s, %s]", each bound by CharString::FromReal64.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

private:
  double min_;
  double max_;
};

} // namespace RQ

#endif
