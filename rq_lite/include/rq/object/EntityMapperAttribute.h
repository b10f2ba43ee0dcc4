// EntityMapperAttribute: ties one entity to one side of one UIDMapper (forward: the entity
// stands as an old UID; otherwise as a new UID). The mapper makes these attributes in its
// own two registries (Entity_Associate_UIDMapper) and deletes them with the registries.
// Class name "EntityMapperAttribute", parent UnsharedAttribute; description "Entity
// Mapper Attribute".
//
// Marks for the mapper's users: modified (the entity was changed while mapped), copied
// (it was copied while mapped) and generation (copy steps from the entity first mapped).
//
// Reactions (Add_Mapping always through the mapper's own, virtual, operation with the
// bool false, so each kind of mapper applies its rules):
//   change, transform: set modified; 0.
//   delete: the entity leaves its side of the mapper (Remove_UID or ReverseRemove_UID),
//     then the attribute deletes itself; 0.
//   split: set modified; unless the mapper is single-valued and the attribute is a
//     reverse one or the mapper symmetric, the new piece is tied on this side (this
//     attribute's copied and generation, modified set) and gets the split entity's pairs
//     (an empty map of its own when the split entity maps to nothing); 0.
//   copy: nothing while the mapper ignores copy events. Otherwise copied is set; then,
//     with the same exception as the split, the copy is tied (generation + 1, modified
//     when the source's is or the copy is derived) and gets the source's pairs. A copy
//     that has pairs on this side already: "INTERNAL ERROR:  EntityMapperAttribute::
//     Handle_CopyEvent:  Bypassing Entity %p (%s) with existing forward (reverse)
//     mapping!" and Corrupt_entitymap (2108).
//   replace: nothing while the mapper ignores replace events, or when both entities are
//     known to it. Otherwise (modified set by a derived event) the attribute moves to the
//     other entity and that entity's UID takes this one's place (Replace_UID or
//     ReverseReplace_UID, without merging); its result.
//   merge: set modified; 0 on the entity that remains. On the entity merged away: when
//     the remaining entity stands on the other side, the delete reaction; otherwise the
//     remaining entity is tied on this side (modified set), a symmetric mapper first joins
//     it to the merged entity's group, pairs that both share are dropped from the merged
//     entity, whose remaining pairs are merged into the remaining entity's (Replace_UID
//     with merging); the attribute deletes itself. The replacement's error, else
//     Corrupt_entitymap when a shared pair could not be dropped, else 0.
//   An event naming neither entity of the attribute is rejected ("INTERNAL ERROR:
//   EntityMapperAttribute::Handle_ReplaceEvent (Handle_MergeEvent):  Attribute %p (%s)
//   not tied to Event!" with the event's line) with Invalid_event (2098).
#ifndef RQ_OBJECT_ENTITYMAPPERATTRIBUTE_H
#define RQ_OBJECT_ENTITYMAPPERATTRIBUTE_H

#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class UIDMapper;

class EntityMapperAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EntityMapperAttribute)

public:
  // Enters the registry's ring, attaches to the entity, with the modified mark given
  // (made through UnsharedAttribute::Create, whole before other threads can see it).
  EntityMapperAttribute(AttributeRegistry* registry, Entity* entity, UIDMapper* mapper,
                        bool forward, bool copied, int generation, bool modified);
  ~EntityMapperAttribute() override;

  char const* Inquire_Description() const override;

  UIDMapper* Inquire_Mapper() const { return mapper_; }
  bool Inquire_Forward() const { return forward_; }
  bool Inquire_Modified() const { return modified_; }
  void Assign_Modified(bool modified) { modified_ = modified; }
  bool Inquire_Copied() const { return copied_; }
  void Assign_Copied(bool copied) { copied_ = copied; }
  int Inquire_Generation() const { return generation_; }

  // True while the mapper ignores copy events (the copy reaction then does nothing): the
  // copier's own mappers always do; a mapper that follows copies is written by them.
  bool Inquire_CopyReactionLocal() const override;

protected:
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;
  Error Handle_CopyEvent(CopyEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

private:
  // True when a second entity may not share the mapping on this side: a single-valued
  // mapper, with a reverse attribute or a symmetric mapper.
  bool Single_OnThisSide() const;
  // Gives `target` the pairs of `source` on this side: (target, v) for each new UID v of
  // a forward source, (o, target) for each old UID o of a reverse one; the pair with 0
  // when the source has none.
  void Add_PairsLike(Entity const* source, Entity const* target) const;

  UIDMapper* mapper_;
  bool forward_;
  bool modified_;
  bool copied_;
  int generation_;
};

} // namespace RQ

#endif
