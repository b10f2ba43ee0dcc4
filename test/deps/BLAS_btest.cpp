// OpenBLAS's CBLAS interface links: a 2x2 dgemm.
#include <gtest/gtest.h>
#include <cblas.h>

TEST(Deps, CblasDgemm)
{
  const double A[4] = {1, 2, 3, 4}, B[4] = {5, 6, 7, 8};
  double C[4] = {0, 0, 0, 0};
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, A, 2, B, 2, 0.0, C, 2);
  EXPECT_EQ(C[0], 19); EXPECT_EQ(C[1], 22); EXPECT_EQ(C[2], 43); EXPECT_EQ(C[3], 50);
}
