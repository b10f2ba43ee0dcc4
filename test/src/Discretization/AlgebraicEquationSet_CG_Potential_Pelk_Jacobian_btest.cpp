// The Jacobian of the potential equation set on the two-tetrahedron wake grid: the problem
// is linear, so for any DOF vector v the Jacobian times v equals R(v) - R(0), term by term
// (cells, wake cut, trailing edges, boundary conditions) and in total, also where the free
// stream is normal to the sheet or to a trailing-edge face (tau = 0 there); each matrix is
// built on the pattern of its own code path, so a scatter outside it would fail; the
// transposed forms give the exact transpose on the mirrored pattern; the block-count and
// Kutta-row refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/Discretization/PotentialEquationSetTestFixture.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef SLA::SparseNonZeroPattern<double> Pattern;
typedef SLA::SparseMatrix_CRS<double> Matrix;

// One term of the equation set: its residual into a PDE block, and its Jacobian into a
// matrix, a pattern or a transposed view of either, with the orders given.
struct Term
{
  std::string name;
  std::function<void(SLA::SparseVector<double>&)> residual;
  std::function<void(Pattern&, const std::vector<int>&)> pattern;
  std::function<void(Matrix&, const std::vector<int>&)> matrix;
  std::function<void(SLA::SparseNonZeroPattern_Transpose<double>&, const std::vector<int>&)> patternT;
  std::function<void(SLA::SparseMatrix_CRS_Transpose<double>&, const std::vector<int>&)> matrixT;
};

struct PotentialJacobian : PotentialEquationSet
{
  // The four terms of eqset, each through the same functor as the equation set's.
  std::vector<Term> terms(EqSet& eqset)
  {
    const int offset = grid.dupPointOffset_;
    const std::vector<int>& origins = grid.dupPointOrigins_;
    const std::vector<int>& orders2 = eqset.quadOrder();
    const auto cellJ = [&eqset, this, offset, &origins](auto& target, const std::vector<int>& orders) {
      typedef typename std::decay<decltype(target)>::type Target;
      IntegrateCellGroups<TopoD3>::integrate(
        JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, EqSet::IntegrandCellClass, Target>(eqset.integrandCell(),
                                                                                          target, offset, origins),
        grid, qfld, orders.data(), grid.nCellGroups());
    };
    const auto wakeJ = [&eqset, this](auto& target, const std::vector<int>& orders) {
      JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(
        eqset.integrandWakeCut(), qfld, orders.data(), grid.nBoundaryTraceGroups(), target);
    };
    const auto frameJ = [&eqset, this](auto& target, const std::vector<int>& orders) {
      JacobianBoundaryFrame_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(
        eqset.integrandFrame(), grid, qfld, orders.data(), grid.nBoundaryFrameGroups(), target);
    };
    const auto bcJ = [&eqset, this, offset, &origins](auto& target, const std::vector<int>& orders) {
      typedef typename std::decay<decltype(target)>::type Target;
      for (const auto& integrand : eqset.bcDispatch().integrands())
        IntegrateBoundaryTraceGroups<TopoD3>::integrate(
          JacobianBoundaryTrace_CG_Potential_Pelk_impl<SurrealS<1>, EqSet::IntegrandBCClass, Target>(
            integrand->cast<EqSet::IntegrandBCClass>(), target, offset, origins),
          grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
    };
    return {
      {"cells",
       [&eqset, this, offset, &origins, &orders2](SLA::SparseVector<double>& rsd) {
         IntegrateCellGroups<TopoD3>::integrate(
           ResidualCell_CG_Potential_Pelk_impl<EqSet::IntegrandCellClass, SLA::SparseVector, double>(
             eqset.integrandCell(), rsd, offset, origins),
           grid, qfld, orders2.data(), grid.nCellGroups());
       },
       cellJ, cellJ, cellJ, cellJ},
      {"wake cut",
       [&eqset, this, &orders2](SLA::SparseVector<double>& rsd) {
         ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(eqset.integrandWakeCut(), qfld,
                                                                            orders2.data(),
                                                                            grid.nBoundaryTraceGroups(), rsd);
       },
       wakeJ, wakeJ, wakeJ, wakeJ},
      {"trailing edges",
       [&eqset, this, &orders2](SLA::SparseVector<double>& rsd) {
         ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(eqset.integrandFrame(), grid, qfld,
                                                                    orders2.data(), grid.nBoundaryFrameGroups(), rsd);
       },
       frameJ, frameJ, frameJ, frameJ},
      {"boundary conditions",
       [&eqset, this, offset, &origins, &orders2](SLA::SparseVector<double>& rsd) {
         for (const auto& integrand : eqset.bcDispatch().integrands())
           IntegrateBoundaryTraceGroups<TopoD3>::integrate(
             ResidualBoundaryTrace_CG_Potential_Pelk_impl<EqSet::IntegrandBCClass, SLA::SparseVector, double>(
               integrand->cast<EqSet::IntegrandBCClass>(), rsd, offset, origins),
             grid, qfld, orders2.data(), grid.nBoundaryTraceGroups());
       },
       bcJ, bcJ, bcJ, bcJ},
    };
  }

  std::vector<double> termResidual(const Term& term)
  {
    SLA::SparseVector<double> rsd(8);
    rsd = 0.0;
    term.residual(rsd);
    return std::vector<double>(rsd.data(), rsd.data() + 8);
  }

  void setDOFs(const std::vector<double>& v)
  {
    for (int k = 0; k < 8; k++)
      qfld.DOF(k) = v[k];
  }
};

Dense transposed(const Dense& A)
{
  Dense T(A[0].size(), std::vector<double>(A.size()));
  for (std::size_t i = 0; i < A.size(); i++)
    for (std::size_t j = 0; j < A[i].size(); j++)
      T[j][i] = A[i][j];
  return T;
}

// J v - (R(v) - R(0)) for a DOF vector that mixes every column.
const std::vector<double> v = {0.3, -1.1, 0.7, 0.25, -0.4, 1.3, -0.6, 0.9};

struct Flight
{
  std::string what;
  V3 U, Omega;
};

const std::vector<Flight> flights = {{"oblique, rotating", {0.8, 0.3, 0.4}, {0.1, -0.2, 0.05}},
                                     {"normal to the sheet", {0, 0, 1}, {0, 0, 0}},
                                     {"normal to a trailing-edge face", {1, 0, 0}, {0, 0, 0}}};

PyDict dirichlet()
{
  PyDict d;
  PyDict top = bcEntry("Dirichlet");
  top["q"] = 0.3;
  d["Top"] = top;
  return d;
}

TEST_F(PotentialJacobian, EachTermAndTheWholeJacobianReproduceTheLinearResidual)
{
  for (const Flight& flight : flights)
  {
    PyDict d = dirichlet();
    EqSet eqset = make(flight.U, d, {{"Top", {3}}}, flight.Omega);
    Dense total(8, std::vector<double>(8, 0.0));
    std::vector<double> change(8, 0.0);
    for (const Term& term : terms(eqset))
    {
      Pattern nz(8, 8);
      term.pattern(nz, eqset.quadOrderPattern());
      Matrix A(nz);
      term.matrix(A, eqset.quadOrder()); // a position outside nz would fail here
      const Dense J = dense(A);

      Pattern nzT(8, 8);
      SLA::SparseNonZeroPattern_Transpose<double> nzTview(nzT);
      term.patternT(nzTview, eqset.quadOrderPattern());
      Matrix AT(nzT);
      SLA::SparseMatrix_CRS_Transpose<double> ATview(AT);
      term.matrixT(ATview, eqset.quadOrder());
      EXPECT_EQ(dense(AT), transposed(J)) << flight.what << ", " << term.name;
      for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
          EXPECT_EQ(AT.isNonZero(j, i), A.isNonZero(i, j)) << flight.what << ", " << term.name << " " << i << j;

      setDOFs(std::vector<double>(8, 0.0));
      const std::vector<double> R0 = termResidual(term);
      setDOFs(v);
      const std::vector<double> Rv = termResidual(term);
      for (int i = 0; i < 8; i++)
      {
        double Jv = 0;
        for (int j = 0; j < 8; j++)
        {
          Jv += J[i][j]*v[j];
          total[i][j] += J[i][j];
        }
        EXPECT_NEAR(Jv, Rv[i] - R0[i], 1e-13) << flight.what << ", " << term.name << " row " << i;
        change[i] += Rv[i] - R0[i];
      }
    }

    // The whole Jacobian through the solver's road: the 2 x 2 pattern, the matrix on it.
    const DLA::MatrixD<SLA::SparseMatrixSize> sizes = eqset.systemMatrixSize();
    DLA::MatrixD<Pattern> nz(2, 2), nzT(2, 2);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
      {
        nz(i, j) = sizes(i, j);
        nzT(i, j) = sizes(j, i);
      }
    eqset.jacobian(nz);
    eqset.jacobianTranspose(nzT);
    DLA::MatrixD<Matrix> A(2, 2), AT(2, 2);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
      {
        A(i, j).resize(nz(i, j));
        AT(i, j).resize(nzT(i, j));
      }
    eqset.jacobian(A);
    eqset.jacobianTranspose(AT);
    const Dense J = dense(A(0, 0));
    for (int i = 0; i < 8; i++)
    {
      double Jv = 0;
      for (int j = 0; j < 8; j++)
      {
        Jv += J[i][j]*v[j];
        EXPECT_NEAR(J[i][j], total[i][j], 1e-14) << flight.what << " " << i << j;
      }
      EXPECT_NEAR(Jv, change[i], 1e-13) << flight.what << " row " << i;
    }
    EXPECT_EQ(dense(AT(0, 0)), transposed(J)) << flight.what;
    // Doubled columns hold only wake-cut and trailing-edge entries, so the Kutta row's.
    EXPECT_NE(J[5][0], 0.0) << flight.what;
  }
}

TEST_F(PotentialJacobian, BlockCountsAndKuttaRowsOutsideTheMatrixAreRefused)
{
  PyDict empty;
  EqSet eqset = make({1, 0.2, 0.3}, empty, {});
  DLA::MatrixD<Pattern> threeByTwo(3, 2), twoByThree(2, 3);
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.jacobian(threeByTwo); })),
            assertionText("jac.m() == 2"));
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.jacobian(twoByThree); })),
            assertionText("jac.n() == 2"));
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.jacobianTranspose(twoByThree); })),
            assertionText("jac.m() == 2"));

  grid.frameBCNodesMinus_[3][5].KuttaPoint = 8;
  Pattern nz(8, 8);
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] {
              JacobianBoundaryFrame_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(
                eqset.integrandFrame(), grid, qfld, eqset.quadOrderPattern().data(), 0, nz);
            })),
            assertionText("map->second.KuttaPoint < mtxGlobalPDE_q.m()"));
}

} // namespace
