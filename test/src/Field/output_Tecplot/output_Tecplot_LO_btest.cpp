// The lifting-operator field writer: the summed lengths of the lifting operators (a sum
// of lengths, not the length of a sum) on a triangle and a quadrilateral group, the
// state names of a vector state, and the name-count refusal.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/output_Tecplot/output_Tecplot_LO.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Two triangles in cell group 0, one quadrilateral in cell group 1.
std::unique_ptr<XField<PhysD2, TopoD2>> mixedGrid()
{
  auto grid = std::make_unique<XField<PhysD2, TopoD2>>();
  grid->resizeDOF(6);
  // Nodes 0 to 3 are the corners of the unit square, split into two triangles; nodes 4 and 5
  // extend it to x = 2 for the quadrilateral.
  const double X[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}};
  for (int n = 0; n < 6; n++)
    grid->DOF(n) = {X[n][0], X[n][1]};
  grid->resizeCellGroups(2);
  grid->setCellGroup(0, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>>(
                          BasisFunctionAreaBase<Triangle>::LagrangeP1, {{0, 1, 2}, {1, 3, 2}}));
  // The corners go around the cell: (1,0), (2,0), (2,1), (1,1).
  grid->setCellGroup(1, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Quad>>(
                          BasisFunctionAreaBase<Quad>::LagrangeP1, {{1, 4, 5, 3}}));
  return grid;
}

template<class T>
std::string writtenLift(const FieldLift<PhysD2, TopoD2, DLA::VectorS<2, T>>& lift, const std::vector<std::string>& names,
                        bool partitioned)
{
  // The name is fixed, so successive calls reuse one path; the file is read and removed before a
  // normal return.
  const std::string path = tecplotPath("lift.dat");
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot_LO(lift, path, names, partitioned);
  }
  catch (...)
  {
    // Closes the stdout capture on the raising path as well, so that a later capture can start.
    testing::internal::GetCapturedStdout();
    throw;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output_Tecplot: filename = " + path + "\n");
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

TEST(LiftingOperatorFile, SubNodeValuesAreSummedLengths)
{
  const auto grid = mixedGrid();
  // Constant lifting operators, one DOF per trace: triangle 0 has (3, 4) on trace 0,
  // triangle 1 the opposite operators (1, 0) and (-1, 0) on traces 0 and 1, the
  // quadrilateral none.
  FieldLift<PhysD2, TopoD2, DLA::VectorS<2, double>> lift(*grid, 0, BasisFunctionCategory_Legendre);
  // One DOF per cell and trace: 2*3 for the triangles plus 4 for the quadrilateral. The indices
  // below rely on this layout, with trace t of triangle e at DOF 3*e + t and the quadrilateral at
  // DOFs 6 to 9.
  ASSERT_EQ(lift.nDOF(), 10);
  lift.DOF(0) = {3.0, 4.0};
  lift.DOF(3) = {1.0, 0.0};
  lift.DOF(4) = {-1.0, 0.0};
  const std::string text = writtenLift(lift, {}, false);
  // Triangle 0 shows the length of (3, 4), which is 5. Triangle 1 shows 1 + 1 = 2, where the
  // length of the summed operators would be 0. Cells do not share nodes, hence N=6 for two
  // triangles. The quadrilateral's nodes are listed row by row in Y, so its element line reads 1 2
  // 4 3 to go around the cell.
  EXPECT_EQ(text, "\"\"\nVARIABLES = \"X\", \"Y\", \"q1\"\n"
                  "ZONE T=\"grid\", N=6, E=2, F=FEPOINT, ET=TRIANGLE\n"
                  " 0.000000000000000e+00  0.000000000000000e+00  5.000000000000000e+00 \n"
                  " 1.000000000000000e+00  0.000000000000000e+00  5.000000000000000e+00 \n"
                  " 0.000000000000000e+00  1.000000000000000e+00  5.000000000000000e+00 \n"
                  " 1.000000000000000e+00  0.000000000000000e+00  2.000000000000000e+00 \n"
                  " 1.000000000000000e+00  1.000000000000000e+00  2.000000000000000e+00 \n"
                  " 0.000000000000000e+00  1.000000000000000e+00  2.000000000000000e+00 \n"
                  "1 2 3 \n4 5 6 \n"
                  "ZONE T=\"grid\", N=4, E=1, F=FEPOINT, ET=QUADRILATERAL\n"
                  " 1.000000000000000e+00  0.000000000000000e+00  0.000000000000000e+00 \n"
                  " 2.000000000000000e+00  0.000000000000000e+00  0.000000000000000e+00 \n"
                  " 1.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00 \n"
                  " 2.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00 \n"
                  "1 2 4 3 \n");
  // The last argument must make no difference to the text for this grid.
  EXPECT_EQ(writtenLift(lift, {}, true), text);
}

TEST(LiftingOperatorFile, VectorStatesAndTheirNames)
{
  const auto grid = mixedGrid();
  typedef DLA::VectorS<3, double> State;
  FieldLift<PhysD2, TopoD2, DLA::VectorS<2, State>> lift(*grid, 2, BasisFunctionCategory_Lagrange);
  // The outer index is the space direction and the inner one the state, so the three states have
  // the vectors (0, 0), (3, 4) and (-1, 0), of lengths 0, 5 and 1. Equal Lagrange DOFs make a
  // constant operator, so these lengths hold at sampled points inside the cell too.
  for (int k = 0; k < lift.nDOF(); k++)
    lift.DOF(k) = DLA::VectorS<2, State>{State{0.0, 3.0, -1.0}, State{0.0, 4.0, 0.0}};
  const std::vector<PointZone> zones = pointZones(writtenLift(lift, {"a", "b", "c"}, false));
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].header, "ZONE T=\"grid\", N=12, E=8, F=FEPOINT, ET=TRIANGLE"); // order 2: level 1
  // A quadrilateral at this level has 3*3 = 9 points and 2*2 = 4 cells.
  EXPECT_EQ(zones[1].header, "ZONE T=\"grid\", N=9, E=4, F=FEPOINT, ET=QUADRILATERAL");
  for (const PointZone& zone : zones)
  {
    // The lengths are summed over the cell's traces, so the second state gives 5*3 = 15 on
    // triangles and 5*4 = 20 on the quadrilateral, and the third gives 3 and 4.
    const double traces = zone.header.find("TRIANGLE") != std::string::npos ? 3 : 4;
    for (const std::vector<double>& line : zone.nodes)
    {
      // X and Y come first, then the three states, so line[2] is state "a".
      ASSERT_EQ(line.size(), 5u);
      EXPECT_NEAR(line[2], 0.0, 1e-14);
      EXPECT_NEAR(line[3], 5*traces, 1e-12);
      EXPECT_NEAR(line[4], traces, 1e-12);
    }
  }

  const std::string path = tecplotPath("lift_refused.dat");
  testing::internal::CaptureStdout();
  // Two names for three states: the count that matters is that of the state's components, not of
  // the space directions, which would be two.
  EXPECT_EQ(raisedText<AssertionException>([&] { output_Tecplot_LO(lift, path, {"a", "b"}, false); }),
            "Developer Error!!!\nAssertion \"(int) state_names.size() == N\" failed ");
  testing::internal::GetCapturedStdout();
  // The title and coordinate names precede the check and stay in the file; no zone follows.
  EXPECT_EQ(readText(path), "\"\"\nVARIABLES = \"X\", \"Y\"");
  std::remove(path.c_str());
}

} // namespace
