// Tests of the curved edge: the wire frame of a unit cube built as an importer builds it,
// the interval rules of Attach_Curve, creation and detaching, the split of an edge and its
// curve, reversal, the curve made from surface curves, the integrity check, measurement,
// the record and the copy, and the model's inquiries of the curves in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curved/CurvedCubeWireFrame.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "src/tools/ScratchFolder.h"

using RQ::Curve;
using RQ::CurvedEdge;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::Line;
using RQ::Vector3D;
using RQTest::CurvedCubeWireFrame;

namespace
{

// A model with two vertices and the line between them (parameter 0 at the first, 1 at the
// second unless other limits are given). The line is bound by the edges alone.
struct EdgeScene
{
  CurvedModel* model = nullptr;
  CurvedVertex* a = nullptr;
  CurvedVertex* b = nullptr;
  Line* line = nullptr;

  explicit EdgeScene(Vector3D const& pa = Vector3D(0.0, 0.0, 0.0), Vector3D const& pb = Vector3D(1.0, 0.0, 0.0),
                     Interval const& limits = Interval(0.0, 1.0))
  {
    EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
    EXPECT_EQ(CurvedVertex::Op_Create(model, pa, &a), Error::No_errors);
    EXPECT_EQ(CurvedVertex::Op_Create(model, pb, &b), Error::No_errors);
    Vector3D direction = pb;
    direction -= pa;
    EXPECT_EQ(Line::Create(pa, direction, limits, &line), Error::No_errors);
  }
  ~EdgeScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  CurvedEdge* Edge(Curve* curve, unsigned char sense, Interval const* interval)
  {
    CurvedEdge* edge = nullptr;
    EXPECT_EQ(CurvedEdge::Op_Create(nullptr, a, b, curve, sense, interval, &edge), Error::No_errors);
    return edge;
  }
};

Interval Limits(CurvedEdge const* edge)
{
  Interval limits(9.0, -9.0);
  EXPECT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  return limits;
}

// The trimmed curves made of `curve`.
int TrimmedCurvesOf(Curve const* curve)
{
  RQ::EntityList<RQ::Entity> trimmed;
  RQ::EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, RQ::EntitySupportScanner::Relation_Child,
                                                               RQ::TrimmedCurve::Static_ClassID(), trimmed);
  return trimmed.Size();
}

void ExpectPoint(Vector3D const& p, Vector3D const& expected)
{
  EXPECT_NEAR(p.X(), expected.X(), 1e-12);
  EXPECT_NEAR(p.Y(), expected.Y(), 1e-12);
  EXPECT_NEAR(p.Z(), expected.Z(), 1e-12);
}

} // namespace

TEST(CurvedEdge, CubeWireFrameFromTheImportCalls)
{
  CurvedCubeWireFrame cube;
  int vertices = 0;
  int edges = 0;
  cube.model->Inquire_Vertices(nullptr, &vertices);
  cube.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(vertices, 8);
  EXPECT_EQ(edges, 12);
  for (int s = 0; s < 12; s++)
  {
    SCOPED_TRACE(s);
    CurvedEdge const* const edge = cube.edges[s];
    EXPECT_EQ(edge->Inquire_StartVertex(), cube.corners[CurvedCubeWireFrame::Sides[s][0]]);
    EXPECT_EQ(edge->Inquire_EndVertex(), cube.corners[CurvedCubeWireFrame::Sides[s][1]]);
    EXPECT_EQ(edge->Inquire_Model(), cube.model);
    unsigned char sense = 9;
    EXPECT_EQ(edge->Inquire_Curve(&sense), cube.lines[s]);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
    // The sides on longer lines are bound through a trimmed curve, the others directly.
    bool const trimmed = s >= CurvedCubeWireFrame::FirstTrimmedSide;
    EXPECT_EQ(TrimmedCurvesOf(cube.lines[s]), trimmed ? 1 : 0);
    RQ::EntityList<CurvedEdge> onLine;
    EXPECT_EQ(CurvedEdge::Curve_Inquire_Edges(cube.lines[s], &onLine), Error::No_errors);
    ASSERT_EQ(onLine.Size(), 1);
    EXPECT_EQ(onLine[0], edge);
    double length = -1.0;
    EXPECT_EQ(edge->Compute_Length(0.0, &length), Error::No_errors);
    EXPECT_NEAR(length, 1.0, 1e-12);
    RQ::Array<RQ::EntityError> list;
    list.Append(RQ::EntityError());
    EXPECT_EQ(edge->Check_Integrity(0, &list), Error::No_errors);
    EXPECT_EQ(list.Size(), 0);
  }
  // Each corner's averaged curve ends meet its point.
  for (int i = 0; i < 8; i++)
  {
    Vector3D p;
    EXPECT_EQ(cube.corners[i]->Compute_Point(p), Error::No_errors);
    ExpectPoint(p, CurvedCubeWireFrame::Corner(i));
  }
  RQ::EntityList<Curve> curves;
  cube.model->Inquire_Curves(&curves);
  ASSERT_EQ(curves.Size(), 12);
  for (int s = 0; s < 12; s++)
    EXPECT_GE(curves.IndexOf(cube.lines[s]), 0);
}

TEST(CurvedEdge, AttachCurveIntervalRules)
{
  struct Case
  {
    char const* name;
    bool withInterval;
    Interval interval;
    Error result;
    bool trimmed;
    Interval limits;
  };
  // The line's own limits are [0, 2].
  std::vector<Case> const cases = {
    {"no interval", false, Interval(), Error::No_errors, false, Interval(0.0, 2.0)},
    {"the limits", true, Interval(0.0, 2.0), Error::No_errors, false, Interval(0.0, 2.0)},
    {"inside", true, Interval(0.5, 1.5), Error::No_errors, true, Interval(0.5, 1.5)},
    {"touching one end", true, Interval(0.0, 1.0), Error::No_errors, true, Interval(0.0, 1.0)},
    {"below", true, Interval(-0.5, 1.0), Error::Parameter_outofrange, false, Interval()},
    {"above", true, Interval(1.0, 2.5), Error::Parameter_outofrange, false, Interval()},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EdgeScene scene(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 2.0));
    CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
    ASSERT_NE(edge, nullptr);
    RQTest::EventCounter events(edge);
    RQTest::RecordingErrorHandler log;
    Error const result = edge->Attach_Curve(scene.line, 1, c.withInterval ? &c.interval : nullptr);
    EXPECT_EQ(result, c.result);
    unsigned char sense = 9;
    if (c.result != Error::No_errors)
    {
      // Nothing changes: no curve, no event, the sense kept.
      EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
      EXPECT_EQ(sense, 0);
      EXPECT_EQ(events.changes, 0);
      std::vector<std::string> const texts = log.Texts("error");
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], std::string("CurvedEdge::Attach_Curve:  interval outside primary interval!!\n\tDesired = ") +
                            c.interval.ToCharString().ConstData() + "\n\tPrimary = " +
                            Interval(0.0, 2.0).ToCharString().ConstData() + "\n");
      // The line is still unbound by the edge: delete it by hand.
      EXPECT_EQ(scene.line->Delete(), Error::No_errors);
      continue;
    }
    EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(Limits(edge), c.limits);
    EXPECT_EQ(TrimmedCurvesOf(scene.line), c.trimmed ? 1 : 0);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

TEST(CurvedEdge, FailedAttachLeavesAnAttachedCurveInPlace)
{
  EdgeScene scene;
  Interval const inside(0.25, 0.75);
  CurvedEdge* const edge = scene.Edge(scene.line, 1, &inside);
  ASSERT_NE(edge, nullptr);
  RQTest::RecordingErrorHandler log;
  Interval const outside(0.5, 3.0);
  EXPECT_EQ(edge->Attach_Curve(scene.line, 0, &outside), Error::Parameter_outofrange);
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(Limits(edge), inside);
  EXPECT_EQ(TrimmedCurvesOf(scene.line), 1);
}

TEST(CurvedEdge, RebindingReplacesTheTrimmedPiece)
{
  EdgeScene scene;
  Interval const first(0.25, 0.75);
  CurvedEdge* const edge = scene.Edge(scene.line, 0, &first);
  Interval const second(0.5, 1.0);
  EXPECT_EQ(edge->Attach_Curve(scene.line, 1, &second), Error::No_errors);
  EXPECT_EQ(Limits(edge), second);
  // The first piece is gone: the line has one trimmed curve, the edge's.
  EXPECT_EQ(TrimmedCurvesOf(scene.line), 1);
  // Back to the whole line: no piece is left.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 0, nullptr), Error::No_errors);
  EXPECT_EQ(TrimmedCurvesOf(scene.line), 0);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

TEST(CurvedEdge, PeriodicCurveTakesAnIntervalBeyondItsLimits)
{
  EdgeScene scene;
  RQ::Circle* const circle = RQTest::CurvedWireScene::UnitCircle();
  ASSERT_NE(circle, nullptr);
  CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
  Interval const across(300.0, 420.0);
  EXPECT_EQ(edge->Attach_Curve(circle, 0, &across), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), circle);
  EXPECT_EQ(Limits(edge), across);
  EXPECT_EQ(TrimmedCurvesOf(circle), 1);
  EXPECT_EQ(scene.line->Delete(), Error::No_errors);
}

TEST(CurvedEdge, CreationWithoutCurveAndItsUndoingOnFailure)
{
  EdgeScene scene;
  // Without a curve the sense and the interval are ignored.
  Interval const outside(5.0, 6.0);
  CurvedEdge* bare = nullptr;
  EXPECT_EQ(CurvedEdge::Op_Create(nullptr, scene.a, scene.b, nullptr, 1, &outside, &bare), Error::No_errors);
  ASSERT_NE(bare, nullptr);
  unsigned char sense = 9;
  EXPECT_EQ(bare->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 0);
  Interval limits;
  EXPECT_EQ(bare->Inquire_CurveLimits(limits), Error::Missing_geometry);
  EXPECT_STREQ(bare->Inquire_Description(), "Curved Edge");
  EXPECT_STREQ(bare->Inquire_ClassID().Inquire_Description(), "CurvedEdge");
  EXPECT_TRUE(bare->Is_CurvedTopology());
  EXPECT_EQ(CurvedEdge::Downcast(static_cast<RQ::Object*>(scene.a)), nullptr);
  // The family's factory makes curved edges too, between curved vertices only.
  RQ::TopologyFactory const* const factory = bare->Inquire_Factory();
  RQ::Edge* const constructed = factory->Construct_Edge();
  EXPECT_NE(CurvedEdge::Downcast(constructed), nullptr);
  EXPECT_EQ(constructed->Delete(), Error::No_errors);
  RQ::Edge* made = nullptr;
  EXPECT_EQ(factory->Create_Edge(nullptr, scene.b, scene.a, &made), Error::No_errors);
  ASSERT_NE(CurvedEdge::Downcast(made), nullptr);
  EXPECT_EQ(made->Inquire_StartVertex(), scene.b);
  EXPECT_EQ(CurvedEdge::Downcast(made)->Inquire_Curve(nullptr), nullptr);
  RQ::Edge* refused = made;
  EXPECT_EQ(factory->Create_Edge(nullptr, scene.a, nullptr, &refused), Error::Invalid_specification);
  EXPECT_EQ(refused, nullptr);

  // A failing attach kills the new edge and keeps both vertices.
  RQTest::RecordingErrorHandler log;
  CurvedEdge* failed = bare;
  EXPECT_EQ(CurvedEdge::Op_Create(nullptr, scene.b, scene.a, scene.line, 0, &outside, &failed),
            Error::Parameter_outofrange);
  EXPECT_EQ(failed, nullptr);
  int edges = 0;
  int vertices = 0;
  scene.model->Inquire_Edges(nullptr, &edges);
  scene.model->Inquire_Vertices(nullptr, &vertices);
  EXPECT_EQ(edges, 2);
  EXPECT_EQ(vertices, 2);
  EXPECT_EQ(scene.line->Delete(), Error::No_errors);
}

TEST(CurvedEdge, DetachingAndRemovingTheCurve)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
  RQTest::EventCounter events(edge);
  // Nothing to detach: 0, no event.
  EXPECT_EQ(edge->Detach_Curve(), Error::No_errors);
  EXPECT_EQ(events.changes, 0);
  // The line stays alive while the test holds it, whatever the edge does.
  RQ::BindingEntityReference<Curve> const hold(scene.line);
  EXPECT_EQ(edge->Attach_Curve(scene.line, 1, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Detach_Curve(), Error::No_errors);
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(events.changes, 2);
  // A null curve removes the reference too, storing the sense given.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 0, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Attach_Curve(nullptr, 1, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  // The silent detach keeps the sense and sends nothing.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 1, nullptr), Error::No_errors);
  int const before = events.changes;
  EXPECT_EQ(edge->Op_Detach_Geometry(), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(events.changes, before);
}

TEST(CurvedEdge, SplitIntervalsForEachFlagAndSense)
{
  struct Case
  {
    bool flag;
    unsigned char sense;
    Interval kept;
    Interval given;
  };
  std::vector<Case> const cases = {
    {false, 0, Interval(0.0, 0.25), Interval(0.25, 1.0)},
    {true, 0, Interval(0.25, 1.0), Interval(0.0, 0.25)},
    {false, 1, Interval(0.25, 1.0), Interval(0.0, 0.25)},
    {true, 1, Interval(0.0, 0.25), Interval(0.25, 1.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string("flag ") + (c.flag ? "true" : "false") + ", sense " + std::to_string(c.sense));
    EdgeScene scene;
    // The line runs from a to b; the edge runs with it from a (sense 0) or against it
    // from b (sense 1).
    CurvedEdge* edge = nullptr;
    ASSERT_EQ(CurvedEdge::Op_Create(nullptr, c.sense == 0 ? scene.a : scene.b, c.sense == 0 ? scene.b : scene.a,
                                    scene.line, c.sense, nullptr, &edge),
              Error::No_errors);
    RQ::Vertex* const start = edge->Inquire_StartVertex();
    RQ::Vertex* const end = edge->Inquire_EndVertex();
    Vector3D const at(0.25, 0.0, 0.0);
    RQTest::EventCounter events(edge);
    CurvedEdge* made = nullptr;
    CurvedVertex* vertex = nullptr;
    ASSERT_EQ(edge->Euler_Split(c.flag, 0.25, at, &made, &vertex), Error::No_errors);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(vertex, nullptr);
    ExpectPoint(vertex->Inquire_Point(), at);
    EXPECT_EQ(events.splits, 1);
    EXPECT_EQ(Limits(edge), c.kept);
    EXPECT_EQ(Limits(made), c.given);
    unsigned char sense = 9;
    EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
    EXPECT_EQ(sense, c.sense);
    EXPECT_EQ(made->Inquire_Curve(&sense), scene.line);
    EXPECT_EQ(sense, c.sense);
    // flag true: the new edge runs from the old start to the new vertex.
    EXPECT_EQ(edge->Inquire_StartVertex(), c.flag ? vertex : start);
    EXPECT_EQ(edge->Inquire_EndVertex(), c.flag ? end : vertex);
    EXPECT_EQ(made->Inquire_StartVertex(), c.flag ? start : vertex);
    EXPECT_EQ(made->Inquire_EndVertex(), c.flag ? vertex : end);
    // Both halves still meet their vertices.
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(made->Check_Integrity(0, nullptr), Error::No_errors);
  }
}

TEST(CurvedEdge, SplitWithoutCurveSplitsTheTopologyAndAnswers3077)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
  CurvedEdge* made = nullptr;
  CurvedVertex* vertex = nullptr;
  EXPECT_EQ(edge->Euler_Split(false, 0.5, Vector3D(0.5, 0.0, 0.0), &made, &vertex), Error::Missing_geometry);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(edge->Inquire_EndVertex(), vertex);
  EXPECT_EQ(scene.line->Delete(), Error::No_errors);
}

TEST(CurvedEdge, ReversalFlipsTheSenseWithTheVertices)
{
  EdgeScene scene;
  Interval const part(0.0, 0.5);
  CurvedEdge* const edge = scene.Edge(scene.line, 0, &part);
  scene.b->Assign_Point(Vector3D(0.5, 0.0, 0.0));
  ASSERT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Op_Reverse_Orientation(), Error::No_errors);
  unsigned char sense = 9;
  edge->Inquire_Curve(&sense);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(edge->Inquire_StartVertex(), scene.b);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(CurvedEdge, CurveFromSurfaceCurvesNeedsACoedgeWithOne)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 1, nullptr);
  Curve* curve = scene.line;
  unsigned char sense = 9;
  Interval interval(0.0, 1.0);
  EXPECT_EQ(edge->Compute_Curve(&curve, &sense, &interval), Error::Missing_geometry);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(interval, Interval(1.0, 0.0));
  EXPECT_EQ(edge->CreateAndAttach_Curve(), Error::Missing_geometry);
  EXPECT_EQ(edge->Share_SurfaceCurve(nullptr), Error::Missing_geometry);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

TEST(CurvedEdge, IntegrityFindings)
{
  RQTest::RecordingErrorHandler log;
  {
    EdgeScene scene;
    CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
    RQ::Array<RQ::EntityError> list;
    list.Append(RQ::EntityError());
    EXPECT_EQ(edge->Check_Integrity(0, &list), Error::Missing_geometry);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CurvedEdge does not have support Curve!!\n"});
    EXPECT_EQ(scene.line->Delete(), Error::No_errors);
  }
  log.Forget();
  {
    // The end vertex sits off the curve's end, farther than the tolerance it was given.
    EdgeScene scene;
    Interval const part(0.0, 0.5);
    CurvedEdge* const edge = scene.Edge(scene.line, 0, &part);
    ASSERT_EQ(CurvedTopologyTolerancer::Vertex_Assign_Tolerance(scene.b, 0.001, Error::No_errors), Error::No_errors);
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::Invalid_edgegeometry);
    std::vector<std::string> const texts = log.Texts("error");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string("Distance from CurvedEdge Curve to Vertex point =   0.500000\n"
                                    "      - Vertex Tolerance =   0.001000\n"
                                    "      - Curve Point    = ") +
                          Vector3D(0.5, 0.0, 0.0).ToCharString().ConstData() + "\n      - Vertex Point   = " +
                          Vector3D(1.0, 0.0, 0.0).ToCharString().ConstData() + "\n");
  }
}

TEST(CurvedEdge, BendingAngleAtAVertex)
{
  // Edges from the origin: along +x, and along each listed direction.
  struct Case
  {
    char const* name;
    Vector3D far;
    unsigned char otherSense;
    double angle;
  };
  std::vector<Case> const cases = {
    {"straight on", Vector3D(-1.0, 0.0, 0.0), 0, 0.0},
    {"straight on, other reversed", Vector3D(-1.0, 0.0, 0.0), 1, 0.0},
    {"right angle", Vector3D(0.0, 2.0, 0.0), 0, 90.0},
    {"folded back", Vector3D(3.0, 0.0, 0.0), 0, 180.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EdgeScene scene;
    CurvedEdge* const first = scene.Edge(scene.line, 0, nullptr);
    CurvedVertex* far = nullptr;
    ASSERT_EQ(CurvedVertex::Op_Create(scene.model, c.far, &far), Error::No_errors);
    Line* line = nullptr;
    // The other edge runs from the origin to `far`; with sense 1 its line runs back.
    Vector3D direction = c.far;
    if (c.otherSense == 1)
      direction *= -1.0;
    ASSERT_EQ(Line::Create(c.otherSense == 0 ? Vector3D(0.0, 0.0, 0.0) : c.far, direction, Interval(0.0, 1.0), &line),
              Error::No_errors);
    CurvedEdge* second = nullptr;
    ASSERT_EQ(CurvedEdge::Op_Create(nullptr, scene.a, far, line, c.otherSense, nullptr, &second), Error::No_errors);
    ASSERT_EQ(second->Check_Integrity(0, nullptr), Error::No_errors);
    double angle = -1.0;
    EXPECT_EQ(first->Compute_VertexBendingAngle(0, second, 0, &angle), Error::No_errors);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
}

TEST(CurvedEdge, BendingAngleFailures)
{
  EdgeScene scene;
  CurvedEdge* const first = scene.Edge(scene.line, 0, nullptr);
  CurvedEdge* const bare = scene.Edge(nullptr, 0, nullptr);
  double angle = -1.0;
  EXPECT_EQ(first->Compute_VertexBendingAngle(0, bare, 0, &angle), Error::Missing_geometry);
  EXPECT_EQ(angle, 180.0);
  // A line without extent has no direction.
  Line* point = nullptr;
  ASSERT_EQ(Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0), Interval(0.0, 1.0), &point),
            Error::No_errors);
  EXPECT_EQ(bare->Attach_Curve(point, 0, nullptr), Error::No_errors);
  angle = -1.0;
  EXPECT_EQ(first->Compute_VertexBendingAngle(0, bare, 0, &angle), Error::Degenerate_edge);
  EXPECT_EQ(angle, 180.0);
}

TEST(CurvedEdge, ExtentBoxIsTheWholeEdgeCurves)
{
  RQ::BSplineServices::Install();
  EdgeScene scene(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 4.0));
  CurvedEdge* const bare = scene.Edge(nullptr, 0, nullptr);
  RQ::IntervalVector3D box;
  EXPECT_EQ(bare->Inquire_ExtentBox(box), Error::Missing_geometry);
  EXPECT_EQ(box[0], Interval(1.0, 0.0));
  Interval const part(1.0, 2.0);
  EXPECT_EQ(bare->Attach_Curve(scene.line, 0, &part), Error::No_errors);
  EXPECT_EQ(bare->Inquire_ExtentBox(box), Error::No_errors);
  RQ::IntervalVector3D whole;
  EXPECT_EQ(scene.line->Inquire_ExtentBox(whole), Error::No_errors);
  for (int axis = 0; axis < 3; axis++)
    EXPECT_EQ(box[axis], whole[axis]);
  EXPECT_NEAR(box[0].Max(), 4.0, 1e-9);
}

TEST(CurvedEdge, DistancesAreMeasuredWithinTheLimits)
{
  RQ::BSplineServices::Install();
  EdgeScene scene(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 4.0));
  Interval const part(1.0, 2.0);
  CurvedEdge* const edge = scene.Edge(scene.line, 0, &part);
  RQ::IsectProjPoint nearest;
  EXPECT_EQ(edge->Compute_CoordMinimumDistance(Vector3D(3.0, 1.0, 0.0), nullptr, nullptr, &nearest),
            Error::No_errors);
  EXPECT_EQ(nearest.end1.entity, edge);
  EXPECT_NEAR(nearest.end1.s[0], 2.0, 1e-9);
  ExpectPoint(nearest.end1.P, Vector3D(2.0, 0.0, 0.0));

  // Edges over the same piece on a line running the other way: with sense 0 the edge
  // runs against this one, with sense 1 along it.
  Line* back = nullptr;
  ASSERT_EQ(Line::Create(Vector3D(2.0, 0.0, 0.0), Vector3D(-1.0, 0.0, 0.0), Interval(0.0, 1.0), &back),
            Error::No_errors);
  for (unsigned char sense : {0, 1})
  {
    SCOPED_TRACE(static_cast<int>(sense));
    CurvedEdge* const other = scene.Edge(back, sense, nullptr);
    unsigned char reversed = 9;
    bool exceeded = true;
    RQ::IsectProjPoint farthest;
    EXPECT_EQ(edge->Compute_EdgeMaximumDistance(other, 0.0, &reversed, &exceeded, &farthest), Error::No_errors);
    EXPECT_EQ(reversed, sense == 0 ? 1 : 0);
    EXPECT_LT(farthest.distance, 1e-9);
    EXPECT_EQ(farthest.end1.entity, edge);
    EXPECT_EQ(farthest.end2.entity, other);
  }
}

TEST(CurvedEdge, MeasuringAnEdgeWithoutACurveGives3077)
{
  RQ::BSplineServices::Install();
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 0, nullptr);
  CurvedEdge* const bare = scene.Edge(nullptr, 0, nullptr);
  double length = -1.0;
  EXPECT_EQ(bare->Compute_Length(0.0, &length), Error::Missing_geometry);
  EXPECT_EQ(length, 0.0);
  RQ::IsectProjPoint nearest;
  EXPECT_EQ(bare->Compute_CoordMinimumDistance(Vector3D(0.5, 1.0, 0.0), nullptr, nullptr, &nearest),
            Error::Missing_geometry);
  // Either edge of the pair without a curve.
  for (bool bareFirst : {true, false})
  {
    SCOPED_TRACE(bareFirst);
    unsigned char reversed = 9;
    RQ::IsectProjPoint farthest;
    CurvedEdge* const measuring = bareFirst ? bare : edge;
    CurvedEdge* const other = bareFirst ? edge : bare;
    EXPECT_EQ(measuring->Compute_EdgeMaximumDistance(other, 0.0, &reversed, nullptr, &farthest),
              Error::Missing_geometry);
    EXPECT_EQ(reversed, 0);
  }
  EXPECT_EQ(bare->Op_Slit_Geometry(edge), Error::Missing_geometry);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

TEST(CurvedEdge, MergingTheVerticesOfAWireEdge)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 0, nullptr);
  RQTest::EventCounter survivor(scene.a);
  EXPECT_EQ(edge->Euler_Merge_Vertices(scene.b), Error::No_errors);
  int edges = -1;
  int vertices = -1;
  scene.model->Inquire_Edges(nullptr, &edges);
  scene.model->Inquire_Vertices(nullptr, &vertices);
  EXPECT_EQ(edges, 0);
  EXPECT_EQ(vertices, 1);
  EXPECT_EQ(survivor.merges, 1);
  EXPECT_GE(survivor.changes, 1);
}

TEST(CurvedEdge, SlittingCopiesTheCurveOntoTheNewEdge)
{
  EdgeScene scene;
  Interval const part(0.25, 0.75);
  CurvedEdge* const edge = scene.Edge(scene.line, 1, &part);
  CurvedEdge* const other = scene.Edge(nullptr, 0, nullptr);
  EXPECT_EQ(edge->Op_Slit_Geometry(other), Error::No_errors);
  unsigned char sense = 9;
  Curve const* const copy = other->Inquire_Curve(&sense);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, scene.line);
  EXPECT_NE(Line::Downcast(copy), nullptr);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(Limits(other), part);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

TEST(CurvedEdge, SharedCurveIsListedOnce)
{
  EdgeScene scene(Vector3D(0.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0), Interval(0.0, 2.0));
  CurvedVertex* middle = nullptr;
  ASSERT_EQ(CurvedVertex::Op_Create(scene.model, Vector3D(1.0, 0.0, 0.0), &middle), Error::No_errors);
  Interval const first(0.0, 1.0);
  Interval const second(1.0, 2.0);
  CurvedEdge* left = nullptr;
  CurvedEdge* right = nullptr;
  ASSERT_EQ(CurvedEdge::Op_Create(nullptr, scene.a, middle, scene.line, 0, &first, &left), Error::No_errors);
  ASSERT_EQ(CurvedEdge::Op_Create(nullptr, middle, scene.b, scene.line, 0, &second, &right), Error::No_errors);
  CurvedEdge* whole = nullptr;
  ASSERT_EQ(CurvedEdge::Op_Create(nullptr, scene.b, scene.a, scene.line, 1, nullptr, &whole), Error::No_errors);
  RQ::EntityList<Curve> curves;
  curves.Append(nullptr);
  scene.model->Inquire_Curves(&curves);
  ASSERT_EQ(curves.Size(), 1);
  EXPECT_EQ(curves[0], scene.line);
  // The edges on the line: the one bound directly first, then those on its pieces.
  RQ::EntityList<CurvedEdge> edges;
  EXPECT_EQ(CurvedEdge::Curve_Inquire_Edges(scene.line, &edges), Error::No_errors);
  ASSERT_EQ(edges.Size(), 3);
  EXPECT_EQ(edges[0], whole);
  EXPECT_TRUE((edges[1] == left && edges[2] == right) || (edges[1] == right && edges[2] == left));
}

TEST(CurvedEdge, CubeRecordsReadBack)
{
  varntest::ScratchFolder const folder("rq_curved_edge");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CurvedModel* read = nullptr;
    {
      CurvedCubeWireFrame cube;
      // One edge runs against its line.
      ASSERT_EQ(cube.edges[0]->Op_Reverse_Orientation(), Error::No_errors);
      // The model, its twelve lines and the four trimmed curves of the z sides.
      RQTest::Write_AndReadBack(cube.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii, &read, 17);
    }
    ASSERT_NE(read, nullptr);
    RQ::EntityList<RQ::Edge> edges;
    read->Inquire_Edges(&edges, nullptr);
    ASSERT_EQ(edges.Size(), 12);
    int trimmed = 0;
    for (int i = 0; i < edges.Size(); i++)
    {
      SCOPED_TRACE(i);
      CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
      ASSERT_NE(edge, nullptr);
      unsigned char sense = 9;
      Curve const* const line = edge->Inquire_Curve(&sense);
      ASSERT_NE(Line::Downcast(line), nullptr);
      EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
      trimmed += TrimmedCurvesOf(line);
      CurvedVertex const* const start = CurvedVertex::Downcast(edge->Inquire_StartVertex());
      ASSERT_NE(start, nullptr);
      // The reversed side is the only one whose start lies at the line's high end.
      Vector3D at;
      ASSERT_EQ(line->Evaluate(sense == 0 ? 0.0 : 1.0, at), Error::No_errors);
      ExpectPoint(start->Inquire_Point(), at);
      EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
      if (sense == 1)
        ExpectPoint(start->Inquire_Point(), CurvedCubeWireFrame::Corner(1));
    }
    EXPECT_EQ(trimmed, 4);
    RQ::EntityList<Curve> curves;
    read->Inquire_Curves(&curves);
    EXPECT_EQ(curves.Size(), 12);
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

TEST(CurvedEdge, CopiedModelKeepsTheEdgesCurvesAndSenses)
{
  CurvedCubeWireFrame cube;
  ASSERT_EQ(cube.edges[9]->Op_Reverse_Orientation(), Error::No_errors);
  CurvedModel* const copy = CurvedModel::Downcast(cube.model->Copy(true));
  ASSERT_NE(copy, nullptr);
  RQ::EntityList<RQ::Edge> edges;
  copy->Inquire_Edges(&edges, nullptr);
  ASSERT_EQ(edges.Size(), 12);
  int reversed = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]);
    ASSERT_NE(edge, nullptr);
    unsigned char sense = 9;
    EXPECT_NE(edge->Inquire_Curve(&sense), nullptr);
    reversed += sense;
    EXPECT_EQ(edge->Inquire_Model(), copy);
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  }
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

TEST(CurvedEdge, VertexAveragesTheCurveEndsOfItsEdges)
{
  EdgeScene scene;
  // A closed edge on a quarter circle counts both of its ends at its one vertex.
  RQ::Circle* const circle = RQTest::CurvedWireScene::UnitCircle();
  ASSERT_NE(circle, nullptr);
  Interval const quarter(0.0, 90.0);
  CurvedEdge* closed = nullptr;
  ASSERT_EQ(CurvedEdge::Op_Create(nullptr, scene.b, scene.b, circle, 0, &quarter, &closed), Error::No_errors);
  Vector3D p;
  EXPECT_EQ(scene.b->Compute_Point(p), Error::No_errors);
  ExpectPoint(p, Vector3D(0.5, 0.5, 0.0));
  // An edge with its sense reversed ends at the low end of its limits; an edge without a
  // curve is reported and left out.
  Interval const part(0.25, 1.0);
  CurvedEdge* const reversed = scene.Edge(scene.line, 1, &part);
  ASSERT_NE(reversed, nullptr);
  CurvedEdge* const bare = scene.Edge(nullptr, 0, nullptr);
  ASSERT_NE(bare, nullptr);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.b->Compute_Point(p), Error::Missing_geometry);
  ExpectPoint(p, Vector3D(1.25 / 3.0, 1.0 / 3.0, 0.0));
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"CurvedVertex::Compute_Point:  Missing CurvedEdge Curve\n"});
}

TEST(CurvedEdge, OperationsOnCoedgesRefuseAWireEdge)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 1, nullptr);
  EXPECT_FALSE(edge->Euler_Inquire_Kill_WithFace_Candidate(true));
  EXPECT_FALSE(edge->Euler_Inquire_Kill_AndMakeLoop_Candidate(true));
  EXPECT_EQ(edge->Euler_Kill_WithFace(nullptr), Error::Invalid_topology);
  RQ::Loop* loop = reinterpret_cast<RQ::Loop*>(&loop);
  EXPECT_EQ(edge->Euler_Kill_AndMakeLoop(true, &loop), Error::Invalid_topology);
  EXPECT_EQ(loop, nullptr);
  // Nothing changed.
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
  EXPECT_EQ(sense, 1);
  int edges = 0;
  scene.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 1);
  RQ::EntityList<RQ::SurfaceCurve> surfaceCurves;
  surfaceCurves.Append(nullptr);
  edge->Inquire_SurfaceCurves(&surfaceCurves);
  EXPECT_EQ(surfaceCurves.Size(), 0);
  EXPECT_EQ(edge->Adjust_SharedCurve(nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

// ---- edges used by faces --------------------------------------------------------------------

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
