// Stacking of a two-dimensional blade section: the section's area and area centroid, and
// the shift that brings the section's stacking point to the origin.
//
// Contract:
//  - Single precision throughout; arrays are 1-based views (checked).
//  - The stacking position is (u, v): u in percent of the chord (u = 200: the area
//    centroid), v in percent of the local half thickness above (+) or below (-) the
//    mean line. stack_mode 0 takes it from stack_code = sign(v) (1000 u + |v|), mode 1
//    from stack_u and stack_v; any other mode keeps the previous call's pair (0, 0
//    before the first call). The pair and the last stacking ordinate are process-wide
//    state kept from call to call (the generator runs on one thread).
//  - stack_section prints its progress lines on the run time's console as list-directed
//    records; it never stops the run.
#ifndef VANEX_SECTIONSTACKING_H
#define VANEX_SECTIONSTACKING_H

#include "vanex/SplineToolkit.h"

namespace vanex
{

// Area (positive counter-clockwise) and centroid of the polygon x(1..np), y(1..np),
// closed from point np to point 1, by edge midpoints: A = sum dx ym, xc = sum xm dx ym / A,
// yc = sum ym dx ym / 2 / A (dx = x(i) - x(i + 1)). A polygon of zero area gives 0, 0, 0.
void section_area_centroid(int np, ConstReals x, ConstReals y, float& area, float& xc, float& yc);

// Shifts x(1..np), y(1..np) so that the stacking point becomes the origin and writes the
// section area to `area`. For u = 200 the stacking point is the area centroid; otherwise
// its abscissa is u / 100 x(1), and its ordinate 0 for v = 0, else the mean line of the
// surfaces (xtop, ytop) and (xbot, ybot) (at least (np + 1) / 2 points each, x
// increasing), interpolated linearly at that abscissa, plus v / 100 of the local half
// thickness. An abscissa outside the surface points is extrapolated from their first two
// points. The surface lists are not shifted. le_switch 2 only adds the line "LE with
// sting.".
void stack_section(Reals x, Reals y, ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int np,
                   int stack_mode, int stack_code, float stack_u, float stack_v, float& area, int le_switch);

} // namespace vanex

#endif
