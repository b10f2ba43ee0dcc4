// Solution fields on part of a grid: installing group lists with their checks, access
// by grid group number (typed and abstract, each failure with its own kind and text),
// copies of the maps and lists, the grid and its communicator, the copy from a field on
// the same grid; the refused per-group DOF counts, the global DOF map, the field kind
// and the ghost ranks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Field/Field.h"
#include "FieldContainerTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef XField<PhysD3, TopoD3> Grid;
// The group type of a scalar field. The store methods below take it, so they fit T = double;
// fields of other value types still compile because a template's member functions are instantiated
// on use.
typedef FieldAssociativityBase<double, NullBase> GroupBase;

// A grid with 3 cell, 1 hub, 0 interior and 2 boundary groups (empty slots: the field
// reads only the counts).
struct VolumeGrid : Grid
{
  VolumeGrid()
  {
    // Valid cell group numbers are 0 to 2, so 3 is the first one refused. Interior groups are not
    // sized here, which is why interior group 0 is out of range in the list checks.
    resizeCellGroups(3);
    resizeHubTraceGroups(1);
    resizeBoundaryTraceGroups(2);
  }
};

// A scalar field whose builder steps the tests drive.
template<class T = double>
struct TestField : Field<PhysD3, TopoD3, T>
{
  typedef Field<PhysD3, TopoD3, T> Base;
  explicit TestField(const Grid& grid) : Base(grid) {}
  TestField(const TestField& fld) : Base(fld) {}
  using Base::resizeCellGroups;
  using Base::resizeHubTraceGroups;
  using Base::resizeBoundaryTraceGroups;
  using Base::checkCellGroupIndex;
  using Base::checkHubGroupIndex;
  using Base::checkInteriorGroupIndex;
  using Base::checkBoundaryGroupIndex;
  using Base::setAllCellGroups;
  using Base::setAllBoundaryTraceGroups;
  using Base::cloneFrom;
  using Base::resizeDOF;
  using Base::resizeDOF_rank;
  // The base depends on T, so its members are found through this->; without it the names would not
  // be looked up in the base.
  bool hasRanks() const { return this->DOF_rank_ != nullptr; }
  // Ranks are indexed by ghost number, starting at 0, not by DOF number: with 5 DOFs of which 2
  // are possessed, the valid indices are 0 to 2.
  void setRank(int ghost, int rank) { this->DOF_rank_[ghost] = rank; }
  void setGhost(int n) { this->nDOFghost_ = n; }
  void setPossessed(int n) { this->nDOFpossessed_ = n; }
  // Takes ownership of the group and hands it to the field's table. The group receives the address
  // of the field's DOF array, so resizeDOF must come first, and the slot must already exist from
  // resizeCellGroups.
  void storeCell(int slot, std::unique_ptr<GroupBase> group)
  {
    group->setDOF(this->DOF_.get(), this->nDOF_);
    this->cellGroups_[slot] = group.release();
  }
  void storeHub(int slot, std::unique_ptr<GroupBase> group)
  {
    group->setDOF(this->DOF_.get(), this->nDOF_);
    this->hubTraceGroups_[slot] = group.release();
  }
};

// The field covering grid cell groups 2 and 0: list {2, 0}, map {1, -1, 0}; its cell 0
// is a Tet group, its cell 1 a Hex group; its hub group 0 a Triangle group.
struct PartialField : ::testing::Test
{
  // The order matters: the DOF array is sized before any group is given its address, and each
  // group list is installed before its slots are filled. Eight DOFs are enough for the largest
  // element used, the linear Hex with one DOF per node.
  PartialField() : field(grid)
  {
    field.resizeDOF(8);
    field.resizeCellGroups(std::vector<int>{2, 0});
    field.storeCell(0, cellGroup<FieldGroupVolumeTraits<Tet, double>>(BasisFunctionVolumeBase<Tet>::LagrangeP1, 1));
    field.storeCell(1, cellGroup<FieldGroupVolumeTraits<Hex, double>>(BasisFunctionVolumeBase<Hex>::LagrangeP1, 1));
    field.resizeHubTraceGroups(std::vector<int>{0});
    field.storeHub(0, cellGroup<FieldGroupAreaTraits<Triangle, double>>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 1));
  }
  VolumeGrid grid;
  TestField<> field;
};

// Global accessors go through the map from grid group number to position in the field's list. Grid
// group 2 has map entry 0, so it yields the group in slot 0 (Tet); grid group 0 has entry 1 and
// yields slot 1 (Hex).
TEST_F(PartialField, GridGroupNumbersMapToTheFieldsGroups)
{
  EXPECT_EQ(field.getGlobalCellGroups(), (std::vector<int>{2, 0}));
  EXPECT_EQ(field.getLocalCellGroups(), (std::vector<int>{1, -1, 0}));
  EXPECT_EQ(&field.getCellGroupGlobal<Tet>(2), &field.getCellGroupBase(0));
  EXPECT_EQ(&field.getCellGroupBaseGlobal(0), &field.getCellGroupBase(1));
  EXPECT_EQ(&field.getCellGroupGlobal<Hex>(0), &field.getCellGroupBase(1));
  EXPECT_EQ(&field.getHubTraceGroupGlobal<Triangle>(0), &field.getHubTraceGroupBase(0));
  EXPECT_EQ(&field.getHubTraceGroupBaseGlobal(0), &field.getHubTraceGroupBase(0));
  // Asking for the map entry of a group that is not covered is allowed and gives -1; it is turning
  // that -1 into a group that fails.
  EXPECT_EQ(field.getLocalCellGroupIndex(1), -1);
  EXPECT_EQ(field.getGlobalCellGroupIndex(0), 2);
  EXPECT_EQ(field.getGlobalHubTraceGroupIndex(0), 0);
  EXPECT_EQ(&field.getXField(), &grid);
  EXPECT_EQ(field.comm(), grid.comm());

  std::vector<int> copy = field.getLocalCellGroups();
  copy[0] = 7;
  EXPECT_EQ(field.getLocalCellGroups(), (std::vector<int>{1, -1, 0}));
  // A second field on the same grid refers to the same grid object and communicator, even though
  // it has no groups installed.
  const TestField<> other(grid);
  EXPECT_EQ(&other.getXField(), &field.getXField());
  EXPECT_EQ(other.comm(), field.comm());
}

// Three outcomes are told apart. A grid group that exists but is not covered fails on its -1 map
// entry, in typed and abstract access alike. A number outside the map gives an assertion with the
// sizes in typed access, but std::out_of_range in abstract access and the index getters. A wrong
// topology is found last, once the slot is known.
TEST_F(PartialField, EachFailureHasItsKindAndText)
{
  const std::string cellRange = "groupGlobal >= 0 && groupGlobal < (int)localCellGroups_.size()";
  struct Case
  {
    const char* what;
    std::function<void()> call;
    std::string text; // empty: std::out_of_range
  };
  // The maps of kinds that were not installed have size 0, so boundary group 0 is past the end of
  // its map although the grid has two boundary groups.
  const std::vector<Case> cases = {
    {"typed, group not covered", [&] { field.getCellGroupGlobal<Tet>(1); }, assertionText("groupLocal >= 0")},
    {"abstract, group not covered", [&] { field.getCellGroupBaseGlobal(1); }, assertionText("groupLocal >= 0")},
    {"typed, past the map", [&] { field.getCellGroupGlobal<Tet>(3); },
     assertionText(cellRange, "localCellGroups_.size() = 3, groupGlobal = 3")},
    {"typed, negative", [&] { field.getCellGroupGlobal<Tet>(-1); },
     assertionText(cellRange, "localCellGroups_.size() = 3, groupGlobal = -1")},
    {"typed, wrong topology", [&] { field.getCellGroupGlobal<Hex>(2); },
     assertionText("cellGroups_[group]->topoTypeID() == typeid(Topology)")},
    {"typed hub, wrong topology", [&] { field.getHubTraceGroupGlobal<Quad>(0); },
     assertionText("hubTraceGroups_[group]->topoTypeID() == typeid(Topology)")},
    {"typed boundary, never set", [&] { field.getBoundaryTraceGroupGlobal<Quad>(0); },
     assertionText("groupGlobal >= 0 && groupGlobal < (int)localBoundaryTraceGroups_.size()",
                   "localBoundaryTraceGroups_.size() = 0, groupGlobal = 0")},
    {"typed interior, never set", [&] { field.getInteriorTraceGroupGlobal<Triangle>(0); },
     assertionText("groupGlobal >= 0 && groupGlobal < (int)localInteriorTraceGroups_.size()",
                   "localInteriorTraceGroups_.size() = 0, groupGlobal = 0")},
    {"abstract, past the map", [&] { field.getCellGroupBaseGlobal(3); }, ""},
    {"abstract, negative", [&] { field.getCellGroupBaseGlobal(-1); }, ""},
    {"map entry, past the map", [&] { field.getLocalCellGroupIndex(3); }, ""},
    {"list entry, past the list", [&] { field.getGlobalCellGroupIndex(2); }, ""},
    {"abstract boundary, never set", [&] { field.getBoundaryTraceGroupBaseGlobal(0); }, ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    if (c.text.empty())
      EXPECT_THROW(c.call(), std::out_of_range);
    else
      EXPECT_VARN_TEXT(c.call(), AssertionException, c.text);
  }
  // The -1 is converted to the unsigned index type before the bounds check, so the message reports
  // 2^64 - 1. This expects a 64-bit size type and a standard library that prints the index.
  try
  {
    field.getLocalCellGroupIndex(-1);
    ADD_FAILURE() << "no exception";
  }
  catch (const std::out_of_range& e)
  {
    EXPECT_NE(std::string(e.what()).find("18446744073709551615"), std::string::npos) << e.what();
  }
  // Failed lookups must leave the map as it was.
  EXPECT_EQ(field.getLocalCellGroups(), (std::vector<int>{1, -1, 0}));
}

// Both the check and the resize methods verify the whole list before changing anything. In {0, 3}
// the first entry is valid, yet no part of the list may be installed.
TEST_F(PartialField, GroupListsAreCheckedBeforeTheyAreInstalled)
{
  struct Case
  {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
    {"cell", [&] { field.checkCellGroupIndex({0, 3}); },
     assertionText("CellGroups[i] >=0 && CellGroups[i] < xfld_.nCellGroups()")},
    {"hub", [&] { field.checkHubGroupIndex({-1}); },
     assertionText("HubGroups[i] >=0 && HubGroups[i] < xfld_.nHubTraceGroups()")},
    {"interior", [&] { field.checkInteriorGroupIndex({0}); },
     assertionText("InteriorGroups[i] >=0 && InteriorGroups[i] < xfld_.nInteriorTraceGroups()")},
    {"boundary", [&] { field.checkBoundaryGroupIndex({1, 2}); },
     assertionText("BoundaryGroups[i] >=0 && BoundaryGroups[i] < xfld_.nBoundaryTraceGroups()")},
    {"unchecked list outside the grid", [&] { field.resizeCellGroups(std::vector<int>{1, 5}); },
     assertionText("CellGroups[i] >=0 && CellGroups[i] < xfld_.nCellGroups()")},
    {"unchecked boundary list, negative entry", [&] { field.resizeBoundaryTraceGroups(std::vector<int>{0, -1}); },
     assertionText("BoundaryGroups[i] >=0 && BoundaryGroups[i] < xfld_.nBoundaryTraceGroups()")},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_VARN_TEXT(c.call(), AssertionException, c.text);
    // Run after each case, so a refusal that had already altered the map, the table or the
    // boundary list would show here.
    EXPECT_EQ(field.getLocalCellGroups(), (std::vector<int>{1, -1, 0}));
    EXPECT_EQ(field.nCellGroups(), 2);
    EXPECT_TRUE(field.getLocalBoundaryTraceGroups().empty());
  }

  // The check methods also install the list they accept. For {1, 1}, position 0 sets map[1] to 0
  // and position 1 overwrites it with 1; group 0 keeps -1, and the table still gets two slots.
  field.checkBoundaryGroupIndex({1, 1});
  EXPECT_EQ(field.getLocalBoundaryTraceGroups(), (std::vector<int>{-1, 1}));
  EXPECT_EQ(field.nBoundaryTraceGroups(), 2);
  // Selecting all groups installs the identity list, replacing {2, 0}, and returns it.
  EXPECT_EQ(field.setAllCellGroups(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(field.getLocalCellGroups(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(field.nCellGroups(), 3);
}

TEST_F(PartialField, InstallsReplaceListMapAndTable)
{
  // Kept to compare addresses. Once the empty list deletes the group this pointer dangles, so it
  // is not compared in that case.
  const GroupBase* first = &field.getCellGroupBase(0);
  struct Case
  {
    std::vector<int> list;
    std::vector<int> map;
    bool keepsFirst; // slot 0 still holds the same group object
  };
  // The cases build on each other in this order. Slots are kept by position, not by grid group:
  // after {1}, slot 0 stands for grid group 1 but still holds the object first stored for group 2.
  const std::vector<Case> cases = {
    {{2, 2, 1}, {-1, 2, 1}, true}, // a group named twice: the later position wins
    {{1}, {-1, 0, -1}, true},      // shorter: the groups past the new length are deleted
    {{}, {-1, -1, -1}, false},     // empty: every group of the kind is deleted
  };
  for (const Case& c : cases)
  {
    field.checkCellGroupIndex(c.list);
    EXPECT_EQ(field.getGlobalCellGroups(), c.list);
    EXPECT_EQ(field.getLocalCellGroups(), c.map);
    EXPECT_EQ(field.nCellGroups(), static_cast<int>(c.list.size()));
    if (c.keepsFirst)
    {
      EXPECT_EQ(&field.getCellGroupBase(0), first);
    }
  }
  EXPECT_EQ(field.getGlobalHubTraceGroups(), (std::vector<int>{0})); // other kinds untouched
  // The emptied list still has a map of three entries, all -1, so the failure is the
  // uncovered-group assertion and not std::out_of_range.
  EXPECT_VARN_TEXT(field.getCellGroupBaseGlobal(0), AssertionException, assertionText("groupLocal >= 0"));

  // The new map is {0, -1, 1}. Grid group 2 leads to slot 1, which has not been filled, and the
  // message names that slot, not the grid number.
  field.resizeCellGroups(std::vector<int>{0, 2});
  EXPECT_VARN_TEXT(field.getCellGroupBaseGlobal(2), AssertionException,
                   assertionText("cellGroups_[group] != __null", "group = 1"));
}

TEST_F(PartialField, TheCopyConstructorCopiesListsMapsAndGroups)
{
  for (int k = 0; k < 8; k++)
    field.DOF(k) = 10 + k;
  const TestField<> copy(field);
  EXPECT_EQ(&copy.getXField(), &grid);
  EXPECT_EQ(copy.getLocalCellGroups(), field.getLocalCellGroups());
  EXPECT_EQ(copy.getGlobalCellGroups(), field.getGlobalCellGroups());
  EXPECT_EQ(copy.getLocalHubTraceGroups(), field.getLocalHubTraceGroups());
  EXPECT_EQ(copy.getGlobalHubTraceGroups(), field.getGlobalHubTraceGroups());
  EXPECT_EQ(copy.DOF(7), 17);
  // The groups are cloned, and the clones must point into the copy's own DOF array; otherwise
  // writing to one field would change the other.
  EXPECT_NE(&copy.getCellGroupGlobal<Hex>(0), &field.getCellGroupGlobal<Hex>(0));
  EXPECT_EQ(copy.getCellGroupGlobal<Hex>(0).DOF(), &copy.DOF(0));

  // The plain value assignment of the subgroup writes every DOF.
  FieldSubGroup<PhysD3, FieldTraits<TopoD3, double>>& plain = field;
  // Called through the base reference, so the subgroup's assignment runs instead of the field's
  // own, which projects the constant group by group.
  EXPECT_EQ(&(plain = 2.5), &plain);
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(field.DOF(k), 2.5);
  // The copy was taken when DOF 0 held 10, and the assignment to the source must not reach it.
  EXPECT_EQ(copy.DOF(0), 10);
}

TEST_F(PartialField, CopiesComeOnlyFromAFieldOnTheSameGrid)
{
  TestField<> copy(grid);
  copy.cloneFrom(field);
  EXPECT_EQ(copy.getLocalCellGroups(), field.getLocalCellGroups());
  EXPECT_EQ(copy.getGlobalHubTraceGroups(), field.getGlobalHubTraceGroups());
  EXPECT_EQ(copy.nDOF(), 8);
  // Cloned groups are attached to the destination's DOF array, as with the copy constructor.
  EXPECT_EQ(copy.getCellGroupGlobal<Tet>(2).DOF(), &copy.DOF(0));

  // This grid has the same group counts as the first, yet is refused: the grids are compared by
  // address, not by content. The refusal comes before any map is copied.
  const VolumeGrid otherGrid;
  TestField<> stranger(otherGrid);
  EXPECT_VARN_TEXT(stranger.cloneFrom(field), AssertionException, assertionText("&xfld_ == &fld.xfld_"));
  EXPECT_TRUE(stranger.getLocalCellGroups().empty());
}

TEST(Field, PerGroupDOFCountsAreRefusedWhateverTheGroup)
{
  const VolumeGrid grid;
  const TestField<> field(grid);
  // A plausible, a too large and a negative number give the same exception, so no range check may
  // come ahead of it.
  for (int group : {0, 5, -1})
  {
    EXPECT_VARN_TEXT(field.nDOFCellGroup(group), DeveloperException,
                     developerMessage("Field<PhysDim, TopoDim, T>::nDOFCellGroup - Function not implemented in derived class."));
    EXPECT_VARN_TEXT(field.nDOFInteriorTraceGroup(group), DeveloperException,
                     developerMessage("Field<PhysDim, TopoDim, T>::nDOFInteriorTraceGroup - Function not implemented in "
                                      "derived class."));
    EXPECT_VARN_TEXT(field.nDOFBoundaryTraceGroup(group), DeveloperException,
                     developerMessage("Field<PhysDim, TopoDim, T>::nDOFBoundaryTraceGroup - Function not implemented in "
                                      "derived class."));
  }
  EXPECT_EQ(field.fieldKind(), 2);
  // The kind does not depend on the value type.
  const TestField<DLA::MatrixSymS<3, double>> tensors(grid);
  EXPECT_EQ(tensors.fieldKind(), 2);
}

TEST(Field, TheGlobalDOFMapSharesTheGridsCommunicator)
{
  const VolumeGrid grid;
  TestField<DLA::VectorS<3, double>> field(grid);
  field.resizeDOF(12);
  // Set after resizeDOF, which makes every DOF possessed, as the plain field below shows with 4
  // possessed and no ghosts.
  field.setPossessed(10);
  field.setGhost(2);
  const std::shared_ptr<mpi::communicator> held = grid.comm();
  // The count already includes held, so the map must add exactly one owner while it lives and give
  // it up at the end of the block.
  const long before = held.use_count();
  {
    const GlobalDOFMap map = field.globalDOFMap();
    EXPECT_EQ(map.comm, field.comm());
    EXPECT_EQ(map.comm.use_count(), before + 1);
    EXPECT_EQ(map.nDOFpossessed, 10);
    EXPECT_EQ(map.nDOFghost, 2);
    // Offset and index list stay at zero and empty even though the field reports two ghosts.
    EXPECT_EQ(map.offset, 0);
    EXPECT_TRUE(map.indices.empty());
  }
  EXPECT_EQ(held.use_count(), before);

  TestField<> plain(grid);
  plain.resizeDOF(4);
  EXPECT_EQ(plain.globalDOFMap().nDOFghost, 0);
  EXPECT_EQ(plain.globalDOFMap().nDOFpossessed, 4);
}

TEST(Field, GhostRanksStartAtMinusOneAndTheirSizingChecksTheCounts)
{
  const VolumeGrid grid;
  TestField<> field(grid);
  field.resizeDOF(12);
  field.setPossessed(10);
  // Sizes one rank for each ghost, here 12 - 10 = 2, each starting at -1.
  field.resizeDOF_rank(12, 10);
  EXPECT_EQ(field.DOFghost_rank(0), -1);
  EXPECT_EQ(field.DOFghost_rank(1), -1);
  EXPECT_VARN_TEXT(field.resizeDOF_rank(11, 10), AssertionException, assertionText("nDOF == nDOF_"));
  EXPECT_FALSE(field.hasRanks()); // a refused sizing leaves no rank array
  // Sized again so that the next refusal has an array to drop; the earlier one already removed it.
  field.resizeDOF_rank(12, 10);
  EXPECT_VARN_TEXT(field.resizeDOF_rank(12, 9), AssertionException, assertionText("nDOFpossessed == nDOFpossessed_"));
  EXPECT_FALSE(field.hasRanks());
  // With 13 possessed of 12 DOFs the two equality checks pass, and the difference of -1 is what
  // gets refused.
  field.setPossessed(13);
  EXPECT_VARN_TEXT(field.resizeDOF_rank(12, 13), AssertionException, assertionText("nDOF - nDOFpossessed >= 0"));
  EXPECT_FALSE(field.hasRanks());
  field.setPossessed(12);
  // No ghosts is a valid size: the array has zero entries but its pointer is not null, which is
  // how hasRanks tells it from an unsized one.
  field.resizeDOF_rank(12, 12);
  EXPECT_TRUE(field.hasRanks()); // an array of no entries
}

TEST(Field, CopiesTakeRanksOnlyThroughCloneFrom)
{
  const VolumeGrid grid;
  TestField<> source(grid);
  // Five DOFs with two possessed leave three ghosts, whose ranks become 3, -1 and 7; the middle
  // one keeps its starting value.
  source.resizeDOF(5);
  source.setPossessed(2);
  source.resizeDOF_rank(5, 2);
  source.setRank(0, 3);
  source.setRank(2, 7);
  for (int k = 0; k < 5; k++)
    source.DOF(k) = k + 0.5;

  // The copy constructor carries over the DOF values and the possessed count but leaves the rank
  // array unset.
  const TestField<> copy(source);
  EXPECT_FALSE(copy.hasRanks());
  EXPECT_EQ(copy.nDOFpossessed(), 2);
  EXPECT_EQ(copy.DOF(4), 4.5);

  TestField<> clone(grid);
  clone.cloneFrom(source);
  ASSERT_TRUE(clone.hasRanks());
  EXPECT_EQ(clone.DOFghost_rank(0), 3);
  EXPECT_EQ(clone.DOFghost_rank(1), -1);
  EXPECT_EQ(clone.DOFghost_rank(2), 7);
  // Cloning a field from itself must keep its ranks, so the old array may not be discarded before
  // the source has been read.
  clone.cloneFrom(clone);
  EXPECT_EQ(clone.DOFghost_rank(2), 7);

  // A source that never sized its ranks gives ranks of -1, not what lies past its end.
  clone.cloneFrom(copy);
  ASSERT_TRUE(clone.hasRanks());
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(clone.DOFghost_rank(i), -1);

  const VolumeGrid otherGrid;
  TestField<> stranger(otherGrid);
  EXPECT_VARN_TEXT(stranger.cloneFrom(source), AssertionException, assertionText("&xfld_ == &fld.xfld_"));
  // The grid check comes before the ranks are sized, so the refused field still has none.
  EXPECT_FALSE(stranger.hasRanks());
  // Synchronizing must work on a field with no DOFs or ranks, and here it leaves the clone's
  // values and its -1 ranks unchanged.
  stranger.syncDOFs();
  clone.syncDOFs();
  EXPECT_EQ(clone.DOF(3), 3.5);
  EXPECT_EQ(clone.DOFghost_rank(0), -1);
}

} // namespace
