// SurfaceVertexServices: what SurfaceVertex (and the model's rebuild after reading) asks
// of the mesh realisation and of the curved geometry, which live in the folders above
// this one. The mesh layer fills one table of plain function pointers and installs it
// (Install) once it is linked into a program.
//
// Contract: until a table is installed, or for an entry left null, the caller logs
// "<operation>:  SurfaceVertex services are not installed!\n" as an error and returns 3
// (Missing_callback) where it returns a status; a query without a status answers as for
// an entity that is not a mesh cell (no start surface vertex). Install keeps the pointer,
// not a copy: the table must outlive every call. Threads: Install stores and Inquire loads
// the pointer atomically; the table is only read.
#ifndef RQ_TOPOLOGY_SURFACEVERTEXSERVICES_H
#define RQ_TOPOLOGY_SURFACEVERTEXSERVICES_H

#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class Coedge;
class Face;
class MeshSheet;
class SurfaceVertex;
class Vertex;

struct SurfaceVertexServices
{
  // The start surface vertex of a mesh coedge; null for any other coedge.
  SurfaceVertex* (*Coedge_Inquire_StartSurfaceVertex)(Coedge const* coedge) = nullptr;
  // MeshCoedge::Attach_StartSurfaceVertex and Detach_StartSurfaceVertex.
  Error (*Coedge_Attach_StartSurfaceVertex)(Coedge* coedge, SurfaceVertex* surfaceVertex) = nullptr;
  Error (*Coedge_Detach_StartSurfaceVertex)(Coedge* coedge, SurfaceVertex** released) = nullptr;
  // The unit normal of a mesh face's plane, the plane computed first when it is not yet
  // valid; the face's error otherwise.
  Error (*Face_Inquire_PlaneNormal)(Face const* face, Vector3D* normal) = nullptr;
  // The check of the surface vertex's parameter against a curved parent's surface (the
  // parent a CurvedCoedge or CurvedFace; the mesh vertex given): its thresholds, messages
  // and result.
  Error (*Check_CurvedParentLocation)(SurfaceVertex const* surfaceVertex, Vertex const* meshVertex) = nullptr;
  // The check that the parent lies in the entity that supports the mesh sheet.
  Error (*Check_MeshParent)(SurfaceVertex const* surfaceVertex, MeshSheet const* sheet) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(SurfaceVertexServices const* services);
  // The table in use, or null.
  static SurfaceVertexServices const* Inquire();
  // Logs the error "<operation>:  SurfaceVertex services are not installed!\n" and
  // returns Missing_callback.
  static Error Report_Missing(char const* operation);
};

} // namespace RQ

#endif
