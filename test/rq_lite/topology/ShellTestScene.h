// A model of regions, shells and sheets for the sheet and shell tests, built on the test
// realisations: the model starts with its infinite region; regions, shells (with a sign)
// and sheets (between two shells, or placed by the sheet's own creation) are added on
// request, and faces that are no more than a box (linked into a sheet). At the end the
// scene deletes its box faces and what is still linked into the model (the sheets of
// every shell, the shells, then the model with its regions), so entities that operations
// killed on the way are not touched again. Faces made by another scene stay its own.
#ifndef TEST_RQ_LITE_TOPOLOGY_SHELLTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_SHELLTESTSCENE_H

#include <gtest/gtest.h>

#include <vector>

#include "rq_lite/topology/ModelTestParts.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

namespace RQTest
{

class ShellScene
{
public:
  TestModel* const model = new TestModel();
  TestRegion* const outside = Region(true);

  ShellScene() = default;
  ShellScene(ShellScene const&) = delete;
  ShellScene& operator=(ShellScene const&) = delete;

  TestRegion* Region(bool infinite = false) { return Add_Region(model, infinite); }
  TestShell* Shell(RQ::Region* region, RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN)
  {
    return Create_Shell(region, sign);
  }
  // A sheet with the two shells on its sides (placed by the sheet when both are null).
  TestSheet* Sheet(RQ::Shell* front, RQ::Shell* back) { return Create_Sheet(model, front, back); }

  // A face with a box and a status of the test's choosing, last in the sheet's ring.
  RQ::Face* BoxFace(TestSheet* sheet, RQ::IntervalVector3D const& box, RQ::Error status)
  {
    TestBoxEntity* const face = new TestBoxEntity(box, status, nullptr);
    sheet->Test_AddFace(face);
    boxFaces_.push_back(face);
    return face;
  }

  ~ShellScene()
  {
    RQ::EntityList<RQ::Shell> shells;
    model->Inquire_Shells(&shells, nullptr);
    std::vector<RQ::Entity*> doomed(boxFaces_.begin(), boxFaces_.end());
    std::vector<RQ::Entity*> const sheets = Sheets_OfShells(shells);
    doomed.insert(doomed.end(), sheets.begin(), sheets.end());
    for (int i = 0; i < shells.Size(); i++)
      doomed.push_back(shells[i]);
    for (RQ::Entity* entity : doomed)
      entity->Delete();
    model->Test_DeleteAll();
  }

private:
  std::vector<RQ::Face*> boxFaces_;
};

} // namespace RQTest

#endif
