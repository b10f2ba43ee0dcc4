// The three-dimensional blade: every two-dimensional section placed on its streamline at
// its leading-edge m' plus the spanwise sweep, mapped to axial and radial coordinates,
// turned by the spanwise lean and converted to Cartesian coordinates; the blade point
// file, the three-dimensional throat, mouth and exit lines, the actual chords, and the
// mean lines with the two periodic walls.
//
// Contract:
//  - BladeSections holds what the section loop of a run leaves for this stage: the point
//    count np of the closed sections (odd; point (np + 1) / 2 is the leading edge), the
//    stagger of each section in radians, the blade's own leading- and trailing-edge m',
//    the line points (12 values a section: throat, mouth and exit line ends, as (m',
//    theta) pairs), and the section data records (field, section) that this stage fills
//    in fields 6 (actual chord), 7 (dm) and 8 (dtheta).
//  - The sections are read from the section outline table (SectionBuilder.h), the
//    streamlines and leading edges from the meridional geometry, sweep, lean and the
//    other options from the run state.
//  - Writes "blade3d.<case>.dat" (header "np nspn", then nspn x np lines of bsf x, y, z)
//    and the mean-line files of write_meanline_sec_csv; every file is closed on return.
//  - Stops (GeneratorStop, after the message): a blade count below 1, a span that the
//    span rule leaves unset, equal hub and casing leading edges, fewer than two sweep or
//    lean control points, and the stops of the routines called.
#ifndef VANEX_BLADE3D_H
#define VANEX_BLADE3D_H

#include <vector>

#include "vanex/BladeThroat.h"
#include "vanex/MeridionalGeometry.h"
#include "vanex/RunState.h"

namespace vanex
{

struct BladeSections
{
  int np = 0;
  std::vector<double> stagger, blade_le, blade_te;
  Table<float> line_points;     // (1..12, section)
  Table<double> section_data;   // (1..15, section)
  std::vector<int> throat_index, throat_counts;
  std::vector<ThroatLabel> throat_location;
  // Filled by build_3d_blade: the throat, mouth and exit line lengths, not scaled by bsf.
  std::vector<double> throat_length, mouth_length, exit_length;

  explicit BladeSections(int nspn = 0);
};

// Stops the run when the blade count is below 1 (the pitch and the periodic walls divide
// by it).
void check_blade_count(int nblades);

void build_3d_blade(const RunState& s, const Meridional& m, BladeSections& b);

} // namespace vanex

#endif
