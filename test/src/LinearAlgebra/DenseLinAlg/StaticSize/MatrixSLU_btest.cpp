// Static-size LU: the factor of worked examples, singular pivots and what they leave
// behind, solves with scales, block factorisations and their inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

using namespace VARN;
using namespace VARN::DLA;

namespace
{
// Checks the in-place factorisation, the solve that uses it, and the contents each leaves after a
// failure. Decompose overwrites a matrix with its factor: the pivots and what lies below them form
// the lower part, while the upper part has an implied unit diagonal. Solve then takes that factor,
// a scale and R, and replaces R by the scaled solution. There are no row exchanges, so a regular
// matrix can still be refused, and Decompose leaves the last pivot for Solve to examine. The
// inputs are mostly chosen so that results are exact and can be compared with equality.
template<int M, int N>
void expectMatrix(const MatrixS<M, N, double>& m, const std::initializer_list<std::initializer_list<double> >& rows)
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

// Used as an entry type, where dividing by a pivot becomes a solve with a 2 by 2 block.
typedef MatrixS<2, 2, double> B2;

// Takes a callable, so callers can pass a lambda that captures the matrix by reference and inspect
// afterwards what the failure left in it.
template<class F>
void expectSingular(F f)
{
  try
  {
    f();
    ADD_FAILURE() << "no SingularMatrixException";
  }
  catch (const SingularMatrixException& e)
  {
    EXPECT_EQ(e.message(), "Singular Matrix");
  }
}
}

TEST(MatrixSLU, WorkedFactors)
{
  MatrixS<2, 2, double> A = {{4, 2}, {2, 3}};
  MatrixSLU<2, double>::Decompose(A);
  // The upper entry is 2/4 = 0.5 and the last pivot 3 - 2*0.5 = 2.
  expectMatrix(A, {{4, 0.5}, {2, 2}});

  MatrixS<3, 3, double> C = {{2, 1, 1}, {4, 3, 3}, {8, 7, 9}};
  MatrixSLU<3, double>::Decompose(C);
  // After row 0 is divided by 2, the second pivot is 3 - 4*0.5 = 1 and the entry below it 7 -
  // 8*0.5 = 3. The last pivot is 9 - 8*0.5 - 3*1 = 2.
  expectMatrix(C, {{2, 0.5, 0.5}, {4, 1, 1}, {8, 3, 2}});

  // A singular matrix whose leading pivot passes leaves normally.
  MatrixS<2, 2, double> S = {{1, 2}, {2, 4}};
  MatrixSLU<2, double>::Decompose(S);
  // The last pivot, 4 - 2*2 = 0, is stored without being inverted, which is why nothing is raised.
  expectMatrix(S, {{1, 2}, {2, 0}});

  // One entry: nothing to do, whatever it holds.
  MatrixS<1, 1, double> one = std::numeric_limits<double>::quiet_NaN();
  MatrixSLU<1, double>::Decompose(one);
  EXPECT_TRUE(std::isnan(one(0, 0)));
  one = 0.0;
  MatrixSLU<1, double>::Decompose(one);
  EXPECT_EQ(one(0, 0), 0);
}

TEST(MatrixSLU, SingularPivotLeavesTheCompletedSteps)
{
  MatrixS<2, 2, double> P = {{0, 1}, {1, 0}};
  expectSingular([&] { MatrixSLU<2, double>::Decompose(P); });
  // The leading pivot is tested before row 0 is scaled, so the matrix is unchanged.
  expectMatrix(P, {{0, 1}, {1, 0}});

  MatrixS<3, 3, double> A = {{1, 2, 3}, {2, 4, 5}, {3, 6, 7}};
  expectSingular([&] { MatrixSLU<3, double>::Decompose(A); });
  // The first step is complete: 4 - 2*2 = 0, 5 - 2*3 = -1, 6 - 3*2 = 0 and 7 - 3*3 = -2. The zero
  // pivot then stops the second step before -1 is divided.
  expectMatrix(A, {{1, 2, 3}, {2, 0, -1}, {3, 0, -2}});
}

TEST(MatrixSLU, ConstructedFactorIsTheIdentity)
{
  MatrixSLU<4, double> F;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      EXPECT_EQ(F(i, j), i == j ? 1 : 0);
  // With block entries the diagonal holds identity blocks, not blocks filled with ones.
  MatrixSLU<3, MatrixS<2, 2, double> > G;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int a = 0; a < 2; a++)
        for (int b = 0; b < 2; b++)
          EXPECT_EQ(G(i, j)(a, b), (i == j && a == b) ? 1 : 0);

  // A matrix copied into the factor object is factorised in place there.
  const MatrixS<2, 2, double> A = {{4, 2}, {2, 3}};
  MatrixSLU<2, double> FA;
  FA = A;
  MatrixSLU<2, double>::Decompose(FA);
  expectMatrix(FA, {{4, 0.5}, {2, 2}});

  // The identity is its own factor.
  MatrixSLU<5, double> I;
  MatrixSLU<5, double>::Decompose(I);
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 5; j++)
      EXPECT_EQ(I(i, j), i == j ? 1 : 0);
}

TEST(MatrixSLU, BlockFactor)
{
  MatrixS<2, 2, B2> A;
  A(0, 0) = {{2, 0}, {0, 4}};
  A(0, 1) = {{2, 4}, {8, 4}};
  A(1, 0) = {{1, 0}, {0, 1}};
  A(1, 1) = {{5, 2}, {2, 5}};
  MatrixSLU<2, B2>::Decompose(A);
  expectMatrix(A(0, 0), {{2, 0}, {0, 4}});
  // The inverse of diag(2, 4) times {{2, 4}, {8, 4}}. The last block is then {{5, 2}, {2, 5}}
  // minus the identity times this result, which leaves diag(4, 4).
  expectMatrix(A(0, 1), {{1, 2}, {2, 1}});
  expectMatrix(A(1, 0), {{1, 0}, {0, 1}});
  expectMatrix(A(1, 1), {{4, 0}, {0, 4}});
}

TEST(MatrixSLU, SingularPivotBlocks)
{
  // Regular, but factorised without pivoting: its leading zero fails.
  MatrixS<3, 3, B2> A;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      A(i, j) = {{double(i + j), 1}, {1, double(i*j)}};
  A(0, 0) = {{0, 1}, {1, 0}};
  // The copy taken before the attempt shows that a refused leading block leaves all nine blocks as
  // they were.
  const MatrixS<3, 3, B2> A0 = A;
  expectSingular([&] { MatrixSLU<3, B2>::Decompose(A); });
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int e = 0; e < 4; e++)
        EXPECT_EQ(A(i, j).data()[e], A0(i, j).data()[e]);

  // A leading entry that passes, but a singular block: raised by the solve inside.
  A(0, 0) = {{1, 2}, {2, 4}};
  expectSingular([&] { MatrixSLU<3, B2>::Decompose(A); });
  // The block's second pivot is 4 - 2*2 = 0. A(0, 1) keeps its starting value, so the partial
  // result of the failed inner solve does not reach the matrix.
  expectMatrix(A(0, 1), {{1, 1}, {1, 0}});
}

TEST(MatrixSLUSolver, WorkedSolves)
{
  // This is the factor of {{4, 2}, {2, 3}}. Forward: 1/4 = 0.25, then (1 - 2*0.25)/2 = 0.25.
  // Backward: 0.25 - 0.5*0.25 = 0.125.
  const MatrixS<2, 2, double> F = {{4, 0.5}, {2, 2}};
  MatrixS<2, 1, double> r = {{1}, {1}};
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(F, 1.0, r);
  expectMatrix(r, {{0.125}, {0.25}});
  r = {{1}, {1}};
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(F, 2.0, r);
  expectMatrix(r, {{0.25}, {0.5}});

  // Solving with the identity as right-hand side yields the inverse, here {{3, -2}, {-2, 4}}/8.
  MatrixS<2, 2, double> I = {{1, 0}, {0, 1}};
  MatrixSLUSolver<2, double, MatrixS<2, 2, double> >::Solve(F, 1.0, I);
  expectMatrix(I, {{0.375, -0.25}, {-0.25, 0.5}});

  MatrixS<1, 1, double> one = 3.0;
  MatrixSLUSolver<1, double, MatrixS<1, 1, double> >::Solve(MatrixS<1, 1, double>(4.0), 2.0, one);
  EXPECT_EQ(one(0, 0), 1.5);
}

TEST(MatrixSLUSolver, Scales)
{
  const MatrixS<2, 2, double> F = {{4, 0.5}, {2, 2}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MatrixS<2, 1, double> r = {{1}, {1}};
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(F, -1.0, r);
  expectMatrix(r, {{-0.125}, {-0.25}});
  r = {{-1}, {1}};
  // A zero scale is multiplied through, not short-cut. Row 0 is negative, so its product with 0 is
  // -0, and subtracting 0.5*0 keeps the sign. Row 1 is reduced to 1 + 2*0.25 = 1.5 and gives +0.
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(F, 0.0, r);
  EXPECT_EQ(r(0, 0), 0);
  EXPECT_TRUE(std::signbit(r(0, 0)));
  EXPECT_FALSE(std::signbit(r(1, 0)));
  r = {{1}, {1}};
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(F, nan, r);
  EXPECT_TRUE(std::isnan(r(0, 0)));
  EXPECT_TRUE(std::isnan(r(1, 0)));

  // The factor of the identity leaves R as it was.
  MatrixSLU<3, double> Id;
  MatrixS<3, 1, double> x = {{0.1}, {-7}, {1e300}};
  MatrixSLUSolver<3, double, MatrixS<3, 1, double> >::Solve(Id, 1.0, x);
  expectMatrix(x, {{0.1}, {-7}, {1e300}});
}

TEST(MatrixSLUSolver, SingularAndInfinitePivots)
{
  MatrixS<1, 1, double> r1 = 1.0;
  expectSingular([&] { MatrixSLUSolver<1, double, MatrixS<1, 1, double> >::Solve(MatrixS<1, 1, double>(0.0), 1.0, r1); });

  // The singular last pivot that the factorisation leaves is reported here.
  MatrixS<2, 2, double> S = {{1, 2}, {2, 4}};
  MatrixSLU<2, double>::Decompose(S);
  MatrixS<2, 1, double> r = {{1}, {1}};
  expectSingular([&] { MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(S, 3.0, r); });
  // Row 1 was reduced to 1 - 2*1 = -1 before its pivot was refused. Neither row carries the scale
  // of 3 yet.
  expectMatrix(r, {{1}, {-1}});

  // Row 1 of 3 fails: row 0 finished, row 1 reduced but unscaled, row 2 untouched.
  const MatrixS<3, 3, double> F = {{2, 1, 1}, {4, 0, 1}, {8, 3, 2}};
  MatrixS<3, 3, double> R = {{2, 4, 6}, {1, 1, 0}, {5, 6, 9}};
  expectSingular([&] { MatrixSLUSolver<3, double, MatrixS<3, 3, double> >::Solve(F, 2.0, R); });
  // Row 0 was only divided by its pivot 2, so the scale is still to be applied there. Row 1 is (1,
  // 1, 0) - 4*(1, 2, 3).
  expectMatrix(R, {{1, 2, 3}, {-3, -7, -12}, {5, 6, 9}});

  // An infinite pivot passes with reciprocal 0.
  const double inf = std::numeric_limits<double>::infinity();
  const MatrixS<2, 2, double> G = {{inf, 0}, {0, 1}};
  MatrixS<2, 1, double> y = {{5}, {3}};
  MatrixSLUSolver<2, double, MatrixS<2, 1, double> >::Solve(G, 1.0, y);
  expectMatrix(y, {{0}, {3}});
}

TEST(MatrixSLUSolver, PseudoInverseOfAJacobian)
{
  const MatrixS<3, 2, double> J = {{1, 0}, {1, 1}, {0, 2}};
  MatrixSLU<2, double> JtJ;
  // The normal matrix is {{2, 1}, {1, 5}}. Solving it against the transpose of J gives a P with
  // P*J = I, a left inverse.
  JtJ = Transpose(J)*J;
  MatrixSLU<2, double>::Decompose(JtJ);
  MatrixS<2, 3, double> P = Transpose(J);
  MatrixSLUSolver<2, double, MatrixS<2, 3, double> >::Solve(JtJ, 1.0, P);
  const MatrixS<2, 2, double> PJ = P*J;
  EXPECT_NEAR(PJ(0, 0), 1, 1e-15);
  EXPECT_NEAR(PJ(0, 1), 0, 1e-15);
  EXPECT_NEAR(PJ(1, 0), 0, 1e-15);
  EXPECT_NEAR(PJ(1, 1), 1, 1e-15);
}

TEST(MatrixSLUSolver, BlockInverse)
{
  MatrixS<2, 2, B2> F;
  F(0, 0) = {{2, 0}, {0, 4}};
  F(0, 1) = {{1, 2}, {2, 1}};
  F(1, 0) = {{1, 0}, {0, 1}};
  F(1, 1) = {{4, 0}, {0, 4}};
  MatrixS<2, 2, B2> R;
  R(0, 0) = {{1, 0}, {0, 1}};
  // A plain number assigned to a block fills it, so R starts as the block identity.
  R(0, 1) = 0.0;
  R(1, 0) = 0.0;
  R(1, 1) = {{1, 0}, {0, 1}};
  // Backward from the last row: R(1, 0) = -diag(1/2, 1/4)/4 = diag(-1/8, -1/16). Then R(0, 0) =
  // diag(1/2, 1/4) - F(0, 1)*R(1, 0), whose first entry is 1/2 + 1/8 = 5/8.
  MatrixSLUSolver<2, B2, MatrixS<2, 2, B2> >::Solve(F, 1.0, R);
  expectMatrix(R(0, 0), {{5.0/8, 1.0/8}, {1.0/4, 5.0/16}});
  expectMatrix(R(0, 1), {{-1.0/4, -1.0/2}, {-1.0/2, -1.0/4}});
  expectMatrix(R(1, 0), {{-1.0/8, 0}, {0, -1.0/16}});
  expectMatrix(R(1, 1), {{1.0/4, 0}, {0, 1.0/4}});

  // Together the inverse of the 4x4 matrix the factor came from.
  const double A[4][4] = {{2, 0, 2, 4}, {0, 4, 8, 4}, {1, 0, 5, 2}, {0, 1, 2, 5}};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
    {
      double sum = 0;
      // The quotient by 2 picks the block and the remainder the entry in it: k = 3 is entry 1 of
      // block 1. All the values are binary fractions, so the sums are exact.
      for (int k = 0; k < 4; k++)
        sum += A[i][k]*R(k/2, j/2)(k%2, j%2);
      EXPECT_EQ(sum, i == j ? 1 : 0) << i << ", " << j;
    }

  // A pivot block with a leading zero fails.
  MatrixS<2, 2, B2> Fz = F;
  Fz(1, 1) = {{0, 1}, {1, 0}};
  expectSingular([&] { MatrixSLUSolver<2, B2, MatrixS<2, 2, B2> >::Solve(Fz, 1.0, R); });
}
