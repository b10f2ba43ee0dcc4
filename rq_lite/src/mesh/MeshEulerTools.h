// Small steps shared by the mesh Euler operators: a coedge as a mesh coedge, reading a face
// normal (recomputing a stale plane), a new surface vertex with a face's normal,
// moving a coedge's start surface vertex and keeping the last failure of a run of
// broadcasts. Internal to rq_mesh.
#ifndef RQ_MESH_SRC_MESHEULERTOOLS_H
#define RQ_MESH_SRC_MESHEULERTOOLS_H

#include "MeshGeometryTools.h"
#include "rq/base/Error.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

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

} // namespace MeshEuler
} // namespace RQ

#endif
