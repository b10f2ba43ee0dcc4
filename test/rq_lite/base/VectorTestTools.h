// Comparisons of RQ vectors for the foundation tests.
#ifndef TEST_RQ_LITE_BASE_VECTORTESTTOOLS_H
#define TEST_RQ_LITE_BASE_VECTORTESTTOOLS_H

#include <gtest/gtest.h>

#include <cmath>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQTest
{

// Gives the vector tests two kinds of comparison: Near allows a tolerance per component, not on
// the distance, and reports both vectors on failure, while Same demands equal components. The
// check in Near is a negated <=, so a NaN component counts as a difference.
inline ::testing::AssertionResult Near(RQ::Vector3D const& a, RQ::Vector3D const& b, double tol)
{
  for (int k = 0; k < 3; k++)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") differs from ("
                                           << b[0] << ", " << b[1] << ", " << b[2] << ") by more than " << tol;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(RQ::Vector2D const& a, RQ::Vector2D const& b, double tol)
{
  for (int k = 0; k < 2; k++)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ") differs from (" << b[0] << ", "
                                           << b[1] << ") by more than " << tol;
  return ::testing::AssertionSuccess();
}

// Equality is that of double: -0.0 is the same as 0.0, and a vector with a NaN is not the same
// even as itself.
inline bool Same(RQ::Vector3D const& a, RQ::Vector3D const& b)
{
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

inline bool Same(RQ::Vector2D const& a, RQ::Vector2D const& b)
{
  return a[0] == b[0] && a[1] == b[1];
}

} // namespace RQTest

#endif
