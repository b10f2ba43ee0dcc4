// CurveRangeFilter: the crossings of a search over whole pieces kept to the range asked.
#include "rq/curves/CurveRangeFilter.h"

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

// The Newton steps' stop: a step shorter than this in space (far below SamePoint_, far
// above the rounding of coordinates in the model box).
double Settled() { return 1e-3 * Tolerance::SamePoint_; }

int const MaxRefineSteps = 8;

Vector3D Minus(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

// The interval that keeps a refined parameter starting at x: the geometry's limits in that
// parameter when x lies within them and they are finite, else none (the whole line).
Interval Clamp_For(Interval const& limits, double x)
{
  if (std::isfinite(limits.Min()) && std::isfinite(limits.Max()) && limits.ContainsValue(x))
    return limits;
  return Interval(-HUGE_VAL, HUGE_VAL);
}

Interval Clamp_For(Curve const* curve, double x)
{
  Interval limits;
  if (curve->Inquire_Limits(limits) != Error::No_errors)
    return Interval(-HUGE_VAL, HUGE_VAL);
  return Clamp_For(limits, x);
}

// Whether the point at parameter t lies within the range or at one of its ends, with the
// parameter in the range that it stands for in `placed` (t's copy in the range on a
// periodic curve, or the end). On a periodic curve t is first moved by whole periods to
// its copy at or above the range's start, and either end may be the near one.
bool Place_InRange(Curve const* curve, Interval const& range, double t, double period, Vector3D const& point,
                   double* placed)
{
  if (period > 0.0 && !range.ContainsValue(t))
    t -= period * std::floor((t - range.Min()) / period);
  *placed = t;
  if (range.ContainsValue(t))
    return true;
  for (double e : {range.Min(), range.Max()})
  {
    if (period <= 0.0 && (e == range.Min()) != (t < range.Min()))
      continue;
    Vector3D at;
    if (curve->Evaluate(e, at) != Error::No_errors || point.Distance(at) <= Tolerance::SamePoint_)
    {
      *placed = e;
      return true;
    }
  }
  return false;
}

// Whether a record other than `skip` has its end on the curve within SamePoint_ of `point`.
bool Held_ByAnother(Array<IsectProjPoint> const& points, int skip, bool onEnd1, Vector3D const& point)
{
  for (int k = 0; k < points.Size(); ++k)
    if (k != skip && (onEnd1 ? points[k].end1 : points[k].end2).P.Distance(point) <= Tolerance::SamePoint_)
      return true;
  return false;
}

// The refined crossing of a record beyond the range, placed in it (see the header); false
// when it is not at the range after all.
bool Place_RefinedCrossing(Curve const* curve, Interval const& range, double period, bool onEnd1,
                           CrossingRefiner const& refine, IsectProjPoint& record)
{
  if (!refine(record))
    return false;
  IsectProjPointEnd& end = onEnd1 ? record.end1 : record.end2;
  double placed = end.s[0];
  if (!Place_InRange(curve, range, end.s[0], period, end.P, &placed))
    return false;
  if (!range.ContainsValue(end.s[0]))
  {
    if (placed != range.Min() && placed != range.Max())
      end.s[0] = placed;
    else if (curve->Evaluate(placed, end.P) == Error::No_errors)
      end.s[0] = placed;
    else
      return false;
  }
  record.Compute_Distance();
  return true;
}

} // namespace

void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points, CrossingRefiner const& refine)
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
    double placed = 0.0;
    if (Place_InRange(curve, range, end.s[0], period, end.P, &placed))
      continue;
    IsectProjPoint refined = points[i];
    if (refine && Place_RefinedCrossing(curve, range, period, onEnd1, refine, refined) &&
        !Held_ByAnother(points, i, onEnd1, (onEnd1 ? refined.end1 : refined.end2).P))
      points[i] = refined;
    else
      points.Remove(i);
  }
}

bool Refine_CurveSurfaceCrossing(Surface const* surface, Curve const* curve, IsectProjPoint& record)
{
  double u = record.end1.s[0], v = record.end1.s[1], t = record.end2.s[0];
  for (double x : {u, v, t})
    if (x == IsectProjPointEnd::UNSET || !std::isfinite(x))
      return false;
  Vector3D const start = record.end2.P;
  // The steps stay within the limits of either geometry (a crossing on an end of the curve
  // or a side of the surface), and what they settle on must be a crossing.
  IntervalVector2D limits;
  Interval clampU(-HUGE_VAL, HUGE_VAL), clampV(-HUGE_VAL, HUGE_VAL);
  if (surface->Inquire_Limits(limits) == Error::No_errors)
    clampU = Clamp_For(limits.U(), u), clampV = Clamp_For(limits.V(), v);
  Interval const clampT = Clamp_For(curve, t);
  Vector3D S, Su, Sv, C, T;
  for (int step = 0; step <= MaxRefineSteps; ++step)
  {
    if (surface->Evaluate_Partials(Vector2D(u, v), S, Su, Sv) != Error::No_errors ||
        curve->Evaluate_Derivative(t, C, T) != Error::No_errors)
      return false;
    if (step == MaxRefineSteps)
      return false;
    // Su du + Sv dv - T dt = C - S, by Cramer's rule.
    Vector3D const f = Minus(C, S);
    Vector3D back = T;
    back *= -1.0;
    double const det = Vector3D::TripleProduct(Su, Sv, back);
    double const scale = Su.Magnitude() * Sv.Magnitude() * T.Magnitude();
    if (!(std::fabs(det) > 1e-12 * scale) || !std::isfinite(det))
      return false;
    double const du = Vector3D::TripleProduct(f, Sv, back) / det;
    double const dv = Vector3D::TripleProduct(Su, f, back) / det;
    double const dt = Vector3D::TripleProduct(Su, Sv, f) / det;
    u = clampU.ClampValue(u + du), v = clampV.ClampValue(v + dv), t = clampT.ClampValue(t + dt);
    if (std::fabs(dt) * T.Magnitude() <= Settled())
    {
      if (surface->Evaluate_Partials(Vector2D(u, v), S, Su, Sv) != Error::No_errors ||
          curve->Evaluate_Derivative(t, C, T) != Error::No_errors || C.Distance(start) > Tolerance::LargeSamePoint_ ||
          C.Distance(S) > Tolerance::SamePoint_)
        return false;
      break;
    }
  }
  record.end1.s[0] = u, record.end1.s[1] = v, record.end1.P = S;
  record.end2.s[0] = t, record.end2.P = C;
  record.Compute_Distance();
  return true;
}

bool Refine_CurveCurveCrossing(Curve const* curve1, Curve const* curve2, IsectProjPoint& record)
{
  double s = record.end1.s[0], t = record.end2.s[0];
  for (double x : {s, t})
    if (x == IsectProjPointEnd::UNSET || !std::isfinite(x))
      return false;
  Vector3D const start1 = record.end1.P, start2 = record.end2.P;
  Interval const clampS = Clamp_For(curve1, s), clampT = Clamp_For(curve2, t);
  Vector3D C1, T1, C2, T2;
  for (int step = 0; step <= MaxRefineSteps; ++step)
  {
    if (curve1->Evaluate_Derivative(s, C1, T1) != Error::No_errors ||
        curve2->Evaluate_Derivative(t, C2, T2) != Error::No_errors)
      return false;
    if (step == MaxRefineSteps)
      return false;
    // T1 ds - T2 dt = C2 - C1 in the least-squares sense.
    Vector3D const f = Minus(C2, C1);
    double const a = T1.DotProduct(T1), b = T1.DotProduct(T2), c = T2.DotProduct(T2);
    double const r1 = T1.DotProduct(f), r2 = -T2.DotProduct(f);
    double const det = a * c - b * b;
    if (!(det > 1e-12 * a * c) || !std::isfinite(det))
      return false;
    double const ds = (c * r1 + b * r2) / det, dt = (b * r1 + a * r2) / det;
    s = clampS.ClampValue(s + ds), t = clampT.ClampValue(t + dt);
    if (std::fabs(ds) * std::sqrt(a) <= Settled() && std::fabs(dt) * std::sqrt(c) <= Settled())
    {
      if (curve1->Evaluate(s, C1) != Error::No_errors || curve2->Evaluate(t, C2) != Error::No_errors ||
          C1.Distance(start1) > Tolerance::LargeSamePoint_ || C2.Distance(start2) > Tolerance::LargeSamePoint_ ||
          C1.Distance(C2) > Tolerance::SamePoint_)
        return false;
      break;
    }
  }
  record.end1.s[0] = s, record.end1.P = C1;
  record.end2.s[0] = t, record.end2.P = C2;
  record.Compute_Distance();
  return true;
}

} // namespace RQ
