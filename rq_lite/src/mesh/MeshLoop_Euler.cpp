// MeshLoop: the Euler operators that start from a mesh loop (killing a loop by making an
// edge, making an edge and a face, making a dangling edge and vertex), the slit of an edge
// (an edge and a face made along it) and the reversal of a loop. Each wraps the abstract
// loop's operator and keeps the start surface vertices of the new coedges, the face planes
// and the events of the mesh consistent.
#include "rq/mesh/MeshLoop.h"

#include "MeshEulerTools.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/Edge.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

// The use of the edge that runs with it (sense 0) or against it (sense 1); null when the
// edge has none.
MeshCoedge* Edge_Inquire_Use(Edge const* edge, unsigned char sense)
{
  Coedge* const first = edge ? edge->Inquire_FirstCoedge() : nullptr;
  if (!first)
    return nullptr;
  Coedge* c = first;
  do
  {
    if (c->Inquire_Orientation() == sense)
      return MeshCoedge::Downcast(c);
    c = c->Inquire_NextAroundEdge();
  } while (c && c != first);
  return nullptr;
}

// The number of distinct vertices of the loop.
int Loop_Count_Vertices(Loop const* loop)
{
  int count = 0;
  loop->Inquire_Vertices(nullptr, &count);
  return count;
}

} // namespace

Error MeshLoop::Euler_Kill_AndMakeEdge(MeshCoedge* coedge, MeshLoop* other, MeshCoedge* otherCoedge, MeshEdge** edge)
{
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(Inquire_Face());
  Error const merged = MergeEvent(this, other).Broadcast();
  if (merged != Error::No_errors)
    return merged;
  Edge* made = nullptr;
  Error const killed = Loop::Euler_Kill_AndMakeEdge(coedge, other, otherCoedge, &made);
  if (made)
    *edge = MeshEdge::Downcast(made);
  if (killed != Error::No_errors)
    return killed;
  MeshFace const* const face = MeshFace::Downcast(Inquire_Face());
  MeshCoedge* const forward = Edge_Inquire_Use(made, 0);
  MeshCoedge* const reversed = Edge_Inquire_Use(made, 1);
  if (!forward || !reversed)
    return Error::Invalid_topology;
  SurfaceVertex* const forwardVertex =
      coedge ? coedge->Inquire_StartSurfaceVertex() : MeshEuler::New_SurfaceVertexWithFaceNormal(face);
  SurfaceVertex* const reversedVertex =
      otherCoedge ? otherCoedge->Inquire_StartSurfaceVertex() : MeshEuler::New_SurfaceVertexWithFaceNormal(face);
  if (!forwardVertex || !reversedVertex)
    return Error::Insufficient_memory;
  forward->Attach_StartSurfaceVertex(forwardVertex);
  reversed->Attach_StartSurfaceVertex(reversedVertex);
  return Error::No_errors;
}

Error MeshLoop::Euler_Make_EdgeAndFace(MeshCoedge* coedge, MeshCoedge* otherCoedge, MeshEdge** edge, MeshFace** face)
{
  *edge = nullptr;
  *face = nullptr;
  MeshFace* const host = MeshFace::Downcast(Inquire_Face());
  if (!host)
    return Error::Invalid_topology;
  int loops = 0;
  host->Inquire_Loops(nullptr, &loops);
  bool const otherLoops = loops > 1;
  Vector3D const hostNormal = otherLoops ? MeshEuler::FaceNormal(host) : Vector3D(0.0, 0.0, 0.0);
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(host);

  Edge* madeEdge = nullptr;
  Face* madeFace = nullptr;
  Error const made = Loop::Euler_Make_EdgeAndFace(coedge, otherCoedge, &madeEdge, &madeFace);
  *edge = MeshEdge::Downcast(madeEdge);
  *face = MeshFace::Downcast(madeFace);
  if (made != Error::No_errors)
    return made;
  MeshFace* const split = *face;
  MeshCoedge* const forward = Edge_Inquire_Use(madeEdge, 0);
  MeshCoedge* const reversed = Edge_Inquire_Use(madeEdge, 1);
  if (!split || !forward || !reversed)
    return Error::Invalid_topology;

  FacePlane* const plane = FacePlane::Create();
  if (!plane)
    return Error::Insufficient_memory;
  split->Attach_Plane(plane);
  MeshGeometry::Mark_PlaneStale(host);

  if (coedge && otherCoedge)
  {
    forward->Attach_StartSurfaceVertex(coedge->Inquire_StartSurfaceVertex());
    reversed->Attach_StartSurfaceVertex(otherCoedge->Inquire_StartSurfaceVertex());
  }
  else
  {
    SurfaceVertex* const shared = MeshEuler::New_SurfaceVertexWithFaceNormal(host);
    if (!shared)
      return Error::Insufficient_memory;
    ErrorLogger::LogWarning("MeshLoop::Euler_Make_EdgeAndFace:  Creating new SurfaceVertex with no specified geometry!\n");
    forward->Attach_StartSurfaceVertex(shared);
    reversed->Attach_StartSurfaceVertex(shared);
  }

  Error transferred;
  if (otherLoops)
  {
    MeshLoop* kept = this;
    TopolType type = TopolType_Outer;
    Inquire_TopologicalType(&type);
    if (type == TopolType_Inner)
    {
      MeshLoop* const cut = MeshLoop::Downcast(split->Inquire_FirstLoop());
      bool positive = false;
      bool zeroArea = false;
      bool noArea = false;
      Error const oriented = cut ? cut->Compute_Orientation(&positive, &zeroArea, &noArea) : Error::Invalid_topology;
      if (oriented != Error::No_errors)
        return oriented;
      if (noArea)
      {
        ErrorLogger::LogError("INTERNAL ERROR - MeshLoop::Euler_Make_EdgeAndFace - Unexpectedly created open loop!\n");
        return Error::Invalid_topology;
      }
      if (!zeroArea && positive != (MeshEuler::FaceNormal(split).DotProduct(hostNormal) > 0.0))
      {
        // The cut-off part runs like a hole of the face: this loop bounds the new face and
        // the cut-off part stays a hole.
        Error status = split->Op_Transfer_Loop(this, true);
        if (status == Error::No_errors)
          status = host->Op_Transfer_Loop(cut, false);
        if (status != Error::No_errors)
          return status;
        kept = cut;
      }
    }
    transferred = host->Transfer_LoopsConditionally(kept, split);
  }

  Error const broadcast = SplitEvent(host, split).Broadcast();
  return broadcast != Error::No_errors ? broadcast : transferred;
}

Error MeshLoop::Euler_Make_EdgeAndVertex(MeshCoedge* coedge, Vector3D const& point, SurfaceVertex* surfaceVertex,
                                         MeshEdge** edge, MeshVertex** vertex)
{
  *edge = nullptr;
  *vertex = nullptr;
  MeshVertex* const anchor =
      coedge ? MeshVertex::Downcast(coedge->Inquire_StartVertex())
             : (Loop_Count_Vertices(this) == 1 ? MeshVertex::Downcast(Inquire_FirstVertex()) : nullptr);
  if (!anchor)
    return Error::Invalid_topology;
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(Inquire_Face());

  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  Error const made = Loop::Euler_Make_EdgeAndVertex(coedge, &madeEdge, &madeVertex);
  *edge = MeshEdge::Downcast(madeEdge);
  *vertex = MeshVertex::Downcast(madeVertex);
  if (made != Error::No_errors)
    return made;
  // The forward use leaves the new vertex, the reversed one leaves the anchor.
  MeshCoedge* const tipUse = Edge_Inquire_Use(madeEdge, 0);
  MeshCoedge* const anchorUse = Edge_Inquire_Use(madeEdge, 1);
  if (!*vertex || !tipUse || !anchorUse)
    return Error::Invalid_topology;
  // A new vertex takes its point without the events of a move.
  (*vertex)->point_ = point;

  MeshFace const* const face = MeshFace::Downcast(Inquire_Face());
  SurfaceVertex* tip = surfaceVertex;
  if (!tip)
  {
    tip = MeshEuler::New_SurfaceVertexWithFaceNormal(face);
    if (!tip)
      return Error::Insufficient_memory;
    ErrorLogger::LogWarning("MeshLoop::Euler_Make_EdgeAndVertex:  Creating new SurfaceVertex with no specified geometry!\n");
  }
  tipUse->Attach_StartSurfaceVertex(tip);

  // The use that leaves the anchor takes the anchor's surface vertex in this face (that of
  // the coedge it precedes), else one the anchor has in the sheet, else a new one.
  SurfaceVertex* base = coedge ? coedge->Inquire_StartSurfaceVertex() : nullptr;
  if (!base && face)
    base = anchor->Inquire_AnySurfaceVertexInSheet(MeshSheet::Downcast(face->Inquire_Sheet()));
  if (!base)
  {
    base = MeshEuler::New_SurfaceVertexWithFaceNormal(face);
    if (!base)
      return Error::Insufficient_memory;
    ErrorLogger::LogWarning("MeshLoop::Euler_Make_EdgeAndVertex:  Creating new SurfaceVertex with no specified geometry!\n");
  }
  anchorUse->Attach_StartSurfaceVertex(base);

  return ChangeEvent(anchor).Broadcast();
}

Error MeshLoop::Op_Reverse_Orientation()
{
  // An edit of a sheet's faces leaves its cached compressed form stale.
  MeshEuler::Reset_SheetOf(Inquire_Face());
  Error const reversed = Loop::Op_Reverse_Orientation();
  if (reversed != Error::No_errors || Inquire_Singular())
    return reversed;
  EntityList<Coedge> ring;
  Inquire_Coedges(&ring, nullptr);
  int const n = ring.Size();
  if (n == 0)
    return Error::No_errors;
  // The ring now runs c0, cn-1, ..., c1 and every coedge starts where its predecessor in
  // the old order started: each takes the surface vertex of the coedge before it here.
  EntityList<MeshCoedge> coedges;
  EntityList<SurfaceVertex> held;
  for (int i = 0; i < n; i++)
  {
    MeshCoedge* const c = MeshCoedge::Downcast(ring[i]);
    coedges.Append(c);
    held.Append(c ? c->Inquire_StartSurfaceVertex() : nullptr);
  }
  for (int i = 0; i < n; i++)
    if (coedges[i])
    {
      // Nothing is deleted here: every detached surface vertex is attached again below.
      SurfaceVertex* released = nullptr;
      coedges[i]->Detach_StartSurfaceVertex(&released);
    }
  for (int i = 0; i < n; i++)
    if (coedges[i])
      coedges[i]->Attach_StartSurfaceVertex(held[(i + n - 1) % n]);
  return Error::No_errors;
}

Error MeshEdge::Euler_Slit(MeshCoedge* coedge, MeshEdge** edge, MeshFace** face)
{
  *edge = nullptr;
  *face = nullptr;
  MeshLoop* const loop = coedge ? MeshLoop::Downcast(coedge->Inquire_Loop()) : nullptr;
  MeshCoedge* const next = coedge ? MeshCoedge::Downcast(coedge->Inquire_NextInLoop()) : nullptr;
  if (!loop || !next || coedge->Inquire_Edge() != this)
    return Error::Invalid_topology;
  Error const made = loop->Euler_Make_EdgeAndFace(coedge, next, edge, face);
  if (made != Error::No_errors)
    return made;
  if (coedge->Inquire_Orientation() != 0)
  {
    // The new edge runs like the coedge; turned, it runs like this edge.
    Error const turned = (*edge)->Op_Reverse_Orientation();
    if (turned != Error::No_errors)
      return turned;
  }
  return SplitEvent(this, *edge).Broadcast();
}

} // namespace RQ
