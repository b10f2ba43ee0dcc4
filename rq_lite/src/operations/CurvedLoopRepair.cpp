// CurvedLoopRepair: turns the support geometry of the edges of a loop around where it runs
// against the direction of travel, judged by the gaps at the joints between coedges.
#include "rq/operations/CurvedLoopRepair.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/BindingEntityReference.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

namespace
{

unsigned char Inverted(unsigned char sense)
{
  return sense == 0 ? 1 : 0;
}

double SquaredDistance(Vector3D const& a, Vector3D const& b)
{
  Vector3D d = a;
  d -= b;
  return d.SquaredMagnitude();
}

// The start and the end of the coedge's geometry in the coedge's direction: the edge curve
// over the edge's limits, else the surface curve over the coedge's limits; 3077 with
// neither.
Error Coedge_Evaluate_EndPoints(CurvedCoedge const* coedge, Vector3D* points)
{
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  unsigned char curveSense = 0;
  RQ::Curve const* const curve = edge ? edge->Inquire_Curve(&curveSense) : nullptr;
  if (curve)
  {
    Interval limits;
    Error error = edge->Inquire_CurveLimits(limits);
    if (error != Error::No_errors)
      return error;
    bool const along = (curveSense != 0) == (coedge->Inquire_Orientation() != 0);
    error = curve->Evaluate(limits.Min(), points[along ? 0 : 1]);
    if (error != Error::No_errors)
      return error;
    return curve->Evaluate(limits.Max(), points[along ? 1 : 0]);
  }
  unsigned char surfaceCurveSense = 0;
  RQ::SurfaceCurve const* const surfaceCurve = coedge->Inquire_SurfaceCurve(&surfaceCurveSense);
  if (!surfaceCurve)
    return Error::Missing_geometry;
  Interval limits;
  Error error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  bool const along = surfaceCurveSense == 0;
  error = surfaceCurve->Evaluate(limits.Min(), points[along ? 0 : 1]);
  if (error != Error::No_errors)
    return error;
  return surfaceCurve->Evaluate(limits.Max(), points[along ? 1 : 0]);
}

// The vertex's point recomputed from its edges' curves; 3077 (an edge without a curve)
// leaves the vertex as it is and counts as no failure.
Error Vertex_Refresh_Point(CurvedVertex* vertex)
{
  if (!vertex)
    return Error::No_errors;
  Vector3D point;
  Error const error = vertex->Compute_Point(point);
  if (error == Error::No_errors)
    return vertex->Assign_Point(point);
  if (error == Error::Missing_geometry)
    return Error::No_errors;
  return error;
}

// Turns the support geometry of the edge around without changing the topology: the edge
// curve and the surface curve of every coedge around the edge are attached again with the
// inverted sense over the same limits, then the vertices' points are recomputed. Every
// coedge is visited; the last failure of a coedge is answered. Of the two vertices the
// first failure is kept.
Error Edge_Reverse_Geometry(CurvedEdge* edge)
{
  RQ::ErrorLogger::LogInfo(RQ::CharString("Edge_Reverse_Geometry:  Reversing orientation of support Geometry\n"));
  Error result = Error::No_errors;
  unsigned char sense = 0;
  if (RQ::Curve* const curve = edge->Inquire_Curve(&sense))
  {
    // Held while it is off the edge; one that a failure leaves off goes with this hold
    // unless something else binds it.
    RQ::BindingEntityReference<RQ::Curve> const hold(curve);
    Interval limits;
    result = edge->Inquire_CurveLimits(limits);
    if (result == Error::No_errors)
      result = edge->Detach_Curve();
    if (result == Error::No_errors)
      result = edge->Attach_Curve(curve, Inverted(sense), &limits);
  }
  // A wire edge has no first coedge.
  if (RQ::Coedge* const first = edge->Inquire_FirstCoedge())
  {
    RQ::Coedge* use = first;
    do
    {
      CurvedCoedge* const coedge = CurvedCoedge::Downcast(use);
      unsigned char curveSense = 0;
      if (RQ::SurfaceCurve* const curve = coedge ? coedge->Inquire_SurfaceCurve(&curveSense) : nullptr)
      {
        RQ::BindingEntityReference<RQ::Curve> const hold(curve);
        Interval limits;
        Error error = coedge->Inquire_SurfaceCurveLimits(limits);
        if (error == Error::No_errors)
          error = coedge->Detach_SurfaceCurve();
        if (error == Error::No_errors)
          error = coedge->Attach_SurfaceCurve(curve, Inverted(curveSense), &limits);
        if (error != Error::No_errors)
          result = error;
      }
      use = use ? use->Inquire_NextAroundEdge() : nullptr;
    } while (use && use != first);
  }
  if (result != Error::No_errors)
    return result;
  Error code = Vertex_Refresh_Point(CurvedVertex::Downcast(edge->Inquire_StartVertex()));
  Error const endCode = Vertex_Refresh_Point(CurvedVertex::Downcast(edge->Inquire_EndVertex()));
  if (code == Error::No_errors)
    code = endCode;
  return code;
}

} // namespace

Error CurvedLoopRepair::Orient_Curves(RQ::CurvedLoop* loop)
{
  if (loop->Inquire_Singular())
    return Error::No_errors;
  CurvedCoedge* const c0 = loop->Inquire_FirstCoedge();
  if (!c0)
    return Error::No_errors;
  CurvedCoedge* const c1 = c0->Inquire_NextInLoop();
  if (!c1 || c1 == c0)
    return Error::No_errors;
  CurvedCoedge* const c2 = c1->Inquire_NextInLoop();
  double const t = RQ::Tolerance::LargeSamePoint_;

  Vector3D p[2], q[2];
  Error error = Coedge_Evaluate_EndPoints(c0, p);
  if (error != Error::No_errors)
    return error;
  error = Coedge_Evaluate_EndPoints(c1, q);
  if (error != Error::No_errors)
    return error;

  // The first joint decides for both coedges: either of them may run backwards.
  bool reversed = false;
  double const a = SquaredDistance(p[1], q[0]);
  if (a > t)
  {
    double const b = SquaredDistance(p[1], q[1]);
    bool reverseFirst = false, reverseSecond = false;
    if (c2 == c0)
      reverseSecond = !(b > a);
    else
    {
      double const c = SquaredDistance(p[0], q[0]);
      double const f = SquaredDistance(p[0], q[1]);
      if (b > a && c > a && f > a)
        ;
      else if (c > b && f > b)
        reverseSecond = true;
      else if (f > c)
        reverseFirst = true;
      else
        reverseFirst = reverseSecond = true;
    }
    if (reverseFirst && (error = Edge_Reverse_Geometry(c0->Inquire_Edge())) != Error::No_errors)
      return error;
    if (reverseSecond && (error = Edge_Reverse_Geometry(c1->Inquire_Edge())) != Error::No_errors)
      return error;
    reversed = reverseSecond;
  }

  // The rest of the loop follows the coedge before it; the closing joint is not tested.
  Vector3D previousEnd = reversed ? q[0] : q[1];
  for (CurvedCoedge* coedge = c2; coedge && coedge != c0; coedge = coedge->Inquire_NextInLoop())
  {
    Vector3D ends[2];
    error = Coedge_Evaluate_EndPoints(coedge, ends);
    if (error != Error::No_errors)
      return error;
    double const toStart = SquaredDistance(previousEnd, ends[0]);
    reversed = !(toStart <= t || toStart <= SquaredDistance(previousEnd, ends[1]));
    if (reversed && (error = Edge_Reverse_Geometry(coedge->Inquire_Edge())) != Error::No_errors)
      return error;
    previousEnd = reversed ? ends[0] : ends[1];
  }
  return Error::No_errors;
}
