// The AFLR4 choice of the tessellated model: closed and watertight body tessellations with
// the kernel's orientation, the far-field spacing from the model size, the component
// identifiers and boundary codes handed to the kit, a wake sheet sharing a wing edge, and
// failures of the kit and of the callbacks reaching the caller as themselves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <aflr/aflr.h>
#include <aflr/aflr4.h>

#include "../Kelvane/KVWrapTestTools.h"
#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessBody.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Python/InputException.h"
#include "Python/PyDict.h"
#include "Python/PyDict_impl.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class KVTessModelAFLR4Test : public kvtesstest::ModelTest
{
protected:
  static PyDict aflr4(const std::string& options)
  {
    PyDict dict;
    dict.fromJSON("{\"SurfaceMesher\": {\"Name\": \"AFLR4\"" + options + "}}");
    return dict;
  }
  // The volume the model's triangles enclose (positive when they face outwards).
  static double enclosed(const KVTessModel& tm)
  {
    double volume = 0.0;
    for (const auto& body : tm.faceTriangles_)
      for (const auto& face : body)
        for (const auto& tri : face)
        {
          const std::array<double, 3>&a = tm.xyzs_[tri[0]], &b = tm.xyzs_[tri[1]], &c = tm.xyzs_[tri[2]];
          volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        }
    return volume;
  }
  // Each triangle side used exactly twice over the whole model.
  static bool watertight(const KVTessModel& tm)
  {
    std::map<std::pair<int, int>, int> sides;
    for (const auto& body : tm.faceTriangles_)
      for (const auto& face : body)
        for (const auto& tri : face)
          for (int k = 0; k < 3; ++k)
            ++sides[std::minmax(tri[k], tri[(k + 1) % 3])];
    for (const auto& side : sides)
      if (side.second != 2)
        return false;
    return !sides.empty();
  }
};

// A 50 x 20 x 10 box, every face far field, ff_nseg 10: the spacing 50/10 = 5 reaches
// the kit, each long edge has 10 segments, and the closed surface faces outwards like the
// kernel tessellator's (the box away from the origin, so that every face adds volume).
TEST_F(KVTessModelAFLR4Test, FarFieldBoxSpacingFromTheModelSize)
{
  const KVBody<3> box = this->box(10, -30, 5, 50, 20, 10);
  for (KVFace<3> face : box.getFaces())
    face.addAttribute("AFLRfarfield", 1);
  const KVModel<3>& m = model({box});
  testing::internal::CaptureStdout();
  const KVTessModel tm(m, aflr4(", \"ref_len\": 100.0, \"ff_nseg\": 10"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Generating AFLR4 surface mesh...\nAFLR4 success!\n");
  double spacing = 0.0;
  ASSERT_EQ(1, aflr4_standin_last_real("ff_spacing", &spacing));
  EXPECT_EQ(5.0, spacing);
  ASSERT_EQ(6, aflr4_standin_last_nsurf());
  for (int s = 1; s <= 6; ++s)
  {
    INT_ bc = -1, id = -1;
    ASSERT_EQ(1, aflr4_standin_last_surf(s, &bc, &id));
    EXPECT_EQ(0, bc) << s;
  }
  const std::vector<KVEdge<3>> edges = box.getEdges();
  for (std::size_t e = 0; e < edges.size(); ++e)
  {
    if (std::abs(edges[e].getArcLength() - 50.0) < 1e-9)
    {
      EXPECT_EQ(11u, kvtesstest::edgeParams(tm.tess_[0], (int)e + 1).size()) << e;
    }
  }
  EXPECT_TRUE(watertight(tm));
  const KVTessModel kernel(m, std::vector<double>{0.2, 0.01, 15});
  EXPECT_NEAR(enclosed(kernel), enclosed(tm), 1e-6 * 10000);
  EXPECT_NEAR(10000.0, std::abs(enclosed(tm)), 1e-6 * 10000);
}

// Component identifiers: body index + 1 without any "AFLR_Cmp_ID"; one face with 7 makes
// every other face body index + 8. Solid faces have boundary code 1.
TEST_F(KVTessModelAFLR4Test, ComponentIdentifiers)
{
  for (const bool tagged : {false, true})
  {
    const std::vector<KVBody<3>> bodies = {box(0, 0, 0, 1, 1, 1), box(3, 0, 0, 1, 1, 1)};
    if (tagged)
      bodies[1].getFaces()[2].addAttribute("AFLR_Cmp_ID", 7);
    const KVTessModel tm(model(bodies), aflr4(", \"ref_len\": 1.0"));
    ASSERT_EQ(12, aflr4_standin_last_nsurf());
    for (int s = 1; s <= 12; ++s)
    {
      INT_ bc = -1, id = -1;
      ASSERT_EQ(1, aflr4_standin_last_surf(s, &bc, &id));
      EXPECT_EQ(1, bc);
      const int body = (s - 1) / 6;
      EXPECT_EQ(tagged && s == 9 ? 7 : body + (tagged ? 8 : 1), id) << tagged << " surface " << s;
    }
    EXPECT_TRUE(watertight(tm)) << tagged;
  }
}

// The wake's edge on the wing's trailing edge is one kit line: both bodies take the same
// points there, merged into single vertices; the sheet's faces have code 5.
TEST_F(KVTessModelAFLR4Test, WakeSheetSharesTheWingEdge)
{
  const std::vector<KVBody<3>> bodies = wingAndWake();
  const KVTessModel tm(model(bodies), aflr4(", \"ref_len\": 1.0"));
  INT_ bc = -1, id = -1;
  ASSERT_EQ(7, aflr4_standin_last_nsurf());
  ASSERT_EQ(1, aflr4_standin_last_surf(7, &bc, &id));
  EXPECT_EQ(5, bc);
  int shared = -1;
  for (std::size_t i = 0; i < tm.sheetEdgeIndex_[0].size(); ++i)
    if (tm.sheetEdgeIndex_[0][i] == 7)
      shared = (int)i;
  ASSERT_GE(shared, 0);
  const std::vector<double> wing = kvtesstest::edgeParams(tm.tess_[0], 8);
  EXPECT_EQ(wing, kvtesstest::edgeParams(tm.tess_[1], shared + 1));
  ASSERT_GT(wing.size(), 2u);
  const int separate = KVTessBody(tm.tess_[0]).nVert + KVTessBody(tm.tess_[1]).nVert;
  EXPECT_EQ((std::size_t)separate - wing.size(), tm.xyzs_.size());
}

// A failing kit step fails with its call's text; an exception in a callback comes out as
// itself, not as the kit's status; a missing "ref_len" fails before the kit runs. A later
// run succeeds each time.
TEST_F(KVTessModelAFLR4Test, FailuresReachTheCaller)
{
  const char* steps[][2] = {
      {"aflr4_geom_setup", "0 == aflr4_geom_setup(1, Message_Flag, AFLR4.Param_Struct_Ptr)"},
      {"aflr4_auto_cad_geom_setup", "0 == aflr4_auto_cad_geom_setup(AFLR4.Param_Struct_Ptr)"},
      {"aflr4_grid_gen", "0 == aflr4_grid_gen(Message_Flag, AFLR4.Param_Struct_Ptr)"},
      {"aflr4_get_def", "0 == aflr4_get_def (idef, noquad, &numTriFace, &numNodes, &numQuadFace, &blFlag, "
                        "&bcFlag, &triCon, &quadCon, &uv, &xyz)"},
      {"ug_initialize_param", "0 == ug_initialize_param (Param_Struct_Ptr)"}};
  const KVModel<3>& m = model({box(0, 0, 0, 1, 1, 1)});
  testing::internal::CaptureStdout();
  for (const auto& step : steps)
  {
    aflr_standin_fail(step[0], 3);
    try
    {
      KVTessModel tm(m, aflr4(", \"ref_len\": 1.0"));
      ADD_FAILURE() << step[0];
    }
    catch (const AssertionException& e)
    {
      EXPECT_NE(std::string::npos, e.message().find(step[1])) << e.message();
    }
    EXPECT_NO_THROW(KVTessModel(m, aflr4(", \"ref_len\": 1.0"))) << step[0];
  }
  testing::internal::GetCapturedStdout();

  const KVBody<3> box = this->box(0, 0, 0, 1, 1, 1);
  box.getFaces()[0].addAttribute("AFLR_Cmp_ID", 2.5);
  EXPECT_THROW(KVTessModel(model({box}), aflr4(", \"ref_len\": 1.0")), KelvaneAttributeException);

  aflr_standin_fail("aflr4_geom_setup", 3);
  EXPECT_THROW(KVTessModel(m, aflr4("")), NoDefaultException);
  aflr_standin_fail("aflr4_geom_setup", 0);
}

} // namespace
