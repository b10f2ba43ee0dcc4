// CurveProjectCurve::Compute_CurveMaximumDistance: the largest distance from a second
// curve, over an interval, to a first curve, measured through a coarse mapping of the
// second curve onto the first (CurveProjectCoarseMapping), with the part of the first
// curve covered and whether the two run in opposite directions.
#include "rq/surfaces/CurveProjectCurve.h"

#include "rq/surfaces/CurveProjectCoarseMapping.h"

namespace RQ
{

namespace
{

// The mapping's sample counts: ten samples shared out among the spans, at least two in
// each.
constexpr int totalSamples = 10;
constexpr int samplesPerSpan = 2;

} // namespace

Error CurveProjectCurve::Compute_CurveMaximumDistance(Curve const* curve1, Curve const* curve2,
                                                      Interval const* interval2, double threshold,
                                                      Interval& coverage, bool* reversed, bool* exceeded,
                                                      IsectProjPoint* result)
{
  IsectProjPoint unused;
  if (!result)
    result = &unused;
  result->Invalidate();
  // A threshold needs a flag to report through; a missing one is stood in for here.
  bool localExceeded = false;
  if (!exceeded && threshold != 0.0)
    exceeded = &localExceeded;
  if (threshold != 0.0)
    *exceeded = false;
  coverage = Interval::Invalid();
  if (reversed)
    *reversed = false;

  Error error = Error::No_errors;
  CurveProjectCoarseMapping mapping(curve1, curve2, interval2, &error);
  if (error != Error::No_errors)
    return error;
  error = mapping.Generate_Mapping(totalSamples, samplesPerSpan, threshold, exceeded);
  if (error != Error::No_errors)
    return error;
  *result = mapping.Inquire_Maximum();

  if (threshold != 0.0 && *exceeded)
    return Error::No_errors;
  coverage = mapping.Inquire_Coverage();
  if (reversed)
    *reversed = mapping.Inquire_Descending();
  return mapping.Check_Monotonicity() ? Error::No_errors : Error::Not_singlevalued;
}

} // namespace RQ
