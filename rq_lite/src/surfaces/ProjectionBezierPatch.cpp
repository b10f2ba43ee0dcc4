// ProjectionBezierPatch: the closest point of one Bezier patch by the local iteration from
// a seed, and the first hit of a ray through the patch ray solver.
#include "rq/surfaces/ProjectionBezierPatch.h"

#include <algorithm>
#include <cmath>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierPatchIntersectRay.h"
#include "rq/bspline/SurfaceSpanSearch.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"

#include "ProjectionBoxFirstSearch.h"

ProjectionBezierPatch::ProjectionBezierPatch(unsigned char classID, RQ::BSplineInterval const* patch,
                                             RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionObject(classID, entity, subEntity, &box_), patch_(patch), box_(*patch->Inquire_ExtentBoxPtr())
{
  BezierPatch::Find_Axis(patch_, axis_[0], axis_[1]);
  RQ::Interval limits[2];
  patch_->BSplineInterval_Inquire_Limits(limits);
  parameterBox_ = RQ::IntervalVector2D(limits[0], limits[1]);
  RQ::SurfaceProjectPoint::Compute_Seed(Inquire_PatchSurface(), parameterBox_, seed_);
}

ProjectionBezierPatch::ProjectionBezierPatch(ProjectionBSPTree* tree, RQ::BSplineInterval const* patch,
                                             RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionBezierPatch(ProjectionClassID, patch, entity, subEntity)
{
  Register(tree);
}

ProjectionBezierPatch::~ProjectionBezierPatch() = default;

namespace
{

// Whether the calling thread's patch searches leave out the branch and bound.
thread_local bool startsOnly = false;

} // namespace

ProjectionBezierPatch::StartsOnly::StartsOnly() : previous_(startsOnly)
{
  startsOnly = true;
}

ProjectionBezierPatch::StartsOnly::~StartsOnly()
{
  startsOnly = previous_;
}

RQ::BSplineSurface const* ProjectionBezierPatch::Inquire_PatchSurface() const
{
  return static_cast<RQ::BSplineSurface const*>(patch_->owner->owner);
}

namespace
{

// Whether the iteration's point lies on a side of `box` where a nearer point of the patch
// (whose parameter box is `patch`) can hide: an inner side of a part of the patch, or any
// side of the whole patch.
bool Ends_InsideOnSide(RQ::IntervalVector2D const& patch, RQ::IntervalVector2D const& box,
                       RQ::IsectProjPoint const& local)
{
  bool const whole = box.U().Width() == patch.U().Width() && box.V().Width() == patch.V().Width();
  double const tu = 1e-12 * (std::fabs(box.U().Min()) + std::fabs(box.U().Max()) + box.U().Width());
  double const tv = 1e-12 * (std::fabs(box.V().Min()) + std::fabs(box.V().Max()) + box.V().Width());
  auto on = [whole](double x, double side, double outer, double tol) {
    return std::fabs(x - side) <= tol && (whole || side != outer);
  };
  double const u = local.end1.s[0], v = local.end1.s[1];
  return on(u, box.U().Min(), patch.U().Min(), tu) || on(u, box.U().Max(), patch.U().Max(), tu) ||
         on(v, box.V().Min(), patch.V().Min(), tv) || on(v, box.V().Max(), patch.V().Max(), tv);
}

// The least of (point - P) . n over the patch's control points P (weights divided out): no
// point of the patch, which lies in their hull, is nearer the point than that along the
// unit direction n. Minus infinity for a weight that is not positive.
double Hull_Bound(RQ::BSplineInterval const* patch, RQ::Vector3D const& point, RQ::Vector3D const& n)
{
  RQ::BSpline const* const spline = patch->owner;
  int const coordinates = spline->numCoordinates;
  bool const rational = spline->rational;
  int const spatial = rational ? coordinates - 1 : coordinates;
  double bound = RQ::Tolerance::Infinity;
  double values[8] = {};
  if (coordinates > 8)
    return -RQ::Tolerance::Infinity;
  for (int b = 0; b <= spline->degree[1]; ++b)
    for (int a = 0; a <= spline->degree[0]; ++a)
    {
      patch->Inquire_ControlPoint(a, b, values);
      double const w = rational ? values[coordinates - 1] : 1.0;
      if (!(w > 0.0))
        return -RQ::Tolerance::Infinity;
      RQ::Vector3D const P(values[0] / w, values[1] / w, spatial > 2 ? values[2] / w : 0.0);
      bound = std::min(bound, RQ::Vector3D::Combine(point, 1.0, P, -1.0).DotProduct(n));
    }
  return bound;
}

// Runs of the local iteration that continue one stopped short: each from where the last
// stopped.
constexpr int ContinuedRuns = 4;

// The local iteration over `box` continued from the point where a run of it (`stopped`)
// stopped short strictly inside the box, for up to ContinuedRuns more runs while each
// stops short strictly inside again: where the query lies about at a centre of curvature
// of the patch, the distance is nearly flat along one direction about the foot, the
// iteration's steps shrink only slowly there, and one run's passes end before its step
// falls below the convergence tolerance. True with the point in *found when a run
// converges strictly inside the box (the patch's sides are the isoparameter segments').
bool Continue_StoppedIteration(RQ::Surface const* surface, RQ::IntervalVector2D const& box,
                               RQ::Vector3D const& point, RQ::IsectProjPoint const& stopped,
                               RQ::IsectProjPoint* found)
{
  auto inside = [&box](RQ::IsectProjPoint const& p) {
    double const u = p.end1.s[0], v = p.end1.s[1];
    return box.U().Min() < u && u < box.U().Max() && box.V().Min() < v && v < box.V().Max();
  };
  RQ::IsectProjPoint last = stopped;
  for (int run = 0; run < ContinuedRuns && inside(last); ++run)
  {
    RQ::Vector2D const from(last.end1.s[0], last.end1.s[1]);
    RQ::IsectProjPoint next;
    bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
      surface, box, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, from, &next, true);
    if (converged)
    {
      if (!inside(next))
        return false;
      *found = next;
      return true;
    }
    last = next;
  }
  return false;
}

} // namespace

void ProjectionBezierPatch::Search_FromPointSides(RQ::Surface const* surface, RQ::BSplineInterval const* patch,
                                                  RQ::IntervalVector2D const& box, RQ::Vector3D const& point,
                                                  RQ::IsectProjPoint* result)
{
  for (int side = 0; side < 4; ++side)
  {
    RQ::Vector3D apex(0.0, 0.0, 0.0);
    if (!BezierPatch::Side_IsPoint(patch, side, RQ::Tolerance::SamePoint_, apex))
      continue;
    // Along the side (parameter s) and across it (parameter c, into the patch by `inward`).
    bool const alongU = side < 2;
    RQ::Interval const& along = alongU ? box.U() : box.V();
    RQ::Interval const& across = alongU ? box.V() : box.U();
    bool const low = side == 0 || side == 2;
    double const sideValue = low ? across.Min() : across.Max();
    double const inward = low ? 1.0 : -1.0;
    RQ::Vector3D const toPoint = RQ::Vector3D::Combine(point, 1.0, apex, -1.0);
    // The line out of the point whose direction points most nearly at the query.
    double bestAlignment = 0.0, bestS = 0.0, bestC = sideValue;
    for (int k = 0; k <= PointSideSamples; ++k)
    {
      double const s = along.Interpolate((k + 0.5) / (PointSideSamples + 1.0));
      RQ::Vector2D const uv = alongU ? RQ::Vector2D(s, sideValue) : RQ::Vector2D(sideValue, s);
      RQ::Vector3D S, Su, Sv;
      if (surface->Evaluate_Partials(uv, S, Su, Sv) != RQ::Error::No_errors)
        return;
      RQ::Vector3D D = alongU ? Sv : Su;
      D *= inward;
      double const length = D.Magnitude();
      if (!(length > 0.0))
        continue;
      double const alignment = toPoint.DotProduct(D) / length;
      if (alignment > bestAlignment)
        bestAlignment = alignment, bestS = s, bestC = sideValue + inward * alignment / length;
    }
    if (!(bestAlignment > 0.0))
      continue;
    bestC = across.ClampValue(bestC);
    RQ::Vector2D const start = alongU ? RQ::Vector2D(bestS, bestC) : RQ::Vector2D(bestC, bestS);
    RQ::IsectProjPoint local;
    bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
      surface, box, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, start, &local, true);
    double const rounding =
      result->distance < RQ::Tolerance::Infinity ? 1e-8 * (point.Magnitude() + result->distance) : 0.0;
    bool const inside = local.end1.s[0] != box.U().Min() && local.end1.s[0] != box.U().Max() &&
                        local.end1.s[1] != box.V().Min() && local.end1.s[1] != box.V().Max();
    if (converged && inside && local.distance < result->distance - rounding)
      *result = local;
  }
}

void ProjectionBezierPatch::Search_Quarters(RQ::Surface const* surface, RQ::IntervalVector2D const& patch,
                                            RQ::IntervalVector2D const& box, RQ::Vector3D const& point, int depth,
                                            double const* lower, RQ::IsectProjPoint* result)
{
  double const um = box.U().Interpolate(0.5), vm = box.V().Interpolate(0.5);
  RQ::Interval const us[2] = {RQ::Interval(box.U().Min(), um), RQ::Interval(um, box.U().Max())};
  RQ::Interval const vs[2] = {RQ::Interval(box.V().Min(), vm), RQ::Interval(vm, box.V().Max())};
  int index = 0;
  for (RQ::Interval const& u : us)
    for (RQ::Interval const& v : vs)
    {
      if (lower && !(lower[index++] < result->distance - 1e-8 * (point.Magnitude() + result->distance)))
        continue;
      RQ::IntervalVector2D const quarter(u, v);
      RQ::Vector2D start;
      RQ::SurfaceProjectPoint::Compute_SeedParameter(surface, quarter, point, start);
      RQ::IsectProjPoint local;
      bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
        surface, quarter, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, start, &local);
      // Kept only strictly inside the quarter, a stationary point of the patch (the
      // patch's borders and creases are the isoparameter segments' to answer), and when
      // nearer beyond rounding than the best so far (the patch's own point, else the
      // upper limit of the query, the tree's best).
      double const rounding =
        result->distance < RQ::Tolerance::Infinity ? 1e-8 * (point.Magnitude() + result->distance) : 0.0;
      bool const inside = local.end1.s[0] != quarter.U().Min() && local.end1.s[0] != quarter.U().Max() &&
                          local.end1.s[1] != quarter.V().Min() && local.end1.s[1] != quarter.V().Max();
      if (converged && inside && local.distance < result->distance - rounding)
        *result = local;
      if (depth < MaxQuarterDepth && (!converged || Ends_InsideOnSide(patch, quarter, local)))
        Search_Quarters(surface, patch, quarter, point, depth + 1, nullptr, result);
    }
}

RQ::Error ProjectionBezierPatch::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                              RQ::Vector3D const& point, RQ::Interval const* range,
                                                              bool* outside, RQ::IsectProjPoint* result) const
{
  RQ::Interval bounds;
  if (!ProjectionBoxFirstSearch::Begin(box_, stats, point, range, outside, result, &bounds))
    return RQ::Error::No_errors;
  RQ::Interval limits[2];
  patch_->BSplineInterval_Inquire_Limits(limits);
  RQ::IntervalVector2D const box(limits[0], limits[1]);
  RQ::Surface const* const surface = Inquire_PatchSurface();
  RQ::Vector2D start;
  // The seed kept from construction, unless the patch's box has moved since.
  if (box.U() == parameterBox_.U() && box.V() == parameterBox_.V())
    RQ::SurfaceProjectPoint::Compute_SeedParameter(box, seed_, point, start);
  else
    RQ::SurfaceProjectPoint::Compute_SeedParameter(surface, box, point, start);

  result->distance = bounds.Max();
  RQ::IsectProjPoint local;
  bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
    surface, box, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, start, &local);
  if (converged && local.distance < result->distance)
    *result = local;
  bool search = !converged || Ends_InsideOnSide(box, box, local);
  // A stationary point inside: another dip of the patch can be nearer than the best so far
  // only when the hull of its control points reaches nearer than that along the way from
  // the stationary point to the point. So too where the stationary point was not taken,
  // farther than the tree's best: the iteration can settle on a maximum or a saddle of the
  // distance (214 away, where the patch's nearest point lay 45.392 away, 0.003 nearer than
  // the best, and the tree gave a point 0.55 off the foot).
  RQ::IsectProjPoint const& stationary = result->end1.entity ? *result : local;
  if (!search && result->distance > 0.0 && stationary.distance > 0.0 && result->distance < RQ::Tolerance::Infinity)
  {
    RQ::Vector3D n = RQ::Vector3D::Combine(point, 1.0, stationary.end1.P, -1.0);
    n *= 1.0 / stationary.distance;
    double const rounding = 1e-8 * (point.Magnitude() + result->distance);
    search = Hull_Bound(patch_, point, n) < result->distance - rounding;
  }
  if (search)
  {
    double lower[4] = {0.0, 0.0, 0.0, 0.0};
    bool const bounded = result->distance < RQ::Tolerance::Infinity &&
                         RQ::SurfaceSpanSearch::Bound_Quarters(surface, patch_, point, result, lower);
    Search_Quarters(surface, box, box, point, 1, bounded ? lower : nullptr, result);
  }
  Search_FromPointSides(surface, patch_, box, point, result);
  if (!startsOnly)
    RQ::SurfaceSpanSearch::Search(surface, patch_, point, true, result);
  if (!result->end1.entity && !converged)
  {
    // Nothing found and the seed's iteration stopped short: continued from where it
    // stopped, its point kept when nearer beyond rounding than the upper limit (the
    // tree's best so far), as the quarters' are.
    RQ::IsectProjPoint continued;
    double const rounding =
      bounds.Max() < RQ::Tolerance::Infinity ? 1e-8 * (point.Magnitude() + bounds.Max()) : 0.0;
    if (Continue_StoppedIteration(surface, box, point, local, &continued) &&
        continued.distance < bounds.Max() - rounding)
      *result = continued;
  }

  if (!result->end1.entity)
  {
    result->distance = -1.0;
    *outside = true;
  }
  else if (result->distance < bounds.Min())
    *outside = true;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionBezierPatch::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                               RQ::Vector3D const& direction, RQ::Interval const* range,
                                               RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  RQ::Interval const limits = range ? *range : RQ::Interval(0.0, RQ::Tolerance::Infinity);
  RQ::Interval inside;
  if (!box_.Intersect_Ray(origin, direction, RQ::Tolerance::SamePoint_, inside) || inside.Max() < limits.Min() ||
      limits.Max() <= inside.Min())
    return RQ::Error::No_errors;
  stats->numAttempts++;
  RQ::IsectProjPoint hit;
  if (BezierPatchIntersectRay::Intersect(patch_, origin, direction, &limits, &axis_[0], &axis_[1], &hit))
    *result = hit;
  return RQ::Error::No_errors;
}
