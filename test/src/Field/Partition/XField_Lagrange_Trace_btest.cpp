// Trace matching of the grid builder: interior traces with their left and right cells in
// first-match order, one boundary group per declared group, ghost groups after the
// boundary groups, and the leftover-trace, not-found and split errors.
#include <gtest/gtest.h>

#include <sstream>

#include "src/Field/Partition/BuilderTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef BuilderProbe<PhysD2> Probe;
typedef std::vector<LagrangeConnectedGroup> Groups;

const mpi::communicator world;

// What a connected group holds: its tuple and per trace (rank, elemID, DOFs, elemL,
// traceL, elemR, traceR).
struct TraceRow { int rank, elemID; std::vector<int> DOFs; int elemL, traceL, elemR, traceR; };
struct GroupRow { TopologyTypes topo; int order, groupL, groupR; std::vector<TraceRow> traces; };

void expectGroup(const LagrangeConnectedGroup& group, const GroupRow& row)
{
  EXPECT_EQ(group.topo(), row.topo);
  EXPECT_EQ(group.order(), row.order);
  EXPECT_EQ(group.groupL, row.groupL);
  EXPECT_EQ(group.groupR, row.groupR);
  ASSERT_EQ(group.nElem(), (int)row.traces.size());
  ASSERT_EQ(group.elemL.size(), row.traces.size());
  ASSERT_EQ(group.traceL.size(), row.traces.size());
  ASSERT_EQ(group.elemR.size(), row.traces.size());
  ASSERT_EQ(group.traceR.size(), row.traces.size());
  for (std::size_t k = 0; k < row.traces.size(); k++)
  {
    SCOPED_TRACE("trace " + std::to_string(k));
    const TraceRow& t = row.traces[k];
    EXPECT_EQ(group.elements()[k].rank, t.rank);
    EXPECT_EQ(group.elements()[k].elemID, t.elemID);
    EXPECT_EQ(group.elements()[k].DOFs, t.DOFs);
    EXPECT_EQ(group.elemL[k], t.elemL);
    EXPECT_EQ(group.traceL[k], t.traceL);
    EXPECT_EQ(group.elemR[k], t.elemR);
    EXPECT_EQ(group.traceR[k], t.traceR);
  }
}

// A quadrilateral (cell group 0, order 1) beside two second-order triangles (cell
// group 1); the triangles share the edge 0-2 and its node 12, the second triangle meets
// the quadrilateral along 1-2. Boundary group 0 holds the triangles' outer edges, group 1
// the quadrilateral's, without the edge 4-5 unless asked.
void feedMixed(Probe& builder, bool withRightEdge = true)
{
  std::vector<std::vector<double>> X(15, std::vector<double>(2, 0.0));
  std::vector<Item> traces = {{0, eLine, 1, {2, 3}}, {0, eLine, 1, {3, 0}}, {0, eLine, 1, {0, 1}},
                              {1, eLine, 1, {1, 4}}, {1, eLine, 1, {4, 5}}, {1, eLine, 1, {5, 2}}};
  if (!withRightEdge)
    traces.erase(traces.begin() + 4);
  feed(builder, X,
       {{0, eQuad, 1, {1, 4, 5, 2}}, {1, eTriangle, 2, {0, 2, 3, 10, 11, 12}}, {1, eTriangle, 2, {1, 2, 0, 12, 13, 14}}},
       traces);
  builder.balanceWithNodes();
}
} // namespace

TEST(XField_Lagrange_Trace, TwoTetrahedraSharingAFace)
{
  BuilderProbe<PhysD3> builder(world, NodeBalance);
  feed(builder, tetPairX(), tetPairCells(), tetPairTraces());
  builder.balanceWithNodes();

  Groups interior, boundary, ghost;
  builder.getConnectedTraceGroups(interior, boundary, ghost);

  // The cell met later is on the left.
  ASSERT_EQ(interior.size(), 1u);
  expectGroup(interior[0], {eTriangle, 1, 0, 0, {{0, -1, {3, 2, 1}, 1, 0, 0, 0}}});
  ASSERT_EQ(boundary.size(), 1u);
  expectGroup(boundary[0], {eTriangle, 1, 0, -1,
                            {{0, 0, {0, 2, 1}, 0, 3, -1, -1}, {0, 1, {0, 1, 3}, 0, 2, -1, -1},
                             {0, 2, {0, 3, 2}, 0, 1, -1, -1}, {0, 3, {4, 2, 3}, 1, 3, -1, -1},
                             {0, 4, {4, 3, 1}, 1, 2, -1, -1}, {0, 5, {4, 1, 2}, 1, 1, -1, -1}}});
  EXPECT_TRUE(ghost.empty());
}

TEST(XField_Lagrange_Trace, LeftRightRuleAndFirstMatchOrder)
{
  Probe builder(world, NodeBalance);
  feedMixed(builder);
  Groups interior = {LagrangeConnectedGroup(eLine)}, boundary, ghost;
  builder.getConnectedTraceGroups(interior, boundary, ghost);

  // The triangles' shared edge is matched first: the later triangle is on the left, its
  // second-order DOFs are the trace's. The quadrilateral's edge has the lower group on
  // the left.
  ASSERT_EQ(interior.size(), 2u);
  expectGroup(interior[0], {eLine, 2, 1, 1, {{0, -1, {2, 0, 12}, 1, 0, 0, 2}}});
  expectGroup(interior[1], {eLine, 1, 0, 1, {{0, -1, {2, 1}, 0, 3, 1, 2}}});

  ASSERT_EQ(boundary.size(), 2u);
  expectGroup(boundary[0], {eLine, 2, 1, -1,
                            {{0, 0, {2, 3, 10}, 0, 0, -1, -1}, {0, 1, {3, 0, 11}, 0, 1, -1, -1},
                             {0, 2, {0, 1, 13}, 1, 1, -1, -1}}});
  expectGroup(boundary[1], {eLine, 1, 0, -1,
                            {{0, 3, {1, 4}, 0, 0, -1, -1}, {0, 4, {4, 5}, 0, 1, -1, -1},
                             {0, 5, {5, 2}, 0, 2, -1, -1}}});

  std::ostringstream text;
  const ConnectedTrace trace{0, -1, eLine, {2, 0, 12}, 2, 1, 1, 0, 1, 0, 2};
  text << trace;
  EXPECT_EQ(text.str(), "topo 1 order 2 elem 1 0 group 1 1 trace 0 2 traceDOFs 2, 0, 12");
}

TEST(XField_Lagrange_Trace, EmptyBoundaryGroupStillGetsItsConnectedGroup)
{
  Probe builder(world, NodeBalance);
  feedMixed(builder);
  builder.bndGroups_.insert(builder.bndGroups_.begin() + 1, std::make_shared<LagrangeElementGroup>(eLine, 3));
  Groups interior, boundary, ghost;
  builder.getConnectedTraceGroups(interior, boundary, ghost);
  ASSERT_EQ(boundary.size(), 3u);
  expectGroup(boundary[1], {eLine, 1, 0, -1, {}});
  EXPECT_EQ(boundary[2].nElem(), 3);
}

TEST(XField_Lagrange_Trace, NoCellGroupsLeavesTheListsAlone)
{
  Probe builder(world, NodeBalance);
  Groups interior = {LagrangeConnectedGroup(eLine)}, boundary = interior, ghost = interior;
  builder.getConnectedTraceGroups(interior, boundary, ghost);
  EXPECT_EQ(interior.size() + boundary.size() + ghost.size(), 3u);
}

TEST(XField_Lagrange_Trace, GhostGroupsComeAfterTheBoundaryGroups)
{
  Probe builder(world, NodeBalance);
  feedMixed(builder, false);
  builder.resetGhostGroups();
  builder.ghostGroups_[0]->addElement(0, 9, {5, 4});

  Groups interior, boundary, ghost;
  builder.getConnectedTraceGroups(interior, boundary, ghost);
  ASSERT_EQ(ghost.size(), 2u);
  expectGroup(ghost[0], {eLine, 1, 0, -1, {{0, 9, {4, 5}, 0, 1, -1, -1}}});
  expectGroup(ghost[1], {eLine, 1, 0, -1, {}});
  EXPECT_EQ(boundary[1].nElem(), 2);

  // A trace a boundary element took is not there for a ghost element.
  builder.ghostGroups_[1]->addElement(0, 10, {0, 1});
  EXPECT_VARN_TEXT(builder.getConnectedTraceGroups(interior, boundary, ghost), DeveloperException,
                   developerError("boundary trace should have been found...\n nodes = 0, 1\n"));
}

TEST(XField_Lagrange_Trace, BoundaryElementWithoutItsCellTrace)
{
  // On an interior edge, and a second element on an edge already taken.
  struct Case { std::vector<int> nodes; std::string list; };
  const Case cases[] = {{{0, 2}, "0, 2"}, {{3, 2}, "3, 2"}};
  for (const Case& c : cases)
  {
    Probe builder(world, NodeBalance);
    feedMixed(builder);
    builder.bndGroups_[0]->addElement(0, 6, c.nodes);
    Groups interior, boundary, ghost;
    EXPECT_VARN_TEXT(builder.getConnectedTraceGroups(interior, boundary, ghost), DeveloperException,
                     developerError("boundary trace should have been found...\n nodes = " + c.list + "\n"));
  }
}

TEST(XField_Lagrange_Trace, BoundaryGroupTouchingTwoCellGroupsIsRefused)
{
  Probe builder(world, NodeBalance);
  std::vector<std::vector<double>> X(15, std::vector<double>(2, 0.0));
  feed(builder, X,
       {{0, eQuad, 1, {1, 4, 5, 2}}, {1, eTriangle, 1, {0, 2, 3}}, {1, eTriangle, 1, {1, 2, 0}}},
       {{0, eLine, 1, {2, 3}}, {0, eLine, 1, {3, 0}}, {0, eLine, 1, {0, 1}},
        {0, eLine, 1, {1, 4}}, {0, eLine, 1, {4, 5}}, {0, eLine, 1, {5, 2}}});
  builder.balanceWithNodes();
  Groups interior, boundary, ghost;
  EXPECT_VARN_TEXT(builder.getConnectedTraceGroups(interior, boundary, ghost), DeveloperException,
                   developerError("boundary trace group should not have been split into multiple groups\n"
                                  "Boundary trace \n"
                                  "nodes 2, 3ID 0\nnodes 3, 0ID 1\nnodes 0, 1ID 2\n"
                                  "nodes 1, 4ID 3\nnodes 4, 5ID 4\nnodes 5, 2ID 5\n"));
}

TEST(XField_Lagrange_Trace, LeftoverTracesAreListedBeforeTheFailure)
{
  // A lone triangle without boundary elements.
  Probe lone(world, NodeBalance);
  lone.cellTopos_ = {eTriangle};
  lone.cellOrders_ = {1};
  lone.sizeCellGroups();
  lone.cellGroups_[0]->addElement(0, 0, {5, 6, 7});
  Groups interior, boundary, ghost;
  testing::internal::CaptureStdout();
  EXPECT_VARN_TEXT(lone.getConnectedTraceGroups(interior, boundary, ghost), AssertionException,
                   assertionText("uniqueTraces[jgroup].empty()"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "0 trace topo 1 elem 0 canonicalTrace 2 sortedNodes_ 5, 6\n"
            "0 trace topo 1 elem 0 canonicalTrace 1 sortedNodes_ 5, 7\n"
            "0 trace topo 1 elem 0 canonicalTrace 0 sortedNodes_ 6, 7\n");

  // An edge of three triangles: the first two match, the third waits in vain.
  Probe three(world, NodeBalance);
  std::vector<std::vector<double>> X(5, std::vector<double>(2, 0.0));
  feed(three, X, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 0, 3}}, {0, eTriangle, 1, {0, 1, 4}}},
       {{0, eLine, 1, {1, 2}}, {0, eLine, 1, {2, 0}}, {0, eLine, 1, {0, 3}}, {0, eLine, 1, {3, 1}},
        {0, eLine, 1, {1, 4}}, {0, eLine, 1, {4, 0}}});
  three.balanceWithNodes();
  testing::internal::CaptureStdout();
  EXPECT_VARN_TEXT(three.getConnectedTraceGroups(interior, boundary, ghost), AssertionException,
                   assertionText("uniqueTraces[jgroup].empty()"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 trace topo 1 elem 2 canonicalTrace 2 sortedNodes_ 0, 1\n");
  ASSERT_EQ(interior.size(), 1u);
  expectGroup(interior[0], {eLine, 1, 0, 0, {{0, -1, {1, 0}, 1, 2, 0, 2}}});
}
