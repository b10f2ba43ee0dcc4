// Entity: construction and assignment rules, deletion with its refusal rules, the locked
// attribute queries, and the default reactions to events.
#include "rq/object/Entity.h"

#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Database.h"
#include "rq/object/DatabaseReference.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ParentReference.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/TransformEvent.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

// Gives entities their identity, their chain of attributes and their default answers to events.
// Deletion runs in a fixed order: refuse while a strongly binding child exists, broadcast a
// DeleteEvent that empties the chain, then free the object. The attribute queries walk the chain
// under the entity's mutex. Most default handlers end in Handle_ChangeEvent, so a class that
// overrides that one method changes its reaction to several events.
RQ_DEFINE_CLASSID(Entity, Object)

namespace
{

// Serials are handed to each thread in blocks, so that threads making entities side by
// side do not all write one counter (and the statics that share its cache line).
constexpr std::uint64_t SerialBlock = 1024;

struct alignas(64) SerialCounter
{
  std::atomic<std::uint64_t> blocks{0};
};

SerialCounter serialCounter;

// Both thread-local values start at 0, so a thread's first call fetches a block. Block 0 gives the
// serials 1 to 1024, block 1 gives 1025 to 2048. Serials are unique, but across threads they do
// not tell which entity was made first.
std::uint64_t Next_Serial()
{
  thread_local std::uint64_t next = 0;
  thread_local std::uint64_t end = 0;
  if (next == end)
  {
    // Relaxed order is enough, because only the counter's own atomic step has to keep two threads
    // from getting the same block. The + 1 keeps 0 from being the first serial.
    next = serialCounter.blocks.fetch_add(1, std::memory_order_relaxed) * SerialBlock + 1;
    end = next + SerialBlock;
  }
  return next++;
}

} // namespace

Entity::Entity() : markWord_(0), serial_(Next_Serial()), attribute_(nullptr) {}

// A copy is a new entity: it takes its own serial and starts with no attributes. Attributes reach
// it later, through the reactions to the copy event.
Entity::Entity(Entity const&) : Object(), markWord_(0), serial_(Next_Serial()), attribute_(nullptr) {}

// Assignment copies nothing at this level: the target keeps its serial, its mark word and its
// attributes. A class mismatch is logged but does not stop a derived operator.
Entity& Entity::operator=(Entity const& other)
{
  if (this == &other)
    return *this;
  if (Inquire_ClassID() != other.Inquire_ClassID())
    ErrorLogger::LogError("Entity::operator=:  Cannot use between different classes\n");
  return *this;
}

// The destructor only reports a chain that is not empty; it does not take it down. Entities with
// attributes must go through Delete, whose broadcast empties the chain first.
Entity::~Entity()
{
  if (attribute_)
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  Entity::~Entity:  Attribute (%s) still attached to Entity (%p)!\n",
      static_cast<Entity*>(attribute_)->Inquire_Description(), static_cast<void*>(this)));
}

bool Entity::Inquire_Bound() const
{
  MutexLocker lock(&mutex_);
  // In an attribute the attribute_ member is the link to the next one in the chain, while in the
  // carrier it is the head.
  for (UnsharedAttribute* a = attribute_; a; a = static_cast<Entity*>(a)->attribute_)
    if (static_cast<Attribute*>(a)->Inquire_Binding())
      return true;
  return false;
}

bool Entity::Is_Topology() const
{
  return false;
}

// EntityCopier refuses an entity that answers false when it copies with events, and passes over it
// when it isolates support.
bool Entity::Is_Major() const
{
  return true;
}

Error Entity::Apply_Transform(TransformMatrix const& matrix)
{
  return EntityTransformer::Apply_Transform(this, matrix);
}

// The list is emptied even though nothing is checked here, so a caller never reads errors from an
// earlier call.
Error Entity::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

// Returns null when the copy fails; the copier has then deleted whatever it had made.
Entity* Entity::Copy(bool share) const
{
  return EntityCopier::Copy(this, share, true);
}

Error Entity::Delete()
{
  // An unshared attribute carries no attributes of its own: it goes at once, once no
  // other thread's broadcast is calling it.
  if (Is_InClassID(UnsharedAttribute::Static_ClassID()))
  {
    Attribute::Dispose(static_cast<Attribute*>(this));
    return Error::No_errors;
  }
  bool carriesAttributes;
  {
    // The mutex is held only to read the head of the chain. It has to be free again before
    // Internal_Delete, which destroys the mutex together with the entity.
    MutexLocker lock(&mutex_);
    carriesAttributes = attribute_ != nullptr;
  }
  if (carriesAttributes)
  {
    Entity* child = nullptr;
    // The refusal comes before the broadcast, so an entity that is still strongly bound keeps all
    // its attributes.
    if (!Inquire_Deletable(&child))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "Entity::Delete:  Entity %p (%s) still referenced by a strongly binding child %p (%s)!\n",
        static_cast<void*>(this), Inquire_Description(), static_cast<void*>(child),
        child->Inquire_Description()));
      return Error::Strongly_bound;
    }
    // An error keeps the entity alive, but the broadcast goes on after a handler's error, so some
    // or all of its attributes may already be gone.
    Error const result = DeleteEvent(this).Broadcast();
    if (result != Error::No_errors)
      return result;
  }
  return Internal_Delete();
}

// The order of the list does not matter. With a parent listed before the child that strongly binds
// it, the first pass postpones the parent and deletes the child, and the second deletes the
// parent. On return the list holds just the entities that still exist.
Error Entity::Delete_Multiple(EntityList<Entity>* entities)
{
  if (!entities)
    return Error::No_errors;
  // The handles read null as soon as their entity is deleted, also as a side effect of
  // deleting another one.
  struct Pending
  {
    EntityReference<Entity> handle;
    bool tried = false;
  };
  std::vector<Pending> pending(entities->Size());
  for (int i = 0; i < entities->Size(); i++)
    pending[i].handle = (*entities)[i];
  entities->Clear();

  Error result;
  int handled;
  int postponed;
  // Another pass is worth making only if the last one tried an entity and also postponed one. Each
  // pass that leads to another marks at least one more entry as tried, so the loop ends.
  do
  {
    handled = 0;
    postponed = 0;
    for (Pending& p : pending)
    {
      // Null here means the entry was null from the start or its entity is already gone, as with
      // the second entry of an entity listed twice.
      Entity* const entity = p.handle;
      if (!entity || p.tried)
        continue;
      Entity* child = nullptr;
      if (!entity->Inquire_Deletable(&child))
      {
        postponed++;
        continue;
      }
      // An entity whose deletion failed is not tried again: it stays, and is handed back.
      p.tried = true;
      handled++;
      Error const deleted = entity->Delete();
      if (deleted != Error::No_errors)
        result = deleted;
    }
  } while (handled > 0 && postponed > 0);

  // Both the postponed entities and those whose deletion failed come back, in their former order.
  for (Pending& p : pending)
    if (Entity* const entity = p.handle)
      entities->Append(entity);
  if (postponed > 0)
  {
    for (Pending& p : pending)
    {
      Entity* const entity = p.handle;
      if (!entity || p.tried)
        continue;
      // The child is looked up again, since the passes may have changed what references the
      // entity; the message allows for finding none.
      Entity* child = nullptr;
      entity->Inquire_Deletable(&child);
      ErrorLogger::LogError(CharString::Sprintf(
        "Entity::Delete_Multiple:  Entity %p (%s) still referenced by a strongly binding child %p "
        "(%s)!\n",
        static_cast<void*>(entity), entity->Inquire_Description(), static_cast<void*>(child),
        child ? child->Inquire_Description() : ""));
    }
    // This replaces the error of any single deletion that failed earlier.
    result = Error::Strongly_bound;
  }
  return result;
}

// Only references of the ChildReferenceAttribute class block a deletion. *child receives the first
// referencing entity, or null when the entity may be deleted.
bool Entity::Inquire_Deletable(Entity** child) const
{
  Entity* const first = EntitySupportScanner::Entity_Inquire_FirstReferencingEntity(
    this, ChildReferenceAttribute::Static_ClassID(), Entity::Static_ClassID());
  if (child)
    *child = first;
  return first == nullptr;
}

Database* Entity::Inquire_Database() const
{
  // The attribute_ of an attribute leads on to its neighbours in the carrier's chain, so a search
  // from there could find the carrier's membership instead.
  if (Is_InClassID(Attribute::Static_ClassID()))
    return nullptr;
  Attribute* const reference = InquireByClassID_FirstAttribute(DatabaseReference::Static_ClassID());
  return reference ? static_cast<DatabaseReference*>(reference)->Inquire_Database() : nullptr;
}

// Having no database is an error here, while Inquire_Database reports it as a plain null.
Error Entity::Detach_Database() const
{
  Database* const database = Inquire_Database();
  if (!database)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Entity::Detach_Database:  Entity (%s) not attached to a Database!\n", Inquire_Description()));
    return Error::Database_missing;
  }
  return database->Detach_Entity(this);
}

// The lock covers the walk along the chain and ends with the call; the attribute returned is not
// pinned.
Attribute* Entity::Inquire_FirstAttribute(AttributeRegistry const* registry) const
{
  MutexLocker lock(&mutex_);
  return Attribute::Entity_Inquire_FirstAttribute(this, registry);
}

void Entity::Inquire_Attributes(AttributeRegistry const* registry, EntityList<Attribute>* list,
                                int* count) const
{
  MutexLocker lock(&mutex_);
  Attribute::Entity_Inquire_Attributes(this, registry, list, count);
}

Attribute* Entity::InquireByClassID_FirstAttribute(ClassID classID) const
{
  MutexLocker lock(&mutex_);
  return Attribute::Entity_InquireByClassID_FirstAttribute(this, classID);
}

void Entity::InquireByClassID_Attributes(ClassID classID, EntityList<Attribute>* list,
                                         int* count) const
{
  MutexLocker lock(&mutex_);
  Attribute::Entity_InquireByClassID_Attributes(this, classID, list, count);
}

void Entity::Print_Attributes(AttributeRegistry const* registry) const
{
  void const* const self = this;
  CharString text =
    registry ? CharString::Sprintf("Entity %p (%s) - Attributes from AttributeRegistry %p\n", self,
                                   Inquire_Description(), static_cast<void const*>(registry))
             : CharString::Sprintf("Entity %p (%s) - Attributes\n", self, Inquire_Description());
  EntityList<Attribute> attributes;
  // The attributes are gathered first, so the mutex is free again while each one is asked for its
  // description.
  Inquire_Attributes(registry, &attributes, nullptr);
  for (int i = 0; i < attributes.Size(); i++)
  {
    Attribute const* const a = attributes[i];
    text.Append(CharString::Sprintf("\tAtt[%d] = %p (%s), AttributeRegistry = %p\n", i,
                                    static_cast<void const*>(a), a->Inquire_Description(),
                                    static_cast<void*>(a->Inquire_AttributeRegistry())));
    text.Append(CharString::Sprintf("\t\tshared = %s, binding = %s\n",
                                    a->Inquire_Shared() ? "true" : "false",
                                    a->Inquire_Binding() ? "true" : "false"));
  }
  ErrorLogger::LogInfo(text);
}

Error Entity::Copy_Multiple(EntityList<Entity> const* entities, EntityList<Entity>* copies,
                            bool share, EntityMapper** mapper)
{
  return EntityCopier::Copy_Multiple(entities, copies, share, true, mapper);
}

Error Entity::Apply_Transform_Multiple(EntityList<Entity>* entities,
                                       TransformMatrix const& matrix, EntityMapper** mapper)
{
  if (!entities)
  {
    // The caller's pointer is set to null even when there is nothing to do, so it is never left
    // unset.
    if (mapper)
      *mapper = nullptr;
    return Error::No_errors;
  }
  return EntityTransformer::Apply_Transform_Multiple(*entities, matrix, mapper);
}

Error Entity::Internal_Delete()
{
  // The object is gone after this, so the result must not depend on any member.
  delete this;
  return Error::No_errors;
}

Error Entity::Update_PostNativeRead()
{
  return Error::No_errors;
}

void Entity::Release_ReadLinks() {}

// A change is passed on as a new event that names this entity, so whatever depends on it hears of
// the change in turn.
Error Entity::Handle_ChangeEvent(ChangeEvent const*)
{
  return ChangeEvent(this, true).Broadcast();
}

Error Entity::Handle_TransformEvent(TransformEvent const* event)
{
  return Handle_ChangeEvent(event);
}

// Reaching this default means that a dependent entity has no reaction of its own to its parent's
// deletion. It deletes nothing and answers with an error.
Error Entity::Handle_DeleteEvent(DeleteEvent const* event)
{
  Entity const* const parent = event->Inquire_Entity();
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  Entity::Handle_DeleteEvent:  Parent Entity %p (%s) still referenced by child "
    "Entity %p (%s)!\n",
    static_cast<void const*>(parent), parent->Inquire_Description(), static_cast<void*>(this),
    Inquire_Description()));
  return Error::Strongly_bound;
}

Error Entity::Handle_SplitEvent(SplitEvent const* event)
{
  return Handle_ChangeEvent(event);
}

// To a dependent entity a merge is a change followed by the loss of the dying entity. The delete
// event made here goes to this one handler and is not broadcast. If both steps fail, the
// deletion's error is the one returned.
Error Entity::Handle_MergeEvent(MergeEvent const* event)
{
  Error const changed = Handle_ChangeEvent(event);
  DeleteEvent const dying(event->Inquire_DyingEntity());
  Error const deleted = Handle_DeleteEvent(&dying);
  return deleted != Error::No_errors ? deleted : changed;
}

Error Entity::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

Error Entity::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  if (!event->Inquire_Derived())
    return Error::No_errors;
  Entity* const newEntity = event->Inquire_NewEntity();
  // The change is reported for the new entity, or for this one when the replacement is null.
  ChangeEvent const change(newEntity ? newEntity : this);
  return Handle_ChangeEvent(&change);
}

} // namespace RQ
