// ElementAssociativity<TopoD3, Topology>: the finished DOF map of one tetrahedron or
// hexahedron (Topology = Tet or Hex): the global numbers of its node, edge, face and
// cell-interior DOFs, its rank, its basis order and its face signs, with the gather and
// scatter of element values between a group's DOF array and one volume element.
//
// Contract (besides that of ElementAssociativityBase.h):
// - Every map starts with all face signs +1; a map assigned from a builder has the
//   builder's signs, whatever they are.
// - The dump's header shows the node, edge and cell counts (not the face count) and the
//   signs; the face list has its line like the others.
// - getElement hands the element the map's rank and then its face signs (setFaceSign),
//   which a hierarchical element above order 2 refuses ("basis_->order() <= 2") with the
//   values, rank and signs already stored. setElement touches neither rank nor signs.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUME_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUME_H

#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/ElementAssociativityBase.h"
#include "Field/Element/ElementAssociativityVolumeConstructor.h"
#include "Field/Element/ElementVolume.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The texts of the volume maps.
struct ElementAssociativityVolumeTexts
{
  enum Kind { Node, Edge, Face, Cell, NKind };
  static constexpr ElementAssociativityDetail::KindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", {"nnode == nNode_", nullptr}},
    {"  nEdge_ = ", "edgeList =", {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}},
    {nullptr, "faceList =", {"nface == nFace_", " nface = %d  nFace_ = %d"}},
    {"  nCell_ = ", "cellList =", {"ncell == nCell_", nullptr}}};
  static constexpr ElementAssociativityDetail::CheckText whole = {"ndof == nNode_ + nEdge_ + nFace_ + nCell_", nullptr};
  static constexpr ElementAssociativityDetail::CheckText nodesOnly = {
    "nnode == nNode_ && nNode_ == nNode_ + nEdge_ + nFace_ + nCell_", " nnode = %d  nDOF = %d"};
  static constexpr const char* gather = "fldElem.nDOF() == nNode_ + nEdge_ + nFace_ + nCell_";
  static constexpr const char* scatter = "fldElem.nDOF() == nNode_ + nEdge_ + nFace_ + nCell_";
  static constexpr const char* title = "ElementAssociativity<TopoD3>: order_ = ";
  static constexpr const char* signLabel = "  faceSign_ =";
  static constexpr int defaultSign = 1;
  static constexpr const char* listEnd = "";
};

template<class Topology>
class ElementAssociativity<TopoD3, Topology>
  : public ElementAssociativityBase<ElementAssociativityVolumeTexts, Topology::NFace>
{
  typedef ElementAssociativityVolumeTexts Texts;
  typedef ElementAssociativityBase<Texts, Topology::NFace> BaseType;

public:
  typedef BasisFunctionVolumeBase<Topology> BasisType;
  typedef ElementAssociativityConstructor<TopoD3, Topology> Constructor;
  typedef typename BaseType::SignArray IntNFace;

  ElementAssociativity() = default;
  // Shaped for the basis: asks order(), nBasisNode(), nBasisEdge(), nBasisFace(),
  // nBasisCell().
  explicit ElementAssociativity(const BasisType* basis);
  ElementAssociativity(const Constructor& builder) { *this = builder; }
  // A map of a basis whose DOFs are its nodes alone (a linear basis), made in one step with
  // no builder: the order and counts of shape (a map of that basis), the given rank, the
  // nnode node numbers and the face signs. Refused ("nnode == nNode_ && nNode_ == nNode_ +
  // nEdge_ + nFace_ + nCell_", detail " nnode = %d  nDOF = %d") when shape has other DOFs
  // than its nodes or nnode is not their count.
  ElementAssociativity(const ElementAssociativity& shape, int rank, const int* node, int nnode, const IntNFace& sign)
  {
    this->assignNodes(shape, rank, node, nnode, sign);
  }

  ElementAssociativity& operator=(const Constructor& builder)
  {
    this->assign(builder, builder.faceSign());
    return *this;
  }

  int nFace() const { return this->count(Texts::Face); }
  int nCell() const { return this->count(Texts::Cell); }
  int faceGlobal(int n) const { return this->global(Texts::Face, n); }
  int cellGlobal(int n) const { return this->global(Texts::Cell, n); }
  void getFaceGlobalMapping(int* face, int nface) const { this->getKind(Texts::Face, face, nface); }
  void getCellGlobalMapping(int* cell, int ncell) const { this->getKind(Texts::Cell, cell, ncell); }

  const IntNFace& faceSign() const { return this->sign_; }

  template<class ElemT, class T>
  void getElement(Element<ElemT, TopoD3, Topology>& fldElem, const T* DOF, int /*nDOF*/) const
  {
    this->gatherValues(fldElem, DOF);
    fldElem.setFaceSign(this->sign_);
  }

  template<class ElemT, class T>
  void setElement(const Element<ElemT, TopoD3, Topology>& fldElem, T* DOF, int /*nDOF*/) const
  {
    this->scatterValues(fldElem, DOF);
  }
};

extern template class ElementAssociativity<TopoD3, Tet>;
extern template class ElementAssociativity<TopoD3, Hex>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUME_H
