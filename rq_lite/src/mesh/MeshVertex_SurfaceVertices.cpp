// MeshVertex: merge and split of the surface vertices at a vertex, so that within a sheet
// the coedges of one fan (the coedges starting at the vertex that are joined across
// interior edges) share one surface vertex and different fans have different ones.
#include "rq/mesh/MeshVertex.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

bool Coedge_OnStringEdge(Coedge const* coedge)
{
  Edge const* const edge = coedge->Inquire_Edge();
  return edge && edge->Inquire_String() != nullptr;
}

bool Coedge_InSheet(Coedge const* coedge, MeshSheet const* sheet)
{
  Face const* const face = coedge->Inquire_Face();
  return face && face->Inquire_Sheet() == sheet;
}

// The coedge that starts at the vertex on the other side of the coedge's (interior) edge:
// the coedge after the edge partner in the partner's loop. Null for an edge used once (an
// open edge that lies in no string), whose loop would lead to another vertex.
MeshCoedge* Coedge_AcrossEdge(Coedge const* coedge, Vertex const* vertex)
{
  Coedge const* const partner = coedge->Inquire_NextAroundEdge();
  if (!partner || partner == coedge)
    return nullptr;
  Coedge* const across = partner->Inquire_NextInLoop();
  return across && across->Inquire_StartVertex() == vertex ? MeshCoedge::Downcast(across) : nullptr;
}

// The surface vertices of the vertex that a split in the sheet examines: with a sheet,
// only those whose representative is a mesh coedge of that sheet.
void Filter_BySheet(EntityList<SurfaceVertex>& surfaceVertices, MeshSheet const* sheet)
{
  if (!sheet)
    return;
  for (int i = surfaceVertices.Size() - 1; i >= 0; i--)
  {
    MeshCoedge const* const owner = MeshCoedge::Downcast(surfaceVertices[i]->Inquire_Owner());
    if (!owner || !Coedge_InSheet(owner, sheet))
      surfaceVertices.RemoveUnordered(i);
  }
}

// The next fan of the unassigned coedges: from the first member on a string edge (the
// open end of a fan), else from the first member (a closed fan).
EntityList<Coedge> Next_Fan(EntitySet<MeshCoedge> const& unassigned)
{
  EntityList<MeshCoedge> const members = unassigned.Entities();
  Coedge const* start = members[0];
  for (int i = 0; i < members.Size(); i++)
    if (Coedge_OnStringEdge(members[i]))
    {
      start = members[i];
      break;
    }
  return ComplexTopologyInquirer::Coedge_Inquire_InteriorFan(start);
}

// Gives the fan's coedges that still use `old` the surface vertex `made`.
Error Move_Fan(EntityList<Coedge> const& fan, SurfaceVertex* old, SurfaceVertex* made)
{
  for (int i = 0; i < fan.Size(); i++)
  {
    MeshCoedge* const coedge = MeshCoedge::Downcast(fan[i]);
    if (!coedge || coedge->Inquire_StartSurfaceVertex() != old)
      continue;
    SurfaceVertex* released = nullptr;
    Error const detached = coedge->Detach_StartSurfaceVertex(&released);
    if (detached != Error::No_errors)
      return detached;
    // The coedge takes the new surface vertex also when the old one was left unused.
    Error const attached = coedge->Attach_StartSurfaceVertex(made);
    if (released)
    {
      ErrorLogger::LogError(
          "INTERNAL ERROR:  MeshVertex::Split_SurfaceVerticesInSheet:  Unexpectedly orphaned SurfaceVertex!\n");
      released->Delete();
      return Error::Invalid_topology;
    }
    if (attached != Error::No_errors)
      return attached;
  }
  return Error::No_errors;
}

// Splits one surface vertex so that each of its fans but the last one found has its own.
Error Split_SurfaceVertex(SurfaceVertex* surfaceVertex, EntityList<SurfaceVertex>& created)
{
  EntityList<MeshCoedge> coedges;
  surfaceVertex->Inquire_Coedges(&coedges);
  EntitySet<MeshCoedge> unassigned(coedges);
  // Without a free marker the set cannot tell its members and the walk would not end.
  if (unassigned.Inquire_Marker() == 0)
    return Error::General_unknown;
  while (!unassigned.IsEmpty())
  {
    EntityList<Coedge> const fan = Next_Fan(unassigned);
    for (int i = fan.Size() - 1; i >= 0; i--)
      unassigned.Remove(MeshCoedge::Downcast(fan[i]));
    if (unassigned.IsEmpty())
      break;
    SurfaceVertex* made = nullptr;
    Error error = surfaceVertex->Op_Split(&made);
    if (!made)
      return error != Error::No_errors ? error : Error::Insufficient_memory;
    if (error != Error::No_errors)
    {
      // No coedge uses it yet: nothing else would ever delete it.
      made->Delete();
      return error;
    }
    created.Append(made);
    error = Move_Fan(fan, surfaceVertex, made);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace

Error MeshVertex::Merge_SurfaceVerticesInSheet(MeshSheet const* sheet, int* count)
{
  if (count)
    *count = 0;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  if (sheet)
    for (int i = coedges.Size() - 1; i >= 0; i--)
      if (!Coedge_InSheet(coedges[i], sheet))
        coedges.RemoveUnordered(i);
  for (int i = coedges.Size() - 1; i >= 0; i--)
    if (Coedge_OnStringEdge(coedges[i]))
      coedges.RemoveUnordered(i);
  for (int i = coedges.Size() - 1; i >= 0; i--)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]);
    MeshCoedge const* const across = coedge ? Coedge_AcrossEdge(coedge, this) : nullptr;
    if (!across)
      continue;
    SurfaceVertex* const absorbed = coedge->Inquire_StartSurfaceVertex();
    SurfaceVertex* const survivor = across->Inquire_StartSurfaceVertex();
    if (!absorbed || !survivor || absorbed == survivor)
      continue;
    Error const error = survivor->Op_Merge(absorbed);
    if (error != Error::No_errors)
      return error;
    if (count)
      (*count)++;
  }
  return Error::No_errors;
}

Error MeshVertex::Split_SurfaceVerticesInSheet(MeshSheet const* sheet, EntityList<SurfaceVertex>& created)
{
  created.Clear();
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  Filter_BySheet(surfaceVertices, sheet);
  for (int i = 0; i < surfaceVertices.Size(); i++)
  {
    Error const error = Split_SurfaceVertex(surfaceVertices[i], created);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace RQ
