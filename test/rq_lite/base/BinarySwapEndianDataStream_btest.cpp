// BinarySwapEndianDataStream: a stream synthesised in the other byte order reads exactly
// as its native twin does, the probes tell the two orders apart, a marker of neither
// order is refused, and a failed read leaves its target alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rq/base/BinarySwapEndianDataStream.h"
#include "rq/base/UnformattedCStream.h"
#include "RecordingHandler.h"
#include "StreamTestFolder.h"
#include "StreamValues.h"

using namespace RQ;
using namespace RQTest;
using namespace std::string_literals;

namespace
{

// The lowest-addressed byte of a short holding 1 is its low byte on a little-endian machine, so
// first becomes 1; on a big-endian one it is the high byte, 0.
bool LittleEndianHost()
{
  unsigned short const one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// The stream of BinaryDataStream's golden test as a big-endian machine writes it.
std::string const bigEndianStream = "RQ::BinaryDataStream-1.1\0"s
                                    "\x00\x01"s // byte-order marker 1
                                    "rq-6.6.1\0"s
                                    "\0"s
                                    "Wed Jun 30 21:49:08 1993\0"s
                                    "Point\0"s
                                    "\x00\x00\x00\x01"s                 // UID 1
                                    "\x3F\xB9\x99\x99\x99\x99\x99\x9A"s // 0.1
                                    "\xFF\xFE"s                         // -2
                                    "\x00\x00\x00\x02"s "ab\0"s         // "ab"
                                    "\xC8"s                             // 200
                                    "\x01"s                             // true
                                    "\0"s
                                    "EndBinaryDataStream\0"s;

// The members are built in the order of their declaration: the file is opened before raw takes its
// handle, and raw exists before stream takes its address. Reordering them would hand over
// something not yet constructed.
struct FileStream
{
  FileStream(std::string const& path) : file(path, "rb"), raw(file.Get()), stream(&raw) {}
  OpenFile file;
  UnformattedCStream raw;
  BinarySwapEndianDataStream stream;
};

class BinarySwapEndianDataStreamTest : public testing::Test
{
protected:
  // A skip in SetUp also keeps the test body from running. On a big-endian host the fixed bytes
  // would be in native order, and the expectations about which stream accepts them would be
  // reversed.
  void SetUp() override
  {
    if (!LittleEndianHost())
      GTEST_SKIP() << "the synthesised streams are big-endian";
  }
  StreamTestFolder folder_;
};

TEST_F(BinarySwapEndianDataStreamTest, ABigEndianStreamReadsItsValues)
{
  FileStream in(folder_.Write("big.bin", bigEndianStream));
  DataStream::Header header;
  ASSERT_EQ(in.stream.ReadStreamHeader(header), Error::No_errors);
  // The package name is the part of "rq-6.6.1" before the dash.
  EXPECT_STREQ(header.schemaPackage, "rq");
  EXPECT_EQ(header.schemaVersionCode, 0x06061400u);
  EXPECT_STREQ(header.date, "Wed Jun 30 21:49:08 1993");
  char name[81];
  unsigned int uid = 0;
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "Point");
  EXPECT_EQ(uid, 1u);
  // The encoding carries no type marks, so the values must be listed in the order and width in
  // which the bytes were laid down. Without the swap, FF FE would read as -257 instead of -2. The
  // one-byte values 200 and true are the same in either order.
  for (Value const& v :
       std::vector<Value>{0.1, static_cast<short>(-2), Text{"ab"}, static_cast<unsigned char>(200), true})
    EXPECT_EQ(ReadAndCompare(in.stream, v), Error::No_errors);
  EXPECT_EQ(in.stream.ReadObjectFooter(), Error::No_errors);
  // Past the last object a header read still succeeds and gives an empty name, so a reading loop
  // has to stop on the name and not wait for an error.
  ASSERT_EQ(in.stream.ReadObjectHeader(name, &uid), Error::No_errors);
  EXPECT_STREQ(name, "");
}

TEST_F(BinarySwapEndianDataStreamTest, TheProbesTellTheByteOrdersApart)
{
  std::string const big = folder_.Write("big.bin", bigEndianStream);
  // The title and the two marker bytes are enough for a probe to answer; here 01 00 is the value 1
  // in little-endian order.
  std::string const little = folder_.Write("little.bin", "RQ::BinaryDataStream-1.1\0\x01\0"s);
  EXPECT_TRUE(BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(big.c_str()));
  EXPECT_FALSE(BinaryDataStream::File_Inquire_BinaryDataStream(big.c_str()));
  EXPECT_FALSE(BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(little.c_str()));
  EXPECT_TRUE(BinaryDataStream::File_Inquire_BinaryDataStream(little.c_str()));
  {
    FileStream in(big);
    EXPECT_TRUE(BinarySwapEndianDataStream::UnformattedStream_Inquire_BinarySwapEndianDataStream(&in.raw));
  }
  // A file without the title and a path that cannot be opened both answer false.
  EXPECT_FALSE(BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(
    folder_.Write("text.bin", "DATA_HEADER 0\n").c_str()));
  EXPECT_FALSE(
    BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(folder_.Path("missing.bin").c_str()));
}

TEST_F(BinarySwapEndianDataStreamTest, AMarkerOfNeitherOrderPassesTheProbeButNotTheHeader)
{
  // The marker bytes 02 00 are 2 in little-endian order and 512 in big-endian order, so neither
  // reading gives 1. A yes from the probe therefore does not promise that the header can be read.
  std::string const path = folder_.Write("odd.bin", "RQ::BinaryDataStream-1.1\0\x02\0rq-6.6.1\0\0d\0"s);
  EXPECT_TRUE(BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(path.c_str()));
  FileStream in(path);
  // The handler has to exist before the header is read, or the message would not be recorded. The
  // expected text names BinaryDataStream although the swapping stream was called.
  RecordingHandler log;
  DataStream::Header header;
  EXPECT_EQ(in.stream.ReadStreamHeader(header), Error::Parsing_error);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BinaryDataStream::ReadStreamHeader:  Cannot change endian-ness!\n"});
}

TEST_F(BinarySwapEndianDataStreamTest, AFailedReadLeavesItsTargetUnchanged)
{
  // Three bytes cannot fill the eight of a double, let alone a vector. The primitive reads are
  // called directly, with no stream header read first.
  FileStream in(folder_.Write("short.bin", "\x3F\xB9\x99"s));
  double x = 5.0;
  Vector3D v(1.0, 2.0, 3.0);
  EXPECT_EQ(in.stream.ReadReal64(&x), Error::Parsing_error);
  EXPECT_EQ(in.stream.ReadVector3(v), Error::Parsing_error);
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(v.Z(), 3.0);
}

} // namespace
