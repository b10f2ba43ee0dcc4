// Tests of filling projection trees from faceted topology through the one entry of the
// curved layer (and so through the mesh projection table): which objects each mesh class
// yields for which entity and sub-entity, compressed sheets and strings, refused classes;
// and the normal at query ends on mesh faces and compressed sheets.
#include "rq/cmesh/MeshTopologyProjectionBSPTreeWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/cmesh/ProjectionCMeshEdge.h"
#include "rq/cmesh/ProjectionCMeshSheetFace.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/ProjectionMeshEdge.h"
#include "rq/mesh/ProjectionMeshFace.h"
#include "rq/mesh/ProjectionMeshVertex.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::Vector2D;
using RQ::Vector3D;

struct Made
{
  unsigned char kind;
  Entity const* entity;
  Entity const* subEntity;
  bool operator==(Made const& o) const { return kind == o.kind && entity == o.entity && subEntity == o.subEntity; }
};

std::ostream& operator<<(std::ostream& out, Made const& m)
{
  return out << "{kind " << int(m.kind) << ", entity " << m.entity << ", sub " << m.subEntity << "}";
}

std::vector<Made> Objects(ProjectionBSPTree const& tree)
{
  std::vector<Made> made;
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  for (int i = 0; i < objects.Size(); i++)
    made.push_back({objects[i]->Inquire_ProjectionClassID(), objects[i]->Inquire_Entity(),
                    objects[i]->Inquire_SubEntity()});
  return made;
}

constexpr unsigned char FaceKind = RQ::ProjectionMeshFace::ProjectionClassID;
constexpr unsigned char EdgeKind = RQ::ProjectionMeshEdge::ProjectionClassID;
constexpr unsigned char VertexKind = ProjectionMeshVertex::ProjectionClassID;
constexpr unsigned char CSheetKind = RQ::ProjectionCMeshSheetFace::ProjectionClassID;
constexpr unsigned char CEdgeKind = RQ::ProjectionCMeshEdge::ProjectionClassID;

// Two open sheets on z = 0: A with the squares [0, 1] x [0, 1] and [1, 2] x [0, 1], B with
// the square [0, 1] x [2, 3]; the string `edge` along A's bottom (0, 0) - (1, 0) - (2, 0),
// and a free vertex. Faces run counter-clockwise seen from +z.
//   7 - 8        (y = 3)
//   | B |
//   6 - 9        (y = 2)
//   3 - 4 - 5    (y = 1)
//   | a0| a1|
//   0 - 1 - 2    (y = 0)
struct MeshScene : RQTest::MeshTestModel
{
  MeshSheet* a = nullptr;
  MeshSheet* b = nullptr;
  MeshFace* a0 = nullptr;
  MeshFace* a1 = nullptr;
  MeshFace* b0 = nullptr;
  MeshVertex* v[10] = {};
  MeshString* bottom = nullptr;
  MeshVertex* free = nullptr;

  MeshScene() : MeshTestModel(false)
  {
    RQ::CMeshServices::Install();
    static constexpr double xy[10][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1},
                                         {2, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}};
    for (int k = 0; k < 10; k++)
      v[k] = Vertex(Vector3D(xy[k][0], xy[k][1], 0));
    a = OpenSheet();
    b = OpenSheet();
    a0 = Face(a, Ring({0, 1, 4, 3}));
    a1 = Face(a, Ring({1, 2, 5, 4}));
    b0 = Face(b, Ring({6, 9, 8, 7}));
    EntityList<MeshEdge> edges;
    edges.Append(RQTest::MeshSquareSheet::Joining(v[0], v[1]));
    edges.Append(RQTest::MeshSquareSheet::Joining(v[1], v[2]));
    EXPECT_EQ(MeshString::Op_Create(model, edges, &bottom), Error::No_errors);
    free = Vertex(Vector3D(5, 5, 5));
  }

  EntityList<MeshVertex> Ring(std::vector<int> const& corners) const
  {
    EntityList<MeshVertex> ring;
    for (int k : corners)
      ring.Append(v[k]);
    return ring;
  }
  static std::vector<Entity const*> Edges(MeshString const* string)
  {
    EntityList<RQ::Edge> edges;
    string->Inquire_Edges(&edges, nullptr);
    return std::vector<Entity const*>(edges.begin(), edges.end());
  }
};

// Every mesh class, uncompressed: a model gives its sheets' faces only (no string, no free
// vertex), each face its own sub-entity; a string its edges.
TEST(MeshTopologyProjectionBSPTreeWrapper, EachMeshClassYieldsItsObjects)
{
  MeshScene scene;
  ASSERT_NE(scene.a1, nullptr);
  ASSERT_NE(scene.b0, nullptr);
  std::vector<Entity const*> const edges = MeshScene::Edges(scene.bottom);
  ASSERT_EQ(edges.size(), 2u);
  MeshEdge const* const edge = MeshEdge::Downcast(edges[1]);

  struct Case
  {
    char const* what;
    Entity const* entity;
    std::vector<Made> expected;
  };
  RQ::MeshModel* const model = scene.model;
  std::vector<Case> const cases = {
    {"model", model, {{FaceKind, model, scene.a0}, {FaceKind, model, scene.a1}, {FaceKind, model, scene.b0}}},
    {"sheet", scene.a, {{FaceKind, scene.a, scene.a0}, {FaceKind, scene.a, scene.a1}}},
    {"string", scene.bottom, {{EdgeKind, scene.bottom, edges[0]}, {EdgeKind, scene.bottom, edges[1]}}},
    {"face", scene.a1, {{FaceKind, scene.a1, nullptr}}},
    {"edge", edge, {{EdgeKind, edge, nullptr}}},
    {"vertex", scene.free, {{VertexKind, scene.free, nullptr}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, c.entity), Error::No_errors);
    EXPECT_EQ(Objects(tree), c.expected);
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  }
}

// Compressed forms: a sheet gives one object per face element with the given entity and
// sub-entity (the sheet itself under a model), a string one per edge element without
// sub-entity; an uncompressed sheet beside it still gives its faces.
TEST(MeshTopologyProjectionBSPTreeWrapper, CompressedSheetsAndStringsGiveTheirElements)
{
  MeshScene scene;
  ASSERT_EQ(scene.a->Compress(), Error::No_errors);
  ASSERT_EQ(scene.bottom->Compress(), Error::No_errors);
  ASSERT_TRUE(scene.a->Inquire_Compressed());
  ASSERT_TRUE(scene.bottom->Inquire_Compressed());
  RQ::CMeshSheet const* const form = scene.a->Inquire_CachedCMeshSheet();
  RQ::CMeshString const* const strung = scene.bottom->Inquire_CachedCMeshString();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(strung, nullptr);
  ASSERT_EQ(form->Inquire_NumCMeshSheetFaces(), 2);
  ASSERT_EQ(strung->Inquire_CMeshEdges(nullptr), 2);

  struct Case
  {
    char const* what;
    Entity const* entity;
    std::vector<Made> expected;
  };
  RQ::MeshModel* const model = scene.model;
  std::vector<Case> const cases = {
    {"model", model, {{CSheetKind, model, scene.a}, {CSheetKind, model, scene.a}, {FaceKind, model, scene.b0}}},
    {"sheet", scene.a, {{CSheetKind, scene.a, nullptr}, {CSheetKind, scene.a, nullptr}}},
    {"string", scene.bottom, {{CEdgeKind, scene.bottom, nullptr}, {CEdgeKind, scene.bottom, nullptr}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, c.entity), Error::No_errors);
    EXPECT_EQ(Objects(tree), c.expected);
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  }

  // The elements are what they stand for: a point above the second square is answered
  // by the compressed sheet at the second element.
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, scene.a), Error::No_errors);
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  RQ::IsectProjPoint hit;
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(1.5, 0.5, 2.0), nullptr, nullptr, &hit), Error::No_errors);
  EXPECT_EQ(hit.end1.entity, scene.a);
  EXPECT_NEAR(hit.distance, 2.0, 1e-9);
  int element = -1;
  Vector2D local;
  ASSERT_TRUE(form->Compute_LocalMeshFaceParameter(Vector2D(hit.end1.s[0], hit.end1.s[1]), &element, &local));
  Vector3D const at = form->Evaluate(Vector2D(hit.end1.s[0], hit.end1.s[1]));
  EXPECT_NEAR(at[0], 1.5, 1e-9);
  EXPECT_NEAR(at[1], 0.5, 1e-9);
}

// Classes with no projection objects are refused with the wrapper's message.
TEST(MeshTopologyProjectionBSPTreeWrapper, OtherMeshClassesAreRefused)
{
  RQTest::RecordingErrorHandler log;
  MeshScene scene;
  ASSERT_EQ(scene.b->Compress(), Error::No_errors);
  RQ::Entity const* const loop = scene.a0->Inquire_FirstLoop();
  RQ::Entity const* const form = scene.b->Inquire_CachedCMeshSheet();
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(form, nullptr);
  for (Entity const* entity : {loop, static_cast<Entity const*>(scene.outside), form})
  {
    SCOPED_TRACE(entity->Inquire_Description());
    log.Forget();
    ProjectionBSPTree tree(false, false);
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, entity), Error::Invalid_entity);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{std::string("MeshTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported "
                                                   "topology class (") +
                                       entity->Inquire_Description() + ")\n"});
    EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  }
}

void Expect_Vector(Vector3D const& got, Vector3D const& want, char const* what)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], 1e-9) << what << " component " << k;
}

// Normals at ends: a mesh-face sub-entity is evaluated even under a sheet entity, a
// compressed sheet at its encoded parameter; both also give the interpolated normal. An
// uncompressed sheet alone carries no normal: the internal error and Invalid_entity.
TEST(MeshTopologyProjectionBSPTreeWrapper, NormalsAtMeshEnds)
{
  RQTest::RecordingErrorHandler log;
  MeshScene scene;
  ASSERT_EQ(scene.b->Compress(), Error::No_errors);
  RQ::CMeshSheet const* const form = scene.b->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  // The middle of the first element, and of a0 (barycentric on its first triangle, or the
  // face's own parameters: whatever the closest-point query answers).
  ProjectionBSPTree faces(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&faces, scene.a), Error::No_errors);
  ASSERT_EQ(faces.Build_BSPTree(0, 0), Error::No_errors);
  RQ::IsectProjPoint onA;
  ASSERT_EQ(faces.Compute_CoordMinimumDistance(Vector3D(0.4, 0.6, 1.0), nullptr, nullptr, &onA), Error::No_errors);
  ASSERT_EQ(onA.end1.subEntity, scene.a0);
  ProjectionBSPTree elements(false, false);
  ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&elements, scene.b), Error::No_errors);
  ASSERT_EQ(elements.Build_BSPTree(0, 0), Error::No_errors);
  RQ::IsectProjPoint onB;
  ASSERT_EQ(elements.Compute_CoordMinimumDistance(Vector3D(0.4, 2.6, -1.0), nullptr, nullptr, &onB),
            Error::No_errors);
  ASSERT_EQ(onB.end1.entity, scene.b);
  log.Forget();

  struct Case
  {
    char const* what;
    RQ::IsectProjPointEnd end;
    Vector3D interpolated;
  };
  std::vector<Case> cases = {
    {"mesh face under its sheet", onA.end1, scene.a0->Interpolate_Normals(Vector2D(onA.end1.s[0], onA.end1.s[1]))},
    {"compressed sheet", onB.end1, form->Interpolate_Normals(Vector2D(onB.end1.s[0], onB.end1.s[1]))},
  };
  {
    RQ::IsectProjPointEnd faceOnly = onA.end1;
    faceOnly.entity = scene.a0;
    faceOnly.subEntity = nullptr;
    cases.push_back({"mesh face as entity", faceOnly, cases[0].interpolated});
  }
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Vector3D normal, interpolated(7, 7, 7);
    bool set = false;
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(c.end, normal, &interpolated, &set),
              Error::No_errors);
    Expect_Vector(normal, Vector3D(0, 0, 1), "normal");
    EXPECT_TRUE(set);
    Expect_Vector(interpolated, c.interpolated, "interpolated");
    // Without the interpolated normal asked for, the normal alone.
    Vector3D alone;
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(c.end, alone, nullptr, nullptr),
              Error::No_errors);
    Expect_Vector(alone, Vector3D(0, 0, 1), "normal alone");
  }
  EXPECT_TRUE(log.Texts("error").empty());

  RQ::IsectProjPointEnd sheetOnly = onA.end1;
  sheetOnly.subEntity = nullptr;
  Vector3D normal(1, 1, 1), interpolated(7, 7, 7);
  bool set = true;
  EXPECT_EQ(TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal(sheetOnly, normal, &interpolated,
                                                                                 &set),
            Error::Invalid_entity);
  Expect_Vector(normal, Vector3D(0, 0, 0), "normal");
  Expect_Vector(interpolated, Vector3D(0, 0, 0), "interpolated");
  EXPECT_FALSE(set);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              std::string("INTERNAL ERROR:  TopologyProjectionBSPTreeWrapper::IsectProjPointEnd_Evaluate_Normal:  "
                          "Unexpected IsectProjPointEnd:\n") +
              sheetOnly.ToCharString().ConstData()});
}

} // namespace
