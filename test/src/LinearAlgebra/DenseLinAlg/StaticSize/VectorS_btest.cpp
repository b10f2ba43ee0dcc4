// VectorS: list assignment and its refusal of a wrong length, entry-wise expressions,
// dot products, row-times-column products into a block, stream output.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

TEST(VectorS, AssignFromListAndVector)
{
  VectorS<3, double> v;
  v = {1.5, -2, 4};
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[1], -2);
  EXPECT_EQ(v(2), 4);

  v = std::vector<double>{7, 8, 9};
  EXPECT_EQ(v[0], 7);
  EXPECT_EQ(v[1], 8);
  EXPECT_EQ(v[2], 9);

  const VectorS<2, double> c = {0.25, 0.5};
  EXPECT_EQ(c[0], 0.25);
  EXPECT_EQ(c[1], 0.5);

  VectorS<2, VectorS<2, double> > b;
  b = {VectorS<2, double>{1, 2}, VectorS<2, double>{3, 4}};
  EXPECT_EQ(b[1][0], 3);
  EXPECT_EQ(b.data()[0].data()[1], 2);
}

TEST(VectorS, WrongLengthIsRefusedAndLeavesTheVector)
{
  VectorS<3, double> v = {1, 2, 3};
  // The length is checked before the first entry is written, so after all three refusals, from
  // lists and from a std::vector, the old values remain.
  EXPECT_ASSERTION_DETAIL((v = {4, 5}), "s.size() == (std::size_t)M", "s.size() = 2, M = 3");
  EXPECT_ASSERTION_DETAIL((v = {4, 5, 6, 7}), "s.size() == (std::size_t)M", "s.size() = 4, M = 3");
  EXPECT_ASSERTION_DETAIL((v = std::vector<double>{4}), "s.size() == (std::size_t)M", "s.size() = 1, M = 3");
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
}

TEST(VectorS, StorageIsTheEntriesOnly)
{
  EXPECT_EQ(sizeof(VectorS<3, double>), 3*sizeof(double));
  EXPECT_EQ(sizeof(VectorS<4, VectorS<3, double> >), 12*sizeof(double));
  VectorS<2, VectorS<3, double> > b;
  // The second block starts three doubles after the first, with no padding between them.
  EXPECT_EQ(static_cast<const void*>(&b[1][0]), static_cast<const void*>(&b[0][0] + 3));
  // The first block has the same ID as the whole vector, so comparing IDs tells the vector apart
  // from its second block but not from its first.
  EXPECT_EQ(b[0].ID(), b.ID());
  EXPECT_NE(b[1].ID(), b.ID());
}

TEST(VectorS, EntryWiseExpressions)
{
  const VectorS<3, double> a = {1, 2, 3}, b = {0.5, -1, 8};
  VectorS<3, double> r;

  r = a + b;
  EXPECT_EQ(r[0], 1.5); EXPECT_EQ(r[1], 1); EXPECT_EQ(r[2], 11);
  r = a - b;
  EXPECT_EQ(r[0], 0.5); EXPECT_EQ(r[1], 3); EXPECT_EQ(r[2], -5);
  // First entry: 2*1 - 0.5*0.5 = 1.75; the last is 2*3 - 8*0.5 = 2.
  r = 2*a - b*0.5;
  EXPECT_EQ(r[0], 1.75); EXPECT_EQ(r[1], 4.5); EXPECT_EQ(r[2], 2);
  r = -a;
  EXPECT_EQ(r[0], -1); EXPECT_EQ(r[2], -3);
  r = -(a - b);
  EXPECT_EQ(r[0], -0.5); EXPECT_EQ(r[1], -3); EXPECT_EQ(r[2], 5);
  // r holds b - a here, so adding a gives b, and subtracting 2*b then gives -b.
  r += a;
  EXPECT_EQ(r[0], 0.5); EXPECT_EQ(r[1], -1); EXPECT_EQ(r[2], 8);
  r -= 2*b;
  EXPECT_EQ(r[0], -0.5); EXPECT_EQ(r[1], 1); EXPECT_EQ(r[2], -8);
  r *= 4;
  EXPECT_EQ(r[0], -2); EXPECT_EQ(r[1], 4); EXPECT_EQ(r[2], -32);

  const VectorS<3, double> c = a - b*2.0;
  EXPECT_EQ(c[0], 0); EXPECT_EQ(c[1], 4); EXPECT_EQ(c[2], -13);

  // A sum may write into its left operand.
  VectorS<3, double> x = {1, 1, 1};
  // Entry i of the sum needs only entry i of each operand, so overwriting x along the way spoils
  // no later entry.
  x = x + a;
  EXPECT_EQ(x[0], 2); EXPECT_EQ(x[1], 3); EXPECT_EQ(x[2], 4);
}

TEST(VectorS, PlusIntoItselfIsRefused)
{
  VectorS<3, double> v = {1, 2, 3};
  EXPECT_ASSERTION(v += v, "ID() != res.ID()");
  EXPECT_ASSERTION(v.plus(2.0, v), "ID() != res.ID()");
  EXPECT_EQ(v[0], 1); EXPECT_EQ(v[1], 2); EXPECT_EQ(v[2], 3);

  VectorS<3, VectorS<3, double> > b;
  b = VectorS<3, double>{1, 2, 3};
  // The same check applies when the entries are themselves vectors.
  EXPECT_ASSERTION(b.plus(1.0, b), "ID() != res.ID()");
  EXPECT_EQ(b[2][2], 3);
}

TEST(VectorS, DotAddsTermsInIncreasingOrder)
{
  // ((0 + 1e16) + 1) - 1e16: the 1 rounds away after the first term.
  const VectorS<3, double> a = {1e16, 1, -1e16}, b = {1, 1, 1};
  EXPECT_EQ(dot(a, b), 0.0);
  // With the large terms cancelling first, the 1 survives; the two results together fix the order
  // of summation.
  const VectorS<3, double> c = {1e16, -1e16, 1};
  EXPECT_EQ(dot(c, b), 1.0);
  // The sum starts from +0, and adding -0 to +0 gives +0. Starting from the first product instead
  // would return -0 and set the sign bit.
  const VectorS<2, double> z = {-0.0, -0.0}, o = {1, 1};
  EXPECT_FALSE(std::signbit(dot(z, o)));
}

TEST(VectorS, RowTimesColumnOfBlocksIsOneBlock)
{
  // A 1 by 3 row times a column of three 2-vectors leaves a single 2-vector, assigned without an
  // outer index: 0.25*4 = 1 and 0.25*8 = 2.
  MatrixS<1, 3, double> phi = {{0.5, 0.25, 0.25}};
  VectorS<3, VectorS<2, double> > X;
  X[0] = {0, 0};
  X[1] = {4, 0};
  X[2] = {0, 8};

  VectorS<2, double> x;
  x = phi*X;
  EXPECT_EQ(x[0], 1);
  EXPECT_EQ(x[1], 2);
  x += phi*X;
  EXPECT_EQ(x[0], 2);
  EXPECT_EQ(x[1], 4);
}

TEST(VectorS, StreamOutput)
{
  std::ostringstream o2, o3, o4;
  VectorS<2, double> v2 = {1.5, -2};
  VectorS<3, double> v3 = {0.1, 1e20, 0};
  VectorS<4, double> v4 = {1, 2, 3, 4};
  o2 << v2;
  o3 << v3;
  o4 << v4;
  // The separator stands only between entries, with none after the last.
  EXPECT_EQ(o2.str(), "1.5, -2");
  EXPECT_EQ(o3.str(), "0.1, 1e+20, 0");
  EXPECT_EQ(o4.str(), "1, 2, 3, 4");

  std::ostringstream f;
  f.precision(3);
  // The precision and the fixed flag set on the stream must reach every entry, not just the first.
  f << std::fixed << v2;
  EXPECT_EQ(f.str(), "1.500, -2.000");
}
