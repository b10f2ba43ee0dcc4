// The node element: the single value of T of a zero-dimensional element, with its rank
// and the normal signs of the node towards its left and right cells. It has no basis
// part: the node basis has one constant function, so the value needs no evaluation.
// Construction refuses a basis that does not have exactly one function
// (AssertionException "nDOF_ == 1"); the value starts at the largest finite double in
// every component and both signs at 0 until the node's DOF map fills them.
#ifndef VARN_FIELD_ELEMENT_ELEMENTNODE_H
#define VARN_FIELD_ELEMENT_ELEMENTNODE_H

#include <limits>

#include "BasisFunction/BasisFunctionNode.h"
#include "Field/Element/Element.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class T_>
class Element<T_, TopoD0, Node>
{
public:
  typedef T_ T;

  explicit Element(const BasisFunctionNodeBase* basis)
    : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), normalSignL_(0), normalSignR_(0), basis_(basis)
  {
    VARN_ASSERT(nDOF_ == 1);
    DOF_ = std::numeric_limits<double>::max();
  }
  Element(const Element&) = default;
  Element& operator=(const Element&) = default;
  ~Element() = default;

  // The one value, whatever n.
  T& DOF(int) { return DOF_; }
  const T& DOF(int) const { return DOF_; }
  int nDOF() const { return nDOF_; }
  int order() const { return order_; }
  const BasisFunctionNodeBase* basis() const { return basis_; }

  int rank() const { return rank_; }
  void setRank(int rank) { rank_ = rank; }

  int normalSignL() const { return normalSignL_; }
  int normalSignR() const { return normalSignR_; }
  void setNormalSignL(int sign) { normalSignL_ = sign; }
  void setNormalSignR(int sign) { normalSignR_ = sign; }

protected:
  int rank_;
  int order_;
  int nDOF_;
  T DOF_;
  int normalSignL_;
  int normalSignR_;
  const BasisFunctionNodeBase* basis_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTNODE_H
