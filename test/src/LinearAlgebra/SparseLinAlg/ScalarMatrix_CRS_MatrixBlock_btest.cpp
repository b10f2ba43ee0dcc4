// Scalar compressed-row matrices of block arrangements: the two-by-two examples, empty
// blocks and block rows, the arrangement checks in their order, and every position of a
// full three-by-three and four-by-four arrangement landing where its sizes put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/MatrixBlock.h"
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "SparseBlockTestTools.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;
using slatest::array;
using slatest::setBlock;

namespace
{

typedef ScalarMatrix_CRS<int, double> Scalar;
template<class Q> using G = SparseBlockMatrix<Q>;
template<int M, int N> using B = DLA::MatrixS<M, N, double>;
typedef double R;
// Each view is built from its count of block rows and block columns, in the order m00, m01, m10,
// m11.
typedef BLA::MatrixBlock_2x2<G<R>, G<R>, G<R>, G<R>> Numbers2x2;

// The expected matrix: row_ptr has m + 1 entries, the last being the number of values; col_ind and
// val have one entry per stored number.
struct Arrays
{
  int m, n;
  std::vector<int> row_ptr, col_ind;
  std::vector<double> val;
};

void expectArrays(const Scalar& S, const Arrays& t)
{
  EXPECT_EQ(S.m(), t.m);
  EXPECT_EQ(S.n(), t.n);
  EXPECT_EQ(S.nnz(), (int)t.val.size());
  EXPECT_EQ(array(S.get_row_ptr(), S.m() + 1), t.row_ptr);
  EXPECT_EQ(array(S.get_col_ind(), S.nnz()), t.col_ind);
  EXPECT_EQ(array(S.get_values(), S.nnz()), t.val);
}

const double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8, i = 9;

} // namespace

TEST(ScalarMatrix_CRS_MatrixBlock, NumberPositions)
{
  Numbers2x2 A = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  setBlock(A.m00(0, 0), 2, 2, {{0, 0, a}, {1, 1, b}});
  setBlock(A.m01(0, 0), 2, 1, {{1, 0, c}});
  setBlock(A.m10(0, 0), 1, 2, {{0, 1, d}});
  setBlock(A.m11(0, 0), 1, 1, {{0, 0, e}});
  // The second block column starts at scalar column 2, the width of m00's block, so c at sparse
  // column 0 lands in column 2. Row 1 then holds b and c, and row_ptr steps from 1 to 3.
  expectArrays(Scalar(A), {3, 3, {0, 1, 3, 5}, {0, 1, 2, 1, 2}, {a, b, c, d, e}});
}

TEST(ScalarMatrix_CRS_MatrixBlock, BlockPositionsWithANumberCorner)
{
  // The number corner counts as a 1 by 1 entry, so it fits beside the 1 by 2 entry and below the 2
  // by 1 entry.
  BLA::MatrixBlock_2x2<G<B<2, 2>>, G<B<2, 1>>, G<B<1, 2>>, G<R>> A = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  setBlock<B<2, 2>>(A.m00(0, 0), 1, 1, {{0, 0, {{a, b}, {c, d}}}});
  setBlock<B<2, 1>>(A.m01(0, 0), 1, 1, {{0, 0, {{e}, {f}}}});
  setBlock<B<1, 2>>(A.m10(0, 0), 1, 1, {{0, 0, {{g, h}}}});
  setBlock<R>(A.m11(0, 0), 1, 1, {{0, 0, i}});
  // Values go by scalar row, not by block: the first row takes a, b from m00 and then e from m01,
  // before c and d of the same m00 entry.
  expectArrays(Scalar(A), {3, 3, {0, 3, 6, 9}, {0, 1, 2, 0, 1, 2, 0, 1, 2}, {a, b, e, c, d, f, g, h, i}});
}

TEST(ScalarMatrix_CRS_MatrixBlock, EmptyBlocksShiftColumnsAndSpanRows)
{
  // A_00's first block stores nothing but is 2 wide; A_10 stores nothing but its 2 rows
  // still give scalar rows, the first of them empty.
  Numbers2x2 A = {{1, 2}, {1, 1}, {1, 2}, {1, 1}};
  setBlock(A.m00(0, 0), 1, 2, {});
  setBlock(A.m00(0, 1), 1, 1, {{0, 0, a}});
  setBlock(A.m01(0, 0), 1, 2, {{0, 1, b}});
  setBlock(A.m10(0, 0), 2, 2, {});
  setBlock(A.m10(0, 1), 2, 1, {});
  setBlock(A.m11(0, 0), 2, 2, {{1, 0, c}});
  // Block widths 2, 1 and 2 give the five columns. So a lands in column 2 + 0, b in 3 + 1 and c in
  // 3 + 0; c is in the second row of its block, scalar row 1 + 1 = 2.
  expectArrays(Scalar(A), {3, 5, {0, 2, 2, 3}, {2, 4, 3}, {a, b, c}});
}

TEST(ScalarMatrix_CRS_MatrixBlock, BlockRowWithoutRowsGivesNoRows)
{
  // The upper views have two block rows, the first of height 0, so the scalar rows number 0 + 1 +
  // 1 = 2 and the row of a and b is scalar row 0.
  Numbers2x2 A = {{2, 1}, {2, 1}, {1, 1}, {1, 1}};
  setBlock(A.m00(0, 0), 0, 1, {});
  setBlock(A.m00(1, 0), 1, 1, {{0, 0, a}});
  setBlock(A.m01(0, 0), 0, 1, {});
  setBlock(A.m01(1, 0), 1, 1, {{0, 0, b}});
  setBlock(A.m10(0, 0), 1, 1, {{0, 0, c}});
  setBlock(A.m11(0, 0), 1, 1, {});
  expectArrays(Scalar(A), {2, 2, {0, 2, 3}, {0, 1, 0}, {a, b, c}});
}

// The sizes stay 0 although m00 has a block of 4 by 2. The array pointers are null, so
// expectArrays, which reads m + 1 row pointers, can't be used here.
TEST(ScalarMatrix_CRS_MatrixBlock, NothingStoredGivesNothing)
{
  // The views disagree in their block rows, but nothing is checked without entries.
  Numbers2x2 A = {{2, 1}, {1, 1}, {1, 3}, {1, 1}};
  setBlock(A.m00(0, 0), 4, 2, {});
  setBlock(A.m10(0, 2), 3, 3, {});
  Scalar S(A);
  EXPECT_EQ(S.m(), 0); EXPECT_EQ(S.n(), 0); EXPECT_EQ(S.nnz(), 0);
  EXPECT_EQ(S.get_row_ptr(), nullptr);
  EXPECT_EQ(S.get_col_ind(), nullptr);
  EXPECT_EQ(S.get_values(), nullptr);
}

TEST(ScalarMatrix_CRS_MatrixBlock, FirstFailingCheckIsReported)
{
  // The four row counts come first, then the four column counts; the loop pairs them up again for
  // each view.
  struct Case { int m00, m01, m10, m11; int n00, n01, n10, n11; const char* condition; };
  // The second case breaks two rules, as m11 is 2 by 3: its rows differ from those of m10 and its
  // columns from those of m01. The row check must be the one reported.
  const Case cases[] = {
    {2, 1, 1, 1, 1, 1, 1, 1, "A.m00.m() == A.m01.m()"},
    {1, 1, 1, 2, 1, 1, 1, 3, "A.m10.m() == A.m11.m()"},
    {1, 1, 1, 1, 2, 1, 1, 1, "A.m00.n() == A.m10.n()"},
    {1, 1, 1, 1, 1, 1, 1, 2, "A.m01.n() == A.m11.n()"},
  };
  for (const Case& t : cases)
  {
    Numbers2x2 A = {{t.m00, t.n00}, {t.m01, t.n01}, {t.m10, t.n10}, {t.m11, t.n11}};
    // One stored entry is enough, and needed: without entries the checks are skipped.
    setBlock(A.m00(0, 0), 1, 1, {{0, 0, a}});
    EXPECT_ASSERTION(Scalar S(A), t.condition);
  }

  // The larger forms name their members the same way, rows first, then columns.
  BLA::MatrixBlock_3x3<G<R>, G<B<1, 3>>, G<B<1, 2>>,
                       G<B<3, 1>>, G<B<3, 3>>, G<B<3, 2>>,
                       G<B<2, 1>>, G<B<2, 3>>, G<B<2, 2>>>
    A3 = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 1}};
  // Here m21 is 1 by 2 and m22 is 2 by 1, so the columns of m01 and m21 differ as well; the row
  // mismatch of m20 and m22 still comes first.
  setBlock(A3.m00(0, 0), 1, 1, {{0, 0, a}});
  EXPECT_ASSERTION(Scalar S(A3), "A.m20.m() == A.m22.m()");

  BLA::MatrixBlock_4x4<G<B<8, 8>>, G<B<8, 1>>, G<B<8, 2>>, G<B<8, 1>>,
                       G<B<1, 8>>, G<R>,       G<B<1, 2>>, G<R>,
                       G<B<2, 8>>, G<B<2, 1>>, G<B<2, 2>>, G<B<2, 1>>,
                       G<B<1, 8>>, G<R>,       G<B<1, 2>>, G<R>>
    A4 = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
          {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}};
  // Only m33 is 1 by 2, so the row checks pass and the last column is at fault. The entry sits in
  // m33 this time: the checks don't depend on m00 storing something.
  setBlock<R>(A4.m33(0, 0), 1, 1, {{0, 0, a}});
  EXPECT_ASSERTION(Scalar S(A4), "A.m03.n() == A.m33.n()");
}

TEST(ScalarMatrix_CRS_MatrixBlock, RowsBeyondTheFirstGridAreRefused)
{
  // A_01's block has a second row, which A_00 does not span: its entry would be lost.
  Numbers2x2 A = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  setBlock(A.m00(0, 0), 1, 1, {{0, 0, a}});
  setBlock(A.m01(0, 0), 2, 1, {{0, 0, b}, {1, 0, c}});
  setBlock(A.m10(0, 0), 1, 1, {});
  setBlock(A.m11(0, 0), 1, 1, {});
  // Three entries are counted, but only the one scalar row that A_00 spans is filled, with a and
  // b: nz ends at 2 against nnz_ = 3.
  EXPECT_ASSERTION(Scalar S(A), "nz == nnz_");
}

namespace
{

// Each position (p, q) holds one entry at sparse (0, 0) whose number (l, c) is
// 1000 p + 100 q + 10 l + c + 1, so that the arrangement is one dense matrix.
double fullValue(int p, int q, int l, int c) { return 1000 * p + 100 * q + 10 * l + c + 1; }

// A plain number has no (l, c) access, so number views need this overload; it stores the value for
// l = c = 0.
void setFull(SparseBlockMatrix<double>& V, int p, int q)
{
  setBlock<double>(V(0, 0), 1, 1, {{0, 0, fullValue(p, q, 0, 0)}});
}

// M and N are deduced from the view's entry type, so a call gives only the position. At (p, q) =
// (2, 1), the number at (0, 2) is 2000 + 100 + 0 + 2 + 1 = 2103.
template<int M, int N>
void setFull(SparseBlockMatrix<B<M, N>>& V, int p, int q)
{
  B<M, N> entry;
  for (int l = 0; l < M; l++)
    for (int c = 0; c < N; c++)
      entry(l, c) = fullValue(p, q, l, c);
  setBlock<B<M, N>>(V(0, 0), 1, 1, {{0, 0, entry}});
}

// The dense matrix of an arrangement with the block sizes s: every row holds every column.
Arrays fullArrays(const std::vector<int>& s)
{
  // The same sizes serve for rows and columns, so the matrix is square: {1, 3, 2} gives 6 by 6
  // with 36 values.
  Arrays t;
  int size = 0;
  for (int sp : s)
    size += sp;
  t.m = t.n = size;
  t.row_ptr.push_back(0);
  for (int p = 0; p < (int)s.size(); p++)
    for (int l = 0; l < s[p]; l++)
    {
      // col runs on across the blocks while c restarts in each: with {1, 3, 2}, the first column
      // of block q = 2 is scalar column 4.
      for (int q = 0, col = 0; q < (int)s.size(); q++)
        for (int c = 0; c < s[q]; c++, col++)
        {
          t.col_ind.push_back(col);
          t.val.push_back(fullValue(p, q, l, c));
        }
      // The number of values so far is where the next row starts, so the last push gives the
      // total.
      t.row_ptr.push_back((int)t.val.size());
    }
  return t;
}

} // namespace

// Three different sizes, so that a height taken for a width, or a wrong block offset, changes the
// arrays.
TEST(ScalarMatrix_CRS_MatrixBlock, ThreeByThreeSizes132)
{
  BLA::MatrixBlock_3x3<G<R>,       G<B<1, 3>>, G<B<1, 2>>,
                       G<B<3, 1>>, G<B<3, 3>>, G<B<3, 2>>,
                       G<B<2, 1>>, G<B<2, 3>>, G<B<2, 2>>>
    A = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
  setFull(A.m00, 0, 0); setFull(A.m01, 0, 1); setFull(A.m02, 0, 2);
  setFull(A.m10, 1, 0); setFull(A.m11, 1, 1); setFull(A.m12, 1, 2);
  setFull(A.m20, 2, 0); setFull(A.m21, 2, 1); setFull(A.m22, 2, 2);
  expectArrays(Scalar(A), fullArrays({1, 3, 2}));
}

// Block rows 1 and 3 have equal sizes, and so do block columns 1 and 3; only the p and q parts of
// the values tell them apart. For example, scalar row 8 + 1 + 2 = 11 and column 8 + 1 + 6 = 15
// hold 2000 + 300 + 20 + 0 + 1 = 2321.
TEST(ScalarMatrix_CRS_MatrixBlock, FourByFourSizes8161)
{
  BLA::MatrixBlock_4x4<G<B<8, 8>>, G<B<8, 1>>, G<B<8, 6>>, G<B<8, 1>>,
                       G<B<1, 8>>, G<R>,       G<B<1, 6>>, G<R>,
                       G<B<6, 8>>, G<B<6, 1>>, G<B<6, 6>>, G<B<6, 1>>,
                       G<B<1, 8>>, G<R>,       G<B<1, 6>>, G<R>>
    A = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
         {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
  setFull(A.m00, 0, 0); setFull(A.m01, 0, 1); setFull(A.m02, 0, 2); setFull(A.m03, 0, 3);
  setFull(A.m10, 1, 0); setFull(A.m11, 1, 1); setFull(A.m12, 1, 2); setFull(A.m13, 1, 3);
  setFull(A.m20, 2, 0); setFull(A.m21, 2, 1); setFull(A.m22, 2, 2); setFull(A.m23, 2, 3);
  setFull(A.m30, 3, 0); setFull(A.m31, 3, 1); setFull(A.m32, 3, 2); setFull(A.m33, 3, 3);
  expectArrays(Scalar(A), fullArrays({8, 1, 6, 1}));
}
