// CurveRangeFilter: the crossings of a search over whole pieces kept to the range asked.
#include "rq/curves/CurveRangeFilter.h"

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{

namespace
{

// Whether the point at parameter t lies within the range or at one of its ends. On a
// periodic curve t is first moved by whole periods to its copy at or above the range's
// start, and either end may be the near one.
bool Within_Range(Curve const* curve, Interval const& range, double t, double period, Vector3D const& point)
{
  if (period > 0.0 && !range.ContainsValue(t))
    t -= period * std::floor((t - range.Min()) / period);
  if (range.ContainsValue(t))
    return true;
  for (double e : {range.Min(), range.Max()})
  {
    if (period <= 0.0 && (e == range.Min()) != (t < range.Min()))
      continue;
    Vector3D at;
    if (curve->Evaluate(e, at) != Error::No_errors || point.Distance(at) <= Tolerance::SamePoint_)
      return true;
  }
  return false;
}

} // namespace

void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points)
{
  // The period is asked for only once a parameter lies outside the range.
  double period = -1.0;
  for (int i = points.Size() - 1; i >= 0; --i)
  {
    IsectProjPointEnd const& end = onEnd1 ? points[i].end1 : points[i].end2;
    if (end.s[0] == IsectProjPointEnd::UNSET || !std::isfinite(end.s[0]) || range.ContainsValue(end.s[0]))
      continue;
    if (period < 0.0)
    {
      Interval periodRange;
      period = curve->Inquire_Periodic(&periodRange) ? periodRange.Width() : 0.0;
    }
    if (!Within_Range(curve, range, end.s[0], period, end.P))
      points.Remove(i);
  }
}

} // namespace RQ
