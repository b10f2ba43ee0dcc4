// BSplineApproximatedRevolutionPSpaceCurve: the limits and initial sample counts of a
// parameter-space curve of a surface of revolution for the B-spline approximator.
#include "rq/surfaces/BSplineApproximatedRevolutionPSpaceCurve.h"

#include <algorithm>

#include "rq/bspline/BSplineCurve.h"

namespace RQ
{

void BSplineApproximatedRevolutionPSpaceCurve::Inquire_Limits(Interval* limits) const
{
  curve_->Inquire_Limits(limits[0]);
}

Error BSplineApproximatedRevolutionPSpaceCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  counts[0] = 2;
  counts[1] = 1;
  int const n = std::max(curve_->bsplineData.numControlPoints[0], 2);
  Interval limits = Interval::Invalid();
  Inquire_Limits(&limits);
  double const width = limits.Width();
  double const share = width > 0.0 ? range[0].Width() / width : 0.0;
  counts[0] = std::max(static_cast<int>(n * share), 2);
  return Error::No_errors;
}

} // namespace RQ
