// ElementAssociativityConstructor<TopoD4, Pentatope>: the builder of the DOF map of one
// pentatope. It holds the global DOF numbers of the element's node, edge, area
// (triangle), face (tetrahedron) and cell-interior DOFs, each with a set flag, the rank
// with its flag, the basis order and one orientation code per face (5).
//
// Contract (besides that of ElementAssociativityConstructorBase.h):
// - Local DOF order: nodes, edges, areas, faces, cell interior. setGlobalMapping fills
//   every kind; kind by kind only nodes, edges and areas can be set and read back: the
//   face and cell setters and getters, and the area setter that takes a face trace,
//   raise DeveloperException "implement" and change nothing.
// - The edge setter that takes a face trace runs its checks and then asks for the
//   pentatope edge under the face's edge, a lookup that raises "implement"; nothing is
//   stored.
// - resize (and the constructor from a basis) asks the basis for order(), nBasisNode(),
//   nBasisEdge(), nBasisArea(), nBasisFace() and nBasisCell(), in that order.
// - Face codes are +1 until set and are stored as given.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIMECONSTRUCTOR_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIMECONSTRUCTOR_H

#include <array>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

namespace ElementAssociativityDetail
{
// The counts of the kinds of a pentatope basis, in local DOF order and asked in that
// order.
inline std::array<int, 5> basisCounts(const BasisFunctionSpacetimeBase<Pentatope>* basis)
{
  return {{basis->nBasisNode(), basis->nBasisEdge(), basis->nBasisArea(), basis->nBasisFace(), basis->nBasisCell()}};
}
}

// The texts of the space-time builder. The face and cell kinds have no count checks of
// their own: their setters and getters refuse.
struct ElementAssociativitySpacetimeConstructorTexts
{
  enum Kind { Node, Edge, Area, Face, Cell, NKind };
  static constexpr ElementAssociativityDetail::CheckText none = {nullptr, nullptr};
  static constexpr ElementAssociativityDetail::ConstructorKindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", "isSetNodeGlobalMapping =", "isSetNodeGlobalMapping_[n]", "n = %d",
     {"nnode == nNode_", nullptr}, {"(int)node.size() == nNode_", nullptr}, {"nnode == nNode_", nullptr},
     nullptr, nullptr},
    {"  nEdge_ = ", "edgeList =", "isSetEdgeGlobalMapping =", "isSetEdgeGlobalMapping_[n]", "n = %d",
     {"nedge == nEdge_", "nedge = %d  nEdge_ = %d"}, {"(int)edge.size() == nEdge_", nullptr},
     {"nedge == nEdge_", " nedge = %d  nEdge_ = %d"}, "n = %d", nullptr},
    {"  nArea_ = ", "areaList =", "isSetAreaGlobalMapping =", "isSetAreaGlobalMapping_[n]", "n = %d",
     {"narea == nArea_", "narea = %d  nArea_ = %d"}, {"(int)area.size() == nArea_", nullptr},
     {"narea == nArea_", " narea = %d  nArea_ = %d"}, "n = %d", nullptr},
    {"  nFace_ = ", "faceList =", "isSetFaceGlobalMapping =", "isSetFaceGlobalMapping_[n]", "n = %d",
     none, none, none, nullptr, nullptr},
    {"  nCell_ = ", "cellList =", "isSetCellGlobalMapping =", "isSetCellGlobalMapping_[n]", "n = %d",
     none, none, none, nullptr, nullptr}};
  static constexpr ElementAssociativityDetail::CheckText whole =
    {"ndof == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_", nullptr};
  static constexpr ElementAssociativityDetail::CheckText traceFace =
    {"(canonicalface.trace >= 0) && (canonicalface.trace < Topology::NFace)", "[canonicalface.trace = %d]"};
  static constexpr ElementAssociativityDetail::CheckText traceEdgeSize =
    {"nsize*(Topology::NEdge) == nEdge_", "[nsize = %d  nEdge_ = %d]"};
  static constexpr ElementAssociativityDetail::CheckText signFace =
    {"canonicalFace >= 0 && canonicalFace < Topology::NFace", nullptr};
  static constexpr const char* title = "ElementAssociativitySpacetime<>: order_ = ";
  static constexpr const char* signLabel = "  faceSign_ =";
  static constexpr const char* rankLabel = " rank_ = ";
  static constexpr bool rankOnOwnLine = true;
  static constexpr const char* listEnd = "";
};

template<>
class ElementAssociativityConstructor<TopoD4, Pentatope>
  : public ElementAssociativityConstructorBase<ElementAssociativitySpacetimeConstructorTexts, Pentatope::NFace>
{
  typedef ElementAssociativitySpacetimeConstructorTexts Texts;
  typedef ElementAssociativityConstructorBase<Texts, Pentatope::NFace> BaseType;

public:
  typedef Pentatope Topology;
  typedef BasisFunctionSpacetimeBase<Pentatope> BasisType;
  typedef BaseType::SignArray IntNFace;

  ElementAssociativityConstructor() = default;
  explicit ElementAssociativityConstructor(const BasisType* basis) { resize(basis); }

  // Sized for the basis: every entry -1 and unset, rank -1 and unset, codes +1.
  void resize(const BasisType* basis);

  int nArea() const { return count(Texts::Area); }
  int nFace() const { return count(Texts::Face); }
  int nCell() const { return count(Texts::Cell); }
  int areaGlobal(int n) const { return global(Texts::Area, n); }
  int faceGlobal(int n) const { return global(Texts::Face, n); }
  int cellGlobal(int n) const { return global(Texts::Cell, n); }

  using BaseType::setEdgeGlobalMapping;
  // Checks the trace and the size, then refuses in the edge lookup ("implement").
  void setEdgeGlobalMapping(const std::vector<int>& edge, const CanonicalTraceToCell& canonicalface, int e);

  void setAreaGlobalMapping(const int* area, int narea) { setKind(Texts::Area, area, narea); }
  void setAreaGlobalMapping(const std::vector<int>& area) { setKind(Texts::Area, area); }
  void getAreaGlobalMapping(int* area, int narea) const { getKind(Texts::Area, area, narea); }

  // Not available: each raises DeveloperException "implement".
  void setAreaGlobalMapping(const std::vector<int>& area, const CanonicalTraceToCell& canonicalface, int e);
  void setFaceGlobalMapping(const int* face, int nface);
  void setFaceGlobalMapping(const int* face, int nsize, const CanonicalTraceToCell& canonicalface);
  void setFaceGlobalMapping(const std::vector<int>& face);
  void setCellGlobalMapping(const int* cell, int ncell);
  void setCellGlobalMapping(const std::vector<int>& cell);
  void getFaceGlobalMapping(int* face, int nface) const;
  void getCellGlobalMapping(int* cell, int ncell) const;

  void setFaceSign(int sgn, int canonicalFace)
  {
    ElementAssociativityDetail::check(canonicalFace >= 0 && canonicalFace < Topology::NFace, Texts::signFace);
    sign_[canonicalFace] = sgn;
  }
  IntNFace& faceSign() { return sign_; }
  const IntNFace& faceSign() const { return sign_; }
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYSPACETIMECONSTRUCTOR_H
