// EntitySupportScanner: the support closure walk, its reclassification of skipped major
// entities, and the reverse queries over mutual reference observers.
#include "rq/object/EntitySupportScanner.h"

#include "rq/base/CharString.h"
#include "rq/object/ChildReference.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MutualEntityReference.h"
#include "rq/object/ParentReference.h"
#include "rq/object/PrivateSupportEntityReference.h"
#include "rq/object/WeaklyBindingParentReference.h"

namespace RQ
{

namespace
{

// Walks the entities that a set of start entities rests on and sorts them into ordinary support,
// private support and majors set aside. The scanner passes itself to an entity's
// Scan_SupportEntities, and what arrives through Scan_Parent, Scan_Child and
// Scan_PrivateSupportEntity is filtered by relation type, marked in scanned_ and, in a recursive
// scan, walked in turn. Reclassify_UnshareableSupportEntities runs after that walk and moves
// majors back into support when their own closure touches it. A scanner is usable only once
// Inquire_Valid has answered true. The static queries at the end run the other way, from an entity
// to the owners of the observers on it.
constexpr int CHILD_BITS = 0x00F;
// The three masks share no bit, so a type can open each route by itself. A type of 0x030, for
// instance, gives 0x030 & 0x0F0 = 0x030 but 0x030 & 0x00F = 0: parents are followed and children
// are not.
constexpr int PARENT_BITS = 0x0F0;
constexpr int PRIVATE_BITS = 0xF00;

} // namespace

// The start entities count as scanned from the outset, so one of them reached through another is
// neither listed as support nor set aside. valid_ turns true only when both sets have a marker.
EntitySupportScanner::EntitySupportScanner(EntityList<Entity> const& entities, RelationType type,
                                           bool recursive, bool setMajorsAside)
  : relationType_(type), recursive_(recursive), setMajorsAside_(setMajorsAside), valid_(false)
{
  scanned_ = std::make_unique<EntitySet<Entity>>();
  // Returning here leaves skipped_ null, which is why callers must test Inquire_Valid before
  // anything touches that set.
  if (scanned_->Inquire_Marker() == 0)
    return;
  scanned_->Insert(entities);
  skipped_ = std::make_unique<EntitySet<Entity>>();
  valid_ = skipped_->Inquire_Marker() != 0;
}

// The sets clear their marks and give their markers back.
EntitySupportScanner::~EntitySupportScanner() = default;

// A failing entity does not stop the others. The last error met is the one returned, and support
// gathered on the way is kept.
Error EntitySupportScanner::Scan_Entities(EntityList<Entity> const& entities)
{
  Error result = Error::No_errors;
  for (int i = 0; i < entities.Size(); i++)
  {
    Entity const* const entity = entities[i];
    if (!entity)
      continue;
    Error const scan = entity->Scan_SupportEntities(this);
    if (scan != Error::No_errors)
      result = scan;
  }
  return result;
}

// Full closure behind both public list queries. Passing a skipped list is what switches the
// setting aside of majors on; without one, majors are walked like other support. The output lists
// must not be the same object as entities, because they are cleared before the walk reads it.
Error EntitySupportScanner::Inquire_Closure(EntityList<Entity> const& entities,
                                            RelationType type, EntityList<Entity>& support,
                                            EntityList<Entity>* skipped,
                                            EntityList<Entity>* privateSupport)
{
  EntitySupportScanner scanner(entities, type, true, skipped != nullptr);
  support.Clear();
  if (privateSupport)
    privateSupport->Clear();
  if (skipped)
    skipped->Clear();
  // The outputs are already empty at this point, so a caller never sees old contents after this
  // failure.
  if (!scanner.Inquire_Valid())
    return Error::General_unknown;
  Error const scan = scanner.Scan_Entities(entities);
  // Runs even after a failed scan, on whatever was gathered. With no skipped list the set is empty
  // and the call ends at once.
  Error const reclassify = scanner.Reclassify_UnshareableSupportEntities();
  support = scanner.support_;
  if (privateSupport)
    *privateSupport = scanner.private_;
  if (skipped)
    *skipped = scanner.skipped_->Entities();
  // The lists are filled in either case; when both steps fail, the reclassification error hides
  // the scan error.
  if (reclassify != Error::No_errors)
    return reclassify;
  return scan;
}

Error EntitySupportScanner::Entities_Inquire_SupportEntities(EntityList<Entity> const& entities,
                                                             RelationType type,
                                                             EntityList<Entity>& support,
                                                             EntityList<Entity>* skipped)
{
  return Inquire_Closure(entities, type, support, skipped, nullptr);
}

Error EntitySupportScanner::Entities_Inquire_SupportEntitiesIncludingPrivate(
  EntityList<Entity> const& entities, EntityList<Entity>& support, EntityList<Entity>* skipped,
  EntityList<Entity>& privateSupport)
{
  return Inquire_Closure(entities, Relation_All, support, skipped, &privateSupport);
}

// One step only: the scanner is not recursive, so Take lists a related entity without walking it.
// Private support lands in private_ and is not returned here.
Error EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(Entity const* entity,
                                                                    RelationType type,
                                                                    EntityList<Entity>& support)
{
  EntityList<Entity> start;
  start.Append(const_cast<Entity*>(entity));
  EntitySupportScanner scanner(start, type, false, false);
  support.Clear();
  if (!scanner.Inquire_Valid())
    return Error::General_unknown;
  // A null entity gives an empty list and no error.
  Error const scan = entity ? entity->Scan_SupportEntities(&scanner) : Error::No_errors;
  support = scanner.support_;
  return scan;
}

// A failed scan answers false, since an empty list then proves nothing. A null entity has no
// parents to list and so counts as an orphan.
bool EntitySupportScanner::Entity_Inquire_Orphan(Entity const* entity)
{
  EntityList<Entity> parents;
  Error const scan = Entity_Inquire_ImmediateSupportEntities(entity, Relation_Parents, parents);
  return scan == Error::No_errors && parents.IsEmpty();
}

Error EntitySupportScanner::Entities_Inquire_MajorEntities(EntityList<Entity> const* entities,
                                                           EntityList<Entity>* majors)
{
  if (!majors)
    return Error::No_errors;
  // Cleared before entities is read, so the two lists must be different objects.
  majors->Clear();
  if (!entities)
    return Error::No_errors;
  for (int i = 0; i < entities->Size(); i++)
  {
    Entity* const entity = (*entities)[i];
    if (entity && entity->Is_Major())
      majors->Append(entity);
  }
  return Error::No_errors;
}

// The order of the tests matters: an entity already scanned is never set aside afterwards. One set
// aside is not marked as scanned and its own support is not walked, so another route may still
// bring it into support.
Error EntitySupportScanner::Scan_Related(Entity const* entity, bool major)
{
  if (!entity || scanned_->Contains(entity))
    return Error::No_errors;
  if (setMajorsAside_ && major)
  {
    skipped_->Insert(entity);
    return Error::No_errors;
  }
  return Take(entity, support_);
}

Error EntitySupportScanner::Take(Entity const* entity, EntityList<Entity>& into)
{
  // Marked before the descent, which is what ends cycles: if A leads to B and B back to A, the
  // second arrival at A finds the mark and returns.
  scanned_->Insert(entity);
  into.Append(const_cast<Entity*>(entity));
  return recursive_ ? entity->Scan_SupportEntities(this) : Error::No_errors;
}

// neverMajor outranks both forceMajor and the entity's own state, so a major parent passed with
// neverMajor is followed even while majors are being set aside.
Error EntitySupportScanner::Scan_Parent(Entity const* entity, bool forceMajor, bool neverMajor)
{
  if (!(relationType_ & PARENT_BITS) || !entity)
    return Error::No_errors;
  return Scan_Related(entity, (entity->Is_Major() || forceMajor) && !neverMajor);
}

Error EntitySupportScanner::Scan_Child(Entity const* entity)
{
  if (!(relationType_ & CHILD_BITS) || !entity)
    return Error::No_errors;
  return Scan_Related(entity, entity->Is_Major());
}

// Majors are not set aside on this route. In a recursive scan the private entity is walked too,
// and parents and children found from it go to support_, not private_.
Error EntitySupportScanner::Scan_PrivateSupportEntity(Entity const* entity)
{
  if (!(relationType_ & PRIVATE_BITS) || !entity || scanned_->Contains(entity))
    return Error::No_errors;
  return Take(entity, private_);
}

// A major set aside can stay so only if its own closure has no entity in common with scanned_. Say
// A is the start, C is in support and major B was set aside: if walking B reaches C, B moves into
// support with what it rests on. That enlarges scanned_ and may set further majors aside, so the
// test repeats until nothing overlaps.
Error EntitySupportScanner::Reclassify_UnshareableSupportEntities()
{
  Error result = Error::No_errors;
  for (;;)
  {
    // A copy, because Rescan_UnshareableSupportEntity changes skipped_ while the loop below runs.
    EntityList<Entity> const snapshot = skipped_->Entities();
    bool failed = false;
    // One walk over all skipped entities settles the usual end of the loop; they are tested singly
    // only when this one finds an overlap.
    if (!Inquire_OverlapsEntitiesWithSupport(snapshot, &failed))
      return failed ? Error::General_unknown : result;
    if (failed)
      return Error::General_unknown;
    bool found = false;
    for (int i = 0; i < snapshot.Size(); i++)
    {
      EntityList<Entity> single;
      single.Append(snapshot[i]);
      if (!Inquire_OverlapsEntitiesWithSupport(single, &failed))
        continue;
      if (failed)
        return Error::General_unknown;
      Error const rescan = Rescan_UnshareableSupportEntity(snapshot[i]);
      if (rescan != Error::No_errors)
        result = rescan;
      found = true;
    }
    // The joint walk reported an overlap but no single entity did. Without this exit the outer
    // loop would repeat with nothing changed.
    if (!found)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  EntitySupportScanner::Reclassify_UnshareableSupportEntities:  "
                            "Unable to find offensive skipped Entity!\n");
      return Error::Invalid_entity;
    }
  }
}

// True means "treat as overlapping", not that a shared entity was surely found: a failed walk also
// answers true. Only a missing marker sets failed as well, which makes the caller give up.
bool EntitySupportScanner::Inquire_OverlapsEntitiesWithSupport(EntityList<Entity> const& entities,
                                                               bool* failed) const
{
  if (entities.IsEmpty())
    return false;
  // Follows all relations and sets no majors aside, whatever this scanner was asked for.
  EntitySupportScanner second(entities, Relation_All, true, false);
  if (!second.Inquire_Valid())
  {
    // Without markers the second scan cannot tell what it has seen: no walk.
    ErrorLogger::LogError(
      "EntitySupportScanner::Inquire_OverlapsEntitiesWithSupport:  Failure to scan support!\n");
    *failed = true;
    return true;
  }
  if (second.Scan_Entities(entities) != Error::No_errors)
  {
    ErrorLogger::LogError(
      "EntitySupportScanner::Inquire_OverlapsEntitiesWithSupport:  Failure to scan support!\n");
    return true;
  }
  // Includes the entities the second scan started from, so a skipped entity that is itself in
  // scanned_ overlaps too.
  EntityList<Entity> const reached = second.scanned_->Entities();
  for (int i = 0; i < reached.Size(); i++)
    if (scanned_->Contains(reached[i]))
      return true;
  return false;
}

Error EntitySupportScanner::Rescan_UnshareableSupportEntity(Entity const* entity)
{
  if (!skipped_->Contains(entity))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  EntitySupportScanner::Rescan_UnshareableSupportEntity:  "
                          "Entity not listed as skipped!\n");
    return Error::Invalid_entity;
  }
  skipped_->Remove(entity);
  // It may have been set aside on one route and taken on another, as private support for example.
  // Then leaving skipped_ is enough, and a second Take would list it twice.
  if (scanned_->Contains(entity))
    return Error::No_errors;
  return Take(entity, support_);
}

// Knows single relations and a few named groups, not free combinations of bits; any other value is
// logged.
ClassID EntitySupportScanner::RelationType_To_ClassID(RelationType type)
{
  switch (type)
  {
  case Relation_Child:
    return ChildReferenceAttribute::Static_ClassID();
  case Relation_WeakChild:
    return WeaklyBindingChildReferenceAttribute::Static_ClassID();
  case Relation_Parent:
  case Relation_Parents:
    return ParentReferenceAttribute::Static_ClassID();
  case Relation_PrivateSupport:
    return PrivateSupportEntityReferenceAttribute::Static_ClassID();
  case Relation_All:
    return MutualEntityReferenceAttribute::Static_ClassID();
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "EntitySupportScanner::RelationType_To_ClassID:  Unexpected RelationType (%d)!\n",
    static_cast<int>(type)));
  return ClassID();
}

namespace
{

// Calls `visit` with the owner of each mutual observer of the class on the entity's
// chain, in chain order, until it answers true. Each lookup locks the element it starts
// from (the entity, then the observer found last).
template<class Visit>
void ForEach_ReferencingEntity(Entity const* entity, ClassID const& attributeClassID, Visit visit)
{
  if (!entity || attributeClassID.Inquire_Undefined())
    return;
  Entity const* position = entity;
  while (Attribute* const found = position->InquireByClassID_FirstAttribute(attributeClassID))
  {
    // An observer without an owner is passed over, but the search still moves on from it.
    MutualEntityReferenceAttribute const* const observer =
      MutualEntityReferenceAttribute::Downcast(found);
    Entity* const owner = observer ? observer->Inquire_ReferencingEntity() : nullptr;
    if (owner && visit(owner))
      return;
    // The next lookup starts from this observer, so visit must not delete it when it answers
    // false.
    position = found;
  }
}

} // namespace

Entity* EntitySupportScanner::Entity_Inquire_FirstReferencingEntity(Entity const* entity,
                                                                    ClassID attributeClassID,
                                                                    ClassID entityClassID)
{
  Entity* first = nullptr;
  ForEach_ReferencingEntity(entity, attributeClassID, [&](Entity* owner) {
    if (!owner->Is_InClassID(entityClassID))
      return false;
    first = owner;
    return true;
  });
  return first;
}

// An owner is appended once per matching observer; repeats are not filtered here.
void EntitySupportScanner::Entity_Inquire_ReferencingEntities(Entity const* entity,
                                                              ClassID attributeClassID,
                                                              ClassID entityClassID,
                                                              EntityList<Entity>& referencing)
{
  referencing.Clear();
  ForEach_ReferencingEntity(entity, attributeClassID, [&](Entity* owner) {
    if (owner->Is_InClassID(entityClassID))
      referencing.Append(owner);
    return false;
  });
}

// Owners handed to the visitor are never null, so a null referencing entity gives false.
bool EntitySupportScanner::Entity_Inquire_ReferencedByEntity(Entity const* entity,
                                                             ClassID attributeClassID,
                                                             Entity const* referencing)
{
  bool found = false;
  ForEach_ReferencingEntity(entity, attributeClassID, [&](Entity* owner) {
    found = owner == referencing;
    return found;
  });
  return found;
}

Entity* EntitySupportScanner::Entity_Inquire_FirstReferencingEntity(Entity const* entity,
                                                                    RelationType type,
                                                                    ClassID entityClassID)
{
  return Entity_Inquire_FirstReferencingEntity(entity, RelationType_To_ClassID(type),
                                               entityClassID);
}

void EntitySupportScanner::Entity_Inquire_ReferencingEntities(Entity const* entity,
                                                              RelationType type,
                                                              ClassID entityClassID,
                                                              EntityList<Entity>& referencing)
{
  Entity_Inquire_ReferencingEntities(entity, RelationType_To_ClassID(type), entityClassID,
                                     referencing);
}

bool EntitySupportScanner::Entity_Inquire_ReferencedByEntity(Entity const* entity,
                                                             RelationType type,
                                                             Entity const* referencing)
{
  return Entity_Inquire_ReferencedByEntity(entity, RelationType_To_ClassID(type), referencing);
}

// Passing the class of Entity itself leaves the choice to the observer class alone. The result is
// null when no private support observer has an owner.
Entity* EntitySupportScanner::Entity_Inquire_Private(Entity const* entity)
{
  return Entity_Inquire_FirstReferencingEntity(
    entity, PrivateSupportEntityReferenceAttribute::Static_ClassID(), Entity::Static_ClassID());
}

} // namespace RQ
