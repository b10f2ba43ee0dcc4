// Tests of the projection objects of compressed meshes: face elements of compressed sheets
// (the element and triangle encoded in the answer's parameters, element types without a
// triangle table, the distance limits) and edge elements of compressed strings (the share
// of each segment in the parameter).
#include "rq/cmesh/ProjectionCMeshSheetFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/cmesh/ProjectionCMeshEdge.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/cmesh/CompressedSheetScene.h"
#include "rq_lite/cmesh/MeshChainScene.h"
#include "rq_lite/cmesh/ReferenceFace.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"

namespace
{

using RQ::CMeshElement;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::ProjectionCMeshEdge;
using RQ::ProjectionCMeshSheetFace;
using RQ::SurfaceVertex;
using RQ::Vector3D;

constexpr double tol = 1e-9;
Vector3D const down(0.0, 0.0, -1.0);

Vector3D Above(Vector3D p, double h)
{
  p += Vector3D(0.0, 0.0, h);
  return p;
}

// A compressed form registered with an open mesh sheet; its records' nodes are loose
// surface vertices that the form deletes.
struct FormScene : RQTest::CompressedSheetScene
{
  RQ::MeshSheet* sheet = nullptr;
  RQTest::LooseCMeshSheet* form = nullptr;

  FormScene()
  {
    RQ::CMeshServices::Install();
    sheet = OpenSheet();
    form = new RQTest::LooseCMeshSheet(sheet);
  }
  ~FormScene() override
  {
    if (sheet->Inquire_CachedCMeshSheet() == form)
      form->Delete();
  }
  // Appends a record of the type whose node k sits at `scale` times the reference
  // parameters of node k, shifted by `origin`, in z = 0; its index.
  int Element(CMeshElement::Type type, Vector3D const& origin, double scale = 2.0)
  {
    RQTest::ReferenceFace const reference(type);
    std::vector<SurfaceVertex*> nodes;
    for (int k = 0; k < CMeshElement::Type_Inquire_NumVertices(type); k++)
    {
      Vector3D p = origin;
      p += Vector3D(scale * reference.Node(k).U(), scale * reference.Node(k).V(), 0.0);
      nodes.push_back(Node(p, false, false));
    }
    return form->Append_CMeshSheetFace(Record(type, nodes), false);
  }
};

// The centroid of table triangle i of face element k.
Vector3D Centroid(RQ::CMeshSheet const& sheet, int k, int i)
{
  RQ::CMeshFaceTriangle const* table = nullptr;
  int count = 0;
  RQ::CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(sheet.Face(k).Inquire_Type(), &table, &count);
  EXPECT_LT(i, count);
  Vector3D c(0.0, 0.0, 0.0);
  for (int j = 0; j < 3; j++)
    c += sheet.Face(k).Inquire_Point(table[i].vertices_[j]);
  c /= 3.0;
  return c;
}

} // namespace

// u = 2 (k + 1) + a always; v = b for a one-triangle element, 2 (i + 1) + b otherwise.
TEST(ProjectionCMeshSheetFace, ParametersEncodeTheElementAndTheTriangle)
{
  FormScene scene;
  ASSERT_EQ(scene.Element(CMeshElement::Tri3, Vector3D(0, 0, 0)), 0);
  for (int k = 1; k < 4; k++)
    ASSERT_EQ(scene.Element(CMeshElement::Tri3, Vector3D(10.0 * k, 0, 0)), k);
  ASSERT_EQ(scene.Element(CMeshElement::Tri7, Vector3D(0, 10, 0)), 4);
  ASSERT_EQ(scene.Element(CMeshElement::Quad8, Vector3D(0, 20, 0)), 5);
  ProjectionBSPTree tree(false, false);
  for (int k = 0; k < 6; k++)
    new ProjectionCMeshSheetFace(&tree, scene.form, k, nullptr, nullptr);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  struct Case
  {
    int k;
    int triangle;
    double u;
    double v;
  } const cases[] = {
    {0, 0, 2.0, 0.0},  // Tri3: a face parameter
    {4, 0, 10.0, 2.0}, // Tri7, six triangles
    {4, 5, 10.0, 12.0},
    {5, 0, 12.0, 2.0}, // Quad8, six triangles
    {5, 3, 12.0, 8.0},
  };
  double const third = 1.0 / 3.0;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.k * 10 + c.triangle);
    Vector3D const centroid = Centroid(*scene.form, c.k, c.triangle);
    IsectProjPoint hit;
    ASSERT_EQ(tree.Intersect_Ray(Above(centroid, 2.0), down, nullptr, &hit), Error::No_errors);
    ASSERT_TRUE(hit.Valid());
    EXPECT_EQ(hit.end1.entity, scene.sheet);
    EXPECT_NEAR(hit.end1.s[0], c.u + third, tol);
    EXPECT_NEAR(hit.end1.s[1], c.v + third, tol);
    EXPECT_NEAR(hit.end2.s[0], 2.0, tol);

    IsectProjPoint nearest;
    bool outside = true;
    Interval const range(0.0, 5.0);
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(Above(centroid, 1.0), &range, &outside, &nearest), Error::No_errors);
    EXPECT_FALSE(outside);
    ASSERT_TRUE(nearest.Valid());
    EXPECT_EQ(nearest.end1.entity, scene.sheet);
    EXPECT_NEAR(nearest.distance, 1.0, tol);
    EXPECT_NEAR(nearest.end1.s[0], c.u + third, tol);
    EXPECT_NEAR(nearest.end1.s[1], c.v + third, tol);
  }
}

// A compressed form that stands for no mesh container answers with itself.
TEST(ProjectionCMeshObjects, FormsWithoutMeshContainerAnswerWithThemselves)
{
  RQTest::CompressedSheetScene scene;
  RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
  std::vector<SurfaceVertex*> const corners = {scene.Node(Vector3D(0, 0, 0)), scene.Node(Vector3D(2, 0, 0)),
                                               scene.Node(Vector3D(0, 2, 0))};
  ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, corners), false), 0);
  RQ::CMeshString* const string = RQ::CMeshString::Create(nullptr);
  RQ::CMeshEdge edge;
  edge.type_ = CMeshElement::Edge2;
  RQ::MeshVertex* ends[2] = {scene.Vertex(Vector3D(0, 5, 0)), scene.Vertex(Vector3D(2, 5, 0))};
  for (int k = 0; k < 2; k++)
    edge.vertices_[k] = ends[k];
  ASSERT_EQ(string->Append_CMeshEdge(edge, false), 0);
  ProjectionCMeshSheetFace const face(nullptr, sheet, 0, nullptr, nullptr);
  ProjectionCMeshEdge const line(nullptr, string, 0, nullptr, nullptr);
  RQTest::Query const onFace = RQTest::Ask(face, Vector3D(0.5, 0.5, 1), Interval(0.0, 10.0));
  EXPECT_EQ(onFace.result.end1.entity, sheet);
  RQTest::Query const hit = RQTest::Cast(face, Vector3D(0.5, 0.5, 1), down, Interval(0.0, 10.0));
  EXPECT_EQ(hit.result.end1.entity, sheet);
  RQTest::Query const onEdge = RQTest::Ask(line, Vector3D(1, 6, 0), Interval(0.0, 10.0));
  EXPECT_EQ(onEdge.result.end1.entity, string);
  EXPECT_NEAR(onEdge.result.distance, 1.0, tol);
  string->Delete();
  sheet->Delete();
}

TEST(ProjectionCMeshSheetFace, TypesWithoutTrianglesAreInvalidEntities)
{
  FormScene scene;
  std::vector<SurfaceVertex*> const nodes = {scene.Node(Vector3D(0, 0, 0), false, false),
                                             scene.Node(Vector3D(1, 0, 0), false, false)};
  ASSERT_EQ(scene.form->Append_CMeshSheetFace(scene.Record(CMeshElement::Edge2, nodes), false), 0);
  ProjectionCMeshSheetFace const object(nullptr, scene.form, 0, nullptr, nullptr);
  std::string const message =
    RQ::CharString::Sprintf("INTERNAL ERROR:  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles:  %s not supported!\n",
                            CMeshElement::Type_Inquire_Description(CMeshElement::Edge2))
      .ConstData();
  for (bool ray : {false, true})
  {
    SCOPED_TRACE(ray);
    RQTest::RecordingErrorHandler log;
    RQTest::Query const q = ray ? RQTest::Cast(object, Vector3D(0.5, 0, 1), down, Interval(0.0, 10.0))
                                : RQTest::Ask(object, Vector3D(0.5, 0, 1), Interval(0.0, 10.0));
    EXPECT_EQ(q.error, Error::Invalid_entity);
    EXPECT_FALSE(q.result.Valid());
    EXPECT_EQ(q.result.distance, -1.0);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{message});
  }
}

// The limits of both compressed kinds: attempts are counted whatever the limits, exactly
// hi is rejected, exactly lo returned with the flag clear; rays hit faces only.
TEST(ProjectionCMeshObjects, DistanceLimitsAndRays)
{
  FormScene faces;
  ASSERT_EQ(faces.Element(CMeshElement::Tri3, Vector3D(0, 0, 0)), 0);
  ProjectionCMeshSheetFace const faceObject(nullptr, faces.form, 0, nullptr, nullptr);
  RQTest::MeshChainScene edges;
  RQ::CMeshString* const string = RQ::CMeshString::Create(edges.string);
  RQ::EntityList<RQ::MeshVertex> nodes;
  nodes.Append(edges.Node(Vector3D(0, 0, 0)));
  nodes.Append(edges.Node(Vector3D(2, 0, 0)));
  RQ::CMeshEdge* record = nullptr;
  ASSERT_EQ(string->Create_CMeshEdge(nodes, CMeshElement::Edge2, &record), Error::No_errors);
  ProjectionCMeshEdge const edgeObject(nullptr, string, 0, nullptr, nullptr);
  EXPECT_STREQ(ProjectionObject::ClassID_Inquire_Description(edgeObject.Inquire_ProjectionClassID()),
               "CMeshSheetFace");
  RQTest::Expect_DistanceLimits(
    {
      {&faceObject, faces.sheet, Vector3D(0.5, 0.5, 1), true},
      {&edgeObject, edges.string, Vector3D(1, 0, 1), false},
    },
    {
      {Interval(0.0, 0.0), false, true},
      {Interval(0.0, 1.0), false, true},
      {Interval(1.0, 2.0), true, false},
      {Interval(1.5, 2.0), true, true},
    });
  string->Delete();
}

// Each segment of an edge element covers an equal share of s, whatever its length.
TEST(ProjectionCMeshEdge, SegmentsShareTheParameterEqually)
{
  RQ::CMeshServices::Install();
  RQTest::MeshChainScene scene;
  RQ::CMeshString* const string = RQ::CMeshString::Create(scene.string);
  // Edge3 0 -> 5 through 1; Edge4 0 -> 5 through 1 and 4 (at y = 10). Nodes: ends first.
  RQ::EntityList<RQ::MeshVertex> nodes;
  for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(5, 0, 0), Vector3D(1, 0, 0)})
    nodes.Append(scene.Node(p, nodes.Size() == 2));
  RQ::CMeshEdge* record = nullptr;
  ASSERT_EQ(string->Create_CMeshEdge(nodes, CMeshElement::Edge3, &record), Error::No_errors);
  nodes.Clear();
  for (Vector3D const& p : {Vector3D(0, 10, 0), Vector3D(5, 10, 0), Vector3D(1, 10, 0), Vector3D(4, 10, 0)})
    nodes.Append(scene.Node(p, nodes.Size() >= 2));
  ASSERT_EQ(string->Create_CMeshEdge(nodes, CMeshElement::Edge4, &record), Error::No_errors);
  ASSERT_EQ(string->Inquire_CMeshEdges(nullptr), 2);
  struct Case
  {
    int element;
    Vector3D query;
    Vector3D foot;
    double s;
  } const cases[] = {
    {0, Vector3D(-2, 1, 0), Vector3D(0, 0, 0), 0.0},
    {0, Vector3D(1, 1, 0), Vector3D(1, 0, 0), 0.5},
    {0, Vector3D(3, -1, 0), Vector3D(3, 0, 0), 0.75},
    {0, Vector3D(9, 0, 0), Vector3D(5, 0, 0), 1.0},
    {1, Vector3D(1, 11, 0), Vector3D(1, 10, 0), 1.0 / 3.0},
    {1, Vector3D(2.5, 9, 0), Vector3D(2.5, 10, 0), 0.5},
    {1, Vector3D(4, 12, 0), Vector3D(4, 10, 0), 2.0 / 3.0},
    {1, Vector3D(4.5, 10, 1), Vector3D(4.5, 10, 0), 5.0 / 6.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.s);
    ProjectionCMeshEdge const object(nullptr, string, c.element, nullptr, nullptr);
    RQTest::Query const q = RQTest::Ask(object, c.query, Interval(0.0, 100.0));
    ASSERT_TRUE(q.result.Valid());
    EXPECT_EQ(q.result.end1.entity, scene.string);
    EXPECT_NEAR(q.result.end1.P.Distance(c.foot), 0.0, tol);
    EXPECT_NEAR(q.result.end1.s[0], c.s, tol);
    EXPECT_NEAR(q.result.distance, c.query.Distance(c.foot), tol);
  }
  string->Delete();
}

// A point as near to the first segment of an element as to its second gets the first:
// (1, -1) lies sqrt(2) from both ends of the bent Edge3 (0, 0) - (1, 1) - (2, 0).
TEST(ProjectionCMeshEdge, EquallyNearSegmentsKeepTheEarlier)
{
  RQ::CMeshServices::Install();
  RQTest::MeshChainScene scene;
  RQ::CMeshString* const string = RQ::CMeshString::Create(scene.string);
  RQ::EntityList<RQ::MeshVertex> nodes;
  for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(1, 1, 0)})
    nodes.Append(scene.Node(p, nodes.Size() == 2));
  RQ::CMeshEdge* record = nullptr;
  ASSERT_EQ(string->Create_CMeshEdge(nodes, CMeshElement::Edge3, &record), Error::No_errors);
  ProjectionCMeshEdge const object(nullptr, string, 0, nullptr, nullptr);
  RQTest::Query const q = RQTest::Ask(object, Vector3D(1, -1, 0), Interval(0.0, 100.0));
  ASSERT_TRUE(q.result.Valid());
  EXPECT_NEAR(q.result.distance, std::sqrt(2.0), tol);
  EXPECT_NEAR(q.result.end1.P.Distance(Vector3D(0, 0, 0)), 0.0, tol);
  EXPECT_EQ(q.result.end1.s[0], 0.0);
  string->Delete();
}

// A record that lacks a node (appended without adjustment, as a damaged file may give it)
// counts the node at the origin, as the element's box does, instead of failing.
TEST(ProjectionCMeshEdge, AMissingNodeCountsAtTheOrigin)
{
  RQTest::MeshChainScene scene;
  RQ::CMeshString* const string = RQ::CMeshString::Create(scene.string);
  RQ::CMeshEdge edge;
  edge.type_ = CMeshElement::Edge2;
  edge.vertices_[0] = scene.Node(Vector3D(4, 0, 0));
  edge.vertices_[1] = nullptr;
  ASSERT_EQ(string->Append_CMeshEdge(edge, false), 0);
  ProjectionCMeshEdge const object(nullptr, string, 0, nullptr, nullptr);
  EXPECT_EQ(object.Inquire_ObjectBox().X().Min(), 0.0);
  RQTest::Query const q = RQTest::Ask(object, Vector3D(1, 2, 0), Interval(0.0, 100.0));
  EXPECT_EQ(q.error, Error::No_errors);
  ASSERT_TRUE(q.result.Valid());
  EXPECT_NEAR(q.result.distance, 2.0, tol);
  EXPECT_NEAR(q.result.end1.s[0], 0.75, tol);
  string->Delete();
}
