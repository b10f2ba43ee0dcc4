// The clustered C-type blade grid with wakes: the outermost O-type line extended by 40
// wake points at each end, offset along its own normals with a tanh clustering towards
// it, and the wake parts of all lines laid again as straight rows along one wake
// direction (see BladeGrid.h).
#include <cmath>
#include <string>
#include <vector>

#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

namespace
{

constexpr int nwake = 40;
const double pi_single = static_cast<double>(3.1415927f);
const double quarter_pi_single = static_cast<double>(3.1415927f / 4.0f);

// 1 - tanh((1 - k/count) a)/tanh(a), the ratio and its rest in single precision.
double clustering(int k, int count, double a)
{
  const float q = static_cast<float>(k) / static_cast<float>(count);
  const float rest = 1.0f - q;
  return 1.0 - std::tanh(static_cast<double>(rest) * a) / std::tanh(a);
}

// Knot slopes of v over s with the end codes 999 and -999 on every run of points between
// doubled knots (points that coincide); a run of one point gets the slope 0.
void slopes_by_runs(const std::vector<float>& v, std::vector<float>& dv, const std::vector<float>& s, int n)
{
  ConstReals vv(v), ss(s);
  Reals dd(dv);
  int first = 1;
  for (int i = 2; i <= n + 1; i++)
  {
    if (i <= n && ss(i) != ss(i - 1)) continue;
    const int length = i - first;
    if (length >= 2)
      SPL_SLOPES(vv.from(first), dd.from(first), ss.from(first), length, 999.0f, -999.0f);
    else
      dd(first) = 0.0f;
    first = i;
  }
}

// Arc length, slopes and unit normals of the curve (x, y) of n points into the work
// tables; a point without a tangent gets the normal 0 and is not moved by an offset.
void line_normals(const std::vector<double>& x, const std::vector<double>& y, int n)
{
  GridState& g = grid_state();
  std::vector<float> xs(x.begin(), x.begin() + n), ys(y.begin(), y.begin() + n), s(xs.size()), dx(xs.size()),
      dy(xs.size());
  arclength(xs, ys, s, n);
  slopes_by_runs(xs, dx, s, n);
  slopes_by_runs(ys, dy, s, n);
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); k++)
  {
    g.s_table[k] = s[k];
    g.dxds_table[k] = dx[k];
    g.dyds_table[k] = dy[k];
    const double h = std::sqrt(g.dyds_table[k] * g.dyds_table[k] + g.dxds_table[k] * g.dxds_table[k]);
    const bool tangent = h > 0 && std::isfinite(h);
    g.nx_table[k] = tangent ? g.dyds_table[k] / h : 0.0;
    g.ny_table[k] = tangent ? -g.dxds_table[k] / h : 0.0;
  }
}

// The wake direction: the mean of the unit normals of the outermost line at its two
// trailing-edge ends, normalised.
void wake_direction(const Grid& fx, const Grid& fy, int np, int ncol, double& p, double& q)
{
  std::vector<double> x(static_cast<std::size_t>(np)), y(x.size());
  for (int i = 1; i <= np; i++)
  {
    x[static_cast<std::size_t>(i - 1)] = fx(i, ncol);
    y[static_cast<std::size_t>(i - 1)] = fy(i, ncol);
  }
  line_normals(x, y, np);
  const GridState& g = grid_state();
  p = (g.nx_table[0] + g.nx_table[static_cast<std::size_t>(np - 1)]) * 0.5;
  q = (g.ny_table[0] + g.ny_table[static_cast<std::size_t>(np - 1)]) * 0.5;
  const double length = std::sqrt(p * p + q * q);
  if (!(length > 0) || !std::isfinite(length))
    stop_run({{"Clustered blade grid: the normals at the trailing edge give no wake direction"}});
  p /= length;
  q /= length;
}

// The extended line: the line in its given order between two wakes of 40 points that
// run from the trailing edge outward along (p, q).
void extended_line(const Grid& bx, const Grid& by, int np, int ncol, double p, double q, double te_gap,
                   std::vector<double>& xw, std::vector<double>& yw)
{
  xw.assign(static_cast<std::size_t>(np + 2 * nwake), 0.0);
  yw.assign(xw.size(), 0.0);
  GridDoubles X(xw), Y(yw);
  X(nwake) = bx(1, ncol);
  Y(nwake) = by(1, ncol);
  for (int m = 1; m <= np; m++)
  {
    X(nwake + m) = bx(np + 1 - m, ncol);
    Y(nwake + m) = by(np + 1 - m, ncol);
  }
  X(np + nwake + 1) = bx(np, ncol);
  Y(np + nwake + 1) = by(np, ncol);
  const double factor = static_cast<double>(0.05f);
  for (int k = 1; k <= nwake - 1; k++)
  {
    const double d = clustering(k, nwake, pi_single) * te_gap * factor;
    X(nwake - k) = X(nwake + 1 - k) + p * d;
    Y(nwake - k) = Y(nwake + 1 - k) + q * d;
    X(np + nwake + 1 + k) = X(np + nwake + k) + p * d;
    Y(np + nwake + 1 + k) = Y(np + nwake + k) + q * d;
  }
}

// Lines 2..ncol: the extended line moved along its normals, in reverse order.
void offset_lines(const std::vector<double>& xw, const std::vector<double>& yw, int np, int ncol, double te_gap,
                  Grid& bx, Grid& by)
{
  const GridState& g = grid_state();
  const int n = static_cast<int>(xw.size());
  ConstGridDoubles X(xw), Y(yw), NX(g.nx_table), NY(g.ny_table);
  std::vector<double> c(xw.size()), d(xw.size());
  GridDoubles C(c), D(d);
  for (int t = 1; t <= ncol - 1; t++)
  {
    const double v = clustering(t, ncol - 1, pi_single) * te_gap * 0.5;
    for (int i = 1; i <= n; i++)
    {
      C(i) = X(i) + NX(i) * v;
      D(i) = Y(i) + NY(i) * v;
    }
    C(nwake + 1) = X(nwake + 1) + NX(nwake + 2) * v;
    D(nwake + 1) = Y(nwake + 1) + NY(nwake + 2) * v;
    C(np + nwake) = X(np + nwake) + NX(np + nwake - 1) * v;
    D(np + nwake) = Y(np + nwake) + NY(np + nwake - 1) * v;
    for (int k = 1; k <= n; k++)
    {
      bx(k, t + 1) = C(n + 1 - k);
      by(k, t + 1) = D(n + 1 - k);
    }
  }
}

} // namespace

void clustered_blade_grid(int np, int ncol, const Grid& fx, const Grid& fy, Grid& bx, Grid& by, bool develop_mode,
                          const Text32& name_suffix)
{
  const double gx = fx(2, ncol) - fx(np - 1, ncol), gy = fy(2, ncol) - fy(np - 1, ncol);
  const double te_gap = std::sqrt(gx * gx + gy * gy);
  double p = 0, q = 0;
  wake_direction(fx, fy, np, ncol, p, q);

  std::vector<double> xw, yw;
  extended_line(bx, by, np, ncol, p, q, te_gap, xw, yw);
  const int n = np + 2 * nwake;
  bx = Grid(n, ncol);
  by = Grid(n, ncol);
  for (int k = 1; k <= n; k++)
  {
    bx(k, 1) = xw[static_cast<std::size_t>(n - k)];
    by(k, 1) = yw[static_cast<std::size_t>(n - k)];
  }
  line_normals(xw, yw, n);
  offset_lines(xw, yw, np, ncol, te_gap, bx, by);

  std::vector<double> e(nwake + 1);
  const double factor = static_cast<double>(0.025f);
  for (int k = 1; k <= nwake; k++) e[static_cast<std::size_t>(k)] = clustering(k, nwake, quarter_pi_single) * te_gap * factor;
  for (int j = 1; j <= ncol; j++)
  {
    for (int k = 1; k <= nwake; k++)
    {
      bx(np + nwake + k, j) = bx(np + nwake - 1 + k, j) + e[static_cast<std::size_t>(k)] * p;
      by(np + nwake + k, j) = by(np + nwake - 1 + k, j) + e[static_cast<std::size_t>(k)] * q;
    }
    for (int m = nwake; m >= 1; m--)
    {
      bx(m, j) = bx(m + 1, j) + e[static_cast<std::size_t>(nwake + 1 - m)] * p;
      by(m, j) = by(m + 1, j) + e[static_cast<std::size_t>(nwake + 1 - m)] * q;
    }
  }
  if (develop_mode) write_grid_rows(grid_file_name("bladegrid.", name_suffix.view()), bx, by, n, ncol);
}

} // namespace vanex
