// The surface-curve operations that need the layers above the curve layer: on the test
// surface curve whose cached curve is a line, the extent box and the B-spline form of the
// cache, whose deviation grows by the cache tolerance; on parameter-space curves, the
// parameter-space copy with its derived copy event and the lookup from a parameter-space
// B-spline back to its surface.
#include "rq/curves/SurfaceCurve.h"

#include <gtest/gtest.h>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/CopyEvent.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/TestSurfaceCurve.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::Vector2D;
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

// A flat test patch kept alive by a binding reference; the curves on it must go first.
struct KeptPatch
{
  KeptPatch()
    : surface(RQTest::TestPatch::Make(RQTest::Shape::Flat, RQ::IntervalVector2D(-10, 10, -10, 10)).release())
  {
  }
  RQ::BindingEntityReference<RQTest::TestPatch> surface;
};

Owned<RQ::PSpaceCurve> Segment(RQ::Surface const* surface)
{
  RQ::PSpaceCurve* curve = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, Vector2D(0, 0), Vector2D(4, 2), &curve), Error::No_errors);
  return Owned<RQ::PSpaceCurve>(curve);
}

TEST_F(SurfaceCurveOnBSplines, ParameterSpaceCopyAnnouncesADerivedCopy)
{
  KeptPatch kept, other;
  RQ::Surface const* const on = kept.surface.Get();
  auto curve = Segment(on);
  ASSERT_NE(curve, nullptr);
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(curve.get());
  std::vector<std::pair<RQ::Entity*, bool>> copies;
  probe->onCopy = [&copies](RQ::CopyEvent const* event) {
    copies.emplace_back(event->Inquire_NewEntity(), event->Inquire_Derived());
  };
  probe->copyResult = Error::Invalid_event;

  Interval const part(0.25, 0.75);
  RQ::PSpaceCurve* made = nullptr;
  bool flag = true;
  double accuracy = -1;
  // The event's result comes back; the copy is the caller's all the same.
  EXPECT_EQ(static_cast<RQ::SurfaceCurve const*>(curve.get())
                ->Create_PSpaceCurveCopy(on, &part, 1.0, &made, &flag, &accuracy),
            Error::Invalid_event);
  Owned<RQ::PSpaceCurve> copy(made);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(flag);
  EXPECT_EQ(accuracy, 0.0);
  Interval limits;
  copy->Inquire_Limits(limits);
  EXPECT_EQ(limits, part);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].first, made);
  EXPECT_TRUE(copies[0].second);

  // On a surface the curve does not lie on: 2082, no copy and no event.
  made = nullptr;
  EXPECT_EQ(curve->Create_PSpaceCurveCopy(other.surface.Get(), nullptr, 0.0, &made, &flag, &accuracy),
            Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(copies.size(), 1u);
}

TEST_F(SurfaceCurveOnBSplines, ParameterSpaceBSplineLeadsBackToItsSurface)
{
  RQTest::RecordingErrorHandler log;
  KeptPatch kept;
  RQ::Surface const* const on = kept.surface.Get();
  auto curve = Segment(on);
  ASSERT_NE(curve, nullptr);
  RQ::BSplineCurve const* const bspline = curve->Inquire_PSpaceBSplineCurve(on);
  ASSERT_NE(bspline, nullptr);
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(bspline), on);
  // A B-spline that serves no surface curve.
  auto free = RQTest::MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1));
  RQ::BSplineCurve* loose = nullptr;
  bool reparameterized = false;
  double deviation = 0;
  ASSERT_EQ(free->Create_BSpline(nullptr, 0.0, &loose, &reparameterized, &deviation), Error::No_errors);
  Owned<RQ::BSplineCurve> owned(loose);
  EXPECT_EQ(RQ::SurfaceCurve::PSpaceBSplineCurve_Inquire_Surface(loose), nullptr);
  EXPECT_TRUE(log.Messages().empty());
}

} // namespace

