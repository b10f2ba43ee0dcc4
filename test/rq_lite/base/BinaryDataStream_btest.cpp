// BinaryDataStream: the exact bytes of a small stream, the limits of names and stored
// string lengths, malformed and lying lengths, the end token, the header with its
// failures and the 1.0 form, name reads that overflow or fail, composite values cut
// short, and the probe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rq/base/BinaryDataStream.h"
#include "rq/base/Interval.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/Vector4D.h"
#include "RecordingHandler.h"
#include "StreamTestFolder.h"
#include "StreamValues.h"

using namespace RQ;
using namespace RQTest;
using namespace std::string_literals;

namespace
{

// Looks at the first byte in memory of a two-byte 1: it is 1 when the low byte comes first. Tests
// with hand-written multi-byte numbers use this to skip themselves.
bool LittleEndianHost()
{
  unsigned short const one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The stream of the golden tests as a little-endian machine writes it.
std::string const goldenStream = "RQ::BinaryDataStream-1.1\0"s // type token
                                 "\x01\x00"s                   // byte-order marker
                                 "rq-6.6.1\0"s                 // schema
                                 "\0"s                         // no foreign schema
                                 "Wed Jun 30 21:49:08 1993\0"s // date
                                 "Point\0"s
                                 "\x01\x00\x00\x00"s                 // UID 1
                                 "\x9A\x99\x99\x99\x99\x99\xB9\x3F"s // 0.1
                                 "\xFE\xFF"s                         // -2
                                 "\x02\x00\x00\x00"s "ab\0"s         // "ab"
                                 "\xC8"s                             // 200
                                 "\x01"s                             // true
                                 "\0"s                               // object footer
                                 "EndBinaryDataStream\0"s;

// The same values, in the same order, as the object in goldenStream. The casts fix the stored type
// and so the byte count: -2 as a short takes two bytes, 200 as an unsigned char takes one.
std::vector<Value> const goldenValues = {0.1, static_cast<short>(-2), Text{"ab"}, static_cast<unsigned char>(200), true};

// A binary stream over a file of the folder.
struct FileStream
{
  // The three layers are chained: raw is made from the handle of file, and stream from the address
  // of raw.
  FileStream(std::string const& path, char const* mode) : file(path, mode), raw(file.Get()), stream(&raw) {}
  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, so the file outlives the two layers that use it.
  OpenFile file;
  UnformattedCStream raw;
  BinaryDataStream stream;
};

class BinaryDataStreamTest : public testing::Test
{
protected:
  // Must stay ahead of path_, whose initialiser calls it.
  StreamTestFolder folder_;
  std::string path_ = folder_.Path("stream.bin");

  template <typename Body>
  std::string Written(Body body)
  {
    {
      // The inner block ends the FileStream before the file is read back, so the bytes are taken
      // from a finished file.
      FileStream out(path_, "wb");
      body(out.stream);
    }
    return StreamTestFolder::Read(path_);
  }
  // A stream reading the given bytes.
  FileStream Reading(std::string const& bytes) { return FileStream(folder_.Write("input.bin", bytes), "rb"); }
};

TEST_F(BinaryDataStreamTest, WritesTheExactBytesOfASmallStream)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the golden bytes are little-endian";
  std::string const bytes = Written([](BinaryDataStream& s) {
    // The calls follow the layout of a stream: stream header, then object header, values and
    // object footer, then the stream footer.
    EXPECT_EQ(s.WriteStreamHeader(TestHeader()), Error::No_errors);
    EXPECT_EQ(s.WriteObjectHeader("Point", 1), Error::No_errors);
    for (Value const& v : goldenValues)
      EXPECT_EQ(WriteValue(s, v), Error::No_errors);
    EXPECT_EQ(s.WriteObjectFooter(), Error::No_errors);
    EXPECT_EQ(s.WriteStreamFooter(), Error::No_errors);
  });
  // Comparing the sizes as well tells a missing or extra byte apart from a wrong one.
  EXPECT_EQ(bytes.size(), goldenStream.size());
  EXPECT_EQ(bytes, goldenStream);
  // The type token is 24 characters and its zero byte. The probe test below relies on this length
  // to find the byte-order marker.
  EXPECT_EQ(bytes.substr(0, 25), "RQ::BinaryDataStream-1.1\0"s);
}

TEST_F(BinaryDataStreamTest, ReadsTheSmallStreamBack)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the golden bytes are little-endian";
  FileStream in = Reading(goldenStream);
  DataStream::Header header;
  // ASSERT is used where the following reads only make sense once this one has left the position
  // in the right place.
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_STREQ(header.schemaPackage, "rq");
  // The single token rq-6.6.1 comes back split into a package name and one numeric version code.
  EXPECT_EQ(header.schemaVersionCode, 0x06061400u);
  EXPECT_STREQ(header.date, "Wed Jun 30 21:49:08 1993");
  // The version of the stream format is kept by the stream itself, not in the header structure.
  EXPECT_EQ(in.stream.Inquire_StreamVersionCode(), 0x01010400u);
  // Room for 80 characters and the zero byte, the longest object name that can be read.
  char name[81];
  unsigned int uid = 0;
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "Point");
  EXPECT_EQ(uid, 1u);
  for (Value const& v : goldenValues)
    EXPECT_EQ(ReadAndCompare(in.stream, v), Error::No_errors);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  // This read meets the end token. The end of the data is not an error: it shows as success with
  // an empty name.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
}

TEST_F(BinaryDataStreamTest, ANullStringIsLengthZeroAndOneZeroByte)
{
  // Four bytes of length and one terminating zero make five.
  EXPECT_EQ(Written([](BinaryDataStream& s) { EXPECT_EQ(s.WriteCString(nullptr), Error::No_errors); }),
            std::string(5, '\0'));
}

TEST_F(BinaryDataStreamTest, OnlyFiniteRealsAreWrittenAlone)
{
  // The handler has to exist before the calls whose messages it collects.
  RecordingHandler log;
  std::string const bytes = Written([](BinaryDataStream& s) {
    EXPECT_EQ(s.WriteReal64(HUGE_VAL), Error::Formatting_error);
    EXPECT_EQ(s.WriteReal64(std::nan("")), Error::Formatting_error);
    // The components of a vector are not tested for being finite, so this infinity is written
    // without complaint.
    EXPECT_EQ(s.WriteVector3(Vector3D(HUGE_VAL, 0.0, 0.0)), Error::No_errors);
  });
  // Three doubles of the vector at 8 bytes each. The two refused reals left nothing in the file.
  EXPECT_EQ(bytes.size(), 24u);
  // One message for each refused real and none for the vector.
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>(2, "BinaryDataStream::WriteReal64:  Value is not finite!\n"));
}

TEST_F(BinaryDataStreamTest, ObjectNamesHoldEightyCharacters)
{
  std::string const eighty(80, 'N');
  {
    // Exactly 80 characters and the zero byte fit, and the UID behind them is read from the right
    // position.
    FileStream in = Reading(eighty + "\0\x05\0\0\0"s);
    char name[81];
    unsigned int uid = 0;
    EXPECT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
    EXPECT_EQ(name, eighty);
    EXPECT_EQ(uid, 5u);
  }
  // One character more, 81 in all, exceeds the limit before the zero byte is found.
  FileStream in = Reading(eighty + "N\0\x05\0\0\0"s);
  RecordingHandler log;
  char name[81];
  unsigned int uid = 0;
  EXPECT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::Parsing_error);
  EXPECT_EQ(name, eighty); // cut, and terminated
  // Two messages in this order: first from the inner string read, then from the header read that
  // failed because of it.
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
                                  "INTERNAL ERROR:  BinaryDataStream::Internal_ReadString:  String buffer overflow!\n",
                                  "BinaryDataStream::ReadObjectHeader:  Cannot find object token!\n"}));
}

TEST_F(BinaryDataStreamTest, AStoredLengthIsAnUpperBound)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the lengths are written little-endian";
  {
    // Length 3 before a 2-character string: the string, and the next value follows its
    // zero byte.
    FileStream in = Reading("\x03\0\0\0ab\0\x07\0"s);
    // The bound of 3 is not a count to skip. The read stops at the zero byte after "ab", so the
    // short 7 is found right behind it.
    EXPECT_EQ(ReadAndCompare(in.stream, Text{"ab"}), Error::No_errors);
    EXPECT_EQ(ReadAndCompare(in.stream, static_cast<short>(7)), Error::No_errors);
  }
  // Five characters stand under a stored length of 3, so the bound is passed with no zero byte in
  // sight. The read fails and the pointer stays null.
  FileStream in = Reading("\x03\0\0\0abcde\0"s);
  RecordingHandler log;
  char* text = nullptr;
  EXPECT_EQ(in.stream.ReadCString(&text), Error::Parsing_error);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "INTERNAL ERROR:  BinaryDataStream::Internal_ReadString:  String buffer overflow!\n"});
}

TEST_F(BinaryDataStreamTest, MalformedLengthsFailWithoutAllocatingThem)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the lengths are written little-endian";
  // The largest number (whose length plus one wraps to 0 in 32 bits), a negative one
  // taken as unsigned, and one past the bound.
  for (std::string const& length : {"\xFF\xFF\xFF\xFF"s, "\x00\x00\x00\x80"s, "\x01\x00\x00\x10"s})
  {
    // A few real characters follow the length, so the failure comes from the length alone and not
    // from an empty rest of the file.
    FileStream in = Reading(length + "ab\0"s);
    RecordingHandler log;
    char* text = nullptr;
    EXPECT_EQ(in.stream.ReadCString(&text), Error::Parsing_error);
    EXPECT_EQ(text, nullptr);
    unsigned int n = 0;
    // Recovers the number in the host's byte order for the expected message; the four FF bytes
    // give 4294967295.
    std::memcpy(&n, length.data(), 4);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BinaryDataStream::ReadCString:  String length " +
                                                           std::to_string(n) + " is too large!\n"});
  }
  {
    // The bound itself is accepted; memory follows the characters really stored.
    FileStream in = Reading("\x00\x00\x00\x10"s + "ab\0"s);
    EXPECT_EQ(ReadAndCompare(in.stream, Text{"ab"}), Error::No_errors);
  }
  // A length the file cannot hold: the file ends inside the string.
  FileStream in = Reading("\x00\x00\x01\x00"s + "abc"s);
  // The length here is 65536, within the bound, but only three characters follow and no zero byte.
  char* text = nullptr;
  EXPECT_EQ(in.stream.ReadCString(&text), Error::Parsing_error);
  EXPECT_EQ(text, nullptr);
}

TEST_F(BinaryDataStreamTest, NameReadsAlwaysLeaveATerminatedBuffer)
{
  // Five characters and the terminator; the limit of 5 passed below does not count the zero byte.
  char buffer[6];
  {
    FileStream in = Reading("abcdefgh"s);
    RecordingHandler log;
    // Filling with 'x' removes any zero byte already there, so the terminator must come from the
    // read itself.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(BinaryDataStream::Internal_ReadString(&in.raw, 5, buffer), Error::Parsing_error);
    // On overflow the first five characters are kept, unlike at the end of the file below, where
    // the buffer comes back empty.
    EXPECT_STREQ(buffer, "abcde");
  }
  FileStream in = Reading("abc"s);
  std::memset(buffer, 'x', sizeof buffer);
  // The file ends before the zero byte: nothing is handed back.
  EXPECT_EQ(BinaryDataStream::Internal_ReadString(&in.raw, 5, buffer), Error::Parsing_error);
  EXPECT_STREQ(buffer, "");
}

TEST_F(BinaryDataStreamTest, TheEndTokenEndsTheDataWhateverFollows)
{
  FileStream in = Reading("EndBinaryDataStream\0more bytes"s);
  // Both outputs start with other values, so the empty name and the UID 0 must have been stored by
  // the call.
  char name[81] = "x";
  unsigned int uid = 9;
  EXPECT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
  // The bytes after the token are not taken for a UID.
  EXPECT_EQ(uid, 0u);
}

TEST_F(BinaryDataStreamTest, AnObjectFooterIsOneZeroByte)
{
  // Two bytes for three reads: a correct footer, a wrong byte, and then the end of the file.
  FileStream in = Reading("\0\x01"s);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  RecordingHandler log;
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::Parsing_error);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::Parsing_error); // the end of the file: no message
  // Two reads failed but only one message is there, the one for the wrong byte.
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BinaryDataStream::ReadObjectFooter:  Unexpected object footer!\n"});
}

TEST_F(BinaryDataStreamTest, ABooleanIsTheByteZeroOrOne)
{
  // One byte for each read: true, false, and 2, which is refused rather than taken as true.
  FileStream in = Reading("\x01\x00\x02"s);
  RecordingHandler log;
  bool b = false;
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::No_errors);
  EXPECT_TRUE(b);
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::No_errors);
  EXPECT_FALSE(b);
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::Parsing_error);
  EXPECT_FALSE(b);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BinaryDataStream::ReadBoolean:  Boolean value is neither 0 nor 1!\n"});
}

// The bytes of a header that must fail and the exact error messages expected, in order. An empty
// list means that it fails silently.
struct BadHeader
{
  std::string bytes;
  std::vector<std::string> messages;
};

TEST_F(BinaryDataStreamTest, HeadersThatDoNotReadFailWithTheirMessages)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the markers are written little-endian";
  std::string const token = "RQ::BinaryDataStream-1.1\0"s;
  // The cases break the header ever later: no token, another stream name, a name without a
  // version, a marker that is not 1, a marker with its bytes swapped, a schema without a version,
  // and a marker cut in half.
  BadHeader const cases[] = {
    {""s, {"BinaryDataStream::ReadStreamHeader:  Cannot find binary data stream token!\n"}},
    {"RQ::Other-1.1\0\x01\0"s,
     {"BinaryDataStream::ReadStreamHeader:  Unexpected stream name >RQ::Other< - expected >RQ::BinaryDataStream<!\n"}},
    {"RQ::BinaryDataStream\0"s,
     {"Version::Separate_PackageAndVersionString:  Cannot parse combined string >RQ::BinaryDataStream<!\n"}},
    {token + "\x02\0"s, {"BinaryDataStream::ReadStreamHeader:  Cannot change endian-ness!\n"}},
    {token + "\0\x01"s, {"BinaryDataStream::ReadStreamHeader:  Cannot change endian-ness!\n"}},
    {token + "\x01\0rq\0\0date\0"s,
     {"Version::Separate_PackageAndVersionString:  Cannot parse combined string >rq<!\n"}},
    {token + "\x01"s, {}}, // the file ends inside the marker
  };
  for (BadHeader const& c : cases)
  {
    // Adds the bytes of the case to any failure, since the cases share the same checks.
    SCOPED_TRACE(c.bytes);
    FileStream in = Reading(c.bytes);
    RecordingHandler log;
    DataStream::Header header;
    EXPECT_EQ(in.stream.ReadStreamHeader(header), Error::Parsing_error);
    EXPECT_EQ(log.Texts("error"), c.messages);
  }
}

TEST_F(BinaryDataStreamTest, AForeignSchemaTravelsAsItsToken)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the golden bytes are little-endian";
  DataStream::Header header = TestHeader();
  // Only the foreign schema is changed; the rest is the header of the golden stream.
  std::strcpy(header.foreignSchemaPackage, "app");
  header.foreignSchemaVersionCode = 0x02000203u;
  std::string const bytes = Written([&header](BinaryDataStream& s) { EXPECT_EQ(s.WriteStreamHeader(header), Error::No_errors); });
  // app-2.0b3 and its zero byte stand where the golden stream has a lone zero byte for having no
  // foreign schema.
  EXPECT_EQ(bytes, "RQ::BinaryDataStream-1.1\0\x01\0rq-6.6.1\0app-2.0b3\0Wed Jun 30 21:49:08 1993\0"s);
  FileStream in = Reading(bytes);
  DataStream::Header read;
  ASSERT_EQ(in.stream.ReadStreamHeader(read), Error::No_errors);
  EXPECT_STREQ(read.foreignSchemaPackage, "app");
  EXPECT_EQ(read.foreignSchemaVersionCode, 0x02000203u);
}

TEST_F(BinaryDataStreamTest, AVersionOneZeroStreamHasNoForeignTokenAndIsNormalised)
{
  if (!LittleEndianHost())
    GTEST_SKIP() << "the marker is written little-endian";
  // The 1.0 form has a single schema token before the date, here app-3.2.
  FileStream in = Reading("RQ::BinaryDataStream-1.0\0\x01\0app-3.2\0Mon Jan  1 00:00:00 2001\0"s);
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_EQ(in.stream.Inquire_StreamVersionCode(), 0x01000400u);
  // That token is reported as the foreign schema. The schema itself is filled in as rq with a code
  // that does not occur in the bytes.
  EXPECT_STREQ(header.schemaPackage, "rq");
  EXPECT_EQ(header.schemaVersionCode, 0x05630400u);
  EXPECT_STREQ(header.foreignSchemaPackage, "app");
  EXPECT_EQ(header.foreignSchemaVersionCode, 0x03020400u);
  EXPECT_STREQ(header.date, "Mon Jan  1 00:00:00 2001");
}

TEST_F(BinaryDataStreamTest, ACompositeValueCutShortFailsAndLeavesItsTargetUnchanged)
{
  // Twenty bytes: the first two doubles and half of a third.
  std::string const bytes(20, '\x01');
  // The targets start with known values. A Vector3D needs 24 bytes and a Vector4D 32, so both
  // reads run out.
  Vector3D v3(7.0, 8.0, 9.0);
  EXPECT_NE(Reading(bytes).stream.ReadVector3(v3), Error::No_errors);
  // The first double was there in full, yet X is still 7: a composite is stored only after all its
  // parts have been read.
  EXPECT_EQ(v3.X(), 7.0);
  Vector4D v4(7.0, 8.0, 9.0, 10.0);
  EXPECT_NE(Reading(bytes).stream.ReadVector4(v4), Error::No_errors);
  EXPECT_EQ(v4.XW(), 7.0);
  Interval i(7.0, 8.0);
  // An interval takes 16 bytes; 12 hold its lower end and half of its upper end.
  EXPECT_NE(Reading(std::string(12, '\x01')).stream.ReadInterval(i), Error::No_errors);
  EXPECT_EQ(i.Min(), 7.0);
  double const lo = -0.5, hi = 2.0;
  std::string image(sizeof lo + sizeof hi, '\0');
  // The image is copied from the host's own doubles, so this part needs no check of the byte
  // order.
  std::memcpy(&image[0], &lo, sizeof lo);
  std::memcpy(&image[sizeof lo], &hi, sizeof hi);
  EXPECT_EQ(Reading(image).stream.ReadInterval(i), Error::No_errors);
  EXPECT_EQ(i.Min(), -0.5);
  EXPECT_EQ(i.Max(), 2.0);
}

TEST_F(BinaryDataStreamTest, TheProbeRecognisesTheTokenAndThisMachinesMarker)
{
  // Written by the code under test on this machine, so the marker is right for either byte order.
  // The file stays at path_ for the probe by name.
  std::string const native = Written([](BinaryDataStream& s) { EXPECT_EQ(s.WriteStreamHeader(TestHeader()), Error::No_errors); });
  EXPECT_TRUE(BinaryDataStream::File_Inquire_BinaryDataStream(path_.c_str()));
  {
    FileStream in = Reading(native);
    EXPECT_TRUE(BinaryDataStream::UnformattedStream_Inquire_BinaryDataStream(&in.raw));
  }
  std::string other = native;
  // The marker takes the two bytes right after the 25-byte token. Swapping them gives what a
  // machine of the other byte order would write.
  std::swap(other[25], other[26]);
  EXPECT_FALSE(BinaryDataStream::File_Inquire_BinaryDataStream(folder_.Write("other.bin", other).c_str()));
  // 26 bytes hold the whole token but only half of the marker, which is not enough.
  EXPECT_FALSE(BinaryDataStream::File_Inquire_BinaryDataStream(folder_.Write("short.bin", native.substr(0, 26)).c_str()));
  EXPECT_FALSE(BinaryDataStream::File_Inquire_BinaryDataStream(folder_.Write("xml.bin", "<?xml version=\"1.0\"?>\n").c_str()));
  // A file that does not exist is answered with false, like one of another format.
  EXPECT_FALSE(BinaryDataStream::File_Inquire_BinaryDataStream(folder_.Path("missing.bin").c_str()));
}

} // namespace
