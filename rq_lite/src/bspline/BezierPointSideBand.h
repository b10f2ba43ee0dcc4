// The bands along the sides of a Bezier patch that are one point (a sphere's pole, a cone's
// apex, the centre of a torus with no hole, a collapsed side of a B-spline surface), shared
// by the ray and curve-piece solvers. The patch's partial along such a side vanishes:
// boxes along it lie within the function tolerance of an entity passing through or next
// to the point and their Jacobians are singular, so the subdivision ends at its limits
// there. A solver that finds its entity within Distance of the point cuts a band along the
// side (Cut_Bands), whose image lies within about Distance of the point, and searches it on
// its own by damped Newton iterations (Iterate) from starts spread along it (Start).
#ifndef RQ_SRC_BSPLINE_BEZIERPOINTSIDEBAND_H
#define RQ_SRC_BSPLINE_BEZIERPOINTSIDEBAND_H

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"

namespace BezierPointSideBand
{

// The distance from the point within which the band lies and within which the entity must
// pass for the band to be cut; the starts along the side at each of two distances across;
// the most Newton steps of an iteration and the most halvings of a step; an iteration
// that ends within ReachedFraction of Tolerance::SamePoint_ has reached a crossing.
constexpr double Distance = 1e-4;
constexpr int Samples = 16;
constexpr int Starts = 2 * (Samples + 1);
constexpr int NewtonSteps = 30;
constexpr int MaxHalvings = 4;
constexpr double ReachedFraction = 1e-3;

// The parameter across side `side` (0, 1: v = low, high; 2, 3: u = low, high).
inline short Across(int side)
{
  return side < 2 ? 1 : 0;
}

// The bands cut from the part `searched` of the patch: per side its width in the parameter
// across it (0 for a side not cut) and the side's point.
struct Bands
{
  double width[4] = {0.0, 0.0, 0.0, 0.0};
  RQ::Vector3D point[4];
};

// The sides of the patch that are one point (BezierPatch::Side_IsPoint within
// Tolerance::SamePoint_) and that near(side, point) accepts, each with a band of width
// Distance over a bound of the partial across the side (at most a quarter of `searched`
// across it); rest, `searched` without those bands. Whether any side is cut.
template<class Near>
bool Cut_Bands(RQ::BSplineInterval const* patch, RQ::IntervalVector2D const& searched, Near near, Bands& bands,
               RQ::IntervalVector2D& rest)
{
  rest = searched;
  bool cut = false;
  for (int side = 0; side < 4; ++side)
  {
    bands.width[side] = 0.0;
    RQ::Vector3D& point = bands.point[side];
    if (!BezierPatch::Side_IsPoint(patch, side, RQ::Tolerance::SamePoint_, point) || !near(side, point))
      continue;
    short const d = Across(side);
    RQ::IntervalVector3D partial;
    BezierPatch::Compute_PartialsExtentBox(patch, d, partial);
    double squared = 0.0;
    for (int c = 0; c < 3; ++c)
    {
      double const m = std::fmax(std::fabs(partial[c].Min()), std::fabs(partial[c].Max()));
      squared += m * m;
    }
    RQ::Interval& range = rest[d];
    double const width = std::fmin(Distance / std::sqrt(squared), 0.25 * searched[d].Width());
    if (!(width > 0.0))
      continue;
    bands.width[side] = width;
    if (side % 2 == 0)
      range = RQ::Interval(range.Min() + width, range.Max());
    else
      range = RQ::Interval(range.Min(), range.Max() - width);
    cut = true;
  }
  return cut;
}

// The band of width `width` along side `side` of `searched`.
inline RQ::IntervalVector2D Band(RQ::IntervalVector2D const& searched, int side, double width)
{
  short const d = Across(side);
  RQ::Interval const& whole = searched[d];
  RQ::IntervalVector2D band = searched;
  band[d] = side % 2 == 0 ? RQ::Interval(whole.Min(), whole.Min() + width)
                          : RQ::Interval(whole.Max() - width, whole.Max());
  return band;
}

// (u, v) from the parameter along side `side` and the one across it.
inline RQ::Vector2D Compose(int side, double along, double across)
{
  return Across(side) == 1 ? RQ::Vector2D(along, across) : RQ::Vector2D(across, along);
}

// Start `index` (0 to Starts - 1) of the band: Samples + 1 starts spread along the side at
// the band's middle, then as many a tenth of the way across from the side.
inline RQ::Vector2D Start(RQ::IntervalVector2D const& searched, int side, double width, int index)
{
  short const d = Across(side);
  double const sideValue = side % 2 == 0 ? searched[d].Min() : searched[d].Max();
  double const fraction = index <= Samples ? 0.5 : 0.1;
  int const k = index % (Samples + 1);
  double const c = side % 2 == 0 ? sideValue + fraction * width : sideValue - fraction * width;
  return Compose(side, searched[1 - d].Interpolate((k + 0.5) / (Samples + 1.0)), c);
}

// The middle of side `side` of `searched`: the side's point.
inline RQ::Vector2D SideMiddle(RQ::IntervalVector2D const& searched, int side)
{
  short const d = Across(side);
  return Compose(side, searched[1 - d].Midpoint(), side % 2 == 0 ? searched[d].Min() : searched[d].Max());
}

// Damped Newton steps on the N unknowns x within box: each step that the model proposes
// is kept where it, or it halved up to MaxHalvings times, lowers the model's gap; the gap
// at the end. The model evaluates the gap at a trial point (Gap), makes the last trial
// the current point (Accept), and proposes a step from the current point (Step, false
// where none can be made).
template<int N, class Model>
double Iterate(Model& model, RQ::Interval const (&box)[N], double (&x)[N])
{
  double best = model.Gap(x);
  model.Accept();
  for (int step = 0; step < NewtonSteps && best > 0.0; ++step)
  {
    double dx[N];
    if (!model.Step(dx))
      break;
    double next[N];
    double gap = best;
    double scale = 1.0;
    for (int halving = 0; halving <= MaxHalvings && !(gap < best); ++halving, scale *= 0.5)
    {
      for (int i = 0; i < N; ++i)
        next[i] = box[i].ClampValue(x[i] + scale * dx[i]);
      gap = model.Gap(next);
    }
    if (!(gap < best))
      break;
    best = gap;
    for (int i = 0; i < N; ++i)
      x[i] = next[i];
    model.Accept();
  }
  return best;
}

} // namespace BezierPointSideBand

#endif
