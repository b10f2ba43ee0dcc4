// Tests of the model assembler's imprint and vertex-merge passes on planar curved faces
// built as an importer builds them: vertices imprinted onto the edges they lie on, the
// nearest colliding vertices merged first, short edges between merged vertices collapsed,
// and two vertices of one face first joined by an edge through the face (two loops
// joined, or one loop split into two faces) when the new edge would run inside the face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Coedge;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedLoop;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::EntityReference;
using RQ::Error;
using RQ::Vector3D;
using RQTest::CurvedPlanarFaceScene;

namespace
{

int Count_Vertices(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Vertices(nullptr, &count);
  return count;
}

int Count_Edges(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Edges(nullptr, &count);
  return count;
}

int Count_Faces(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Faces(nullptr, &count);
  return count;
}

// The model's vertex at the point (within 1e-9), null when there is none.
CurvedVertex* Vertex_At(CurvedModel const* model, Vector3D const& point)
{
  EntityList<RQ::Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    if (vertices[i]->Inquire_Point().Distance(point) <= 1e-9)
      return static_cast<CurvedVertex*>(vertices[i]);
  return nullptr;
}

// The coedge of the face's loops that starts at the vertex (the first one found).
CurvedCoedge* Coedge_From(CurvedVertex const* vertex)
{
  EntityList<Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  return coedges.Size() > 0 ? static_cast<CurvedCoedge*>(coedges[0]) : nullptr;
}

int Loop_Size(RQ::Loop const* loop)
{
  int count = 0;
  loop->Inquire_Coedges(nullptr, &count);
  return count;
}

int Face_LoopCount(RQ::Face const* face)
{
  int count = 0;
  face->Inquire_Loops(nullptr, &count);
  return count;
}

// How often the vertex starts a coedge of the loop.
int Loop_Visits(RQ::Loop const* loop, RQ::Vertex const* vertex)
{
  EntityList<Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  int visits = 0;
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex() == vertex)
      visits++;
  return visits;
}

// Every face of the model passes its check.
void Expect_FacesSound(CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
    EXPECT_EQ(faces[i]->Check_Integrity(0, nullptr), Error::No_errors) << "face " << i;
}

} // namespace

TEST(CurvedModelAssemblerVertices, CompareVertexDistanceOrdersNearestFirst)
{
  struct Case
  {
    double a, b;
    int expected;
  };
  Case const cases[] = {{1e-8, 2e-8, -1}, {3.0, 0.5, 1}, {0.25, 0.25, 0}, {0.0, 1e-300, -1}};
  for (Case const& c : cases)
  {
    CMASSEM_CandidateVertex const first{nullptr, c.a};
    CMASSEM_CandidateVertex const second{nullptr, c.b};
    EXPECT_EQ(CompareVertexDistance(&first, &second), c.expected) << c.a << " vs " << c.b;
  }

  std::vector<CMASSEM_CandidateVertex> candidates{{nullptr, 0.5}, {nullptr, 0.1}, {nullptr, 0.3}, {nullptr, 0.2}};
  std::qsort(candidates.data(), candidates.size(), sizeof(CMASSEM_CandidateVertex), CompareVertexDistance);
  std::vector<double> order;
  for (CMASSEM_CandidateVertex const& c : candidates)
    order.push_back(c.distance2);
  EXPECT_EQ(order, (std::vector<double>{0.1, 0.2, 0.3, 0.5}));
}

// A 2 x 1 rectangle and a wire vertex near its bottom edge, imprinted at the assembly
// tolerance 1e-3: a vertex over the edge's interior splits it at its foot; one within
// the tolerances of an end, beyond the end or off the edge leaves the edge whole. Nearness
// to the ends is judged with the assembly tolerance, not the current one: at the current
// tolerance 1e-3 of an assembly at 1e-2, a vertex 4e-3 from the start stays off the edge.
TEST(CurvedModelAssemblerVertices, ImprintSplitsEdgeOnlyAtInteriorPoints)
{
  struct Case
  {
    char const* name;
    Vector3D point;
    double tolerance, current;
    bool split;
  };
  Case const cases[] = {
    {"over the interior", Vector3D(1.0, 5e-5, 0.0), 1e-3, 1e-3, true},
    {"near the start", Vector3D(4e-4, 5e-5, 0.0), 1e-3, 1e-3, false},
    {"beyond the end", Vector3D(2.0003, 5e-5, 0.0), 1e-3, 1e-3, false},
    {"off the edge", Vector3D(1.0, 0.01, 0.0), 1e-3, 1e-3, false},
    {"near the start for the assembly", Vector3D(4e-3, 5e-5, 0.0), 1e-2, 1e-3, false},
    {"clear of the start for the assembly", Vector3D(1.2e-2, 5e-5, 0.0), 1e-2, 1e-3, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 1, 0), Vector3D(0, 1, 0)});
    CurvedFace* const face = scene.Face({0, 1, 2, 3});
    ASSERT_NE(face, nullptr);
    CurvedVertex* wire = nullptr;
    ASSERT_EQ(CurvedVertex::Op_Create(scene.model, c.point, &wire), Error::No_errors);
    RQTest::RecordingErrorHandler log;

    CurvedModelAssembler assembler(scene.model, c.tolerance, false, false);
    assembler.Assign_CurrentTolerance(c.current);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    ASSERT_EQ(assembler.Imprint_Edges(), Error::No_errors);

    EXPECT_EQ(assembler.Inquire_Statistics().edgesSplit, c.split ? 1u : 0u);
    EXPECT_EQ(assembler.Inquire_Changed(), c.split);
    EXPECT_EQ(Count_Edges(scene.model), c.split ? 5 : 4);
    EXPECT_EQ(Count_Vertices(scene.model), c.split ? 6 : 5);
    EXPECT_EQ(Loop_Size(face->Inquire_FirstLoop()), c.split ? 5 : 4);
    CurvedVertex* const foot = Vertex_At(scene.model, Vector3D(c.point.X(), 0.0, 0.0));
    EXPECT_EQ(foot != nullptr, c.split);
    if (foot)
    {
      // The new vertex entered the vertex tree and the active set.
      EXPECT_EQ(assembler.Inquire_VertexTree()->Inquire_Objects().Size(), 6);
      EXPECT_GE(assembler.Inquire_ActiveVertices().IndexOf(foot), 0);
      EXPECT_EQ(assembler.Inquire_ActiveEdges().Size(), 5);
    }
    EXPECT_NE(Vertex_At(scene.model, c.point), nullptr) << "the imprinted vertex stays where it is";
    Expect_FacesSound(scene.model);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// The tip of a notch of one face lies 5e-5 above the face's own bottom edge. While
// sewing (a nonzero current tolerance) a vertex of a face that the edge bounds is left to
// the vertex merge; at the tolerance 0 it is imprinted like any other.
TEST(CurvedModelAssemblerVertices, ImprintLeavesVertexOfSameFaceWhileSewing)
{
  struct Case
  {
    double tolerance;
    unsigned splits;
  };
  Case const cases[] = {{1e-3, 0}, {0.0, 1}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    CurvedPlanarFaceScene scene(
      {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 1, 0), Vector3D(1, 5e-5, 0), Vector3D(0, 1, 0)});
    ASSERT_NE(scene.Face({0, 1, 2, 3, 4}), nullptr);
    RQTest::RecordingErrorHandler log;
    CurvedModelAssembler assembler(scene.model, c.tolerance, false, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    ASSERT_EQ(assembler.Imprint_Edges(), Error::No_errors);
    EXPECT_EQ(assembler.Inquire_Statistics().edgesSplit, c.splits);
    EXPECT_EQ(Count_Edges(scene.model), 5 + static_cast<int>(c.splits));
    EXPECT_EQ(Vertex_At(scene.model, Vector3D(1, 0, 0)) != nullptr, c.splits > 0);
  }
}

// A wire vertex at the origin with two colliding neighbours: the corner of a square
// 5e-5 to the right and the corner of a triangle 1.8e-4 to the left (both within the
// collision distance of about 2e-4 from the origin; the triangle is made first, so the
// vertex tree meets its corner first). The nearer corner is merged first; taking over
// its edges moves the kept vertex onto it, from where the left corner no longer collides
// and stays. A vertex farther off is untouched.
TEST(CurvedModelAssemblerVertices, CollidingVerticesMergedNearestFirst)
{
  CurvedPlanarFaceScene scene({Vector3D(-1.8e-4, 0, 0), Vector3D(-1, 1, 0), Vector3D(-1, -1, 0), Vector3D(5e-5, 0, 0),
                               Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(5e-5, 1, 0)});
  ASSERT_NE(scene.Face({0, 1, 2}), nullptr);
  ASSERT_NE(scene.Face({3, 4, 5, 6}), nullptr);
  CurvedVertex* kept = nullptr;
  CurvedVertex* far = nullptr;
  ASSERT_EQ(CurvedVertex::Op_Create(scene.model, Vector3D(0, 0, 0), &kept), Error::No_errors);
  ASSERT_EQ(CurvedVertex::Op_Create(scene.model, Vector3D(0, 0.01, 0), &far), Error::No_errors);
  CurvedVertex* const left = scene.vertices[0];
  EntityReference<CurvedVertex> const corner(scene.vertices[3]);
  EntityReference<CurvedVertex> const leftHeld(left);
  EntityReference<CurvedVertex> const farHeld(far);
  RQTest::RecordingErrorHandler log;

  CurvedModelAssembler assembler(scene.model, 0.0, true, false);
  assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
  double distance = 0.0;
  EXPECT_TRUE(assembler.Vertex_Inquire_VertexToleranceCollision(kept, left, &distance));
  EXPECT_GE(distance, 1.8e-4);
  EXPECT_FALSE(assembler.Vertex_Inquire_VertexToleranceCollision(kept, far, &distance));

  ASSERT_EQ(assembler.Vertex_Merge_Vertices(kept), Error::No_errors);
  EXPECT_EQ(assembler.Inquire_Statistics().verticesGlued, 1u);
  EXPECT_EQ(assembler.Inquire_Statistics().edgesCollapsed, 0u);
  EXPECT_TRUE(assembler.Inquire_Changed());
  EXPECT_EQ(corner.Get(), nullptr) << "the corner was merged away";
  EXPECT_NE(leftHeld.Get(), nullptr);
  EXPECT_NE(farHeld.Get(), nullptr);
  EXPECT_TRUE(kept->Inquire_Point().Is_Equal(Vector3D(5e-5, 0, 0), 1e-12));
  EXPECT_EQ(Count_Vertices(scene.model), 8);
  Expect_FacesSound(scene.model);
  EXPECT_TRUE(log.Texts("error").empty());
}

// A face with a 1e-4 edge between two corners: at the tolerance 0 the corners collide;
// the part of the loop between them is too short for an edge through the face, so the
// short edge itself is collapsed and the face keeps four corners. A second short edge
// between the two corners (a wire edge of a string of its own) is glued onto the first
// before the collapse.
TEST(CurvedModelAssemblerVertices, ShortEdgeBetweenMergedVerticesCollapses)
{
  struct Case
  {
    char const* name;
    bool secondEdge;
  };
  Case const cases[] = {{"one short edge", false}, {"two short edges", true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene(
      {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0), Vector3D(0, 1 - 1e-4, 0)});
    CurvedFace* const face = scene.Face({0, 1, 2, 3, 4});
    ASSERT_NE(face, nullptr);
    CurvedVertex* const top = scene.vertices[3];
    EntityReference<CurvedVertex> const lower(scene.vertices[4]);
    if (c.secondEdge)
    {
      RQ::CurvedString* string = nullptr;
      ASSERT_EQ(RQ::CurvedString::Op_Create(scene.model, &string), Error::No_errors);
      CurvedEdge* edge = nullptr;
      ASSERT_EQ(CurvedEdge::Op_Create(string, lower.Get(), top, nullptr, 0, nullptr, &edge), Error::No_errors);
      RQ::Line* line = nullptr;
      ASSERT_EQ(RQ::Line::Create(lower->Inquire_Point(), top->Inquire_Point(), 0.0, &line), Error::No_errors);
      ASSERT_EQ(edge->Attach_Curve(line, 0, nullptr), Error::No_errors);
    }
    RQTest::RecordingErrorHandler log;

    CurvedModelAssembler assembler(scene.model, 0.0, true, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    ASSERT_EQ(assembler.Vertex_Merge_Vertices(top), Error::No_errors);

    CurvedModelAssemblerStatistics const& statistics = assembler.Inquire_Statistics();
    EXPECT_EQ(statistics.edgesCollapsed, 1u);
    EXPECT_EQ(statistics.shortEdgesGlued, c.secondEdge ? 1u : 0u);
    EXPECT_EQ(statistics.mef, 0u);
    EXPECT_EQ(statistics.mekr, 0u);
    EXPECT_EQ(statistics.verticesGlued, 0u);
    EXPECT_EQ(lower.Get(), nullptr);
    EXPECT_EQ(Count_Vertices(scene.model), 4);
    EXPECT_EQ(Count_Edges(scene.model), 4);
    EXPECT_EQ(Loop_Size(face->Inquire_FirstLoop()), 4);
    // The kept vertex sits at the average of its edges' ends.
    EXPECT_LT(top->Inquire_Point().Distance(Vector3D(0, 1, 0)), 1e-4);
    Expect_FacesSound(scene.model);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// The outer loop of a face has a notch whose tip (2, 1) lies `gap` above a corner of a
// triangular hole. Colliding at the tolerance 0, the two are joined by an edge through
// the face (the hole's loop joins the outer loop), which then collapses: one loop that
// touches itself at the merged vertex. While sewing, two vertices of one face are not
// merged (the candidate is dropped, which counts as a change). Apart by 1e-2 they do not
// collide and nothing happens.
TEST(CurvedModelAssemblerVertices, VerticesOfTwoLoopsJoinedThenCollapsed)
{
  struct Case
  {
    char const* name;
    double gap;
    double tolerance;
    bool merged;
    bool changed;
  };
  Case const cases[] = {
    {"colliding", 1e-4, 0.0, true, true},
    {"colliding while sewing", 1e-4, 1e-3, false, true},
    {"apart", 1e-2, 0.0, false, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(4, 0, 0), Vector3D(4, 4, 0), Vector3D(2, 1, 0),
                                 Vector3D(0, 4, 0), Vector3D(2, 1 - c.gap, 0), Vector3D(2.5, 0.5, 0),
                                 Vector3D(1.5, 0.5, 0)});
    CurvedFace* const face = scene.Face({0, 1, 2, 3, 4});
    ASSERT_NE(face, nullptr);
    ASSERT_NE(scene.Add_Loop(face, {5, 6, 7}, false), nullptr);
    CurvedVertex* const tip = scene.vertices[3];
    EntityReference<CurvedVertex> const corner(scene.vertices[5]);

    RQTest::RecordingErrorHandler log;
    CurvedModelAssembler assembler(scene.model, c.tolerance, true, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    ASSERT_EQ(assembler.Vertex_Merge_Vertices(tip), Error::No_errors);

    CurvedModelAssemblerStatistics const& statistics = assembler.Inquire_Statistics();
    EXPECT_EQ(statistics.mekr, c.merged ? 1u : 0u);
    EXPECT_EQ(statistics.edgesCollapsed, c.merged ? 1u : 0u);
    EXPECT_EQ(statistics.mef, 0u);
    EXPECT_EQ(statistics.verticesGlued, 0u);
    EXPECT_EQ(assembler.Inquire_Changed(), c.changed);
    EXPECT_EQ(corner.Get() == nullptr, c.merged);
    EXPECT_EQ(Count_Vertices(scene.model), c.merged ? 7 : 8);
    EXPECT_EQ(Count_Edges(scene.model), 8);
    EXPECT_EQ(Face_LoopCount(face), c.merged ? 1 : 2);
    if (c.merged)
    {
      EXPECT_EQ(Loop_Size(face->Inquire_FirstLoop()), 8);
      EXPECT_EQ(Loop_Visits(face->Inquire_FirstLoop(), tip), 2);
    }
    Expect_FacesSound(scene.model);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// One loop with two notches whose tips (2, 1) and (2, 1 + gap) nearly meet: both parts
// of the loop between them are long, and an edge between the tips runs inside the face,
// so the face is split by that edge, which then collapses: two faces meeting at a vertex.
TEST(CurvedModelAssemblerVertices, VerticesOfOneLoopSplitFaceThenCollapse)
{
  struct Case
  {
    char const* name;
    double gap;
    bool merged;
  };
  Case const cases[] = {{"colliding", 1e-4, true}, {"apart", 1e-2, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(2, 1, 0), Vector3D(4, 0, 0), Vector3D(4, 5, 0),
                                 Vector3D(2, 1 + c.gap, 0), Vector3D(0, 4, 0)});
    CurvedFace* const face = scene.Face({0, 1, 2, 3, 4, 5});
    ASSERT_NE(face, nullptr);
    CurvedVertex* const lower = scene.vertices[1];
    EntityReference<CurvedVertex> const upper(scene.vertices[4]);

    RQTest::RecordingErrorHandler log;
    CurvedModelAssembler assembler(scene.model, 0.0, true, false);
    assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
    bool joinable = false;
    ASSERT_EQ(assembler.Coedges_Inquire_JoinableBasedOnRadialOrdering(Coedge_From(lower), Coedge_From(upper),
                                                                      &joinable),
              Error::No_errors);
    EXPECT_TRUE(joinable);
    ASSERT_EQ(assembler.Vertex_Merge_Vertices(lower), Error::No_errors);

    CurvedModelAssemblerStatistics const& statistics = assembler.Inquire_Statistics();
    EXPECT_EQ(statistics.mef, c.merged ? 1u : 0u);
    EXPECT_EQ(statistics.edgesCollapsed, c.merged ? 1u : 0u);
    EXPECT_EQ(statistics.mekr, 0u);
    EXPECT_EQ(statistics.verticesGlued, 0u);
    EXPECT_EQ(assembler.Inquire_Changed(), c.merged);
    EXPECT_EQ(upper.Get() == nullptr, c.merged);
    EXPECT_EQ(Count_Faces(scene.model), c.merged ? 2 : 1);
    EXPECT_EQ(Count_Vertices(scene.model), c.merged ? 5 : 6);
    EXPECT_EQ(Count_Edges(scene.model), 6);
    if (c.merged)
    {
      EntityList<RQ::Face> faces;
      lower->Inquire_Faces(&faces, nullptr);
      EXPECT_EQ(faces.Size(), 2) << "the two faces meet at the kept vertex";
      for (int i = 0; i < faces.Size(); i++)
        EXPECT_EQ(Loop_Size(faces[i]->Inquire_FirstLoop()), 3);
    }
    Expect_FacesSound(scene.model);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// The same two notches with the outer corners raised on one side or the other: the edge
// through the face is made from the tip that starts the shorter part of the loop, and
// the face is split in two.
TEST(CurvedModelAssemblerVertices, EdgeThroughFaceStartsAtShorterPart)
{
  struct Case
  {
    char const* name;
    double rightHeight, leftHeight;
    unsigned char senseAtLower; // 1: the new edge ends at the lower tip
  };
  Case const cases[] = {{"right part longer", 5.0, 4.0, 1}, {"left part longer", 4.0, 5.0, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(2, 1, 0), Vector3D(4, 0, 0), Vector3D(4, c.rightHeight, 0),
                                 Vector3D(2, 1 + 1e-4, 0), Vector3D(0, c.leftHeight, 0)});
    ASSERT_NE(scene.Face({0, 1, 2, 3, 4, 5}), nullptr);
    CurvedVertex* const lower = scene.vertices[1];
    CurvedVertex* const upper = scene.vertices[4];

    RQTest::RecordingErrorHandler log;
    CurvedModelAssembler assembler(scene.model, 0.0, true, false);
    ASSERT_EQ(assembler.Vertex_Handle_FacesConnectingVertex(lower, upper, 2e-4), Error::No_errors);
    EXPECT_EQ(assembler.Inquire_Statistics().mef, 1u);
    EXPECT_EQ(Count_Faces(scene.model), 2);
    RQ::Array<unsigned char> senses;
    EntityList<CurvedEdge> const joining = assembler.Vertex_Inquire_EdgesConnectingVertex(lower, upper, senses);
    ASSERT_EQ(joining.Size(), 1);
    EXPECT_EQ(senses[0], c.senseAtLower);
    EXPECT_EQ(joining[0]->Check_Integrity(0, nullptr), Error::No_errors);
    Expect_FacesSound(scene.model);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// An edge through one loop between two nearby vertices (1e-4 apart, tolerance 2e-4) is a
// candidate only when both parts of the loop are longer than twice the tolerance and it
// would run inside the face; the second output tells whether the part from the second
// vertex round to the first is the shorter. A bump of the left side of a square (corners
// V, X, W of 7e-5 sides) leaves one part too short; the two notches of a face leave two
// long parts.
TEST(CurvedModelAssemblerVertices, GeometricMEFCandidateNeedsTwoLongParts)
{
  struct Case
  {
    char const* name;
    std::vector<Vector3D> points;
    int first, second;
    bool candidate, secondShorter;
  };
  Case const cases[] = {
    {"bump", {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0), Vector3D(0, 0.5 + 5e-5, 0),
              Vector3D(-5e-5, 0.5, 0), Vector3D(0, 0.5 - 5e-5, 0)},
     4, 6, false, false},
    {"notches, right part longer", {Vector3D(0, 0, 0), Vector3D(2, 1, 0), Vector3D(4, 0, 0), Vector3D(4, 5, 0),
                                    Vector3D(2, 1 + 1e-4, 0), Vector3D(0, 4, 0)},
     1, 4, true, true},
    {"notches, left part longer", {Vector3D(0, 0, 0), Vector3D(2, 1, 0), Vector3D(4, 0, 0), Vector3D(4, 4, 0),
                                   Vector3D(2, 1 + 1e-4, 0), Vector3D(0, 5, 0)},
     1, 4, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedPlanarFaceScene scene(c.points);
    std::vector<int> corners;
    for (int i = 0; i < static_cast<int>(c.points.size()); i++)
      corners.push_back(i);
    ASSERT_NE(scene.Face(corners), nullptr);
    RQTest::RecordingErrorHandler log;
    CurvedModelAssembler assembler(scene.model, 0.0, true, false);
    bool candidate = !c.candidate;
    bool secondShorter = !c.secondShorter;
    ASSERT_EQ(assembler.Coedges_Inquire_GeometricMEFCandidate(Coedge_From(scene.vertices[c.first]),
                                                              Coedge_From(scene.vertices[c.second]), 2e-4,
                                                              &candidate, &secondShorter),
              Error::No_errors);
    EXPECT_EQ(candidate, c.candidate);
    EXPECT_EQ(secondShorter, c.secondShorter);
    EXPECT_EQ(Count_Faces(scene.model), 1) << "an inquiry changes nothing";
  }
}

// Across the 5e-5 mouth of a slot cut into a square, an edge between the two mouth
// corners would run outside the face: not joinable, and the corners are glued without
// an edge through the face.
TEST(CurvedModelAssemblerVertices, EdgeOutsideFaceIsNotJoinable)
{
  double const gap = 5e-5;
  CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(4, 0, 0), Vector3D(4, 4, 0), Vector3D(0, 4, 0),
                               Vector3D(0, 2 + gap, 0), Vector3D(3, 2 + gap, 0), Vector3D(3, 2, 0),
                               Vector3D(0, 2, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_NE(face, nullptr);
  CurvedVertex* const upper = scene.vertices[4];
  CurvedVertex* const lower = scene.vertices[7];

  RQTest::RecordingErrorHandler log;
  CurvedModelAssembler assembler(scene.model, 0.0, true, false);
  assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
  bool joinable = true;
  ASSERT_EQ(assembler.Coedges_Inquire_JoinableBasedOnRadialOrdering(Coedge_From(upper), Coedge_From(lower),
                                                                    &joinable),
            Error::No_errors);
  EXPECT_FALSE(joinable);
  bool candidate = true;
  bool shorter = false;
  ASSERT_EQ(assembler.Coedges_Inquire_GeometricMEFCandidate(Coedge_From(upper), Coedge_From(lower), 2e-4, &candidate,
                                                            &shorter),
            Error::No_errors);
  EXPECT_FALSE(candidate);

  ASSERT_EQ(assembler.Vertex_Merge_Vertices(upper), Error::No_errors);
  EXPECT_EQ(assembler.Inquire_Statistics().mef, 0u);
  EXPECT_EQ(assembler.Inquire_Statistics().verticesGlued, 1u);
  EXPECT_EQ(Count_Faces(scene.model), 1);
  EXPECT_EQ(Loop_Visits(face->Inquire_FirstLoop(), upper), 2);
}

// Classifying against a coedge needs the other coedge's surface curve.
TEST(CurvedModelAssemblerVertices, ClassifyWithoutSurfaceCurveIsMissingGeometry)
{
  CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  CurvedCoedge* const first = Coedge_From(scene.vertices[0]);
  CurvedCoedge* const second = Coedge_From(scene.vertices[2]);
  ASSERT_EQ(second->Detach_SurfaceCurve(), Error::No_errors);

  RQTest::RecordingErrorHandler log;
  CurvedModelAssembler assembler(scene.model, 0.0, true, false);
  RQ::SetClassification classification = RQ::SetClassification_In;
  EXPECT_EQ(assembler.Coedge_Classify_Coedge(first, second, &classification), Error::Missing_geometry);
  bool joinable = true;
  EXPECT_EQ(assembler.Coedges_Inquire_JoinableBasedOnRadialOrdering(second, first, &joinable),
            Error::Missing_geometry);
  EXPECT_FALSE(joinable);
}

// The pass takes the active vertices from the last to the second: each is merged with
// what collides with it and kept, so of two colliding wire vertices the later one in the
// active list survives; a vertex with nothing near is left alone.
TEST(CurvedModelAssemblerVertices, MergeVerticesKeepsTheLaterActiveVertex)
{
  CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(5e-5, 0, 0), Vector3D(1, 0, 0)});
  RQTest::RecordingErrorHandler log;
  CurvedModelAssembler assembler(scene.model, 0.0, true, false);
  assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
  EntityList<CurvedVertex> const active = assembler.Inquire_ActiveVertices();
  ASSERT_EQ(active.Size(), 3);
  int const first = active.IndexOf(scene.vertices[0]);
  int const second = active.IndexOf(scene.vertices[1]);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EntityReference<CurvedVertex> const later(first < second ? scene.vertices[1] : scene.vertices[0]);
  EntityReference<CurvedVertex> const earlier(first < second ? scene.vertices[0] : scene.vertices[1]);
  EntityReference<CurvedVertex> const alone(scene.vertices[2]);

  ASSERT_EQ(assembler.Merge_Vertices(), Error::No_errors);
  EXPECT_EQ(assembler.Inquire_Statistics().verticesGlued, 1u);
  EXPECT_EQ(earlier.Get(), nullptr);
  EXPECT_EQ(Count_Vertices(scene.model), 2);
  ASSERT_NE(later.Get(), nullptr);
  EXPECT_EQ(Vertex_At(scene.model, later->Inquire_Point()), later.Get());
  EXPECT_NE(alone.Get(), nullptr);
  EXPECT_TRUE(log.Texts("error").empty());
}

// An active edge without a curve has no box: the pass answers the failure.
TEST(CurvedModelAssemblerVertices, ImprintAnswersEdgeWithoutCurve)
{
  CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0.5, 5e-5, 0)});
  RQ::CurvedString* string = nullptr;
  ASSERT_EQ(RQ::CurvedString::Op_Create(scene.model, &string), Error::No_errors);
  CurvedEdge* edge = nullptr;
  ASSERT_EQ(CurvedEdge::Op_Create(string, scene.vertices[0], scene.vertices[1], nullptr, 0, nullptr, &edge),
            Error::No_errors);
  RQTest::RecordingErrorHandler log;
  CurvedModelAssembler assembler(scene.model, 1e-3, false, false);
  assembler.Assign_ActiveEdgesAndVertices(nullptr, nullptr);
  EXPECT_EQ(assembler.Imprint_Edges(), Error::Missing_geometry);
  EXPECT_EQ(assembler.Inquire_Statistics().edgesSplit, 0u);
  EXPECT_EQ(Count_Edges(scene.model), 1);
}
