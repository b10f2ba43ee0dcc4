// ImprintAndTrim of curved models brought in the way the export brings them in (solids of
// the geometry kernel walked into a database): a cylinder sunk a little into a box's top
// face trims the box to the part outside or inside it, or fails and leaves the box as it
// was; it never answers success with the whole box kept on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kelvane/kelvane.h"
#include "rq/base/MassProperties.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/object/Database.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedModelSnapshot.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskWalk.h"

namespace
{

// A box and a cylinder made in a fresh kernel context and walked into one database; all
// of it goes with the scene, with the result models handed to Keep.
class ImportedBoxAndCylinder
{
public:
  ImportedBoxAndCylinder(double const (&box)[6], double const (&cylinder)[7])
  {
    EXPECT_EQ(KV_SUCCESS, KV_open(&context_));
    KV_setOutLevel(context_, 0);
    VUSK::Export_DictionaryRegistry();
    kvo bodies[2] = {nullptr, nullptr};
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context_, KV_BOX, box, &bodies[0]));
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context_, KV_CYLINDER, cylinder, &bodies[1]));
    kvo model = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
    database_ = new RQ::Database();
    {
      RQTest::RecordingErrorHandler const quiet;
      testing::internal::CaptureStdout();
      status_ = VUSK::ParseModel(model, database_, false, &mapper_);
      testing::internal::GetCapturedStdout();
    }
    for (int i = 0; mapper_ && i < 2; i++)
      models_[i] = RQ::CurvedModel::Downcast(mapper_->ForeignEnt_Inquire_NativeEnt(
        static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, i + 1, 0))));
  }
  ~ImportedBoxAndCylinder()
  {
    RQ::EntityList<RQ::Entity> left;
    for (int i = 0; i < kept_.Size(); i++)
      if (RQ::CurvedModel* const model = kept_[i])
        if (!model->Inquire_Database())
          left.Append(model);
    RQ::Entity::Delete_Multiple(&left);
    kept_.Clear();
    EXPECT_EQ(database_->Delete(), RQ::Error::No_errors);
    delete mapper_;
    EXPECT_EQ(KV_SUCCESS, KV_close(context_));
  }
  ImportedBoxAndCylinder(ImportedBoxAndCylinder const&) = delete;
  ImportedBoxAndCylinder& operator=(ImportedBoxAndCylinder const&) = delete;

  bool Imported() const { return status_ == RQ::Error::No_errors && models_[0] && models_[1]; }
  RQ::CurvedModel* Model(int i) const { return models_[i]; }
  void Keep(RQ::EntityList<RQ::CurvedModel> const& results) { kept_.Append_All(results); }

private:
  kvo context_ = nullptr;
  RQ::Database* database_ = nullptr;
  RQ::ForeignEntityMapper* mapper_ = nullptr;
  RQ::CurvedModel* models_[2] = {nullptr, nullptr};
  RQ::Error status_ = RQ::Error::No_errors;
  RQ::EntityReferenceList<RQ::CurvedModel> kept_;
};

double Area(RQ::EntityList<RQ::CurvedModel> const& models)
{
  double area = 0.0;
  for (int i = 0; i < models.Size(); i++)
  {
    RQ::MassProperties properties;
    EXPECT_EQ(models[i]->Compute_MassProperties(1.0, RQ::MassProperties::Area, 1e-9, false, &properties),
              RQ::Error::No_errors);
    area += properties.area;
  }
  return area;
}

// The cylinder of radius 0.2 along x over [0.2, 0.8], its axis 0.2 - depth above the unit
// box's top face. The part of the top inside it is a strip of width 2 sqrt(0.4 depth) and
// length 0.6 between two flat arcs.
TEST(CurvedModelImprintAndTrimImported, AShallowCutTrimsTheTopOrFailsLeavingTheBox)
{
  for (double depth : {5e-4, 2e-3, 2e-2})
    for (bool keepInside : {false, true})
      for (bool mutual : {false, true})
    {
      SCOPED_TRACE("depth " + std::to_string(depth) + (keepInside ? ", inside kept" : ", outside kept") +
                   (mutual ? ", mutual" : ""));
      double const box[6] = {0, 0, 0, 1, 1, 1};
      double const radius = 0.2, axisZ = 1 + radius - depth;
      double const cylinder[7] = {0.2, 0.5, axisZ, 0.8, 0.5, axisZ, radius};
      ImportedBoxAndCylinder scene(box, cylinder);
      ASSERT_TRUE(scene.Imported());
      RQ::EntityReference<RQ::CurvedModel> const model(scene.Model(0));
      RQTest::CurvedModelSnapshot const before(model.Get());
      RQ::EntityList<RQ::Entity> const tools(scene.Model(1));
      RQ::EntityList<RQ::CurvedModel> kept, second;
      RQ::EntityList<RQ::Geometry> geometry;
      bool changed = false;
      RQ::Error status = RQ::Error::No_errors;
      std::vector<std::string> errors;
      {
        RQTest::RecordingErrorHandler const log;
        status = model.Get()->ImprintAndTrim(&tools, true, keepInside, mutual, false, false, 1e-6, &kept, &second,
                                             &geometry, &changed);
        errors = log.Texts("error");
      }
      scene.Keep(kept);
      double const half = std::sqrt(2 * radius * depth - depth * depth);
      double const inside = 0.6 * 2 * half;  // about, the ends of the strip being flat arcs
      if (status == RQ::Error::No_errors)
      {
        EXPECT_TRUE(changed);
        EXPECT_NEAR(Area(kept), keepInside ? inside : 6.0 - inside, 0.02 * inside);
      }
      else
      {
        ASSERT_EQ(kept.Size(), 1);
        EXPECT_EQ(kept[0], model.Get());
        before.Expect_Unchanged(model.Get());
        // The failure says why, not which step broke.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().rfind("INTERNAL ERROR", 0), std::string::npos) << errors.back();
      }
    }
}

} // namespace
