// Ordinates of uniform B-spline curves at given abscissas with their span inversions,
// the Gauss-Jordan solve and the polynomial bisection (see BSplineSolvers.h).
#include "vanex/BSplineSolvers.h"

#include <cmath>
#include <utility>
#include <vector>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

namespace
{

using SpanRoutine = double (*)(ConstDoubles, double);

// Newton iteration shared by the cubic and quartic inversions, which differ in the basis functions
// and the message they pass in. There is no return after the loop because stop_run throws.
double invert_span(ConstDoubles P, double x0, SpanRoutine value, SpanRoutine slope, const char* failure)
{
  double t = 0.5;
  double residual = 0.0;
  for (int step = 1; step <= 100; step++)
  {
    double f = value(P, t);
    // The residual tested below belongs to the t before this step, so the returned value is one
    // step further on. The clamp keeps t on the span; an x0 clearly beyond the span's ends
    // therefore never meets the tolerance and ends in the stop.
    t = t + (x0 - f) / slope(P, t);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    residual = std::fabs(x0 - f);
    if (residual < 1.0e-15)
      return t;
  }
  stop_run({{failure, residual, t}});
}

// The span-end abscissas xb(0) .. xb(m) from the end weights of the basis.
std::vector<double> span_ends(ConstDoubles X, int m, int d)
{
  // There is one more end than there are spans. With n = 6 and d = 3 there are three spans and
  // four ends, the last one using X(4) to X(6). Each set of weights sums to 1.
  std::vector<double> xb(static_cast<std::size_t>(m + 1));
  for (int j = 0; j <= m; j++)
  {
    double v = d == 3 ? X(j + 1) / 6.0 + 4.0 * X(j + 2) / 6.0 + X(j + 3) / 6.0
                      : X(j + 1) / 24.0 + 11.0 * X(j + 2) / 24.0 + 11.0 * X(j + 3) / 24.0 + X(j + 4) / 24.0;
    xb[static_cast<std::size_t>(j)] = v;
  }
  return xb;
}

// The common body of both ordinate routines; `forced_last` says whether the last
// abscissa has a forced span, `start_shortcut` whether a span start skips the inversion.
void y_at_x(Doubles y, ConstDoubles x, int count, ConstDoubles X, ConstDoubles Y, int n, int d, bool forced_last,
            bool start_shortcut)
{
  // Too few control values for a single span leave y untouched, just as an unsupported degree
  // does.
  int m = n - d;
  if ((d != 3 && d != 4) || m < 1)
    return;
  std::vector<double> xb = span_ends(X, m, d);
  Array0<const double> ends(xb);
  // The direction is judged from the first span alone, so the abscissas of the curve are expected
  // to run one way throughout.
  bool forward = ends(1) > ends(0);
  int first_span = forward ? 1 : m;
  int last_span = forward ? m : 1;
  SpanRoutine value = d == 3 ? cubic_basis_eval : quartic_basis_eval;
  for (int k = 1; k <= count; k++)
  {
    double xk = x(k);
    int span = 0;
    for (int j = 1; j <= m && span == 0; j++)
    {
      bool inside = (ends(j - 1) <= xk && xk <= ends(j)) || (ends(j) <= xk && xk <= ends(j - 1));
      // Forcing picks the span but does not relax the inversion: an end abscissa that rounding has
      // pushed just outside is still evaluated, while one well outside stops the run in
      // invert_span.
      bool forced = (k == 1 && j == first_span) || (forced_last && k == count && j == last_span);
      if (inside || forced)
        span = j;
    }
    if (span == 0)
      continue;
    double s = xk - ends(span - 1);
    double t = 0.0;
    // X.from(span) makes the span's first control value P(1); for span 3 of a cubic, P(1) to P(4)
    // are X(3) to X(6). The ordinate below uses the same offset into Y, which keeps both
    // coordinates on the same piece of curve.
    if (!start_shortcut || std::fabs(s) >= 1.0e-16)
      t = d == 3 ? cubic_invert_x(X.from(span), xk) : quartic_invert_x(X.from(span), xk);
    y(k) = value(Y.from(span), t);
  }
}

template<class T>
T& at(fortran_rt::Array1<T> A, int n, int row, int column)
{
  // Column-major, 1-based storage: with n = 3, row 2 of column 4 is A(11).
  return A((column - 1) * n + row);
}

// Each pivot column is cleared above as well as below the pivot, so the left block ends as the
// identity and the right-hand columns are the solutions without back substitution.
template<class T>
void gauss_jordan(int n, int m, fortran_rt::Array1<T> A, int& flag)
{
  flag = 0;
  const T tiny = static_cast<T>(1.0e-16);
  for (int i = 1; i <= n; i++)
  {
    int pivot_row = i;
    T largest = std::fabs(at(A, n, i, i));
    for (int r = i + 1; r <= n; r++)
    {
      T v = std::fabs(at(A, n, r, i));
      if (v > largest)
      {
        largest = v;
        pivot_row = r;
      }
    }
    // Written as a negated comparison so that a NaN pivot, for which every comparison is false,
    // also takes the failure branch. The threshold is absolute, not relative to the size of the
    // matrix entries.
    if (!(largest >= tiny))
    {
      fortran_rt::print_list({"GAUSS_JORDAN FAILED: Zero pivot term"});
      flag = 1;
      return;
    }
    // Whole rows are exchanged, right-hand sides included, so the solutions stay in the order of
    // the unknowns.
    if (pivot_row != i)
      for (int k = 1; k <= n + m; k++)
        std::swap(at(A, n, pivot_row, k), at(A, n, i, k));
    // The pivot is saved before its place is set to 1, since the rest of the row is still to be
    // divided by it.
    T p = at(A, n, i, i);
    at(A, n, i, i) = static_cast<T>(1);
    for (int k = i + 1; k <= n + m; k++)
      at(A, n, i, k) = at(A, n, i, k) / p;
    for (int l = 1; l <= n; l++)
    {
      if (l == i)
        continue;
      // The factor is taken before column i is cleared; the update starts at i + 1 and leaves that
      // entry to the explicit zero.
      T f = at(A, n, l, i);
      for (int k = i + 1; k <= n + m; k++)
        at(A, n, l, k) = at(A, n, l, k) - at(A, n, i, k) * f;
      at(A, n, l, i) = static_cast<T>(0);
    }
  }
}

// x^i by repeated squaring, in single precision.
float power(float x, int i)
{
  float result = 1.0f;
  // Each set bit of i multiplies in the current square: i = 5 takes x and then x^4. An exponent of
  // 0 gives 1.
  for (float base = x; i > 0; i >>= 1, base *= base)
    if (i & 1)
      result *= base;
  return result;
}

} // namespace

void bspline_y_at_x(Doubles y, ConstDoubles x, int count, ConstDoubles X, ConstDoubles Y, int n, int d)
{
  y_at_x(y, x, count, X, Y, n, d, true, true);
}

void bspline_y_at_x2(Doubles y, ConstDoubles x, int count, ConstDoubles X, ConstDoubles Y, int n, int d)
{
  y_at_x(y, x, count, X, Y, n, d, false, false);
}

double cubic_invert_x(ConstDoubles P, double x0)
{
  return invert_span(P, x0, cubic_basis_eval, cubic_basis_d1, "FAILED to converge cubic abs(u-xs_0)");
}

double quartic_invert_x(ConstDoubles P, double x0)
{
  return invert_span(P, x0, quartic_basis_eval, quartic_basis_d1, "FAILED to converge Quartic abs(u-xs_0)");
}

void GAUSS_JORDAN(int n, int m, Reals A, int& flag)
{
  gauss_jordan(n, m, A, flag);
}

void GAUSS_JORDAN(int n, int m, Doubles A, int& flag)
{
  gauss_jordan(n, m, A, flag);
}

float poly_eval(float x, Array0<const float> c, int n)
{
  float sum = c(0);
  for (int i = 1; i <= n; i++)
    sum += c(i) * power(x, i);
  return sum;
}

void poly_bisect(int n, Array0<const float> c, float a, float b, int& flag, float& root)
{
  flag = 0;
  float fa = poly_eval(a, c, n);
  if (poly_eval(b, c, n) * fa > 0.0f)
  {
    flag = 1;
    return;
  }
  float mid = a;
  bool found = false;
  for (int halving = 1; halving <= 200 && !found; halving++)
  {
    mid = (a + b) / 2.0f;
    float fm = poly_eval(mid, c, n);
    if (std::fabs(fm) < 1.0e-6f)
      found = true;
    else if (fm * fa >= 0.0f)
    {
      a = mid;
      fa = fm;
    }
    else
      b = mid;
  }
  // The last midpoint is stored even when the tolerance was missed, so callers have to look at
  // flag before using root.
  root = mid;
  if (!found)
    flag = 2;
}

} // namespace vanex
