// Tests of the closest approach between two projection trees: spheres, touching and
// overlapping trees, the distance range, parallel segments, flat boxes, the extrapolated
// step and the iteration limit.
#include "rq/surfaces/ProjectionBSPTreeAlternatingProjector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Tolerance;
using RQ::Vector3D;
using RQTest::Owned;
using Projector = ProjectionBSPTreeAlternatingProjector;

Owned<RQ::Sphere> NewSphere(Vector3D const& centre, double radius)
{
  bool ok = false;
  RQ::Frame const frame(centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  EXPECT_TRUE(ok);
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(frame, radius, &sphere), Error::No_errors);
  return Owned<RQ::Sphere>(sphere);
}

Owned<RQ::Line> NewSegment(Vector3D const& from, Vector3D const& to)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(from, Vector3D::Combine(to, 1.0, from, -1.0), Interval(0.0, 1.0), &line),
            Error::No_errors);
  return Owned<RQ::Line>(line);
}

// A polyline through the points (x, y, 0): one linear Bezier piece per edge.
Owned<RQ::BSplineCurve> NewPolyline(std::vector<std::pair<double, double>> const& points)
{
  std::vector<double> knots, coordinates;
  for (std::size_t i = 0; i < points.size(); i++)
  {
    knots.push_back(double(i));
    coordinates.insert(coordinates.end(), {points[i].first, points[i].second, 0.0});
  }
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, knots, coordinates, 3, false, true));
}

// A built tree over one geometry.
std::unique_ptr<ProjectionBSPTree> TreeOver(RQ::Geometry const* geometry)
{
  auto tree = std::make_unique<ProjectionBSPTree>(false, false);
  EXPECT_EQ(GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(tree.get(), geometry), Error::No_errors);
  return tree;
}

// The closest-point queries both trees answered.
int Queries(ProjectionBSPTree const& a, ProjectionBSPTree const& b)
{
  return a.Inquire_QueryCount() + b.Inquire_QueryCount();
}

// A projection kind whose answer walks: the n-th evaluation answers the point
// base + n step (whatever is asked, within the range), so that a walk between two of them
// improves at every step and never settles. Its box covers a thousand steps.
class WalkingPoint : public ProjectionObject
{
public:
  WalkingPoint(ProjectionBSPTree* tree, RQ::Entity const* entity, Vector3D const& base, Vector3D const& step)
    : ProjectionObject(201, entity, nullptr, &box_), base_(base), step_(step)
  {
    box_ = RQTest::Cube(base, 1000 * step.Magnitude());
    Register(tree);
  }

  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics*, Vector3D const& point, Interval const* range,
                                     bool* outside, IsectProjPoint* result) const override
  {
    result->Invalidate();
    *outside = false;
    Vector3D const at = Vector3D::Combine(base_, 1.0, step_, double(++evaluations_));
    if (at.Distance(point) >= range->Max())
      return Error::No_errors;
    result->end1.P = at;
    result->end1.entity = Inquire_Entity();
    result->end2.P = point;
    result->Compute_Distance();
    return Error::No_errors;
  }
  Error Intersect_Ray(ProjectionObjectStatistics*, Vector3D const&, Vector3D const&, Interval const*,
                      IsectProjPoint* result) const override
  {
    result->Invalidate();
    return Error::No_errors;
  }

private:
  Vector3D base_, step_;
  RQ::IntervalVector3D box_;
  mutable int evaluations_ = 0;
};

class AlternatingProjectorTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

// A pair's ends lie on the spheres (c1, r1) and (c2, r2), on the line of the centres.
void ExpectOnCentreLine(IsectProjPoint const& pair, Vector3D const& c1, double r1, Vector3D const& c2, double r2)
{
  Vector3D toSecond = Vector3D::Combine(c2, 1.0, c1, -1.0);
  toSecond /= toSecond.Magnitude();
  EXPECT_LE(pair.end1.P.Distance(Vector3D::Combine(c1, 1.0, toSecond, r1)), 1e-4);
  EXPECT_LE(pair.end2.P.Distance(Vector3D::Combine(c2, 1.0, toSecond, -r2)), 1e-4);
}

TEST_F(AlternatingProjectorTest, TwoSpheresAreTheCentreDistanceLessTheRadiiApart)
{
  struct Case
  {
    char const* name;
    Vector3D c1;
    double r1;
    Vector3D c2;
    double r2;
  } const cases[] = {
    {"apart along x", Vector3D(0, 0, 0), 1.0, Vector3D(5, 0, 0), 2.0},
    {"apart off the axes", Vector3D(0, 0, 0), 1.0, Vector3D(6, 1, 0.5), 2.0},
    {"the larger first", Vector3D(1, -2, 0), 2.5, Vector3D(-4, -1, 1), 0.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::Sphere> first = NewSphere(c.c1, c.r1), second = NewSphere(c.c2, c.r2);
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint result;
    ASSERT_EQ(tree1->Compute_MinimumDistance(tree2.get(), nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, c.c1.Distance(c.c2) - c.r1 - c.r2, 1e-7);
    EXPECT_NEAR(result.distance, result.end1.P.Distance(result.end2.P), 1e-12);
    EXPECT_EQ(result.end1.entity, first.get());
    EXPECT_EQ(result.end2.entity, second.get());
    ExpectOnCentreLine(result, c.c1, c.r1, c.c2, c.r2);
  }
}

TEST_F(AlternatingProjectorTest, TouchingTreesStopAfterTheFirstLocalSearch)
{
  // Spheres that touch at one point and spheres that cut each other: the global search
  // asks the trees no more than the local search from the box-overlap centre does.
  double const third = 1.0 / std::sqrt(3.0);
  struct Case
  {
    char const* name;
    Vector3D c2;
    double r2;
  } const cases[] = {
    {"touching along x", Vector3D(3, 0, 0), 2.0},
    {"touching on a diagonal", Vector3D(3 * third, 3 * third, 3 * third), 2.0},
    {"cutting each other", Vector3D(2, 1, 0), 2.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::Sphere> first = NewSphere(Vector3D(0, 0, 0), 1.0), second = NewSphere(c.c2, c.r2);
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint local;
    ASSERT_EQ(tree1->Compute_LocalMinimumDistance(tree2.get(), nullptr, nullptr, nullptr, &local), Error::No_errors);
    int const localQueries = Queries(*tree1, *tree2);

    auto fresh1 = TreeOver(first.get()), fresh2 = TreeOver(second.get());
    IsectProjPoint global;
    ASSERT_EQ(fresh1->Compute_MinimumDistance(fresh2.get(), nullptr, nullptr, &global), Error::No_errors);
    EXPECT_LE(global.distance, Tolerance::SamePoint_);
    EXPECT_EQ(global.end1.entity, first.get());
    EXPECT_EQ(global.end2.entity, second.get());
    EXPECT_EQ(Queries(*fresh1, *fresh2), localQueries);
    EXPECT_DOUBLE_EQ(global.distance, local.distance);
  }
}

TEST_F(AlternatingProjectorTest, TheDistanceRangeSetsTheFlag)
{
  // Spheres 2 apart. A low end above the distance ends the global search with its first
  // local search, keeping that pair; a high end at or below the distance resets it.
  Owned<RQ::Sphere> first = NewSphere(Vector3D(0, 0, 0), 1.0), second = NewSphere(Vector3D(5, 0, 0), 2.0);
  double found = 0.0;
  int localQueries = 0, globalQueries = 0;
  {
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint result;
    ASSERT_EQ(tree1->Compute_LocalMinimumDistance(tree2.get(), nullptr, nullptr, nullptr, &result), Error::No_errors);
    found = result.distance;
    localQueries = Queries(*tree1, *tree2);
    auto fresh1 = TreeOver(first.get()), fresh2 = TreeOver(second.get());
    ASSERT_EQ(fresh1->Compute_MinimumDistance(fresh2.get(), nullptr, nullptr, &result), Error::No_errors);
    globalQueries = Queries(*fresh1, *fresh2);
  }
  ASSERT_NEAR(found, 2.0, 1e-9);
  ASSERT_GT(globalQueries, localQueries);

  struct Case
  {
    char const* name;
    bool global;
    Interval range;
    bool outside;
    bool kept;
  } const cases[] = {
    {"global, distance inside", true, Interval(0.0, 10.0), false, true},
    {"global, low end above", true, Interval(3.0, 10.0), true, true},
    {"global, high end below", true, Interval(0.0, 1.5), true, false},
    {"global, high end at the distance", true, Interval(0.0, found), true, false},
    {"local, distance inside", false, Interval(1.0, 2.5), false, true},
    {"local, low end above", false, Interval(2.5, 10.0), true, true},
    {"local, high end below", false, Interval(0.0, 1.0), true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint result;
    bool outside = !c.outside;
    Error const error = c.global ? tree1->Compute_MinimumDistance(tree2.get(), &c.range, &outside, &result)
                                 : tree1->Compute_LocalMinimumDistance(tree2.get(), nullptr, &c.range, &outside, &result);
    ASSERT_EQ(error, Error::No_errors);
    EXPECT_EQ(outside, c.outside);
    EXPECT_EQ(result.Valid(), c.kept);
    if (c.kept)
    {
      EXPECT_NEAR(result.distance, 2.0, 1e-9);
      EXPECT_EQ(result.end2.entity, second.get());
    }
    else
    {
      EXPECT_EQ(result.end2.entity, nullptr);
      EXPECT_FALSE(result.ValidDistance());
    }
    if (c.global && c.outside && c.kept)
    {
      EXPECT_EQ(Queries(*tree1, *tree2), localQueries);
    }
  }
}

TEST_F(AlternatingProjectorTest, ParallelSegmentsAreTheirSeparationApart)
{
  Owned<RQ::Line> first = NewSegment(Vector3D(0, 0, 0), Vector3D(10, 0, 0));
  struct Case
  {
    char const* name;
    Vector3D from, to;
    double separation;
  } const cases[] = {
    {"side by side", Vector3D(2, 3, 0), Vector3D(12, 3, 0), 3.0},
    {"above and aside", Vector3D(-4, 3, 4), Vector3D(6, 3, 4), 5.0},
    {"running the other way", Vector3D(9, 0, -2), Vector3D(1, 0, -2), 2.0},
    {"end to end", Vector3D(12, 3, 0), Vector3D(22, 3, 0), std::sqrt(13.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::Line> second = NewSegment(c.from, c.to);
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint result;
    ASSERT_EQ(tree1->Compute_MinimumDistance(tree2.get(), nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, c.separation, 1e-9);
    EXPECT_EQ(result.end1.entity, first.get());
    EXPECT_EQ(result.end2.entity, second.get());
    EXPECT_NEAR(result.end1.P.Y(), 0.0, 1e-12);
    EXPECT_NEAR(result.end1.P.Z(), 0.0, 1e-12);
    EXPECT_NEAR(result.end2.P.Y(), c.from.Y(), 1e-12);
    EXPECT_NEAR(result.end2.P.Z(), c.from.Z(), 1e-12);
  }
}

TEST_F(AlternatingProjectorTest, AFlatBoxStillGetsOneCellAcrossItsFlatAxes)
{
  // A segment on the x axis (its box flat in y and z) below a polyline in the same plane
  // (flat in z) that dips to 1 above the middle and to 0.2 near the end. The search from
  // the box-overlap centre settles in the middle dip; only the grid starts find the other.
  Owned<RQ::Line> segment = NewSegment(Vector3D(0, 0, 0), Vector3D(10, 0, 0));
  Owned<RQ::BSplineCurve> polyline = NewPolyline({{0, 3}, {5, 1}, {7, 3}, {9, 0.2}, {10, 3}});
  for (bool segmentFirst : {true, false})
  {
    SCOPED_TRACE(segmentFirst ? "segment first" : "polyline first");
    auto tree1 = TreeOver(segmentFirst ? static_cast<RQ::Geometry const*>(segment.get()) : polyline.get());
    auto tree2 = TreeOver(segmentFirst ? static_cast<RQ::Geometry const*>(polyline.get()) : segment.get());
    IsectProjPoint result;
    ASSERT_EQ(tree1->Compute_LocalMinimumDistance(tree2.get(), nullptr, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, 1.0, 1e-9);
    ASSERT_EQ(tree1->Compute_MinimumDistance(tree2.get(), nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, 0.2, 1e-9);
    Vector3D const& onSegment = segmentFirst ? result.end1.P : result.end2.P;
    EXPECT_NEAR(onSegment.X(), 9.0, 1e-6);
  }
}

TEST_F(AlternatingProjectorTest, TheLinearStepProjectsOntoTheFirstTreeThenTheSecond)
{
  // Segments crossing at a small angle, 1 apart in z: from a pair the step ends nearer,
  // and from a pair it cannot improve it keeps the second end without asking the second
  // tree.
  Owned<RQ::Line> first = NewSegment(Vector3D(-10, 0, 0), Vector3D(10, 0, 0));
  Owned<RQ::Line> second = NewSegment(Vector3D(-10, -1, 1), Vector3D(10, 1, 1));
  auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());

  IsectProjPoint start;
  start.end2.P = Vector3D(5, 0.5, 1);
  IsectProjPoint step;
  ASSERT_EQ(Projector::Compute_LinearUpdate(tree1.get(), tree2.get(), start, step), Error::No_errors);
  // (5, 0.5, 1) goes to (5, 0, 0) on the first segment, that to its foot on the second.
  EXPECT_LE(step.end1.P.Distance(Vector3D(5, 0, 0)), 1e-12);
  EXPECT_EQ(step.end1.entity, first.get());
  EXPECT_EQ(step.end2.entity, second.get());
  Vector3D const foot(5 / 1.01, 0.5 / 1.01, 1);
  EXPECT_LE(step.end2.P.Distance(foot), 1e-9);
  EXPECT_NEAR(step.distance, step.end1.P.Distance(step.end2.P), 1e-15);

  // At the closest pair the first projection gives nothing better: end2 stays as it was.
  IsectProjPoint closest;
  closest.end1.P = Vector3D(0, 0, 0);
  closest.end1.entity = first.get();
  closest.end2.P = Vector3D(0, 0, 1);
  closest.end2.entity = second.get();
  closest.end2.s[0] = 0.5;
  closest.Compute_Distance();
  int const asked = tree2->Inquire_QueryCount();
  ASSERT_EQ(Projector::Compute_LinearUpdate(tree1.get(), tree2.get(), closest, step), Error::No_errors);
  EXPECT_EQ(tree2->Inquire_QueryCount(), asked);
  EXPECT_EQ(step.end2.s[0], 0.5);
  EXPECT_NEAR(step.distance, 1.0, 1e-12);
}

TEST_F(AlternatingProjectorTest, TheExtrapolatedStepFollowsConvergingTracks)
{
  // Segments 1 apart in z crossing at an angle; the pairs of two linear steps from above
  // x = 6 give straight tracks that point at the closest pair. At about 27 degrees each
  // step keeps 0.8 of the way, the closest pair lies within ten last moves and one
  // extrapolated step lands there; at about 6 degrees it lies some hundred moves ahead and
  // the step goes ten moves, better than the linear step but short of it.
  struct Case
  {
    char const* name;
    double slope;
    bool lands;
  } const cases[] = {
    {"crossing at 27 degrees", 0.5, true},
    {"crossing at 6 degrees", 0.1, false},
  };
  Owned<RQ::Line> first = NewSegment(Vector3D(-10, 0, 0), Vector3D(10, 0, 0));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::Line> second = NewSegment(Vector3D(-10, -10 * c.slope, 1), Vector3D(10, 10 * c.slope, 1));
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint start, previous, current;
    start.end2.P = Vector3D(6, 0, 1);
    ASSERT_EQ(Projector::Compute_LinearUpdate(tree1.get(), tree2.get(), start, previous), Error::No_errors);
    ASSERT_EQ(Projector::Compute_LinearUpdate(tree1.get(), tree2.get(), previous, current), Error::No_errors);
    IsectProjPoint linear, quadratic;
    ASSERT_EQ(Projector::Compute_LinearUpdate(tree1.get(), tree2.get(), current, linear), Error::No_errors);
    ASSERT_EQ(Projector::Compute_QuadraticUpdate(tree1.get(), tree2.get(), previous, current, quadratic),
              Error::No_errors);
    EXPECT_EQ(quadratic.end1.entity, first.get());
    EXPECT_EQ(quadratic.end2.entity, second.get());
    EXPECT_GT(linear.distance, 1.01);
    if (c.lands)
    {
      EXPECT_NEAR(quadratic.distance, 1.0, 1e-9);
      EXPECT_LE(quadratic.end1.P.Distance(Vector3D(0, 0, 0)), 1e-6);
    }
    else
    {
      EXPECT_LT(quadratic.distance, linear.distance - 1e-3);
      EXPECT_GT(quadratic.distance, 1.0 + 1e-3);
    }
  }
}

TEST_F(AlternatingProjectorTest, ATreeThatFindsNothingGivesNoPair)
{
  // A second tree built without objects, and one never built: the first tree's point has
  // no partner, so no pair comes back (and the grid starts are not tried); the query's
  // code is returned and a given range reports that nothing lies in it.
  Owned<RQ::Line> segment = NewSegment(Vector3D(0, 0, 0), Vector3D(10, 0, 0));
  auto tree1 = TreeOver(segment.get());
  ProjectionBSPTree empty(false, false), unbuilt(false, false);
  ASSERT_EQ(empty.Build_BSPTree(0, 0), Error::No_errors);
  struct Case
  {
    char const* name;
    ProjectionBSPTree const* tree2;
    Error expected;
    int errors;
  } const cases[] = {
    {"built without objects", &empty, Error::No_solution, 0},
    {"never built", &unbuilt, Error::Invalid_bsptree, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    Interval const range(0.0, 100.0);
    bool outside = false;
    IsectProjPoint result;
    EXPECT_EQ(tree1->Compute_MinimumDistance(c.tree2, &range, &outside, &result), c.expected);
    EXPECT_FALSE(result.Valid());
    EXPECT_EQ(result.end2.entity, nullptr);
    EXPECT_FALSE(result.ValidDistance());
    EXPECT_TRUE(outside);
    result.distance = 7.0;
    EXPECT_EQ(tree1->Compute_LocalMinimumDistance(c.tree2, nullptr, nullptr, nullptr, &result), c.expected);
    EXPECT_FALSE(result.Valid());
    EXPECT_FALSE(result.ValidDistance());
    std::vector<std::string> const texts = log.Texts("error");
    EXPECT_EQ(int(texts.size()), 2 * c.errors);
    for (std::string const& text : texts)
      EXPECT_EQ(text, "ProjectionBSPTreePointProjector::Compute_CoordMinimumDistance:  "
                      "ProjectionBSPTree contains no ProjectionBSPTreeCells!\n");
  }
}

TEST_F(AlternatingProjectorTest, ParallelTracksGiveTheLinearStepAlone)
{
  // Two complete pairs over parallel segments, the second one step further along x: the
  // moves are parallel, so nothing is extrapolated and the linear step's single query of
  // the first tree is all that is asked. A previous pair with a provisional end likewise.
  Owned<RQ::Line> first = NewSegment(Vector3D(-10, 0, 0), Vector3D(10, 0, 0));
  Owned<RQ::Line> second = NewSegment(Vector3D(-10, 0.5, 1), Vector3D(10, 0.5, 1));
  auto const pair = [&](double x, bool complete) {
    IsectProjPoint p;
    p.end1.P = Vector3D(x, 0, 0);
    p.end2.P = Vector3D(x, 0.5, 1);
    if (complete)
    {
      p.end1.entity = first.get();
      p.end2.entity = second.get();
    }
    p.Compute_Distance();
    return p;
  };
  for (bool previousComplete : {true, false})
  {
    SCOPED_TRACE(previousComplete ? "complete previous pair" : "provisional previous pair");
    auto tree1 = TreeOver(first.get()), tree2 = TreeOver(second.get());
    IsectProjPoint out;
    ASSERT_EQ(Projector::Compute_QuadraticUpdate(tree1.get(), tree2.get(), pair(2, previousComplete), pair(3, true),
                                                 out),
              Error::No_errors);
    EXPECT_EQ(tree1->Inquire_QueryCount(), 1);
    EXPECT_EQ(tree2->Inquire_QueryCount(), 0);
    EXPECT_NEAR(out.distance, std::sqrt(1.25), 1e-12);
    EXPECT_LE(out.end1.P.Distance(Vector3D(3, 0, 0)), 1e-12);
  }
}

TEST_F(AlternatingProjectorTest, AWalkThatNeverSettlesStopsAfterOneHundredSteps)
{
  // Two walking points on the y axis, each answer 1e-4 nearer the other: every step
  // improves by more than the tolerance, and the tracks are parallel, so nothing cuts the
  // walk short. The best pair of the hundredth step is kept.
  RQTest::SpotScene scene;
  RQ::Entity const* const lower = scene.Spot(RQTest::Cube(Vector3D(0, 0, 0), 0.0));
  RQ::Entity const* const upper = scene.Spot(RQTest::Cube(Vector3D(0, 1, 0), 0.0));
  ProjectionBSPTree tree1(false, false), tree2(false, false);
  new WalkingPoint(&tree1, lower, Vector3D(0, 0, 0), Vector3D(0, 1e-4, 0));
  new WalkingPoint(&tree2, upper, Vector3D(0, 1, 0), Vector3D(0, -1e-4, 0));
  ASSERT_EQ(tree1.Build_BSPTree(0, 0), Error::No_errors);
  ASSERT_EQ(tree2.Build_BSPTree(0, 0), Error::No_errors);

  RQTest::RecordingErrorHandler log;
  Vector3D const start(0, 0.5, 0);
  IsectProjPoint result;
  EXPECT_EQ(tree1.Compute_LocalMinimumDistance(&tree2, &start, nullptr, nullptr, &result), Error::Not_converging);
  EXPECT_EQ(result.end1.entity, lower);
  EXPECT_EQ(result.end2.entity, upper);
  // A hundred steps of two answers each.
  EXPECT_NEAR(result.distance, 1.0 - 100 * 2e-4, 1e-12);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{std::string(RQ::CharString::Sprintf(
              "ProjectionBSPTreeAlternatingProjector::Compute_LocalMinimumDistance:  Aborting after 100 iterations, "
              "min dist = %g!\n",
              result.distance).ConstData())});
  EXPECT_TRUE(log.Texts("error").empty());
}

} // namespace
