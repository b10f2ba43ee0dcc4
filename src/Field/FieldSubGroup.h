// FieldSubGroup<PhysDim, FieldTraits>: a solution field on a chosen subset of its grid's
// groups. It keeps the grid by reference and, per kind of group (cell, hub-trace,
// interior-trace, boundary-trace), the list of the grid group numbers it covers in its
// own order (global*Groups_) and the map from every grid group number to its own
// number or -1 (local*Groups_). Used with PhysD3 and FieldTraits<TopoD3, T>.
//
// Contract:
// - The grid must outlive the field; the field never changes or owns it.
// - resizeCellGroups(groups) (and its trace twins) installs a list: the FieldBase table
//   gets one slot per entry, the map one entry per grid group (the later position wins
//   for a group named twice). An entry outside the grid's groups of the kind is refused
//   before anything changes, by the plain install as by check*GroupIndex, with the
//   validating form's text ("CellGroups[i] >=0 && CellGroups[i] < xfld_.nCellGroups()"
//   and the like).
// - Typed access by grid group number, getCellGroupGlobal<Topology>(groupGlobal) and its
//   trace twins, refuses a number outside the map ("groupGlobal >= 0 && groupGlobal <
//   (int)localCellGroups_.size()", detail "localCellGroups_.size() = %d, groupGlobal =
//   %d") and a group the field lacks ("groupLocal >= 0"), then applies the FieldBase
//   accessor's checks. Abstract access, getCellGroupBaseGlobal and its twins, reads the
//   map with std::vector::at (std::out_of_range outside it), then refuses
//   "groupLocal >= 0" and applies the FieldBase checks. Failures change nothing.
// - cloneFrom(fld) requires the same grid ("&xfld_ == &fld.xfld_"), then copies the
//   maps, the lists and the FieldBase part; the copy constructor does the same without
//   the check. operator=(q) writes q into every DOF and touches nothing else.
// - Readers take no lock; one writer at a time.
#ifndef VARN_FIELD_FIELDSUBGROUP_H
#define VARN_FIELD_FIELDSUBGROUP_H

#include <memory>
#include <vector>

#include "Field/FieldBase.h"
#include "Field/XField.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class PhysDim, class FieldTraits>
class FieldSubGroup : public FieldBase<FieldTraits>
{
  typedef FieldBase<FieldTraits> BaseType;

public:
  typedef XField<PhysDim, typename FieldTraits::TopoDim> XFieldType;
  typedef typename BaseType::FieldCellGroupBase FieldCellGroupBase;
  typedef typename BaseType::FieldTraceGroupBase FieldTraceGroupBase;
  template<class Topology> using FieldCellGroupType = typename BaseType::template FieldCellGroupType<Topology>;
  template<class Topology> using FieldTraceGroupType = typename BaseType::template FieldTraceGroupType<Topology>;

  typedef typename BaseType::T T;

  explicit FieldSubGroup(const XFieldType& xfld) : xfld_(xfld) {}
  // A deep copy on the grid of fld: counts, DOF values, group clones viewing the copy's
  // own DOF array, and the eight lists and maps.
  FieldSubGroup(const FieldSubGroup& fld)
    : BaseType(fld), xfld_(fld.xfld_), localHubTraceGroups_(fld.localHubTraceGroups_),
      localInteriorTraceGroups_(fld.localInteriorTraceGroups_),
      localBoundaryTraceGroups_(fld.localBoundaryTraceGroups_), localCellGroups_(fld.localCellGroups_),
      globalHubTraceGroups_(fld.globalHubTraceGroups_), globalInteriorTraceGroups_(fld.globalInteriorTraceGroups_),
      globalBoundaryTraceGroups_(fld.globalBoundaryTraceGroups_), globalCellGroups_(fld.globalCellGroups_)
  {
  }
  FieldSubGroup& operator=(const FieldSubGroup&) = delete;
  ~FieldSubGroup() override = default;

  // Writes q into each of the nDOF() values; groups, lists and maps are untouched.
  FieldSubGroup& operator=(const T& q)
  {
    BaseType::operator=(q);
    return *this;
  }

  template<class Topology>
  const FieldCellGroupType<Topology>& getCellGroupGlobal(int groupGlobal) const
  {
    VARN_ASSERT_MSG(groupGlobal >= 0 && groupGlobal < (int)localCellGroups_.size(),
                    "localCellGroups_.size() = %d, groupGlobal = %d", (int)localCellGroups_.size(), groupGlobal);
    const int groupLocal = localCellGroups_.at(groupGlobal);
    VARN_ASSERT(groupLocal >= 0);
    return this->template getCellGroup<Topology>(groupLocal);
  }
  template<class Topology>
  const FieldTraceGroupType<Topology>& getHubTraceGroupGlobal(int groupGlobal) const
  {
    VARN_ASSERT_MSG(groupGlobal >= 0 && groupGlobal < (int)localHubTraceGroups_.size(),
                    "localHubTraceGroups_.size() = %d, groupGlobal = %d", (int)localHubTraceGroups_.size(),
                    groupGlobal);
    const int groupLocal = localHubTraceGroups_.at(groupGlobal);
    VARN_ASSERT(groupLocal >= 0);
    return this->template getHubTraceGroup<Topology>(groupLocal);
  }
  template<class Topology>
  const FieldTraceGroupType<Topology>& getInteriorTraceGroupGlobal(int groupGlobal) const
  {
    VARN_ASSERT_MSG(groupGlobal >= 0 && groupGlobal < (int)localInteriorTraceGroups_.size(),
                    "localInteriorTraceGroups_.size() = %d, groupGlobal = %d", (int)localInteriorTraceGroups_.size(),
                    groupGlobal);
    const int groupLocal = localInteriorTraceGroups_.at(groupGlobal);
    VARN_ASSERT(groupLocal >= 0);
    return this->template getInteriorTraceGroup<Topology>(groupLocal);
  }
  template<class Topology>
  const FieldTraceGroupType<Topology>& getBoundaryTraceGroupGlobal(int groupGlobal) const
  {
    VARN_ASSERT_MSG(groupGlobal >= 0 && groupGlobal < (int)localBoundaryTraceGroups_.size(),
                    "localBoundaryTraceGroups_.size() = %d, groupGlobal = %d", (int)localBoundaryTraceGroups_.size(),
                    groupGlobal);
    const int groupLocal = localBoundaryTraceGroups_.at(groupGlobal);
    VARN_ASSERT(groupLocal >= 0);
    return this->template getBoundaryTraceGroup<Topology>(groupLocal);
  }

  // The same checks; the group is the field's to change.
  template<class Topology>
  FieldCellGroupType<Topology>& getCellGroupGlobal(int groupGlobal)
  {
    return const_cast<FieldCellGroupType<Topology>&>(
      static_cast<const FieldSubGroup&>(*this).template getCellGroupGlobal<Topology>(groupGlobal));
  }
  template<class Topology>
  FieldTraceGroupType<Topology>& getHubTraceGroupGlobal(int groupGlobal)
  {
    return const_cast<FieldTraceGroupType<Topology>&>(
      static_cast<const FieldSubGroup&>(*this).template getHubTraceGroupGlobal<Topology>(groupGlobal));
  }
  template<class Topology>
  FieldTraceGroupType<Topology>& getInteriorTraceGroupGlobal(int groupGlobal)
  {
    return const_cast<FieldTraceGroupType<Topology>&>(
      static_cast<const FieldSubGroup&>(*this).template getInteriorTraceGroupGlobal<Topology>(groupGlobal));
  }
  template<class Topology>
  FieldTraceGroupType<Topology>& getBoundaryTraceGroupGlobal(int groupGlobal)
  {
    return const_cast<FieldTraceGroupType<Topology>&>(
      static_cast<const FieldSubGroup&>(*this).template getBoundaryTraceGroupGlobal<Topology>(groupGlobal));
  }

  FieldCellGroupBase& getCellGroupBaseGlobal(int groupGlobal);
  FieldTraceGroupBase& getHubTraceGroupBaseGlobal(int groupGlobal);
  FieldTraceGroupBase& getInteriorTraceGroupBaseGlobal(int groupGlobal);
  FieldTraceGroupBase& getBoundaryTraceGroupBaseGlobal(int groupGlobal);
  const FieldCellGroupBase& getCellGroupBaseGlobal(int groupGlobal) const;
  const FieldTraceGroupBase& getHubTraceGroupBaseGlobal(int groupGlobal) const;
  const FieldTraceGroupBase& getInteriorTraceGroupBaseGlobal(int groupGlobal) const;
  const FieldTraceGroupBase& getBoundaryTraceGroupBaseGlobal(int groupGlobal) const;

  std::vector<int> getLocalCellGroups() const { return localCellGroups_; }
  std::vector<int> getGlobalCellGroups() const { return globalCellGroups_; }
  int getLocalCellGroupIndex(int groupGlobal) const { return localCellGroups_.at(groupGlobal); }
  int getGlobalCellGroupIndex(int groupLocal) const { return globalCellGroups_.at(groupLocal); }
  std::vector<int> getLocalHubTraceGroups() const { return localHubTraceGroups_; }
  std::vector<int> getGlobalHubTraceGroups() const { return globalHubTraceGroups_; }
  int getLocalHubTraceGroupIndex(int groupGlobal) const { return localHubTraceGroups_.at(groupGlobal); }
  int getGlobalHubTraceGroupIndex(int groupLocal) const { return globalHubTraceGroups_.at(groupLocal); }
  std::vector<int> getLocalInteriorTraceGroups() const { return localInteriorTraceGroups_; }
  std::vector<int> getGlobalInteriorTraceGroups() const { return globalInteriorTraceGroups_; }
  int getLocalInteriorTraceGroupIndex(int groupGlobal) const { return localInteriorTraceGroups_.at(groupGlobal); }
  int getGlobalInteriorTraceGroupIndex(int groupLocal) const { return globalInteriorTraceGroups_.at(groupLocal); }
  std::vector<int> getLocalBoundaryTraceGroups() const { return localBoundaryTraceGroups_; }
  std::vector<int> getGlobalBoundaryTraceGroups() const { return globalBoundaryTraceGroups_; }
  int getLocalBoundaryTraceGroupIndex(int groupGlobal) const { return localBoundaryTraceGroups_.at(groupGlobal); }
  int getGlobalBoundaryTraceGroupIndex(int groupLocal) const { return globalBoundaryTraceGroups_.at(groupLocal); }

  std::shared_ptr<mpi::communicator> comm() const { return xfld_.comm(); }
  const XFieldType& getXField() const { return xfld_; }

protected:
  void resizeCellGroups(const std::vector<int>& groups);
  void resizeHubTraceGroups(const std::vector<int>& groups);
  void resizeInteriorTraceGroups(const std::vector<int>& groups);
  void resizeBoundaryTraceGroups(const std::vector<int>& groups);

  void checkCellGroupIndex(const std::vector<int>& CellGroups);
  void checkHubGroupIndex(const std::vector<int>& HubGroups);
  void checkInteriorGroupIndex(const std::vector<int>& InteriorGroups);
  void checkBoundaryGroupIndex(const std::vector<int>& BoundaryGroups);

  std::vector<int> setAllCellGroups();
  std::vector<int> setAllHubTraceGroups();
  std::vector<int> setAllInteriorTraceGroups();
  std::vector<int> setAllBoundaryTraceGroups();

  void cloneFrom(const FieldSubGroup& fld);

  const XFieldType& xfld_;
  std::vector<int> localHubTraceGroups_;
  std::vector<int> localInteriorTraceGroups_;
  std::vector<int> localBoundaryTraceGroups_;
  std::vector<int> localCellGroups_;
  std::vector<int> globalHubTraceGroups_;
  std::vector<int> globalInteriorTraceGroups_;
  std::vector<int> globalBoundaryTraceGroups_;
  std::vector<int> globalCellGroups_;
};

} // namespace VARN

#endif // VARN_FIELD_FIELDSUBGROUP_H
