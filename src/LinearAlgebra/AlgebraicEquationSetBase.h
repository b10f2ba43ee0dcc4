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
// - The equation set is used by one thread at a time; nothing here is locked.
#ifndef VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H
#define VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H

#include <memory>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"

namespace VARN
{

namespace mpi
{
// The communicator that grids, fields and equation sets share; defined with the grids.
class communicator;
}

// The global numbering of an equation set's degrees of freedom on this process.
struct GlobalDOFMap
{
  std::shared_ptr<mpi::communicator> comm;
  // Degrees of freedom this process owns, stored first.
  int nDOFpossessed = 0;
  // Ghost degrees of freedom, stored after the owned ones.
  int nDOFghost = 0;
  // Global index of this process's first owned degree of freedom.
  int offset = 0;
  // Global index of each ghost degree of freedom, from the first ghost on.
  std::vector<int> indices;
};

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

  virtual GlobalDOFMap globalDOFMap() const { return GlobalDOFMap(); }
};

} // namespace VARN

#endif // VARN_LINEARALGEBRA_ALGEBRAICEQUATIONSETBASE_H
