// NonLinearSystemInterval: one box of the interval solver NonLinearSystem, with the bounds
// of the functions, of the Jacobian and (when minimising) of the objective over it.
//
// The solver owns a fixed pool of these boxes, made once by its Create_Interval, and moves
// them within the pool as a stack; a subclass adds its own data (typically the equations
// restricted to the box) and keeps it in step with the ranges through SplitInterval and
// RelimitInterval. At most three variables and three functions: the solver uses the first
// n ranges and the first m function bounds.
//
// The valid flags tell the subclass what it may skip: FunctionValid_[i] is set while the
// function bounds are still those of variable i's current range, JacobianValid_[i] while
// column i of the Jacobian bounds need not be recomputed, KeyValid_ while the objective
// bound is current. The solver clears them when it changes a range and sets them when the
// bounds have been recomputed.
//
// Threads: a box belongs to its solver, which one thread uses at a time.
#ifndef RQ_BASE_NONLINEARSYSTEMINTERVAL_H
#define RQ_BASE_NONLINEARSYSTEMINTERVAL_H

#include "rq/base/Interval.h"

namespace RQ
{

class NonLinearSystem;

class NonLinearSystemInterval
{
public:
  NonLinearSystemInterval();
  NonLinearSystemInterval(NonLinearSystemInterval const&) = delete;
  NonLinearSystemInterval& operator=(NonLinearSystemInterval const&) = delete;
  virtual ~NonLinearSystemInterval();

  // The m function values at the point x (n doubles).
  virtual void EvaluateF(double const* x, double* f) const = 0;
  // Recomputes FunctionBounds_; may do nothing for a variable whose FunctionValid_ is set.
  virtual void UpdateIntervalF() = 0;
  // Recomputes JacobianBounds_; may skip the columns whose JacobianValid_ is set.
  virtual void UpdateIntervalJacobian() = 0;
  // Recomputes MinimizationKey_ (minimising systems only).
  virtual void UpdateMinimizationKey() = 0;
  // Splits the subclass data of this box at value along variable: this box keeps the
  // upper part, lower receives the lower part. Both boxes' ranges are already set.
  virtual void SplitInterval(NonLinearSystemInterval* lower, double value, short variable) = 0;
  // Restricts the subclass data to the current, narrowed ranges.
  virtual void RelimitInterval() = 0;
  // Whether a test of the subclass's own, sharper than the function bounds, shows that at
  // every point of the box some function lies farther than functionTol from 0. Asked
  // only of boxes whose function bounds keep them; false where the subclass has none.
  virtual bool HoldsNoRoot(double functionTol) const;

  Interval const& Inquire_Variable(int i) const { return Variables_[i]; }
  Interval const& Inquire_FunctionBounds(int j) const { return FunctionBounds_[j]; }
  Interval const& Inquire_JacobianBounds(int j, int i) const { return JacobianBounds_[j][i]; }
  double Inquire_MinimizationKey() const { return MinimizationKey_; }

protected:
  // Copies the solver's part of another box: ranges, bounds, key and flags (not the
  // subclass data).
  void CopyBounds(NonLinearSystemInterval const& other);
  void ClearValidFlags();

  Interval Variables_[3];          // the box: the range of each variable
  Interval FunctionBounds_[3];     // bounds of each function over the box
  Interval JacobianBounds_[3][3];  // [j][i]: bounds of dF_j/dx_i over the box
  double MinimizationKey_;         // lower bound of the objective over the box
  bool FunctionValid_[3];
  bool JacobianValid_[3];
  bool KeyValid_;

  friend class NonLinearSystem;
};

} // namespace RQ

#endif
