// CurvedFaceSurfaceCurveIntersector: the refinement of a sorted list of hits into the
// classified points of the answer: hits across a periodic seam dropped, near duplicates
// merged, the sides of edge hits classified by the crossing angle or the oriented locator,
// those of vertex hits by the face corner the curve enters, hits along the boundary on
// both sides dropped, the curve's own ends inside the face added, and ON segments tied to
// one coedge.
#include "rq/operations/CurvedFaceSurfaceCurveIntersector.h"

#include <cmath>

#include "CurvedFaceSurfaceCurveIntersectorParts.h"
#include "rq/base/CharString.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurvedFaceSurfaceCurveLocator.h"

using RQ::CurvedCoedge;
using RQ::CurvedFaceIsectPointSide;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::SetClassification;
using RQ::SetClassification_In;
using RQ::SetClassification_On;
using RQ::SetClassification_Out;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace Parts = CurvedFaceSurfaceCurveIntersectorParts;

namespace
{

using Points = RQ::Array<InternalCurvedFaceIsectPoint>;

// Beyond this |sin| of the angle between coedge and curve the crossing is steep and its
// sides follow from the sign alone (45 degrees).
constexpr double SteepCrossingSine = 0.7071067811865476;

bool Is_VertexHit(InternalCurvedFaceIsectPoint const& p)
{
  return Parts::Point_Inquire_HitKind(p) == Parts::Hit_Vertex;
}

bool Is_EdgeHit(InternalCurvedFaceIsectPoint const& p)
{
  return Parts::Point_Inquire_HitKind(p) == Parts::Hit_Edge;
}

bool On_SameEdge(CurvedCoedge const* a, CurvedCoedge const* b)
{
  return a && b && a->Inquire_Edge() && a->Inquire_Edge() == b->Inquire_Edge();
}

// `vertex` is the start or end vertex of `coedge`.
bool Coedge_Touches_Vertex(CurvedCoedge const* coedge, CurvedVertex const* vertex)
{
  return coedge && vertex && (coedge->Inquire_StartVertex() == vertex || coedge->Inquire_EndVertex() == vertex);
}

CurvedVertex const* StartVertex(CurvedCoedge const* coedge)
{
  return coedge ? coedge->Inquire_StartVertex() : nullptr;
}

// The two neighbouring points a (before) and b stand for one meeting of curve and
// boundary: both the same curve end, the same vertex, or close hits on related topology.
bool Duplicate_Candidates(InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b)
{
  if ((Parts::Is_CurveEnd(a.coming.classification) && Parts::Is_CurveEnd(b.coming.classification)) ||
      (Parts::Is_CurveEnd(a.going.classification) && Parts::Is_CurveEnd(b.going.classification)))
    return true;
  bool const aVertex = Is_VertexHit(a);
  bool const bVertex = Is_VertexHit(b);
  if (aVertex && bVertex)
    return StartVertex(a.coming.coedge) && StartVertex(a.coming.coedge) == StartVertex(b.coming.coedge);
  if (!Parts::GeometricCollisionCandididates(a, b))
    return false;
  bool const aEdge = Is_EdgeHit(a);
  bool const bEdge = Is_EdgeHit(b);
  if (aEdge && bEdge)
    return On_SameEdge(a.going.coedge, b.coming.coedge);
  if (aVertex && bEdge)
    return Coedge_Touches_Vertex(b.coming.coedge, StartVertex(a.going.coedge));
  if (aEdge && bVertex)
    return Coedge_Touches_Vertex(a.going.coedge, StartVertex(b.coming.coedge));
  return false;
}

// The two neighbouring points a (before) and b hit one vertex, and the curve between them
// stays within the vertex's tolerance of it (checked at seven points between): the curve's
// piece there lies in the vertex (the last 6.6e-4 of an intersection curve ending within
// a vertex's tolerance of 1.3e-3 was two vertex hits with an ON piece along a different
// coedge at each end, and the face's intersection was refused as inconsistent).
bool Within_OneVertex(InternalCurvedFaceIsectPoint const& a, InternalCurvedFaceIsectPoint const& b,
                      RQ::SurfaceCurve const* curve)
{
  if (!Is_VertexHit(a) || !Is_VertexHit(b) || a.end1.subEntity != b.end1.subEntity)
    return false;
  // A vertex hit holds the vertex's point and tolerance.
  Vector3D const centre = a.end1.P;
  double const tolerance = a.tolerance;
  double const s0 = Parts::Point_Parameter(a), s1 = Parts::Point_Parameter(b);
  for (int k = 1; k < 8; k++)
  {
    Vector3D p;
    if (curve->Evaluate(s0 + (s1 - s0) * k / 8.0, p) != Error::No_errors || !(p.Distance(centre) <= tolerance))
      return false;
  }
  return true;
}

// Removes from the last to the first every edge hit that runs along the boundary on both
// sides.
void Remove_OnOnEdgeHits(Points* points)
{
  for (int i = points->Size() - 1; i >= 0; i--)
  {
    InternalCurvedFaceIsectPoint const& p = (*points)[i];
    if (Is_EdgeHit(p) && p.coming.classification == SetClassification_On &&
        p.going.classification == SetClassification_On)
      points->Remove(i);
  }
}

int Class_FromLocator(bool onLeft, bool on)
{
  return on ? SetClassification_On : (onLeft ? SetClassification_In : SetClassification_Out);
}

} // namespace

Error CurvedFaceSurfaceCurveIntersector::Intersections_Refine(Points* points) const
{
  // 1. Hits whose face and curve (u,v) lie whole periods apart belong to another copy.
  for (int i = points->Size() - 1; i >= 0; i--)
  {
    InternalCurvedFaceIsectPoint const& p = (*points)[i];
    int shift[2] = {0, 0};
    if (Surface_Inquire_PeriodicDiscontinuity(Vector2D(p.end1.s[0], p.end1.s[1]), p.curveSurfaceParameter, shift))
      points->Remove(i);
  }

  // 2. Near duplicates: one of a close pair goes (the farther of two of one kind, else the
  // one of the weaker kind). Two hits of one vertex between which the curve stays within
  // the vertex's tolerance are one meeting however long the curve's piece between them:
  // the nearer stays, with the curve's ends that either carries.
  double const closeParameters = workingInterval_.Width() / 10.0;
  for (int i = points->Size() - 1; i >= 1; i--)
  {
    InternalCurvedFaceIsectPoint const& a = (*points)[i - 1];
    InternalCurvedFaceIsectPoint const& b = (*points)[i];
    if (!Duplicate_Candidates(a, b))
      continue;
    bool const close = std::fabs(Parts::Point_Parameter(a) - Parts::Point_Parameter(b)) < closeParameters;
    bool const withinVertex = !close && Within_OneVertex(a, b, currentCurve_);
    if (!close && !withinVertex)
      continue;
    Parts::HitKind const aKind = Parts::Point_Inquire_HitKind(a);
    Parts::HitKind const bKind = Parts::Point_Inquire_HitKind(b);
    bool removeA = false;
    if (aKind == bKind)
      removeA = a.distance >= b.distance;
    else
      removeA = bKind <= aKind;
    if (withinVertex)
    {
      InternalCurvedFaceIsectPoint& kept = (*points)[removeA ? i : i - 1];
      InternalCurvedFaceIsectPoint const& gone = (*points)[removeA ? i - 1 : i];
      if (Parts::Is_CurveEnd(gone.coming.classification) && removeA)
        kept.coming = gone.coming;
      if (Parts::Is_CurveEnd(gone.going.classification) && !removeA)
        kept.going = gone.going;
    }
    points->Remove(removeA ? i - 1 : i);
  }

  // 3. The sides of every point.
  for (int i = 0; i < points->Size(); i++)
  {
    double const sPrev = i == 0 ? workingInterval_.Min() : Parts::Point_Parameter((*points)[i - 1]);
    double const sNext =
      i == points->Size() - 1 ? workingInterval_.Max() : Parts::Point_Parameter((*points)[i + 1]);
    InternalCurvedFaceIsectPoint& p = (*points)[i];
    if (Is_VertexHit(p))
    {
      Error const error = Intersection_Refine_AtVertex(&p, sPrev, sNext);
      if (error != Error::No_errors)
        return error;
      continue;
    }
    if (!Is_EdgeHit(p))
      continue;

    double const s = Parts::Point_Parameter(p);
    bool const comingEnd = Parts::Is_CurveEnd(p.coming.classification);
    bool const goingEnd = Parts::Is_CurveEnd(p.going.classification);
    int coming = p.coming.classification;
    int going = p.going.classification;
    double const det = p.coedgeDirection.CrossProduct(p.curveDirection).DotProduct(p.faceNormal);
    if (comingEnd || goingEnd || std::fabs(det) <= SteepCrossingSine)
    {
      if (!p.coming.coedge)
        return Error::Invalid_topology;
      double t = 0.0;
      Error error = p.coming.coedge->Compute_SurfaceCurveParameter(p.edgeParameter, &t);
      if (error != Error::No_errors)
        return error;
      bool onLeft = false, sameDirection = false, on = false;
      if (!comingEnd)
      {
        error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(
          p.coming.coedge, 0, currentCurve_, Interval(sPrev, s), 1, t, p.end1.P, p.tolerance, &onLeft, &sameDirection,
          &on);
        if (error != Error::No_errors)
          return error;
        coming = Class_FromLocator(onLeft, on);
      }
      if (!goingEnd)
      {
        error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(
          p.coming.coedge, 0, currentCurve_, Interval(s, sNext), 0, t, p.end1.P, p.tolerance, &onLeft, &sameDirection,
          &on);
        if (error != Error::No_errors)
          return error;
        going = Class_FromLocator(onLeft, on);
      }
    }
    else if (std::fabs(det) < Tolerance::SameAngle_Radians)
    {
      coming = SetClassification_On;
      going = SetClassification_On;
    }
    else if (det > 0.0)
    {
      coming = SetClassification_Out;
      going = SetClassification_In;
    }
    else
    {
      coming = SetClassification_In;
      going = SetClassification_Out;
    }

    // A hit on a seam edge whose two coedges share one surface curve: the sides are taken
    // against the coedge on the side the curve lies.
    CurvedCoedge* const C = p.coming.coedge;
    CurvedCoedge* const G = p.going.coedge;
    CurvedCoedge* comingCoedge = C;
    CurvedCoedge* goingCoedge = G;
    if (C && G && C != G && C->Inquire_SurfaceCurve(nullptr) == G->Inquire_SurfaceCurve(nullptr))
    {
      double const dot = p.curveDirection.DotProduct(p.coedgeDirection);
      if (coming == SetClassification_On && dot < 0.0)
        comingCoedge = G;
      else if (coming == SetClassification_Out)
      {
        coming = SetClassification_In;
        comingCoedge = G;
      }
      if (going == SetClassification_On && dot >= 0.0)
        goingCoedge = C;
      else if (going == SetClassification_Out)
        going = SetClassification_In;
      else if (going == SetClassification_In)
        goingCoedge = C;
    }
    if (!comingEnd)
    {
      p.coming.classification = coming;
      p.coming.coedge = comingCoedge;
    }
    if (!goingEnd)
    {
      p.going.classification = going;
      p.going.coedge = goingCoedge;
    }
  }

  // 4. Edge hits along the boundary on both sides contribute nothing.
  Remove_OnOnEdgeHits(points);

  // 5. The curve's own ends inside the face.
  Error const error = SurfaceCurve_Classify_Ends(points);
  if (error != Error::No_errors)
    return error;

  // 6. A change of class between neighbours on one edge, one of them ON, is ON throughout.
  for (int i = 0; i + 1 < points->Size(); i++)
  {
    CurvedFaceIsectPointSide& going = (*points)[i].going;
    CurvedFaceIsectPointSide& coming = (*points)[i + 1].coming;
    if (going.classification != coming.classification &&
        (going.classification == SetClassification_On || coming.classification == SetClassification_On) &&
        On_SameEdge(going.coedge, coming.coedge))
    {
      if (going.classification == SetClassification_On)
        coming.classification = SetClassification_On;
      else
        going.classification = SetClassification_On;
    }
  }

  // 7. An ON segment on one edge names one coedge at both ends.
  for (int i = 1; i < points->Size(); i++)
  {
    CurvedFaceIsectPointSide const& going = (*points)[i - 1].going;
    CurvedFaceIsectPointSide& coming = (*points)[i].coming;
    if (coming.classification == SetClassification_On && going.classification == SetClassification_On &&
        On_SameEdge(going.coedge, coming.coedge) && going.coedge != coming.coedge)
      coming.coedge = going.coedge;
  }

  // 8. Step 6 may have made more edge hits ON on both sides.
  Remove_OnOnEdgeHits(points);
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::Intersection_Refine_AtVertex(InternalCurvedFaceIsectPoint* point,
                                                                      double sPrev, double sNext) const
{
  CurvedVertex const* const vertex = CurvedVertex::Downcast(point->end1.subEntity);
  double const s = Parts::Point_Parameter(*point);
  for (int k = 0; k < 2; k++)
  {
    CurvedFaceIsectPointSide& side = k == 0 ? point->coming : point->going;
    if (Parts::Is_CurveEnd(side.classification))
      continue;
    if (!side.coedge)
      return Error::Invalid_topology;
    Interval const interval = k == 0 ? Interval(sPrev, s) : Interval(s, sNext);
    CurvedCoedge* located = nullptr;
    SetClassification classification = SetClassification_Out;
    Error error = CurvedFaceSurfaceCurveLocator::CurvedCoedge_Locate_OrientedSurfaceCurve(
      side.coedge, currentCurve_, &interval, k == 0 ? 1 : 0, &located, &classification);
    if (error != Error::No_errors)
      return error;
    side.classification = classification;
    if (!located || located == side.coedge)
      continue;
    side.coedge = located;
    CurvedCoedge const* starter = located;
    if (located->Inquire_StartVertex() != vertex)
    {
      starter = located->Inquire_NextInLoop();
      if (!starter || starter->Inquire_StartVertex() != vertex)
      {
        ErrorLogger::LogError("INTERNAL ERROR:  CurvedFaceSurfaceCurveIntersector::Intersection_Refine_AtVertex:  "
                              "CurvedCoedges at hit CurvedVertex do not start or end at hit CurvedVertex!\n");
        return Error::Inconsistent_intersection;
      }
    }
    Vector2D uv;
    error = starter->Compute_StartSurfaceParameter(uv, nullptr);
    if (error != Error::No_errors)
      return error;
    int shift[2] = {0, 0};
    if ((classification == SetClassification_In || classification == SetClassification_On) &&
        Surface_Inquire_PeriodicDiscontinuity(uv, point->curveSurfaceParameter, shift))
      side.classification = SetClassification_Out;
    else
    {
      point->end1.s[0] = uv.U();
      point->end1.s[1] = uv.V();
    }
  }
  return Error::No_errors;
}

Error CurvedFaceSurfaceCurveIntersector::SurfaceCurve_Classify_Ends(Points* points) const
{
  bool addStart = false;
  bool addEnd = false;
  if (points->Size() == 0)
  {
    SetClassification classification = SetClassification_Out;
    Vector2D shift(0.0, 0.0);
    Error const error = face_->Classify_SurfaceParameter(startUV_, nullptr, &classification, &shift);
    if (error != Error::No_errors || classification == SetClassification_Out || shift.U() != 0.0 ||
        shift.V() != 0.0)
      return Error::No_errors;
    addStart = true;
    addEnd = true;
  }
  else
  {
    addStart = (*points)[0].coming.classification == SetClassification_In;
    addEnd = (*points)[points->Size() - 1].going.classification == SetClassification_In;
  }

  for (int k = 0; k < 2; k++)
  {
    bool const isStart = k == 0;
    if (!(isStart ? addStart : addEnd))
      continue;
    InternalCurvedFaceIsectPoint point;
    Vector2D const& uv = isStart ? startUV_ : endUV_;
    point.end1.entity = face_;
    point.end1.s[0] = uv.U();
    point.end1.s[1] = uv.V();
    point.end1.P = isStart ? startPoint_ : endPoint_;
    point.end2.entity = currentCurve_;
    point.end2.s[0] = isStart ? workingInterval_.Min() : workingInterval_.Max();
    point.end2.P = point.end1.P;
    point.curveSurfaceParameter = uv;
    point.distance = 0.0;
    point.tolerance = 0.0;
    if (isStart)
    {
      CurvedFaceIsectPointSide_Assign_CurveEnd(point.coming);
      point.going.classification = SetClassification_In;
      points->Insert(0, 1, point);
    }
    else
    {
      point.coming.classification = SetClassification_In;
      CurvedFaceIsectPointSide_Assign_CurveEnd(point.going);
      points->Append(point);
    }
  }
  return Error::No_errors;
}
