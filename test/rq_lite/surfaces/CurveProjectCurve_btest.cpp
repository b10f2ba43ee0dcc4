// Tests of the curve-to-curve distances: the equal-parameter maximum distance (start pair,
// opposite runs, the threshold's strictness, the sample count), the local extremes with
// the projections of a kink, the refusals of forms the piece search cannot take, the
// minimum distance of two B-spline curves against dense sampling with its window, and the
// curve defaults and the geometry pairing that reach them.
#include "rq/surfaces/CurveProjectCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"
#include "rq_lite/surfaces/StandInCurve.h"

namespace
{

using RQ::CurveProjectCurve;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedCurve = RQTest::Owned<RQ::BSplineCurve>;
using RQTest::NewCubic;

// The straight Bezier piece from a to b on [lo, hi].
RQ::BSplineCurve* NewSegment(Vector3D const& a, Vector3D const& b, double lo = 0.0, double hi = 1.0)
{
  // The last flag selects Bezier form, where each break appears once in the knot list: two knots
  // and two points make one degree 1 piece. The standard-form curve further down repeats its end
  // knots instead.
  return RQTest::NewCurve(1, {lo, hi}, {a[0], a[1], a[2], b[0], b[1], b[2]}, 3, false, true);
}

// A straight curve along x from 0 to 12 on [0, 12] in `pieces` Bezier pieces.
RQ::BSplineCurve* NewStraightPieces(int pieces)
{
  // Each break value doubles as the x coordinate, so evaluating at parameter t gives the point (t,
  // 0, 0). Neighbouring pieces share their common point, hence pieces + 1 entries: 12 pieces need
  // 13 knots and 13 points.
  std::vector<double> knots, points;
  for (int i = 0; i <= pieces; ++i)
  {
    double const x = 12.0 * i / pieces;
    knots.push_back(x);
    points.insert(points.end(), {x, 0.0, 0.0});
  }
  return RQTest::NewCurve(1, knots, points, 3, false, true);
}

// A stand-in curve that records the parameters at which it is evaluated.
class RecordingCurve : public RQTest::StandInCurve
{
public:
  // The constructor is private, so outside code can only get an instance through this factory,
  // already held by its owner.
  static RQTest::Owned<RecordingCurve> Make(RQ::BSplineCurve* along)
  {
    return RQTest::Owned<RecordingCurve>(new RecordingCurve(along));
  }
  // Logs the parameter before forwarding to the base class, so the list keeps the order of the
  // calls and would include a call that goes on to fail.
  Error Evaluate(double t, Vector3D& point) const override
  {
    evaluated.push_back(t);
    return StandInCurve::Evaluate(t, point);
  }
  // Mutable because Evaluate is const yet has to append to it.
  mutable std::vector<double> evaluated;

private:
  explicit RecordingCurve(RQ::BSplineCurve* along) : StandInCurve(along, 0.0) {}
};

TEST(CurveProjectCurve, IdenticalCurvesGiveZeroAndTheStartPair)
{
  OwnedCurve cubic(NewCubic());
  IsectProjPoint result;
  bool exceeded = true; // threshold 0: never written
  ASSERT_EQ(CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance(cubic.get(), nullptr, cubic.get(),
                                                                         nullptr, false, 0.0, &exceeded,
                                                                         &result),
            Error::No_errors);
  // Every sampled pair of a curve with itself is at distance 0. Finding both parameters at 0
  // therefore shows that a tie keeps the first pair, the start, instead of moving on to a later
  // one.
  EXPECT_EQ(result.distance, 0.0);
  EXPECT_EQ(result.end1.s[0], 0.0);
  EXPECT_EQ(result.end2.s[0], 0.0);
  EXPECT_EQ(result.end1.entity, cubic.get());
  EXPECT_EQ(result.end2.entity, cubic.get());
  EXPECT_TRUE(exceeded);
  // The flag may be null when the threshold is 0.
  EXPECT_EQ(CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance(cubic.get(), nullptr, cubic.get(),
                                                                         nullptr, false, 0.0, nullptr,
                                                                         &result),
            Error::No_errors);
}

TEST(CurveProjectCurve, AReversedCopyWithTheOppositeFlagGivesZero)
{
  OwnedCurve cubic(NewCubic());
  // The reversal works in place, so it is applied to a copy; the original must keep its direction
  // for the comparison.
  OwnedCurve reversed(cubic->Copy(false));
  ASSERT_EQ(reversed->Reverse(), Error::No_errors);
  Vector3D start, reversedEnd;
  Interval limits;
  // The range is read after the reversal rather than assumed to be [0, 1]. The relative parameter
  // computed further down depends on these limits.
  reversed->Inquire_Limits(limits);
  cubic->Evaluate(0.0, start);
  reversed->Evaluate(limits.Max(), reversedEnd);
  // Confirms the setup first: the reversed curve has to end where the original starts, otherwise a
  // zero distance below would prove nothing about the opposite flag.
  ASSERT_LT(start.Distance(reversedEnd), 1e-12);

  IsectProjPoint result;
  bool exceeded = true;
  ASSERT_EQ(cubic->Compute_CurveEquiparameterMaximumDistance(nullptr, reversed.get(), nullptr, true, -1.0,
                                                             &exceeded, &result),
            Error::No_errors);
  EXPECT_FALSE(exceeded); // a threshold other than 0 resets it
  EXPECT_NEAR(result.distance, 0.0, 1e-12);
  // Every pair takes the other curve backwards: relative parameters t and 1 - t.
  EXPECT_NEAR((result.end1.s[0] - 0.0) + (result.end2.s[0] - limits.Min()) / limits.Width(), 1.0, 1e-12);

  // Run the same way, the two curves are apart.
  ASSERT_EQ(cubic->Compute_CurveEquiparameterMaximumDistance(nullptr, reversed.get(), nullptr, false, 0.0,
                                                             nullptr, &result),
            Error::No_errors);
  // Without the flag the start of the cubic is paired with its own far end, so the distance is
  // large. This shows that the zero above came from the flag and not from curves that coincide
  // either way.
  EXPECT_GT(result.distance, 1.0);
}

TEST(CurveProjectCurve, OnlyDistancesStrictlyAboveAPositiveThresholdCountAsExceeded)
{
  OwnedCurve cubic(NewCubic());
  OwnedCurve segment(NewSegment(Vector3D(0, 0, 0), Vector3D(5, 0, 0)));
  // The largest of the samples, formed as the operation forms them (ends and 8 interior).
  double largest = -1.0;
  // Ten samples at t = 0/9, 1/9 ... 9/9. The blend (1 - t) * 0 + t * 1 looks redundant, but it
  // repeats the rounding of the tested operation. The checks below compare for exact equality and
  // step one representable double away, so simplifying it could break them.
  for (int i = 0; i <= 9; ++i)
  {
    double const t = i / 9.0;
    Vector3D a, b;
    cubic->Evaluate((1.0 - t) * 0.0 + t * 1.0, a);
    segment->Evaluate((1.0 - t) * 0.0 + t * 1.0, b);
    largest = std::max(largest, a.Distance(b));
  }

  struct Case
  {
    char const* name;
    double threshold;
    bool exceeded;
  };
  // The first two thresholds differ by a single representable step, which pins the comparison as
  // strictly greater. With -1 every distance would lie above the threshold, yet the flag is
  // expected to be false: a negative value switches the test off and only resets the flag.
  Case const cases[] = {
      {"equal to the largest sample", largest, false},
      {"just below it", std::nextafter(largest, 0.0), true},
      {"negative: measured in full", -1.0, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint result;
    // Starts at the opposite of the expected value, so a call that leaves the flag untouched fails
    // the check.
    bool exceeded = !c.exceeded;
    ASSERT_EQ(CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance(cubic.get(), nullptr, segment.get(),
                                                                           nullptr, false, c.threshold,
                                                                           &exceeded, &result),
              Error::No_errors);
    EXPECT_EQ(exceeded, c.exceeded);
    if (!c.exceeded)
    {
      // When nothing exceeds the threshold, the full maximum must come back, bit for bit.
      EXPECT_EQ(result.distance, largest);
    }
    else
    {
      // Once the threshold is passed, the caller can rely only on a distance above it, so the test
      // does not insist on the overall maximum here.
      EXPECT_GT(result.distance, c.threshold);
    }
  }
}

TEST(CurveProjectCurve, SampleCountFollowsTheLargerPieceCount)
{
  struct Case
  {
    char const* name;
    int otherPieces;
    int interior; // samples between the ends
  };
  // The three rows fit max(8, pieces - 1) interior samples. For twelve pieces that gives 11, which
  // places the samples at i/12, exactly on the breaks of the other curve.
  Case const cases[] = {
      {"two single pieces: eight at 1/9 ... 8/9", 1, 8},
      {"five pieces: still eight", 5, 8},
      {"twelve pieces: eleven", 12, 11},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The recorded curve runs on [0, 1], so its logged parameters are the relative ones. Both
    // curves advance evenly along x: at t = 3/12 one is at (3, 1, 0) and the other, at parameter
    // 3, is at (3, 0, 0). Every pair is thus 1 apart.
    auto recorded = RecordingCurve::Make(NewSegment(Vector3D(0, 1, 0), Vector3D(12, 1, 0)));
    OwnedCurve other(NewStraightPieces(c.otherPieces));
    IsectProjPoint result;
    ASSERT_EQ(CurveProjectCurve::Compute_CurveEquiparameterMaximumDistance(recorded.get(), nullptr, other.get(),
                                                                           nullptr, false, 0.0, nullptr,
                                                                           &result),
              Error::No_errors);
    // The order matters because the log is compared element by element: both ends are evaluated
    // first, then the interior samples in ascending order.
    std::vector<double> expected = {0.0, 1.0};
    for (int i = 1; i <= c.interior; ++i)
      expected.push_back(static_cast<double>(i) / (c.interior + 1));
    // Stops the test before the loop could index past a shorter log, and also shows that no sample
    // is evaluated twice.
    ASSERT_EQ(recorded->evaluated.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
      EXPECT_DOUBLE_EQ(recorded->evaluated[k], expected[k]) << k;
    EXPECT_NEAR(result.distance, 1.0, 1e-12);
  }
}

// The records of the array near the pair of points, if any.
bool HasPair(RQ::Array<IsectProjPoint> const& found, Vector3D const& on1, Vector3D const& on2, double distance)
{
  // A record matches only if both points and the stored distance agree within 1e-9. Parameters and
  // entities are not looked at here; the callers check those separately.
  for (IsectProjPoint const& p : found)
    if (p.end1.P.Distance(on1) < 1e-9 && p.end2.P.Distance(on2) < 1e-9 && std::fabs(p.distance - distance) < 1e-9)
      return true;
  return false;
}

TEST(CurveProjectCurve, TheKinkOfACurveIsProjectedAmongTheLocalExtremes)
{
  // A straight line below a V whose kink at (0, 1) points down at the line's middle: no
  // smooth extreme lies there, the kink's projection (0, 0) does.
  OwnedCurve line(NewSegment(Vector3D(-2, 0, 0), Vector3D(2, 0, 0)));
  // Two straight pieces meet at parameter 1, where the direction jumps from (1, -1, 0) to (1, 1,
  // 0).
  OwnedCurve vee(RQTest::NewCurve(1, {0, 1, 2}, {-1, 2, 0, 0, 1, 0, 1, 2, 0}, 3, false, true));

  RQ::Array<IsectProjPoint> smooth;
  ASSERT_EQ(CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances(line.get(), vee.get(), false,
                                                                              &smooth),
            Error::No_errors);
  // A smooth extreme needs a connecting segment perpendicular to both curves. Neither arm of the V
  // is parallel to the line, and neither reaches it, so the piece search alone has nothing to
  // report at the kink.
  EXPECT_FALSE(HasPair(smooth, Vector3D(0, 0, 0), Vector3D(0, 1, 0), 1.0));

  RQ::Array<IsectProjPoint> found;
  // The array goes in with a blank record, so the per-record checks below also cover what happens
  // to old content.
  found.Append(IsectProjPoint());
  ASSERT_EQ(line->Compute_LocalExtremeDistances(vee.get(), &found), Error::No_errors);
  RQ::Array<IsectProjPoint> const& extremes = found;
  EXPECT_TRUE(HasPair(extremes, Vector3D(0, 0, 0), Vector3D(0, 1, 0), 1.0));
  // The ends of the V projected onto the line.
  EXPECT_TRUE(HasPair(extremes, Vector3D(-1, 0, 0), Vector3D(-1, 2, 0), 2.0));
  EXPECT_TRUE(HasPair(extremes, Vector3D(1, 0, 0), Vector3D(1, 2, 0), 2.0));
  // Each record must agree with itself: evaluating its curves at the stored parameters has to
  // reproduce the stored points. Records must also come in ascending order of the first curve's
  // parameter, with equal values allowed.
  for (int k = 0; k < extremes.Size(); ++k)
  {
    EXPECT_EQ(extremes[k].end1.entity, line.get());
    EXPECT_EQ(extremes[k].end2.entity, vee.get());
    Vector3D on1, on2;
    line->Evaluate(extremes[k].end1.s[0], on1);
    vee->Evaluate(extremes[k].end2.s[0], on2);
    EXPECT_LT(on1.Distance(extremes[k].end1.P), 1e-9);
    EXPECT_LT(on2.Distance(extremes[k].end2.P), 1e-9);
    if (k > 0)
    {
      EXPECT_LE(extremes[k - 1].end1.s[0], extremes[k].end1.s[0]);
    }
  }
  // The default local minimum query answers the same.
  RQ::Array<IsectProjPoint> minima;
  ASSERT_EQ(line->Compute_LocalMinimumDistances(vee.get(), &minima), Error::No_errors);
  EXPECT_EQ(minima.Size(), extremes.Size());

  // Curves of other kinds are searched on their cached forms and the records put back on
  // them.
  auto lineKind = RQTest::StandInCurve::Make(NewSegment(Vector3D(-2, 0, 0), Vector3D(2, 0, 0)), 0.0);
  auto veeKind = RQTest::StandInCurve::Make(
      RQTest::NewCurve(1, {0, 1, 2}, {-1, 2, 0, 0, 1, 0, 1, 2, 0}, 3, false, true), 0.0);
  RQ::Array<IsectProjPoint> onKinds;
  ASSERT_EQ(lineKind->Compute_LocalExtremeDistances(veeKind.get(), &onKinds), Error::No_errors);
  RQ::Array<IsectProjPoint> const& kinds = onKinds;
  EXPECT_EQ(kinds.Size(), extremes.Size());
  EXPECT_TRUE(HasPair(kinds, Vector3D(0, 0, 0), Vector3D(0, 1, 0), 1.0));
  for (IsectProjPoint const& p : kinds)
  {
    // The records must name the curves the caller passed in, not the B-spline forms on which the
    // search ran.
    EXPECT_EQ(p.end1.entity, lineKind.get());
    EXPECT_EQ(p.end2.entity, veeKind.get());
  }
}

RQ::BSplineCurve* NewGoodSegment()
{
  // An acceptable partner for the refusal rows: three-dimensional, in Bezier form and not in
  // parameter space, so a refusal can only be due to the other curve.
  return NewSegment(Vector3D(0, 0, 0), Vector3D(1, 1, 0));
}

RQ::BSplineCurve* NewParameterSpaceSegment()
{
  // Two coordinates per point, with the final flag marking a parameter space curve. It is in
  // Bezier form, so it gets past the form check and reaches the parameter space check.
  return RQTest::NewCurve(1, {0, 1}, {0, 0, 1, 1}, 2, false, true, true);
}

TEST(CurveProjectCurve, TheBezierSearchRefusesFormsItCannotTake)
{
  char const* const notBezier =
      "CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances:  B-Spline curve not supported!\n";
  char const* const parameterSpace =
      "CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances:  Parameter space curve not "
      "supported!\n";
  struct Case
  {
    char const* name;
    RQ::BSplineCurve* (*first)();
    RQ::BSplineCurve* (*second)();
    char const* text;
  };
  // The last row breaks both rules at once, with the parameter space curve first and the standard
  // form second. Expecting the form message shows that the form of both curves is checked before
  // parameter space is considered for either.
  Case const cases[] = {
      {"standard form first", &NewCubic, &NewGoodSegment, notBezier},
      {"standard form second", &NewGoodSegment, &NewCubic, notBezier},
      {"parameter space first", &NewParameterSpaceSegment, &NewGoodSegment, parameterSpace},
      {"parameter space second", &NewGoodSegment, &NewParameterSpaceSegment, parameterSpace},
      {"the form is reported before the parameter space", &NewParameterSpaceSegment, &NewCubic, notBezier},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    OwnedCurve first(c.first()), second(c.second());
    // Created anew for each row and before the call, so the count of one error below belongs to
    // this row alone.
    RQTest::RecordingErrorHandler handler;
    RQ::Array<IsectProjPoint> found;
    found.Append(IsectProjPoint());
    EXPECT_EQ(CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances(first.get(), second.get(), true,
                                                                                &found),
              Error::Invalid_entity);
    // A refused call still empties the array; the blank record put in above must not survive as a
    // false result.
    EXPECT_EQ(found.Size(), 0);
    auto const errors = handler.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.text);
  }
}

// The smallest distance between two curves by dense sampling, refined twice around the
// best pair.
double SampledMinimumDistance(RQ::Curve const& a, RQ::Curve const& b)
{
  Interval la, lb;
  a.Inquire_Limits(la);
  b.Inquire_Limits(lb);
  // The best distance carries over between passes, so a later pass can only lower it. Since it is
  // measured between actual curve points, it never falls below the true minimum apart from
  // rounding.
  double loA = la.Min(), hiA = la.Max(), loB = lb.Min(), hiB = lb.Max(), best = 1e300;
  for (int pass = 0; pass < 3; ++pass)
  {
    int const n = 600;
    // Each curve is evaluated once per sample and the points are kept, so 1202 evaluations serve
    // the 361201 pairs compared in a pass.
    std::vector<Vector3D> pa(n + 1), pb(n + 1);
    for (int i = 0; i <= n; ++i)
    {
      a.Evaluate(loA + (hiA - loA) * i / n, pa[i]);
      b.Evaluate(loB + (hiB - loB) * i / n, pb[i]);
    }
    int bi = 0, bj = 0;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j)
        if (pa[i].Distance(pb[j]) < best)
        {
          best = pa[i].Distance(pb[j]);
          bi = i;
          bj = j;
        }
    // The next window spans two steps either side of the best pair, 4 of 600 steps, so each pass
    // narrows the range at least 150 times. On [0, 1] the step goes from 1/600 to 1/90000 to about
    // 7.4e-8.
    double const stepA = (hiA - loA) / n, stepB = (hiB - loB) / n;
    double const atA = loA + stepA * bi, atB = loB + stepB * bj;
    // Clamped to the curve's limits, because a best pair at an end would otherwise push the window
    // outside the range.
    loA = std::max(la.Min(), atA - 2 * stepA);
    hiA = std::min(la.Max(), atA + 2 * stepA);
    loB = std::max(lb.Min(), atB - 2 * stepB);
    hiB = std::min(lb.Max(), atB + 2 * stepB);
  }
  return best;
}

TEST(CurveProjectCurve, MinimumDistanceBetweenTwoBSplineCurvesMatchesDenseSampling)
{
  OwnedCurve cubic(NewCubic());
  // A curved quadratic in standard form passing over the cubic.
  OwnedCurve arch(RQTest::NewCurve(2, {0, 0, 0, 0.5, 1, 1, 1},
                                   {0, 3, 3, 2, 4, 0, 3, 0, 4, 5, 3, -1}, 3, false, false));
  double const sampled = SampledMinimumDistance(*cubic, *arch);
  // The curves must stay clearly apart: the windows below are built from fractions and multiples
  // of this distance and would collapse if it were zero.
  ASSERT_GT(sampled, 0.1);

  IsectProjPoint result;
  ASSERT_EQ(cubic->Compute_MinimumDistance(arch.get(), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, cubic.get());
  EXPECT_EQ(result.end2.entity, arch.get());
  EXPECT_NEAR(result.distance, sampled, 1e-6);
  Vector3D on1, on2;
  cubic->Evaluate(result.end1.s[0], on1);
  arch->Evaluate(result.end2.s[0], on2);
  EXPECT_LT(on1.Distance(result.end1.P), 1e-9);
  EXPECT_LT(on2.Distance(result.end2.P), 1e-9);
  EXPECT_NEAR(result.end1.P.Distance(result.end2.P), result.distance, 1e-12);

  struct Case
  {
    char const* name;
    Interval window;
    bool kept;
  };
  // With a distance of 1 the windows would be about [0, 0.5], [0, 1] and [2, 3]. A distance at or
  // above the upper end is dropped and leaves an invalid record, while one below the lower end is
  // kept. All three tell the caller to stop.
  Case const cases[] = {
      {"upper end below the distance: dropped", Interval(0.0, sampled / 2), false},
      {"upper end at the distance: dropped", Interval(0.0, result.distance), false},
      {"lower end above the distance: near enough", Interval(2 * sampled, 3 * sampled), true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint windowed;
    bool stop = false;
    ASSERT_EQ(cubic->Compute_MinimumDistance(arch.get(), &c.window, &stop, &windowed), Error::No_errors);
    EXPECT_TRUE(stop);
    EXPECT_EQ(windowed.Valid(), c.kept);
    if (c.kept)
    {
      EXPECT_NEAR(windowed.distance, result.distance, 1e-12);
    }
  }
  IsectProjPoint inside;
  // Starts true, the reverse of the loop above, so that the call has to clear it. A distance
  // inside the window is kept without asking the caller to stop.
  bool stop = true;
  Interval const wide(0.0, 10.0 * sampled);
  ASSERT_EQ(cubic->Compute_MinimumDistance(arch.get(), &wide, &stop, &inside), Error::No_errors);
  EXPECT_FALSE(stop);
  EXPECT_NEAR(inside.distance, result.distance, 1e-12);
}

TEST(CurveProjectCurve, GeometryPairingPutsTheCallerOnTheFirstEnd)
{
  OwnedCurve cubic(NewCubic());
  auto sheet = RQTest::TestSheet::Make();
  RQ::Point* rawA = nullptr;
  RQ::Point* rawB = nullptr;
  RQ::Point::Create(Vector3D(1, 2, 3), &rawA);
  RQ::Point::Create(Vector3D(1, 2, 5), &rawB);
  // Create hands back raw pointers, which the owners take over here so that the points are
  // released when the test ends.
  RQTest::Owned<RQ::Point> a(rawA), b(rawB);

  struct Case
  {
    char const* name;
    RQ::Geometry const* caller;
    RQ::Geometry const* other;
    double distance; // < 0: positive, not checked
  };
  // The mixed pairs appear in both orders, so an implementation that swaps its arguments
  // internally must swap the two ends of the record back. The two points differ only in z, 3
  // against 5, hence the distance of 2.
  Case const cases[] = {
      {"curve against a surface", cubic.get(), sheet.get(), 0.0},
      {"surface against a curve", sheet.get(), cubic.get(), 0.0},
      {"two points", a.get(), b.get(), 2.0},
      {"point against a curve", a.get(), cubic.get(), -1.0},
      {"curve against a point", cubic.get(), a.get(), -1.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint result;
    // Called through the geometry base class, so the caller's own type decides which
    // implementation handles the pair.
    ASSERT_EQ(c.caller->Compute_MinimumDistance(c.other, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_EQ(result.end1.entity, c.caller);
    EXPECT_EQ(result.end2.entity, c.other);
    if (c.distance >= 0.0)
    {
      EXPECT_NEAR(result.distance, c.distance, 1e-9);
    }
    else
    {
      EXPECT_GT(result.distance, 0.0);
    }
  }

  // The local queries take curves and points only.
  RQTest::RecordingErrorHandler handler;
  RQ::Array<IsectProjPoint> found;
  found.Append(IsectProjPoint());
  // The sheet is accepted by the minimum distance query above but refused here. The refusal
  // empties the prefilled array and reports one error that ends with the class name of the
  // rejected entity.
  EXPECT_EQ(cubic->Compute_LocalMinimumDistances(sheet.get(), &found), Error::Invalid_entity);
  EXPECT_EQ(found.Size(), 0);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Curve::Compute_LocalMinimumDistances:  Unsupported entity class Test Sheet\n");
}

} // namespace
