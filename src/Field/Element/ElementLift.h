// ElementLift<T, TopoD2, Topology>: the lifting operators of one area cell, one element of
// values of T per trace of the cell (3 for Triangle, 4 for Quad), in the cell's trace
// order, all on one basis.
//
// Contract: built from a basis (shared, not owned); every trace element has the basis's
// order and nBasis() values (not set). trace(k) reads trace element k, 0 <= k < NTrace
// (not checked). A copy is a separate set of elements on the same basis.
#ifndef VARN_FIELD_ELEMENT_ELEMENTLIFT_H
#define VARN_FIELD_ELEMENT_ELEMENTLIFT_H

#include <vector>

#include "Field/Element/ElementArea.h"
#include "Topology/Dimension.h"

namespace VARN
{

template<class T, class TopoDim, class Topology> class ElementLift;

template<class T, class Topology>
class ElementLift<T, TopoD2, Topology>
{
public:
  typedef Element<T, TopoD2, Topology> ElementType;
  typedef typename ElementType::BasisType BasisType;
  static const int NTrace = Topology::NTrace;

  explicit ElementLift(const BasisType* basis) : basis_(basis), traces_(NTrace, ElementType(basis)) {}

  const BasisType* basis() const { return basis_; }
  int nTrace() const { return NTrace; }
  ElementType& trace(int k) { return traces_[k]; }
  const ElementType& trace(int k) const { return traces_[k]; }

private:
  const BasisType* basis_;            // not owned
  std::vector<ElementType> traces_;   // one per trace of the cell
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTLIFT_H
