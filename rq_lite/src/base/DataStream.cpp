// What the concrete data streams share: the schema tokens of the stream header and the
// normalisation of headers written before the foreign schema existed.
#include "rq/base/DataStream.h"

#include <cstring>

#include "rq/base/Version.h"

namespace RQ
{

DataStream::~DataStream() = default;

char* DataStream::SchemaToken(char const* package, unsigned int code, char* buffer)
{
  // The header's text fields are fixed arrays: never print beyond their 80 characters.
  char bounded[81];
  std::size_t const length = strnlen(package, sizeof bounded - 1);
  std::memcpy(bounded, package, length);
  bounded[length] = '\0';
  if (length == 0)
  {
    buffer[0] = '\0';
    return buffer;
  }
  return Version::Combine_PackageAndVersionCode(bounded, code, buffer);
}

bool DataStream::SplitSchemaToken(char const* token, char* package, unsigned int* code)
{
  return Version::Separate_PackageAndVersionCode(token, package, code);
}

void DataStream::NormalizeOldHeader(Header& header)
{
  header.foreignSchemaPackage[0] = '\0';
  header.foreignSchemaVersionCode = 0;
  char const* current = Version::Inquire_CurrentPackage();
  if (std::strcmp(header.schemaPackage, current) == 0)
    return;
  std::memcpy(header.foreignSchemaPackage, header.schemaPackage, sizeof header.schemaPackage);
  header.foreignSchemaVersionCode = header.schemaVersionCode;
  std::strncpy(header.schemaPackage, current, sizeof header.schemaPackage - 1);
  header.schemaPackage[sizeof header.schemaPackage - 1] = '\0';
  header.schemaVersionCode = Version::oldForeignSchemaCode_;
}

} // namespace RQ
