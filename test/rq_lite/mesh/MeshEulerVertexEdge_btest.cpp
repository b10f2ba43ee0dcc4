// Tests of the vertex and edge Euler operators of the mesh: after each split, merge and
// make or kill on a mesh cube and a mesh square sheet the model passes the abstract and the
// mesh checks and every coedge starts with a surface vertex of its own start vertex; the
// surface vertices an edge split gives (shared inside a sheet, one per face along a
// string, from a list, interpolated); the radial location of faces around an edge; the
// candidate tests; the events each operator broadcasts; and the refusal to merge the edges
// of a vertex through an edge without coedges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityError.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"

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
using RQTest::MeshSquareSheet;
using RQTest::MeshTestModel;

MeshEdge* EdgeOf(MeshCoedge const* coedge)
{
  return MeshEdge::Downcast(coedge->Inquire_Edge());
}

MeshCoedge* Mate(MeshCoedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_NextAroundEdge());
}

MeshCoedge* Next(MeshCoedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_NextInLoop());
}

MeshEdge* Joining(RQ::Vertex const* a, RQ::Vertex const* b)
{
  return MeshSquareSheet::Joining(a, b);
}

// The coedge of the face's outer loop that starts at the vertex, or null.
MeshCoedge* StartingAt(RQ::Face const* face, RQ::Vertex const* vertex)
{
  RQ::EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex() == vertex)
      return MeshCoedge::Downcast(coedges[i]);
  return nullptr;
}

int Count(RQ::MeshModel const* model, char what)
{
  int n = 0;
  if (what == 'v')
    model->Inquire_Vertices(nullptr, &n);
  else if (what == 'e')
    model->Inquire_Edges(nullptr, &n);
  else
    model->Inquire_Faces(nullptr, &n);
  return n;
}

// The abstract checks, the mesh checks of the whole model, and every coedge's start
// surface vertex present and belonging to the coedge's start vertex.
void Expect_Sound(RQ::MeshModel const* model)
{
  RQTest::RecordingErrorHandler messages;
  EXPECT_EQ(model->Internal_Check_Integrity(), Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::No_errors);
  for (std::string const& text : messages.Texts("error"))
    ADD_FAILURE() << text;
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    SurfaceVertex const* const sv = MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
    ASSERT_NE(sv, nullptr) << i;
    EXPECT_EQ(sv->Inquire_MeshVertex(), coedges[i]->Inquire_StartVertex()) << i;
  }
}

// Each operation runs on a fresh cube or square sheet and is followed by the checks;
// `undo` (when set) takes the change back and the checks run again on the original counts.
TEST(MeshEulerVertexEdge, EveryOperatorLeavesCubeAndSquareSheetSound)
{
  struct Case
  {
    char const* name;
    bool cube;
    int vertices, edges, faces; // the change of the counts
    std::function<Error(MeshCube&, MeshSquareSheet&, MeshVertex**)> run;
    std::function<Error(MeshCube&, MeshSquareSheet&, MeshVertex*)> undo;
  };
  auto mergeEdges = [](MeshCube&, MeshSquareSheet&, MeshVertex* made) {
    return made->Euler_Merge_Edges(made->Inquire_AnyEdge());
  };
  std::vector<Case> const cases = {
      {"cube: split an edge, merge its two halves", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return EdgeOf(cube.coedges[0][0])->Euler_Split(true, Vector3D(0, 0.5, 0), nullptr, &e, made);
       },
       mergeEdges},
      {"cube: split a corner between two faces, collapse the new edge", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         // Of the three faces at corner 0 the bottom one moves to the new vertex.
         MeshCoedge* const first = cube.coedges[0][0];
         MeshCoedge* const last = Next(Mate(first));
         Error const status = cube.vertices[0]->Euler_Split(first, last, &e, made);
         if (status == Error::No_errors)
           (*made)->Assign_Point(Vector3D(0.1, 0.1, 0));
         return status;
       },
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex* made) {
         return Joining(made, cube.vertices[0])->Euler_Merge_Vertices(made);
       }},
      {"cube: dangling edge into a face, killed with its tip", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         MeshCoedge* const at = cube.coedges[1][0];
         return at->Inquire_StartVertex() == nullptr
                    ? Error(Error::Invalid_topology)
                    : MeshVertex::Downcast(at->Inquire_StartVertex())->Euler_Split(at, at, &e, made);
       },
       [](MeshCube&, MeshSquareSheet&, MeshVertex* made) { return made->Euler_Kill_WithEdge(); }},
      {"cube: collapse an edge", true, -1, -1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex**) {
         return Joining(cube.vertices[0], cube.vertices[1])->Euler_Merge_Vertices(cube.vertices[1]);
       },
       nullptr},
      {"square: split a string edge, merge its two halves", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return Joining(sq.vertices[0][0], sq.vertices[1][0])->Euler_Split(false, Vector3D(0.5, 0, 0), nullptr, &e,
                                                                           made);
       },
       mergeEdges},
      {"square: split an interior edge, merge its two halves", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return Joining(sq.Centre(), sq.vertices[1][0])->Euler_Split(true, Vector3D(1, 0.5, 0), nullptr, &e, made);
       },
       mergeEdges},
      {"square: kill an interior edge with a face", false, 0, -1, -1,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex**) {
         return Joining(sq.Centre(), sq.vertices[1][0])->Euler_Kill_WithFace(sq.faces[1][0]);
       },
       nullptr},
      {"cube: kill an edge with a face across a crease", true, 0, -1, -1,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex**) {
         return EdgeOf(cube.coedges[1][0])->Euler_Kill_WithFace(cube.faces[1]);
       },
       nullptr},
      {"square: dangling edge killed into a loop of its tip", false, 1, 0, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshCoedge* const at = StartingAt(sq.faces[0][0], sq.Centre());
         MeshEdge* edge = nullptr;
         Error const split = sq.Centre()->Euler_Split(at, at, &edge, made);
         if (split != Error::No_errors)
           return split;
         (*made)->Assign_Point(Vector3D(0.5, 0.5, 0));
         RQ::Loop* loop = nullptr;
         return edge->Euler_Kill_AndMakeLoop(true, &loop);
       },
       nullptr},
      {"square: split the centre, collapse the new edge", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         MeshCoedge* const first = StartingAt(sq.faces[0][0], sq.Centre());
         MeshCoedge* const last = StartingAt(sq.faces[1][1], sq.Centre());
         Error const status = sq.Centre()->Euler_Split(first, last, &e, made);
         if (status == Error::No_errors)
           (*made)->Assign_Point(Vector3D(0.9, 0.9, 0));
         return status;
       },
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex* made) {
         return Joining(made, sq.Centre())->Euler_Merge_Vertices(made);
       }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    MeshSquareSheet sq;
    RQ::MeshModel* const model = c.cube ? cube.model : sq.model;
    int const v = Count(model, 'v'), e = Count(model, 'e'), f = Count(model, 'f');
    Expect_Sound(model);
    MeshVertex* made = nullptr;
    ASSERT_EQ(c.run(cube, sq, &made), Error::No_errors);
    EXPECT_EQ(Count(model, 'v'), v + c.vertices);
    EXPECT_EQ(Count(model, 'e'), e + c.edges);
    EXPECT_EQ(Count(model, 'f'), f + c.faces);
    Expect_Sound(model);
    if (!c.undo)
      continue;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(c.undo(cube, sq, made), Error::No_errors);
    EXPECT_EQ(Count(model, 'v'), v);
    EXPECT_EQ(Count(model, 'e'), e);
    EXPECT_EQ(Count(model, 'f'), f);
    Expect_Sound(model);
  }
}

// The distinct start surface vertices of the coedges that start at the vertex.
std::set<SurfaceVertex*> SurfaceVerticesAt(MeshVertex const* vertex)
{
  RQ::EntityList<RQ::Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  std::set<SurfaceVertex*> found;
  for (int i = 0; i < coedges.Size(); i++)
    found.insert(MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex());
  return found;
}

// A string of one edge of the cube.
void Make_String(MeshCube& cube, MeshEdge* edge)
{
  RQ::EntityList<MeshEdge> edges(edge);
  RQ::MeshString* string = nullptr;
  ASSERT_EQ(RQ::MeshString::Op_Create(cube.model, edges, &string), Error::No_errors);
}

// Splitting the cube's edge from corner 0 to corner 1 at a quarter of its length: the
// faces of one sheet share the new vertex's surface vertex, a string edge gives each face
// its own; either way the new surface vertices are interpolated from the neighbours at the
// two ends (their parameters only when their mesh parents agree).
TEST(MeshEulerVertexEdge, EdgeSplitSharesSurfaceVertexInsideSheetAndGivesOnePerFaceOnString)
{
  struct Case
  {
    char const* name;
    bool onString;
    bool sameParents;
    std::size_t surfaceVertices; // at the new vertex
  };
  std::vector<Case> const cases = {
      {"inside the sheet", false, true, 1},
      {"along a string", true, true, 2},
      {"neighbours with different parents", false, false, 1},
  };
  Vector3D const n0 = Vector3D(0, 0, -1), n1 = Vector3D(0, -1, 0);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    MeshCoedge* const along = cube.coedges[2][0]; // corner 0 to corner 1 in face 2
    MeshEdge* const edge = EdgeOf(along);
    if (c.onString)
      Make_String(cube, edge);
    SurfaceVertex* const at0 = along->Inquire_StartSurfaceVertex();
    SurfaceVertex* const at1 = Next(along)->Inquire_StartSurfaceVertex();
    at0->Assign_Parameter(RQ::Vector2D(0, 0));
    at0->Assign_Normal(n0);
    at1->Assign_Parameter(RQ::Vector2D(1, 0));
    at1->Assign_Normal(n1);
    if (!c.sameParents)
      at1->Assign_MeshParent(cube.sheet);
    RQTest::RecordingErrorHandler messages;
    MeshEdge* made = nullptr;
    MeshVertex* vertex = nullptr;
    ASSERT_EQ(edge->Euler_Split(false, Vector3D(0.25, 0, 0), nullptr, &made, &vertex), Error::No_errors);
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->Inquire_Point()[0], 0.25);
    std::set<SurfaceVertex*> const found = SurfaceVerticesAt(vertex);
    EXPECT_EQ(found.size(), c.surfaceVertices);
    Vector3D expected = n0;
    expected *= 0.75;
    Vector3D quarter = n1;
    quarter *= 0.25;
    expected += quarter;
    expected /= expected.Magnitude();
    for (SurfaceVertex* sv : found)
    {
      ASSERT_NE(sv, nullptr);
      EXPECT_EQ(sv->Inquire_MeshVertex(), vertex);
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(sv->Inquire_Normal()[k], expected[k], 1e-12);
      EXPECT_NEAR(sv->Inquire_Parameter()[0], c.sameParents ? 0.25 : 0.0, 1e-12);
    }
    std::vector<std::string> const warnings = messages.Texts("warning");
    EXPECT_EQ(warnings.size(), c.sameParents ? 0u : 1u);
    if (!c.sameParents && !warnings.empty())
    {
      EXPECT_EQ(warnings[0], "SurfaceVertex_Interpolate_Geometry:  SurfaceVertex neighbors have different mesh parents!\n");
    }
    // Both corners keep their surface vertices.
    EXPECT_TRUE(SurfaceVerticesAt(cube.vertices[0]).count(at0));
    EXPECT_TRUE(SurfaceVerticesAt(cube.vertices[1]).count(at1));
    Expect_Sound(cube.model);
  }
}

// A surface-vertex list gives the new vertex's surface vertices in radial order: too short
// a list is refused after its entries are used, a longer one is used as far as needed.
TEST(MeshEulerVertexEdge, EdgeSplitTakesSurfaceVerticesFromAList)
{
  struct Case
  {
    int given;
    Error result;
    char const* severity;
    char const* message;
  };
  std::vector<Case> const cases = {
      {1, Error::Invalid_specification, "error", "MeshEdge::Euler_Split:  1 SurfaceVertices provided but 2 needed!\n"},
      {2, Error::No_errors, "", ""},
      {3, Error::No_errors, "warning", "MeshEdge::Euler_Split:  3 SurfaceVertices provided but only 2 used!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.given);
    MeshCube cube;
    MeshEdge* const edge = EdgeOf(cube.coedges[2][0]);
    RQ::EntityList<RQ::Coedge> ring;
    edge->Inquire_Coedges(&ring, nullptr);
    // The two faces of the edge lie in one sheet, so the list names one surface vertex
    // twice; a third entry is a spare.
    SurfaceVertex* const shared = SurfaceVertex::Op_Create();
    SurfaceVertex* const spare = SurfaceVertex::Op_Create();
    RQ::EntityList<SurfaceVertex> list;
    for (int i = 0; i < c.given; i++)
      list.Append(i < 2 ? shared : spare);
    RQTest::RecordingErrorHandler messages;
    MeshEdge* made = nullptr;
    MeshVertex* vertex = nullptr;
    EXPECT_EQ(edge->Euler_Split(true, Vector3D(0.5, 0, 0), &list, &made, &vertex), c.result);
    std::vector<std::string> const errors = messages.Texts("error"), warnings = messages.Texts("warning");
    EXPECT_EQ(errors.size() + warnings.size(), std::string(c.severity).empty() ? 0u : 1u);
    if (!std::string(c.severity).empty())
    {
      ASSERT_FALSE(messages.Texts(c.severity).empty());
      EXPECT_EQ(messages.Texts(c.severity).front(), c.message);
    }
    // Entry i went to the coedge of the pair of radial coedge i that starts at the new
    // vertex.
    for (int i = 0; i < ring.Size() && i < c.given; i++)
    {
      MeshCoedge* const coedge = MeshCoedge::Downcast(ring[i]);
      MeshCoedge* const t = coedge->Inquire_StartVertex() == vertex ? coedge : Next(coedge);
      EXPECT_EQ(t->Inquire_StartVertex(), vertex);
      EXPECT_EQ(t->Inquire_StartSurfaceVertex(), list[i]) << i;
    }
    if (c.result == Error::No_errors)
      Expect_Sound(cube.model);
    spare->Delete();
  }
}

// An edge without coedges splits into two wire edges at the new vertex's point with the
// split event and no surface-vertex work.
TEST(MeshEulerVertexEdge, EdgeSplitOfWireEdgeMakesVertexAndEdgeOnly)
{
  MeshTestModel scene;
  MeshVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  MeshVertex* const b = scene.Vertex(Vector3D(2, 0, 0));
  MeshEdge* edge = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, a, b, &edge), Error::No_errors);
  RQTest::EventCounter events(edge);
  RQ::EntityList<SurfaceVertex> none;
  MeshEdge* made = nullptr;
  MeshVertex* vertex = nullptr;
  ASSERT_EQ(edge->Euler_Split(false, Vector3D(1.5, 0, 0), &none, &made, &vertex), Error::No_errors);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(vertex, nullptr);
  EXPECT_EQ(vertex->Inquire_Point()[0], 1.5);
  EXPECT_EQ(edge->Inquire_EndVertex(), vertex);
  EXPECT_EQ(made->Inquire_StartVertex(), vertex);
  EXPECT_EQ(made->Inquire_EndVertex(), b);
  EXPECT_EQ(made->Inquire_FirstCoedge(), nullptr);
  EXPECT_EQ(events.splits, 1);
  EXPECT_EQ(events.changes, 0);
  int wires = 0;
  scene.model->Inquire_WireEdges(nullptr, &wires);
  EXPECT_EQ(wires, 2);
}

// Splitting a vertex: inside a sheet the coedges that move share one copy of the surface
// vertex they shared with the coedges that stay; along a string every face at either end
// of the new edge has a surface vertex of its own.
TEST(MeshEulerVertexEdge, VertexSplitSharesSurfaceVertexInsideSheetAndGivesOnePerFaceOnString)
{
  {
    SCOPED_TRACE("inside the square sheet");
    MeshSquareSheet sq;
    SurfaceVertex* const before = *SurfaceVerticesAt(sq.Centre()).begin();
    ASSERT_EQ(SurfaceVerticesAt(sq.Centre()).size(), 1u);
    MeshEdge* edge = nullptr;
    MeshVertex* vertex = nullptr;
    ASSERT_EQ(sq.Centre()->Euler_Split(StartingAt(sq.faces[0][0], sq.Centre()), StartingAt(sq.faces[1][1], sq.Centre()),
                                       &edge, &vertex),
              Error::No_errors);
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->Inquire_Point()[0], 1.0);
    std::set<SurfaceVertex*> const moved = SurfaceVerticesAt(vertex);
    std::set<SurfaceVertex*> const stayed = SurfaceVerticesAt(sq.Centre());
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(stayed.size(), 1u);
    EXPECT_EQ(*stayed.begin(), before);
    EXPECT_NE(*moved.begin(), before);
    int coedges = 0;
    vertex->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(coedges, 3);
    vertex->Assign_Point(Vector3D(0.9, 0.9, 0));
    Expect_Sound(sq.model);
  }
  {
    SCOPED_TRACE("along a string of the cube");
    MeshCube cube;
    MeshCoedge* const first = cube.coedges[2][0]; // corner 0 to corner 1
    Make_String(cube, EdgeOf(first));
    MeshEdge* edge = nullptr;
    MeshVertex* vertex = nullptr;
    ASSERT_EQ(cube.vertices[0]->Euler_Split(first, Next(Mate(first)), &edge, &vertex), Error::No_errors);
    ASSERT_NE(edge, nullptr);
    EXPECT_NE(edge->Inquire_String(), nullptr);
    // The new vertex has the two faces of the string, each with its own surface vertex.
    int coedges = 0;
    vertex->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(coedges, 2);
    EXPECT_EQ(SurfaceVerticesAt(vertex).size(), 2u);
    // Each use of the new edge has a surface vertex that no other coedge at its start uses.
    RQ::EntityList<RQ::Coedge> uses;
    edge->Inquire_Coedges(&uses, nullptr);
    ASSERT_EQ(uses.Size(), 2);
    for (int i = 0; i < 2; i++)
    {
      SurfaceVertex* const own = MeshCoedge::Downcast(uses[i])->Inquire_StartSurfaceVertex();
      ASSERT_NE(own, nullptr);
      RQ::EntityList<RQ::Coedge> around;
      uses[i]->Inquire_StartVertex()->Inquire_Coedges(&around, nullptr);
      for (int k = 0; k < around.Size(); k++)
        EXPECT_TRUE(around[k] == uses[i] || MeshCoedge::Downcast(around[k])->Inquire_StartSurfaceVertex() != own);
    }
    vertex->Assign_Point(Vector3D(0.1, 0, 0));
    Expect_Sound(cube.model);
  }
}

// Faces around the edge from (0, 0, 0) to (1, 0, 0): each a triangle whose third corner
// lies at `angle` degrees about the edge's direction (from +y towards +z), `reach` away.
struct RadialFaces : MeshTestModel
{
  RQ::MeshSheet* sheet = Sheet();
  MeshVertex* start = Vertex(Vector3D(0, 0, 0));
  MeshVertex* end = Vertex(Vector3D(1, 0, 0));

  // The face's coedge on the edge; the face runs against the edge when `against`.
  MeshCoedge* Add(double angle, double reach, bool against)
  {
    double const radians = angle * std::acos(-1.0) / 180.0;
    MeshVertex* const corner = Vertex(Vector3D(0.5, reach * std::cos(radians), reach * std::sin(radians)));
    RQ::EntityList<MeshVertex> ring;
    ring.Append(against ? end : start);
    ring.Append(against ? start : end);
    ring.Append(corner);
    MeshFace* const face = Face(sheet, ring);
    return face != nullptr ? StartingAt(face, against ? end : start) : nullptr;
  }
};

// The coedge after which a face belongs around the edge: alone, it is the edge's first
// coedge; next to one other face always that one, refused with 3099 only when both leave
// the edge in the same direction; among faces at 0, 120 and 240 degrees the one that opens
// the sector holding the new face, the last sector closing on the first face. Faces made
// on an edge with other faces are put in their places by the same location.
TEST(MeshEulerVertexEdge, LocateFacePlacesFacesRadiallyAroundEdge)
{
  struct Case
  {
    char const* name;
    std::vector<double> existing; // in the order made
    double angle;
    double reach;
    int after; // index into `existing`; -1 for the located coedge itself
    Error result;
    double movedTo = -1; // the angle the new face's corner moves to once the face is made
  };
  std::vector<Case> const cases = {
      {"alone", {}, 30, 1, -1, Error::No_errors},
      {"one other, a right angle away", {0}, 90, 1, 0, Error::No_errors},
      {"one other, opposite", {0}, 180, 1, 0, Error::No_errors},
      {"one other, same direction", {0}, 0, 2, 0, Error::Overlapping_faces},
      {"three, new at 60", {0, 240, 120}, 60, 1, 0, Error::No_errors},
      {"three, new at 180", {0, 240, 120}, 180, 1, 2, Error::No_errors},
      {"three, new at 300 (the closing sector)", {0, 240, 120}, 300, 1, 1, Error::No_errors},
      {"three, new turned onto the first", {0, 240, 120}, 60, 1, 0, Error::Overlapping_faces, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RadialFaces scene;
    std::vector<MeshCoedge*> existing;
    for (double angle : c.existing)
      existing.push_back(scene.Add(angle, 1, false));
    for (MeshCoedge* coedge : existing)
      ASSERT_NE(coedge, nullptr);
    // Next to a single face the new one runs the other way, so that making it leaves the
    // edge manifold and places nothing.
    RQTest::RecordingErrorHandler messages;
    MeshCoedge* const located = scene.Add(c.angle, c.reach, c.existing.size() == 1);
    ASSERT_NE(located, nullptr);
    MeshEdge* const edge = EdgeOf(located);
    if (c.existing.size() == 3)
    {
      // From the 0 degree face the ring runs through increasing angles.
      std::map<RQ::Coedge const*, double> angles{{located, c.angle}};
      for (std::size_t i = 0; i < existing.size(); i++)
        angles[existing[i]] = c.existing[i];
      RQ::Coedge const* step = existing[0];
      for (int i = 0; i < 3; i++, step = step->Inquire_NextAroundEdge())
        EXPECT_LT(angles[step], angles[step->Inquire_NextAroundEdge()]) << i;
      EXPECT_EQ(step->Inquire_NextAroundEdge(), existing[0]);
    }
    if (c.movedTo >= 0)
    {
      double const radians = c.movedTo * std::acos(-1.0) / 180.0;
      MeshVertex::Downcast(Next(located)->Inquire_EndVertex())
          ->Assign_Point(Vector3D(0.5, c.reach * std::cos(radians), c.reach * std::sin(radians)));
    }
    RQ::Coedge* after = nullptr;
    RQ::EntityError error;
    EXPECT_EQ(edge->Locate_Face(located, 0, &after, error), c.result);
    EXPECT_EQ(after, c.after < 0 ? edge->Inquire_FirstCoedge() : existing[c.after]);
    if (c.result == Error::No_errors)
    {
      EXPECT_EQ(error.error, Error::No_errors);
      EXPECT_FALSE(error.Inquire_CoordSet());
      EXPECT_TRUE(messages.Texts("warning").empty());
      continue;
    }
    EXPECT_EQ(error.error, Error::Overlapping_faces);
    EXPECT_EQ(error.entity, edge);
    ASSERT_EQ(error.relatedEntities.Size(), 2);
    EXPECT_EQ(error.relatedEntities[0], located->Inquire_Face());
    EXPECT_EQ(error.relatedEntities[1], existing[0]->Inquire_Face());
    EXPECT_NEAR(error.coord[0], 0.5, 1e-15);
    EXPECT_EQ(error.coord[1], 0.0);
    EXPECT_TRUE(error.message.IsEmpty());
    std::vector<std::string> const warnings = messages.Texts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    std::string const& text = warnings[0];
    EXPECT_EQ(text.rfind("MeshEdge::Locate_Face:  Face tangent to existing Face!\n      - Edge point    = (", 0), 0u);
    EXPECT_NE(text.find("      - Edge length   = 1.000000\n      - Locating:\n\tMesh Face (" +
                        RQTest::Address(located->Inquire_Face()) + ") w/ 3 coedges in 1 loops\n      - Tangent to:\n"
                        "\tMesh Face (" + RQTest::Address(existing[0]->Inquire_Face()) + ") w/ 3 coedges in 1 loops\n"),
              std::string::npos)
        << text;
  }
}

// The candidate tests add the mesh conditions to the abstract ones: colinear edges for a
// merge of edges, no non-linear type for a loop kill, coplanar faces for a kill with a
// face.
TEST(MeshEulerVertexEdge, CandidateTestsAddTheMeshConditions)
{
  struct Case
  {
    char const* name;
    std::function<bool(MeshSquareSheet&, MeshCube&)> inquire;
    bool expected;
  };
  auto splitBottom = [](MeshSquareSheet& sq, Vector3D const& at) {
    MeshEdge* edge = nullptr;
    MeshVertex* vertex = nullptr;
    EXPECT_EQ(Joining(sq.vertices[0][0], sq.vertices[1][0])->Euler_Split(false, at, nullptr, &edge, &vertex),
              Error::No_errors);
    return vertex;
  };
  auto singular = [](MeshSquareSheet& sq, bool typed) {
    MeshVertex* vertex = nullptr;
    EXPECT_EQ(MeshVertex::Op_Create(sq.model, Vector3D(0.5, 0.5, 0), &vertex), Error::No_errors);
    RQ::MeshLoop* loop = nullptr;
    EXPECT_EQ(RQ::MeshLoop::Op_CreateSingular(sq.faces[0][0], vertex, &loop), Error::No_errors);
    EXPECT_TRUE(vertex->RQ::Vertex::Euler_Inquire_Loop_Kill_Candidate());
    if (typed)
    {
      EXPECT_EQ(vertex->Assign_NonLinearType(MeshVertex::NonLinear_Face), Error::No_errors);
    }
    return vertex->Euler_Inquire_Loop_Kill_Candidate();
  };
  std::vector<Case> const cases = {
      {"merge edges: halves of a straight edge",
       [&](MeshSquareSheet& sq, MeshCube&) { return splitBottom(sq, Vector3D(0.5, 0, 0))->Euler_Inquire_Merge_Edges_Candidate(); },
       true},
      {"merge edges: a bent pair",
       [&](MeshSquareSheet& sq, MeshCube&) {
         MeshVertex* const v = splitBottom(sq, Vector3D(0.5, -0.3, 0));
         EXPECT_TRUE(v->RQ::Vertex::Euler_Inquire_Merge_Edges_Candidate());
         return v->Euler_Inquire_Merge_Edges_Candidate();
       },
       false},
      {"merge edges: a square corner",
       [](MeshSquareSheet& sq, MeshCube&) { return sq.vertices[0][0]->Euler_Inquire_Merge_Edges_Candidate(); }, false},
      {"loop kill: a corner vertex", [&](MeshSquareSheet& sq, MeshCube&) { return singular(sq, false); }, true},
      {"loop kill: a mid-face node", [&](MeshSquareSheet& sq, MeshCube&) { return singular(sq, true); }, false},
      {"kill with face: coplanar faces",
       [](MeshSquareSheet& sq, MeshCube&) {
         return Joining(sq.Centre(), sq.vertices[1][0])->Euler_Inquire_Kill_WithFace_Candidate(false);
       },
       true},
      {"kill with face: a cube edge",
       [](MeshSquareSheet&, MeshCube& cube) {
         MeshEdge* const edge = EdgeOf(cube.coedges[0][0]);
         EXPECT_TRUE(edge->RQ::Edge::Euler_Inquire_Kill_WithFace_Candidate(false));
         return edge->Euler_Inquire_Kill_WithFace_Candidate(false);
       },
       false},
      {"kill with face: a boundary edge",
       [](MeshSquareSheet& sq, MeshCube&) {
         return Joining(sq.vertices[0][0], sq.vertices[1][0])->Euler_Inquire_Kill_WithFace_Candidate(true);
       },
       false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshSquareSheet sq;
    MeshCube cube;
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(c.inquire(sq, cube), c.expected);
  }
}

// A vertex whose edge to merge has no coedges is refused before anything changes.
TEST(MeshEulerVertexEdge, MergeEdgesRefusesEdgeWithoutCoedges)
{
  MeshTestModel scene;
  MeshVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  MeshVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
  MeshVertex* const c = scene.Vertex(Vector3D(2, 0, 0));
  MeshEdge* ab = nullptr;
  MeshEdge* bc = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, a, b, &ab), Error::No_errors);
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, b, c, &bc), Error::No_errors);
  RQTest::EventCounter events(bc);
  RQTest::RecordingErrorHandler messages;
  EXPECT_EQ(b->Euler_Merge_Edges(ab), Error::Invalid_topology);
  EXPECT_EQ(messages.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  MeshVertex::Euler_Merge_Edges:  Edge has no Coedges!!!\n"});
  EXPECT_EQ(events.merges, 0);
  int edges = 0;
  b->Inquire_OrientedEdges(nullptr, nullptr, &edges);
  EXPECT_EQ(edges, 2);
  EXPECT_EQ(ab->Inquire_EndVertex(), b);
  EXPECT_EQ(bc->Inquire_StartVertex(), b);
}

// The events an operator broadcasts, in order, as heard by probes on named entities (an
// entity that is not watched is named by its description).
struct EventLog
{
  std::vector<std::string> heard;
  std::map<RQ::Entity const*, std::string> names;

  std::string Name(RQ::Entity const* entity) const
  {
    auto const found = names.find(entity);
    return found != names.end() ? found->second : std::string(entity->Inquire_Description());
  }
  void Watch(RQ::Entity* entity, std::string const& name)
  {
    names[entity] = name;
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(entity);
    probe->onChange = [this](RQ::ChangeEvent const* e) { heard.push_back("change " + Name(e->Inquire_Entity())); };
    probe->onDelete = [this](RQ::DeleteEvent const* e) { heard.push_back("delete " + Name(e->Inquire_Entity())); };
    probe->onMerge = [this](RQ::MergeEvent const* e) {
      heard.push_back("merge " + Name(e->Inquire_Entity()) + "/" + Name(e->Inquire_DyingEntity()));
      return Error(Error::No_errors);
    };
    probe->onSplit = [this](RQ::SplitEvent const* e) {
      heard.push_back("split " + Name(e->Inquire_Entity()) + "/" + Name(e->Inquire_NewEntity()));
      return Error(Error::No_errors);
    };
  }
};

// Delete and merge events go out before the base operator runs, split and change events
// after it. Each case sets up, watches, runs and names the events it expects; `unordered`
// events follow the ordered ones in any order.
TEST(MeshEulerVertexEdge, OperatorsBroadcastTheirEvents)
{
  struct Expected
  {
    Error result;
    std::vector<std::string> ordered;
    std::multiset<std::string> unordered;
  };
  struct Case
  {
    char const* name;
    std::function<Expected(EventLog&, MeshCube&, MeshSquareSheet&)> run;
  };
  auto faceNames = [](EventLog& log, MeshCube& cube) {
    for (int f = 0; f < 6; f++)
      log.Watch(cube.faces[f], "face" + std::to_string(f));
  };
  std::vector<Case> const cases = {
      {"kill a dangling edge with its tip",
       [](EventLog& log, MeshCube& cube, MeshSquareSheet&) {
         MeshCoedge* const at = cube.coedges[1][0];
         MeshEdge* edge = nullptr;
         MeshVertex* tip = nullptr;
         EXPECT_EQ(cube.vertices[4]->Euler_Split(at, at, &edge, &tip), Error::No_errors);
         log.Watch(edge, "edge");
         log.Watch(tip, "tip");
         log.Watch(cube.vertices[4], "far");
         return Expected{tip->Euler_Kill_WithEdge(), {"delete edge", "delete tip", "change far"}, {}};
       }},
      {"merge the two edges of a vertex",
       [&](EventLog& log, MeshCube& cube, MeshSquareSheet&) {
         MeshEdge* half = nullptr;
         MeshVertex* vertex = nullptr;
         EXPECT_EQ(EdgeOf(cube.coedges[2][0])->Euler_Split(true, Vector3D(0.5, 0, 0), nullptr, &half, &vertex),
                   Error::No_errors);
         RQ::Edge* const absorbed = vertex->Inquire_AnyEdge();
         MeshEdge* const kept = absorbed == half ? EdgeOf(cube.coedges[2][0]) : half;
         faceNames(log, cube);
         log.Watch(kept, "kept");
         log.Watch(vertex, "vertex");
         return Expected{vertex->Euler_Merge_Edges(absorbed),
                         {"merge kept/Mesh Edge", "delete vertex"},
                         {"change face0", "change face2"}};
       }},
      {"split a vertex",
       [&](EventLog& log, MeshCube& cube, MeshSquareSheet&) {
         faceNames(log, cube);
         log.Watch(cube.vertices[0], "vertex");
         MeshCoedge* const first = cube.coedges[0][0];
         MeshEdge* edge = nullptr;
         MeshVertex* vertex = nullptr;
         // The new edge's use towards the old vertex lies in the face of `last` (face 4).
         return Expected{cube.vertices[0]->Euler_Split(first, Next(Mate(first)), &edge, &vertex),
                         {"split vertex/Mesh Vertex", "change face4", "change face0"},
                         {}};
       }},
      {"split an edge",
       [&](EventLog& log, MeshCube& cube, MeshSquareSheet&) {
         faceNames(log, cube);
         MeshEdge* const edge = EdgeOf(cube.coedges[2][0]);
         log.Watch(edge, "edge");
         std::vector<std::string> ordered;
         RQ::EntityList<RQ::Coedge> ring;
         edge->Inquire_Coedges(&ring, nullptr);
         for (int i = 0; i < ring.Size(); i++)
           ordered.push_back("change " + log.Name(ring[i]->Inquire_Face()));
         ordered.push_back("split edge/Mesh Edge");
         MeshEdge* made = nullptr;
         MeshVertex* vertex = nullptr;
         return Expected{edge->Euler_Split(true, Vector3D(0.5, 0, 0), nullptr, &made, &vertex), ordered, {}};
       }},
      {"collapse an edge",
       [&](EventLog& log, MeshCube& cube, MeshSquareSheet&) {
         faceNames(log, cube);
         for (int k = 0; k < 8; k++)
           if (k != 1)
             log.Watch(cube.vertices[k], "v" + std::to_string(k));
         MeshEdge* const edge = EdgeOf(cube.coedges[2][0]);
         log.Watch(edge, "edge");
         // Corner 1 goes; the faces and the other neighbours around it hear of the move.
         return Expected{edge->Euler_Merge_Vertices(cube.vertices[1]),
                         {"merge v0/Mesh Vertex", "delete edge"},
                         {"change face0", "change face2", "change face5", "change v2", "change v5"}};
       }},
      {"kill an edge with a face",
       [](EventLog& log, MeshCube&, MeshSquareSheet& sq) {
         MeshEdge* const edge = Joining(sq.Centre(), sq.vertices[1][0]);
         log.Watch(sq.faces[0][0], "kept face");
         log.Watch(sq.faces[0][0]->Inquire_FirstLoop(), "kept loop");
         log.Watch(edge, "edge");
         return Expected{edge->Euler_Kill_WithFace(sq.faces[1][0]),
                         {"merge kept face/Mesh Face", "merge kept loop/Mesh Loop", "delete edge"},
                         {}};
       }},
      {"kill a dangling edge into a loop",
       [](EventLog& log, MeshCube&, MeshSquareSheet& sq) {
         MeshCoedge* const at = StartingAt(sq.faces[0][0], sq.Centre());
         MeshEdge* edge = nullptr;
         MeshVertex* tip = nullptr;
         EXPECT_EQ(sq.Centre()->Euler_Split(at, at, &edge, &tip), Error::No_errors);
         log.Watch(edge, "edge");
         log.Watch(sq.faces[0][0]->Inquire_FirstLoop(), "loop");
         RQ::Loop* loop = nullptr;
         Error const result = edge->Euler_Kill_AndMakeLoop(true, &loop);
         EXPECT_NE(loop, nullptr);
         EXPECT_TRUE(loop != nullptr && loop->Inquire_Singular());
         return Expected{result, {"delete edge", "split loop/Mesh Loop"}, {}};
       }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EventLog log;
    MeshCube cube;
    MeshSquareSheet sq;
    Expected const expected = c.run(log, cube, sq);
    std::vector<std::string> const heard = log.heard;
    log.names.clear();
    EXPECT_EQ(expected.result, Error::No_errors);
    ASSERT_GE(heard.size(), expected.ordered.size());
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + expected.ordered.size()), expected.ordered);
    EXPECT_EQ(std::multiset<std::string>(heard.begin() + expected.ordered.size(), heard.end()), expected.unordered);
  }
}

// Killing a dangling edge into a loop: the run between the two uses becomes the new loop;
// when that run is the face's whole boundary the new loop takes the outer role. Either way
// the tip stays behind as a singular loop of the face.
TEST(MeshEulerVertexEdge, KillAndMakeLoopGivesTheOuterRoleToTheLoopThatWindsWithTheFace)
{
  for (bool sense : {true, false})
  {
    SCOPED_TRACE(sense ? "the empty run" : "the whole boundary");
    MeshSquareSheet sq;
    MeshFace* const face = sq.faces[0][0];
    RQ::Loop* const outer = face->Inquire_FirstLoop();
    MeshCoedge* const at = StartingAt(face, sq.Centre());
    MeshEdge* edge = nullptr;
    MeshVertex* tip = nullptr;
    ASSERT_EQ(sq.Centre()->Euler_Split(at, at, &edge, &tip), Error::No_errors);
    tip->Assign_Point(Vector3D(0.5, 0.5, 0));
    RQ::Loop* made = nullptr;
    ASSERT_EQ(edge->Euler_Kill_AndMakeLoop(sense, &made), Error::No_errors);
    ASSERT_NE(made, nullptr);
    RQ::Loop* const singular = sense ? made : outer;
    RQ::Loop* const boundary = sense ? outer : made;
    EXPECT_TRUE(singular->Inquire_Singular());
    EXPECT_EQ(singular->Inquire_FirstVertex(), tip);
    EXPECT_EQ(face->Inquire_FirstLoop(), boundary);
    int coedges = 0;
    boundary->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(coedges, 4);
    Expect_Sound(sq.model);
  }
}

// What the abstract operators refuse, the mesh ones refuse before they broadcast or move
// anything: the cube stays whole and sound.
TEST(MeshEulerVertexEdge, RefusedRemovalsChangeNothing)
{
  struct Case
  {
    char const* name;
    std::function<Error(MeshCube&)> run;
  };
  std::vector<Case> const cases = {
      {"kill with a face the edge does not bound",
       [](MeshCube& cube) { return EdgeOf(cube.coedges[0][0])->Euler_Kill_WithFace(cube.faces[1]); }},
      {"kill into a loop an edge between two loops",
       [](MeshCube& cube) {
         RQ::Loop* loop = nullptr;
         return EdgeOf(cube.coedges[0][0])->Euler_Kill_AndMakeLoop(true, &loop);
       }},
      {"merge the edges of a corner with three",
       [](MeshCube& cube) { return cube.vertices[0]->Euler_Merge_Edges(EdgeOf(cube.coedges[0][0])); }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    for (MeshFace* face : cube.faces)
      face->Compute_Plane();
    RQTest::EventCounter face(cube.faces[0]);
    RQTest::RecordingErrorHandler messages;
    EXPECT_EQ(c.run(cube), Error::Invalid_topology);
    EXPECT_EQ(face.merges + face.changes, 0);
    EXPECT_EQ(Count(cube.model, 'v'), 8);
    EXPECT_EQ(Count(cube.model, 'e'), 12);
    EXPECT_EQ(Count(cube.model, 'f'), 6);
    for (MeshFace* f : cube.faces)
    {
      ASSERT_NE(f->Inquire_Plane(), nullptr);
      EXPECT_TRUE(f->Inquire_Plane()->Inquire_Valid());
    }
    Expect_Sound(cube.model);
  }
}

// Gluing a vertex onto another keeps the survivor's point; the faces and vertices around
// the absorbed vertex hear of the move unless the two points are equal.
TEST(MeshEulerVertexEdge, GlueKeepsTheSurvivorsPointAndTellsTheMovedNeighbours)
{
  for (bool samePoint : {false, true})
  {
    SCOPED_TRACE(samePoint ? "same point" : "different points");
    MeshTestModel scene;
    RQ::MeshSheet* const sheet = scene.Sheet();
    MeshVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
    MeshVertex* const c = scene.Vertex(samePoint ? Vector3D(1, 0, 0) : Vector3D(1, 0.5, 0));
    MeshVertex* const d = scene.Vertex(Vector3D(2, 0, 0));
    RQ::EntityList<MeshVertex> left, right;
    for (MeshVertex* v : {scene.Vertex(Vector3D(0, 0, 0)), b, scene.Vertex(Vector3D(0, 1, 0))})
      left.Append(v);
    for (MeshVertex* v : {c, d, scene.Vertex(Vector3D(2, 1, 0))})
      right.Append(v);
    scene.Face(sheet, left);
    MeshFace* const moved = scene.Face(sheet, right);
    moved->Inquire_Plane()->Assign_Plane(RQ::UnparameterizedPlane(Vector3D(0, 0, 1), 0.0));
    RQTest::EventCounter face(moved);
    RQTest::EventCounter far(d);
    RQTest::EventCounter survivor(b);
    ASSERT_EQ(b->Op_Glue(c), Error::No_errors);
    EXPECT_EQ(StartingAt(moved, b) != nullptr, true);
    EXPECT_EQ(b->Inquire_Point()[1], 0.0);
    EXPECT_EQ(survivor.merges, 1);
    EXPECT_EQ(face.changes, samePoint ? 0 : 1);
    EXPECT_EQ(far.changes, samePoint ? 0 : 1);
    EXPECT_EQ(moved->Inquire_Plane()->Inquire_Valid(), samePoint);
  }
}

} // namespace
