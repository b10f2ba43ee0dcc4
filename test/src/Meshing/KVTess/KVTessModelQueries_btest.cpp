// Queries of the tessellated model: the triangle-side tables over a hand-made vertex set,
// owners of vertices, the triangle maps, the tessellation of a body, and the curvature
// dump (its format on a hand-made tessellation, singular points and an unopenable file).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../Kelvane/KVWrapTestTools.h"
#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

class KVTessModelQueryTest : public kvtesstest::ModelTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ModelTest::SetUp());
    tm = std::make_unique<KVTessModel>(model({box(0, 0, 0, 1, 1, 1)}), std::vector<double>{0.5, 0.01, 15});
  }
  void TearDown() override
  {
    tm.reset();
    ModelTest::TearDown();
  }
  // Vertices: 0 node 1, 1 node 2, 2 a point of edge 1, 3 a face point, 4 node 3, 5 and 6
  // points of edge 2; edge 1 joins nodes 1 and 2, edge 2 nodes 2 and 3.
  void handMade()
  {
    tm->modelTopoType_ = {0, 0, 2, -1, 0, 2, 3};
    tm->modelTopoIndex_ = {1, 2, 1, 1, 3, 2, 2};
    tm->xyzs_.assign(7, {{0, 0, 0}});
    tm->edgeNodes_ = {{1, 2}, {2, 3}};
    tm->nodePairEdge_ = {{{1, 2}, 0}, {{2, 3}, 1}};
  }
  std::string read(const std::string& name)
  {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<KVTessModel> tm;
};

TEST_F(KVTessModelQueryTest, TriangleSideTables)
{
  handMade();
  enum Outcome { Edge, NoPair, Fails, Outside };
  struct Case { int a, b; bool onEdge; Outcome outcome; int edge; };
  const std::vector<Case> cases = {
    {0, 1, true, Edge, 0},     // two nodes an edge joins
    {0, 4, false, NoPair, 0},  // two nodes no edge joins
    {0, 2, true, Edge, 0},     // an end node and its edge's point
    {2, 0, true, Edge, 0},
    {4, 2, false, Fails, 0},   // a node that does not end the edge
    {5, 6, true, Edge, 1},     // two points of one edge
    {2, 5, false, Fails, 0},   // points of two edges
    {0, 3, false, Fails, 0},   // into a face
    {3, 0, false, Fails, 0},
    {0, 7, false, Outside, 0}, // beyond the vertices
  };
  for (const Case& c : cases)
    for (int seg = 0; seg < 3; ++seg)
    {
      // Side seg joins corners (1, 2), (2, 0), (0, 1).
      std::array<int, 3> tri = {{-5, -5, -5}};
      const int corners[3][2] = {{1, 2}, {2, 0}, {0, 1}};
      tri[corners[seg][0]] = c.a;
      tri[corners[seg][1]] = c.b;
      EXPECT_EQ(c.onEdge, tm->isEdgeSegment(tri, seg)) << c.a << " " << c.b;
      switch (c.outcome)
      {
      case Edge:
        EXPECT_EQ(c.edge, tm->getEdgeIndexFromSegment(tri, seg));
        break;
      case NoPair:
        try
        {
          tm->getEdgeIndexFromSegment(tri, seg);
          ADD_FAILURE() << "no edge joins " << c.a << " " << c.b;
        }
        catch (const std::out_of_range& e)
        {
          EXPECT_STREQ("map::at", e.what());
        }
        break;
      case Fails:
        EXPECT_KV_RAISES(tm->getEdgeIndexFromSegment(tri, seg), AssertionException, assertion("false"));
        break;
      case Outside:
        EXPECT_KV_RAISES(tm->getEdgeIndexFromSegment(tri, seg), AssertionException,
                         assertion("segIndex[0] < (int)xyzs_.size() && segIndex[1] < (int)xyzs_.size()"));
        break;
      }
    }
  const std::array<int, 3> tri = {{0, 1, 2}};
  for (int seg : {-1, 3})
  {
    EXPECT_KV_RAISES(tm->isEdgeSegment(tri, seg), AssertionException, assertion("seg >= 0 && seg < 3"));
    EXPECT_KV_RAISES(tm->getEdgeIndexFromSegment(tri, seg), AssertionException, assertion("seg >= 0 && seg < 3"));
  }
}

TEST_F(KVTessModelQueryTest, OwnersOfVertices)
{
  handMade();
  EXPECT_EQ(tm->modelNodes_[1].obj(), tm->modelTopoFromVertex(1).obj());
  EXPECT_EQ(tm->modelEdges_[1].obj(), tm->modelTopoFromVertex(6).obj());
  EXPECT_EQ(tm->modelFaces_[0].obj(), tm->modelTopoFromVertex(3).obj());
  EXPECT_TRUE(tm->isEdgeFromVertex(5));
  EXPECT_FALSE(tm->isEdgeFromVertex(0));
  EXPECT_FALSE(tm->isEdgeFromVertex(3));
  EXPECT_KV_RAISES(tm->modelTopoFromVertex(7), AssertionException, assertion("i < modelTopoIndex_.size()"));
  EXPECT_KV_RAISES(tm->isEdgeFromVertex(7), AssertionException, assertion("i < modelTopoIndex_.size()"));
}

TEST_F(KVTessModelQueryTest, TriangleMapsAndTessellations)
{
  const std::map<UniqueElem, int> index = tm->mapFaceTriangles();
  const std::map<UniqueElem, std::array<int, 3>> nodes = tm->mapFaceTriangleNodes();
  EXPECT_EQ((std::size_t)tm->nTriangles_, index.size());
  EXPECT_EQ((std::size_t)tm->nTriangles_, nodes.size());
  for (const auto& face : tm->faceTriangles_[0])
    for (std::size_t t = 0; t < face.size(); ++t)
    {
      const std::array<int, 3> turned = {{face[t][2], face[t][0], face[t][1]}};
      EXPECT_EQ((int)t, index.at(UniqueElem(eTriangle, turned)));
      EXPECT_EQ(face[t], nodes.at(UniqueElem(eTriangle, turned)));
    }

  const std::vector<KVBody<3>> bodies = tm->model_.getBodies();
  EXPECT_EQ(tm->tess_[0], tm->getTessKvo(bodies[0].obj()));
  const KVBody<3> other = box(2, 0, 0, 1, 1, 1);
  EXPECT_KV_RAISES(tm->getTessKvo(other.obj()), DeveloperException, "Could not find tessellation!");
}

// A square face body tessellated by hand into 2 triangles over 4 points: one zone of 4
// points with their curvature lines and 2 triangles, byte for byte.
TEST_F(KVTessModelQueryTest, CurvatureDumpFormat)
{
  const KVBody<3> square = quad({0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
  KVTessModel sq(model({square}), std::vector<double>{0.5, 0.01, 15});
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_initTessBody(square.obj(), &tess));
  const std::vector<KVEdge<3>> edges = square.getEdges();
  for (std::size_t e = 0; e < edges.size(); ++e)
  {
    const std::vector<KVNode<3>> ends = edges[e].getNodes();
    const double xyz[6] = {ends[0][0], ends[0][1], ends[0][2], ends[1][0], ends[1][1], ends[1][2]};
    const double t[2] = {edges[e].getParamRange()[0], edges[e].getParamRange()[1]};
    ASSERT_EQ(KV_SUCCESS, KV_setTessEdge(tess, (int)e + 1, 2, xyz, t));
  }
  const double xyz[12] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
  const double uv[8] = {0, 0, 2, 0, 2, 1, 0, 1};
  const int tris[6] = {1, 2, 3, 1, 3, 4};
  ASSERT_EQ(KV_SUCCESS, KV_setTessFace(tess, 1, 4, xyz, uv, 2, tris));
  int state = 0, n = 0;
  kvo owner = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_statusTessBody(tess, &owner, &state, &n));
  sq.tess_[0] = tess;

  const varntest::ScratchFolder folder("kvtess_curvature_btest");
  const std::string file = folder.file("square_curvature.dat");
  testing::internal::CaptureStdout();
  sq.outputTecplot(file);
  EXPECT_EQ("Writing " + file + "\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(read(std::string(KVTESS_TEST_DIR) + "/square_curvature.dat"), read(file));
}

// The poles of a sphere have no principal directions: their curvature lines are zeros.
// A file that cannot be opened is refused by name.
TEST_F(KVTessModelQueryTest, CurvatureDumpOfSingularPointsAndUnopenableFiles)
{
  const KVTessModel sphere(model({ctx().makeSolidBody(KV_SPHERE, {0, 0, 0, 1})}), std::vector<double>{0.25, 0.02, 20});
  const varntest::ScratchFolder folder("kvtess_curvature_btest");
  const std::string file = folder.file("sphere_curvature.dat");
  testing::internal::CaptureStdout();
  sphere.outputTecplot(file);
  testing::internal::GetCapturedStdout();
  std::istringstream text(read(file));
  std::string line;
  int zeros = 0, lines = 0;
  const std::string zero = "0.00000000000000e+00";
  std::string allZero = zero;
  for (int i = 1; i < 8; ++i)
    allZero += " " + zero;
  while (std::getline(text, line))
  {
    ++lines;
    zeros += line == allZero;
  }
  EXPECT_EQ(2, zeros);
  EXPECT_GT(lines, 100);

  const std::string name = "no_such_folder/curvature.dat";
  EXPECT_KV_RAISES(sphere.outputTecplot(name), RuntimeException,
                   "Cannot open the curvature file \"no_such_folder/curvature.dat\"");
}

} // namespace
