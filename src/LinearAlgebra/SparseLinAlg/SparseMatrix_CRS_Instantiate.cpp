// The compressed-row sparse matrix of numbers.
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS_impl.h"

namespace VARN
{
template class SLA::SparseMatrix_CRS<double>;
}
