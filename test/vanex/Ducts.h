// Test helpers of the meridional geometry: a run state loaded with handmade streamlines
// and leading- and trailing-edge curves, and the meridional steps run on it with the
// console captured.
#ifndef TEST_VANEX_DUCTS_H
#define TEST_VANEX_DUCTS_H

#include <string>
#include <utility>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/MeridionalGeometry.h"
#include "vanex/RunState.h"

namespace vanex_test
{

using Polyline = std::vector<std::pair<double, double>>;  // (x, r) points

// A run state of the given streamlines (hub first) and edge curves of equal point
// counts; every other value cleared, bsf 1, 12 blades.
inline vanex::RunState& load_duct(const std::vector<Polyline>& streamlines, const Polyline& le, const Polyline& te)
{
  using namespace vanex;
  RunState& s = run_state();
  begin_run(s);
  s.nspn = static_cast<int>(streamlines.size());
  s.casename = "duct";
  s.casename_short = "duct";
  s.bsf = 1;
  s.nblades = 12;
  s.length_unit_word = "mm";
  s.nsp.assign(max_sections, 0);
  s.x_s = Table<double>(max_streamline_points, max_sections);
  s.r_s = Table<double>(max_streamline_points, max_sections);
  for (int ia = 1; ia <= s.nspn; ia++)
  {
    const Polyline& p = streamlines[static_cast<std::size_t>(ia - 1)];
    s.nsp[static_cast<std::size_t>(ia - 1)] = static_cast<int>(p.size());
    for (std::size_t k = 0; k < p.size(); k++)
    {
      s.x_s(static_cast<int>(k + 1), ia) = p[k].first;
      s.r_s(static_cast<int>(k + 1), ia) = p[k].second;
    }
  }
  s.nle_te = static_cast<int>(le.size());
  for (std::vector<double>* v : {&s.xLE, &s.rLE, &s.xTE, &s.rTE}) v->assign(max_edge_points, 0.0);
  for (std::size_t k = 0; k < le.size(); k++)
  {
    s.xLE[k] = le[k].first;
    s.rLE[k] = le[k].second;
    s.xTE[k] = te[k].first;
    s.rTE[k] = te[k].second;
  }
  for (std::vector<double>* v : {&s.span_sweep, &s.sweep, &s.span_lean, &s.lean, &s.span_in_beta, &s.in_beta,
                                 &s.span_out_beta, &s.out_beta, &s.span_chord, &s.chord_multiplier, &s.span_thk,
                                 &s.thk_multiplier})
    v->assign(max_control_points, 0.0);
  for (std::vector<double>* v : {&s.in_betaZ, &s.out_betaZ, &s.chord, &s.thk_c}) v->assign(max_section_values, 0.0);
  return s;
}

// Steps 1 to 11 of the meridional geometry; the console they print.
inline std::string run_meridional(vanex::Meridional& m)
{
  using namespace vanex;
  const RunState& s = run_state();
  CapturedConsole console;
  streamline_mprime(s, m);
  streamline_splines(s, m);
  edge_intersections(s, m);
  spans_and_angles(s, m);
  return console.str();
}

// A straight streamline at radius r from x = x0 to x1 in n points.
inline Polyline axial(double r, double x0 = -1, double x1 = 2, int n = 7)
{
  Polyline p;
  for (int k = 0; k < n; k++) p.emplace_back(x0 + (x1 - x0) * k / (n - 1), r);
  return p;
}

// A straight line of three points from a to b.
inline Polyline segment(std::pair<double, double> a, std::pair<double, double> b)
{
  return {a, {(a.first + b.first) / 2, (a.second + b.second) / 2}, b};
}

} // namespace vanex_test

#endif
