// ElementAssociativityConstructor<TopoD3, Topology>: the builder of the DOF map of one
// tetrahedron or hexahedron (Topology = Tet or Hex). It holds the global DOF numbers of
// the element's node, edge, face and cell-interior DOFs, each with a set flag, the rank
// with its flag, the basis order and one orientation code per canonical face
// (Topology::NFace of them).
//
// Contract (besides that of ElementAssociativityConstructorBase.h):
// - Local DOF order: nodes, edges, faces, cell interior. The m DOFs of canonical edge k
//   (face f) are edge (face) entries k*m to k*m + m - 1; the setters that take a face
//   trace write them in the order given and never reverse them.
// - The edge setter that takes a face trace finds the element's edge under edge e of the
//   face as the face's orientation shows it: for a tetrahedron through the face-edge
//   table of the triangle traces; for a hexahedron through the corner nodes of the
//   quadrilateral face (its edge e joins its corners e and e + 1, mod 4) and the
//   hexahedron's edges in the order of its bases' edge DOFs. An orientation outside the
//   trace's range raises DeveloperException, a face edge outside the face
//   AssertionException, before anything is written.
// - resize (and the constructor from a basis) asks the basis for order(), nBasisNode(),
//   nBasisEdge(), nBasisFace() and nBasisCell(), in that order; the basis is not kept.
// - Face codes are +1 until set and are stored as given; a code of 0 counts as unset
//   (getFaceSign). The DOF setters never touch the codes.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUMECONSTRUCTOR_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUMECONSTRUCTOR_H

#include <array>
#include <vector>

#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

namespace ElementAssociativityDetail
{
// The counts of the kinds of a volume basis, in local DOF order and asked in that order.
template<class Topology>
inline std::array<int, 4> basisCounts(const BasisFunctionVolumeBase<Topology>* basis)
{
  return {{basis->nBasisNode(), basis->nBasisEdge(), basis->nBasisFace(), basis->nBasisCell()}};
}
}

// The texts of the volume builders.
struct ElementAssociativityVolumeConstructorTexts
{
  enum Kind { Node, Edge, Face, Cell, NKind };
  static constexpr ElementAssociativityDetail::ConstructorKindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", "isSetNodeGlobalMapping =", "isSetNodeGlobalMapping_[n]", "n = %d",
     {"nnode == nNode_", nullptr}, {"(int)node.size() == nNode_", nullptr}, {"nnode == nNode_", nullptr},
     nullptr, nullptr},
    {"  nEdge_ = ", "edgeList =", "isSetEdgeGlobalMapping =", "isSetEdgeGlobalMapping_[n]", "n = %d",
     {"nedge == nEdge_", "nedge = %d  nEdge_ = %d"}, {"(int)edge.size() == nEdge_", nullptr},
     {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}, "n = %d", nullptr},
    {"  nFace_ = ", "faceList =", "isSetFaceGlobalMapping =", "isSetFaceGlobalMapping_[n]", "n = %d",
     {"nface == nFace_", "nface = %d  nFace_ = %d"}, {"(int)face.size() == nFace_", nullptr},
     {"nface == nFace_", " nface = %d  nFace_ = %d"}, "n = %d", nullptr},
    {"  nCell_ = ", "cellList =", "isSetCellGlobalMapping =", "isSetCellGlobalMapping_[n]", "n = %d",
     {"ncell == nCell_", nullptr}, {"(int)cell.size() == nCell_", nullptr}, {"ncell == nCell_", nullptr},
     nullptr, nullptr}};
  static constexpr ElementAssociativityDetail::CheckText whole = {"ndof == nNode_ + nEdge_ + nFace_ + nCell_", nullptr};
  static constexpr ElementAssociativityDetail::CheckText traceFace =
    {"(canonicalface.trace >= 0) && (canonicalface.trace < Topology::NFace)", "[canonicalface.trace = %d]"};
  static constexpr ElementAssociativityDetail::CheckText traceEdgeSize =
    {"nsize*(Topology::NEdge) == nEdge_", "[nsize = %d  nEdge_ = %d]"};
  static constexpr ElementAssociativityDetail::CheckText traceFaceSize =
    {"nsize*(Topology::NFace) == nFace_", "[nsize = %d  nFace_ = %d]"};
  static constexpr ElementAssociativityDetail::CheckText signFace =
    {"canonicalFace >= 0 && canonicalFace < Topology::NFace", nullptr};
  static constexpr ElementAssociativityDetail::CheckText signUnset = {"sgn != 0", "FaceSign unset for face %d"};
  static constexpr const char* title = "ElementAssociativityVolume<>: order_ = ";
  static constexpr const char* signLabel = "  faceSign_ =";
  static constexpr const char* rankLabel = " rank_ = ";
  static constexpr bool rankOnOwnLine = true;
  static constexpr const char* listEnd = "";
};

template<class Topology>
class ElementAssociativityConstructor<TopoD3, Topology>
  : public ElementAssociativityConstructorBase<ElementAssociativityVolumeConstructorTexts, Topology::NFace>
{
  typedef ElementAssociativityVolumeConstructorTexts Texts;
  typedef ElementAssociativityConstructorBase<Texts, Topology::NFace> BaseType;

public:
  typedef BasisFunctionVolumeBase<Topology> BasisType;
  typedef typename BaseType::SignArray IntNFace;

  ElementAssociativityConstructor() = default;
  explicit ElementAssociativityConstructor(const BasisType* basis) { resize(basis); }

  // Sized for the basis: every entry -1 and unset, rank -1 and unset, codes +1.
  void resize(const BasisType* basis);

  int nFace() const { return this->count(Texts::Face); }
  int nCell() const { return this->count(Texts::Cell); }
  int faceGlobal(int n) const { return this->global(Texts::Face, n); }
  int cellGlobal(int n) const { return this->global(Texts::Cell, n); }

  using BaseType::setEdgeGlobalMapping;
  // The DOFs of edge e of the face trace canonicalface, in the order given.
  void setEdgeGlobalMapping(const std::vector<int>& edge, const CanonicalTraceToCell& canonicalface, int e);

  void setFaceGlobalMapping(const int* face, int nface) { this->setKind(Texts::Face, face, nface); }
  void setFaceGlobalMapping(const std::vector<int>& face) { this->setKind(Texts::Face, face); }
  // The nsize DOFs of the canonical face canonicalface.trace, in the order given.
  void setFaceGlobalMapping(const int* face, int nsize, const CanonicalTraceToCell& canonicalface);
  void getFaceGlobalMapping(int* face, int nface) const { this->getKind(Texts::Face, face, nface); }

  void setCellGlobalMapping(const int* cell, int ncell) { this->setKind(Texts::Cell, cell, ncell); }
  void setCellGlobalMapping(const std::vector<int>& cell) { this->setKind(Texts::Cell, cell); }
  void getCellGlobalMapping(int* cell, int ncell) const { this->getKind(Texts::Cell, cell, ncell); }

  void setFaceSign(int sgn, int canonicalFace)
  {
    ElementAssociativityDetail::check(canonicalFace >= 0 && canonicalFace < Topology::NFace, Texts::signFace);
    this->sign_[canonicalFace] = sgn;
  }
  // The code of the face, which must be set (not 0); the first argument is not read.
  int getFaceSign(int, int canonicalFace) const
  {
    ElementAssociativityDetail::check(canonicalFace >= 0 && canonicalFace < Topology::NFace, Texts::signFace);
    ElementAssociativityDetail::check(this->sign_[canonicalFace] != 0, Texts::signUnset, canonicalFace);
    return this->sign_[canonicalFace];
  }
  IntNFace& faceSign() { return this->sign_; }
  const IntNFace& faceSign() const { return this->sign_; }
};

extern template class ElementAssociativityConstructor<TopoD3, Tet>;
extern template class ElementAssociativityConstructor<TopoD3, Hex>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYVOLUMECONSTRUCTOR_H
