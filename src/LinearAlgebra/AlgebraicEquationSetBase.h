// AlgebraicEquationSetBase: the interface through which a linear solver sees an algebraic
// equation set, and GlobalDOFMap, the record of an equation set's global numbering.
//
// Contract:
// - This is the solver's side of the interface: the block layout of the system matrix,
//   the Jacobian's non-zero pattern and values added into blocks the caller sized and
//   owns, and the global numbering. Concrete equation sets derive from it and add their
//   residual, vector and convergence operations.
// - The pattern and matrix forms of jacobian add into the blocks they are given, one block
//   per block of systemMatrixSize(); they never resize a block. The caller zeroes the
//   values first when it wants the Jacobian alone.
// - globalDOFMap() defaults to the record of a single process that owns nothing more than
//   its rows: a null communicator, three zeros and an empty ghost table.
// - The block-index queries default to -1 (no such block); updateFraction defaults to
//   DeveloperException "Not implemented...".
// - The equation set is used by one thread at a time; nothing here is locked.
#ifndef VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H
#define VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H

#include <memory>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/GlobalDOFMap.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"

namespace VARN
{

template<class SystemMatrix_>
class AlgebraicEquationSetBase;

// The one system-matrix type of this framework: a dense grid of sparse blocks of numbers.
template<>
class AlgebraicEquationSetBase<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>>
{
public:
  typedef DLA::MatrixD<SLA::SparseMatrix_CRS<double>> SystemMatrix;
  typedef DLA::MatrixDView<SLA::SparseMatrix_CRS<double>> SystemMatrixView;
  typedef DLA::MatrixDView<SLA::SparseNonZeroPattern<double>> SystemNonZeroPatternView;
  // A column of block vectors, one block per block row or column of the matrix.
  typedef DLA::MatrixDView<SLA::SparseVector<double>> SystemVectorView;
  typedef double Real;

  virtual ~AlgebraicEquationSetBase() {}

  // Adds the Jacobian at the current solution into the blocks of mtx.
  virtual void jacobian(SystemMatrixView& mtx) = 0;
  // Records the positions of the Jacobian's entries in the blocks of nz.
  virtual void jacobian(SystemNonZeroPatternView& nz) = 0;

  // Rows and columns of each block of the system matrix.
  virtual DLA::MatrixD<SLA::SparseMatrixSize> systemMatrixSize() const = 0;

  // The block of the residual holding each kind of equation, and the state block; -1
  // when the equation set has no such block.
  virtual int residualBlockPDE() const { return -1; }
  virtual int residualBlockBC() const { return -1; }
  virtual int residualBlockGradient() const { return -1; }
  virtual int residualBlockVariable() const { return -1; }
  virtual int stateBlock() const { return -1; }

  // The fraction of a step that keeps a state admissible; an equation set that offers
  // none raises DeveloperException "Not implemented...".
  virtual Real updateFraction(const SystemVectorView& q, const SystemVectorView& dq, Real maxChangeFraction) const
  {
    (void)q; (void)dq; (void)maxChangeFraction;
    VARN_DEVELOPER_EXCEPTION("Not implemented...");
  }

  virtual GlobalDOFMap globalDOFMap() const { return GlobalDOFMap(); }
};

} // namespace VARN

#endif // VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H
