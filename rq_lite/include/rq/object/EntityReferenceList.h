// EntityReferenceList<T>: an ordered list of plain entity references (EntityReference<T>),
// for operations that watch a varying number of entities while they change a model: an
// entry whose entity is deleted or merged away reads null, and Existing() lists the
// entities that are left, in their former order. See EntityReferenceListBase for the
// contract (fixed entry addresses; one thread at a time).
#ifndef RQ_OBJECT_ENTITYREFERENCELIST_H
#define RQ_OBJECT_ENTITYREFERENCELIST_H

#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceListBase.h"

namespace RQ
{

template<class T>
using EntityReferenceList = EntityReferenceListBase<EntityReference<T>, T>;

} // namespace RQ

#endif
