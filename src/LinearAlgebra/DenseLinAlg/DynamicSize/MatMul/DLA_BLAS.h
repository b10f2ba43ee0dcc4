// Thin wrappers over the level-1 CBLAS routines, in single and double precision: unit
// strides, and the index search counted from a start position.
#ifndef VARN_DLA_BLAS_H
#define VARN_DLA_BLAS_H

namespace VARN
{
namespace DLA
{

void BLAS_swap(float* x, float* y, int n);
void BLAS_swap(double* x, double* y, int n);

// x = alpha*x
void BLAS_scal(float* x, const float& alpha, int n);
void BLAS_scal(double* x, const double& alpha, int n);

// y = y + alpha*x
void BLAS_axpy(const float* x, float* y, const float& alpha, int n);
void BLAS_axpy(const double* x, double* y, const double& alpha, int n);

// Position (in steps of inc) of the first entry of largest magnitude among positions
// s to n-1; s when there is none.
int BLAS_iamax(const float* x, int n, int inc, int s);
int BLAS_iamax(const double* x, int n, int inc, int s);

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_BLAS_H
