// Products of static matrices of derivative numbers with up to three derivatives.

#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Generates the accumulating product for small matrices of derivative numbers, one explicit
// instantiation of plus per row of the closing list. Rows differ in where derivatives enter:
// through both operands, through one of them, through the scale, or only in the type of the
// result. Whatever the mix, the innermost step is (a*b)*s added to the result entry, so the result
// type must be able to hold every derivative that comes in. The first group of rows has plain
// operands, the next has derivatives on both sides, and the rest mix the two.
typedef SurrealS<1> SurrealS_1;
typedef SurrealS<2> SurrealS_2;
typedef SurrealS<3> SurrealS_3;

// Template arguments are matched exactly, with no conversion between instances: a row with S =
// double does not provide the instance for a SurrealS scale, and an int operand needs its own row.
// DLA:: is required because the macro is used in VARN, outside the namespace that declares the
// kernel.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// With plain operands and a plain scale, the term is a plain number and adds nothing to the
// derivatives of the result. With a SurrealS_2 scale they do change: a = 2, b = 3 and s = 5 with
// derivatives (1, 0) give a*b = 6 first, then a term of 30 with derivatives (6, 0). When both
// operands carry derivatives the product rule comes first: a = 2 with (1, 0) and b = 3 with (0, 1)
// give 6 with (3, 2), and s = -1 turns that into -6 with (-3, -2).
INSTANTIATE_MATMUL(double, double, double, SurrealS_1, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, double, double, SurrealS_2, 2, 1, 1, 2)
INSTANTIATE_MATMUL(double, double, double, SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, double, double, SurrealS_2, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, double, SurrealS_2, SurrealS_2, 2, 1, 1, 2)
INSTANTIATE_MATMUL(double, double, double, SurrealS_3, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 1, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 1, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 4, 4, 4, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 4, 4, 4, 2)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 4, 4, 4, 3)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, double, SurrealS_1, 6, 6, 6, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, SurrealS_1, SurrealS_1, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_1, SurrealS_1, SurrealS_1, SurrealS_1, 2, 1, 1, 2)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 2, 1, 1, 2)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 4, 4, 4, 1)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 4, 4, 4, 2)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 4, 4, 4, 3)
INSTANTIATE_MATMUL(SurrealS_2, SurrealS_2, double, SurrealS_2, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_3, SurrealS_3, double, SurrealS_3, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_3, SurrealS_3, double, SurrealS_3, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_3, SurrealS_3, double, SurrealS_3, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_1, double, SurrealS_1, 1, 1, 1, 1)
INSTANTIATE_MATMUL(double, SurrealS_1, double, SurrealS_1, 1, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_1, double, SurrealS_1, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, SurrealS_1, double, SurrealS_1, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_1, double, SurrealS_1, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_1, double, double, SurrealS_1, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_1, double, double, SurrealS_1, 1, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_1, double, double, SurrealS_1, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_1, double, double, SurrealS_1, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_1, double, double, SurrealS_1, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_1, int, double, SurrealS_1, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, SurrealS_2, double, SurrealS_2, 1, 1, 1, 1)
INSTANTIATE_MATMUL(double, SurrealS_2, double, SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_2, double, double, SurrealS_2, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_2, double, double, SurrealS_2, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_2, double, double, SurrealS_2, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, SurrealS_3, double, SurrealS_3, 1, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_3, double, SurrealS_3, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_3, double, SurrealS_3, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_3, double, double, SurrealS_3, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_3, double, double, SurrealS_3, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_3, double, double, SurrealS_3, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_3, double, double, SurrealS_3, 3, 3, 3, 1)

} // namespace VARN
