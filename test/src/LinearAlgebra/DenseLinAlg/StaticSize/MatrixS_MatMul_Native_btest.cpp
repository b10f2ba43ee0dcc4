// The product kernel: the fixed order in which terms are scaled and added, accumulation,
// refusal of a result that is an operand, and block entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

// Fixes the arithmetic of the kernel's plus(ml, mr, scale, res), which adds the scaled product to
// whatever res already holds. Each test therefore sets the result before the call. Since rounding
// depends on the order of operations, exact equality is used to tell one grouping from another.
// The template arguments are the entry types of the left operand, right operand, scale and result,
// in that order.
typedef MatrixS_MatMul_Native<double, double, double, double> MatMulReal;

TEST(MatrixS_MatMul_Native, EachTermIsAddedOnItsOwn)
{
  // Near 2^53 each unit term rounds away; adding the sum of the terms would not.
  const MatrixS<1, 2, double> ml = {{1, 1}};
  const MatrixS<2, 1, double> mr = {{1}, {1}};
  // Doubles from 2^53 upwards are 2 apart, so adding 1 ties and rounds back to 2^53, twice over.
  // Adding both terms at once would give 2^53 + 2.
  MatrixS<1, 1, double> res = std::ldexp(1.0, 53);
  MatMulReal::plus(ml, mr, 1.0, res);
  EXPECT_EQ(res(0, 0), std::ldexp(1.0, 53));
}

TEST(MatrixS_MatMul_Native, EachTermCarriesItsOwnScale)
{
  const MatrixS<1, 3, double> ml = {{0.1, 0.2, 0.3}};
  const MatrixS<3, 1, double> mr = {{1}, {1}, {1}};
  MatrixS<1, 1, double> res = 0;
  // Expected is 0.1*3 + 0.2*3 + 0.3*3, each product rounded before it is added; scaling the
  // finished sum rounds differently.
  MatMulReal::plus(ml, mr, 3.0, res);
  EXPECT_EQ(res(0, 0), 1.8);
  EXPECT_NE(res(0, 0), (0.1 + 0.2 + 0.3)*3.0);

  // The two entries are multiplied first, then the product is scaled.
  MatrixS<1, 1, double> a = 0.1, b = 0.1, r = 0;
  MatMulReal::plus(a, b, 0.3, r);
  EXPECT_EQ(r(0, 0), 0.0030000000000000005);
}

TEST(MatrixS_MatMul_Native, AccumulatesAndAcceptsOneMatrixAsBothOperands)
{
  const MatrixS<2, 2, double> A = {{1, 2}, {3, 4}};
  MatrixS<2, 2, double> R = {{1, 0}, {0, 1}};
  MatMulReal::plus(A, A, 2.0, R);
  // A*A is {{7, 10}, {15, 22}}. Two calls with scale 2 add four times that to the identity: 1 + 28
  // = 29 and 1 + 88 = 89.
  MatMulReal::plus(A, A, 2.0, R);
  EXPECT_EQ(R(0, 0), 29); EXPECT_EQ(R(0, 1), 40);
  EXPECT_EQ(R(1, 0), 60); EXPECT_EQ(R(1, 1), 89);
}

TEST(MatrixS_MatMul_Native, ZeroScaleSkipsNothing)
{
  const double inf = std::numeric_limits<double>::infinity();
  const MatrixS<2, 2, double> A = {{inf, 1}, {1, 1}};
  const MatrixS<2, 1, double> x = {{1}, {1}};
  MatrixS<2, 1, double> y = 0;
  MatMulReal::plus(A, x, 0.0, y);
  // Infinity times the zero scale is NaN, which shows that the product is still computed when the
  // scale is 0.
  EXPECT_TRUE(std::isnan(y(0, 0)));
  EXPECT_EQ(y(1, 0), 0);
}

TEST(MatrixS_MatMul_Native, ResultThatIsAnOperandIsRefused)
{
  MatrixS<3, 3, double> A = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  MatrixS<3, 1, double> x = {{1}, {2}, {3}};
  EXPECT_ASSERTION(MatMulReal::plus(A, x, 1.0, x), "res.ID() != mr.ID()");
  EXPECT_ASSERTION(MatMulReal::plus(A, A, 1.0, A), "res.ID() != ml.ID()");
  // B has equal entries but its own storage, so the next two calls alias A on one side each and
  // show that the check goes by storage, not by value.
  MatrixS<3, 3, double> B = A;
  EXPECT_ASSERTION(MatMulReal::plus(A, B, 1.0, A), "res.ID() != ml.ID()");
  EXPECT_ASSERTION(MatMulReal::plus(B, A, 1.0, A), "res.ID() != mr.ID()");
  // The refusals come before anything is accumulated, so the operands keep their entries.
  EXPECT_EQ(A(2, 2), 9);
  EXPECT_EQ(x(2, 0), 3);
}

TEST(MatrixS_MatMul_Native, BlockEntriesSumBlockProductsInOrder)
{
  typedef MatrixS<2, 2, double> B;
  typedef VectorS<2, double> V;
  MatrixS<2, 2, B> A;
  A(0, 0) = {{1, 2}, {3, 4}};
  A(0, 1) = {{-1, 0}, {0, 1}};
  A(1, 0) = {{0, 0}, {1, 0}};
  A(1, 1) = {{2, 2}, {2, 2}};
  MatrixS<2, 1, V> x;
  x(0, 0) = {1, 1};
  x(1, 0) = {0.5, 2};
  MatrixS<2, 1, V> y;
  y(0, 0) = {100, 100};
  y(1, 0) = {0, 0};
  // For row 0 the block products are (3, 7) and (-0.5, 2). Their sum is doubled and added to the
  // 100 already there, which gives 105 and 118.
  MatrixS_MatMul_Native<B, V, double, V>::plus(A, x, 2.0, y);
  EXPECT_EQ(y(0, 0)[0], 100 + 2*(3 - 0.5));
  EXPECT_EQ(y(0, 0)[1], 100 + 2*(7 + 2));
  EXPECT_EQ(y(1, 0)[0], 2*(0 + 5));
  EXPECT_EQ(y(1, 0)[1], 2*(1 + 5));
}
