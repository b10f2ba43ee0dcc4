// ElementAssociativity<TopoD0, Node>: the finished DOF map of one node element: its
// single DOF number, its rank and the signs of the point's normal towards its left and
// right elements (0 when none was given).
//
// Contract:
// - A plain value of four ints; copies copy them, and assigning a map to itself changes
//   nothing. The node basis handed to the constructor is not consulted.
// - Assignment from a builder reads the builder's rank ("isSetRank_") and its DOF
//   ("isSetNodeGlobalMapping_") and then its signs, and changes the map only when both
//   were set: a failed assignment leaves the map as it was.
// - Extractions check their count ("nnode == 1", "(int)node.size() == 1", "ndof == 1")
//   and write nothing when it is wrong.
// - getElement copies the value at the node's DOF number, the rank and both signs into
//   the node element; setElement writes the element's value back to that number. Neither
//   checks anything: the caller hands a valid array.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODE_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODE_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionNode.h"
#include "Field/Element/ElementAssociativityNodeConstructor.h"
#include "Field/Element/ElementNode.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class ElementAssociativity<TopoD0, Node>
{
public:
  typedef BasisFunctionNodeBase BasisType;
  typedef ElementAssociativityConstructor<TopoD0, Node> Constructor;

  ElementAssociativity() = default;
  explicit ElementAssociativity(const BasisFunctionNodeBase*) {}
  // "order == 0"
  explicit ElementAssociativity(int order);

  ElementAssociativity& operator=(const Constructor& builder);

  void getNodeGlobalMapping(int* node, int nnode) const;
  void getNodeGlobalMapping(std::vector<int>& node) const;
  void getGlobalMapping(int* map, int ndof) const;

  int rank() const { return rank_; }
  int normalSignL() const { return normalSignL_; }
  int normalSignR() const { return normalSignR_; }

  template<class ElemT, class T>
  void getElement(Element<ElemT, TopoD0, Node>& fldElem, const T* DOF, int /*nDOF*/) const
  {
    fldElem.DOF(0) = DOF[node_];
    fldElem.setRank(rank_);
    fldElem.setNormalSignL(normalSignL_);
    fldElem.setNormalSignR(normalSignR_);
  }

  template<class ElemT, class T>
  void setElement(const Element<ElemT, TopoD0, Node>& fldElem, T* DOF, int /*nDOF*/) const
  {
    DOF[node_] = fldElem.DOF(0);
  }

  // Asks the memory system for the element's value in the array; changes nothing.
  template<class T>
  void prefetchValues(const T* DOF) const
  {
#if defined(__GNUC__)
    __builtin_prefetch(DOF + node_);
#else
    (void)DOF;
#endif
  }

  // Two lines: the header and the DOF.
  void dump(int indentSize, std::ostream& out = std::cout) const;

private:
  int rank_ = -1;
  int node_ = -1;
  int normalSignL_ = 0;
  int normalSignR_ = 0;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODE_H
