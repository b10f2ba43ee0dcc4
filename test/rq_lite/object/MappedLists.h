// What the mapper tests read back from a UID mapper: an entity's number, and the lists a
// number or an entity maps to on either side, in the mapper's order.
#ifndef TEST_RQ_LITE_OBJECT_MAPPEDLISTS_H
#define TEST_RQ_LITE_OBJECT_MAPPEDLISTS_H

#include <vector>

#include "rq/base/Array.h"
#include "rq/object/Entity.h"
#include "rq/object/UIDMapper.h"

namespace RQTest
{

inline unsigned long UID(RQ::Entity const* e)
{
  return RQ::UIDMapper::Entity_UID(e);
}

// The numbers uid maps to (forward) or is mapped from (reverse).
inline std::vector<unsigned long> MappedUIDs(RQ::UIDMapper const& mapper, unsigned long uid, bool reverse)
{
  RQ::Array<unsigned long> list;
  if (reverse)
    mapper.ReverseMap_UID(uid, &list);
  else
    mapper.Map_UID(uid, &list);
  return std::vector<unsigned long>(list.begin(), list.end());
}

// The same for an entity, as the entities of the numbers.
inline std::vector<RQ::Entity*> MappedEntities(RQ::UIDMapper const& mapper, RQ::Entity const* e,
                                               bool reverse)
{
  std::vector<RQ::Entity*> entities;
  for (unsigned long uid : MappedUIDs(mapper, UID(e), reverse))
    entities.push_back(RQ::UIDMapper::UID_Entity(uid));
  return entities;
}

} // namespace RQTest

#endif
