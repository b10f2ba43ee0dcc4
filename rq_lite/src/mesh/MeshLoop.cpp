// MeshLoop: creation from edges and from rings of vertices (with the start surface
// vertices of the new coedges), singular loops, record and copy of a mesh loop. Its
// geometry lies in MeshLoop_Geometry.cpp.
#include "rq/mesh/MeshLoop.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Shell.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshLoop, Loop)

namespace
{

// The start surface vertex of new coedge i: the given one, else the one its start vertex
// already has in the sheet, else a new one (null when it cannot be made).
SurfaceVertex* StartSurfaceVertex(MeshCoedge const* coedge, MeshSheet const* sheet,
                                  EntityList<SurfaceVertex> const* given, int i)
{
  // The given list may be shorter than the ring or hold nulls; each gap falls through to the
  // lookup below.
  if (given && i < given->Size() && (*given)[i])
    return (*given)[i];
  MeshVertex const* const start = MeshVertex::Downcast(coedge->Inquire_StartVertex());
  if (SurfaceVertex* const existing = start ? start->Inquire_AnySurfaceVertexInSheet(sheet) : nullptr)
    return existing;
  return SurfaceVertex::Op_Create();
}

} // namespace

Error MeshLoop::Op_CreateSingular(MeshFace* face, MeshVertex* vertex, MeshLoop** loop)
{
  // The new loop is handed out before the base operator runs, so a failure has to kill it and
  // reset the pointer to null.
  MeshLoop* const made = new MeshLoop();
  *loop = made;
  Error const error = made->Loop::Op_CreateSingular(face, vertex);
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *loop = nullptr;
  }
  return error;
}

// The base operator builds the ring. Each new coedge then gets its start surface vertex, and if
// the base asks for it, coedges are moved around their edges and shells merged. A failure in any
// of these steps ends in the common cleanup at the bottom.
Error MeshLoop::Op_Create(MeshFace* face, bool outer, EntityList<MeshEdge> const* edges,
                          Array<unsigned char> const* senses, EntityList<MeshCoedge> const* radialNeighbours,
                          EntityList<SurfaceVertex> const* surfaceVertices, MeshLoop** loop,
                          EntityList<MeshCoedge>* coedges)
{
  MeshSheet const* const sheet = MeshSheet::Downcast(face->Inquire_Sheet());
  // While the sheet is being expanded no shells are merged. A face without a mesh sheet counts as
  // allowed.
  bool const mergeAllowed = !(sheet && sheet->Inquire_Expanding());
  if (coedges)
    coedges->Clear();
  MeshLoop* const made = new MeshLoop();
  *loop = made;

  EntityList<Edge> baseEdges;
  for (int i = 0; i < edges->Size(); i++)
    baseEdges.Append((*edges)[i]);
  EntityList<Coedge> baseNeighbours;
  if (radialNeighbours)
    for (int i = 0; i < radialNeighbours->Size(); i++)
      baseNeighbours.Append((*radialNeighbours)[i]);
  EntityList<Coedge> created;
  // The base gets this flag by address and may change it, so the later merge relies on
  // shellsToMerge, taken before the loop is added to the face.
  bool merge = mergeAllowed;
  bool relocate = false;
  // Whether the shells are to be merged, also when the base leaves that to this operation.
  bool const shellsToMerge = mergeAllowed && Has_UnsignedShell_(face);
  Error error = made->Loop::Op_Create(face, outer, &baseEdges, senses, radialNeighbours ? &baseNeighbours : nullptr,
                                      &created, &merge, &relocate);

  // Index i is used below for the edge, the neighbour and the surface vertex alike, so the order
  // of the created coedges must match that of the edges.
  EntityList<MeshCoedge> made_coedges;
  for (int i = 0; i < created.Size(); i++)
    if (MeshCoedge* const coedge = MeshCoedge::Downcast(created[i]))
      made_coedges.Append(coedge);
  for (int i = 0; error == Error::No_errors && i < made_coedges.Size(); i++)
  {
    SurfaceVertex* const surfaceVertex = StartSurfaceVertex(made_coedges[i], sheet, surfaceVertices, i);
    if (!surfaceVertex)
      error = Error::Insufficient_memory;
    else
      error = made_coedges[i]->Attach_StartSurfaceVertex(surfaceVertex);
  }
  if (coedges)
    *coedges = made_coedges;

  if (error == Error::No_errors && relocate)
  {
    bool lamina = false;
    for (int i = 0; i < edges->Size() && i < made_coedges.Size(); i++)
    {
      // The starting value means that an inquiry that leaves the type unset neither marks a lamina
      // nor moves a coedge.
      Edge::TopolType type = Edge::TopolType_Wire;
      (*edges)[i]->Inquire_TopologicalType(&type);
      if (type == Edge::TopolType_Lamina)
        lamina = true;
      // A given radial neighbour already settles where the coedge goes around its edge, so only
      // non-manifold edges without one are relocated.
      bool const given = radialNeighbours && i < radialNeighbours->Size() && (*radialNeighbours)[i];
      if (type != Edge::TopolType_NonManifold || given)
        continue;
      bool flag = false;
      Error const moved = (*edges)[i]->Op_Relocate_Coedge(made_coedges[i], &flag);
      // A failure does not stop the walk: the remaining edges are still tried, the last failure is
      // the one kept, and the shell merge is then skipped.
      if (moved != Error::No_errors)
        error = moved;
    }
    if (error == Error::No_errors && shellsToMerge)
    {
      int count = 0;
      error = Shell::Op_Loop_Merge_Shells(made, !lamina, &count);
    }
  }
  if (error != Error::No_errors)
  {
    // The coedge list was filled before relocation, so it is cleared along with the loop and the
    // caller keeps no pointers into a killed ring.
    made->Op_Kill();
    *loop = nullptr;
    if (coedges)
      coedges->Clear();
  }
  return error;
}

// Turns the ring of vertices into edges with senses, reusing an edge that already joins two
// neighbours, and leaves the rest to the overload above.
Error MeshLoop::Op_Create(MeshFace* face, bool outer, EntityList<MeshVertex> const* vertices,
                          EntityList<SurfaceVertex> const* surfaceVertices, MeshLoop** loop,
                          EntityList<MeshCoedge>* coedges)
{
  int const n = vertices->Size();
  Array<unsigned char> senses(n);
  *loop = nullptr;
  if (coedges)
    coedges->Clear();
  EntityList<MeshEdge> edges;
  for (int i = 0; i < n; i++)
  {
    MeshVertex* const from = (*vertices)[i];
    // The modulo closes the ring: three vertices give the pairs 0-1, 1-2 and 2-0.
    MeshVertex* const to = (*vertices)[(i + 1) % n];
    Edge* found = nullptr;
    unsigned char sense = 0;
    MeshEdge* edge = nullptr;
    if (ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(from, to, nullptr, &found, &sense))
      edge = MeshEdge::Downcast(found);
    if (!edge)
    {
      // The inquiry may have written a sense for an edge that is not a MeshEdge. A new edge is
      // made from this vertex to the next, so it is used with sense 0.
      sense = 0;
      Error const error = MeshEdge::Op_Create(nullptr, from, to, &edge);
      if (error != Error::No_errors)
        return error;
    }
    edges.Append(edge);
    senses[i] = sense;
  }
  return Op_Create(face, outer, &edges, &senses, nullptr, surfaceVertices, loop, coedges);
}

Error MeshLoop::Read_Native(NativeFileReader const* reader, Entity** loop)
{
  *loop = nullptr;
  // The caller's pointer stays null until the whole record has been read, so a partly read loop is
  // never handed out.
  MeshLoop* const made = new MeshLoop();
  Error const error = Loop::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *loop = made;
  return error;
}

char const* MeshLoop::Inquire_Description() const
{
  return "Mesh Loop";
}

TopologyFactory const* MeshLoop::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshLoop::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshLoop::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  // Nothing is done at loop level: area, orientation and box are computed from the vertex points
  // on each call.
  return Error::No_errors;
}

Entity* MeshLoop::Internal_Copy() const
{
  MeshLoop* const copy = new MeshLoop();
  copy->Loop::operator=(*this);
  return copy;
}

Error MeshLoop::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "MeshLoop");
  if (error != Error::No_errors)
    return error;
  return Loop::Write_Native(writer);
}

} // namespace RQ
