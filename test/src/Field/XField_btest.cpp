// The grid class: its constructors and their communicators, the deep copy with its ghost
// groups, the ghost accessors' checks, the refused per-group DOF counts, the checked
// group-table setters, the searches by cell groups, the default element IDs and the
// message layout of the grid's exception.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FieldContainerTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The planar groups built here use only these two traits: lines as traces and triangles as cells.
typedef XFieldGroupLineTraits<PhysD2, TopoD2> LineTraits;
typedef XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle> TriangleTraits;

// A grid whose ghost table and element count the tests fill as a builder does.
template<class PhysDim, class TopoDim>
class TestGrid : public XField<PhysDim, TopoDim>
{
public:
  using XField<PhysDim, TopoDim>::XField;
  // Gives fill() the protected slot table by reference. Callers store a pointer taken from
  // unique_ptr::release(), so the smart pointer no longer deletes that group.
  PointerArray<typename XField<PhysDim, TopoDim>::FieldTraceGroupBase>& ghosts()
  {
    return this->ghostBoundaryTraceGroups_;
  }
  // The tests set the element count by hand; fill() passes 5, the sum of its 3 and 2 triangles,
  // and the deep copy must carry it over.
  void setElem(int n) { this->nElem_ = n; }
};
typedef TestGrid<PhysD2, TopoD2> PlanarGrid;

// A groupR of -1 stands for no cell group on the right side. The groups are linear, with nElem
// lines each.
std::unique_ptr<ElementConnectivityBase<DLA::VectorS<2, double>>> lines(int nElem, int groupL, int groupR)
{
  return traceGroup<LineTraits>(BasisFunctionLineBase::LagrangeP1, nElem, groupL, groupR);
}

// A planar grid of 5 nodes with cell groups of 3 and 2 triangles, boundary groups of 2
// and 1 lines, and ghost slots holding a group, nothing and a group.
void fill(PlanarGrid& grid)
{
  // The coordinates come before the groups, so a setter has an array at which to point each group
  // it stores.
  grid.resizeDOF(5);
  for (int k = 0; k < 5; k++)
    grid.DOF(k) = {1.0*k, 2.0*k};
  grid.resizeCellGroups(2);
  grid.setCellGroup(0, cellGroup<TriangleTraits>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 3));
  grid.setCellGroup(1, cellGroup<TriangleTraits>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 2));
  grid.resizeBoundaryTraceGroups(2);
  grid.setBoundaryTraceGroup(0, lines(2, 0, -1));
  grid.setBoundaryTraceGroup(1, lines(1, 1, -1));
  grid.setElem(5);
  // Slot 1 stays null on purpose: the copy and the accessors must cope with a hole between two
  // held groups.
  grid.resizeGhostBoundaryTraceGroups(3);
  grid.ghosts()[0] = lines(1, 0, -1).release();
  grid.ghosts()[2] = lines(2, 1, -1).release();
  grid.resizeDOF(5); // points the ghost groups at the coordinates as well
  // The second resize gives new coordinates, so the values are written again; node 3 gets (3, 6).
  for (int k = 0; k < 5; k++)
    grid.DOF(k) = {1.0*k, 2.0*k};
}

TEST(XField, EmptyGridsAndTheirCommunicators)
{
  const PlanarGrid a, b;
  EXPECT_EQ(a.nElem(), 0);
  EXPECT_EQ(a.nDOF(), 0);
  // No count can be negative, so a zero sum means that each of the four is zero.
  EXPECT_EQ(a.nCellGroups() + a.nHubTraceGroups() + a.nInteriorTraceGroups() + a.nBoundaryTraceGroups(), 0);
  EXPECT_EQ(a.nGhostBoundaryTraceGroups(), 0);
  EXPECT_TRUE(a.cellIDs().empty());
  EXPECT_TRUE(a.boundaryTraceIDs().empty());
  EXPECT_EQ(&a.getXField(), &a);
  ASSERT_NE(a.comm(), nullptr);
  EXPECT_EQ(a.comm().use_count(), 2); // the grid's and the returned copy
  // Two default grids do not share a communicator; each constructor makes its own.
  EXPECT_NE(a.comm(), b.comm());
  EXPECT_EQ(a.comm()->rank(), 0);
  EXPECT_EQ(a.comm()->size(), 1);

  const std::shared_ptr<mpi::communicator> shared = std::make_shared<mpi::communicator>();
  const PlanarGrid c(shared);
  // A communicator given as a shared pointer is kept, not duplicated.
  EXPECT_EQ(c.comm(), shared);
  mpi::communicator world;
  const PlanarGrid d(world);
  ASSERT_NE(d.comm(), nullptr);
  // A communicator given by reference stays the caller's: the grid holds a different object, so it
  // does not depend on the lifetime of world.
  EXPECT_NE(d.comm().get(), &world);
  // Copying a grid copies its groups and coordinates but shares the communicator.
  const XField<PhysD2, TopoD2> copy(c);
  EXPECT_EQ(copy.comm(), shared);
}

TEST(XField, ADeepCopyClonesEveryGroupOntoItsOwnCoordinates)
{
  // The source lives on the heap so that it can be destroyed before the copy is read.
  auto source = std::make_unique<PlanarGrid>();
  fill(*source);
  const std::string text = dumpOf(*source);
  const std::string ghost2 = dumpOf(source->getGhostBoundaryTraceGroupBase(2));
  const XField<PhysD2, TopoD2> copy(*source);
  EXPECT_EQ(copy.nElem(), 5);
  ASSERT_EQ(copy.nGhostBoundaryTraceGroups(), 3);
  // The empty ghost slot is copied as an empty slot, and reading it is still refused.
  EXPECT_VARN_TEXT(copy.getGhostBoundaryTraceGroupBase(1), AssertionException,
                   assertionText("ghostBoundaryTraceGroups_[group] != __null"));
  EXPECT_NE(&copy.getGhostBoundaryTraceGroupBase(0), &source->getGhostBoundaryTraceGroupBase(0));
  for (int g : {0, 2})
  {
    // A cloned group must view the copy's coordinates. If it kept the source's pointer, the copy
    // would dangle once the source is gone.
    EXPECT_EQ(copy.getGhostBoundaryTraceGroupBase(g).DOF(), &copy.DOF(0));
    EXPECT_EQ(copy.getGhostBoundaryTraceGroupBase(g).nDOF(), 5);
  }
  EXPECT_EQ(copy.getCellGroupBase(1).DOF(), &copy.DOF(0));
  EXPECT_EQ(copy.getBoundaryTraceGroupBase(0).DOF(), &copy.DOF(0));
  // With the source gone, an equal dump shows that the copy relies on none of its storage.
  source.reset();
  EXPECT_EQ(dumpOf(copy), text);
  const std::string copied = dumpOf(copy.getGhostBoundaryTraceGroupBase(2));
  EXPECT_EQ(copied, ghost2);

  PlanarGrid self;
  fill(self);
  // The IDs are filled before the self-copy so that losing them would show up.
  self.initDefaultElmentIDs();
  const std::string before = dumpOf(self);
  // Cloning a grid from itself must change nothing. Clearing the target first would destroy the
  // very groups about to be cloned.
  self.cloneFrom(self);
  EXPECT_EQ(dumpOf(self), before);
  EXPECT_EQ(self.nGhostBoundaryTraceGroups(), 3);
  EXPECT_EQ(self.cellIDs(1), (std::vector<int>{3, 4}));
}

TEST(XField, GhostAccessorsCheckTheSlotAndTheTopology)
{
  PlanarGrid grid;
  fill(grid);
  // Shrinking from 3 to 2 slots keeps the group in slot 0 and the hole in slot 1, which the checks
  // below rely on.
  grid.resizeGhostBoundaryTraceGroups(2);
  const std::string range = "group >= 0 && group < ghostBoundaryTraceGroups_.size()";
  EXPECT_VARN_TEXT(grid.getGhostBoundaryTraceGroupBase(3), AssertionException,
                   assertionText(range, "ghostBoundaryTraceGroups_.size() = 2, group = 3"));
  EXPECT_VARN_TEXT(grid.getGhostBoundaryTraceGroupBase(-1), AssertionException,
                   assertionText(range, "ghostBoundaryTraceGroups_.size() = 2, group = -1"));
  // The typed accessor has its own range check, with a differently spaced condition and no detail
  // text, so its message is tested separately.
  EXPECT_VARN_TEXT(grid.getGhostBoundaryTraceGroup<Line>(3), AssertionException,
                   assertionText("group >=0 && group < ghostBoundaryTraceGroups_.size()"));
  EXPECT_VARN_TEXT(grid.getGhostBoundaryTraceGroup<Line>(1), AssertionException,
                   assertionText("ghostBoundaryTraceGroups_[group] != __null"));
  EXPECT_EQ(&grid.getGhostBoundaryTraceGroup<Line>(0), &grid.getGhostBoundaryTraceGroupBase(0));
  // resizeDOF points the ghost groups at the new coordinates too.
  grid.resizeDOF(6);
  EXPECT_EQ(grid.getGhostBoundaryTraceGroupBase(0).DOF(), &grid.DOF(0));
  EXPECT_EQ(grid.getGhostBoundaryTraceGroupBase(0).nDOF(), 6);
  EXPECT_EQ(grid.getCellGroupBase(0).DOF(), &grid.DOF(0));

  // The topology check needs a grid whose traces can have more than one shape: a volume grid takes
  // triangles or quads.
  TestGrid<PhysD3, TopoD3> volume;
  volume.resizeGhostBoundaryTraceGroups(1);
  volume.ghosts()[0] = traceGroup<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>>(
                         BasisFunctionAreaBase<Triangle>::LagrangeP1, 1, 0, -1).release();
  EXPECT_EQ(&volume.getGhostBoundaryTraceGroup<Triangle>(0), &volume.getGhostBoundaryTraceGroupBase(0));
  // The slot is in range and held, so only the comparison of topology types can refuse; a triangle
  // group is never handed out as quads.
  EXPECT_VARN_TEXT(volume.getGhostBoundaryTraceGroup<Quad>(0), AssertionException,
                   assertionText("ghostBoundaryTraceGroups_[group]->topoTypeID() == typeid(Topology)"));
}

template<class Grid>
void checkRefusedCounts(const Grid& grid)
{
  EXPECT_VARN_TEXT(grid.nDOFCellGroup(0), DeveloperException,
                   developerMessage("XField::nDOFCellGroup - Not implemented yet."));
  EXPECT_VARN_TEXT(grid.nDOFInteriorTraceGroup(0), DeveloperException,
                   developerMessage("XField::nDOFInteriorTraceGroup - Not implemented yet."));
  // Group -1 gets the same refusal as group 0, so the index is not checked first.
  EXPECT_VARN_TEXT(grid.nDOFBoundaryTraceGroup(-1), DeveloperException,
                   developerMessage("XField::nDOFBoundaryTraceGroup - Not implemented yet."));
}

TEST(XField, EveryGridRefusesPerGroupDOFCounts)
{
  // Empty temporary grids are enough here, because the refusal comes before any group is looked
  // up.
  checkRefusedCounts(XField<PhysD1, TopoD1>());
  checkRefusedCounts(XField<PhysD2, TopoD1>());
  checkRefusedCounts(XField<PhysD2, TopoD2>());
  checkRefusedCounts(XField<PhysD3, TopoD2>());
  checkRefusedCounts(XField<PhysD3, TopoD3>());
  checkRefusedCounts(XField<PhysD4, TopoD4>());
  PlanarGrid grid;
  fill(grid);
  checkRefusedCounts(grid);
}

TEST(XField, SettersCheckTheSlotAndReplaceTheOccupant)
{
  PlanarGrid grid;
  fill(grid);
  // Slot 2 is the first past the end of a table of 2: setters do not grow the table, so it must be
  // resized first.
  EXPECT_VARN_TEXT(grid.setBoundaryTraceGroup(2, lines(1, 0, -1)), AssertionException,
                   assertionText("slot >= 0 && slot < boundaryTraceGroups_.size()", "slot = 2, size = 2"));
  EXPECT_VARN_TEXT(grid.setCellGroup(-1, cellGroup<TriangleTraits>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 1)),
                   AssertionException, assertionText("slot >= 0 && slot < cellGroups_.size()", "slot = -1, size = 2"));
  // fill() never sizes the interior table, so even slot 0 is out of range.
  EXPECT_VARN_TEXT(grid.setInteriorTraceGroup(0, lines(1, 0, 1)), AssertionException,
                   assertionText("slot >= 0 && slot < interiorTraceGroups_.size()", "slot = 0, size = 0"));
  EXPECT_EQ(grid.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(grid.getBoundaryTraceGroupBase(1).nElem(), 1);

  // The slot already holds a group of 1 line; the setter replaces it with one of 4 lines.
  grid.setBoundaryTraceGroup(1, lines(4, 1, 0));
  EXPECT_EQ(grid.getBoundaryTraceGroupBase(1).nElem(), 4);
  EXPECT_EQ(grid.getBoundaryTraceGroupBase(1).getGroupRight(), 0);
  // The replacement is tied to the grid's 5 coordinates by the setter itself, with no further
  // resizeDOF call.
  EXPECT_EQ(grid.getBoundaryTraceGroupBase(1).DOF(), &grid.DOF(0));
  EXPECT_EQ(grid.getBoundaryTraceGroupBase(1).nDOF(), 5);
  EXPECT_EQ(&grid.getBoundaryTraceGroupBaseGlobal(1), &grid.getBoundaryTraceGroupBase(1));
  EXPECT_EQ(&grid.getCellGroupBaseGlobal(0), &grid.getCellGroupBase(0));
  EXPECT_VARN_TEXT(grid.getInteriorTraceGroupBaseGlobal(0), AssertionException,
                   assertionText("group >= 0 && group < interiorTraceGroups_.size()",
                                 "interiorTraceGroups_.size() = 0, group = 0"));
}

TEST(XField, SearchesListTheTraceGroupsJoiningTheGivenCellGroups)
{
  PlanarGrid grid;
  grid.resizeDOF(3);
  // Left and right cell groups of the interior groups are (0, 1), (1, 1) and (1, 2); those of the
  // boundary groups are (0, -1) and (0, 1).
  grid.resizeInteriorTraceGroups(3);
  grid.setInteriorTraceGroup(0, lines(1, 0, 1));
  grid.setInteriorTraceGroup(1, lines(1, 1, 1));
  grid.setInteriorTraceGroup(2, lines(1, 1, 2));
  grid.resizeBoundaryTraceGroups(2);
  grid.setBoundaryTraceGroup(0, lines(1, 0, -1));
  grid.setBoundaryTraceGroup(1, lines(1, 0, 1));

  struct Case { std::vector<int> cells, interior, boundary; };
  // A trace group is listed when both its sides are among the given cell groups. For {1}, interior
  // group 1 with sides (1, 1) qualifies, while groups 0 and 2 each lack a side. The order and
  // repeats of the input do not matter, and the result ascends by group index. Giving -1 does not
  // match the open side of boundary group 0.
  const std::vector<Case> cases = {
    {{1}, {1}, {}},
    {{0, 1}, {0, 1}, {1}},
    {{2, 1, 0}, {0, 1, 2}, {1}},
    {{1, 2, 0, 1}, {0, 1, 2}, {1}},
    {{}, {}, {}},
    {{0, -1}, {}, {}},
    {{1, 0}, {0, 1}, {1}},
    {{0}, {}, {}},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(grid.getInteriorTraceGroupsOfCellGroups(c.cells), c.interior);
    EXPECT_EQ(grid.getConnectedBoundaryTraceGroupsOfCellGroups(c.cells), c.boundary);
  }
}

TEST(XField, DefaultElementIDsNumberEachKindFromZero)
{
  PlanarGrid grid;
  fill(grid);
  grid.initDefaultElmentIDs();
  // The count runs on across groups of one kind: 3 cells take 0 to 2, then 2 cells take 3 and 4.
  // The boundary traces start again at 0.
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4}}));
  EXPECT_EQ(grid.boundaryTraceIDs(), (std::vector<std::vector<int>>{{0, 1}, {2}}));
  EXPECT_EQ(grid.cellIDs(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(grid.boundaryTraceIDs(1), (std::vector<int>{2}));
  grid.initDefaultElmentIDs(); // both present: left as they are
  EXPECT_EQ(grid.boundaryTraceIDs(1), (std::vector<int>{2}));

  // Cell IDs without boundary IDs: refused on a grid with boundary groups.
  struct IDGrid : PlanarGrid
  {
    // Leaves the half-filled state, cell IDs without boundary IDs, that the initialiser has to
    // detect.
    void clearBoundaryIDs() { boundaryTraceIDs_.clear(); }
  } partial;
  fill(partial);
  partial.initDefaultElmentIDs();
  partial.clearBoundaryIDs();
  EXPECT_VARN_TEXT(partial.initDefaultElmentIDs(), AssertionException,
                   assertionText("!boundaryTraceIDs_.empty() || this->nBoundaryTraceGroups() == 0"));
  // With no boundary groups left, an empty boundary ID table is consistent, so the same call is
  // now accepted.
  partial.resizeBoundaryTraceGroups(0);
  partial.initDefaultElmentIDs();
  EXPECT_TRUE(partial.boundaryTraceIDs().empty());
}

TEST(XFieldException, MessagesBeginWithInvalidGrid)
{
  EXPECT_EQ(XFieldException("nCellElem == this->nElem_", "nCellElem = %d, nElem_ = %d", 7, 8).message(),
            "Invalid grid.\nCheck \"nCellElem == this->nElem_\" failed nCellElem = 7, nElem_ = 8");
  // A lone string is appended as it is, without the check wording; its own leading newline
  // produces the blank line.
  EXPECT_EQ(XFieldException(std::string("\nJacobian is negative")).message(), "Invalid grid.\n\nJacobian is negative");
  EXPECT_EQ(XFieldException(std::string("a == b"), std::string("text")).message(),
            "Invalid grid.\nCheck \"a == b\" failed text");
  // Formatted detail is cut to 1023 characters, what a buffer of 1024 holds beside the terminating
  // null, so 2000 characters lose their tail without an error.
  const std::string longDetail(2000, 'x');
  EXPECT_EQ(XFieldException("c", "%s", longDetail.c_str()).message(),
            "Invalid grid.\nCheck \"c\" failed " + std::string(1023, 'x'));
}

} // namespace
