// Level-1 BLAS wrappers in both precisions.
#include <gtest/gtest.h>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/DLA_BLAS.h"

using namespace VARN::DLA;

template<class R> class DLA_BLAS : public ::testing::Test {};
typedef ::testing::Types<float, double> Precisions;
TYPED_TEST_SUITE(DLA_BLAS, Precisions);

TYPED_TEST(DLA_BLAS, IndexOfLargestMagnitude)
{
  const TypeParam x[4] = {1, -7, 3, 7};
  // The entries -7 and 7 tie in magnitude, and the first one wins.
  EXPECT_EQ(BLAS_iamax(x, 4, 1, 0), 1);
  // The search starts at position 2, but the result still counts from the start of the array.
  EXPECT_EQ(BLAS_iamax(x, 4, 1, 2), 3);
  // Starting at the length leaves nothing to search, and the length itself is returned.
  EXPECT_EQ(BLAS_iamax(x, 4, 1, 4), 4);
  // stride 2 walks 1, 3: position 1
  EXPECT_EQ(BLAS_iamax(x, 2, 2, 0), 1);
}

TYPED_TEST(DLA_BLAS, ScaleAxpySwap)
{
  TypeParam x[3] = {1, 2, 3}, y[3] = {10, 20, 30};
  BLAS_scal(x, TypeParam(1), 3);
  EXPECT_EQ(x[2], 3);
  // Length 0 must leave x untouched whatever the factor.
  BLAS_scal(x, TypeParam(2), 0);
  EXPECT_EQ(x[0], 1);
  BLAS_scal(x, TypeParam(-2), 2);
  EXPECT_EQ(x[0], -2); EXPECT_EQ(x[1], -4); EXPECT_EQ(x[2], 3);

  BLAS_axpy(x, y, TypeParam(3), 0);
  EXPECT_EQ(y[0], 10);
  // Adds 0.5*x to y, with x = (-2, -4, 3) from the scaling above: 30 + 1.5 = 31.5.
  BLAS_axpy(x, y, TypeParam(0.5), 3);
  EXPECT_EQ(y[0], 9); EXPECT_EQ(y[1], 18); EXPECT_EQ(y[2], 31.5);
  EXPECT_EQ(x[0], -2);

  BLAS_swap(x, y, 2);
  EXPECT_EQ(x[0], 9); EXPECT_EQ(x[1], 18); EXPECT_EQ(x[2], 3);
  EXPECT_EQ(y[0], -2); EXPECT_EQ(y[1], -4); EXPECT_EQ(y[2], 31.5);
}
