// KeepAlive: holds an entity for the life of the object and lets it go afterwards without
// deleting it. Parameter-space, isoparameter and intersection curves bind the surfaces
// and B-splines they rest on and delete them, when nothing else binds them, as they are
// deleted; the curve projection of this folder deletes its temporary and rejected curves
// under a KeepAlive of the caller's geometry, which must outlive them. Private to this
// folder. A null entity is held as nothing.
#ifndef RQ_SRC_SURFACES_KEEPALIVE_H
#define RQ_SRC_SURFACES_KEEPALIVE_H

#include "rq/object/BindingEntityReference.h"

namespace RQ
{

class KeepAlive
{
public:
  explicit KeepAlive(Entity const* entity) : reference_(const_cast<Entity*>(entity))
  {
    if (BindingEntityReferenceAttribute* const observer = reference_.Inquire_Observer())
      observer->Assign_NonDestructive(true);
  }

private:
  BindingEntityReference<Entity> reference_;
};

} // namespace RQ

#endif
