// Fully symmetric quadrature rules on the reference tetrahedron with vertices at the
// origin and the three unit points.
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H

#include <iostream>

#include "Quadrature/QuadratureRule.h"
#include "Quadrature/QuadratureVolume.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureVolume<Tet> : public QuadratureRule<TopoD3>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureVolume(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

  friend std::ostream& operator<<(std::ostream& out, const QuadratureVolume& quadrature);
};

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Tet>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H
