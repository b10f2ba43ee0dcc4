// The blade-to-blade grid builder of one section: the background grid of one pitch about
// the background line, the blade grid of lines offset from the section (with the sting
// grid or the clustered variant), the leading-edge correction, the containment check
// against the background grid, the smoothing and the grid file (see BladeGrid.h).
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

struct Section
{
  std::vector<double> x, y;
  int np = 0, ile = 0;
};

// The background grid G of one pitch about the line (imax x jmax), and in the sting mode
// the grid cut for the sting (cx, cy); returns K, the rows of each half.
int background_grid(int le_switch, bool develop_mode, const Text32& suffix, Grid& gx, Grid& gy,
                    Grid& cx, Grid& cy, int& imax_cut)
{
  GridState& g = grid_state();
  const int imax = g.imax, jmax = g.jmax;
  const int K = static_cast<int>(static_cast<float>(jmax - 1) * 0.5f);
  GridDoubles lm(g.bgline_m), lt(g.bgline_theta);
  print_list({"Filling the background grid points..."});
  gx = Grid(imax, jmax);
  gy = Grid(imax, jmax);
  for (int i = 1; i <= imax; i++)
  {
    gx(i, K + 1) = lm(i);
    gy(i, K + 1) = lt(i);
    for (int k = 1; k <= K; k++)
    {
      const double f = static_cast<double>(static_cast<float>(k) * (0.5f / static_cast<float>(K)));
      gx(i, K + 1 + k) = lm(i);
      gy(i, K + 1 + k) = dadd(lt(i), g.pitch * f);
      gx(i, K + 1 - k) = lm(i);
      gy(i, K + 1 - k) = lt(i) - g.pitch * f;
    }
  }
  if (develop_mode) write_grid_rows(grid_file_name("BGgrid.", suffix.view()), gx, gy, imax, jmax);
  if (le_switch != 2) return K;
  imax_cut = imax - K;
  if (g.curvemesh_flag) imax_cut = four_m_plus_one(imax_cut);
  cx = Grid(imax_cut, jmax);
  cy = Grid(imax_cut, jmax);
  for (int j = 1; j <= jmax; j++)
    for (int k = 1; k <= imax_cut; k++)
    {
      if (K + k <= imax)
      {
        cx(k, j) = gx(K + k, j);
        cy(k, j) = gy(K + k, j);
      }
      else  // beyond the background grid: its last step continued
      {
        cx(k, j) = cx(k - 1, j) + (gx(imax, j) - gx(imax - 1, j));
        cy(k, j) = cy(k - 1, j) + (gy(imax, j) - gy(imax - 1, j));
      }
    }
  return K;
}

struct LineInputs
{
  int ncol, ile, le_pos, le_switch;
  double spacing_mode, offset_percent, offset_height, cellwidth;
};

// Lines 1..ncol of the blade grid in both orders, offset from the working copy.
void blade_lines(Section& w, const LineInputs& in, Grid& bx, Grid& by, Grid& fx, Grid& fy)
{
  GridState& g = grid_state();
  const int np = w.np;
  bx = Grid(np, in.ncol);
  by = Grid(np, in.ncol);
  fx = Grid(np, in.ncol);
  fy = Grid(np, in.ncol);
  auto store = [&](int line) {
    for (int i = 1; i <= np; i++)
    {
      bx(i, line) = w.x[static_cast<std::size_t>(np - i)];
      by(i, line) = w.y[static_cast<std::size_t>(np - i)];
      fx(i, line) = w.x[static_cast<std::size_t>(i - 1)];
      fy(i, line) = w.y[static_cast<std::size_t>(i - 1)];
    }
  };
  store(1);
  const std::vector<double> x0 = w.x, y0 = w.y;
  std::vector<float> xs(w.x.begin(), w.x.end()), ys(w.y.begin(), w.y.end()), s(xs.size()), dx(xs.size()),
      dy(xs.size());
  arclength(xs, ys, s, np);
  SPL_SLOPES(xs, dx, s, np, 999.0f, -999.0f);
  SPL_SLOPES(ys, dy, s, np, 999.0f, -999.0f);
  for (std::size_t k = 0; k < xs.size(); k++)
  {
    g.s_table[k] = s[k];
    g.dxds_table[k] = dx[k];
    g.dyds_table[k] = dy[k];
  }
  const bool clustered = in.spacing_mode == 2.0;
  GridDoubles x(w.x), y(w.y);
  for (int t = 1; t <= in.ncol - 1; t++)
  {
    const double d = grid_offset_distance(t, in.ncol, in.spacing_mode, in.offset_percent, in.offset_height,
                                          in.cellwidth);
    ConstGridDoubles bxv = clustered ? ConstGridDoubles(x0) : ConstGridDoubles(x);
    ConstGridDoubles byv = clustered ? ConstGridDoubles(y0) : ConstGridDoubles(y);
    offset_curve_normal(x, y, bxv, byv, g.dxds_table, g.dyds_table, d, np, t, in.ile, in.le_pos, in.le_switch);
    if (x(1) != x(np) && y(1) != y(np))
    {
      x(1) = x(np) = (x(1) + x(np)) * 0.5;
      y(1) = y(np) = (y(1) + y(np)) * 0.5;
    }
    store(t + 1);
  }
}

// Rows of the blade grid copied into the sting grid between its top and bottom parts.
void copy_into_sting(const Grid& bx, const Grid& by, int ncol, int ile, int le_pos)
{
  GridState& g = grid_state();
  const int n = ile - le_pos, nj = g.njoint;
  for (int j = 1; j <= ncol; j++)
  {
    for (int k = 1; k <= n; k++)
    {
      g.stinggrid_m(nj + k, j) = bx(ile + le_pos + k - 1, j);
      g.stinggrid_theta(nj + k, j) = by(ile + le_pos + k - 1, j);
    }
    for (int k = 2; k <= n; k++)
    {
      g.stinggrid_m(nj + n + k - 1, j) = bx(k, j);
      g.stinggrid_theta(nj + n + k - 1, j) = by(k, j);
    }
  }
}

// Points N - 5 .. N + 1 of lines 3..ncol evenly on the segment between N - 6 and N + 2;
// skipped when that window does not lie within the lines.
void correct_leading_edge(Grid& bx, Grid& by, int rows, int ncol, int n)
{
  if (n - 6 < 1 || n + 2 > rows) return;
  for (int j = 3; j <= ncol; j++)
    for (Grid* g : {&bx, &by})
    {
      Grid& X = *g;
      X(n - 2, j) = add_mul(X(n - 6, j), X(n + 2, j), 0.5);
      X(n - 4, j) = add_mul(X(n - 6, j), X(n - 2, j), 0.5);
      X(n - 5, j) = add_mul(X(n - 6, j), X(n - 4, j), 0.5);
      X(n - 3, j) = add_mul(X(n - 4, j), X(n - 2, j), 0.5);
      X(n, j) = add_mul(X(n - 2, j), X(n + 2, j), 0.5);
      X(n - 1, j) = add_mul(X(n - 2, j), X(n, j), 0.5);
      X(n + 1, j) = add_mul(X(n, j), X(n + 2, j), 0.5);
    }
}

// The outermost blade line against the bottom and top rows of the background grid; a
// blade grid reaching either is moved by 3 cellwidth away from it.
void check_containment(Grid& by, int rows, int ncol, const Grid& gy, double cellwidth)
{
  GridState& g = grid_state();
  g.bg_top_hit = g.bg_bottom_hit = false;
  for (int i = 1; i <= rows; i++)
    for (int k = 1; k <= g.imax; k++)
    {
      if (by(i, ncol) >= gy(k, g.jmax))
        g.bg_top_hit = true;
      else if (by(i, ncol) <= gy(k, 1))
        g.bg_bottom_hit = true;
    }
  if (!g.bg_top_hit && !g.bg_bottom_hit) return;
  const std::string dashes(59, '-');
  print_list({});
  print_list({dashes});
  print_list({"Grid Error: "});
  print_list({dashes});
  print_list({g.bg_top_hit ? "Blade grid outside the top background grid !"
                           : "Blade grid outside the bottom background grid !"});
  print_list({"Grid correction: Translating the blade grid by 3*cellwidth."});
  print_list({dashes});
  const double move = g.bg_top_hit ? -3 * cellwidth : 3 * cellwidth;
  for (int j = 1; j <= ncol; j++)
    for (int i = 1; i <= rows; i++) by(i, j) += move;
}

// The section moved in m' by mprime_ref - mprime_origin; with pin_leading_edge its
// leading-edge point is placed at mprime_ref exactly.
void working_copy(Section& w, ConstGridDoubles x, ConstGridDoubles y, double origin, double ref, bool pin_leading_edge)
{
  w.x.resize(static_cast<std::size_t>(w.np));
  w.y.resize(w.x.size());
  for (int i = 1; i <= w.np; i++)
  {
    w.x[static_cast<std::size_t>(i - 1)] = x(i);
    w.y[static_cast<std::size_t>(i - 1)] = y(i);
  }
  if (pin_leading_edge) w.x[static_cast<std::size_t>(w.ile - 1)] = origin;
  for (double& v : w.x) v = v - origin + ref;
}

// The odd point count of the grid; stops on counts the grid tables cannot take.
int checked_count(int np, int nblades, bool clustered)
{
  if (nblades < 1) stop_run({{"Blade-to-blade grid: the blade count must be positive, nblades: ", nblades}});
  const int np_odd = np % 2 == 0 ? np - 1 : np;
  if (np_odd > max_grid_points || (clustered && np_odd + 80 > max_grid_points))
    stop_run({{"Blade-to-blade grid: more section points than the grid tables hold, np: ", np_odd}});
  return np_odd;
}

// The background line of the option: 2 curvemesh, 1 bgline_curvature, any other the
// routine of the last section that chose one.
void background_line(const Section& w, int option, bool develop_mode, double ref, double origin, double lref,
                     const Text32& suffix)
{
  GridState& g = grid_state();
  g.nblocks = 2;
  g.kink_flag = true;
  if (option == 2) g.curvemesh_flag = true;
  if (option == 1) g.curvemesh_flag = false;
  if (g.curvemesh_flag)
    curvemesh(g.imax, g.jmax, w.x, w.y, w.ile, w.np, develop_mode, ref, origin, lref, g.pitch, suffix.view());
  else
    bgline_curvature(g.imax, g.jmax, w.x, w.y, w.ile, w.np, lref, g.pitch);
}

} // namespace

void bladegrid2D(GridDoubles x_in, GridDoubles y_in, int& np, int nblades, double lref, double offset_height,
                 const Text32& name_suffix, int le_switch, int le_pos, double spacing_mode,
                 const Text32& casename_short, double mprime_ref, double /*unused13*/, double mprime_origin,
                 double mprime_extra, double /*unused16*/, double /*unused17*/, double /*unused18*/,
                 double /*unused19*/, double& sting_length, double jcells_in, double offset_percent, int bggrid_option,
                 const Text32& /*text24*/, bool develop_mode)
{
  GridState& g = grid_state();
  const bool clustered = spacing_mode == 2.0;
  print_list({"Creating the grid..."});
  const int np_odd = checked_count(np, nblades, clustered);
  g.smooth_tol = static_cast<double>(1e-6f);
  g.pitch = static_cast<double>(6.2831855f) / nblades;
  print_list({"pitch: ", g.pitch});
  print_list({});

  Section w;
  np = np_odd;
  w.np = np;
  w.ile = g.ile = static_cast<int>(static_cast<float>(np + 1) * 0.5f);
  const int ile = w.ile;
  working_copy(w, x_in, y_in, mprime_origin, mprime_ref, true);

  Grid gx, gy, cx, cy;
  int imax_cut = 0;
  g.nblocks = 1;
  if (bggrid_option != 0)
  {
    background_line(w, bggrid_option, develop_mode, mprime_ref, mprime_origin, lref, name_suffix);
    background_grid(le_switch, develop_mode, name_suffix, gx, gy, cx, cy, imax_cut);
  }

  int jcells = 10;
  if (!clustered)
  {
    jcells = static_cast<int>(jcells_in);
    print_list({"jcells: ", jcells});
    if (jcells < 0) stop_run({{"Blade-to-blade grid: the cell count must not be negative, jcells: ", jcells}});
  }
  const int ncol = g.ncol = 4 * jcells + 1;
  if (le_switch == 2)
  {
    int np_sting = np;
    stingcurves(x_in, y_in, np_sting, ile, sting_length, le_pos, offset_height, spacing_mode, mprime_origin,
                mprime_ref, mprime_extra, lref, ncol, name_suffix.view(), develop_mode, offset_percent);
  }
  working_copy(w, x_in, y_in, mprime_origin, mprime_ref, false);

  const double cellwidth = 2 * lref / 50;
  Grid bx, by, fx, fy;
  blade_lines(w, {ncol, ile, le_pos, le_switch, spacing_mode, offset_percent, offset_height, cellwidth}, bx, by, fx,
              fy);
  if (le_switch == 2) copy_into_sting(bx, by, ncol, ile, le_pos);
  g.np_ext = np + 80;
  if (clustered) clustered_blade_grid(np, ncol, fx, fy, bx, by, develop_mode, name_suffix);
  const int rows = clustered ? g.np_ext : np;
  if (le_switch == 1) correct_leading_edge(bx, by, rows, ncol, ile + le_pos);
  if (bggrid_option != 0 && le_switch != 2) check_containment(by, rows, ncol, gy, cellwidth);
  if (develop_mode && !clustered && le_switch != 2)
    write_grid_rows(grid_file_name("bladegrid.", name_suffix.view()), bx, by, np, ncol);
  if (bggrid_option == 2)
  {
    print_list({"Smoothing the background grid..."});
    ellip_smooth_background(g.imax, g.jmax, gx, gy, g.smooth_tol, g.curvemesh_flag, g.kink_flag);
  }

  write_blade_grid_file({np, ncol, imax_cut, le_pos, le_switch, bggrid_option, spacing_mode, sting_length,
                         casename_short, name_suffix, &bx, &by, &gx, &gy, &cx, &cy});
  if (bggrid_option == 1)
  {
    g.bgline_m.clear();
    g.bgline_theta.clear();
  }
}

} // namespace vanex
