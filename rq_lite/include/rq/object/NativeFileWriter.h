// NativeFileWriter: writes a set of entities as one native file. It closes the set over
// everything the entities stand on, numbers each entity to be written with a UID, then
// writes a stream header, one record per entity and a stream footer through a DataStream
// (XMLDataStream or BinaryDataStream). Each entity class writes its own record body in its
// Write_Native with the primitives below; the writer fixes the file order, the UIDs and
// the framing (object header with class name and UID, the values, object footer, the
// footer written here).
//
// UIDs: UID k (from 1) is the k-th entity of the queue; UID 0 stands for no entity: a null
// reference and every entity that is not queued (an entity outside the closure, an
// unshared attribute). The queue is: the support the scanner finds for the requested
// entities (with private support, in the scanner's order), the requested entities in the
// caller's order, then their private support; attribute registries are taken out and the
// writable attributes of registries of shared attributes go to the end. Behind each
// queued entity's record come the records of the writable attributes of its chain (UID 0;
// a SharedAttributeRef only when its shared attribute is queued), in chain order.
//
// Usage: construct over a stream, Queue_Entities once, read UIDs back with
// Entity_Inquire_UID if needed, Write_Data once, destroy. Write does it all for a file.
//
// Failures (the messages go to the error logger at error level):
//   - a requested minor entity: "NativeFileWriter::Queue_Entities:  Cannot queue minor
//     Entity %p (%s)!" and Entity_not_major (2109), nothing queued;
//   - a UID the mapper refuses: "INTERNAL ERROR:  NativeFileWriter::Queue_Entities:
//     Unable to add mapping to EntityUIDMapper (%llu -> %p)!" and Invalid_entity (2088);
//   - a file that cannot be made, written, closed or renamed: the ReplacingFile message
//     ("NativeFileWriter::Write:  Cannot open %s (%s)!" and so on, with the system's
//     reason) and Cannot_write_file (8);
//   - stream and class failures are returned unchanged; sequences stop at the first.
// Write never leaves a partly written file behind and never damages the file it replaces:
// it writes through a ReplacingFile (see rq/object/ReplacingFile.h), a temporary file
// beside the target that is synced and renamed over it only when everything succeeded.
//
// Ownership: the stream is borrowed; the queue names entities it does not own.
//
// Threads: the writer runs on the caller's thread and takes no lock; the support scan
// marks the entities with process-wide markers, so the entities must not change while a
// file is written.
#ifndef RQ_OBJECT_NATIVEFILEWRITER_H
#define RQ_OBJECT_NATIVEFILEWRITER_H

#include <cstdint>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/DataStream.h"
#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityUIDMapper.h"

namespace RQ
{

class Database;
class Dictionary;
class Entity;
class Frame;
class GeneralFrame;
class Interval;
class Vector2D;
class Vector3D;
class Vector4D;

class NativeFileWriter
{
public:
  // The header gets the library's schema ("rq" and its version code), the foreign schema
  // given (a null package is the empty text) and the date of this moment.
  NativeFileWriter(DataStream* stream, char const* foreignPackage, unsigned int foreignVersionCode);
  NativeFileWriter(NativeFileWriter const&) = delete;
  NativeFileWriter& operator=(NativeFileWriter const&) = delete;
  virtual ~NativeFileWriter();

  // Writes the listed entities to the file at path, as XML text (ascii) or binary; no
  // foreign schema. The first failure is returned; see the header comment for the file.
  static Error Write(char const* path, EntityList<Entity> const* entities, bool ascii);
  // Writes the members of the database (listed by class, without their support entities:
  // the queue finds those) as the operation above does; a failure to list them is
  // returned before any file is made.
  static Error Write(char const* path, Database const* database, bool ascii);

  // Builds the queue and numbers it (see the header comment).
  Error Queue_Entities(EntityList<Entity> const* entities);
  // Stream header, every queued entity with its writable attributes, stream footer.
  Error Write_Data();
  // The entity's UID; 0 for null or an entity that is not queued.
  unsigned long Entity_Inquire_UID(Entity const* entity) const;

  DataStream::Header const& Inquire_Header() const { return header_; }
  // The queue, in file order.
  EntityList<Entity> const& Inquire_Queue() const { return queue_; }

  // Primitives for Write_Native; each returns the stream's result.
  // The object header (class name, UID of the entity); every record starts with it.
  Error WriteEntityHeader(Entity const* entity, char const* className);
  Error WriteEntityUID(Entity const* entity);
  // The number of entries as Int32, then the UID of each in order.
  template<class T>
  Error WriteEntityUIDList(EntityList<T> const& entities)
  {
    Error error = WriteInt32(entities.Size());
    for (int i = 0; i < entities.Size() && error == Error::No_errors; i++)
      error = WriteEntityUID(entities[i]);
    return error;
  }
  Error WriteCString(char const* text) { return dataStream_->WriteCString(text); }
  Error WriteCharString(CharString const& text) { return dataStream_->WriteCString(text.ConstData()); }
  // The number of keys as Int32, then each key and its value, in the table's own order.
  Error WriteDictionary(Dictionary const& dictionary);
  Error WriteVector4(Vector4D const& v) { return dataStream_->WriteVector4(v); }
  Error WriteVector3(Vector3D const& v) { return dataStream_->WriteVector3(v); }
  Error WriteVector2(Vector2D const& v) { return dataStream_->WriteVector2(v); }
  Error WriteInterval(Interval const& i) { return dataStream_->WriteInterval(i); }
  Error WriteReal64(double x) { return dataStream_->WriteReal64(x); }
  Error WriteInt32(int n) { return dataStream_->WriteInt32(n); }
  Error WriteUInt32(unsigned int n) { return dataStream_->WriteUInt32(n); }
  Error WriteInt16(short n) { return dataStream_->WriteInt16(n); }
  Error WriteUInt8(unsigned char n) { return dataStream_->WriteUInt8(n); }
  Error WriteBoolean(bool b) { return dataStream_->WriteBoolean(b); }
  // The origin, the third axis, then the first axis (the second follows from them).
  Error WriteFrame(Frame const& frame);
  // Origin, first, second, third axis.
  Error WriteGeneralFrame(GeneralFrame const& frame);

private:
  Error WriteStreamHeader() { return dataStream_->WriteStreamHeader(header_); }
  Error WriteStreamFooter() { return dataStream_->WriteStreamFooter(); }
  Error WriteEntityFooter() { return dataStream_->WriteObjectFooter(); }
  // The entity's record and footer, then the records of its writable attributes.
  Error Write_Entity(Entity const* entity);
  // Step 4 of the queue: registries out, writable shared attributes appended.
  void Replace_AttributeRegistries();
  // Numbers the queue in the table; false (the table not complete) when an entity is
  // null or queued twice.
  bool Number_Queue();
  // Numbers the queue in the mapper; Invalid_entity with its message when it refuses a pair.
  Error Number_InMapper();

  // An entity of the queue with its UID; a free slot has neither.
  struct NumberedEntity
  {
    Entity const* entity;
    unsigned long uid;
  };
  // The slot of the entity in the table: its own or the free one where it would go.
  std::size_t Numbered_Slot(Entity const* entity) const;

  DataStream* dataStream_;
  DataStream::Header header_;
  EntityList<Entity> queue_;
  EntityUIDMapper uidMapper_;
  // The UIDs of the queue by entity: an open-addressed table (a power of two of slots, at
  // least twice the queue) of a first numbering of distinct entities, which then makes no
  // mapper pairs or attributes. Otherwise, and from a second numbering on, the mapper
  // numbers the queue and answers Entity_Inquire_UID.
  std::vector<NumberedEntity> numbered_;
  int numberedShift_ = 64;
  bool numberedComplete_ = false;
  int numberings_ = 0;
};

} // namespace RQ

#endif
