// BSplinePatch: raw and Euclidean evaluation of one Bezier piece of a surface B-spline.
#include "rq/bspline/BSplinePatch.h"

#include "rq/base/Bezier.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"

#include "BSplineBasis_Tools.h"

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

// The raw values of one piece at one point for several partial orders, as Evaluate_4D
// gives them, with the bases of all orders worked out once per direction and each row sum
// (the u basis of one order against one row of control points) shared by the v orders that
// use it; every value is computed by the operations of Evaluate_Raw, in its order. PU, PV
// and N fix the degrees and the coordinate count at compile time (-1: read at run time).
template<int PU, int PV, int N>
class PatchValues
{
public:
  static constexpr int MaxDegree = 15, MaxOrder = 2, MaxCoordinates = 4;

  // The pieces it takes: the others go through Evaluate_4D.
  static bool Takes(BSplineInterval const* piece)
  {
    BSpline const* const s = piece->owner;
    return s->numCoordinates >= 1 && s->numCoordinates <= MaxCoordinates && s->degree[0] <= MaxDegree &&
           s->degree[1] <= MaxDegree;
  }

  // Values at uv of orders up to maxOrder (at most MaxOrder) in each direction.
  PatchValues(BSplineInterval const* piece, Vector2D const& uv, int maxOrder)
    : piece_(piece), uv_(uv), maxOrder_(maxOrder)
  {
  }

  // The raw (du, dv) value as (x, y, z, w), du and dv at most the constructor's maxOrder.
  Vector4D At(int du, int dv)
  {
    BSpline const* const spline = piece_->owner;
    int const n = Coordinates(), pv = Degree(1);
    double const* const row = Rows(du);
    double const* const cv = Basis(1, dv);
    double raw[MaxCoordinates];
    for (int c = 0; c < n; ++c)
    {
      double sum = 0.0;
      for (int j = 0; j <= pv; ++j)
        sum += cv[j] * row[c * (MaxDegree + 1) + j];
      raw[c] = sum;
    }
    Vector4D H(0.0, 0.0, 0.0, 1.0);
    int const coordinates = spline->rational ? n - 1 : n;
    for (int c = 0; c < coordinates && c < 3; ++c)
      H[c] = raw[c];
    if (spline->rational)
      H.W() = raw[n - 1];
    return H;
  }

private:
  int Degree(int direction) const
  {
    int const fixed = direction == 0 ? PU : PV;
    return fixed >= 0 ? fixed : piece_->owner->degree[direction];
  }
  int Coordinates() const { return N >= 0 ? N : piece_->owner->numCoordinates; }

  // The basis of one direction for one order: all orders up to maxOrder_ are worked out
  // together on first use.
  double const* Basis(int direction, int order)
  {
    if (!haveBasis_[direction])
    {
      BSpline const* const spline = piece_->owner;
      int const p = Degree(direction);
      double const x = direction == 0 ? uv_.U() : uv_.V();
      double const* const U = piece_->knotStart[direction];
      double* const values = basis_[direction][0];
      if (spline->bezierForm)
        RQ::Bezier::Compute_CoefficientsUpTo(U, p, maxOrder_, x, values, MaxDegree + 1);
      else if (direction == 0)
        RQ::BSplineBasis_Tools::CoefficientsUpTo<PU>(U, p, maxOrder_, x, values, MaxDegree + 1);
      else
        RQ::BSplineBasis_Tools::CoefficientsUpTo<PV>(U, p, maxOrder_, x, values, MaxDegree + 1);
      haveBasis_[direction] = true;
    }
    return basis_[direction][order];
  }

  // The row sums of the u order: coordinate c, row j at c * (MaxDegree + 1) + j.
  double const* Rows(int du)
  {
    double* const rows = rows_[du];
    if (!haveRows_[du])
    {
      BSpline const* const spline = piece_->owner;
      int const n = Coordinates(), pu = Degree(0), pv = Degree(1);
      int const su = spline->cpStride[0], sv = spline->cpStride[1];
      double const* const cu = Basis(0, du);
      double const* const P = piece_->controlPoints;
      for (int c = 0; c < n; ++c)
        for (int j = 0; j <= pv; ++j)
        {
          double row = 0.0;
          RQ::LinearSystem::VectorVector_Multiply(&row, cu, P + c + j * sv, pu + 1, 1, su);
          rows[c * (MaxDegree + 1) + j] = row;
        }
      haveRows_[du] = true;
    }
    return rows;
  }

  BSplineInterval const* piece_;
  Vector2D uv_;
  int maxOrder_;
  double basis_[2][MaxOrder + 1][MaxDegree + 1];
  bool haveBasis_[2] = {};
  double rows_[MaxOrder + 1][MaxCoordinates * (MaxDegree + 1)];
  bool haveRows_[MaxOrder + 1] = {};
};

// Evaluate's combination of the raw values, from `at` (a PatchValues or Evaluate_4D).
template<class At>
[[gnu::always_inline]] inline void Combine(bool rational, At at, Vector3D* P, Vector3D* Pu, Vector3D* Pv,
                                           Vector3D* Puu, Vector3D* Puv, Vector3D* Pvv)
{
  Vector4D const H = at(0, 0);
  if (!rational)
  {
    if (P)
      *P = Components(H);
    if (Pu)
    {
      *Pu = Components(at(1, 0));
      *Pv = Components(at(0, 1));
    }
    if (Puu)
    {
      *Puu = Components(at(2, 0));
      *Puv = Components(at(1, 1));
      *Pvv = Components(at(0, 2));
    }
    return;
  }
  if (P)
    *P = Position(H);
  if (!Pu && !Puu)
    return;
  Vector4D const Hu = at(1, 0);
  Vector4D const Hv = at(0, 1);
  if (Pu)
  {
    RQ::DifferentialGeometry::RatDeriv3D(H, Hu, *Pu);
    RQ::DifferentialGeometry::RatDeriv3D(H, Hv, *Pv);
  }
  if (Puu)
  {
    RQ::DifferentialGeometry::Rat2ndDeriv3D(H, Hu, at(2, 0), *Puu);
    RQ::DifferentialGeometry::RatMixedPart3D(H, Hu, Hv, at(1, 1), *Puv);
    RQ::DifferentialGeometry::Rat2ndDeriv3D(H, Hv, at(0, 2), *Pvv);
  }
}

using Evaluator = void (*)(BSplineInterval const*, Vector2D const&, Vector3D*, Vector3D*, Vector3D*, Vector3D*,
                          Vector3D*, Vector3D*);

// The bases of orders 0 .. D at x of one direction of fixed degree P (1 to 3), order d in
// values[d]: the closed forms of Bezier::Compute_CoefficientsUpTo in Bezier form (written
// out here with the same operations, so that the values stay in registers), the triangle
// of BSplineBasis_Tools::CoefficientsUpTo otherwise. Orders above P vanish.
template<int P, int D>
[[gnu::always_inline]] inline void SizedBasis(bool bezier, double const* U, double x,
                                              double (&values)[D + 1][P + 1])
{
  static_assert(P >= 1 && P <= 3 && D >= 0 && D <= 2, "fixed sizes only");
  if (!bezier)
  {
    RQ::BSplineBasis_Tools::CoefficientsUpTo<P>(U, P, D, x, values[0], P + 1);
    return;
  }
  double const h = U[1] - U[0];
  double const s = (x - U[0]) / h, r = 1.0 - s;
  double const k = 1.0 / h;
  double* const v0 = values[0];
  if constexpr (P == 1)
  {
    v0[0] = r, v0[1] = s;
    if constexpr (D >= 1)
      values[1][0] = -k, values[1][1] = k;
    if constexpr (D >= 2)
      values[2][0] = 0.0, values[2][1] = 0.0;
  }
  else if constexpr (P == 2)
  {
    v0[0] = r * r, v0[1] = 2.0 * r * s, v0[2] = s * s;
    if constexpr (D >= 1)
      values[1][0] = -2.0 * k * r, values[1][1] = 2.0 * k * (r - s), values[1][2] = 2.0 * k * s;
    if constexpr (D >= 2)
      values[2][0] = 2.0 * k * k, values[2][1] = -4.0 * k * k, values[2][2] = 2.0 * k * k;
  }
  else
  {
    v0[0] = r * r * r, v0[1] = 3.0 * r * r * s, v0[2] = 3.0 * r * s * s, v0[3] = s * s * s;
    if constexpr (D >= 1)
      values[1][0] = -3.0 * k * r * r, values[1][1] = 3.0 * k * r * (r - 2.0 * s),
      values[1][2] = 3.0 * k * s * (2.0 * r - s), values[1][3] = 3.0 * k * s * s;
    if constexpr (D >= 2)
      values[2][0] = 6.0 * k * k * r, values[2][1] = -6.0 * k * k * (2.0 * r - s),
      values[2][2] = 6.0 * k * k * (r - 2.0 * s), values[2][3] = 6.0 * k * k * s;
  }
}

// Evaluate for degrees (PU, PV), N coordinates and partial orders up to D, every size fixed
// at compile time: the same values as PatchValues by the same operations in the same order,
// but the bases, row sums and raw values are small local arrays indexed by constants only,
// which the compiler keeps in registers (no value is stored and read back): flatten puts
// the basis recurrence and Combine in line, the unroll pragmas make every index a constant.
template<int PU, int PV, int N, int D>
[[gnu::flatten]] void Evaluate_Sized(BSplineInterval const* piece, Vector2D const& uv, Vector3D* P, Vector3D* Pu,
                                     Vector3D* Pv, Vector3D* Puu, Vector3D* Puv, Vector3D* Pvv)
{
  BSpline const* const spline = piece->owner;
  double bu[D + 1][PU + 1], bv[D + 1][PV + 1];
  SizedBasis<PU, D>(spline->bezierForm, piece->knotStart[0], uv.U(), bu);
  SizedBasis<PV, D>(spline->bezierForm, piece->knotStart[1], uv.V(), bv);
  int const su = spline->cpStride[0], sv = spline->cpStride[1];
  double const* const points = piece->controlPoints;
  double rows[D + 1][N][PV + 1];
#pragma GCC unroll 4
  for (int du = 0; du <= D; ++du)
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c)
#pragma GCC unroll 4
      for (int j = 0; j <= PV; ++j)
        RQ::LinearSystem::VectorVector_Multiply(&rows[du][c][j], bu[du], points + c + j * sv, PU + 1, 1, su);
  bool const rational = spline->rational;
  auto at = [&](int du, int dv) __attribute__((always_inline)) {
    Vector4D H(0.0, 0.0, 0.0, 1.0);
    if (du > D || dv > D) // not asked for by Combine under these outputs
      return H;
    double raw[N];
#pragma GCC unroll 4
    for (int c = 0; c < N; ++c)
    {
      double sum = 0.0;
#pragma GCC unroll 4
      for (int j = 0; j <= PV; ++j)
        sum += bv[dv][j] * rows[du][c][j];
      raw[c] = sum;
    }
    int const coordinates = rational ? N - 1 : N;
#pragma GCC unroll 4
    for (int c = 0; c < 3; ++c)
      if (c < coordinates)
        H[c] = raw[c];
    if (rational)
      H.W() = raw[N - 1];
    return H;
  };
  Combine(rational, at, P, Pu, Pv, Puu, Puv, Pvv);
}

// Evaluate through the sized kernel of the partial orders asked for.
template<int PU, int PV, int N>
void Evaluate_Fixed(BSplineInterval const* piece, Vector2D const& uv, Vector3D* P, Vector3D* Pu, Vector3D* Pv,
                    Vector3D* Puu, Vector3D* Puv, Vector3D* Pvv)
{
  if (Puu)
    Evaluate_Sized<PU, PV, N, 2>(piece, uv, P, Pu, Pv, Puu, Puv, Pvv);
  else if (Pu)
    Evaluate_Sized<PU, PV, N, 1>(piece, uv, P, Pu, Pv, Puu, Puv, Pvv);
  else
    Evaluate_Sized<PU, PV, N, 0>(piece, uv, P, Pu, Pv, Puu, Puv, Pvv);
}

// The general kernel: PatchValues with sizes read at run time.
void Evaluate_General(BSplineInterval const* piece, Vector2D const& uv, Vector3D* P, Vector3D* Pu, Vector3D* Pv,
                      Vector3D* Puu, Vector3D* Puv, Vector3D* Pvv)
{
  PatchValues<-1, -1, -1> values(piece, uv, Puu ? 2 : Pu ? 1 : 0);
  Combine(piece->owner->rational, [&values](int du, int dv) { return values.At(du, dv); }, P, Pu, Pv, Puu, Puv,
          Pvv);
}

// The kernels with fixed sizes by degree in u and in v (1 to 3) and coordinate count (3 or
// 4), read by index so that the common pieces reach theirs without a chain of tests.
Evaluator const fixedKernels[3][3][2] = {
  {{&Evaluate_Fixed<1, 1, 3>, &Evaluate_Fixed<1, 1, 4>},
   {&Evaluate_Fixed<1, 2, 3>, &Evaluate_Fixed<1, 2, 4>},
   {&Evaluate_Fixed<1, 3, 3>, &Evaluate_Fixed<1, 3, 4>}},
  {{&Evaluate_Fixed<2, 1, 3>, &Evaluate_Fixed<2, 1, 4>},
   {&Evaluate_Fixed<2, 2, 3>, &Evaluate_Fixed<2, 2, 4>},
   {&Evaluate_Fixed<2, 3, 3>, &Evaluate_Fixed<2, 3, 4>}},
  {{&Evaluate_Fixed<3, 1, 3>, &Evaluate_Fixed<3, 1, 4>},
   {&Evaluate_Fixed<3, 2, 3>, &Evaluate_Fixed<3, 2, 4>},
   {&Evaluate_Fixed<3, 3, 3>, &Evaluate_Fixed<3, 3, 4>}},
};

// The evaluator of a piece: a fixed-size kernel when there is one, else the general one
// of PatchValues, else null (Evaluate_4D).
Evaluator Select_Evaluator(BSplineInterval const* piece)
{
  BSpline const* const s = piece->owner;
  // Unsigned offsets from the smallest fixed size: a size below it wraps to a large value.
  unsigned const pu = s->degree[0] - 1u, pv = s->degree[1] - 1u, n = s->numCoordinates - 3u;
  if (pu < 3 && pv < 3 && n < 2)
    return fixedKernels[pu][pv][n];
  return PatchValues<-1, -1, -1>::Takes(piece) ? &Evaluate_General : nullptr;
}

// The evaluation of the pieces no kernel takes, one raw value at a time; out of line, so
// that the kernels' callers do not make room for its raw values.
[[gnu::noinline]] void Evaluate_ByRawValues(BSplineInterval const* piece, Vector2D const& uv, Vector3D* P,
                                            Vector3D* Pu, Vector3D* Pv, Vector3D* Puu, Vector3D* Puv,
                                            Vector3D* Pvv)
{
  Combine(piece->owner->rational, [piece, &uv](int du, int dv) { return Evaluate_4D(piece, du, dv, uv); }, P, Pu,
          Pv, Puu, Puv, Pvv);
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
  if (Evaluator const evaluate = Select_Evaluator(piece))
  {
    evaluate(piece, uv, P, Pu, Pv, Puu, Puv, Pvv);
    return;
  }
  Evaluate_ByRawValues(piece, uv, P, Pu, Pv, Puu, Puv, Pvv);
}
