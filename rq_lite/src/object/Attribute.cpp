// Attribute: memory from the registry's pool, the registry ring, the defaults of the
// entity operations, and the four lookups on an entity's attribute chain.
#include "rq/object/Attribute.h"

#include <new>
#include <thread>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SharedAttribute.h"
#include "rq/object/TransformEvent.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Attribute, Entity)

namespace
{

// The registry of the attribute being deleted on this thread, handed from the end of the
// destructor chain to operator delete (which may not read the destroyed object).
thread_local AttributeRegistry* registryOfDeletedAttribute = nullptr;

// The innermost pin this thread holds (the records live on the broadcasts' stacks, so
// the chain needs no storage that a thread's exit could tear down before its last
// broadcast). A pin released by the thread's own deletion of its attribute keeps its
// place with a null attribute, and its Unpin touches nothing.
thread_local Attribute::PinRecord* innermostPin = nullptr;

// Releases this thread's pins on the attribute; how many there were.
int Release_ThreadPins(Attribute const* attribute)
{
  int released = 0;
  for (Attribute::PinRecord* record = innermostPin; record; record = record->outer)
    if (record->attribute == attribute)
    {
      record->attribute = nullptr;
      released++;
    }
  return released;
}

} // namespace

bool Attribute::Pin(Entity const* entity, Attribute* attribute, PinRecord& record)
{
  MutexLocker lock(&entity->mutex_);
  if (!Entity_Carries(entity, attribute))
    return false;
  attribute->pins_.fetch_add(1, std::memory_order_relaxed);
  record.attribute = attribute;
  record.outer = innermostPin;
  innermostPin = &record;
  return true;
}

Attribute* Attribute::Pin_First(Entity const* entity, PinRecord& record)
{
  MutexLocker lock(&entity->mutex_);
  Attribute* const first = Represented(entity->Inquire_Attribute());
  if (!first)
    return nullptr;
  first->pins_.fetch_add(1, std::memory_order_relaxed);
  record.attribute = first;
  record.outer = innermostPin;
  innermostPin = &record;
  return first;
}

bool Attribute::Entity_Inquire_CopyAttributes(Entity const* entity, EntityList<Attribute>* list)
{
  MutexLocker lock(&entity->mutex_);
  Entity_Inquire_Attributes(entity, nullptr, list, nullptr);
  bool local = true;
  for (int i = 0; i < list->Size() && local; i++)
    local = (*list)[i]->Inquire_CopyReactionLocal();
  return local;
}

void Attribute::Unpin(PinRecord& record)
{
  innermostPin = record.outer;
  if (record.attribute)
    record.attribute->pins_.fetch_sub(1, std::memory_order_release);
  record.attribute = nullptr;
  record.outer = nullptr;
}

void Attribute::Dispose(Attribute* attribute)
{
  if (!attribute)
    return;
  attribute->Leave_Carriers();
  // No pin can be taken any more; the other threads' handlers finish before it goes.
  if (int const own = Release_ThreadPins(attribute))
    attribute->pins_.fetch_sub(own, std::memory_order_relaxed);
  while (attribute->pins_.load(std::memory_order_acquire) != 0)
    std::this_thread::yield();
  delete attribute;
}

void Attribute::Leave_Carriers()
{
}

void* Attribute::operator new(std::size_t size, AttributeRegistry* registry)
{
  if (size == registry->Inquire_AttributeSize())
  {
    void* const slot = registry->Inquire_AttributeChunk()->ObjectCreate();
    if (!slot)
      throw std::bad_alloc();
    return slot;
  }
  ErrorLogger::LogInfo("Attribute::operator new:  Unexpected size!\n");
  return ::operator new(size);
}

void Attribute::operator delete(void* memory, std::size_t size)
{
  AttributeRegistry* const registry = registryOfDeletedAttribute;
  registryOfDeletedAttribute = nullptr;
  if (registry && size == registry->Inquire_AttributeSize())
    registry->Inquire_AttributeChunk()->ObjectFree(memory);
  else
    ::operator delete(memory);
}

Attribute::Attribute(AttributeRegistry* registry)
  : firstOwner_(nullptr), registry_(nullptr), prevInRegistry_(nullptr), nextInRegistry_(nullptr)
{
  MutexLocker lock(&registry->mutex_);
  registry->size_++;
  registry_ = registry;
  Attribute* const first = registry->Inquire_FirstAttribute();
  if (first)
  {
    Attribute* const last = first->prevInRegistry_;
    nextInRegistry_ = first;
    prevInRegistry_ = last;
    first->prevInRegistry_ = this;
    last->nextInRegistry_ = this;
  }
  else
  {
    registry->Assign_FirstAttribute(this);
    nextInRegistry_ = this;
    prevInRegistry_ = this;
  }
}

Attribute::~Attribute()
{
  AttributeRegistry* const registry = registry_;
  {
    MutexLocker lock(&registry->mutex_);
    if (nextInRegistry_ == this)
      registry->Assign_FirstAttribute(nullptr);
    else
    {
      prevInRegistry_->nextInRegistry_ = nextInRegistry_;
      nextInRegistry_->prevInRegistry_ = prevInRegistry_;
      if (registry->Inquire_FirstAttribute() == this)
        registry->Assign_FirstAttribute(nextInRegistry_);
    }
    registry->size_--;
  }
  // Deleted some other way than through Dispose from a handler of its own: this thread's
  // broadcast must not touch it after the handler.
  if (pins_.load(std::memory_order_relaxed) != 0)
    Release_ThreadPins(this);
  registryOfDeletedAttribute = registry;
}

bool Attribute::Is_Major() const
{
  return false;
}

Error Attribute::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D::Invalid();
  ErrorLogger::LogError("Attribute::Inquire_ExtentBox:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Error Attribute::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Attribute* Attribute::Copy(bool share) const
{
  return static_cast<Attribute*>(Entity::Copy(share));
}

bool Attribute::Inquire_Shared() const
{
  return false;
}

bool Attribute::Inquire_Binding() const
{
  return false;
}

bool Attribute::Inquire_Writable() const
{
  return false;
}

bool Attribute::Inquire_CopyReactionLocal() const
{
  return false;
}

Error Attribute::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  ErrorLogger::LogError(CharString::Sprintf(
    "Attribute::Internal_Transform:  Unsupported entity type (%s)\n", Inquire_Description()));
  return Error::Invalid_entity;
}

Entity* Attribute::Internal_Copy() const
{
  ErrorLogger::LogError("INTERNAL ERROR:  Attribute::Internal_Copy:  Unsupported entity type\n");
  return nullptr;
}

Error Attribute::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error Attribute::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Attribute::Write_Native(NativeFileWriter*) const
{
  ErrorLogger::LogError("INTERNAL ERROR:  Attribute::Write_Native:  Not supported!\n");
  return Error::Invalid_entity;
}

Error Attribute::Handle_ChangeEvent(ChangeEvent const*)
{
  return Error::No_errors;
}

Error Attribute::Handle_TransformEvent(TransformEvent const* event)
{
  return Handle_ChangeEvent(event);
}

Attribute* Attribute::Represented(UnsharedAttribute* element)
{
  // A per-entity reference of a shared attribute stands for the shared attribute (a
  // reference that names none, as after a failed read, for itself). Every other element
  // stands for itself.
  if (element && element->Inquire_ClassID() == ::SharedAttributeRef::Static_ClassID())
    if (SharedAttribute* const shared = static_cast<::SharedAttributeRef*>(element)->Inquire_SharedAtt())
      return shared;
  return element;
}

UnsharedAttribute* Attribute::FindElement_InRegistry(Entity const* start,
                                                     AttributeRegistry const* registry)
{
  UnsharedAttribute* element = start ? start->Inquire_Attribute() : nullptr;
  if (!registry)
    return element;
  for (; element; element = static_cast<Entity const*>(element)->Inquire_Attribute())
    if (element->registry_ == registry || Represented(element)->registry_ == registry)
      return element;
  return nullptr;
}

UnsharedAttribute* Attribute::FindElement_InClassID(Entity const* start, ClassID const& classID)
{
  UnsharedAttribute* element = start ? start->Inquire_Attribute() : nullptr;
  for (; element; element = static_cast<Entity const*>(element)->Inquire_Attribute())
    if (Represented(element)->Is_InClassID(classID) || element->Is_InClassID(classID))
      return element;
  return nullptr;
}

bool Attribute::Entity_Carries(Entity const* entity, Attribute const* attribute)
{
  for (UnsharedAttribute* element = entity->Inquire_Attribute(); element;
       element = static_cast<Entity const*>(element)->Inquire_Attribute())
    if (Represented(element) == attribute)
      return true;
  return false;
}

Attribute* Attribute::Entity_Inquire_FirstAttribute(Entity const* entity,
                                                    AttributeRegistry const* registry)
{
  UnsharedAttribute* const element = FindElement_InRegistry(entity, registry);
  return element ? Represented(element) : nullptr;
}

Attribute* Attribute::Entity_InquireByClassID_FirstAttribute(Entity const* entity, ClassID classID)
{
  UnsharedAttribute* const element = FindElement_InClassID(entity, classID);
  return element ? Represented(element) : nullptr;
}

namespace
{

// Starts a listing: the count is set to 0 (the list left alone), or else the list is
// emptied.
void StartListing(EntityList<Attribute>* list, int* count)
{
  if (count)
    *count = 0;
  else if (list)
    list->Clear();
}

// Counts or lists one match.
void AddToListing(Attribute* match, EntityList<Attribute>* list, int* count)
{
  if (count)
    (*count)++;
  else if (list)
    list->Append(match);
}

} // namespace

void Attribute::Entity_Inquire_Attributes(Entity const* entity, AttributeRegistry const* registry,
                                          EntityList<Attribute>* list, int* count)
{
  StartListing(list, count);
  if (!entity)
    return;
  for (UnsharedAttribute* element = FindElement_InRegistry(entity, registry); element;
       element = FindElement_InRegistry(element, registry))
    AddToListing(Represented(element), list, count);
}

void Attribute::Entity_InquireByClassID_Attributes(Entity const* entity, ClassID classID,
                                                   EntityList<Attribute>* list, int* count)
{
  StartListing(list, count);
  if (!entity)
    return;
  for (UnsharedAttribute* element = FindElement_InClassID(entity, classID); element;
       element = FindElement_InClassID(element, classID))
    AddToListing(Represented(element), list, count);
}

} // namespace RQ
