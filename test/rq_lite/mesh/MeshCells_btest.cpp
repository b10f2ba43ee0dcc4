// Tests of the mesh cells: the cube built from rings of vertices (edges shared with the
// right senses, coedges starting at the vertex of their index, the topology checks),
// edge reuse, surface vertices of the coedges at a vertex and their ownership, the
// manifold attach and its refusals, non-linear types, faces without loops, mirroring,
// and the records of the five cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::MeshCube;
using RQTest::MeshTestModel;

bool Joins(RQ::Edge const* edge, RQ::Vertex const* a, RQ::Vertex const* b)
{
  return (edge->Inquire_StartVertex() == a && edge->Inquire_EndVertex() == b) ||
         (edge->Inquire_StartVertex() == b && edge->Inquire_EndVertex() == a);
}

// The steps (start vertex, end vertex) of a loop's coedges, or of the reversed loop.
std::set<std::pair<RQ::Vertex*, RQ::Vertex*>> Loop_Steps(RQ::Loop const* loop, bool reversed)
{
  RQ::EntityList<RQ::Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  std::set<std::pair<RQ::Vertex*, RQ::Vertex*>> steps;
  for (int i = 0; i < coedges.Size(); i++)
  {
    RQ::Vertex* const start = coedges[i]->Inquire_StartVertex();
    RQ::Vertex* const end = coedges[i]->Inquire_EndVertex();
    steps.insert(reversed ? std::make_pair(end, start) : std::make_pair(start, end));
  }
  return steps;
}

TEST(MeshCells, CubeFromVertexRingsSharesEachEdgeBetweenTwoFacesWithOppositeSenses)
{
  MeshCube cube;
  int edges = 0;
  cube.model->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 12);
  for (int f = 0; f < 6; f++)
  {
    SCOPED_TRACE(f);
    ASSERT_EQ(cube.coedges[f].Size(), 4);
    for (int i = 0; i < 4; i++)
    {
      MeshCoedge const* const coedge = cube.coedges[f][i];
      MeshVertex const* const from = cube.vertices[MeshCube::Rings[f][i]];
      MeshVertex const* const to = cube.vertices[MeshCube::Rings[f][(i + 1) % 4]];
      // Coedge i starts at ring vertex i, whichever way its edge runs.
      EXPECT_EQ(coedge->Inquire_StartVertex(), from);
      EXPECT_EQ(coedge->Inquire_EndVertex(), to);
      EXPECT_TRUE(Joins(coedge->Inquire_Edge(), from, to));
      EXPECT_EQ(coedge->Inquire_Orientation(), coedge->Inquire_Edge()->Inquire_StartVertex() == from ? 0 : 1);
      EXPECT_EQ(coedge->Inquire_Face(), cube.faces[f]);
      // The one other use of the edge runs the other way.
      MeshCoedge const* const mate = MeshCoedge::Downcast(coedge->Inquire_NextAroundEdge());
      ASSERT_NE(mate, nullptr);
      EXPECT_NE(mate, coedge);
      EXPECT_EQ(mate->Inquire_NextAroundEdge(), coedge);
      EXPECT_NE(mate->Inquire_Orientation(), coedge->Inquire_Orientation());
      EXPECT_NE(mate->Inquire_Face(), cube.faces[f]);
      RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
      EXPECT_EQ(coedge->Inquire_Edge()->Inquire_TopologicalType(&type), Error::No_errors);
      EXPECT_EQ(type, RQ::Edge::TopolType_Manifold);
    }
  }
}

TEST(MeshCells, CubePassesTheTopologyChecks)
{
  MeshCube cube;
  RQTest::RecordingErrorHandler messages;
  EXPECT_EQ(cube.model->Internal_Check_Integrity(), Error::No_errors);
  EXPECT_TRUE(messages.Texts("error").empty());
  for (int k = 0; k < 8; k++)
  {
    EXPECT_EQ(cube.vertices[k]->Check_Integrity(0, nullptr), Error::No_errors);
    // Every corner lies inside the sheet.
    EXPECT_EQ(cube.vertices[k]->Inquire_OwningTopologyDimension(), 2);
  }
  for (int f = 0; f < 6; f++)
  {
    // A new face's plane is not computed yet; the face's check computes it.
    ASSERT_NE(cube.faces[f]->Inquire_Plane(), nullptr);
    EXPECT_FALSE(cube.faces[f]->Inquire_Plane()->Inquire_Valid());
    EXPECT_EQ(cube.faces[f]->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(cube.faces[f]->Inquire_Plane()->Inquire_Valid());
    EXPECT_EQ(cube.faces[f]->Inquire_AnyCoedge(), cube.coedges[f][0]);
  }
  RQ::Model::TopolType type = RQ::Model::TopolType_Wire;
  EXPECT_EQ(cube.model->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Model::TopolType_Manifold);
}

// A face through three vertices a, b, c of which some pairs are joined already: the edges
// found are reused with their senses, the others made from vertex i to vertex i + 1.
TEST(MeshCells, FaceFromAVertexRingReusesTheEdgesThatJoinItsVertices)
{
  struct Case
  {
    char const* name;
    std::vector<std::pair<int, int>> existing;
    std::vector<unsigned char> senses;
    int made;
  };
  std::vector<Case> const cases = {
      {"no edge yet", {}, {0, 0, 0}, 3},
      {"a-b along, c-b against", {{0, 1}, {2, 1}}, {0, 1, 0}, 1},
      {"all three against", {{1, 0}, {2, 1}, {0, 2}}, {1, 1, 1}, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshTestModel scene;
    RQ::MeshSheet* const sheet = scene.Sheet();
    MeshVertex* const v[3] = {scene.Vertex(Vector3D(0, 0, 0)), scene.Vertex(Vector3D(1, 0, 0)),
                              scene.Vertex(Vector3D(0, 1, 0))};
    std::vector<MeshEdge*> existing;
    for (auto const& pair : c.existing)
    {
      MeshEdge* edge = nullptr;
      ASSERT_EQ(MeshEdge::Op_Create(nullptr, v[pair.first], v[pair.second], &edge), Error::No_errors);
      existing.push_back(edge);
    }
    RQ::EntityList<MeshCoedge> coedges;
    MeshFace* const face = scene.Face(sheet, RQ::EntityList<MeshVertex>(), &coedges);
    ASSERT_NE(face, nullptr);
    RQ::EntityList<MeshVertex> ring;
    for (MeshVertex* vertex : v)
      ring.Append(vertex);
    RQ::MeshLoop* loop = nullptr;
    ASSERT_EQ(RQ::MeshLoop::Op_Create(face, true, &ring, nullptr, &loop, &coedges), Error::No_errors);
    ASSERT_EQ(coedges.Size(), 3);
    int made = 0;
    for (int i = 0; i < 3; i++)
    {
      EXPECT_EQ(coedges[i]->Inquire_StartVertex(), v[i]);
      EXPECT_EQ(coedges[i]->Inquire_Orientation(), c.senses[i]);
      bool const reused = std::find(existing.begin(), existing.end(), coedges[i]->Inquire_Edge()) != existing.end();
      made += reused ? 0 : 1;
    }
    EXPECT_EQ(made, c.made);
    int edges = 0;
    scene.model->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, 3);
  }
}

TEST(MeshCells, FaceWithoutVerticesHasAPlaneAndNoLoop)
{
  MeshTestModel scene;
  RQ::MeshSheet* const sheet = scene.Sheet();
  MeshFace* face = nullptr;
  RQ::EntityList<MeshCoedge> coedges;
  coedges.Append(nullptr);
  ASSERT_EQ(MeshFace::Op_Create(sheet, nullptr, nullptr, &face, &coedges), Error::No_errors);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(coedges.Size(), 0);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  EXPECT_EQ(face->Inquire_AnyCoedge(), nullptr);
  ASSERT_NE(face->Inquire_Plane(), nullptr);
  EXPECT_EQ(face->Inquire_Plane()->Inquire_Plane().normal[0], 2.0);
  EXPECT_EQ(face->Inquire_Sheet(), sheet);
}

// The three coedges at a cube corner form one fan of the sheet and share one surface
// vertex, found from the vertex in that sheet; a wire vertex has none.
TEST(MeshCells, CoedgesOfOneFanShareTheSurfaceVertexOfTheirStartVertex)
{
  MeshCube cube;
  for (int k = 0; k < 8; k++)
  {
    SCOPED_TRACE(k);
    RQ::EntityList<RQ::Coedge> atVertex;
    cube.vertices[k]->Inquire_Coedges(&atVertex, nullptr);
    ASSERT_EQ(atVertex.Size(), 3);
    RQ::EntityList<SurfaceVertex> surfaceVertices;
    cube.vertices[k]->Inquire_SurfaceVertices(&surfaceVertices);
    ASSERT_EQ(surfaceVertices.Size(), 1);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(MeshCoedge::Downcast(atVertex[i])->Inquire_StartSurfaceVertex(), surfaceVertices[0]);
    EXPECT_EQ(cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet), surfaceVertices[0]);
    EXPECT_EQ(cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(nullptr), nullptr);
    // The owner is one of its coedges.
    MeshCoedge const* const owner = MeshCoedge::Downcast(surfaceVertices[0]->Inquire_Owner());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Inquire_StartVertex(), cube.vertices[k]);
  }
  // Two surface vertices of the cube are never the same.
  RQ::EntityList<SurfaceVertex> first, second;
  cube.vertices[0]->Inquire_SurfaceVertices(&first);
  cube.vertices[6]->Inquire_SurfaceVertices(&second);
  EXPECT_NE(first[0], second[0]);

  MeshVertex* const wire = cube.Vertex(Vector3D(5, 5, 5));
  RQ::EntityList<SurfaceVertex> none;
  none.Append(first[0]);
  wire->Inquire_SurfaceVertices(&none);
  EXPECT_EQ(none.Size(), 0);
  EXPECT_EQ(wire->Inquire_AnySurfaceVertexInSheet(cube.sheet), nullptr);
}

// Detaching a shared surface vertex hands nothing back and passes ownership on to the
// next user at the vertex; the last user in an uncompressed sheet gets it back, ownerless.
TEST(MeshCells, DetachingTheStartSurfaceVertexPassesOwnershipOnUntilTheLastUser)
{
  MeshCube cube;
  RQ::EntityList<RQ::Coedge> atVertex;
  cube.vertices[0]->Inquire_Coedges(&atVertex, nullptr);
  ASSERT_EQ(atVertex.Size(), 3);
  SurfaceVertex* const shared = MeshCoedge::Downcast(atVertex[0])->Inquire_StartSurfaceVertex();
  ASSERT_NE(shared, nullptr);
  std::vector<MeshCoedge*> users;
  for (int i = 0; i < 3; i++)
    users.push_back(MeshCoedge::Downcast(atVertex[i]));
  MeshCoedge* const owner = MeshCoedge::Downcast(shared->Inquire_Owner());
  ASSERT_NE(owner, nullptr);

  // A user that is not the owner: nothing changes but its own field.
  MeshCoedge* const other = users[0] == owner ? users[1] : users[0];
  SurfaceVertex* released = shared;
  EXPECT_EQ(other->Detach_StartSurfaceVertex(&released), Error::No_errors);
  EXPECT_EQ(released, nullptr);
  EXPECT_EQ(other->Inquire_StartSurfaceVertex(), nullptr);
  EXPECT_EQ(shared->Inquire_Owner(), owner);

  // The owner: the remaining user takes over.
  MeshCoedge* remaining = nullptr;
  for (MeshCoedge* user : users)
    if (user != owner && user != other)
      remaining = user;
  released = shared;
  EXPECT_EQ(owner->Detach_StartSurfaceVertex(&released), Error::No_errors);
  EXPECT_EQ(released, nullptr);
  EXPECT_EQ(shared->Inquire_Owner(), remaining);

  // The last user: handed back without an owner, for the caller to delete.
  EXPECT_EQ(remaining->Detach_StartSurfaceVertex(&released), Error::No_errors);
  EXPECT_EQ(released, shared);
  EXPECT_EQ(shared->Inquire_Owner(), nullptr);
  // Nothing to detach any more.
  EXPECT_EQ(remaining->Detach_StartSurfaceVertex(&released), Error::No_errors);
  EXPECT_EQ(released, nullptr);
  EXPECT_EQ(shared->Delete(), Error::No_errors);
}

// Killing a face releases the surface vertices that only its coedges used and the plane.
TEST(MeshCells, KillingTheFacesOfAVertexDeletesItsSurfaceVertexWithTheLastOne)
{
  MeshCube cube;
  RQ::EntityList<SurfaceVertex> before;
  cube.vertices[0]->Inquire_SurfaceVertices(&before);
  ASSERT_EQ(before.Size(), 1);
  // Faces 0, 2 and 4 meet at corner 0; the surface vertex outlives the first two.
  EXPECT_EQ(cube.faces[0]->Op_Kill(), Error::No_errors);
  EXPECT_EQ(cube.faces[2]->Op_Kill(), Error::No_errors);
  RQ::EntityList<SurfaceVertex> after;
  cube.vertices[0]->Inquire_SurfaceVertices(&after);
  ASSERT_EQ(after.Size(), 1);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(MeshCoedge::Downcast(after[0]->Inquire_Owner())->Inquire_Face(), cube.faces[4]);
  EXPECT_EQ(cube.faces[4]->Op_Kill(), Error::No_errors);
  cube.vertices[0]->Inquire_SurfaceVertices(&after);
  EXPECT_EQ(after.Size(), 0);
}

// The manifold attach gives one surface vertex to the closed fan at the vertex; a vertex
// without edges or coedges, or whose fan does not close, gets 3074 with an internal-error
// message and nothing attached.
TEST(MeshCells, AttachSurfaceVertexManifoldCoversTheClosedFanOrRefuses)
{
  MeshCube cube;
  SurfaceVertex* const surfaceVertex = SurfaceVertex::Op_Create();
  ASSERT_NE(surfaceVertex, nullptr);
  // The surface vertex that the fan gives up is the test's to delete.
  RQ::EntityList<SurfaceVertex> replaced;
  cube.vertices[6]->Inquire_SurfaceVertices(&replaced);
  ASSERT_EQ(replaced.Size(), 1);
  {
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(cube.vertices[6]->Attach_SurfaceVertexManifold(surfaceVertex), Error::No_errors);
    EXPECT_TRUE(messages.Texts("error").empty());
  }
  RQ::EntityList<RQ::Coedge> atVertex;
  cube.vertices[6]->Inquire_Coedges(&atVertex, nullptr);
  ASSERT_EQ(atVertex.Size(), 3);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(MeshCoedge::Downcast(atVertex[i])->Inquire_StartSurfaceVertex(), surfaceVertex);
  EXPECT_EQ(replaced[0]->Delete(), Error::No_errors);

  // The refusals: a wire vertex, a vertex on a wire edge only, the corner of a lone face
  // (its fan ends at the face's boundary).
  MeshVertex* const wire = cube.Vertex(Vector3D(5, 5, 5));
  MeshVertex* const onWireEdge = cube.Vertex(Vector3D(6, 5, 5));
  MeshVertex* const farEnd = cube.Vertex(Vector3D(7, 5, 5));
  MeshEdge* wireEdge = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, onWireEdge, farEnd, &wireEdge), Error::No_errors);
  RQ::MeshSheet* const sheet = cube.Sheet();
  MeshVertex* const square[4] = {cube.Vertex(Vector3D(0, 0, 3)), cube.Vertex(Vector3D(1, 0, 3)),
                                 cube.Vertex(Vector3D(1, 1, 3)), cube.Vertex(Vector3D(0, 1, 3))};
  RQ::EntityList<MeshVertex> ring;
  for (MeshVertex* vertex : square)
    ring.Append(vertex);
  RQ::EntityList<MeshCoedge> lone;
  cube.Face(sheet, ring, &lone);
  ASSERT_EQ(lone.Size(), 4);
  SurfaceVertex* const kept = lone[0]->Inquire_StartSurfaceVertex();

  struct Case
  {
    char const* name;
    MeshVertex* vertex;
  };
  for (Case const& c : {Case{"wire vertex", wire}, Case{"wire edge only", onWireEdge}, Case{"open fan", square[0]}})
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(c.vertex->Attach_SurfaceVertexManifold(surfaceVertex), Error::Invalid_topology);
    std::vector<std::string> const errors = messages.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("INTERNAL ERROR:  MeshVertex::Attach_SurfaceVertexManifold:  ", 0), 0u) << errors[0];
  }
  EXPECT_EQ(lone[0]->Inquire_StartSurfaceVertex(), kept);
  EXPECT_EQ(surfaceVertex->Inquire_Owner(), atVertex[0]);
}

TEST(MeshCells, NonLinearTypeChangesOnlyFromZeroUntilReset)
{
  struct Step
  {
    MeshVertex::NonLinearType requested;
    Error status;
    MeshVertex::NonLinearType after;
    char const* message;
  };
  std::vector<Step> const steps = {
      {MeshVertex::NonLinear_Face, Error::No_errors, MeshVertex::NonLinear_Face, nullptr},
      {MeshVertex::NonLinear_Face, Error::No_errors, MeshVertex::NonLinear_Face, nullptr},
      {MeshVertex::NonLinear_Edge, Error::Invalid_specification, MeshVertex::NonLinear_Face,
       "MeshVertex::Assign_NonLinearType:  Invalid change from 2 to 1\n"},
      {MeshVertex::NonLinear_None, Error::Invalid_specification, MeshVertex::NonLinear_Face,
       "MeshVertex::Assign_NonLinearType:  Invalid change from 2 to 0\n"},
  };
  MeshTestModel scene;
  MeshVertex* const vertex = scene.Vertex(Vector3D(1, 2, 3));
  EXPECT_EQ(vertex->Inquire_NonLinearType(), MeshVertex::NonLinear_None);
  for (Step const& step : steps)
  {
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(vertex->Assign_NonLinearType(step.requested), step.status);
    EXPECT_EQ(vertex->Inquire_NonLinearType(), step.after);
    std::vector<std::string> const errors = messages.Texts("error");
    if (step.message)
    {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], step.message);
    }
    else
      EXPECT_TRUE(errors.empty());
  }
  EXPECT_EQ(vertex->Reset_NonLinearType(), Error::No_errors);
  EXPECT_EQ(vertex->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  EXPECT_EQ(vertex->Inquire_NonLinearType(), MeshVertex::NonLinear_Edge);
}

// A transform that is no proper rotation (a mirror, or one of determinant 0) reverses every
// loop of every face; a rotation reverses none.
TEST(MeshCells, MirroringOrDegenerateTransformsReverseEveryLoop)
{
  // A default matrix holds no values: both start from the identity.
  RQ::TransformMatrix mirror = RQ::TransformMatrix::Identity();
  mirror[0] = -1.0;
  RQ::TransformMatrix flat = RQ::TransformMatrix::Identity();
  flat[10] = 0.0;
  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
    bool reversed;
  };
  std::vector<Case> const cases = {
      {"rotation", RQ::TransformMatrix::Rotation(30.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0)), false},
      {"mirror", mirror, true},
      {"determinant 0", flat, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    std::vector<std::set<std::pair<RQ::Vertex*, RQ::Vertex*>>> before;
    for (int f = 0; f < 6; f++)
      before.push_back(Loop_Steps(cube.faces[f]->Inquire_FirstLoop(), c.reversed));
    ASSERT_EQ(cube.model->Apply_Transform(c.matrix), Error::No_errors);
    for (int f = 0; f < 6; f++)
      EXPECT_EQ(Loop_Steps(cube.faces[f]->Inquire_FirstLoop(), false), before[f]) << f;
  }
}

// The mesh parent of an edge comes from the surface vertices of its coedges: a string edge
// answers the first coedge parent in radial order, a curved coedge standing for its curved
// edge; an edge of no string answers its first coedge's parent as it is; a wire edge none.
TEST(MeshCells, EdgeMeshParentComesFromItsCoedgesSurfaceVertices)
{
  RQTest::CurvedPlanarFaceScene curved({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const square = curved.Face({0, 1, 2, 3});
  ASSERT_NE(square, nullptr);
  RQ::CurvedCoedge* const supporting = RQ::CurvedCoedge::Downcast(square->Inquire_FirstLoop()->Inquire_FirstCoedge());
  ASSERT_NE(supporting, nullptr);

  struct Case
  {
    char const* name;
    bool inString;
    RQ::Entity* parent;
    RQ::Entity* expected;
  };
  std::vector<Case> const cases = {
      {"string edge on a curved coedge", true, supporting, supporting->Inquire_Edge()},
      {"string edge on a curved face", true, square, square},
      {"interior edge on a curved coedge", false, supporting, supporting},
      {"no parent", true, nullptr, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    MeshEdge* const edge = MeshEdge::Downcast(cube.coedges[0][0]->Inquire_Edge());
    if (c.inString)
    {
      RQ::EntityList<MeshEdge> edges(edge);
      RQ::MeshString* string = nullptr;
      ASSERT_EQ(RQ::MeshString::Op_Create(cube.model, edges, &string), Error::No_errors);
      ASSERT_EQ(edge->Inquire_String(), string);
    }
    // Only the second use of the edge names a parent: a string edge looks past the first.
    MeshCoedge* const first = MeshCoedge::Downcast(edge->Inquire_FirstCoedge());
    MeshCoedge* const second = MeshCoedge::Downcast(first->Inquire_NextAroundEdge());
    MeshCoedge* const named = c.inString ? second : first;
    ASSERT_NE(named->Inquire_StartSurfaceVertex(), nullptr);
    named->Inquire_StartSurfaceVertex()->Assign_MeshParent(c.parent);
    EXPECT_EQ(named->Inquire_MeshParent(), c.parent);
    EXPECT_EQ(edge->Inquire_MeshParent(), c.expected);
  }
  MeshTestModel scene;
  MeshEdge* wire = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, scene.Vertex(Vector3D(0, 0, 0)), scene.Vertex(Vector3D(1, 0, 0)), &wire),
            Error::No_errors);
  EXPECT_EQ(wire->Inquire_MeshParent(), nullptr);
}

// Moving a corner of the cube: the vertex and the faces around it hear of it and the
// faces' planes go stale; inside the sheet the far ends of the corner's fan are told, at
// the end of a string every other vertex of those faces; the rest is left alone.
TEST(MeshCells, MovingAVertexTellsTheFacesAndVerticesAroundIt)
{
  struct Case
  {
    char const* name;
    bool onString;
    std::vector<int> told;
  };
  // Faces 0, 2 and 4 meet at corner 0; its edges lead to corners 1, 3 and 4.
  std::vector<Case> const cases = {
      {"inside the sheet", false, {0, 1, 3, 4}},
      {"end of a string", true, {0, 1, 2, 3, 4, 5, 7}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    if (c.onString)
    {
      RQ::EntityList<MeshEdge> edges(MeshEdge::Downcast(cube.coedges[0][0]->Inquire_Edge()));
      RQ::MeshString* string = nullptr;
      ASSERT_EQ(RQ::MeshString::Op_Create(cube.model, edges, &string), Error::No_errors);
      ASSERT_NE(cube.vertices[0]->Inquire_OwningTopologyDimension(), 2);
    }
    RQ::UnparameterizedPlane const computed(Vector3D(0, 0, 1), 0.0);
    for (MeshFace* face : cube.faces)
      face->Inquire_Plane()->Assign_Plane(computed);
    std::vector<std::unique_ptr<RQTest::EventCounter>> faces, vertices;
    for (MeshFace* face : cube.faces)
      faces.push_back(std::make_unique<RQTest::EventCounter>(face));
    for (MeshVertex* vertex : cube.vertices)
      vertices.push_back(std::make_unique<RQTest::EventCounter>(vertex));

    ASSERT_EQ(cube.vertices[0]->Assign_Point(Vector3D(-0.5, 0, 0)), Error::No_errors);
    EXPECT_EQ(cube.vertices[0]->Inquire_Point()[0], -0.5);
    for (int f = 0; f < 6; f++)
    {
      bool const around = f == 0 || f == 2 || f == 4;
      EXPECT_EQ(faces[f]->changes, around ? 1 : 0) << f;
      EXPECT_EQ(cube.faces[f]->Inquire_Plane()->Inquire_Valid(), !around) << f;
    }
    for (int k = 0; k < 8; k++)
    {
      bool const told = std::find(c.told.begin(), c.told.end(), k) != c.told.end();
      EXPECT_EQ(vertices[k]->changes, told ? 1 : 0) << k;
    }
  }
}

// A copy of the cube has cells of its own: the same points and types, its own planes and
// surface vertices (one per corner fan, as in the original), and it passes the checks.
TEST(MeshCells, CubeCopyHasItsOwnPlanesAndSurfaceVertices)
{
  MeshCube cube;
  ASSERT_EQ(cube.vertices[2]->Assign_NonLinearType(MeshVertex::NonLinear_Face), Error::No_errors);
  RQ::MeshModel* const copy = RQ::MeshModel::Downcast(cube.model->Copy(true));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, cube.model);
  RQ::EntityList<RQ::Vertex> before, after;
  cube.model->Inquire_Vertices(&before, nullptr);
  copy->Inquire_Vertices(&after, nullptr);
  ASSERT_EQ(after.Size(), before.Size());
  for (int k = 0; k < after.Size(); k++)
  {
    MeshVertex const* const original = MeshVertex::Downcast(before[k]);
    MeshVertex const* const made = MeshVertex::Downcast(after[k]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, original);
    EXPECT_EQ(made->Inquire_Point()[0], original->Inquire_Point()[0]);
    EXPECT_EQ(made->Inquire_Point()[1], original->Inquire_Point()[1]);
    EXPECT_EQ(made->Inquire_Point()[2], original->Inquire_Point()[2]);
    EXPECT_EQ(made->Inquire_NonLinearType(), original->Inquire_NonLinearType());
    RQ::EntityList<SurfaceVertex> mine, theirs;
    made->Inquire_SurfaceVertices(&mine);
    original->Inquire_SurfaceVertices(&theirs);
    ASSERT_EQ(mine.Size(), 1);
    EXPECT_NE(mine[0], theirs[0]);
    EXPECT_EQ(MeshCoedge::Downcast(mine[0]->Inquire_Owner())->Inquire_StartVertex(), made);
  }
  RQ::EntityList<RQ::Face> faces;
  copy->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 6);
  for (int f = 0; f < faces.Size(); f++)
  {
    MeshFace const* const face = MeshFace::Downcast(faces[f]);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->Inquire_Plane(), nullptr);
    for (MeshFace const* original : cube.faces)
    {
      EXPECT_NE(face, original);
      EXPECT_NE(face->Inquire_Plane(), original->Inquire_Plane());
    }
  }
  EXPECT_EQ(copy->Internal_Check_Integrity(), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

// The whitespace-separated fields of every record `name` of an XML file, record by record.
std::vector<std::vector<std::string>> Xml_RecordFields(std::string const& text, std::string const& name)
{
  std::vector<std::vector<std::string>> records;
  std::string const open = "<" + name + " UID=";
  std::string const close = "</" + name + ">";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
  {
    std::size_t const body = text.find('>', at) + 1;
    std::istringstream fields(text.substr(body, text.find(close, body) - body));
    records.emplace_back();
    for (std::string field; fields >> field;)
      records.back().push_back(field);
  }
  return records;
}

// The cube written and read back, in both encodings: the same topology, every corner's
// non-linear type and point bit for bit, the faces' planes and the coedges' surface
// vertices, and a read model that passes the topology checks.
TEST(MeshCells, CubeRecordsReadBack)
{
  varntest::ScratchFolder const folder("rq_mesh_cells");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    MeshCube cube;
    // Points whose last bits a text form could lose.
    ASSERT_EQ(cube.vertices[6]->Assign_Point(Vector3D(1.0 / 3.0, 0.1 + 0.2, -7.0e-301)), Error::No_errors);
    ASSERT_EQ(cube.vertices[6]->Assign_NonLinearType(MeshVertex::NonLinear_Face), Error::No_errors);
    ASSERT_EQ(cube.vertices[1]->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
    RQ::MeshModel* read = nullptr;
    RQTest::Write_AndReadBack(cube.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);

    RQ::EntityList<RQ::Vertex> before, after;
    cube.model->Inquire_Vertices(&before, nullptr);
    read->Inquire_Vertices(&after, nullptr);
    ASSERT_EQ(after.Size(), 8);
    ASSERT_EQ(before.Size(), 8);
    for (int k = 0; k < 8; k++)
    {
      MeshVertex const* const original = MeshVertex::Downcast(before[k]);
      MeshVertex const* const copy = MeshVertex::Downcast(after[k]);
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->Inquire_NonLinearType(), original->Inquire_NonLinearType());
      Vector3D const p = original->Inquire_Point();
      Vector3D const q = copy->Inquire_Point();
      for (int axis = 0; axis < 3; axis++)
      {
        double const a = p[axis];
        double const b = q[axis];
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(double)), 0) << k << " " << axis;
      }
      EXPECT_EQ(copy->Inquire_OwningTopologyDimension(), 2);
      RQ::EntityList<SurfaceVertex> surfaceVertices;
      copy->Inquire_SurfaceVertices(&surfaceVertices);
      EXPECT_EQ(surfaceVertices.Size(), 1);
    }
    int edges = 0, faces = 0, coedges = 0;
    read->Inquire_Edges(nullptr, &edges);
    read->Inquire_Faces(nullptr, &faces);
    read->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(coedges, 24);
    RQ::EntityList<RQ::Face> readFaces;
    read->Inquire_Faces(&readFaces, nullptr);
    for (int f = 0; f < readFaces.Size(); f++)
    {
      MeshFace const* const face = MeshFace::Downcast(readFaces[f]);
      ASSERT_NE(face, nullptr);
      EXPECT_NE(face->Inquire_Plane(), nullptr);
      EXPECT_NE(face->Inquire_AnyCoedge(), nullptr);
    }
    EXPECT_EQ(read->Internal_Check_Integrity(), Error::No_errors);
    read->Delete();
  }
}

// The records' own fields: a MeshEdge holds the four UIDs of the edge part and nothing
// else; a MeshVertex the owner dimension, the type and the three coordinates; a
// MeshCoedge the coedge part and its surface vertex; a MeshFace the face part and its
// plane.
TEST(MeshCells, RecordsHoldTheBasePartThenTheirOwnFields)
{
  varntest::ScratchFolder const folder("rq_mesh_records");
  MeshCube cube;
  ASSERT_EQ(cube.vertices[3]->Assign_NonLinearType(MeshVertex::NonLinear_Cell), Error::No_errors);
  std::string const path = folder.file("cube.xml");
  RQ::EntityList<RQ::Entity> written(cube.model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
  std::string const text = RQTest::File_Contents(path);

  struct Case
  {
    char const* record;
    int count;
    std::size_t fields;
  };
  for (Case const& c : {Case{"MeshEdge", 12, 4}, Case{"MeshVertex", 8, 5}, Case{"MeshCoedge", 24, 6},
                        Case{"MeshLoop", 6, 3}, Case{"MeshFace", 6, 4}})
  {
    SCOPED_TRACE(c.record);
    auto const records = Xml_RecordFields(text, c.record);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(c.count));
    for (auto const& fields : records)
      EXPECT_EQ(fields.size(), c.fields);
  }
  // The edges lie in no string.
  for (auto const& fields : Xml_RecordFields(text, "MeshEdge"))
    EXPECT_EQ(fields[3], "0");
  // Owned by the sheet (dimension 2); the type of the one mid-cell node.
  int cells = 0;
  for (auto const& fields : Xml_RecordFields(text, "MeshVertex"))
  {
    EXPECT_EQ(fields[0], "2");
    cells += fields[1] == "3" ? 1 : 0;
    EXPECT_TRUE(fields[1] == "0" || fields[1] == "3");
  }
  EXPECT_EQ(cells, 1);
  // Every coedge and face names its surface vertex or plane.
  for (auto const& fields : Xml_RecordFields(text, "MeshCoedge"))
    EXPECT_NE(fields[5], "0");
  for (auto const& fields : Xml_RecordFields(text, "MeshFace"))
    EXPECT_NE(fields[3], "0");
}

} // namespace
