// The native product of views of numbers.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native_impl.h"

namespace VARN
{
namespace DLA
{

template class MatMul_Native<double, double, double>;

} // namespace DLA
} // namespace VARN
