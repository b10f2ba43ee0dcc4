// SLA::ScalarMatrix_CRS: one plain compressed-row matrix of numbers flattened from sparse
// matrices of numbers or small dense blocks: from a dense grid of sparse blocks, from a
// single sparse matrix, or from a square arrangement (BLA::MatrixBlock_2x2, _3x3, _4x4)
// of such grids.
//
// Contract:
// - The object owns its three arrays (zero-based row starts, column indices, values), in
//   the form that sequential AIJ matrices of PETSc take in place: they stay valid, at
//   the same addresses, for the object's life. Copies are forbidden.
// - Block row after block row, each block's rows are spread into one scalar row per row
//   of an entry; block columns follow one another, every block column shifting the ones
//   to its right by its width, also when it stores nothing. Every stored value is copied,
//   zeros included; nothing is sorted, so within a row the columns ascend as long as the
//   blocks of a block row share their row counts and those of a block column their
//   widths. Those shapes are not compared, but a block too short for the row being filled
//   fails a check instead of being read past its end.
// - Counts that do not fit the index type are refused. Failed checks raise
//   AssertionException; the Matrix Market file writer raises RuntimeException naming a
//   file it cannot write.
// - Once built the object changes only through its user, who may rewrite the column
//   indices and the values in place. Not locked.
#ifndef VARN_SLA_SCALARMATRIX_CRS_H
#define VARN_SLA_SCALARMATRIX_CRS_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Type.h"
#include "LinearAlgebra/SparseLinAlg/MatrixBlock.h"

namespace VARN
{
namespace SLA
{

template<class TM> class SparseMatrix_CRS;

// A dense grid of sparse blocks with entries of type MatrixQ.
template<class MatrixQ>
using SparseBlockMatrix = DLA::MatrixD<SparseMatrix_CRS<MatrixQ>>;

template<class INT, class T>
class ScalarMatrix_CRS
{
public:
  // The grid of sparse blocks A; fails "A.m() > 0" when it has no block rows. Each block
  // row spans as many sparse rows as its tallest block, each block column as many sparse
  // columns as its widest block.
  template<class MatrixQ>
  explicit ScalarMatrix_CRS(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A);

  // A single sparse matrix; without stored entries the sizes are set and no arrays made.
  template<class MatrixQ>
  explicit ScalarMatrix_CRS(const SparseMatrix_CRS<MatrixQ>& A);

  // Arrangements: arrangement rows from top to bottom, arrangement columns from left to
  // right. Without stored entries the result is 0 by 0 with no arrays. Otherwise every
  // grid of an arrangement row must have as many block rows as the row's first, and of
  // an arrangement column as many block columns as the column's first; the first
  // mismatch fails, e.g. "A.m00.m() == A.m01.m()" or "A.m01.n() == A.m11.n()". Sparse
  // rows are those of each arrangement row's first grid: a block with entries in further
  // rows fails "nz == nnz_".
  template<class Q00, class Q01,
           class Q10, class Q11>
  explicit ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>,
                                                       SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>>& A);
  template<class Q00, class Q01, class Q02,
           class Q10, class Q11, class Q12,
           class Q20, class Q21, class Q22>
  explicit ScalarMatrix_CRS(const BLA::MatrixBlock_3x3<SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>, SparseBlockMatrix<Q02>,
                                                       SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>, SparseBlockMatrix<Q12>,
                                                       SparseBlockMatrix<Q20>, SparseBlockMatrix<Q21>, SparseBlockMatrix<Q22>>& A);
  template<class Q00, class Q01, class Q02, class Q03,
           class Q10, class Q11, class Q12, class Q13,
           class Q20, class Q21, class Q22, class Q23,
           class Q30, class Q31, class Q32, class Q33>
  explicit ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
                              SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>, SparseBlockMatrix<Q02>, SparseBlockMatrix<Q03>,
                              SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>, SparseBlockMatrix<Q12>, SparseBlockMatrix<Q13>,
                              SparseBlockMatrix<Q20>, SparseBlockMatrix<Q21>, SparseBlockMatrix<Q22>, SparseBlockMatrix<Q23>,
                              SparseBlockMatrix<Q30>, SparseBlockMatrix<Q31>, SparseBlockMatrix<Q32>, SparseBlockMatrix<Q33>>& A);

  ScalarMatrix_CRS(const ScalarMatrix_CRS&) = delete;
  ScalarMatrix_CRS& operator=(const ScalarMatrix_CRS&) = delete;
  ~ScalarMatrix_CRS();

  // Scalar row count of each block row of A (its first block column's rows times the
  // entry rows) into row_m, one entry per block row (else "A.m() == row_m.m()"); adds
  // their sum to the row count. A grid without block columns gives zeros.
  template<class MatrixQ>
  void getScalarRows(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A, DLA::VectorD<int>& row_m);
  // The same for the block columns (their first block row's columns times the entry
  // columns) into col_n (else "A.n() == col_n.m()"), added to the column count.
  template<class MatrixQ>
  void getScalarCols(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A, DLA::VectorD<int>& col_n);

  // Appends the entries of one scalar row taken from every block of block row i of A:
  // sparse row k, entry row l, counted in row_ptr_[row]; the columns of A start at
  // colOffset; nz is the running count of stored entries.
  template<class MatrixQ>
  void fillScalarRow(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A, int i, int k, int l, int row,
                     int colOffset, int& nz);
  // The same for the one sparse block B.
  template<class MatrixQ>
  void fillScalarRowBlock(const SparseMatrix_CRS<MatrixQ>& B, int k, int l, int row, int colOffset, int& nz);

  INT m() const { return m_; }
  INT n() const { return n_; }
  INT nnz() const { return nnz_; }
  std::int64_t size() const { return (std::int64_t)m_ * n_; }
  // The arrays; null before they are made.
  INT* get_row_ptr() const { return row_ptr_.get(); }
  INT* get_col_ind() const { return col_ind_.get(); }
  T* get_values() const { return val_.get(); }

  // Matrix Market coordinate text, one-based, entries in stored order; magnitudes below
  // 1e-12 are written as 0.
  void writeMatrixMarket(std::ostream& os) const;
  // The same into a created or truncated file; raises RuntimeException naming the file
  // when it cannot be opened or written.
  void writeMatrixMarketFile(const std::string& filename) const;

private:
  ScalarMatrix_CRS() : m_(0), n_(0), nnz_(0) {}

  // The arrangement of N by N grids A, given in row-major order.
  template<int N, class... MatrixQ>
  void fromArrangement(const SparseBlockMatrix<MatrixQ>&... A);
  // Makes the three arrays at their final sizes; row_ptr_[0] = 0.
  void allocate();

  INT m_;
  INT n_;
  INT nnz_;
  std::unique_ptr<INT[]> row_ptr_;
  std::unique_ptr<INT[]> col_ind_;
  std::unique_ptr<T[]> val_;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SCALARMATRIX_CRS_H
