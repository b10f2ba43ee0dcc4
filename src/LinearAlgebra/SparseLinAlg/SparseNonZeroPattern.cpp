// The non-zero pattern and the block size record; a pattern for the matrix of numbers
// and for the matrix of every listed block shape.
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/SparseBlockSizes.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

#include <algorithm>
#include <iterator>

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
  pending_.resize(m_);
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
  pending_.clear();
  hasPending_ = false;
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
  std::vector<std::vector<int>> pending;
  try
  {
    pending.resize(size.m());
  }
  catch (...)
  {
    delete [] rows;
    throw;
  }
  release();
  m_ = size.m();
  n_ = size.n();
  rows_ = rows;
  pending_.swap(pending);
  return *this;
}

template<class TM>
void SparseNonZeroPattern<TM>::add(unsigned int row, unsigned int col)
{
  VARN_ASSERT_MSG(row < (unsigned int)m_ && col < (unsigned int)n_,
                  "with m_=%d, n_=%d, row=%d, col=%d", m_, n_, (int)row, (int)col);
  std::vector<int>& pending = pending_[row];
  pending.push_back((int)col);
  hasPending_ = true;
  // A row added to over and over is settled on the way, so that its list stays short.
  if (pending.size() >= 1024)
    settleRow((int)row);
}

template<class TM>
void SparseNonZeroPattern<TM>::settleRow(int r) const
{
  std::vector<int>& pending = pending_[r];
  std::sort(pending.begin(), pending.end());
  std::set<int>& cols = rows_[r];
  // Ascending: each insertion just before the hint after the last one.
  std::set<int>::iterator hint = cols.begin();
  for (std::size_t k = 0; k < pending.size(); k++)
    if (k == 0 || pending[k] != pending[k - 1])
      hint = std::next(cols.insert(hint, pending[k]));
  pending.clear();
}

template<class TM>
void SparseNonZeroPattern<TM>::settle() const
{
  for (int r = 0; r < m_; r++)
    if (!pending_[r].empty())
    {
      settleRow(r);
      std::vector<int>().swap(pending_[r]);
    }
  hasPending_ = false;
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
