// TransformEvent: the broadcast to the transformed entity's attributes (without the
// references between entities transformed together) and the event's text.
#include "rq/object/TransformEvent.h"

#include "rq/object/Attribute.h"
#include "rq/object/EntityList.h"

namespace RQ
{

RQ_DEFINE_CLASSID(TransformEvent, ChangeEvent)

Error TransformEvent::Deliver(Attribute* attribute, Event const* event)
{
  // The event is cast without a check, so it has to be a TransformEvent.
  return static_cast<Entity*>(attribute)->Handle_TransformEvent(
    static_cast<TransformEvent const*>(event));
}

Error TransformEvent::Broadcast() const
{
  Entity* const entity = Inquire_Entity();
  if (!Entity_Inquire_HasAttributes(entity))
    return Error::No_errors;
  BroadcastHold hold(false);
  EntityList<Attribute> attributes;
  // The attributes are gathered first, because the list is thinned out below before anyone is
  // called.
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  // Without a set of entities transformed together, nothing is filtered and all the gathered
  // attributes are told.
  if (entities_)
    Remove_ReferencingEntitySet(&attributes, entities_, true);
  return Deliver_ToListed(entity, attributes, &TransformEvent::Deliver);
}

CharString TransformEvent::ToCharString() const
{
  Entity const* const entity = Inquire_Entity();
  // The entity must be non-null, as its description is read for the text.
  return CharString::Sprintf("Event:\t%sTRANSFORM:  Entity %p (%s)\n",
                             Inquire_Unhandled() ? "UNHANDLED " : "",
                             static_cast<void const*>(entity), entity->Inquire_Description());
}

} // namespace RQ
