// KeepAlive: holds an entity for the life of the object without owning it. Curves,
// pieces and projections made on an entity bind it, and deleting them would delete the
// entity with them when nothing else binds it; a KeepAlive placed before they are made
// binds the entity meanwhile, and as it goes it lets the entity go without deleting it
// (its observer is marked keep-entity). The entity must outlive the KeepAlive. A null
// entity is held as nothing.
//
// KeepAlive::Mark_Kept marks the observer of any binding or parent reference keep-entity
// in the same way, for a reference that is kept and read afterwards; nothing for an empty
// reference.
#ifndef RQ_OBJECT_KEEPALIVE_H
#define RQ_OBJECT_KEEPALIVE_H

#include "rq/object/BindingEntityReference.h"

namespace RQ
{

class KeepAlive
{
public:
  explicit KeepAlive(Entity const* entity) : reference_(const_cast<Entity*>(entity)) { Mark_Kept(reference_); }

  KeepAlive(KeepAlive const&) = delete;
  KeepAlive& operator=(KeepAlive const&) = delete;

  template<class Reference>
  static void Mark_Kept(Reference& reference)
  {
    if (auto* const observer = reference.Inquire_Observer())
      observer->Assign_NonDestructive(true);
  }

private:
  BindingEntityReference<Entity> reference_;
};

} // namespace RQ

#endif
