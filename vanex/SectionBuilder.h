// The two-dimensional section builder bladegen: one blade section in the blade-to-blade
// plane from its airfoil type word (circle, the S809 and Clark tables, a four-digit NACA
// number, the default section "sect1" from a camber line and a thickness distribution,
// or an airfoil coordinate file), stacked, turned by the stagger and scaled to the chord;
// stored in the section outline table, written to "blade.<suffix>", with its fields of the
// section data record, its mean line and throat, and on request its blade-to-blade grid.
//
// Contract:
//  - Single precision inside; the run-wide inputs are doubles and keep their values. The
//    section state, the section outline table and the caller's tables are process-wide or
//    caller-owned data: one section is built at a time (single-threaded).
//  - SectionBuildArgs holds the call's inputs and outputs in the order of the builder's
//    call; views and tables must cover the section number (checked). The updated sinl,
//    sext (default section) and stagger (converted to radians by the coordinate families)
//    are written back into it, as are np, le_x, te_x and the throat outputs.
//  - The closed outline runs from the trailing edge over the upper surface to the
//    leading edge and back over the lower surface; the built sections have 241 points.
//  - Stops of the run (GeneratorStop, after printing the message): a four-character type
//    word that is not four digits; with le_option 1 or 2 a leading-edge position le_pos
//    (the thickness routine's i_le) outside 2..121; an outline of more points than the
//    section outline table holds; and the stops of the routines called.
//  - For the coordinate families (circle, tables, NACA, file) the camber angles and the
//    stagger handed to the throat are not defined by the shape: they are set to 0, with a
//    console line, so the record angles and the Zweifel coefficient are 0.
//  - Files: see bladegen. Developer files only with develop_mode. Console lines are
//    list-directed records.
#ifndef VANEX_SECTIONBUILDER_H
#define VANEX_SECTIONBUILDER_H

#include <array>
#include <string>

#include "fortran_rt/FixedText.h"
#include "vanex/LESpline.h"
#include "vanex/RunState.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

constexpr int section_construction_points = 121;  // points per surface
constexpr int section_curve_points = 241;         // 2 x 121 - 1
constexpr int max_section_outline_points = 1000;
constexpr int section_data_fields = 15;

// The values the section routines share from one call to the next.
struct SectionState
{
  float pi = 0;
  int np = 0;
  float camber_le_fraction = 0, camber_te_fraction = 0;
  float thk_c = 0, umax = 0, lethk = 0, tethk = 0, le_ratio = 0, te_ratio = 0;
  float sinl = 0, sext = 0;            // copies of the slopes at entry
  float inlet_angle = 0, exit_angle = 0;
  int control_count = 0;
  float chrd = 0, sang = 0, area = 0, pitch = 0;
  int i_le = 0, i_te = 0, le_pos = 0;
  float uin_le = 0;
  std::array<double, 11> ucp_top{}, vcp_top{}, ucp_bot{}, vcp_bot{};
  std::array<float, 7> le_angles{}, le_values{};
  float stingl = 0;
  float min_throat = 0;
  fortran_rt::FixedText<20> section_text;
  int naca_number = 0;
};

SectionState& section_state();

// The placed outlines of every section: x(point, section), y(point, section), 1000
// points of 50 sections.
struct SectionOutlines
{
  Table<float> x{max_section_outline_points, max_sections}, y{max_section_outline_points, max_sections};
};

SectionOutlines& section_outlines();

struct SectionBuildArgs
{
  double grid_datum = 0;
  double thk_c = 0;
  double sinl = 0, sext = 0;  // in/out
  double chord = 0;
  int section = 1;
  Text32 section_suffix;
  fortran_rt::FixedText<20> airfoil_type;
  double stagger = 0;  // degrees in; radians out for the coordinate families
  int stack_code = 0;
  int chord_option = 0;
  ConstDoubles stack_u{nullptr, 0}, stack_v{nullptr, 0};
  int stack_switch = 0;
  int nspn = 0, nblades = 0;
  int curv_option = 0, thkmult_option = 0, le_option = 0;
  int np = 0;  // out
  fortran_rt::Array1<const int> ncp_curv{nullptr, 0}, ncp_thk{nullptr, 0};
  const Table<double>* curv_ctrl = nullptr;  // columns 2 j - 1 (positions) and 2 j (values)
  const Table<double>* thk_ctrl = nullptr;
  int curvature_camber_flag = 0;
  ConstDoubles lethk{nullptr, 0}, tethk{nullptr, 0};
  LEControls le_controls{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}};
  StingData sting_data{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}};
  int thk_option = 0;
  fortran_rt::FixedText<16> thk_word;
  ConstDoubles umax{nullptr, 0};
  ConstDoubles stingl{nullptr, 0};
  std::string sting_mode;  // run-mode text of the sting ("dev": its developer files)
  int LE_Degree = 0, no_LE_segments = 0;
  Table<double>* section_data = nullptr;  // (field 1..15, section)
  double bsf = 1;
  Table<float>* throat_lines = nullptr;  // (1..12: throat, mouth, exit lines, section)
  fortran_rt::Array1<int> throat_index{nullptr, 0};
  int n_normal_distance = 0;                           // the count of the last section built
  fortran_rt::Array1<int> throat_counts{nullptr, 0};   // every section's own count
  Text32 casename;
  bool pass_through = false;
  bool develop_mode = false;
  double le_x = 0, te_x = 0;  // out
  double grid_m_ref = 0, grid_data2 = 0;
  int i_slope = 0;
  ConstDoubles jcells{nullptr, 0}, offset_percent{nullptr, 0};
  fortran_rt::Array1<const int> bggrid_option{nullptr, 0};
  bool grid_flag = false;
};

// Builds section args.section (see the contract). Files: "blade.<suffix>" always;
// "uvnaca.dat" / "uvairfoil.dat" for section 1 of the NACA / coordinate-file family;
// "compare.<case>.txt" with le_option not 0; "splinedata_section.<sec>.<case>.dat" with
// curv_option not 0; in develop mode "topcurve.", "botcurve.", "uvblade." + suffix,
// "thick_Multi_cp.<sec>.<case>.txt", "thk_CP.<sec>.<case>.dat", "thk_dist.<sec>.<case>.dat";
// and the files of the routines called.
void bladegen(SectionBuildArgs& args);

} // namespace vanex

#endif
