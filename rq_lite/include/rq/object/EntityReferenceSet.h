// EntityReferenceSet<T>: a set of entities held by reference: each member carries an
// EntityReferenceSetAttribute of the set's own registry, so the set follows its members
// through their events (a deleted or merged-away member drops out, a replaced member is
// followed to its replacement) and never binds them. The set owns its registry and
// deletes it, with every membership attribute, when it goes.
//
// Insert answers false for a member (an entity that already carries an attribute of the
// set's registry) and true after making a new member. Entities lists the members in
// insertion order.
//
// EntityReferenceSetAttribute: class name "EntityReferenceSetAttribute", parent
// UnsharedAttribute; description "EntityReferenceSet Attribute"; no field of its own.
// Replace: on the old entity it moves to the new one, on the new entity back to the old
// one; on neither, "INTERNAL ERROR:  EntityReferenceSetAttribute::Handle_ReplaceEvent:
// Attribute %p (%s) not tied to Event!" with the event's line, and Invalid_event (2098).
// Its other reactions are those of UnsharedAttribute.
//
// Threads: a set is used by one thread at a time.
#ifndef RQ_OBJECT_ENTITYREFERENCESET_H
#define RQ_OBJECT_ENTITYREFERENCESET_H

#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityList.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class EntityReferenceSetAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EntityReferenceSetAttribute)

public:
  // Enters the set's registry and attaches to the entity.
  EntityReferenceSetAttribute(AttributeRegistry* registry, Entity* entity);
  ~EntityReferenceSetAttribute() override;

  char const* Inquire_Description() const override;
  EntityReferenceSetAttribute* Copy(bool share) const override;

  // A registry for one set's attributes (one per entity), made with plain new.
  static AttributeRegistry* Create_SetRegistry();

protected:
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;
};

template<class T>
class EntityReferenceSet
{
public:
  EntityReferenceSet() : registry_(EntityReferenceSetAttribute::Create_SetRegistry()) {}
  EntityReferenceSet(EntityReferenceSet const&) = delete;
  EntityReferenceSet& operator=(EntityReferenceSet const&) = delete;
  // Deletes the registry and with it every membership attribute.
  ~EntityReferenceSet() { registry_->Delete(); }

  // True when the entity was not a member and is one now.
  bool Insert(T const* entity)
  {
    if (!entity || entity->Inquire_FirstAttribute(registry_))
      return false;
    Entity* const member = const_cast<T*>(entity);
    new (registry_) EntityReferenceSetAttribute(registry_, member);
    return true;
  }

  // The members in insertion order.
  EntityList<T> Entities() const
  {
    EntityList<Entity> carriers;
    registry_->Inquire_Entities(&carriers);
    EntityList<T> members;
    for (int i = 0; i < carriers.Size(); i++)
      if (carriers[i])
        members.Append(static_cast<T*>(carriers[i]));
    return members;
  }

  int Size() const { return registry_->Size(); }

private:
  AttributeRegistry* registry_;
};

} // namespace RQ

#endif
