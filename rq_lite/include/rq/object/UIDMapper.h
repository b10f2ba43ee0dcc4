// UIDMapper: a two-way map of UIDs (unsigned 64-bit values, 0 standing for none). The
// forward table gives each old UID the list of new UIDs it maps to, the reverse table each
// new UID the list of old UIDs that map to it; the two are kept in step.
//
// The UIDs are either numbers standing for entities in a native file, or entity addresses
// (EntityMapper maps old entities to their copies or to the pieces that take their place).
// An entity on an entity side of the mapper carries one EntityMapperAttribute of that
// side, held in one of the mapper's own two registries (one attribute per entity); the
// registries list the entities of each side in order of association.
//
// Options, fixed at construction: multiValued (an old UID may map to several new UIDs),
// allowUnmappedEntities (a reference whose value has no mapping keeps its value),
// plainOldUIDs (the old side holds plain numbers, not entities) and symmetric (the
// mapping is made of groups whose old UIDs all map to the same new UIDs and back). Flags
// that owners set while they work: ignoreCopyEvents (true at construction) and
// ignoreReplaceEvents (false) make the mapper's attributes ignore those events; the
// unresolved and invalid flags record, for Entities_Map_EntityReferences, that a
// reference was mapped to nothing or to an entity of the wrong class (never cleared).
//
// Adding a pair (Add_Mapping): a single-valued mapper first drops old's single pair (and,
// when symmetric, new's single pair); a multi-valued symmetric mapper joins the groups of
// the two UIDs when either is already known; otherwise the pair is appended on both
// sides (a multi-valued mapper without symmetric may hold a pair twice). Maps left empty
// by removals stay: both UIDs remain known.
//
// Lists are handed back through Array pointers and overwritten, never appended to.
// Inconsistencies found while changing the tables are logged as "INTERNAL ERROR:" and
// not repaired.
//
// Threads: no lock of its own; a mapper is used by one thread at a time.
#ifndef RQ_OBJECT_UIDMAPPER_H
#define RQ_OBJECT_UIDMAPPER_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/MemoryChunk.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

class EntityMapperAttribute;
class UIDMapper;

// The list of one UID: the UIDs on the other side, in order of addition, and the place
// of the UID among those of its table (the order in which they were given their maps; a
// map passed to a replacement keeps its place). Maps live in their owner's pool: they are
// made with `new (owner) UIDMap{...}` and freed with Free (a request of another size than
// a map's is logged, "UIDMap::operator new:  Unexpected size!", as information and served
// from the heap).
struct UIDMap
{
  Array<unsigned long> uids;
  UIDMapper const* owner;
  std::uint64_t made;

  // One line per entry, "\tEntry #%d = " with the index from 0, the owner's
  // UID_ToCharString of the entry (`old`: the entries are old UIDs) and "\n".
  CharString ToCharString(bool old) const;

  static void* operator new(std::size_t size, UIDMapper const* owner);
  static void operator delete(void* memory, UIDMapper const* owner);
  // Destroys the map and gives its memory back to its owner's pool.
  static void Free(UIDMap* map);
  struct Deleter
  {
    void operator()(UIDMap* map) const { Free(map); }
  };
};

class UIDMapper
{
public:
  UIDMapper(bool multiValued, bool allowUnmappedEntities, bool plainOldUIDs, bool symmetric);
  // Takes all the other mapper's options and flags, then its pairs as assignment does.
  UIDMapper(UIDMapper const& other);
  // Unless both are the same mapper: Clear, then Unite with the other; the options and
  // flags stay as they are.
  UIDMapper& operator=(UIDMapper const& other);
  // Deletes the reverse registry, then the forward one (with every attribute, each
  // detached from its entity), then the maps.
  virtual ~UIDMapper();

  // Back to no pairs and no attributes, with new registries; options and flags stay.
  void Clear();
  // Back to the state of a new mapper with the same options: the attributes go as the
  // destructor deletes them (the reverse registry's first), then the maps; the tables
  // start afresh and the flags take their initial values. The registries and the pools
  // stay (emptied), so a mapper used for one short operation after another need not be
  // rebuilt each time.
  void Reset();
  // Adds every pair of the other mapper's forward table through this mapper's own
  // (virtual) Add_Mapping with the bool false, its old UIDs in the order they were given
  // their maps and each list in its order, so that a copy lists its entities as the other
  // does whatever their addresses; the number of pairs accepted. UIDs with empty lists
  // are not carried over.
  int Unite(UIDMapper const& other);

  // The UID of an entity: its address.
  static unsigned long Entity_UID(Entity const* entity)
  {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(entity));
  }
  static Entity* UID_Entity(unsigned long uid)
  {
    return reinterpret_cast<Entity*>(static_cast<std::uintptr_t>(uid));
  }

  // Adds the pair; true on success. The base does not use the bool.
  virtual bool Add_Mapping(unsigned long oldUID, unsigned long newUID, bool modified);
  // Removes one occurrence of the pair; false (no message) when old does not map to new.
  bool Remove_Mapping(unsigned long oldUID, unsigned long newUID);
  // Removes an old (new) UID with all its pairs; the number of UIDs it mapped to (from).
  int Remove_UID(unsigned long oldUID);
  int ReverseRemove_UID(unsigned long newUID);
  // Puts the replacement in the old (new) UID's place: it takes the place of the UID in
  // the other side's lists and takes over the UID's map; with `merge` and a replacement
  // that has a map already, the UID's list is appended to the replacement's. The UID
  // leaves its table. Corrupt_entitymap (2108), logged, when the UID has no map, a list
  // of the other side lacks it, or (without merging) the replacement has a map already.
  Error Replace_UID(unsigned long oldUID, unsigned long replacement, bool merge);
  Error ReverseReplace_UID(unsigned long newUID, unsigned long replacement, bool merge);

  // Whether the UID has a map (also an empty one) on that side.
  bool Contains_UID(unsigned long oldUID) const;
  bool ReverseContains_UID(unsigned long newUID) const;
  // Whether the old UID's list holds the new UID (the new UID's list the old UID).
  bool Contains_UID(unsigned long oldUID, unsigned long newUID) const;
  bool ReverseContains_UID(unsigned long newUID, unsigned long oldUID) const;

  // The first UID on the other side, 0 when the UID is 0, unknown or maps to nothing. More
  // than one in a single-valued mapper is logged as an internal error (for the reverse
  // side only when the mapper is symmetric).
  unsigned long Map_UID(unsigned long oldUID) const;
  unsigned long ReverseMap_UID(unsigned long newUID) const;
  // The whole list (empty for 0 or an unknown UID).
  void Map_UID(unsigned long oldUID, Array<unsigned long>* newUIDs) const;
  void ReverseMap_UID(unsigned long newUID, Array<unsigned long>* oldUIDs) const;
  // The UID's siblings (the UIDs of its side that share its group: the other side's list
  // of its first counterpart, itself alone when it maps to nothing) and its own list;
  // a sibling with a different list is logged.
  void Map_UID_Full(unsigned long oldUID, Array<unsigned long>* siblings,
                    Array<unsigned long>* newUIDs) const;
  void ReverseMap_UID_Full(unsigned long newUID, Array<unsigned long>* siblings,
                           Array<unsigned long>* oldUIDs) const;
  // The siblings alone: the other side's list of the UID's first counterpart, or the UID
  // alone when it maps to nothing.
  void Inquire_UID_Siblings(unsigned long oldUID, Array<unsigned long>* siblings) const;
  void ReverseInquire_UID_Siblings(unsigned long newUID, Array<unsigned long>* siblings) const;
  // Every old (new) UID with a map, in table order.
  void Inquire_UIDs(Array<unsigned long>* oldUIDs) const;
  void ReverseInquire_UIDs(Array<unsigned long>* newUIDs) const;

  // "UID %llu"; `old` tells the side the UID stands on (the base ignores it).
  virtual CharString UID_ToCharString(unsigned long uid, bool old) const;
  // The old UID's group and what it maps to ("  %d old Entities:\n", the group's lines,
  // "  map to %d new Entities:\n", the list's lines); the reverse form mirrors it.
  CharString UIDMapping_ToCharString(unsigned long oldUID) const;
  CharString ReverseUIDMapping_ToCharString(unsigned long newUID) const;

  // Logs the whole mapper as information: a rule of 39 minus signs, "EntityUIDMapper %p:"
  // (the old side holds plain numbers) or "EntityMapper %p:", one line per option and
  // flag ("symmetric" left out for plain numbers), then "Mapping[%d] (%p):" with the
  // mapping text of every old UID (a symmetric group once, at its first old UID), then
  // of every new UID that no old UID maps to (numbered on from the old UIDs), and the
  // rule again.
  void Print() const;
  // Consistency checks; they report and change nothing. Check_UID compares one old UID's
  // list with the reverse lists (and, for entities, with the attributes of both sides),
  // the single-valued option and, when symmetric, with its siblings' lists; repeated
  // entries are reported (as an error when symmetric, else as information) without
  // failing. ReverseCheck_UID mirrors it for a new UID. Corrupt_entitymap (2108) on a
  // finding, 0 otherwise (also for a UID without a map). Check_Integrity also compares
  // the numbers of maps and attributes of each side, checks every UID, and prints the
  // mapper when anything was found; the last failure, or 0.
  Error Check_UID(unsigned long oldUID) const;
  Error ReverseCheck_UID(unsigned long newUID) const;
  Error Check_Integrity() const;

  // Ties the entity to this mapper on one side (forward: the old side) and returns its
  // attribute; an entity already tied on that side keeps its attribute untouched. One tied
  // on the other side as well is logged as an internal error (unless the old side holds
  // plain numbers).
  EntityMapperAttribute* Entity_Associate_UIDMapper(Entity const* entity, bool forward,
                                                    bool copied, int generation,
                                                    bool modified) const;
  // The entity's attribute on that side (null when it has none).
  EntityMapperAttribute* Entity_Inquire_Attribute(Entity const* entity, bool forward) const;
  // The marks of that attribute: modified is set (nothing without an attribute); the
  // modified and copied marks are false and the generation 0 without one.
  void Entity_Set_Modified(Entity const* entity, bool forward) const;
  bool Entity_Inquire_Modified(Entity const* entity, bool forward) const;
  bool Entity_Inquire_Copied(Entity const* entity, bool forward) const;
  int Entity_Inquire_Generation(Entity const* entity, bool forward) const;
  // The entities of class T that carry an attribute of that side, in registry order.
  template<class T>
  void Inquire_Entities(bool forward, EntityList<T>* entities) const
  {
    entities->Clear();
    EntityList<Entity> carriers;
    (forward ? forwardRegistry_ : reverseRegistry_)->Inquire_Entities(&carriers);
    for (int i = 0; i < carriers.Size(); i++)
      if (T* const entity = T::Downcast(carriers[i]))
        entities->Append(entity);
  }

  // Replaces the UID that a reference slot holds (written where a T* belongs) by the
  // entity it maps to. True when it maps to a T. Mapped to an object of another class:
  // "UIDMapper::Map_Entity:  Unexpected class for mapped Entity %p (%s) - expecting %s!",
  // a null slot, the invalid flag set, false. Not mapped: false; a non-zero value without
  // allowUnmappedEntities is logged ("UIDMapper::Map_Entity:  Mapping UID %llu to
  // NULL!"), the slot becomes null and the unresolved flag is set; with it the slot keeps
  // its value.
  template<class T>
  bool Map_Entity(T** slot) const
  {
    Object* const object = Map_Value(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(*slot)));
    T* const mapped = Typed<T>(object);
    if (object || !allowUnmappedEntities_)
      *slot = mapped;
    return mapped != nullptr;
  }
  // Re-points a parent reference to the entity its value maps to, as Map_Entity maps a
  // slot. The value is the UID the reference holds after a native read when the old side
  // holds plain numbers (the reference is emptied first), else the entity it points to.
  // An empty reference starts observing the target; otherwise its observer moves to the
  // target, or is deleted when the target is null.
  template<class T>
  bool Map_ParentReference(ParentReference<T>* reference) const
  {
    return Map_MutualReference(reference);
  }
  // The same for any mutual reference (a group's member slot, an instance's Transform).
  template<class AttributeClass, class T>
  bool Map_MutualReference(MutualEntityReference<AttributeClass, T>* reference) const
  {
    unsigned long value;
    if (plainOldUIDs_)
    {
      value = reference->Inquire_EntityUID();
      // Only the number goes: an observer already there is dropped by the assignment
      // below, never orphaned here.
      if (!reference->Inquire_Attribute())
        reference->Assign_Attribute(nullptr);
    }
    else
      value = Entity_UID(reference->Get());
    Object* const object = Map_Value(value);
    T* target = Typed<T>(object);
    // A number kept in place of an entity would be no reference at all.
    if (!object && allowUnmappedEntities_ && !plainOldUIDs_)
      target = reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
    if (target != reference->Get())
      *reference = target;
    return target != nullptr && object != nullptr;
  }

  // Map_EntityReferences of every listed entity with this mapper, in list order. Then
  // Unresolved_entitymap (2106) when a reference was mapped to nothing, else
  // Invalid_entitymap (2107) when one was mapped to the wrong class, else the last
  // non-zero result.
  Error Entities_Map_EntityReferences(EntityList<Entity> const* entities) const;

  bool Inquire_MultiValued() const { return multiValued_; }
  bool Inquire_Symmetric() const { return symmetric_; }
  bool Inquire_AllowUnmappedEntities() const { return allowUnmappedEntities_; }
  bool Inquire_PlainOldUIDs() const { return plainOldUIDs_; }
  bool Inquire_IgnoreCopyEvents() const { return ignoreCopyEvents_; }
  bool Inquire_IgnoreReplaceEvents() const { return ignoreReplaceEvents_; }
  void Assign_IgnoreCopyEvents(bool ignore) const { ignoreCopyEvents_ = ignore; }
  void Assign_IgnoreReplaceEvents(bool ignore) const { ignoreReplaceEvents_ = ignore; }
  // Set by the Map_EntityReferences of reference holders.
  bool Inquire_UnresolvedEntityMaps() const { return unresolvedEntityMaps_; }
  bool Inquire_InvalidEntityMaps() const { return invalidEntityMaps_; }
  void Set_UnresolvedEntityMaps() const { unresolvedEntityMaps_ = true; }
  void Set_InvalidEntityMaps() const { invalidEntityMaps_ = true; }
  // While quiet, values that map to nothing or to the wrong class become null without a
  // message (the flags are still set): for a mapping whose only aim is to leave no number
  // in a reference, as before deleting what a failed read made.
  void Assign_Quiet(bool quiet) { quiet_ = quiet; }
  bool Inquire_Quiet() const { return quiet_; }

protected:
  AttributeRegistry* Inquire_Registry(bool forward) const
  {
    return forward ? forwardRegistry_ : reverseRegistry_;
  }

private:
  using MapPointer = std::unique_ptr<UIDMap, UIDMap::Deleter>;
  using Table = std::unordered_map<unsigned long, MapPointer>;

  // The object a value maps to (null when it maps to nothing, with the unmapped message
  // and flag when allowUnmappedEntities is off and the value is not 0).
  Object* Map_Value(unsigned long value) const;
  // The object as a T; null with the wrong-class message and flag when it is another
  // object.
  template<class T>
  T* Typed(Object* object) const
  {
    if (!object)
      return nullptr;
    T* const typed = T::Downcast(object);
    if (!typed)
      Report_WrongClass(object, T::Static_ClassID());
    return typed;
  }
  void Report_WrongClass(Object* object, ClassID const& expected) const;

  static UIDMap* Find(Table const& table, unsigned long uid);
  // The UID's map in the table, made when it has none; *known tells whether it had one.
  UIDMap* Find_Or_Make(Table& table, unsigned long uid, bool* known);
  // Removes all of `uid`'s pairs on `table`'s side; the shared part of Remove_UID and
  // ReverseRemove_UID. The messages name the operation and the two sides.
  int Remove_Side(Table& table, Table& other, unsigned long uid, bool old);
  Error Replace_Side(Table& table, Table& other, unsigned long uid, unsigned long replacement,
                     bool merge, bool old);
  static void Siblings(Table const& table, Table const& other, unsigned long uid,
                       Array<unsigned long>* siblings);
  void Map_Full(Table const& table, Table const& other, unsigned long uid, bool old,
                Array<unsigned long>* siblings, Array<unsigned long>* list) const;
  CharString Mapping_ToCharString(Table const& table, Table const& other, unsigned long uid,
                                  bool old) const;
  // The shared part of Check_UID and ReverseCheck_UID.
  Error Check_Side(Table const& table, Table const& other, unsigned long uid, bool old) const;
  // The sibling findings of a symmetric mapper for the group of `uid`.
  Error Check_Siblings(unsigned long uid, bool old) const;
  // The old UID's text ("old": true) or the new UID's text, as the messages write them.
  CharString Old_Text(unsigned long uid) const { return UID_ToCharString(uid, true); }
  CharString New_Text(unsigned long uid) const { return UID_ToCharString(uid, false); }

  // The pool of the maps: it outlives both tables.
  mutable MemoryChunk mapPool_;
  Table forwardMaps_;
  Table reverseMaps_;
  // The place the next map made takes in its table (see UIDMap).
  std::uint64_t nextMap_ = 0;
  AttributeRegistry* forwardRegistry_;
  AttributeRegistry* reverseRegistry_;
  bool multiValued_;
  bool symmetric_;
  bool allowUnmappedEntities_;
  bool plainOldUIDs_;
  // Read by the handlers of this mapper's attributes, which other threads' broadcasts
  // call on entities they share with this mapper.
  mutable std::atomic<bool> ignoreCopyEvents_;
  mutable std::atomic<bool> ignoreReplaceEvents_;
  mutable bool unresolvedEntityMaps_;
  mutable bool invalidEntityMaps_;
  bool quiet_ = false;

  friend struct UIDMap;
};

} // namespace RQ

#endif
