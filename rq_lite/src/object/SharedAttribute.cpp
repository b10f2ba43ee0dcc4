// SharedAttribute and SharedAttributeRef: attaching and detaching carriers through the
// references and their ring, the event reactions, and the resolution of references read
// from a file.
#include "rq/object/SharedAttribute.h"

#include "rq/base/MutexLocker.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"

// Lets one attribute sit on many entities: each carrier holds a SharedAttributeRef on its own
// attribute chain, and the references of one attribute form a circular list whose head the
// attribute keeps. Attach makes a reference and links it in, Detach_Entity unlinks and deletes it,
// and the event handlers are built on these two. Both hold the carrier's mutex while they search
// its chain. A reference read from a file starts with only a UID and joins the ring later, in
// Map_EntityReferences.
RQ::AttributeRegistrySingleton<SharedAttributeRef, true> SharedAttributeRefRegistry;

namespace RQ
{

RQ_DEFINE_CLASSID(SharedAttribute, Attribute)

namespace
{

// Compares for the exact class, so an element of a class derived from SharedAttributeRef does not
// count. Callers may cast to SharedAttributeRef once this is true.
bool Is_Ref(UnsharedAttribute const* element)
{
  return element->Inquire_ClassID() == ::SharedAttributeRef::Static_ClassID();
}

} // namespace

SharedAttribute::SharedAttribute(AttributeRegistry* registry, Entity* entity) : Attribute(registry)
{
  // A null entity is allowed and gives an attribute without carriers. A refused attachment is only
  // logged: the object still exists, unattached.
  if (entity && Attach(entity, true) != Error::No_errors)
    ErrorLogger::LogError("SharedAttribute::SharedAttribute:  Multiple instantiation not allowed!\n");
}

SharedAttribute::~SharedAttribute()
{
  // Each successful detach takes one reference off the ring and moves the head on, so the loop
  // ends when the ring is empty.
  while (::SharedAttributeRef* const first = Inquire_FirstRef())
  {
    if (SharedAttribute::Detach_Entity(first->Inquire_FirstEntity()) == Error::No_errors)
      continue;
    ErrorLogger::LogError(
      "INTERNAL ERROR:  SharedAttribute::~SharedAttribute:  Links to owning Entities broken!\n");
    // The references left must not name this attribute any more.
    while (::SharedAttributeRef* const ref = Inquire_FirstRef())
    {
      // Unlink leaves shared_ as it is, so it is cleared separately; the reference object itself
      // is not deleted here.
      Unlink(ref);
      ref->shared_ = nullptr;
    }
  }
}

SharedAttribute* SharedAttribute::Copy(bool share) const
{
  return static_cast<SharedAttribute*>(Entity::Copy(share));
}

::SharedAttributeRef* SharedAttribute::Inquire_FirstRef() const
{
  // The first owner stored by the base class serves as the ring's head; it is null when there are
  // no carriers.
  return static_cast<::SharedAttributeRef*>(Inquire_FirstOwner());
}

::SharedAttributeRef* SharedAttribute::Find_Ref(Entity const* entity) const
{
  if (!entity)
    return nullptr;
  // Takes no lock itself: both callers, Detach_Entity and Inquire_AttachedToEntity, hold the
  // entity's mutex during the walk.
  for (UnsharedAttribute* element = entity->attribute_; element;
       element = static_cast<Entity const*>(element)->attribute_)
    if (Is_Ref(element) && static_cast<::SharedAttributeRef*>(element)->shared_ == this)
      return static_cast<::SharedAttributeRef*>(element);
  return nullptr;
}

// Appends the reference at the end of the ring, so carriers keep the order in which they were
// linked. The reference must not be in a ring already, since its neighbours are overwritten.
void SharedAttribute::Link(::SharedAttributeRef* ref)
{
  ref->shared_ = this;
  ::SharedAttributeRef* const first = Inquire_FirstRef();
  if (!first)
  {
    // A ring of one points to itself both ways, which is what Unlink tests for.
    ref->previous_ = ref;
    ref->next_ = ref;
    Assign_FirstOwner(ref);
    return;
  }
  ::SharedAttributeRef* const last = first->previous_;
  // The head's previous_ is the last element, so no walk is needed. With ring A, B and new C: C
  // gets next A and previous B, then B's next and A's previous become C.
  ref->next_ = first;
  ref->previous_ = last;
  last->next_ = ref;
  first->previous_ = ref;
}

void SharedAttribute::Unlink(::SharedAttributeRef* ref)
{
  // The only element is its own neighbour, so removing it empties the ring.
  if (ref->next_ == ref)
    Assign_FirstOwner(nullptr);
  else
  {
    ref->previous_->next_ = ref->next_;
    ref->next_->previous_ = ref->previous_;
    // Removing the head passes that role to its successor: A, B, C without A becomes B, C with B
    // first.
    if (Inquire_FirstRef() == ref)
      Assign_FirstOwner(ref->next_);
  }
  // Null links mark a reference as outside any ring; the reference's destructor checks next_
  // before it unlinks.
  ref->previous_ = nullptr;
  ref->next_ = nullptr;
}

Error SharedAttribute::Attach_Entity(Entity* entity)
{
  return Attach(entity, false);
}

Error SharedAttribute::Attach(Entity* entity, bool constructing)
{
  // While the base is being constructed the kind's description is not there yet; the
  // messages name the class instead.
  auto const description = [this, constructing]() {
    return constructing ? SharedAttribute::Static_ClassID().Inquire_Description()
                        : Inquire_Description();
  };
  // Held until the new reference is linked, so that no other holder of this mutex can attach
  // between the checks and the insertion.
  MutexLocker lock(&entity->mutex_);
  AttributeRegistry const* const registry = Inquire_AttributeRegistry();
  for (UnsharedAttribute* element = entity->attribute_; element;
       element = static_cast<Entity*>(element)->attribute_)
  {
    if (!Is_Ref(element))
      continue;
    SharedAttribute const* const carried = static_cast<::SharedAttributeRef*>(element)->shared_;
    if (carried == this)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "SharedAttribute::Attach_Entity:  Attribute already attached\n\tEntity: %p (%s)\n\tAttribute: %p (%s)\n",
        static_cast<void*>(entity), entity->Inquire_Description(), static_cast<void*>(this),
        description()));
      return Error::Attribute_exists;
    }
    // A reference whose UID is not resolved yet has no attribute and is passed over. Otherwise,
    // when the registry allows one instance per entity, an entity carrying A refuses B of the same
    // registry and keeps A.
    if (carried && !registry->Inquire_MultipleInstantiation() &&
        carried->Inquire_AttributeRegistry() == registry)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "SharedAttribute::Attach_Entity:  Multiple instantiation not allowed\n\tEntity: %p (%s)\n"
        "\tNew Attribute: %p (%s)\n\tAttached Attribute: %p (%s)\n",
        static_cast<void*>(entity), entity->Inquire_Description(), static_cast<void*>(this),
        description(), static_cast<void const*>(carried), carried->Inquire_Description()));
      return Error::Attribute_exists;
    }
  }
  AttributeRegistry* const refs = ::SharedAttributeRef::Singleton_AttributeRegistry();
  ::SharedAttributeRef* const ref = new (refs)::SharedAttributeRef(refs, entity);
  Link(ref);
  return Error::No_errors;
}

Error SharedAttribute::Detach_Entity(Entity* entity)
{
  ::SharedAttributeRef* ref = nullptr;
  if (entity)
  {
    MutexLocker lock(&entity->mutex_);
    ref = Find_Ref(entity);
    if (ref)
    {
      Unlink(ref);
      // With the links and shared_ cleared, the destructor run by the delete does not unlink a
      // second time.
      ref->shared_ = nullptr;
      delete ref;
      return Error::No_errors;
    }
  }
  ErrorLogger::LogError("SharedAttribute::Detach_Entity:  Attribute not attached to entity!\n");
  return Error::Invalid_entity;
}

Error SharedAttribute::Transfer_Entity(Entity* from, Entity* to)
{
  // The attach is tried even when the detach fails, and a failed attach does not undo the detach.
  // If both fail, the attach error is returned.
  Error const detached = Detach_Entity(from);
  Error const attached = Attach_Entity(to);
  return attached != Error::No_errors ? attached : detached;
}

Error SharedAttribute::Swap_Entities(SharedAttribute* other, Entity* first, Entity* second)
{
  // Both detaches come before either attach: for a registry with one instance per entity, Attach
  // would refuse while the other attribute was still there. With A on X and B on Y, both entities
  // are free first, then A goes to Y and B to X.
  Error const thisDetach = Detach_Entity(first);
  Error const otherDetach = other->Detach_Entity(second);
  Error const thisAttach = Attach_Entity(second);
  Error const otherAttach = other->Attach_Entity(first);
  // All four steps have run by now; of several errors, that of the latest step is returned.
  for (Error const e : {otherAttach, thisAttach, otherDetach, thisDetach})
    if (e != Error::No_errors)
      return e;
  return Error::No_errors;
}

bool SharedAttribute::Inquire_AttachedToEntity(Entity const* entity) const
{
  if (!entity)
    return false;
  MutexLocker lock(&entity->mutex_);
  return Find_Ref(entity) != nullptr;
}

bool SharedAttribute::Inquire_Shared() const
{
  return true;
}

Entity* SharedAttribute::Inquire_FirstEntity() const
{
  ::SharedAttributeRef* const first = Inquire_FirstRef();
  return first ? first->Inquire_FirstEntity() : nullptr;
}

void SharedAttribute::Inquire_Entities(EntityList<Entity>* entities) const
{
  entities->Clear();
  ::SharedAttributeRef* const first = Inquire_FirstRef();
  if (!first)
    return;
  ::SharedAttributeRef* ref = first;
  // The ring has no null end, so the walk stops on returning to the first reference. It yields one
  // entry per reference.
  do
  {
    entities->Append(ref->Inquire_FirstEntity());
    ref = ref->next_;
  } while (ref != first);
}

Error SharedAttribute::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

bool SharedAttribute::Single_AndCarried(Entity const* entity) const
{
  AttributeRegistry const* const registry = Inquire_AttributeRegistry();
  // The attribute found may be this one, so callers that need to know about a different one test
  // Inquire_AttachedToEntity first.
  return !registry->Inquire_MultipleInstantiation() && entity->Inquire_FirstAttribute(registry);
}

Error SharedAttribute::Reject(char const* where, Event const* event) const
{
  CharString text =
    CharString::Sprintf("INTERNAL ERROR:  SharedAttribute::%s:  Attribute %p (%s) not tied to Event!\n",
                        where, static_cast<void const*>(this), Inquire_Description());
  text.Append(event->ToCharString());
  ErrorLogger::LogError(text);
  return Error::Invalid_event;
}

Error SharedAttribute::Handle_DeleteEvent(DeleteEvent const* event)
{
  // Only the link to the entity being deleted goes; other carriers keep the attribute.
  return Detach_Entity(event->Inquire_Entity());
}

Error SharedAttribute::Handle_SplitEvent(SplitEvent const* event)
{
  // The original entity keeps its reference, so both halves then carry the same attribute object.
  return Attach_Entity(event->Inquire_NewEntity());
}

Error SharedAttribute::Handle_CopyEvent(CopyEvent const* event)
{
  Entity* const copy = event->Inquire_NewEntity();
  if (!event->Inquire_Derived())
    return Attach_Entity(copy);
  // For a derived event the copy may already have attributes. If it carries this one, nothing is
  // left to do; attaching again would return Attribute_exists.
  if (Inquire_AttachedToEntity(copy))
    return Error::No_errors;
  Error detached;
  // Where one instance is allowed, the copy's present attribute makes room for this one, so the
  // source's attribute wins.
  if (Single_AndCarried(copy))
    if (SharedAttribute* const other =
          SharedAttribute::Downcast(copy->Inquire_FirstAttribute(Inquire_AttributeRegistry())))
      detached = other->Detach_Entity(copy);
  Error const attached = Attach_Entity(copy);
  return attached != Error::No_errors ? attached : detached;
}

Error SharedAttribute::Handle_MergeEvent(MergeEvent const* event)
{
  Entity* const survivor = event->Inquire_Entity();
  Entity* const dying = event->Inquire_DyingEntity();
  bool const onSurvivor = Inquire_AttachedToEntity(survivor);
  if (Inquire_AttachedToEntity(dying))
  {
    // The survivor's own attribute wins: this one just leaves the dying entity if it is on both,
    // or if the single place on the survivor is taken.
    if (onSurvivor || Single_AndCarried(survivor))
      return Detach_Entity(dying);
    return Transfer_Entity(dying, survivor);
  }
  if (onSurvivor)
    return Error::No_errors;
  return Reject("Handle_MergeEvent", event);
}

Error SharedAttribute::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  Entity* const oldEntity = event->Inquire_Entity();
  Entity* const newEntity = event->Inquire_NewEntity();
  bool const onOld = Inquire_AttachedToEntity(oldEntity);
  bool const onNew = Inquire_AttachedToEntity(newEntity);
  AttributeRegistry const* const registry = Inquire_AttributeRegistry();
  if (onNew && !onOld)
  {
    // With one instance per entity, A on the old and B on the new entity, B's handler does the
    // whole exchange: B moves to the old entity and A to the new one.
    if (Single_AndCarried(oldEntity))
      if (SharedAttribute* const other =
            SharedAttribute::Downcast(oldEntity->Inquire_FirstAttribute(registry)))
        return Swap_Entities(other, newEntity, oldEntity);
    return Transfer_Entity(newEntity, oldEntity);
  }
  if (onNew && onOld)
    return Error::No_errors;
  if (onOld)
  {
    // The attribute moves if the new entity has room. Otherwise it stays, and the exchange is left
    // to the attribute on the new entity, which ReplaceEvent::Broadcast tells after those on the
    // old one. Swapping here as well would let the second handler swap back.
    if (registry->Inquire_MultipleInstantiation() || !newEntity->Inquire_FirstAttribute(registry))
      return Transfer_Entity(oldEntity, newEntity);
    return Error::No_errors;
  }
  return Reject("Handle_ReplaceEvent", event);
}

} // namespace RQ

RQ_DEFINE_CLASSID(SharedAttributeRef, RQ::UnsharedAttribute)

SharedAttributeRef::SharedAttributeRef(RQ::AttributeRegistry* registry, RQ::Entity* entity)
  : UnsharedAttribute(registry, entity)
{
}

SharedAttributeRef::~SharedAttributeRef()
{
  // Deleted otherwise than by its shared attribute: the ring must not keep it.
  if (shared_ && next_)
    shared_->Unlink(this);
}

RQ::AttributeRegistry* SharedAttributeRef::Singleton_AttributeRegistry()
{
  return SharedAttributeRefRegistry.Value();
}

char const* SharedAttributeRef::Inquire_Description() const
{
  return "Shared Attribute Ref";
}

SharedAttributeRef* SharedAttributeRef::Copy(bool share) const
{
  return static_cast<SharedAttributeRef*>(Entity::Copy(share));
}

bool SharedAttributeRef::Inquire_Writable() const
{
  // NativeFileWriter::Write_Entity does not ask this for references; it writes one only if its
  // shared attribute has a nonzero UID in the file.
  return true;
}

RQ::Error SharedAttributeRef::Write_Native(RQ::NativeFileWriter* writer) const
{
  // The header is written only for an object of exactly this class; for a derived class just the
  // UID follows here.
  if (Inquire_ClassID() == Static_ClassID())
  {
    RQ::Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
    if (error != RQ::Error::No_errors)
      return error;
  }
  return writer->WriteEntityUID(shared_);
}

RQ::Error SharedAttributeRef::Read_Native(RQ::NativeFileReader const* reader, RQ::AttributeRegistry* registry,
                                          RQ::Entity* entity, RQ::Attribute** out)
{
  *out = nullptr;
  if (!entity)
  {
    RQ::ErrorLogger::LogError("SharedAttributeRef::Read_Native:  No Entity to carry the attribute!\n");
    return RQ::Error::Parsing_error;
  }
  if (!registry)
    registry = Singleton_AttributeRegistry();
  SharedAttributeRef* const ref = new (registry) SharedAttributeRef(registry, entity);
  unsigned long uid = 0;
  RQ::Error const error = reader->ReadEntityUID(&uid);
  if (error != RQ::Error::No_errors)
    return error;
  // Kept as a number for now, because the attribute may come later in the file: the writer appends
  // shared attributes taken from registries to the end of its queue.
  ref->uid_ = uid;
  *out = ref;
  return RQ::Error::No_errors;
}

RQ::Error SharedAttributeRef::Map_EntityReferences(RQ::UIDMapper const* mapper)
{
  // A reference that already has its attribute is in a ring, and linking it again would corrupt
  // the neighbours.
  if (shared_)
    return RQ::Error::No_errors;
  // The mapper maps the UID read as it maps any reference slot: with its messages and
  // flags for a UID mapped to nothing or to another class.
  RQ::SharedAttribute* shared =
    reinterpret_cast<RQ::SharedAttribute*>(static_cast<std::uintptr_t>(uid_));
  uid_ = 0;
  // Until the mapping succeeds, the pointer holds a UID and not an address, so it must not be
  // followed. Link is used instead of Attach_Entity because this reference already exists;
  // attaching would create another.
  if (mapper->Map_Entity(&shared))
    shared->Link(this);
  return RQ::Error::No_errors;
}
