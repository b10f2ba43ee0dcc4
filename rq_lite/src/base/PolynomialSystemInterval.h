// PolynomialSystemInterval: one box of the polynomial root finder. It holds the Bezier
// coefficients of the polynomial restricted to the box, their degree and the parameter
// range they are defined over; its function and derivative bounds are the bounds of those
// coefficients. Internal to the root finder.
#ifndef RQ_BASE_POLYNOMIALSYSTEMINTERVAL_H
#define RQ_BASE_POLYNOMIALSYSTEMINTERVAL_H

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/NonLinearSystem.h"
#include "rq/base/NonLinearSystemInterval.h"

namespace RQ
{

class PolynomialSystem;

class PolynomialSystemInterval : public NonLinearSystemInterval
{
public:
  PolynomialSystemInterval(PolynomialSystem const* system, int capacity);

  // Makes this box the root of a problem: a copy of the degree + 1 coefficients over the
  // range, which is also the variable range, with its function bounds computed.
  void Load(double const* coefficients, int degree, Interval const& range);
  // Room for coefficients of the given degree (kept coefficients survive).
  void Reserve(int degree) { coefficients_.Resize(degree + 1); }

  // The value at t of the Bezier function c of the degree over the range, bit for bit as
  // Bezier::Compute_Coefficients (order 0) into basis (room for degree + 1 values) summed
  // with c by LinearSystem::VectorVector_Multiply; degrees 1 to 8 keep the basis in
  // registers and leave basis as it was.
  static double Evaluate(double const* c, int degree, Interval const& range, double t, double* basis);

  // The function at x over a box of this class and degree, which EvaluateF gives,
  // without the virtual call and the choice of degree: for degrees 1 to 8 (else null).
  static NonLinearSystem::ScalarFunction Scalar_Function(int degree);

  void EvaluateF(double const* x, double* f) const override;
  void UpdateIntervalF() override;
  void UpdateIntervalJacobian() override;
  void UpdateMinimizationKey() override;
  void SplitInterval(NonLinearSystemInterval* lower, double value, short variable) override;
  void RelimitInterval() override;

private:
  template<int N>
  static double Value_At(NonLinearSystemInterval const* box, double x);

  Array<double> coefficients_;
  int degree_ = 0;
  Interval range_ = Interval(0.0, 0.0); // the range the coefficients are defined over
  PolynomialSystem const* system_;
};

} // namespace RQ

#endif
