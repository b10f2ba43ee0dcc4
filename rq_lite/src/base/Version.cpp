// Version numbers: packing, text forms, parsing with formatted input, and the
// package-and-version tokens of file headers.
#include "rq/base/Version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"

namespace RQ
{

// Converts version numbers between separate fields, a packed 32-bit code and text such as 6.6.1 or
// 6.6rc2, and joins or splits tokens of the form package-version. The constructors end in
// Validate, which turns an inconsistent version into the all-zero invalid one, except where the
// text constructor gives up early. The token functions build on these conversions, so a code is
// formatted, and a text parsed, through a temporary Version. This table is indexed by stage, in
// the order of the Stage values.
char const* const Version::letterCodes_[5] = {"d", "a", "b", "rc", ""};
Version const Version::currentVersion_(6, 6, 1, Version::Stage_Release, 0);
char const* const Version::currentPackage_ = "rq";
char const* const Version::currentBuildDate_ = "Jan 31 2018";

// Each number keeps its low eight bits, and the packed code has only four for bugfixRev, so a
// bugfix above 15 does not survive a trip through the code.
Version::Version(unsigned int majorRev, unsigned int minorRev, unsigned int bugfixRev, Stage stage,
                 unsigned int nonRelRev)
  : majorRev_(static_cast<std::uint8_t>(majorRev)),
    minorRev_(static_cast<std::uint8_t>(minorRev)),
    bugfixRev_(static_cast<std::uint8_t>(bugfixRev)),
    nonRelRev_(static_cast<std::uint8_t>(nonRelRev)),
    stage_(stage)
{
  Validate();
}

Version::Version(unsigned int code)
  : majorRev_(static_cast<std::uint8_t>(code >> 24)),
    minorRev_(static_cast<std::uint8_t>(code >> 16)),
    bugfixRev_(static_cast<std::uint8_t>((code >> 12) & 0xFu)),
    nonRelRev_(static_cast<std::uint8_t>(code)),
    stage_(static_cast<Stage>((code >> 8) & 0xFu))
{
  Validate();
}

Version::Version(char const* text)
{
  unsigned int major = 0, minor = 0, bugfix = 0, number = 0;
  char letters[81] = "";
  if (!text)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf("Version::Version:  Cannot parse version string >%s<!\n", ""));
    return;
  }
  // The count of stored items tells the forms apart: 6.6.1rc2 gives 5 and 6.6.1 gives 3. For 6.6
  // or 6.6b3 the scan stops after 2, because no second dot follows.
  int const items = std::sscanf(text, "%u.%u.%u%80[^0-9]%u", &major, &minor, &bugfix, letters, &number);
  if (items == 5)
  {
    if (!SetStageLetters(letters))
      return;
  }
  else if (items == 3)
  {
    stage_ = Stage_Release;
    number = 0;
  }
  else
  {
    // The first scan may have stored a bugfix before failing, and the short form has none. For
    // 6.6.1rc, without a number, the first scan gives 4 items and this one reads "." as the stage
    // letters, which SetStageLetters refuses.
    bugfix = 0;
    int const shortItems = std::sscanf(text, "%u.%u%80[^0-9]%u", &major, &minor, letters, &number);
    if (shortItems == 4)
    {
      if (!SetStageLetters(letters))
        return;
    }
    else if (shortItems == 2)
    {
      stage_ = Stage_Release;
      number = 0;
    }
    else
    {
      ErrorLoggerBase::LogError(CharString::Sprintf("Version::Version:  Cannot parse version string >%s<!\n", text));
      return;
    }
  }
  majorRev_ = static_cast<std::uint8_t>(major);
  minorRev_ = static_cast<std::uint8_t>(minor);
  bugfixRev_ = static_cast<std::uint8_t>(bugfix);
  nonRelRev_ = static_cast<std::uint8_t>(number);
  Validate();
}

// The match is exact and case-sensitive. On failure the version is already invalid, so the caller
// must return without storing its numbers.
bool Version::SetStageLetters(char const* letters)
{
  // Release is left out because it has no letters, and the scan never delivers an empty letter
  // string.
  for (int s = Stage_Development; s < Stage_Release; ++s)
    if (std::strcmp(letters, letterCodes_[s]) == 0)
    {
      stage_ = static_cast<Stage>(s);
      return true;
    }
  ErrorLoggerBase::LogError(CharString::Sprintf("Version::Version:  Cannot parse stage string >%s<!\n", letters));
  Make_Invalid();
  return false;
}

void Version::Validate()
{
  if (!Inquire_Valid())
    Make_Invalid();
}

// From the top: 8 bits major, 8 minor, 4 bugfix, 4 stage, 8 nonRelRev. The constructor from a code
// undoes this layout, so the two must change together. Version 6.6.1 has 0x0606 in its upper half
// and 1 in bits 12 to 15.
unsigned int Version::Inquire_VersionCode() const
{
  return (static_cast<unsigned int>(majorRev_) << 24) | (static_cast<unsigned int>(minorRev_) << 16) |
         ((static_cast<unsigned int>(bugfixRev_) & 0xFu) << 12) |
         ((static_cast<unsigned int>(stage_) & 0xFu) << 8) | static_cast<unsigned int>(nonRelRev_);
}

// The buffer belongs to the caller; the longest text, such as 255.255.255rc255, takes 17 bytes
// with its terminator. A bugfix of 0 is left out, and the parser reads the short form back as 0.
char* Version::Inquire_VersionString(char* buffer) const
{
  unsigned int const major = majorRev_, minor = minorRev_, bugfix = bugfixRev_, number = nonRelRev_;
  if (stage_ == Stage_Release)
  {
    if (bugfix != 0)
      std::sprintf(buffer, "%u.%u.%u", major, minor, bugfix);
    else
      std::sprintf(buffer, "%u.%u", major, minor);
    return buffer;
  }
  // Only the constructors set the stage, and they accept the five stages only.
  char const* letters = stage_ < Stage_Release ? letterCodes_[stage_] : "?";
  if (bugfix != 0)
    std::sprintf(buffer, "%u.%u.%u%s%u", major, minor, bugfix, letters, number);
  else
    std::sprintf(buffer, "%u.%u%s%u", major, minor, letters, number);
  return buffer;
}

// Logs the first rule broken, so asking an invalid version again logs again.
bool Version::Inquire_Valid() const
{
  if (majorRev_ == 0 && minorRev_ == 0 && bugfixRev_ == 0)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "Version::Inquire_Valid:  At least one release revision must be non-0 (0x%08x)!\n", Inquire_VersionCode()));
    return false;
  }
  // A packed code has four bits for the stage, more values than there are stages.
  if (stage_ > Stage_Release)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf("Version::Inquire_Valid:  Unknown stage %u (0x%08x)!\n",
                                                  static_cast<unsigned int>(stage_), Inquire_VersionCode()));
    return false;
  }
  if (stage_ == Stage_Release && nonRelRev_ != 0)
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "Version::Inquire_Valid:  Release version must have NonRelRev of 0 (0x%08x)!\n", Inquire_VersionCode()));
    return false;
  }
  return true;
}

// All-zero revisions fail the first test of Inquire_Valid, so the object keeps reporting itself
// invalid.
void Version::Make_Invalid()
{
  majorRev_ = minorRev_ = bugfixRev_ = nonRelRev_ = 0;
  stage_ = Stage_Development;
}

Version const& Version::Inquire_CurrentVersion()
{
  return currentVersion_;
}

unsigned int Version::Inquire_CurrentVersionCode()
{
  return currentVersion_.Inquire_VersionCode();
}

char* Version::Inquire_CurrentVersionString(char* buffer)
{
  return currentVersion_.Inquire_VersionString(buffer);
}

char const* Version::Inquire_CurrentPackage()
{
  return currentPackage_;
}

char const* Version::Inquire_CurrentBuildDate()
{
  return currentBuildDate_;
}

char* Version::Inquire_CurrentPackageAndVersionString(char* buffer)
{
  char version[32];
  return Combine_PackageAndVersionString(currentPackage_, currentVersion_.Inquire_VersionString(version), buffer);
}

// The buffer needs room for both texts, the hyphen and the terminator.
char* Version::Combine_PackageAndVersionString(char const* package, char const* version, char* buffer)
{
  std::sprintf(buffer, "%s-%s", package, version);
  return buffer;
}

char* Version::Combine_PackageAndVersionCode(char const* package, unsigned int code, char* buffer)
{
  char version[32];
  return Combine_PackageAndVersionString(package, Version(code).Inquire_VersionString(version), buffer);
}

// Splits at the first hyphen, so a package name cannot contain one; the version ends at white
// space. Nothing limits the copies, so each output buffer needs room for the whole token.
bool Version::Separate_PackageAndVersionString(char const* token, char* package, char* version)
{
  if (token && std::sscanf(token, "%[^-]-%s", package, version) == 2)
    return true;
  ErrorLoggerBase::LogError(CharString::Sprintf(
    "Version::Separate_PackageAndVersionString:  Cannot parse combined string >%s<!\n", token ? token : ""));
  return false;
}

bool Version::Separate_PackageAndVersionCode(char const* token, char* package, unsigned int* code)
{
  // No part of the token is longer than the token itself, so the version always fits. A null token
  // is refused before this buffer is written.
  std::vector<char> version(token ? std::strlen(token) + 1 : 1, '\0');
  if (!Separate_PackageAndVersionString(token, package, version.data()))
    return false;
  Version const parsed(version.data());
  // The constructor reports failure only through the state of the object, hence this check before
  // code is set.
  if (!parsed.Inquire_Valid())
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "Version::Separate_PackageAndVersionCode:  Cannot parse version string >%s<!\n", version.data()));
    return false;
  }
  *code = parsed.Inquire_VersionCode();
  return true;
}

} // namespace RQ
