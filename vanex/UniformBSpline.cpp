// Uniform cubic and quartic B-splines: span bases and derivatives, breakpoints by arc
// length, span location and evaluation (see UniformBSpline.h). The curvature integrals
// are in CurvatureIntegrals.cpp.
#include "vanex/UniformBSpline.h"

#include <cmath>

#include "vanex/GaussRule29.h"

namespace vanex
{

// Evaluates spline coordinates in two layers. The span routines weight a window of control values
// at a local t, while the bspline_eval family takes a global u, finds its span and t from the
// breakpoints, and picks the span routine by derivative order and degree. Breakpoints must
// therefore be built first, with the same n and d as the later evaluations. The single-precision
// routines return bare weights, for callers that solve for a control value.
double cubic_basis_eval(ConstDoubles P, double t)
{
  double s = 1.0 - t;
  return s * s * s / 6.0 * P(1) + (3.0 * t * t * t - 6.0 * t * t + 4.0) / 6.0 * P(2) +
         (-3.0 * t * t * t + 3.0 * t * t + 3.0 * t + 1.0) / 6.0 * P(3) + t * t * t / 6.0 * P(4);
}

// The weights sum to zero, so shifting all control values leaves the slope unchanged. At t = 0 the
// result is (P(3) - P(1)) / 2.
double cubic_basis_d1(ConstDoubles P, double t)
{
  double s = 1.0 - t;
  return -(s * s) / 2.0 * P(1) + (9.0 * t * t - 12.0 * t) / 6.0 * P(2) + (-9.0 * t * t + 6.0 * t + 3.0) / 6.0 * P(3) +
         t * t / 2.0 * P(4);
}

// Linear in t, from P(1) - 2 P(2) + P(3) at t = 0 to P(2) - 2 P(3) + P(4) at t = 1, which is the
// next span's starting value.
double cubic_basis_d2(ConstDoubles P, double t)
{
  return (1.0 - t) * P(1) + (3.0 * t - 2.0) * P(2) + (1.0 - 3.0 * t) * P(3) + t * P(4);
}

// Constant over the span; the unused parameter keeps the signature that SpanRoutine requires.
double cubic_basis_d3(ConstDoubles P, double)
{
  return -P(1) + 3.0 * P(2) - 3.0 * P(3) + P(4);
}

// The weights are (1, 11, 11, 1, 0)/24 at t = 0 and (0, 1, 11, 11, 1)/24 at t = 1, so neighbouring
// spans meet at the same value.
double quartic_basis_eval(ConstDoubles P, double t)
{
  double s = 1.0 - t;
  double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return s * s * s * s / 24.0 * P(1) + (-4.0 * t4 + 12.0 * t3 - 6.0 * t2 - 12.0 * t + 11.0) / 24.0 * P(2) +
         (6.0 * t4 - 12.0 * t3 - 6.0 * t2 + 12.0 * t + 11.0) / 24.0 * P(3) +
         (-4.0 * t4 + 4.0 * t3 + 6.0 * t2 + 4.0 * t + 1.0) / 24.0 * P(4) + t4 / 24.0 * P(5);
}

double quartic_basis_d1(ConstDoubles P, double t)
{
  double s = 1.0 - t;
  double t2 = t * t, t3 = t2 * t;
  return -(s * s * s) / 6.0 * P(1) + (-16.0 * t3 + 36.0 * t2 - 12.0 * t - 12.0) / 24.0 * P(2) +
         (24.0 * t3 - 36.0 * t2 - 12.0 * t + 12.0) / 24.0 * P(3) +
         (-16.0 * t3 + 12.0 * t2 + 12.0 * t + 4.0) / 24.0 * P(4) + t3 / 6.0 * P(5);
}

double quartic_basis_d2(ConstDoubles P, double t)
{
  double s = 1.0 - t;
  double t2 = t * t;
  return s * s / 2.0 * P(1) + (-48.0 * t2 + 72.0 * t - 12.0) / 24.0 * P(2) +
         (72.0 * t2 - 72.0 * t - 12.0) / 24.0 * P(3) +
         (-48.0 * t2 + 24.0 * t + 12.0) / 24.0 * P(4) + t2 / 2.0 * P(5);
}

double quartic_basis_d3(ConstDoubles P, double t)
{
  return -(1.0 - t) * P(1) + (72.0 - 96.0 * t) / 24.0 * P(2) + (144.0 * t - 72.0) / 24.0 * P(3) +
         (24.0 - 96.0 * t) / 24.0 * P(4) + t * P(5);
}

// Constant within a span but generally different in the next, so at an inner breakpoint the result
// depends on which span is chosen.
double quartic_basis_d4(ConstDoubles P, double)
{
  return P(1) - 4.0 * P(2) + 6.0 * P(3) - 4.0 * P(4) + P(5);
}

// The weights sum to 1; at t = 0.5 they are about 0.003, 0.198, 0.599, 0.198 and 0.003.
void quartic_basis_sp(float t, Reals w)
{
  float s = 1.0f - t;
  float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  w(1) = s * s * s * s / 24.0f;
  w(2) = (-4.0f * t4 + 12.0f * t3 - 6.0f * t2 - 12.0f * t + 11.0f) / 24.0f;
  w(3) = (6.0f * t4 - 12.0f * t3 - 6.0f * t2 + 12.0f * t + 11.0f) / 24.0f;
  w(4) = (-4.0f * t4 + 4.0f * t3 + 6.0f * t2 + 4.0f * t + 1.0f) / 24.0f;
  w(5) = t4 / 24.0f;
}

// The weights sum to 0, and w(3) changes sign at t = 0.5, so which control value dominates the
// slope depends on t.
void quartic_basis_d1_sp(float t, Reals w)
{
  float s = 1.0f - t;
  float t2 = t * t, t3 = t2 * t;
  w(1) = -(s * s * s) / 6.0f;
  w(2) = (-16.0f * t3 + 36.0f * t2 - 12.0f * t - 12.0f) / 24.0f;
  w(3) = (24.0f * t3 - 36.0f * t2 - 12.0f * t + 12.0f) / 24.0f;
  w(4) = (-16.0f * t3 + 12.0f * t2 + 12.0f * t + 4.0f) / 24.0f;
  w(5) = t3 / 6.0f;
}

void quartic_basis_d2_sp(float t, Reals w)
{
  float s = 1.0f - t;
  float t2 = t * t;
  w(1) = s * s / 2.0f;
  w(2) = (-48.0f * t2 + 72.0f * t - 12.0f) / 24.0f;
  w(3) = (72.0f * t2 - 72.0f * t - 12.0f) / 24.0f;
  w(4) = (-48.0f * t2 + 24.0f * t + 12.0f) / 24.0f;
  w(5) = t2 / 2.0f;
}

namespace
{

using SpanRoutine = double (*)(ConstDoubles, double);

// The span routines of each derivative order: cubic, quartic (none: the order vanishes).
struct SpanRoutines
{
  SpanRoutine cubic, quartic;
};

// The row index is the derivative order, so the rows must stay in ascending order.
constexpr SpanRoutines span_routines[5] = {
  {cubic_basis_eval, quartic_basis_eval}, {cubic_basis_d1, quartic_basis_d1}, {cubic_basis_d2, quartic_basis_d2},
  {cubic_basis_d3, quartic_basis_d3},     {nullptr, quartic_basis_d4},
};

// The order is not range-checked and must be 0 .. 4, which the constants passed by the callers
// satisfy.
SpanRoutine span_routine(int order, int d)
{
  if (d == 3)
    return span_routines[order].cubic;
  if (d == 4)
    return span_routines[order].quartic;
  return nullptr;
}

double dispatch(int order, ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  SpanRoutine routine = span_routine(order, d);
  // Tested before the span search, so an unsupported degree returns 0 without reading the
  // breakpoints.
  if (routine == nullptr)
    return 0.0;
  int span = 1;
  double t = 0.0;
  bspline_find_span(span, t, bp, n, d, u);
  // Shifts the view so that the span's first control value becomes P(1): quartic span 3 reads
  // values 3 .. 7.
  return routine(P.from(span), t);
}

} // namespace

void bspline_breakpoints(Breakpoints bp, ConstDoubles x, ConstDoubles y, int n, int d)
{
  int m = n - d;
  bp(0) = 0.0;
  if (m < 1)
    return;
  SpanRoutine slope = span_routine(1, d);
  for (int i = 1; i <= m; i++)
  {
    double sum = 0.0;
    for (int k = 0; k < gauss29::points; k++)
    {
      // Maps the Gauss abscissa from [-1, 1] to the span's [0, 1].
      double tau = (static_cast<double>(gauss29::abscissa[k]) + 1.0) / 2.0;
      double xt = slope != nullptr ? slope(x.from(i), tau) : 0.0;
      double yt = slope != nullptr ? slope(y.from(i), tau) : 0.0;
      // The change of interval would bring in a factor of 1/2. Leaving it out scales every span
      // alike, and the division by the total length cancels it.
      sum += static_cast<double>(gauss29::weight[k]) * std::sqrt(xt * xt + yt * yt);
    }
    bp(i) = bp(i - 1) + sum;
  }
  // A NaN length also fails the comparison below and gives equal spacing.
  double length = bp(m);
  // A curve of no length has no arc-length fractions; its spans share u equally.
  for (int i = 0; i <= m; i++)
    bp(i) = length > 0.0 ? bp(i) / length : static_cast<double>(i) / static_cast<double>(m);
}

void bspline_find_span(int& span, double& t, ConstBreakpoints bp, int n, int d, double u)
{
  int m = n - d;
  if (!(u > 0.0))
  {
    span = 1;
    t = 0.0;
    return;
  }
  if (u >= 1.0)
  {
    span = m;
    t = 1.0;
    return;
  }
  for (int i = 1; i <= m; i++)
  {
    // The first match wins. With breakpoints 0, 0.25, 1, u = 0.25 gives span 1 and t = 1, while u
    // = 0.4 gives span 2 and t = 0.15 / 0.75 = 0.2.
    if (bp(i - 1) <= u && u <= bp(i))
    {
      span = i;
      // With ascending breakpoints the divisor is not zero: where a span of no width sits at u, an
      // earlier span already ends at u and is taken first.
      t = (u - bp(i - 1)) / (bp(i) - bp(i - 1));
      return;
    }
  }
  span = m;
  t = 1.0;
}

double bspline_eval(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  return dispatch(0, P, bp, n, d, u);
}

// For a slope dy/dx, divide the results for y and x at the same u; both are per unit t, so the
// span width cancels.
double bspline_eval_d1(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  return dispatch(1, P, bp, n, d, u);
}

// Dividing by the square of the span's breakpoint width turns this into a second derivative in u.
double bspline_eval_d2(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  return dispatch(2, P, bp, n, d, u);
}

double bspline_eval_d3(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  return dispatch(3, P, bp, n, d, u);
}

double bspline_eval_d4(ConstDoubles P, ConstBreakpoints bp, int n, int d, double u)
{
  return dispatch(4, P, bp, n, d, u);
}

} // namespace vanex
