// The members of XField<PhysDim, TopoDim> compiled once per grid: construction, the
// deep copy, the checked accessors and setters, the default element IDs and the
// searches by cell groups; and the one macro that defines a listed grid.
#ifndef VARN_FIELD_XFIELD_IMPL_H
#define VARN_FIELD_XFIELD_IMPL_H

#include <algorithm>
#include <utility>

#include "Field/FieldBase_impl.h"
#include "Field/XField.h"

namespace VARN
{

template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField() : comm_(std::make_shared<mpi::communicator>())
{
}

// The communicator object is copied to the heap, so the grid holds no reference to the caller's
// object once construction ends.
template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField(mpi::communicator& comm) : comm_(std::make_shared<mpi::communicator>(comm))
{
}

// Shares ownership of the caller's communicator object instead of copying it.
template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField(std::shared_ptr<mpi::communicator> comm) : comm_(std::move(comm))
{
}

// The bases start empty and cloneFrom fills them. The communicator has to be set here because
// cloneFrom leaves comm_ alone; both grids then share one communicator object, while the groups
// are cloned.
template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::XField(const XField& xfld)
  : BaseType(), FieldType<XField<PhysDim, TopoDim>>(), comm_(xfld.comm_)
{
  cloneFrom(xfld);
}

template<class PhysDim, class TopoDim>
XField<PhysDim, TopoDim>::~XField()
{
}

template<class PhysDim, class TopoDim>
int
XField<PhysDim, TopoDim>::nDOFCellGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION("XField::nDOFCellGroup - Not implemented yet.");
}

template<class PhysDim, class TopoDim>
int
XField<PhysDim, TopoDim>::nDOFInteriorTraceGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION("XField::nDOFInteriorTraceGroup - Not implemented yet.");
}

template<class PhysDim, class TopoDim>
int
XField<PhysDim, TopoDim>::nDOFBoundaryTraceGroup(int) const
{
  VARN_DEVELOPER_EXCEPTION("XField::nDOFBoundaryTraceGroup - Not implemented yet.");
}

template<class PhysDim, class TopoDim>
const typename XField<PhysDim, TopoDim>::FieldTraceGroupBase&
XField<PhysDim, TopoDim>::getGhostBoundaryTraceGroupBase(int group) const
{
  // The range check comes first because the null check below already indexes the table.
  VARN_ASSERT_MSG(group >= 0 && group < ghostBoundaryTraceGroups_.size(),
                  "ghostBoundaryTraceGroups_.size() = %d, group = %d", ghostBoundaryTraceGroups_.size(), group);
  // A slot can exist without holding a group, so an index in range is not enough to return a
  // reference.
  if (ghostBoundaryTraceGroups_[group] == nullptr)
    VARN_THROW(AssertionException("ghostBoundaryTraceGroups_[group] != __null"));
  return *ghostBoundaryTraceGroups_[group];
}

namespace detail
{
// Stores group in slot of table, deleting the occupant, after checking the slot.
template<class Group, class T>
void setGroup(PointerArray<Group>& table, int slot, std::unique_ptr<Group> group, const char* condition, T* DOF,
              int nDOF)
{
  // A bad slot throws before anything is changed: the occupants stay, and the unique_ptr frees the
  // rejected group.
  if (!(slot >= 0 && slot < table.size()))
    VARN_THROW(AssertionException(condition, "slot = %d, size = %d", slot, table.size()));
  // Ties the new group to the grid's DOF array while the unique_ptr still owns it. A null group is
  // accepted and leaves the slot empty.
  if (group != nullptr)
    group->setDOF(DOF, nDOF);
  delete table[slot];
  // The table holds raw owning pointers, so ownership is released only here, once the old occupant
  // is gone.
  table[slot] = group.release();
}
} // namespace detail

// The grid takes ownership of group and replaces whatever the slot held. The slot must already
// exist, as the table is not grown here. The condition text is passed along so that the exception
// names the array concerned.
template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::setCellGroup(int slot, std::unique_ptr<FieldCellGroupBase> group)
{
  detail::setGroup(cellGroups_, slot, std::move(group), "slot >= 0 && slot < cellGroups_.size()", DOF_.get(), nDOF_);
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::setInteriorTraceGroup(int slot, std::unique_ptr<FieldTraceGroupBase> group)
{
  detail::setGroup(interiorTraceGroups_, slot, std::move(group), "slot >= 0 && slot < interiorTraceGroups_.size()",
                   DOF_.get(), nDOF_);
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::setBoundaryTraceGroup(int slot, std::unique_ptr<FieldTraceGroupBase> group)
{
  detail::setGroup(boundaryTraceGroups_, slot, std::move(group), "slot >= 0 && slot < boundaryTraceGroups_.size()",
                   DOF_.get(), nDOF_);
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::resizeDOF(int nDOF)
{
  BaseType::resizeDOF(nDOF);
  // The ghost groups belong to this class, so they are given the array here. This must follow the
  // base call, which may replace DOF_ and change nDOF_; otherwise they would keep the old pointer
  // and count.
  for (int i = 0; i < ghostBoundaryTraceGroups_.size(); i++)
    if (ghostBoundaryTraceGroups_[i] != nullptr)
      ghostBoundaryTraceGroups_[i]->setDOF(DOF_.get(), nDOF_);
}

template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::cloneFrom(const XField& xfld)
{
  // Without this test, cloning a grid onto itself would clear the ghost groups below before they
  // were copied.
  if (this == &xfld)
    return;
  // The base goes first, since the ghost clones at the end are handed this grid's DOF_ and nDOF_,
  // not those of the source.
  BaseType::cloneFrom(xfld);
  cellIDs_ = xfld.cellIDs_;
  boundaryTraceIDs_ = xfld.boundaryTraceIDs_;
  ghostBoundaryTraceGroups_.clear();
  ghostBoundaryTraceGroups_.resize(xfld.ghostBoundaryTraceGroups_.size());
  detail::cloneGroups(ghostBoundaryTraceGroups_, xfld.ghostBoundaryTraceGroups_, DOF_.get(), nDOF_);
}

// Numbers elements consecutively across groups, in group order: cell groups of 3 and 2 elements
// get 0, 1, 2 and 3, 4. IDs that are already present are kept, so a repeated call does not
// renumber.
template<class PhysDim, class TopoDim>
void
XField<PhysDim, TopoDim>::initDefaultElmentIDs()
{
  // Only the cell IDs decide whether defaults are made. If they exist, the boundary IDs must exist
  // too, unless the grid has no boundary trace groups; the else branch asserts this.
  if (cellIDs_.empty())
  {
    cellIDs_.resize(this->nCellGroups());
    int id = 0;
    for (int g = 0; g < this->nCellGroups(); g++)
    {
      cellIDs_[g].resize(this->getCellGroupBase(g).nElem());
      for (int& e : cellIDs_[g])
        e = id++;
    }
    boundaryTraceIDs_.resize(this->nBoundaryTraceGroups());
    // Boundary traces have their own numbering from 0, so a cell and a boundary trace may carry
    // the same ID.
    id = 0;
    for (int g = 0; g < this->nBoundaryTraceGroups(); g++)
    {
      boundaryTraceIDs_[g].resize(this->getBoundaryTraceGroupBase(g).nElem());
      for (int& e : boundaryTraceIDs_[g])
        e = id++;
    }
  }
  else
    VARN_ASSERT(!boundaryTraceIDs_.empty() || this->nBoundaryTraceGroups() == 0);
}

namespace detail
{
inline bool contains(const std::vector<int>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace detail

// A group qualifies only if the cell groups on both sides are listed. With {0, 1}, a trace between
// 0 and 1 is returned and one between 1 and 2 is not; with {0}, a trace with 0 on both sides is.
// The result is ascending and free of duplicates even if cellGroups repeats a value, and an empty
// list gives an empty result.
template<class PhysDim, class TopoDim>
std::vector<int>
XField<PhysDim, TopoDim>::getInteriorTraceGroupsOfCellGroups(const std::vector<int>& cellGroups) const
{
  std::vector<int> groups;
  for (int g = 0; g < this->nInteriorTraceGroups(); g++)
  {
    const FieldTraceGroupBase& trace = this->getInteriorTraceGroupBase(g);
    if (detail::contains(cellGroups, trace.getGroupLeft()) && detail::contains(cellGroups, trace.getGroupRight()))
      groups.push_back(g);
  }
  return groups;
}

template<class PhysDim, class TopoDim>
std::vector<int>
XField<PhysDim, TopoDim>::getConnectedBoundaryTraceGroupsOfCellGroups(const std::vector<int>& cellGroups) const
{
  std::vector<int> groups;
  for (int g = 0; g < this->nBoundaryTraceGroups(); g++)
  {
    const FieldTraceGroupBase& trace = this->getBoundaryTraceGroupBase(g);
    // A negative right group names no cell group, so the trace connects nothing and is skipped
    // whatever the list holds. With {0, 1}, left 0 and right -1 is passed over, while left 0 and
    // right 1 is returned.
    if (trace.getGroupRight() < 0)
      continue;
    if (detail::contains(cellGroups, trace.getGroupLeft()) && detail::contains(cellGroups, trace.getGroupRight()))
      groups.push_back(g);
  }
  return groups;
}

} // namespace VARN

// Defines one grid with its FieldBase class.
#define VARN_XFIELD_DEFINE(PhysDim, TopoDim)               \
  template class FieldBase<XFieldTraits<PhysDim, TopoDim>>; \
  template class XField<PhysDim, TopoDim>;

#endif // VARN_FIELD_XFIELD_IMPL_H
