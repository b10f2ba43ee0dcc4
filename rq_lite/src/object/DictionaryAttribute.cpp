// DictionaryAttribute: the pairs, how they follow their carrier through copies, splits
// and merges, and the native record.
#include "rq/object/DictionaryAttribute.h"

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"

namespace RQ
{

// Keeps a dictionary of pairs on a carrier entity. Copy and split events both go through Copy_To,
// which builds a second attribute on the new entity, so the two dictionaries can change apart from
// then on. A merge instead moves this attribute to the survivor, or unites its pairs into the one
// already there and destroys this one. The native record holds the same dictionary, which
// Read_Native fills into a freshly made attribute.
RQ_DEFINE_CLASSID(DictionaryAttribute, UnsharedAttribute)

namespace
{

AttributeRegistrySingleton<DictionaryAttribute, true> dictionaryRegistry;

} // namespace

char const* const DictionaryAttribute::SubClass_Key = "subClass";

DictionaryAttribute::DictionaryAttribute(AttributeRegistry* registry, Entity* entity)
  : UnsharedAttribute(registry, entity)
{
}

DictionaryAttribute::~DictionaryAttribute() = default;

AttributeRegistry* DictionaryAttribute::Singleton_AttributeRegistry()
{
  return dictionaryRegistry.Value();
}

bool DictionaryAttribute::Valid_AttributeRegistry()
{
  return dictionaryRegistry.Inquire_Valid();
}

// The subclass is an ordinary pair under SubClass_Key, not a field of its own. It is therefore
// copied, united and written along with the other pairs.
bool DictionaryAttribute::Assign_SubClass(CharString const& subClass)
{
  return dictionary_.Insert(CharString(SubClass_Key), subClass);
}

CharString const& DictionaryAttribute::Inquire_SubClass() const
{
  return dictionary_.Value(CharString(SubClass_Key));
}

char const* DictionaryAttribute::Inquire_Description() const
{
  return "Dictionary Attribute";
}

bool DictionaryAttribute::Inquire_Writable() const
{
  return true;
}

DictionaryAttribute* DictionaryAttribute::Copy(bool share) const
{
  return static_cast<DictionaryAttribute*>(Entity::Copy(share));
}

Error DictionaryAttribute::Write_Native(NativeFileWriter* writer) const
{
  // A subclass writes its own header before it calls this.
  if (Inquire_ClassID() == Static_ClassID())
  {
    Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
    if (error != Error::No_errors)
      return error;
  }
  return writer->WriteDictionary(dictionary_);
}

// *out is set only once the pairs have been read, so a caller that gets an error finds null there.
// A null registry stands for the singleton one.
Error DictionaryAttribute::Read_Native(NativeFileReader const* reader, AttributeRegistry* registry,
                                       Entity* entity, Attribute** out)
{
  *out = nullptr;
  if (!entity)
  {
    ErrorLogger::LogError("DictionaryAttribute::Read_Native:  No Entity to carry the attribute!\n");
    return Error::Parsing_error;
  }
  if (!registry)
    registry = Singleton_AttributeRegistry();
  DictionaryAttribute* const attribute = new (registry) DictionaryAttribute(registry, entity);
  Error const error = reader->ReadDictionary(attribute->dictionary_);
  if (error == Error::No_errors)
    *out = attribute;
  return error;
}

// The pairs do not depend on the carrier's state, so a change needs no reaction. This also stops
// the broadcast that Entity's default would send on.
Error DictionaryAttribute::Handle_ChangeEvent(ChangeEvent const*)
{
  return Error::No_errors;
}

void DictionaryAttribute::Copy_To(Entity* entity) const
{
  // The copy goes into the singleton registry, even when this attribute was read into another one.
  AttributeRegistry* const registry = Singleton_AttributeRegistry();
  DictionaryAttribute* const copy = new (registry) DictionaryAttribute(registry, entity);
  copy->dictionary_ = dictionary_;
}

Error DictionaryAttribute::Handle_SplitEvent(SplitEvent const* event)
{
  Copy_To(event->Inquire_NewEntity());
  return Error::No_errors;
}

bool DictionaryAttribute::Inquire_CopyReactionLocal() const
{
  return true;
}

Error DictionaryAttribute::Handle_CopyEvent(CopyEvent const* event)
{
  Copy_To(event->Inquire_NewEntity());
  return Error::No_errors;
}

// The event reaches the attributes of both entities. On the survivor it counts as a plain change;
// on the dying entity the pairs have to be saved; with another carrier the event is rejected.
Error DictionaryAttribute::Handle_MergeEvent(MergeEvent const* event)
{
  Entity* const carrier = Inquire_FirstEntity();
  Entity* const survivor = event->Inquire_Entity();
  if (carrier == survivor)
    return Handle_ChangeEvent(event);
  if (carrier != event->Inquire_DyingEntity())
    return Reject_Event("DictionaryAttribute::Handle_MergeEvent", event);
  // The search uses this attribute's own registry, so a dictionary that the survivor carries from
  // a different registry does not count as present.
  Attribute* const present = survivor->Inquire_FirstAttribute(Inquire_AttributeRegistry());
  DictionaryAttribute* const target = DictionaryAttribute::Downcast(present);
  if (!present)
    return Transfer_Entity(survivor);
  // When the attribute found is not a DictionaryAttribute there is nothing to unite with, and the
  // pairs go with this attribute.
  if (target)
    target->dictionary_.Unite(dictionary_);
  // This must stay the last step: dictionary_ is read just above, and no member may be touched
  // afterwards.
  Destroy(this);
  return Error::No_errors;
}

} // namespace RQ
