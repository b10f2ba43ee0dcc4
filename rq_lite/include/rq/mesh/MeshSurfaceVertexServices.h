// MeshSurfaceVertexServices: the mesh layer's filling of the SurfaceVertexServices table
// (rq/topology), through which surface vertices reach the mesh cells and the curved
// geometry of their parents: the start surface vertex of a mesh coedge (attach, detach,
// inquire), the plane normal of a mesh face (computed first when not yet valid), the
// check of a parameter against a curved parent's surface, and the check that a parent
// lies in the entity that supports a mesh sheet.
//
// Install makes the table the one in use; it is also installed before main when this
// part of the library is linked in. Calling it again is harmless. Threads: as
// SurfaceVertexServices.
#ifndef RQ_MESH_MESHSURFACEVERTEXSERVICES_H
#define RQ_MESH_MESHSURFACEVERTEXSERVICES_H

namespace RQ
{

struct MeshSurfaceVertexServices
{
  static void Install();
};

} // namespace RQ

#endif
