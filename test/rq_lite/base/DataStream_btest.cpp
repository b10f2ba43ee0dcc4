// The data stream contract on every encoding: each primitive round-trips through XML,
// binary and swapped binary (the last from a synthesised other-endian file), a null
// string reads back empty, every short read fails with a parsing error, and the writing
// order is enforced with the same messages by the XML and binary streams.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rq/base/BinaryDataStream.h"
#include "rq/base/BinarySwapEndianDataStream.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/XMLDataStream.h"
#include "RecordingHandler.h"
#include "StreamTestFolder.h"
#include "StreamValues.h"

using namespace RQ;
using namespace RQTest;

namespace
{

enum class Encoding
{
  XML,
  Binary,
  SwappedBinary
};

std::string EncodingName(testing::TestParamInfo<Encoding> const& info)
{
  switch (info.param)
  {
  case Encoding::XML:
    return "XML";
  case Encoding::Binary:
    return "Binary";
  default:
    return "SwappedBinary";
  }
}

// A data stream over an opened file, with the raw stream it may need.
struct OpenStream
{
  OpenStream(std::string const& path, Encoding encoding, bool write)
    : file(path, encoding == Encoding::XML ? (write ? "w" : "r") : (write ? "wb" : "rb")), raw(file.Get())
  {
    if (encoding == Encoding::XML)
      stream = std::make_unique<XMLDataStream>(file.Get());
    else if (encoding == Encoding::Binary)
      stream = std::make_unique<BinaryDataStream>(&raw);
    else
      stream = std::make_unique<BinarySwapEndianDataStream>(&raw);
  }
  OpenFile file;
  UnformattedCStream raw;
  std::unique_ptr<DataStream> stream;
};

class DataStreamEncoding : public testing::TestWithParam<Encoding>
{
protected:
  StreamTestFolder folder_;

  // The stream of the values, as a file of this encoding; the swapped form is
  // synthesised, since this machine writes its own byte order only.
  std::string Produce(std::vector<Value> const& values)
  {
    std::string const path = folder_.Path("values.stream");
    if (GetParam() == Encoding::SwappedBinary)
      return folder_.Write("values.stream", OtherEndian::Stream(values));
    OpenStream out(path, GetParam(), true);
    EXPECT_EQ(WriteStream(*out.stream, values), Error::No_errors);
    return path;
  }
};

TEST_P(DataStreamEncoding, EveryPrimitiveRoundTrips)
{
  std::vector<Value> const values = PrimitiveTable();
  std::string const path = Produce(values);
  OpenStream in(path, GetParam(), false);
  EXPECT_EQ(ReadStream(*in.stream, values), Error::No_errors);
}

TEST_P(DataStreamEncoding, ANullStringReadsBackEmptyAsTheEmptyStringDoes)
{
  if (GetParam() != Encoding::SwappedBinary)
  {
    std::string bytes[2];
    char const* texts[2] = {nullptr, ""};
    for (int k = 0; k < 2; ++k)
    {
      std::string const path = folder_.Path("string" + std::to_string(k));
      {
        OpenStream out(path, GetParam(), true);
        EXPECT_EQ(WriteStream(*out.stream, {Text{texts[k]}}), Error::No_errors);
      }
      bytes[k] = StreamTestFolder::Read(path);
    }
    EXPECT_EQ(bytes[0], bytes[1]);
  }
  std::string const path = Produce({Text{nullptr}});
  OpenStream in(path, GetParam(), false);
  EXPECT_EQ(ReadStream(*in.stream, {Text{""}}), Error::No_errors);
}

TEST_P(DataStreamEncoding, EveryShortReadIsAParsingError)
{
  std::vector<Value> const values = PrimitiveTable();
  std::string const whole = StreamTestFolder::Read(Produce(values));
  // The XML stream ends with the closing tag of the stream element, of which it reads
  // only the first characters: cut before that line.
  std::size_t end = whole.size();
  if (GetParam() == Encoding::XML)
    end = whole.rfind("</RQ_XMLDataStream") + 1;
  for (std::size_t length = 0; length < end; ++length)
  {
    SCOPED_TRACE(length);
    std::string const path = folder_.Write("cut" + std::to_string(length), whole.substr(0, length));
    OpenStream in(path, GetParam(), false);
    RecordingHandler log;
    EXPECT_EQ(ReadStream(*in.stream, values, false), Error::Parsing_error);
  }
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, DataStreamEncoding,
                         testing::Values(Encoding::XML, Encoding::Binary, Encoding::SwappedBinary), EncodingName);

// The writing order, on the two streams that write.
class DataStreamWriter : public testing::TestWithParam<Encoding>
{
protected:
  StreamTestFolder folder_;
  std::string path_ = folder_.Path("order.stream");
  std::string prefix_ = GetParam() == Encoding::XML ? "XMLDataStream::" : "BinaryDataStream::";
};

struct Misuse
{
  char const* calls; // H stream header, O object header, o object footer, F stream footer
  char const* message;
};

TEST_P(DataStreamWriter, MisuseIsRefusedWithItsMessageAndLeavesTheStateAsItWas)
{
  Misuse const cases[] = {
    {"HH", "WriteStreamHeader:  Recursion not allowed!\n"},
    {"O", "WriteObjectHeader:  Must call WriteStreamHeader() first!\n"},
    {"HOO", "WriteObjectHeader:  Recursion not allowed!\n"},
    {"Ho", "WriteObjectFooter:  Writing footer to non-existent object!\n"},
    {"HOoo", "WriteObjectFooter:  Writing footer to non-existent object!\n"},
    {"HOF", "WriteStreamFooter:  Not finished writing last object!\n"},
    {"F", "WriteStreamFooter:  Must call WriteStreamHeader() first!\n"},
    {"HFF", "WriteStreamFooter:  Must call WriteStreamHeader() first!\n"},
  };
  for (Misuse const& c : cases)
  {
    SCOPED_TRACE(c.calls);
    OpenStream out(path_, GetParam(), true);
    DataStream& s = *out.stream;
    RecordingHandler log;
    std::string const calls = c.calls;
    for (std::size_t k = 0; k < calls.size(); ++k)
    {
      Error e;
      switch (calls[k])
      {
      case 'H':
        e = s.WriteStreamHeader(TestHeader());
        break;
      case 'O':
        e = s.WriteObjectHeader("Point", 1);
        break;
      case 'o':
        e = s.WriteObjectFooter();
        break;
      default:
        e = s.WriteStreamFooter();
      }
      EXPECT_EQ(e, k + 1 == calls.size() ? Error::Formatting_error : Error::No_errors);
    }
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{prefix_ + c.message});
  }
}

TEST_P(DataStreamWriter, AnObjectHeaderBeforeTheStreamHeaderWritesNothing)
{
  {
    OpenStream out(path_, GetParam(), true);
    RecordingHandler log;
    EXPECT_EQ(out.stream->WriteObjectHeader("Point", 1), Error::Formatting_error);
  }
  EXPECT_EQ(StreamTestFolder::Read(path_), "");
}

TEST_P(DataStreamWriter, AfterTheStreamFooterANewStreamMayFollow)
{
  std::string const once = folder_.Path("once.stream");
  {
    OpenStream out(once, GetParam(), true);
    EXPECT_EQ(WriteStream(*out.stream, {0.5}), Error::No_errors);
  }
  {
    OpenStream out(path_, GetParam(), true);
    EXPECT_EQ(WriteStream(*out.stream, {0.5}), Error::No_errors);
    EXPECT_EQ(WriteStream(*out.stream, {0.5}), Error::No_errors);
  }
  EXPECT_EQ(StreamTestFolder::Read(path_), StreamTestFolder::Read(once) + StreamTestFolder::Read(once));
}

INSTANTIATE_TEST_SUITE_P(WritingStreams, DataStreamWriter, testing::Values(Encoding::XML, Encoding::Binary),
                         EncodingName);

} // namespace
