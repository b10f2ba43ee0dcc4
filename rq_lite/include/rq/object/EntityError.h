// EntityError: one finding of an entity integrity check (Entity::Check_Integrity fills an
// Array of them) or of an operation that reports on an entity: the error code, the entity
// the finding concerns and an optional free text. A plain copyable record; it owns
// neither the entity nor anything else (the text is a shared CharString).
//
// ToCharString gives "\tEntity = %p (%s)\n\t\t%s\n" with the entity, its description and
// the code's message, then, when the text is not empty, "\t\t" and the text with a line
// end added when it has none. A record without an entity prints a null address and an
// empty description. It cannot fail.
#ifndef RQ_OBJECT_ENTITYERROR_H
#define RQ_OBJECT_ENTITYERROR_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"

namespace RQ
{

class Entity;

class EntityError
{
public:
  EntityError() = default;
  EntityError(Error code, Entity* concerned, CharString const& text = CharString())
    : entity(concerned), error(code), message(text)
  {
  }

  CharString ToCharString() const;

  Entity* entity = nullptr;
  Error error;
  CharString message;
};

} // namespace RQ

#endif
