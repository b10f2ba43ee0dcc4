// The area- and line-field writers: the golden file of a linear field on the unit square
// of two triangles, an order-2 field sampled on cells and on boundary edges from their
// left cells, a line field with its zone per cell group, and the name-count refusal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "Field/FieldBase_impl.h"
#include "Field/Field_impl.h"
#include "Field/output_Tecplot/output_Tecplot.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef BasisFunctionAreaBase<Triangle> TriangleBasis;
typedef BasisFunctionLineBase LineBasis;
typedef DLA::VectorS<2, double> Point2;

// A field on a grid of lower dimension whose cell groups the tests store.
template<class PhysDim, class TopoDim, class T = double>
struct CellField : Field<PhysDim, TopoDim, T>
{
  typedef Field<PhysDim, TopoDim, T> Base;
  // The DOF array gets its size here, before a group can be stored, because storeCell hands the
  // groups a pointer into it.
  CellField(const XField<PhysDim, TopoDim>& grid, int nDOF) : Base(grid) { this->resizeDOF(nDOF); }
  template<class Group>
  void storeCell(std::unique_ptr<Group> group)
  {
    // The new group's global number is the count of groups so far: the first stored group is 0,
    // the second 1.
    std::vector<int> list = this->getGlobalCellGroups();
    list.push_back(static_cast<int>(list.size()));
    this->resizeCellGroups(list);
    // The group is given the field's own DOF array, which lets a test assign DOF values after
    // storing the group, as the line-field test does.
    group->setDOF(this->DOF_.get(), this->nDOF_);
    // The field's table takes over the raw pointer, so the unique_ptr must let go of it here.
    this->cellGroups_[this->cellGroups_.size() - 1] = group.release();
  }
};

// Linear in x and y, so fields of order 1 and of order 2 both represent it up to rounding, and a
// sampled value can be checked at whatever point the file lists.
double f2(double x, double y) { return 1 + 2*x - y; }

// The unit square as the triangles (0, 1, 2) and (1, 3, 2), its four edges in boundary
// group 0.
std::unique_ptr<XField<PhysD2, TopoD2>> square()
{
  static const mpi::communicator world;
  XField_Lagrange<PhysD2> lagrange(world, NodeBalance);
  lagrange.sizeDOF(4);
  for (const Point2& x : {Point2{0, 0}, Point2{1, 0}, Point2{0, 1}, Point2{1, 1}})
    lagrange.addDOF(x);
  lagrange.sizeCells(2);
  lagrange.addCell(0, eTriangle, 1, {0, 1, 2});
  lagrange.addCell(0, eTriangle, 1, {1, 3, 2});
  lagrange.sizeBoundaryTrace(4);
  // The edges run counterclockwise around the square, (0,0), (1,0), (1,1), (0,1) and back, with
  // the adjoining triangle on their left. The diagonal (1, 2) is interior and is not listed.
  for (const std::vector<int>& edge : {std::vector<int>{0, 1}, {1, 3}, {3, 2}, {2, 0}})
    lagrange.addBoundaryTrace(0, eLine, edge);
  auto grid = std::make_unique<XField<PhysD2, TopoD2>>();
  grid->buildFrom(lagrange);
  return grid;
}

// The field of order `order` whose DOFs are f2 at the Lagrange nodes of each triangle.
std::unique_ptr<CellField<PhysD2, TopoD2>> squareField(const XField<PhysD2, TopoD2>& grid, int order)
{
  const auto& xgroup = grid.getCellGroup<Triangle>(0);
  std::vector<Point2> ref;
  getLagrangeNodes_Triangle(order, ref);
  const int n = static_cast<int>(ref.size());
  // The triangles share no DOFs: order 1 takes 3*2 = 6 and order 2 takes 6*2 = 12. Nodes on the
  // diagonal are stored twice and agree because their value depends on position alone.
  auto q = std::make_unique<CellField<PhysD2, TopoD2>>(grid, n*xgroup.nElem());
  std::vector<std::vector<int>> globals;
  for (int e = 0; e < xgroup.nElem(); e++)
  {
    const std::vector<int> corner = nodeDOFs(xgroup, e);
    globals.push_back({});
    for (int k = 0; k < n; k++)
    {
      // The reference point (s, t) is mapped by X0 + s*(X1 - X0) + t*(X2 - X0). In triangle 1,
      // with corners (1,0), (1,1), (0,1), the point (0.5, 0.5) lands on (0.5, 1), where f2 is 1.
      const double s = ref[k][0], t = ref[k][1];
      Point2 X;
      for (int d = 0; d < 2; d++)
        X[d] = grid.DOF(corner[0])[d] + s*(grid.DOF(corner[1])[d] - grid.DOF(corner[0])[d]) +
               t*(grid.DOF(corner[2])[d] - grid.DOF(corner[0])[d]);
      // Element e owns the DOFs e*n to e*n + n - 1; at order 2 triangle 1 starts at DOF 6. The
      // same number goes into globals, which ties the group's local node k to this value.
      q->DOF(e*n + k) = f2(X[0], X[1]);
      globals.back().push_back(e*n + k);
    }
  }
  q->storeCell(groupWith<FieldGroupAreaTraits<Triangle, double>>(
    TriangleBasis::getBasisFunction(order, BasisFunctionCategory_Lagrange), globals));
  return q;
}

template<class FieldType>
std::string writtenField(const FieldType& qfld, const std::string& name, const std::vector<std::string>& names = {})
{
  // Returns the text of the written file after checking the log line, and leaves no file behind
  // when the writer returns normally.
  const std::string path = tecplotPath(name);
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot(qfld, path, names, false);
  }
  catch (...)
  {
    // The capture has to end before the exception leaves, since GoogleTest allows one stdout
    // capture at a time and the next test would start another.
    testing::internal::GetCapturedStdout();
    throw;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output_Tecplot: filename = " + path + "\n");
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

TEST(AreaFieldFile, GoldenFileOfALinearField)
{
  const auto grid = square();
  const auto q = squareField(*grid, 1);
  EXPECT_EQ(writtenField(*q, "area_square.dat"), goldenText("area_square.dat"));
}

TEST(AreaFieldFile, AnOrderTwoFieldIsSampledOnCellsAndOnEdgesFromTheirLeftCells)
{
  const auto grid = square();
  const auto q = squareField(*grid, 2);
  const std::vector<PointZone> zones = pointZones(writtenField(*q, "area_p2.dat", {"f"}));
  ASSERT_EQ(zones.size(), 2u);
  // At order 2 a triangle is sampled at 6 points and cut into 4 triangles, so two of them give
  // N=12 and E=8. An edge has 3 points and 2 segments, and four edges give the same two counts.
  EXPECT_EQ(zones[0].header, "ZONE T=\"grid\", N=12, E=8, F=FEPOINT, ET=TRIANGLE");
  EXPECT_EQ(zones[1].header, "ZONE T=\"Boundary 0\", N=12, E=8, F=FEPOINT, ET=LINESEG");
  for (const PointZone& zone : zones)
    for (const std::vector<double>& line : zone.nodes)
    {
      // A node line holds X, Y and the one state value.
      ASSERT_EQ(line.size(), 3u);
      EXPECT_NEAR(line[2], f2(line[0], line[1]), 1e-13);
    }
  // Each edge runs along its own direction, from its first node to its second.
  for (int e = 0; e < 4; e++)
  {
    const std::vector<double>& mid = zones[1].nodes[3*e + 1];
    const std::vector<double>& first = zones[1].nodes[3*e];
    const std::vector<double>& last = zones[1].nodes[3*e + 2];
    EXPECT_NEAR(mid[0], 0.5*(first[0] + last[0]), 1e-15);
    EXPECT_NEAR(mid[1], 0.5*(first[1] + last[1]), 1e-15);
    EXPECT_EQ(zones[1].elems[2*e], (std::vector<double>{3.0*e + 1, 3.0*e + 2}));
    EXPECT_EQ(zones[1].elems[2*e + 1], (std::vector<double>{3.0*e + 2, 3.0*e + 3}));
  }
}

TEST(AreaFieldFile, ANameListOfTheWrongLengthIsRefused)
{
  const auto grid = square();
  const auto q = squareField(*grid, 1);
  const std::string path = tecplotPath("area_refused.dat");
  testing::internal::CaptureStdout();
  // The field is scalar, so one name is expected and two are refused.
  EXPECT_EQ(raisedText<AssertionException>([&] { output_Tecplot(*q, path, {"a", "b"}, false); }),
            "Developer Error!!!\nAssertion \"(int) state_names.size() == N\" failed ");
  testing::internal::GetCapturedStdout();
  // The refusal comes after the title and the coordinate names are written, so these remain in the
  // file, with no state name and no zone.
  EXPECT_EQ(readText(path), "\"\"\nVARIABLES = \"X\", \"Y\"");
  std::remove(path.c_str());
}

TEST(LineFieldFile, OneZonePerCellGroupAndNoBoundaryZones)
{
  XField<PhysD1, TopoD1> grid;
  // Two cells of unequal length, [0, 0.5] and [0.5, 2], meet at grid node 1 but lie in different
  // cell groups, which is what gives the file two zones.
  grid.resizeDOF(3);
  grid.DOF(0) = 0.0;
  grid.DOF(1) = 0.5;
  grid.DOF(2) = 2.0;
  grid.resizeCellGroups(2);
  grid.setCellGroup(0, groupWith<XFieldGroupLineTraits<PhysD1, TopoD1>>(LineBasis::LagrangeP1, {{0, 1}}));
  grid.setCellGroup(1, groupWith<XFieldGroupLineTraits<PhysD1, TopoD1>>(LineBasis::LagrangeP1, {{1, 2}}));
  // Four DOFs for three grid nodes: the cells keep separate values at x = 0.5, DOF 1 and DOF 2,
  // which are set equal below.
  CellField<PhysD1, TopoD1, DLA::VectorS<2, double>> q(grid, 4);
  q.storeCell(groupWith<FieldGroupLineTraits<DLA::VectorS<2, double>>>(LineBasis::LagrangeP1, {{0, 1}}));
  q.storeCell(groupWith<FieldGroupLineTraits<DLA::VectorS<2, double>>>(LineBasis::LagrangeP1, {{2, 3}}));
  q.DOF(0) = {1.0, -1.0};
  q.DOF(1) = {3.0, 0.25};
  q.DOF(2) = {3.0, 0.25};
  q.DOF(3) = {-2.0, 4.0};
  // The point x = 0.5 appears in both zones, and node numbers start again at 1 in the second. The
  // two-component state takes the default names q1 and q2.
  EXPECT_EQ(writtenField(q, "line.dat"),
            "\"\"\nVARIABLES = \"X\", \"q1\", \"q2\"\n"
            "ZONE T=\"grid\", N=2, E=1, F=FEPOINT, ET=LINESEG\n"
            " 0.000000000000000e+00  1.000000000000000e+00 -1.000000000000000e+00 \n"
            " 5.000000000000000e-01  3.000000000000000e+00  2.500000000000000e-01 \n"
            "1 2 \n"
            "ZONE T=\"grid\", N=2, E=1, F=FEPOINT, ET=LINESEG\n"
            " 5.000000000000000e-01  3.000000000000000e+00  2.500000000000000e-01 \n"
            " 2.000000000000000e+00 -2.000000000000000e+00  4.000000000000000e+00 \n"
            "1 2 \n");
}

} // namespace
