// Tests of the waked far-field box: a wing with its wake in a box (the far-field body, the
// trimmed sheet and their attributes), solids alone, the failures, a second wake whose
// imprint renumbers the far-field faces, and the refusal of wakes that leave the box
// through another face than the downstream one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Meshing/KVTess/WakedFarFieldBox.h"
#include "../Kelvane/KVWrapTestTools.h"
#include "../TetGen/TetGenTestModels.h"

namespace
{

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;
using tetgentest::edgeBetween;
using tetgentest::faceAt;

double volume(const KVBody<3>& body)
{
  double props[14];
  EXPECT_EQ(KV_SUCCESS, KV_getMassProperties(body.obj(), props));
  return props[0];
}

std::string text(const KVObject& object, const std::string& name)
{
  std::string value;
  object.getAttribute(name, value);
  return value;
}

class WakedFarFieldBoxTest : public kvtesstest::ModelTest
{
protected:
  // The sheet body of a face body's face.
  KVBody<3> sheetOf(const KVBody<3>& faceBody) const
  {
    kvo face = faceBody.getFaces().at(0).obj(), shell = nullptr, sheet = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &sheet));
    return KVBody<3>(KVObject(sheet));
  }
  // The sheet over the parallelogram a b c d (b - a and d - a its sides).
  KVBody<3> sheetThrough(const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b, const KVNode<3>::CartCoord& c,
                         const KVNode<3>::CartCoord& d) const
  {
    double u[3], v[3], uu = 0, uv = 0, vv = 0;
    for (int k = 0; k < 3; ++k)
    {
      u[k] = b[k] - a[k];
      v[k] = d[k] - a[k];
      uu += u[k] * u[k];
      uv += u[k] * v[k];
    }
    for (int k = 0; k < 3; ++k)
    {
      v[k] -= uv / uu * u[k];
      vv += v[k] * v[k];
    }
    const double lu = std::sqrt(uu), lv = std::sqrt(vv);
    const KVNode<3> na(ctx(), a), nb(ctx(), b), nc(ctx(), c), nd(ctx(), d);
    const KVLoop<3> loop(ctx(),
                         {(KVEdge<3>(na, nb), 1), (KVEdge<3>(nb, nc), 1), (KVEdge<3>(nc, nd), 1),
                          (KVEdge<3>(na, nd), -1)},
                         KV_CLOSED);
    const KVPlane<3> plane(ctx(), a, {u[0] / lu, u[1] / lu, u[2] / lu}, {v[0] / lv, v[1] / lv, v[2] / lv});
    return sheetOf(KVBody<3>(plane, (loop, 1), KV_SFORWARD));
  }
  KVBody<3> wakeSheet() const
  {
    return sheetOf(quad({1, -0.5, -0.05}, {6, -0.5, -0.05}, {6, 0.5, -0.05}, {1, 0.5, -0.05}));
  }
  // The wing [0,1] x [-0.5,0.5] x [-0.05,0.05] and its wake from the lower trailing edge
  // (x = 1, z = -0.05) to x = 6, beyond the box [-1,4] x [-2,2] x [-1,1].
  std::vector<KVBody<3>> wingAndWake()
  {
    KVBody<3> wake = wakeSheet();
    wake.addAttribute("Wake", std::string("Wake1"));
    return {box(0, -0.5, -0.05, 1, 1, 0.1), wake};
  }
  const std::vector<double> domain{-1, -2, -1, 5, 4, 2};

  // Runs the box with standard output captured into printed.
  std::vector<KVBody<3>> run(const std::vector<KVBody<3>>& bodies, const std::vector<double>& box,
                             std::vector<int>& trefftz)
  {
    testing::internal::CaptureStdout();
    std::vector<KVBody<3>> result;
    try
    {
      result = WakedFarFieldBox(bodies, box, trefftz);
    }
    catch (...)
    {
      printed = testing::internal::GetCapturedStdout();
      throw;
    }
    printed = testing::internal::GetCapturedStdout();
    return result;
  }
  std::string printed;
};

TEST_F(WakedFarFieldBoxTest, WingAndWakeGiveTheTaggedFarFieldAndTrimmedSheet)
{
  const std::vector<KVBody<3>> bodies = wingAndWake();
  std::vector<int> trefftz{7, 7};
  const std::vector<KVBody<3>> result = run(bodies, domain, trefftz);
  ASSERT_EQ(2u, result.size());
  const KVBody<3>& farField = result[0];
  const KVBody<3>& sheet = result[1];
  EXPECT_TRUE(farField.isSolid());
  EXPECT_TRUE(sheet.isSheet());
  EXPECT_NEAR(40.0 - 0.1, volume(farField), 1e-9);
  EXPECT_EQ(12, farField.nFaces());

  // the trailing edge, on the caller's wing and on the far-field's cavity
  const int wingEdge = edgeBetween(bodies[0], {1, -0.5, -0.05}, {1, 0.5, -0.05});
  const int cavityEdge = edgeBetween(farField, {1, -0.5, -0.05}, {1, 0.5, -0.05});
  ASSERT_GT(wingEdge, 0);
  ASSERT_GT(cavityEdge, 0);
  EXPECT_EQ("Wake1", text(bodies[0].getEdges()[wingEdge - 1], "Wake"));
  EXPECT_EQ("Wake1", text(farField.getEdges()[cavityEdge - 1], "Wake"));
  int wakeEdges = 0;
  for (const KVEdge<3>& edge : farField.getEdges())
    wakeEdges += edge.hasAttribute("Wake");
  EXPECT_EQ(1, wakeEdges);

  // the box faces: inflow at x = -1, outflow (Triangle) at x = 4, the others outflow
  const int inflow = faceAt(farField, 0, -1), outflow = faceAt(farField, 0, 4);
  ASSERT_GT(inflow, 0);
  ASSERT_GT(outflow, 0);
  const std::vector<KVFace<3>> faces = farField.getFaces();
  std::set<int> boxFaces;
  for (const KVFace<3>& face : faces)
  {
    if (!face.hasAttribute("->BoxFace"))
    {
      EXPECT_FALSE(face.hasAttribute("BCName"));
      EXPECT_FALSE(face.hasAttribute(".tParam"));
      continue;
    }
    int position = -1;
    face.getAttribute("->BoxFace", position);
    boxFaces.insert(position);
    EXPECT_EQ(position == 0 ? "Inflow" : "Outflow", text(face, "BCName"));
    std::vector<double> params;
    face.getAttribute(".tParam", params);
    EXPECT_EQ((std::vector<double>{1.0, 0.1, 30.0}), params);
    EXPECT_EQ(position == 1, face.hasAttribute("->Triangle"));
  }
  EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5}), boxFaces);
  int position = -1;
  faces[inflow - 1].getAttribute("->BoxFace", position);
  EXPECT_EQ(0, position);
  faces[outflow - 1].getAttribute("->BoxFace", position);
  EXPECT_EQ(1, position);
  double angle = 0;
  faces[outflow - 1].getAttribute("->Triangle", angle);
  EXPECT_EQ(33.0, angle);

  // the sheet trimmed at the outflow face, its end edge floating in it
  EXPECT_EQ("Wake1", text(sheet, "Wake"));
  const int end = edgeBetween(sheet, {4, -0.5, -0.05}, {4, 0.5, -0.05});
  ASSERT_GT(end, 0);
  EXPECT_GT(edgeBetween(sheet, {1, -0.5, -0.05}, {4, -0.5, -0.05}), 0);
  const std::vector<KVEdge<3>> sheetEdges = sheet.getEdges();
  for (std::size_t e = 0; e < sheetEdges.size(); ++e)
    EXPECT_EQ((int)e + 1 == end, sheetEdges[e].hasAttribute("Trefftz")) << e;
  EXPECT_EQ("Wake1", text(sheetEdges[end - 1], "Trefftz"));
  std::vector<int> floating;
  sheetEdges[end - 1].getAttribute("->Floating", floating);
  EXPECT_EQ((std::vector<int>{1, outflow}), floating);
  EXPECT_EQ((std::vector<int>{1}), trefftz);

  std::ostringstream expected;
  expected << "Marking Solid Edge " << wingEdge << " : Wake1\n"
           << "Wake Trefftz edge  :" << end - 1 << " 0\n"
           << "Solid face :" << outflow << "\n";
  EXPECT_EQ(expected.str(), printed);
}

TEST_F(WakedFarFieldBoxTest, SolidsAloneAreSubtractedInTurn)
{
  const std::vector<KVBody<3>> bodies = {box(1, 1, 1, 1, 1, 1), box(2.5, 1, 1, 1, 1, 1)};
  std::vector<int> trefftz{3};
  const std::vector<KVBody<3>> result = run(bodies, {0, 0, 0, 4, 5, 6}, trefftz);
  ASSERT_EQ(1u, result.size());
  EXPECT_NEAR(120.0 - 2.0, volume(result[0]), 1e-9);
  EXPECT_EQ(18, result[0].nFaces());
  for (const KVFace<3>& face : result[0].getFaces())
    if (face.hasAttribute(".tParam"))
    {
      std::vector<double> params;
      face.getAttribute(".tParam", params);
      EXPECT_EQ((std::vector<double>{2.0, 0.1, 30.0}), params);
    }
  EXPECT_TRUE(trefftz.empty());
  EXPECT_EQ("", printed);
}

TEST_F(WakedFarFieldBoxTest, MissingBodiesSolidsAndWakeNamesFail)
{
  std::vector<int> trefftz;
  EXPECT_KV_RAISES(run({}, domain, trefftz), AssertionException, assertion("bodies.size() > 0"));
  const std::vector<KVBody<3>> wing = wingAndWake();
  EXPECT_KV_RAISES(run({wing[1]}, domain, trefftz), AssertionException, assertion("solids.size() > 0"));

  // a sheet without "Wake" marks nothing and stops the Trefftz tagging
  const KVBody<3> unnamed = wakeSheet();
  EXPECT_THROW(run({wing[0], unnamed}, domain, trefftz), KelvaneAttributeException);
  EXPECT_EQ("", printed);
  for (const KVEdge<3>& edge : wing[0].getEdges())
    EXPECT_FALSE(edge.hasAttribute("Wake"));
}

// A second sheet, upright at y = 1 and reaching out of the inflow face, splits that face
// when imprinted; every "->Floating" face is a face of the returned body the edge lies in.
TEST_F(WakedFarFieldBoxTest, FloatingFacesAreThoseOfTheFinalFarField)
{
  std::vector<KVBody<3>> bodies = wingAndWake();
  const KVNode<3> a(ctx(), {-2, 1, -2}), b(ctx(), {3, 1, -2}), c(ctx(), {3, 1, 2}), d(ctx(), {-2, 1, 2});
  const KVLoop<3> loop(ctx(), {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, d), 1), (KVEdge<3>(d, a), 1)},
                       KV_CLOSED);
  const KVPlane<3> plane(ctx(), {-2, 1, -2}, {1, 0, 0}, {0, 0, 1});
  KVBody<3> upright = sheetOf(KVBody<3>(plane, (loop, 1), KV_SFORWARD));
  upright.addAttribute("Wake", std::string("Wake2"));
  bodies.push_back(upright);

  std::vector<int> trefftz;
  const std::vector<KVBody<3>> result = run(bodies, domain, trefftz);
  ASSERT_EQ(3u, result.size());
  const std::vector<KVFace<3>> faces = result[0].getFaces();
  int tagged = 0;
  for (std::size_t t = 1; t < result.size(); ++t)
    for (const KVEdge<3>& edge : result[t].getEdges())
    {
      if (!edge.hasAttribute("->Floating"))
        continue;
      ++tagged;
      std::vector<int> floating;
      edge.getAttribute("->Floating", floating);
      ASSERT_EQ(2u, floating.size());
      EXPECT_EQ(1, floating[0]);
      ASSERT_GE(floating[1], 1);
      ASSERT_LE(floating[1], (int)faces.size());
      // the face is flat where the edge lies and holds the edge's bounding box
      const std::vector<double> f = faces[floating[1] - 1].getBoundingBox(), e = edge.getBoundingBox();
      int flat = 0;
      for (int axis = 0; axis < 3; ++axis)
      {
        EXPECT_LE(f[axis] - 1e-9, e[axis]) << floating[1];
        EXPECT_GE(f[axis + 3] + 1e-9, e[axis + 3]) << floating[1];
        flat += std::fabs(f[axis + 3] - f[axis]) < 1e-9;
      }
      EXPECT_EQ(1, flat) << floating[1];
    }
  EXPECT_EQ(3, tagged);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), trefftz);
}

// Wakes from the wing's lower trailing edge (x = 1, z = -0.05, -0.5 < y < 0.5) to a far
// edge at x = 6: along x the wake ends on the downstream face and passes; tilted up or
// down, turned sideways, or turned so that part of its end reaches the side, it leaves the
// box [-1,4] x [-2,2] x [-1,1] through another face, which the refusal names.
TEST_F(WakedFarFieldBoxTest, WakesLeavingByAnotherFaceThanTheDownstreamOneAreRefused)
{
  const struct
  {
    const char* name;
    KVNode<3>::CartCoord end0, end1;  // the far edge, from y = -0.5 and y = 0.5
    bool named;
    const char* refusal;  // "" when the wake passes
  } cases[] = {
    {"along x", {6, -0.5, -0.05}, {6, 0.5, -0.05}, true, ""},
    {"tilted up", {6, -0.5, 2}, {6, 0.5, 2}, true, "\"Wake1\" leaves the far-field box through its top face (z = 1)"},
    {"tilted down", {6, -0.5, -2}, {6, 0.5, -2}, true,
     "\"Wake1\" leaves the far-field box through its bottom face (z = -1)"},
    {"sideways", {6, 4.5, -0.05}, {6, 5.5, -0.05}, true,
     "\"Wake1\" leaves the far-field box through its side face (y = 2)"},
    {"partly sideways", {6, 2.5, -0.05}, {6, 3.5, -0.05}, true,
     "\"Wake1\" leaves the far-field box through its side face (y = 2)"},
    {"sideways, unnamed", {6, -5.5, -0.05}, {6, -4.5, -0.05}, false,
     "number 1 leaves the far-field box through its side face (y = -2)"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    KVBody<3> sheet = sheetThrough({1, -0.5, -0.05}, c.end0, c.end1, {1, 0.5, -0.05});
    if (c.named)
      sheet.addAttribute("Wake", std::string("Wake1"));
    const std::vector<KVBody<3>> bodies{box(0, -0.5, -0.05, 1, 1, 0.1), sheet};
    if (std::string(c.refusal).empty())
    {
      EXPECT_NO_THROW(checkWakesEndDownstream(bodies, domain));
      continue;
    }
    const std::string axis(1, std::string(c.refusal)[std::string(c.refusal).find('(') + 1]);
    EXPECT_KV_RAISES(checkWakesEndDownstream(bodies, domain), RuntimeException,
                     std::string("The wake sheet ") + c.refusal +
                         ": a wake must end on the box's downstream face (x = 4), where the Trefftz plane lies. "
                         "Make the box reach past the wake along " +
                         axis + ", or turn the wake so that it ends on the downstream face.");
    // nothing is written on the bodies
    for (const KVBody<3>& body : bodies)
      for (const KVEdge<3>& edge : body.getEdges())
        EXPECT_FALSE(edge.hasAttribute("Wake") || edge.hasAttribute("Trefftz"));
  }
  // solids alone pass
  EXPECT_NO_THROW(checkWakesEndDownstream({box(0, -0.5, -0.05, 1, 1, 0.1)}, domain));
}

} // namespace
