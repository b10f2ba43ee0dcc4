// Tests of the curved loop: identity, the chaining check of loop creation and its
// messages, per-edge lists that do not match the edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Array;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedLoop;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Vector3D;
using RQTest::CurvedWireScene;

namespace
{

// The wire square A(0,0,0) B(1,0,0) C(1,1,0) D(0,1,0) with the edges AB, BC, CD and DA.
struct Square
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  std::vector<CurvedEdge*> e;

  Square()
  {
    for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)})
      v.push_back(scene.Vertex(p));
    for (int i = 0; i < 4; i++)
      e.push_back(CurvedWireScene::Segment(v[i], v[(i + 1) % 4]));
  }

  int CoedgeCount() const
  {
    int total = 0;
    for (CurvedEdge* edge : e)
    {
      int count = 0;
      edge->Inquire_Coedges(nullptr, &count);
      total += count;
    }
    return total;
  }
};

std::string Vertex_Line(CurvedVertex const* a, CurvedVertex const* b)
{
  return RQ::CharString::Sprintf("\tVertex %p %s !=\n\tVertex %p %s\n", static_cast<void const*>(a),
                                 a->Inquire_Point().ToCharString().ConstData(), static_cast<void const*>(b),
                                 b->Inquire_Point().ToCharString().ConstData())
    .ConstData();
}

} // namespace

TEST(CurvedLoop, IsTheCurvedFamilysLoop)
{
  RQ::Loop* const loop = RQ::CurvedTopologyFactory::Instance()->Construct_Loop();
  ASSERT_NE(loop, nullptr);
  CurvedLoop* const curved = CurvedLoop::Downcast(loop);
  ASSERT_EQ(curved, loop);
  EXPECT_STREQ(curved->Inquire_ClassID().Inquire_Description(), "CurvedLoop");
  EXPECT_TRUE(curved->Is_InClassID(RQ::Loop::Static_ClassID()));
  EXPECT_STREQ(curved->Inquire_Description(), "Curved Loop");
  EXPECT_TRUE(curved->Is_CurvedTopology());
  EXPECT_EQ(curved->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  EXPECT_EQ(curved->Inquire_Face(), nullptr);
  EXPECT_EQ(curved->Inquire_FirstCoedge(), nullptr);
  EXPECT_EQ(curved->Delete(), Error::No_errors);
}

// Uses that do not chain are refused before anything is made: 3074, the two lines naming
// the start vertex of the first use that does not follow and the end vertex before it.
TEST(CurvedLoop, UsesThatDoNotChainAreRefusedBeforeAnythingIsMade)
{
  struct Case
  {
    char const* name;
    std::vector<int> edges;
    std::vector<unsigned char> orientations;
    int start; // the vertex reported as the use's start
    int end;   // the vertex reported as the previous use's end
  };
  std::vector<Case> const cases = {
    {"out of order", {0, 2, 1, 3}, {0, 0, 0, 0}, 2, 1},
    {"open at the closing pair", {0, 1, 2}, {0, 0, 0}, 0, 3},
    {"one edge run backwards", {0, 1, 2, 3}, {0, 1, 0, 0}, 2, 1},
    {"all run backwards in forward order", {0, 1, 2, 3}, {1, 1, 1, 1}, 1, 3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Square square;
    EntityList<CurvedEdge> edges;
    EntityList<RQ::SurfaceCurve> curves;
    Array<unsigned char> orientations;
    for (size_t i = 0; i < c.edges.size(); i++)
    {
      edges.Append(square.e[c.edges[i]]);
      curves.Append(nullptr);
      orientations.Append(c.orientations[i]);
    }
    EntityList<CurvedCoedge> created;
    created.Append(nullptr);
    CurvedLoop* loop = nullptr;
    RQTest::RecordingErrorHandler recorder;
    EXPECT_EQ(CurvedLoop::Op_Create(nullptr, true, &edges, &orientations, nullptr, &curves, nullptr, nullptr, &loop,
                                    &created),
              Error::Invalid_topology);
    EXPECT_EQ(loop, nullptr);
    EXPECT_EQ(created.Size(), 0);
    EXPECT_EQ(square.CoedgeCount(), 0);
    std::vector<std::string> const expected = {"CurvedLoop::Op_Create:  oriented edges do not share vertices!!!\n",
                                               Vertex_Line(square.v[c.start], square.v[c.end])};
    EXPECT_EQ(recorder.Texts("error"), expected);
  }
}

// Per-edge lists of another length than the edges are refused with 2089, nothing made.
TEST(CurvedLoop, ListsOfAnotherLengthThanTheEdgesAreRefused)
{
  Square square;
  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  EntityList<RQ::SurfaceCurve> curves;
  for (CurvedEdge* edge : square.e)
  {
    edges.Append(edge);
    orientations.Append(0);
    curves.Append(nullptr);
  }
  EntityList<RQ::SurfaceCurve> shortCurves = curves;
  shortCurves.Remove(0);
  Array<unsigned char> shortOrientations = orientations;
  shortOrientations.Remove(0);
  Array<RQ::Interval> oneInterval;
  oneInterval.Append(RQ::Interval(0.0, 1.0));
  struct Case
  {
    char const* name;
    Array<unsigned char> const* orientations;
    EntityList<RQ::SurfaceCurve> const* curves;
    Array<RQ::Interval> const* intervals;
  };
  for (Case const& c : {Case{"orientations", &shortOrientations, &curves, nullptr},
                        Case{"surface curves", &orientations, &shortCurves, nullptr},
                        Case{"no surface curves", &orientations, nullptr, nullptr},
                        Case{"intervals", &orientations, &curves, &oneInterval}})
  {
    SCOPED_TRACE(c.name);
    CurvedLoop* loop = nullptr;
    EXPECT_EQ(CurvedLoop::Op_Create(nullptr, true, &edges, c.orientations, nullptr, c.curves, c.intervals, nullptr,
                                    &loop, nullptr),
              Error::Invalid_specification);
    EXPECT_EQ(loop, nullptr);
    EXPECT_EQ(square.CoedgeCount(), 0);
  }
}
