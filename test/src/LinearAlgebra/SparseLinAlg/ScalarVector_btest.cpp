// Packing a column of sparse block vectors into one array and writing it back.
#include <gtest/gtest.h>

#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/SparseLinAlg/ScalarVector.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "SparseBlockTestTools.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

namespace
{
// A column of blocks of the given sizes.
void sized(DLA::VectorD<SparseVector<double>>& x, const std::vector<int>& sizes)
{
  for (int i = 0; i < x.m(); i++)
    x[i].resize(sizes[i]);
}
} // namespace

TEST(ScalarVector, PacksBlocksInOrderAndWritesThemBack)
{
  DLA::VectorD<SparseVector<double>> x(3);
  sized(x, {2, 0, 3});
  x[0][0] = 1; x[0][1] = 2;
  x[2][0] = 3; x[2][1] = 4; x[2][2] = 5;

  ScalarVector v(x);
  EXPECT_EQ(v.m(), 5);
  EXPECT_EQ(slatest::array(v.data(), v.m()), (std::vector<double>{1, 2, 3, 4, 5}));

  for (int k = 0; k < 5; k++)
    v.data()[k] *= 10;
  DLA::VectorD<SparseVector<double>> y(3);
  sized(y, {2, 0, 3});
  v.setTo(y);
  EXPECT_EQ(slatest::array(y[0].data(), 2), (std::vector<double>{10, 20}));
  EXPECT_EQ(y[1].m(), 0);
  EXPECT_EQ(slatest::array(y[2].data(), 3), (std::vector<double>{30, 40, 50}));

  // Nothing to pack still gives an array.
  DLA::VectorD<SparseVector<double>> none(2);
  ScalarVector e(none);
  EXPECT_EQ(e.m(), 0);
  EXPECT_NE(e.data(), nullptr);
}

TEST(ScalarVector, RefusesOtherShapes)
{
  DLA::MatrixD<SparseVector<double>> two(2, 2);
  EXPECT_ASSERTION(ScalarVector v(two), "x.n() == 1");

  DLA::VectorD<SparseVector<double>> x(2);
  sized(x, {1, 2});
  x[0][0] = 1; x[1][0] = 2; x[1][1] = 3;
  ScalarVector v(x);
  EXPECT_ASSERTION(v.setTo(two), "x.n() == 1");

  // A column of other block sizes is refused before any block is written.
  DLA::VectorD<SparseVector<double>> longer(2);
  sized(longer, {1, 3});
  longer = 7.0;
  EXPECT_ASSERTION(v.setTo(longer), "values == m_");
  EXPECT_EQ(longer[0][0], 7.0);
}
