// The grid partition writer: the planar example with its node and cell ranks, the
// smallest rank at a shared node, every interior-trace group written, a second-order
// grid whose edge nodes take their cells' ranks, node traces of a line grid, the zones
// of a volume grid, and the opening failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionNode.h"
#include "Field/output_Tecplot/output_Tecplot.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef BasisFunctionAreaBase<Triangle> TriangleBasis;
typedef BasisFunctionLineBase LineBasis;

// Runs the grid writer, returns the text of its file and removes the file. Each call also checks
// what the writer prints, so tests that expect an exception call output_Tecplot directly.
template<class Grid>
std::string writtenGrid(const Grid& grid, const std::string& name)
{
  const std::string path = tecplotPath(name);
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot(grid, path);
  }
  catch (...)
  {
    testing::internal::GetCapturedStdout();
    throw;
  }
  // The match is exact: any further output by the writer fails the test, as does a missing line
  // break.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output_Tecplot: filename = " + path + "\n");
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

// Sets the node count and overwrites every coordinate, so it can be called again on a grid that
// already has cells. Cell groups refer to nodes by index, so the list must stay long enough for
// them.
template<class Grid>
void setNodes(Grid& grid, const std::vector<typename Grid::VectorX>& X)
{
  grid.resizeDOF(static_cast<int>(X.size()));
  for (int n = 0; n < static_cast<int>(X.size()); n++)
    grid.DOF(n) = X[n];
}

// The unit square as the triangles (0, 1, 2) of rank 10 and (1, 3, 2) of rank 11, with
// interior-trace groups of one edge each, and one boundary group of two edges (nodes
// (1, 0) of rank 10 and (2, 1) of rank 11).
std::unique_ptr<XField<PhysD2, TopoD2>> square(int nInterior)
{
  auto grid = std::make_unique<XField<PhysD2, TopoD2>>();
  setNodes(*grid, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  grid->resizeCellGroups(1);
  grid->setCellGroup(0, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>>(TriangleBasis::LagrangeP1,
                                                                                   {{0, 1, 2}, {1, 3, 2}}));
  grid->resizeInteriorTraceGroups(nInterior);
  // The groups are identical, so their zones may differ only in the title's index. The last two
  // arguments are the cell groups on either side; the boundary group below has -1 there because it
  // has no right side.
  for (int i = 0; i < nInterior; i++)
    grid->setInteriorTraceGroup(i, traceGroup<XFieldGroupLineTraits<PhysD2, TopoD2>>(LineBasis::LagrangeP1, 1, 0, 0));
  grid->resizeBoundaryTraceGroups(1);
  grid->setBoundaryTraceGroup(0, traceGroup<XFieldGroupLineTraits<PhysD2, TopoD2>>(LineBasis::LagrangeP1, 2, 0, -1));
  return grid;
}

// Four blocks, one value per node: X, Y, the node's index from 0, and its rank. Nodes 1 and 2
// belong to both triangles and take the smaller rank, 10; node 3 belongs only to the second and
// takes 11.
const char* const squareNodal =
  "\n 0.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00  1.000000000000000e+00 \n"
  "\n 0.000000000000000e+00  0.000000000000000e+00  1.000000000000000e+00  1.000000000000000e+00 \n"
  "\n0 1 2 3 \n"
  "\n10 10 10 11 \n";

TEST(GridPartitionFile, PlanarGridWithEveryInteriorGroup)
{
  // Zones after the first take their nodal variables from zone 1 through VARSHARELIST, so their
  // body holds only the cell ranks and the connectivity.
  const std::string shared = ", VARLOCATION=([1,2,3,4]=NODAL,[5]=CELLCENTERED), VARSHARELIST=([1,2,3,4]=1)\n";
  // Connectivity counts from 1 while the native index counts from 0: the cell (1, 3, 2) is written
  // as "2 4 3" and the edge (1, 0) as "2 1".
  EXPECT_EQ(writtenGrid(*square(2), "grid_square.dat"),
            std::string("\"\"\nVARIABLES = \"X\", \"Y\", \"Native Index\", \"Node Rank\", \"Cell Rank\"\n"
                        "ZONE T=\"grid\", N=4, E=2, F=FEBLOCK, ET=TRIANGLE, VARLOCATION=([1,2,3,4]=NODAL,[5]=CELLCENTERED)\n") +
              squareNodal + "\n10 11 \n1 2 3 \n2 4 3 \n" +
              "ZONE T=\"Interior 0\", N=4, E=1, F=FEBLOCK, ET=LINESEG" + shared + "\n10 \n2 1 \n" +
              "ZONE T=\"Interior 1\", N=4, E=1, F=FEBLOCK, ET=LINESEG" + shared + "\n10 \n2 1 \n" +
              "ZONE T=\"Boundary 0\", N=4, E=2, F=FEBLOCK, ET=LINESEG" + shared + "\n10 11 \n2 1 \n3 2 \n");
}

TEST(GridPartitionFile, EdgeNodesOfASecondOrderGridTakeTheirCellsRank)
{
  auto grid = std::make_unique<XField<PhysD2, TopoD2>>();
  // Three corners, three edge nodes and one extra node at (1, 1) that the cell below does not use.
  setNodes(*grid, {{0, 0}, {1, 0}, {0, 1}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}, {1, 1}});
  grid->resizeCellGroups(1);
  grid->setCellGroup(0, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>>(TriangleBasis::LagrangeP2,
                                                                                   {{0, 1, 2, 3, 4, 5}}));
  // Node 6 is held by no cell: the node-rank block stops at it.
  const std::string path = tecplotPath("grid_p2.dat");
  testing::internal::CaptureStdout();
  EXPECT_THROW(output_Tecplot(*grid, path), std::out_of_range);
  testing::internal::GetCapturedStdout();
  // What was written before the exception remains readable. The 15 lines are title, variables and
  // zone header, then X, Y, index and rank blocks of three lines each: a blank one and two of
  // values.
  const std::vector<std::string> lines = linesOf(readText(path));
  std::remove(path.c_str());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[2], "ZONE T=\"grid\", N=7, E=1, F=FEBLOCK, ET=TRIANGLE, VARLOCATION=([1,2,3,4]=NODAL,[5]=CELLCENTERED)");
  // Values are broken after five per line, so seven nodes take two lines.
  EXPECT_EQ(lines[10], "0 1 2 3 4 ");
  EXPECT_EQ(lines[11], "5 6 ");
  EXPECT_EQ(lines[13], "10 10 10 10 10 ");
  // Only node 5 is on this line: the lookup for node 6 throws before anything is written for it.
  EXPECT_EQ(lines[14], "10 ");

  // Without it every node, edge nodes included, has the rank of its cell.
  setNodes(*grid, {{0, 0}, {1, 0}, {0, 1}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}});
  const std::vector<std::string> whole = linesOf(writtenGrid(*grid, "grid_p2.dat"));
  // Three header lines, four nodal blocks of three lines each, a blank line with the cell rank
  // after it, and the connectivity: 3 + 12 + 2 + 1 = 18.
  ASSERT_EQ(whole.size(), 18u);
  EXPECT_EQ(whole[11], "5 ");
  EXPECT_EQ(whole[13], "10 10 10 10 10 ");
  EXPECT_EQ(whole[14], "10 ");
  EXPECT_EQ(whole[16], "10 ");
  EXPECT_EQ(whole[17], "1 2 3 "); // corner nodes only
}

TEST(GridPartitionFile, NodeTracesOfALineGridAreSegmentsOfTheirNode)
{
  XField<PhysD1, TopoD1> grid;
  // Three nodes and two cells of ranks 10 and 11. The middle node is shared and takes 10, which
  // gives the node ranks "10 10 11".
  setNodes(grid, {{0.0}, {0.5}, {2.0}});
  grid.resizeCellGroups(1);
  grid.setCellGroup(0, groupWith<XFieldGroupLineTraits<PhysD1, TopoD1>>(LineBasis::LagrangeP1, {{0, 1}, {1, 2}}));
  // Group 0 has no elements and gets no zone, while group 1 keeps its index in the title "Boundary
  // 1".
  grid.resizeBoundaryTraceGroups(2);
  grid.setBoundaryTraceGroup(
    0, traceGroup<XFieldGroupNodeTraits<PhysD1, TopoD1>>(BasisFunctionNodeBase::LegendreP0, 0, 0, -1));
  grid.setBoundaryTraceGroup(
    1, traceGroup<XFieldGroupNodeTraits<PhysD1, TopoD1>>(BasisFunctionNodeBase::LegendreP0, 1, 0, -1));
  // A node trace has a single node, yet the zone type is a segment, so the node is written twice:
  // "1 1". In one dimension there is only X, which makes three nodal variables and puts the cell
  // rank fourth.
  EXPECT_EQ(writtenGrid(grid, "grid_line.dat"),
            "\"\"\nVARIABLES = \"X\", \"Native Index\", \"Node Rank\", \"Cell Rank\"\n"
            "ZONE T=\"grid\", N=3, E=2, F=FEBLOCK, ET=LINESEG, VARLOCATION=([1,2,3]=NODAL,[4]=CELLCENTERED)\n"
            "\n 0.000000000000000e+00  5.000000000000000e-01  2.000000000000000e+00 \n"
            "\n0 1 2 \n\n10 10 11 \n\n10 11 \n1 2 \n2 3 \n"
            "ZONE T=\"Boundary 1\", N=3, E=1, F=FEBLOCK, ET=LINESEG, VARLOCATION=([1,2,3]=NODAL,[4]=CELLCENTERED), "
            "VARSHARELIST=([1,2,3]=1)\n\n10 \n1 1 \n");
}

TEST(GridPartitionFile, VolumeGridZonesAndTheOpeningFailure)
{
  // The two tetrahedra lie in separate cell groups, so each has its own "grid" zone, and the
  // second already shares the nodal data of the first.
  const auto grid = tetPair(0, 1);
  std::vector<std::string> headers;
  // Keeps the header lines alone; the numbers in the blocks are not checked here. The comparison
  // is also valid on blank lines, which simply do not match.
  for (const std::string& line : linesOf(writtenGrid(*grid, "grid_tets.dat")))
    if (line.compare(0, 4, "ZONE") == 0)
      headers.push_back(line);
  // Five nodal variables: X, Y, Z, native index and node rank. Every zone has N = 5, the node
  // count of the whole grid, because all zones index the same shared list.
  const std::string cells = ", VARLOCATION=([1,2,3,4,5]=NODAL,[6]=CELLCENTERED)";
  const std::string shared = cells + ", VARSHARELIST=([1,2,3,4,5]=1)";
  EXPECT_EQ(headers, (std::vector<std::string>{
                       "ZONE T=\"grid\", N=5, E=1, F=FEBLOCK, ET=TETRAHEDRON" + cells,
                       "ZONE T=\"grid\", N=5, E=1, F=FEBLOCK, ET=TETRAHEDRON" + shared,
                       "ZONE T=\"Boundary 0\", N=5, E=1, F=FEBLOCK, ET=TRIANGLE" + shared,
                       "ZONE T=\"Boundary 1\", N=5, E=1, F=FEBLOCK, ET=TRIANGLE" + shared,
                       "ZONE T=\"Boundary 2\", N=5, E=2, F=FEBLOCK, ET=TRIANGLE" + shared,
                       "ZONE T=\"Boundary 3\", N=5, E=2, F=FEBLOCK, ET=TRIANGLE" + shared}));

  const std::string path = "/nonexistent-dir/grid.dat";
  testing::internal::CaptureStdout();
  // The message names the dimensions of the grid passed in, so the planar square has to report
  // PhysD2 and TopoD2.
  EXPECT_EQ(raisedText<DeveloperException>([&] { output_Tecplot(*square(1), path); }),
            "Developer Error!!!\noutput_Tecplot<PhysD2,TopoD2> - Error opening file: " + path);
  testing::internal::GetCapturedStdout();
}

} // namespace
