// BSplineApproximatedCurve: one curve presented to the B-spline approximator as a function
// of one parameter, either the curve's own parameter over a range of it or the arc length
// measured from the start of that range. Create_BSplineApproximation makes one on its stack
// for each fit of a curve.
//
// Values: x, y, z of the curve point; only x, y (the surface parameters) for a B-spline
// curve that carries the parameter-space flag, where the third double of the caller's
// buffer is left as it was. Domain (Inquire_Limits): the range, or [0, L] in arc-length
// mode with L the curve's length over the range at a tenth of the tolerance.
//
// Arc-length mapping: every evaluation first turns the length into a curve parameter with
// the curve's Compute_ParameterFromLength over the range at a tenth of the tolerance. Its
// 2051 (a length outside the curve: the parameter at the nearer end) and 2104 (inaccurate
// length) are accepted and evaluation goes on; any other error is returned at once and
// nothing is written. The first derivative is then divided by its length when that exceeds
// Tolerance::DivideByZero_ squared.
//
// Initial samples of a domain interval [a, b]: with k samples per stretch (the degree + 1
// of a B-spline curve, 3 for other curves) and the curve's discontinuities as stretches,
// (stretches that [a, b] meets) x (k - 1) + 1; in arc-length mode the share of the domain
// times ((D - 1)(k - 1) + 1), D the number of discontinuities. Never below 2. The
// discontinuities are handed to the approximator only in the curve's own parameter.
//
// Curves in a surface's parameter space (PSpaceCurve, recognised through the
// CurveProjectionServices table; without it no curve is one) follow three extra rules:
// - samples per stretch: the degree + 1 of the curve's 2-D B-spline; the support
//   surface's discontinuities in u and in v are kept with per-stretch counts of the
//   surface's degrees + 1 for a B-spline surface, else 3 and 3;
// - an interval of at least a quarter of the domain gets at least as many samples as the
//   stretches of the surface that its parameter-space ends span ask for, in u and in v
//   (an error of the surface-parameter evaluation at either end is returned at once, the
//   curve's own count kept);
// - the fit splits at order-0 discontinuities, and a curve with more discontinuities than
//   the allowed intervals in the first direction raises that limit to their count - 1.
//
// Lifetime and threads: the curve is not owned and must outlive the object, unchanged.
// The object is read-only after construction; the operations allocate nothing.
#ifndef RQ_BSPLINE_BSPLINEAPPROXIMATEDCURVE_H
#define RQ_BSPLINE_BSPLINEAPPROXIMATEDCURVE_H

#include "rq/bspline/BSplineApproximatedFunction.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class Surface;
class SurfaceCurve;

class BSplineApproximatedCurve : public BSplineApproximatedFunction
{
public:
  // The function of the curve over the range (the curve's limits when null); `error`
  // (may be null) is set to 0: the inquiries made here are not checked.
  BSplineApproximatedCurve(Curve const* curve, Interval const* limits, double tolerance, bool arcLength,
                           Error* error);
  ~BSplineApproximatedCurve() override = default;

  Error Evaluate(double const* param, double* value) const override;
  // Writes the domain.
  void Inquire_Limits(Interval* limits) const override;
  // The point and the first derivative from the curve (the second-derivative buffer is not
  // written); the curve's error.
  Error Evaluate_Derivatives(double const* param, double* value, double* derivU, double* derivV) const override;
  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override;
  // The curve's discontinuities and orders as shared copies; in arc-length mode both
  // arrays are left as they are. Always 0.
  Error Inquire_Discontinuities(short direction, Array<double>& params, Array<int>& kinds) const override;

  bool Inquire_ParameterSpace() const { return parameterSpace_; }
  int Inquire_SamplesPerStretch() const { return samplesPerStretch_; }

  // Fits a B-spline of the degree (degree pair (degree, 0), default options) to the curve
  // over the range within the tolerance. `result` is null first, then the B-spline curve
  // the fitter handed back (owned by the caller), also when an error comes with it. The
  // fitter's error, for instance 2055 when the fit needs too many intervals.
  static Error Create_BSplineApproximation(Curve const* curve, Interval const* limits, double tolerance,
                                           int degree, bool arcLength, BSplineCurve** result);

private:
  // The curve parameter of a function parameter; false with the error when the mapping
  // failed with a code other than the two accepted ones.
  bool Map_Parameter(double s, double* t, Error* error) const;
  // Fills the parameter-space rules' data from the curve's surface and 2-D B-spline.
  void Inquire_SurfaceStretches();

  Curve const* curve_;
  bool parameterSpace_ = false;
  Interval limits_ = Interval::Invalid();
  Interval domain_ = Interval::Invalid();
  double lengthTolerance_;
  bool arcLength_;
  Array<double> discontinuities_;
  Array<int> discontinuityOrders_;
  int samplesPerStretch_ = 0;
  // The support surface's discontinuities and per-stretch counts of a curve in a
  // surface's parameter space; empty and 0 for every other curve.
  Array<double> uDiscontinuities_;
  Array<double> vDiscontinuities_;
  Array<int> uDiscontinuityOrders_;
  Array<int> vDiscontinuityOrders_;
  int uSamplesPerStretch_ = 0;
  int vSamplesPerStretch_ = 0;
  // The curve as a parameter-space curve and its support surface; null for other curves.
  SurfaceCurve const* pspaceCurve_ = nullptr;
  Surface const* surface_ = nullptr;
};

} // namespace RQ

#endif
