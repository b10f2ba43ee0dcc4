// MeshCoedge: the start surface vertex and its ownership, the mesh parent, record, copy,
// scan and mapping of a mesh coedge. Its geometry lies in MeshCoedge_Geometry.cpp.
#include "rq/mesh/MeshCoedge.h"

#include <cstdint>

#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Face.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// Ties the start of a mesh coedge to a surface vertex that several coedges may share while one
// coedge or vertex owns it. Attaching claims a surface vertex that no mesh coedge owns. Detaching
// passes ownership to another user or, in a compressed sheet, to the start vertex, and otherwise
// hands the surface vertex to the caller, as Op_Detach_Geometry does before deleting it. In a file
// the link is a UID, which Map_EntityReferences turns back into a pointer.
RQ_DEFINE_CLASSID(MeshCoedge, Coedge)

namespace
{

// The first mesh coedge other than `self`, in the traversal order of the vertex, that
// starts at the vertex and uses the surface vertex; null for none or a wire vertex.
MeshCoedge* Vertex_Inquire_OtherUser(Vertex const* vertex, MeshCoedge const* self, SurfaceVertex const* surfaceVertex)
{
  if (!vertex || !vertex->Inquire_AnyEdge())
    return nullptr;
  EntityList<Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge* const coedge = MeshCoedge::Downcast(coedges[i]);
    if (coedge && coedge != self && coedge->Inquire_StartSurfaceVertex() == surfaceVertex)
      return coedge;
  }
  return nullptr;
}

} // namespace

Error MeshCoedge::Read_Native(NativeFileReader const* reader, Entity** coedge)
{
  *coedge = nullptr;
  MeshCoedge* const made = new MeshCoedge();
  Error error = Coedge::Read_Native(reader, made);
  unsigned long uid = 0;
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&uid);
  // The half-read coedge is deleted here, and the caller's pointer stays null.
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  // Until Map_EntityReferences the field holds the UID read.
  made->startSurfaceVertex_ = reinterpret_cast<SurfaceVertex*>(static_cast<std::uintptr_t>(uid));
  *coedge = made;
  return error;
}

char const* MeshCoedge::Inquire_Description() const
{
  return "Mesh Coedge";
}

TopologyFactory const* MeshCoedge::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshCoedge::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The first coedge to attach stays the owner and later ones merely share; an owner that is a
// vertex is replaced. The previous pointer is overwritten without release, so a held surface
// vertex should be detached first.
Error MeshCoedge::Attach_StartSurfaceVertex(SurfaceVertex* surfaceVertex)
{
  startSurfaceVertex_ = surfaceVertex;
  if (surfaceVertex && !MeshCoedge::Downcast(surfaceVertex->Inquire_Owner()))
    surfaceVertex->Assign_Owner(this);
  return Error::No_errors;
}

// If A owns a surface vertex shared with B, detaching A makes B the owner and released stays null.
// Detaching B afterwards, outside a compressed sheet, returns the surface vertex in released, and
// the caller must then dispose of it.
Error MeshCoedge::Detach_StartSurfaceVertex(SurfaceVertex** released)
{
  *released = nullptr;
  SurfaceVertex* const surfaceVertex = startSurfaceVertex_;
  if (!surfaceVertex)
    return Error::No_errors;
  startSurfaceVertex_ = nullptr;
  // A coedge that merely shares the surface vertex just drops its pointer.
  if (surfaceVertex->Inquire_Owner() != this)
    return Error::No_errors;
  Vertex* const start = Inquire_StartVertex();
  if (MeshCoedge* const other = Vertex_Inquire_OtherUser(start, this, surfaceVertex))
  {
    surfaceVertex->Assign_Owner(other);
    return Error::No_errors;
  }
  Face const* const face = Inquire_Face();
  MeshSheet const* const sheet = face ? MeshSheet::Downcast(face->Inquire_Sheet()) : nullptr;
  if (sheet && sheet->Inquire_Compressed())
  {
    // A compressed sheet keeps its surface vertices on the mesh vertices.
    surfaceVertex->Assign_Owner(start);
    return Error::No_errors;
  }
  surfaceVertex->Assign_Owner(nullptr);
  *released = surfaceVertex;
  return Error::No_errors;
}

Entity* MeshCoedge::Inquire_MeshParent() const
{
  return startSurfaceVertex_ ? startSurfaceVertex_->Inquire_MeshParent() : nullptr;
}

Error MeshCoedge::Op_Detach_Geometry(bool)
{
  SurfaceVertex* released = nullptr;
  Error const error = Detach_StartSurfaceVertex(&released);
  if (error != Error::No_errors)
    return error;
  if (released)
    return released->Delete();
  return Error::No_errors;
}

Entity* MeshCoedge::Internal_Copy() const
{
  MeshCoedge* const copy = new MeshCoedge();
  copy->Coedge::operator=(*this);
  // The copy shares the surface vertex without becoming its owner, so detaching the copy leaves
  // the ownership alone.
  copy->startSurfaceVertex_ = startSurfaceVertex_;
  return copy;
}

Error MeshCoedge::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Coedge::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  if (!startSurfaceVertex_)
    return Error::No_errors;
  return scanner->Scan_Parent(startSurfaceVertex_, false, false);
}

Error MeshCoedge::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Coedge::Map_EntityReferences(mapper);
  // Mapped even when the base part failed, since the field still holds a UID that must not be
  // followed as a pointer.
  mapper->Map_Entity(&startSurfaceVertex_);
  return error;
}

Error MeshCoedge::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshCoedge");
  // Read_Native expects the coedge part first and the surface vertex UID after it, so both must
  // change together.
  if (error == Error::No_errors)
    error = Coedge::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(startSurfaceVertex_);
  return error;
}

} // namespace RQ
