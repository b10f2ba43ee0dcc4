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
//   lists are kept one after the other in one list; a short one (up to a linear
//   tetrahedron's four nodes) is held in the map itself, so that a linear map is one
//   small block with no array of its own. Copies are deep; copying or assigning a map to
//   itself changes nothing; a moved-from map may be left with no DOFs.
// - An element has at most 65535 DOFs.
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
#include <cstdint>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Field/Element/ElementAssociativityConstructorBase.h"
#include "Field/Element/ElementAssociativity_Tools.h"
#include "tools/VARNException.h"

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

  ElementAssociativityBase(const ElementAssociativityBase& other)
    : rank_(other.rank_), order_(other.order_), sign_(other.sign_)
  {
    install(other.start_, other.list());
  }
  ElementAssociativityBase(ElementAssociativityBase&& other) noexcept
    : rank_(other.rank_), order_(other.order_), sign_(other.sign_)
  {
    take(other);
  }
  ElementAssociativityBase& operator=(const ElementAssociativityBase& other)
  {
    if (this == &other)
      return *this;
    install(other.start_, other.list());
    rank_ = other.rank_;
    order_ = other.order_;
    sign_ = other.sign_;
    return *this;
  }
  ElementAssociativityBase& operator=(ElementAssociativityBase&& other) noexcept
  {
    if (this == &other)
      return *this;
    release();
    take(other);
    rank_ = other.rank_;
    order_ = other.order_;
    sign_ = other.sign_;
    return *this;
  }
  ~ElementAssociativityBase() { release(); }

  // Every global DOF number, in local DOF order.
  void getGlobalMapping(int* map, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == nDOF(), Texts::whole, ndof, nDOF());
    const int* globals = list();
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
    const int* globals = list();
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
                                              list() + start_[k], count(k), Texts::listEnd);
  }

protected:
  // Where kind k's numbers start in the list; entry NKind is the list's length.
  typedef std::array<std::uint16_t, NKind + 1> Starts;
  // A list this long or shorter is held in the map itself.
  static const int InlineCount = 4;

  // The unset map: rank and order -1, no lists, every sign the dimension's default.
  ElementAssociativityBase() : rank_(-1), order_(-1) { sign_.fill(Texts::defaultSign); }

  // Kind k's entry n (not range-checked).
  int global(int k, int n) const { return list()[start_[k] + n]; }

  // The map shaped for a basis of the given order and counts: rank -1, every entry -1,
  // every sign +1.
  void shape(int order, const Counts& counts)
  {
    const Starts start = startsOf(counts);
    install(start, nullptr);
    rank_ = -1;
    order_ = static_cast<std::int16_t>(order);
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
    Counts counts{};
    for (int k = 0; k < NKind; k++)
      counts[k] = builder.count(k);
    const Starts start = startsOf(counts);
    ElementAssociativityDetail::GlobalList globals;
    globals.reshape(start[NKind]);
    for (int k = 0; k < NKind; k++)
      for (int n = 0; n < builder.count(k); n++)
        globals.data()[start[k] + n] = builder.global(k, n);
    install(start, globals.data());
    rank_ = rank;
    order_ = static_cast<std::int16_t>(builder.order());
    sign_ = sign;
  }

  // The content of a map whose DOFs are its nodes alone, made in one step: the order and
  // counts of shape, the given rank, nnode node numbers and signs. Refused with
  // Texts::nodesOnly, the map unchanged, unless shape has nodes alone and nnode of them.
  void assignNodes(const ElementAssociativityBase& shape, int rank, const int* node, int nnode, const SignArray& sign)
  {
    ElementAssociativityDetail::check(nnode == shape.nNode() && shape.nNode() == shape.nDOF(), Texts::nodesOnly, nnode,
                                      shape.nDOF());
    install(shape.start_, node);
    rank_ = rank;
    order_ = shape.order_;
    sign_ = sign;
  }

  void getKind(int k, int* dof, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == count(k), Texts::kind[k].getArray, ndof, count(k));
    const int* globals = list() + start_[k];
    for (int n = 0; n < ndof; n++)
      dof[n] = globals[n];
  }

  // The element's values from the array, in local DOF order, then its rank.
  template<class ElementType, class T>
  void gatherValues(ElementType& fldElem, const T* DOF) const
  {
    ElementAssociativityDetail::check(DOF != nullptr, {"(DOF != __null)", nullptr});
    ElementAssociativityDetail::check(fldElem.nDOF() == nDOF(), {Texts::gather, nullptr});
    const int* globals = list();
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
    const int* globals = list();
    for (int local = 0; local < start_[NKind]; local++)
      DOF[globals[local]] = fldElem.DOF(local);
  }

  const int* list() const { return onHeap() ? store_.heap.get() : store_.inline_; }

  int rank_;
  std::int16_t order_;
  // Kind k's numbers are entries start_[k] .. start_[k + 1] of the list.
  Starts start_{};
  SignArray sign_;

private:
  static Starts startsOf(const Counts& counts)
  {
    int total = 0;
    Starts start{};
    for (int k = 0; k < NKind; k++)
    {
      total += counts[k];
      VARN_ASSERT(counts[k] >= 0 && total <= 65535);
      start[k + 1] = static_cast<std::uint16_t>(total);
    }
    return start;
  }

  bool onHeap() const { return start_[NKind] > InlineCount; }

  // The list of the given starts, with the given numbers (-1 each when values is null);
  // values may be the map's own list. The map is unchanged if the room cannot be had.
  void install(const Starts& start, const int* values)
  {
    const int n = start[NKind];
    std::unique_ptr<int[]> heap = n > InlineCount ? std::make_unique<int[]>(n) : nullptr;
    int room[InlineCount];
    int* to = heap ? heap.get() : room;
    if (values != nullptr)
      std::copy(values, values + n, to);
    else
      std::fill(to, to + n, -1);
    release();
    start_ = start;
    if (heap)
      new (&store_.heap) std::unique_ptr<int[]>(std::move(heap));
    else
      std::copy(room, room + n, store_.inline_);
  }

  // The other map's starts and list, which leaves it with none of its own.
  void take(ElementAssociativityBase& other) noexcept
  {
    start_ = other.start_;
    if (other.onHeap())
    {
      new (&store_.heap) std::unique_ptr<int[]>(std::move(other.store_.heap));
      other.release();
    }
    else
      std::copy(other.store_.inline_, other.store_.inline_ + start_[NKind], store_.inline_);
    other.start_.fill(0);
  }

  // Ends the life of the held array, if any; start_ is left to the caller.
  void release() noexcept
  {
    if (onHeap())
      store_.heap.~unique_ptr();
  }

  // The list: in the map itself up to InlineCount numbers, else an array of its own.
  union Store
  {
    Store() {}
    ~Store() {}
    int inline_[InlineCount];
    std::unique_ptr<int[]> heap;
  } store_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYBASE_H
