// What the wake plug-in tests share: a fresh kernel context with its wrapper, a box solid,
// planar sheets from polygons with "orvantGroup" on their faces, the wake plug-ins loaded
// through the modeller-host stand-in, and the attributes found on a body's edges.
#ifndef TEST_USERINTERFACES_ORVANTAIM_WAKETESTBODIES_H
#define TEST_USERINTERFACES_ORVANTAIM_WAKETESTBODIES_H

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "KernelShims.h"
#include "Meshing/Kelvane/KVBody.h"
#include "Meshing/Kelvane/KVCircle.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "lathor/LathorPlugin.h"
#include "platform/kelvane/KVTestContext.h"

namespace waketest
{

using VARN::Kelvane::KVBody;
using VARN::Kelvane::KVCircle;
using VARN::Kelvane::KVContext;
using VARN::Kelvane::KVEdge;
using VARN::Kelvane::KVFace;
using VARN::Kelvane::KVLoop;
using VARN::Kelvane::KVNode;
using VARN::Kelvane::KVObject;
using VARN::Kelvane::KVPlane;

typedef std::array<double, 3> Point;

// The string attribute of an object, or "-" when it has none.
inline std::string text(const KVObject& object, const std::string& name)
{
  if (!object.hasAttribute(name))
    return "-";
  std::string value;
  object.getAttribute(name, value);
  return value;
}

class WakeTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    failImprintOf = nullptr;
    indexAnswer = 0;
    forcedSame.clear();
    plugin.reset();
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }

  void load(const std::string& name) { plugin = std::make_unique<lathor::Plugin>(name, WAKE_PLUGIN_DIR); }

  KVBody<3> box(const Point& lo, const Point& hi) const
  {
    return ctx().makeSolidBody(KV_BOX, {lo[0], lo[1], lo[2], hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  }

  // A one-face sheet body bounded by the polygon (corners in order, in one plane through the
  // first three), its face named by group.
  KVBody<3> sheet(const std::vector<Point>& corners, const std::string& group) const
  {
    std::vector<KVNode<3>> nodes;
    for (const Point& p : corners)
      nodes.emplace_back(ctx(), KVNode<3>::CartCoord{p[0], p[1], p[2]});
    KVLoop<3>::edge_vector edges;
    for (std::size_t i = 0; i < nodes.size(); ++i)
      edges.push_back((KVEdge<3>(nodes[i], nodes[(i + 1) % nodes.size()]), 1));
    const KVLoop<3> loop(ctx(), edges, KV_CLOSED);
    // Axes: along the first side, and the second side without its part along the first.
    const Point& o = corners[0];
    Point a, b;
    for (int d = 0; d < 3; ++d)
    {
      a[d] = corners[1][d] - o[d];
      b[d] = corners[2][d] - corners[1][d];
    }
    const double ab = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int d = 0; d < 3; ++d)
      b[d] -= ab * a[d];
    const KVPlane<3> plane(ctx(), {o[0], o[1], o[2]}, {a[0], a[1], a[2]}, {b[0], b[1], b[2]});
    return sheetOf(plane, loop, group);
  }

  // A sheet body of one disk in the plane z = z0 (one closed one-node edge).
  KVBody<3> disk(double z0, double radius, const std::string& group) const
  {
    const KVCircle<3> circle(ctx(), {0, 0, z0}, {1, 0, 0}, {0, 1, 0}, radius);
    const KVLoop<3> loop((KVEdge<3>(circle), 1), KV_CLOSED);
    return sheetOf(KVPlane<3>(ctx(), {0, 0, z0}, {1, 0, 0}, {0, 1, 0}), loop, group);
  }

  KVBody<3> sheetOf(const KVPlane<3>& plane, const KVLoop<3>& loop, const std::string& group) const
  {
    const KVFace<3> face(plane, (loop, 1), KV_SFORWARD);
    const kvo faces[1] = {face.obj()};
    kvo shell = nullptr, body = nullptr;
    EXPECT_EQ(KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, faces, nullptr, &shell), KV_SUCCESS);
    EXPECT_EQ(KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &body), KV_SUCCESS);
    const KVBody<3> made{KVObject(body)};
    for (KVFace<3> f : made.getFaces())
      f.addAttribute("orvantGroup", group);
    return made;
  }

  std::unique_ptr<KVContext> wrapped;
  std::unique_ptr<lathor::Plugin> plugin;
};

} // namespace waketest

#endif
