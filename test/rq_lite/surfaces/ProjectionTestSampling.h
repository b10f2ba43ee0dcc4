// Dense sampling references for the projection-tree tests: the smallest distance from a
// point to a curve or a surface over its limits, found by sampling on a fine grid and
// refining around the best sample a few times (independent of the Bezier pieces the trees
// search). The surface version also gives the parameters of the best sample.
#ifndef TEST_RQ_LITE_SURFACES_PROJECTIONTESTSAMPLING_H
#define TEST_RQ_LITE_SURFACES_PROJECTIONTESTSAMPLING_H

#include <algorithm>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"

namespace RQTest
{

inline double SampledDistance(RQ::Curve const& curve, RQ::Vector3D const& point)
{
  RQ::Interval limits;
  curve.Inquire_Limits(limits);
  double lo = limits.Min(), hi = limits.Max(), best = 1e300, at = lo;
  for (int pass = 0; pass < 3; pass++)
  {
    int const n = 20000;
    double const step = (hi - lo) / n;
    for (int i = 0; i <= n; i++)
    {
      double const t = lo + i * step;
      RQ::Vector3D p;
      curve.Evaluate(t, p);
      if (p.Distance(point) < best)
      {
        best = p.Distance(point);
        at = t;
      }
    }
    lo = std::max(limits.Min(), at - 2 * step);
    hi = std::min(limits.Max(), at + 2 * step);
  }
  return best;
}

inline double SampledDistance(RQ::Surface const& surface, RQ::Vector3D const& point, RQ::Vector2D* uvOut = nullptr)
{
  RQ::IntervalVector2D limits;
  surface.Inquire_Limits(limits);
  RQ::Interval range[2] = {limits.U(), limits.V()};
  double best = 1e300;
  RQ::Vector2D at(range[0].Min(), range[1].Min());
  for (int pass = 0; pass < 7; pass++)
  {
    int const n = 80;
    double const step[2] = {(range[0].Max() - range[0].Min()) / n, (range[1].Max() - range[1].Min()) / n};
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++)
      {
        RQ::Vector2D const uv(range[0].Min() + i * step[0], range[1].Min() + j * step[1]);
        RQ::Vector3D p;
        surface.Evaluate(uv, p);
        if (p.Distance(point) < best)
        {
          best = p.Distance(point);
          at = uv;
        }
      }
    RQ::Interval const whole[2] = {limits.U(), limits.V()};
    for (int d = 0; d < 2; d++)
      range[d] =
        RQ::Interval(std::max(whole[d].Min(), at[d] - 2 * step[d]), std::min(whole[d].Max(), at[d] + 2 * step[d]));
  }
  if (uvOut)
    *uvOut = at;
  return best;
}

} // namespace RQTest

#endif
