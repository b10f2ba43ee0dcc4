// SurfaceVertex: creation, the link to its mesh vertex and coedges, split and merge, the
// normal, the dump text, the checks and the record. What needs the mesh cells goes
// through SurfaceVertexServices.
#include "rq/topology/SurfaceVertex.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/SurfaceVertexServices.h"
#include "rq/topology/Vertex.h"
#include "TopologyRecord.h"

namespace RQ
{

// Keeps the uv, normal, pole flag and parent for a surface at a mesh vertex, linked through
// sv_topology_p_ to a coedge or straight to a vertex. Inquire_MeshVertex resolves both forms, and
// the box, the coedge lookup, the integrity check and the writer go through it. Merging and
// computing the normal rest on Inquire_Coedges, which keeps those coedges of the mesh vertex that
// start at this surface vertex. Work on coedge starts, face planes and parents goes through the
// SurfaceVertexServices table, so the mesh layer has to install it first. After reading, the two
// link members hold UIDs until Map_EntityReferences has run.
RQ_DEFINE_CLASSID(SurfaceVertex, Topology)

SurfaceVertex::SurfaceVertex() : sv_uv_(0.0, 0.0), sv_normal_(2.0, 2.0, 2.0) {}

SurfaceVertex* SurfaceVertex::Op_Create()
{
  return new SurfaceVertex();
}

// Either input may be null and then leaves the constructor's value: uv (0, 0), or normal (2, 2,
// 2), which is about 3.46 long and so not a unit vector. The result pointer is written
// unconditionally and must not be null.
Error SurfaceVertex::Op_Create(Vector2D const* uv, Vector3D const* normal, SurfaceVertex** result)
{
  SurfaceVertex* const made = Op_Create();
  if (uv)
    made->sv_uv_ = *uv;
  if (normal)
    made->sv_normal_ = *normal;
  *result = made;
  return Error::No_errors;
}

Error SurfaceVertex::Assign_Pole(bool pole)
{
  sv_pole_ = pole;
  return Error::No_errors;
}

// Null when nothing is attached, so callers have to test the answer.
Vertex* SurfaceVertex::Inquire_MeshVertex() const
{
  if (!sv_topology_p_)
    return nullptr;
  // A coedge stands for its start vertex, but that is asked for only when the coedge has an edge;
  // without one the answer is null.
  if (Coedge const* const coedge = Coedge::Downcast(sv_topology_p_))
    return coedge->Inquire_Edge() ? coedge->Inquire_StartVertex() : nullptr;
  return Vertex::Downcast(sv_topology_p_);
}

// Copies normal, pole flag, parent and uv but not sv_topology_p_, so the receiver keeps its own
// attachment. Op_Split relies on this: the new surface vertex starts out unattached.
Error SurfaceVertex::Assign_Geometry(SurfaceVertex const* other)
{
  if (other == this)
    return Error::No_errors;
  sv_normal_ = other->sv_normal_;
  Assign_Pole(other->sv_pole_);
  sv_parent_p_ = other->sv_parent_p_;
  sv_uv_ = other->sv_uv_;
  return Error::No_errors;
}

// Attaches once only. A second call fails with Invalid_entity and leaves the first link in place,
// even when it names the same vertex.
Error SurfaceVertex::Attach_MeshVertex(Vertex* meshVertex)
{
  if (!sv_topology_p_)
  {
    sv_topology_p_ = meshVertex;
    return Error::No_errors;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "SurfaceVertex::Attach_MeshVertex:  SurfaceVertex %p (%s) already attached to Topology %p (%s)!\n",
    static_cast<void const*>(this), Inquire_Description(), static_cast<void const*>(sv_topology_p_),
    sv_topology_p_->Inquire_Description()));
  return Error::Invalid_entity;
}

Error SurfaceVertex::Reverse_Orientation()
{
  sv_normal_ = Vector3D(-sv_normal_[0], -sv_normal_[1], -sv_normal_[2]);
  return Error::No_errors;
}

// The result is handed out before the event is broadcast, so the caller holds the new surface
// vertex even when the broadcast returns an error.
Error SurfaceVertex::Op_Split(SurfaceVertex** result)
{
  SurfaceVertex* const made = Op_Create();
  *result = made;
  made->Assign_Geometry(this);
  return SplitEvent(this, made).Broadcast();
}

Error SurfaceVertex::Op_Merge(SurfaceVertex* other)
{
  // Merging a surface vertex into itself would destroy the survivor.
  if (other == this)
    return Error::No_errors;
  // Without the mesh layer the coedges of `other` cannot be found or moved, and deleting
  // it would leave them pointing at a dead surface vertex.
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  // All three entries are tested before the event goes out, so a missing one leaves both surface
  // vertices and their coedges untouched.
  if (!services || !services->Coedge_Inquire_StartSurfaceVertex || !services->Coedge_Attach_StartSurfaceVertex ||
      !services->Coedge_Detach_StartSurfaceVertex)
    return SurfaceVertexServices::Report_Missing("SurfaceVertex::Op_Merge");
  // Broadcast while both entities still exist and the coedges still start at the old one. An error
  // here does not stop the merge; it is returned unless a later coedge failure replaces it.
  Error result = MergeEvent(this, other).Broadcast();
  EntityList<Coedge> coedges;
  // The whole list is taken before the loop because Inquire_Coedges finds coedges by their present
  // start surface vertex, which the loop changes.
  other->Inquire_Coedges(&coedges);
  for (int i = 0; i < coedges.Size(); i++)
  {
    SurfaceVertex* released = nullptr;
    Error const detached = services->Coedge_Detach_StartSurfaceVertex(coedges[i], &released);
    Error const attached = services->Coedge_Attach_StartSurfaceVertex(coedges[i], this);
    // For one coedge an attach failure outranks a detach failure. The loop goes on after either,
    // so the last failing coedge decides the code returned.
    if (attached != Error::No_errors)
      result = attached;
    else if (detached != Error::No_errors)
      result = detached;
  }
  other->Delete();
  return result;
}

void SurfaceVertex::Inquire_Coedges(EntityList<Coedge>* coedges) const
{
  // Cleared before the early return, so a missing vertex or table gives an empty list and not the
  // caller's old entries.
  coedges->Clear();
  Vertex* const vertex = Inquire_MeshVertex();
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  if (!vertex || !services || !services->Coedge_Inquire_StartSurfaceVertex)
    return;
  // The vertex's coedges come in edge-ring order, each edge's in its radial order; a
  // wire vertex and wire edges give none.
  EntityList<Coedge> around;
  vertex->Inquire_Coedges(&around, nullptr);
  // Other surface vertices can share this mesh vertex, so only coedges whose start is this one are
  // kept; the IndexOf test lists a coedge once even if the vertex reports it again.
  for (int i = 0; i < around.Size(); i++)
    if (services->Coedge_Inquire_StartSurfaceVertex(around[i]) == this && coedges->IndexOf(around[i]) < 0)
      coedges->Append(around[i]);
}

// Sums the plane normal of the face at each coedge and scales the sum to length one. Normals (1,
// 0, 0) and (0, 1, 0) add up to (1, 1, 0), length about 1.414, and give about (0.707, 0.707, 0). A
// face with two coedges starting here counts twice. On an error return the stored normal stays as
// it was.
Error SurfaceVertex::Compute_Normal()
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges);
  if (coedges.Size() == 0)
  {
    ErrorLogger::LogError("SurfaceVertex::Compute_Normal - SurfaceVertex not attached to a Coedge!\n");
    return Error::Invalid_entity;
  }
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  if (!services->Face_Inquire_PlaneNormal)
    return SurfaceVertexServices::Report_Missing("SurfaceVertex::Compute_Normal");
  Vector3D sum(0.0, 0.0, 0.0);
  for (int i = 0; i < coedges.Size(); i++)
  {
    Vector3D normal(0.0, 0.0, 0.0);
    Error const error = services->Face_Inquire_PlaneNormal(coedges[i]->Inquire_Face(), &normal);
    if (error != Error::No_errors)
      return error;
    sum += normal;
  }
  double const length = sum.Magnitude();
  // Opposite normals such as (0, 0, 1) and (0, 0, -1) cancel to length zero; the sum is then
  // stored undivided.
  if (length > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    sum = Vector3D(sum[0] / length, sum[1] / length, sum[2] / length);
  sv_normal_ = sum;
  return Error::No_errors;
}

CharString SurfaceVertex::ToCharString(Coedge const* coedge) const
{
  // A coedge passed in takes precedence over the attached topology for both the point and the
  // face. Without one, a surface vertex linked straight to a vertex still shows its point, but its
  // face normal reads "(none)".
  Coedge const* const through = coedge ? coedge : Coedge::Downcast(sv_topology_p_);
  Vertex const* const vertex = coedge ? (coedge->Inquire_Edge() ? coedge->Inquire_StartVertex() : nullptr)
                                      : Inquire_MeshVertex();
  Face const* const face = through ? through->Inquire_Face() : nullptr;
  CharString const point = vertex ? vertex->Inquire_Point().ToCharString() : CharString("(none)");
  CharString faceNormal("(none)");
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  Vector3D normal(0.0, 0.0, 0.0);
  if (face && services && services->Face_Inquire_PlaneNormal &&
      services->Face_Inquire_PlaneNormal(face, &normal) == Error::No_errors)
    faceNormal = normal.ToCharString();
  return CharString::Sprintf("SurfaceVertex %p:\n\tp = %s\n\tfaceN = %s\n\tn = %s\n\tuv = %s\n\tparent = %s (%p)\n",
                             static_cast<void const*>(this), point.ConstData(), faceNormal.ConstData(),
                             sv_normal_.ToCharString().ConstData(), sv_uv_.ToCharString().ConstData(),
                             sv_parent_p_ ? sv_parent_p_->Inquire_Description() : "none",
                             static_cast<void const*>(sv_parent_p_));
}

char const* SurfaceVertex::Inquire_Description() const
{
  return "Surface Vertex";
}

Error SurfaceVertex::Inquire_ExtentBox(IntervalVector3D& box) const
{
  if (Vertex const* const vertex = Inquire_MeshVertex())
    return vertex->Inquire_ExtentBox(box);
  // The box is made invalid before returning, so a caller that ignores the error does not go on
  // with old extents.
  box = IntervalVector3D::Invalid();
  ErrorLogger::LogError(
    CharString::Sprintf("SurfaceVertex::Inquire_ExtentBox:  %s not attached to a Vertex\n", Inquire_Description()));
  return Error::No_extents;
}

// The level argument is ignored and the error array is only cleared, never filled: the outcome is
// the returned code. With a mesh vertex but no parent there is no location to compare, so the
// check passes without needing the services.
Error SurfaceVertex::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Vertex const* const vertex = Inquire_MeshVertex();
  if (!vertex)
  {
    ErrorLogger::LogError("SurfaceVertex::Check_Integrity:  SurfaceVertex is not attached to MeshVertex!\n");
    return Error::Invalid_topology;
  }
  if (!sv_parent_p_)
    return Error::No_errors;
  // Whether the parent is curved, and its surface, is known only above this layer.
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  if (!services || !services->Check_CurvedParentLocation)
    return SurfaceVertexServices::Report_Missing("SurfaceVertex::Check_Integrity");
  return services->Check_CurvedParentLocation(this, vertex);
}

Error SurfaceVertex::Check_MeshParent_Integrity(MeshSheet const* sheet) const
{
  SurfaceVertexServices const* const services = SurfaceVertexServices::Inquire();
  if (!services || !services->Check_MeshParent)
    return SurfaceVertexServices::Report_Missing("SurfaceVertex::Check_MeshParent_Integrity");
  return services->Check_MeshParent(this, sheet);
}

Entity* SurfaceVertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

// Only the normal changes. The uv, parent and link stay, and the point is not stored here but read
// from the mesh vertex.
Error SurfaceVertex::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  matrix.Transform_Normal3D(sv_normal_, true);
  return Error::No_errors;
}

// Unlike Assign_Geometry this also copies the link, so the copy refers to its source's coedge or
// vertex and parent until Map_EntityReferences maps them.
Entity* SurfaceVertex::Internal_Copy() const
{
  SurfaceVertex* const copy = Op_Create();
  copy->sv_topology_p_ = sv_topology_p_;
  copy->sv_parent_p_ = sv_parent_p_;
  copy->sv_uv_ = sv_uv_;
  copy->sv_normal_ = sv_normal_;
  copy->sv_pole_ = sv_pole_;
  return copy;
}

Error SurfaceVertex::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  return scanner->Scan_Parent(sv_parent_p_, true, false);
}

Error SurfaceVertex::Map_EntityReferences(UIDMapper const* mapper)
{
  // Until mapped the members hold the UIDs read; a record names the mesh vertex, a copy
  // the coedge or vertex its source belongs to.
  TopologyRecord::Map_Link<Vertex, Coedge>(mapper, this, "mesh vertex", &sv_topology_p_);
  mapper->Map_Entity(&sv_parent_p_);
  return Error::No_errors;
}

// The field order is mesh vertex, parent, uv, normal, and Read_Native must follow it. A coedge
// link is written as its start vertex, so after reading the link leads straight to a vertex. The
// first failure skips the remaining fields.
Error SurfaceVertex::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "SurfaceVertex");
  if (error == Error::No_errors)
    error = TopologyRecord::Write_UIDs(writer, {Inquire_MeshVertex(), sv_parent_p_});
  if (error == Error::No_errors)
    error = writer->WriteVector2(sv_uv_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(sv_normal_);
  return error;
}

// Hands out an entity only when every field was read; on failure the output stays null and the
// error is returned.
Error SurfaceVertex::Read_Native(NativeFileReader const* reader, Entity** out)
{
  *out = nullptr;
  SurfaceVertex* const made = Op_Create();
  Error error = TopologyRecord::Read_UIDs(reader, &made->sv_topology_p_, &made->sv_parent_p_);
  if (error == Error::No_errors)
    error = reader->ReadVector2(made->sv_uv_);
  if (error == Error::No_errors)
    error = reader->ReadVector3(made->sv_normal_);
  if (error != Error::No_errors)
  {
    // A half-read surface vertex is not handed out; its fields hold UIDs, not entities.
    made->sv_topology_p_ = nullptr;
    // Both links are cleared before Delete so that it cannot meet a UID where it expects an entity
    // pointer.
    made->sv_parent_p_ = nullptr;
    made->Delete();
    return error;
  }
  *out = made;
  return Error::No_errors;
}

} // namespace RQ
