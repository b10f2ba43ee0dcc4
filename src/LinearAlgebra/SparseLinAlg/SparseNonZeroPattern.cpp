// The non-zero pattern and the block size record; a pattern for the matrix of numbers
// and for the matrix of every listed block shape.
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/SparseBlockSizes.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

namespace VARN
{
namespace SLA
{

SparseMatrixSize& SparseMatrixSize::operator=(const std::initializer_list<int>& s)
{
  VARN_ASSERT(s.size() == 2);
  m_ = *s.begin();
  n_ = *(s.begin() + 1);
  return *this;
}

template<class TM>
SparseNonZeroPattern<TM>::SparseNonZeroPattern(int m, int n) : m_(m), n_(n), kind_(5), rows_(nullptr)
{
  VARN_ASSERT(m_ >= 0);
  VARN_ASSERT(n_ >= 0);
  rows_ = new std::set<int>[m_];
}

template<class TM>
SparseNonZeroPattern<TM>::~SparseNonZeroPattern()
{
  release();
}

template<class TM>
void SparseNonZeroPattern<TM>::release()
{
  m_ = 0;
  n_ = 0;
  delete [] rows_;
  rows_ = nullptr;
}

template<class TM>
SparseNonZeroPattern<TM>& SparseNonZeroPattern<TM>::operator=(const SparseMatrixSize& size)
{
  // Checked, and the new rows made, before the old ones go: a refusal changes nothing.
  if (size.m() < 0)
    VARN_THROW(AssertionException("m_ >= 0"));
  if (size.n() < 0)
    VARN_THROW(AssertionException("n_ >= 0"));
  std::set<int>* rows = new std::set<int>[size.m()];
  release();
  m_ = size.m();
  n_ = size.n();
  rows_ = rows;
  return *this;
}

template<class TM>
void SparseNonZeroPattern<TM>::add(unsigned int row, unsigned int col)
{
  VARN_ASSERT_MSG(row < (unsigned int)m_ && col < (unsigned int)n_,
                  "with m_=%d, n_=%d, row=%d, col=%d", m_, n_, (int)row, (int)col);
  rows_[row].insert((int)col);
}

template<class TM>
void SparseNonZeroPattern<TM>::scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol)
{
  for (int i = 0; i < nrow; i++)
    for (int j = 0; j < ncol; j++)
      add(mapRow[i], mapCol[j]);
}

template class SparseNonZeroPattern<double>;

#define VARN_SLA_INSTANTIATE_PATTERN(M, N) template class SparseNonZeroPattern<DLA::MatrixS<M, N, double>>;
VARN_SLA_BLOCK_SIZES(VARN_SLA_INSTANTIATE_PATTERN)
#undef VARN_SLA_INSTANTIATE_PATTERN

} // namespace SLA
} // namespace VARN
