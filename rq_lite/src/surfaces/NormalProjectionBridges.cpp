// NormalProjectionBridges: the search for the jumps of the nearest point of a projected
// curve, the bridges over them (through the point of the surface nearest to both sides)
// and the projection function with its bridges.
#include "NormalProjectionBridges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/BSplineApproximatedNormalProjectedCurve.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/SurfaceProjectCurve.h"
#include "rq/surfaces/Torus.h"

namespace RQ
{

namespace
{

constexpr int EvenSamples = 64;
constexpr int LeastDepth = 4;
constexpr int MaxEvaluations = 40000;
constexpr double NarrowestShare = 1e-12;
constexpr double HalfWidthShare = 1e-6;
constexpr double WidestHalfWidthShare = 1e-4;
constexpr int Checks = 32;
// The share of a bridge's half, from either of its ends, within which the crossing of a
// line of the surface's discontinuities is put on a vertex of the bridge.
constexpr double NearShare = 0.05;

// A foot of the projection: the curve parameter, the (u, v) and the point of the surface.
struct Foot
{
  double t = 0.0;
  Vector2D uv;
  Vector3D P;
};

// Evaluates the projection function and the surface; counts the evaluations.
class FootEvaluator
{
public:
  FootEvaluator(BSplineApproximatedFunction const& function, Surface const* surface)
    : function_(function), surface_(surface)
  {
  }

  bool At(double t, Foot* foot)
  {
    if (++evaluations_ > MaxEvaluations)
      return false;
    double value[3] = {0.0, 0.0, 0.0};
    if (function_.Evaluate(&t, value) != Error::No_errors)
      return false;
    foot->t = t;
    foot->uv = Vector2D(value[0], value[1]);
    return surface_->Evaluate(foot->uv, foot->P) == Error::No_errors;
  }

private:
  BSplineApproximatedFunction const& function_;
  Surface const* surface_;
  int evaluations_ = 0;
};

Vector3D Midpoint(Vector3D const& a, Vector3D const& b)
{
  return Vector3D(0.5 * (a.X() + b.X()), 0.5 * (a.Y() + b.Y()), 0.5 * (a.Z() + b.Z()));
}

Vector2D Lerp(Vector2D const& a, Vector2D const& b, double s)
{
  return Vector2D(a.U() + s * (b.U() - a.U()), a.V() + s * (b.V() - a.V()));
}

// A gap of the jump searches: its feet, its depth of halving and the bulge of the gap it
// was halved from (the foot at that gap's middle less the mean of its ends' feet).
struct JumpGap
{
  Foot lo, hi;
  int depth;
  Vector3D parentBulge;
};

// The brackets narrower than `narrowest` across which the feet stay more than `apart` apart,
// in increasing order: each of 64 even gaps is halved while halve(gap, bulge) holds for the
// bulge of its middle foot; the search ends at the first bracket whose feet lie more than
// `beyond` apart (the last one listed). False when an evaluation fails or the search runs
// past its bound.
template <class Halve>
bool Search_Jumps(FootEvaluator& feet, Interval const& limits, double narrowest, double apart,
                  std::vector<std::pair<Foot, Foot>>* jumps, Halve const& halve,
                  double beyond = std::numeric_limits<double>::infinity())
{
  std::vector<Foot> even(EvenSamples + 1);
  for (int i = 0; i <= EvenSamples; ++i)
    if (!feet.At(limits.Interpolate(static_cast<double>(i) / EvenSamples), &even[static_cast<std::size_t>(i)]))
      return false;
  // Last in, first out, the later gap pushed first: the jumps come out in increasing order.
  std::vector<JumpGap> open;
  for (int i = EvenSamples - 1; i >= 0; --i)
    open.push_back({even[static_cast<std::size_t>(i)], even[static_cast<std::size_t>(i) + 1], 0, Vector3D(0.0, 0.0, 0.0)});
  while (!open.empty())
  {
    JumpGap const gap = open.back();
    open.pop_back();
    if (gap.hi.t - gap.lo.t < narrowest)
    {
      double const distance = gap.lo.P.Distance(gap.hi.P);
      if (distance > apart)
        jumps->emplace_back(gap.lo, gap.hi);
      if (distance > beyond)
        return true;
      continue;
    }
    Foot middle;
    if (!feet.At(0.5 * (gap.lo.t + gap.hi.t), &middle))
      return false;
    Vector3D bulge = middle.P;
    bulge -= Midpoint(gap.lo.P, gap.hi.P);
    if (halve(gap, bulge))
    {
      open.push_back({middle, gap.hi, gap.depth + 1, bulge});
      open.push_back({gap.lo, middle, gap.depth + 1, bulge});
    }
  }
  return true;
}

// Whether a half's bulge departs by more than a tenth of `tolerance` from a quarter of its
// parent's, what a smooth motion of the foot gives. A jump inside the half keeps its bulge
// at half the jump's size, three quarters of it beyond a quarter of the parent's.
bool DepartsFromSmoothMotion(JumpGap const& gap, Vector3D const& bulge, double tolerance)
{
  Vector3D excess = bulge;
  excess -= Vector3D(0.25 * gap.parentBulge.X(), 0.25 * gap.parentBulge.Y(), 0.25 * gap.parentBulge.Z());
  return excess.Magnitude() > 0.1 * tolerance;
}

// The jumps within `limits`, in brackets narrower than `narrowest`, every gap halved four
// times and then while its bulge exceeds a fifth of `tolerance` or departs from a smooth
// motion (DepartsFromSmoothMotion): where the foot runs ever faster towards the jump and
// jumps on the way it was moving, the middle's foot may run about as far ahead as the jump
// puts the far end's, and the gap that holds the jump shows a small bulge, which unlike a
// smooth motion's is no quarter of its parent's.
bool Find_Jumps(FootEvaluator& feet, Interval const& limits, double narrowest, double tolerance, double apart,
                std::vector<std::pair<Foot, Foot>>* jumps, double beyond = std::numeric_limits<double>::infinity())
{
  return Search_Jumps(
    feet, limits, narrowest, apart, jumps,
    [tolerance](JumpGap const& gap, Vector3D const& bulge) {
      return gap.depth < LeastDepth || bulge.Magnitude() > 0.2 * tolerance ||
             DepartsFromSmoothMotion(gap, bulge, tolerance);
    },
    beyond);
}

// The jumps sought at less cost than Find_Jumps where the feet bend: each even gap is
// halved, and a half is halved again while its bulge departs from a smooth motion
// (DepartsFromSmoothMotion).
bool Find_JumpsOfSmoothFeet(FootEvaluator& feet, Interval const& limits, double tolerance, double apart,
                            std::vector<std::pair<Foot, Foot>>* jumps)
{
  return Search_Jumps(feet, limits, NarrowestShare * limits.Width(), apart, jumps,
                      [tolerance](JumpGap const& gap, Vector3D const& bulge) {
    return gap.depth == 0 || DepartsFromSmoothMotion(gap, bulge, tolerance);
  });
}

// The (u, v) of the point of the surface nearest to both a and b (the least of the larger
// of its distances to them): a grid over the box of their (u, v) widened by half its size
// each way, within the surface's limits, zoomed four times about its best point eight
// times. *reach gets that larger distance.
bool NearestToBoth(Surface const* surface, Foot const& a, Foot const& b, Vector2D* best, double* reach)
{
  IntervalVector2D limits;
  if (surface->Inquire_Limits(limits) != Error::No_errors)
    return false;
  double const du = std::max(std::fabs(b.uv.U() - a.uv.U()), 1e-9 * limits.U().Width());
  double const dv = std::max(std::fabs(b.uv.V() - a.uv.V()), 1e-9 * limits.V().Width());
  double cu = 0.5 * (a.uv.U() + b.uv.U()), cv = 0.5 * (a.uv.V() + b.uv.V()), hu = du, hv = dv;
  *reach = a.P.Distance(b.P);  // either foot itself
  *best = a.uv;
  int const n = 16;
  for (int zoom = 0; zoom < 8; ++zoom)
  {
    double bu = cu, bv = cv;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j)
      {
        double const u = std::max(limits.U().Min(), std::min(limits.U().Max(), cu - hu + 2.0 * hu * i / n));
        double const v = std::max(limits.V().Min(), std::min(limits.V().Max(), cv - hv + 2.0 * hv * j / n));
        Vector3D S;
        if (surface->Evaluate(Vector2D(u, v), S) != Error::No_errors)
          return false;
        double const g = std::max(S.Distance(a.P), S.Distance(b.P));
        if (g < *reach)
          *reach = g, *best = Vector2D(u, v), bu = u, bv = v;
      }
    cu = bu, cv = bv, hu *= 0.25, hv *= 0.25;
  }
  return true;
}

// The (u, v) of the point of the line of (u, v) where parameter `d` is `c` nearest to both a
// and b (the least of the larger of its distances to them): a grid of 33 along the whole
// line within the surface's limits, zoomed four times about its best point 16 times (its
// last spacing 3e-11 of the line). *reach gets that larger distance.
bool NearestToBothOnLine(Surface const* surface, Foot const& a, Foot const& b, int d, double c, Vector2D* best,
                         double* reach)
{
  IntervalVector2D limits;
  if (surface->Inquire_Limits(limits) != Error::No_errors)
    return false;
  int const w = 1 - d;
  Interval const along = limits[w];
  double cw = along.Midpoint(), hw = 0.5 * along.Width();
  *reach = Tolerance::Infinity;
  int const n = 32;
  for (int zoom = 0; zoom < 16; ++zoom)
  {
    double bw = cw;
    for (int i = 0; i <= n; ++i)
    {
      Vector2D uv;
      uv[d] = c;
      uv[w] = std::max(along.Min(), std::min(along.Max(), cw - hw + 2.0 * hw * i / n));
      Vector3D S;
      if (surface->Evaluate(uv, S) != Error::No_errors)
        return false;
      double const g = std::max(S.Distance(a.P), S.Distance(b.P));
      if (g < *reach)
        *reach = g, *best = uv, bw = uv[w];
    }
    cw = bw, hw *= 0.25;
  }
  return true;
}

// A joint on the half from `end` (from or to) where it crosses the line of (u, v) where
// parameter `d` is `c`, at share `s` of its length, reached at that share of the half's
// range but at least a twentieth of it from either end of the half: the crossing falls on
// the joint, not on a split too small to fit beside the middle or the bridge's end, and
// the bridge does not stand still by the middle while the feet move on (beside a middle
// at the tolerance of both sides, it would fall behind them). False when that half has a
// joint there already.
bool Put_JointOnCrossing(int d, double c, bool fromSide, double s, NormalProjectionBridge* bridge)
{
  Vector2D const end = fromSide ? bridge->from : bridge->to;
  Vector2D joint = Lerp(end, bridge->middle, s);
  joint[d] = c;
  double const share = std::max(NearShare, std::min(1.0 - NearShare, s));
  double const endT = fromSide ? bridge->start : bridge->end;
  double const t = endT + share * (bridge->at - endT);
  for (std::pair<double, Vector2D> const& other : bridge->joints)
    if (other.first == t)
      return false;  // the half crosses two lines that near one of its ends
  bridge->joints.emplace_back(t, joint);
  std::sort(bridge->joints.begin(), bridge->joints.end(),
            [](std::pair<double, Vector2D> const& x, std::pair<double, Vector2D> const& y) { return x.first < y.first; });
  return true;
}

// The bridge's middle moved onto the line of (u, v) where parameter `d` is `c`, if there it
// still lies within `tolerance` of both sides' feet; else a joint on the half from its end
// where it crosses that line (Put_JointOnCrossing; the middle, nearer to both sides' feet
// than any point of the line, then stays off it).
bool Put_CrossingNearTheMiddle(Surface const* surface, std::pair<Foot, Foot> const& jump, double tolerance,
                               int d, double c, bool fromSide, double s, NormalProjectionBridge* bridge)
{
  Vector2D snapped = bridge->middle;
  snapped[d] = c;
  Vector3D S;
  if (surface->Evaluate(snapped, S) != Error::No_errors)
    return false;
  if (S.Distance(jump.first.P) <= tolerance && S.Distance(jump.second.P) <= tolerance)
  {
    bridge->middle = snapped;
    return true;
  }
  return Put_JointOnCrossing(d, c, fromSide, s, bridge);
}

// The lines of the surface's discontinuities (creases and curvature breaks): each one's
// direction (the parameter that is constant along it) and parameter, those in u first.
std::vector<std::pair<unsigned char, double>> Discontinuity_Lines(Surface const* surface)
{
  std::vector<std::pair<unsigned char, double>> lines;
  for (unsigned char d : {Surface::iU, Surface::iV})
  {
    Array<double> breaks;
    Array<int> kinds;
    surface->Inquire_Discontinuities(d, breaks, &kinds);
    for (int k = 0; k < breaks.Size(); ++k)
      lines.emplace_back(d, breaks[k]);
  }
  return lines;
}

// Puts the crossing of a line of the surface's discontinuities that one of the bridge's two
// halves crosses within a twentieth of its length from the middle on the middle, or on a
// joint of that half where the middle cannot move onto the line (Put_CrossingNearTheMiddle),
// and one within a twentieth from the half's other end on a joint (a foot beside a crease
// that the valley's far side lies across): the curve's own crossing of the line then falls
// on a split of the bridge, not on a split too small to fit beside one; false when one half
// crosses such lines twice that near its ends.
bool Snap_MiddleToBreaks(Surface const* surface, std::pair<Foot, Foot> const& jump, double tolerance,
                         NormalProjectionBridge* bridge)
{
  for (auto const& [d, c] : Discontinuity_Lines(surface))
    for (bool const fromSide : {true, false})
    {
      double const end = fromSide ? bridge->from[d] : bridge->to[d];
      double const m = bridge->middle[d];
      if (!((end - c) * (m - c) < 0.0))
        continue;
      double const s = (c - end) / (m - end);  // the crossing's share of the half from its end
      if (s < NearShare)
      {
        if (!Put_JointOnCrossing(d, c, fromSide, s, bridge))
          return false;
      }
      else if (s > 1.0 - NearShare)
      {
        if (!Put_CrossingNearTheMiddle(surface, jump, tolerance, d, c, fromSide, s, bridge))
          return false;
      }
    }
  return true;
}

// The bridge's (u, v) at t within [bridge.start, bridge.end]: straight between its
// vertices (the ends, its joints and the middle) in the order of their parameters.
Vector2D On_Bridge(NormalProjectionBridge const& bridge, double t)
{
  double t0 = bridge.start, t1 = bridge.end;
  Vector2D uv0 = bridge.from, uv1 = bridge.to;
  auto narrow = [&](double at, Vector2D const& uv) {
    if (at <= t && at > t0)
      t0 = at, uv0 = uv;
    if (at >= t && at < t1)
      t1 = at, uv1 = uv;
  };
  narrow(bridge.at, bridge.middle);
  for (std::pair<double, Vector2D> const& joint : bridge.joints)
    narrow(joint.first, joint.second);
  if (t1 == t0)
    return uv0;
  return Lerp(uv0, uv1, (t - t0) / (t1 - t0));
}

// Whether the bridge's points lie within the tolerance of the feet: at even parameters
// along it and at the jump's two sides.
bool Holds(FootEvaluator& feet, Surface const* surface, NormalProjectionBridge const& bridge,
           std::pair<Foot, Foot> const& jump, double tolerance)
{
  auto within = [&](Foot const& foot) {
    Vector3D S;
    return surface->Evaluate(On_Bridge(bridge, foot.t), S) == Error::No_errors && S.Distance(foot.P) <= tolerance;
  };
  if (!within(jump.first) || !within(jump.second))
    return false;
  for (int k = 0; k <= Checks; ++k)
  {
    Foot foot;
    double const t = bridge.start + (bridge.end - bridge.start) * k / Checks;
    if (!feet.At(t, &foot) || !within(foot))
      return false;
  }
  return true;
}

// Whether the bridge's points at the two sides of a jump lie within the tolerance of those
// sides' feet.
bool Spans(Surface const* surface, NormalProjectionBridge const& bridge, std::pair<Foot, Foot> const& jump,
           double tolerance)
{
  for (Foot const* foot : {&jump.first, &jump.second})
  {
    Vector3D S;
    if (surface->Evaluate(On_Bridge(bridge, foot->t), S) != Error::No_errors || !(S.Distance(foot->P) <= tolerance))
      return false;
  }
  return true;
}

// Whether the feet jump in the stretches as wide as the bridge next to either of its ends
// (Find_Jumps over each): where the two sides' feet lie equally near over a stretch wider
// than the bridge, the feet change sides beyond its ends too, and no fit follows those
// changes. False also when an evaluation fails or the search runs past its bound.
bool JumpsNextTo(FootEvaluator& feet, Interval const& limits, NormalProjectionBridge const& bridge,
                 double tolerance)
{
  double const width = bridge.end - bridge.start;
  for (Interval const& beside : {Interval(std::max(limits.Min(), bridge.start - width), bridge.start),
                                 Interval(bridge.end, std::min(limits.Max(), bridge.end + width))})
  {
    if (!(beside.Width() > 0.0))
      continue;
    std::vector<std::pair<Foot, Foot>> jumps;
    if (!Find_Jumps(feet, beside, NarrowestShare * limits.Width(), tolerance, 0.4 * tolerance, &jumps) ||
        !jumps.empty())
      return true;
  }
  return false;
}

// The bridge `halfWidth` wide on either side of the change of sides nearest to the middle of
// the first and last that the jump search finds within halfWidth of the jump, through the
// point nearest to both of that change's sides: the jump found first may be a short change
// there and back beside the stretch's main change (a search over the wider range passes
// over it). Not tried when that search finds the jump itself alone; true when that bridge
// holds (attempt gives 1).
template <class Attempt>
bool Recentre_OnChanges(FootEvaluator& feet, Surface const* surface, Interval const& limits,
                        std::pair<Foot, Foot> const& jump, double halfWidth, double tolerance,
                        Attempt const& attempt)
{
  double const at = 0.5 * (jump.first.t + jump.second.t);
  Interval const around(std::max(limits.Min(), at - halfWidth), std::min(limits.Max(), at + halfWidth));
  std::vector<std::pair<Foot, Foot>> changes;
  if (!Find_Jumps(feet, around, NarrowestShare * limits.Width(), tolerance, 0.4 * tolerance, &changes) ||
      changes.empty() || (changes.size() == 1 && changes.front().first.t == jump.first.t))
    return false;
  double const mid = 0.5 * (changes.front().first.t + changes.back().second.t);
  std::pair<Foot, Foot> const* centre = &changes.front();
  for (std::pair<Foot, Foot> const& change : changes)
    if (std::fabs(change.first.t - mid) < std::fabs(centre->first.t - mid))
      centre = &change;
  Vector2D middle;
  double reach = 0.0;
  if (!NearestToBoth(surface, centre->first, centre->second, &middle, &reach) || !(reach <= tolerance))
    return false;
  return attempt(*centre, middle, halfWidth) == 1;
}

// The bridge over one jump through `nearest` (the surface point nearest to both sides'
// feet), 1e-6 of the limits wide on either side of the jump, or 1e-5 or 1e-4 where the
// narrower does not hold: near the jump the two sides' feet lie equally near the curve
// within the rounding of the nearest-point search over a stretch of the curve, and the feet
// the function gives there change sides back and forth; the jump found is one such change,
// and the bridge holds once those changes fall on the part of it near its middle, within the
// tolerance of both sides, and no change is left in the stretches beside its ends
// (JumpsNextTo); at each width the bridge centred on the changes found about the jump is
// tried too (Recentre_OnChanges). The widths from `leastShare` of the limits are tried. False
// when none holds or `previous` (the last bridge kept) or the limits leave no room.
bool Bridge_Jump(FootEvaluator& feet, Surface const* surface, Interval const& limits,
                 std::pair<Foot, Foot> const& jump, Vector2D const& nearest, double tolerance, double leastShare,
                 NormalProjectionBridge const* previous, NormalProjectionBridge* bridge)
{
  // 1: held; 0: not held; -1: no room or an evaluation failed.
  auto attempt = [&](std::pair<Foot, Foot> const& centre, Vector2D const& middle, double halfWidth) {
    NormalProjectionBridge trial;
    trial.at = 0.5 * (centre.first.t + centre.second.t);
    trial.start = trial.at - halfWidth;
    trial.end = trial.at + halfWidth;
    trial.middle = middle;
    if (trial.start <= limits.Min() || trial.end >= limits.Max() || (previous && trial.start <= previous->end))
      return -1;
    Foot from, to;
    if (!feet.At(trial.start, &from) || !feet.At(trial.end, &to))
      return -1;
    trial.from = from.uv;
    trial.to = to.uv;
    if (Snap_MiddleToBreaks(surface, centre, tolerance, &trial) && Holds(feet, surface, trial, centre, tolerance) &&
        !JumpsNextTo(feet, limits, trial, tolerance))
    {
      *bridge = trial;
      return 1;
    }
    return 0;
  };
  for (double share = std::max(leastShare, HalfWidthShare); share <= WidestHalfWidthShare * 1.0001; share *= 10.0)
  {
    double const halfWidth = share * limits.Width();
    int const held = attempt(jump, nearest, halfWidth);
    if (held != 0)
      return held == 1;
    if (Recentre_OnChanges(feet, surface, limits, jump, halfWidth, tolerance, attempt))
      return true;
  }
  return false;
}

// The bridge over a jump whose two sides' feet lie on either side of a line of the surface's
// discontinuities, through that line's point nearest to both (NearestToBothOnLine), where it
// lies within `tolerance` of both (Bridge_Jump with that middle; each half then runs on its
// own side of the line). Across a crease that folds the sheet sharply the point nearest to
// both lies on one side, across the fold from the other side's foot, and the half from that
// foot crosses the crease where the surface lies farther from it than the tolerance: an
// ellipse 3.4e-6 above a fold of a Bezier sheet had its feet jump by 6.4e-6 across the
// crease, the point nearest to both lay 5.9e-6 from them beyond the crease, and the half
// from the near side's foot lay 1.004e-5 from it before it reached the crease (tolerance
// 1e-5), where the crease's point 8.2e-6 from both feet holds. False when no such line gives
// a bridge that holds.
bool Bridge_JumpOnBreak(FootEvaluator& feet, Surface const* surface, Interval const& limits,
                        std::pair<Foot, Foot> const& jump, double tolerance, double leastShare,
                        NormalProjectionBridge const* previous, NormalProjectionBridge* bridge)
{
  for (auto const& [d, c] : Discontinuity_Lines(surface))
  {
    if (!((jump.first.uv[d] - c) * (jump.second.uv[d] - c) < 0.0))
      continue;
    Vector2D middle;
    double reach = 0.0;
    if (NearestToBothOnLine(surface, jump.first, jump.second, d, c, &middle, &reach) && reach <= tolerance &&
        Bridge_Jump(feet, surface, limits, jump, middle, tolerance, leastShare, previous, bridge))
      return true;
  }
  return false;
}

// The nearest point of a plane never jumps; that of a sphere, cylinder, cone or torus only
// across its centre, axis or core circle, by about a diameter, which no fit that holds its
// samples follows.
bool JumpsOnlyByADiameter(Surface const* surface)
{
  return Plane::Downcast(surface) || Sphere::Downcast(surface) || Cylinder::Downcast(surface) ||
         Cone::Downcast(surface) || Torus::Downcast(surface);
}

} // namespace

bool Fit_MissesAJump(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                     BSplineCurve const* fitted, double tolerance)
{
  Interval limits = Interval::Invalid();
  function.Inquire_Limits(&limits);
  if (!fitted || !(limits.Width() > 0.0) || !(tolerance > 0.0) || JumpsOnlyByADiameter(surface))
    return false;
  FootEvaluator feet(function, surface);
  std::vector<std::pair<Foot, Foot>> jumps;
  if (!Find_JumpsOfSmoothFeet(feet, limits, tolerance, 0.4 * tolerance, &jumps))
    return false;
  // The fit's point on the surface within the tolerance of the foot.
  auto holds = [&](Foot const& foot) {
    Vector3D uv, S;
    return fitted->Evaluate(foot.t, uv) != Error::No_errors ||
           surface->Evaluate(Vector2D(uv.X(), uv.Y()), S) != Error::No_errors || S.Distance(foot.P) <= tolerance;
  };
  for (std::pair<Foot, Foot> const& jump : jumps)
    if (!holds(jump.first) || !holds(jump.second))
      return true;
  return false;
}

bool Find_NormalProjectionBridges(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                                  double tolerance, double leastHalfWidthShare,
                                  std::vector<NormalProjectionBridge>* bridges, double* unspanned)
{
  bridges->clear();
  if (unspanned)
    *unspanned = 0.0;
  Interval limits = Interval::Invalid();
  function.Inquire_Limits(&limits);
  if (!(limits.Width() > 0.0) || !(tolerance > 0.0))
    return false;
  FootEvaluator feet(function, surface);
  std::vector<std::pair<Foot, Foot>> jumps;
  double const beyond = SurfaceProjectCurve::UnspannedJumpShare * tolerance;
  if (!Find_Jumps(feet, limits, NarrowestShare * limits.Width(), tolerance, 0.4 * tolerance, &jumps, beyond) ||
      jumps.empty())
    return false;
  // The search ended at a jump that no bridge spans: the jumps before it need no bridges.
  double const last = jumps.back().first.P.Distance(jumps.back().second.P);
  if (last > beyond)
  {
    if (unspanned)
      *unspanned = last;
    return false;
  }
  for (std::pair<Foot, Foot> const& jump : jumps)
  {
    // Where the feet change sides back and forth over a stretch about a jump, the changes
    // after the one bridged first may lie inside its bridge: that bridge holds them when it
    // lies within the tolerance of both their sides' feet, and no bridge of their own (which
    // would overlap it) is sought.
    if (!bridges->empty() && jump.first.t >= bridges->back().start && jump.second.t <= bridges->back().end)
    {
      if (!Spans(surface, bridges->back(), jump, tolerance))
        return false;
      continue;
    }
    Vector2D nearest;
    double reach = 0.0;
    if (!NearestToBoth(surface, jump.first, jump.second, &nearest, &reach) || !(reach <= tolerance))
      return false;
    NormalProjectionBridge bridge;
    NormalProjectionBridge const* const previous = bridges->empty() ? nullptr : &bridges->back();
    if (!Bridge_Jump(feet, surface, limits, jump, nearest, tolerance, leastHalfWidthShare, previous, &bridge) &&
        !Bridge_JumpOnBreak(feet, surface, limits, jump, tolerance, leastHalfWidthShare, previous, &bridge))
      return false;
    bridges->push_back(bridge);
  }
  return true;
}

BridgedNormalProjectedCurve::BridgedNormalProjectedCurve(BSplineApproximatedNormalProjectedCurve const& function,
                                                         std::vector<NormalProjectionBridge> bridges)
  : BSplineApproximatedFunction(1), function_(function), bridges_(std::move(bridges))
{
}

Error BridgedNormalProjectedCurve::Evaluate(double const* param, double* value) const
{
  double const t = param[0];
  for (NormalProjectionBridge const& bridge : bridges_)
    if (t >= bridge.start && t <= bridge.end)
    {
      Vector2D const uv = On_Bridge(bridge, t);
      value[0] = uv.U();
      value[1] = uv.V();
      return Error::No_errors;
    }
  return function_.Evaluate(param, value);
}

void BridgedNormalProjectedCurve::Inquire_Limits(Interval* limits) const
{
  function_.Inquire_Limits(limits);
}

Error BridgedNormalProjectedCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  return function_.Interval_Inquire_NumSamples(range, counts);
}

Error BridgedNormalProjectedCurve::Inquire_Discontinuities(short direction, Array<double>& params,
                                                           Array<int>& kinds) const
{
  Array<double> given;
  Array<int> givenKinds;
  Error const error = function_.Inquire_Discontinuities(direction, given, givenKinds);
  if (error != Error::No_errors)
    return error;
  std::vector<std::pair<double, int>> all;
  for (int k = 0; k < given.Size(); ++k)
    all.emplace_back(given[k], k < givenKinds.Size() ? givenKinds[k] : 0);
  for (NormalProjectionBridge const& bridge : bridges_)
  {
    for (double t : {bridge.start, bridge.at, bridge.end})
      all.emplace_back(t, 0);
    for (std::pair<double, Vector2D> const& joint : bridge.joints)
      all.emplace_back(joint.first, 0);
  }
  std::sort(all.begin(), all.end(),
            [](std::pair<double, int> const& a, std::pair<double, int> const& b) { return a.first < b.first; });
  params.Clear();
  kinds.Clear();
  for (std::pair<double, int> const& entry : all)
  {
    params.Append(entry.first);
    kinds.Append(entry.second);
  }
  return Error::No_errors;
}

} // namespace RQ
