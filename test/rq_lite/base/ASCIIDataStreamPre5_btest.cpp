// ASCIIDataStreamPre5: the exact text it writes, reading it back, headerless files of the
// oldest schema, files without the end token, strings and 32-bit unsigned values refused
// both ways, composite values cut short, header failures and the probe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/ASCIIDataStreamPre5.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector4D.h"
#include "RecordingHandler.h"
#include "StreamTestFolder.h"
#include "StreamValues.h"

using namespace RQ;
using namespace RQTest;

namespace
{

// googletest builds a new fixture object for each test, so no test sees files another one left in
// folder_.
class ASCIIDataStreamPre5Test : public testing::Test
{
protected:
  StreamTestFolder folder_;
};

// A stream over given file text, opened for reading.
struct ReadingStream
{
  ReadingStream(StreamTestFolder const& folder, std::string const& text)
    : file(folder.Write("input.txt", text), "r"), stream(file.Get())
  {
  }
  // Members are built in declaration order, so file must stay ahead of stream, whose constructor
  // takes file.Get(). Destruction runs the other way, and the stream is gone before its file.
  OpenFile file;
  ASCIIDataStreamPre5 stream;
};

// Reals carry 14 significant digits with trailing zeros kept, so 0.1 becomes 0.10000000000000 and
// 1.0 becomes 1.0000000000000. The bool is written as 1 and the unsigned char as the number 200,
// not as a character. The object footer and stream footer together add only the END_OF_DATA line.
char const goldenStream[] = "DATA_HEADER 0\n"
                            "rq-6.6.1  Wed Jun 30 21:49:08 1993\n"
                            "Point 1\n"
                            "0.10000000000000\n"
                            "1.0000000000000 -2.5000000000000\n"
                            "-2\n"
                            "7\n"
                            "1\n"
                            "200\n"
                            "9\n"
                            "END_OF_DATA 0\n";

// The order must follow the value lines of goldenStream. The casts matter, since a plain -2 or 200
// would be an int.
std::vector<Value> const goldenValues = {0.1,  Vector2D(1.0, -2.5), static_cast<short>(-2), 7, true,
                                         static_cast<unsigned char>(200), UID{9}};

TEST_F(ASCIIDataStreamPre5Test, WritesTheExactTextOfASmallStream)
{
  std::string const path = folder_.Path("out.txt");
  {
    // The inner scope ends the stream and its file before the text is read back, so nothing is
    // still held in a buffer when the comparison runs.
    OpenFile file(path, "w");
    ASCIIDataStreamPre5 s(file.Get());
    EXPECT_EQ(s.WriteStreamHeader(TestHeader()), Error::No_errors);
    EXPECT_EQ(s.WriteObjectHeader("Point", 1), Error::No_errors);
    for (Value const& v : goldenValues)
      EXPECT_EQ(WriteValue(s, v), Error::No_errors);
    EXPECT_EQ(s.WriteObjectFooter(), Error::No_errors);
    EXPECT_EQ(s.WriteStreamFooter(), Error::No_errors);
  }
  EXPECT_EQ(StreamTestFolder::Read(path), goldenStream);
}

TEST_F(ASCIIDataStreamPre5Test, ReadsTheSmallStreamBack)
{
  ReadingStream in(folder_, goldenStream);
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_STREQ(header.schemaPackage, "rq");
  // The two high bytes are the 6 and 6 of "rq-6.6.1".
  EXPECT_EQ(header.schemaVersionCode, 0x06061400u);
  EXPECT_STREQ(header.date, "Wed Jun 30 21:49:08 1993");
  char name[81];
  unsigned int uid = 0;
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "Point");
  EXPECT_EQ(uid, 1u);
  for (Value const& v : goldenValues)
    EXPECT_EQ(ReadAndCompare(in.stream, v), Error::No_errors);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  // The next header read meets END_OF_DATA. The end of the data is reported as success with an
  // empty name and UID 0, not as an error, so callers have to test the name.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(uid, 0u);
}

TEST_F(ASCIIDataStreamPre5Test, RealsAreWrittenWhateverTheirValue)
{
  std::string const path = folder_.Path("out.txt");
  {
    OpenFile file(path, "w");
    ASCIIDataStreamPre5 s(file.Get());
    // An infinite value is not refused; it goes out as "inf".
    EXPECT_EQ(s.WriteReal64(HUGE_VAL), Error::No_errors);
    EXPECT_EQ(s.WriteVector4(Vector4D(1.0 / 3.0, 0.0, -1e-20, 1.0)), Error::No_errors);
  }
  EXPECT_EQ(StreamTestFolder::Read(path),
            "inf\n0.33333333333333 0.0000000000000 -1.0000000000000e-20 1.0000000000000\n");
}

TEST_F(ASCIIDataStreamPre5Test, ACompositeValueCutShortFailsAndLeavesItsTargetUnchanged)
{
  // One component fewer than each value needs: the scan stops at the end of the file.
  Interval i(7.0, 8.0);
  // The targets start at 7.0, a value the file text does not contain, so a first component stored
  // before the scan failed would show up as 1.5. Each temporary stream lives until the end of its
  // statement, before input.txt is written again.
  EXPECT_EQ(ReadingStream(folder_, "1.5\n").stream.ReadInterval(i), Error::Parsing_error);
  EXPECT_EQ(i.Min(), 7.0);
  Vector2D v2(7.0, 8.0);
  EXPECT_EQ(ReadingStream(folder_, "1.5\n").stream.ReadVector2(v2), Error::Parsing_error);
  EXPECT_EQ(v2.U(), 7.0);
  Vector3D v3(7.0, 8.0, 9.0);
  EXPECT_EQ(ReadingStream(folder_, "1.5 2.5\n").stream.ReadVector3(v3), Error::Parsing_error);
  EXPECT_EQ(v3.X(), 7.0);
  Vector4D v4(7.0, 8.0, 9.0, 10.0);
  EXPECT_EQ(ReadingStream(folder_, "1.5 2.5 3.5\n").stream.ReadVector4(v4), Error::Parsing_error);
  EXPECT_EQ(v4.XW(), 7.0);
  // With enough numbers the same calls succeed, and the second read continues where the first
  // stopped: the interval takes 1.5 and 2.5, the vector -1, 0.25 and 4.
  ReadingStream whole(folder_, "1.5 2.5\n-1 0.25 4\n");
  EXPECT_EQ(whole.stream.ReadInterval(i), Error::No_errors);
  EXPECT_EQ(i.Max(), 2.5);
  EXPECT_EQ(whole.stream.ReadVector3(v3), Error::No_errors);
  EXPECT_EQ(v3.X(), -1.0);
  EXPECT_EQ(v3.Z(), 4.0);
}

TEST_F(ASCIIDataStreamPre5Test, AHeaderlessFileReadsWithTheOldestSchemaAndKeepsItsFirstRecord)
{
  // The second record has its value on the header line, so a line break is not required between
  // UID and data.
  ReadingStream in(folder_, "BEZIER_CURVE 1\n0.5\nB-SPLINE_CURVE 2 0.25\n");
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_STREQ(header.schemaPackage, "rq");
  // The high bytes 0x01 and 0x1E are 1 and 30.
  EXPECT_EQ(header.schemaVersionCode, 0x011E0400u); // 1.30
  EXPECT_STREQ(header.date, "");
  char name[81];
  unsigned int uid = 0;
  // ReadStreamHeader had to look at this record to recognise the file, yet the record must still
  // be there to read.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "BEZIER_CURVE");
  EXPECT_EQ(uid, 1u);
  EXPECT_EQ(ReadAndCompare(in.stream, 0.5), Error::No_errors);
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "B-SPLINE_CURVE");
  EXPECT_EQ(uid, 2u);
  EXPECT_EQ(ReadAndCompare(in.stream, 0.25), Error::No_errors);
  // No END_OF_DATA: the end of the file ends the data.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(uid, 0u);
}

TEST_F(ASCIIDataStreamPre5Test, StringsAndUnsignedValuesDoNotExistInThisForm)
{
  std::string const path = folder_.Path("out.txt");
  {
    OpenFile file(path, "w");
    ASCIIDataStreamPre5 s(file.Get());
    EXPECT_EQ(s.WriteCString("text"), Error::Not_implemented);
    EXPECT_EQ(s.WriteUInt32(5), Error::Not_implemented);
  }
  // A refused write leaves no partial text behind.
  EXPECT_EQ(StreamTestFolder::Read(path), "");
  ReadingStream in(folder_, "4\n\"text\"\n5\n");
  // Any non-null address will do here. It is never dereferenced and only shows that ReadCString
  // resets the pointer even though it refuses.
  char* text = reinterpret_cast<char*>(&in);
  unsigned int n = 7;
  EXPECT_EQ(in.stream.ReadCString(&text), Error::Not_implemented);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(in.stream.ReadUInt32(&n), Error::Not_implemented);
  // Unlike the string pointer, the integer keeps its old value; the 5 in the file is not stored.
  EXPECT_EQ(n, 7u);
}

struct BadHeader
{
  // The text of the file, not its path.
  char const* file;
  // The complete list of expected errors, so an extra message fails the case as well as a missing
  // one.
  std::vector<std::string> messages;
};

TEST_F(ASCIIDataStreamPre5Test, HeadersThatDoNotReadFailWithTheirMessages)
{
  // A token without its number counts as no token, and CIRCLE does not pass as a headerless record
  // the way BEZIER_CURVE does. "rq-4.2" without a date fails at the schema token, while "rq" with
  // a date gets past it and fails when the version is split off.
  BadHeader const cases[] = {
    {"", {"ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n"}},
    {"DATA_HEADER\n", {"ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n"}},
    {"CIRCLE 1\n", {"ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n"}},
    {"DATA_HEADER 0\nrq-4.2\n", {"ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find schema token!\n"}},
    {"DATA_HEADER 0\n", {"ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find schema token!\n"}},
    {"DATA_HEADER 0\nrq  Wed Jun 30 21:49:08 1993\n",
     {"Version::Separate_PackageAndVersionString:  Cannot parse combined string >rq<!\n"}},
  };
  for (BadHeader const& c : cases)
  {
    SCOPED_TRACE(c.file);
    ReadingStream in(folder_, c.file);
    // The handler has to exist before the read that reports the errors.
    RecordingHandler log;
    DataStream::Header header;
    EXPECT_EQ(in.stream.ReadStreamHeader(header), Error::Parsing_error);
    EXPECT_EQ(log.Texts("error"), c.messages);
  }
}

TEST_F(ASCIIDataStreamPre5Test, ARecordNameWithoutItsUIDFails)
{
  ReadingStream in(folder_, "POINT x\n");
  RecordingHandler log;
  char name[81];
  unsigned int uid = 0;
  EXPECT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::Parsing_error);
  // This failure is silent: the error code is the only sign of it, unlike the stream header
  // failures.
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ASCIIDataStreamPre5Test, TheProbeRecognisesTheHeaderAndTheOldestRecords)
{
  for (char const* text : {"DATA_HEADER 0\n", "BEZIER_SURFACE 3\n", "B-SPLINE_CURVE 1\n"})
    EXPECT_TRUE(ASCIIDataStreamPre5::File_Inquire_ASCIIDataStreamPre5(folder_.Write("yes.txt", text).c_str())) << text;
  // "DATA_HEAD" and "BEZIER" are mere beginnings of accepted words, so the probe must compare
  // whole names.
  for (char const* text : {"DATA_HEAD\n", "<?xml version=\"1.0\"?>\n", "BEZIER\n"})
    EXPECT_FALSE(ASCIIDataStreamPre5::File_Inquire_ASCIIDataStreamPre5(folder_.Write("no.txt", text).c_str())) << text;
  // A file that does not exist gives a plain false.
  EXPECT_FALSE(ASCIIDataStreamPre5::File_Inquire_ASCIIDataStreamPre5(folder_.Path("missing.txt").c_str()));
}

} // namespace
