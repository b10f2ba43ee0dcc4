// Extension of parameter-space curves: the 2-D B-spline grows through the curve extender
// with its checks made on the 3-D images on the surface (never beyond the surface's
// parameter box), the curve announces the change, and a B-spline shared by two curves
// cannot be extended.
#include <gtest/gtest.h>

#include <vector>

#include "IsoparameterCurveTestTools.h"
#include "PSpaceTestSplines.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveExtender.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/TestSurfaces.h"

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PSpaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::Shape;
using RQTest::TestPatch;

namespace
{

// The flat patch S(u, v) = (u, v, 0) over [-10, 10] x [-10, 10], kept for the test (the
// curves made on it go first: declare it first).
struct FlatPatch
{
  FlatPatch() : surface(TestPatch::Make(Shape::Flat, IntervalVector2D(-10.0, 10.0, -10.0, 10.0)).release()) {}
  RQ::BindingEntityReference<TestPatch> surface;
};

// A curve on the patch along the cubic parameter-space segment (0, 1) -> (3, 1) over
// [0, 1]: the ends move at speed 3 in u.
Owned<PSpaceCurve> Segment(TestPatch const* surface)
{
  BSplineCurve* spline =
      RQTest::PSpaceSpline({Vector2D(0.0, 1.0), Vector2D(1.0, 1.0), Vector2D(2.0, 1.0), Vector2D(3.0, 1.0)}, 3);
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create(spline, surface, &curve), Error::No_errors);
  return Owned<PSpaceCurve>(curve);
}

BSplineCurve* SplineOf(PSpaceCurve const* curve, TestPatch const* surface)
{
  return const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(surface));
}

} // namespace

TEST(PSpaceCurveExtend, TheParameterSpaceCurveGrowsAndTheCurveAnnouncesIt)
{
  FlatPatch flat;
  Owned<PSpaceCurve> const curve = Segment(flat.surface.Get());
  RQTest::ChangeCounter counter(curve.get());
  bool clamped = true;
  ASSERT_EQ(curve->Extend(Interval(-0.5, 2.0), false, &clamped), Error::No_errors);
  EXPECT_FALSE(clamped);
  EXPECT_GE(counter.changes, 1);
  Interval limits;
  curve->Inquire_Limits(limits);
  EXPECT_EQ(limits.Min(), -0.5);
  EXPECT_EQ(limits.Max(), 2.0);
  for (double t : {-0.5, 0.0, 1.0, 2.0})
  {
    Vector3D p;
    curve->Evaluate(t, p);
    EXPECT_LT(p.Distance(Vector3D(3.0 * t, 1.0, 0.0)), 1e-12) << t;
  }
  // The 3-D cache follows the new limits.
  RQ::Curve const* cached = nullptr;
  double tolerance = 0.0;
  ASSERT_EQ(curve->Inquire_CachedCurve(&cached, &tolerance), Error::No_errors);
  Interval cachedLimits;
  cached->Inquire_Limits(cachedLimits);
  EXPECT_NEAR(cachedLimits.Min(), -0.5, 1e-12);
  EXPECT_NEAR(cachedLimits.Max(), 2.0, 1e-12);
}

TEST(PSpaceCurveExtend, ThePieceMustStayOnTheSurface)
{
  FlatPatch flat;
  Owned<PSpaceCurve> const curve = Segment(flat.surface.Get());
  // u = 3 t reaches the edge u = 10 of the patch at t = 10 / 3.
  EXPECT_EQ(curve->Extend(Interval(0.0, 4.0), false, nullptr), Error::Unextendable_curve);
  Interval limits;
  curve->Inquire_Limits(limits);
  EXPECT_EQ(limits.Max(), 1.0);

  bool clamped = false;
  ASSERT_EQ(curve->Extend(Interval(0.0, 4.0), false, &clamped), Error::No_errors);
  EXPECT_TRUE(clamped);
  curve->Inquire_Limits(limits);
  EXPECT_GT(limits.Max(), 3.3);
  EXPECT_LE(limits.Max(), 10.0 / 3.0);
  Vector2D uv;
  ASSERT_EQ(curve->Evaluate_SurfaceParameter(flat.surface.Get(), limits.Max(), uv), Error::No_errors);
  EXPECT_LE(uv.U(), 10.0);
}

TEST(PSpaceCurveExtend, ABSplineSharedByTwoCurvesIsNotExtended)
{
  FlatPatch flat;
  Owned<PSpaceCurve> const first = Segment(flat.surface.Get());
  BSplineCurve* const spline = SplineOf(first.get(), flat.surface.Get());
  PSpaceCurve* made = nullptr;
  ASSERT_EQ(PSpaceCurve::Create(spline, flat.surface.Get(), &made), Error::No_errors);
  Owned<PSpaceCurve> const second(made);
  EXPECT_EQ(first->Extend(Interval(0.0, 1.5), false, nullptr), Error::Invalid_entity);
  bool clamped = false;
  EXPECT_EQ(BSplineCurveExtender::Extend(spline, Interval(0.0, 1.5), false, &clamped), Error::Invalid_entity);
  Interval limits;
  first->Inquire_Limits(limits);
  EXPECT_EQ(limits.Max(), 1.0);
}
