// Dense linear algebra on caller-owned arrays of doubles: strided products, a transpose,
// closed-form 2x2 and 3x3 inverses and solves, LU factorisation with partial pivoting and
// the solve, determinant and inverse built on it, a tridiagonal solve, and the cyclic
// Jacobi eigen-solver for symmetric matrices with its eigenvalue sort.
//
// Storage: the general n x n routines (Factor_LUD, Solve_LUD, Determinant, Invert,
// Transpose and the eigen-solver) take matrices by columns, element (i, j) at i + j*n.
// The closed-form routines take arrays of rows: Invert_2x2 the upper-left block of rows of
// three, Invert_3x3 three rows of three, Solve_2x2 two rows of two. A pivot vector holds,
// at entry j, the row exchanged with row j at elimination step j. Strides count doubles.
//
// Errors: every routine that can fail returns false and logs nothing, except the
// eigen-solver, which logs "LinearSystem::Symmetric_Compute_EigenVectors:  Too many
// iterations!\n" as an error after 50 sweeps. The closed-form singularity thresholds use
// Tolerance::DivideByZero_ (eps): |det| <= eps^2 for the inverses, eps^4 for Solve_2x2.
// The LU routines fail only on a row that is entirely zero; an exactly zero pivot of any
// other matrix is replaced by 1e-20, so a singular matrix gives huge factors instead.
//
// Threads: stateless; any thread may call any routine provided the arrays do not overlap.
// No pointer is kept after a call returns; scratch storage is taken per call.
#ifndef RQ_BASE_LINEARSYSTEM_H
#define RQ_BASE_LINEARSYSTEM_H

namespace RQ
{

class LinearSystem
{
public:
  // C[i*cRow + j*cCol] = sum over k < n of A[i*aRow + k*aInner] * B[k*bInner + j*bCol],
  // for i < m rows and j < p columns.
  static void MatrixMatrix_Multiply(double* c, int cRowStride, int cColStride, double const* a,
                                    int aRowStride, int aInnerStride, double const* b,
                                    int bInnerStride, int bColStride, int m, int n, int p);
  // y[i*yStride] = sum over k < n of A[i*n + k] * x[k*xStride], for i < m: here A is read
  // row by row, contiguously (m rows of n).
  static void MatrixVector_Multiply(double* y, int yStride, double const* a, double const* x,
                                    int m, int n, int xStride);
  // s = sum over k < n of a[k*aStride] * b[k*bStride]; n <= 0 gives 0. Up to four terms
  // are summed from the first product on, longer sums from 0.0, always first to last.
  // Inline: the B-spline kernels call it once per control point row.
  static void VectorVector_Multiply(double* s, double const* a, double const* b, int n, int aStride,
                                    int bStride)
  {
    switch (n)
    {
    case 1:
      *s = a[0] * b[0];
      return;
    case 2:
      *s = a[0] * b[0] + a[aStride] * b[bStride];
      return;
    case 3:
      *s = a[0] * b[0] + a[aStride] * b[bStride] + a[2 * aStride] * b[2 * bStride];
      return;
    case 4:
      *s = a[0] * b[0] + a[aStride] * b[bStride] + a[2 * aStride] * b[2 * bStride] +
           a[3 * aStride] * b[3 * bStride];
      return;
    default:
      break;
    }
    double sum = 0.0;
    for (int k = 0; k < n; k++)
      sum += a[k * aStride] * b[k * bStride];
    *s = sum;
  }
  // Transposes the n x n matrix in place.
  static void Transpose(double* a, int n);

  // Writes the adjugate of the upper-left 2x2 block into out (not divided by the
  // determinant) and 1/det into d; false when |det| <= eps^2, with out untouched and
  // d = det.
  static bool Invert_2x2(double const m[][3], double out[][3], double* d);
  // The same for 3x3; on failure out may hold its third row and d = det.
  static bool Invert_3x3(double const m[3][3], double out[3][3], double* d);
  // Solves m x = b; false when |det| <= eps^4, with x untouched.
  static bool Solve_2x2(double const m[2][2], double const b[2], double x[2]);
  // Row i reads a[i] u[i-1] + b[i] u[i] + c[i] u[i+1] = r[i] (a[0] and c[n-1] unused).
  // Elimination without pivoting; false when any pivot is exactly 0 (the first and the
  // last included) or work storage cannot be had, u then partly written. Meant for
  // n >= 2; n = 1 solves the single equation and n < 1 gives false.
  static bool Solve_TriDiagonal(double const* c, double const* b, double const* a,
                                double const* r, int n, double* u);

  // LU factors of a in place (unit lower factor below the diagonal, upper factor on and
  // above it), the pivot vector, and d = +1 or -1 by the parity of the row exchanges.
  // False, with a unchanged, when a row is entirely zero.
  static bool Factor_LUD(double* a, int* pivot, int n, double* d);
  // Solves with the factors: b holds the right-hand side on entry, the solution on exit.
  static void Solve_LUD(double const* a, int const* pivot, int n, double* b);
  // d = determinant of a, which is overwritten by its factors; false with d = 0 when a
  // row is entirely zero.
  static bool Determinant(double* a, int n, double* d);
  // out = the inverse of a, by columns; a is overwritten by its factors. False when a
  // row is entirely zero.
  static bool Invert(double* a, int n, double* out);

  // Eigenvalues and unit eigenvectors (column k of eigenvectors belongs to eigenvalue k)
  // of the symmetric matrix a, of which only the diagonal and the upper triangle are read
  // and the upper triangle is destroyed; rotations counts the Jacobi rotations made.
  // False, with the error logged and the last sweep's values left, after 50 sweeps
  // without convergence.
  static bool Symmetric_Compute_EigenVectors(double* a, int n, double* eigenvalues,
                                             double* eigenvectors, int* rotations);
  // Sorts the eigenvalues into descending order (a later position wins ties), moving the
  // eigenvector columns with them.
  static void Sort_EigenVectors(double* eigenvalues, double* eigenvectors, int n);
};

} // namespace RQ

#endif
