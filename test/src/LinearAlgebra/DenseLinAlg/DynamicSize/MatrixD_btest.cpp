// Owning dynamic matrices and vectors: sizes, entries that own storage, assignment of
// products and inverses, and the failures of each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "Surreal/SurrealS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

namespace
{
// Runs run-time sized matrices and vectors through construction, element access and assignment
// from expressions. A product or an InverseD only describes the work; assigning it to a target
// sizes an empty target, or demands a matching shape from one that already has entries, and then
// writes the result. Factorisation and solve thus run inside the assignment, so their exceptions
// come out of it too. Refusals are recognised by the condition text in the message, and several
// tests then look at the target to see what the failure left there.
typedef MatrixInverse<MatrixDLUSolver, MatrixDView<double>> InverseD;

// Row by row, so {1, 2, 3, 4, 5, 6} in a 3 by 2 matrix puts 3 at (1, 0). The list must hold at
// least m*n values, because the iterator is not compared with the end.
void fill(MatrixDView<double>& A, std::initializer_list<double> v)
{
  auto it = v.begin();
  for (int i = 0; i < A.m(); i++)
    for (int j = 0; j < A.n(); j++)
      A(i, j) = *it++;
}
}

TEST(MatrixD, SizesAndEmptyShapes)
{
  MatrixD<double> A(2, 3);
  EXPECT_EQ(A.m(), 2); EXPECT_EQ(A.n(), 3); EXPECT_EQ(A.stride(), 3);
  MatrixD<double> B(0, 5);
  EXPECT_EQ(B.m(), 0); EXPECT_EQ(B.n(), 5);
  VectorD<double> v(0);
  EXPECT_EQ(v.m(), 0); EXPECT_EQ(v.n(), 1);
  VectorD<int> iv(4);
  EXPECT_EQ(iv.m(), 4); EXPECT_EQ(iv.stride(), 1);

  // One negative count gives a negative number of entries, here -3, and the array allocation
  // raises. Since -1 also violates m_ >= 0, the exception type shows that the allocation comes
  // before that check.
  EXPECT_THROW(MatrixD<double>(-1, 3), std::bad_array_new_length);
  EXPECT_THROW(VectorD<double>(-2), std::bad_array_new_length);
  // Two negative counts multiply to a positive 6, so the allocation has nothing to object to and
  // the sign check must catch them.
  EXPECT_ASSERTION(MatrixD<double>(-2, -3), "m_ >= 0");
}

TEST(MatrixD, EntryCountsBeyondAnIntAreRefused)
{
  const int big = std::numeric_limits<int>::max();
  struct Case { int m, n; const char* detail; };
  // 46341 is the smallest side whose square, 2147488281, exceeds the largest int, 2147483647. In
  // 32 bits 65536*65536 would wrap to 0 and 2147483647*2 to -2, so the product has to be formed in
  // a wider type. Two counts of -65536 also give 2^32 and meet this check first.
  const Case cases[] = {
    {65536, 65536, "A 65536 by 65536 dense matrix has more entries than an int can count"},
    {46341, 46341, "A 46341 by 46341 dense matrix has more entries than an int can count"},
    {big, 2, "A 2147483647 by 2 dense matrix has more entries than an int can count"},
    {2, big, "A 2 by 2147483647 dense matrix has more entries than an int can count"},
    {-65536, -65536, "A -65536 by -65536 dense matrix has more entries than an int can count"},
  };
  for (const Case& c : cases)
    EXPECT_ASSERTION_DETAIL(MatrixD<double>(c.m, c.n), "entries <= std::numeric_limits<int>::max()", c.detail);

  // No entries at all, whatever the other count.
  MatrixD<double> wide(0, big), tall(big, 0);
  EXPECT_EQ(wide.n(), big);
  EXPECT_EQ(tall.m(), big);

  // Operands of one row or column each whose product has 2^32 entries: the empty target
  // refuses the size instead of taking a wrapped one.
  MatrixD<double> column(65536, 1), row(1, 65536);
  for (int i = 0; i < 65536; i++)
    column(i, 0) = row(0, i) = 1;
  MatrixD<double> C;
  EXPECT_ASSERTION_DETAIL(C = column*row, "entries <= std::numeric_limits<int>::max()",
                          "A 65536 by 65536 dense matrix has more entries than an int can count");
  // The refusal comes before the target changes: it still has no rows and no storage.
  EXPECT_EQ(C.m(), 0);
  EXPECT_EQ(C.ID(), nullptr);
}

TEST(MatrixD, BlockEntriesAreBuiltAndFreed)
{
  MatrixD<SLA::SparseNonZeroPattern<double>> P(2, 2);
  EXPECT_EQ(P(1, 1).m(), 0);
  P(0, 1) = SLA::SparseMatrixSize(3, 4);
  // Row 2 and column 3 are the last valid indices of the 3 by 4 size just assigned.
  P(0, 1).add(2, 3);
  EXPECT_EQ(P(0, 1).row(2).count(3), 1u);

  MatrixD<SLA::SparseMatrix_CRS<double>> S(1, 2);
  EXPECT_EQ(S(0, 1).nnz(), 0);
}

TEST(MatrixD, NestedListOfSizes)
{
  // The outer list holds rows, the next level entries, and the innermost pair is one entry's m and
  // n: S(1, 0) is {5, 6}.
  MatrixD<SLA::SparseMatrixSize> S = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
  EXPECT_EQ(S.m(), 2); EXPECT_EQ(S.n(), 2);
  EXPECT_EQ(S(1, 0).m(), 5); EXPECT_EQ(S(1, 0).n(), 6);
  EXPECT_EQ(S(0, 1).n(), 4);

  // The declaration sits in a lambda because the preprocessor would split a macro argument at the
  // commas inside braces.
  auto ragged = []() { MatrixD<SLA::SparseMatrixSize> R = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}, {9, 10}}}; };
  EXPECT_ASSERTION(ragged(), "(int)(*i).size() == n_");
  auto three = []() { MatrixD<SLA::SparseMatrixSize> R = {{{1, 2, 3}}}; };
  EXPECT_ASSERTION(three(), "s.size() == 2");
}

TEST(VectorD, SparseBlocksFromSizes)
{
  VectorD<SLA::SparseVectorSize> sizes(3);
  // The middle size of 0 checks that an empty block may stand between filled ones.
  sizes[0] = 3; sizes[1] = 0; sizes[2] = 2;
  VectorD<SLA::SparseVector<double>> x(sizes);
  ASSERT_EQ(x.m(), 3);
  EXPECT_EQ(x[0].m(), 3); EXPECT_EQ(x[1].m(), 0); EXPECT_EQ(x[2].m(), 2);
  x = 1.0;
  EXPECT_EQ(x[2][1], 1.0);

  VectorD<SLA::SparseVector<SurrealS<6>>> xs(sizes);
  EXPECT_EQ(xs[0].m(), 3);
  EXPECT_EQ(xs[2].m(), 2);
}

TEST(VectorD, ProductOfNumbers)
{
  MatrixD<double> A(3, 2);
  fill(A, {1, 2, 3, 4, 5, 6});
  // With b = (1, -1) each result entry is a row's first value minus its second, hence -1 three
  // times.
  VectorD<double> b(2);
  b[0] = 1; b[1] = -1;

  VectorD<double> y;            // empty: sized by the assignment
  y = A*b;
  ASSERT_EQ(y.m(), 3);
  EXPECT_EQ(y[0], -1); EXPECT_EQ(y[1], -1); EXPECT_EQ(y[2], -1);

  // A vector that already has two entries is not resized to take a product of three rows.
  VectorD<double> z(2);
  EXPECT_ASSERTION(z = A*b, "m_ == Tree.m()");
  // No assignment is needed here: forming the product of two 3 by 2 matrices already compares 2
  // columns with 3 rows.
  EXPECT_ASSERTION(A*A, "ML.n() == MR.m()");

  MatrixD<double> C;
  C = A*b;                      // an empty matrix takes the product's shape
  EXPECT_EQ(C.m(), 3); EXPECT_EQ(C.n(), 1);
}

TEST(VectorD, ProductOfBlocks)
{
  MatrixD<double> A(2, 2);
  fill(A, {1, 2, 3, 4});
  VectorD<VectorS<2, double>> b(2);
  // Unit vectors as blocks make result block i equal to row i of A: y[0] = 1*(1, 0) + 2*(0, 1) =
  // (1, 2).
  b[0] = {1, 0}; b[1] = {0, 1};
  VectorD<VectorS<2, double>> y(2);
  y = A*b;
  EXPECT_EQ(y[0][0], 1); EXPECT_EQ(y[0][1], 2);
  EXPECT_EQ(y[1][0], 3); EXPECT_EQ(y[1][1], 4);

  VectorD<MatrixSymS<3, double>> t(2), r;
  t[0] = 1.0; t[1] = 2.0;
  // The empty r takes two blocks, and each entry of r[1] is 3*1 + 4*2 = 11.
  r = A*t;
  EXPECT_EQ(r.m(), 2);
  EXPECT_EQ(r[1](2, 0), 11);

  VectorD<VectorS<3, VectorS<4, double>>> n(2), rn(2);
  n[0] = VectorS<4, double>(1.0); n[1] = VectorS<4, double>(-1.0);
  rn = A*n;
  EXPECT_EQ(rn[0][2][3], -1); EXPECT_EQ(rn[1][0][0], -1);

  // The product's target must not be its right operand.
  EXPECT_ASSERTION(b = A*b, "res.ID() != MR.ID()");
}

TEST(MatrixD, InverseOfNumbers)
{
  MatrixD<double> A(3, 3);
  fill(A, {4, 1, 0, 1, 4, 1, 0, 1, 4});
  MatrixD<double> Ainv;
  Ainv = InverseD(A);
  ASSERT_EQ(Ainv.m(), 3); ASSERT_EQ(Ainv.n(), 3); EXPECT_EQ(Ainv.stride(), 3);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
    {
      // A*Ainv is compared with the identity within a tolerance, since the second pivot, 4 - 1/4 =
      // 3.75, has no exact reciprocal.
      double s = 0;
      for (int k = 0; k < 3; k++) s += A(i, k)*Ainv(k, j);
      EXPECT_NEAR(s, i == j ? 1 : 0, 1e-15);
    }

  MatrixD<double> one(1, 1);
  one(0, 0) = 4;
  MatrixD<double> oneInv(1, 1);
  oneInv = InverseD(one);
  EXPECT_EQ(oneInv(0, 0), 0.25);

  MatrixD<double> I(2, 2);
  fill(I, {1, 0, 0, 1});
  MatrixD<double> Iinv(2, 2);
  Iinv = InverseD(I);
  EXPECT_EQ(Iinv(0, 0), 1); EXPECT_EQ(Iinv(0, 1), 0); EXPECT_EQ(Iinv(1, 0), 0); EXPECT_EQ(Iinv(1, 1), 1);

  // A matrix receives its own inverse.
  MatrixD<double> B(2, 2);
  // Powers of two have exact reciprocals, so the results can be compared with equality.
  fill(B, {2, 0, 0, 8});
  B = InverseD(B);
  EXPECT_EQ(B(0, 0), 0.5); EXPECT_EQ(B(1, 1), 0.125);
}

TEST(MatrixD, InverseFailures)
{
  MatrixD<double> A(3, 3);
  fill(A, {4, 1, 0, 1, 4, 1, 0, 1, 4});
  MatrixD<double> small(2, 2);
  // The sevens are markers: finding them afterwards shows that the size check came before any
  // write.
  fill(small, {7, 7, 7, 7});
  EXPECT_ASSERTION(small = InverseD(A), "m_ == Tree.m()");
  EXPECT_EQ(small(0, 0), 7); EXPECT_EQ(small(1, 1), 7);

  // Rinv has the shape of R, so the target's size check cannot fire in place of the squareness
  // check.
  MatrixD<double> R(2, 3), Rinv(2, 3);
  fill(R, {1, 2, 3, 4, 5, 6});
  EXPECT_ASSERTION(Rinv = InverseD(R), "Matrix.m() == Matrix.n()");

  MatrixD<double> P(2, 2), Pinv(2, 2);
  // This matrix is regular, but without row exchanges its leading 0 is the first pivot and is
  // refused.
  fill(P, {0, 1, 1, 0});
  bool raised = false;
  try { Pinv = InverseD(P); }
  catch (const SingularMatrixException& e) { raised = true; EXPECT_EQ(e.message(), "Singular Matrix"); }
  EXPECT_TRUE(raised);

  // Only the last pivot vanishes: the factorisation passes, the solve refuses it.
  fill(P, {1, 2, 2, 4});
  // The second pivot is 4 - 2*2 = 0.
  EXPECT_THROW(Pinv = InverseD(P), SingularMatrixException);
}
