// The line-search field: unshared DOF blocks of cells then interior traces at orders 0
// and 1, boundary traces only for a field without cells; and the debug fill: the
// smallest last entry of each DOF's own row, -1 for an empty first row, NaN left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/FieldLinesearch/AlgebraicEquationSet_Debug_Linesearch_impl.h"
#include "Field/FieldLinesearch/FieldLinesearch.h"
#include "Field/FieldVolume_CG_Cell_impl.h"
#include "src/Field/output_Tecplot/TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef FieldLinesearch<PhysD3, TopoD3, double> LinesearchField;

// The vector is sized from the element's own DOF count before the mapping is written into its raw
// buffer.
template<class Group>
std::vector<int> allDOFs(const Group& group, int e)
{
  std::vector<int> dofs(group.associativity(e).nDOF());
  group.associativity(e).getGlobalMapping(dofs.data(), static_cast<int>(dofs.size()));
  return dofs;
}

// The half-open range [from, to): range(4, 8) gives 4, 5, 6, 7. It matches a block given by its
// start and the start of the next one.
std::vector<int> range(int from, int to)
{
  std::vector<int> r;
  for (int k = from; k < to; k++)
    r.push_back(k);
  return r;
}

// A source field on the two tetrahedra listing cell group 0, interior-trace group 0 and
// boundary-trace group 2 (the groups' own maps do not matter to the line-search field).
struct Source : ::testing::Test
{
  // Both tetrahedra contain nodes 1, 2 and 3, and the interior trace is that shared face.
  Source() : grid(tetPair()), fld(*grid, 5)
  {
    fld.storeCell(0, groupWith<FieldGroupVolumeTraits<Tet, double>>(BasisFunctionVolumeBase<Tet>::LagrangeP1,
                                                                     {{0, 1, 2, 3}, {4, 3, 2, 1}}));
    fld.storeInterior(0, groupWith<FieldGroupAreaTraits<Triangle, double>>(
                           BasisFunctionAreaBase<Triangle>::LagrangeP1, {{1, 2, 3}}));
    fld.storeBoundary(2, groupWith<FieldGroupAreaTraits<Triangle, double>>(
                           BasisFunctionAreaBase<Triangle>::LagrangeP1, {{0, 2, 1}, {0, 3, 2}}));
  }
  // Must stay declared before fld: members are initialised in declaration order, and fld is built
  // from *grid.
  std::unique_ptr<Grid3D> grid;
  BuiltField<> fld;
};

TEST_F(Source, CellsThenInteriorTracesTakeConsecutiveBlocks)
{
  struct Case { int order; int nCell; int nTrace; };
  // A tetrahedron has 1 DOF at order 0 and 4 at order 1, a triangle 1 and 3.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 4, 3}})
  {
    const LinesearchField ls(fld, c.order);
    ASSERT_EQ(ls.nCellGroups(), 1);
    ASSERT_EQ(ls.nInteriorTraceGroups(), 1);
    EXPECT_EQ(ls.nBoundaryTraceGroups(), 0); // the cells' field has no boundary groups
    // Order 1 gives 2*4 + 3 = 11, more than the source's 5, because nodes shared by the two cells
    // are not shared here.
    EXPECT_EQ(ls.nDOF(), 2*c.nCell + c.nTrace) << c.order;
    // The element count includes traces: two cells and one interior trace.
    EXPECT_EQ(ls.nElem(), 3);
    EXPECT_EQ(ls.nDOFCellGroup(0), 2*c.nCell);
    EXPECT_EQ(ls.nDOFInteriorTraceGroup(0), c.nTrace);
    EXPECT_EQ(ls.fieldKind(), 3);
    const auto& cells = ls.getCellGroup<Tet>(0);
    // At order 1 the cells take DOFs 0 to 3 and 4 to 7, and the trace takes 8 to 10. A block that
    // overlapped another would let one element overwrite its neighbour's value.
    EXPECT_EQ(allDOFs(cells, 0), range(0, c.nCell));
    EXPECT_EQ(allDOFs(cells, 1), range(c.nCell, 2*c.nCell));
    // The rank of each cell follows the grid's cell.
    EXPECT_EQ(cells.associativity(1).rank(), grid->getCellGroup<Tet>(0).associativity(1).rank());
    EXPECT_EQ(allDOFs(ls.getInteriorTraceGroup<Triangle>(0), 0), range(2*c.nCell, 2*c.nCell + c.nTrace));
    for (int k = 0; k < ls.nDOF(); k++)
      EXPECT_EQ(ls.DOF(k), 0.0);
  }
}

TEST_F(Source, AFieldWithoutCellsGetsItsBoundaryTraceGroups)
{
  BuiltField<> traces(*grid, 3);
  traces.storeBoundary(2, groupWith<FieldGroupAreaTraits<Triangle, double>>(
                            BasisFunctionAreaBase<Triangle>::LagrangeP1, {{0, 2, 1}, {0, 3, 2}}));
  const LinesearchField ls(traces, 0);
  EXPECT_EQ(ls.nCellGroups(), 0);
  ASSERT_EQ(ls.nBoundaryTraceGroups(), 1);
  // The field's group 0 stands for boundary group 2 of the grid, so the two numberings must not be
  // mixed.
  EXPECT_EQ(ls.getGlobalBoundaryTraceGroupIndex(0), 2);
  EXPECT_EQ(ls.nDOF(), 2);
  // At order 0 the two triangles own one DOF each, 0 and 1.
  EXPECT_EQ(allDOFs(ls.getBoundaryTraceGroup<Triangle>(0), 1), (std::vector<int>{1}));
}

// Step data whose rows are plain vectors.
struct Row
{
  std::vector<double> v;
  // The length and the indexing are what a row offers to the fill. Indexing is unchecked, so an
  // empty row must be recognised by m() first.
  int m() const { return static_cast<int>(v.size()); }
  double operator[](int i) const { return v[i]; }
};
// Indexed first by residual block, then by DOF, then by the entry in the row.
typedef std::vector<std::vector<Row>> StepData;

TEST(LinesearchFill, EachCellTakesTheSmallestLastEntryOfItsDOFsOwnRows)
{
  const auto grid = tetPair();
  Field_CG_Cell<PhysD3, TopoD3, double> fld(*grid, 1, BasisFunctionCategory_Lagrange);
  const auto& xcells = grid->getCellGroup<Tet>(0);
  const auto& qcells = fld.getCellGroup<Tet>(0);
  // The field may number its DOFs differently from the grid's nodes. This table lets the cases be
  // written by node; nodes common to both cells are simply set twice.
  std::vector<int> dofOfNode(5);
  for (int e = 0; e < 2; e++)
    for (int k = 0; k < 4; k++)
      dofOfNode[nodeDOFs(xcells, e)[k]] = nodeDOFs(qcells, e)[k];

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = std::numeric_limits<double>::max();
  struct Case { const char* what; std::vector<std::vector<double>> rows; double cell0, cell1; };
  // The first cell has nodes 0 to 3 and the second nodes 1 to 4. In the first case that means
  // min(7, 6, 9, 8) = 6 and min(6, 9, 8, 1) = 1. With NaN everywhere no entry counts, and the
  // largest double is expected.
  const Case cases[] = {
    // Node n's row holds n + 1 entries: the last entries 7, 6, 9, 8, 1 decide.
    {"own lengths", {{7}, {0, 6}, {0, 0, 9}, {0, 0, 0, 8}, {0, 0, 0, 0, 1}}, 6, 1},
    {"the example", {{5, 2, 7}, {4, 3, 6}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, 6, 6},
    {"empty first row", {{}, {1}, {2}, {3}, {4}}, -1, 1},
    {"NaN left out", {{nan}, {nan}, {nan}, {nan}, {nan}}, huge, huge},
  };
  for (const Case& c : cases)
  {
    // Only block 1 is filled. Block 0 keeps empty rows, so a fill that read the wrong block would
    // not produce the expected values.
    StepData stepData(2, std::vector<Row>(5));
    for (int n = 0; n < 5; n++)
      stepData[1][dofOfNode[n]].v = c.rows[n];
    const int indexRes = 1;
    // Order 0 gives one value per cell, so DOF 0 and DOF 1 are the results of the first and second
    // cell.
    LinesearchField ls(fld, 0);
    AlgebraicEquationSet_Debug_Linesearch_impl<PhysD3, double, StepData>(fld.getGlobalCellGroups(), stepData, indexRes)
      .fill(fld, ls);
    ASSERT_EQ(ls.nDOF(), 2);
    EXPECT_EQ(ls.DOF(0), c.cell0) << c.what;
    EXPECT_EQ(ls.DOF(1), c.cell1) << c.what;
  }
}

} // namespace
