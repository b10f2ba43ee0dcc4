// XMLDataStream: the text encoding of a data stream, over a FILE opened by the caller in
// text mode ("w" to write, "r" to read), which keeps owning it.
//
// A file holds the declaration line <?xml version="1.0"?>, the stream element line
//   <RQ_XMLDataStream-1.1 Schema="rq-6.6.1" ForeignSchema="" Date="Wed Jun 30 21:49:08 1993">
// then per object a start line <Name UID="7">, one line per value and an end line
// </Name>, and finally </RQ_XMLDataStream-1.1>. The framing looks like XML but values are
// plain lines read with formatted input (white space, line ends included, separates
// them), so no XML parser is involved.
//
// Values: unsigned numbers, UIDs and bytes "%u", booleans 0 or 1, "%hd", "%d"; reals with
// 17 significant digits and a decimal point ("%#.17g": 0.1 is 0.10000000000000001), so
// every finite double reads back exactly. WriteReal64 refuses a value that is not finite
// (2092); vectors and intervals are written whatever their values. A string is a length
// line and the quoted text on the next line, with double quote, ampersand, less-than and
// greater-than written as &quot; &amp; &lt; &gt; and the length counting the escaped text;
// any other character must be printable, a tab or a line feed. Reading drops carriage
// returns inside the quotes before checking the length (files whose line ends became
// CR LF still read) and also decodes &#xHH; references. A stored length beyond what is
// left of the file, or above DataStream::maxStringLength_, is refused with 2091.
//
// Misuse of the writing order and malformed input are logged ("XMLDataStream::...:  ...")
// and return 2092 and 2091; value reads that do not convert and print failures return
// their code without a message. See DataStream.h for the calling order and ownership.
#ifndef RQ_BASE_XMLDATASTREAM_H
#define RQ_BASE_XMLDATASTREAM_H

#include <cstdio>
#include <string>

#include "rq/base/DataStream.h"
#include "rq/base/Version.h"

namespace RQ
{

class XMLDataStream : public DataStream
{
public:
  explicit XMLDataStream(std::FILE* file);

  // True when the named file opens, starts with the declaration line and its second line
  // starts with the stream type name.
  static bool File_Inquire_XMLDataStream(char const* path);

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

  // "RQ_XMLDataStream" and 1.1.
  static char const* const headerTypeName_;
  static Version const headerVersion_;

private:
  std::FILE* file_;
  unsigned int streamVersionCode_;
  // Names read from closing tags.
  char scanBuffer_[256];
  // The class name of the object being written or read.
  std::string openObject_;
  bool objectOpen_ = false;

  // The type token "RQ_XMLDataStream-1.1"; buffer holds at least 100 characters.
  static char* TypeToken(char* buffer);
  // True when a stored string of n characters can still be in the file.
  bool FitsInFile(unsigned int n) const;
  // Decodes the entities of a string of n characters in place; false (logged) for one
  // it does not know.
  static bool DecodeEntities(char* text, unsigned int n);
  Error ReadHeaderTokens(char const* line, Header& header);
};

} // namespace RQ

#endif
