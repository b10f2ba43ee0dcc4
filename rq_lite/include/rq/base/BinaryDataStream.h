// BinaryDataStream: the compact encoding of a data stream over a raw byte stream
// (UnformattedStream, in practice an UnformattedCStream over a file opened "rb" or "wb");
// the caller keeps owning the raw stream.
//
// Every value is the memory image of its type in this machine's byte order, without
// padding: UID, 32-bit integers 4 bytes, Int16 2, UInt8 and booleans 1, reals 8 (IEEE
// 754; WriteReal64 refuses a value that is not finite, vectors and intervals are written
// whatever their values), Interval and Vector2D 16, Vector3D 24, Vector4D 32. A string is
// its length as 4 bytes, its characters and a zero byte (a null pointer is length 0 and
// the zero byte). Names are the characters and a zero byte, without a length.
//
// Layout: the type token "RQ::BinaryDataStream-1.1" with its zero byte (25 bytes), the
// Int16 byte-order marker 1, the schema token ("rq-6.6.1"), the foreign schema token (a
// lone zero byte when there is none; absent in streams framed 1.0), the date; then per
// object its class name, its UID, its values and one zero byte; finally the name
// "EndBinaryDataStream". A stream written on a machine of the other byte order reads
// through BinarySwapEndianDataStream.
//
// Reading limits: object names hold at most 80 characters, the type token 255, schema
// tokens 80, the date 25; a longer name fails ("String buffer overflow!", 2091) and the
// buffer still ends with a zero. A stored string may be shorter than its length (the
// next value follows its zero byte) but not longer (2091); a stored length above
// DataStream::maxStringLength_ is refused (2091) before anything is allocated, and the
// string's buffer grows with the bytes actually read.
//
// Misuse of the writing order and malformed input are logged ("BinaryDataStream::...:  ")
// and return 2092 and 2091; raw read and write failures of the byte stream are returned
// unchanged without a message. See DataStream.h for the calling order.
#ifndef RQ_BASE_BINARYDATASTREAM_H
#define RQ_BASE_BINARYDATASTREAM_H

#include <cstddef>

#include "rq/base/DataStream.h"
#include "rq/base/Version.h"

namespace RQ
{

class UnformattedStream;

class BinaryDataStream : public DataStream
{
public:
  explicit BinaryDataStream(UnformattedStream* stream);

  // True when the raw stream starts with the type token and the byte-order marker reads
  // as 1 in this machine's order; any failed read answers false.
  static bool UnformattedStream_Inquire_BinaryDataStream(UnformattedStream* stream);
  // The same on a named file opened "rb"; a file that does not open answers false.
  static bool File_Inquire_BinaryDataStream(char const* path);

  // Reads a name of at most maxLength characters and its zero byte into buffer, which
  // holds maxLength + 1 bytes. On overflow (2091, logged) the buffer holds the first
  // maxLength characters; when a read fails its error is returned and the buffer holds
  // the empty text. Either way the buffer is terminated.
  static Error Internal_ReadString(UnformattedStream* stream, std::size_t maxLength, char* buffer);

  // The framing version: 1.1 until ReadStreamHeader has read the file's.
  unsigned int Inquire_StreamVersionCode() const { return streamVersionCode_; }

  Error ReadCString(char** text) override;
  Error ReadVector4(Vector4D& v) override;
  Error ReadVector3(Vector3D& v) override;
  Error ReadVector2(Vector2D& v) override;
  Error ReadInterval(Interval& i) override;
  Error ReadReal64(double* x) override;
  Error ReadInt32(int* n) override;
  Error ReadUInt32(unsigned int* n) override;
  Error ReadInt16(short* n) override;
  Error ReadUInt8(unsigned char* n) override;
  Error ReadBoolean(bool* b) override;
  Error ReadUID(unsigned int* uid) override;
  Error ReadObjectHeader(char* name, unsigned int* uid) override;
  Error ReadObjectFooter() override;
  Error ReadStreamHeader(Header& header) override;

  Error WriteCString(char const* text) override;
  Error WriteVector4(Vector4D const& v) override;
  Error WriteVector3(Vector3D const& v) override;
  Error WriteVector2(Vector2D const& v) override;
  Error WriteInterval(Interval const& i) override;
  Error WriteReal64(double x) override;
  Error WriteInt32(int n) override;
  Error WriteUInt32(unsigned int n) override;
  Error WriteInt16(short n) override;
  Error WriteUInt8(unsigned char n) override;
  Error WriteBoolean(bool b) override;
  Error WriteUID(unsigned int uid) override;
  Error WriteObjectHeader(char const* name, unsigned int uid) override;
  Error WriteObjectFooter() override;
  Error WriteStreamHeader(Header const& header) override;
  Error WriteStreamFooter() override;

  // "RQ::BinaryDataStream", 1.1 and "EndBinaryDataStream".
  static char const* const headerTypeName_;
  static Version const headerVersion_;
  static char const* const footerToken_;

protected:
  UnformattedStream* stream_;

  // The marker test of the probes: true when the marker read decides for this reader.
  static bool Inquire_Stream(UnformattedStream* stream, bool swapped);
  static bool Inquire_File(char const* path, bool swapped);

private:
  unsigned int streamVersionCode_;
  // The type token read from a file.
  char scanBuffer_[256];
  bool objectOpen_ = false;

  // A name and its zero byte (a null pointer writes the zero byte alone).
  Error Internal_WriteString(char const* text);
};

} // namespace RQ

#endif
