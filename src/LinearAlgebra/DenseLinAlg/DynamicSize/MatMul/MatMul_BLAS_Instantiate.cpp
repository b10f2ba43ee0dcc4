// The BLAS-backed product of views of doubles.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_BLAS_impl.h"

namespace VARN
{
template class DLA::MatMul_BLAS<double>;
}
