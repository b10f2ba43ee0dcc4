// A unit cube of SolidScene in one sheet between the outside and the inside shell, with
// outward faces (the outside, in front, negative; the inside, behind, positive), handed
// to the test: the model is deleted at the end, which tears down whatever the operations
// left. The operation tests build on it.
#ifndef TEST_RQ_LITE_TOPOLOGY_CUBETESTMODEL_H
#define TEST_RQ_LITE_TOPOLOGY_CUBETESTMODEL_H

#include "rq_lite/topology/SolidTestScene.h"

namespace RQTest
{

struct CubeTestModel
{
  SolidScene scene;
  TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  Polyhedron cube = scene.Cube({sheet}, 1.0);

  CubeTestModel()
  {
    scene.outside->Test_AssignSign(RQ::Shell::SIGN_NEGATIVE);
    scene.inside->Test_AssignSign(RQ::Shell::SIGN_POSITIVE);
    scene.Release();
  }
  ~CubeTestModel() { scene.model->Delete(); }
  CubeTestModel(CubeTestModel const&) = delete;
  CubeTestModel& operator=(CubeTestModel const&) = delete;
};

} // namespace RQTest

#endif
