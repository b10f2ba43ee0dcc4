// BezierSurfaceIntersectBezierSurface: the intersector's life cycle, the two entry points
// (surface/surface, and surface/plane with the projection of each curve onto the plane),
// the common driver and the set-up of the operands (closed flags, the bands cut off at
// poles, the size of the hunting grid).
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierPatchIntersectBezierSegment.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"

#include "SurfSurfIsectSecondSide.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The passes of the hunt after which it stops, and the solves of its split lines against
// the other surface's patches that ran out of passes (some 1e9 solver passes) after which
// it stops too (see BezSurface_Intersect_BezSurface).
constexpr long MaxHuntingPasses = 200000;
constexpr long MaxHuntingSolvesExceeded = 1000000;
// Past FairHuntingAfter passes, every FairHuntingPeriod passes the shallowest box still to
// be split is hunted next (see BezSurface_Intersect_BezSurface).
constexpr long FairHuntingAfter = 20000;
constexpr long FairHuntingPeriod = 1000;

// A copy of the projection's parameter-space B-spline on the surface; null when the
// projection has none or the copy fails.
RQ::BSplineCurve* Copy_PSpaceBSplineCurve(RQ::CurveProjectionServices const* services, RQ::PSpaceCurve* projection,
                                          RQ::Surface const* surface)
{
  RQ::SurfaceCurve const* const curve = services->PSpaceCurve_AsSurfaceCurve(projection);
  RQ::BSplineCurve const* const pspace = curve ? curve->Inquire_PSpaceBSplineCurve(surface) : nullptr;
  RQ::Entity* const copy = pspace ? EntityCopier::Copy(pspace, false, false) : nullptr;
  RQ::BSplineCurve* const result = RQ::BSplineCurve::Downcast(copy);
  if (copy && !result)
    copy->Delete();
  return result;
}

// Deletes the projections and empties the list.
void Delete_Projections(RQ::CurveProjectionServices const* services, RQ::EntityList<RQ::PSpaceCurve>* list)
{
  for (int k = 0; k < list->Size(); ++k)
    if (RQ::SurfaceCurve* c = services->PSpaceCurve_AsSurfaceCurve((*list)[k]))
      c->Delete();
  list->Clear();
}

// Deletes the record's curves and empties it.
void Delete_Curves(RQ::RawIsectProjCurve* record)
{
  for (RQ::BSplineCurve* c : {record->curveA, record->curveB, record->curve3D})
    if (c)
      c->Delete();
  *record = RQ::RawIsectProjCurve();
}

// The parameter pair with `value` in direction dir and `other` in the other one.
Vector2D Place(unsigned char dir, double value, double other)
{
  return dir == 0 ? Vector2D(value, other) : Vector2D(other, value);
}

double Clamp(double t, Interval const& range)
{
  return std::min(std::max(t, range.Min()), range.Max());
}

bool SameInterval(Interval const& a, Interval const& b)
{
  return a.Min() == b.Min() && a.Max() == b.Max();
}

// One end of the bracket of the iso-parameter search: a parameter, the signed chord
// distance of its point from the start point, and the point.
struct BracketEnd
{
  double t;
  double d;
  Vector3D P;
};

// The scratch curve: one cubic Bezier piece of 7 coordinates (x, y, z, u1, v1, u2, v2) on
// [0, 1], not rational, not a parameter-space curve. The curve factory takes at most four
// values per point (what point evaluation combines), so the B-spline is sized directly;
// segments are evaluated through their raw piece values, which take any count.
RQ::BSplineCurve* Make_ScratchCurve()
{
  RQ::BSplineCurve* curve = nullptr;
  RQ::BSplineCurve::Create(false, &curve);
  RQ::BSpline& spline = curve->bsplineData;
  if (!spline.Resize(4, 1, 2, 0, 3, 0, 7, false, true))
  {
    curve->Delete();
    return nullptr;
  }
  spline.knots[0][0] = 0.0;
  spline.knots[0][1] = 1.0;
  return curve;
}

// The points of a pole cap's side at which the set-up looks for a loop of the second
// operand round the pole inside the cap.
constexpr int CapSideSamples = 16;

// The least distance from the pole at which the second operand's zero set crosses the
// iso-parameter lines from the pole (at `pole` in the poles' direction dir) out to the side
// of the cap cut at `rim`, sampled at CapSideSamples lines across, where the pole lies
// farther than the same-point tolerance from the operand and every sample of the side on
// the other side of it: a closed loop round the pole inside the cap, which no line of the
// hunt meets. 0 for any other cap (the side crossed, or touched, a point not evaluated).
double LoopInsidePoleCap(SurfSurfIsectSurfaceGeometry const& operand, SecondSide const& side, unsigned char dir,
                         double pole, double rim, double samePoint)
{
  RQ::Surface const* const surface = operand.surface;
  Interval const& across = operand.limits[dir == 0 ? 1 : 0];
  Vector3D P0;
  if (surface->Evaluate(Place(dir, pole, across.Midpoint()), P0) != Error::No_errors)
    return 0.0;
  double const g0 = side(P0);
  if (!(std::fabs(g0) > samePoint))
    return 0.0;
  auto const beyond = [g0](double g) { return g0 < 0.0 ? g > 0.0 : g < 0.0; };
  // The whole side first: most sides cross the operand, and no line is then bisected.
  for (int k = 0; k < CapSideSamples; ++k)
  {
    Vector3D P;
    if (surface->Evaluate(Place(dir, rim, across.Interpolate((k + 0.5) / CapSideSamples)), P) !=
          Error::No_errors ||
        !beyond(side(P)))
      return 0.0;
  }
  double nearest = RQ::Tolerance::Infinity;
  for (int k = 0; k < CapSideSamples; ++k)
  {
    double const other = across.Interpolate((k + 0.5) / CapSideSamples);
    Vector3D P;
    // Bisected along the line: `far` stays on the side's side of the operand.
    double near = pole, far = rim;
    for (int it = 0; it < 60; ++it)
    {
      double const mid = 0.5 * (near + far);
      if (surface->Evaluate(Place(dir, mid, other), P) != Error::No_errors)
        return 0.0;
      (beyond(side(P)) ? far : near) = mid;
    }
    if (surface->Evaluate(Place(dir, far, other), P) != Error::No_errors)
      return 0.0;
    nearest = std::min(nearest, P.Distance(P0));
  }
  return nearest;
}

} // namespace

BezierSurfaceIntersectBezierSurface::BezierSurfaceIntersectBezierSurface()
{
  scratchCurve_ = Make_ScratchCurve();
  if (scratchCurve_)
    scratchPiece_ = scratchCurve_->bsplineData.Inquire_Interval(0, 0);
}

BezierSurfaceIntersectBezierSurface::~BezierSurfaceIntersectBezierSurface()
{
  if (scratchCurve_)
    scratchCurve_->Delete();
}

void BezierSurfaceIntersectBezierSurface::Make_SurfaceGeometry(RQ::BSplineSurface const* surface,
                                                               IntervalVector2D const* limits,
                                                               SurfSurfIsectSurfaceGeometry* operand)
{
  *operand = SurfSurfIsectSurfaceGeometry();
  operand->surface = surface;
  surface->Inquire_Limits(operand->naturalLimits);
  operand->limits = limits ? *limits : operand->naturalLimits;
  operand->knotTolerance = surface->bsplineData.Inquire_EquivalentKnotTolerance();
}

SurfSurfIsectGeometry BezierSurfaceIntersectBezierSurface::Make_TwoSurfaceGeometry(RQ::BSplineSurface const* surface1,
                                                                                 IntervalVector2D const* limits1,
                                                                                 RQ::BSplineSurface const* surface2,
                                                                                 IntervalVector2D const* limits2)
{
  SurfSurfIsectGeometry geometry;
  Make_SurfaceGeometry(surface1, limits1, &geometry.first);
  Make_SurfaceGeometry(surface2, limits2, &geometry.second);
  geometry.samePointTolerance = RQ::Tolerance::SamePoint_;
  geometry.twoSurfaces = true;
  return geometry;
}

Error BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface(
  RQ::BSplineSurface const* surface1, IntervalVector2D const* limits1, RQ::BSplineSurface const* surface2,
  IntervalVector2D const* limits2, double tolerance, RQ::Array<RQ::RawIsectProjCurve>* curves,
  SurfSurfIsectSphere const* sphere2, SurfSurfIsectSphere const* sphere1)
{
  SurfSurfIsectGeometry geometry = Make_TwoSurfaceGeometry(surface1, limits1, surface2, limits2);
  if (sphere2)
    geometry.secondSphere = *sphere2;
  if (sphere1)
    geometry.firstSphere = *sphere1;
  // A general sheet's side is its signed distance, by the foot on it.
  SurfSurfIsectSheetSide const sheet(sphere2 ? nullptr : surface2, geometry.second.limits);
  if (sheet.Valid())
    geometry.secondSheet = &sheet;
  return RawIntersect(&geometry, tolerance, curves);
}

Error BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_RevolvedForm(
  RQ::BSplineSurface const* surface1, IntervalVector2D const* limits1, RQ::BSplineSurface const* surface2,
  IntervalVector2D const* limits2, double tolerance, RQ::Array<RQ::RawIsectProjCurve>* curves,
  SurfSurfIsectRevolved const& revolved2)
{
  SurfSurfIsectGeometry geometry = Make_TwoSurfaceGeometry(surface1, limits1, surface2, limits2);
  geometry.secondRevolved = revolved2;
  return RawIntersect(&geometry, tolerance, curves);
}

Error BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_ExtrudedForm(
  RQ::BSplineSurface const* surface1, IntervalVector2D const* limits1, RQ::BSplineSurface const* surface2,
  IntervalVector2D const* limits2, double tolerance, RQ::Array<RQ::RawIsectProjCurve>* curves,
  Vector3D const& axis2)
{
  SurfSurfIsectGeometry geometry = Make_TwoSurfaceGeometry(surface1, limits1, surface2, limits2);
  double const length = axis2.Magnitude();
  if (length > 0.0 && std::isfinite(length))
  {
    // A frame across the axis, and surface 2's control points seen along it.
    Vector3D a = axis2;
    a *= 1.0 / length;
    Vector3D const u = a.Perpendicular();
    Vector3D const v = a.CrossProduct(u);
    RQ::BSpline const& spline = surface2->bsplineData;
    bool first = true;
    for (int j = 0; j < spline.numControlPoints[1]; ++j)
      for (int i = 0; i < spline.numControlPoints[0]; ++i)
      {
        RQ::Vector4D h;
        spline.Inquire_ControlPoint4D(i, j, h);
        double const w = h[3];
        if (!(w > 0.0))
          continue;
        RQ::Vector2D const seen(u.X() * h[0] / w + u.Y() * h[1] / w + u.Z() * h[2] / w,
                                v.X() * h[0] / w + v.Y() * h[1] / w + v.Z() * h[2] / w);
        if (first)
          geometry.secondAcross = IntervalVector2D(seen);
        else
          geometry.secondAcross.Unite(seen);
        first = false;
      }
    geometry.secondExtruded = !first;
    geometry.secondAxis = a;
    geometry.secondAcrossU = u;
    geometry.secondAcrossV = v;
  }
  return RawIntersect(&geometry, tolerance, curves);
}

RQ::Surface const* BezierSurfaceIntersectBezierSurface::Inquire_SecondOperandSurface(
  SurfSurfIsectGeometry const* geometry)
{
  if (geometry->second.surface)
    return geometry->second.surface;
  RQ::CurveProjectionServices const* services = RQ::CurveProjectionServices::Inquire();
  if (!geometry->second.plane || !services || !services->Plane_AsSurface)
    return nullptr;
  return services->Plane_AsSurface(geometry->second.plane);
}

bool BezierSurfaceIntersectBezierSurface::Inquire_PlaneOperand(SurfSurfIsectGeometry const* geometry,
                                                               RQ::UnparameterizedPlane* plane)
{
  RQ::CurveProjectionServices const* services = RQ::CurveProjectionServices::Inquire();
  if (!geometry->second.plane || !services || !services->Plane_Inquire_UnparmPlane)
    return false;
  return services->Plane_Inquire_UnparmPlane(geometry->second.plane, plane) == Error::No_errors;
}

Error BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_Plane(RQ::BSplineSurface const* surface,
                                                                      IntervalVector2D const* limits,
                                                                      RQ::Plane const* plane, double tolerance,
                                                                      RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  curves->Clear();
  RQ::CurveProjectionServices const* services = RQ::CurveProjectionServices::Inquire();
  if (!services || !services->Plane_AsSurface || !services->Plane_Inquire_UnparmPlane ||
      !services->PSpaceCurve_AsSurfaceCurve)
    return RQ::CurveProjectionServices::Report_Missing(
      "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_Plane");
  SurfSurfIsectGeometry geometry;
  Make_SurfaceGeometry(surface, limits, &geometry.first);
  geometry.second.plane = plane;
  geometry.samePointTolerance = RQ::Tolerance::SamePoint_;
  geometry.twoSurfaces = false;
  Error status = RawIntersect(&geometry, tolerance, curves);
  Error const projected = Project_CurvesOntoPlane(&geometry, curves);
  return projected != Error::No_errors ? projected : status;
}

Error BezierSurfaceIntersectBezierSurface::Project_CurvesOntoPlane(SurfSurfIsectGeometry const* geometry,
                                                                   RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  RQ::CurveProjectionServices const* services = RQ::CurveProjectionServices::Inquire();
  RQ::Surface const* const plane = Inquire_SecondOperandSurface(geometry);
  if (!plane)
    return Error::Insufficient_memory;
  // A projection binds the plane it lies on, and deleting it would delete a plane that
  // nothing else binds. This binding keeps the plane through the loop and lets it go
  // without deleting it.
  RQ::KeepAlive const keep(plane);

  Error status = Error::No_errors;
  for (int i = curves->Size() - 1; i >= 0; --i)
  {
    RQ::RawIsectProjCurve& record = (*curves)[i];
    RQ::EntityList<RQ::PSpaceCurve> projections;
    plane->NormalProject_Curve(record.curve3D, geometry->samePointTolerance, &projections);
    bool const single = projections.Size() == 1;
    if (single)
      record.curveB = Copy_PSpaceBSplineCurve(services, projections[0], plane);
    Delete_Projections(services, &projections);
    if (single && !record.curveB)
    {
      // Nothing half-made is handed out: the records not yet given their curve B go.
      for (int k = i; k >= 0; --k)
        Delete_Curves(&(*curves)[k]);
      curves->erase(curves->begin(), curves->begin() + i + 1);
      return Error::Insufficient_memory;
    }
    if (!single)
    {
      status = Error::Incomplete_intersection;
      Delete_Curves(&record);
      int const last = curves->Size() - 1;
      if (i != last)
        (*curves)[i] = (*curves)[last];
      curves->Resize(last);
    }
  }
  return status;
}

double BezierSurfaceIntersectBezierSurface::Minimum_Tolerance()
{
  return 10.0 * RQ::Tolerance::SamePoint_;
}

Error BezierSurfaceIntersectBezierSurface::RawIntersect(SurfSurfIsectGeometry const* geometry, double tolerance,
                                                        RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  SurfSurfIsectGeometry problem = *geometry;
  BezierSurfaceIntersectBezierSurface intersector;
  intersector.Assign_Geometry(&problem);
  return intersector.Intersect(tolerance, curves);
}

Error BezierSurfaceIntersectBezierSurface::Intersect(double tolerance, RQ::Array<RQ::RawIsectProjCurve>* curves)
{
  curves->Clear();
  // The pole bands cut off lie within the tolerance traced (raised to the minimum below).
  double const traced = std::max(tolerance, Minimum_Tolerance());
  PreprocessSurface(&geometry_->first, traced);
  if (geometry_->twoSurfaces)
    PreprocessSurface(&geometry_->second, traced);

  Error status = Error::No_errors;
  double const minimum = Minimum_Tolerance();
  if (tolerance < minimum)
  {
    RQ::ErrorLogger::LogWarning(RQ::CharString::Sprintf(
      "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Tolerance too small!\n"
      "       : Adjusting value from %g to %g\n",
      tolerance, minimum));
    tolerance = minimum;
    status = Error::Inaccurate_intersection;
  }
  tracedTolerance_ = tolerance;
  // Tracing evaluates every segment through the scratch piece: without it nothing found
  // could be turned into a curve.
  if (!scratchPiece_)
    return Error::Insufficient_memory;

  // Hunting: a grid of about one cell per knot interval of surface 1 (2 to 10 a side).
  IntervalVector2D const& limits = geometry_->first.limits;
  int const nu = std::min(std::max(NumIntervalsSpanned(geometry_->first.surface, limits.U(), 0), 2), 10);
  int const nv = std::min(std::max(NumIntervalsSpanned(geometry_->first.surface, limits.V(), 1), 2), 10);
  if (!InitHuntingGrid(nu, nv))
    status = Error::Insufficient_memory;
  // The hunt splits each box that may hold a curve, to a depth of 30: where two surfaces
  // nearly touch over a region every box may, and the whole tree would take some 1e9
  // passes and exhaust memory. Seeded campaigns of intersections and Booleans take fewer
  // than 2e4 passes; past MaxHuntingPasses (2e5) the hunt stops and the intersection is
  // reported incomplete. A pass is not bounded in work: its split lines are intersected
  // with the other surface's patches, and where they cross it at a very small angle every
  // halving of a line's piece runs to the solver's pass limit (two nearly equal spheres,
  // whose every box was split as if it held a loop, took some 0.15 s a pass, hours in all).
  // Past MaxHuntingSolvesExceeded such solves (each about a millisecond) the hunt stops the
  // same way. Nearly coincident spheres whose circle rounds a pole run up to some 2e5 of
  // them, and the hunt must not stop those.
  // The hunt goes depth first, and where the surfaces nearly touch over a region the splits
  // there take every pass left, while boxes elsewhere wait with their curves unfound: a
  // sphere through a horn torus's centre, tangent to its axis there, whose curves leave the
  // centre within the tolerance of both, took the 2e5 passes beside the centre and lost
  // every other curve (2080 with all of them missing). Past FairHuntingAfter passes, more
  // than the seeded campaigns take, the shallowest box still to be split is moved up next
  // every FairHuntingPeriod passes (BringShallowestIntervalLast), so that the boxes away
  // from such a region are hunted through before the passes run out.
  long passes = 0;
  long const exceededBefore = BezierPatchIntersectBezierSegment::Inquire_SolvesExceeded();
  while (intervals_.Size() > 0)
  {
    if (BezierPatchIntersectBezierSegment::Inquire_SolvesExceeded() - exceededBefore > MaxHuntingSolvesExceeded)
    {
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Hunting stopped after %ld "
        "solves of its split lines ran out of passes (the surfaces meet at a very small angle)!\n     :  "
        "Likely incomplete intersection curve!\n",
        MaxHuntingSolvesExceeded));
      intervals_.Clear();
      status = Error::Incomplete_intersection;
      break;
    }
    if (++passes > MaxHuntingPasses)
    {
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Hunting stopped after %ld "
        "passes (the surfaces nearly touch over a region)!\n     :  Likely incomplete intersection curve!\n",
        MaxHuntingPasses));
      intervals_.Clear();
      status = Error::Incomplete_intersection;
      break;
    }
    if (passes > FairHuntingAfter && passes % FairHuntingPeriod == 0)
      BringShallowestIntervalLast();
    Error const r = ProcessHuntingInterval();
    if (r != Error::No_errors)
      status = r;
  }
  if (FindUnpairedIntersectionPoints())
    status = Error::Incomplete_intersection;

  // Assembly, then tracing: a segment that a split has just shortened is traced again,
  // and the second halves appended by splits are reached later in the same loop.
  Error const assembled = AssembleBranches();
  if (assembled != Error::No_errors)
    status = assembled;
  for (int i = 0; i < segments_.Size();)
  {
    Error const r = TraceSegment(i, tolerance);
    if (r != Error::No_errors)
      status = r;
    if (segments_[i].saved)
      ++i;
  }
  DropDuplicatedOpenBranches(tolerance);
  DropDetoursAtCurveEnds(tolerance);
  if (!CreateCurvesFromBranches(curves))
    status = Error::Insufficient_memory;
  return status;
}

void BezierSurfaceIntersectBezierSurface::PreprocessSurface(SurfSurfIsectSurfaceGeometry* operand,
                                                            double tolerance) const
{
  RQ::Surface const* const surface = operand->surface;
  if (!surface)
    return;
  IntervalVector2D const& natural = operand->naturalLimits;
  IntervalVector2D& limits = operand->limits;
  operand->closedU = surface->Inquire_Closed(0) && SameInterval(limits.U(), natural.U());
  operand->closedV = surface->Inquire_Closed(1) && SameInterval(limits.V(), natural.V());

  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (!surface->Inquire_Poles(&pole0, &pole1, &dir))
    return;
  double const samePoint = geometry_->samePointTolerance;
  double const band = std::min(1000.0 * samePoint, 0.5 * tolerance);
  double const kt = operand->knotTolerance;
  Interval const& range = natural[dir];
  double const width = range.Width();
  // Each end is tested against the limits as they were on entry.
  Interval const searched = limits[dir];
  bool const inside0 = range.Min() >= searched.Min() - kt && range.Min() <= searched.Max() + kt;
  bool const inside1 = range.Max() >= searched.Min() - kt && range.Max() <= searched.Max() + kt;
  // On surface 1, closed round its poles, against an operand with a side: where the pole
  // lies farther than the same-point tolerance from the operand and the cap's whole side
  // beyond it, a loop round the pole lies inside the cap, and the cap is cut half as far
  // from the pole as the loop comes, so that the hunt meets the loop (a plane 3e-6 from the
  // apex of a torus with no hole cut its dimple in a loop 3e-6 to 6e-6 from the pole,
  // inside the cap 8e-6 wide, and the loop was lost).
  SecondSide side;
  bool const sided = operand == &geometry_->first && (dir == 0 ? operand->closedV : operand->closedU) &&
                     Inquire_SecondSide(geometry_, &side);
  auto const cut = [&](double pole, double sense) {
    double t = pole;
    Surface_Compute_IsoparameterFromDistance(surface, dir, pole, samePoint, sense * band, &t);
    double const loop = sided ? LoopInsidePoleCap(*operand, side, dir, pole, t, samePoint) : 0.0;
    if (loop > 0.0)
      Surface_Compute_IsoparameterFromDistance(surface, dir, pole, samePoint, sense * 0.5 * loop, &t);
    return t;
  };
  if (pole0 && inside0)
    limits[dir] = Interval(std::min(cut(range.Min(), 1.0), range.Min() + 0.1 * width), limits[dir].Max());
  if (pole1 && inside1)
    limits[dir] = Interval(limits[dir].Min(), std::max(cut(range.Max(), -1.0), range.Max() - 0.1 * width));
}

int BezierSurfaceIntersectBezierSurface::NumIntervalsSpanned(RQ::Surface const* surface, Interval const& range,
                                                             short direction)
{
  RQ::BSplineSurface const* const bspline = RQ::BSplineSurface::Downcast(surface);
  if (!bspline)
    return 1;
  RQ::BSpline const& spline = bspline->bsplineData;
  int const k0 = spline.Compute_KnotInterval(range.Min() + spline.Inquire_EquivalentKnotTolerance(), direction);
  int const k1 = spline.Compute_KnotInterval(range.Max(), direction);
  return k1 > k0 ? k1 - k0 + 1 : 1;
}

Error BezierSurfaceIntersectBezierSurface::Surface_Compute_IsoparameterFromDistance(
  RQ::Surface const* surface, unsigned char direction, double start, double minimumSpeed, double distance,
  double* parameter)
{
  *parameter = start;
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  Interval const& range = limits[direction];
  double const other = limits[1 - direction].Midpoint();
  auto const point = [&](double t) {
    Vector3D S;
    surface->Evaluate(Place(direction, t, other), S);
    return S;
  };

  Vector3D P0, Su, Sv;
  surface->Evaluate_Partials(Place(direction, start, other), P0, Su, Sv);
  double const speed = std::max((direction == 0 ? Su : Sv).Magnitude(), minimumSpeed);
  if (distance == 0.0)
    return Error::No_errors;

  double const t1 = Clamp(start + distance / speed, range);
  Vector3D const P1 = point(t1);
  double const d1 = distance < 0.0 ? -P1.Distance(P0) : P1.Distance(P0);
  BracketEnd low{start, 0.0, P0};
  BracketEnd high{t1, d1, P1};
  if (high.d < low.d)
    std::swap(low, high);
  double t = t1, d = d1;
  for (int trial = 0; trial < 10 && std::fabs(d / distance - 1.0) > 0.01; ++trial)
  {
    double const span = high.d - low.d;
    double const f = span <= 1e-20 ? 0.5 : (distance - low.d) / span;
    t = Clamp((1.0 - f) * low.t + f * high.t, range);
    Vector3D const P = point(t);
    // The signed distance follows from the bracket end nearer in f.
    if (f < 0.0)
    {
      d = low.d - P.Distance(low.P);
      high = low;
      low = {t, d, P};
    }
    else if (f < 0.5)
    {
      d = low.d + P.Distance(low.P);
      high = {t, d, P};
    }
    else if (f <= 1.0)
    {
      d = high.d - P.Distance(high.P);
      low = {t, d, P};
    }
    else
    {
      d = high.d + P.Distance(high.P);
      low = high;
      high = {t, d, P};
    }
  }
  *parameter = t;
  return Error::No_errors;
}
