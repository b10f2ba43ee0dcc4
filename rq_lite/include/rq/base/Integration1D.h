// Integration1D: adaptive Simpson quadrature of a real function of one variable over an
// interval, with an explicit stack of pending intervals and counters of its work.
//
// Use: derive, implement Evaluate (the integrand) with whatever data it needs, build the
// object (usually on the stack) and call Integrate. Each call restarts the stack and the
// sum; the statistics persist for the object's life, and the limit of 1000 passes counts
// all passes since the object was built (build one object per integral).
//
// Accuracy: an interval is accepted when its two halves agree with it within the target
// (|estimate| x tolerance in relative mode, the interval's share of the tolerance in
// absolute mode, never below Tolerance::DivideByZero_ at the start of the call), or when it
// reached the deepest level allowed (from -log2 of a relative tolerance, limited to 4 ... 32;
// 32 in absolute mode). What this reaches: the error of the result is about the larger of
// the tolerance asked (times the integral in relative mode) and the number of accepted
// intervals times Tolerance::DivideByZero_ (1e-8 at the default model size 1000), the
// floor of the targets: the integral of sqrt(x) over [0, 1] comes out 1.6e-8 off at a
// relative 1e-10, and an integral much smaller than 1 meets no relative tolerance below
// about 1e-8 over it. An integrand that oscillates on the scale of the range's quarters
// can give Simpson estimates of the whole range and its halves that agree by chance; it is
// then accepted at once, however wrong (split such a range first). The limits of work end
// the refinement without losing the result:
// past 1000 passes the warning "Integration1D::Integrate:  Exceeded maximum iterations
// (max = 1000)!\n" is logged once per call and Not_converging returned; a full stack of 50
// logs the error "Integration1D::Integrate:  Stack overflow (size = 50)!\n" once per call
// and returns Stack_overflow. In both cases the pending estimates are accepted, so the
// result is complete but less accurate.
//
// Nothing is allocated; an object is used by one thread. The range given to Integrate is
// referred to, not copied, for the call and the statistics report.
#ifndef RQ_BASE_INTEGRATION1D_H
#define RQ_BASE_INTEGRATION1D_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"

namespace RQ
{

class Integration1D
{
public:
  // Counters of the work of an integrator. Integration updates passes, intervals,
  // maxStackDepth and maxLevel; the other fields are the caller's.
  struct Statistics
  {
    unsigned passes = 0;
    unsigned intervals = 0;
    unsigned maxStackDepth = 0;
    unsigned maxLevel = 0;
    unsigned maxPasses = 0;
    unsigned maxIntervals = 0;
    unsigned calls = 0;
    bool flag = false;

    // The counters one per line; with all, first calls, maximum passes and intervals.
    CharString ToCharString(bool all) const;
  };

  Integration1D();
  virtual ~Integration1D();

  // The integrand at x.
  virtual double Evaluate(double x) = 0;

  // Integrates over range; *result is 0 on entry and receives the integral on return,
  // also when a code is returned. Returns No_errors, Stack_overflow or Not_converging.
  Error Integrate(Interval const& range, double tolerance, bool relative, double* result);

  // The steps of Integrate: the first record of the stack, and the split of the head
  // record into halves (the right half on top). Both return No_errors.
  Error InitTopInterval();
  Error SplitTopInterval();

  Statistics const& Inquire_Statistics() const { return stats_; }
  // The deepest level allowed in the current (or last) call.
  unsigned Inquire_MaximumLevel() const { return maxLevel_; }

  // A report of this object: range, level limit, tolerance, sum and statistics.
  CharString Statistics_ToCharString() const;
  // Writes the report of globalStats_ to standard output.
  static void Print_Stats_Global();

  // Class-wide counters, zero from library load; nothing in the library adds to them.
  static Statistics globalStats_;

private:
  static constexpr int stackSize_ = 50;

  struct Record
  {
    double a, b;
    double fa, fm, fb;
    double estimate;
    double tolerance; // 0 in relative mode
    unsigned level;
  };

  Interval const* range_ = nullptr;
  double tolerance_ = 0.0;
  bool relative_ = false;
  unsigned maxLevel_ = 0;
  double sum_ = 0.0;
  double floor_ = 0.0;
  double leftHalf_ = 0.0, rightHalf_ = 0.0, leftQuarter_ = 0.0, rightQuarter_ = 0.0;
  Record stack_[stackSize_];
  int head_ = -1;
  Statistics stats_;
};

} // namespace RQ

#endif
