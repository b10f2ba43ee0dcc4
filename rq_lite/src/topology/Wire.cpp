// Wire: the ring placeholder of wire vertices, wire edges and singular loops, with the one
// ring discipline that every holder of wires uses.
#include "rq/topology/Wire.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Vertex.h"
#include "TopologyRing.h"
#include "TopologyRecord.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Wire, Topology)

char const* Wire::Inquire_Description() const
{
  return "Wire";
}

Error Wire::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The box is made invalid before the error is reported, so a caller that ignores the status does
  // not go on with an old extent.
  box = IntervalVector3D::Invalid();
  ErrorLogger::LogError("INTERNAL ERROR:  Wire::Inquire_ExtentBox:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Error Wire::Check_Integrity(int, Array<EntityError>* errors) const
{
  // A wire has no checks of its own. The list is still cleared, so that entries from an earlier
  // check are not taken for its result.
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Entity* Wire::Copy(bool share) const
{
  return Entity::Copy(share);
}

bool Wire::Low_Ring_Insert(Wire*& head, Topology* holder, Topology* entity, Topology*& slot)
{
  Wire* const wire = new Wire();
  // Despite its name, w_vertex refers to the represented entity, which may be an edge, a vertex or
  // a loop.
  wire->w_vertex = entity;
  slot = wire;
  TopologyRing::Insert(head, wire, &Wire::w_prev_p_, &Wire::w_next_p_);
  wire->w_owner_p_ = holder;
  return true;
}

bool Wire::Low_Ring_Remove(Wire*& head, Wire* wire, Topology*& slot)
{
  // The wire must leave the ring while its links are still intact. Head and slot belong to the
  // caller and are updated here, so neither keeps pointing at the deleted wire.
  TopologyRing::Remove(head, wire, &Wire::w_prev_p_, &Wire::w_next_p_);
  wire->w_owner_p_ = nullptr;
  wire->w_vertex = nullptr;
  slot = nullptr;
  Error status;
  // The event is sent only for a wire with attributes, and before the delete because it refers to
  // the wire. A failed broadcast makes the result false, but the wire is gone all the same.
  if (wire->Inquire_FirstAttribute(nullptr))
    status = DeleteEvent(wire).Broadcast();
  delete wire;
  return status == Error::No_errors;
}

Error Wire::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  // A wire holds links and no coordinates, so there is nothing to transform.
  return Error::No_errors;
}

Entity* Wire::Internal_Copy() const
{
  Wire* const copy = new Wire();
  // The links are copied as they stand. The neighbours still point to the original, so the copy is
  // not a member of the ring until its references are mapped.
  copy->w_prev_p_ = w_prev_p_;
  copy->w_next_p_ = w_next_p_;
  copy->w_owner_p_ = w_owner_p_;
  copy->w_vertex = w_vertex;
  return copy;
}

Error Wire::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const status = scanner->Scan_Parent(w_vertex, false, false);
  if (status != Error::No_errors)
    return status;
  // The owner is scanned as a parent only for the wire of a loop. Vertex and edge wires report
  // just their entity.
  if (Loop::Downcast(w_vertex))
    return scanner->Scan_Parent(w_owner_p_, false, false);
  return Error::No_errors;
}

Error Wire::Map_EntityReferences(UIDMapper const* mapper)
{
  // The previous link is mapped apart from the others, as it is not part of the native record.
  mapper->Map_Entity(&w_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next wire", &w_next_p_);
  TopologyRecord::Map_Link<Model, Vertex>(mapper, this, "owner", &w_owner_p_);
  TopologyRecord::Map_Link<Edge, Vertex, Loop>(mapper, this, "entity", &w_vertex);
  return Error::No_errors;
}

Error Wire::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "Wire");
  // The order next, owner, entity is the file format: Read_Native takes the UIDs in the same
  // sequence. After a failed write the remaining fields are skipped.
  Topology const* const fields[] = {w_next_p_, w_owner_p_, w_vertex};
  for (Topology const* field : fields)
    if (error == Error::No_errors)
      error = writer->WriteEntityUID(field);
  return error;
}

Error Wire::Read_Native(NativeFileReader const* reader, Entity** out)
{
  *out = nullptr;
  Wire* const wire = new Wire();
  // The loop below fills the array by reference, and its positions correspond to the fields of
  // Write_Native.
  unsigned long uids[3] = {Entity::UID_NULL, Entity::UID_NULL, Entity::UID_NULL};
  for (unsigned long& uid : uids)
  {
    Error const error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
    {
      // Nobody else knows the half-read wire.
      wire->Delete();
      return error;
    }
  }
  // Until Map_EntityReferences the links hold the UIDs read.
  wire->w_next_p_ = reinterpret_cast<Wire*>(static_cast<std::uintptr_t>(uids[0]));
  wire->w_owner_p_ = reinterpret_cast<Topology*>(static_cast<std::uintptr_t>(uids[1]));
  wire->w_vertex = reinterpret_cast<Topology*>(static_cast<std::uintptr_t>(uids[2]));
  *out = wire;
  return Error::No_errors;
}

} // namespace RQ
