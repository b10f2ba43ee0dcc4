// A grid built from a Lagrange description: line, triangle and tetrahedron grids keep the
// description's IDs and coordinates, take their edge and face signs from the trace
// orientations and pass the grid check; the topology errors; the refused ghost group with
// a right side and the periodic group without a node map; a grid rebuilt through a
// builder made from it (Serial), the copied partition, the partition file written and
// read back, and the refused modes, files and partitions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "Field/XField.h"
#include "src/Field/Partition/BuilderTestTools.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

const mpi::communicator world;

// The grid with its protected builders in reach.
template<class PhysDim, class TopoDim>
struct GridProbe : public XField<PhysDim, TopoDim>
{
  typedef XField<PhysDim, TopoDim> Base;
  typedef typename Base::OrientationTable OrientationTable;
  using Base::addCellGroupType;
  using Base::addInteriorGroupType;
  using Base::addBoundaryGroupType;
  using Base::boundaryTraceIDs_;
  using Base::ghostBoundaryTraceGroups_;
};

template<class Topology, class Grid>
std::vector<std::vector<int>> cellNodes(const Grid& grid, int group)
{
  const auto& cells = grid.template getCellGroup<Topology>(group);
  std::vector<std::vector<int>> nodes(cells.nElem(), std::vector<int>(Topology::NNode));
  for (int e = 0; e < cells.nElem(); e++)
    cells.associativity(e).getNodeGlobalMapping(nodes[e].data(), Topology::NNode);
  return nodes;
}

} // namespace

// Two triangles sharing the edge 1-2 inside the unit square. The matching makes the
// second triangle the left cell of that edge (its canonical edge 1, from 2 to 1); the
// first triangle's canonical edge 0 runs from 1 to 2, against the trace, and gets -1.
TEST(XFieldBuildFrom, TwoTrianglesKeepIDsAndTakeEdgeSignsFromTheTraces)
{
  XField_Lagrange<PhysD2> lagrange(world, NodeBalance);
  feed(lagrange, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 3, 2}}},
       {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 3}}, {1, eLine, 1, {3, 2}}, {1, eLine, 1, {2, 0}}});

  XField<PhysD2, TopoD2> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.comm(), lagrange.comm());
  ASSERT_EQ(grid.nDOF(), 4);
  EXPECT_EQ(grid.DOF(3)[0], 1.0);
  EXPECT_EQ(grid.DOF(3)[1], 1.0);
  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  EXPECT_EQ(grid.boundaryTraceIDs(), (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  ASSERT_EQ(grid.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(grid.nGhostBoundaryTraceGroups(), 0);

  EXPECT_EQ(cellNodes<Triangle>(grid, 0), (std::vector<std::vector<int>>{{0, 1, 2}, {1, 3, 2}}));
  const auto& cells = grid.getCellGroup<Triangle>(0);
  EXPECT_EQ(cells.associativity(0).edgeSign(), (std::array<int, 3>{-1, 1, 1}));
  EXPECT_EQ(cells.associativity(1).edgeSign(), (std::array<int, 3>{1, 1, 1}));

  const auto& interior = grid.getInteriorTraceGroup<Line>(0);
  ASSERT_EQ(interior.nElem(), 1);
  EXPECT_EQ(interior.getElementLeft(0), 1);
  EXPECT_EQ(interior.getElementRight(0), 0);
  EXPECT_EQ(interior.getCanonicalTraceLeft(0).trace, 1);
  EXPECT_EQ(interior.getCanonicalTraceRight(0).trace, 0);
  EXPECT_EQ(interior.getCanonicalTraceRight(0).orientation, -1);
}

// A line grid numbered against its positions: the builder's node numbers are kept as
// the native numbers, and the node traces get canonical trace 1 at a cell's first vertex.
TEST(XFieldBuildFrom, ALineGridWithNodeTraces)
{
  XField_Lagrange<PhysD1> lagrange(world, NodeBalance);
  feed(lagrange, {{0.0}, {0.5}, {1.0}}, {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 2}}},
       {{0, eNode, 1, {0}}, {1, eNode, 1, {2}}});

  XField<PhysD1, TopoD1> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  EXPECT_EQ(grid.boundaryTraceIDs(), (std::vector<std::vector<int>>{{0}, {1}}));
  for (int n = 0; n < 3; n++)
    EXPECT_EQ(grid.DOF(n)[0], 0.5*n);
  const auto& left = grid.getBoundaryTraceGroup<Node>(0);
  EXPECT_EQ(left.getCanonicalTraceLeft(0).trace, 1);
  const auto& right = grid.getBoundaryTraceGroup<Node>(1);
  EXPECT_EQ(right.getCanonicalTraceLeft(0).trace, 0);
  const auto& interior = grid.getInteriorTraceGroup<Node>(0);
  EXPECT_EQ(interior.getCanonicalTraceLeft(0).trace + interior.getCanonicalTraceRight(0).trace, 1);
}

// Two tetrahedra sharing a face: the right one sees the shared face with an orientation
// other than 1, and keeps it as that face's sign.
TEST(XFieldBuildFrom, TwoTetrahedraTakeFaceSignsFromTheTraces)
{
  XField_Lagrange<PhysD3> lagrange(world, NodeBalance);
  feed(lagrange, tetPairX(), tetPairCells(), tetPairTraces());

  XField<PhysD3, TopoD3> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  const auto& interior = grid.getInteriorTraceGroup<Triangle>(0);
  const CanonicalTraceToCell left = interior.getCanonicalTraceLeft(0);
  const CanonicalTraceToCell right = interior.getCanonicalTraceRight(0);
  const auto& cells = grid.getCellGroup<Tet>(0);
  EXPECT_EQ(cells.associativity(interior.getElementLeft(0)).faceSign()[left.trace], left.orientation);
  EXPECT_EQ(cells.associativity(interior.getElementRight(0)).faceSign()[right.trace], right.orientation);
  EXPECT_NE(right.orientation, 1);
}

TEST(XFieldBuildFrom, TopologiesTheGridDoesNotHoldAreRefused)
{
  const std::map<int, int> nodeMap;
  const std::vector<std::vector<int>> noOrientations;
  std::vector<LagrangeElementGroup_ptr> cellGroups;
  GridProbe<PhysD2, TopoD2>::OrientationTable table;
  const LagrangeElementGroup_ptr tets = std::make_shared<LagrangeElementGroup>(eTet, 1);
  const LagrangeConnectedGroup faces(eTriangle);

  GridProbe<PhysD2, TopoD2> area;
  EXPECT_VARN_TEXT(area.addCellGroupType(0, nodeMap, tets, noOrientations), DeveloperException,
                   developerError("Unknown cell topology = 4"));
  EXPECT_VARN_TEXT(area.addInteriorGroupType(0, nodeMap, faces, cellGroups, table), DeveloperException,
                   developerError("Unknown trace topology = 2"));

  GridProbe<PhysD1, TopoD1> line;
  EXPECT_VARN_TEXT(line.addCellGroupType(3, nodeMap, tets, noOrientations), DeveloperException,
                   developerError("Unknown cell topology = 4, group = 3"));
  EXPECT_VARN_TEXT(line.addBoundaryGroupType(2, nodeMap, faces, cellGroups, line.ghostBoundaryTraceGroups_, {},
                                             false, table),
                   DeveloperException, developerError("Unknown trace topology = 2, group = 2"));
}

// A boundary group of one edge of a triangle that names the triangle as its right cell
// too: as a ghost group it has no right side to take; as a boundary group no periodic
// map names it, so its right canonical trace is never found. Both are refused when the
// group is frozen, after the left orientation (and the trace ID) have been written.
TEST(XFieldBuildFrom, RightSidedGroupsWithoutTheirRightDataAreRefused)
{
  const std::map<int, int> nodeMap = {{0, 0}, {1, 1}, {2, 2}};
  const LagrangeElementGroup_ptr triangle = std::make_shared<LagrangeElementGroup>(eTriangle, 1);
  triangle->addElement(0, 0, {0, 1, 2});
  const std::vector<LagrangeElementGroup_ptr> cellGroups = {triangle};
  LagrangeConnectedGroup edges(eLine, 1, 0, 0);
  edges.addElement(ConnectedTrace{0, 7, eLine, {1, 2}, 1, 0, 0, 0, 0, 0, 1});

  struct Case { bool boundary; std::vector<PeriodicBCNodeMap> periodicity; const char* condition; };
  PeriodicBCNodeMap other;
  other.bndGroupL = 1;
  other.bndGroupR = 0;
  const std::vector<Case> cases = {
    {false, {}, "(elem >= 0) && (elem < nElem_) && isSetElemR_[elem]"},
    {true, {other}, "(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && isSetCanonicalR_[elem]"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.condition);
    GridProbe<PhysD2, TopoD2> grid;
    grid.resizeBoundaryTraceGroups(1);
    grid.resizeGhostBoundaryTraceGroups(1);
    grid.boundaryTraceIDs_.resize(1);
    GridProbe<PhysD2, TopoD2>::OrientationTable table = {{{0, 0, 0}}};
    EXPECT_VARN_TEXT(grid.addBoundaryGroupType(0, nodeMap, edges, cellGroups, grid.ghostBoundaryTraceGroups_,
                                               c.periodicity, c.boundary, table),
                     AssertionException, assertionText(c.condition));
    EXPECT_EQ(table[0][0], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(grid.boundaryTraceIDs_[0], c.boundary ? std::vector<int>{7} : std::vector<int>{});
  }
}

namespace
{

// The two-triangle square with its native DOF numbers permuted, as a grid read from a
// distributed file would have them.
struct SquareGrid : public XField<PhysD2, TopoD2>
{
  SquareGrid()
  {
    XField_Lagrange<PhysD2> lagrange(world, NodeBalance);
    feed(lagrange, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 3, 2}}},
         {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 3}}, {1, eLine, 1, {3, 2}}, {1, eLine, 1, {2, 0}}});
    buildFrom(lagrange);
    const int native[4] = {12, 10, 13, 11};
    for (int i = 0; i < 4; i++)
      local2nativeDOFmap_[i] = native[i];
  }
};

std::vector<std::vector<double>> cellCoordinates(const XField<PhysD2, TopoD2>& grid)
{
  std::vector<std::vector<double>> coordinates;
  for (const std::vector<int>& nodes : cellNodes<Triangle>(grid, 0))
    for (int n : nodes)
      coordinates.push_back({grid.DOF(n)[0], grid.DOF(n)[1]});
  return coordinates;
}

} // namespace

TEST(XFieldBuildFrom, ASerialRebuildKeepsCoordinatesMapsAndIDsOfAPermutedGrid)
{
  const SquareGrid source;
  const XField<PhysD2, TopoD2> grid(source, Serial);

  ASSERT_EQ(grid.nDOF(), source.nDOF());
  for (int i = 0; i < grid.nDOF(); i++)
  {
    EXPECT_EQ(grid.local2nativeDOFmap(i), source.local2nativeDOFmap(i));
    EXPECT_EQ(grid.DOF(i)[0], source.DOF(i)[0]);
    EXPECT_EQ(grid.DOF(i)[1], source.DOF(i)[1]);
  }
  EXPECT_EQ(cellNodes<Triangle>(grid, 0), cellNodes<Triangle>(source, 0));
  EXPECT_EQ(cellCoordinates(grid), cellCoordinates(source));
  EXPECT_EQ(grid.cellIDs(), source.cellIDs());
  EXPECT_EQ(grid.boundaryTraceIDs(), source.boundaryTraceIDs());
  EXPECT_EQ(grid.nInteriorTraceGroups(), 1);
  EXPECT_NE(grid.comm(), source.comm());
}

TEST(XFieldBuildFrom, RebuildModesOtherThanSerialAreRefused)
{
  const SquareGrid source;
  typedef XField<PhysD2, TopoD2> Grid;
  EXPECT_VARN_TEXT(Grid(source, CopyPartition), DeveloperException,
                   developerError("XField: CopyPartition copies only the partition of a grid; "
                                  "on one process it would leave the grid empty"));
  for (XFieldBalance mode : {NodeBalance, ReadPartition})
    EXPECT_VARN_TEXT(Grid(source, mode), DeveloperException,
                     developerError("Unkown graph partition."));
}

TEST(XFieldBuildFrom, ABuilderCopiesTheGridsPartitionOrTheWholeGrid)
{
  const SquareGrid source;
  const std::vector<std::vector<std::pair<int, int>>> cells = {{{0, 0}, {1, 0}}};
  const std::vector<std::vector<std::pair<int, int>>> traces = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};

  BuilderProbe<PhysD2> partition(source, CopyPartition);
  EXPECT_EQ(partition.cellPartition_, cells);
  EXPECT_EQ(partition.bndPartition_, traces);
  EXPECT_TRUE(partition.cellBuffer_.empty());
  EXPECT_TRUE(partition.DOFBuffer_.empty());

  BuilderProbe<PhysD2> whole(source, Serial);
  EXPECT_EQ(whole.cellTopos_, (std::vector<TopologyTypes>{eTriangle}));
  EXPECT_EQ(whole.cellOrders_, (std::vector<int>{1}));
  EXPECT_EQ(whole.bndTopos_, (std::vector<TopologyTypes>{eLine, eLine}));
  EXPECT_EQ(whole.nCell_global_, 2);
  EXPECT_EQ(whole.nBnd_global_, 4);
  ASSERT_EQ(whole.cellBuffer_.size(), 2u);
  EXPECT_EQ(whole.cellBuffer_[1].elemMap, (std::vector<int>{10, 11, 13}));
  ASSERT_EQ(whole.bndBuffer_.size(), 4u);
  EXPECT_EQ(whole.bndBuffer_[3].group, 1);
  EXPECT_EQ(whole.bndBuffer_[3].elemMap, (std::vector<int>{13, 12}));
  ASSERT_EQ(whole.DOFBuffer_.size(), 4u);
  EXPECT_EQ(whole.DOFBuffer_[2].index, 13);
  EXPECT_EQ(whole.DOFBuffer_[2].X[1], 1.0);
}

TEST(XFieldBuildFrom, AWrittenPartitionIsReadBackAndAnUncreatableFileIsRefused)
{
  const SquareGrid source;
  const varntest::ScratchFolder folder("xfield_partition_btest");
  const std::string name = folder.file("XField_buildFrom_partition.txt");
  testing::internal::CaptureStdout();
  XField_Lagrange<PhysD2>::outputPartition(source, name);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output Partition: filename = " + name + "\n");

  std::ifstream in(name);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Cell Partition\n2\n0 0 0\n0 1 0\nBoundary Partition\n4\n0 0 0\n0 1 0\n0 2 0\n0 3 0\nend");
  BuilderProbe<PhysD2> reader(world, ReadPartition, name);
  BuilderProbe<PhysD2> copy(source, CopyPartition);
  EXPECT_EQ(reader.cellPartition_, copy.cellPartition_);
  EXPECT_EQ(reader.bndPartition_, copy.bndPartition_);

  const std::string bad = "no_such_directory/partition.txt";
  testing::internal::CaptureStdout();
  try
  {
    XField_Lagrange<PhysD2>::outputPartition(source, bad);
    ADD_FAILURE() << "no exception for an uncreatable file";
  }
  catch (const PartitionFileException& e)
  {
    EXPECT_EQ(e.message(), "Partition file \"" + bad + "\" cannot be created");
  }
  testing::internal::GetCapturedStdout();
}

TEST(XFieldBuildFrom, APartitionFileThatCannotBeWrittenInFullIsRefused)
{
  // /dev/full takes the file but fails every write that reaches it, as a full disk does.
  struct stat device;
  if (stat("/dev/full", &device) != 0 || !S_ISCHR(device.st_mode))
    GTEST_SKIP() << "no /dev/full";
  const SquareGrid source;
  testing::internal::CaptureStdout();
  try
  {
    XField_Lagrange<PhysD2>::outputPartition(source, "/dev/full");
    ADD_FAILURE() << "no exception for a file that takes no bytes";
  }
  catch (const PartitionFileException& e)
  {
    EXPECT_EQ(e.message(), "Partition file \"/dev/full\" cannot be written in full");
  }
  testing::internal::GetCapturedStdout();
}

namespace
{

// One line cell that another rank possesses.
struct ForeignLineGrid : public XField<PhysD1, TopoD1>
{
  ForeignLineGrid()
  {
    resizeDOF(2);
    typedef FieldAssociativity<XFieldGroupLineTraits<PhysD1, TopoD1>> LineGroup;
    LineGroup::FieldAssociativityConstructorType cells(BasisFunctionLineBase::LagrangeP1, 1);
    cells.setAssociativity(0).setRank(1);
    cells.setAssociativity(0).setGlobalMapping({0, 1});
    resizeCellGroups(1);
    setCellGroup(0, std::make_unique<LineGroup>(cells));
    cellIDs_ = {{0}};
  }
};

} // namespace

TEST(XFieldBuildFrom, APartitionWithoutPossessedCellsIsRefused)
{
  const ForeignLineGrid grid;
  EXPECT_VARN_TEXT(BuilderProbe<PhysD1>(grid, CopyPartition), AssertionException, assertionText("nCellPossessed > 0"));
}
