// DLA::OpMulD: the lazy product of a view of numbers and a view of number or block
// entries; it refers to both operands and computes nothing until it is assigned.
#ifndef VARN_DLA_MATRIXD_MUL_H
#define VARN_DLA_MATRIXD_MUL_H

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"

namespace VARN
{
namespace DLA
{

template<class TL, class TR>
class OpMulD<MatrixDView<TL>, MatrixDView<TR>> : public MatrixDType<OpMulD<MatrixDView<TL>, MatrixDView<TR>>, true>
{
public:
  OpMulD(const MatrixDView<TL>& ML, const MatrixDView<TR>& MR) : ML(ML), MR(MR)
  {
    VARN_ASSERT(ML.n() == MR.m());
  }

  int m() const { return ML.m(); }
  int n() const { return MR.n(); }

  const MatrixDView<TL>& ML;
  const MatrixDView<TR>& MR;
};

template<class TR>
inline OpMulD<MatrixDView<double>, MatrixDView<TR>>
operator*(const MatrixDView<double>& ML, const MatrixDView<TR>& MR)
{
  return OpMulD<MatrixDView<double>, MatrixDView<TR>>(ML, MR);
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_MUL_H
