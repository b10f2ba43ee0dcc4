// CurveProjectionServices: installing the table, and the curve-to-curve defaults that call
// it, run against a stand-in table that records what it was handed: the calling curve goes
// first, the arguments in their places, discontinuities asked for, the answer returned.
#include "rq/curves/CurveProjectionServices.h"

#include <gtest/gtest.h>

#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQTest::ArcShape;
using RQTest::TestArcCurve;

// What the stand-in table was handed last.
struct Handed
{
  Curve const* curve1 = nullptr;
  Curve const* curve2 = nullptr;
  Interval const* interval1 = nullptr;
  Interval const* interval2 = nullptr;
  // Holds the address of the Interval the entry takes by reference, so a test can check that the
  // caller's own object arrived and not a copy.
  Interval* coverage = nullptr;
  // Shared by two entries: the discontinuity request of the local extremes, and the opposite
  // direction of the equiparameter distance.
  bool flag = false;
  double threshold = 0.0;
  bool* reversed = nullptr;
  bool* exceeded = nullptr;
  IsectProjPoint* result = nullptr;
  RQ::Array<IsectProjPoint>* output = nullptr;
};
Handed handed;

RQ::CurveProjectionServices StandIn()
{
  RQ::CurveProjectionServices s;
  s.Compute_CurveLocalExtremeDistances = [](Curve const* c1, Curve const* c2, bool with,
                                            RQ::Array<IsectProjPoint>* output) {
    handed.curve1 = c1;
    handed.curve2 = c2;
    handed.flag = with;
    handed.output = output;
    // An unusual answer on purpose: a default that returned its own success instead of passing
    // this on would fail the comparison.
    return Error(Error::No_solution);
  };
  s.Compute_CurveEquiparameterMaximumDistance = [](Curve const* c1, Interval const* i1, Curve const* c2,
                                                   Interval const* i2, bool opposite, double threshold,
                                                   bool* exceeded, IsectProjPoint* result) {
    handed.curve1 = c1;
    handed.interval1 = i1;
    handed.curve2 = c2;
    handed.interval2 = i2;
    handed.flag = opposite;
    handed.threshold = threshold;
    handed.exceeded = exceeded;
    handed.result = result;
    return Error(Error::Not_singlevalued);
  };
  // This entry takes no interval for the first curve, so interval1 keeps its null. The other
  // arguments are stored untouched, and nothing is written through the output pointers.
  s.Compute_CurveMaximumDistance = [](Curve const* c1, Curve const* c2, Interval const* i2, double threshold,
                                      Interval& coverage, bool* reversed, bool* exceeded,
                                      IsectProjPoint* result) {
    handed.curve1 = c1;
    handed.curve2 = c2;
    handed.interval2 = i2;
    handed.threshold = threshold;
    handed.coverage = &coverage;
    handed.reversed = reversed;
    handed.exceeded = exceeded;
    handed.result = result;
    return Error(Error::Not_singlevalued);
  };
  return s;
}

class CurveProjectionServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    handed = Handed();
    RQ::CurveProjectionServices::Install(&services);
  }
  // The installed pointer refers to a member of the fixture, which is destroyed after the test.
  // Without this step the program would keep a dangling table.
  void TearDown() override { RQ::CurveProjectionServices::Install(nullptr); }
  // Initialised with the fixture, hence complete before SetUp hands out its address.
  RQ::CurveProjectionServices services = StandIn();
};

TEST_F(CurveProjectionServicesTest, InstallAndUninstall)
{
  EXPECT_EQ(RQ::CurveProjectionServices::Inquire(), &services);
  RQ::CurveProjectionServices::Install(nullptr);
  EXPECT_EQ(RQ::CurveProjectionServices::Inquire(), nullptr);
}

TEST_F(CurveProjectionServicesTest, CurveToCurveDefaultsHandTheCallerFirstAndEveryArgumentInPlace)
{
  auto a = TestArcCurve::Make(ArcShape());
  auto b = TestArcCurve::Make(ArcShape());
  // Two different intervals, so that swapping them in a call would show. They are compared by
  // address, and their values play no part.
  Interval const mine(0.0, 1.0), theirs(2.0, 3.0);
  Interval spanned(1.0, 0.0);
  bool reversed = false, exceeded = false;
  IsectProjPoint result;

  EXPECT_EQ(a->Compute_CurveMaximumDistance(b.get(), &theirs, 0.5, spanned, &reversed, &exceeded, &result),
            Error::Not_singlevalued);
  EXPECT_EQ(handed.curve1, a.get());
  EXPECT_EQ(handed.curve2, b.get());
  EXPECT_EQ(handed.interval2, &theirs);
  EXPECT_EQ(handed.threshold, 0.5);
  EXPECT_EQ(handed.coverage, &spanned);
  EXPECT_EQ(handed.reversed, &reversed);
  EXPECT_EQ(handed.exceeded, &exceeded);
  EXPECT_EQ(handed.result, &result);

  // The next call passes the same curves, interval, flag pointer and result again. Without the
  // reset those checks could pass on what the first call left.
  handed = Handed();
  EXPECT_EQ(a->Compute_CurveEquiparameterMaximumDistance(&mine, b.get(), &theirs, true, 0.25, &exceeded,
                                                         &result),
            Error::Not_singlevalued);
  EXPECT_EQ(handed.curve1, a.get());
  EXPECT_EQ(handed.interval1, &mine);
  EXPECT_EQ(handed.curve2, b.get());
  EXPECT_EQ(handed.interval2, &theirs);
  EXPECT_TRUE(handed.flag);
  EXPECT_EQ(handed.threshold, 0.25);
  EXPECT_EQ(handed.exceeded, &exceeded);
  EXPECT_EQ(handed.result, &result);

  // The local extremes, and the local minima through them, with the discontinuities.
  RQ::Array<IsectProjPoint> found;
  found.Append(IsectProjPoint());
  // Both methods must end in the same table entry with the same arguments, so one set of checks
  // serves the two passes.
  for (bool minima : {false, true})
  {
    handed = Handed();
    Error const answer = minima ? a->Compute_LocalMinimumDistances(b.get(), &found)
                                : a->Compute_LocalExtremeDistances(b.get(), &found);
    EXPECT_EQ(answer, Error::No_solution);
    EXPECT_EQ(handed.curve1, a.get());
    EXPECT_EQ(handed.curve2, b.get());
    // Neither call mentions discontinuities. The true comes from the defaults, while a reset
    // record holds false.
    EXPECT_TRUE(handed.flag);
    EXPECT_EQ(handed.output, &found);
    EXPECT_EQ(found.Size(), 0);
  }
}

TEST_F(CurveProjectionServicesTest, AnEntryLeftEmptyIsReportedMissing)
{
  // The table is installed by address, so clearing the entry here takes effect although SetUp has
  // already installed it.
  services.Compute_CurveMaximumDistance = nullptr;
  auto a = TestArcCurve::Make(ArcShape());
  auto b = TestArcCurve::Make(ArcShape());
  Interval spanned(1.0, 0.0);
  IsectProjPoint result;
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(a->Compute_CurveMaximumDistance(b.get(), nullptr, 0.0, spanned, nullptr, nullptr, &result),
            Error::Missing_callback);
  EXPECT_EQ(handed.curve1, nullptr);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  // A table that is installed but lacks this entry gives the same text as the wording for no table
  // at all.
  EXPECT_EQ(errors[0], "Curve::Compute_CurveMaximumDistance:  Curve projection services are not installed!\n");
}

} // namespace
