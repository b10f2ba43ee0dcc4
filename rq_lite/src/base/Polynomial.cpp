// Power-basis polynomials: evaluation, derivatives, sums and products, degree changes, the
// three-point parabola slope, and roots through the Bezier root finder.
#include "rq/base/Polynomial.h"

#include <algorithm>
#include <cmath>

#include "rq/base/PolynomialSystem.h"

namespace RQ
{

// Horner's scheme with c[i] the coefficient of x^i, the constant added last. For c = {1, 2, 3} and
// x = 2, v goes 6, then (6 + 2) * 2 = 16, and the result is 17. A negative degree is the zero
// polynomial.
double Polynomial::Evaluate(double const* c, int d, double x)
{
  if (d < 0)
    return 0.0;
  if (d == 0)
    return c[0];
  double v = c[d] * x;
  for (int i = d - 1; i >= 1; i--)
    v = (v + c[i]) * x;
  return c[0] + v;
}

void Polynomial::Derivative(double* out, int* outDegree, double const* c, int d, int k)
{
  // Each entry is written from the one above it, so working upwards in place is sound. {5, 3, 4,
  // 2} with k = 2 becomes {3, 8, 6}, then {8, 12} of degree 1.
  for (int i = 0; i < d; i++)
    out[i] = (i + 1) * c[i + 1];
  int degree = d - 1;
  for (int order = 2; order <= k; order++)
  {
    for (int i = 0; i < degree; i++)
      out[i] = (i + 1) * out[i + 1];
    degree -= 1;
  }
  *outDegree = degree;
}

double Polynomial::QuadraticDerivative(double x0, double y0, double x1, double y1, double x2, double y2,
                                       short which)
{
  // Offsets from the middle point, whose slope is found first; the outer slopes add twiceA times
  // the offset. The three x values must differ, or d is 0. Points (0,0), (1,1), (3,9) give middle
  // = 2 and twiceA = 2, so 6 at x2.
  double const h0 = x0 - x1, h2 = x2 - x1, g0 = y0 - y1, g2 = y2 - y1;
  double const d = h0 * h2 * (h2 - h0);
  double const middle = (h2 * h2 * g0 - h0 * h0 * g2) / d;
  double const twiceA = 2.0 * (g2 * h0 - g0 * h2) / d;
  if (which == 0)
    return middle + twiceA * h0;
  if (which == 1)
    return middle;
  return middle + twiceA * h2;
}

void Polynomial::Add(double* out, int* outDegree, double const* a, int da, double const* b, int db)
{
  int const common = std::min(da, db);
  for (int i = 0; i <= common; i++)
    out[i] = a[i] + b[i];
  // Repeated derivatives can leave a degree below -1; the max keeps the index from going negative.
  for (int i = std::max(common + 1, 0); i <= da; i++)
    out[i] = a[i];
  for (int i = std::max(common + 1, 0); i <= db; i++)
    out[i] = b[i];
  *outDegree = std::max(da, db);
}

void Polynomial::Subtract(double* out, int* outDegree, double const* a, int da, double const* b, int db)
{
  int const common = std::min(da, db);
  for (int i = 0; i <= common; i++)
    out[i] = a[i] - b[i];
  for (int i = std::max(common + 1, 0); i <= da; i++)
    out[i] = a[i];
  for (int i = std::max(common + 1, 0); i <= db; i++)
    out[i] = -b[i];
  *outDegree = std::max(da, db);
}

void Polynomial::Multiply(double* out, int* outDegree, double const* a, int da, double const* b, int db)
{
  int const degree = da + db;
  // Products accumulate into out, so it must start at zero and must not overlap a or b.
  for (int k = 0; k <= degree; k++)
    out[k] = 0.0;
  for (int i = 0; i <= da; i++)
    for (int j = 0; j <= db; j++)
      out[i + j] += a[i] * b[j];
  *outDegree = degree;
}

void Polynomial::Elevate(double* c, int* degree, int newDegree)
{
  for (int i = std::max(*degree + 1, 0); i <= newDegree; i++)
    c[i] = 0.0;
  if (newDegree > *degree)
    *degree = newDegree;
}

void Polynomial::Reduce(double const* c, int* degree, double tolerance)
{
  // The comparison is strict, so a tolerance of 0 drops nothing, and the constant term stays
  // however small.
  while (*degree > 0 && std::fabs(c[*degree]) < tolerance)
    *degree -= 1;
}

// roots needs room for d values; a degree below 1 gives false and a count of 0.
bool Polynomial::FindRoots(double const* c, int d, Interval const& interval, double* roots, int* count)
{
  return PolynomialSystem::Polynomial_FindRoots(c, d, interval, roots, count);
}

} // namespace RQ
