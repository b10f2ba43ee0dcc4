// AttributeRegistry: the pool, the ring queries, clearing, the carriers, the one-per-entity
// integrity repair and the refused entity operations.
#include "rq/object/AttributeRegistry.h"

#include <cstdio>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SharedAttribute.h"

namespace RQ
{

// Clears, lists and repairs the attributes linked into one registry's circular list. Attributes
// link and unlink themselves in their constructor and destructor, which change the same first
// pointer and count that are read here, under the same mutex. The larger operations first copy the
// ring into a list and then work with the lock released, since destroying an attribute takes the
// lock itself. Whether the shared or the unshared path is used depends on the first attribute of
// that list.
RQ_DEFINE_CLASSID(AttributeRegistry, Entity)

AttributeRegistry::AttributeRegistry(unsigned long attributeSize, bool multipleInstantiation,
                                     ClassID const& attributeClassID)
  : attributeSize_(attributeSize),
    multipleInstantiation_(multipleInstantiation),
    attributeClassID_(attributeClassID),
    firstAttribute_(nullptr),
    attributeChunk_(new MemoryChunk(attributeSize)),
    size_(0)
{
}

AttributeRegistry::~AttributeRegistry()
{
  // The attributes must go while the mutex, the count and the pool still exist: each destructor
  // unlinks itself from this registry, and a slot of the registered size then returns to the pool.
  Clear();
}

int AttributeRegistry::Size() const
{
  MutexLocker lock(&mutex_);
  return size_;
}

void AttributeRegistry::Inquire_Attributes(EntityList<Attribute>* list, int* count) const
{
  // Held for the whole walk, so no attribute can join or leave the ring halfway through it.
  MutexLocker lock(&mutex_);
  // A given count takes precedence and leaves the list untouched, so a caller that only counts may
  // pass null for the list.
  if (count)
    *count = 0;
  else if (list)
    list->Clear();
  Attribute* const first = firstAttribute_;
  if (!first)
    return;
  Attribute* a = first;
  // The ring has no null end. A single attribute is its own next, so it is visited once and the
  // loop stops.
  do
  {
    if (count)
      (*count)++;
    else if (list)
      list->Append(a);
    a = a->Inquire_NextInRegistry();
  } while (a != first);
}

void AttributeRegistry::Inquire_Entities(EntityList<Entity>* entities) const
{
  entities->Clear();
  EntityList<Attribute> attributes;
  Inquire_Attributes(&attributes, nullptr);
  if (attributes.IsEmpty())
    return;
  if (attributes[0]->Inquire_Shared())
  {
    for (Attribute* a : attributes)
    {
      EntityList<Entity> carriers;
      a->Inquire_Entities(&carriers);
      *entities += carriers;
    }
    return;
  }
  // Appends one owner per attribute without looking for repeats or null here; Check_Integrity
  // copes with both.
  for (Attribute* a : attributes)
    entities->Append(a->Inquire_FirstOwner());
}

void AttributeRegistry::Clear()
{
  EntityList<Attribute> attributes;
  Inquire_Attributes(&attributes, nullptr);
  if (attributes.IsEmpty())
    return;
  if (attributes[0]->Inquire_Shared())
  {
    // Walks the copied list, because the ring itself changes as the attributes go.
    for (Attribute* a : attributes)
      a->Delete();
    return;
  }
  // Unshared attributes go oldest first, each taken from the ring afresh: deleting one
  // may delete its carrier, and with it other attributes of this registry.
  for (;;)
  {
    Attribute* oldest;
    {
      MutexLocker lock(&mutex_);
      // New attributes are linked in just before the first one, so the first is the oldest. The
      // lock covers only this read, as Dispose may wait for handlers on other threads.
      oldest = firstAttribute_;
    }
    if (!oldest)
      return;
    // The destructor moves the first pointer on, or sets it to null after the last one, which ends
    // the loop. With a ring A, B, C where deleting A also takes C, the next round finds B and the
    // one after finds null.
    Attribute::Dispose(oldest);
  }
}

char const* AttributeRegistry::Inquire_Description() const
{
  if (attributeClassID_.Inquire_Undefined())
    return "Attribute Registry";
  // One buffer per thread; snprintf cuts a text that would not fit.
  thread_local char buffer[255];
  std::snprintf(buffer, sizeof buffer, "Attribute Registry (%s)",
                attributeClassID_.Inquire_Description());
  // The text lasts only until the next such call on this thread, even one on another registry.
  return buffer;
}

Error AttributeRegistry::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D::Invalid();
  ErrorLogger::LogError("AttributeRegistry::Inquire_ExtentBox:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Error AttributeRegistry::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  if (multipleInstantiation_)
    return Error::No_errors;
  Error result;
  EntityList<Entity> carriers;
  Inquire_Entities(&carriers);
  for (Entity* carrier : carriers)
  {
    if (!carrier)
      continue;
    int count = 0;
    carrier->Inquire_Attributes(this, nullptr, &count);
    // A carrier can come up once per attribute it holds. After its first visit only the kept
    // attribute remains, so a later visit counts 1 and passes on.
    if (count < 2)
      continue;
    EntityList<Attribute> attributes;
    carrier->Inquire_Attributes(this, &attributes, nullptr);
    // The first one listed stays. With A, B, C on a carrier, A is kept and B and C are removed.
    Attribute* const kept = attributes[0];
    for (int i = 1; i < attributes.Size(); i++)
    {
      Attribute* const surplus = attributes[i];
      bool const shared = surplus->Inquire_Shared();
      // Logged before the removal, because the text reads the surplus attribute's description.
      ErrorLogger::LogError(CharString::Sprintf(
        "AttributeRegistry::Check_Integrity:  Multiple instantiation not allowed\n"
        "\tEntity: %p (%s)\n\tAttribute being kept: %p (%s)\n\tAttribute being %s: %p (%s)\n",
        static_cast<void*>(carrier), carrier->Inquire_Description(), static_cast<void*>(kept),
        kept->Inquire_Description(), shared ? "detached" : "deleted", static_cast<void*>(surplus),
        surplus->Inquire_Description()));
      // A shared attribute may serve other entities too, so it is only taken off this carrier.
      if (SharedAttribute* const sharedSurplus = SharedAttribute::Downcast(surplus))
        sharedSurplus->Detach_Entity(carrier);
      else
        surplus->Delete();
      // The violation is reported although it has just been repaired.
      result = Error::Attribute_exists;
    }
  }
  return result;
}

AttributeRegistry* AttributeRegistry::Copy(bool share) const
{
  return static_cast<AttributeRegistry*>(Entity::Copy(share));
}

Error AttributeRegistry::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  // A registry of shared attributes hands each of them to the entity transformer; both
  // are wired here when they land. Every other registry refuses.
  Attribute* first;
  {
    MutexLocker lock(&mutex_);
    first = firstAttribute_;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "AttributeRegistry::Internal_Transform:  Contains unsupported entity type (%s)\n",
    first ? first->Inquire_Description() : ""));
  return Error::Invalid_entity;
}

Entity* AttributeRegistry::Internal_Copy() const
{
  ErrorLogger::LogError(
    "INTERNAL ERROR:  AttributeRegistry::Internal_Copy:  Unsupported entity type\n");
  return nullptr;
}

Error AttributeRegistry::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error AttributeRegistry::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error AttributeRegistry::Write_Native(NativeFileWriter*) const
{
  ErrorLogger::LogError("INTERNAL ERROR:  AttributeRegistry::Write_Native:  Not supported!\n");
  return Error::Invalid_entity;
}

} // namespace RQ
