// The triangular recurrence of the B-spline basis on one knot span, as inline kernels: a
// degree given as a template argument lets the evaluation of a low-degree piece keep its
// loops unrolled, -1 takes the degree at run time. BSpline's basis operations and the
// patch evaluation share them, so both compute the same values by the same operations.
#ifndef RQ_BSPLINE_BSPLINEBASIS_TOOLS_H
#define RQ_BSPLINE_BSPLINEBASIS_TOOLS_H

namespace RQ
{
namespace BSplineBasis_Tools
{

// One level of the degree-raising triangle at x: values[p - k .. p] from values[p - k + 1
// .. p]. Each new value uses the old value of its own slot and of the next, so ascending
// order works in place.
inline void RaiseBasisDegree(double const* U, int p, int k, double x, double* values)
{
  values[p - k] = (U[p] - x) / (U[p] - U[p - k]) * values[p - k + 1];
  for (int j = p - k + 1; j < p; ++j)
    values[j] = (x - U[j - 1]) / (U[j + k - 1] - U[j - 1]) * values[j] +
                (U[j + k] - x) / (U[j + k] - U[j]) * values[j + 1];
  values[p] = (x - U[p - 1]) / (U[p + k - 1] - U[p - 1]) * values[p];
}

// One derivative level of the triangle: the derivative of the degree-k functions from the
// degree-(k - 1) values.
inline void DifferentiateBasis(double const* U, int p, int k, double* values)
{
  values[p - k] = -k / (U[p] - U[p - k]) * values[p - k + 1];
  for (int j = p - k + 1; j < p; ++j)
    values[j] = k / (U[j + k - 1] - U[j - 1]) * values[j] - k / (U[j + k] - U[j]) * values[j + 1];
  values[p] = k / (U[p + k - 1] - U[p - 1]) * values[p];
}

// a0 / b0 and a1 / b1. Where the compiler has vector types the two go through one packed
// division: each lane is the correctly rounded quotient, so the bits are those of the two
// divisions, at the cost of one.
inline void Divide_Pair(double a0, double b0, double a1, double b1, double& q0, double& q1)
{
#if defined(__GNUC__)
  typedef double Pair __attribute__((vector_size(16)));
  Pair const q = Pair{a0, a1} / Pair{b0, b1};
  q0 = q[0];
  q1 = q[1];
#else
  q0 = a0 / b0;
  q1 = a1 / b1;
#endif
}

// The values (order 0) of the degree-P basis at x for P = 1 to 3: the levels of
// RaiseBasisDegree written out, each quotient and product the same as there. The
// quotients depend on x and the knots alone, so all of them are taken first, two at a
// time, and the levels are held in locals (written through values, every level would read
// the knots again after each store, as values may alias U).
template<int P>
inline void RaisedValues(double const* U, double x, double* values);

template<>
inline void RaisedValues<1>(double const* U, double x, double* values)
{
  double q0, q1;
  Divide_Pair(U[1] - x, U[1] - U[0], x - U[0], U[1] - U[0], q0, q1);
  double const one = 1.0;
  values[0] = q0 * one;
  values[1] = q1 * one;
}

template<>
inline void RaisedValues<2>(double const* U, double x, double* values)
{
  double l1[2], l2[4];
  Divide_Pair(U[2] - x, U[2] - U[1], x - U[1], U[2] - U[1], l1[0], l1[1]);
  Divide_Pair(U[2] - x, U[2] - U[0], x - U[0], U[2] - U[0], l2[0], l2[1]);
  Divide_Pair(U[3] - x, U[3] - U[1], x - U[1], U[3] - U[1], l2[2], l2[3]);
  double const one = 1.0;
  double const a1 = l1[0] * one;
  double const a2 = l1[1] * one;
  values[0] = l2[0] * a1;
  values[1] = l2[1] * a1 + l2[2] * a2;
  values[2] = l2[3] * a2;
}

template<>
inline void RaisedValues<3>(double const* U, double x, double* values)
{
  double l1[2], l2[4], l3[6];
  Divide_Pair(U[3] - x, U[3] - U[2], x - U[2], U[3] - U[2], l1[0], l1[1]);
  Divide_Pair(U[3] - x, U[3] - U[1], x - U[1], U[3] - U[1], l2[0], l2[1]);
  Divide_Pair(U[4] - x, U[4] - U[2], x - U[2], U[4] - U[2], l2[2], l2[3]);
  Divide_Pair(U[3] - x, U[3] - U[0], x - U[0], U[3] - U[0], l3[0], l3[1]);
  Divide_Pair(U[4] - x, U[4] - U[1], x - U[1], U[4] - U[1], l3[2], l3[3]);
  Divide_Pair(U[5] - x, U[5] - U[2], x - U[2], U[5] - U[2], l3[4], l3[5]);
  double const one = 1.0;
  double const a2 = l1[0] * one;
  double const a3 = l1[1] * one;
  double const b1 = l2[0] * a2;
  double const b2 = l2[1] * a2 + l2[2] * a3;
  double const b3 = l2[3] * a3;
  values[0] = l3[0] * b1;
  values[1] = l3[1] * b1 + l3[2] * b2;
  values[2] = l3[3] * b2 + l3[4] * b3;
  values[3] = l3[5] * b3;
}

// The d-th derivatives of the degree-p basis at x (all 0 when d > p); P is p, or -1 when
// p is only known at run time.
template<int P>
inline void Coefficients(double const* U, int degree, int d, double x, double* values)
{
  if constexpr (P >= 1 && P <= 3)
    if (d == 0)
      return RaisedValues<P>(U, x, values);
  int const p = P >= 0 ? P : degree;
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

// The d-th derivatives of the degree-p basis for d = 0 .. dMax, order d into
// values + d * stride; P is p, or -1 when p is only known at run time. Order d raises to
// level p - d and differentiates the rest, so the raised row (kept in the row of order 0)
// is handed to the orders from the highest down, one level apart. Orders above p vanish.
template<int P>
inline void CoefficientsUpTo(double const* U, int degree, int dMax, double x, double* values, int stride)
{
  int const p = P >= 0 ? P : degree;
  for (int d = p + 1; d <= dMax; ++d)
    for (int j = 0; j <= p; ++j)
      values[d * stride + j] = 0.0;
  int const top = dMax < p ? dMax : p;
  if (top < 0)
    return;
  double* const raised = values;
  raised[p] = 1.0;
  for (int k = 1; k <= p - top; ++k)
    RaiseBasisDegree(U, p, k, x, raised);
  for (int d = top; d >= 1; --d)
  {
    double* const row = values + d * stride;
    for (int j = d; j <= p; ++j)
      row[j] = raised[j];
    for (int k = p - d + 1; k <= p; ++k)
      DifferentiateBasis(U, p, k, row);
    RaiseBasisDegree(U, p, p - d + 1, x, raised);
  }
}

} // namespace BSplineBasis_Tools
} // namespace RQ

#endif
