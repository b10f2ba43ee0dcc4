// The integrity checks of the mesh topology: a mesh cube and a square mesh sheet pass
// untouched, and each corruption of the table is found by the model's one check with its
// own code and message; the shell signs per region, the mesh parents against the
// supporting model, and the findings that only warn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityError.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/TemporaryString.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CharString;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshLoop;
using RQ::MeshModel;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::MeshCube;

std::string Text(CharString const& text)
{
  return text.ConstData();
}

std::string Point(Vector3D const& point)
{
  // The expected messages are compared as whole strings, so coordinates are written by the
  // library's own formatter; another way of printing doubles could differ in a digit or a space.
  return Text(point.ToCharString(CharString::Format_Default, 0));
}

// Puts every edge that two coedges do not join (the sheet boundaries and the edges where
// sheets meet) and that lies in no string, or only in the model's temporary string, into
// strings.
void String_OpenEdges(MeshModel* model)
{
  // The list holds edges of the base type, so each one is cast down to a mesh edge before it goes
  // to MeshString.
  EntityList<RQ::Edge> all;
  model->Inquire_Edges(&all, nullptr);
  EntityList<MeshEdge> open;
  for (int i = 0; i < all.Size(); i++)
  {
    // An edge used once is a boundary, and one used three or more times joins sheets; both count
    // as open. In the 2 x 2 sheet 4 of the 12 edges have two coedges and are passed over, which
    // leaves the 8 on the boundary.
    int coedges = 0;
    all[i]->Inquire_Coedges(nullptr, &coedges);
    RQ::String const* const string = all[i]->Inquire_String();
    // An edge in a real string is left alone, so calling this after some edges have been put in
    // strings by hand does not move those edges.
    if (coedges != 2 && (!string || string == RQ::TemporaryString::Model_Inquire_TemporaryString(model, false)))
      open.Append(MeshEdge::Downcast(all[i]));
  }
  // With nothing to gather, Op_Create is not called at all, so a closed model goes through here
  // unchanged.
  if (open.Size() == 0)
    return;
  EntityList<MeshString> strings;
  // A failed ASSERT returns from this helper alone and marks the test as failed; the caller
  // carries on. The strings found are not handed back.
  ASSERT_EQ(MeshString::Op_Create(model, open, strings), Error::No_errors);
}

// Makes each edge a string of its own.
void String_Each(MeshModel* model, std::initializer_list<MeshEdge*> edges)
{
  for (MeshEdge* edge : edges)
  {
    // One list and one call per edge keeps the edges apart; a single call with all of them could
    // chain neighbours into a longer string.
    EntityList<MeshEdge> one(edge);
    MeshString* string = nullptr;
    ASSERT_EQ(MeshString::Op_Create(model, one, &string), Error::No_errors);
  }
}

// A square mesh sheet of 2 x 2 unit quadrilaterals in the plane z = 0, facing +z, in the
// infinite region on both sides, its boundary in a string. Vertex 3j + i sits at (i, j, 0);
// vertex 4 is the one inside the sheet.
struct SquareSheet : RQTest::MeshTestModel
{
  MeshSheet* sheet = nullptr;
  MeshVertex* vertices[9] = {};
  MeshFace* faces[4] = {};
  // Parallel to faces: coedges[f] holds the coedges of faces[f].
  EntityList<MeshCoedge> coedges[4];

  SquareSheet() : MeshTestModel(false)
  {
    sheet = OpenSheet();
    // The remainder gives x and the quotient gives y: k = 5 lands at (2, 1, 0) and k = 4 at (1, 1,
    // 0).
    for (int k = 0; k < 9; k++)
      vertices[k] = Vertex(Vector3D(k % 3, k / 3, 0.0));
    for (int f = 0; f < 4; f++)
    {
      // The lower left vertex of quadrilateral f. For f = 3 it is 1 + 3 = 4, so the ring below is
      // 4, 5, 8, 7.
      int const corner = f % 2 + 3 * (f / 2);
      EntityList<MeshVertex> ring;
      // This order of offsets goes round the quadrilateral counter-clockwise seen from +z, which
      // is what makes the faces look towards +z. Neighbouring faces then run along their common
      // edge in opposite directions.
      for (int offset : {0, 1, 4, 3})
        ring.Append(vertices[corner + offset]);
      faces[f] = Face(sheet, ring, &coedges[f]);
    }
    // This has to wait until all four faces exist: an inner edge has a single coedge until its
    // second face is made and would be taken for a boundary before that.
    String_OpenEdges(model);
    // The boundary is one closed string.
    EntityList<RQ::String> strings;
    model->Inquire_Strings(&strings, nullptr);
    // EXPECT is used because a fatal gtest assertion returns from its function, which a
    // constructor does not allow.
    EXPECT_EQ(strings.Size(), 1);
    EXPECT_NE(strings[0], RQ::TemporaryString::Model_Inquire_TemporaryString(model, false));
  }
};

// The coedge of the list that starts at the vertex.
MeshCoedge* StartingAt(EntityList<MeshCoedge> const& coedges, MeshVertex const* vertex)
{
  // The first match is returned, or null when no coedge starts there. In a face of the square
  // sheet a vertex occurs once in the ring, so at most one coedge can match.
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex() == vertex)
      return coedges[i];
  return nullptr;
}

// Gives the coedge another start surface vertex (deleting the old one when nothing keeps it).
void Replace_StartSurfaceVertex(MeshCoedge* coedge, SurfaceVertex* surfaceVertex)
{
  // Detaching hands back a surface vertex when there is one to dispose of; deleting it here keeps
  // the corrupted model from leaving it behind.
  SurfaceVertex* released = nullptr;
  ASSERT_EQ(coedge->Detach_StartSurfaceVertex(&released), Error::No_errors);
  if (released)
    released->Delete();
  // A null argument leaves the coedge with no start surface vertex at all, which is the first
  // corruption in the table of cases.
  if (surfaceVertex)
  {
    ASSERT_EQ(coedge->Attach_StartSurfaceVertex(surfaceVertex), Error::No_errors);
  }
}

// A triangle fin of its own sheet on the cube's edge from corner 1 to corner 0, leaving it
// towards (0.5, -1, -1), its coedge radially after `after`.
void Add_Fin(MeshCube& cube, MeshCoedge* after)
{
  // The edge is taken from the coedge, so `after` decides both where the fin is attached and its
  // place in the radial order around that edge.
  MeshEdge* const shared = MeshEdge::Downcast(after->Inquire_Edge());
  MeshSheet* fin = nullptr;
  ASSERT_EQ(MeshSheet::Op_Create(cube.model, &fin, nullptr), Error::No_errors);
  // The tip lies off the cube, on the far side of the shared edge, so the fin's plane falls
  // between the two cube faces that meet there on the outside.
  MeshVertex* const tip = cube.Vertex(Vector3D(0.5, -1.0, -1.0));
  MeshVertex* const start = cube.vertices[1];
  MeshVertex* const end = cube.vertices[0];
  // The triangle is built to run from corner 1 to corner 0 and on to the tip. An edge stored the
  // other way round would not join head to tail with the two new ones.
  ASSERT_EQ(shared->Inquire_StartVertex(), start);
  MeshEdge* toTip = nullptr;
  MeshEdge* fromTip = nullptr;
  // Both new edges are made in the direction the triangle runs: 1 to 0, 0 to tip, tip to 1. That
  // is why all three can be given the same sense below.
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, end, tip, &toTip), Error::No_errors);
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, tip, start, &fromTip), Error::No_errors);
  MeshFace* face = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(fin, nullptr, nullptr, &face, nullptr), Error::No_errors);
  EntityList<MeshEdge> edges;
  edges.Append(shared);
  edges.Append(toTip);
  edges.Append(fromTip);
  // The edges, senses and neighbours are parallel lists: entry i of each describes side i of the
  // triangle, so they must be filled in the same order and to the same length.
  RQ::Array<unsigned char> senses;
  for (int i = 0; i < 3; i++)
    senses.Append(0);
  EntityList<MeshCoedge> neighbours;
  // Only the shared side has other coedges to be placed among; the two free sides belong to the
  // fin alone and name no neighbour.
  neighbours.Append(after);
  neighbours.Append(nullptr);
  neighbours.Append(nullptr);
  MeshLoop* loop = nullptr;
  ASSERT_EQ(MeshLoop::Op_Create(face, true, &edges, &senses, &neighbours, nullptr, &loop, nullptr), Error::No_errors);
  // The shared edge and the fin's two free sides are strings of their own.
  String_Each(cube.model, {shared, toTip, fromTip});
}

// An inner loop of the square sheet's first face: a square of side 0.5 from `corner`,
// running counter-clockwise about +z (as the outer loop does) or clockwise; its edges
// become strings.
void Add_Hole(SquareSheet& square, Vector3D const& corner, bool counterClockwise)
{
  EntityList<MeshVertex> ring;
  for (int k = 0; k < 4; k++)
  {
    // Counter-clockwise visits steps 0, 1, 2, 3 and clockwise 0, 3, 2, 1. Both start at `corner`;
    // the outer remainder turns the 4 that k = 0 gives into 0.
    int const step = counterClockwise ? k : (4 - k) % 4;
    Vector3D point = corner;
    // Steps 0 to 3 are the lower left, lower right, upper right and upper left. From corner (0.25,
    // 0.25, 0) the square reaches (0.75, 0.75, 0), well within the unit square of the first face.
    point += Vector3D(step == 1 || step == 2 ? 0.5 : 0.0, step >= 2 ? 0.5 : 0.0, 0.0);
    MeshVertex* vertex = nullptr;
    ASSERT_EQ(MeshVertex::Op_Create(square.model, point, &vertex), Error::No_errors);
    ring.Append(vertex);
  }
  MeshLoop* loop = nullptr;
  EntityList<MeshCoedge> coedges;
  // The second argument is false here and true for the fin's loop: it is what makes this an inner
  // loop, and so subject to the checks of orientation and position.
  ASSERT_EQ(MeshLoop::Op_Create(square.faces[0], false, &ring, nullptr, &loop, &coedges), Error::No_errors);
  // The lines below index four coedges, so a shorter list must stop the helper here.
  ASSERT_EQ(coedges.Size(), 4);
  auto edge = [&coedges](int i) { return MeshEdge::Downcast(coedges[i]->Inquire_Edge()); };
  String_Each(square.model, {edge(0), edge(1), edge(2), edge(3)});
}

// What a corruption must make the model's check find: the code and error texts that must
// each appear exactly `count` times.
struct Finding
{
  std::string text;
  int count;
};

// Both scenes are built anew for each case, though a case uses one of them. A corruption can
// therefore damage its scene freely without reaching the next case.
struct Scenes
{
  MeshCube cube;
  SquareSheet square;
};

struct Case
{
  char const* name;
  // Must name the scene that `corrupt` works on; otherwise the check would run on the model that
  // was left whole.
  bool onCube;
  // Corrupts one of the scenes and lists the findings.
  std::function<void(Scenes&, std::vector<Finding>&)> corrupt;
  // The code expected from the model's check, which for the passing cases is No_errors.
  Error result;
};

std::vector<Case> const& Cases()
{
  // The table is built once, but its functions run later against fresh scenes. Messages that print
  // addresses must therefore be put together inside the function, where the entities exist.
  static std::vector<Case> const cases = {
    {"untouched cube", true, [](Scenes&, std::vector<Finding>&) {}, Error::No_errors},
    {"untouched square sheet", false, [](Scenes&, std::vector<Finding>&) {}, Error::No_errors},
    {"coedge without a surface vertex", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       MeshCoedge* const coedge = s.cube.coedges[2][1];
       Replace_StartSurfaceVertex(coedge, nullptr);
       // The address in the text comes from the entity of this run, so the message has to point at
       // the very coedge that was damaged, not just at one of its kind.
       findings.push_back({Text(CharString::Sprintf(
                             "MeshCoedge::Check_Integrity:  MeshCoedge does not have a SurfaceVertex\n\t%s (%p)!\n",
                             "Mesh Coedge", static_cast<void*>(coedge))),
                           1});
     },
     Error::Missing_geometry},
    {"coedge naming another vertex's surface vertex", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       MeshCoedge* const coedge = s.cube.coedges[0][1];
       // Two coedges of the same face lie in the same sheet, so the borrowed surface vertex is
       // wrong in its vertex alone and the sheet comparison has nothing to find.
       MeshCoedge* const other = s.cube.coedges[0][2];
       SurfaceVertex* const borrowed = other->Inquire_StartSurfaceVertex();
       // The message describes a surface vertex by its owner's vertex. Coedges can share a surface
       // vertex, so the test first makes sure that `other` is the owner and that the expected text
       // names the right one.
       ASSERT_EQ(borrowed->Inquire_Owner(), other);
       Replace_StartSurfaceVertex(coedge, borrowed);
       findings.push_back({Text(CharString::Sprintf(
                             "MeshCoedge::Check_Integrity:  SurfaceVertex is associated with multiple MeshVertices\n"
                             "\t%s (%p) belongs to %s (%p), different from %s (%p) of %s (%p)!\n",
                             "Mesh Coedge", static_cast<void*>(coedge), "Mesh Vertex",
                             static_cast<void*>(coedge->Inquire_StartVertex()), "Mesh Vertex",
                             static_cast<void*>(other->Inquire_StartVertex()), "Surface Vertex",
                             static_cast<void*>(borrowed))),
                           1});
     },
     Error::Invalid_topology},
    {"coedge naming a surface vertex of another sheet", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       MeshCoedge* const coedge = s.cube.coedges[0][3];
       Add_Fin(s.cube, coedge);
       // The fin's use of the shared edge starts at the same vertex.
       EntityList<RQ::Coedge> uses;
       // The shared edge now has three coedges: two of the cube and one of the fin. The fin's is
       // the one whose face lies in a sheet other than the cube's.
       coedge->Inquire_Edge()->Inquire_Coedges(&uses, nullptr);
       MeshCoedge* fin = nullptr;
       for (int i = 0; i < uses.Size(); i++)
         if (uses[i]->Inquire_Face()->Inquire_Sheet() != s.cube.sheet)
           fin = MeshCoedge::Downcast(uses[i]);
       ASSERT_NE(fin, nullptr);
       // With equal start vertices the borrowed surface vertex agrees in its vertex and differs in
       // its sheet, so the sheet message is the one to expect rather than that of the case before.
       ASSERT_EQ(fin->Inquire_StartVertex(), coedge->Inquire_StartVertex());
       SurfaceVertex* const borrowed = fin->Inquire_StartSurfaceVertex();
       ASSERT_EQ(borrowed->Inquire_Owner(), fin);
       Replace_StartSurfaceVertex(coedge, borrowed);
       findings.push_back({Text(CharString::Sprintf(
                             "MeshCoedge::Check_Integrity:  SurfaceVertex is associated with multiple MeshSheets\n"
                             "\t%s (%p) belongs to %s (%p), different from %s (%p) of %s (%p)!\n",
                             "Mesh Coedge", static_cast<void*>(coedge), "Mesh Sheet", static_cast<void*>(s.cube.sheet),
                             "Mesh Sheet", static_cast<void*>(fin->Inquire_Face()->Inquire_Sheet()), "Surface Vertex",
                             static_cast<void*>(borrowed))),
                           1});
     },
     Error::Invalid_topology},
    {"counter-clockwise radial triple", true,
     [](Scenes& s, std::vector<Finding>&) { Add_Fin(s.cube, s.cube.coedges[0][3]); }, Error::No_errors},
    {"clockwise radial triple", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       // Three coedges can stand round an edge in just two cyclic orders. The fin goes after
       // coedge [0][3] in the case above and passes; after [2][0], the cube's other use of the
       // edge, it makes the opposite order.
       Add_Fin(s.cube, s.cube.coedges[2][0]);
       // Each of the three triples around the edge is out of order.
       findings.push_back({"MeshCoedge does not have correct radial ordering\n      - Edge point    = " +
                             Point(Vector3D(0.5, 0.0, 0.0)) + "\n",
                           3});
     },
     Error::Invalid_radialorder},
    {"inner loop with positive area", false,
     [](Scenes& s, std::vector<Finding>& findings) {
       // The hole spans 0.25 to 0.75 both ways and so lies inside the first face; only its
       // direction, the same as that of the outer loop, is wrong.
       Add_Hole(s.square, Vector3D(0.25, 0.25, 0.0), true);
       findings.push_back({"Inner MeshLoop orientation incorrect!\n", 1});
     },
     Error::Invalid_topology},
    {"clockwise inner loop inside the face", false,
     [](Scenes& s, std::vector<Finding>&) { Add_Hole(s.square, Vector3D(0.25, 0.25, 0.0), false); }, Error::No_errors},
    {"clockwise inner loop outside the face", false,
     [](Scenes& s, std::vector<Finding>& findings) {
       // Clockwise is the right direction for a hole, so the orientation passes. The square spans
       // x from 1.25 to 1.75, while the first face ends at x = 1, so its position is what fails.
       Add_Hole(s.square, Vector3D(1.25, 0.25, 0.0), false);
       findings.push_back({"Inner MeshLoop not in MeshFace interior!\n", 1});
     },
     Error::Invalid_topology},
    {"reversed stored normal", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       MeshFace* const face = s.cube.faces[3];
       // The plane is computed first so that there is a stored one to reverse; the check then
       // compares it with the plane it works out from the vertices.
       ASSERT_EQ(face->Compute_Plane(), Error::No_errors);
       ASSERT_EQ(face->Inquire_Plane()->Reverse_Orientation(), Error::No_errors);
       // Read after the reversal, this is the stored normal that the message prints as Orig. Its
       // negative is the true normal, printed as New.
       Vector3D const reversed = face->Inquire_Plane()->Inquire_Plane().normal;
       Vector3D fresh = reversed;
       fresh *= -1.0;
       findings.push_back({"MeshFace::Check_Integrity:  Invalid FacePlane normal at " + Point(face->Compute_Centroid()) +
                             "!!!\n  Orig = " + Point(reversed) + "\n  New  = " + Point(fresh) + "\n",
                           1});
     },
     Error::Invalid_faceplane},
    {"edges of another degree", true,
     [](Scenes& s, std::vector<Finding>& findings) {
       // Corner 6 becomes a node inside an element edge: its three edges are no longer
       // linear, unlike the faces around it.
       MeshVertex* const node = s.cube.vertices[6];
       ASSERT_EQ(node->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
       // These are the three faces that meet at corner 6. Each has two edges ending there, and
       // each edge is reported once by both faces beside it: 3 faces times 2 edges gives 6
       // findings, every one with its own pair of addresses.
       for (int f : {1, 3, 5})
       {
         EntityList<RQ::Edge> edges;
         s.cube.faces[f]->Inquire_Edges(&edges, nullptr);
         for (int i = 0; i < edges.Size(); i++)
           if (edges[i]->Inquire_StartVertex() == node || edges[i]->Inquire_EndVertex() == node)
             findings.push_back({Text(CharString::Sprintf(
                                   "MeshFace::Check_Integrity:  %s %p has different degree (%d) than that of "
                                   "adjacent %s %p (%d)!\n",
                                   "Mesh Face", static_cast<void*>(s.cube.faces[f]), 1, "Mesh Edge",
                                   static_cast<void*>(edges[i]), 0)),
                                 1});
       }
       // Guards the list of faces written out above: if one of them did not touch corner 6, fewer
       // findings would be collected and the case would test less than it seems to.
       ASSERT_EQ(findings.size(), 6u);
     },
     Error::Invalid_nonlineardegree},
    {"two surface vertices inside a sheet", false,
     [](Scenes& s, std::vector<Finding>& findings) {
       MeshVertex* const middle = s.square.vertices[4];
       // A coedge at the middle vertex that shares its surface vertex with the fan.
       MeshCoedge* coedge = nullptr;
       // One coedge in each of the four faces starts at the middle vertex. The owner of the shared
       // surface vertex is passed over, so the old one stays in place with its owner when another
       // coedge gets a new one.
       for (int f = 0; f < 4 && !coedge; f++)
       {
         MeshCoedge* const c = StartingAt(s.square.coedges[f], middle);
         if (c && c->Inquire_StartSurfaceVertex()->Inquire_Owner() != c)
           coedge = c;
       }
       ASSERT_NE(coedge, nullptr);
       // The vertex now has the old surface vertex and this one, which gives the 2 in the message.
       // The same split on the boundary string would not be covered by it, as the text speaks of
       // the sheet interior.
       Replace_StartSurfaceVertex(coedge, SurfaceVertex::Op_Create());
       findings.push_back({"MeshVertex::Check_Integrity:  Mesh Vertex at " + Point(Vector3D(1.0, 1.0, 0.0)) +
                             " in Sheet interior has 2 SurfaceVertices (should be 1)!\n",
                           1});
     },
     Error::Invalid_topology},
  };
  return cases;
}

TEST(MeshIntegrity, ModelCheckFindsEachCorruptionWithItsCodeAndMessage)
{
  for (Case const& c : Cases())
  {
    SCOPED_TRACE(c.name);
    // New scenes for each case; the pointers that end up in the findings stay valid until the end
    // of this pass.
    Scenes scenes;
    std::vector<Finding> findings;
    c.corrupt(scenes, findings);
    MeshModel* const model = c.onCube ? scenes.cube.model : scenes.square.model;
    RQ::Array<RQ::EntityError> errors;
    // An entry put in beforehand shows that the check clears the array itself; starting from an
    // empty one, the size of 0 below would prove nothing.
    errors.Append(RQ::EntityError(Error::Invalid_entity, model, "left over"));
    // The recorder is set up after the corruption, so that whatever the building and damaging of
    // the scene reports is not counted as a finding of the check.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(model->Check_Integrity(0, &errors), c.result);
    // The array is emptied and the mesh checks add nothing to it.
    EXPECT_EQ(errors.Size(), 0);
    // The texts are copied before the second check further down, whose messages would otherwise
    // double the counts.
    std::vector<std::string> const texts = log.Texts("error");
    if (c.result == Error::No_errors)
    {
      EXPECT_TRUE(texts.empty() && log.Texts("warning").empty());
    }
    // Each listed text must occur exactly as often as stated. Further errors in the log do not
    // fail a case, since one corruption may upset more than one check.
    for (Finding const& finding : findings)
      EXPECT_EQ(std::count(texts.begin(), texts.end(), finding.text), finding.count) << finding.text;
    // The check repairs nothing but a face's plane: only the reversed normal is gone the
    // second time.
    Error const again = c.result == Error::Invalid_faceplane ? Error::No_errors : c.result;
    // Running the check without an array shows that the array is optional and that the code does
    // not depend on it.
    EXPECT_EQ(model->Check_Integrity(0, nullptr), again);
  }
}

// The first shell of a finite region must be positive; the first shell of the infinite
// region and every further shell must not; an inner shell of a finite region is then
// tested for lying inside the others.
TEST(MeshIntegrity, ShellSignMustMatchItsPlaceInItsRegion)
{
  using Sign = RQ::Shell::Sign;
  struct SignCase
  {
    // Chooses between the model's infinite region and a new finite one.
    bool infinite;
    // Whether the shell is the first in its region; if not, a first shell of a fitting sign is
    // made before it.
    bool first;
    Sign sign;
    // Null when the sign is accepted; otherwise the one error text expected, together with
    // Invalid_topology.
    char const* message;
    Error passed = Error::No_errors; // the answer when the sign passes
  };
  // An open shell counts as non-positive, so in a finite region it gets the same message as a
  // negative one.
  SignCase const cases[] = {
    {true, true, Sign::SIGN_NEGATIVE, nullptr},
    {true, true, Sign::SIGN_POSITIVE, "Outer Shell has unexpected sign (positive) based on Region (infinite) - should be non-positive!\n"},
    {true, false, Sign::SIGN_NEGATIVE, nullptr},
    {false, true, Sign::SIGN_POSITIVE, nullptr},
    {false, true, Sign::SIGN_NEGATIVE, "Outer Shell has unexpected sign (non-positive) based on Region (finite) - should be positive!\n"},
    {false, true, Sign::SIGN_OPEN, "Outer Shell has unexpected sign (non-positive) based on Region (finite) - should be positive!\n"},
    // The containment test of an inner shell without sheets fails (no extents): that
    // failure is the check's answer.
    {false, false, Sign::SIGN_NEGATIVE, nullptr, Error::No_extents},
    {false, false, Sign::SIGN_POSITIVE, "Inner Shell has unexpected sign (positive) based on Region (finite) - should be non-positive!\n"},
  };
  for (SignCase const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << (c.infinite ? "infinite" : "finite") << (c.first ? " first " : " second ")
                                    << "shell of sign " << c.sign);
    MeshModel* model = nullptr;
    ASSERT_EQ(MeshModel::Op_Create(&model), Error::No_errors);
    RQ::MeshRegion* region = nullptr;
    if (c.infinite)
    {
      // A new model already has a region, the infinite one, so it is looked up rather than
      // created.
      EntityList<RQ::Region> regions;
      model->Inquire_Regions(&regions, nullptr);
      region = RQ::MeshRegion::Downcast(regions[0]);
    }
    else
    {
      ASSERT_EQ(RQ::MeshRegion::Op_Create(model, false, &region), Error::No_errors);
    }
    RQ::MeshShell* shell = nullptr;
    if (!c.first)
    {
      // The first shell gets the sign its region calls for. Its pointer is overwritten by the next
      // call, so the shell that is checked is the second one.
      ASSERT_EQ(RQ::MeshShell::Op_Create(region, c.infinite ? Sign::SIGN_NEGATIVE : Sign::SIGN_POSITIVE, &shell),
                Error::No_errors);
    }
    ASSERT_EQ(RQ::MeshShell::Op_Create(region, c.sign, &shell), Error::No_errors);
    // Confirms that the shell took the intended place, since the expected message depends on
    // whether it is the outer one.
    ASSERT_EQ(shell->Inquire_Outer(), c.first);
    RQTest::RecordingErrorHandler log;
    // The shell is checked by itself, not through the model, so the other parts of this bare model
    // have no say in the answer.
    EXPECT_EQ(shell->Check_Integrity(0, nullptr), c.message ? Error::Invalid_topology : c.passed);
    std::vector<std::string> const texts = log.Texts("error");
    if (c.message)
    {
      // The whole list is compared, so the sign message must be the only error.
      EXPECT_EQ(texts, std::vector<std::string>{c.message});
    }
    else
    {
      // This holds for the No_extents case as well: the failure comes back as the code, with no
      // error text in the log.
      EXPECT_TRUE(texts.empty());
    }
    // The model is made by hand here, with no scene to own it, so each pass deletes its own.
    model->Delete();
  }
}

// A mesh cube that approximates another mesh cube or a curved model, with a third cube
// and a second curved model to name as wrong parents.
struct ParentScenes
{
  // Members are initialised in the order they are declared: both curved scenes are built from
  // these points, and the faces after them from the scenes, so this order must be kept.
  std::vector<Vector3D> const square = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)};
  RQTest::CurvedPlanarFaceScene curved{square};
  RQTest::CurvedPlanarFaceScene otherCurved{square};
  RQ::CurvedFace* curvedFace = curved.Face({0, 1, 2, 3});
  RQ::CurvedFace* otherCurvedFace = otherCurved.Face({0, 1, 2, 3});
  MeshCube parent;
  MeshCube checked;
  // Has the same shape as `parent` but never supports the checked model, so its parts are parents
  // of the right type in the wrong model.
  MeshCube stranger;
  MeshString* parentString = nullptr;
  MeshString* checkedString = nullptr;

  ParentScenes()
  {
    for (MeshCube* cube : {&parent, &checked})
    {
      // Both cubes use the edge at the same place, [0][0], so the two one-edge strings correspond.
      // The third cube gets no string here; the case that needs one makes it.
      EntityList<MeshEdge> one(MeshEdge::Downcast(cube->coedges[0][0]->Inquire_Edge()));
      EXPECT_EQ(MeshString::Op_Create(cube->model, one, cube == &parent ? &parentString : &checkedString),
                Error::No_errors);
    }
  }
  static RQ::MeshRegion* Finite(MeshCube const& cube)
  {
    // The region is reached through the cube's `inside` shell, which avoids relying on the order
    // of the model's regions.
    return RQ::MeshRegion::Downcast(cube.inside->Inquire_Region());
  }
  // Edge i of the outer loop of a curved face.
  static RQ::Edge* CurvedEdge(RQ::CurvedFace const* face, int i)
  {
    EntityList<RQ::Coedge> coedges;
    face->Inquire_FirstLoop()->Inquire_Coedges(&coedges, nullptr);
    return coedges[i]->Inquire_Edge();
  }
  // The surface vertices of the coedges of the checked string's edge take the parent.
  void Assign_StringEdgeParent(RQ::Entity* entity)
  {
    // A mesh edge's parent is set through the start surface vertices of its coedges, so both uses
    // of the cube edge have to be given the same one.
    EntityList<RQ::Coedge> coedges;
    checkedString->Inquire_FirstEdge()->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex()->Assign_MeshParent(entity);
  }
};

// The mesh parents of a model's sheets, strings and regions must lie in the model that
// supports it.
TEST(MeshIntegrity, MeshParentsMustLieInTheSupportingModel)
{
  struct ParentCase
  {
    char const* name;
    // Selects the supporting model: the curved one when true, the parent cube's when false. The
    // same parent can pass under one and fail under the other.
    bool curvedModel;
    std::function<void(ParentScenes&)> assign;
    Error result;
    // Which kind of message to look for; null means that neither errors nor warnings may appear.
    char const* severity;
    // A function rather than a string, because one of the texts includes the description of a face
    // that exists only once the scenes are built.
    std::function<std::string(ParentScenes&)> message;
  };
  // The common start of the region and string messages. The sheet messages have the name of their
  // method in front of it and are therefore written out in full.
  std::string const mesh = "Within MeshModel supported by MeshModel, ";
  std::string const curved = "Within MeshModel supported by CurvedModel, ";
  std::vector<ParentCase> const cases = {
    {"sheet, region and string on the parent model's", false,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checked.sheet->Attach_MeshParent(s.parent.sheet), Error::No_errors);
       EntityList<SurfaceVertex> surfaceVertices;
       // The surface vertices of the sheet are given the parent sheet too, so that the sheet and
       // what lies on it name the same parent.
       s.checked.sheet->Inquire_SurfaceVertices(&surfaceVertices);
       for (int i = 0; i < surfaceVertices.Size(); i++)
         surfaceVertices[i]->Assign_MeshParent(s.parent.sheet);
       ASSERT_EQ(ParentScenes::Finite(s.checked)->Attach_MeshParent(ParentScenes::Finite(s.parent)), Error::No_errors);
     },
     Error::No_errors, nullptr, nullptr},
    {"sheet on another model's sheet", false,
     [](ParentScenes& s) { ASSERT_EQ(s.checked.sheet->Attach_MeshParent(s.stranger.sheet), Error::No_errors); },
     Error::Invalid_topology, "error",
     [](ParentScenes&) {
       return std::string("MeshSheet::Check_Integrity:  Within MeshModel supported by MeshModel, MeshSheet supported "
                          "by a MeshSheet in the wrong MeshModel!\n");
     }},
    {"sheet on a face", false,
     [](ParentScenes& s) { ASSERT_EQ(s.checked.sheet->Attach_MeshParent(s.parent.faces[0]), Error::No_errors); },
     Error::Invalid_topology, "error",
     [](ParentScenes&) {
       return std::string("MeshSheet::Check_Integrity:  Within MeshModel supported by MeshModel, MeshSheet must be "
                          "supported by a MeshSheet (vs Mesh Face)!\n");
     }},
    {"region on a sheet", false,
     [](ParentScenes& s) {
       // The parent lies in the right model but is of the wrong type, so the type is what the
       // message complains of.
       ASSERT_EQ(ParentScenes::Finite(s.checked)->Attach_MeshParent(s.parent.sheet), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshRegion must be supported by a MeshRegion (vs Mesh Sheet)!\n"; }},
    {"region on another model's region", false,
     [](ParentScenes& s) {
       ASSERT_EQ(ParentScenes::Finite(s.checked)->Attach_MeshParent(ParentScenes::Finite(s.stranger)), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshRegion supported by a MeshRegion in the wrong MeshModel!\n"; }},
    {"string and its edge on the parent model's string", false,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parentString), Error::No_errors);
       // The string and its edge are set separately: attaching a parent to the string does not
       // pass it on to the edge, as the next case shows.
       s.Assign_StringEdgeParent(s.parentString);
     },
     Error::No_errors, nullptr, nullptr},
    {"string edge without a parent", false,
     [](ParentScenes& s) { ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parentString), Error::No_errors); },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshEdge in MeshString not supported by Entity!\n"; }},
    {"string edge on another string", false,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parentString), Error::No_errors);
       // The string itself has a good parent; its edge names the checked string instead, which is
       // a string but not the one the checked string is supported by.
       s.Assign_StringEdgeParent(s.checkedString);
     },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshEdge supported by the wrong MeshString!\n"; }},
    {"string on a sheet", false,
     [](ParentScenes& s) { ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parent.sheet), Error::No_errors); },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshString must be supported by a MeshString (vs Mesh Sheet)!\n"; }},
    {"string on another model's string", false,
     [](ParentScenes& s) {
       MeshString* string = nullptr;
       // The foreign string is made on the edge at the same place as the other two, so it differs
       // from the right parent by its model.
       EntityList<MeshEdge> one(MeshEdge::Downcast(s.stranger.coedges[0][0]->Inquire_Edge()));
       ASSERT_EQ(MeshString::Op_Create(s.stranger.model, one, &string), Error::No_errors);
       ASSERT_EQ(s.checkedString->Attach_MeshParent(string), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshString supported by a MeshString in the wrong MeshModel!\n"; }},
    {"string edge on an edge of no string", false,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parentString), Error::No_errors);
       // An edge of the parent cube other than the one in parentString. It lies in the right
       // model, and being in no string is reported the same way as being in the wrong one.
       s.Assign_StringEdgeParent(s.parent.coedges[1][1]->Inquire_Edge());
     },
     Error::Invalid_topology, "error",
     [mesh](ParentScenes&) { return mesh + "MeshEdge supported by a MeshEdge in the wrong MeshString!\n"; }},
    {"string and its edge on a curved string", true,
     [](ParentScenes& s) {
       RQ::Edge* const edge = ParentScenes::CurvedEdge(s.curvedFace, 0);
       ASSERT_EQ(s.checkedString->Attach_MeshParent(edge->Inquire_String()), Error::No_errors);
       // Here the edge names a curved edge while the string names that edge's string, and the two
       // agree.
       s.Assign_StringEdgeParent(edge);
     },
     Error::No_errors, nullptr, nullptr},
    {"string edge on a curved edge of another string", true,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checkedString->Attach_MeshParent(ParentScenes::CurvedEdge(s.curvedFace, 0)->Inquire_String()),
                 Error::No_errors);
       // Edge 1 belongs to the right face and model, but its string is not the one the checked
       // string is attached to.
       s.Assign_StringEdgeParent(ParentScenes::CurvedEdge(s.curvedFace, 1));
     },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) { return curved + "MeshEdge supported by a CurvedEdge in the wrong CurvedString!\n"; }},
    {"string on another curved model's string", true,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checkedString->Attach_MeshParent(ParentScenes::CurvedEdge(s.otherCurvedFace, 0)->Inquire_String()),
                 Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) { return curved + "MeshString supported by a CurvedString in the wrong CurvedModel!\n"; }},
    {"string on another curved model's edge", true,
     [](ParentScenes& s) {
       // A curved edge is an accepted type of parent for a string, so the model is what is wrong;
       // the message speaks of a CurvedString even so.
       ASSERT_EQ(s.checkedString->Attach_MeshParent(ParentScenes::CurvedEdge(s.otherCurvedFace, 0)), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) { return curved + "MeshString supported by a CurvedString in the wrong CurvedModel!\n"; }},
    {"string on a mesh string", true,
     [](ParentScenes& s) { ASSERT_EQ(s.checkedString->Attach_MeshParent(s.parentString), Error::No_errors); },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) {
       return curved + "MeshString must be supported by a CurvedString or CurvedEdge (vs Mesh String)!\n";
     }},
    {"region on another curved model's region", true,
     [](ParentScenes& s) {
       EntityList<RQ::Region> regions;
       s.otherCurved.model->Inquire_Regions(&regions, nullptr);
       ASSERT_EQ(ParentScenes::Finite(s.checked)->Attach_MeshParent(regions[0]), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) { return curved + "MeshRegion supported by a CurvedRegion in the wrong CurvedModel!\n"; }},
    {"sheet on a curved face", true,
     [](ParentScenes& s) { ASSERT_EQ(s.checked.sheet->Attach_MeshParent(s.curvedFace), Error::No_errors); },
     Error::No_errors, "warning",
     [](ParentScenes& s) {
       return "MeshSheet::Check_Integrity:  Within MeshModel supported by CurvedModel, MeshSheet can only be "
              "transiently supported by a " +
              std::string(s.curvedFace->Inquire_Description()) + "!\n";
     }},
    {"sheet on another curved model's sheet", true,
     [](ParentScenes& s) {
       ASSERT_EQ(s.checked.sheet->Attach_MeshParent(s.otherCurvedFace->Inquire_Sheet()), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [](ParentScenes&) {
       return std::string("MeshSheet::Check_Integrity:  Within MeshModel supported by CurvedModel, MeshSheet "
                          "supported by a CurvedSheet in the wrong CurvedModel!\n");
     }},
    {"region on a mesh region", true,
     [](ParentScenes& s) {
       ASSERT_EQ(ParentScenes::Finite(s.checked)->Attach_MeshParent(ParentScenes::Finite(s.parent)), Error::No_errors);
     },
     Error::Invalid_topology, "error",
     [curved](ParentScenes&) { return curved + "MeshRegion must be supported by a CurvedRegion (vs Mesh Region)!\n"; }},
  };
  for (ParentCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ParentScenes scenes;
    // The cases use the two faces without testing them, so a scene that failed to build one must
    // end the test here.
    ASSERT_NE(scenes.curvedFace, nullptr);
    ASSERT_NE(scenes.otherCurvedFace, nullptr);
    // The two models are of different types; casting both to the base class gives the conditional
    // expression a single type.
    RQ::Entity const* const supporting = c.curvedModel ? static_cast<RQ::Entity const*>(scenes.curved.model)
                                                       : static_cast<RQ::Entity const*>(scenes.parent.model);
    // The supporting model decides which family of rules and messages applies, so it is attached
    // in every case, including those that are expected to fail.
    ASSERT_EQ(scenes.checked.model->Attach_MeshParent(supporting), Error::No_errors);
    c.assign(scenes);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(scenes.checked.model->Check_Integrity(0, nullptr), c.result);
    if (!c.severity)
    {
      EXPECT_TRUE(log.Texts("error").empty() && log.Texts("warning").empty());
    }
    else
    {
      // Only the expected severity is looked at, and the text must occur in it exactly once.
      std::vector<std::string> const texts = log.Texts(c.severity);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.message(scenes)), 1) << c.message(scenes);
    }
  }
}

// What the checks report only as warnings leaves their answer at 0.
TEST(MeshIntegrity, DegenerateFaceAndEmptyStringOnlyWarn)
{
  RQTest::MeshTestModel mesh;
  MeshSheet* const sheet = mesh.Sheet();
  EntityList<MeshVertex> ring;
  // Three points on the x axis enclose no area, so the face has no direction to take a normal
  // from.
  for (double x : {0.0, 1.0, 2.0})
    ring.Append(mesh.Vertex(Vector3D(x, 0.0, 0.0)));
  MeshFace* const face = mesh.Face(sheet, ring);
  MeshString* string = nullptr;
  // This form of Op_Create takes no edges and gives the empty string that the second block checks.
  ASSERT_EQ(MeshString::Op_Create(mesh.model, &string), Error::No_errors);
  {
    // Each block has its own recorder, so the warnings of the face and of the string are not
    // mixed.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(face->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    std::vector<std::string> const warnings = log.Texts("warning");
    // Fatal, because the first warning is indexed straight after it.
    ASSERT_EQ(warnings.size(), 1u);
    std::string const head = "MeshFace::Check_Integrity:  Cannot compute FacePlane normal for degenerate MeshFace at ";
    // The start and the end of the text are compared separately; the location printed between them
    // is left open.
    EXPECT_EQ(warnings[0].substr(0, head.size()), head);
    // The normal is read after the check has run, so it is the one the check left in the face's
    // plane.
    std::string const tail = "!!!\n  n = " + Point(face->Inquire_Plane()->Inquire_Plane().normal) + "\n";
    // The sizes are unsigned: without this guard a warning shorter than the tail would make the
    // subtraction below wrap round to a huge position, and substr would throw.
    ASSERT_GE(warnings[0].size(), tail.size());
    EXPECT_EQ(warnings[0].substr(warnings[0].size() - tail.size()), tail);
  }
  {
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    std::string const warning = Text(CharString::Sprintf("Mesh String %p contains no Edges!\n", static_cast<void*>(string)));
    EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{warning});
  }
}

// An unfinished model of one square face with a square hole: the edges of both loops wait
// in the model's temporary string, two closed chains in one string. The string's check
// takes its edges, not their order, and the model passes.
TEST(MeshIntegrity, TemporaryStringOfTwoLoopsPasses)
{
  RQTest::MeshTestModel mesh(false);
  MeshSheet* const sheet = mesh.OpenSheet();
  // Corners 0 to 3 run counter-clockwise from the lower left. With `turning` false they are taken
  // as 3, 2, 1, 0: for 1.0 and 2.0 that is (1, 2), (2, 2), (2, 1), (1, 1), which is clockwise, as
  // a hole must be.
  auto square = [&mesh](double low, double high, bool turning) {
    EntityList<MeshVertex> ring;
    for (int k = 0; k < 4; k++)
    {
      int const corner = turning ? k : 3 - k;
      ring.Append(mesh.Vertex(Vector3D(corner == 1 || corner == 2 ? high : low, corner >= 2 ? high : low, 0.0)));
    }
    return ring;
  };
  MeshFace* const face = mesh.Face(sheet, square(0.0, 3.0, true));
  // The hole from 1 to 2 lies strictly inside the outer square from 0 to 3, so neither its
  // position nor its direction gives the model's check anything to report.
  EntityList<MeshVertex> const hole = square(1.0, 2.0, false);
  MeshLoop* inner = nullptr;
  ASSERT_EQ(MeshLoop::Op_Create(face, false, &hole, nullptr, &inner, nullptr), Error::No_errors);
  RQ::String* const temporary = RQ::TemporaryString::Model_Inquire_TemporaryString(mesh.model, false);
  ASSERT_NE(temporary, nullptr);
  int edges = 0;
  temporary->Inquire_Edges(nullptr, &edges);
  // Four edges of the outer loop and four of the hole. The count makes sure that both loops really
  // are in the temporary string before it is checked.
  ASSERT_EQ(edges, 8);
  RQTest::RecordingErrorHandler log;
  // The string is checked by itself first and then as part of the model, so a failure shows which
  // of the two objects to it.
  EXPECT_EQ(temporary->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(mesh.model->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
}

} // namespace
