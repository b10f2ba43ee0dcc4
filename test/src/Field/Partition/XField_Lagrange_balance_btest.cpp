// Balancing the grid builder by nodes: the entry tests, the vertex-node count and owners
// of two tetrahedra sharing a face, the node numbering and rank rules, and the refusal of
// an incomplete cell input.
#include <gtest/gtest.h>

#include "src/Field/Partition/BuilderTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef BuilderProbe<PhysD3> Probe;
typedef Probe::ElementRecord Record;

const mpi::communicator world;
} // namespace

TEST(XField_Lagrange_balance, EntryTestsComeFirst)
{
  struct Case { bool DOFs, cells, traces; std::string condition, message; };
  const Case cases[] = {
    {false, true, true, "nDOF_global_ > 0", "DOFs must be added before balancing"},
    {true, false, true, "nCell_global_ > 0", "Cells must be added before balancing"},
    {true, true, false, "nBnd_global_ > 0", "Boundary traces must be added before balancing"},
  };
  for (const Case& c : cases)
  {
    Probe builder(world, NodeBalance);
    builder.nDOF_global_ = c.DOFs ? 5 : 0;
    builder.nCell_global_ = c.cells ? 2 : 0;
    builder.nBnd_global_ = c.traces ? 6 : 0;
    builder.cellTopos_ = {eTet};
    builder.cellOrders_ = {1};
    builder.sizeCellGroups();
    builder.cellBuffer_ = {Record{0, 0, 0, {0, 1, 2, 3}}};
    EXPECT_VARN_TEXT(builder.balanceWithNodes(), AssertionException, assertionText(c.condition, c.message));
    EXPECT_TRUE(builder.vertexNodeMap().empty());
    EXPECT_EQ(builder.nNodeGlobal(), 0);
    EXPECT_EQ(builder.cellGroup(0)->nElem(), 0);
  }

  // A grid read without boundary traces cannot be balanced.
  Probe builder(world, NodeBalance);
  feed(builder, tetPairX(), tetPairCells(), {});
  EXPECT_VARN_TEXT(builder.balanceWithNodes(), AssertionException,
                   assertionText("nBnd_global_ > 0", "Boundary traces must be added before balancing"));
}

TEST(XField_Lagrange_balance, TwoTetrahedraSharingAFaceHaveFiveNodes)
{
  Probe builder(world, NodeBalance);
  feed(builder, tetPairX(), tetPairCells(), tetPairTraces());
  builder.balanceWithNodes();

  EXPECT_EQ(builder.nNodeGlobal(), 5);
  EXPECT_EQ(builder.vertexNodeMap(), (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(builder.cellGroup(0)->nElem(), 2);
  EXPECT_EQ(builder.getBoundaryTraceGroup(0)->nElem(), 6);
  EXPECT_EQ(builder.nDOF(), 5); // the DOFs stay where the input put them

  // Second-order cells: only their vertices count.
  Probe p2(world, NodeBalance);
  std::vector<std::vector<double>> X(12, std::vector<double>(3, 0.0));
  feed(p2, X, {{0, eTet, 2, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}}, {0, eTet, 2, {4, 3, 2, 1, 11, 5, 6, 7, 8, 9}}},
       tetPairTraces());
  p2.vertexNodeMap_[40] = 3; // entries of an earlier run stay
  p2.balanceWithNodes();
  EXPECT_EQ(p2.nNodeGlobal(), 5);
  EXPECT_EQ(p2.vertexNodeMap(), (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {40, 3}}));
}

TEST(XField_Lagrange_balance, NodeNumberingAndRanks)
{
  Probe builder(world, NodeBalance);
  builder.cellTopos_ = {eTet};
  builder.cellOrders_ = {1};
  builder.sizeCellGroups();
  const std::vector<Record> cells = {Record{0, 0, 0, {7, 3, 9, 1}}, Record{0, 0, 1, {3, 9, 1, 12}}};
  builder.cellBuffer_ = cells;

  const std::map<int, int> numbers = {{1, 0}, {3, 1}, {7, 2}, {9, 3}, {12, 4}};
  EXPECT_EQ(builder.numberVertexNodes(), numbers);
  EXPECT_EQ(builder.nNodeGlobal(), 5);

  // A count already set is kept.
  EXPECT_EQ(builder.numberVertexNodes({cells[0]}), (std::map<int, int>{{1, 0}, {3, 1}, {7, 2}, {9, 3}}));
  EXPECT_EQ(builder.nNodeGlobal(), 5);
  EXPECT_TRUE(builder.numberVertexNodes({}).empty());

  const std::map<int, int> rank0 = {{1, 0}, {3, 0}, {7, 0}, {9, 0}, {12, 0}};
  EXPECT_EQ(builder.vertexNodeRanks(cells), rank0);
  EXPECT_EQ(builder.nodeRanks(numbers), rank0);

  std::map<int, int> cellMap = {{8, 8}};
  std::vector<int> counts = {4, 4};
  builder.localCellMap(cellMap, counts);
  EXPECT_EQ(cellMap, (std::map<int, int>{{0, 0}, {1, 1}}));
  EXPECT_EQ(counts, std::vector<int>{2});
}

TEST(XField_Lagrange_balance, IncompleteCellInputIsRefused)
{
  // One of two cells given: the groups were never made (and the other record names none).
  Probe builder(world, NodeBalance);
  builder.sizeCells(2);
  builder.addCell(0, eTet, 1, {0, 1, 2, 3});
  builder.nDOF_global_ = 4;
  builder.nBnd_global_ = 1;
  EXPECT_VARN_TEXT(builder.balanceWithNodes(), AssertionException,
                   assertionText("cell.group >= 0 && cell.group < (int)cellGroups_.size()",
                                 "cell 0 names group 0, but there are 0 cell groups"));
  EXPECT_TRUE(builder.vertexNodeMap().empty());
  builder.sizeCellGroups();
  EXPECT_VARN_TEXT(builder.balanceWithNodes(), AssertionException,
                   assertionText("cell.group >= 0 && cell.group < (int)cellGroups_.size()",
                                 "cell -1 names group -1, but there are 1 cell groups"));
  EXPECT_TRUE(builder.vertexNodeMap().empty());

  // A node list shorter than the cell's vertices.
  Probe shortList(world, NodeBalance);
  feed(shortList, tetPairX(), {{0, eTet, 1, {0, 1, 2}}}, {{0, eTriangle, 1, {0, 1, 2}}});
  EXPECT_VARN_TEXT(shortList.balanceWithNodes(), AssertionException,
                   assertionText("cell.elemMap.size() >= vertexIndex.size()",
                                 "cell 0 lists 3 DOFs, fewer than the 4 vertices of its group"));
  EXPECT_TRUE(shortList.vertexNodeMap().empty());
  EXPECT_EQ(shortList.nNodeGlobal(), 0);

  // A list long enough for the vertices but not the group's basis fails in the groups.
  Probe longList(world, NodeBalance);
  feed(longList, tetPairX(), {{0, eTet, 2, {0, 1, 2, 3}}}, {{0, eTriangle, 1, {0, 1, 2}}});
  EXPECT_VARN_TEXT(longList.balanceWithNodes(), AssertionException,
                   assertionText("(int)elemDOFs.size() == nBasis_", "elemDOFs.size() = 4, nBasis_ = 10"));
}
