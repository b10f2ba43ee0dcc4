// The transposed view of a block grid: its shape, and element (i, j) recording into and
// scattering into the transposed block (j, i) of the underlying view, as the adjoint
// assembly uses it.
#include <gtest/gtest.h>

#include <set>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDTranspose.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

using namespace VARN;
using namespace VARN::SLA;

TEST(MatrixDTranspose, ShapeAndBlockTransposes)
{
  // A 1 by 2 grid of blocks of 3 rows: the first block has 4 columns, the second 5.
  SparseNonZeroPattern<double> patterns[2] = {SparseNonZeroPattern<double>(3, 4), SparseNonZeroPattern<double>(3, 5)};
  DLA::MatrixDView<SparseNonZeroPattern<double>> grid(patterns, 1, 2);
  DLA::MatrixDTranspose<SparseNonZeroPattern<double>> gridT(grid);
  EXPECT_EQ(gridT.m(), 2);
  EXPECT_EQ(gridT.n(), 1);

  // The transposed block (1, 0) is block (0, 1) with rows and columns exchanged: an
  // element mapped to row 4 and columns (0, 2) records (0, 4) and (2, 4) in block (0, 1).
  const int mapRow[1] = {4};
  const int mapCol[2] = {0, 2};
  gridT(1, 0).scatterAdd(mapRow, 1, mapCol, 2);
  for (int r = 0; r < 3; r++)
    EXPECT_TRUE(patterns[0].row(r).empty());
  EXPECT_EQ(patterns[1].row(0), std::set<int>{4});
  EXPECT_TRUE(patterns[1].row(1).empty());
  EXPECT_EQ(patterns[1].row(2), std::set<int>{4});

  // The matrices sized from those patterns take the transposed element matrix the same way.
  SparseMatrix_CRS<double> matrices[2];
  matrices[0].resize(patterns[0]);
  matrices[1].resize(patterns[1]);
  DLA::MatrixDView<SparseMatrix_CRS<double>> jac(matrices, 1, 2);
  DLA::MatrixDTranspose<SparseMatrix_CRS<double>> jacT(jac);
  double e[2] = {7, 9};
  DLA::MatrixDView<double> M(e, 1, 2);
  jacT(1, 0).scatterAdd(M, mapRow, 1, mapCol, 2);
  EXPECT_EQ(matrices[1].slowAccess(0, 4), 7);
  EXPECT_EQ(matrices[1].slowAccess(2, 4), 9);
}
