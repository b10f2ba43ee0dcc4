// Shell normals at hits on mesh sheets, through the point classifier and the mesh
// projection table: the corner vertex a hit coincides with (a mid-edge vertex never
// counts), the face normal for each of the sheet's shells and the corner angle at a
// vertex, for uncompressed sheets (the mesh face hit) and compressed ones (the face
// element the sheet parameter encodes), and the angle-weighted normals at a cube corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/curved/MeshProjectionServices.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/cmesh/MeshFaceScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::EntityList;
using RQ::Error;
using RQ::IsectProjPoint;
using RQ::Shell;
using RQ::Vector2D;
using RQ::Vector3D;
using Classifier = ProjectionBSPTreePointClassifier;

namespace
{

Vector3D Unit(double x, double y, double z)
{
  Vector3D v(x, y, z);
  v.Normalize();
  return v;
}

// The vector comes in by value, so the caller's one is left alone. A factor of 0 gives the zero
// vector, which the tests expect where no normal can be given.
Vector3D Scaled(Vector3D v, double factor)
{
  v *= factor;
  return v;
}

// One distance bounds the error of all three components together, and a failure prints both
// vectors.
void Expect_Near(Vector3D const& actual, Vector3D const& expected)
{
  EXPECT_NEAR(actual.Distance(expected), 0.0, 1e-12) << actual.ToCharString().ConstData() << " against "
                                                     << expected.ToCharString().ConstData();
}

// Builds by hand what a projection would return: end1 is the place found on the entity with its
// parameters, end2 the point projected. Both points must be set before the distance is computed
// from them. For a compressed sheet the callers pass a null subEntity, as there is no mesh face to
// name.
IsectProjPoint Hit(RQ::Entity const* entity, RQ::Entity const* subEntity, Vector3D const& point, Vector2D const& uv,
                   Vector3D const& query)
{
  IsectProjPoint hit;
  hit.end1.entity = entity;
  hit.end1.subEntity = subEntity;
  hit.end1.P = point;
  hit.end1.s[0] = uv.U();
  hit.end1.s[1] = uv.V();
  hit.end2.P = query;
  hit.Compute_Distance();
  return hit;
}

// The outward normal of a face of the unit cube, from its centroid.
Vector3D Outward(Vector3D centroid)
{
  // A face centroid lies half a unit from the cube's centre, so doubling the offset gives unit
  // length: the bottom's (0.5, 0.5, 0) becomes (0, 0, -0.5) and then (0, 0, -1).
  centroid -= Vector3D(0.5, 0.5, 0.5);
  return Scaled(centroid, 2.0);
}

// The mesh vertex of the cube at a corner point.
RQ::MeshVertex* Corner_At(RQTest::MeshCube const& cube, Vector3D const& point)
{
  // The match is exact, without a tolerance, so a caller must pass the corner's very coordinates.
  for (RQ::MeshVertex* vertex : cube.vertices)
    if (vertex->Inquire_Point().Distance(point) == 0.0)
      return vertex;
  // FAIL() cannot be used in a function that returns a value, so the failure is recorded and the
  // caller goes on with a null vertex.
  ADD_FAILURE() << "no corner there";
  return nullptr;
}

// The normal listed for a shell (failing when it is missing).
Vector3D Normal_For(EntityList<Shell> const& shells, RQ::Array<Vector3D> const& normals, Shell const* shell)
{
  // The two lists are parallel, normals[i] belonging to shells[i]. A difference in size is
  // reported, and the loop still stays within the shorter one.
  EXPECT_EQ(shells.Size(), normals.Size());
  for (int i = 0; i < shells.Size() && i < normals.Size(); i++)
    if (shells[i] == shell)
      return normals[i];
  // The zero vector also fails the caller's comparison with a unit normal.
  ADD_FAILURE() << "shell not listed";
  return Vector3D(0.0, 0.0, 0.0);
}

} // namespace

// ---- Uncompressed sheets ----

TEST(MeshSheetShellNormal, AFaceHitTurnsTheFaceNormalTowardsTheShellAskedFor)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  // A square in a sheet of its own with the outside on both sides, above the cube.
  RQ::MeshSheet* const open = cube.OpenSheet();
  RQ::EntityList<RQ::MeshVertex> ring;
  for (Vector3D const& p : {Vector3D(0, 0, 2), Vector3D(1, 0, 2), Vector3D(1, 1, 2), Vector3D(0, 1, 2)})
    ring.Append(cube.Vertex(p));
  // The ring runs counter-clockwise seen from above, so the square's normal is (0, 0, 1), the
  // value taken as `outward` for it below.
  RQ::MeshFace* const square = cube.Face(open, ring);
  RQTest::MeshTestModel const foreign;
  // `sign` multiplies the outward normal to give the expected one; 0 stands for a zero normal.
  struct Case
  {
    char const* name;
    bool openSquare;
    Shell const* shell;
    double sign;
    Error code;
  };
  // The outside shell gets the outward normal and the inside shell its reverse. A shell that
  // bounds neither side is an error with a zero normal, while one shell on both sides also gives a
  // zero normal but counts as success, so the code has to be looked at to tell the two apart.
  Case const cases[] = {{"outside", false, cube.outside, 1.0, Error::No_errors},
                        {"inside", false, cube.inside, -1.0, Error::No_errors},
                        {"another model's shell", false, foreign.inside, 0.0, Error::Invalid_entity},
                        {"no shell", false, nullptr, 0.0, Error::Invalid_entity},
                        {"both sides one shell", true, cube.outside, 0.0, Error::No_errors}};
  for (Case const& c : cases)
    for (int f = 0; f < (c.openSquare ? 1 : 6); f++)
    {
      SCOPED_TRACE(std::string(c.name) + " face " + std::to_string(f));
      RQ::MeshFace const* const face = c.openSquare ? square : cube.faces[f];
      Vector3D const centroid = face->Compute_Centroid();
      Vector3D const outward = c.openSquare ? Vector3D(0, 0, 1) : Outward(centroid);
      // The parameter names a place in the face's triangle 0 and need not be that of the centroid:
      // the face is flat, so its normal is the same all over.
      IsectProjPoint const hit =
        Hit(face->Inquire_Sheet(), face, centroid, face->Compute_GlobalMeshFaceTriangleParameter(0, Vector2D(0.25, 0.25)),
            centroid);
      RQTest::RecordingErrorHandler log;
      // Neither start value is an expected normal or angle. The normal must be overwritten even
      // when the call fails, whereas the angle must stay at 7 because no vertex is passed.
      Vector3D normal(9, 9, 9);
      double angle = 7.0;
      EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, c.shell, nullptr, normal, &angle), c.code);
      Expect_Near(normal, Scaled(outward, c.sign));
      EXPECT_EQ(angle, 7.0);
      // An unsuitable shell is reported by the returned code alone, without a message.
      EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(MeshSheetShellNormal, AVertexGivesTheFaceCornerAngle)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  RQ::MeshFace const* const face = cube.faces[0]; // the bottom, through corners 0, 3, 2, 1
  IsectProjPoint const hit = Hit(cube.sheet, face, Vector3D(0, 0, 0),
                                 face->Compute_GlobalMeshFaceTriangleParameter(0, Vector2D(0, 0)), Vector3D(0, 0, -1));
  struct Case
  {
    char const* name;
    RQ::Vertex const* vertex;
    Error code;
    double angle;
  };
  // The vertex asked about need not be the one at the hit, which stays at corner 0 throughout. A
  // square has 90 degrees at each corner; a vertex that is not on the face gives -180 along with
  // the error.
  Case const cases[] = {{"corner of the face", cube.vertices[0], Error::No_errors, 90.0},
                        {"opposite corner", cube.vertices[2], Error::No_errors, 90.0},
                        {"corner of another face", cube.vertices[6], Error::Invalid_entity, -180.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D normal;
    double angle = 7.0;
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, cube.inside, c.vertex, normal, &angle), c.code);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    // Checked for the failing case too: the normal for the inside shell, up from the bottom face,
    // is delivered even when the corner angle is not.
    Expect_Near(normal, Vector3D(0, 0, 1));
  }
}

TEST(MeshSheetShellNormal, OnlyCornerVerticesCountAsHitVertices)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  std::vector<RQ::MeshVertex*> made;
  RQ::MeshFace* const face = scene.Face(RQTest::QuadraticTriangle(), 0, {}, &made);
  ASSERT_EQ(made.size(), 6u);
  // Half the tolerance keeps both kinds of offset clear of the limit: (near, near) is about 0.71
  // tolerances from its corner and counts, 3 * near is 1.5 tolerances away and does not.
  double const near = 0.5 * RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    Vector3D point;
    RQ::Vertex const* expected;
  };
  // The ring runs corner, mid-edge, corner, mid-edge, corner, mid-edge.
  Case const cases[] = {{"at a corner", Vector3D(2, 0, 0), made[2]},
                        {"just off a corner", Vector3D(near, near, 0), made[0]},
                        {"at a mid-edge vertex", Vector3D(1, -0.5, 0), nullptr},
                        {"just off a mid-edge vertex", Vector3D(1, 1 + near, 0), nullptr},
                        {"inside", Vector3D(0.5, 0.5, 0), nullptr},
                        {"beyond the tolerance", Vector3D(2 + 3 * near, 0, 0), nullptr}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    // No case expects made[4], so a call that left the pointer untouched would be noticed, also
    // where null is expected.
    RQ::Vertex const* vertex = made[4];
    // The result says that the table deals with this kind of entity, not that a vertex was hit;
    // only the pointer tells that.
    EXPECT_TRUE(RQ::MeshProjectionServices::Call_Compute_HitVertex(
      Hit(scene.sheet, face, c.point, Vector2D(0.1, 0.1), c.point), &vertex));
    EXPECT_EQ(vertex, c.expected);
    EXPECT_TRUE(log.Messages().empty());
  }
  // Not a mesh sheet: the table declines and leaves the vertex alone.
  RQ::Vertex const* vertex = made[4];
  // The point is the corner that gave made[2] above, but here the hit's entity is the face itself
  // instead of its sheet.
  EXPECT_FALSE(RQ::MeshProjectionServices::Call_Compute_HitVertex(
    Hit(face, face, Vector3D(2, 0, 0), Vector2D(0, 0), Vector3D(2, 0, 0)), &vertex));
  EXPECT_EQ(vertex, made[4]);
}

// The three faces at a cube corner each have a 90 degree angle there, so they weigh the same and
// the normal runs along the cube's diagonal. At (0, 0, 0) the outward normals (-1, 0, 0), (0, -1,
// 0) and (0, 0, -1) add up to the direction (-1, -1, -1) for the outside shell and its reverse for
// the inside one.
TEST(MeshSheetShellNormal, ACubeCornerWeighsTheThreeFacesByTheirCornerAngles)
{
  RQ::CMeshServices::Install();
  for (bool const compressed : {false, true})
  {
    SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
    RQTest::MeshCube cube;
    if (compressed)
    {
      // Compressed before the sheet is added to the tree, so that the tree is built from the
      // compressed form.
      ASSERT_EQ(cube.sheet->Compress(), Error::No_errors);
    }
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, cube.sheet), Error::No_errors);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    for (int k = 0; k < 8; k++)
    {
      SCOPED_TRACE(k);
      Vector3D const corner = RQTest::MeshCube::Corner(k);
      Vector3D const inward = Unit(corner[0] > 0.5 ? -1 : 1, corner[1] > 0.5 ? -1 : 1, corner[2] > 0.5 ? -1 : 1);
      // The tree's closest point to a point just outside the corner lies at the corner.
      Vector3D query = Scaled(inward, -0.5);
      // For corner (0, 0, 0) the query is about (-0.289, -0.289, -0.289). It lies beyond the cube
      // in all three coordinates, so the closest point is the corner and not a place inside a face
      // or edge.
      query += corner;
      IsectProjPoint hit;
      ASSERT_EQ(tree.Compute_CoordMinimumDistance(query, nullptr, nullptr, &hit), Error::No_errors);
      ASSERT_TRUE(hit.Valid());
      EXPECT_NEAR(hit.end1.P.Distance(corner), 0.0, 1e-12);
      EntityList<Shell> shells;
      RQ::Array<Vector3D> normals;
      RQTest::RecordingErrorHandler log;
      ASSERT_EQ(Classifier::Projection_Compute_ShellNormals(&tree, &hit, nullptr, shells, normals), Error::No_errors);
      // Three faces meet here, yet each shell is listed once, with their normals combined.
      EXPECT_EQ(shells.Size(), 2);
      Expect_Near(Normal_For(shells, normals, cube.inside), inward);
      Expect_Near(Normal_For(shells, normals, cube.outside), Scaled(inward, -1.0));
      EXPECT_TRUE(log.Messages().empty());
    }
  }
}

// ---- Compressed sheets ----

TEST(MeshSheetShellNormal, ACompressedSheetAnswersThroughTheEncodedFaceElement)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  ASSERT_EQ(cube.sheet->Compress(), Error::No_errors);
  ASSERT_TRUE(cube.sheet->Inquire_Compressed());
  RQ::CMeshSheet const* const form = cube.sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Inquire_NumCMeshSheetFaces(), 6);
  for (int k = 0; k < 6; k++)
  {
    SCOPED_TRACE(k);
    RQ::CMeshSheetFace const& element = form->Face(k);
    Vector3D const outward = Outward(element.Compute_Centroid());
    // At the element's second node, a corner of the cube.
    Vector3D const at = element.Inquire_Point(1);
    // (0.25, 0.25) is not the parameter of the node. The uv serves to name element k, while the
    // vertex is found from the hit's point.
    Vector2D const uv = form->Compute_GlobalMeshFaceParameter(k, Vector2D(0.25, 0.25));
    IsectProjPoint const hit = Hit(cube.sheet, nullptr, at, uv, Vector3D(0.5, 0.5, 0.5));
    RQTest::RecordingErrorHandler log;
    RQ::Vertex const* vertex = nullptr;
    ASSERT_TRUE(RQ::MeshProjectionServices::Call_Compute_HitVertex(hit, &vertex));
    EXPECT_EQ(vertex, Corner_At(cube, at));
    Vector3D normal;
    double angle = 0.0;
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, cube.outside, nullptr, normal, &angle), Error::No_errors);
    Expect_Near(normal, outward);
    // Uses the vertex found by the hit vertex call above, so this covers the two steps in
    // sequence: find the corner, then ask for its angle.
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, cube.inside, vertex, normal, &angle), Error::No_errors);
    Expect_Near(normal, Scaled(outward, -1.0));
    EXPECT_NEAR(angle, 90.0, 1e-9);
    // A cube corner that is not on the element.
    Vector3D const opposite = Scaled(Outward(element.Compute_Centroid()), -1.0);
    // One unit against the outward normal leads to the opposite face: from (0, 1, 0) on the bottom
    // to (0, 1, 1) on the top.
    RQ::Vertex const* const away = Corner_At(cube, Vector3D(at[0] + opposite[0], at[1] + opposite[1], at[2] + opposite[2]));
    EXPECT_NE(Classifier::Entity_Compute_ShellNormal(hit, cube.inside, away, normal, &angle), Error::No_errors);
    EXPECT_EQ(angle, -180.0);
    RQTest::MeshTestModel const foreign;
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, foreign.outside, nullptr, normal, &angle),
              Error::Invalid_entity);
    // `normal` still held the result of an earlier call, so the zero vector shows that the failing
    // call resets it.
    Expect_Near(normal, Vector3D(0, 0, 0));
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

TEST(MeshSheetShellNormal, AnUndecodableSheetParameterIsReported)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  ASSERT_EQ(cube.sheet->Compress(), Error::No_errors);
  // u = 0.25 encodes face index -1; u = 14.25 face index 6 of six.
  struct Case
  {
    Vector2D uv;
    std::string text;
  };
  // The two values lie just outside the valid indices 0 to 5, one on either side. The texts show
  // seven significant digits, as the messages print them.
  Case const cases[] = {{Vector2D(0.25, 0.5), "(0.2500000, 0.5000000)"},
                        {Vector2D(14.25, 0.5), "(14.25000, 0.5000000)"}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.text);
    // The point is a cube corner, so a null vertex below comes from the parameter that cannot be
    // decoded and not from a miss.
    IsectProjPoint const hit = Hit(cube.sheet, nullptr, Vector3D(0, 0, 0), c.uv, Vector3D(-1, -1, -1));
    {
      RQTest::RecordingErrorHandler log;
      RQ::Vertex const* vertex = cube.vertices[3];
      EXPECT_TRUE(RQ::MeshProjectionServices::Call_Compute_HitVertex(hit, &vertex));
      EXPECT_EQ(vertex, nullptr);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"CMeshSheetFace_Compute_HitVertex:  Cannot determine encoding of uv = " +
                                         c.text + "!\n"});
    }
    // A second recorder, made after the first has gone out of scope, keeps the messages of the two
    // calls apart.
    RQTest::RecordingErrorHandler log;
    Vector3D normal;
    double angle = 0.0;
    EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, cube.inside, cube.vertices[0], normal, &angle),
              Error::Invalid_entity);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_FALSE(errors.empty());
    // Only the last message is compared, so others may come before it; the check for an empty list
    // must come first, as back() needs an element.
    EXPECT_EQ(errors.back(), "CMeshSheetFace_Compute_ShellNormal:  Cannot determine encoding of uv = " + c.text + "!\n");
  }
}

TEST(MeshSheetShellNormal, AnElementOfUnknownTypeHasNoHitVertex)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  ASSERT_EQ(cube.sheet->Compress(), Error::No_errors);
  RQ::CMeshSheet* const form = cube.sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  Vector3D const at = form->Face(2).Inquire_Point(0);
  // The real type is kept so that the record can be put right straight after the call, before the
  // checks and before the cube is destroyed.
  RQ::CMeshElement::Type const kept = (*form)[2].type_;
  (*form)[2].type_ = static_cast<RQ::CMeshElement::Type>(99);
  RQTest::RecordingErrorHandler log;
  RQ::Vertex const* vertex = cube.vertices[3];
  // The hit lies exactly on a node of element 2, so only the unknown type can keep it from finding
  // a vertex.
  EXPECT_TRUE(RQ::MeshProjectionServices::Call_Compute_HitVertex(
    Hit(cube.sheet, nullptr, at, form->Compute_GlobalMeshFaceParameter(2, Vector2D(0, 0)), at), &vertex));
  (*form)[2].type_ = kept;
  EXPECT_EQ(vertex, nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"CMeshElement::Type_Inquire_NumVertices:  Unknown element type 99\n"});
}

TEST(MeshSheetShellNormal, OtherEntitiesAreLeftToTheCurvedSide)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube cube;
  RQ::MeshFace const* const face = cube.faces[0];
  IsectProjPoint const hit = Hit(face, face, Vector3D(0.5, 0.5, 0), Vector2D(0.1, 0.1), Vector3D(0.5, 0.5, -1));
  RQ::MeshProjectionServices const* const table = RQ::MeshProjectionServices::Inquire();
  ASSERT_NE(table, nullptr);
  Vector3D normal(9, 9, 9);
  double angle = 7.0;
  Error status = Error::General_unknown;
  // False means the entity is left to the caller, and then normal and status must keep the values
  // set above.
  EXPECT_FALSE(table->Compute_ShellNormal(hit, cube.inside, nullptr, normal, &angle, &status));
  Expect_Near(normal, Vector3D(9, 9, 9));
  EXPECT_EQ(status, Error::General_unknown);
  // Through the classifier: the curved side names the entity it cannot handle.
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(Classifier::Entity_Compute_ShellNormal(hit, cube.inside, nullptr, normal, &angle), Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{std::string("INTERNAL ERROR:  Entity_Compute_ShellNormal:  Unexpected Entity (") +
                                     face->Inquire_Description() + ")\n"});
}
