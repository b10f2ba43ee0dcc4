// The text form of an entity error record.
#include "rq/object/EntityError.h"

#include "rq/object/Entity.h"

namespace RQ
{

namespace
{

char const* DescriptionOf(Entity const* entity)
{
  return entity ? entity->Inquire_Description() : "";
}

} // namespace

CharString EntityError::ToCharString() const
{
  CharString text = CharString::Sprintf("\tEntity = %p (%s)\n\t\t%s\n", static_cast<void*>(entity),
                                        DescriptionOf(entity), error.ToCharString().ConstData());
  if (!message.IsEmpty())
  {
    text.Append("\t\t");
    text.Append(message);
    if (message[message.Length() - 1] != '\n')
      text.Append("\n");
  }
  for (int i = 0; i < relatedEntities.Size(); i++)
  {
    Entity const* const related = relatedEntities[i];
    text.Append(CharString::Sprintf("\t\tRelated Entity #%d = %p (%s)\n", i,
                                    static_cast<void const*>(related), DescriptionOf(related)));
  }
  if (Inquire_CoordSet())
    text.Append(CharString::Sprintf(
      "\t\tCoord = %s\n",
      coord.ToCharString(CharString::Format_Default, 7).ConstData()));
  return text;
}

} // namespace RQ
