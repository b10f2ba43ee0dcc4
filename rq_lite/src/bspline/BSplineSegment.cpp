// BSplineSegment: the raw evaluation of a curve piece and its point and derivatives.
#include "rq/bspline/BSplineSegment.h"

#include "rq/base/Bezier.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"

using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

// The raw values in the 4-D layout (x, y, z, w) of a rational curve.
Vector4D To4D(double const* raw, int numCoordinates)
{
  switch (numCoordinates)
  {
  case 4:
    return Vector4D(raw[0], raw[1], raw[2], raw[3]);
  case 3:
    return Vector4D(raw[0], raw[1], 0.0, raw[2]);
  case 2:
    return Vector4D(raw[0], 0.0, 0.0, raw[1]);
  default:
    return Vector4D(0.0, 0.0, 0.0, raw[0]);
  }
}

// The raw values of a non-rational curve as a point; coordinates not stored are 0.
Vector3D To3D(double const* raw, int numCoordinates)
{
  return Vector3D(raw[0], numCoordinates > 1 ? raw[1] : 0.0, numCoordinates > 2 ? raw[2] : 0.0);
}

} // namespace

void BSplineSegment::Evaluate_Raw(BSplineInterval const* piece, int k, double t, double* out)
{
  BSpline const* const spline = piece->owner;
  int const p = spline->degree[0];
  int const n = spline->numCoordinates;
  double* const coefficients = spline->Inquire_CPCoefficients(0);
  if (spline->bezierForm)
    RQ::Bezier::Compute_Coefficients(piece->knotStart[0], p, k, t, coefficients);
  else
    BSpline::Compute_BSplineCoefficients(piece->knotStart[0], p, k, t, coefficients);
  for (int c = 0; c < n; ++c)
    RQ::LinearSystem::VectorVector_Multiply(out + c, coefficients, piece->controlPoints + c, p + 1, 1, spline->cpStride[0]);
}

void BSplineSegment::Evaluate(BSplineInterval const* piece, double t, Vector3D* point,
                              Vector3D* first, Vector3D* second)
{
  BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  double raw[3][4] = {};
  if (!spline->rational)
  {
    Vector3D* const results[3] = {point, first, second};
    for (int k = 0; k < 3; ++k)
      if (results[k])
      {
        Evaluate_Raw(piece, k, t, raw[k]);
        *results[k] = To3D(raw[k], n);
      }
    return;
  }
  int const orders = second ? 3 : first ? 2 : 1;
  Vector4D h[3];
  for (int k = 0; k < orders; ++k)
  {
    Evaluate_Raw(piece, k, t, raw[k]);
    h[k] = To4D(raw[k], n);
  }
  if (point)
  {
    double const w = h[0].W();
    if (w > RQ::Tolerance::MinRationalWeight)
      *point = Vector3D(h[0].XW() / w, h[0].YW() / w, h[0].ZW() / w);
    else
      *point = Vector3D(h[0].XW(), h[0].YW(), h[0].ZW());
  }
  if (first)
    RQ::DifferentialGeometry::RatDeriv3D(h[0], h[1], *first);
  if (second)
    RQ::DifferentialGeometry::Rat2ndDeriv3D(h[0], h[1], h[2], *second);
}
