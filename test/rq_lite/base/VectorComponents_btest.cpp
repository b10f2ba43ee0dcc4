// The component-wise arithmetic of the vectors: every operation of Vector2D, Vector3D and
// Vector4D gives exactly what the spelled-out expression over its components gives (the
// sign of a zero sum included), and the vectors stay plain arrays of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "rq/base/Vector4D.h"

using namespace RQ;

namespace
{

// Compares vector operations in two, three and four dimensions with plain double arithmetic, down
// to the sign of zero. One table of four-component inputs feeds a template that builds vectors
// from the first N components, applies each operation and checks the result component by
// component. Since the match is exact, a change in the order of additions or in the form of an
// expression can fail here even if it is equal in algebra.
static_assert(std::is_trivially_copyable_v<Vector2D> && std::is_standard_layout_v<Vector2D>);
static_assert(std::is_trivially_copyable_v<Vector3D> && std::is_standard_layout_v<Vector3D>);
static_assert(std::is_trivially_copyable_v<Vector4D> && std::is_standard_layout_v<Vector4D>);
static_assert(sizeof(Vector2D) == 2 * sizeof(double) && sizeof(Vector3D) == 3 * sizeof(double));

// The unused pointer selects the overload by its type, so the template can build a V from an array
// without knowing its dimension. It is passed as null and not read.
Vector2D Make(double const* c, Vector2D const*) { return Vector2D(c[0], c[1]); }
Vector3D Make(double const* c, Vector3D const*) { return Vector3D(c[0], c[1], c[2]); }
Vector4D Make(double const* c, Vector4D const*) { return Vector4D(c[0], c[1], c[2], c[3]); }

// Equality that tells -0.0 from 0.0 and takes any NaN for any other (the sign of a NaN
// result is not defined).
bool SameBits(double a, double b)
{
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

template <typename V, int N>
void CheckAgainstComponents(double const (&a)[4], double const (&b)[4], double s, double t)
{
  V const va = Make(a, static_cast<V const*>(nullptr));
  V const vb = Make(b, static_cast<V const*>(nullptr));
  // The sums start from the first product, not from 0.0, because 0.0 + -0.0 is 0.0 and would lose
  // the sign of a negative zero.
  double dot = a[0] * b[0], squared = (a[0] - b[0]) * (a[0] - b[0]);
  for (int k = 1; k < N; ++k)
  {
    dot += a[k] * b[k];
    squared += (a[k] - b[k]) * (a[k] - b[k]);
  }
  EXPECT_TRUE(SameBits(va.DotProduct(vb), dot)) << va.DotProduct(vb) << " " << dot;
  EXPECT_TRUE(SameBits(va.SquaredDistance(vb), squared));
  EXPECT_TRUE(SameBits(va.Distance(vb), std::sqrt(squared)));
  EXPECT_EQ(va.Is_Equal(vb, 0.5), squared <= 0.25);

  V sum = va, difference = va, scaled = va, divided = va, filled = va;
  sum += vb;
  difference -= vb;
  scaled *= s;
  divided /= s;
  filled = t;
  V const combined = V::Combine(va, s, vb, t);
  V const affine = V::AffineCombine(va, vb, t);
  for (int k = 0; k < N; ++k)
  {
    SCOPED_TRACE(k);
    EXPECT_TRUE(SameBits(sum[k], a[k] + b[k]));
    EXPECT_TRUE(SameBits(difference[k], a[k] - b[k]));
    EXPECT_TRUE(SameBits(scaled[k], a[k] * s));
    EXPECT_TRUE(SameBits(divided[k], a[k] / s));
    EXPECT_TRUE(SameBits(filled[k], t));
    EXPECT_TRUE(SameBits(combined[k], s * a[k] + t * b[k]));
    // The form a + t * (b - a) would round differently and fail here.
    EXPECT_TRUE(SameBits(affine[k], (1.0 - t) * a[k] + t * b[k]));
  }

  V unit = va;
  double const length = std::sqrt(Make(a, static_cast<V const*>(nullptr)).SquaredMagnitude());
  // Written as a negated <= so that a NaN length counts as long enough and is divided by; a plain
  // > would decide the other way.
  bool const longEnough = !(length <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_);
  EXPECT_EQ(unit.Normalize(), longEnough);
  for (int k = 0; k < N; ++k)
    EXPECT_TRUE(SameBits(unit[k], longEnough ? a[k] / length : a[k]));
}

struct Case
{
  char const* name;
  // Four values are given in each row; the smaller vectors use the first two or three.
  double a[4];
  double b[4];
  double s, t;
};

TEST(VectorComponents, EveryOperationIsItsSpelledOutExpression)
{
  // In the second row the 4-D dot product is 1e16 + 1 - 1e16 + 1. The first 1 is lost in rounding,
  // so adding from left to right gives 1 where the exact sum is 2. The fourth row's length 1e-30
  // is below the limit, so its components must stay unchanged.
  Case const cases[] = {
    {"ordinary", {1.5, -2.0, 0.1, 3.0}, {0.3, 4.0, -7.25, 0.5}, 3.0, 0.25},
    {"rounding order", {1e16, 1.0, -1e16, 1.0}, {1.0, 1.0, 1.0, 1.0}, 0.1, 0.7},
    {"negative zeros", {-0.0, 0.0, -0.0, 0.0}, {1.0, -0.0, 2.0, -0.0}, -2.0, -0.0},
    {"too short to normalize", {1e-30, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, 0.5, 1.0},
    {"not finite", {HUGE_VAL, 1.0, NAN, 2.0}, {1.0, -HUGE_VAL, 0.0, 3.0}, 0.0, 2.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CheckAgainstComponents<Vector2D, 2>(c.a, c.b, c.s, c.t);
    CheckAgainstComponents<Vector3D, 3>(c.a, c.b, c.s, c.t);
    CheckAgainstComponents<Vector4D, 4>(c.a, c.b, c.s, c.t);
  }
}

} // namespace
