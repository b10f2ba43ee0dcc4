// MatrixS: layout and identity, nested-list assignment and its refusals, sums, scalings,
// products, transposes and block products, and refusal to write into an operand.
#include <gtest/gtest.h>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

namespace
{
template<int M, int N, class T>
void expectMatrix(const MatrixS<M, N, T>& m, const std::initializer_list<std::initializer_list<double> >& rows)
{
  int i = 0;
  for (const auto& row : rows)
  {
    int j = 0;
    for (double v : row)
    {
      EXPECT_EQ(m(i, j), v) << "entry (" << i << ", " << j << ")";
      j++;
    }
    i++;
  }
}
}

TEST(MatrixS, RowMajorContiguousLayout)
{
  MatrixS<2, 3, double> m = {{1, 2, 3}, {4, 5, 6}};
  for (int e = 0; e < 6; e++)
    EXPECT_EQ(m.data()[e], e + 1);
  EXPECT_EQ(sizeof(m), 6*sizeof(double));

  typedef MatrixS<2, 3, double> B;
  MatrixS<2, 2, B> bm;
  EXPECT_EQ(sizeof(bm), 24*sizeof(double));
  const double* base = &bm(0, 0)(0, 0);
  EXPECT_EQ(&bm(0, 1)(0, 0), base + 6);
  EXPECT_EQ(&bm(1, 0)(0, 0), base + 12);
  EXPECT_EQ(&bm(1, 1)(1, 2), base + 23);
  EXPECT_EQ(bm(0, 0).ID(), bm.ID());
  EXPECT_NE(bm(1, 0).ID(), bm.ID());
}

TEST(MatrixS, NestedListAssignment)
{
  MatrixS<3, 3, double> m = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  expectMatrix(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

  // Two rows: nothing is written.
  EXPECT_ASSERTION((m = {{0, 0, 0}, {0, 0, 0}}), "s.size() == M");
  expectMatrix(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

  // A short second row: the first row is written, the others keep their values.
  EXPECT_ASSERTION((m = {{10, 11, 12}, {13, 14}, {16, 17, 18}}), "N == row->size()");
  expectMatrix(m, {{10, 11, 12}, {4, 5, 6}, {7, 8, 9}});
}

TEST(MatrixS, SumsAndScalings)
{
  const MatrixS<2, 2, double> A = {{1, 2}, {3, 4}}, B = {{0.5, 0.5}, {-1, 2}};
  MatrixS<2, 2, double> C;

  C = A + B;
  expectMatrix(C, {{1.5, 2.5}, {2, 6}});
  C = A - 2*B;
  expectMatrix(C, {{0, 1}, {5, 0}});
  C = -(A + B) + A;
  expectMatrix(C, {{-0.5, -0.5}, {1, -2}});
  C += A;
  expectMatrix(C, {{0.5, 1.5}, {4, 2}});
  C -= B*2;
  expectMatrix(C, {{-0.5, 0.5}, {6, -2}});
  C = 0;
  expectMatrix(C, {{0, 0}, {0, 0}});

  // Scaling into itself: in place, and nothing at all for a factor of exactly one.
  C = A;
  C = 3*C;
  expectMatrix(C, {{3, 6}, {9, 12}});
  C = 0.5*(C*2.0);
  expectMatrix(C, {{3, 6}, {9, 12}});
  C *= -1;
  expectMatrix(C, {{-3, -6}, {-9, -12}});
}

TEST(MatrixS, PlusIntoItselfIsRefused)
{
  MatrixS<2, 2, double> A = {{1, 2}, {3, 4}};
  EXPECT_ASSERTION(A += A, "ID() != res.ID()");
  EXPECT_ASSERTION(A -= A, "ID() != res.ID()");
  expectMatrix(A, {{1, 2}, {3, 4}});
}

TEST(MatrixS, Products)
{
  const MatrixS<2, 3, double> A = {{1, 2, 3}, {4, 5, 6}};
  const MatrixS<3, 2, double> B = {{1, 0}, {0, 1}, {2, -1}};
  MatrixS<2, 2, double> C;
  C = A*B;
  expectMatrix(C, {{7, -1}, {16, -1}});
  C += A*B;
  expectMatrix(C, {{14, -2}, {32, -2}});
  C -= A*B;
  expectMatrix(C, {{7, -1}, {16, -1}});
  C = 2*(A*B);
  expectMatrix(C, {{14, -2}, {32, -2}});

  const VectorS<3, double> x = {1, 1, 1};
  VectorS<2, double> y = A*x;
  EXPECT_EQ(y[0], 6);
  EXPECT_EQ(y[1], 15);

  // Products whose operands are expressions go through a temporary.
  MatrixS<2, 2, double> D = {{1, 0}, {0, 1}};
  C = (D + D)*(A*B);
  expectMatrix(C, {{14, -2}, {32, -2}});
  C = 0.5*D*(D + D);
  expectMatrix(C, {{1, 0}, {0, 1}});
}

TEST(MatrixS, ProductIntoAnOperandIsRefusedAndChangesNothing)
{
  MatrixS<2, 2, double> A = {{1, 2}, {3, 4}}, B = {{5, 6}, {7, 8}};
  EXPECT_ASSERTION(A = A*B, "res.ID() != ml.ID()");
  EXPECT_ASSERTION(B = A*B, "res.ID() != mr.ID()");
  EXPECT_ASSERTION(A = A*A, "res.ID() != ml.ID()");
  EXPECT_ASSERTION(A += A*B, "res.ID() != ml.ID()");
  EXPECT_ASSERTION(B -= A*B, "res.ID() != mr.ID()");
  EXPECT_ASSERTION(A = 2*A*Transpose(B), "res.ID() != ml.ID()");
  expectMatrix(A, {{1, 2}, {3, 4}});
  expectMatrix(B, {{5, 6}, {7, 8}});

  // The same matrix as both operands is fine.
  MatrixS<2, 2, double> C;
  C = A*A;
  expectMatrix(C, {{7, 10}, {15, 22}});
}

TEST(MatrixS, Transposes)
{
  const MatrixS<2, 3, double> A = {{1, 2, 3}, {4, 5, 6}};
  MatrixS<3, 2, double> T = Transpose(A);
  expectMatrix(T, {{1, 4}, {2, 5}, {3, 6}});

  MatrixS<2, 2, double> S = {{1, 2}, {3, 4}};
  S = Transpose(S);
  expectMatrix(S, {{1, 3}, {2, 4}});
  S += Transpose(S);
  expectMatrix(S, {{2, 5}, {5, 8}});

  // c*V times the transpose of W, and a product with a transposed left operand.
  const VectorS<2, double> V = {1, 2};
  const VectorS<3, double> W = {1, 0, -1};
  MatrixS<2, 3, double> O;
  O = 3*V*Transpose(W);
  expectMatrix(O, {{3, 0, -3}, {6, 0, -6}});
  O += V*Transpose(W);
  expectMatrix(O, {{4, 0, -4}, {8, 0, -8}});

  MatrixS<3, 3, double> G = Transpose(A)*A;
  expectMatrix(G, {{17, 22, 27}, {22, 29, 36}, {27, 36, 45}});

  // The transposed operand is copied first, so the target may be that operand.
  MatrixS<2, 2, double> P = {{1, 2}, {3, 4}}, Q = {{1, 1}, {0, 1}};
  Q = 1.0*P*Transpose(Q);
  expectMatrix(Q, {{3, 2}, {7, 4}});
}

TEST(MatrixS, BlockProducts)
{
  // 2x2 blocks of 2x2 matrices times a column of two 2-vectors.
  MatrixS<2, 2, MatrixS<2, 2, double> > A;
  A(0, 0) = {{1, 2}, {3, 4}};
  A(0, 1) = {{0, 1}, {1, 0}};
  A(1, 0) = {{2, 0}, {0, 2}};
  A(1, 1) = {{1, 1}, {1, 1}};
  VectorS<2, VectorS<2, double> > x;
  x[0] = {1, -1};
  x[1] = {2, 3};

  VectorS<2, VectorS<2, double> > y;
  y = A*x;
  EXPECT_EQ(y[0][0], -1 + 3);
  EXPECT_EQ(y[0][1], -1 + 2);
  EXPECT_EQ(y[1][0], 2 + 5);
  EXPECT_EQ(y[1][1], -2 + 5);

  y += 0.5*(A*x);
  EXPECT_EQ(y[0][0], 3);
  EXPECT_EQ(y[1][1], 4.5);

  // Refused before any block changes.
  MatrixS<2, 2, MatrixS<2, 2, double> > B = A;
  EXPECT_ASSERTION(A = A*B, "res.ID() != ml.ID()");
  EXPECT_ASSERTION(B = A*B, "res.ID() != mr.ID()");
  EXPECT_EQ(A(0, 0)(1, 1), 4);
  EXPECT_EQ(B(1, 1)(0, 1), 1);
}

TEST(MatrixS, LeafPlusWithBlocks)
{
  MatrixS<3, 1, VectorS<3, double> > a, b;
  a = VectorS<3, double>{1, 2, 3};
  b = VectorS<3, double>{0, 0, 1};
  a.plus(2.0, b);
  EXPECT_EQ(b(2, 0)[0], 2);
  EXPECT_EQ(b(2, 0)[2], 7);
  EXPECT_ASSERTION(a.plus(1.0, a), "ID() != res.ID()");
  EXPECT_EQ(a(0, 0)[2], 3);
}
