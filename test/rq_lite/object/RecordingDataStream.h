// A data stream for the native writer tests that keeps every write as one line of text
// in place of encoding it: "StreamHeader", "Header <class> <uid>", "Footer",
// "StreamFooter", and for values their kind and value ("Real64 1", "Int32 3",
// "UID 0", "CString text", vectors and intervals component by component). Reals print
// with 17 significant digits, so equal lines mean equal values. Reading is not
// supported: every read is a parsing error.
#ifndef TEST_RQ_LITE_OBJECT_RECORDINGDATASTREAM_H
#define TEST_RQ_LITE_OBJECT_RECORDINGDATASTREAM_H

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/DataStream.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"

namespace RQTest
{

class RecordingDataStream : public RQ::DataStream
{
public:
  std::vector<std::string> lines;
  DataStream::Header header;

  // The lines that open objects, in order.
  std::vector<std::string> ObjectHeaders() const
  {
    std::vector<std::string> headers;
    for (std::string const& line : lines)
      if (line.rfind("Header ", 0) == 0)
        headers.push_back(line);
    return headers;
  }
  // The lines of the object whose header line is `headerLine`, between it and its footer.
  std::vector<std::string> ObjectValues(std::string const& headerLine) const
  {
    std::vector<std::string> values;
    bool inside = false;
    for (std::string const& line : lines)
    {
      if (inside && line == "Footer")
        return values;
      if (inside)
        values.push_back(line);
      inside = inside || line == headerLine;
    }
    return values;
  }

  RQ::Error ReadCString(char** text) override { return Refuse(text); }
  RQ::Error ReadVector4(RQ::Vector4D&) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadVector3(RQ::Vector3D&) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadVector2(RQ::Vector2D&) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadInterval(RQ::Interval&) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadReal64(double*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadInt32(int*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadUInt32(unsigned int*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadInt16(short*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadUInt8(unsigned char*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadBoolean(bool*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadUID(unsigned int*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadObjectHeader(char*, unsigned int*) override { return RQ::Error::Parsing_error; }
  RQ::Error ReadObjectFooter() override { return RQ::Error::Parsing_error; }
  RQ::Error ReadStreamHeader(Header&) override { return RQ::Error::Parsing_error; }

  RQ::Error WriteCString(char const* text) override { return Keep("CString %s", text ? text : ""); }
  RQ::Error WriteVector4(RQ::Vector4D const& v) override
  {
    return Keep("Vector4 %.17g %.17g %.17g %.17g", v.XW(), v.YW(), v.ZW(), v.W());
  }
  RQ::Error WriteVector3(RQ::Vector3D const& v) override
  {
    return Keep("Vector3 %.17g %.17g %.17g", v.X(), v.Y(), v.Z());
  }
  RQ::Error WriteVector2(RQ::Vector2D const& v) override { return Keep("Vector2 %.17g %.17g", v.U(), v.V()); }
  RQ::Error WriteInterval(RQ::Interval const& i) override { return Keep("Interval %.17g %.17g", i[0], i[1]); }
  RQ::Error WriteReal64(double x) override { return Keep("Real64 %.17g", x); }
  RQ::Error WriteInt32(int n) override { return Keep("Int32 %d", n); }
  RQ::Error WriteUInt32(unsigned int n) override { return Keep("UInt32 %u", n); }
  RQ::Error WriteInt16(short n) override { return Keep("Int16 %hd", n); }
  RQ::Error WriteUInt8(unsigned char n) override { return Keep("UInt8 %u", static_cast<unsigned int>(n)); }
  RQ::Error WriteBoolean(bool b) override { return Keep("Boolean %d", b ? 1 : 0); }
  RQ::Error WriteUID(unsigned int uid) override { return Keep("UID %u", uid); }
  RQ::Error WriteObjectHeader(char const* name, unsigned int uid) override { return Keep("Header %s %u", name, uid); }
  RQ::Error WriteObjectFooter() override { return Keep("Footer"); }
  RQ::Error WriteStreamHeader(Header const& written) override
  {
    header = written;
    return Keep("StreamHeader");
  }
  RQ::Error WriteStreamFooter() override { return Keep("StreamFooter"); }

private:
  static RQ::Error Refuse(char** text)
  {
    *text = nullptr;
    return RQ::Error::Parsing_error;
  }
  template<class... Args>
  RQ::Error Keep(char const* format, Args... args)
  {
    lines.push_back(RQ::CharString::Sprintf(format, args...).ConstData());
    return RQ::Error::No_errors;
  }
};

} // namespace RQTest

#endif
