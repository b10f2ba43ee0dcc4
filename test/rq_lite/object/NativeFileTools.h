// File helpers of the native file tests: a data stream over a file of either encoding
// (XML text or binary), opened for reading or writing and closed with the object, a
// crafted file (the library's stream header, records written by the test, the footer),
// the way into a file's first record, and the contents of a file as bytes.
#ifndef TEST_RQ_LITE_OBJECT_NATIVEFILETOOLS_H
#define TEST_RQ_LITE_OBJECT_NATIVEFILETOOLS_H

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "rq/base/BinaryDataStream.h"
#include "rq/base/DataStream.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/base/Version.h"
#include "rq/base/XMLDataStream.h"

namespace RQTest
{

class FileStream
{
public:
  FileStream(std::string const& path, bool ascii, bool write)
    : file_(std::fopen(path.c_str(), ascii ? (write ? "w" : "r") : (write ? "wb" : "rb")))
  {
    if (!file_)
      return;
    if (ascii)
      stream_ = std::make_unique<RQ::XMLDataStream>(file_);
    else
    {
      raw_ = std::make_unique<RQ::UnformattedCStream>(file_);
      stream_ = std::make_unique<RQ::BinaryDataStream>(raw_.get());
    }
  }
  ~FileStream()
  {
    stream_.reset();
    if (file_)
      std::fclose(file_);
  }
  FileStream(FileStream const&) = delete;
  FileStream& operator=(FileStream const&) = delete;

  // Null when the file did not open.
  RQ::DataStream* Get() const { return stream_.get(); }

private:
  std::FILE* file_;
  std::unique_ptr<RQ::UnformattedCStream> raw_;
  std::unique_ptr<RQ::DataStream> stream_;
};

// A stream header of the library's schema and the given foreign package.
inline RQ::DataStream::Header LibraryHeader(char const* foreignPackage = "")
{
  RQ::DataStream::Header header;
  std::snprintf(header.schemaPackage, sizeof header.schemaPackage, "%s", RQ::Version::Inquire_CurrentPackage());
  header.schemaVersionCode = RQ::Version::Inquire_CurrentVersionCode();
  std::snprintf(header.foreignSchemaPackage, sizeof header.foreignSchemaPackage, "%s", foreignPackage);
  // A foreign package travels with a valid version (1.0).
  header.foreignSchemaVersionCode = foreignPackage[0] ? 0x01000400u : 0u;
  std::snprintf(header.date, sizeof header.date, "%s", "Wed Jun 30 21:49:08 1993");
  return header;
}

// A file of the encoding with the library's header, the records `records` writes and
// the footer.
inline void Write_CraftedFile(std::string const& path, bool ascii,
                              std::function<void(RQ::DataStream&)> const& records)
{
  FileStream out(path, ascii, true);
  out.Get()->WriteStreamHeader(LibraryHeader());
  records(*out.Get());
  out.Get()->WriteStreamFooter();
}

// Reads the stream header and the header of the first record, as a reader meets a record:
// the first failure, else No_errors. The record's class name and UID go to `name` and
// `uid` when given.
inline RQ::Error Enter_FirstRecord(RQ::DataStream* stream, std::string* name = nullptr,
                                   unsigned int* uid = nullptr)
{
  RQ::DataStream::Header header;
  RQ::Error error = stream->ReadStreamHeader(header);
  if (error != RQ::Error::No_errors)
    return error;
  char recordName[81] = {};
  unsigned int recordUID = 0;
  error = stream->ReadObjectHeader(recordName, &recordUID);
  if (name)
    *name = recordName;
  if (uid)
    *uid = recordUID;
  return error;
}

inline std::string File_Contents(std::string const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace RQTest

#endif
