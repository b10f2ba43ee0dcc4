// The guarded reciprocal of an LU pivot and the exception raised for a singular pivot.
// No LU routine exchanges rows, so every pivot is turned into its reciprocal here, once,
// and multiplied; a pivot within 100*DBL_MIN of zero (or NaN) is refused.
#ifndef VARN_DLA_INVERSELU_H
#define VARN_DLA_INVERSELU_H

#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace DLA
{

class SingularMatrixException : public VARNException
{
public:
  SingularMatrixException();
  SingularMatrixException(const SingularMatrixException&) = default;
  ~SingularMatrixException() noexcept override;
};

class InverseLU
{
public:
  // 100*DBL_MIN = 25*2^-1020, and its negative.
  static constexpr Real tolPos = 0x1.9p-1016;
  static constexpr Real tolNeg = -0x1.9p-1016;

  static Real Inverse(const Real& x)
  {
    if (x > tolPos || x < tolNeg)
      return 1.0/x;
    VARN_THROW(SingularMatrixException());
  }
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_INVERSELU_H
