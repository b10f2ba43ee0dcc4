// Products of static block matrices of derivative numbers with up to three derivatives.

#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Makes the compiler emit res += s*ml*mr for small blocks whose entries carry derivatives, one
// explicit instantiation for each row of the closing list. A row fixes the left block, right
// block, scale and result block, followed by the outer shape. The outer plus takes the blocks in
// pairs and calls plus again on their entries, where the product rule is finally applied. To
// support another combination, add a typedef for any new block type and then a row that uses it.
typedef DLA::MatrixS<3,3,SurrealS<1>> MatrixS_3_3_SurrealS_1;
// Plain columns appear only on the right; the left block always has derivatives here, so the
// result column must have them too.
typedef DLA::VectorS<3,double> VectorS_3_double;
typedef DLA::VectorS<3,SurrealS<1>> VectorS_3_SurrealS_1;
typedef DLA::MatrixS<2,2,SurrealS<2>> MatrixS_2_2_SurrealS_2;
typedef DLA::VectorS<2,double> VectorS_2_double;
typedef DLA::VectorS<2,SurrealS<2>> VectorS_2_SurrealS_2;
typedef DLA::MatrixS<3,3,SurrealS<3>> MatrixS_3_3_SurrealS_3;
typedef DLA::VectorS<3,SurrealS<3>> VectorS_3_SurrealS_3;

// The sizes are rows and columns of ml, then rows and columns of mr, and the result is ML by NR.
// NL and MR must be equal, or the static_assert in plus stops the build: 2, 2, 2, 1 is accepted
// and gives a 2 by 1 result, 2, 2, 3, 1 is not.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// For one innermost term, take a = 2 with derivative 1, a plain b = 3 and s = 2: a*b is 6 with
// derivative 3, and scaling gives 12 with derivative 6, which is added to the entry. The row 1, 3,
// 3, 3 with 3 by 3 blocks and columns of 3 forms 1*3*3 = 9 block products of 3*3*1 = 9 such terms,
// 81 in all.
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_1, VectorS_3_double, double, VectorS_3_SurrealS_1, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_double, double, VectorS_2_SurrealS_2, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_double, double, VectorS_2_SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_double, double, VectorS_2_SurrealS_2, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_SurrealS_2, double, VectorS_2_SurrealS_2, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_SurrealS_2, double, VectorS_2_SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_2_2_SurrealS_2, VectorS_2_SurrealS_2, double, VectorS_2_SurrealS_2, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, MatrixS_3_3_SurrealS_3, double, MatrixS_3_3_SurrealS_3, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, MatrixS_3_3_SurrealS_3, double, MatrixS_3_3_SurrealS_3, 1, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, MatrixS_3_3_SurrealS_3, double, MatrixS_3_3_SurrealS_3, 1, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, MatrixS_3_3_SurrealS_3, double, MatrixS_3_3_SurrealS_3, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 1, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 1, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 1, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 1, 3, 3, 3)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_double, double, VectorS_3_SurrealS_3, 3, 3, 3, 3)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 1, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 1, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 1, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 1, 3, 3, 3)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_3_3_SurrealS_3, VectorS_3_SurrealS_3, double, VectorS_3_SurrealS_3, 3, 3, 3, 3)

} // namespace VARN
