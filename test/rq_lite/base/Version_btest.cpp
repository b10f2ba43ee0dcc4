// Version: packed codes and text forms of releases and pre-releases, the invalid versions
// with their messages, the library's own version and package-and-version tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Version.h"
#include "rq_lite/base/RecordingHandler.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

// Checks that a version survives the trip between its text, its revisions and its 32-bit code, and
// that bad input ends as the all-zero invalid version. The code holds, from the top, 8 bits each
// of major and minor, 4 of bugfix, 4 of stage and 8 of pre-release number, so 6.6.1 is 0x06061400
// with stage 4 for a release. A RecordingHandler created before the calls collects the messages
// they raise, which the tests then compare by their full text.
std::string Text(Version const& v)
{
  char buffer[32];
  return v.Inquire_VersionString(buffer);
}

struct TextCase
{
  char const* text;
  unsigned int code;
  unsigned int bugfix;
  Version::Stage stage;
  unsigned int nonRelRev;
};

TEST(Version, TextsParseToTheirCodesAndPrintBackUnchanged)
{
  // 2.0.1rc2 packs as 02, 00, bugfix 1, stage 3, number 02. In 1.30 the minor revision is the
  // number thirty, 0x1E, not a decimal fraction.
  TextCase const cases[] = {
    {"6.6.1", 0x06061400u, 1, Version::Stage_Release, 0},
    {"1.1", 0x01010400u, 0, Version::Stage_Release, 0},
    {"2.0b3", 0x02000203u, 0, Version::Stage_Beta, 3},
    {"2.0.1rc2", 0x02001302u, 1, Version::Stage_ReleaseCandidate, 2},
    {"3.4a1", 0x03040101u, 0, Version::Stage_Alpha, 1},
    {"0.0.7d9", 0x00007009u, 7, Version::Stage_Development, 9},
    {"1.30", 0x011E0400u, 0, Version::Stage_Release, 0},
  };
  // It has to exist before the first Version is built, so that the final check covers the whole
  // loop.
  RecordingHandler log;
  for (TextCase const& c : cases)
  {
    SCOPED_TRACE(c.text);
    Version const v(c.text);
    EXPECT_EQ(v.Inquire_VersionCode(), c.code);
    EXPECT_EQ(v.Inquire_BugfixRev(), c.bugfix);
    EXPECT_EQ(v.Inquire_Stage(), c.stage);
    EXPECT_EQ(v.Inquire_NonRelRev(), c.nonRelRev);
    EXPECT_EQ(v.Inquire_PreRelease(), c.stage != Version::Stage_Release);
    EXPECT_EQ(Text(v), c.text);
    // Building from the code must give the same version as parsing the text, so either form can be
    // stored.
    EXPECT_EQ(Version(c.code), v);
    EXPECT_EQ(Text(Version(c.code)), c.text);
  }
  EXPECT_TRUE(log.Messages().empty());
}

struct InvalidCase
{
  char const* text;
  std::vector<std::string> messages;
};

TEST(Version, InvalidTextsGiveTheInvalidVersionWithTheirMessages)
{
  // The text 0.0 parses as a release, code 0x00000400, and fails afterwards because its revisions
  // are zero. A lone 7 does not parse, since a minor revision is required.
  InvalidCase const cases[] = {
    {"0.0", {"Version::Inquire_Valid:  At least one release revision must be non-0 (0x00000400)!\n"}},
    {"2.0x1", {"Version::Version:  Cannot parse stage string >x<!\n"}},
    {"2.0.1x1", {"Version::Version:  Cannot parse stage string >x<!\n"}},
    {"six", {"Version::Version:  Cannot parse version string >six<!\n"}},
    {"7", {"Version::Version:  Cannot parse version string >7<!\n"}},
    {"0.0.0", {"Version::Inquire_Valid:  At least one release revision must be non-0 (0x00000400)!\n"}},
  };
  for (InvalidCase const& c : cases)
  {
    SCOPED_TRACE(c.text);
    // A new log for each row keeps one row's messages out of the next comparison, which also fails
    // on an extra message.
    RecordingHandler log;
    Version const v(c.text);
    EXPECT_EQ(v.Inquire_VersionCode(), 0u);
    EXPECT_EQ(log.Texts("error"), c.messages);
  }
}

TEST(Version, AReleaseWithAStageNumberIsInvalid)
{
  RecordingHandler log;
  // The code in the message, 0x01000402, is the packed form before it was rejected: stage 4 with
  // number 2.
  Version const v(1, 0, 0, Version::Stage_Release, 2);
  EXPECT_EQ(v.Inquire_VersionCode(), 0u);
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
    "Version::Inquire_Valid:  Release version must have NonRelRev of 0 (0x01000402)!\n"}));
}

TEST(Version, TheInvalidVersionIsAllZero)
{
  RecordingHandler log;
  Version const v;
  EXPECT_EQ(v.Inquire_VersionCode(), 0u);
  EXPECT_FALSE(v.Inquire_Valid());
  // Stage 0 is the development stage, so the zero code prints with a d.
  EXPECT_EQ(Text(v), "0.0d0");
  Version w(2, 1, 0, Version::Stage_Beta, 4);
  w.Make_Invalid();
  EXPECT_EQ(w, v);
  EXPECT_EQ(Version(0u), v);
}

TEST(Version, AnUnknownStageInACodeIsInvalid)
{
  // Codes come from files; a stage nibble outside the five stages must not index the
  // letter table.
  RecordingHandler log;
  // The stage is the third hex digit from the right, here 9, while the known stages are 0 to 4.
  Version const v(0x01000903u);
  EXPECT_EQ(v.Inquire_VersionCode(), 0u);
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{"Version::Inquire_Valid:  Unknown stage 9 (0x01000903)!\n"}));
}

TEST(Version, RevisionsKeepTheirLowBitsAndTheBugfixOnlyFourInTheCode)
{
  // 16 needs five bits. The object keeps it, but the code's four bugfix bits hold 0, so the
  // revision is lost on the way through the code.
  Version const v(1, 2, 16, Version::Stage_Release, 0);
  EXPECT_EQ(v.Inquire_BugfixRev(), 16u);
  EXPECT_EQ(v.Inquire_VersionCode(), 0x01020400u);
  EXPECT_EQ(Version(v.Inquire_VersionCode()).Inquire_BugfixRev(), 0u);
  // 257 is 0x101, and its low eight bits are 1.
  EXPECT_EQ(Version(257, 3, 0, Version::Stage_Release, 0).Inquire_MajorRev(), 1u);
}

TEST(Version, ComparisonsFollowTheCodes)
{
  // The codes are 0x02000203, 0x02000301, 0x02000400 and 0x02001400. The stage lies above the
  // pre-release number and below the bugfix revision, so 2.0rc1 follows 2.0b3 despite its smaller
  // number.
  Version const beta("2.0b3"), rc("2.0rc1"), release("2.0"), next("2.0.1");
  EXPECT_LT(beta, rc);
  EXPECT_LT(rc, release);
  EXPECT_LT(release, next);
  EXPECT_LE(release, Version("2.0"));
  EXPECT_GT(next, beta);
  EXPECT_GE(next, next);
  EXPECT_NE(beta, rc);
}

TEST(Version, TheLibrarysOwnVersion)
{
  // The code, the object, the text and the package token all state the same version and have to
  // change together.
  char buffer[64];
  EXPECT_EQ(Version::Inquire_CurrentVersionCode(), 0x06061400u);
  EXPECT_EQ(Version::Inquire_CurrentVersion(), Version(6, 6, 1, Version::Stage_Release, 0));
  EXPECT_STREQ(Version::Inquire_CurrentVersionString(buffer), "6.6.1");
  EXPECT_STREQ(Version::Inquire_CurrentPackage(), "rq");
  EXPECT_STREQ(Version::Inquire_CurrentBuildDate(), "Jan 31 2018");
  EXPECT_STREQ(Version::Inquire_CurrentPackageAndVersionString(buffer), "rq-6.6.1");
}

TEST(Version, PackageAndVersionTokens)
{
  char buffer[64];
  EXPECT_STREQ(Version::Combine_PackageAndVersionString("rq", "2.0b3", buffer), "rq-2.0b3");
  EXPECT_STREQ(Version::Combine_PackageAndVersionCode("RQ_XMLDataStream", 0x01010400u, buffer), "RQ_XMLDataStream-1.1");
  {
    // Code 0 still gives a printable token. The handler takes up messages raised on the way; its
    // content is not checked.
    RecordingHandler log;
    EXPECT_STREQ(Version::Combine_PackageAndVersionCode("rq", 0u, buffer), "rq-0.0d0");
  }

  char package[64], version[64];
  unsigned int code = 0;
  EXPECT_TRUE(Version::Separate_PackageAndVersionCode("rq-6.6.1", package, &code));
  EXPECT_STREQ(package, "rq");
  EXPECT_EQ(code, 0x06061400u);
  // The split is at the first hyphen, so a package name containing one is cut: my-app-1.2 gives my
  // and app-1.2. The String form returns the second part without parsing it as a version.
  EXPECT_TRUE(Version::Separate_PackageAndVersionString("my-app-1.2", package, version));
  EXPECT_STREQ(package, "my");
  EXPECT_STREQ(version, "app-1.2");
}

TEST(Version, TokensThatDoNotSplitOrParseFailWithTheirMessages)
{
  char package[64];
  // A marker value: both failures below must leave the code unwritten.
  unsigned int code = 77;
  {
    RecordingHandler log;
    EXPECT_FALSE(Version::Separate_PackageAndVersionCode("rq6.6.1", package, &code));
    EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
      "Version::Separate_PackageAndVersionString:  Cannot parse combined string >rq6.6.1<!\n"}));
  }
  {
    RecordingHandler log;
    EXPECT_FALSE(Version::Separate_PackageAndVersionCode("rq-2.0x1", package, &code));
    // The failure is reported on more than one level, from the parser up to the caller, so the
    // test fixes the first and the last message and not what lies between.
    std::vector<std::string> const texts = log.Texts("error");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Version::Version:  Cannot parse stage string >x<!\n");
    EXPECT_EQ(texts.back(), "Version::Separate_PackageAndVersionCode:  Cannot parse version string >2.0x1<!\n");
  }
  EXPECT_EQ(code, 77u);
}

} // namespace
