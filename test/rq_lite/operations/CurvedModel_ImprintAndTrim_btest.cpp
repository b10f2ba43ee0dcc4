// Tests of CurvedModel's imprint-and-trim entry points end to end, through the model
// imprinter and the model trimmer that the operations layer installs: two overlapping
// cubes trimmed to either side of the other box, tools that do not touch the model, a
// plane given as a surface tool, and failures (in the imprint, in the trimming), after
// which the model and the tools are as they were.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelImprinter.h"
#include "rq/operations/CurvedModelTrimmer.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Projection.h"
#include "rq/topology/Loop.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedModelSnapshot.h"
#include "rq_lite/operations/CurvedTrimScenes.h"

using RQ::CurvedCoedge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::EntityList;
using RQ::Error;
using RQ::Vector3D;
using RQTest::ModelKeeper;

namespace
{

constexpr double Tolerance = 1e-6;

// The mean of the face's vertex points, walking its loops.
Vector3D Face_VertexMean(CurvedFace const* face)
{
  EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  Vector3D sum(0, 0, 0);
  for (int i = 0; i < coedges.Size(); i++)
    sum += CurvedCoedge::Downcast(coedges[i])->Inquire_StartVertex()->Inquire_Point();
  if (coedges.Size() > 0)
    sum *= 1.0 / coedges.Size();
  return sum;
}

bool Strictly_Inside(Vector3D const& p, double lo, double hi)
{
  for (int k = 0; k < 3; k++)
    if (!(p[k] > lo + 1e-9 && p[k] < hi - 1e-9))
      return false;
  return true;
}

std::vector<CurvedFace*> Models_Faces(EntityList<CurvedModel> const& models)
{
  std::vector<CurvedFace*> faces;
  for (int i = 0; i < models.Size(); i++)
    for (CurvedFace* face : RQTest::Model_FaceSet(models[i]))
      faces.push_back(face);
  return faces;
}

struct OverlapCase
{
  char const* name;
  bool keepInside;
  int faces;
  bool mutual;         // the tool takes part
  bool trimTool;
  bool keepToolInside;
  int toolFaces;       // of the tool's kept models
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(OverlapCase const& c, std::ostream* out)
{
  *out << c.name;
}

class OverlappingCubes : public testing::TestWithParam<OverlapCase>
{
protected:
  OverlappingCubes() { OperationsServices::Install(); }
};

// [0,1]^3 imprinted with [0.5,1.5]^3: keeping the outside removes exactly the three
// quarters inside the other box; keeping the inside keeps exactly those. Imprinted
// mutually, the tool is classified by its own edges around the same cuts and trimmed the
// same way against the first box; a tool that takes part without being trimmed comes back
// imprinted and whole. Without taking part it is left as it was.
TEST_P(OverlappingCubes, TrimKeepsOneSideOfTheOtherBox)
{
  OverlapCase const& c = GetParam();
  ModelKeeper keeper;
  CurvedModel* const model = RQTest::Cube(keeper, Vector3D(0, 0, 0));
  CurvedModel* const tool = RQTest::Cube(keeper, Vector3D(0.5, 0.5, 0.5));
  EntityList<CurvedModel> const tools(tool);
  EntityList<CurvedModel> kept, second;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  ASSERT_EQ(model->ImprintAndTrimTo_Models(&tools, true, c.keepInside, c.mutual, c.trimTool, c.keepToolInside,
                                           Tolerance, &kept, &second, &geometry, &changed),
            Error::No_errors);
  keeper.Keep(kept);
  keeper.Keep(second);
  EXPECT_TRUE(changed);
  EXPECT_GE(geometry.Size(), 1);
  ASSERT_EQ(kept.Size(), 1);
  std::vector<CurvedFace*> const faces = Models_Faces(kept);
  EXPECT_EQ(static_cast<int>(faces.size()), c.faces);
  for (CurvedFace* face : faces)
    EXPECT_EQ(Strictly_Inside(Face_VertexMean(face), 0.5, 1.5), c.keepInside);
  if (!c.mutual)
  {
    EXPECT_EQ(second.Size(), 0);
    EXPECT_EQ(RQTest::Model_FaceSet(tool).size(), 6u);
    return;
  }
  ASSERT_EQ(second.Size(), 1);
  std::vector<CurvedFace*> const toolFaces = Models_Faces(second);
  EXPECT_EQ(static_cast<int>(toolFaces.size()), c.toolFaces);
  if (c.trimTool)
  {
    for (CurvedFace* face : toolFaces)
      EXPECT_EQ(Strictly_Inside(Face_VertexMean(face), 0.0, 1.0), c.keepToolInside);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Cases, OverlappingCubes,
  testing::Values(OverlapCase{"KeepOutside", false, 6, false, false, false, 0},
                  OverlapCase{"KeepInside", true, 3, false, false, false, 0},
                  OverlapCase{"MutualBothOutside", false, 6, true, true, false, 6},
                  OverlapCase{"MutualBothInside", true, 3, true, true, true, 3},
                  OverlapCase{"MutualToolUntrimmed", false, 6, true, false, false, 9}),
  [](testing::TestParamInfo<OverlapCase> const& info) { return std::string(info.param.name); });

// After the mutual imprint of the two cubes, the faces of each that lie inside the other
// box are reached only from inside coedges and the others only from outside coedges, on
// the model's side of the mapper and on the tool's.
TEST(CurvedModelImprintAndTrim, MutuallyImprintedCubesClassifyOnBothSides)
{
  OperationsServices::Install();
  ModelKeeper keeper;
  CurvedModel* const model = RQTest::Cube(keeper, Vector3D(0, 0, 0));
  CurvedModel* const tool = RQTest::Cube(keeper, Vector3D(0.5, 0.5, 0.5));
  EntityList<CurvedModel> const tools(tool);
  RQ::EntityMapper* made = nullptr;
  EntityList<RQ::Geometry> geometry;
  ASSERT_EQ(CurvedModelImprinter::Model_Imprint_Models(model, &tools, Tolerance, true, &made, &geometry),
            Error::No_errors);
  std::unique_ptr<RQ::EntityMapper> const mapper(made);
  ASSERT_NE(mapper, nullptr);
  struct Side
  {
    CurvedModel* model;
    bool sources;
    double lo, hi; // the other box
  };
  for (Side const& side : {Side{model, true, 0.5, 1.5}, Side{tool, false, 0.0, 1.0}})
  {
    SCOPED_TRACE(side.sources ? "model" : "tool");
    EntityList<CurvedFace> outside, inside, unreached;
    ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(side.model, mapper.get(), side.sources, &outside, &inside,
                                                       &unreached),
              Error::No_errors);
    EXPECT_EQ(inside.Size(), 3);
    EXPECT_EQ(outside.Size(), 6);
    EXPECT_EQ(unreached.Size(), 0);
    for (int i = 0; i < inside.Size(); i++)
      EXPECT_TRUE(Strictly_Inside(Face_VertexMean(inside[i]), side.lo, side.hi));
    for (int i = 0; i < outside.Size(); i++)
      EXPECT_FALSE(Strictly_Inside(Face_VertexMean(outside[i]), side.lo, side.hi));
  }
}

// Tools that do not touch the model: nothing imprinted, nothing changed, the model kept
// alone.
TEST(CurvedModelImprintAndTrim, ToolsApartKeepTheModelAlone)
{
  OperationsServices::Install();
  ModelKeeper keeper;
  CurvedModel* const model = RQTest::Cube(keeper, Vector3D(0, 0, 0));
  CurvedModel* const tool = RQTest::Cube(keeper, Vector3D(3, 0, 0));
  EntityList<CurvedModel> const tools(tool);
  EntityList<CurvedModel> kept, second;
  EntityList<RQ::Geometry> geometry;
  bool changed = true;
  ASSERT_EQ(model->ImprintAndTrimTo_Models(&tools, true, false, false, false, false, Tolerance, &kept, &second,
                                           &geometry, &changed),
            Error::No_errors);
  EXPECT_FALSE(changed);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], model);
  EXPECT_EQ(second.Size(), 0);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(RQTest::Model_FaceSet(model).size(), 6u);
}

struct PlaneCase
{
  char const* name;
  bool keepInside;
  bool above; // the kept faces lie above the plane
};

void PrintTo(PlaneCase const& c, std::ostream* out)
{
  *out << c.name;
}

class PlaneTool : public testing::TestWithParam<PlaneCase>
{
protected:
  PlaneTool() { OperationsServices::Install(); }
};

// The plane z = 0.5, its normal up, given as a surface: the cube is cut into its lower and
// upper halves; the inside of the plane is below it.
TEST_P(PlaneTool, SurfaceToolCutsTheCube)
{
  PlaneCase const& c = GetParam();
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0.5), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  RQ::EntityReference<RQ::Plane> const watched(plane);
  {
    ModelKeeper keeper;
    CurvedModel* const model = RQTest::Cube(keeper, Vector3D(0, 0, 0));
    EntityList<RQ::Entity> tools;
    tools.Append(plane);
    EntityList<CurvedModel> kept, second;
    EntityList<RQ::Geometry> geometry;
    bool changed = false;
    ASSERT_EQ(model->ImprintAndTrim(&tools, true, c.keepInside, false, false, false, Tolerance, &kept, &second,
                                    &geometry, &changed),
              Error::No_errors);
    keeper.Keep(kept);
    EXPECT_TRUE(changed);
    EXPECT_EQ(second.Size(), 0);
    ASSERT_EQ(kept.Size(), 1);
    std::vector<CurvedFace*> const faces = Models_Faces(kept);
    EXPECT_EQ(faces.size(), 5u);
    for (CurvedFace* face : faces)
    {
      double const z = Face_VertexMean(face).Z();
      EXPECT_EQ(z > 0.5, c.above) << z;
    }
  }
  // The temporary tool model went with the call; the plane, which nothing else binds, went
  // with the last cut curve on it.
  if (RQ::Plane* const alive = watched.Get())
  {
    EXPECT_EQ(alive->Delete(), Error::No_errors);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneTool,
                         testing::Values(PlaneCase{"KeepInside", true, false}, PlaneCase{"KeepOutside", false, true}),
                         [](testing::TestParamInfo<PlaneCase> const& info) { return std::string(info.param.name); });

// Where the stand-in table makes the run fail: nowhere (the real operations), or in the
// trimming, after the real trimmer has cut the imprinted copies.
enum class FailIn
{
  Nothing,
  Trimming,
};

struct FailureCase
{
  char const* name;
  Vector3D toolAt;  // the low corner of the unit-cube tool
  bool mutual;
  FailIn failIn;
  Error status;
};

void PrintTo(FailureCase const& c, std::ostream* out)
{
  *out << c.name;
}

// While it lives, the trimming entry of the curved operations table runs the real trimmer
// and then answers 3074.
class FailingTrimmer
{
public:
  FailingTrimmer() : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_ = *previous_;
    table_.Model_ClassifyAndTrim = &Trim;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~FailingTrimmer() { RQ::CurvedOperationsServices::Install(previous_); }
  FailingTrimmer(FailingTrimmer const&) = delete;
  FailingTrimmer& operator=(FailingTrimmer const&) = delete;

private:
  static Error Trim(CurvedModel* model, CurvedModel* tool, RQ::EntityMapper const* mapper, bool trimModel,
                    bool keepInside, bool toolTakesPart, bool trimTool, bool keepToolInside,
                    EntityList<CurvedModel>* kept, EntityList<CurvedModel>* toolKept)
  {
    EXPECT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, tool, mapper, trimModel, keepInside, toolTakesPart,
                                                        trimTool, keepToolInside, kept, toolKept),
              Error::No_errors);
    return Error::Invalid_topology;
  }

  RQ::CurvedOperationsServices table_{};
  RQ::CurvedOperationsServices const* previous_;
};

class ImprintAndTrimFailure : public testing::TestWithParam<FailureCase>
{
protected:
  ImprintAndTrimFailure() { OperationsServices::Install(); }
};

TEST_P(ImprintAndTrimFailure, LeavesTheModelAndTheToolsAsTheyWere)
{
  FailureCase const& c = GetParam();
  ModelKeeper keeper;
  RQ::EntityReference<CurvedModel> const model(RQTest::Cube(keeper, Vector3D(0, 0, 0)));
  RQ::EntityReference<CurvedModel> const tool(RQTest::Cube(keeper, c.toolAt));
  RQTest::CurvedModelSnapshot const modelBefore(model), toolBefore(tool);
  EntityList<CurvedModel> const tools(tool.Get());
  EntityList<CurvedModel> kept, second;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  Error status = Error::No_errors;
  std::vector<std::string> errors;
  {
    RQTest::RecordingErrorHandler const log;  // the failing step's messages
    std::unique_ptr<FailingTrimmer> const standIn(c.failIn == FailIn::Trimming ? new FailingTrimmer : nullptr);
    status = model.Get()->ImprintAndTrimTo_Models(&tools, true, false, c.mutual, c.mutual, false, Tolerance, &kept,
                                                  &second, &geometry, &changed);
    errors = log.Texts("error");
  }
  EXPECT_EQ(status, c.status);
  // The last message says which step failed and that the operands are kept.
  ASSERT_FALSE(errors.empty());
  std::string const step = c.failIn == FailIn::Trimming ? "The imprinted model could not be trimmed ("
                                                         : "The tools could not be imprinted on the model where they meet (";
  EXPECT_EQ(errors.back().rfind("CurvedModel::ImprintAndTrim:  " + step, 0), 0u) << errors.back();
  EXPECT_TRUE(changed);
  // The model and (when it took part) the tool are listed, as they were; the geometry the
  // imprint made went with the working copies.
  EXPECT_EQ(kept.Size(), 1);
  EXPECT_TRUE(kept.Size() == 1 && kept[0] == model.Get());
  EXPECT_EQ(second.Size(), c.mutual ? 1 : 0);
  EXPECT_TRUE(!c.mutual || (second.Size() == 1 && second[0] == tool.Get()));
  EXPECT_EQ(geometry.Size(), 0);
  modelBefore.Expect_Unchanged(model);
  toolBefore.Expect_Unchanged(tool);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, ImprintAndTrimFailure,
  testing::Values(FailureCase{"CoplanarOverlapInTheImprint", Vector3D(0.5, 0, 0), true, FailIn::Nothing,
                              Error::Invalid_topology},
                  FailureCase{"MutualInTheTrimming", Vector3D(0.5, 0.5, 0.5), true, FailIn::Trimming,
                              Error::Invalid_topology},
                  FailureCase{"AloneInTheTrimming", Vector3D(0.5, 0.5, 0.5), false, FailIn::Trimming,
                              Error::Invalid_topology}),
  [](testing::TestParamInfo<FailureCase> const& info) { return std::string(info.param.name); });

// ProjectImprintAndTrim that fails leaves the model as it was and listed alone: a line
// across the top with a line along the projection direction (which cannot be projected),
// and a projection of no known kind.
struct ProjectFailureCase
{
  char const* name;
  int kind;
  bool alongTheProjection;  // the second curve runs along the projection direction
  Error status;
};

void PrintTo(ProjectFailureCase const& c, std::ostream* out)
{
  *out << c.name;
}

class ProjectImprintAndTrimFailure : public testing::TestWithParam<ProjectFailureCase>
{
protected:
  ProjectImprintAndTrimFailure() { OperationsServices::Install(); }
};

TEST_P(ProjectImprintAndTrimFailure, LeavesTheModelAsItWas)
{
  double const projectionTolerance = 2.0 * BezierSurfaceIntersectBezierSurface::Minimum_Tolerance();
  ProjectFailureCase const& c = GetParam();
  ModelKeeper keeper;
  RQ::EntityReference<CurvedModel> const model(RQTest::Cube(keeper, Vector3D(0, 0, 0)));
  RQTest::CurvedModelSnapshot const before(model);
  std::vector<std::pair<Vector3D, Vector3D>> lines{{Vector3D(-1, 0.5, 2), Vector3D(2, 0.5, 2)}};
  if (c.alongTheProjection)
    lines.emplace_back(Vector3D(0.3, 0.3, 2), Vector3D(0.3, 0.3, -1));
  EntityList<RQ::Curve> curves;
  for (auto const& line : lines)
  {
    RQ::Line* made = nullptr;
    ASSERT_EQ(RQ::Line::Create(line.first, line.second, 0.0, &made), Error::No_errors);
    curves.Append(made);
  }
  RQ::Projection projection;
  projection.kind = c.kind;
  projection.direction = Vector3D(0, 0, -1);
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = true;
  Error status = Error::No_errors;
  {
    RQTest::RecordingErrorHandler const log;  // the failing step's messages
    // At the projection's own tracing tolerance, so that the first curve imprints and the
    // second is the one that fails (below it every curve answers 2079).
    status = model.Get()->ProjectImprintAndTrim(&curves, &projection, true, false, projectionTolerance, &results,
                                                &geometry, &changed);
  }
  EXPECT_EQ(status, c.status);
  EXPECT_FALSE(changed);
  ASSERT_EQ(results.Size(), 1);
  EXPECT_EQ(results[0], model.Get());
  EXPECT_EQ(geometry.Size(), 0);
  before.Expect_Unchanged(model);
  for (int i = 0; i < curves.Size(); i++)
    curves[i]->Delete();
}

INSTANTIATE_TEST_SUITE_P(
  Cases, ProjectImprintAndTrimFailure,
  testing::Values(ProjectFailureCase{"CurveAlongTheProjection", RQ::Projection::Kind_Direction, true,
                                     Error::Nonregular_surface},
                  ProjectFailureCase{"UnknownProjectionKind", 7, false, Error::Invalid_specification}),
  [](testing::TestParamInfo<ProjectFailureCase> const& info) { return std::string(info.param.name); });

} // namespace
