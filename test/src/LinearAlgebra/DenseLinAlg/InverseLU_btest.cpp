// The guarded pivot reciprocal: the tolerance edges, signed zeros, infinities and NaN,
// and the singular-pivot exception.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "LinearAlgebra/DenseLinAlg/InverseLU.h"

using namespace VARN;
using namespace VARN::DLA;

namespace
{
// Pins down which pivots InverseLU::Inverse turns into a reciprocal and which it refuses with
// SingularMatrixException. The accepted range starts just outside 100*DBL_MIN on either side of
// zero, and the bounds themselves are refused. bits() copies a double into an integer, so the
// tolerances can be compared by representation.
std::uint64_t bits(double x)
{
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
}

TEST(InverseLU, ToleranceIsHundredTimesTheSmallestNormal)
{
  EXPECT_EQ(InverseLU::tolPos, 100*DBL_MIN);
  EXPECT_EQ(bits(InverseLU::tolPos), 0x0079000000000000ull);
  // The negative bound differs from the positive one in the sign bit alone.
  EXPECT_EQ(bits(InverseLU::tolNeg), 0x8079000000000000ull);
}

TEST(InverseLU, RefusedPivots)
{
  const double tol = 100*DBL_MIN;
  // NaN compares false with both bounds, so it is refused only if the test asks whether a pivot
  // lies outside them.
  const double refused[] = {tol, -tol, 0.0, -0.0, DBL_MIN, -DBL_MIN, std::ldexp(1.0, -1074), tol/2,
                            std::numeric_limits<double>::quiet_NaN()};
  for (double x : refused)
  {
    try
    {
      InverseLU::Inverse(x);
      ADD_FAILURE() << "accepted " << x;
    }
    catch (const SingularMatrixException& e)
    {
      EXPECT_EQ(e.message(), "Singular Matrix");
      // The exception shares the VARNException base but is no AssertionException, so a handler for
      // the latter does not catch it.
      const VARNException& base = e;
      EXPECT_EQ(dynamic_cast<const AssertionException*>(&base), nullptr);
    }
  }
}

TEST(InverseLU, AcceptedPivots)
{
  const double tol = 100*DBL_MIN;
  const double above = std::nextafter(tol, 1.0);
  EXPECT_EQ(above, 2.2250738585072017e-306);
  EXPECT_EQ(InverseLU::Inverse(above), 1.0/above);
  EXPECT_TRUE(std::isfinite(InverseLU::Inverse(above)));
  EXPECT_EQ(InverseLU::Inverse(-std::nextafter(tol, 1.0)), -1.0/above);
  EXPECT_EQ(InverseLU::Inverse(-2*tol), -1/(2*tol));
  EXPECT_EQ(InverseLU::Inverse(1.0), 1.0);
  EXPECT_EQ(InverseLU::Inverse(-4.0), -0.25);
  EXPECT_EQ(InverseLU::Inverse(3.0), 1.0/3.0);

  const double inf = std::numeric_limits<double>::infinity();
  const double rp = InverseLU::Inverse(inf), rn = InverseLU::Inverse(-inf);
  EXPECT_EQ(rp, 0.0);
  // Equality treats -0 and +0 alike, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(rp));
  EXPECT_EQ(rn, 0.0);
  EXPECT_TRUE(std::signbit(rn));
}
