// Tests of the projected trim of curved models: CurvedModel::ProjectImprintAndTrim from the
// projected imprint to the kept side, the side of each coedge against the projected curve,
// slits and untouched faces, and the errors of a mapper without curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedModelProjectTrimmer.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Projection.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;

namespace
{

RQ::Plane* Make_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

RQ::Projection Downwards()
{
  RQ::Projection projection;
  projection.kind = RQ::Projection::Kind_Direction;
  projection.direction = Vector3D(0.0, 0.0, -1.0);
  return projection;
}

bool Has_Text(RQTest::RecordingErrorHandler const& log, std::string const& text)
{
  for (std::string const& logged : log.Texts("error"))
    if (logged == text)
      return true;
  return false;
}

// The x midpoints of the model's faces' boxes.
std::vector<double> Face_Middles(CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  std::vector<double> middles;
  for (int i = 0; i < faces.Size(); i++)
  {
    RQ::IntervalVector3D box;
    EXPECT_EQ(CurvedFace::Downcast(faces[i])->Inquire_ExtentBox(box), Error::No_errors);
    middles.push_back(box.X().Midpoint());
  }
  return middles;
}

// The unit square face on the plane z = 0 (normal +z), its boundary coedges from the
// corners (0,0), (1,0), (1,1), (0,1), and lines above it to project down. A trim may
// delete the model; the scene, which deletes its model at the end, is then given an empty
// one.
struct SquareModel
{
  RQ::Plane* plane = Make_Plane();
  std::unique_ptr<CurvedParameterFaceScene> scene{new CurvedParameterFaceScene(plane)};
  RQ::EntityReference<CurvedModel> model{scene->model};
  EntityList<RQ::CurvedCoedge> boundary;
  EntityList<RQ::Curve> curves;

  SquareModel()
  {
    OperationsServices::Install();
    scene->Add_Loop({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, true, &boundary);
  }
  ~SquareModel()
  {
    if (!model.Get())
    {
      scene->model = nullptr;
      EXPECT_EQ(CurvedModel::Op_Create(&scene->model), Error::No_errors);
    }
    scene.reset();
    for (int i = 0; i < curves.Size(); i++)
      curves[i]->Delete();
  }
  SquareModel(SquareModel const&) = delete;
  SquareModel& operator=(SquareModel const&) = delete;

  RQ::Line* Add_Line(Vector3D const& start, Vector3D const& end)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
    curves.Append(line);
    return line;
  }
};

// CurvedModel::ProjectImprintAndTrim with a line along +y through x = 0.5, projected
// along (0,0,-1): its positive side (the left seen along the projection) is x < 0.5.
struct SideCase
{
  char const* name;
  bool keepNegative;
  double keptMiddle;
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(SideCase const& c, std::ostream* out)
{
  *out << c.name;
}

class CurvedModelProjectTrimmerSide : public testing::TestWithParam<SideCase>
{
};

TEST_P(CurvedModelProjectTrimmerSide, KeepsTheAskedSideOfTheProjectedCurve)
{
  SquareModel square;
  square.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  RQ::Projection const projection = Downwards();
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  ASSERT_EQ(square.model.Get()->ProjectImprintAndTrim(&square.curves, &projection, true, GetParam().keepNegative,
                                                      1e-6, &results, &geometry, &changed),
            Error::No_errors);
  EXPECT_TRUE(changed);
  ASSERT_EQ(results.Size(), 1);
  std::vector<double> const middles = Face_Middles(results[0]);
  ASSERT_EQ(middles.size(), 1u);
  EXPECT_NEAR(middles[0], GetParam().keptMiddle, 1e-6);
  EXPECT_EQ(geometry.Size(), 1);
  for (int i = 0; i < results.Size(); i++)
    if (results[i] != square.model.Get())
      results[i]->Delete();
}

INSTANTIATE_TEST_SUITE_P(Sides, CurvedModelProjectTrimmerSide,
                         testing::Values(SideCase{"Positive", false, 0.25}, SideCase{"Negative", true, 0.75}),
                         [](testing::TestParamInfo<SideCase> const& info) { return info.param.name; });

// The imprint is made on a copy, which is listed whole; the model it was made from is
// consumed.
TEST(CurvedModelProjectTrimmer, WithoutTrimTheImprintedModelIsListedWhole)
{
  SquareModel square;
  square.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  RQ::Projection const projection = Downwards();
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  ASSERT_EQ(square.model.Get()->ProjectImprintAndTrim(&square.curves, &projection, false, false, 1e-6, &results,
                                                      &geometry, &changed),
            Error::No_errors);
  EXPECT_TRUE(changed);
  EXPECT_EQ(square.model.Get(), nullptr);
  ASSERT_EQ(results.Size(), 1);
  EXPECT_EQ(Face_Middles(results[0]).size(), 2u);
  results[0]->Delete();
}

TEST(CurvedModelProjectTrimmer, CurvesThatTouchNothingLeaveTheModelListedAndUnchanged)
{
  SquareModel square;
  square.Add_Line(Vector3D(5.0, -1.0, 1.0), Vector3D(5.0, 2.0, 1.0));
  RQ::Projection const projection = Downwards();
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = true;
  ASSERT_EQ(square.model.Get()->ProjectImprintAndTrim(&square.curves, &projection, true, false, 1e-6, &results,
                                                      &geometry, &changed),
            Error::No_errors);
  EXPECT_FALSE(changed);
  ASSERT_EQ(results.Size(), 1);
  EXPECT_EQ(results[0], square.model.Get());
  EXPECT_EQ(Face_Middles(results[0]).size(), 1u);
  EXPECT_EQ(geometry.Size(), 0);
}

TEST(CurvedModelProjectTrimmer, SlitEdgeLeavesItsFaceUnreachedAndKept)
{
  SquareModel square;
  square.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 0.5, 1.0));
  RQ::Projection const projection = Downwards();
  // Imprinted without the finish, whose regularisation would take the slit away again.
  EntityList<CurvedFace> faces;
  faces.Append(square.scene->face);
  EntityMapper* out = nullptr;
  EntityList<RQ::Geometry> geometry;
  ASSERT_EQ(CurvedFace::Faces_ProjectImprint_Curves(&faces, &square.curves, &projection, 1e-6, false, &out, &geometry),
            Error::No_errors);
  std::unique_ptr<EntityMapper> const mapper(out);
  ASSERT_NE(mapper, nullptr);
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(true, &edges);
  ASSERT_EQ(edges.Size(), 1);

  EntityList<CurvedFace> positive;
  EntityList<CurvedFace> negative;
  EntityList<CurvedFace> unreached;
  ASSERT_EQ(CurvedModelProjectTrimmer::Model_Classify_Faces(square.model.Get(), mapper.get(), &projection, 1e-6,
                                                            &positive, &negative, &unreached),
            Error::No_errors);
  EXPECT_EQ(positive.Size(), 0);
  EXPECT_EQ(negative.Size(), 0);
  ASSERT_EQ(unreached.Size(), 1);

  EntityList<CurvedModel> kept;
  ASSERT_EQ(CurvedModelProjectTrimmer::Model_ClassifyAndTrim(square.model.Get(), mapper.get(), &projection, 1e-6, true,
                                                             false, &kept),
            Error::No_errors);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], square.model.Get());
  EXPECT_EQ(Face_Middles(kept[0]).size(), 1u);
}

// The side test against a line above the bottom edge (0,0)-(1,0), whose coedge runs along
// +x with the face to its left: the line running the same way puts the face on the
// positive side, the reversed line on the negative side. A mapper pairing that edge with
// the line makes the face positive or negative; keeping the other side deletes the model.
struct BoundaryCase
{
  char const* name;
  double startX;
  double endX;
  bool keepNegative;
  int positive;
  int negative;
  bool deleted;
};

void PrintTo(BoundaryCase const& c, std::ostream* out)
{
  *out << c.name;
}

class CurvedModelProjectTrimmerBoundary : public testing::TestWithParam<BoundaryCase>
{
};

TEST_P(CurvedModelProjectTrimmerBoundary, FaceSideFollowsTheCurveDirection)
{
  BoundaryCase const& c = GetParam();
  SquareModel square;
  RQ::Line* const line = square.Add_Line(Vector3D(c.startX, 0.0, 1.0), Vector3D(c.endX, 0.0, 1.0));
  std::unique_ptr<EntityMapper> const mapper(new EntityMapper(false, false));
  ASSERT_TRUE(mapper->Add_Mapping(square.boundary[0]->Inquire_Edge(), line, false));
  RQ::Projection const projection = Downwards();

  EntityList<CurvedFace> positive;
  EntityList<CurvedFace> negative;
  EntityList<CurvedFace> unreached;
  ASSERT_EQ(CurvedModelProjectTrimmer::Model_Classify_Faces(square.model.Get(), mapper.get(), &projection, 1e-6,
                                                            &positive, &negative, &unreached),
            Error::No_errors);
  EXPECT_EQ(positive.Size(), c.positive);
  EXPECT_EQ(negative.Size(), c.negative);
  EXPECT_EQ(unreached.Size(), 0);

  EntityList<CurvedModel> kept;
  ASSERT_EQ(CurvedModelProjectTrimmer::Model_ClassifyAndTrim(square.model.Get(), mapper.get(), &projection, 1e-6, true,
                                                             c.keepNegative, &kept),
            Error::No_errors);
  EXPECT_EQ(square.model.Get() == nullptr, c.deleted);
  EXPECT_EQ(kept.Size(), c.deleted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
  Directions, CurvedModelProjectTrimmerBoundary,
  testing::Values(BoundaryCase{"AlongKeptPositive", 0.0, 1.0, false, 1, 0, false},
                  BoundaryCase{"AlongRemovedWhenNegativeKept", 0.0, 1.0, true, 1, 0, true},
                  BoundaryCase{"ReversedRemovedWhenPositiveKept", 1.0, 0.0, false, 0, 1, true},
                  BoundaryCase{"ReversedKeptNegative", 1.0, 0.0, true, 0, 1, false}),
  [](testing::TestParamInfo<BoundaryCase> const& info) { return info.param.name; });

TEST(CurvedModelProjectTrimmer, CurveAlongTheProjectionDirectionCountsNegative)
{
  SquareModel square;
  // Projected along the normals, a vertical line through the middle of the bottom edge:
  // there its tangent is the projection direction.
  RQ::Line* const line = square.Add_Line(Vector3D(0.5, 0.0, -1.0), Vector3D(0.5, 0.0, 1.0));
  std::unique_ptr<EntityMapper> const mapper(new EntityMapper(false, false));
  ASSERT_TRUE(mapper->Add_Mapping(square.boundary[0]->Inquire_Edge(), line, false));
  RQ::Projection projection;
  projection.kind = RQ::Projection::Kind_Normal;

  EntityList<CurvedFace> positive;
  EntityList<CurvedFace> negative;
  EntityList<CurvedFace> unreached;
  ASSERT_EQ(CurvedModelProjectTrimmer::Model_Classify_Faces(square.model.Get(), mapper.get(), &projection, 1e-6,
                                                            &positive, &negative, &unreached),
            Error::No_errors);
  EXPECT_EQ(positive.Size(), 0);
  EXPECT_EQ(negative.Size(), 1);
}

TEST(CurvedModelProjectTrimmer, EdgeWithoutPairedCurveIsAnErrorAndTheModelListedUnchanged)
{
  RQTest::RecordingErrorHandler log;
  SquareModel square;
  CurvedEdge* const edge = RQ::CurvedEdge::Downcast(square.boundary[0]->Inquire_Edge());
  std::unique_ptr<EntityMapper> const mapper(new EntityMapper(false, false));
  ASSERT_TRUE(mapper->Add_Mapping(edge, square.scene->face, false));
  RQ::Projection const projection = Downwards();

  EntityList<CurvedModel> kept;
  EXPECT_EQ(CurvedModelProjectTrimmer::Model_ClassifyAndTrim(square.model.Get(), mapper.get(), &projection, 1e-6, true,
                                                             false, &kept),
            Error::Invalid_topology);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], square.model.Get());
  EXPECT_EQ(Face_Middles(kept[0]).size(), 1u);
  CurvedFace const* const face = square.scene->face;
  EXPECT_TRUE(Has_Text(log, std::string(RQ::CharString::Sprintf("EntityMapper::Map_Entity:  Unexpected mapped Entity "
                                                                "%p (%s) - expecting %s!\n",
                                                                static_cast<void const*>(face),
                                                                face->Inquire_Description(),
                                                                RQ::Curve::Static_ClassID().Inquire_Description())
                                          .ConstData())));
  EXPECT_TRUE(Has_Text(log, std::string(RQ::CharString::Sprintf("INTERNAL ERROR:  CurvedModelProjectTrimmer::Model_"
                                                                "Classify_Faces:  Cannot find tool Curve paired with "
                                                                "target CurvedEdge %p!\n",
                                                                static_cast<void const*>(edge))
                                          .ConstData())));
}

} // namespace
