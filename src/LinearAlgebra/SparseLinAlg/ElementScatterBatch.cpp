// The element batch of the compressed-row matrix: its copies of the element matrices and
// maps, and their row-by-row scatter.
#include "LinearAlgebra/SparseLinAlg/ElementScatterBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tools/VARNException.h"

namespace VARN
{
namespace SLA
{

ElementScatterBatch::ElementScatterBatch(int nrow, int ncol) : nrow_(nrow), ncol_(ncol)
{
  VARN_ASSERT(nrow_ > 0);
  VARN_ASSERT(ncol_ > 0);
}

void ElementScatterBatch::reserve(int nElem)
{
  values_.reserve((std::size_t)nElem * nrow_ * ncol_);
  rows_.reserve((std::size_t)nElem * nrow_);
  cols_.reserve((std::size_t)nElem * ncol_);
}

void ElementScatterBatch::reservePositions(int nElem)
{
  rows_.reserve((std::size_t)nElem * nrow_);
  cols_.reserve((std::size_t)nElem * ncol_);
}

void ElementScatterBatch::add(const DLA::MatrixDView<double>& M, const int* mapRow, const int* mapCol)
{
  VARN_ASSERT(nrow_ <= M.m());
  VARN_ASSERT(ncol_ == M.n());
  const std::size_t at = values_.size();
  values_.resize(at + (std::size_t)nrow_ * ncol_);
  double* values = values_.data() + at;
  for (int i = 0; i < nrow_; i++)
    for (int j = 0; j < ncol_; j++)
      values[i * ncol_ + j] = M(i, j);
  rows_.insert(rows_.end(), mapRow, mapRow + nrow_);
  cols_.insert(cols_.end(), mapCol, mapCol + ncol_);
  nElem_++;
}

void ElementScatterBatch::clear()
{
  nElem_ = 0;
  values_.clear();
  rows_.clear();
  cols_.clear();
}

void ElementScatterBatch::addPositions(const int* mapRow, const int* mapCol)
{
  // One by one: a few numbers, for which a block copy's call costs more than the copy.
  for (int i = 0; i < nrow_; i++)
    rows_.push_back(mapRow[i]);
  for (int j = 0; j < ncol_; j++)
    cols_.push_back(mapCol[j]);
  nElem_++;
}

namespace
{
// The quotient t / d for every t below 2^31 by one multiplication and one shift, in place
// of a division per element row (d at least 1): with k = 32 + ceil(log2 d) and
// M = ceil(2^k / d), floor(t M / 2^k) = floor(t / d) for every t below 2^32, and t M
// stays below 2^64 for t below 2^31.
class Quotient
{
public:
  explicit Quotient(std::size_t d)
  {
    int log = 0;
    while (((std::size_t)1 << log) < d)
      log++;
    shift_ = 32 + log;
    multiplier_ = (((std::uint64_t)1 << shift_) + d - 1) / d;
  }
  std::size_t of(std::size_t t) const { return (std::size_t)(((std::uint64_t)t * multiplier_) >> shift_); }

private:
  std::uint64_t multiplier_ = 1;
  int shift_ = 0;
};
} // namespace

template<class RowBegin, class RowScatter>
void ElementScatterBatch::forEachElementRow(int m, const RowBegin& rowBegin, const RowScatter& scatter) const
{
  const std::size_t nElemRows = rows_.size();
  for (int r : rows_)
    if (r < 0 || r >= m)
      VARN_THROW(AssertionException("row >= 0 && row < m_", "with m_=%d, row=%d", m, r));

  // The element rows grouped by matrix row, each row's in the order they were added (a
  // counting sort); their numbers fit in 32 bits, which halves the tables' memory.
  VARN_ASSERT(nElemRows < ((std::size_t)1 << 31));
  std::vector<std::uint32_t> first((std::size_t)m + 1, 0);
  for (int r : rows_)
    first[(std::size_t)r + 1]++;
  for (int r = 0; r < m; r++)
    first[(std::size_t)r + 1] += first[r];
  std::vector<std::uint32_t> order(nElemRows);
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < nElemRows; t++)
      order[next[rows_[t]]++] = (std::uint32_t)t;
  }

  // The element rows are visited out of their order: their values and columns are
  // fetched a few rows ahead, so that those reads overlap.
  const std::size_t ahead = 16;
  const Quotient element((std::size_t)nrow_);
  for (int r = 0; r < m; r++)
  {
    if (first[r] == first[(std::size_t)r + 1])
      continue;
    rowBegin(r);
    for (std::size_t k = first[r]; k < first[(std::size_t)r + 1]; k++)
    {
      if (k + ahead < nElemRows)
      {
        // A row's values or columns may straddle two cache lines: both ends are asked for.
        const std::size_t u = order[k + ahead];
        if (!values_.empty())
        {
          __builtin_prefetch(values_.data() + u * ncol_);
          __builtin_prefetch(values_.data() + u * ncol_ + ncol_ - 1);
        }
        const int* cols = cols_.data() + element.of(u) * ncol_;
        __builtin_prefetch(cols);
        __builtin_prefetch(cols + ncol_ - 1);
      }
      const std::size_t t = order[k];
      scatter(r, t, &cols_[element.of(t) * ncol_]);
    }
  }
}

void ElementScatterBatch::scatterInto(SparseMatrix_CRS<double>& A)
{
  VARN_ASSERT(values_.size() == rows_.size() * ncol_);
  const int n = A.n();
  const int* rowPtr = A.nnz() > 0 ? A.get_row_ptr() : nullptr;
  const int* colInd = A.nnz() > 0 ? A.get_col_ind() : nullptr;
  double* val = A.get_values();
  // The value offsets of the current row's stored columns, by column (-1 elsewhere), so
  // that each element column is found in one step.
  std::vector<int> offset(std::max(n, 0), -1);
  std::vector<int> at(ncol_);
  int current = -1;
  const auto rowBegin = [&](int r) {
    if (current >= 0 && rowPtr != nullptr)
      for (int k = rowPtr[current]; k < rowPtr[current + 1]; k++)
        offset[colInd[k]] = -1;
    current = r;
    if (rowPtr != nullptr)
      for (int k = rowPtr[r]; k < rowPtr[r + 1]; k++)
        offset[colInd[k]] = k;
  };
  forEachElementRow(A.m(), rowBegin, [&](int r, std::size_t t, const int* cols) {
    const double* values = values_.data() + t * ncol_;
    bool stored = true;
    for (int j = 0; j < ncol_; j++)
    {
      const int c = cols[j];
      at[j] = c >= 0 && c < n ? offset[c] : -1;
      stored = stored && at[j] >= 0;
    }
    if (!stored)
    {
      // The matrix's own scatter adds the entries before the first missing one and
      // raises its error for that one.
      A.scatterAdd(DLA::MatrixDView<double>(const_cast<double*>(values), 1, ncol_), &r, 1, cols, ncol_);
      return;
    }
    for (int j = 0; j < ncol_; j++)
      val[at[j]] += values[j];
  });
}

template<class ColumnBegin, class ColumnScatter>
void ElementScatterBatch::forEachElementColumn(int n, const ColumnBegin& columnBegin,
                                               const ColumnScatter& scatter) const
{
  // As forEachElementRow, the element columns grouped by matrix column (each in [0, n)).
  const std::size_t nElemCols = cols_.size();
  VARN_ASSERT(nElemCols < ((std::size_t)1 << 31));
  std::vector<std::uint32_t> first((std::size_t)n + 1, 0);
  for (int c : cols_)
    first[(std::size_t)c + 1]++;
  for (int c = 0; c < n; c++)
    first[(std::size_t)c + 1] += first[c];
  std::vector<std::uint32_t> order(nElemCols);
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < nElemCols; t++)
      order[next[cols_[t]]++] = (std::uint32_t)t;
  }
  const std::size_t ahead = 16;
  const Quotient element((std::size_t)ncol_);
  for (int c = 0; c < n; c++)
  {
    if (first[c] == first[(std::size_t)c + 1])
      continue;
    columnBegin(c);
    for (std::size_t k = first[c]; k < first[(std::size_t)c + 1]; k++)
    {
      if (k + ahead < nElemCols)
      {
        const int* rows = rows_.data() + element.of(order[k + ahead]) * nrow_;
        __builtin_prefetch(rows);
        __builtin_prefetch(rows + nrow_ - 1);
      }
      scatter(c, &rows_[element.of(order[k]) * nrow_]);
    }
  }
}

void ElementScatterBatch::scatterInto(SparseNonZeroPattern<double>& P) const
{
  const int m = P.m(), n = P.n();
  bool inRange = true;
  for (int c : cols_)
    inRange = inRange && c >= 0 && c < n;
  if (!inRange)
  {
    scatterRowsInto(P);
    return;
  }
  for (int r : rows_)
    if (r < 0 || r >= m)
      VARN_THROW(AssertionException("row >= 0 && row < m_", "with m_=%d, row=%d", m, r));

  // Every pair is in range: each column's rows once (a row's mark is the last column that
  // took it), the columns in ascending order; listing each column in the rows it took
  // then gives every row's columns ascending, with no sort, which the pattern takes
  // settled.
  // Each element column's rows are written as they come and kept or overwritten by the
  // next (no branch on the marks, which a branch would mispredict): the list has room for
  // one more element's rows before each, and grows twofold when it has not.
  VARN_ASSERT(cols_.size() * nrow_ < ((std::size_t)1 << 32));
  std::vector<int> mark((std::size_t)m, -1);
  std::size_t room = rows_.size() + (std::size_t)nrow_, size = 0;
  std::unique_ptr<int[]> taken(new int[room]);
  std::vector<std::uint32_t> start((std::size_t)n + 1, 0), count((std::size_t)m + 1, 0);
  int current = -1;
  const auto columnBegin = [&](int c) {
    for (int q = current + 1; q <= c; q++)
      start[q] = (std::uint32_t)size;
    current = c;
  };
  forEachElementColumn(n, columnBegin, [&](int c, const int* rows) {
    if (size + nrow_ > room)
    {
      const std::size_t more = std::max(2 * room, size + nrow_);
      std::unique_ptr<int[]> grown(new int[more]);
      std::copy(taken.get(), taken.get() + size, grown.get());
      taken.swap(grown);
      room = more;
    }
    for (int i = 0; i < nrow_; i++)
    {
      const int r = rows[i];
      const std::size_t fresh = mark[r] != c ? 1 : 0;
      mark[r] = c;
      taken[size] = r;
      size += fresh;
      count[(std::size_t)r + 1] += (std::uint32_t)fresh;
    }
  });
  for (int q = current + 1; q <= n; q++)
    start[q] = (std::uint32_t)size;
  for (int r = 0; r < m; r++)
    count[(std::size_t)r + 1] += count[r];
  std::vector<int> columns(size);
  {
    std::vector<std::uint32_t> next(count.begin(), count.end() - 1);
    for (int c = 0; c < n; c++)
      for (std::uint32_t k = start[c]; k < start[(std::size_t)c + 1]; k++)
        columns[next[taken[k]]++] = c;
  }
  for (int r = 0; r < m; r++)
    P.addAscending(r, columns.data() + count[r], (int)(count[(std::size_t)r + 1] - count[r]));
}

void ElementScatterBatch::scatterRowsInto(SparseNonZeroPattern<double>& P) const
{
  // Each row's columns once, in the order they are first met: a column's mark is the last
  // row that took it. Columns outside the pattern go to the pattern as they are, for its
  // refusal. A row's columns go to the pattern together, once its element rows are done.
  const int n = P.n();
  std::vector<int> mark(std::max(n, 0), -1), fresh;
  int current = -1;
  const auto flush = [&]() {
    if (current >= 0)
      P.scatterAdd(&current, 1, fresh.data(), (int)fresh.size());
    fresh.clear();
  };
  forEachElementRow(P.m(), [&](int r) { flush(); current = r; }, [&](int r, std::size_t, const int* cols) {
    for (int j = 0; j < ncol_; j++)
    {
      const int c = cols[j];
      if (c < 0 || c >= n)
        fresh.push_back(c);
      else if (mark[c] != r)
      {
        mark[c] = r;
        fresh.push_back(c);
      }
    }
  });
  flush();
}

} // namespace SLA
} // namespace VARN
