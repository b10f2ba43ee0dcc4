// Gauss-Legendre quadrature rules on the reference line [0, 1].
#ifndef VARN_QUADRATURE_QUADRATURELINE_H
#define VARN_QUADRATURE_QUADRATURELINE_H

#include <iostream>

#include "Quadrature/QuadratureRule.h"

namespace VARN
{

// Line rules picked by polynomial order, whose points QuadratureRulePoints::setTensorProduct also
// multiplies up into rules of higher dimension.
class QuadratureLine : public QuadratureRule<TopoD1>
{
public:
  // Equals the number of compiled-in tables.
  static const int nOrderIdx = 13;

  explicit QuadratureLine(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  using QuadratureRule<TopoD1>::weight;
  // The using-declaration above keeps the base's two-argument weight, called here, from being
  // hidden by this overload.
  Real weight(const int n) const
  {
    Real w;
    weight(n, w);
    return w;
  }

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;
};

std::ostream& operator<<(std::ostream& out, const QuadratureLine& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURELINE_H
