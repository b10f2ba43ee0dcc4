// The blade plug-in through the modeller-host stand-in: the library loaded by name with
// its 23-parameter table and no input bodies, and, on the same plug-in with a test build
// in place of the blade build, the parameter values it stores, the refused names, the
// frozen copies of the builds, cleaning and resetting, and the overrides reading the
// record of the build in progress.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "UserInterfaces/udp/udpCache.h"
#include "lathor/LathorPlugin.h"
#include "platform/kelvane/KVTestContext.h"
#include "vanex/BladeArguments.h"

using lathor::Plugin;
using VARN::udp::udpRecord;

namespace
{

const std::string pluginDir = VANEX_PLUGIN_DIR, testPluginDir = VANEX_TEST_PLUGIN_DIR;

// Each name has a blank before it, the first one too, so the same text serves both checks that use
// it: the string joined from the table as " " + name, and the tail of the refusal message, where
// it follows the colon directly.
const char* const allNames =
    " ncp filename auxname chord thk_c inci devn cur2 cur3 cur4 cur5 cur6 cur7 in_beta out_beta u2 u3 u4 u5 u6"
    " span_in_beta span_out_beta span_curv_ctrl";

// Record 0 holds the values being set, and record 1 is the frozen copy made by the first build.
// The helpers take the record number first, so reading 0 and 1 side by side tells current values
// from frozen ones.
class BladePlugin : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside the base SetUp returns only from that function. The wrapper makes
    // this one return as well, instead of loading the plug-in on a half-made fixture.
    ASSERT_NO_FATAL_FAILURE(kvtest::ContextTest::SetUp());
    plugin.reset(new Plugin("vanexTestBlade", testPluginDir));
    // The casts are unchecked: both signatures must match the functions the test build exports.
    // The blade build does not export udpTestRecord, which is why the fixture loads
    // vanexTestBlade.
    recordOf = reinterpret_cast<const udpRecord* (*)(int)>(plugin->symbol("udpTestRecord"));
    numUdp = reinterpret_cast<int (*)()>(plugin->symbol("udpTestNumUdp"));
    ASSERT_NE(nullptr, recordOf);
    ASSERT_NE(nullptr, numUdp);
  }
  void TearDown() override
  {
    // The plug-in goes first, in the reverse order of SetUp, so it is released while what the base
    // fixture set up still exists.
    plugin.reset();
    kvtest::ContextTest::TearDown();
  }
  const VARN::udp::udpArg& arg(int rec, vanex::BladeArgument a) const { return recordOf(rec)->arg[a]; }
  std::vector<double> reals(int rec, vanex::BladeArgument a) const
  {
    // The stored pointer is untyped, so this cast holds only for real-valued arguments; ncp is
    // stored as an int and has its own reader. The result is a copy, which a later set cannot
    // change.
    const double* v = static_cast<const double*>(arg(rec, a).val);
    return std::vector<double>(v, v + arg(rec, a).size);
  }
  int ncp(int rec) const { return *static_cast<const int*>(arg(rec, vanex::arg_ncp).val); }
  kvo build()
  {
    lathor::Build b = plugin->execute(context);
    // An ASSERT cannot be used in a function that returns a value, so after a failed build the
    // test goes on with whatever body came back.
    EXPECT_EQ(0, b.status) << b.text;
    return b.body;
  }

  std::unique_ptr<Plugin> plugin;
  const udpRecord* (*recordOf)(int) = nullptr;
  int (*numUdp)() = nullptr;
};

TEST(BladeLibrary, LoadsByNameWithItsTable)
{
  kvo context = nullptr;
  // This test works without the fixture and owns its context. The inner braces destroy the plug-in
  // before KV_close.
  ASSERT_EQ(KV_SUCCESS, KV_open(&context));
  {
    Plugin vanex("vanex", pluginDir);
    EXPECT_EQ(0, vanex.numBodys());
    EXPECT_FALSE(vanex.hasErrorStr());
    const std::vector<lathor::Argument>& table = vanex.arguments();
    ASSERT_EQ(23u, table.size());
    std::string names;
    for (std::size_t i = 0; i < table.size(); i++)
    {
      SCOPED_TRACE(table[i].name);
      names += " " + table[i].name;
      // The type is 1 for ncp, 3 for the two texts filename and auxname, and 2 for the twenty real
      // parameters after them.
      EXPECT_EQ(i == 0 ? 1 : i <= 2 ? 3 : 2, table[i].type);
      EXPECT_EQ(i == 0 ? 33 : 0, table[i].idef);
      EXPECT_EQ(i == 0 ? 33.0 : 0.0, table[i].ddef);
    }
    EXPECT_EQ(allNames, names);
    EXPECT_EQ(nullptr, vanex.symbol("udpTestRecord"));
  }
  KV_close(context);
}

TEST_F(BladePlugin, IntegersAreRoundedHalfAwayFromZero)
{
  // The halves tell the rounding rules apart: 2.5 gives 3, where rounding to even or cutting off
  // would give 2, and -2.5 gives -3, where rounding halves upward would give -2.
  const double cases[][2] = {{40.4, 40}, {-2.5, -3}, {2.5, 3}, {-0.4, 0}, {2.49, 2}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c[0]);
    // The upper-case spelling still reaches ncp, since the lookup ignores case.
    ASSERT_EQ(0, plugin->set("NCP", std::vector<double>{c[0]}));
    EXPECT_EQ(1, arg(0, vanex::arg_ncp).size);
    EXPECT_EQ(c[1], ncp(0));
  }
}

TEST_F(BladePlugin, NamesAreCheckedAndLookedUp)
{
  // These two lengths sit on either side of the limit: 255 characters pass the length check and
  // fail only in the lookup (-5), while 256 are refused before it (-6), as is an empty name.
  const std::string longest(255, 'x'), tooLong(256, 'x');
  EXPECT_EQ(-6, plugin->set(tooLong, std::vector<double>{1}));
  EXPECT_EQ(-6, plugin->set("", std::vector<double>{1}));
  testing::internal::CaptureStdout();
  EXPECT_EQ(-5, plugin->set(longest, std::vector<double>{1}));
  EXPECT_EQ(" udpSet: Parameter \"" + longest + "\" not known.  should be one of:" + allNames + "\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(0, plugin->set("Span_Curv_Ctrl", std::vector<double>{0.5, 0.6}));
  EXPECT_EQ((std::vector<double>{0.5, 0.6}), reals(0, vanex::arg_span_curv_ctrl));
}

TEST_F(BladePlugin, TextsAreStoredWithTheirLength)
{
  ASSERT_EQ(0, plugin->set("filename", std::string("blade.dat")));
  EXPECT_EQ(9, arg(0, vanex::arg_filename).size);
  EXPECT_STREQ("blade.dat", static_cast<const char*>(arg(0, vanex::arg_filename).val));
  // a text shorter than its count is copied up to its end, not past it
  const char shortText[] = "abc";
  ASSERT_EQ(0, plugin->set("auxname", shortText, 9));
  EXPECT_STREQ("abc", static_cast<const char*>(arg(0, vanex::arg_auxname).val));
}

TEST_F(BladePlugin, QueriesOfABuiltBody)
{
  int value = 0;
  EXPECT_EQ(-18, plugin->get(nullptr, "chord", &value));
  testing::internal::CaptureStdout();
  kvo body = build();
  testing::internal::GetCapturedStdout();
  // A second capture keeps the build's own output out of the message compared below.
  testing::internal::CaptureStdout();
  EXPECT_EQ(-5, plugin->get(body, "chord", &value));
  EXPECT_EQ(" udpGet: Parameter \"chord\" not known.  should be one of:\n", testing::internal::GetCapturedStdout());
  // Zero velocities are accepted for a known parameter, and a single nonzero entry is enough for a
  // refusal. An unknown name is refused even with zeros.
  const double zeros[2] = {0, 0}, moving[2] = {0, 0.5};
  EXPECT_EQ(0, plugin->vel(body, "chord", zeros, 2));
  EXPECT_EQ(-5, plugin->vel(body, "chord", moving, 2));
  EXPECT_EQ(-5, plugin->vel(body, "nothing", zeros, 2));
  EXPECT_EQ(-17, plugin->sensitivity(body));
}

TEST_F(BladePlugin, ValuesAreFrozenAtBuildTime)
{
  ASSERT_EQ(0, plugin->set("ncp", std::vector<double>{3}));
  ASSERT_EQ(0, plugin->set("chord", std::vector<double>{0.1, 0.2, 0.3}));
  testing::internal::CaptureStdout();
  build();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(1, numUdp());
  ASSERT_EQ(0, plugin->set("chord", std::vector<double>{0.7}));
  EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3}), reals(1, vanex::arg_chord));
  EXPECT_EQ((std::vector<double>{0.7}), reals(0, vanex::arg_chord));
  // Equal values alone would not prove a copy; the two records must also point to different
  // storage.
  EXPECT_NE(arg(0, vanex::arg_chord).val, arg(1, vanex::arg_chord).val);
}

TEST_F(BladePlugin, CleaningTheOlderThenTheNewerBody)
{
  ASSERT_EQ(0, plugin->set("ncp", std::vector<double>{1}));
  testing::internal::CaptureStdout();
  // Declarators in one declaration are evaluated from left to right, so older really is the first
  // build.
  kvo older = build(), newer = build();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(2, numUdp());
  EXPECT_EQ(0, plugin->clean(older));
  // The count stays at 2 because the newer body still uses the last record. Cleaning that one
  // takes the count straight to 0, so the record of the older body is given up with it.
  EXPECT_EQ(2, numUdp());
  EXPECT_EQ(0, plugin->clean(newer));
  EXPECT_EQ(0, numUdp());
  EXPECT_EQ(-18, plugin->clean(newer));
}

TEST_F(BladePlugin, ResetWithFlagZeroRestoresTheDefaults)
{
  // Five values make the reset prove that it restores the size of 1 as well as the value.
  ASSERT_EQ(0, plugin->set("chord", std::vector<double>{1, 2, 3, 4, 5}));
  ASSERT_EQ(0, plugin->set("ncp", std::vector<double>{12}));
  ASSERT_EQ(0, plugin->reset(0));
  EXPECT_EQ((std::vector<double>{0.0}), reals(0, vanex::arg_chord));
  EXPECT_EQ(1, arg(0, vanex::arg_ncp).size);
  EXPECT_EQ(33, ncp(0));
}

// The build's chord override reads the record the build froze: "ncp" sections of
// chords 1, 2, ... against the plug-in's "chord".
TEST_F(BladePlugin, OverridesReadTheFrozenRecord)
{
  struct Case
  {
    int sections;
    std::vector<double> chord;  // empty: never set
    std::string printed;
  };
  const Case cases[] = {
      {5,
       {0.12345678, 0.25, 1, 10.5, 123.456789},
       " ==> overriding chord\n"
       "     chord( 1) =      0.12346\n"
       "     chord( 2) =      0.25000\n"
       "     chord( 3) =      1.00000\n"
       "     chord( 4) =     10.50000\n"
       "     chord( 5) =    123.45679\n"},
      {5, {1, 2, 3, 4}, " ==> not overriding chord (nspn=5 but size=4)\n"},
      {5, {}, " ==> not overriding chord (nspn=5 but size=1)\n"},
      {1, {}, " ==> overriding chord\n     chord( 1) =      0.00000\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.printed);
    // All cases share one plug-in, and record 0 keeps its values after a build. Without this reset
    // the third case would still see the four chords of the second.
    ASSERT_EQ(0, plugin->reset(0));
    ASSERT_EQ(0, plugin->set("ncp", std::vector<double>{double(c.sections)}));
    // A chord that was never set still has one value, 0. With 5 sections the sizes differ and
    // nothing is overridden, but with 1 section they match and the default 0 is taken as an
    // override.
    if (!c.chord.empty())
    {
      ASSERT_EQ(0, plugin->set("chord", c.chord));
    }
    testing::internal::CaptureStdout();
    build();
    EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
  }
}

} // namespace
