// Packing of a column of sparse block vectors into one array of numbers, and back.
#ifndef VARN_SLA_SCALARVECTOR_IMPL_H
#define VARN_SLA_SCALARVECTOR_IMPL_H

#include <climits>
#include <cstdint>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "LinearAlgebra/SparseLinAlg/ScalarVector.h"

namespace VARN
{
namespace SLA
{

template<class TV>
ScalarVector::ScalarVector(const DLA::MatrixDView<SparseVector<TV>>& x) : m_(0)
{
  VARN_ASSERT(x.n() == 1);
  std::int64_t m = 0;
  for (int i = 0; i < x.m(); i++)
    m += x(i, 0).m();
  if (m > INT_MAX)
    VARN_THROW(AssertionException("m <= INT_MAX", "with %lld values", (long long)m));
  m_ = (int)m;
  val_.reset(new double[m_]);

  int k = 0;
  for (int i = 0; i < x.m(); i++)
  {
    const SparseVector<TV>& b = x(i, 0);
    for (int e = 0; e < b.m(); e++)
      val_[k++] = b[e];
  }
}

template<class TV>
void ScalarVector::setTo(DLA::MatrixDView<SparseVector<TV>>& x) const
{
  VARN_ASSERT(x.n() == 1);
  // A column of other block sizes would be read past the array.
  std::int64_t values = 0;
  for (int i = 0; i < x.m(); i++)
    values += x(i, 0).m();
  VARN_ASSERT(values == m_);

  int k = 0;
  for (int i = 0; i < x.m(); i++)
  {
    SparseVector<TV>& b = x(i, 0);
    for (int e = 0; e < b.m(); e++)
      b[e] = val_[k++];
  }
}

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SCALARVECTOR_IMPL_H
