// The potential-flow solution file: golden files of one and two tetrahedra (with a
// boundary group that has right cells) and one hexahedron under a linear potential, the
// potential written through the solution's own node numbering, the nodal blocks in the
// first zone written when cell group 0 is empty, and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "Field/output_Tecplot/output_Tecplot_LIP.h"
#include "TecplotTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef PDELinearizedIncompressiblePotential3D<double> PDEClass;
typedef BasisFunctionVolumeBase<Tet> TetBasis;

// U = (1, 0.5, -0.25); with grad(phi) = (2, -1, 0.5) every velocity is (3, -0.5, 0.25)
// and every Cp is (-5.25/2 - 1.375)/(1.3125/2) = -6.0952381.
PDEClass pde() { return PDEClass({1.0, 0.5, -0.25}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}); }

std::string writtenLIP(const Field<PhysD3, TopoD3, double>& qfld, const std::string& name)
{
  // Runs the writer with the flow of pde(), checks the log line and returns the file's text,
  // removing the file so that only the string is left to compare.
  const std::string path = tecplotPath(name);
  testing::internal::CaptureStdout();
  try
  {
    output_Tecplot_LIP(pde(), qfld, path);
  }
  catch (...)
  {
    // Ends the capture before passing the exception on; a capture left open would make the next
    // CaptureStdout fail.
    testing::internal::GetCapturedStdout();
    throw;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "output_Tecplot: filename = " + path + "\n");
  const std::string text = readText(path);
  std::remove(path.c_str());
  return text;
}

TEST(PotentialFlowFile, GoldenFilesOfLinearPotentials)
{
  const auto tet = oneTet();
  EXPECT_EQ(writtenLIP(*linearField(*tet), "lip_oneTet.dat"), goldenText("lip_oneTet.dat"));

  const auto hex = oneHex();
  EXPECT_EQ(writtenLIP(*linearField(*hex), "lip_oneHex.dat"), goldenText("lip_oneHex.dat"));

  // The shared face of the two tetrahedra as boundary group 4, with left and right cells.
  GridProbe pair(*tetPair());
  // The pair comes with boundary groups 0 to 3; the fifth slot has to be filled before the grid is
  // used.
  pair.resizeBoundaryTraceGroups(5);
  // A clone is stored because the interior group still belongs to the grid's interior table; one
  // object in both tables would have two owners.
  pair.setBoundaryTraceGroup(4, pair.getInteriorTraceGroupBase(0).clone());
  // Checks the premise of this case: the new group names cell group 0 on its right side too, where
  // an ordinary boundary group has no right cells.
  ASSERT_EQ(pair.getBoundaryTraceGroupBase(4).getGroupRight(), 0);
  EXPECT_EQ(writtenLIP(*linearField(pair), "lip_tetPair.dat"), goldenText("lip_tetPair.dat"));
}

TEST(PotentialFlowFile, ThePotentialFollowsTheSolutionsNodeNumbering)
{
  const auto tet = oneTet();
  // The potential at grid nodes 0 to 3 is 0.25, 2.25, -0.75, 0.75, while the solution's DOFs 0 to
  // 3 hold 2.25, 0.75, 0.25, -0.75. A writer that copied the DOFs in their own order would put phi
  // beside the wrong nodes.
  const int order[4] = {2, 0, 3, 1}; // grid node k holds solution DOF order[k]
  BuiltField<> qfld(*tet, 4);
  // The element's DOF list repeats order, because the tetrahedron's local node k is also grid node
  // k.
  qfld.storeCell(0, groupWith<FieldGroupVolumeTraits<Tet, double>>(TetBasis::LagrangeP1, {{2, 0, 3, 1}}));
  for (int k = 0; k < 4; k++)
    qfld.DOF(order[k]) = linearPhi(tet->DOF(k));
  // The numbering must not show in the file, so the golden file of the plainly numbered
  // tetrahedron applies unchanged.
  EXPECT_EQ(writtenLIP(qfld, "lip_permuted.dat"), goldenText("lip_oneTet.dat"));
}

TEST(PotentialFlowFile, TheFirstZoneWrittenHoldsTheNodalBlocks)
{
  // Cell group 0 without elements and one boundary group without traces.
  const auto tet = oneTet();
  GridProbe grid(*tet);
  // Replaces the tetrahedron's group by one without elements; the four grid nodes stay, which is
  // why the zones below still have N=4.
  grid.setCellGroup(0, cellGroup<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>>(TetBasis::LagrangeP1, 0));
  grid.resizeBoundaryTraceGroups(2);
  for (int b = 0; b < 2; b++)
    grid.setBoundaryTraceGroup(b, traceGroup<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>>(
                                    BasisFunctionAreaBase<Triangle>::LagrangeP1, 0, 0, -1));
  BuiltField<> qfld(grid, 4);
  qfld.storeCell(0, groupWith<FieldGroupVolumeTraits<Tet, double>>(TetBasis::LagrangeP1, {}));

  // The X block of the four nodes: 0, 1, 0, 0.
  const std::string zeros4 = "\n 0.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00 "
                             " 0.000000000000000e+00 \n";
  // The empty cell group gets no zone, so "Boundary L 0" is zone 1 and carries X, Y, Z and phi.
  // With E=0 its four cell-centered blocks shrink to a line feed apiece. The second zone refers
  // back through VARSHARELIST to variables 1 to 4 of zone 1 and writes just the four empty blocks.
  EXPECT_EQ(writtenLIP(qfld, "lip_empty.dat"),
            "\"\"\nVARIABLES = \"X\", \"Y\", \"Z\", \"phi\", \"u\", \"v\", \"w\", \"Cp\"\n"
            "ZONE T=\"Boundary L 0\", N=4, E=0, F=FEBLOCK, ET=TRIANGLE\n"
            ", VARLOCATION=([1,2,3,4]=NODAL,[5,6,7,8]=CELLCENTERED)\n" +
              zeros4 +
              "\n 0.000000000000000e+00  0.000000000000000e+00  1.000000000000000e+00  0.000000000000000e+00 \n"
              "\n 0.000000000000000e+00  0.000000000000000e+00  0.000000000000000e+00  1.000000000000000e+00 \n"
              "\n 0.0000000e+00  0.0000000e+00  0.0000000e+00  0.0000000e+00 \n"
              "\n\n\n\n"
              "ZONE T=\"Boundary L 1\", N=4, E=0, F=FEBLOCK, ET=TRIANGLE\n"
              ", VARLOCATION=([1,2,3,4]=NODAL,[5,6,7,8]=CELLCENTERED), VARSHARELIST=([1,2,3,4]=1)\n"
              "\n\n\n\n");
}

TEST(PotentialFlowFile, Refusals)
{
  const auto tet = oneTet();
  // Both groups are valid and use the same four DOFs, so their number is what the writer refuses.
  BuiltField<> twoGroups(*tet, 4);
  twoGroups.storeCell(0, groupWith<FieldGroupVolumeTraits<Tet, double>>(TetBasis::LagrangeP1, {{0, 1, 2, 3}}));
  twoGroups.storeCell(0, groupWith<FieldGroupVolumeTraits<Tet, double>>(TetBasis::LagrangeP1, {{0, 1, 2, 3}}));
  const std::string path = tecplotPath("lip_refused.dat");
  // One capture spans both refusals, so the final check sees the two log lines in order, the
  // second printed although its file cannot be opened.
  testing::internal::CaptureStdout();
  EXPECT_EQ(raisedText<AssertionException>([&] { output_Tecplot_LIP(pde(), twoGroups, path); }),
            "Developer Error!!!\nAssertion \"ngroup == 1\" failed ");
  // The group count is checked after the header is written, so the title and the complete variable
  // list are already in the file, but no zone.
  EXPECT_EQ(readText(path), "\"\"\nVARIABLES = \"X\", \"Y\", \"Z\", \"phi\", \"u\", \"v\", \"w\", \"Cp\"\n");
  std::remove(path.c_str());

  const std::string unopenable = "/nonexistent-dir/solution.dat";
  EXPECT_EQ(raisedText<DeveloperException>([&] { output_Tecplot_LIP(pde(), *linearField(*tet), unopenable); }),
            "Developer Error!!!\noutput_Tecplot_LIP - Error opening file: " + unopenable);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "output_Tecplot: filename = " + path + "\noutput_Tecplot: filename = " + unopenable + "\n");
}

} // namespace
