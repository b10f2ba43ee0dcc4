// The background line of a section from its uniform mean line: the two surfaces split at
// the leading edge, every second point of each resampled at uniform m', averaged, and
// extended by straight upstream and downstream stretches (see BladeGrid.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/ListDirected.h"
#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// A developer curve file: two "skip" records (then the console line, when given) and the
// points (m - m_sub + m_add, theta).
void write_curve(const std::string& name, const std::vector<double>& m, const std::vector<double>& th, double m_sub,
                 double m_add, const char* console_line = nullptr)
{
  int unit = open_new_unit(name, Status::Replace, Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {"skip"});
  write_list(unit, {"skip"});
  if (console_line) print_list({console_line});
  for (std::size_t k = 0; k < m.size(); k++) write_list(unit, {m[k] - m_sub + m_add, th[k]});
}

} // namespace

int four_m_plus_one(int n)
{
  switch (((n % 4) + 4) % 4)
  {
  case 0: return n + 1;
  case 2: return n - 1;
  case 3: return n - 2;
  default: return n;
  }
}

void curvemesh(int& imax, int& jmax, ConstGridDoubles x, ConstGridDoubles y, int ile, int np, bool write_dev_files,
               double m_sub, double m_add, double lref, double theta_extent, std::string_view name_suffix)
{
  const int np_side = static_cast<int>(static_cast<float>(ile + ile % 2) * 0.5f);
  print_list({"half np_side for curvemesh: ", np_side});
  if (np_side < 2) stop_run({{"curvemesh: fewer than 2 points on a side of the section, np_side: ", np_side}});
  const std::string suffix(trim_right(name_suffix));
  const std::size_t ns = static_cast<std::size_t>(np_side);

  std::vector<double> uv(ns), bm(ns), bt(ns), tm(ns), tt(ns), btu(ns, 0.0), ttu(ns, 0.0), mean(ns);
  GridDoubles u(uv);
  u(1) = x(ile);
  u(np_side) = x(1);
  const double step = std::fabs(x(ile) - x(1)) / (np_side - 1);
  for (int k = 2; k <= np_side; k++) u(k) = u(k - 1) + step;
  u(1) = x(ile);
  u(np_side) = x(1);

  // Bottom curve: from the leading edge towards point np, ending at point 1.
  for (int k = 1; k <= np_side; k++)
  {
    bm[k - 1] = x(ile + 2 * (k - 1));
    bt[k - 1] = y(ile + 2 * (k - 1));
  }
  bm[ns - 1] = x(1);
  bt[ns - 1] = y(1);
  curve_line_intersection(bt, bm, np_side, uv, btu, np_side);
  if (write_dev_files)
  {
    write_curve("botcurve." + suffix, bm, bt, m_sub, m_add);
    print_list({});
    write_curve("uniformbotcurve." + suffix, uv, btu, m_sub, m_add, "Bottom curve: xmean, y");
  }
  print_list({});

  // Top curve: from the leading edge towards point 1.
  for (int k = 1; k <= np_side; k++)
  {
    tm[k - 1] = x(ile - 2 * (k - 1));
    tt[k - 1] = y(ile - 2 * (k - 1));
  }
  curve_line_intersection(tt, tm, np_side, uv, ttu, np_side);
  for (std::size_t k = 0; k < ns; k++) mean[k] = (btu[k] + ttu[k]) * 0.5;
  if (write_dev_files)
  {
    write_curve("topcurve." + suffix, tm, tt, m_sub, m_add);
    print_list({});
    print_list({"Top curve: xmean, y"});
    write_curve("uniformtopcurve." + suffix, uv, ttu, m_sub, m_add);
    print_list({});
    print_list({"Uniform meanline: xmean, ymean"});
    write_curve("uni_meanline." + suffix, uv, mean, m_sub, m_add);
  }
  print_list({});

  imax = 21;
  const int K = static_cast<int>(theta_extent / (2 * lref / 20));
  jmax = 4 * K + 1;
  const int j1 = static_cast<int>(static_cast<float>(jmax - 1) * 0.5f), j2 = j1 + 1;
  print_list({"imax x jmax begin: ", imax, jmax});
  print_list({"np_side,j1,j2 :", np_side, j1, j2});

  const int n = np_side + 5 * j1;
  print_list({"j1 + np_side + (dwnstrm*j1)", n});
  imax = four_m_plus_one(n);
  // A line of 4m points is one short of imax: the downstream stretch gets one more point.
  const int npoints = std::max(n, imax);
  GridState& g = grid_state();
  g.bgline_m.assign(static_cast<std::size_t>(npoints), 0.0);
  g.bgline_theta.assign(static_cast<std::size_t>(npoints), 0.0);
  GridDoubles lm(g.bgline_m), lt(g.bgline_theta);
  const double h = static_cast<double>(0.025f) * lref;
  for (int l = 1; l <= j2; l++)
  {
    lm(l) = x(ile) - h * (j1 - l + 1);
    lt(l) = y(ile);
  }
  for (int l = j2; l <= j1 + np_side; l++)
  {
    lm(l) = u(l - j1);
    lt(l) = mean[static_cast<std::size_t>(l - j1 - 1)];
  }
  for (int l = j1 + np_side + 1; l <= npoints; l++)
  {
    lm(l) = x(np) + h * (l - j1 - np_side);
    lt(l) = y(np);
  }
  print_list({"imax x jmax final: ", imax, "x", jmax});
  print_list({});
}

} // namespace vanex
