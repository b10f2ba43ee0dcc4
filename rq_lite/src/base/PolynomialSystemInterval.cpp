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

namespace
{

// The value at t of the Bezier function c of degree N over [a, a + h], by the operations of
// Bezier::Compute_Coefficients (order 0) and LinearSystem::VectorVector_Multiply, in their
// order, with the basis in registers: degrees 1 to 3 by the closed forms, higher ones by
// the Bernstein triangle; sums of more than four terms start from 0.0.
template<int N>
double Value_OfDegree(double const* c, double a, double h, double t)
{
  double const s = (t - a) / h, r = 1.0 - s;
  if constexpr (N == 1)
    return r * c[0] + s * c[1];
  else if constexpr (N == 2)
    return r * r * c[0] + 2.0 * r * s * c[1] + s * s * c[2];
  else if constexpr (N == 3)
    return r * r * r * c[0] + 3.0 * r * r * s * c[1] + 3.0 * r * s * s * c[2] + s * s * s * c[3];
  else
  {
    double v[N + 1];
    v[N] = 1.0;
    for (int j = 1; j <= N; j++)
    {
      v[N - j] = r * v[N - j + 1];
      for (int i = N - j + 1; i < N; i++)
        v[i] = s * v[i] + r * v[i + 1];
      v[N] = s * v[N];
    }
    double sum = 0.0;
    for (int k = 0; k <= N; k++)
      sum += v[k] * c[k];
    return sum;
  }
}

} // namespace

double PolynomialSystemInterval::Evaluate(double const* c, int degree, Interval const& range, double t,
                                          double* basis)
{
  double const a = range.Min(), h = range.Max() - range.Min();
  switch (degree)
  {
  case 1:
    return Value_OfDegree<1>(c, a, h, t);
  case 2:
    return Value_OfDegree<2>(c, a, h, t);
  case 3:
    return Value_OfDegree<3>(c, a, h, t);
  case 4:
    return Value_OfDegree<4>(c, a, h, t);
  case 5:
    return Value_OfDegree<5>(c, a, h, t);
  case 6:
    return Value_OfDegree<6>(c, a, h, t);
  case 7:
    return Value_OfDegree<7>(c, a, h, t);
  case 8:
    return Value_OfDegree<8>(c, a, h, t);
  default:
    break;
  }
  double value = 0.0;
  Bezier::Compute_Coefficients(range.Data(), degree, 0, t, basis);
  LinearSystem::VectorVector_Multiply(&value, basis, c, degree + 1, 1, 1);
  return value;
}

template<int N>
double PolynomialSystemInterval::Value_At(NonLinearSystemInterval const* box, double x)
{
  auto const* self = static_cast<PolynomialSystemInterval const*>(box);
  Interval const& range = self->range_;
  return Value_OfDegree<N>(self->coefficients_.ConstData(), range.Min(), range.Max() - range.Min(), x);
}

NonLinearSystem::ScalarFunction PolynomialSystemInterval::Scalar_Function(int degree)
{
  switch (degree)
  {
  case 1:
    return &Value_At<1>;
  case 2:
    return &Value_At<2>;
  case 3:
    return &Value_At<3>;
  case 4:
    return &Value_At<4>;
  case 5:
    return &Value_At<5>;
  case 6:
    return &Value_At<6>;
  case 7:
    return &Value_At<7>;
  case 8:
    return &Value_At<8>;
  default:
    return nullptr;
  }
}

// The coefficients are those of range_, which is the variable range whenever the solver
// evaluates (RelimitInterval keeps them together).
void PolynomialSystemInterval::EvaluateF(double const* x, double* f) const
{
  f[0] = Evaluate(coefficients_.ConstData(), degree_, range_, x[0], system_->basis_.Data());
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
