// The grid state's instance, the offset of a curve along its normals, and the small
// writers of curves and grids (see BladeGrid.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/ListDirected.h"
#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"

namespace vanex
{

using namespace fortran_rt;

// The five tables get their full length of max_grid_points here, zero-filled, so an index up to
// that limit needs no resizing later.
GridState::GridState()
  : s_table(max_grid_points, 0.0), dxds_table(max_grid_points, 0.0), dyds_table(max_grid_points, 0.0),
    nx_table(max_grid_points, 0.0), ny_table(max_grid_points, 0.0)
{
}

GridState& grid_state()
{
  // The instance is built on the first call and lives until the program ends, so what one routine
  // stores in it is still there for the next one.
  static GridState state;
  return state;
}

std::string grid_file_name(std::string_view prefix, std::string_view text, std::string_view ending)
{
  // Blanks are trimmed from the end of the middle part alone. The limit of 32 characters applies
  // to the joined name, so a long text shortens or removes the ending.
  std::string name = std::string(prefix) + std::string(trim_right(text)) + std::string(ending);
  return name.substr(0, std::min<std::size_t>(name.size(), 32));
}

void offset_curve_normal(GridDoubles m_out, GridDoubles th_out, ConstGridDoubles m_in, ConstGridDoubles th_in,
                         ConstGridDoubles dmds, ConstGridDoubles dthds, double d, int n, int k1, int k2, int k3,
                         int mode)
{
  std::vector<double> nmv(static_cast<std::size_t>(std::max(n, 0))), ntv(nmv);
  GridDoubles nm(nmv), nt(ntv);
  for (int i = 1; i <= n; i++)
  {
    double h = std::sqrt(dthds(i) * dthds(i) + dmds(i) * dmds(i));
    nm(i) = dthds(i) / h;
    nt(i) = -dmds(i) / h;
  }
  if (mode == 1)
  {
    // A reference into the shared grid state: the window index outlives the call, and it is set
    // even when the guard below leaves the normals alone.
    int& idx = grid_state().offset_window;
    idx = k2 + k3;
    if (k1 > 2 && idx - 6 >= 1 && idx + 2 <= n)
      for (GridDoubles* v : {&nm, &nt})
      {
        // Repeated halving puts a straight ramp between the fixed ends idx - 6 and idx + 2. With 0
        // and 0.8 there, idx - 2 becomes 0.4, idx - 4 0.2 and idx 0.6, then the odd offsets 0.1,
        // 0.3, 0.5 and 0.7. Each line uses values set above it, so the order matters.
        GridDoubles& c = *v;
        c(idx - 2) = (c(idx - 6) + c(idx + 2)) * 0.5;
        c(idx - 4) = (c(idx - 6) + c(idx - 2)) * 0.5;
        c(idx) = (c(idx - 2) + c(idx + 2)) * 0.5;
        c(idx - 5) = (c(idx - 6) + c(idx - 4)) * 0.5;
        c(idx - 3) = (c(idx - 4) + c(idx - 2)) * 0.5;
        c(idx - 1) = (c(idx - 2) + c(idx)) * 0.5;
        c(idx + 1) = (c(idx) + c(idx + 2)) * 0.5;
      }
  }
  for (int i = 1; i <= n; i++)
  {
    m_out(i) = m_in(i) + d * nm(i);
    th_out(i) = th_in(i) + d * nt(i);
  }
}

void write_grid_rows(std::string_view name, const Grid& m, const Grid& th, int imax, int jmax)
{
  int unit = open_new_unit(trim_right(name), Status::Replace, Action::Write);
  {
    UnitCloser closer(unit);
    write_list(unit, {"skip"});
    write_list(unit, {imax, jmax});
    for (int i = 1; i <= imax; i++)
    {
      std::vector<Item> row;
      for (int j = 1; j <= jmax; j++) row.emplace_back(m(i, j));
      write_list(unit, row);
    }
    // An empty record for the console, not for the file: the theta header follows the last m row
    // directly.
    print_list({});
    write_list(unit, {"Y coordinates"});
    for (int i = 1; i <= imax; i++)
    {
      std::vector<Item> row;
      for (int j = 1; j <= jmax; j++) row.emplace_back(th(i, j));
      write_list(unit, row);
    }
  }
  print_list({});
}

void write_xy_file(std::string_view name, ConstGridDoubles m, ConstGridDoubles th, int n)
{
  int unit = open_new_unit(trim_right(name), Status::Replace, Action::Write);
  {
    UnitCloser closer(unit);
    write_list(unit, {"skip"});
    write_list(unit, {"skip"});
    for (int i = 1; i <= n; i++) write_list(unit, {m(i), th(i)});
  }
  print_list({});
}

void write_plot3d_grid(std::string_view name, const Grid& m, const Grid& th, int imax, int jmax)
{
  int unit = open_new_unit(trim_right(name), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  write_list(unit, {1});
  write_list(unit, {imax, jmax});
  // Everything goes out as one record, all m before all theta, with i running fastest: m(1,1),
  // m(2,1), ..., m(1,2).
  std::vector<Item> values;
  for (const Grid* g : {&m, &th})
    for (int j = 1; j <= jmax; j++)
      for (int i = 1; i <= imax; i++) values.emplace_back((*g)(i, j));
  write_list(unit, values);
}

void ellipblade(GridDoubles m_out, GridDoubles th_out, ConstGridDoubles m, ConstGridDoubles th, int np, int n)
{
  for (int i = 1; i <= np; i++) m_out(i) = m(i);
  // Even steps replace the first n points: with m(1) = m(np) = 1, m(n) = 0 and n = 5 they are 1,
  // 0.75, 0.5, 0.25, 0. The test on n keeps n - 1 from dividing by zero.
  if (n >= 2)
    for (int i = 1; i <= n; i++) m_out(i) = m(1) - (i - 1) * (m(np) - m(n)) / (n - 1);
  const double centre = (m(np) + m(n)) * 0.5, level = (th(np) + th(n)) * 0.5;
  for (int i = 1; i <= np; i++)
  {
    double c = m_out(i) - centre;
    // A half circle of radius 0.5 about the centre; fmax holds the root's argument at 0 for points
    // further out than that.
    th_out(i) = std::sqrt(std::fmax(0.25 - c * c, 0.0)) + level;
  }
  for (int i = 1; i <= n; i++) th_out(i) = -th_out(i);
  write_xy_file("ellipblade.dat", m_out, th_out, np);
}

} // namespace vanex
