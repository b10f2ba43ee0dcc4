// The closed and periodic flags of a curve's B-spline, taken from its owner's geometric
// tests once, and the period and pole answers; a curve whose limits are no finite
// interval answers its flags without asking for them again and fails its evaluations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "BSplineTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"

using namespace RQ;

namespace BSplineParameterDataTest
{

// A curve given by a formula on [0, 1] that owns a B-spline: a circle (closed with a
// smooth seam) or an arc of it (open); counts its evaluations.
class FormulaCurve : public Curve
{
  RQ_DECLARE_CLASSID(FormulaCurve)

public:
  explicit FormulaCurve(double turns) : turns_(turns) {}
  mutable int evaluations = 0;

  char const* Inquire_Description() const override { return "Formula Curve"; }
  Error Inquire_ExtentBox(IntervalVector3D&) const override { return Error::No_errors; }
  Error Check_Integrity(int, Array<EntityError>*) const override { return Error::No_errors; }
  Error Compute_CoordMinimumDistance(Vector3D const&, Interval const*, bool*, IsectProjPoint*) const override
  {
    return Error::No_errors;
  }
  Error Evaluate(double t, Vector3D& point) const override
  {
    ++evaluations;
    double const a = 2.0 * M_PI * turns_ * t;
    point = Vector3D(std::cos(a), std::sin(a), 0.0);
    return Error::No_errors;
  }
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override
  {
    Evaluate(t, point);
    double const a = 2.0 * M_PI * turns_ * t, w = 2.0 * M_PI * turns_;
    first = Vector3D(-w * std::sin(a), w * std::cos(a), 0.0);
    return Error::No_errors;
  }
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const override
  {
    Evaluate_Derivative(t, point, first);
    double const a = 2.0 * M_PI * turns_ * t, w = 2.0 * M_PI * turns_;
    second = Vector3D(-w * w * std::cos(a), -w * w * std::sin(a), 0.0);
    return Error::No_errors;
  }
  Error Compute_Length(Interval const*, double, double* length) const override
  {
    *length = 2.0 * M_PI * turns_;
    return Error::No_errors;
  }
  Error Inquire_Limits(Interval& limits) const override
  {
    limits = Interval(0.0, 1.0);
    return Error::No_errors;
  }
  Error Create_BSpline(Interval const*, double, BSplineCurve**, bool*, double*) const override
  {
    return Error::Not_implemented;
  }

protected:
  Error Internal_Transform(EntityTransformer*, TransformMatrix const&) override { return Error::No_errors; }
  Entity* Internal_Copy() const override { return nullptr; }
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(NativeFileWriter*) const override { return Error::No_errors; }

private:
  double turns_;
};
RQ_DEFINE_CLASSID(FormulaCurve, RQ::Curve)

} // namespace BSplineParameterDataTest

using namespace BSplineParameterDataTest;

TEST(BSplineParameterData, CurveFlagsComeFromTheOwnersTestsOnce)
{
  struct Case
  {
    double turns;
    bool closedAndPeriodic;
  } const cases[] = {{1.0, true}, {0.5, false}};
  for (Case const& c : cases)
  {
    FormulaCurve owner(c.turns);
    BSpline spline(BSpline::OneIndepVar, &owner);
    RQTest::MakeCurve(spline, 1, {0, 0, 1, 1}, {1, 0, 0, 1, 0, 0}, 3, false, false);
    EXPECT_EQ(spline.Inquire_Closed(0), c.closedAndPeriodic) << c.turns;
    int const evaluations = owner.evaluations;
    EXPECT_GT(evaluations, 0);
    Interval period(5, 6);
    EXPECT_EQ(spline.Inquire_Periodic(0, &period), c.closedAndPeriodic) << c.turns;
    EXPECT_EQ(period, c.closedAndPeriodic ? Interval(0, 1) : Interval::Invalid()) << c.turns;
    EXPECT_EQ(spline.Inquire_Periodic(0, nullptr), c.closedAndPeriodic);
    EXPECT_EQ(owner.evaluations, evaluations); // answered from the cache

    bool low = true, high = true;
    std::uint8_t dir = 7;
    EXPECT_FALSE(spline.Inquire_Poles(&low, &high, &dir));
    EXPECT_FALSE(low);
    EXPECT_FALSE(high);
    EXPECT_EQ(dir, 0);
  }
}

// Reversed, NaN and infinite limits: computing the flags evaluates the curve at its
// limits, and the evaluation outside the limits would ask for the flags being computed.
// The flags are answered, and every evaluation fails with a status.
TEST(BSplineParameterData, InvalidLimitsGiveAStatusAndTheFlagsDoNotAskForThemselves)
{
  double const nan = std::nan("");
  double const inf = HUGE_VAL;
  struct Case
  {
    char const* what;
    std::vector<double> knots;
  } const cases[] = {
    {"reversed", {1, 1, 1, 1, 0, 0, 0, 0}},
    {"NaN", {nan, nan, nan, nan, 1, 1, 1, 1}},
    {"infinite", {-inf, -inf, -inf, -inf, 1, 1, 1, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQTest::Owned<BSplineCurve> const curve(
      RQTest::NewCurve(3, c.knots, {0, 0, 0, 1, 2, 0, 2, 2, 1, 3, 0, 0}, 3, false, false));
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->Inquire_Periodic(nullptr));
    EXPECT_FALSE(curve->Inquire_Closed());
    for (double t : {-1.0, 0.5, 2.0})
    {
      Vector3D point;
      EXPECT_NE(curve->Evaluate(t, point), Error::No_errors) << t;
    }
  }
}
