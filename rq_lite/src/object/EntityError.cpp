// The text form of an entity error record.
#include "rq/object/EntityError.h"

#include "rq/object/Entity.h"

namespace RQ
{

// Builds tab-indented lines for the entity, the error and, if not empty, the message, which gets a
// newline only when it lacks one; a null entity prints an empty description.
CharString EntityError::ToCharString() const
{
  CharString text = CharString::Sprintf("\tEntity = %p (%s)\n\t\t%s\n", static_cast<void*>(entity),
                                        entity ? entity->Inquire_Description() : "",
                                        error.ToCharString().ConstData());
  if (!message.IsEmpty())
  {
    text.Append("\t\t");
    text.Append(message);
    if (message[message.Length() - 1] != '\n')
      text.Append("\n");
  }
  return text;
}

} // namespace RQ
