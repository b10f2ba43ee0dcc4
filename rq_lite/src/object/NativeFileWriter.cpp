// NativeFileWriter: the queue and its UIDs, the file order of the records, the writing
// primitives, and the file written in place of the one at its path.
#include "rq/object/NativeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "rq/base/BinaryDataStream.h"
#include "rq/base/Dictionary.h"
#include "rq/base/Frame.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Time.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/Version.h"
#include "rq/base/XMLDataStream.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Database.h"
#include "rq/object/Entity.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ReplacingFile.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/SharedAttribute.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

namespace
{

// Copies at most 80 characters of the text (null: the empty text) into a header field.
void Copy_HeaderText(char* field, char const* text)
{
  std::strncpy(field, text ? text : "", 80);
  field[80] = '\0';
}

} // namespace

NativeFileWriter::NativeFileWriter(DataStream* stream, char const* foreignPackage,
                                   unsigned int foreignVersionCode)
  : dataStream_(stream), uidMapper_(false)
{
  Copy_HeaderText(header_.schemaPackage, Version::Inquire_CurrentPackage());
  header_.schemaVersionCode = Version::Inquire_CurrentVersionCode();
  Copy_HeaderText(header_.foreignSchemaPackage, foreignPackage);
  header_.foreignSchemaVersionCode = foreignVersionCode;
  Time::DateTimeString(header_.date);
}

NativeFileWriter::~NativeFileWriter() = default;

Error NativeFileWriter::Write(char const* path, EntityList<Entity> const* entities, bool ascii)
{
  ReplacingFile replacing("NativeFileWriter::Write");
  if (!replacing.Open(path, ascii))
    return Error::Cannot_write_file;
  Error result;
  {
    std::unique_ptr<UnformattedCStream> raw;
    std::unique_ptr<DataStream> stream;
    if (ascii)
      stream = std::make_unique<XMLDataStream>(replacing.File());
    else
    {
      raw = std::make_unique<UnformattedCStream>(replacing.File());
      stream = std::make_unique<BinaryDataStream>(raw.get());
    }
    NativeFileWriter writer(stream.get(), nullptr, 0);
    result = writer.Queue_Entities(entities);
    if (result == Error::No_errors)
      result = writer.Write_Data();
  }
  // Only a whole file replaces the one at the path.
  if (!replacing.Finish(result == Error::No_errors) && result == Error::No_errors)
    result = Error::Cannot_write_file;
  return result;
}

Error NativeFileWriter::Write(char const* path, Database const* database, bool ascii)
{
  EntityList<Entity> members;
  Error const listed = database->InquireByClassID_Entities(Entity::Static_ClassID(), members, false);
  if (listed != Error::No_errors)
    return listed;
  return Write(path, &members, ascii);
}

Error NativeFileWriter::Queue_Entities(EntityList<Entity> const* entities)
{
  EntityList<Entity> requested;
  for (int i = 0; i < entities->Size(); i++)
  {
    Entity* const entity = (*entities)[i];
    if (!entity)
      continue;
    if (!entity->Is_Major())
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "NativeFileWriter::Queue_Entities:  Cannot queue minor Entity %p (%s)!\n",
        static_cast<void*>(entity), entity->Inquire_Description()));
      return Error::Entity_not_major;
    }
    requested.Append(entity);
  }
  // A numbering that only the table holds goes into the mapper before the queue grows, as
  // it would have been made there.
  if (numberedComplete_)
  {
    numberedComplete_ = false;
    Error const kept = Number_InMapper();
    if (kept != Error::No_errors)
      return kept;
  }
  EntityList<Entity> privateSupport;
  Error const scan = EntitySupportScanner::Entities_Inquire_SupportEntitiesIncludingPrivate(
    requested, queue_, nullptr, privateSupport);
  if (scan != Error::No_errors)
    return scan;
  for (int i = 0; i < requested.Size(); i++)
    queue_.Append(requested[i]);
  for (int i = 0; i < privateSupport.Size(); i++)
    queue_.Append(privateSupport[i]);
  Replace_AttributeRegistries();
  // The first numbering of a queue of distinct entities needs no mapper: a fresh mapper
  // takes each pair and gives back UID k for the k-th entity, as the table does.
  if (numberings_++ == 0 && Number_Queue())
    return Error::No_errors;
  return Number_InMapper();
}

Error NativeFileWriter::Number_InMapper()
{
  for (int k = 1; k <= queue_.Size(); k++)
  {
    Entity* const entity = queue_[k - 1];
    if (!uidMapper_.UID_Associate_Entity(static_cast<unsigned long>(k), entity))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  NativeFileWriter::Queue_Entities:  Unable to add mapping to EntityUIDMapper (%llu -> %p)!\n",
        static_cast<unsigned long long>(k), static_cast<void*>(entity)));
      return Error::Invalid_entity;
    }
  }
  return Error::No_errors;
}

std::size_t NativeFileWriter::Numbered_Slot(Entity const* entity) const
{
  std::size_t const mask = numbered_.size() - 1;
  std::uint64_t const bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entity));
  std::size_t slot = static_cast<std::size_t>(((bits >> 3) * 0x9E3779B97F4A7C15ull) >> numberedShift_);
  while (numbered_[slot].entity && numbered_[slot].entity != entity)
    slot = (slot + 1) & mask;
  return slot;
}

bool NativeFileWriter::Number_Queue()
{
  std::size_t slots = 16;
  int bits = 4;
  while (slots < 2 * static_cast<std::size_t>(queue_.Size()))
  {
    slots *= 2;
    bits++;
  }
  numbered_.assign(slots, NumberedEntity{nullptr, 0});
  numberedShift_ = 64 - bits;
  for (int k = 1; k <= queue_.Size(); k++)
  {
    Entity const* const entity = queue_[k - 1];
    if (!entity)
      return false;
    NumberedEntity& slot = numbered_[Numbered_Slot(entity)];
    if (slot.entity)
      return false;
    slot.entity = entity;
    slot.uid = static_cast<unsigned long>(k);
  }
  numberedComplete_ = true;
  return true;
}

void NativeFileWriter::Replace_AttributeRegistries()
{
  // From the end down: what is appended lies behind the walk and is not visited again.
  for (int i = queue_.Size() - 1; i >= 0; i--)
  {
    AttributeRegistry const* const registry = AttributeRegistry::Downcast(queue_[i]);
    if (!registry)
      continue;
    queue_.Remove(i);
    // Unshared attributes are written with their carriers; shared ones on their own.
    EntityList<Attribute> attributes;
    registry->Inquire_Attributes(&attributes, nullptr);
    if (attributes.Size() == 0 || !attributes[0]->Inquire_Shared())
      continue;
    for (int j = 0; j < attributes.Size(); j++)
      if (attributes[j]->Inquire_Writable())
        queue_.Append(attributes[j]);
  }
}

Error NativeFileWriter::Write_Data()
{
  Error error = WriteStreamHeader();
  for (int i = 0; i < queue_.Size() && error == Error::No_errors; i++)
    error = Write_Entity(queue_[i]);
  if (error == Error::No_errors)
    error = WriteStreamFooter();
  return error;
}

Error NativeFileWriter::Write_Entity(Entity const* entity)
{
  Error error = entity->Write_Native(this);
  if (error == Error::No_errors)
    error = WriteEntityFooter();
  if (error != Error::No_errors || entity->Is_InClassID(UnsharedAttribute::Static_ClassID()))
    return error;
  Entity* previous = nullptr;
  for (UnsharedAttribute const* attribute =
         UnsharedAttribute::Entity_Find_UnsharedInRegistry(entity, nullptr, &previous);
       attribute && error == Error::No_errors;
       attribute = UnsharedAttribute::Entity_Find_UnsharedInRegistry(attribute, nullptr, &previous))
  {
    ::SharedAttributeRef const* const ref = ::SharedAttributeRef::Downcast(attribute);
    bool const writable =
      ref ? Entity_Inquire_UID(ref->Inquire_SharedAtt()) != 0 : attribute->Inquire_Writable();
    if (writable)
      error = Write_Entity(attribute);
  }
  return error;
}

unsigned long NativeFileWriter::Entity_Inquire_UID(Entity const* entity) const
{
  if (!entity)
    return Entity::UID_NULL;
  if (numberedComplete_)
    // A free slot: the entity is not queued.
    return numbered_[Numbered_Slot(entity)].uid;
  return uidMapper_.ReverseMap_UID(UIDMapper::Entity_UID(entity));
}

Error NativeFileWriter::WriteEntityHeader(Entity const* entity, char const* className)
{
  return dataStream_->WriteObjectHeader(className,
                                        static_cast<unsigned int>(Entity_Inquire_UID(entity)));
}

Error NativeFileWriter::WriteEntityUID(Entity const* entity)
{
  return dataStream_->WriteUID(static_cast<unsigned int>(Entity_Inquire_UID(entity)));
}

Error NativeFileWriter::WriteDictionary(Dictionary const& dictionary)
{
  // The entries in the order of Keys(), each key with its own value, read in one scan
  // instead of a list of copied keys and a lookup of each; writing stops at the first
  // failure.
  struct Scan
  {
    NativeFileWriter* writer;
    Error error;
  } scan = {this, WriteInt32(dictionary.Size())};
  dictionary.Scan(
    [](CharString const& key, CharString const& value, void* data) {
      Scan& s = *static_cast<Scan*>(data);
      if (s.error == Error::No_errors)
        s.error = s.writer->WriteCharString(key);
      if (s.error == Error::No_errors)
        s.error = s.writer->WriteCharString(value);
    },
    &scan);
  return scan.error;
}

Error NativeFileWriter::WriteFrame(Frame const& frame)
{
  Error error = WriteVector3(frame.Origin());
  if (error == Error::No_errors)
    error = WriteVector3(frame.ZAxis());
  if (error == Error::No_errors)
    error = WriteVector3(frame.XAxis());
  return error;
}

Error NativeFileWriter::WriteGeneralFrame(GeneralFrame const& frame)
{
  Error error = WriteVector3(frame.Origin());
  if (error == Error::No_errors)
    error = WriteVector3(frame.First());
  if (error == Error::No_errors)
    error = WriteVector3(frame.Second());
  if (error == Error::No_errors)
    error = WriteVector3(frame.Third());
  return error;
}

} // namespace RQ
