// The blade-to-blade grids of the blade generator: the grid state that the grid routines
// share, the background line (curvemesh, bgline_curvature), the sting curves, the
// elliptic smoothers, the offset of a curve along its normals, the small grid writers,
// and the builder bladegrid2D with its clustered variant and its grid file.
//
// Contract:
//  - Grids are Tables of m' (or x) and theta values, first index along a grid line
//    running fastest, indexed from 1; curves are 1-based views. Every access is checked:
//    a count larger than the storage throws std::out_of_range instead of reaching past it.
//  - One grid state per process (grid_state()); one generator run uses it at a time and
//    nothing guards it. It is not cleared by begin_run: curvemesh_flag and the normal
//    tables keep their values from one section, and one run, to the next.
//  - Console messages are list-directed records on the run time's console; files are
//    created or replaced and closed before the routine returns.
//  - A condition the routines cannot go on from (a count outside its range, a division by
//    zero of the sizing, a background line that cannot be classified) prints its lines
//    and throws GeneratorStop; nothing is written past a work table. Index windows of the
//    local smoothing steps that do not fit into their line are skipped.
#ifndef VANEX_BLADEGRID_H
#define VANEX_BLADEGRID_H

#include <string>
#include <string_view>
#include <vector>

#include "fortran_rt/Array1.h"
#include "vanex/RunState.h"

namespace vanex
{

using Grid = Table<double>;
using GridDoubles = fortran_rt::Array1<double>;
using ConstGridDoubles = fortran_rt::Array1<const double>;

// Room of the shared work tables (arc length, slopes, normals) of the grid routines.
constexpr int max_grid_points = 1000;

struct GridState
{
  double pitch = 0;
  int ile = 0, imax = 0, jmax = 0, ncol = 0, np_ext = 0, nblocks = 0;
  std::vector<double> bgline_m, bgline_theta;  // the background line
  bool curvemesh_flag = false, kink_flag = false;
  double smooth_tol = 0;
  bool bg_top_hit = false, bg_bottom_hit = false;

  // Sting grid: the top and bottom joint grids, and the bottom one alone.
  Grid stinggrid_m, stinggrid_theta, jointgrid_m, jointgrid_theta;
  int nstingtop = 0, nstingbot = 0, njoint = 0;

  int offset_window = 0;  // the smoothing window of offset_curve_normal's last mode-1 call

  // Work tables of max_grid_points values: arc length, slopes, unit normals.
  std::vector<double> s_table, dxds_table, dyds_table, nx_table, ny_table;

  GridState();
};

GridState& grid_state();

// ---- Grid helpers and small writers -------------------------------------------------

// Moves the curve (m_in, th_in) by d along its unit normals (dth/ds, -dm/ds)/|.| into
// (m_out, th_out), which may be the inputs themselves. With mode 1 the window index
// k2 + k3 is remembered, and for k1 > 2 the normals of the seven points around it are
// blended linearly between the normals at idx - 6 and idx + 2 (skipped when that window
// does not lie within 1..n).
void offset_curve_normal(GridDoubles m_out, GridDoubles th_out, ConstGridDoubles m_in, ConstGridDoubles th_in,
                         ConstGridDoubles dmds, ConstGridDoubles dthds, double d, int n, int k1, int k2, int k3,
                         int mode);

inline double add_mul(double a, double b, double c) { return (a + b) * c; }
inline double dadd(double a, double b) { return a + b; }

// "skip", the sizes, one record of m' per grid line i, "Y coordinates", one record of
// theta per i.
void write_grid_rows(std::string_view name, const Grid& m, const Grid& th, int imax, int jmax);
// "skip", "skip", then n records m'(i) theta(i).
void write_xy_file(std::string_view name, ConstGridDoubles m, ConstGridDoubles th, int n);
// 1, the sizes, and one record of all m' values followed by all theta values.
void write_plot3d_grid(std::string_view name, const Grid& m, const Grid& th, int imax, int jmax);
// A circular-arc test shape about points n and np, written to "ellipblade.dat". With n
// below 2 the m' values are kept; a point beyond the circle's reach lies on its diameter.
void ellipblade(GridDoubles m_out, GridDoubles th_out, ConstGridDoubles m, ConstGridDoubles th, int np, int n);

// n brought to the form 4m + 1: n + 1, n, n - 1 or n - 2 for n mod 4 = 0, 1, 2, 3.
int four_m_plus_one(int n);

// The distance between offset line t - 1 and t of ncol lines: with spacing_mode 2.0 the
// tanh-clustered 2 cell (1 - tanh(pi (1 - t/(ncol - 1)))/tanh(pi)), otherwise
// offset_percent/100 (single precision) times offset_height/ncol.
double grid_offset_distance(int t, int ncol, double spacing_mode, double offset_percent, double offset_height,
                            double cell);

// The file name prefix + text without its trailing blanks (+ ending), cut at 32
// characters.
std::string grid_file_name(std::string_view prefix, std::string_view text, std::string_view ending = "");

// ---- Elliptic smoothing -------------------------------------------------------------

// Kink smoothing of the bottom and top rows (kink_flag), then the elliptic iteration
// (smooth_flag).
void ellip_smooth_background(int imax, int jmax, Grid& x, Grid& y, double tol, bool smooth_flag, bool kink_flag);
// The elliptic iteration when smooth_flag is set or mode is 1; spare plays no part.
void ellip_smooth_blade(int imax, int jmax, Grid& x, Grid& y, double tol, bool smooth_flag, bool spare, int mode);

// Five passes of the kink smoothing of row r around point c; points c - 6 and c + 6 stay
// fixed. Skipped when c - 6 .. c + 6 does not lie within 1..imax.
void smooth_kink(Grid& x, Grid& y, int imax, int r, int c);

// The Winslow iteration by Gauss-Seidel sweeps; boundary points stay.
void elliptic_iteration(int imax, int jmax, Grid& x, Grid& y, double tol);

// ---- Background line ----------------------------------------------------------------

// The background line from the uniform mean line of the section (x, y) with straight
// upstream and downstream stretches; sets imax, jmax and the line of imax points (a
// line whose point count is a multiple of 4 gets one more downstream point). The
// developer files hold m' - m_sub + m_add. Stops when a side has fewer than 2 points.
void curvemesh(int& imax, int& jmax, ConstGridDoubles x, ConstGridDoubles y, int ile, int np, bool write_dev_files,
               double m_sub, double m_add, double lref, double theta_extent, std::string_view name_suffix);

// The background line of one-cell steps through the extremum of the section's mean line;
// sets imax, jmax and the line. Stops when the mean line cannot be classified or when its
// cell counts leave a piece without a step.
void bgline_curvature(int& imax, int& jmax, ConstGridDoubles x, ConstGridDoubles y, int ile, int np, double lref,
                      double pitch);

// ---- Sting curves -------------------------------------------------------------------

// The top and bottom sting curves with their offset families and joint grids; fills the
// sting grid of the grid state, increases np and sets sting_length. Stops when a
// straight piece would have fewer than 2 or more than max_grid_points points, when a
// curve reaches outside the section or beyond the work tables, or when ncol < 2.
void stingcurves(ConstGridDoubles x, ConstGridDoubles y, int& np, int ile, double& sting_length, int le_pos,
                 double offset_height, double spacing_mode, double mprime_origin, double mprime_ref,
                 double mprime_extra, double lref, int ncol, std::string_view name_suffix, bool write_dev_files,
                 double offset_percent);

// ---- The grid builder -----------------------------------------------------------------

// The blade-to-blade grid of one section: the background grid (bggrid_option 1 or 2), the
// blade grid of ncol lines (plain, sting or clustered), the grid file
// "2Dbladegrid.<suffix>.x" and, in developer mode, "BGgrid.<suffix>" and
// "bladegrid.<suffix>". An even np is reduced by one and written back. The unused
// positions of the call list are kept so that the call reads as the section builder's.
// Stops when nblades < 1, np (or np + 80 clustered) exceeds max_grid_points, or jcells < 0.
void bladegrid2D(GridDoubles x, GridDoubles y, int& np, int nblades, double lref, double offset_height,
                 const Text32& name_suffix, int le_switch, int le_pos, double spacing_mode,
                 const Text32& casename_short, double mprime_ref, double unused13, double mprime_origin,
                 double mprime_extra, double unused16, double unused17, double unused18, double unused19,
                 double& sting_length, double jcells, double offset_percent, int bggrid_option, const Text32& text24,
                 bool develop_mode);

// The clustered C-type blade grid with wakes that replaces the blade grid bx, by (np x
// ncol, reversed point order) by np + 80 x ncol; fx, fy are the lines in the given order.
void clustered_blade_grid(int np, int ncol, const Grid& fx, const Grid& fy, Grid& bx, Grid& by, bool develop_mode,
                          const Text32& name_suffix);

// What the grid file of a section needs of the builder.
struct BladeGridBlocks
{
  int np = 0, ncol = 0, imax_cut = 0, le_pos = 0, le_switch = 0, bggrid_option = 0;
  double spacing_mode = 0, sting_length = 0;
  Text32 casename_short, name_suffix;
  Grid* bx = nullptr;
  Grid* by = nullptr;
  const Grid* gx = nullptr;
  const Grid* gy = nullptr;
  const Grid* cx = nullptr;
  const Grid* cy = nullptr;
};

// Writes "2Dbladegrid.<suffix>.x" (suffix trimmed on both sides, the name cut at 32), with
// the smoothing of the blade grid that the plain leading-edge mode asks for.
void write_blade_grid_file(const BladeGridBlocks& blocks);

} // namespace vanex

#endif
