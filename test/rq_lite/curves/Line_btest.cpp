// Lines: creation from two points, the closed-form evaluators, length and parameter from
// length, the nearest point, extension to limits, points and boxes, the change events of
// the edits, the transform, the record, and the B-spline operations before the B-spline
// layer is installed.
#include "rq/curves/Line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Line;
using RQ::Vector3D;
using RQTest::MakeLine;
using RQTest::Owned;

// Passes when the two points are at most tol apart. A tolerance of 0 asks for equal coordinates,
// which the tests use where the arithmetic is exact.
void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

// Counts the change events that reach a line, checking that each names it as handled.
struct ChangeCounter
{
  // Attaches a probe to the line whose callback holds the address of this counter. The counter
  // must therefore stay where it was built while the line is being edited, and must not be copied.
  explicit ChangeCounter(Line* line)
  {
    RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(line);
    probe->onChange = [this, line](RQ::ChangeEvent const* event) {
      ++count;
      EXPECT_EQ(event->Inquire_Entity(), line);
      EXPECT_FALSE(event->Inquire_Unhandled());
    };
  }
  int count = 0;
};

TEST(Line, TwoPointsGiveAnArcLengthSegmentFromTheStartParameter)
{
  // The offset (0, 1.2, -1.6) has length 2, so a start parameter of 5 gives the limits [5, 7] and
  // the unit direction (0, 0.6, -0.8).
  Vector3D const start(1.0, 2.0, 3.0), end(1.0, 2.0 + 1.2, 3.0 - 1.6); // |end - start| = 2
  Line* made = nullptr;
  ASSERT_EQ(Line::Create(start, end, 5.0, &made), Error::No_errors);
  Owned<Line> line(made);
  EXPECT_STREQ(line->Inquire_Description(), "Line");
  EXPECT_STREQ(Line::Static_ClassID().Inquire_Description(), "Line");
  EXPECT_TRUE(Line::Static_ClassID().Inquire_ParentClassID() == RQ::Curve::Static_ClassID());
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(line.get())), line.get());

  Interval limits;
  ASSERT_EQ(line->Inquire_Limits(limits), Error::No_errors);
  EXPECT_DOUBLE_EQ(limits.Min(), 5.0);
  EXPECT_DOUBLE_EQ(limits.Max(), 7.0);
  EXPECT_NEAR(line->Inquire_Direction().Magnitude(), 1.0, 1e-15);
  Vector3D P;
  ASSERT_EQ(line->Evaluate(5.0, P), Error::No_errors);
  ExpectPoint(P, start, 1e-14, "start");
  ASSERT_EQ(line->Evaluate(7.0, P), Error::No_errors);
  ExpectPoint(P, end, 1e-14, "end");
  // The stored point belongs to parameter 0, not to the start of the segment. It is start - 5 *
  // direction, which is (1, 2 - 3, 3 + 4).
  ExpectPoint(line->Inquire_Point(), Vector3D(1.0, 2.0 - 3.0, 3.0 + 4.0), 1e-14, "point at parameter 0");

  // Points not farther apart than the squared divide-by-zero tolerance make no line.
  double const eps2 = RQ::Tolerance::DivideByZero_ * RQ::Tolerance::DivideByZero_;
  struct Case
  {
    double gap;
    Error expected;
  };
  for (Case const c : {Case{0.0, Error::Singular_curve}, Case{0.5 * eps2, Error::Singular_curve},
                       Case{4.0 * eps2, Error::No_errors}})
  {
    // The output begins as a non-null pointer that is not dereferenced, so finding null after a
    // failed Create proves that the function cleared it.
    Line* out = reinterpret_cast<Line*>(&limits); // any non-null value
    EXPECT_EQ(Line::Create(start, Vector3D(start.X() + c.gap, start.Y(), start.Z()), 0.0, &out), c.expected)
        << c.gap;
    if (c.expected == Error::No_errors)
    {
      ASSERT_NE(out, nullptr);
      // This line is not wrapped in Owned, so the test has to delete it itself.
      out->Delete();
    }
    else
      EXPECT_EQ(out, nullptr) << c.gap;
  }
}

TEST(Line, EvaluatorsLengthAndParameterFromLengthOfASlowLine)
{
  // Speed 2 (direction (0, 2, 0)) over [1, 4].
  auto line = MakeLine(Vector3D(1.0, 0.0, -1.0), Vector3D(0.0, 2.0, 0.0), Interval(1.0, 4.0));
  // D2 starts with sevens so that the zero second derivative must actually be written, not merely
  // left over.
  Vector3D P, D, D2(7.0, 7.0, 7.0);
  ASSERT_EQ(line->Evaluate_2ndDerivative(1.5, P, D, D2), Error::No_errors);
  ExpectPoint(P, Vector3D(1.0, 3.0, -1.0), 0.0, "point");
  ExpectPoint(D, Vector3D(0.0, 2.0, 0.0), 0.0, "first");
  ExpectPoint(D2, Vector3D(0.0, 0.0, 0.0), 0.0, "second");
  // The evaluators do not clamp to the limits [1, 4]: at -3 the line simply continues to y = 2 *
  // -3 = -6.
  ASSERT_EQ(line->Evaluate_Derivative(-3.0, P, D), Error::No_errors);
  ExpectPoint(P, Vector3D(1.0, -6.0, -1.0), 0.0, "outside the limits");

  double length = 0.0;
  // A null range stands for the line's own limits, giving (4 - 1) * 2 = 6. The part [2, 2.5] gives
  // 0.5 * 2 = 1.
  ASSERT_EQ(line->Compute_Length(nullptr, 0.0, &length), Error::No_errors);
  EXPECT_DOUBLE_EQ(length, 6.0);
  Interval const part(2.0, 2.5);
  ASSERT_EQ(line->Compute_Length(&part, 0.0, &length), Error::No_errors);
  EXPECT_DOUBLE_EQ(length, 1.0);

  // lo + length / speed, with no range check.
  struct Case
  {
    Interval const* range;
    double length;
    double parameter;
  };
  // With a null range the count starts at the lower limit 1: 1 + 3/2 = 2.5, 1 - 2/2 = 0 and 1 +
  // 10/2 = 6. With the part it starts at 2 and gives 2 + 3/2 = 3.5, although the part ends at 2.5.
  for (Case const c : {Case{nullptr, 3.0, 2.5}, Case{&part, 3.0, 3.5}, Case{nullptr, -2.0, 0.0},
                       Case{nullptr, 10.0, 6.0}})
  {
    // No case expects -100, so an output that was not written would fail the comparison.
    double t = -100.0;
    ASSERT_EQ(line->Compute_ParameterFromLength(c.range, 1e-9, c.length, &t), Error::No_errors);
    EXPECT_DOUBLE_EQ(t, c.parameter) << c.length;
  }

  // The curve defaults see an open, non-degenerate curve with two breaks of order -1.
  RQ::Array<double> parameters;
  RQ::Array<int> orders;
  line->Inquire_Discontinuities(parameters, &orders);
  ASSERT_EQ(parameters.Size(), 2);
  EXPECT_EQ(parameters[0], 1.0);
  EXPECT_EQ(parameters[1], 4.0);
  EXPECT_EQ(orders[0], -1);
  EXPECT_EQ(orders[1], -1);
  EXPECT_FALSE(line->Inquire_Closed());
  EXPECT_FALSE(line->Inquire_Degenerate());
  EXPECT_FALSE(line->Inquire_Periodic(nullptr));
}

TEST(Line, NearestPointIsTheFootClampedToTheLimits)
{
  // Speed 2 along x over [0, 1]: x from 1 to 3.
  auto line = MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0), Interval(0.0, 1.0));
  struct Case
  {
    char const* what;
    Vector3D query;
    double t;
    Vector3D foot;
  };
  // The unclamped foot is at t = (x - 1) / 2. The query at x = 2 gives 0.5 and stays; x = 7 gives
  // 3 and is cut to 1; x = -2 gives -1.5 and is raised to 0.
  Case const cases[] = {
      {"inside", Vector3D(2.0, 3.0, 4.0), 0.5, Vector3D(2.0, 0.0, 0.0)},
      {"beyond the upper end", Vector3D(7.0, 0.0, 3.0), 1.0, Vector3D(3.0, 0.0, 0.0)},
      {"before the lower end", Vector3D(-2.0, 4.0, 0.0), 0.0, Vector3D(1.0, 0.0, 0.0)},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    result.end2.s[0] = 9.0; // reset by the query
    ASSERT_EQ(line->Compute_CoordMinimumDistance(c.query, nullptr, nullptr, &result), Error::No_errors) << c.what;
    EXPECT_EQ(result.end1.s[0], c.t) << c.what;
    ExpectPoint(result.end1.P, c.foot, 1e-15, c.what);
    EXPECT_EQ(result.end1.entity, line.get()) << c.what;
    ExpectPoint(result.end2.P, c.query, 0.0, c.what);
    EXPECT_FALSE(result.end2.ValidSDimension()) << c.what;
    // The distance runs to the clamped foot, not to the infinite line. For the query (7, 0, 3)
    // that is the length from (3, 0, 0), which is 5, rather than the perpendicular 3.
    EXPECT_DOUBLE_EQ(result.distance, c.foot.Distance(c.query)) << c.what;
  }

  // The window: at or above its upper end the record is dropped, below its lower end kept;
  // both set the stop flag.
  Vector3D const q(2.0, 3.0, 4.0); // distance 5
  struct WindowCase
  {
    Interval window;
    bool kept;
    bool stop;
  };
  // The distance is 5. The window [1, 10] holds it, so the search goes on; [0, 5] has its upper
  // end exactly there, so nothing is recorded; [6, 10] starts above it, so the record is kept and
  // the search may stop.
  for (WindowCase const c : {WindowCase{Interval(1.0, 10.0), true, false}, WindowCase{Interval(0.0, 5.0), false, true},
                             WindowCase{Interval(6.0, 10.0), true, true}})
  {
    IsectProjPoint result;
    // The flag starts as the opposite of what is expected, so the query has to write it in every
    // case, including the one where it stays false.
    bool stop = !c.stop;
    ASSERT_EQ(line->Compute_CoordMinimumDistance(q, &c.window, &stop, &result), Error::No_errors);
    EXPECT_EQ(stop, c.stop) << c.window.Max();
    EXPECT_EQ(result.end1.entity != nullptr, c.kept) << c.window.Max();
    // A dropped record keeps the empty distance of -1, so a caller can recognise it from the
    // record alone.
    EXPECT_EQ(result.distance, c.kept ? 5.0 : -1.0) << c.window.Max();
  }

  // A line without direction (made with no checks) is its point, at its lower limit.
  auto dot = MakeLine(Vector3D(1.0, 1.0, 1.0), Vector3D(0.0, 0.0, 0.0), Interval(2.0, 3.0));
  IsectProjPoint result;
  ASSERT_EQ(dot->Compute_CoordMinimumDistance(Vector3D(1.0, 1.0, 4.0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.s[0], 2.0);
  ExpectPoint(result.end1.P, Vector3D(1.0, 1.0, 1.0), 0.0, "no direction");
  EXPECT_EQ(result.distance, 3.0);
}

TEST(Line, EditsBroadcastOneChangeEventEach)
{
  auto line = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 1.0));
  ChangeCounter changes(line.get());
  EXPECT_EQ(line->Assign_Point(Vector3D(0.0, 1.0, 0.0)), Error::No_errors);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(line->Assign_Direction(Vector3D(0.0, 0.0, 3.0)), Error::No_errors);
  EXPECT_EQ(changes.count, 2);
  // Relimit stores the interval as given, even with its ends reversed, and still sends its event.
  // Callers that need ordered limits must order them first.
  EXPECT_EQ(line->Relimit(Interval(4.0, 2.0)), Error::No_errors); // no checks
  EXPECT_EQ(changes.count, 3);
  Vector3D P;
  line->Evaluate(2.0, P);
  // Combines the edits: point (0, 1, 0) plus 2 times direction (0, 0, 3) gives (0, 1, 6).
  ExpectPoint(P, Vector3D(0.0, 1.0, 6.0), 0.0, "after the edits");
  Interval limits;
  line->Inquire_Limits(limits);
  EXPECT_EQ(limits, Interval(4.0, 2.0));
}

TEST(Line, ExtendToLimitsTakesOnlyLimitsThatHoldTheLine)
{
  struct Case
  {
    char const* what;
    Interval to;
    Error expected;
  };
  // Extending may only grow the interval [1, 3]. Equal limits are accepted, but a start of 1.5 or
  // an end of 2.999 would cut a piece off and is refused, even when the other end grows.
  Case const cases[] = {
      {"exactly the limits", Interval(1.0, 3.0), Error::No_errors},
      {"wider at both ends", Interval(-1.0, 8.0), Error::No_errors},
      {"cuts off the start", Interval(1.5, 8.0), Error::Parameter_outofrange},
      {"cuts off the end", Interval(0.0, 2.999), Error::Parameter_outofrange},
  };
  for (Case const& c : cases)
  {
    // Each case gets a new line, since an accepted extension changes the limits that the next case
    // would be measured against.
    auto line = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), Interval(1.0, 3.0));
    ChangeCounter changes(line.get());
    RQTest::RecordingErrorHandler handler;
    // Starts as true because a line can be extended without bound: the call must set the flag to
    // false, and does so even when it refuses the limits.
    bool clamped = true;
    EXPECT_EQ(line->Extend(c.to, false, &clamped), c.expected) << c.what;
    EXPECT_FALSE(clamped) << c.what;
    Interval limits;
    line->Inquire_Limits(limits);
    bool const taken = c.expected == Error::No_errors;
    // A refusal leaves no trace on the line: the old limits stay and no change event goes out. An
    // accepted call sends one event, even when the limits are the same as before.
    EXPECT_EQ(limits, taken ? c.to : Interval(1.0, 3.0)) << c.what;
    EXPECT_EQ(changes.count, taken ? 1 : 0) << c.what;
    std::vector<std::string> const errors = handler.Texts("error");
    if (taken)
    {
      EXPECT_TRUE(errors.empty()) << c.what;
    }
    else
    {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      // The intervals in the expected message are printed by the same ToCharString, so the check
      // fixes the wording and the order of the two intervals but not the number format.
      std::string const expected = "Line::Extend:  Cannot relimit inside primary interval of Line!!\n\tPrimary = " +
                                   std::string(Interval(1.0, 3.0).ToCharString().ConstData()) + "\n\tNew = " +
                                   std::string(c.to.ToCharString().ConstData()) + "\n";
      EXPECT_EQ(errors[0], expected) << c.what;
    }
  }
  // Without a clamp flag the same rules hold.
  auto line = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), Interval(1.0, 3.0));
  EXPECT_EQ(line->Extend(Interval(0.0, 4.0), true, nullptr), Error::No_errors);
}

TEST(Line, ExtendToAPointOrABox)
{
  // The margin by which a box is grown on each side before the line is extended to it, so that the
  // line reaches a little past the faces.
  double const m = 100.0 * RQ::Tolerance::LargeSamePoint_;
  IntervalVector3D const box(Interval(-1.0, 1.0), Interval(10.0, 20.0), Interval(0.0, 1.0));
  IntervalVector3D const inner(Interval(0.0, 0.0), Interval(3.5, 4.0), Interval(0.0, 0.0));
  // Speed 2 along y from y = 1: parameter t at y = 1 + 2 t; limits [1, 2] (y from 3 to 5).
  Vector3D const inside(7.0, 4.0, 1.0), beyond(0.0, 11.0, -2.0), before(0.0, -3.0, 0.0);
  struct Case
  {
    char const* what;
    Vector3D const* point;
    IntervalVector3D const* box;
    Error expected;
    Interval limits;
    int changes;
  };
  // For points t = (y - 1) / 2: y = 4 gives 1.5, already inside [1, 2]; y = 11 gives 5 and moves
  // the end; y = -3 gives -2 and moves the start. The far box has its upper face at 20 + m, hence
  // (19 + m) / 2, while its lower face lies beyond the start and leaves that limit at 1.
  Case const cases[] = {
      {"a foot inside", &inside, nullptr, Error::No_errors, Interval(1.0, 2.0), 0},
      {"a foot beyond the end", &beyond, nullptr, Error::No_errors, Interval(1.0, 5.0), 1},
      {"a foot before the start", &before, nullptr, Error::No_errors, Interval(-2.0, 2.0), 1},
      {"a box beyond the end", nullptr, &box, Error::No_errors, Interval(1.0, (19.0 + m) / 2.0), 1},
      {"a box within the line", nullptr, &inner, Error::No_errors, Interval(1.0, 2.0), 1},
      {"neither", nullptr, nullptr, Error::Invalid_specification, Interval(1.0, 2.0), 0},
  };
  for (Case const& c : cases)
  {
    auto line = MakeLine(Vector3D(0.0, 1.0, 0.0), Vector3D(0.0, 2.0, 0.0), Interval(1.0, 2.0));
    ChangeCounter changes(line.get());
    bool clamped = true;
    EXPECT_EQ(line->Extend(c.point, c.box, false, &clamped), c.expected) << c.what;
    Interval limits;
    line->Inquire_Limits(limits);
    EXPECT_NEAR(limits.Min(), c.limits.Min(), 1e-12) << c.what;
    EXPECT_NEAR(limits.Max(), c.limits.Max(), 1e-12) << c.what;
    // The inner box covers only t from about 1.25 to 1.5, so the limits do not move, yet the box
    // path still broadcasts one event. A point already on the line broadcasts none.
    EXPECT_EQ(changes.count, c.changes) << c.what;
    // A foot on the line returns at once, leaving the flag as handed in.
    EXPECT_EQ(clamped, c.changes == 0) << c.what;
  }
}

TEST(Line, LimitsSpanningABoxAreTheParametersLevelWithItsGrownFaces)
{
  double const m = 100.0 * RQ::Tolerance::LargeSamePoint_;
  IntervalVector3D const box(Interval(0.0, 1.0), Interval(5.0, 8.0), Interval(2.0, 2.0));
  // y = 3 - s t: y = 8 + m at t = (-5 - m) / s, y = 5 - m at t = (-2 + m) / s.
  for (double speed : {1.0, 0.25, 4.0})
  {
    // The line runs at x = 4 and z = -7 and misses the box completely, so only the extent along
    // its direction can matter. Since y falls as t grows, the upper face gives the lower limit.
    auto line = MakeLine(Vector3D(4.0, 3.0, -7.0), Vector3D(0.0, -speed, 0.0), Interval(0.0, 1.0));
    Interval limits;
    // For speed 0.25 the limits are about -20 and -8, for speed 4 about -1.25 and -0.5: the slower
    // the line, the wider the parameter range for the same box.
    ASSERT_EQ(line->Compute_LimitsSpanningExtentBox(box, limits), Error::No_errors);
    EXPECT_NEAR(limits.Min(), (-5.0 - m) / speed, 1e-11) << speed;
    EXPECT_NEAR(limits.Max(), (-2.0 + m) / speed, 1e-11) << speed;
    // Evaluating at the limits checks the result a second way, directly against the grown faces at
    // 8 + m and 5 - m.
    Vector3D P;
    line->Evaluate(limits.Min(), P);
    EXPECT_NEAR(P.Y(), 8.0 + m, 1e-11) << speed;
    line->Evaluate(limits.Max(), P);
    EXPECT_NEAR(P.Y(), 5.0 - m, 1e-11) << speed;
  }
}

TEST(Line, TransformMovesThePointAndScalesTheSpeed)
{
  auto line = MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), Interval(0.0, 3.0));
  RQ::TransformMatrix const move = RQ::TransformMatrix::Translation(Vector3D(0.0, 0.0, 5.0))
                                       .Concatenate(RQ::TransformMatrix::Scale(2.0, Vector3D(0.0, 0.0, 0.0)));
  Vector3D start, end;
  // The end points have to be taken before the transform is applied. They are then moved by the
  // same matrix, so the expected values do not depend on the order in which it combines scale and
  // translation.
  line->Evaluate(0.0, start);
  line->Evaluate(3.0, end);
  move.Transform_Point3D(start);
  move.Transform_Point3D(end);
  ASSERT_EQ(line->Apply_Transform(move), Error::No_errors);
  Interval limits;
  line->Inquire_Limits(limits);
  // The parameter range survives the scaling; the factor 2 goes into the direction instead. The
  // length therefore becomes 3 * 2 = 6 with the limits still [0, 3].
  EXPECT_EQ(limits, Interval(0.0, 3.0));
  Vector3D P;
  line->Evaluate(0.0, P);
  ExpectPoint(P, start, 1e-14, "transformed start");
  line->Evaluate(3.0, P);
  ExpectPoint(P, end, 1e-14, "transformed end");
  double length = 0.0;
  line->Compute_Length(nullptr, 0.0, &length);
  EXPECT_DOUBLE_EQ(length, 6.0);
}

TEST(Line, CopyAndIntegrity)
{
  auto line = MakeLine(Vector3D(1.0, 2.0, 3.0), Vector3D(0.5, 0.0, -1.0), Interval(-1.0, 2.0));
  // The copy is a separate object with its own owner, so both lines are released independently.
  Owned<Line> copy(line->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), line.get());
  ExpectPoint(copy->Inquire_Point(), line->Inquire_Point(), 0.0, "point");
  ExpectPoint(copy->Inquire_Direction(), line->Inquire_Direction(), 0.0, "direction");
  Interval limits;
  copy->Inquire_Limits(limits);
  EXPECT_EQ(limits, Interval(-1.0, 2.0));
  RQ::Array<RQ::EntityError> errors;
  // Gives the array three entries beforehand, so a size of 0 afterwards shows that the check
  // empties the list it is handed and does not just append nothing.
  errors.Resize(3);
  EXPECT_EQ(line->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
}

TEST(Line, BSplineOperationsWaitForTheBSplineLayer)
{
  // Sets the state without services explicitly, so the result does not depend on what was
  // installed earlier in the run.
  RQ::BSplineCurveServices::Install(nullptr);
  auto line = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 1.0));
  RQTest::RecordingErrorHandler handler;
  // The outputs start with values that a failed call must not leave behind: a non-null pointer,
  // true and -1. The checks below require null, false and 0 although the call returns an error.
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(line.get()); // any non-null value
  bool reparameterized = true;
  double deviation = -1.0;
  EXPECT_EQ(line->Create_BSpline(nullptr, 0.0, &bspline, &reparameterized, &deviation), Error::Missing_callback);
  EXPECT_EQ(bspline, nullptr);
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  // The box starts as a valid single point at the origin. After the failure its three axes must be
  // invalid, so that a caller who ignores the error does not take the old box for the line's
  // extent.
  IntervalVector3D box(Vector3D(0.0, 0.0, 0.0));
  EXPECT_EQ(line->Inquire_ExtentBox(box), Error::Missing_callback);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_FALSE(box[axis].Valid()) << axis;
  // The two messages are expected in call order, each naming the method that was called, so a
  // caller can tell which operation lacked the services.
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"Line::Create_BSpline:  B-spline services are not installed!\n",
                                      "Line::Inquire_ExtentBox:  B-spline services are not installed!\n"}));
}

TEST(Line, RecognitionThatCannotMeasureHandsOutNoLine)
{
  // Removes the distance services explicitly, because the second case depends on their absence.
  RQ::CurveProjectionServices::Install(nullptr);
  // A curve whose points at one and two thirds coincide gives no line at all; a straight
  // one cannot be measured without the curve-to-curve distances, and the line made on
  // the way is deleted (the sanitized runs catch a leak).
  auto dot = MakeLine(Vector3D(1.0, 1.0, 1.0), Vector3D(0.0, 0.0, 0.0), Interval(0.0, 1.0));
  auto straight = MakeLine(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Interval(0.0, 1.0));
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    Error expected;
    std::vector<std::string> errors;
  };
  // The point-like curve is turned down before any measuring, so it logs nothing. The straight one
  // gets past that step and fails in the distance call, whose own message is the only one
  // recorded.
  Case const cases[] = {
      {"a point-like curve", dot.get(), Error::Singular_curve, {}},
      {"no distance services", straight.get(), Error::Missing_callback,
       {"Curve::Compute_CurveMaximumDistance:  Curve projection services are not installed!\n"}},
  };
  for (Case const& c : cases)
  {
    RQTest::RecordingErrorHandler handler;
    // The outputs are preset to wrong values again. Here the pointer matters most: the line made
    // on the way is deleted, so handing it out would leave the caller with a dangling pointer.
    Line* made = reinterpret_cast<Line*>(dot.get()); // any non-null value
    bool reparameterized = true;
    double deviation = -1.0;
    EXPECT_EQ(Line::Create_From_Curve(c.curve, 1e-3, &made, &reparameterized, &deviation), c.expected) << c.what;
    EXPECT_EQ(made, nullptr) << c.what;
    EXPECT_FALSE(reparameterized) << c.what;
    EXPECT_EQ(deviation, 0.0) << c.what;
    EXPECT_EQ(handler.Texts("error"), c.errors) << c.what;
  }
}

// A reader of files of Line records.
using LineFileReader = RQTest::KindFileReader<Line>;

// The parameter chooses the encoding: true writes and reads XML, false binary. The same test body
// then covers both forms of the record.
class LineRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_lines"};
  std::string Path() const { return folder_.file(GetParam() ? "lines.xml" : "lines.bin"); }
};

TEST_P(LineRecord, WrittenLinesReadBackWithTheirMembers)
{
  // Values such as 0.1, -1/3 and 1e-300 test the precision of the text form: they come back
  // exactly equal only if enough digits are written. The zero with a minus sign is compared by
  // value, so its sign is not checked.
  auto a = MakeLine(Vector3D(1.5, -2.25, 1e-300), Vector3D(0.1, 0.2, -0.3), Interval(-1.0 / 3.0, 2.0e7));
  auto b = MakeLine(Vector3D(-0.0, 7.0, -3.125e12), Vector3D(0.0, 0.0, 1.0), Interval(5.0, 7.0));
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  // The stream must be opened with the same encoding flag that was used for writing.
  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  // The token has to match the name in the record header, because the reader uses it to find the
  // function that reads the record.
  LineFileReader reader(stream.Get(), "Line");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // The lines read back belong to the test, so each is put into Owned straight after the
    // downcast. They come in the order in which they were written, which is what lets index 0 be
    // compared with a and index 1 with b.
    Owned<Line> line(Line::Downcast(read[i]));
    ASSERT_NE(line.get(), nullptr);
    Line const* expected = (i == 0 ? a : b).get();
    for (int k = 0; k < 3; ++k)
    {
      // Compared for exact equality with no tolerance, since storing a line must not change its
      // members.
      EXPECT_EQ(line->Inquire_Point()[k], expected->Inquire_Point()[k]) << i << " " << k;
      EXPECT_EQ(line->Inquire_Direction()[k], expected->Inquire_Direction()[k]) << i << " " << k;
    }
    Interval limits, expectedLimits;
    line->Inquire_Limits(limits);
    expected->Inquire_Limits(expectedLimits);
    EXPECT_EQ(limits, expectedLimits) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LineRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Names the two runs XML and Binary in the test report instead of
                           // numbering them.
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(LineRecordXML, ARecordCutShortFailsTheReadAndMakesNoLine)
{
  varntest::ScratchFolder folder{"rq_lines"};
  std::string const path = folder.file("short.xml");
  // Builds the record by hand: a valid header with the identifier 1, the point and the direction,
  // and then a text where the limits belong. The reader gets through two members before it fails,
  // which is the case where a half-filled line could be left behind.
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("Line", 1);
    stream.WriteVector3(Vector3D(1.0, 2.0, 3.0));
    stream.WriteVector3(Vector3D(0.0, 1.0, 0.0));
    stream.WriteCString("not an interval");
    stream.WriteObjectFooter();
  });
  RQTest::RecordingErrorHandler handler;
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  LineFileReader reader(stream.Get(), "Line");
  RQ::EntityList<RQ::Entity> read;
  // Only the fact of failure is fixed here, not the particular error code.
  EXPECT_NE(reader.ReadDataStream(&read), Error::No_errors);
  EXPECT_EQ(read.Size(), 0);
  // Looks up the identifier from the crafted header. Null means that the reader kept no entry for
  // the failed record, so nothing can reach an unfinished line through it.
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

} // namespace
