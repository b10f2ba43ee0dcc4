// The meridional geometry of a blade row: the m' coordinate along every streamline, the
// hub and tip offsets, the cubic splines of the streamlines and of the leading- and
// trailing-edge curves, where the streamlines meet those curves, the span of every
// section, the streamline slope angles, the spanwise B-spline distributions, the values
// each section hands to the section builder, and the blade volume.
//
// Contract:
//  - Meridional holds what one generator run computes here; the driver owns it for the
//    run (a fresh one per run). Reals are doubles; the spline routines compute in single
//    precision and the values handed to them and back keep their numeric values.
//  - Indices count from 1: streamline ia = section ia (1 = hub, nspn = casing), point k.
//  - The steps read the run state (RunState.h) and run in the order of their numbers;
//    they print on the run time's console, one list-directed line per message.
//  - Stops (GeneratorStop, after the message): equal hub and casing leading-edge radii
//    (or x, for the non-axial span) when a span needs them; spanwise control points of
//    fewer than two rows; and the stops of the routines called.
#ifndef VANEX_MERIDIONALGEOMETRY_H
#define VANEX_MERIDIONALGEOMETRY_H

#include <vector>

#include "vanex/RunState.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

// A spline curve of two coordinates over one parameter, in single precision.
struct CurveSpline
{
  std::vector<float> s, x, xs, r, rs;
  int n = 0;

  float x_at(float t) const;
  float r_at(float t) const;
  float dx_at(float t) const;
  float dr_at(float t) const;
};

struct Meridional
{
  // Streamlines (point, streamline), their point counts, m' and slopes dx/dm', dr/dm'.
  Table<double> xm{max_streamline_points, max_sections}, rm{max_streamline_points, max_sections};
  Table<double> mprime{max_streamline_points, max_sections};
  Table<double> xslope{max_streamline_points, max_sections}, rslope{max_streamline_points, max_sections};
  std::vector<int> nsp;
  // The streamline splines of x and r over m', made once the offsets are in.
  std::vector<CurveSpline> streamline;
  // The leading- and trailing-edge curves over their arc length.
  CurveSpline le_curve, te_curve;

  // Per section.
  std::vector<double> xle, rle, xte, rte, msle, mste, chordm, span, phi_s_in, phi_s_out;
  Table<double> radius_table;  // (section, 1: rle, 2: rte)
  int i_slope = 0, ile = 0, ite = 0;
  bool le_axial = false, le_nonaxial = false, te_axial = false, te_nonaxial = false;
  bool span_set = false;

  // Spanwise distributions at every section.
  bool stagger_spline = false;
  std::vector<double> chord_multiplier, stagger, thk_multiplier;
};

// The values one section hands to the section builder.
struct SectionInputs
{
  double sinl = 0, sext = 0, chord = 0, stagger = 0, thk_c = 0;
};

// The curve spline of a polyline over its arc length (slopes with the end codes 999 and
// -999).
CurveSpline edge_curve_spline(ConstDoubles x, ConstDoubles r, int n);

// Step 1: streamlines copied from the run state, points below rmin dropped, m'.
void streamline_mprime(const RunState& s, Meridional& m);
// Step 2: the refined hub handed to the hub offset under the tag "interpolated".
void interpolated_hub_offset(const RunState& s, const Meridional& m);
// Steps 3 and 4: streamline slopes, then the hub and tip offsets, then the splines.
void streamline_splines(const RunState& s, Meridional& m);
// Steps 5 to 7: leading- and trailing-edge points, the file "LE_TE_intersection.<case>.dat".
void edge_intersections(const RunState& s, Meridional& m);
// Steps 8 to 11: i_slope, ile and ite, span and meridional chord, streamline angles.
void spans_and_angles(const RunState& s, Meridional& m);
// The span rule: |rle(i) - rle(1)| / |rle(nspn) - rle(1)| when `radial` (else with xle).
void compute_spans(const RunState& s, Meridional& m, bool radial);
// Step 12: the spanwise B-spline distributions (may change the run state's angles).
void spanwise_distributions(RunState& s, Meridional& m);
// Step 13 for section js, over the values of the section before: an angle option or a
// chord option without a rule keeps the slopes or the chord that `in` holds.
void section_inputs(const RunState& s, const Meridional& m, int js, SectionInputs& in);
// Step 14: field 15 of the section data records.
void blade_volume(const RunState& s, const Meridional& m, Table<double>& section_data);

// Values of the uniform cubic B-spline of n control points (span, value) at the targets;
// fewer than two control points stop the run naming `what`.
std::vector<double> spanwise_at(const char* what, ConstDoubles span, ConstDoubles value, int n,
                                const std::vector<double>& targets);

} // namespace vanex

#endif
