// XMLDataStream: the exact bytes of a small stream, real and string formats, escaping
// and its limits, carriage returns, malformed string lengths, the header forms of both
// framing versions with their failures, object tags and the file probe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "rq/base/Vector4D.h"
#include "rq/base/XMLDataStream.h"
#include "RecordingHandler.h"
#include "StreamTestFolder.h"
#include "StreamValues.h"

using namespace RQ;
using namespace RQTest;

namespace
{

// A folder with one stream file, written through a stream or from given text.
class XMLDataStreamTest : public testing::Test
{
protected:
  // Declared before path_, whose initialiser calls it; members are initialised in the order of
  // declaration.
  StreamTestFolder folder_;
  std::string path_ = folder_.Path("stream.xml");

  // Writes through a fresh stream and returns the file's bytes.
  template <typename Body>
  std::string Written(Body body)
  {
    {
      // The inner scope destroys the stream and then the file before the bytes are read back.
      // Reading earlier could miss text still in a buffer.
      OpenFile file(path_, "w");
      XMLDataStream stream(file.Get());
      body(stream);
    }
    return StreamTestFolder::Read(path_);
  }
};

// A stream over given file text, opened for reading.
struct ReadingStream
{
  // The text is written to disk first, then opened, and the stream is built on the open file. A
  // second ReadingStream in the same folder replaces input.xml.
  ReadingStream(StreamTestFolder const& folder, std::string const& text)
    : file(folder.Write("input.xml", text), "r"), stream(file.Get())
  {
  }
  // It must stand before stream: the stream is built from file.Get(), and in reverse order it is
  // destroyed while the file still exists.
  OpenFile file;
  XMLDataStream stream;
};

// The 8 before the string is the length of its escaped form: a, the six characters of &quot; and
// b. The quotes around it are not counted. The same text serves as the expected output of writing
// and as the input of reading and of the probe.
char const goldenStream[] =
  "<?xml version=\"1.0\"?>\n"
  "<RQ_XMLDataStream-1.1 Schema=\"rq-6.6.1\" ForeignSchema=\"\" Date=\"Wed Jun 30 21:49:08 1993\">\n"
  "<Point UID=\"1\">\n"
  "1.0000000000000000 0.10000000000000001 -2.5000000000000000\n"
  "8\n"
  "\"a&quot;b\"\n"
  "-7\n"
  "1\n"
  "65535\n"
  "</Point>\n"
  "<Empty UID=\"4294967295\">\n"
  "</Empty>\n"
  "</RQ_XMLDataStream-1.1>\n";

TEST_F(XMLDataStreamTest, WritesTheExactBytesOfASmallStream)
{
  // The calls stand in the order of the lines in goldenStream. Each one is checked on its own, so
  // a failure points to the call and not just to differing bytes.
  std::string const bytes = Written([](XMLDataStream& s) {
    EXPECT_EQ(s.WriteStreamHeader(TestHeader()), Error::No_errors);
    EXPECT_EQ(s.WriteObjectHeader("Point", 1), Error::No_errors);
    EXPECT_EQ(s.WriteVector3(Vector3D(1.0, 0.1, -2.5)), Error::No_errors);
    EXPECT_EQ(s.WriteCString("a\"b"), Error::No_errors);
    EXPECT_EQ(s.WriteInt32(-7), Error::No_errors);
    EXPECT_EQ(s.WriteBoolean(true), Error::No_errors);
    EXPECT_EQ(s.WriteUInt32(65535), Error::No_errors);
    EXPECT_EQ(s.WriteObjectFooter(), Error::No_errors);
    // The largest 32-bit UID must appear as 4294967295, not as -1.
    EXPECT_EQ(s.WriteObjectHeader("Empty", 0xFFFFFFFFu), Error::No_errors);
    EXPECT_EQ(s.WriteObjectFooter(), Error::No_errors);
    EXPECT_EQ(s.WriteStreamFooter(), Error::No_errors);
  });
  EXPECT_EQ(bytes, goldenStream);
}

TEST_F(XMLDataStreamTest, ReadsTheSmallStreamBack)
{
  ReadingStream in(folder_, goldenStream);
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_STREQ(header.date, "Wed Jun 30 21:49:08 1993");
  EXPECT_EQ(in.stream.Inquire_StreamVersionCode(), 0x01010400u);
  // Room for 80 characters and the terminating zero.
  char name[81];
  unsigned int uid = 0;
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "Point");
  EXPECT_EQ(uid, 1u);
  // The type of each value selects the read: -7 is a signed integer, true a boolean and 65535u an
  // unsigned integer. The order must be that of the writing, since the stream holds no type marks.
  for (Value const& v : std::vector<Value>{Vector3D(1.0, 0.1, -2.5), Text{"a\"b"}, -7, true, 65535u})
    EXPECT_EQ(ReadAndCompare(in.stream, v), Error::No_errors);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "Empty");
  EXPECT_EQ(uid, 0xFFFFFFFFu);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  // Reading a header where the stream footer stands succeeds with an empty name and UID 0. That is
  // how a reader learns that no more objects follow, so a loop has to test the name and not the
  // error.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(uid, 0u);
}

TEST_F(XMLDataStreamTest, AForeignSchemaIsWrittenAndReadAsItsToken)
{
  DataStream::Header header = TestHeader();
  std::strcpy(header.foreignSchemaPackage, "app");
  // The header carries the version as a code, 0x02000203, and the writer turns it back into the
  // text 2.0b3 for the token.
  header.foreignSchemaVersionCode = Version("2.0b3").Inquire_VersionCode();
  std::string const bytes = Written([&header](XMLDataStream& s) { EXPECT_EQ(s.WriteStreamHeader(header), Error::No_errors); });
  EXPECT_EQ(bytes, "<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.1 Schema=\"rq-6.6.1\" ForeignSchema=\"app-2.0b3\" "
                   "Date=\"Wed Jun 30 21:49:08 1993\">\n");
  // Reading back the bytes just written checks that package and version separate again at the
  // hyphen.
  ReadingStream in(folder_, bytes);
  DataStream::Header read;
  ASSERT_EQ(in.stream.ReadStreamHeader(read), Error::No_errors);
  EXPECT_STREQ(read.schemaPackage, "rq");
  EXPECT_EQ(read.schemaVersionCode, 0x06061400u);
  EXPECT_STREQ(read.foreignSchemaPackage, "app");
  EXPECT_EQ(read.foreignSchemaVersionCode, 0x02000203u);
  EXPECT_STREQ(read.date, "Wed Jun 30 21:49:08 1993");
}

TEST_F(XMLDataStreamTest, RealsKeepSeventeenDigitsAndOnlyFiniteRealsAreWritten)
{
  RecordingHandler log;
  std::string const bytes = Written([](XMLDataStream& s) {
    // Seventeen significant digits are enough to restore a double exactly; the price is that 0.1
    // shows its rounding as 0.10000000000000001.
    EXPECT_EQ(s.WriteReal64(0.1), Error::No_errors);
    EXPECT_EQ(s.WriteReal64(1.0), Error::No_errors);
    EXPECT_EQ(s.WriteReal64(HUGE_VAL), Error::Formatting_error);
    EXPECT_EQ(s.WriteReal64(-HUGE_VAL), Error::Formatting_error);
    EXPECT_EQ(s.WriteReal64(std::nan("")), Error::Formatting_error);
    EXPECT_EQ(s.WriteVector2(Vector2D(HUGE_VAL, 0.0)), Error::No_errors);
  });
  EXPECT_EQ(bytes, "0.10000000000000001\n1.0000000000000000\ninf 0.0000000000000000\n");
  // The three refused scalars leave one message apiece and no text in the file.
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>(3, "XMLDataStream::WriteReal64:  Value is not finite!\n"));
}

TEST_F(XMLDataStreamTest, StringsCountTheirEscapedText)
{
  std::string const bytes = Written([](XMLDataStream& s) {
    EXPECT_EQ(s.WriteCString("a\"b"), Error::No_errors);
    EXPECT_EQ(s.WriteCString("<&>"), Error::No_errors);
    EXPECT_EQ(s.WriteCString("tab\there\nnext"), Error::No_errors);
    EXPECT_EQ(s.WriteCString(nullptr), Error::No_errors);
  });
  // The count is that of the escaped text: <&> becomes &lt;&amp;&gt;, 4 + 5 + 4 = 13 characters.
  // Tab and newline are written as they are and count as one character each.
  EXPECT_EQ(bytes, "8\n\"a&quot;b\"\n13\n\"&lt;&amp;&gt;\"\n13\n\"tab\there\nnext\"\n0\n\"\"\n");
  ReadingStream in(folder_, bytes);
  // The null pointer was written as a string of length 0, so it comes back as an empty string; the
  // file does not tell the two apart.
  for (char const* text : {"a\"b", "<&>", "tab\there\nnext", ""})
    EXPECT_EQ(ReadAndCompare(in.stream, Text{text}), Error::No_errors);
}

// Tab and newline are accepted elsewhere, but a carriage return, other control characters and
// bytes above 0x7F are not. The string is checked before its length goes out, so a refusal leaves
// the stream without half a record.
TEST_F(XMLDataStreamTest, CharactersThatAreNotPrintableAreRefusedBeforeAnythingIsWritten)
{
  RecordingHandler log;
  std::string const bytes = Written([](XMLDataStream& s) {
    EXPECT_EQ(s.WriteCString("line\r\n"), Error::Formatting_error);
    EXPECT_EQ(s.WriteCString("bell\a"), Error::Formatting_error);
    EXPECT_EQ(s.WriteCString("caf\xC3\xA9"), Error::Formatting_error);
  });
  EXPECT_EQ(bytes, "");
  // The bytes appear as unsigned values: 0xC3 must not turn into a sign-extended number where char
  // is signed.
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
                                  "XMLDataStream::WriteCString:  Illegal character (0x0D) in string!\n",
                                  "XMLDataStream::WriteCString:  Illegal character (0x07) in string!\n",
                                  "XMLDataStream::WriteCString:  Illegal character (0xC3) in string!\n"}));
}

TEST_F(XMLDataStreamTest, CarriageReturnsInsideAStringAreDroppedOnReading)
{
  // A file whose line ends became CR LF.
  ReadingStream in(folder_, "9\r\n\"two\r\nlines\"\r\n7\r\n");
  // The stated length 9 counts two, a newline and lines, without the added carriage return, so
  // carriage returns must not count towards it. Reading the 7 afterwards shows that the string
  // ended at its closing quote.
  EXPECT_EQ(ReadAndCompare(in.stream, Text{"two\nlines"}), Error::No_errors);
  EXPECT_EQ(ReadAndCompare(in.stream, 7), Error::No_errors);
}

TEST_F(XMLDataStreamTest, CharacterReferencesAreDecoded)
{
  // The lengths again count the escaped form: &#x41; and ! make 7 characters, &#x3c; and &gt; make
  // 10.
  ReadingStream in(folder_, "7\n\"&#x41;!\"\n10\n\"&#x3c;&gt;\"\n");
  EXPECT_EQ(ReadAndCompare(in.stream, Text{"A!"}), Error::No_errors);
  EXPECT_EQ(ReadAndCompare(in.stream, Text{"<>"}), Error::No_errors);
}

struct BadString
{
  // The whole input, starting with the stated length of the string.
  char const* file;
  char const* message;
};

TEST_F(XMLDataStreamTest, MalformedStringsFailWithTheirMessagesAndHandBackNothing)
{
  // A return code of 0 means that text was there but no opening quote; -1 means that the input
  // ended first. The sequence &#x100; stands for 256, which does not fit in one char. In the last
  // row 6 bytes follow the digit 7, so a length of 7 cannot be right and is refused before the
  // string is read.
  BadString const cases[] = {
    // A length larger than the quoted text.
    {"5\n\"ab\"\n0\n0\n", "XMLDataStream::ReadCString:  Cannot read string (actual length = 2, expected length = 5)!\n"},
    // A length smaller than the quoted text.
    {"1\n\"abcd\"\n", "XMLDataStream::ReadCString:  Cannot read string (actual length = 3, expected length = 1)!\n"},
    {"2\nab\n", "XMLDataStream::ReadCString:  Cannot read string (length = 2, return code = 0)!\n"},
    {"2\n   ", "XMLDataStream::ReadCString:  Cannot read string (length = 2, return code = -1)!\n"},
    {"0\n", "XMLDataStream::ReadCString:  Cannot read string (length = 0, return code = -1)!\n"},
    {"4\n\"&ab;\"\n", "INTERNAL ERROR:  XMLDataStream::ReadCString:  Unsupported escape sequence >&ab;<\n"},
    {"4\n\"a&#x\"\n", "INTERNAL ERROR:  XMLDataStream::ReadCString:  Unsupported escape sequence >&#x<\n"},
    {"7\n\"&#x100;\"\n", "INTERNAL ERROR:  XMLDataStream::ReadCString:  Unsupported escape sequence >&#x100;<\n"},
    // Lengths that are nowhere near the file's size: the largest number, the one whose
    // tripled size wraps 32 bits to 0, and one just past what is left.
    {"4294967295\n\"ab\"\n", "XMLDataStream::ReadCString:  String length 4294967295 is too large!\n"},
    {"1431655765\n\"ab\"\n", "XMLDataStream::ReadCString:  String length 1431655765 is too large!\n"},
    {"7\n\"ab\"\n", "XMLDataStream::ReadCString:  String length 7 is too large!\n"},
  };
  for (BadString const& c : cases)
  {
    SCOPED_TRACE(c.file);
    ReadingStream in(folder_, c.file);
    // Created after the stream and anew for each row, so it holds the messages of this one read.
    RecordingHandler log;
    char* text = reinterpret_cast<char*>(&log); // anything but null
    // Whatever the cause, the caller sees the same error code and a null pointer, so there is
    // nothing to free after a failure.
    EXPECT_EQ(in.stream.ReadCString(&text), Error::Parsing_error);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
  }
}

TEST_F(XMLDataStreamTest, ValueReadsThatDoNotConvertFailWithoutAMessage)
{
  // The three reads below meet the same x, which is no number. Each must fail and leave its output
  // at the preset value.
  ReadingStream in(folder_, "x\n");
  RecordingHandler log;
  int n = 5;
  double x = 2.0;
  Vector4D v(1.0);
  EXPECT_EQ(in.stream.ReadInt32(&n), Error::Parsing_error);
  EXPECT_EQ(in.stream.ReadReal64(&x), Error::Parsing_error);
  EXPECT_EQ(in.stream.ReadVector4(v), Error::Parsing_error);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(v.W(), 1.0);
  EXPECT_TRUE(log.Messages().empty());
}

// UIDs and unsigned values are 32-bit: a larger value or a sign is refused, not wrapped.
TEST_F(XMLDataStreamTest, UnsignedValuesOutsideThirtyTwoBitsFail)
{
  struct Case
  {
    char const* text;
    Error expected;
    // What the variable holds afterwards. The refused rows expect 7, the value set before the
    // read.
    unsigned int value;
  };
  // Cut to 32 bits, 4294967296 would become 0 and 4294967300 would become 4, both believable UIDs.
  // The long row does not fit in 64 bits either, so a check made after a wider conversion must
  // cope with overflow too.
  Case const cases[] = {
    {"4294967295\n", Error::No_errors, 4294967295u}, {"0\n", Error::No_errors, 0u},
    {"4294967296\n", Error::Parsing_error, 7u},      {"4294967300\n", Error::Parsing_error, 7u},
    {"99999999999999999999999\n", Error::Parsing_error, 7u}, {"-1\n", Error::Parsing_error, 7u},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.text);
    // Both reads follow the same rule. The stream is opened anew for each, because a successful
    // read uses up the number.
    for (bool uid : {true, false})
    {
      ReadingStream in(folder_, c.text);
      unsigned int value = 7;
      EXPECT_EQ(uid ? in.stream.ReadUID(&value) : in.stream.ReadUInt32(&value), c.expected);
      EXPECT_EQ(value, c.value);
    }
  }
}

// A byte keeps its low bits; a boolean is 0 or 1, and any other number is refused.
TEST_F(XMLDataStreamTest, ByteReadsTakeTheLowBitsAndBooleansAreZeroOrOne)
{
  // The values are separated by blanks here, so the reads go by tokens and not by lines.
  ReadingStream in(folder_, "258 1 0 7\n");
  unsigned char byte = 0;
  bool b = false;
  EXPECT_EQ(in.stream.ReadUInt8(&byte), Error::No_errors);
  // 258 is 0x102, and its low byte is 2.
  EXPECT_EQ(byte, 2);
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::No_errors);
  EXPECT_TRUE(b);
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::No_errors);
  EXPECT_FALSE(b);
  // 7 is refused instead of being taken as true, and b keeps the false of the read before.
  EXPECT_EQ(in.stream.ReadBoolean(&b), Error::Parsing_error);
  EXPECT_FALSE(b);
}

struct BadHeader
{
  char const* file;
  char const* message;
};

TEST_F(XMLDataStreamTest, HeadersThatDoNotReadFailWithTheirMessages)
{
  // The rows roughly follow the order of parsing: declaration, stream line, its token, the stream
  // name, then the attributes. The last row has a ForeignSchema attribute under framing version
  // 1.0, whose layout has Schema followed directly by Date, so it fails just like a 1.1 line
  // without Schema.
  BadHeader const cases[] = {
    {"", "XMLDataStream::ReadStreamHeader:  Cannot find XML declaration token!\n"},
    {"<?xml version=\"1.1\"?>\n", "XMLDataStream::ReadStreamHeader:  Cannot find XML declaration token!\n"},
    {"<?xml version=\"1.0\"?>\n", "XMLDataStream::ReadStreamHeader:  Cannot read first line!\n"},
    {"<?xml version=\"1.0\"?>\nRQ_XMLDataStream-1.1\n", "XMLDataStream::ReadStreamHeader:  Cannot find XML data stream token!\n"},
    {"<?xml version=\"1.0\"?>\n<RQ_Other-1.1 Schema=\"rq-6.6.1\" ForeignSchema=\"\" Date=\"d\">\n",
     "XMLDataStream::ReadStreamHeader:  Unexpected stream name >RQ_Other< - expected >RQ_XMLDataStream<!\n"},
    {"<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.1 Date=\"d\">\n",
     "XMLDataStream::ReadStreamHeader:  Cannot find schema token!\n"},
    {"<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.0 Schema=\"rq-5.0\" ForeignSchema=\"\" Date=\"d\">\n",
     "XMLDataStream::ReadStreamHeader:  Cannot find schema token!\n"},
  };
  for (BadHeader const& c : cases)
  {
    SCOPED_TRACE(c.file);
    ReadingStream in(folder_, c.file);
    RecordingHandler log;
    DataStream::Header header;
    EXPECT_EQ(in.stream.ReadStreamHeader(header), Error::Parsing_error);
    // The comparison is with a list of one message, so a header failure that is reported twice
    // fails the test.
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
  }
}

TEST_F(XMLDataStreamTest, HeaderTokensWithoutAValidVersionFail)
{
  // The tokens fail for different reasons: the stream name has no version, the schema has none,
  // and app-0.0 splits well but has no revision other than zero. An empty ForeignSchema is
  // allowed, as goldenStream shows.
  for (char const* line : {"<RQ_XMLDataStream Schema=\"rq-6.6.1\" ForeignSchema=\"\" Date=\"d\">\n",
                           "<RQ_XMLDataStream-1.1 Schema=\"rq\" ForeignSchema=\"\" Date=\"d\">\n",
                           "<RQ_XMLDataStream-1.1 Schema=\"rq-6.6.1\" ForeignSchema=\"app-0.0\" Date=\"d\">\n"})
  {
    SCOPED_TRACE(line);
    ReadingStream in(folder_, std::string("<?xml version=\"1.0\"?>\n") + line);
    RecordingHandler log;
    DataStream::Header header;
    EXPECT_EQ(in.stream.ReadStreamHeader(header), Error::Parsing_error);
    // Several levels may report such a failure, so the test asks for some message and not for its
    // text.
    EXPECT_FALSE(log.Texts("error").empty());
  }
}

TEST_F(XMLDataStreamTest, AVersionOneZeroHeaderIsReadWithoutForeignSchemaAndNormalised)
{
  {
    // The single schema of this older form names an application package. It is moved to the
    // foreign fields, and the schema itself becomes rq with code 0x05630400, which is version 5.99
    // (0x63 is 99).
    ReadingStream in(folder_, "<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.0 Schema=\"app-3.2\" Date=\"Mon Jan  1 00:00:00 2001\">\n");
    DataStream::Header header;
    ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
    EXPECT_EQ(in.stream.Inquire_StreamVersionCode(), 0x01000400u);
    EXPECT_STREQ(header.schemaPackage, "rq");
    EXPECT_EQ(header.schemaVersionCode, 0x05630400u);
    EXPECT_STREQ(header.foreignSchemaPackage, "app");
    EXPECT_EQ(header.foreignSchemaVersionCode, 0x03020400u);
    EXPECT_STREQ(header.date, "Mon Jan  1 00:00:00 2001");
  }
  // If the single schema is rq itself it stays in place, and the foreign fields are emptied.
  ReadingStream in(folder_, "<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.0 Schema=\"rq-5.1\" Date=\"d\">\n");
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  EXPECT_STREQ(header.schemaPackage, "rq");
  EXPECT_EQ(header.schemaVersionCode, 0x05010400u);
  EXPECT_STREQ(header.foreignSchemaPackage, "");
  EXPECT_EQ(header.foreignSchemaVersionCode, 0u);
}

TEST_F(XMLDataStreamTest, AnyFramingVersionClosesTheStream)
{
  // The stream's name has to match, but its version need not; blank space before the footer is
  // skipped.
  ReadingStream in(folder_, "\n  </RQ_XMLDataStream-9.9>\n");
  // Preset to values that the end of the stream must replace, so an unchanged name or UID shows
  // up.
  char name[81] = "x";
  unsigned int uid = 3;
  EXPECT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(uid, 0u);
}

struct BadTag
{
  // For a footer row this holds a valid start line followed by the line under test.
  char const* file;
  bool header; // ReadObjectHeader, else a start line then ReadObjectFooter
  char const* message;
};

TEST_F(XMLDataStreamTest, ObjectTagsThatDoNotMatchFailWithTheirMessages)
{
  // An object name is a single word followed by a UID, so both Two words and a tag without a UID
  // are refused. In the footer rows a start tag is not a footer at all, while </Line> is one but
  // closes an object that was not opened.
  BadTag const cases[] = {
    {"<Two words UID=\"1\">\n", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"<Point>\n", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"</RQ_Other-1.1>\n", true, "XMLDataStream::ReadObjectHeader:  Stream footer does not match header!\n"},
    // A UID beyond 32 bits is refused, not wrapped; a stream footer cut before its '>'.
    {"<Point UID=\"4294967296\">\n", true, "XMLDataStream::ReadObjectHeader:  UID 4294967296 of Point is out of range!\n"},
    {"<Point UID=\"4294967300\">\n", true, "XMLDataStream::ReadObjectHeader:  UID 4294967300 of Point is out of range!\n"},
    {"</RQ_XMLDataStream-1.1", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"</RQ_XMLDataStream-1", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"</RQ_XMLDataStream", true, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"},
    {"<Point UID=\"1\">\n<Line>\n", false, "XMLDataStream::ReadObjectFooter:  Cannot find object footer!\n"},
    {"<Point UID=\"1\">\n</Line>\n", false, "XMLDataStream::ReadObjectFooter:  Footer does not match header!\n"},
  };
  for (BadTag const& c : cases)
  {
    SCOPED_TRACE(c.file);
    ReadingStream in(folder_, c.file);
    RecordingHandler log;
    char name[81];
    unsigned int uid = 0;
    // The footer is compared with the name of the open object, so Point has to be read first.
    // ASSERT ends the test if that fails, as the footer check would then mean nothing.
    if (!c.header)
    {
      ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
    }
    Error const e = c.header ? in.stream.ReadObjectHeader(name, &uid) : in.stream.ReadObjectFooter();
    EXPECT_EQ(e, Error::Parsing_error);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
  }
}

TEST_F(XMLDataStreamTest, TheProbeRecognisesItsDeclarationAndStreamElement)
{
  // The probe takes a path and opens the file itself, so it can be asked before a stream exists.
  EXPECT_TRUE(XMLDataStream::File_Inquire_XMLDataStream(folder_.Write("good.xml", goldenStream).c_str()));
  // The older framing version is recognised too; the probe does not require the current one.
  EXPECT_TRUE(XMLDataStream::File_Inquire_XMLDataStream(
    folder_.Write("old.xml", "<?xml version=\"1.0\"?>\n<RQ_XMLDataStream-1.0 Schema=\"rq-5.0\" Date=\"d\">\n").c_str()));
  // A valid XML declaration is not enough: the element after it must be the data stream's own.
  EXPECT_FALSE(XMLDataStream::File_Inquire_XMLDataStream(
    folder_.Write("other.xml", "<?xml version=\"1.0\"?>\n<html>\n").c_str()));
  EXPECT_FALSE(XMLDataStream::File_Inquire_XMLDataStream(folder_.Write("text.xml", "DATA_HEADER 0\n").c_str()));
  // A file that does not exist is simply no such stream: the answer is false, the same as for
  // wrong content.
  EXPECT_FALSE(XMLDataStream::File_Inquire_XMLDataStream(folder_.Path("missing.xml").c_str()));
}

} // namespace
