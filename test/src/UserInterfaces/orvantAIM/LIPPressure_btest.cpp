// The transferred pressure coefficient on the boundary triangles of a box of
// tetrahedra, from potentials set directly (a linear potential has one gradient, the
// perturbation velocity, everywhere), and the grid group of a body's face.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserInterfaces/orvantAIM/LIPPressure.h"
#include "src/Discretization/DiscretizationTestGrid.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "tools/VARNException.h"

namespace
{

using namespace VARN;
using VARNTest::V3;

// The message of what call throws as E ("" when it throws nothing).
template <class E, class Call>
std::string messageOf(Call call)
{
  try
  {
    call();
  }
  catch (const E& e)
  {
    return e.message();
  }
  return "";
}

struct BoxPressure : ::testing::Test
{
  BoxPressure() : phi(grid) {}
  std::vector<int> sideGroups() const
  {
    std::vector<int> groups;
    for (int axis = 0; axis < 3; axis++)
      for (int s = 0; s < 2; s++)
        for (int g : grid.sideGroups(axis, s)) groups.push_back(g);
    return groups;
  }
  VARNTest::BoxGrid grid;
  VARNTest::HandField phi;
};

TEST_F(BoxPressure, CpOfTheFullBernoulliRelationWithScaleAndOffset)
{
  const V3 U = {0.9, -0.3, 0.4};
  const std::vector<int> groups = sideGroups();
  int triangles = 0;
  for (int g : groups) triangles += grid.getBoundaryTraceGroup<Triangle>(g).nElem();
  ASSERT_EQ(12, triangles);
  const struct { const char* what; V3 G; double factor, offset, expected; } cases[] = {
      {"undisturbed flow", {0, 0, 0}, 1, 0, 0.0},
      {"stagnation", {-0.9, 0.3, -0.4}, 1, 0, 1.0},
      {"twice the speed", {0.9, -0.3, 0.4}, 1, 0, -3.0},
      {"stagnation, scaled and offset", {-0.9, 0.3, -0.4}, 2.5, -0.5, 2.0},
      {"a crossing perturbation", {0.2, 0.5, -0.1}, 1, 0,
       1 - (1.1 * 1.1 + 0.2 * 0.2 + 0.3 * 0.3) / (0.81 + 0.09 + 0.16)},
      {"a crossing perturbation, scaled and offset", {0.2, 0.5, -0.1}, -3, 0.25,
       0.25 - 3 * (1 - (1.1 * 1.1 + 0.2 * 0.2 + 0.3 * 0.3) / (0.81 + 0.09 + 0.16))}};
  for (const auto& c : cases)
  {
    VARNTest::setLinear(phi, grid, c.G, 0.7);
    std::vector<double> out(16, 9.0);
    lipPressureCoefficients(grid, phi, U, c.factor, c.offset, groups, 16, 1, out.data());
    for (int k = 0; k < 12; k++) EXPECT_NEAR(c.expected, out[k], 1e-12) << c.what << " " << k;
    for (int k = 12; k < 16; k++) EXPECT_EQ(0.0, out[k]) << c.what << " " << k; // beyond the elements
  }
}

// A potential that differs per cell: each triangle gets its own left cell's gradient,
// in the order of the groups given; with rank 2 the values fill the first positions.
TEST_F(BoxPressure, EachTriangleReadsItsLeftCellInGroupOrder)
{
  const V3 U = {1, 0, 0};
  VARNTest::setLinear(phi, grid, {0, 0, 0}, 0.0);
  // Node values (DOF n is node n) that give each cell its own gradient.
  phi.DOF(1) = 0.3;
  phi.DOF(2) = -0.2;
  phi.DOF(4) = 0.5;
  std::vector<int> groups = sideGroups();
  std::swap(groups.front(), groups.back());
  std::vector<double> expected;
  for (int g : groups)
  {
    const auto& faces = grid.getBoundaryTraceGroup<Triangle>(g);
    const auto& xcells = grid.getCellGroup<Tet>(faces.getGroupLeft());
    const auto& qcells = phi.getCellGroupGlobal<Tet>(faces.getGroupLeft());
    ElementXField<PhysD3, TopoD3, Tet> xElem(xcells.basis());
    Element<Real, TopoD3, Tet> qElem(qcells.basis());
    for (int e = 0; e < faces.nElem(); e++)
    {
      xcells.getElement(xElem, faces.getElementLeft(e));
      qcells.getElement(qElem, faces.getElementLeft(e));
      DLA::VectorS<3, Real> G;
      xElem.evalGradient(DLA::VectorS<3, Real>{0.25, 0.25, 0.25}, qElem, G); // linear: constant
      expected.push_back(-(G[0] * G[0] + G[1] * G[1] + G[2] * G[2]) - 2 * G[0]);
    }
  }
  const int n = static_cast<int>(expected.size());
  ASSERT_GE(n, 2);
  EXPECT_NE(*std::min_element(expected.begin(), expected.end()), *std::max_element(expected.begin(), expected.end()));
  std::vector<double> out(2 * static_cast<size_t>(n) + 2, 4.0);
  lipPressureCoefficients(grid, phi, U, 1, 0, groups, n + 1, 2, out.data());
  for (int k = 0; k < n; k++) EXPECT_NEAR(expected[static_cast<size_t>(k)], out[static_cast<size_t>(k)], 1e-12) << k;
  for (int k = n; k < 2 * n + 2; k++) EXPECT_EQ(0.0, out[static_cast<size_t>(k)]) << k;
}

TEST_F(BoxPressure, FailuresOfTheGroupsAndOfTheOutputSize)
{
  const V3 U = {1, 0, 0};
  VARNTest::setLinear(phi, grid, {-1, 0, 0}, 0.0);
  const std::vector<int> groups = sideGroups();
  std::vector<double> out(12, 5.0);
  const std::string tooFew =
      messageOf<AssertionException>([&] { lipPressureCoefficients(grid, phi, U, 1, 0, groups, 3, 1, out.data()); });
  EXPECT_NE(std::string::npos, tooFew.find("ielem < npts")) << tooFew;
  EXPECT_NE(std::string::npos, tooFew.find("ielem =3, npts = 3")) << tooFew;
  for (int k = 0; k < 3; k++) EXPECT_EQ(1.0, out[static_cast<size_t>(k)]); // written before the failure
  EXPECT_EQ(5.0, out[3]);
  const std::string outside = messageOf<AssertionException>(
      [&] { lipPressureCoefficients(grid, phi, U, 1, 0, {grid.nBoundaryTraceGroups()}, 12, 1, out.data()); });
  EXPECT_NE(std::string::npos, outside.find("group < boundaryTraceGroups_.size()")) << outside;

  const VARNTest::HexBoxGrid hexGrid;
  Field_CG_Cell<PhysD3, TopoD3, double> hexPhi(hexGrid, 1, BasisFunctionCategory_Hierarchical);
  EXPECT_NE(std::string::npos,
            messageOf<DeveloperException>([&] { lipPressureCoefficients(hexGrid, hexPhi, U, 1, 0, {0}, 12, 1, out.data()); })
                .find("Not implemented."));
}

// Solid bodies' faces first, in list order, then the named faces of sheet and face
// bodies; wire bodies and unnamed sheet faces have no group.
TEST(LIPTraceGroups, FacesOfEveryBodyByTheModelsNumbering)
{
  const std::vector<BodyFaceKinds> bodies = {
      {KV_SOLIDBODY, std::vector<bool>(6, false)},
      {KV_WIREBODY, {}},
      {KV_SHEETBODY, {true, false, true}},
      {KV_SOLIDBODY, std::vector<bool>(5, true)},
      {KV_FACEBODY, {true}}};
  const struct { int body, face, group; } cases[] = {
      {1, 1, 0}, {1, 6, 5}, {4, 1, 6}, {4, 5, 10}, {3, 1, 11}, {3, 2, -1}, {3, 3, 12},
      {5, 1, 13}, {2, 1, -1}, {1, 7, -1}, {1, 0, -1}, {6, 1, -1}, {0, 1, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(c.group, lipTraceGroupOf(bodies, c.body, c.face)) << c.body << " " << c.face;

  kvo context = nullptr;
  ASSERT_EQ(0, KV_open(&context));
  kvo boxes[2] = {nullptr, nullptr};
  const double first[6] = {0, 0, 0, 1, 1, 1}, second[6] = {3, 0, 0, 1, 1, 1};
  ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, first, &boxes[0]));
  ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, second, &boxes[1]));
  const std::vector<BodyFaceKinds> read = lipBodyFaceKinds(2, boxes);
  ASSERT_EQ(2u, read.size());
  EXPECT_EQ(KV_SOLIDBODY, read[1].type);
  EXPECT_EQ(6u, read[1].named.size());
  EXPECT_EQ(8, lipTraceGroupOf(read, 2, 3)); // the second body's third face
  KV_close(context);
}

} // namespace
