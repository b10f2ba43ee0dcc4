// BSplineApproximatedCurvePSpaceCurve: a reparameterised curve (CurvePSpaceCurve) presented
// to the B-spline approximator as a function of its new parameter, the way
// CurvePSpaceCurve::Create_BSpline fits a B-spline curve to it.
//
// Values: x, y, z of the reparameterised curve's point (a parameter-space fit reads only
// the first two). Domain: the reparameterised curve's limits. Discontinuities: the
// reparameterisation function's own breaks and orders, not the curve's.
//
// Initial samples of a domain interval: a base count, the number of control points of the
// curve when it is a B-spline curve, of its parameter-space B-spline when it is a
// parameter-space curve on a surface, else 2; raised to the function's number of control
// points when that is larger; then scaled by the interval's share of the domain and never
// below 2.
//
// Lifetime and threads: the reparameterised curve is not owned and must outlive the
// object, unchanged. The operations are const and allocate nothing.
#ifndef RQ_BSPLINE_BSPLINEAPPROXIMATEDCURVEPSPACECURVE_H
#define RQ_BSPLINE_BSPLINEAPPROXIMATEDCURVEPSPACECURVE_H

#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class CurvePSpaceCurve;

class BSplineApproximatedCurvePSpaceCurve : public BSplineApproximatedFunction
{
public:
  explicit BSplineApproximatedCurvePSpaceCurve(CurvePSpaceCurve const* curve)
    : BSplineApproximatedFunction(1), curve_(curve)
  {
  }
  ~BSplineApproximatedCurvePSpaceCurve() override = default;

  Error Evaluate(double const* param, double* value) const override;
  void Inquire_Limits(Interval* limits) const override;
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;
  // The function's breaks and orders; 0.
  Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const override;

private:
  CurvePSpaceCurve const* curve_;
};

} // namespace RQ

#endif
