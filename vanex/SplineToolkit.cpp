// Interpolating cubic splines in single precision: chord-length parameter, knot slopes
// and their tridiagonal solve, doubled-knot splitting, interval search, evaluation and
// inversion (see SplineToolkit.h).
#include "vanex/SplineToolkit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using fortran_rt::print_list;

// Fits a cubic spline through given values and evaluates or inverts it. arclength can supply the
// knots; SPL_SLOPES sets up a linear system for the knot slopes and has TRIDIAG_SOLVE solve it,
// and SPL_DISCJOINT repeats this for each run between doubled knots. SPL_EVAL and DSPL_EVAL share
// one interval lookup, and SPL_INV iterates on both. Knots, values and slopes stay in the caller's
// arrays, so the slopes must be filled before the first evaluation.
void arclength(ConstReals x, ConstReals y, Reals s, int n)
{
  if (n < 1)
    return;
  s(1) = 0.0f;
  for (int i = 2; i <= n; i++)
  {
    float dx = x(i) - x(i - 1);
    float dy = y(i) - y(i - 1);
    s(i) = s(i - 1) + std::sqrt(dx * dx + dy * dy);
  }
}

void SPL_SLOPES(ConstReals x, Reals xs, ConstReals s, int n, float start, float end)
{
  if (n < 2)
  {
    // A single point: a constant.
    if (n == 1)
      xs(1) = 0.0f;
    return;
  }
  std::vector<float> dsv(static_cast<std::size_t>(n - 1)), dxv(static_cast<std::size_t>(n - 1));
  Reals ds(dsv), dx(dxv);
  for (int i = 1; i <= n - 1; i++)
  {
    ds(i) = s(i + 1) - s(i);
    dx(i) = x(i + 1) - x(i);
  }
  // Two points need no system. With -999 at both ends the two rows would be identical, and the
  // second pivot, 1 - 1 * 1 = 0, would stop the run.
  if (n == 2)
  {
    xs(1) = dx(1) / ds(1);
    xs(2) = xs(1);
    return;
  }
  std::vector<float> av(static_cast<std::size_t>(n)), bv(av), cv(av), dv(av);
  Reals a(av), b(bv), c(cv), d(dv);
  // Row i makes the second derivative continuous at knot i. Values 0, 1, 4 at knots 0, 1, 2 give
  // m1 + 4 m2 + m3 = 12 for the slopes m; with 999 at both ends they come out as 0.5, 2 and 3.5.
  for (int i = 2; i <= n - 1; i++)
  {
    b(i) = ds(i);
    a(i) = 2.0f * (ds(i - 1) + ds(i));
    c(i) = ds(i - 1);
    d(i) = 3.0f * (dx(i) * ds(i - 1) / ds(i) + dx(i - 1) * ds(i) / ds(i - 1));
  }
  if (start == 999.0f)
  {
    a(1) = 2.0f;
    c(1) = 1.0f;
    d(1) = 3.0f * dx(1) / ds(1);
  }
  else if (start == -999.0f)
  {
    a(1) = 1.0f;
    c(1) = 1.0f;
    d(1) = 2.0f * dx(1) / ds(1);
  }
  else
  {
    a(1) = 1.0f;
    c(1) = 0.0f;
    d(1) = start;
  }
  if (end == 999.0f)
  {
    b(n) = 1.0f;
    a(n) = 2.0f;
    d(n) = 3.0f * dx(n - 1) / ds(n - 1);
  }
  else if (end == -999.0f)
  {
    b(n) = 1.0f;
    a(n) = 1.0f;
    d(n) = 2.0f * dx(n - 1) / ds(n - 1);
  }
  else
  {
    b(n) = 0.0f;
    a(n) = 1.0f;
    d(n) = end;
  }
  TRIDIAG_SOLVE(a, b, c, d, n);
  for (int i = 1; i <= n; i++)
    xs(i) = d(i);
}

void TRIDIAG_SOLVE(Reals a, ConstReals b, ConstReals c, Reals d, int n)
{
  for (int i = 2; i <= n; i++)
  {
    if (a(i - 1) == 0.0f)
      stop_run({{"TRIDIAG_SOLVE FAILED: Zero diagonal element"}});
    float f = b(i) / a(i - 1);
    a(i) = a(i) - f * c(i - 1);
    d(i) = d(i) - f * d(i - 1);
  }
  if (a(n) == 0.0f)
    stop_run({{"TRIDIAG_SOLVE FAILED: Zero diagonal element"}});
  d(n) = d(n) / a(n);
  for (int i = n - 1; i >= 1; i--)
    d(i) = (d(i) - c(i) * d(i + 1)) / a(i);
}

void SPL_DISCJOINT(ConstReals x, Reals xs, ConstReals s, int n)
{
  if (s(1) == s(2))
    stop_run({{"SPL_DISCJOINT FAILED: Identical knot locations at spline begin"}});
  if (s(n) == s(n - 1))
    stop_run({{"SPL_DISCJOINT FAILED: Identical knot locations at spline end"}});
  int first = 1;
  for (int i = 2; i <= n - 2; i++)
  {
    // A doubled knot ends one run at i and starts the next at i + 1. Knots 0, 1, 1, 2 give the
    // runs 1..2 and 3..4; a tripled knot leaves a run of one point, which gets slope 0.
    if (s(i) != s(i + 1))
      continue;
    int count = i - first + 1;
    SPL_SLOPES(x.from(first), xs.from(first), s.from(first), count, 999.0f, 999.0f);
    first = i + 1;
  }
  SPL_SLOPES(x.from(first), xs.from(first), s.from(first), n - first + 1, 999.0f, 999.0f);
}

int SPL_INTERVAL(float ss, ConstReals s, int n)
{
  if (n <= 2)
    return 1;
  int low = 1, high = n;
  // The bracket narrows to two neighbours without testing the end knots: for knots 0, 1, 2, 3 both
  // ss = 3 and ss = 9 give low = 3, the last interval.
  while (high - low > 1)
  {
    int mid = (low + high) / 2;
    if (ss >= s(mid))
    {
      low = mid;
      if (ss == s(mid))
        break;
    }
    else
      high = mid;
  }
  return low;
}

namespace
{

// The interval of ss and its Hermite data; stops on an interval of zero width.
struct Interval
{
  int i;
  float h, t, dx;
};

Interval interval_of(float ss, ConstReals x, ConstReals s, int n, const char* failure)
{
  int i = SPL_INTERVAL(ss, s, n);
  if (s(i + 1) == s(i))
    stop_run({{failure}});
  float h = s(i + 1) - s(i);
  // t is not limited to 0..1; values beyond that range are what extends the end cubics outside the
  // knots.
  return Interval{i, h, (ss - s(i)) / h, x(i + 1) - x(i)};
}

} // namespace

float SPL_EVAL(float ss, ConstReals x, ConstReals xs, ConstReals s, int n)
{
  Interval p = interval_of(ss, x, s, n, "SPL_EVAL FAILED: Identical knot locations");
  int i = p.i;
  if (ss == s(i))
    return x(i);
  if (ss == s(i + 1))
    return x(i + 1); // the last knot: its value, not the end cubic's rounding of it
  float t = p.t, h = p.h;
  // Hermite cubic in powers of t. For values 0 and 1, zero slopes and h = 1, t = 0.25 gives 3 *
  // 0.0625 - 2 * 0.015625 = 0.15625.
  return x(i) + xs(i) * h * t + (3.0f * p.dx - (2.0f * xs(i) + xs(i + 1)) * h) * (t * t) +
         ((xs(i) + xs(i + 1)) * h - 2.0f * p.dx) * (t * t * t);
}

float DSPL_EVAL(float ss, ConstReals x, ConstReals xs, ConstReals s, int n)
{
  Interval p = interval_of(ss, x, s, n, "DSPL_EVAL FAILED: Identical knot locations");
  int i = p.i;
  if (ss == s(i))
    return xs(i);
  if (ss == s(i + 1))
    return xs(i + 1);
  float t = p.t, h = p.h;
  return xs(i) + 2.0f * t * (3.0f * p.dx / h - 2.0f * xs(i) - xs(i + 1)) +
         3.0f * (t * t) * (xs(i) + xs(i + 1) - 2.0f * p.dx / h);
}

void SPL_INV(float& si, float xi, ConstReals x, ConstReals xs, ConstReals s, int n)
{
  float smin = s(1), smax = s(1);
  for (int i = 2; i <= n; i++)
  {
    smin = std::min(smin, s(i));
    smax = std::max(smax, s(i));
  }
  if (!(si >= smin))
  {
    print_list({"SPL_INV WARNING: Bad initial guess provided. Using minimum value."});
    si = smin;
  }
  else if (si > smax)
  {
    print_list({"SPL_INV WARNING: Bad initial guess provided. Using maximum value."});
    si = smax;
  }
  for (int iteration = 1; iteration <= 25; iteration++)
  {
    float r = SPL_EVAL(si, x, xs, s, n) - xi;
    float step = -r / DSPL_EVAL(si, x, xs, s, n);
    // Only 0.8 of the Newton step is taken. On a line x = s with target 1, the guess 0 goes to
    // 0.8, 0.96, 0.992.
    si = si + 0.8f * step;
    if (si < smin)
    {
      print_list({"SPL_INV WARNING: Spline parameter clipped at spline begin."});
      si = smin;
    }
    else if (si > smax)
    {
      print_list({"SPL_INV WARNING: Spline parameter clipped at spline end."});
      si = smax;
    }
    // Judges the full Newton step against the knot range, so a parameter held at an end by
    // clipping does not count as converged while its step stays large.
    if (std::fabs(step / (s(n) - s(1))) < 1.0e-5f)
      return;
  }
  print_list({"SPL_INV FAILED: Spline parameter not determined. Maximum iteration reached."});
}

} // namespace vanex
