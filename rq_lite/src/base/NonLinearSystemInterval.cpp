// The solver's part of a box of the interval solver: construction with cleared bounds and
// flags, and the copy made when a box is split.
#include "rq/base/NonLinearSystemInterval.h"

namespace RQ
{

NonLinearSystemInterval::NonLinearSystemInterval() : MinimizationKey_(0.0), KeyValid_(false)
{
  for (int i = 0; i < 3; i++)
  {
    Variables_[i] = Interval(0.0, 0.0);
    FunctionBounds_[i] = Interval(0.0, 0.0);
    for (int k = 0; k < 3; k++)
      JacobianBounds_[i][k] = Interval(0.0, 0.0);
    FunctionValid_[i] = false;
    JacobianValid_[i] = false;
  }
}

NonLinearSystemInterval::~NonLinearSystemInterval() = default;

void NonLinearSystemInterval::CopyBounds(NonLinearSystemInterval const& other)
{
  for (int i = 0; i < 3; i++)
  {
    Variables_[i] = other.Variables_[i];
    FunctionBounds_[i] = other.FunctionBounds_[i];
    for (int k = 0; k < 3; k++)
      JacobianBounds_[i][k] = other.JacobianBounds_[i][k];
    FunctionValid_[i] = other.FunctionValid_[i];
    JacobianValid_[i] = other.JacobianValid_[i];
  }
  MinimizationKey_ = other.MinimizationKey_;
  KeyValid_ = other.KeyValid_;
}

void NonLinearSystemInterval::ClearValidFlags()
{
  for (int i = 0; i < 3; i++)
  {
    FunctionValid_[i] = false;
    JacobianValid_[i] = false;
  }
  KeyValid_ = false;
}

bool NonLinearSystemInterval::HoldsNoRoot(double) const
{
  return false;
}

} // namespace RQ
