// The blade generator's run state: the one process-wide set of values that a generator
// run fills from its input files and that its routines read, with the capacities of its
// storage, the start of a run, the names derived from the input file name, and the two
// angle corrections that the blade input file reader applies.
//
// Contract:
//  - One run state per process (run_state()); one generator run uses it at a time, and
//    nothing guards it. Reals are doubles, counts 32-bit ints, flags bools.
//  - Per-section and per-table storage is created by the readers with the sizes of the
//    capacities below (or of the counts they read, where their files say so); every
//    access is checked (fortran_rt::Array1, Table), and the readers refuse a count beyond
//    a capacity by stopping the run (GeneratorStop) before anything is stored past it.
//  - begin_run sets the constants and clears every flag and option; the readers recreate
//    the storage they fill, so a second run starts from fresh values.
#ifndef VANEX_RUNSTATE_H
#define VANEX_RUNSTATE_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fortran_rt/Array1.h"
#include "fortran_rt/FixedText.h"

namespace vanex
{

// Capacities of the run state.
constexpr int max_sections = 50;            // sections = streamlines
constexpr int max_streamline_points = 500;  // points per streamline
constexpr int max_section_values = 200;     // per-section real sequences
constexpr int max_section_texts = 100;      // per-section texts
constexpr int max_edge_points = 500;        // leading- and trailing-edge curve points
constexpr int max_control_points = 100;     // spanwise control tables and their stations
constexpr int max_blend_rows = 100;
constexpr int max_control_rows = 20;        // rows of the per-section control tables

// A table of rows x columns values indexed from 1, stored by columns (a column is one
// run of values, as the readers hand columns on).
template<class T>
class Table
{
public:
  Table() = default;
  Table(int rows, int columns) : rows_(rows), columns_(columns), values_(static_cast<std::size_t>(rows) * columns) {}

  T& operator()(int i, int j)
  {
    check(i, j);
    return values_[static_cast<std::size_t>(j - 1) * rows_ + (i - 1)];
  }
  const T& operator()(int i, int j) const
  {
    check(i, j);
    return values_[static_cast<std::size_t>(j - 1) * rows_ + (i - 1)];
  }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

private:
  void check(int i, int j) const
  {
    if (i < 1 || i > rows_ || j < 1 || j > columns_)
      throw std::out_of_range("table index (" + std::to_string(i) + ", " + std::to_string(j) + ") outside (" +
                              std::to_string(rows_) + ", " + std::to_string(columns_) + ")");
  }

  int rows_ = 0, columns_ = 0;
  std::vector<T> values_;
};

using Text32 = fortran_rt::FixedText<32>;
using Text256 = fortran_rt::FixedText<256>;

struct RunState
{
  // Constants of every run.
  double pi = 0, dtor = 0, rmin = 0;

  // Mode flags of the driver's mode words, and the flags of the blade input file.
  bool develop_mode = false, xygrid_mode = false, xyzstreamlines_mode = false, two_d_mode = false;
  bool spline_angles = false;    // angles given as spanwise splines
  bool spline_inci_dev = false;  // incidence and deviation given as spanwise splines
  bool thk_spline_flag = false;  // thickness ratio scaled by a spanwise spline
  int angle_mode_4 = 0;          // 1: curvature camber (angle option 4, stored as 0)

  // Blade input file: names, row and options.
  Text256 casename;
  Text32 casename_short;
  int bladerow = 0;
  fortran_rt::FixedText<10> bladerow_tag;
  int nblades = 0;
  fortran_rt::FixedText<2> length_unit_word;
  double bsf = 0;
  int nspn = 0;  // streamlines = spanwise sections
  int angle_option = 0;
  Text256 angle_spline_keyword;
  int curv_option = 0;
  Text32 control_keyword;
  int thk_option = 0;
  fortran_rt::FixedText<16> thk_word;
  int thkmult_option = 0, le_option = 0, chord_option = 0;

  // Per-section values (capacity max_section_values; texts max_section_texts).
  std::vector<Text32> section_suffix;
  std::vector<double> in_betaZ, out_betaZ, unused_col4, chord, thk_c, inci, devn, unused_col9;
  std::vector<fortran_rt::FixedText<20>> airfoil_type;
  std::vector<double> stack_u, stack_v, grid_col8, grid_col9;
  std::vector<int> grid_col10;
  std::vector<double> umax_thk, lethk, tethk;  // nspn each

  // Leading- and trailing-edge curves in the meridional plane.
  int nle_te = 0;
  std::vector<double> xLE, rLE, xTE, rTE;

  // Stacking, the unused blending table, spanwise control tables.
  int stack_switch = 0, stack_code = 0;
  int nblend = 0, nblend_a = 0, nblend_b = 0;
  std::vector<double> blend_value;
  std::vector<int> blend_i, blend_j;
  int ncp_sweep = 0, sweep_chord_flag = 0, ncp_lean = 0, lean_chord_flag = 0;
  bool sweep_flag_given = false, lean_flag_given = false;  // column 15 of the count line not blank
  std::vector<double> span_sweep, sweep, span_lean, lean;
  int ncp_in_beta = 0, ncp_out_beta = 0, ncp_chord = 0, ncp_thk = 0;
  std::vector<double> span_in_beta, in_beta, span_out_beta, out_beta;
  std::vector<double> span_chord, chord_multiplier, span_thk, thk_multiplier;
  double hub_offset = 0, tip_offset = 0;

  // Streamlines: nsp(ia) points x_s(i, ia), r_s(i, ia).
  std::vector<int> nsp;
  Table<double> x_s, r_s;

  double turning = 0;  // the last turning of apply_deviation

  // Control inputs, per section (columns 2i - 1 and 2i of the tables: u and v).
  std::vector<int> ncp_curv, ncp_thk_dist;
  Table<double> curv_ctrl_table, thk_ctrl_table;
  fortran_rt::FixedText<16> section_tag;
  int LEdegree = 0, no_LE_segments = 0;
  std::vector<double> le_v_ratio, le_u_ext, le_xratio_top, le_xratio_bot, le_ctrl5, le_ctrl6, le_wedge_angle,
      le_leg_factor, le_ctrl9;
  Table<double> le_ctrl10;  // nspn x 2

  // Spanwise control inputs.
  int nspan_curv = 0, span_ncp_u = 0, span_ncp_cur = 0;
  Table<double> span_curv_table;
  int nspan_thk = 0, span_ncp_thk_u = 0, span_ncp_thk_v = 0;
  Table<double> span_thk_table;
  int nspan_le = 0;
  Table<double> span_le_table;
  // The spanwise tables evaluated at every section (one row per section, values from
  // column 2 on, as in the tables above).
  Table<double> span_curv_src, span_thk_src, span_le_src;

  // Thickness control: the span parameter of the last maximum-thickness location.
  float thk_max_t = 0;
};

RunState& run_state();

// The start of every run: the constants set, every flag and option cleared.
void begin_run(RunState& state);

// The corrected inlet angle: a - i for a >= 0, a + i otherwise.
double apply_incidence(double& a, double& i);
// The corrected outlet angle; stores the turning b2 - b1 in the run state: b2 + d when
// the turning is positive, b2 - d otherwise.
double apply_deviation(double& b1, double& b2, double& d);

// The text of an input file name between its last two dots (one dot: before it; none:
// empty), and the name up to and including its last "/" or "\" (empty without one).
std::string row_label_of(std::string_view name);
std::string directory_prefix_of(std::string_view name);

// A 1-based view of a sequence of the run state.
template<class T>
fortran_rt::Array1<T> view(std::vector<T>& v)
{
  return fortran_rt::Array1<T>(v);
}

} // namespace vanex

#endif
