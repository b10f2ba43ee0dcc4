// The grid builder's distributed input: a small tetrahedral grid through the reader form
// and through the parallel form, the group tables, completion, every refused call, and
// negative numbers and counts.
#include <gtest/gtest.h>

#include "src/Field/Partition/BuilderTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
// The three-dimensional builder also serves the tests with line and triangle cells, because they
// look at buffers, counters and group tables without balancing the grid.
typedef BuilderProbe<PhysD3> Probe;
typedef Probe::VectorX VectorX;

// The expected values are those of a run with one process: its buffers hold the whole input, and
// the owner rank of the records is 0.
const mpi::communicator world;

VectorX point(double x, double y, double z)
{
  VectorX X;
  X = {x, y, z};
  return X;
}

// Compares one buffered cell or trace. The rank is fixed at 0, so the helper is of no use for
// records owned by another process.
void expectRecord(const Probe::ElementRecord& record, int group, int elemID, const std::vector<int>& elemMap)
{
  EXPECT_EQ(record.rank, 0);
  EXPECT_EQ(record.group, group);
  EXPECT_EQ(record.elemID, elemID);
  EXPECT_EQ(record.elemMap, elemMap);
}
} // namespace

TEST(XField_Lagrange_Distribute, ReaderFormFillsTheBuffersInGlobalOrder)
{
  Probe builder(world, NodeBalance);
  feed(builder, tetPairX(), tetPairCells(), tetPairTraces());

  ASSERT_EQ(builder.nDOF(), 5);
  for (int i = 0; i < 5; i++)
  {
    EXPECT_EQ(builder.DOF(i).index, i);
    for (int d = 0; d < 3; d++)
      EXPECT_EQ(builder.DOF(i).X[d], tetPairX()[i][d]);
  }
  // After the fifth of five announced DOFs nothing waits in DOFBuffer_ any more; the points are
  // read through DOF() instead.
  EXPECT_TRUE(builder.DOFBuffer_.empty());
  EXPECT_EQ(builder.iDOF_global_, 5);

  ASSERT_EQ(builder.cellBuffer_.size(), 2u);
  // The reader form passes no element number. The builder numbers the cells by call, 0 and 1 here,
  // and the traces below in the same way from 0 to 5.
  expectRecord(builder.cellBuffer_[0], 0, 0, {0, 1, 2, 3});
  expectRecord(builder.cellBuffer_[1], 0, 1, {4, 3, 2, 1});
  EXPECT_EQ(builder.cellTopos_, std::vector<TopologyTypes>{eTet});
  EXPECT_EQ(builder.cellOrders_, std::vector<int>{1});

  ASSERT_EQ(builder.bndBuffer_.size(), 6u);
  for (int i = 0; i < 6; i++)
    expectRecord(builder.bndBuffer_[i], 0, i, tetPairTraces()[i].DOFs);
  // sizeBoundaryTrace sets this value, and addBoundaryTrace refuses to run while it is 0.
  EXPECT_EQ(builder.nBndProc_, 1);
  EXPECT_EQ(builder.bndTopos_, std::vector<TopologyTypes>{eTriangle});

  // The groups exist, empty, until balancing fills them.
  ASSERT_EQ(builder.nCellGroups(), 1);
  EXPECT_EQ(builder.cellGroup(0)->topo(), eTet);
  EXPECT_EQ(builder.cellGroup(0)->order(), 1);
  EXPECT_EQ(builder.cellGroup(0)->nElem(), 0);
  ASSERT_EQ(builder.nBoundaryTraceGroups(), 1);
  EXPECT_EQ(builder.getBoundaryTraceGroup(0)->topo(), eTriangle);
  // addBoundaryTrace takes no order: traces are given by their corners, and their group gets order
  // 1.
  EXPECT_EQ(builder.getBoundaryTraceGroup(0)->order(), 1);
}

TEST(XField_Lagrange_Distribute, ParallelFormPlacesDOFsByNativeNumberAndItemsInCallOrder)
{
  Probe builder(world, NodeBalance);
  const std::vector<std::vector<double>> X = tetPairX();
  // Room is made for six DOFs but five are given, out of order, so that the place of a DOF can be
  // told from its turn. DOF 3 arrives first and must still end up at position 3.
  builder.sizeDOF_parallel(6);
  for (int i : {3, 0, 4, 1, 2})
    builder.addDOF_parallel(i, point(X[i][0], X[i][1], X[i][2]));
  // The counter follows the number of calls, not the highest native number.
  EXPECT_EQ(builder.iDOF_global_, 5);
  ASSERT_EQ(builder.nDOF(), 6);
  for (int i = 0; i < 5; i++)
  {
    EXPECT_EQ(builder.DOF(i).index, i);
    EXPECT_EQ(builder.DOF(i).X[1], X[i][1]);
  }
  EXPECT_EQ(builder.DOF(5).index, -1); // never given

  builder.sizeCells_parallel(2);
  builder.addCell_parallel(7, 1, eTet, 1, {4, 3, 2, 1});
  // Groups are made when the announced number of cells has arrived. After one of two cells the
  // tables may still be incomplete, as group 0 has not been named yet.
  EXPECT_TRUE(builder.cellGroups_.empty());
  // The ten entries fit a quadratic tetrahedron. DOF 5 is repeated, and the buffer stores the list
  // as given without looking for duplicates.
  builder.addCell_parallel(3, 0, eTet, 2, {0, 1, 2, 3, 5, 5, 5, 5, 5, 5});
  // Buffer positions follow the calls, so element 7 stands before element 3, and the native
  // numbers are kept in the records.
  expectRecord(builder.cellBuffer_[0], 1, 7, {4, 3, 2, 1});
  expectRecord(builder.cellBuffer_[1], 0, 3, {0, 1, 2, 3, 5, 5, 5, 5, 5, 5});
  ASSERT_EQ(builder.nCellGroups(), 2);
  // Groups are placed by the number in the call, not by arrival: the second cell named group 0, so
  // its order 2 comes first.
  EXPECT_EQ(builder.cellGroup(0)->order(), 2);
  EXPECT_EQ(builder.cellGroup(1)->order(), 1);

  builder.sizeBoundaryTrace_parallel(2);
  builder.addBoundaryTrace_parallel(11, 0, eTriangle, {0, 2, 1});
  builder.addBoundaryTrace_parallel(4, 1, eQuad, {0, 1, 2, 3});
  expectRecord(builder.bndBuffer_[0], 0, 11, {0, 2, 1});
  expectRecord(builder.bndBuffer_[1], 1, 4, {0, 1, 2, 3});
  ASSERT_EQ(builder.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(builder.getBoundaryTraceGroup(1)->topo(), eQuad);
  EXPECT_EQ(builder.nBndProc_, 0); // the parallel form does not use it
}

TEST(XField_Lagrange_Distribute, GroupsNoCellNamed)
{
  // The reader form makes a Node group of order 0 for the gap.
  Probe reader(world, NodeBalance);
  reader.sizeCells(2);
  reader.addCell(0, eTriangle, 1, {0, 1, 2});
  reader.addCell(2, eTriangle, 2, {0, 1, 2, 3, 4, 5});
  // The second cell names group 2, which stretches the tables to three entries. Entry 1 keeps the
  // filler values, and a group is made from it like from the others.
  EXPECT_EQ(reader.cellTopos_, (std::vector<TopologyTypes>{eTriangle, eNode, eTriangle}));
  EXPECT_EQ(reader.cellOrders_, (std::vector<int>{1, 0, 2}));
  ASSERT_EQ(reader.nCellGroups(), 3);
  EXPECT_EQ(reader.cellGroup(1)->topo(), eNode);
  EXPECT_EQ(reader.cellGroup(1)->order(), 0);

  // The parallel form refuses it once the input is complete.
  Probe parallel(world, NodeBalance);
  parallel.sizeCells_parallel(2);
  parallel.addCell_parallel(0, 0, eTriangle, 1, {0, 1, 2});
  // In the parallel form an unnamed group is recognised by order -1. The test for it runs with the
  // last announced cell, so it is the second call that fails, although the gap lies at group 1.
  EXPECT_VARN_TEXT(parallel.addCell_parallel(1, 2, eTriangle, 1, {0, 1, 2}), AssertionException,
                   assertionText("cellOrders_[igroup] != -1"));
  // The failing call has already counted its cell. The exception does not take the input back; it
  // just prevents the groups from being made.
  EXPECT_EQ(parallel.iCell_global_, 2);
  EXPECT_TRUE(parallel.cellGroups_.empty());

  Probe traces(world, NodeBalance);
  traces.sizeBoundaryTrace_parallel(1);
  // The trace table has no orders, so here the topology eNode marks the entry that was never
  // named: group 1 is given and group 0 is missing.
  EXPECT_VARN_TEXT(traces.addBoundaryTrace_parallel(0, 1, eLine, {0, 1}), AssertionException,
                   assertionText("bndTopos_[igroup] != eNode"));
  EXPECT_TRUE(traces.bndGroups_.empty());
}

TEST(XField_Lagrange_Distribute, CountsOfZero)
{
  Probe builder(world, NodeBalance);
  // With a count of 0 there is no last cell to wait for, so the sizing call completes the input
  // itself. The tables are still empty and yield no groups.
  builder.sizeCells_parallel(0);
  EXPECT_TRUE(builder.cellGroups_.empty());

  // Group tables left from earlier calls are tested and their groups made anew.
  builder.sizeCells_parallel(1);
  builder.addCell_parallel(0, 0, eLine, 1, {0, 1});
  // An element is put straight into the group as a marker. If sizing with 0 kept the old group,
  // the element would still be there; a count of 0 shows that the group was replaced.
  builder.cellGroups_[0]->addElement(0, 0, {0, 1});
  builder.sizeCells_parallel(0);
  ASSERT_EQ(builder.nCellGroups(), 1);
  EXPECT_EQ(builder.cellGroup(0)->nElem(), 0);

  builder.sizeBoundaryTrace_parallel(0);
  EXPECT_TRUE(builder.bndGroups_.empty());

  // sizeCells(0) fails and leaves no cell count, so traces cannot be sized after it.
  Probe reader(world, NodeBalance);
  EXPECT_VARN_TEXT(reader.sizeCells(0), AssertionException, assertionText("ElemperProc > 0"));
  EXPECT_EQ(reader.nCell_global_, 0);
  EXPECT_VARN_TEXT(reader.sizeBoundaryTrace(0), AssertionException,
                   assertionText("nCell_global_ > 0", "Cells must be added before boundary groups"));

  // A reader-form trace count of 0: nothing to add, the trace groups stay as they were.
  reader.sizeCells(1);
  reader.sizeBoundaryTrace(0);
  EXPECT_TRUE(reader.bndBuffer_.empty());
  EXPECT_TRUE(reader.bndGroups_.empty());
  // The limit is 0, so the very first trace fails the test 0 < 0.
  EXPECT_VARN_TEXT(reader.addBoundaryTrace(0, eLine, {0, 1}), AssertionException,
                   assertionText("iBnd_global_ < nBnd_global_"));
}

TEST(XField_Lagrange_Distribute, DOFCounting)
{
  Probe builder(world, NodeBalance);
  builder.sizeDOF(2);
  builder.addDOF(point(0, 0, 0));
  builder.addDOF(point(1, 0, 0));
  EXPECT_VARN_TEXT(builder.addDOF(point(2, 0, 0)), AssertionException,
                   assertionText("iDOF_global_ < nDOF_global_", "nDOF_global_ = 2, iDOF_global_ = 2"));

  // A second sizing does not restart the count: it only lets more DOFs in.
  builder.sizeDOF(2);
  EXPECT_VARN_TEXT(builder.addDOF(point(2, 0, 0)), AssertionException,
                   assertionText("iDOF_global_ < nDOF_global_", "nDOF_global_ = 2, iDOF_global_ = 2"));
  // The counter stands at 2, so the larger limit admits exactly one more DOF. It becomes number 2,
  // and the DOFs given before the new sizing keep their coordinates.
  builder.sizeDOF(3);
  builder.addDOF(point(2, 0, 0));
  EXPECT_EQ(builder.DOF(2).index, 2);
  EXPECT_EQ(builder.DOF(1).X[0], 1.0);
}

TEST(XField_Lagrange_Distribute, RefusedCalls)
{
  Probe builder(world, NodeBalance);
  builder.sizeDOF_parallel(1);
  // The valid native numbers run from 0 to the count minus 1, so 1 is refused for a count of 1.
  // The refused call is not counted, which is why DOF 0 still goes in afterwards.
  EXPECT_VARN_TEXT(builder.addDOF_parallel(1, point(0, 0, 0)), AssertionException,
                   assertionText("iDOF_native < nDOF_global_", "iDOF_native = 1, nDOF_global_ = 1"));
  builder.addDOF_parallel(0, point(0, 0, 0));
  // Number 0 is in range here. The call fails because the counter has reached the announced count,
  // not because the DOF was given before.
  EXPECT_VARN_TEXT(builder.addDOF_parallel(0, point(0, 0, 0)), AssertionException,
                   assertionText("iDOF_global_ < nDOF_global_", "iDOF_global_ = 1, nDOF_global_ = 1"));

  builder.sizeCells(1);
  EXPECT_VARN_TEXT(builder.addCell(-1, eLine, 1, {0, 1}), AssertionException,
                   assertionText("igroup >= 0", "igroup = -1"));
  builder.addCell(0, eLine, 1, {0, 1});
  EXPECT_VARN_TEXT(builder.addCell(0, eLine, 1, {0, 1}), AssertionException,
                   assertionText("iCell_global_ < nCell_global_"));
  // Sizing the cells again restarts their counter, unlike the sizing of DOFs. Without the restart
  // the counter would still be 1 from the reader form, and the valid cell below would be refused.
  builder.sizeCells_parallel(1);
  EXPECT_VARN_TEXT(builder.addCell_parallel(0, -2, eLine, 1, {0, 1}), AssertionException,
                   assertionText("igroup >= 0", "igroup = -2"));
  builder.addCell_parallel(0, 0, eLine, 1, {0, 1});
  EXPECT_VARN_TEXT(builder.addCell_parallel(1, 0, eLine, 1, {0, 1}), AssertionException,
                   assertionText("iCell_global_ < nCell_global_", "iCell_global_ = 1, nCell_global_ = 1"));

  // A boundary trace is given by its corner nodes only.
  const std::string q1 = "topoNNode(topo) == (int)elemMap.size()";
  builder.sizeBoundaryTrace(3);
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(-1, eTriangle, {0, 1, 2}), AssertionException,
                   assertionText("igroup >= 0", "igroup = -1"));
  // The number of nodes must match exactly: six nodes of a quadratic triangle are too many, and
  // three nodes are too few for a quadrilateral.
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, eTriangle, {0, 1, 2, 3, 4, 5}), AssertionException,
                   assertionText(q1, "Boundary Trace should always be Q1 element map"));
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, eQuad, {0, 1, 2}), AssertionException,
                   assertionText(q1, "Boundary Trace should always be Q1 element map"));
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, (TopologyTypes)9, {0, 1}), DeveloperException,
                   developerError("Unknown topology: 9"));
  // The four refused calls have changed neither the topology table nor the counter, so there is
  // still room for the three valid traces that follow.
  EXPECT_TRUE(builder.bndTopos_.empty());
  EXPECT_EQ(builder.iBnd_global_, 0);
  // Three topologies go into group 0 without complaint, so a trace group's single table entry does
  // not describe each trace stored under its number.
  builder.addBoundaryTrace(0, eTriangle, {0, 1, 2});
  builder.addBoundaryTrace(0, eQuad, {0, 1, 2, 3});
  builder.addBoundaryTrace(0, eLine, {0, 1});
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, eLine, {0, 1}), AssertionException,
                   assertionText("iBnd_global_ < nBnd_global_"));

  // The trace counter restarts with the new sizing too; otherwise it would stand at 3 against a
  // limit of 1.
  builder.sizeBoundaryTrace_parallel(1);
  EXPECT_VARN_TEXT(builder.addBoundaryTrace_parallel(0, -1, eLine, {0, 1}), AssertionException,
                   assertionText("igroup >= 0", "igroup = -1"));
  EXPECT_VARN_TEXT(builder.addBoundaryTrace_parallel(0, 0, eLine, {0}), AssertionException,
                   assertionText(q1, "Boundary Trace should always be Q1 element map"));
  builder.addBoundaryTrace_parallel(0, 0, eLine, {0, 1});
  EXPECT_VARN_TEXT(builder.addBoundaryTrace_parallel(1, 0, eLine, {0, 1}), AssertionException,
                   assertionText("iBnd_global_ < nBnd_global_", "iBnd_global_ = 1, nBnd_global_ = 1"));

  // A stored trace whose group has no table entry.
  builder.bndBuffer_[0].group = 5;
  EXPECT_VARN_TEXT(builder.sizeBoundaryTraceGroups(), AssertionException,
                   assertionText("bndBuffer_[elem].group < (int)bndTopos_.size()",
                                 "rank = 0, bndBuffer_[0].group = 5, bndTopos_.size() = 1"));

  // Cell topologies are checked when the groups are made.
  Probe cells(world, NodeBalance);
  // With a count of 1 the first cell is also the last. The groups are made within the same addCell
  // call, so the exception for the topology comes out of that call.
  cells.sizeCells(1);
  EXPECT_VARN_TEXT(cells.addCell(0, (TopologyTypes)9, 1, {0}), DeveloperException,
                   developerError("Unknown topology: 9"));
}

TEST(XField_Lagrange_Distribute, NegativeNativeNumbersAndCountsAreRefused)
{
  Probe builder(world, NodeBalance);
  builder.sizeDOF_parallel(2);
  // The number is tested before anything is stored: the counter stays at 0 and both places keep
  // the index -1 of a DOF not yet given.
  EXPECT_VARN_TEXT(builder.addDOF_parallel(-1, point(0, 0, 0)), AssertionException,
                   assertionText("iDOF_native >= 0", "iDOF_native = -1"));
  EXPECT_EQ(builder.iDOF_global_, 0);
  EXPECT_EQ(builder.DOF(0).index, -1);
  EXPECT_EQ(builder.DOF(1).index, -1);

  EXPECT_VARN_TEXT(builder.sizeDOF(-3), AssertionException, assertionText("nDOF >= 0", "nDOF = -3"));
  EXPECT_VARN_TEXT(builder.sizeDOF_parallel(-1), AssertionException, assertionText("nDOF >= 0", "nDOF = -1"));
  // A refused sizing leaves the earlier one in force, both the announced count and the places made
  // for it.
  EXPECT_EQ(builder.nDOF_global_, 2);
  EXPECT_EQ(builder.nDOF(), 2);

  EXPECT_VARN_TEXT(builder.sizeCells_parallel(-1), AssertionException, assertionText("nCell >= 0", "nCell = -1"));
  EXPECT_EQ(builder.nCell_global_, 0);

  // sizeBoundaryTrace also demands a cell count above 0. Announcing two cells first makes sure
  // that the negative trace count is what gets refused.
  builder.sizeCells(2);
  EXPECT_VARN_TEXT(builder.sizeBoundaryTrace(-4), AssertionException, assertionText("nBnd >= 0", "nBnd = -4"));
  EXPECT_VARN_TEXT(builder.sizeBoundaryTrace_parallel(-1), AssertionException,
                   assertionText("nBnd >= 0", "nBnd = -1"));
  EXPECT_EQ(builder.nBnd_global_, 0);
  EXPECT_TRUE(builder.bndBuffer_.empty());
}

TEST(XField_Lagrange_Distribute, ReaderTraceNeedsTheReaderSizing)
{
  // The owner rule of addBoundaryTrace needs what sizeBoundaryTrace sets up; after a
  // parallel sizing alone it would write outside the buffer.
  Probe builder(world, NodeBalance);
  builder.sizeCells(2);
  // The parallel sizing sets the trace count to 1 but leaves nBndProc_ at 0. The count alone would
  // let the trace in, so a check of its own is needed.
  builder.sizeBoundaryTrace_parallel(1);
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, eLine, {0, 1}), AssertionException,
                   assertionText("nBndProc_ > 0",
                                 "Boundary traces must be sized with sizeBoundaryTrace before addBoundaryTrace"));
  EXPECT_EQ(builder.iBnd_global_, 0);
  EXPECT_TRUE(builder.bndTopos_.empty());

  // After the cell count is reset to 0 there is no cell block to go by.
  builder.sizeBoundaryTrace(1);
  builder.sizeCells_parallel(0);
  EXPECT_VARN_TEXT(builder.addBoundaryTrace(0, eLine, {0, 1}), AssertionException,
                   assertionText("ElemperProc > 0", "Cells must be added before boundary groups"));
}
