// Sums, differences and products of Bezier functions of one variable, and the scalar
// product of two vector functions. Products of degrees (2, 1), (2, 3) and (3, 2), the
// pieces the curve solvers combine most, use closed forms; other degrees a table of
// binomial coefficients.
#include <algorithm>
#include <vector>

#include "rq/base/BezierClosedProduct.h"
#include "rq/base/BezierScratch.h"
#include "rq/base/Bezier.h"

namespace RQ
{

namespace
{

// The calling thread's scratch of the operations here (none of them calls another while it
// holds its scratch): reused, so a steady state allocates nothing.
std::vector<double>& RaisedScratch()
{
  thread_local std::vector<double> scratch;
  return scratch;
}

std::vector<double>& BinomialScratch()
{
  thread_local std::vector<double> scratch;
  return scratch;
}

// out = a + sign b, raising the operand of lower degree (a constant is added as it is).
void Combine(double const* a, int na, int sa, double const* b, int nb, int sb, double sign, double* out,
             int* outDegree, int outStride)
{
  int const n = std::max(na, nb);
  *outDegree = n;
  if (na == nb)
  {
    for (int i = 0; i <= n; i++)
      out[i * outStride] = a[i * sa] + sign * b[i * sb];
    return;
  }
  if (std::min(na, nb) < 0)
    return;
  bool const aLower = na < nb;
  double const* low = aLower ? a : b;
  double const* high = aLower ? b : a;
  int const lowDegree = aLower ? na : nb, lowStride = aLower ? sa : sb, highStride = aLower ? sb : sa;
  double const lowSign = aLower ? 1.0 : sign, highSign = aLower ? sign : 1.0;
  if (lowDegree == 0)
  {
    double const constant = lowSign * low[0];
    for (int i = 0; i <= n; i++)
      out[i * outStride] = constant + highSign * high[i * highStride];
    return;
  }
  std::vector<double>& raised = RaisedScratch();
  if (!TakeBezierScratch(raised, static_cast<std::size_t>(n) + 1))
    return;
  Bezier::Copy(low, lowDegree, lowStride, raised.data(), 1);
  Bezier::DegreeElevate(raised.data(), lowDegree, n, 1);
  for (int i = 0; i <= n; i++)
    out[i * outStride] = lowSign * raised[i] + highSign * high[i * highStride];
}

// The product of degree na + nb of two functions whose coefficient products are
// term(i, j) (a[i] b[j], or the sum over coordinates for the dot product):
// out[k] = sum over i of C(na, i) C(nb, k - i) / C(na + nb, k) term(i, k - i).
template<class Term>
void Product(int na, int nb, Term term, double* out, int outStride)
{
  auto o = [out, outStride](int k) -> double& { return out[k * outStride]; };
  if (na < 0 || nb < 0)
    return;
  if (Bezier_ClosedProduct(na, nb, term, out, outStride))
    return;

  int const n = na + nb, size = n + 1;
  std::vector<double>& binomial = BinomialScratch(); // binomial[i * size + j] = C(i, j)
  if (!TakeBezierScratch(binomial, static_cast<std::size_t>(size) * size))
    return;
  for (int i = 0; i <= n; i++)
  {
    binomial[i * size] = 1.0;
    for (int j = 1; j <= i; j++)
      binomial[i * size + j] = binomial[(i - 1) * size + j - 1] + (j < i ? binomial[(i - 1) * size + j] : 0.0);
  }
  for (int k = 0; k <= n; k++)
  {
    double sum = 0.0;
    for (int i = std::max(0, k - nb); i <= std::min(na, k); i++)
      sum += binomial[na * size + i] * binomial[nb * size + k - i] * term(i, k - i);
    o(k) = sum / binomial[n * size + k];
  }
}

} // namespace

void Bezier::Add(double const* a, int na, int sa, double const* b, int nb, int sb, double* out, int* outDegree,
                 int outStride)
{
  Combine(a, na, sa, b, nb, sb, 1.0, out, outDegree, outStride);
}

void Bezier::Subtract(double const* a, int na, int sa, double const* b, int nb, int sb, double* out,
                      int* outDegree, int outStride)
{
  Combine(a, na, sa, b, nb, sb, -1.0, out, outDegree, outStride);
}

void Bezier::Multiply(double const* a, int na, int sa, double const* b, int nb, int sb, double* out,
                      int* outDegree, int outStride)
{
  *outDegree = na + nb;
  Product(na, nb, [=](int i, int j) { return a[i * sa] * b[j * sb]; }, out, outStride);
}

void Bezier::DotProduct(double const** a, int na, int sa, double const** b, int nb, int sb,
                        std::uint8_t dimension, double* out, int* outDegree, int outStride)
{
  *outDegree = na + nb;
  int const coordinates = dimension == 2 ? 2 : 3;
  Product(
    na, nb,
    [=](int i, int j) {
      double sum = 0.0;
      for (int d = 0; d < coordinates; d++)
        sum += a[d][i * sa] * b[d][j * sb];
      return sum;
    },
    out, outStride);
}

} // namespace RQ
