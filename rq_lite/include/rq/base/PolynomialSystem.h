// PolynomialSystem: the real-root finder for a univariate polynomial given by its Bezier
// (Bernstein) coefficients over an interval, and through them for power-basis ones. It is
// the one-variable, one-equation NonLinearSystem with a pool of 25 boxes: each box carries
// the coefficients of the polynomial restricted to it, so its function bounds are the
// smallest and largest coefficient and its derivative bounds those of the differences.
//
// Results: roots lie in the interval (to the solver's tolerances), strictly ascending and
// further apart than RadiusTol_ (a nearer later result is dropped as a duplicate); at most
// degree roots are kept. The function tolerance is Tolerance::SamePoint_ (half the width
// of the coefficients' range where that is narrower), and never more than 1e-6 of the
// largest coefficient, so that k f has the roots of f below unit size; for the same reason
// a box's midpoint derivative counts as singular below Tolerance::DivideByZero_ squared
// times the largest coefficient where that is below 1 (below DivideByZero_ squared
// otherwise). A result of the search where |f| misses the function tolerance is polished
// by Newton steps on the polynomial. Multiple
// roots: the search's Newton steps stall at a root of even multiplicity (copies some
// distance apart) and its boxes may be dropped (the root lost), so the search records
// into room beyond the degree and, after it, every critical point c in the interval (a
// root of the derivative, found the same way) at which |f(c)| is within min(function
// tolerance, 1e-9 of the largest coefficient) is a root: the roots that no value of f
// beyond that separates from c (checked at the critical points between them and at 15
// samples) are replaced by c, reported once with multiplicity one more than c's as a root
// of the derivative. The checks of derivatives nest four deep (the search at that depth
// checks nothing), so multiplicities are exact up to 5 and a search of any degree costs at
// most five searches. The roots array must have room for degree values; the count is set
// to 0 on entry. A degree below 1 gives false with count 0 and runs nothing.
//
// Messages (ErrorLoggerBase warnings), besides the solver's own:
//   "PolynomialSystem::Bezier_FindRoots:  Likely missed finding a root in range %s!\n"
//     followed by Bezier::ToCharString of the coefficients, when no root was found although
//     the end coefficients change sign or one of them is 0, unless every coefficient is
//     within the function tolerance (a polynomial zero to it has no root to miss);
//   "PolynomialSystem::Bezier_FindRoots: Degree roots exceeded\n" when more than degree
//     roots remain after the check (the last are dropped).
// The search of the derivative for the multiple-root check logs neither. The check is
// skipped where the coefficients' bounds prove that it cannot change the roots (f, or else
// its derivative, keeps clear of the function tolerance over the interval), and with it the
// solver warnings its searches could have logged.
//
// Repeated searches: the system keeps the results of its last searches (about a thousand, of
// degree up to 8) that logged nothing, with what they read (the degree, the interval, the
// coefficients, whether the search warns, the shortcut's setting, the depth of nested
// checks it runs at, and the tolerances of the model size, SamePoint_ and DivideByZero_);
// a search of the same values, bit for bit, writes the same roots and multiplicities (the
// first count slots), count and result without searching again (the same
// distance function of translated copies of a curve, mostly). The search is a function of
// those values alone, so this changes no result; Set_ResultReuse turns it off for checks
// of that claim.
//
// Threads: each thread has its own system, made on its first root-finding call and reused
// by every later one (its pool and arrays only grow, so a steady state allocates nothing);
// FreeSystem (Session::Flush) destroys the calling thread's one, and a thread's system is
// destroyed when the thread ends. Root finding is therefore safe on parallel threads; a
// system object is never shared, and its pointer must not be kept past FreeSystem.
#ifndef RQ_BASE_POLYNOMIALSYSTEM_H
#define RQ_BASE_POLYNOMIALSYSTEM_H

#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/NonLinearSystem.h"

namespace RQ
{

class PolynomialSystemInterval;
struct RootCache;

class PolynomialSystem : public NonLinearSystem
{
public:
  static constexpr int PoolSize = 25;

  ~PolynomialSystem() override;

  // The roots of the power-basis polynomial c (degree d) inside the interval; the
  // multiplicity of each (1 for a simple root) into multiplicities when given (room for d).
  static bool Polynomial_FindRoots(double const* c, int d, Interval const& interval, double* roots,
                                   int* count, int* multiplicities = nullptr);
  // The roots of the Bezier function (degree + 1 contiguous coefficients over the
  // interval) inside the interval; true when at least one root was recorded.
  static bool Bezier_FindRoots(double const* coefficients, int degree, Interval const& interval,
                               double* roots, int* count, int* multiplicities = nullptr);
  // destroy false: the calling thread's system, made on first use (null only when it
  // cannot be made); true: deletes it (if any) and returns null.
  static PolynomialSystem* CreateOrDestroyInstance(bool destroy);
  // Destroys the calling thread's system.
  static void FreeSystem();

  // The rule by which a result x joins the roots found so far: the first always; a later
  // one only when it exceeds the last root by more than tolerance, and then only while
  // fewer than degree roots are held (else the degree warning is logged). True when x was
  // recorded.
  static bool Record_Root(double x, double tolerance, int degree, double* roots, int* count);

  // The calling thread's shortcut of the multiple-root check (on by default): the check is
  // skipped where the coefficients' bounds prove it changes nothing (the results are the
  // same either way). Returns the previous setting. For checks of that claim.
  static bool Set_MergeShortcut(bool enabled);
  // How often the calling thread's system skipped the check (0 without a system).
  static long Inquire_MergeShortcuts();

  // The calling thread's reuse of repeated searches (on by default); returns the previous
  // setting. For checks that it changes no result.
  static bool Set_ResultReuse(bool enabled);
  // How many searches the calling thread's system answered from kept results (0 without
  // a system).
  static long Inquire_ResultReuses();

  // Grows the boxes' coefficient arrays and the basis scratch to the current degree + 1
  // when it exceeds the allocated degree.
  bool AllocBezierStacks();
  // The largest degree the pool's boxes have room for (0 for a new system).
  int Inquire_AllocatedDegree() const { return allocatedDegree_; }

protected:
  void InitIntervalList(NonLinearSystemInterval* root) override;
  void SaveSolution(double const* x) override;
  NonLinearSystemInterval* Create_Interval() const override;
  // A result of the search polished by Newton steps on the polynomial where it misses the
  // function tolerance (unchanged otherwise).
  double Polish(double x) const;

private:
  PolynomialSystem();

  // The search and the multiple-root check; `warn` logs the missed-root warning.
  static bool FindRoots(double const* coefficients, int degree, Interval const& interval, double* roots,
                        int* count, int* multiplicities, bool warn);
  // The search itself on the thread's system (FindRoots first looks for a kept result);
  // written (when given) receives how many slots of the roots and of the multiplicities
  // it wrote.
  static bool Search(PolynomialSystem* system, double const* coefficients, int degree, Interval const& interval,
                     double* roots, int* count, int* multiplicities, bool warn, int* written);
  // The shortcut: true when it is on and the check provably changes nothing (counted).
  bool Skip_Merge(double const* coefficients, int degree, Interval const& interval, double functionTolerance);
  // Replaces the clusters of multiple roots (see above) in roots[0, count); returns the
  // largest count the roots held meanwhile (no slot at or beyond it was written).
  static int Merge_MultipleRoots(double const* coefficients, int degree, Interval const& interval,
                                  double functionTolerance, double* roots, int* count, int* multiplicities);

  mutable Array<double> basis_; // Bernstein basis values at one point (box evaluation)
  int allocatedDegree_ = 0;
  Array<double> conversion_;    // Bezier coefficients made by Polynomial_FindRoots
  int conversionDegree_ = 0;
  double const* coefficients_ = nullptr; // the current problem (not owned)
  double* roots_ = nullptr;
  int degree_ = 0;
  int* count_ = nullptr;
  Interval const* range_ = nullptr;
  bool quiet_ = false; // the search of a derivative: no warnings of its own
  int mergeDepth_ = 0; // how many multiple-root checks enclose the current search
  int capacity_ = 0;   // how many results the current search may record
  struct RootBuffer
  {
    std::vector<double> roots;
    std::vector<int> multiplicities;
  };
  std::vector<RootBuffer> buffers_; // the results of the search at each depth of checks
  bool mergeShortcut_ = true;
  long shortcutsTaken_ = 0;
  std::unique_ptr<RootCache> results_; // kept results of repeated searches (made on first use)
  bool resultReuse_ = true;
  long resultReuses_ = 0;

  friend class PolynomialSystemInterval;
};

} // namespace RQ

#endif
