// EntityMapper: records, while an operation copies or rebuilds part of a model, which old
// entity became which new entity (or entities). It is a UIDMapper whose UIDs are entity
// addresses (0: no entity), built with allowUnmappedEntities set (a reference to an
// entity outside the mapper keeps its target) and entities on both sides; every mapped
// entity carries the mapper's attribute of its side, so the mapper follows the entities.
//
// Add_Mapping refuses, with a logged error and false, a pair that would make the mapping
// meaningless: an entity mapped to itself ("EntityMapper::Add_Mapping:  oldEntity and
// newEntity cannot be the same (%p)!"), and a new entity that is already an old one or an
// old entity that is already a new one ("EntityMapper::Add_Mapping:  %s already used by
// the other side of the EntityMapper!" with the entity's text and its mapping). Nothing
// changes on a refusal.
//
// The broadcasts tell the attributes of the old entities what happened, minor old
// entities first, then major ones, each group in registry order:
//   Broadcast_CopyEvents: a CopyEvent from each old entity to each of its new entities
//     (none to itself), the mapper's own copy reactions ignored meanwhile;
//   Replace_Entities: a ReplaceEvent from the first old entity of each group to its first
//     new entity (derived when the new entity is marked modified), the mapper's own replace
//     reactions ignored meanwhile; a group other than 1-to-1 is reported as a warning, and
//     one without new entities is skipped; a new entity without an old one is reported
//     too. It needs a symmetric mapper ("EntityMapper::Replace_Entities:  Cannot use
//     asymmetric mapper!" and Invalid_specification, 2089).
// Both go on after a failing attribute and return the last failure.
//
// Threads: none of its own; a mapper is used by one thread at a time.
#ifndef RQ_OBJECT_ENTITYMAPPER_H
#define RQ_OBJECT_ENTITYMAPPER_H

#include "rq/object/UIDMapper.h"

namespace RQ
{

class EntityMapper : public UIDMapper
{
public:
  // The UID mapper with (multiValued, true, false, symmetric).
  EntityMapper(bool multiValued, bool symmetric);
  // A mapper with the other's options and its pairs (each entity tagged for this mapper).
  EntityMapper(EntityMapper const& other);
  // Unless assigning to itself: the UID mapper's assignment (the options stay).
  EntityMapper& operator=(EntityMapper const& other);
  ~EntityMapper() override;

  using UIDMapper::Remove_Mapping;

  // The pair of the two entities' addresses (either may be null).
  bool Add_Mapping(Entity const* oldEntity, Entity const* newEntity, bool modified);
  // Tags the entities with the mapper's attributes (the new one carrying `modified`) and
  // records the pair, unless it is refused (see above).
  bool Add_Mapping(unsigned long oldUID, unsigned long newUID, bool modified) override;
  bool Remove_Mapping(Entity const* oldEntity, Entity const* newEntity);
  // Takes the entity out of the mapper (its attribute goes); the number of pairs removed,
  // 0 when it is not mapped.
  int Remove_Entity(Entity const* entity);
  bool ReverseContains_Entity(Entity const* entity) const;

  // "Entity %p (%s) - modified = %c": the entity, its description and 'T' or 'F' for its
  // modified mark on that side; for UID 0 a null address, an empty description and 'F'.
  CharString UID_ToCharString(unsigned long uid, bool old) const override;

  Error Broadcast_CopyEvents(bool derived) const;
  Error Replace_Entities() const;

private:
  // The old-side entities, minor ones first, each group in registry order.
  EntityList<Entity> Inquire_OldEntities_MinorFirst() const;
};

} // namespace RQ

#endif
