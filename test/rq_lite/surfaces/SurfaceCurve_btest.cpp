// The surface-curve defaults that need the B-spline layer, on the test surface curve whose
// cached curve is a line: the extent box and the B-spline form of the cache, whose
// deviation grows by the cache tolerance.
#include "rq/curves/SurfaceCurve.h"

#include <gtest/gtest.h>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/TestSurfaceCurve.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::SurfaceCurveShape;
using RQTest::TestSurfaceCurve;

class SurfaceCurveOnBSplines : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

Owned<TestSurfaceCurve> CurveWithTolerance(double tau)
{
  SurfaceCurveShape shape;
  shape.tau = tau;
  return TestSurfaceCurve::Make(nullptr, RQTest::MakeLine(Vector3D(1, 2, 3), Vector3D(0, 2, 0), Interval(0, 10)),
                                nullptr, shape);
}

TEST_F(SurfaceCurveOnBSplines, BSplineFormIsTheCachesWithTheCacheToleranceAdded)
{
  auto curve = CurveWithTolerance(0.125);
  Interval const part(2, 4);
  for (Interval const* range : {static_cast<Interval const*>(nullptr), &part})
  {
    RQ::BSplineCurve* made = nullptr;
    bool reparameterized = true;
    double deviation = -1;
    ASSERT_EQ(curve->Create_BSpline(range, 0.0, &made, &reparameterized, &deviation), Error::No_errors);
    Owned<RQ::BSplineCurve> bspline(made);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(reparameterized);
    // The line's form is exact: all of the deviation is the cache's.
    EXPECT_EQ(deviation, 0.125);
    Interval limits;
    bspline->Inquire_Limits(limits);
    EXPECT_EQ(limits, range ? part : Interval(0, 10));
    Vector3D point;
    bspline->Evaluate(3, point);
    EXPECT_NEAR(point.Y(), 8.0, 1e-12);
  }
}

TEST_F(SurfaceCurveOnBSplines, ExtentBoxIsTheCaches)
{
  auto curve = CurveWithTolerance(0.0);
  RQ::IntervalVector3D box;
  ASSERT_EQ(curve->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_NEAR(box[1].Min(), 2.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 22.0, 1e-12);
  EXPECT_NEAR(box[0].Min(), 1.0, 1e-12);
  EXPECT_NEAR(box[2].Max(), 3.0, 1e-12);
}

} // namespace
