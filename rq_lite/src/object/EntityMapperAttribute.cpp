// EntityMapperAttribute: the marks of a mapped entity and its reactions to events.
#include "rq/object/EntityMapperAttribute.h"

#include "rq/object/CopyEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// Marks an entity as belonging to one side of a mapper and keeps the mapper's pairs in step with
// what happens to that entity. The handlers look up the entity's partners from the side given by
// forward_, then add, move or remove pairs through mapper_, which must still exist whenever an
// event arrives. Deletion, and a merge in which the marked entity dies, end with the mark
// destroying itself. While the mapper ignores copy or replace events, the matching handler does
// nothing.
RQ_DEFINE_CLASSID(EntityMapperAttribute, UnsharedAttribute)

namespace
{

// The UIDs on the other side of the mapper that `uid` maps to, seen from the given side.
Array<unsigned long> Counterparts(UIDMapper const* mapper, bool forward, unsigned long uid)
{
  Array<unsigned long> uids;
  if (forward)
    mapper->Map_UID(uid, &uids);
  else
    mapper->ReverseMap_UID(uid, &uids);
  return uids;
}

// Adds the pair of `uid` on the given side and `counterpart` on the other.
bool Add_Pair(UIDMapper* mapper, bool forward, unsigned long uid, unsigned long counterpart)
{
  return forward ? mapper->Add_Mapping(uid, counterpart, false)
                 : mapper->Add_Mapping(counterpart, uid, false);
}

} // namespace

EntityMapperAttribute::EntityMapperAttribute(AttributeRegistry* registry, Entity* entity,
                                             UIDMapper* mapper, bool forward, bool copied,
                                             int generation, bool modified)
  : UnsharedAttribute(registry, entity), mapper_(mapper), forward_(forward), modified_(modified),
    copied_(copied), generation_(generation)
{
}

EntityMapperAttribute::~EntityMapperAttribute() = default;

char const* EntityMapperAttribute::Inquire_Description() const
{
  return "Entity Mapper Attribute";
}

Error EntityMapperAttribute::Handle_ChangeEvent(ChangeEvent const*)
{
  modified_ = true;
  return Error::No_errors;
}

// The merge handler calls this too. The pairs go first, since the mapper pointer and the side are
// fields of the mark that Destroy ends.
Error EntityMapperAttribute::Handle_DeleteEvent(DeleteEvent const* event)
{
  unsigned long const uid = UIDMapper::Entity_UID(event->Inquire_Entity());
  if (forward_)
    mapper_->Remove_UID(uid);
  else
    mapper_->ReverseRemove_UID(uid);
  Destroy(this);
  return Error::No_errors;
}

// True when a further entity on this side could not share the same partner. In a single-valued
// mapper an old entity has one target, so a second new entity finds no room. Two old entities may
// still share a target unless the mapper is symmetric, so the old side of an asymmetric one gives
// false.
bool EntityMapperAttribute::Single_OnThisSide() const
{
  return !mapper_->Inquire_MultiValued() && (!forward_ || mapper_->Inquire_Symmetric());
}

// Gives the target the same partners as the source. A source without partners yields a pair with
// 0, so the target is entered as unmapped instead of being left out.
void EntityMapperAttribute::Add_PairsLike(Entity const* source, Entity const* target) const
{
  unsigned long const to = UIDMapper::Entity_UID(target);
  Array<unsigned long> counterparts = Counterparts(mapper_, forward_, UIDMapper::Entity_UID(source));
  if (counterparts.IsEmpty())
    counterparts.Append(0);
  for (int i = 0; i < counterparts.Size(); i++)
    Add_Pair(mapper_, forward_, to, counterparts[i]);
}

Error EntityMapperAttribute::Handle_SplitEvent(SplitEvent const* event)
{
  modified_ = true;
  // The piece cannot share the partner here, so the mapper does not take it in and the split only
  // counts as a modification.
  if (Single_OnThisSide())
    return Error::No_errors;
  Entity* const piece = event->Inquire_NewEntity();
  mapper_->Entity_Associate_UIDMapper(piece, forward_, copied_, generation_, true);
  Add_PairsLike(event->Inquire_Entity(), piece);
  return Error::No_errors;
}

bool EntityMapperAttribute::Inquire_CopyReactionLocal() const
{
  return mapper_->Inquire_IgnoreCopyEvents();
}

Error EntityMapperAttribute::Handle_CopyEvent(CopyEvent const* event)
{
  if (mapper_->Inquire_IgnoreCopyEvents())
    return Error::No_errors;
  copied_ = true;
  if (Single_OnThisSide())
    return Error::No_errors;
  Entity* const copy = event->Inquire_NewEntity();
  // The copy's mark starts as not copied and one generation on: a copy of a generation 0 entity
  // gets 1, and a copy of that copy gets 2. It counts as modified if the source was or if the
  // event is derived.
  mapper_->Entity_Associate_UIDMapper(copy, forward_, false, generation_ + 1,
                                      modified_ || event->Inquire_Derived());
  unsigned long const uid = UIDMapper::Entity_UID(copy);
  // The copy must arrive without partners, or those of the source would be mixed with its own.
  if ((forward_ ? mapper_->Map_UID(uid) : mapper_->ReverseMap_UID(uid)) != 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  EntityMapperAttribute::Handle_CopyEvent:  Bypassing Entity %p (%s) with "
      "existing %s mapping!\n",
      static_cast<void*>(copy), copy->Inquire_Description(), forward_ ? "forward" : "reverse"));
    return Error::Corrupt_entitymap;
  }
  Add_PairsLike(event->Inquire_Entity(), copy);
  return Error::No_errors;
}

Error EntityMapperAttribute::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  if (mapper_->Inquire_IgnoreReplaceEvents())
    return Error::No_errors;
  Entity* const oldEntity = event->Inquire_Entity();
  Entity* const newEntity = event->Inquire_NewEntity();
  auto const known = [this](Entity const* entity) {
    unsigned long const uid = UIDMapper::Entity_UID(entity);
    return mapper_->ReverseContains_UID(uid) ||
           (!mapper_->Inquire_PlainOldUIDs() && mapper_->Contains_UID(uid));
  };
  // With both entities already in the mapper, neither can take over the other's place, so the
  // pairs stay as they are.
  if (known(oldEntity) && known(newEntity))
    return Error::No_errors;
  if (event->Inquire_Derived())
    modified_ = true;
  // The event may name the marked entity as old or as new; the mark moves to the other one in
  // either case.
  Entity* const carrier = Inquire_FirstEntity();
  Entity* other;
  if (carrier && carrier == oldEntity)
    other = newEntity;
  else if (carrier && carrier == newEntity)
    other = oldEntity;
  else
    return Reject_Event("EntityMapperAttribute::Handle_ReplaceEvent", event);
  // The mark moves before the pairs, so a refused transfer returns with the pairs untouched.
  // carrier was read earlier and still names the entity left behind.
  Error const moved = Transfer_Entity(other);
  if (moved != Error::No_errors)
    return moved;
  unsigned long const from = UIDMapper::Entity_UID(carrier);
  unsigned long const to = UIDMapper::Entity_UID(other);
  return forward_ ? mapper_->Replace_UID(from, to, false)
                  : mapper_->ReverseReplace_UID(from, to, false);
}

Error EntityMapperAttribute::Handle_MergeEvent(MergeEvent const* event)
{
  modified_ = true;
  Entity* const survivor = event->Inquire_Entity();
  Entity* const dying = event->Inquire_DyingEntity();
  Entity* const carrier = Inquire_FirstEntity();
  // The survivor's mark only notes the change; moving the pairs is left to the mark of the dying
  // entity.
  if (carrier && carrier == survivor)
    return Error::No_errors;
  if (!carrier || carrier != dying)
    return Reject_Event("EntityMapperAttribute::Handle_MergeEvent", event);
  // The survivor already stands on the opposite side and cannot be on both, so the dying entity's
  // pairs are dropped as in a deletion.
  if (!mapper_->Inquire_PlainOldUIDs() && mapper_->Entity_Inquire_Attribute(survivor, !forward_))
  {
    DeleteEvent const deletion(dying);
    return Handle_DeleteEvent(&deletion);
  }
  UIDMapper* const mapper = mapper_;
  bool const forward = forward_;
  mapper->Entity_Associate_UIDMapper(survivor, forward, copied_, generation_, true);
  unsigned long const first = UIDMapper::Entity_UID(survivor);
  unsigned long const second = UIDMapper::Entity_UID(dying);
  Array<unsigned long> merged = Counterparts(mapper, forward, second);
  // Links the survivor to the dying entity's first partner. The new pair can change what the dying
  // entity maps to, so its partners are read again.
  if (!merged.IsEmpty() && mapper->Inquire_Symmetric())
  {
    Add_Pair(mapper, forward, first, merged[0]);
    merged = Counterparts(mapper, forward, second);
  }
  Error dropped;
  Array<unsigned long> const kept = Counterparts(mapper, forward, first);
  // Partners held by both are first taken from the dying entity, so the replacement does not carry
  // over a pair the survivor has. In an asymmetric mapper, a survivor with X and a dying entity
  // with X and Y leave only Y to move.
  if (!merged.IsEmpty() && !kept.IsEmpty())
    for (int i = 0; i < merged.Size(); i++)
    {
      if (kept.IndexOf(merged[i]) < 0)
        continue;
      bool const removed = forward ? mapper->Remove_Mapping(second, merged[i])
                                   : mapper->Remove_Mapping(merged[i], second);
      if (!removed)
        dropped = Error::Corrupt_entitymap;
    }
  Error const replaced = forward ? mapper->Replace_UID(second, first, true)
                                 : mapper->ReverseReplace_UID(second, first, true);
  // The mark ends here, so the return below uses locals only; an error of the replacement comes
  // before one of the removals.
  Destroy(this);
  return replaced != Error::No_errors ? replaced : dropped;
}

} // namespace RQ
