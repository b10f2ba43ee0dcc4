// The post-import pipeline on a database with a foreign-entity mapper: the null mapper,
// model repairs that fail (with and without a foreign UID) and the face groups they make,
// free curves replaced by their repaired copies, an unused plane, and the detaching of
// the dependents of the models.
#include "rq/operations/ForeignEntityPostprocessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CurveRepairTestTools.h"
#include "SurfaceRepairTestTools.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curves/Line.h"
#include "rq/object/Database.h"
#include "rq/object/ForeignEntityData.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/object/Group.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

using RQ::Database;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ForeignEntityMapper;
using RQ::ForeignEntityPostprocessor;
using RQTest::Count;

namespace
{

// Opening of the info message expected once for the kinked curve, which is replaced, and not at
// all for the unused plane, which is only counted.
char const* const Replaced = "------- Replaced ";

// A fixture owning a database and a mapper; the mapper goes first, then the database lets
// go of its members.
class ForeignEntityPostprocessorTest : public RQTest::GeometryRepairTest
{
protected:
  // Runs after the test body, so locals such as a planar scene are already destroyed. Tests that
  // drop the mapper and clear the database themselves still come through here: the reset of an
  // empty pointer does nothing, and a second Clear is expected to succeed as well.
  void TearDown() override
  {
    mapper.reset();
    EXPECT_EQ(database->Clear(), Error::No_errors);
    EXPECT_EQ(database->Delete(), Error::No_errors);
  }

  // A curved model in the database holding one face without surface (whose repair fails).
  RQ::CurvedModel* Attach_FailingModel()
  {
    // The checks here are EXPECT because ASSERT returns without a value, which a function
    // returning a model cannot do. A failed creation is therefore reported but the remaining steps
    // still run.
    RQ::CurvedModel* model = nullptr;
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), Error::No_errors);
    RQ::CurvedSheet* sheet = nullptr;
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
    EXPECT_NE(RQTest::CurvedPlanarFaceScene::Bare_Face(sheet, nullptr), nullptr);
    // From here on the model belongs to the database's contents. Callers do not delete it, and may
    // not assume it still exists after a repair.
    EXPECT_EQ(database->Attach_Entity(model), Error::No_errors);
    return model;
  }

  // Returns the entities registered under the UID at the time of the call, so call it after the
  // processing to see what took the place of the original. It needs the mapper and cannot be used
  // once a test has reset it.
  EntityList<Entity> Natives(unsigned long uid) const
  {
    EntityList<Entity> natives;
    mapper->ForeignEnt_Inquire_NativeEnts(uid, &natives);
    return natives;
  }

  // Made anew for each test, since the framework builds a fixture object per test. It is a plain
  // pointer released through Delete in TearDown, not by a destructor.
  Database* database = new Database();
  std::unique_ptr<ForeignEntityMapper> mapper = std::make_unique<ForeignEntityMapper>(sizeof(RQ::ForeignEntityData));
};

} // namespace

// A missing mapper is not an error: the call succeeds, logs this one info message and leaves the
// attached line where it was. The whole list of texts is compared, so an additional info message
// would fail the test.
TEST_F(ForeignEntityPostprocessorTest, NullMapperTouchesNothing)
{
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), 0.0, &line), Error::No_errors);
  ASSERT_EQ(database->Attach_Entity(line), Error::No_errors);
  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Entities(nullptr, database, 0), Error::No_errors);
  EXPECT_EQ(messages.Texts("info"), std::vector<std::string>{
                                        "ForeignEntityPostprocessor::Postprocess_Entities:  No foreign entities to process!\n"});
  EXPECT_EQ(database->Size(), 1);
}

// With a mapper but nothing to process, the pipeline runs through to its end. The comparison of
// the whole list shows that no "About to postprocess" line appears for zero models or zero
// geometries.
TEST_F(ForeignEntityPostprocessorTest, EmptyDatabaseLogsOnlyTheClosingMessage)
{
  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Entities(mapper.get(), database, 0), Error::No_errors);
  EXPECT_EQ(messages.Texts("info"), std::vector<std::string>{"++++++++++++ Finished postprocessing ++++++++++++\n"});
}

// The UID decides where a failure is reported. With UID 11 it is marked in the mapper and the call
// returns No_errors; with no association there is no foreign object to mark, and the error comes
// back as the result.
TEST_F(ForeignEntityPostprocessorTest, FailedModelRepairIsMarkedOnItsForeignObject)
{
  for (unsigned long const uid : {0ul, 11ul})
  {
    SCOPED_TRACE(testing::Message() << "foreign UID " << uid);
    // The counts below are per pass. Without this the second pass would find the "1 models"
    // message twice.
    messages.Forget();
    RQ::CurvedModel* const model = Attach_FailingModel();
    // UID 0 stands for a model that was never associated; the log is still expected to name it, as
    // Foreign ID #0.
    if (uid)
    {
      ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(uid, model), Error::No_errors);
    }

    Error const result = ForeignEntityPostprocessor::Postprocess_Models(mapper.get(), database, 0);
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(Count(info, "++++++++++++ About to postprocess 1 models ++++++++++++\n"), 1);
    std::string const id = std::to_string(uid);
    EXPECT_EQ(Count(info, "++++++++++++ About to postprocess CurvedModel - Foreign ID #" + id + " ++++++++++++\n"), 1);
    EXPECT_EQ(Count(info, "++++++++++++ Finished postprocessing CurvedModel - Foreign ID #" + id + " ++++++++++++\n"),
              1);

    // The face became a group in the database; the emptied model is gone.
    EntityList<RQ::Group> groups;
    ASSERT_EQ(database->Inquire_Entities(groups, false), Error::No_errors);
    // Stops the test here if there is no group, since groups[0] is read below.
    ASSERT_EQ(groups.Size(), 1);
    EntityList<RQ::CurvedModel> models;
    ASSERT_EQ(database->Inquire_Entities(models, false), Error::No_errors);
    EXPECT_EQ(models.Size(), 0);
    if (uid)
    {
      EXPECT_EQ(result, Error::No_errors);
      EXPECT_TRUE(mapper->ForeignEnt_Inquire_Error(uid));
      EXPECT_TRUE(mapper->ForeignEnt_Inquire_Flag(uid, ForeignEntityPostprocessor::ForeignFlag_FaceGroup));
      EntityList<Entity> const natives = Natives(uid);
      // Exactly one: the group must be registered under the model's UID, and not twice.
      EXPECT_EQ(std::count(natives.begin(), natives.end(), groups[0]), 1);
    }
    else
      EXPECT_NE(result, Error::No_errors);
    // Removes this pass's group. Left in place, it would make the next pass find two groups
    // instead of one.
    EXPECT_EQ(database->Clear(), Error::No_errors);
  }
}

// One kinked curve is expected back as two curves. With UID 5 both are registered under it and the
// original is not; without a UID the replacement still happens, but one error message reports a
// deletion while the call itself returns No_errors.
TEST_F(ForeignEntityPostprocessorTest, FreeCurveCopiesTakeOverItsForeignUID)
{
  for (unsigned long const uid : {0ul, 5ul})
  {
    SCOPED_TRACE(testing::Message() << "foreign UID " << uid);
    messages.Forget();
    RQ::BSplineCurve* const kinked = RQTest::KinkedCubic(30.0);
    ASSERT_EQ(database->Attach_Entity(kinked), Error::No_errors);
    if (uid)
    {
      ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(uid, kinked), Error::No_errors);
    }

    EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Entities(mapper.get(), database, 0), Error::No_errors);
    std::vector<std::string> const info = messages.Texts("info");
    EXPECT_EQ(Count(info, "++++++++++++ About to postprocess 1 free geometries ++++++++++++\n"), 1);
    EXPECT_EQ(Count(info, Replaced), 1);
    int const stranded = Count(messages.Texts("error"), "INTERNAL ERROR:  Postprocess_FreeCurve:  Deleting ");
    if (uid)
    {
      EXPECT_EQ(stranded, 0);
      EntityList<Entity> const natives = Natives(uid);
      ASSERT_EQ(natives.Size(), 2);
      for (Entity* native : natives)
      {
        // Only the address of the original is compared. It has been replaced by now and must not
        // be dereferenced.
        EXPECT_NE(native, kinked);
        EXPECT_NE(RQ::Curve::Downcast(native), nullptr);
      }
      EXPECT_FALSE(mapper->ForeignEnt_Inquire_Error(uid));
    }
    else
      EXPECT_EQ(stranded, 1);
    EXPECT_EQ(database->Clear(), Error::No_errors);
  }
}

TEST_F(ForeignEntityPostprocessorTest, UnusedPlaneIsCountedButNotRepaired)
{
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &plane),
            Error::No_errors);
  ASSERT_EQ(database->Attach_Entity(plane), Error::No_errors);
  ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(3, plane), Error::No_errors);
  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_AllFreeGeometry(mapper.get(), database, 0), Error::No_errors);
  std::vector<std::string> const info = messages.Texts("info");
  EXPECT_EQ(Count(info, "++++++++++++ About to postprocess 1 free geometries ++++++++++++\n"), 1);
  EXPECT_EQ(Count(info, Replaced), 0);
  // The same pointer under the same UID shows that the plane was not exchanged for a copy.
  EXPECT_EQ(mapper->ForeignEnt_Inquire_NativeEnt(3), plane);
  EXPECT_EQ(plane->Inquire_Database(), database);
}

// What a model uses is detached from the database, since the model holds it; the model itself and
// a curve that nothing uses stay.
TEST_F(ForeignEntityPostprocessorTest, DetachLeavesUnusedCurvesAttached)
{
  RQTest::CurvedPlanarFaceScene scene({RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Vector3D(1, 1, 0),
                                       RQ::Vector3D(0, 1, 0)});
  RQ::CurvedFace* const face = scene.Face({0, 1, 2, 3});
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(database->Attach_Entity(scene.model), Error::No_errors);
  RQ::Curve* const used = scene.Edge(0, 1)->Inquire_Curve(nullptr);
  ASSERT_NE(used, nullptr);
  // The edge's curve and the face's surface are attached explicitly, beside the model that uses
  // them, so that there is something to detach.
  ASSERT_EQ(database->Attach_Entity(used), Error::No_errors);
  RQ::Surface* const surface = face->Inquire_Surface(nullptr);
  ASSERT_EQ(database->Attach_Entity(surface), Error::No_errors);
  // Lies at z = 5, away from the face at z = 0, and belongs to no edge.
  RQ::Line* unused = nullptr;
  ASSERT_EQ(RQ::Line::Create(RQ::Vector3D(0, 0, 5), RQ::Vector3D(1, 0, 5), 0.0, &unused), Error::No_errors);
  ASSERT_EQ(database->Attach_Entity(unused), Error::No_errors);

  EXPECT_EQ(ForeignEntityPostprocessor::Database_Detach_EntitiesWithDependents(database), Error::No_errors);
  EXPECT_EQ(scene.model->Inquire_Database(), database);
  EXPECT_EQ(unused->Inquire_Database(), database);
  EXPECT_EQ(used->Inquire_Database(), nullptr);
  EXPECT_EQ(surface->Inquire_Database(), nullptr);
  // Four entities were attached: model, edge curve, surface and free line. The curve and the
  // surface leave, so 4 - 2 = 2 remain.
  EXPECT_EQ(database->Size(), 2);

  // The database lets go of its members but not of the scene's model.
  RQ::KeepAlive const keep(scene.model);
  mapper.reset();
  // Has to run while both the scene and the keep are alive; by TearDown the scene would be gone.
  // Locals are destroyed in reverse order, so the keep ends before the scene that owns the model.
  EXPECT_EQ(database->Clear(), Error::No_errors);
}

// Counterpart of the failed repair above, where the face has no UID of its own and the flag lands
// on the model's UID. Here the model has UID 11 and its face UID 21, which separates the two.
TEST_F(ForeignEntityPostprocessorTest, FaceGroupIsFlaggedOnTheFacesOwnForeignUID)
{
  RQ::CurvedModel* const model = Attach_FailingModel();
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 1);
  ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(11, model), Error::No_errors);
  ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(21, faces[0]), Error::No_errors);

  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Models(mapper.get(), database, 0), Error::No_errors);
  EntityList<RQ::Group> groups;
  ASSERT_EQ(database->Inquire_Entities(groups, false), Error::No_errors);
  ASSERT_EQ(groups.Size(), 1);
  // The group took the face's UID through the copy; the mark and flag go there, the
  // model's UID gets the group and the model's own failure mark.
  EXPECT_TRUE(mapper->ForeignEnt_Inquire_Flag(21, ForeignEntityPostprocessor::ForeignFlag_FaceGroup));
  EXPECT_TRUE(mapper->ForeignEnt_Inquire_Error(21));
  EXPECT_FALSE(mapper->ForeignEnt_Inquire_Flag(11, ForeignEntityPostprocessor::ForeignFlag_FaceGroup));
  EXPECT_TRUE(mapper->ForeignEnt_Inquire_Error(11));
  EntityList<Entity> const natives = Natives(11);
  // The group is registered under the model's UID too, although the face group flag is not set
  // there.
  EXPECT_EQ(std::count(natives.begin(), natives.end(), groups[0]), 1);
}

TEST_F(ForeignEntityPostprocessorTest, ModelsSplitOffByTheRepairStayInTheDatabase)
{
  // Two faces that do not touch: finishing splits the second into a model of its own.
  RQTest::CurvedPlanarFaceScene scene({RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Vector3D(1, 1, 0),
                                       RQ::Vector3D(0, 1, 0), RQ::Vector3D(0, 0, 3), RQ::Vector3D(1, 0, 3),
                                       RQ::Vector3D(1, 1, 3), RQ::Vector3D(0, 1, 3)});
  // The first face uses points 0 to 3 at z = 0 and the second points 4 to 7 at z = 3, so they
  // share no corner.
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  ASSERT_NE(scene.Face({4, 5, 6, 7}), nullptr);
  ASSERT_EQ(database->Attach_Entity(scene.model), Error::No_errors);
  ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(4, scene.model), Error::No_errors);

  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Models(mapper.get(), database, 0), Error::No_errors);
  // The separation already put the new model in the model's database: no warning.
  EXPECT_EQ(Count(messages.Texts("warning"), "Postprocess_Model:  New "), 0);
  EntityList<RQ::CurvedModel> models;
  ASSERT_EQ(database->Inquire_Entities(models, false), Error::No_errors);
  // The imported model with one face, plus the one split off for the other.
  EXPECT_EQ(models.Size(), 2);
  EXPECT_FALSE(mapper->ForeignEnt_Inquire_Error(4));

  // Covers the scene's model only; the split-off model is left to the database's Clear.
  RQ::KeepAlive const keep(scene.model);
  mapper.reset();
  EXPECT_EQ(database->Clear(), Error::No_errors);
}

TEST_F(ForeignEntityPostprocessorTest, PerFaceOptionLeavesTheFirstFaceWithTheImportedModel)
{
  // A floor and two walls, in one imported model: with the per-face option each face ends
  // in a model of its own, all in the database, and the imported model keeps the first face.
  RQTest::CurvedPlanarFaceScene scene({RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Vector3D(1, 1, 0),
                                       RQ::Vector3D(0, 1, 0), RQ::Vector3D(1, 0, 1), RQ::Vector3D(1, 1, 1),
                                       RQ::Vector3D(0, 0, 1), RQ::Vector3D(0, 1, 1)});
  // The walls share corners 1, 2 and 0, 3 with the floor. Unlike in the previous test the faces
  // touch, so it is the option that separates them.
  ASSERT_NE(scene.Face({0, 1, 2, 3}), nullptr);
  ASSERT_NE(scene.Face({1, 4, 5, 2}), nullptr);
  ASSERT_NE(scene.Face({0, 3, 7, 6}), nullptr);
  // Taken before the processing, to fix which face is the first. The pointers are used again
  // afterwards, so the test also relies on the faces being moved between models and not replaced.
  EntityList<RQ::Face> faces;
  scene.model->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 3);
  ASSERT_EQ(database->Attach_Entity(scene.model), Error::No_errors);
  ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(4, scene.model), Error::No_errors);

  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_Models(mapper.get(), database,
                                                           ForeignEntityPostprocessor::Flag_PerFaceModels),
            Error::No_errors);
  EXPECT_FALSE(mapper->ForeignEnt_Inquire_Error(4));
  EntityList<RQ::CurvedModel> models;
  ASSERT_EQ(database->Inquire_Entities(models, false), Error::No_errors);
  ASSERT_EQ(models.Size(), 3);
  EXPECT_EQ(faces[0]->Inquire_Model(), scene.model);
  // Together with the count of three models this proves one face per model: faces 1 and 2 are
  // outside the imported model, in models the database holds, and those two models differ.
  for (int f = 1; f < 3; f++)
  {
    EXPECT_NE(faces[f]->Inquire_Model(), scene.model);
    EXPECT_EQ(std::count(models.begin(), models.end(), faces[f]->Inquire_Model()), 1);
  }
  EXPECT_NE(faces[1]->Inquire_Model(), faces[2]->Inquire_Model());
  EntityList<Entity> const natives = Natives(4);
  EXPECT_EQ(std::count(natives.begin(), natives.end(), scene.model), 1);
  // One line per model, each with a single face: the repair ran on three separate models, not once
  // on a model of three faces.
  EXPECT_EQ(Count(messages.Texts("info"), "========== Adjusting 1 CurvedFaces ==========\n"), 3);

  RQ::KeepAlive const keep(scene.model);
  mapper.reset();
  EXPECT_EQ(database->Clear(), Error::No_errors);
}

// Two lines share UID 9. The function ignores them until the UID is flagged; then both leave the
// database, but the one still referenced survives and is not counted as deleted.
TEST_F(ForeignEntityPostprocessorTest, UnreferencedSupportGeometryCountsOnlyWhatTheDetachDeleted)
{
  RQ::Line* lines[2] = {nullptr, nullptr};
  // Iterates by reference to the pointer, so that Create writes into the array.
  for (RQ::Line*& line : lines)
  {
    ASSERT_EQ(RQ::Line::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), 0.0, &line), Error::No_errors);
    ASSERT_EQ(database->Attach_Entity(line), Error::No_errors);
    ASSERT_EQ(mapper->ForeignEnt_Associate_NativeEnt(9, line), Error::No_errors);
  }
  EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_UnreferencedSupportGeometry(mapper.get()), Error::No_errors);
  EXPECT_TRUE(messages.Texts("info").empty()); // no UID carries the flag yet

  ASSERT_EQ(mapper->ForeignEnt_Assign_Flag(9, ForeignEntityPostprocessor::ForeignFlag_UnreferencedSupport, true),
            Error::No_errors);
  {
    // Makes lines[1] count as in use during the call. The message therefore gives 1 deleted
    // entity, not 2.
    RQ::BindingEntityReference<RQ::Line> const stillUsed(lines[1]);
    EXPECT_EQ(ForeignEntityPostprocessor::Postprocess_UnreferencedSupportGeometry(mapper.get()), Error::No_errors);
    EXPECT_EQ(messages.Texts("info"),
              (std::vector<std::string>{"++++++++++++ About to postprocess unused support geometry ++++++++++++\n",
                                        "***** Number of unreferenced support geometry entities deleted = 1 *****\n"}));
    EXPECT_EQ(lines[1]->Inquire_Database(), nullptr);
    // Zero for two different reasons: lines[0] was deleted, lines[1] only detached.
    EXPECT_EQ(database->Size(), 0);
    // Must come before the reference goes out of scope, because lines[1] is still needed after the
    // block.
    RQ::KeepAlive::Mark_Kept(stillUsed);
  }
  mapper.reset();
  // The line is in no database any more, so the Clear in TearDown cannot reach it and the test
  // deletes it itself, after the mapper that knew it has gone.
  EXPECT_EQ(lines[1]->Delete(), Error::No_errors);
}
