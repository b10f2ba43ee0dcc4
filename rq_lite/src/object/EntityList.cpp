// Removal of one list of entities from another, through a temporary entity set.
#include "rq/object/EntityList.h"

#include "rq/object/Entity.h"
#include "rq/object/EntitySet.h"

namespace RQ
{

void EntityList_RemoveUnordered_Private(EntityList<Entity>& list, EntityList<Entity> const& remove)
{
  EntitySet<Entity> set(list);
  if (set.Inquire_Marker() == 0)
  {
    // No marker was free, so the set cannot tell members: compare pointers instead.
    EntityList<Entity> kept;
    for (Entity* entity : static_cast<EntityList<Entity> const&>(list))
      if (entity && remove.IndexOf(entity) < 0)
        kept.Append(entity);
    EntitySet<Entity>::EntityList_Remove_Duplicates(kept);
    list = kept;
    return;
  }
  set.Remove(remove);
  set.Compress();
  set.Clear(&list);
}

} // namespace RQ
