// wakeSlicer through the modeller-host stand-in on a 2-cube and planar sheets at mid
// height: the tags, progress lines and trimming of a wake that leaves through one face,
// Kutta before Trefftz, a scribing the kernel refuses, and the failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WakeTestBodies.h"

using namespace waketest;

namespace
{

class WakeSlicer : public WakeTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(WakeTest::SetUp());
    load("wakeSlicer");
  }
  KVBody<3> cube() const { return box({0, 0, 0}, {2, 2, 2}); }

  // A build, with what it wrote on standard output and standard error.
  lathor::Build run(const std::vector<kvo>& inputs)
  {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const lathor::Build build = plugin->execute(context, inputs);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return build;
  }
  // The solid's face through the point (its 1-based index).
  static int faceAt(const KVBody<3>& solid, double x, double y, double z)
  {
    for (const KVFace<3>& face : solid.getFaces())
    {
      const std::vector<double> c = face.getCG();
      if (std::abs(c[0] - x) + std::abs(c[1] - y) + std::abs(c[2] - z) < 1e-9)
        return solid.getBodyIndex(face);
    }
    return 0;
  }
  static KVEdge<3>::CartCoord middle(const KVEdge<3>& e) { return e(e.midRange()); }
  static std::vector<int> floating(const KVEdge<3>& e)
  {
    std::vector<int> values;
    if (e.hasAttribute("->Floating"))
      e.getAttribute("->Floating", values);
    return values;
  }

  std::string out, err;
};

TEST_F(WakeSlicer, TagsTheWakeItCutsAtTheFaceItLeavesThrough)
{
  const KVBody<3> solid = cube();
  const KVBody<3> sheet = this->sheet({{1, 0.5, 1}, {3, 0.5, 1}, {3, 1.5, 1}, {1, 1.5, 1}}, "wing");
  const lathor::Build build = run({solid.obj(), sheet.obj()});
  ASSERT_EQ(build.status, 0) << err;
  EXPECT_FALSE(build.hasText);
  EXPECT_NE(build.body, sheet.obj());

  const KVBody<3> wake{KVObject(build.body)};
  EXPECT_EQ(text(wake, "__markFaces__"), "udfwakeSlicer");
  ASSERT_EQ(wake.nFaces(), 1);
  EXPECT_NEAR(wake.getFaces()[0].getCG()[0], 1.5, 1e-9);

  // The edge on the face x = 2 is the Trefftz edge; the three free sides trail vortices.
  const std::string prefix(26, ' ');
  std::string lines = prefix + "Scribing solid\n" + prefix + "Marking Trailing Vortex/Trefftz edges\n";
  const std::vector<KVEdge<3>> edges = wake.getEdges();
  ASSERT_EQ(edges.size(), 4u);
  for (std::size_t n = 0; n < edges.size(); ++n)
  {
    const std::string k = std::to_string(n + 1);
    const bool trefftz = std::abs(middle(edges[n])[0] - 2) < 1e-9;
    EXPECT_EQ(text(edges[n], "Kutta"), "-") << k;
    EXPECT_EQ(text(edges[n], "Trefftz"), trefftz ? "wing" : "-") << k;
    EXPECT_EQ(text(edges[n], "TrailingVortex"), trefftz ? "-" : "wing") << k;
    const std::vector<int> expected = trefftz ? std::vector<int>{1, faceAt(solid, 2, 1, 1)} : std::vector<int>();
    EXPECT_EQ(floating(edges[n]), expected) << k;
    lines += prefix + (trefftz ? "Wake Trefftz        edge : " + k + " wing -- solid face : " +
                                     std::to_string(faceAt(solid, 2, 1, 1))
                               : "Wake TrailingVortex edge : " + k + " wing") + "\n";
  }
  EXPECT_GE(faceAt(solid, 2, 1, 1), 1);
  // The first line times the intersection, in seconds.
  const std::string head = prefix + "Wake intersection... ";
  ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
  char* end = nullptr;
  const double seconds = std::strtod(out.c_str() + head.size(), &end);
  EXPECT_GE(seconds, 0);
  EXPECT_EQ(std::string(end), " s \n" + lines);
}

TEST_F(WakeSlicer, KuttaComesFirstAndAnUnscribedSolidStillTags)
{
  // A crossing from side to side splits the face: the scribed solid has its edge, and the
  // wake edge there is a Kutta edge only. When the kernel cannot scribe (-23), the same
  // edge is tagged against the unscribed solid: a Trefftz edge of its face x = 2.
  const KVBody<3> solid = cube();
  const int crossedFace = faceAt(solid, 2, 1, 1);
  for (const bool scribed : {true, false})
  {
    const KVBody<3> sheet = this->sheet({{1, 0, 1}, {3, 0, 1}, {3, 2, 1}, {1, 2, 1}}, "wing");
    failImprintOf = scribed ? nullptr : solid.obj();
    const lathor::Build build = run({solid.obj(), sheet.obj()});
    ASSERT_EQ(build.status, 0) << err;
    const KVBody<3> wake{KVObject(build.body)};
    int crossings = 0;
    for (const KVEdge<3>& e : wake.getEdges())
    {
      if (std::abs(middle(e)[0] - 2) > 1e-9)
        continue;
      ++crossings;
      EXPECT_EQ(text(e, "Kutta"), scribed ? "wing" : "-");
      EXPECT_EQ(text(e, "Trefftz"), scribed ? "-" : "wing");
      const std::vector<int> expected = scribed ? std::vector<int>() : std::vector<int>{1, crossedFace};
      EXPECT_EQ(floating(e), expected);
    }
    EXPECT_EQ(crossings, 1) << scribed;
  }
}

TEST_F(WakeSlicer, FailuresAndTheirReports)
{
  const KVBody<3> solid = cube();
  const KVBody<3> inside = sheet({{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 1.5, 1}, {0.5, 1.5, 1}}, "wing");
  const KVBody<3> corner = sheet({{1, 1, 1}, {3, 1, 1}, {3, 3, 1}, {1, 3, 1}}, "wing");
  KVBody<3> renamed = sheet({{1, 0.5, 1}, {3, 0.5, 1}, {3, 1.5, 1}, {1, 1.5, 1}}, "tail");
  renamed.addAttribute("orvantGroup", std::string("wing"));

  // Only sheets: the message without the prefix, no text.
  lathor::Build build = run({inside.obj(), corner.obj()});
  EXPECT_EQ(build.status, -21);
  EXPECT_FALSE(build.hasText);
  EXPECT_EQ(out, " udpExecute: Expected one solid and one sheet body.\n");

  struct Case { const KVBody<3>* sheet; const char* report; };
  const Case cases[] = {
    {&renamed, "Assertion \"wakeName == wakeNameFace\" failed"},
    {&corner, "Assertion \"faces.size() == 1\" failed.\nfaces.size() = 2\n"},
    {&inside, "Assertion \"faces.size() == 1\" failed.\nfaces.size() = 0\n"},
  };
  for (const Case& c : cases)
  {
    build = run({solid.obj(), c.sheet->obj()});
    EXPECT_EQ(build.status, -1) << c.report;
    EXPECT_TRUE(build.hasText);
    EXPECT_EQ(build.text, "");
    EXPECT_EQ(build.body, nullptr);
    EXPECT_NE(err.find("VARN ERROR"), std::string::npos);
    EXPECT_NE(err.find(c.report), std::string::npos) << err;
  }

  // A face index the kernel refuses is a kernel failure.
  indexAnswer = KV_NOTFOUND;
  renamed.addAttribute("orvantGroup", std::string("tail"));
  build = run({solid.obj(), renamed.obj()});
  EXPECT_EQ(build.status, -1);
  EXPECT_EQ(build.text, "");
  EXPECT_NE(err.find("Kelvane Error\nKelvane: Not found"), std::string::npos) << err;
  EXPECT_TRUE(plugin->bodies().empty());
}

} // namespace
