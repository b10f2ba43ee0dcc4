// Plain reference copies of the B-spline evaluation kernels as first written: the basis
// recurrences of both forms, the strided dot product, and the raw and Euclidean values of
// a surface piece and of a curve piece, one basis and one order at a time. The kernels in
// the library must give the same bits; the tests compare them with these.
#ifndef TEST_RQ_LITE_BSPLINE_REFERENCEKERNELS_H
#define TEST_RQ_LITE_BSPLINE_REFERENCEKERNELS_H

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"

namespace RQTest
{
namespace Reference
{

// True when a and b hold the same bits (signed zeros and NaNs told apart).
inline bool SameBits(double a, double b)
{
  // Comparing with == would not do here: it takes 0.0 and -0.0 as equal and a NaN as unequal to
  // itself. On the bytes, two NaNs match when their payloads match.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Turns the k functions of degree k - 1 in values[p - k + 1..p] into the k + 1 functions of degree
// k in values[p - k..p], in place. U is local to the span [U[p - 1], U[p]]; raising up to k = p
// reads U[0] to U[2p - 1]. With U = {0, 0, 1, 1}, p = 2 and x = 0.25, the values {0.75, 0.25}
// become {0.5625, 0.375, 0.0625} at k = 2, which add up to 1.
inline void RaiseBasisDegree(double const* U, int p, int k, double x, double* values)
{
  values[p - k] = (U[p] - x) / (U[p] - U[p - k]) * values[p - k + 1];
  // Ascending j is required: values[j + 1] must still hold the lower degree when values[j] is
  // formed from it.
  for (int j = p - k + 1; j < p; ++j)
    values[j] = (x - U[j - 1]) / (U[j + k - 1] - U[j - 1]) * values[j] +
                (U[j + k] - x) / (U[j + k] - U[j]) * values[j + 1];
  values[p] = (x - U[p - 1]) / (U[p + k - 1] - U[p - 1]) * values[p];
}

// The same in-place walk as RaiseBasisDegree, but with constant factors k over a knot difference,
// so x is not needed. With U = {0, 0, 1, 1}, p = 2 and k = 2, the values {0.75, 0.25} become
// {-1.5, 1, 0.5}, which add up to 0.
inline void DifferentiateBasis(double const* U, int p, int k, double* values)
{
  values[p - k] = -k / (U[p] - U[p - k]) * values[p - k + 1];
  for (int j = p - k + 1; j < p; ++j)
    values[j] = k / (U[j + k - 1] - U[j - 1]) * values[j] - k / (U[j + k] - U[j]) * values[j + 1];
  values[p] = k / (U[p + k - 1] - U[p - 1]) * values[p];
}

// Gives the d-th derivatives at x of the p + 1 functions on the span through p - d raising steps
// and then d differentiating steps: for p = 3 and d = 1, k = 1 and 2 raise and k = 3
// differentiates. The array needs room for p + 1 values but no initial content, since each step
// writes values[p - k] before anything reads it.
inline void BSplineCoefficients(double const* U, int p, int d, double x, double* values)
{
  // Derivatives beyond the degree vanish. The loops below could not produce that: with d = p + 1
  // the second one would start at k = 0 and divide by U[p] - U[p].
  if (p < d)
  {
    for (int j = 0; j <= p; ++j)
      values[j] = 0.0;
    return;
  }
  values[p] = 1.0;
  for (int k = 1; k <= p - d; ++k)
    RaiseBasisDegree(U, p, k, x, values);
  for (int k = p - d + 1; k <= p; ++k)
    DifferentiateBasis(U, p, k, values);
}

// Writes the Bernstein values or derivatives for degrees 1 to 3, with s the local parameter, r = 1
// - s and k the reciprocal of the interval length. The order of the factors in each product is
// part of the result, since regrouping them can change the last bit.
inline bool BezierClosedForm(int n, int d, double s, double r, double k, double* v)
{
  // The key is unique only while d <= n, which the caller ensures beforehand; n = 0 with d = 10
  // would otherwise land on the case for degree 1.
  switch (n * 10 + d)
  {
  case 10:
    v[0] = r, v[1] = s;
    return true;
  case 11:
    v[0] = -k, v[1] = k;
    return true;
  case 20:
    v[0] = r * r, v[1] = 2.0 * r * s, v[2] = s * s;
    return true;
  case 21:
    v[0] = -2.0 * k * r, v[1] = 2.0 * k * (r - s), v[2] = 2.0 * k * s;
    return true;
  case 22:
    v[0] = 2.0 * k * k, v[1] = -4.0 * k * k, v[2] = 2.0 * k * k;
    return true;
  case 30:
    v[0] = r * r * r, v[1] = 3.0 * r * r * s, v[2] = 3.0 * r * s * s, v[3] = s * s * s;
    return true;
  case 31:
    v[0] = -3.0 * k * r * r, v[1] = 3.0 * k * r * (r - 2.0 * s), v[2] = 3.0 * k * s * (2.0 * r - s),
    v[3] = 3.0 * k * s * s;
    return true;
  case 32:
    v[0] = 6.0 * k * k * r, v[1] = -6.0 * k * k * (2.0 * r - s), v[2] = 6.0 * k * k * (r - 2.0 * s),
    v[3] = 6.0 * k * k * s;
    return true;
  case 33:
    v[0] = -6.0 * k * k * k, v[1] = 18.0 * k * k * k, v[2] = -18.0 * k * k * k, v[3] = 6.0 * k * k * k;
    return true;
  // Degree 0 and degrees above 3 are left to the recurrence in the caller; nothing has been
  // written to v at this point.
  default:
    return false;
  }
}

// Bezier counterpart of BSplineCoefficients: interval[0] and interval[1] are the two ends of the
// piece and must differ. A negative n writes nothing, and an order above the degree gives zeros.
inline void BezierCoefficients(double const* interval, int n, int d, double t, double* values)
{
  if (n < 0)
    return;
  if (n < d)
  {
    for (int i = 0; i <= n; i++)
      values[i] = 0.0;
    return;
  }
  double const h = interval[1] - interval[0];
  double const s = (t - interval[0]) / h, r = 1.0 - s;
  // The closed forms take precedence over the recurrence below. The two agree mathematically but
  // may round differently, so which one runs for a given degree matters to a comparison of bits.
  if (BezierClosedForm(n, d, s, r, 1.0 / h, values))
    return;
  values[n] = 1.0;
  for (int j = 1; j <= n - d; j++)
  {
    values[n - j] = r * values[n - j + 1];
    for (int i = n - j + 1; i < n; i++)
      values[i] = s * values[i] + r * values[i + 1];
    values[n] = s * values[n];
  }
  // The last d steps differentiate, each bringing in a factor j / h. With n = 4 and d = 1 the loop
  // above runs j = 1 to 3, and this one runs once with f = 4 / h.
  for (int j = n - d + 1; j <= n; j++)
  {
    double const f = j / h;
    values[n - j] = -f * values[n - j + 1];
    for (int i = n - j + 1; i < n; i++)
      values[i] = f * (values[i] - values[i + 1]);
    values[n] = f * values[n];
  }
}

// Sums n products, stepping through a and b by their own strides. The sum is formed from left to
// right in each case.
inline void Dot(double* s, double const* a, double const* b, int n, int aStride, int bStride)
{
  switch (n)
  {
  case 1:
    *s = a[0] * b[0];
    return;
  case 2:
    *s = a[0] * b[0] + a[aStride] * b[bStride];
    return;
  case 3:
    *s = a[0] * b[0] + a[aStride] * b[bStride] + a[2 * aStride] * b[2 * bStride];
    return;
  case 4:
    *s = a[0] * b[0] + a[aStride] * b[bStride] + a[2 * aStride] * b[2 * bStride] + a[3 * aStride] * b[3 * bStride];
    return;
  default:
    break;
  }
  // Starting from 0.0 is visible in the bits: a sum of products that are all -0.0 comes out as 0.0
  // here, while the expressions above keep -0.0. This path also gives 0.0 for n <= 0.
  double sum = 0.0;
  for (int k = 0; k < n; k++)
    sum += a[k * aStride] * b[k * bStride];
  *s = sum;
}

// The basis of one direction of a piece.
inline std::vector<double> PieceBasis(RQ::BSplineInterval const* piece, int direction, int order, double x)
{
  RQ::BSpline const* const spline = piece->owner;
  int const p = spline->degree[direction];
  std::vector<double> values(p + 1);
  // knotStart is read differently by the two forms: as the two ends of the interval in Bezier
  // form, and as the 2p knots around the span in standard form.
  if (spline->bezierForm)
    BezierCoefficients(piece->knotStart[direction], p, order, x, values.data());
  else
    BSplineCoefficients(piece->knotStart[direction], p, order, x, values.data());
  return values;
}

// The raw (du, dv) value of a surface piece as (x, y, z, w).
inline RQ::Vector4D PatchRaw(RQ::BSplineInterval const* piece, int du, int dv, RQ::Vector2D const& uv)
{
  RQ::BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  int const pu = spline->degree[0], pv = spline->degree[1];
  int const su = spline->cpStride[0], sv = spline->cpStride[1];
  std::vector<double> const cu = PieceBasis(piece, 0, du, uv.U()), cv = PieceBasis(piece, 1, dv, uv.V());
  std::vector<double> raw(n);
  for (int c = 0; c < n; ++c)
  {
    double sum = 0.0;
    // Each row is summed along u first and the rows are then blended along v. Swapping the two
    // directions would give the same value in exact arithmetic but could round differently.
    for (int j = 0; j <= pv; ++j)
    {
      double row = 0.0;
      Dot(&row, cu.data(), piece->controlPoints + c + j * sv, pu + 1, 1, su);
      sum += cv[j] * row;
    }
    raw[c] = sum;
  }
  RQ::Vector4D H(0.0, 0.0, 0.0, 1.0);
  // A rational piece keeps its weight as the last coordinate, so n = 3 means (x, y, w) and fills H
  // as (x, y, 0, w). Without weights W stays 1, for derivatives too, and the polynomial branch of
  // PatchEvaluate ignores it.
  int const coordinates = spline->rational ? n - 1 : n;
  for (int c = 0; c < coordinates && c < 3; ++c)
    H[c] = raw[c];
  if (spline->rational && n > 0)
    H.W() = raw[n - 1];
  return H;
}

// The point and partials of a surface piece; the outputs as BSplinePatch::Evaluate takes them.
inline void PatchEvaluate(RQ::BSplineInterval const* piece, RQ::Vector2D const& uv, RQ::Vector3D* P,
                          RQ::Vector3D* Pu, RQ::Vector3D* Pv, RQ::Vector3D* Puu, RQ::Vector3D* Puv,
                          RQ::Vector3D* Pvv)
{
  auto at = [piece, &uv](int du, int dv) { return PatchRaw(piece, du, dv, uv); };
  auto xyz = [](RQ::Vector4D const& H) { return RQ::Vector3D(H.XW(), H.YW(), H.ZW()); };
  RQ::Vector4D const H = at(0, 0);
  if (!piece->owner->rational)
  {
    if (P)
      *P = xyz(H);
    // Pu stands for both first partials and Puu for all three second ones: when either is given,
    // its companions are written without a check and must be valid too.
    if (Pu)
    {
      *Pu = xyz(at(1, 0));
      *Pv = xyz(at(0, 1));
    }
    if (Puu)
    {
      *Puu = xyz(at(2, 0));
      *Puv = xyz(at(1, 1));
      *Pvv = xyz(at(0, 2));
    }
    return;
  }
  if (P)
  {
    *P = xyz(H);
    // At or below the threshold the point keeps its undivided numerators, which avoids dividing by
    // a weight near zero.
    if (H.W() > RQ::Tolerance::MinRationalWeight)
      *P /= H.W();
  }
  if (!Pu && !Puu)
    return;
  // Second partials of a quotient also need the first ones, so these are computed even when only
  // Puu is asked for.
  RQ::Vector4D const Hu = at(1, 0), Hv = at(0, 1);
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

// The raw k-th derivative of a curve piece: numCoordinates values.
inline void SegmentRaw(RQ::BSplineInterval const* piece, int k, double t, double* out)
{
  RQ::BSpline const* const spline = piece->owner;
  int const p = spline->degree[0];
  std::vector<double> const basis = PieceBasis(piece, 0, k, t);
  for (int c = 0; c < spline->numCoordinates; ++c)
    Dot(out + c, basis.data(), piece->controlPoints + c, p + 1, 1, spline->cpStride[0]);
}

// The point and derivatives of a curve piece, as BSplineSegment::Evaluate gives them.
inline void SegmentEvaluate(RQ::BSplineInterval const* piece, double t, RQ::Vector3D* point, RQ::Vector3D* first,
                            RQ::Vector3D* second)
{
  RQ::BSpline const* const spline = piece->owner;
  int const n = spline->numCoordinates;
  // Four columns bound numCoordinates to 4, as SegmentRaw writes that many values into a row.
  double raw[3][4] = {};
  if (!spline->rational)
  {
    // Without weights the three outputs are independent, so a null one is skipped together with
    // its evaluation.
    RQ::Vector3D* const results[3] = {point, first, second};
    for (int k = 0; k < 3; ++k)
      if (results[k])
      {
        SegmentRaw(piece, k, t, raw[k]);
        *results[k] = RQ::Vector3D(raw[k][0], n > 1 ? raw[k][1] : 0.0, n > 2 ? raw[k][2] : 0.0);
      }
    return;
  }
  // The quotient rule for the second derivative uses the value and the first derivative, so asking
  // for `second` alone still computes all three orders.
  int const orders = second ? 3 : first ? 2 : 1;
  RQ::Vector4D h[3];
  for (int k = 0; k < orders; ++k)
  {
    SegmentRaw(piece, k, t, raw[k]);
    double const* r = raw[k];
    // The last stored value goes to W and absent coordinates become zero, so that the quotient
    // formulas see one layout whatever n is.
    h[k] = n == 4   ? RQ::Vector4D(r[0], r[1], r[2], r[3])
           : n == 3 ? RQ::Vector4D(r[0], r[1], 0.0, r[2])
           : n == 2 ? RQ::Vector4D(r[0], 0.0, 0.0, r[1])
                    : RQ::Vector4D(0.0, 0.0, 0.0, r[0]);
  }
  if (point)
  {
    double const w = h[0].W();
    if (w > RQ::Tolerance::MinRationalWeight)
      *point = RQ::Vector3D(h[0].XW() / w, h[0].YW() / w, h[0].ZW() / w);
    else
      *point = RQ::Vector3D(h[0].XW(), h[0].YW(), h[0].ZW());
  }
  if (first)
    RQ::DifferentialGeometry::RatDeriv3D(h[0], h[1], *first);
  if (second)
    RQ::DifferentialGeometry::Rat2ndDeriv3D(h[0], h[1], h[2], *second);
}

// Sizes `spline` (a curve when degreeV < 0) with random knots and stored values: `pieces`
// spans per direction, standard form clamped with one doubled interior knot when there is
// room, Bezier form over random breakpoints; weights, when rational, in [0.3, 3].
inline void RandomSpline(std::mt19937& rng, RQ::BSpline& spline, int degreeU, int degreeV, int pieces, bool bezier,
                         bool rational, int numCoordinates)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0), value(-2.0, 2.0), weight(0.3, 3.0);
  int const directions = degreeV < 0 ? 1 : 2;
  int const degrees[2] = {degreeU, degreeV < 0 ? 0 : degreeV};
  std::vector<double> knots[2];
  int counts[2] = {1, 1};
  for (int d = 0; d < directions; ++d)
  {
    int const p = degrees[d];
    std::vector<double> breaks(pieces + 1);
    breaks[0] = -1.0 + unit(rng);
    // A step of at least 0.2 keeps the breakpoints strictly increasing, so no piece has zero
    // length.
    for (int k = 1; k <= pieces; ++k)
      breaks[k] = breaks[k - 1] + 0.2 + unit(rng);
    if (bezier)
    {
      // Bezier form stores each breakpoint once, and neighbouring pieces share their end control
      // point: 3 pieces of degree 3 take 4 knots and 10 control points.
      knots[d] = breaks;
      counts[d] = pieces * p + 1;
      continue;
    }
    knots[d].assign(p + 1, breaks[0]);
    for (int k = 1; k < pieces; ++k)
    {
      knots[d].push_back(breaks[k]);
      // The doubled knot creates an empty span and lowers the smoothness there. Degree 1 is left
      // out because a double knot would break the curve apart, and a single piece has no interior
      // knot.
      if (k == 1 && p > 1)
        knots[d].push_back(breaks[k]);
    }
    knots[d].insert(knots[d].end(), p + 1, breaks[pieces]);
    // With degree 3 and 3 pieces there are 4 + 3 + 4 = 11 knots, hence 7 control points.
    counts[d] = static_cast<int>(knots[d].size()) - p - 1;
  }
  // A failed ASSERT leaves only this function, so the caller carries on unless it checks for a
  // fatal failure itself.
  ASSERT_TRUE(spline.Resize(counts[0], directions == 2 ? counts[1] : 1, static_cast<int>(knots[0].size()),
                            directions == 2 ? static_cast<int>(knots[1].size()) : 0, degrees[0], degrees[1],
                            static_cast<std::uint8_t>(numCoordinates), rational, bezier));
  for (int d = 0; d < directions; ++d)
    for (std::size_t k = 0; k < knots[d].size(); ++k)
      spline.knots[d][k] = knots[d][k];
  int const points = counts[0] * (directions == 2 ? counts[1] : 1);
  for (int i = 0; i < points; ++i)
  {
    // The weight is drawn before the coordinates, and these are stored multiplied by it, so the
    // point after division stays within [-2, 2].
    double const w = rational ? weight(rng) : 1.0;
    for (int c = 0; c < numCoordinates; ++c)
      spline.controlPoints[i * numCoordinates + c] = rational && c == numCoordinates - 1 ? w : w * value(rng);
  }
}

// Parameters to try on [lo, hi]: both ends, a little outside each, and random points inside.
inline std::vector<double> Parameters(std::mt19937& rng, double lo, double hi)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double const h = hi - lo;
  // On [2, 4] the fixed parameters are 2, 4, 1.8 and 4.2. The outer two make the kernels extend
  // the polynomials of the piece beyond its ends, where basis values can turn negative.
  std::vector<double> t = {lo, hi, lo - 0.1 * h, hi + 0.1 * h};
  for (int k = 0; k < 3; ++k)
    t.push_back(lo + unit(rng) * h);
  return t;
}

// Expects the same bits in every component.
inline void ExpectSameBits(RQ::Vector3D const& a, RQ::Vector3D const& b, char const* what)
{
  for (int c = 0; c < 3; ++c)
    EXPECT_TRUE(SameBits(a[c], b[c])) << what << "[" << c << "]: " << a[c] << " against " << b[c];
}

} // namespace Reference
} // namespace RQTest

#endif
