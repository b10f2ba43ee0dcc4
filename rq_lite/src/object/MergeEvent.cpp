// MergeEvent: the broadcast to the attributes of the surviving and the dying entity, and
// the event's text.
#include "rq/object/MergeEvent.h"

#include "rq/object/Attribute.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Tells the attributes of both entities in a merge about it, the survivor's first and then the
// dying one's, and formats the event as text. Broadcast delivers to a list of the survivor's
// attributes taken beforehand, but walks the dying entity's attributes live, because each handler
// there has to take its attribute off that entity.
RQ_DEFINE_CLASSID(MergeEvent, ChangeEvent)

Error MergeEvent::Deliver(Attribute* attribute, Event const* event)
{
  return static_cast<Entity*>(attribute)->Handle_MergeEvent(static_cast<MergeEvent const*>(event));
}

Error MergeEvent::Broadcast() const
{
  Entity* const survivor = Inquire_Entity();
  Entity* const dying = dyingEntity_;
  // Entities without attributes are not made to wait for other threads' broadcasts.
  if (!survivor->Inquire_FirstAttribute(nullptr) && !dying->Inquire_FirstAttribute(nullptr))
    return Error::No_errors;
  BroadcastHold hold(false);
  EntityList<Attribute> attributes;
  survivor->Inquire_Attributes(nullptr, &attributes, nullptr);
  Attribute* attribute = dying->Inquire_FirstAttribute(nullptr);
  // Tested again under the hold, since the attributes may have changed between the first test and
  // this point.
  if (attributes.IsEmpty() && !attribute)
    return Error::No_errors;
  dying->Set_DeletePending();

  Error result = Deliver_ToListed(survivor, attributes, &MergeEvent::Deliver);
  // Each turn takes whatever is first now: with A and B attached, handling A must make B the
  // first. An error does not stop the walk, and the last one is returned.
  for (attribute = dying->Inquire_FirstAttribute(nullptr); attribute;)
  {
    Error const handled = static_cast<Entity*>(attribute)->Handle_MergeEvent(this);
    if (handled != Error::No_errors)
      result = handled;
    Attribute* const next = dying->Inquire_FirstAttribute(nullptr);
    // The same attribute still being first means its handler left it in place, and going on would
    // handle it forever.
    if (next == attribute)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MergeEvent::Broadcast:  %s (%p) on %s (%p) not deleted by "
        "Handle_MergeEvent()!\n",
        attribute->Inquire_Description(), static_cast<void*>(attribute),
        dying->Inquire_Description(), static_cast<void*>(dying)));
      return Error::Unhandled_event;
    }
    attribute = next;
  }
  return result;
}

CharString MergeEvent::ToCharString() const
{
  Entity const* const entity = Inquire_Entity();
  return CharString::Sprintf(
    "Event:\t%sMERGE:  Entities %p/%p (%s/%s)\n", Inquire_Unhandled() ? "UNHANDLED " : "",
    static_cast<void const*>(entity), static_cast<void const*>(dyingEntity_),
    entity->Inquire_Description(), dyingEntity_->Inquire_Description());
}

} // namespace RQ
