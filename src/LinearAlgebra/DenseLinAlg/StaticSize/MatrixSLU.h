// In-place LU factorisation (Crout form, no pivoting) of a static-size square matrix of
// doubles or of square double blocks: L with the pivots on the diagonal in the lower
// triangle, U without its unit diagonal in the strict upper triangle. The instances
// the framework provides are compiled in MatrixSLU_Instantiate.cpp.
#ifndef VARN_DLA_MATRIXSLU_H
#define VARN_DLA_MATRIXSLU_H

#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"

namespace VARN
{
namespace DLA
{

// The factor object: one M by M matrix, the identity (its own factor) when constructed.
template<int M, class T>
class MatrixSLU : public MatrixS<M, M, T>
{
public:
  MatrixSLU();

  // Replaces A by its factor; raises SingularMatrixException at the first of the leading
  // M-1 pivots that fails the guard. The last pivot is tested by the solve.
  static void Decompose(MatrixS<M, M, T>& A);

  using MatrixS<M, M, T>::operator=;
};

// R becomes s*A^-1*R for the factor F of A; every pivot is guarded again.
template<int M, class T, class MatrixType>
class MatrixSLUSolver
{
public:
  MatrixSLUSolver() = delete;
  static void Solve(const MatrixS<M, M, T>& F, Real s, MatrixType& R);
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXSLU_H
