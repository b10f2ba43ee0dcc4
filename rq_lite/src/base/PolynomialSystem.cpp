// The polynomial root finder: the per-thread system, the power-basis and Bezier entry
// points, the root box with its tolerances, and the recording of roots.
#include "rq/base/PolynomialSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "PolynomialSystemInterval.h"
#include "rq/base/Bezier.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/ThreadMessageCount.h"
#include "rq/base/ThreadSolver.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

// The kept results of a system's searches of low degree, each with the values the search
// read: the problem, the search's settings and the tolerances of the model size
// (Tolerance::SamePoint_ for the function tolerance, Tolerance::DivideByZero_ for the radius
// tolerance, the reach of the merge shortcut and the singular Jacobian test). Entries are
// found by a hash of those values in sets of a few (their hashes side by side), the oldest
// of a set replaced first.
struct RootCache
{
  static constexpr int MaxDegree = 8;
  static constexpr int Sets = 128;
  static constexpr int Ways = 8;

  struct Entry
  {
    int degree = 0; // 0: empty
    bool warn = false;
    bool shortcut = false;
    int depth = 0; // the nesting of multiple-root checks the search ran in
    int count = 0;
    int rootsWritten = 0;          // the slots of the roots the search wrote (count or more)
    int multiplicitiesWritten = 0; // and of the multiplicities
    std::uint64_t tolerances[2] = {0, 0}; // the bits of the model-size tolerances read
    double range[2] = {0.0, 0.0};
    double coefficients[MaxDegree + 1] = {};
    double roots[MaxDegree] = {};
    int multiplicities[MaxDegree] = {};
  };

  std::uint64_t hashes[Sets][Ways] = {};
  Entry entries[Sets][Ways];
  unsigned char next[Sets] = {};
};

namespace
{

void Mix(std::uint64_t& h, std::uint64_t bits)
{
  h = (h ^ bits) * 0x100000001b3ull;
  h ^= h >> 29;
}

std::uint64_t Bits_Of(double value)
{
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The bits of the model-size tolerances a search reads, as the key of a kept result holds
// them.
struct SearchTolerances
{
  std::uint64_t bits[2];
  SearchTolerances() : bits{Bits_Of(Tolerance::SamePoint_), Bits_Of(Tolerance::DivideByZero_)} {}
};

// The hash of what a search reads; never 0 (the hash of no entry).
std::uint64_t Search_Hash(double const* c, int degree, Interval const& interval, bool warn, bool shortcut,
                          int depth, SearchTolerances const& tolerances)
{
  std::uint64_t h = 0xcbf29ce484222325ull;
  Mix(h, static_cast<std::uint64_t>(degree) << 2 | (warn ? 2u : 0u) | (shortcut ? 1u : 0u));
  Mix(h, static_cast<std::uint64_t>(depth));
  Mix(h, tolerances.bits[0]);
  Mix(h, tolerances.bits[1]);
  Mix(h, Bits_Of(interval.Min()));
  Mix(h, Bits_Of(interval.Max()));
  for (int i = 0; i <= degree; i++)
    Mix(h, Bits_Of(c[i]));
  return h ? h : 1;
}

// Whether the n values of a and b are the same bit for bit.
bool Same_Bits(double const* a, double const* b, int n)
{
  for (int i = 0; i < n; i++)
    if (Bits_Of(a[i]) != Bits_Of(b[i]))
      return false;
  return true;
}

// The entry of the same values, bit for bit, under the hash, or null.
RootCache::Entry const* Find_Search(RootCache const& cache, std::uint64_t hash, double const* c, int degree,
                                    Interval const& interval, bool warn, bool shortcut, int depth,
                                    SearchTolerances const& tolerances)
{
  int const set = static_cast<int>(hash % RootCache::Sets);
  for (int w = 0; w < RootCache::Ways; w++)
  {
    if (cache.hashes[set][w] != hash)
      continue;
    RootCache::Entry const& entry = cache.entries[set][w];
    if (entry.degree == degree && entry.warn == warn && entry.shortcut == shortcut && entry.depth == depth &&
        entry.tolerances[0] == tolerances.bits[0] && entry.tolerances[1] == tolerances.bits[1] &&
        Bits_Of(entry.range[0]) == Bits_Of(interval.Min()) && Bits_Of(entry.range[1]) == Bits_Of(interval.Max()) &&
        Same_Bits(entry.coefficients, c, degree + 1))
      return &entry;
  }
  return nullptr;
}

void Keep_Search(RootCache& cache, std::uint64_t hash, double const* c, int degree, Interval const& interval, bool warn,
                 bool shortcut, int depth, SearchTolerances const& tolerances, double const* roots,
                 int const* multiplicities,
                 int count, int const* written)
{
  int const set = static_cast<int>(hash % RootCache::Sets);
  int const way = cache.next[set];
  cache.next[set] = static_cast<unsigned char>((way + 1) % RootCache::Ways);
  cache.hashes[set][way] = hash;
  RootCache::Entry& entry = cache.entries[set][way];
  entry.degree = degree;
  entry.warn = warn;
  entry.shortcut = shortcut;
  entry.depth = depth;
  entry.count = count;
  entry.tolerances[0] = tolerances.bits[0];
  entry.tolerances[1] = tolerances.bits[1];
  entry.range[0] = interval.Min();
  entry.range[1] = interval.Max();
  for (int i = 0; i <= degree; i++)
    entry.coefficients[i] = c[i];
  entry.rootsWritten = written[0];
  entry.multiplicitiesWritten = written[1];
  for (int i = 0; i < written[0]; i++)
    entry.roots[i] = roots[i];
  for (int i = 0; i < written[1]; i++)
    entry.multiplicities[i] = multiplicities[i];
}

} // namespace

PolynomialSystem::PolynomialSystem() : NonLinearSystem(1, 1, PoolSize, false), basis_(1)
{
}

PolynomialSystem::~PolynomialSystem() = default;

PolynomialSystem* PolynomialSystem::CreateOrDestroyInstance(bool destroy)
{
  if (destroy)
  {
    ThreadSolver<PolynomialSystem>::Free();
    return nullptr;
  }
  return ThreadSolver<PolynomialSystem>::Obtain([] { return new (std::nothrow) PolynomialSystem(); });
}

void PolynomialSystem::FreeSystem()
{
  CreateOrDestroyInstance(true);
}

bool PolynomialSystem::Polynomial_FindRoots(double const* c, int d, Interval const& interval, double* roots,
                                            int* count, int* multiplicities)
{
  *count = 0;
  if (d < 1)
    return false;
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  if (d > system->conversionDegree_ || system->conversion_.Size() < d + 1)
  {
    system->conversion_.Resize(d + 1);
    system->conversionDegree_ = d;
  }
  double* bezier = system->conversion_.Data();
  Bezier::Create_FromPolynomial(d, 1, c, bezier);
  if (!(interval == Interval::Unit()))
    Bezier::Relimit(bezier, d, Interval::Unit(), interval, bezier);
  // The check for multiple roots runs the search again, which may reuse the conversion.
  std::vector<double> const copy(bezier, bezier + d + 1);
  return Bezier_FindRoots(copy.data(), d, interval, roots, count, multiplicities);
}

bool PolynomialSystem::Bezier_FindRoots(double const* coefficients, int degree, Interval const& interval,
                                        double* roots, int* count, int* multiplicities)
{
  return FindRoots(coefficients, degree, interval, roots, count, multiplicities, true);
}

namespace
{

// The Bezier function (degree n, over the interval) at x, by de Casteljau's steps.
double Bezier_Value(std::vector<double> c, Interval const& interval, double x)
{
  double const t = (x - interval.Min()) / interval.Width();
  int const n = static_cast<int>(c.size()) - 1;
  for (int level = 0; level < n; level++)
    for (int i = 0; i < n - level; i++)
      c[i] = (1.0 - t) * c[i] + t * c[i + 1];
  return c[0];
}

// The n coefficients of the derivative of c (degree n) over the same interval into d.
void Derivative_Into(double const* c, int n, Interval const& interval, double* d)
{
  for (int i = 0; i < n; i++)
    d[i] = n * (c[i + 1] - c[i]) / interval.Width();
}

// The coefficients of the derivative over the same interval (degree n - 1).
std::vector<double> Bezier_Derivative(std::vector<double> const& c, Interval const& interval)
{
  int const n = static_cast<int>(c.size()) - 1;
  std::vector<double> d(n > 0 ? n : 1, 0.0);
  Derivative_Into(c.data(), n, interval, d.data());
  return d;
}

// The largest degree the shortcut of the multiple-root check handles (on the stack).
constexpr int ShortcutDegree = 31;

// The multiple-root check merges roots that no value of f beyond this fraction of its
// largest coefficient separates (and never beyond the search's function tolerance).
constexpr double MergeTolerance = 1e-9;

// How deep the checks of derivatives nest: the check of f searches f', whose check searches
// f'', and so on; the search at this depth checks nothing (its roots count as simple), so a
// root's multiplicity is exact up to MaxMergeDepth + 1 and a search of degree n costs at
// most MaxMergeDepth + 1 searches rather than n.
constexpr int MaxMergeDepth = 4;

// The function tolerance of a search whose root box has function bounds [low, high]: the
// same-point tolerance, or half the bounds' width where that is narrower, and never more
// than RelativeFunctionTolerance of the largest bound (a polynomial k g below unit size has
// the roots of g), nor less than the rounding of the bounds.
constexpr double RelativeFunctionTolerance = 1e-6;

double SearchFunctionTolerance(double low, double high)
{
  double const width = high - low, scale = std::max(std::fabs(low), std::fabs(high));
  double tolerance = Tolerance::SamePoint_;
  if (2.0 * tolerance > width)
    tolerance = 0.5 * width;
  tolerance = std::min(tolerance, RelativeFunctionTolerance * scale);
  tolerance = std::max(tolerance, 1e-13 * scale);
  // A function that vanishes throughout: the tolerance of convergence.
  if (!(tolerance > 0.0))
    tolerance = Tolerance::Convergence;
  return tolerance;
}

// The smallest midpoint derivative the search inverts, for a root box with function bounds
// [low, high]: the system's own (DivideByZero_ squared, an absolute value), scaled down
// with the largest bound where that is below 1, since k f has the roots of f and a
// derivative k times as small. (The distance function of a point from a circle of radius
// 1e-18, the rounding left at a cusp of a small torus, is about 1e-20 and its derivative
// about 1e-19: the absolute value took every box for singular, and the search ended with
// no root.)
double SearchSlopeTolerance(double low, double high, double absolute)
{
  double const scale = std::max(std::fabs(low), std::fabs(high));
  return scale < 1.0 ? absolute * scale : absolute;
}

// How far outside the interval a point reported by a search over it may lie: the boxes
// re-centred at the radius tolerance and the last Newton steps (measured on the plates:
// below 1e-4 radius tolerances), with ample room.
double SearchReach(Interval const& interval)
{
  double const eps = Tolerance::DivideByZero_, width = interval.Width();
  double const radius = 2.0 * eps > width / 2.0 ? width / 4.0 : eps;
  return 16.0 * radius + 16.0 * Tolerance::Convergence;
}

// Whether |c| (degree n <= ShortcutDegree over the interval) provably exceeds the
// tolerance on the interval widened by reach at both ends: the coefficients over the wider
// interval all have one sign, and the smallest magnitude among them, less a margin for the
// rounding of an evaluation there, exceeds the tolerance (false when one is not finite).
// N > 0 fixes the degree at N (n is N), so that the loops unroll; N = 0 takes n as given.
template<int N>
bool ClearOf_OfDegree(double const* c, int degree, Interval const& interval, double reach, double tolerance)
{
  int const n = N > 0 ? N : degree;
  // The coefficients over the interval itself lie within the hull of those over the wider
  // one: when they do not clear the tolerance, neither do those (a quick answer, which can
  // only make the shortcut rarer).
  double low = c[0], high = c[0];
  for (int i = 1; i <= n; i++)
  {
    low = std::min(low, c[i]);
    high = std::max(high, c[i]);
  }
  if (!(low > tolerance || high < -tolerance))
    return false;
  double const width = interval.Width();
  // Only the first n + 1 slots are written and read, so neither array is cleared.
  double work[ShortcutDegree + 1], wide[ShortcutDegree + 1];
  // De Casteljau's steps beyond the ends: over [a, b + reach], then [a - reach, b + reach].
  for (int i = 0; i <= n; i++)
    work[i] = c[i];
  double t = 1.0 + reach / width;
  wide[0] = c[0];
  for (int level = 1; level <= n; level++)
  {
    for (int i = 0; i <= n - level; i++)
      work[i] = (1.0 - t) * work[i] + t * work[i + 1];
    wide[level] = work[0];
  }
  t = -reach / (width + reach);
  for (int i = 0; i <= n; i++)
    work[i] = wide[i];
  for (int level = 1; level <= n; level++)
  {
    for (int i = 0; i <= n - level; i++)
      work[i] = (1.0 - t) * work[i] + t * work[i + 1];
    wide[n - level] = work[n - level];
  }
  double lo = wide[0], hi = wide[0], largest = 0.0;
  for (int i = 0; i <= n; i++)
  {
    if (!std::isfinite(wide[i]))
      return false;
    lo = std::min(lo, wide[i]);
    hi = std::max(hi, wide[i]);
    largest = std::max(largest, std::fabs(wide[i]));
  }
  double const margin = 1e-10 * largest;
  return (lo > 0.0 && lo - margin > tolerance) || (hi < 0.0 && -hi - margin > tolerance);
}

bool ClearOf(double const* c, int n, Interval const& interval, double reach, double tolerance)
{
  switch (n)
  {
  case 1:
    return ClearOf_OfDegree<1>(c, n, interval, reach, tolerance);
  case 2:
    return ClearOf_OfDegree<2>(c, n, interval, reach, tolerance);
  case 3:
    return ClearOf_OfDegree<3>(c, n, interval, reach, tolerance);
  case 4:
    return ClearOf_OfDegree<4>(c, n, interval, reach, tolerance);
  case 5:
    return ClearOf_OfDegree<5>(c, n, interval, reach, tolerance);
  case 6:
    return ClearOf_OfDegree<6>(c, n, interval, reach, tolerance);
  case 7:
    return ClearOf_OfDegree<7>(c, n, interval, reach, tolerance);
  case 8:
    return ClearOf_OfDegree<8>(c, n, interval, reach, tolerance);
  default:
    return ClearOf_OfDegree<0>(c, n, interval, reach, tolerance);
  }
}

// The multiple-root check of f (degree n, 2 <= n <= ShortcutDegree, over an interval of
// positive width; first its derivative, not identically 0) provably changes nothing. A
// critical point c counts only where |f(c)| <= functionTolerance, and every point a search
// over the interval reports lies within SearchReach of it. So either f keeps clear of the
// tolerance there, or the derivative keeps clear of the function tolerance of its own
// search there: that search then discards its root box at once (no point), and the check
// of the derivative adds none (a point of it counts only where the derivative is within
// that tolerance).
bool MergeCannotChange(double const* f, double const* first, int n, Interval const& interval,
                       double functionTolerance)
{
  double const reach = SearchReach(interval);
  if (ClearOf(f, n, interval, reach, functionTolerance))
    return true;
  Interval bound;
  Bezier::Extents(first, nullptr, n - 1, 1, bound);
  double const tolerance = SearchFunctionTolerance(bound.Min(), bound.Max());
  if (bound.Min() - tolerance <= 0.0 && bound.Max() + tolerance >= 0.0)
    return false;
  return ClearOf(first, n - 1, interval, reach, tolerance);
}

} // namespace

bool PolynomialSystem::Set_MergeShortcut(bool enabled)
{
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  bool const previous = system->mergeShortcut_;
  system->mergeShortcut_ = enabled;
  return previous;
}

bool PolynomialSystem::Set_ResultReuse(bool enabled)
{
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  bool const previous = system->resultReuse_;
  system->resultReuse_ = enabled;
  return previous;
}

long PolynomialSystem::Inquire_ResultReuses()
{
  PolynomialSystem const* system = ThreadSolver<PolynomialSystem>::Inquire();
  return system ? system->resultReuses_ : 0;
}

long PolynomialSystem::Inquire_MergeShortcuts()
{
  PolynomialSystem const* system = ThreadSolver<PolynomialSystem>::Inquire();
  return system ? system->shortcutsTaken_ : 0;
}

bool PolynomialSystem::FindRoots(double const* coefficients, int degree, Interval const& interval, double* roots,
                                 int* count, int* multiplicities, bool warn)
{
  *count = 0;
  // The caller's buffer holds degree roots, and the first result is always stored.
  if (degree < 1)
    return false;
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  if (!system)
    return false;
  RootCache* cache = nullptr;
  if (system->resultReuse_ && degree <= RootCache::MaxDegree)
  {
    if (!system->results_)
      system->results_.reset(new (std::nothrow) RootCache());
    cache = system->results_.get();
  }
  if (!cache)
    return Search(system, coefficients, degree, interval, roots, count, multiplicities, warn, nullptr);
  bool const shortcut = system->mergeShortcut_;
  SearchTolerances const tolerances;
  int const depth = system->mergeDepth_;
  std::uint64_t const hash = Search_Hash(coefficients, degree, interval, warn, shortcut, depth, tolerances);
  if (RootCache::Entry const* entry =
        Find_Search(*cache, hash, coefficients, degree, interval, warn, shortcut, depth, tolerances))
  {
    system->resultReuses_++;
    // The slots the search wrote, beyond the count too (the check of multiple roots leaves
    // values there when it merges roots).
    for (int i = 0; i < entry->rootsWritten; i++)
      roots[i] = entry->roots[i];
    if (multiplicities)
      for (int i = 0; i < entry->multiplicitiesWritten; i++)
        multiplicities[i] = entry->multiplicities[i];
    *count = entry->count;
    return entry->count > 0;
  }
  // The multiplicities are worked out whether the caller asks for them or not.
  int own[RootCache::MaxDegree];
  int* const kept = multiplicities ? multiplicities : own;
  // What the search read, as it was (the caller's arrays may share storage with the roots).
  double read[RootCache::MaxDegree + 1];
  for (int i = 0; i <= degree; i++)
    read[i] = coefficients[i];
  Interval const range = interval;
  std::uint64_t const messages = ThreadMessageCount::Inquire();
  int written[2] = {0, 0};
  bool const found = Search(system, coefficients, degree, interval, roots, count, kept, warn, written);
  if (ThreadMessageCount::Inquire() == messages)
    Keep_Search(*cache, hash, read, degree, range, warn, shortcut, depth, tolerances, roots, kept, *count, written);
  return found;
}

bool PolynomialSystem::Search(PolynomialSystem* system, double const* coefficients, int degree,
                              Interval const& interval, double* roots, int* count, int* multiplicities, bool warn,
                              int* written)
{
  // The search records into a buffer of its own with room beyond the degree: the copies of
  // a multiple root may come before a simple root, and the check below merges them. Each
  // depth of nested checks has its buffer (a check searches the derivative meanwhile).
  int const depth = system->mergeDepth_;
  // (All depths at once: a nested search must not move the buffer in use here.)
  if (static_cast<int>(system->buffers_.size()) <= MaxMergeDepth)
    system->buffers_.resize(MaxMergeDepth + 1);
  RootBuffer& buffer = system->buffers_[depth];
  int const room = 3 * degree + 16;
  if (static_cast<int>(buffer.roots.size()) < room)
  {
    buffer.roots.resize(room);
    buffer.multiplicities.resize(room);
  }
  int found = 0;
  system->coefficients_ = coefficients;
  system->roots_ = buffer.roots.data();
  system->degree_ = degree;
  system->capacity_ = 2 * degree + 8;
  system->count_ = &found;
  system->range_ = &interval;
  bool const quiet = system->quiet_;
  system->quiet_ = !warn;
  system->Solve();
  system->quiet_ = quiet;
  double const functionTolerance = system->FunctionTol_;
  for (int i = 0; i < found; i++)
    buffer.multiplicities[i] = 1;
  if (degree >= 2 && !(interval.Width() <= 0.0) && depth < MaxMergeDepth &&
      !system->Skip_Merge(coefficients, degree, interval, functionTolerance))
    Merge_MultipleRoots(coefficients, degree, interval, functionTolerance, buffer.roots.data(), &found,
                        buffer.multiplicities.data());
  if (found > degree)
  {
    if (warn)
      ErrorLoggerBase::LogWarning(CharString("PolynomialSystem::Bezier_FindRoots: Degree roots exceeded\n"));
    found = degree;
  }
  for (int i = 0; i < found; i++)
    roots[i] = buffer.roots[i];
  if (multiplicities)
    for (int i = 0; i < found; i++)
      multiplicities[i] = buffer.multiplicities[i];
  *count = found;
  if (written)
  {
    written[0] = found;
    written[1] = found;
  }
  if (*count > 0)
    return true;
  // A polynomial within the function tolerance over the whole interval is zero to the
  // search's rounding: it has no root that a search could miss.
  bool const zero = std::all_of(coefficients, coefficients + degree + 1,
                                [functionTolerance](double v) { return std::fabs(v) <= functionTolerance; });
  if (warn && coefficients[0] * coefficients[degree] <= 0.0 && !zero)
  {
    CharString text = CharString::Sprintf(
      "PolynomialSystem::Bezier_FindRoots:  Likely missed finding a root in range %s!\n",
      interval.ToCharString().ConstData());
    text.Append(Bezier::ToCharString(coefficients, degree, 1));
    ErrorLoggerBase::LogWarning(text);
  }
  return false;
}

bool PolynomialSystem::Skip_Merge(double const* coefficients, int degree, Interval const& interval,
                                  double functionTolerance)
{
  if (!mergeShortcut_ || degree > ShortcutDegree)
    return false;
  double first[ShortcutDegree];
  Derivative_Into(coefficients, degree, interval, first);
  // A derivative that vanishes everywhere leaves the check nothing to do as well.
  bool const skip = std::all_of(first, first + degree, [](double v) { return v == 0.0; }) ||
                    MergeCannotChange(coefficients, first, degree, interval, functionTolerance);
  if (skip)
    shortcutsTaken_++;
  return skip;
}

namespace
{

// Whether the root r of f joins the multiple root at the critical point c: no value of f
// between them lies beyond the tolerance (beyond |f(r)| where the search accepted r
// further out). Between two points f peaks at an end or at a critical point, so the
// critical points strictly between are checked, and evenly spaced samples as well in case
// the derivative's search lost one.
bool Joins(std::vector<double> const& f, Interval const& interval, double r, double c, double tolerance,
           double const* critical, int found)
{
  double const low = std::min(r, c), high = std::max(r, c);
  if (!(high > low))
    return true;
  double const limit = tolerance + std::fabs(Bezier_Value(f, interval, r));
  for (int j = 0; j < found; j++)
    if (critical[j] > low && critical[j] < high && !(std::fabs(Bezier_Value(f, interval, critical[j])) <= limit))
      return false;
  constexpr int samples = 16;
  for (int j = 1; j < samples; j++)
    if (!(std::fabs(Bezier_Value(f, interval, low + (high - low) * j / samples)) <= limit))
      return false;
  return true;
}

} // namespace

int PolynomialSystem::Merge_MultipleRoots(double const* coefficients, int degree, Interval const& interval,
                                          double functionTolerance, double* roots, int* count, int* multiplicities)
{
  int largest = *count;
  std::vector<double> const f(coefficients, coefficients + degree + 1);
  std::vector<double> const first = Bezier_Derivative(f, interval);
  // The derivative vanishes everywhere: nothing to tell apart.
  if (std::all_of(first.begin(), first.end(), [](double v) { return v == 0.0; }))
    return largest;
  // The tolerance scales with the coefficients: a polynomial k g has the roots of g.
  double scale = 0.0;
  for (double v : f)
    scale = std::max(scale, std::fabs(v));
  double const tolerance = std::min(functionTolerance, MergeTolerance * scale);
  std::vector<double> critical(degree - 1 > 0 ? degree - 1 : 1);
  std::vector<int> order(critical.size(), 1);
  int found = 0;
  PolynomialSystem* system = CreateOrDestroyInstance(false);
  // The search of the derivative checks its own multiple roots in turn, to a bounded depth
  // (beyond it a root of the derivative counts as simple).
  system->mergeDepth_++;
  FindRoots(first.data(), degree - 1, interval, critical.data(), &found, order.data(), false);
  system->mergeDepth_--;
  // The buffer has room for 3 degree + 16 roots: the search leaves at most 2 degree + 8,
  // and each critical point adds at most one.
  std::vector<int> multiplicity(std::max(degree, *count + found + 1), 1);
  if (multiplicities)
    for (int i = 0; i < *count; i++)
      multiplicity[i] = multiplicities[i];
  for (int k = 0; k < found; k++)
  {
    double const c = critical[k];
    if (!(std::fabs(Bezier_Value(f, interval, c)) <= tolerance))
      continue;
    // The roots of the cluster give way to c.
    int kept = 0, at = -1, joined = 0;
    for (int i = 0; i < *count; i++)
    {
      if (Joins(f, interval, roots[i], c, tolerance, critical.data(), found))
      {
        joined = std::max(joined, multiplicity[i]);
        continue;
      }
      if (at < 0 && roots[i] > c)
        at = kept;
      roots[kept] = roots[i];
      multiplicity[kept] = multiplicity[i];
      kept++;
    }
    if (at < 0)
      at = kept;
    for (int i = kept; i > at; i--)
    {
      roots[i] = roots[i - 1];
      multiplicity[i] = multiplicity[i - 1];
    }
    roots[at] = c;
    // A root of multiplicity m of the derivative is one of m + 1 here (the first
    // derivative that does not vanish at c is the (m + 1)-th).
    multiplicity[at] = std::min(degree, std::max(joined, order[k] + 1));
    *count = kept + 1;
    largest = std::max(largest, *count);
  }
  if (multiplicities)
    for (int i = 0; i < *count; i++)
      multiplicities[i] = multiplicity[i];
  return largest;
}

bool PolynomialSystem::AllocBezierStacks()
{
  if (degree_ > allocatedDegree_)
  {
    for (auto& box : Intervals_)
      static_cast<PolynomialSystemInterval*>(box.get())->Reserve(degree_);
    basis_.Resize(degree_ + 1);
    allocatedDegree_ = degree_;
  }
  return true;
}

NonLinearSystemInterval* PolynomialSystem::Create_Interval() const
{
  // Owned by the pool from here on.
  return new PolynomialSystemInterval(this, allocatedDegree_ + 1);
}

void PolynomialSystem::InitIntervalList(NonLinearSystemInterval* rootBox)
{
  AllocBezierStacks();
  auto* root = static_cast<PolynomialSystemInterval*>(rootBox);
  Interval const& range = *range_;
  root->Load(coefficients_, degree_, range);
  // Every box of the search has the root's degree.
  ScalarFunction_ = PolynomialSystemInterval::Scalar_Function(degree_);

  double const eps = Tolerance::DivideByZero_;
  double const width = range.Width();
  Interval const bounds = root->Inquire_FunctionBounds(0);
  FunctionTol_ = SearchFunctionTolerance(bounds.Min(), bounds.Max());
  SlopeTol_ = SearchSlopeTolerance(bounds.Min(), bounds.Max(), SlopeTol_);
  JacobianTol_[0] = FunctionTol_ / width;
  RadiusTol_[0] = eps;
  if (2.0 * eps > width / 2.0)
    RadiusTol_[0] = width / 4.0;
  NewtonTol_[0] = Tolerance::Convergence;
}

bool PolynomialSystem::Record_Root(double x, double tolerance, int degree, double* roots, int* count)
{
  if (*count == 0)
  {
    roots[0] = x;
    *count = 1;
    return true;
  }
  if (!(x > roots[*count - 1] + tolerance))
    return false;
  if (*count >= degree)
  {
    ErrorLoggerBase::LogWarning(CharString("PolynomialSystem::Bezier_FindRoots: Degree roots exceeded\n"));
    return false;
  }
  roots[*count] = x;
  *count += 1;
  return true;
}

double PolynomialSystem::Polish(double x) const
{
  // The search ends its iteration with a slope fixed over the box, and may hand over a
  // point where it stopped short: where |f| still exceeds the function tolerance, full
  // Newton steps on the polynomial follow while they reduce |f| (at most 32).
  Interval const& range = *range_;
  double const width = range.Width();
  if (!(width > 0.0))
    return x;
  // The check first, without allocating: de Casteljau's steps on a copy on the stack.
  if (degree_ <= ShortcutDegree)
  {
    double work[ShortcutDegree + 1];
    double const t = (x - range.Min()) / width;
    for (int i = 0; i <= degree_; i++)
      work[i] = coefficients_[i];
    for (int level = 0; level < degree_; level++)
      for (int i = 0; i < degree_ - level; i++)
        work[i] = (1.0 - t) * work[i] + t * work[i + 1];
    if (!(std::fabs(work[0]) > FunctionTol_))
      return x;
  }
  std::vector<double> const f(coefficients_, coefficients_ + degree_ + 1);
  std::vector<double> const first = Bezier_Derivative(f, range);
  double value = Bezier_Value(f, range, x);
  if (!(std::fabs(value) > FunctionTol_))
    return x;
  double const reach = SearchReach(range);
  for (int step = 0; step < 32 && std::fabs(value) > FunctionTol_; step++)
  {
    double const slope = Bezier_Value(first, range, x);
    if (!(slope != 0.0))
      break;
    double const next = x - value / slope;
    if (!(next >= range.Min() - reach && next <= range.Max() + reach))
      break;
    double const nextValue = Bezier_Value(f, range, next);
    if (!(std::fabs(nextValue) < std::fabs(value)))
      break;
    x = next;
    value = nextValue;
  }
  return x;
}

void PolynomialSystem::SaveSolution(double const* x)
{
  // The derivative's search stays quiet: the copies of its multiple roots go by the same
  // check.
  if (quiet_ && *count_ >= capacity_)
  {
    Head_ -= 1;
    return;
  }
  if (Record_Root(Polish(x[0]), RadiusTol_[0], capacity_, roots_, count_))
    Found_ = true;
  Head_ -= 1;
}

} // namespace RQ
