// CurveProjectCoarseMapping: sampling the second curve, projecting the samples onto the
// first through projection trees, unwrapping periodic parameters and checking that the
// mapping is single-valued.
#include "rq/surfaces/CurveProjectCoarseMapping.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Curve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"

namespace RQ
{

namespace
{

// The threshold rule's entry step: a threshold other than 0 clears the flag.
void Reset_Exceeded(double threshold, bool* exceeded)
{
  if (threshold != 0.0 && exceeded)
    *exceeded = false;
}

// Whether the threshold rule has ended the operation; with threshold 0 the flag is the
// caller's and never looked at.
bool Exceeded(double threshold, bool const* exceeded)
{
  return threshold != 0.0 && exceeded && *exceeded;
}

char const* Closure_Text(Curve const* curve)
{
  return curve->Inquire_Closed() ? "closed" : "open";
}

} // namespace

// Errors come back through the pointer, and a failed step skips those after it, so the tree over
// the first curve is built only once the parameter ranges are known. A null interval2 means the
// whole second curve. No reverse tree is made here, since many mappings never need one.
CurveProjectCoarseMapping::CurveProjectCoarseMapping(Curve const* curve1, Curve const* curve2,
                                                     Interval const* interval2, Error* error)
  : curve1_(curve1), curve2_(curve2), projectionTree_(false, false)
{
  *error = Error::No_errors;
  Error status = curve1_->Inquire_Limits(limits1_);
  if (interval2)
    interval2_ = *interval2;
  else if (status == Error::No_errors)
    status = curve2_->Inquire_Limits(interval2_);
  if (status == Error::No_errors)
    status = GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&projectionTree_, curve1_);
  *error = status;
}

// Fills samples_ in order along the second curve: anchors first, then samples between them.
// Passing the threshold is not an error: the call returns No_errors with the flag set, and
// samples_ may then be partial or empty.
Error CurveProjectCoarseMapping::Generate_Mapping(int total, int perSpan, double threshold, bool* exceeded)
{
  Reset_Exceeded(threshold, exceeded);
  samples_.Clear();
  // Project_Sample only replaces this record when a larger distance turns up, so a maximum left
  // from an earlier call would hide the new one.
  maximum_.Invalidate();

  Array<IsectProjPoint> anchors;
  Error error = EvaluateAndProject_Discontinuities(curve2_, interval2_, false, threshold, exceeded, anchors);
  if (error != Error::No_errors || Exceeded(threshold, exceeded))
    return error;
  // Has to precede the reverse pass, which looks for breaks of the first curve only inside
  // coverage_.
  Compute_CoverageInterval(anchors);

  if (Perform_ReverseProjections(anchors.Size()))
  {
    if ((error = Build_ReverseProjectionBSPTree()) != Error::No_errors)
      return error;
    Array<IsectProjPoint> carried;
    error = EvaluateAndProject_Discontinuities(curve1_, coverage_, true, threshold, exceeded, carried);
    if (error != Error::No_errors || Exceeded(threshold, exceeded))
      return error;
    anchors += carried;
    // Carried points were appended behind the last anchor, whatever their parameters. The sampling
    // step treats neighbours in the array as the two ends of a span, so it relies on the merged
    // list being in order along the second curve.
    IsectProjPoint::Array_RemoveDuplicates(anchors, true, Tolerance::SamePoint_);
  }

  error = EvaluateAndProject_Samples(anchors, total, perSpan, threshold, exceeded);
  if (error != Error::No_errors)
    return error;
  // Unwrapping moves the first curve's parameters, so coverage and direction are computed again
  // from the moved values. Both are skipped when the threshold ended the sampling early.
  if (!Exceeded(threshold, exceeded) && Inquire_Periodic1())
  {
    Alias_PeriodicProjections();
    Compute_CoverageInterval(samples_);
  }
  return Error::No_errors;
}

// The answer is worked out once and kept, along with period1_. A curve that is closed but not
// reported as periodic counts as periodic too, with its full parameter limits as the period.
bool CurveProjectCoarseMapping::Inquire_Periodic1() const
{
  if (periodKnown_)
    return periodic1_;
  periodKnown_ = true;
  if (curve1_->Inquire_Periodic(&period1_))
  {
    periodic1_ = true;
  }
  else if (curve1_->Inquire_Closed())
  {
    periodic1_ = true;
    period1_ = limits1_;
  }
  return periodic1_;
}

// Appends one record: end1 is the nearest place on the first curve, end2 the sample on the second.
// The record is stored before the threshold test, so the sample that passes the threshold is the
// last one in output.
Error CurveProjectCoarseMapping::Project_Sample(Vector3D const& point, double s, double threshold,
                                                bool* exceeded, Array<IsectProjPoint>& output, bool* stop)
{
  *stop = false;
  IsectProjPoint record;
  Error const error = projectionTree_.Compute_CoordMinimumDistance(point, nullptr, nullptr, &record);
  if (error != Error::No_errors)
    return error;
  record.end2.entity = curve2_;
  record.end2.s[0] = s;
  output.Append(record);
  if (record.distance > maximum_.distance)
  {
    maximum_ = record;
    // Testing only at a new maximum is enough, because a smaller distance cannot be the first to
    // pass. With threshold 0.5 and distances 0.2, 0.4, 0.3, 0.7, the fourth sample stops the run.
    // A negative threshold never stops it.
    if (threshold > 0.0 && record.distance > threshold)
    {
      if (exceeded)
        *exceeded = true;
      *stop = true;
    }
  }
  return Error::No_errors;
}

// Projects the ends of the range and the breaks between them. With reverse set, curve is the first
// curve: each point is carried onto the second curve and projected back from there, so every
// record still starts from a point on the second curve. The reverse tree must be built beforehand.
Error CurveProjectCoarseMapping::EvaluateAndProject_Discontinuities(Curve const* curve, Interval const& range,
                                                                    bool reverse, double threshold,
                                                                    bool* exceeded,
                                                                    Array<IsectProjPoint>& output)
{
  Reset_Exceeded(threshold, exceeded);
  output.Clear();

  Array<double> found;
  curve->Inquire_Discontinuities(found, nullptr);
  // Breaks within a thousandth of the width from either end are dropped, as the ends are added
  // anyway. For a range of 0 to 10 the margin is 0.01, so a break at 0.005 goes and one at 0.02
  // stays.
  double const margin = range.Width() / 1000.0;
  Array<double> parameters;
  parameters.Append(range.Min());
  for (double const t : found)
    if (t >= range.Min() + margin && t <= range.Max() - margin)
      parameters.Append(t);
  parameters.Append(range.Max());

  output.Reserve(parameters.Size());
  for (double const t : parameters)
  {
    Vector3D point;
    Error error = curve->Evaluate(t, point);
    if (error != Error::No_errors)
      return error;
    double s = t;
    if (reverse)
    {
      IsectProjPoint carried;
      error = Inquire_ReverseProjectionTree().Compute_CoordMinimumDistance(point, nullptr, nullptr, &carried);
      if (error != Error::No_errors)
        return error;
      point = carried.end1.P;
      s = carried.end1.s[0];
    }
    // The reverse tree holds the whole second curve, so a carried point can land outside the
    // interval being mapped.
    if (s < interval2_.Min() || s > interval2_.Max())
      continue;
    bool stop = false;
    if ((error = Project_Sample(point, s, threshold, exceeded, output, &stop)) != Error::No_errors || stop)
      return error;
  }
  return Error::No_errors;
}

Error CurveProjectCoarseMapping::EvaluateAndProject_Samples(Array<IsectProjPoint> const& anchors, int total,
                                                            int perSpan, double threshold, bool* exceeded)
{
  Reset_Exceeded(threshold, exceeded);
  int const count = anchors.Size();
  // The total is shared among the count - 1 spans, with perSpan as the lower bound. With total
  // 100, perSpan 10 and 5 anchors, n is 25 and is then raised to 26, giving up to 25 samples
  // inside each span. An even n puts one sample at the middle of the span.
  int n = count > 2 ? total / (count - 1) : total;
  n = std::max(n, perSpan);
  if (n > 1 && n % 2 == 1)
    n++;
  double const near = 10.0 * Tolerance::SamePoint_;

  // Every anchor and at most n - 1 samples in each span between two.
  if (count > 0)
    samples_.Reserve(samples_.Size() + count + (count - 1) * std::max(n - 1, 0));
  for (int k = 0; k < count; k++)
  {
    samples_.Append(anchors[k]);
    if (k == count - 1)
      break;
    double const from = anchors[k].end2.s[0];
    double const to = anchors[k + 1].end2.s[0];
    for (int i = 1; i < n; i++)
    {
      double const f = static_cast<double>(i) / n;
      double const t = f * to + (1.0 - f) * from;
      Vector3D point;
      Error error = curve2_->Evaluate(t, point);
      if (error != Error::No_errors)
        return error;
      // Compares with the last sample kept, not the last one tried, so several tiny steps add up
      // until one is far enough away to keep. The next anchor is tested as well because it is
      // appended right after this span.
      if (point.Distance(samples_[samples_.Size() - 1].end2.P) <= near ||
          point.Distance(anchors[k + 1].end2.P) <= near)
        continue;
      bool stop = false;
      if ((error = Project_Sample(point, t, threshold, exceeded, samples_, &stop)) != Error::No_errors || stop)
        return error;
    }
  }
  return Error::No_errors;
}

// Relies on the samples being in order along the second curve, as only the first and last are
// read. First-curve parameters 8 and 3 give a descending mapping with coverage 3 to 8. An empty
// array leaves the earlier values in place.
void CurveProjectCoarseMapping::Compute_CoverageInterval(Array<IsectProjPoint> const& samples)
{
  if (samples.IsEmpty())
    return;
  double const a = samples[0].end1.s[0];
  double const b = samples[samples.Size() - 1].end1.s[0];
  descending_ = a > b;
  coverage_ = Interval(std::min(a, b), std::max(a, b));
}

// The reverse pass is worth its second tree when the first curve has an order 0 break inside it,
// or lists more parameters than there are anchors.
bool CurveProjectCoarseMapping::Perform_ReverseProjections(int numAnchors) const
{
  Array<double> parameters;
  Array<int> orders;
  curve1_->Inquire_Discontinuities(parameters, &orders);
  if (Has_C1Discontinuity(parameters, orders))
    return true;
  // A B-spline curve lists the same parameters whether or not it is asked for their
  // orders; any other curve is asked again without them.
  if (!BSplineCurve::Downcast(curve1_))
    curve1_->Inquire_Discontinuities(parameters, nullptr);
  return parameters.Size() > numAnchors;
}

// The first and last entries are skipped as the curve's ends. Orders 0, 1, 0 give false, while 0,
// 0, 0 give true because of the middle one. Fewer than three entries always give false.
bool CurveProjectCoarseMapping::Has_C1Discontinuity(Array<double> const& parameters, Array<int> const& orders)
{
  int const last = std::min(parameters.Size(), orders.Size()) - 1;
  for (int i = 1; i < last; i++)
    if (orders[i] == 0)
      return true;
  return false;
}

bool CurveProjectCoarseMapping::Curve_Inquire_C1Discontinuities(Curve const* curve)
{
  Array<double> parameters;
  Array<int> orders;
  curve->Inquire_Discontinuities(parameters, &orders);
  return Has_C1Discontinuity(parameters, orders);
}

// Creates the tree on first use but leaves it empty; Build_ReverseProjectionBSPTree must fill it
// before it is queried.
ProjectionBSPTree& CurveProjectCoarseMapping::Inquire_ReverseProjectionTree()
{
  if (!reverseProjectionTree_)
    reverseProjectionTree_ = std::make_unique<ProjectionBSPTree>(false, false);
  return *reverseProjectionTree_;
}

Error CurveProjectCoarseMapping::Build_ReverseProjectionBSPTree()
{
  if (reverseTreeBuilt_)
    return Error::No_errors;
  Error const error = GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&Inquire_ReverseProjectionTree(), curve2_);
  // Set only on success, so a later call tries again after a failure, while a finished tree is
  // reused by further mappings.
  reverseTreeBuilt_ = error == Error::No_errors;
  return error;
}

// Works outwards from the middle sample, which stays fixed, moving each parameter to the periodic
// equivalent closest to its already settled neighbour. With a period of 0 to 1, parameters 0.8,
// 0.9, 0.1, 0.2 become -0.2, -0.1, 0.1, 0.2. Results may therefore lie outside the first curve's
// limits.
Error CurveProjectCoarseMapping::Alias_PeriodicProjections()
{
  Inquire_Periodic1();
  int const count = samples_.Size();
  int const h = count / 2;
  for (int k = h - 1; k >= 0; k--)
    samples_[k].end1.s[0] =
      PeriodicGeometry::Compute_ClosestPeriodicParameter(period1_, samples_[k + 1].end1.s[0], samples_[k].end1.s[0]);
  for (int k = h; k < count - 1; k++)
    samples_[k + 1].end1.s[0] =
      PeriodicGeometry::Compute_ClosestPeriodicParameter(period1_, samples_[k].end1.s[0], samples_[k + 1].end1.s[0]);
  return Error::No_errors;
}

// Needs the samples and direction left by Generate_Mapping. Each sample is compared with the last
// one far enough away on the second curve, and the first real reversal is logged and ends the
// check.
bool CurveProjectCoarseMapping::Check_Monotonicity() const
{
  double const near = 10.0 * Tolerance::SamePoint_;
  int a = 0;
  for (int i = 1; i < samples_.Size(); i++)
  {
    IsectProjPoint const& earlier = samples_[a];
    IsectProjPoint const& later = samples_[i];
    double const e = earlier.end2.P.Distance(later.end2.P);
    if (e <= near)
      continue;
    double const g = earlier.end1.P.Distance(later.end1.P);
    bool const inOrder = (later.end1.s[0] > earlier.end1.s[0]) != descending_;
    double const apart = earlier.distance + later.distance;
    // A backward step counts only when the curves are closer together than the samples are spaced
    // on both curves. Distances 0.1 and 0.2 with spacings 0.5 and 0.6 fail, since 0.3 is below
    // both; a spacing of 0.25 on either curve would be tolerated.
    if (!inOrder && apart < g && apart < e)
    {
      Report_NonMonotonicity(earlier, later);
      return false;
    }
    a = i;
  }
  return true;
}

void CurveProjectCoarseMapping::Report_NonMonotonicity(IsectProjPoint const& earlier,
                                                       IsectProjPoint const& later) const
{
  // Both start at 0 because the results of the length calls are not checked and the values are
  // printed regardless. The second curve is measured over the mapped interval only.
  double length2 = 0.0, length1 = 0.0;
  curve2_->Compute_Length(&interval2_, Tolerance::LargeSamePoint_, &length2);
  curve1_->Compute_Length(nullptr, Tolerance::LargeSamePoint_, &length1);
  char const* const name1 = curve1_->Inquire_Description();
  char const* const name2 = curve2_->Inquire_Description();

  CharString text("       :  CurveProjectCurve::Compute_CurveMaximumDistance:  Projections are not monotonic!\n");
  text.Append(CharString::Sprintf("       :  Projecting points from %s %s (length = %f) onto %s %s (length = %f)\n",
                                  Closure_Text(curve2_), name2, length2, Closure_Text(curve1_), name1, length1));
  text.Append(CharString::Sprintf("       :  Coordinate = %s, Max computed distance = %g\n",
                                  later.end1.P.ToCharString().ConstData(), maximum_.distance));
  text.Append(CharString::Sprintf("       :  Distance between samples along Curve #1 (%s) at %f and %f = %g\n",
                                  name1, earlier.end1.s[0], later.end1.s[0], earlier.end1.P.Distance(later.end1.P)));
  text.Append(CharString::Sprintf("       :  Distance between samples along Curve #2 (%s) at %f and %f = %g\n",
                                  name2, earlier.end2.s[0], later.end2.s[0], earlier.end2.P.Distance(later.end2.P)));
  text.Append(CharString::Sprintf("       :  Distance between Curves at current and previous position = %g, %g\n",
                                  later.distance, earlier.distance));
  // Logged before the integrity checks start, so the description of the failure comes ahead of
  // anything they write.
  ErrorLogger::LogWarning(text);

  ErrorLogger::LogWarning(CharString::Sprintf("       :  Running integrity check on Curve #1 (%s)...\n", name1));
  curve1_->Check_Integrity(0, nullptr);
  ErrorLogger::LogWarning(
    CharString::Sprintf("       :  Finished running integrity check on Curve #1 (%s)...\n", name1));
  ErrorLogger::LogWarning(CharString::Sprintf("       :  Running integrity check on Curve #2 (%s)...\n", name2));
  curve2_->Check_Integrity(0, nullptr);
  ErrorLogger::LogWarning(
    CharString::Sprintf("       :  Finished running integrity check on Curve #2 (%s)...\n", name2));
}

} // namespace RQ
