// Lifting-operator groups: a cell element read out trace by trace from the maps at
// e*NTrace + t of the field's own numbering, and the three refusals before anything is
// touched.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/FieldLift.h"
#include "FieldProjectionTestTools.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The value at each DOF: a vector with two components, matching the two space dimensions.
typedef DLA::VectorS<2, double> Lift;

// Two triangles and one quadrilateral in two cell groups.
std::unique_ptr<XField<PhysD2, TopoD2>> mixedGrid()
{
  auto grid = std::make_unique<XField<PhysD2, TopoD2>>();
  grid->resizeDOF(6);
  // The triangles split the unit square along the diagonal between nodes 1 and 2. The
  // quadrilateral covers the square to its right and shares the edge between nodes 1 and 3.
  const double X[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}};
  for (int n = 0; n < 6; n++)
    grid->DOF(n) = {X[n][0], X[n][1]};
  grid->resizeCellGroups(2);
  grid->setCellGroup(0, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>>(
                          BasisFunctionAreaBase<Triangle>::LagrangeP1, {{0, 1, 2}, {1, 3, 2}}));
  grid->setCellGroup(1, groupWith<XFieldGroupAreaTraits<PhysD2, TopoD2, Quad>>(
                          BasisFunctionAreaBase<Quad>::LagrangeP1, {{1, 4, 5, 3}}));
  return grid;
}

TEST(LiftingOperatorGroup, EachTraceIsReadFromItsOwnMap)
{
  const auto grid = mixedGrid();
  FieldLift<PhysD2, TopoD2, Lift> lift(*grid, 1, BasisFunctionCategory_Lagrange);
  // Each trace of each cell has a full set of the cell's basis DOFs: 18 for the triangles and 16
  // for the quadrilateral, 34 in all.
  ASSERT_EQ(lift.nDOF(), 2*3*3 + 4*4);
  EXPECT_EQ(lift.nDOFCellGroup(0), 18);
  EXPECT_EQ(lift.nDOFCellGroup(1), 16);
  // The first component equals the DOF number, so a value read back tells which DOF it came from.
  for (int k = 0; k < lift.nDOF(); k++)
    lift.DOF(k) = {1.0*k, -0.5*k};

  const auto& triangles = lift.getCellGroup<Triangle>(0);
  ElementLift<Lift, TopoD2, Triangle> triangle(triangles.basis());
  triangles.getElement(triangle, 1);
  // Element 1 has the maps 3, 4 and 5. For t = 2 and k = 1 the DOF is (3 + 2)*3 + 1 = 16.
  for (int t = 0; t < 3; t++)
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(triangle.trace(t).DOF(k)[0], (1*3 + t)*3 + k) << t << " " << k;
  EXPECT_EQ(triangle.trace(2).rank(), 11); // the grid element's rank

  const auto& quads = lift.getCellGroup<Quad>(1);
  ElementLift<Lift, TopoD2, Quad> quad(quads.basis());
  quads.getElement(quad, 0);
  // The second cell group's DOFs start after the first group's 18. The last trace ends at 18 + 12
  // + 3 = 33, with second component -16.5.
  for (int t = 0; t < 4; t++)
    EXPECT_EQ(quad.trace(t).DOF(3)[1], -0.5*(18 + t*4 + 3)) << t;
}

TEST(LiftingOperatorGroup, RefusalsLeaveTheElementUntouched)
{
  const auto grid = mixedGrid();
  FieldLift<PhysD2, TopoD2, Lift> lift(*grid, 1, BasisFunctionCategory_Lagrange);
  const auto& triangles = lift.getCellGroup<Triangle>(0);
  ElementLift<Lift, TopoD2, Triangle> element(triangles.basis());
  // A marker value that shows whether a refused call has written to the element.
  for (int t = 0; t < 3; t++)
    for (int k = 0; k < 3; k++)
      element.trace(t).DOF(k) = {7.0, 7.0};
  // The same topology but a different basis object, so the basis check is the one that refuses.
  ElementLift<Lift, TopoD2, Triangle> otherBasis(BasisFunctionAreaBase<Triangle>::HierarchicalP1);

  typedef FieldLiftAssociativity<FieldLiftGroupAreaTraits<Triangle, Lift>> Group;
  // The builder counts maps and not elements: one triangle needs three, one for each trace.
  Group::FieldAssociativityConstructorType builder(BasisFunctionAreaBase<Triangle>::LagrangeP1, 3);
  for (int k = 0; k < 3; k++)
  {
    auto& record = builder.setAssociativity(k);
    record.setRank(0);
    record.setGlobalMapping({0, 1, 2});
  }
  // No DOF array is ever set on this group, so a valid element index still meets a null DOF_.
  const Group detached(builder, 1);

  struct Case { const char* what; std::function<void()> call; const char* text; };
  // The group has two elements, so 2 is the first index past the end. The last two cases use index
  // 0, which passes the range check and reaches the later ones.
  const Case cases[] = {
    {"past the end", [&] { triangles.getElement(element, 2); }, "(elem >= 0) && (elem < nElem_)"},
    {"negative", [&] { triangles.getElement(element, -1); }, "(elem >= 0) && (elem < nElem_)"},
    {"no values", [&] { detached.getElement(element, 0); }, "(DOF_ != __null)"},
    {"another basis", [&] { triangles.getElement(otherBasis, 0); }, "basis_ == fldElem.basis()"},
  };
  for (const Case& c : cases)
  {
    // Stays empty when nothing is raised, so a missing refusal fails the comparison below.
    std::string text;
    try
    {
      c.call();
    }
    catch (const AssertionException& e)
    {
      text = developerText(e);
    }
    EXPECT_EQ(text, std::string("Developer Error!!!\nAssertion \"") + c.text + "\" failed ") << c.what;
  }
  // The first entry of every trace still holds the marker after the four calls.
  for (int t = 0; t < 3; t++)
    EXPECT_EQ(element.trace(t).DOF(0)[0], 7.0) << t;
}

} // namespace
