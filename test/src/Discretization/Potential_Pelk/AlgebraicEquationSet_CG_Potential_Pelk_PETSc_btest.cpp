// The potential equation set through the PETSc solver on the wake test grid
// (WakeTestGrid.h) whose sheet edge x = 0 is a trailing edge (every doubled node there a
// Kutta point, its frame maps the outer faces x = 0 around it): the solver takes the
// pattern and the matrix from the equation set, and one solve of the linear problem
// (Dirichlet conditions on every outer face) leaves a residual at round-off in every row,
// the doubled and Kutta rows included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"
#include "src/Discretization/PotentialEquationSetTestFixture.h"
#include "src/Discretization/WakeTestGrid.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

struct TrailingEdgeWakeGrid : WakeTestGrid
{
  TrailingEdgeWakeGrid()
  {
    for (int j = 0; j <= shape_.ny; j++)
    {
      const int n = local(lattice(0, j, 1)), d = local(nLattice() + 2*j);
      frameBCNodesPlus_[2][n] = {d, facesAt(2, n)};
      frameBCNodesMinus_[3][d] = {d, facesAt(3, d)};
      KuttaPoints_.push_back(d);
    }
    std::sort(KuttaPoints_.begin(), KuttaPoints_.end());
  }

  // The faces of group g on x = 0 that have node as a vertex.
  std::vector<int> facesAt(int g, int node) const
  {
    std::vector<int> faces;
    const auto& group = getBoundaryTraceGroup<Triangle>(g);
    for (int f = 0; f < group.nElem(); f++)
    {
      std::vector<int> nodes(3);
      group.associativity(f).getNodeGlobalMapping(nodes);
      bool onX0 = true, hasNode = false;
      for (const int k : nodes)
      {
        onX0 = onX0 && DOF(k)[0] == 0.0;
        hasNode = hasNode || k == node;
      }
      if (onX0 && hasNode)
        faces.push_back(f);
    }
    return faces;
  }
};

TEST(PotentialEquationSetPETSc, ASmallWakeProblemSolvesThroughPETSc)
{
  TrailingEdgeWakeGrid grid;
  HandField qfld(grid);
  Field_CG_BoundaryTrace<PhysD3, TopoD3, double> lgfld(grid, 1, BasisFunctionCategory_Hierarchical,
                                                       std::vector<int>());
  const PDEND pde(V3{0.8, 0.3, 0.4}, V3{0.02, -0.01, 0.03}, V3{0, 0, 0});
  PyDict d;
  PyDict outer = bcEntry("Dirichlet");
  outer["q"] = 0.75;
  d["Outer"] = outer;
  const GroupMap groups = {{"Outer", {2, 3}}};
  EqSet eqset(grid, qfld, lgfld, pde, 2, {1e-12, 1e-12}, {0, 1}, {WakeTestGrid::sheetGroup}, d, groups);

  PyDict solverDict;
  solverDict.fromJSON("{\"RelativeTolerance\": 1e-14, \"AbsoluteTolerance\": 1e-15}");
  SLA::PETScSolver<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> solver(solverDict, eqset);
  solver.factorize();

  SystemVector q(eqset.stateVectorSize()), dq(eqset.stateVectorSize()), rsd(eqset.equationVectorSize());
  q = 0.0;
  dq = 0.0;
  rsd = 0.0;
  eqset.setSolutionField(q);
  eqset.residual(rsd);
  const int n = rsd[0].m();
  double start = 0;
  for (int k = 0; k < n; k++)
    start = std::max(start, std::fabs(rsd[0][k]));
  ASSERT_GT(start, 1e-3);
  ASSERT_TRUE(solver.solve(rsd, dq).success);
  for (int k = 0; k < n; k++)
    q[0][k] -= dq[0][k];
  eqset.setSolutionField(q);

  rsd = 0.0;
  eqset.residual(rsd);
  for (int k = 0; k < n; k++)
    EXPECT_NEAR(rsd[0][k], 0.0, 1e-10*start) << k;
  // The jump is not uniform: the wake carries a solution of its own.
  EXPECT_NE(qfld.DOF(grid.KuttaPoints_[0]), qfld.DOF(grid.dupPointOrigins_[0]));
}

} // namespace
