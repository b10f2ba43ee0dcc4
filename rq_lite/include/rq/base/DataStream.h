// DataStream: the typed serialisation layer under the native file. Entity records are
// made of a few value kinds (strings, 8-, 16- and 32-bit integers, booleans, 64-bit reals,
// 2-, 3- and 4-component vectors, intervals and 32-bit UIDs); a concrete stream turns them
// into one encoding (XMLDataStream, BinaryDataStream, BinarySwapEndianDataStream,
// ASCIIDataStreamPre5) and frames the file as a stream header, a sequence of objects (a
// class name and a UID, the values, a footer) and a stream footer.
//
// Calling order. Writing: WriteStreamHeader once; for every object WriteObjectHeader, its
// values, WriteObjectFooter; WriteStreamFooter once (after which a new header may follow).
// Objects do not nest. Reading: ReadStreamHeader once, then ReadObjectHeader repeatedly;
// an empty name ends the data, otherwise the caller reads the values in the order they
// were written and calls ReadObjectFooter. Vectors and intervals travel component by
// component in memory order (x, y, z, w; lower, upper).
//
// Errors: every operation returns an Error, No_errors on success. Output failures and
// misuse of the writing order return Formatting_error (2092); malformed or truncated
// input returns Parsing_error (2091). Diagnostics are logged through ErrorLoggerBase as
// errors, each beginning "Class::Operation:  " and ending with a line feed. A failed
// write leaves the header and object state as it was; bytes already handed to the file
// stay there. A failed read hands back nothing: ReadCString leaves a null pointer.
//
// Ownership: streams are built over handles opened by the caller and never close them.
// ReadCString's buffer comes from malloc and the caller frees it with free; a stored
// null string reads back as an empty string, never as a null pointer.
//
// Threads: a stream belongs to one thread; nothing locks.
#ifndef RQ_BASE_DATASTREAM_H
#define RQ_BASE_DATASTREAM_H

#include "rq/base/Error.h"

namespace RQ
{

class Interval;
class Vector2D;
class Vector3D;
class Vector4D;

class DataStream
{
public:
  // The schema and date of a stream, filled by the writer and by ReadStreamHeader.
  struct Header
  {
    // Package word of the schema the records follow ("rq"), at most 80 characters.
    char schemaPackage[81] = "";
    // Packed Version code of that schema.
    unsigned int schemaVersionCode = 0;
    // Package word of an application schema layered on top; empty when absent.
    char foreignSchemaPackage[81] = "";
    // Its packed version code; 0 when absent.
    unsigned int foreignSchemaVersionCode = 0;
    // Creation date as Time::DateTimeString writes it, at most 25 characters.
    char date[26] = "";
  };

  // The longest string any stream reads (characters of its stored form); longer stored
  // lengths are refused as malformed before anything is allocated.
  static constexpr unsigned int maxStringLength_ = 1u << 28;

  DataStream() = default;
  DataStream(DataStream const&) = delete;
  DataStream& operator=(DataStream const&) = delete;
  virtual ~DataStream();

  // A new malloc'ed zero-terminated string; null on failure.
  virtual Error ReadCString(char** text) = 0;
  virtual Error ReadVector4(Vector4D& v) = 0;
  virtual Error ReadVector3(Vector3D& v) = 0;
  virtual Error ReadVector2(Vector2D& v) = 0;
  virtual Error ReadInterval(Interval& i) = 0;
  virtual Error ReadReal64(double* x) = 0;
  virtual Error ReadInt32(int* n) = 0;
  virtual Error ReadUInt32(unsigned int* n) = 0;
  virtual Error ReadInt16(short* n) = 0;
  virtual Error ReadUInt8(unsigned char* n) = 0;
  virtual Error ReadBoolean(bool* b) = 0;
  virtual Error ReadUID(unsigned int* uid) = 0;
  // The next object's class name (the buffer holds at least 81 bytes) and UID; at the end
  // of the data an empty name and UID 0.
  virtual Error ReadObjectHeader(char* name, unsigned int* uid) = 0;
  virtual Error ReadObjectFooter() = 0;
  virtual Error ReadStreamHeader(Header& header) = 0;

  // A null pointer is written as the empty string.
  virtual Error WriteCString(char const* text) = 0;
  virtual Error WriteVector4(Vector4D const& v) = 0;
  virtual Error WriteVector3(Vector3D const& v) = 0;
  virtual Error WriteVector2(Vector2D const& v) = 0;
  virtual Error WriteInterval(Interval const& i) = 0;
  virtual Error WriteReal64(double x) = 0;
  virtual Error WriteInt32(int n) = 0;
  virtual Error WriteUInt32(unsigned int n) = 0;
  virtual Error WriteInt16(short n) = 0;
  virtual Error WriteUInt8(unsigned char n) = 0;
  virtual Error WriteBoolean(bool b) = 0;
  virtual Error WriteUID(unsigned int uid) = 0;
  virtual Error WriteObjectHeader(char const* name, unsigned int uid) = 0;
  virtual Error WriteObjectFooter() = 0;
  virtual Error WriteStreamHeader(Header const& header) = 0;
  virtual Error WriteStreamFooter() = 0;

protected:
  // Set by a successful WriteStreamHeader, cleared by a successful WriteStreamFooter.
  bool headerWritten_ = false;

  // The schema token of a package and code ("rq-6.6.1"), or the empty text for an empty
  // package; buffer holds at least 100 characters.
  static char* SchemaToken(char const* package, unsigned int code, char* buffer);
  // Splits a schema token of at most 80 characters into a package and a code; false when
  // it does not split or its version is not valid (logged by Version).
  static bool SplitSchemaToken(char const* token, char* package, unsigned int* code);
  // Headers of streams framed before 1.1 carry no foreign schema: a schema of another
  // package becomes the foreign schema, and the schema becomes the current package at
  // 5.99. A header of the current package is left as read.
  static void NormalizeOldHeader(Header& header);
};

} // namespace RQ

#endif
