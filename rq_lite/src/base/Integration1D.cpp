// Adaptive Gauss-Kronrod quadrature with an explicit stack, and its statistics texts.
#include "rq/base/Integration1D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "IntegrationTools.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Tolerance.h"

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
  record.error = std::fabs((kronrod - gauss) * half) + hidden;
  record.magnitude = magnitude * std::fabs(half);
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
  // rules differ more (the one that holds the singularity) claims no less error than twice
  // that change (a singularity |x|^p with p above -0.4 gains at least a factor 1.5 a
  // split, and its half keeps the error times 1 / (factor - 1)).
  Record& first = stack_[head_];
  Record& second = stack_[head_ + 1];
  if (parent.estimated && first.estimated && second.estimated)
  {
    double const change = 2.0 * std::fabs(first.estimate + second.estimate - parent.estimate);
    Record& holder = first.error >= second.error ? first : second;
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
  // rules are evaluated only then: a run that accepts its quarters evaluates only them.
  Start(true);

  IntegrationTools::RefinementLimits limits("Integration1D");
  double const width = std::fabs(range.Max() - range.Min()) > 0.0 ? range.Max() - range.Min() : 1.0;
  double error = 0.0;
  double rounding = 0.0;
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
      // In relative mode an integral that is zero up to the rounding of the integrand has no
      // relative accuracy: the tolerance times DivideByZero_, shared by width, ends it.
      double const share = relative_ ? tolerance_ * Tolerance::DivideByZero_ * (r.b - r.a) / width : 0.0;
      double const target =
        std::max(relative_ ? std::max(std::fabs(r.estimate) * tolerance_, share) : r.tolerance,
                 roundingFactor * r.magnitude);
      accept = (r.level >= minimumLevel && r.error <= target) || r.level >= maxLevel_ ||
               limits.Accept(static_cast<long>(stats_.passes) + head_, static_cast<long>(maxPasses),
                             head_ > stackSize_ - 2, stackSize_);
    }
    if (!accept)
    {
      Split(true);
      continue;
    }
    sum_ += r.estimate;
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
  // The errors of all pieces together meet the tolerance (times the result in relative
  // mode, never below the relative mode's floor by width), or the call has not converged.
  double const allowed = relative_ ? std::max(tolerance_ * std::fabs(sum_), tolerance_ * Tolerance::DivideByZero_)
                                   : tolerance_;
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
