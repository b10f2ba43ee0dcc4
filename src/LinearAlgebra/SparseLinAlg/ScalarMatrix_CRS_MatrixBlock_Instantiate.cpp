// The scalar compressed-row matrices of the block arrangements the library provides, one
// line per arrangement: its form, then the entry type of each position in row-major
// order (a number, or a dense block of the row index's by the column index's size).
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS_impl.h"

namespace VARN
{
namespace SLA
{

namespace
{
// Short names for the lists below. Each explicit instantiation emits one constructor and, through
// it, fromArrangement for the same entry types.
template<class MatrixQ> using G = SparseBlockMatrix<MatrixQ>;
template<int M, int N> using B = DLA::MatrixS<M, N, double>;
// A number and a 1 by 1 block flatten to the same scalar but are different types, so an
// arrangement is covered only with the exact entry types listed. The form with sizes 4, 3, 2, 1
// has B<1, 1> in its last position, while the other lists put R where both sizes are 1.
typedef double R;
}

// Sizes 1, 1 / 2, 1 / 2, 2 / 3, 1 / 3, 2 / 4, 1 / 8, 2
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<R>, G<R>,
  G<R>, G<R>>&);
// Along a row of the list the blocks share their row count, and down a column their column count,
// because fromArrangement fills one scalar row across all grids of an arrangement row. Here the
// first row gives 2 scalar rows per sparse row and the second gives 1.
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<2, 2>>, G<B<2, 1>>,
  G<B<1, 2>>, G<R>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<2, 2>>, G<B<2, 2>>,
  G<B<2, 2>>, G<B<2, 2>>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<3, 3>>, G<B<3, 1>>,
  G<B<1, 3>>, G<R>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<3, 3>>, G<B<3, 2>>,
  G<B<2, 3>>, G<B<2, 2>>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<4, 4>>, G<B<4, 1>>,
  G<B<1, 4>>, G<R>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<
  G<B<8, 8>>, G<B<8, 2>>,
  G<B<2, 8>>, G<B<2, 2>>>&);

// Sizes 1, 3, 2
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_3x3<
  G<R>,       G<B<1, 3>>, G<B<1, 2>>,
  G<B<3, 1>>, G<B<3, 3>>, G<B<3, 2>>,
  G<B<2, 1>>, G<B<2, 3>>, G<B<2, 2>>>&);

// Sizes 4, 3, 2, 1 / 4, 3, 2, 2 / 8, 1, 2, 1 / 8, 1, 4, 1 / 8, 1, 6, 1
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  G<B<4, 4>>, G<B<4, 3>>, G<B<4, 2>>, G<B<4, 1>>,
  G<B<3, 4>>, G<B<3, 3>>, G<B<3, 2>>, G<B<3, 1>>,
  G<B<2, 4>>, G<B<2, 3>>, G<B<2, 2>>, G<B<2, 1>>,
  G<B<1, 4>>, G<B<1, 3>>, G<B<1, 2>>, G<B<1, 1>>>&);
// The last two sizes are equal, so the third and fourth rows list the same types, as do the third
// and fourth columns.
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  G<B<4, 4>>, G<B<4, 3>>, G<B<4, 2>>, G<B<4, 2>>,
  G<B<3, 4>>, G<B<3, 3>>, G<B<3, 2>>, G<B<3, 2>>,
  G<B<2, 4>>, G<B<2, 3>>, G<B<2, 2>>, G<B<2, 2>>,
  G<B<2, 4>>, G<B<2, 3>>, G<B<2, 2>>, G<B<2, 2>>>&);
// This form and the next two differ only in the third size: 2, 4 or 6.
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  G<B<8, 8>>, G<B<8, 1>>, G<B<8, 2>>, G<B<8, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 2>>, G<R>,
  G<B<2, 8>>, G<B<2, 1>>, G<B<2, 2>>, G<B<2, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 2>>, G<R>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  G<B<8, 8>>, G<B<8, 1>>, G<B<8, 4>>, G<B<8, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 4>>, G<R>,
  G<B<4, 8>>, G<B<4, 1>>, G<B<4, 4>>, G<B<4, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 4>>, G<R>>&);
template ScalarMatrix_CRS<int, double>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  G<B<8, 8>>, G<B<8, 1>>, G<B<8, 6>>, G<B<8, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 6>>, G<R>,
  G<B<6, 8>>, G<B<6, 1>>, G<B<6, 6>>, G<B<6, 1>>,
  G<B<1, 8>>, G<R>,       G<B<1, 6>>, G<R>>&);

} // namespace SLA
} // namespace VARN
