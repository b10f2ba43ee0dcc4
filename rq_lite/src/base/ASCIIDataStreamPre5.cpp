// The legacy plain-text data stream: blank-separated tokens, the optional DATA_HEADER
// line pair, headerless files of the oldest schema, and the END_OF_DATA token.
#include "rq/base/ASCIIDataStreamPre5.h"

#include <cstring>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector4D.h"

#include "DataStreamTools.h"

namespace RQ
{

using namespace DataStreamTools;

namespace
{

// Written by WriteStreamHeader and matched by both the probe and ReadStreamHeader, so a change
// here makes existing files with a header unreadable.
char const headerToken[] = "DATA_HEADER";
char const endToken[] = "END_OF_DATA";
char const oldestSchema[] = "rq-1.30";
// A file without a header starts directly with a record name. Matching these beginnings is the
// only way such a file is recognised.
char const* const headerlessPrefixes[] = {"BEZIER_", "B-SPLINE_"};
// Reals are written with 14 significant digits and a decimal point.
int const realDigits = 14;

void LogError(char const* text)
{
  ErrorLoggerBase::LogError(CharString(text));
}

bool StartsWith(char const* text, char const* prefix)
{
  // Only the prefix's length is compared, and strncmp stops at the end of a shorter text, which
  // then simply does not match.
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsHeaderlessRecord(char const* token)
{
  for (char const* prefix : headerlessPrefixes)
    if (StartsWith(token, prefix))
      return true;
  return false;
}

} // namespace

bool ASCIIDataStreamPre5::File_Inquire_ASCIIDataStreamPre5(char const* path)
{
  // A file that cannot be opened answers false, the same as one in another format.
  std::FILE* file = std::fopen(path, "r");
  if (!file)
    return false;
  // Sized for the longest token tested: fgets stores at most 11 characters plus the terminator,
  // and "DATA_HEADER" has exactly 11. A smaller buffer would make that comparison fail for every
  // file.
  char first[12];
  // The comparison starts at the file's first byte, so leading blanks are not skipped here. An
  // empty file makes fgets return null and gives false.
  bool const answer = std::fgets(first, sizeof first, file) && (StartsWith(first, headerToken) || IsHeaderlessRecord(first));
  std::fclose(file);
  return answer;
}

// ---------------------------------------------------------------------------------------
// Values

Error ASCIIDataStreamPre5::WriteUID(unsigned int uid)
{
  return PrintUnsigned(file_, uid);
}

Error ASCIIDataStreamPre5::WriteUInt8(unsigned char n)
{
  return PrintUInt8(file_, n);
}

Error ASCIIDataStreamPre5::WriteBoolean(bool b)
{
  return PrintBoolean(file_, b);
}

Error ASCIIDataStreamPre5::WriteInt16(short n)
{
  return PrintInt16(file_, n);
}

Error ASCIIDataStreamPre5::WriteInt32(int n)
{
  return PrintInt32(file_, n);
}

Error ASCIIDataStreamPre5::WriteReal64(double x)
{
  return PrintReals(file_, realDigits, &x, 1);
}

Error ASCIIDataStreamPre5::WriteInterval(Interval const& i)
{
  return PrintComposite(file_, realDigits, i);
}

Error ASCIIDataStreamPre5::WriteVector2(Vector2D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error ASCIIDataStreamPre5::WriteVector3(Vector3D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error ASCIIDataStreamPre5::WriteVector4(Vector4D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error ASCIIDataStreamPre5::WriteCString(char const*)
{
  // Nothing reaches the file, so the stream stays usable after the refusal.
  return Error::Not_implemented;
}

Error ASCIIDataStreamPre5::WriteUInt32(unsigned int)
{
  return Error::Not_implemented;
}

Error ASCIIDataStreamPre5::ReadUID(unsigned int* uid)
{
  return ScanUnsigned(file_, uid);
}

Error ASCIIDataStreamPre5::ReadUInt8(unsigned char* n)
{
  return ScanUInt8(file_, n);
}

Error ASCIIDataStreamPre5::ReadBoolean(bool* b)
{
  return ScanBoolean(file_, b);
}

Error ASCIIDataStreamPre5::ReadInt16(short* n)
{
  return ScanInt16(file_, n);
}

Error ASCIIDataStreamPre5::ReadInt32(int* n)
{
  return ScanInt32(file_, n);
}

Error ASCIIDataStreamPre5::ReadReal64(double* x)
{
  return ScanReal64(file_, x);
}

Error ASCIIDataStreamPre5::ReadInterval(Interval& i)
{
  return ScanComposite(file_, i);
}

Error ASCIIDataStreamPre5::ReadVector2(Vector2D& v)
{
  return ScanComposite(file_, v);
}

Error ASCIIDataStreamPre5::ReadVector3(Vector3D& v)
{
  return ScanComposite(file_, v);
}

Error ASCIIDataStreamPre5::ReadVector4(Vector4D& v)
{
  return ScanComposite(file_, v);
}

Error ASCIIDataStreamPre5::ReadCString(char** text)
{
  *text = nullptr;
  return Error::Not_implemented;
}

// The output is left untouched, unlike ReadCString, which nulls its pointer before refusing.
Error ASCIIDataStreamPre5::ReadUInt32(unsigned int*)
{
  return Error::Not_implemented;
}

// ---------------------------------------------------------------------------------------
// Framing

Error ASCIIDataStreamPre5::WriteStreamHeader(Header const& header)
{
  char schema[128];
  SchemaToken(header.schemaPackage, header.schemaVersionCode, schema);
  // The number must be written although its value is ignored on reading: ReadStreamHeader insists
  // on a token followed by an unsigned number.
  Error const e = Print(file_, "%s %u\n", headerToken, 0u);
  // The date is cut to 25 characters, the most that ReadStreamHeader takes back. The second line
  // is attempted only when the first succeeded.
  return e != Error::No_errors ? e : Print(file_, "%s  %.25s\n", schema, header.date);
}

Error ASCIIDataStreamPre5::WriteObjectHeader(char const* name, unsigned int uid)
{
  return Print(file_, "%s %u\n", name ? name : "", uid);
}

Error ASCIIDataStreamPre5::WriteObjectFooter()
{
  // Records have no closing mark in this format, so ReadObjectFooter must likewise consume
  // nothing.
  return Error::No_errors;
}

Error ASCIIDataStreamPre5::WriteStreamFooter()
{
  return Print(file_, "%s %u\n", endToken, 0u);
}

Error ASCIIDataStreamPre5::ReadObjectFooter()
{
  return Error::No_errors;
}

Error ASCIIDataStreamPre5::ReadStreamHeader(Header& header)
{
  // The position is saved before any token is consumed, because a headerless file has to be
  // rewound to its first record.
  std::fpos_t start;
  if (std::fgetpos(file_, &start) != 0)
  {
    LogError("ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n");
    return Error::Parsing_error;
  }
  char token[81];
  unsigned int number = 0;
  // Headerless files pass this test too, since their first record is a name followed by its UID.
  if (std::fscanf(file_, "%80s %u", token, &number) != 2)
  {
    LogError("ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n");
    return Error::Parsing_error;
  }
  char schema[81];
  if (std::strcmp(token, headerToken) == 0)
  {
    char line[256];
    char date[26];
    // The scan stopped right after the number, so the first fgets takes only the rest of the
    // "DATA_HEADER 0" line and the second takes the schema line. The date may contain blanks, as
    // it runs to the end of the line; a line with a schema but no date is refused.
    if (!std::fgets(line, sizeof line, file_) || !std::fgets(line, sizeof line, file_) ||
        std::sscanf(line, "%80s %25[^\n]", schema, date) != 2)
    {
      LogError("ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find schema token!\n");
      return Error::Parsing_error;
    }
    // Copies up to 26 bytes, terminator included, so header.date needs at least that much room.
    std::strcpy(header.date, date);
  }
  else if (IsHeaderlessRecord(token))
  {
    // The token is the first record's name: read it again as such.
    if (std::fsetpos(file_, &start) != 0)
      return Error::Parsing_error;
    // These files name no schema, so the oldest is assumed and goes through the same split below.
    // header.date is not set on this path.
    std::strcpy(schema, oldestSchema);
  }
  else
  {
    LogError("ASCIIDataStreamPre5::ReadStreamHeader:  Cannot find ASCII data stream token!\n");
    return Error::Parsing_error;
  }
  if (!SplitSchemaToken(schema, header.schemaPackage, &header.schemaVersionCode))
    return Error::Parsing_error;
  return Error::No_errors;
}

Error ASCIIDataStreamPre5::ReadObjectHeader(char* name, unsigned int* uid)
{
  // The caller's name buffer must hold 81 bytes: 80 characters and the terminator.
  int const items = std::fscanf(file_, "%80s", name);
  // For an ordinary record the UID scan's status is the answer, with the name already filled in.
  // The number after END_OF_DATA is left unread.
  if (items == 1 && std::strcmp(name, endToken) != 0)
    return ScanUnsigned(file_, uid);
  // A clean end of file counts as the end of the data just as END_OF_DATA does, while a read error
  // falls through to the failure below.
  if (items == 1 || (items == EOF && std::feof(file_) && !std::ferror(file_)))
  {
    // The end is reported as success, so callers have to recognise it by the empty name and UID 0,
    // not by the status.
    name[0] = '\0';
    *uid = 0;
    return Error::No_errors;
  }
  LogError("ASCIIDataStreamPre5::ReadObjectHeader:  Cannot find object token!\n");
  return Error::Parsing_error;
}

} // namespace RQ
