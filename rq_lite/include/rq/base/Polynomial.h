// Polynomial: static operations on univariate polynomials in the power basis. A polynomial
// of degree d is an array of d + 1 doubles, c[0] the constant term and c[i] the
// coefficient of x^i; a degree below 0 stands for the zero polynomial (nothing is read).
// Operations that change a degree take a pointer to it.
//
// Contract: no bounds checks: arrays must hold degree + 1 values (outputs: the result's
// degree + 1). Nothing allocates and nothing fails, except FindRoots, which uses the
// calling thread's root finder (PolynomialSystem) and reports as it does.
//
// Threads: stateless; any thread may call any operation.
#ifndef RQ_BASE_POLYNOMIAL_H
#define RQ_BASE_POLYNOMIAL_H

#include "rq/base/Interval.h"

namespace RQ
{

class Polynomial
{
public:
  // c0 + c1 x + ... + cd x^d by Horner's rule (0 for a negative degree).
  static double Evaluate(double const* c, int d, double x);
  // The k-th derivative (k <= 1: the first) into out, of degree d - k.
  static void Derivative(double* out, int* outDegree, double const* c, int d, int k);
  // The slope at the first point (which = 0), the middle point (1) or the last (any other
  // value) of the parabola through the three points.
  static double QuadraticDerivative(double x0, double y0, double x1, double y1, double x2, double y2,
                                    short which);
  // a + b and a - b (degree max(da, db)), a b (degree da + db); out must not be a or b for
  // the product.
  static void Add(double* out, int* outDegree, double const* a, int da, double const* b, int db);
  static void Subtract(double* out, int* outDegree, double const* a, int da, double const* b, int db);
  static void Multiply(double* out, int* outDegree, double const* a, int da, double const* b, int db);
  // Pads c with zero coefficients up to the new degree when it is larger.
  static void Elevate(double* c, int* degree, int newDegree);
  // Lowers the degree while the leading coefficient is smaller in magnitude than the
  // tolerance, never below 0.
  static void Reduce(double const* c, int* degree, double tolerance);
  // The real roots inside the interval, ascending, into roots (room for d values) and
  // their number into count; true when at least one was found. A degree below 1 gives
  // false with count 0.
  static bool FindRoots(double const* c, int d, Interval const& interval, double* roots, int* count);
};

} // namespace RQ

#endif
