// The boxes of the polynomial root finder: evaluation and bounds from the box's Bezier
// coefficients, and their subdivision and restriction as the solver splits and narrows.
#include "PolynomialSystemInterval.h"

#include "rq/base/Bezier.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/PolynomialSystem.h"

namespace RQ
{

PolynomialSystemInterval::PolynomialSystemInterval(PolynomialSystem const* system, int capacity)
  : coefficients_(capacity), system_(system)
{
}

void PolynomialSystemInterval::Load(double const* coefficients, int degree, Interval const& range)
{
  double* c = coefficients_.Data();
  for (int i = 0; i <= degree; i++)
    c[i] = coefficients[i];
  degree_ = degree;
  range_ = range;
  Variables_[0] = range;
  UpdateIntervalF();
  FunctionValid_[0] = true;
}

// The coefficients are those of range_, which is the variable range whenever the solver
// evaluates (RelimitInterval keeps them together).
void PolynomialSystemInterval::EvaluateF(double const* x, double* f) const
{
  double* basis = system_->basis_.Data();
  Bezier::Compute_Coefficients(range_.Data(), degree_, 0, x[0], basis);
  LinearSystem::VectorVector_Multiply(f, basis, coefficients_.ConstData(), degree_ + 1, 1, 1);
}

void PolynomialSystemInterval::UpdateIntervalF()
{
  if (FunctionValid_[0])
    return;
  Bezier::Extents(coefficients_.ConstData(), nullptr, degree_, 1, FunctionBounds_[0]);
}

void PolynomialSystemInterval::UpdateIntervalJacobian()
{
  if (JacobianValid_[0])
    return;
  Bezier::Derivative_Extents(coefficients_.ConstData(), nullptr, degree_, 1, range_.Width(),
                             JacobianBounds_[0][0]);
}

void PolynomialSystemInterval::UpdateMinimizationKey()
{
}

void PolynomialSystemInterval::SplitInterval(NonLinearSystemInterval* lowerBox, double value, short)
{
  auto* lower = static_cast<PolynomialSystemInterval*>(lowerBox);
  double const start = lower->Variables_[0].Min();
  double const t = (value - start) / (Variables_[0].Max() - start);
  double* c = coefficients_.Data();
  Bezier::Split(c, degree_, 1, t, lower->coefficients_.Data(), c);
  lower->degree_ = degree_;
  lower->range_ = lower->Variables_[0];
  range_ = Variables_[0];
}

void PolynomialSystemInterval::RelimitInterval()
{
  if (FunctionValid_[0])
    return;
  double* c = coefficients_.Data();
  Bezier::Relimit(c, degree_, range_, Variables_[0], c);
  range_ = Variables_[0];
}

} // namespace RQ
