// The non-zero pattern and the block size record; a pattern for the matrix of numbers
// and for the matrix of every listed block shape.
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/SparseBlockSizes.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

#include <algorithm>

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
SparseNonZeroPattern<TM>::SparseNonZeroPattern(int m, int n) : m_(m), n_(n), kind_(5)
{
  VARN_ASSERT(m_ >= 0);
  VARN_ASSERT(n_ >= 0);
  cols_.resize(m_);
  settled_.assign(m_, 0);
}

template<class TM>
SparseNonZeroPattern<TM>& SparseNonZeroPattern<TM>::operator=(const SparseMatrixSize& size)
{
  // Checked, and the new rows made, before the old ones go: a refusal changes nothing.
  if (size.m() < 0)
    VARN_THROW(AssertionException("m_ >= 0"));
  if (size.n() < 0)
    VARN_THROW(AssertionException("n_ >= 0"));
  std::vector<std::vector<int>> cols(size.m());
  std::vector<int> settled(size.m(), 0);
  m_ = size.m();
  n_ = size.n();
  cols_.swap(cols);
  settled_.swap(settled);
  hasPending_ = false;
  return *this;
}

template<class TM>
void SparseNonZeroPattern<TM>::add(unsigned int row, unsigned int col)
{
  VARN_ASSERT_MSG(row < (unsigned int)m_ && col < (unsigned int)n_,
                  "with m_=%d, n_=%d, row=%d, col=%d", m_, n_, (int)row, (int)col);
  std::vector<int>& cols = cols_[row];
  cols.push_back((int)col);
  hasPending_ = true;
  // A row added to over and over is settled on the way, so that its list stays short.
  if (cols.size() - settled_[row] >= 1024)
    settleRow((int)row);
}

template<class TM>
void SparseNonZeroPattern<TM>::settleRow(int r) const
{
  std::vector<int>& cols = cols_[r];
  std::sort(cols.begin(), cols.end());
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  settled_[r] = (int)cols.size();
}

template<class TM>
void SparseNonZeroPattern<TM>::settle() const
{
  // A row's repeated columns are dropped by marking each column with the last row that
  // kept it, so that only the distinct ones are sorted.
  std::vector<int> mark(n_, -1);
  for (int r = 0; r < m_; r++)
  {
    std::vector<int>& cols = cols_[r];
    if ((int)cols.size() == settled_[r])
      continue;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < cols.size(); k++)
      if (mark[cols[k]] != r)
      {
        mark[cols[k]] = r;
        cols[kept++] = cols[k];
      }
    cols.resize(kept);
    std::sort(cols.begin(), cols.end());
    settled_[r] = (int)kept;
  }
  hasPending_ = false;
}

template<class TM>
void SparseNonZeroPattern<TM>::scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol)
{
  for (int i = 0; i < nrow; i++)
  {
    // A long run of columns for one row is made room for at once, the list still growing
    // at least twofold.
    const unsigned int row = mapRow[i];
    if (row < (unsigned int)m_ && ncol > 0)
    {
      std::vector<int>& cols = cols_[row];
      if (cols.capacity() < cols.size() + ncol)
        cols.reserve(std::max(cols.size() + ncol, 2 * cols.capacity()));
    }
    for (int j = 0; j < ncol; j++)
      add(mapRow[i], mapCol[j]);
  }
}

template class SparseNonZeroPattern<double>;

#define VARN_SLA_INSTANTIATE_PATTERN(M, N) template class SparseNonZeroPattern<DLA::MatrixS<M, N, double>>;
VARN_SLA_BLOCK_SIZES(VARN_SLA_INSTANTIATE_PATTERN)
#undef VARN_SLA_INSTANTIATE_PATTERN

} // namespace SLA
} // namespace VARN
