// Adaptive Gauss-Kronrod quadrature with an explicit stack, and its statistics texts.
#include "rq/base/Integration1D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "IntegrationTools.h"
#include "rq/base/ErrorLoggerBase.h"

namespace RQ
{

namespace
{

constexpr unsigned maxPasses = 1000;

// The pieces of the first split are never accepted before they are split again: an
// estimate of the whole range, or of its halves, can agree with the lower-order rule by
// chance when the integrand oscillates on their scale.
constexpr unsigned minimumLevel = 2;

// The 15-point Kronrod rule on [-1, 1] (nodes from the end inwards, the centre last) and
// the 7-point Gauss rule on its odd-numbered nodes.
constexpr double kronrodNodes[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                    0.207784955007898467600689403773245, 0.0};
constexpr double kronrodWeights[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double gaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The rounding that no refinement removes: the error of a rule's sum is a few units of
// the last place of the sum of the magnitudes of its terms.
constexpr double roundingFactor = 50.0 * DBL_EPSILON;

// The share of a piece's integral of |f| beyond which the rules' difference says that they
// have not resolved the integrand (see Estimate).
constexpr double nonAsymptotic = 1e-3;

// A first piece (the levels below are always split and their rules deferred) whose error
// comes within this share of its target has its parent's rule evaluated after all, so that
// the change between the two pieces and their parent bounds its error as it does deeper:
// a weak singularity near the first nodes of a piece can pass the piece's own estimates
// several times below its error, and smooth integrands end far below this share.
constexpr double confirmShare = 1e-2;

// The error hidden between an end of a piece and its outermost node, where neither rule
// looks: the end value against the quadratic through the three outermost nodes on its side
// (x[0] the outermost). A smooth integrand meets it to about the cubic term, which the
// fourth node estimates; a jump or a kink in the gap does not, and then the miss times the
// gap is the error hidden there (else 0).
double HiddenError(double end, double fEnd, double const* x, double const* f)
{
  double const d01 = (f[1] - f[0]) / (x[1] - x[0]), d12 = (f[2] - f[1]) / (x[2] - x[1]),
               d23 = (f[3] - f[2]) / (x[3] - x[2]);
  double const d012 = (d12 - d01) / (x[2] - x[0]), d123 = (d23 - d12) / (x[3] - x[1]);
  double const d0123 = (d123 - d012) / (x[3] - x[0]);
  double const w0 = end - x[0], w1 = end - x[1], w2 = end - x[2];
  double const predicted = f[0] + w0 * (d01 + w1 * d012);
  double const smooth = std::fabs(d0123 * w0 * w1 * w2);
  double scale = std::fabs(fEnd);
  for (int i = 0; i < 4; i++)
    scale = std::max(scale, std::fabs(f[i]));
  double const miss = std::fabs(fEnd - predicted);
  if (!(miss > 64.0 * smooth + 1e-12 * scale))
    return 0.0;
  return miss * std::fabs(w0);
}

// The Legendre polynomials P_10 to P_13 at the Kronrod nodes (on [0, 1], in their order;
// P_k(-t) = (-1)^k P_k(t)), by the three-term recurrence.
struct TailPolynomials
{
  double values[4][8];
  TailPolynomials()
  {
    for (int j = 0; j < 8; j++)
    {
      double const t = kronrodNodes[j];
      double previous = 1.0, current = t;
      for (int k = 2; k <= 13; k++)
      {
        double const next = ((2.0 * k - 1.0) * t * current - (k - 1.0) * previous) / k;
        previous = current;
        current = next;
        if (k >= 10)
          values[k - 10][j] = current;
      }
    }
  }
};

// The Legendre coefficients c_10 to c_13 of the integrand on the piece, each from the
// Kronrod rule's sum. f: the centre, then the pairs from the ends inwards (left, right), as
// Estimate takes them.
void TailCoefficients(double const* f, double* c)
{
  static TailPolynomials const tail;
  for (int k = 0; k < 4; k++)
  {
    double const sign = k % 2 == 0 ? 1.0 : -1.0;
    double sum = kronrodWeights[7] * tail.values[k][7] * f[0];
    for (int j = 0; j < 7; j++)
      sum += kronrodWeights[j] * tail.values[k][j] * (f[2 + 2 * j] + sign * f[1 + 2 * j]);
    c[k] = std::fabs(sum) * (2.0 * (10 + k) + 1.0) / 2.0;
  }
}

// The error that the rules' difference misses where they agree by chance: over a kink or
// a singularity the Legendre coefficients of the integrand on the piece decay slowly, and
// the difference of the two rules, which measures the terms of degree 14 and above, is
// as large as the last coefficients that the 15 nodes resolve unless it cancels. From
// c_10 to c_13 (each pair's larger, for even and odd integrands): the last pair times its
// ratio to the pair before (at most 1), times the half-width. A smooth integrand's coefficients
// fall so fast that this lies below the rules' difference.
double TailError(double const* c, double half)
{
  double const before = std::max(c[0], c[1]), last = std::max(c[2], c[3]);
  if (!(last > 0.0))
    return 0.0;
  return std::fabs(half) * last * std::min(1.0, last / before);
}

// The share of the pair of coefficients before below which the last pair says that the
// coefficients fall geometrically, as a smooth integrand's do (see SlowTailError).
constexpr double slowFall = 0.1;

// The tail that TailError's ratio leaves out where the coefficients fall as slowly as a
// singularity's: the last pair (c_12, c_13) at slowFall of the pair before or above. The
// ratio assumes that they keep falling geometrically beyond degree 13; those of |x - s|^p
// fall like a power of the degree instead, and the terms that both rules miss add up to
// more than the damped tail. A weak singularity (|p| below 0.05) between the second and
// third nodes from an end errs up to 7 times more than the rules, the damped tail and the
// change from the parent say, and at most 2.5 times more than the last pair times the
// half-width, wherever s lies. That product where they fall slowly, else 0.
double SlowTailError(double const* c, double half)
{
  double const before = std::max(c[0], c[1]), last = std::max(c[2], c[3]);
  if (!(last > 0.0) || !(last >= slowFall * before))
    return 0.0;
  return std::fabs(half) * last;
}

} // namespace

Integration1D::Statistics Integration1D::globalStats_;

CharString Integration1D::Statistics::ToCharString(bool all) const
{
  return IntegrationTools::StatisticsText(passes, intervals, maxStackDepth, maxLevel, maxPasses, maxIntervals, calls,
                                          all);
}

Integration1D::Integration1D() : head_(0) {}

Integration1D::~Integration1D() = default;

void Integration1D::Evaluate_Points(double const* x, double* f, int n)
{
  for (int i = 0; i < n; i++)
    f[i] = Evaluate(x[i]);
}

void Integration1D::Estimate(double a, double b, double tolerance, unsigned level, Record& record)
{
  double const centre = 0.5 * (a + b);
  double const half = 0.5 * (b - a);
  // The points: the centre, then the pairs about it from the ends inwards, then the ends
  // whose values the parent did not give.
  double x[17], f[17];
  x[0] = centre;
  for (int j = 0; j < 7; j++)
  {
    double const dx = half * kronrodNodes[j];
    x[1 + 2 * j] = centre - dx;
    x[2 + 2 * j] = centre + dx;
  }
  int n = 15;
  for (int side = 0; side < 2; side++)
    if (!record.endKnown[side])
      x[n++] = side == 0 ? a : b;
  Evaluate_Points(x, f, n);
  n = 15;
  for (int side = 0; side < 2; side++)
  {
    if (!record.endKnown[side])
      record.ends[side] = f[n++];
    record.endKnown[side] = true;
  }
  double const fc = f[0];
  double kronrod = kronrodWeights[7] * fc;
  double gauss = gaussWeights[3] * fc;
  double magnitude = kronrodWeights[7] * std::fabs(fc);
  for (int j = 0; j < 7; j++)
  {
    double const f1 = f[1 + 2 * j];
    double const f2 = f[2 + 2 * j];
    kronrod += kronrodWeights[j] * (f1 + f2);
    magnitude += kronrodWeights[j] * (std::fabs(f1) + std::fabs(f2));
    if (j % 2 == 1)
      gauss += gaussWeights[j / 2] * (f1 + f2);
  }
  // The outermost four nodes on each side, outermost first.
  double const left[4] = {x[1], x[3], x[5], x[7]}, leftValues[4] = {f[1], f[3], f[5], f[7]};
  double const right[4] = {x[2], x[4], x[6], x[8]}, rightValues[4] = {f[2], f[4], f[6], f[8]};
  double const hidden =
    HiddenError(a, record.ends[0], left, leftValues) + HiddenError(b, record.ends[1], right, rightValues);
  record.a = a;
  record.b = b;
  record.centre = fc;
  record.estimate = kronrod * half;
  record.magnitude = magnitude * std::fabs(half);
  double c[4];
  TailCoefficients(f, c);
  record.error = std::max(std::fabs((kronrod - gauss) * half), TailError(c, half)) + hidden;
  record.slowTail = SlowTailError(c, half);
  // Rules that differ by more than nonAsymptotic of the integral of |f| have not resolved
  // the integrand. Where that comes with a peak inside the piece above the integrand at
  // both ends (an integrable singularity inside), the nodes miss the peak and the error
  // can be as large as that integral and more; across a jump, whose sides are level with
  // the ends, the rules' difference is a fair measure.
  if (record.error > nonAsymptotic * record.magnitude)
  {
    double peak = 0.0;
    for (int i = 0; i < 15; i++)
      peak = std::max(peak, std::fabs(f[i]));
    if (peak > 1.05 * std::max(std::fabs(record.ends[0]), std::fabs(record.ends[1])))
      record.error = std::max(record.error, 2.0 * record.magnitude);
  }
  record.tolerance = tolerance;
  record.level = level;
  record.estimated = true;
}

void Integration1D::Stack_Record(double a, double b, double tolerance, unsigned level, bool defer,
                                 EndValues const& ends, Record& record)
{
  for (int side = 0; side < 2; side++)
  {
    record.endKnown[side] = ends.known[side];
    record.ends[side] = ends.values[side];
  }
  if (!defer || level >= minimumLevel)
  {
    Estimate(a, b, tolerance, level, record);
    return;
  }
  record.a = a;
  record.b = b;
  record.tolerance = tolerance;
  record.level = level;
  record.estimated = false;
}

Error Integration1D::InitTopInterval()
{
  Start(false);
  return Error::No_errors;
}

Error Integration1D::SplitTopInterval()
{
  Split(false);
  return Error::No_errors;
}

void Integration1D::Start(bool defer)
{
  maxLevel_ = relative_ ? IntegrationTools::LevelLimit(tolerance_, 32) : 32;
  sum_ = 0.0;
  head_ = 0;
  Stack_Record(range_->Min(), range_->Max(), relative_ ? 0.0 : tolerance_, 0, defer, EndValues{}, stack_[0]);
}

double Integration1D::Target(Record const& r) const
{
  // In relative mode an integral that is zero up to the rounding of the integrand has no
  // relative accuracy: the floor that the integrand states, shared by width, ends it.
  double const width = std::fabs(range_->Max() - range_->Min()) > 0.0 ? range_->Max() - range_->Min() : 1.0;
  double const share = relative_ ? zeroFloor_ * (r.b - r.a) / width : 0.0;
  return std::max(relative_ ? std::max(std::fabs(r.estimate) * tolerance_, share) : r.tolerance,
                  roundingFactor * r.magnitude);
}

bool Integration1D::SlowTail_WithinTarget(Record const& r) const
{
  // A first piece holds about a quarter of the tolerance, so an error several times what
  // its rules claim makes the whole miss it; deeper pieces hold an eighth of it or less
  // (in relative mode about that for an integrand of nearly even size, as a weak
  // singularity is), within which the rules' shortfall stays.
  return r.level != minimumLevel || r.slowTail <= Target(r);
}

void Integration1D::Split(bool defer)
{
  Record const parent = stack_[head_];
  double const m = 0.5 * (parent.a + parent.b);
  double const tolerance = relative_ ? 0.0 : parent.tolerance / 2.0;
  // The children's ends: the parent's, and its centre where its rule was evaluated.
  EndValues left, right;
  left.known[0] = parent.endKnown[0];
  left.values[0] = parent.ends[0];
  left.known[1] = right.known[0] = parent.estimated;
  left.values[1] = right.values[0] = parent.centre;
  right.known[1] = parent.endKnown[1];
  right.values[1] = parent.ends[1];
  Stack_Record(parent.a, m, tolerance, parent.level + 1, defer, left, stack_[head_]);
  Stack_Record(m, parent.b, tolerance, parent.level + 1, defer, right, stack_[head_ + 1]);
  // The halves' sum against the parent's estimate is the parent's own error, which on a
  // smooth integrand lies far below the halves' rule differences; near a singularity or a
  // kink it does not, and the two rules of a half can then agree by chance. The half whose
  // errors are larger (the one that holds the singularity) claims no less error than twice
  // that change (a singularity |x|^p with p above -0.4 gains at least a factor 1.5 a
  // split, and its half keeps the error times 1 / (factor - 1)); where neither half's
  // errors come near the change, they cannot tell which of them holds it, and both claim
  // it (a smooth half is accepted after one more split).
  Record& first = stack_[head_];
  Record& second = stack_[head_ + 1];
  double parentEstimate = parent.estimate;
  bool parentEstimated = parent.estimated;
  if (!parentEstimated && first.estimated && second.estimated &&
      (first.error > confirmShare * Target(first) || second.error > confirmShare * Target(second)))
  {
    Record confirm = parent;
    Estimate(parent.a, parent.b, parent.tolerance, parent.level, confirm);
    parentEstimate = confirm.estimate;
    parentEstimated = true;
  }
  if (parentEstimated && first.estimated && second.estimated)
  {
    double const change = 2.0 * std::fabs(first.estimate + second.estimate - parentEstimate);
    Record& holder = first.error >= second.error ? first : second;
    if (holder.error < 0.25 * change)
    {
      first.error = std::max(first.error, change);
      second.error = std::max(second.error, change);
    }
    else
      holder.error = std::max(holder.error, change);
  }
  head_++;
}

Error Integration1D::Integrate(Interval const& range, double tolerance, bool relative, double* result)
{
  *result = 0.0;
  range_ = &range;
  tolerance_ = tolerance;
  relative_ = relative;
  // The range and its halves are split unless a limit of work ends the run first, so their
  // rules are evaluated only then, or where a quarter's error comes near its target (see
  // confirmShare): a run that accepts its quarters at once evaluates only them.
  Start(true);

  IntegrationTools::RefinementLimits limits("Integration1D");
  double error = 0.0;
  double rounding = 0.0;
  double scale = 0.0; // the sum of the accepted pieces' |estimate|
  while (head_ >= 0)
  {
    Record& r = stack_[head_];
    stats_.passes++;
    stats_.maxStackDepth = std::max(stats_.maxStackDepth, static_cast<unsigned>(head_ + 1));

    bool accept = false;
    if (!r.estimated) // below minimumLevel
    {
      accept = r.level >= maxLevel_ ||
               limits.Accept(static_cast<long>(stats_.passes) + head_, static_cast<long>(maxPasses),
                             head_ > stackSize_ - 2, stackSize_);
      if (accept)
        Estimate(r.a, r.b, r.tolerance, r.level, r);
    }
    else
    {
      accept = (r.level >= minimumLevel && r.error <= Target(r) && SlowTail_WithinTarget(r)) ||
               r.level >= maxLevel_ ||
               limits.Accept(static_cast<long>(stats_.passes) + head_, static_cast<long>(maxPasses),
                             head_ > stackSize_ - 2, stackSize_);
    }
    if (!accept)
    {
      Split(true);
      continue;
    }
    sum_ += r.estimate;
    scale += std::fabs(r.estimate);
    error += r.error;
    rounding += roundingFactor * r.magnitude;
    stats_.intervals++;
    stats_.maxLevel = std::max(stats_.maxLevel, r.level);
    head_--;
  }
  *result = sum_;
  // Pieces accepted at the deepest level have not met their own targets: the call still
  // succeeds when the errors of all pieces together meet the tolerance.
  if (limits.Code() != Error::No_errors)
    return limits.Code();
  // An integrand infinite at a node (a singularity met exactly) makes the sum and its
  // error infinite, and every target with them: no tolerance was met.
  if (!std::isfinite(sum_) || !std::isfinite(error))
    return Error::Not_converging;
  // The errors of all pieces together meet the tolerance (in relative mode times the sum
  // of the pieces' |estimate|, the result itself for an integrand of one sign, never below
  // the integrand's floor), or the call has not converged.
  double const allowed = relative_ ? std::max(tolerance_ * scale, zeroFloor_) : tolerance_;
  return error <= allowed + rounding ? Error::No_errors : Error::Not_converging;
}

CharString Integration1D::Statistics_ToCharString() const
{
  CharString text("====> Integration1D Statistics <====\n");
  text += CharString::Sprintf("  Limits - %s\n", range_ ? range_->ToCharString().ConstData() : "");
  text += CharString::Sprintf("  Max level (specified)\t= %u\n", maxLevel_);
  text += CharString::Sprintf("  Area tol (%s)\t= %f\n", relative_ ? "rel" : "abs", tolerance_);
  text += CharString::Sprintf("  Area\t\t\t= %g\n", sum_);
  text += stats_.ToCharString(false);
  text += IntegrationTools::Rule(36);
  return text;
}

void Integration1D::Print_Stats_Global()
{
  IntegrationTools::PrintGlobalReport("Integration1D", globalStats_.ToCharString(true));
}

} // namespace RQ
