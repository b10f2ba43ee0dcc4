// The streamline curve files of the flow path and the hub and tip offset streamlines:
// the hub, casing and interior streamlines laid into the plane y = 0 as dimensional
// curve files, and the first or last streamline moved outwards along its meridional
// normal, with its files, its new m' coordinates and slopes.
//
// Contract:
//  - Streamline values are doubles, 1-based checked views of n points; bsf scales the
//    dimensional records (x bsf, a single-precision 0, r bsf), list-directed, one a point.
//    Every file is created or replaced and closed before the routine returns; <case> and
//    <tag> are the texts without trailing blanks, names held in 80 characters.
//  - hub_offset_streamline / tip_offset_streamline move point i by d along the unit normal
//    (r_m, -x_m) / |.| (hub) or against it (tip), write "hub-offset.<tag>.dat" and
//    "hub-offset-dimlss.<tag>.dat" (tip: "tip-offset..."), and hand back the moved curve
//    in x, r, its slopes (SPL_SLOPES in single precision, end codes 999 and -999) in x_m,
//    r_m and its m' in m_prime. A point whose two slopes are zero (no normal) and a moved
//    segment whose end radii sum to zero stop the run (GeneratorStop) before any file is
//    written or any value changed.
#ifndef VANEX_STREAMLINEFILES_H
#define VANEX_STREAMLINEFILES_H

#include <string_view>

#include "vanex/SplineToolkit.h"

namespace vanex
{

void write_hub_casing_curves(ConstDoubles hub_x, ConstDoubles hub_r, int n_hub, ConstDoubles casing_x,
                             ConstDoubles casing_r, int n_casing, int nstreamlines, double bsf,
                             std::string_view casename);

// "streamlines<j>.<case>.sldcrv".
void write_streamline_curves(ConstDoubles x, ConstDoubles r, int n, double bsf, std::string_view casename, int j);

void hub_offset_streamline(Doubles m_prime, Doubles x, Doubles r, Doubles x_m, Doubles r_m, double d, int n,
                           double bsf, std::string_view tag);
void tip_offset_streamline(Doubles m_prime, Doubles x, Doubles r, Doubles x_m, Doubles r_m, double d, int n,
                           double bsf, int nstreamlines, std::string_view tag);

} // namespace vanex

#endif
