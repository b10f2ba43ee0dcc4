// MatrixSymS: lower-triangle storage, mirrored access, list assignment, arithmetic on
// the stored entries, and the three-line stream output.
#include <gtest/gtest.h>

#include <sstream>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

TEST(MatrixSymS, StorageAndMirroredAccess)
{
  // Only the lower triangle is stored, n(n + 1)/2 entries: 6 for n = 3 and 10 for n = 4.
  EXPECT_EQ(sizeof(MatrixSymS<3, double>), 6*sizeof(double));
  EXPECT_EQ(sizeof(MatrixSymS<4, double>), 10*sizeof(double));

  MatrixSymS<3, double> m;
  // Each stored value is its offset plus one, so a read shows which slot was used: entry (2, 1)
  // sits at offset 3 + 1 = 4 and reads 5, as does (1, 2).
  for (int e = 0; e < 6; e++)
    m.data()[e] = e + 1;
  const int lower[3][3] = {{1, 0, 0}, {2, 3, 0}, {4, 5, 6}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_EQ(m(i, j), j <= i ? lower[i][j] : lower[j][i]);

  m(0, 2) = 10;
  EXPECT_EQ(m.data()[3], 10);
  EXPECT_EQ(m(2, 0), 10);
}

TEST(MatrixSymS, ListAssignment)
{
  MatrixSymS<3, double> m = {{1}, {2, 3}, {4, 5, 6}};
  for (int e = 0; e < 6; e++)
    EXPECT_EQ(m.data()[e], e + 1);

  EXPECT_ASSERTION((m = {{1}, {2, 3}}), "s.size() == M");
  // Row lengths are checked row by row while writing: the 9 is already stored when the second row,
  // with three entries instead of two, is refused.
  EXPECT_ASSERTION((m = {{9}, {2, 3, 4}, {4, 5, 6}}), "row->size() == (std::size_t)(i + 1)");
  EXPECT_EQ(m.data()[0], 9);
  EXPECT_EQ(m.data()[1], 2);
  EXPECT_EQ(m.data()[5], 6);
}

TEST(MatrixSymS, ArithmeticOnStoredEntries)
{
  const MatrixSymS<2, double> a = {{1}, {2, 3}}, b = {{0.5}, {-1, 4}};
  // Entry (0, 1) is 2 + 2*(-1) = 0 and (1, 1) is 3 + 2*4 = 11; subtracting a then leaves 2*b.
  MatrixSymS<2, double> r = a + 2.0*b;
  EXPECT_EQ(r(0, 0), 2); EXPECT_EQ(r(0, 1), 0); EXPECT_EQ(r(1, 1), 11);
  r -= a;
  EXPECT_EQ(r(0, 0), 1); EXPECT_EQ(r(1, 0), -2); EXPECT_EQ(r(1, 1), 8);
  r *= 0.5;
  EXPECT_EQ(r(0, 0), 0.5); EXPECT_EQ(r(1, 0), -1); EXPECT_EQ(r(1, 1), 4);
  r = 0;
  EXPECT_EQ(r(1, 0), 0);
}

TEST(MatrixSymS, StreamOutputWritesTheFullMatrix)
{
  MatrixSymS<3, double> m = {{1}, {2, 3}, {4, 5, 6}};
  std::ostringstream out;
  out << m;
  // Entries above the diagonal are printed from their mirrors, and the last entry of a row is also
  // followed by a comma and a space.
  EXPECT_EQ(out.str(), "1, 2, 4, \n2, 3, 5, \n4, 5, 6, \n");
}

TEST(MatrixSymS, AsBlockEntryOfAVector)
{
  VectorS<2, MatrixSymS<3, double> > v, w;
  v = 0.0;
  w[0] = {{1}, {2, 3}, {4, 5, 6}};
  // A scalar sets the off-diagonal entries too, so v[1](1, 0) ends as 2*1 + 1 = 3.
  w[1] = 1.0;
  v = 2*w;
  v += w;
  EXPECT_EQ(v[0](0, 2), 12);
  EXPECT_EQ(v[0](2, 2), 18);
  EXPECT_EQ(v[1](1, 0), 3);
  EXPECT_EQ(sizeof(v), 12*sizeof(double));
}
