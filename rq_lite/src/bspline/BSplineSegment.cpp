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

#include "BSplineBasis_Tools.h"

using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

// The raw values in the 4-D layout (x, y, z, w) of a rational curve. Only the stored
// values are read (Raw_Orders writes those); a curve storing none gives 0.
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
    return Vector4D(0.0, 0.0, 0.0, numCoordinates > 0 ? raw[0] : 0.0);
  }
}

// The raw values of a non-rational curve as a point; coordinates not stored are 0.
Vector3D To3D(double const* raw, int numCoordinates)
{
  return Vector3D(numCoordinates > 0 ? raw[0] : 0.0, numCoordinates > 1 ? raw[1] : 0.0,
                  numCoordinates > 2 ? raw[2] : 0.0);
}

// The raw values of the derivative orders lo .. hi (at most 2) into raw[lo .. hi], each as
// Evaluate_Raw gives it, with the bases of the orders worked out together on the stack. P
// and N fix the degree (at most 25) and the coordinate count (at most 4) at compile time,
// -1 reads them at run time.
template<int P, int N>
void Raw_OrdersOfSize(BSplineInterval const* piece, int lo, int hi, double t, double raw[3][4])
{
  constexpr int MaxDegree = BSpline::MaxCPCoefficientsDegree;
  BSpline const* const spline = piece->owner;
  int const p = P >= 0 ? P : spline->degree[0], n = N >= 0 ? N : spline->numCoordinates;
  double basis[3][MaxDegree + 1];
  // A fixed degree works the B-spline basis inline, by the kernels BSpline's basis
  // operations dispatch to for that degree.
  if (lo == hi)
  {
    if (spline->bezierForm)
      RQ::Bezier::Compute_Coefficients(piece->knotStart[0], p, lo, t, basis[lo]);
    else if (P >= 0)
      RQ::BSplineBasis_Tools::Coefficients<P>(piece->knotStart[0], p, lo, t, basis[lo]);
    else
      BSpline::Compute_BSplineCoefficients(piece->knotStart[0], p, lo, t, basis[lo]);
  }
  else if (spline->bezierForm)
    RQ::Bezier::Compute_CoefficientsUpTo(piece->knotStart[0], p, hi, t, basis[0], MaxDegree + 1);
  else if (P >= 0)
    RQ::BSplineBasis_Tools::CoefficientsUpTo<P>(piece->knotStart[0], p, hi, t, basis[0], MaxDegree + 1);
  else
    BSpline::Compute_BSplineCoefficientsUpTo(piece->knotStart[0], p, hi, t, basis[0], MaxDegree + 1);
  int const stride = spline->cpStride[0];
  for (int k = lo; k <= hi; ++k)
    for (int c = 0; c < n; ++c)
      RQ::LinearSystem::VectorVector_Multiply(raw[k] + c, basis[k], piece->controlPoints + c, p + 1, 1, stride);
}

template<int P>
void Raw_OrdersOfDegree(BSplineInterval const* piece, int lo, int hi, double t, double raw[3][4])
{
  switch (piece->owner->numCoordinates)
  {
  case 2: // the p-curves of surface curves
    return Raw_OrdersOfSize<P, 2>(piece, lo, hi, t, raw);
  case 3:
    return Raw_OrdersOfSize<P, 3>(piece, lo, hi, t, raw);
  case 4:
    return Raw_OrdersOfSize<P, 4>(piece, lo, hi, t, raw);
  default:
    return Raw_OrdersOfSize<P, -1>(piece, lo, hi, t, raw);
  }
}

// Evaluate_Raw once per order. Out of line, so that the common sizes, which Raw_Orders
// hands on at once, do not pay for the registers this loop keeps.
[[gnu::noinline]] void Raw_OrdersOneByOne(BSplineInterval const* piece, int lo, int hi, double t, double raw[3][4])
{
  for (int k = lo; k <= hi; ++k)
    BSplineSegment::Evaluate_Raw(piece, k, t, raw[k]);
}

// Raw_OrdersOfSize for the piece's sizes; above degree 25 or 4 coordinates, Evaluate_Raw
// once per order.
void Raw_Orders(BSplineInterval const* piece, int lo, int hi, double t, double raw[3][4])
{
  BSpline const* const spline = piece->owner;
  int const p = spline->degree[0];
  if (p > BSpline::MaxCPCoefficientsDegree || spline->numCoordinates > 4)
    return Raw_OrdersOneByOne(piece, lo, hi, t, raw);
  switch (p)
  {
  case 1:
    return Raw_OrdersOfDegree<1>(piece, lo, hi, t, raw);
  case 2:
    return Raw_OrdersOfDegree<2>(piece, lo, hi, t, raw);
  case 3:
    return Raw_OrdersOfDegree<3>(piece, lo, hi, t, raw);
  default:
    return Raw_OrdersOfSize<-1, -1>(piece, lo, hi, t, raw);
  }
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
  // Not cleared: To3D and To4D read only the values Raw_Orders writes.
  double raw[3][4];
  if (!spline->rational)
  {
    Vector3D* const results[3] = {point, first, second};
    int const lo = point ? 0 : first ? 1 : 2;
    int const hi = second ? 2 : first ? 1 : 0;
    if (!results[lo])
      return;
    Raw_Orders(piece, lo, hi, t, raw);
    for (int k = lo; k <= hi; ++k)
      if (results[k])
        *results[k] = To3D(raw[k], n);
    return;
  }
  int const orders = second ? 3 : first ? 2 : 1;
  Raw_Orders(piece, 0, orders - 1, t, raw);
  Vector4D h[3];
  for (int k = 0; k < orders; ++k)
    h[k] = To4D(raw[k], n);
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
