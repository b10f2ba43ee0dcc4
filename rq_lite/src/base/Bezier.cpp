// Bezier functions of one variable: the Bernstein basis and its derivatives, degree
// elevation, the power-basis conversions, value and derivative bounds, subdivision,
// re-parameterisation, the explicit derivative, text and roots. The sums and products
// are in BezierArithmetic.cpp.
#include "rq/base/Bezier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/BezierScratch.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/PolynomialSystem.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

// The closed forms of the basis of degrees 1 to 3 on an interval of width h; false for
// other degrees. The derivatives use k = 1/h, which values alone do not need.
bool ClosedFormCoefficients(int n, int d, double s, double r, double h, double* v)
{
  double const k = d > 0 ? 1.0 / h : 0.0;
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
  default:
    return false;
  }
}

// [lo, hi] of the differences of order 1 or 2 of the values c[i] (divided by the weights
// when w is given).
void DifferenceRange(double const* c, double const* w, int n, int stride, int order, double& lo, double& hi)
{
  auto value = [&](int i) { return w ? c[i * stride] / w[i * stride] : c[i * stride]; };
  for (int i = 0; i + order <= n; i++)
  {
    double const diff = order == 1 ? value(i + 1) - value(i) : value(i + 2) - 2.0 * value(i + 1) + value(i);
    lo = i == 0 ? diff : std::min(lo, diff);
    hi = i == 0 ? diff : std::max(hi, diff);
  }
}

// The bound of a derivative of order 1 or 2 (shared by the two Extents operations).
void DerivativeBound(double const* c, double const* w, int n, int stride, int order, double factor,
                     Interval& out)
{
  if (n < order)
  {
    out = Interval(0.0, 0.0);
    return;
  }
  double lo = 0.0, hi = 0.0;
  if (w)
  {
    double wmin = w[0], wmax = w[0];
    for (int i = 1; i <= n; i++)
    {
      wmin = std::min(wmin, w[i * stride]);
      wmax = std::max(wmax, w[i * stride]);
    }
    if (wmin < Tolerance::MinRationalWeight)
    {
      out = Interval(-Tolerance::Infinity, Tolerance::Infinity);
      return;
    }
    DifferenceRange(c, w, n, stride, order, lo, hi);
    double const a = (wmin / wmax) * (wmin / wmax), b = (wmax / wmin) * (wmax / wmin);
    double const newLo = std::min(a * lo, b * lo), newHi = std::max(a * hi, b * hi);
    lo = newLo;
    hi = newHi;
  }
  else
    DifferenceRange(c, nullptr, n, stride, order, lo, hi);
  out = Interval(lo, hi);
  out *= factor;
}

// The closed de Casteljau forms of degrees 0 to 3 (every input value is read before any
// output is written); false for other degrees.
bool ClosedFormSplit(double const* c, int n, int stride, double t, double* left, double* right)
{
  double const s = 1.0 - t;
  auto at = [stride](double* p, int i) -> double& { return p[i * stride]; };
  switch (n)
  {
  case 0:
  {
    double const c0 = c[0];
    left[0] = c0;
    right[0] = c0;
    return true;
  }
  case 1:
  {
    double const c0 = c[0], c1 = c[stride];
    double const m = s * c0 + t * c1;
    at(left, 0) = c0, at(left, 1) = m;
    at(right, 0) = m, at(right, 1) = c1;
    return true;
  }
  case 2:
  {
    double const c0 = c[0], c1 = c[stride], c2 = c[2 * stride];
    double const a = s * c0 + t * c1, b = s * c1 + t * c2, m = s * a + t * b;
    at(left, 0) = c0, at(left, 1) = a, at(left, 2) = m;
    at(right, 0) = m, at(right, 1) = b, at(right, 2) = c2;
    return true;
  }
  case 3:
  {
    double const c0 = c[0], c1 = c[stride], c2 = c[2 * stride], c3 = c[3 * stride];
    double const a = s * c0 + t * c1, b = s * c1 + t * c2, e = s * c2 + t * c3;
    double const ab = s * a + t * b, be = s * b + t * e, m = s * ab + t * be;
    at(left, 0) = c0, at(left, 1) = a, at(left, 2) = ab, at(left, 3) = m;
    at(right, 0) = m, at(right, 1) = be, at(right, 2) = e, at(right, 3) = c3;
    return true;
  }
  default:
    return false;
  }
}

// Level j of the Bernstein triangle: values[n - j .. n] from values[n - j + 1 .. n].
void RaiseBernstein(int n, int j, double s, double r, double* values)
{
  values[n - j] = r * values[n - j + 1];
  for (int i = n - j + 1; i < n; i++)
    values[i] = s * values[i] + r * values[i + 1];
  values[n] = s * values[n];
}

// Derivative level j of the triangle on an interval of width h.
void DifferentiateBernstein(int n, int j, double h, double* values)
{
  double const f = j / h;
  values[n - j] = -f * values[n - j + 1];
  for (int i = n - j + 1; i < n; i++)
    values[i] = f * (values[i] - values[i + 1]);
  values[n] = f * values[n];
}

} // namespace

void Bezier::Compute_Coefficients(double const* interval, int n, int d, double t, double* values)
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
  if (ClosedFormCoefficients(n, d, s, r, h, values))
    return;

  // The Bernstein triangle up to degree n - d, then d derivative levels.
  values[n] = 1.0;
  for (int j = 1; j <= n - d; j++)
    RaiseBernstein(n, j, s, r, values);
  for (int j = n - d + 1; j <= n; j++)
    DifferentiateBernstein(n, j, h, values);
}

void Bezier::Compute_CoefficientsUpTo(double const* interval, int n, int dMax, double t, double* values,
                                      int stride)
{
  if (n < 0)
    return;
  for (int d = n + 1; d <= dMax; d++)
    for (int i = 0; i <= n; i++)
      values[d * stride + i] = 0.0;
  int const top = dMax < n ? dMax : n;
  if (top < 0)
    return;
  double const h = interval[1] - interval[0];
  double const s = (t - interval[0]) / h, r = 1.0 - s;
  bool closed = true;
  for (int d = 0; d <= top && closed; d++)
    closed = ClosedFormCoefficients(n, d, s, r, h, values + d * stride);
  if (closed)
    return;

  // Order d raises to degree n - d and differentiates the rest: the raised row (kept in the
  // row of order 0) goes to the orders from the highest down, one level apart.
  double* const raised = values;
  raised[n] = 1.0;
  for (int j = 1; j <= n - top; j++)
    RaiseBernstein(n, j, s, r, raised);
  for (int d = top; d >= 1; d--)
  {
    double* const row = values + d * stride;
    for (int i = d; i <= n; i++)
      row[i] = raised[i];
    for (int j = n - d + 1; j <= n; j++)
      DifferentiateBernstein(n, j, h, row);
    RaiseBernstein(n, n - d + 1, s, r, raised);
  }
}

void Bezier::DegreeElevate(double* c, int from, int to, int stride)
{
  for (int m = from + 1; m <= to; m++)
  {
    c[m * stride] = c[(m - 1) * stride];
    for (int i = m - 1; i >= 1; i--)
    {
      double const ratio = static_cast<double>(i) / m;
      c[i * stride] = ratio * c[(i - 1) * stride] + (1.0 - ratio) * c[i * stride];
    }
  }
}

void Bezier::PolynomialToBezier_Matrix(int n, double* m)
{
  int const size = n + 1;
  std::fill(m, m + size * size, 0.0);
  for (int i = 0; i < size; i++)
    m[i * size + i] = 1.0;
  // Column j: the Bezier coefficients of t^j, raised from degree j.
  for (int j = 0; j < n; j++)
    DegreeElevate(m + j, j, n, size);
}

void Bezier::BezierToPolynomial_Matrix(int n, double* m)
{
  int const size = n + 1;
  std::fill(m, m + size * size, 0.0);
  double binomialN = 1.0; // C(n, j)
  for (int j = 0; j <= n; j++)
  {
    double binomialJ = 1.0; // C(j, i)
    for (int i = 0; i <= j; i++)
    {
      double const sign = (j - i) % 2 == 0 ? 1.0 : -1.0;
      m[j * size + i] = sign * binomialN * binomialJ;
      binomialJ = binomialJ * (j - i) / (i + 1);
    }
    binomialN = binomialN * (n - j) / (j + 1);
  }
}

void Bezier::Create_FromPolynomial(int n, int stride, double const* power, double* bezier)
{
  std::vector<double> m;
  if (n < 0 || !TakeBezierScratch(m, static_cast<std::size_t>(n + 1) * (n + 1)))
    return;
  PolynomialToBezier_Matrix(n, m.data());
  LinearSystem::MatrixVector_Multiply(bezier, stride, m.data(), power, n + 1, n + 1, 1);
}

void Bezier::Create_Polynomial(int n, int stride, double const* bezier, double* power)
{
  std::vector<double> m;
  if (n < 0 || !TakeBezierScratch(m, static_cast<std::size_t>(n + 1) * (n + 1)))
    return;
  BezierToPolynomial_Matrix(n, m.data());
  LinearSystem::MatrixVector_Multiply(power, 1, m.data(), bezier, n + 1, n + 1, stride);
}

void Bezier::Extents(double const* c, double const* w, int n, int stride, Interval& out)
{
  if (n < 0)
  {
    out = Interval(0.0, 0.0);
    return;
  }
  if (n == 0)
  {
    double const value = w ? c[0] / w[0] : c[0];
    out = Interval(value, value);
    return;
  }
  bool usable = true;
  if (w)
    for (int i = 0; i <= n; i++)
      if (!(w[i * stride] >= Tolerance::MinRationalWeight))
        usable = false;
  if (usable)
  {
    double lo = w ? c[0] / w[0] : c[0];
    double hi = lo;
    for (int i = 1; i <= n; i++)
    {
      double const value = w ? c[i * stride] / w[i * stride] : c[i * stride];
      lo = std::min(lo, value);
      hi = std::max(hi, value);
    }
    out = Interval(lo, hi);
    return;
  }

  // Points of small weight add their weighted coefficients to one side of the bound.
  double lo = Tolerance::Infinity, hi = -Tolerance::Infinity;
  double m = 1.0, negativeSum = 0.0, positiveSum = 0.0;
  for (int i = 0; i <= n; i++)
  {
    double const weight = w[i * stride], value = c[i * stride];
    if (weight >= Tolerance::MinRationalWeight)
    {
      m = std::min(m, weight);
      lo = std::min(lo, value / weight);
      hi = std::max(hi, value / weight);
    }
    else if (value < 0.0)
      negativeSum += value;
    else
      positiveSum += value;
  }
  if (lo == Tolerance::Infinity)
    out = Interval(negativeSum / m, positiveSum / m);
  else
    out = Interval(lo + negativeSum / m, hi + positiveSum / m);
}

void Bezier::Derivative_Extents(double const* c, double const* w, int n, int stride, double length,
                                Interval& out)
{
  DerivativeBound(c, w, n, stride, 1, n / length, out);
}

void Bezier::SecondDerivative_Extents(double const* c, double const* w, int n, int stride, double length,
                                      Interval& out)
{
  DerivativeBound(c, w, n, stride, 2, n * (n - 1.0) / (length * length), out);
}

void Bezier::Copy(double const* c, int n, int stride, double* out, int outStride)
{
  for (int i = 0; i <= n; i++)
    out[i * outStride] = c[i * stride];
}

void Bezier::Split(double const* c, int n, int stride, double t, double* left, double* right)
{
  if (n < 0 || ClosedFormSplit(c, n, stride, t, left, right))
    return;
  // The triangle runs in right (a copy of the input unless they are one array); level k
  // leaves its last point as right[n - k] and gives its first point to left[k].
  double const s = 1.0 - t;
  auto at = [stride](double* p, int i) -> double& { return p[i * stride]; };
  if (right != c)
    for (int i = 0; i <= n; i++)
      at(right, i) = c[i * stride];
  at(left, 0) = at(right, 0);
  for (int k = 1; k <= n; k++)
  {
    for (int i = 0; i <= n - k; i++)
      at(right, i) = s * at(right, i) + t * at(right, i + 1);
    at(left, k) = at(right, 0);
  }
}

void Bezier::ExplicitDerivative(double const* c, int n, int stride, double const* interval, double* out,
                                int* outDegree, int outStride)
{
  *outDegree = n - 1;
  double const width = interval[1] - interval[0];
  for (int i = 0; i < n; i++)
    out[i * outStride] = n * (c[(i + 1) * stride] - c[i * stride]) / width;
}

void Bezier::Translate(double* c, int n, int stride, double value)
{
  for (int i = 0; i <= n; i++)
    c[i * stride] += value;
}

void Bezier::Scale(double* c, int n, int stride, double factor)
{
  for (int i = 0; i <= n; i++)
    c[i * stride] *= factor;
}

bool Bezier::FindRoots(double const* c, int n, Interval const& range, double* roots, int* count)
{
  return PolynomialSystem::Bezier_FindRoots(c, n, range, roots, count);
}

CharString Bezier::ToCharString(double const* c, int n, int stride)
{
  CharString text("B = (");
  for (int i = 0; i <= n; i++)
    text.Append(CharString::Sprintf("%s%g", i == 0 ? "" : ", ", c[i * stride]));
  text.Append(")\n");
  return text;
}

void Bezier::Relimit(double const* c, int n, Interval const& from, Interval const& to, double* out)
{
  if (n < 0)
    return;
  // The calling thread's, reused (Split, the only call made while it is held, takes none).
  thread_local std::vector<double> waste;
  if (!TakeBezierScratch(waste, static_cast<std::size_t>(n) + 1))
  {
    ErrorLoggerBase::LogError(CharString("cannot alloc waste in Bezier::Relimit!\n"));
    return;
  }
  double const* current = c;
  if (to.Max() <= from.Max())
  {
    // Drop [from.low, to.low], then [to.high, from.high].
    if (to.Min() != from.Min())
    {
      Split(current, n, 1, (to.Min() - from.Min()) / (from.Max() - from.Min()), waste.data(), out);
      current = out;
    }
    if (to.Max() != from.Max())
    {
      Split(current, n, 1, (to.Max() - to.Min()) / (from.Max() - to.Min()), out, waste.data());
      current = out;
    }
  }
  else
  {
    // Extend to [from.low, to.high], then drop [from.low, to.low] (or extend below it).
    Split(current, n, 1, (to.Max() - from.Min()) / (from.Max() - from.Min()), out, waste.data());
    current = out;
    if (to.Min() != from.Min())
      Split(current, n, 1, (to.Min() - from.Min()) / (to.Max() - from.Min()), waste.data(), out);
  }
  if (current == c && out != c)
    Copy(c, n, 1, out, 1);
}

} // namespace RQ
