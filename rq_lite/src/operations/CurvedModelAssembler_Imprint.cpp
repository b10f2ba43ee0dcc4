// CurvedModelAssembler, imprinting pass: every active edge is split where a vertex of the
// model lies on its interior (within the two entities' assembler tolerances and away from
// the edge's own ends). The vertices the splits make wait in the new-vertex list and
// enter the vertex tree at the end of the pass, so one pass never imprints them.
#include "rq/operations/CurvedModelAssembler.h"

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityReferenceSet.h"
#include "rq/surfaces/ProjectionBSPTree.h"

using RQ::CurvedEdge;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Vector3D;

namespace
{

// Gives the entity the marker of an active set unless it carries one already.
void Mark_Active(RQ::AttributeRegistry* registry, RQ::Entity* entity)
{
  if (entity && !entity->Inquire_FirstAttribute(registry))
    new (registry) RQ::EntityReferenceSetAttribute(registry, entity);
}

} // namespace

Error CurvedModelAssembler::Imprint_Edges()
{
  Error result;
  // A list taken before any split, so pieces made during the pass are not visited by this loop;
  // Edge_Imprint_Vertices looks after the pieces of its own edge.
  EntityList<CurvedEdge> const edges = Inquire_ActiveEdges();
  for (int i = 0; i < edges.Size() && result == Error::No_errors; i++)
    result = Edge_Imprint_Vertices(edges[i]);

  // Done even if the loop stopped on an error, so that vertices already created by splits still
  // reach the tree.
  if (newVertices_.Size() > 0)
  {
    for (int i = 0; i < newVertices_.Size(); i++)
    {
      double tolerance = 0.0;
      // The value is not used; the call has the vertex compute its tolerance before the tree takes
      // its box, as in the constructor.
      Error const measured = newVertices_[i]->Inquire_Tolerance(&tolerance);
      if (measured != Error::No_errors)
        return measured;
      Error const added = TopologyProjectionBSPTreeWrapper::Add_Entity(vertexTree_.get(), newVertices_[i]);
      if (added != Error::No_errors)
        return added;
    }
    newVertices_.Clear();
    // A tree that already has its cells is not built a second time.
    if (!vertexTree_->Inquire_RootCell())
    {
      Error const built = vertexTree_->Build_BSPTree(0, 0);
      if (built != Error::No_errors)
        return built;
    }
  }
  return result;
}

Error CurvedModelAssembler::Edge_Imprint_Vertices(CurvedEdge* edge)
{
  IntervalVector3D box;
  Error error = Edge_Inquire_ExtentBox(edge, box);
  if (error != Error::No_errors)
    return error;
  // The box already includes the edge's share; this adds the usual share of a vertex. At 0.01,
  // with small own tolerances, the reach is 0.005 + 0.005 = 0.01, the same sum the exact test uses
  // later. A vertex with a larger tolerance is found through its own larger tree box.
  box.Grow(0.5 * currentTolerance_);
  EntityList<CurvedVertex> candidates;
  error = Vertices_Intersect_Box(box, candidates);
  if (error != Error::No_errors)
    return error;
  // The edge's own ends lie on it by nature and would otherwise come up as candidates every time.
  for (int i = candidates.Size() - 1; i >= 0; i--)
    if (candidates[i] == edge->Inquire_StartVertex() || candidates[i] == edge->Inquire_EndVertex())
      candidates.RemoveUnordered(i);
  if (candidates.Size() == 0)
    return Error::No_errors;

  // The pieces of the edge made so far; a vertex is tried against the pieces that existed
  // before it, from the last to the first.
  EntityList<CurvedEdge> pieces(edge);
  for (int c = 0; c < candidates.Size(); c++)
  {
    CurvedVertex* const vertex = candidates[c];
    // Counting down from the size at the start means that a piece appended for this vertex is not
    // tried against it again, but is there for the next candidate.
    for (int p = pieces.Size() - 1; p >= 0; p--)
    {
      CurvedEdge* const piece = pieces[p];
      double vertexTolerance = 0.0;
      if ((error = Vertex_Inquire_Tolerance(vertex, &vertexTolerance)) != Error::No_errors)
        return error;
      IntervalVector3D pieceBox;
      if ((error = Edge_Inquire_ExtentBox(piece, pieceBox)) != Error::No_errors)
        return error;
      // A cheap rejection before the projection. The piece box is already grown by the edge
      // tolerance, so only the vertex tolerance is left to compare with.
      if (pieceBox.Compute_CoordMinimumDistance(vertex->Inquire_Point()) > vertexTolerance)
        continue;
      double edgeTolerance = 0.0;
      if ((error = Edge_Inquire_Tolerance(piece, &edgeTolerance)) != Error::No_errors)
        return error;
      CurvedEdge* newEdge = nullptr;
      error = Edge_ConditionallyImprint_Vertex(piece, vertex, vertexTolerance + edgeTolerance, &newEdge);
      // Looked at before the error, so that a split that did happen is recorded in any case.
      // Without the marker Inquire_ActiveEdges would not list the new piece at a nonzero
      // tolerance, and the edge merge of this pass would miss it.
      if (newEdge)
      {
        pieces.Append(newEdge);
        Mark_Active(activeEdgeRegistry_, newEdge);
        Set_Changed();
      }
      if (error != Error::No_errors)
        return error;
    }
  }
  return Error::No_errors;
}

Error CurvedModelAssembler::Edge_ConditionallyImprint_Vertex(CurvedEdge* edge, CurvedVertex* vertex,
                                                             double tolerance, CurvedEdge** newEdge)
{
  *newEdge = nullptr;
  // While sewing, a vertex of a face that the edge bounds is left to the vertex merge.
  if (currentTolerance_ != 0.0 && Vertex_Inquire_FacesConnectingEdge(vertex, edge).Size() > 0)
    return Error::No_errors;

  // The edge must have both end vertices, and they must be curved ones; the casts and the
  // distances below rely on it.
  CurvedVertex* const start = static_cast<CurvedVertex*>(edge->Inquire_StartVertex());
  CurvedVertex* const end = static_cast<CurvedVertex*>(edge->Inquire_EndVertex());
  double vertexTolerance = 0.0;
  double startTolerance = 0.0;
  double endTolerance = 0.0;
  // Measured at the final tolerance, not the current one. If the ramp ends at 0.01 and own
  // tolerances are small, a vertex within 0.005 + 0.005 of an end causes no split even at a step
  // of 0.001: it may be merged with that end later, and a split now would leave a tiny edge
  // behind.
  Error error = Vertex_Inquire_MaxTolerance(vertex, &vertexTolerance);
  if (error == Error::No_errors)
    error = Vertex_Inquire_MaxTolerance(start, &startTolerance);
  if (error == Error::No_errors)
    error = Vertex_Inquire_MaxTolerance(end, &endTolerance);
  if (error != Error::No_errors)
    return error;
  Vector3D const point = vertex->Inquire_Point();
  if (point.Distance(start->Inquire_Point()) <= vertexTolerance + startTolerance ||
      point.Distance(end->Inquire_Point()) <= vertexTolerance + endTolerance)
    return Error::No_errors;

  CurvedVertex* newVertex = nullptr;
  error = Edge_ConditionallyImprint_Point(edge, point, tolerance, newEdge, &newVertex);
  if (*newEdge && newVertex)
  {
    // Queued instead of added to the tree, yet marked active at once, so that
    // Inquire_ActiveVertices already lists it when the vertex merge follows.
    newVertices_.Append(newVertex);
    Mark_Active(activeVertexRegistry_, newVertex);
  }
  return error;
}

Error CurvedModelAssembler::Edge_ConditionallyImprint_Point(CurvedEdge* edge, Vector3D const& point,
                                                            double tolerance, CurvedEdge** newEdge,
                                                            CurvedVertex** newVertex)
{
  *newEdge = nullptr;
  *newVertex = nullptr;
  // Restricts the projection to distances from 0 to the tolerance. The outside flag is not read;
  // the validity of the result decides, and no valid foot means no split and no error.
  Interval const window(0.0, tolerance);
  bool outside = false;
  IsectProjPoint closest;
  Error error = edge->Compute_CoordMinimumDistance(point, &window, &outside, &closest);
  if (error != Error::No_errors)
    return error;
  if (!closest.Valid() || !closest.ValidDistance())
    return Error::No_errors;
  Vector3D const onEdge = closest.end1.P;
  double const t = closest.end1.s[0];

  Interval limits;
  if ((error = edge->Inquire_CurveLimits(limits)) != Error::No_errors)
    return error;
  // The foot must lie strictly inside the limits, as a split at either end would make a piece
  // without length.
  if (!(limits.Min() < t && t < limits.Max()))
    return Error::No_errors;

  CurvedVertex* const start = static_cast<CurvedVertex*>(edge->Inquire_StartVertex());
  CurvedVertex* const end = static_cast<CurvedVertex*>(edge->Inquire_EndVertex());
  double startTolerance = 0.0;
  if ((error = Vertex_Inquire_Tolerance(start, &startTolerance)) != Error::No_errors)
    return error;
  // Checks the foot, not the vertex: a vertex off the edge may be clear of the end while its foot
  // is not. With tolerance 0.01 and startTolerance 0.005, a foot within 0.015 of the start is
  // refused, so no piece shrinks into the reach of its end vertex.
  if (onEdge.Distance(start->Inquire_Point()) <= tolerance + startTolerance)
    return Error::No_errors;
  double endTolerance = 0.0;
  if ((error = Vertex_Inquire_Tolerance(end, &endTolerance)) != Error::No_errors)
    return error;
  if (onEdge.Distance(end->Inquire_Point()) <= tolerance + endTolerance)
    return Error::No_errors;

  statistics_.edgesSplit++;
  // The new vertex is placed at the foot on the edge, so the edge keeps its course. It is not yet
  // the vertex that caused the split; bringing the two together is left to Merge_Vertices.
  return edge->Euler_Split(true, t, onEdge, newEdge, newVertex);
}
