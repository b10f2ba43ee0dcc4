// The section thickness from B-splines: the closed symmetric quartic thickness airfoil
// built from the leading-edge, trailing-edge and maximum thicknesses (splinethick), and
// the direct thickness control that reshapes a user's quartic thickness polygon
// (splinethickcontrol).
//
// Contract:
//  - Chordwise points x (0 at the leading edge, 1 at the trailing edge), half
//    thicknesses and the thickness-control polygon are single precision; the linear
//    systems, the curve control values and the span routines are double precision.
//    Arrays are 1-based checked views of the caller's storage.
//  - Console lines go to the run time's console. splinethick stops the run
//    (GeneratorStop) for a switch other than 1 or 2 and for a singular system.
//  - splinethickcontrol keeps one value between calls: the parameter of the last
//    maximum-thickness location, in the run state (0 at the start of a run), which a
//    span whose u(t) has no degree stands on.
#ifndef VANEX_THICKNESSSPLINE_H
#define VANEX_THICKNESSSPLINE_H

#include <string_view>

#include "vanex/SectionPointTable.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

// The half thickness thk(1 .. np) at x(1 .. np) of the symmetric quartic thickness
// airfoil (18 control points, 14 spans) through 0 at the leading edge, lethk/2 and
// tethk/2 near the edges and tmax/2 at umax, with a blunt (switch 1) or sharp
// (switch 2) trailing edge. top_u/top_v receive control points 11 .. 1 and bot_u/bot_v
// control points 8 .. 18 (11 each, both running from the leading to the trailing edge);
// table(k).thick_distribution = thk(k). i_le = the last k with thk(k) < lethk/2 <
// thk(k + 1) (u_le = x(k)); i_te the last k with thk(k) > tethk/2 > thk(k + 1); 0 when
// none (u_le then unchanged). Bit 0 of develop_mode writes
// "splthickness_tec.<section>.<case>.dat".
void splinethick(Reals thk, ConstReals x, int np, float lethk, float umax, float tmax, float tethk, int& i_le,
                 int& i_te, float& u_le, int thk_distr_switch, Doubles top_u, Doubles top_v, Doubles bot_u,
                 Doubles bot_v, std::string_view casename_short, int section, int develop_mode, SectionPoints table);

// Rewrites the end control points of the quartic thickness polygon (u, v; n points) so
// that it starts at (0, 0) and ends at (1, 0) with du/dt = 0 there; when thk_distr_tag
// starts with "1", changes one control value so that dv/dt = 0 where u = umax. Then
// thk(1 .. np) = the polygon's v at x, scaled so that its largest value is tmax/2.
// With umax beyond the last span end the span window is n - 3 .. n + 1: u and v must
// then hold n + 1 values (the control tables' columns hold 20), or the run stops.
void splinethickcontrol(float umax, float tmax, int n, Reals u, Reals v, int np, ConstReals x, Reals thk,
                        std::string_view thk_distr_tag);

} // namespace vanex

#endif
