// The scalar compressed-row matrix of int indices and double values, with its flattening
// of grids and of single sparse matrices for numbers and every listed block shape.
#include "LinearAlgebra/SparseLinAlg/SparseBlockSizes.h"
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS_impl.h"

namespace VARN
{
namespace SLA
{

template class ScalarMatrix_CRS<int, double>;

namespace
{
template<class MatrixQ> using Grid = DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>;
template<class MatrixQ> using Sparse = SparseMatrix_CRS<MatrixQ>;
}

// The entry type is the macro's whole argument list, so that it may hold commas.
#define VARN_SLA_INSTANTIATE_SCALAR(...)                                                                    \
  template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const Grid<__VA_ARGS__>&);                       \
  template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const Sparse<__VA_ARGS__>&);                     \
  template void ScalarMatrix_CRS<int, double>::getScalarRows(const Grid<__VA_ARGS__>&, DLA::VectorD<int>&); \
  template void ScalarMatrix_CRS<int, double>::getScalarCols(const Grid<__VA_ARGS__>&, DLA::VectorD<int>&); \
  template void ScalarMatrix_CRS<int, double>::fillScalarRow(const Grid<__VA_ARGS__>&,                      \
                                                             int, int, int, int, int, int&);                \
  template void ScalarMatrix_CRS<int, double>::fillScalarRowBlock(const Sparse<__VA_ARGS__>&,               \
                                                                  int, int, int, int, int&);
#define VARN_SLA_INSTANTIATE_SCALAR_BLOCK(M, N) VARN_SLA_INSTANTIATE_SCALAR(DLA::MatrixS<M, N, double>)

VARN_SLA_INSTANTIATE_SCALAR(double)
VARN_SLA_BLOCK_SIZES(VARN_SLA_INSTANTIATE_SCALAR_BLOCK)

#undef VARN_SLA_INSTANTIATE_SCALAR_BLOCK
#undef VARN_SLA_INSTANTIATE_SCALAR

} // namespace SLA
} // namespace VARN
