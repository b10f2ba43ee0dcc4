// Pentatope rules: order index and the Grundmann-Moller generator (written for a simplex
// of any dimension, used with dimension 4).
#include "Quadrature/QuadratureSpacetime_Pentatope.h"

#include <algorithm>
#include <vector>

namespace VARN
{

namespace
{

// C(n, k) in exact integer steps.
int binomial(const int n, const int k)
{
  if (k < 0 || k > n) return 0;
  if (k == 0 || k == n) return 1;
  const int large = std::max(k, n - k);
  const int small = std::min(k, n - k);
  int c = large + 1;
  for (int i = 2; i <= small; i++)
    c = c * (large + i) / i;
  return c;
}

// Next composition of a total into parts (Nijenhuis and Wilf); h and c carry the state.
void nextComposition(std::vector<int>& beta, int& h, int& c)
{
  if (c > 1) h = 0;
  h++;
  c = beta[h - 1];
  beta[h - 1] = 0;
  beta[0] = c - 1;
  beta[h]++;
}

// Rule index q (exact to degree 2q + 1) on the unit m-simplex: weights normalised to sum
// to 1, coordinates of the barycentric slots 1 to m (coord[0] to coord[m - 1], each sized
// to the point count like weight).
void grundmannMoller(const int m, const int q, std::vector<double>& weight, std::vector<double>* coord)
{
  int k = 0;
  double sign = 1.0;
  for (int i = 0; i <= q; i++)
  {
    const int total = q - i;
    const int D = 2 * (q - i) + m + 1;

    double w = sign;
    const int jmax = std::max(std::max(m, 2 * q + 1), 2 * q + m + 1 - i);
    for (int j = 1; j <= jmax; j++)
    {
      if (j <= m) w *= j;
      if (j <= 2 * q + 1) w *= D;
      if (j <= 2 * q) w *= 0.5;
      if (j <= i) w /= j;
      if (j <= 2 * q + m + 1 - i) w /= j;
    }

    std::vector<int> beta(m + 1, 0);
    beta[0] = total;
    int h = 0, c = total;
    while (true)
    {
      weight[k] = w;
      for (int d = 0; d < m; d++)
        coord[d][k] = static_cast<double>(2 * beta[d + 1] + 1) / static_cast<double>(D);
      k++;
      if (beta[m] == total) break;
      nextComposition(beta, h, c);
    }
    sign = -sign;
  }
}

const int Orders[QuadratureSpacetime<Pentatope>::nOrderIdx] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

} // namespace

int QuadratureSpacetime<Pentatope>::getOrderIndex(const int order) { return orderIndexIn(Orders, nOrderIdx, order); }

int QuadratureSpacetime<Pentatope>::getOrderFromIndex(const int orderidx) { return orderFromIndexIn(Orders, nOrderIdx, orderidx); }

QuadratureSpacetime<Pentatope>::QuadratureSpacetime(const int order) : QuadratureRule<TopoD4>(getOrderIndex(order))
{
  order_ = getOrderFromIndex(orderidx_);

  const int q = order < 0 ? 7 : order / 2;
  allocate(binomial(q + D + 1, D + 1));
  grundmannMoller(D, q, weight_, coord_.data());
}

void QuadratureSpacetime<Pentatope>::dump(const int indentSize, std::ostream& out) const
{
  dumpNamed("QuadratureSpacetime<Pentatope>", indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureSpacetime<Pentatope>& quadrature)
{
  quadrature.print("QuadratureSpacetime<Pentatope>", out);
  return out;
}

} // namespace VARN
