// ElementAssociativity<TopoD4, Pentatope>: the finished DOF map of one pentatope: the
// global numbers of its node, edge, area, face and cell-interior DOFs, its rank, its
// basis order and its five face signs, with the gather and scatter of element values
// between a group's DOF array and one space-time element.
//
// Contract (besides that of ElementAssociativityBase.h):
// - Every map starts with all face signs +1; a map assigned from a builder has the
//   builder's signs.
// - The dump's header shows the node, edge, area and cell counts (not the face count)
//   and the signs.
// - getElement hands the element the map's rank and then its face signs (setFaceSign),
//   which a hierarchical element above order 2 refuses ("basis_->order() <= 2") with the
//   values, rank and signs already stored. setElement touches neither rank nor signs;
//   its count check names the face count before the area count.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIME_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIME_H

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "Field/Element/ElementAssociativityBase.h"
#include "Field/Element/ElementAssociativitySpacetimeConstructor.h"
#include "Field/Element/ElementSpacetime.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The texts of the space-time map.
struct ElementAssociativitySpacetimeTexts
{
  enum Kind { Node, Edge, Area, Face, Cell, NKind };
  static constexpr ElementAssociativityDetail::KindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", {"nnode == nNode_", nullptr}},
    {"  nEdge_ = ", "edgeList =", {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}},
    {"  nArea_ = ", "areaList =", {"narea == nArea_", " narea = %d  nArea_ = %d"}},
    {nullptr, "faceList =", {"nface == nFace_", " nface = %d  nFace_ = %d"}},
    {"  nCell_ = ", "cellList =", {"ncell == nCell_", nullptr}}};
  static constexpr ElementAssociativityDetail::CheckText whole =
    {"ndof == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_", nullptr};
  static constexpr const char* gather = "fldElem.nDOF() == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_";
  static constexpr const char* scatter = "fldElem.nDOF() == nNode_ + nEdge_ + nFace_ + nArea_ + nCell_";
  static constexpr const char* title = "ElementAssociativity<TopoD4>: order_ = ";
  static constexpr const char* signLabel = "  faceSign_ =";
  static constexpr int defaultSign = 1;
  static constexpr const char* listEnd = "";
};

template<>
class ElementAssociativity<TopoD4, Pentatope>
  : public ElementAssociativityBase<ElementAssociativitySpacetimeTexts, Pentatope::NFace>
{
  typedef ElementAssociativitySpacetimeTexts Texts;
  typedef ElementAssociativityBase<Texts, Pentatope::NFace> BaseType;

public:
  typedef BasisFunctionSpacetimeBase<Pentatope> BasisType;
  typedef ElementAssociativityConstructor<TopoD4, Pentatope> Constructor;
  typedef BaseType::SignArray IntNFace;

  ElementAssociativity() = default;
  // Shaped for the basis: asks order(), nBasisNode(), nBasisEdge(), nBasisArea(),
  // nBasisFace(), nBasisCell().
  explicit ElementAssociativity(const BasisType* basis);
  ElementAssociativity(const Constructor& builder) { *this = builder; }

  ElementAssociativity& operator=(const Constructor& builder)
  {
    assign(builder, builder.faceSign());
    return *this;
  }

  int nArea() const { return count(Texts::Area); }
  int nFace() const { return count(Texts::Face); }
  int nCell() const { return count(Texts::Cell); }
  int areaGlobal(int n) const { return this->global(Texts::Area, n); }
  int faceGlobal(int n) const { return this->global(Texts::Face, n); }
  int cellGlobal(int n) const { return this->global(Texts::Cell, n); }
  void getAreaGlobalMapping(int* area, int narea) const { getKind(Texts::Area, area, narea); }
  void getFaceGlobalMapping(int* face, int nface) const { getKind(Texts::Face, face, nface); }
  void getCellGlobalMapping(int* cell, int ncell) const { getKind(Texts::Cell, cell, ncell); }

  const IntNFace& faceSign() const { return sign_; }

  template<class ElemT, class T>
  void getElement(Element<ElemT, TopoD4, Pentatope>& fldElem, const T* DOF, int /*nDOF*/) const
  {
    gatherValues(fldElem, DOF);
    fldElem.setFaceSign(sign_);
  }

  template<class ElemT, class T>
  void setElement(const Element<ElemT, TopoD4, Pentatope>& fldElem, T* DOF, int /*nDOF*/) const
  {
    scatterValues(fldElem, DOF);
  }
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIME_H
