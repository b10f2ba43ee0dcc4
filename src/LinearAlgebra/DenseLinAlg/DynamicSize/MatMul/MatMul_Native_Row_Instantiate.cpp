// Native products of views of rows of blocks, vectors or numbers with views of the
// matching columns.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles the native product for entries that are one-row matrices, so the outer dimension
// collapses and the result is usually a bare block, vector or number, not a one-element wrapper.
// The left entry's column count equals the right entry's length, and that length is the number of
// terms summed per entry product. The result type is part of the instance, so the same operands
// with another result type need another line.
template class MatMul_Native<MatrixS<1, 1, MatrixS<2, 2, double>>, VectorS<1, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 1, MatrixS<3, 3, double>>, VectorS<1, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>;
// Two terms are summed: [A B] times the column [C D] gives A*C + B*D, a single square block of the
// same size.
template class MatMul_Native<MatrixS<1, 2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>, MatrixS<4, 4, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<6, 6, double>>, VectorS<2, MatrixS<6, 6, double>>, MatrixS<6, 6, double>>;
// The same with three terms per row, for block sizes 2 to 7.
template class MatMul_Native<MatrixS<1, 3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>, MatrixS<4, 4, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, MatrixS<5, 5, double>>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, MatrixS<6, 6, double>>, MatrixS<6, 6, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, MatrixS<7, 7, double>>, MatrixS<7, 7, double>>;
// From here the right entry holds vectors in place of blocks, so each term is a block times a
// vector and the result is one vector.
template class MatMul_Native<MatrixS<1, 1, MatrixS<4, 4, double>>, VectorS<1, VectorS<4, double>>, VectorS<4, double>>;
// The blocks are not square: each 3x2 block takes a 2-vector to a 3-vector, and the two are
// summed. Unlike its neighbours, the result stays wrapped in a one-element VectorS, and the view
// receiving it must have that entry type.
template class MatMul_Native<MatrixS<1, 2, MatrixS<3, 2, double>>, VectorS<2, VectorS<2, double>>, VectorS<1, VectorS<3, double>>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, VectorS<4, double>>, VectorS<4, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, VectorS<5, double>>, VectorS<5, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, VectorS<5, double>>, VectorS<5, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, VectorS<6, double>>, VectorS<6, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, VectorS<7, double>>, VectorS<7, double>>;
// The right entry is a 1x1 matrix holding a number, so the product scales the 3-vector; the 1x1
// wrapper is kept in the result.
template class MatMul_Native<MatrixS<1, 1, VectorS<3, double>>, MatrixS<1, 1, double>, MatrixS<1, 1, VectorS<3, double>>>;
// The right entry now holds plain numbers, so the result is a weighted sum of the row's blocks and
// has the block's own type.
template class MatMul_Native<MatrixS<1, 1, MatrixS<2, 2, double>>, VectorS<1, double>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 1, MatrixS<3, 3, double>>, VectorS<1, double>, MatrixS<3, 3, double>>;
// For example, [A B] times the column [2, 3] gives 2*A + 3*B.
template class MatMul_Native<MatrixS<1, 2, MatrixS<2, 2, double>>, VectorS<2, double>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<3, 3, double>>, VectorS<2, double>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, double>, MatrixS<4, 4, double>>;
template class MatMul_Native<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, double>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<2, 2, double>>, VectorS<3, double>, MatrixS<2, 2, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<3, 3, double>>, VectorS<3, double>, MatrixS<3, 3, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, double>, MatrixS<5, 5, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, double>, MatrixS<6, 6, double>>;
template class MatMul_Native<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, double>, MatrixS<7, 7, double>>;
// The mirror of the earlier 3-vector case: the number is on the left and the wrapped vector on the
// right.
template class MatMul_Native<MatrixS<1, 1, double>, MatrixS<1, 1, VectorS<3, double>>, MatrixS<1, 1, VectorS<3, double>>>;
template class MatMul_Native<MatrixS<1, 1, double>, VectorS<1, double>, VectorS<1, double>>;
// A 1x1 MatrixS and a one-element VectorS are distinct types, so this instance does not repeat the
// one before it.
template class MatMul_Native<MatrixS<1, 1, double>, MatrixS<1, 1, double>, MatrixS<1, 1, double>>;
// The result is a bare double from here on, a dot product of row and column: [1 2] times [3, 4]
// gives 1*3 + 2*4 = 11.
template class MatMul_Native<MatrixS<1, 1, double>, VectorS<1, double>, double>;
template class MatMul_Native<MatrixS<1, 2, double>, VectorS<2, double>, double>;
template class MatMul_Native<MatrixS<1, 3, double>, VectorS<3, double>, double>;
// The column is spelled as an 8x1 MatrixS, so a right operand of VectorS entries does not match
// this instance.
template class MatMul_Native<MatrixS<1, 8, double>, MatrixS<8, 1, double>, double>;

} // namespace DLA
} // namespace VARN
