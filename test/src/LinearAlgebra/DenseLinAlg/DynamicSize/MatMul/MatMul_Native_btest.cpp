// The native product: the grouping of each kind of entry product, empty sizes, the
// zero scale, strided results, and the size and alias checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "Surreal/SurrealS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

// Runs the two entry points of the native product on small hand-made views: plus adds s*ML*MR to
// the result, while value clears the result first. Many sums are compared with EXPECT_EQ rather
// than a tolerance, because the order in which numbers are multiplied, scaled and added is part of
// what is pinned down, and another grouping may round differently. The refusal tests match the
// text of the failed condition, which also tells which layer refused: names in capitals (ML, MR)
// belong to the check on whole views, lower-case ones (ml, mr) to the product of single entries.
typedef MatMul_Native<double, double, double> NativeReal;
typedef MatrixS<2, 2, double> M22;
typedef VectorS<2, double> V2;

TEST(MatMul_Native, NumbersGroupAsProductThenScale)
{
  double a[3] = {0.1, 0.2, 0.3}, b[3] = {0.7, 1.1, 1.3}, r = 0.1;
  MatrixDView<double> ML(a, 1, 3), MR(b, 3, 1), res(&r, 1, 1);
  NativeReal::plus(ML, MR, 0.3, res);
  // The old value 0.1 comes first and each term is (a*b)*s, added from left to right. Forming
  // a*(b*s), or summing the terms before adding them to r, can change the last bit.
  EXPECT_EQ(r, ((0.1 + (a[0]*b[0])*0.3) + (a[1]*b[1])*0.3) + (a[2]*b[2])*0.3);
}

TEST(MatMul_Native, EmptySizes)
{
  double a = 1, b = 1, r[4] = {1, 2, 3, 4};
  // The inner size is 0, so the 2x2 result is an empty sum: plus must leave it as it was and value
  // must write zeros.
  MatrixDView<double> ML(&a, 2, 0), MR(&b, 0, 2), res(r, 2, 2);
  NativeReal::plus(ML, MR, 1.0, res);
  EXPECT_EQ(r[3], 4);
  NativeReal::value(ML, MR, 1.0, res);
  for (double x : r) EXPECT_EQ(x, 0);

  // no rows: the checks run, nothing is written
  double c[2] = {5, 5};
  // The product of 0x1 and 1x2 is 0x2, so res0 fits, while bad0 with its 3 columns must be refused
  // although it has no row to write.
  MatrixDView<double> L0(&a, 0, 1), R0(c, 1, 2), res0(r, 0, 2);
  NativeReal::value(L0, R0, 1.0, res0);
  MatrixDView<double> bad0(r, 0, 3);
  EXPECT_ASSERTION(NativeReal::plus(L0, R0, 1.0, bad0), "res.n() == MR.n()");
}

TEST(MatMul_Native, ZeroScaleSkipsNothing)
{
  const double inf = std::numeric_limits<double>::infinity();
  double a[2] = {inf, 1}, b[2] = {1, 1}, r = 0;
  MatrixDView<double> ML(a, 1, 2), MR(b, 2, 1), res(&r, 1, 1);
  NativeReal::plus(ML, MR, 0.0, res);
  // inf*1*0 is NaN. A shortcut that returned early for a zero scale would leave r at 0.
  EXPECT_TRUE(std::isnan(r));

  VectorS<3, double> x[1];
  x[0] = {1, inf, 2};
  double w = 0;
  VectorS<3, double> y[1];
  MatrixDView<double> W(&w, 1, 1);
  MatrixDView<VectorS<3, double>> X(x, 1, 1), Y(y, 1, 1);
  // Here the zero is the left number instead of the scale. 0*{1, inf, 2} gives {0, NaN, 0}, so a
  // zero entry of ML may not be skipped either.
  MatMul_Native<double, VectorS<3, double>, VectorS<3, double>>::value(W, X, 1.0, Y);
  EXPECT_EQ(y[0][0], 0);
  EXPECT_TRUE(std::isnan(y[0][1]));
}

TEST(MatMul_Native, StridedResultKeepsItsGaps)
{
  double a[4] = {1, 2, 3, 4};
  V2 x[2], y[6];
  x[0] = {1, 0}; x[1] = {0, 1};
  for (V2& e : y) e = -9.0;
  MatrixDView<double> ML(a, 2, 2);
  // With stride 3 the two rows of res are y[0] and y[3]; the other four elements are gaps. The
  // right entries are the unit vectors, so each result entry shows one row of ML: {1, 2} and {3,
  // 4}.
  MatrixDView<V2> MR(x, 2, 1), res(y, 2, 1, 3);
  MatMul_Native<double, V2, V2>::value(ML, MR, 1.0, res);
  EXPECT_EQ(y[0][0], 1); EXPECT_EQ(y[0][1], 2);
  EXPECT_EQ(y[3][0], 3); EXPECT_EQ(y[3][1], 4);
  // Both the clearing step of value and the sum have to step by the stride; clearing six
  // consecutive elements would wipe the -9 markers.
  for (int k : {1, 2, 4, 5}) { EXPECT_EQ(y[k][0], -9); EXPECT_EQ(y[k][1], -9); }
}

TEST(MatMul_Native, SizeAndAliasChecks)
{
  double a[4] = {1, 2, 3, 4}, b[4] = {1, 1, 1, 1}, r[4] = {7, 7, 7, 7};
  MatrixDView<double> A(a, 2, 2), B(b, 2, 2), R(r, 2, 2), R1(r, 1, 2), R3(r, 2, 1);
  EXPECT_ASSERTION(NativeReal::plus(A, B, 1.0, R1), "res.m() == ML.m()");
  EXPECT_ASSERTION(NativeReal::plus(A, B, 1.0, R3), "res.n() == MR.n()");
  // B3 has one column and R21 is 2x1, so both result sizes agree and only the inner sizes, 2
  // against 3, can fail.
  MatrixDView<double> B3(b, 3, 1), R21(r, 2, 1);
  EXPECT_ASSERTION(NativeReal::plus(A, B3, 1.0, R21), "ML.n() == MR.m()");
  // None of the three refused calls wrote anything: the size checks of plus run before the first
  // sum.
  EXPECT_EQ(r[0], 7);
  EXPECT_ASSERTION(NativeReal::plus(A, B, 1.0, A), "res.ID() != ML.ID()");
  EXPECT_ASSERTION(NativeReal::plus(A, B, 1.0, B), "res.ID() != MR.ID()");
  EXPECT_EQ(a[0], 1); EXPECT_EQ(b[0], 1);

  // value clears its result before the failing check
  EXPECT_ASSERTION(NativeReal::value(A, B, 1.0, R3), "res.n() == MR.n()");
  // R3 is a 2x1 view with stride 1, so it covers r[0] and r[1] only. These were cleared before the
  // check fired, and r[2] outside the view keeps its 7.
  EXPECT_EQ(r[0], 0); EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[2], 7);
}

// Rows of blocks, vectors or numbers times the matching columns.
TEST(MatMul_Native, RowKinds)
{
  // A row of numbers sums its term apart: 1e16 + 2 exactly.
  {
    // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16. Adding the two products of 1
    // one at a time would lose both; summing them first to 2 gives the next double.
    MatrixS<1, 2, double> l[1]; VectorS<2, double> c[1]; double y = 1e16;
    l[0] = {{1, 1}}; c[0] = {1, 1};
    MatrixDView<MatrixS<1, 2, double>> ML(l, 1, 1);
    MatrixDView<VectorS<2, double>> MR(c, 1, 1);
    MatrixDView<double> res(&y, 1, 1);
    MatMul_Native<MatrixS<1, 2, double>, VectorS<2, double>, double>::plus(ML, MR, 1.0, res);
    EXPECT_EQ(y, 1e16 + 2);

    // -0 plus a term of -0 products gives +0
    l[0] = {{-0.0, -0.0}};
    // -0 + t is +0 only when t is +0, so the separately summed term may not come out as -0.
    // EXPECT_EQ treats both zeros as equal, hence the signbit test.
    y = -0.0;
    MatMul_Native<MatrixS<1, 2, double>, VectorS<2, double>, double>::plus(ML, MR, 1.0, res);
    EXPECT_EQ(y, 0.0);
    EXPECT_FALSE(std::signbit(y));
  }
  // A one-entry static result adds the product itself: -0 stays -0.
  {
    MatrixS<1, 1, double> l[1]; VectorS<1, double> c[1], y[1];
    l[0] = -0.0; c[0] = 1.0; y[0] = -0.0;
    MatrixDView<MatrixS<1, 1, double>> ML(l, 1, 1);
    MatrixDView<VectorS<1, double>> MR(c, 1, 1), res(y, 1, 1);
    MatMul_Native<MatrixS<1, 1, double>, VectorS<1, double>, VectorS<1, double>>::plus(ML, MR, 1.0, res);
    EXPECT_TRUE(std::signbit(y[0][0]));
    // The inner parentheses keep the commas of the template arguments from splitting the macro's
    // argument. MR can stand in as the result because both have the type VectorS<1, double>.
    EXPECT_ASSERTION((MatMul_Native<MatrixS<1, 1, double>, VectorS<1, double>, VectorS<1, double>>::plus(ML, MR, 1.0, MR)),
                     "res.ID() != MR.ID()");
  }
  // Blocks times blocks add product by product: 1e16 stays.
  {
    MatrixS<1, 2, M22> l[1]; VectorS<2, M22> c[1]; M22 y[1];
    l[0] = M22(0.0); c[0] = M22(0.0);
    l[0](0, 0)(0, 0) = 1; l[0](0, 1)(0, 0) = 1;
    c[0][0](0, 0) = 1; c[0][1](0, 0) = 1;
    // Each product contributes 1 to this entry. Added singly, both are rounded away, where the row
    // of numbers above reaches 1e16 + 2.
    y[0] = 0.0; y[0](0, 0) = 1e16;
    MatrixDView<MatrixS<1, 2, M22>> ML(l, 1, 1);
    MatrixDView<VectorS<2, M22>> MR(c, 1, 1);
    MatrixDView<M22> res(y, 1, 1);
    MatMul_Native<MatrixS<1, 2, M22>, VectorS<2, M22>, M22>::plus(ML, MR, 1.0, res);
    EXPECT_EQ(y[0](0, 0), 1e16);

    // a result laid over the first left block is refused by the block product
    MatrixDView<M22> over(&l[0](0, 0), 1, 1);
    EXPECT_ASSERTION((MatMul_Native<MatrixS<1, 2, M22>, VectorS<2, M22>, M22>::plus(ML, MR, 1.0, over)),
                     "res.ID() != ml.ID()");
    // The refusal comes before the block is written, so the left operand is intact.
    EXPECT_EQ(l[0](0, 0)(0, 0), 1);
  }
  // Blocks times numbers: s meets the number first.
  {
    MatrixS<1, 2, M22> l[1]; VectorS<2, double> c[1]; M22 y[1];
    l[0](0, 0) = {{0.1, 0.2}, {0.3, 0.4}};
    l[0](0, 1) = {{0.7, 1.1}, {1.3, 1.7}};
    c[0] = {0.3, 0.6};
    y[0] = 0.5;
    const double s = 0.9;
    MatrixDView<MatrixS<1, 2, M22>> ML(l, 1, 1);
    MatrixDView<VectorS<2, double>> MR(c, 1, 1);
    MatrixDView<M22> res(y, 1, 1);
    MatMul_Native<MatrixS<1, 2, M22>, VectorS<2, double>, M22>::plus(ML, MR, s, res);
    // For entry 0, in exact arithmetic: 0.5 + 0.1*(0.3*0.9) + 0.7*(0.6*0.9) = 0.5 + 0.027 + 0.378
    // = 0.905.
    for (int e = 0; e < 4; e++)
      EXPECT_EQ(y[0].data()[e], (0.5 + l[0](0, 0).data()[e]*(0.3*s)) + l[0](0, 1).data()[e]*(0.6*s)) << e;
  }
  // The rectangular blocks: the 3-vector of a one-entry result.
  {
    typedef MatrixS<3, 2, double> M32;
    MatrixS<1, 2, M32> l[1]; VectorS<2, V2> c[1]; VectorS<1, VectorS<3, double>> y[1];
    l[0](0, 0) = {{1, 2}, {3, 4}, {5, 6}};
    l[0](0, 1) = {{1, 0}, {0, 1}, {1, 1}};
    // The first block gives {3, 7, 11} and the second {2, 3, 5}, together {5, 10, 16}.
    c[0][0] = {1, 1}; c[0][1] = {2, 3};
    MatrixDView<MatrixS<1, 2, M32>> ML(l, 1, 1);
    MatrixDView<VectorS<2, V2>> MR(c, 1, 1);
    MatrixDView<VectorS<1, VectorS<3, double>>> res(y, 1, 1);
    MatMul_Native<MatrixS<1, 2, M32>, VectorS<2, V2>, VectorS<1, VectorS<3, double>>>::value(ML, MR, 1.0, res);
    EXPECT_EQ(y[0][0][0], 5); EXPECT_EQ(y[0][0][1], 10); EXPECT_EQ(y[0][0][2], 16);
  }
}

// Small matrices times vectors, matrices, rows and columns.
TEST(MatMul_Native, MatrixKinds)
{
  // column times row, two terms, each product of numbers scaled on its own
  {
    MatrixS<2, 1, double> l[2]; MatrixS<1, 2, double> r[2]; M22 y[1];
    l[0] = {{0.1}, {0.3}}; l[1] = {{0.7}, {1.1}};
    r[0] = {{1.3, 1.7}}; r[1] = {{1.9, 2.3}};
    y[0] = 0.25;
    const double s = 0.3;
    MatrixDView<MatrixS<2, 1, double>> ML(l, 1, 2);
    MatrixDView<MatrixS<1, 2, double>> MR(r, 2, 1);
    MatrixDView<M22> res(y, 1, 1);
    MatMul_Native<MatrixS<2, 1, double>, MatrixS<1, 2, double>, M22>::plus(ML, MR, s, res);
    // ML is 1x2 and MR 2x1, so y is the sum of two outer products. Entry (0, 1) is about 0.25 +
    // (0.1*1.7)*0.3 + (0.7*2.3)*0.3 = 0.784.
    for (int a = 0; a < 2; a++)
      for (int z = 0; z < 2; z++)
        EXPECT_EQ(y[0](a, z), (0.25 + (l[0](a, 0)*r[0](0, z))*s) + (l[1](a, 0)*r[1](0, z))*s);

    // a result over the first left entry is caught by the entry product
    MatrixDView<M22> over(reinterpret_cast<M22*>(l), 1, 1);
    EXPECT_ASSERTION((MatMul_Native<MatrixS<2, 1, double>, MatrixS<1, 2, double>, M22>::plus(ML, MR, s, over)),
                     "res.ID() != ml.ID()");
  }
  // block matrix times column of vectors, 2 x 2 blocks
  {
    typedef MatrixS<2, 2, M22> L22; typedef VectorS<2, V2> C22;
    L22 l[1]; C22 r[1], y[1];
    const double vals[16] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};
    for (int e = 0; e < 16; e++) reinterpret_cast<double*>(l)[e] = vals[e];
    r[0][0] = {0.3, 0.7}; r[0][1] = {1.1, 1.3};
    y[0] = V2(0.5);
    const double s = 0.9;
    MatrixDView<L22> ML(l, 1, 1);
    MatrixDView<C22> MR(r, 1, 1), res(y, 1, 1);
    MatMul_Native<L22, C22, C22>::plus(ML, MR, s, res);
    for (int a = 0; a < 2; a++)
      for (int x = 0; x < 2; x++)
      {
        // The expected sum starts from the old entry and adds the scaled products one by one
        // across both blocks of the row. A subtotal per block would be a different grouping.
        double e = 0.5;
        for (int p = 0; p < 2; p++)
          for (int q = 0; q < 2; q++)
            e += (l[0](a, p)(x, q)*r[0][p][q])*s;
        EXPECT_EQ(y[0][a][x], e);
      }
  }
  // square matrices: both whole-view checks
  {
    M22 a[1], b[1];
    a[0] = 1.0; b[0] = 1.0;
    MatrixDView<M22> A(a, 1, 1), B(b, 1, 1);
    EXPECT_ASSERTION((MatMul_Native<M22, M22, M22>::plus(A, B, 1.0, A)), "res.ID() != ML.ID()");
    EXPECT_ASSERTION((MatMul_Native<M22, M22, M22>::plus(A, B, 1.0, B)), "res.ID() != MR.ID()");
  }
  // the rectangular members with and without a whole-view check
  {
    MatrixS<8, 4, double> l[1]; MatrixS<4, 1, double> r[1];
    l[0] = 1.0; r[0] = 1.0;
    MatrixDView<MatrixS<8, 4, double>> ML(l, 1, 1);
    MatrixDView<MatrixS<4, 1, double>> MR(r, 1, 1);
    MatrixDView<MatrixS<8, 1, double>> over(reinterpret_cast<MatrixS<8, 1, double>*>(r), 1, 1);
    EXPECT_ASSERTION((MatMul_Native<MatrixS<8, 4, double>, MatrixS<4, 1, double>, MatrixS<8, 1, double>>::plus(ML, MR, 1.0, over)),
                     "res.ID() != mr.ID()");
    // Unlike the 8x4 product above, which is refused by the entry product, this one has to be
    // refused by the check on whole views.
    MatrixS<8, 8, double> l8[1]; MatrixS<8, 1, double> r8[1];
    MatrixDView<MatrixS<8, 8, double>> ML8(l8, 1, 1);
    MatrixDView<MatrixS<8, 1, double>> MR8(r8, 1, 1);
    EXPECT_ASSERTION((MatMul_Native<MatrixS<8, 8, double>, MatrixS<8, 1, double>, MatrixS<8, 1, double>>::plus(ML8, MR8, 1.0, MR8)),
                     "res.ID() != MR.ID()");
  }
}

// Columns of numbers or blocks times one-entry holders.
TEST(MatMul_Native, VectorKinds)
{
  {
    V2 l[1], y[1]; MatrixS<1, 1, double> r[1];
    l[0] = {1, 2}; r[0] = 3.0;
    MatrixDView<V2> ML(l, 1, 1), res(y, 1, 1);
    MatrixDView<MatrixS<1, 1, double>> MR(r, 1, 1);
    MatMul_Native<V2, MatrixS<1, 1, double>, V2>::value(ML, MR, 0.5, res);
    // {1, 2} * 3 * 0.5 = {1.5, 3}; y needs no starting value because value clears it.
    EXPECT_EQ(y[0][0], 1.5); EXPECT_EQ(y[0][1], 3);
    EXPECT_ASSERTION((MatMul_Native<V2, MatrixS<1, 1, double>, V2>::plus(ML, MR, 0.5, ML)), "res.ID() != ML.ID()");
  }
  {
    VectorS<2, M22> l[1]; MatrixS<1, 1, V2> r[1]; VectorS<2, V2> y[1];
    // The blocks are the identity and twice the identity, so the single held vector {1, 1} must
    // come back once as it is and once doubled.
    l[0][0] = {{1, 0}, {0, 1}}; l[0][1] = {{2, 0}, {0, 2}};
    r[0](0, 0) = {1, 1};
    y[0] = V2(0.0);
    MatrixDView<VectorS<2, M22>> ML(l, 1, 1);
    MatrixDView<MatrixS<1, 1, V2>> MR(r, 1, 1);
    MatrixDView<VectorS<2, V2>> res(y, 1, 1);
    MatMul_Native<VectorS<2, M22>, MatrixS<1, 1, V2>, VectorS<2, V2>>::plus(ML, MR, 1.0, res);
    EXPECT_EQ(y[0][0][0], 1); EXPECT_EQ(y[0][0][1], 1);
    EXPECT_EQ(y[0][1][0], 2); EXPECT_EQ(y[0][1][1], 2);
  }
}

// A matrix of numbers applied to columns of blocks.
TEST(MatMul_Native, ScalarKinds)
{
  // s meets the left number first: (y + (a*s)*x0) + (b*s)*x1
  {
    double l[2] = {0.1, 0.7};
    V2 r[2], y[1];
    r[0] = {0.3, 1.1}; r[1] = {1.3, 0.9};
    y[0] = {0.2, 0.4};
    const double s = 0.3;
    MatrixDView<double> ML(l, 1, 2);
    MatrixDView<V2> MR(r, 2, 1), res(y, 1, 1);
    MatMul_Native<double, V2, V2>::plus(ML, MR, s, res);
    // The scale goes into the left number before it meets the vector, unlike the
    // number-times-number product, which scales a*b.
    EXPECT_EQ(y[0][0], (0.2 + (0.1*s)*0.3) + (0.7*s)*1.3);
    EXPECT_EQ(y[0][1], (0.4 + (0.1*s)*1.1) + (0.7*s)*0.9);
  }
  // derivative numbers: each derivative like the value
  {
    double l[1] = {3};
    SurrealS<2> r[1], y[1];
    r[0].deriv(0) = 1; r[0].deriv(1) = -2; r[0].value() = 5;
    y[0] = 1.0;
    MatrixDView<double> ML(l, 1, 1);
    MatrixDView<SurrealS<2>> MR(r, 1, 1), res(y, 1, 1);
    MatMul_Native<double, SurrealS<2>, SurrealS<2>>::plus(ML, MR, 2.0, res);
    // The factor is 3*2 = 6: the derivatives 1 and -2 become 6 and -12 on top of zero, and the
    // value becomes 1 + 5*6 = 31.
    EXPECT_EQ(y[0].deriv(0), 6); EXPECT_EQ(y[0].deriv(1), -12); EXPECT_EQ(y[0].value(), 31);
  }
  // symmetric matrices: the three stored numbers
  {
    double l[1] = {2};
    MatrixSymS<2, double> r[1], y[1];
    r[0] = {{1}, {2, 3}};
    y[0] = 0.0;
    MatrixDView<double> ML(l, 1, 1);
    MatrixDView<MatrixSymS<2, double>> MR(r, 1, 1), res(y, 1, 1);
    MatMul_Native<double, MatrixSymS<2, double>, MatrixSymS<2, double>>::value(ML, MR, 1.0, res);
    // The off-diagonal number is stored once, so (1, 0) and (0, 1) both read 2*2 = 4.
    EXPECT_EQ(y[0](0, 0), 2); EXPECT_EQ(y[0](1, 0), 4); EXPECT_EQ(y[0](0, 1), 4); EXPECT_EQ(y[0](1, 1), 6);
  }
  // a result that begins where MR begins: refused, value has cleared it
  {
    double l[1] = {2};
    V2 r[1];
    r[0] = {1, 1};
    MatrixDView<double> ML(l, 1, 1);
    MatrixDView<V2> MR(r, 1, 1);
    EXPECT_ASSERTION((MatMul_Native<double, V2, V2>::value(ML, MR, 1.0, MR)), "res.ID() != MR.ID()");
    EXPECT_EQ(r[0][0], 0);
  }
  // vectors of vectors: an MR view one row into res trips the entry's own check
  {
    typedef VectorS<2, V2> VV;
    double l[2] = {1, 1};
    VV store[2];
    store[0] = V2(1.0); store[1] = V2(2.0);
    MatrixDView<double> ML(l, 2, 1);
    // res starts at store[0] and MR at store[1], so their IDs differ and the check on whole views
    // passes although they overlap.
    MatrixDView<VV> res(store, 2, 1), MR(store + 1, 1, 1);
    EXPECT_ASSERTION((MatMul_Native<double, VV, VV>::plus(ML, MR, 1.0, res)), "ID() != res.ID()");
    // Row 0 was already finished, 1 + 1*2 = 3, when row 1 met itself as operand and was refused;
    // store[1] therefore still holds 2.
    EXPECT_EQ(store[0][0][0], 3);
    EXPECT_EQ(store[1][0][0], 2);
  }
}
