// The steps of the section builder shared between its two units: the per-call arrays,
// the default section's camber, thickness, surfaces and leading edge, the spline data
// file and the placement of an outline. Internal to the section builder.
#ifndef VANEX_SECTIONBUILDERSTEPS_H
#define VANEX_SECTIONBUILDERSTEPS_H

#include <vector>

#include "vanex/SectionBuilder.h"
#include "vanex/SectionPointTable.h"

namespace vanex
{

// The per-call arrays of one bladegen call, zeroed.
struct SectionWork
{
  std::vector<float> u, camber, slope, angle, thickness, multiplier;
  std::vector<float> upper_x, upper_y, lower_x, lower_y;
  std::vector<float> x, y;  // the closed outline
  std::vector<SectionPoint> table;
  // Control-point copies of this section (chord positions and values).
  std::vector<float> curv_X, curv_K, thk_U, thk_V;
  std::vector<double> mult_X, mult_Y;
  // Work arrays of the curvature camber line (0-based, n - 2 entries).
  std::vector<float> slope_b, camber_b, bnd;
  int np = 0;

  SectionWork();
};

// The section text: the section number in two columns, left-justified.
fortran_rt::FixedText<20> section_number_text(int section);

// The default camber line and the curvature-control camber line (camber and slope).
void default_camber_line(SectionBuildArgs& a, SectionState& st, SectionWork& w);
void curvature_camber_line(SectionBuildArgs& a, SectionState& st, SectionWork& w);

// Multiplier, thickness, surfaces, leading edge, closed outline and placement of "sect1".
void build_default_section(SectionBuildArgs& a, SectionState& st, SectionWork& w);

// Stacks the outline, turns it by `angle`, scales it, stores it in the section outline
// table and writes the blade coordinate file with the scale `file_scale`. The default
// section also writes "uvblade.<suffix>" (develop mode) and prints chrd after stacking.
void place_outline(SectionBuildArgs& a, SectionState& st, SectionWork& w, float angle, float scale,
                   float file_scale, bool default_section);

void write_spline_data_file(const SectionBuildArgs& a, const SectionState& st, const SectionWork& w);

} // namespace vanex

#endif
