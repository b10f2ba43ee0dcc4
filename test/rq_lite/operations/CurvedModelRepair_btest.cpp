// Curved model repair: the whole pipeline on models of planar faces (the faces of a unit
// cube, some of them or all), the per-face path, and the faces that cannot be repaired
// and become groups of their geometry.
#include "rq/operations/CurvedModelRepair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SurfaceRepairTestTools.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/object/Group.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/topology/Face.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQTest::Count;

namespace
{

// The corners of the unit cube's faces, counter-clockwise seen from outside; corner i sits
// at (i & 1, i >> 1 & 1, i >> 2 & 1).
int const CubeFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

std::vector<RQ::Vector3D> CubePoints()
{
  std::vector<RQ::Vector3D> points;
  for (int i = 0; i < 8; i++)
    points.emplace_back(static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1),
                        static_cast<double>((i >> 2) & 1));
  return points;
}

// A scene holding the first `count` faces of the cube, each in a sheet of its own. The
// scene's model pointer is the one handed to the repair, so a model the repair deletes is
// not deleted again.
class CubeFaces_Scene
{
public:
  explicit CubeFaces_Scene(int count) : scene(CubePoints())
  {
    for (int f = 0; f < count; f++)
      faces.push_back(scene.Face(std::vector<int>(CubeFaces[f], CubeFaces[f] + 4)));
  }
  // A model that the repair consumed is not deleted again: the scene skips a null model.
  RQTest::CurvedPlanarFaceScene scene;
  std::vector<CurvedFace*> faces;
};

int FaceCount(RQ::Model const* model)
{
  int count = 0;
  model->Inquire_Faces(nullptr, &count);
  return count;
}

char const* const Adjusting = "========== Adjusting ";
char const* const Checking = "========== Checking integrity of CurvedFace ";
char const* const DeletingAdjacent = "========== Deleting CurvedFaces adjacent to ";

class CurvedModelRepairTest : public RQTest::GeometryRepairTest
{
};

} // namespace

TEST_F(CurvedModelRepairTest, SoundModelKeepsAllItsFacesAndLogsOnlyTheBanners)
{
  struct Case
  {
    int faces;
    int flags;
  };
  for (Case const c : {Case{6, 0}, Case{1, 0}, Case{1, CurvedModelRepair::Flag_PerFace}})
  {
    SCOPED_TRACE(testing::Message() << c.faces << " faces, flags " << c.flags);
    messages.Forget();
    CubeFaces_Scene cube(c.faces);
    EntityList<Entity> created;
    created.Append(cube.scene.model); // emptied first
    EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, c.flags, &created), Error::No_errors);
    ASSERT_NE(cube.scene.model, nullptr);
    EXPECT_EQ(FaceCount(cube.scene.model), c.faces);
    EXPECT_EQ(created.Size(), 0);
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(Count(info, Adjusting), 1);
    EXPECT_EQ(Count(info, std::string(Adjusting) + std::to_string(c.faces) + " CurvedFaces ==========\n"), 1);
    EXPECT_EQ(Count(info, Checking), c.faces);
    EXPECT_EQ(Count(info, DeletingAdjacent), 0);
    EXPECT_TRUE(messages.Texts("error").empty());
  }
}

TEST_F(CurvedModelRepairTest, FaceWithoutSurfaceBecomesAGroupAndTheOthersGoOn)
{
  CubeFaces_Scene cube(3); // z = 0 and z = 1 joined by y = 0: one connected model
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(cube.scene.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* const bare = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, nullptr);
  ASSERT_NE(bare, nullptr);

  EntityList<Entity> created;
  Error const result = CurvedModelRepair::Repair(&cube.scene.model, 0, &created);
  EXPECT_EQ(result, Error::Missing_geometry);
  ASSERT_NE(cube.scene.model, nullptr);
  EXPECT_EQ(FaceCount(cube.scene.model), 3);
  ASSERT_EQ(created.Size(), 1);
  EXPECT_NE(RQ::Group::Downcast(created[0]), nullptr);
  std::vector<std::string> const info = messages.Texts("info");
  // The later stages see only the three faces left.
  EXPECT_EQ(Count(info, std::string(Adjusting) + "3 CurvedFaces ==========\n"), 1);
  EXPECT_EQ(Count(info, Checking), 3);
  EXPECT_EQ(Count(messages.Texts("error"), "Unable to repair "), 1);
  for (Entity* entity : created)
    EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST_F(CurvedModelRepairTest, CylinderFaceWhoseSurfaceRepairFailsBecomesAGroupOfItsCylinder)
{
  CubeFaces_Scene cube(3);
  // A cylinder face bounded by no curves: its surface cannot be limited to them, so the
  // surface repair fails.
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(cube.scene.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* const face = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, cylinder);
  ASSERT_NE(face, nullptr);
  std::string const expected =
    std::string("Unable to repair ") + face->Inquire_Description() + " on " + cylinder->Inquire_Description() + "\n";

  EntityList<Entity> created;
  EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, 0, &created), Error::Missing_geometry);
  ASSERT_NE(cube.scene.model, nullptr);
  EXPECT_EQ(FaceCount(cube.scene.model), 3);
  EXPECT_EQ(messages.Texts("error"), std::vector<std::string>{expected});
  ASSERT_EQ(created.Size(), 1);
  RQ::Group* const group = RQ::Group::Downcast(created[0]);
  ASSERT_NE(group, nullptr);
  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  ASSERT_EQ(members.Size(), 1);
  EXPECT_EQ(members[0], cylinder);
  // The planar faces went on through every later stage.
  EXPECT_EQ(Count(messages.Texts("info"), std::string(Adjusting) + "3 CurvedFaces ==========\n"), 1);
  EXPECT_EQ(group->Delete(), Error::No_errors);
}

TEST_F(CurvedModelRepairTest, ModelWhoseEveryFaceFailsIsDeleted)
{
  CubeFaces_Scene cube(0);
  for (int i = 0; i < 2; i++)
  {
    RQ::CurvedSheet* sheet = nullptr;
    ASSERT_EQ(RQ::CurvedSheet::Op_Create(cube.scene.model, &sheet, nullptr), Error::No_errors);
    ASSERT_NE(RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, nullptr), nullptr);
  }
  EntityList<Entity> created;
  EXPECT_NE(CurvedModelRepair::Repair(&cube.scene.model, 0, &created), Error::No_errors);
  EXPECT_EQ(cube.scene.model, nullptr);
  ASSERT_EQ(created.Size(), 2);
  for (Entity* entity : created)
  {
    EXPECT_NE(RQ::Group::Downcast(entity), nullptr);
    EXPECT_EQ(entity->Delete(), Error::No_errors);
  }
}

TEST_F(CurvedModelRepairTest, PerFaceFlagCutsTheModelIntoOneModelPerFaceInFaceOrder)
{
  CubeFaces_Scene cube(3);
  CurvedModel* const original = cube.scene.model;
  EntityList<RQ::Face> faces;
  original->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 3);
  EntityList<Entity> created;
  EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, CurvedModelRepair::Flag_PerFace, &created), Error::No_errors);
  ASSERT_EQ(cube.scene.model, original);
  ASSERT_EQ(created.Size(), 2);
  // The caller's model keeps the first face; the new models follow the model's face order.
  RQ::Model* const holders[3] = {original, RQ::Model::Downcast(created[0]), RQ::Model::Downcast(created[1])};
  for (int f = 0; f < 3; f++)
  {
    SCOPED_TRACE(testing::Message() << "face " << f);
    ASSERT_NE(CurvedModel::Downcast(holders[f]), nullptr);
    EXPECT_EQ(faces[f]->Inquire_Model(), holders[f]);
    EXPECT_EQ(FaceCount(holders[f]), 1);
    EXPECT_EQ(holders[f]->Check_Integrity(0, nullptr), Error::No_errors);
  }
  // Every face went through the single-face pipeline.
  EXPECT_EQ(Count(messages.Texts("info"), std::string(Adjusting) + "1 CurvedFaces ==========\n"), 3);
  for (Entity* entity : created)
    EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST_F(CurvedModelRepairTest, PerFaceFlagListsWhatEachFaceRepairMadeInFaceOrder)
{
  // Two cube faces and a bare cylinder face, whose repair fails: the bare face's model ends
  // empty and is deleted, leaving its group in the list; the caller's model keeps the first
  // face, and every model is repaired once.
  CubeFaces_Scene cube(2);
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  RQ::CurvedSheet* sheet = nullptr;
  ASSERT_EQ(RQ::CurvedSheet::Op_Create(cube.scene.model, &sheet, nullptr), Error::No_errors);
  CurvedFace* const bare = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, cylinder);
  ASSERT_NE(bare, nullptr);
  CurvedModel* const original = cube.scene.model;
  EntityList<RQ::Face> faces;
  original->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 3);
  int const bareAt = faces.IndexOf(bare);
  ASSERT_GT(bareAt, 0);

  EntityList<Entity> created;
  EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, CurvedModelRepair::Flag_PerFace, &created),
            Error::Missing_geometry);
  ASSERT_EQ(cube.scene.model, original);
  EXPECT_EQ(faces[0]->Inquire_Model(), original);
  EXPECT_EQ(FaceCount(original), 1);
  // The entries follow the faces after the first: a model for a cube face, the group for the
  // bare face.
  ASSERT_EQ(created.Size(), 2);
  for (int f = 1; f < 3; f++)
  {
    Entity* const entry = created[f - 1];
    if (f == bareAt)
      EXPECT_NE(RQ::Group::Downcast(entry), nullptr);
    else
      EXPECT_EQ(faces[f]->Inquire_Model(), RQ::Model::Downcast(entry));
  }
  EXPECT_EQ(Count(messages.Texts("error"), "Unable to repair "), 1);
  std::vector<std::string> const info = messages.Texts("info");
  EXPECT_EQ(Count(info, std::string(Adjusting) + "1 CurvedFaces ==========\n"), 2);
  EXPECT_EQ(Count(info, std::string(Adjusting) + "0 CurvedFaces ==========\n"), 1);
  EXPECT_EQ(Count(info, Adjusting), 3);
  for (Entity* entity : created)
    EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST_F(CurvedModelRepairTest, FailingEdgeWhoseCoedgesPassKeepsEveryFace)
{
  CubeFaces_Scene cube(3);
  // A wire edge without any geometry: its repair fails, and it has no coedge to fail.
  RQ::CurvedVertex* ends[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; i++)
    ASSERT_EQ(RQ::CurvedVertex::Op_Create(cube.scene.model, RQ::Vector3D(5.0 + i, 5.0, 5.0), &ends[i]),
              Error::No_errors);
  RQ::CurvedString* string = nullptr;
  ASSERT_EQ(RQ::CurvedString::Op_Create(cube.scene.model, &string), Error::No_errors);
  RQ::CurvedEdge* edge = nullptr;
  ASSERT_EQ(RQ::CurvedEdge::Op_Create(string, ends[0], ends[1], nullptr, 0, nullptr, &edge), Error::No_errors);

  EntityList<Entity> created;
  EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, 0, &created), Error::Missing_geometry);
  ASSERT_NE(cube.scene.model, nullptr);
  EXPECT_EQ(FaceCount(cube.scene.model), 3);
  EXPECT_EQ(created.Size(), 0);
  std::vector<std::string> const info = messages.Texts("info");
  EXPECT_EQ(Count(info, std::string(DeletingAdjacent) + "1 failing CurvedEdges ==========\n"), 1);
  EXPECT_EQ(Count(info, Checking), 3);
}

namespace
{

// Three cube faces and, beside them, a wire edge on a line (or a lone vertex).
struct LooseScene
{
  explicit LooseScene(bool withEdge) : cube(3)
  {
    RQ::CurvedVertex* ends[2] = {nullptr, nullptr};
    for (int i = 0; i < (withEdge ? 2 : 1); i++)
      EXPECT_EQ(RQ::CurvedVertex::Op_Create(cube.scene.model, RQ::Vector3D(5.0 + i, 5.0, 5.0), &ends[i]),
                Error::No_errors);
    vertex = ends[0];
    if (!withEdge)
      return;
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(cube.scene.model, &string), Error::No_errors);
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, ends[0], ends[1], nullptr, 0, nullptr, &edge), Error::No_errors);
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(RQ::Vector3D(5.0, 5.0, 5.0), RQ::Vector3D(6.0, 5.0, 5.0), 0.0, &line),
              Error::No_errors);
    EXPECT_EQ(edge->Attach_Curve(line, 0, nullptr), Error::No_errors);
  }
  CubeFaces_Scene cube;
  RQ::CurvedVertex* vertex = nullptr;
  RQ::CurvedEdge* edge = nullptr;
};

} // namespace

TEST_F(CurvedModelRepairTest, PerFaceFlagLosesNoLooseTopologyOfTheModel)
{
  // Loose topology beside the faces must not keep the faces from being cut apart, and must
  // end in a model the caller gets back (or be removed by a finishing, as without the cut),
  // never in a model nobody holds. The repair reports what it reports without the cut.
  for (bool const withEdge : {true, false})
  {
    SCOPED_TRACE(withEdge ? "wire edge" : "lone vertex");
    Error expected = Error::No_errors;
    {
      LooseScene whole(withEdge);
      EntityList<Entity> created;
      expected = CurvedModelRepair::Repair(&whole.cube.scene.model, 0, &created);
      EXPECT_EQ(created.Size(), 0);
    }
    LooseScene scene(withEdge);
    RQ::EntityReference<RQ::CurvedVertex> vertex(scene.vertex);
    RQ::EntityReference<RQ::CurvedEdge> wire(scene.edge);
    CurvedModel* const original = scene.cube.scene.model;
    EntityList<RQ::Face> faces;
    original->Inquire_Faces(&faces, nullptr);
    EntityList<Entity> created;
    messages.Forget();
    EXPECT_EQ(CurvedModelRepair::Repair(&scene.cube.scene.model, CurvedModelRepair::Flag_PerFace, &created), expected);
    EXPECT_TRUE(messages.Texts("error").empty());
    ASSERT_EQ(scene.cube.scene.model, original);
    auto const heldByCaller = [&](RQ::Model const* holder) {
      return holder == original || created.IndexOf(const_cast<RQ::Model*>(holder)) >= 0;
    };
    if (RQ::CurvedVertex* const left = vertex.Get())
    {
      EXPECT_TRUE(heldByCaller(left->Inquire_Model()));
    }
    if (RQ::CurvedEdge* const left = wire.Get())
    {
      EXPECT_TRUE(heldByCaller(left->Inquire_Model()));
    }
    // The faces are cut apart as ever, the first staying with the caller's model.
    EXPECT_EQ(faces[0]->Inquire_Model(), original);
    for (RQ::Face* face : faces)
    {
      EXPECT_TRUE(heldByCaller(face->Inquire_Model()));
      EXPECT_EQ(FaceCount(face->Inquire_Model()), 1);
    }
    EXPECT_EQ(created.Size(), 2);
    for (Entity* entity : created)
      EXPECT_EQ(entity->Delete(), Error::No_errors);
  }
}
TEST_F(CurvedModelRepairTest, PerFaceFlagRepairsAndListsEveryModelOnceWhenAFaceDoesNotComeOff)
{
  // Two cube faces that do not touch and a face without surface or loops, first or between
  // them: the bare face keeps the separation from cutting the faces apart, so the caller's
  // model is repaired whole; its finishing splits off the other cube face. That model is
  // then neither repaired nor listed again, nor is the caller's model repaired twice.
  for (bool const bareFirst : {true, false})
  {
    SCOPED_TRACE(bareFirst ? "bare face first" : "bare face between");
    messages.Forget();
    CubeFaces_Scene cube(bareFirst ? 0 : 2);
    RQ::CurvedSheet* sheet = nullptr;
    ASSERT_EQ(RQ::CurvedSheet::Op_Create(cube.scene.model, &sheet, nullptr), Error::No_errors);
    CurvedFace* const bare = RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, nullptr);
    ASSERT_NE(bare, nullptr);
    for (int f = 0; bareFirst && f < 2; f++)
      cube.faces.push_back(cube.scene.Face(std::vector<int>(CubeFaces[f], CubeFaces[f] + 4)));
    EntityList<RQ::Face> faces;
    cube.scene.model->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 3);
    ASSERT_EQ(faces.IndexOf(bare), bareFirst ? 0 : 1);
    faces.RemoveUnordered(faces.IndexOf(bare)); // killed by the repair
    CurvedModel* const original = cube.scene.model;

    EntityList<Entity> created;
    EXPECT_EQ(CurvedModelRepair::Repair(&cube.scene.model, CurvedModelRepair::Flag_PerFace, &created),
              Error::Missing_geometry);
    ASSERT_EQ(cube.scene.model, original);
    EXPECT_EQ(Count(messages.Texts("info"), Adjusting), 1);
    ASSERT_EQ(created.Size(), 2);
    EXPECT_NE(RQ::Group::Downcast(created[0]), nullptr);
    EXPECT_NE(created[0], created[1]);
    RQ::Model* const split = RQ::Model::Downcast(created[1]);
    ASSERT_NE(split, nullptr);
    for (RQ::Face* face : faces)
    {
      RQ::Model* const holder = face->Inquire_Model();
      EXPECT_TRUE(holder == original || holder == split);
      EXPECT_EQ(FaceCount(holder), 1);
    }
    for (Entity* entity : created)
      EXPECT_EQ(entity->Delete(), Error::No_errors);
  }
}
