// Tests of the mesh model operations: the Booleans of two overlapping boxes and of boxes
// apart, a refused operation value, the plane model, slicing and splitting by a plane,
// imprint-and-trim without tools or with a tool apart, and the separation of listed
// sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshBoxTestModels.h"
#include "MeshTestChecks.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshModel.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::MeshModel;
using RQ::Vector3D;
using RQTest::ModelKeeper;

class MeshModelOperationsTest : public ::testing::Test
{
protected:
  void SetUp() override { RQ::CMeshServices::Install(); }
};

// A plane owned for the test.
struct TestPlane
{
  RQ::Plane* plane = nullptr;
  TestPlane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis)
  {
    EXPECT_EQ(RQ::Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  }
  ~TestPlane()
  {
    if (plane)
      plane->Delete();
  }
  TestPlane(TestPlane const&) = delete;
  TestPlane& operator=(TestPlane const&) = delete;
};

RQ::IntervalVector3D Box(RQ::Model const* model)
{
  RQ::IntervalVector3D box;
  EXPECT_EQ(model->Inquire_ExtentBox(box), Error::No_errors);
  return box;
}

double Area(RQ::Model const* model)
{
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  double area = 0.0;
  for (int i = 0; i < faces.Size(); i++)
    area += RQ::MeshFace::Downcast(faces[i])->Compute_Area();
  return area;
}

// The Booleans of [0, 1]^3 with [0.5, 1.5]^3 give one sound model each, of the volume the
// overlap of 1/8 implies; compressed boxes are expanded first and give the same.
TEST_F(MeshModelOperationsTest, BooleansOfOverlappingBoxes)
{
  struct Case
  {
    RQ::BooleanOp op;
    bool compressed;
    double volume;
  } const cases[] = {{RQ::Union, false, 1.875},       {RQ::Intersection, false, 0.125},
                     {RQ::Subtraction, false, 0.875}, {RQ::Union, true, 1.875},
                     {RQ::Subtraction, true, 0.875}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + (c.compressed ? " compressed" : ""));
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(0.5, 0.5, 0.5), Vector3D(1.5, 1.5, 1.5)));
    if (c.compressed)
    {
      ASSERT_EQ(model->Compress(), Error::No_errors);
      ASSERT_EQ(tool->Compress(), Error::No_errors);
      ASSERT_TRUE(model->Inquire_Compressed(false, true));
    }
    RQ::EntityList<MeshModel> results;
    bool changed = false;
    ASSERT_EQ(model->Op_Boolean(tool, c.op, 1e-6, &results, &changed), Error::No_errors);
    keeper.Keep(results);
    EXPECT_TRUE(changed);
    ASSERT_EQ(results.Size(), 1);
    EXPECT_NEAR(RQTest::Volume(results[0]), c.volume, 1e-9);
    // MeshModel::Check_Integrity of the whole model among the checks.
    RQTest::Expect_Sound(results[0]);
  }
}

// Boxes apart: union lists both unchanged, intersection deletes both, subtraction lists
// the model and deletes the tool; a deletion sets changed.
TEST_F(MeshModelOperationsTest, BooleansOfBoxesApart)
{
  struct Case
  {
    RQ::BooleanOp op;
    bool modelListed, toolListed, changed;
  } const cases[] = {{RQ::Union, true, true, false},
                     {RQ::Intersection, false, false, true},
                     {RQ::Subtraction, true, false, true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(static_cast<int>(c.op));
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(3, 0, 0), Vector3D(4, 1, 1)));
    RQ::EntityReference<MeshModel> const modelAlive(model), toolAlive(tool);
    RQ::EntityList<MeshModel> results;
    bool changed = !c.changed;
    ASSERT_EQ(model->Op_Boolean(tool, c.op, 1e-6, &results, &changed), Error::No_errors);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(results.Size(), int(c.modelListed) + int(c.toolListed));
    EXPECT_EQ(modelAlive.Get() != nullptr, c.modelListed);
    EXPECT_EQ(toolAlive.Get() != nullptr, c.toolListed);
    if (c.modelListed)
    {
      EXPECT_NE(results.IndexOf(model), -1);
      EXPECT_EQ(RQTest::FaceCount(model), 6);
    }
  }
}

// A box wholly inside another: the union is the outer box and the intersection the inner
// one; the subtraction, which would leave a cavity, fails saying so and hands both boxes
// back as they came (it answered 0 with the outer box unchanged and the inner box's faces
// inside it, weighing 64).
TEST_F(MeshModelOperationsTest, BooleansOfANestedBox)
{
  struct Case
  {
    RQ::BooleanOp op;
    Error status;
    double volume;  // of the one result on success
  } const cases[] = {{RQ::Union, Error::No_errors, 64.0},
                     {RQ::Intersection, Error::No_errors, 1.0},
                     {RQ::Subtraction, Error::Invalid_topology, 0.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(static_cast<int>(c.op));
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(4, 4, 4)));
    MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(1, 1, 1), Vector3D(2, 2, 2)));
    RQ::EntityReference<MeshModel> const modelAlive(model), toolAlive(tool);
    RQ::EntityList<MeshModel> results;
    bool changed = true;
    RecordingErrorHandler log;
    ASSERT_EQ(model->Op_Boolean(tool, c.op, 1e-6, &results, &changed), c.status);
    keeper.Keep(results);
    if (c.status == Error::No_errors)
    {
      EXPECT_TRUE(changed);
      ASSERT_EQ(results.Size(), 1);
      EXPECT_NEAR(RQTest::Volume(results[0]), c.volume, 1e-9);
      RQTest::Expect_Sound(results[0]);
      continue;
    }
    EXPECT_FALSE(changed);
    ASSERT_EQ(results.Size(), 2);
    ASSERT_TRUE(modelAlive.Get() && toolAlive.Get());
    EXPECT_EQ(results[0], model);
    EXPECT_EQ(results[1], tool);
    EXPECT_NEAR(RQTest::Volume(model), 64.0, 1e-12);
    EXPECT_NEAR(RQTest::Volume(tool), 1.0, 1e-12);
    EXPECT_EQ(RQTest::FaceCount(model), 6);
    EXPECT_EQ(RQTest::FaceCount(tool), 6);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "MeshModel::Op_Boolean:  A part of the tool lies inside the model, joined to its "
                             "boundary along no edge: a subtraction that leaves a cavity is not supported!\n");
  }
}

TEST_F(MeshModelOperationsTest, BooleanRefusesAnUnknownOperation)
{
  ModelKeeper keeper;
  MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
  MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(0.5, 0.5, 0.5), Vector3D(1.5, 1.5, 1.5)));
  RQ::EntityList<MeshModel> results;
  results.Append(model);
  bool changed = true;
  EXPECT_EQ(model->Op_Boolean(tool, static_cast<RQ::BooleanOp>(3), 1e-6, &results, &changed),
            Error::Invalid_specification);
  EXPECT_TRUE(results.IsEmpty());
  EXPECT_FALSE(changed);
  EXPECT_EQ(RQTest::FaceCount(model), 6);
  EXPECT_EQ(RQTest::FaceCount(tool), 6);
  EXPECT_NEAR(RQTest::Volume(model), 1.0, 1e-12);
}

// One sheet, one face whose loop runs through the corners (u.min, v.min), (u.max, v.min),
// (u.max, v.max), (u.min, v.max), each an independent boundary vertex.
TEST_F(MeshModelOperationsTest, PlaneModelHasOneFaceOverTheParameterBox)
{
  TestPlane const plane(Vector3D(1, 2, 3), Vector3D(0, 0, 1), Vector3D(0, 1, 0));
  MeshModel* made = nullptr;
  ASSERT_EQ(MeshModel::Create_FromPlane(plane.plane, RQ::IntervalVector2D(-1.0, 2.0, 0.5, 4.0), &made),
            Error::No_errors);
  ASSERT_NE(made, nullptr);
  ModelKeeper keeper;
  keeper.Keep(made);
  RQ::EntityList<RQ::Sheet> sheets;
  made->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 1);
  RQ::EntityList<RQ::Face> faces;
  made->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 1);
  // The plane's u runs along y and v along z x y = -x from the origin (1, 2, 3).
  Vector3D const expected[4] = {Vector3D(0.5, 1, 3), Vector3D(0.5, 4, 3), Vector3D(-3, 4, 3), Vector3D(-3, 1, 3)};
  RQ::EntityList<RQ::Coedge> coedges;
  faces[0]->Inquire_Coedges(&coedges, nullptr);
  ASSERT_EQ(coedges.Size(), 4);
  int first = -1;
  for (int i = 0; i < 4; i++)
    if (coedges[i]->Inquire_StartVertex()->Inquire_Point().Is_Equal(expected[0], 1e-12))
      first = i;
  ASSERT_NE(first, -1);
  for (int i = 0; i < 4; i++)
  {
    RQ::Vertex const* const vertex = coedges[(first + i) % 4]->Inquire_StartVertex();
    EXPECT_TRUE(vertex->Inquire_Point().Is_Equal(expected[i], 1e-12)) << i;
    EXPECT_EQ(vertex->Inquire_OwningTopologyDimension(), 0) << i;
  }
}

// Slicing the unit box at z = 0.5 gives the unit square there and leaves the box as it
// was; a plane that misses the box gives nothing.
TEST_F(MeshModelOperationsTest, SliceOfTheUnitBox)
{
  ModelKeeper keeper;
  MeshModel* const box = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
  {
    TestPlane const plane(Vector3D(0, 0, 0.5), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
    RQ::EntityList<MeshModel> slices;
    ASSERT_EQ(box->Op_Slice(plane.plane, 1e-6, &slices), Error::No_errors);
    keeper.Keep(slices);
    ASSERT_EQ(slices.Size(), 1);
    EXPECT_NEAR(Area(slices[0]), 1.0, 1e-12);
    RQ::IntervalVector3D const extent = Box(slices[0]);
    for (int axis = 0; axis < 2; axis++)
    {
      EXPECT_NEAR(extent[axis].Min(), 0.0, 1e-9);
      EXPECT_NEAR(extent[axis].Max(), 1.0, 1e-9);
    }
    EXPECT_NEAR(extent[2].Min(), 0.5, 1e-12);
    EXPECT_NEAR(extent[2].Max(), 0.5, 1e-12);
  }
  EXPECT_EQ(RQTest::FaceCount(box), 6);
  EXPECT_NEAR(RQTest::Volume(box), 1.0, 1e-12);
  {
    TestPlane const plane(Vector3D(0, 0, 3), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
    RQ::EntityList<MeshModel> slices;
    slices.Append(box);
    ASSERT_EQ(box->Op_Slice(plane.plane, 1e-6, &slices), Error::No_errors);
    EXPECT_TRUE(slices.IsEmpty());
  }
}

// Splitting the unit box at z = 0.5 keeps the half on the negative side of the plane:
// below it for the normal +z, above it for -z; each half is sound with volume 0.5.
TEST_F(MeshModelOperationsTest, SplitOfTheUnitBoxKeepsTheNegativeHalf)
{
  struct Case
  {
    double normalZ, zMin, zMax;
  } const cases[] = {{1.0, 0.0, 0.5}, {-1.0, 0.5, 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.normalZ);
    ModelKeeper keeper;
    MeshModel* const box = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    TestPlane const plane(Vector3D(0, 0, 0.5), Vector3D(0, 0, c.normalZ), Vector3D(1, 0, 0));
    RQ::EntityList<MeshModel> halves;
    bool changed = false;
    ASSERT_EQ(box->Op_Split(plane.plane, 1e-6, &halves, &changed), Error::No_errors);
    keeper.Keep(halves);
    EXPECT_TRUE(changed);
    ASSERT_EQ(halves.Size(), 1);
    EXPECT_NEAR(RQTest::Volume(halves[0]), 0.5, 1e-9);
    RQ::IntervalVector3D const extent = Box(halves[0]);
    EXPECT_NEAR(extent[2].Min(), c.zMin, 1e-9);
    EXPECT_NEAR(extent[2].Max(), c.zMax, 1e-9);
    RQTest::Expect_Sound(halves[0]);
  }
}

// A plane that misses the box: the model stays when its box centre lies on the negative
// side and goes when it lies on the positive side.
TEST_F(MeshModelOperationsTest, SplitByAPlaneThatMisses)
{
  struct Case
  {
    double z, normalZ;
    bool kept;
  } const cases[] = {{2.0, 1.0, true}, {2.0, -1.0, false}, {-1.0, 1.0, false}, {-1.0, -1.0, true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.z * c.normalZ);
    ModelKeeper keeper;
    MeshModel* const box = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    RQ::EntityReference<MeshModel> const alive(box);
    TestPlane const plane(Vector3D(0, 0, c.z), Vector3D(0, 0, c.normalZ), Vector3D(1, 0, 0));
    RQ::EntityList<MeshModel> halves;
    bool changed = c.kept;
    ASSERT_EQ(box->Op_Split(plane.plane, 1e-6, &halves, &changed), Error::No_errors);
    EXPECT_EQ(alive.Get() != nullptr, c.kept);
    EXPECT_EQ(changed, !c.kept);
    EXPECT_EQ(halves.Size(), c.kept ? 1 : 0);
  }
}

TEST_F(MeshModelOperationsTest, ImprintAndTrimWithoutToolsIsRefused)
{
  ModelKeeper keeper;
  MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
  RQ::EntityList<MeshModel> const tools;
  RQ::EntityList<MeshModel> targetPieces, toolPieces;
  targetPieces.Append(model);
  toolPieces.Append(model);
  bool changed = true;
  EXPECT_EQ(model->ImprintAndTrim(&tools, true, false, true, true, false, 1e-6, &targetPieces, &toolPieces, &changed),
            Error::Invalid_specification);
  EXPECT_TRUE(targetPieces.IsEmpty());
  EXPECT_TRUE(toolPieces.IsEmpty());
  EXPECT_FALSE(changed);
}

// A tool apart: each model is deleted when it keeps its inside, else listed unchanged
// (the tool only when it takes part); a deletion sets changed.
TEST_F(MeshModelOperationsTest, ImprintAndTrimWithAToolApart)
{
  struct Case
  {
    bool keepTargetInside, imprintTool, keepToolInside;
    bool modelListed, toolListed, toolAlive, changed;
  } const cases[] = {
    {false, false, false, true, false, true, false},
    {true, false, false, false, false, true, true},
    {false, true, false, true, true, true, false},
    {false, true, true, true, false, false, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.keepTargetInside) + std::to_string(c.imprintTool) + std::to_string(c.keepToolInside));
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(3, 3, 3), Vector3D(4, 4, 4)));
    RQ::EntityReference<MeshModel> const modelAlive(model), toolAlive(tool);
    RQ::EntityList<MeshModel> tools;
    tools.Append(tool);
    RQ::EntityList<MeshModel> targetPieces, toolPieces;
    bool changed = !c.changed;
    ASSERT_EQ(model->ImprintAndTrim(&tools, true, c.keepTargetInside, c.imprintTool, true, c.keepToolInside, 1e-6,
                                    &targetPieces, &toolPieces, &changed),
              Error::No_errors);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(modelAlive.Get() != nullptr, c.modelListed);
    EXPECT_EQ(toolAlive.Get() != nullptr, c.toolAlive);
    EXPECT_EQ(targetPieces.Size(), c.modelListed ? 1 : 0);
    EXPECT_EQ(toolPieces.Size(), c.toolListed ? 1 : 0);
    if (c.modelListed)
    {
      EXPECT_EQ(targetPieces[0], model);
      EXPECT_EQ(RQTest::FaceCount(model), 6);
    }
  }
}

// The box [0, 1]^3 imprinted by [0.5, 1.5]^3 alone: keeping its inside leaves the three
// quarter faces within the tool, keeping its outside the rest of its surface; the tool is
// neither changed nor listed.
TEST_F(MeshModelOperationsTest, ImprintAndTrimKeepsOneSideOfTheTarget)
{
  struct Case
  {
    bool keepInside;
    double area;
  } const cases[] = {{true, 0.75}, {false, 5.25}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.keepInside);
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    RQ::EntityList<MeshModel> tools;
    tools.Append(keeper.Keep(RQTest::New_Box(Vector3D(0.5, 0.5, 0.5), Vector3D(1.5, 1.5, 1.5))));
    RQ::EntityList<MeshModel> targetPieces, toolPieces;
    bool changed = false;
    ASSERT_EQ(model->ImprintAndTrim(&tools, true, c.keepInside, false, false, false, 1e-6, &targetPieces, &toolPieces,
                                    &changed),
              Error::No_errors);
    keeper.Keep(targetPieces);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(toolPieces.IsEmpty());
    ASSERT_FALSE(targetPieces.IsEmpty());
    double area = 0.0;
    for (int i = 0; i < targetPieces.Size(); i++)
      area += Area(targetPieces[i]);
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_EQ(RQTest::FaceCount(tools[0]), 6);
    EXPECT_NEAR(RQTest::Volume(tools[0]), 1.0, 1e-12);
  }
}

// Two boxes in one model, each in its own sheet: completing the model parts them, and the
// model of the listed sheet goes to the separated output; listing none still completes
// the model and returns both parts in rest.
TEST_F(MeshModelOperationsTest, SeparateListedSheets)
{
  struct Case
  {
    bool listFirst;
    int rest, separated;
  } const cases[] = {{true, 1, 1}, {false, 2, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.listFirst);
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_MeshModel());
    RQTest::MeshBox const a = RQTest::Add_Box(model, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
    RQTest::Add_Box(model, Vector3D(3, 0, 0), Vector3D(5, 1, 1));
    RQ::EntityList<RQ::MeshSheet> sheets;
    if (c.listFirst)
      sheets.Append(a.sheet);
    RQ::EntityList<MeshModel> rest, separated;
    ASSERT_EQ(model->Op_Separate_ListedSheets(&sheets, false, &rest, &separated), Error::No_errors);
    keeper.Keep(rest);
    keeper.Keep(separated);
    ASSERT_EQ(rest.Size(), c.rest);
    ASSERT_EQ(separated.Size(), c.separated);
    if (c.listFirst)
    {
      EXPECT_NEAR(RQTest::Volume(separated[0]), 1.0, 1e-12);
      EXPECT_NEAR(RQTest::Volume(rest[0]), 2.0, 1e-12);
    }
    else
    {
      EXPECT_NEAR(RQTest::Volume(rest[0]) + RQTest::Volume(rest[1]), 3.0, 1e-12);
    }
  }
}

// A box held as a cavity inside a bigger box's region: listing the cavity's sheet takes
// the inner shell out of the region into a model that ends in the separated output.
TEST_F(MeshModelOperationsTest, SeparateListedCavitySheet)
{
  ModelKeeper keeper;
  MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(4, 4, 4)));
  MeshModel* const inner = RQTest::New_MeshModel();
  RQTest::MeshBox const cavity = RQTest::Add_Box(inner, Vector3D(1, 1, 1), Vector3D(2, 2, 2));
  ASSERT_EQ(model->Op_Add_Interior_Shell(RQTest::FiniteRegion(model), inner), Error::No_errors);
  RQ::EntityList<RQ::MeshSheet> sheets;
  sheets.Append(cavity.sheet);
  RQ::EntityList<MeshModel> rest, separated;
  ASSERT_EQ(model->Op_Separate_ListedSheets(&sheets, false, &rest, &separated), Error::No_errors);
  keeper.Keep(rest);
  keeper.Keep(separated);
  ASSERT_EQ(rest.Size(), 1);
  ASSERT_EQ(separated.Size(), 1);
  EXPECT_EQ(cavity.faces[0]->Inquire_Model(), separated[0]);
  EXPECT_NEAR(RQTest::Volume(rest[0]), 64.0, 1e-9);
}

} // namespace
