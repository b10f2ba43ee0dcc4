// Owned<T>: a unique_ptr for test entities, which leave through Entity::Delete rather than
// the destructor; shared by the curve and surface tests.
#ifndef TEST_RQ_LITE_CURVES_OWNEDENTITY_H
#define TEST_RQ_LITE_CURVES_OWNEDENTITY_H

#include <memory>

#include "rq/object/Entity.h"

namespace RQTest
{

struct EntityDeleter
{
  void operator()(RQ::Entity* entity) const { entity->Delete(); }
};
template<class T>
using Owned = std::unique_ptr<T, EntityDeleter>;

} // namespace RQTest

#endif
