// Tests of the projection objects of mesh faces, straight mesh edges and mesh vertices: the
// parameters and entities of their answers, the distance and ray limits, ties between
// triangles, and how they follow changes and splits of the mesh in a tracking tree.
#include "rq/mesh/ProjectionMeshFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/mesh/ProjectionMeshEdge.h"
#include "rq/mesh/ProjectionMeshVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshVertex;
using RQ::ProjectionMeshEdge;
using RQ::ProjectionMeshFace;
using RQ::Vector3D;

constexpr double tol = 1e-12;
Vector3D const down(0.0, 0.0, -1.0);

// A sheet in a model of its own, with polygon faces and a string for loose edges.
struct FaceScene : RQTest::MeshTestModel
{
  RQ::MeshSheet* sheet = OpenSheet();
  RQ::MeshString* string = nullptr;

  FaceScene() : MeshTestModel(false) { EXPECT_EQ(RQ::MeshString::Op_Create(model, &string), Error::No_errors); }
  MeshFace* Polygon(std::vector<Vector3D> const& points)
  {
    RQ::EntityList<MeshVertex> ring;
    for (Vector3D const& p : points)
      ring.Append(Vertex(p));
    return Face(sheet, ring);
  }
  MeshEdge* Edge(Vector3D const& a, Vector3D const& b)
  {
    MeshEdge* edge = nullptr;
    EXPECT_EQ(MeshEdge::Op_Create(string, Vertex(a), Vertex(b), &edge), Error::No_errors);
    return edge;
  }
};

// A regular hexagon of radius 2 about the origin in z = 0 (split into four triangles).
std::vector<Vector3D> Hexagon()
{
  std::vector<Vector3D> points;
  for (int k = 0; k < 6; k++)
    points.emplace_back(2.0 * std::cos(k * M_PI / 3.0), 2.0 * std::sin(k * M_PI / 3.0), 0.0);
  return points;
}

Vector3D Centroid(RQ::MeshFaceTriangle const& triangle)
{
  Vector3D c(0.0, 0.0, 0.0);
  for (RQ::MeshCoedge const* coedge : triangle.coedges)
    c += coedge->Inquire_StartVertex()->Inquire_Point();
  c /= 3.0;
  return c;
}

// p moved up by h along z.
Vector3D Above(Vector3D p, double h)
{
  p += Vector3D(0.0, 0.0, h);
  return p;
}

void Expect_Near(Vector3D const& a, Vector3D const& b)
{
  EXPECT_NEAR(a.Distance(b), 0.0, 1e-9) << a[0] << " " << a[1] << " " << a[2];
}

} // namespace

TEST(ProjectionMeshFace, TriangleRaysTakeBothEndsOfTheRange)
{
  FaceScene scene;
  MeshFace* const face = scene.Polygon({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 2, 0)});
  ProjectionMeshFace const object(nullptr, face, nullptr, nullptr);
  Vector3D const origin(0.5, 0.5, 5.0);
  struct Case
  {
    Interval range;
    bool hit;
  } const cases[] = {
    {Interval(5.0, 6.0), true},        // exactly lo
    {Interval(4.0, 5.0), true},        // exactly hi
    {Interval(0.0, 4.999), false},     // before the face
    {Interval(5.001, 9.0), false},     // past the face
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.range.Min());
    RQTest::Query const q = RQTest::Cast(object, origin, down, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.stats.numAttempts, 1u);
    ASSERT_EQ(q.result.Valid(), c.hit);
    if (!c.hit)
      continue;
    EXPECT_EQ(q.result.end1.entity, face);
    Expect_Near(q.result.end1.P, Vector3D(0.5, 0.5, 0.0));
    EXPECT_NEAR(q.result.end1.s[0], 0.25, tol);
    EXPECT_NEAR(q.result.end1.s[1], 0.25, tol);
    EXPECT_NEAR(q.result.end2.s[0], 5.0, tol);
    EXPECT_EQ(q.result.distance, 0.0);
  }
}

// Every triangle i of a split face reports (a, 2 (i + 1) + b), to rays and closest points.
TEST(ProjectionMeshFace, SplitFaceEncodesTheTriangleInV)
{
  FaceScene scene;
  MeshFace* const face = scene.Polygon(Hexagon());
  RQ::Array<RQ::MeshFaceTriangle> triangles;
  ASSERT_EQ(face->Inquire_Triangles(&triangles), Error::No_errors);
  ASSERT_EQ(triangles.Size(), 4);
  ProjectionBSPTree tree(false, false);
  new ProjectionMeshFace(&tree, face, scene.sheet, face);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  for (int i = 0; i < 4; i++)
  {
    SCOPED_TRACE(i);
    Vector3D const c = Centroid(triangles[i]);
    IsectProjPoint hit;
    ASSERT_EQ(tree.Intersect_Ray(Above(c, 3.0), down, nullptr, &hit), Error::No_errors);
    ASSERT_TRUE(hit.Valid());
    EXPECT_EQ(hit.end1.entity, scene.sheet);
    EXPECT_EQ(hit.end1.subEntity, face);
    EXPECT_NEAR(hit.end1.s[0], 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(hit.end1.s[1], 2.0 * (i + 1) + 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(hit.end2.s[0], 3.0, 1e-9);

    IsectProjPoint nearest;
    bool outside = true;
    Interval const range(0.0, 10.0);
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(Above(c, 1.0), &range, &outside, &nearest),
              Error::No_errors);
    EXPECT_FALSE(outside);
    ASSERT_TRUE(nearest.Valid());
    Expect_Near(nearest.end1.P, c);
    EXPECT_NEAR(nearest.distance, 1.0, 1e-9);
    EXPECT_NEAR(nearest.end1.s[0], 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(nearest.end1.s[1], 2.0 * (i + 1) + 1.0 / 3.0, 1e-9);
  }
}

// The centre of a square lies on the diagonal shared by its two triangles: the same t and
// the same distance in both, and the first triangle answers.
TEST(ProjectionMeshFace, TiesBetweenTrianglesKeepTheFirst)
{
  FaceScene scene;
  MeshFace* const face = scene.Polygon({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 2, 0), Vector3D(0, 2, 0)});
  ProjectionMeshFace const object(nullptr, face, nullptr, nullptr);
  RQTest::Query const hit = RQTest::Cast(object, Vector3D(1, 1, 4), down, Interval(0.0, 10.0));
  ASSERT_TRUE(hit.result.Valid());
  EXPECT_NEAR(hit.result.end2.s[0], 4.0, tol);
  EXPECT_GE(hit.result.end1.s[1], 2.0 - tol);
  EXPECT_LE(hit.result.end1.s[1], 3.0 + tol);
  RQTest::Query const nearest = RQTest::Ask(object, Vector3D(1, 1, 1), Interval(0.0, 10.0));
  ASSERT_TRUE(nearest.result.Valid());
  EXPECT_NEAR(nearest.result.distance, 1.0, tol);
  EXPECT_GE(nearest.result.end1.s[1], 2.0 - tol);
  EXPECT_LE(nearest.result.end1.s[1], 3.0 + tol);
  EXPECT_EQ(nearest.stats.numAttempts, 1u);
}

// The limits on distances, shared by the three kinds: hi = 0 still costs an attempt, a
// distance of exactly hi is rejected, one of exactly lo returned with the flag clear.
TEST(ProjectionMeshObjects, DistanceLimitsAndRaysAtEdgesAndVertices)
{
  FaceScene scene;
  MeshFace* const triangle = scene.Polygon({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 2, 0)});
  MeshFace* const quad = scene.Polygon({Vector3D(4, 0, 0), Vector3D(6, 0, 0), Vector3D(6, 2, 0), Vector3D(4, 2, 0)});
  MeshEdge* const edge = scene.Edge(Vector3D(0, 5, 0), Vector3D(2, 5, 0));
  MeshVertex* const vertex = scene.Vertex(Vector3D(0, 8, 0));
  ProjectionMeshFace const triangleObject(nullptr, triangle, nullptr, nullptr);
  ProjectionMeshFace const quadObject(nullptr, quad, nullptr, nullptr);
  ProjectionMeshEdge const edgeObject(nullptr, edge, nullptr, nullptr);
  ProjectionMeshVertex const vertexObject(nullptr, vertex, nullptr, nullptr);
  RQTest::Expect_DistanceLimits(
    {
      {&triangleObject, triangle, Vector3D(0.5, 0.5, 1), true},
      {&quadObject, quad, Vector3D(4.5, 0.25, 1), true},
      {&edgeObject, edge, Vector3D(1, 5, 1), false},
      {&vertexObject, vertex, Vector3D(0, 8, 1), false},
    },
    {
      {Interval(0.0, 0.0), false, true},
      {Interval(0.0, 1.0), false, true}, // exactly hi
      {Interval(1.0, 2.0), true, false}, // exactly lo
      {Interval(1.5, 2.0), true, true},  // below lo
      {Interval(0.0, 2.0), true, false},
    });
}

TEST(ProjectionMeshEdge, EndsMiddleAndCoincidentVertices)
{
  FaceScene scene;
  MeshEdge* const edge = scene.Edge(Vector3D(0, 0, 0), Vector3D(2, 0, 0));
  MeshEdge* const point = scene.Edge(Vector3D(1, 1, 1), Vector3D(1, 1, 1));
  struct Case
  {
    MeshEdge const* edge;
    Vector3D query;
    Vector3D foot;
    double s;
  } const cases[] = {
    {edge, Vector3D(-1, 1, 0), Vector3D(0, 0, 0), 0.0},
    {edge, Vector3D(5, -1, 0), Vector3D(2, 0, 0), 1.0},
    {edge, Vector3D(0.5, 1, 0), Vector3D(0.5, 0, 0), 0.25},
    {point, Vector3D(3, 1, 1), Vector3D(1, 1, 1), 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.query[0]);
    ProjectionMeshEdge const object(nullptr, c.edge, nullptr, nullptr);
    RQTest::Query const q = RQTest::Ask(object, c.query, Interval(0.0, 100.0));
    ASSERT_TRUE(q.result.Valid());
    EXPECT_EQ(q.result.end1.entity, c.edge);
    Expect_Near(q.result.end1.P, c.foot);
    EXPECT_NEAR(q.result.end1.s[0], c.s, tol);
    EXPECT_NEAR(q.result.distance, c.query.Distance(c.foot), tol);
  }
}

// A change of a watched face refiles a triangle with its new box; a larger polygon keeps
// its box and its place in the cells.
TEST(ProjectionMeshFace, ChangeRefilesTrianglesOnly)
{
  for (bool triangular : {true, false})
  {
    SCOPED_TRACE(triangular);
    FaceScene scene;
    std::vector<Vector3D> points = {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 2, 0)};
    if (!triangular)
      points.emplace_back(0, 2, 0);
    MeshFace* const face = scene.Polygon(points);
    MeshFace* const far = scene.Polygon({Vector3D(10, 10, 0), Vector3D(12, 10, 0), Vector3D(10, 12, 0)});
    ProjectionBSPTree tree(true, false);
    ProjectionMeshFace* const object = new ProjectionMeshFace(&tree, face, scene.sheet, face);
    new ProjectionMeshFace(&tree, far, scene.sheet, far);
    ASSERT_EQ(tree.Build_BSPTree(0, 1), Error::No_errors);
    RQ::IntervalVector3D const before = object->Inquire_ObjectBox();

    RQ::MeshVertex* const corner = RQ::MeshVertex::Downcast(face->Inquire_AnyCoedge()->Inquire_StartVertex());
    ASSERT_EQ(corner->Assign_Point(Vector3D(-3, -3, 0)), Error::No_errors);
    EXPECT_EQ(RQ::ChangeEvent(face).Broadcast(), Error::No_errors);

    EXPECT_EQ(tree.Inquire_NumObjects(), 2);
    RQ::IntervalVector3D const after = object->Inquire_ObjectBox();
    EXPECT_EQ(after[0].Min(), triangular ? -3.0 : before[0].Min());
    RQ::Array<ProjectionObject*> found;
    ASSERT_EQ(tree.Intersect_Box(RQ::IntervalVector3D(Vector3D(1.5, 1.5, 0)), found), Error::No_errors);
    EXPECT_NE(found.IndexOf(object), -1);
  }
}

// Splits add an object for the new piece that names it where the old one named the split
// entity; the old object is refiled.
TEST(ProjectionMeshObjects, SplitOffObjectsNameTheNewEntity)
{
  FaceScene scene;
  MeshFace* const quad = scene.Polygon({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 2, 0), Vector3D(0, 2, 0)});
  MeshEdge* const edge = scene.Edge(Vector3D(0, 5, 0), Vector3D(4, 5, 0));
  MeshFace* const triangle = scene.Polygon({Vector3D(0, 8, 0), Vector3D(2, 8, 0), Vector3D(0, 10, 0)});
  MeshVertex* const vertex = MeshVertex::Downcast(triangle->Inquire_AnyCoedge()->Inquire_StartVertex());
  ProjectionBSPTree tree(true, false);
  ProjectionMeshFace* const faceObject = new ProjectionMeshFace(&tree, quad, scene.sheet, quad);
  ProjectionMeshEdge* const edgeObject = new ProjectionMeshEdge(&tree, edge, edge, nullptr);
  ProjectionMeshVertex* const vertexObject = new ProjectionMeshVertex(&tree, vertex, scene.string, vertex);
  ASSERT_EQ(tree.Build_BSPTree(0, 1), Error::No_errors);

  auto objectOf = [&](RQ::Entity const* watched) -> ProjectionObject* {
    RQ::EntityList<RQ::Entity> entities;
    entities.Append(const_cast<RQ::Entity*>(watched));
    RQ::Array<ProjectionObject*> objects;
    EXPECT_EQ(tree.Entities_Inquire_ProjectionObjects(entities, objects), Error::No_errors);
    return objects.Size() == 1 ? objects[0] : nullptr;
  };

  MeshEdge* newEdge = nullptr;
  MeshVertex* middle = nullptr;
  ASSERT_EQ(edge->Euler_Split(false, Vector3D(3, 5, 0), nullptr, &newEdge, &middle), Error::No_errors);
  ASSERT_NE(newEdge, nullptr);
  auto* const splitEdge = dynamic_cast<ProjectionMeshEdge*>(objectOf(newEdge));
  ASSERT_NE(splitEdge, nullptr);
  EXPECT_EQ(splitEdge->Inquire_MeshEdge(), newEdge);
  EXPECT_EQ(splitEdge->Inquire_Entity(), newEdge);
  EXPECT_EQ(objectOf(edge), edgeObject);
  // Each object's box is its edge's again.
  for (ProjectionMeshEdge const* o : {edgeObject, splitEdge})
  {
    RQ::IntervalVector3D box;
    o->Inquire_MeshEdge()->Inquire_ExtentBox(box);
    EXPECT_EQ(o->Inquire_ObjectBox()[0].Min(), box[0].Min());
    EXPECT_EQ(o->Inquire_ObjectBox()[0].Max(), box[0].Max());
  }

  RQ::MeshEdge* spur = nullptr;
  MeshVertex* newVertex = nullptr;
  // A dangling edge from the corner to a new vertex at the same point.
  RQ::MeshCoedge* const start = triangle->Inquire_AnyCoedge();
  ASSERT_EQ(vertex->Euler_Split(start, start, &spur, &newVertex), Error::No_errors);
  ASSERT_NE(newVertex, nullptr);
  auto* const splitVertex = dynamic_cast<ProjectionMeshVertex*>(objectOf(newVertex));
  ASSERT_NE(splitVertex, nullptr);
  EXPECT_EQ(splitVertex->Inquire_MeshVertex(), newVertex);
  EXPECT_EQ(splitVertex->Inquire_Entity(), scene.string);
  EXPECT_EQ(splitVertex->Inquire_SubEntity(), newVertex);
  EXPECT_EQ(objectOf(vertex), vertexObject);

  // Cutting the square along its diagonal: the new face gets an object, the old face (a
  // triangle now) is refiled.
  RQ::MeshCoedge* const c0 = quad->Inquire_AnyCoedge();
  RQ::MeshCoedge* const c2 = RQ::MeshCoedge::Downcast(c0->Inquire_NextInLoop()->Inquire_NextInLoop());
  RQ::MeshEdge* diagonal = nullptr;
  MeshFace* newFace = nullptr;
  ASSERT_EQ(RQ::MeshLoop::Downcast(c0->Inquire_Loop())->Euler_Make_EdgeAndFace(c0, c2, &diagonal, &newFace),
            Error::No_errors);
  ASSERT_NE(newFace, nullptr);
  auto* const splitFace = dynamic_cast<ProjectionMeshFace*>(objectOf(newFace));
  ASSERT_NE(splitFace, nullptr);
  EXPECT_EQ(splitFace->Inquire_MeshFace(), newFace);
  EXPECT_EQ(splitFace->Inquire_Entity(), scene.sheet);
  EXPECT_EQ(splitFace->Inquire_SubEntity(), newFace);
  EXPECT_EQ(objectOf(quad), faceObject);
  for (ProjectionMeshFace const* o : {faceObject, splitFace})
  {
    RQ::IntervalVector3D box;
    o->Inquire_MeshFace()->Inquire_ExtentBox(box);
    for (int axis = 0; axis < 2; axis++)
    {
      EXPECT_EQ(o->Inquire_ObjectBox()[axis].Min(), box[axis].Min());
      EXPECT_EQ(o->Inquire_ObjectBox()[axis].Max(), box[axis].Max());
    }
  }
  EXPECT_EQ(tree.Inquire_NumObjects(), 6);
}
