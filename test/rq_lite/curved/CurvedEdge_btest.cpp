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
#include "rq_lite/curved/CurvedCubeWireFrame.h"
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
  // An unbound line is not deleted with the model. A test in which no edge takes the line, or in
  // which its attach is refused, has to delete it by hand before the scene ends.
  Line* line = nullptr;

  // The direction is pb - pa without scaling, so limits wider than [0, 1] let the line run on past
  // b: with the default points and limits [0, 4] it reaches x = 4 while b stays at x = 1, and
  // there a parameter equals its x coordinate.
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
  // Takes the vertices, the edges and the curves that only those edges bind along with the model.
  // A test that deletes the line itself must do so while no edge is bound to it.
  ~EdgeScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  // Makes a stringless edge that runs from a to b. A failure is recorded but does not stop the
  // test, and the result is then null, so callers that go on to use the edge check it where
  // creation could fail. Edges that start at b are made with Op_Create directly.
  CurvedEdge* Edge(Curve* curve, unsigned char sense, Interval const* interval)
  {
    CurvedEdge* edge = nullptr;
    EXPECT_EQ(CurvedEdge::Op_Create(nullptr, a, b, curve, sense, interval, &edge), Error::No_errors);
    return edge;
  }
};

Interval Limits(CurvedEdge const* edge)
{
  // The start value is an inverted interval that no test expects, so an inquiry that leaves its
  // argument alone cannot pass for a right answer.
  Interval limits(9.0, -9.0);
  EXPECT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  return limits;
}

// The trimmed curves made of `curve`.
int TrimmedCurvesOf(Curve const* curve)
{
  // Inquire_Curve names the underlying line or circle whether the edge holds it directly or
  // through a trimmed curve, so the tests tell the two apart by counting the TrimmedCurve entities
  // that have the curve as a child: 0 for a direct binding, 1 for one trimmed piece.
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
  // With a null list the inquiry only counts.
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
    // 9 is neither of the two senses (0 with the curve, 1 against it), so the check below also
    // proves that the inquiry wrote the value. The other tests start their senses the same way.
    unsigned char sense = 9;
    EXPECT_EQ(edge->Inquire_Curve(&sense), cube.lines[s]);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(Limits(edge), Interval(0.0, 1.0));
    // The sides on longer lines are bound through a trimmed curve, the others directly.
    bool const trimmed = s >= CurvedCubeWireFrame::FirstTrimmedSide;
    EXPECT_EQ(TrimmedCurvesOf(cube.lines[s]), trimmed ? 1 : 0);
    // The search starts from the line, yet it must also find the z sides, which reach their line
    // only through a trimmed curve.
    RQ::EntityList<CurvedEdge> onLine;
    EXPECT_EQ(CurvedEdge::Curve_Inquire_Edges(cube.lines[s], &onLine), Error::No_errors);
    ASSERT_EQ(onLine.Size(), 1);
    EXPECT_EQ(onLine[0], edge);
    double length = -1.0;
    EXPECT_EQ(edge->Compute_Length(0.0, &length), Error::No_errors);
    EXPECT_NEAR(length, 1.0, 1e-12);
    RQ::Array<RQ::EntityError> list;
    // The entry put in beforehand shows that the check empties the list it is given; without it a
    // list left untouched would also have size 0.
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
  // The z sides count with their full lines and not with their trimmed curves, which gives 12
  // curves and not 16.
  ASSERT_EQ(curves.Size(), 12);
  for (int s = 0; s < 12; s++)
    EXPECT_GE(curves.IndexOf(cube.lines[s]), 0);
}

// Runs Attach_Curve on a fresh edge for each row. An interval equal to the curve's limits, or none
// at all, binds the line directly; a smaller one binds a trimmed piece; one that sticks out at
// either end is refused without touching the edge.
TEST(CurvedEdge, AttachCurveIntervalRules)
{
  struct Case
  {
    char const* name;
    bool withInterval;
    Interval interval;
    // In the rows that expect an error, the two fields after this one are not looked at.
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
    // The edge starts bare with sense 0 and the attach passes sense 1, so a refused attach that
    // had stored its sense would show.
    CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
    ASSERT_NE(edge, nullptr);
    // Created after the edge, so that the count covers the attach and not the creation.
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
      // The message names both intervals. For the row "below" the desired one is [-0.5, 1] and the
      // primary one is the line's own [0, 2].
      EXPECT_EQ(texts[0], std::string("CurvedEdge::Attach_Curve:  interval outside primary interval!!\n\tDesired = ") +
                            c.interval.ToCharString().ConstData() + "\n\tPrimary = " +
                            Interval(0.0, 2.0).ToCharString().ConstData() + "\n");
      // The line is still unbound by the edge: delete it by hand.
      EXPECT_EQ(scene.line->Delete(), Error::No_errors);
      continue;
    }
    EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
    EXPECT_EQ(sense, 1);
    // A successful attach sends one change event, also in the rows where a trimmed curve has to be
    // made.
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(Limits(edge), c.limits);
    EXPECT_EQ(TrimmedCurvesOf(scene.line), c.trimmed ? 1 : 0);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// A refused attach must leave the earlier binding whole: the curve, the sense, the limits and the
// trimmed piece. The check of the interval therefore has to come before anything of the old
// binding is released.
TEST(CurvedEdge, FailedAttachLeavesAnAttachedCurveInPlace)
{
  EdgeScene scene;
  Interval const inside(0.25, 0.75);
  CurvedEdge* const edge = scene.Edge(scene.line, 1, &inside);
  ASSERT_NE(edge, nullptr);
  RQTest::RecordingErrorHandler log;
  // It overlaps the line's [0, 1] but ends at 3, and an overlap is not enough. The attach also
  // passes the other sense, so a half-done change would be seen.
  Interval const outside(0.5, 3.0);
  EXPECT_EQ(edge->Attach_Curve(scene.line, 0, &outside), Error::Parameter_outofrange);
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), scene.line);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(Limits(edge), inside);
  EXPECT_EQ(TrimmedCurvesOf(scene.line), 1);
}

// The new interval is measured against the line's own limits and not against the piece bound
// before: [0.5, 1] reaches beyond the first piece [0.25, 0.75] but lies inside the line's [0, 1],
// so it is accepted.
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

// On a line an interval past the limits is refused, but a periodic curve may be used across its
// seam. The circle's parameter is in degrees, so 300 to 420 passes through 360 and ends at the
// point of 60, and the limits are kept as given and not wrapped back.
TEST(CurvedEdge, PeriodicCurveTakesAnIntervalBeyondItsLimits)
{
  EdgeScene scene;
  RQ::Circle* const circle = RQTest::CurvedWireScene::UnitCircle();
  ASSERT_NE(circle, nullptr);
  CurvedEdge* const edge = scene.Edge(nullptr, 0, nullptr);
  Interval const across(300.0, 420.0);
  // The ends of this arc do not lie at the edge's vertices. Attaching compares only the intervals;
  // whether curve and vertices meet is for Check_Integrity to find.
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
  // The missing curve is answered with an error and not with an empty interval, so callers have to
  // look at the result before they use the limits.
  EXPECT_EQ(bare->Inquire_CurveLimits(limits), Error::Missing_geometry);
  EXPECT_STREQ(bare->Inquire_Description(), "Curved Edge");
  EXPECT_STREQ(bare->Inquire_ClassID().Inquire_Description(), "CurvedEdge");
  EXPECT_TRUE(bare->Is_CurvedTopology());
  EXPECT_EQ(CurvedEdge::Downcast(static_cast<RQ::Object*>(scene.a)), nullptr);
  // The family's factory makes curved edges too, between curved vertices only.
  RQ::TopologyFactory const* const factory = bare->Inquire_Factory();
  RQ::Edge* const constructed = factory->Construct_Edge();
  EXPECT_NE(CurvedEdge::Downcast(constructed), nullptr);
  // This edge was constructed without vertices, so the model does not hold it and the test deletes
  // it.
  EXPECT_EQ(constructed->Delete(), Error::No_errors);
  RQ::Edge* made = nullptr;
  EXPECT_EQ(factory->Create_Edge(nullptr, scene.b, scene.a, &made), Error::No_errors);
  ASSERT_NE(CurvedEdge::Downcast(made), nullptr);
  EXPECT_EQ(made->Inquire_StartVertex(), scene.b);
  EXPECT_EQ(CurvedEdge::Downcast(made)->Inquire_Curve(nullptr), nullptr);
  // Starts as a live edge so that the null check below shows that a failed creation clears its
  // output.
  RQ::Edge* refused = made;
  EXPECT_EQ(factory->Create_Edge(nullptr, scene.a, nullptr, &refused), Error::Invalid_specification);
  EXPECT_EQ(refused, nullptr);

  // A failing attach kills the new edge and keeps both vertices.
  RQTest::RecordingErrorHandler log;
  // Preset to an existing edge for the same reason: after the failure the caller must not be left
  // holding a pointer that looks usable.
  CurvedEdge* failed = bare;
  EXPECT_EQ(CurvedEdge::Op_Create(nullptr, scene.b, scene.a, scene.line, 0, &outside, &failed),
            Error::Parameter_outofrange);
  EXPECT_EQ(failed, nullptr);
  int edges = 0;
  int vertices = 0;
  scene.model->Inquire_Edges(nullptr, &edges);
  scene.model->Inquire_Vertices(nullptr, &vertices);
  // The two edges are the bare one and the one made by the factory. The constructed edge was
  // deleted above, and the edge whose attach failed must not stay behind in the model.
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
  // The line is attached and released several times below. Without the reference held by the test,
  // the first detach would delete it and the later attaches would be given a dead pointer.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 1, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Detach_Curve(), Error::No_errors);
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  // Detach_Curve puts the sense back to 0, unlike the two other ways of removing the curve tried
  // below.
  EXPECT_EQ(sense, 0);
  // One event for the attach and one for the detach; the empty detach at the start added none.
  EXPECT_EQ(events.changes, 2);
  // A null curve removes the reference too, storing the sense given.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 0, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Attach_Curve(nullptr, 1, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  // The silent detach keeps the sense and sends nothing.
  EXPECT_EQ(edge->Attach_Curve(scene.line, 1, nullptr), Error::No_errors);
  int const before = events.changes;
  // Code that relies on change events does not learn of this detach, so whoever calls it has to
  // send the news where it is needed.
  EXPECT_EQ(edge->Op_Detach_Geometry(), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(events.changes, before);
}

// The flag says which end the new edge takes: with false it runs from the new vertex to the old
// end, with true from the old start to the new vertex. The sense then decides which part of the
// curve that is. With false and sense 1 the edge runs from parameter 1 down to 0, so it keeps its
// first stretch [0.25, 1] and the new edge gets [0, 0.25].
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
    // The vertices are swapped for sense 1 so that the edge's start lies at the line's high end.
    // Otherwise the integrity checks at the end of the loop would not hold even for a right split.
    ASSERT_EQ(CurvedEdge::Op_Create(nullptr, c.sense == 0 ? scene.a : scene.b, c.sense == 0 ? scene.b : scene.a,
                                    scene.line, c.sense, nullptr, &edge),
              Error::No_errors);
    RQ::Vertex* const start = edge->Inquire_StartVertex();
    RQ::Vertex* const end = edge->Inquire_EndVertex();
    // This is the line's point at parameter 0.25. Euler_Split takes the parameter and the point
    // separately, and the two have to agree for the halves to meet the new vertex.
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
    // Both halves name the same line and keep the sense; only their limits differ.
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

// The error here does not mean that nothing happened: the new edge and the new vertex exist and
// the old edge already ends at that vertex. A caller that gets Missing_geometry must not split
// again as if the edge were still whole.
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
  // The edge covers only half of the line, so b is moved from x = 1 to x = 0.5, where the curve
  // ends. The integrity check would fail without this.
  scene.b->Assign_Point(Vector3D(0.5, 0.0, 0.0));
  ASSERT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(edge->Op_Reverse_Orientation(), Error::No_errors);
  unsigned char sense = 9;
  // Vertices and sense have to turn together. After the reversal the edge starts at b, and with
  // sense 1 its start is the high end of [0, 0.5], which is again x = 0.5. If only one of them
  // turned, the last check would fail.
  edge->Inquire_Curve(&sense);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(edge->Inquire_StartVertex(), scene.b);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
}

// The three calls look for a coedge's surface curve, and a wire edge has no coedge. That the edge
// has a line of its own does not help, and that line must survive the failed calls.
TEST(CurvedEdge, CurveFromSurfaceCurvesNeedsACoedgeWithOne)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 1, nullptr);
  // The outputs start with values that could pass for a result. The failure has to clear them to a
  // null curve, sense 0 and the empty interval whose minimum 1 lies above its maximum 0.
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
    // The missing curve is reported by the result and the log alone; the list is emptied and gets
    // no entry.
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CurvedEdge does not have support Curve!!\n"});
    EXPECT_EQ(scene.line->Delete(), Error::No_errors);
  }
  // Both blocks share one recorder, so the message of the first has to be dropped before the
  // second counts its own.
  log.Forget();
  {
    // The end vertex sits off the curve's end, farther than the tolerance it was given.
    EdgeScene scene;
    Interval const part(0.0, 0.5);
    CurvedEdge* const edge = scene.Edge(scene.line, 0, &part);
    // The curve ends at x = 0.5 and the vertex lies at x = 1, a gap of 0.5 against a tolerance of
    // 0.001. The start vertex meets the curve, which is why exactly one message is expected.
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

// The angle, in degrees, says how far the path turns when it comes in along one edge and leaves
// along the other: 180 less the angle between the two directions leaving the vertex. Directions +x
// and -x are 180 apart and give 0; two edges both leaving along +x give 180. The lengths of the
// edges play no part.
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
    // For sense 1 the line starts at the far vertex and reaches the origin at parameter 1, so the
    // edge itself still leaves the origin. In the second row the line runs along +x from (-1, 0,
    // 0), yet the result must equal that of the first row.
    ASSERT_EQ(Line::Create(c.otherSense == 0 ? Vector3D(0.0, 0.0, 0.0) : c.far, direction, Interval(0.0, 1.0), &line),
              Error::No_errors);
    CurvedEdge* second = nullptr;
    ASSERT_EQ(CurvedEdge::Op_Create(nullptr, scene.a, far, line, c.otherSense, nullptr, &second), Error::No_errors);
    // Makes sure that line, sense and vertices fit together before the angle is judged.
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
  // On failure the angle is set to 180, the value of a fold, and not left as it was. The number
  // alone cannot tell a failure from a real fold, so the result has to be checked.
  EXPECT_EQ(angle, 180.0);
  // A line without extent has no direction.
  Line* point = nullptr;
  // Creating such a line succeeds; the missing direction comes to light only when the angle needs
  // it.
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
  // Minimum 1 above maximum 0 marks the box as empty.
  EXPECT_EQ(box[0], Interval(1.0, 0.0));
  // The edge uses x from 1 to 2 only, but the box below reaches to x = 4 because it is taken from
  // the whole line. It encloses the edge without being tight, so it serves to rule things out and
  // not to measure the edge.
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
  // On the whole line the nearest point would be x = 3. The edge ends at 2, so the answer has to
  // stop at that end, at parameter 2.
  EXPECT_EQ(edge->Compute_CoordMinimumDistance(Vector3D(3.0, 1.0, 0.0), nullptr, nullptr, &nearest),
            Error::No_errors);
  EXPECT_EQ(nearest.end1.entity, edge);
  EXPECT_NEAR(nearest.end1.s[0], 2.0, 1e-9);
  ExpectPoint(nearest.end1.P, Vector3D(2.0, 0.0, 0.0));

  // Edges over the same piece on a line running the other way: with sense 0 the edge
  // runs against this one, with sense 1 along it.
  Line* back = nullptr;
  // Runs from x = 2 down to x = 1 over [0, 1], the same stretch that the first edge covers
  // upwards.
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
    // The edges cover the same stretch, so the distance vanishes once matching ends are paired.
    // Pairing start with start for sense 0 would compare x = 1 with x = 2 and give about 1.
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
  // The length is set to 0 although the call fails, so a caller that ignores the result sums up a
  // zero and not an old value.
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
  // Here the edge without a curve is the source. The failed slit must not take away the line that
  // the other edge already has.
  EXPECT_EQ(bare->Op_Slit_Geometry(edge), Error::Missing_geometry);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}

// Merging the two ends of a wire edge makes the edge vanish and leaves one vertex, the first one,
// which receives the merge event. The line was bound by that edge alone and goes with it, so the
// test does not delete it.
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

// A slit gives the new edge a line of its own with the same sense and limits, so a later change to
// one edge's curve does not reach the other. The new edge starts bare with sense 0, which makes
// the copied sense 1 visible.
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
  // The null entry shows that the inquiry clears the list before filling it.
  curves.Append(nullptr);
  scene.model->Inquire_Curves(&curves);
  // Two edges hold pieces of the line and one holds it directly, yet the line is listed once and
  // the trimmed curves not at all.
  ASSERT_EQ(curves.Size(), 1);
  EXPECT_EQ(curves[0], scene.line);
  // The edges on the line: the one bound directly first, then those on its pieces.
  RQ::EntityList<CurvedEdge> edges;
  EXPECT_EQ(CurvedEdge::Curve_Inquire_Edges(scene.line, &edges), Error::No_errors);
  ASSERT_EQ(edges.Size(), 3);
  EXPECT_EQ(edges[0], whole);
  // The order of the two pieces between themselves is not promised, so either one is accepted.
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
      // The block ends the cube's life before the model read back is examined, so nothing checked
      // below can lean on the original entities.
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
      // No two sides share a line, so adding up the pieces per line counts each trimmed curve
      // once. The total of 4 shows that the trimmed bindings came through the record.
      trimmed += TrimmedCurvesOf(line);
      CurvedVertex const* const start = CurvedVertex::Downcast(edge->Inquire_StartVertex());
      ASSERT_NE(start, nullptr);
      // The reversed side is the only one whose start lies at the line's high end.
      Vector3D at;
      // An edge with sense 0 starts at the low end of its limits [0, 1], one with sense 1 at the
      // high end.
      ASSERT_EQ(line->Evaluate(sense == 0 ? 0.0 : 1.0, at), Error::No_errors);
      ExpectPoint(start->Inquire_Point(), at);
      EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
      // Side 0 joins corners 0 and 1, so after its reversal it starts at corner 1. It is
      // recognised by its sense, which leaves the order of the edges read back open.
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
  // Side 9 is one of the z sides, so the copy has to carry a reversed sense together with a
  // trimmed curve.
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
    // Adds the senses themselves. A sum of 1 means that one edge is reversed and the others are
    // not; a sense left at 9 would spoil the sum as well.
    reversed += sense;
    EXPECT_EQ(edge->Inquire_Model(), copy);
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  }
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

// Compute_Point takes the mean of the curve ends that arrive at the vertex. It leaves out edges
// without a curve but still writes a point, so Missing_geometry here comes with a usable mean of
// the rest.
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
  // The quarter circle runs from (1, 0, 0) to (0, 1, 0), and both ends count: ((1 + 0) / 2, (0 +
  // 1) / 2) = (0.5, 0.5).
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
  // The reversed edge adds its low end (0.25, 0, 0) to the circle's two ends, which gives (1 + 0 +
  // 0.25) / 3 and (0 + 1 + 0) / 3. The divisor is 3 and not 4, since the edge without a curve is
  // not counted.
  ExpectPoint(p, Vector3D(1.25 / 3.0, 1.0 / 3.0, 0.0));
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"CurvedVertex::Compute_Point:  Missing CurvedEdge Curve\n"});
}

TEST(CurvedEdge, OperationsOnCoedgesRefuseAWireEdge)
{
  EdgeScene scene;
  CurvedEdge* const edge = scene.Edge(scene.line, 1, nullptr);
  // The candidate inquiries answer false for an edge without coedges, and the kills themselves
  // refuse it too, so they do not depend on the caller having asked first.
  EXPECT_FALSE(edge->Euler_Inquire_Kill_WithFace_Candidate(true));
  EXPECT_FALSE(edge->Euler_Inquire_Kill_AndMakeLoop_Candidate(true));
  EXPECT_EQ(edge->Euler_Kill_WithFace(nullptr), Error::Invalid_topology);
  // The pointer gets its own address, merely a value that is not null and is never followed, to
  // show that the refused call sets it to null.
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
  // The edge's curve is a plain line and not a surface curve shared with coedges, so there is
  // nothing to adjust and the call succeeds without replacing it.
  EXPECT_EQ(edge->Adjust_SharedCurve(nullptr), Error::No_errors);
  EXPECT_EQ(edge->Inquire_Curve(nullptr), scene.line);
}
