// ElementAssociativity<TopoD2, Topology>: the finished DOF map of one triangle or
// quadrilateral (Topology = Triangle or Quad): the global numbers of its node, edge and
// cell-interior DOFs, its rank, its basis order and its edge signs, with the gather and
// scatter of element values between a group's DOF array and one area element.
//
// Contract (besides that of ElementAssociativityBase.h):
// - The unset map (default constructor) has every edge sign 0; a map shaped from a
//   basis has every entry -1 and every sign +1; a map assigned from a builder has the
//   builder's signs.
// - getFaceGlobalMapping is getCellGlobalMapping, texts included.
// - getElement hands the element the map's rank and then its edge signs (setEdgeSign),
//   after which a hierarchical element reads its tables by those signs (a combination
//   the cache lacks raises std::out_of_range from the element, the values, rank and
//   signs already stored). setElement touches neither rank nor signs.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREA_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREA_H

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementAssociativityAreaConstructor.h"
#include "Field/Element/ElementAssociativityBase.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The texts of the area maps.
struct ElementAssociativityAreaTexts
{
  enum Kind { Node, Edge, Cell, NKind };
  static constexpr ElementAssociativityDetail::KindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", {"nnode == nNode_", nullptr}},
    {"  nEdge_ = ", "edgeList =", {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}},
    {"  nCell_ = ", "cellList =", {"ncell == nCell_", " ncell = %d  nCell_ = %d"}}};
  static constexpr ElementAssociativityDetail::CheckText whole = {"ndof == nNode_ + nEdge_ + nCell_", nullptr};
  static constexpr ElementAssociativityDetail::CheckText nodesOnly = {
    "nnode == nNode_ && nNode_ == nNode_ + nEdge_ + nCell_", " nnode = %d  nDOF = %d"};
  static constexpr const char* gather = "fldElem.nDOF() == nNode_ + nEdge_ + nCell_";
  static constexpr const char* scatter = "fldElem.nDOF() == nNode_ + nEdge_ + nCell_";
  static constexpr const char* title = "ElementAssociativity<TopoD2>: order_ = ";
  static constexpr const char* signLabel = "  edgeSign_ =";
  static constexpr int defaultSign = 0;
  static constexpr const char* listEnd = "";
};

template<class Topology>
class ElementAssociativity<TopoD2, Topology>
  : public ElementAssociativityBase<ElementAssociativityAreaTexts, Topology::NEdge>
{
  typedef ElementAssociativityAreaTexts Texts;
  typedef ElementAssociativityBase<Texts, Topology::NEdge> BaseType;

public:
  typedef BasisFunctionAreaBase<Topology> BasisType;
  typedef ElementAssociativityConstructor<TopoD2, Topology> Constructor;
  typedef typename BaseType::SignArray IntNEdge;

  ElementAssociativity() = default;
  // Shaped for the basis: asks order(), nBasisNode(), nBasisEdge(), nBasisCell().
  explicit ElementAssociativity(const BasisType* basis);
  ElementAssociativity(const Constructor& builder) { *this = builder; }
  // A map of a basis whose DOFs are its nodes alone (a linear basis), made in one step with
  // no builder: the order, counts and edge signs of shape (a map of that basis), the given
  // rank and the nnode node numbers. Refused ("nnode == nNode_ && nNode_ == nNode_ + nEdge_
  // + nCell_", detail " nnode = %d  nDOF = %d") when shape has other DOFs than its nodes or
  // nnode is not their count.
  ElementAssociativity(const ElementAssociativity& shape, int rank, const int* node, int nnode)
  {
    this->assignNodes(shape, rank, node, nnode, shape.sign_);
  }

  ElementAssociativity& operator=(const Constructor& builder)
  {
    this->assign(builder, builder.edgeSign());
    return *this;
  }

  int nCell() const { return this->count(Texts::Cell); }
  int cellGlobal(int n) const { return this->global(Texts::Cell, n); }
  void getCellGlobalMapping(int* cell, int ncell) const { this->getKind(Texts::Cell, cell, ncell); }
  void getFaceGlobalMapping(int* face, int nface) const { getCellGlobalMapping(face, nface); }

  const IntNEdge& edgeSign() const { return this->sign_; }

  template<class ElemT, class T>
  void getElement(Element<ElemT, TopoD2, Topology>& fldElem, const T* DOF, int /*nDOF*/) const
  {
    this->gatherValues(fldElem, DOF);
    fldElem.setEdgeSign(this->sign_);
  }

  template<class ElemT, class T>
  void setElement(const Element<ElemT, TopoD2, Topology>& fldElem, T* DOF, int /*nDOF*/) const
  {
    this->scatterValues(fldElem, DOF);
  }
};

extern template class ElementAssociativity<TopoD2, Triangle>;
extern template class ElementAssociativity<TopoD2, Quad>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYAREA_H
