// Adaptive Simpson quadrature with an explicit stack, and its statistics texts.
#include "rq/base/Integration1D.h"

#include <algorithm>
#include <cmath>

#include "IntegrationTools.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Tolerance.h"

namespace RQ
{

namespace
{

constexpr unsigned maxPasses = 1000;

double Simpson(double a, double b, double fa, double fm, double fb)
{
  return (b - a) * (fa + 4.0 * fm + fb) / 6.0;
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

Error Integration1D::InitTopInterval()
{
  maxLevel_ = relative_ ? IntegrationTools::LevelLimit(tolerance_, 32) : 32;
  sum_ = 0.0;
  head_ = 0;
  Record& r = stack_[0];
  r.a = range_->Min();
  r.b = range_->Max();
  r.fa = Evaluate(r.a);
  r.fm = Evaluate((r.a + r.b) / 2.0);
  r.fb = Evaluate(r.b);
  r.estimate = Simpson(r.a, r.b, r.fa, r.fm, r.fb);
  r.tolerance = relative_ ? 0.0 : tolerance_;
  r.level = 0;
  return Error::No_errors;
}

Error Integration1D::SplitTopInterval()
{
  Record& left = stack_[head_];
  left.level++;
  if (!relative_)
    left.tolerance /= 2.0;
  double const m = (left.a + left.b) / 2.0;
  Record& right = stack_[head_ + 1];
  right.a = m;
  right.b = left.b;
  right.fa = left.fm;
  right.fm = rightQuarter_;
  right.fb = left.fb;
  right.estimate = rightHalf_;
  right.tolerance = left.tolerance;
  right.level = left.level;
  left.b = m;
  left.fb = left.fm;
  left.fm = leftQuarter_;
  left.estimate = leftHalf_;
  head_++;
  return Error::No_errors;
}

Error Integration1D::Integrate(Interval const& range, double tolerance, bool relative, double* result)
{
  *result = 0.0;
  range_ = &range;
  tolerance_ = tolerance;
  relative_ = relative;
  floor_ = Tolerance::DivideByZero_;
  Error const init = InitTopInterval();
  if (init != Error::No_errors)
    return init;

  IntegrationTools::RefinementLimits limits("Integration1D");
  while (head_ >= 0)
  {
    Record const& r = stack_[head_];
    double const m = (r.a + r.b) / 2.0;
    leftQuarter_ = Evaluate((r.a + m) / 2.0);
    rightQuarter_ = Evaluate((m + r.b) / 2.0);
    leftHalf_ = Simpson(r.a, m, r.fa, leftQuarter_, r.fm);
    rightHalf_ = Simpson(m, r.b, r.fm, rightQuarter_, r.fb);
    double const S2 = leftHalf_ + rightHalf_;
    double const target = std::max(relative_ ? std::fabs(S2) * tolerance_ : r.tolerance, floor_);
    stats_.passes++;
    stats_.maxStackDepth = std::max(stats_.maxStackDepth, static_cast<unsigned>(head_ + 1));

    bool const accept = std::fabs(S2 - r.estimate) <= target || r.level >= maxLevel_ ||
                        limits.Accept(static_cast<long>(stats_.passes) + head_, static_cast<long>(maxPasses),
                                      head_ > stackSize_ - 2, stackSize_);
    if (!accept)
    {
      SplitTopInterval();
      continue;
    }
    sum_ += S2;
    stats_.intervals++;
    stats_.maxLevel = std::max(stats_.maxLevel, r.level);
    head_--;
  }
  *result = sum_;
  return limits.Code();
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
