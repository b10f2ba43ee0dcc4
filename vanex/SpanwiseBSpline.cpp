// Uniform cubic B-splines of the spanwise distributions (dense sampling and values at
// given ordinates) and the crossing of a polyline with horizontal lines, in double
// precision (see SplineToolkit.h).
#include <array>
#include <cmath>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

namespace
{

using Basis = std::array<double, 4>;

// The last sample of a segment and the first of the next both fall on the joint, so joints appear
// twice in the dense lists.
constexpr int samples_per_segment = 50;

// The weights sum to 1 for every u; at u = 0 they are 1/6, 4/6, 1/6 and 0.
Basis basis(double u)
{
  double v = 1.0 - u;
  return Basis{v * v * v / 6.0, (3.0 * u * u * u - 6.0 * u * u + 4.0) / 6.0,
               (-3.0 * u * u * u + 3.0 * u * u + 3.0 * u + 1.0) / 6.0, u * u * u / 6.0};
}

Basis basis_slope(double u)
{
  return Basis{(-3.0 * u * u + 6.0 * u - 3.0) / 6.0, (9.0 * u * u - 12.0 * u) / 6.0,
               (-9.0 * u * u + 6.0 * u + 3.0) / 6.0, 3.0 * u * u / 6.0};
}

// The four extended points of segment i weighted by a basis.
double combine(const Basis& w, ConstDoubles e, int i)
{
  return w[0] * e(i) + w[1] * e(i + 1) + w[2] * e(i + 2) + w[3] * e(i + 3);
}

// The local parameter of segment i where its b-coordinate is target.
double segment_parameter(ConstDoubles eb, int i, double target, Basis& w)
{
  // Newton iteration from a fixed start, with at most ten steps; w carries the basis back so that
  // the caller can weight the other coordinate with it.
  double u = static_cast<double>(0.3f);
  for (int step = 1; step <= 10; step++)
  {
    w = basis(u);
    double r = target - combine(w, eb, i);
    double slope = combine(basis_slope(u), eb, i);
    double next = u + r / slope;
    // From 0.5 upwards neighbouring doubles are 1.1e-16 apart, so there only an unchanged value
    // passes this test.
    if (std::fabs(next - u) < 1.0e-16)
    {
      w = basis(next);
      return next;
    }
    u = next;
  }
  return u;
}

} // namespace

void spanwise_bspline_points(ConstDoubles a, ConstDoubles b, int n, Doubles sa, Doubles sb, Doubles knots,
                             int& nsamples, Doubles ea, Doubles eb, int& next)
{
  // Every segment is sampled at the same 50 parameters, k / 49 in single precision, so the weights
  // are computed once.
  std::array<Basis, samples_per_segment> weights;
  for (int k = 0; k < samples_per_segment; k++)
    weights[static_cast<std::size_t>(k)] = basis(static_cast<double>(static_cast<float>(k) * 0.020408163f));

  // The reflected end point makes the curve start on a(1): for a = 1, 3 it is -1, and (-1 + 4 * 1
  // + 3) / 6 = 1. This needs n of at least 2.
  ea(1) = 2.0 * a(1) - a(2);
  eb(1) = 2.0 * b(1) - b(2);
  for (int k = 1; k <= n; k++)
  {
    ea(k + 1) = a(k);
    eb(k + 1) = b(k);
  }
  ea(n + 2) = 2.0 * a(n) - a(n - 1);
  eb(n + 2) = 2.0 * b(n) - b(n - 1);
  next = n + 2;

  for (int i = 1; i <= n - 1; i++)
    for (int k = 0; k < samples_per_segment; k++)
    {
      int j = samples_per_segment * (i - 1) + k + 1;
      sa(j) = combine(weights[static_cast<std::size_t>(k)], ea, i);
      sb(j) = combine(weights[static_cast<std::size_t>(k)], eb, i);
    }

  knots(1) = sb(1);
  for (int i = 1; i <= n - 1; i++)
    knots(i + 1) = sb(samples_per_segment * i);
  nsamples = samples_per_segment * (n - 1);
}

void spanwise_bspline_values(ConstDoubles knots, ConstDoubles ea, ConstDoubles eb, int next, ConstDoubles t,
                             Doubles values, int m, ConstDoubles sa)
{
  int n = next - 2;
  values(1) = sa(1);
  values(m) = sa(samples_per_segment * (n - 1));
  for (int i = 1; i <= n - 1; i++)
    for (int j = 2; j <= m - 1; j++)
    {
      double lo = knots(i), hi = knots(i + 1);
      // Both orders are tested because the b-coordinate may rise or fall along the span.
      bool inside = (t(j) > lo && t(j) < hi) || (t(j) < lo && t(j) > hi);
      if (!inside)
        continue;
      Basis w{};
      segment_parameter(eb, i, t(j), w);
      values(j) = combine(w, ea, i);
    }
}

void curve_line_intersection(ConstDoubles x, ConstDoubles y, int n, ConstDoubles t, Doubles xr, int m)
{
  for (int j = 1; j <= m; j++)
    for (int i = 1; i <= n - 1; i++)
    {
      // The abscissa where the edge's line reaches t(j): the edge (0, 0) to (2, 4) with t = 1
      // gives -0.5 * 3 + 2 = 0.5. The search runs on after a hit, so the last accepted edge sets
      // xr(j).
      double xj = (x(i) - x(i + 1)) / (y(i + 1) - y(i)) * (y(i + 1) - t(j)) + x(i + 1);
      double lo = std::fmin(x(i), x(i + 1)), hi = std::fmax(x(i), x(i + 1));
      if (xj >= lo && xj <= hi)
        xr(j) = xj;
      else if (xj == 0.0 || std::isnan(xj))
        stop_run({{" Curve-Line Intersection error."}, {" Intersection point was not found"}, {"xint: ", xj}});
    }
}

} // namespace vanex
