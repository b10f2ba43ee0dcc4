// Block vectors: sizing, checked assignment and subtraction.
#include <gtest/gtest.h>

#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

// The vector starts empty with a null array, so it is resized before the scalar fill; the
// differences 1, 0, -1 are 2 minus 1, 2 and 3.
TEST(SparseVector, SizedAssignedAndSubtracted)
{
  SparseVector<double> a;
  EXPECT_EQ(a.m(), 0);
  EXPECT_EQ(a.data(), nullptr);
  a.resize(3);
  a = 2.0;
  SparseVector<double> b(3);
  b[0] = 1; b[1] = 2; b[2] = 3;
  a -= b;
  EXPECT_EQ(a[0], 1); EXPECT_EQ(a[1], 0); EXPECT_EQ(a[2], -1);
  a = b;
  EXPECT_EQ(a[2], 3);
  SparseVector<double> c(b);
  EXPECT_EQ(c.m(), 3); EXPECT_EQ(c[1], 2);
  EXPECT_NE(c.data(), b.data());

  // Neither operator resizes its target: 2 entries against 3 stop at the size check.
  SparseVector<double> d(2);
  EXPECT_ASSERTION(d = b, "m_ == Tree.m()");
  EXPECT_ASSERTION(d -= b, "m_ == Tree.m()");
}
