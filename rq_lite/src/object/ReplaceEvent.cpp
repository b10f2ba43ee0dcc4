// ReplaceEvent: the broadcast to the attributes of the old and the new entity, with the
// temporary bindings that keep bound entities bound while their bindings move, and the
// event's text.
#include "rq/object/ReplaceEvent.h"

#include <memory>

#include "rq/object/Attribute.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

RQ_DEFINE_CLASSID(ReplaceEvent, Event)

namespace
{

// A binding reference that the broadcast holds on an entity for the time of the handlers.
class TemporaryBinding
{
public:
  // Binds the entity when it is bound already; otherwise does nothing.
  explicit TemporaryBinding(Entity* entity)
  {
    if (!entity->Inquire_Bound())
      return;
    AttributeRegistry* const registry =
      BindingEntityReferenceAttribute::singletonAttributeRegistry_.Value();
    UnsharedAttribute::Create<BindingEntityReferenceAttribute>(registry, entity, record_);
  }
  TemporaryBinding(TemporaryBinding const&) = delete;
  TemporaryBinding& operator=(TemporaryBinding const&) = delete;
  // Removes the binding when it is still there: the entity is deleted when nothing else
  // binds it and it is not being deleted.
  ~TemporaryBinding()
  {
    if (Attribute* const binding = record_.Inquire_Attribute())
      UnsharedAttribute::Destroy(static_cast<BindingEntityReferenceAttribute*>(binding));
  }

private:
  EntityReferenceData record_;
};

} // namespace

Error ReplaceEvent::Broadcast() const
{
  Entity* const oldEntity = Inquire_Entity();
  Entity* const newEntity = newEntity_;
  // The temporary bindings go before the broadcast gate does (they are declared after
  // it): another thread's broadcast would otherwise list a binding that is being removed.
  // Removing one may delete its entity, a broadcast of its own under the same hold.
  BroadcastHold hold(false);
  Announce_Change(oldEntity);
  std::unique_ptr<TemporaryBinding> oldBinding;
  std::unique_ptr<TemporaryBinding> newBinding;
  Error result;
  {
    EntityList<Attribute> oldAttributes;
    EntityList<Attribute> newAttributes;
    oldEntity->Inquire_Attributes(nullptr, &oldAttributes, nullptr);
    newEntity->Inquire_Attributes(nullptr, &newAttributes, nullptr);
    {
      // The references that the two entities hold on each other are not told.
      EntitySet<Entity> pair;
      pair.Insert(oldEntity);
      pair.Insert(newEntity);
      Remove_ReferencingEntitySet(&oldAttributes, &pair, true);
      Remove_ReferencingEntitySet(&newAttributes, &pair, true);
      pair.Clear(nullptr);
    }
    if (entities_)
    {
      Remove_ReferencingEntitySet(&oldAttributes, entities_, false);
      Remove_ReferencingEntitySet(&newAttributes, entities_, false);
    }
    if (oldAttributes.IsEmpty() && newAttributes.IsEmpty())
      return Error::No_errors;

    oldBinding = std::make_unique<TemporaryBinding>(oldEntity);
    newBinding = std::make_unique<TemporaryBinding>(newEntity);
    struct Side
    {
      Entity* entity;
      EntityList<Attribute> const* attributes;
    };
    for (Side const& side : {Side{oldEntity, &oldAttributes}, Side{newEntity, &newAttributes}})
      for (int i = 0; i < side.attributes->Size(); i++)
      {
        Attribute* const attribute = (*side.attributes)[i];
        Attribute::PinRecord pin;
        if (!Attribute::Pin(side.entity, attribute, pin))
        {
          ErrorLogger::LogError(CharString::Sprintf(
            "INTERNAL ERROR:  ReplaceEvent::Broadcast:  Was about to process Attribute (%p) that "
            "no longer exists on %s (%p)!\n",
            static_cast<void*>(attribute), side.entity->Inquire_Description(),
            static_cast<void*>(side.entity)));
          continue;
        }
        Error const handled = static_cast<Entity*>(attribute)->Handle_ReplaceEvent(this);
        Attribute::Unpin(pin);
        if (handled != Error::No_errors)
          result = handled;
      }
  }
  newBinding.reset();
  oldBinding.reset();
  return result;
}

CharString ReplaceEvent::ToCharString() const
{
  Entity const* const oldEntity = Inquire_Entity();
  return CharString::Sprintf("Event:\t%sREPLACE:  Entities %p/%p (%s/%s)\n",
                             derived_ ? "DERIVED " : "", static_cast<void const*>(oldEntity),
                             static_cast<void const*>(newEntity_), oldEntity->Inquire_Description(),
                             newEntity_->Inquire_Description());
}

} // namespace RQ
