// The records of the native test entities and the test reader.
#include "NativeTestEntities.h"

#include "rq/object/AttributeRegistry.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"

namespace RQTest
{

// Lets two test classes go through a native file and back. Write_Native puts out a header and then
// the fields one by one; the static Read_Native functions take the fields in the same order, after
// the header has chosen the reader by name. Nothing in a record names its fields, so a change to
// one side needs the same change in the other. TestFileReader's constructor ties the record names
// to these functions, and its two hooks count their calls and return what the test has set.
RQ_DEFINE_CLASSID(PlacedEntity, TestMajorEntity)
RQ_DEFINE_CLASSID(TaggedSharedAttribute, RQ::SharedAttribute)

PlacedEntity::PlacedEntity()
{
  placement.Assign_OwningEntity(this);
  loose.Assign_OwningEntity(this);
}

// The copy points to the same placement, loose and peer entities as the original; none of them is
// duplicated. Its support stays null.
RQ::Entity* PlacedEntity::Internal_Copy() const
{
  PlacedEntity* const copy = new PlacedEntity();
  copy->label = label;
  copy->number = number;
  copy->weight = weight;
  copy->placement = placement.Get();
  copy->loose = loose.Get();
  copy->peers = peers;
  return copy;
}

// Peers are not reported here either, so a peer is in the file only when something else queues it.
// Both parents are passed on even when null, and an error on the placement ends the scan before
// support.
RQ::Error PlacedEntity::Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const
{
  RQ::Error const error = scanner->Scan_Parent(placement.Get());
  if (error != RQ::Error::No_errors)
    return error;
  return scanner->Scan_Parent(support);
}

// After a read the peers hold UIDs where pointers belong, so each list slot is mapped in place
// through its address.
RQ::Error PlacedEntity::Map_EntityReferences(RQ::UIDMapper const* mapper)
{
  mapper->Map_ParentReference(&placement);
  mapper->Map_ParentReference(&loose);
  for (int i = 0; i < peers.Size(); i++)
    mapper->Map_Entity(&peers[i]);
  return RQ::Error::No_errors;
}

// Each step runs only while there is no error, so the first failure ends the record and is
// returned. With a NaN weight the header, label and number are already out when the stream refuses
// the value.
RQ::Error PlacedEntity::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == RQ::Error::No_errors)
    error = writer->WriteCharString(label);
  if (error == RQ::Error::No_errors)
    error = writer->WriteInt32(number);
  if (error == RQ::Error::No_errors)
    error = writer->WriteReal64(weight);
  // A target outside the file is written as UID 0, just like null. In the writer test the
  // placement gives 1, the loose reference 0, and the peers a count of 2 followed by 6 and 0.
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUID(placement.Get());
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUID(loose.Get());
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUIDList(peers);
  return error;
}

RQ::Error PlacedEntity::Read_Native(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  *out = nullptr;
  // The entity belongs to this function until the last field is read; on failure the caller gets
  // null and the error.
  PlacedEntity* const entity = new PlacedEntity();
  RQ::Error error = reader->ReadCharString(entity->label);
  if (error == RQ::Error::No_errors)
    error = reader->ReadInt32(&entity->number);
  if (error == RQ::Error::No_errors)
    error = reader->ReadReal64(&entity->weight);
  if (error == RQ::Error::No_errors)
    error = reader->ReadEntityUID(&entity->placement);
  if (error == RQ::Error::No_errors)
    error = reader->ReadEntityUID(&entity->loose);
  if (error == RQ::Error::No_errors)
    error = reader->ReadEntityUIDList(&entity->peers);
  if (error != RQ::Error::No_errors)
  {
    // UIDs held in the list are no entities: they must not be taken for any.
    entity->peers.Clear();
    entity->Delete();
    return error;
  }
  *out = entity;
  return RQ::Error::No_errors;
}

RQ::AttributeRegistry* TaggedSharedAttribute::Create_Registry()
{
  return new RQ::AttributeRegistry(sizeof(TaggedSharedAttribute), true, Static_ClassID());
}

TaggedSharedAttribute* TaggedSharedAttribute::Create(RQ::AttributeRegistry* registry, int tag)
{
  // The memory comes from the registry, so Create_Registry has to pass the size of this very
  // class. The null entity means no carrier yet; Attach_Entity adds carriers later.
  TaggedSharedAttribute* const attribute = new (registry) TaggedSharedAttribute(registry, nullptr);
  attribute->tag = tag;
  return attribute;
}

// The carriers are not part of this record: each carrier is followed by a SharedAttributeRef
// record that holds this attribute's UID.
RQ::Error TaggedSharedAttribute::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  return error == RQ::Error::No_errors ? writer->WriteInt32(tag) : error;
}

RQ::Error TaggedSharedAttribute::Read_Native(RQ::NativeFileReader const* reader,
                                             RQ::AttributeRegistry* registry, RQ::Entity*,
                                             RQ::Attribute** out)
{
  *out = nullptr;
  TaggedSharedAttribute* const attribute = Create(registry, 0);
  RQ::Error const error = reader->ReadInt32(&attribute->tag);
  if (error != RQ::Error::No_errors)
  {
    attribute->Delete();
    return error;
  }
  *out = attribute;
  return RQ::Error::No_errors;
}

TestFileReader::TestFileReader(RQ::DataStream* stream, char const* expectedForeignPackage,
                               RQ::AttributeRegistry* sharedRegistry)
  : NativeFileReader(stream, expectedForeignPackage)
{
  Register_EntityReader("PlacedEntity", &PlacedEntity::Read_Native);
  Register_EntityReader("Transform", &RQ::Transform::Read_Native);
  Register_AttributeReader("DictionaryAttribute", &RQ::DictionaryAttribute::Read_Native,
                           RQ::DictionaryAttribute::Singleton_AttributeRegistry());
  // Without a registry there is nowhere to create the tagged attributes, so neither they nor the
  // references to them get a reader.
  if (sharedRegistry)
  {
    Register_AttributeReader("TaggedSharedAttribute", &TaggedSharedAttribute::Read_Native, sharedRegistry);
    Register_AttributeReader("SharedAttributeRef", &::SharedAttributeRef::Read_Native,
                             ::SharedAttributeRef::Singleton_AttributeRegistry());
  }
}

RQ::Error TestFileReader::Prepare_Read()
{
  prepared++;
  return prepareResult;
}

RQ::Error TestFileReader::Complete_Read()
{
  completed++;
  return completeResult;
}

} // namespace RQTest
