// The compressed-row sparse matrices of numbers and of every listed block shape.
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/SparseBlockSizes.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS_impl.h"

namespace VARN
{
namespace SLA
{

template class SparseMatrix_CRS<double>;

#define VARN_SLA_INSTANTIATE_CRS(M, N) template class SparseMatrix_CRS<DLA::MatrixS<M, N, double>>;
VARN_SLA_BLOCK_SIZES(VARN_SLA_INSTANTIATE_CRS)
#undef VARN_SLA_INSTANTIATE_CRS

} // namespace SLA
} // namespace VARN
