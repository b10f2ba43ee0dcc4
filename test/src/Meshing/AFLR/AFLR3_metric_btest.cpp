// The AFLR3 grid regenerated in the metric of a field on a background grid (a cube of
// Kuhn tets whose side x = 0 is one boundary group and the other five sides another):
// the groups, the surface kept with its nodes first and the inner background nodes
// skipped, a finer metric giving more tets, and the refusals of second-order input
// before the kit runs.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <aflr/aflr.h>

#include "Field/FieldVolume_CG_Cell.h"
#include "Field/XField.h"
#include "Meshing/AFLR/AFLR3.h"
#include "src/Field/Partition/BuilderTestTools.h"
#include "tools/VARNException.h"

using namespace VARN;

namespace
{

typedef XField<PhysD3, TopoD3> Grid;
typedef Field_CG_Cell<PhysD3, TopoD3, DLA::MatrixSymS<3, double>> MetricField;

// The unit cube of n^3 small cubes, each split into six positive tets from its corner
// (0, 0, 0) to its corner (1, 1, 1); boundary group 0 holds the triangles on x = 0, group
// 1 those on the other sides, each turning about its outward normal.
std::unique_ptr<Grid> kuhnCube(int n)
{
  const auto node = [n](int i, int j, int k) { return i + (n + 1) * (j + (n + 1) * k); };
  std::vector<std::vector<double>> X;
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        X.push_back({(double)i / n, (double)j / n, (double)k / n});
  const auto volume = [&X](const std::vector<int>& t) {
    double e[3][3];
    for (int a = 0; a < 3; ++a)
      for (int d = 0; d < 3; ++d)
        e[a][d] = X[t[a + 1]][d] - X[t[0]][d];
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
  };
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<VARNTest::Item> cells, traces;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        for (const auto& order : orders)
        {
          std::array<int, 3> at = {{i, j, k}};
          std::vector<int> t = {node(i, j, k)};
          for (int a : order)
          {
            ++at[a];
            t.push_back(node(at[0], at[1], at[2]));
          }
          if (volume(t) < 0)
            std::swap(t[1], t[2]);
          cells.push_back({0, eTet, 1, t});
          // Face m (opposite corner m) on a side of the cube.
          for (int m = 0; m < 4; ++m)
          {
            std::vector<int> f;
            for (int c = 0; c < 4; ++c)
              if (c != m)
                f.push_back(t[c]);
            for (int axis = 0; axis < 3; ++axis)
              for (double side : {0.0, 1.0})
              {
                if (X[f[0]][axis] != side || X[f[1]][axis] != side || X[f[2]][axis] != side)
                  continue;
                // Outward: the opposite corner lies behind the triangle.
                std::vector<int> tri = {f[0], f[1], f[2], t[m]};
                if (volume(tri) > 0)
                  std::swap(f[1], f[2]);
                traces.push_back({axis == 0 && side == 0.0 ? 0 : 1, eTriangle, 1, f});
              }
          }
        }
  static const mpi::communicator world;
  XField_Lagrange<PhysD3> lagrange(world, NodeBalance);
  VARNTest::feed(lagrange, X, cells, traces);
  auto grid = std::make_unique<Grid>();
  grid->buildFrom(lagrange);
  return grid;
}

// The metric I / h^2 everywhere: edges of length h.
std::unique_ptr<MetricField> metricOf(const Grid& grid, double h, int order = 1)
{
  auto metric = std::make_unique<MetricField>(grid, order, BasisFunctionCategory_Hierarchical);
  DLA::MatrixSymS<3, double> M = 0;
  for (int d = 0; d < 3; ++d)
    M(d, d) = 1 / (h * h);
  for (int n = 0; n < metric->nDOF(); ++n)
    metric->DOF(n) = M;
  return metric;
}

// The background's boundary-trace nodes in ascending order.
std::vector<int> boundaryNodes(const Grid& grid)
{
  std::set<int> nodes;
  for (int g = 0; g < grid.nBoundaryTraceGroups(); ++g)
  {
    const auto& group = grid.getBoundaryTraceGroup<Triangle>(g);
    for (int e = 0; e < group.nElem(); ++e)
    {
      int c[3];
      group.associativity(e).getNodeGlobalMapping(c, 3);
      nodes.insert(c, c + 3);
    }
  }
  return std::vector<int>(nodes.begin(), nodes.end());
}

double tetVolume(const XField3D_Wake& grid, const int* c)
{
  double e[3][3];
  for (int a = 0; a < 3; ++a)
    for (int d = 0; d < 3; ++d)
      e[a][d] = grid.DOF(c[a + 1])[d] - grid.DOF(c[0])[d];
  return (e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
          e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0])) / 6;
}

TEST(AFLR3Metric, TheBackgroundsTwoBoundaryGroupsKeepTheirTriangles)
{
  const std::unique_ptr<Grid> bg = kuhnCube(3);
  const std::unique_ptr<MetricField> metric = metricOf(*bg, 0.2);
  AFLR3 grid(*metric);

  ASSERT_EQ(grid.nCellGroups(), 1);
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  ASSERT_EQ(grid.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(grid.nBoundaryFrameGroups(), 0);
  EXPECT_TRUE(grid.dupPointOrigins_.empty());
  EXPECT_TRUE(grid.KuttaCellNodes_.empty());

  // The grid's first nodes are the background's boundary nodes in ascending order; the 8
  // inner nodes of the background are skipped.
  const std::vector<int> surface = boundaryNodes(*bg);
  ASSERT_EQ(surface.size(), 64u - 8u);
  ASSERT_GT(grid.nDOF(), (int)surface.size());
  for (std::size_t i = 0; i < surface.size(); ++i)
    for (int d = 0; d < 3; ++d)
      ASSERT_EQ(grid.DOF((int)i)[d], bg->DOF(surface[i])[d]) << i;

  // Each group keeps its triangles: as many, on the same sides, left cells only.
  for (int b = 0; b < 2; ++b)
  {
    const auto& group = grid.getBoundaryTraceGroup<Triangle>(b);
    EXPECT_EQ(group.nElem(), bg->getBoundaryTraceGroup<Triangle>(b).nElem()) << b;
    EXPECT_EQ(group.getGroupLeft(), 0);
    EXPECT_EQ(group.getGroupRight(), -1);
    for (int e = 0; e < group.nElem(); ++e)
    {
      int c[3];
      group.associativity(e).getNodeGlobalMapping(c, 3);
      int onX0 = 0;
      for (int n = 0; n < 3; ++n)
      {
        EXPECT_LT(c[n], (int)surface.size());
        onX0 += grid.DOF(c[n])[0] == 0.0 ? 1 : 0;
      }
      EXPECT_EQ(onX0 == 3, b == 0) << b << " " << e;
    }
  }
  double total = 0;
  const auto& cells = grid.getCellGroup<Tet>(0);
  for (int e = 0; e < cells.nElem(); ++e)
  {
    int c[4];
    cells.associativity(e).getNodeGlobalMapping(c, 4);
    total += tetVolume(grid, c);
  }
  EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(AFLR3Metric, ASmallerSizeGivesMoreTets)
{
  const std::unique_ptr<Grid> bg = kuhnCube(2);
  std::vector<int> tets, nodes;
  for (double h : {0.4, 0.2, 0.1})
  {
    const std::unique_ptr<MetricField> metric = metricOf(*bg, h);
    const AFLR3 grid(*metric);
    tets.push_back(grid.getCellGroup<Tet>(0).nElem());
    nodes.push_back(grid.nDOF());
  }
  // Halving the size asks for about eight times the nodes inside.
  for (std::size_t i = 1; i < tets.size(); ++i)
  {
    EXPECT_GT(tets[i], 2 * tets[i - 1]) << i;
    EXPECT_GT(nodes[i], 2 * nodes[i - 1]) << i;
  }
}

// Second-order background cells or metric are refused before the kit's generator runs: a
// failure armed for the generator is still armed for the next construction.
TEST(AFLR3Metric, SecondOrderInputIsRefusedBeforeTheKitRuns)
{
  const std::unique_ptr<Grid> bg = kuhnCube(1);
  Grid curved;
  curved.buildFrom(*bg, 2, BasisFunctionCategory_Hierarchical);
  const std::unique_ptr<MetricField> onCurved = metricOf(curved, 0.5), quadratic = metricOf(*bg, 0.5, 2);
  const struct
  {
    const MetricField* metric;
    std::string condition;
  } cases[] = {{onCurved.get(), "\"BG_xfld.getCellGroupBase(i).order() == 1\""},
               {quadratic.get(), "\"metric.getCellGroupBase(i).order() == 1\""}};
  aflr_standin_fail("aflr3_grid_generator", 7);
  for (const auto& c : cases)
  {
    try
    {
      AFLR3 grid(*c.metric);
      ADD_FAILURE() << c.condition;
    }
    catch (const AssertionException& e)
    {
      EXPECT_NE(e.message().find(c.condition), std::string::npos) << e.message();
    }
  }
  const std::unique_ptr<MetricField> linear = metricOf(*bg, 0.5);
  try
  {
    AFLR3 grid(*linear);
    ADD_FAILURE() << "the armed failure was used up";
  }
  catch (const AssertionException& e)
  {
    EXPECT_NE(e.message().find("\"Error_Flag == 0\""), std::string::npos) << e.message();
  }
}

} // namespace
