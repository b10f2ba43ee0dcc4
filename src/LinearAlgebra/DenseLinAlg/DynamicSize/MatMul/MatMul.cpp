// The product dispatcher for views of numbers.
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_BLAS.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native.h"

namespace VARN
{
namespace DLA
{

// Chooses how a product of views of doubles is computed: an empty inner dimension is settled here,
// a result of fewer than two entries goes to the native loop, and the rest goes to BLAS.
template<>
void MatMul<double>::value(const MatrixDView<double>& ML, const MatrixDView<double>& MR, double s,
                           MatrixDView<double>& res)
{
  if (ML.n() == 0)
  {
    // A sum over no terms is zero, and res may still hold old values, so each entry is written.
    for (int i = 0; i < res.m(); i++)
      for (int j = 0; j < res.n(); j++)
        res(i, j) = 0;
    return;
  }
  // The cast keeps the entry count from overflowing int: 50000 by 50000 is 2.5 billion.
  if (static_cast<long long>(ML.m())*MR.n() < 2)
    MatMul_Native<double, double, double>::value(ML, MR, s, res);
  else
    MatMul_BLAS<double>::value(ML, MR, s, res);
}

template<>
void MatMul<double>::plus(const MatrixDView<double>& ML, const MatrixDView<double>& MR, double s,
                          MatrixDView<double>& res)
{
  // An empty sum adds nothing, so res keeps its entries.
  if (ML.n() == 0)
    return;
  if (static_cast<long long>(ML.m())*MR.n() < 2)
    MatMul_Native<double, double, double>::plus(ML, MR, s, res);
  else
    MatMul_BLAS<double>::plus(ML, MR, s, res);
}

} // namespace DLA
} // namespace VARN
