// The first referencing entity of an entity, found on the entity's own attribute chain.
#include "ReferencingEntityLookup.h"

#include "rq/object/EntityList.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

Entity* Entity_Inquire_FirstReferencingEntity(Entity const* entity, ClassID const& attributeClassID,
                                              ClassID const& ownerClassID)
{
  EntityList<Attribute> observers;
  entity->InquireByClassID_Attributes(attributeClassID, &observers, nullptr);
  for (int i = 0; i < observers.Size(); i++)
  {
    MutualEntityReferenceAttribute const* const observer =
      MutualEntityReferenceAttribute::Downcast(observers[i]);
    Entity* const owner = observer ? observer->Inquire_ReferencingEntity() : nullptr;
    if (owner && owner->Is_InClassID(ownerClassID))
      return owner;
  }
  return nullptr;
}

} // namespace RQ
