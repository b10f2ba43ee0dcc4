// UnsharedAttribute: an attribute carried by exactly one entity, in whose attribute chain
// it sits from its construction to its destruction (its first owner is the carrier).
// Class name "UnsharedAttribute", parent Attribute; description "Unshared Attribute".
//
// Construction enters the registry's ring (Attribute) and then appends the attribute at
// the end of the carrier's chain, under the carrier's mutex, so a carrier lists its
// attributes in order of attachment. Destruction takes the attribute off its carrier's
// chain under the carrier's mutex ("INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:
// Attribute not attached to entity!" when the chain does not hold it) before it leaves the
// registry's ring.
//
// Events: a delete event deletes the attribute; a copy event leaves it alone (the copy
// gets nothing).
//
// Threads: chain changes hold the carrier's mutex, one entity at a time.
#ifndef RQ_OBJECT_UNSHAREDATTRIBUTE_H
#define RQ_OBJECT_UNSHAREDATTRIBUTE_H

#include "rq/object/Attribute.h"

namespace RQ
{

class UnsharedAttribute : public Attribute
{
  RQ_DECLARE_CLASSID(UnsharedAttribute)

public:
  // Enters the registry's ring, then attaches to the entity.
  UnsharedAttribute(AttributeRegistry* registry, Entity* entity);
  ~UnsharedAttribute() override;

  char const* Inquire_Description() const override;
  UnsharedAttribute* Copy(bool share) const override;

  // Makes the entity the carrier and appends the attribute at the end of its chain; 0.
  // The attribute must be detached.
  Error Attach_Entity(Entity* entity);
  // Takes the attribute off the entity's chain and clears its carrier; 0. When the chain
  // does not hold it: the message above, Invalid_entity (2088) and nothing changed.
  Error Detach_Entity(Entity* entity);

  // The carrier (null while detached).
  Entity* Inquire_FirstEntity() const override;
  // Empties the list and appends the carrier (also when it is null).
  void Inquire_Entities(EntityList<Entity>* entities) const override;

protected:
  // Deletes this attribute; 0.
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  // 0.
  Error Handle_CopyEvent(CopyEvent const* event) override;

private:
  // Unlinks the attribute from the chain of `entity` under its mutex; false when the chain
  // does not hold it (logged).
  bool Unlink(Entity* entity);
};

} // namespace RQ

#endif
