// ASCIIDataStreamPre5: the plain-text form of native files written before schema
// version 5, kept so that such files still read. The file is a sequence of blank-separated
// tokens over a FILE opened by the caller in text mode, which keeps owning it:
//   DATA_HEADER 0
//   rq-4.2  Wed Jun 30 21:49:08 1993
//   <class name> <UID> <values...>   (per record; no object footer)
//   END_OF_DATA 0
// The oldest files have no header: their first token is a record named BEZIER_... or
// B-SPLINE_..., and their schema is taken as "rq-1.30" (the date stays as the caller's
// header had it). A file that ends without END_OF_DATA ends at the end of the file.
//
// Values: "%u" for UIDs and bytes, 0 or 1 for booleans, "%hd", "%d", reals with 14
// significant digits ("%#.14g", written whatever their value). Strings and 32-bit
// unsigned values do not exist in this form: they fail with Not_implemented (6) both
// ways, so records that store strings cannot be read from such a file. There is no
// foreign schema (ReadStreamHeader leaves those fields as they were) and no call-order
// check. Value scans that do not convert return 2091 and print failures 2092, without a
// message; the header and object-token failures are logged
// ("ASCIIDataStreamPre5::...:  ...") and return 2091.
#ifndef RQ_BASE_ASCIIDATASTREAMPRE5_H
#define RQ_BASE_ASCIIDATASTREAMPRE5_H

#include <cstdio>

#include "rq/base/DataStream.h"

namespace RQ
{

class ASCIIDataStreamPre5 : public DataStream
{
public:
  explicit ASCIIDataStreamPre5(std::FILE* file) : file_(file) {}

  // True when the named file opens and its first line begins with "DATA_HEADER",
  // "BEZIER_" or "B-SPLINE_".
  static bool File_Inquire_ASCIIDataStreamPre5(char const* path);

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

private:
  std::FILE* file_;
};

} // namespace RQ

#endif
