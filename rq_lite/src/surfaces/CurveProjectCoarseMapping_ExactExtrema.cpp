// CurveProjectCoarseMapping::Compute_ExactExtrema: refining a mapping with the exact local
// distance extremes between its two curves. Kept apart from the sampling: the coarse
// maximum distance does not use it.
#include "rq/surfaces/CurveProjectCoarseMapping.h"

#include "rq/base/Tolerance.h"
#include "rq/surfaces/CurveProjectCurve.h"

namespace RQ
{

Error CurveProjectCoarseMapping::Compute_ExactExtrema(Array<IsectProjPoint> const& samples, double threshold,
                                                      bool* exceeded)
{
  Array<IsectProjPoint> extremes;
  Error const error = CurveProjectCurve::Compute_CurveLocalExtremeDistances(curve1_, curve2_, false, &extremes);
  if (error != Error::No_errors)
    return error;
  for (int k = extremes.Size() - 1; k >= 0; k--)
  {
    double const s1 = extremes[k].end1.s[0];
    double const s2 = extremes[k].end2.s[0];
    if (s1 < coverage_.Min() || s1 > coverage_.Max() || s2 < interval2_.Min() || s2 > interval2_.Max())
      extremes.RemoveUnordered(k);
  }
  // The given samples may be this mapping's own: copy before replacing them.
  Array<IsectProjPoint> merged(samples);
  merged += extremes;
  IsectProjPoint::Array_RemoveDuplicates(merged, true, Tolerance::SamePoint_);
  samples_ = merged;

  for (IsectProjPoint const& sample : samples_)
  {
    if (sample.distance <= maximum_.distance)
      continue;
    maximum_ = sample;
    if (threshold > 0.0 && sample.distance > threshold)
    {
      if (exceeded)
        *exceeded = true;
      break;
    }
  }
  return Error::No_errors;
}

} // namespace RQ
