// Thickness multipliers from a cubic B-spline, offset surface points, the sampled and
// interpolated B-spline, and the factorial.
#include <cmath>
#include <vector>

#include "fortran_rt/Units.h"
#include "vanex/SectionCurveTools.h"
#include "vanex/UniformBSpline.h"

namespace vanex
{

namespace
{

// Reads cubic B-splines span by span: span j uses the control values from index j on, so n values
// give n - 3 spans. thickness_multipliers solves for the curve parameter at each abscissa, while
// bspline_sample_interp interpolates linearly in a table of samples. In both, the first bracket
// that holds the abscissa wins and an unmatched output is left untouched, so the caller must
// preset the results.
constexpr int newton_steps = 100;
constexpr double newton_tolerance = 1e-16;

// The parameter on a cubic span (X from its first value) where x(t) = u, by Newton from
// t0.
double span_parameter(ConstDoubles X, double u, double t0)
{
  double t = t0;
  for (int k = 0; k < newton_steps; k++)
  {
    const double step = (cubic_basis_eval(X, t) - u) / cubic_basis_d1(X, t);
    t -= step;
    // The negated test also ends the loop when the step is NaN, which a plain "step < tolerance"
    // would not.
    if (!(std::fabs(step) >= newton_tolerance)) break;
  }
  return t;
}

} // namespace

void thickness_multipliers(ConstDoubles X, ConstDoubles Y, int n, ConstReals u, Reals mult)
{
  const int spans = n - 3;
  // With fewer than four control values spans is zero or negative; the clamp keeps the cast to
  // size_t from asking for a huge vector.
  std::vector<double> start(static_cast<std::size_t>(spans > 0 ? spans : 0)), end(start.size());
  double first = 0, last = 0;
  for (int j = 1; j <= spans; j++)
  {
    start[static_cast<std::size_t>(j - 1)] = cubic_basis_eval(X.from(j), 0.0);
    end[static_cast<std::size_t>(j - 1)] = cubic_basis_eval(X.from(j), 1.0);
    if (j == 1) first = cubic_basis_eval(Y.from(1), 0.0);
    if (j == spans) last = cubic_basis_eval(Y.from(j), 1.0);
  }
  for (int k = 1; k <= multiplier_points; k++)
  {
    if (spans < 1) break;
    // The end points skip the search, so u(1) and u(100) do not affect their multipliers.
    if (k == 1 || k == multiplier_points)
    {
      mult(k) = static_cast<float>(k == 1 ? first : last);
      continue;
    }
    const double uk = u(k);
    for (int j = 1; j <= spans; j++)
    {
      const double a = start[static_cast<std::size_t>(j - 1)], b = end[static_cast<std::size_t>(j - 1)];
      // Both orders are tested because x may fall along a span. An abscissa on a shared knot goes
      // to the earlier span.
      if ((a <= uk && uk <= b) || (b <= uk && uk <= a))
      {
        const double t = span_parameter(X.from(j), uk, uk);
        mult(k) = static_cast<float>(cubic_basis_eval(Y.from(j), t));
        break;
      }
    }
  }
  int unit = fortran_rt::open_new_unit("thickness_multip.txt", fortran_rt::Status::Replace, fortran_rt::Action::Write);
  fortran_rt::UnitCloser closer(unit);
  fortran_rt::write_list(unit, {"ui splthick"});
  for (int k = 1; k <= multiplier_points; k++) fortran_rt::write_list(unit, {u(k), "    ", mult(k)});
}

void offset_surface_points(ConstReals x, ConstReals y, ConstReals t, ConstReals theta, int n, Reals xs, Reals ys)
{
  for (int k = 1; k <= n; k++)
  {
    xs(k) = x(k) - t(k) * std::sin(theta(k));
    ys(k) = y(k) + t(k) * std::cos(theta(k));
  }
}

void bspline_sample_interp(ConstReals xp, ConstReals yp, int np, ConstReals xq, Reals yq, int nq)
{
  // The reflected end points below need two given points.
  if (np < 2) return;
  std::vector<double> ex(static_cast<std::size_t>(np + 2)), ey(ex.size());
  for (int k = 1; k <= np; k++)
  {
    ex[static_cast<std::size_t>(k)] = xp(k);
    ey[static_cast<std::size_t>(k)] = yp(k);
  }
  const std::size_t e = static_cast<std::size_t>(np + 1);
  // Reflection makes the curve start at the first given point: (2 P1 - P2 + 4 P1 + P2) / 6 = P1;
  // the last point works alike. Given point k keeps index k, with slots 0 and np + 1 for the
  // additions.
  ex[0] = 2.0 * ex[1] - ex[2], ey[0] = 2.0 * ey[1] - ey[2];
  ex[e] = 2.0 * ex[e - 1] - ex[e - 2], ey[e] = 2.0 * ey[e - 1] - ey[e - 2];
  std::vector<double> sx, sy;
  for (int j = 1; j <= np - 1; j++)
    for (int i = 1; i <= 48; i++)
    {
      const double t = 0.02 * i;
      sx.push_back(cubic_basis_eval(ConstDoubles(ex).from(j), t));
      sy.push_back(cubic_basis_eval(ConstDoubles(ey).from(j), t));
    }
  for (int q = 1; q <= nq; q++)
  {
    const double x = xq(q);
    for (std::size_t i = 0; i + 1 < sx.size(); i++)
    {
      const double a = sx[i], b = sx[i + 1];
      if ((a <= x && x <= b) || (b <= x && x <= a))
      {
        // Equal abscissas would divide by zero, so the first sample's value is taken.
        yq(q) = static_cast<float>(a == b ? sy[i] : sy[i] + (sy[i + 1] - sy[i]) * (x - a) / (b - a));
        break;
      }
    }
  }
}

double factorial(int n)
{
  double f = 1.0;
  for (int k = 2; k <= n; k++) f *= k;
  return f;
}

} // namespace vanex
