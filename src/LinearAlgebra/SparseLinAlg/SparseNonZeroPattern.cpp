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
  // A column the row's settled part holds is recorded already.
  const int head = settled_[row];
  if (head > 0 && std::binary_search(cols.begin(), cols.begin() + head, (int)col))
    return;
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
  // kept it, so that only the distinct ones are sorted: the settled ones are marked
  // first, the new ones sorted alone and merged into them.
  std::vector<int> mark(n_, -1), tail;
  for (int r = 0; r < m_; r++)
  {
    std::vector<int>& cols = cols_[r];
    const std::size_t head = settled_[r];
    if (cols.size() == head)
      continue;
    for (std::size_t k = 0; k < head; k++)
      mark[cols[k]] = r;
    std::size_t kept = head;
    for (std::size_t k = head; k < cols.size(); k++)
      if (mark[cols[k]] != r)
      {
        mark[cols[k]] = r;
        cols[kept++] = cols[k];
      }
    cols.resize(kept);
    std::sort(cols.begin() + head, cols.end());
    if (head > 0 && kept > head)
    {
      // Merged from the back, the new columns held aside.
      tail.assign(cols.begin() + head, cols.end());
      std::size_t i = head, j = tail.size(), w = kept;
      while (j > 0)
        cols[--w] = i > 0 && cols[i - 1] > tail[j - 1] ? cols[--i] : tail[--j];
    }
    settled_[r] = (int)kept;
  }
  hasPending_ = false;
}

template<class TM>
void SparseNonZeroPattern<TM>::addAscending(int r, const int* cols, int n)
{
  if (n <= 0)
    return;
  for (int k = 0; k < n; k++)
  {
    const unsigned int row = r, col = cols[k];
    VARN_ASSERT_MSG(row < (unsigned int)m_ && col < (unsigned int)n_, "with m_=%d, n_=%d, row=%d, col=%d", m_, n_,
                    (int)row, (int)col);
    if (k > 0)
      VARN_ASSERT(cols[k - 1] < cols[k]);
  }
  std::vector<int>& list = cols_[r];
  if (list.empty())
  {
    list.assign(cols, cols + n);
    settled_[r] = n;
    return;
  }
  scatterAdd(&r, 1, cols, n);
}

template<class TM>
void SparseNonZeroPattern<TM>::scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol)
{
  for (int i = 0; i < nrow; i++)
  {
    const unsigned int row = mapRow[i];
    if (row < (unsigned int)m_ && ncol > 0)
    {
      std::vector<int>& cols = cols_[row];
      const int head = settled_[row];
      if (head > 0 && head <= 32 && ncol <= 8)
      {
        // A short settled row: each column's place in it counted without a branch on the
        // values; only the columns it lacks are added.
        for (int j = 0; j < ncol; j++)
        {
          const int col = mapCol[j], *settled = cols.data();
          int below = 0;
          for (int t = 0; t < head; t++)
            below += settled[t] < col ? 1 : 0;
          if (below == head || settled[below] != col)
            add(row, col);
        }
        continue;
      }
      // A long run of columns for one row is made room for at once, the list still
      // growing at least twofold.
      if (head == 0 && cols.capacity() < cols.size() + ncol)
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
