// Circles: creation, the closed-form evaluators, length and parameter from length, the
// angle of a point, the nearest point, relimiting and extension (to limits, points and
// boxes) with their messages and change events, the centre through three points, the
// transform rule, integrity, the record, and the B-spline operations before the B-spline
// layer is installed.
#include "rq/curves/Circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Circle;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Vector3D;
using RQTest::Owned;

// Radians per degree, pi / 180. Circle parameters are in degrees, so each derivative with respect
// to the parameter carries one more factor of this.
double const k = 0.017453292519943295;
double const pi = 3.14159265358979323846;

// A new circle spans 0 to 360, and Relimit is called only for other limits. Failures are reported
// by non-fatal expectations, so a failed creation still reaches the later lines with a null
// pointer.
Owned<Circle> MakeCircle(Frame const& frame, double radius, Interval const& limits)
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(frame, radius, &circle), Error::No_errors);
  if (limits != Interval(0.0, 360.0)) {
    EXPECT_EQ(circle->Relimit(limits), Error::No_errors);
  }
  return Owned<Circle>(circle);
}

// The circle of radius r about the world origin in the XY plane.
Owned<Circle> WorldCircle(double radius, Interval const& limits = Interval(0.0, 360.0))
{
  return MakeCircle(Frame(), radius, limits);
}

// The check is inclusive, so a tolerance of 0.0 demands exactly equal coordinates.
void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

Interval LimitsOf(RQ::Curve const& curve)
{
  Interval limits;
  EXPECT_EQ(curve.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// Formats limits with the library's own conversion, so expected messages match the reported ones
// digit for digit.
std::string Text(Interval const& limits)
{
  return limits.ToCharString().ConstData();
}

// Counts the change events that reach an entity, checking that each names it as handled.
struct ChangeCounter
{
  // The callback keeps the address of this counter, so the counter must neither be moved nor end
  // while the entity can still change. Changes made before it is constructed are not counted.
  explicit ChangeCounter(RQ::Entity* entity)
  {
    RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(entity);
    probe->onChange = [this, entity](RQ::ChangeEvent const* event) {
      ++count;
      EXPECT_EQ(event->Inquire_Entity(), entity);
      EXPECT_FALSE(event->Inquire_Unhandled());
    };
  }
  int count = 0;
};

TEST(Circle, RadiusTwoCircleEvaluatesWithDegreeDerivatives)
{
  auto circle = WorldCircle(2.0);
  EXPECT_STREQ(circle->Inquire_Description(), "Circular Arc");
  EXPECT_STREQ(Circle::Static_ClassID().Inquire_Description(), "Circle");
  EXPECT_TRUE(Circle::Static_ClassID().Inquire_ParentClassID() == RQ::Curve::Static_ClassID());
  EXPECT_EQ(RQ::Curve::Downcast(static_cast<RQ::Object*>(circle.get())), circle.get());
  EXPECT_EQ(LimitsOf(*circle), Interval(0.0, 360.0));

  Vector3D P, D, D2;
  // At 90 degrees the point is (0, 2, 0). Moving on by one degree turns it toward -X at 2k per
  // degree, and the second derivative points back to the centre with size 2k squared.
  ASSERT_EQ(circle->Evaluate_2ndDerivative(90.0, P, D, D2), Error::No_errors);
  ExpectPoint(P, Vector3D(0.0, 2.0, 0.0), 1e-15, "point at 90");
  ExpectPoint(D, Vector3D(-2.0 * k, 0.0, 0.0), 1e-17, "derivative at 90");
  ExpectPoint(D2, Vector3D(0.0, -2.0 * k * k, 0.0), 1e-18, "second derivative at 90");
  // Every angle evaluates, inside the limits or not.
  ASSERT_EQ(circle->Evaluate(-135.0, P), Error::No_errors);
  ExpectPoint(P, Vector3D(-std::sqrt(2.0), -std::sqrt(2.0), 0.0), 1e-15, "point at -135");
  // 540 is one full turn plus 180, so the point is the one opposite the start. The tolerance is
  // wider because the larger angle loses some accuracy.
  ASSERT_EQ(circle->Evaluate_Derivative(540.0, P, D), Error::No_errors);
  ExpectPoint(P, Vector3D(-2.0, 0.0, 0.0), 1e-14, "point at 540");
  ExpectPoint(D, Vector3D(0.0, -2.0 * k, 0.0), 1e-16, "derivative at 540");

  // A tilted, moved frame: O + r cos X + r sin Y.
  Frame const tilted(Vector3D(1.0, 2.0, 3.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 1.0, 0.0), nullptr);
  auto moved = MakeCircle(tilted, 3.0, Interval(0.0, 360.0));
  ASSERT_EQ(moved->Evaluate(30.0, P), Error::No_errors);
  // The expected point is put together from the frame's own axes, since the X direction given to
  // the frame need not be of unit length.
  Vector3D expected = Vector3D::Combine(tilted.XAxis(), 3.0 * std::cos(30.0 * k), tilted.YAxis(),
                                        3.0 * std::sin(30.0 * k));
  expected += tilted.Origin();
  ExpectPoint(P, expected, 1e-14, "tilted frame");

  double length = 0.0;
  // With no range the circle's own limits are used: radius 2 over a full turn gives 4 pi. The
  // quarter from -45 to 45 gives 2 times pi / 2, which is pi.
  ASSERT_EQ(circle->Compute_Length(nullptr, 0.0, &length), Error::No_errors);
  EXPECT_NEAR(length, 4.0 * pi, 1e-14);
  Interval const quarter(-45.0, 45.0);
  ASSERT_EQ(circle->Compute_Length(&quarter, 0.0, &length), Error::No_errors);
  EXPECT_NEAR(length, pi, 1e-14);

  // lo + length / r in degrees, with no range check.
  struct Case
  {
    Interval const* range;
    double length;
    double parameter;
  };
  // On radius 2 a length of pi is 90 degrees, so it leads from 0 to 90, or from the quarter's
  // start at -45 to 45. A length of 8 pi is two turns, 720, and a negative length runs backwards
  // to -90.
  for (Case const c : {Case{nullptr, pi, 90.0}, Case{&quarter, pi, 45.0}, Case{nullptr, -pi, -90.0},
                       Case{nullptr, 8.0 * pi, 720.0}})
  {
    double t = -1.0;
    ASSERT_EQ(circle->Compute_ParameterFromLength(c.range, 1e-9, c.length, &t), Error::No_errors);
    EXPECT_NEAR(t, c.parameter, 1e-12) << c.length;
  }

  Interval period;
  EXPECT_TRUE(circle->Inquire_Periodic(&period));
  EXPECT_EQ(period, Interval(0.0, 360.0));
  auto arc = WorldCircle(2.0, Interval(10.0, 20.0));
  EXPECT_TRUE(arc->Inquire_Periodic(&period)); // whatever the limits
  EXPECT_EQ(period, Interval(0.0, 360.0));
  EXPECT_EQ(Circle::primaryInterval_, Interval(0.0, 360.0));
}

TEST(Circle, PointParameterLiesInTheFirstTurnAndNeverReaches360)
{
  auto circle = WorldCircle(2.0);
  struct Case
  {
    char const* what;
    Vector3D point;
    double t;
  };
  // The point 1e-300 below +X has a tiny negative angle, and adding 360 to it would round to
  // exactly 360; the answer must be 0 instead. The height of 7 above the plane does not influence
  // the angle, and at the centre, where no angle exists, 0 is returned.
  Case const cases[] = {
      {"+X", Vector3D(2.0, 0.0, 0.0), 0.0},
      {"+Y", Vector3D(0.0, 5.0, 0.0), 90.0},
      {"-X", Vector3D(-1.0, 0.0, 0.0), 180.0},
      {"-Y", Vector3D(0.0, -2.0, 0.0), 270.0},
      {"just below +X", Vector3D(2.0, -1e-300, 0.0), 0.0},
      {"off the plane, not projected", Vector3D(1.0, 1.0, 7.0), 45.0},
      {"at the centre", Vector3D(0.0, 0.0, 0.0), 0.0},
  };
  for (Case const& c : cases)
  {
    double const t = circle->Point_Compute_Parameter(c.point);
    EXPECT_NEAR(t, c.t, 1e-12) << c.what;
    EXPECT_GE(t, 0.0) << c.what;
    EXPECT_LT(t, 360.0) << c.what;
  }
  // Here the angle is about 3e-8 degrees below zero, large enough to survive the addition of 360,
  // so the result stays just under a full turn.
  double const below = circle->Point_Compute_Parameter(Vector3D(2.0, -1e-9, 0.0));
  EXPECT_GT(below, 359.9) << "a point just below +X";
  EXPECT_LT(below, 360.0);
}

TEST(Circle, CreateFromCentreNormalAndStartDirection)
{
  Circle* made = nullptr;
  // The start direction is made perpendicular to the normal.
  ASSERT_EQ(Circle::Create(Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 2.0), Vector3D(3.0, 0.0, 5.0), 2.0, &made),
            Error::No_errors);
  Owned<Circle> circle(made);
  EXPECT_EQ(circle->Inquire_Radius(), 2.0);
  EXPECT_EQ(LimitsOf(*circle), Interval(0.0, 360.0));
  Vector3D P;
  // The start direction (3, 0, 5) loses its part along the normal and becomes +X, so parameter 0
  // lies at the centre (1, 0, 0) plus radius 2 along X.
  circle->Evaluate(0.0, P);
  ExpectPoint(P, Vector3D(3.0, 0.0, 0.0), 1e-15, "parameter 0 along the start direction");
  circle->Evaluate(90.0, P);
  ExpectPoint(P, Vector3D(1.0, 2.0, 0.0), 1e-15, "parameter 90 turns right-handedly about the normal");

  // Far below the tolerance itself but not zero, so this case fails if the normal is only compared
  // with an exact zero.
  double const tiny = RQ::Tolerance::DivideByZero_ * RQ::Tolerance::DivideByZero_;
  struct Case
  {
    char const* what;
    Vector3D normal;
    Vector3D start;
  };
  // In the last case both vectors are usable on their own, but nothing of the start direction
  // remains once its part along the normal is removed.
  Case const cases[] = {
      {"no normal", Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0)},
      {"a normal of the squared tolerance", Vector3D(0.0, 0.0, tiny), Vector3D(1.0, 0.0, 0.0)},
      {"no start direction", Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 0.0)},
      {"a start direction along the normal", Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, -3.0)},
  };
  for (Case const& c : cases)
  {
    RQTest::RecordingErrorHandler handler;
    Circle* out = circle.get(); // any non-null value
    EXPECT_EQ(Circle::Create(Vector3D(0.0, 0.0, 0.0), c.normal, c.start, 1.0, &out), Error::Invalid_specification)
        << c.what;
    // The output pointer must be cleared on failure, so a caller cannot go on with the value it
    // held before.
    EXPECT_EQ(out, nullptr) << c.what;
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"Circle::Create:  Invalid normal or start direction!\n"})
        << c.what;
  }
}

TEST(Circle, CentreAndNormalThroughThreePoints)
{
  // Three points of the circle of radius 5 about (1, 2, 3) in the plane normal to (0, 1, 1).
  Frame const frame(Vector3D(1.0, 2.0, 3.0), Vector3D(0.0, 1.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr);
  auto circle = MakeCircle(frame, 5.0, Interval(0.0, 360.0));
  Vector3D p1, p2, p3;
  // The parameters rise through less than a turn, so the points run counterclockwise about the
  // frame's Z axis and the normal must come out along +Z.
  circle->Evaluate(10.0, p1);
  circle->Evaluate(100.0, p2);
  circle->Evaluate(250.0, p3);
  Vector3D centre, normal;
  ASSERT_TRUE(Circle::Compute_CenterAndNormal_From3Points(p1, p2, p3, centre, normal));
  ExpectPoint(centre, frame.Origin(), 1e-13, "centre");
  ExpectPoint(normal, frame.ZAxis(), 1e-15, "normal follows the order of the points");
  // The same three points in the opposite order give the same centre but turn the other way, so
  // the normal flips.
  ASSERT_TRUE(Circle::Compute_CenterAndNormal_From3Points(p3, p2, p1, centre, normal));
  Vector3D reversed = frame.ZAxis();
  reversed *= -1.0;
  ExpectPoint(normal, reversed, 1e-15, "reversed order");

  // Points on one line: false, the centre 0 and the raw (vanishing) cross product.
  centre = Vector3D(9.0, 9.0, 9.0);
  // Both edge vectors lie along (1, 1, 1), so their cross product is zero. The centre was set to
  // (9, 9, 9) beforehand to show that it is overwritten even when the call returns false.
  EXPECT_FALSE(Circle::Compute_CenterAndNormal_From3Points(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 1.0, 1.0),
                                                           Vector3D(3.0, 3.0, 3.0), centre, normal));
  ExpectPoint(centre, Vector3D(0.0, 0.0, 0.0), 0.0, "centre of collinear points");
  EXPECT_EQ(normal.Magnitude(), 0.0);
  // Two equal points leave only one direction, so the plane and the circle are undetermined just
  // as for points on a line.
  EXPECT_FALSE(Circle::Compute_CenterAndNormal_From3Points(p1, p1, p2, centre, normal)) << "a repeated point";
}

TEST(Circle, NearestPointIsTheAngleOfTheProjectionMovedTowardTheLimitsAndClamped)
{
  struct Case
  {
    char const* what;
    Interval limits;
    Vector3D query;
    double t;
  };
  // The angle is first found in the turn from 0 to 360, then moved by 360 if that brings it closer
  // to the limits, and only then clamped. For limits 300 to 420 the query at 45 becomes 405. For
  // limits 0 to 90 an angle near 359.94 becomes about -0.06 and is clamped to 0, not to 90.
  Case const cases[] = {
      {"inside, above the plane", Interval(0.0, 360.0), Vector3D(0.0, 5.0, 3.0), 90.0},
      {"moved by a period toward the limits", Interval(300.0, 420.0), Vector3D(1.0, 1.0, 0.0), 405.0},
      {"negative limits", Interval(-90.0, 90.0), Vector3D(1.0, -1.0, -2.0), -45.0},
      {"past the upper end", Interval(0.0, 90.0), Vector3D(-1.0, 1.0e-3, 0.0), 90.0},
      {"before the lower end", Interval(0.0, 90.0), Vector3D(1.0, -1.0e-3, 0.0), 0.0},
      {"on the axis: angle 0 moved and clamped", Interval(100.0, 200.0), Vector3D(0.0, 0.0, 4.0), 100.0},
  };
  for (Case const& c : cases)
  {
    auto circle = WorldCircle(2.0, c.limits);
    IsectProjPoint result;
    result.end2.s[0] = 9.0; // reset by the query
    ASSERT_EQ(circle->Compute_CoordMinimumDistance(c.query, nullptr, nullptr, &result), Error::No_errors) << c.what;
    EXPECT_NEAR(result.end1.s[0], c.t, 1e-12) << c.what;
    Vector3D P;
    circle->Evaluate(c.t, P);
    ExpectPoint(result.end1.P, P, 1e-14, c.what);
    EXPECT_EQ(result.end1.entity, circle.get()) << c.what;
    ExpectPoint(result.end2.P, c.query, 0.0, c.what);
    // The query is a free point and has no parameter, so the value 9.0 put in above must be gone.
    EXPECT_FALSE(result.end2.ValidSDimension()) << c.what;
    // The distance is measured in space to the clamped point, so the query's height above the
    // plane counts although it had no part in finding the angle.
    EXPECT_NEAR(result.distance, P.Distance(c.query), 1e-14) << c.what;
  }

  // The window: at or above its upper end the record is dropped, below its lower end kept.
  auto circle = WorldCircle(2.0);
  // The nearest point (0, 2, 0) differs from the query by (0, 3, 4), hence the distance of exactly
  // 5 that the windows below are built around.
  Vector3D const q(0.0, 5.0, 4.0); // distance 5 from (0, 2, 0)
  struct WindowCase
  {
    Interval window;
    bool kept;
    bool stop;
  };
  // In the window 1 to 10 the distance 5 is ordinary: kept, and the search goes on. With the upper
  // end at 5 it is no improvement and is dropped. Below the lower end 6 it is kept as good enough.
  // In the last two cases the stop flag is raised.
  for (WindowCase const c : {WindowCase{Interval(1.0, 10.0), true, false}, WindowCase{Interval(0.0, 5.0), false, true},
                             WindowCase{Interval(6.0, 10.0), true, true}})
  {
    IsectProjPoint result;
    bool stop = !c.stop;
    ASSERT_EQ(circle->Compute_CoordMinimumDistance(q, &c.window, &stop, &result), Error::No_errors);
    EXPECT_EQ(stop, c.stop) << Text(c.window);
    // The record starts empty on each pass, so an entity that is still null means the query left
    // it unfilled.
    EXPECT_EQ(result.end1.entity != nullptr, c.kept) << Text(c.window);
    if (c.kept) {
      EXPECT_NEAR(result.distance, 5.0, 1e-14);
    }
  }
}

TEST(Circle, RelimitKeepsTheWidthBetweenTwiceTheSameAngleAnd360)
{
  struct Case
  {
    Interval limits;
    Error expected;
    std::string message;
  };
  std::string const large = "Circle::Relimit:  Limits too large!!\n\tLimits = ";
  std::string const small = "Circle::Relimit:  Limits too small!!\n\tLimits = ";
  // The third case is exactly the smallest width allowed and the second exactly a full turn, so
  // both bounds are inclusive. Reversed limits such as 20 to 10 have a negative width and count as
  // too small. The minimum width is so small that it prints as zero with six decimals.
  Case const cases[] = {
      {Interval(-90.0, 90.0), Error::No_errors, ""},
      {Interval(300.0, 660.0), Error::No_errors, ""},
      {Interval(5.0, 5.0 + 2.0 * RQ::Tolerance::SameAngle), Error::No_errors, ""},
      {Interval(0.0, 360.0001), Error::Parameter_outofrange,
       large + Text(Interval(0.0, 360.0001)) + ", max width = 360.000000\n"},
      {Interval(10.0, 10.0), Error::Interval_too_small, small + Text(Interval(10.0, 10.0)) + ", min width = 0.000000\n"},
      {Interval(20.0, 10.0), Error::Interval_too_small, small + Text(Interval(20.0, 10.0)) + ", min width = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    auto circle = WorldCircle(1.0, Interval(0.0, 90.0));
    // Attached after the circle has been relimited to 0 to 90, so only the call under test is
    // counted.
    ChangeCounter changes(circle.get());
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(circle->Relimit(c.limits), c.expected) << Text(c.limits);
    bool const ok = c.expected == Error::No_errors;
    EXPECT_EQ(changes.count, ok ? 1 : 0) << Text(c.limits);
    // A refused relimit must leave the old limits in place, and above it must not have raised a
    // change event.
    EXPECT_EQ(LimitsOf(*circle), ok ? c.limits : Interval(0.0, 90.0)) << Text(c.limits);
    EXPECT_EQ(handler.Texts("error"), ok ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << Text(c.limits);
  }
}

TEST(Circle, ExtendToLimitsClampsOnlyWithAFlag)
{
  struct Case
  {
    char const* what;
    Interval limits;
    bool withFlag;
    Error expected;
    Interval after;
    bool clamped;
    std::string message;
  };
  std::string const inside = "Circle::Extend:  Cannot relimit inside primary interval of Circular Arc!!\n\tPrimary = " +
                             Text(Interval(0.0, 90.0)) + "\n\tNew = ";
  // The limits start as 0 to 90. A width of 400 is cut to a full turn if the caller can be told
  // through the flag, and refused otherwise. New limits must contain the old ones, except that
  // those of a full turn or more cover every angle: 200 to 560 is taken as given, while 200 to 600
  // is cut to 0 to 360.
  Case const cases[] = {
      {"grow", Interval(-10.0, 100.0), true, Error::No_errors, Interval(-10.0, 100.0), false, ""},
      {"grow without a flag", Interval(0.0, 180.0), false, Error::No_errors, Interval(0.0, 180.0), false, ""},
      {"too wide, clamped", Interval(0.0, 400.0), true, Error::No_errors, Interval(0.0, 360.0), true, ""},
      {"too wide, no flag", Interval(0.0, 400.0), false, Error::Unextendable_surface, Interval(0.0, 90.0), false,
       "Circle::Extend:  Limits too large!!\n\tLimits = " + Text(Interval(0.0, 400.0)) + ", max width = 360.000000\n"},
      {"inside the limits", Interval(20.0, 80.0), true, Error::Parameter_outofrange, Interval(0.0, 90.0), false,
       inside + Text(Interval(20.0, 80.0)) + "\n"},
      {"a full turn elsewhere", Interval(200.0, 560.0), true, Error::No_errors, Interval(200.0, 560.0), false, ""},
      {"wider than a turn elsewhere", Interval(200.0, 600.0), true, Error::No_errors, Interval(0.0, 360.0), true, ""},
  };
  for (Case const& c : cases)
  {
    auto circle = WorldCircle(1.0, Interval(0.0, 90.0));
    RQTest::RecordingErrorHandler handler;
    // Starts as the opposite of the expected value, so the call has to write the flag even when
    // nothing is clamped.
    bool clamped = !c.clamped;
    EXPECT_EQ(circle->Extend(c.limits, true, c.withFlag ? &clamped : nullptr), c.expected) << c.what;
    EXPECT_EQ(LimitsOf(*circle), c.after) << c.what;
    if (c.withFlag) {
      EXPECT_EQ(clamped, c.clamped) << c.what;
    }
    EXPECT_EQ(handler.Texts("error"), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.what;
  }
}

TEST(Circle, ExtendToAPointOrABox)
{
  struct Case
  {
    char const* what;
    double angle;
    Interval after;
    int events;
  };
  // The limits grow at the end that needs the smaller extension. For 350 that is the start,
  // reached as -10, since going up from 90 would add 260 degrees rather than 10. A point already
  // within the limits changes nothing and raises no event.
  Case const cases[] = {
      {"a point at 100", 100.0, Interval(0.0, 100.0), 1},
      {"a point at 350, before the start", 350.0, Interval(-10.0, 90.0), 1},
      {"a point within the limits", 45.0, Interval(0.0, 90.0), 0},
  };
  for (Case const& c : cases)
  {
    auto circle = WorldCircle(2.0, Interval(0.0, 90.0));
    ChangeCounter changes(circle.get());
    // The point lies at radius 3 and height 1, off the circle of radius 2, so only its angle can
    // matter for the extension.
    Vector3D const point(3.0 * std::cos(c.angle * k), 3.0 * std::sin(c.angle * k), 1.0);
    bool clamped = true;
    EXPECT_EQ(circle->Extend(&point, nullptr, false, &clamped), Error::No_errors) << c.what;
    Interval const limits = LimitsOf(*circle);
    EXPECT_NEAR(limits.Min(), c.after.Min(), 1e-12) << c.what;
    EXPECT_NEAR(limits.Max(), c.after.Max(), 1e-12) << c.what;
    EXPECT_EQ(changes.count, c.events) << c.what;
  }

  // A box around the point at angle 135 (radius 2), grown by the large same-point
  // tolerance: its angles run from its corner nearest +Y to its corner nearest -X, and the
  // limits grow to the far one.
  auto circle = WorldCircle(2.0, Interval(0.0, 90.0));
  // The point at 135 degrees on radius 2 is (-r2, r2), with r2 the square root of 2. The box
  // reaches 0.1 to each side of it in x and y.
  double const r2 = std::sqrt(2.0), grow = RQ::Tolerance::LargeSamePoint_;
  IntervalVector3D const box(Interval(-r2 - 0.1, -r2 + 0.1), Interval(r2 - 0.1, r2 + 0.1), Interval(-1.0, 1.0));
  Interval spanned;
  ASSERT_EQ(circle->Compute_LimitsSpanningExtentBox(box, spanned), Error::No_errors);
  // Seen from the centre, the corner with the largest x and y has the smallest angle, about 131
  // degrees, and the corner with the smallest x and y the largest, about 139.
  double const low = std::atan2(r2 + 0.1 + grow, -r2 + 0.1 + grow) / k;
  double const high = std::atan2(r2 - 0.1 - grow, -r2 - 0.1 - grow) / k;
  EXPECT_NEAR(spanned.Min(), low, 1e-12);
  EXPECT_NEAR(spanned.Max(), high, 1e-12);
  ASSERT_EQ(circle->Extend(nullptr, &box, false, nullptr), Error::No_errors);
  // The start stays at 0, because the spanned angles lie beyond the upper end; the new end is the
  // spanned maximum itself, with no rounding added.
  EXPECT_EQ(LimitsOf(*circle), Interval(0.0, spanned.Max()));

  // The same box seen from limits a turn higher is moved by the period.
  auto higher = WorldCircle(2.0, Interval(360.0, 450.0));
  ASSERT_EQ(higher->Extend(nullptr, &box, false, nullptr), Error::No_errors);
  Interval const limits = LimitsOf(*higher);
  // The box's angles near 131 to 139 are raised by 360 to about 491 to 499, so the old start at
  // 360 is kept and only the end moves.
  EXPECT_EQ(limits.Min(), 360.0);
  EXPECT_NEAR(limits.Max(), 360.0 + high, 1e-12);

  // A box that the axis passes through spans the whole turn; one across the seam spans
  // the angles on both sides of 0 together.
  ASSERT_EQ(circle->Compute_LimitsSpanningExtentBox(IntervalVector3D(Interval(-1.0, 1.0), Interval(-1.0, 1.0),
                                                                     Interval(5.0, 6.0)),
                                                    spanned),
            Error::No_errors);
  // The box floats at height 5 to 6 and does not touch the circle's plane, so only its outline
  // seen along the axis counts. That outline contains the centre and is therefore seen in every
  // direction.
  EXPECT_EQ(spanned, Interval(0.0, 360.0));
  ASSERT_EQ(circle->Compute_LimitsSpanningExtentBox(IntervalVector3D(Interval(1.0, 3.0), Interval(-1.0, 1.0),
                                                                     Interval(0.0, 0.0)),
                                                    spanned),
            Error::No_errors);
  // The corners at x = 1 and y = 1 or -1 give angles close to 45 and -45. The result must run from
  // the negative one through 0, not from 45 up to 315, which would cover the side away from the
  // box.
  double const seam = std::atan2(1.0 + grow, 1.0 - grow) / k;
  EXPECT_NEAR(spanned.Min(), -seam, 1e-12);
  EXPECT_NEAR(spanned.Max(), seam, 1e-12);

  // Neither a point nor a box.
  EXPECT_EQ(circle->Extend(nullptr, nullptr, false, nullptr), Error::Invalid_specification);
}

TEST(Circle, TransformTakesOnlyRigidMotionsWithAUniformScale)
{
  Vector3D const origin(0.0, 0.0, 0.0);
  RQ::TransformMatrix perspective = RQ::TransformMatrix::Identity();
  perspective[3] = 0.5;
  struct Case
  {
    char const* what;
    RQ::TransformMatrix matrix;
    bool accepted;
    double radius;
  };
  // The scale by 2 doubles the radius from 2 to 4. The reflection is refused although it maps this
  // circle's plane onto itself, so acceptance depends on the matrix alone and not on the shape of
  // the result.
  Case const cases[] = {
      {"uniform scale 2", RQ::TransformMatrix::Scale(2.0, origin), true, 4.0},
      {"rotation and translation",
       RQ::TransformMatrix::Translation(Vector3D(1.0, 2.0, 3.0))
           .Concatenate(RQ::TransformMatrix::Rotation(30.0, Vector3D(0.6, 0.8, 0.0), origin)),
       true, 2.0},
      {"non-uniform scale", RQ::TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 0.0, 0.0), origin), false, 2.0},
      {"reflection", RQ::TransformMatrix::Reflection(Vector3D(0.0, 0.0, 1.0), origin), false, 2.0},
      {"perspective", perspective, false, 2.0},
  };
  for (Case const& c : cases)
  {
    auto circle = WorldCircle(2.0, Interval(-30.0, 60.0));
    Vector3D expected;
    circle->Evaluate(20.0, expected);
    // For a refused matrix the expected point is left untransformed, so the comparison below then
    // checks that the circle did not move.
    if (c.accepted)
      c.matrix.Transform_Point3D(expected);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(circle->Apply_Transform(c.matrix), c.accepted ? Error::No_errors : Error::Invalid_transform) << c.what;
    EXPECT_DOUBLE_EQ(circle->Inquire_Radius(), c.radius) << c.what;
    // Limits are angles in the circle's frame, and the frame moves with the circle, so neither a
    // rotation nor a scale changes them.
    EXPECT_EQ(LimitsOf(*circle), Interval(-30.0, 60.0)) << c.what;
    Vector3D P;
    circle->Evaluate(20.0, P);
    ExpectPoint(P, expected, 1e-13, c.what);
    EXPECT_EQ(handler.Texts("error"),
              c.accepted ? std::vector<std::string>{}
                         : std::vector<std::string>{
                               "Circle::Internal_Transform:  Transform must be rigid with uniform scale!\n"})
        << c.what;
  }
}

TEST(Circle, CopyKeepsTheMembers)
{
  Frame const frame(Vector3D(1.0, 2.0, 3.0), Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), nullptr);
  auto circle = MakeCircle(frame, 0.5, Interval(300.0, 420.0));
  Owned<Circle> copy(circle->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), circle.get());
  EXPECT_EQ(copy->Inquire_Radius(), 0.5);
  EXPECT_EQ(LimitsOf(*copy), Interval(300.0, 420.0));
  // Both 0 and 77 lie outside the limits 300 to 420, where evaluation is still allowed; the
  // tolerance of 0.0 requires the copy to give identical results.
  for (double t : {0.0, 77.0, 400.0})
  {
    Vector3D A, B;
    circle->Evaluate(t, A);
    copy->Evaluate(t, B);
    ExpectPoint(B, A, 0.0, "copy");
  }
  RQ::Array<RQ::EntityError> errors;
  // The array starts with two entries, so the size of 0 afterwards shows that the check empties it
  // instead of adding to what it holds.
  errors.Resize(2);
  EXPECT_EQ(copy->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
}

TEST(Circle, BSplineOperationsWaitForTheBSplineLayer)
{
  // Makes the precondition certain whatever ran earlier in the same process, as the installed
  // table is shared by all tests.
  RQ::BSplineCurveServices::Install(nullptr);
  auto circle = WorldCircle(1.0);
  RQTest::RecordingErrorHandler handler;
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(circle.get()); // any non-null value
  // The flag and the deviation start at other values than the ones expected. On failure the
  // outputs are still defined: no curve, reparameterized true and deviation 0.
  bool reparameterized = false;
  double deviation = -1.0;
  EXPECT_EQ(circle->Create_BSpline(nullptr, 0.0, &bspline, &reparameterized, &deviation), Error::Missing_callback);
  EXPECT_EQ(bspline, nullptr);
  EXPECT_TRUE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  // Starts as a valid box of one point, so an invalid interval on each axis shows that the failed
  // call reset it rather than leaving the old extent in place.
  IntervalVector3D box(Vector3D(0.0, 0.0, 0.0));
  EXPECT_EQ(circle->Inquire_ExtentBox(box), Error::Missing_callback);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_FALSE(box[axis].Valid()) << axis;
  // The first message carries the Ellipse name although the call was made on a circle. Code that
  // matches on these texts must not expect the circle's name there.
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"Ellipse::Create_BSpline:  B-spline services are not installed!\n",
                                      "Circle::Inquire_ExtentBox:  B-spline services are not installed!\n"}));
}

// A reader of files of Circle records.
using CircleFileReader = RQTest::KindFileReader<Circle>;

// The parameter selects the encoding, true for XML and false for binary, and also decides the
// file's extension. Every test in this suite therefore runs once for each encoding.
class CircleRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_circles"};
  std::string Path(char const* stem) const { return folder_.file(std::string(stem) + (GetParam() ? ".xml" : ".bin")); }
};

TEST_P(CircleRecord, WrittenCirclesReadBackWithTheirMembers)
{
  // The values are hard on a text encoding: 1e-300 needs its exponent kept, and the thirds used
  // below have no finite decimal or binary form, so every digit has to survive the trip.
  Frame const frame(Vector3D(1.5, -2.25, 1e-300), Vector3D(0.1, 0.2, -0.3), Vector3D(1.0, 0.0, 0.0), nullptr);
  auto a = MakeCircle(frame, 1.0 / 3.0, Interval(-1.0 / 3.0, 200.125));
  auto b = WorldCircle(3.5e7);
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path("circles").c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path("circles"), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  CircleFileReader reader(stream.Get(), "Circle");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // The reader hands over new entities, so each one is put into an owner at once and deleted at
    // the end of its pass, while the circles written keep their own owners.
    Owned<Circle> circle(Circle::Downcast(read[i]));
    ASSERT_NE(circle.get(), nullptr);
    Circle const* expected = (i == 0 ? a : b).get();
    EXPECT_EQ(circle->Inquire_Radius(), expected->Inquire_Radius()) << i;
    EXPECT_EQ(LimitsOf(*circle), LimitsOf(*expected)) << i;
    Frame const& f = circle->Inquire_Frame();
    Frame const& g = expected->Inquire_Frame();
    // The origin must come back bit for bit; the axes are allowed a rounding error in the last
    // digit.
    ExpectPoint(f.Origin(), g.Origin(), 0.0, "origin");
    ExpectPoint(f.XAxis(), g.XAxis(), 1e-15, "X axis");
    ExpectPoint(f.ZAxis(), g.ZAxis(), 1e-15, "Z axis");
  }
}

// Reading accepts any stored values, so a file with bad limits still loads and the fault shows up
// when integrity is checked. Code using a circle from a file cannot rely on the bounds that
// Relimit enforces.
TEST_P(CircleRecord, ReadLimitsAreKeptUncheckedAndIntegrityReportsThem)
{
  struct Case
  {
    char const* what;
    double radius;
    Interval limits;
    Error expected;
    std::string message;
  };
  Case const cases[] = {
      {"too wide", 1.0, Interval(0.0, 400.0), Error::Parameter_outofrange,
       "Circle::Check_Integrity:  Limits too large!!\n\tLimits = " + Text(Interval(0.0, 400.0)) +
           ", max width = 360.000000\n"},
      {"too narrow", 1.0, Interval(3.0, 3.0), Error::Interval_too_small,
       "Circle::Check_Integrity:  Limits too small!!\n\tLimits = " + Text(Interval(3.0, 3.0)) +
           ", min width = 0.000000\n"},
      {"no radius", 0.0, Interval(0.0, 90.0), Error::Invalid_specification,
       "Circle::Check_Integrity:  Invalid radius!!\n\tvalue = 0.000000, minimum = 0.000000\n"},
      {"negative radius", -2.0, Interval(0.0, 90.0), Error::Invalid_specification,
       "Circle::Check_Integrity:  Invalid radius!!\n\tvalue = -2.000000, minimum = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    std::string const path = Path("crafted");
    // The record is written field by field because Relimit would refuse such widths. The order of
    // the fields must match what the circle reads: origin, Z axis, X axis, radius, limits.
    RQTest::Write_CraftedFile(path, GetParam(), [&c](RQ::DataStream& stream) {
      stream.WriteObjectHeader("Circle", 1);
      stream.WriteVector3(Vector3D(0.0, 0.0, 0.0)); // origin, Z axis, X axis
      stream.WriteVector3(Vector3D(0.0, 0.0, 1.0));
      stream.WriteVector3(Vector3D(1.0, 0.0, 0.0));
      stream.WriteReal64(c.radius);
      stream.WriteInterval(c.limits);
      stream.WriteObjectFooter();
    });
    RQTest::FileStream stream(path, GetParam(), false);
    ASSERT_NE(stream.Get(), nullptr);
    CircleFileReader reader(stream.Get(), "Circle");
    RQ::EntityList<RQ::Entity> read;
    ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors) << c.what;
    ASSERT_EQ(read.Size(), 1) << c.what;
    Owned<Circle> circle(Circle::Downcast(read[0]));
    ASSERT_NE(circle.get(), nullptr) << c.what;
    EXPECT_EQ(LimitsOf(*circle), c.limits) << c.what;
    // Created after the reading is done, so it records the messages of the integrity check alone.
    RQTest::RecordingErrorHandler handler;
    RQ::Array<RQ::EntityError> errors;
    errors.Resize(2);
    EXPECT_EQ(circle->Check_Integrity(0, &errors), c.expected) << c.what;
    // The problem is reported through the return code and the message; the array is emptied of its
    // two entries and gets none in their place.
    EXPECT_EQ(errors.Size(), 0) << c.what;
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.message}) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, CircleRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Gives the two runs readable names, so a failure shows its encoding
                           // instead of an index.
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(CircleRecordXML, ARecordCutShortFailsTheReadAndMakesNoCircle)
{
  varntest::ScratchFolder folder{"rq_circles"};
  std::string const path = folder.file("short.xml");
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("Circle", 1);
    stream.WriteVector3(Vector3D(0.0, 0.0, 0.0));
    stream.WriteVector3(Vector3D(0.0, 0.0, 1.0));
    stream.WriteVector3(Vector3D(1.0, 0.0, 0.0));
    // Text stands where the reader expects the radius, and the limits are absent, so reading
    // breaks off in the middle of the circle after its frame has been read.
    stream.WriteCString("not a radius");
    stream.WriteObjectFooter();
  });
  RQTest::RecordingErrorHandler handler;
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  CircleFileReader reader(stream.Get(), "Circle");
  RQ::EntityList<RQ::Entity> read;
  EXPECT_NE(reader.ReadDataStream(&read), Error::No_errors);
  EXPECT_EQ(read.Size(), 0);
  // A half-read circle must not stay behind in the reader either: looking up the first identifier
  // finds nothing, so no later reference could resolve to it.
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

} // namespace
