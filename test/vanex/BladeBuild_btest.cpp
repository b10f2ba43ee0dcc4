// The blade build of the plug-in through the modeller-host stand-in, on the annular duct
// test case: one solid body kept in the cache, its volume and faces against the
// generator's sections, the copies of the control-input file and the refused names, the
// working directory (already there, a symbolic link), the checks of the blade input
// file's case name and section count, and a generator that stops: after every failure the
// current directory is the caller's and the host goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InputFiles.h"
#include "lathor/LathorPlugin.h"
#include "platform/kelvane/KVTestContext.h"

using lathor::Plugin;
using vanex_test::ScratchDirectory;

namespace
{

namespace fs = std::filesystem;

const std::string pluginDir = VANEX_PLUGIN_DIR;

class BladeBuild : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(kvtest::ContextTest::SetUp());
    for (const auto& e : fs::directory_iterator(std::string(VANEX_TEST_DATA_DIR) + "/annulus"))
    {
      std::ifstream in(e.path());
      dir.write("case/" + e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    caller = fs::current_path();
    plugin.reset(new Plugin("vanex", pluginDir));
  }
  void TearDown() override
  {
    plugin.reset();
    kvtest::ContextTest::TearDown();
  }

  lathor::Build build(const std::string& filename, const std::string& auxname, int ncp = 17)
  {
    EXPECT_EQ(0, plugin->set("filename", filename));
    EXPECT_EQ(0, plugin->set("auxname", auxname));
    EXPECT_EQ(0, plugin->set("ncp", std::vector<double>{static_cast<double>(ncp)}));
    testing::internal::CaptureStdout();
    lathor::Build b = plugin->execute(context);
    console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(caller, fs::current_path()) << "the caller's directory is restored";
    return b;
  }

  void expect_failure(const lathor::Build& b, int status)
  {
    EXPECT_EQ(status, b.status);
    EXPECT_EQ(nullptr, b.body);
    EXPECT_EQ(status != -13, b.hasText);
    if (status != -13)
    {
      EXPECT_EQ("Kelvane status = " + std::to_string(status), b.text);
    }
  }

  bool has(const std::string& text) const { return console.find(text) != std::string::npos; }

  ScratchDirectory dir;
  fs::path caller;
  std::unique_ptr<Plugin> plugin;
  std::string console;
};

} // namespace

TEST_F(BladeBuild, TheTestCaseBuildsOneSolidBody)
{
  lathor::Build b = build("case/annulus.1.dat", "case/controlinputs.1.dat");
  ASSERT_EQ(0, b.status) << console;
  ASSERT_NE(nullptr, b.body);
  int oclass = 0, mtype = 0;
  kvo top = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getInfo(b.body, &oclass, &mtype, &top, &top, &top));
  EXPECT_EQ(KV_SOLIDBODY, mtype);
  EXPECT_EQ(4u, kvtest::bodyTopos(b.body, KV_FACE).size());
  for (const char* line : {"filename=annulus.1.dat\nstrlen(filename)=13\nauxname=case/controlinputs.1.dat\n"
                           "strlen(auxname)=24\n",
                           "reading: sec1.annulus.dat\nsection  1 has 241 points\n",
                           "reading: sec4.annulus.dat\nsection  4 has 241 points\n", "KV_sewFaces -> status=0\n"})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_FALSE(has("reading: sec5"));
  EXPECT_TRUE(dir.exists("Vanex3_temp/annulus.1.dat"));
  EXPECT_TRUE(dir.exists("Vanex3_temp/controlinputs.1.dat"));
  EXPECT_TRUE(dir.exists("Vanex3_temp/sec4.annulus.dat"));
  // The body is the cache's: cleaning finds it.
  EXPECT_EQ(0, plugin->clean(b.body));
  // A second build in the same directory warns that it exists and builds again.
  lathor::Build again = build("case/annulus.1.dat", "case/controlinputs.1.dat");
  EXPECT_EQ(0, again.status);
  EXPECT_TRUE(has(" udpExecute: could not \"mkdir Vanex3_temp\".  If it already exists, files may be overwritten.\n"));
}

TEST_F(BladeBuild, ControlInputCopies)
{
  // The spanwise file keeps its prefix; the generator finds it under that name.
  lathor::Build b = build("case/annulus_span.1.dat", "case/spancontrolinputs.1.dat");
  EXPECT_EQ(0, b.status) << console;
  EXPECT_TRUE(dir.exists("Vanex3_temp/spancontrolinputs.1.dat"));
  // A name whose copy would leave the working directory: the source exists, the copy
  // would land beside the caller's directory.
  const std::string escaped = caller.filename().string() + ".escaped";
  fs::create_directories("sub/controlinputs");
  dir.write(escaped, "a file that must stay where it is\n");
  for (const std::string& auxname : {std::string("case/annulus.1.dat"), std::string("controlinputs/../../x"),
                                    std::string("case/controlinputs.1.dat/"), "sub/controlinputs/../../" + escaped})
  {
    SCOPED_TRACE(auxname);
    lathor::Build r = build("case/annulus.1.dat", auxname);
    expect_failure(r, -1);
    EXPECT_TRUE(has(" udpExecute: \"" + auxname + "\" is not a valid auxname\n")) << console;
  }
  EXPECT_FALSE(fs::exists(caller.parent_path() / escaped));
  // A copy that cannot be read.
  lathor::Build missing = build("case/annulus.1.dat", "case/controlinputs.9.dat");
  expect_failure(missing, -1);
  EXPECT_TRUE(has(" udpExecute: could not copy \"case/controlinputs.9.dat\"\n"));
}

TEST_F(BladeBuild, SymbolicLinkAsWorkingDirectoryIsRefused)
{
  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "Vanex3_temp");
  lathor::Build b = build("case/annulus.1.dat", "case/controlinputs.1.dat");
  expect_failure(b, -13);
  EXPECT_TRUE(has(" udpExecute: \"Vanex3_temp\" is not a directory of this user that can be entered\n"));
  EXPECT_TRUE(fs::is_empty("elsewhere"));
}

TEST_F(BladeBuild, BladeInputFileChecks)
{
  struct Case
  {
    int line;  // 2 or 10, counted from 1
    std::string text, message;
  };
  const Case cases[] = {
      {2, "", " udpExecute: no case name on line 2 of \"bad.1.dat\"\n"},
      {2, "../up", " udpExecute: the case name \"../up\" is not a plain file name\n"},
      {10, "four", " udpExecute: no section count on line 10 of \"bad.1.dat\"\n"},
      {10, "  0", " udpExecute: the section count 0 on line 10 of \"bad.1.dat\" is below 1\n"},
  };
  const std::string good = dir.read("case/annulus.1.dat");
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.message);
    std::vector<std::string> lines;
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    dir.write("case/bad.1.dat", text);
    lathor::Build b = build("case/bad.1.dat", "case/controlinputs.1.dat");
    expect_failure(b, -1);
    EXPECT_TRUE(has(c.message)) << console;
    EXPECT_FALSE(has("filename=bad.1.dat"));
  }
}

TEST_F(BladeBuild, GeneratorStopBecomesAStatusAndTheHostGoesOn)
{
  std::string text = dir.read("case/annulus.1.dat");
  text.replace(text.find("Number of blades in this row:\n20\n"), 33, "Number of blades in this row:\n0\n");
  dir.write("case/noblades.1.dat", text);
  lathor::Build b = build("case/noblades.1.dat", "case/controlinputs.1.dat");
  expect_failure(b, -1);
  EXPECT_TRUE(has(" udpExecute: the blade generator stopped: Number of blades must be at least 1: 0\n")) << console;
  EXPECT_FALSE(has("reading: sec1"));
  // The host goes on: the next build of the same plug-in succeeds.
  lathor::Build next = build("case/annulus.1.dat", "case/controlinputs.1.dat");
  EXPECT_EQ(0, next.status) << console;
}

// The solid's geometry against the generator's sections, which lie on the cylinders of
// the streamlines (radii 2, 2.3, 2.6 and 3 at the scale 2; chord about 2). The solid runs
// from the first section's cylinder to the last one's, so its volume is the integral over
// r of the section area on the cylinder, r times the area the section encloses in (x,
// theta): the trapezoid rule over the four sections gives it to 0.02 %, so 0.3 % holds
// with room and catches a volume integral too coarse for the skin's spans (1.3 % off at
// 33 control points). Every section point lies on one of the two skin faces within the
// fit of its section curve, 3.6e-4 with 33 control points (5.8e-4 with 25, 2.3e-3 with
// the 17 of the other builds).
TEST_F(BladeBuild, TheSolidIsTheVolumeThroughTheGeneratorsSections)
{
  lathor::Build b = build("case/annulus.1.dat", "case/controlinputs.1.dat", 33);
  ASSERT_EQ(0, b.status) << console;
  const std::vector<kvo> faces = kvtest::bodyTopos(b.body, KV_FACE);
  ASSERT_EQ(4u, faces.size());

  std::vector<double> radius, area;
  double farthest = 0;
  for (int i = 1; i <= 4; i++)
  {
    SCOPED_TRACE("section " + std::to_string(i));
    std::istringstream in(dir.read("Vanex3_temp/sec" + std::to_string(i) + ".annulus.dat"));
    std::vector<std::array<double, 3>> points;
    for (std::array<double, 3> p; in >> p[0] >> p[1] >> p[2];)
      points.push_back(p);
    ASSERT_EQ(241u, points.size());
    double rmin = 1e300, rmax = 0, xmin = 1e300, xmax = -1e300, enclosed = 0;
    for (std::size_t k = 0; k < points.size(); k++)
    {
      const std::array<double, 3>& p = points[k];
      const std::array<double, 3>& q = points[(k + 1) % points.size()];
      const double r = std::hypot(p[1], p[2]);
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
      xmin = std::min(xmin, p[0]);
      xmax = std::max(xmax, p[0]);
      enclosed += 0.5 * (p[0] * std::atan2(q[1], q[2]) - q[0] * std::atan2(p[1], p[2]));
      double nearest = 1e300;
      for (int f = 0; f < 2; f++)
      {
        double uv[2], on[3];
        ASSERT_EQ(KV_SUCCESS, KV_invEvaluate(faces[f], p.data(), uv, on));
        nearest = std::min(nearest, std::hypot(on[0] - p[0], on[1] - p[1], on[2] - p[2]));
      }
      farthest = std::max(farthest, nearest);
    }
    ASSERT_LT(rmax - rmin, 1e-9 * rmax) << "a section off its cylinder";
    EXPECT_NEAR(2.0, xmax - xmin, 0.01);
    radius.push_back(rmin);
    area.push_back(rmin * std::fabs(enclosed));
  }
  double trapezoid = 0;
  for (std::size_t i = 0; i + 1 < area.size(); i++)
    trapezoid += 0.5 * (area[i] + area[i + 1]) * (radius[i + 1] - radius[i]);
  double props[14];
  ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(b.body, props));
  EXPECT_NEAR(trapezoid, props[0], 3e-3 * trapezoid);
  EXPECT_LT(farthest, 5e-4);
}
