// Tensor-product Gauss-Legendre rules on the reference cube [0, 1]^3.
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H

#include <iostream>

#include "Quadrature/QuadratureRule.h"
#include "Quadrature/QuadratureVolume.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Gives the cube the line rules' orders by delegating its lookups to QuadratureLine, and fills the
// inherited storage with products of line points, so 2 line points make 8 cube points.
template<>
class QuadratureVolume<Hex> : public QuadratureRule<TopoD3>
{
public:
  // The constructor asserts that this equals QuadratureLine::nOrderIdx, since both classes share
  // one set of order indices.
  static const int nOrderIdx = 13;

  explicit QuadratureVolume(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

  friend std::ostream& operator<<(std::ostream& out, const QuadratureVolume& quadrature);
};

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Hex>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H
