// The closed-form slope and camber integrals of one cubic curvature span (see
// UniformBSpline.h): the curvature and abscissa spans are brought to power form, the
// integrands multiplied and integrated term by term, and the results evaluated by Horner.
#include <array>

#include "vanex/UniformBSpline.h"

namespace vanex
{

namespace
{

// Power-form coefficients (t^0 .. t^3) of the cubic basis polynomials, times 6.
constexpr double cubic_power[4][4] = {{1, -3, 3, -1}, {4, 0, -6, 3}, {1, 3, 3, -3}, {0, 0, 0, 1}};

constexpr double below_zero_length = 1.0e-16;

template<std::size_t N>
using Poly = std::array<double, N>;

// The span of control values P in power form.
Poly<4> power_form(ConstDoubles P)
{
  Poly<4> c{};
  for (int p = 0; p < 4; p++)
    for (int k = 0; k < 4; k++)
      c[static_cast<std::size_t>(p)] += cubic_power[k][p] * P(k + 1) / 6.0;
  return c;
}

template<std::size_t A, std::size_t B>
Poly<A + B - 1> product(const Poly<A>& a, const Poly<B>& b)
{
  Poly<A + B - 1> c{};
  for (std::size_t i = 0; i < A; i++)
    for (std::size_t j = 0; j < B; j++)
      c[i + j] += a[i] * b[j];
  return c;
}

// The integral from 0 to t, one degree higher (no constant term).
template<std::size_t N>
Poly<N + 1> integral(const Poly<N>& a)
{
  Poly<N + 1> c{};
  for (std::size_t i = 0; i < N; i++)
    c[i + 1] = a[i] / static_cast<double>(i + 1);
  return c;
}

template<std::size_t N>
double horner(const Poly<N>& a, double t)
{
  double v = 0.0;
  for (std::size_t i = N; i-- > 0;)
    v = v * t + a[i];
  return v;
}

Poly<3> derivative(const Poly<4>& a)
{
  return Poly<3>{a[1], 2.0 * a[2], 3.0 * a[3]};
}

// int_0^t kappa x' dtau, degree 6.
Poly<7> turning(ConstDoubles K, const Poly<3>& slope_x)
{
  return integral(product(power_form(K), slope_x));
}

} // namespace

double curvature_slope_integral(ConstDoubles K, ConstDoubles X, double s0, double t)
{
  if (t < below_zero_length)
    return s0;
  Poly<3> slope_x = derivative(power_form(X));
  return s0 - horner(turning(K, slope_x), t);
}

double curvature_camber_integral(ConstDoubles K, ConstDoubles X, double s0, double y0, double t)
{
  if (t < below_zero_length)
    return y0;
  Poly<4> x = power_form(X);
  Poly<3> slope_x = derivative(x);
  Poly<10> bend = integral(product(turning(K, slope_x), slope_x));
  double rise = horner(Poly<3>{x[1], x[2], x[3]}, t) * t; // x(t) - x(0)
  return y0 + s0 * rise - horner(bend, t);
}

} // namespace vanex
