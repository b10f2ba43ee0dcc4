// EntityUIDMapper: the UID mapper whose old side holds plain numbers and whose new side
// holds entities; it says which entity (or entities) a number stands for. Built on the
// UID mapper with (multiValued, allowUnmappedEntities false, plainOldUIDs true,
// symmetric false): only the entities carry attributes (reverse EntityMapperAttributes),
// which keep the numbers in step when an entity is deleted (it leaves every number),
// replaced (its numbers pass to the new entity) or, with copy events on, copied (the copy
// joins its source's numbers, its generation one higher, the source marked copied).
//
// Users: the native file writer and reader (single-valued: one number per entity), and
// the foreign entity mapper (multi-valued, copy events on), which afterwards puts the
// copies made while repairing imported entities in the place of their sources
// (Replace_CopiedEntities).
//
// Texts: an old UID is "UID %llu"; an entity is "Entity %p (%s) - gen = %d, copied = %c"
// with its generation and copied mark (null: a null address, an empty description, 0,
// 'F'). The dump names the mapper "EntityUIDMapper" and has no "symmetric" line.
//
// Errors are logged as errors, except the replacement count
// ("++++++++++++ Replaced %d copied Entities ++++++++++++"), which is information.
//
// Threads: no lock of its own; a mapper is used by one thread at a time.
#ifndef RQ_OBJECT_ENTITYUIDMAPPER_H
#define RQ_OBJECT_ENTITYUIDMAPPER_H

#include "rq/object/UIDMapper.h"

namespace RQ
{

class EntityUIDMapper : public UIDMapper
{
public:
  explicit EntityUIDMapper(bool multiValued);
  // The other's multiValued option, then its pairs (each entity tied to this mapper).
  EntityUIDMapper(EntityUIDMapper const& other);
  // Unless assigning to itself: the UID mapper's assignment (clear, then unite).
  EntityUIDMapper& operator=(EntityUIDMapper const& other);
  ~EntityUIDMapper() override;

  // Ties the entity (when not null) to the new side (generation 1 when the bool is set,
  // else 0; not copied, not modified), then adds the pair; the base's result.
  bool Add_Mapping(unsigned long uid, unsigned long entity, bool generation) override;
  CharString UID_ToCharString(unsigned long uid, bool old) const override;

  bool UID_Associate_Entity(unsigned long uid, Entity const* entity);
  // Associates each listed entity in order; the number of associations that succeeded.
  int UID_Associate_Entities(unsigned long uid, EntityList<Entity> const* entities);
  // Removes the pair; the entity keeps its attribute.
  bool UID_Unassociate_Entity(unsigned long uid, Entity const* entity);
  using UIDMapper::Remove_UID;
  // Takes the entity out of the mapper (its attribute goes, then its pairs); the number
  // of numbers it had, 0 when it carries no attribute of this mapper.
  int Remove_Entity(Entity const* entity);
  using UIDMapper::Inquire_UIDs;

  // The first entity of the number as a T; null when unmapped, or (logged, "EntityUIDMapper::
  // UID_Inquire_Entity:  Unexpected mapped Entity %p (%s) - expecting %s!") of another
  // class.
  template<class T>
  T* UID_Inquire_Entity(unsigned long uid) const
  {
    unsigned long const mapped = Map_UID(uid);
    if (mapped == 0)
      return nullptr;
    Entity* const entity = UID_Entity(mapped);
    T* const typed = T::Downcast(entity);
    if (!typed)
      Report_Unexpected("UID_Inquire_Entity", entity, T::Static_ClassID());
    return typed;
  }
  // Every entity of the number that is a T, in order; the others are left out, each
  // logged ("EntityUIDMapper::UID_Inquire_Entities:  Unexpected mapped Entity ...").
  template<class T>
  void UID_Inquire_Entities(unsigned long uid, EntityList<T>* entities) const
  {
    entities->Clear();
    Array<unsigned long> uids;
    Map_UID(uid, &uids);
    for (int i = 0; i < uids.Size(); i++)
    {
      Entity* const entity = UID_Entity(uids[i]);
      if (T* const typed = T::Downcast(entity))
        entities->Append(typed);
      else
        Report_Unexpected("UID_Inquire_Entities", entity, T::Static_ClassID());
    }
  }

  // Puts the replacements in the entity's place, following the entity through replace
  // events while it works: it leaves its database and groups, where the replacements
  // take its place, and is deleted unless something binds it. 0 for a null entity; else
  // the last failure of the detaching and attaching.
  Error Replace_CopiedEntity(Entity* entity, EntityList<Entity>* replacements) const;
  // For one number: its first entity marked copied is replaced by the number's unmarked
  // entities (its copies); every further marked entity is replaced by nothing. *replaced
  // tells whether a replacement took place. The replacement's failure, else the last of
  // the others, else 0.
  Error Replace_CopiedEntity(unsigned long uid, bool* replaced) const;
  // The same for every listed number; the count of numbers replaced is logged as
  // information when it is not 0. The last failure, or 0.
  Error Replace_CopiedEntities(Array<unsigned long> uids) const;

private:
  void Report_Unexpected(char const* operation, Entity const* entity, ClassID const& expected) const;
};

} // namespace RQ

#endif
