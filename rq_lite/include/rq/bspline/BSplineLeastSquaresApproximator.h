// BSplineLeastSquaresApproximator: a least-squares fit of the control points of a
// B-spline (standard form) to samples of its value or of its partial derivatives.
//
// The unknowns are the control points inside a box of control-point indices (first and
// last index in u and in v) that are not frozen, numbered v outer and u inner over the
// box. A sample states that the B-spline, or its partial derivative of the given orders,
// equals a vector at a parameter; control points outside the box and frozen ones keep
// their values and go to the right-hand side. Solve writes the fitted control points into
// the B-spline in one write (BSpline::Assign_ControlPoints); afterwards, with samples kept, GetResidual
// gives each sample's target less the whole updated B-spline's value (or derivative) at
// its parameter, in the order the samples were added.
//
// Ownership: the B-spline and the frozen flags (one per control point of the whole net,
// index u + v * control points in u; may be null) are borrowed and must outlive the
// object. Errors: AddSample gives 2 when a kept sample cannot be stored; Solve passes on
// the accumulator's 1026 or 1027 with the control points unchanged. Nothing is logged.
//
// Threads: one thread per object; the basis values use the B-spline class's per-thread
// coefficient rows.
#ifndef RQ_BSPLINE_BSPLINELEASTSQUARESAPPROXIMATOR_H
#define RQ_BSPLINE_BSPLINELEASTSQUARESAPPROXIMATOR_H

#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/bspline/LeastSquaresApproximator.h"

namespace RQ
{

class BSpline;

class BSplineLeastSquaresApproximator
{
public:
  // A new fitter as the constructor makes it in *out; 0.
  static Error Create(bool keepSamples, BSpline* bspline, int const (*cpRange)[2], Array<bool> const* frozen,
                      BSplineLeastSquaresApproximator** out);

  // cpRange[d] = {first, last} control-point index of the box in direction d; null for
  // the whole net. A curve's v range is always [0, 0].
  BSplineLeastSquaresApproximator(bool keepSamples, BSpline* bspline, int const (*cpRange)[2],
                                  Array<bool> const* frozen);
  ~BSplineLeastSquaresApproximator();
  BSplineLeastSquaresApproximator(BSplineLeastSquaresApproximator const&) = delete;
  BSplineLeastSquaresApproximator& operator=(BSplineLeastSquaresApproximator const&) = delete;

  // param: u (and v); value: numCoordinates doubles; derivOrder: order in u (and v).
  Error AddSample(double const* param, double const* value, int const* derivOrder, double weight)
  {
    return surface ? Add_SurfaceSample(param, value, derivOrder, weight)
                   : Add_CurveSample(param[0], value, derivOrder[0], weight);
  }
  // Makes room for the kept values of rows more samples (a hint; see
  // LeastSquaresApproximator::Reserve).
  void Reserve(int rows);
  Error Solve();
  bool GetResidual(double* residual) { return leastSquares->GetResidual(residual); }
  // The same with the sum of the residuals' squares (LeastSquaresApproximator::GetResidual).
  bool GetResidual(double* residual, double* sumOfSquares) { return leastSquares->GetResidual(residual, sumOfSquares); }

  // KnotVector::KnotInterval(t, n, p, x) for non-decreasing knots t, found without a
  // search when x lies in the span `previous` (any value; -1 for none).
  static int Span_Of(double const* t, int n, int p, double x, int previous);

  int Inquire_NumUnknowns() const { return leastSquares->Inquire_NumUnknowns(); }
  int Inquire_NumSamples() const { return leastSquares->Inquire_NumSamples(); }

private:
  std::unique_ptr<LeastSquaresApproximator> leastSquares;
  BSpline* bspline;
  bool surface; // the B-spline has two parameters
  int cpRange[2][2];
  Array<bool> const* frozen;
  int rangeSize[2];
  std::vector<int> unknownIndex;
  std::vector<double> basisRow;
  std::vector<double> targetScratch;
  std::vector<double> rowScratch; // a curve's run of one row (degree + 1 values)
  // The knot span of the last row in u and v (-1 before the first): rows come in runs of
  // one span, and a span that still holds the parameter needs no search.
  int lastSpan[2];

  bool Is_Frozen(int i, int j) const;

  // One curve row being built: the span's basis values and first control point, the
  // net, the sample's value; out: the target (value less the known control points' part)
  // and the run of the unknowns' basis values, its length and first unknown.
  struct CurveRow
  {
    double const* basis;
    int first;
    int degree;
    double const* points;
    int stride;
    double const* value;
    double* target;
    double* run;
    int count;
    int lowest;
  };
  // AddSample on a curve: the row of order `order` at x.
  Error Add_CurveSample(double x, double const* value, int order, double weight);
  // AddSample on a surface.
  Error Add_SurfaceSample(double const* param, double const* value, int const* derivOrder, double weight);
  // NC: the count of coordinates, or -1 for the B-spline's; P: the degree, or -1 for
  // row.degree.
  template<int NC, int P>
  void Build_CurveRow(CurveRow& row) const;
};

} // namespace RQ

#endif
