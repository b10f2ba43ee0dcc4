// SLA::SparseNonZeroPattern: the non-zero pattern of one sparse matrix, an ordered set of
// column indices per row; SLA::SparseMatrixSize: the row and column count of one block.
#ifndef VARN_SLA_SPARSENONZEROPATTERN_H
#define VARN_SLA_SPARSENONZEROPATTERN_H

#include <initializer_list>
#include <set>

#include "tools/VARNException.h"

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
  SparseNonZeroPattern() : m_(0), n_(0), kind_(5), rows_(nullptr) {}
  SparseNonZeroPattern(int m, int n);
  SparseNonZeroPattern(const SparseNonZeroPattern&) = delete;
  SparseNonZeroPattern& operator=(const SparseNonZeroPattern&) = delete;
  ~SparseNonZeroPattern();

  // Drops every recorded pair and takes the new size with empty rows.
  SparseNonZeroPattern& operator=(const SparseMatrixSize& size);

  void add(unsigned int row, unsigned int col);
  void scatterAdd(const int* mapRow, int nrow, const int* mapCol, int ncol);

  int m() const { return m_; }
  int n() const { return n_; }
  // The columns recorded for one row, ascending.
  const std::set<int>& row(int r) const { return rows_[r]; }

private:
  void release();

  int m_;
  int n_;
  int kind_;
  std::set<int>* rows_;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SPARSENONZEROPATTERN_H
