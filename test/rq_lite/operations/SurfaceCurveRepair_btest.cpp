// The seam test of isoparameter curves: a curve near either end of a closed direction
// becomes the seam curve of that side, one away from the ends, too far from the end in
// space, on a surface not closed in its direction, or without a surface does not.
#include "rq/operations/SurfaceCurveRepair.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQTest::Owned;

namespace
{

constexpr double Pi = 3.14159265358979323846;

// An isoparameter curve without a surface, as a curve whose support has gone reads.
struct UnsupportedIsoparameterCurve : RQ::IsoparameterCurve
{
  static RQ::IsoparameterCurve* Make()
  {
    UnsupportedIsoparameterCurve* const curve = new UnsupportedIsoparameterCurve;
    curve->isoparameter_ = 0.0;
    curve->limits_ = Interval(0, 1);
    return curve;
  }
};

struct Outcome
{
  Error error;
  Owned<RQ::SeamCurve> seam;
  double distance;
};

Outcome Inquire(RQ::Surface const* surface, unsigned char direction, double value, Interval const& limits)
{
  RQ::IsoparameterCurve* made = nullptr;
  EXPECT_EQ(RQ::IsoparameterCurve::Create(surface, direction, value, &limits, &made), Error::No_errors);
  Owned<RQ::IsoparameterCurve> curve(made);
  // A stale value in the result, which the inquiry must clear first.
  RQ::SeamCurve* const stale = reinterpret_cast<RQ::SeamCurve*>(&made);
  RQ::SeamCurve* seam = stale;
  double distance = -1.0;
  Error const error =
      SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(curve.get(), RQ::Tolerance::LargeSamePoint_, &seam, &distance);
  EXPECT_NE(seam, stale);
  return {error, Owned<RQ::SeamCurve>(seam == stale ? nullptr : seam), distance};
}

} // namespace

TEST(SurfaceCurveRepair, AnIsoparameterCurveNearTheEndOfAClosedDirectionIsTheSeamCurveOfThatSide)
{
  // The unit sphere: u the longitude over [0, 2 pi] (closed), v the latitude (poles at
  // both ends, not closed).
  IntervalVector2D const box(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2));
  RQ::BindingEntityReference<RQ::Surface> sphere(RQTest::TestPatch::Make(RQTest::Shape::Sphere, box).release());
  ASSERT_TRUE(sphere->Inquire_Closed(0));
  ASSERT_FALSE(sphere->Inquire_Closed(1));
  Interval const running(-1, 1);
  struct Case
  {
    char const* what;
    unsigned char direction;
    double value;
    bool seam;
    unsigned char side;
    double distance;
  };
  Case const cases[] = {
      {"just above the low end", 0, 1e-12, true, 0, 1e-12},
      {"just below the high end", 0, 2 * Pi - 1e-12, true, 1, 1e-12},
      {"at the low end", 0, 0.0, true, 0, 0.0},
      {"inside", 0, 0.3, false, 0, 0.0},
      {"within 1% of the range but farther than the tolerance", 0, 0.05, false, 0, 2 * std::sin(0.025)},
      {"next to a pole of the open direction", 1, -Pi / 2 + 1e-12, false, 0, 1e-12},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Outcome const outcome = Inquire(sphere.Get(), c.direction, c.value, running);
    EXPECT_EQ(outcome.error, Error::No_errors);
    EXPECT_NEAR(outcome.distance, c.distance, 1e-15);
    ASSERT_EQ(outcome.seam != nullptr, c.seam);
    if (!c.seam)
      continue;
    EXPECT_EQ(outcome.seam->Inquire_Surface(), sphere.Get());
    EXPECT_EQ(outcome.seam->Inquire_Direction(), 0);
    EXPECT_EQ(outcome.seam->Inquire_End(), c.side);
    EXPECT_EQ(outcome.seam->Inquire_Isoparameter(), c.side == 0 ? 0.0 : 2 * Pi);
    Interval limits = Interval::Invalid();
    EXPECT_EQ(outcome.seam->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, running);
  }
}

TEST(SurfaceCurveRepair, OnASurfaceThatIsNotClosedNoCurveIsASeam)
{
  IntervalVector2D const box(Interval(0, 2 * Pi), Interval(-Pi / 2, Pi / 2));
  RQ::BindingEntityReference<RQ::Surface> flat(RQTest::TestPatch::Make(RQTest::Shape::Flat, box).release());
  ASSERT_FALSE(flat->Inquire_Closed(0));
  for (double value : {1e-12, 2 * Pi - 1e-12, 0.3})
  {
    SCOPED_TRACE(value);
    Outcome const outcome = Inquire(flat.Get(), 0, value, Interval(-1, 1));
    EXPECT_EQ(outcome.error, Error::No_errors);
    EXPECT_EQ(outcome.seam, nullptr);
  }
}

TEST(SurfaceCurveRepair, AnIsoparameterCurveWithoutASurfaceIsRefused)
{
  Owned<RQ::IsoparameterCurve> curve(UnsupportedIsoparameterCurve::Make());
  ASSERT_EQ(curve->Inquire_Surface(), nullptr);
  double distance = -1.0;
  RQ::SeamCurve* seam = reinterpret_cast<RQ::SeamCurve*>(&distance);
  EXPECT_EQ(SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve(curve.get(), 1.0, &seam, &distance),
            Error::Invalid_entity);
  EXPECT_EQ(seam, nullptr);
  EXPECT_EQ(distance, 0.0);
}
