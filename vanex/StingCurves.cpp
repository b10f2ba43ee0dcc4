// The sting curves of a section's leading edge: a straight piece resampled at a quarter
// of the background cell on each side, continued by the section's own points, with the
// offset family of each curve and the sheared joint grid made from it (see BladeGrid.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

using fortran_rt::print_list;

namespace
{

void bound(int count, int first, int last, const std::string& what)
{
  if (count < first || count > last)
    stop_run({{"Sting curves: " + what + " outside " + std::to_string(first) + ".." + std::to_string(last) + ":",
               count}});
}

struct Curve
{
  std::vector<double> m, th;
  int size() const { return static_cast<int>(m.size()); }
};

// The straight piece of `count` points from point a towards point b of the section,
// theta on the line through the two, the last theta that of point b.
void straight_piece(Curve& c, ConstGridDoubles x, ConstGridDoubles y, int a, int b, int count)
{
  const double slope = (y(b) - y(a)) / (x(b) - x(a)), intercept = y(a) - slope * x(a);
  const double step = (x(b) - x(a)) / (count - 1);
  for (int k = 1; k <= count; k++)
  {
    double m = x(a) + (k - 1) * step;
    c.m.push_back(m);
    c.th.push_back(slope * m + intercept);
  }
  c.th.back() = y(b);
}

// Arc length, slopes and unit normals of the curve into the grid state's work tables.
void curve_normals(const Curve& c)
{
  GridState& g = grid_state();
  const int n = c.size();
  std::vector<float> m(c.m.begin(), c.m.end()), th(c.th.begin(), c.th.end()), s(m.size()), dm(m.size()),
      dth(m.size());
  arclength(m, th, s, n);
  SPL_SLOPES(m, dm, s, n, 999.0f, -999.0f);
  SPL_SLOPES(th, dth, s, n, 999.0f, -999.0f);
  for (int i = 0; i < n; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i);
    g.s_table[k] = s[k];
    g.dxds_table[k] = dm[k];
    g.dyds_table[k] = dth[k];
    const double h = std::sqrt(g.dxds_table[k] * g.dxds_table[k] + g.dyds_table[k] * g.dyds_table[k]);
    g.nx_table[k] = g.dyds_table[k] / h;
    g.ny_table[k] = -g.dxds_table[k] / h;
  }
}

// The offset family of the curve: column 1 the curve; column c moved by sign d n from
// column c - 1 (cumulative) or from the curve.
void offset_family(const Curve& c, Grid& fm, Grid& ft, int ncol, double sign, bool cumulative, double spacing_mode,
                   double offset_percent, double offset_height, double D)
{
  const GridState& g = grid_state();
  const int n = c.size();
  fm = Grid(n, ncol);
  ft = Grid(n, ncol);
  for (int i = 1; i <= n; i++)
  {
    fm(i, 1) = c.m[static_cast<std::size_t>(i - 1)];
    ft(i, 1) = c.th[static_cast<std::size_t>(i - 1)];
  }
  for (int col = 2; col <= ncol; col++)
  {
    const double d = grid_offset_distance(col - 1, ncol, spacing_mode, offset_percent, offset_height, D);
    const int from = cumulative ? col - 1 : 1;
    for (int i = 1; i <= n; i++)
    {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      fm(i, col) = fm(i, from) + sign * d * g.nx_table[k];
      ft(i, col) = ft(i, from) + sign * d * g.ny_table[k];
    }
  }
}

// The joint grid of a curve of n points from its offset family: row i is curve point
// n + 1 - i, sheared column by column; the rows of the straight piece are blended back
// to column 1 towards the leading-edge end.
void joint_grid(const Grid& fm, const Grid& ft, int n, int ncol, int nstraight, double shift, Grid& jm, Grid& jt)
{
  jm = Grid(n, ncol);
  jt = Grid(n, ncol);
  const double dth = (ft(n, ncol) - ft(n, 1)) / (ncol - 1);
  for (int col = 1; col <= ncol; col++)
  {
    const double e = fm(n, 1) - fm(n, col);
    for (int i = 1; i <= n; i++)
    {
      jm(i, col) = fm(n + 1 - i, 1) + (shift - e);
      jt(i, col) = ft(n + 1 - i, 1) + (col - 1) * dth;
    }
  }
  for (int col = 1; col <= ncol; col++)
    for (int k = 0; k <= nstraight - 1; k++)
    {
      const int r = n - nstraight + 1 + k;
      jm(r, col) += static_cast<double>(k) / (nstraight - 1) * (jm(r, 1) - jm(r, col));
    }
}

struct SideInputs
{
  int ncol;
  double spacing_mode, offset_percent, offset_height, D, shift;
};

// The offset family and the joint grid of one sting curve, into the grid state's joint grid.
void joint_side(const Curve& c, const SideInputs& in, double sign, bool cumulative, int nstraight)
{
  GridState& g = grid_state();
  Grid fm, ft;
  curve_normals(c);
  offset_family(c, fm, ft, in.ncol, sign, cumulative, in.spacing_mode, in.offset_percent, in.offset_height, in.D);
  joint_grid(fm, ft, c.size(), in.ncol, nstraight, in.shift, g.jointgrid_m, g.jointgrid_theta);
}

// The straight piece from point ile -+ 1 towards ile -+ 2, continued by the section points
// up to ile -+ (le_pos - 1).
Curve sting_curve(ConstGridDoubles x, ConstGridDoubles y, int ile, int le_pos, int count, int side)
{
  Curve c;
  straight_piece(c, x, y, ile + side, ile + 2 * side, count);
  for (int k = 3; k <= le_pos - 1; k++)
  {
    c.m.push_back(x(ile + side * k));
    c.th.push_back(y(ile + side * k));
  }
  return c;
}

} // namespace

double grid_offset_distance(int t, int ncol, double spacing_mode, double offset_percent, double offset_height,
                            double cell)
{
  if (spacing_mode == 2.0)
  {
    const float q = static_cast<float>(t) / static_cast<float>(ncol - 1);
    const float rest = 1.0f - q;
    const double pi = static_cast<double>(3.1415927f);
    return (1.0 - std::tanh(static_cast<double>(rest) * pi) / std::tanh(pi)) * (2 * cell);
  }
  return static_cast<double>(static_cast<float>(offset_percent) / 100.0f) * (offset_height / ncol);
}

void stingcurves(ConstGridDoubles x, ConstGridDoubles y, int& np, int ile, double& sting_length, int le_pos,
                 double offset_height, double spacing_mode, double mprime_origin, double mprime_ref,
                 double mprime_extra, double lref, int ncol, std::string_view name_suffix, bool write_dev_files,
                 double offset_percent)
{
  GridState& g = grid_state();
  print_list({"Le before translation: ", x(ile)});
  const double D = 2 * lref / 50;
  sting_length = mprime_extra - mprime_origin - lref;
  print_list({"Sting Length: ", sting_length});

  int top = static_cast<int>((x(ile - 2) - mprime_origin) / (0.25 * D));
  int bot = static_cast<int>((x(ile + 2) - mprime_origin) / (0.25 * D));
  int ntotal = top + bot + 2 * ile - 7;
  switch (((ntotal % 4) + 4) % 4)
  {
  case 0: bot += 1; ntotal += 1; break;
  case 2: bot -= 1; ntotal -= 1; break;
  case 3: top -= 1; bot -= 1; ntotal -= 2; break;
  default: break;
  }
  print_list({"Total points(4n+1): ", ntotal});
  bound(top, 2, max_grid_points, "nstingtop");
  bound(bot, 2, max_grid_points, "nstingbot");
  bound(ncol, 2, max_grid_points, "ncol");
  bound(le_pos, 3, std::min(ile, np - ile + 1), "le_pos");
  const int ntopsting = top + le_pos - 3, nbotsting = bot + le_pos - 3;
  bound(ntopsting, 1, max_grid_points, "top sting curve length");
  bound(nbotsting, 1, max_grid_points, "bottom sting curve length");
  np += top + bot;
  g.nstingtop = top;
  g.nstingbot = bot;

  const Curve tc = sting_curve(x, y, ile, le_pos, top, -1), bc = sting_curve(x, y, ile, le_pos, bot, 1);
  const std::string suffix(fortran_rt::trim_right(name_suffix));
  const SideInputs in{ncol, spacing_mode, offset_percent, offset_height, D, mprime_ref - mprime_origin};
  joint_side(tc, in, -1.0, true, top);
  print_list({"nstingtop:", top});
  print_list({"nstingbot:", bot});
  print_list({ntopsting});
  g.njoint = ntopsting;
  print_list({"njoint-nstingtop, njoint: ", g.njoint - top, g.njoint});
  g.stinggrid_m = Grid(ntotal, ncol);
  g.stinggrid_theta = Grid(ntotal, ncol);
  for (int col = 1; col <= ncol; col++)
    for (int i = 1; i <= ntopsting; i++)
    {
      g.stinggrid_m(i, col) = g.jointgrid_m(ntopsting + 1 - i, col);
      g.stinggrid_theta(i, col) = g.jointgrid_theta(ntopsting + 1 - i, col);
    }
  if (write_dev_files)
    write_plot3d_grid("topstingcurve." + suffix + ".x", g.jointgrid_m, g.jointgrid_theta, ntopsting, ncol);

  for (std::vector<double>* t : {&g.s_table, &g.dxds_table, &g.dyds_table, &g.nx_table, &g.ny_table})
    std::fill(t->begin(), t->end(), 0.0);
  joint_side(bc, in, 1.0, spacing_mode != 2.0, bot);
  g.njoint = nbotsting;
  for (int col = 1; col <= ncol; col++)
    for (int i = 1; i <= nbotsting; i++)
    {
      g.stinggrid_m(ntotal + 1 - i, col) = g.jointgrid_m(i, col);
      g.stinggrid_theta(ntotal + 1 - i, col) = g.jointgrid_theta(i, col);
    }
  if (write_dev_files)
    write_plot3d_grid("botstingcurve." + suffix + ".x", g.jointgrid_m, g.jointgrid_theta, nbotsting, ncol);
}

} // namespace vanex
