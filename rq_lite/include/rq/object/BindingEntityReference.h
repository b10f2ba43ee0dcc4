// BindingEntityReference<T>: a reference that owns its target through a binding observer,
// BindingEntityReferenceAttribute. The target lives while a binding attribute is attached
// to it; dropping the last binding reference deletes it (unless its observer was marked
// keep-entity). Deleting the target directly is allowed: the observer deletes itself (the
// target, being deleted already, is not deleted again) and the reference reads null.
//
// BindingEntityReferenceAttribute (declared outside namespace RQ): class name
// "BindingEntityReferenceAttribute", parent BindingAttribute; description "Binding Entity
// Reference Attribute". One field after the binding attribute's: the reference record.
// Its registry is the process-wide singleton `singletonAttributeRegistry_` (several per
// entity). Replace: on the old entity it moves to the new one, on the new entity back to
// the old one; on neither, "INTERNAL ERROR:  BindingEntityReferenceAttribute::
// Handle_ReplaceEvent:  Attribute %p (%s) not tied to Event!" with the event's line, and
// Invalid_event (2098). Its other reactions are those of UnsharedAttribute. Destruction
// empties the record, then the binding destruction may delete the target.
#ifndef RQ_OBJECT_BINDINGENTITYREFERENCE_H
#define RQ_OBJECT_BINDINGENTITYREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/BindingAttribute.h"
#include "rq/object/EntityReferenceBase.h"
#include "rq/object/EntityReferenceData.h"

class BindingEntityReferenceAttribute : public RQ::BindingAttribute
{
  RQ_DECLARE_CLASSID(BindingEntityReferenceAttribute)

public:
  static RQ::AttributeRegistrySingleton<BindingEntityReferenceAttribute, true>
    singletonAttributeRegistry_;

  // Attaches to the target, keep-entity clear, and names itself in the record.
  BindingEntityReferenceAttribute(RQ::AttributeRegistry* registry, RQ::Entity* target,
                                  RQ::EntityReferenceData& record);
  // Empties the record (when it still names this observer), then the binding destruction.
  ~BindingEntityReferenceAttribute() override;

  char const* Inquire_Description() const override;
  BindingEntityReferenceAttribute* Copy(bool share) const override;

  RQ::EntityReferenceData* Inquire_Record() const { return record_; }

protected:
  RQ::Error Handle_ReplaceEvent(RQ::ReplaceEvent const* event) override;

private:
  RQ::EntityReferenceData* record_;
};

namespace RQ
{

template<class T>
using BindingEntityReference =
  EntityReferenceBase<EntityReferenceData, BindingEntityReferenceAttribute, T>;

} // namespace RQ

#endif
