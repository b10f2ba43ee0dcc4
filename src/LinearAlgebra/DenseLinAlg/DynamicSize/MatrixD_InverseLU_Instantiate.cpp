// The dynamic-size LU factorisation of numbers and its solves for every right-hand side
// type in use.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Decompose_LU_impl.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles the in-place factorisation and the solves that read its factor. Decompose must run
// before Solve, which expects pivots on the diagonal and overwrites the right-hand side with the
// solution.
template class MatrixDLU<double>;

// Variadic because commas inside a type such as MatrixS<3, 3, double> would otherwise split it
// into several macro arguments. The semicolon is in the expansion, so uses carry none.
#define INSTANTIATE_SOLVE(...) template class MatrixDLUSolver<double, __VA_ARGS__ >;

// Needed by the inverse assignment as well; its rows go through BLAS. Tuples split each row: with
// h = 2 and w = 5, two columns go left and three right.
INSTANTIATE_SOLVE(MatrixDView<double>)
INSTANTIATE_SOLVE(MatrixDView<SurrealS<1>>)
INSTANTIATE_SOLVE(MatrixDView<MatrixSymS<1, double>>)
INSTANTIATE_SOLVE(MatrixDView<MatrixSymS<2, double>>)
INSTANTIATE_SOLVE(MatrixDView<MatrixSymS<3, double>>)
INSTANTIATE_SOLVE(MatrixDView<MatrixS<3, 3, double>>)
INSTANTIATE_SOLVE(MatrixDView<MatrixS<3, 3, SurrealS<1>>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<1, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<2, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<3, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<4, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<5, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<6, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<7, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<8, double>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<1, VectorS<1, double>>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<1, VectorS<2, double>>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<1, VectorS<3, double>>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<2, VectorS<2, double>>>)
INSTANTIATE_SOLVE(MatrixDView<VectorS<2, VectorS<5, double>>>)
INSTANTIATE_SOLVE(MatrixDTuple<MatrixDView<double>>)
INSTANTIATE_SOLVE(MatrixDTuple<MatrixDTuple<MatrixDView<VectorS<1, double>>>>)

} // namespace DLA
} // namespace VARN
