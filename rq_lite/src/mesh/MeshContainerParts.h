// MeshContainerParts: the record, mapping and support-scan steps that the mesh sheet,
// string and region share for their mesh parent and compressed form (a private header of
// the mesh sources).
//
// The compressed forms (rq/cmesh) do not exist yet, so no container can hold one: a
// container writes 0 for its compressed form, and a compressed-form UID read from a file
// is dropped when the references are mapped (logged and flagged as a reference to an
// entity of the wrong class when the UID names an entity read, as unresolved otherwise).
#ifndef RQ_SRC_MESH_MESHCONTAINERPARTS_H
#define RQ_SRC_MESH_MESHCONTAINERPARTS_H

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ParentReference.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{
namespace MeshContainerParts
{

// The mesh parent is referred to, not owned: its observer is marked keep-entity, so that
// dropping or moving the reference never deletes the parent (a curved model, which only
// its binding attributes keep, would go with its last mesh child's reference otherwise).
inline void Hold_Parent(ParentReference<Entity>* reference, Entity const* parent)
{
  *reference = const_cast<Entity*>(parent);
  KeepAlive::Mark_Kept(*reference);
}

// Maps the parent reference by the mapper's rules, then holds the mapped parent as above.
inline void Map_Parent(UIDMapper const* mapper, ParentReference<Entity>* reference)
{
  mapper->Map_ParentReference(reference);
  KeepAlive::Mark_Kept(*reference);
}

// The UID of the parent into the (empty) reference, the UID of the compressed form into
// its slot and the compressed flag; the first failure.
template<class Form>
Error Read_CachedForm(NativeFileReader const* reader, ParentReference<Entity>* parent, Form** cached,
                      bool* compressed)
{
  Error error = reader->ReadEntityUID(parent);
  unsigned long uid = 0;
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&uid);
  if (error == Error::No_errors)
    *cached = reinterpret_cast<Form*>(static_cast<std::uintptr_t>(uid));
  if (error == Error::No_errors)
    error = reader->ReadBoolean(compressed);
  return error;
}

// The parent's UID (0 for none), the compressed form's UID and the flag.
template<class Form>
Error Write_CachedForm(NativeFileWriter* writer, Entity const* parent, Form const*, bool compressed)
{
  Error error = writer->WriteEntityUID(parent);
  // The compressed form's UID plugs in here with rq/cmesh; none can exist yet.
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(nullptr);
  if (error == Error::No_errors)
    error = writer->WriteBoolean(compressed);
  return error;
}

// Drops a compressed-form slot after reporting what its value maps to (see above).
template<class Form>
void Map_CachedForm(UIDMapper const* mapper, Form** slot, char const* expected)
{
  if (!*slot)
    return;
  Entity* value = reinterpret_cast<Entity*>(*slot);
  *slot = nullptr;
  bool const mapped = mapper->Map_Entity(&value);
  if (mapped && value)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "UIDMapper::Map_Entity:  Unexpected class for mapped Entity %p (%s) - expecting %s!\n",
      static_cast<void*>(value), value->Inquire_Description(), expected));
    mapper->Set_InvalidEntityMaps();
  }
}

// The compressed form as a parent (never major), then the mesh parent as a major parent;
// the first failure.
template<class Form>
Error Scan_Parents(EntitySupportScanner* scanner, Form const*, Entity const* parent)
{
  // The compressed form's report plugs in here with rq/cmesh; none can exist yet.
  return scanner->Scan_Parent(parent, true);
}

// True when an entity of the list is a Mesh container whose Inquire_Compressed(args...)
// answers true.
template <class Mesh, class Base, class... Args>
bool Any_Compressed(EntityList<Base> const& list, Args... args)
{
  for (int i = 0; i < list.Size(); i++)
  {
    Mesh const* const mesh = Mesh::Downcast(list[i]);
    if (mesh && mesh->Inquire_Compressed(args...))
      return true;
  }
  return false;
}

} // namespace MeshContainerParts
} // namespace RQ

#endif
