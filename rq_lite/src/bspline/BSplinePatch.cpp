// BSplinePatch: raw and Euclidean evaluation of one Bezier piece of a surface B-spline.
#include "rq/bspline/BSplinePatch.h"

#include "rq/base/Bezier.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"

using RQ::BSpline;
using RQ::BSplineInterval;
using RQ::Vector2D;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

// Room for the raw value of any coordinate count (numCoordinates is a byte).
struct RawValue
{
  double v[256];
};

// The raw (du, dv) value of the piece as (x, y, z, w): the weight last when rational,
// otherwise w = 1; coordinates the B-spline does not store are 0.
Vector4D Evaluate_4D(BSplineInterval const* piece, int du, int dv, Vector2D const& uv)
{
  RawValue raw;
  BSplinePatch::Evaluate_Raw(piece, du, dv, uv, raw.v);
  BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  Vector4D H(0.0, 0.0, 0.0, 1.0);
  int const coordinates = spline->rational ? n - 1 : n;
  for (int c = 0; c < coordinates && c < 3; ++c)
    H[c] = raw.v[c];
  if (spline->rational && n > 0)
    H.W() = raw.v[n - 1];
  return H;
}

// The position of a homogeneous value: divided by the weight only when it is usable.
Vector3D Position(Vector4D const& H)
{
  Vector3D P(H.XW(), H.YW(), H.ZW());
  if (H.W() > RQ::Tolerance::MinRationalWeight)
    P /= H.W();
  return P;
}

Vector3D Components(Vector4D const& H)
{
  return Vector3D(H.XW(), H.YW(), H.ZW());
}

} // namespace

void BSplinePatch::Evaluate_Raw(BSplineInterval const* piece, int du, int dv, Vector2D const& uv,
                                double* out)
{
  BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  if (n == 0)
    return;
  int const pu = spline->degree[0], pv = spline->degree[1];
  int const su = spline->cpStride[0], sv = spline->cpStride[1];
  double* const cu = spline->Inquire_CPCoefficients(0);
  double* const cv = spline->Inquire_CPCoefficients(1);
  if (spline->bezierForm)
  {
    RQ::Bezier::Compute_Coefficients(piece->knotStart[0], pu, du, uv.U(), cu);
    RQ::Bezier::Compute_Coefficients(piece->knotStart[1], pv, dv, uv.V(), cv);
  }
  else
  {
    BSpline::Compute_BSplineCoefficients(piece->knotStart[0], pu, du, uv.U(), cu);
    BSpline::Compute_BSplineCoefficients(piece->knotStart[1], pv, dv, uv.V(), cv);
  }
  double const* const P = piece->controlPoints;
  for (int c = 0; c < n; ++c)
  {
    double sum = 0.0;
    for (int j = 0; j <= pv; ++j)
    {
      double row = 0.0;
      RQ::LinearSystem::VectorVector_Multiply(&row, cu, P + c + j * sv, pu + 1, 1, su);
      sum += cv[j] * row;
    }
    out[c] = sum;
  }
}

void BSplinePatch::Evaluate(BSplineInterval const* piece, Vector2D const& uv, Vector3D* P, Vector3D* Pu,
                            Vector3D* Pv, Vector3D* Puu, Vector3D* Puv, Vector3D* Pvv)
{
  Vector4D const H = Evaluate_4D(piece, 0, 0, uv);
  if (!piece->owner->rational)
  {
    if (P)
      *P = Components(H);
    if (Pu)
    {
      *Pu = Components(Evaluate_4D(piece, 1, 0, uv));
      *Pv = Components(Evaluate_4D(piece, 0, 1, uv));
    }
    if (Puu)
    {
      *Puu = Components(Evaluate_4D(piece, 2, 0, uv));
      *Puv = Components(Evaluate_4D(piece, 1, 1, uv));
      *Pvv = Components(Evaluate_4D(piece, 0, 2, uv));
    }
    return;
  }
  if (P)
    *P = Position(H);
  if (!Pu && !Puu)
    return;
  Vector4D const Hu = Evaluate_4D(piece, 1, 0, uv);
  Vector4D const Hv = Evaluate_4D(piece, 0, 1, uv);
  if (Pu)
  {
    RQ::DifferentialGeometry::RatDeriv3D(H, Hu, *Pu);
    RQ::DifferentialGeometry::RatDeriv3D(H, Hv, *Pv);
  }
  if (Puu)
  {
    RQ::DifferentialGeometry::Rat2ndDeriv3D(H, Hu, Evaluate_4D(piece, 2, 0, uv), *Puu);
    RQ::DifferentialGeometry::RatMixedPart3D(H, Hu, Hv, Evaluate_4D(piece, 1, 1, uv), *Puv);
    RQ::DifferentialGeometry::Rat2ndDeriv3D(H, Hv, Evaluate_4D(piece, 0, 2, uv), *Pvv);
  }
}
