// Surface_Aim_FootAtPole: the value of the free parameter for a foot at a pole, the one at
// which the surface leaves the pole towards the point (a scan of the inward partials, then
// bisection on the sign of their central difference along the point's direction).
#include "SurfaceFootAtPole.h"

#include <algorithm>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

// The inward partials at one pole of a surface, measured along D (P minus the pole): k at
// its limit, the other parameter x; Along(x) is the unit partial along k at (k: pole, o: x),
// pointing from the pole into the surface, dotted with D. With `second` the partials are
// the second ones along k, which tell how the surface bends away from the pole whichever
// way k runs (a zero one is left as it is and gives 0). A failed evaluation is kept.
class PoleFan
{
public:
  PoleFan(Surface const* surface, int k, double pole, bool atLow, Interval const& range, Vector3D const& D,
          bool second = false)
    : surface_(surface), k_(k), pole_(pole), atLow_(atLow), second_(second), range_(range), D_(D)
  {
  }
  Vector3D Partial(double x)
  {
    Vector2D uv;
    uv[k_] = pole_;
    uv[1 - k_] = range_.ClampValue(x);
    Vector3D S, Su, Sv, Suu, Suv, Svv;
    Error const error = second_ ? surface_->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv)
                                : surface_->Evaluate_Partials(uv, S, Su, Sv);
    if (error != Error::No_errors)
      failed_ = true;
    if (second_)
    {
      Vector3D T = k_ == 0 ? Suu : Svv;
      T.Normalize();
      return T;
    }
    Vector3D T = k_ == 0 ? Su : Sv;
    T.Normalize();
    if (!atLow_)
      T *= -1.0;
    return T;
  }
  double Along(double x) { return Partial(x).DotProduct(D_); }
  // Whether the partials at the two ends of the range are one (the range runs round).
  bool Round() { return Partial(range_.Min()).Distance(Partial(range_.Max())) <= Tolerance::SameAngle_Radians; }
  bool Inquire_Failed() const { return failed_; }
  Interval const& Inquire_Range() const { return range_; }

private:
  Surface const* surface_;
  int k_;
  double pole_;
  bool atLow_;
  bool second_;
  Interval range_;
  Vector3D D_;
  bool failed_ = false;
};

// The value of x at which the fan's partial lies most nearly along D, or the middle of the
// range when the partials at the ends and twelfths of the range differ along D by no more
// than Tolerance::SamePoint_ (*defined false then: D along the pole's axis, or every
// partial along one line). A scan brackets the best (across the ends of a range that runs
// round), then bisection narrows it on the sign of the central difference of Along, whose
// zero on a surface of revolution is exactly P's angle round the axis: 40 halvings, to a
// sixth of a millionth of a millionth of the range. The difference steps a ten-thousandth
// of the range, across the ends of a range that runs round, else clamped to it.
double Leave_Towards(PoleFan& fan, bool* defined)
{
  constexpr int Steps = 12;
  Interval const& range = fan.Inquire_Range();
  double const lo = range.Min(), width = range.Width();
  int best = 0;
  double most = -Tolerance::Infinity, least = Tolerance::Infinity;
  for (int i = 0; i <= Steps; i++)
  {
    double const along = fan.Along(lo + width * i / Steps);
    if (along > most)
      most = along, best = i;
    least = std::min(least, along);
  }
  *defined = most - least > Tolerance::SamePoint_;
  if (!*defined)
    return range.Midpoint();
  bool const round = fan.Round();
  auto along = [&](double x) {
    if (round)
      x = x > range.Max() ? x - width : x < lo ? x + width : x;
    return fan.Along(x);
  };
  // At an end of a range that runs round, the best lies on the side of its better
  // neighbour.
  int first = std::max(best - 1, 0), last = std::min(best + 1, Steps);
  if ((best == 0 || best == Steps) && round)
  {
    bool const before = along(lo + width * (Steps - 1) / Steps) > along(lo + width / Steps);
    first = before ? Steps - 1 : 0;
    last = before ? Steps : 1;
  }
  double a = lo + width * first / Steps;
  double b = lo + width * last / Steps;
  double const h = 1e-4 * width;
  for (int pass = 0; pass < 40; pass++)
  {
    double const m = 0.5 * (a + b);
    if (along(m + h) > along(m - h))
      a = m;
    else
      b = m;
  }
  return 0.5 * (a + b);
}

// How the surface leaves the pole that the foot p lies at, towards P: q, the foot's
// parameters with k moved onto the pole's limit and the other one the value at which the
// surface leaves the pole most nearly towards P (Leave_Towards); `defined` whether that
// value is defined, `towards` the component of P minus the pole along the surface's unit
// partial there. `bent` is the value at which the surface bends most nearly towards P
// (Leave_Towards on the second partials), asked for where the first partials leave the
// value undefined, and `bentDefined` whether it is.
struct PoleLeaving
{
  Vector2D q;
  bool defined = false;
  double towards = 0.0;
  double bent = 0.0;
  bool bentDefined = false;
};

// The leaving of the pole that the foot p lies at, the pole in direction k's limit on the
// side of the middle of k's range where the foot lies; with `bending`, where the first
// partials leave the value undefined, the bending too. False when the surface has no pole
// there, the foot's point lies farther than Tolerance::SamePoint_ from it, or an
// evaluation fails.
bool Leave_PoleOfFoot(Surface const* surface, IntervalVector2D const& limits, bool atLowPole, bool atHighPole, int k,
                      Vector3D const& P, IsectProjPoint const& p, PoleLeaving* leaving, bool bending = false)
{
  if (!atLowPole && !atHighPole)
    return false;
  Vector2D q(p.end1.s[0], p.end1.s[1]);
  bool const high = q[k] > limits[k].Midpoint();
  if (high ? !atHighPole : !atLowPole)
    return false;
  q[k] = high ? limits[k].Max() : limits[k].Min();
  Vector3D at;
  if (surface->Evaluate(q, at) != Error::No_errors ||
      p.end1.P.SquaredDistance(at) > Tolerance::SamePoint_ * Tolerance::SamePoint_)
    return false;
  Vector3D D = P;
  D -= at;
  int const o = 1 - k;
  PoleFan fan(surface, k, q[k], !high, limits[o], D);
  q[o] = Leave_Towards(fan, &leaving->defined);
  leaving->towards = fan.Along(q[o]);
  leaving->q = q;
  if (fan.Inquire_Failed())
    return false;
  if (!bending || leaving->defined)
    return true;
  PoleFan bends(surface, k, q[k], !high, limits[o], D, true);
  leaving->bent = Leave_Towards(bends, &leaving->bentDefined);
  return !bends.Inquire_Failed();
}

} // namespace

bool Surface_Aim_FootAtPole(Surface const* surface, IntervalVector2D const& limits, bool atLowPole, bool atHighPole,
                            std::uint8_t direction, Vector3D const& P, IsectProjPoint& p)
{
  PoleLeaving leaving;
  if (!Leave_PoleOfFoot(surface, limits, atLowPole, atHighPole, direction, P, p, &leaving, true))
    return false;
  // Where every inward partial lies along one line (a horn torus's centre, each tube
  // circle leaving it along the axis), the value is the one at which the surface bends
  // towards P: P's own angle round the axis of a surface of revolution.
  if (!leaving.defined && leaving.bentDefined)
    leaving.q[1 - direction] = leaving.bent;
  Vector3D at;
  if ((!leaving.defined && !leaving.bentDefined) || surface->Evaluate(leaving.q, at) != Error::No_errors)
    return false;
  p.end1.s[0] = leaving.q[0];
  p.end1.s[1] = leaving.q[1];
  p.end1.P = at;
  p.Compute_Distance();
  return true;
}

bool Surface_FootAtPoleStands(Surface const* surface, IntervalVector2D const& limits, bool atLowPole,
                              bool atHighPole, std::uint8_t direction, Vector3D const& P, IsectProjPoint const& p,
                              double allowance, bool* directed)
{
  PoleLeaving leaving;
  bool const stands = Leave_PoleOfFoot(surface, limits, atLowPole, atHighPole, direction, P, p, &leaving) &&
                      leaving.towards <= allowance;
  if (directed)
    *directed = leaving.defined;
  return stands;
}

} // namespace RQ
