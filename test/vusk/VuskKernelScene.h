// A fresh, silent kernel context for one export test (closed after it), with the kernel
// objects the tests build from the layer's construction calls (nodes, curves, edges,
// surfaces, solids and their faces) and a recorder of what a call prints on standard
// output and logs through the RQ error logger.
#ifndef TEST_VUSK_VUSKKERNELSCENE_H
#define TEST_VUSK_VUSKKERNELSCENE_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kelvane/kelvane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace VuskTest
{

// What one call printed and logged.
struct Output
{
  std::string printed;               // standard output
  std::vector<std::string> info;     // ErrorLogger::LogInfo texts
  std::vector<std::string> errors;   // ErrorLogger::LogError texts
};

// Runs the call with standard output captured and the logger recorded.
inline Output Record(std::function<void()> const& call)
{
  Output out;
  RQTest::RecordingErrorHandler log;
  testing::internal::CaptureStdout();
  call();
  out.printed = testing::internal::GetCapturedStdout();
  out.info = log.Texts("info");
  out.errors = log.Texts("error");
  return out;
}

class KernelScene : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(KV_SUCCESS, KV_open(&context_));
    KV_setOutLevel(context_, 0);
  }
  void TearDown() override { EXPECT_EQ(KV_SUCCESS, KV_close(context_)); }

  kvo Node(std::array<double, 3> const& p)
  {
    kvo node = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context_, nullptr, KV_NODE, 0, p.data(), 0, nullptr, nullptr, &node));
    return node;
  }
  kvo Geometry(int oclass, int mtype, std::vector<int> const& ints, std::vector<double> const& reals)
  {
    kvo geometry = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context_, oclass, mtype, nullptr, ints.empty() ? nullptr : ints.data(),
                                          reals.data(), &geometry));
    return geometry;
  }
  // The point of a curve at t.
  static std::array<double, 3> At(kvo curve, double t)
  {
    double r[9] = {0};
    EXPECT_EQ(KV_SUCCESS, KV_evaluate(curve, &t, r));
    return {r[0], r[1], r[2]};
  }
  // An edge of the curve over [t0, t1] with nodes at its ends (one node when they meet).
  kvo Edge(kvo curve, double t0, double t1)
  {
    std::array<double, 3> const a = At(curve, t0), b = At(curve, t1);
    bool const closed = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) < 1e-9;
    kvo nodes[2] = {Node(a), closed ? nullptr : Node(b)};
    double const range[2] = {t0, t1};
    kvo edge = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context_, curve, KV_EDGE, closed ? KV_ONENODE : KV_TWONODE, range,
                                          closed ? 1 : 2, nodes, nullptr, &edge));
    return edge;
  }
  kvo Solid(int kind, std::vector<double> const& data)
  {
    kvo body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context_, kind, data.data(), &body));
    return body;
  }
  // The faces of a body, in body order.
  static std::vector<kvo> Faces(kvo body)
  {
    int n = 0;
    kvo* list = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(body, nullptr, KV_FACE, &n, &list));
    std::vector<kvo> faces(list, list + n);
    KV_free(list);
    return faces;
  }
  // The surface and orientation of a face.
  static kvo SurfaceOf(kvo face, int* orientation = nullptr)
  {
    kvo surface = nullptr;
    int oclass = 0, mtype = 0, n = 0;
    kvo* children = nullptr;
    int* senses = nullptr;
    double limits[4];
    EXPECT_EQ(KV_SUCCESS, KV_getTopology(face, &surface, &oclass, &mtype, limits, &n, &children, &senses));
    if (orientation)
      *orientation = mtype;
    return surface;
  }
  // Distance of a point from the kernel curve or surface.
  static double Distance(kvo geometry, std::array<double, 3> const& p)
  {
    double params[2] = {0, 0}, closest[3] = {0, 0, 0};
    EXPECT_EQ(KV_SUCCESS, KV_invEvaluate(geometry, p.data(), params, closest));
    return std::hypot(p[0] - closest[0], p[1] - closest[1], p[2] - closest[2]);
  }

  kvo context_ = nullptr;
};

} // namespace VuskTest

#endif
