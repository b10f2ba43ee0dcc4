// SLA::LinearSolverBase: the interface of a solver of the linear systems of an equation
// set; SLA::LinearSolveStatus, the outcome of one solve; SLA::LinearSystemSolve, which of
// the system and its transpose a solver solves.
//
// Contract: factorize() evaluates and prepares the system and must precede the first
// solve; solve(b, x) starts from the guess in x and leaves the solution there. A solve
// that stops short of convergence is not an error: it returns success false and x holds
// the last iterate. Failures raise exceptions of the implementation.
#ifndef VARN_SLA_LINEARSOLVERBASE_H
#define VARN_SLA_LINEARSOLVERBASE_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"

namespace VARN
{
namespace SLA
{

struct LinearSolveStatus
{
  explicit LinearSolveStatus(bool success = false) : success(success) {}
  bool success;
};

enum LinearSystemSolve
{
  RegularSolve = 0,
  TransposeSolve = 1
};

template<class Matrix_type>
class LinearSolverBase
{
public:
  // A column of block vectors, one block per block row of the matrix.
  typedef DLA::MatrixDView<SparseVector<double>> SparseVectorView_type;

  virtual ~LinearSolverBase() {}

  virtual void factorize() = 0;
  virtual LinearSolveStatus solve(const SparseVectorView_type& b, SparseVectorView_type& x) = 0;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_LINEARSOLVERBASE_H
