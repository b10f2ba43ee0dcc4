// ElementAssociativityBase<Texts, NSign>: the storage and the operations that the
// finished DOF maps of lines, areas, volumes and space-time elements share: the lists of
// global DOF numbers per kind, the assignment from a builder, the extraction of DOF
// numbers, the gather and scatter of element values and the dump. The maps
// (ElementAssociativity<TopoDim, Topology>) derive from it and add their kinds' names,
// their construction from a basis and the hand-over of their signs to an element.
//
// Contract:
// - A plain value: one list of global DOF numbers per kind (Texts::NKind kinds, in the
//   element's local DOF order), the rank, the order and NSign orientation signs. The
//   lists are kept one after the other in one list (ElementAssociativityDetail::
//   GlobalList), which holds a short one (a linear tetrahedron's four nodes) in the map
//   itself. Copies are deep; copying or assigning a map to itself changes nothing.
// - Assignment from a builder reads the builder's rank and every entry through the
//   builder's checked accessors into new lists and replaces the map's content only when
//   all of them were set: a failed assignment leaves the map as it was. A map whose DOFs
//   are its nodes alone can instead be made in one step from a map of the same shape and
//   its node numbers (assignNodes), with no builder.
// - Extractions check the count they are given and write nothing when it is wrong; the
//   single-entry accessors check nothing.
// - Gather and scatter check that the DOF array is given ("(DOF != __null)") and that
//   the element has as many DOFs as the map, before they touch anything. A scatter
//   assigns: a global DOF listed by several elements keeps the value scattered last. The
//   global numbers are indices into the caller's array and are not range-checked.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYBASE_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYBASE_H

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Field/Element/ElementAssociativity_Tools.h"

namespace VARN
{

template<class Texts, int NSign>
class ElementAssociativityBase
{
public:
  static const int NKind = Texts::NKind;
  typedef std::array<int, NSign> SignArray;
  typedef std::array<int, NKind> Counts;

  int rank() const { return rank_; }
  int order() const { return order_; }
  int nNode() const { return count(Texts::Node); }
  int nEdge() const { return count(Texts::Edge); }
  int nDOF() const { return start_[NKind]; }

  int nodeGlobal(int n) const { return global(Texts::Node, n); }
  int edgeGlobal(int n) const { return global(Texts::Edge, n); }

  // Every global DOF number, in local DOF order.
  void getGlobalMapping(int* map, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == nDOF(), Texts::whole, ndof, nDOF());
    const int* globals = globals_.data();
    for (int n = 0; n < ndof; n++)
      map[n] = globals[n];
  }
  void getNodeGlobalMapping(int* node, int nnode) const { getKind(Texts::Node, node, nnode); }
  // The vector keeps its size: it must hold nNode() entries.
  void getNodeGlobalMapping(std::vector<int>& node) const
  { getKind(Texts::Node, node.data(), static_cast<int>(node.size())); }
  void getEdgeGlobalMapping(int* edge, int nedge) const { getKind(Texts::Edge, edge, nedge); }

  // Asks the memory system for the element's values in the array, ahead of a gather;
  // changes nothing.
  template<class T>
  void prefetchValues(const T* DOF) const
  {
#if defined(__GNUC__)
    const int* globals = globals_.data();
    for (int local = 0; local < start_[NKind]; local++)
      __builtin_prefetch(DOF + globals[local]);
#else
    (void)DOF;
#endif
  }

  // The header with the order, the counts the dimension shows and the signs, then a list
  // line per kind that has DOFs, at twice the indent. The rank is not written.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent(indentSize > 0 ? indentSize : 0, ' ');
    out << indent << Texts::title << order_;
    for (int k = 0; k < NKind; k++)
      if (Texts::kind[k].countLabel != nullptr)
        out << Texts::kind[k].countLabel << count(k);
    if (NSign > 0)
    {
      out << Texts::signLabel;
      for (int sign : sign_)
        out << " " << sign;
    }
    out << std::endl;
    for (int k = 0; k < NKind; k++)
      if (count(k) > 0)
        ElementAssociativityDetail::writeList(out, indent + indent, Texts::kind[k].listLabel,
                                              globals_.data() + start_[k], count(k), Texts::listEnd);
  }

protected:
  // The unset map: rank and order -1, no lists, every sign the dimension's default.
  ElementAssociativityBase() : rank_(-1), order_(-1) { sign_.fill(Texts::defaultSign); }

  // Kind k's entry n (not range-checked).
  int global(int k, int n) const { return globals_.data()[start_[k] + n]; }

  // The map shaped for a basis of the given order and counts: rank -1, every entry -1,
  // every sign +1.
  void shape(int order, const Counts& counts)
  {
    std::array<int, NKind + 1> start{};
    for (int k = 0; k < NKind; k++)
      start[k + 1] = start[k] + counts[k];
    ElementAssociativityDetail::GlobalList globals;
    globals.reshape(start[NKind]);
    std::fill(globals.data(), globals.data() + start[NKind], -1);
    start_ = start;
    globals_.swap(globals);
    rank_ = -1;
    order_ = order;
    sign_.fill(1);
  }

  int count(int k) const { return start_[k + 1] - start_[k]; }

  // The content of a builder whose rank and entries are all set, with the given signs;
  // the map is replaced only once every entry has been read.
  template<class BuilderTexts, int N>
  void assign(const ElementAssociativityConstructorBase<BuilderTexts, N>& builder, const SignArray& sign)
  {
    static_assert(BuilderTexts::NKind == NKind, "a builder of another dimension");
    const int rank = builder.rank();
    std::array<int, NKind + 1> start{};
    for (int k = 0; k < NKind; k++)
      start[k + 1] = start[k] + builder.count(k);
    ElementAssociativityDetail::GlobalList globals;
    globals.reshape(start[NKind]);
    for (int k = 0; k < NKind; k++)
      for (int n = 0; n < builder.count(k); n++)
        globals.data()[start[k] + n] = builder.global(k, n);
    rank_ = rank;
    order_ = builder.order();
    start_ = start;
    globals_.swap(globals);
    sign_ = sign;
  }

  // The content of a map whose DOFs are its nodes alone, made in one step: the order and
  // counts of shape, the given rank, nnode node numbers and signs. Refused with
  // Texts::nodesOnly, the map unchanged, unless shape has nodes alone and nnode of them.
  void assignNodes(const ElementAssociativityBase& shape, int rank, const int* node, int nnode, const SignArray& sign)
  {
    ElementAssociativityDetail::check(nnode == shape.nNode() && shape.nNode() == shape.nDOF(), Texts::nodesOnly, nnode,
                                      shape.nDOF());
    ElementAssociativityDetail::GlobalList globals;
    globals.reshape(nnode);
    std::copy(node, node + nnode, globals.data());
    rank_ = rank;
    order_ = shape.order_;
    start_ = shape.start_;
    globals_.swap(globals);
    sign_ = sign;
  }

  void getKind(int k, int* dof, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == count(k), Texts::kind[k].getArray, ndof, count(k));
    const int* globals = globals_.data() + start_[k];
    for (int n = 0; n < ndof; n++)
      dof[n] = globals[n];
  }

  // The element's values from the array, in local DOF order, then its rank.
  template<class ElementType, class T>
  void gatherValues(ElementType& fldElem, const T* DOF) const
  {
    ElementAssociativityDetail::check(DOF != nullptr, {"(DOF != __null)", nullptr});
    ElementAssociativityDetail::check(fldElem.nDOF() == nDOF(), {Texts::gather, nullptr});
    const int* globals = globals_.data();
    for (int local = 0; local < start_[NKind]; local++)
      fldElem.DOF(local) = DOF[globals[local]];
    fldElem.setRank(rank_);
  }

  // The element's values into the array, in local DOF order.
  template<class ElementType, class T>
  void scatterValues(const ElementType& fldElem, T* DOF) const
  {
    ElementAssociativityDetail::check(DOF != nullptr, {"(DOF != __null)", nullptr});
    ElementAssociativityDetail::check(fldElem.nDOF() == nDOF(), {Texts::scatter, nullptr});
    const int* globals = globals_.data();
    for (int local = 0; local < start_[NKind]; local++)
      DOF[globals[local]] = fldElem.DOF(local);
  }

  int rank_;
  int order_;
  // Kind k's numbers are entries start_[k] .. start_[k + 1] of globals_.
  std::array<int, NKind + 1> start_{};
  ElementAssociativityDetail::GlobalList globals_;
  SignArray sign_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYBASE_H
