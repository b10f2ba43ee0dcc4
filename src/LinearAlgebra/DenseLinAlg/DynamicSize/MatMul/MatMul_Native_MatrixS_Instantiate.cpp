// Native products of views of small matrices of numbers with views of vectors, matrices,
// rows and columns.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles the native product for views whose entries are small matrices of numbers. Each instance
// fixes the entry types of the left operand, the right operand and the result, and their inner
// dimensions must agree. Callers see only the declaration, so a size used elsewhere must be
// instantiated in some unit to link. The first group takes square matrices to vectors, sizes 2 to
// 7.
template class MatMul_Native<MatrixS<2, 2, double>, VectorS<2, double>, VectorS<2, double>>;
template class MatMul_Native<MatrixS<3, 3, double>, VectorS<3, double>, VectorS<3, double>>;
template class MatMul_Native<MatrixS<4, 4, double>, VectorS<4, double>, VectorS<4, double>>;
template class MatMul_Native<MatrixS<5, 5, double>, VectorS<5, double>, VectorS<5, double>>;
template class MatMul_Native<MatrixS<6, 6, double>, VectorS<6, double>, VectorS<6, double>>;
template class MatMul_Native<MatrixS<7, 7, double>, VectorS<7, double>, VectorS<7, double>>;
// Square times square keeps the size, so the result can have the same entry type as both operands.
template class MatMul_Native<MatrixS<2, 2, double>, MatrixS<2, 2, double>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<3, 3, double>, MatrixS<3, 3, double>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<4, 4, double>, MatrixS<4, 4, double>, MatrixS<4, 4, double>>;
template class MatMul_Native<MatrixS<5, 5, double>, MatrixS<5, 5, double>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<6, 6, double>, MatrixS<6, 6, double>, MatrixS<6, 6, double>>;
template class MatMul_Native<MatrixS<7, 7, double>, MatrixS<7, 7, double>, MatrixS<7, 7, double>>;
// A column times a row is an outer product: 3x1 by 1x3 gives a full 3x3 entry, each number in it a
// single product.
template class MatMul_Native<MatrixS<2, 1, double>, MatrixS<1, 2, double>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<3, 1, double>, MatrixS<1, 3, double>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<4, 1, double>, MatrixS<1, 4, double>, MatrixS<4, 4, double>>;
template class MatMul_Native<MatrixS<5, 1, double>, MatrixS<1, 5, double>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<6, 1, double>, MatrixS<1, 6, double>, MatrixS<6, 6, double>>;
template class MatMul_Native<MatrixS<7, 1, double>, MatrixS<1, 7, double>, MatrixS<7, 7, double>>;
// Rectangular entries with 8 as a dimension; the right operand is a one-column MatrixS, not a
// VectorS, so 2x8 by 8x1 gives a MatrixS of 2x1.
template class MatMul_Native<MatrixS<2, 8, double>, MatrixS<8, 1, double>, MatrixS<2, 1, double>>;
template class MatMul_Native<MatrixS<4, 8, double>, MatrixS<8, 1, double>, MatrixS<4, 1, double>>;
template class MatMul_Native<MatrixS<8, 4, double>, MatrixS<4, 1, double>, MatrixS<8, 1, double>>;
template class MatMul_Native<MatrixS<8, 8, double>, MatrixS<8, 1, double>, MatrixS<8, 1, double>>;

} // namespace DLA
} // namespace VARN
