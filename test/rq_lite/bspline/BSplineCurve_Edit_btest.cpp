// B-spline curve editing: knot insertion with snapping and its refusals, merging, removal,
// splitting in both bases, joining, relimiting (also across the seam of a periodic
// curve), reversal, degree elevation and the common forms of several curves. Edited
// curves must evaluate as before, and each edit must reach the curve's attributes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/EntityList.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::EventRecorder;
using RQTest::ExpectSamples;
using RQTest::KnotsOf;
using RQTest::LimitsOf;
using RQTest::MakeBSplineCurve;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace
{

// A clamped cubic on [0, 1] with one interior knot at 0.5.
CurvePtr Cubic()
{
  // Five points of three coordinates each, and 5 + 3 + 1 = 9 knots. The third point is the one
  // with a nonzero z, which the removal test relies on to tell which point is gone.
  return MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                          {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 2, 0, 4, 0, 0});
}

// One clamped cubic piece on [0, 1].
CurvePtr SinglePiece(bool bezier = false)
{
  // One clamped span without interior knots has its Bezier points as control points, so the same
  // four points serve both forms. What differs is the knot list: the Bezier form stores each
  // breakpoint once.
  std::vector<double> const points = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0};
  return bezier ? MakeBSplineCurve(3, {0, 1}, points, 3, false, true)
                : MakeBSplineCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, points);
}

// A closed cubic on [0, 1] whose seam is smooth: control points 0 and 6 coincide and
// the end spans and legs match, so the curve is periodic.
CurvePtr Periodic()
{
  // The first leg (1, 0, 0) to (1, 1, 0) and the last (1, -1, 0) to (1, 0, 0) are both (0, 1, 0)
  // over a span of 0.25. The derivative is therefore 3 * (0, 1, 0) / 0.25 = (0, 12, 0) on either
  // side of the seam.
  return MakeBSplineCurve(3, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1},
                          {1, 0, 0, 1, 1, 0, 0, 1.5, 0, -1.5, 0, 0, 0, -1.5, 0, 1, -1, 0, 1, 0, 0});
}

// Gives a brace list a type, since the comparison macros cannot deduce one from bare braces, and
// the parentheses of the call keep its commas from splitting the macro's arguments.
std::vector<double> Knots(std::initializer_list<double> values)
{
  return std::vector<double>(values);
}

} // namespace

TEST(BSplineCurveEdit, AddKnotInsertsSnapsAndRefuses)
{
  struct Case
  {
    std::vector<double> inserts; // the last one gives `code`
    Error code;
    std::vector<double> knots;  // after all inserts
    std::string message;        // logged by the last insert ("" for none)
  } const cases[] = {
    {{0.25}, Error::No_errors, Knots({0, 0, 0, 0, 0.25, 0.5, 1, 1, 1, 1}), ""},
    // Within the equivalent-knot tolerance of 0.5: its multiplicity rises instead.
    {{0.5 + 1e-12}, Error::No_errors, Knots({0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}), ""},
    {{0.5, 0.5 - 1e-12, 0.5}, Error::Maximum_knot_multiplicity,
     Knots({0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}), ""},
    {{0.0}, Error::Parameter_outofrange, Knots({0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
     "BSplineCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n"
     "\tInterval = [0.000000, 1.000000]\n\tValue = 0.000000\n"},
    {{1.0}, Error::Parameter_outofrange, Knots({0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
     "BSplineCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n"
     "\tInterval = [0.000000, 1.000000]\n\tValue = 1.000000\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.inserts.back());
    CurvePtr curve = Cubic();
    // Sampled before any insertion, and a quarter beyond both limits, so that a changed end piece
    // shows up even where the curve inside the limits still agrees.
    std::vector<Vector3D> const before = Samples(curve.get(), -0.25, 1.25);
    EventRecorder* recorder = EventRecorder::Attach(curve.get());
    RecordingErrorHandler log;
    Error last = Error::No_errors;
    int succeeded = 0;
    // A refusal does not end the loop; `last` ends up with the code of the final insert. In the
    // case of three inserts at 0.5 the first two raise the multiplicity from 1 to 3, the degree,
    // and the third is refused, so `succeeded` is 2.
    for (double t : c.inserts)
      if ((last = curve->Add_Knot(t)) == Error::No_errors)
        ++succeeded;
    EXPECT_EQ(last, c.code);
    EXPECT_EQ(KnotsOf(curve.get()), c.knots);
    // Every accepted insert adds one control point, also when it snaps onto an existing knot: the
    // case of three inserts ends with 5 + 2 = 7 points and 7 + 4 = 11 knots.
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], 5 + succeeded);
    // A refused insert must not send a change event, or attributes would react to an edit that
    // never took place.
    EXPECT_EQ(recorder->changes, succeeded);
    std::vector<std::string> const errors = log.Texts("error");
    if (c.message.empty())
      EXPECT_TRUE(errors.empty());
    else
      EXPECT_EQ(errors, std::vector<std::string>{c.message});
    // Inside the limits and in the end pieces' continuations.
    ExpectSamples(curve.get(), -0.25, 1.25, before, "after insertion");
  }

  // An unclamped cubic on [3, 4]: a parameter that snaps onto an end of the primary
  // interval would need the phantom knots.
  CurvePtr unclamped = MakeBSplineCurve(3, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0});
  RecordingErrorHandler log;
  // The value lies strictly inside (3, 4), so a plain range check lets it pass; it is the snap
  // onto knot 3 that leads to the refusal. The code is the same as for a value out of range, so
  // the message is what tells the two apart.
  EXPECT_EQ(unclamped->Add_Knot(3.0 + 1e-12), Error::Parameter_outofrange);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BSplineCurve::Add_Knot:  Cannot eliminate phantom knots!!\n"});
  // Well away from both ends nothing snaps, and an unclamped curve takes the knot. The vector
  // below also shows that the refused call left nothing behind.
  EXPECT_EQ(unclamped->Add_Knot(3.5), Error::No_errors);
  EXPECT_EQ(KnotsOf(unclamped.get()), Knots({0, 1, 2, 3, 3.5, 4, 5, 6, 7}));
}

TEST(BSplineCurveEdit, AddKnotKeepsTheCurveOnBothSidesOfTheStackedDegrees)
{
  // Degrees up to the basis rows' bound keep the insertion's abscissae on the stack, higher
  // ones on the heap: clamped curves of each with seeded random control points and two
  // interior knots, a run of insertions, and the curve must evaluate as before each time.
  std::mt19937 random(77);
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  // The bound and the bound plus one sit on either side of the switch from stack to heap; 1 is the
  // smallest degree, where an insertion has the fewest control points to blend.
  for (int p : {1, 2, 3, BSpline::MaxCPCoefficientsDegree, BSpline::MaxCPCoefficientsDegree + 1, 31})
  {
    SCOPED_TRACE(p);
    std::vector<double> knots(p + 1, 0.0);
    knots.push_back(0.4);
    knots.push_back(0.6);
    knots.insert(knots.end(), p + 1, 1.0);
    // The knots number 2 (p + 1) + 2, which leaves p + 3 control points of three coordinates. For
    // p = 1 that is 6 knots, 4 points and 12 values.
    std::vector<double> points(3 * (p + 3));
    for (double& value : points)
      value = coordinate(random);
    CurvePtr curve = MakeBSplineCurve(p, knots, points);
    std::vector<Vector3D> const before = Samples(curve.get(), 0.0, 1.0, 24);
    int inserted = 0;
    // The order is deliberately not ascending: 0.25 comes last, so it must be placed between knots
    // that earlier inserts added. 0.5 and 0.55 fall into the same original span [0.4, 0.6], so the
    // second one meets control points the first has already changed.
    for (double t : {0.1, 0.5, 0.55, 0.9, 0.25})
    {
      // Stops the test on a failure, because the counts and samples that follow assume that this
      // insert went in.
      ASSERT_EQ(curve->Add_Knot(t), Error::No_errors) << t;
      ++inserted;
      EXPECT_EQ(curve->bsplineData.numControlPoints[0], p + 3 + inserted);
      ExpectSamples(curve.get(), 0.0, 1.0, before, "after insertion");
    }
    // The same five values merged in ascending order with 0.4 and 0.6. The comparison is exact, as
    // none of them is near enough to another knot to snap.
    std::vector<double> expectedKnots(p + 1, 0.0);
    for (double t : {0.1, 0.25, 0.4, 0.5, 0.55, 0.6, 0.9})
      expectedKnots.push_back(t);
    expectedKnots.insert(expectedKnots.end(), p + 1, 1.0);
    EXPECT_EQ(KnotsOf(curve.get()), expectedKnots);
  }
}

TEST(BSplineCurveEdit, RationalCurvesAreEditedInHomogeneousForm)
{
  // Two rational quadratic quarter circles (knots [0, 0, 0, 1, 1, 2, 2, 2]).
  double const w = 0.7071067811865476;
  // Points are stored as (w x, w y, w z, w). The second one, (w, w, 0, w), thus stands for the
  // corner (1, 1, 0), where the tangents at the two ends of the first quarter meet.
  CurvePtr curve = MakeBSplineCurve(2, {0, 0, 0, 1, 1, 2, 2, 2},
                                    {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1, -w, w, 0, w, -1, 0, 0, 1}, 4, true);
  std::vector<Vector3D> const before = Samples(curve.get(), 0, 2);
  // Each part is later compared over its own range, so the reference samples must be taken over
  // the same two ranges, and before the curve is edited.
  std::vector<Vector3D> const beforeFirst = Samples(curve.get(), 0, 1.5), beforeSecond = Samples(curve.get(), 1.5, 2);
  // One knot goes into each quarter, so the split below works on control points that have already
  // been blended rather than on the tidy input.
  EXPECT_EQ(curve->Add_Knot(0.5), Error::No_errors);
  EXPECT_EQ(curve->Add_Knot(1.25), Error::No_errors);
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(1.5, &raw), Error::No_errors);
  CurvePtr second(raw);
  ExpectSamples(curve.get(), 0, 1.5, beforeFirst, "first part");
  ExpectSamples(second.get(), 1.5, 2, beforeSecond, "second part");
  // The circle is centred on the origin, so the magnitude of a point is its radius. This checks
  // against the true circle, not merely against earlier samples.
  std::vector<Vector3D> const firstPart = Samples(curve.get(), 0, 1.5, 12);
  std::vector<Vector3D> const secondPart = Samples(second.get(), 1.5, 2, 4);
  for (std::size_t k = 0; k < firstPart.size(); ++k)
    EXPECT_NEAR(firstPart[k].Magnitude(), 1.0, 1e-14);
  for (std::size_t k = 0; k < secondPart.size(); ++k)
    EXPECT_NEAR(secondPart[k].Magnitude(), 1.0, 1e-14);
  EXPECT_EQ(curve->Join(second.get()), Error::No_errors);
  ExpectSamples(curve.get(), 0, 2, before, "edited and joined");
  // The fourth value of each point is its weight. Insertion blends neighbouring weights in convex
  // combinations, so positive weights must stay positive; a zero or negative one would break the
  // division at evaluation.
  for (int i = 0; i < curve->bsplineData.numControlPoints[0]; ++i)
    EXPECT_GT(curve->bsplineData.controlPoints[4 * i + 3], 0.0);
}

TEST(BSplineCurveEdit, MergeKnotsReachesTheListMultiplicitiesAndSkipsTheEnds)
{
  CurvePtr curve = Cubic();
  std::vector<Vector3D> const before = Samples(curve.get(), 0, 1);
  // The ends (also one within the tolerance of the start) are never inserted.
  double const values[] = {0, 0, 1e-12, 0.25, 0.5, 0.5, 0.75, 1, 1, 1, 1.5};
  // A value's count in the list is a target, not an amount to add: 0.5 is listed twice and present
  // once, so one is inserted. The value 1.5 beyond the end is passed over without an error.
  EXPECT_EQ(curve->Merge_Knots(values, 11), Error::No_errors);
  EXPECT_EQ(KnotsOf(curve.get()), Knots({0, 0, 0, 0, 0.25, 0.5, 0.5, 0.75, 1, 1, 1, 1}));
  ExpectSamples(curve.get(), 0, 1, before, "after merging");

  double const single = 0.125;
  EXPECT_EQ(curve->Merge_Knots(&single, 1), Error::No_errors);
  // The first merge left 12 knots; the single new value makes 13.
  EXPECT_EQ(curve->bsplineData.numKnots[0], 13);
}

TEST(BSplineCurveEdit, RemoveKnotDropsAKnotAndAControlPoint)
{
  CurvePtr curve = Cubic();
  EventRecorder* recorder = EventRecorder::Attach(curve.get());
  // Knots 0 to 3 are the clamped start, so index 4 is the interior knot 0.5.
  EXPECT_EQ(curve->Remove_Knot(4), Error::No_errors);
  EXPECT_EQ(KnotsOf(curve.get()), Knots({0, 0, 0, 0, 1, 1, 1, 1}));
  // Control point 4 - 2 = 2 is gone, the others keep their values.
  std::vector<double> const points(curve->bsplineData.controlPoints.Data(),
                                   curve->bsplineData.controlPoints.Data() + 12);
  // Unlike insertion, removal does not keep the shape: the dropped point (2, -1, 1) held the only
  // nonzero z, so the curve now lies flat in z = 0. That is why no samples are compared here.
  EXPECT_EQ(points, (std::vector<double>{0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0}));
  EXPECT_EQ(recorder->changes, 1);
}

TEST(BSplineCurveEdit, SplitGivesTwoCurvesThatEvaluateAsTheWhole)
{
  struct Case
  {
    char const* name;
    // A plain function pointer, which captureless lambdas convert to. Every case builds a fresh
    // curve, because a split changes the curve it is called on.
    CurvePtr (*make)();
    double t;
    Error code;
    std::vector<double> firstKnots;
    std::vector<double> secondKnots;
    int firstPoints;
    int secondPoints;
  } const cases[] = {
    {"single piece", [] { return SinglePiece(); }, 0.5, Error::No_errors,
     Knots({0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5}), Knots({0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}), 4, 4},
    {"Bezier piece", [] { return SinglePiece(true); }, 0.5, Error::No_errors, Knots({0, 0.5}),
     Knots({0.5, 1}), 4, 4},
    {"at a knot", Cubic, 0.5, Error::No_errors, Knots({0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5}),
     Knots({0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}), 4, 4},
    {"two knots", Cubic, 0.75, Error::No_errors, Knots({0, 0, 0, 0, 0.5, 0.75, 0.75, 0.75, 0.75}),
     Knots({0.75, 0.75, 0.75, 0.75, 1, 1, 1, 1}), 5, 4},
    {"at the start", Cubic, 0.0, Error::Interval_too_small, {}, {}, 0, 0},
    {"near the end", Cubic, 1.0 - 1e-12, Error::Interval_too_small, {}, {}, 0, 0},
    {"Bezier end", [] { return SinglePiece(true); }, 1.0, Error::Interval_too_small, {}, {}, 0, 0},
    {"outside", Cubic, 1.5, Error::Parameter_outofrange, {}, {}, 0, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvePtr curve = c.make();
    std::vector<double> const knots = KnotsOf(curve.get());
    // Taken before the split, which shortens this curve to its first part. Afterwards the right
    // half could no longer be sampled from it.
    std::vector<Vector3D> const left = Samples(curve.get(), 0, c.t), right = Samples(curve.get(), c.t, 1);
    EventRecorder* recorder = EventRecorder::Attach(curve.get());
    RecordingErrorHandler log;
    // The out pointer is reset first; this one stands for a stale value.
    BSplineCurve* raw = curve.get();
    EXPECT_EQ(curve->Split(c.t, &raw), c.code);
    if (c.code != Error::No_errors)
    {
      EXPECT_EQ(raw, nullptr);
      EXPECT_EQ(KnotsOf(curve.get()), knots);
      EXPECT_EQ(recorder->splits, 0);
      // A parameter outside the limits is logged as an error, while one too near an end is refused
      // by its code alone.
      EXPECT_EQ(log.Texts("error").size(), c.code == Error::Parameter_outofrange ? 1u : 0u);
      continue;
    }
    ASSERT_NE(raw, nullptr);
    CurvePtr second(raw);
    EXPECT_EQ(KnotsOf(curve.get()), c.firstKnots);
    EXPECT_EQ(KnotsOf(second.get()), c.secondKnots);
    // Either part of a clamped curve ends with the cut knot at multiplicity degree + 1 = 4. A cut
    // at 0.75 gives 9 knots and 9 - 4 = 5 points on the left, and 8 knots and 4 points on the
    // right.
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], c.firstPoints);
    EXPECT_EQ(second->bsplineData.numControlPoints[0], c.secondPoints);
    EXPECT_EQ(second->bsplineData.bezierForm, curve->bsplineData.bezierForm);
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_EQ(second->Check_Integrity(0, nullptr), Error::No_errors);
    ExpectSamples(curve.get(), 0, c.t, left, "first part");
    ExpectSamples(second.get(), c.t, 1, right, "second part");
    // One event for the whole split, though it inserts knots on the way, and it carries the new
    // piece so that attributes can pass themselves on to it.
    EXPECT_EQ(recorder->splits, 1);
    EXPECT_EQ(recorder->lastSplitPiece, second.get());
    EXPECT_TRUE(log.Texts("error").empty());
  }
  // The outside message names the interval and the value.
  CurvePtr curve = Cubic();
  RecordingErrorHandler log;
  BSplineCurve* second = nullptr;
  curve->Split(-0.5, &second);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"BSplineCurve::Split:  Parameter value outside primary interval!!\n"
                                     "\tInterval = [0.000000, 1.000000]\n\tValue = -0.500000\n"});
}

TEST(BSplineCurveEdit, JoinAppendsAMatchingCurveAndRefusesOthers)
{
  CurvePtr curve = Cubic();
  std::vector<Vector3D> const whole = Samples(curve.get(), 0, 1);
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(curve->Split(0.25, &raw), Error::No_errors);
  CurvePtr second(raw);
  EventRecorder* recorder = EventRecorder::Attach(curve.get());
  std::vector<double> const secondKnots = KnotsOf(second.get());
  EXPECT_EQ(curve->Join(second.get()), Error::No_errors);
  // The pieces contribute 4 and 5 points and share the one at the joint, giving 8. The joint knot
  // drops from 4 to 3 copies, the degree, which makes 8 + 4 = 12 knots.
  EXPECT_EQ(KnotsOf(curve.get()), Knots({0, 0, 0, 0, 0.25, 0.25, 0.25, 0.5, 1, 1, 1, 1}));
  EXPECT_EQ(curve->bsplineData.numControlPoints[0], 8);
  // Joining copies from its argument; the second curve keeps its own knots and stays with its
  // owner.
  EXPECT_EQ(KnotsOf(second.get()), secondKnots);
  EXPECT_EQ(recorder->changes, 1);
  ExpectSamples(curve.get(), 0, 1, whole, "joined");

  // Bezier pieces share their breakpoint once.
  CurvePtr bezier = SinglePiece(true);
  // `raw` can be used again because the earlier piece is already held by `second`.
  ASSERT_EQ(bezier->Split(0.5, &raw), Error::No_errors);
  CurvePtr bezierSecond(raw);
  EXPECT_EQ(bezier->Join(bezierSecond.get()), Error::No_errors);
  EXPECT_EQ(KnotsOf(bezier.get()), Knots({0, 0.5, 1}));
  // Neighbouring Bezier pieces share an end point: 2 * 3 + 1 = 7.
  EXPECT_EQ(bezier->bsplineData.numControlPoints[0], 7);

  struct Case
  {
    // Each of these starts at 1, where the single piece ends, and differs from it in one property.
    // The rational one has three stored coordinates, its weight included, so that it gets past the
    // NumDepen check and reaches the one for the flag.
    CurvePtr other;
    char const* message;
  } cases[] = {
    {MakeBSplineCurve(3, {1, 1, 1, 1, 2, 2, 2, 2}, std::vector<double>(8, 1.0), 2),
     "Cannot join curves with diff NumDepen!!\n"},
    {MakeBSplineCurve(3, {1, 1, 1, 1, 2, 2, 2, 2}, std::vector<double>(12, 1.0), 3, true),
     "Cannot join curves with diff Rational flag!!\n"},
    {MakeBSplineCurve(3, {1, 2}, std::vector<double>(12, 1.0), 3, false, true),
     "Cannot join curves with diff Bezier flag!!\n"},
    {MakeBSplineCurve(2, {1, 1, 1, 2, 2, 2}, std::vector<double>(9, 1.0)),
     "Cannot join curves with diff Degree!!\n"},
  };
  for (Case& c : cases)
  {
    CurvePtr first = SinglePiece();
    std::vector<double> const firstKnots = KnotsOf(first.get()), otherKnots = KnotsOf(c.other.get());
    RecordingErrorHandler log;
    EXPECT_EQ(first->Join(c.other.get()), Error::Invalid_entity);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(KnotsOf(first.get()), firstKnots);
    EXPECT_EQ(KnotsOf(c.other.get()), otherKnots);
  }
}

TEST(BSplineCurveEdit, RelimitCutsToTheRange)
{
  struct Case
  {
    char const* name;
    CurvePtr (*make)();
    Interval range;
    Error code;
    // For the periodic curve these are the limits asked for, not wrapped back into [0, 1]: a cut
    // to [1.25, 1.75] keeps those parameters. After a refusal they show how far the cutting got.
    Interval limits;         // afterwards
    std::string message;     // "" for none
  } const cases[] = {
    {"inside", Cubic, Interval(0.2, 0.7), Error::No_errors, Interval(0.2, 0.7), ""},
    {"start only", Cubic, Interval(0.6, 1.0), Error::No_errors, Interval(0.6, 1.0), ""},
    {"whole", Cubic, Interval(0.0, 1.0), Error::No_errors, Interval(0.0, 1.0), ""},
    // Both ends snap onto the limits: nothing to cut.
    {"nearly whole", Cubic, Interval(1e-12, 1.0 - 1e-12), Error::No_errors, Interval(0.0, 1.0), ""},
    {"beyond the ends", Cubic, Interval(-0.5, 0.5), Error::Parameter_outofrange, Interval(0.0, 1.0),
     "BSplineCurve::Relimit:  Cannot relimit outside primary interval of non-periodic B-spline Curve!!\n"
     "\tPrimary = [0.000000, 1.000000]\n\tNew = [-0.5000000, 0.5000000]\n"},
    {"sliver at the end", Cubic, Interval(1.0 - 1e-12, 1.0), Error::Interval_too_small, Interval(0.0, 1.0),
     "BSplineCurve::Relimit:  New interval too small!!\n\tOld = [0.000000, 1.000000]\n"
     "\tNew = [1.000000, 1.000000]\n"},
    // A point range: the first cut leaves [t, 1], and the second is refused at its start.
    {"point beyond the middle", Cubic, Interval(0.7, 0.7), Error::Interval_too_small, Interval(0.7, 1.0),
     "BSplineCurve::Relimit:  New interval too small!!\n\tOld = [0.000000, 1.000000]\n"
     "\tNew = [0.7000000, 0.7000000]\n"},
    {"point before the middle", Cubic, Interval(0.3, 0.3), Error::Interval_too_small, Interval(0.3, 1.0),
     "BSplineCurve::Relimit:  New interval too small!!\n\tOld = [0.000000, 1.000000]\n"
     "\tNew = [0.3000000, 0.3000000]\n"},
    {"across the seam", Periodic, Interval(0.75, 1.25), Error::No_errors, Interval(0.75, 1.25), ""},
    {"before the start", Periodic, Interval(-0.5, 0.25), Error::No_errors, Interval(-0.5, 0.25), ""},
    {"a period later", Periodic, Interval(1.25, 1.75), Error::No_errors, Interval(1.25, 1.75), ""},
    {"more than a period", Periodic, Interval(0.0, 1.5), Error::Parameter_outofrange, Interval(0.0, 1.0),
     "BSplineCurve::Relimit_Periodic:  Cannot relimit to more than one period of periodic B-spline Curve!!\n"
     "\tPrimary = [0.000000, 1.000000]\n\tNew = [0.000000, 1.500000]\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvePtr curve = c.make();
    CurvePtr original = c.make();
    RecordingErrorHandler log;
    EXPECT_EQ(curve->Relimit(c.range), c.code);
    EXPECT_EQ(LimitsOf(curve.get()), c.limits);
    std::vector<std::string> const errors = log.Texts("error");
    if (c.message.empty())
      EXPECT_TRUE(errors.empty());
    else
      EXPECT_EQ(errors, std::vector<std::string>{c.message});
    // The same points as the unchanged curve at the same parameters (modulo the period).
    for (int k = 0; k <= 16; ++k)
    {
      // Runs after refusals too, over whatever range is left. Across the seam, t = 1.25 on the cut
      // curve is compared with the original, which wraps it to 0.25.
      double const t = c.limits.Min() + c.limits.Width() * k / 16;
      EXPECT_LT(PointAt(curve.get(), t).Distance(PointAt(original.get(), t)), 1e-12) << t;
    }
  }
  // The seam cases above mean something only if this curve really counts as periodic.
  ASSERT_TRUE(Periodic()->Inquire_Periodic(nullptr));
}

TEST(BSplineCurveEdit, ReverseRunsTheCurveBackwardsAndTwiceRestoresIt)
{
  CurvePtr curves[] = {Cubic(), Periodic(), SinglePiece(true)};
  for (CurvePtr& curve : curves)
  {
    CurvePtr const original(BSplineCurve::Downcast(curve->Copy(false)));
    EventRecorder* recorder = EventRecorder::Attach(curve.get());
    ASSERT_EQ(curve->Reverse(), Error::No_errors);
    // A lower bound, since reversal may send more than one change event; what matters is that
    // attributes hear of it.
    EXPECT_GE(recorder->changes, 1);
    EXPECT_EQ(LimitsOf(curve.get()), LimitsOf(original.get()));
    // The limits stay put, so parameter u now gives the old point at 1 - u: k = 4 compares 0.25
    // with the original's 0.75.
    for (int k = 0; k <= 16; ++k)
      EXPECT_LT(PointAt(curve.get(), k / 16.0).Distance(PointAt(original.get(), 1.0 - k / 16.0)), 1e-12);
    ASSERT_EQ(curve->Reverse(), Error::No_errors);
    std::vector<double> const knots = KnotsOf(curve.get()), expected = KnotsOf(original.get());
    ASSERT_EQ(knots.size(), expected.size());
    // The knots are recomputed by subtraction in both reversals and may differ in the last bits.
    // The control points merely change places, so they are compared exactly below. The factor 3
    // fits because none of these curves is rational.
    for (std::size_t k = 0; k < knots.size(); ++k)
      EXPECT_NEAR(knots[k], expected[k], 1e-15);
    for (int k = 0; k < curve->bsplineData.numControlPoints[0] * 3; ++k)
      EXPECT_EQ(curve->bsplineData.controlPoints[k], original->bsplineData.controlPoints[k]);
  }
}

TEST(BSplineCurveEdit, ElevateDegreeKeepsTheShape)
{
  CurvePtr curve = Cubic();
  std::vector<Vector3D> const before = Samples(curve.get(), 0, 1);
  EventRecorder* recorder = EventRecorder::Attach(curve.get());
  // Asking for the degree the curve already has succeeds without touching it, hence no event.
  EXPECT_EQ(curve->Elevate_Degree(3), Error::No_errors);
  EXPECT_EQ(recorder->changes, 0);
  EXPECT_EQ(curve->Elevate_Degree(4), Error::No_errors);
  EXPECT_EQ(recorder->changes, 1);
  EXPECT_EQ(curve->bsplineData.degree[0], 4);
  EXPECT_FALSE(curve->bsplineData.bezierForm);
  // Every interior breakpoint at full multiplicity.
  EXPECT_EQ(KnotsOf(curve.get()), Knots({0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1}));
  ExpectSamples(curve.get(), 0, 1, before, "elevated");

  RecordingErrorHandler log;
  // Lowering the degree would in general change the shape, so it is refused and the degree stays
  // at 4.
  EXPECT_EQ(curve->Elevate_Degree(2), Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"BezierCurve::Elevate_Degree:  Cannot lower degree from 4 to 2!!\n"});
  EXPECT_EQ(curve->bsplineData.degree[0], 4);
}

TEST(BSplineCurveEdit, CompatibleFormsAndKnotVectors)
{
  // {0.3} and {0.6}: both end with the interior knots {0.3, 0.6}.
  CurvePtr a = MakeBSplineCurve(3, {0, 0, 0, 0, 0.3, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0});
  CurvePtr b = MakeBSplineCurve(3, {0, 0, 0, 0, 0.6, 1, 1, 1, 1}, {0, 1, 0, 1, 2, 0, 2, 1, 1, 3, 2, 0, 4, 1, 0});
  std::vector<Vector3D> const aBefore = Samples(a.get(), 0, 1), bBefore = Samples(b.get(), 0, 1);
  EntityList<BSplineCurve> pair;
  pair.Append(a.get());
  pair.Append(b.get());
  // Each curve receives the knot it lacks from the other, and since insertion keeps the shape,
  // both still match their samples.
  EXPECT_EQ(BSplineCurve::Make_KnotVectorsCompatible(&pair), Error::No_errors);
  std::vector<double> const both = Knots({0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1});
  EXPECT_EQ(KnotsOf(a.get()), both);
  EXPECT_EQ(KnotsOf(b.get()), both);
  ExpectSamples(a.get(), 0, 1, aBefore, "first");
  ExpectSamples(b.get(), 0, 1, bBefore, "second");

  // A quadratic Bezier 2-D curve and a rational cubic: all become rational cubics in the
  // B-spline basis with four coordinates, of the same shape; the second curve's range is
  // mapped onto the first's.
  CurvePtr quadratic = MakeBSplineCurve(2, {0, 1}, {0, 0, 1, 1, 2, 0}, 2, false, true);
  double const w = 0.7071067811865476;
  CurvePtr arc = MakeBSplineCurve(2, {0, 0, 0, 2, 2, 2}, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1}, 4, true);
  // Each curve is sampled over its own range, [0, 1] and [0, 2]. The arc is compared over [0, 1]
  // later: equal fractions of the range must give equal points, which holds if its parameter is
  // mapped linearly.
  std::vector<Vector3D> const quadraticBefore = Samples(quadratic.get(), 0, 1), arcBefore = Samples(arc.get(), 0, 2);
  EntityList<BSplineCurve> mixed;
  mixed.Append(quadratic.get());
  mixed.Append(arc.get());
  EXPECT_EQ(BSplineCurve::Make_KnotVectorsCompatible(&mixed), Error::No_errors);
  for (BSplineCurve* curve : {quadratic.get(), arc.get()})
  {
    // Both inputs are quadratic, so the common degree is 2. The planar curve gains a z and a
    // weight to reach four coordinates, and gives up its Bezier form.
    EXPECT_EQ(curve->bsplineData.degree[0], 2);
    EXPECT_TRUE(curve->bsplineData.rational);
    EXPECT_EQ(curve->bsplineData.numCoordinates, 4);
    EXPECT_FALSE(curve->bsplineData.bezierForm);
    EXPECT_EQ(LimitsOf(curve), Interval(0, 1));
  }
  EXPECT_EQ(KnotsOf(quadratic.get()), KnotsOf(arc.get()));
  ExpectSamples(quadratic.get(), 0, 1, quadraticBefore, "quadratic");
  ExpectSamples(arc.get(), 0, 1, arcBefore, "arc");

  EntityList<BSplineCurve> none;
  // An empty list has nothing to align and counts as success.
  EXPECT_EQ(BSplineCurve::Make_Compatible(&none), Error::No_errors);
}
