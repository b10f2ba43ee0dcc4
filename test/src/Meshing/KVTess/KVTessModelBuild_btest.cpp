// Construction of the tessellated model: a box as one closed surface, a wing and its wake
// merged along the shared trailing edge, the parameters scaled with the model size, the
// two constructors alike, and the refused models and parameters.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../Kelvane/KVWrapTestTools.h"
#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessBody.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/KVTess/KVTessModelParams.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Python/InputException.h"
#include "Python/PyDict.h"
#include "Python/PyDict_impl.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class KVTessModelBuildTest : public kvtesstest::ModelTest
{
protected:
  // The invariants every built model keeps: vertices used, unique (kind, index) pairs for
  // node and edge points, the triangle count, neighbours inside the body.
  static void checkInvariants(const KVTessModel& tm)
  {
    const std::size_t V = tm.xyzs_.size();
    ASSERT_EQ(V, tm.modelTopoType_.size());
    ASSERT_EQ(V, tm.modelTopoIndex_.size());
    std::vector<int> uses(V, 0);
    int nTri = 0;
    for (std::size_t b = 0; b < tm.faceTriangles_.size(); ++b)
    {
      int bodyTris = 0;
      for (const auto& face : tm.faceTriangles_[b])
        bodyTris += (int)face.size();
      for (std::size_t f = 0; f < tm.faceTriangles_[b].size(); ++f)
        for (std::size_t t = 0; t < tm.faceTriangles_[b][f].size(); ++t)
          for (int c = 0; c < 3; ++c)
          {
            const int g = tm.faceTriangles_[b][f][t][c];
            ASSERT_GE(g, 0);
            ASSERT_LT(g, (int)V);
            ++uses[g];
            EXPECT_LT(tm.faceTriangleNeighbors_[b][f][t][c], bodyTris);
          }
      nTri += bodyTris;
    }
    EXPECT_EQ(nTri, tm.nTriangles_);
    std::set<std::pair<int, int>> pairs;
    for (std::size_t g = 0; g < V; ++g)
    {
      EXPECT_GT(uses[g], 0) << g;
      EXPECT_GE(tm.modelTopoIndex_[g], 1) << g;
      if (tm.modelTopoType_[g] >= 0)
      {
        EXPECT_TRUE(pairs.insert(std::make_pair(tm.modelTopoType_[g], tm.modelTopoIndex_[g])).second) << g;
      }
    }
  }
};

// One solid: the global numbering is the gathered one, every neighbour is stitched, the
// eight corners are eight vertices and the edge tables hold the twelve edges.
TEST_F(KVTessModelBuildTest, BoxIsOneClosedSurface)
{
  const KVModel<3>& m = model({box(0, 0, 0, 1, 1, 1)});
  const KVTessModel tm(m, std::vector<double>{0.3, 0.01, 15});
  ASSERT_NO_FATAL_FAILURE(checkInvariants(tm));
  const KVTessBody gathered(tm.tess_[0]);
  ASSERT_EQ((std::size_t)gathered.nVert, tm.xyzs_.size());
  EXPECT_EQ(kvtesstest::globalCount(tm.tess_[0]), gathered.nVert);
  int corners = 0;
  for (int v = 0; v < gathered.nVert; ++v)
  {
    EXPECT_EQ(gathered.ptype[v], tm.modelTopoType_[v]);
    EXPECT_EQ(gathered.pindex[v], tm.modelTopoIndex_[v]);
    EXPECT_EQ(gathered.xyz[3 * v + 2], tm.xyzs_[v][2]);
    corners += tm.modelTopoType_[v] == 0;
  }
  EXPECT_EQ(8, corners);
  for (const auto& face : tm.faceTriangleNeighbors_[0])
    for (const auto& neighbors : face)
      for (int n : neighbors)
        EXPECT_GE(n, 0);
  EXPECT_EQ(12u, tm.edgeNodes_.size());
  EXPECT_EQ(12u, tm.nodePairEdge_.size());
  EXPECT_EQ(tm.modelEdges_.size(), tm.getEdges().size());
}

// The wing's trailing edge is given 9 points; the wake's copy takes the wing's 7 interior
// parameters, its number and its nodes' numbers, and each of the 9 points is one vertex
// used by triangles of both bodies.
TEST_F(KVTessModelBuildTest, WingAndWakeShareTheTrailingEdge)
{
  std::vector<KVBody<3>> bodies = wingAndWake();
  const std::vector<double> tPos = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
  KVEdge<3> trailing = bodies[0].getEdges()[7];
  trailing.addAttribute(".tPos", tPos);
  const KVModel<3>& m = model(bodies);
  const KVTessModel tm(m, std::vector<double>{0.5, 0.01, 15});
  ASSERT_NO_FATAL_FAILURE(checkInvariants(tm));

  const std::vector<KVEdge<3>> wakeEdges = bodies[1].getEdges();
  int shared = -1;
  for (std::size_t i = 0; i < wakeEdges.size(); ++i)
    if (tm.sheetEdgeIndex_[0][i] == 7)
    {
      EXPECT_EQ(-1, shared);
      shared = (int)i;
    }
  ASSERT_GE(shared, 0);
  EXPECT_EQ(7, tm.solidEdgeIndex_[0][7]);
  std::vector<double> given;
  wakeEdges[shared].getAttribute(".tPos", given);
  EXPECT_EQ(tPos, given);
  EXPECT_EQ(9u, kvtesstest::edgeParams(tm.tess_[1], shared + 1).size());
  for (const KVNode<3>& node : wakeEdges[shared].getNodes())
  {
    int wing = -1;
    for (const KVNode<3>& wingNode : bodies[0].getNodes())
      if (KV_isSame(wingNode.obj(), node.obj()) == 0)
        wing = tm.solidNodeIndex_[0][bodies[0].getBodyIndex(wingNode) - 1];
    ASSERT_GE(wing, 0);
    EXPECT_EQ(wing, tm.sheetNodeIndex_[0][bodies[1].getBodyIndex(node) - 1]);
  }

  // The edge's vertices: its two nodes and 7 interior points, once each, in both bodies.
  const std::pair<int, int> ends = tm.edgeNodes_[7];
  std::map<std::pair<int, int>, int> onEdge;
  for (std::size_t g = 0; g < tm.xyzs_.size(); ++g)
    if ((tm.modelTopoType_[g] > 0 && tm.modelTopoIndex_[g] == 8) ||
        (tm.modelTopoType_[g] == 0 && (tm.modelTopoIndex_[g] == ends.first || tm.modelTopoIndex_[g] == ends.second)))
      onEdge[std::make_pair(tm.modelTopoType_[g], tm.modelTopoIndex_[g])] = (int)g;
  EXPECT_EQ(9u, onEdge.size());
  for (const auto& vertex : onEdge)
    for (int b = 0; b < 2; ++b)
    {
      bool used = false;
      for (const auto& face : tm.faceTriangles_[b])
        for (const auto& tri : face)
          used = used || tri[0] == vertex.second || tri[1] == vertex.second || tri[2] == vertex.second;
      EXPECT_TRUE(used) << "vertex " << vertex.second << " body " << b;
    }
  const int separate = KVTessBody(tm.tess_[0]).nVert + KVTessBody(tm.tess_[1]).nVert;
  EXPECT_EQ((std::size_t)separate - 9, tm.xyzs_.size());
}

// Both copies one segment long: the solid copy is told to have no interior point.
TEST_F(KVTessModelBuildTest, SingleSegmentCopiesGiveTheSolidTheIntegerZero)
{
  std::vector<KVBody<3>> bodies = wingAndWake();
  const KVModel<3>& m = model(bodies);
  const KVTessModel tm(m, std::vector<double>{0, 0, 0});
  int value = -1;
  bodies[0].getEdges()[7].getAttribute(".tPos", value);
  EXPECT_EQ(0, value);
  for (const KVEdge<3>& edge : bodies[1].getEdges())
    EXPECT_FALSE(edge.hasAttribute(".tPos"));
}

// Without tessellations only the numbering and the edge tables are made.
TEST_F(KVTessModelBuildTest, MappingWithoutTessellationsWritesNoAttribute)
{
  std::vector<KVBody<3>> bodies = wingAndWake();
  const KVModel<3>& m = model(bodies);
  KVTessModel tm(m);
  tm.initModelIndexes(bodies);
  tm.mapSameEdges(bodies, {nullptr, nullptr});
  int mapped = 0;
  for (int number : tm.sheetEdgeIndex_[0])
    mapped += number == 7;
  EXPECT_EQ(1, mapped);
  for (const KVBody<3>& body : bodies)
    for (const KVEdge<3>& edge : body.getEdges())
      EXPECT_FALSE(edge.hasAttribute(".tPos"));
  ASSERT_EQ(16u, tm.edgeNodes_.size());
  // The wake's own slot of the shared edge shows the wing's nodes; it is the last in
  // model order joining them, so the node pair names it.
  const int own = 12 + [&] {
    for (int i = 0; i < 4; ++i)
      if (tm.sheetEdgeIndex_[0][i] == 7)
        return i;
    return -100;
  }();
  EXPECT_EQ(tm.edgeNodes_[7], tm.edgeNodes_[own]);
  const std::pair<int, int> ends = tm.edgeNodes_[7];
  EXPECT_EQ(own, tm.nodePairEdge_.at(std::make_pair(std::min(ends.first, ends.second),
                                                    std::max(ends.first, ends.second))));
}

// Default parameters on a model of size 10: the kernel is given 0.25, 0.01 and 15 (the
// same tessellation as a direct call with them), and the first pass discretised the edges
// with length 0.25 (the wing's copy of an equal pair takes the wake's 39 interior points).
TEST_F(KVTessModelBuildTest, DefaultParametersScaleWithTheModelSize)
{
  const KVBody<3> body = ctx().makeSolidBody(KV_CYLINDER, {0, 0, 0, 0, 0, 10, 2});
  const KVModel<3>& m = model({body});
  const KVTessModel tm(m, PyDict());
  const double scaled[3] = {0.25, 0.01, 15};
  kvo direct = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body.obj(), scaled, &direct));
  for (int e = 1; e <= body.nEdges(); ++e)
    EXPECT_EQ(kvtesstest::edgeParams(direct, e), kvtesstest::edgeParams(tm.tess_[0], e)) << e;
  EXPECT_EQ(kvtesstest::globalCount(direct), (int)tm.xyzs_.size());

  std::vector<KVBody<3>> waked = {box(0, 0, 0, 5, 10, 1), quad({5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0})};
  const KVModel<3>& wm = model(waked);
  const KVTessModel wtm(wm, PyDict());
  std::vector<double> tPos;
  waked[0].getEdges()[7].getAttribute(".tPos", tPos);
  ASSERT_EQ(39u, tPos.size());
  EXPECT_NEAR(0.25, tPos[0], 1e-12);
}

TEST_F(KVTessModelBuildTest, ListAndDictionaryConstructorsAgree)
{
  const KVModel<3>& m = model(wingAndWake());
  const KVTessModel fromList(m, std::vector<double>{0.05, 0.002, 20.0});
  PyDict dict;
  dict.fromJSON("{\"SurfaceMesher\": {\"Name\": \"Kelvane\", \"Tess_Params\": [0.05, 0.002, 20.0]}}");
  const KVTessModel fromDict(m, dict);
  EXPECT_EQ(fromList.xyzs_, fromDict.xyzs_);
  EXPECT_EQ(fromList.modelTopoType_, fromDict.modelTopoType_);
  EXPECT_EQ(fromList.modelTopoIndex_, fromDict.modelTopoIndex_);
  EXPECT_EQ(fromList.faceTriangles_, fromDict.faceTriangles_);
  EXPECT_EQ(fromList.faceTriangleNeighbors_, fromDict.faceTriangleNeighbors_);
}

TEST_F(KVTessModelBuildTest, SheetsOnlyAndRefusedModels)
{
  const KVModel<3>& sheets = model({quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0})});
  const KVTessModel tm(sheets, std::vector<double>{0.3, 0.01, 15});
  EXPECT_TRUE(tm.solidBodies_.empty());
  EXPECT_EQ(std::vector<int>{0}, tm.sheetBodies_);
  EXPECT_GT(tm.nTriangles_, 0);
  ASSERT_NO_FATAL_FAILURE(checkInvariants(tm));

  const KVNode<3> a(ctx(), {0, 0, 0}), b(ctx(), {1, 0, 0});
  const KVBody<3> wire(KVLoop<3>((KVEdge<3>(a, b), 1), KV_OPEN));
  const KVModel<3>& wired = model({box(0, 0, 0, 1, 1, 1), wire});
  EXPECT_KV_RAISES(KVTessModel(wired, std::vector<double>{0.3, 0.01, 15}), DeveloperException,
                   "Only expected solid and sheet bodies");
  EXPECT_KV_RAISES(KVTessModel(sheets, std::vector<double>{0.3, 0.01}), RuntimeException,
                   "\"Tess_Params\" must hold 3 values, [Maximum edge length, Max sag, Max angle], not 2");
  PyDict unknown;
  unknown.fromJSON("{\"SurfaceMesher\": {\"Name\": \"Kelvane\", \"Tess_Param\": [0.05, 0.002, 20.0]}}");
  EXPECT_NO_THROW(KVTessModel(sheets, unknown)); // construction reads only what it knows
  PyDict other;
  other.fromJSON("{\"SurfaceMesher\": {\"Name\": \"Delaunay\"}}");
  EXPECT_THROW(KVTessModel(sheets, other), VARNException);
}

// Limits the kernel refuses stop the construction with its status, and the message names
// the body, the face, the limit and the cap that refused them, and the "Tess_Params" the
// limits come from.
TEST_F(KVTessModelBuildTest, ARefusedTessellationNamesTheFaceTheLimitAndTheParameter)
{
  const KVModel<3>& m = model({box(0, 0, 0, 1, 1, 1)});
  try
  {
    KVTessModel tm(m, std::vector<double>{3e-4, 0, 0});
    ADD_FAILURE() << "built";
  }
  catch (const KelvaneException& e)
  {
    EXPECT_EQ(KV_RANGERR, e.status());
    const std::string text = e.message();
    for (const std::string part : {"Kelvane: Range error\n\nTessellating body 1: face 1: its loops and the maximum edge "
                                   "length 0.0003 need ",
                                   " points or more, above the 2000000 points a face may have\nThe limits are "
                                   "\"Tess_Params\" [0.0003, 0, 0] ([Maximum edge length, Max sag, Max angle]), the "
                                   "length and the sag times the model size 1."})
      EXPECT_NE(std::string::npos, text.find(part)) << text;
  }
}

// A point whose override names a model edge beyond the model's edges stops the
// construction with the index status, naming the body and vertex.
TEST_F(KVTessModelBuildTest, OverridesNamingNoModelEntityAreRefused)
{
  KVBody<3> sheet = quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  const double params[3] = {0.3, 0.01, 15};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(sheet.obj(), params, &tess));
  int np = 0, nt = 0;
  const double *xyz, *uv;
  const int *ptype, *pindex, *tris, *tric;
  ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  std::vector<int> kinds(ptype, ptype + np), indexes(pindex, pindex + np);
  ASSERT_LT(kinds.back(), 0);
  kinds.back() = 2;
  indexes.back() = -99;
  KVFace<3> face = sheet.getFaces()[0];
  face.addAttribute("->type", kinds);
  face.addAttribute("->index", indexes);
  const KVModel<3>& m = model({sheet});
  try
  {
    KVTessModel tm(m, std::vector<double>{0.3, 0.01, 15});
    ADD_FAILURE() << "built";
  }
  catch (const KelvaneException& e)
  {
    EXPECT_EQ(KV_INDEXERR, e.status());
    EXPECT_NE(std::string::npos, e.message().find("names no model entity")) << e.message();
  }
}

// The kernel tessellator's sub-dictionary knows "Tess_Params" only.
TEST(KVTessModelParams, CheckOfTheSurfaceMesherChoice)
{
  const KVTessModelParams& params = KVTessModelParams::params;
  EXPECT_EQ((std::vector<double>{0.025, 0.001, 15.0}), params.Tess_Params.defaultValue);
  PyDict good;
  good.fromJSON("{\"SurfaceMesher\": {\"Name\": \"Kelvane\", \"Tess_Params\": [0.05, 0.002, 20.0]}}");
  EXPECT_NO_THROW(good.checkInputs(params.SurfaceMesher));
  EXPECT_FALSE(good.has_key("SurfaceMesher"));
  PyDict unknown;
  unknown.fromJSON("{\"SurfaceMesher\": {\"Name\": \"Kelvane\", \"Tess_Param\": [0.05, 0.002, 20.0]}}");
  EXPECT_THROW(unknown.checkInputs(params.SurfaceMesher), UnknownInputsException);
  PyDict mistyped;
  mistyped.fromJSON("{\"SurfaceMesher\": {\"Tess_Params\": \"fine\"}}");
  EXPECT_THROW(mistyped.checkInputs(params.SurfaceMesher), DictValueTypeException);
  PyDict empty;
  EXPECT_NO_THROW(empty.checkInputs(params.SurfaceMesher));
}

} // namespace
