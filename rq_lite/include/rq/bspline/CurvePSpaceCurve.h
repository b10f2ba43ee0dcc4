// CurvePSpaceCurve: an existing curve under a new parameter. It pairs the curve with a
// reparameterisation function, a cubic B-spline in Bezier form that maps the new
// parameter s to the curve's own parameter t, built from matching tables of old and new
// parameter values (and, optionally, the derivatives dt/ds). Evaluating the pair at s
// evaluates the curve at t(s), its derivative by the chain rule. Create_BSpline fits a
// real B-spline curve with the new parameter to it (curve repair uses this to
// parameterise a B-spline curve by arc length).
//
// It is a plain polymorphic object, not an entity: no database, class identifier,
// attributes or record. Its operations have the names and signatures of the curve
// interface, but it is no Curve.
//
// The function: a 3-coordinate B-spline of which only the first coordinate is used (the
// others are 0): its point at s is (t(s), 0, 0), its limits are the first and the last new
// parameter. It passes through every sample (t(i) at s(i)) with slope m(i): the given
// derivative, else a difference of neighbouring samples (the secant for two samples, the
// central difference inside, the one-sided difference at the ends). Each slope is then
// limited to 1.5 times the secant of one neighbouring span (for an inner sample the span
// whose secant is smaller in magnitude, a tie taking the later one), so that the function
// never overshoots a sample's neighbours by more than half a span's change of t.
//
// Create_Reparameterization refuses, logging the error and returning 2089
// (Invalid_specification), in this order: lists of different lengths ("CurvePSpaceCurve::
// Create_Reparameterization:  Input parameter lists must have the same length!\n"), fewer
// than two samples ("...  Minimum of 2 parameters required!\n"), a derivative list shorter
// than the samples ("...  List of derivatives is shorter than the parameter lists!\n"; no
// value of the lists is read before this test), old parameters of more than two samples
// that do not run in one direction ("...  List of original Curve parameters must be
// monotonic!\n": the direction of the second step is the one all steps must take, strictly
// increasing or never increasing), and new parameters that do not strictly increase
// ("...  List of new Curve parameters must be monotonically increasing!\n").
//
// Ownership and threads: the curve is not owned and must outlive the object, unchanged;
// the function is owned and deleted with the object unless something binds it. The object
// is read-only after it is made: concurrent queries are safe.
#ifndef RQ_BSPLINE_CURVEPSPACECURVE_H
#define RQ_BSPLINE_CURVEPSPACECURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineApproximatedCurvePSpaceCurve;
class BSplineCurve;
class Curve;

class CurvePSpaceCurve
{
public:
  // The curve with the new parameter: old parameters t(i) of the curve, new parameters
  // s(i) of the same points and, when given (may be null), the derivatives dt/ds there (at
  // least one per sample; further values are not read). `result` is null first, then the
  // new object (owned by the caller). Refusals as above; an error of the spline
  // construction is returned and nothing is made.
  static Error Create_Reparameterization(Curve const* curve, Array<double> const& oldParameters,
                                         Array<double> const& newParameters,
                                         Array<double> const* derivatives, CurvePSpaceCurve** result);

  virtual ~CurvePSpaceCurve();
  CurvePSpaceCurve(CurvePSpaceCurve const&) = delete;
  CurvePSpaceCurve& operator=(CurvePSpaceCurve const&) = delete;

  // The curve's point at t(s) and its error (the function's is not looked at).
  virtual Error Evaluate(double s, Vector3D& point) const;
  // The point and dC/ds = dC/dt(t(s)) dt/ds; the curve's error.
  virtual Error Evaluate_Derivative(double s, Vector3D& point, Vector3D& derivative) const;
  // The function's limits, with its error.
  virtual Error Inquire_Limits(Interval& limits) const;
  // A cubic B-spline fitted to the pair over the range (the limits when null) within the
  // tolerance (0 stands for Tolerance::DefaultCurveFit_), in the curve's parameter space
  // when the curve is a parameter-space B-spline curve. `result` is null first, then the
  // fitted curve (owned by the caller) whenever the fitter hands one back; the flag is
  // false and the deviation is the tolerance used (the deviation the fitter reached is not
  // reported). The fitter's error.
  virtual Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                               bool* reparameterized, double* deviation) const;

private:
  friend class BSplineApproximatedCurvePSpaceCurve;

  CurvePSpaceCurve() = default;

  Curve const* curve_ = nullptr;
  BSplineCurve* reparameterization_ = nullptr;
};

} // namespace RQ

#endif
