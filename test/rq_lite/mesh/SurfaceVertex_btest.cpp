// Tests of surface vertices on mesh cells: the coedges of a surface vertex, the normal
// from the planes of their faces, split then merge, the mesh vertex of a reversed
// coedge's surface vertex, the rebuild that links every surface vertex read back to a
// coedge again, the dump text, the distance thresholds against a curved parent's surface
// and the checks of a parent against the entity supporting the mesh sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/mesh/MeshSurfaceVertexServices.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshFace;
using RQ::SurfaceVertex;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::MeshCube;

// Compares component by component with an absolute tolerance. The default of 1e-14 suits values of
// about unit size that were stored or barely computed; callers pass a wider one where the planes
// behind a normal are worked out first. A failure prints the index of the component that differs.
void ExpectVector(Vector3D const& got, Vector3D const& want, double tolerance = 1e-14)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], tolerance) << k;
}

// The normal is given as the plane's unit normal with offset 0, so the plane need not pass through
// the face's own points; the tests that use this read nothing but the normal. ASSERT_NE leaves
// this helper alone on failure, and the calling test runs on.
void Assign_FaceNormal(MeshFace* face, Vector3D const& normal)
{
  ASSERT_NE(face->Inquire_Plane(), nullptr);
  face->Inquire_Plane()->Assign_Plane(RQ::UnparameterizedPlane(normal, 0.0));
}

// The surface vertex that the coedges of the cube's sheet at corner k share.
SurfaceVertex* CornerSurfaceVertex(MeshCube const& cube, int k)
{
  // May be null when the sheet has no surface vertex there, which is why the tests assert on the
  // result before they use it.
  return cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet);
}

// The coedge of face f that starts at corner k.
MeshCoedge* CornerCoedge(MeshCube const& cube, int f, int k)
{
  // Rings[f][i] is the corner at which coedges[f][i] starts, so the index found in the ring also
  // picks the coedge. Corner 0 lies on faces 0, 2 and 4, and corner 6 on faces 1, 3 and 5.
  for (int i = 0; i < 4; i++)
    if (MeshCube::Rings[f][i] == k)
      return cube.coedges[f][i];
  // Reached when corner k is not on face f. The callers use the result without a check, so they
  // must name a face that meets the corner.
  return nullptr;
}

// Runs the install before each test body, so it happens many times in one process. The alias below
// gives the tests their suite name.
struct ServicesInstalled : ::testing::Test
{
  void SetUp() override { RQ::MeshSurfaceVertexServices::Install(); }
};

using SurfaceVertexOnMesh = ServicesInstalled;

} // namespace

// Follows one coedge from the shared surface vertex to a new one and asks both for their coedges
// afterwards, so the answer has to reflect the links as they stand now.
TEST_F(SurfaceVertexOnMesh, CoedgesAreThoseOfTheFanThatNameIt)
{
  MeshCube cube;
  // Corner 0 is used by faces 0, 2 and 4.
  SurfaceVertex* const shared = CornerSurfaceVertex(cube, 0);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Inquire_MeshVertex(), cube.vertices[0]);
  RQ::EntityList<MeshCoedge> coedges;
  shared->Inquire_Coedges(&coedges);
  // Three faces meet at a cube corner and each has one coedge that starts there.
  ASSERT_EQ(coedges.Size(), 3);
  for (int f : {0, 2, 4})
    EXPECT_GE(coedges.IndexOf(CornerCoedge(cube, f, 0)), 0) << f;
  // A coedge given another surface vertex drops out of the list.
  MeshCoedge* const moved = CornerCoedge(cube, 4, 0);
  SurfaceVertex* released = nullptr;
  // The old link is taken off before the new one is put on. The coedges of faces 0 and 2 still
  // name the shared surface vertex, so it stays in use.
  ASSERT_EQ(moved->Detach_StartSurfaceVertex(&released), Error::No_errors);
  SurfaceVertex* const other = SurfaceVertex::Op_Create();
  ASSERT_EQ(moved->Attach_StartSurfaceVertex(other), Error::No_errors);
  // The list still holds the three coedges of the first call. A size of two is right only if the
  // call empties the list before it fills it.
  shared->Inquire_Coedges(&coedges);
  EXPECT_EQ(coedges.Size(), 2);
  EXPECT_LT(coedges.IndexOf(moved), 0);
  other->Inquire_Coedges(&coedges);
  ASSERT_EQ(coedges.Size(), 1);
  EXPECT_EQ(coedges[0], moved);
  // This surface vertex was never told its mesh vertex; being attached to a coedge that starts at
  // corner 0 is enough for it to find one.
  EXPECT_EQ(other->Inquire_MeshVertex(), cube.vertices[0]);
}

// The planes are set by hand, so the expected sums do not depend on the cube's shape. Each coedge
// adds its face's unit normal with equal weight, and the total is then scaled to unit length.
TEST_F(SurfaceVertexOnMesh, NormalIsTheNormalisedSumOfItsCoedgesFacePlanes)
{
  struct Case
  {
    char const* name;
    Vector3D normals[3];  // of faces 0, 2 and 4, the three faces at corner 0
    bool detachFace4;     // the surface vertex keeps only the coedges of faces 0 and 2
    Vector3D expected;
  };
  // The length of the first case's sum: (0, 0, 1) + (0, 0, 1) + (1, 0, 0) = (1, 0, 2), whose
  // length is the square root of 1 + 4.
  double const r5 = std::sqrt(5.0);
  // In the second case (0, 0, 1) + (0, 0, -1) has length zero and cannot be scaled, so the zero
  // vector is the answer. In the third, two normals up y and one down y add up to (0, 1, 0), which
  // already has unit length.
  Case const cases[] = {
    {"two up, one along x", {Vector3D(0, 0, 1), Vector3D(0, 0, 1), Vector3D(1, 0, 0)}, false,
     Vector3D(1 / r5, 0, 2 / r5)},
    {"opposite normals cancel and are kept as they are", {Vector3D(0, 0, 1), Vector3D(0, 0, -1), Vector3D(1, 0, 0)},
     true, Vector3D(0, 0, 0)},
    {"one face counts once", {Vector3D(0, 1, 0), Vector3D(0, 1, 0), Vector3D(0, -1, 0)}, false, Vector3D(0, 1, 0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new cube for each case, since the planes and the coedge links of the last one were
    // changed.
    MeshCube cube;
    int const faces[3] = {0, 2, 4};
    for (int i = 0; i < 3; i++)
      Assign_FaceNormal(cube.faces[faces[i]], c.normals[i]);
    SurfaceVertex* const vertex = CornerSurfaceVertex(cube, 0);
    ASSERT_NE(vertex, nullptr);
    // Stays null unless the case takes face 4 away, and so also tells whether there is a second
    // normal to check.
    SurfaceVertex* moved = nullptr;
    if (c.detachFace4)
    {
      MeshCoedge* const coedge = CornerCoedge(cube, 4, 0);
      SurfaceVertex* released = nullptr;
      ASSERT_EQ(coedge->Detach_StartSurfaceVertex(&released), Error::No_errors);
      moved = SurfaceVertex::Op_Create();
      coedge->Attach_StartSurfaceVertex(moved);
    }
    // Cancelling normals are no failure: the call reports no error for the zero sum too.
    EXPECT_EQ(vertex->Compute_Normal(), Error::No_errors);
    ExpectVector(vertex->Inquire_Normal(), c.expected);
    if (moved)
    {
      // The other one sees face 4 alone.
      EXPECT_EQ(moved->Compute_Normal(), Error::No_errors);
      ExpectVector(moved->Inquire_Normal(), c.normals[2]);
    }
  }
}

// The planes are overwritten with a normal of length 2 along x. Were they used as they stand, the
// sum (6, 0, 0) would give (1, 0, 0) and not the diagonal expected below.
TEST_F(SurfaceVertexOnMesh, NormalComputesPlanesNotYetValid)
{
  MeshCube cube;
  // Every plane of corner 6 (faces 1, 3 and 5) is marked as not yet computed.
  for (int f : {1, 3, 5})
    cube.faces[f]->Inquire_Plane()->Assign_Plane(RQ::UnparameterizedPlane(Vector3D(2, 0, 0), 0));
  SurfaceVertex* const vertex = CornerSurfaceVertex(cube, 6);
  ASSERT_NE(vertex, nullptr);
  EXPECT_EQ(vertex->Compute_Normal(), Error::No_errors);
  // Corner 6 is at (1, 1, 1), where the outward normals of the three faces are the x, y and z
  // axes. Their sum (1, 1, 1) has length sqrt(3), so each component becomes 1 / sqrt(3).
  double const r3 = 1.0 / std::sqrt(3.0);
  ExpectVector(vertex->Inquire_Normal(), Vector3D(r3, r3, r3), 1e-12);
  // The planes are computed in the faces themselves, so they are valid for later readers as well.
  for (int f : {1, 3, 5})
    EXPECT_TRUE(cube.faces[f]->Inquire_Plane()->Inquire_Valid()) << f;
}

// Splits the surface vertex of corner 0, shares the coedges out between the two halves, then
// merges them and expects the first to hold all three coedges again.
TEST_F(SurfaceVertexOnMesh, SplitThenMergeRestoresTheLinks)
{
  MeshCube cube;
  SurfaceVertex* const first = CornerSurfaceVertex(cube, 0);
  ASSERT_NE(first, nullptr);
  first->Assign_Parameter(Vector2D(0.25, 0.75));
  first->Assign_Normal(Vector3D(0, 0, -1));
  // Set up before the split, because it can count only the events sent while it is watching.
  RQTest::EventCounter events(first);

  SurfaceVertex* split = nullptr;
  ASSERT_EQ(first->Op_Split(&split), Error::No_errors);
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(events.splits, 1);
  // The split makes a surface vertex that no coedge names yet; until the loop below attaches it,
  // it has no owner.
  EXPECT_EQ(split->Inquire_Owner(), nullptr);
  // The caller gives the new one to the coedges of faces 2 and 4.
  for (int f : {2, 4})
  {
    SurfaceVertex* released = nullptr;
    ASSERT_EQ(CornerCoedge(cube, f, 0)->Detach_StartSurfaceVertex(&released), Error::No_errors);
    // Nothing is handed back in either round, because the coedge of face 0 names the first surface
    // vertex throughout and keeps it in use.
    EXPECT_EQ(released, nullptr);
    ASSERT_EQ(CornerCoedge(cube, f, 0)->Attach_StartSurfaceVertex(split), Error::No_errors);
  }
  RQ::EntityList<MeshCoedge> coedges;
  split->Inquire_Coedges(&coedges);
  EXPECT_EQ(coedges.Size(), 2);
  RQ::EntityList<SurfaceVertex> both;
  cube.vertices[0]->Inquire_SurfaceVertices(&both);
  EXPECT_EQ(both.Size(), 2);

  // The argument is the one that goes: its two coedges are turned over to the first, and it is not
  // used after this call.
  EXPECT_EQ(first->Op_Merge(split), Error::No_errors);
  EXPECT_EQ(events.merges, 1);
  for (int f : {0, 2, 4})
    EXPECT_EQ(CornerCoedge(cube, f, 0)->Inquire_StartSurfaceVertex(), first) << f;
  first->Inquire_Coedges(&coedges);
  EXPECT_EQ(coedges.Size(), 3);
  cube.vertices[0]->Inquire_SurfaceVertices(&both);
  ASSERT_EQ(both.Size(), 1);
  EXPECT_EQ(both[0], first);
  // Any of the three coedges may be the owner after the merge, so the test asks where the owner
  // starts and not which one it is.
  EXPECT_EQ(MeshCoedge::Downcast(first->Inquire_Owner())->Inquire_StartVertex(), cube.vertices[0]);
  // The survivor keeps its own geometry.
  EXPECT_EQ(first->Inquire_Parameter()[1], 0.75);
  ExpectVector(first->Inquire_Normal(), Vector3D(0, 0, -1));
  events.probe->Delete();
}

// A coedge with orientation 1 runs against its edge, so it starts at the edge's end vertex. The
// surface vertex has to take the orientation into account to name the right mesh vertex.
TEST_F(SurfaceVertexOnMesh, ReversedCoedgeGivesItsEdgesEndVertex)
{
  MeshCube cube;
  int reversed = 0;
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < 4; i++)
    {
      MeshCoedge* const coedge = cube.coedges[f][i];
      if (coedge->Inquire_Orientation() != 1)
        continue;
      ++reversed;
      SurfaceVertex* const vertex = SurfaceVertex::Op_Create();
      // The link is made from the surface vertex's side alone; the coedge goes on naming the one
      // it had. The answer below can therefore come from nothing but the owner.
      vertex->Assign_Owner(coedge);
      EXPECT_EQ(vertex->Inquire_MeshVertex(), coedge->Inquire_Edge()->Inquire_EndVertex());
      EXPECT_EQ(vertex->Inquire_MeshVertex(), cube.vertices[MeshCube::Rings[f][i]]);
      vertex->Delete();
    }
  // The cube has 6 x 4 = 24 coedges on 12 edges. The two coedges of an edge run opposite ways, so
  // half of them are reversed.
  EXPECT_EQ(reversed, 12);
}

// Gives each corner its own parameter and normal, writes and reads the model in both formats, and
// checks that the values come back at the right corner.
TEST_F(SurfaceVertexOnMesh, ReadModelLinksEverySurfaceVertexToACoedgeAgain)
{
  varntest::ScratchFolder const folder("rq_mesh_surfacevertex");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    MeshCube cube;
    for (int k = 0; k < 8; k++)
    {
      SurfaceVertex* const vertex = CornerSurfaceVertex(cube, k);
      ASSERT_NE(vertex, nullptr);
      // Corner k gets (k, -k), so a mix-up of two corners or of the two components would show.
      vertex->Assign_Parameter(Vector2D(k, -k));
      // The corner's position serves as a recognisable normal. It need not have unit length, at
      // corner 6 it is (1, 1, 1), so the record has to keep the vector without normalising it.
      vertex->Assign_Normal(MeshCube::Corner(k));
    }
    RQ::MeshModel* read = nullptr;
    RQTest::Write_AndReadBack(cube.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);
    RQ::EntityList<RQ::Vertex> vertices;
    read->Inquire_Vertices(&vertices, nullptr);
    ASSERT_EQ(vertices.Size(), 8);
    for (int v = 0; v < vertices.Size(); v++)
    {
      RQ::MeshVertex const* const vertex = RQ::MeshVertex::Downcast(vertices[v]);
      ASSERT_NE(vertex, nullptr);
      RQ::EntityList<SurfaceVertex> found;
      vertex->Inquire_SurfaceVertices(&found);
      // The cube's faces share one surface vertex at each corner, and reading must not split it
      // into one for each coedge.
      ASSERT_EQ(found.Size(), 1);
      SurfaceVertex const* const surfaceVertex = found[0];
      // The record names the mesh vertex; the rebuild links a coedge again.
      MeshCoedge const* const owner = MeshCoedge::Downcast(surfaceVertex->Inquire_Owner());
      ASSERT_NE(owner, nullptr);
      EXPECT_EQ(owner->Inquire_StartVertex(), vertex);
      EXPECT_EQ(owner->Inquire_StartSurfaceVertex(), surfaceVertex);
      RQ::EntityList<MeshCoedge> coedges;
      surfaceVertex->Inquire_Coedges(&coedges);
      EXPECT_EQ(coedges.Size(), 3);
      // The corner the vertex stands at tells which values it was given.
      Vector3D const p = vertex->Inquire_Point();
      // The order of the vertices read back is not relied on, so the corner number is found from
      // the position, with 0.5 halfway between the cube's coordinates 0 and 1. Numbers run round
      // the bottom square and then the top one: (1, 1, 0) is not above 0.5 in z but is in y and x,
      // which gives 2.
      int const k = p[2] > 0.5 ? (p[1] > 0.5 ? (p[0] > 0.5 ? 6 : 7) : (p[0] > 0.5 ? 5 : 4))
                               : (p[1] > 0.5 ? (p[0] > 0.5 ? 2 : 3) : (p[0] > 0.5 ? 1 : 0));
      // Compared exactly, since small whole numbers must survive both the text and the binary
      // format unchanged.
      EXPECT_EQ(surfaceVertex->Inquire_Parameter()[0], k);
      EXPECT_EQ(surfaceVertex->Inquire_Parameter()[1], -k);
      ExpectVector(surfaceVertex->Inquire_Normal(), MeshCube::Corner(k));
      EXPECT_FALSE(surfaceVertex->Inquire_Pole());
    }
    read->Delete();
  }
}

TEST_F(SurfaceVertexOnMesh, DumpTextNamesThePointTheFacePlaneAndTheParent)
{
  MeshCube cube;
  // Faces 0 and 2 get different normals so that the text shows which face was used: that of the
  // coedge passed in.
  Assign_FaceNormal(cube.faces[0], Vector3D(0, 0, -1));
  Assign_FaceNormal(cube.faces[2], Vector3D(0, -1, 0));
  SurfaceVertex* const vertex = CornerSurfaceVertex(cube, 0);
  ASSERT_NE(vertex, nullptr);
  // Builds the text at run time because it contains addresses. The normal and parameter are read
  // from the vertex itself, so the face normal and the parent are the parts checked against values
  // of the test's own.
  auto expected = [&](char const* faceN, RQ::Entity const* parent) {
    return std::string(RQ::CharString::Sprintf(
                         "SurfaceVertex %p:\n\tp = %s\n\tfaceN = %s\n\tn = %s\n\tuv = %s\n\tparent = %s (%p)\n",
                         static_cast<void const*>(vertex), MeshCube::Corner(0).ToCharString().ConstData(), faceN,
                         vertex->Inquire_Normal().ToCharString().ConstData(),
                         vertex->Inquire_Parameter().ToCharString().ConstData(),
                         parent ? parent->Inquire_Description() : "none", static_cast<void const*>(parent))
                         .ConstData());
  };
  MeshCoedge const* const onBottom = CornerCoedge(cube, 0, 0);
  EXPECT_EQ(std::string(vertex->ToCharString(onBottom).ConstData()),
            expected(Vector3D(0, 0, -1).ToCharString().ConstData(), nullptr));
  vertex->Assign_MeshParent(cube.sheet);
  EXPECT_EQ(std::string(vertex->ToCharString(CornerCoedge(cube, 2, 0)).ConstData()),
            expected(Vector3D(0, -1, 0).ToCharString().ConstData(), cube.sheet));
  // Linked to the vertex itself: no face.
  vertex->Assign_Owner(cube.vertices[0]);
  EXPECT_EQ(std::string(vertex->ToCharString().ConstData()), expected("(none)", cube.sheet));
  // Makes a coedge the owner again, so that the surface vertex is not left hanging on the mesh
  // vertex when the cube is destroyed.
  vertex->Assign_Owner(const_cast<MeshCoedge*>(onBottom));
}

// A surface vertex on a coedge of a curved unit square on z = 0, its parameter (0.5, 0.5)
// (the point (0.5, 0.5, 0)), its mesh vertex lifted by the distance of the case; then
// the same with the face as the parent.
TEST_F(SurfaceVertexOnMesh, DistanceFromACurvedParentsSurfaceGivesNothingAWarningOrTheError)
{
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const face = scene.Face({0, 1, 2, 3});
  ASSERT_NE(face, nullptr);
  RQ::EntityList<RQ::Coedge> faceCoedges;
  face->Inquire_Coedges(&faceCoedges, nullptr);
  ASSERT_EQ(faceCoedges.Size(), 4);
  RQ::CurvedCoedge* const coedge = RQ::CurvedCoedge::Downcast(faceCoedges[0]);
  ASSERT_NE(coedge, nullptr);
  RQ::CurvedEdge* const edge = RQ::CurvedEdge::Downcast(coedge->Inquire_Edge());
  // Widens the edge's tolerance so that it stands well clear of the same-point tolerance and the
  // cases between the two can be told apart.
  ASSERT_EQ(CurvedTopologyTolerancer::Edge_Assign_Tolerance(edge, 1e-4, Error::No_errors), Error::No_errors);
  double edgeTolerance = 0;
  // The value is read back and used below, so the limits follow what the edge really reports.
  ASSERT_EQ(edge->Inquire_Tolerance(&edgeTolerance), Error::No_errors);
  double const t0 = RQ::Tolerance::SamePoint_;
  double const t1 = t0 + edgeTolerance;
  // Keeps a real gap between the limits: with t1 above 2 t0, the case halfway between them lies
  // more than 1.5 t0 from the surface, clearly past the same-point tolerance.
  ASSERT_GT(t1, 2 * t0);
  double const adjusted = std::max({t1, 10 * RQ::Tolerance::LargeSamePoint_,
                                    t1 + 2 * face->Inquire_Surface(nullptr)->Inquire_Tolerance()});
  // The warning case lies at (t1 + 2 adjusted) / 2 = adjusted + t1 / 2. With t1 below adjusted,
  // that is past the adjusted tolerance yet short of twice it, so it shows that the error starts
  // at the double.
  ASSERT_GT(adjusted, t1);

  // A face parent: the same-point tolerance and twice the surface's, widened by the
  // largest tolerance of the edges its sheet owns.
  RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
  double const faceTolerance = t0 + 2 * surface->Inquire_Tolerance();
  RQ::EntityList<RQ::Edge> sheetEdges;
  RQ::ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(face->Inquire_Sheet(),
                                                                         RQ::Sheet::Static_ClassID(), &sheetEdges);
  // Stays 0 if the sheet owns no edges, and the adjusted tolerance is then the plain one.
  double largest = 0;
  for (int i = 0; i < sheetEdges.Size(); i++)
  {
    double tolerance = 0;
    RQ::CurvedEdge::Downcast(sheetEdges[i])->Inquire_Tolerance(&tolerance);
    largest = std::max(largest, tolerance);
  }
  double const faceAdjusted = faceTolerance + largest;

  struct Case
  {
    char const* name;
    bool onFace;  // the parent is the face, else the coedge
    double distance;
    Error result;
    char const* severity;  // of the one message, or null for none
  };
  // The distances are kept away from the limits themselves, where rounding could tip the result.
  // For a face parent 1.5 and 2.5 times the adjusted tolerance lie on either side of the factor 2
  // at which the warning turns into an error.
  Case const cases[] = {
    {"on the surface", false, 0.0, Error::No_errors, nullptr},
    {"between the same-point and the edge tolerance", false, (t0 + t1) / 2, Error::No_errors, nullptr},
    {"beyond the tolerance, within twice the adjusted one", false, (t1 + 2 * adjusted) / 2, Error::No_errors,
     "warning"},
    {"beyond twice the adjusted tolerance", false, 3 * adjusted, Error::Invalid_surfacevertexgeometry, "error"},
    {"face parent, within the same-point tolerance", true, t0 / 2, Error::No_errors, nullptr},
    {"face parent, within twice the adjusted tolerance", true, 1.5 * faceAdjusted, Error::No_errors, "warning"},
    {"face parent, beyond twice the adjusted tolerance", true, 2.5 * faceAdjusted,
     Error::Invalid_surfacevertexgeometry, "error"},
  };
  RQTest::MeshTestModel mesh;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The parameter (0.5, 0.5) evaluates to (0.5, 0.5, 0), straight below this vertex, so its
    // height is the distance that the check measures.
    RQ::MeshVertex* const meshVertex = mesh.Vertex(Vector3D(0.5, 0.5, c.distance));
    SurfaceVertex* const vertex = SurfaceVertex::Op_Create();
    // Linked straight to the mesh vertex, with no coedge or face of the mesh needed for the check.
    ASSERT_EQ(vertex->Attach_MeshVertex(meshVertex), Error::No_errors);
    vertex->Assign_MeshParent(c.onFace ? static_cast<RQ::Entity*>(face) : coedge);
    vertex->Assign_Parameter(Vector2D(0.5, 0.5));
    // Made after the setup, so that it records the messages of the check alone.
    RQTest::RecordingErrorHandler log;
    // A warning leaves the result at no error; the log is what tells that case from a clean pass.
    EXPECT_EQ(vertex->Check_Integrity(0, nullptr), c.result);
    std::vector<RQTest::RecordingErrorHandler::Message> const messages = log.Messages();
    if (!c.severity)
      EXPECT_EQ(messages.size(), 0u);
    else
    {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].severity, c.severity);
      bool const error = std::string(c.severity) == "error";
      // The warning prints the plain tolerance and the error the adjusted one, and the ratio in
      // the text is taken against the same value. A distance of 3 adjusted thus reads 3.00x, while
      // the face warning divides 1.5 faceAdjusted by the smaller faceTolerance.
      double const shown = c.onFace ? (error ? faceAdjusted : faceTolerance) : (error ? adjusted : t1);
      // The whole text is compared. %g prints six significant digits, so a last-bit difference in
      // the measured distance does not normally show.
      std::string const want = RQ::CharString::Sprintf(
                                 error ? "SurfaceVertex::Check_Integrity:  Eval location on %s on %s out of adjusted "
                                         "tolerance!\n\tMeshVertex coord = %s\n\tAdjusted Tolerance = %g\n\tDistance = "
                                         "%g (%5.2fx out of tol)\n"
                                       : "SurfaceVertex::Check_Integrity:  Eval location on %s on %s out of "
                                         "tolerance!\n\tMeshVertex coord = %s\n\tTolerance = %g\n\tDistance = %g "
                                         "(%5.2fx out of tol)\n",
                                 c.onFace ? face->Inquire_Description() : coedge->Inquire_Description(),
                                 surface->Inquire_Description(),
                                 meshVertex->Inquire_Point().ToCharString().ConstData(), shown, c.distance,
                                 c.distance / shown)
                                 .ConstData();
      EXPECT_EQ(messages[0].text, want);
    }
    vertex->Delete();
  }
}

// Once the mesh sheet has a supporting sheet, its surface vertices may have as parent that sheet
// or a face or edge in it. The cases walk through these, the same kinds from the wrong sheet, no
// parent, and a kind that is not accepted.
TEST_F(SurfaceVertexOnMesh, ParentMustLieInTheEntitySupportingTheMeshSheet)
{
  MeshCube cube;
  RQ::MeshSheet* const support = cube.Sheet();
  // A sheet that supports nothing: it is the wrong parent in one case, and at the end it serves as
  // a mesh sheet without support.
  RQ::MeshSheet* const stranger = cube.Sheet();
  ASSERT_EQ(cube.sheet->Attach_MeshParent(support), Error::No_errors);
  // The supporting sheet's face stands apart from the cube.
  RQ::EntityList<RQ::MeshVertex> ring;
  for (Vector3D const& p : {Vector3D(5, 0, 0), Vector3D(6, 0, 0), Vector3D(6, 1, 0)})
    ring.Append(cube.Vertex(p));
  // A separate triangle shares no edge with the cube, so its edges belong to the supporting sheet
  // alone and the cube's edges do not belong to it.
  MeshFace* const supportFace = cube.Face(support, ring);
  ASSERT_NE(supportFace, nullptr);
  SurfaceVertex* const vertex = CornerSurfaceVertex(cube, 0);
  ASSERT_NE(vertex, nullptr);
  std::string const prefix =
    "SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by another MeshSheet, SurfaceVertex ";
  struct Case
  {
    char const* name;
    RQ::Entity* parent;
    std::string text;  // empty: accepted
  };
  Case const cases[] = {
    {"no parent", nullptr, prefix + "not supported by Entity!\n"},
    {"the supporting sheet", support, ""},
    {"another sheet", stranger, prefix + "supported by the wrong MeshSheet!\n"},
    {"a face of the supporting sheet", supportFace, ""},
    {"a face of the mesh sheet itself", cube.faces[0], prefix + "supported by a MeshFace in the wrong MeshSheet!\n"},
    {"an edge of the supporting sheet", supportFace->Inquire_AnyCoedge()->Inquire_Edge(), ""},
    {"an edge only of the cube", CornerCoedge(cube, 1, 6)->Inquire_Edge(),
     prefix + "supported by a MeshEdge in the wrong MeshSheet!\n"},
    {"a vertex", cube.vertices[3], prefix + "supported by unexpected Entity (Mesh Vertex)!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Assigning a parent does not test it, so the unsuitable ones can be set too; the check that
    // follows is what judges them. The same surface vertex serves all cases, with its parent
    // replaced each time.
    vertex->Assign_MeshParent(c.parent);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Check_MeshParent_Integrity(cube.sheet),
              c.text.empty() ? Error::No_errors : Error::Invalid_topology);
    // Comparing the full list also shows that a rejected parent logs exactly one error and an
    // accepted one none.
    EXPECT_EQ(log.Texts("error"), c.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text});
  }
  // Having no parent was rejected in the first case; here the same state passes, because the sheet
  // given to the check has no support.
  vertex->Assign_MeshParent(nullptr);
  // A sheet without a supporting entity accepts anything.
  EXPECT_EQ(vertex->Check_MeshParent_Integrity(stranger), Error::No_errors);
  ASSERT_EQ(cube.sheet->Attach_MeshParent(nullptr), Error::No_errors);
}

// The same rules with a curved sheet as the support. Here a coedge is the accepted parent along a
// border, where the mesh case above takes an edge, and mesh entities are refused.
TEST_F(SurfaceVertexOnMesh, ParentMustLieInTheCurvedSheetSupportingTheMeshSheet)
{
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  RQ::CurvedFace* const face = scene.Face({0, 1, 2, 3});
  // A triangle on three of the square's points, made as a face in a sheet of its own, so lying in
  // the same place does not make it a valid parent.
  RQ::CurvedFace* const elsewhere = scene.Face({0, 3, 2});
  ASSERT_NE(face, nullptr);
  ASSERT_NE(elsewhere, nullptr);
  RQ::EntityList<RQ::Coedge> faceCoedges, elsewhereCoedges;
  face->Inquire_Coedges(&faceCoedges, nullptr);
  elsewhere->Inquire_Coedges(&elsewhereCoedges, nullptr);
  ASSERT_GT(faceCoedges.Size(), 0);
  ASSERT_GT(elsewhereCoedges.Size(), 0);
  MeshCube cube;
  // The check compares sheets, so the mesh sheet is tied to the sheet that holds the face and not
  // to the face.
  ASSERT_EQ(cube.sheet->Attach_MeshParent(face->Inquire_Sheet()), Error::No_errors);
  SurfaceVertex* const vertex = CornerSurfaceVertex(cube, 0);
  ASSERT_NE(vertex, nullptr);
  std::string const prefix =
    "SurfaceVertex::Check_MeshParent_Integrity:  Within MeshSheet supported by CurvedSheet, SurfaceVertex ";
  struct Case
  {
    char const* name;
    RQ::Entity* parent;
    std::string text;
  };
  Case const cases[] = {
    {"no parent", nullptr, prefix + "not supported by Entity!\n"},
    {"the face", face, ""},
    {"a coedge of the face", faceCoedges[0], ""},
    {"a face of another sheet", elsewhere, prefix + "supported by a CurvedFace in the wrong CurvedSheet!\n"},
    {"a coedge of another sheet", elsewhereCoedges[0],
     prefix + "supported by a CurvedCoedge in the wrong CurvedSheet!\n"},
    {"a mesh face", cube.faces[1], prefix + "supported by unexpected Entity (Mesh Face)!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    vertex->Assign_MeshParent(c.parent);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Check_MeshParent_Integrity(cube.sheet),
              c.text.empty() ? Error::No_errors : Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), c.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text});
  }
  // The parent and the support belong to the curved scene, so both links are cleared before the
  // cube and the scene are destroyed.
  vertex->Assign_MeshParent(nullptr);
  ASSERT_EQ(cube.sheet->Attach_MeshParent(nullptr), Error::No_errors);
}
