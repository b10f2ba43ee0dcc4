// The grid builder's own life: construction, the groups builder, the ghost groups, the
// serial finishing step, the buffer dump, and the partition file with every value checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "src/Field/Partition/BuilderTestTools.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef BuilderProbe<PhysD3> Probe;
typedef Probe::ElementRecord Record;
typedef std::vector<std::vector<std::pair<int, int>>> Lists;

// Shared by all tests here. The first test expects rank 0 and size 1 from it, and the expected
// lists and messages further down are written for that single rank.
const mpi::communicator world;

// A file with the given contents in a temporary folder of its own, removed with it.
struct TextFile
{
  // Writing happens in the constructor body, after both members are set. The stream is a
  // temporary, so it is closed at the end of its statement and the text is on disk before a
  // builder opens the file.
  TextFile(const std::string& file, const std::string& text)
    : folder("xfield_lagrange_btest"), name(folder.file(file))
  {
    std::ofstream(name) << text;
  }
  // Must stay declared before name: members are initialised in declaration order, and name is
  // computed from folder.
  const varntest::ScratchFolder folder;
  const std::string name;
};

// Returns the IDs in stored order, unsorted, so a comparison with its result checks the order of
// the elements as well as which ones are there.
std::vector<int> groupIDs(const LagrangeElementGroup& group)
{
  std::vector<int> ids;
  for (const LagrangeElement& e : group.elements())
    ids.push_back(e.elemID);
  return ids;
}
} // namespace

TEST(XField_Lagrange, ConstructedEmptyOnTheSerialCommunicator)
{
  // A bare number cast to the enum comes back unchanged below: this constructor stores the mode as
  // given.
  const Probe builder(world, (XFieldBalance)7);
  EXPECT_EQ(builder.nProc_, 1);
  EXPECT_EQ(builder.balance_, (XFieldBalance)7);
  ASSERT_TRUE(builder.comm() != nullptr);
  EXPECT_EQ(builder.comm()->rank(), 0);
  EXPECT_EQ(builder.comm()->size(), 1);
  // One sum stands for seven counters. It shows each of them to be zero as long as none is
  // negative.
  EXPECT_EQ(builder.nDOF_global_ + builder.iDOF_global_ + builder.nCell_global_ + builder.iCell_global_ +
            builder.nBnd_global_ + builder.iBnd_global_ + builder.nNodeGlobal(), 0);
  EXPECT_TRUE(builder.cellBuffer_.empty() && builder.bndBuffer_.empty() && builder.DOFBuffer_.empty());
  EXPECT_EQ(builder.nCellGroups() + builder.nBoundaryTraceGroups() + builder.nGhostBoundaryTraceGroups() +
            builder.nDOF(), 0);
  // Without a partition file the outer lists themselves are empty. A file that declares zero pairs
  // gives something else: one empty list for the single rank.
  EXPECT_TRUE(builder.cellPartition_.empty() && builder.bndPartition_.empty());
}

TEST(XField_Lagrange, BuildGroupsSortsByIDWithThisRankFirst)
{
  Probe builder(world, NodeBalance);
  builder.cellTopos_ = {eTriangle, eLine};
  builder.cellOrders_ = {1, 2};
  builder.sizeCellGroups();
  builder.bndTopos_ = {eLine};
  builder.sizeBoundaryTraceGroups();
  // The fields are rank, group, element ID and DOFs. The second group is a line of order 2, so its
  // record also lists three DOFs.
  builder.cellBuffer_ = {Record{0, 0, 5, {1, 2, 3}}, Record{1, 0, 2, {4, 5, 6}}, Record{0, 1, 4, {7, 8, 9}},
                         Record{0, 0, 3, {1, 3, 4}}, Record{0, 0, 1, {2, 3, 4}}};
  builder.bndBuffer_ = {Record{0, 0, 8, {1, 2}}, Record{0, 0, 6, {2, 3}}};

  // Old elements go; records of rank 1 follow those of rank 0 even with smaller IDs.
  builder.cellGroups_[0]->addElement(0, 99, {0, 0, 0});
  builder.buildGroups();
  // Group 0 receives IDs 5, 2, 3 and 1. Those of rank 0 sort to 1, 3, 5, and ID 2 follows because
  // its rank is 1; ID 4 goes to group 1.
  EXPECT_EQ(groupIDs(*builder.cellGroup(0)), (std::vector<int>{1, 3, 5, 2}));
  EXPECT_EQ(builder.cellGroup(0)->elements()[3].rank, 1);
  // Position 1 now holds ID 3, which was fourth in the buffer; its DOFs must have moved along with
  // its ID.
  EXPECT_EQ(builder.cellGroup(0)->elements()[1].DOFs, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(groupIDs(*builder.cellGroup(1)), (std::vector<int>{4}));
  EXPECT_EQ(groupIDs(*builder.getBoundaryTraceGroup(0)), (std::vector<int>{6, 8}));

  // A record of a group that does not exist is refused before any group is indexed.
  builder.cellBuffer_.push_back(Record{0, 2, 7, {1, 2, 3}});
  // With two groups the valid numbers are 0 and 1, so 2 is the first one past the end.
  EXPECT_VARN_TEXT(builder.buildGroups(), AssertionException,
                   assertionText("record.group >= 0 && record.group < (int)groups.size()",
                                 "cell 7 names group 2, but there are 2 cell groups"));
  // So is a record that the input never filled.
  builder.cellBuffer_.back() = Record{};
  // The blank record overwrote the bad one, so this failure is its own. The message shows its
  // defaults: both ID and group are -1.
  EXPECT_VARN_TEXT(builder.buildGroups(), AssertionException,
                   assertionText("record.group >= 0 && record.group < (int)groups.size()",
                                 "cell -1 names group -1, but there are 2 cell groups"));
}

TEST(XField_Lagrange, GhostGroupsAreMadePerCellGroupAndDroppedWhenEmpty)
{
  Probe builder(world, NodeBalance);
  // Ghost groups follow the cell groups, so with no cell groups yet the reset makes none.
  builder.resetGhostGroups();
  EXPECT_EQ(builder.nGhostBoundaryTraceGroups(), 0);

  // The three cell shapes have different trace shapes, so a ghost group in the wrong position
  // would show up in the loop below.
  builder.cellTopos_ = {eTet, eHex, eTriangle};
  builder.cellOrders_ = {2, 1, 3};
  builder.sizeCellGroups();
  builder.resetGhostGroups();
  ASSERT_EQ(builder.nGhostBoundaryTraceGroups(), 3);
  const TopologyTypes traceTopos[] = {eTriangle, eQuad, eLine};
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(builder.ghostGroups_[i]->topo(), traceTopos[i]);
    // The trace order is 1 whatever the order of the cells, here 2, 1 and 3.
    EXPECT_EQ(builder.ghostGroups_[i]->order(), 1);
    EXPECT_EQ(builder.ghostGroups_[i]->nElem(), 0);
  }

  // Groups that hold elements stay, the empty ones go.
  builder.ghostGroups_[1]->addElement(0, 0, {1, 2, 3, 4});
  builder.buildGroups();
  // The surviving group moves from index 1 to index 0. After this step a ghost group's index no
  // longer tells which cell group it was made for.
  ASSERT_EQ(builder.nGhostBoundaryTraceGroups(), 1);
  EXPECT_EQ(builder.ghostGroups_[0]->topo(), eQuad);
  builder.ghostGroups_[0]->clearElements();
  builder.buildGroups();
  EXPECT_EQ(builder.nGhostBoundaryTraceGroups(), 0);
}

TEST(XField_Lagrange, SerialFinishingTakesOverTheDOFBuffer)
{
  Probe builder(world, Serial);
  builder.DOFBuffer_.resize(3);
  for (int i = 0; i < 3; i++)
  {
    // Numbers starting at 10 keep a DOF's number apart from its position 0 to 2, so mixing up the
    // two would fail the checks.
    builder.DOFBuffer_[i].index = 10 + i;
    builder.DOFBuffer_[i].X = {1.0*i, 2.0*i, 3.0*i};
  }
  // Neither key is among 10, 11 and 12, so entries that were merely added to would still show 7
  // and 1 in the comparison below.
  builder.global2localDOFmap_[7] = 70;
  builder.global2localDOFmap_[1] = 50;
  builder.cellTopos_ = {eLine};
  builder.cellOrders_ = {1};
  builder.sizeCellGroups();
  builder.cellBuffer_ = {Record{0, 0, 1, {0, 1}}, Record{0, 0, 0, {1, 2}}};

  builder.finalizeSerial();
  EXPECT_TRUE(builder.DOFBuffer_.empty());
  ASSERT_EQ(builder.nDOF(), 3);
  EXPECT_EQ(builder.DOF(2).index, 12);
  EXPECT_EQ(builder.DOF(2).X[2], 6.0);
  // Each DOF's number maps to its position; earlier entries are dropped.
  EXPECT_EQ(builder.global2localDOFmap(), (std::map<int, int>{{10, 0}, {11, 1}, {12, 2}}));
  EXPECT_EQ(builder.global2localDOFmap(12), 2);
  // 2 is a valid position but not a DOF number, and the lookup goes by number.
  EXPECT_THROW(builder.global2localDOFmap(2), std::out_of_range);
  // The cells were buffered as 1, 0 and come out as 0, 1: finishing also builds the sorted groups.
  EXPECT_EQ(groupIDs(*builder.cellGroup(0)), (std::vector<int>{0, 1}));
}

TEST(XField_Lagrange, DumpBuffer)
{
  const Probe builder(world, NodeBalance);
  testing::internal::CaptureStdout();
  builder.dumpBuffer("cells", {});
  builder.dumpBuffer("traces", {Record{0, 1, 3, {4, 5, 6}}, Record{0, 0, 7, {}}});
  // An empty buffer still prints its title, header and closing blank line, and a record without
  // DOFs keeps the space after "map".
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " cells rank 0\n rank group elemID\n\n"
            " traces rank 0\n rank group elemID\n 0 1 3 map 4, 5, 6\n 0 0 7 map \n\n");
}

TEST(XField_Lagrange, PartitionFileIsReadIntoTheLists)
{
  // Each section is a title, a count and that many lines of rank, ID and assigned rank.
  const TextFile file("XField_Lagrange_partition.txt",
                      "Cell Partition\n2\n0 0 0\n0 1 0\nBoundary Partition\n1\n0 0 0\nend");
  const Probe builder(world, ReadPartition, file.name);
  // The outer list has one entry on this communicator. The line "0 1 0" becomes the pair (1, 0),
  // the ID followed by the assigned rank.
  EXPECT_EQ(builder.cellPartition_, (Lists{{{0, 0}, {1, 0}}}));
  EXPECT_EQ(builder.bndPartition_, (Lists{{{0, 0}}}));
  EXPECT_EQ(builder.nCellGroups(), 0);

  const TextFile none("XField_Lagrange_empty_partition.txt", "Cell Partition\n0\nBoundary Partition\n0\nend");
  const Probe empty(world, ReadPartition, none.name);
  EXPECT_EQ(empty.cellPartition_, (Lists{{}}));
  EXPECT_EQ(empty.bndPartition_, (Lists{{}}));
}

TEST(XField_Lagrange, PartitionFileWithABadValueNamesFileAndLine)
{
  struct Case { std::string text, problem; };
  const Case cases[] = {
    {"Cell Partition\n1\n1 0 0\nBoundary Partition\n0\nend",
     "line 3: the rank 1 is not a rank of the communicator (0 to 0)"},
    {"Cell Partition\n1\n-1 0 0\nBoundary Partition\n0\nend",
     "line 3: the rank -1 is not a rank of the communicator (0 to 0)"},
    {"Cell Partition\n1\n0 0 0\nBoundary Partition\n1\n0 4 2\nend",
     "line 6: the assigned rank 2 is not a rank of the communicator (0 to 0)"},
    {"Cell Partition\n1\n0 -3 0\nBoundary Partition\n0\nend", "line 3: the cell ID -3 is negative"},
    {"Cell Partition\n-1\nBoundary Partition\n0\nend", "line 2: the number of cell pairs is negative: -1"},
    {"Cell Partition\n0\nBoundary Partition\nx\nend",
     "line 4: expected the number of boundary trace pairs, found \"x\""},
    {"Cell Partition\n\nBoundary Partition\n0\nend", "line 2: expected the number of cell pairs, found \"\""},
    {"Cell Partition\n2 1\n", "line 2: expected the number of cell pairs, found \"2 1\""},
    {"Cell Partition\n2\n0 0 0\nBoundary Partition\n0\nend",
     "line 4: expected three numbers (rank, cell ID, assigned rank), found \"Boundary Partition\""},
    {"Cell Partition\n1\n0 0\nBoundary Partition\n0\nend",
     "line 3: expected three numbers (rank, cell ID, assigned rank), found \"0 0\""},
    {"Cell Partition\n1\n0 0 0 0\nBoundary Partition\n0\nend",
     "line 3: expected three numbers (rank, cell ID, assigned rank), found \"0 0 0 0\""},
    {"Cell Partition\n1\n0 1.5 0\nBoundary Partition\n0\nend",
     "line 3: expected three numbers (rank, cell ID, assigned rank), found \"0 1.5 0\""},
    {"Cell Partition\n0\nBoundary Partition\n2\n0 0 0\n",
     "line 6: expected three numbers (rank, boundary trace ID, assigned rank) for boundary trace pair 2 of 2, "
     "found the end of the file"},
    {"Cell Partition\n0\n", "line 3: expected \"Boundary Partition\", found the end of the file"},
    {"Cell Partitions\n0\nBoundary Partition\n0\nend",
     "line 1: expected \"Cell Partition\", found \"Cell Partitions\""},
    {"", "line 1: expected \"Cell Partition\", found the end of the file"},
  };
  for (const Case& c : cases)
  {
    const TextFile file("XField_Lagrange_bad_partition.txt", c.text);
    try
    {
      Probe builder(world, ReadPartition, file.name);
      // This failure does not stop the test, so the remaining cases still run. An exception of
      // another type is not caught here and fails the test.
      ADD_FAILURE() << "no exception for " << c.text;
    }
    catch (const PartitionFileException& e)
    {
      EXPECT_EQ(e.message(), "Partition file \"" + file.name + "\", " + c.problem);
    }
  }

  try
  {
    Probe builder(world, ReadPartition, "XField_Lagrange_no_such_partition.txt");
    ADD_FAILURE() << "no exception for a missing file";
  }
  catch (const PartitionFileException& e)
  {
    // Opening fails before any line is read, so this message carries no line number.
    EXPECT_EQ(e.message(), "Partition file \"XField_Lagrange_no_such_partition.txt\" cannot be opened for reading");
  }

  // The mode is checked before the file is opened.
  for (XFieldBalance mode : {NodeBalance, CopyPartition, Serial})
    EXPECT_VARN_TEXT(Probe(world, mode, "XField_Lagrange_no_such_partition.txt"), DeveloperException,
                     developerError("Unkown graph partition."));
}
