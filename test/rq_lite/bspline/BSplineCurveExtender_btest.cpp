// Extension of B-spline curves: to an interval (unchanged limits, refusals, closed curves,
// the order of the ends, linear and exact continuation), partial extension by bisection
// when a piece would run back into the curve, and extension towards a point or box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurveExtender.h"
#include "rq/object/EntityCopier.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::LimitsOf;
using RQTest::MakeBSplineCurve;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace
{

// A clamped cubic on [0, 1] with an interior knot at 0.5 that bends gently.
CurvePtr GentleCubic()
{
  // Nine knots of degree 3 take five control points (5 + 3 + 1 = 9); change one list without the
  // other and NewCurve fails the test and returns null. The clamped ends put the curve's ends on
  // (0, 0, 0) and (4, 0.5, 1).
  return MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                          {0, 0, 0, 1, 0.5, 0, 2, 1, 0, 3, 1, 0.5, 4, 0.5, 1});
}

// A cubic whose end tangent points back across its first stretch: its straight
// continuation from (4, 2) along (-1, -1) meets the curve near x = 2.
CurvePtr Hook()
{
  // The last leg runs from (6, 4) to (4, 2), so the end derivative is 3 * (-2, -2) = (-6, -6). A
  // straight piece meets the curve near (2.2, 0.2), at a parameter of about 1.3, which is why a
  // limit of 1.5 is too far and a shorter one is not.
  return MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 6, 0, 0, 6, 4, 0, 4, 2, 0}, 3, false, true);
}

// The derivative is with respect to the curve's parameter and is not normalised, so its length is
// the speed that a linear extension has to keep.
Vector3D Derivative(Curve const* curve, double t)
{
  Vector3D point;
  Vector3D first;
  curve->Evaluate_Derivative(t, point, first);
  return first;
}

// `before` must have been sampled over the same [a, b]; its size sets how many points are
// compared, so samples of another range would be matched at the wrong parameters.
void ExpectSameShape(Curve const* curve, std::vector<Vector3D> const& before, double a, double b, char const* what)
{
  RQTest::ExpectSamples(curve, a, b, before, what);
}

} // namespace

TEST(BSplineCurveExtender, LimitsWithinConvergenceChangeNothing)
{
  for (Interval const& wanted : {Interval(0.0, 1.0), Interval(-1e-9, 1.0 + 1e-9), Interval(-0.5e-9, 1.0)})
  {
    CurvePtr const curve = GentleCubic();
    // Starts as true so that the check for false shows that Extend wrote the flag.
    bool partial = true;
    EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), wanted, false, &partial), Error::No_errors);
    EXPECT_FALSE(partial);
    EXPECT_FALSE(curve->bsplineData.bezierForm) << "no end was tried, so the basis stays";
    EXPECT_EQ(RQTest::KnotsOf(curve.get()), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
  }
}

TEST(BSplineCurveExtender, LimitsNotContainingTheCurveAreRefused)
{
  // The first two intervals would lengthen one end while cutting into the other; a single end
  // inside [0, 1] is enough to refuse the whole request, and the limits checked below show that
  // neither end moved.
  for (Interval const& wanted : {Interval(0.1, 2.0), Interval(-1.0, 0.9), Interval(0.2, 0.8)})
  {
    CurvePtr const curve = GentleCubic();
    RecordingErrorHandler errors;
    EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), wanted, false, nullptr), Error::Parameter_outofrange);
    // The intervals are printed by the same ToCharString, so the test pins the wording and not the
    // number format of Interval.
    std::string const expected =
        std::string("BSplineCurveExtender::Extend:  Cannot relimit inside primary interval of B-spline Curve!!\n"
                    "\tPrimary = ") +
        Interval(0.0, 1.0).ToCharString().Data() + "\n\tNew = " + wanted.ToCharString().Data() + "\n";
    EXPECT_EQ(errors.Texts("error"), std::vector<std::string>{expected});
    EXPECT_EQ(LimitsOf(curve.get()).Min(), 0.0);
    EXPECT_EQ(LimitsOf(curve.get()).Max(), 1.0);
  }
}

TEST(BSplineCurveExtender, ClosedCurvesAreRefusedOrLeftWithPartial)
{
  for (Interval const& wanted : {Interval(-0.1, 1.0), Interval(0.0, 1.1)})
  {
    CurvePtr const circle(RQTest::NewCircle());
    std::vector<Vector3D> const before = Samples(circle.get(), 0.0, 1.0);
    {
      // The inner scope ends this recorder before the next one is made, so each list of messages
      // belongs to one call. The same circle then goes into the second call, which therefore also
      // relies on the refusal having left it intact.
      RecordingErrorHandler errors;
      EXPECT_EQ(BSplineCurveExtender::Extend(circle.get(), wanted, true, nullptr), Error::Unextendable_curve);
      EXPECT_EQ(errors.Texts("error"),
                std::vector<std::string>{
                    "BSplineCurveExtender::Extend:\n\tRejecting B-spline Curve extension due to closure in U!\n"});
    }
    RecordingErrorHandler errors;
    // Passing the flag turns the refusal into success without a message: the curve stays as it
    // was, still in the B-spline basis, and the flag alone reports that the request was not met.
    bool partial = false;
    EXPECT_EQ(BSplineCurveExtender::Extend(circle.get(), wanted, true, &partial), Error::No_errors);
    EXPECT_TRUE(partial);
    EXPECT_TRUE(errors.Texts("error").empty());
    EXPECT_FALSE(circle->bsplineData.bezierForm);
    ExpectSameShape(circle.get(), before, 0.0, 1.0, "closed curve");
  }
}

TEST(BSplineCurveExtender, BothEndsStartFirst)
{
  CurvePtr const curve = GentleCubic();
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(-0.25, 1.5), false, nullptr), Error::No_errors);
  EXPECT_EQ(LimitsOf(curve.get()).Min(), -0.25);
  EXPECT_EQ(LimitsOf(curve.get()).Max(), 1.5);

  // The start cannot be extended (coincident first control points): the end is not tried.
  CurvePtr const stuck = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 0, 0, 0, 2, 1, 0, 3, 0, 0}, 3, false, true);
  // The first two control points coincide, so the start derivative is zero and gives no direction
  // to continue in. The end at 1 could be extended, so its staying there shows that the failure at
  // the start stopped the call.
  EXPECT_EQ(BSplineCurveExtender::Extend(stuck.get(), Interval(-0.25, 1.5), false, nullptr),
            Error::Unextendable_curve);
  EXPECT_EQ(LimitsOf(stuck.get()).Max(), 1.0);
}

TEST(BSplineCurveExtender, LinearExtensionIsC1AtTheJoint)
{
  struct Case
  {
    bool atStart;
    Interval wanted;
    double joint, far;
  } const cases[] = {{false, Interval(0.0, 1.5), 1.0, 1.5}, {true, Interval(-0.4, 1.0), 0.0, -0.4}};
  for (Case const& c : cases)
  {
    CurvePtr const curve = GentleCubic();
    std::vector<Vector3D> const before = Samples(curve.get(), 0.0, 1.0);
    // The end point and speed must be read before Extend changes the curve, as they define the
    // line that the new piece is held to.
    Vector3D const end = PointAt(curve.get(), c.joint);
    Vector3D const speed = Derivative(curve.get(), c.joint);
    ASSERT_EQ(BSplineCurveExtender::Extend(curve.get(), c.wanted, false, nullptr), Error::No_errors);
    EXPECT_EQ(curve->bsplineData.degree[0], 3);
    ExpectSameShape(curve.get(), before, 0.0, 1.0, "old range");
    // A step of 1e-7 past the joint makes the derivative come from the new piece and not from the
    // old curve.
    double const beyond = c.atStart ? c.joint - 1e-7 : c.joint + 1e-7;
    EXPECT_LT(Derivative(curve.get(), beyond).Distance(speed), 1e-5) << c.atStart;
    // The piece is straight with the end's parametric speed.
    for (double f : {0.25, 0.5, 1.0})
    {
      // The same formula serves both ends because the offset is signed: at the start, f = 0.5
      // gives t = -0.2 and an expected point of end - 0.2 * speed.
      double const t = c.joint + f * (c.far - c.joint);
      EXPECT_LT(PointAt(curve.get(), t).Distance(Vector3D::Combine(end, 1.0, speed, t - c.joint)), 1e-12)
          << c.atStart << " " << t;
    }
  }
}

TEST(BSplineCurveExtender, RationalCurvesAreAlwaysExtendedExactly)
{
  CurvePtr const arc(RQTest::NewQuarterCircle());
  // Exact continuation is not asked for, yet the points must stay on the unit circle. A straight
  // piece would fail clearly: the end speed is about 1.414, so at 1.4 the point would be about
  // 1.15 from the origin.
  ASSERT_EQ(BSplineCurveExtender::Extend(arc.get(), Interval(-0.3, 1.4), false, nullptr), Error::No_errors);
  for (int k = 0; k <= 17; ++k)
    EXPECT_NEAR(PointAt(arc.get(), -0.3 + 0.1 * k).Magnitude(), 1.0, 1e-12) << k;
  EXPECT_EQ(arc->bsplineData.degree[0], 2);
}

TEST(BSplineCurveExtender, ExactExtensionContinuesThePolynomial)
{
  CurvePtr const curve = GentleCubic();
  // The reference is never extended. Evaluating it at -0.5 or 1.5 relies on Evaluate continuing
  // the end polynomial beyond the limits, which is the shape the exact extension has to store.
  CurvePtr const reference = GentleCubic();
  ASSERT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(-0.5, 1.5), true, nullptr), Error::No_errors);
  for (double t : {-0.5, -0.2, 0.3, 0.8, 1.2, 1.5})
    EXPECT_LT(PointAt(curve.get(), t).Distance(PointAt(reference.get(), t)), 1e-12) << t;
}

TEST(BSplineCurveExtender, WrongSideOfASingleEndIsRefused)
{
  struct Case
  {
    bool exact;
    char const* operation;
  } const cases[] = {{false, "Extend_Single"}, {true, "Extrapolate_Single"}};
  for (Case const& c : cases)
  {
    CurvePtr const curve = GentleCubic();
    RecordingErrorHandler errors;
    // The second argument picks the end to move, false being the upper one, so 0.5 lies on the
    // wrong side of 1. The exact flag also decides which operation the message names.
    EXPECT_EQ(BSplineCurveExtender::Extend_Single(curve.get(), false, 0.5, c.exact), Error::Parameter_outofrange);
    std::string const expected = std::string("BSplineCurveExtender::") + c.operation +
                                 ":  New limit of B-spline Curve (0.500000) not on correct side of existing "
                                 "interval " +
                                 Interval(0.0, 1.0).ToCharString().Data() + "\n";
    EXPECT_EQ(errors.Texts("error"), std::vector<std::string>{expected});
  }
  // A new limit equal to the current one fails the fold test.
  CurvePtr const curve = GentleCubic();
  // Equality gets past the side check, so the code is Unextendable_curve and not
  // Parameter_outofrange.
  EXPECT_EQ(BSplineCurveExtender::Extend_Single(curve.get(), false, 1.0, false), Error::Unextendable_curve);
}

TEST(BSplineCurveExtender, APieceRunningBackIntoTheCurveIsRefusedOrBisected)
{
  CurvePtr const curve = Hook();
  std::vector<Vector3D> const before = Samples(curve.get(), 0.0, 1.0);
  // At 1.5 the straight piece would reach (4, 2) + 0.5 * (-6, -6) = (1, -1), beyond the crossing.
  // The same curve is used again below, so the refusal must leave its shape and limits untouched.
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 1.5), false, nullptr),
            Error::Unextendable_curve);
  ExpectSameShape(curve.get(), before, 0.0, 1.0, "refused");
  EXPECT_EQ(LimitsOf(curve.get()).Max(), 1.0);

  bool partial = false;
  ASSERT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 1.5), false, &partial), Error::No_errors);
  EXPECT_TRUE(partial);
  double const good = LimitsOf(curve.get()).Max();
  EXPECT_GT(good, 1.0);
  EXPECT_LT(good, 1.5);
  ExpectSameShape(curve.get(), before, 0.0, 1.0, "partial");

  // Forty halvings leave the last good limit one 2^-40 of the request below a refused one,
  // and the limit found is acceptable.
  double const gap = 0.5 / std::pow(2.0, 40);
  // The gap is 0.5 / 2^40, about 4.5e-13, the width of the last bisection bracket. Each limit is
  // tried on a fresh curve because a successful Extend_Single changes the one it is given.
  for (double const limit : {good, good + gap})
  {
    CurvePtr const trial = Hook();
    Error const error = BSplineCurveExtender::Extend_Single(trial.get(), false, limit, false);
    EXPECT_EQ(error, limit == good ? Error::No_errors : Error::Unextendable_curve) << limit - good;
  }
}

TEST(BSplineCurveExtender, BisectionTakesFortySteps)
{
  // Straight at speed 3 from x = 3: a linear piece to the limit x passes the model-size
  // check while 3 (x - 1) <= 1000, six sevenths of the way from 1 to the request 1 + L.
  // Forty halvings of [1, 1 + L] end on the largest multiple of L / 2^40 below that
  // (6/7 = 0.110110... in binary: its 40th and 41st digits are 1, so thirty-nine or
  // forty-one halvings end elsewhere).
  double const L = 7.0 * 1000.0 / 18.0;
  CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 3, false, true);
  bool partial = false;
  ASSERT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 1.0 + L), false, &partial), Error::No_errors);
  EXPECT_TRUE(partial);
  double const grid = L / std::pow(2.0, 40);
  double const expected = 1.0 + std::floor((1000.0 / 3.0) / grid) * grid;
  // One halving fewer would end a whole grid step lower and one more would end half a step higher,
  // so a tolerance of an eighth of a step tells them apart. The step is about 3.5e-10, far above
  // the rounding of a double near 334.
  EXPECT_NEAR(LimitsOf(curve.get()).Max(), expected, grid / 8);
}

TEST(BSplineCurveExtender, PartialExtensionThatNeverPassesLeavesTheCurve)
{
  // Coincident last control points: every trial fails the fold test.
  CurvePtr const curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 1, 0}, 3, false, true);
  std::vector<Vector3D> const before = Samples(curve.get(), 0.0, 1.0);
  bool partial = false;
  // Success with the flag set does not mean that anything was added; a caller has to compare the
  // limits to find out.
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 2.0), false, &partial), Error::No_errors);
  EXPECT_TRUE(partial);
  EXPECT_EQ(LimitsOf(curve.get()).Max(), 1.0);
  ExpectSameShape(curve.get(), before, 0.0, 1.0, "unchanged");
}

TEST(BSplineCurveExtender, ParameterSpaceCurveWithoutItsPSpaceCurveIsInvalid)
{
  CurvePtr const curve(RQTest::NewCurve(3, {0, 1}, {0, 0, 1, 0, 2, 1, 3, 1}, 2, false, true, true));
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 1.5), false, nullptr), Error::Invalid_entity);
  bool partial = false;
  // The flag softens a piece that cannot be added, but not an invalid curve: the error comes back
  // with or without it.
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), Interval(0.0, 1.5), false, &partial), Error::Invalid_entity);
  EXPECT_EQ(LimitsOf(curve.get()).Max(), 1.0);
}

TEST(BSplineCurveExtender, ExtensionTowardsAPointOrBox)
{
  // Straight from (0,0,0) to (3,0,0) over [0, 1]: the ends move at speed 3.
  auto straight = [] {
    return MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 3, false, true);
  };
  // Distance counts along the end's direction of travel, not sideways. This point is 1.5 behind
  // both ends, so its height of 5 adds nothing. The next lies 3 ahead of the end, which at speed 3
  // gives 1 + 3 / 3 = 2.
  Vector3D const between(1.5, 5.0, 0.0);
  Vector3D const ahead(6.0, 1.0, 0.0);
  // The box reaches 3 before the start and 6 past the end, so the limits become 0 - 3 / 3 = -1 and
  // 1 + 6 / 3 = 3.
  IntervalVector3D const box(Interval(-3, 9), Interval(-1, 1), Interval(-1, 1));
  struct Case
  {
    char const* what;
    Vector3D const* point;
    IntervalVector3D const* box;
    double lo, hi;
  } const cases[] = {
      {"point behind both ends", &between, nullptr, 0.0, 1.0},
      {"point ahead of the end", &ahead, nullptr, 0.0, 2.0},
      {"box around both ends", nullptr, &box, -1.0, 3.0},
  };
  for (Case const& c : cases)
  {
    CurvePtr const curve = straight();
    bool partial = true;
    EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), c.point, c.box, false, &partial), Error::No_errors)
        << c.what;
    EXPECT_FALSE(partial) << c.what;
    EXPECT_NEAR(LimitsOf(curve.get()).Min(), c.lo, 1e-14) << c.what;
    EXPECT_NEAR(LimitsOf(curve.get()).Max(), c.hi, 1e-14) << c.what;
  }
  CurvePtr const curve = straight();
  // With neither a point nor a box there is no target, and the call is refused instead of
  // succeeding without a change.
  EXPECT_EQ(BSplineCurveExtender::Extend(curve.get(), nullptr, nullptr, false, nullptr),
            Error::Invalid_specification);
  // Through the curve's own Extend.
  EXPECT_EQ(curve->Extend(&ahead, nullptr, false, nullptr), Error::No_errors);
  EXPECT_NEAR(LimitsOf(curve.get()).Max(), 2.0, 1e-14);
  // The upper limit asked for is the one just reached, up to rounding, so this call has the start
  // left to move.
  EXPECT_EQ(curve->Extend(Interval(-1.0, 2.0), false, nullptr), Error::No_errors);
  EXPECT_EQ(LimitsOf(curve.get()).Min(), -1.0);
}
