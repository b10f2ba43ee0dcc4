// Intervals: interval arithmetic with its signs and its division through zero, the
// invalid marker, clamping, relative parameters of degenerate intervals, and text.
#include <gtest/gtest.h>

#include <string>

#include "rq/base/Interval.h"

using RQ::Interval;

namespace
{

::testing::AssertionResult Is(Interval const& got, double lo, double hi)
{
  // Exact comparison without tolerance, so the tables below must hold values that the arithmetic
  // gives exactly. The failure text shows both intervals, which a plain EXPECT_TRUE on a bool
  // would not.
  if (got.Min() == lo && got.Max() == hi)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << got.Min() << ", " << got.Max() << "] is not [" << lo << ", " << hi
                                       << "]";
}

} // namespace

TEST(Interval, Arithmetic)
{
  struct Case
  {
    char const* name;
    Interval result;
    double lo, hi;
  };
  // Takes the interval by value, applies the compound operator to the copy and returns it, so that
  // in-place operators fit into table rows.
  auto op = [](Interval a, auto f) {
    f(a);
    return a;
  };
  // Products take the extremes of the four end products: [2,3] * [-1,4] has -2, 8, -3 and 12,
  // hence [-3, 12]. Subtraction crosses the ends, 2 - 5 and 3 - 1. A negative factor swaps them.
  // Division by an interval multiplies by its inverse, and a divisor that contains zero, even as
  // an end, has the inverse [-1e11, 1e11], which [1,2] scales to 2e11. Division by the number 0
  // gives 1e11 without that scaling.
  Case const cases[] = {
      {"[2,3] * [-1,4]", op(Interval(2, 3), [](Interval& a) { a *= Interval(-1, 4); }), -3, 12},
      {"[-2,3] * [-1,4]", op(Interval(-2, 3), [](Interval& a) { a *= Interval(-1, 4); }), -8, 12},
      {"[-3,-2] * [-4,-1]", op(Interval(-3, -2), [](Interval& a) { a *= Interval(-4, -1); }), 2, 12},
      {"[2,3] - [1,5]", op(Interval(2, 3), [](Interval& a) { a -= Interval(1, 5); }), -3, 2},
      {"[2,3] + [1,5]", op(Interval(2, 3), [](Interval& a) { a += Interval(1, 5); }), 3, 8},
      {"[2,3] + 1", op(Interval(2, 3), [](Interval& a) { a += 1.0; }), 3, 4},
      {"[2,3] - 1", op(Interval(2, 3), [](Interval& a) { a -= 1.0; }), 1, 2},
      {"[1,2] * -2", op(Interval(1, 2), [](Interval& a) { a *= -2.0; }), -4, -2},
      {"[1,2] * 0", op(Interval(1, 2), [](Interval& a) { a *= 0.0; }), 0, 0},
      {"[1,2] / 4", op(Interval(1, 2), [](Interval& a) { a /= 4.0; }), 0.25, 0.5},
      {"[1,2] / -0.5", op(Interval(1, 2), [](Interval& a) { a /= -0.5; }), -4, -2},
      {"[1,2] / 0", op(Interval(1, 2), [](Interval& a) { a /= 0.0; }), -1e11, 1e11},
      {"[1,2] / [-1,1]", op(Interval(1, 2), [](Interval& a) { a /= Interval(-1, 1); }), -2e11, 2e11},
      {"[1,2] / [2,4]", op(Interval(1, 2), [](Interval& a) { a /= Interval(2, 4); }), 0.25, 1},
      {"[1,2] / [0,4]", op(Interval(1, 2), [](Interval& a) { a /= Interval(0, 4); }), -2e11, 2e11},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Is(c.result, c.lo, c.hi));
  }
  EXPECT_TRUE(Is(Interval(2, 4).Inverse(), 0.25, 0.5));
  EXPECT_TRUE(Is(Interval(-4, -2).Inverse(), -0.5, -0.25));
  // Zero as an end counts as contained, so the result is the fixed wide range and not [0.5,
  // infinity].
  EXPECT_TRUE(Is(Interval(0, 2).Inverse(), -1e11, 1e11));
}

TEST(Interval, UnionsIntersectionsAndTheInvalidMarker)
{
  // The marker is the reversed interval [1, 0]; an interval is valid while Min does not exceed
  // Max.
  EXPECT_TRUE(Is(Interval::Invalid(), 1, 0));
  EXPECT_FALSE(Interval::Invalid().Valid());
  EXPECT_TRUE(Interval(4).Valid());
  EXPECT_TRUE(Is(Interval::Unit(), 0, 1));
  // The invalid marker is not special: uniting it with a value extends from 1 and 0.
  Interval i = Interval::Invalid();
  i.Unite(5.0);
  EXPECT_TRUE(Is(i, 1, 5));
  EXPECT_TRUE(Is(Interval(0, 1).Invalidate(), 1, 0));
  EXPECT_TRUE(Is(Interval(0, 2).Unite(-1.0), -1, 2));
  EXPECT_TRUE(Is(Interval(0, 2).Unite(1.0), 0, 2));
  // The result is one interval, so the gap between 2 and 3 becomes part of it.
  EXPECT_TRUE(Is(Interval(0, 2).Unite(Interval(3, 4)), 0, 4));
  EXPECT_TRUE(Is(Interval(0, 2).Intersect(Interval(1, 4)), 1, 2));
  Interval disjoint = Interval(0, 1);
  // The larger Min is 2 and the smaller Max is 1, so an empty intersection shows up as a reversed
  // interval.
  disjoint.Intersect(Interval(2, 3));
  EXPECT_FALSE(disjoint.Valid());
  EXPECT_TRUE(Is(Interval(0, 2).Grow(0.5), -0.5, 2.5));
  Interval lo, hi;
  Interval(0, 4).Split(1, lo, hi);
  EXPECT_TRUE(Is(lo, 0, 1));
  EXPECT_TRUE(Is(hi, 1, 4));
  // Splitting into itself works from the original bounds.
  Interval whole(0, 4);
  // The source is also the upper output, so its old Max of 4 must survive the writes.
  whole.Split(3, lo, whole);
  EXPECT_TRUE(Is(whole, 3, 4));
}

TEST(Interval, MeasuresAndParameters)
{
  Interval const i(2, 6);
  EXPECT_EQ(i.Width(), 4.0);
  EXPECT_EQ(i.Radius(), 2.0);
  EXPECT_EQ(i.Midpoint(), 4.0);
  // (3 - 2) / 4. Interpolate is the reverse: 2 + 0.75 * 4 = 5.
  EXPECT_EQ(i.RelativeParameter(3), 0.25);
  EXPECT_EQ(i.Interpolate(0.75), 5.0);
  // The argument is the target interval: 5 is at 0.75 of [2, 6] and lands at 0.75 of [0, 1].
  EXPECT_EQ(i.MapValue(Interval(0, 1), 5), 0.75);
  // A degenerate interval has relative parameter 0.5 for any value.
  for (double x : {-10.0, 4.0, 1e9})
  {
    EXPECT_EQ(Interval(4, 4).RelativeParameter(x), 0.5);
    // The fixed parameter 0.5 maps any value to the middle of the target, without a division by
    // the zero width.
    EXPECT_EQ(Interval(4, 4).MapValue(Interval(10, 20), x), 15.0);
  }
  EXPECT_EQ(i[0], 2.0);
  EXPECT_EQ(i[1], 6.0);
  EXPECT_TRUE(i == Interval(2, 6));
  // Equality has no tolerance. The spacing of doubles near 6 is about 9e-16, so adding 1e-15 does
  // reach another number.
  EXPECT_TRUE(i != Interval(2, 6 + 1e-15));
  EXPECT_TRUE(Interval::Invalid() == Interval(1, 0));
  EXPECT_EQ(i.Data()[1], 6.0);
}

TEST(Interval, ContainmentClampingAndDistance)
{
  Interval const unit(0, 1);
  EXPECT_TRUE(unit.ContainsValue(0));
  EXPECT_TRUE(unit.ContainsValue(1));
  EXPECT_FALSE(unit.ContainsValue(1.1));
  EXPECT_TRUE(unit.ContainsValue(1.1, 0.2));
  EXPECT_TRUE(unit.ContainsInterval(Interval(0, 0.5)));
  EXPECT_FALSE(unit.ContainsInterval(Interval(-0.1, 0.5)));
  EXPECT_TRUE(unit.ContainsInterval(Interval(-0.1, 0.5), 0.1));

  struct Clamp
  {
    Interval b;
    double lo, hi;
  };
  // This is not an intersection. An interval that reaches past a bound collapses onto that bound,
  // so [-1, 0.5] becomes [0, 0] and not [0, 0.5]. [-1, 3] passes both bounds and goes to the lower
  // one. An interval inside stays as it is.
  Clamp const clamps[] = {
      {{-1, 0.5}, 0, 0}, {{0.2, 0.5}, 0.2, 0.5}, {{0.5, 3}, 1, 1}, {{-1, 3}, 0, 0}, {{0, 1}, 0, 1},
  };
  for (Clamp const& c : clamps)
    EXPECT_TRUE(Is(unit.ClampInterval(c.b), c.lo, c.hi));
  EXPECT_EQ(unit.ClampValue(-2), 0.0);
  EXPECT_EQ(unit.ClampValue(0.3), 0.3);
  EXPECT_EQ(unit.ClampValue(7), 1.0);

  EXPECT_TRUE(unit.Overlap(Interval(1, 2))); // touching
  EXPECT_FALSE(unit.Overlap(Interval(1.5, 2)));
  // Touching intervals overlap and have distance 0; otherwise the distance is the gap between the
  // facing ends, on either side.
  EXPECT_EQ(unit.Compute_MinimumDistance(Interval(1, 2)), 0.0);
  EXPECT_EQ(unit.Compute_MinimumDistance(Interval(1.5, 2)), 0.5);
  EXPECT_EQ(unit.Compute_MinimumDistance(Interval(-3, -1)), 1.0);
}

TEST(Interval, Text)
{
  EXPECT_STREQ(Interval(1, 2.5).ToCharString().ConstData(), "[1.000000, 2.500000]");
  // With Format_f the number counts decimals; the default form above keeps seven significant
  // digits.
  EXPECT_STREQ(Interval(-0.125, 3).ToCharString(RQ::CharString::Format_f, 3).ConstData(), "[-0.125, 3.000]");
}
