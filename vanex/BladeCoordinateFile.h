// The blade coordinate file of a two-dimensional section, "blade.<secname>": the name
// tag, the inlet and outlet slopes, half the scale length (twice) and the pitch, then the
// closed outline one point a line; the outline's trailing edge closed on the way.
//
// Contract:
//  - The outline x, y (1-based checked views, np points, single precision) runs from the
//    trailing edge round the leading edge back to the trailing edge. Its ends are set to
//    their midpoint when the airfoil type has exactly four characters (trailing blanks
//    dropped) or when the ends differ in both x and y; the changed ends are returned.
//  - pitch = 2 pi / nblades with 2 pi the single-precision 6.2831854820251465, divided in
//    double; x_mid = x of the middle point ((np + 1) / 2, np / 2 for an even np), x_last
//    = x(np), both after the closing.
//  - The file "blade." + trimmed secname, the name cut at 32 characters, is created or
//    replaced and closed. The header's reals are written F19.16 with one blank after
//    each (asterisks for a value that does not fit); the points as list-directed doubles,
//    from point skip + 1 on (every caller passes skip 0). Nothing is checked.
#ifndef VANEX_BLADECOORDINATEFILE_H
#define VANEX_BLADECOORDINATEFILE_H

#include "fortran_rt/FixedText.h"
#include "vanex/RunState.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

void write_blade_coordinates(Reals x, Reals y, int np, int nblades, int skip, float sinl, float sext, float scale,
                             const Text32& secname, int section, float& pitch, double& x_mid, double& x_last,
                             const fortran_rt::FixedText<20>& airfoil_type);

} // namespace vanex

#endif
