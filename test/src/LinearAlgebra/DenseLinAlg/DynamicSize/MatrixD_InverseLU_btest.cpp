// Dynamic-size LU: the factor layout, failures at the pivots, and the solve for every
// kind of right-hand side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "Surreal/SurrealS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

TEST(MatrixDLU, FactorLayout)
{
  // A = L*U with L = [[2,0],[4,3]] and U = [[1,0.5],[0,1]].
  MatrixDLU<double> A(2, 2);
  A(0, 0) = 2; A(0, 1) = 1; A(1, 0) = 4; A(1, 1) = 5;
  MatrixDLU<double>::Decompose(A);
  EXPECT_EQ(A(0, 0), 2); EXPECT_EQ(A(0, 1), 0.5);
  EXPECT_EQ(A(1, 0), 4); EXPECT_EQ(A(1, 1), 3);

  MatrixDLU<double> R(2, 3);
  EXPECT_ASSERTION(MatrixDLU<double>::Decompose(R), "Matrix.m() == Matrix.n()");

  // Order 1 and 0: nothing is tested or changed.
  MatrixDLU<double> Z(1, 1);
  Z(0, 0) = 0;
  MatrixDLU<double>::Decompose(Z);
  EXPECT_EQ(Z(0, 0), 0);
  MatrixDLU<double> E(0, 0);
  MatrixDLU<double>::Decompose(E);
}

TEST(MatrixDLU, SolveOfNumbers)
{
  MatrixDLU<double> A(3, 3);
  const double a[9] = {4, 1, 0, 1, 4, 1, 0, 1, 4};
  for (int k = 0; k < 9; k++) A(k/3, k%3) = a[k];
  MatrixDLU<double>::Decompose(A);

  // x = (1, 2, 3): A*x = (6, 12, 14); two columns, the second scaled.
  MatrixD<double> b(3, 2);
  b(0, 0) = 6; b(1, 0) = 12; b(2, 0) = 14;
  b(0, 1) = 6; b(1, 1) = 12; b(2, 1) = 14;
  typedef MatrixDLUSolver<double, MatrixDView<double>> Solver;
  Solver::Solve(A, -1.0, b);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_NEAR(b(i, 0), -(i + 1), 1e-14);
    EXPECT_NEAR(b(i, 1), -(i + 1), 1e-14);
  }

  MatrixD<double> wrong(2, 1);
  EXPECT_ASSERTION(Solver::Solve(A, 1.0, wrong), "AFac.n() == res.m()");
  MatrixDLU<double> R(2, 3);
  EXPECT_ASSERTION(Solver::Solve(R, 1.0, wrong), "AFac.m() == AFac.n()");

  // s = NaN is not 1: every entry becomes NaN.
  MatrixD<double> c(3, 1);
  c(0, 0) = 6; c(1, 0) = 12; c(2, 0) = 14;
  Solver::Solve(A, std::numeric_limits<double>::quiet_NaN(), c);
  EXPECT_TRUE(std::isnan(c(1, 0)));
}

TEST(MatrixDLU, SingularPivotsInTheSolve)
{
  typedef MatrixDLUSolver<double, MatrixDView<double>> Solver;
  MatrixDLU<double> Z(1, 1);
  Z(0, 0) = 0;
  MatrixD<double> none(1, 0);
  // Pivots are tested even without right-hand-side columns.
  EXPECT_THROW(Solver::Solve(Z, 1.0, none), SingularMatrixException);

  MatrixDLU<double> A(2, 2);
  A(0, 0) = 1; A(0, 1) = 2; A(1, 0) = 2; A(1, 1) = 4;
  MatrixDLU<double>::Decompose(A);
  MatrixD<double> b(2, 1);
  b(0, 0) = 5; b(1, 0) = 7;
  bool raised = false;
  try { Solver::Solve(A, 1.0, b); }
  catch (const SingularMatrixException& e) { raised = true; EXPECT_EQ(e.message(), "Singular Matrix"); }
  EXPECT_TRUE(raised);
  // Row 0 is finished, row 1 reduced but not scaled.
  EXPECT_EQ(b(0, 0), 5);
  EXPECT_EQ(b(1, 0), -3);
}

// Each double of a block right-hand side is solved as a column of its own. The columns of
// numbers are solved through BLAS, whose kernel (chosen by the processor) may fuse a
// multiply and an add that the block solve rounds apart: the two agree to a few units in
// the last place of the largest entry of the column's solution, not bit for bit.
class MatrixDLUBlocks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const double a[9] = {2, 1, 0, 1, 3, 1, 0, 1, 2};
    for (int k = 0; k < 9; k++) A(k/3, k%3) = a[k];
    MatrixDLU<double>::Decompose(A);
    // the columns of numbers that the blocks carry
    for (int i = 0; i < 3; i++)
      for (int c = 0; c < 18; c++)
        rhs[i][c] = (i + 1)*(c + 1) + 0.5*c*c;
    for (int c = 0; c < 18; c++)
    {
      MatrixD<double> col(3, 1);
      for (int i = 0; i < 3; i++) col(i, 0) = rhs[i][c];
      MatrixDLUSolver<double, MatrixDView<double>>::Solve(A, 2.0, col);
      for (int i = 0; i < 3; i++) sol[i][c] = col(i, 0);
    }
  }

  template<class E, class Get>
  void check(Get get)
  {
    MatrixD<E> R(3, 1);
    for (int i = 0; i < 3; i++)
      for (int c = 0; c < count<E>(); c++)
        get(R(i, 0), c) = rhs[i][c];
    MatrixDLUSolver<double, MatrixDView<E>>::Solve(A, 2.0, R);
    for (int i = 0; i < 3; i++)
      for (int c = 0; c < count<E>(); c++)
        EXPECT_NEAR(get(R(i, 0), c), sol[i][c], tolerance(c)) << i << " " << c;
  }

  // A few units in the last place of the largest entry of column c's solution.
  double tolerance(int c) const
  {
    double largest = 0;
    for (int i = 0; i < 3; i++)
      largest = std::max(largest, std::fabs(sol[i][c]));
    return 4*std::numeric_limits<double>::epsilon()*largest;
  }

  template<class E> static int count();

  MatrixDLU<double> A{3, 3};
  double rhs[3][18];
  double sol[3][18];
};

template<class E> int MatrixDLUBlocks::count() { return sizeof(E)/sizeof(double); }
template<> int MatrixDLUBlocks::count<SurrealS<1>>() { return 2; }
template<> int MatrixDLUBlocks::count<MatrixS<3, 3, SurrealS<1>>>() { return 18; }

TEST_F(MatrixDLUBlocks, EveryEntryType)
{
  auto flat = [](auto& e, int c) -> double& { return reinterpret_cast<double*>(&e)[c]; };
  check<VectorS<1, double>>(flat);
  check<VectorS<2, double>>(flat);
  check<VectorS<3, double>>(flat);
  check<VectorS<4, double>>(flat);
  check<VectorS<5, double>>(flat);
  check<VectorS<6, double>>(flat);
  check<VectorS<7, double>>(flat);
  check<VectorS<8, double>>(flat);
  check<MatrixSymS<1, double>>(flat);
  check<MatrixSymS<2, double>>(flat);
  check<MatrixSymS<3, double>>(flat);
  check<MatrixS<3, 3, double>>(flat);
  check<VectorS<1, VectorS<1, double>>>(flat);
  check<VectorS<1, VectorS<2, double>>>(flat);
  check<VectorS<1, VectorS<3, double>>>(flat);
  check<VectorS<2, VectorS<2, double>>>(flat);
  check<VectorS<2, VectorS<5, double>>>(flat);
  check<SurrealS<1>>([](SurrealS<1>& e, int c) -> double& { return c == 0 ? e.deriv(0) : e.value(); });
  check<MatrixS<3, 3, SurrealS<1>>>([](MatrixS<3, 3, SurrealS<1>>& e, int c) -> double&
  {
    SurrealS<1>& x = e.data()[c/2];
    return c % 2 == 0 ? x.deriv(0) : x.value();
  });
}

TEST_F(MatrixDLUBlocks, TuplesAreSolvedLikeOneViewSideBySide)
{
  MatrixD<double> L(3, 2), Rt(3, 1);
  for (int i = 0; i < 3; i++)
  {
    L(i, 0) = rhs[i][0]; L(i, 1) = rhs[i][1]; Rt(i, 0) = rhs[i][2];
  }
  MatrixDTuple<MatrixDView<double>> T(L, Rt, 2, 3, 3);
  MatrixDLUSolver<double, MatrixDTuple<MatrixDView<double>>>::Solve(A, 2.0, T);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_NEAR(L(i, 0), sol[i][0], tolerance(0));
    EXPECT_NEAR(L(i, 1), sol[i][1], tolerance(1));
    EXPECT_NEAR(Rt(i, 0), sol[i][2], tolerance(2));
  }

  typedef MatrixDView<VectorS<1, double>> V1;
  MatrixD<VectorS<1, double>> P0(3, 1), P1(3, 1), P2(3, 1);
  for (int i = 0; i < 3; i++)
  {
    P0(i, 0) = rhs[i][0]; P1(i, 0) = rhs[i][1]; P2(i, 0) = rhs[i][2];
  }
  MatrixDTuple<V1> inner(P0, P1, 1, 3, 2);
  MatrixDTuple<MatrixDTuple<V1>> outer(inner, P2, 2, 3, 3);
  MatrixDLUSolver<double, MatrixDTuple<MatrixDTuple<V1>>>::Solve(A, 2.0, outer);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_NEAR(P0(i, 0)[0], sol[i][0], tolerance(0));
    EXPECT_NEAR(P1(i, 0)[0], sol[i][1], tolerance(1));
    EXPECT_NEAR(P2(i, 0)[0], sol[i][2], tolerance(2));
  }
}
