// Tests of the sample wing models that the build makes (makeWing): the flow domain and
// the wake sheet in the file, their groups, the box faces' tessellation, the wake's edges
// and the reference values, for the NACA 0012 wing and its NACA 0004 twin.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVModel.h"
#include "src/Meshing/TetGen/TetGenTestModels.h"

namespace
{

using namespace VARN::Kelvane;
using tetgentest::edgeBetween;
using tetgentest::faceAt;

std::string text(const KVObject& object, const std::string& name)
{
  std::string value;
  object.getAttribute(name, value);
  return value;
}

double volume(const KVBody<3>& body)
{
  double props[14];
  EXPECT_EQ(KV_SUCCESS, KV_getMassProperties(body.obj(), props));
  return props[0];
}

struct ModelCase
{
  const char* file;
  double thickness;
  double boxFaces; // the box faces' edge the build asks for, in chords
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.file; }

class WingModelTest : public testing::TestWithParam<ModelCase>
{
};

TEST_P(WingModelTest, HoldsTheGroupedDomainAndTheTaggedWake)
{
  const KVContext context(CreateContext{}, 0);
  const KVModel<3> model(context, std::string(WING_MODEL_DIR) + "/" + GetParam().file, 0);
  const std::vector<KVBody<3>> bodies = model.getBodies();
  ASSERT_EQ(2u, bodies.size());
  const KVBody<3>& domain = bodies[0];
  const KVBody<3>& wake = bodies[1];
  ASSERT_TRUE(domain.isSolid());
  ASSERT_TRUE(wake.isSheet());

  // the box [-10, 11] x [-20, 20] x [-15, 15] less the wing (a four-digit section has the
  // area 0.6851 t c^2), to the precision of the kernel's volume of the large box
  EXPECT_NEAR(21.0 * 40 * 30 - 0.6851 * GetParam().thickness * 6, volume(domain), 0.02);

  // six box faces and the four wing faces, each with its group
  const int inflow = faceAt(domain, 0, -10), outflow = faceAt(domain, 0, 11);
  ASSERT_GT(inflow, 0);
  ASSERT_GT(outflow, 0);
  const std::vector<KVFace<3>> faces = domain.getFaces();
  ASSERT_EQ(10u, faces.size());
  int wingFaces = 0;
  double wingLow[3] = {1e9, 1e9, 1e9}, wingHigh[3] = {-1e9, -1e9, -1e9};
  for (std::size_t f = 0; f < faces.size(); ++f)
  {
    const std::string group = text(faces[f], "orvantGroup");
    const bool box = faces[f].hasAttribute("->BoxFace");
    EXPECT_EQ(box ? ((int)f + 1 == inflow ? "Inflow" : "Outflow") : "Wing", group) << f;
    EXPECT_EQ((int)f + 1 == outflow, faces[f].hasAttribute("->Triangle")) << f;
    if (box)
    {
      // the box faces tessellated as the model asks, not at half the box's smallest extent
      std::vector<double> params;
      faces[f].getAttribute(".tParam", params);
      EXPECT_EQ((std::vector<double>{GetParam().boxFaces, 0.1, 30.0}), params) << f;
      continue;
    }
    wingFaces++;
    const std::vector<double> bounds = faces[f].getBoundingBox();
    for (int k = 0; k < 3; k++)
    {
      wingLow[k] = std::min(wingLow[k], bounds[k]);
      wingHigh[k] = std::max(wingHigh[k], bounds[k + 3]);
    }
  }
  EXPECT_EQ(4, wingFaces);
  // chord 1, span 6; a four-digit section is 0.6 per cent of the chord thinner than its
  // thickness at x = 0.3 and thickest there
  const double halfThickness = 0.5 * GetParam().thickness;
  const double expectedLow[3] = {0, -3, -halfThickness}, expectedHigh[3] = {1, 3, halfThickness};
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(expectedLow[k], wingLow[k], 2e-3) << k;
    EXPECT_NEAR(expectedHigh[k], wingHigh[k], 2e-3) << k;
  }

  // "Wake" on the trailing edge only
  const int trailingEdge = edgeBetween(domain, {1, -3, 0}, {1, 3, 0});
  ASSERT_GT(trailingEdge, 0);
  const std::vector<KVEdge<3>> domainEdges = domain.getEdges();
  for (std::size_t e = 0; e < domainEdges.size(); ++e)
    EXPECT_EQ((int)e + 1 == trailingEdge, domainEdges[e].hasAttribute("Wake")) << e;
  EXPECT_EQ("Wake", text(domainEdges[trailingEdge - 1], "Wake"));

  // the wake: one face grouped "Wake"; its trailing edge "Kutta", its end on the outflow
  // face "Trefftz" floating in that face, its sides "TrailingVortex"
  ASSERT_EQ(1, wake.nFaces());
  EXPECT_EQ("Wake", text(wake.getFaces()[0], "orvantGroup"));
  EXPECT_EQ("Wake", text(wake, "Wake"));
  const std::vector<KVEdge<3>> wakeEdges = wake.getEdges();
  ASSERT_EQ(4u, wakeEdges.size());
  const int kutta = edgeBetween(wake, {1, -3, 0}, {1, 3, 0}), trefftz = edgeBetween(wake, {11, -3, 0}, {11, 3, 0});
  ASSERT_GT(kutta, 0);
  ASSERT_GT(trefftz, 0);
  for (std::size_t e = 0; e < wakeEdges.size(); ++e)
  {
    const char* tag = (int)e + 1 == kutta ? "Kutta" : (int)e + 1 == trefftz ? "Trefftz" : "TrailingVortex";
    EXPECT_EQ("Wake", text(wakeEdges[e], tag)) << e;
    int tags = 0;
    for (const char* name : {"Kutta", "Trefftz", "TrailingVortex"})
      tags += wakeEdges[e].hasAttribute(name);
    EXPECT_EQ(1, tags) << e;
  }
  std::vector<int> floating;
  wakeEdges[trefftz - 1].getAttribute("->Floating", floating);
  EXPECT_EQ((std::vector<int>{1, outflow}), floating);

  // the wake's own tessellation parameters, and 120 points along its end clustered at the
  // tips: cosine-spaced, so symmetric about the middle of the edge's range
  std::vector<double> params;
  wake.getFaces()[0].getAttribute(".tParam", params);
  EXPECT_EQ((std::vector<double>{0.5, 0.1, 30.0}), params);
  std::vector<double> t;
  wakeEdges[trefftz - 1].getAttribute(".tPos", t);
  ASSERT_EQ(120u, t.size());
  double range[2];
  int periodic = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getRange(wakeEdges[trefftz - 1].obj(), range, &periodic));
  EXPECT_GT(t.front(), range[0]);
  EXPECT_LT(t.back(), range[1]);
  for (std::size_t i = 0; i < t.size(); ++i)
  {
    EXPECT_NEAR(range[0] + range[1] - t[i], t[t.size() - 1 - i], 1e-12) << i;
    if (i > 0)
    {
      EXPECT_LT(t[i - 1], t[i]) << i;
    }
  }
  EXPECT_LT(4 * (t[1] - t[0]), t[60] - t[59]);

  for (const KVBody<3>& body : bodies)
  {
    double area = 0, chord = 0, span = 0;
    body.getAttribute("orvantReferenceArea", area);
    body.getAttribute("orvantReferenceChord", chord);
    body.getAttribute("orvantReferenceSpan", span);
    EXPECT_EQ(6.0, area);
    EXPECT_EQ(1.0, chord);
    EXPECT_EQ(6.0, span);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, WingModelTest,
                         testing::Values(ModelCase{"wing.kvm", 0.12, 4.2}, ModelCase{"thinwing.kvm", 0.04, 3.5}),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

// The thin wing at edge length 0.00075 of its model's size: its largest face takes some
// 30,000 points, which a cap of 20,000 points a face refused; the tessellation is made,
// every face within the cap of two million.
TEST(WingModelTessellation, TheThinWingTessellatesAtAFineEdgeLength)
{
  const KVContext context(CreateContext{}, 0);
  const KVModel<3> model(context, std::string(WING_MODEL_DIR) + "/thinwing.kvm", 0);
  const KVTessModel tess(model, std::vector<double>{0.00075, 0.00006, 25});
  int largest = 0;
  for (kvo t : tess.tess_)
  {
    kvo body = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(t, &body, nullptr, nullptr));
    int nFace = 0;
    ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(body, nullptr, KV_FACE, &nFace, nullptr));
    for (int f = 1; f <= nFace; f++)
    {
      int np = 0;
      ASSERT_EQ(KV_SUCCESS, KV_getTessFace(t, f, &np, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
      largest = std::max(largest, np);
    }
  }
  EXPECT_GT(largest, 20000);
  EXPECT_LE(largest, 2000000);
  EXPECT_GT(tess.nTriangles_, 60000);
}

} // namespace
