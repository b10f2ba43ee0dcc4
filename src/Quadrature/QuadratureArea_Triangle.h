// Fully symmetric quadrature rules on the reference triangle (0,0), (1,0), (0,1).
#ifndef VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_H
#define VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_H

#include <iostream>

#include "Quadrature/QuadratureArea.h"
#include "Quadrature/QuadratureRule.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureArea<Triangle> : public QuadratureRule<TopoD2>
{
public:
  static const int nOrderIdx = 12;

  explicit QuadratureArea(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);


  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

  friend std::ostream& operator<<(std::ostream& out, const QuadratureArea& quadrature);
};

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Triangle>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_H
