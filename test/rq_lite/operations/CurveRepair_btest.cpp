// Curve repair of 3-D curves: curves that need nothing, small kinks smoothed, large kinks
// split or warned about, polylines cut only at real bends, knot vectors made C1, pieces
// with a speed ratio above 1000 re-parameterised by arc length, analytic curves turned
// into Bezier-form B-splines; the input left alone after success and failure, failures
// leaving an empty list, and the copy events that carry attributes over.
#include "rq/operations/CurveRepair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurveRepairTestTools.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::BSplineCurve;
using RQ::CharString;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::At;
using RQTest::CopyCounter;
using RQTest::ExpectBezierForm;
using RQTest::KinkedCubic;
using RQTest::LimitsOf;
using RQTest::MaxDistanceAtSameParameters;
using RQTest::Offset;
using RQTest::Owned;
using RQTest::RadiansPerDegree;
using RQTest::RecordingErrorHandler;
using RQTest::Repair;
using RQTest::Repaired;
using RQTest::SplineSnapshot;

namespace
{

// The model size is set through a static call and so outlives a single test. It is put to 1000
// both before and after each test, so that neither an earlier test nor this one leaves a different
// scale behind. The B-spline services are installed here because some tests start from a plain
// line, before a B-spline has been made.
class CurveRepairTest : public testing::Test
{
protected:
  void SetUp() override
  {
    RQ::Tolerance::SetModelSize(1000.0);
    RQ::BSplineServices::Install();
  }
  void TearDown() override { RQ::Tolerance::SetModelSize(1000.0); }
};

// A cubic with one simple interior knot (so C2 there) whose speed grows from 0.003 at the
// start to 15 at the end.
BSplineCurve* WildSpeedCubic()
{
  // The end speeds follow from the control polygon. At the start it is 3 * 0.001 / 1 = 0.003, at
  // the end 3 * |(5, -1, 0)| / 1 = 15.3, a ratio of about 5100. The interior knot 1 occurs once,
  // which keeps a cubic C2 there.
  return RQTest::Spline(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                        {Vector3D(0, 0, 0), Vector3D(0.001, 0, 0), Vector3D(1, 1, 0), Vector3D(5, 1, 0),
                         Vector3D(10, 0, 0)});
}

// A degree-1 polyline of unit segments with the given headings (degrees), knots 0 to n.
BSplineCurve* Polyline(std::vector<double> const& headings)
{
  // Needs at least one heading. With n headings there are n + 1 points and n + 3 knots, as degree
  // 1 requires: {0, 20, 40} gives four points and the knots 0, 0, 1, 2, 3, 3.
  std::vector<Vector3D> points = {Vector3D(0, 0, 0)};
  for (double heading : headings)
  {
    // Headings are absolute directions, not turns, so the bend at knot i is the difference between
    // headings i and i - 1.
    double const a = heading * RadiansPerDegree;
    points.push_back(Offset(points.back(), 1.0, Vector3D(std::cos(a), std::sin(a), 0)));
  }
  std::vector<double> clamped = {0, 0};
  for (std::size_t i = 1; i < headings.size(); ++i)
    clamped.push_back(static_cast<double>(i));
  clamped.push_back(static_cast<double>(headings.size()));
  clamped.push_back(static_cast<double>(headings.size()));
  return RQTest::Spline(1, clamped, points);
}

// Two quadratic pieces meeting at a right-angled corner. On the first, [0, 1], the speed
// runs from 2/64 at the start to `ratio` times that at the end (turning through 90
// degrees); the second, [1, 2], goes on at that end speed, so that the joint needs no
// rescaling of the knots. Every speed is an exact binary fraction for a ratio of 1000.
BSplineCurve* SpeedRatioCurve(double ratio, bool parameterSpace = false)
{
  // For a ratio of 1000 the long control polygon legs measure 1000 / 64 = 15.625. The first piece
  // ends heading along y and the second starts along x at the same speed 2 * ratio / 64. The joint
  // is therefore a pure 90 degree kink, and splitting there isolates the first piece with its
  // uneven speed.
  Vector3D const p1(1.0 / 64, 0, 0), p2(1.0 / 64, ratio / 64, 0);
  Vector3D const d(ratio / 64, 0, 0);
  return RQTest::Spline(2, {0, 0, 0, 1, 1, 2, 2, 2},
                        {Vector3D(0, 0, 0), p1, p2, Offset(p2, 1.0, d), Offset(p2, 2.0, d)}, parameterSpace);
}

// The count starts at -1, so an inquiry that fails without writing it cannot be mistaken for a
// curve without breaks.
int C1Breaks(BSplineCurve const* curve)
{
  int count = -1;
  EXPECT_EQ(curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr), Error::No_errors);
  return count;
}

// Compares prefixes because many messages end in measured values, such as a deflection, that the
// tests do not fix. A text shorter than the prefix does not match, and an empty list gives false.
bool HasTextStarting(std::vector<std::string> const& texts, std::string const& start)
{
  for (std::string const& text : texts)
    if (text.compare(0, start.size(), start) == 0)
      return true;
  return false;
}

Owned<RQ::Line> MakeLine(Vector3D const& start, Vector3D const& end)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

} // namespace

// Checks that the trigger for any repair is a C1 break and not uneven speed. An empty result list
// together with No_errors means that the input can be used as it is, so a caller must not read an
// empty list as a failure.
TEST_F(CurveRepairTest, ACurveWithoutC1BreaksNeedsNothingWhateverItsSpeed)
{
  Owned<BSplineCurve> cubic(WildSpeedCubic());
  // The speed really varies by more than the re-parameterisation's factor.
  Vector3D p, start, end;
  cubic->Evaluate_Derivative(0.0, p, start);
  cubic->Evaluate_Derivative(2.0, p, end);
  // Guards the test's own premise: if the cubic were tamer, the empty results below would prove
  // nothing about the factor of 1000.
  ASSERT_GT(end.Magnitude() / start.Magnitude(), 1000.0);
  auto line = MakeLine(Vector3D(0, 0, 0), Vector3D(3, 4, 0));

  struct Case
  {
    RQ::Curve const* curve;
    int options;
  };
  // The cubic is tried under 7 too, since it is a B-spline already and has nothing to convert. The
  // line is left out under 7 because that option does convert it, as a later test shows.
  Case const cases[] = {{cubic.get(), 2}, {cubic.get(), 4}, {cubic.get(), 6}, {cubic.get(), 7},
                        {line.get(), 2},  {line.get(), 4},  {line.get(), 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.curve->Inquire_Description() << " options " << c.options);
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(c.curve, c.options);
    EXPECT_EQ(repaired.error, Error::No_errors);
    EXPECT_EQ(repaired.size(), 0u);
    EXPECT_TRUE(handler.Texts("warning").empty());
  }
}

// A kink of up to one degree is removed by changing the shape slightly, whether option 2, 4 or
// both are given. The result is one curve over the old limits, and splitting is not used even
// where option 4 would allow it.
TEST_F(CurveRepairTest, AKinkOfHalfADegreeIsSmoothedIntoOneC1Curve)
{
  Owned<BSplineCurve> kinked(KinkedCubic(0.5));
  ASSERT_EQ(C1Breaks(kinked.get()), 1);
  for (int options : {2, 4, 6})
  {
    SCOPED_TRACE(options);
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(kinked.get(), options);
    ASSERT_EQ(repaired.error, Error::No_errors);
    ASSERT_EQ(repaired.size(), 1u);
    ExpectBezierForm(repaired);
    BSplineCurve const* const smooth = BSplineCurve::Downcast(repaired[0]);
    // Needed although ExpectBezierForm has looked at the curve: a fatal assertion inside a helper
    // ends just the helper, and this test would go on to use a null pointer.
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(C1Breaks(smooth), 0);
    EXPECT_EQ(LimitsOf(smooth), Interval(0, 2));
    // Smoothing moves the curve, so the bound is loose compared with the 1e-12 used where a repair
    // must keep the shape. The parameters still correspond, because the limits stay [0, 2].
    EXPECT_LT(MaxDistanceAtSameParameters(kinked.get(), smooth), 0.01);
    EXPECT_TRUE(HasTextStarting(handler.Texts("info"), "Smoothed B-spline Curve (deg = 3) at 1 small G1 "
                                                       "discontinuities!!\n     - Max bend angle = 0.500 degrees\n"
                                                       "     - Max deflection = "));
    EXPECT_TRUE(handler.Texts("warning").empty());
  }
}

// Above one degree the shape is kept exactly. With option 4 the curve is cut at the kink and an
// info message tells of it; with option 2 alone it stays whole, kink included, and a warning says
// so.
TEST_F(CurveRepairTest, AKinkAboveOneDegreeIsSplitOnlyWhenSplittingIsAsked)
{
  struct Case
  {
    double angle;
    int options;
    std::size_t pieces;
  };
  // Only kinks of at most one degree are smoothed: one of two degrees stays, as one of 30.
  for (Case const c : {Case{30.0, 4, 2}, Case{30.0, 6, 2}, Case{30.0, 2, 1}, Case{2.0, 4, 2}, Case{2.0, 2, 1}})
  {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees, options " << c.options);
    Owned<BSplineCurve> kinked(KinkedCubic(c.angle));
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(kinked.get(), c.options);
    ASSERT_EQ(repaired.error, Error::No_errors);
    ASSERT_EQ(repaired.size(), c.pieces);
    ExpectBezierForm(repaired);
    // The piece has to be the first argument, since the sampling runs over the first curve's
    // limits. The other way round the piece would be evaluated outside its own range.
    for (std::size_t i = 0; i < repaired.size(); ++i)
      EXPECT_LT(MaxDistanceAtSameParameters(repaired[i], kinked.get()), 1e-12) << i;
    EXPECT_FALSE(HasTextStarting(handler.Texts("info"), "Smoothed"));
    std::vector<std::string> const warnings = handler.Texts("warning");
    // Gives for example "30.000 degrees" and a line break. The temporary string lives to the end
    // of the statement, long enough for std::string to copy its characters.
    std::string const angle = CharString::Sprintf("%5.3f degrees\n", c.angle).ConstData();
    if (c.pieces == 2)
    {
      // Two C1 pieces meeting at the kink and covering the curve's range.
      EXPECT_EQ(LimitsOf(repaired[0]), Interval(0, 1));
      EXPECT_EQ(LimitsOf(repaired[1]), Interval(1, 2));
      EXPECT_LT(At(repaired[0], 1.0).Distance(Vector3D(3, 0, 0)), 1e-12);
      EXPECT_LT(At(repaired[1], 1.0).Distance(Vector3D(3, 0, 0)), 1e-12);
      for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(C1Breaks(BSplineCurve::Downcast(repaired[i])), 0) << i;
      EXPECT_TRUE(warnings.empty());
      EXPECT_TRUE(HasTextStarting(handler.Texts("info"), "Split B-spline Curve (deg = 3) at 1 large G1 "
                                                         "discontinuities!!\n     - Max bend angle = " +
                                                             angle));
    }
    else
    {
      EXPECT_EQ(LimitsOf(repaired[0]), Interval(0, 2));
      ASSERT_EQ(warnings.size(), 1u);
      // The whole text is compared, not just its start, because it holds no value that depends on
      // the computation's accuracy.
      EXPECT_EQ(warnings[0], "B-spline Curve (deg = 3) still contains 1 large G1 discontinuities!!\n"
                             "     - Max bend angle = " +
                                 angle);
    }
  }
}

// For degree 1 the limit for a cut is ten degrees instead of one, so that a finely faceted
// polyline does not fall apart into its segments. The bend of 9.5 degrees lies just below the
// limit and stays.
TEST_F(CurveRepairTest, APolylineIsCutOnlyAtBendsOfTenDegreesOrMore)
{
  // Bends of 0.5, 5, 15, 9.5 and 45 degrees at the knots 1 to 5.
  Owned<BSplineCurve> polyline(Polyline({0.0, 0.5, 5.5, 20.5, 30.0, 75.0}));
  ASSERT_EQ(C1Breaks(polyline.get()), 5);
  RecordingErrorHandler handler;
  Repaired const cut = Repair(polyline.get(), 4);
  ASSERT_EQ(cut.error, Error::No_errors);
  ASSERT_EQ(cut.size(), 3u);
  ExpectBezierForm(cut);
  // The cuts fall at knot 3 (15 degrees) and knot 5 (45 degrees). The first piece keeps the bends
  // at knots 1 and 2, the second the one at knot 4, and the last has none, which gives the counts
  // 2, 1 and 0.
  Interval const expected[3] = {Interval(0, 3), Interval(3, 5), Interval(5, 6)};
  int const smallBends[3] = {2, 1, 0};
  for (std::size_t i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(LimitsOf(cut[i]), expected[i]);
    EXPECT_LT(MaxDistanceAtSameParameters(cut[i], polyline.get()), 1e-12);
    // A degree-1 curve is never smoothed: the small bends stay in the pieces.
    EXPECT_EQ(C1Breaks(BSplineCurve::Downcast(cut[i])), smallBends[i]);
  }
  EXPECT_FALSE(HasTextStarting(handler.Texts("info"), "Smoothed"));
  EXPECT_TRUE(HasTextStarting(handler.Texts("info"), "Split B-spline Curve (deg = 1) at 2 large G1 "
                                                     "discontinuities!!\n     - Max bend angle = 45.000 degrees\n"));

  // The single warning expected below has to come from the second run, so the messages of the
  // first are dropped.
  handler.Forget();
  Repaired const whole = Repair(polyline.get(), 2);
  ASSERT_EQ(whole.error, Error::No_errors);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(LimitsOf(whole[0]), Interval(0, 6));
  std::vector<std::string> const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "B-spline Curve (deg = 1) still contains 2 large G1 discontinuities!!\n"
                         "     - Max bend angle = 45.000 degrees\n");
}

// A C1 break need not be a kink. Here the speed jumps from 3 to 6 while the direction stays, so a
// new knot spacing alone makes the curve C1, with no cut and no change of shape.
TEST_F(CurveRepairTest, AKnotVectorIsRescaledWhereTheTangentsAreParallel)
{
  // Straight through the joint, twice as fast after it.
  Owned<BSplineCurve> uneven(KinkedCubic(0.0, false, 2.0));
  ASSERT_EQ(C1Breaks(uneven.get()), 1);
  RecordingErrorHandler handler;
  Repaired const repaired = Repair(uneven.get(), 4);
  ASSERT_EQ(repaired.error, Error::No_errors);
  ASSERT_EQ(repaired.size(), 1u);
  ExpectBezierForm(repaired);
  BSplineCurve const* const c1 = BSplineCurve::Downcast(repaired[0]);
  EXPECT_EQ(C1Breaks(c1), 0);
  // The limits are read back because rescaling the knots may move them away from [0, 2]. For the
  // same reason just the end points are compared, not points at equal parameters: the second piece
  // runs from x = 3 to 3 + 3 * 2 = 9.
  Interval const limits = LimitsOf(c1);
  EXPECT_LT(At(c1, limits.Min()).Distance(Vector3D(0, 0, 0)), 1e-12);
  EXPECT_LT(At(c1, limits.Max()).Distance(Vector3D(9, 0, 0)), 1e-12);
  EXPECT_TRUE(HasTextStarting(handler.Texts("info"), "Modified B-spline Curve (deg = 3) knot vector to be C1!!\n\t- "
                                                     "Orig Limits = "));
}

// The limit is exclusive: a ratio of exactly 1000 is kept and 1000.001 is replaced. The
// right-angled corner is cut first in both cases, after which each piece is judged by itself.
TEST_F(CurveRepairTest, APieceWhoseSpeedVariesByMoreThanAThousandIsParameterisedByArcLength)
{
  struct Case
  {
    double ratio;
    bool replaced;
  };
  for (Case const c : {Case{1000.0, false}, Case{1000.001, true}})
  {
    SCOPED_TRACE(c.ratio);
    Owned<BSplineCurve> curve(SpeedRatioCurve(c.ratio));
    // The probes store the counter's address, so the counter has to stay alive and in place during
    // every repair that copies the curve.
    CopyCounter counter;
    counter.Follow(curve.get());
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(curve.get(), 4);
    ASSERT_EQ(repaired.error, Error::No_errors);
    ASSERT_EQ(repaired.size(), 2u);
    ExpectBezierForm(repaired);
    // The second piece keeps its parameterisation in both cases.
    EXPECT_EQ(LimitsOf(repaired[1]), Interval(1, 2));
    EXPECT_LT(MaxDistanceAtSameParameters(repaired[1], curve.get()), 1e-12);
    bool const replacing =
        HasTextStarting(handler.Texts("info"), "Replacing B-spline Curve with 1 intervals with arc-length parameterized ");
    EXPECT_EQ(replacing, c.replaced);
    // The summaries of the piece, of the arc-length map and of the new piece.
    std::vector<std::string> const info = handler.Texts("info");
    EXPECT_EQ(HasTextStarting(info, "### Derivative magnitudes for B-spline Curve:\n\tRange = "), c.replaced);
    EXPECT_EQ(HasTextStarting(info, "### Derivative magnitudes for Curve Parameter Space Curve:\n\tRange = "),
              c.replaced);
    EXPECT_EQ(HasTextStarting(info, "### Derivative magnitudes for NEW B-spline Curve:\n\tRange = "), c.replaced);
    // The cut alone raises no derived copy event on the input. The one event comes with the
    // arc-length curve that replaces the first piece.
    EXPECT_EQ(counter.derived, c.replaced ? 1 : 0);
    if (!c.replaced)
    {
      EXPECT_EQ(LimitsOf(repaired[0]), Interval(0, 1));
      EXPECT_LT(MaxDistanceAtSameParameters(repaired[0], curve.get()), 1e-12);
      continue;
    }
    // The first piece: the same shape, its parameter running over the arc length with
    // a speed near 1 throughout.
    Interval const first(0, 1);
    // The new upper limit has to equal this length. For the ratio used here the piece is almost a
    // straight run of 1000.001 / 64, so its range grows from [0, 1] to about [0, 15.6].
    double length = 0.0;
    ASSERT_EQ(curve->Compute_Length(&first, 1e-12, &length), Error::No_errors);
    Interval const limits = LimitsOf(repaired[0]);
    EXPECT_NEAR(limits.Min(), 0.0, 1e-9);
    EXPECT_NEAR(limits.Max(), length, 1e-6 * length);
    double worst = 0.0, slowest = 2.0, fastest = 0.0;
    for (int i = 0; i <= 1000; ++i)
    {
      Vector3D point, derivative;
      repaired[0]->Evaluate_Derivative(limits.Interpolate(i / 1000.0), point, derivative);
      slowest = std::min(slowest, derivative.Magnitude());
      fastest = std::max(fastest, derivative.Magnitude());
      RQ::IsectProjPoint nearest;
      // The new piece has other parameters than the input, so equal parameters no longer name
      // equal points. Each sample is projected onto the input curve instead, and its distance is
      // taken.
      ASSERT_EQ(curve->Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest), Error::No_errors);
      worst = std::max(worst, nearest.distance);
    }
    // The arc-length piece is an approximation, so both its distance from the input and its speed
    // are held to bounds rather than to exact values.
    EXPECT_LT(worst, 1e-4);
    EXPECT_GT(slowest, 0.8);
    EXPECT_LT(fastest, 1.25);
    // The first piece was fitted anew and the second was not, so the ends at the corner meet only
    // within a tolerance.
    EXPECT_LT(At(repaired[0], limits.Max()).Distance(At(repaired[1], 1.0)), 1e-3);
  }
}

// The option for conversion makes a result even for a curve with no break. The copy keeps the
// line's limits and parameterisation, and the single derived event is what lets the line's
// attributes follow.
TEST_F(CurveRepairTest, AStraightLineUnderOptionSevenIsOneBezierBSpline)
{
  auto line = MakeLine(Vector3D(1, 2, 3), Vector3D(4, 6, 3));
  CopyCounter counter;
  counter.Follow(line.get());
  Repaired const repaired = Repair(line.get(), 7);
  ASSERT_EQ(repaired.error, Error::No_errors);
  ASSERT_EQ(repaired.size(), 1u);
  ExpectBezierForm(repaired);
  ASSERT_NE(BSplineCurve::Downcast(repaired[0]), nullptr);
  EXPECT_EQ(LimitsOf(repaired[0]), LimitsOf(line.get()));
  EXPECT_LT(MaxDistanceAtSameParameters(repaired[0], line.get()), 1e-12);
  EXPECT_EQ(counter.derived, 1);
  // Without option 1 the line is left alone.
  EXPECT_EQ(Repair(line.get(), 6).size(), 0u);
}

TEST_F(CurveRepairTest, TheInputIsUnchangedAfterSuccessAndFailure)
{
  struct Case
  {
    char const* what;
    // Lambdas without captures convert to this plain function pointer, so each case can build its
    // own fresh curve.
    BSplineCurve* (*make)();
    int options;
    std::size_t pieces;
  };
  Case const cases[] = {
      {"smoothed", [] { return KinkedCubic(0.5); }, 2, 1},
      {"split", [] { return KinkedCubic(30.0); }, 4, 2},
      {"re-parameterised", [] { return SpeedRatioCurve(2000.0); }, 4, 2},
      {"cut polyline", [] { return Polyline({0.0, 20.0, 40.0}); }, 6, 3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Owned<BSplineCurve> curve(c.make());
    SplineSnapshot const before(curve.get());
    Repaired const repaired = Repair(curve.get(), c.options);
    EXPECT_EQ(repaired.error, Error::No_errors);
    EXPECT_EQ(repaired.size(), c.pieces);
    EXPECT_TRUE(SplineSnapshot(curve.get()) == before);
    // The results are in Bezier form while the input is not flagged so, which shows that the
    // conversion worked on a copy.
    EXPECT_FALSE(curve->bsplineData.bezierForm);

    // A copy event that the curve's attribute refuses fails the repair.
    CopyCounter refusing;
    // The answer must be set before Follow, which copies it into the probe it creates. Set
    // afterwards, it would not reach the probe on the curve and the repair would not be refused.
    refusing.answer = Error::Invalid_specification;
    refusing.Follow(curve.get());
    Repaired const failed = Repair(curve.get(), c.options);
    EXPECT_NE(failed.error, Error::No_errors);
    // Pieces finished before the refusal must not be handed out, so a caller never receives part
    // of a result.
    EXPECT_EQ(failed.size(), 0u);
    EXPECT_TRUE(SplineSnapshot(curve.get()) == before);
  }
}

// The derived count of 1 shows that the conversion got as far as announcing its copy, so the
// failure comes from the refusal and not from an earlier step.
TEST_F(CurveRepairTest, AFailedConversionLeavesTheListEmpty)
{
  auto line = MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0));
  CopyCounter refusing;
  refusing.answer = Error::Invalid_specification;
  refusing.Follow(line.get());
  // The B-spline copy is made, its copy event refused: the copy does not survive.
  Repaired const failed = Repair(line.get(), 7);
  EXPECT_EQ(failed.error, Error::Invalid_specification);
  EXPECT_EQ(failed.size(), 0u);
  EXPECT_EQ(refusing.derived, 1);
}

// A curve of the first list survives if it occurs anywhere in the second, whatever its position
// there. Here 0 and 2 are kept and 1 is deleted. Its slot becomes null instead of closing up, so
// the indices of the others stay valid.
TEST_F(CurveRepairTest, ReplacedCurvesAreDeletedAndTheirSlotsEmptied)
{
  bool gone[3] = {false, false, false};
  RQ::EntityList<RQ::Curve> curves, kept;
  for (int i = 0; i < 3; ++i)
  {
    // Ownership is released because the call under test may delete the line. The survivors are
    // deleted by hand at the end.
    RQ::Curve* const line = MakeLine(Vector3D(i, 0, 0), Vector3D(i, 1, 0)).release();
    RQTest::ProbeAttribute::Create(line)->destroyed = &gone[i];
    curves.Append(line);
  }
  // This line is in the kept list but not among the candidates. It must not disturb the matching,
  // and it still belongs to the test.
  Owned<RQ::Line> other = MakeLine(Vector3D(0, 0, 1), Vector3D(1, 0, 1));
  kept.Append(curves[2]);
  kept.Append(other.get());
  kept.Append(curves[0]);
  EXPECT_EQ(CurveRepair::Delete_ReplacedCurves(curves, kept), Error::No_errors);
  ASSERT_EQ(curves.Size(), 3);
  EXPECT_FALSE(gone[0]);
  EXPECT_TRUE(gone[1]);
  EXPECT_FALSE(gone[2]);
  EXPECT_EQ(curves[1], nullptr);
  curves[0]->Delete();
  curves[2]->Delete();
}

// Even a join with nothing to do makes a new curve, so the caller can delete the result without
// touching its input.
TEST_F(CurveRepairTest, JoiningOneCurveGivesACopy)
{
  Owned<BSplineCurve> curve(KinkedCubic(30.0));
  RQ::EntityList<BSplineCurve> one;
  one.Append(curve.get());
  BSplineCurve* joined = nullptr;
  ASSERT_EQ(CurveRepair::BSplineCurves_Create_BSplineCurve(&one, &joined), Error::No_errors);
  ASSERT_NE(joined, nullptr);
  Owned<BSplineCurve> owned(joined);
  EXPECT_NE(joined, curve.get());
  EXPECT_TRUE(SplineSnapshot(joined) == SplineSnapshot(curve.get()));
}

TEST_F(CurveRepairTest, JoiningThePiecesOfASplitGivesTheOriginalShape)
{
  Owned<BSplineCurve> original(Polyline({0.0, 20.0, 40.0, 60.0, 80.0}));
  // Split shortens the curve it is called on, so the work is done on a copy and the original
  // remains for the comparison.
  Owned<BSplineCurve> first(BSplineCurve::Downcast(original->Copy(false)));
  BSplineCurve *second = nullptr, *third = nullptr;
  // One cut lies inside a segment and the other on a knot. Starting from [0, 5], the first split
  // leaves [0, 1.5] and [1.5, 5], and the second turns the latter into [1.5, 3] and [3, 5].
  ASSERT_EQ(first->Split(1.5, &second), Error::No_errors);
  Owned<BSplineCurve> ownedSecond(second);
  ASSERT_EQ(second->Split(3.0, &third), Error::No_errors);
  Owned<BSplineCurve> ownedThird(third);
  RQ::EntityList<BSplineCurve> pieces;
  for (BSplineCurve* piece : {first.get(), second, third})
    pieces.Append(piece);
  // Taken after the second split, which changes this piece too. From here on just the join could
  // alter it.
  SplineSnapshot const secondBefore(second);

  BSplineCurve* joined = nullptr;
  ASSERT_EQ(CurveRepair::BSplineCurves_Create_BSplineCurve(&pieces, &joined), Error::No_errors);
  ASSERT_NE(joined, nullptr);
  Owned<BSplineCurve> owned(joined);
  EXPECT_EQ(LimitsOf(joined), LimitsOf(original.get()));
  EXPECT_LT(MaxDistanceAtSameParameters(original.get(), joined), 1e-12);
  EXPECT_TRUE(SplineSnapshot(second) == secondBefore);
}

// The two curves do not fit together: the cubic ends near (5.6, 1.5, 0), while the line starts at
// the origin and has degree 1. The join has by then copied the cubic, and that copy has to be
// deleted on the way out.
TEST_F(CurveRepairTest, AFailingJoinGivesNullAndLeavesNoPartialCurve)
{
  Owned<BSplineCurve> cubic(KinkedCubic(30.0));
  Owned<BSplineCurve> line(Polyline({0.0}));
  // Watch the copy that the join starts from.
  bool copyGone = false;
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(cubic.get());
  // When the cubic is copied, the copy gets a probe of its own that sets the flag once the copy is
  // destroyed. This is how the test sees a curve that is never returned to it.
  probe->onCopy = [&copyGone](RQ::CopyEvent const* event) {
    RQTest::ProbeAttribute::Create(event->Inquire_NewEntity())->destroyed = &copyGone;
  };
  RQ::EntityList<BSplineCurve> pieces;
  pieces.Append(cubic.get());
  pieces.Append(line.get());
  RecordingErrorHandler handler;
  // Starts as a valid pointer so that the null found afterwards must have been written by the
  // failing join.
  BSplineCurve* joined = cubic.get();
  EXPECT_EQ(CurveRepair::BSplineCurves_Create_BSplineCurve(&pieces, &joined), Error::Invalid_entity);
  EXPECT_EQ(joined, nullptr);
  EXPECT_TRUE(copyGone);

  // An empty list is refused with a different error from curves that cannot be joined, which lets
  // a caller tell the two apart.
  RQ::EntityList<BSplineCurve> none;
  EXPECT_EQ(CurveRepair::BSplineCurves_Create_BSplineCurve(&none, &joined), Error::Invalid_specification);
  EXPECT_EQ(joined, nullptr);
}

// --- Curves in a surface's parameter space --------------------------------------------------

namespace
{

// The folded sheet z = 0.1 max(0, u - 0.25) + 0.4 max(0, u - 0.5) over the unit square,
// Bezier pieces of the degree in u (linear in v) broken at u = 0.25 and u = 0.5 with bends
// of atan 0.1 = 5.7 and atan 0.5 - atan 0.1 = 20.9 degrees.
RQ::BSplineSurface* FoldedSheet(int degreeU)
{
  // Four breaks make three pieces, with 3 * degreeU + 1 rows of control points in which
  // neighbouring pieces share a row. The slopes in u are 0, 0.1 and 0.5, which give the two bends.
  double const uBreaks[4] = {0.0, 0.25, 0.5, 1.0};
  RQ::BSplineSurface* patch = nullptr;
  EXPECT_EQ(RQ::BSplineSurface::Create_Bezier(&patch, 4, 2, degreeU, 1, 3, false), Error::No_errors);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 0, uBreaks[i]), Error::No_errors);
  for (int j = 0; j < 2; ++j)
    EXPECT_EQ(patch->bsplineData.Assign_Knot(j, 1, j), Error::No_errors);
  for (int i = 0; i <= 3 * degreeU; ++i)
    for (int j = 0; j < 2; ++j)
    {
      // The last row would fall into a fourth piece, hence the limit of 2. For degree 2, i = 6
      // gives piece 2, f = 1 and u = 1, while i = 3 gives piece 1, f = 0.5 and u = 0.375. Evenly
      // spaced rows keep each piece flat at either degree.
      int const piece = std::min(i / degreeU, 2);
      double const f = static_cast<double>(i - piece * degreeU) / degreeU;
      double const u = (1.0 - f) * uBreaks[piece] + f * uBreaks[piece + 1];
      double const xyz[3] = {u, static_cast<double>(j), 0.1 * std::max(0.0, u - 0.25) + 0.4 * std::max(0.0, u - 0.5)};
      EXPECT_EQ(patch->bsplineData.Assign_ControlPoint(i, j, xyz), Error::No_errors);
    }
  return patch;
}

// The flat bilinear sheet (4u, v, 0) over the unit square.
RQ::BSplineSurface* StretchedSheet()
{
  RQ::BSplineSurface* patch = nullptr;
  EXPECT_EQ(RQ::BSplineSurface::Create_Bezier(&patch, 2, 2, 1, 1, 3, false), Error::No_errors);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 0, i), Error::No_errors);
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 1, i), Error::No_errors);
  }
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
    {
      // A step in u covers four times its length in space and a step in v just its own length. The
      // tolerance test relies on this difference.
      double const xyz[3] = {4.0 * i, static_cast<double>(j), 0.0};
      EXPECT_EQ(patch->bsplineData.Assign_ControlPoint(i, j, xyz), Error::No_errors);
    }
  return patch;
}

RQ::Plane* XYPlane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

// A p-curve on the surface (kept alive by the test) taking the 2-D B-spline.
Owned<RQ::PSpaceCurve> OnSurface(BSplineCurve* pspace, RQ::Surface const* surface)
{
  // The p-curve takes over the 2-D B-spline, so callers pass a bare pointer and must not own or
  // delete it as well.
  RQ::PSpaceCurve* curve = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create(pspace, surface, &curve), Error::No_errors);
  return Owned<RQ::PSpaceCurve>(curve);
}

// The 2-D segment from a to b over [0, 1].
BSplineCurve* Segment(RQ::Vector2D const& a, RQ::Vector2D const& b)
{
  return RQTest::Spline(1, {0, 0, 1, 1}, {Vector3D(a.U(), a.V(), 0), Vector3D(b.U(), b.V(), 0)}, true);
}

// The curve has to be a p-curve, since the result of the downcast is used without a check.
RQ::Vector2D SurfaceParameter(RQ::Curve const* curve, RQ::Surface const* surface, double t)
{
  RQ::Vector2D uv;
  EXPECT_EQ(RQ::PSpaceCurve::Downcast(curve)->Evaluate_SurfaceParameter(surface, t, uv), Error::No_errors);
  return uv;
}

} // namespace

TEST_F(CurveRepairTest, APCurveOnAFacetedSurfaceIsCutOnlyWhereItCrossesABendOfTenDegrees)
{
  RQ::BindingEntityReference<RQ::Surface> folded(FoldedSheet(1));
  RQ::BindingEntityReference<RQ::Surface> plane(XYPlane());
  // Across both bends: at t = 0.1875 (5.7 degrees) and t = 0.5 (20.9 degrees).
  auto onFolded = OnSurface(Segment(RQ::Vector2D(0.1, 0.5), RQ::Vector2D(0.9, 0.5)), folded.Get());
  auto onPlane = OnSurface(Segment(RQ::Vector2D(0.1, 0.5), RQ::Vector2D(0.9, 0.5)), plane.Get());
  // The message counts one crossing and not two, as the small fold is left out of the count.
  std::string const crossing = std::string("CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities:  Parameter "
                                           "Space Curve crosses 1 G1 discontinuities in ") +
                               folded->Inquire_Description() + "!!\n";
  CopyCounter counter;
  counter.Follow(onFolded.get());
  counter.Follow(onPlane.get());
  // The pieces are cut from copies: the input's own 2-D B-spline stays as it was.
  SplineSnapshot const before(RQTest::CarriedBSpline(onFolded.get()));
  struct Case
  {
    RQ::PSpaceCurve const* curve;
    int options;
    std::size_t pieces;
  };
  for (Case const c : {Case{onFolded.get(), 4, 2}, Case{onFolded.get(), 6, 2}, Case{onFolded.get(), 2, 0},
                       Case{onPlane.get(), 4, 0}})
  {
    SCOPED_TRACE(testing::Message() << c.curve->Inquire_Description() << " options " << c.options
                                    << (c.curve == onPlane.get() ? " on the plane" : " on the folded sheet"));
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(c.curve, c.options);
    ASSERT_EQ(repaired.error, Error::No_errors);
    ASSERT_EQ(repaired.size(), c.pieces);
    ExpectBezierForm(repaired);
    // The counter is not reset between the cases, so this also shows that none of the earlier runs
    // raised a derived event.
    EXPECT_EQ(counter.derived, 0);
    EXPECT_EQ(HasTextStarting(handler.Texts("info"), crossing), c.pieces == 2);
    EXPECT_TRUE(SplineSnapshot(RQTest::CarriedBSpline(onFolded.get())) == before);
    if (c.pieces == 0)
      continue;
    EXPECT_EQ(LimitsOf(repaired[0]), Interval(0, 0.5));
    EXPECT_EQ(LimitsOf(repaired[1]), Interval(0.5, 1));
    EXPECT_LT(SurfaceParameter(repaired[0], folded.Get(), 0.5).Distance(RQ::Vector2D(0.5, 0.5)), 1e-12);
    EXPECT_LT(SurfaceParameter(repaired[1], folded.Get(), 0.5).Distance(RQ::Vector2D(0.5, 0.5)), 1e-12);
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_LT(MaxDistanceAtSameParameters(repaired[i], c.curve), 1e-12) << i;
  }

  // The split on its own gives the same two pieces.
  RQ::EntityList<RQ::PSpaceCurve> pieces;
  ASSERT_EQ(CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities(onFolded.get(), &pieces), Error::No_errors);
  ASSERT_EQ(pieces.Size(), 2);
  Owned<RQ::PSpaceCurve> first(pieces[0]), second(pieces[1]);
  EXPECT_EQ(LimitsOf(first.get()), Interval(0, 0.5));
  EXPECT_EQ(LimitsOf(second.get()), Interval(0.5, 1));
  EXPECT_TRUE(SplineSnapshot(RQTest::CarriedBSpline(onFolded.get())) == before);
  // The list still holds the two pieces from the first call, so a size of 0 shows that the call
  // empties it even when there is nothing to split. The pieces themselves belong to the two owners
  // above.
  ASSERT_EQ(CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities(onPlane.get(), &pieces), Error::No_errors);
  EXPECT_EQ(pieces.Size(), 0);
}

// The ten degree allowance is for faceted surfaces of degree 1. With degree 2 in u the same
// geometry gives three pieces, cut at t = 0.1875 and t = 0.5.
TEST_F(CurveRepairTest, APCurveOnASmoothlyPiecedSurfaceIsCutAtEveryBendItCrosses)
{
  // The same fold in quadratic pieces: every crossing counts, the bend of 5.7 degrees too.
  RQ::BindingEntityReference<RQ::Surface> folded(FoldedSheet(2));
  auto curve = OnSurface(Segment(RQ::Vector2D(0.1, 0.5), RQ::Vector2D(0.9, 0.5)), folded.Get());
  Repaired const repaired = Repair(curve.get(), 4);
  ASSERT_EQ(repaired.error, Error::No_errors);
  ASSERT_EQ(repaired.size(), 3u);
  ExpectBezierForm(repaired);
  EXPECT_NEAR(LimitsOf(repaired[0]).Max(), 0.1875, 1e-9);
  EXPECT_NEAR(LimitsOf(repaired[1]).Max(), 0.5, 1e-9);
  EXPECT_EQ(LimitsOf(repaired[2]).Max(), 1.0);
}

// On this plane the parameters are plain x and y lengths, so the 2-D curves behave like their 3-D
// counterparts in the tests above. The results must be new p-curves on the same surface, each with
// a 2-D B-spline other than the input's.
TEST_F(CurveRepairTest, APCurveIsConditionedInItsParameterSpaceAndStaysOnItsSurface)
{
  RQ::BindingEntityReference<RQ::Surface> plane(XYPlane());
  struct Case
  {
    char const* what;
    BSplineCurve* (*make)();
    int options;
    std::size_t pieces;
    bool reparameterized;
  };
  Case const cases[] = {
      {"split at the kink", [] { return KinkedCubic(30.0, true); }, 4, 2, false},
      {"kept whole with its kink", [] { return KinkedCubic(30.0, true); }, 2, 1, false},
      {"split and re-parameterised", [] { return SpeedRatioCurve(2000.0, true); }, 4, 2, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    BSplineCurve* const pspace = c.make();
    // The bare pointer stays usable for the later comparisons because the p-curve that takes the
    // B-spline lives to the end of the loop body.
    SplineSnapshot const before(pspace);
    auto curve = OnSurface(pspace, plane.Get());
    CopyCounter counter;
    counter.Follow(curve.get());
    RecordingErrorHandler handler;
    Repaired const repaired = Repair(curve.get(), c.options);
    ASSERT_EQ(repaired.error, Error::No_errors);
    ASSERT_EQ(repaired.size(), c.pieces);
    ExpectBezierForm(repaired);
    // One derived copy event per new p-curve, none for its 2-D B-spline.
    EXPECT_EQ(counter.derived, static_cast<int>(c.pieces));
    EXPECT_TRUE(SplineSnapshot(pspace) == before);
    for (std::size_t i = 0; i < repaired.size(); ++i)
    {
      RQ::PSpaceCurve const* const piece = RQ::PSpaceCurve::Downcast(repaired[i]);
      ASSERT_NE(piece, nullptr) << i;
      EXPECT_TRUE(piece->Inquire_OnSurface(plane.Get())) << i;
      EXPECT_NE(RQTest::CarriedBSpline(piece), pspace) << i;
    }
    EXPECT_EQ(HasTextStarting(handler.Texts("info"), "Replacing Parameter Space B-spline Curve with 1 intervals with "
                                                     "arc-length parameterized Parameter Space "),
              c.reparameterized);
    if (c.pieces == 1)
    {
      std::vector<std::string> const warnings = handler.Texts("warning");
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], "Parameter Space B-spline Curve (deg = 3) still contains 1 large G1 discontinuities!!\n"
                             "     - Max bend angle = 30.000 degrees\n");
    }
    else
      EXPECT_LT(At(repaired[0], LimitsOf(repaired[0]).Max()).Distance(At(repaired[1], 1.0)), 1e-6);
  }
}

// A tolerance in space is turned into one in the parameter space by dividing it by the stretch
// along the curve: 1e-3 becomes 2.5e-4 along u, where lengths grow fourfold.
TEST_F(CurveRepairTest, TheParameterSpaceToleranceFollowsTheSurfacesScale)
{
  RQ::BindingEntityReference<RQ::Surface> sheet(StretchedSheet());
  struct Case
  {
    char const* what;
    RQ::Vector2D from, to;
    double expected;
    bool warned;
  };
  double const tolerance = 1e-3;
  Case const cases[] = {
      {"along u, four times stretched", RQ::Vector2D(0.1, 0.5), RQ::Vector2D(0.9, 0.5), tolerance / 4, false},
      {"along v, not stretched", RQ::Vector2D(0.5, 0.1), RQ::Vector2D(0.5, 0.9), tolerance, false},
      {"diagonal", RQ::Vector2D(0.1, 0.1), RQ::Vector2D(0.9, 0.9), tolerance / std::sqrt(8.5), false},
      {"a point: nothing to measure", RQ::Vector2D(0.5, 0.5), RQ::Vector2D(0.5, 0.5), tolerance / 10, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = OnSurface(Segment(c.from, c.to), sheet.Get());
    RecordingErrorHandler handler;
    double pspaceTolerance = -1.0;
    // A curve without length gives no stretch to divide by. The call then still succeeds and falls
    // back to a tenth of the tolerance, so the warning is the one sign that the value was not
    // measured.
    EXPECT_EQ(CurveRepair::SurfaceCurve_Compute_PSpaceTolerance(curve.get(), sheet.Get(), tolerance, &pspaceTolerance),
              Error::No_errors);
    EXPECT_NEAR(pspaceTolerance, c.expected, 1e-12);
    std::vector<std::string> const warnings = handler.Texts("warning");
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned)
    {
      EXPECT_EQ(warnings[0], "CurveRepair::SurfaceCurve_Compute_PSpaceTolerance:  Cannot accurately compute 2-D "
                             "tolerance!\n");
    }
  }
}
