// wakeMarker through the modeller-host stand-in: the copy of the last solid with its wake
// edges marked, the input left alone, and pairs the kernel holds the same whose nodes do
// not match (other nodes, a one-node wake edge).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WakeTestBodies.h"

using namespace waketest;

namespace
{

class WakeMarker : public WakeTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(WakeTest::SetUp());
    load("wakeMarker");
  }
  lathor::Build run(const std::vector<kvo>& inputs)
  {
    testing::internal::CaptureStdout();
    const lathor::Build build = plugin->execute(context, inputs);
    out = testing::internal::GetCapturedStdout();
    return build;
  }
  static Point at(const KVNode<3>& node)
  {
    return {node[0], node[1], node[2]};
  }
  // The edge of the body from a to b, either way round (null when there is none).
  static kvo edgeBetween(const KVBody<3>& body, const Point& a, const Point& b)
  {
    for (const KVEdge<3>& e : body.getEdges())
    {
      const std::vector<KVNode<3>> n = e.getNodes();
      if (n.size() == 2 && ((at(n[0]) == a && at(n[1]) == b) || (at(n[0]) == b && at(n[1]) == a)))
        return e.obj();
    }
    return nullptr;
  }
  static int marked(const KVBody<3>& body)
  {
    int n = 0;
    for (const KVEdge<3>& e : body.getEdges())
      n += e.hasAttribute("Wake");
    return n;
  }

  std::string out;
};

TEST_F(WakeMarker, MarksACopyOfTheLastSolidWhereTheWakeLeaves)
{
  const KVBody<3> first = box({0, 0, 0}, {1, 1, 1}), second = box({3, 0, 0}, {4, 1, 1});
  // The solid edge on x = 4, z = 0, and a wake leaving it that runs along it the other way.
  const std::vector<KVEdge<3>> solidEdges = second.getEdges();
  int j = 0;
  Point s0{}, s1{};
  for (std::size_t i = 0; i < solidEdges.size() && j == 0; ++i)
  {
    const std::vector<KVNode<3>> n = solidEdges[i].getNodes();
    s0 = at(n[0]);
    s1 = at(n[1]);
    if (s0[0] == 4 && s1[0] == 4 && s0[2] == 0 && s1[2] == 0)
      j = static_cast<int>(i) + 1;
  }
  ASSERT_GT(j, 0);
  const Point t0{6, s0[1], 0}, t1{6, s1[1], 0};
  const KVBody<3> wake = sheet({s0, t0, t1, s1}, "wing");
  const kvo leaving = edgeBetween(wake, s1, s0);
  ASSERT_NE(leaving, nullptr);
  {
    const std::vector<KVNode<3>> w = KVEdge<3>(KVObject(leaving)).getNodes();
    ASSERT_EQ(at(w[0]), s1);  // the other way round
  }

  const lathor::Build build = run({first.obj(), second.obj(), wake.obj()});
  ASSERT_EQ(build.status, 0);
  EXPECT_NE(build.body, second.obj());
  const KVBody<3> copy{KVObject(build.body)};
  EXPECT_EQ(copy.getBoundingBox(), second.getBoundingBox());
  EXPECT_EQ(marked(copy), 1);
  EXPECT_EQ(text(copy.getEdges()[j - 1], "Wake"), "wing");
  EXPECT_EQ(out, std::string(26, ' ') + "Marking Solid Edge " + std::to_string(j) + " : wing\n");
  EXPECT_EQ(marked(first) + marked(second), 0);
}

TEST_F(WakeMarker, EdgesHeldTheSameWithOtherNodesAreNotMarked)
{
  const KVBody<3> solid = box({0, 0, 0}, {1, 1, 1});
  const kvo bottom = edgeBetween(solid, {0, 0, 0}, {1, 0, 0});
  ASSERT_NE(bottom, nullptr);
  // A wake edge beside the solid edge, and the one-node edge of a disk: the kernel is made
  // to hold each the same as the solid edge, but their nodes differ or are too few.
  const KVBody<3> beside = sheet({{0, -1, 0}, {1, -1, 0}, {1, -2, 0}, {0, -2, 0}}, "wing");
  const KVBody<3> round = disk(-3, 0.5, "wing");
  struct Case { const KVBody<3>* wake; kvo edge; };
  const Case cases[] = {{&beside, edgeBetween(beside, {0, -1, 0}, {1, -1, 0})},
                        {&round, round.getEdges().at(0).obj()}};
  for (const Case& c : cases)
  {
    ASSERT_NE(c.edge, nullptr);
    forcedSame = {{c.edge, bottom}};
    const lathor::Build build = run({solid.obj(), c.wake->obj()});
    ASSERT_EQ(build.status, 0);
    EXPECT_EQ(marked(KVBody<3>(KVObject(build.body))), 0);
    EXPECT_EQ(out, "");
  }
}

TEST_F(WakeMarker, FailuresGiveTheirStatuses)
{
  const KVBody<3> solid = box({0, 0, 0}, {1, 1, 1});
  lathor::Build build = run({solid.obj(), solid.obj()});
  EXPECT_EQ(build.status, -21);
  EXPECT_EQ(out, " udpExecute: Expected one solid and one sheet body.\n");

  KVBody<3> wake = sheet({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, "wing");
  wake.addAttribute("orvantGroup", std::string("tail"));
  testing::internal::CaptureStderr();
  build = run({solid.obj(), wake.obj()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(build.status, -1);
  EXPECT_EQ(build.text, "");
  EXPECT_NE(err.find("Assertion \"wakeName == wakeNameFace\" failed"), std::string::npos) << err;
  EXPECT_TRUE(plugin->bodies().empty());
}

} // namespace
