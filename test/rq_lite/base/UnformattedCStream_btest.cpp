// UnformattedCStream: whole items move or the call fails; a read that meets the end of
// the file inside an item is a parsing error and a write the file refuses a formatting
// error.
#include <gtest/gtest.h>

#include <cstring>

#include "rq/base/UnformattedCStream.h"
#include "StreamTestFolder.h"

using namespace RQ;
using RQTest::OpenFile;
using RQTest::StreamTestFolder;

namespace
{

TEST(UnformattedCStream, WritesAndReadsWholeItems)
{
  StreamTestFolder folder;
  std::string const path = folder.Path("raw.bin");
  {
    OpenFile file(path, "wb");
    UnformattedCStream stream(file.Get());
    short const values[3] = {1, -2, 300};
    EXPECT_EQ(stream.Write(values, sizeof(short), 3), Error::No_errors);
    EXPECT_EQ(stream.Write("ab", 1, 2), Error::No_errors);
  }
  EXPECT_EQ(StreamTestFolder::Read(path).size(), 3 * sizeof(short) + 2);
  OpenFile file(path, "rb");
  UnformattedCStream stream(file.Get());
  short values[3] = {};
  char text[2] = {};
  EXPECT_EQ(stream.Read(values, sizeof(short), 3), Error::No_errors);
  EXPECT_EQ(values[2], 300);
  EXPECT_EQ(stream.Read(text, 1, 2), Error::No_errors);
  EXPECT_EQ(std::memcmp(text, "ab", 2), 0);
}

TEST(UnformattedCStream, AShortReadIsAParsingError)
{
  StreamTestFolder folder;
  OpenFile file(folder.Write("short.bin", std::string("\x01\x02\x03", 3)), "rb");
  UnformattedCStream stream(file.Get());
  unsigned int value = 0;
  EXPECT_EQ(stream.Read(&value, sizeof value, 1), Error::Parsing_error);
  EXPECT_EQ(stream.Read(&value, 1, 1), Error::Parsing_error); // and at the end of the file
}

TEST(UnformattedCStream, ARefusedWriteIsAFormattingError)
{
  StreamTestFolder folder;
  OpenFile file(folder.Write("readonly.bin", "x"), "rb");
  UnformattedCStream stream(file.Get());
  EXPECT_EQ(stream.Write("abc", 1, 3), Error::Formatting_error);
}

} // namespace
