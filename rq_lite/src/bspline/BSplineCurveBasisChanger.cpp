// BSplineCurveBasisChanger: B-spline basis to Bezier basis through one temporary Bezier
// curve, and back by expanding the breakpoints in place.
#include "rq/bspline/BSplineCurveBasisChanger.h"

#include "rq/base/LinearSystem.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::BSplineInterval;
using RQ::Error;

void BSplineCurveBasisChanger::BezSegCP(BSplineInterval const* piece, int k, double* out)
{
  BSpline const* spline = piece->owner;
  int const p = spline->degree[0];
  int const nc = spline->numCoordinates;
  double* weights = spline->Inquire_CPCoefficients(0);
  BSpline::Compute_BezierControlPointCoefficients(piece->knotStart[0], p, k, weights);
  for (int c = 0; c < nc; ++c)
    RQ::LinearSystem::VectorVector_Multiply(out + c, weights, piece->controlPoints + c, p + 1, 1, nc);
}

Error BSplineCurveBasisChanger::Use_BezierBasis(BSplineCurve* curve)
{
  BSpline& spline = curve->bsplineData;
  if (spline.bezierForm)
    return Error::No_errors;
  int const n = spline.numKnots[0] > 0 ? spline.Inquire_NumIntervals(0) : 0;
  if (n == 0)
    return Error::Invalid_knots;
  int const p = spline.degree[0];

  BSplineCurve* bezier = nullptr;
  Error const made = BSplineCurve::Create_Bezier(&bezier, n + 1, p, spline.numCoordinates,
                                                 spline.rational, curve->parameterSpace);
  if (made != Error::No_errors)
    return made;
  BSpline& target = bezier->bsplineData;

  // Breakpoints: the start of piece 0, then the end of every piece (window entries p - 1
  // and p of a B-spline-basis piece).
  target.knots[0][0] = spline.Inquire_Interval(0)->knotStart[0][p - 1];
  for (int j = 0; j < n; ++j)
    target.knots[0][j + 1] = spline.Inquire_Interval(j)->knotStart[0][p];

  // The shared end point of two pieces is written by both; the later piece's value stays.
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j < n; ++j)
  {
    BSplineInterval const* piece = spline.Inquire_Interval(j);
    BSplineInterval* bezierPiece = target.Inquire_Interval(j);
    for (int k = 0; k <= p; ++k)
    {
      BezSegCP(piece, k, values);
      bezierPiece->Assign_ControlPoint(k, 0, values);
    }
  }

  spline = target;
  bezier->Delete();
  return Error::No_errors;
}

Error BSplineCurveBasisChanger::Use_BSplineBasis(BSplineCurve* curve)
{
  BSpline& spline = curve->bsplineData;
  if (!spline.bezierForm)
    return Error::No_errors;
  int const p = spline.degree[0];
  if (p < 1)
    return Error::Invalid_entity;
  int const m = spline.numKnots[0];

  spline.bezierForm = false;
  if (!spline.Resize(spline.numControlPoints[0], 1, p * m + 2, 0, p, 0, spline.numCoordinates,
                     spline.rational, false))
  {
    spline.bezierForm = true;
    return Error::Insufficient_memory;
  }
  // From the top, so every breakpoint is read before its place is written: b0 p + 1
  // times, every interior breakpoint p times, the last breakpoint p + 1 times.
  double* knots = spline.knots[0].Data();
  for (int i = p * m - 1; i >= 0; --i)
    knots[i + 1] = knots[i / p];
  knots[p * m + 1] = knots[p * m];
  return Error::No_errors;
}
