// CurvedCoedge on its face: the (u,v) of the coedge's ends and of edge parameters, the
// face's frame along the coedge, the bending angles at the edge, the mid parameter under a
// projection, the cached (u,v) box and the integrity check of one use.
#include "rq/curved/CurvedCoedge.h"

#include <cmath>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/Projection.h"

namespace RQ
{

// ---- measurements on the face -----------------------------------------------------------------

namespace
{

// The surface of the coedge's face with the face's sense, or null.
Surface const* Face_Surface(CurvedCoedge const* coedge, unsigned char* sense = nullptr)
{
  // The sense is cleared first, so a caller gets 0 instead of an unset byte when the coedge has no
  // face.
  if (sense)
    *sense = 0;
  CurvedFace const* const face = coedge->Inquire_Face();
  return face ? face->Inquire_Surface(sense) : nullptr;
}

// The cache on the coedge, or null.
CurvedCoedgeGeometryCache* Inquire_Cache(CurvedCoedge const* coedge)
{
  // The cast relies on this registry entry holding CurvedCoedgeGeometryCache attributes;
  // Compute_SurfaceLimits below stores its cache under the same registry.
  return static_cast<CurvedCoedgeGeometryCache*>(
    coedge->Inquire_FirstAttribute(CurvedCoedgeGeometryCache::Singleton_AttributeRegistry()));
}

// The (u,v) of a coedge's surface curve at the coedge's start or end on `surface`.
Error SurfaceParameter_AtEnd(CurvedCoedge const* coedge, Surface const* surface, bool atStart, Vector2D& uv)
{
  // The surface curve's own sense matters here, not the edge's: the limits are in the surface
  // curve's parameter, and a reversed one runs from its maximum to its minimum.
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!surface || !curve)
    return Error::Missing_geometry;
  Interval limits;
  Error const error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  // With sense 0 the start lies at the minimum, with sense 1 at the maximum. For limits [2, 5] and
  // sense 1, asking for the start gives low = false and evaluates at 5; asking for the end
  // evaluates at 2.
  bool const low = atStart == (sense == 0);
  return curve->Evaluate_SurfaceParameter(surface, low ? limits.Min() : limits.Max(), uv);
}

} // namespace

// A coedge without a face or a surface curve answers Missing_geometry through the helper, which
// tests both before it evaluates.
Error CurvedCoedge::Compute_SurfaceParameterAtEnd(bool atStart, Vector2D& uv) const
{
  return SurfaceParameter_AtEnd(this, Face_Surface(this), atStart, uv);
}

// The start is taken as the middle between where this coedge begins and where the previous one in
// the loop ends, since the two surface curves need not meet exactly. The optional gap is this
// start minus that end, so its sign tells which way they miss. Both outputs are zeroed before
// anything can fail.
Error CurvedCoedge::Compute_StartSurfaceParameter(Vector2D& uv, Vector2D* gap) const
{
  uv = Vector2D(0.0, 0.0);
  if (gap)
    *gap = Vector2D(0.0, 0.0);
  Surface const* const surface = Face_Surface(this);
  CurvedCoedge const* const previous = Inquire_PrevInLoop();
  if (!surface || !Inquire_SurfaceCurve(nullptr) || !previous || !previous->Inquire_SurfaceCurve(nullptr))
    return Error::Missing_geometry;
  Vector2D start;
  Error error = SurfaceParameter_AtEnd(this, surface, true, start);
  if (error != Error::No_errors)
    return error;
  Vector2D end;
  // The previous coedge is evaluated on this coedge's surface, not on one looked up from its own
  // face, so both (u,v) are in the same parameter space and can be averaged.
  error = SurfaceParameter_AtEnd(previous, surface, false, end);
  if (error != Error::No_errors)
    return error;
  // For a start of (0.2, 1.0) and a previous end of (0.4, 1.0) this gives (0.3, 1.0), and the gap
  // below becomes (-0.2, 0).
  uv = Vector2D(0.5 * start.U() + 0.5 * end.U(), 0.5 * start.V() + 0.5 * end.V());
  if (gap)
    *gap = Vector2D(start.U() - end.U(), start.V() - end.V());
  return Error::No_errors;
}

// Maps the edge curve's parameter to the surface curve's, then evaluates (u,v) there. The two
// curves may be parameterized differently, so the edge parameter must not be passed to the surface
// curve directly.
Error CurvedCoedge::Evaluate_SurfaceParameter(double edgeCurveParm, Vector2D& uv) const
{
  uv = Vector2D(0.0, 0.0);
  Surface const* const surface = Face_Surface(this);
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!surface || !curve)
    return Error::Missing_geometry;
  double t = 0.0;
  Error const mapping = Compute_SurfaceCurveParameter(edgeCurveParm, &t);
  // A mapping error does not stop the evaluation. It is answered afterwards if the evaluation
  // itself succeeds, so uv can be filled although the result is an error; an evaluation error
  // takes precedence.
  Error const evaluation = curve->Evaluate_SurfaceParameter(surface, t, uv);
  return evaluation != Error::No_errors ? evaluation : mapping;
}

// Builds a right-handed frame at the edge point: X follows the coedge's direction, Z the face's
// normal, and Y = Z x X lies across the edge in the tangent plane. The point and tangent come from
// the edge curve, the normal from the face's surface. The frame is not written when an error other
// than Singular_surface is answered.
Error CurvedCoedge::Compute_Frame(double edgeCurveParm, Frame* frame) const
{
  CurvedEdge const* const edge = Inquire_Edge();
  unsigned char edgeSense = 0;
  Curve const* const curve = edge ? edge->Inquire_Curve(&edgeSense) : nullptr;
  if (!curve)
    return Error::Missing_geometry;
  Vector3D point;
  Vector3D direction;
  Error error = curve->Evaluate_Derivative(edgeCurveParm, point, direction);
  if (error != Error::No_errors)
    return error;
  // The edge may run against its curve and the coedge against its edge. Two reversals cancel, so
  // the tangent is turned around when exactly one of them applies, that is, when the two values
  // differ.
  if (edgeSense != Inquire_Orientation())
    direction *= -1.0;
  Vector2D uv;
  error = Evaluate_SurfaceParameter(edgeCurveParm, uv);
  if (error != Error::No_errors)
    return error;
  unsigned char faceSense = 0;
  Surface const* const surface = Face_Surface(this, &faceSense);
  if (!surface)
    return Error::Missing_geometry;
  Vector3D S;
  Vector3D Su;
  Vector3D Sv;
  Vector3D normal;
  Error const normalError = surface->Evaluate_Normal(uv, S, Su, Sv, normal);
  // A singular normal is not fatal: the frame is still filled from what the surface delivered, and
  // Singular_surface goes out with it. Callers must decide whether they accept that;
  // Compute_BendingAngles does.
  if (normalError != Error::No_errors && normalError != Error::Singular_surface)
    return normalError;
  // The surface's normal becomes the face's: a face of sense 1 looks the other way.
  if (faceSense == 1)
    normal *= -1.0;
  frame->Origin() = point;
  frame->XAxis() = direction;
  frame->ZAxis() = normal;
  // The tangent comes from the edge curve and the normal from the surface, so they need not be
  // exactly perpendicular or of unit length before this step.
  frame->OrthonormalizeRightHanded();
  return normalError;
}

// Samples the angle between the face normals of this coedge and the next one around the edge, and
// answers the smallest and largest value found. The range covers ten samples, so an extreme
// between two of them is not seen. An error on the way can leave a partial range in angles.
Error CurvedCoedge::Compute_BendingAngles(Interval& angles) const
{
  angles = Interval(0.0, 0.0);
  CurvedEdge const* const edge = Inquire_Edge();
  CurvedCoedge const* const other = Inquire_NextAroundEdge();
  if (!edge || !other)
    return Error::Missing_geometry;
  Interval limits;
  Error error = edge->Inquire_CurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  // Where the two coedges run oppositely, faces that continue smoothly have agreeing normals.
  // Where they run the same way such normals are opposed, and one must be flipped, or a flat joint
  // would measure as a full fold.
  double const flip = other->Inquire_Orientation() == Inquire_Orientation() ? -1.0 : 1.0;
  for (int i = 1; i <= 10; i++)
  {
    // w runs from 0 at i = 1 to 1 at i = 10, so both ends of the edge are sampled. For limits [2,
    // 11] the samples are 2, 3, ... 11; i = 4 gives w = 1/3 and t = 5.
    double const w = (i - 1) / 9.0;
    double const t = (1.0 - w) * limits.Min() + w * limits.Max();
    Frame own;
    error = Compute_Frame(t, &own);
    if (error != Error::No_errors && error != Error::Singular_surface)
      return error;
    Frame across;
    // Both frames take the same t, because Compute_Frame expects a parameter of the edge curve,
    // which the two coedges share.
    error = other->Compute_Frame(t, &across);
    if (error != Error::No_errors && error != Error::Singular_surface)
      return error;
    Vector3D otherNormal = across.ZAxis();
    otherNormal *= flip;
    double const angle = own.ZAxis().Normalized_IncludedAngle(otherNormal);
    // The first sample replaces the initial [0, 0]; without this the minimum could not rise above
    // 0.
    if (i == 1)
      angles = Interval(angle, angle);
    else if (angle < angles.Min())
      angles[0] = angle;
    else if (angle > angles.Max())
      angles[1] = angle;
  }
  return Error::No_errors;
}

// Takes the middle parameter of the edge and finds the matching parameter on the given curve. A
// normal projection reuses the middle parameter as it is; a directional one passes a line through
// the edge's midpoint and takes the curve's closest point to it.
Error CurvedCoedge::Compute_MidProjectedParameter(Curve const* curve, Projection const* projection, double tolerance,
                                                  double* edgeCurveParm, double* curveParm) const
{
  *curveParm = 0.0;
  *edgeCurveParm = 0.0;
  // Without an edge or without readable limits the middle parameter stays 0. The directional
  // branch later answers Missing_geometry if there is no edge curve.
  CurvedEdge const* const edge = Inquire_Edge();
  Interval limits;
  if (edge && edge->Inquire_CurveLimits(limits) == Error::No_errors)
    *edgeCurveParm = 0.5 * (limits.Min() + limits.Max());
  if (projection->kind == Projection::Kind_Normal)
  {
    *curveParm = *edgeCurveParm;
    return Error::No_errors;
  }
  if (projection->kind != Projection::Kind_Direction)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedCoedge::Compute_MidProjectedParameter:  Unknown projection type!\n");
    return Error::Invalid_specification;
  }
  Curve const* const edgeCurve = edge ? edge->Inquire_Curve(nullptr) : nullptr;
  if (!edgeCurve)
    return Error::Missing_geometry;
  Vector3D point;
  Error error = edgeCurve->Evaluate(*edgeCurveParm, point);
  if (error != Error::No_errors)
    return error;
  Vector3D const& direction = projection->direction;
  // The extents of the midpoint and of the curve's box along the direction tell how long the line
  // must be to pass the whole curve.
  Interval const p0 = IntervalVector3D(point).SlabLimits(direction);
  IntervalVector3D curveBox;
  error = curve->Inquire_ExtentBox(curveBox);
  if (error != Error::No_errors)
    return error;
  Interval const p1 = curveBox.SlabLimits(direction);
  // The limits are relative to the line's origin, the midpoint, and padded by ten tolerances at
  // both ends. With the midpoint at 2, the curve from 5 to 9 and a tolerance of 0.001, the line
  // spans [2.99, 7.01].
  Interval const along(p1.Min() - p0.Max() - 10.0 * tolerance, p1.Max() - p0.Min() + 10.0 * tolerance);
  Line* made = nullptr;
  error = Line::Create(point, direction, along, &made);
  if (error != Error::No_errors)
    return error;
  // The reference holds the temporary line while it is measured and lets it go on whichever return
  // follows.
  BindingEntityReference<Line> const line(made);
  IsectProjPoint closest;
  error = curve->Compute_MinimumDistance(made, nullptr, nullptr, &closest);
  if (error != Error::No_errors)
    return error;
  *curveParm = closest.end1.s[0];
  // The parameter is already stored when this failure is answered: it is the closest one found,
  // but the line misses the curve there by more than the tolerance.
  if (closest.distance > tolerance)
  {
    ErrorLogger::LogError("Curve_Compute_ProjectedParameter:  Cannot accurately compute projected parameter!\n");
    return Error::Geometry_unknown;
  }
  return Error::No_errors;
}

// Answers the (u,v) box of the part of the surface curve that the coedge uses, and keeps it as an
// attribute on the coedge. A later call returns that attribute without looking at the geometry
// again, so a change of the geometry has to drop the cache for the box to be computed anew.
Error CurvedCoedge::Compute_SurfaceLimits(IntervalVector2D& box) const
{
  if (CurvedCoedgeGeometryCache const* const cache = Inquire_Cache(this))
  {
    box = cache->Inquire_SurfaceLimits();
    return Error::No_errors;
  }
  box = IntervalVector2D::Invalid();
  Surface const* const surface = Face_Surface(this);
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!surface || !curve)
    return Error::Missing_geometry;
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  Interval interval;
  Error error = Inquire_SurfaceCurveLimits(interval);
  if (error != Error::No_errors)
    return error;
  Interval own;
  error = pspace->Inquire_Limits(own);
  if (error != Error::No_errors)
    return error;
  IntervalVector3D extent;
  // If the coedge uses the whole parameter-space curve, the curve's own box serves and no copy is
  // needed.
  if (own == interval)
  {
    error = pspace->Inquire_ExtentBox(extent);
    if (error != Error::No_errors)
      return error;
    // The parameter-space curve carries u in its first coordinate and v in its second; the third
    // extent is not used.
    box = IntervalVector2D(extent[0], extent[1]);
  }
  else
  {
    // Relimiting changes the curve, and this one belongs to the surface curve, so the cut is made
    // on a copy. The copy must be deleted before any return after this point.
    BSplineCurve* const copy = BSplineCurve::Downcast(EntityCopier::Copy(pspace, false, false));
    if (!copy)
      return Error::Insufficient_memory;
    // A piece of no length cannot be relimited to: it is the sliver case of Relimit, which
    // does not report it for a point beyond the middle of the curve.
    error = interval.Max() > interval.Min() ? copy->Relimit(interval) : Error(Error::Interval_too_small);
    if (error == Error::No_errors)
      error = copy->Inquire_ExtentBox(extent);
    copy->Delete();
    // For a piece too short or out of range for Relimit the box shrinks to one point, evaluated at
    // the lower limit. A (u,v) of (0.3, 0.7) gives [0.3, 0.3] by [0.7, 0.7].
    if (error == Error::No_errors)
      box = IntervalVector2D(extent[0], extent[1]);
    else if (error == Error::Interval_too_small || error == Error::Parameter_outofrange)
    {
      Vector2D uv;
      error = curve->Evaluate_SurfaceParameter(surface, interval.Min(), uv);
      if (error != Error::No_errors)
        return error;
      box = IntervalVector2D(Interval(uv.U()), Interval(uv.V()));
    }
    else
      return error;
  }
  // A failed computation has returned before this point, so what gets cached is a completed box.
  AttributeRegistry* const registry = CurvedCoedgeGeometryCache::Singleton_AttributeRegistry();
  // Another thread may have cached the same box meanwhile: the first cache stays.
  UnsharedAttribute::Find_OrCreate<CurvedCoedgeGeometryCache>(registry, const_cast<CurvedCoedge*>(this), box);
  return Error::No_errors;
}

// ---- integrity ------------------------------------------------------------------------------

namespace
{

// One end of the coedge on the surface against its vertex: `off` is set (message logged)
// when the vertex's tolerance does not cover the gap; the tolerance, the error of its
// query and the end's (u, v) go out. Evaluation errors are answered.
Error Check_End(CurvedCoedge const* coedge, Surface const* surface, bool atStart, bool* off, double* tolerance,
                Error* toleranceError, Vector2D& uv)
{
  *off = false;
  *tolerance = 0.0;
  Error error = SurfaceParameter_AtEnd(coedge, surface, atStart, uv);
  if (error != Error::No_errors)
    return error;
  Vector3D onSurface;
  error = surface->Evaluate(uv, onSurface);
  if (error != Error::No_errors)
    return error;
  CurvedVertex const* const vertex = atStart ? coedge->Inquire_StartVertex() : coedge->Inquire_EndVertex();
  if (!vertex)
    return Error::Invalid_topology;
  *toleranceError = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, tolerance);
  // An error of the tolerance query does not stop the check: the comparison goes on with the
  // tolerance as delivered, and the caller weighs the error.
  Vector3D const point = vertex->Inquire_Point();
  double const squared = onSurface.SquaredDistance(point);
  // Squares are compared, so the root is taken just for the message. A gap of 0.003 under a
  // tolerance of 0.005 passes as 0.000009 <= 0.000025.
  if (squared <= *tolerance * *tolerance)
    return Error::No_errors;
  *off = true;
  double maximum = 0.0;
  CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maximum);
  ErrorLogger::LogError(CharString::Sprintf(
    "Distance from CurvedCoedge SurfaceCurve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
    "      - Maximum Vertex Tolerance = %10.6f\n      - SurfaceCurve Point    = %s\n      - Vertex Point   = %s\n",
    std::sqrt(squared), *tolerance, maximum, onSurface.ToCharString().ConstData(), point.ToCharString().ConstData()));
  return Error::No_errors;
}

} // namespace

// Checks one use of an edge from the inside out: the surface curve itself, its link to the face's
// surface, both ends against their vertices, then the joint with the previous coedge. A missing or
// failing prerequisite returns at once, while a gap at a vertex is remembered so that the later
// checks still run. The array is cleared but receives no entries here.
Error CurvedCoedge::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  SurfaceCurve const* const curve = Inquire_SurfaceCurve(nullptr);
  if (!curve)
  {
    ErrorLogger::LogError("CurvedCoedge does not have support SurfaceCurve!!\n");
    return Error::Missing_geometry;
  }
  Error error = curve->Check_Integrity(0, nullptr);
  if (error != Error::No_errors)
    return error;
  Surface const* const surface = Face_Surface(this);
  if (!surface)
  {
    ErrorLogger::LogError("CurvedFace does not have support Surface!!\n");
    return Error::Missing_geometry;
  }
  // The ends are evaluated on the face's surface below, which makes sense once the surface curve
  // is known to lie on that very surface.
  if (!curve->Inquire_OnSurface(surface))
  {
    ErrorLogger::LogError("SurfaceCurve does not reference same Surface as CurvedFace!!\n");
    return Error::Surfacecurve_not_onsurf;
  }
  // Both ends are checked and reported; a gap at either end answers 3091 once.
  bool off = false;
  double tolerance = 0.0;
  Error toleranceError;
  Vector2D end, start;
  error = Check_End(this, surface, false, &off, &tolerance, &toleranceError, end);
  if (error != Error::No_errors)
    return error;
  Error result = off ? Error(Error::Invalid_coedgegeometry) : toleranceError;
  double startTolerance = 0.0;
  // The start is checked second because its (u,v) and tolerance are used again for the joint
  // below. toleranceError is overwritten here, which is why the end's outcome was first saved in
  // result.
  error = Check_End(this, surface, true, &off, &startTolerance, &toleranceError, start);
  if (error != Error::No_errors)
    return error;
  if (off)
    result = Error::Invalid_coedgegeometry;
  else if (toleranceError != Error::No_errors)
    result = toleranceError;

  // The loop must be closed: even a loop of one coedge needs a previous one.
  CurvedCoedge const* const previous = Inquire_PrevInLoop();
  if (!previous)
    return Error::Invalid_topology;
  Vector2D previousEnd;
  error = SurfaceParameter_AtEnd(previous, surface, false, previousEnd);
  if (error != Error::No_errors)
    return error;
  // The start's (u, v) is the one its end check evaluated: the evaluation is pure.
  double distance = 0.0;
  // The (u,v) are compared by distance on the surface, not by their difference, since a parameter
  // step has no fixed length in space.
  error = surface->Compute_DistanceBetweenParameters(previousEnd, start, &distance);
  if (error != Error::No_errors)
    return error;
  // The joint may open by four times the start vertex's tolerance: with 0.001 a distance of 0.004
  // passes and 0.005 fails. This failure returns ahead of any result saved from the ends.
  if (distance > 4.0 * startTolerance)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Distance along Surface between SurfaceCurves too great = %10.6f\n      - Vertex Tolerance (x4) = %10.6f\n"
      "      - Prev PS curve end = %s\n      - PS curve end     = %s\n",
      distance, 4.0 * startTolerance, previousEnd.ToCharString().ConstData(), start.ToCharString().ConstData()));
    return Error::Invalid_coedgegeometry;
  }
  return result;
}

} // namespace RQ
