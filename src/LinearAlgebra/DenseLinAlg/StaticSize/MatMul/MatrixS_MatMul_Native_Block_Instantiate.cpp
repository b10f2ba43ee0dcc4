// Products of static block matrices of numbers, compiled once for the combinations the framework uses.

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Emits the accumulating product for blocks of plain numbers, with each row of the closing list
// giving one explicit instantiation of plus. Square blocks of 2 to 7 rows are multiplied by
// columns of matching length, and some also by square blocks of their own size. In both cases
// control goes from the outer loops over blocks to an inner plus over doubles, and the scale is
// applied in the innermost term.
typedef DLA::MatrixS<2,2,double> MatrixS_2_2_double;
typedef DLA::VectorS<2,double> VectorS_2_double;
typedef DLA::MatrixS<3,3,double> MatrixS_3_3_double;
typedef DLA::VectorS<3,double> VectorS_3_double;
typedef DLA::MatrixS<4,4,double> MatrixS_4_4_double;
typedef DLA::VectorS<4,double> VectorS_4_double;
typedef DLA::MatrixS<5,5,double> MatrixS_5_5_double;
typedef DLA::VectorS<5,double> VectorS_5_double;
typedef DLA::MatrixS<6,6,double> MatrixS_6_6_double;
typedef DLA::VectorS<6,double> VectorS_6_double;
typedef DLA::MatrixS<7,7,double> MatrixS_7_7_double;
typedef DLA::VectorS<7,double> VectorS_7_double;

// The expansion already ends in a semicolon, so the rows below carry none. A given set of
// arguments may be explicitly instantiated only once in the whole program; repeating a row, here
// or in another source file, breaks that rule.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// Rows with sizes 2, 1, 1, 1 or 3, 1, 1, 1 multiply a column of blocks by a single block, so each
// result block receives exactly one term. With the block ((1, 2), (3, 4)), the column (5, 6) and s
// = -1, the term is (-17, -39), and a result block holding (20, 40) becomes (3, 1). Subtraction
// therefore needs no instance of its own: it is plus with a negative scale.
INSTANTIATE_MATMUL(MatrixS_2_2_double, VectorS_2_double, double, VectorS_2_double, 2, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_double, VectorS_2_double, double, VectorS_2_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_double, VectorS_2_double, double, VectorS_2_double, 3, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, VectorS_3_double, double, VectorS_3_double, 2, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, VectorS_3_double, double, VectorS_3_double, 3, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_double, VectorS_4_double, double, VectorS_4_double, 2, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_double, MatrixS_2_2_double, double, MatrixS_2_2_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_double, MatrixS_2_2_double, double, MatrixS_2_2_double, 2, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_2_2_double, MatrixS_2_2_double, double, MatrixS_2_2_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_double, VectorS_2_double, double, VectorS_2_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, MatrixS_3_3_double, double, MatrixS_3_3_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, MatrixS_3_3_double, double, MatrixS_3_3_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, VectorS_3_double, double, VectorS_3_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_double, VectorS_3_double, double, VectorS_3_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_double, MatrixS_4_4_double, double, MatrixS_4_4_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_double, MatrixS_4_4_double, double, MatrixS_4_4_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_double, VectorS_4_double, double, VectorS_4_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_double, VectorS_4_double, double, VectorS_4_double, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_double, MatrixS_5_5_double, double, MatrixS_5_5_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_double, VectorS_5_double, double, VectorS_5_double, 2, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_double, VectorS_5_double, double, VectorS_5_double, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_double, VectorS_5_double, double, VectorS_5_double, 3, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_6_6_double, VectorS_6_double, double, VectorS_6_double, 3, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_7_7_double, VectorS_7_double, double, VectorS_7_double, 3, 1, 1, 1)

} // namespace VARN
