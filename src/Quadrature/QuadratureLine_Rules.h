// Compiled-in Gauss-Legendre tables on [-1, 1], one per line-rule order index.
#ifndef VARN_QUADRATURE_QUADRATURELINE_RULES_H
#define VARN_QUADRATURE_QUADRATURELINE_RULES_H

namespace VARN
{
namespace QuadratureLineRules
{

const int nRule = 13;

// Abscissae in ascending order and their weights, for 1 to 12 and 20 points.
extern const double* const Abscissae[nRule];
extern const double* const Weights[nRule];

} // namespace QuadratureLineRules
} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURELINE_RULES_H
