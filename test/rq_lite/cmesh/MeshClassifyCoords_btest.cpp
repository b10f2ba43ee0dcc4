// Point classification of faceted topology: Classify_Coords of a mesh cube's model and of
// its shells (In with the region, On with the sheet hit, Out with the infinite region for
// the model and nothing for a shell), of an open sheet and of no points; and the
// containment test of an inner shell in MeshShell::Check_Integrity, which rests on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshShell.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Entity;
using RQ::Error;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::Vector3D;

constexpr int seed = 2024;

struct Expected
{
  Vector3D point;
  SetClassification classification;
  Entity const* entity;
};

// Classifies the points with `classify` and checks each answer and the sizes.
template<class Classifier>
void Expect_Classes(Classifier const* classifier, std::vector<Expected> const& table)
{
  RQ::Array<Vector3D> points;
  for (Expected const& e : table)
    points.Append(e.point);
  RQ::Array<IsectProjPoint> records;
  RQ::Array<SetClassification> classes;
  std::srand(seed);
  ASSERT_EQ(classifier->Classify_Coords(points, records, classes), Error::No_errors);
  ASSERT_EQ(records.Size(), points.Size());
  ASSERT_EQ(classes.Size(), points.Size());
  for (int j = 0; j < points.Size(); j++)
  {
    EXPECT_EQ(classes[j], table[j].classification) << j;
    EXPECT_EQ(records[j].end1.entity, table[j].entity) << j;
    EXPECT_NEAR(records[j].end1.P.Distance(points[j]), 0.0, 1e-12) << j;
  }
}

// A mesh cube with a second, small cube of the given corner and side as an inner shell of
// its finite region (the cavity's sheet has that shell on both sides).
struct CubeWithCavity : RQTest::MeshCube
{
  RQ::MeshShell* cavity = nullptr;

  CubeWithCavity(Vector3D const& corner, double side)
  {
    EXPECT_EQ(RQ::MeshShell::Op_Create(RQTest::FiniteRegion(model), RQ::Shell::SIGN_NEGATIVE, &cavity),
              Error::No_errors);
    RQ::MeshShell* shells[2] = {cavity, cavity};
    RQ::MeshSheet* inner = nullptr;
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &inner, shells), Error::No_errors);
    RQ::MeshVertex* corners[8] = {};
    for (int k = 0; k < 8; k++)
    {
      Vector3D p = Corner(k);
      p *= side;
      p += corner;
      corners[k] = Vertex(p);
    }
    for (int f = 0; f < 6; f++)
    {
      RQ::EntityList<RQ::MeshVertex> ring;
      for (int i = 0; i < 4; i++)
        ring.Append(corners[Rings[f][i]]);
      Face(inner, ring);
    }
  }
};

} // namespace

TEST(MeshModel, ClassifyCoordsOfACubeGivesRegionsSheetsAndTheInfiniteRegion)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube const cube;
  RQ::Region* const infinite = cube.outside->Inquire_Region();
  RQ::Region* const finite = RQTest::FiniteRegion(cube.model);
  ASSERT_NE(finite, nullptr);
  ASSERT_TRUE(infinite->Inquire_Infinite());
  Expect_Classes(cube.model, {{Vector3D(0.5, 0.5, 0.5), RQ::SetClassification_In, finite},
                              {Vector3D(0.9, 0.05, 0.3), RQ::SetClassification_In, finite},
                              {Vector3D(0.5, 0.5, 1.0), RQ::SetClassification_On, cube.sheet},
                              {Vector3D(1.0, 0.25, 0.75), RQ::SetClassification_On, cube.sheet},
                              {Vector3D(3.0, 0.5, 0.5), RQ::SetClassification_Out, infinite},
                              {Vector3D(-20.0, 40.0, 7.0), RQ::SetClassification_Out, infinite}});
}

TEST(MeshShell, ClassifyCoordsAgainstEachShellOfACube)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube const cube;
  RQ::Region* const finite = RQTest::FiniteRegion(cube.model);
  // The inside shell holds the points inside the cube; nothing is inside the outside
  // shell's side near the cube, and an outside point names no region.
  Expect_Classes(cube.inside, {{Vector3D(0.5, 0.5, 0.5), RQ::SetClassification_In, finite},
                               {Vector3D(0.5, 0.0, 0.5), RQ::SetClassification_On, cube.sheet},
                               {Vector3D(0.5, 0.5, 4.0), RQ::SetClassification_Out, nullptr}});
  Expect_Classes(cube.outside, {{Vector3D(0.5, 0.5, 0.5), RQ::SetClassification_Out, nullptr},
                                {Vector3D(0.0, 0.5, 0.5), RQ::SetClassification_On, cube.sheet}});
}

TEST(MeshModel, ClassifyCoordsBesideAnOpenSheetIsOut)
{
  // A sheet with the outside on both sides separates nothing.
  RQ::CMeshServices::Install();
  RQTest::MeshTestModel scene(false);
  RQ::MeshSheet* const sheet = scene.OpenSheet();
  RQ::EntityList<RQ::MeshVertex> ring;
  ring.Append(scene.Vertex(Vector3D(-1.0, -1.0, 0.0)));
  ring.Append(scene.Vertex(Vector3D(1.0, -1.0, 0.0)));
  ring.Append(scene.Vertex(Vector3D(1.0, 1.0, 0.0)));
  ring.Append(scene.Vertex(Vector3D(-1.0, 1.0, 0.0)));
  scene.Face(sheet, ring);
  RQ::Region* const infinite = scene.outside->Inquire_Region();
  Expect_Classes(scene.model, {{Vector3D(0.0, 0.0, 0.5), RQ::SetClassification_Out, infinite},
                              {Vector3D(0.1, -0.2, -0.5), RQ::SetClassification_Out, infinite},
                              {Vector3D(0.2, 0.3, 0.0), RQ::SetClassification_On, sheet}});
}

TEST(MeshModel, ClassifyCoordsOfNoPointsEmptiesTheOutputs)
{
  RQ::CMeshServices::Install();
  RQTest::MeshCube const cube;
  RQ::Array<Vector3D> const points;
  RQ::Array<IsectProjPoint> records;
  records.Resize(3);
  RQ::Array<SetClassification> classes;
  classes.Append(RQ::SetClassification_In);
  EXPECT_EQ(cube.model->Classify_Coords(points, records, classes), Error::No_errors);
  EXPECT_EQ(records.Size(), 0);
  EXPECT_EQ(classes.Size(), 0);
  classes.Append(RQ::SetClassification_In);
  EXPECT_EQ(cube.inside->Classify_Coords(points, records, classes), Error::No_errors);
  EXPECT_EQ(classes.Size(), 0);
}

TEST(MeshShell, CheckIntegrityTestsThatAnInnerShellLiesInsideTheOthers)
{
  RQ::CMeshServices::Install();
  struct Case
  {
    Vector3D corner;
    Error expected;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {Vector3D(0.3, 0.3, 0.3), Error::No_errors, {}},
    {Vector3D(2.0, 0.3, 0.3), Error::Invalid_topology,
     {"Inner Shell is not inside the boundary of the other Shells in this Region!\n"}},
  };
  for (Case const& c : cases)
  {
    CubeWithCavity const scene(c.corner, 0.25);
    RQTest::RecordingErrorHandler log;
    std::srand(seed);
    EXPECT_EQ(scene.cavity->Check_Integrity(0, nullptr), c.expected);
    EXPECT_EQ(log.Texts("error"), c.errors);
    // The outer shell is not tested against the others.
    EXPECT_EQ(scene.inside->Check_Integrity(0, nullptr), Error::No_errors);
  }
}
