// ElementAssociativityConstructorBase<Texts, NSign>: the storage and the operations that
// the DOF map builders of lines, areas, volumes and space-time elements share. The
// builders (ElementAssociativityConstructor<TopoDim, Topology>) derive from it and add
// what their dimension has of its own: the kinds beyond nodes and edges, sizing from
// their basis, the setters that take a trace, and the signs' accessors.
//
// Contract:
// - A plain value: one list of global DOF numbers and one list of set flags per kind of
//   DOF (Texts::NKind kinds, in the element's local DOF order), the rank with its flag,
//   the order and NSign orientation signs. Copies are deep; copying or assigning a
//   builder to itself changes nothing. All the lists share one block: a sized builder
//   allocates once.
// - Sizing gives every entry -1 and unset, rank -1 and unset, every sign +1, and is
//   built aside before it replaces anything.
// - Setters run all their checks before they write; a written entry is marked set and
//   may be written again. Readers check the flag of every entry they return; a bulk
//   reader that meets an unset entry has already written the entries before it.
// - Every failed check raises AssertionException with the condition and detail texts of
//   the dimension's table (Texts); nothing is caught.
// - Single-entry accessors check the flag only: n must lie within the kind's count.
#ifndef VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYCONSTRUCTORBASE_H
#define VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYCONSTRUCTORBASE_H

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "Field/Element/ElementAssociativity_Tools.h"

namespace VARN
{

template<class Texts, int NSign> class ElementAssociativityBase;

template<class Texts, int NSign>
class ElementAssociativityConstructorBase
{
public:
  static const int NKind = Texts::NKind;
  typedef std::array<int, NSign> SignArray;
  typedef std::array<int, NKind> Counts;

  void setRank(int rank)
  {
    rank_ = rank;
    isSetRank_ = true;
  }
  int rank() const
  {
    ElementAssociativityDetail::check(isSetRank_, {"isSetRank_", nullptr});
    return rank_;
  }

  int order() const { return order_; }
  int nNode() const { return count(Texts::Node); }
  int nEdge() const { return count(Texts::Edge); }
  int nDOF() const { return start_[NKind]; }

  int nodeGlobal(int n) const { return global(Texts::Node, n); }
  int edgeGlobal(int n) const { return global(Texts::Edge, n); }

  // Every kind at once, in local DOF order.
  void setGlobalMapping(const int* map, int ndof)
  {
    ElementAssociativityDetail::check(ndof == nDOF(), Texts::whole, ndof, nDOF());
    for (int k = 0; k < NKind; k++)
    {
      setPart(k, 0, map, count(k));
      map += count(k);
    }
  }
  void setGlobalMapping(const std::vector<int>& map) { setGlobalMapping(map.data(), static_cast<int>(map.size())); }
  void getGlobalMapping(int* map, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == nDOF(), Texts::whole, ndof, nDOF());
    for (int k = 0; k < NKind; k++)
    {
      copyKind(k, map, Texts::kind[k].wholeEntryDetail);
      map += count(k);
    }
  }

  void setNodeGlobalMapping(const int* node, int nnode) { setKind(Texts::Node, node, nnode); }
  void setNodeGlobalMapping(const std::vector<int>& node) { setKind(Texts::Node, node); }
  void getNodeGlobalMapping(int* node, int nnode) const { getKind(Texts::Node, node, nnode); }
  // The vector keeps its size: it must hold nNode() entries.
  void getNodeGlobalMapping(std::vector<int>& node) const
  { getKind(Texts::Node, node.data(), static_cast<int>(node.size())); }

  void setEdgeGlobalMapping(const int* edge, int nedge) { setKind(Texts::Edge, edge, nedge); }
  void setEdgeGlobalMapping(const std::vector<int>& edge) { setKind(Texts::Edge, edge); }
  void getEdgeGlobalMapping(int* edge, int nedge) const { getKind(Texts::Edge, edge, nedge); }

  // The header (with the rank on it or on a line of its own, as the dimension writes it),
  // then a list line and a flag line per kind that has DOFs, at twice the indent.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent(indentSize > 0 ? indentSize : 0, ' ');
    out << indent << Texts::title << order_;
    for (int k = 0; k < NKind; k++)
      out << Texts::kind[k].countLabel << count(k);
    if (NSign > 0)
    {
      out << Texts::signLabel;
      for (int sign : sign_)
        out << " " << sign;
    }
    if (Texts::rankOnOwnLine)
      out << std::endl;
    out << Texts::rankLabel << rank_ << std::endl;
    for (int k = 0; k < NKind; k++)
      if (count(k) > 0)
      {
        const std::vector<int> list(&entry(k, 0), &entry(k, 0) + count(k));
        const std::vector<bool> isSet(&flag(k, 0), &flag(k, 0) + count(k));
        ElementAssociativityDetail::writeList(out, indent + indent, Texts::kind[k].listLabel, list, Texts::listEnd);
        ElementAssociativityDetail::writeList(out, indent + indent, Texts::kind[k].flagLabel, isSet, Texts::listEnd);
      }
  }

protected:
  // The empty builder: rank and order -1, no entries, signs +1.
  ElementAssociativityConstructorBase() : rank_(-1), order_(-1), isSetRank_(false)
  {
    start_.fill(0);
    sign_.fill(1);
  }

  // The sized builder of the given order and counts; everything before is lost.
  void resize(int order, const Counts& counts)
  {
    std::array<int, NKind + 1> start;
    start[0] = 0;
    for (int k = 0; k < NKind; k++)
      start[k + 1] = start[k] + counts[k];
    ElementAssociativityDetail::GlobalList list;
    list.reshape(2 * start[NKind]);
    std::fill(list.data(), list.data() + start[NKind], -1);
    std::fill(list.data() + start[NKind], list.data() + 2 * start[NKind], 0);
    list_.swap(list);
    start_ = start;
    rank_ = -1;
    order_ = order;
    isSetRank_ = false;
    sign_.fill(1);
  }

  int count(int k) const { return start_[k + 1] - start_[k]; }
  // Entry n of kind k, and its set flag (0 or 1).
  int& entry(int k, int n) { return list_.data()[start_[k] + n]; }
  const int& entry(int k, int n) const { return list_.data()[start_[k] + n]; }
  int& flag(int k, int n) { return list_.data()[start_[NKind] + start_[k] + n]; }
  const int& flag(int k, int n) const { return list_.data()[start_[NKind] + start_[k] + n]; }

  int global(int k, int n) const
  {
    ElementAssociativityDetail::check(flag(k, n) != 0, {Texts::kind[k].flagCondition, Texts::kind[k].globalDetail}, n);
    return entry(k, n);
  }

  // Entries offset to offset + n - 1 of kind k, marked set; no check.
  void setPart(int k, int offset, const int* dof, int n)
  {
    for (int i = 0; i < n; i++)
    {
      entry(k, offset + i) = dof[i];
      flag(k, offset + i) = 1;
    }
  }

  void setKind(int k, const int* dof, int ndof)
  {
    ElementAssociativityDetail::check(ndof == count(k), Texts::kind[k].setArray, ndof, count(k));
    setPart(k, 0, dof, ndof);
  }
  void setKind(int k, const std::vector<int>& dof)
  {
    const int ndof = static_cast<int>(dof.size());
    ElementAssociativityDetail::check(ndof == count(k), Texts::kind[k].setVector, ndof, count(k));
    setPart(k, 0, dof.data(), ndof);
  }

  void getKind(int k, int* dof, int ndof) const
  {
    ElementAssociativityDetail::check(ndof == count(k), Texts::kind[k].getArray, ndof, count(k));
    copyKind(k, dof, Texts::kind[k].getEntryDetail);
  }

  // Entry by entry, each after the check of its flag.
  void copyKind(int k, int* dof, const char* entryDetail) const
  {
    for (int n = 0; n < count(k); n++)
    {
      ElementAssociativityDetail::check(flag(k, n) != 0, {Texts::kind[k].flagCondition, entryDetail}, n);
      dof[n] = entry(k, n);
    }
  }

  int rank_;
  int order_;
  bool isSetRank_;
  // The entries of every kind in local DOF order, then their set flags in the same order;
  // kind k's entries are start_[k] to start_[k + 1] - 1 of each half. A linear
  // tetrahedron's (eight numbers) are kept in the builder itself.
  ElementAssociativityDetail::GlobalList list_;
  std::array<int, NKind + 1> start_;
  SignArray sign_;

  // The finished map reads the counts and the checked entries.
  template<class T, int N> friend class ElementAssociativityBase;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTASSOCIATIVITYCONSTRUCTORBASE_H
