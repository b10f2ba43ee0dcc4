// Dynamic views: construction checks, strided copies, entry-by-entry assignment and
// subtraction of block vectors, and the fill of block vectors with a number.
#include <gtest/gtest.h>

#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

// The views lie over arrays owned by each test, so the tests can look at the storage behind a view
// as well as through it. They cover the sizes and strides a view accepts, then copies between
// views, and last views whose entries are vectors with lengths of their own.
TEST(MatrixDView, SizesAndNegativeCounts)
{
  double d[6] = {0, 1, 2, 3, 4, 5};
  MatrixDView<double> v(d, 2, 3);
  EXPECT_EQ(v.m(), 2);
  EXPECT_EQ(v.n(), 3);
  EXPECT_EQ(v.stride(), 3);
  EXPECT_EQ(v.ID(), d);
  EXPECT_EQ(v(1, 2), 5);

  MatrixDView<double> empty(d, 0, 4);
  EXPECT_EQ(empty.m(), 0);

  EXPECT_ASSERTION(MatrixDView<double>(d, -1, 2), "m_ >= 0");
  EXPECT_ASSERTION(MatrixDView<double>(d, 1, -2), "n_ >= 0");
  EXPECT_ASSERTION(MatrixDView<double>(d, -1, 2, 4), "m_ >= 0");

  // Row i starts at d[3*i], so (1, 0) is d[3]; d[2] belongs to no row of the view.
  MatrixDView<double> strided(d, 2, 2, 3);
  EXPECT_EQ(strided(1, 0), 3);
  EXPECT_EQ(strided(1, 1), 4);
}

TEST(MatrixDView, CopyChecksBothSizesWithDetail)
{
  double a[6] = {}, b[6] = {};
  MatrixDView<double> src(a, 2, 3), dst(b, 3, 2);
  // Both views hold six numbers, so an equal total is not enough: rows and columns must each
  // match.
  EXPECT_ASSERTION_DETAIL(dst = src, "m_ == Tree.m() && n_ == Tree.n()",
                          "m_ = 3, n_ = 2, Tree.m() = 2, Tree.n() = 3");
}

TEST(MatrixDView, StridedCopyGoesRowByRow)
{
  // 2 x 2 windows of a 2 x 3 and a 2 x 4 array: the gaps belong to the owners.
  double a[6] = {1, 2, -1, 3, 4, -1};
  double b[8] = {0, 0, 9, 9, 0, 0, 9, 9};
  MatrixDView<double> src(a, 2, 2, 3), dst(b, 2, 2, 4);
  dst = src;
  const double expected[8] = {1, 2, 9, 9, 3, 4, 9, 9};
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(b[k], expected[k]) << k;
}

TEST(MatrixDView, SparseVectorEntries)
{
  SLA::SparseVector<double> e[2] = {SLA::SparseVector<double>(3), SLA::SparseVector<double>(0)};
  MatrixDView<SLA::SparseVector<double>> v(e, 2, 1);
  // The fill writes into the existing elements and keeps each entry's length, so the entry of
  // length 0 stays empty.
  v = 2.5;
  for (int k = 0; k < 3; k++)
    EXPECT_EQ(e[0][k], 2.5);
  EXPECT_EQ(e[1].m(), 0);

  SLA::SparseVector<double> f[2] = {SLA::SparseVector<double>(3), SLA::SparseVector<double>(0)};
  f[0][0] = 1; f[0][1] = 2; f[0][2] = 3;
  MatrixDView<SLA::SparseVector<double>> w(f, 2, 1);
  v -= w;
  // 2.5 - {1, 2, 3} = {1.5, 0.5, -0.5}.
  EXPECT_EQ(e[0][0], 1.5); EXPECT_EQ(e[0][1], 0.5); EXPECT_EQ(e[0][2], -0.5);
  v = w;
  EXPECT_EQ(e[0][2], 3);

  // Entry lengths must agree; view sizes must agree.
  SLA::SparseVector<double> g[2] = {SLA::SparseVector<double>(2), SLA::SparseVector<double>(0)};
  MatrixDView<SLA::SparseVector<double>> x(g, 2, 1);
  // Both views are 2x1, so the failure comes from the first entries, with lengths 3 and 2.
  EXPECT_ASSERTION(v = x, "m_ == Tree.m()");
  MatrixDView<SLA::SparseVector<double>> one(f, 1, 1);
  // Here the entry lengths agree, and the view's row counts, 2 and 1, are what fails under the
  // same condition text.
  EXPECT_ASSERTION(v = one, "m_ == Tree.m()");
  EXPECT_ASSERTION(v -= one, "m_ == Tree.m()");
}
