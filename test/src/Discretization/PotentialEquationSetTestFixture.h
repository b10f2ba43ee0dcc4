// The fixture of the potential equation-set tests: the two-tetrahedron wake grid, its
// potential field (DOF k on node k) and an empty multiplier field, equation sets made on
// flight conditions the fixture keeps alive, linear potentials per side, and the
// closed-form pieces of the hand values (linear-tetrahedron basis gradients, triangle
// areas).
#ifndef VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTFIXTURE_H
#define VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTFIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk_LIP.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "src/Discretization/DiscretizationCellTools.h"
#include "src/Discretization/PotentialEquationSetTestGrid.h"
#include "src/pde/PDETestTools.h"

namespace VARNTest
{

typedef VARN::BCLinearizedIncompressiblePotential3DVector<VARN::Real> EqSetBCVector;
typedef VARN::LIPEquationSet EqSet;
typedef VARN::DLA::VectorD<VARN::SLA::SparseVector<double>> SystemVector;
typedef std::map<std::string, std::vector<int>> GroupMap;

// The potential a . X + c of one side of the sheet.
struct Side
{
  V3 a;
  double c;
};

inline double dot(const V3& u, const V3& v) { return u[0]*v[0] + u[1]*v[1] + u[2]*v[2]; }

// The gradients of the linear basis functions of the tetrahedron of nodes n, by node.
inline std::map<int, V3> tetGradients(const Grid& grid, const std::vector<int>& n)
{
  double E[3][3];
  for (int k = 0; k < 3; k++)
    for (int d = 0; d < 3; d++)
      E[k][d] = grid.DOF(n[k + 1])[d] - grid.DOF(n[0])[d];
  const double det = E[0][0]*(E[1][1]*E[2][2] - E[1][2]*E[2][1]) - E[0][1]*(E[1][0]*E[2][2] - E[1][2]*E[2][0]) +
                     E[0][2]*(E[1][0]*E[2][1] - E[1][1]*E[2][0]);
  // Column k of the inverse of E is the gradient of the basis function of node k + 1.
  double inv[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
    {
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      inv[i][j] = (E[i1][j1]*E[i2][j2] - E[i1][j2]*E[i2][j1])/det;
    }
  std::map<int, V3> grad;
  V3 sum = {0, 0, 0};
  for (int k = 0; k < 3; k++)
  {
    grad[n[k + 1]] = V3{inv[0][k], inv[1][k], inv[2][k]};
    for (int d = 0; d < 3; d++)
      sum[d] += inv[d][k];
  }
  grad[n[0]] = V3{-sum[0], -sum[1], -sum[2]};
  return grad;
}

inline double triangleArea(const Grid& grid, const std::vector<int>& f)
{
  V3 u, v;
  for (int d = 0; d < 3; d++)
  {
    u[d] = grid.DOF(f[1])[d] - grid.DOF(f[0])[d];
    v[d] = grid.DOF(f[2])[d] - grid.DOF(f[0])[d];
  }
  const V3 c = {u[1]*v[2] - u[2]*v[1], u[2]*v[0] - u[0]*v[2], u[0]*v[1] - u[1]*v[0]};
  return 0.5*std::sqrt(dot(c, c));
}

// {"Top": Neumann with gradqn g}.
inline VARN::PyDict neumann(double g)
{
  VARN::PyDict d;
  VARN::PyDict top = bcEntry("Neumann");
  top["gradqn"] = g;
  d["Top"] = top;
  return d;
}

struct PotentialEquationSet : ::testing::Test
{
  PotentialEquationSet() : qfld(grid), lgfld(grid, 1, VARN::BasisFunctionCategory_Hierarchical, std::vector<int>()) {}

  const PDEND& flight(const V3& U, const V3& Omega = V3{0, 0, 0})
  {
    pdes.emplace_back(U, Omega, V3{0, 0, 0});
    return pdes.back();
  }

  EqSet make(const V3& U, VARN::PyDict& d, const GroupMap& groups, const V3& Omega = V3{0, 0, 0})
  {
    return EqSet(grid, qfld, lgfld, flight(U, Omega), 2, {1e-12, 1e-12}, {0, 1}, {0}, d, groups);
  }

  void set(const Side& lower, const Side& upper)
  {
    setLinearOn<VARN::Tet>(qfld, grid, 0, lower.a, lower.c);
    setLinearOn<VARN::Tet>(qfld, grid, 1, upper.a, upper.c);
  }

  // The PDE block of the residual at the field's potential.
  std::vector<double> residual(EqSet& eqset)
  {
    SystemVector rsd(eqset.equationVectorSize());
    rsd = 0.0;
    eqset.residual(rsd);
    return std::vector<double>(rsd[0].data(), rsd[0].data() + rsd[0].m());
  }

  TwoTetWakeGrid grid;
  HandField qfld;
  VARN::Field_CG_BoundaryTrace<PhysD3, TopoD3, double> lgfld;
  std::list<PDEND> pdes;
};

} // namespace VARNTest

#endif // VARN_TEST_DISCRETIZATION_POTENTIALEQUATIONSETTESTFIXTURE_H
