// Periodic boundaries of the grid builder on a two-dimensional strip of four triangles:
// storing the node maps, the trace-to-trace maps, the merge of each pair, and the pairs
// refused before any group changes.
#include <gtest/gtest.h>

#include "src/Field/Partition/BuilderTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef BuilderProbe<PhysD2> Probe;
typedef std::vector<LagrangeConnectedGroup> Groups;

const mpi::communicator world;

PeriodicBCNodeMap pair(int L, int R, const std::map<int, int>& mapL2R)
{
  PeriodicBCNodeMap period;
  period.bndGroupL = L;
  period.bndGroupR = R;
  period.mapL2R = mapL2R;
  return period;
}

// The strip [0,2]x[0,1]: nodes 0 1 2 along the bottom, 3 4 5 along the top; triangles
// T0 (0,1,4), T1 (0,4,3), T2 (1,2,5), T3 (1,5,4). Boundary groups: 0 the left edge,
// 1 the right edge, 2 the bottom, 3 the top.
struct Strip
{
  explicit Strip(const std::vector<PeriodicBCNodeMap>& periodicity) : builder(world, NodeBalance)
  {
    feed(builder, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
         {{0, eTriangle, 1, {0, 1, 4}}, {0, eTriangle, 1, {0, 4, 3}}, {0, eTriangle, 1, {1, 2, 5}},
          {0, eTriangle, 1, {1, 5, 4}}},
         {{0, eLine, 1, {3, 0}}, {1, eLine, 1, {2, 5}}, {2, eLine, 1, {0, 1}}, {2, eLine, 1, {1, 2}},
          {3, eLine, 1, {5, 4}}, {3, eLine, 1, {4, 3}}});
    builder.addBoundaryPeriodicity(periodicity);
    builder.balanceWithNodes();
    Groups interior, ghost;
    builder.getConnectedTraceGroups(interior, boundary, ghost);
  }
  Probe builder;
  Groups boundary;
};

// Per trace of a boundary group: DOFs, elemL, traceL, elemR, traceR.
struct Row { std::vector<int> DOFs; int elemL, traceL, elemR, traceR; };

void expectTraces(const LagrangeConnectedGroup& group, int groupR, const std::vector<Row>& rows)
{
  EXPECT_EQ(group.topo(), eLine);
  EXPECT_EQ(group.groupL, 0);
  EXPECT_EQ(group.groupR, groupR);
  ASSERT_EQ(group.nElem(), (int)rows.size());
  ASSERT_EQ(group.elemR.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); k++)
  {
    SCOPED_TRACE("trace " + std::to_string(k));
    EXPECT_EQ(group.elements()[k].DOFs, rows[k].DOFs);
    EXPECT_EQ(group.elemL[k], rows[k].elemL);
    EXPECT_EQ(group.traceL[k], rows[k].traceL);
    EXPECT_EQ(group.elemR[k], rows[k].elemR);
    EXPECT_EQ(group.traceR[k], rows[k].traceR);
  }
}

// Number of traces and right group of each boundary group.
std::vector<std::pair<int, int>> shape(const Groups& groups)
{
  std::vector<std::pair<int, int>> s;
  for (const LagrangeConnectedGroup& g : groups)
    s.emplace_back(g.nElem(), g.groupR);
  return s;
}
} // namespace

TEST(XField_Lagrange_Periodic, StripMergedLeftToRightAndBottomToTop)
{
  Strip strip({pair(0, 1, {{0, 2}, {3, 5}}), pair(2, 3, {{0, 3}, {1, 4}, {2, 5}})});

  std::vector<PeriodicBCNodeMap> elemMaps;
  strip.builder.getPeriodicElemMap(strip.boundary, elemMaps);
  ASSERT_EQ(elemMaps.size(), 2u);
  EXPECT_EQ(elemMaps[0].bndGroupL, 0);
  EXPECT_EQ(elemMaps[0].bndGroupR, 1);
  EXPECT_EQ(elemMaps[0].mapL2R, (std::map<int, int>{{0, 0}}));
  EXPECT_EQ(elemMaps[1].mapL2R, (std::map<int, int>{{0, 1}, {1, 0}}));
  EXPECT_TRUE(elemMaps[0].mapR2L.empty() && elemMaps[1].mapR2L.empty());

  strip.builder.getPeriodicTraces(strip.boundary);
  ASSERT_EQ(strip.boundary.size(), 4u);
  // Each left trace now has the cell behind its right partner on its right.
  expectTraces(strip.boundary[0], 0, {{{3, 0}, 1, 1, 2, 0}});
  expectTraces(strip.boundary[2], 0, {{{0, 1}, 0, 2, 1, 0}, {{1, 2}, 2, 2, 3, 0}});
  EXPECT_EQ(strip.boundary[0].elements()[0].elemID, 0);
  EXPECT_EQ(strip.boundary[2].elements()[1].elemID, 3);
  // The right groups are empty boundary groups.
  expectTraces(strip.boundary[1], -1, {});
  expectTraces(strip.boundary[3], -1, {});
  EXPECT_EQ(strip.boundary[3].order(), 1);
}

TEST(XField_Lagrange_Periodic, StoringReplacesAndFillsTheInverse)
{
  Probe builder(world, NodeBalance);
  PeriodicBCNodeMap first = pair(0, 1, {{1, 10}, {2, 10}, {3, 11}});
  first.mapR2L = {{10, 99}, {12, 7}};
  builder.addBoundaryPeriodicity({first, pair(2, 3, {{5, 6}})});
  ASSERT_EQ(builder.periodicMaps().size(), 2u);
  // The larger of two left nodes of one right node remains; other entries stay.
  EXPECT_EQ(builder.periodicMaps()[0].mapR2L, (std::map<int, int>{{10, 2}, {11, 3}, {12, 7}}));
  EXPECT_EQ(builder.periodicMaps()[1].mapR2L, (std::map<int, int>{{6, 5}}));

  builder.addBoundaryPeriodicity({pair(4, 4, {})});
  ASSERT_EQ(builder.periodicMaps().size(), 1u);
  EXPECT_EQ(builder.periodicMaps()[0].bndGroupL, 4);

  // A negative group is refused and nothing is stored.
  EXPECT_VARN_TEXT(builder.addBoundaryPeriodicity({pair(0, 1, {}), pair(-1, 1, {})}), AssertionException,
                   assertionText("period.bndGroupL >= 0"));
  EXPECT_VARN_TEXT(builder.addBoundaryPeriodicity({pair(0, -2, {})}), AssertionException,
                   assertionText("period.bndGroupR >= 0"));
  ASSERT_EQ(builder.periodicMaps().size(), 1u);
  EXPECT_EQ(builder.periodicMaps()[0].bndGroupL, 4);
}

TEST(XField_Lagrange_Periodic, WithoutPairsNothingChanges)
{
  Strip strip({});
  std::vector<PeriodicBCNodeMap> elemMaps = {pair(0, 1, {})};
  strip.builder.getPeriodicElemMap(strip.boundary, elemMaps);
  EXPECT_TRUE(elemMaps.empty());
  const std::vector<std::pair<int, int>> before = shape(strip.boundary);
  strip.builder.getPeriodicTraces(strip.boundary);
  EXPECT_EQ(shape(strip.boundary), before);
}

TEST(XField_Lagrange_Periodic, LeftGroupWithoutTraces)
{
  Strip strip({pair(4, 1, {})});
  strip.boundary.push_back(LagrangeConnectedGroup(eLine));
  std::vector<PeriodicBCNodeMap> elemMaps;
  strip.builder.getPeriodicElemMap(strip.boundary, elemMaps);
  ASSERT_EQ(elemMaps.size(), 1u);
  EXPECT_TRUE(elemMaps[0].mapL2R.empty());

  strip.builder.getPeriodicTraces(strip.boundary);
  expectTraces(strip.boundary[4], -1, {});
  expectTraces(strip.boundary[1], -1, {});
  EXPECT_EQ(strip.boundary[0].nElem(), 1);
}

TEST(XField_Lagrange_Periodic, GroupPairedWithItself)
{
  // A reflection of the bottom onto itself, then the bottom paired with the top.
  Strip strip({pair(2, 2, {{0, 2}, {1, 1}, {2, 0}}), pair(2, 3, {{0, 3}, {1, 4}, {2, 5}})});
  Groups reflected = strip.boundary;
  strip.builder.addBoundaryPeriodicity({pair(2, 2, {{0, 2}, {1, 1}, {2, 0}})});
  strip.builder.getPeriodicTraces(reflected);
  expectTraces(reflected[2], 0, {{{0, 1}, 0, 2, 2, 2}, {{1, 2}, 2, 2, 0, 2}});

  // Pairing it again afterwards is allowed: the group still holds its traces.
  strip.builder.addBoundaryPeriodicity({pair(2, 2, {{0, 2}, {1, 1}, {2, 0}}), pair(2, 3, {{0, 3}, {1, 4}, {2, 5}})});
  strip.builder.getPeriodicTraces(strip.boundary);
  expectTraces(strip.boundary[2], 0, {{{0, 1}, 0, 2, 1, 0}, {{1, 2}, 2, 2, 3, 0}});
  expectTraces(strip.boundary[3], -1, {});
}

TEST(XField_Lagrange_Periodic, UnmatchedLeftTrace)
{
  Strip strip({pair(0, 1, {{0, 1}, {3, 5}})});
  const std::vector<std::pair<int, int>> before = shape(strip.boundary);
  EXPECT_VARN_TEXT(strip.builder.getPeriodicTraces(strip.boundary), AssertionException,
                   assertionText("traceFound",
                                 "periodic trace should have been found...\n"
                                 " uniqueTraceL       = topo 1 elem 0 canonicalTrace -1 sortedNodes_ 0, 3\n"
                                 " uniqueTraceRmapped = topo 1 elem -1 canonicalTrace -1 sortedNodes_ 1, 5\n"));
  EXPECT_EQ(shape(strip.boundary), before);

  // A left node without a partner.
  strip.builder.addBoundaryPeriodicity({pair(0, 1, {{0, 2}})});
  EXPECT_THROW(strip.builder.getPeriodicTraces(strip.boundary), std::out_of_range);
  EXPECT_EQ(shape(strip.boundary), before);
}

TEST(XField_Lagrange_Periodic, PairsAreCheckedAgainstTheGroupsBeforeAnyMerge)
{
  Strip strip({pair(0, 7, {{0, 2}, {3, 5}})});
  const std::vector<std::pair<int, int>> before = shape(strip.boundary);
  EXPECT_VARN_TEXT(strip.builder.getPeriodicTraces(strip.boundary), AssertionException,
                   assertionText("period.bndGroupR >= 0 && period.bndGroupR < nGroup",
                                 "periodic pair 0: right group 7 is not one of the 4 boundary groups"));
  strip.builder.periodicMaps()[0] = pair(-1, 1, {});
  EXPECT_VARN_TEXT(strip.builder.getPeriodicTraces(strip.boundary), AssertionException,
                   assertionText("period.bndGroupL >= 0 && period.bndGroupL < nGroup",
                                 "periodic pair 0: left group -1 is not one of the 4 boundary groups"));

  // A later pair naming a group an earlier pair empties, as its left or its right group.
  const std::vector<PeriodicBCNodeMap> lists[] = {
    {pair(0, 1, {{0, 2}, {3, 5}}), pair(1, 0, {{2, 0}, {5, 3}})},
    {pair(0, 1, {{0, 2}, {3, 5}}), pair(2, 3, {{0, 3}, {1, 4}, {2, 5}}), pair(0, 1, {{0, 2}, {3, 5}})},
  };
  const std::string detail[] = {
    "periodic pair 1 names boundary group 1, whose traces an earlier pair merged into its left group",
    "periodic pair 2 names boundary group 1, whose traces an earlier pair merged into its left group",
  };
  for (int i = 0; i < 2; i++)
  {
    strip.builder.addBoundaryPeriodicity(lists[i]);
    EXPECT_VARN_TEXT(strip.builder.getPeriodicTraces(strip.boundary), AssertionException,
                     assertionText("!emptied[L] && !emptied[R]", detail[i]));
    EXPECT_EQ(shape(strip.boundary), before);
  }

  // A later pair whose right group holds an earlier merge, which it would empty.
  strip.builder.addBoundaryPeriodicity({pair(0, 1, {{0, 2}, {3, 5}}), pair(2, 0, {{0, 0}, {1, 3}})});
  EXPECT_VARN_TEXT(strip.builder.getPeriodicTraces(strip.boundary), AssertionException,
                   assertionText("L == R || !mergedInto[R]",
                                 "periodic pair 1 would empty boundary group 0, which holds the traces an earlier pair merged"));
  EXPECT_EQ(shape(strip.boundary), before);
}
