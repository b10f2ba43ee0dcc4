// The smallest wake grid of the equation-set tests: one wake triangle (0, 0, 0), (1, 0, 0),
// (0, 1, 0) (nodes 0, 1, 2) between a tetrahedron below it (apex 3 at (0, 0, -1), cell
// group 0) and one above it (apex 4 at (0, 0, 1), cell group 1) whose sheet nodes are the
// duplicates 5, 6, 7 of 0, 1, 2. Boundary-trace group 0 is the sheet (left cell below),
// group 1 its emptied upper copy, group 2 the other faces of the lower cell, group 3 those
// of the upper cell. Node 0 is a trailing-edge node: its duplicate 5 is the one Kutta
// point, and the frame maps list the faces of groups 2 and 3 around 0 and 5. The field
// HandField of DiscretizationTestGrid.h numbers DOF k as node k.
#ifndef VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTGRID_H
#define VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTGRID_H

#include <vector>

#include "Field/Partition/PeriodicBCNodeMap.h"
#include "Field/XField3D_Wake.h"
#include "src/Discretization/DiscretizationTestGrid.h"

namespace VARNTest
{

struct TwoTetWakeGrid : VARN::XField3D_Wake
{
  TwoTetWakeGrid()
  {
    const std::vector<std::vector<double>> X = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1},
                                                {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Both cells of positive volume; faces turn about their outward normals.
    const std::vector<Item> cells = {{0, VARN::eTet, 1, {0, 2, 1, 3}}, {1, VARN::eTet, 1, {5, 6, 7, 4}}};
    const std::vector<Item> traces = {
      {0, VARN::eTriangle, 1, {0, 1, 2}}, {1, VARN::eTriangle, 1, {5, 7, 6}},
      {2, VARN::eTriangle, 1, {0, 3, 1}}, {2, VARN::eTriangle, 1, {0, 2, 3}}, {2, VARN::eTriangle, 1, {1, 3, 2}},
      {3, VARN::eTriangle, 1, {5, 6, 4}}, {3, VARN::eTriangle, 1, {5, 4, 7}}, {3, VARN::eTriangle, 1, {6, 7, 4}}};
    VARN::PeriodicBCNodeMap sheet;
    sheet.bndGroupL = 0;
    sheet.bndGroupR = 1;
    for (int k = 0; k < 3; k++)
      sheet.mapL2R[k] = 5 + k;

    const VARN::mpi::communicator world;
    VARN::XField_Lagrange<PhysD3> lagrange(world, VARN::NodeBalance);
    feed(lagrange, X, cells, traces);
    lagrange.addBoundaryPeriodicity({sheet});
    buildFrom(lagrange);
    resizeBoundaryFrameGroups(0);

    dupPointOffset_ = 5;
    dupPointOrigins_ = {0, 1, 2};
    KuttaPoints_ = {5};
    frameBCNodesPlus_[2][0] = {5, facesWith(2, 0)};
    frameBCNodesMinus_[3][5] = {5, facesWith(3, 5)};
  }

  // The faces of boundary-trace group g that have node as a vertex.
  std::vector<int> facesWith(int g, int node) const
  {
    std::vector<int> faces;
    const auto& group = getBoundaryTraceGroup<VARN::Triangle>(g);
    for (int f = 0; f < group.nElem(); f++)
    {
      std::vector<int> nodes(3);
      group.associativity(f).getNodeGlobalMapping(nodes);
      for (const int k : nodes)
        if (k == node)
          faces.push_back(f);
    }
    return faces;
  }

  // Node numbers the builder kept (the tests rely on node k being DOF k).
  bool nativeNumbering() const
  {
    for (int n = 0; n < nDOF_; n++)
      if (local2nativeDOFmap_[n] != n)
        return false;
    return true;
  }
};

} // namespace VARNTest

#endif // VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTGRID_H
