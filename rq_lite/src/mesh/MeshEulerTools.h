// Small steps shared by the mesh Euler operators: a coedge as a mesh coedge, reading a face
// normal (recomputing a stale plane), a new surface vertex with a face's normal,
// moving a coedge's start surface vertex, keeping the last failure of a run of
// broadcasts, dropping the cached compressed forms of the sheets an edit changes, and
// giving the moving side of a cut its own surface vertices.
// Internal to rq_mesh.
#ifndef RQ_MESH_SRC_MESHEULERTOOLS_H
#define RQ_MESH_SRC_MESHEULERTOOLS_H

#include "MeshGeometryTools.h"
#include "rq/base/Error.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

#include <vector>

namespace RQ
{
namespace MeshEuler
{

inline MeshCoedge* Mesh(Coedge* coedge)
{
  return MeshCoedge::Downcast(coedge);
}

// The face's plane normal, the plane recomputed first when stale.
inline Vector3D FaceNormal(MeshFace const* face)
{
  return MeshGeometry::FacePlaneOf(face).normal;
}

// A new surface vertex (parameter (0, 0), no parent) whose normal is the face's plane
// normal.
inline SurfaceVertex* New_SurfaceVertexWithFaceNormal(MeshFace const* face)
{
  SurfaceVertex* const made = SurfaceVertex::Op_Create();
  if (made != nullptr)
    made->Assign_Normal(FaceNormal(face));
  return made;
}

// Detaches the coedge's start surface vertex and deletes it when nothing keeps it.
inline Error Release_StartSurfaceVertex(MeshCoedge* coedge)
{
  SurfaceVertex* released = nullptr;
  Error const error = coedge->Detach_StartSurfaceVertex(&released);
  if (released != nullptr)
    released->Delete();
  return error;
}

// Gives the coedge `surfaceVertex` in place of its own, deleting the old one when
// nothing keeps it any more.
inline Error Replace_StartSurfaceVertex(MeshCoedge* coedge, SurfaceVertex* surfaceVertex)
{
  if (coedge->Inquire_StartSurfaceVertex() == surfaceVertex)
    return Error::No_errors;
  Error const error = Release_StartSurfaceVertex(coedge);
  Error const attached = coedge->Attach_StartSurfaceVertex(surfaceVertex);
  return error != Error::No_errors ? error : attached;
}

// Keeps the last failure of a run of steps that all run.
inline void Keep_Failure(Error* result, Error step)
{
  if (step != Error::No_errors)
    *result = step;
}

// Resets the sheet of the face (its cached box and, the sheet being uncompressed, its
// cached compressed form, which no longer matches the faces once they are edited).
inline void Reset_SheetOf(Face const* face)
{
  if (face != nullptr)
    if (MeshSheet* const sheet = MeshSheet::Downcast(face->Inquire_Sheet()))
      sheet->Reset_ExtentBox();
}

// The same for each sheet listed.
inline void Reset_Sheets(EntityList<Sheet> const& sheets)
{
  for (int i = 0; i < sheets.Size(); i++)
    if (MeshSheet* const sheet = MeshSheet::Downcast(sheets[i]))
      sheet->Reset_ExtentBox();
}

// The same for the sheets of every face at the edge, or at the vertex.
inline void Reset_SheetsAt(Edge const* edge)
{
  if (edge == nullptr)
    return;
  EntityList<Sheet> sheets;
  edge->Inquire_Sheets(&sheets, nullptr);
  Reset_Sheets(sheets);
}

inline void Reset_SheetsAt(Vertex const* vertex)
{
  if (vertex == nullptr)
    return;
  EntityList<Sheet> sheets;
  vertex->Inquire_Sheets(&sheets, nullptr);
  Reset_Sheets(sheets);
}

inline bool Uses(std::vector<MeshCoedge*> const& coedges, SurfaceVertex const* surfaceVertex)
{
  for (MeshCoedge const* c : coedges)
    if (c != nullptr && c->Inquire_StartSurfaceVertex() == surfaceVertex)
      return true;
  return false;
}

// Gives the coedges of the moving side a copy of every surface vertex that the staying
// side uses too, so that each side of the cut keeps a fan of its own.
inline Error Split_SharedSurfaceVertices(std::vector<MeshCoedge*> const& moving, std::vector<MeshCoedge*> const& staying)
{
  for (MeshCoedge* c : moving)
  {
    if (c == nullptr)
      continue;
    SurfaceVertex* const shared = c->Inquire_StartSurfaceVertex();
    if (shared != nullptr && Uses(staying, shared))
    {
      SurfaceVertex* copy = nullptr;
      Error const split = shared->Op_Split(&copy);
      if (copy == nullptr)
        return split != Error::No_errors ? split : Error::Insufficient_memory;
      for (MeshCoedge* user : moving)
      {
        if (user == nullptr || user->Inquire_StartSurfaceVertex() != shared)
          continue;
        SurfaceVertex* released = nullptr;
        user->Detach_StartSurfaceVertex(&released);
        user->Attach_StartSurfaceVertex(copy);
      }
      if (split != Error::No_errors)
        return split;
    }
    if (MeshString* const string = MeshString::Downcast(c->Inquire_Edge()->Inquire_String()))
      string->Flush_CachedCMeshString();
  }
  return Error::No_errors;
}

} // namespace MeshEuler
} // namespace RQ

#endif
