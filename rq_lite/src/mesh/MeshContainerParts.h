// MeshContainerParts: the record, mapping and support-scan steps that the mesh sheet,
// string and region share for their mesh parent and compressed form (a private header of
// the mesh sources).
//
// The compressed forms (rq/cmesh) are reached through the mesh table
// (rq/mesh/MeshCompressedServices.h): the overloads of Form_Entity, Map_Form and
// Delete_Form below pick the entries of the sheet's, the string's and the region's form.
// While the table is not installed a form is named by nobody, and its slot is dropped when
// the references are mapped (logged and flagged as a reference to an entity of the wrong
// class when the UID names an entity read, as unresolved otherwise).
#ifndef RQ_SRC_MESH_MESHCONTAINERPARTS_H
#define RQ_SRC_MESH_MESHCONTAINERPARTS_H

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ParentReference.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class CMeshRegion;

namespace MeshContainerParts
{

// ---- The compressed form through the table (one overload per form class) ----

// The form as an entity (support scans, file UIDs), or null for none.
inline Entity const* Form_Entity(CMeshSheet const* form)
{
  Entity const* entity = nullptr;
  if (form)
    MeshCompressedServices::Call_CMeshSheet_Inquire_Entity(form, &entity);
  return entity;
}
inline Entity const* Form_Entity(CMeshString const* form)
{
  Entity const* entity = nullptr;
  if (form)
    MeshCompressedServices::Call_CMeshString_Inquire_Entity(form, &entity);
  return entity;
}
inline Entity const* Form_Entity(CMeshRegion const* form)
{
  Entity const* entity = nullptr;
  if (form)
    MeshCompressedServices::Call_CMeshRegion_Inquire_Entity(form, &entity);
  return entity;
}

// A compressed sheet's description for messages ("Compressed MeshSheet" while the table
// cannot name it) and the mesh sheet it belongs to (null for none).
inline char const* Form_Description(CMeshSheet const* form)
{
  Entity const* const entity = Form_Entity(form);
  return entity ? entity->Inquire_Description() : "Compressed MeshSheet";
}
inline MeshSheet* Form_MeshSheet(CMeshSheet const* form)
{
  MeshSheet* meshSheet = nullptr;
  if (form)
    MeshCompressedServices::Call_CMeshSheet_Inquire_MeshSheet(form, &meshSheet);
  return meshSheet;
}

// Maps a slot holding a form (or its UID) by the mapper's rules; not 0 when the table
// could not map it.
inline Error Map_Form(UIDMapper const* mapper, CMeshSheet** slot)
{
  return MeshCompressedServices::Call_CMeshSheet_Map(mapper, slot);
}
inline Error Map_Form(UIDMapper const* mapper, CMeshString** slot)
{
  return MeshCompressedServices::Call_CMeshString_Map(mapper, slot);
}
inline Error Map_Form(UIDMapper const* mapper, CMeshRegion** slot)
{
  return MeshCompressedServices::Call_CMeshRegion_Map(mapper, slot);
}

// Deletes the form in the slot (when there is one), then empties the slot. The slot still
// names the form while it goes: by it the form tells that it is the cached form, and then
// deletes what the cached form owns and clears its container's pointer and flag.
inline void Delete_Form(CMeshSheet** slot)
{
  if (*slot)
    MeshCompressedServices::Call_CMeshSheet_Delete(*slot);
  *slot = nullptr;
}
inline void Delete_Form(CMeshString** slot)
{
  if (*slot)
    MeshCompressedServices::Call_CMeshString_Delete(*slot);
  *slot = nullptr;
}
inline void Delete_Form(CMeshRegion** slot)
{
  if (*slot)
    MeshCompressedServices::Call_CMeshRegion_Delete(*slot);
  *slot = nullptr;
}

// The mesh parent is referred to, not owned: its observer is marked keep-entity, so that
// dropping or moving the reference never deletes the parent (a curved model, which only
// its binding attributes keep, would go with its last mesh child's reference otherwise).
inline void Hold_Parent(ParentReference<Entity>* reference, Entity const* parent)
{
  *reference = const_cast<Entity*>(parent);
  KeepAlive::Mark_Kept(*reference);
}

// Maps the parent reference by the mapper's rules, then holds the mapped parent as above.
// A mesh container's parent is what it meshes, never the container itself nor mesh
// topology other than a region, sheet or string (a mesh model would be deleted, through
// the binding reference, while it deletes the container; a vertex or surface vertex of
// its own would be kept alive after it). A UID read that names such a parent is refused
// as a link of the wrong class (Topology::Check_ReadLink) and dropped before the reference
// binds anything.
inline void Map_Parent(UIDMapper const* mapper, Topology const* holder, ParentReference<Entity>* reference)
{
  if (mapper->Inquire_PlainOldUIDs() && !reference->Inquire_Attribute())
  {
    Entity const* const parent = UIDMapper::UID_Entity(mapper->Map_UID(reference->Inquire_EntityUID()));
    Topology const* const topology = Topology::Downcast(parent);
    bool const container = Region::Downcast(topology) || Sheet::Downcast(topology) || String::Downcast(topology);
    if (parent && (parent == holder || (topology && topology->Is_MeshTopology() && !container)))
    {
      Topology::Check_ReadLink(mapper, holder, "mesh parent", parent, false);
      reference->Assign_Attribute(nullptr);
    }
  }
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

// The parent's UID (0 for none), the compressed form's UID (0 for none) and the flag.
template<class Form>
Error Write_CachedForm(NativeFileWriter* writer, Entity const* parent, Form const* form, bool compressed)
{
  Error error = writer->WriteEntityUID(parent);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(Form_Entity(form));
  if (error == Error::No_errors)
    error = writer->WriteBoolean(compressed);
  return error;
}

// Maps a compressed-form slot through the table; when the table cannot, drops the slot
// after reporting what its value maps to (see above).
template<class Form>
void Map_CachedForm(UIDMapper const* mapper, Form** slot, char const* expected)
{
  if (!*slot || Map_Form(mapper, slot) == Error::No_errors)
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
Error Scan_Parents(EntitySupportScanner* scanner, Form const* form, Entity const* parent)
{
  Error const cached = scanner->Scan_Parent(Form_Entity(form), false, false);
  Error const major = scanner->Scan_Parent(parent, true);
  return cached != Error::No_errors ? cached : major;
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

// Calls op on every entity of the list that is a Mesh container and stops at the first
// failure, which it returns.
template <class Mesh, class Base>
Error Apply_UntilFailure(EntityList<Base> const& list, Error (Mesh::*op)())
{
  for (int i = 0; i < list.Size(); i++)
    if (Mesh* const mesh = Mesh::Downcast(list[i]))
    {
      Error const error = (mesh->*op)();
      if (error != Error::No_errors)
        return error;
    }
  return Error::No_errors;
}

// Calls op on every entity of the list that is a Mesh container, whatever fails; the last
// failure (No_errors when none failed).
template <class Mesh, class Base>
Error Apply_All(EntityList<Base> const& list, Error (Mesh::*op)())
{
  Error result;
  for (int i = 0; i < list.Size(); i++)
    if (Mesh* const mesh = Mesh::Downcast(list[i]))
    {
      Error const error = (mesh->*op)();
      if (error != Error::No_errors)
        result = error;
    }
  return result;
}

// The separating steps that sheet and string repair share: Op_Separate of the owner, its
// Mesh pieces appended to `out`; then, with `sharp`, every piece from the last one present
// to the first and then the owner cut by separateSharp(target, &split, &separatedAny), the
// new pieces appended. *changed is set when a piece was made or a cut separated anything.
// The first failure is answered at once (the pieces made so far stay in `out`).
template <class Mesh, class Base, class SeparateSharp>
Error Separate_Pieces(Mesh* owner, EntityList<Mesh>& out, bool sharp, SeparateSharp separateSharp, bool* changed)
{
  EntityList<Base> separated;
  Error error = owner->Op_Separate(&separated);
  for (int i = 0; i < separated.Size(); i++)
    if (Mesh* const mesh = Mesh::Downcast(separated[i]))
      out.Append(mesh);
  if (error != Error::No_errors)
    return error;
  if (out.Size() > 0)
    *changed = true;
  if (!sharp)
    return Error::No_errors;
  int const pieceCount = out.Size();
  for (int k = pieceCount - 1; k >= -1; k--)
  {
    Mesh* const target = k >= 0 ? out[k] : owner;
    EntityList<Mesh> split;
    bool separatedAny = false;
    error = separateSharp(target, &split, &separatedAny);
    for (int i = 0; i < split.Size(); i++)
      out.Append(split[i]);
    if (separatedAny)
      *changed = true;
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace MeshContainerParts
} // namespace RQ

#endif
