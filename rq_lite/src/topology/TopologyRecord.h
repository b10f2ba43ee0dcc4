// TopologyRecord: the pieces the native records of the container classes share: the
// cached extent box as three intervals (an invalid box where nothing is cached) and the
// UIDs of the reference fields in order. Until Map_EntityReferences a field read holds
// the UID read. Every call stops at the first failure and returns it.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYRECORD_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYRECORD_H

#include <cstdint>
#include <initializer_list>

#include "rq/object/EntityExtentBox.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Topology.h"

namespace RQ
{

namespace TopologyRecord
{

inline Error Write_Box(NativeFileWriter* writer, EntityExtentBox const* cached)
{
  IntervalVector3D const box = cached ? cached->box : IntervalVector3D::Invalid();
  for (int axis = 0; axis < 3; axis++)
  {
    Error const error = writer->WriteInterval(box[axis]);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// A valid box read is assigned to `cache` (a LazyPointer of the entity's box).
template<class Cache>
Error Read_Box(NativeFileReader const* reader, Cache& cache)
{
  EntityExtentBox read;
  for (int axis = 0; axis < 3; axis++)
  {
    Error const error = reader->ReadInterval(read.box[axis]);
    if (error != Error::No_errors)
      return error;
  }
  if (read.box.Valid())
    cache.Assign_Value(read);
  return Error::No_errors;
}

inline Error Write_UIDs(NativeFileWriter* writer, std::initializer_list<Entity const*> fields)
{
  for (Entity const* field : fields)
  {
    Error const error = writer->WriteEntityUID(field);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// The field the read fails on still takes the UID the reader gave.
template<class T>
Error Read_UID(NativeFileReader const* reader, T** field)
{
  unsigned long uid = 0;
  Error const error = reader->ReadEntityUID(&uid);
  *field = reinterpret_cast<T*>(static_cast<std::uintptr_t>(uid));
  return error;
}

template<class... T>
Error Read_UIDs(NativeFileReader const* reader, T**... fields)
{
  Error error;
  static_cast<void>((((error = Read_UID(reader, fields)) == Error::No_errors) && ...));
  return error;
}

// Maps a reference field read from a record and tests what it maps to (Topology::
// Check_ReadLink): of one of the classes `Allowed` (any class of the field's type when
// none is given) and of the holder's family. A link that fails is emptied.
template<class... Allowed, class T>
void Map_Link(UIDMapper const* mapper, Topology const* holder, char const* field, T** slot)
{
  mapper->Map_Entity(slot);
  if (!*slot)
    return;
  bool allowed = sizeof...(Allowed) == 0;
  static_cast<void>(((allowed = allowed || Allowed::Downcast(*slot) != nullptr) || ...));
  if (!Topology::Check_ReadLink(mapper, holder, field, *slot, allowed))
    *slot = nullptr;
}

} // namespace TopologyRecord

} // namespace RQ

#endif
