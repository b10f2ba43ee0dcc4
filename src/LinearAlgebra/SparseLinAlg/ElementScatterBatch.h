// SLA::ElementScatterBatch: element matrices of one shape with their row and column maps,
// kept in the order they are added and then added into a compressed-row matrix of numbers
// one matrix row at a time, in ascending rows, each element column found through a table
// of the row's stored columns; or the maps alone, recorded so into a non-zero pattern.
//
// Every stored entry receives its terms in the order their elements were added, so the
// values are those of element-by-element scatters (SparseMatrix_CRS::scatterAdd) in that
// order, bit for bit. What changes is the memory traffic: a row's columns and values are
// visited once for all the elements that touch it, instead of once per element in the
// elements' order, which on a large grid whose elements and DOFs are numbered apart is a
// cache miss per element row.
//
// Contract:
// - The batch owns copies of the matrices and maps it was given; it refers to nothing.
// - add copies the first nrow rows of M (its column count must be ncol) and the maps; a
//   failed check ("nrow <= M.m()", "ncol == M.n()") adds nothing.
// - scatterInto first checks every row against the matrix or pattern ("row >= 0 && row <
//   m_", with its row count and the row) and adds nothing when one is out of range; a
//   column the matrix does not store, or outside the pattern, then fails the target's
//   own check ("k < rownnz", "row < (unsigned int)m_ && col < (unsigned int)n_"), with
//   the rows before it added. The batch keeps its elements: clear() drops them.
// - Not locked: one thread at a time.
#ifndef VARN_SLA_ELEMENTSCATTERBATCH_H
#define VARN_SLA_ELEMENTSCATTERBATCH_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

namespace VARN
{
namespace SLA
{

class ElementScatterBatch
{
public:
  // Element matrices of nrow rows and ncol columns (both at least 1).
  ElementScatterBatch(int nrow, int ncol);

  // Room for nElem elements, so that adding them does not reallocate.
  void reserve(int nElem);
  // The same for elements of positions only (addPositions).
  void reservePositions(int nElem);
  // Element matrix entry (i, j) is to be added at (mapRow[i], mapCol[j]).
  void add(const DLA::MatrixDView<double>& M, const int* mapRow, const int* mapCol);
  // An element of positions only, for a pattern.
  void addPositions(const int* mapRow, const int* mapCol);

  int size() const { return nElem_; }
  void clear();

  // Adds every element's entries into A, row by row; every element must have been added
  // with its values ("values_.size() == rows_.size() * ncol_").
  void scatterInto(SparseMatrix_CRS<double>& A);
  // Records every element's positions in P. With every column inside P, each row's
  // columns are found column by column and handed to P ascending, so that P need not sort
  // them (SparseNonZeroPattern::addAscending); otherwise row by row, as scatterInto of a
  // matrix. The checks and failures are the same either way.
  void scatterInto(SparseNonZeroPattern<double>& P) const;

private:
  // Calls rowBegin(row) for every matrix row that element rows touch, in ascending rows,
  // then scatter(row, element row, its columns) for each of them in the order added;
  // first checks every row against m.
  template<class RowBegin, class RowScatter>
  void forEachElementRow(int m, const RowBegin& rowBegin, const RowScatter& scatter) const;
  // The same by matrix column, for columns in [0, n): columnBegin(column), then
  // scatter(column, its element's rows) for each element column there.
  template<class ColumnBegin, class ColumnScatter>
  void forEachElementColumn(int n, const ColumnBegin& columnBegin, const ColumnScatter& scatter) const;
  // The pattern row by row, as a pattern with columns out of range must be told.
  void scatterRowsInto(SparseNonZeroPattern<double>& P) const;

  int nrow_;
  int ncol_;
  int nElem_ = 0;
  std::vector<double> values_; // per element, nrow_ x ncol_ by rows
  std::vector<int> rows_;      // per element, nrow_
  std::vector<int> cols_;      // per element, ncol_
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_ELEMENTSCATTERBATCH_H
