// Version: the version number of the library, of the schema a file's records follow and
// of each data stream's framing. Four small revision numbers and a release stage, packed
// into one 32-bit code (most significant first: major 8 bits, minor 8 bits, the low 4
// bits of the bug-fix revision, the low 4 bits of the stage, the number within the
// stage 8 bits) that file headers carry and readers compare.
//
// Text forms: a release prints as "major.minor.bugfix", or "major.minor" when the bug-fix
// revision is 0 ("6.6.1", "1.1"); another stage adds its letters ("d", "a", "b", "rc") and
// its number ("2.0b3", "2.0.1rc2"). Package-and-version tokens join a package word and a
// version text with a minus sign ("rq-6.6.1").
//
// Validity: at least one of the three release revisions is non-zero, a release has stage
// number 0, and the stage is one of the five of Stage (a packed code can carry any 4-bit
// value there). Every constructor validates its result and turns an invalid one into the
// invalid version (all members zero, code 0). Each problem is logged as an error through
// ErrorLoggerBase with the message texts of Version.cpp; one failed parse can log several.
// Revision numbers keep their low 8 bits; only the low 4 bits of the bug-fix revision
// survive the packed code.
//
// Text buffers handed in by callers: a version text needs at most 17 characters with its
// zero; a package-and-version token the package's length plus 18. Separating a token
// writes at most strlen(token) + 1 bytes into each of the package and version buffers.
//
// Values only; the library's own versions are constants. All operations are reentrant.
#ifndef RQ_BASE_VERSION_H
#define RQ_BASE_VERSION_H

#include <cstdint>

namespace RQ
{

class Version
{
public:
  enum Stage : std::uint8_t
  {
    Stage_Development = 0,
    Stage_Alpha = 1,
    Stage_Beta = 2,
    Stage_ReleaseCandidate = 3,
    Stage_Release = 4
  };

  // The invalid version.
  Version() = default;
  Version(unsigned int majorRev, unsigned int minorRev, unsigned int bugfixRev, Stage stage,
          unsigned int nonRelRev);
  // Unpacks a packed code.
  explicit Version(unsigned int code);
  // Parses a version text ("6.6.1", "1.1", "2.0b3", "2.0.1rc2"); a text that does not
  // parse, or a null pointer, gives the invalid version with a logged message.
  explicit Version(char const* text);

  unsigned int Inquire_MajorRev() const { return majorRev_; }
  unsigned int Inquire_MinorRev() const { return minorRev_; }
  unsigned int Inquire_BugfixRev() const { return bugfixRev_; }
  unsigned int Inquire_NonRelRev() const { return nonRelRev_; }
  Stage Inquire_Stage() const { return stage_; }

  unsigned int Inquire_VersionCode() const;
  // Writes the text form into buffer (at least 17 characters) and returns buffer.
  char* Inquire_VersionString(char* buffer) const;
  // True unless the stage is Stage_Release.
  bool Inquire_PreRelease() const { return stage_ != Stage_Release; }
  // Logs why a version is not valid.
  bool Inquire_Valid() const;
  void Make_Invalid();

  // Comparisons of the packed codes.
  bool operator==(Version const& b) const { return Inquire_VersionCode() == b.Inquire_VersionCode(); }
  bool operator!=(Version const& b) const { return Inquire_VersionCode() != b.Inquire_VersionCode(); }
  bool operator<(Version const& b) const { return Inquire_VersionCode() < b.Inquire_VersionCode(); }
  bool operator<=(Version const& b) const { return Inquire_VersionCode() <= b.Inquire_VersionCode(); }
  bool operator>(Version const& b) const { return Inquire_VersionCode() > b.Inquire_VersionCode(); }
  bool operator>=(Version const& b) const { return Inquire_VersionCode() >= b.Inquire_VersionCode(); }

  // The library's own version (6.6.1), package word ("rq") and build date.
  static Version const& Inquire_CurrentVersion();
  static unsigned int Inquire_CurrentVersionCode();
  static char* Inquire_CurrentVersionString(char* buffer);
  static char const* Inquire_CurrentPackage();
  static char const* Inquire_CurrentBuildDate();
  // "rq-6.6.1".
  static char* Inquire_CurrentPackageAndVersionString(char* buffer);

  // "package-version" into buffer; returns buffer.
  static char* Combine_PackageAndVersionString(char const* package, char const* version, char* buffer);
  // The package with the text of Version(code); an invalid code prints as the invalid
  // version's text, "0.0d0".
  static char* Combine_PackageAndVersionCode(char const* package, unsigned int code, char* buffer);
  // The package is everything before the first minus sign, the version the non-blank text
  // after it; false (logged) when the token does not split.
  static bool Separate_PackageAndVersionString(char const* token, char* package, char* version);
  // Splits the token and parses its version text; stores the code and returns true only
  // when the version is valid. The package buffer is written in either case.
  static bool Separate_PackageAndVersionCode(char const* token, char* package, unsigned int* code);

  // The schema code given to headers of old streams whose schema is foreign (5.99).
  static constexpr unsigned int oldForeignSchemaCode_ = 0x05630400u;

private:
  std::uint8_t majorRev_ = 0;
  std::uint8_t minorRev_ = 0;
  std::uint8_t bugfixRev_ = 0;
  std::uint8_t nonRelRev_ = 0;
  Stage stage_ = Stage_Development;

  // The stage letters, indexed by stage.
  static char const* const letterCodes_[5];
  static Version const currentVersion_;
  static char const* const currentPackage_;
  static char const* const currentBuildDate_;

  // Decodes the stage letters of a parsed text; false (logged) for unknown letters.
  bool SetStageLetters(char const* letters);
  // Turns an invalid result into the invalid version.
  void Validate();
};

} // namespace RQ

#endif
