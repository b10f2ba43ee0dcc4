// Tests of the tolerances of curved vertices and edges: what an edge's tolerance covers,
// the range a vertex may take, the guarded assignments and the raise of vertices, the
// stored error, the caches that change events clear, scaling by transforms, copies, the
// tolerance findings of the vertex and edge integrity checks, and the edge measurement kept
// until what it rests on changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/Event.h"
#include "rq/object/SplitEvent.h"
#include "rq_lite/curved/CurvedPlaneFaces.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/curves/TestSurfaceCurve.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::Tolerance;
using RQ::Vector3D;
using RQTest::CurvedWireScene;
using Tolerancer = CurvedTopologyTolerancer;

namespace
{

double const LSP = Tolerance::LargeSamePoint_;
double const Cap = 1e6 * Tolerance::LargeSamePoint_;

// Two vertices, a at the origin and b on the x axis, and the straight edge from a to b.
struct SegmentScene : CurvedWireScene
{
  CurvedVertex* a = nullptr;
  CurvedVertex* b = nullptr;
  CurvedEdge* edge = nullptr;

  explicit SegmentScene(double length = 1.0)
  {
    a = Vertex(Vector3D(0.0, 0.0, 0.0));
    b = Vertex(Vector3D(length, 0.0, 0.0));
    edge = Segment(a, b);
  }
};

// The cached tolerance of a vertex or edge, -1 when nothing is cached.
double Cached(CurvedVertex const* vertex, Error* error = nullptr)
{
  double tolerance = -1.0;
  Error stored;
  if (!Tolerancer::Vertex_Inquire_CachedTolerance(vertex, &tolerance, &stored))
    return -1.0;
  if (error)
    *error = stored;
  return tolerance;
}

double Cached(CurvedEdge const* edge, Error* error = nullptr)
{
  double tolerance = -1.0;
  Error stored;
  if (!Tolerancer::Edge_Inquire_CachedTolerance(edge, &tolerance, &stored))
    return -1.0;
  if (error)
    *error = stored;
  return tolerance;
}

// A surface curve along the x axis from 0 to 1 that claims the accuracy `tau`; bound by
// the edge made on it, it goes with the edge's model.
RQ::Curve* ClaimingCurve(double tau)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 1.0), &line),
            Error::No_errors);
  RQTest::SurfaceCurveShape shape;
  shape.limits = Interval(0.0, 1.0);
  shape.tau = tau;
  return RQTest::TestSurfaceCurve::Make(nullptr, RQTest::Owned<RQ::Line>(line), nullptr, shape).release();
}

} // namespace

TEST(CurvedTopologyTolerancer, EdgeToleranceCoversWhatItsCurveClaims)
{
  struct Case
  {
    char const* name;
    double claimed; // < 0: a line, which claims nothing
    double expected;
    Error check; // a surface curve must be shared with a coedge
  };
  std::vector<Case> const cases = {
    {"exact line", -1.0, LSP, Error::No_errors},
    {"surface curve claiming 0.003", 0.003, 0.003 + LSP, Error::Invalid_edgegeometry},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    CurvedVertex* const a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
    CurvedVertex* const b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
    RQ::Curve* const curve =
      c.claimed < 0.0 ? CurvedWireScene::Line(a->Inquire_Point(), b->Inquire_Point()) : ClaimingCurve(c.claimed);
    CurvedEdge* const edge = CurvedWireScene::Edge(nullptr, a, b, curve, 0, nullptr);
    double separation = -1.0;
    EXPECT_EQ(Tolerancer::Edge_Compute_MaximumSeparation(edge, &separation), Error::No_errors);
    EXPECT_DOUBLE_EQ(separation, c.claimed < 0.0 ? 0.0 : c.claimed);
    // Nothing is cached until asked; the answer is then kept.
    EXPECT_EQ(Cached(edge), -1.0);
    double tolerance = -1.0;
    EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
    EXPECT_DOUBLE_EQ(tolerance, c.expected);
    EXPECT_DOUBLE_EQ(Cached(edge), c.expected);
    Interval range;
    EXPECT_EQ(Tolerancer::Edge_Compute_ToleranceRange(edge, range), Error::No_errors);
    EXPECT_DOUBLE_EQ(range.Min(), c.expected);
    EXPECT_DOUBLE_EQ(range.Max(), 0.49);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), c.check);
  }
}

TEST(CurvedTopologyTolerancer, EdgeWithoutCurveHasNoSeparation)
{
  CurvedWireScene scene;
  CurvedEdge* const edge =
    CurvedWireScene::Edge(nullptr, scene.Vertex(Vector3D(0.0, 0.0, 0.0)), scene.Vertex(Vector3D(1.0, 0.0, 0.0)),
                          nullptr, 0, nullptr);
  double separation = -1.0;
  EXPECT_EQ(Tolerancer::Edge_Compute_MaximumSeparation(edge, &separation), Error::Missing_geometry);
  EXPECT_EQ(separation, 0.0);
  // The tolerance computed with that error keeps reporting it.
  double tolerance = -1.0;
  EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::Missing_geometry);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
  tolerance = -1.0;
  EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::Missing_geometry);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
}

TEST(CurvedTopologyTolerancer, VertexRangeRunsToNearlyHalfTheWayToItsNeighbours)
{
  struct Case
  {
    char const* name;
    double neighbour; // distance of the vertex at the edge's far end; < 0: no edge
    double maximum;
  };
  std::vector<Case> const cases = {
    {"bare vertex", -1.0, Cap},
    {"neighbour 1.0 away", 1.0, 0.49},
    {"neighbour farther than the cap allows", 1000.0, Cap},
    // Compared by its square against the same-point tolerance: this close says nothing.
    {"neighbour within a thousandth", 0.0005, Cap},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    CurvedVertex* const vertex = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
    if (c.neighbour > 0.0)
      CurvedWireScene::Segment(vertex, scene.Vertex(Vector3D(0.0, c.neighbour, 0.0)));
    Interval range;
    EXPECT_EQ(Tolerancer::Vertex_Compute_ToleranceRange(vertex, range), Error::No_errors);
    EXPECT_DOUBLE_EQ(range.Min(), LSP);
    EXPECT_DOUBLE_EQ(range.Max(), c.maximum);
  }
}

TEST(CurvedTopologyTolerancer, VertexToleranceCoversTheGapToTheCurveEndAndTheEdge)
{
  SegmentScene scene;
  // The far end sits 0.01 beside the line's end.
  ASSERT_EQ(scene.b->Assign_Point(Vector3D(1.0, 0.01, 0.0)), Error::No_errors);
  double separation = -1.0;
  EXPECT_EQ(Tolerancer::Vertex_Compute_MaximumSeparation(scene.b, &separation), Error::No_errors);
  EXPECT_NEAR(separation, 0.01 + LSP, 1e-15);
  double tolerance = -1.0;
  EXPECT_EQ(scene.b->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_NEAR(tolerance, 0.01 + LSP, 1e-15);
  EXPECT_EQ(scene.a->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
  double largest = -1.0;
  EXPECT_EQ(Tolerancer::Vertex_Inquire_MaximumEdgeTolerance(scene.b, &largest), Error::No_errors);
  EXPECT_DOUBLE_EQ(largest, LSP);
}

TEST(CurvedTopologyTolerancer, VertexWithAnEdgeWithoutCurveWarns)
{
  CurvedWireScene scene;
  CurvedVertex* const vertex = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedWireScene::Edge(nullptr, vertex, scene.Vertex(Vector3D(1.0, 0.0, 0.0)), nullptr, 0, nullptr);
  RQTest::RecordingErrorHandler log;
  double separation = -1.0;
  EXPECT_EQ(Tolerancer::Vertex_Compute_MaximumSeparation(vertex, &separation), Error::Missing_geometry);
  // The gap counts 0, the edge's tolerance still counts.
  EXPECT_DOUBLE_EQ(separation, LSP);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "CurvedTopologyTolerancer::Vertex_Compute_MaximumSeparation:  CurvedEdge has no support Curve\n"});
}

TEST(CurvedTopologyTolerancer, VertexAssignmentsBelowTheFloorAreRefused)
{
  SegmentScene scene;
  struct Case
  {
    char const* name;
    double edgeTolerance; // cached on the edge first; 0: none
    double assigned;
    Error expected;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"below the large same-point tolerance", 0.0, 0.5 * LSP, Error::Tolerance_too_small,
     "CurvedTopologyTolerancer::Vertex_Assign_Tolerance:  tolerance is smaller than the same point tolerance!\n"},
    {"below an incident edge", 0.01, 0.005, Error::Tolerance_too_small,
     "CurvedTopologyTolerancer::Vertex_Assign_Tolerance:  tolerance is smaller than the maximum of the tolerances "
     "of the incident CurvedEdges!\n"},
    {"covering the incident edge", 0.01, 0.02, Error::No_errors, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RQ::ChangeEvent(scene.edge).Broadcast(), Error::No_errors);
    if (c.edgeTolerance > 0.0)
    {
      ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, c.edgeTolerance, Error::No_errors), Error::No_errors);
    }
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, c.assigned, Error::No_errors), c.expected);
    if (c.message)
    {
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
      EXPECT_EQ(Cached(scene.a), -1.0);
    }
    else
    {
      EXPECT_TRUE(log.Messages().empty());
      EXPECT_DOUBLE_EQ(Cached(scene.a), c.assigned);
    }
  }
}

TEST(CurvedTopologyTolerancer, EdgeAssignmentRaisesTheVerticesThatKnowASmallerTolerance)
{
  SegmentScene scene;
  ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, 0.001, Error::No_errors), Error::No_errors);
  // No check on the edge's own value; a cached vertex below it is raised, one with nothing
  // cached is left alone.
  EXPECT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.004, Error::No_errors), Error::No_errors);
  EXPECT_DOUBLE_EQ(Cached(scene.edge), 0.004);
  EXPECT_DOUBLE_EQ(Cached(scene.a), 0.004);
  EXPECT_EQ(Cached(scene.b), -1.0);
  // Lowering the edge leaves the vertex where it is.
  EXPECT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.002, Error::No_errors), Error::No_errors);
  EXPECT_DOUBLE_EQ(Cached(scene.a), 0.004);
  // A raise that another edge at the vertex forbids is reported.
  CurvedEdge* const other = CurvedWireScene::Segment(scene.a, scene.Vertex(Vector3D(0.0, 1.0, 0.0)));
  ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(other, 0.01, Error::No_errors), Error::No_errors);
  ASSERT_EQ(RQ::ChangeEvent(scene.a).Broadcast(), Error::No_errors);
  ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, 0.01, Error::No_errors), Error::No_errors);
  RQ::CurvedTopologyToleranceAttribute* const attribute = RQ::CurvedTopologyToleranceAttribute::Downcast(
    scene.a->Inquire_FirstAttribute(Tolerancer::Singleton_AttributeRegistry()));
  ASSERT_NE(attribute, nullptr);
  attribute->Assign_Tolerance(0.004, Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.005, Error::No_errors), Error::Tolerance_too_small);
  EXPECT_DOUBLE_EQ(Cached(scene.edge), 0.005);
  EXPECT_DOUBLE_EQ(Cached(scene.a), 0.004);
  EXPECT_EQ(log.Texts("error").size(), 1u);
}

TEST(CurvedTopologyTolerancer, CachedToleranceKeepsItsErrorUntilCleared)
{
  SegmentScene scene;
  bool const registryBefore = Tolerancer::Valid_AttributeRegistry();
  double tolerance = -1.0;
  Error error = Error::Missing_geometry;
  // Asking what is cached neither finds anything nor makes the registry.
  EXPECT_FALSE(Tolerancer::Edge_Inquire_CachedTolerance(scene.edge, &tolerance, &error));
  EXPECT_EQ(tolerance, 0.0);
  EXPECT_EQ(error, Error::No_errors);
  EXPECT_EQ(Tolerancer::Valid_AttributeRegistry(), registryBefore);

  ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.002, Error::Missing_geometry), Error::No_errors);
  EXPECT_TRUE(Tolerancer::Valid_AttributeRegistry());
  Error stored;
  EXPECT_DOUBLE_EQ(Cached(scene.edge, &stored), 0.002);
  EXPECT_EQ(stored, Error::Missing_geometry);
  EXPECT_EQ(scene.edge->Inquire_Tolerance(&tolerance), Error::Missing_geometry);
  EXPECT_DOUBLE_EQ(tolerance, 0.002);
  // Cleared, the next inquiry computes the tolerance afresh.
  ASSERT_EQ(RQ::ChangeEvent(scene.edge).Broadcast(), Error::No_errors);
  EXPECT_EQ(Cached(scene.edge), -1.0);
  EXPECT_EQ(scene.edge->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
}

TEST(CurvedTopologyTolerancer, ChangesClearTheCachesThatDependOnThem)
{
  SegmentScene scene;
  struct Case
  {
    char const* name;
    bool onEdge; // the event is on the edge, else on vertex a
    bool split;  // a split event instead of a change
    bool edgeCleared, aCleared, bCleared;
  };
  std::vector<Case> const cases = {
    {"change on the edge", true, false, true, true, true},
    {"split of the edge", true, true, true, true, true},
    {"change on a vertex", false, false, false, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double tolerance = 0.0;
    ASSERT_EQ(scene.a->Inquire_Tolerance(&tolerance), Error::No_errors);
    ASSERT_EQ(scene.b->Inquire_Tolerance(&tolerance), Error::No_errors);
    ASSERT_GT(Cached(scene.edge), 0.0);
    RQ::Entity* const target = c.onEdge ? static_cast<RQ::Entity*>(scene.edge) : scene.a;
    if (c.split)
      EXPECT_EQ(RQ::SplitEvent(target, scene.b).Broadcast(), Error::No_errors);
    else
      EXPECT_EQ(RQ::ChangeEvent(target).Broadcast(), Error::No_errors);
    EXPECT_EQ(Cached(scene.edge) < 0.0, c.edgeCleared);
    EXPECT_EQ(Cached(scene.a) < 0.0, c.aCleared);
    EXPECT_EQ(Cached(scene.b) < 0.0, c.bCleared);
  }
  // The operations that move geometry broadcast those events.
  double tolerance = 0.0;
  ASSERT_EQ(scene.b->Inquire_Tolerance(&tolerance), Error::No_errors);
  ASSERT_EQ(scene.b->Assign_Point(Vector3D(1.0, 0.02, 0.0)), Error::No_errors);
  EXPECT_EQ(Cached(scene.b), -1.0);
  EXPECT_GT(Cached(scene.edge), 0.0);
  ASSERT_EQ(scene.b->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_NEAR(tolerance, 0.02 + LSP, 1e-15);
  RQ::Curve* const old = scene.edge->Inquire_Curve(nullptr);
  ASSERT_EQ(scene.edge->Attach_Curve(CurvedWireScene::Line(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.02, 0.0)), 0,
                                     nullptr),
            Error::No_errors);
  EXPECT_EQ(old->Delete(), Error::No_errors);
  EXPECT_EQ(Cached(scene.edge), -1.0);
  EXPECT_EQ(Cached(scene.b), -1.0);
  ASSERT_EQ(scene.b->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
}

TEST(CurvedTopologyTolerancer, TransformsScaleCachedTolerancesWithinBounds)
{
  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
    double before;
    double after;
  };
  Vector3D const origin(0.0, 0.0, 0.0);
  std::vector<Case> const cases = {
    {"doubled", RQ::TransformMatrix::Scale(2.0, origin), 0.01, 0.02},
    {"halved", RQ::TransformMatrix::Scale(0.5, origin), 0.01, 0.005},
    {"halved onto the floor", RQ::TransformMatrix::Scale(0.5, origin), 1.5 * LSP, LSP},
    {"halved below the floor keeps its value", RQ::TransformMatrix::Scale(0.5, origin), 0.5 * LSP, 0.5 * LSP},
    {"doubled onto the cap", RQ::TransformMatrix::Scale(2.0, origin), 0.6 * Cap, Cap},
    {"doubled above the cap keeps its value", RQ::TransformMatrix::Scale(2.0, origin), 1.5 * Cap, 1.5 * Cap},
    {"rotated", RQ::TransformMatrix::Rotation(30.0, Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 2.0, 0.0)), 0.01, 0.01},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SegmentScene scene;
    ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, c.before, Error::Missing_geometry), Error::No_errors);
    bool const vertexToo = c.before >= LSP;
    if (vertexToo)
    {
      ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, c.before, Error::No_errors), Error::No_errors);
    }
    ASSERT_EQ(scene.model->Apply_Transform(c.matrix), Error::No_errors);
    Error stored;
    EXPECT_NEAR(Cached(scene.edge, &stored), c.after, 1e-12 * c.after);
    EXPECT_EQ(stored, Error::Missing_geometry);
    if (vertexToo)
    {
      EXPECT_NEAR(Cached(scene.a), c.after, 1e-12 * c.after);
    }
    // Nothing cached stays uncached.
    EXPECT_EQ(Cached(scene.b), -1.0);
  }
}

TEST(CurvedTopologyTolerancer, ExactCopiesKeepTheCacheAndDerivedCopiesClearIt)
{
  SegmentScene scene;
  ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.003, Error::Missing_geometry), Error::No_errors);
  ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, 0.004, Error::No_errors), Error::No_errors);
  CurvedModel* const copy = CurvedModel::Downcast(scene.model->Copy(true));
  ASSERT_NE(copy, nullptr);
  RQ::EntityList<RQ::Edge> edges;
  copy->Inquire_Edges(&edges, nullptr);
  ASSERT_EQ(edges.Size(), 1);
  CurvedEdge const* const copied = CurvedEdge::Downcast(edges[0]);
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, scene.edge);
  Error stored;
  EXPECT_DOUBLE_EQ(Cached(copied, &stored), 0.003);
  EXPECT_EQ(stored, Error::Missing_geometry);
  EXPECT_DOUBLE_EQ(Cached(CurvedVertex::Downcast(copied->Inquire_StartVertex())), 0.004);
  EXPECT_EQ(Cached(CurvedVertex::Downcast(copied->Inquire_EndVertex())), -1.0);
  // The source keeps its own.
  EXPECT_DOUBLE_EQ(Cached(scene.edge), 0.003);

  // A derived copy (other geometry standing for the source) starts cleared, its vertices
  // with it, whether it had a cache before or not.
  CurvedEdge* const target = const_cast<CurvedEdge*>(copied);
  EXPECT_EQ(RQ::CopyEvent(scene.edge, target, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(Cached(copied), -1.0);
  EXPECT_EQ(Cached(CurvedVertex::Downcast(copied->Inquire_StartVertex())), -1.0);
  CurvedEdge* const fresh = CurvedWireScene::Segment(scene.b, scene.Vertex(Vector3D(2.0, 0.0, 0.0)));
  EXPECT_EQ(RQ::CopyEvent(scene.edge, fresh, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(Cached(fresh), -1.0);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

TEST(CurvedTopologyTolerancer, VertexIntegrityChecksItsToleranceAgainstItsRange)
{
  struct Case
  {
    char const* name;
    double length;        // of the edge from the vertex
    double edgeTolerance; // cached on the edge; 0: computed
    double vertexTolerance;
    Error expected;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    double after; // the vertex tolerance afterwards
  };
  auto const f = [](char const* format, double a, double b = 0.0, double c = 0.0) {
    return std::string(RQ::CharString::Sprintf(format, a, b, c).ConstData());
  };
  std::string const at = Vector3D(0.0, 0.0, 0.0).ToCharString().ConstData();
  std::vector<Case> const cases = {
    {"inside its range", 1.0, 0.0, 0.01, Error::No_errors, {}, {}, 0.01},
    {"below its edge, raised",
     1.0,
     0.003,
     LSP,
     Error::No_errors,
     {f("CurvedVertex tolerance too small based on tolerances of incident edges\n"
        "        - Vertex Tolerance = %10.6f\n        - Maximum Tolerance of incident edges = %10.6f\n"
        "        - Difference = %g\n",
        LSP, 0.003, 0.003 - LSP) +
        "        - Vertex Point   = " + at + "\n",
      "        - Raising tolerance to acceptable value (maximum tolerance of incident edges)\n"},
     {},
     0.003},
    {"a little too large",
     0.003,
     0.0,
     0.0015,
     Error::No_errors,
     {f("CurvedVertex tolerance too large based on distance to nearby vertices\n      - Vertex Tolerance = %10.6f\n"
        "      - Maximum Vertex Tolerance = %10.6f\n",
        0.0015, 0.49 * 0.003) +
      "      - Vertex Point   = " + at + "\n"},
     {},
     0.0015},
    {"far too large",
     1.0,
     0.0,
     0.6,
     Error::Invalid_vertextolerance,
     {},
     {f("CurvedVertex tolerance too large based on distance to nearby vertices\n      - Vertex Tolerance = %10.6f\n"
        "      - Maximum Vertex Tolerance = %10.6f\n",
        0.6, 0.49) +
      "      - Vertex Point   = " + at + "\n"},
     0.6},
    {"edge too inaccurate for any tolerance",
     1.0,
     0.6,
     0.6,
     Error::Invalid_vertextolerance,
     {},
     {std::string("No valid tolerance for CurvedVertex - incident edges too inaccurate\n"
                  "      - Vertex Tolerance Range = ") +
      Interval(0.6, 0.49).ToCharString().ConstData() + "\n      - Vertex Point   = " + at + "\n"},
     0.6},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SegmentScene scene(c.length);
    if (c.edgeTolerance > 0.0)
      ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, c.edgeTolerance, Error::No_errors), Error::No_errors);
    else
    {
      double computed = 0.0;
      ASSERT_EQ(scene.edge->Inquire_Tolerance(&computed), Error::No_errors);
    }
    // Placed directly, so that a value below the edge's can be set up.
    ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.a, Cap, Error::No_errors), Error::No_errors);
    RQ::CurvedTopologyToleranceAttribute::Downcast(
      scene.a->Inquire_FirstAttribute(Tolerancer::Singleton_AttributeRegistry()))
      ->Assign_Tolerance(c.vertexTolerance, Error::No_errors);
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::EntityError> errors;
    errors.Append(RQ::EntityError());
    EXPECT_EQ(scene.a->Check_Integrity(0, &errors), c.expected);
    EXPECT_EQ(errors.Size(), 0);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
    EXPECT_EQ(log.Texts("error"), c.errors);
    double tolerance = 0.0;
    EXPECT_EQ(scene.a->Inquire_Tolerance(&tolerance), Error::No_errors);
    EXPECT_DOUBLE_EQ(tolerance, c.after);
  }
}

TEST(CurvedTopologyTolerancer, EdgeIntegrityChecksItsToleranceAgainstItsRange)
{
  struct Case
  {
    char const* name;
    double claimed;       // accuracy the edge's curve claims; < 0: a line
    double edgeTolerance; // placed on the edge first; 0: none
    Error expected;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    double after;
  };
  auto const f = [](char const* format, double a, double b) {
    return std::string(RQ::CharString::Sprintf(format, a, b).ConstData());
  };
  std::vector<Case> const cases = {
    {"below its range, raised",
     -1.0,
     0.5 * LSP,
     Error::No_errors,
     {f("CurvedEdge tolerance too small based on distance to faces\n        - Edge Tolerance = %10.6f\n"
        "        - Maximum separation from faces = %10.6f\n",
        0.5 * LSP, LSP),
      "        - Raising tolerance to acceptable value (maximum separation from faces)\n"},
     {},
     LSP},
    {"too large for the distance between its vertices",
     -1.0,
     0.6,
     Error::Invalid_edgetolerance,
     {},
     {f("CurvedEdge tolerance too large based on distance between vertices\n      - Edge Tolerance = %10.6f\n"
        "      - Maximum Edge Tolerance = %10.6f\n",
        0.6, 0.49)},
     0.6},
    // Found before the tolerance is looked at.
    {"surface curve shared by no coedge",
     1.0,
     0.0,
     Error::Invalid_edgegeometry,
     {},
     {"CurvedEdge supported by SurfaceCurve not shared with an adjacent CurvedCoedge!\n"},
     1.0 + LSP},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    CurvedVertex* const a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
    CurvedVertex* const b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
    RQ::Curve* const curve =
      c.claimed < 0.0 ? CurvedWireScene::Line(a->Inquire_Point(), b->Inquire_Point()) : ClaimingCurve(c.claimed);
    CurvedEdge* const edge = CurvedWireScene::Edge(nullptr, a, b, curve, 0, nullptr);
    if (c.edgeTolerance > 0.0)
    {
      ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(edge, c.edgeTolerance, Error::No_errors), Error::No_errors);
    }
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), c.expected);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
    EXPECT_EQ(log.Texts("error"), c.errors);
    double tolerance = 0.0;
    EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
    EXPECT_NEAR(tolerance, c.after, 1e-15);
  }
}

TEST(CurvedTopologyTolerancer, AttributeIdentity)
{
  SegmentScene scene;
  ASSERT_EQ(Tolerancer::Edge_Assign_Tolerance(scene.edge, 0.002, Error::No_errors), Error::No_errors);
  RQ::Attribute const* const attribute =
    scene.edge->Inquire_FirstAttribute(Tolerancer::Singleton_AttributeRegistry());
  ASSERT_NE(attribute, nullptr);
  EXPECT_STREQ(attribute->Inquire_Description(), "Curved Topology Tolerance Attribute");
  EXPECT_STREQ(attribute->Inquire_ClassID().Inquire_Description(), "CurvedTopologyToleranceAttribute");
  EXPECT_TRUE(attribute->Is_InClassID(RQ::UnsharedAttribute::Static_ClassID()));
  // Derived data: never written with its entity.
  EXPECT_FALSE(attribute->Inquire_Writable());
  EXPECT_EQ(attribute->Inquire_FirstEntity(), scene.edge);
}

// ---- coedges ------------------------------------------------------------------------------

namespace
{

// Two unit squares on the plane z = 0 sharing the edge from vertex 0 to vertex 1: the
// upper one (0, 1, 2, 3) and the lower one (0, 4, 5, 1).
struct TwoSquares : RQTest::CurvedPlaneFaces
{
  RQ::CurvedFace* upper = nullptr;
  RQ::CurvedFace* lower = nullptr;
  RQ::EntityList<RQ::CurvedCoedge> upperCoedges;
  RQ::EntityList<RQ::CurvedCoedge> lowerCoedges;

  explicit TwoSquares(bool bare = false)
    : CurvedPlaneFaces({RQ::Vector2D(0, 0), RQ::Vector2D(1, 0), RQ::Vector2D(1, 1), RQ::Vector2D(0, 1),
                        RQ::Vector2D(0, -1), RQ::Vector2D(1, -1)})
  {
    upper = Face({0, 1, 2, 3}, bare, &upperCoedges);
    lower = Face({0, 4, 5, 1}, bare, &lowerCoedges);
  }
  CurvedEdge* Shared() { return EdgeBetween(0, 1); }
};

} // namespace

TEST(CurvedTopologyTolerancer, CoedgesOnCurvesThatFollowTheEdgeExactly)
{
  TwoSquares squares;
  CurvedEdge* const edge = squares.Shared();
  int count = 0;
  edge->Inquire_Coedges(nullptr, &count);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < 2; i++)
  {
    double separation = -1.0;
    RQ::CurvedCoedge const* const coedge = i == 0 ? squares.upperCoedges[0] : squares.lowerCoedges[3];
    ASSERT_EQ(coedge->Inquire_Edge(), edge);
    EXPECT_EQ(Tolerancer::Coedge_Compute_MaximumSeparation(coedge, &separation), Error::No_errors);
    EXPECT_NEAR(separation, 0.0, 1e-12);
  }
  double tolerance = -1.0;
  EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_NEAR(tolerance, LSP, 1e-12);
}

TEST(CurvedTopologyTolerancer, CoedgeWithoutSurfaceCurveRaisesTheEdgeToTwiceTheFloor)
{
  TwoSquares squares(true);
  RQTest::RecordingErrorHandler log;
  double tolerance = -1.0;
  EXPECT_EQ(squares.Shared()->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, 2.0 * LSP);
  // One warning for each of the edge's two coedges.
  std::string const skipping =
    "CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Skipping CurvedCoedge with no support SurfaceCurve\n";
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>(2, skipping));
}

TEST(CurvedTopologyTolerancer, EdgeSharingItsCoedgesSurfaceCurveIsAsAccurateAsThatCurve)
{
  TwoSquares squares;
  CurvedEdge* const edge = squares.Shared();
  RQ::CurvedCoedge* const upper = squares.upperCoedges[0];
  RQ::CurvedCoedge* const lower = squares.lowerCoedges[3];
  // Both uses move onto one surface curve that claims 0.002; the edge shares it.
  RQ::SurfaceCurve* const claiming = RQ::SurfaceCurve::Downcast(ClaimingCurve(0.002));
  ASSERT_EQ(upper->Attach_SurfaceCurve(claiming, 0, nullptr), Error::No_errors);
  ASSERT_EQ(lower->Attach_SurfaceCurve(claiming, 1, nullptr), Error::No_errors);
  ASSERT_EQ(edge->Share_SurfaceCurve(upper), Error::No_errors);
  unsigned char sense = 9;
  EXPECT_EQ(edge->Inquire_Curve(&sense), claiming);
  EXPECT_EQ(sense, 0);
  double separation = -1.0;
  EXPECT_EQ(Tolerancer::Coedge_Compute_MaximumSeparation(lower, &separation), Error::No_errors);
  EXPECT_DOUBLE_EQ(separation, 0.002);
  double tolerance = -1.0;
  EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, 0.002 + LSP);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
  // A use that runs against the shared curve's sense rule is a fault of the edge.
  ASSERT_EQ(lower->Attach_SurfaceCurve(claiming, 0, nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::Invalid_edgegeometry);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"CurvedEdge supported by shared SurfaceCurve with inconsistent orientation!\n"});
}

TEST(CurvedTopologyTolerancer, SurfaceCurveRunningAgainstItsSenseWarnsAndStillCounts)
{
  TwoSquares squares;
  RQ::CurvedCoedge* const upper = squares.upperCoedges[0];
  // The curve runs with the edge, but the coedge says it runs against it.
  ASSERT_EQ(upper->Attach_SurfaceCurve(squares.CurveBetween(0, 1), 1, nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  double separation = -1.0;
  EXPECT_EQ(Tolerancer::Coedge_Compute_MaximumSeparation(upper, &separation), Error::No_errors);
  // Its ends, matched crossways, lie the edge's length apart.
  EXPECT_NEAR(separation, 1.0, 1e-12);
  std::string const unit = Interval(0.0, 1.0).ToCharString().ConstData();
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "CurvedTopologyTolerancer::Coedge_Compute_MaximumSeparation: Inconsistent Curve vs SurfaceCurve "
              "orientation\n\tCurve length along Edge = 1.000000\n\tCurve limits along Edge = " +
              unit + "\n\tCurve limits = " + unit + "\n\tSurfaceCurve length along Coedge = 1.000000\n" +
              "\tSurfaceCurve limits along Coedge = " + unit + "\n\tSurfaceCurve limits = " + unit + "\n"});
}

TEST(CurvedTopologyTolerancer, AccuracyReportOfOneCoedge)
{
  TwoSquares squares;
  RQ::CurvedCoedge* const upper = squares.upperCoedges[0];
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(Tolerancer::Coedge_Report_Accuracy(upper), Error::No_errors);
  std::vector<std::string> const reports = log.Texts("info");
  ASSERT_EQ(reports.size(), 1u);
  std::string const& report = reports[0];
  std::string const frame(40, '=');
  EXPECT_EQ(report.rfind(frame + "\nCurvedTopologyTolerancer::Coedge_Report_Accuracy:\n\tCurved Coedge (", 0), 0u);
  EXPECT_EQ(report.substr(report.size() - 41), frame + "\n");
  // Exact curves: no distances, and the ratios stay finite.
  for (char const* line :
       {"\tdist from SurfaceCurve to Curve =\t0.000000\n", "\tdist from Curve to SurfaceCurve =\t0.000000 (0.00x vs SC->C)\n",
        "\tdist from Crv->SC back to Curve =\t0.000000 (0.00x vs SC->C)\n", "\tCurvedEdge tolerance =\t\t\t0.000100\n",
        "\taccuracy sum (act tols + max dist) =\t0.000000 (0.00x out of tol)\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line;
  EXPECT_TRUE(log.Texts("warning").empty());

  // Without a surface curve there is nothing to report.
  ASSERT_EQ(upper->Detach_SurfaceCurve(), Error::No_errors);
  log.Forget();
  EXPECT_EQ(Tolerancer::Coedge_Report_Accuracy(upper), Error::Missing_geometry);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "CurvedTopologyTolerancer::Coedge_Report_Accuracy: Skipping CurvedCoedge with no support SurfaceCurve\n"});
  EXPECT_TRUE(log.Texts("info").empty());
}

TEST(CurvedTopologyTolerancer, EdgeTooInaccurateForItsLengthHasNoValidTolerance)
{
  TwoSquares squares;
  CurvedEdge* const edge = squares.Shared();
  // The shared surface curve claims an accuracy wider than the room between the vertices.
  RQ::SurfaceCurve* const claiming = RQ::SurfaceCurve::Downcast(ClaimingCurve(1.0));
  ASSERT_EQ(squares.upperCoedges[0]->Attach_SurfaceCurve(claiming, 0, nullptr), Error::No_errors);
  ASSERT_EQ(squares.lowerCoedges[3]->Attach_SurfaceCurve(claiming, 1, nullptr), Error::No_errors);
  ASSERT_EQ(edge->Share_SurfaceCurve(nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::Invalid_edgetolerance);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{std::string("No valid tolerance for CurvedEdge - too inaccurate for its length\n"
                                                 "      - Edge Tolerance Range = ") +
                                     Interval(1.0 + LSP, 0.49).ToCharString().ConstData() + "\n"});
}

TEST(CurvedTopologyTolerancer, MergedVertexSurvivorStartsAfresh)
{
  SegmentScene scene;
  double tolerance = 0.0;
  ASSERT_EQ(scene.a->Inquire_Tolerance(&tolerance), Error::No_errors);
  ASSERT_EQ(Tolerancer::Vertex_Assign_Tolerance(scene.b, 0.02, Error::No_errors), Error::No_errors);
  ASSERT_GT(Cached(scene.a), 0.0);
  // The edge collapses: b merges into a, which recomputes its tolerance when next asked.
  ASSERT_EQ(scene.edge->Euler_Merge_Vertices(scene.b), Error::No_errors);
  EXPECT_EQ(Cached(scene.a), -1.0);
  EXPECT_EQ(scene.a->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, LSP);
}

// ---- the measured minimum of an edge -------------------------------------------------------

namespace
{

// The surface curve that TwoSquares' shared edge and both its coedges lie on.
RQ::PSpaceCurve* SharedSurfaceCurve(TwoSquares& squares)
{
  return squares.CurveBetween(0, 1);
}

// Moves the shared surface curve off the edge by `dv` in v, in place, the way an edit of
// its parameter-space B-spline does: its control points, then a change event of the
// B-spline. The change reaches the surface curve and the coedges, not the edge.
void Edit_SharedSurfaceCurve(TwoSquares& squares, double dv)
{
  RQ::BSplineCurve* const pspace =
    const_cast<RQ::BSplineCurve*>(SharedSurfaceCurve(squares)->Inquire_PSpaceBSplineCurve(squares.plane));
  ASSERT_NE(pspace, nullptr);
  RQ::BSpline& data = pspace->bsplineData;
  for (int i = 0; i < data.numControlPoints[0]; i++)
    data.controlPoints[i * data.cpStride[0] + 1] += dv;
  data.Reset_ExtentBox();
  ASSERT_EQ(RQ::ChangeEvent(pspace).Broadcast(), Error::No_errors);
}

// Installs a 3-D curve for the shared surface curve that stands for it within `tau`: no
// event announces it.
void Install_SharedSurfaceCurveImage(TwoSquares& squares, double tau)
{
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 1.0), &line),
            Error::No_errors);
  ASSERT_EQ(SharedSurfaceCurve(squares)->Fill_CachedCurve(line, tau), Error::No_errors);
}

double Minimum(CurvedEdge const* edge)
{
  Interval range;
  EXPECT_EQ(Tolerancer::Edge_Compute_ToleranceRange(edge, range), Error::No_errors);
  return range.Min();
}

} // namespace

TEST(CurvedTopologyTolerancer, EdgeCheckSeesAChangeOfTheSurfaceCurvesMeasuredBefore)
{
  struct Case
  {
    char const* name;
    void (*change)(TwoSquares&);
    double minimum; // after the change
  };
  std::vector<Case> const cases = {
    {"its parameter-space B-spline edited", [](TwoSquares& s) { Edit_SharedSurfaceCurve(s, 0.01); }, 0.01 + LSP},
    {"a 3-D image installed", [](TwoSquares& s) { Install_SharedSurfaceCurveImage(s, 0.003); }, 0.003 + LSP},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TwoSquares squares;
    CurvedEdge* const edge = squares.Shared();
    double tolerance = -1.0;
    ASSERT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
    EXPECT_NEAR(tolerance, LSP, 1e-12);
    EXPECT_NEAR(Minimum(edge), LSP, 1e-12);
    c.change(squares);
    // The check measures the edge again and raises its tolerance to what it finds.
    EXPECT_NEAR(Minimum(edge), c.minimum, 1e-9);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
    EXPECT_NEAR(tolerance, c.minimum, 1e-9);
  }
}

TEST(CurvedTopologyTolerancer, EdgeIsMeasuredOnceUntilWhatItIsMeasuredOnChanges)
{
  TwoSquares squares;
  CurvedEdge* const edge = squares.Shared();
  // The upper use says its curve runs against the edge: each measurement warns.
  ASSERT_EQ(squares.upperCoedges[0]->Attach_SurfaceCurve(SharedSurfaceCurve(squares), 1, nullptr), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  double tolerance = -1.0;
  ASSERT_EQ(edge->Inquire_Tolerance(&tolerance), Error::No_errors);
  ASSERT_EQ(log.Texts("warning").size(), 1u);
  // The check's range and a second check take the measurement made for the inquiry (the
  // check fails: the ends, matched crossways, lie farther apart than the vertices allow).
  EXPECT_DOUBLE_EQ(Minimum(edge), tolerance);
  EXPECT_EQ(edge->Check_Integrity(0, nullptr), Error::Invalid_edgetolerance);
  EXPECT_EQ(log.Texts("warning").size(), 1u);
  // A change of a vertex is one of topology, on which the measurement does not rest.
  std::uint64_t const generation = RQ::Event::Inquire_Generation();
  ASSERT_EQ(RQ::ChangeEvent(squares.vertices[0]).Broadcast(), Error::No_errors);
  EXPECT_EQ(RQ::Event::Inquire_Generation(), generation);
  EXPECT_DOUBLE_EQ(Minimum(edge), tolerance);
  EXPECT_EQ(log.Texts("warning").size(), 1u);
  // An announced change of a surface curve, even one that moves nothing, is measured again.
  Edit_SharedSurfaceCurve(squares, 0.0);
  EXPECT_DOUBLE_EQ(Minimum(edge), tolerance);
  EXPECT_EQ(log.Texts("warning").size(), 2u);
  // So is a coedge that takes another curve (the edge is told).
  ASSERT_EQ(squares.upperCoedges[0]->Attach_SurfaceCurve(SharedSurfaceCurve(squares), 0, nullptr), Error::No_errors);
  EXPECT_NEAR(Minimum(edge), LSP, 1e-12);
  EXPECT_EQ(log.Texts("warning").size(), 2u);
}
