// Tests of the mesh cell geometry: face parameters, Newell planes and the stale-plane
// rule, areas with holes, vertex centroids, bending angles across edges and at vertices,
// colinearity, the coplanarity cut-off, the triangle and quadrilateral records, degrees
// of strings, loops reversed by mirrors, and the sentinel answers outside the domain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/GeneralFrame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BezierTriangle.h"
#include "rq/mesh/MeshFaceQuad.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshString.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::EntityList;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshLoop;
using RQ::MeshVertex;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::MeshCube;

// Absolute tolerance for results worked out from small coordinates. Checks that pass 0.0 instead
// demand an exact value, as with copied points and zeroed answers.
constexpr double kTight = 1e-12;

// A model with one sheet in which faces are made from point rings.
struct Scene : RQTest::MeshTestModel
{
  // Runs after the base model is built, because Sheet() is called on that base. Every face of a
  // scene goes into this one sheet, so sheet totals add up over all of them.
  RQ::MeshSheet* sheet = Sheet();

  // Makes a new vertex for each point, even where points coincide with earlier ones. Faces that
  // are to share an edge must therefore be built from the same MeshVertex pointers, not from equal
  // coordinates.
  EntityList<MeshVertex> Vertices(std::vector<Vector3D> const& points)
  {
    EntityList<MeshVertex> ring;
    for (Vector3D const& p : points)
      ring.Append(Vertex(p));
    return ring;
  }
  // The order of the points sets the winding and with it the sign of the face normal. Two faces
  // made this way never share vertices, so each one's edges are boundary edges.
  MeshFace* FaceThrough(std::vector<Vector3D> const& points) { return Face(sheet, Vertices(points)); }
};

// Compares component by component, so a tolerance of 0.0 means exact equality in X, Y and Z.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// Reads the plane stored on the face and does not ask the face to compute it. Callers first run
// Compute_Plane or a method that refreshes a stale plane.
RQ::UnparameterizedPlane PlaneOf(MeshFace const* face)
{
  return face->Inquire_Plane()->Inquire_Plane();
}

// The start vertices of a loop's coedges in loop order.
std::vector<RQ::Vertex*> LoopVertices(RQ::Loop const* loop)
{
  std::vector<RQ::Vertex*> ring;
  RQ::Coedge const* first = loop->Inquire_FirstCoedge();
  RQ::Coedge const* c = first;
  // The loop must have a first coedge, since it is read before any test. The walk ends on
  // returning to the first coedge, at a null link, or at 100 vertices, so that a ring which never
  // closes fails a comparison instead of hanging the test.
  do
  {
    ring.push_back(c->Inquire_StartVertex());
    c = c->Inquire_NextInLoop();
  } while (c != nullptr && c != first && ring.size() < 100);
  return ring;
}

// Finds a corner by its exact coordinates (tolerance 0.0), so the caller must pass the same
// literals the face was built from. The first match in coedge order wins, and null means no corner
// lies there.
MeshCoedge* CoedgeAt(MeshFace const* face, Vector3D const& point)
{
  EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex()->Inquire_Point().Is_Equal(point, 0.0))
      return MeshCoedge::Downcast(coedges[i]);
  return nullptr;
}

// Like CoedgeAt, but matches the vertex by identity, which also works when several vertices lie at
// the same point.
MeshCoedge* CoedgeFrom(MeshFace const* face, MeshVertex const* start)
{
  EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex() == start)
      return MeshCoedge::Downcast(coedges[i]);
  return nullptr;
}

// Signed volume spanned by the three axes: positive for a right-handed frame, negative when the
// first two run clockwise about the third.
double Determinant(RQ::GeneralFrame const& frame)
{
  return Vector3D::TripleProduct(frame.First(), frame.Second(), frame.Third());
}

// The encoding checked here is V = 2 * (triangle + 1) + local V, with U unchanged. Triangle 3 with
// local V 1.0 gives 2 * 4 + 1 = 9. Local V ends at 1, so the step of 2 keeps neighbouring
// triangles from overlapping.
TEST(MeshFaceParameter, TriangleEncodingRoundTripsAndLowValuesAreNotEncoded)
{
  Scene scene;
  MeshFace const* const face = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  struct Case
  {
    int triangle;
    Vector2D local;
    double encodedV;
  } const cases[] = {{0, {0.25, 0.5}, 2.5}, {3, {0.0, 1.0}, 9.0}, {1, {0.5, 0.0}, 4.0}};
  for (Case const& c : cases)
  {
    Vector2D const global = face->Compute_GlobalMeshFaceTriangleParameter(c.triangle, c.local);
    EXPECT_DOUBLE_EQ(global.U(), c.local.U());
    EXPECT_DOUBLE_EQ(global.V(), c.encodedV);
    // Starts at a value no case expects, so that the check fails if the decoder returns true
    // without writing the index.
    int triangle = -7;
    Vector2D local;
    EXPECT_TRUE(face->Compute_LocalMeshFaceTriangleParameter(global, &triangle, local));
    EXPECT_EQ(triangle, c.triangle);
    EXPECT_DOUBLE_EQ(local.U(), c.local.U());
    EXPECT_DOUBLE_EQ(local.V(), c.local.V());
  }
  // Triangle 0 starts at V = 2, so these smaller values carry no triangle. The decoder must return
  // false, write a negative index over the 7 and hand V back unchanged.
  for (double v : {-3.0, -0.5, 0.0, 0.7, 1.0, 1.4999})
  {
    int triangle = 7;
    Vector2D local;
    EXPECT_FALSE(face->Compute_LocalMeshFaceTriangleParameter(Vector2D(0.3, v), &triangle, local)) << v;
    EXPECT_LT(triangle, 0) << v;
    EXPECT_DOUBLE_EQ(local.V(), v);
  }
}

TEST(MeshFacePlane, NewellPlanesFollowTheLoopAndDegenerateFacesSayDegenerateFace)
{
  double const r3 = 1.0 / std::sqrt(3.0);
  struct Case
  {
    char const* name;
    std::vector<Vector3D> ring;
    Error::Value result;
    Vector3D normal;
    // Signed distance of the plane from the origin, normal · point. For the triangle, (1,0,0) ·
    // (r3, r3, r3) = r3; for the raised square, z = 2 along +z gives 2.
    double offset;
  } const cases[] = {
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, Error::No_errors, {0, 0, -1}, 0.0},
      {"raised square", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, Error::No_errors, {0, 0, 1}, 2.0},
      {"triangle", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Error::No_errors, {r3, r3, r3}, r3},
      {"non-convex pentagon", {{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {2, 1, 5}, {0, 4, 5}}, Error::No_errors, {0, 0, 1}, 5.0},
      {"collinear", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, Error::Degenerate_face, {0, 0, 0}, 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Scene scene;
    // The non-convex pentagon shows why the whole loop must be summed: the notch at (2, 1) turns
    // the other way, so a normal taken from that corner alone would point down.
    MeshFace const* const face = scene.FaceThrough(c.ring);
    EXPECT_EQ(face->Compute_Plane(), c.result);
    ExpectNear(PlaneOf(face).normal, c.normal, kTight);
    EXPECT_NEAR(PlaneOf(face).offset, c.offset, kTight);
  }
  Scene scene;
  // A face without loops has nothing to sum, and gets the same result code and zero normal as the
  // collinear ring.
  MeshFace* bare = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &bare, nullptr), Error::No_errors);
  EXPECT_EQ(bare->Compute_Plane(), Error::Degenerate_face);
  ExpectNear(PlaneOf(bare).normal, Vector3D(0, 0, 0), 0.0);
}

TEST(MeshFacePlane, AWarpedQuadDeviatesEquallyAtEveryCornerFromItsNewellPlane)
{
  Scene scene;
  // Measured from the mean, the corners give dot products of +0.1 at (0,0,0) and (1,1,0.2) and
  // -0.1 at the other two. Dividing by the normal's length, sqrt(0.04 + 0.04 + 4) = sqrt(4.08),
  // gives the same distance at each corner.
  MeshFace const* const warped = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.2}, {0, 1, 0}});
  // Newell's normal is (-0.2, -0.2, 2) through the vertex mean (0.5, 0.5, 0.05).
  EXPECT_NEAR(warped->Compute_DeviationFromFacePlane(), 0.1 / std::sqrt(4.08), kTight);
  Vector3D normal(-0.2, -0.2, 2.0);
  normal.Normalize();
  ExpectNear(PlaneOf(warped).normal, normal, kTight);
  // The average vertex normal leaves out poles.
  Vector3D const tilt[4] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 1}};
  for (int k = 0; k < 4; k++)
  {
    RQ::SurfaceVertex* const sv = CoedgeAt(warped, k == 0   ? Vector3D(0, 0, 0)
                                                    : k == 1 ? Vector3D(1, 0, 0)
                                                    : k == 2 ? Vector3D(1, 1, 0.2)
                                                             : Vector3D(0, 1, 0))
                                      ->Inquire_StartSurfaceVertex();
    sv->Assign_Normal(tilt[k]);
    // Only the corner (1, 1, 0.2) is a pole. Its normal (1, 0, 0) is the only one with an X
    // component, so including it would show up in the average.
    sv->Assign_Pole(k == 2);
  }
  // Sum of the three normals that count: (0,0,1) + (0,0,1) + (0,1,1) = (0,1,3).
  Vector3D mean(0, 1, 3);
  mean.Normalize();
  ExpectNear(warped->Compute_AvgVertexNormal(), mean, kTight);
}

TEST(MeshFacePlane, ReadersRecomputeOnlyStalePlanesAndComputePlaneAlwaysDoes)
{
  Scene scene;
  MeshFace const* const face = scene.FaceThrough({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
  // Making a face leaves its plane stale, and asking for the plane object does not compute it. The
  // first check below depends on this starting state.
  ASSERT_FALSE(face->Inquire_Plane()->Inquire_Valid());
  // A reader of a stale plane computes it first.
  EXPECT_NEAR(face->Compute_DeviationFromFacePlane(), 0.0, kTight);
  ASSERT_TRUE(face->Inquire_Plane()->Inquire_Valid());
  ExpectNear(PlaneOf(face).normal, Vector3D(0, 0, 1), kTight);
  EXPECT_NEAR(PlaneOf(face).offset, 1.0, kTight);
  // A valid plane is trusted by the readers, even a wrong one...
  face->Inquire_Plane()->Assign_Plane(RQ::UnparameterizedPlane(Vector3D(0, 0, 1), 4.0));
  // The face lies at z = 1 and the assigned plane at z = 4, so a deviation of 3 proves that the
  // stored plane was used and not recomputed.
  EXPECT_NEAR(face->Compute_DeviationFromFacePlane(), 3.0, kTight);
  // ...and replaced by Compute_Plane.
  EXPECT_EQ(face->Compute_Plane(), Error::No_errors);
  EXPECT_NEAR(PlaneOf(face).offset, 1.0, kTight);
  // A stale normal that is not a number is recomputed too.
  face->Inquire_Plane()->Assign_Plane(RQ::UnparameterizedPlane(Vector3D(std::nan(""), 0, 0), 0.0));
  // The 2 x 2 area can only come out right if the plane was recomputed first, since an area taken
  // about a NaN normal would itself be NaN.
  EXPECT_NEAR(face->Compute_Area(), 4.0, kTight);
  EXPECT_NEAR(PlaneOf(face).offset, 1.0, kTight);
}

TEST(MeshFaceArea, HoleLoopIsNegativeAndIsSubtracted)
{
  Scene scene;
  MeshFace* const face = scene.FaceThrough({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
  // These points run clockwise seen from +z, against the outer ring. That winding is what makes
  // the loop's area negative about the face normal.
  EntityList<MeshVertex> hole = scene.Vertices({{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}});
  MeshLoop* holeLoop = nullptr;
  ASSERT_EQ(MeshLoop::Op_Create(face, false, &hole, nullptr, &holeLoop, nullptr), Error::No_errors);
  EXPECT_NEAR(holeLoop->Compute_Area(), -1.0, kTight);
  EXPECT_NEAR(MeshLoop::Downcast(face->Inquire_FirstLoop())->Compute_Area(), 9.0, kTight);
  // The face adds the signed loop areas, 9 + (-1) = 8. A hole wound the same way as the outer ring
  // would be added instead of subtracted.
  EXPECT_NEAR(face->Compute_Area(), 8.0, kTight);
  EXPECT_NEAR(scene.sheet->Compute_Area(), 8.0, kTight);
  // All three start true, so each false below must have been written by the call.
  bool positive = true, zero = true, none = true;
  EXPECT_EQ(holeLoop->Compute_Orientation(&positive, &zero, &none), Error::No_errors);
  EXPECT_FALSE(positive);
  EXPECT_FALSE(zero);
  EXPECT_FALSE(none);
  // A clockwise triangle still has a positive area of its own.
  MeshFace const* const triangle = scene.FaceThrough({{5, 0, 0}, {5, 1, 0}, {6, 0, 0}});
  EXPECT_NEAR(triangle->Compute_Area(), 0.5, kTight);
  EXPECT_NEAR(scene.sheet->Compute_Area(), 8.5, kTight);
}

TEST(MeshFaceCentroid, IsTheVertexMeanEvenForANonParallelogram)
{
  Scene scene;
  MeshFace const* const quad = scene.FaceThrough({{0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {0, 1, 0}});
  // The X mean is (0 + 4 + 3 + 0) / 4 and the Y mean (0 + 0 + 2 + 1) / 4. The centre of area of
  // this shape is about (1.97, 0.76), so the two definitions can be told apart here; for a
  // triangle they coincide.
  ExpectNear(quad->Compute_Centroid(), Vector3D(7.0 / 4.0, 3.0 / 4.0, 0.0), kTight);
  MeshFace const* const triangle = scene.FaceThrough({{0, 0, 3}, {3, 0, 3}, {0, 6, 3}});
  ExpectNear(triangle->Compute_Centroid(), Vector3D(1.0, 2.0, 3.0), kTight);
  MeshFace* bare = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &bare, nullptr), Error::No_errors);
  ExpectNear(bare->Compute_Centroid(), Vector3D(0, 0, 0), 0.0);
  RQ::IntervalVector3D box;
  // With no points to bound, the call reports No_extents and the box is invalid, so callers must
  // look at the result before they use Min and Max.
  EXPECT_EQ(bare->Inquire_ExtentBox(box), Error::No_extents);
  EXPECT_FALSE(box.Valid());
  EXPECT_EQ(quad->Inquire_ExtentBox(box), Error::No_errors);
  ExpectNear(box.Min(), Vector3D(0, 0, 0), 0.0);
  ExpectNear(box.Max(), Vector3D(4, 2, 0), 0.0);
}

TEST(MeshCoedgeBending, CoplanarFoldedAndLoneCoedgesGiveZeroNinetyAndOneEighty)
{
  Scene flat;
  EntityList<MeshVertex> const square = flat.Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  MeshFace* const left = flat.Face(flat.sheet, square);
  EntityList<MeshVertex> ring;
  MeshVertex* const b = square[1];
  MeshVertex* const c = square[2];
  ring.Append(b);
  ring.Append(flat.Vertex(Vector3D(2, 0, 0)));
  ring.Append(flat.Vertex(Vector3D(2, 1, 0)));
  ring.Append(c);
  // The right square reuses b and c, so both faces lie on one edge. The left ring runs b to c; the
  // right ring closes from c back to b, the opposite direction, which gives both faces the normal
  // +z.
  MeshFace* const right = flat.Face(flat.sheet, ring);
  MeshCoedge* const shared = CoedgeFrom(left, b);
  ASSERT_NE(shared, nullptr);
  // A coedge that is its own neighbour around the edge is alone on it. Without this check a
  // failure to join the squares would only show up as a wrong angle.
  ASSERT_NE(shared->Inquire_NextAroundEdge(), shared);
  // Angles are never negative here, so the -1 values reveal an interval that was not written.
  RQ::Interval angles(-1.0, -1.0);
  EXPECT_EQ(shared->Compute_BendingAngles(angles), Error::No_errors);
  EXPECT_NEAR(angles.Min(), 0.0, 1e-9);
  EXPECT_EQ(angles.Min(), angles.Max());
  // A boundary coedge is alone on its edge: a knife edge.
  EXPECT_EQ(CoedgeFrom(right, MeshVertex::Downcast(ring[1]))->Compute_BendingAngles(angles), Error::No_errors);
  EXPECT_NEAR(angles.Min(), 180.0, 1e-9);
  EXPECT_EQ(angles.Min(), angles.Max());

  MeshCube cube;
  EXPECT_EQ(cube.sheet->Inquire_Degree(), 1);
  EXPECT_EQ(cube.model->Inquire_Degree(), 1);
  EXPECT_EQ(flat.model->Inquire_Degree(), 1);
  EXPECT_NEAR(cube.sheet->Compute_Area(), 6.0, kTight);
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < cube.coedges[f].Size(); i++)
    {
      // Each cube coedge shares its edge with one perpendicular face, so the angle is 90 from
      // whichever side it is asked. The angle measures the turn between the face normals, so 0
      // means flat.
      EXPECT_EQ(cube.coedges[f][i]->Compute_BendingAngles(angles), Error::No_errors);
      EXPECT_NEAR(angles.Min(), 90.0, 1e-9) << f << " " << i;
    }
}

TEST(MeshCoedgeFrame, FollowsTheCoedgeAndTheFaceNormal)
{
  MeshCube cube;
  // Face 0 is the bottom (0, 3, 2, 1): its first coedge runs from (0,0,0) to (0,1,0).
  RQ::Frame frame;
  // Parameter 0.5 puts the origin at the coedge's midpoint. X follows the coedge and Z is the face
  // normal, which points down and out of the cube on this face.
  EXPECT_EQ(cube.coedges[0][0]->Compute_Frame(0.5, &frame), Error::No_errors);
  ExpectNear(frame.Origin(), Vector3D(0, 0.5, 0), kTight);
  ExpectNear(frame.XAxis(), Vector3D(0, 1, 0), kTight);
  ExpectNear(frame.ZAxis(), Vector3D(0, 0, -1), kTight);
  ExpectNear(cube.coedges[0][0]->Evaluate(0.25), Vector3D(0, 0.25, 0), kTight);
  ExpectNear(cube.coedges[0][0]->Evaluate_Tangent(0.25), Vector3D(0, 1, 0), kTight);
  // A coedge reversed on its edge evaluates from its own start.
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < 4; i++)
    {
      // Two faces meet at each cube edge and run along it in opposite directions, so one coedge of
      // each pair goes against its edge. Passing the parameter to the edge unchanged would swap
      // the two ends for that one.
      MeshCoedge const* const c = cube.coedges[f][i];
      ExpectNear(c->Evaluate(0.0), c->Inquire_StartVertex()->Inquire_Point(), kTight);
      ExpectNear(c->Evaluate(1.0), c->Inquire_EndVertex()->Inquire_Point(), kTight);
    }
}

TEST(MeshEdgeInterior, InterpolationRunsAlongTheEdgeFromAReversedFirstCoedge)
{
  // A closed tetrahedron whose edge 1 -> 0 was made before the faces, so that the first
  // coedge on it runs from 0 to 1, against it.
  Scene scene;
  EntityList<MeshVertex> const v = scene.Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  MeshEdge* edge = nullptr;
  // Created from v[1] to v[0] before any face exists. The first ring below then uses 0 to 1 and
  // finds this edge instead of making its own, which puts the first coedge on it the wrong way
  // round.
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, v[1], v[0], &edge), Error::No_errors);
  // Each of the six edges appears once in each direction over the four rings. This closes the
  // sheet, so the edge is interior, as the interpolation requires.
  int const rings[4][3] = {{0, 1, 3}, {0, 2, 1}, {1, 2, 3}, {0, 3, 2}};
  for (auto const& r : rings)
  {
    EntityList<MeshVertex> ring;
    for (int k : r)
      ring.Append(v[k]);
    scene.Face(scene.sheet, ring);
  }
  ASSERT_EQ(edge->Inquire_String(), nullptr);
  // An orientation of 1 means the coedge runs against its edge. This is the situation under test,
  // so the test stops here if the build order did not produce it.
  ASSERT_EQ(edge->Inquire_FirstCoedge()->Inquire_Orientation(), 1);
  v[0]->Inquire_AnySurfaceVertexInSheet(scene.sheet)->Assign_Parameter(Vector2D(4, 0));
  v[1]->Inquire_AnySurfaceVertexInSheet(scene.sheet)->Assign_Parameter(Vector2D(0, 8));
  // Edge parameter 0.25 lies a quarter of the way from the edge's start v[1] at (0, 8).
  Vector2D const uv = edge->Interpolate_SurfaceParameters_Interior(0.25);
  // 0.75 * (0, 8) + 0.25 * (4, 0) = (1, 6). Measuring along the reversed coedge instead would give
  // (3, 2).
  EXPECT_NEAR(uv.U(), 1.0, kTight);
  EXPECT_NEAR(uv.V(), 6.0, kTight);
}

TEST(MeshEdgeInterior, InterpolationOfTheCubeEdgesMixesTheirEnds)
{
  {
    MeshCube cube;
    RQ::SurfaceVertex* sv[8];
    for (int k = 0; k < 8; k++)
    {
      sv[k] = cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet);
      ASSERT_NE(sv[k], nullptr);
      // Giving corner k the parameter (k, 2k) lets the result name its own ends: an edge running
      // from corner 2 to corner 1 must give (1.75, 3.5) at 0.25.
      sv[k]->Assign_Parameter(Vector2D(k, 2.0 * k));
      Vector3D n = MeshCube::Corner(k);
      n -= Vector3D(0.5, 0.5, 0.5);
      sv[k]->Assign_Normal(n);
    }
    // Turns a vertex pointer back into its corner number, which is also the U value assigned to it
    // above.
    auto index = [&cube](RQ::Vertex const* v) {
      for (int k = 0; k < 8; k++)
        if (cube.vertices[k] == v)
          return k;
      return -1;
    };
    int reversedFirst = 0;
    for (int f = 0; f < 6; f++)
      for (int i = 0; i < 4; i++)
      {
        MeshEdge const* const edge = MeshEdge::Downcast(cube.coedges[f][i]->Inquire_Edge());
        reversedFirst += edge->Inquire_FirstCoedge()->Inquire_Orientation();
        int const s = index(edge->Inquire_StartVertex()), e = index(edge->Inquire_EndVertex());
        Vector2D const uv = edge->Interpolate_SurfaceParameters_Interior(0.25);
        EXPECT_NEAR(uv.U(), 0.75 * s + 0.25 * e, kTight);
        EXPECT_NEAR(uv.V(), 2.0 * (0.75 * s + 0.25 * e), kTight);
        // The normals (corner - centre) of the two ends, mixed and made unit.
        Vector3D expected = Vector3D::Combine(sv[s]->Inquire_Normal(), 0.75, sv[e]->Inquire_Normal(), 0.25);
        expected.Normalize();
        ExpectNear(edge->Interpolate_Normals_Interior(0.25), expected, kTight);
      }
    // On the cube each edge's first coedge runs with the edge, so this test covers only the
    // forward case. The tetrahedron test above covers the reversed one.
    EXPECT_EQ(reversedFirst, 0);
  }
}

TEST(MeshFaceTriangleCurving, FlatCornersGiveChordGradientsAndAFlatBezierTriangle)
{
  Scene scene;
  MeshFace const* const face = scene.FaceThrough({{0, 0, 1}, {2, 0, 1}, {0, 1, 1}});
  RQ::MeshFaceTriangle tri;
  ASSERT_TRUE(face->Inquire_Triangular(&tri));
  Vector3D const up(0, 0, 1);
  // All three corners get the true face normal, which makes the curved surface coincide with the
  // flat triangle. The gradient and Bézier checks below rely on these normals until they are
  // changed near the end of the test.
  for (MeshCoedge const* c : tri.coedges)
    c->Inquire_StartSurfaceVertex()->Assign_Normal(up);
  for (int k = 0; k < 3; k++)
  {
    SCOPED_TRACE(k);
    // Side k runs from the start of coedge k to the start of coedge k + 1, wrapping from 2 to 0.
    // The gradients at both its ends must equal this unit chord.
    Vector3D chord = tri.coedges[(k + 1) % 3]->Inquire_StartVertex()->Inquire_Point();
    chord -= tri.coedges[k]->Inquire_StartVertex()->Inquire_Point();
    chord.Normalize();
    // The sides of a lone triangle are hard edges: the boundary turns at every corner.
    EXPECT_TRUE(RQ::MeshCoedge_Inquire_CornerVertex(tri.coedges[k]));
    Vector3D g0, g1;
    RQ::MeshFaceTriangle_Compute_EdgeGradients(tri, k, up, up, g0, g1);
    ExpectNear(g0, chord, kTight);
    ExpectNear(g1, chord, kTight);
  }
  // A diagonal of a split quadrilateral curves with the corner normals: a tilted normal
  // turns the gradient to stay perpendicular to it.
  MeshFace const* const square = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  RQ::MeshFaceQuad quad;
  ASSERT_TRUE(square->Inquire_Quadrilateral(nullptr, &quad));
  RQ::MeshFaceTriangle first, second;
  quad.Inquire_Triangles(&up, first, second);
  // The split leaves the diagonal as side 2 of the first triangle. The gradient checks that follow
  // need a side that is not a real edge, because hard edges are handled differently.
  ASSERT_FALSE(RQ::MeshFaceTriangle_Inquire_RealEdge(first, 2));
  Vector3D chord = first.coedges[0]->Inquire_StartVertex()->Inquire_Point();
  chord -= first.coedges[2]->Inquire_StartVertex()->Inquire_Point();
  chord.Normalize();
  Vector3D g0, g1;
  RQ::MeshFaceTriangle_Compute_EdgeGradients(first, 2, up, up, g0, g1);
  ExpectNear(g0, chord, kTight);
  ExpectNear(g1, chord, kTight);
  // Tilts the normal back against the chord. Projecting the chord onto the plane at right angles
  // to it gives the direction 0.8 * chord + 0.4 * up, hence a gradient that still runs forward and
  // has a positive Z.
  Vector3D tilted = Vector3D::Combine(up, 1.0, chord, -0.5);
  tilted.Normalize();
  RQ::MeshFaceTriangle_Compute_EdgeGradients(first, 2, tilted, up, g0, g1);
  EXPECT_NEAR(g0.DotProduct(tilted), 0.0, kTight);
  EXPECT_NEAR(g0.Magnitude(), 1.0, kTight);
  EXPECT_GT(g0.DotProduct(chord), 0.0);
  EXPECT_GT(g0.Z(), 0.0);
  // Only the normal at the start was tilted. The gradient at the far end depends on its own
  // normal, so it remains the chord.
  ExpectNear(g1, chord, kTight);
  RQ::BezierTriangle bezier;
  tri.Create_BezierTriangle(bezier);
  Vector3D point;
  ASSERT_EQ(bezier.Evaluate(Vector3D(0.2, 0.3, 0.5), point), Error::No_errors);
  // Corner weights 0.2, 0.3, 0.5 of (0,0,1), (2,0,1), (0,1,1) on the flat face.
  ExpectNear(point, Vector3D(0.6, 0.5, 1.0), 1e-9);
  // Filled with sevens so that the zero vector must have been written by the failing call.
  Vector3D gradient(7, 7, 7);
  EXPECT_FALSE(RQ::MeshCoedge_Compute_LocalHardEdgeGradient(tri.coedges[0], 4, gradient));
  ExpectNear(gradient, Vector3D(0, 0, 0), 0.0);
  ExpectNear(tri.Compute_AvgVertexNormal(), up, kTight);
  // These changes come last because they alter the corner normals that the checks above depend on.
  tri.coedges[1]->Inquire_StartSurfaceVertex()->Assign_Pole(true);
  tri.coedges[0]->Inquire_StartSurfaceVertex()->Assign_Normal(Vector3D(1, 0, 0));
  tri.coedges[1]->Inquire_StartSurfaceVertex()->Assign_Normal(Vector3D(0, 9, 0));
  // The pole's normal is left out of the average, which stands in for it.
  Vector3D mean(1, 0, 1);
  mean.Normalize();
  ExpectNear(tri.Compute_AvgVertexNormal(), mean, kTight);
  // With no normal passed in, the third axis comes from the corner: at the pole it is the average,
  // while corner 0 below uses its own normal unchanged.
  ExpectNear(tri.Compute_JacobianFrame(1, nullptr).Third(), mean, kTight);
  ExpectNear(tri.Compute_JacobianFrame(0, nullptr).Third(), Vector3D(1, 0, 0), 0.0);
}

TEST(MeshEdgeGeometry, ColinearityAndVertexBendingAngles)
{
  Scene scene;
  MeshVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  MeshVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
  MeshVertex* const straight = scene.Vertex(Vector3D(2, 0, 0));
  MeshVertex* const kink = scene.Vertex(Vector3D(2, 1e-3, 0));
  MeshVertex* const back = scene.Vertex(Vector3D(0.5, 0, 0));
  MeshVertex* const far0 = scene.Vertex(Vector3D(5, 0, 0));
  MeshVertex* const far1 = scene.Vertex(Vector3D(7, 0, 0));
  // EXPECT is used because a googletest ASSERT returns without a value and cannot stand in a
  // lambda that returns the edge. All of these edges are wires, belonging to no string.
  auto edge = [](MeshVertex* s, MeshVertex* e) {
    MeshEdge* made = nullptr;
    EXPECT_EQ(MeshEdge::Op_Create(nullptr, s, e, &made), Error::No_errors);
    return made;
  };
  MeshEdge* const ab = edge(a, b);
  MeshEdge* const bStraight = edge(b, straight);
  MeshEdge* const bKink = edge(b, kink);
  MeshEdge* const bBack = edge(b, back);
  MeshEdge* const apart = edge(far0, far1);
  MeshEdge* const reversed = edge(straight, b);
  struct Case
  {
    char const* name;
    MeshEdge* other;
    // Which end of the other edge lies at the shared vertex: 0 for its start, 1 for its end. The
    // edge made from `straight` to b meets ab with its end, hence 1 in that case.
    unsigned char otherAtEnd;
    bool colinear;
    double angle;
  } const cases[] = {
      {"straight on", bStraight, 0, true, 0.0},
      {"straight on, other reversed", reversed, 1, true, 0.0},
      {"kink", bKink, 0, false, 180.0 - (180.0 - std::atan(1e-3) * 180.0 / M_PI)},
      {"folding back", bBack, 0, false, 180.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Colinear means carrying straight on, not just lying on one line: the edge that folds back
    // over ab is on the same line but must answer false. The kink turns by only atan(1e-3), about
    // 0.057 degrees, and is rejected too.
    EXPECT_EQ(ab->Inquire_Colinear(c.other), c.colinear);
    double angle = -1.0;
    EXPECT_EQ(ab->Compute_VertexBendingAngle(1, c.other, c.otherAtEnd, &angle), Error::No_errors);
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
  // Without a shared vertex the farthest pair of points is the reference.
  EXPECT_TRUE(ab->Inquire_Colinear(apart));
  EXPECT_FALSE(bKink->Inquire_Colinear(apart));
  // A degenerate edge has no direction.
  MeshEdge* const point = edge(b, scene.Vertex(Vector3D(1, 0, 0)));
  double angle = -1.0;
  EXPECT_EQ(ab->Compute_VertexBendingAngle(1, point, 0, &angle), Error::Degenerate_edge);
  // The angle is still written when the call fails, with 180 as its value.
  EXPECT_EQ(angle, 180.0);
  // At a mid-edge vertex the angle is trivially 0, with an information message.
  ASSERT_EQ(b->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(ab->Compute_VertexBendingAngle(1, bStraight, 0, &angle), Error::No_errors);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(log.Texts("info"), std::vector<std::string>{"MeshEdge::Compute_VertexBendingAngle:  Trivially "
                                                        "computing the angle on the interior of a non-linear "
                                                        "Mesh Edge!\n"});
  // The piece of a chain that cannot be an element (its mid-edge vertex has six edges)
  // is unsupported, after the chain walk's message.
  log.Forget();
  // The order of these three calls fixes the order of the expected messages. Each call walks the
  // chain again, so the walk's error appears before each one's own message, six in all.
  ExpectNear(ab->Evaluate(0.5), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(ab->Compute_Length(), 0.0);
  EXPECT_EQ(ab->Inquire_Degree(), 0);
  std::string const walk = "INTERNAL ERROR:  CMeshEdge::MeshEdge_Inquire_ElemType:  Unexpected number of "
                           "non-linear MeshEdges adjacent to non-linear MeshVertex!!\n";
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{walk, "MeshEdge::Evaluate:  Unsupported MeshEdge!\n",
                                                          walk, "MeshEdge::Compute_Length:  Unsupported MeshEdge!\n",
                                                          walk, "MeshEdge::Inquire_Degree:  Unsupported MeshEdge!\n"}));
  // Taking the mark away makes ab an ordinary linear edge again, with degree 1 and its length and
  // centroid measured from its two ends.
  ASSERT_EQ(b->Reset_NonLinearType(), Error::No_errors);
  EXPECT_EQ(ab->Inquire_Degree(), 1);
  EXPECT_DOUBLE_EQ(ab->Compute_Length(), 1.0);
  ExpectNear(ab->Compute_Centroid(), Vector3D(0.5, 0, 0), kTight);
}

// Two squares of side s sharing the edge x = s, the second turned up by `degrees` about
// it: vertices stay within the same-point tolerance of one plane for small s.
struct HingedSquares : Scene
{
  MeshFace* first = nullptr;
  MeshFace* second = nullptr;

  // The second ring starts at a[1] and ends at a[2], so it runs along the shared edge against the
  // first ring. At 0 degrees the two normals are therefore equal, not opposite.
  HingedSquares(double s, double degrees)
  {
    double const t = degrees * M_PI / 180.0;
    EntityList<MeshVertex> a = Vertices({{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}});
    first = Face(sheet, a);
    EntityList<MeshVertex> b;
    b.Append(a[1]);
    b.Append(Vertex(Vector3D(s + s * std::cos(t), 0, s * std::sin(t))));
    b.Append(Vertex(Vector3D(s + s * std::cos(t), s, s * std::sin(t))));
    b.Append(a[2]);
    second = Face(sheet, b);
  }
};

TEST(MeshFaceCoplanar, NormalsMoreThanAboutHalfADegreeApartAreNeverCoplanar)
{
  struct Case
  {
    // Side length, which separates two criteria. At 1e-5 the far side rises by only about 1e-7 at
    // 0.6 degrees, so the normals alone decide; at 1.0 it rises by about 0.0087 at 0.5 degrees, so
    // the distance rules it out.
    double size;
    double degrees;
    bool coplanar;
  } const cases[] = {
      {1e-5, 0.0, true}, {1e-5, 0.5, true}, {1e-5, 0.6, false}, {1.0, 0.5, false}, {1.0, 0.0, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.degrees);
    HingedSquares scene(c.size, c.degrees);
    // Installed after the squares are built, so it records only what the coplanarity test reports.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(scene.first->Inquire_Coplanar(scene.second), c.coplanar);
    std::vector<std::string> const debug = log.Texts("debug");
    // The last debug message is the verdict, and it must say PASSED exactly when the answer is
    // true.
    EXPECT_EQ(!debug.empty() && debug.back() == "                             PASSED\n", c.coplanar);
  }
  // Coplanar but facing the other way: never coplanar.
  Scene scene;
  MeshFace const* const up = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  MeshFace const* const down = scene.FaceThrough({{2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 0, 0}});
  MeshFace const* const apart = scene.FaceThrough({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
  EXPECT_FALSE(up->Inquire_Coplanar(down));
  // Coplanar faces need not touch: these two are a unit apart and share no vertices.
  EXPECT_TRUE(up->Inquire_Coplanar(apart));
  RQTest::RecordingErrorHandler log;
  up->Inquire_Coplanar(apart);
  std::vector<std::string> const debug = log.Texts("debug");
  ASSERT_EQ(debug.size(), 2u);
  // rfind with position 0 matches only at the start of the text. The details come in the first
  // message, the verdict in the second.
  EXPECT_EQ(debug[0].rfind("MeshFace::Inquire_Coplanar:  Orig1 =\n\t", 0), 0u);
  EXPECT_NE(debug[0].find("                             Angle12 = \t0\n"), std::string::npos);
}

TEST(MeshFaceRecords, TriangleAndQuadrilateralTestsAndTheQuadSplit)
{
  Scene scene;
  MeshFace const* const triangle = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Convex but irregular, with an area of 6.5, so neither diagonal is favoured by symmetry. The
  // signed area checks below need this convexity, as either diagonal then leaves two positive
  // halves.
  MeshFace const* const quad = scene.FaceThrough({{0, 0, 1}, {4, 0, 1}, {3, 1, 1}, {0, 3, 1}});
  MeshFace const* const pentagon = scene.FaceThrough({{0, 0, 2}, {1, 0, 2}, {2, 1, 2}, {1, 2, 2}, {0, 1, 2}});
  RQ::MeshFaceTriangle tri;
  RQ::MeshFaceQuad q;
  EXPECT_TRUE(triangle->Inquire_Triangular(&tri));
  EXPECT_FALSE(triangle->Inquire_Quadrilateral(nullptr, &q));
  EXPECT_FALSE(quad->Inquire_Triangular(&tri));
  EXPECT_TRUE(quad->Inquire_Quadrilateral(nullptr, &q));
  EXPECT_FALSE(pentagon->Inquire_Triangular(&tri));
  EXPECT_FALSE(pentagon->Inquire_Quadrilateral(nullptr, &q));
  // Filled again because the failing queries above were handed the same record. The text checks at
  // the end of the test read this triangle as well.
  ASSERT_TRUE(triangle->Inquire_Triangular(&tri));
  for (int k = 0; k < 3; k++)
    EXPECT_TRUE(RQ::MeshFaceTriangle_Inquire_RealEdge(tri, k)) << k;

  ASSERT_TRUE(quad->Inquire_Quadrilateral(nullptr, &q));
  Vector3D const up(0, 0, 1);
  // The split has to satisfy the same rules with and without a given normal. Which diagonal is
  // taken is left open.
  for (Vector3D const* normal : {static_cast<Vector3D const*>(nullptr), &up})
  {
    RQ::MeshFaceTriangle first, second;
    q.Inquire_Triangles(normal, first, second);
    // The two triangles share a diagonal and cover the four coedges between them.
    EXPECT_EQ(first.coedges[2], second.coedges[0]);
    EXPECT_EQ(second.coedges[2], first.coedges[0]);
    std::vector<MeshCoedge const*> covered = {first.coedges[0], first.coedges[1], first.coedges[2],
                                              second.coedges[1]};
    for (MeshCoedge const* c : q.coedges)
      EXPECT_EQ(std::count(covered.begin(), covered.end(), c), 1);
    // Both halves keep the quadrilateral's orientation and together cover it.
    auto area = [](RQ::MeshFaceTriangle const& t) {
      Vector3D const p0 = t.coedges[0]->Inquire_StartVertex()->Inquire_Point();
      Vector3D p1 = t.coedges[1]->Inquire_StartVertex()->Inquire_Point();
      Vector3D p2 = t.coedges[2]->Inquire_StartVertex()->Inquire_Point();
      p1 -= p0;
      p2 -= p0;
      return 0.5 * p1.CrossProduct(p2).Z();
    };
    EXPECT_NEAR(area(first) + area(second), quad->Compute_Area(), kTight);
    EXPECT_GT(area(first), 0.0);
    EXPECT_GT(area(second), 0.0);
    // A diagonal side of a triangle of the split is no real edge.
    EXPECT_TRUE(RQ::MeshFaceTriangle_Inquire_RealEdge(first, 0));
    EXPECT_FALSE(RQ::MeshFaceTriangle_Inquire_RealEdge(first, 2));
  }
  // The std::string copies the characters while the returned text object still exists, so nothing
  // points into it afterwards.
  std::string const text = q.ToCharString().ConstData();
  EXPECT_EQ(text.rfind("MeshFaceQuad:  (", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
  std::string const triText = tri.ToCharString().ConstData();
  EXPECT_EQ(triText.rfind("MeshFaceTriangle:\n\t[", 0), 0u);
  size_t slashes = 0;
  // Counts the "/(" separators, one for each of the three corners. The search resumes one
  // character after the last hit.
  for (size_t at = triText.find("/("); at != std::string::npos; at = triText.find("/(", at + 1))
    slashes++;
  EXPECT_EQ(slashes, 3u);
  EXPECT_EQ(std::count(triText.begin(), triText.end(), '\t'), 3);
  EXPECT_EQ(triText.substr(triText.size() - 2), "]\n");
}

// Has the signature that the range evaluators take as a function pointer. It keeps the sign, so an
// inverted corner would pull the lower end of a range below zero.
double Signed(RQ::GeneralFrame const& frame)
{
  return Determinant(frame);
}

TEST(MeshFaceJacobian, CornerFramesAndTheirRange)
{
  Scene scene;
  MeshFace const* const quad = scene.FaceThrough({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  Vector3D const up(0, 0, 1);
  RQ::Interval const range = quad->Evaluate_VertexJacobianRange(&Signed, true, &up);
  // Every corner of a 2 x 1 rectangle has |first x second| = 2 along +z.
  EXPECT_NEAR(range.Min(), 2.0, kTight);
  EXPECT_NEAR(range.Max(), 2.0, kTight);
  RQ::MeshFaceQuad q;
  ASSERT_TRUE(quad->Inquire_Quadrilateral(nullptr, &q));
  RQ::Interval const recordRange = q.Evaluate_VertexJacobianRange(&Signed, &up);
  EXPECT_NEAR(recordRange.Min(), 2.0, kTight);
  EXPECT_NEAR(recordRange.Max(), 2.0, kTight);
  MeshFace const* const triangle = scene.FaceThrough({{0, 0, 3}, {1, 0, 3}, {0, 2, 3}});
  RQ::Interval const triRange = triangle->Evaluate_VertexJacobianRange(&Signed, false, &up);
  // The legs of 1 and 2 at the right angle give 2. The other corners give the same, since for
  // every corner of a triangle the cross product is twice the area.
  EXPECT_NEAR(triRange.Min(), 2.0, kTight);
  EXPECT_NEAR(triRange.Max(), 2.0, kTight);

  RQ::GeneralFrame frame;
  MeshVertex* const second = MeshVertex::Downcast(CoedgeAt(quad, Vector3D(2, 0, 0))->Inquire_StartVertex());
  EXPECT_EQ(quad->Compute_VertexJacobianFrame(second, &up, frame), Error::No_errors);
  ExpectNear(frame.Origin(), Vector3D(2, 0, 0), kTight);
  // First points to the next corner, (2,1,0) - (2,0,0), and Second to the previous one, (0,0,0) -
  // (2,0,0). Neither is normalised, so the determinant carries the size of the face.
  ExpectNear(frame.First(), Vector3D(0, 1, 0), kTight);
  ExpectNear(frame.Second(), Vector3D(-2, 0, 0), kTight);
  // A vertex of another face: the unit frame and 2088.
  EntityList<RQ::Vertex> others;
  triangle->Inquire_Vertices(&others, nullptr);
  // The frame still holds the corner computed just above, so the checks below show that the
  // failing call overwrites it with the unit frame.
  EXPECT_EQ(quad->Compute_VertexJacobianFrame(MeshVertex::Downcast(others[0]), &up, frame), Error::Invalid_entity);
  ExpectNear(frame.Origin(), Vector3D(0, 0, 0), 0.0);
  ExpectNear(frame.First(), Vector3D(1, 0, 0), 0.0);
  ExpectNear(frame.Third(), Vector3D(0, 0, 1), 0.0);
  // A mid-edge corner: 3074 and the unit frame.
  ASSERT_EQ(second->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  EXPECT_EQ(CoedgeFrom(quad, second)->Compute_StartJacobianFrame(&up, frame), Error::Invalid_topology);
  ExpectNear(frame.Origin(), Vector3D(0, 0, 0), 0.0);
  ExpectNear(frame.Second(), Vector3D(0, 1, 0), 0.0);
  ASSERT_EQ(second->Reset_NonLinearType(), Error::No_errors);
}

TEST(MeshStringDegree, TheFirstEdgeDecidesWhenItCan)
{
  for (bool firstIsPiece : {false, true})
  {
    SCOPED_TRACE(firstIsPiece ? "first edge a piece" : "first edge linear");
    Scene scene;
    RQ::MeshString* string = nullptr;
    ASSERT_EQ(RQ::MeshString::Op_Create(scene.model, &string), Error::No_errors);
    // A string without edges has degree 0, and so does the model that holds nothing else.
    EXPECT_EQ(string->Inquire_Degree(), 0);
    EXPECT_EQ(scene.model->Inquire_Degree(), 0);
    EntityList<MeshVertex> path = scene.Vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    for (int i = 0; i < 3; i++)
    {
      MeshEdge* edge = nullptr;
      ASSERT_EQ(MeshEdge::Op_Create(string, path[i], path[i + 1], &edge), Error::No_errors);
    }
    RQ::Edge const* const first = string->Inquire_FirstEdge();
    ASSERT_NE(first, nullptr);
    // Marking the first edge's start makes it a piece; marking a path end off the first
    // edge makes only a later edge one.
    bool const touchesStart = first->Inquire_StartVertex() == path[0] || first->Inquire_EndVertex() == path[0];
    MeshVertex* const marked =
        firstIsPiece ? MeshVertex::Downcast(first->Inquire_StartVertex()) : (touchesStart ? path[3] : path[0]);
    ASSERT_EQ(marked->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
    RQTest::RecordingErrorHandler log;
    // The degree is 1 either way. A linear first edge answers at once without an error; if it is a
    // piece, it reports an error and a later edge supplies the answer.
    EXPECT_EQ(string->Inquire_Degree(), 1);
    EXPECT_EQ(log.Texts("error").empty(), !firstIsPiece);
    // Linear edges count 1 each; the pieces cannot be measured here.
    double linear = 0.0;
    // An edge is a piece if either of its ends is marked. Marking an end of the path leaves two
    // linear edges, marking an inner vertex leaves one, so the expected length follows the vertex
    // that was chosen.
    for (int i = 0; i < 3; i++)
      linear += path[i] != marked && path[i + 1] != marked ? 1.0 : 0.0;
    EXPECT_DOUBLE_EQ(string->Compute_Length(), linear);
  }
}

TEST(MeshTransform, MirrorsAndSingularTransformsReverseEveryLoop)
{
  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
    // Whether the loops turn round: false for the rotation, whose determinant is 1, and true for
    // the mirror at -1 and for the flattening at 0.
    bool reverses;
  } const cases[] = {
      {"rotation", RQ::TransformMatrix::Rotation(90.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0)), false},
      {"mirror", RQ::TransformMatrix::Reflection(Vector3D(1, 0, 0), Vector3D(0, 0, 0)), true},
      {"flattening", RQ::TransformMatrix::NonUniformScale(0.0, Vector3D(0, 1, 0), Vector3D(0, 0, 0)), true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Scene scene;
    MeshFace* const face = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EntityList<MeshVertex> hole = scene.Vertices({{0.25, 0.25, 0}, {0.25, 0.75, 0}, {0.75, 0.75, 0}, {0.75, 0.25, 0}});
    MeshLoop* holeLoop = nullptr;
    ASSERT_EQ(MeshLoop::Op_Create(face, false, &hole, nullptr, &holeLoop, nullptr), Error::No_errors);
    // Recorded before the transform. The vertices are moved, not replaced, so the same pointers
    // can be compared afterwards.
    std::vector<RQ::Vertex*> const outerBefore = LoopVertices(face->Inquire_FirstLoop());
    std::vector<RQ::Vertex*> const holeBefore = LoopVertices(holeLoop);
    ASSERT_EQ(scene.model->Apply_Transform(c.matrix), Error::No_errors);
    for (auto [loop, before] : {std::make_pair(face->Inquire_FirstLoop(), outerBefore),
                                std::make_pair(static_cast<RQ::Loop*>(holeLoop), holeBefore)})
    {
      std::vector<RQ::Vertex*> after = LoopVertices(loop);
      ASSERT_EQ(after.size(), before.size());
      // The same ring, read the other way round when reversed.
      std::vector<RQ::Vertex*> expected = before;
      if (c.reverses)
        std::reverse(expected.begin(), expected.end());
      // Reversing may leave a different coedge first in the loop. Rotating the new ring to begin
      // at the expected vertex makes the comparison depend only on the cyclic order.
      auto const at = std::find(after.begin(), after.end(), expected[0]);
      ASSERT_NE(at, after.end());
      std::rotate(after.begin(), at, after.end());
      EXPECT_EQ(after, expected);
    }
    // The flattened face has collapsed onto a line and has no plane to measure about, so only the
    // rotation and the mirror are checked. Their area is 1 - 0.5 * 0.5 = 0.75.
    if (!c.reverses || std::string(c.name) == "mirror")
    {
      // The outer loop keeps a positive area about the recomputed normal.
      EXPECT_EQ(face->Compute_Plane(), Error::No_errors);
      EXPECT_NEAR(face->Compute_Area(), 0.75, 1e-12);
    }
  }
}

TEST(MeshOutOfDomain, SentinelAnswersInsteadOfNullReads)
{
  Scene scene;
  MeshVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  MeshVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
  MeshEdge* wire = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(nullptr, a, b, &wire), Error::No_errors);
  RQ::MeshString* string = nullptr;
  ASSERT_EQ(RQ::MeshString::Op_Create(scene.model, &string), Error::No_errors);
  MeshEdge* stringEdge = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(string, scene.Vertex(Vector3D(0, 2, 0)), scene.Vertex(Vector3D(1, 2, 0)),
                                &stringEdge),
            Error::No_errors);
  for (MeshEdge const* edge : {static_cast<MeshEdge const*>(wire), static_cast<MeshEdge const*>(stringEdge)})
  {
    RQTest::RecordingErrorHandler log;
    Vector2D const uv = edge->Interpolate_SurfaceParameters_Interior(0.5);
    // Both components are set to minus infinity, a value no real surface parameter takes, so
    // callers can recognise the failed interpolation. The normal comes back as the zero vector.
    EXPECT_EQ(uv.U(), -RQ::Tolerance::Infinity);
    EXPECT_EQ(uv.V(), -RQ::Tolerance::Infinity);
    ExpectNear(edge->Interpolate_Normals_Interior(0.5), Vector3D(0, 0, 0), 0.0);
    // One message per call and in call order, the same for an edge in no string and for an edge in
    // a string.
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{
                  "MeshEdge::Interpolate_SurfaceParameters_Interior:  MeshEdge must be in Sheet interior!\n",
                  "MeshEdge::Interpolate_Normals_Interior:  MeshEdge must be in Sheet interior!\n"}));
  }

  MeshFace* const square = scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  MeshFace* bare = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &bare, nullptr), Error::No_errors);
  MeshFace* singular = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &singular, nullptr), Error::No_errors);
  MeshLoop* point = nullptr;
  // The second kind of face without a coedge: it does have a loop, but that loop is a single
  // vertex. Such a face must give the same answers as the one with no loops.
  ASSERT_EQ(MeshLoop::Op_CreateSingular(singular, scene.Vertex(Vector3D(0.5, 0.5, 0)), &point), Error::No_errors);
  for (MeshFace const* outside : {bare, singular})
  {
    EXPECT_FALSE(square->Inquire_Coplanar(outside));
    // Asked from both sides, because either the receiver or the argument may be the face without a
    // plane.
    EXPECT_FALSE(outside->Inquire_Coplanar(square));
    EXPECT_EQ(outside->Inquire_Degree(), 0);
    EXPECT_EQ(outside->Inquire_AnyCoedge(), nullptr);
    EXPECT_EQ(outside->Compute_Plane(), Error::Degenerate_face);
  }
  EXPECT_FALSE(square->Inquire_Coplanar(nullptr));
  RQ::IntervalVector3D box;
  // Unlike a face with no loops, a single-vertex loop does have an extent: a box shrunk to its
  // point.
  EXPECT_EQ(point->Inquire_ExtentBox(box), Error::No_errors);
  ExpectNear(box.Min(), Vector3D(0.5, 0.5, 0), 0.0);
  EXPECT_EQ(point->Compute_Area(), 0.0);
  ASSERT_EQ(square->Compute_Plane(), Error::No_errors);
  RQ::UnparameterizedPlane const plane = PlaneOf(square);
  EXPECT_EQ(RQ::Loop_Compute_DistanceToPlane(point, &plane), 0.0);

  // A corner whose surface vertex has lost its owner cannot be read.
  MeshCoedge* const corner = MeshCoedge::Downcast(square->Inquire_AnyCoedge());
  ASSERT_NE(corner->Inquire_StartSurfaceVertex(), nullptr);
  // Kept so that the link can be put back before the second call, which needs a corner that can be
  // read.
  RQ::Topology* const owner = corner->Inquire_StartSurfaceVertex()->Inquire_Owner();
  corner->Inquire_StartSurfaceVertex()->Assign_Owner(nullptr);
  RQ::GeneralFrame frame;
  EXPECT_EQ(corner->Compute_StartJacobianFrame(nullptr, frame), Error::Invalid_entity);
  ExpectNear(frame.First(), Vector3D(1, 0, 0), 0.0);
  corner->Inquire_StartSurfaceVertex()->Assign_Owner(owner);
  // At this corner of the unit square the real spokes happen to equal the first two axes of the
  // unit frame, so it is the result code that shows the frame was truly computed.
  EXPECT_EQ(corner->Compute_StartJacobianFrame(nullptr, frame), Error::No_errors);
  ExpectNear(frame.First(), Vector3D(1, 0, 0), kTight);
  ExpectNear(frame.Second(), Vector3D(0, 1, 0), kTight);
}

} // namespace
