// ForeignEntityMapper: the foreign-to-native association, the per-UID records with their
// pool, the flag queries, the replacement of copied native entities and the warning about
// entities left without owner.
#include "rq/object/ForeignEntityMapper.h"

#include <new>

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Keeps two things per foreign UID: the native entities associated with it, in uidMapper_, and a
// record with flags and an error mark, in records_. Associations are handed to the UID mapper,
// whose answers become Error codes. Records are made on the first question about a UID, so even a
// const query can add one. They come from recordPool_ when its object size fits and from the heap
// otherwise, and each remembers which, so that it is given back the same way. Replacing copied
// entities joins both halves: the flags decide which UIDs the mapper gets.
void ForeignEntityData::Destroy(ForeignEntityData* record)
{
  if (!record)
    return;
  if (!record->pooled_)
  {
    delete record;
    return;
  }
  // The pool is fetched through the record before its destructor runs, since mapper_ may not be
  // read afterwards. The record was built in place in pool memory, so its destructor has to be
  // called by hand.
  MemoryChunk& pool = record->mapper_->recordPool_;
  record->~ForeignEntityData();
  pool.ObjectFree(record);
}

ForeignEntityMapper::ForeignEntityMapper(unsigned long recordSize)
  : uidMapper_(true), recordPool_(recordSize)
{
  uidMapper_.Assign_IgnoreCopyEvents(false);
}

// Logs each major native entity that nothing binds, as it loses its last known holder with the
// mapper; the entity is reported, not deleted.
ForeignEntityMapper::~ForeignEntityMapper()
{
  EntityList<Entity> natives;
  uidMapper_.Inquire_Entities(false, &natives);
  for (int i = 0; i < natives.Size(); i++)
  {
    Entity const* const entity = natives[i];
    if (entity->Is_Major() && !entity->Inquire_Bound())
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  ForeignEntityMapper::~ForeignEntityMapper:  About to strand Entity %p "
        "(%s)\n",
        static_cast<void const*>(entity), entity->Inquire_Description()));
  }
  // The table holds plain pointers, so a scan destroys the records before the entries go. Pooled
  // records need recordPool_ for this, which as a member still lives while the destructor body
  // runs.
  records_.Scan(&ForeignEntityMapper::KeyValuePair_DestroyValue, nullptr);
  records_.Clear();
}

Error ForeignEntityMapper::ForeignEnt_Associate_NativeEnt(unsigned long foreignUID,
                                                          Entity const* entity)
{
  return uidMapper_.UID_Associate_Entity(foreignUID, entity) ? Error::No_errors
                                                             : Error::Invalid_entity;
}

Error ForeignEntityMapper::ForeignEnt_Associate_NativeEnts(unsigned long foreignUID,
                                                           EntityList<Entity> const& entities)
{
  // One result above zero is enough for success, so the code does not tell a caller whether every
  // entity of the list was associated.
  return uidMapper_.UID_Associate_Entities(foreignUID, &entities) > 0 ? Error::No_errors
                                                                      : Error::Invalid_entity;
}

Error ForeignEntityMapper::ForeignEnt_Unassociate_NativeEnt(unsigned long foreignUID,
                                                            Entity const* entity)
{
  return uidMapper_.UID_Unassociate_Entity(foreignUID, entity) ? Error::No_errors
                                                               : Error::Invalid_entity;
}

Entity* ForeignEntityMapper::ForeignEnt_Inquire_NativeEnt(unsigned long foreignUID) const
{
  return uidMapper_.UID_Inquire_Entity<Entity>(foreignUID);
}

void ForeignEntityMapper::ForeignEnt_Inquire_NativeEnts(unsigned long foreignUID,
                                                        EntityList<Entity>* entities) const
{
  uidMapper_.UID_Inquire_Entities(foreignUID, entities);
}

unsigned long ForeignEntityMapper::NativeEnt_Inquire_ForeignEnt(Entity const* entity) const
{
  return uidMapper_.ReverseMap_UID(UIDMapper::Entity_UID(entity));
}

void ForeignEntityMapper::NativeEnt_Inquire_ForeignEnts(Entity const* entity,
                                                        Array<unsigned long>* uids) const
{
  uids->Clear();
  uidMapper_.ReverseMap_UID(UIDMapper::Entity_UID(entity), uids);
}

// A pool cell is used only if the size given to the constructor is exactly that of the record.
// pooled_ must be set on this path alone, because Destroy chooses between ObjectFree and delete by
// it.
ForeignEntityData* ForeignEntityMapper::Create_ForeignEntityData() const
{
  ForeignEntityMapper* const self = const_cast<ForeignEntityMapper*>(this);
  if (recordPool_.ObjectSize() == sizeof(ForeignEntityData))
  {
    ForeignEntityData* const record = new (recordPool_.ObjectCreate()) ForeignEntityData(self);
    record->pooled_ = true;
    return record;
  }
  ErrorLogger::LogInfo("ForeignEntityData::operator new:  Unexpected size!\n");
  return new ForeignEntityData(self);
}

// Finds the record or makes it, so callers use the result without a null check. The lookup yields
// the hash and the link where a new entry belongs, and Create_Entry takes both over instead of
// searching again.
ForeignEntityData* ForeignEntityMapper::ForeignEnt_Inquire_ForeignEntityData(
  unsigned long foreignUID) const
{
  unsigned long hash = 0;
  auto** link = records_.Lookup_Entry(foreignUID, hash);
  if (*link && (*link)->value)
    return (*link)->value;
  ForeignEntityData* const record = Create_ForeignEntityData();
  if (*link)
  {
    (*link)->value = record;
    ErrorLogger::LogError("INTERNAL ERROR:  ForeignEntityMapper::ForeignEnt_Inquire_"
                          "ForeignEntityData:  foreignUID already exists!\n");
  }
  else
    records_.Create_Entry(hash, foreignUID, record, link);
  return record;
}

bool ForeignEntityMapper::ForeignEnt_Inquire_Error(unsigned long foreignUID) const
{
  return ForeignEnt_Inquire_ForeignEntityData(foreignUID)->Inquire_Error();
}

Error ForeignEntityMapper::ForeignEnt_Assign_Error(unsigned long foreignUID, bool error)
{
  ForeignEnt_Inquire_ForeignEntityData(foreignUID)->Assign_Error(error);
  return Error::No_errors;
}

// A mask of several bits counts as set as soon as one of them is.
bool ForeignEntityMapper::ForeignEnt_Inquire_Flag(unsigned long foreignUID, EntityFlag flag) const
{
  return (ForeignEnt_Inquire_ForeignEntityData(foreignUID)->Inquire_Flags() & flag) != 0;
}

// Changes only the bits of the flag and keeps the others: with flags 5 and flag 4, switching off
// gives 5 & ~4 = 1, and switching on leaves 5.
Error ForeignEntityMapper::ForeignEnt_Assign_Flag(unsigned long foreignUID, EntityFlag flag, bool on)
{
  ForeignEntityData* const record = ForeignEnt_Inquire_ForeignEntityData(foreignUID);
  record->Assign_Flags(on ? (record->Inquire_Flags() | flag) : (record->Inquire_Flags() & ~flag));
  return Error::No_errors;
}

namespace
{

// Carries the question through the scan's untyped context pointer; it lives on the caller's stack
// for the length of the scan.
struct ExamineContext
{
  ForeignEntityMapper::EntityFlag flag;
  bool value;
  Array<unsigned long>* uids;
};

} // namespace

void ForeignEntityMapper::KeyValuePair_Examine(unsigned long const& uid,
                                               ForeignEntityData* const& record, void* context)
{
  ExamineContext const* const c = static_cast<ExamineContext const*>(context);
  if (!record)
    return;
  // The record at hand answers: no second lookup of the UID during the scan.
  if (c->flag == 0 || ((record->Inquire_Flags() & c->flag) != 0) == c->value)
    c->uids->Append(uid);
}

// Only UIDs that already have a record are met. One that is associated but was never asked about
// is not listed, even when value is false. Flag 0 lists every UID with a record, whatever the
// value.
void ForeignEntityMapper::ForeignEnt_Inquire_AllWithFlag(EntityFlag flag, bool value,
                                                         Array<unsigned long>* uids) const
{
  uids->Clear();
  ExamineContext context{flag, value, uids};
  records_.Scan(&ForeignEntityMapper::KeyValuePair_Examine, &context);
}

Error ForeignEntityMapper::Replace_CopiedNativeEntities() const
{
  Array<unsigned long> uids;
  uidMapper_.Inquire_UIDs(&uids);
  // Backwards, so that an entry moved into slot i by a removal comes from behind it and has been
  // checked already. The flag query also makes a record for each UID that had none.
  for (int i = uids.Size() - 1; i >= 0; i--)
    if (ForeignEnt_Inquire_Flag(uids[i], NOREPLACE_FLAG))
      uids.RemoveUnordered(i);
  return uidMapper_.Replace_CopiedEntities(uids);
}

void ForeignEntityMapper::KeyValuePair_DestroyValue(unsigned long const&,
                                                    ForeignEntityData* const& record, void*)
{
  ForeignEntityData::Destroy(record);
}

} // namespace RQ
