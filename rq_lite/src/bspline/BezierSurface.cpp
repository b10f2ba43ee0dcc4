// BezierSurface: degree elevation and breakpoint insertion on a Bezier-form B-spline
// surface, string by string in the surface's own control point array.
#include "rq/bspline/BezierSurface.h"

#include <vector>

#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"

using RQ::BSpline;
using RQ::BSplineSurface;
using RQ::Error;

Error BezierSurface::Elevate_Degree(BSplineSurface* surface, int degree, short dir)
{
  BSpline& spline = surface->bsplineData;
  int const e = spline.degree[dir];
  if (degree == e)
    return Error::No_errors;
  if (degree < e)
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "BezierSurface::Elevate_Degree:  Cannot lower degree from %d to %d!!\n", e, degree));
    return Error::Invalid_entity;
  }
  int degrees[2] = {spline.degree[0], spline.degree[1]};
  degrees[dir] = degree;
  if (!spline.Resize(spline.numControlPoints[0], spline.numControlPoints[1], spline.numKnots[0],
                     spline.numKnots[1], degrees[0], degrees[1], spline.numCoordinates, spline.rational,
                     spline.bezierForm))
    return Error::Insufficient_memory;

  short const other = static_cast<short>(1 - dir);
  int const nc = spline.numCoordinates;
  int const breakpoints = spline.numKnots[dir];
  for (int k = 0; k + 1 < breakpoints; ++k)
  {
    // The pieces before k are raised already and end at string k * degree; piece k still
    // has its e + 1 old strings there, followed by the rest of the old surface.
    int const first = k * degree;
    Error const shifted = surface->Shift_ControlPoints(first + e + 1, degree - e, dir);
    if (shifted != Error::No_errors)
      return shifted;
    int const stride = spline.cpStride[dir], across = spline.cpStride[other];
    double* const start = spline.controlPoints.Data() + first * stride;
    for (int j = 0; j < spline.numControlPoints[other]; ++j)
      for (int c = 0; c < nc; ++c)
        RQ::Bezier::DegreeElevate(start + j * across + c, e, degree, stride);
  }
  spline.Reset_ExtentBox();
  return RQ::ChangeEvent(surface).Broadcast();
}

Error BezierSurface::Add_Knot(BSplineSurface* surface, double x, short dir)
{
  BSpline& spline = surface->bsplineData;
  RQ::IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  if (!(limits[dir].Min() < x && x < limits[dir].Max()))
  {
    RQ::ErrorLogger::LogError("BezierSurface::Add_Knot:  Parameter value not in interior of primary interval!!\n");
    return Error::Parameter_outofrange;
  }
  double aliased = x;
  int k = 0;
  if (RQ::KnotVector::AliasedKnotMultiplicity(spline.knots[dir].Data(), spline.numKnots[dir], x,
                                              spline.Inquire_EquivalentKnotTolerance(), &aliased, &k) > 0)
    return Error::Maximum_knot_multiplicity;

  // The piece k - 1, over [b(k - 1), b(k)], becomes two: p new strings after its end
  // string, one new breakpoint.
  int const p = spline.degree[dir];
  Error error = surface->Shift_ControlPoints(p * k + 1, p, dir);
  if (error == Error::No_errors)
    error = surface->Shift_Knots(k, 1, dir);
  if (error != Error::No_errors)
    return error;
  double* const breakpoints = spline.knots[dir].Data();
  breakpoints[k] = x;
  double const r = (x - breakpoints[k - 1]) / (breakpoints[k + 1] - breakpoints[k - 1]);

  // Each string across the old piece is split from a copy into its two halves, which go
  // back at the string stride; the upper half ends on the old end string.
  short const other = static_cast<short>(1 - dir);
  int const nc = spline.numCoordinates;
  int const stride = spline.cpStride[dir], across = spline.cpStride[other];
  std::vector<double> scratch(3 * (static_cast<std::size_t>(p) + 1));
  double* const old = scratch.data();
  double* const lower = old + p + 1;
  double* const upper = lower + p + 1;
  for (int j = 0; j < spline.numControlPoints[other]; ++j)
    for (int c = 0; c < nc; ++c)
    {
      double* const left = spline.controlPoints.Data() + p * (k - 1) * stride + j * across + c;
      double* const right = left + p * stride;
      for (int a = 0; a <= p; ++a)
        old[a] = left[a * stride];
      RQ::Bezier::Split(old, p, 1, r, lower, upper);
      for (int a = 0; a <= p; ++a)
      {
        left[a * stride] = lower[a];
        right[a * stride] = upper[a];
      }
    }
  spline.Reset_ExtentBox();
  return RQ::ChangeEvent(surface).Broadcast();
}
