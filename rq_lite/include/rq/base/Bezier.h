// Bezier: static operations on one scalar Bezier function of one variable, given by its
// n + 1 Bernstein coefficients c[0..n] at a stride (c[i] at c + i * stride, strides in
// doubles and passed for each input and output separately). A vector-valued piece is
// handled one coordinate at a time: its first coordinate's address and the distance
// between successive control points. The local parameter runs over [0, 1] except where
// an interval (two doubles: low, high) is passed. A rational function is given by its
// weighted coefficients w c and its weights w at the same stride.
//
// The operations evaluate the Bernstein basis and its derivatives, raise the degree,
// convert to and from the power basis, bound values and first and second derivatives,
// split, re-parameterise and combine functions (sum, difference, product, dot product of
// vector functions), and find the real roots of a function (through PolynomialSystem).
//
// Contract: no bounds checks; arrays must hold the coefficients the degrees and strides
// imply. Only Create_FromPolynomial, Create_Polynomial, Add, Subtract, Multiply,
// DotProduct and Relimit take scratch storage; when it cannot be had they write nothing
// (the output degree is already set) and Relimit logs the error "cannot alloc waste in
// Bezier::Relimit!\n". Rational bounds with a weight below Tolerance::MinRationalWeight
// give [-1e11, 1e11] for derivatives and a summed bound for values. No other reports.
//
// Threads: stateless and re-entrant (FindRoots uses the calling thread's root finder).
#ifndef RQ_BASE_BEZIER_H
#define RQ_BASE_BEZIER_H

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"

namespace RQ
{

class Bezier
{
public:
  // The d-th derivatives with respect to t of the n + 1 Bernstein polynomials of degree n
  // on [interval[0], interval[1]] at t, into values[0..n]; all 0 when d > n.
  static void Compute_Coefficients(double const* interval, int n, int d, double t, double* values);
  // Compute_Coefficients for every order d = 0 .. dMax at once, order d into
  // values + d * stride (stride >= n + 1): the same values, with the levels of the
  // Bernstein triangle that the orders share worked once.
  static void Compute_CoefficientsUpTo(double const* interval, int n, int dMax, double t, double* values,
                                       int stride);
  // Raises c in place from degree from to degree to; c must hold to + 1 values.
  static void DegreeElevate(double* c, int from, int to, int stride);
  // The (n + 1) x (n + 1) row-major matrix taking power-basis coefficients (over [0, 1]) to
  // Bezier coefficients, and its inverse: m[j][i] = (-1)^(j-i) C(n, j) C(j, i) for i <= j.
  static void PolynomialToBezier_Matrix(int n, double* m);
  static void BezierToPolynomial_Matrix(int n, double* m);
  // Bezier coefficients (at stride) of a power-basis polynomial (contiguous), and back.
  static void Create_FromPolynomial(int n, int stride, double const* power, double* bezier);
  static void Create_Polynomial(int n, int stride, double const* bezier, double* power);

  // Bounds of the values over the parameter interval (w null: non-rational).
  static void Extents(double const* c, double const* w, int n, int stride, Interval& out);
  // Bounds of the first and second derivatives with respect to a parameter interval of
  // the given length.
  static void Derivative_Extents(double const* c, double const* w, int n, int stride, double length,
                                 Interval& out);
  static void SecondDerivative_Extents(double const* c, double const* w, int n, int stride,
                                       double length, Interval& out);

  static void Copy(double const* c, int n, int stride, double* out, int outStride);
  // De Casteljau subdivision at local t (outside [0, 1] extrapolates): left receives the
  // function on [0, t], right on [t, 1], both at the input stride. The input may be the
  // same array as left or as right.
  static void Split(double const* c, int n, int stride, double t, double* left, double* right);
  // out[i] = n (c[i+1] - c[i]) / (interval[1] - interval[0]); outDegree = n - 1.
  static void ExplicitDerivative(double const* c, int n, int stride, double const* interval, double* out,
                                 int* outDegree, int outStride);
  // a + b and a - b (degree max(na, nb)), a b (degree na + nb).
  static void Add(double const* a, int na, int sa, double const* b, int nb, int sb, double* out,
                  int* outDegree, int outStride);
  static void Subtract(double const* a, int na, int sa, double const* b, int nb, int sb, double* out,
                       int* outDegree, int outStride);
  static void Multiply(double const* a, int na, int sa, double const* b, int nb, int sb, double* out,
                       int* outDegree, int outStride);
  // Scalar product of two vector functions given as coordinate arrays a[0], a[1] (, a[2]):
  // dimension 2 uses two coordinates, any other value three. Degree na + nb.
  static void DotProduct(double const** a, int na, int sa, double const** b, int nb, int sb,
                         std::uint8_t dimension, double* out, int* outDegree, int outStride);
  static void Translate(double* c, int n, int stride, double value);
  static void Scale(double* c, int n, int stride, double factor);

  // The real roots of the function (n + 1 contiguous coefficients over range) inside
  // range, ascending, into roots (room for n values) and their number into count; true
  // when at least one was found (PolynomialSystem::Bezier_FindRoots).
  static bool FindRoots(double const* c, int n, Interval const& range, double* roots, int* count);
  // "B = (c0, c1, ...)\n" with each coefficient in "%g" form.
  static CharString ToCharString(double const* c, int n, int stride);
  // Re-expresses the function given over from (contiguous coefficients) as a function
  // over to, into out (which may be c); exact for shrinking and for extending.
  static void Relimit(double const* c, int n, Interval const& from, Interval const& to, double* out);
};

} // namespace RQ

#endif
