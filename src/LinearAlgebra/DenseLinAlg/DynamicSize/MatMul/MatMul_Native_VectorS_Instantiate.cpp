// Native products of views of columns of numbers or blocks with views of one-entry
// holders.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

template class MatMul_Native<VectorS<1, double>, MatrixS<1, 1, double>, VectorS<1, double>>;
template class MatMul_Native<VectorS<2, double>, MatrixS<1, 1, double>, VectorS<2, double>>;
template class MatMul_Native<VectorS<3, double>, MatrixS<1, 1, double>, VectorS<3, double>>;
// A one-entry column of matrices does not take the direct path, because its entry is a block. The
// holder supplies a vector, and matrix times vector leaves a vector in the result's single
// position.
template class MatMul_Native<VectorS<1, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<1, VectorS<2, double>>>;
template class MatMul_Native<VectorS<1, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<1, VectorS<3, double>>>;
template class MatMul_Native<VectorS<1, MatrixS<4, 4, double>>, MatrixS<1, 1, VectorS<4, double>>, VectorS<1, VectorS<4, double>>>;
template class MatMul_Native<VectorS<2, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>;
template class MatMul_Native<VectorS<2, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>;
template class MatMul_Native<VectorS<2, MatrixS<4, 4, double>>, MatrixS<1, 1, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>;
template class MatMul_Native<VectorS<2, MatrixS<5, 5, double>>, MatrixS<1, 1, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>;
template class MatMul_Native<VectorS<3, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>;
template class MatMul_Native<VectorS<3, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>;
// Three 5 by 5 matrices each meet the same held vector of 5, giving three vectors of 5.
template class MatMul_Native<VectorS<3, MatrixS<5, 5, double>>, MatrixS<1, 1, VectorS<5, double>>, VectorS<3, VectorS<5, double>>>;
template class MatMul_Native<VectorS<3, MatrixS<6, 6, double>>, MatrixS<1, 1, VectorS<6, double>>, VectorS<3, VectorS<6, double>>>;
template class MatMul_Native<VectorS<3, MatrixS<7, 7, double>>, MatrixS<1, 1, VectorS<7, double>>, VectorS<3, VectorS<7, double>>>;

} // namespace DLA
} // namespace VARN
