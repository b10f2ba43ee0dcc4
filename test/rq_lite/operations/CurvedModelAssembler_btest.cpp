// Tests of the curved model assembler: the statistics text, the tolerance ramp, the
// active sets, the edge caches and tolerances, narrow faces, edge gluing, the assembly of
// model lists (the six faces of a cube sewn into one closed model), the collision removal
// and the pole and seam clean-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Tolerance;
using RQ::Vector3D;

namespace
{

double const SP = Tolerance::SamePoint_;
double const LSP = Tolerance::LargeSamePoint_;

// A planar scene whose model the test takes over: the scene deletes an empty stand-in
// model instead of the one it built.
CurvedModel* Take_Model(RQTest::CurvedPlanarFaceScene& scene)
{
  CurvedModel* const built = scene.model;
  EXPECT_EQ(CurvedModel::Op_Create(&scene.model), Error::No_errors);
  return built;
}

// One model holding one planar face over the points (counter-clockwise seen from the
// side the face's normal points to), with vertices and edges of its own.
CurvedModel* Face_Model(std::vector<Vector3D> const& points)
{
  RQTest::CurvedPlanarFaceScene scene(points);
  std::vector<int> corners;
  for (int i = 0; i < static_cast<int>(points.size()); i++)
    corners.push_back(i);
  EXPECT_NE(scene.Face(corners), nullptr);
  return Take_Model(scene);
}

// The corners of the unit cube and its six faces, each listed counter-clockwise seen
// from outside.
std::vector<Vector3D> const CubePoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
std::vector<std::vector<int>> const CubeFaces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                 {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};

std::vector<Vector3D> Cube_FacePoints(std::vector<int> const& corners, Vector3D const& shift)
{
  std::vector<Vector3D> points;
  for (int corner : corners)
  {
    Vector3D p = CubePoints[static_cast<std::size_t>(corner)];
    p += shift;
    points.push_back(p);
  }
  return points;
}

int Count_Edges(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Edges(nullptr, &count);
  return count;
}

int Count_Vertices(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Vertices(nullptr, &count);
  return count;
}

int Count_Faces(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Faces(nullptr, &count);
  return count;
}

// Every edge of the model has exactly two coedges, of opposite sense.
void Expect_Closed(CurvedModel const* model)
{
  EntityList<RQ::Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  for (RQ::Edge* edge : edges)
  {
    EntityList<RQ::Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    ASSERT_EQ(coedges.Size(), 2);
    EXPECT_NE(coedges[0]->Inquire_Orientation(), coedges[1]->Inquire_Orientation());
  }
}

// Two squares in one model, side by side in the plane z = 0, meeting along (0,0,0) to
// (1,0,0), each with its own edge there: the second square's corners were made apart and
// then glued onto the first's, so two coincident edges join the same two vertices.
struct TwoSquares
{
  RQTest::CurvedPlanarFaceScene scene{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {1, 0, 0}, {0, 0, 0}, {1, -1, 0}, {0, -1, 0}}};
  CurvedEdge* first = nullptr;
  CurvedEdge* second = nullptr;

  TwoSquares()
  {
    EXPECT_NE(scene.Face({0, 1, 2, 3}), nullptr);
    EXPECT_NE(scene.Face({5, 7, 6, 4}), nullptr);
    first = scene.Edge(0, 1);
    second = scene.Edge(4, 5);
    EXPECT_EQ(scene.vertices[0]->Op_Glue(scene.vertices[5]), Error::No_errors);
    EXPECT_EQ(scene.vertices[1]->Op_Glue(scene.vertices[4]), Error::No_errors);
  }
};

// A face in its own sheet bounded by two coincident straight edges between the scene's
// corners a and b: a lens of width 0.
CurvedFace* Lens_Face(RQTest::CurvedPlanarFaceScene& scene, int a, int b, int third)
{
  RQ::Plane* plane = nullptr;
  Vector3D const origin = scene.Point(a);
  Vector3D x = scene.Point(b);
  x -= origin;
  Vector3D y = scene.Point(third);
  y -= origin;
  Vector3D const normal = x.CrossProduct(y);
  x.Normalize();
  EXPECT_EQ(RQ::Plane::Create(origin, normal, x, &plane), Error::No_errors);
  RQ::CurvedSheet* sheet = nullptr;
  EXPECT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* const face = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, plane);

  RQ::CurvedString* string = nullptr;
  EXPECT_EQ(RQ::CurvedString::Op_Create(scene.model, &string), Error::No_errors);
  CurvedEdge* back = nullptr;
  EXPECT_EQ(CurvedEdge::Op_Create(string, scene.vertices[a], scene.vertices[b], nullptr, 0, nullptr, &back),
            Error::No_errors);
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(scene.Point(a), scene.Point(b), 0.0, &line), Error::No_errors);
  EXPECT_EQ(back->Attach_Curve(line, 0, nullptr), Error::No_errors);

  EntityList<CurvedEdge> edges;
  edges.Append(scene.Edge(a, b));
  edges.Append(back);
  RQ::Array<unsigned char> senses;
  senses.Append(0);
  senses.Append(1);
  double const length = scene.Point(b).Distance(scene.Point(a));
  RQ::PSpaceCurve* there = nullptr;
  RQ::PSpaceCurve* home = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(plane, RQ::Vector2D(0, 0), RQ::Vector2D(length, 0), &there),
            Error::No_errors);
  EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(plane, RQ::Vector2D(length, 0), RQ::Vector2D(0, 0), &home),
            Error::No_errors);
  EntityList<RQ::SurfaceCurve> curves;
  curves.Append(there);
  curves.Append(home);
  RQ::CurvedLoop* loop = nullptr;
  EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &curves, nullptr, nullptr, &loop, nullptr),
            Error::No_errors);
  return face;
}

CurvedModelAssemblerStatistics Counters(std::vector<std::uint32_t> const& c)
{
  CurvedModelAssemblerStatistics s;
  s.edgesSplit = c[0];
  s.mef = c[1];
  s.mekr = c[2];
  s.shortEdgesGlued = c[3];
  s.edgesCollapsed = c[4];
  s.verticesGlued = c[5];
  s.edgesGlued = c[6];
  s.narrowFacesKilled = c[7];
  return s;
}

// Puts a copy of the installed operations table in place for its lifetime whose face
// location around an edge always fails, so that every edge glue that moves a coedge fails
// with an error record.
class FailingFaceLocation
{
public:
  FailingFaceLocation() : installed_(RQ::CurvedOperationsServices::Inquire())
  {
    table_ = *installed_;
    table_.Edge_Locate_Face = [](CurvedEdge const* edge, RQ::CurvedCoedge const*, unsigned char,
                                 RQ::CurvedCoedge** after, RQ::EntityError& error) -> Error {
      *after = nullptr;
      error = RQ::EntityError(Error::Overlapping_faces, const_cast<CurvedEdge*>(edge), "cannot locate");
      return Error::Overlapping_faces;
    };
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~FailingFaceLocation() { RQ::CurvedOperationsServices::Install(installed_); }
  FailingFaceLocation(FailingFaceLocation const&) = delete;
  FailingFaceLocation& operator=(FailingFaceLocation const&) = delete;

private:
  RQ::CurvedOperationsServices const* installed_;
  RQ::CurvedOperationsServices table_;
};

std::string const Header = "====> CurvedModel assembly statistics <====\n";
std::string const Footer = "===========================================\n";

} // namespace

// ---- Statistics ----

TEST(CurvedModelAssembler, StatisticsTextShowsTheOptionalLinesOnlyWhenTheirCountersAreNonzero)
{
  struct Case
  {
    std::vector<std::uint32_t> counters; // split, MEF, MEKR, short, collapsed, vglued, eglued, narrow
    std::string text;
  };
  std::vector<Case> const cases = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, Header + "  No topological changes made\n"},
    {{0, 0, 0, 0, 0, 0, 2, 0},
     Header + "  # Edges split\t\t\t\t- 0\n  # Edges collapsed\t\t\t- 0\n  # Vertices glued\t\t\t- 0\n"
              "  # Edges glued\t\t\t\t- 2\n" +
       Footer},
    {{1, 2, 3, 4, 5, 6, 7, 8},
     Header + "  # Edges split\t\t\t\t- 1\n  # Edges collapsed\t\t\t- 5\n    # MEF prior to ESqueeze\t\t- 2\n"
              "    # MEKR prior to ESqueeze\t\t- 3\n    # short Edges glued prior to ESqueeze\t- 4\n"
              "  # Vertices glued\t\t\t- 6\n  # Edges glued\t\t\t\t- 7\n  # narrow Faces killed\t\t\t- 8\n" +
       Footer},
    {{0, 1, 0, 0, 0, 0, 0, 0},
     Header + "  # Edges split\t\t\t\t- 0\n  # Edges collapsed\t\t\t- 0\n    # MEF prior to ESqueeze\t\t- 1\n"
              "  # Vertices glued\t\t\t- 0\n  # Edges glued\t\t\t\t- 0\n" +
       Footer},
  };
  for (Case const& c : cases)
  {
    CurvedModelAssemblerStatistics const s = Counters(c.counters);
    EXPECT_EQ(std::string(s.ToCharString().ConstData()), c.text);
    EXPECT_EQ(s.Inquire_Modified(), c.text.find("No topological") == std::string::npos);
  }
}

// ---- The ramp ----

TEST(CurvedModelAssembler, RampStepsFollowTheToleranceUpToTwenty)
{
  struct Case
  {
    double tolerance;
    int steps;
  };
  std::vector<Case> const cases = {
    {SP - 1.5 * LSP, 0},   {-1.0, 0},       {SP - LSP, 1},         {0.0, 1},
    {0.5 * SP, 1},         {SP, 2},         {SP + 0.5 * LSP, 2},   {SP + LSP, 3},
    {SP + 17.5 * LSP, 19}, {SP + 18 * LSP, 20}, {1.0, 20},         {1e300, 20},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CurvedModelAssembler::Inquire_RampSteps(c.tolerance), c.steps) << c.tolerance;
}

TEST(CurvedModelAssembler, RampRisesLinearlyFromSamePointToTheTolerance)
{
  double const tolerance = 1e-2;
  int const steps = CurvedModelAssembler::Inquire_RampSteps(tolerance);
  ASSERT_EQ(steps, 20);
  EXPECT_EQ(CurvedModelAssembler::Inquire_RampTolerance(tolerance, 0, steps), SP);
  EXPECT_DOUBLE_EQ(CurvedModelAssembler::Inquire_RampTolerance(tolerance, steps - 1, steps), tolerance);
  double const rise = (tolerance - SP) / (steps - 1);
  for (int i = 1; i < steps; i++)
    EXPECT_NEAR(CurvedModelAssembler::Inquire_RampTolerance(tolerance, i, steps) -
                  CurvedModelAssembler::Inquire_RampTolerance(tolerance, i - 1, steps),
                rise, 1e-15);
  // A single step (a tolerance just below SP, 0 included) sews at the tolerance itself.
  for (double single : {0.0, 0.5 * SP, SP - LSP})
  {
    ASSERT_EQ(CurvedModelAssembler::Inquire_RampSteps(single), 1);
    double const t = CurvedModelAssembler::Inquire_RampTolerance(single, 0, 1);
    EXPECT_FALSE(std::isnan(t));
    EXPECT_EQ(t, single);
  }
}

// ---- Assembly of lists ----

TEST(CurvedModelAssembler, AnEmptyListGivesNothing)
{
  EntityList<CurvedModel> models;
  EntityList<CurvedModel> out;
  out.Append(nullptr);
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  // Through the curved model, which forwards unchanged.
  EXPECT_EQ(CurvedModel::Assemble(&models, 1e-3, false, false, &out, &errors), Error::No_errors);
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(errors.Size(), 0);
}

TEST(CurvedModelAssembler, ASingleModelIsAssembledWithoutAMerge)
{
  // Tolerances below SP - LSP make no step (the model is only finished), 0 makes one step
  // at 0, a larger one the full ramp; nothing collides in a lone square in any case.
  for (double tolerance : {SP - 2 * LSP, 0.0, 1e-3})
  {
    SCOPED_TRACE(tolerance);
    CurvedModel* const model = Face_Model({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EntityList<CurvedModel> models(model);
    EntityList<CurvedModel> out;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(CurvedModel::Assemble(&models, tolerance, false, false, &out, nullptr), Error::No_errors);
    ASSERT_EQ(out.Size(), 1);
    EXPECT_EQ(out[0], model);
    EXPECT_EQ(Count_Faces(model), 1);
    EXPECT_EQ(Count_Edges(model), 4);
    EXPECT_EQ(Count_Vertices(model), 4);
    EXPECT_TRUE(log.Texts("info").empty());
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(model->Delete(), Error::No_errors);
  }
}

TEST(CurvedModelAssembler, TheRampDecidesWhetherTwoSquaresAGapApartAreSewn)
{
  // Two squares, each its own model, whose facing sides are 5e-4 apart: more than the
  // entities' own tolerances, less than half of 1e-3.
  struct Case
  {
    double tolerance;
    int models;
  };
  std::vector<Case> const cases = {
    {SP - 2 * LSP, 2}, // no step: only finished, and so separated again
    {0.0, 2},          // one step at 0: only the own tolerances
    {1e-3, 1},         // the full ramp sews them
  };
  double const gap = 5e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    EntityList<CurvedModel> models;
    models.Append(Face_Model({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    models.Append(Face_Model({{0, -gap, 0}, {0, -1, 0}, {1, -1, 0}, {1, -gap, 0}}));
    EntityList<CurvedModel> out;
    RQTest::RecordingErrorHandler log;
    ASSERT_EQ(CurvedModel::Assemble(&models, c.tolerance, false, false, &out, nullptr), Error::No_errors);
    ASSERT_EQ(out.Size(), c.models);
    int edges = 0;
    for (CurvedModel* model : out)
      edges += Count_Edges(model);
    EXPECT_EQ(edges, c.models == 1 ? 7 : 8);
    EXPECT_EQ(log.Texts("info").empty(), c.models == 2);
    for (CurvedModel* model : out)
      EXPECT_EQ(model->Delete(), Error::No_errors);
  }
}

TEST(CurvedModelAssembler, WithoutAnOutputListTheFirstModelKeepsEveryPiece)
{
  // The two squares a gap apart: unsewn they would finish as two pieces, sewn as one. A
  // caller that passes no list holds only the first model, so both faces stay in it
  // (nothing split off unowned: the sanitizer build sees any piece left behind).
  struct Case
  {
    double tolerance;
    int edges;
  };
  std::vector<Case> const cases = {{SP - 2 * LSP, 8}, {0.0, 8}, {1e-3, 7}};
  double const gap = 5e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    CurvedModel* const first = Face_Model({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EntityList<CurvedModel> models(first);
    models.Append(Face_Model({{0, -gap, 0}, {0, -1, 0}, {1, -1, 0}, {1, -gap, 0}}));
    RQTest::RecordingErrorHandler log;
    ASSERT_EQ(CurvedModel::Assemble(&models, c.tolerance, false, false, nullptr, nullptr), Error::No_errors);
    EXPECT_EQ(Count_Faces(first), 2);
    EXPECT_EQ(Count_Edges(first), c.edges);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(first->Delete(), Error::No_errors);
  }
}

// ---- Active sets, tolerances and edge caches ----

TEST(CurvedModelAssembler, ActiveSetsDropSewnEdgesAndManifoldVerticesUnlessKept)
{
  // A two-face sheet: the middle edge is sewn, the rim edges and all vertices are not.
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 0}, {0, -1, 0}});
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  ASSERT_NE(scene.Face(sheet, {0, 1, 2, 3}), nullptr);
  ASSERT_NE(scene.Face(sheet, {0, 5, 4, 1}), nullptr);
  CurvedEdge* const sewn = scene.Edge(0, 1);

  for (bool keepSewn : {false, true})
  {
    SCOPED_TRACE(keepSewn);
    CurvedModelAssembler assembler(scene.model, 1e-3, keepSewn, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    EntityList<CurvedEdge> const edges = assembler.Inquire_ActiveEdges();
    EXPECT_EQ(edges.Size(), keepSewn ? 7 : 6);
    EXPECT_EQ(edges.IndexOf(sewn) >= 0, keepSewn);
    EXPECT_EQ(assembler.Inquire_ActiveVertices().Size(), 6);
    // At the current tolerance 0 everything is active whatever is marked.
    assembler.Assign_CurrentTolerance(0.0);
    EXPECT_EQ(assembler.Inquire_ActiveEdges().Size(), 7);
    assembler.Assign_CurrentTolerance(1e-3);

    // A given list is taken as it stands, sewn edges still dropped; an update drops
    // nothing more here.
    EntityList<CurvedEdge> some;
    some.Append(sewn);
    some.Append(scene.Edge(1, 2));
    EntityList<CurvedVertex> none;
    assembler.Assign_ActiveEdgesAndVertices(&some, &none);
    assembler.Update_ActiveEdgesAndVertices();
    EXPECT_EQ(assembler.Inquire_ActiveEdges().Size(), keepSewn ? 2 : 1);
    EXPECT_EQ(assembler.Inquire_ActiveVertices().Size(), 0);
  }
}

TEST(CurvedModelAssembler, AssemblyTolerancesLieBetweenTheOwnAndTheMaximumTolerance)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  CurvedEdge* const edge = scene.Edge(0, 1);
  CurvedVertex* const vertex = scene.vertices[0];
  double ownEdge = 0.0, ownVertex = 0.0, maxVertex = 0.0, maxEdge = 0.0;
  ASSERT_EQ(edge->Inquire_Tolerance(&ownEdge), Error::No_errors);
  ASSERT_EQ(vertex->Inquire_Tolerance(&ownVertex), Error::No_errors);
  ASSERT_EQ(CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maxVertex), Error::No_errors);
  ASSERT_EQ(CurvedTopologyTolerancer::Edge_Compute_MaximumTolerance(edge, &maxEdge), Error::No_errors);
  ASSERT_LT(ownVertex, 1e-3);
  ASSERT_GT(maxVertex, 1e-2);

  struct Case
  {
    double current;
    double edge, vertex;
  };
  std::vector<Case> const cases = {
    {0.0, ownEdge, ownVertex},         // own tolerances only
    {2e-3, 1e-3, 1e-3},                // half the current tolerance
    {10.0, maxEdge, maxVertex},        // capped by the maximum
  };
  CurvedModelAssembler assembler(scene.model, 5e-3, false, false);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.current);
    assembler.Assign_CurrentTolerance(c.current);
    double t = -1.0;
    EXPECT_EQ(assembler.Edge_Inquire_Tolerance(edge, &t), Error::No_errors);
    EXPECT_DOUBLE_EQ(t, c.edge);
    EXPECT_EQ(assembler.Vertex_Inquire_Tolerance(vertex, &t), Error::No_errors);
    EXPECT_DOUBLE_EQ(t, c.vertex);
    // The maximum tolerance of a vertex follows the constructor's tolerance.
    EXPECT_EQ(assembler.Vertex_Inquire_MaxTolerance(vertex, &t), Error::No_errors);
    EXPECT_DOUBLE_EQ(t, 2.5e-3);
  }
}

TEST(CurvedModelAssembler, EdgeCachesHoldLengthAndBoxUntilTheEdgeChanges)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  CurvedEdge* const edge = scene.Edge(0, 1);
  CurvedModelAssembler assembler(scene.model, 0.0, false, false);
  double length = 0.0;
  EXPECT_EQ(assembler.Edge_Inquire_Length(edge, &length), Error::No_errors);
  EXPECT_NEAR(length, 2.0, 1e-9);
  AssemblyEdgeAttribute* attribute = nullptr;
  EXPECT_EQ(assembler.Edge_Inquire_Attribute(edge, &attribute), Error::No_errors);
  ASSERT_NE(attribute, nullptr);
  AssemblyEdgeAttribute* again = nullptr;
  EXPECT_EQ(assembler.Edge_Inquire_Attribute(edge, &again), Error::No_errors);
  EXPECT_EQ(again, attribute);

  // The box is the edge's box grown by its assembler tolerance.
  double t = 0.0;
  ASSERT_EQ(assembler.Edge_Inquire_Tolerance(edge, &t), Error::No_errors);
  RQ::IntervalVector3D box;
  EXPECT_EQ(assembler.Edge_Inquire_ExtentBox(edge, box), Error::No_errors);
  EXPECT_NEAR(box.X().Min(), -t, 1e-12);
  EXPECT_NEAR(box.X().Max(), 2.0 + t, 1e-12);
  EXPECT_NEAR(box.Y().Max(), t, 1e-12);

  // A new curve changes the edge: the length is measured again.
  RQ::Line* longer = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(3, 0, 0), 0.0, &longer), Error::No_errors);
  ASSERT_EQ(edge->Attach_Curve(longer, 0, nullptr), Error::No_errors);
  EXPECT_EQ(assembler.Edge_Inquire_Length(edge, &length), Error::No_errors);
  EXPECT_NEAR(length, 3.0, 1e-9);
}

// ---- Narrow faces and edge gluing ----

TEST(CurvedModelAssembler, OnlyTwoCoedgeFacesWithinTheirEdgesToleranceAreNarrow)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  CurvedFace* const triangle = scene.Face({0, 1, 2});
  CurvedFace* const lens = Lens_Face(scene, 3, 4, 5);
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  CurvedFace* const bare = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, plane);

  CurvedModelAssembler assembler(scene.model, 0.0, false, false);
  double width = -1.0, tolerance = -1.0;
  EXPECT_FALSE(assembler.Face_Inquire_Narrow(triangle, &width, &tolerance));
  EXPECT_FALSE(assembler.Face_Inquire_Narrow(bare, &width, &tolerance));
  EXPECT_EQ(width, 0.0);
  EXPECT_EQ(tolerance, 0.0);

  EXPECT_TRUE(assembler.Face_Inquire_Narrow(lens, &width, &tolerance));
  EXPECT_LT(width, 1e-9);
  double t1 = 0.0, t2 = 0.0;
  EntityList<RQ::Edge> edges;
  lens->Inquire_Edges(&edges, nullptr);
  ASSERT_EQ(edges.Size(), 2);
  ASSERT_EQ(assembler.Edge_Inquire_Tolerance(CurvedEdge::Downcast(edges[0]), &t1), Error::No_errors);
  ASSERT_EQ(assembler.Edge_Inquire_Tolerance(CurvedEdge::Downcast(edges[1]), &t2), Error::No_errors);
  EXPECT_DOUBLE_EQ(tolerance, t1 + t2);
}

TEST(CurvedModelAssembler, GluingTheEdgesOfANarrowFaceKillsItFirst)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  CurvedFace* const lens = Lens_Face(scene, 0, 1, 2);
  ASSERT_NE(lens, nullptr);
  ASSERT_EQ(Count_Edges(scene.model), 2);
  RQTest::RecordingErrorHandler log;
  {
    CurvedModelAssembler assembler(scene.model, 0.0, true, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    EXPECT_EQ(assembler.Merge_Edges(), Error::No_errors);
    EXPECT_TRUE(assembler.Inquire_Changed());
    EXPECT_TRUE(assembler.Inquire_ChangedSinceConstruction());
    EXPECT_EQ(assembler.Inquire_Statistics().edgesGlued, 1u);
    EXPECT_EQ(assembler.Inquire_Statistics().narrowFacesKilled, 1u);
    EXPECT_EQ(Count_Faces(scene.model), 0);
    EXPECT_EQ(Count_Edges(scene.model), 1);
    EXPECT_TRUE(log.Texts("info").empty());
  }
  // The statistics are logged as the assembler goes.
  EXPECT_EQ(log.Texts("info"),
            std::vector<std::string>{Header + "  # Edges split\t\t\t\t- 0\n  # Edges collapsed\t\t\t- 0\n"
                                              "  # Vertices glued\t\t\t- 0\n  # Edges glued\t\t\t\t- 1\n"
                                              "  # narrow Faces killed\t\t\t- 1\n" +
                                     Footer});
}

TEST(CurvedModelAssembler, CoincidentEdgesBetweenTheSameVerticesAreGluedIntoOne)
{
  TwoSquares squares;
  CurvedModel* const model = squares.scene.model;
  ASSERT_EQ(Count_Edges(model), 8);
  ASSERT_EQ(Count_Vertices(model), 6);
  RQ::Array<RQ::EntityError> errors;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(CurvedModelAssembler::Remove_ToleranceCollisions(model, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(Count_Edges(model), 7);
  EXPECT_EQ(Count_Vertices(model), 6);
  EXPECT_EQ(Count_Faces(model), 2);
  EntityList<RQ::Coedge> coedges;
  squares.first->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 2);
  EXPECT_NE(coedges[0]->Inquire_Orientation(), coedges[1]->Inquire_Orientation());
}

TEST(CurvedModelAssembler, TheSixFacesOfACubeAreSewnIntoOneClosedModel)
{
  // Each face a model of its own with its own vertices and edges, placed where the cube
  // has it.
  EntityList<CurvedModel> models;
  for (std::vector<int> const& corners : CubeFaces)
    models.Append(Face_Model(Cube_FacePoints(corners, Vector3D(0, 0, 0))));
  EntityList<CurvedModel> out;
  RQ::Array<RQ::EntityError> errors;
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(CurvedModel::Assemble(&models, 1e-3, false, false, &out, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  ASSERT_EQ(out.Size(), 1);
  CurvedModel* const cube = out[0];
  EXPECT_EQ(cube, models[0]);
  EXPECT_EQ(Count_Faces(cube), 6);
  EXPECT_EQ(Count_Edges(cube), 12);
  EXPECT_EQ(Count_Vertices(cube), 8);
  Expect_Closed(cube);

  // One finite region bounded by a positive shell, beside the infinite one.
  EntityList<RQ::Region> regions;
  cube->Inquire_Regions(&regions, nullptr);
  int finite = 0;
  for (RQ::Region* region : regions)
  {
    if (region->Inquire_Infinite())
      continue;
    finite++;
    EntityList<RQ::Shell> shells;
    region->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 1);
    RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN;
    EXPECT_EQ(shells[0]->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, RQ::Shell::SIGN_POSITIVE);
  }
  EXPECT_EQ(finite, 1);
  EXPECT_EQ(cube->Check_Integrity(0, nullptr), Error::No_errors);
  // The statistics of the sewing were logged: vertices merged, edges glued.
  std::vector<std::string> const info = log.Texts("info");
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(info.back().rfind(Header, 0), 0u);
  EXPECT_NE(info.back().find("  # Edges glued\t\t\t\t- 12\n"), std::string::npos);
  EXPECT_EQ(cube->Delete(), Error::No_errors);
}

TEST(CurvedModelAssembler, AFailedGlueHandsTheModelBackOnlyWhenErrorsAreCollected)
{
  for (bool collect : {true, false})
  {
    SCOPED_TRACE(collect);
    TwoSquares squares;
    CurvedModel* const model = Take_Model(squares.scene);
    RQ::EntityReference<CurvedModel> const watched(model);
    EntityList<CurvedModel> models(model);
    EntityList<CurvedModel> out;
    RQ::Array<RQ::EntityError> errors;
    FailingFaceLocation const failing;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(CurvedModel::Assemble(&models, 1e-3, false, false, &out, collect ? &errors : nullptr),
              Error::Overlapping_faces);
    if (collect)
    {
      ASSERT_EQ(errors.Size(), 1);
      EXPECT_EQ(errors[0].error, Error::Overlapping_faces);
      EXPECT_EQ(std::string(errors[0].message.ConstData()), "cannot locate");
      ASSERT_EQ(out.Size(), 1);
      EXPECT_EQ(out[0], model);
      EXPECT_EQ(model->Delete(), Error::No_errors);
    }
    else
    {
      // Nobody asked for the errors: the failed model is deleted.
      EXPECT_EQ(out.Size(), 0);
      EXPECT_EQ(watched.Get(), nullptr);
    }
  }
}

TEST(CurvedModelAssembler, NearlyMatchingCubeFacesAreSewnOverTheRamp)
{
  // The faces are moved apart by up to 3e-4 (more than the vertices' own tolerances, less
  // than half the assembly tolerance).
  std::vector<Vector3D> const shifts = {{0, 0, 0},        {3e-4, 0, 0},  {0, -2e-4, 1e-4},
                                        {-1e-4, 2e-4, 0}, {0, 0, -3e-4}, {2e-4, 1e-4, 0}};
  EntityList<CurvedModel> models;
  for (std::size_t i = 0; i < CubeFaces.size(); i++)
    models.Append(Face_Model(Cube_FacePoints(CubeFaces[i], shifts[i])));
  EntityList<CurvedModel> out;
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(CurvedModel::Assemble(&models, 1e-3, false, false, &out, nullptr), Error::No_errors);
  ASSERT_EQ(out.Size(), 1);
  EXPECT_EQ(Count_Faces(out[0]), 6);
  EXPECT_EQ(Count_Edges(out[0]), 12);
  EXPECT_EQ(Count_Vertices(out[0]), 8);
  Expect_Closed(out[0]);
  EXPECT_EQ(out[0]->Delete(), Error::No_errors);
}

// ---- Collision removal and the vertex tree ----

TEST(CurvedModelAssembler, TheVertexTreeCheckReportsBoxesThatNoLongerFitTheirVertex)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  CurvedModelAssembler assembler(scene.model, 0.0, false, false);
  ASSERT_NE(assembler.Inquire_VertexTree(), nullptr);
  EXPECT_EQ(assembler.Inquire_VertexTree()->Inquire_Objects().Size(), 4);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(assembler.Check_Integrity(), Error::No_errors);
  EXPECT_TRUE(log.Texts("debug").empty());

  // A larger cached tolerance, stored without an event, leaves the tree box behind.
  ASSERT_EQ(CurvedTopologyTolerancer::Vertex_Assign_Tolerance(scene.vertices[2], 0.25, Error::No_errors),
            Error::No_errors);
  EXPECT_EQ(assembler.Check_Integrity(), Error::No_errors);
  std::vector<std::string> const debug = log.Texts("debug");
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0].rfind("ProjectionCurvedVertex has invalid extent box:  Curved Vertex (", 0), 0u);
  std::string const tail = ", radius = 0.000100, tol = 0.250000\n";
  ASSERT_GE(debug[0].size(), tail.size());
  EXPECT_EQ(debug[0].substr(debug[0].size() - tail.size()), tail);
}

TEST(CurvedModelAssembler, CollisionRemovalOfAModelWithNothingToMergeOnlyRegularises)
{
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  ASSERT_EQ(Count_Vertices(scene.model), 5);
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(CurvedModelAssembler::Remove_ToleranceCollisions(scene.model, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  // The loose vertex goes with the regularisation; the square stays as it was.
  EXPECT_EQ(Count_Vertices(scene.model), 4);
  EXPECT_EQ(Count_Edges(scene.model), 4);
  EXPECT_TRUE(log.Texts("info").empty());
}

// ---- Pole and seam improvement ----

TEST(CurvedModelAssembler, PolesAndSeamsLeaveAModelWithoutCollisionsAsItIs)
{
  // Two squares apart, and a model without faces.
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  ASSERT_NE(scene.Face({4, 5, 6, 7}), nullptr);
  CurvedModel* empty = nullptr;
  ASSERT_EQ(CurvedModel::Op_Create(&empty), Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(scene.model, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(Count_Faces(scene.model), 2);
  EXPECT_EQ(Count_Edges(scene.model), 8);
  EXPECT_EQ(Count_Vertices(scene.model), 8);
  EXPECT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(empty, nullptr), Error::No_errors);
  EXPECT_EQ(Count_Faces(empty), 0);
  EXPECT_TRUE(log.Texts("info").empty());
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_EQ(empty->Delete(), Error::No_errors);
}

TEST(CurvedModelAssembler, PolesAndSeamsListTheModelAsOftenWhateverItsFaceCount)
{
  // Rows of separate unit squares, nothing to merge: the first face's passes at the
  // tolerance 0 change nothing and end the clean-up, so the model-wide listings do not grow
  // with the faces (a pass per face would list the whole model once per face).
  std::vector<std::uint64_t> listings;
  for (int squares : {2, 8, 32})
  {
    std::vector<Vector3D> points;
    for (int i = 0; i < squares; i++)
      for (auto const& [x, y] : {std::pair<double, double>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        points.push_back(Vector3D(2.0 * i + x, y, 0));
    RQTest::CurvedPlanarFaceScene scene(points);
    for (int i = 0; i < squares; i++)
      ASSERT_NE(scene.Face({4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3}), nullptr);
    std::uint64_t const before = CurvedModelAssembler::Inquire_ModelListings();
    ASSERT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(scene.model, nullptr), Error::No_errors);
    EXPECT_EQ(Count_Faces(scene.model), squares);
    listings.push_back(CurvedModelAssembler::Inquire_ModelListings() - before);
  }
  EXPECT_GT(listings[0], 0u);
  EXPECT_EQ(listings[1], listings[0]);
  EXPECT_EQ(listings[2], listings[0]);
}

TEST(CurvedModelAssembler, PolesAndSeamsJoinTheLoopsOfCoincidingVerticesAndCollapseTheJoint)
{
  // A notch of the outer loop reaches (2, 1); a hole's corner lies 1e-4 below it, within
  // the vertices' own tolerances.
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0},
                                       {2, 1 - 1e-4, 0}, {2.5, 0.5, 0}, {1.5, 0.5, 0}});
  CurvedFace* const face = scene.Face({0, 1, 2, 3, 4});
  ASSERT_NE(face, nullptr);
  ASSERT_NE(scene.Add_Loop(face, {5, 6, 7}, false), nullptr);
  RQ::EntityReference<CurvedVertex> const corner(scene.vertices[5]);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(scene.model, nullptr), Error::No_errors);
  EXPECT_EQ(corner.Get(), nullptr);
  EXPECT_EQ(Count_Vertices(scene.model), 7);
  EXPECT_EQ(Count_Edges(scene.model), 8);
  int loops = 0;
  face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(face->Check_Integrity(0, nullptr), Error::No_errors);
  std::vector<std::string> const info = log.Texts("info");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("  # Edges collapsed\t\t\t- 1\n    # MEKR prior to ESqueeze\t\t- 1\n"), std::string::npos);
}

TEST(CurvedModelAssembler, PolesAndSeamsSkipAFaceKilledByAnEarlierPass)
{
  // A square and, sharing its edge from corner 0 to corner 1, a lens face of width 0
  // made before it: the square's pass glues the lens's two edges and kills the lens,
  // which is then not visited.
  RQTest::CurvedPlanarFaceScene scene({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, -1, 0}});
  CurvedFace* const lens = Lens_Face(scene, 0, 1, 4);
  ASSERT_NE(lens, nullptr);
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  ASSERT_EQ(Count_Faces(scene.model), 2);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(scene.model, nullptr), Error::No_errors);
  EXPECT_EQ(Count_Faces(scene.model), 1);
  EXPECT_EQ(Count_Edges(scene.model), 4);
  std::vector<std::string> const info = log.Texts("info");
  ASSERT_FALSE(info.empty());
  EXPECT_NE(info[0].find("  # Edges glued\t\t\t\t- 1\n  # narrow Faces killed\t\t\t- 1\n"), std::string::npos);
}

TEST(CurvedModelAssembler, PolesAndSeamsStopAtAFailedPassWithoutRegularising)
{
  // The two squares' coincident edges are glued in the first face's pass, and the glue
  // fails; the loose vertex at (5, 5, 5) that regularisation would remove stays.
  TwoSquares squares;
  CurvedVertex* loose = nullptr;
  ASSERT_EQ(CurvedVertex::Op_Create(squares.scene.model, Vector3D(5, 5, 5), &loose), Error::No_errors);
  ASSERT_EQ(Count_Vertices(squares.scene.model), 7);
  FailingFaceLocation const failing;
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(CurvedModelAssembler::Improve_PolesAndSeams(squares.scene.model, &errors), Error::Overlapping_faces);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(Count_Vertices(squares.scene.model), 7);
}
