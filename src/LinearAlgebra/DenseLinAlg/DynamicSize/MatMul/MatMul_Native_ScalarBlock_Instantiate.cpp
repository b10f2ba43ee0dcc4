// Native products of a view of numbers with views of vectors of vectors and vectors of
// matrices.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles value and plus of the native product for a view of numbers on the left and nested
// blocks on the right, so that callers which see only the class declaration can link. In these
// instances value zeroes the result and hands over to plus, which passes c = a*s to the right
// entry's own plus. Right and result entries share one type, so plus asserts that the result does
// not start at the right operand's storage.
template class MatMul_Native<double, VectorS<1, VectorS<2, double>>, VectorS<1, VectorS<2, double>>>;
template class MatMul_Native<double, VectorS<1, VectorS<3, double>>, VectorS<1, VectorS<3, double>>>;
template class MatMul_Native<double, VectorS<1, VectorS<4, double>>, VectorS<1, VectorS<4, double>>>;
template class MatMul_Native<double, VectorS<2, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>;
// Six numbers take 48 bytes if the entry holds nothing else, and 64/48 = 1, so from here on
// columns are visited singly; four numbers still give blocks of two.
template class MatMul_Native<double, VectorS<2, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>;
template class MatMul_Native<double, VectorS<2, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>;
template class MatMul_Native<double, VectorS<2, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>;
template class MatMul_Native<double, VectorS<2, VectorS<6, double>>, VectorS<2, VectorS<6, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<4, double>>, VectorS<3, VectorS<4, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<5, double>>, VectorS<3, VectorS<5, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<6, double>>, VectorS<3, VectorS<6, double>>>;
template class MatMul_Native<double, VectorS<3, VectorS<7, double>>, VectorS<3, VectorS<7, double>>>;
template class MatMul_Native<double, VectorS<4, VectorS<5, double>>, VectorS<4, VectorS<5, double>>>;
// The inner block is now a matrix, yet the path is the same, since isBlockOfBlocks only asks
// whether the outer holder's entries are blocks. With a = 2 and s = 3 the entry's plus receives c
// = 6.
template class MatMul_Native<double, VectorS<1, MatrixS<3, 3, double>>, VectorS<1, MatrixS<3, 3, double>>>;
template class MatMul_Native<double, VectorS<2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>>;
template class MatMul_Native<double, VectorS<2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>>;
template class MatMul_Native<double, VectorS<2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>>;
template class MatMul_Native<double, VectorS<2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>>;
template class MatMul_Native<double, VectorS<2, MatrixS<6, 6, double>>, VectorS<2, MatrixS<6, 6, double>>>;
template class MatMul_Native<double, VectorS<3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>>;
template class MatMul_Native<double, VectorS<3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>>;

} // namespace DLA
} // namespace VARN
