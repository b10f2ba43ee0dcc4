// CurvedFaceSurfaceCurveIntersector: the hits of the cutting curve on the face's coedges.
// The curve and each coedge's surface curve are crossed as B-splines in the surface's
// (u,v) plane; every hit is then placed on the coedge's edge or on a vertex, the vertices
// the curve passes near are added, and so are the curve's ends lying on a coedge.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CurvedFaceSurfaceCurveIntersectorParts.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BezierCurveIntersectBezierCurve.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"

using RQ::Curve;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFaceIsectPointSide;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace Parts = CurvedFaceSurfaceCurveIntersectorParts;

namespace
{

// Ascending curve parameter; equal parameters compare equal (their order is then left
// open).
int FaceIntersectionCompare_CB(void const* a, void const* b)
{
  // Three-way result for two points passed as untyped pointers; both must really be
  // InternalCurvedFaceIsectPoint objects, as the casts are unchecked.
  double const sa = Parts::Point_Parameter(*static_cast<InternalCurvedFaceIsectPoint const*>(a));
  double const sb = Parts::Point_Parameter(*static_cast<InternalCurvedFaceIsectPoint const*>(b));
  return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

} // namespace

Error CurvedFaceSurfaceCurveIntersector::Coedges_Intersect_SurfaceCurve(
  RQ::EntityList<CurvedCoedge> const* coedges, RQ::Array<InternalCurvedFaceIsectPoint>* points)
{
  points->Clear();
  // Each coedge adds its points to the common list. On an error the list keeps what was found so
  // far, which the entry point then dumps.
  for (CurvedCoedge const* coedge : *coedges)
  {
    Error const error = Coedge_Intersect_SurfaceCurve(coedge, points);
    if (error != Error::No_errors)
      return error;
  }
  // The points carry shared arrays (group paths), so they are sorted as objects rather
  // than moved as bytes.
  if (points->Size() > 1)
    std::stable_sort(points->begin(), points->end(),
                     [](InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b) {
                       // Turns the three-way result into the strict "less" that the standard sort
                       // requires. Being stable, the sort leaves points with equal parameters in
                       // the order in which the coedges added them.
                       return FaceIntersectionCompare_CB(&a, &b) < 0;
                     });
  // Refining comes after the sort, so it receives the points in ascending curve parameter.
  return Intersections_Refine(points);
}

Error CurvedFaceSurfaceCurveIntersector::Coedge_Intersect_SurfaceCurve(CurvedCoedge const* coedge,
                                                                       RQ::Array<InternalCurvedFaceIsectPoint>* points)
{
  CurvedVertex const* const startVertex = coedge->Inquire_StartVertex();
  CurvedVertex const* const endVertex = coedge->Inquire_EndVertex();
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  if (!startVertex || !endVertex || !edge)
    return Error::Invalid_topology;
  double tS = 0.0;
  double tE = 0.0;
  Error error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(startVertex, &tS);
  if (error != Error::No_errors)
    return error;
  error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(endVertex, &tE);
  if (error != Error::No_errors)
    return error;

  Curve const* const edgeCurve = edge->Inquire_Curve(nullptr);
  if (!edgeCurve)
    return Error::Missing_geometry;
  IntervalVector3D edgeBox;
  error = edgeCurve->Inquire_ExtentBox(edgeBox);
  if (error != Error::No_errors)
    return error;
  // Grown by the larger vertex tolerance, so that a curve which misses the edge but passes within
  // tolerance of one of its vertices still gets through the box test.
  edgeBox.Grow(std::max(tS, tE));
  if (!edgeBox.Overlap(curveBox_))
    return Error::No_errors;

  unsigned char sense = 0;
  SurfaceCurve const* const coedgeCurve = coedge->Inquire_SurfaceCurve(&sense);
  if (!coedgeCurve || !surface_)
    return Error::Missing_geometry;
  Interval limits;
  error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;

  RQ::Array<IsectProjPoint> hits;
  // The cutting curve is passed first, so end1 of each hit belongs to it and end2 to the coedge.
  // The points built below have it the other way round: end1 is the face side and end2 the curve
  // side.
  error = Intersect_SurfaceCurves(surface_, currentCurve_, &workingInterval_, coedgeCurve, &limits,
                                  pspaceSamePointTol_, &hits);
  if (error != Error::No_errors)
    return error;

  double tEdge = 0.0;
  error = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(edge, &tEdge);
  if (error != Error::No_errors)
    return error;
  // The edge's own tolerance counts only if it is larger; the general same-point tolerance is the
  // floor.
  double const edgeTolerance = std::max(largeSamePointTol_, tEdge);
  for (IsectProjPoint const& hit : hits)
  {
    InternalCurvedFaceIsectPoint point;
    point.end1.entity = face_;
    point.end1.subEntity = edge;
    point.coedgeParameter = hit.end2.s[0];
    Vector2D uv;
    // The crossing was found in (u,v) within a tolerance, so its two parameters need not give the
    // same position. Each side is evaluated on its own, and the gap between the two space points
    // becomes the hit's distance.
    error = coedgeCurve->Evaluate_SurfaceParameter(surface_, point.coedgeParameter, uv);
    if (error != Error::No_errors)
      return error;
    point.end1.s[0] = uv.U();
    point.end1.s[1] = uv.V();
    error = surface_->Evaluate(uv, point.end1.P);
    if (error != Error::No_errors)
      return error;
    point.end2.entity = currentCurve_;
    point.end2.s[0] = hit.end1.s[0];
    error = currentCurve_->Evaluate_SurfaceParameter(surface_, point.end2.s[0], point.curveSurfaceParameter);
    if (error != Error::No_errors)
      return error;
    error = surface_->Evaluate(point.curveSurfaceParameter, point.end2.P);
    if (error != Error::No_errors)
      return error;
    point.Compute_Distance();
    point.tolerance = edgeTolerance;
    // Has to run before the end test: it may move the hit to a vertex and replace its distance and
    // tolerance, and the end test reads both.
    error = Intersection_Classify_TopologyPoints(&point, coedge, coedgeCurve);
    if (error != Error::No_errors)
      return error;
    error = Intersection_Classify_SurfaceCurveEndPoints(&point);
    if (error != Error::No_errors)
      return error;
    points->Append(point);
  }

  // The vertices the curve passes near: the start vertex, and the end vertex too when the
  // coedge stands for its partner on a shared surface curve (the partner is not
  // intersected, so its start vertex is checked here).
  if (Parts::Box_Contains_Point(curveBox_, startVertex->Inquire_Point(), tS))
  {
    // Only the start vertex is needed as a rule, because the end vertex is the start of the next
    // coedge in the loop and is checked with that one.
    error = SurfaceCurve_Check_Vertex(coedge, points);
    if (error != Error::No_errors)
      return error;
  }
  CurvedCoedge* partner = nullptr;
  // The result is not looked at, because the entry point has already made this call for every
  // coedge and returned on any error.
  Parts::LOCAL_Coedge_Inquire_CoedgeSharingSurfaceCurve(coedge, &partner);
  if (partner && Parts::Box_Contains_Point(curveBox_, endVertex->Inquire_Point(), tE))
  {
    CurvedCoedge const* const next = coedge->Inquire_NextInLoop();
    if (!next)
      return Error::Invalid_topology;
    error = SurfaceCurve_Check_Vertex(next, points);
    if (error != Error::No_errors)
      return error;
  }

  // The curve's ends lying on this coedge.
  if (!startTaken_ && Parts::Box_Contains_Point(edgeBox, startPoint_, largeSamePointTol_))
  {
    // Skipped once a hit has claimed the curve's start. SurfaceCurve_Check_End itself does not set
    // the flag, so two coedges that meet at the curve's start can each add a point for it.
    error = SurfaceCurve_Check_End(0, coedge, coedgeCurve, &limits, edgeTolerance, points);
    if (error != Error::No_errors)
      return error;
  }
  if (!endTaken_ && Parts::Box_Contains_Point(edgeBox, endPoint_, largeSamePointTol_))
  {
    error = SurfaceCurve_Check_End(1, coedge, coedgeCurve, &limits, edgeTolerance, points);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::Intersect_SurfaceCurves(Surface const* surface, SurfaceCurve const* c1,
                                                                 Interval const* i1, SurfaceCurve const* c2,
                                                                 Interval const* i2, double tol,
                                                                 RQ::Array<IsectProjPoint>* points)
{
  points->Clear();
  // Both curves need a B-spline in the parameter plane of this very surface; without one the curve
  // does not lie on the surface and nothing can be crossed.
  RQ::BSplineCurve const* const b1 = c1->Inquire_PSpaceBSplineCurve(surface);
  RQ::BSplineCurve const* const b2 = c2->Inquire_PSpaceBSplineCurve(surface);
  if (!b1 || !b2)
    return Error::Surfacecurve_not_onsurf;

  Error error;
  if (b1->bsplineData.degree[0] == 1 && b1->bsplineData.Inquire_NumIntervals(0) == 1)
  {
    // A straight segment in (u,v): crossed as the line through it. The segment is affine in
    // its parameter, so a point's parameter is the low limit plus its projection on the
    // derivative.
    Interval lineLimits;
    error = b1->Inquire_Limits(lineLimits);
    if (error != Error::No_errors)
      return error;
    Vector3D P;
    Vector3D T;
    error = b1->Evaluate_Derivative(lineLimits.Min(), P, T);
    if (error != Error::No_errors)
      return error;
    double const squaredLength = T.SquaredMagnitude();
    // The derivative turned by a quarter turn within the plane. For P = (1, 3) and T = (2, 0) the
    // normal becomes (0, 1) and the offset 3, which is the line v = 3.
    Vector3D normal(-T.Y(), T.X(), 0.0);
    normal.Normalize();
    RQ::UnparameterizedPlane const line(normal, P.DotProduct(normal));
    // The line has no ends and `i1` is not passed on, so hits beyond the segment can come back.
    // The range filter at the end removes them.
    error = BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&line, b2, i2, tol, points);
    if (error != Error::No_errors)
      return error;
    for (IsectProjPoint& hit : *points)
    {
      hit.end1.entity = c1;
      hit.end2.entity = c2;
      Vector3D offset = hit.end1.P;
      offset -= P;
      // With low limit 0, P = (1, 3), T = (2, 0) and a hit at (2, 3), the offset is (1, 0) and the
      // parameter 0 + 2 / 4 = 0.5; indeed P + 0.5 T = (2, 3). A segment of zero length would
      // divide by zero, so it answers the low limit.
      hit.end1.s[0] = squaredLength > 0.0 ? lineLimits.Min() + offset.DotProduct(T) / squaredLength : lineLimits.Min();
    }
  }
  else
  {
    error = BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve(b1, b2, i1, i2, Vector3D(0.0, 0.0, 1.0), tol,
                                                                         points);
    if (error != Error::No_errors)
      return error;
    // The hits are relabelled with the surface curves, since callers deal with those and not with
    // the B-splines that were crossed.
    for (IsectProjPoint& hit : *points)
    {
      hit.end1.entity = c1;
      hit.end2.entity = c2;
    }
  }

  // A null interval stands for the curve's full limits.
  Interval range1;
  Interval range2;
  if (i1)
    range1 = *i1;
  else if ((error = c1->Inquire_Limits(range1)) != Error::No_errors)
    return error;
  if (i2)
    range2 = *i2;
  else if ((error = c2->Inquire_Limits(range2)) != Error::No_errors)
    return error;
  // Runs from the back, so that removing an entry does not shift those still to be tested.
  for (int i = points->Size() - 1; i >= 0; i--)
  {
    IsectProjPoint const& hit = (*points)[i];
    if (!range1.ContainsValue(hit.end1.s[0]) || !range2.ContainsValue(hit.end2.s[0]))
      points->Remove(i);
  }
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::Intersection_Classify_TopologyPoints(InternalCurvedFaceIsectPoint* point,
                                                                             CurvedCoedge const* coedge,
                                                                             SurfaceCurve const* curve) const
{
  CurvedCoedge* const self = const_cast<CurvedCoedge*>(coedge);
  // Both sides start out on the coedge itself; a vertex hit or a partner found below replaces
  // this.
  point->coming.coedge = self;
  point->going.coedge = self;
  unsigned char sense = 0;
  SurfaceCurve const* const coedgeCurve = coedge->Inquire_SurfaceCurve(&sense);
  if (!coedgeCurve)
    return Error::Missing_geometry;
  Interval limits;
  Error error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  double const t = point->coedgeParameter;
  // A tenth of the range only picks the vertex worth testing; the distance in space decides. For
  // limits [0, 5] the margin is 0.5, so 0.3 tries the low end, 4.6 the high end, and 2 counts as
  // inside the edge at once.
  double const near = limits.Width() / 10.0;

  int atEnd = -1;
  if (std::fabs(t - limits.Min()) <= near)
    atEnd = 0;
  else if (std::fabs(t - limits.Max()) <= near)
    atEnd = 1;
  if (atEnd >= 0)
  {
    // The vertex at that end of the coedge curve, and the coedge that starts there.
    CurvedCoedge* const starter = sense == atEnd ? self : coedge->Inquire_NextInLoop();
    CurvedVertex const* const vertex = starter ? starter->Inquire_StartVertex() : nullptr;
    if (!vertex)
      return Error::Invalid_topology;
    double tv = 0.0;
    error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, &tv);
    if (error != Error::No_errors)
      return error;
    Vector3D const vertexPoint = vertex->Inquire_Point();
    // Compared as squares, which spares a square root; a hit exactly at the tolerance still
    // belongs to the vertex.
    if (point->end2.P.SquaredDistance(vertexPoint) <= tv * tv)
    {
      Vector2D uv;
      error = starter->Compute_StartSurfaceParameter(uv, nullptr);
      if (error != Error::No_errors)
        return error;
      point->end1.subEntity = vertex;
      point->end1.s[0] = uv.U();
      point->end1.s[1] = uv.V();
      point->end1.P = vertexPoint;
      // The face side of the point has just moved to the vertex, so the earlier distance to the
      // edge no longer applies and is measured anew, together with the vertex's own tolerance.
      point->distance = point->end2.P.Distance(vertexPoint);
      point->coming.coedge = starter;
      point->going.coedge = starter;
      point->tolerance = tv;
      // A vertex hit leaves here without edge parameter or directions; only hits inside an edge
      // get them.
      return Error::No_errors;
    }
  }

  // Inside the edge: its parameter and the two directions in (u,v).
  unsigned char faceSense = 0;
  Surface const* const surface = face_->Inquire_Surface(&faceSense);
  if (!surface)
    return Error::Missing_geometry;
  error = coedge->Compute_CurveParameter(t, &point->edgeParameter);
  if (error != Error::No_errors)
    return error;
  Vector2D uv;
  Vector2D duv;
  error = currentCurve_->Evaluate_SurfaceParameterDerivative(surface, point->end2.s[0], uv, duv);
  if (error != Error::No_errors)
    return error;
  point->curveDirection = Vector3D(duv.U(), duv.V(), 0.0);
  point->curveDirection.Normalize();
  error = curve->Evaluate_SurfaceParameterDerivative(surface, t, uv, duv);
  if (error != Error::No_errors)
    return error;
  point->coedgeDirection = Vector3D(duv.U(), duv.V(), 0.0);
  point->coedgeDirection.Normalize();
  // The curve's derivative follows the curve, not the coedge. With sense 1 the coedge runs against
  // it, so the direction is turned to point along the coedge.
  if (sense == 1)
    point->coedgeDirection *= -1.0;
  point->faceNormal = Vector3D(0.0, 0.0, faceSense == 1 ? -1.0 : 1.0);
  CurvedCoedge* partner = nullptr;
  Parts::LOCAL_Coedge_Inquire_CoedgeSharingSurfaceCurve(coedge, &partner);
  // Where two coedges of the loop share this curve, the cutting curve arrives at one and goes on
  // from the other, so the two sides of the hit name different coedges.
  if (partner)
    point->going.coedge = partner;
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::Intersection_Classify_SurfaceCurveEndPoints(
  InternalCurvedFaceIsectPoint* point)
{
  // Marks both sides as not yet classified. Only a side on which the curve ends gets its class
  // here; the other one stays at -1.
  point->coming.classification = -1;
  point->going.classification = -1;
  double const s = Parts::Point_Parameter(*point);
  // As with vertices, a tenth of the interval selects which end to try. On [0, 1], 0.05 tries the
  // start, 0.95 the end, and 0.5 returns with both sides open.
  double const near = workingInterval_.Width() / 10.0;
  CurvedFaceIsectPointSide* side = nullptr;
  Vector3D const* end = nullptr;
  bool* taken = nullptr;
  if (std::fabs(s - workingInterval_.Min()) <= near)
  {
    side = &point->coming;
    end = &startPoint_;
    taken = &startTaken_;
  }
  else if (std::fabs(s - workingInterval_.Max()) <= near)
  {
    side = &point->going;
    end = &endPoint_;
    taken = &endTaken_;
  }
  else
    return Error::No_errors;
  if (point->end2.P.Distance(*end) <= std::max(largeSamePointTol_, point->tolerance))
  {
    CurvedFaceIsectPointSide_Assign_CurveEnd(*side);
    // The end counts as taken only if the hit itself is tight. A hit accepted merely through a
    // wide edge or vertex tolerance leaves the flag clear, so SurfaceCurve_Check_End still gets to
    // place the exact end.
    if (point->distance <= largeSamePointTol_)
      *taken = true;
  }
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::SurfaceCurve_Check_Vertex(CurvedCoedge const* coedge,
                                                                   RQ::Array<InternalCurvedFaceIsectPoint>* points)
{
  CurvedVertex const* const vertex = coedge->Inquire_StartVertex();
  if (!vertex)
    return Error::Invalid_topology;
  double tv = 0.0;
  Error error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, &tv);
  if (error != Error::No_errors)
    return error;
  Vector3D const vertexPoint = vertex->Inquire_Point();
  Interval const window(0.0, tv);
  bool stop = false;
  IsectProjPoint nearest;
  // Projects the vertex onto the working interval of the cutting curve, looking only at distances
  // from 0 to the vertex tolerance. Finding nothing in that window is not an error; the vertex
  // simply adds no point.
  error = RQ::CurveProjectPoint::Compute_CoordLimitedMinimumDistance(currentCurve_, vertexPoint, &workingInterval_, &window,
                                                                 &stop, &nearest);
  if (error != Error::No_errors)
    return error;
  if (!nearest.Valid() || !nearest.ValidDistance() || nearest.distance >= tv)
    return Error::No_errors;

  InternalCurvedFaceIsectPoint point;
  point.end1.entity = face_;
  point.end1.subEntity = vertex;
  Vector2D uv;
  // The (u,v) position comes from this coedge, which starts at the vertex. That is why callers
  // pass the next coedge when they want the end vertex checked.
  error = coedge->Compute_StartSurfaceParameter(uv, nullptr);
  if (error != Error::No_errors)
    return error;
  point.end1.s[0] = uv.U();
  point.end1.s[1] = uv.V();
  point.end1.P = vertexPoint;
  point.end2.entity = currentCurve_;
  point.end2.s[0] = nearest.end1.s[0];
  point.end2.P = nearest.end1.P;
  error = currentCurve_->Evaluate_SurfaceParameter(surface_, point.end2.s[0], point.curveSurfaceParameter);
  if (error != Error::No_errors)
    return error;
  point.Compute_Distance();
  point.coming.coedge = const_cast<CurvedCoedge*>(coedge);
  point.going.coedge = const_cast<CurvedCoedge*>(coedge);
  point.tolerance = tv;
  // The curve may begin or end at this vertex, so the same end test as for crossings applies and
  // can set the taken flags.
  error = Intersection_Classify_SurfaceCurveEndPoints(&point);
  if (error != Error::No_errors)
    return error;
  points->Append(point);
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::SurfaceCurve_Check_End(int end, CurvedCoedge const* coedge,
                                                                SurfaceCurve const* curve, Interval const* limits,
                                                                double tol,
                                                                RQ::Array<InternalCurvedFaceIsectPoint>* points) const
{
  Vector3D const& endPoint = end == 0 ? startPoint_ : endPoint_;
  Vector2D const& endUV = end == 0 ? startUV_ : endUV_;
  // The roles are swapped compared with the vertex check: here the curve's end is projected onto
  // the coedge's curve, within the coedge's limits.
  Interval const window(0.0, tol);
  bool stop = false;
  IsectProjPoint nearest;
  Error error = RQ::CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve, endPoint, limits, &window, &stop, &nearest);
  if (error != Error::No_errors)
    return error;
  if (!nearest.Valid() || !nearest.ValidDistance() || nearest.distance >= tol)
    return Error::No_errors;
  Vector2D coedgeUV;
  error = curve->Evaluate_SurfaceParameter(surface_, nearest.end1.s[0], coedgeUV);
  if (error != Error::No_errors)
    return error;
  bool across[2] = {false, false};
  // Near in space is not enough on a closed surface. With only u closed over [0, 4], a curve end
  // at u = 0 and a coedge at u = 4 meet in space but lie on opposite sides of the seam, so this
  // coedge adds no point.
  if (Surface_Inquire_ClosedDiscontinuity(coedgeUV, endUV, across))
    return Error::No_errors;

  InternalCurvedFaceIsectPoint point;
  point.end1.entity = face_;
  point.end1.subEntity = coedge->Inquire_Edge();
  point.end1.P = nearest.end1.P;
  point.end1.s[0] = coedgeUV.U();
  point.end1.s[1] = coedgeUV.V();
  point.coedgeParameter = nearest.end1.s[0];
  point.end2.entity = currentCurve_;
  point.end2.P = endPoint;
  // The exact limit of the interval, not a projected parameter, so the point sorts at the very end
  // of the curve.
  point.end2.s[0] = end == 0 ? workingInterval_.Min() : workingInterval_.Max();
  point.curveSurfaceParameter = endUV;
  point.Compute_Distance();
  point.tolerance = tol;
  error = Intersection_Classify_TopologyPoints(&point, coedge, curve);
  if (error != Error::No_errors)
    return error;
  // This point is the curve's end by construction, so no distance test is needed: both sides are
  // opened and the one beyond the end is marked directly.
  point.coming.classification = -1;
  point.going.classification = -1;
  CurvedFaceIsectPointSide_Assign_CurveEnd(end == 0 ? point.coming : point.going);
  points->Append(point);
  return Error::No_errors;
}
