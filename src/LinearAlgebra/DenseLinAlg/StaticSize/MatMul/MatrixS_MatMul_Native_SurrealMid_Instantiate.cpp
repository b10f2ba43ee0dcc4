// Products of static matrices of derivative numbers with four to eight derivatives.

#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Compiles chosen size and number-type combinations of the product kernel's plus, whose body comes
// from the included implementation header. The aliases name the derivative types, the macro turns
// one row of types and sizes into an explicit instantiation definition, and the rows below it pick
// the combinations. Code that sees just the declaration of plus links against what is emitted
// here. If no source file instantiates the combination it uses, the link fails with an undefined
// symbol, so a new combination needs its own row. Within a row all derivative types have the same
// number of derivatives.
typedef SurrealS<4> SurrealS_4;
typedef SurrealS<5> SurrealS_5;
typedef SurrealS<6> SurrealS_6;
typedef SurrealS<7> SurrealS_7;
typedef SurrealS<8> SurrealS_8;

// TL and TR are the entry types of the left and right matrix, S is the type of the scale and T the
// entry type of the result. NL and MR must be equal, or the static_assert in plus stops the build;
// the result has ML rows and NR columns. The signature has to match the declared template, since
// an explicit instantiation that matches no template is an error. Macro arguments are split at
// commas outside parentheses and angle brackets do not protect a comma, so a type with two
// template arguments would need an alias first.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// A 4 by 4 matrix times a 4 by 1 column: the loops in plus make 4*4*1 = 16 entry steps, four terms
// for each result entry. Operands and scale are plain in this row and just the result carries
// derivatives. Rows with two derivative operands follow the plain pairs, and mixed pairs come
// last; there the order of TL and TR matters, as swapping them names a different function. A row
// must not be repeated, because a specialisation may have one explicit instantiation definition in
// a program.
INSTANTIATE_MATMUL(double, double, double, SurrealS_4, 4, 4, 4, 1)
INSTANTIATE_MATMUL(double, double, double, SurrealS_4, 4, 4, 4, 4)
INSTANTIATE_MATMUL(double, double, SurrealS_4, SurrealS_4, 2, 1, 1, 2)
INSTANTIATE_MATMUL(double, double, double, SurrealS_5, 5, 5, 5, 1)
INSTANTIATE_MATMUL(double, double, double, SurrealS_5, 5, 5, 5, 5)
INSTANTIATE_MATMUL(double, double, double, SurrealS_6, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, double, double, SurrealS_6, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, double, SurrealS_6, SurrealS_6, 2, 1, 1, 2)
INSTANTIATE_MATMUL(double, double, double, SurrealS_7, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, double, double, SurrealS_7, 7, 7, 7, 1)
INSTANTIATE_MATMUL(SurrealS_4, SurrealS_4, double, SurrealS_4, 4, 4, 4, 1)
INSTANTIATE_MATMUL(SurrealS_4, SurrealS_4, double, SurrealS_4, 4, 4, 4, 2)
INSTANTIATE_MATMUL(SurrealS_4, SurrealS_4, double, SurrealS_4, 4, 4, 4, 3)
INSTANTIATE_MATMUL(SurrealS_4, SurrealS_4, double, SurrealS_4, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_5, SurrealS_5, double, SurrealS_5, 5, 5, 5, 1)
INSTANTIATE_MATMUL(SurrealS_5, SurrealS_5, double, SurrealS_5, 5, 5, 5, 5)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 1, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 1, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 2, 1, 1, 2)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 6, 6, 6, 1)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, double, SurrealS_6, 6, 6, 6, 6)
INSTANTIATE_MATMUL(SurrealS_6, SurrealS_6, SurrealS_6, SurrealS_6, 2, 1, 1, 2)
INSTANTIATE_MATMUL(SurrealS_7, SurrealS_7, double, SurrealS_7, 7, 7, 7, 1)
INSTANTIATE_MATMUL(SurrealS_7, SurrealS_7, double, SurrealS_7, 7, 7, 7, 7)
INSTANTIATE_MATMUL(SurrealS_8, SurrealS_8, double, SurrealS_8, 2, 1, 1, 2)
INSTANTIATE_MATMUL(SurrealS_8, SurrealS_8, double, SurrealS_8, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_8, SurrealS_8, double, SurrealS_8, 8, 8, 8, 1)
INSTANTIATE_MATMUL(SurrealS_8, SurrealS_8, SurrealS_8, SurrealS_8, 2, 1, 1, 2)
INSTANTIATE_MATMUL(double, SurrealS_4, double, SurrealS_4, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, SurrealS_4, double, SurrealS_4, 4, 4, 4, 1)
INSTANTIATE_MATMUL(double, SurrealS_4, double, SurrealS_4, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_4, double, double, SurrealS_4, 1, 1, 1, 1)
INSTANTIATE_MATMUL(SurrealS_4, double, double, SurrealS_4, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_4, double, double, SurrealS_4, 3, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_4, double, double, SurrealS_4, 4, 4, 4, 1)
INSTANTIATE_MATMUL(double, SurrealS_5, double, SurrealS_5, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, SurrealS_5, double, SurrealS_5, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, SurrealS_5, double, SurrealS_5, 5, 5, 5, 1)
INSTANTIATE_MATMUL(SurrealS_5, double, double, SurrealS_5, 5, 5, 5, 1)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 1, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 1, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 2, 2, 2, 1)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_6, double, SurrealS_6, 6, 6, 6, 1)
INSTANTIATE_MATMUL(SurrealS_6, double, double, SurrealS_6, 1, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_6, double, double, SurrealS_6, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealS_6, double, double, SurrealS_6, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_6, double, double, SurrealS_6, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_6, double, double, SurrealS_6, 6, 6, 6, 1)
INSTANTIATE_MATMUL(double, SurrealS_7, double, SurrealS_7, 3, 3, 3, 1)
INSTANTIATE_MATMUL(double, SurrealS_7, double, SurrealS_7, 7, 7, 7, 1)
INSTANTIATE_MATMUL(SurrealS_7, double, double, SurrealS_7, 1, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_7, double, double, SurrealS_7, 7, 7, 7, 1)
INSTANTIATE_MATMUL(SurrealS_8, double, double, SurrealS_8, 2, 2, 2, 1)

} // namespace VARN
