// EntityReference<T>: the plain reference, whose observer EntityReferenceAttribute does
// not bind its target. Deleting the target is allowed: the observer deletes itself and
// the reference reads null. Dropping the reference leaves the target alone.
//
// EntityReferenceAttribute (declared outside namespace RQ): the plain observer, an
// unshared attribute on the target. Class name "EntityReferenceAttribute", parent
// UnsharedAttribute; description "Entity Reference Attribute". Its registry is the
// process-wide singleton `singletonAttributeRegistry_` (several per entity). Reactions:
//   delete, and merge of the target away: the observer deletes itself (the reference
//     becomes null);
//   replace: on the old entity it moves to the new one, on the new entity back to the old
//     one; on neither, "INTERNAL ERROR:  EntityReferenceAttribute::Handle_ReplaceEvent:
//     Attribute %p (%s) not tied to Event!" with the event's line, and Invalid_event (2098);
//   change, transform, split, copy, merge of the target surviving: nothing.
// Destroying the observer empties its record.
#ifndef RQ_OBJECT_ENTITYREFERENCE_H
#define RQ_OBJECT_ENTITYREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/EntityReferenceBase.h"
#include "rq/object/EntityReferenceData.h"
#include "rq/object/UnsharedAttribute.h"

class EntityReferenceAttribute : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EntityReferenceAttribute)

public:
  static RQ::AttributeRegistrySingleton<EntityReferenceAttribute, true> singletonAttributeRegistry_;

  // Attaches to the target and names itself in the record.
  EntityReferenceAttribute(RQ::AttributeRegistry* registry, RQ::Entity* target,
                           RQ::EntityReferenceData& record);
  // Empties the record (when it still names this observer), then detaches.
  ~EntityReferenceAttribute() override;

  char const* Inquire_Description() const override;
  EntityReferenceAttribute* Copy(bool share) const override;

  RQ::EntityReferenceData* Inquire_Record() const { return record_; }

protected:
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override;

private:
  RQ::EntityReferenceData* record_;
};

namespace RQ
{

template<class T>
using EntityReference = EntityReferenceBase<EntityReferenceData, EntityReferenceAttribute, T>;

} // namespace RQ

#endif
