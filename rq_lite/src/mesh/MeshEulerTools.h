// Small steps shared by the mesh Euler operators: marking a face plane stale, reading a
// face normal (recomputing a stale plane), a new surface vertex with a face's normal,
// moving a coedge's start surface vertex and keeping the first failure of a run of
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

// Sets the x component of the face's plane normal to 2 (not computed); nothing for a
// face without a plane.
inline void Mark_PlaneStale(MeshFace const* face)
{
  FacePlane* const plane = face != nullptr ? face->Inquire_Plane() : nullptr;
  if (plane == nullptr)
    return;
  UnparameterizedPlane stale = plane->Inquire_Plane();
  stale.normal[0] = 2.0;
  plane->Assign_Plane(stale);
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
