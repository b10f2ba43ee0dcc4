// Integration1D: adaptive Gauss-Kronrod quadrature of a real function of one variable over
// an interval, with an explicit stack of pending intervals and counters of its work.
//
// Use: derive, implement Evaluate (the integrand) with whatever data it needs, build the
// object (usually on the stack) and call Integrate. Each call restarts the stack and the
// sum; the statistics persist for the object's life, and the limit of 1000 passes counts
// all passes since the object was built (build one object per integral).
//
// Rule: every interval is integrated with the 15-point Kronrod rule (15 evaluations) and
// its error taken as the difference from the 7-point Gauss rule on the same points, which
// bounds the Kronrod result's error by far for a smooth integrand. Over a kink or a
// singularity the two rules can agree by chance, so the error claimed is never below what
// the Legendre coefficients of degree 10 to 13 on the piece say (they fall slowly there),
// nor, after a split, below twice the change of the halves' sum from the parent's
// estimate (in the half whose errors are larger, in both when neither's reach a quarter of
// it); rules that differ by more than 0.1 % of the piece's integral of |f| around a peak
// inside it, 5 % above the integrand at both ends (an integrable singularity, which the
// nodes miss), claim twice that integral. Where those coefficients fall as slowly as a
// singularity's (the last pair a tenth of the pair before or more), a quarter of the
// range, which holds a quarter of the tolerance, is accepted only once its half-width
// times the last pair is within its target too (a weak singularity that both rules and
// the half's rule miss alike errs up to 7 times beyond what they say). Neither rule looks
// between an end and its outermost node (0.4 % of the width): the integrand at the ends
// (from the parent interval where it has them, else evaluated with the rule's points) is
// compared with the quadratic through the three outermost nodes, and a miss well beyond
// what a smooth integrand gives there (a jump or a kink in that gap) adds the miss times
// the gap to the error. A pass examines the
// interval on top of the stack: it is accepted when its error is within its target, else
// split in halves (the right half on top). The whole range and its halves are always split
// (the first accepted intervals are quarters of it), so that an oscillation on the scale of
// the range cannot make the two rules agree by chance; their rules are evaluated only when
// a limit of work (below) accepts one of them, so a call that accepts the quarters costs 60
// evaluations and the quarters' ends (68).
//
// Accuracy: the target of an interval is |estimate| x tolerance in relative mode and its
// share of the tolerance (halved at every split) in absolute mode, never below the
// rounding of its rule (50 units of the last place of the integral of |f| over it), nor in
// relative mode below its share by width of the floor that the integrand sets
// (Assign_ZeroFloor; none by default), so that an integral that is zero up to the rounding
// of the integrand is met to that absolute figure instead of refining without end. So
// the error of the result is within tolerance x the integral of |f| (the integral itself
// for an integrand of one sign, however small: 1e-10 of the integral of sqrt(x) is met) in
// relative mode and within the tolerance in absolute mode, plus that rounding (about 1e-14
// of the integral of |f|); a tolerance below it is met to the rounding. An interval at the
// deepest level allowed (from -log2 of a relative tolerance, limited to 4 ... 32; 32 in
// absolute mode) is accepted as it is, as at an integrable singularity, a jump, or where
// the integral is zero up to the rounding of the integrand. The call returns
// Not_converging unless the errors of all accepted intervals together are within the
// tolerance (absolute mode) or the tolerance times the sum of their |estimate| (relative
// mode; never below the integrand's floor), plus the rounding: an integrable singularity
// such as 1/sqrt(x) at an end is integrated as far as the levels allow and answered 2054
// when that misses the tolerance. A result that is not finite (an integrand infinite or
// undefined at a node, as a singularity met exactly is) returns Not_converging too.
// The limits of work end the refinement without losing the result:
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
  // The integrand at the n points x, first to last, into f: by default Evaluate at each in
  // turn. A rule asks for its points at once through it; an override gives the values
  // Evaluate would, bit for bit (it saves the calls one by one).
  virtual void Evaluate_Points(double const* x, double* f, int n);

  // Integrates over range; *result is 0 on entry and receives the integral on return,
  // also when a code is returned. Returns No_errors, Stack_overflow or Not_converging
  // (see above).
  Error Integrate(Interval const& range, double tolerance, bool relative, double* result);

  // The steps of Integrate: the first record of the stack (the whole range), and the split
  // of the head record into halves (the right half on top), each integrated by the pair of
  // rules at once (Integrate itself defers those of the range and its halves). Both return
  // No_errors.
  Error InitTopInterval();
  Error SplitTopInterval();

  Statistics const& Inquire_Statistics() const { return stats_; }
  // The deepest level allowed in the current (or last) call.
  unsigned Inquire_MaximumLevel() const { return maxLevel_; }

  // In relative mode, the absolute error to which an integral that is zero up to the
  // rounding of the integrand is met (each piece its share by width; 0, the default, sets
  // none). An integrand whose values carry a rounding larger than their own size (a swept
  // area about a point on the curve's line) sets it, or such an integral refines to the
  // limits of work; it holds for the calls that follow.
  void Assign_ZeroFloor(double floor) { zeroFloor_ = floor; }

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
    double estimate;  // the Kronrod rule's
    double error;     // |Kronrod - Gauss|
    double magnitude; // the Kronrod rule's integral of |f|
    double slowTail;  // the tail of coefficients that fall slowly (0 where they fall fast)
    double tolerance; // 0 in relative mode
    unsigned level;
    bool estimated; // false: the rules are not evaluated yet (estimate, error, magnitude unset)
    double centre;  // the integrand at the midpoint (when estimated)
    double ends[2]; // the integrand at a and b (when known)
    bool endKnown[2];
  };
  // The integrand at the ends of a new record, where known.
  struct EndValues
  {
    bool known[2] = {false, false};
    double values[2] = {0.0, 0.0};
  };

  Interval const* range_ = nullptr;
  double tolerance_ = 0.0;
  bool relative_ = false;
  unsigned maxLevel_ = 0;
  double sum_ = 0.0;
  double zeroFloor_ = 0.0;
  Record stack_[stackSize_];
  int head_ = -1;
  Statistics stats_;

  // Integrates [a, b] by the pair of rules into record.
  void Estimate(double a, double b, double tolerance, unsigned level, Record& record);
  // Sets record to [a, b], integrated now unless defer and the level is one that is always
  // split.
  void Stack_Record(double a, double b, double tolerance, unsigned level, bool defer, EndValues const& ends,
                    Record& record);
  // The error below which record is accepted (once past the levels always split).
  double Target(Record const& record) const;
  // False for a first piece that may be accepted (the level after those always split) whose
  // coefficients fall slowly and whose tail of them exceeds its target; true otherwise.
  bool SlowTail_WithinTarget(Record const& record) const;
  // InitTopInterval and SplitTopInterval, deferring the rules of the levels always split.
  void Start(bool defer);
  void Split(bool defer);
};

} // namespace RQ

#endif
