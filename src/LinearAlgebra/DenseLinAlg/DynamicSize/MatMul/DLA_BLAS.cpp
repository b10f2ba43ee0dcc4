// Level-1 CBLAS wrappers.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/DLA_BLAS.h"

#include <cblas.h>

namespace VARN
{
namespace DLA
{

// Each overload passes its arguments to the matching single- or double-precision CBLAS routine
// with unit stride, except the index search, which takes its own stride and a start position.
void BLAS_swap(float* x, float* y, int n) { cblas_sswap(n, x, 1, y, 1); }
void BLAS_swap(double* x, double* y, int n) { cblas_dswap(n, x, 1, y, 1); }

void BLAS_scal(float* x, const float& alpha, int n) { cblas_sscal(n, alpha, x, 1); }
void BLAS_scal(double* x, const double& alpha, int n) { cblas_dscal(n, alpha, x, 1); }

void BLAS_axpy(const float* x, float* y, const float& alpha, int n) { cblas_saxpy(n, alpha, x, 1, y, 1); }
void BLAS_axpy(const double* x, double* y, const double& alpha, int n) { cblas_daxpy(n, alpha, x, 1, y, 1); }

// CBLAS counts from zero at the shifted pointer, so s is added back: with n = 5 and s = 2, a hit
// at offset 1 gives 3.
int BLAS_iamax(const float* x, int n, int inc, int s) { return s + (int)cblas_isamax(n - s, x + s*inc, inc); }
int BLAS_iamax(const double* x, int n, int inc, int s) { return s + (int)cblas_idamax(n - s, x + s*inc, inc); }

} // namespace DLA
} // namespace VARN
