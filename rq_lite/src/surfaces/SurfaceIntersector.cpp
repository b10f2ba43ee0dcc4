// SurfaceIntersector: planes in closed form, every other surface and curve through its
// Bezier-form B-spline and the B-spline layer's intersectors, with the results moved back
// onto the surfaces and curves given.
#include "rq/surfaces/SurfaceIntersector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/bspline/BezierSurfaceIntersectBezierCurve.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/CurveRangeFilter.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"

namespace RQ
{

namespace
{

// The Bezier-form B-spline through which a surface that is not a plane, or a curve, takes
// part, with what the filters need to map back from it.
template<class Spline>
struct CachedForm
{
  Spline const* bspline = nullptr;
  bool reparameterized = false;
  double error = 0.0;
};
using SurfaceForm = CachedForm<BSplineSurface>;
using CurveForm = CachedForm<BSplineCurve>;

// The rounding of a point's offset from a surface, in units of the last place of its
// largest coordinate (or of 1), and the farthest from the surface, in same-point
// tolerances, that an answer lies where the curve crosses it (the solver's roots end
// within rounding of it).
constexpr double RoundingUlps = 64.0;
constexpr double CrossingGap = 1e-3;

Error Inquire_Form(Surface const* surface, SurfaceForm& form)
{
  return BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, true, &form.bspline, &form.reparameterized,
                                                     &form.error);
}

// The caller's limits mapped into the form's parameters (`mapped`), or null without limits
// or form; the mapping's error.
Error Map_Limits(Surface const* surface, SurfaceForm const& form, IntervalVector2D const* limits,
                 IntervalVector2D& mapped, IntervalVector2D const** use)
{
  *use = nullptr;
  if (!limits || !form.bspline)
    return Error::No_errors;
  mapped = *limits;
  *use = &mapped;
  return BSplineSurfaceCacher::Filter_Limits(surface, form.bspline, form.reparameterized, form.error, mapped);
}

// Deletes an entity when there is one.
void Delete_Entity(Entity* entity)
{
  if (entity)
    entity->Delete();
}

// The curves of a raw record, deleted.
void Delete_RawCurves(RawIsectProjCurve& record)
{
  Delete_Entity(record.curveA);
  Delete_Entity(record.curveB);
  Delete_Entity(record.curve3D);
  record = RawIsectProjCurve();
}

// IntersectionCurve::Create leaves the curves it was given untouched when one of its
// early tests refuses them (a missing curve, a curve that is not a parameter-space curve,
// a bound curve, limits that differ); any later failure has taken and deleted them.
bool Curves_LeftUntouched(Error error)
{
  return error == Error::Invalid_entity || error == Error::Pspace_bspline_not_2d ||
         error == Error::Weakly_bound;
}

// After a failed conversion of `raw` into `made` intersection curves: the curves of the
// records that no intersection curve took are deleted (those of the failing record only
// when the creation left them untouched).
void Delete_Unconverted(Array<RawIsectProjCurve>& raw, int made, Error error)
{
  for (int i = made; i < raw.Size(); ++i)
  {
    if (i == made && !Curves_LeftUntouched(error))
    {
      raw[i] = RawIsectProjCurve();
      continue;
    }
    Delete_RawCurves(raw[i]);
  }
}

// The first end of each point moved to its foot on the plane (the plane's (u, v), the
// plane as entity); the last projection error, the point left as it was.
Error Move_OntoPlane(Plane const* plane, Array<IsectProjPoint>* points)
{
  Error status = Error::No_errors;
  for (int i = 0; i < points->Size(); ++i)
  {
    IsectProjPoint& point = (*points)[i];
    IsectProjPoint foot;
    Error const error = plane->Compute_CoordMinimumDistance(point.end1.P, nullptr, nullptr, &foot);
    if (error != Error::No_errors)
    {
      status = error;
      continue;
    }
    point.end1 = foot.end1;
  }
  return status;
}

// The parameter-space curve of the B-spline line on one plane: the first record of the
// plane's normal projection, its 3-D copy deleted. The projection's error; 2088 for no
// record.
Error Project_Line(Plane const* plane, BSplineCurve const* line, double tolerance, BSplineCurve** pspace)
{
  *pspace = nullptr;
  Array<RawIsectProjCurve> raw;
  Error const error = plane->NormalProject_BSplineCurve(line, tolerance, &raw);
  if (error != Error::No_errors)
  {
    for (int i = 0; i < raw.Size(); ++i)
      Delete_RawCurves(raw[i]);
    return error;
  }
  if (raw.Size() == 0)
    return Error::Invalid_entity;
  *pspace = raw[0].curveA;
  Delete_Entity(raw[0].curve3D);
  for (int i = 1; i < raw.Size(); ++i)
    Delete_RawCurves(raw[i]);
  return Error::No_errors;
}

// Drops each point that repeats its neighbour along the curve (the array sorted by the
// curve parameter): the same curve point within the same-point tolerance, and the curve
// still there halfway between the two parameters. A curve that crosses a closed surface
// on its seam is found on both sides of the seam, once at each (u, v). Of the two, the
// one nearer the curve stays (the earlier of equal ones).
void Drop_RepeatedCrossings(Curve const* curve, Array<IsectProjPoint>& points)
{
  double const same = Tolerance::SamePoint_;
  for (int i = points.Size() - 1; i >= 1; --i)
  {
    Array<IsectProjPoint> const& view = points;
    IsectProjPoint const& later = view[i];
    IsectProjPoint const& earlier = view[i - 1];
    if (later.end2.P.Distance(earlier.end2.P) > same)
      continue;
    Vector3D halfway;
    if (curve->Evaluate(0.5 * (earlier.end2.s[0] + later.end2.s[0]), halfway) != Error::No_errors ||
        halfway.Distance(later.end2.P) > same)
      continue;
    points.Remove(earlier.distance > later.distance ? i - 1 : i);
  }
}

// The points of the surface's collapsed sides (none, one or two; the two of a torus whose
// tube touches its axis are its centre, twice).
int Inquire_PolePoints(Surface const* surface, Vector3D* poles)
{
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  IntervalVector2D limits;
  if (!surface->Inquire_Poles(&pole0, &pole1, &dir) || surface->Inquire_Limits(limits) != Error::No_errors)
    return 0;
  Interval const& along = limits[dir == 0 ? 1 : 0];
  Interval const& across = limits[dir];
  int count = 0;
  for (int end = 0; end < 2; ++end)
  {
    if (!(end == 0 ? pole0 : pole1))
      continue;
    double const at = end == 0 ? across.Min() : across.Max();
    Vector2D const uv = dir == 0 ? Vector2D(at, along.Midpoint()) : Vector2D(along.Midpoint(), at);
    if (surface->Evaluate(uv, poles[count]) == Error::No_errors)
      count += 1;
  }
  return count;
}

// Whether the curve halfway between two answers lies on the surface within the same-point
// tolerance.
bool OnSurface_Between(Surface const* surface, Curve const* curve, IsectProjPoint const& a, IsectProjPoint const& b)
{
  Vector3D halfway;
  if (curve->Evaluate(0.5 * (a.end2.s[0] + b.end2.s[0]), halfway) != Error::No_errors)
    return false;
  IsectProjPoint foot;
  bool stop = false;
  if (surface->Compute_CoordMinimumDistance(halfway, nullptr, &stop, &foot) != Error::No_errors)
    return false;
  return foot.end1.P.Distance(halfway) <= Tolerance::SamePoint_;
}

// The point's offset from the surface: from its foot along the unit normal there (beside
// a pole, the normal from near the point); false where neither is found.
bool Offset_FromSurface(Surface const* surface, Vector3D const& point, double* offset)
{
  IsectProjPoint foot;
  bool stop = false;
  if (surface->Compute_CoordMinimumDistance(point, nullptr, &stop, &foot) != Error::No_errors)
    return false;
  Vector3D S, Su, Sv, N;
  Error const normal = surface->Evaluate_Normal(Vector2D(foot.end1.s[0], foot.end1.s[1]), S, Su, Sv, N);
  if (normal != Error::No_errors && normal != Error::Singular_surface)
    return false;
  *offset = Vector3D::Combine(point, 1.0, foot.end1.P, -1.0).DotProduct(N);
  return std::isfinite(*offset);
}

// Whether the curve crosses the surface the opposite ways at two answers that both lie
// on it (within CrossingGap same-point tolerances): halfway between them it lies on one
// side, as far again beyond each on the other, each offset clear of rounding. A curve
// touching the surface stays on one side, or on the surface to rounding, and the answers
// along the stretch where it lies within the tolerance end off the surface.
bool Crosses_BothWays(Surface const* surface, Curve const* curve, IsectProjPoint const& a, IsectProjPoint const& b)
{
  if (!(a.distance <= CrossingGap * Tolerance::SamePoint_ && b.distance <= CrossingGap * Tolerance::SamePoint_))
    return false;
  Interval limits;
  if (curve->Inquire_Limits(limits) != Error::No_errors)
    return false;
  double const ta = a.end2.s[0], tb = b.end2.s[0], tm = 0.5 * (ta + tb);
  double const parameters[3] = {limits.ClampValue(2.0 * ta - tm), tm, limits.ClampValue(2.0 * tb - tm)};
  if (!(parameters[0] != ta && parameters[2] != tb))
    return false;
  double offsets[3];
  for (int k = 0; k < 3; ++k)
  {
    Vector3D point;
    if (curve->Evaluate(parameters[k], point) != Error::No_errors || !Offset_FromSurface(surface, point, &offsets[k]))
      return false;
    double scale = 1.0;
    for (int i = 0; i < 3; ++i)
      scale = std::max(scale, std::fabs(point[i]));
    if (!(std::fabs(offsets[k]) > RoundingUlps * std::numeric_limits<double>::epsilon() * scale))
      return false;
  }
  return (offsets[0] < 0.0) == (offsets[2] < 0.0) && (offsets[0] < 0.0) != (offsets[1] < 0.0);
}

// A curve that touches the surface at a pole tangentially (a line along the axis of a
// torus whose tube meets the axis at its centre) lies within the same-point tolerance of
// the surface along a stretch about the pole that grows as the square root of the
// surface's size, and the solver ends on answers all along it, a few same-point
// tolerances apart, on either collapsed side. The answers next to the one nearest the
// pole (within Tolerance::LargeSamePoint_ of it), linked to it by the curve lying on the
// surface halfway between each two, are that one touch: only the answer nearest the pole
// stays. Crossings apart from each other, the curve leaving the surface between them, all
// stay, and so do two on the surface that the curve crosses the opposite ways, though it
// stays within the tolerance between them (Crosses_BothWays: a line at 3.5 degrees to the
// axis of a horn torus of radius 0.007, crossing the axis 2.7e-5 from the centre, leaves
// the tube there by 5e-8 between two crossings 1.6e-6 apart, one of which was dropped).
// An answer that ends off the surface is no such crossing: next to a pole of a torus of
// size 1000 a line through it met it there and 7e-6 on, 4.9e-7 off, and the offsets of
// points so near the pole, taken along the normal from near them, changed sign between.
void Drop_RepeatedTouchesAtPoles(Surface const* surface, Curve const* curve, Array<IsectProjPoint>& points)
{
  if (points.Size() < 2)
    return;
  Vector3D poles[2];
  int const count = Inquire_PolePoints(surface, poles);
  for (int k = 0; k < count; ++k)
  {
    Array<IsectProjPoint> const& view = points;
    int nearest = -1;
    double best = Tolerance::LargeSamePoint_;
    for (int i = 0; i < view.Size(); ++i)
      if (view[i].end1.P.Distance(poles[k]) <= best)
        best = view[i].end1.P.Distance(poles[k]), nearest = i;
    if (nearest < 0)
      continue;
    auto oneTouch = [surface, curve](IsectProjPoint const& a, IsectProjPoint const& b) {
      return OnSurface_Between(surface, curve, a, b) && !Crosses_BothWays(surface, curve, a, b);
    };
    int last = nearest;
    while (last + 1 < view.Size() && oneTouch(view[last], view[last + 1]))
      last += 1;
    int first = nearest;
    while (first > 0 && oneTouch(view[first - 1], view[first]))
      first -= 1;
    for (int i = last; i > nearest; --i)
      points.Remove(i);
    for (int i = nearest - 1; i >= first; --i)
      points.Remove(i);
  }
}

// The cylinder, cone or torus that the surface is, for the intersector's search of
// closed loops by its signed distance; false for any other surface.
bool Inquire_RevolvedSide(Surface const* surface, SurfSurfIsectRevolved* side)
{
  *side = SurfSurfIsectRevolved();
  double const degree = 3.14159265358979323846 / 180.0;
  Frame const* frame = nullptr;
  if (Cylinder const* const cylinder = Cylinder::Downcast(surface))
  {
    side->kind = SurfSurfIsectRevolved::Cylinder;
    side->radius = cylinder->Inquire_Radius();
    frame = &cylinder->Inquire_Frame();
  }
  else if (Cone const* const cone = Cone::Downcast(surface))
  {
    side->kind = SurfSurfIsectRevolved::Cone;
    side->radius = cone->Inquire_Radius();
    side->second = cone->Inquire_SemiAngle() * degree;
    frame = &cone->Inquire_Frame();
  }
  else if (Torus const* const torus = Torus::Downcast(surface))
  {
    side->kind = SurfSurfIsectRevolved::Torus;
    side->radius = torus->Inquire_MajorRadius();
    side->second = torus->Inquire_MinorRadius();
    frame = &torus->Inquire_Frame();
  }
  else
    return false;
  side->origin = frame->Origin();
  side->axis = frame->ZAxis();
  return true;
}

// The sphere as the second operand of the Bezier intersector, for its search of closed
// loops by the sphere's side; unknown for any other surface.
SurfSurfIsectSphere Inquire_SphereSide(Surface const* surface)
{
  SurfSurfIsectSphere sphere;
  if (Sphere const* const s = Sphere::Downcast(surface))
  {
    sphere.known = true;
    sphere.centre = s->Inquire_Frame().Origin();
    sphere.radius = s->Inquire_Radius();
  }
  return sphere;
}

// Whether surface 1 is a sphere, cylinder, cone or torus and surface 2 none of them. The
// hunt looks for closed loops inside surface 1's boxes by the side of surface 2 (a signed
// distance of one of those kinds), so such a pair is intersected the other way round.
bool Swaps_ForSecondSide(Surface const* surface1, Surface const* surface2)
{
  SurfSurfIsectRevolved revolved;
  bool const sided1 = Inquire_SphereSide(surface1).known || Inquire_RevolvedSide(surface1, &revolved);
  bool const sided2 = Inquire_SphereSide(surface2).known || Inquire_RevolvedSide(surface2, &revolved);
  return sided1 && !sided2;
}

// The Bezier intersection of two surfaces neither of which is a plane, by their forms,
// with the side of surface 2 where it has one (a sphere, cylinder, cone or torus) and
// surface 1's sphere where it is one.
Error Intersect_Forms(Surface const* surface1, BSplineSurface const* form1, IntervalVector2D const* limits1,
                      Surface const* surface2, BSplineSurface const* form2, IntervalVector2D const* limits2,
                      double tolerance, Array<RawIsectProjCurve>* raw)
{
  SurfSurfIsectSphere const sphere = Inquire_SphereSide(surface2);
  SurfSurfIsectSphere const sphere1 = Inquire_SphereSide(surface1);
  SurfSurfIsectRevolved revolved;
  if (!sphere.known && Inquire_RevolvedSide(surface2, &revolved))
    return BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_RevolvedForm(form1, limits1, form2, limits2,
                                                                                 tolerance, raw, revolved);
  if (Extrusion const* extruded = Extrusion::Downcast(surface2))
    return BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_ExtrudedForm(form1, limits1, form2, limits2,
                                                                                 tolerance, raw,
                                                                                 extruded->Inquire_Axis());
  return BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface(form1, limits1, form2, limits2, tolerance,
                                                                             raw, sphere.known ? &sphere : nullptr,
                                                                             sphere1.known ? &sphere1 : nullptr);
}

// Swaps the sides of raw curves computed with the operands the other way round, so that
// the first argument's side comes first.
void Swap_RawSides(Array<RawIsectProjCurve>& raw)
{
  for (int i = 0; i < raw.Size(); ++i)
  {
    RawIsectProjCurve& record = raw[i];
    std::swap(record.geometryA, record.geometryB);
    std::swap(record.curveA, record.curveB);
  }
}

} // namespace

Error SurfaceIntersector::Convert_IntersectionCurves(Array<RawIsectProjCurve> const* raw, double tolerance,
                                                     EntityList<IntersectionCurve>* curves)
{
  curves->Clear();
  for (int i = 0; i < raw->Size(); ++i)
  {
    RawIsectProjCurve const& record = (*raw)[i];
    IntersectionCurve* curve = nullptr;
    Error const error = IntersectionCurve::Create(Surface::Downcast(record.geometryA),
                                                  Surface::Downcast(record.geometryB), record.curveA,
                                                  record.curveB, record.curve3D, tolerance, &curve);
    if (error != Error::No_errors)
      return error;
    curves->Append(curve);
  }
  return Error::No_errors;
}

Error SurfaceIntersector::Plane_Intersect_Plane(Plane const* plane1, Plane const* plane2, IntervalVector2D const*,
                                                IntervalVector2D const*, double tolerance,
                                                EntityList<IntersectionCurve>* curves)
{
  curves->Clear();
  UnparameterizedPlane form1, form2;
  plane1->Inquire_UnparmPlane(&form1);
  plane2->Inquire_UnparmPlane(&form2);
  Vector3D point, direction;
  if (!form1.Intersect_UnparameterizedPlane(form2, point, direction))
    return Error::No_errors;

  // The line is as long as the model is wide on either side, whatever the limits.
  double const reach = 10.0 * Tolerance::ModelSize_;
  Line* line = nullptr;
  Error error = Line::Create(point, direction, Interval(-reach, reach), &line);
  if (error != Error::No_errors)
    return error;
  BSplineCurve* bline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  error = line->Create_BSpline(nullptr, 0.0, &bline, &reparameterized, &deviation);
  line->Delete();
  if (error == Error::No_errors && bline)
    // In Bezier form the model curve cannot fail the intersection curve's own conversion,
    // so a refused creation below always leaves the three curves to this function.
    error = bline->Use_BezierBasis();
  if (error != Error::No_errors || !bline)
  {
    Delete_Entity(bline);
    return error != Error::No_errors ? error : Error::Invalid_entity;
  }

  BSplineCurve* pspace1 = nullptr;
  BSplineCurve* pspace2 = nullptr;
  error = Project_Line(plane1, bline, tolerance, &pspace1);
  if (error == Error::No_errors)
    error = Project_Line(plane2, bline, tolerance, &pspace2);
  if (error != Error::No_errors)
  {
    Delete_Entity(pspace1);
    Delete_Entity(bline);
    return error;
  }

  Array<RawIsectProjCurve> raw;
  RawIsectProjCurve record;
  record.geometryA = plane1;
  record.curveA = pspace1;
  record.geometryB = plane2;
  record.curveB = pspace2;
  record.curve3D = bline;
  raw.Append(record);
  error = Convert_IntersectionCurves(&raw, tolerance, curves);
  if (error != Error::No_errors)
    Delete_Unconverted(raw, curves->Size(), error);
  return error;
}

Error SurfaceIntersector::Intersect_Surface(Surface const* surface1, Surface const* surface2,
                                            IntervalVector2D const* limits1, IntervalVector2D const* limits2,
                                            double tolerance, EntityList<IntersectionCurve>* curves)
{
  curves->Clear();
  Plane const* const plane1 = Plane::Downcast(surface1);
  Plane const* const plane2 = Plane::Downcast(surface2);
  if (plane1 && plane2)
    return Plane_Intersect_Plane(plane1, plane2, limits1, limits2, tolerance, curves);
  SurfaceForm form1, form2;
  if (!plane1)
  {
    Error const error = Inquire_Form(surface1, form1);
    if (error != Error::No_errors)
      return error;
  }
  if (!plane2)
  {
    Error const error = Inquire_Form(surface2, form2);
    if (error != Error::No_errors)
      return error;
  }

  // A limit that leaves a non-periodic surface's primary interval is reported, and the
  // intersection still runs on the limits as mapped.
  Error status = Error::No_errors;
  IntervalVector2D mapped1, mapped2;
  IntervalVector2D const* use1 = nullptr;
  IntervalVector2D const* use2 = nullptr;
  Error const mapping1 = Map_Limits(surface1, form1, limits1, mapped1, &use1);
  if (mapping1 != Error::No_errors)
    status = mapping1;
  Error const mapping2 = Map_Limits(surface2, form2, limits2, mapped2, &use2);
  if (mapping2 != Error::No_errors)
    status = mapping2;

  Array<RawIsectProjCurve> raw;
  Error intersected = Error::No_errors;
  if (plane1)
  {
    intersected = BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_Plane(form2.bspline, use2, plane1,
                                                                                  tolerance, &raw);
    // The plane is the first argument, so its side comes first.
    Swap_RawSides(raw);
  }
  else if (plane2)
    intersected = BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_Plane(form1.bspline, use1, plane2,
                                                                                  tolerance, &raw);
  else if (Swaps_ForSecondSide(surface1, surface2))
  {
    intersected = Intersect_Forms(surface2, form2.bspline, use2, surface1, form1.bspline, use1, tolerance, &raw);
    Swap_RawSides(raw);
  }
  else
    intersected = Intersect_Forms(surface1, form1.bspline, use1, surface2, form2.bspline, use2, tolerance, &raw);
  if (intersected != Error::No_errors)
    status = intersected;

  // Below its minimum the intersector traces at the minimum (and says so): the curves
  // carry the tolerance they were traced to, which their own check then holds them to.
  double const reached = std::max(tolerance, BezierSurfaceIntersectBezierSurface::Minimum_Tolerance());
  Error const converted = Convert_IntersectionCurves(&raw, reached, curves);
  if (converted != Error::No_errors)
  {
    status = converted;
    Delete_Unconverted(raw, curves->Size(), converted);
  }

  if (curves->Size() > 0)
  {
    if (form1.bspline)
    {
      Error const filtered = BSplineSurfaceCacher::Filter_IntersectionCurves(surface1, form1.bspline,
                                                                             form1.reparameterized, form1.error,
                                                                             curves);
      if (filtered != Error::No_errors)
        status = filtered;
    }
    if (form2.bspline)
    {
      Error const filtered = BSplineSurfaceCacher::Filter_IntersectionCurves(surface2, form2.bspline,
                                                                             form2.reparameterized, form2.error,
                                                                             curves);
      if (filtered != Error::No_errors)
        status = filtered;
    }
  }
  return status;
}

Error SurfaceIntersector::Intersect_Curve(Surface const* surface, Curve const* curve, IntervalVector2D const* limits,
                                          Interval const* range, Array<IsectProjPoint>* points)
{
  points->Clear();
  Plane const* const plane = Plane::Downcast(surface);
  SurfaceForm surfaceForm;
  if (!plane)
  {
    Error const error = Inquire_Form(surface, surfaceForm);
    if (error != Error::No_errors)
      return error;
  }
  CurveForm curveForm;
  Error error = BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, true, &curveForm.bspline,
                                                          &curveForm.reparameterized, &curveForm.error);
  if (error != Error::No_errors)
    return error;

  // The mappings' codes are not used: the intersection runs on what they give.
  IntervalVector2D mappedLimits;
  IntervalVector2D const* useLimits = nullptr;
  Map_Limits(surface, surfaceForm, limits, mappedLimits, &useLimits);
  Interval mappedRange;
  Interval const* useRange = nullptr;
  if (range)
  {
    mappedRange = *range;
    useRange = &mappedRange;
    BSplineCurveCacher::Filter_Limits(curve, curveForm.bspline, curveForm.reparameterized, curveForm.error,
                                      mappedRange);
  }

  Error status = Error::No_errors;
  if (plane)
  {
    UnparameterizedPlane form;
    plane->Inquire_UnparmPlane(&form);
    status = BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&form, curveForm.bspline, useRange, points);
    Error const moved = Move_OntoPlane(plane, points);
    if (moved != Error::No_errors)
      status = moved;
  }
  else
    status = BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surfaceForm.bspline, curveForm.bspline,
                                                                              useLimits, useRange, points);

  if (points->Size() > 0)
  {
    if (surfaceForm.bspline)
    {
      error = BSplineSurfaceCacher::Filter_IsectProjPoints(surface, surfaceForm.bspline, surfaceForm.reparameterized,
                                                           surfaceForm.error, points);
      if (error != Error::No_errors)
        status = error;
    }
    error = BSplineCurveCacher::Filter_IsectProjPoints(curve, curveForm.bspline, curveForm.reparameterized,
                                                       curveForm.error, points);
    if (error != Error::No_errors)
      status = error;
  }
  // The pieces holding the range's ends were searched whole.
  if (range)
    Drop_CrossingsOutsideRange(curve, *range, false, *points, [surface, curve](IsectProjPoint& record) {
      return Refine_CurveSurfaceCrossing(surface, curve, record);
    });
  IsectProjPoint::Array_Sort(*points, true);
  Drop_RepeatedCrossings(curve, *points);
  Drop_RepeatedTouchesAtPoles(surface, curve, *points);
  return status;
}

} // namespace RQ
