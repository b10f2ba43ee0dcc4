// The defaults of the approximated-function interface: central-difference derivatives,
// sample counts in proportion to the sub-range, no discontinuities.
#include "rq/bspline/BSplineApproximatedFunction.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// derivative = (f(x + h) - f(x - h)) / 2h along direction d; the error of the evaluation
// at x + h, else that at x - h; *singular when the difference vanishes.
Error CentralDifference(BSplineApproximatedFunction const* f, double const* param, int d, double h,
                        double* derivative, bool* singular)
{
  double at[2] = {param[0], param[1]};
  // Both arrays start at zero, so a function that writes two values gets a third derivative
  // component of 0. The loop below writes three components whatever the function has, so
  // derivative needs room for three.
  double plus[4] = {0, 0, 0, 0};
  double minus[4] = {0, 0, 0, 0};
  at[d] = param[d] - h;
  Error const low = f->Evaluate(at, minus);
  at[d] = param[d] + h;
  Error const high = f->Evaluate(at, plus);
  double squared = 0.0;
  for (int c = 0; c < 3; ++c)
  {
    // For f = x * x at x = 3 with h = 0.1 this is (9.61 - 8.41) / 0.2 = 6. The derivative is
    // written even if one of the evaluations reported an error.
    derivative[c] = (plus[c] - minus[c]) / (2.0 * h);
    squared += derivative[c] * derivative[c];
  }
  *singular = squared <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  if (high != Error::No_errors)
    return high;
  return low;
}

} // namespace

// The step is 1e-4 of the domain width, so 0.001 for a domain from 0 to 10. At an end of the
// domain one of the two samples lies outside the limits by that step, and Evaluate has to cope
// with it.
Error BSplineApproximatedFunction::Evaluate_Derivatives(double const* param, double* value, double* derivU,
                                                        double* derivV) const
{
  Interval limits[2];
  Inquire_Limits(limits);
  // A function of one variable may be given a single parameter, so param[1] is not read for it.
  double const p[2] = {param[0], numIndepVars == 2 ? param[1] : 0.0};
  Error result = Evaluate(p, value);
  bool singular = false;
  Error const u = CentralDifference(this, p, 0, 1e-4 * (limits[0].Max() - limits[0].Min()), derivU, &singular);
  if (numIndepVars != 2)
  {
    // For a curve a vanishing derivative outranks any evaluation error; after it comes the error
    // of the differences, then that of the point itself.
    if (singular)
    {
      ErrorLogger::LogError("BSplineApproximatedFunction::Evaluate_Derivatives:  Approximated dS is singular!\n");
      return Error::Singular_curve;
    }
    return u != Error::No_errors ? u : result;
  }
  if (u != Error::No_errors)
    result = u;
  // A singular U derivative is noted but does not return, so derivV is still filled. A problem
  // found in V replaces the one kept in result.
  if (singular)
  {
    ErrorLogger::LogError("BSplineApproximatedFunction::Evaluate_Derivatives:  Approximated dSdU is singular!\n");
    result = Error::Singular_surface;
  }
  Error const v = CentralDifference(this, p, 1, 1e-4 * (limits[1].Max() - limits[1].Min()), derivV, &singular);
  if (singular)
  {
    ErrorLogger::LogError("BSplineApproximatedFunction::Evaluate_Derivatives:  Approximated dSdV is singular!\n");
    return Error::Singular_surface;
  }
  return v != Error::No_errors ? v : result;
}

Error BSplineApproximatedFunction::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  Interval limits[2];
  Inquire_Limits(limits);
  for (int d = 0; d < 2; ++d)
  {
    // Stops before limits[1] and range[1] are read, since a function of one variable need not
    // supply them.
    if (d == 1 && numIndepVars != 2)
    {
      counts[1] = 1;
      break;
    }
    double const width = limits[d].Max() - limits[d].Min();
    // The full domain gets ten samples and half of it five; a tenth gives one, which the next line
    // raises to two so that both ends can be sampled.
    double const share = width > 0.0 ? 10.0 * (range[d].Max() - range[d].Min()) / width : 0.0;
    counts[d] = std::max(2, static_cast<int>(share));
  }
  return Error::No_errors;
}

Error BSplineApproximatedFunction::Inquire_Discontinuities(short, Array<double>& params, Array<int>& kinds) const
{
  // Empty arrays are assigned so that nothing from an earlier call is left in the caller's arrays.
  params = Array<double>();
  kinds = Array<int>();
  return Error::No_errors;
}

} // namespace RQ
