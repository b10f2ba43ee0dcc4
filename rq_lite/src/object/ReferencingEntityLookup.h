// The one reverse query that Entity's deletion rules need before the support scanner is
// part of the library: the first entity that references a given entity through a mutual
// reference of a given observer class, its owner being of a given class. It walks the
// entity's own attribute chain, since mutual observers sit on the referenced entity and
// record their owner. The scanner's Entity_Inquire_FirstReferencingEntity answers the same
// query; when it lands, Entity::Inquire_Deletable calls it instead and this file goes.
#ifndef RQ_SRC_OBJECT_REFERENCINGENTITYLOOKUP_H
#define RQ_SRC_OBJECT_REFERENCINGENTITYLOOKUP_H

#include "rq/base/ClassID.h"

namespace RQ
{

class Entity;

// The owner of the first observer on `entity`'s chain that is in `attributeClassID` and
// whose owner is in `ownerClassID`, or null. The chain is read under the entity's mutex.
Entity* Entity_Inquire_FirstReferencingEntity(Entity const* entity, ClassID const& attributeClassID,
                                              ClassID const& ownerClassID);

} // namespace RQ

#endif
