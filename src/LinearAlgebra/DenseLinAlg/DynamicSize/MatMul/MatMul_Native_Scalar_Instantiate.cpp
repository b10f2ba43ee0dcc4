// Native products of a view of numbers with views of derivative numbers, symmetric
// matrices, rows, 3 x 3 matrices and vectors.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

// Compiles the native product for a view of numbers on the left and derivative numbers or
// single-level blocks on the right. A term forms c = a*s first, then addScaledNumbers adds c times
// the numbers of the right entry to their counterparts in the result. Result and right operand
// have the same entry type, so plus asserts that their storage differs.
template class MatMul_Native<double, SurrealS<1>, SurrealS<1>>;
template class MatMul_Native<double, SurrealS<2>, SurrealS<2>>;
template class MatMul_Native<double, MatrixSymS<1, double>, MatrixSymS<1, double>>;
template class MatMul_Native<double, MatrixSymS<2, double>, MatrixSymS<2, double>>;
template class MatMul_Native<double, MatrixSymS<3, double>, MatrixSymS<3, double>>;
template class MatMul_Native<double, MatrixSymS<4, double>, MatrixSymS<4, double>>;
// The row-times-column case of entryTerm is chosen by the left entry; with a number there, a
// one-row right entry is simply scaled.
template class MatMul_Native<double, MatrixS<1, 2, double>, MatrixS<1, 2, double>>;
template class MatMul_Native<double, MatrixS<1, 3, double>, MatrixS<1, 3, double>>;
template class MatMul_Native<double, MatrixS<1, 4, double>, MatrixS<1, 4, double>>;
template class MatMul_Native<double, MatrixS<1, 5, double>, MatrixS<1, 5, double>>;
template class MatMul_Native<double, MatrixS<1, 6, double>, MatrixS<1, 6, double>>;
template class MatMul_Native<double, MatrixS<1, 7, double>, MatrixS<1, 7, double>>;
template class MatMul_Native<double, MatrixS<1, 8, double>, MatrixS<1, 8, double>>;
template class MatMul_Native<double, MatrixS<3, 3, double>, MatrixS<3, 3, double>>;
// The recursion passes through the matrix down to each derivative number. As c is a plain number,
// no product-rule term arises: with c = 6, value 3 and derivative 4 add 18 and 24.
template class MatMul_Native<double, MatrixS<3, 3, SurrealS<1>>, MatrixS<3, 3, SurrealS<1>>>;
template class MatMul_Native<double, VectorS<1, double>, VectorS<1, double>>;
template class MatMul_Native<double, VectorS<2, double>, VectorS<2, double>>;
template class MatMul_Native<double, VectorS<3, double>, VectorS<3, double>>;
template class MatMul_Native<double, VectorS<4, double>, VectorS<4, double>>;
template class MatMul_Native<double, VectorS<5, double>, VectorS<5, double>>;
template class MatMul_Native<double, VectorS<6, double>, VectorS<6, double>>;
template class MatMul_Native<double, VectorS<7, double>, VectorS<7, double>>;
template class MatMul_Native<double, VectorS<8, double>, VectorS<8, double>>;
template class MatMul_Native<double, VectorS<20, double>, VectorS<20, double>>;
template class MatMul_Native<double, VectorS<22, double>, VectorS<22, double>>;
template class MatMul_Native<double, VectorS<8, SurrealS<1>>, VectorS<8, SurrealS<1>>>;

} // namespace DLA
} // namespace VARN
