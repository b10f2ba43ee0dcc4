// BSplineApproximatedSurface: one surface presented to the B-spline approximator as a
// function of its two parameters (u, v) into x, y, z.
//
// Values and derivatives are the surface's own (Evaluate, Evaluate_Partials: the partial
// along u into the first derivative buffer, along v into the second), with the surface's
// errors handed on; the limits are the surface's parameter box, u first; the
// discontinuities are the surface's in the asked direction (always 0). Initial samples of
// a box: the surface's control points per direction for a B-spline surface, scaled by
// the box's share of the limits, else 2 per direction; never below 2.
//
// Lifetime and threads: the surface is not owned and must outlive the object, unchanged.
#ifndef RQ_BSPLINE_BSPLINEAPPROXIMATEDSURFACE_H
#define RQ_BSPLINE_BSPLINEAPPROXIMATEDSURFACE_H

#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class BSplineSurface;
class IntervalVector2D;
class Surface;

class BSplineApproximatedSurface : public BSplineApproximatedFunction
{
public:
  explicit BSplineApproximatedSurface(Surface const* surface) : BSplineApproximatedFunction(2), surface_(surface) {}
  ~BSplineApproximatedSurface() override = default;

  Error Evaluate(double const* param, double* value) const override;
  // Writes the u and the v limits.
  void Inquire_Limits(Interval* limits) const override;
  Error Evaluate_Derivatives(double const* param, double* value, double* derivU, double* derivV) const override;
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;
  Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const override;

  // Fits a B-spline surface of the two degrees to the surface over the box (its limits
  // when null) within the tolerance: default options but at most 100 intervals per
  // direction, no parameter-space values. `result` is null first, then the surface that
  // owns the fitted B-spline (the caller's), also when an error comes with it; the
  // fitter's error.
  static Error Create_BSplineApproximation(Surface const* surface, IntervalVector2D const* limits, double tolerance,
                                           int degreeU, int degreeV, BSplineSurface** result);

private:
  Surface const* surface_;
};

} // namespace RQ

#endif
