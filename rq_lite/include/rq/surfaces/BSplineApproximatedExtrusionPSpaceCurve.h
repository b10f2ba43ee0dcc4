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

#include "rq/surfaces/BSplineApproximatedSweptPSpaceCurve.h"

namespace RQ
{

class Extrusion;

// The function itself is the swept surfaces' shared one (BSplineApproximatedSweptPSpaceCurve.h).
class BSplineApproximatedExtrusionPSpaceCurve : public BSplineApproximatedSweptPSpaceCurve<Extrusion>
{
public:
  using BSplineApproximatedSweptPSpaceCurve<Extrusion>::BSplineApproximatedSweptPSpaceCurve;
};

} // namespace RQ

#endif
