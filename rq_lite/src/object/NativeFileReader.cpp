// NativeFileReader: the header check, the record loop with its readers, the mapping of
// the references read and the result list, the reading primitives, and the probe of a
// file's encoding.
#include "rq/object/NativeFileReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "rq/base/ASCIIDataStreamPre5.h"
#include "rq/base/BinaryDataStream.h"
#include "rq/base/BinarySwapEndianDataStream.h"
#include "rq/base/Dictionary.h"
#include "rq/base/Frame.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/Version.h"
#include "rq/base/XMLDataStream.h"
#include "rq/object/Attribute.h"
#include "rq/object/Entity.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Rebuilds entities from a data stream, one record at a time. ReadDataStream checks the header,
// then Read_Entity looks up the reader registered for each record's class name, so readers must be
// registered before the read. References hold file UIDs until Finish_Read maps them to entities
// through uidMapper_, after which the result is checked and reduced to its roots. A failed read
// goes through Release_FailedRead once records have been read. The Read functions further down are
// the primitives for single values, and File_Inquire_StreamHeader looks at a file's header without
// a reader object.
NativeFileReader::NativeFileReader(DataStream* stream, char const* expectedForeignPackage)
  : dataStream_(stream), expectedForeignPackage_(expectedForeignPackage), uidMapper_(false)
{
}

NativeFileReader::~NativeFileReader() = default;

// Sets only entityReader, while Register_AttributeReader sets only attributeReader; Read_Entity
// tells the two kinds of record apart by which one is present.
Error NativeFileReader::Register_EntityReader(char const* className, EntityReaderFunction reader)
{
  ReaderData data;
  data.entityReader = reader;
  readers_.Insert(CharString(className), data);
  return Error::No_errors;
}

Error NativeFileReader::Register_AttributeReader(char const* className, AttributeReaderFunction reader,
                                                 AttributeRegistry* registry)
{
  ReaderData data;
  data.attributeReader = reader;
  data.registry = registry;
  readers_.Insert(CharString(className), data);
  return Error::No_errors;
}

Entity* NativeFileReader::UID_Inquire_Entity(unsigned long uid) const
{
  return uidMapper_.UID_Inquire_Entity<Entity>(uid);
}

void NativeFileReader::Inquire_ReadEntities(EntityList<Entity>* entities) const
{
  uidMapper_.Inquire_Entities(false, entities);
  // Runs backwards so that removing entry i does not shift the entries still to be looked at.
  // Unshared attributes are dropped, shared ones stay.
  for (int i = entities->Size() - 1; i >= 0; i--)
    if (Attribute const* const attribute = Attribute::Downcast((*entities)[i]); attribute && !attribute->Inquire_Shared())
      entities->Remove(i);
}

Error NativeFileReader::ReadStreamHeader()
{
  Error const error = dataStream_->ReadStreamHeader(header_);
  if (error != Error::No_errors)
    return error;
  char const* const package = Version::Inquire_CurrentPackage();
  if (std::strcmp(header_.schemaPackage, package) != 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "NativeFileReader::ReadStreamHeader:  Unexpected schema package name >%s< - expected >%s<!\n",
      header_.schemaPackage, package));
    return Error::Wrong_schema;
  }
  // A null expectation counts as the empty name, so the file must then name no foreign package
  // either.
  char const* const foreign = expectedForeignPackage_ ? expectedForeignPackage_ : "";
  if (std::strcmp(header_.foreignSchemaPackage, foreign) != 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "NativeFileReader::ReadStreamHeader:  Unexpected foreign schema package name >%s< - expected >%s<!\n",
      header_.foreignSchemaPackage, foreign));
    return Error::Wrong_schema;
  }
  return Error::No_errors;
}

Error NativeFileReader::ReadEntityHeader(char* className, unsigned long* uid)
{
  unsigned int read = 0;
  Error const error = dataStream_->ReadObjectHeader(className, &read);
  *uid = read;
  return error;
}

// Reads one record and hands out its UID and object. Success with a null object tells
// ReadDataStream that there is nothing more to read.
Error NativeFileReader::Read_Entity(unsigned long* uid, Entity** out)
{
  *uid = Entity::UID_NULL;
  *out = nullptr;
  // Emptied first, so a name left by the previous record cannot be taken for a new one when the
  // header brings none.
  className_[0] = '\0';
  Error error = ReadEntityHeader(className_, uid);
  if (error != Error::No_errors || className_[0] == '\0')
    return error;
  ReaderData const& reader = readers_.Value(CharString(className_));
  unsigned long long const uidRead = *uid;
  if (reader.entityReader && *uid == Entity::UID_NULL)
  {
    ErrorLogger::LogError(CharString::Sprintf("NativeFileReader::Read_Entity:  Record %s has no UID!\n", className_));
    return Error::Parsing_error;
  }
  // Checked before the reader runs, so no second object is made for a UID that is already taken.
  // Records without a UID skip this test.
  if (*uid != Entity::UID_NULL && uidMapper_.UID_Inquire_Entity<Entity>(*uid))
  {
    ErrorLogger::LogError(CharString::Sprintf("NativeFileReader::Read_Entity:  UID #%llu of %s is defined twice!\n",
                                              uidRead, className_));
    return Error::Parsing_error;
  }
  if (reader.entityReader)
  {
    error = reader.entityReader(this, out);
    if (error != Error::No_errors)
      return error;
    // Attributes that follow in the stream are attached to this entity until another record takes
    // its place.
    currentOwner_ = *out;
  }
  else if (reader.attributeReader)
  {
    // An attribute needs its carrier: the reader is never asked to make one on nothing.
    if (!currentOwner_)
    {
      ErrorLogger::LogError(
        CharString::Sprintf("NativeFileReader::Read_Entity:  No Entity to carry %s!\n", className_));
      return Error::Parsing_error;
    }
    Attribute* attribute = nullptr;
    error = reader.attributeReader(this, reader.registry, currentOwner_, &attribute);
    if (error != Error::No_errors)
      return error;
    // An unshared attribute must come without a UID. It has already been made by now, so it is
    // deleted here and not handed out.
    if (attribute && !attribute->Inquire_Shared() && *uid != Entity::UID_NULL)
    {
      ErrorLogger::LogError(CharString::Sprintf("NativeFileReader::Read_Entity:  Unshared attribute %s has UID #%llu!\n",
                                                className_, uidRead));
      attribute->Delete();
      return Error::Parsing_error;
    }
    *out = attribute;
    // A shared attribute becomes the carrier in its turn: after entity E and shared attribute S,
    // the next attribute record goes onto S, not E.
    if (attribute && attribute->Inquire_Shared())
      currentOwner_ = attribute;
  }
  else
  {
    ErrorLogger::LogError(
      CharString::Sprintf("NativeFileReader::Read_Entity:  No reader registered for %s!\n", className_));
    return Error::Parsing_error;
  }
  // The entity stays handed out when only its footer fails, so that it is not lost.
  return ReadEntityFooter();
}

// The result list is emptied at once and filled only by Finish_Read, so a read that stops earlier
// returns it empty.
Error NativeFileReader::ReadDataStream(EntityList<Entity>* result)
{
  result->Clear();
  Error error = ReadStreamHeader();
  if (error != Error::No_errors)
    return error;
  error = Prepare_Read();
  if (error != Error::No_errors)
    return error;
  // Objects without a UID cannot be found through uidMapper_, so they are kept here for the
  // mapping of their references and for release.
  EntityList<Entity> withoutUID;
  Error remembered;
  for (;;)
  {
    Entity* entity = nullptr;
    Error const read = Read_Entity(&currentUID_, &entity);
    // The object is recorded before the read's error is looked at, because Read_Entity can hand
    // one out together with a footer error, and Release_FailedRead must be able to reach it.
    bool associated = true;
    if (entity && currentUID_ != Entity::UID_NULL)
      associated = uidMapper_.UID_Associate_Entity(currentUID_, entity);
    else if (entity)
      withoutUID.Append(entity);
    // A parsing error ends the read on the spot with the references still unmapped, hence the
    // false. Other errors leave the loop and go through Finish_Read, which maps the references
    // before it releases anything.
    if (read == Error::Parsing_error)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "NativeFileReader::ReadDataStream:  Parsing error occurred near UID #%llu (%s) - aborting read!\n",
        static_cast<unsigned long long>(currentUID_), className_));
      Release_FailedRead(withoutUID, false);
      return read;
    }
    if (read != Error::No_errors)
    {
      remembered = read;
      break;
    }
    if (!associated)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  NativeFileReader::ReadDataStream:  Unable to add mapping to EntityUIDMapper (%llu -> %p)!\n",
        static_cast<unsigned long long>(currentUID_), static_cast<void*>(entity)));
      remembered = Error::Invalid_entity;
      break;
    }
    if (!entity)
      break;
  }
  return Finish_Read(remembered, withoutUID, result);
}

// Turns the raw records into the result: map references, update each entity, check that everything
// belongs somewhere, then pick the roots. The incoming result may already be an error from the
// loop; mapping is done even then, since release needs it.
Error NativeFileReader::Finish_Read(Error result, EntityList<Entity> const& withoutUID,
                                    EntityList<Entity>* entities)
{
  EntityList<Entity> mapped;
  uidMapper_.Inquire_Entities(false, &mapped);
  Error const mapping = uidMapper_.Entities_Map_EntityReferences(&mapped);
  if (mapping != Error::No_errors)
    result = mapping;
  Error const attributes = uidMapper_.Entities_Map_EntityReferences(&withoutUID);
  if (attributes != Error::No_errors)
    result = attributes;
  // These two errors stop the work before Update_PostNativeRead, which would otherwise run on
  // entities whose references are not all resolved. The true says that mapping has already been
  // run.
  if (result == Error::Unresolved_entitymap || result == Error::Invalid_entitymap)
  {
    ErrorLogger::LogError("NativeFileReader::ReadDataStream:  Entity mapping error occurred - aborting read!\n");
    Release_FailedRead(withoutUID, true);
    return result;
  }
  // Every mapped entity is updated even after one fails; the last failure is the one kept.
  for (int i = 0; i < mapped.Size(); i++)
  {
    Error const updated = mapped[i]->Update_PostNativeRead();
    if (updated != Error::No_errors)
      result = updated;
  }
  // Skipped after an error, so the first cause is not replaced by a complaint about unreachable
  // entities.
  if (result == Error::No_errors)
    result = Check_Reachable(mapped);
  if (result != Error::No_errors)
  {
    Release_FailedRead(withoutUID, true);
    return result;
  }
  Error const completed = Complete_Read();
  // Asked for again after Complete_Read, so the roots are chosen from what the mapper holds at
  // that point.
  uidMapper_.Inquire_Entities(false, &mapped);
  Error const roots = Inquire_Roots(mapped, entities);
  for (int i = entities->Size() - 1; i >= 0; i--)
    if (EntitySupportScanner::Entity_Inquire_Private((*entities)[i]))
      entities->Remove(i);
  // An error from Complete_Read is returned with the list still filled, whereas a failed root
  // search leaves it empty.
  return roots != Error::No_errors ? roots : completed;
}

// Picks the entities that stand on their own. Each major entity is a root; another one is a root
// only if it is neither topology nor an attribute, is not in the support of a major entity, and is
// an orphan. Given major A, B in A's support and an orphan curve C, the roots are A and C.
Error NativeFileReader::Inquire_Roots(EntityList<Entity> const& made, EntityList<Entity>* roots)
{
  EntityList<Entity> majors;
  Error status = EntitySupportScanner::Entities_Inquire_MajorEntities(&made, &majors);
  EntityList<Entity> support;
  if (status == Error::No_errors)
    status = EntitySupportScanner::Entities_Inquire_SupportEntities(majors, EntitySupportScanner::Relation_All, support,
                                                                    nullptr);
  // Cleared before the status is tested, so a failed scan does not leave old entries behind.
  roots->Clear();
  if (status != Error::No_errors)
    return status;
  EntitySet<Entity> held;
  for (int i = 0; i < support.Size(); i++)
    held.Insert(support[i]);
  for (int i = 0; i < made.Size(); i++)
  {
    Entity* const entity = made[i];
    if (entity->Is_Major() || (!entity->Is_Topology() && !Attribute::Downcast(entity) && !held.Contains(entity) &&
                               EntitySupportScanner::Entity_Inquire_Orphan(entity)))
      roots->Append(entity);
  }
  return Error::No_errors;
}

// Checks that each entity read is a root or in the support of one, leaving out attributes and
// private support. A topology entity that is not major and that no root uses fails here, since
// Inquire_Roots does not accept it as a root.
Error NativeFileReader::Check_Reachable(EntityList<Entity> const& made) const
{
  EntityList<Entity> roots;
  Error status = Inquire_Roots(made, &roots);
  EntityList<Entity> support;
  if (status == Error::No_errors)
    status = EntitySupportScanner::Entities_Inquire_SupportEntities(roots, EntitySupportScanner::Relation_All, support,
                                                                    nullptr);
  if (status != Error::No_errors)
    return status;
  EntitySet<Entity> reached;
  for (EntityList<Entity> const* list : {&roots, &support})
    for (int i = 0; i < list->Size(); i++)
      reached.Insert((*list)[i]);
  for (int i = 0; i < made.Size(); i++)
  {
    Entity const* const entity = made[i];
    // Private support belongs to the entity it supports, which the scan does not list.
    if (Attribute::Downcast(entity) || reached.Contains(entity) || EntitySupportScanner::Entity_Inquire_Private(entity))
      continue;
    ErrorLogger::LogError(CharString::Sprintf(
      "NativeFileReader::ReadDataStream:  Entity #%llu (%s) belongs to nothing that was read!\n",
      static_cast<unsigned long long>(uidMapper_.ReverseMap_UID(UIDMapper::Entity_UID(entity))),
      entity->Inquire_Description()));
    return Error::Parsing_error;
  }
  return Error::No_errors;
}

// Undoes a failed read by having every object made so far release its links. Pass mapped as false
// if the references have not been through the mapper yet.
void NativeFileReader::Release_FailedRead(EntityList<Entity> const& withoutUID, bool mapped)
{
  EntityList<Entity> made;
  uidMapper_.Inquire_Entities(false, &made);
  // A read that stopped early leaves UIDs in the references: no entity can be deleted
  // while one of its references holds a number.
  if (!mapped)
  {
    // Quiet covers just these two passes. References to records that were never reached cannot be
    // resolved, and the errors returned are deliberately dropped.
    uidMapper_.Assign_Quiet(true);
    uidMapper_.Entities_Map_EntityReferences(&made);
    uidMapper_.Entities_Map_EntityReferences(&withoutUID);
    uidMapper_.Assign_Quiet(false);
  }
  // Both lists are needed, as objects without a UID are not in the mapper.
  for (EntityList<Entity> const* list : {static_cast<EntityList<Entity> const*>(&made), &withoutUID})
    for (int i = 0; i < list->Size(); i++)
      (*list)[i]->Release_ReadLinks();
}

// Reads the entry count of a UID list. The caller says whether its target list is empty, and a
// filled one is refused before anything is taken from the stream. The count is 0 after any
// failure; a stored 0 is valid.
Error NativeFileReader::Read_UIDListCount(bool empty, char const* notEmptyMessage, int* count) const
{
  *count = 0;
  if (!empty)
  {
    ErrorLogger::LogError(notEmptyMessage);
    return Error::Invalid_specification;
  }
  int stored = 0;
  Error const error = ReadInt32(&stored);
  if (error != Error::No_errors)
    return error;
  if (stored < 0)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("NativeFileReader::ReadEntityUIDList:  Invalid entry count %d!\n", stored));
    return Error::Parsing_error;
  }
  *count = stored;
  return Error::No_errors;
}

// The stream delivers an unsigned int, which is widened here. The output is written even on error,
// so look at the returned error before using it.
Error NativeFileReader::ReadEntityUID(unsigned long* uid) const
{
  unsigned int read = 0;
  Error const error = dataStream_->ReadUID(&read);
  *uid = read;
  return error;
}

Error NativeFileReader::ReadCharString(CharString& text) const
{
  char* read = nullptr;
  Error const error = dataStream_->ReadCString(&read);
  if (error == Error::No_errors)
    text = CharString(read);
  // The buffer is released on failure too, and free accepts null if the stream supplied none. On
  // failure the caller's text keeps its old value.
  std::free(read);
  return error;
}

// A count of zero or less inserts nothing and is no error. A pair goes in only when both its
// strings were read, and pairs inserted before an error stay in the dictionary.
Error NativeFileReader::ReadDictionary(Dictionary& dictionary) const
{
  int count = 0;
  Error error = ReadInt32(&count);
  // Pairs are inserted as they are read: a count larger than the data only ends in the
  // stream's error.
  for (int i = 0; i < count && error == Error::No_errors; i++)
  {
    CharString key;
    CharString value;
    error = ReadCharString(key);
    if (error == Error::No_errors)
      error = ReadCharString(value);
    if (error == Error::No_errors)
      dictionary.Insert(key, value);
  }
  return error;
}

Error NativeFileReader::ReadLimits(Interval& limits, bool ordered) const
{
  Interval read;
  Error const error = ReadInterval(read);
  if (error != Error::No_errors)
    return error;
  double const low = read.Min();
  double const high = read.Max();
  // Both ends must be finite, and so must their distance: -1e308 and 1e308 are each valid doubles,
  // but the difference overflows to infinity and is refused. Equal ends pass. With ordered false,
  // [5, 2] passes as well. The caller's limits change only after this test.
  if (!(std::isfinite(low) && std::isfinite(high) && (low <= high || !ordered) && std::isfinite(high - low)))
  {
    ErrorLogger::LogError(CharString::Sprintf("NativeFileReader::ReadLimits:  Invalid limits [%.17g, %.17g]!\n", low, high));
    return Error::Parsing_error;
  }
  limits = read;
  return Error::No_errors;
}

// The stream holds the origin, then Z, then X, and the order of the calls must match it. The
// vectors are read straight into the frame, so after an error it may be partly overwritten.
Error NativeFileReader::ReadFrame(Frame& frame) const
{
  Error error = ReadVector3(frame.Origin());
  if (error == Error::No_errors)
    error = ReadVector3(frame.ZAxis());
  if (error == Error::No_errors)
    error = ReadVector3(frame.XAxis());
  if (error != Error::No_errors)
    return error;
  // Vectors that cannot be made into a right-handed orthonormal frame make the read fail.
  if (!frame.OrthonormalizeRightHanded())
  {
    ErrorLogger::LogError("NativeFileReader::ReadFrame:  Invalid frame definition!\n");
    return Error::Invalid_specification;
  }
  return Error::No_errors;
}

// Unlike ReadFrame, this takes all three axes from the stream and keeps them as stored, without
// making them orthonormal.
Error NativeFileReader::ReadGeneralFrame(GeneralFrame& frame) const
{
  Error error = ReadVector3(frame.Origin());
  if (error == Error::No_errors)
    error = ReadVector3(frame.First());
  if (error == Error::No_errors)
    error = ReadVector3(frame.Second());
  if (error == Error::No_errors)
    error = ReadVector3(frame.Third());
  return error;
}

namespace
{

enum class Encoding
{
  None,
  Binary,
  SwappedBinary,
  XML,
  LegacyText
};

// Asks each format in turn whether the file is its own; the first to accept decides, so the order
// matters if more than one would. None means that no format accepted it.
Encoding Probe(char const* path)
{
  if (BinaryDataStream::File_Inquire_BinaryDataStream(path))
    return Encoding::Binary;
  if (BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(path))
    return Encoding::SwappedBinary;
  if (XMLDataStream::File_Inquire_XMLDataStream(path))
    return Encoding::XML;
  if (ASCIIDataStreamPre5::File_Inquire_ASCIIDataStreamPre5(path))
    return Encoding::LegacyText;
  return Encoding::None;
}

} // namespace

// Reads the header without comparing package names, which the member ReadStreamHeader does. The
// output is reset first, so a file that is not recognised or cannot be opened leaves a default
// header.
Error NativeFileReader::File_Inquire_StreamHeader(char const* path, DataStream::Header& header)
{
  header = DataStream::Header();
  Encoding const encoding = Probe(path);
  if (encoding == Encoding::None)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "NativeFileReader::File_Inquire_StreamHeader:  %s is not a native data file!\n", path));
    return Error::Parsing_error;
  }
  // Binary formats are opened with "rb" because text mode may translate line ends on some
  // platforms and so alter the bytes.
  bool const binary = encoding == Encoding::Binary || encoding == Encoding::SwappedBinary;
  std::FILE* const file = std::fopen(path, binary ? "rb" : "r");
  if (!file)
    return Error::Cannot_read_file;
  Error error;
  {
    // Declared before stream so that it is destroyed after it, as the binary streams are built on
    // this object's raw pointer. The enclosing block ends both before fclose closes the file
    // beneath them.
    std::unique_ptr<UnformattedCStream> raw;
    std::unique_ptr<DataStream> stream;
    if (binary)
    {
      raw = std::make_unique<UnformattedCStream>(file);
      if (encoding == Encoding::Binary)
        stream = std::make_unique<BinaryDataStream>(raw.get());
      else
        stream = std::make_unique<BinarySwapEndianDataStream>(raw.get());
    }
    else if (encoding == Encoding::XML)
      stream = std::make_unique<XMLDataStream>(file);
    else
      stream = std::make_unique<ASCIIDataStreamPre5>(file);
    error = stream->ReadStreamHeader(header);
  }
  std::fclose(file);
  return error;
}

} // namespace RQ
