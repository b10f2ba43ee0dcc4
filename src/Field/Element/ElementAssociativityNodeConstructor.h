// ElementAssociativityConstructor<TopoD0, Node>: the builder of the DOF map of one node
// element (a point trace of a one-dimensional grid): its single DOF number with a set
// flag, its rank with a set flag, and the signs of the point's normal towards its left
// and right elements (0 until given; they carry no flag).
//
// Contract:
// - A plain value; copies copy every field, and assigning a record to itself changes
//   nothing. The node basis handed to resize is not consulted: a node has order 0 and
//   one DOF.
// - Setters check their arguments before they store anything; readers check the flag
//   of what they return. Failures raise AssertionException with the texts noted at
//   each operation.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODECONSTRUCTOR_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODECONSTRUCTOR_H

#include <cstdlib>
#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionNode.h"
#include "Field/Element/ElementAssociativity_Tools.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
class ElementAssociativityConstructor<TopoD0, Node>
{
public:
  typedef BasisFunctionNodeBase BasisType;

  ElementAssociativityConstructor() = default;
  // "order == 0"
  explicit ElementAssociativityConstructor(int order);

  // The record back in its initial state.
  void resize(const BasisFunctionNodeBase*) { *this = ElementAssociativityConstructor(); }

  void setRank(int rank)
  {
    rank_ = rank;
    isSetRank_ = true;
  }
  int rank() const
  {
    VARN_ASSERT(isSetRank_);
    return rank_;
  }

  // "abs(sgn)==1"
  void setNormalSignL(int sgn)
  {
    checkSign(sgn);
    normalSignL_ = sgn;
  }
  void setNormalSignR(int sgn)
  {
    checkSign(sgn);
    normalSignR_ = sgn;
  }
  int normalSignL() const { return normalSignL_; }
  int normalSignR() const { return normalSignR_; }

  // "isSetNodeGlobalMapping_"; n is not used.
  int nodeGlobal(int) const
  {
    VARN_ASSERT(isSetNodeGlobalMapping_);
    return node_;
  }

  // "nnode == 1", "(int)node.size() == 1", "ndof == 1" (both forms).
  void setNodeGlobalMapping(const int* node, int nnode);
  void setNodeGlobalMapping(const std::vector<int>& node);
  void setGlobalMapping(const int* map, int ndof);
  void setGlobalMapping(const std::vector<int>& map) { setGlobalMapping(map.data(), static_cast<int>(map.size())); }

  // The count first ("nnode == 1", "ndof == 1"), then "isSetNodeGlobalMapping_".
  void getNodeGlobalMapping(int* node, int nnode) const;
  void getGlobalMapping(int* map, int ndof) const;

  // Five lines: the header, the rank, the DOF, the left sign and the flag.
  void dump(int indentSize, std::ostream& out = std::cout) const;

private:
  static void checkSign(int sgn)
  {
    using std::abs;
    VARN_ASSERT(abs(sgn)==1);
  }

  int rank_ = -1;
  int node_ = -1;
  int normalSignL_ = 0;
  int normalSignR_ = 0;
  bool isSetRank_ = false;
  bool isSetNodeGlobalMapping_ = false;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYNODECONSTRUCTOR_H
