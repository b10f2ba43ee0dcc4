// VectorComponents: the component-wise arithmetic that Vector2D, Vector3D and Vector4D
// share, written once over a fixed-size array of doubles. Each vector class keeps its own
// names, layout (a plain array of doubles, nothing else) and inline operations; their
// bodies call these templates.
//
// Contract: sums run over the components in memory order and start from the first term,
// so every result is the one the spelled-out expression a0 b0 + a1 b1 + ... gives. No
// operation tests for zero unless it says so; nothing fails, logs or allocates.
#ifndef RQ_BASE_VECTORCOMPONENTS_H
#define RQ_BASE_VECTORCOMPONENTS_H

#include <cmath>
#include <cstddef>

#include "rq/base/Tolerance.h"

namespace RQ
{
namespace VectorComponents
{

template <std::size_t N>
inline void Fill(double (&v)[N], double a)
{
  for (double& c : v)
    c = a;
}

template <std::size_t N>
inline void Add(double (&v)[N], double const (&b)[N])
{
  for (std::size_t k = 0; k < N; ++k)
    v[k] += b[k];
}

template <std::size_t N>
inline void Subtract(double (&v)[N], double const (&b)[N])
{
  for (std::size_t k = 0; k < N; ++k)
    v[k] -= b[k];
}

template <std::size_t N>
inline void Multiply(double (&v)[N], double s)
{
  for (double& c : v)
    c *= s;
}

template <std::size_t N>
inline void Divide(double (&v)[N], double s)
{
  for (double& c : v)
    c /= s;
}

// a0 b0 + a1 b1 + ...
template <std::size_t N>
inline double Dot(double const (&a)[N], double const (&b)[N])
{
  double sum = a[0] * b[0];
  for (std::size_t k = 1; k < N; ++k)
    sum += a[k] * b[k];
  return sum;
}

// (a0 - b0)^2 + (a1 - b1)^2 + ...
template <std::size_t N>
inline double SquaredDistance(double const (&a)[N], double const (&b)[N])
{
  double const d0 = a[0] - b[0];
  double sum = d0 * d0;
  for (std::size_t k = 1; k < N; ++k)
  {
    double const d = a[k] - b[k];
    sum += d * d;
  }
  return sum;
}

// r = s a + t b.
template <std::size_t N>
inline void Combine(double (&r)[N], double const (&a)[N], double s, double const (&b)[N], double t)
{
  for (std::size_t k = 0; k < N; ++k)
    r[k] = s * a[k] + t * b[k];
}

// Divides by the length when the length exceeds eps^2 (eps = Tolerance::DivideByZero_);
// otherwise false, unchanged.
template <std::size_t N>
inline bool Normalize(double (&v)[N])
{
  double const eps = Tolerance::DivideByZero_;
  double const length = std::sqrt(Dot(v, v));
  if (length <= eps * eps)
    return false;
  Divide(v, length);
  return true;
}

} // namespace VectorComponents
} // namespace RQ

#endif
