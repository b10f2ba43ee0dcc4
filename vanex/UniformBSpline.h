// Uniform B-splines of degree 3 (cubic) or 4 (quartic) given by their control values,
// as the airfoil-section routines describe camber, thickness and leading-edge curves:
// the basis polynomials of one span and their derivatives, arc-length breakpoints that
// tie a global parameter u in [0, 1] to the spans, evaluation at u, and the closed-form
// slope and camber integrals of a cubic curvature span.
//
// Contract:
//  - A coordinate is n control values of one degree d; it has m = n - d spans, span i
//    (from 1) using the control values i .. i + d and a local parameter t in [0, 1].
//    Control values are 1-based views (Array1). Breakpoints are a 0-based view (Array0)
//    bp(0) .. bp(m), ascending from 0 to 1; span i covers [bp(i - 1), bp(i)].
//  - Span routines take the view of the span's first control value (X.from(i)) and read
//    its first d + 1 values; derivatives are taken with respect to t, without a factor
//    for the width of the span in u. They compute in double precision; the *_sp routines
//    compute the five quartic basis values (or derivatives) alone, in single precision.
//  - Dispatchers (bspline_eval, bspline_eval_d1 .. _d4) return 0 for a degree other than
//    3 or 4 (and bspline_eval_d4 for degree 3).
//  - No routine keeps state, allocates or fails; views are checked (std::out_of_range).
#ifndef VANEX_UNIFORMBSPLINE_H
#define VANEX_UNIFORMBSPLINE_H

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "vanex/SplineToolkit.h"

namespace vanex
{

// A view of a caller's run of numbers indexed from 0, checked like Array1.
template<class T>
class Array0
{
  using Value = std::remove_const_t<T>;

public:
  Array0(T* data, int n) : data_(data), size_(n < 0 ? 0 : n) {}
  Array0(std::vector<Value>& v) : data_(v.data()), size_(static_cast<int>(v.size())) {} // NOLINT
  template<class U = T, class = std::enable_if_t<std::is_const_v<U>>>
  Array0(const std::vector<Value>& v) : data_(v.data()), size_(static_cast<int>(v.size())) // NOLINT
  {
  }
  template<class U, class = std::enable_if_t<std::is_const_v<T> && std::is_same_v<U, Value>>>
  Array0(const Array0<U>& other) : data_(other.data()), size_(other.size()) // NOLINT
  {
  }

  T& operator()(int i) const
  {
    if (i < 0 || i >= size_)
      throw std::out_of_range("array index " + std::to_string(i) + " outside 0.." + std::to_string(size_ - 1));
    return data_[i];
  }
  int size() const { return size_; }
  T* data() const { return data_; }

private:
  T* data_;
  int size_;
};

using Breakpoints = Array0<double>;
using ConstBreakpoints = Array0<const double>;

// Span routines: P(1) .. P(4) (cubic) or P(1) .. P(5) (quartic) weighted by the basis
// polynomials of order 0 .. 4 at t.
double cubic_basis_eval(ConstDoubles P, double t);
double cubic_basis_d1(ConstDoubles P, double t);
double cubic_basis_d2(ConstDoubles P, double t);
double cubic_basis_d3(ConstDoubles P, double t);
double quartic_basis_eval(ConstDoubles P, double t);
double quartic_basis_d1(ConstDoubles P, double t);
double quartic_basis_d2(ConstDoubles P, double t);
double quartic_basis_d3(ConstDoubles P, double t);
double quartic_basis_d4(ConstDoubles P, double t);

// The five quartic basis values N0 .. N4 at t, their first or their second derivatives,
// written to w(1) .. w(5).
void quartic_basis_sp(float t, Reals w);
void quartic_basis_d1_sp(float t, Reals w);
void quartic_basis_d2_sp(float t, Reals w);

// bp(0) .. bp(n - d) of the plane curve (x, y), n >= d + 1: bp(i) the arc length up to
// the end of span i (29-point Gauss rule per span) over the whole length. A curve of no
// length (or of a degree other than 3 or 4) gets the equal spacing bp(i) = i / (n - d).
void bspline_breakpoints(Breakpoints bp, ConstDoubles x, ConstDoubles y, int n, int d);

// The span (1 .. n - d) and local parameter t of u: u not above 0 (or NaN) gives span 1,
// t = 0; u >= 1 the last span, t = 1; otherwise the first span whose interval holds u,
// so an inner breakpoint belongs to the earlier span with t = 1. Should the breakpoints
// not ascend and no span hold u, the last span with t = 1.
void bspline_find_span(int& span, double& t, ConstBreakpoints bp, int n, int d, double u);

// The coordinate with control values P (or its t-derivative of order 1 .. 4) at u.
double bspline_eval(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u);
double bspline_eval_d1(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u);
double bspline_eval_d2(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u);
double bspline_eval_d3(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u);
double bspline_eval_d4(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u);

// On one cubic span with curvature kappa(t) = sum K(k) B(k)(t) and abscissa
// x(t) = sum X(k) B(k)(t) (K, X: four values each), from slope s0 and ordinate y0 at
// t = 0 of a camber line with dy'/dx = -kappa:
//  s(t) = s0 - int_0^t kappa x' dtau                 (curvature_slope_integral)
//  y(t) = y0 + int_0^t s(sigma) x'(sigma) dsigma     (curvature_camber_integral)
// both as exact polynomials in t; for t below 1e-16, s0 and y0.
double curvature_slope_integral(ConstDoubles K, ConstDoubles X, double s0, double t);
double curvature_camber_integral(ConstDoubles K, ConstDoubles X, double s0, double y0, double t);

} // namespace vanex

#endif
