// The modeller-host stand-in on real plug-in libraries and kernel bodies: loading by
// name, the published table, the model of input bodies, the bodies it owns, error texts,
// and what it refuses to load or call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lathor/LathorPlugin.h"
#include "platform/kelvane/KVTestContext.h"

using lathor::Build;
using lathor::HostError;
using lathor::Plugin;

namespace
{

const std::string pluginDir = LATHOR_TEST_PLUGIN_DIR;

// The plug-in lives only inside the try block, so a load that succeeds is undone before "loaded"
// comes back, a text that none of the expected refusals equals. An exception other than HostError
// is not caught here and fails the calling test.
std::string refusal(const std::string& name, const std::string& dir)
{
  try
  {
    Plugin plugin(name, dir);
  }
  catch (const HostError& e)
  {
    return e.what();
  }
  return "loaded";
}

class LathorPlugin : public kvtest::ContextTest
{
protected:
  // A helper that returns a value cannot use ASSERT, so a failed build is recorded and whatever
  // the kernel left in body, null at the start, is still handed back.
  kvo box(double size)
  {
    const double data[6] = {0, 0, 0, size, size, size};
    kvo body = nullptr;
    EXPECT_EQ(KV_makeSolidBody(context, KV_BOX, data, &body), KV_SUCCESS);
    return body;
  }
  // The kernel's status is dropped on purpose of the caller's check: if nothing is written, the -1
  // remains and the comparison with KV_BODY fails.
  static int oclassOf(kvo object)
  {
    int oclass = -1, mtype = 0;
    kvo top = nullptr, prev = nullptr, next = nullptr;
    KV_getInfo(object, &oclass, &mtype, &top, &prev, &next);
    return oclass;
  }
  static int nbody(Plugin& plugin, kvo body)
  {
    // The test plug-in reports -1 for a context input, so the start value has to differ from it,
    // or an output that was never written could pass as a real answer.
    int n = -100;
    EXPECT_EQ(plugin.get(body, "nbody", &n), 0);
    return n;
  }
};

TEST_F(LathorPlugin, LoadsByNameAndPublishesTheTable)
{
  Plugin plugin("lathorTestFunction", pluginDir);
  EXPECT_EQ(plugin.path(), pluginDir + "/liblathorTestFunction.so");
  ASSERT_EQ(plugin.arguments().size(), 2u);
  EXPECT_EQ(plugin.arguments()[0].name, "mode");
  EXPECT_EQ(plugin.arguments()[0].type, 1);
  EXPECT_EQ(plugin.arguments()[1].name, "nbody");
  EXPECT_EQ(plugin.arguments()[1].type, -1);
  EXPECT_EQ(plugin.numBodys(), 2);
  ASSERT_TRUE(plugin.hasErrorStr());
  EXPECT_EQ(plugin.errorStr(-21), "Kelvane status = -21");
  // Nothing but the entry points is exported.
  EXPECT_EQ(plugin.symbol("_ZN4VARN3udp14cacheArgumentsEv"), nullptr);
  // Finding this one shows that the null above means a hidden symbol and not a lookup that fails
  // for everything.
  EXPECT_NE(plugin.symbol("udpExecute"), nullptr);
}

TEST_F(LathorPlugin, RefusesWhatItCannotLoad)
{
  EXPECT_NE(refusal("noSuchPlugin", pluginDir).find("cannot load plug-in " + pluginDir + "/libnoSuchPlugin.so"),
            std::string::npos);
  // The kernel library can be opened, so this reaches the later check for entry points, unlike the
  // missing file above.
  EXPECT_EQ(refusal("kelvane", LATHOR_KERNEL_DIR),
            std::string("plug-in ") + LATHOR_KERNEL_DIR + "/libkelvane.so has no entry point udpInitialize");
  // This instance has to stay alive during the next call, since the refusal depends on the library
  // being held at that moment.
  Plugin plugin("lathorTestFunction", pluginDir);
  EXPECT_EQ(refusal("lathorTestFunction", pluginDir),
            "plug-in " + pluginDir + "/liblathorTestFunction.so is loaded already");
}

TEST_F(LathorPlugin, AFunctionGetsAModelOfItsInputsAndTheHostOwnsTheBody)
{
  Plugin plugin("lathorTestFunction", pluginDir);
  const kvo a = box(1), b = box(2);
  // Mode is still at its default 0, so the plug-in copies the first child of the input model: the
  // result is a new body, and nbody is 2 for the two boxes.
  const Build build = plugin.execute(context, {a, b});
  ASSERT_EQ(build.status, 0);
  EXPECT_FALSE(build.hasText);
  EXPECT_EQ(build.nMesh, 0);
  EXPECT_EQ(oclassOf(build.body), KV_BODY);
  EXPECT_NE(build.body, a);
  EXPECT_EQ(nbody(plugin, build.body), 2);
  ASSERT_EQ(plugin.bodies().size(), 1u);
  EXPECT_EQ(plugin.bodies()[0], build.body);

  EXPECT_EQ(plugin.clean(build.body), 0);
  EXPECT_TRUE(plugin.bodies().empty());
  EXPECT_EQ(build.body->oclass, KV_EMPTY);
  // The inputs are the caller's and stay.
  EXPECT_EQ(oclassOf(a), KV_BODY);
  EXPECT_EQ(oclassOf(b), KV_BODY);
  EXPECT_THROW(plugin.execute(context), HostError);
}

TEST_F(LathorPlugin, FailedBuildsHandBackTheirTexts)
{
  Plugin plugin("lathorTestFunction", pluginDir);
  const kvo a = box(1);
  struct Case { double mode; int status; const char* text; };
  // One plug-in serves both rounds. Mode 1 throws inside execute, which arrives as status -1 with
  // the exception's message; mode 2 returns -21 and sets the text itself.
  for (const Case& c : {Case{1, -1, "asked to fail"}, Case{2, -21, "kernel said no"}})
  {
    ASSERT_EQ(plugin.set("mode", std::vector<double>{c.mode}), 0);
    const Build build = plugin.execute(context, {a});
    EXPECT_EQ(build.status, c.status);
    EXPECT_TRUE(build.hasText);
    EXPECT_EQ(build.text, c.text);
    EXPECT_EQ(build.body, nullptr);
  }
  EXPECT_TRUE(plugin.bodies().empty());
}

TEST_F(LathorPlugin, APrimitiveGetsTheContext)
{
  Plugin plugin("lathorTestPrimitive", pluginDir);
  EXPECT_EQ(plugin.numBodys(), 0);
  EXPECT_FALSE(plugin.hasErrorStr());
  EXPECT_THROW(plugin.errorStr(-1), HostError);
  const Build build = plugin.execute(context);
  ASSERT_EQ(build.status, 0);
  // With no input bodies the plug-in receives the context, KV_getTopology does not succeed on it,
  // and inputBodies gives -1; that negative count is what makes execute build a new box.
  EXPECT_EQ(nbody(plugin, build.body), -1);
  // The plug-in declares 0 input bodies, so one is already too many. The refused call leaves the
  // list of owned bodies at the one built before.
  EXPECT_THROW(plugin.execute(context, {box(1)}), HostError);
  // A body left uncleaned goes with the plug-in.
  ASSERT_EQ(plugin.bodies().size(), 1u);
}

} // namespace
