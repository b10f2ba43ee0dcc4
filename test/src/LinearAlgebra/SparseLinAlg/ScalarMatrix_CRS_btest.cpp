// Flattening of sparse block matrices into one scalar compressed-row matrix: grids of
// number blocks from a table, blocks of dense entries, single sparse matrices, the row and
// column counts of grids, shapes that break the layout, and the Matrix Market text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "SparseBlockTestTools.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::SLA;
using slatest::array;
using slatest::setBlock;

namespace
{

typedef ScalarMatrix_CRS<int, double> Scalar;

struct Block
{
  int m, n;
  slatest::Entries<double> entries;
};

struct GridCase
{
  const char* name;
  std::vector<std::vector<Block>> grid; // block rows of blocks
  int m, n;
  std::vector<int> row_ptr, col_ind;
  std::vector<double> val;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

const double a = 1.5, b = -2, c = 3.25, d = 4, e = 5;

const GridCase gridCases[] = {
  {"TwoBlockColumns", {{{2, 2, {{0, 0, a}, {1, 1, b}}}, {2, 3, {{0, 2, c}}}}},
   2, 5, {0, 2, 3}, {0, 4, 1}, {a, c, b}},
  {"NoBlockColumns", {{}}, 0, 0, {0}, {}, {}},
  {"NothingStored", {{{1, 2, {}}, {1, 3, {}}}, {{2, 2, {}}, {2, 3, {}}}},
   3, 5, {0, 0, 0, 0}, {}, {}},
  {"EmptyBlockStillShifts", {{{2, 2, {{0, 0, a}}}, {2, 3, {}}, {2, 1, {{1, 0, b}, {0, 0, c}}}}},
   2, 6, {0, 2, 3}, {0, 5, 5}, {a, c, b}},
  {"BlockRowsFollowEachOther", {{{1, 2, {{0, 1, a}}}, {1, 1, {{0, 0, b}}}},
                                {{2, 2, {{1, 0, c}}}, {2, 1, {{0, 0, d}, {1, 0, e}}}}},
   3, 3, {0, 2, 3, 5}, {1, 2, 2, 0, 2}, {a, b, d, c, e}},
};

class ScalarMatrixGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ScalarMatrixGrid, GivesTheArrays)
{
  const GridCase& t = GetParam();
  const int rows = (int)t.grid.size();
  const int cols = rows > 0 ? (int)t.grid[0].size() : 0;
  DLA::MatrixD<SparseMatrix_CRS<double>> A(rows, cols);
  for (int i = 0; i < rows; i++)
    for (int j = 0; j < cols; j++)
      setBlock(A(i, j), t.grid[i][j].m, t.grid[i][j].n, t.grid[i][j].entries);

  Scalar S(A);
  EXPECT_EQ(S.m(), t.m);
  EXPECT_EQ(S.n(), t.n);
  EXPECT_EQ(S.nnz(), (int)t.val.size());
  EXPECT_EQ(S.size(), (long)t.m * t.n);
  EXPECT_EQ(array(S.get_row_ptr(), S.m() + 1), t.row_ptr);
  EXPECT_EQ(array(S.get_col_ind(), S.nnz()), t.col_ind);
  EXPECT_EQ(array(S.get_values(), S.nnz()), t.val);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScalarMatrixGrid, ::testing::ValuesIn(gridCases),
                         [](const ::testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

} // namespace

TEST(ScalarMatrix_CRS, GridWithoutBlockRowsIsRefused)
{
  DLA::MatrixD<SparseMatrix_CRS<double>> A(0, 2);
  EXPECT_ASSERTION(Scalar S(A), "A.m() > 0");
}

TEST(ScalarMatrix_CRS, EntryRowsBecomeScalarRows)
{
  // One 1 by 1 block storing the 2 by 2 entry with rows (p, q) and (r, s).
  typedef DLA::MatrixS<2, 2, double> Q;
  const Q entry = {{1, 2}, {3, 4}};
  DLA::MatrixD<SparseMatrix_CRS<Q>> A(1, 1);
  setBlock<Q>(A(0, 0), 1, 1, {{0, 0, entry}});

  Scalar S(A);
  EXPECT_EQ(S.m(), 2); EXPECT_EQ(S.n(), 2); EXPECT_EQ(S.nnz(), 4);
  EXPECT_EQ(array(S.get_row_ptr(), 3), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(array(S.get_col_ind(), 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(array(S.get_values(), 4), (std::vector<double>{1, 2, 3, 4}));

  // The single sparse matrix gives the same.
  Scalar T(A(0, 0));
  EXPECT_EQ(array(T.get_row_ptr(), 3), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(array(T.get_col_ind(), 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(array(T.get_values(), 4), (std::vector<double>{1, 2, 3, 4}));
}

TEST(ScalarMatrix_CRS, ThreeByTwoEntriesSpreadOverRowsAndColumns)
{
  // Entry e holds 100 (e + 1) + 10 l + c at (l, c): value number 6e + 2l + c of the block.
  typedef DLA::MatrixS<3, 2, double> Q;
  Q e0, e1;
  for (int l = 0; l < 3; l++)
    for (int c = 0; c < 2; c++)
    {
      e0(l, c) = 100 + 10 * l + c;
      e1(l, c) = 200 + 10 * l + c;
    }
  // Block column 0 is 2 wide (an empty 1 by 2 block), then a 1 by 3 block with entries
  // at sparse columns 2 and 0 (stored ascending: e1 at 0, e0 at 2).
  DLA::MatrixD<SparseMatrix_CRS<Q>> A(1, 2);
  setBlock<Q>(A(0, 0), 1, 2, {});
  setBlock<Q>(A(0, 1), 1, 3, {{0, 2, e0}, {0, 0, e1}});

  Scalar S(A);
  EXPECT_EQ(S.m(), 3); EXPECT_EQ(S.n(), 10); EXPECT_EQ(S.nnz(), 12);
  EXPECT_EQ(array(S.get_row_ptr(), 4), (std::vector<int>{0, 4, 8, 12}));
  const std::vector<int> cols = {4, 5, 8, 9};
  std::vector<int> col_ind;
  std::vector<double> val;
  for (int l = 0; l < 3; l++)
    for (int k = 0; k < 4; k++)
    {
      col_ind.push_back(cols[k]);
      val.push_back((k < 2 ? 200 : 100) + 10 * l + k % 2);
    }
  EXPECT_EQ(array(S.get_col_ind(), 12), col_ind);
  EXPECT_EQ(array(S.get_values(), 12), val);
}

TEST(ScalarMatrix_CRS, SingleMatrixWithoutEntries)
{
  SparseMatrix_CRS<DLA::MatrixS<2, 3, double>> A;
  setBlock<DLA::MatrixS<2, 3, double>>(A, 3, 2, {});
  Scalar S(A);
  EXPECT_EQ(S.m(), 6); EXPECT_EQ(S.n(), 6); EXPECT_EQ(S.nnz(), 0);
  EXPECT_EQ(S.get_row_ptr(), nullptr);
  EXPECT_EQ(S.get_col_ind(), nullptr);
  EXPECT_EQ(S.get_values(), nullptr);

  std::ostringstream text;
  S.writeMatrixMarket(text);
  EXPECT_EQ(text.str(), "%%MatrixMarket matrix coordinate real general\n6 6 0\n");
}

TEST(ScalarMatrix_CRS, RowAndColumnCountsAddUp)
{
  SparseMatrix_CRS<double> none;
  Scalar S(none);

  // First-column blocks of 2 and 3 rows, first-row blocks of 1 and 4 columns, M = N = 2.
  typedef DLA::MatrixS<2, 2, double> Q;
  DLA::MatrixD<SparseMatrix_CRS<Q>> A(2, 2);
  setBlock<Q>(A(0, 0), 2, 1, {});
  setBlock<Q>(A(0, 1), 2, 4, {});
  setBlock<Q>(A(1, 0), 3, 1, {});
  setBlock<Q>(A(1, 1), 5, 7, {});
  DLA::VectorD<int> rows(2), cols(2);
  S.getScalarRows(A, rows);
  S.getScalarCols(A, cols);
  EXPECT_EQ(rows[0], 4); EXPECT_EQ(rows[1], 6);
  EXPECT_EQ(cols[0], 2); EXPECT_EQ(cols[1], 8);
  EXPECT_EQ(S.m(), 10); EXPECT_EQ(S.n(), 10);

  DLA::MatrixD<SparseMatrix_CRS<double>> B(1, 1);
  setBlock(B(0, 0), 3, 5, {});
  DLA::VectorD<int> one(1);
  S.getScalarRows(B, one);
  EXPECT_EQ(one[0], 3);
  S.getScalarCols(B, one);
  EXPECT_EQ(one[0], 5);
  EXPECT_EQ(S.m(), 13); EXPECT_EQ(S.n(), 15);

  EXPECT_ASSERTION(S.getScalarRows(A, one), "A.m() == row_m.m()");
  EXPECT_ASSERTION(S.getScalarCols(A, one), "A.n() == col_n.m()");
}

TEST(ScalarMatrix_CRS, BlockTooShortForTheRowIsRefused)
{
  // The first block spans 3 rows; the second, with entries, only 1: row 1 is not read
  // from it.
  DLA::MatrixD<SparseMatrix_CRS<double>> A(1, 2);
  setBlock(A(0, 0), 3, 1, {{2, 0, a}});
  setBlock(A(0, 1), 1, 1, {{0, 0, b}});
  EXPECT_ASSERTION_DETAIL(Scalar S(A), "k >= 0 && k < B.m() && l >= 0 && l < M", "with k=1, l=0, B.m()=1");
}

TEST(ScalarMatrix_CRS, MatrixMarketText)
{
  // The two-block example with values at and below the zero threshold.
  struct Case { double a, c, b; const char* lines; };
  const Case cases[] = {
    {1e-13, -5e-13, 1e-12,
     "1 1 0.0000000000000000e+00\n1 5 0.0000000000000000e+00\n2 2 9.9999999999999998e-13\n"},
    {-2.5, 9.99e-13, -1e-12,
     "1 1 -2.5000000000000000e+00\n1 5 0.0000000000000000e+00\n2 2 -9.9999999999999998e-13\n"},
    {1.0 / 3, 0, 12345.678,
     "1 1 3.3333333333333331e-01\n1 5 0.0000000000000000e+00\n2 2 1.2345678000000000e+04\n"},
  };
  for (const Case& t : cases)
  {
    DLA::MatrixD<SparseMatrix_CRS<double>> A(1, 2);
    setBlock(A(0, 0), 2, 2, {{0, 0, t.a}, {1, 1, t.b}});
    setBlock(A(0, 1), 2, 3, {{0, 2, t.c}});
    Scalar S(A);
    std::ostringstream text;
    S.writeMatrixMarket(text);
    EXPECT_EQ(text.str(), std::string("%%MatrixMarket matrix coordinate real general\n2 5 3\n") + t.lines);

    const varntest::ScratchFolder folder("scalarmatrix_btest");
    const std::string file = folder.file("ScalarMatrix_CRS_MatrixMarket.mtx");
    S.writeMatrixMarketFile(file);
    std::ifstream in(file);
    std::stringstream back;
    back << in.rdbuf();
    EXPECT_EQ(back.str(), text.str());
  }
}

TEST(ScalarMatrix_CRS, UnwritableMatrixMarketFileIsReported)
{
  DLA::MatrixD<SparseMatrix_CRS<double>> A(1, 1);
  setBlock(A(0, 0), 1, 1, {{0, 0, a}});
  Scalar S(A);
  const std::string file = "no_such_folder/matrix.mtx";
  try
  {
    S.writeMatrixMarketFile(file);
    ADD_FAILURE() << "no exception";
  }
  catch (const RuntimeException& x)
  {
    EXPECT_EQ(x.message(), "Cannot open the Matrix Market file \"no_such_folder/matrix.mtx\" for writing");
  }
}

TEST(ScalarMatrix_CRS, CountsBeyondTheIndexTypeAreRefused)
{
  // Column counts cost no storage: 3e8 sparse columns of 8-wide entries, and two blocks
  // of 1.2e9 columns each, are 2.4e9 scalar columns.
  typedef DLA::MatrixS<8, 8, double> Q;
  SparseMatrix_CRS<Q> wide;
  setBlock<Q>(wide, 1, 300000000, {});
  EXPECT_ASSERTION_DETAIL(Scalar S(wide), "count <= std::numeric_limits<INT>::max()",
                          "with the scalar column count 2400000000");

  DLA::MatrixD<SparseMatrix_CRS<double>> A(1, 2);
  setBlock(A(0, 0), 1, 1200000000, {{0, 0, a}});
  setBlock(A(0, 1), 1, 1200000000, {});
  EXPECT_ASSERTION_DETAIL(Scalar S(A), "count <= std::numeric_limits<INT>::max()",
                          "with the scalar column count 2400000000");
}
