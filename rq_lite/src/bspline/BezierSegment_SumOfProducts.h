// The sum over coordinates of products of Bezier functions that the distance searches of a
// curve piece make their equation from. Internal to the B-spline library (and its tests).
#ifndef RQ_SRC_BSPLINE_BEZIERSEGMENT_SUMOFPRODUCTS_H
#define RQ_SRC_BSPLINE_BEZIERSEGMENT_SUMOFPRODUCTS_H

#include <vector>

namespace BezierSegmentSearch
{

// F = width times the sum over the c coordinates of a[i] b[i] (degrees na and nb, a
// contiguous per coordinate, b at stride sb from b[i]): F holds na + nb + 1 values, each
// the coordinates' products (Bezier::Multiply) summed from 0.0 in coordinate order and then
// scaled (Bezier::Scale), bit for bit. term is scratch. False, with F cleared or zeroed, when
// storage cannot be had.
bool SumOfProducts(int c, double const* a, int na, double const* const* b, int nb, int sb, double width,
                   std::vector<double>& F, std::vector<double>& term);

} // namespace BezierSegmentSearch

#endif
