// Cubes in chosen regions for the region and model operation tests: a SolidScene whose
// outside shell (the infinite region's, cached negative) holds by their front sides the
// one-sheet cubes whose back sides bound shells of the regions the test picks, each shell
// linked in last and given its sign as a computed one would be. The test builds, then
// releases the scene; deleting the model at the end (unless an operation deleted it)
// tears down what the operations left.
// Inside answers a cube's point classification by its coordinates; Shells lists a region's
// shells in ring order.
#ifndef TEST_RQ_LITE_TOPOLOGY_NESTEDCUBESTESTMODEL_H
#define TEST_RQ_LITE_TOPOLOGY_NESTEDCUBESTESTMODEL_H

#include <functional>
#include <vector>

#include "rq/object/EntityReference.h"
#include "rq_lite/topology/SolidTestScene.h"

namespace RQTest
{

struct NestedCubesTestModel
{
  SolidScene scene;
  RQ::EntityReference<RQ::Model> alive{scene.model};

  NestedCubesTestModel() { scene.outside->Test_AssignSign(RQ::Shell::SIGN_NEGATIVE); }
  ~NestedCubesTestModel()
  {
    Release();
    if (RQ::Model* const model = alive.Get())
      model->Delete();
  }
  NestedCubesTestModel(NestedCubesTestModel const&) = delete;
  NestedCubesTestModel& operator=(NestedCubesTestModel const&) = delete;

  // A new shell of the region bounded by the cube [corner, corner + size]^3, whose sheet's
  // front side is `front` (the outside shell when null).
  TestShell* Cube(RQ::Region* region, double corner, double size, RQ::Shell::Sign sign, RQ::Shell* front = nullptr)
  {
    TestShell* const shell = scene.Shell(region);
    if (sign != RQ::Shell::SIGN_UNKNOWN)
      shell->Test_AssignSign(sign);
    Fill(shell, corner, size, front);
    return shell;
  }
  // The cube's sheet behind an existing shell.
  TestSheet* Fill(RQ::Shell* shell, double corner, double size, RQ::Shell* front = nullptr)
  {
    TestSheet* const sheet = scene.Sheet(front ? front : scene.outside, shell);
    scene.Cube({sheet}, size, RQ::Vector3D(corner, corner, corner));
    return sheet;
  }
  void Release()
  {
    if (!scene.topology.Released())
      scene.Release();
  }

  // IN strictly inside the cube, ON on its boundary, OUT elsewhere.
  static std::function<RQ::SetClassification(RQ::Vector3D const&)> Inside(double corner, double size)
  {
    return [corner, size](RQ::Vector3D const& p) {
      bool inside = true;
      bool closed = true;
      for (int axis = 0; axis < 3; axis++)
      {
        inside = inside && p[axis] > corner && p[axis] < corner + size;
        closed = closed && p[axis] >= corner && p[axis] <= corner + size;
      }
      return inside ? RQ::SetClassification_In : (closed ? RQ::SetClassification_On : RQ::SetClassification_Out);
    };
  }
};

inline std::vector<RQ::Shell*> Shells(RQ::Region const* region)
{
  RQ::EntityList<RQ::Shell> shells;
  region->Inquire_Shells(&shells, nullptr);
  return std::vector<RQ::Shell*>(shells.begin(), shells.end());
}

} // namespace RQTest

#endif
