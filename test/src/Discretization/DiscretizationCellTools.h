// Assemblies of the cell integrand that the integration tests compare with: the cell
// residual, and the cell Jacobian as a dense table read from a CRS matrix built on its
// own order-0 pattern; and the sensitivity PDE whose six flight parameters carry one
// derivative each.
#ifndef VARN_TEST_DISCRETIZATION_DISCRETIZATIONCELLTOOLS_H
#define VARN_TEST_DISCRETIZATION_DISCRETIZATIONCELLTOOLS_H

#include <vector>

#include "Discretization/Galerkin/IntegrandCell_Galerkin.h"
#include "Discretization/IntegrateCellGroups.h"
#include "Discretization/Potential_Pelk/JacobianCell_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualCell_CG_Potential_Pelk.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/Discretization/DiscretizationTestGrid.h"
#include "src/pde/PDETestTools.h"

namespace VARNTest
{

typedef VARN::IntegrandCell_Galerkin<PDEND> CellIntegrand;
typedef std::vector<std::vector<double>> Dense;

// Entry (i, j) of A, 0 where A stores none.
inline Dense dense(const VARN::SLA::SparseMatrix_CRS<double>& A)
{
  Dense D(A.m(), std::vector<double>(A.n(), 0.0));
  for (int i = 0; i < A.m(); i++)
    for (int j = 0; j < A.n(); j++)
      if (A.isNonZero(i, j))
        D[i][j] = A.slowAccess(i, j);
  return D;
}

// The cell residual over groups of fcn with order-2 rules, rows redirected by the offset
// and map.
template <class QField, class Integrand>
std::vector<double> cellResidual(const Integrand& fcn, const Grid& grid, const QField& qfld, int offset,
                                 const std::vector<int>& map)
{
  using namespace VARN;
  SLA::SparseVector<double> rsd(qfld.nDOF());
  rsd = 0.0;
  const std::vector<int> orders(grid.nCellGroups(), 2);
  IntegrateCellGroups<TopoD3>::integrate(
    ResidualCell_CG_Potential_Pelk_impl<Integrand, SLA::SparseVector, double>(fcn, rsd, offset, map), grid, qfld,
    orders.data(), grid.nCellGroups());
  return std::vector<double>(rsd.data(), rsd.data() + rsd.m());
}

// The cell Jacobian, its pattern found with order 0, its values with order 2.
template <class QField, class Integrand>
Dense cellJacobian(const Integrand& fcn, const Grid& grid, const QField& qfld, int offset,
                   const std::vector<int>& map)
{
  using namespace VARN;
  const int n = qfld.nDOF();
  const std::vector<int> orders0(grid.nCellGroups(), 0), orders2(grid.nCellGroups(), 2);
  SLA::SparseNonZeroPattern<double> nz(n, n);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, Integrand, SLA::SparseNonZeroPattern<double>>(fcn, nz, offset,
                                                                                                   map),
    grid, qfld, orders0.data(), grid.nCellGroups());
  SLA::SparseMatrix_CRS<double> A(nz);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, Integrand, SLA::SparseMatrix_CRS<double>>(fcn, A, offset, map),
    grid, qfld, orders2.data(), grid.nCellGroups());
  return dense(A);
}

// The sensitivity PDE of free stream U and rates Omega about the origin: U_i carries
// derivative i and Omega_i derivative 3 + i.
inline PDEND6 sensitivityPDE(const V3& U, const V3& Omega)
{
  typedef VARN::SurrealS<6> S6;
  VARN::DLA::VectorS<3, S6> U6, Omega6, X0;
  for (int i = 0; i < 3; i++)
  {
    U6[i] = U[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = Omega[i];
    Omega6[i].deriv(3 + i) = 1;
    X0[i] = 0.0;
  }
  return PDEND6(U6, Omega6, X0);
}

} // namespace VARNTest

#endif // VARN_TEST_DISCRETIZATION_DISCRETIZATIONCELLTOOLS_H
