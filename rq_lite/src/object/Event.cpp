// Event: the shared broadcast over an entity's attributes and the helpers that describe
// attributes in messages.
#include "rq/object/Event.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Event, Object)

namespace
{

std::atomic<std::uint64_t> eventGeneration{0};

// The broadcast gate (Event.h). A shared hold is counted in one of a few slots, each on a
// cache line of its own, chosen by thread, so that threads holding it shared side by side
// write different lines; `alone_` counts the threads that hold the gate alone or wait to.
// A thread that takes a shared hold counts itself in its slot and then looks at `alone_`;
// one that wants the gate alone counts itself in `alone_` and then looks at the slots
// (both in the single total order of sequentially consistent operations, so at least one
// of two such threads sees the other): a shared holder that sees a thread there takes its
// count back and waits, and the thread alone waits until every slot is empty. Waiting
// threads sleep on the condition, under the mutex; whoever may let a waiter in changes
// the counts first and then notifies under the mutex, so no wake-up is lost.
class Gate
{
public:
  void Enter_Shared()
  {
    std::atomic<int>& slot = Own_Slot();
    for (;;)
    {
      slot.fetch_add(1, std::memory_order_seq_cst);
      if (alone_.load(std::memory_order_seq_cst) == 0)
        return;
      Leave_Slot(slot);
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return alone_.load(std::memory_order_seq_cst) == 0; });
    }
  }

  void Leave_Shared() { Leave_Slot(Own_Slot()); }

  void Enter_Alone()
  {
    alone_.fetch_add(1, std::memory_order_seq_cst);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !held_ && Slots_Empty(); });
    held_ = true;
  }

  void Leave_Alone()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    alone_.fetch_sub(1, std::memory_order_seq_cst);
    changed_.notify_all();
  }

private:
  static constexpr int SlotCount = 16;

  struct alignas(64) Slot
  {
    std::atomic<int> count{0};
  };

  std::atomic<int>& Own_Slot()
  {
    thread_local int const index = nextSlot_.fetch_add(1, std::memory_order_relaxed) % SlotCount;
    return slots_[index].count;
  }

  // Takes a shared count back; a thread that waits for the gate alone is told.
  void Leave_Slot(std::atomic<int>& slot)
  {
    slot.fetch_sub(1, std::memory_order_seq_cst);
    if (alone_.load(std::memory_order_seq_cst) != 0)
    {
      std::lock_guard<std::mutex> lock(mutex_);
      changed_.notify_all();
    }
  }

  bool Slots_Empty() const
  {
    for (Slot const& slot : slots_)
      if (slot.count.load(std::memory_order_seq_cst) != 0)
        return false;
    return true;
  }

  Slot slots_[SlotCount];
  // Read by every shared hold and written only by threads that want the gate alone.
  alignas(64) std::atomic<int> alone_{0};
  std::atomic<int> nextSlot_{0};
  bool held_ = false; // under the mutex: a thread holds the gate alone
  std::mutex mutex_;
  std::condition_variable changed_;
};

Gate& Broadcast_Gate()
{
  // Never destroyed: entities may still be deleted, and broadcast to, by the destructors
  // of other statics at exit.
  static Gate* const gate = new Gate;
  return *gate;
}

// What the thread holds of the gate: whether it holds it alone, and how many of its
// broadcasts hold it shared (the first took the shared hold; the others only count).
thread_local bool holdsAlone = false;
thread_local int sharedDepth = 0;

} // namespace

std::uint64_t Event::Inquire_Generation()
{
  return eventGeneration.load(std::memory_order_acquire);
}

void Event::Advance_Generation()
{
  eventGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool Event::Inquire_LeavesEntity() const
{
  return false;
}

void Event::Announce_Change(Entity const* entity) const
{
  if (!Inquire_LeavesEntity() && !entity->Is_Topology())
    Advance_Generation();
}

Event::BroadcastHold::BroadcastHold(bool shared) : taken_(Taken::Nothing), sharedDepth_(0)
{
  if (holdsAlone)
    return;
  if (shared)
  {
    if (sharedDepth++ == 0)
    {
      Broadcast_Gate().Enter_Shared();
      taken_ = Taken::Shared;
    }
    return;
  }
  if (sharedDepth > 0)
  {
    // No thread waits for the gate while it holds it: the shared hold goes first.
    sharedDepth_ = sharedDepth;
    sharedDepth = 0;
    Broadcast_Gate().Leave_Shared();
    taken_ = Taken::AloneForShared;
  }
  else
    taken_ = Taken::Alone;
  Broadcast_Gate().Enter_Alone();
  holdsAlone = true;
}

Event::BroadcastHold::~BroadcastHold()
{
  switch (taken_)
  {
  case Taken::Nothing:
    if (!holdsAlone)
      sharedDepth--;
    return;
  case Taken::Shared:
    sharedDepth = 0;
    Broadcast_Gate().Leave_Shared();
    return;
  case Taken::Alone:
  case Taken::AloneForShared:
    holdsAlone = false;
    Broadcast_Gate().Leave_Alone();
    if (taken_ == Taken::AloneForShared)
    {
      Broadcast_Gate().Enter_Shared();
      sharedDepth = sharedDepth_;
    }
    return;
  }
}

Error Event::Deliver_ToAttributes(Handler handle) const
{
  Entity* const entity = Inquire_Entity();
  if (Inquire_LeavesEntity())
  {
    // A copy: the snapshot, and whether every reaction in it is local, in one look.
    EntityList<Attribute> attributes;
    bool const local = Attribute::Entity_Inquire_CopyAttributes(entity, &attributes);
    if (attributes.IsEmpty())
      return Error::No_errors;
    if (local)
    {
      BroadcastHold hold(true);
      return Deliver_ToListed(entity, attributes, handle);
    }
  }
  // An entity without attributes is not made to wait for other threads' broadcasts.
  else if (!Entity_Carries_Attributes(entity))
    return Error::No_errors;
  BroadcastHold hold(false);
  EntityList<Attribute> attributes;
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  if (attributes.IsEmpty())
    return Error::No_errors;
  return Deliver_ToListed(entity, attributes, handle);
}

Error Event::Deliver_ToListed(Entity* entity, EntityList<Attribute> const& attributes,
                              Handler handle) const
{
  Announce_Change(entity);
  Error result;
  for (int i = 0; i < attributes.Size(); i++)
  {
    Attribute* const attribute = attributes[i];
    // A handler, or another thread, may have destroyed a later attribute of the entity;
    // one still there stays alive until its handler returns.
    Attribute::PinRecord pin;
    if (!Attribute::Pin(entity, attribute, pin))
      continue;
    Error const handled = handle(attribute, this);
    Attribute::Unpin(pin);
    if (handled != Error::No_errors)
      result = handled;
  }
  return result;
}

void Event::Remove_ReferencingEntitySet(EntityList<Attribute>* attributes,
                                        EntitySet<Entity> const* set, bool inSet)
{
  for (int i = attributes->Size() - 1; i >= 0; i--)
    if (Attribute_References_EntitySet((*attributes)[i], set) == inSet)
      attributes->Remove(i);
}

bool Event::Entity_Inquire_HasAttributes(Entity const* entity)
{
  return entity->attribute_ != nullptr;
}

bool Event::Entity_Carries_Attributes(Entity const* entity)
{
  // The chain's first element stands for an attribute whatever its kind, so this is
  // whether the entity has a first attribute, without asking what that attribute is.
  MutexLocker lock(&entity->mutex_);
  return entity->attribute_ != nullptr;
}

bool Event::Attribute_References_EntitySet(Attribute const* attribute, EntitySet<Entity> const* set)
{
  MutualEntityReferenceAttribute const* const reference =
    MutualEntityReferenceAttribute::Downcast(attribute);
  return reference && set && set->Contains(reference->Inquire_ReferencingEntity());
}

bool Event::Entity_Inquire_ReferencesAttributePtr(Entity const* entity, Attribute const* attribute)
{
  // A walk of the chain, with no list made: the broadcasts ask this once per attribute.
  MutexLocker lock(&entity->mutex_);
  return Attribute::Entity_Carries(entity, attribute);
}

namespace
{

// The lines that describe one attribute after its first line.
CharString AttributeDetails(Attribute const* attribute)
{
  CharString text = CharString::Sprintf("\t\tshared = %s, binding = %s\n",
                                        attribute->Inquire_Shared() ? "true" : "false",
                                        attribute->Inquire_Binding() ? "true" : "false");
  if (MutualEntityReferenceAttribute const* const reference =
        MutualEntityReferenceAttribute::Downcast(attribute))
  {
    Entity const* const owner = reference->Inquire_ReferencingEntity();
    text.Append(CharString::Sprintf("\t\tReferenced by %s (%p)\n",
                                    owner ? owner->Inquire_Description() : "",
                                    static_cast<void const*>(owner)));
  }
  return text;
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
