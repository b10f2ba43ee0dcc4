// ForeignEntityMapper: the two-way association between the objects of an outside model
// (foreign entities, each named by a foreign UID, an unsigned 64-bit number) and the
// native RQ entities they turned into, with a small record per foreign UID (flag bits and
// an error mark, ForeignEntityData) that the import and repair steps use to remember what
// they did with each object.
//
// The association is an EntityUIDMapper (multi-valued) whose copy events are on: when a
// repair copies a native entity, the copy joins its source's foreign UIDs, and
// Replace_CopiedNativeEntities later puts the copies in the place of their sources,
// except for the foreign UIDs whose flag bit 512 is set.
//
// Records: asking about a UID (its flags or error mark) makes its record, so the flag and
// error accessors cannot fail. Records come from the mapper's pool when the record size
// given at construction is that of ForeignEntityData; otherwise each one is made by the
// general allocator after "ForeignEntityData::operator new:  Unexpected size!" is logged
// as information (a mapper for larger records overrides Create_ForeignEntityData).
//
// Errors: refused associations answer Invalid_entity (2088). A mapped object that is not
// an entity is logged and left out ("EntityUIDMapper::UID_Inquire_Entity:  Unexpected
// mapped Entity %p (%s) - expecting %s!", or UID_Inquire_Entities). Destroying the mapper
// while it knows a major entity that nothing binds logs "INTERNAL ERROR:
// ForeignEntityMapper::~ForeignEntityMapper:  About to strand Entity %p (%s)" for it and
// leaves the entity alone.
//
// Ownership: the mapper owns its records; native entities belong to their database.
//
// Threads: only the pools are locked; one mapper is used by one thread at a time, also
// through its const accessors, which may make records.
#ifndef RQ_OBJECT_FOREIGNENTITYMAPPER_H
#define RQ_OBJECT_FOREIGNENTITYMAPPER_H

#include <cstdint>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Hash.h"
#include "rq/base/MemoryChunk.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/ForeignEntityData.h"

namespace RQ
{

class Entity;

class ForeignEntityMapper
{
public:
  using EntityFlag = std::uint32_t;
  // The foreign UIDs with this bit set keep their native entities in
  // Replace_CopiedNativeEntities.
  static constexpr EntityFlag NOREPLACE_FLAG = 512;

  // `recordSize`: the size of the records that Create_ForeignEntityData makes (that of
  // ForeignEntityData for this class).
  explicit ForeignEntityMapper(unsigned long recordSize);
  virtual ~ForeignEntityMapper();
  ForeignEntityMapper(ForeignEntityMapper const&) = delete;
  ForeignEntityMapper& operator=(ForeignEntityMapper const&) = delete;

  Error ForeignEnt_Associate_NativeEnt(unsigned long foreignUID, Entity const* entity);
  // Invalid_entity when no entity of the list was associated.
  Error ForeignEnt_Associate_NativeEnts(unsigned long foreignUID,
                                        EntityList<Entity> const& entities);
  Error ForeignEnt_Unassociate_NativeEnt(unsigned long foreignUID, Entity const* entity);

  // The UID's single native entity (null when it has none).
  Entity* ForeignEnt_Inquire_NativeEnt(unsigned long foreignUID) const;
  // Every native entity of the UID, in mapping order (the list is emptied first).
  void ForeignEnt_Inquire_NativeEnts(unsigned long foreignUID, EntityList<Entity>* entities) const;
  // The entity's single foreign UID (0 when it has none); every foreign UID of it.
  unsigned long NativeEnt_Inquire_ForeignEnt(Entity const* entity) const;
  void NativeEnt_Inquire_ForeignEnts(Entity const* entity, Array<unsigned long>* uids) const;

  // The UID's record, made when it has none.
  ForeignEntityData* ForeignEnt_Inquire_ForeignEntityData(unsigned long foreignUID) const;
  bool ForeignEnt_Inquire_Error(unsigned long foreignUID) const;
  Error ForeignEnt_Assign_Error(unsigned long foreignUID, bool error);
  // True when any of the given bits is set.
  bool ForeignEnt_Inquire_Flag(unsigned long foreignUID, EntityFlag flag) const;
  // Sets (on) or clears the given bits.
  Error ForeignEnt_Assign_Flag(unsigned long foreignUID, EntityFlag flag, bool on);
  // Every UID with a record, in the record table's order, whose flag query for `flag`
  // answers `value` (every UID with a record for a flag of 0); the array is emptied first.
  void ForeignEnt_Inquire_AllWithFlag(EntityFlag flag, bool value, Array<unsigned long>* uids) const;

  // Replaces the native entities of every foreign UID without bit 512 by the copies made
  // of them (EntityUIDMapper::Replace_CopiedEntities); its result.
  Error Replace_CopiedNativeEntities() const;

  // A new record for this mapper (see above).
  virtual ForeignEntityData* Create_ForeignEntityData() const;

  // Deletes a record of the table (null is ignored).
  static void KeyValuePair_DestroyValue(unsigned long const& uid, ForeignEntityData* const& record,
                                        void* context);

private:
  // The per-entry step of ForeignEnt_Inquire_AllWithFlag.
  static void KeyValuePair_Examine(unsigned long const& uid, ForeignEntityData* const& record,
                                   void* context);
  // Frees a record made by Create_ForeignEntityData.
  void Release_ForeignEntityData(ForeignEntityData* record) const;

  mutable EntityUIDMapper uidMapper_;
  mutable MemoryChunk recordPool_;
  mutable Hash<unsigned long, ForeignEntityData*> records_;

  friend class ForeignEntityData;
};

} // namespace RQ

#endif
