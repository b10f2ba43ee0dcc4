// CurveRangeFilter: the crossings of a search over whole pieces kept to the range asked.
#include "rq/curves/CurveRangeFilter.h"

#include <algorithm>
#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

// Whether the point at parameter t lies within the range or at one of its ends (see the
// header). On a periodic curve t is first moved by whole periods to its copy at or above
// the range's start, and either end may be the near one.
bool Within_Range(Curve const* curve, Interval const& range, double t, double period, IsectProjPoint const& record,
                  Vector3D const& point, CrossingOtherDistance const& otherDistance)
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
    double distance = 0.0;
    if (otherDistance && point.Distance(at) <= 10.0 * Tolerance::SamePoint_ && otherDistance(record, at, &distance) &&
        distance <= Tolerance::SamePoint_)
      return true;
  }
  return false;
}

} // namespace

void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points, CrossingOtherDistance const& otherDistance)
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
    if (!Within_Range(curve, range, end.s[0], period, points[i], end.P, otherDistance))
      points.Remove(i);
  }
}

bool Distance_FromTangentLine(Curve const* curve, double t, Vector3D const& point, double* distance)
{
  Vector3D P, T;
  if (curve->Evaluate_Derivative(t, P, T) != Error::No_errors)
    return false;
  double const length = T.Magnitude();
  if (!(length > 0.0) || !std::isfinite(length))
    return false;
  Vector3D d = point;
  d -= P;
  double const along = (d.X() * T.X() + d.Y() * T.Y() + d.Z() * T.Z()) / length;
  double const squared = d.X() * d.X() + d.Y() * d.Y() + d.Z() * d.Z() - along * along;
  *distance = std::sqrt(std::max(0.0, squared));
  return true;
}

bool Distance_FromTangentPlane(Surface const* surface, double u, double v, Vector3D const& point, double* distance)
{
  Vector3D S, Su, Sv;
  if (surface->Evaluate_Partials(Vector2D(u, v), S, Su, Sv) != Error::No_errors)
    return false;
  double const n[3] = {Su.Y() * Sv.Z() - Su.Z() * Sv.Y(), Su.Z() * Sv.X() - Su.X() * Sv.Z(),
                       Su.X() * Sv.Y() - Su.Y() * Sv.X()};
  double const length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A normal that the partials do not fix (a pole, a degenerate side) tells nothing.
  if (!(length > 1e-6 * Su.Magnitude() * Sv.Magnitude()) || !std::isfinite(length))
    return false;
  *distance = std::fabs((point.X() - S.X()) * n[0] + (point.Y() - S.Y()) * n[1] + (point.Z() - S.Z()) * n[2]) / length;
  return true;
}

} // namespace RQ
