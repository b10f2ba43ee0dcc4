// Pieces shared by the mesh model imprinter's sources: the per-thread sort axis of its
// comparators, the messages of the pairing steps, and small reads of points and planes.
// Internal to rq_mesh.
#ifndef RQ_MESH_MESHMODELIMPRINTERPARTS_H
#define RQ_MESH_MESHMODELIMPRINTERPARTS_H

#include "rq/base/CharString.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Face.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Topology.h"

namespace RQ
{

// The axis (0 x, 1 y, 2 z) along which the imprinter's comparators sort; each sorting step
// sets it right before it sorts. One per thread, so that imprints on several threads sort
// independently.
inline thread_local short sortingDirection_ = 0;

inline char const* DescriptionOf(Entity const* entity)
{
  return entity ? entity->Inquire_Description() : "none";
}

inline Vector3D PointOf(Vertex const* vertex)
{
  return vertex->Inquire_Point();
}

// The face's plane, recomputed first when it is stale.
inline UnparameterizedPlane PlaneOf(MeshFace const* face)
{
  FacePlane const* plane = face->Inquire_Plane();
  if (!plane || !plane->Inquire_Valid())
    face->Compute_Plane();
  plane = face->Inquire_Plane();
  return plane ? plane->Inquire_Plane() : UnparameterizedPlane();
}

// Whether the face is among the entity's faces.
inline bool Face_Among(EntityList<Face> const& faces, Face const* face)
{
  return faces.IndexOf(const_cast<Face*>(face)) >= 0;
}

inline bool Vertex_HasFace(Vertex const* vertex, Face const* face)
{
  EntityList<Face> faces;
  vertex->Inquire_Faces(&faces, nullptr);
  return Face_Among(faces, face);
}

inline bool Edge_HasFace(Edge const* edge, Face const* face)
{
  EntityList<Face> faces;
  edge->Inquire_Faces(&faces, nullptr);
  return Face_Among(faces, face);
}

// "%s (%p) already maps to %s (%p)" and, with a new partner, ", but we're trying to map it
// to %s (%p)!!!", after the operation's prefix; every text ends with a line feed.
inline void Log_AlreadyMapped(char const* operation, Entity const* entity, Entity const* old, Entity const* attempted)
{
  if (attempted)
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  MeshModelImprinter::%s:  %s (%p) already maps to %s (%p), but we're trying to map it to %s "
      "(%p)!!!\n",
      operation, DescriptionOf(entity), static_cast<void const*>(entity), DescriptionOf(old),
      static_cast<void const*>(old), DescriptionOf(attempted), static_cast<void const*>(attempted)));
  else
    ErrorLogger::LogWarning(CharString::Sprintf("MeshModelImprinter::%s:  %s (%p) already maps to %s (%p)\n", operation,
                                                DescriptionOf(entity), static_cast<void const*>(entity),
                                                DescriptionOf(old), static_cast<void const*>(old)));
}

} // namespace RQ

#endif
