// Orientation of the curves of a curved loop: edges whose curves (and coedges' surface
// curves) run against the loop are turned round and their vertices recomputed, the first
// two coedges are judged together, squared joint gaps are compared with the large
// same-point tolerance itself, and loops without two coedges or without geometry.
#include "rq/operations/CurvedLoopRepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "SurfaceRepairTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/ObjectTestEntities.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedLoop;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Count;
using RQTest::CurvedParameterFaceScene;

namespace
{

char const* const ReverseText = "Edge_Reverse_Geometry:  Reversing orientation of support Geometry\n";

// The plane z = 0 with (u,v) = (x,y).
RQ::Surface* New_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

Vector3D Point(Vector2D const& uv)
{
  return Vector3D(uv.U(), uv.V(), 0.0);
}

double Distance(Vector3D const& a, Vector3D const& b)
{
  Vector3D d = a;
  d -= b;
  return std::sqrt(d.SquaredMagnitude());
}

// Gives the coedge's edge a curve, and the coedge a surface curve, that run from the
// coedge's end corner to its start corner while both senses still say "along" (the
// replaced geometry goes with its last binding).
void Draw_Backwards(CurvedParameterFaceScene& scene, CurvedCoedge* coedge, Vector2D const& from, Vector2D const& to)
{
  CurvedEdge* const edge = coedge->Inquire_Edge();
  ASSERT_EQ(edge->Detach_Curve(), Error::No_errors);
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Point(to), Point(from), 0.0, &line), Error::No_errors);
  ASSERT_EQ(edge->Attach_Curve(line, 0, nullptr), Error::No_errors);

  ASSERT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
  RQ::PSpaceCurve* segment = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(scene.face->Inquire_Surface(nullptr), to, from, &segment),
            Error::No_errors);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(segment, 0, nullptr), Error::No_errors);
}

// The start and end of a curve in the direction its sense gives (0: low to high).
void Ends(RQ::Curve const* curve, Interval const& limits, unsigned char sense, Vector3D* ends)
{
  ASSERT_EQ(curve->Evaluate(limits.Min(), ends[sense == 0 ? 0 : 1]), Error::No_errors);
  ASSERT_EQ(curve->Evaluate(limits.Max(), ends[sense == 0 ? 1 : 0]), Error::No_errors);
}

// Expects the edge curve and the surface curve of the coedge to run from `from` to `to`.
void Expect_Along(CurvedCoedge const* coedge, Vector2D const& from, Vector2D const& to)
{
  CurvedEdge const* const edge = coedge->Inquire_Edge();
  unsigned char curveSense = 0;
  RQ::Curve const* const curve = edge->Inquire_Curve(&curveSense);
  ASSERT_NE(curve, nullptr);
  Interval limits;
  ASSERT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  Vector3D ends[2];
  // Along the coedge: the curve's sense relative to the edge, the coedge's to the edge.
  Ends(curve, limits, (curveSense != 0) == (coedge->Inquire_Orientation() != 0) ? 0 : 1, ends);
  EXPECT_LT(Distance(ends[0], Point(from)), 1e-12);
  EXPECT_LT(Distance(ends[1], Point(to)), 1e-12);

  unsigned char segmentSense = 0;
  RQ::SurfaceCurve const* const segment = coedge->Inquire_SurfaceCurve(&segmentSense);
  ASSERT_NE(segment, nullptr);
  ASSERT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
  Ends(segment, limits, segmentSense, ends);
  EXPECT_LT(Distance(ends[0], Point(from)), 1e-12);
  EXPECT_LT(Distance(ends[1], Point(to)), 1e-12);
}

class CurvedLoopRepairTest : public RQTest::GeometryRepairTest
{
};

} // namespace

TEST_F(CurvedLoopRepairTest, CurvesRunningAgainstTheLoopAreTurnedAndTheRestIsLeftAlone)
{
  // A unit square; the coedges listed are drawn backwards before the repair.
  struct Case
  {
    char const* name;
    std::vector<int> backwards;
  };
  std::vector<Case> const cases{
    {"none", {}},
    {"first (its start meets the second's start)", {0}},
    {"second", {1}},
    {"first and second", {0, 1}},
    {"third", {2}},
    {"last", {3}},
    {"second and fourth", {1, 3}},
  };
  std::vector<Vector2D> const corners{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
    ASSERT_NE(loop, nullptr);
    for (int i : c.backwards)
      Draw_Backwards(scene, coedges[i], corners[i], corners[(i + 1) % 4]);
    messages.Forget();

    EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::No_errors);
    EXPECT_EQ(Count(messages.Texts("info"), ReverseText), static_cast<int>(c.backwards.size()));
    for (int i = 0; i < 4; ++i)
    {
      SCOPED_TRACE(i);
      Expect_Along(coedges[i], corners[i], corners[(i + 1) % 4]);
    }
  }
}

TEST_F(CurvedLoopRepairTest, TwoCoedgeLoopTurnsOnlyABackwardSecondCoedge)
{
  struct Case
  {
    bool secondBackwards;
    int reversals;
  };
  for (Case const c : {Case{false, 0}, Case{true, 1}})
  {
    SCOPED_TRACE(c.secondBackwards);
    std::vector<Vector2D> const corners{{0.0, 0.0}, {2.0, 1.0}};
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
    ASSERT_NE(loop, nullptr);
    if (c.secondBackwards)
      Draw_Backwards(scene, coedges[1], corners[1], corners[0]);
    messages.Forget();
    EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::No_errors);
    EXPECT_EQ(Count(messages.Texts("info"), ReverseText), c.reversals);
    Expect_Along(coedges[0], corners[0], corners[1]);
    Expect_Along(coedges[1], corners[1], corners[0]);
  }
}

TEST_F(CurvedLoopRepairTest, TurnedEdgeGetsItsVerticesRecomputed)
{
  std::vector<Vector2D> const corners{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<CurvedCoedge> coedges;
  CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
  ASSERT_NE(loop, nullptr);
  Draw_Backwards(scene, coedges[2], corners[2], corners[3]);
  // Both vertices of the backward edge stand off their corners.
  RQ::CurvedVertex* const start = coedges[2]->Inquire_StartVertex();
  RQ::CurvedVertex* const end = coedges[2]->Inquire_EndVertex();
  ASSERT_EQ(start->Assign_Point(Vector3D(1.0, 1.0, 0.5)), Error::No_errors);
  ASSERT_EQ(end->Assign_Point(Vector3D(0.0, 1.0, -0.5)), Error::No_errors);

  EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::No_errors);
  // Each point is the mean of the curve ends that meet there: the corners again.
  EXPECT_LT(Distance(start->Inquire_Point(), Point(corners[2])), 1e-12);
  EXPECT_LT(Distance(end->Inquire_Point(), Point(corners[3])), 1e-12);
  Expect_Along(coedges[2], corners[2], corners[3]);
}

TEST_F(CurvedLoopRepairTest, SquaredJointGapUpToTheToleranceCountsAsClosed)
{
  // A quadrilateral with a short side of length L drawn backwards, second (the first
  // joint) or third (a joint of the walk): the gap before it is L. The gap is open only
  // when L squared exceeds the tolerance itself, here 0.25, so a gap of 0.4 (above the
  // tolerance, its square below) and one whose square equals the tolerance both count as
  // closed.
  struct Case
  {
    int side;
    double length;
    int reversals;
  };
  std::vector<Case> const cases{{1, 0.4, 0}, {1, 0.5, 0}, {1, 0.51, 1}, {2, 0.4, 0}, {2, 0.5, 0}, {2, 0.51, 1}};
  double const modelSize = RQ::Tolerance::GetModelSize();
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.length));
    std::vector<Vector2D> const corners =
      c.side == 1 ? std::vector<Vector2D>{{0.0, 0.0}, {1.0, 0.0}, {1.0, c.length}, {0.0, 1.0}}
                  : std::vector<Vector2D>{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {1.0 - c.length, 1.0}};
    Vector2D const& from = corners[c.side];
    Vector2D const& to = corners[c.side + 1];
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
    ASSERT_NE(loop, nullptr);
    Draw_Backwards(scene, coedges[c.side], from, to);
    messages.Forget();
    RQ::Tolerance::SetModelSize(0.25 * RQ::Tolerance::GetLargeSamePoint_Ratio());
    ASSERT_EQ(RQ::Tolerance::GetLargeSamePoint(), 0.25);
    Error const error = CurvedLoopRepair::Orient_Curves(loop);
    RQ::Tolerance::SetModelSize(modelSize);
    EXPECT_EQ(error, Error::No_errors);
    EXPECT_EQ(Count(messages.Texts("info"), ReverseText), c.reversals);
    if (c.reversals == 1)
      Expect_Along(coedges[c.side], from, to);
    else
      Expect_Along(coedges[c.side], to, from);
  }
}

TEST_F(CurvedLoopRepairTest, LoopsWithoutTwoCoedgesAreLeftAlone)
{
  CurvedParameterFaceScene scene(New_Plane());
  CurvedLoop* const singular = scene.Add_SingularLoop(Vector2D(0.5, 0.5));
  ASSERT_NE(singular, nullptr);
  messages.Forget();
  EXPECT_EQ(CurvedLoopRepair::Orient_Curves(singular), Error::No_errors);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CurvedLoopRepairTest, CoedgeWithoutAnyGeometryIsMissingGeometry)
{
  // The failing coedge is one of the first two, or one further along the loop.
  for (int bare : {1, 2})
  {
    SCOPED_TRACE(bare);
    std::vector<Vector2D> const corners{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
    CurvedParameterFaceScene scene(New_Plane());
    EntityList<CurvedCoedge> coedges;
    CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
    ASSERT_NE(loop, nullptr);
    CurvedEdge* const edge = coedges[bare]->Inquire_Edge();
    ASSERT_EQ(edge->Detach_Curve(), Error::No_errors);
    ASSERT_EQ(coedges[bare]->Detach_SurfaceCurve(), Error::No_errors);
    EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::Missing_geometry);
  }
}

TEST_F(CurvedLoopRepairTest, CoedgeWithoutEdgeCurveIsJudgedByItsSurfaceCurve)
{
  // The second coedge's edge has no curve and its surface curve runs backwards: only the
  // surface curve can be turned.
  std::vector<Vector2D> const corners{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
  CurvedParameterFaceScene scene(New_Plane());
  EntityList<CurvedCoedge> coedges;
  CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
  ASSERT_NE(loop, nullptr);
  Draw_Backwards(scene, coedges[1], corners[1], corners[2]);
  CurvedEdge* const edge = coedges[1]->Inquire_Edge();
  ASSERT_EQ(edge->Detach_Curve(), Error::No_errors);
  messages.Forget();

  EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::No_errors);
  EXPECT_EQ(Count(messages.Texts("info"), ReverseText), 1);
  unsigned char sense = 0;
  RQ::SurfaceCurve const* const segment = coedges[1]->Inquire_SurfaceCurve(&sense);
  ASSERT_NE(segment, nullptr);
  Interval limits;
  ASSERT_EQ(coedges[1]->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
  Vector3D ends[2];
  Ends(segment, limits, sense, ends);
  EXPECT_LT(Distance(ends[0], Point(corners[1])), 1e-12);
  EXPECT_LT(Distance(ends[1], Point(corners[2])), 1e-12);
}

TEST_F(CurvedLoopRepairTest, CurveLeftOffByAFailedReversalIsNotLeftBehind)
{
  // The third side of the unit square runs backwards; taking its curve (or its coedge's
  // surface curve) off is refused by a change event answered with an error. The curve
  // stays off, and once the model is gone nothing may still hold it.
  struct Case
  {
    char const* name;
    bool edgeRefuses; // else the coedge refuses, and its surface curve is the one left off
  } const cases[] = {
    {"the edge refuses", true},
    {"the coedge refuses", false},
  };
  std::vector<Vector2D> const corners{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    bool gone = false;
    {
      CurvedParameterFaceScene scene(New_Plane());
      EntityList<CurvedCoedge> coedges;
      CurvedLoop* const loop = scene.Add_Loop(corners, true, &coedges);
      ASSERT_NE(loop, nullptr);
      Draw_Backwards(scene, coedges[2], corners[2], corners[3]);
      CurvedEdge* const edge = coedges[2]->Inquire_Edge();
      RQ::Entity* const curve = c.edgeRefuses ? static_cast<RQ::Entity*>(edge->Inquire_Curve(nullptr))
                                              : coedges[2]->Inquire_SurfaceCurve(nullptr);
      RQTest::ProbeAttribute::Create(curve)->destroyed = &gone;
      RQ::Entity* const refusing = c.edgeRefuses ? static_cast<RQ::Entity*>(edge) : coedges[2];
      RQTest::ProbeAttribute::Create(refusing)->changeResult = Error::Invalid_entity;

      EXPECT_EQ(CurvedLoopRepair::Orient_Curves(loop), Error::Invalid_entity);
    }
    EXPECT_TRUE(gone);
  }
}
