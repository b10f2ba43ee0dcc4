// Event: the shared broadcast over an entity's attributes and the helpers that describe
// attributes in messages.
#include "rq/object/Event.h"

#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Event, Object)

Error Event::Deliver_ToAttributes(Error (*handle)(Attribute*, Event const*)) const
{
  Entity* const entity = Inquire_Entity();
  MutexLocker lock(&entity->mutex_);
  if (!entity->attribute_)
    return Error::No_errors;
  EntityList<Attribute> attributes;
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  Error result;
  for (Attribute* attribute : attributes)
  {
    // A handler may have destroyed a later attribute of the entity.
    if (!Entity_Inquire_ReferencesAttributePtr(entity, attribute))
      continue;
    Error const handled = handle(attribute, this);
    if (handled != Error::No_errors)
      result = handled;
  }
  return result;
}

bool Event::Attribute_References_EntitySet(Attribute const*, EntitySet<Entity> const*)
{
  // Only mutual entity references name a referencing entity; they are wired here when they
  // land. Until then no attribute is one.
  return false;
}

bool Event::Entity_Inquire_ReferencesAttributePtr(Entity const* entity, Attribute const* attribute)
{
  EntityList<Attribute> attributes;
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  return attributes.IndexOf(const_cast<Attribute*>(attribute)) >= 0;
}

namespace
{

// The lines that describe one attribute after its first line.
CharString AttributeDetails(Attribute const* attribute)
{
  // A mutual entity reference adds "\t\tReferenced by %s (%p)\n" with its referencing
  // entity; wired here when mutual references land.
  return CharString::Sprintf("\t\tshared = %s, binding = %s\n",
                             attribute->Inquire_Shared() ? "true" : "false",
                             attribute->Inquire_Binding() ? "true" : "false");
}

} // namespace

CharString Event::Entity_Attribute_ToCharString(Entity const* entity, Attribute const* attribute)
{
  CharString text = CharString::Sprintf("Entity %p (%s) - Attribute\n",
                                        static_cast<void const*>(entity),
                                        entity->Inquire_Description());
  text.Append(CharString::Sprintf("\tAtt = %p (%s), AttributeRegistry = %p\n",
                                  static_cast<void const*>(attribute),
                                  attribute->Inquire_Description(),
                                  static_cast<void*>(attribute->Inquire_AttributeRegistry())));
  text.Append(AttributeDetails(attribute));
  return text;
}

CharString Event::Entity_Attributes_ToCharString(Entity const* entity,
                                                 EntityList<Attribute> const& attributes)
{
  CharString text = CharString::Sprintf("Entity %p (%s) - Attributes\n",
                                        static_cast<void const*>(entity),
                                        entity->Inquire_Description());
  for (int i = 0; i < attributes.Size(); i++)
  {
    Attribute const* const attribute = attributes[i];
    text.Append(CharString::Sprintf("\tAtt[%d] = %p (%s), AttributeRegistry = %p\n", i,
                                    static_cast<void const*>(attribute),
                                    attribute->Inquire_Description(),
                                    static_cast<void*>(attribute->Inquire_AttributeRegistry())));
    text.Append(AttributeDetails(attribute));
  }
  return text;
}

} // namespace RQ
