// Native products of views of block matrices with views of columns of vectors and
// columns of blocks.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles the native product for matrices whose entries are themselves square blocks. The header
// offers only the declaration, so callers link against these instances, and a new combination of
// sizes needs its own line. In the first group both the right operand and the result hold vectors
// of vectors: a 2x2 grid of 3x3 blocks takes two 3-vectors to two 3-vectors.
template class MatMul_Native<MatrixS<2, 2, MatrixS<2, 2, double>>, VectorS<2, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<3, 3, double>>, VectorS<2, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<4, 4, double>>, VectorS<2, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<5, 5, double>>, VectorS<2, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>;
// With three outer rows the inner block size runs from 2 to 4, while two outer rows go up to 5.
template class MatMul_Native<MatrixS<3, 3, MatrixS<2, 2, double>>, VectorS<3, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>;
template class MatMul_Native<MatrixS<3, 3, MatrixS<3, 3, double>>, VectorS<3, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>;
template class MatMul_Native<MatrixS<3, 3, MatrixS<4, 4, double>>, VectorS<3, VectorS<4, double>>, VectorS<3, VectorS<4, double>>>;
// Here the right operand is a column of square blocks, and the result keeps that shape: a 2x2 grid
// of 2x2 blocks times two stacked 2x2 blocks is, in plain numbers, 4x4 times 4x2, giving 4x2.
template class MatMul_Native<MatrixS<2, 2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>>;
template class MatMul_Native<MatrixS<2, 2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>>;
template class MatMul_Native<MatrixS<3, 3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>>;
template class MatMul_Native<MatrixS<3, 3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>>;
template class MatMul_Native<MatrixS<3, 3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>>;

} // namespace DLA
} // namespace VARN
