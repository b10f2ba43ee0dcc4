// ElementAssociativityConstructor<TopoD1, Line>: the builder of the DOF map of one line
// element. It holds the global DOF numbers of the line's end-node DOFs and of its
// interior DOFs (called its edge DOFs; the cell forms of the setters and getter are the
// same operations under the names used where the line is a cell of a one-dimensional
// grid), each with a set flag, the rank with its flag and the basis order. A line has
// no signs.
//
// Contract (besides that of ElementAssociativityConstructorBase.h):
// - Local DOF order: the node DOFs, then the interior DOFs; which end is node 0 and the
//   order of the interior functions are the basis's.
// - resize asks the basis for order(), nBasisNode() and nBasisCell(); the constructor
//   from an order sizes the record for the hierarchical line basis of that order, 1 to
//   4, and raises DeveloperException "Unknown Hierarchical basis function order: %d"
//   for any other.
// - The dump writes the rank on its header line and ends every list line with a blank.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINECONSTRUCTOR_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINECONSTRUCTOR_H

#include <array>
#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

namespace ElementAssociativityDetail
{
// The process-wide hierarchical line basis of order 1 to 4; any other order raises
// DeveloperException "Unknown Hierarchical basis function order: %d".
const BasisFunctionLineBase* hierarchicalLineBasis(int order);

// The counts of the kinds of a line basis, in local DOF order and asked in that order:
// nBasisNode(), then nBasisCell() for the interior (edge) DOFs.
inline std::array<int, 2> basisCounts(const BasisFunctionLineBase* basis)
{
  return {{basis->nBasisNode(), basis->nBasisCell()}};
}
}

// The texts of the line builder.
struct ElementAssociativityLineConstructorTexts
{
  enum Kind { Node, Edge, NKind };
  static constexpr ElementAssociativityDetail::ConstructorKindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", "isSetNodeGlobalMapping =", "isSetNodeGlobalMapping_[n]", nullptr,
     {"nnode == nNode_", nullptr}, {"(int)node.size() == nNode_", nullptr}, {"nnode == nNode_", nullptr},
     nullptr, "n = %d"},
    {"  nEdge_ = ", "edgeList =", "isSetEdgeGlobalMapping =", "isSetEdgeGlobalMapping_[n]", nullptr,
     {"nedge == nEdge_", "nedge = %d  nEdge_ = %d"}, {"(int)edge.size() == nEdge_", "edge.size() = %d, nEdge_ = %d\n"},
     {"nedge == nEdge_", nullptr}, nullptr, "n = %d"}};
  static constexpr ElementAssociativityDetail::CheckText whole = {"ndof == nNode_ + nEdge_", nullptr};
  static constexpr const char* title = "ElementAssociativityConstructor<TopoD1, Line>: order_ = ";
  static constexpr const char* signLabel = "";
  static constexpr const char* rankLabel = "  rank_  = ";
  static constexpr bool rankOnOwnLine = false;
  static constexpr const char* listEnd = " ";
};

template<>
class ElementAssociativityConstructor<TopoD1, Line>
  : public ElementAssociativityConstructorBase<ElementAssociativityLineConstructorTexts, 0>
{
  typedef ElementAssociativityLineConstructorTexts Texts;
  typedef ElementAssociativityConstructorBase<Texts, 0> BaseType;

public:
  typedef BasisFunctionLineBase BasisType;

  ElementAssociativityConstructor() = default;
  // Sized for the hierarchical line basis of the order (1 to 4).
  explicit ElementAssociativityConstructor(int order) { resize(ElementAssociativityDetail::hierarchicalLineBasis(order)); }

  // Sized for the basis: every entry -1 and unset, rank -1 and unset.
  void resize(const BasisType* basis)
  {
    const int order = basis->order();
    BaseType::resize(order, ElementAssociativityDetail::basisCounts(basis));
  }

  void setCellGlobalMapping(const int* cell, int ncell) { setEdgeGlobalMapping(cell, ncell); }
  void setCellGlobalMapping(const std::vector<int>& cell) { setEdgeGlobalMapping(cell); }
  void getCellGlobalMapping(int* cell, int ncell) const { getEdgeGlobalMapping(cell, ncell); }
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINECONSTRUCTOR_H
