// Products of static block matrices of derivative numbers with four or more derivatives.

#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Compiles the accumulating product res += s*ml*mr for a fixed list of block types and outer
// shapes. The typedefs name the block types, the macro turns one row of names and sizes into an
// explicit instantiation of plus, and the rows at the end are the list itself. Each instantiated
// plus walks the outer shape and passes every pair of blocks to a second plus that works on the
// entries inside them, so a row also brings in the inner product it needs. No data is held here
// and no product is run; the rows only make code available to the linker.
typedef DLA::MatrixS<4,4,SurrealS<4>> MatrixS_4_4_SurrealS_4;
typedef DLA::VectorS<4,double> VectorS_4_double;
typedef DLA::VectorS<4,SurrealS<4>> VectorS_4_SurrealS_4;
typedef DLA::MatrixS<5,5,SurrealS<5>> MatrixS_5_5_SurrealS_5;
typedef DLA::VectorS<5,double> VectorS_5_double;
typedef DLA::VectorS<5,SurrealS<5>> VectorS_5_SurrealS_5;
typedef DLA::MatrixS<6,6,SurrealS<6>> MatrixS_6_6_SurrealS_6;
typedef DLA::VectorS<6,double> VectorS_6_double;
typedef DLA::VectorS<6,SurrealS<6>> VectorS_6_SurrealS_6;
typedef DLA::MatrixS<7,7,SurrealS<7>> MatrixS_7_7_SurrealS_7;
typedef DLA::VectorS<7,double> VectorS_7_double;
typedef DLA::VectorS<7,SurrealS<7>> VectorS_7_SurrealS_7;
typedef DLA::MatrixS<8,8,SurrealS<8>> MatrixS_8_8_SurrealS_8;
// The list multiplies the 8 by 8 block only by this column with derivatives, so there is no plain
// column of 8 to go with it.
typedef DLA::VectorS<8,SurrealS<8>> VectorS_8_SurrealS_8;
// A plain row block for the left side: 1 by 4 times 4 by 4 gives 1 by 4, and the result needs
// SurrealS<10> entries because the right operand has them.
typedef DLA::MatrixS<1,4,double> MatrixS_1_4_double;
// From here on the derivative count is not tied to the block size: a 4 by 4 block and a 5 by 5
// block both carry 10 derivatives, while the square blocks with derivatives above carry as many as
// they have rows.
typedef DLA::MatrixS<4,4,SurrealS<10>> MatrixS_4_4_SurrealS_10;
typedef DLA::MatrixS<1,4,SurrealS<10>> MatrixS_1_4_SurrealS_10;
typedef DLA::MatrixS<4,4,double> MatrixS_4_4_double;
typedef DLA::MatrixS<5,5,SurrealS<10>> MatrixS_5_5_SurrealS_10;
typedef DLA::VectorS<5,SurrealS<10>> VectorS_5_SurrealS_10;

// TL, TR and T must be single names, because the preprocessor would split a type such as
// MatrixS<4,4,SurrealS<4>> at its commas and count too many arguments; that is why each block type
// has a typedef.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// The four sizes count blocks, not numbers. The row 1, 4, 4, 4 with a 1 by 4 plain block on the
// left makes 1*4*4 = 16 block products of 1*4*4 = 16 terms each, 256 in all. Result blocks are
// summed in a local array before they are stored, so large rows need stack space: sixteen 4 by 4
// blocks of SurrealS<10> hold 256 derivative numbers at once.
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, MatrixS_4_4_SurrealS_4, double, MatrixS_4_4_SurrealS_4, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, MatrixS_4_4_SurrealS_4, double, MatrixS_4_4_SurrealS_4, 1, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, MatrixS_4_4_SurrealS_4, double, MatrixS_4_4_SurrealS_4, 1, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, MatrixS_4_4_SurrealS_4, double, MatrixS_4_4_SurrealS_4, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_double, double, VectorS_4_SurrealS_4, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_double, double, VectorS_4_SurrealS_4, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 1, 1, 1, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 1, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 1, 2, 2, 2)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 1, 4, 4, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 1, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 4, 4, 4, 1)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_4, VectorS_4_SurrealS_4, double, VectorS_4_SurrealS_4, 4, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_5, VectorS_5_double, double, VectorS_5_SurrealS_5, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_5, VectorS_5_double, double, VectorS_5_SurrealS_5, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_5, VectorS_5_SurrealS_5, double, VectorS_5_SurrealS_5, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_5, VectorS_5_SurrealS_5, double, VectorS_5_SurrealS_5, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_6_6_SurrealS_6, VectorS_6_double, double, VectorS_6_SurrealS_6, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_6_6_SurrealS_6, VectorS_6_SurrealS_6, double, VectorS_6_SurrealS_6, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_6_6_SurrealS_6, VectorS_6_SurrealS_6, double, VectorS_6_SurrealS_6, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_7_7_SurrealS_7, VectorS_7_double, double, VectorS_7_SurrealS_7, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_7_7_SurrealS_7, VectorS_7_SurrealS_7, double, VectorS_7_SurrealS_7, 3, 3, 3, 1)
INSTANTIATE_MATMUL(MatrixS_8_8_SurrealS_8, VectorS_8_SurrealS_8, double, VectorS_8_SurrealS_8, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_1_4_double, MatrixS_4_4_SurrealS_10, double, MatrixS_1_4_SurrealS_10, 1, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_4_4_double, MatrixS_4_4_SurrealS_10, double, MatrixS_4_4_SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_10, MatrixS_4_4_double, double, MatrixS_4_4_SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_4_4_SurrealS_10, MatrixS_4_4_SurrealS_10, double, MatrixS_4_4_SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_10, VectorS_5_double, double, VectorS_5_SurrealS_10, 2, 2, 2, 1)
INSTANTIATE_MATMUL(MatrixS_5_5_SurrealS_10, VectorS_5_SurrealS_10, double, VectorS_5_SurrealS_10, 2, 2, 2, 1)

} // namespace VARN
