// Tests of the mesh model imprinter. Through the entry points: two overlapping cubes
// imprinted with and without the tool imprinted too (the intersection chain and its
// pairings), cubes touching at a corner or along a face, a block standing on a cube's top
// face, models apart, the count of tools, and compressed input. Through single steps of
// one imprint: the rules for edge ends near a face's plane, repeated coincidences, a failed
// edge split while records are turned into topology, a string edge next to a point, and
// the pending surface geometry of a singular loop that no later step took over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshTestChecks.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace RQ
{

// One imprinter with its two models and both edge trees filled, for stepping through
// single operations.
struct MeshModelImprinterTestAccess
{
  MeshModelImprinter imprinter;

  MeshModelImprinterTestAccess(MeshModel* target, MeshModel* tool, double tolerance, bool imprintTool)
  {
    imprinter.targetModel = target;
    imprinter.toolModel = tool;
    imprinter.tolerance = tolerance;
    imprinter.imprintTool = imprintTool;
    Fill(&imprinter.toolEdgeTree, tool);
    Fill(&imprinter.targetEdgeTree, target);
  }

  static void Fill(ProjectionBSPTree* tree, MeshModel const* model)
  {
    EntityList<Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (int i = 0; i < edges.Size(); i++)
      ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(tree, edges[i]), Error::No_errors);
    ASSERT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  }

  bool CompareEdgeToFacet(MeshEdge* edge, MeshFace* face, Array<MeshIntersectionPoint>& points, bool pass1)
  {
    return imprinter.CompareEdgeToFacet(edge, face, points, pass1);
  }
  bool RecordCrossing(MeshEdge* edge, MeshFace* face, double parameter, Array<MeshIntersectionPoint>& points)
  {
    return imprinter.RecordVertexOnFace(nullptr, edge, face, parameter, Vector2D(0.0, 0.0), Vector3D(0.0, 0.0, 0.0),
                                        edge->Evaluate(parameter), true, true, points);
  }
  bool PostProcessONVertices(bool pass1, Array<MeshIntersectionPoint>& points)
  {
    return imprinter.PostProcessONVertices(pass1, points);
  }
  EntityMapper const& VertexPairs() const { return imprinter.vertexPairs; }
  bool InsertSingularLoop(MeshFace* face, Vector3D const& point, MeshVertex** vertex)
  {
    return imprinter.Face_Insert_InteriorSingularLoop(face, point, Vector2D(0.5, 0.5), Vector3D(0.0, 0.0, 1.0),
                                                      vertex);
  }
  EntityMapper const& PendingSurfaceVertices() const { return imprinter.pendingSurfaceVertices; }
};

} // namespace RQ

using namespace RQ;
using RQTest::MeshCube;
using RQTest::MeshTestModel;
using RQTest::RecordingErrorHandler;

namespace
{

// A power of two, so that points a tolerance away from the cubes' planes are exact.
constexpr double TOL = 1.0 / 1024.0;

class MeshModelImprinterTest : public ::testing::Test
{
protected:
  void SetUp() override { CMeshServices::Install(); }
};

Vector3D P(double x, double y, double z)
{
  return Vector3D(x, y, z);
}

MeshVertex* VertexAt(MeshModel const* model, Vector3D const& point)
{
  EntityList<Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    if (vertices[i]->Inquire_Point().Distance(point) < 1e-12)
      return MeshVertex::Downcast(vertices[i]);
  return nullptr;
}

Edge* EdgeJoining(MeshModel const* model, Vector3D const& a, Vector3D const& b)
{
  EntityList<Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if (RQTest::Joins(edges[i], VertexAt(model, a), VertexAt(model, b)))
      return edges[i];
  return nullptr;
}

struct Counts
{
  int vertices, edges, faces, sheets;
  bool operator==(Counts const& o) const
  {
    return vertices == o.vertices && edges == o.edges && faces == o.faces && sheets == o.sheets;
  }
};

std::ostream& operator<<(std::ostream& out, Counts const& c)
{
  return out << c.vertices << " vertices, " << c.edges << " edges, " << c.faces << " faces, " << c.sheets << " sheets";
}

Counts CountsOf(MeshModel const* model)
{
  Counts c{};
  model->Inquire_Vertices(nullptr, &c.vertices);
  model->Inquire_Edges(nullptr, &c.edges);
  model->Inquire_Faces(nullptr, &c.faces);
  model->Inquire_Sheets(nullptr, &c.sheets);
  return c;
}

Entity* PartnerOf(EntityMapper const* map, Entity const* entity)
{
  return UIDMapper::UID_Entity(map->Map_UID(UIDMapper::Entity_UID(entity)));
}

// The number of target entities of the class that the map pairs.
template<class T>
int Paired(EntityMapper const* map)
{
  EntityList<T> entities;
  map->Inquire_Entities(true, &entities);
  return entities.Size();
}

Model* ModelOf(Entity const* entity)
{
  if (Vertex const* v = Vertex::Downcast(entity))
    return v->Inquire_Model();
  if (Edge const* e = Edge::Downcast(entity))
    return e->Inquire_Model();
  if (Face const* f = Face::Downcast(entity))
    return f->Inquire_Model();
  return nullptr;
}

// The distance from the point to the vertex, the edge's segment or the face's plane.
double DistanceTo(Entity const* entity, Vector3D const& point)
{
  if (Vertex const* v = Vertex::Downcast(entity))
    return v->Inquire_Point().Distance(point);
  if (Edge const* e = Edge::Downcast(entity))
  {
    Vector3D foot;
    return Vector3D::BoundedProjectPoint(e->Inquire_StartVertex()->Inquire_Point(),
                                         e->Inquire_EndVertex()->Inquire_Point(), point, foot, nullptr);
  }
  if (MeshFace const* f = MeshFace::Downcast(entity))
  {
    f->Compute_Plane();
    UnparameterizedPlane const& plane = f->Inquire_Plane()->Inquire_Plane();
    return std::fabs(plane.normal.DotProduct(point) - plane.offset);
  }
  return 1e300;
}

// ---- Two overlapping cubes ----

// The corners of the intersection of the boundaries of [0,1]^3 and [0.5,1.5]^3, in chain
// order, with the tool entity each target corner lies on when only the target is
// imprinted: the three target edges that cross a tool face are split there, and the
// three tool edges that cross a target face give new target vertices paired with them.
struct ChainCorner
{
  Vector3D point;
  ClassID const& (*onlyTargetPartner)();
};

std::vector<ChainCorner> const& Chain()
{
  static std::vector<ChainCorner> const chain = {
    {P(1.0, 0.5, 0.5), &MeshEdge::Static_ClassID}, {P(1.0, 1.0, 0.5), &MeshFace::Static_ClassID},
    {P(0.5, 1.0, 0.5), &MeshEdge::Static_ClassID}, {P(0.5, 1.0, 1.0), &MeshFace::Static_ClassID},
    {P(0.5, 0.5, 1.0), &MeshEdge::Static_ClassID}, {P(1.0, 0.5, 1.0), &MeshFace::Static_ClassID}};
  return chain;
}

class OverlappingCubes : public MeshModelImprinterTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OverlappingCubes, IntersectionBecomesPairedChainOfEdges)
{
  bool const imprintTool = GetParam();
  MeshCube target;
  MeshCube tool(P(0.5, 0.5, 0.5), 1.0);
  EntityMapper* pairs = nullptr;
  RecordingErrorHandler messages;
  ASSERT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, imprintTool, &pairs));
  ASSERT_NE(pairs, nullptr);
  EXPECT_TRUE(messages.Texts("error").empty());
  EXPECT_TRUE(messages.Texts("warning").empty());

  // Six new vertices and six new edges each; the three faces cut in two, and the sheet
  // separated along the chain.
  Counts const imprinted{14, 21, 9, 2};
  EXPECT_EQ(CountsOf(target.model), imprinted);
  EXPECT_EQ(CountsOf(tool.model), imprintTool ? imprinted : (Counts{8, 12, 6, 1}));
  RQTest::Expect_Sound(target.model, "target");
  RQTest::Expect_Sound(tool.model, "tool");

  std::vector<ChainCorner> const& chain = Chain();
  for (std::size_t i = 0; i < chain.size(); i++)
  {
    SCOPED_TRACE(i);
    MeshVertex* const v = VertexAt(target.model, chain[i].point);
    ASSERT_NE(v, nullptr);
    Entity* const partner = PartnerOf(pairs, v);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(ModelOf(partner), tool.model);
    EXPECT_LT(DistanceTo(partner, chain[i].point), 1e-12);
    ClassID const& expected = imprintTool ? MeshVertex::Static_ClassID() : chain[i].onlyTargetPartner();
    EXPECT_STREQ(partner->Inquire_ClassID().Inquire_Description(), expected.Inquire_Description());

    Vector3D const& next = chain[(i + 1) % chain.size()].point;
    Edge* const e = EdgeJoining(target.model, chain[i].point, next);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->Inquire_String(), nullptr);
    Entity* const edgePartner = PartnerOf(pairs, e);
    ASSERT_NE(edgePartner, nullptr);
    EXPECT_EQ(ModelOf(edgePartner), tool.model);
    EXPECT_LT(DistanceTo(edgePartner, chain[i].point), 1e-12);
    EXPECT_LT(DistanceTo(edgePartner, next), 1e-12);
    if (imprintTool)
    {
      // Vertex to vertex and edge to edge; paired new edges run the same way.
      Edge* const t = Edge::Downcast(edgePartner);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t, EdgeJoining(tool.model, chain[i].point, next));
      EXPECT_LT(t->Inquire_StartVertex()->Inquire_Point().Distance(e->Inquire_StartVertex()->Inquire_Point()), 1e-12);
      EXPECT_NE(t->Inquire_String(), nullptr);
    }
    else
    {
      EXPECT_NE(MeshFace::Downcast(edgePartner), nullptr);
    }
  }
  EXPECT_EQ(Paired<MeshVertex>(pairs), 6);
  EXPECT_EQ(Paired<MeshEdge>(pairs), 6);
  EXPECT_EQ(Paired<MeshFace>(pairs), 0);
  delete pairs;
}

INSTANTIATE_TEST_SUITE_P(ImprintTool, OverlappingCubes, ::testing::Bool());

// Overlaps that share planes with the cube, and a post through it: what each model holds
// afterwards, the pairings made, and both models sound. A shifted cube shares four faces'
// planes (each shared face pair coincides on half a face), a cube shifted along two axes
// shares two, and the post pierces the top and bottom faces, leaving a square hole in each.
TEST_F(MeshModelImprinterTest, CoplanarOverlapsAndPiercingPost)
{
  struct Case
  {
    char const* name;
    Vector3D origin, size;
    bool imprintTool;
    Counts target, tool;
    int vertices, edges, faces;
  };
  Case const cases[] = {
    {"shifted along x", P(0.5, 0.0, 0.0), P(1.0, 1.0, 1.0), false, {12, 20, 10, 6}, {8, 12, 6, 1}, 8, 12, 4},
    {"shifted along x, both", P(0.5, 0.0, 0.0), P(1.0, 1.0, 1.0), true, {12, 20, 10, 6}, {12, 20, 10, 6}, 8, 12, 4},
    {"shifted along x and y", P(0.5, 0.5, 0.0), P(1.0, 1.0, 1.0), false, {14, 22, 10, 4}, {8, 12, 6, 1}, 8, 10, 2},
    {"shifted along x and y, both", P(0.5, 0.5, 0.0), P(1.0, 1.0, 1.0), true, {14, 22, 10, 4}, {14, 22, 10, 4}, 8, 10,
     2},
    {"post", P(0.25, 0.25, -0.5), P(0.5, 0.5, 2.0), false, {16, 20, 8, 3}, {8, 12, 6, 1}, 8, 8, 0},
    {"post, both", P(0.25, 0.25, -0.5), P(0.5, 0.5, 2.0), true, {16, 20, 8, 3}, {16, 28, 14, 3}, 8, 8, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube target;
    MeshCube tool(c.origin, 1.0);
    for (MeshVertex* v : tool.vertices)
    {
      Vector3D p = v->Inquire_Point();
      for (int axis = 0; axis < 3; axis++)
        p[axis] = c.origin[axis] + (p[axis] - c.origin[axis]) * c.size[axis];
      ASSERT_EQ(v->Assign_Point(p), Error::No_errors);
    }
    EntityMapper* pairs = nullptr;
    RecordingErrorHandler messages;
    EXPECT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, c.imprintTool, &pairs));
    ASSERT_NE(pairs, nullptr);
    EXPECT_TRUE(messages.Texts("error").empty());
    EXPECT_TRUE(messages.Texts("warning").empty());
    EXPECT_EQ(CountsOf(target.model), c.target);
    EXPECT_EQ(CountsOf(tool.model), c.tool);
    EXPECT_EQ(Paired<MeshVertex>(pairs), c.vertices);
    EXPECT_EQ(Paired<MeshEdge>(pairs), c.edges);
    EXPECT_EQ(Paired<MeshFace>(pairs), c.faces);
    RQTest::Expect_Sound(target.model, "target");
    RQTest::Expect_Sound(tool.model, "tool");
    delete pairs;
  }
}

// A model held compressed is expanded before it is imprinted and stays expanded.
TEST_F(MeshModelImprinterTest, CompressedInputIsExpanded)
{
  MeshCube target;
  MeshCube tool(P(0.5, 0.5, 0.5), 1.0);
  ASSERT_EQ(tool.model->Compress(), Error::No_errors);
  ASSERT_TRUE(tool.model->Inquire_Compressed(false, true));
  EntityMapper* pairs = nullptr;
  EXPECT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, false, &pairs));
  ASSERT_NE(pairs, nullptr);
  EXPECT_FALSE(tool.model->Inquire_Compressed(false, true));
  EXPECT_EQ(CountsOf(target.model), (Counts{14, 21, 9, 2}));
  EXPECT_EQ(Paired<MeshEdge>(pairs), 6);
  delete pairs;
}

// ---- Touching models ----

// Cubes that share one corner pair that corner and insert nothing; cubes that share a face
// pair its corners, its edges and the face itself, and change no counts. The same with the
// tool imprinted.
TEST_F(MeshModelImprinterTest, TouchingCubesPairWhatTheyShare)
{
  struct Case
  {
    char const* name;
    Vector3D toolOrigin;
    int vertices, edges, faces;
  };
  Case const cases[] = {
    {"corner", P(1.0, 1.0, 1.0), 1, 0, 0},
    {"face", P(1.0, 0.0, 0.0), 4, 4, 1},
  };
  for (Case const& c : cases)
    for (bool imprintTool : {false, true})
    {
      SCOPED_TRACE(std::string(c.name) + (imprintTool ? " both" : " target"));
      MeshCube target;
      MeshCube tool(c.toolOrigin, 1.0);
      EntityMapper* pairs = nullptr;
      ASSERT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, imprintTool, &pairs));
      ASSERT_NE(pairs, nullptr);
      EXPECT_EQ(Paired<MeshVertex>(pairs), c.vertices);
      EXPECT_EQ(Paired<MeshEdge>(pairs), c.edges);
      EXPECT_EQ(Paired<MeshFace>(pairs), c.faces);
      EXPECT_EQ(CountsOf(target.model).faces, 6);
      EXPECT_EQ(CountsOf(target.model).edges, 12);
      EXPECT_EQ(CountsOf(tool.model).faces, 6);
      EntityList<MeshVertex> vertices;
      pairs->Inquire_Entities(true, &vertices);
      for (int i = 0; i < vertices.Size(); i++)
      {
        MeshVertex const* const w = MeshVertex::Downcast(PartnerOf(pairs, vertices[i]));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Inquire_Point().Distance(vertices[i]->Inquire_Point()), 0.0);
      }
      if (c.faces == 1)
      {
        // The target's face x = 1 (its sixth) pairs with the tool's face x = 1 (its fifth).
        EXPECT_EQ(PartnerOf(pairs, target.faces[5]), tool.faces[4]);
      }
      RQTest::Expect_Sound(target.model, "target");
      RQTest::Expect_Sound(tool.model, "tool");
      delete pairs;
    }
}

// A block standing on the cube's top face: each of its four bottom corners, found once
// for each of its three edges, gives one new target vertex; the square they bound becomes
// a target face paired with the block's bottom face.
TEST_F(MeshModelImprinterTest, BlockOnTopFaceImprintsItsFootprint)
{
  for (bool imprintTool : {false, true})
  {
    SCOPED_TRACE(imprintTool);
    MeshCube target;
    MeshCube tool(P(0.25, 0.25, 1.0), 0.5);
    EntityMapper* pairs = nullptr;
    ASSERT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, imprintTool, &pairs));
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(CountsOf(target.model).vertices, 12);
    EXPECT_EQ(CountsOf(target.model).edges, 16);
    EXPECT_EQ(CountsOf(target.model).faces, 7);
    // The tool's footprint face leaves its sheet along the paired edges when it is imprinted.
    EXPECT_EQ(CountsOf(tool.model), (Counts{8, 12, 6, imprintTool ? 2 : 1}));
    EXPECT_EQ(Paired<MeshVertex>(pairs), 4);
    EXPECT_EQ(Paired<MeshEdge>(pairs), 4);
    ASSERT_EQ(Paired<MeshFace>(pairs), 1);
    EntityList<MeshFace> faces;
    pairs->Inquire_Entities(true, &faces);
    EXPECT_EQ(PartnerOf(pairs, faces[0]), tool.faces[0]);
    for (Vector3D const& corner : {P(0.25, 0.25, 1.0), P(0.75, 0.25, 1.0), P(0.75, 0.75, 1.0), P(0.25, 0.75, 1.0)})
    {
      MeshVertex* const v = VertexAt(target.model, corner);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(PartnerOf(pairs, v), VertexAt(tool.model, corner));
    }
    RQTest::Expect_Sound(target.model, "target");
    delete pairs;
  }
}

// A tool sheet of one concave face at z = 0.5 with a notch reaching into the cube across
// its face x = 0: the cube's face x = 0 gets four paired vertices, but only the segments
// whose midpoints lie inside the tool face become edges when only the target is imprinted.
TEST_F(MeshModelImprinterTest, SegmentLeavingToolFaceIsNotInserted)
{
  MeshCube target;
  MeshTestModel tool(false);
  RQ::MeshSheet* const sheet = tool.OpenSheet();
  EntityList<MeshVertex> ring;
  for (Vector2D const& xy : {Vector2D(-0.5, -0.5), Vector2D(1.5, -0.5), Vector2D(1.5, 1.5), Vector2D(-0.5, 1.5),
                             Vector2D(-0.5, 0.7), Vector2D(0.2, 0.7), Vector2D(0.2, 0.3), Vector2D(-0.5, 0.3)})
    ring.Append(tool.Vertex(Vector3D(xy, 0.5)));
  MeshFace* const notched = tool.Face(sheet, ring);
  EntityMapper* pairs = nullptr;
  EXPECT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, false, &pairs));
  ASSERT_NE(pairs, nullptr);

  struct Segment
  {
    Vector3D a, b;
    bool inserted;
  };
  Segment const segments[] = {
    {P(0.0, 0.0, 0.5), P(0.0, 0.3, 0.5), true},  {P(0.0, 0.3, 0.5), P(0.0, 0.7, 0.5), false},
    {P(0.0, 0.7, 0.5), P(0.0, 1.0, 0.5), true},  {P(0.0, 0.0, 0.5), P(1.0, 0.0, 0.5), true},
    {P(1.0, 0.0, 0.5), P(1.0, 1.0, 0.5), true},  {P(1.0, 1.0, 0.5), P(0.0, 1.0, 0.5), true},
  };
  for (Segment const& segment : segments)
  {
    SCOPED_TRACE(std::string(segment.a.ToCharString().ConstData()) + " " + segment.b.ToCharString().ConstData());
    ASSERT_NE(VertexAt(target.model, segment.a), nullptr);
    ASSERT_NE(VertexAt(target.model, segment.b), nullptr);
    Edge* const edge = EdgeJoining(target.model, segment.a, segment.b);
    EXPECT_EQ(edge != nullptr, segment.inserted);
    if (edge)
    {
      EXPECT_EQ(PartnerOf(pairs, edge), notched);
    }
  }
  EXPECT_EQ(Paired<MeshEdge>(pairs), 5);
  delete pairs;
}

// Boxes apart (the target's box grown by the tolerance misses the tool's): success, no
// map, nothing changed. Boxes that meet exactly at the grown border, every end of one model
// exactly the tolerance away from the other's planes: success with an empty map.
TEST_F(MeshModelImprinterTest, ModelsApartOrJustOutOfReach)
{
  struct Case
  {
    char const* name;
    Vector3D toolOrigin;
    bool map;
  };
  Case const cases[] = {
    {"apart", P(1.0 + 2.0 * TOL, 0.0, 0.0), false},
    {"far apart", P(3.0, 3.0, 3.0), false},
    {"at the tolerance", P(1.0 + TOL, 1.0 + TOL, 1.0 + TOL), true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube target;
    MeshCube tool(c.toolOrigin, 1.0);
    EntityMapper* pairs = nullptr;
    EXPECT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, TOL, true, &pairs));
    EXPECT_EQ(pairs != nullptr, c.map);
    if (pairs)
    {
      Array<unsigned long> uids;
      pairs->Inquire_UIDs(&uids);
      EXPECT_TRUE(uids.IsEmpty());

    }
    EXPECT_EQ(CountsOf(target.model), (Counts{8, 12, 6, 1}));
    EXPECT_EQ(CountsOf(tool.model), (Counts{8, 12, 6, 1}));
    delete pairs;
  }
}

// Exactly one tool is handled; any other count is refused with its message and no map.
TEST_F(MeshModelImprinterTest, ImprintsExactlyOneToolModel)
{
  MeshCube target;
  MeshCube first(P(0.5, 0.5, 0.5), 1.0);
  MeshCube second(P(-0.5, -0.5, -0.5), 1.0);
  struct Case
  {
    int tools;
    bool ok;
    char const* message;
  };
  Case const cases[] = {
    {0, false, "INTERNAL ERROR:  MeshModelImprinter::Model_Imprint_Models:  Cannot currently handle 0 tool MeshModels!\n"},
    {2, false, "INTERNAL ERROR:  MeshModelImprinter::Model_Imprint_Models:  Cannot currently handle 2 tool MeshModels!\n"},
    {1, true, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tools);
    EntityList<MeshModel> tools;
    if (c.tools > 0)
      tools.Append(first.model);
    if (c.tools > 1)
      tools.Append(second.model);
    EntityMapper sentinel(false, false);
    EntityMapper* pairs = &sentinel;
    RecordingErrorHandler messages;
    EXPECT_EQ(MeshModelImprinter::Model_Imprint_Models(target.model, &tools, 1e-6, false, &pairs), c.ok);
    ASSERT_NE(pairs, &sentinel);
    EXPECT_EQ(pairs != nullptr, c.ok);
    std::vector<std::string> const errors = messages.Texts("error");
    if (c.message)
    {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.message);
      EXPECT_EQ(CountsOf(target.model), (Counts{8, 12, 6, 1}));
    }
    else
      EXPECT_TRUE(errors.empty());
    delete pairs;
  }
}

// ---- Single steps ----

// An open model holding string edges, with the tool cube [0,1]^3 as face model.
struct StringEdges : MeshTestModel
{
  MeshString* string = nullptr;

  StringEdges() : MeshTestModel(false) { EXPECT_EQ(MeshString::Op_Create(model, &string), Error::No_errors); }

  MeshEdge* Edge(MeshVertex* a, MeshVertex* b)
  {
    MeshEdge* edge = nullptr;
    EXPECT_EQ(MeshEdge::Op_Create(string, a, b, &edge), Error::No_errors);
    return edge;
  }
  MeshEdge* Edge(Vector3D const& a, Vector3D const& b) { return Edge(Vertex(a), Vertex(b)); }
};

// An end is near a face's plane only when strictly nearer than the tolerance: such an
// end is tested as a vertex (in the face interior: recorded with -100; next to a face
// edge: on that edge; at a corner: paired with it at once), an end exactly the tolerance
// away is not, and the edge is tested for a crossing instead.
TEST_F(MeshModelImprinterTest, EndsNearTheFacePlane)
{
  enum Side
  {
    None,
    TheEdge,
    Start,
    End
  };
  struct Case
  {
    char const* name;
    Vector3D a, b;
    Side edgeSide;
    // The face-model entity expected: 'f' the top face, 'e' its edge at y = 1, 'v' its
    // corner (1, 1, 1), paired at once without a record.
    char faceSide;
    double parameter;
  };
  Case const cases[] = {
    {"exactly the tolerance above, away", P(0.3, 0.6, 1.0 + TOL), P(0.3, 0.6, 2.0), None, 0, 0.0},
    {"exactly the tolerance above, crossing", P(0.3, 0.6, 1.0 + TOL), P(0.3, 0.6, 0.5), TheEdge, 'f',
     TOL / (TOL + 0.5)},
    {"start nearer", P(0.3, 0.6, 1.0 + TOL / 2), P(0.3, 0.6, 2.0), Start, 'f', -100.0},
    {"end nearer, below", P(0.3, 0.6, 2.0), P(0.3, 0.6, 1.0 - TOL / 2), End, 'f', -100.0},
    {"start next to a face edge", P(0.3, 1.0, 1.0 + TOL / 2), P(0.3, 0.6, 2.0), Start, 'e', 0.0},
    {"start at a corner", P(1.0, 1.0, 1.0 + TOL / 2), P(0.3, 0.6, 2.0), None, 'v', 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube tool;
    StringEdges target;
    MeshEdge* const edge = target.Edge(c.a, c.b);
    MeshModelImprinterTestAccess access(target.model, tool.model, TOL, false);
    Array<MeshIntersectionPoint> points;
    RecordingErrorHandler messages;
    EXPECT_TRUE(access.CompareEdgeToFacet(edge, tool.faces[1], points, true));
    EXPECT_TRUE(messages.Texts("error").empty());

    Entity const* expectedFace = nullptr;
    if (c.faceSide == 'f')
      expectedFace = tool.faces[1];
    else if (c.faceSide == 'e')
      expectedFace = EdgeJoining(tool.model, P(1.0, 1.0, 1.0), P(0.0, 1.0, 1.0));
    else if (c.faceSide == 'v')
      expectedFace = tool.vertices[6];

    if (c.edgeSide == None)
    {
      EXPECT_EQ(points.Size(), 0);
      EXPECT_EQ(PartnerOf(&access.VertexPairs(), edge->Inquire_StartVertex()), expectedFace);
      continue;
    }
    ASSERT_EQ(points.Size(), 1);
    Entity const* const expectedEdge =
      c.edgeSide == TheEdge ? static_cast<Entity const*>(edge)
                            : (c.edgeSide == Start ? edge->Inquire_StartVertex() : edge->Inquire_EndVertex());
    EXPECT_EQ(points[0].edgeSide, expectedEdge);
    EXPECT_EQ(points[0].faceSide, expectedFace);
    EXPECT_NEAR(points[0].parameter, c.parameter, 1e-15);
  }
}

// The same coincidence found twice is recorded once, whether by the same comparison again
// or through another edge at the same vertex; one edge crossing a face at two parameters
// gives two records.
TEST_F(MeshModelImprinterTest, CoincidenceFoundTwiceRecordedOnce)
{
  MeshCube tool;
  StringEdges target;
  MeshVertex* const shared = target.Vertex(P(0.3, 0.6, 1.0 + TOL / 2));
  MeshEdge* const first = target.Edge(shared, target.Vertex(P(0.3, 0.6, 2.0)));
  MeshEdge* const second = target.Edge(shared, target.Vertex(P(0.5, 0.5, 2.0)));
  MeshEdge* const across = target.Edge(P(0.2, 0.2, 0.5), P(0.2, 0.2, 1.5));
  MeshModelImprinterTestAccess access(target.model, tool.model, TOL, false);
  Array<MeshIntersectionPoint> points;
  EXPECT_TRUE(access.CompareEdgeToFacet(first, tool.faces[1], points, true));
  EXPECT_TRUE(access.CompareEdgeToFacet(first, tool.faces[1], points, true));
  EXPECT_TRUE(access.CompareEdgeToFacet(second, tool.faces[1], points, true));
  ASSERT_EQ(points.Size(), 1);
  EXPECT_EQ(points[0].edgeSide, shared);
  EXPECT_EQ(points[0].parameter, -100.0);

  EXPECT_TRUE(access.RecordCrossing(across, tool.faces[1], 0.25, points));
  EXPECT_TRUE(access.RecordCrossing(across, tool.faces[1], 0.75, points));
  EXPECT_TRUE(access.RecordCrossing(across, tool.faces[1], 0.25, points));
  ASSERT_EQ(points.Size(), 3);
  EXPECT_EQ(points[1].parameter, 0.25);
  EXPECT_EQ(points[2].parameter, 0.75);
}

// When splitting an edge at its records fails, the post-processing fails and drops the
// records still naming that edge: none is paired as if it were a vertex, nothing is left
// unaccounted for, and the other edges' records are still turned into pairings.
TEST_F(MeshModelImprinterTest, FailedSplitDropsThatEdgesRecords)
{
  MeshCube tool;
  StringEdges target;
  MeshEdge* const refusing = target.Edge(P(0.2, 0.2, 0.5), P(0.2, 0.2, 1.5));
  MeshEdge* const splitting = target.Edge(P(0.7, 0.7, 0.5), P(0.7, 0.7, 1.5));
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(refusing);
  probe->onSplit = [](SplitEvent const*) { return Error(Error::Invalid_topology); };
  MeshModelImprinterTestAccess access(target.model, tool.model, TOL, false);
  Array<MeshIntersectionPoint> points;
  EXPECT_TRUE(access.RecordCrossing(refusing, tool.faces[1], 0.25, points));
  EXPECT_TRUE(access.RecordCrossing(splitting, tool.faces[1], 0.5, points));
  EXPECT_TRUE(access.RecordCrossing(refusing, tool.faces[1], 0.75, points));

  RecordingErrorHandler messages;
  EXPECT_FALSE(access.PostProcessONVertices(true, points));
  EXPECT_EQ(points.Size(), 0);
  EXPECT_TRUE(messages.Texts("error").empty());
  EXPECT_EQ(Paired<MeshEdge>(&access.VertexPairs()), 0);
  ASSERT_EQ(Paired<MeshVertex>(&access.VertexPairs()), 1);
  MeshVertex* const made = VertexAt(target.model, P(0.7, 0.7, 1.0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(PartnerOf(&access.VertexPairs(), made), tool.faces[1]);
}

// A point next to a face-model edge that lies in a string alone (no coedge) is left to the
// face's own test: it is inside the face and recorded there, never on the boundary without
// a hit.
TEST_F(MeshModelImprinterTest, StringEdgeNextToPointLeavesItToTheFace)
{
  MeshCube tool;
  MeshString* string = nullptr;
  ASSERT_EQ(MeshString::Op_Create(tool.model, &string), Error::No_errors);
  MeshEdge* wire = nullptr;
  ASSERT_EQ(MeshEdge::Op_Create(string, tool.Vertex(P(0.2, 0.5, 1.0)), tool.Vertex(P(0.8, 0.5, 1.0)), &wire),
            Error::No_errors);
  StringEdges target;
  target.Edge(P(0.5, 0.5, 0.8), P(0.5, 0.5, 1.2));
  EntityMapper* pairs = nullptr;
  RecordingErrorHandler messages;
  EXPECT_TRUE(MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, TOL, false, &pairs));
  ASSERT_NE(pairs, nullptr);
  EXPECT_TRUE(messages.Texts("error").empty());
  MeshVertex* const made = VertexAt(target.model, P(0.5, 0.5, 1.0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(PartnerOf(pairs, made), tool.faces[1]);
  delete pairs;
}

} // namespace

// A singular loop inserted by a step whose imprint then ends before the edge imprinting
// (a failed pass, a failed face imprint) leaves its pending surface vertex behind: the
// imprinter's end deletes it, while the new vertex and its loop stay in the face.
TEST_F(MeshModelImprinterTest, PendingSurfaceGeometryGoesWithTheImprinter)
{
  MeshCube tool;
  StringEdges target;
  target.Edge(P(0.5, 0.5, 0.5), P(0.5, 0.5, 1.5));
  EntityReference<SurfaceVertex> pending;
  MeshVertex* inserted = nullptr;
  {
    MeshModelImprinterTestAccess access(target.model, tool.model, TOL, true);
    ASSERT_TRUE(access.InsertSingularLoop(tool.faces[1], P(0.5, 0.5, 1.0), &inserted));
    EntityList<SurfaceVertex> listed;
    access.PendingSurfaceVertices().Inquire_Entities(false, &listed);
    ASSERT_EQ(listed.Size(), 1);
    pending = listed[0];
  }
  EXPECT_EQ(pending.Get(), nullptr);
  EXPECT_EQ(VertexAt(tool.model, P(0.5, 0.5, 1.0)), inserted);
  RQTest::Expect_Sound(tool.model);
}
