// ElementAssociativity<TopoD1, Line>: the finished DOF map of one line element: the
// global numbers of its end-node DOFs and of its interior (edge) DOFs, its rank and its
// basis order, with the gather and scatter of element values between a group's DOF
// array and one line element. A line has no signs.
//
// Contract (besides that of ElementAssociativityBase.h):
// - Constructed from a basis it asks order(), nBasisNode() and nBasisCell(); from an
//   order, it is shaped for the hierarchical line basis of that order, 1 to 4
//   (DeveloperException "Unknown Hierarchical basis function order: %d" otherwise).
// - getNodeGlobalMapping(int*, int) with a wrong count first writes
//   "nnode = <nnode>, nNode_ = <nNode_>" and a newline to standard output.
// - getElement hands the element the map's rank; setElement touches nothing but the
//   listed entries of the array.
// - The dump ends every list line with a blank.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINE_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINE_H

#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "Field/Element/ElementAssociativityBase.h"
#include "Field/Element/ElementAssociativityLineConstructor.h"
#include "Field/Element/ElementLine.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The texts of the line map.
struct ElementAssociativityLineTexts
{
  enum Kind { Node, Edge, NKind };
  static constexpr ElementAssociativityDetail::KindTexts kind[NKind] = {
    {"  nNode_ = ", "nodeList =", {"nnode == nNode_", nullptr}},
    {"  nEdge_ = ", "edgeList =", {"nedge == nEdge_", "nedge = %d, nEdge_ = %d\n"}}};
  static constexpr ElementAssociativityDetail::CheckText nodeVector = {"(int)node.size() == nNode_", nullptr};
  static constexpr ElementAssociativityDetail::CheckText edgeVector =
    {"(int)edge.size() == nEdge_", "edge.size() = %d, nEdge_ = %d\n"};
  static constexpr ElementAssociativityDetail::CheckText whole = {"ndof == nNode_ + nEdge_", nullptr};
  static constexpr const char* gather = "fldElem.nDOF() == nNode_ + nEdge_";
  static constexpr const char* scatter = "fldElem.nDOF() == nNode_ + nEdge_";
  static constexpr const char* title = "ElementAssociativity<TopoD1>: order_ = ";
  static constexpr const char* signLabel = "";
  static constexpr int defaultSign = 1;
  static constexpr const char* listEnd = " ";
};

template<>
class ElementAssociativity<TopoD1, Line> : public ElementAssociativityBase<ElementAssociativityLineTexts, 0>
{
  typedef ElementAssociativityLineTexts Texts;
  typedef ElementAssociativityBase<Texts, 0> BaseType;

public:
  typedef BasisFunctionLineBase BasisType;
  typedef ElementAssociativityConstructor<TopoD1, Line> Constructor;

  ElementAssociativity() = default;
  // Shaped for the basis (every entry -1).
  explicit ElementAssociativity(const BasisType* basis);
  // Shaped for the hierarchical line basis of the order (1 to 4).
  explicit ElementAssociativity(int order) : ElementAssociativity(ElementAssociativityDetail::hierarchicalLineBasis(order)) {}

  ElementAssociativity& operator=(const Constructor& builder)
  {
    assign(builder, SignArray());
    return *this;
  }

  void getNodeGlobalMapping(int* node, int nnode) const;
  void getNodeGlobalMapping(std::vector<int>& node) const;
  void getEdgeGlobalMapping(int* edge, int nedge) const { getKind(Texts::Edge, edge, nedge); }
  void getEdgeGlobalMapping(std::vector<int>& edge) const;

  template<class ElemT, class T>
  void getElement(Element<ElemT, TopoD1, Line>& fldElem, const T* DOF, int /*nDOF*/) const
  {
    gatherValues(fldElem, DOF);
  }

  template<class ElemT, class T>
  void setElement(const Element<ElemT, TopoD1, Line>& fldElem, T* DOF, int /*nDOF*/) const
  {
    scatterValues(fldElem, DOF);
  }
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYLINE_H
