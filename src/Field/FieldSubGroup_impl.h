// The members of FieldSubGroup<PhysDim, FieldTraits> compiled once per value type: the
// abstract accessors by grid group number, the installing of group lists with their
// checks, and the copy.
#ifndef VARN_FIELD_FIELDSUBGROUP_IMPL_H
#define VARN_FIELD_FIELDSUBGROUP_IMPL_H

#include "Field/FieldSubGroup.h"

namespace VARN
{

// Keeps the numbering of a field that covers only some of a grid's groups, and reaches those
// groups by their grid number. For each kind of group, a global list gives the grid number at each
// local position, and a dense local map gives the position of each grid number, or -1 where the
// group is not covered. The resize methods check a list, resize the base and then rebuild both
// arrays, and the index checks and set-all methods go through them. The accessors by grid number
// read the map and pass the local number to the base, so a group must be in the installed list
// before it can be asked for.
template<class PhysDim, class FieldTraits>
const typename FieldSubGroup<PhysDim, FieldTraits>::FieldCellGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getCellGroupBaseGlobal(int groupGlobal) const
{
  // A number outside the map, negative ones included, makes at() throw std::out_of_range, so only
  // groups of the grid get as far as the assertion.
  const int groupLocal = localCellGroups_.at(groupGlobal);
  // The map holds -1 for a grid group that the field does not cover. With the list {4, 1} on a
  // grid of five groups the map is {-1, 1, -1, -1, 0}: group 4 gives local 0, while group 2 gives
  // -1 and fails here.
  VARN_ASSERT(groupLocal >= 0);
  return this->getCellGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
const typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getHubTraceGroupBaseGlobal(int groupGlobal) const
{
  // Each kind has its own map, because the same grid number can name a hub trace group and a
  // boundary trace group at once.
  const int groupLocal = localHubTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getHubTraceGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
const typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getInteriorTraceGroupBaseGlobal(int groupGlobal) const
{
  const int groupLocal = localInteriorTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getInteriorTraceGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
const typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getBoundaryTraceGroupBaseGlobal(int groupGlobal) const
{
  const int groupLocal = localBoundaryTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getBoundaryTraceGroupBase(groupLocal);
}

// Same lookup as the const form, but the caller may change the group through the returned
// reference. The maps stay as they are.
template<class PhysDim, class FieldTraits>
typename FieldSubGroup<PhysDim, FieldTraits>::FieldCellGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getCellGroupBaseGlobal(int groupGlobal)
{
  const int groupLocal = localCellGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getCellGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getHubTraceGroupBaseGlobal(int groupGlobal)
{
  const int groupLocal = localHubTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getHubTraceGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getInteriorTraceGroupBaseGlobal(int groupGlobal)
{
  const int groupLocal = localInteriorTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getInteriorTraceGroupBase(groupLocal);
}

template<class PhysDim, class FieldTraits>
typename FieldSubGroup<PhysDim, FieldTraits>::FieldTraceGroupBase&
FieldSubGroup<PhysDim, FieldTraits>::getBoundaryTraceGroupBaseGlobal(int groupGlobal)
{
  const int groupLocal = localBoundaryTraceGroups_.at(groupGlobal);
  VARN_ASSERT(groupLocal >= 0);
  return this->getBoundaryTraceGroupBase(groupLocal);
}

namespace detail
{
// Refuses a list naming a group outside the grid's nGrid groups, before anything changes
// (the map would be written out of its bounds): the condition text of the kind's
// validating install.
inline void checkGroupList(const std::vector<int>& groups, int nGrid, const char* condition)
{
  // An empty list passes, and so do repeated numbers. With nGrid = 3, {0, 2} is accepted and {0,
  // 3} throws at its second entry.
  for (std::size_t i = 0; i < groups.size(); i++)
    if (!(groups[i] >= 0 && groups[i] < nGrid))
      VARN_THROW(AssertionException(condition));
}

// The list of one kind and its dense map over nGrid grid groups.
inline void installGroups(const std::vector<int>& groups, int nGrid, std::vector<int>& global, std::vector<int>& local)
{
  global = groups;
  // The map is as long as the grid's group count, not the list's, so it can be indexed by any grid
  // number. Refilling it with -1 also clears the positions left by an earlier list.
  local.assign(nGrid, -1);
  // The write is unchecked, so the list must have passed checkGroupList with the same nGrid. A
  // repeated group keeps its last position: {2, 0, 2} over three groups gives the map {1, -1, 2},
  // while the global list still has three entries.
  for (int i = 0; i < static_cast<int>(groups.size()); i++)
    local[groups[i]] = i;
}

// The identity list 0 to n - 1, empty for n = 0. Once installed, local and grid numbers are equal.
inline std::vector<int> allGroups(int n)
{
  std::vector<int> groups(n);
  for (int i = 0; i < n; i++)
    groups[i] = i;
  return groups;
}
} // namespace detail

// The check must stay first: a refused list then leaves the base tables and both arrays as they
// were. Afterwards local group i stands for grid group groups[i].
template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::resizeCellGroups(const std::vector<int>& groups)
{
  detail::checkGroupList(groups, xfld_.nCellGroups(),
                         "CellGroups[i] >=0 && CellGroups[i] < xfld_.nCellGroups()");
  BaseType::resizeCellGroups(static_cast<int>(groups.size()));
  // Only now do the maps agree with the count given to the base, so nothing between the two calls
  // should look up a group by its grid number.
  detail::installGroups(groups, xfld_.nCellGroups(), globalCellGroups_, localCellGroups_);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::resizeHubTraceGroups(const std::vector<int>& groups)
{
  detail::checkGroupList(groups, xfld_.nHubTraceGroups(),
                         "HubGroups[i] >=0 && HubGroups[i] < xfld_.nHubTraceGroups()");
  BaseType::resizeHubTraceGroups(static_cast<int>(groups.size()));
  detail::installGroups(groups, xfld_.nHubTraceGroups(), globalHubTraceGroups_, localHubTraceGroups_);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::resizeInteriorTraceGroups(const std::vector<int>& groups)
{
  detail::checkGroupList(groups, xfld_.nInteriorTraceGroups(),
                         "InteriorGroups[i] >=0 && InteriorGroups[i] < xfld_.nInteriorTraceGroups()");
  BaseType::resizeInteriorTraceGroups(static_cast<int>(groups.size()));
  detail::installGroups(groups, xfld_.nInteriorTraceGroups(), globalInteriorTraceGroups_, localInteriorTraceGroups_);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::resizeBoundaryTraceGroups(const std::vector<int>& groups)
{
  detail::checkGroupList(groups, xfld_.nBoundaryTraceGroups(),
                         "BoundaryGroups[i] >=0 && BoundaryGroups[i] < xfld_.nBoundaryTraceGroups()");
  BaseType::resizeBoundaryTraceGroups(static_cast<int>(groups.size()));
  detail::installGroups(groups, xfld_.nBoundaryTraceGroups(), globalBoundaryTraceGroups_, localBoundaryTraceGroups_);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::checkCellGroupIndex(const std::vector<int>& CellGroups)
{
  // The install refuses every entry outside the grid with this form's condition.
  resizeCellGroups(CellGroups);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::checkHubGroupIndex(const std::vector<int>& HubGroups)
{
  // The install refuses every entry outside the grid with this form's condition.
  resizeHubTraceGroups(HubGroups);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::checkInteriorGroupIndex(const std::vector<int>& InteriorGroups)
{
  // The install refuses every entry outside the grid with this form's condition.
  resizeInteriorTraceGroups(InteriorGroups);
}

template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::checkBoundaryGroupIndex(const std::vector<int>& BoundaryGroups)
{
  // The install refuses every entry outside the grid with this form's condition.
  resizeBoundaryTraceGroups(BoundaryGroups);
}

// Installs the identity numbering and returns the list, so that a constructor can pass it straight
// on as its one macro group.
template<class PhysDim, class FieldTraits>
std::vector<int>
FieldSubGroup<PhysDim, FieldTraits>::setAllCellGroups()
{
  const std::vector<int> groups = detail::allGroups(xfld_.nCellGroups());
  resizeCellGroups(groups);
  return groups;
}

template<class PhysDim, class FieldTraits>
std::vector<int>
FieldSubGroup<PhysDim, FieldTraits>::setAllHubTraceGroups()
{
  const std::vector<int> groups = detail::allGroups(xfld_.nHubTraceGroups());
  resizeHubTraceGroups(groups);
  return groups;
}

template<class PhysDim, class FieldTraits>
std::vector<int>
FieldSubGroup<PhysDim, FieldTraits>::setAllInteriorTraceGroups()
{
  const std::vector<int> groups = detail::allGroups(xfld_.nInteriorTraceGroups());
  resizeInteriorTraceGroups(groups);
  return groups;
}

template<class PhysDim, class FieldTraits>
std::vector<int>
FieldSubGroup<PhysDim, FieldTraits>::setAllBoundaryTraceGroups()
{
  const std::vector<int> groups = detail::allGroups(xfld_.nBoundaryTraceGroups());
  resizeBoundaryTraceGroups(groups);
  return groups;
}

// Copies the numbering of all four kinds, then the base part. The lists and maps belong together
// and must be copied as a whole, since a map taken without its list would give positions that no
// longer match.
template<class PhysDim, class FieldTraits>
void
FieldSubGroup<PhysDim, FieldTraits>::cloneFrom(const FieldSubGroup& fld)
{
  // Compares addresses, so a second grid with equal contents is refused too. Group numbers and map
  // lengths have a meaning only for the one grid they were made from.
  VARN_ASSERT(&xfld_ == &fld.xfld_);
  localHubTraceGroups_ = fld.localHubTraceGroups_;
  localInteriorTraceGroups_ = fld.localInteriorTraceGroups_;
  localBoundaryTraceGroups_ = fld.localBoundaryTraceGroups_;
  localCellGroups_ = fld.localCellGroups_;
  globalHubTraceGroups_ = fld.globalHubTraceGroups_;
  globalInteriorTraceGroups_ = fld.globalInteriorTraceGroups_;
  globalBoundaryTraceGroups_ = fld.globalBoundaryTraceGroups_;
  globalCellGroups_ = fld.globalCellGroups_;
  BaseType::cloneFrom(fld);
}

} // namespace VARN

#endif // VARN_FIELD_FIELDSUBGROUP_IMPL_H
