// Curve: the defaults of the curve interface on an analytic test curve: degeneracy,
// closure, periodicity and discontinuities, curvature, coordinate limits, parameter from
// arc length, extension, and the defaults that need the B-spline layer while it is not
// installed.
#include "rq/curves/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rq/base/Tolerance.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Point.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Interval;
using RQ::Vector3D;
using RQTest::ArcShape;
using RQTest::TestArcCurve;

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;

// Members not named here, such as the radius, keep the defaults of ArcShape.
ArcShape Shape(Interval limits, double lift = 0.0, double skew = 0.0)
{
  ArcShape shape;
  shape.limits = limits;
  shape.lift = lift;
  shape.skew = skew;
  return shape;
}

TEST(Curve, ClassIdentity)
{
  auto curve = TestArcCurve::Make(ArcShape());
  EXPECT_STREQ(RQ::Curve::Static_ClassID().Inquire_Description(), "Curve");
  EXPECT_STREQ(RQ::Geometry::Static_ClassID().Inquire_Description(), "Geometry");
  EXPECT_TRUE(RQ::Curve::Static_ClassID().Inquire_ParentClassID() == RQ::Geometry::Static_ClassID());
  EXPECT_TRUE(RQ::Geometry::Static_ClassID().Inquire_ParentClassID() == RQ::Entity::Static_ClassID());
  // The cast to the root type first makes Downcast work from the object's run-time class and not
  // from the static type.
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(curve.get())), curve.get());
  EXPECT_EQ(RQ::Geometry::Downcast(static_cast<RQ::Object const*>(curve.get())), curve.get());
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(nullptr)), nullptr);
  RQ::Point* point = nullptr;
  // Create hands the new point back through the pointer. The owner on the next line takes it over,
  // so it is released even when a later check fails.
  RQ::Point::Create(Vector3D(0, 0, 0), &point);
  RQTest::Owned<RQ::Point> owned(point);
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(point)), nullptr);
  EXPECT_EQ(curve->Inquire_ParameterDimension(), 1);
}

// Ends 0.1 degree apart: 2 atan(lift / 2) radians on the unit circle.
double LiftForDegrees(double degrees)
{
  // Solves that relation for the lift: degrees * PI / 360 is half the angle in radians. For 0.09
  // degree the half angle is about 0.000785 and the lift about 0.00157.
  return 2.0 * std::tan(degrees * PI / 360.0);
}
// End speeds a given fraction apart: (1 + k) / (1 - k) = 1 + fraction.
double SkewForFraction(double fraction)
{
  // Solved for k. A fraction of 0.0009 gives k = 0.0009 / 2.0009, about 0.00045, and 1.00045 /
  // 0.99955 is again about 1.0009.
  return fraction / (2.0 + fraction);
}

TEST(Curve, ShapeQueriesAndDefaultDiscontinuities)
{
  struct Case
  {
    char const* what;
    ArcShape shape;
    bool degenerate, closed, periodic;
    // The order expected at both ends: -1 where the curve is not closed, 0 where it closes without
    // being periodic, 1 where it is periodic.
    int order;
  };
  // The last four rows bracket the limits of periodicity from both sides: a tangent break between
  // 0.09 and 0.11 degree, and a speed difference between 0.09 and 0.11 percent. In these rows the
  // curve stays closed; periodicity and the order change.
  Case const cases[] = {
      {"limits collapsed to a point", Shape(Interval(1.0, 1.0)), true, false, false, -1},
      {"half circle", Shape(Interval(0.0, PI)), false, false, false, -1},
      {"full circle", Shape(Interval(0.0, TWO_PI)), false, true, true, 1},
      {"tangents 0.09 degree apart", Shape(Interval(0.0, TWO_PI), LiftForDegrees(0.09)), false, true,
       true, 1},
      {"tangents 0.11 degree apart", Shape(Interval(0.0, TWO_PI), LiftForDegrees(0.11)), false, true,
       false, 0},
      {"speeds 0.09 percent apart", Shape(Interval(0.0, TWO_PI), 0.0, SkewForFraction(0.0009)), false,
       true, true, 1},
      {"speeds 0.11 percent apart", Shape(Interval(0.0, TWO_PI), 0.0, SkewForFraction(0.0011)), false,
       true, false, 0},
  };
  for (Case const& c : cases)
  {
    auto curve = TestArcCurve::Make(c.shape);
    EXPECT_EQ(curve->Inquire_Degenerate(), c.degenerate) << c.what;
    EXPECT_EQ(curve->Inquire_Closed(), c.closed) << c.what;
    // Starts as a valid interval that matches no case, so a curve that is not periodic must
    // overwrite it with the invalid interval to pass.
    Interval period(5.0, 6.0);
    EXPECT_EQ(curve->Inquire_Periodic(&period), c.periodic) << c.what;
    Interval const expected = c.periodic ? c.shape.limits : Interval::Invalid();
    EXPECT_EQ(period.Min(), expected.Min()) << c.what;
    EXPECT_EQ(period.Max(), expected.Max()) << c.what;

    RQ::Array<double> parameters;
    RQ::Array<int> orders;
    curve->Inquire_Discontinuities(parameters, &orders);
    ASSERT_EQ(parameters.Size(), 2) << c.what;
    EXPECT_EQ(parameters[0], c.shape.limits.Min()) << c.what;
    EXPECT_EQ(parameters[1], c.shape.limits.Max()) << c.what;
    ASSERT_EQ(orders.Size(), 2) << c.what;
    EXPECT_EQ(orders[0], c.order) << c.what;
    EXPECT_EQ(orders[1], c.order) << c.what;
  }
}

TEST(Curve, CurvatureOfACircleAndTheSingularityOfAPointCurve)
{
  ArcShape shape;
  shape.radius = 2.0;
  auto circle = TestArcCurve::Make(shape);
  Vector3D tangent, normal, binormal;
  double curvature = 0.0;
  // Starts with the wrong answer, so the check below proves that the flag was written.
  bool straight = true;
  ASSERT_EQ(circle->Evaluate_Curvature(PI / 2.0, tangent, normal, binormal, &curvature, &straight), RQ::Error::No_errors);
  // The curvature is 1 / radius = 1 / 2. A quarter turn from the x axis the point is (0, 2), the
  // tangent points along -x, the normal along -y to the centre, and their cross product along +z.
  EXPECT_NEAR(curvature, 0.5, 1e-12);
  EXPECT_FALSE(straight);
  EXPECT_NEAR(tangent.X(), -1.0, 1e-12);
  EXPECT_NEAR(normal.Y(), -1.0, 1e-12);
  EXPECT_NEAR(binormal.Z(), 1.0, 1e-12);

  // With radius zero the points coincide and the first derivative vanishes, so no tangent
  // direction exists.
  shape.radius = 0.0;
  auto dot = TestArcCurve::Make(shape);
  EXPECT_EQ(dot->Evaluate_Curvature(1.0, tangent, normal, binormal, &curvature, nullptr),
            RQ::Error::Singular_curve);
  // The outputs are written despite the error: infinite curvature, and a zero tangent replacing
  // the one left by the circle.
  EXPECT_EQ(curvature, RQ::Tolerance::Infinity);
  EXPECT_EQ(tangent.SquaredMagnitude(), 0.0);
}

Vector3D OnCircle(double angle, double radius = 1.0)
{
  return Vector3D(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}

TEST(Curve, CoordLimitsRunForwardAcrossTheSeamOfAClosedCurve)
{
  struct Case
  {
    char const* what;
    Interval limits;
    double start, end;
    Interval expected;
  };
  // On a closed curve an end not beyond the start is moved on by one period: from 5 to 1 gives [5,
  // 1 + 2 PI], about [5, 7.283]. Equal points therefore mean a whole turn, not an empty range. The
  // open curve has no seam to cross, so its two values are sorted instead.
  Case const cases[] = {
      {"open, decreasing", Interval(0.0, PI), 2.0, 1.0, Interval(1.0, 2.0)},
      {"closed, increasing", Interval(0.0, TWO_PI), 1.0, 5.0, Interval(1.0, 5.0)},
      {"closed, across the seam", Interval(0.0, TWO_PI), 5.0, 1.0, Interval(5.0, 1.0 + TWO_PI)},
      {"closed, both at the start", Interval(0.0, TWO_PI), 0.0, 0.0, Interval(0.0, TWO_PI)},
      {"closed, both elsewhere", Interval(0.0, TWO_PI), 2.0, 2.0, Interval(2.0, 2.0 + TWO_PI)},
  };
  for (Case const& c : cases)
  {
    auto curve = TestArcCurve::Make(Shape(c.limits));
    Interval limits;
    // The start point lies at radius 1.5, off the unit circle. The method must take the parameter
    // of the nearest curve point and not demand a point on the curve.
    ASSERT_EQ(curve->Compute_CoordLimits(OnCircle(c.start, 1.5), OnCircle(c.end), limits), RQ::Error::No_errors)
        << c.what;
    EXPECT_NEAR(limits.Min(), c.expected.Min(), 1e-12) << c.what;
    EXPECT_NEAR(limits.Max(), c.expected.Max(), 1e-12) << c.what;
  }
}

TEST(Curve, ParameterFromLengthOnAUnitCircle)
{
  double const tol = 1e-6;
  struct Case
  {
    char const* what;
    double length;
    RQ::Error::Value error;
    double parameter;
    // Null means that no message of any kind may be issued, not merely no warning.
    char const* warning;
  };
  // At unit speed the length equals the parameter, so expected values can be read off directly.
  // The interval in the warning runs from a tenth of the whole length, 2 PI / 10 = 0.6283185, to
  // the full 6.283185. An excess of a quarter of the tolerance is accepted and ends at 2 PI, while
  // an excess of 1 is refused but still yields the end parameter.
  Case const cases[] = {
      {"zero", 0.0, RQ::Error::No_errors, 0.0, nullptr},
      {"half way", PI, RQ::Error::No_errors, PI, nullptr},
      {"a little", 0.01, RQ::Error::No_errors, 0.01, nullptr},
      {"negative", -1.0, RQ::Error::Parameter_outofrange, 0.0,
       "Curve::Compute_ParameterFromLength:  Requested length (-1.000000) is negative!\n"},
      {"beyond the end", TWO_PI + 1.0, RQ::Error::Parameter_outofrange, TWO_PI,
       "Curve::Compute_ParameterFromLength:  Requested length (7.283185) outside computed interval = "
       "[0.6283185, 6.283185]\n"},
      {"just above the end, within tolerance", TWO_PI + 0.25 * tol, RQ::Error::No_errors, TWO_PI, nullptr},
  };
  auto curve = TestArcCurve::Make(Shape(Interval(0.0, TWO_PI)));
  for (Case const& c : cases)
  {
    // A new recorder for each case keeps the message counts separate.
    RQTest::RecordingErrorHandler handler;
    // A value outside the limits, so that a failing case must also write its parameter: the start
    // for a negative length, the end for one too long.
    double parameter = -7.0;
    EXPECT_EQ(curve->Compute_ParameterFromLength(nullptr, tol, c.length, &parameter), c.error) << c.what;
    EXPECT_NEAR(parameter, c.parameter, tol) << c.what;
    auto const warnings = handler.Texts("warning");
    if (c.warning)
    {
      ASSERT_EQ(warnings.size(), 1u) << c.what;
      EXPECT_EQ(warnings[0], c.warning) << c.what;
    }
    else
      EXPECT_TRUE(handler.Messages().empty()) << c.what;
  }

  // Within given limits the length counts from their start.
  double parameter = 0.0;
  Interval const part(1.0, 3.0);
  // At unit speed 1.5 from the start at 1 gives the parameter 1 + 1.5 = 2.5.
  EXPECT_EQ(curve->Compute_ParameterFromLength(&part, tol, 1.5, &parameter), RQ::Error::No_errors);
  EXPECT_NEAR(parameter, 2.5, tol);
}

TEST(Curve, ParameterFromLengthMatchesTheLengthOfAnUnevenCurve)
{
  double const tol = 1e-7;
  // Lift and skew make the speed vary along the curve, so length and parameter are no longer
  // proportional and the search has to find the answer.
  auto curve = TestArcCurve::Make(Shape(Interval(0.0, TWO_PI), 0.8, 0.4));
  double total = 0.0;
  ASSERT_EQ(curve->Compute_Length(nullptr, tol, &total), RQ::Error::No_errors);
  // The fractions run from a short piece near the start to the full length, where the answer sits
  // at the end of the limits.
  for (double fraction : {0.03, 0.37, 0.5, 0.91, 1.0})
  {
    double parameter = 0.0;
    ASSERT_EQ(curve->Compute_ParameterFromLength(nullptr, tol, fraction * total, &parameter), RQ::Error::No_errors) << fraction;
    Interval const piece(0.0, parameter);
    double length = 0.0;
    // A round trip replaces a closed formula: the piece from 0 to the parameter found is measured
    // again and must have the length asked for, within the tolerance of the search.
    curve->Compute_Length(&piece, tol, &length);
    EXPECT_NEAR(length, fraction * total, tol) << fraction;
  }
}

TEST(Curve, ParameterFromLengthRefusesADegenerateFirstTenth)
{
  ArcShape shape = Shape(Interval(0.0, TWO_PI));
  // Just more than a tenth of the limits, 2 PI / 10 = 0.628, so that the first tenth has no length
  // to start the search from.
  shape.stall = 0.7;
  auto curve = TestArcCurve::Make(shape);
  RQTest::RecordingErrorHandler handler;
  double parameter = -1.0;
  EXPECT_EQ(curve->Compute_ParameterFromLength(nullptr, 1e-6, 1.0, &parameter),
            RQ::Error::Interval_too_small);
  // The refusal still writes the output, replacing -1 by the start of the limits.
  EXPECT_EQ(parameter, 0.0);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Curve::Compute_ParameterFromLength:  Limited Test Arc Curve is degenerate!\n");
}

// Measures only pieces that start at the start of the limits; every other piece comes
// back with length 0, so that the bracket can never close on the length asked for.
class StuckLengthCurve : public TestArcCurve
{
public:
  static RQTest::Owned<StuckLengthCurve> Make()
  {
    return RQTest::Owned<StuckLengthCurve>(new StuckLengthCurve(ArcShape()));
  }
  // The search measures through this virtual method, so overriding it is enough to upset the
  // search without touching the code under test.
  RQ::Error Compute_Length(Interval const* limits, double tolerance, double* length) const override
  {
    // Null limits stand for the whole curve and go to the real measurement, as do pieces from
    // exactly 0.
    if (limits && limits->Min() != 0.0)
    {
      *length = 0.0;
      return RQ::Error::No_errors;
    }
    return TestArcCurve::Compute_Length(limits, tolerance, length);
  }

private:
  using TestArcCurve::TestArcCurve;
};

TEST(Curve, ParameterFromLengthGivesUpAfterAThousandSteps)
{
  auto curve = StuckLengthCurve::Make();
  RQTest::RecordingErrorHandler handler;
  double parameter = -1.0;
  // Half a circle is within reach, so the request itself is valid. What fails is the narrowing,
  // since later pieces measure 0 and bring the sum no nearer to PI.
  EXPECT_EQ(curve->Compute_ParameterFromLength(nullptr, 1e-6, PI, &parameter), RQ::Error::Not_converging);
  // Giving up still leaves an estimate in the output. The bounds prove that -1 was overwritten,
  // without fixing a particular value.
  EXPECT_GT(parameter, 0.0);
  EXPECT_LE(parameter, PI);
  auto const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Curve::Compute_ParameterFromLength:  Exceeded maximum iterations!\n");
}

TEST(Curve, ExtensionDefaults)
{
  auto circle = TestArcCurve::Make(Shape(Interval(0.0, TWO_PI)));
  bool clamped = true;
  // The plain default refuses; here reached through the base class's slot.
  EXPECT_EQ(circle->RQ::Curve::Extend(Interval(-1.0, 7.0), false, &clamped), RQ::Error::Invalid_entity);
  EXPECT_FALSE(clamped);

  // Growth by the model size, converted with the average speed (1 here).
  clamped = true;
  // This overload works out the larger interval and then asks the interval form of Extend, where
  // the test curve records the request.
  EXPECT_EQ(circle->Extend(nullptr, nullptr, true, &clamped), RQ::Error::No_errors);
  EXPECT_FALSE(clamped);
  ASSERT_EQ(circle->extendRequests.size(), 1u);
  double const grow = RQ::Tolerance::ModelSize_;
  // The limits [0, 2 PI] grow at both ends, so the lower end becomes negative.
  EXPECT_NEAR(circle->extendRequests[0].Min(), -grow, 1e-9);
  EXPECT_NEAR(circle->extendRequests[0].Max(), TWO_PI + grow, 1e-9);
  // At speed 2 the same length is half the parameter step.
  ArcShape wide = Shape(Interval(0.0, TWO_PI));
  wide.radius = 2.0;
  auto wider = TestArcCurve::Make(wide);
  EXPECT_EQ(wider->Extend(nullptr, nullptr, true, nullptr), RQ::Error::No_errors);
  ASSERT_EQ(wider->extendRequests.size(), 1u);
  EXPECT_NEAR(wider->extendRequests[0].Min(), -grow / 2.0, 1e-9);
  EXPECT_NEAR(wider->extendRequests[0].Max(), TWO_PI + grow / 2.0, 1e-9);

  // A curve of zero length cannot be grown: 2063, and Extend is not asked.
  ArcShape shape;
  shape.radius = 0.0;
  auto dot = TestArcCurve::Make(shape);
  // Converting a length into a parameter step divides by the average speed, which is zero here, so
  // the refusal has to come before any request.
  EXPECT_EQ(dot->Extend(nullptr, nullptr, false, nullptr), RQ::Error::Singular_curve);
  EXPECT_TRUE(dot->extendRequests.empty());
}

TEST(Curve, DefaultsThatNeedTheBSplineLayerReportItsAbsence)
{
  // A precondition of the whole test: with services installed the calls below would not take the
  // path that reports their absence.
  ASSERT_EQ(RQ::BSplineCurveServices::Inquire(), nullptr);
  auto a = TestArcCurve::Make(ArcShape());
  auto b = TestArcCurve::Make(ArcShape());
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::IsectProjPoint> results;
  // A leftover record, to show that the output is emptied even when the call fails.
  results.Append(RQ::IsectProjPoint());
  EXPECT_EQ(a->Intersect_Curve(b.get(), nullptr, nullptr, &results), RQ::Error::Missing_callback);
  EXPECT_EQ(results.Size(), 0);
  RQ::BSplineCurve* copy = nullptr;
  EXPECT_EQ(a->Create_BSplineCopy(nullptr, 0.0, &copy, nullptr, nullptr), RQ::Error::Missing_callback);
  EXPECT_EQ(copy, nullptr);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Curve::Intersect_Curve:  B-spline services are not installed!\n");
  EXPECT_EQ(errors[1], "Curve::Create_BSplineCopy:  B-spline services are not installed!\n");
}

TEST(Curve, LocalDistancesRefuseAnUnsupportedKind)
{
  auto curve = TestArcCurve::Make(ArcShape());
  auto odd = RQTest::TestOddGeometry::Make();
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::IsectProjPoint> results;
  // Seeded so that the size check after the first refusal shows that old results are dropped and
  // not left for the caller to mistake for an answer.
  results.Append(RQ::IsectProjPoint());
  EXPECT_EQ(curve->Compute_LocalMinimumDistances(odd.get(), &results), RQ::Error::Invalid_entity);
  EXPECT_EQ(results.Size(), 0);
  EXPECT_EQ(curve->Compute_LocalExtremeDistances(odd.get(), &results), RQ::Error::Invalid_entity);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  // The text names the method called and the description of the refused class, so the two refusals
  // can be told apart.
  EXPECT_EQ(errors[0], "Curve::Compute_LocalMinimumDistances:  Unsupported entity class Test Odd Geometry\n");
  EXPECT_EQ(errors[1], "Curve::Compute_LocalExtremeDistances:  Unsupported entity class Test Odd Geometry\n");
}

} // namespace
