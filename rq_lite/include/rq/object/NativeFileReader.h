// NativeFileReader: turns a native data stream back into entities. It reads the stream
// header and checks its schema packages, reads the records one after the other, hands
// each to the reader function registered for its class name, remembers which entity
// each UID stands for, and once everything is read lets every entity replace the UIDs it
// read by entity pointers (Map_EntityReferences) and finish its own set-up
// (Update_PostNativeRead).
//
// The class is abstract: an application derives from it, registers the readers of the
// classes it expects and implements the two hooks. Prepare_Read runs after the header was
// accepted and before the first record (a failure stops the read); Complete_Read runs
// after every reference is mapped and every entity updated, and its failure becomes the
// read's result. File_Inquire_StreamHeader tells the encoding of a file and reads only
// its header.
//
// Records: an entity reader makes the entity of its record, which then carries the
// attribute records that follow; an attribute reader is handed its registry and that
// carrier (a shared attribute it reads becomes the carrier of what follows). While a file
// is read, reference fields hold the UIDs read (ReadEntityUID, ReadEntityUIDList); UID 0
// stands for no entity. Entity and shared attribute records carry their own UID, never 0
// and never one that an earlier record defined; an unshared attribute record carries 0.
//
// Failures (messages logged at error level):
//   - a schema package other than the library's, or a foreign schema other than the one
//     expected (none: the empty text): "NativeFileReader::ReadStreamHeader:  Unexpected
//     [foreign ]schema package name >%s< - expected >%s<!" and Wrong_schema (2099);
//   - a record without registered reader: "NativeFileReader::Read_Entity:  No reader
//     registered for %s!"; an attribute record with no entity record before it:
//     "NativeFileReader::Read_Entity:  No Entity to carry %s!" (no attribute reader is
//     called without a carrier); a UID list with a negative count: "NativeFileReader::
//     ReadEntityUIDList:  Invalid entry count %d!"; an entity record with UID 0:
//     "NativeFileReader::Read_Entity:  Record %s has no UID!"; a UID defined twice:
//     "NativeFileReader::Read_Entity:  UID #%llu of %s is defined twice!"; an unshared
//     attribute record with a UID: "NativeFileReader::Read_Entity:  Unshared attribute %s
//     has UID #%llu!" (the attribute is deleted at once); each of these, and every Parsing_error
//     (2091) of the stream or a reader, aborts the read at once with "NativeFileReader::
//     ReadDataStream:  Parsing error occurred near UID #%llu (%s) - aborting read!";
//   - any other reader failure ends the records; the mapping still runs, so what was read
//     is connected; a reference to a UID that no record defined gives
//     Unresolved_entitymap (2106), one to the wrong class Invalid_entitymap (2107), both
//     with "NativeFileReader::ReadDataStream:  Entity mapping error occurred - aborting
//     read!" and before the post-read updates;
//   - after the updates, an entity that is neither major nor in the support of a major or
//     parentless entity read (nothing would own it; topology counts as parentless never,
//     only its model owns it): "NativeFileReader::ReadDataStream:  Entity #%llu (%s)
//     belongs to nothing that was read!" and Parsing_error (2091).
// A failed read hands out nothing, and leaves what it made deletable: the references not
// mapped yet are mapped (a UID that no record defined becomes null, silently) and every
// entity drops the links its rebuild made into others (Release_ReadLinks). The entities
// stay reachable through UID_Inquire_Entity and Inquire_ReadEntities until the reader is
// destroyed and are the caller's: deleting each of them, in any order, takes apart nothing
// else (an entity that a strongly binding child still holds refuses with 2085 and goes
// with its last such child; a compressed form goes with its mesh container). The UIDs of a
// damaged file need not run from 1 up: Inquire_ReadEntities lists everything to delete
// (entity records without UID are refused before anything is made). When Complete_Read
// fails, the entities are in the result list, as on success.
//
// Ownership: the stream and the expected package text are borrowed. The entities of a
// read that succeeded belong to the caller (through the result list); the reader's own
// attributes on them go with the reader.
//
// Threads: a reader is made for one stream and used on one thread: construct, register,
// ReadDataStream once, destroy.
#ifndef RQ_OBJECT_NATIVEFILEREADER_H
#define RQ_OBJECT_NATIVEFILEREADER_H

#include <cstdint>
#include <type_traits>

#include "rq/base/CharString.h"
#include "rq/base/DataStream.h"
#include "rq/base/Error.h"
#include "rq/base/Hash.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReferenceData.h"
#include "rq/object/EntityReferenceListBase.h"
#include "rq/object/EntityUIDMapper.h"

namespace RQ
{

class Attribute;
class AttributeRegistry;
class Dictionary;
class Entity;
class Frame;
class GeneralFrame;
class Interval;
class Vector2D;
class Vector3D;
class Vector4D;

class NativeFileReader
{
public:
  // The reader of an entity record: the new entity in *out (null on failure).
  typedef Error (*EntityReaderFunction)(NativeFileReader const* reader, Entity** out);
  // The reader of an attribute record: a new attribute of the registry on the owner.
  typedef Error (*AttributeReaderFunction)(NativeFileReader const* reader, AttributeRegistry* registry,
                                           Entity* owner, Attribute** out);
  // One registered class: exactly one of the two functions is set; a class that is not
  // registered reads as all null.
  struct ReaderData
  {
    EntityReaderFunction entityReader = nullptr;
    AttributeReaderFunction attributeReader = nullptr;
    AttributeRegistry* registry = nullptr;
  };

  NativeFileReader(NativeFileReader const&) = delete;
  NativeFileReader& operator=(NativeFileReader const&) = delete;
  virtual ~NativeFileReader();

  // A second registration of a name replaces the first; always 0.
  Error Register_EntityReader(char const* className, EntityReaderFunction reader);
  Error Register_AttributeReader(char const* className, AttributeReaderFunction reader,
                                 AttributeRegistry* registry);

  // Reads the whole stream; on success `result` holds the roots read (the major entities
  // and the parentless ones outside their support other than topology, see
  // Inquire_Roots), without private support entities, in record order: everything read is
  // in the result or in the support of what is.
  Error ReadDataStream(EntityList<Entity>* result);
  // Tries the native binary, swapped binary, XML and legacy text encodings in that order
  // and reads only the header of the first that fits. None fits (a missing file included):
  // "NativeFileReader::File_Inquire_StreamHeader:  %s is not a native data file!" and
  // Parsing_error (2091). The schema packages are not compared here.
  static Error File_Inquire_StreamHeader(char const* path, DataStream::Header& header);

  // The entity read for the UID, null when there is none.
  Entity* UID_Inquire_Entity(unsigned long uid) const;
  // Every entity and shared attribute read and not deleted since, in record order (the
  // list is replaced); unshared attributes go with their carriers and are not listed.
  void Inquire_ReadEntities(EntityList<Entity>* entities) const;
  unsigned int Inquire_SchemaVersionCode() const { return header_.schemaVersionCode; }
  unsigned int Inquire_ForeignSchemaVersionCode() const { return header_.foreignSchemaVersionCode; }
  DataStream::Header const& Inquire_Header() const { return header_; }

  // Primitives for the registered readers; each returns the stream's result.
  Error ReadEntityUID(unsigned long* uid) const;
  // A UID into an empty reference, kept there until the holder maps its references; a
  // reference that is not empty logs "EntityReferenceData::Assign_EntityUID:  Reference
  // must be NULL initially!" and keeps its value (the read still succeeds).
  template<class R>
  typename std::enable_if<std::is_base_of<EntityReferenceData, R>::value, Error>::type
  ReadEntityUID(R* reference) const
  {
    unsigned long uid = 0;
    Error const error = ReadEntityUID(&uid);
    if (error == Error::No_errors)
      reference->Assign_EntityUID(uid);
    return error;
  }
  // The count (Int32), then that many UIDs, appended as they are read; each entry holds
  // its UID in place of the entity. The list must be empty ("NativeFileReader::
  // ReadEntityUIDList:  Entity list must be empty initially!" and Invalid_specification,
  // 2089); a negative count is a Parsing_error (2091).
  template<class T>
  Error ReadEntityUIDList(EntityList<T>* list) const
  {
    int count = 0;
    Error error = Read_UIDListCount(
      list->Size() == 0, "NativeFileReader::ReadEntityUIDList:  Entity list must be empty initially!\n", &count);
    for (int i = 0; i < count && error == Error::No_errors; i++)
    {
      unsigned long uid = 0;
      error = ReadEntityUID(&uid);
      if (error == Error::No_errors)
        list->Append(reinterpret_cast<T*>(static_cast<std::uintptr_t>(uid)));
    }
    return error;
  }
  // The same format into a list of references, one new entry per UID ("NativeFileReader::
  // ReadEntityUIDList:  Reference list must be empty initially!" and 2089).
  template<class R, class T>
  Error ReadEntityUIDList(EntityReferenceListBase<R, T>* list) const
  {
    int count = 0;
    Error error = Read_UIDListCount(
      list->Size() == 0, "NativeFileReader::ReadEntityUIDList:  Reference list must be empty initially!\n",
      &count);
    for (int i = 0; i < count && error == Error::No_errors; i++)
    {
      unsigned long uid = 0;
      error = ReadEntityUID(&uid);
      if (error == Error::No_errors)
      {
        list->Append(nullptr);
        list->Inquire_Reference(list->Size() - 1).Assign_EntityUID(uid);
      }
    }
    return error;
  }
  // The caller frees the text with free.
  Error ReadCString(char** text) const { return dataStream_->ReadCString(text); }
  Error ReadCharString(CharString& text) const;
  // The count (Int32), then count pairs of texts, key then value, each inserted (a key
  // read twice keeps the later value); a count below 1 reads nothing more.
  Error ReadDictionary(Dictionary& dictionary) const;
  Error ReadVector4(Vector4D& v) const { return dataStream_->ReadVector4(v); }
  Error ReadVector3(Vector3D& v) const { return dataStream_->ReadVector3(v); }
  Error ReadVector2(Vector2D& v) const { return dataStream_->ReadVector2(v); }
  Error ReadInterval(Interval& i) const { return dataStream_->ReadInterval(i); }
  // The parameter limits of a curve: an interval with finite ends, the first not above the
  // second (unless `ordered` is false, for a record whose integrity check reports reversed
  // limits), and a finite length; other limits give "NativeFileReader::ReadLimits:
  // Invalid limits [%.17g, %.17g]!" and Parsing_error (2091), and the interval is left
  // unchanged.
  Error ReadLimits(Interval& limits, bool ordered = true) const;
  Error ReadReal64(double* x) const { return dataStream_->ReadReal64(x); }
  Error ReadInt32(int* n) const { return dataStream_->ReadInt32(n); }
  Error ReadUInt32(unsigned int* n) const { return dataStream_->ReadUInt32(n); }
  Error ReadInt16(short* n) const { return dataStream_->ReadInt16(n); }
  Error ReadUInt8(unsigned char* n) const { return dataStream_->ReadUInt8(n); }
  Error ReadBoolean(bool* b) const { return dataStream_->ReadBoolean(b); }
  // Origin, third axis, first axis, then the frame made orthonormal; axes that do not
  // make a frame: "NativeFileReader::ReadFrame:  Invalid frame definition!" and 2089 (the
  // frame is filled all the same).
  Error ReadFrame(Frame& frame) const;
  // Origin, first, second, third axis.
  Error ReadGeneralFrame(GeneralFrame& frame) const;

protected:
  // `expectedForeignPackage`: the foreign schema the application accepts, null for none.
  NativeFileReader(DataStream* stream, char const* expectedForeignPackage);

  virtual Error Prepare_Read() = 0;
  virtual Error Complete_Read() = 0;

private:
  Error ReadStreamHeader();
  Error ReadEntityHeader(char* className, unsigned long* uid);
  Error ReadEntityFooter() { return dataStream_->ReadObjectFooter(); }
  // One record: its UID and the entity or attribute made from it (null at the end).
  Error Read_Entity(unsigned long* uid, Entity** out);
  // The count of a UID list, after the emptiness test of the list.
  Error Read_UIDListCount(bool empty, char const* notEmptyMessage, int* count) const;
  // The mapping pass, the post-read updates and the result list (steps after the records).
  Error Finish_Read(Error result, EntityList<Entity> const& withoutUID, EntityList<Entity>* entities);
  // Every entity read (attributes aside) must be a root (Inquire_Roots) or in the support
  // of one: a record that no root reaches would be handed to nobody. Else "NativeFileReader::ReadDataStream:
  // Entity #%llu (%s) belongs to nothing that was read!" and 2091.
  Error Check_Reachable(EntityList<Entity> const& made) const;
  // The roots among the entities, in their order: the major entities, and those outside
  // their support that report no parent, except attributes and topology, which only its
  // model owns (a topology record that names no owner would be handed to nobody, and its
  // rings, which no model rebuilt, are not walked); the scan's failure, else 0.
  static Error Inquire_Roots(EntityList<Entity> const& made, EntityList<Entity>* roots);
  // After a failure: maps what is not mapped yet and releases the links the rebuild made,
  // so that the caller can delete each entity on its own.
  void Release_FailedRead(EntityList<Entity> const& withoutUID, bool mapped);

  DataStream* dataStream_;
  char const* expectedForeignPackage_;
  DataStream::Header header_;
  EntityUIDMapper uidMapper_;
  Hash<CharString, ReaderData> readers_;
  Entity* currentOwner_ = nullptr;
  char className_[81] = "";
  unsigned long currentUID_ = 0;
};

} // namespace RQ

#endif
