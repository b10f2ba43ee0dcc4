// SLA::ScalarVector: a column of sparse block vectors packed into one contiguous array of
// numbers, block after block, and written back into such a column after a solve.
//
// Contract: the object owns its array, which keeps its address for the object's life (a
// PETSc vector may be made over it in place); copies are forbidden. The column given to
// setTo must hold as many values as the one the vector was built from (else "values ==
// m_"); a view with other than one column fails "x.n() == 1". Both are AssertionException
// raised before anything is made or written. Not locked.
#ifndef VARN_SLA_SCALARVECTOR_H
#define VARN_SLA_SCALARVECTOR_H

#include <memory>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Type.h"

namespace VARN
{
namespace SLA
{

template<class T> class SparseVector;

class ScalarVector
{
public:
  template<class TV>
  explicit ScalarVector(const DLA::MatrixDView<SparseVector<TV>>& x);
  ScalarVector(const ScalarVector&) = delete;
  ScalarVector& operator=(const ScalarVector&) = delete;
  ~ScalarVector();

  // Copies the values back into the blocks of x, in order.
  template<class TV>
  void setTo(DLA::MatrixDView<SparseVector<TV>>& x) const;

  int m() const { return m_; }
  double* data() const { return val_.get(); }

private:
  int m_;
  std::unique_ptr<double[]> val_;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SCALARVECTOR_H
