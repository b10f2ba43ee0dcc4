// BezierCurve: degree elevation and breakpoint insertion on a Bezier-form B-spline curve,
// piece by piece in the curve's own control point array.
#include "rq/bspline/BezierCurve.h"

#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::Error;

Error BezierCurve::Elevate_Degree(BSplineCurve* curve, int degree)
{
  BSpline& spline = curve->bsplineData;
  int const p = spline.degree[0];
  if (degree == p)
    return Error::No_errors;
  if (degree < p)
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "BezierCurve::Elevate_Degree:  Cannot lower degree from %d to %d!!\n", p, degree));
    return Error::Invalid_entity;
  }
  int const m = spline.numKnots[0];
  if (!spline.Resize(spline.numControlPoints[0], 1, m, 0, degree, 0, spline.numCoordinates,
                     spline.rational, spline.bezierForm))
    return Error::Insufficient_memory;

  int const nc = spline.numCoordinates;
  for (int e = 0; e + 1 < m; ++e)
  {
    // The pieces before e are raised already and end at d; piece e still has its p + 1
    // old points there, followed by the rest of the old curve.
    int const d = e * degree;
    Error const shifted = curve->Shift_ControlPoints(d + p + 1, degree - p);
    if (shifted != Error::No_errors)
      return shifted;
    double* first = spline.controlPoints.Data() + d * nc;
    for (int c = 0; c < nc; ++c)
      RQ::Bezier::DegreeElevate(first + c, p, degree, nc);
  }
  spline.Reset_ExtentBox();
  return RQ::ChangeEvent(curve, false).Broadcast();
}

Error BezierCurve::Add_Knot(BSplineCurve* curve, double t)
{
  BSpline& spline = curve->bsplineData;
  RQ::Interval limits;
  spline.BSpline_Inquire_Limits(&limits);
  if (!(limits.Min() < t && t < limits.Max()))
  {
    RQ::ErrorLogger::LogError(
      "BezierCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n");
    return Error::Parameter_outofrange;
  }
  double aliased = t;
  int j = 0;
  if (RQ::KnotVector::AliasedKnotMultiplicity(spline.knots[0].Data(), spline.numKnots[0], t,
                                              spline.Inquire_EquivalentKnotTolerance(), &aliased,
                                              &j) > 0)
    return Error::Maximum_knot_multiplicity;

  // Piece j - 1, over [b(j - 1), b(j)], is split into two pieces: p new places after its
  // end point's old place, one new breakpoint.
  int const p = spline.degree[0];
  Error error = curve->Shift_ControlPoints(p * j + 1, p);
  if (error == Error::No_errors)
    error = curve->Shift_Knots(j, 1);
  if (error != Error::No_errors)
    return error;
  double* knots = spline.knots[0].Data();
  knots[j] = t;
  double const u = (t - knots[j - 1]) / (knots[j + 1] - knots[j - 1]);

  // Each coordinate of the old piece is split from a copy into its two halves, which go
  // back at the control point stride; the right half ends on the old end point.
  int const nc = spline.numCoordinates;
  double* left = spline.controlPoints.Data() + p * (j - 1) * nc;
  double* right = left + p * nc;
  std::vector<double> scratch(3 * (static_cast<std::size_t>(p) + 1));
  double* old = scratch.data();
  double* leftHalf = old + p + 1;
  double* rightHalf = leftHalf + p + 1;
  for (int c = 0; c < nc; ++c)
  {
    for (int k = 0; k <= p; ++k)
      old[k] = left[k * nc + c];
    RQ::Bezier::Split(old, p, 1, u, leftHalf, rightHalf);
    for (int k = 0; k <= p; ++k)
    {
      left[k * nc + c] = leftHalf[k];
      right[k * nc + c] = rightHalf[k];
    }
  }
  spline.Reset_ExtentBox();
  return RQ::ChangeEvent(curve, false).Broadcast();
}
