// CurvedModelAssembler edge merging: coincident edges joining the same two vertices are
// glued into one, after the narrow two-edge faces on either of them are killed.
#include <algorithm>
#include <memory>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/topology/Face.h"
#include "rq/topology/Vertex.h"

using RQ::Array;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::Edge;
using RQ::EntityError;
using RQ::EntityList;
using RQ::Error;
using RQ::Face;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQ::Vertex;

// Takes the active edges from last to first and tries to glue each onto a partner with the same
// end vertices. An edge is glued at most once per call; what this makes possible is left to the
// next pass.
Error CurvedModelAssembler::Merge_Edges()
{
  EntityList<CurvedEdge> const edges = Inquire_ActiveEdges();
  if (edges.Size() < 2)
    return Error::No_errors;
  // Gluing kills the merged edge and may kill narrow faces: follow the edges by
  // reference and skip those that went.
  std::vector<std::unique_ptr<RQ::EntityReference<CurvedEdge>>> held;
  held.reserve(static_cast<std::size_t>(edges.Size()));
  for (CurvedEdge* edge : edges)
    held.emplace_back(new RQ::EntityReference<CurvedEdge>(edge));
  // The first edge is only ever a partner.
  for (int i = edges.Size() - 1; i >= 1; i--)
    if (CurvedEdge* const edge = held[static_cast<std::size_t>(i)]->Get())
    {
      Error const error = Edge_Merge_Edges(edge);
      if (error != Error::No_errors)
        return error;
    }
  return Error::No_errors;
}

Error CurvedModelAssembler::Edge_Merge_Edges(CurvedEdge* edge)
{
  // Without both vertices there is no pair of ends to match, so the edge is left as it is. A
  // closed edge, with start equal to end, can still match another one closed at the same vertex.
  Vertex* const start = edge->Inquire_StartVertex();
  Vertex* const end = edge->Inquire_EndVertex();
  if (!start || !end)
    return Error::No_errors;
  EntityList<Edge> around;
  Array<unsigned char> senses;
  // A partner must touch the start vertex, so the edges around it are the full set of candidates
  // and no search in space is needed.
  start->Inquire_OrientedEdges(&around, &senses, nullptr);
  for (int i = 0; i < around.Size(); i++)
  {
    CurvedEdge* const other = CurvedEdge::Downcast(around[i]);
    if (!other || other == edge)
      continue;
    // Sense 0 means the other edge begins at the shared vertex, so its far end is its end vertex;
    // otherwise it is its start vertex. For an edge from A to B and another from B to A, the
    // second is met at A with a nonzero sense, its far end is B, and the two match. Vertices are
    // compared by identity, which is why Merge_Vertices has to run first.
    Vertex* const far = senses[i] == 0 ? other->Inquire_EndVertex() : other->Inquire_StartVertex();
    if (far != end)
      continue;
    double own = 0.0;
    double partner = 0.0;
    Error error = Edge_Inquire_Tolerance(edge, &own);
    if (error != Error::No_errors)
      return error;
    error = Edge_Inquire_Tolerance(other, &partner);
    if (error != Error::No_errors)
      return error;
    unsigned char sense = 0;
    bool apart = false;
    IsectProjPoint farthest;
    // The whole course of the edges must stay within the summed tolerances; sharing both ends is
    // not enough, as two arcs of a circle show. A distance that cannot be computed rules out this
    // partner only, whereas a failed tolerance inquiry above ends the pass.
    if (other->Compute_EdgeMaximumDistance(edge, own + partner, &sense, &apart, &farthest) != Error::No_errors ||
        apart)
      continue;
    statistics_.edgesGlued++;
    // The partner is kept and the edge is glued into it. The method then returns at once, because
    // the edge may no longer be used and the list of neighbours is out of date.
    error = Edge_Glue(other, edge, sense, false);
    if (error != Error::No_errors)
      return error;
    Set_Changed();
    return Error::No_errors;
  }
  return Error::No_errors;
}

Error CurvedModelAssembler::Edge_Glue(CurvedEdge* keep, CurvedEdge* other, unsigned char sense, bool flag)
{
  // Narrow faces go before the glue: a sliver bounded by just these two edges would have nothing
  // left to enclose once they become one.
  Error error = Edge_Kill_NarrowFaces(keep);
  if (error != Error::No_errors)
    return error;
  error = Edge_Kill_NarrowFaces(other);
  if (error != Error::No_errors)
    return error;
  double kept = 0.0;
  double glued = 0.0;
  keep->Inquire_Tolerance(&kept);
  other->Inquire_Tolerance(&glued);
  // The kept edge has to cover both courses, hence the sum of the two own tolerances, raised to at
  // least the current one. With 0.002 and 0.003 it becomes 0.01 at a step of 0.01, and 0.005 in a
  // pass at 0.
  error = CurvedTopologyTolerancer::Edge_Assign_Tolerance(keep, std::max(kept + glued, currentTolerance_),
                                                         Error::No_errors);
  if (error != Error::No_errors)
    return error;
  Array<EntityError> glueErrors;
  error = keep->Op_Glue(other, sense, flag, &glueErrors);
  // Collected in the assembler, from where Assemble passes them on; their presence also decides
  // whether it keeps the model after a failure.
  if (error != Error::No_errors)
    errors_ += glueErrors;
  return error;
}

Error CurvedModelAssembler::Edge_Kill_NarrowFaces(CurvedEdge* edge)
{
  EntityList<Face> faces;
  // The faces are listed before the loop, since killing one changes what the edge is attached to.
  edge->Inquire_Faces(&faces, nullptr);
  for (Face* face : faces)
  {
    CurvedFace* const curved = CurvedFace::Downcast(face);
    double width = 0.0;
    double tolerance = 0.0;
    if (!curved || !Face_Inquire_Narrow(curved, &width, &tolerance))
      continue;
    statistics_.narrowFacesKilled++;
    Error const error = face->Op_Kill();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

bool CurvedModelAssembler::Face_Inquire_Narrow(CurvedFace* face, double* width, double* tolerance)
{
  *width = 0.0;
  *tolerance = 0.0;
  CurvedLoop const* const loop = CurvedLoop::Downcast(face->Inquire_FirstLoop());
  if (!loop || loop->Inquire_Singular())
    return false;
  CurvedCoedge* const c1 = loop->Inquire_FirstCoedge();
  CurvedCoedge* const c2 = c1 ? c1->Inquire_NextInLoop() : nullptr;
  // Accepts a loop of exactly two coedges. With one coedge the next is itself; with three or more
  // the second does not lead back to the first.
  if (!c2 || c2 == c1 || c2->Inquire_NextInLoop() != c1)
    return false;
  CurvedEdge* const e1 = c1->Inquire_Edge();
  CurvedEdge* const e2 = c2->Inquire_Edge();
  double t1 = 0.0;
  double t2 = 0.0;
  if (!e1 || !e2 || Edge_Inquire_Tolerance(e1, &t1) != Error::No_errors ||
      Edge_Inquire_Tolerance(e2, &t2) != Error::No_errors)
    return false;
  *tolerance = t1 + t2;
  Surface const* const surface = face->Inquire_Surface(nullptr);
  Interval limits;
  if (!surface || e1->Inquire_CurveLimits(limits) != Error::No_errors)
    return false;
  SurfaceCurve const* const otherCurve = c2->Inquire_SurfaceCurve(nullptr);
  // Samples the inside at one and two thirds, for limits 0 to 3 at s = 1 and s = 2. The ends tell
  // nothing, since both edges meet there.
  for (int k = 1; k <= 2; k++)
  {
    double const f = k / 3.0;
    double const s = (1.0 - f) * limits.Min() + f * limits.Max();
    Vector2D uv1;
    Vector2D uv2;
    if (c1->Evaluate_SurfaceParameter(s, uv1) != Error::No_errors)
      return false;
    // Two different edges have unrelated parameters, so the point on the first is projected onto
    // the second and the foot is mapped back to the surface. If one edge bounds both sides, the
    // same s is valid for both coedges.
    if (e1 != e2)
    {
      Vector3D point;
      IsectProjPoint closest;
      if (!otherCurve || surface->Evaluate(uv1, point) != Error::No_errors ||
          c2->Compute_CoordMinimumDistance(point, nullptr, nullptr, &closest) != Error::No_errors ||
          !closest.Valid() ||
          otherCurve->Evaluate_SurfaceParameter(surface, closest.end1.s[0], uv2) != Error::No_errors)
        return false;
    }
    else if (c2->Evaluate_SurfaceParameter(s, uv2) != Error::No_errors)
      return false;
    double d = 0.0;
    if (surface->Compute_DistanceBetweenParameters(uv1, uv2, &d) != Error::No_errors)
      return false;
    *width = std::max(*width, d);
    // Twice the summed tolerance is allowed: two edges at 0.005 give 0.01 and a limit of 0.02. One
    // sample beyond it settles the matter, and width then holds the largest distance seen so far.
    if (d > 2.0 * *tolerance)
      return false;
  }
  return true;
}
