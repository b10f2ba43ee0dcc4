// BSplineApproximatedFunction: what the adaptive B-spline approximator fits, a function of
// one parameter (a curve) or two (a surface) into 2 or 3 coordinates over a parameter box.
// The geometry layers derive one class per kind of geometry they approximate; the
// approximator only calls the virtual operations below.
//
// Values: a parameter array holds u (and v); a value holds the function's coordinates.
// Limits are one Interval per parameter, u first. The defaults treat values as three
// coordinates: every value and derivative buffer handed to the function holds at least 3
// doubles, and a 2-coordinate subclass leaves the third at 0.
//
// Defaults: Evaluate_Derivatives by central differences with the step 1e-4 of the
// limits' width (a vanishing derivative logs "BSplineApproximatedFunction::
// Evaluate_Derivatives:  Approximated dS is singular!\n" and gives 2063 for one
// parameter; "... dSdU is singular!\n" / "... dSdV is singular!\n" and 2064 for two);
// Interval_Inquire_NumSamples asks max(2, 10 x range width / limits width) samples per
// direction; Inquire_Discontinuities reports none. Every other failure is the subclass's
// Evaluate error, passed through.
//
// Lifetime and threads: the object belongs to the approximator's caller and must outlive
// the approximation. The operations are const and the base keeps no state.
#ifndef RQ_BSPLINE_BSPLINEAPPROXIMATEDFUNCTION_H
#define RQ_BSPLINE_BSPLINEAPPROXIMATEDFUNCTION_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"

namespace RQ
{

class BSplineApproximatedFunction
{
public:
  virtual ~BSplineApproximatedFunction() = default;

  // The value at a parameter; non-zero fails the sample and is passed on.
  virtual Error Evaluate(double const* param, double* value) const = 0;
  // Writes the parameter limits, one Interval per parameter.
  virtual void Inquire_Limits(Interval* limits) const = 0;
  // The value and the first partial derivatives; derivV is written for two parameters only.
  virtual Error Evaluate_Derivatives(double const* param, double* value, double* derivU, double* derivV) const;
  // The uniform samples wanted in u and v over a sub-range of the limits (counts[1] = 1
  // for one parameter). The counts depend on the range alone: the approximator keeps
  // them for a piece while its limits stay.
  virtual Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const;
  // The parameters of direction 0 (u) or 1 (v) where the function is less smooth and,
  // per parameter, its continuity order (0: position-continuous only). With two
  // parameters a non-empty u list comes with a non-empty v list.
  virtual Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const;

  short Inquire_NumIndepVars() const { return numIndepVars; }

protected:
  explicit BSplineApproximatedFunction(short independentVariables) : numIndepVars(independentVariables) {}

  short numIndepVars; // 1 or 2
};

} // namespace RQ

#endif
