// NonLinearSystem: finds every solution of a small system F(x) = 0 of one to three
// variables inside a box, or the minimiser of an objective, by interval subdivision.
//
// Boxes wait on a stack (a fixed pool of MaxIntervals_ boxes, made on the first Solve by
// Create_Interval and reused by every later solve). The head box is discarded when its
// function bounds exclude 0 by more than FunctionTol_ (or its own HoldsNoRoot test shows
// that at each of its points some function lies farther than that from 0), narrowed by
// the Krawczyk interval Newton operator, handed to a plain Newton iteration once a unique
// solution is certain or the box is smaller than RadiusTol_, or bisected (the lower half
// is searched first).
// Each Newton iteration ends in one SaveSolution call with its point, converged or not;
// the subclass decides what to record and removes the head box.
//
// A subclass supplies the equations through its box class (NonLinearSystemInterval) and:
//   InitIntervalList  fills the root box (ranges and data) and sets the tolerances, and
//                     BestKey_ when minimising;
//   SaveSolution      records or rejects a point; must do Head_ -= 1 and set Found_ when it
//                     records;
//   Create_Interval   makes one box of the subclass's type (called once per pool slot).
//
// Limits, each reported through ErrorLoggerBase (Solve itself never fails):
//   - a split with a full pool logs the warning "NonLinearSystem::Solve: MaxIntervals
//     exceeded\n" and drops the head box (solutions in it may be missed);
//   - after 1000 passes the warning "NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES
//     exceeded\n" ends the search (Inquire_PassesExceeded tells);
//   - a box below RadiusTol_ before any midpoint Jacobian was inverted logs the warning
//     "NonLinearSystem::Solve: Rejecting initial interval smaller than RadiusTol_!\n" and
//     ends the search;
//   - the 11th singular midpoint Jacobian of a solve ends it silently
//     (Inquire_SingularEnded tells; Inquire_SingularHull and Inquire_LastSingular give
//     the hull of the boxes whose midpoint Jacobian was singular, and the last of them).
//
// When minimising, after each pass the two boxes on top of the stack are put in order of
// their keys (lower bounds of the objective), smaller on top, and head boxes whose key
// exceeds BestKey_ are discarded one at a time; the stack is depth first, not sorted, so
// no other box is dropped on account of the head's key.
//
// Threads: an object is used by one thread at a time (callers keep one per thread); the
// class has no global state. Nothing is allocated during a solve after the first.
#ifndef RQ_BASE_NONLINEARSYSTEM_H
#define RQ_BASE_NONLINEARSYSTEM_H

#include <memory>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/NonLinearSystemInterval.h"

namespace RQ
{

class NonLinearSystem
{
public:
  static constexpr int NONLINEARSYSTEM_MAXPASSES = 1000;
  static constexpr int MaxSingularInversions = 10;
  static constexpr int MaxNewtonSteps = 100;

  // n variables and m functions (1 to 3 each), a pool of maxIntervals boxes, and whether
  // the system minimises an objective. The pool is made on the first Solve.
  NonLinearSystem(int numVariables, int numFunctions, int maxIntervals, bool minimize);
  NonLinearSystem(NonLinearSystem const&) = delete;
  NonLinearSystem& operator=(NonLinearSystem const&) = delete;
  virtual ~NonLinearSystem();

  // Runs the search from the root box; returns Found_.
  bool Solve();
  // Whether the last Solve ended at the pass limit with boxes left unsearched.
  bool Inquire_PassesExceeded() const { return PassesExceeded_; }
  // Whether the last Solve ended at the limit of singular midpoint Jacobians with boxes
  // left unsearched; then the range of variable i over the boxes found singular, and that
  // of the box that reached the limit.
  bool Inquire_SingularEnded() const { return SingularEnded_; }
  Interval const& Inquire_SingularHull(int i) const { return SingularHull_[i]; }
  Interval const& Inquire_LastSingular(int i) const { return LastSingular_[i]; }

  // The function of a system of one variable and one function at x over a box, for the
  // Newton steps to call directly: it must give what the box's EvaluateF gives there.
  using ScalarFunction = double (*)(NonLinearSystemInterval const* box, double x);

protected:
  virtual void InitIntervalList(NonLinearSystemInterval* root) = 0;
  virtual void SaveSolution(double const* x) = 0;
  virtual NonLinearSystemInterval* Create_Interval() const = 0;

  // The steps of the search, on the head box.
  void Create_Intervals();
  bool KeepInterval(NonLinearSystemInterval* box) const;
  bool MidptRadiusCalc(NonLinearSystemInterval* box);
  bool InvertJacobianMidpt(NonLinearSystemInterval* box);
  // |I - inverse * midpoint Jacobian| at (i, k): next to nothing where the midpoint
  // Jacobian is well conditioned, of order one where it is singular to rounding.
  double InverseResidual(NonLinearSystemInterval const* box, int i, int k) const;
  bool NewtonStep(NonLinearSystemInterval const* box);
  bool SimpleNewtonIteration(NonLinearSystemInterval const* box);
  void KrawczykIntervalCalc();
  bool IntervalNewtonStep(NonLinearSystemInterval* box);
  void SplitHeadInterval();
  void HandleMinimizationCriteria();

  // Narrows a to its intersection with b; moved[0] and moved[1] tell whether the low and
  // the high end moved. A result no wider than minWidth is re-centred on its midpoint with
  // width minWidth, so a gap of at most minWidth counts as an intersection. Returns
  // whether the result is non-empty.
  static bool Interval_Intersect(Interval& a, Interval const& b, double minWidth, bool moved[2]);

  NonLinearSystemInterval* Head() const { return Intervals_[Head_].get(); }

  // Set by InitIntervalList for the solve it starts (null: the steps call EvaluateF).
  ScalarFunction ScalarFunction_ = nullptr;

  double FunctionTol_ = 0.0;
  // The smallest midpoint derivative a system of one variable inverts (a smaller one is
  // singular): Solve sets it to DivideByZero_ squared before InitIntervalList, which may
  // lower it for equations whose values are far below unit size.
  double SlopeTol_ = 0.0;
  double RadiusTol_[3] = {0.0, 0.0, 0.0};
  double JacobianTol_[3] = {0.0, 0.0, 0.0};
  double NewtonTol_[3] = {0.0, 0.0, 0.0};
  std::vector<std::unique_ptr<NonLinearSystemInterval>> Intervals_;
  int MaxIntervals_;
  int Head_ = -1;
  bool Found_ = false;
  bool PassesExceeded_ = false;
  double BestKey_ = 0.0;
  int NumVariables_;
  int NumFunctions_;
  bool Minimize_;
  Interval RootBox_[3];

private:
  void Pass(NonLinearSystemInterval* box);
  bool TreatAsConstantJacobian(NonLinearSystemInterval const* box) const;
  void RefreshJacobian(NonLinearSystemInterval* box);
  bool InvertMidpointJacobian(NonLinearSystemInterval const* box);
  short SplitVariable(NonLinearSystemInterval const* box) const;
  // NewtonStep and SimpleNewtonIteration of one variable through ScalarFunction_.
  bool ScalarNewtonStep(NonLinearSystemInterval const* box);
  bool ScalarNewtonIteration(NonLinearSystemInterval const* box);

  int SingularCount_ = 0;
  bool SingularEnded_ = false;
  Interval SingularHull_[3];
  Interval LastSingular_[3];
  double Midpoint_[3] = {0.0, 0.0, 0.0};
  double Radius_[3] = {0.0, 0.0, 0.0};
  double Step_[3] = {0.0, 0.0, 0.0};
  Interval Krawczyk_[3];
  double InverseJacobian_[3][3] = {};   // adjugate of the midpoint Jacobian ([variable][function])
  double Contraction_[3][3] = {};       // |adjugate| times the Jacobian bounds' half-widths, plus the
                                        // inverse's residual over the inverse scale
  double InverseScale_ = 1.0;           // 1/det (1 for one variable)
  double AbsInverseScale_ = 1.0;
  double ContractionNorm_ = 0.0;
  bool InverseValid_ = false;
};

} // namespace RQ

#endif
