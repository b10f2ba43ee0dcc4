// Surface_Compute_AlignedPartialAtPole: at a pole of a surface one parameter (the pole
// direction k) sits at its low or high limit and the whole range of the other parameter o
// maps to one point. A curve that leaves the pole does so in one 3-D direction, and of all
// values of o one makes the surface's partial along k point that way; this finds it, so
// that the coarse curve-on-surface mapping can give a pole sample the (u, v) that carries
// the curve smoothly into the surface. Private to the curve projection of this folder.
//
// The pole tangent at x is the k-partial at (k: the pole's limit, o: x), negated at a high
// pole so that it points into the surface, and made unit length. Four tangents at thirds of
// the o-range bracket the direction; the bracket is then narrowed by interpolating in the
// angles, at most 100 passes, until its two tangents are within
// Tolerance::SameAngle_Radians of each other.
//
// Result: w receives the value of o on every return (the middle of the o-range first).
// 2065 (Nonlocalsing_surface) when two neighbouring scan tangents both lie along D (the
// pole is not a point), logging "Surface_Compute_AlignedPartialAtPole:  Non-localized
// singularity in one parameter!\n"; 2054 (Not_converging) when 100 passes do not close the
// bracket, logging "Surface_Compute_AlignedPartialAtPole:  Unable to converge!\n" (both at
// error level); otherwise the latest error of the partial evaluations, normally 0.
#ifndef RQ_SRC_SURFACES_SURFACEALIGNEDPARTIALATPOLE_H
#define RQ_SRC_SURFACES_SURFACEALIGNEDPARTIALATPOLE_H

#include <cstdint>

#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class Surface;

// atLow: the pole at the low limit of k (else the high one); k: 0 = u, 1 = v; D: the
// direction in which the curve leaves the pole, of any length.
Error Surface_Compute_AlignedPartialAtPole(Surface const* surface, bool atLow, std::uint8_t k,
                                           Vector3D const& D, double* w);

} // namespace RQ

#endif
