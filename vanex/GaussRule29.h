// The 29-point Gauss-Legendre rule on [-1, 1] held in single precision (written by
// tools/gauss29), for the arc-length integration of the uniform B-spline breakpoints.
// Abscissas ascend; the middle one is held as 2e-16 rather than 0; the weights sum to 2
// up to single-precision rounding.
#ifndef VANEX_GAUSSRULE29_H
#define VANEX_GAUSSRULE29_H

namespace vanex
{
namespace gauss29
{

constexpr int points = 29;

extern const float abscissa[points];
extern const float weight[points];

} // namespace gauss29
} // namespace vanex

#endif
