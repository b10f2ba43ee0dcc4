// The blade-to-blade grid file of a section: a two-dimensional multi-block grid in the
// plot3D layout as text, one coordinate a record, with the blade grid (plain, clustered
// or the sting grid assembled from its pieces) and the background grid (see BladeGrid.h).
#include <string>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Units.h"
#include "vanex/BladeGrid.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// Block 1 of the sting mode: per line the top straight piece, the section rows between
// the sting curves, and the bottom piece; m' less the sting length, then theta.
void write_sting_block(int unit, const BladeGridBlocks& b, int ile)
{
  const GridState& g = grid_state();
  const int n = ile - b.le_pos;
  for (int pass = 0; pass < 2; pass++)
  {
    const bool m = pass == 0;
    const Grid& sting = m ? g.stinggrid_m : g.stinggrid_theta;
    const Grid& blade = m ? *b.bx : *b.by;
    const Grid& joint = m ? g.jointgrid_m : g.jointgrid_theta;
    const double shift = m ? b.sting_length : 0.0;
    for (int j = 1; j <= b.ncol; j++)
    {
      for (int k = 1; k <= g.nstingtop; k++) write_list(unit, {sting(k, j) - shift});
      for (int k = 1; k <= n; k++) write_list(unit, {sting(g.njoint + k, j) - shift});
      for (int k = 2; k <= n; k++) write_list(unit, {blade(k, j) - shift});
      for (int k = 1; k <= g.nstingbot; k++) write_list(unit, {joint(k, j) - shift});
    }
  }
}

// All values of x (imax x jmax, less shift), then all of y, one a record.
void write_block(int unit, const Grid& x, const Grid& y, int imax, int jmax, double shift)
{
  for (int j = 1; j <= jmax; j++)
    for (int i = 1; i <= imax; i++) write_list(unit, {x(i, j) - shift});
  for (int j = 1; j <= jmax; j++)
    for (int i = 1; i <= imax; i++) write_list(unit, {y(i, j)});
}

} // namespace

void write_blade_grid_file(const BladeGridBlocks& b)
{
  GridState& g = grid_state();
  const std::string name = grid_file_name("2Dbladegrid.", trim_left(b.name_suffix.view()), ".x");
  int unit = open_new_unit(name, Status::Replace, Action::Write);
  UnitCloser closer(unit);
  print_list({});
  print_list({"Writing the 2D grid to a plot3D file..."});
  print_list({});

  const bool clustered = b.spacing_mode == 2.0;
  const bool sting = b.le_switch == 2 && !clustered;
  const int ile = g.ile;
  int nb1 = clustered ? g.np_ext : b.np;
  if (sting)
  {
    nb1 = g.nstingtop + g.nstingbot + 2 * (ile - b.le_pos) - 1;
    print_list({g.nstingtop, "+", ile - b.le_pos, "+", ile - b.le_pos - 1, "+", g.nstingbot});
    print_list({});
  }
  auto smooth_blade = [&]() {
    if (b.le_switch != 1 || clustered) return;
    print_list({"Smoothing the background grid..."});
    ellip_smooth_blade(b.np, b.ncol, *b.bx, *b.by, g.smooth_tol, g.curvemesh_flag, g.kink_flag, b.le_switch);
  };
  auto block1 = [&]() {
    if (sting)
      write_sting_block(unit, b, ile);
    else
      write_block(unit, *b.bx, *b.by, nb1, b.ncol, 0.0);
  };

  if (b.bggrid_option != 0)
  {
    write_list(unit, {g.nblocks});
    write_list(unit, {nb1, b.ncol});
    if (sting)
    {
      write_list(unit, {b.imax_cut, g.jmax});
      g.imax = b.imax_cut;
    }
    else
      write_list(unit, {g.imax, g.jmax});
    smooth_blade();
    block1();
    if (sting)
      write_block(unit, *b.cx, *b.cy, g.imax, g.jmax, b.sting_length);
    else
      write_block(unit, *b.gx, *b.gy, g.imax, g.jmax, 0.0);
  }
  else
  {
    print_list({b.casename_short.trim(), " Writing the grid file for the splitter blade..."});
    print_list({});
    write_list(unit, {1});
    smooth_blade();
    write_list(unit, {nb1, b.ncol});
    block1();
  }
}

} // namespace vanex
