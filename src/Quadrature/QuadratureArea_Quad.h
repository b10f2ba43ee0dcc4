// Tensor-product Gauss-Legendre rules on the reference square [0, 1]^2.
#ifndef VARN_QUADRATURE_QUADRATUREAREA_QUAD_H
#define VARN_QUADRATURE_QUADRATUREAREA_QUAD_H

#include <iostream>

#include "Quadrature/QuadratureArea.h"
#include "Quadrature/QuadratureRule.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureArea<Quad> : public QuadratureRule<TopoD2>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureArea(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  using QuadratureRule<TopoD2>::weight;
  Real weight(const int n) const
  {
    Real w;
    weight(n, w);
    return w;
  }

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

  friend std::ostream& operator<<(std::ostream& out, const QuadratureArea& quadrature);
};

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Quad>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREAREA_QUAD_H
