// BSplineSurfaceBasisChanger: B-spline basis to Bezier basis through one temporary Bezier
// surface, and back by expanding the breakpoints of both directions in place.
#include "rq/bspline/BSplineSurfaceBasisChanger.h"

#include <vector>

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"

using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::BSplineSurface;
using RQ::Error;

void BSplineSurfaceBasisChanger::BezPatchCP(BSplineInterval const* piece, int i, int j, double* out)
{
  BSpline const* spline = piece->owner;
  int const pu = spline->degree[0], pv = spline->degree[1];
  int const su = spline->cpStride[0], sv = spline->cpStride[1];
  int const nc = spline->numCoordinates;
  double* const cu = spline->Inquire_CPCoefficients(0);
  double* const cv = spline->Inquire_CPCoefficients(1);
  BSpline::Compute_BezierControlPointCoefficients(piece->knotStart[0], pu, i, cu);
  BSpline::Compute_BezierControlPointCoefficients(piece->knotStart[1], pv, j, cv);
  double const* const P = piece->controlPoints;
  for (int c = 0; c < nc; ++c)
  {
    double sum = 0.0;
    for (int b = 0; b <= pv; ++b)
    {
      double row = 0.0;
      for (int a = 0; a <= pu; ++a)
        row += cu[a] * P[c + a * su + b * sv];
      sum += cv[b] * row;
    }
    out[c] = sum;
  }
}

Error BSplineSurfaceBasisChanger::Use_BezierBasis(BSplineSurface* surface)
{
  BSpline& spline = surface->bsplineData;
  if (spline.bezierForm)
    return Error::No_errors;
  bool const hasKnots = spline.numKnots[0] > 0 && spline.numKnots[1] > 0;
  int const nu = hasKnots ? spline.Inquire_NumIntervals(0) : 0;
  int const nv = hasKnots ? spline.Inquire_NumIntervals(1) : 0;
  if (nu * nv == 0)
    return Error::Invalid_knots;
  int const pu = spline.degree[0], pv = spline.degree[1];

  BSplineSurface* bezier = nullptr;
  Error const made = BSplineSurface::Create_Bezier(&bezier, nu + 1, nv + 1, pu, pv, spline.numCoordinates,
                                                   spline.rational);
  if (made != Error::No_errors)
    return made;
  BSpline& target = bezier->bsplineData;

  // Breakpoints: the start of the first piece, then the end of every piece (window
  // entries p - 1 and p of a B-spline-basis piece).
  target.knots[0][0] = spline.Inquire_Interval(0, 0)->knotStart[0][pu - 1];
  for (int m = 0; m < nu; ++m)
    target.knots[0][m + 1] = spline.Inquire_Interval(m, 0)->knotStart[0][pu];
  target.knots[1][0] = spline.Inquire_Interval(0, 0)->knotStart[1][pv - 1];
  for (int k = 0; k < nv; ++k)
    target.knots[1][k + 1] = spline.Inquire_Interval(0, k)->knotStart[1][pv];

  // Piece (m, k) fills the strings pu m .. pu m + pu and pv k .. pv k + pv; a string shared
  // with a neighbour is written by both pieces with the same values.
  std::vector<double> values(spline.numCoordinates);
  for (int k = 0; k < nv; ++k)
    for (int m = 0; m < nu; ++m)
    {
      BSplineInterval const* piece = spline.Inquire_Interval(m, k);
      for (int j = 0; j <= pv; ++j)
        for (int i = 0; i <= pu; ++i)
        {
          BezPatchCP(piece, i, j, values.data());
          double* const to = target.controlPoints.Data() + (pu * m + i) * target.cpStride[0] +
                             (pv * k + j) * target.cpStride[1];
          for (std::size_t c = 0; c < values.size(); ++c)
            to[c] = values[c];
        }
    }

  spline = target;
  bezier->Delete();
  return Error::No_errors;
}

Error BSplineSurfaceBasisChanger::Use_BSplineBasis(BSplineSurface* surface)
{
  BSpline& spline = surface->bsplineData;
  if (!spline.bezierForm)
    return Error::No_errors;
  int const pu = spline.degree[0], pv = spline.degree[1];
  if (pu < 1 || pv < 1)
    return Error::Invalid_entity;
  int const bu = spline.numKnots[0], bv = spline.numKnots[1];

  spline.bezierForm = false;
  if (!spline.Resize(spline.numControlPoints[0], spline.numControlPoints[1], pu * bu + 2, pv * bv + 2, pu,
                     pv, spline.numCoordinates, spline.rational, false))
  {
    spline.bezierForm = true;
    return Error::Insufficient_memory;
  }
  // From the top, so every breakpoint is read before its place is written: the first
  // breakpoint p + 1 times, every interior one p times, the last p + 1 times.
  for (short d = 0; d < 2; ++d)
  {
    int const p = spline.degree[d];
    int const n = spline.numKnots[d];
    double* knots = spline.knots[d].Data();
    for (int k = n - 2; k >= 1; --k)
      knots[k] = knots[(k - 1) / p];
    knots[n - 1] = knots[n - 2];
  }
  return Error::No_errors;
}
