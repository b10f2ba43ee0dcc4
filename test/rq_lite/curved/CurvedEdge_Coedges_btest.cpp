// Tests of curved edges used by faces: the curves made from and shared with their
// coedges' surface curves, the split and merge of an edge with its coedges' pieces, the
// kill candidates and kills into a face or a loop, and the slit of an edge on a shared
// surface curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Curve;
using RQ::CurvedEdge;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

namespace
{

Interval Limits(CurvedEdge const* edge)
{
  Interval limits(9.0, -9.0);
  EXPECT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  return limits;
}

void ExpectPoint(Vector3D const& p, Vector3D const& expected)
{
  EXPECT_NEAR(p.X(), expected.X(), 1e-12);
  EXPECT_NEAR(p.Y(), expected.Y(), 1e-12);
  EXPECT_NEAR(p.Z(), expected.Z(), 1e-12);
}

} // namespace

namespace
{

// Two unit squares on the plane z = 0 sharing the edge from vertex 0 to vertex 1: the
// upper one (0, 1, 2, 3), whose use of the edge runs with it, and the lower one
// (0, 4, 5, 1), whose use runs against it; both uses on one surface curve.
struct SharedSide : RQTest::CurvedPlaneFaces
{
  RQ::CurvedFace* upper = nullptr;
  RQ::CurvedFace* lower = nullptr;
  RQ::EntityList<RQ::CurvedCoedge> upperCoedges;
  RQ::EntityList<RQ::CurvedCoedge> lowerCoedges;

  SharedSide()
    : CurvedPlaneFaces({RQ::Vector2D(0, 0), RQ::Vector2D(1, 0), RQ::Vector2D(1, 1), RQ::Vector2D(0, 1),
                        RQ::Vector2D(0, -1), RQ::Vector2D(1, -1)})
  {
    upper = Face({0, 1, 2, 3}, false, &upperCoedges);
    lower = Face({0, 4, 5, 1}, false, &lowerCoedges);
  }
  CurvedEdge* Edge() { return EdgeBetween(0, 1); }
  RQ::CurvedCoedge* UpperUse() { return upperCoedges[0]; }
  RQ::CurvedCoedge* LowerUse() { return lowerCoedges[3]; }
};

Interval SurfaceLimits(RQ::CurvedCoedge const* coedge)
{
  Interval limits(9.0, -9.0);
  EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
  return limits;
}

} // namespace

TEST(CurvedEdge, CurvesFromTheCoedgesSurfaceCurves)
{
  SharedSide side;
  CurvedEdge* const edge = side.Edge();
  RQ::SurfaceCurve* const shared = side.CurveBetween(0, 1);
  // The distinct surface curves of the uses, each once.
  RQ::EntityList<RQ::SurfaceCurve> used;
  edge->Inquire_SurfaceCurves(&used);
  ASSERT_EQ(used.Size(), 1);
  EXPECT_EQ(used[0], shared);
  // A new space curve of the first use's surface curve, over its limits.
  Curve* made = nullptr;
  unsigned char sense = 9;
  Interval interval;
  ASSERT_EQ(edge->Compute_Curve(&made, &sense, &interval), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, shared);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(interval, Interval(0.0, 1.0));
  Vector3D end;
  ASSERT_EQ(made->Evaluate(1.0, end), Error::No_errors);
  ExpectPoint(end, Vector3D(1.0, 0.0, 0.0));
  EXPECT_EQ(made->Delete(), Error::No_errors);
  // Made and attached in place of the line (which goes, bound by nothing once detached).
  ASSERT_EQ(edge->Detach_Curve(), Error::No_errors);
  ASSERT_EQ(edge->CreateAndAttach_Curve(), Error::No_errors);
  ASSERT_NE(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(edge->Inquire_Curve(nullptr)), nullptr);
  EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  // Sharing the lower use's curve: that use runs against the edge and against its curve,
  // so the edge runs with the curve.
  ASSERT_EQ(edge->Share_SurfaceCurve(side.LowerUse()), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(&sense), shared);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  // Still used by a coedge: nothing to adjust, nothing logged.
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(edge->Adjust_SharedCurve(nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), shared);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CurvedEdge, SharedCurveThatNoCoedgeUsesIsReplaced)
{
  SharedSide side;
  CurvedEdge* const edge = side.Edge();
  RQ::SurfaceCurve* const shared = side.CurveBetween(0, 1);
  ASSERT_EQ(edge->Share_SurfaceCurve(nullptr), Error::No_errors);
  ASSERT_EQ(edge->Inquire_Curve(nullptr), shared);
  // Both uses move to another surface curve of the same side: the edge follows it.
  RQ::PSpaceCurve* other = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(side.plane, RQ::Vector2D(0, 0), RQ::Vector2D(1, 0), &other),
            Error::No_errors);
  ASSERT_EQ(side.UpperUse()->Attach_SurfaceCurve(other, 0, nullptr), Error::No_errors);
  ASSERT_EQ(side.LowerUse()->Attach_SurfaceCurve(other, 1, nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(edge->Adjust_SharedCurve(nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), other);
  EXPECT_EQ(log.Texts("info"), std::vector<std::string>{std::string("CurvedEdge::Adjust_SharedCurve:  Detaching ") +
                                                        other->Inquire_Description() + " from Curved Edge\n"});
  // No use has a surface curve any more: the edge gets a space curve of its own.
  ASSERT_EQ(side.UpperUse()->Detach_SurfaceCurve(), Error::No_errors);
  ASSERT_EQ(side.LowerUse()->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(edge->Adjust_SharedCurve(nullptr), Error::No_errors);
  unsigned char sense = 9;
  Curve const* const own = edge->Inquire_Curve(&sense);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(own), nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
}

TEST(CurvedEdge, SplitAndMergeCarryTheCoedgesSurfaceCurves)
{
  SharedSide side;
  CurvedEdge* const edge = side.Edge();
  CurvedEdge* made = nullptr;
  CurvedVertex* vertex = nullptr;
  ASSERT_EQ(edge->Euler_Split(false, 0.25, Vector3D(0.25, 0.0, 0.0), &made, &vertex), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Limits(edge), Interval(0.0, 0.25));
  EXPECT_EQ(Limits(made), Interval(0.25, 1.0));
  // Each old use keeps the piece of the surface curve along this edge, its neighbour on
  // the new edge takes the rest.
  RQ::CurvedCoedge* const upper = side.UpperUse();
  RQ::CurvedCoedge* const lower = side.LowerUse();
  EXPECT_EQ(SurfaceLimits(upper), Interval(0.0, 0.25));
  EXPECT_EQ(SurfaceLimits(lower), Interval(0.0, 0.25));
  ASSERT_EQ(upper->Inquire_NextInLoop()->Inquire_Edge(), made);
  ASSERT_EQ(lower->Inquire_PrevInLoop()->Inquire_Edge(), made);
  EXPECT_EQ(SurfaceLimits(upper->Inquire_NextInLoop()), Interval(0.25, 1.0));
  EXPECT_EQ(SurfaceLimits(lower->Inquire_PrevInLoop()), Interval(0.25, 1.0));
  EXPECT_EQ(upper->Inquire_NextInLoop()->Inquire_SurfaceCurve(nullptr), side.CurveBetween(0, 1));
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(made->Check_Integrity(0, nullptr), Error::No_errors);
  // The two pieces join again at the new vertex.
  ASSERT_TRUE(vertex->Euler_Inquire_Merge_Edges_Candidate());
  ASSERT_EQ(vertex->Euler_Merge_Edges(made), Error::No_errors);
  EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
  EXPECT_EQ(SurfaceLimits(upper), Interval(0.0, 1.0));
  EXPECT_EQ(SurfaceLimits(lower), Interval(0.0, 1.0));
  EXPECT_EQ(upper->Inquire_NextInLoop()->Inquire_StartVertex(), side.vertices[1]);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(CurvedEdge, KillWithFaceNeedsOneSurfaceCurveAndOneSurface)
{
  {
    SharedSide side;
    CurvedEdge* const edge = side.Edge();
    EXPECT_TRUE(edge->Euler_Inquire_Kill_WithFace_Candidate(false));
    // Two uses in different loops do not make a loop.
    EXPECT_FALSE(edge->Euler_Inquire_Kill_AndMakeLoop_Candidate(false));
    // The lower face swallowed by the upper one.
    ASSERT_EQ(edge->Euler_Kill_WithFace(side.lower), Error::No_errors);
    int faces = 0;
    side.model->Inquire_Faces(nullptr, &faces);
    EXPECT_EQ(faces, 1);
    int coedges = 0;
    side.upper->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(coedges, 6);
  }
  {
    // The lower use on a surface curve of its own.
    SharedSide side;
    RQ::PSpaceCurve* other = nullptr;
    ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(side.plane, RQ::Vector2D(0, 0), RQ::Vector2D(1, 0), &other),
              Error::No_errors);
    ASSERT_EQ(side.LowerUse()->Attach_SurfaceCurve(other, 1, nullptr), Error::No_errors);
    EXPECT_FALSE(side.Edge()->Euler_Inquire_Kill_WithFace_Candidate(false));
  }
  {
    // The lower face reversed against the plane.
    SharedSide side;
    ASSERT_EQ(side.lower->Attach_Surface(side.plane, 1), Error::No_errors);
    EXPECT_FALSE(side.Edge()->Euler_Inquire_Kill_WithFace_Candidate(false));
  }
}

TEST(CurvedEdge, SpikeOfAnInnerLoopIsKilledIntoTwoLoops)
{
  // A square face with an inner loop that runs out along the edge from vertex 4 to vertex
  // 5 and back: both uses on its surface curve, one each way.
  RQTest::CurvedPlaneFaces scene({RQ::Vector2D(0, 0), RQ::Vector2D(3, 0), RQ::Vector2D(3, 3), RQ::Vector2D(0, 3),
                                  RQ::Vector2D(1, 1), RQ::Vector2D(2, 2)});
  RQ::CurvedFace* const face = scene.Face({0, 1, 2, 3});
  CurvedEdge* const spike = scene.EdgeBetween(4, 5);
  RQ::EntityList<CurvedEdge> edges;
  edges.Append(spike);
  edges.Append(spike);
  RQ::Array<unsigned char> senses;
  senses.Append(0);
  senses.Append(1);
  RQ::EntityList<RQ::SurfaceCurve> curves;
  curves.Append(scene.CurveBetween(4, 5));
  curves.Append(scene.CurveBetween(4, 5));
  RQ::CurvedLoop* inner = nullptr;
  ASSERT_EQ(RQ::CurvedLoop::Op_Create(face, false, &edges, &senses, nullptr, &curves, nullptr, &senses, &inner,
                                      nullptr),
            Error::No_errors);
  // Neighbouring uses: a candidate only when singular loops may result.
  EXPECT_TRUE(spike->Euler_Inquire_Kill_AndMakeLoop_Candidate(true));
  EXPECT_FALSE(spike->Euler_Inquire_Kill_AndMakeLoop_Candidate(false));
  EXPECT_FALSE(spike->Euler_Inquire_Kill_WithFace_Candidate(true));
  RQ::Loop* made = nullptr;
  ASSERT_EQ(spike->Euler_Kill_AndMakeLoop(false, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Inquire_Singular());
  EXPECT_TRUE(inner->Inquire_Singular());
  int loops = 0;
  face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 3);
  int count = 0;
  scene.model->Inquire_Edges(nullptr, &count);
  EXPECT_EQ(count, 4);
}

TEST(CurvedEdge, SlittingAnEdgeOnASharedSurfaceCurve)
{
  SharedSide side;
  CurvedEdge* const edge = side.Edge();
  RQ::SurfaceCurve* const shared = side.CurveBetween(0, 1);
  ASSERT_EQ(edge->Share_SurfaceCurve(nullptr), Error::No_errors);
  // The new edge of a slit, not used by any face yet.
  CurvedEdge* const other =
    RQTest::CurvedWireScene::Edge(nullptr, side.vertices[0], side.vertices[1], nullptr, 0, nullptr);
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(edge->Op_Slit_Geometry(other), Error::No_errors);
  // This edge's coedges still use the surface curve; the new edge, used by none, gets a
  // space curve of its own with the same sense and limits.
  EXPECT_EQ(edge->Inquire_Curve(nullptr), shared);
  unsigned char sense = 9;
  Curve const* const own = other->Inquire_Curve(&sense);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(RQ::SurfaceCurve::Downcast(own), nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(Limits(other), Interval(0.0, 1.0));
  EXPECT_EQ(log.Texts("info").size(), 1u);
  EXPECT_EQ(other->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(CurvedEdge, PiecesOnDifferentSurfaceCurvesDoNotMergeBack)
{
  SharedSide side;
  CurvedEdge* const edge = side.Edge();
  CurvedEdge* made = nullptr;
  CurvedVertex* vertex = nullptr;
  ASSERT_EQ(edge->Euler_Split(false, 0.5, Vector3D(0.5, 0.0, 0.0), &made, &vertex), Error::No_errors);
  // The upper use of this half moves to a surface curve of its own.
  RQ::PSpaceCurve* other = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(side.plane, RQ::Vector2D(0, 0), RQ::Vector2D(0.5, 0), &other),
            Error::No_errors);
  ASSERT_EQ(side.UpperUse()->Attach_SurfaceCurve(other, 0, nullptr), Error::No_errors);
  EXPECT_FALSE(vertex->Euler_Inquire_Merge_Edges_Candidate());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(vertex->Euler_Merge_Edges(made), Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CurvedVertex::Euler_Merge_Edges:  Pairs of Edges or "
                                                         "Coedges are not joinable based on geometry restrictions!\n"});
  // Nothing changed.
  int edges = 0;
  side.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 8);
  EXPECT_EQ(Limits(made), Interval(0.5, 1.0));
}
