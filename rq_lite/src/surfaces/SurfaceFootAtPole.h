// Surface_Aim_FootAtPole: at a pole of a surface (the parameter k at its low or high limit,
// every value of the other parameter o giving one point: a sphere's pole, a cone's apex, a
// cusp of a spindle torus) a search for the nearest point of P may stop with any value of
// o. Where a stretch of a curve has the pole as its nearest point (the cone of points
// beyond a spindle torus's cusp) neighbouring points then take values scattered over the
// whole range, and a fit in (u, v) through them splits into that noise. This gives such a
// foot the pole's limit as k and as o the value whose inward k-partial at the pole points
// most nearly along P minus the pole: P's own angle round the axis of a surface of
// revolution. Private to the curve projection of this folder (the coarse mapping's samples
// and the projected-curve function's feet).
//
// A foot counts as at the pole when its point lies within Tolerance::SamePoint_ of the
// surface's point at (k: the pole's limit, o: the foot's o), the pole on the side of the
// middle of k's range where the foot lies. The direction is undefined where the inward
// partials at the ends and twelfths of the o-range bring the pole nearer P by amounts
// within Tolerance::SamePoint_ of each other: P on the pole's axis (or at the pole), or a
// horn torus's centre, where every inward partial lies along the axis. There the second
// partials along k are asked the same way, and o is the value at which the surface bends
// most nearly towards P (at a horn torus's centre each tube circle bends away from the
// axis into its own half-plane: P's angle round the axis); where they leave it undefined
// too (P on the axis; a cone's apex, whose second partials vanish) the foot is kept.
//
// Surface_FootAtPoleStands tells whether a foot p at a pole is a nearest point of P that
// lies on no boundary: the surface closes at the pole, and leaves it in every direction of
// the fan of its inward partials there; the pole is nearest to first order when none of
// them leads towards P. True when p lies at a pole (as above) and the largest component of
// P minus the pole along an inward partial (unit) is at most `allowance`; false otherwise
// (P beside the pole's axis of a sphere, whose surface leaves the pole towards it). A point
// in the cone beyond a spindle torus's cusp lies off the normal line of the cusp's every u,
// by as much as its distance from the cusp times the angle to the cone's side, yet the cusp
// is its nearest point. `directed` (may be null) is set to whether the inward partials
// define the direction there (false too where p is not at a pole): at a horn torus's
// centre they do not, and a foot there that stands to first order need not be nearest.
//
// Result of Surface_Aim_FootAtPole: true when p changed: its (u, v) in end1.s, its point end1.P (the surface's at the
// new parameters) and its distance; false, p unchanged, when the foot is not at a pole,
// neither the first nor the second partials define the direction, or an evaluation fails. Logs nothing; keeps no state.
#ifndef RQ_SRC_SURFACES_SURFACEFOOTATPOLE_H
#define RQ_SRC_SURFACES_SURFACEFOOTATPOLE_H

#include <cstdint>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{

class Surface;

// limits: the surface's limits; atLowPole / atHighPole / direction: its Inquire_Poles
// answers; P: the point whose foot p is (p.end1 on the surface).
bool Surface_Aim_FootAtPole(Surface const* surface, IntervalVector2D const& limits, bool atLowPole, bool atHighPole,
                            std::uint8_t direction, Vector3D const& P, IsectProjPoint& p);
bool Surface_FootAtPoleStands(Surface const* surface, IntervalVector2D const& limits, bool atLowPole,
                              bool atHighPole, std::uint8_t direction, Vector3D const& P, IsectProjPoint const& p,
                              double allowance, bool* directed = nullptr);

} // namespace RQ

#endif
