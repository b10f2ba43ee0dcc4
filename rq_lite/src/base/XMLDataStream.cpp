// The text data stream: formatted printing and scanning of values on a FILE, quoted and
// escaped strings with their length line, and the XML-like framing of the stream and its
// objects.
#include "rq/base/XMLDataStream.h"

#include <sys/stat.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector4D.h"

#include "DataStreamTools.h"

namespace RQ
{

// Writes and reads values, strings and object frames as text on a FILE the caller has opened. A
// stream starts with the XML declaration and a header element, then holds objects with their UIDs,
// and ends with a footer. When writing, headerWritten_ and objectOpen_ enforce that order and
// forbid nesting; when reading, openObject_ carries the name from an object's header to the check
// of its footer. The version found in the stream header decides which header layout is parsed.
// Failures come back as Error values.
char const* const XMLDataStream::headerTypeName_ = "RQ_XMLDataStream";
Version const XMLDataStream::headerVersion_(1, 1, 0, Version::Stage_Release, 0);

using namespace DataStreamTools;

namespace
{

char const declaration[] = "<?xml version=\"1.0\"?>";
std::size_t const declarationLength = sizeof declaration - 1; // 21
std::size_t const typeNameLength = 16;                        // "RQ_XMLDataStream"
// Seventeen significant digits identify an IEEE double uniquely; with fewer, a value could read
// back changed.
int const realDigits = 17;

void LogError(char const* text)
{
  ErrorLoggerBase::LogError(CharString(text));
}

// The reader takes a string up to the next quote and treats '&' as the start of an escape, so
// neither may appear raw. Entity must cover the same four characters, as its default case stands
// for '>'.
bool NeedsEntity(unsigned char c)
{
  return c == '"' || c == '&' || c == '<' || c == '>';
}

char const* Entity(unsigned char c)
{
  switch (c)
  {
  case '"':
    return "&quot;";
  case '&':
    return "&amp;";
  case '<':
    return "&lt;";
  default:
    return "&gt;";
  }
}

// Call only after isxdigit has accepted the character; other input gives a meaningless number.
unsigned int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return static_cast<unsigned int>(c - '0');
  return static_cast<unsigned int>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Needed before scans that begin with a literal such as '<', which do not skip white space by
// themselves. With none present, the stream stays where it is.
void SkipWhiteSpace(std::FILE* file)
{
  (void)std::fscanf(file, "%*[ \t\n\r\f]");
}

} // namespace

// The stream version starts as the current one and is replaced once ReadStreamHeader has parsed
// the version in the file.
XMLDataStream::XMLDataStream(std::FILE* file)
  : file_(file), streamVersionCode_(headerVersion_.Inquire_VersionCode()), scanBuffer_()
{
}

char* XMLDataStream::TypeToken(char* buffer)
{
  return Version::Combine_PackageAndVersionCode(headerTypeName_, headerVersion_.Inquire_VersionCode(), buffer);
}

bool XMLDataStream::File_Inquire_XMLDataStream(char const* path)
{
  std::FILE* file = std::fopen(path, "r");
  if (!file)
    return false;
  // Room for exactly the declaration, so the first fgets stops before the line end. The second
  // then takes the rest of that line, and the third the header element.
  char first[declarationLength + 1];
  char line[256];
  char token[81];
  bool const answer = std::fgets(first, sizeof first, file) && std::strcmp(first, declaration) == 0 &&
                      std::fgets(line, sizeof line, file) && std::fgets(line, sizeof line, file) &&
                      std::sscanf(line, "<%80s", token) == 1 &&
                      std::strncmp(token, headerTypeName_, typeNameLength) == 0;
  std::fclose(file);
  return answer;
}

// ---------------------------------------------------------------------------------------
// Values

Error XMLDataStream::WriteUID(unsigned int uid)
{
  return PrintUnsigned(file_, uid);
}

Error XMLDataStream::WriteUInt32(unsigned int n)
{
  return PrintUnsigned(file_, n);
}

Error XMLDataStream::WriteUInt8(unsigned char n)
{
  return PrintUInt8(file_, n);
}

Error XMLDataStream::WriteBoolean(bool b)
{
  return PrintBoolean(file_, b);
}

Error XMLDataStream::WriteInt16(short n)
{
  return PrintInt16(file_, n);
}

Error XMLDataStream::WriteInt32(int n)
{
  return PrintInt32(file_, n);
}

Error XMLDataStream::WriteReal64(double x)
{
  // Written as a negated range so that NaN, for which both comparisons are false, is refused along
  // with the infinities.
  if (!(x >= -DBL_MAX && x <= DBL_MAX))
  {
    LogError("XMLDataStream::WriteReal64:  Value is not finite!\n");
    return Error::Formatting_error;
  }
  return PrintReals(file_, realDigits, &x, 1);
}

Error XMLDataStream::WriteInterval(Interval const& i)
{
  return PrintComposite(file_, realDigits, i);
}

Error XMLDataStream::WriteVector2(Vector2D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error XMLDataStream::WriteVector3(Vector3D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error XMLDataStream::WriteVector4(Vector4D const& v)
{
  return PrintComposite(file_, realDigits, v);
}

Error XMLDataStream::ReadUID(unsigned int* uid)
{
  return ScanUnsigned(file_, uid);
}

Error XMLDataStream::ReadUInt32(unsigned int* n)
{
  return ScanUnsigned(file_, n);
}

Error XMLDataStream::ReadUInt8(unsigned char* n)
{
  return ScanUInt8(file_, n);
}

Error XMLDataStream::ReadBoolean(bool* b)
{
  return ScanBoolean(file_, b);
}

Error XMLDataStream::ReadInt16(short* n)
{
  return ScanInt16(file_, n);
}

Error XMLDataStream::ReadInt32(int* n)
{
  return ScanInt32(file_, n);
}

Error XMLDataStream::ReadReal64(double* x)
{
  return ScanReal64(file_, x);
}

Error XMLDataStream::ReadInterval(Interval& i)
{
  return ScanComposite(file_, i);
}

Error XMLDataStream::ReadVector2(Vector2D& v)
{
  return ScanComposite(file_, v);
}

Error XMLDataStream::ReadVector3(Vector3D& v)
{
  return ScanComposite(file_, v);
}

Error XMLDataStream::ReadVector4(Vector4D& v)
{
  return ScanComposite(file_, v);
}

// ---------------------------------------------------------------------------------------
// Strings

Error XMLDataStream::WriteCString(char const* text)
{
  // Null and empty text are written alike, so a null comes back as an empty string.
  if (!text || text[0] == '\0')
  {
    Error const e = Print(file_, "%u\n", 0u);
    return e != Error::No_errors ? e : Print(file_, "\"\"\n");
  }
  std::size_t const length = std::strlen(text);
  // The length line counts the escaped text, as the reader checks it before decoding. For a<b the
  // length 3 grows by 4 - 1 to 6, and the text becomes a&lt;b.
  std::size_t escapedLength = length;
  for (std::size_t i = 0; i < length; ++i)
  {
    unsigned char const c = static_cast<unsigned char>(text[i]);
    if (NeedsEntity(c))
      escapedLength += std::strlen(Entity(c)) - 1;
    else if (!std::isprint(c) && c != '\t' && c != '\n')
    {
      ErrorLoggerBase::LogError(
        CharString::Sprintf("XMLDataStream::WriteCString:  Illegal character (0x%02X) in string!\n", c));
      return Error::Formatting_error;
    }
  }
  // The length line is a 32-bit number.
  if (escapedLength > UINT_MAX)
    return Error::Formatting_error;
  if (escapedLength == length)
  {
    Error const e = Print(file_, "%u\n", static_cast<unsigned int>(length));
    return e != Error::No_errors ? e : Print(file_, "\"%s\"\n", text);
  }
  std::string escaped;
  try
  {
    // Reserving the final size makes this the only allocation, so the appends below need no
    // handler.
    escaped.reserve(escapedLength);
  }
  catch (std::bad_alloc const&)
  {
    return Error::Insufficient_memory;
  }
  for (std::size_t i = 0; i < length; ++i)
  {
    unsigned char const c = static_cast<unsigned char>(text[i]);
    if (NeedsEntity(c))
      escaped += Entity(c);
    else
      escaped += text[i];
  }
  Error const e = Print(file_, "%u\n", static_cast<unsigned int>(escapedLength));
  return e != Error::No_errors ? e : Print(file_, "\"%s\"\n", escaped.c_str());
}

// Stops a damaged length from causing a huge allocation in ReadCString. Wherever the remaining
// size cannot be determined, the answer is true.
bool XMLDataStream::FitsInFile(unsigned int n) const
{
  // Only a regular file has a size to compare with; elsewhere the fixed bound holds.
  struct stat status{};
  if (fstat(fileno(file_), &status) != 0 || !S_ISREG(status.st_mode))
    return true;
  long const position = std::ftell(file_);
  // A position past the size would make the unsigned subtraction below wrap around. At position 40
  // of a 100-byte file, n may be up to 60.
  if (position < 0 || static_cast<long long>(position) > static_cast<long long>(status.st_size))
    return true;
  return static_cast<unsigned long long>(n) <=
         static_cast<unsigned long long>(status.st_size) - static_cast<unsigned long long>(position);
}

// Decodes in place: an escape is longer than the character it yields, so writing never overtakes
// reading. The text needs a terminator at text[n]. After a failure it is partly overwritten and
// must be discarded.
bool XMLDataStream::DecodeEntities(char* text, unsigned int n)
{
  struct Named
  {
    char const* text;
    std::size_t length;
    char character;
  };
  static Named const named[] = {{"&lt;", 4, '<'}, {"&amp;", 5, '&'}, {"&quot;", 6, '"'}, {"&gt;", 4, '>'}};
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < n)
  {
    if (text[i] != '&')
    {
      text[out++] = text[i++];
      continue;
    }
    std::size_t const left = n - i;
    bool decoded = false;
    for (Named const& entity : named)
      if (left >= entity.length && std::memcmp(text + i, entity.text, entity.length) == 0)
      {
        text[out++] = entity.character;
        // Skipping the whole entity means its result is not decoded again, so &amp;lt; becomes the
        // text &lt; and not '<'.
        i += entity.length;
        decoded = true;
        break;
      }
    if (!decoded && left > 3 && std::memcmp(text + i, "&#x", 3) == 0)
    {
      // "&#x" hexadecimal digits ";": a character code from 1 to FF.
      std::size_t j = i + 3;
      unsigned int code = 0;
      // Stopping once the code exceeds FF keeps a long run of digits from overflowing. For &#x41;
      // the code goes 4, then 4 * 16 + 1 = 65, the letter A.
      while (j < n && std::isxdigit(static_cast<unsigned char>(text[j])) && code <= 0xFFu)
        code = code * 16u + HexDigit(text[j++]);
      // Zero is refused because it would end the string early.
      if (j > i + 3 && j < n && text[j] == ';' && code >= 1u && code <= 0xFFu)
      {
        text[out++] = static_cast<char>(code);
        i = j + 1;
        decoded = true;
      }
    }
    if (!decoded)
    {
      ErrorLoggerBase::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  XMLDataStream::ReadCString:  Unsupported escape sequence >%s<\n", text + i));
      return false;
    }
  }
  text[out] = '\0';
  return true;
}

// On success the caller owns a malloc buffer and must release it with free; on any error the
// pointer stays null. The text passes three steps in order: scan, removal of carriage returns with
// the length check, and decoding.
Error XMLDataStream::ReadCString(char** text)
{
  *text = nullptr;
  unsigned int n = 0;
  Error const e = ReadUInt32(&n);
  if (e != Error::No_errors)
    return e;
  if (n > maxStringLength_ || !FitsInFile(n))
  {
    ErrorLoggerBase::LogError(CharString::Sprintf("XMLDataStream::ReadCString:  String length %u is too large!\n", n));
    return Error::Parsing_error;
  }
  // Room for three times the length: carriage returns that a line-end conversion added
  // are scanned and dropped before the length is checked.
  std::size_t const width = 3 * static_cast<std::size_t>(n);
  char* buffer = static_cast<char*>(std::malloc(width + 1));
  if (!buffer)
    return Error::Insufficient_memory;
  // A scan set must match at least one character, so the general format would fail on a pair of
  // quotes with nothing between them. The two getc calls take that pair instead.
  if (n == 0)
  {
    SkipWhiteSpace(file_);
    if (std::getc(file_) == EOF || std::getc(file_) == EOF)
    {
      ErrorLoggerBase::LogError(CharString::Sprintf(
        "XMLDataStream::ReadCString:  Cannot read string (length = %u, return code = %d)!\n", n, EOF));
      std::free(buffer);
      return Error::Parsing_error;
    }
    buffer[0] = '\0';
    *text = buffer;
    return Error::No_errors;
  }
  char format[64];
  // The width is put into the format to bound the scan to the buffer. A length of 6 gives a width
  // of 18, and the leading space skips the line end after the length.
  std::snprintf(format, sizeof format, " \"%%%zu[^\"]\"", width);
  int const items = std::fscanf(file_, format, buffer);
  if (items != 1)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "XMLDataStream::ReadCString:  Cannot read string (length = %u, return code = %d)!\n", n, items));
    std::free(buffer);
    return Error::Parsing_error;
  }
  // Compacts in place, which works because kept never passes i.
  std::size_t kept = 0;
  for (std::size_t i = 0; buffer[i] != '\0'; ++i)
    if (buffer[i] != '\r')
      buffer[kept++] = buffer[i];
  buffer[kept] = '\0';
  // Catches text that is shorter or longer than announced. Passing it also guarantees the
  // terminator at buffer[n] that DecodeEntities relies on.
  if (kept != n)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "XMLDataStream::ReadCString:  Cannot read string (actual length = %u, expected length = %u)!\n",
      static_cast<unsigned int>(kept), n));
    std::free(buffer);
    return Error::Parsing_error;
  }
  if (!DecodeEntities(buffer, n))
  {
    std::free(buffer);
    return Error::Parsing_error;
  }
  *text = buffer;
  return Error::No_errors;
}

// ---------------------------------------------------------------------------------------
// Framing

Error XMLDataStream::WriteStreamHeader(Header const& header)
{
  if (headerWritten_)
  {
    LogError("XMLDataStream::WriteStreamHeader:  Recursion not allowed!\n");
    return Error::Formatting_error;
  }
  char type[128], schema[128], foreign[128];
  TypeToken(type);
  SchemaToken(header.schemaPackage, header.schemaVersionCode, schema);
  SchemaToken(header.foreignSchemaPackage, header.foreignSchemaVersionCode, foreign);
  Error e = Print(file_, "%s\n", declaration);
  // The date is cut to 25 characters, the most that ReadHeaderTokens scans.
  if (e == Error::No_errors)
    e = Print(file_, "<%s Schema=\"%s\" ForeignSchema=\"%s\" Date=\"%.25s\">\n", type, schema, foreign, header.date);
  // Set only after both lines are out, so a failed header does not let objects be written.
  if (e == Error::No_errors)
    headerWritten_ = true;
  return e;
}

Error XMLDataStream::WriteObjectHeader(char const* name, unsigned int uid)
{
  if (!headerWritten_)
  {
    LogError("XMLDataStream::WriteObjectHeader:  Must call WriteStreamHeader() first!\n");
    return Error::Formatting_error;
  }
  if (objectOpen_)
  {
    LogError("XMLDataStream::WriteObjectHeader:  Recursion not allowed!\n");
    return Error::Formatting_error;
  }
  if (!name)
    name = "";
  Error const e = Print(file_, "<%s UID=\"%u\">\n", name, uid);
  if (e == Error::No_errors)
  {
    // Kept so that WriteObjectFooter can close the element with the same name; both fields change
    // only when printing succeeded.
    openObject_ = name;
    objectOpen_ = true;
  }
  return e;
}

Error XMLDataStream::WriteObjectFooter()
{
  if (!objectOpen_)
  {
    LogError("XMLDataStream::WriteObjectFooter:  Writing footer to non-existent object!\n");
    return Error::Formatting_error;
  }
  Error const e = Print(file_, "</%s>\n", openObject_.c_str());
  if (e == Error::No_errors)
  {
    openObject_.clear();
    objectOpen_ = false;
  }
  return e;
}

Error XMLDataStream::WriteStreamFooter()
{
  // Checked first, so that an unfinished object is reported before the stream can be closed.
  if (objectOpen_)
  {
    LogError("XMLDataStream::WriteStreamFooter:  Not finished writing last object!\n");
    return Error::Formatting_error;
  }
  if (!headerWritten_)
  {
    LogError("XMLDataStream::WriteStreamFooter:  Must call WriteStreamHeader() first!\n");
    return Error::Formatting_error;
  }
  char type[128];
  Error const e = Print(file_, "</%s>\n", TypeToken(type));
  // Clearing the flag allows another stream to be written through the same object.
  if (e == Error::No_errors)
    headerWritten_ = false;
  return e;
}

// Returns either the next object or the end of the stream, which is signalled by success with an
// empty name and a uid of 0. The name buffer needs 81 bytes. Call ReadObjectFooter after the
// object's contents, since it compares with the name stored here.
Error XMLDataStream::ReadObjectHeader(char* name, unsigned int* uid)
{
  SkipWhiteSpace(file_);
  // Read wide so that a UID beyond 32 bits is refused, not wrapped.
  unsigned long long id = 0;
  if (std::fscanf(file_, "<%80[^ /] UID=\"%llu\">", name, &id) == 2)
  {
    if (id > 0xFFFFFFFFull)
    {
      ErrorLoggerBase::LogError(
        CharString::Sprintf("XMLDataStream::ReadObjectHeader:  UID %llu of %s is out of range!\n", id, name));
      return Error::Parsing_error;
    }
    openObject_ = name;
    *uid = static_cast<unsigned int>(id);
    return Error::No_errors;
  }
  name[0] = '\0';
  // The stream footer must be whole, up to its closing '>'.
  int end = -1;
  // At a stream footer the scan above has consumed '<' and stopped at '/', so this one starts with
  // the slash. %n is not counted in the result, and end stays -1 unless '>' was matched.
  if (std::fscanf(file_, "/%255[^>]>%n", scanBuffer_, &end) != 1 || end < 0)
  {
    LogError("XMLDataStream::ReadObjectHeader:  Cannot find object token!\n");
    return Error::Parsing_error;
  }
  // Only the type name is compared; the version behind it may differ.
  if (std::strncmp(scanBuffer_, headerTypeName_, typeNameLength) != 0)
  {
    LogError("XMLDataStream::ReadObjectHeader:  Stream footer does not match header!\n");
    return Error::Parsing_error;
  }
  *uid = 0;
  return Error::No_errors;
}

Error XMLDataStream::ReadObjectFooter()
{
  SkipWhiteSpace(file_);
  if (std::fscanf(file_, "</%255[^>]>", scanBuffer_) != 1)
  {
    LogError("XMLDataStream::ReadObjectFooter:  Cannot find object footer!\n");
    return Error::Parsing_error;
  }
  // Compares contents, as openObject_ is a std::string. After a mismatch the stored name is kept.
  if (openObject_ != scanBuffer_)
  {
    LogError("XMLDataStream::ReadObjectFooter:  Footer does not match header!\n");
    return Error::Parsing_error;
  }
  openObject_.clear();
  return Error::No_errors;
}

Error XMLDataStream::ReadStreamHeader(Header& header)
{
  char line[256];
  // Only the leading characters are compared, so the line end that fgets keeps does not matter.
  if (!std::fgets(line, sizeof line, file_) || std::strncmp(line, declaration, declarationLength) != 0)
  {
    LogError("XMLDataStream::ReadStreamHeader:  Cannot find XML declaration token!\n");
    return Error::Parsing_error;
  }
  if (!std::fgets(line, sizeof line, file_))
  {
    LogError("XMLDataStream::ReadStreamHeader:  Cannot read first line!\n");
    return Error::Parsing_error;
  }
  char type[81];
  if (std::sscanf(line, "<%80s ", type) != 1)
  {
    LogError("XMLDataStream::ReadStreamHeader:  Cannot find XML data stream token!\n");
    return Error::Parsing_error;
  }
  // As large as type, so the package part of the token fits whatever its length.
  char typeName[81];
  unsigned int version = 0;
  if (!Version::Separate_PackageAndVersionCode(type, typeName, &version))
    return Error::Parsing_error;
  // Must be set before ReadHeaderTokens runs, which picks the header layout by it.
  streamVersionCode_ = version;
  if (std::strcmp(typeName, headerTypeName_) != 0)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "XMLDataStream::ReadStreamHeader:  Unexpected stream name >%s< - expected >%s<!\n", typeName, headerTypeName_));
    return Error::Parsing_error;
  }
  return ReadHeaderTokens(line, header);
}

// The schema, foreign schema and date attributes of the stream element line.
Error XMLDataStream::ReadHeaderTokens(char const* line, Header& header)
{
  // Each size is one more than the width in its scan, for the terminator. Only foreign is
  // initialised, because the first scan below never stores it.
  char type[81], schema[81], foreign[81] = "", date[26];
  // Streams older than the current header version have no ForeignSchema attribute, so they are
  // scanned without it and completed by NormalizeOldHeader.
  bool const withForeign = streamVersionCode_ >= headerVersion_.Inquire_VersionCode();
  bool found;
  if (withForeign)
    found =
      std::sscanf(line, "<%80s Schema=\"%80[^\"]\" ForeignSchema=\"\" Date=\"%25[^\"]\">", type, schema, date) == 3 ||
      std::sscanf(line, "<%80s Schema=\"%80[^\"]\" ForeignSchema=\"%80[^\"]\" Date=\"%25[^\"]\">", type, schema,
                  foreign, date) == 4;
  else
    found = std::sscanf(line, "<%80s Schema=\"%80[^\"]\" Date=\"%25[^\"]\">", type, schema, date) == 3;
  if (!found)
  {
    LogError("XMLDataStream::ReadStreamHeader:  Cannot find schema token!\n");
    return Error::Parsing_error;
  }
  // Header fields are filled step by step, so after an error the header may be partly set.
  if (!SplitSchemaToken(schema, header.schemaPackage, &header.schemaVersionCode))
    return Error::Parsing_error;
  if (!withForeign)
    NormalizeOldHeader(header);
  else if (foreign[0] == '\0')
  {
    header.foreignSchemaPackage[0] = '\0';
    header.foreignSchemaVersionCode = 0;
  }
  else if (!SplitSchemaToken(foreign, header.foreignSchemaPackage, &header.foreignSchemaVersionCode))
    return Error::Parsing_error;
  // At most 25 characters and the terminator are copied, so header.date needs room for 26 bytes.
  std::strcpy(header.date, date);
  return Error::No_errors;
}

} // namespace RQ
