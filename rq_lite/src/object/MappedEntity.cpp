// MappedEntity: the message for a mapped object of an unexpected class.
#include "rq/object/MappedEntity.h"

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Logs that a mapped object is not of the expected class, naming Map_Entity or, when reverse is
// set, ReverseMap_Entity as the place. An entity is described by its own text, another object by
// its class's text, and a null object by an empty one.
void Log_UnexpectedMapped(Object const* object, ClassID const& expected, bool reverse)
{
  Entity const* const entity = Entity::Downcast(object);
  char const* const description =
    entity ? entity->Inquire_Description() : object ? object->Inquire_ClassID().Inquire_Description() : "";
  ErrorLogger::LogError(CharString::Sprintf("EntityMapper::%s:  Unexpected mapped Entity %p (%s) - expecting %s!\n",
                                            reverse ? "ReverseMap_Entity" : "Map_Entity",
                                            static_cast<void const*>(object), description,
                                            expected.Inquire_Description()));
}

} // namespace RQ
