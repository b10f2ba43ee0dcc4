// MeshVertex: the Euler operators of a mesh vertex (glue, merge the two edges of a vertex
// of degree two, kill a dangling edge with its tip, split a vertex by a new edge) and the
// mesh refinements of their candidate tests. Each wraps the abstract vertex's operator and
// keeps the start surface vertices of the coedges, the face planes and the events of the
// mesh consistent: delete and merge events go out before the base operator runs, split and
// change events after it.
#include "rq/mesh/MeshVertex.h"

#include <vector>

#include "MeshEulerTools.h"
#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

using MeshEuler::Keep_Failure;
using MeshEuler::Mesh;
using MeshGeometry::FaceOf;
using MeshGeometry::Mark_PlaneStale;
using MeshEuler::Release_StartSurfaceVertex;
using MeshEuler::Reset_SheetsAt;
using MeshEuler::Split_SharedSurfaceVertices;

namespace
{

// The edges of the vertex as mesh edges (the face and vertex lists of a move stay empty).
void Collect_Edges(Vertex const* vertex, EntityList<MeshEdge>& edges)
{
  EntityList<Edge> all;
  vertex->Inquire_OrientedEdges(&all, nullptr, nullptr);
  edges.Clear();
  for (int i = 0; i < all.Size(); i++)
    if (MeshEdge* const edge = MeshEdge::Downcast(all[i]))
      edges.Append(edge);
}

// The coedges met walking round the vertex from `from` (stepping to the loop successor of
// each coedge's radial neighbour) up to, not including, `to`; at most `bound` of them.
std::vector<MeshCoedge*> Walk_AroundVertex(Coedge* from, Coedge const* to, int bound)
{
  std::vector<MeshCoedge*> walked;
  for (Coedge* c = from; c != nullptr && c != to && static_cast<int>(walked.size()) < bound;)
  {
    walked.push_back(Mesh(c));
    Coedge* const mate = c->Inquire_NextAroundEdge();
    c = mate != nullptr ? mate->Inquire_NextInLoop() : nullptr;
    if (c == from)
      break;
  }
  return walked;
}

bool Same_Point(Vector3D const& a, Vector3D const& b)
{
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Gives a use of the new edge of a vertex split its start surface vertex: the one of the
// neighbouring coedge that starts at the same vertex, or, along a string or on a dangling
// edge, a copy of the surface vertex of the coedge it leads into.
Error Give_NewUse_SurfaceVertex(MeshCoedge* use, bool ownCopy)
{
  Coedge* const mate = use->Inquire_NextAroundEdge();
  if (!ownCopy && mate->Inquire_NextInLoop() != use)
    return use->Attach_StartSurfaceVertex(Mesh(mate->Inquire_NextInLoop())->Inquire_StartSurfaceVertex());
  SurfaceVertex* const source = Mesh(use->Inquire_NextInLoop())->Inquire_StartSurfaceVertex();
  if (source == nullptr)
    return Error::No_errors;
  SurfaceVertex* copy = nullptr;
  Error const split = source->Op_Split(&copy);
  if (copy == nullptr)
    return split != Error::No_errors ? split : Error::Insufficient_memory;
  use->Attach_StartSurfaceVertex(copy);
  return split;
}

} // namespace

Error MeshVertex::Op_Glue(Vertex* other)
{
  EntityList<MeshFace> faces;
  EntityList<MeshEdge> edges;
  EntityList<MeshVertex> vertices;
  MeshVertex const* const mesh = MeshVertex::Downcast(other);
  if (mesh == nullptr || Same_Point(mesh->point_, point_))
    Collect_Edges(other, edges);
  else
    mesh->Low_Inquire_NeighborsAffectedByChange(faces, edges, vertices);
  // The sheets at `other` gain this vertex: their cached compressed forms go stale.
  Reset_SheetsAt(other);
  Error const glued = Vertex::Op_Glue(other);
  if (glued != Error::No_errors)
    return glued;
  return Low_Notify_NeighborsAffectedByChange(faces, edges, vertices);
}

bool MeshVertex::Euler_Inquire_Merge_Edges_Candidate() const
{
  if (!Vertex::Euler_Inquire_Merge_Edges_Candidate())
    return false;
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  MeshEdge const* const first = MeshEdge::Downcast(edges[0]);
  return first != nullptr && first->Inquire_Colinear(MeshEdge::Downcast(edges[1]));
}

bool MeshVertex::Euler_Inquire_Loop_Kill_Candidate() const
{
  return Vertex::Euler_Inquire_Loop_Kill_Candidate() && nonLinearType_ == NonLinear_None;
}

Error MeshVertex::Euler_Merge_Edges(Edge* edge)
{
  Coedge* const c = edge != nullptr ? edge->Inquire_FirstCoedge() : nullptr;
  if (c == nullptr)
  {
    // The surviving edge is found through a use of the absorbed one.
    ErrorLogger::LogError("INTERNAL ERROR:  MeshVertex::Euler_Merge_Edges:  Edge has no Coedges!!!\n");
    return Error::Invalid_topology;
  }
  // What the base operator refuses is refused before anything changes.
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  if (edges.Size() != 2 || edges[0] == edges[1] || (edges[0] != edge && edges[1] != edge) ||
      edges[0]->Inquire_String() != edges[1]->Inquire_String())
    return Vertex::Euler_Merge_Edges(edge);
  bool const endsHere = c->Inquire_EndVertex() == this;
  Edge* const survivor = (endsHere ? c->Inquire_NextInLoop() : c->Inquire_PrevInLoop())->Inquire_Edge();
  Error status = MergeEvent(survivor, edge).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(edge);

  EntityList<Coedge> ring;
  edge->Inquire_Coedges(&ring, nullptr);
  for (int i = 0; i < ring.Size(); i++)
  {
    MeshCoedge* const c2 = Mesh(ring[i]);
    if (c2->Inquire_StartVertex() == this)
    {
      Release_StartSurfaceVertex(c2);
      continue;
    }
    // The coedge that runs on past this vertex starts with the far end's surface vertex.
    MeshCoedge* const n = Mesh(c2->Inquire_NextInLoop());
    SurfaceVertex* const s = c2->Inquire_StartSurfaceVertex();
    SurfaceVertex* released = nullptr;
    c2->Detach_StartSurfaceVertex(&released);
    Release_StartSurfaceVertex(n);
    n->Attach_StartSurfaceVertex(s);
  }

  Error result = Vertex::Euler_Merge_Edges(edge);
  EntityList<Coedge> kept;
  survivor->Inquire_Coedges(&kept, nullptr);
  for (int i = 0; i < kept.Size(); i++)
  {
    MeshFace* const face = FaceOf(kept[i]);
    Mark_PlaneStale(face);
    Keep_Failure(&result, ChangeEvent(face).Broadcast());
  }
  return result;
}

Error MeshVertex::Euler_Kill_WithEdge()
{
  MeshEdge* const edge = MeshEdge::Downcast(Inquire_AnyEdge());
  if (edge == nullptr)
    return Vertex::Euler_Kill_WithEdge();
  MeshCoedge* const c = Mesh(edge->Inquire_FirstCoedge());
  MeshCoedge* const r = c != nullptr ? Mesh(c->Inquire_NextAroundEdge()) : nullptr;
  Vertex* const far = edge->Inquire_StartVertex() == this ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(edge);
  Error status = DeleteEvent(edge).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (status == Error::No_errors && c != nullptr)
    status = c->Op_Detach_Geometry(true);
  if (status == Error::No_errors && r != nullptr && r != c)
    status = r->Op_Detach_Geometry(true);
  if (status == Error::No_errors)
    status = edge->Op_Detach_Geometry();
  if (status == Error::No_errors)
    status = Vertex::Euler_Kill_WithEdge();
  if (status != Error::No_errors)
    return status;
  return ChangeEvent(far).Broadcast();
}

Error MeshVertex::Euler_Split(MeshCoedge* first, MeshCoedge* last, MeshEdge** edge, MeshVertex** vertex)
{
  *edge = nullptr;
  *vertex = nullptr;
  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  Reset_SheetsAt(this);
  Error status;
  if (first == last)
  {
    status = first->Inquire_Loop()->Loop::Euler_Make_EdgeAndVertex(first, &madeEdge, &madeVertex);
  }
  else
  {
    int bound = 0;
    Inquire_Coedges(nullptr, &bound);
    std::vector<MeshCoedge*> const moving = Walk_AroundVertex(first, last, bound);
    std::vector<MeshCoedge*> const staying = Walk_AroundVertex(last, first, bound);
    status = Split_SharedSurfaceVertices(moving, staying);
    if (status == Error::No_errors)
      status = Vertex::Euler_Split(first, last, &madeEdge, &madeVertex);
  }
  *edge = MeshEdge::Downcast(madeEdge);
  *vertex = MeshVertex::Downcast(madeVertex);
  if (status != Error::No_errors)
    return status;
  if (*vertex == nullptr || *edge == nullptr)
    return Error::Invalid_topology;
  (*vertex)->point_ = point_;

  MeshCoedge* const a = Mesh((*edge)->Inquire_FirstCoedge());
  MeshCoedge* const mate = Mesh(a->Inquire_NextAroundEdge());
  MeshCoedge* const forward = a->Inquire_Orientation() == 0 ? a : mate;
  MeshCoedge* const reversed = forward == a ? mate : a;
  bool const inString = (*edge)->Inquire_String() != nullptr;
  Error result = Give_NewUse_SurfaceVertex(forward, inString);
  Keep_Failure(&result, Give_NewUse_SurfaceVertex(reversed, inString));

  Keep_Failure(&result, SplitEvent(this, *vertex).Broadcast());
  Keep_Failure(&result, ChangeEvent(FaceOf(forward)).Broadcast());
  Mark_PlaneStale(FaceOf(forward));
  Keep_Failure(&result, ChangeEvent(FaceOf(reversed)).Broadcast());
  Mark_PlaneStale(FaceOf(reversed));
  return result;
}

} // namespace RQ
