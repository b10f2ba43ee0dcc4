// Tests of the curve wrappers of projection trees: one segment per Bezier piece (through a
// temporary Bezier copy for a curve in standard form), closest points against dense
// sampling, curves of other classes through their cached form, points as one implicit
// object, and tracking trees over curves that are then edited or transformed.
#include "rq/surfaces/BSplineCurveProjectionBSPTreeWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/surfaces/CurveProjectionBSPTreeWrapper.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBezierSeg.h"
#include "rq/surfaces/ProjectionCurveBezierSeg.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"
#include "rq_lite/surfaces/ProjectionTestSampling.h"
#include "rq_lite/surfaces/StandInCurve.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedCurve = RQTest::Owned<RQ::BSplineCurve>;

using RQTest::NewCubic;

using RQTest::SampledDistance;

// Both end flags are expected on each piece, the inner ones included, and a standard curve still
// reports itself as the entity although its pieces lie in a temporary copy.
TEST(BSplineCurveProjectionBSPTreeWrapper, OneSegmentPerPieceWithBothEndFlags)
{
  struct Case
  {
    char const* name;
    RQ::BSplineCurve* (*make)();
    int pieces;
    // True for a curve in standard form. It sets three expectations at once: one temporary entity
    // in the tree, bezierForm false on the curve even after the add, and pieces that belong to the
    // copy.
    bool copied;
  };
  for (Case const& c : {Case{"Bezier quarter circle", &RQTest::NewQuarterCircle, 1, false},
                        Case{"standard circle", &RQTest::NewCircle, 4, true},
                        Case{"standard cubic", &NewCubic, 3, true}})
  {
    SCOPED_TRACE(c.name);
    OwnedCurve curve(c.make());
    ProjectionBSPTree tree(false, false);
    EXPECT_EQ(BSplineCurveProjectionBSPTreeWrapper::Add_Entity(&tree, curve.get()), Error::No_errors);
    RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
    // This has to stop the case on a mismatch, because the loop below indexes objects up to the
    // expected count rather than the actual one.
    ASSERT_EQ(objects.Size(), c.pieces);
    EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), c.copied ? 1 : 0);
    EXPECT_EQ(curve->bsplineData.bezierForm, !c.copied);
    for (int i = 0; i < c.pieces; i++)
    {
      auto const* segment = static_cast<ProjectionBezierSeg const*>(objects[i]);
      EXPECT_EQ(segment->Inquire_ProjectionClassID(), 17);
      EXPECT_TRUE(segment->Inquire_StartFlag());
      EXPECT_TRUE(segment->Inquire_EndFlag());
      EXPECT_EQ(segment->Inquire_Entity(), curve.get());
      EXPECT_EQ(segment->Inquire_SubEntity(), nullptr);
      // The piece leads through its B-spline data to the entity that holds the geometry. For the
      // standard circle that is the tree's temporary copy, while Inquire_Entity still names the
      // circle, so query results can be reported on the caller's curve.
      RQ::Entity const* owner = segment->Inquire_Piece()->owner->owner;
      EXPECT_EQ(owner == curve.get(), !c.copied);
      if (c.copied)
      {
        EXPECT_EQ(owner, tree.Inquire_TemporaryEntities()[0]);
      }
    }
  }
}

// Two curves share one tree, so a query has to choose between them as well as find the right
// point. The expected values come from sampling both curves for the same query point, so no
// coordinates are written down by hand.
TEST(BSplineCurveProjectionBSPTreeWrapper, ClosestPointsAgreeWithDenseSampling)
{
  OwnedCurve cubic(NewCubic());
  OwnedCurve circle(RQTest::NewCircle());
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, cubic.get()), Error::No_errors);
  EXPECT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, circle.get()), Error::No_errors);
  EXPECT_EQ(tree.Build_BSPTree(0, 1), Error::No_errors);

  std::mt19937 random(31);
  // The range of -2 to 6 is scaled per axis: y runs from -1 to 3 and z from -0.6 to 1.8. The fixed
  // seed above keeps the generator's sequence the same from run to run.
  std::uniform_real_distribution<double> coordinate(-2.0, 6.0);
  for (int q = 0; q < 12; q++)
  {
    Vector3D const point(coordinate(random), 0.5 * coordinate(random), 0.3 * coordinate(random));
    double const toCubic = SampledDistance(*cubic, point);
    double const toCircle = SampledDistance(*circle, point);
    IsectProjPoint result;
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, std::min(toCubic, toCircle), RQ::Tolerance::SamePoint_) << q;
    EXPECT_EQ(result.end1.entity, toCubic < toCircle ? static_cast<RQ::Entity*>(cubic.get()) : circle.get());
    // Measuring again from the reported point catches a result whose distance is right but whose
    // point does not belong to it.
    EXPECT_NEAR(result.end1.P.Distance(point), result.distance, RQ::Tolerance::SamePoint_);
  }
}

// The same cubic as above, wrapped in another curve class, gives the same three pieces, but as
// segments that carry the wrapping curve and the error of its approximation.
TEST(BSplineCurveProjectionBSPTreeWrapper, OtherCurvesGoThroughTheirCachedForm)
{
  auto curve = RQTest::StandInCurve::Make(NewCubic(), 1e-4);
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(CurveProjectionBSPTreeWrapper::Add_Entity(&tree, curve.get()), Error::No_errors);
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  ASSERT_EQ(objects.Size(), 3);
  for (ProjectionObject* object : objects)
  {
    auto const* segment = static_cast<ProjectionCurveBezierSeg const*>(object);
    EXPECT_EQ(segment->Inquire_ProjectionClassID(), 27);
    EXPECT_EQ(segment->Inquire_Curve(), curve.get());
    EXPECT_EQ(segment->Inquire_Error(), 1e-4);
    EXPECT_TRUE(segment->Inquire_StartFlag() && segment->Inquire_EndFlag());
  }
  // Unlike the standard cubic added directly, which needs one temporary copy, this route leaves
  // the tree with no entity of its own, since the pieces come from the form cached for the curve.
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 0);
  EXPECT_EQ(tree.Build_BSPTree(0, 1), Error::No_errors);
  Vector3D const point(2.5, 1.0, 0.5);
  IsectProjPoint result;
  ASSERT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, curve.get());
  EXPECT_NEAR(result.distance, SampledDistance(*curve, point), RQ::Tolerance::SamePoint_);
}

TEST(GeometryProjectionBSPTreeWrapper, PointBecomesOneImplicitObject)
{
  RQ::Point* raw = nullptr;
  ASSERT_EQ(RQ::Point::Create(Vector3D(1, 2, 3), &raw), Error::No_errors);
  // From here the wrapper owns the point, and as it is declared before the tree it also outlives
  // it.
  RQTest::Owned<RQ::Point> point(raw);
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, point.get()), Error::No_errors);
  ASSERT_EQ(tree.Inquire_NumObjects(), 1);
  ProjectionObject const* object = tree.Inquire_FirstObject();
  EXPECT_EQ(object->Inquire_ProjectionClassID(), 26);
  EXPECT_EQ(object->Inquire_Entity(), point.get());
  EXPECT_EQ(object->Inquire_SubEntity(), nullptr);
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  IsectProjPoint result;
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(1, 2, 5), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, point.get());
  // An exact comparison works here: the two points differ by 2 in z alone, so the distance is the
  // square root of 4 with no rounding.
  EXPECT_EQ(result.distance, 2.0);
}

// The first constructor argument is true here and false in the other tests; it makes the tree
// follow changes of its curves. A change empties the tree of that curve's objects, logs an error
// and leaves the tree usable for further queries.
TEST(BSplineCurveProjectionBSPTreeWrapper, TrackingTreeLetsGoOfEditedAndTransformedCurves)
{
  std::string const message = "INTERNAL ERROR:  ProjectionObject::Owner_Change:  Entity not supported!\n";
  struct Case
  {
    char const* name;
    RQ::BSplineCurve* (*make)();
    bool transform;
  };
  for (Case const& c : {Case{"Bezier form edited", &RQTest::NewQuarterCircle, false},
                        Case{"Bezier form transformed", &RQTest::NewQuarterCircle, true},
                        Case{"standard form edited", &RQTest::NewCircle, false},
                        Case{"standard cubic transformed", &NewCubic, true}})
  {
    SCOPED_TRACE(c.name);
    // A new log for each case keeps errors[0] below from being a message left by an earlier case.
    RQTest::RecordingErrorHandler log;
    OwnedCurve curve(c.make());
    auto tree = std::make_unique<ProjectionBSPTree>(true, false);
    EXPECT_EQ(BSplineCurveProjectionBSPTreeWrapper::Add_Entity(tree.get(), curve.get()), Error::No_errors);
    EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
    IsectProjPoint result;
    EXPECT_EQ(tree->Compute_CoordMinimumDistance(Vector3D(3, 3, 3), nullptr, nullptr, &result), Error::No_errors);
    // Shows that the tree did find the curve before the change; without it, the empty results
    // further down would prove nothing.
    EXPECT_EQ(result.end1.entity, curve.get());

    if (c.transform)
      curve->Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(10, 0, 0)));
    else
    {
      double const moved[4] = {0.5, 0.5, 2.0, 1.0};
      curve->bsplineData.Assign_ControlPoint(1, 0, moved);
    }
    // One change takes out all the objects of the curve, also for the standard circle with its
    // four pieces, whose geometry sits in a copy that was not itself edited.
    EXPECT_EQ(tree->Inquire_NumObjects(), 0);
    std::vector<std::string> const errors = log.Texts("error");
    // The number of messages is left open and the first one is compared, so an empty log must end
    // the test before errors[0] is read.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], message);
    EXPECT_EQ(tree->Compute_CoordMinimumDistance(Vector3D(3, 3, 3), nullptr, nullptr, &result), Error::No_solution);
    RQ::Array<ProjectionObject*> found;
    EXPECT_EQ(tree->Intersect_Box(RQ::IntervalVector3D(RQ::Interval(-20, 20), RQ::Interval(-20, 20),
                                                       RQ::Interval(-20, 20)),
                                  found),
              Error::No_errors);
    EXPECT_EQ(found.Size(), 0);
    // The tree must also take its attribute off the curve, or the curve would keep a link to a
    // tree that no longer holds any of its objects.
    int attributes = 0;
    curve->Inquire_Attributes(tree->Inquire_AttributeRegistry(), nullptr, &attributes);
    EXPECT_EQ(attributes, 0);
    // The tree is destroyed here while the curve and the log are still alive, after it has already
    // let go of the curve.
    tree.reset();
  }
}

} // namespace
