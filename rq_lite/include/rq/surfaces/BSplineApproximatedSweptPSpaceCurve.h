// BSplineApproximatedSweptPSpaceCurve: a curve in the parameter space of a swept surface (a
// surface of revolution or an extrusion), presented to the B-spline approximator
// re-expressed in the parameters of that surface's B-spline form. The function of one
// parameter is the parameter of the curve's 2-D B-spline; its values are the (u, v) of the
// same surface point on the B-spline form of the surface (the surface's
// Parameter_Compute_BSplineSurfaceParameter of the curve's (x, y)). The swept surfaces map
// their parameter-space curves onto their B-spline forms with it
// (Map_PSpaceCurve_To_BSplineSurface), through the two named kinds
// BSplineApproximatedRevolutionPSpaceCurve and BSplineApproximatedExtrusionPSpaceCurve.
//
// Limits: those of the 2-D B-spline. Initial samples of an interval: the B-spline's control
// points (at least 2) scaled by the interval's share of the limits, never below 2.
// Derivatives and discontinuities are the approximator's defaults (numerical first
// derivatives, none).
//
// The members are instantiated for Revolution and Extrusion only, in
// BSplineApproximatedSweptPSpaceCurve.cpp.
//
// Lifetime and threads: the surface and the curve are not owned and must outlive the
// object, unchanged.
#ifndef RQ_SURFACES_BSPLINEAPPROXIMATEDSWEPTPSPACECURVE_H
#define RQ_SURFACES_BSPLINEAPPROXIMATEDSWEPTPSPACECURVE_H

#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class BSplineCurve;

template <class SweptSurface>
class BSplineApproximatedSweptPSpaceCurve : public BSplineApproximatedFunction
{
public:
  BSplineApproximatedSweptPSpaceCurve(SweptSurface const* surface, BSplineCurve const* curve)
    : BSplineApproximatedFunction(1), surface_(surface), curve_(curve)
  {
  }

  // The B-spline surface parameters (u, v) of the curve point at param[0] into value[0]
  // and value[1]; the 2-D B-spline's Evaluate error.
  Error Evaluate(double const* param, double* value) const override;
  // Writes the 2-D B-spline's limits.
  void Inquire_Limits(Interval* limits) const override;
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;

private:
  SweptSurface const* surface_;
  BSplineCurve const* curve_;
};

} // namespace RQ

#endif
