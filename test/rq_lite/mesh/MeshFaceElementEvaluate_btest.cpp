// Mesh faces through their face elements: evaluated at element-local parameters, the
// point, normal, partials and interpolations of a quadratic triangle are its element's,
// and a face with no table installed, or forming no element, gets the messages of an
// unreadable parameter; triangulated with an interior vertex, the element's sub-triangles
// at that vertex are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshFaceTriangulator.h"
#include "rq_lite/cmesh/MeshFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CMeshElement;
using RQ::MeshFace;
using RQ::Vector2D;
using RQ::Vector3D;

void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance)
{
  EXPECT_NEAR(a.X(), b.X(), tolerance);
  EXPECT_NEAR(a.Y(), b.Y(), tolerance);
  EXPECT_NEAR(a.Z(), b.Z(), tolerance);
}

} // namespace

// The five evaluators of a quadratic triangle at element-local parameters answer what the
// element built from the face answers; the bulging edge's mid node and a corner land on
// their points, and the partials along the bulging edge are not those of a flat triangle.
TEST(MeshFaceElementEvaluate, QuadraticTriangleAnswersThroughItsElement)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  MeshFace* const face = scene.Face(RQTest::QuadraticTriangle());
  RQ::CMeshSheetFace const element(face);
  ASSERT_EQ(element.type_, CMeshElement::Tri6);
  RQTest::RecordingErrorHandler log;
  for (Vector2D const& uv : {Vector2D(0.25, 0.25), Vector2D(0.5, 0.0), Vector2D(0.1, 0.7), Vector2D(0.0, 0.0)})
  {
    SCOPED_TRACE(uv.ToCharString().ConstData());
    ExpectNear(face->Evaluate(uv), element.Evaluate(uv), 1e-12);
    ExpectNear(face->Evaluate_Normal(uv), element.Evaluate_Normal(uv), 1e-12);
    ExpectNear(face->Interpolate_Normals(uv), element.Interpolate_Normals(uv), 1e-12);
    Vector2D const st = face->Interpolate_SurfaceParameters(uv);
    Vector2D const expected = element.Interpolate_SurfaceParameters(uv);
    EXPECT_NEAR(st.U(), expected.U(), 1e-12);
    EXPECT_NEAR(st.V(), expected.V(), 1e-12);
    Vector3D partials[2] = {{9, 9, 9}, {9, 9, 9}};
    Vector3D wanted[2];
    face->Evaluate_Partials(uv, partials);
    element.Evaluate_Partials(uv, wanted);
    ExpectNear(partials[0], wanted[0], 1e-12);
    ExpectNear(partials[1], wanted[1], 1e-12);
  }
  ExpectNear(face->Evaluate(Vector2D(0.5, 0.0)), Vector3D(1, -0.5, 0), 1e-12);
  ExpectNear(face->Evaluate(Vector2D(1.0, 0.0)), Vector3D(2, 0, 0), 1e-12);
  ExpectNear(face->Evaluate_Normal(Vector2D(0.25, 0.25)), Vector3D(0, 0, 1), 1e-12);
  // At the first corner the bulging edge leaves downwards: d/du = (2, -2, 0).
  Vector3D partials[2];
  face->Evaluate_Partials(Vector2D(0.0, 0.0), partials);
  ExpectNear(partials[0], Vector3D(2, -2, 0), 1e-12);
  EXPECT_TRUE(log.Texts("error").empty());
}

// Without the compressed meshes' table each evaluator logs the table's missing message and
// then that of an unreadable parameter, answering zero; a pentagon forms no element and
// gets the unreadable message alone.
TEST(MeshFaceElementEvaluate, MissingTableAndNonElementsGiveTheUnreadableMessage)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  MeshFace* const face = scene.Face(RQTest::QuadraticTriangle());
  Vector2D const uv(0.25, 0.25);
  std::string const text = uv.ToCharString().ConstData();
  RQTest::RecordingErrorHandler log;
  RQ::MeshCompressedServices::Install(nullptr);
  ExpectNear(face->Evaluate(uv), Vector3D(0, 0, 0), 0.0);
  Vector3D partials[2] = {{1, 1, 1}, {1, 1, 1}};
  face->Evaluate_Partials(uv, partials);
  RQ::CMeshServices::Install();
  ExpectNear(partials[0], Vector3D(0, 0, 0), 0.0);
  ExpectNear(partials[1], Vector3D(0, 0, 0), 0.0);
  std::vector<std::string> const expected = {
    "CMeshSheetFace::Evaluate:  Mesh compressed services are not installed!\n",
    "MeshFace::Evaluate:  Cannot determine encoding of uv = " + text + "!\n",
    "CMeshSheetFace::Evaluate_Partials:  Mesh compressed services are not installed!\n",
    "MeshFace::Evaluate_Partials:  Cannot determine encoding of uv = " + text + "!\n"};
  EXPECT_EQ(log.Texts("error"), expected);

  log.Forget();
  MeshFace* const pentagon = scene.Face({{Vector3D(0, 0, 3), false},
                                         {Vector3D(2, 0, 3), false},
                                         {Vector3D(3, 1, 3), false},
                                         {Vector3D(1, 2, 3), false},
                                         {Vector3D(-1, 1, 3), false}});
  ExpectNear(pentagon->Evaluate_Normal(uv), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"MeshFace::Evaluate_Normal:  Cannot determine encoding of uv = " + text + "!\n"});
}

// A quadratic triangle with an interior vertex (a singular second loop) is a Tri7 whose
// sub-triangles all meet at the interior node, where no coedge starts: the enumeration
// refuses it with the non-linear code and message, appending nothing, after the
// once-per-process warning. Without the table it is triangulated as the six-vertex polygon
// after the table's missing message.
TEST(MeshFaceElementEvaluate, SubTrianglesAtInteriorNodesAreRefused)
{
  RQ::CMeshServices::Install();
  RQTest::MeshFaceScene scene;
  MeshFace* const face = scene.Face(RQTest::QuadraticTriangle(), 0, {Vector3D(0.6, 0.6, 0)});
  RQ::EntityList<RQ::SurfaceVertex> nodes;
  RQ::EntityList<RQ::MeshVertex> interior;
  CMeshElement::Type type = CMeshElement::NoType;
  ASSERT_TRUE(RQ::CMeshSheetFace::MeshFace_Inquire_ElemType(face, nodes, &interior, &type));
  ASSERT_EQ(type, CMeshElement::Tri7);

  RQTest::RecordingErrorHandler log;
  std::string const refused = "MeshFaceTriangulator::Inquire_Triangles:  cannot process non-linear mesh!\n";
  RQ::Array<RQ::MeshFaceTriangle> triangles;
  triangles.Append(RQ::MeshFaceTriangle());
  EXPECT_EQ(MeshFaceTriangulator::Inquire_Triangles(face, &triangles), RQ::Error::Nonlinear_mesh);
  EXPECT_EQ(triangles.Size(), 1);
  EXPECT_EQ(face->Inquire_Triangles(&triangles), RQ::Error::Nonlinear_mesh);
  EXPECT_EQ(triangles.Size(), 0);
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{refused, refused}));
  // The warning is given once in the process: here unless an earlier test gave it.
  std::vector<std::string> const warnings = log.Texts("warning");
  EXPECT_LE(warnings.size(), 1u);
  for (std::string const& warning : warnings)
    EXPECT_EQ(warning, std::string("MeshFaceTriangulator::Inquire_Triangles:  Ignoring interior Vertices for MeshFace ") +
                         CMeshElement::Type_Inquire_Description(CMeshElement::Tri7) + "!\n");
  // Evaluation ignores the interior vertex: the face answers as its six-node element.
  ExpectNear(face->Evaluate(Vector2D(0.5, 0.0)), Vector3D(1, -0.5, 0), 1e-12);

  log.Forget();
  RQ::MeshCompressedServices::Install(nullptr);
  RQ::Error const polygon = face->Inquire_Triangles(&triangles);
  RQ::CMeshServices::Install();
  EXPECT_EQ(polygon, RQ::Error::No_errors);
  EXPECT_EQ(triangles.Size(), 4);
  for (int t = 0; t < triangles.Size(); t++)
    for (RQ::MeshCoedge const* coedge : triangles[t].coedges)
      EXPECT_NE(coedge, nullptr);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles:  Mesh "
                                                         "compressed services are not installed!\n"});
}
