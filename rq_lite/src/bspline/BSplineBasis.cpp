// The B-spline basis on one knot span: basis values and derivatives by the triangular
// recurrence worked in place, the span's Bezier coefficients as blossom values, local knot
// insertion through Greville abscissae, and the per-thread basis-value scratch space.
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ErrorLogger.h"

#include "BSplineBasis_Tools.h"

namespace RQ
{

namespace
{

// Per-thread scratch: the fixed rows, and per direction the buffer for larger degrees.
thread_local double cpCoefficients[2][BSpline::MaxCPCoefficientsDegree + 1];
thread_local std::vector<double> largeCPCoefficients[2];

} // namespace

// The low degrees go through kernels of fixed size, whose loops the compiler unrolls.
void BSpline::Compute_BSplineCoefficients(double const* U, int p, int d, double x, double* values)
{
  switch (p)
  {
  case 1:
    return BSplineBasis_Tools::Coefficients<1>(U, p, d, x, values);
  case 2:
    return BSplineBasis_Tools::Coefficients<2>(U, p, d, x, values);
  case 3:
    return BSplineBasis_Tools::Coefficients<3>(U, p, d, x, values);
  default:
    return BSplineBasis_Tools::Coefficients<-1>(U, p, d, x, values);
  }
}

void BSpline::Compute_BSplineCoefficientsUpTo(double const* U, int p, int dMax, double x, double* values,
                                              int stride)
{
  switch (p)
  {
  case 1:
    return BSplineBasis_Tools::CoefficientsUpTo<1>(U, p, dMax, x, values, stride);
  case 2:
    return BSplineBasis_Tools::CoefficientsUpTo<2>(U, p, dMax, x, values, stride);
  case 3:
    return BSplineBasis_Tools::CoefficientsUpTo<3>(U, p, dMax, x, values, stride);
  default:
    return BSplineBasis_Tools::CoefficientsUpTo<-1>(U, p, dMax, x, values, stride);
  }
}

void BSpline::Compute_BezierControlPointCoefficients(double const* U, int p, int i, double* values)
{
  values[p] = 1.0;
  for (int k = 1; k <= p; ++k)
    BSplineBasis_Tools::RaiseBasisDegree(U, p, k, k <= p - i ? U[p - 1] : U[p], values);
}

double BSpline::Compute_GrevilleAbscissa(double const* U, int p)
{
  double sum = 0.0;
  for (int k = 0; k < p; ++k)
    sum += U[k];
  return sum / p;
}

void BSpline::Insert_Knot(double* U, double x, int p, double* oldAbscissae, double* newAbscissae)
{
  for (int j = 0; j <= p; ++j)
    oldAbscissae[j] = Compute_GrevilleAbscissa(U + j, p);
  for (int k = 2 * p - 1; k >= p; --k)
    U[k + 1] = U[k];
  U[p] = x;
  for (int j = 0; j < p; ++j)
    newAbscissae[j] = Compute_GrevilleAbscissa(U + j + 1, p);
}

void BSpline::Greville_Evaluate(double* P, int p, int stride, double const* oldAbscissae,
                                double const* newAbscissae)
{
  P[(p + 1) * stride] = P[p * stride];
  for (int k = p - 1; k >= 0; --k)
  {
    double const a = (newAbscissae[k] - oldAbscissae[k]) / (oldAbscissae[k + 1] - oldAbscissae[k]);
    P[(k + 1) * stride] = (1.0 - a) * P[k * stride] + a * P[(k + 1) * stride];
  }
}

double* BSpline::Inquire_CPCoefficients(short dir) const
{
  int const p = degree[dir];
  if (p <= MaxCPCoefficientsDegree)
    return cpCoefficients[dir];
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  BSpline::Inquire_CPCoefficients:  Request for degree %d exceeds max degree %d!\n",
    p, MaxCPCoefficientsDegree));
  // B-splines read from files may carry any degree: hand out room for all p + 1 values.
  std::vector<double>& large = largeCPCoefficients[dir];
  if (large.size() < static_cast<std::size_t>(p) + 1)
    large.resize(static_cast<std::size_t>(p) + 1);
  return large.data();
}

Error BSpline::Inquire_UniqueKnotsAndMultiplicities(short dir, Array<double>* unique,
                                                    Array<int>* multiplicities) const
{
  if (!KnotVector::Compute_UniqueKnotsAndMults(knots[dir].Data(), numKnots[dir], unique,
                                               multiplicities))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

} // namespace RQ
