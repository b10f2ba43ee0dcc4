// Tests of mesh face evaluation at face parameters: barycentric parameters on a triangular
// face (corners, normals, interpolated surface-vertex data), triangle-encoded parameters on
// a quadrilateral and a pentagon (the point of the indexed triangle of the face's
// triangulation, nothing beyond the last triangle), and the messages for parameters no
// branch can read and for partials per triangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Array;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshFace;
using RQ::MeshFaceTriangle;
using RQ::MeshVertex;
using RQ::Vector2D;
using RQ::Vector3D;

using Points = std::vector<Vector3D>;

void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

void ExpectNear(Vector2D const& actual, Vector2D const& expected, double tol)
{
  EXPECT_NEAR(actual.U(), expected.U(), tol);
  EXPECT_NEAR(actual.V(), expected.V(), tol);
}

Vector3D P(MeshCoedge const* c)
{
  return c->Inquire_StartVertex()->Inquire_Point();
}

// One face through the points in an open sheet whose both sides face the outside.
struct OneFace : RQTest::MeshTestModel
{
  MeshFace* face = nullptr;

  explicit OneFace(Points const& ring)
  {
    EXPECT_EQ(inside->Inquire_Region()->Op_Kill(), Error::No_errors);
    inside = nullptr;
    RQ::MeshShell* shells[2] = {outside, outside};
    RQ::MeshSheet* sheet = nullptr;
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    EntityList<MeshVertex> vertices;
    for (Vector3D const& p : ring)
      vertices.Append(Vertex(p));
    face = Face(sheet, vertices);
  }
};

// A triangle at (0, 0), (1, 0), (0, 1) (lifted to z = 2): its corners at the unit
// parameters, the barycentric mix inside, the plane's normal, and the interpolated normals
// and surface parameters of its surface vertices.
TEST(MeshFaceEvaluate, TriangularFacesReadBarycentricParameters)
{
  OneFace scene({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}});
  MeshFaceTriangle corners;
  ASSERT_TRUE(scene.face->Inquire_Triangular(&corners));
  Vector3D const normals[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  Vector2D const parameters[3] = {{0, 0}, {4, 0}, {0, 8}};
  for (int k = 0; k < 3; k++)
  {
    RQ::SurfaceVertex* const sv = const_cast<RQ::SurfaceVertex*>(corners.coedges[k]->Inquire_StartSurfaceVertex());
    ASSERT_NE(sv, nullptr);
    sv->Assign_Normal(normals[k]);
    sv->Assign_Parameter(parameters[k]);
  }
  struct Case
  {
    Vector2D uv;
    Vector3D point;
    Vector3D normal; // before normalisation
    Vector2D parameter;
  };
  std::vector<Case> const cases = {
    {{0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0}},
    {{1, 0}, {1, 0, 2}, {1, 0, 1}, {4, 0}},
    {{0, 1}, {0, 1, 2}, {0, 1, 1}, {0, 8}},
    {{0.25, 0.5}, {0.25, 0.5, 2}, {0.25, 0.5, 1}, {1, 4}},
  };
  RQTest::RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.uv.ToCharString().ConstData());
    ExpectNear(scene.face->Evaluate(c.uv), c.point, 1e-15);
    ExpectNear(scene.face->Evaluate_Normal(c.uv), Vector3D(0, 0, 1), 1e-15);
    Vector3D unit = c.normal;
    unit /= unit.Magnitude();
    ExpectNear(scene.face->Interpolate_Normals(c.uv), unit, 1e-15);
    ExpectNear(scene.face->Interpolate_SurfaceParameters(c.uv), c.parameter, 1e-15);
  }
  // The corners are the triangle's own corners in order.
  for (int k = 0; k < 3; k++)
    ExpectNear(scene.face->Evaluate(cases[k].uv), P(corners.coedges[k]), 0.0);
  EXPECT_TRUE(log.Messages().empty());
}

// Triangle-encoded parameters (u, v + 2(i + 1)) give the point of triangle i of the face's
// triangulation at the local parameter, its normal, and its corners' interpolated data; an
// index at or beyond the triangle count gives zero silently.
TEST(MeshFaceEvaluate, EncodedParametersReadTheIndexedTriangle)
{
  struct Case
  {
    char const* name;
    Points ring;
  };
  std::vector<Case> const cases = {
    {"convex quadrilateral", {{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {0, 1.5, 0}}},
    {"pentagon", {{0, 0, 1}, {2, 0, 1}, {3, 1, 1}, {1, 2, 1}, {-1, 1, 1}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    OneFace scene(c.ring);
    // Surface vertex at (x, y, z): normal (x, y, 1), parameter (x, y); linear data, so the
    // interpolation at a point p gives (p.x, p.y, 1) normalised and (p.x, p.y).
    EntityList<RQ::Coedge> ring;
    scene.face->Inquire_FirstLoop()->Inquire_Coedges(&ring, nullptr);
    for (int k = 0; k < ring.Size(); k++)
    {
      MeshCoedge const* const c = MeshCoedge::Downcast(ring[k]);
      RQ::SurfaceVertex* const sv = const_cast<RQ::SurfaceVertex*>(c->Inquire_StartSurfaceVertex());
      ASSERT_NE(sv, nullptr);
      sv->Assign_Normal(Vector3D(P(c).X(), P(c).Y(), 1));
      sv->Assign_Parameter(Vector2D(P(c).X(), P(c).Y()));
    }
    Array<MeshFaceTriangle> triangles;
    ASSERT_EQ(scene.face->Inquire_Triangles(&triangles), Error::No_errors);
    ASSERT_EQ(triangles.Size(), static_cast<int>(c.ring.size()) - 2);
    RQTest::RecordingErrorHandler log;
    Vector2D const local(0.25, 0.5);
    for (int i = 0; i < triangles.Size(); i++)
    {
      SCOPED_TRACE(i);
      MeshFaceTriangle const& t = triangles[i];
      Vector3D expected = P(t.coedges[0]);
      expected *= 0.25;
      Vector3D b = P(t.coedges[1]);
      b *= 0.25;
      Vector3D d = P(t.coedges[2]);
      d *= 0.5;
      expected += b;
      expected += d;
      Vector2D const uv = scene.face->Compute_GlobalMeshFaceTriangleParameter(i, local);
      ExpectNear(scene.face->Evaluate(uv), expected, 1e-14);
      ExpectNear(scene.face->Evaluate_Normal(uv), Vector3D(0, 0, 1), 1e-14);
      Vector3D normal(expected.X(), expected.Y(), 1);
      normal /= normal.Magnitude();
      ExpectNear(scene.face->Interpolate_Normals(uv), normal, 1e-14);
      ExpectNear(scene.face->Interpolate_SurfaceParameters(uv), Vector2D(expected.X(), expected.Y()), 1e-14);
    }
    Vector2D const beyond = scene.face->Compute_GlobalMeshFaceTriangleParameter(triangles.Size(), local);
    ExpectNear(scene.face->Evaluate(beyond), Vector3D(0, 0, 0), 0.0);
    ExpectNear(scene.face->Evaluate_Normal(beyond), Vector3D(0, 0, 0), 0.0);
    ExpectNear(scene.face->Interpolate_Normals(beyond), Vector3D(0, 0, 0), 0.0);
    ExpectNear(scene.face->Interpolate_SurfaceParameters(beyond), Vector2D(0, 0), 0.0);
    EXPECT_TRUE(log.Messages().empty());
  }
}

// On a pentagon a parameter with v below 1.5 is neither encoded nor barycentric: each
// operation logs its message with the parameter and answers zero. Partials are refused per
// triangle with their own message.
TEST(MeshFaceEvaluate, UnreadableParametersAndPartialsPerTriangleAreReported)
{
  OneFace scene({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}});
  Vector2D const uv(0.25, 0.5);
  std::string const text = uv.ToCharString().ConstData();
  RQTest::RecordingErrorHandler log;
  ExpectNear(scene.face->Evaluate(uv), Vector3D(0, 0, 0), 0.0);
  ExpectNear(scene.face->Evaluate_Normal(uv), Vector3D(0, 0, 0), 0.0);
  ExpectNear(scene.face->Interpolate_Normals(uv), Vector3D(0, 0, 0), 0.0);
  ExpectNear(scene.face->Interpolate_SurfaceParameters(uv), Vector2D(0, 0), 0.0);
  Vector3D partials[2] = {{1, 1, 1}, {1, 1, 1}};
  scene.face->Evaluate_Partials(uv, partials);
  ExpectNear(partials[0], Vector3D(0, 0, 0), 0.0);
  ExpectNear(partials[1], Vector3D(0, 0, 0), 0.0);
  std::vector<std::string> expected;
  for (char const* operation :
       {"Evaluate", "Evaluate_Normal", "Interpolate_Normals", "Interpolate_SurfaceParameters", "Evaluate_Partials"})
    expected.push_back(std::string("MeshFace::") + operation + ":  Cannot determine encoding of uv = " + text + "!\n");
  EXPECT_EQ(log.Texts("error"), expected);

  log.Forget();
  partials[0] = partials[1] = Vector3D(1, 1, 1);
  scene.face->Evaluate_Partials(scene.face->Compute_GlobalMeshFaceTriangleParameter(0, uv), partials);
  ExpectNear(partials[0], Vector3D(0, 0, 0), 0.0);
  ExpectNear(partials[1], Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"MeshFace::Evaluate_Partials:  Cannot evaluate partials on a "
                                                         "per-MeshFaceTriangle basis!\n"});
}

} // namespace
