// The product dispatcher for views of numbers and the BLAS-backed product: the routes,
// strided operands, accumulation, and the size and alias checks of each route.
#include <gtest/gtest.h>

#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_BLAS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

namespace
{
// An m x n view with row stride n + 2 over storage whose gaps hold -99.
struct Strided
{
  Strided(int m, int n, double first) : store(m*(n + 2) + 1, -99.0), v(store.data(), m, n, n + 2)
  {
    for (int i = 0; i < m; i++)
      for (int j = 0; j < n; j++)
        v(i, j) = first + i*n + j;
  }
  std::vector<double> store;
  MatrixDView<double> v;
};

void expectGapsUntouched(const Strided& s)
{
  const int w = s.v.stride();
  for (int i = 0; i < s.v.m(); i++)
    for (int j = s.v.n(); j < w; j++)
      EXPECT_EQ(s.store[i*w + j], -99.0);
}

double reference(const MatrixDView<double>& A, const MatrixDView<double>& B, int i, int j, double s)
{
  double r = 0;
  for (int k = 0; k < A.n(); k++)
    r += (A(i, k)*B(k, j))*s;
  return r;
}
}

TEST(MatMul, EmptyInnerDimension)
{
  double a = 0, b = 0;
  MatrixDView<double> ML(&a, 3, 0), MR(&b, 0, 4);
  Strided res(3, 4, 1.0);
  MatMul<double>::plus(ML, MR, 2.0, res.v);
  EXPECT_EQ(res.v(2, 3), 12.0);
  MatMul<double>::value(ML, MR, 2.0, res.v);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++)
      EXPECT_EQ(res.v(i, j), 0.0);
  expectGapsUntouched(res);
}

TEST(MatMul, SingleEntryTakesThePlainLoop)
{
  const double a[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
  const double b[5] = {3, 7, 11, 13, 17};
  MatrixDView<double> ML(const_cast<double*>(a), 1, 5), MR(const_cast<double*>(b), 5, 1);
  double r = 42;
  MatrixDView<double> res(&r, 1, 1);
  MatMul<double>::value(ML, MR, 0.3, res);
  double expected = 0;
  for (int k = 0; k < 5; k++)
    expected += (a[k]*b[k])*0.3;
  EXPECT_EQ(r, expected);

  // the plain loop refuses its own operand as result
  EXPECT_ASSERTION(MatMul<double>::plus(res, res, 1.0, res), "res.ID() != ML.ID()");
}

TEST(MatMul, MatrixVectorAndMatrixMatrixThroughBLAS)
{
  Strided A(4, 4, 1.0), x(4, 1, -2.0), B(4, 4, 0.5);
  for (int cols : {1, 4})
  {
    const MatrixDView<double>& MR = cols == 1 ? x.v : B.v;
    Strided res(4, cols, 5.0);
    MatMul<double>::value(A.v, MR, 2.0, res.v);
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < cols; j++)
        EXPECT_DOUBLE_EQ(res.v(i, j), reference(A.v, MR, i, j, 2.0)) << cols;
    MatMul<double>::plus(A.v, MR, -1.0, res.v);
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < cols; j++)
        EXPECT_DOUBLE_EQ(res.v(i, j), reference(A.v, MR, i, j, 1.0)) << cols;
    expectGapsUntouched(res);
  }
}

TEST(MatMul_BLAS, Checks)
{
  Strided A(2, 3, 1.0), B(2, 2, 1.0), C(3, 3, 1.0), res(2, 2, 0.0);
  EXPECT_ASSERTION(MatMul_BLAS<double>::value(A.v, B.v, 1.0, res.v), "ML.n() == MR.m()");

  // a result that is an operand
  EXPECT_ASSERTION_DETAIL(MatMul<double>::value(B.v, B.v, 1.0, B.v), "C != A && C != B",
                          "The LHS MatrixD may not also be used in a matrix multiplication on the RHS.");
  EXPECT_EQ(B.v(1, 1), 4.0);
  Strided col(3, 1, 1.0), small(2, 1, 0.0);
  EXPECT_ASSERTION(MatMul<double>::plus(C.v, col.v, 1.0, col.v), "C != A && C != B");

  // a result smaller than the product is refused before BLAS writes past it
  EXPECT_ASSERTION(MatMul<double>::value(C.v, col.v, 1.0, small.v), "res.m() == ML.m()");
  Strided narrow(3, 2, 0.0);
  EXPECT_ASSERTION(MatMul<double>::plus(C.v, C.v, 1.0, narrow.v), "res.n() == MR.n()");
  expectGapsUntouched(narrow);
}
