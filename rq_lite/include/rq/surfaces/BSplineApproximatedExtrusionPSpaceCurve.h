// BSplineApproximatedExtrusionPSpaceCurve: a curve in the parameter space of an extrusion
// surface, presented to the B-spline approximator re-expressed in the parameters of that
// surface's B-spline form. The function of one parameter is the parameter of the curve's
// 2-D B-spline; its values are the (u, v) of the same surface point on the B-spline form
// of the surface (Extrusion::Parameter_Compute_BSplineSurfaceParameter of the curve's
// (x, y)). The extrusion maps its parameter-space curves onto its B-spline form with it
// (Extrusion::Map_PSpaceCurve_To_BSplineSurface).
//
// Limits: those of the 2-D B-spline. Initial samples of an interval: the B-spline's control
// points (at least 2) scaled by the interval's share of the limits, never below 2.
// Derivatives and discontinuities are the approximator's defaults (numerical first
// derivatives, none).
//
// Lifetime and threads: the surface and the curve are not owned and must outlive the
// object, unchanged.
#ifndef RQ_SURFACES_BSPLINEAPPROXIMATEDEXTRUSIONPSPACECURVE_H
#define RQ_SURFACES_BSPLINEAPPROXIMATEDEXTRUSIONPSPACECURVE_H

#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class BSplineCurve;
class Extrusion;

class BSplineApproximatedExtrusionPSpaceCurve : public BSplineApproximatedFunction
{
public:
  BSplineApproximatedExtrusionPSpaceCurve(Extrusion const* surface, BSplineCurve const* curve)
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
  Extrusion const* surface_;
  BSplineCurve const* curve_;
};

} // namespace RQ

#endif
