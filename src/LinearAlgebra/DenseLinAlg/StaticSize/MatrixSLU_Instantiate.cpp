// The static-size LU factorisations and solves the framework provides.
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSLU_impl.h"

namespace VARN
{
namespace DLA
{

// Emits the factorisation and solver classes for the listed sizes, so that code including just the
// declarations can link against them. The real macro pairs each factor with an M by M right side,
// and the block rows build on the real ones, because inverting a K by K pivot block factorises and
// solves a real matrix of size K.
#define INSTANTIATE_LU_REAL(M)                                          \
  template class MatrixSLU<M, double>;                                  \
  template class MatrixSLUSolver<M, double, MatrixS<M, M, double> >;

INSTANTIATE_LU_REAL(1)
INSTANTIATE_LU_REAL(2)
INSTANTIATE_LU_REAL(3)
INSTANTIATE_LU_REAL(4)
INSTANTIATE_LU_REAL(5)
INSTANTIATE_LU_REAL(6)
INSTANTIATE_LU_REAL(7)
INSTANTIATE_LU_REAL(8)
INSTANTIATE_LU_REAL(9)
INSTANTIATE_LU_REAL(10)
INSTANTIATE_LU_REAL(11)
INSTANTIATE_LU_REAL(12)
INSTANTIATE_LU_REAL(13)
INSTANTIATE_LU_REAL(14)
INSTANTIATE_LU_REAL(15)

template class MatrixSLUSolver<2, double, MatrixS<2, 1, double> >;
// Single-column right sides need just another solver; the factor class for the same size comes
// from the real rows above.
template class MatrixSLUSolver<3, double, MatrixS<3, 1, double> >;
template class MatrixSLUSolver<4, double, MatrixS<4, 1, double> >;
template class MatrixSLUSolver<5, double, MatrixS<5, 1, double> >;
template class MatrixSLUSolver<6, double, MatrixS<6, 1, double> >;
// Three right-hand columns are solved together against one 2 by 2 factor.
template class MatrixSLUSolver<2, double, MatrixS<2, 3, double> >;

#define INSTANTIATE_LU_BLOCK(M, K)                                                      \
  template class MatrixSLU<M, MatrixS<K, K, double> >;                                  \
  template class MatrixSLUSolver<M, MatrixS<K, K, double>, MatrixS<M, M, MatrixS<K, K, double> > >;

// Two by two blocks of size 2 stand for a 4 by 4 real matrix.
INSTANTIATE_LU_BLOCK(2, 2)
INSTANTIATE_LU_BLOCK(2, 3)
INSTANTIATE_LU_BLOCK(2, 4)
INSTANTIATE_LU_BLOCK(2, 5)
INSTANTIATE_LU_BLOCK(3, 2)
INSTANTIATE_LU_BLOCK(3, 3)
INSTANTIATE_LU_BLOCK(3, 4)
INSTANTIATE_LU_BLOCK(3, 5)
INSTANTIATE_LU_BLOCK(3, 6)

} // namespace DLA
} // namespace VARN
