// FieldBase<FieldTraits>: the abstract root of every grid and solution field: the DOF
// values of the whole field in one array, the local-to-native DOF numbers, and four
// owning tables of element groups (hub-trace, interior-trace, boundary-trace, cell).
// FieldTraits is FieldTraits<TopoDim, T> or XFieldTraits<PhysDim, TopoDim>
// (FieldTraits.h).
//
// Contract:
// - Ownership: the field owns its DOF array, its map and every group in its tables;
//   a group only views the field's DOF array (FieldAssociativityBase::setDOF). Null
//   slots stand for groups not built yet.
// - resizeDOF(n) refuses a negative n ("nDOF >= 0") and changes nothing then. Otherwise
//   it replaces the storage by n values (not initialised) and the identity map, counts
//   every DOF as possessed, keeps nElem and the ghost count, and points every group of
//   the four tables at the new storage. The old values are discarded.
// - cloneFrom(fld) makes a deep copy (own DOF array, map and group clones pointed at
//   it); a self-copy changes nothing. The copy constructor runs it.
// - The group-table resizes keep the groups of the first min(n, old size) slots, delete
//   the others and add null slots; a negative n fails "size >= 0".
// - The typed accessors getXGroup<Topology>(group) check the index, the slot and the
//   group's topology; the abstract accessors getXGroupBase(group) check the index and
//   the slot; each failure is an AssertionException with its own condition text (and,
//   where stated, detail) and changes nothing. The DOF, count and map queries check
//   nothing: an index outside the stored range is the caller's error.
// - projectTo(fldTo) carries this field's values onto fldTo, a field of the same traits
//   over the same elements in other bases (FieldBase_ProjectTo); it does nothing when
//   fldTo is this field.
// - dump writes the counts, the DOF values, the map and every group (at indent + 2).
// - One thread at a time for writing; any number of concurrent readers.
#ifndef VARN_FIELD_FIELDBASE_H
#define VARN_FIELD_FIELDBASE_H

#include <memory>
#include <ostream>
#include <typeinfo>

#include "Field/FieldTraits.h"
#include "tools/PointerArray.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim> struct FieldBase_ProjectTo;

template<class FieldTraits_>
class FieldBase
{
public:
  typedef FieldTraits_ FieldTraits;
  typedef typename FieldTraits::T T;
  typedef typename FieldTraits::TopoDim TopoDim;
  typedef typename FieldTraits::FieldCellGroupBase FieldCellGroupBase;
  typedef typename FieldTraits::FieldTraceGroupBase FieldTraceGroupBase;
  template<class Topology> using FieldCellGroupType = typename FieldTraits::template FieldCellGroupType<Topology>;
  template<class Topology> using FieldTraceGroupType = typename FieldTraits::template FieldTraceGroupType<Topology>;

  virtual ~FieldBase();

  // The number of DOFs of one group; supplied by the grid and field classes.
  virtual int nDOFCellGroup(int group) const = 0;
  virtual int nDOFInteriorTraceGroup(int group) const = 0;
  virtual int nDOFBoundaryTraceGroup(int group) const = 0;

  // Assigns q to every DOF; q may be one of the field's own values.
  FieldBase& operator=(const T& q);

  int nElem() const { return nElem_; }
  int nDOF() const { return nDOF_; }
  int nDOFpossessed() const { return nDOFpossessed_; }
  int nDOFghost() const { return nDOFghost_; }
  int nDOFother() const { return nDOF_ - nDOFghost_ - nDOFpossessed_; }

  int nCellGroups() const { return cellGroups_.size(); }
  int nHubTraceGroups() const { return hubTraceGroups_.size(); }
  int nInteriorTraceGroups() const { return interiorTraceGroups_.size(); }
  int nBoundaryTraceGroups() const { return boundaryTraceGroups_.size(); }

  T& DOF(int n) { return DOF_[n]; }
  const T& DOF(int n) const { return DOF_[n]; }
  T& DOFpossessed(int n) { return DOF_[n]; }
  const T& DOFpossessed(int n) const { return DOF_[n]; }
  T& DOFghost(int n) { return DOF_[nDOFpossessed_ + n]; }
  const T& DOFghost(int n) const { return DOF_[nDOFpossessed_ + n]; }
  int local2nativeDOFmap(int n) const { return local2nativeDOFmap_[n]; }
  const int* local2nativeDOFmap() const { return local2nativeDOFmap_.get(); }

  // Typed access: "group >=0 && group < cellGroups_.size()" (the const cell form with
  // the detail "group = %d, cellGroups_.size() = %d"), "cellGroups_[group] != __null",
  // "cellGroups_[group]->topoTypeID() == typeid(Topology)"; the trace tables alike.
  template<class Topology> FieldCellGroupType<Topology>& getCellGroup(int group);
  template<class Topology> const FieldCellGroupType<Topology>& getCellGroup(int group) const;
  template<class Topology> FieldTraceGroupType<Topology>& getHubTraceGroup(int group);
  template<class Topology> const FieldTraceGroupType<Topology>& getHubTraceGroup(int group) const;
  template<class Topology> FieldTraceGroupType<Topology>& getInteriorTraceGroup(int group);
  template<class Topology> const FieldTraceGroupType<Topology>& getInteriorTraceGroup(int group) const;
  template<class Topology> FieldTraceGroupType<Topology>& getBoundaryTraceGroup(int group);
  template<class Topology> const FieldTraceGroupType<Topology>& getBoundaryTraceGroup(int group) const;

  // Abstract access: "group >= 0 && group < cellGroups_.size()" with the detail
  // "cellGroups_.size() = %d, group = %d", then "cellGroups_[group] != __null" with the
  // detail "group = %d"; the trace tables alike.
  FieldCellGroupBase& getCellGroupBase(int group);
  const FieldCellGroupBase& getCellGroupBase(int group) const;
  FieldTraceGroupBase& getHubTraceGroupBase(int group);
  const FieldTraceGroupBase& getHubTraceGroupBase(int group) const;
  FieldTraceGroupBase& getInteriorTraceGroupBase(int group);
  const FieldTraceGroupBase& getInteriorTraceGroupBase(int group) const;
  FieldTraceGroupBase& getBoundaryTraceGroupBase(int group);
  const FieldTraceGroupBase& getBoundaryTraceGroupBase(int group) const;

  void projectTo(FieldBase& fldTo) const;

  void dump(int indentSize, std::ostream& out) const;

protected:
  FieldBase();
  FieldBase(const FieldBase& fld);
  FieldBase& operator=(const FieldBase&) = delete;

  void deallocate();
  void resizeDOF(int nDOF);
  void cloneFrom(const FieldBase& fld);

  void resizeHubTraceGroups(int n) { hubTraceGroups_.resize(n); }
  void resizeInteriorTraceGroups(int n) { interiorTraceGroups_.resize(n); }
  void resizeBoundaryTraceGroups(int n) { boundaryTraceGroups_.resize(n); }
  void resizeCellGroups(int n) { cellGroups_.resize(n); }

  // Points every group of the four tables at the field's DOF storage.
  void attachGroups();

  int nElem_;
  int nDOF_;
  int nDOFpossessed_;
  int nDOFghost_;
  std::unique_ptr<T[]> DOF_;
  std::unique_ptr<int[]> local2nativeDOFmap_;
  PointerArray<FieldTraceGroupBase> hubTraceGroups_;
  PointerArray<FieldTraceGroupBase> interiorTraceGroups_;
  PointerArray<FieldTraceGroupBase> boundaryTraceGroups_;
  PointerArray<FieldCellGroupBase> cellGroups_;
};

namespace detail
{
// The condition and detail texts of one group table's accessors.
struct FieldGroupTableTexts
{
  const char* typedRange;
  const char* slot;
  const char* topology;
  const char* baseRange;
  const char* baseRangeDetail;
};

extern const FieldGroupTableTexts cellGroupTexts;
extern const FieldGroupTableTexts hubTraceGroupTexts;
extern const FieldGroupTableTexts interiorTraceGroupTexts;
extern const FieldGroupTableTexts boundaryTraceGroupTexts;

// The checks of the typed accessors; rangeDetail, when given, is the detail format of a
// range failure, filled with the index and the table size.
template<class Group, class Base>
Group& typedGroup(const PointerArray<Base>& table, int group, const FieldGroupTableTexts& texts,
                  const std::type_info& topology, const char* rangeDetail = nullptr)
{
  if (group < 0 || group >= table.size())
  {
    if (rangeDetail != nullptr)
      VARN_THROW(AssertionException(texts.typedRange, rangeDetail, group, table.size()));
    VARN_THROW(AssertionException(texts.typedRange));
  }
  if (table[group] == nullptr)
    VARN_THROW(AssertionException(texts.slot));
  if (!(table[group]->topoTypeID() == topology))
    VARN_THROW(AssertionException(texts.topology));
  return static_cast<Group&>(*table[group]);
}

template<class Base>
Base& baseGroup(const PointerArray<Base>& table, int group, const FieldGroupTableTexts& texts)
{
  if (group < 0 || group >= table.size())
    VARN_THROW(AssertionException(texts.baseRange, texts.baseRangeDetail, table.size(), group));
  if (table[group] == nullptr)
    VARN_THROW(AssertionException(texts.slot, "group = %d", group));
  return *table[group];
}
} // namespace detail

template<class FieldTraits>
template<class Topology>
typename FieldBase<FieldTraits>::template FieldCellGroupType<Topology>&
FieldBase<FieldTraits>::getCellGroup(int group)
{
  return detail::typedGroup<FieldCellGroupType<Topology>>(cellGroups_, group, detail::cellGroupTexts,
                                                          typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
const typename FieldBase<FieldTraits>::template FieldCellGroupType<Topology>&
FieldBase<FieldTraits>::getCellGroup(int group) const
{
  return detail::typedGroup<FieldCellGroupType<Topology>>(cellGroups_, group, detail::cellGroupTexts,
                                                          typeid(Topology), "group = %d, cellGroups_.size() = %d");
}

template<class FieldTraits>
template<class Topology>
typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getHubTraceGroup(int group)
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(hubTraceGroups_, group, detail::hubTraceGroupTexts, typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
const typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getHubTraceGroup(int group) const
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(hubTraceGroups_, group, detail::hubTraceGroupTexts, typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getInteriorTraceGroup(int group)
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(interiorTraceGroups_, group, detail::interiorTraceGroupTexts, typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
const typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getInteriorTraceGroup(int group) const
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(interiorTraceGroups_, group, detail::interiorTraceGroupTexts, typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getBoundaryTraceGroup(int group)
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(boundaryTraceGroups_, group, detail::boundaryTraceGroupTexts, typeid(Topology));
}

template<class FieldTraits>
template<class Topology>
const typename FieldBase<FieldTraits>::template FieldTraceGroupType<Topology>&
FieldBase<FieldTraits>::getBoundaryTraceGroup(int group) const
{
  return detail::typedGroup<FieldTraceGroupType<Topology>>(boundaryTraceGroups_, group, detail::boundaryTraceGroupTexts, typeid(Topology));
}

} // namespace VARN

#endif // VARN_FIELD_FIELDBASE_H
