// SLA::SparseNonZeroPattern: the non-zero pattern of one sparse matrix, an ordered set of
// column indices per row; SLA::SparseNonZeroPattern_Transpose: a view that records into a
// pattern with rows and columns exchanged; SLA::SparseMatrixSize: the row and column count
// of one block.
//
// A pattern owns its rows; the transposed view only refers to its pattern, which must
// outlive it. Not locked: one thread fills a pattern at a time. Added pairs are appended
// to their row's list and settled (each column once, ascending) by the first read after
// them (columns(), row()), so that repeated pairs cost no search; a pair that the row's
// settled part holds already (from a read, or from addAscending) is looked up there and
// not appended. Reads do not race adds, nor each other before that first read. A failed check raises AssertionException: a
// failed add keeps the pairs recorded before it, a refused size leaves the pattern as it
// was.
#ifndef VARN_SLA_SPARSENONZEROPATTERN_H
#define VARN_SLA_SPARSENONZEROPATTERN_H

#include <initializer_list>
#include <set>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDTranspose.h"

namespace VARN
{
namespace SLA
{

class SparseMatrixSize
{
public:
  SparseMatrixSize() : m_(0), n_(0) {}
  SparseMatrixSize(int m, int n) : m_(m), n_(n) {}

  // {rows, columns}
  SparseMatrixSize& operator=(const std::initializer_list<int>& s);

  int m() const { return m_; }
  int n() const { return n_; }

private:
  int m_;
  int n_;
};

template<class TM>
class SparseNonZeroPattern
{
public:
  SparseNonZeroPattern() : m_(0), n_(0), kind_(5) {}
  SparseNonZeroPattern(int m, int n);
  SparseNonZeroPattern(const SparseNonZeroPattern&) = delete;
  SparseNonZeroPattern& operator=(const SparseNonZeroPattern&) = delete;

  // Drops every recorded pair and takes the new size with empty rows. Negative sizes
  // are refused before anything changes.
  SparseNonZeroPattern& operator=(const SparseMatrixSize& size);

  // Records (row, col); a pair already recorded changes nothing. Indices are compared as
  // unsigned, so a negative index is out of range.
  void add(unsigned int row, unsigned int col);
  // Records every (mapRow[i], mapCol[j]); nothing when nrow or ncol is not positive.
  void scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol);
  // Records (r, cols[k]) for k below n, the columns strictly ascending; a row that has
  // none yet takes them as they are, settled. Checked as add checks, and for the order
  // ("cols[k - 1] < cols[k]"), before anything is recorded.
  void addAscending(int r, const int* cols, int n);

  int m() const { return m_; }
  int n() const { return n_; }
  // The columns recorded for row r, each once, ascending (r is not range-checked).
  const std::vector<int>& columns(int r) const
  {
    if (hasPending_)
      settle();
    return cols_[r];
  }
  // The same columns as a set, made on each call.
  std::set<int> row(int r) const
  {
    const std::vector<int>& cols = columns(r);
    return std::set<int>(cols.begin(), cols.end());
  }

private:
  // Settles every row (or row r): each column once, ascending.
  void settle() const;
  void settleRow(int r) const;

  int m_;
  int n_;
  int kind_;
  // Per row its columns: the first settled_[r] each once and ascending, then the
  // columns added since, as they came.
  mutable std::vector<std::vector<int>> cols_;
  mutable std::vector<int> settled_;
  mutable bool hasPending_ = false;
};

template<class TM>
class SparseNonZeroPattern_Transpose
{
public:
  explicit SparseNonZeroPattern_Transpose(SparseNonZeroPattern<TM>& pattern) : pattern_(pattern) {}

  // The sizes of the transposed block: the pattern's columns, then its rows.
  int m() const { return pattern_.n(); }
  int n() const { return pattern_.m(); }

  // Records every (mapCol[j], mapRow[i]) in the pattern; nothing when nrow or ncol is not
  // positive.
  void scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol)
  {
    for (int i = 0; i < nrow; i++)
      for (int j = 0; j < ncol; j++)
        pattern_.add(mapCol[j], mapRow[i]);
  }

private:
  SparseNonZeroPattern<TM>& pattern_;
};

} // namespace SLA

// A transposed view of pattern blocks records into the transposed pattern of each block.
template<class TM>
struct DLA::TransposeOf<SLA::SparseNonZeroPattern<TM>> { typedef SLA::SparseNonZeroPattern_Transpose<TM> type; };

} // namespace VARN

#endif // VARN_SLA_SPARSENONZEROPATTERN_H
