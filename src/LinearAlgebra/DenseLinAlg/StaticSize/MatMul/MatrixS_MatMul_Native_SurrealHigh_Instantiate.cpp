// Products of static matrices of derivative numbers with many or nested derivatives, and with run-time counts.

#include "Surreal/SurrealS.h"
#include "Surreal/SurrealD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native_impl.h"

namespace VARN
{

// Compiles res += s*ml*mr for small matrices whose entries are themselves derivative numbers
// rather than blocks. The typedefs give the entry types short names, the macro makes one
// instantiation of plus from a row, and the rows choose the entry types and shapes. With no block
// level, each pair of entries goes straight to the scalar rule (a*b)*s. SurrealS results are
// gathered in local storage and stored at the end, while SurrealD results, whose copies are not
// trivial, are updated in place.
typedef SurrealS<9,SurrealS<9>> SurrealS_9_SurrealS_9;
typedef SurrealS<9> SurrealS_9;
typedef SurrealS<10> SurrealS_10;
typedef SurrealS<12,SurrealS<12>> SurrealS_12_SurrealS_12;
typedef SurrealS<12> SurrealS_12;
typedef SurrealS<20> SurrealS_20;
// In the nested types the derivatives are derivative numbers too, which gives second derivatives;
// the comma in the type means it can reach the macro only under a one-word name.
typedef SurrealS<24,SurrealS<24>> SurrealS_24_SurrealS_24;
typedef SurrealS<24> SurrealS_24;
typedef SurrealS<48,SurrealS<48>> SurrealS_48_SurrealS_48;
typedef SurrealS<48> SurrealS_48;

// Only plus is instantiated, not value. Since plus adds to what res already holds, the caller must
// have set res before the call, to zero if just the product is wanted.
#define INSTANTIATE_MATMUL(TL, TR, S, T, ML, NL, MR, NR) \
  template void DLA::MatrixS_MatMul_Native<TL, TR, S, T>::plus<ML, NL, MR, NR>( \
    const DLA::MatrixS<ML, NL, TL>&, const DLA::MatrixS<MR, NR, TR>&, const S&, DLA::MatrixS<ML, NR, T>&);

// Cost grows with the shape and with the derivative count: a 3, 3, 3, 3 row forms 27 terms, each a
// full product of two entries. Rows with double on one side are separate instances that skip half
// of the product rule. The two SurrealD rows at the end take the other branch of the kernel, which
// loops over i, k, j instead of i, j, k; each entry still receives its terms in increasing k, so
// the order of summation is the same.
INSTANTIATE_MATMUL(SurrealS_9_SurrealS_9, SurrealS_9_SurrealS_9, double, SurrealS_9_SurrealS_9, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_9, SurrealS_9, double, SurrealS_9, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_10, SurrealS_10, double, SurrealS_10, 1, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_10, SurrealS_10, double, SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_10, SurrealS_10, double, SurrealS_10, 5, 5, 5, 1)
INSTANTIATE_MATMUL(SurrealS_12_SurrealS_12, SurrealS_12_SurrealS_12, double, SurrealS_12_SurrealS_12, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_12, SurrealS_12, double, SurrealS_12, 2, 2, 2, 2)
INSTANTIATE_MATMUL(SurrealS_12, SurrealS_12, double, SurrealS_12, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_20, SurrealS_20, double, SurrealS_20, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_24_SurrealS_24, SurrealS_24_SurrealS_24, double, SurrealS_24_SurrealS_24, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_24, SurrealS_24, double, SurrealS_24, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_48_SurrealS_48, SurrealS_48_SurrealS_48, double, SurrealS_48_SurrealS_48, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_48, SurrealS_48, double, SurrealS_48, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_9_SurrealS_9, double, SurrealS_9_SurrealS_9, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_9, double, SurrealS_9, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_10, double, SurrealS_10, 1, 4, 4, 4)
INSTANTIATE_MATMUL(double, SurrealS_10, double, SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_10, double, double, SurrealS_10, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_10, double, double, SurrealS_10, 5, 5, 5, 1)
INSTANTIATE_MATMUL(double, SurrealS_12_SurrealS_12, double, SurrealS_12_SurrealS_12, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_12, double, SurrealS_12, 1, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_12, double, SurrealS_12, 2, 2, 2, 2)
INSTANTIATE_MATMUL(double, SurrealS_12, double, SurrealS_12, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealS_12, double, double, SurrealS_12, 1, 3, 3, 1)
INSTANTIATE_MATMUL(SurrealS_12, double, double, SurrealS_12, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_20, double, SurrealS_20, 1, 4, 4, 4)
INSTANTIATE_MATMUL(double, SurrealS_20, double, SurrealS_20, 4, 4, 4, 4)
INSTANTIATE_MATMUL(SurrealS_20, double, double, SurrealS_20, 4, 4, 4, 4)
INSTANTIATE_MATMUL(double, SurrealS_24_SurrealS_24, double, SurrealS_24_SurrealS_24, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_24, double, SurrealS_24, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_48_SurrealS_48, double, SurrealS_48_SurrealS_48, 3, 3, 3, 3)
INSTANTIATE_MATMUL(double, SurrealS_48, double, SurrealS_48, 3, 3, 3, 3)
INSTANTIATE_MATMUL(SurrealD, SurrealD, double, SurrealD, 2, 2, 2, 1)
INSTANTIATE_MATMUL(SurrealD, SurrealD, double, SurrealD, 2, 2, 2, 2)

} // namespace VARN
