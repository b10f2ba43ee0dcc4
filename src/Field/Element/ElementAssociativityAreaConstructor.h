// ElementAssociativityConstructor<TopoD2, Topology>: the builder of the DOF map of one
// triangle or quadrilateral, for Topology = Triangle or Quad. It holds the global DOF
// numbers of the element's node, edge and cell-interior DOFs, each with a set flag, the
// rank with its flag, the basis order and one sign per canonical edge
// (Topology::NEdge of them).
//
// Contract (besides that of ElementAssociativityConstructorBase.h):
// - Local DOF order: nodes, edges, cell interior. The m = nEdge() / Topology::NEdge DOFs
//   of canonical edge k are edge entries k*m to k*m + m - 1; the setter that takes a
//   trace writes them in the order given, whatever the trace's orientation.
// - resize (and the constructor from a basis) asks the basis for order(), nBasisNode(),
//   nBasisEdge() and nBasisCell(), in that order; the basis is not kept.
// - Signs are +1 until set and are stored as given; setEdgeSign checks the edge only.
// - The texts of every check are those of the table below.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREACONSTRUCTOR_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREACONSTRUCTOR_H

#include <array>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

namespace ElementAssociativityDetail
{
// The counts of the kinds of an area basis, in local DOF order and asked in that order.
template<class Topology>
inline std::array<int, 3> basisCounts(const BasisFunctionAreaBase<Topology>* basis)
{
  return {{basis->nBasisNode(), basis->nBasisEdge(), basis->nBasisCell()}};
}
}

// The texts of the area builders.
struct ElementAssociativityAreaConstructorTexts
{
  enum Kind { Node, Edge, Cell, NKind };
  static constexpr ElementAssociativityDetail::ConstructorKindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", "isSetNodeGlobalMapping =", "isSetNodeGlobalMapping_[n]", nullptr,
     {"nnode == nNode_", "nnode = %d  nNode_ = %d"},
     {"(int)node.size() == nNode_", "node.size() = %d  nNode_ = %d"},
     {"nnode == nNode_", "nnode = %d  nNode_ = %d"}, "n = %d", "n = %d"},
    {"  nEdge_ = ", "edgeList =", "isSetEdgeGlobalMapping =", "isSetEdgeGlobalMapping_[n]", nullptr,
     {"nedge == nEdge_", "nedge = %d  nEdge_ = %d"},
     {"(int)edge.size() == nEdge_", "edge.size() = %d, nEdge_ = %d\n"},
     {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}, "n = %d", "n = %d"},
    {"  nCell_ = ", "cellList =", "isSetCellGlobalMapping =", "isSetCellGlobalMapping_[n]", nullptr,
     {"ncell == nCell_", "ncell = %d  nCell_ = %d"},
     {"(int)cell.size() == nCell_", "cell.size() = %d  nCell_ = %d"},
     {"ncell == nCell_", "ncell = %d  nCell_ = %d"}, "n = %d", "n = %d"}};
  static constexpr ElementAssociativityDetail::CheckText whole =
    {"ndof == nNode_ + nEdge_ + nCell_", "ndof = %d  nNode_ + nEdge_ + nCell_ = %d"};
  static constexpr ElementAssociativityDetail::CheckText traceEdge =
    {"(canonicaledge.trace >= 0) && (canonicaledge.trace < Topology::NEdge)", "[canonicaledge.trace = %d]"};
  static constexpr ElementAssociativityDetail::CheckText traceSize =
    {"nsize*(Topology::NEdge) == nEdge_", "[nsize = %d  nEdge_ = %d]"};
  static constexpr ElementAssociativityDetail::CheckText signEdge =
    {"canonicalEdge >= 0 && canonicalEdge < Topology::NEdge", nullptr};
  static constexpr const char* title = "ElementAssociativityArea<>: order_ = ";
  static constexpr const char* signLabel = "  edgeSign_ =";
  static constexpr const char* rankLabel = "  rank_  = ";
  static constexpr bool rankOnOwnLine = true;
  static constexpr const char* listEnd = "";
};

template<class Topology>
class ElementAssociativityConstructor<TopoD2, Topology>
  : public ElementAssociativityConstructorBase<ElementAssociativityAreaConstructorTexts, Topology::NEdge>
{
  typedef ElementAssociativityAreaConstructorTexts Texts;
  typedef ElementAssociativityConstructorBase<Texts, Topology::NEdge> BaseType;

public:
  typedef BasisFunctionAreaBase<Topology> BasisType;
  typedef typename BaseType::SignArray IntNEdge;

  ElementAssociativityConstructor() = default;
  explicit ElementAssociativityConstructor(const BasisType* basis) { resize(basis); }

  // Sized for the basis: every entry -1 and unset, rank -1 and unset, signs +1.
  void resize(const BasisType* basis);

  int nCell() const { return this->count(Texts::Cell); }
  int cellGlobal(int n) const { return this->global(Texts::Cell, n); }

  using BaseType::setEdgeGlobalMapping;
  // The nsize DOFs of one canonical edge (canonicaledge.trace), in the order given.
  void setEdgeGlobalMapping(const int* edge, int nsize, const CanonicalTraceToCell& canonicaledge);

  void setCellGlobalMapping(const int* cell, int ncell) { this->setKind(Texts::Cell, cell, ncell); }
  void setCellGlobalMapping(const std::vector<int>& cell) { this->setKind(Texts::Cell, cell); }
  void getCellGlobalMapping(int* cell, int ncell) const { this->getKind(Texts::Cell, cell, ncell); }

  void setEdgeSign(int sgn, int canonicalEdge)
  {
    ElementAssociativityDetail::check(canonicalEdge >= 0 && canonicalEdge < Topology::NEdge, Texts::signEdge);
    this->sign_[canonicalEdge] = sgn;
  }
  IntNEdge& edgeSign() { return this->sign_; }
  const IntNEdge& edgeSign() const { return this->sign_; }
};

extern template class ElementAssociativityConstructor<TopoD2, Triangle>;
extern template class ElementAssociativityConstructor<TopoD2, Quad>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREACONSTRUCTOR_H
