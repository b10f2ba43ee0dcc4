// End-to-end point classification of a closed curved cube through CurvedModel::Classify_Coords
// with the operations layer's own classification of surface parameters against faces (no
// stand-in): points inside, outside, just either side of a face, on a face, on an edge and
// at a corner, each under several sequences of random ray directions; and points at and
// beside a sphere's poles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/Sphere.h"
#include "rq/topology/Region.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Entity;
using RQ::Error;
using RQ::IsectProjPoint;
using RQ::SetClassification;
using RQ::Vector3D;

namespace
{

// Faces of the cube by the side they lie on (see CurvedCubeSolid).
enum Side
{
  Z0,
  Z1,
  Y0,
  Y1,
  X0,
  X1
};

TEST(CurvedModel, ClassifyCoordsOfACubeThroughTheFaceClassificationOfTheOperations)
{
  RQTest::CurvedCubeSolid const cube;
  struct Case
  {
    char const* name;
    Vector3D point;
    SetClassification expected;
    std::vector<int> sheets; // for On: the faces whose sheets may be named
  };
  std::vector<Case> const cases = {
    {"centre", {0.5, 0.5, 0.5}, RQ::SetClassification_In, {}},
    {"off centre", {0.2, 0.9, 0.3}, RQ::SetClassification_In, {}},
    {"just inside the top", {0.5, 0.5, 1.0 - 1e-3}, RQ::SetClassification_In, {}},
    {"far away", {10.0, -4.0, 3.0}, RQ::SetClassification_Out, {}},
    {"beside the cube", {-0.5, 0.5, 0.5}, RQ::SetClassification_Out, {}},
    {"just above the top", {0.5, 0.5, 1.0 + 1e-3}, RQ::SetClassification_Out, {}},
    {"on the top", {0.5, 0.5, 1.0}, RQ::SetClassification_On, {Z1}},
    {"on the side x = 1", {1.0, 0.3, 0.6}, RQ::SetClassification_On, {X1}},
    {"on the edge y = 0, z = 0", {0.4, 0.0, 0.0}, RQ::SetClassification_On, {Y0, Z0}},
    {"on the edge x = 1, y = 1", {1.0, 1.0, 0.7}, RQ::SetClassification_On, {X1, Y1}},
    {"at the corner (1, 1, 1)", {1.0, 1.0, 1.0}, RQ::SetClassification_On, {X1, Y1, Z1}},
    {"at the corner (0, 0, 0)", {0.0, 0.0, 0.0}, RQ::SetClassification_On, {X0, Y0, Z0}},
  };
  RQ::Array<Vector3D> points;
  for (Case const& c : cases)
    points.Append(c.point);
  for (unsigned seed : {1u, 12345u, 4242u})
  {
    SCOPED_TRACE(seed);
    RQ::Array<IsectProjPoint> hits;
    RQ::Array<SetClassification> classes;
    RQTest::RecordingErrorHandler log;
    std::srand(seed);
    ASSERT_EQ(cube.model->Classify_Coords(points, hits, classes), Error::No_errors);
    ASSERT_EQ(classes.Size(), points.Size());
    ASSERT_EQ(hits.Size(), points.Size());
    for (int j = 0; j < points.Size(); j++)
    {
      Case const& c = cases[j];
      SCOPED_TRACE(c.name);
      EXPECT_EQ(classes[j], c.expected);
      Entity const* const named = hits[j].end1.entity;
      if (c.expected == RQ::SetClassification_In)
        EXPECT_EQ(named, cube.finiteRegion);
      else if (c.expected == RQ::SetClassification_Out)
        EXPECT_EQ(named, cube.infiniteRegion);
      else
      {
        std::set<Entity const*> allowed;
        for (int f : c.sheets)
          allowed.insert(cube.Sheet(f));
        EXPECT_EQ(allowed.count(named), 1u);
      }
      EXPECT_LE(hits[j].end1.P.Distance(c.point), 1e-9);
    }
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

TEST(CurvedModel, ClassifyCoordsAtASpheresPolesIsOnAndBesideThemInOrOut)
{
  // Every ray from a point at a pole passes through it, where the patches of the sphere's
  // surface have a side that is one point: their solves lost the hit there and judged the
  // point by the far side of the sphere, In or Out by the ray.
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 2.0, &sphere), Error::No_errors);
  RQ::CurvedModel* model = nullptr;
  RQ::CurvedFace* face = nullptr;
  ASSERT_EQ(RQ::CurvedModel::Create_FromSurface(sphere, true, &model, &face), Error::No_errors);
  struct Case
  {
    double outward;  // along the normal from the pole
    SetClassification expected;
  };
  Case const cases[] = {{0.0, RQ::SetClassification_On},    {1e-9, RQ::SetClassification_On},
                        {1e-7, RQ::SetClassification_On},   {-1e-7, RQ::SetClassification_On},
                        {-1e-5, RQ::SetClassification_In},  {1e-5, RQ::SetClassification_Out},
                        {-1e-3, RQ::SetClassification_In},  {1e-3, RQ::SetClassification_Out}};
  RQ::Array<Vector3D> points;
  for (Case const& c : cases)
    for (double pole : {1.0, -1.0})
      points.Append(Vector3D(0, 0, pole * (2.0 + c.outward)));
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
  {
    SCOPED_TRACE(seed);
    RQ::Array<IsectProjPoint> hits;
    RQ::Array<SetClassification> classes;
    std::srand(seed);
    ASSERT_EQ(model->Classify_Coords(points, hits, classes), Error::No_errors);
    ASSERT_EQ(classes.Size(), points.Size());
    for (int j = 0; j < points.Size(); j++)
      EXPECT_EQ(classes[j], cases[j / 2].expected) << "z " << points[j].Z();
  }
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

} // namespace
