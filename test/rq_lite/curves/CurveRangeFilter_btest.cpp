// The range filter of the curve intersections: a crossing found a little beyond an end of
// the range asked is kept when it is at that end, judged by its point or, given the
// distance to the other entity, by whether the curve's point at the end is itself a
// crossing.
#include "rq/curves/CurveRangeFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/LineTestTools.h"

namespace
{

using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;
using RQTest::Owned;

TEST(CurveRangeFilter, ACrossingBeyondAnEndIsKeptWhereTheCurvesEndPointIsACrossing)
{
  // A line over t in [0, 1] crossing the x axis (the other curve, over s in [0, 4] from
  // (-2, 0, 0)) at the origin at t = 0.5, shallowly or at 45 degrees. The range asked
  // starts `along` SamePoint_ after the crossing, along the line; the record is the
  // crossing itself.
  double const same = RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    double rise;   // the line's rise in y per unit of x
    double along;  // in SamePoint_
    bool judged;   // with the distance to the other curve
    bool kept;
  } const cases[] = {
    {"within SamePoint_ of the end", 0.1, 0.9, false, true},
    {"shallow, three SamePoint_ before the end, judged by its point only", 0.1, 3.0, false, false},
    {"shallow, three SamePoint_ before the end, the end point on the other curve", 0.1, 3.0, true, true},
    {"shallower, beyond ten SamePoint_ before the end", 0.05, 12.0, true, false},
    {"steep, five SamePoint_ before the end: the end point is off the other curve", 1.0, 5.0, true, false},
  };
  Owned<RQ::Line> axis = RQTest::MakeLine(Vector3D(-2, 0, 0), Vector3D(1, 0, 0), Interval(0.0, 4.0));
  RQ::Curve const* const other = axis.get();
  RQ::CrossingOtherDistance const toAxis = [other](IsectProjPoint const& r, Vector3D const& point, double* distance) {
    return RQ::Distance_FromTangentLine(other, r.end2.s[0], point, distance);
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::Line> line = RQTest::MakeLine(Vector3D(-1, -c.rise, 0), Vector3D(2, 2 * c.rise, 0), Interval(0.0, 1.0));
    double const speed = 2.0 * std::hypot(1.0, c.rise);
    IsectProjPoint record;
    record.end1.entity = line.get();
    record.end1.s[0] = 0.5;
    record.end1.P = Vector3D(0, 0, 0);
    record.end2.entity = axis.get();
    record.end2.s[0] = 2.0;
    record.end2.P = Vector3D(0, 0, 0);
    record.distance = 0.0;
    RQ::Array<IsectProjPoint> points;
    points.Append(record);
    RQ::Drop_CrossingsOutsideRange(line.get(), Interval(0.5 + c.along * same / speed, 1.0), true, points,
                                   c.judged ? toAxis : RQ::CrossingOtherDistance());
    ASSERT_EQ(points.Size(), c.kept ? 1 : 0);
    if (c.kept)
    {
      EXPECT_EQ(points[0].end1.s[0], 0.5);
      EXPECT_EQ(points[0].end2.s[0], 2.0);
    }
  }
}

TEST(CurveRangeFilter, TheTangentDistancesAreThoseOfAPointFromALine)
{
  Owned<RQ::Line> line = RQTest::MakeLine(Vector3D(1, 2, 3), Vector3D(0, 0, 2), Interval(0.0, 1.0));
  double distance = -1.0;
  ASSERT_TRUE(RQ::Distance_FromTangentLine(line.get(), 0.3, Vector3D(4, 6, -7), &distance));
  EXPECT_NEAR(distance, 5.0, 1e-12);
  ASSERT_TRUE(RQ::Distance_FromTangentLine(line.get(), 0.9, Vector3D(1, 2, 10), &distance));
  EXPECT_NEAR(distance, 0.0, 1e-12);
}

} // namespace
