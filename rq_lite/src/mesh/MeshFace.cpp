// MeshFace: creation with a plane and an outer loop from a ring of vertices, the plane's
// ownership, loop transfer, mirroring, record, copy, scan and mapping of a mesh face. Its
// geometry lies in MeshFace_Geometry.cpp.
#include "rq/mesh/MeshFace.h"

#include <cstdint>

#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshFace, Face)

namespace
{

// Marks the face's plane not computed (the x component of its normal at 2).
void Mark_PlaneStale(MeshFace const* face)
{
  // A unit normal has no component beyond 1 in size, so an x of 2 cannot be mistaken for a
  // computed plane. The plane is read as a value, changed and assigned back; a null face or one
  // without a plane is left alone.
  FacePlane* const plane = face ? face->Inquire_Plane() : nullptr;
  if (!plane)
    return;
  UnparameterizedPlane stale = plane->Inquire_Plane();
  stale.normal[0] = 2.0;
  plane->Assign_Plane(stale);
}

} // namespace

Error MeshFace::Op_Create(MeshSheet* sheet, EntityList<MeshVertex>* vertices,
                          EntityList<SurfaceVertex>* surfaceVertices, MeshFace** face,
                          EntityList<MeshCoedge>* coedges)
{
  if (coedges)
    coedges->Clear();
  MeshFace* const made = new MeshFace();
  *face = made;
  // The order matters: the face enters the sheet first, then gets its plane, and the loop comes
  // last because it is created on the face. With null vertices the result is a face that has a
  // plane but no loop yet.
  Error error = made->Face::Op_Create(sheet);
  if (error == Error::No_errors)
  {
    made->plane_ = FacePlane::Create();
    if (!made->plane_)
      error = Error::Insufficient_memory;
  }
  if (error == Error::No_errors && vertices)
  {
    MeshLoop* loop = nullptr;
    error = MeshLoop::Op_Create(made, true, vertices, surfaceVertices, &loop, coedges);
  }
  if (error != Error::No_errors)
  {
    // The face may already be in the sheet here, so it is taken down through the topology
    // operator, and the caller gets null instead of a dead pointer.
    made->Op_Kill();
    *face = nullptr;
  }
  return error;
}

Error MeshFace::Read_Native(NativeFileReader const* reader, Entity** face)
{
  *face = nullptr;
  MeshFace* const made = new MeshFace();
  // The base part is read before the plane's UID, the same order in which Write_Native puts them
  // after the header. The two methods have to change together.
  Error error = Face::Read_Native(reader, made);
  unsigned long uid = 0;
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&uid);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  // Until Map_EntityReferences the field holds the UID read.
  made->plane_ = reinterpret_cast<FacePlane*>(static_cast<std::uintptr_t>(uid));
  *face = made;
  return error;
}

char const* MeshFace::Inquire_Description() const
{
  return "Mesh Face";
}

TopologyFactory const* MeshFace::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshFace::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshFace::Attach_Plane(FacePlane* plane)
{
  // The pointer is simply overwritten, so a plane already held must be taken out with Detach_Plane
  // first, or the face loses track of it.
  plane_ = plane;
  return Error::No_errors;
}

FacePlane* MeshFace::Detach_Plane()
{
  // The caller becomes responsible for the plane returned, which is null when the face had none.
  FacePlane* const plane = plane_;
  plane_ = nullptr;
  return plane;
}

Error MeshFace::Op_Detach_Geometry()
{
  // Detaching clears the field before the plane is deleted, so the face does not keep a pointer to
  // a deleted plane.
  if (FacePlane* const plane = Detach_Plane())
    return plane->Delete();
  return Error::No_errors;
}

Error MeshFace::Op_Transfer_Loop(Loop* loop, bool outer)
{
  Mark_PlaneStale(this);
  // The former face has to be asked for before the base class moves the loop. Both faces change
  // their boundary, so both planes are marked; a loop that already belongs to this face needs the
  // one mark above.
  Face* const former = loop->Inquire_Face();
  if (former && former != this)
    Mark_PlaneStale(MeshFace::Downcast(former));
  return Face::Op_Transfer_Loop(loop, outer);
}

MeshCoedge* MeshFace::Inquire_AnyCoedge() const
{
  // One loop is consulted, so a singular loop here gives null even when another loop of the face
  // has coedges.
  if (!fl_p_ || fl_p_->Inquire_Singular())
    return nullptr;
  return MeshCoedge::Downcast(fl_p_->Inquire_FirstCoedge());
}

Error MeshFace::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // Entries are stored column by column with four to a column, so m(0, 1) reads matrix[4]. Only
  // the upper 3 by 3 part is used; translation has no effect on orientation.
  auto m = [&](int r, int c) { return matrix[4 * c + r]; };
  double const det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                     m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                     m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  // A positive determinant keeps the sense of the loops. A mirror in x, with diagonal (-1, 1, 1),
  // gives -1, and each loop is then reversed so that its winding agrees with the mirrored points.
  if (det > 0.0)
    return Error::No_errors;
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  for (int i = 0; i < loops.Size(); i++)
  {
    Error const error = loops[i]->Op_Reverse_Orientation();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Entity* MeshFace::Internal_Copy() const
{
  MeshFace* const copy = new MeshFace();
  copy->Face::operator=(*this);
  // Only the pointer is taken over: no second plane is made here, and the copy refers to the same
  // plane as its source.
  copy->plane_ = plane_;
  return copy;
}

Error MeshFace::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Face::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  if (!plane_)
    return Error::No_errors;
  return scanner->Scan_Parent(plane_, false, false);
}

Error MeshFace::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Face::Map_EntityReferences(mapper);
  // The plane is mapped even when the base class reported an error, because after Read_Native the
  // field holds a UID and must not be followed as a pointer.
  mapper->Map_Entity(&plane_);
  return error;
}

Error MeshFace::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshFace");
  if (error == Error::No_errors)
    error = Face::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(plane_);
  return error;
}

} // namespace RQ
