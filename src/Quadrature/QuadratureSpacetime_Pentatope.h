// Grundmann-Moller quadrature rules on the reference pentatope (the unit 4-simplex),
// generated when a rule is built.
#ifndef VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H
#define VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H

#include <iostream>

#include "Quadrature/QuadratureRule.h"
#include "Quadrature/QuadratureSpacetime.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureSpacetime<Pentatope> : public QuadratureRule<TopoD4>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureSpacetime(const int order);

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

  friend std::ostream& operator<<(std::ostream& out, const QuadratureSpacetime& quadrature);
};

std::ostream& operator<<(std::ostream& out, const QuadratureSpacetime<Pentatope>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H
