// The binary data stream: memory images of values on a raw byte stream, zero-terminated
// names, the framing of the stream and its objects, and the probes that recognise it.
#include "rq/base/BinaryDataStream.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Interval.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/Vector4D.h"

#include "DataStreamTools.h"

namespace RQ
{

// Writes and reads a framed binary stream: a stream header, then objects that each carry a name, a
// uid, their values and a one-byte footer, then a closing token. Values go out as raw memory
// images, so the header holds a marker number that a reader uses to detect a different byte order.
// On the writing side two flags, headerWritten_ and objectOpen_, enforce the order header, object
// header, object footer, stream footer. The reading side does not consult those flags and relies
// on the caller to read in the order of writing. Failures come back as Error codes, many of them
// also logged.
char const* const BinaryDataStream::headerTypeName_ = "RQ::BinaryDataStream";
Version const BinaryDataStream::headerVersion_(1, 1, 0, Version::Stage_Release, 0);
char const* const BinaryDataStream::footerToken_ = "EndBinaryDataStream";

namespace
{

// Counts the characters without the terminating zero, because in the stream the version text
// follows the name directly. It must change together with headerTypeName_.
std::size_t const typeNameLength = 20; // "RQ::BinaryDataStream"
unsigned char const objectFooter = 0;

void LogError(char const* text)
{
  ErrorLoggerBase::LogError(CharString(text));
}

void LogOverflow()
{
  LogError("INTERNAL ERROR:  BinaryDataStream::Internal_ReadString:  String buffer overflow!\n");
}

// Reads one value's memory image; the target changes only when the read succeeds.
template <typename T>
Error ReadImage(UnformattedStream* stream, T* target)
{
  // Reading into a local array first is what keeps a partly filled value from reaching the target
  // when the stream ends in the middle of it.
  unsigned char bytes[sizeof(T)];
  Error const e = stream->Read(bytes, sizeof(T), 1);
  if (e == Error::No_errors)
    std::memcpy(target, bytes, sizeof(T));
  return e;
}

// Reads `count` doubles in one call.
template <std::size_t count>
Error ReadReals(UnformattedStream* stream, double (&target)[count])
{
  unsigned char bytes[8 * count];
  Error const e = stream->Read(bytes, 8, count);
  if (e == Error::No_errors)
    std::memcpy(target, bytes, sizeof bytes);
  return e;
}

// An interval or a vector, its doubles read in one call.
template <typename T>
Error ReadRealsOf(UnformattedStream* stream, T& target)
{
  return DataStreamTools::ReadComposite(target, [stream](auto& values) { return ReadReals(stream, values); });
}

} // namespace

BinaryDataStream::BinaryDataStream(UnformattedStream* stream)
  : stream_(stream), streamVersionCode_(headerVersion_.Inquire_VersionCode()), scanBuffer_()
{
}

// The buffer needs room for maxLength + 1 bytes. With maxLength 80 the loop may store a byte at
// index 80: a zero there ends a string of exactly 80 characters, anything else is an overflow. The
// bytes are read one at a time because the length is not stored, and reading further would consume
// the value that follows.
Error BinaryDataStream::Internal_ReadString(UnformattedStream* stream, std::size_t maxLength, char* buffer)
{
  for (std::size_t i = 0;; ++i)
  {
    Error const e = stream->Read(buffer + i, 1, 1);
    if (e != Error::No_errors)
    {
      // After a failed read the caller finds an empty string, not an unterminated fragment.
      buffer[0] = '\0';
      return e;
    }
    if (buffer[i] == '\0')
      return Error::No_errors;
    if (i == maxLength)
    {
      // The byte just read is one character too many: the buffer keeps the first
      // maxLength characters and its zero.
      buffer[maxLength] = '\0';
      LogOverflow();
      return Error::Parsing_error;
    }
  }
}

// The terminating zero is written too, since Internal_ReadString has no other way to find the end.
// A null text becomes a single zero byte, which reads back as an empty string.
Error BinaryDataStream::Internal_WriteString(char const* text)
{
  if (!text)
    text = "";
  return stream_->Write(text, 1, std::strlen(text) + 1);
}

// Consumes the bytes it examines and does not move the stream back. The type name is compared
// first, then the rest of the token up to its zero is skipped, so a stream of any version is
// recognised. The marker decides last: written as 1, it reads as 256 on a machine of opposite byte
// order. With swapped set, every marker other than 1 is accepted.
bool BinaryDataStream::Inquire_Stream(UnformattedStream* stream, bool swapped)
{
  char name[typeNameLength];
  char rest[256];
  short marker = 0;
  if (stream->Read(name, 1, typeNameLength) != Error::No_errors ||
      std::memcmp(name, headerTypeName_, typeNameLength) != 0 ||
      Internal_ReadString(stream, sizeof rest - 1, rest) != Error::No_errors ||
      ReadImage(stream, &marker) != Error::No_errors)
    return false;
  return swapped ? marker != 1 : marker == 1;
}

bool BinaryDataStream::Inquire_File(char const* path, bool swapped)
{
  // Binary mode matters on platforms whose text mode translates line ends, which would alter the
  // bytes of the images.
  std::FILE* file = std::fopen(path, "rb");
  if (!file)
    return false;
  UnformattedCStream stream(file);
  bool const answer = Inquire_Stream(&stream, swapped);
  std::fclose(file);
  return answer;
}

bool BinaryDataStream::UnformattedStream_Inquire_BinaryDataStream(UnformattedStream* stream)
{
  return Inquire_Stream(stream, false);
}

bool BinaryDataStream::File_Inquire_BinaryDataStream(char const* path)
{
  return Inquire_File(path, false);
}

// ---------------------------------------------------------------------------------------
// Values

Error BinaryDataStream::WriteUID(unsigned int uid)
{
  return stream_->Write(&uid, sizeof uid, 1);
}

Error BinaryDataStream::WriteUInt32(unsigned int n)
{
  return stream_->Write(&n, sizeof n, 1);
}

Error BinaryDataStream::WriteInt32(int n)
{
  return stream_->Write(&n, sizeof n, 1);
}

Error BinaryDataStream::WriteInt16(short n)
{
  return stream_->Write(&n, sizeof n, 1);
}

Error BinaryDataStream::WriteUInt8(unsigned char n)
{
  return stream_->Write(&n, 1, 1);
}

Error BinaryDataStream::WriteBoolean(bool b)
{
  // Writes an explicit 0 or 1, the only two bytes ReadBoolean accepts, and so does not depend on
  // how the compiler stores a bool.
  unsigned char const byte = b ? 1 : 0;
  return stream_->Write(&byte, 1, 1);
}

Error BinaryDataStream::WriteReal64(double x)
{
  // The condition is written as a negated range test so that NaN is refused as well: every
  // comparison with NaN is false, so the range test fails and the negation holds. Both infinities
  // fall outside the range.
  if (!(x >= -DBL_MAX && x <= DBL_MAX))
  {
    LogError("BinaryDataStream::WriteReal64:  Value is not finite!\n");
    return Error::Formatting_error;
  }
  return stream_->Write(&x, 8, 1);
}

Error BinaryDataStream::WriteInterval(Interval const& i)
{
  return stream_->Write(i.Data(), 8, 2);
}

Error BinaryDataStream::WriteVector2(Vector2D const& v)
{
  return stream_->Write(v.Data(), 8, 2);
}

Error BinaryDataStream::WriteVector3(Vector3D const& v)
{
  return stream_->Write(v.Data(), 8, 3);
}

Error BinaryDataStream::WriteVector4(Vector4D const& v)
{
  return stream_->Write(v.Data(), 8, 4);
}

Error BinaryDataStream::ReadUID(unsigned int* uid)
{
  return ReadImage(stream_, uid);
}

Error BinaryDataStream::ReadUInt32(unsigned int* n)
{
  return ReadImage(stream_, n);
}

Error BinaryDataStream::ReadInt32(int* n)
{
  return ReadImage(stream_, n);
}

Error BinaryDataStream::ReadInt16(short* n)
{
  return ReadImage(stream_, n);
}

Error BinaryDataStream::ReadUInt8(unsigned char* n)
{
  return ReadImage(stream_, n);
}

Error BinaryDataStream::ReadBoolean(bool* b)
{
  unsigned char byte = 0;
  // The byte is read as a number and checked before it becomes a bool, because copying an
  // arbitrary byte into a bool would be undefined behaviour. The caller's variable stays unchanged
  // on either failure.
  Error const e = ReadImage(stream_, &byte);
  if (e != Error::No_errors)
    return e;
  // A boolean is the byte 0 or 1; any other byte is a parsing error.
  if (byte > 1)
  {
    LogError("BinaryDataStream::ReadBoolean:  Boolean value is neither 0 nor 1!\n");
    return Error::Parsing_error;
  }
  *b = byte != 0;
  return Error::No_errors;
}

Error BinaryDataStream::ReadReal64(double* x)
{
  return ReadImage(stream_, x);
}

Error BinaryDataStream::ReadInterval(Interval& i)
{
  return ReadRealsOf(stream_, i);
}

Error BinaryDataStream::ReadVector2(Vector2D& v)
{
  return ReadRealsOf(stream_, v);
}

Error BinaryDataStream::ReadVector3(Vector3D& v)
{
  return ReadRealsOf(stream_, v);
}

Error BinaryDataStream::ReadVector4(Vector4D& v)
{
  return ReadRealsOf(stream_, v);
}

// ---------------------------------------------------------------------------------------
// Strings

Error BinaryDataStream::WriteCString(char const* text)
{
  if (!text)
    text = "";
  // The text "abc" is stored as the number 3 followed by four bytes, the last one zero.
  // ReadCString uses both: the number as a limit and the zero as the end.
  std::size_t const length = std::strlen(text);
  // The length is a 32-bit number.
  if (length > UINT_MAX)
    return Error::Formatting_error;
  Error const e = WriteUInt32(static_cast<unsigned int>(length));
  return e != Error::No_errors ? e : stream_->Write(text, 1, length + 1);
}

// On success the caller owns the returned block, which comes from std::malloc and must be released
// with std::free. On every failure the result stays null. An empty string still yields a block of
// one byte.
Error BinaryDataStream::ReadCString(char** text)
{
  *text = nullptr;
  unsigned int n = 0;
  Error e = ReadUInt32(&n);
  if (e != Error::No_errors)
    return e;
  if (n > maxStringLength_)
  {
    ErrorLoggerBase::LogError(
      CharString::Sprintf("BinaryDataStream::ReadCString:  String length %u is too large!\n", n));
    return Error::Parsing_error;
  }
  // The stored length is only an upper bound: the buffer grows with the characters that
  // are really there, so a length that lies costs no memory.
  std::string characters;
  try
  {
    for (;;)
    {
      char c = 0;
      e = stream_->Read(&c, 1, 1);
      if (e != Error::No_errors)
        return e;
      if (c == '\0')
        break;
      // Tested after the check for zero, so a string of exactly n characters passes: with n = 3,
      // the fourth byte may be the terminator but not another character.
      if (characters.size() == n)
      {
        LogOverflow();
        return Error::Parsing_error;
      }
      characters.push_back(c);
    }
  }
  catch (std::bad_alloc const&)
  {
    // Running out of memory while the string grows is reported as an error code, like the failed
    // malloc below, and does not leave as an exception.
    return Error::Insufficient_memory;
  }
  char* buffer = static_cast<char*>(std::malloc(characters.size() + 1));
  if (!buffer)
    return Error::Insufficient_memory;
  std::memcpy(buffer, characters.c_str(), characters.size() + 1);
  *text = buffer;
  return Error::No_errors;
}

// ---------------------------------------------------------------------------------------
// Framing

Error BinaryDataStream::WriteStreamHeader(Header const& header)
{
  if (headerWritten_)
  {
    LogError("BinaryDataStream::WriteStreamHeader:  Recursion not allowed!\n");
    return Error::Formatting_error;
  }
  char type[128], schema[128], foreign[128], date[26];
  Version::Combine_PackageAndVersionCode(headerTypeName_, headerVersion_.Inquire_VersionCode(), type);
  SchemaToken(header.schemaPackage, header.schemaVersionCode, schema);
  SchemaToken(header.foreignSchemaPackage, header.foreignSchemaVersionCode, foreign);
  // Takes at most 25 characters and adds the zero itself, so a date field without a terminator is
  // not read past that length. The same limit of 25 applies when the date is read back.
  std::size_t const dateLength = strnlen(header.date, sizeof date - 1);
  std::memcpy(date, header.date, dateLength);
  date[dateLength] = '\0';
  Error e = Internal_WriteString(type);
  if (e == Error::No_errors)
    e = WriteInt16(1);
  if (e == Error::No_errors)
    e = Internal_WriteString(schema);
  if (e == Error::No_errors)
    e = Internal_WriteString(foreign);
  if (e == Error::No_errors)
    e = Internal_WriteString(date);
  // Set only once every part is written. After a failure in between, objects are still refused,
  // although some header bytes may already be in the stream.
  if (e == Error::No_errors)
    headerWritten_ = true;
  return e;
}

Error BinaryDataStream::WriteObjectHeader(char const* name, unsigned int uid)
{
  if (!headerWritten_)
  {
    LogError("BinaryDataStream::WriteObjectHeader:  Must call WriteStreamHeader() first!\n");
    return Error::Formatting_error;
  }
  if (objectOpen_)
  {
    LogError("BinaryDataStream::WriteObjectHeader:  Recursion not allowed!\n");
    return Error::Formatting_error;
  }
  Error e = Internal_WriteString(name);
  if (e == Error::No_errors)
    e = WriteUID(uid);
  // From here until WriteObjectFooter succeeds, neither another object nor the stream footer can
  // be started, so objects never nest.
  if (e == Error::No_errors)
    objectOpen_ = true;
  return e;
}

Error BinaryDataStream::WriteObjectFooter()
{
  if (!objectOpen_)
  {
    LogError("BinaryDataStream::WriteObjectFooter:  Writing footer to non-existent object!\n");
    return Error::Formatting_error;
  }
  Error const e = stream_->Write(&objectFooter, 1, 1);
  if (e == Error::No_errors)
    objectOpen_ = false;
  return e;
}

Error BinaryDataStream::WriteStreamFooter()
{
  if (objectOpen_)
  {
    LogError("BinaryDataStream::WriteStreamFooter:  Not finished writing last object!\n");
    return Error::Formatting_error;
  }
  if (!headerWritten_)
  {
    LogError("BinaryDataStream::WriteStreamFooter:  Must call WriteStreamHeader() first!\n");
    return Error::Formatting_error;
  }
  Error const e = Internal_WriteString(footerToken_);
  // Clearing the flag closes the frame: further objects are refused until a new stream header is
  // written.
  if (e == Error::No_errors)
    headerWritten_ = false;
  return e;
}

// The name buffer must hold at least 81 bytes. The end of the stream's objects is not an error: it
// is reported as No_errors with an empty name and uid 0, which a reading loop has to test for.
Error BinaryDataStream::ReadObjectHeader(char* name, unsigned int* uid)
{
  Error const e = Internal_ReadString(stream_, 80, name);
  if (e != Error::No_errors)
  {
    LogError("BinaryDataStream::ReadObjectHeader:  Cannot find object token!\n");
    return e;
  }
  // The stream footer stands where the next object name would be and has no uid after it, so the
  // method must return here without reading one.
  if (std::strcmp(name, footerToken_) == 0)
  {
    name[0] = '\0';
    *uid = 0;
    return Error::No_errors;
  }
  return ReadUID(uid);
}

Error BinaryDataStream::ReadObjectFooter()
{
  unsigned char byte = 0;
  Error const e = ReadImage(stream_, &byte);
  if (e != Error::No_errors)
    return e;
  // A different byte usually means that the values of the object were not read exactly as they
  // were written, leaving the stream at the wrong position.
  if (byte != objectFooter)
  {
    LogError("BinaryDataStream::ReadObjectFooter:  Unexpected object footer!\n");
    return Error::Parsing_error;
  }
  return Error::No_errors;
}

Error BinaryDataStream::ReadStreamHeader(Header& header)
{
  Error e = Internal_ReadString(stream_, sizeof scanBuffer_ - 1, scanBuffer_);
  if (e != Error::No_errors)
  {
    LogError("BinaryDataStream::ReadStreamHeader:  Cannot find binary data stream token!\n");
    return e;
  }
  // As large as the scan buffer, since the name split off the token cannot be longer than the
  // token itself.
  char typeName[sizeof scanBuffer_];
  unsigned int version = 0;
  if (!Version::Separate_PackageAndVersionCode(scanBuffer_, typeName, &version))
    return Error::Parsing_error;
  // Replaces the current version set by the constructor. It has to be known before the schema
  // part, whose layout depends on it.
  streamVersionCode_ = version;
  if (std::strcmp(typeName, headerTypeName_) != 0)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "BinaryDataStream::ReadStreamHeader:  Unexpected stream name >%s< - expected >%s<!\n", typeName, headerTypeName_));
    return Error::Parsing_error;
  }
  short marker = 0;
  e = ReadInt16(&marker);
  if (e != Error::No_errors)
    return e;
  // Values are copied as they lie in memory and no bytes are swapped on reading, so a stream of
  // the other byte order is refused here, before any further number is taken from it.
  if (marker != 1)
  {
    LogError("BinaryDataStream::ReadStreamHeader:  Cannot change endian-ness!\n");
    return Error::Parsing_error;
  }
  char schema[81];
  e = Internal_ReadString(stream_, 80, schema);
  if (e != Error::No_errors)
    return e;
  if (!SplitSchemaToken(schema, header.schemaPackage, &header.schemaVersionCode))
    return Error::Parsing_error;
  // Older streams go from the schema token straight to the date. Reading a foreign token from them
  // would take the date in its place.
  if (streamVersionCode_ >= headerVersion_.Inquire_VersionCode())
  {
    char foreign[81];
    e = Internal_ReadString(stream_, 80, foreign);
    if (e != Error::No_errors)
      return e;
    // An empty token stands for no foreign schema and is handled apart, so that it is not passed
    // to the splitter.
    if (foreign[0] == '\0')
    {
      header.foreignSchemaPackage[0] = '\0';
      header.foreignSchemaVersionCode = 0;
    }
    else if (!SplitSchemaToken(foreign, header.foreignSchemaPackage, &header.foreignSchemaVersionCode))
      return Error::Parsing_error;
  }
  else
    NormalizeOldHeader(header);
  return Internal_ReadString(stream_, 25, header.date);
}

} // namespace RQ
