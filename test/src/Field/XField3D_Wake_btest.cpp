// The wake grid: empty after construction, the boundary-frame table resized and read
// with its refusals, every group deleted exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Field/XField3D_Wake.h"
#include "FieldContainerTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef XField3D_Wake::FieldFrameGroupType FrameGroup;

// A frame group that counts its destructions.
struct CountedFrameGroup : FrameGroup
{
  CountedFrameGroup(const FrameGroup& group, int& deleted) : FrameGroup(group), deleted_(deleted) {}
  ~CountedFrameGroup() override { deleted_++; }
  int& deleted_;
};

// A mesher's view of the grid: it fills the frame slots.
struct TestMesher : XField3D_Wake
{
  // Fills slot with a two-line group whose left side is boundary-trace group groupL.
  void fill(int slot, int groupL, int& deleted)
  {
    const auto group = traceGroup<XFieldGroupLineTraits<PhysD3, TopoD2>>(BasisFunctionLineBase::LagrangeP1, 2,
                                                                          groupL, -1);
    boundaryFrameGroups_[slot] = std::make_unique<CountedFrameGroup>(*group, deleted);
  }
};

TEST(XField3D_Wake, ANewGridIsEmpty)
{
  const XField3D_Wake grid;
  EXPECT_EQ(grid.nBoundaryFrameGroups(), 0);
  EXPECT_EQ(grid.dupPointOffset_, 0);
  EXPECT_TRUE(grid.dupPointOrigins_.empty());
  EXPECT_TRUE(grid.KuttaPoints_.empty());
  EXPECT_TRUE(grid.dupPointPairs_.empty());
  EXPECT_TRUE(grid.frameBCNodesPlus_.empty());
  EXPECT_TRUE(grid.frameBCNodesMinus_.empty());
  EXPECT_TRUE(grid.KuttaCellNodes_.empty());
  EXPECT_TRUE(grid.dupKuttaCellNodes_.empty());
  EXPECT_EQ(grid.nCellGroups(), 0);
  EXPECT_NE(grid.comm(), nullptr);
  EXPECT_VARN_TEXT(grid.getBoundaryFrameGroup(0), AssertionException,
                   assertionText("group < nBoundaryFrameGroups_", "group =0, nBoundaryFrameGroups_ = 0"));
}

TEST(XField3D_Wake, FrameGroupsAreReachedByIndexWithTheirRefusals)
{
  int deleted = 0;
  {
    TestMesher grid;
    grid.resizeBoundaryFrameGroups(3);
    EXPECT_EQ(grid.nBoundaryFrameGroups(), 3);
    grid.fill(0, 4, deleted);
    grid.fill(2, 5, deleted);
    EXPECT_EQ(grid.getBoundaryFrameGroup(0).getGroupLeft(), 4);
    EXPECT_EQ(grid.getBoundaryFrameGroup(2).getGroupLeft(), 5);
    EXPECT_EQ(grid.getBoundaryFrameGroup(2).nElem(), 2);

    EXPECT_VARN_TEXT(grid.getBoundaryFrameGroup(-1), AssertionException, assertionText("group >= 0", "group =-1"));
    EXPECT_VARN_TEXT(grid.getBoundaryFrameGroup(3), AssertionException,
                     assertionText("group < nBoundaryFrameGroups_", "group =3, nBoundaryFrameGroups_ = 3"));
    EXPECT_VARN_TEXT(grid.getBoundaryFrameGroup(1), AssertionException,
                     assertionText("boundaryFrameGroups_[group] != __null", "group = 1"));

    // A refused count keeps what is held.
    EXPECT_VARN_TEXT(grid.resizeBoundaryFrameGroups(-1), AssertionException,
                     assertionText("nBoundaryFrameGroups >= 0"));
    EXPECT_EQ(grid.nBoundaryFrameGroups(), 3);
    EXPECT_EQ(grid.getBoundaryFrameGroup(0).getGroupLeft(), 4);
    EXPECT_EQ(deleted, 0);

    // Resizing deletes every group held, once; the new slots are empty.
    grid.resizeBoundaryFrameGroups(2);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(grid.nBoundaryFrameGroups(), 2);
    EXPECT_VARN_TEXT(grid.getBoundaryFrameGroup(0), AssertionException,
                     assertionText("boundaryFrameGroups_[group] != __null", "group = 0"));
    grid.fill(1, 6, deleted);
    grid.resizeBoundaryFrameGroups(0);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(grid.nBoundaryFrameGroups(), 0);
    grid.resizeBoundaryFrameGroups(1);
    grid.fill(0, 7, deleted);
  }
  EXPECT_EQ(deleted, 4); // the grid's destruction deletes the last one
}

} // namespace
