// Ellipses: the closed-form evaluators, the eccentric angle of a point, the number of
// pieces and the two parameter maps of the exact B-spline form, relimiting and extension
// with their messages, the transform rule, the ellipse of a circle, integrity, the record,
// and the operations on the cached form before the B-spline layer is installed.
#include "rq/curves/Ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Circle.h"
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

using RQ::Ellipse;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using RQTest::Owned;

// One degree in radians. Parameters are in degrees, so each differentiation by the parameter
// brings in one factor k: a radius of 3 gives a first derivative of 3k and a second of 3k².
double const k = 0.017453292519943295;

// A new ellipse spans the whole turn, so Relimit is called only for other limits. The raw pointer
// from Create goes straight into an Owned, which the tests then hold for as long as they use the
// ellipse.
Owned<Ellipse> MakeEllipse(Frame const& frame, double a, double b, Interval const& limits = Interval(0.0, 360.0))
{
  Ellipse* ellipse = nullptr;
  EXPECT_EQ(Ellipse::Create(frame, a, b, &ellipse), Error::No_errors);
  if (limits != Interval(0.0, 360.0)) {
    EXPECT_EQ(ellipse->Relimit(limits), Error::No_errors);
  }
  return Owned<Ellipse>(ellipse);
}

void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

// Checks the query's own status as well, so that a failing Inquire_Limits is not mistaken for
// wrong limits.
Interval LimitsOf(RQ::Curve const& curve)
{
  Interval limits;
  EXPECT_EQ(curve.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// Expected messages are built with the same formatter that prints intervals, so the message tests
// do not depend on how an interval is written.
std::string Text(Interval const& limits)
{
  return limits.ToCharString().ConstData();
}

// Turns an expected message into the list a handler should have recorded. An empty text becomes an
// empty list, not a list with one empty string, so a case without a message also proves that
// nothing was reported.
std::vector<std::string> Messages(std::string const& message)
{
  return message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
}

TEST(Ellipse, EvaluatesByTheEccentricAngle)
{
  // The arguments are origin, Z axis and X axis; Y follows as Z cross X. With Z = (0, 0, 1) and X
  // = (0, 1, 0) this gives Y = (-1, 0, 0), so swapped axes or a wrong sign show up in the points
  // below.
  Frame const frame(Vector3D(1.0, -1.0, 2.0), Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 1.0, 0.0), nullptr);
  auto ellipse = MakeEllipse(frame, 3.0, 1.0);
  EXPECT_STREQ(ellipse->Inquire_Description(), "Ellipse");
  EXPECT_STREQ(Ellipse::Static_ClassID().Inquire_Description(), "Ellipse");
  EXPECT_TRUE(Ellipse::Static_ClassID().Inquire_ParentClassID() == RQ::Curve::Static_ClassID());
  EXPECT_EQ(LimitsOf(*ellipse), Interval(0.0, 360.0));
  EXPECT_EQ(ellipse->Inquire_MajorRadius(), 3.0);
  EXPECT_EQ(ellipse->Inquire_MinorRadius(), 1.0);

  // X is world +Y, Y is world -X: P = O + 3 cos t (0, 1, 0) + sin t (-1, 0, 0).
  struct Case
  {
    double t;
    Vector3D point;
    Vector3D first;
    Vector3D second;
  };
  // At t = 90 the cosine vanishes and the point is (1, -1, 2) + (-1, 0, 0) = (0, -1, 2), with
  // first derivative -3k along X. The second derivative is -k² times the offset from the centre.
  // The parameters -90 and 540 lie outside the limits and are evaluated as they stand: 540 gives
  // the point of 180.
  Case const cases[] = {
      {0.0, Vector3D(1.0, 2.0, 2.0), Vector3D(-k, 0.0, 0.0), Vector3D(0.0, -3.0 * k * k, 0.0)},
      {90.0, Vector3D(0.0, -1.0, 2.0), Vector3D(0.0, -3.0 * k, 0.0), Vector3D(k * k, 0.0, 0.0)},
      {-90.0, Vector3D(2.0, -1.0, 2.0), Vector3D(0.0, 3.0 * k, 0.0), Vector3D(-k * k, 0.0, 0.0)},
      {540.0, Vector3D(1.0, -4.0, 2.0), Vector3D(k, 0.0, 0.0), Vector3D(0.0, 3.0 * k * k, 0.0)},
  };
  for (Case const& c : cases)
  {
    Vector3D P, D, D2;
    ASSERT_EQ(ellipse->Evaluate_2ndDerivative(c.t, P, D, D2), Error::No_errors);
    ExpectPoint(P, c.point, 1e-14, "point");
    // The tolerances shrink with the values: the largest first derivative is 3k, about 0.05, and
    // the largest second derivative 3k², about 0.0009.
    ExpectPoint(D, c.first, 1e-16, "first");
    ExpectPoint(D2, c.second, 1e-17, "second");
    Vector3D Q, E;
    ASSERT_EQ(ellipse->Evaluate_Derivative(c.t, Q, E), Error::No_errors);
    // Both evaluators must agree exactly, so a caller may switch between them without the curve
    // moving.
    ExpectPoint(Q, P, 0.0, "point with the first derivative");
    ExpectPoint(E, D, 0.0, "first derivative alone");
  }
  Interval period;
  EXPECT_TRUE(ellipse->Inquire_Periodic(&period));
  EXPECT_EQ(period, Interval(0.0, 360.0));
  EXPECT_EQ(Ellipse::primaryInterval_, Interval(0.0, 360.0));
}

// With radii 4 and 1 the eccentric angle differs clearly from the polar one: t = 30 gives the
// point (3.464, 0.5), whose polar angle is only about 8.2 degrees. The samples cover the four
// quadrants. For (4, 1, 5) the height is ignored and the scaled offset (4/4, 1/1) gives 45.
TEST(Ellipse, PointParameterIsTheEccentricAngleInTheFirstTurn)
{
  auto ellipse = MakeEllipse(Frame(), 4.0, 1.0);
  for (double t : {0.0, 10.0, 30.0, 89.0, 135.0, 200.0, 270.0, 359.0})
  {
    Vector3D P;
    ellipse->Evaluate(t, P);
    EXPECT_NEAR(ellipse->Point_Compute_Parameter(P), t, 1e-11) << t;
  }
  // Off the ellipse: the angle of the offset scaled by the radii; never 360.
  EXPECT_NEAR(ellipse->Point_Compute_Parameter(Vector3D(4.0, 1.0, 5.0)), 45.0, 1e-12);
  // The angle here is a tiny negative number, and adding 360 to it rounds to exactly 360. The
  // result must then be 0, which keeps the range half open.
  EXPECT_EQ(ellipse->Point_Compute_Parameter(Vector3D(4.0, -1e-300, 0.0)), 0.0);
  // The centre has no direction, and 0 is the agreed answer.
  EXPECT_EQ(ellipse->Point_Compute_Parameter(Vector3D(0.0, 0.0, 0.0)), 0.0);
}

TEST(Ellipse, BezierPiecesAreAtMostAQuarterTurn)
{
  // Widths over a multiple of 90 by less than this angle get no extra piece: half of it above 90
  // still gives one piece, while 90.001 gives two.
  double const hair = RQ::Tolerance::SameAngle;
  struct Case
  {
    Interval limits;
    int pieces;
  };
  // Pieces are counted from the low limit, not from multiples of 90: -45 to 135 is 180 wide and
  // takes two, though it touches three quadrants. Reversed limits do not reliably give zero: a
  // width of -50 still counts one piece, while -200 counts none.
  Case const cases[] = {
      {Interval(0.0, 90.0), 1},          {Interval(0.0, 90.0 + 0.5 * hair), 1}, {Interval(0.0, 90.001), 2},
      {Interval(-45.0, 135.0), 2},       {Interval(0.0, 180.001), 3},          {Interval(10.0, 370.0), 4},
      {Interval(0.0, 1e-3), 1},          {Interval(0.0, 720.0), 8},            {Interval(50.0, 0.0), 1},
      {Interval(200.0, 0.0), 0},
  };
  for (Case const& c : cases)
  {
    EXPECT_EQ(Ellipse::Limits_Compute_BSplineCurveNumSegs(c.limits), c.pieces) << Text(c.limits);
    // The B-spline form runs from 0 to 1 whatever the limits, even where there are no pieces.
    EXPECT_EQ(Ellipse::Limits_Compute_BSplineCurveLimits(c.limits), Interval(0.0, 1.0)) << Text(c.limits);
  }
}

TEST(Ellipse, ParameterMapsBetweenAnglesAndTheBSplineForm)
{
  // The angle-to-parameter map solves a quadratic with the Bezier root finder, to within
  // its tolerance; the other way is a closed form.
  double const rootTolerance = 1e-10;
  struct Case
  {
    char const* what;
    Interval limits;
    double angle;
    double u;
    bool inverse; // the B-spline parameter maps back to the angle
  };
  // Over a full turn each quarter takes 0.25 of u, but u is not linear within it. For 30 degrees
  // the local parameter is s = 0.34108; with weights 1, √2/2, 1 the scaled point is (0.75201,
  // 0.43417), whose ratio is tan 30, and u = s / 4 = 0.08527. Linear spacing would give 0.08333.
  // Whole turns add whole units on a closed ellipse. On an open one, angles are first brought near
  // the limits and then held to 0 or 1: 405 becomes 45, and 300 lies before the start.
  Case const cases[] = {
      {"a breakpoint", Interval(0.0, 360.0), 90.0, 0.25, true},
      {"a piece's middle", Interval(0.0, 360.0), 45.0, 0.125, true},
      {"30 degrees", Interval(0.0, 360.0), 30.0, 0.08527034435052723, true},
      {"60 degrees", Interval(0.0, 360.0), 60.0, 0.16472965564947278, true},
      {"the start", Interval(0.0, 360.0), 0.0, 0.0, true},
      {"the end", Interval(0.0, 360.0), 360.0, 1.0, true},
      {"a turn later", Interval(0.0, 360.0), 450.0, 1.25, true},
      {"a turn earlier", Interval(0.0, 360.0), -270.0, -0.75, true},
      {"shifted limits", Interval(100.0, 460.0), 130.0, 0.08527034435052723, true},
      {"one piece", Interval(0.0, 90.0), 45.0, 0.5, true},
      {"before the start of a quarter", Interval(0.0, 90.0), 300.0, 0.0, false},
      {"after the end of a quarter", Interval(0.0, 90.0), 100.0, 1.0, false},
      {"a quarter a turn later", Interval(0.0, 90.0), 405.0, 0.5, false},
  };
  for (Case const& c : cases)
  {
    EXPECT_NEAR(Ellipse::Parameter_Compute_BSplineCurveParameter(c.limits, c.angle), c.u, rootTolerance) << c.what;
    // An angle held to an end, or moved by a turn on an open ellipse, cannot be recovered from u:
    // 405 gives 0.5, which maps back to 45.
    if (c.inverse) {
      EXPECT_NEAR(Ellipse::BSplineCurveParameter_Compute_Parameter(c.limits, c.u), c.angle, 1e-10) << c.what;
    }
  }

  // The two maps invert each other over every piece of any limits.
  for (Interval const limits : {Interval(0.0, 360.0), Interval(-30.0, 100.0), Interval(200.0, 250.0),
                                Interval(10.0, 370.0), Interval(0.0, 180.0)})
    for (int i = 0; i <= 40; ++i)
    {
      // The 41 samples include both limits. On the full turn the last angle, 360, must give the
      // end of the form and come back as 360, not as 0.
      double const angle = limits.Interpolate(i / 40.0);
      double const u = Ellipse::Parameter_Compute_BSplineCurveParameter(limits, angle);
      // The range is checked without a tolerance, so the root finder's rounding may not push a
      // parameter outside the B-spline form.
      EXPECT_GE(u, 0.0) << Text(limits) << " " << angle;
      EXPECT_LE(u, 1.0) << Text(limits) << " " << angle;
      // An error in u grows on the way back, since a full turn has on average 360 degrees per unit
      // of u: 1e-10 becomes about 4e-8 degrees, within the 1e-7 allowed.
      EXPECT_NEAR(Ellipse::BSplineCurveParameter_Compute_Parameter(limits, u), angle, 1e3 * rootTolerance)
          << Text(limits) << " " << angle;
    }
  // Reversed limits with no piece.
  EXPECT_EQ(Ellipse::Parameter_Compute_BSplineCurveParameter(Interval(200.0, 0.0), 10.0), 0.0);
  // With no piece to evaluate, the answer is the low limit, whatever u is.
  EXPECT_EQ(Ellipse::BSplineCurveParameter_Compute_Parameter(Interval(200.0, 0.0), 0.5), 200.0);
}

TEST(Ellipse, RelimitAndExtendToLimits)
{
  struct RelimitCase
  {
    Interval limits;
    Error expected;
    std::string message;
  };
  // Only the width is restricted, not the position: 300 to 420 passes the seam at 360 and is
  // accepted because it is 120 wide.
  RelimitCase const relimits[] = {
      {Interval(300.0, 420.0), Error::No_errors, ""},
      {Interval(0.0, 360.0001), Error::Parameter_outofrange,
       "Ellipse::Relimit:  Limits too large!!\n\tLimits = " + Text(Interval(0.0, 360.0001)) +
           ", max width = 360.000000\n"},
      {Interval(10.0, 10.0), Error::Interval_too_small,
       "Ellipse::Relimit:  Limits too small!!\n\tLimits = " + Text(Interval(10.0, 10.0)) + ", min width = 0.000000\n"},
  };
  for (RelimitCase const& c : relimits)
  {
    auto ellipse = MakeEllipse(Frame(), 2.0, 1.0, Interval(0.0, 90.0));
    int changes = 0;
    // The probe is attached after MakeEllipse has done its own Relimit, so that change is not
    // counted.
    RQTest::ProbeAttribute::Create(ellipse.get())->onChange = [&changes](RQ::ChangeEvent const* event) {
      ++changes;
      EXPECT_FALSE(event->Inquire_Unhandled());
    };
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(ellipse->Relimit(c.limits), c.expected) << Text(c.limits);
    bool const ok = c.expected == Error::No_errors;
    // A refused Relimit must neither notify attributes nor touch the old limits; an accepted one
    // notifies exactly once.
    EXPECT_EQ(changes, ok ? 1 : 0) << Text(c.limits);
    EXPECT_EQ(LimitsOf(*ellipse), ok ? c.limits : Interval(0.0, 90.0)) << Text(c.limits);
    EXPECT_EQ(handler.Texts("error"), Messages(c.message)) << Text(c.limits);
  }

  struct ExtendCase
  {
    char const* what;
    Interval limits;
    bool withFlag;
    Error expected;
    Interval after;
    bool clamped;
    std::string message;
  };
  // Passing the flag pointer decides what happens to limits that are too wide. With it, 0 to 400
  // is cut to 0 to 360 and the call succeeds; without it, the same request fails and the limits
  // stay. Limits inside the present ones are refused either way, since extending may not shorten
  // the curve.
  ExtendCase const extends[] = {
      {"grow", Interval(-10.0, 100.0), false, Error::No_errors, Interval(-10.0, 100.0), false, ""},
      {"too wide, clamped", Interval(0.0, 400.0), true, Error::No_errors, Interval(0.0, 360.0), true, ""},
      {"too wide, no flag", Interval(0.0, 400.0), false, Error::Unextendable_surface, Interval(0.0, 90.0), false,
       "Ellipse::Extend:  Limits too large!!\n\tLimits = " + Text(Interval(0.0, 400.0)) + ", max width = 360.000000\n"},
      {"inside the limits", Interval(20.0, 80.0), true, Error::Parameter_outofrange, Interval(0.0, 90.0), false,
       "Ellipse::Extend:  Cannot relimit inside primary interval of Ellipse!!\n\tPrimary = " +
           Text(Interval(0.0, 90.0)) + "\n\tNew = " + Text(Interval(20.0, 80.0)) + "\n"},
  };
  for (ExtendCase const& c : extends)
  {
    auto ellipse = MakeEllipse(Frame(), 2.0, 1.0, Interval(0.0, 90.0));
    RQTest::RecordingErrorHandler handler;
    // Starts as the opposite of the expected value, so the test passes only if Extend writes the
    // flag, also when it returns an error.
    bool clamped = !c.clamped;
    EXPECT_EQ(ellipse->Extend(c.limits, false, c.withFlag ? &clamped : nullptr), c.expected) << c.what;
    EXPECT_EQ(LimitsOf(*ellipse), c.after) << c.what;
    if (c.withFlag) {
      EXPECT_EQ(clamped, c.clamped) << c.what;
    }
    EXPECT_EQ(handler.Texts("error"), Messages(c.message)) << c.what;
  }
}

TEST(Ellipse, ExtendToAPointOrABoxTakesTheWholeEllipse)
{
  Vector3D const point(0.0, 1.0, 0.0);
  IntervalVector3D const box(Vector3D(0.0, 0.0, 0.0));
  struct Case
  {
    char const* what;
    Vector3D const* point;
    IntervalVector3D const* box;
  };
  // The target is not used to find limits: a point, a box and no target at all open 10 to 20 to
  // the full turn, with a warning instead of an error.
  for (Case const c : {Case{"a point", &point, nullptr}, Case{"a box", nullptr, &box}, Case{"neither", nullptr, nullptr}})
  {
    auto ellipse = MakeEllipse(Frame(), 2.0, 1.0, Interval(10.0, 20.0));
    RQTest::RecordingErrorHandler handler;
    // Set beforehand so that the call has to clear it; taking the whole ellipse does not count as
    // clamping.
    bool clamped = true;
    EXPECT_EQ(ellipse->Extend(c.point, c.box, false, &clamped), Error::No_errors) << c.what;
    EXPECT_FALSE(clamped) << c.what;
    EXPECT_EQ(LimitsOf(*ellipse), Interval(0.0, 360.0)) << c.what;
    EXPECT_EQ(handler.Texts("warning"),
              std::vector<std::string>{"Ellipse::Extend:  Using primary interval for geometric extension!\n"})
        << c.what;
  }
}

TEST(Ellipse, TransformTakesOnlyRigidMotionsWithAUniformScale)
{
  Vector3D const origin(0.0, 0.0, 0.0);
  struct Case
  {
    char const* what;
    RQ::TransformMatrix matrix;
    bool accepted;
    double a, b;
  };
  // A uniform scale multiplies both radii: 2 and 1 become 6 and 3. The reflection preserves
  // lengths yet is refused, because it reverses handedness. Refused matrices must leave the radii
  // as they were.
  Case const cases[] = {
      {"uniform scale 3", RQ::TransformMatrix::Scale(3.0, Vector3D(1.0, 0.0, 0.0)), true, 6.0, 3.0},
      {"rotation", RQ::TransformMatrix::Rotation(70.0, Vector3D(0.0, 1.0, 0.0), Vector3D(1.0, 1.0, 1.0)), true, 2.0,
       1.0},
      {"non-uniform scale", RQ::TransformMatrix::NonUniformScale(3.0, Vector3D(0.0, 1.0, 0.0), origin), false, 2.0,
       1.0},
      {"reflection", RQ::TransformMatrix::Reflection(Vector3D(1.0, 0.0, 0.0), origin), false, 2.0, 1.0},
  };
  for (Case const& c : cases)
  {
    auto ellipse = MakeEllipse(Frame(), 2.0, 1.0, Interval(0.0, 200.0));
    // The point at 40 degrees is taken before the transform and moved by the matrix only where it
    // is accepted. Comparing it with the point at 40 afterwards shows that a parameter keeps
    // naming the same point of the curve, and that a refused transform leaves the curve in place.
    Vector3D expected;
    ellipse->Evaluate(40.0, expected);
    if (c.accepted)
      c.matrix.Transform_Point3D(expected);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(ellipse->Apply_Transform(c.matrix), c.accepted ? Error::No_errors : Error::Invalid_transform) << c.what;
    EXPECT_DOUBLE_EQ(ellipse->Inquire_MajorRadius(), c.a) << c.what;
    EXPECT_DOUBLE_EQ(ellipse->Inquire_MinorRadius(), c.b) << c.what;
    EXPECT_EQ(LimitsOf(*ellipse), Interval(0.0, 200.0)) << c.what;
    Vector3D P;
    ellipse->Evaluate(40.0, P);
    ExpectPoint(P, expected, 1e-13, c.what);
    EXPECT_EQ(handler.Texts("error"),
              Messages(c.accepted ? "" : "Ellipse::Internal_Transform:  Transform must be rigid with uniform scale!\n"))
        << c.what;
  }
}

TEST(Ellipse, TheEllipseOfACircleAndCopies)
{
  // A tilted frame with axes that are not of unit length, so the ellipse must take over the
  // circle's orientation and not just its centre and radius.
  Frame const frame(Vector3D(1.0, 2.0, 3.0), Vector3D(1.0, 1.0, 1.0), Vector3D(1.0, -1.0, 0.0), nullptr);
  RQ::Circle* raw = nullptr;
  ASSERT_EQ(RQ::Circle::Create(frame, 2.5, &raw), Error::No_errors);
  Owned<RQ::Circle> circle(raw);
  ASSERT_EQ(circle->Relimit(Interval(-30.0, 100.0)), Error::No_errors);
  Ellipse* made = nullptr;
  ASSERT_EQ(Ellipse::Create_From_Circle(circle.get(), &made), Error::No_errors);
  Owned<Ellipse> ellipse(made);
  EXPECT_EQ(ellipse->Inquire_MajorRadius(), 2.5);
  EXPECT_EQ(ellipse->Inquire_MinorRadius(), 2.5);
  // The circle's limits are carried over as well, including the negative start.
  EXPECT_EQ(LimitsOf(*ellipse), Interval(-30.0, 100.0));
  for (double t : {-30.0, 0.0, 45.0, 100.0})
  {
    Vector3D A, B;
    circle->Evaluate(t, A);
    ellipse->Evaluate(t, B);
    ExpectPoint(B, A, 1e-15, "the same points");
  }

  // The copy must be a separate entity with the same limits and radius, and it must evaluate to
  // exactly the same point.
  Owned<Ellipse> copy(ellipse->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), ellipse.get());
  EXPECT_EQ(LimitsOf(*copy), Interval(-30.0, 100.0));
  EXPECT_EQ(copy->Inquire_MajorRadius(), 2.5);
  Vector3D A, B;
  ellipse->Evaluate(77.0, A);
  copy->Evaluate(77.0, B);
  ExpectPoint(B, A, 0.0, "copy");
}

TEST(Ellipse, CachedFormQueriesWaitForTheBSplineLayer)
{
  // Removes any services installed earlier in the process, so the result does not depend on which
  // tests ran before.
  RQ::BSplineCurveServices::Install(nullptr);
  auto ellipse = MakeEllipse(Frame(), 2.0, 1.0);
  RQTest::RecordingErrorHandler handler;
  double length = -1.0;
  EXPECT_EQ(ellipse->Compute_Length(nullptr, 0.0, &length), Error::Missing_callback);
  RQ::IsectProjPoint result;
  EXPECT_EQ(ellipse->Compute_CoordMinimumDistance(Vector3D(0.0, 0.0, 0.0), nullptr, nullptr, &result),
            Error::Missing_callback);
  // A failed query leaves no entity in the result that a caller could take for a hit.
  EXPECT_EQ(result.end1.entity, nullptr);
  // Starts as a valid box around the origin. The failing call must make it invalid, so that an old
  // extent is not used as the ellipse's own.
  IntervalVector3D box(Vector3D(0.0, 0.0, 0.0));
  EXPECT_EQ(ellipse->Inquire_ExtentBox(box), Error::Missing_callback);
  EXPECT_FALSE(box[0].Valid());
  RQ::BSplineCurve* bspline = reinterpret_cast<RQ::BSplineCurve*>(ellipse.get()); // any non-null value
  // The flag must be set even though the call fails: the B-spline form runs over 0 to 1, not over
  // degrees, so its parameters differ from the ellipse's.
  bool reparameterized = false;
  EXPECT_EQ(ellipse->Create_BSpline(nullptr, 0.0, &bspline, &reparameterized, nullptr), Error::Missing_callback);
  EXPECT_EQ(bspline, nullptr);
  EXPECT_TRUE(reparameterized);
  // Reversed limits have no pieces, whatever the B-spline layer.
  Interval const reversed(200.0, 0.0);
  // The limits are checked before the services: 200 to 0 has no pieces, so the error is
  // Invalid_specification and not Missing_callback. This refusal records no message, which is why
  // the list below has four entries for five failing calls.
  EXPECT_EQ(ellipse->Create_BSpline(&reversed, 0.0, &bspline, nullptr, nullptr), Error::Invalid_specification);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"Ellipse::Compute_Length:  B-spline services are not installed!\n",
                                      "Ellipse::Compute_CoordMinimumDistance:  B-spline services are not installed!\n",
                                      "Ellipse::Inquire_ExtentBox:  B-spline services are not installed!\n",
                                      "Ellipse::Create_BSpline:  B-spline services are not installed!\n"}));
}

// A reader of files of Ellipse records.
using EllipseFileReader = RQTest::KindFileReader<Ellipse>;

// The parameter selects the encoding, true for XML and false for binary. It chooses the file
// extension here and is passed to the writer and the streams, so the three stay in step.
class EllipseRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_ellipses"};
  std::string Path(char const* stem) const { return folder_.file(std::string(stem) + (GetParam() ? ".xml" : ".bin")); }
};

TEST_P(EllipseRecord, WrittenEllipsesReadBackWithTheirMembers)
{
  // The values are chosen to be hard to store: 1e-300 and 1/3 lose digits if the text encoding
  // rounds. The given X axis is not perpendicular to Z, so the axes compared below are those the
  // frame worked out for itself.
  Frame const frame(Vector3D(-1.5, 2.25, 1e-300), Vector3D(0.3, -0.2, 0.1), Vector3D(0.0, 1.0, 0.0), nullptr);
  // The first radius is far smaller than the second: Create accepts them in either order, and
  // reading must not swap them.
  auto a = MakeEllipse(frame, 1.0 / 3.0, 7.0e6, Interval(300.0, 420.0));
  auto b = MakeEllipse(Frame(), 2.0, 1.0);
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path("ellipses").c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path("ellipses"), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  EllipseFileReader reader(stream.Get(), "Ellipse");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // Each entity read is put into an Owned inside the loop. The cast is checked before use, as
    // the list holds plain entities.
    Owned<Ellipse> ellipse(Ellipse::Downcast(read[i]));
    ASSERT_NE(ellipse.get(), nullptr);
    Ellipse const* expected = (i == 0 ? a : b).get();
    EXPECT_EQ(ellipse->Inquire_MajorRadius(), expected->Inquire_MajorRadius()) << i;
    EXPECT_EQ(ellipse->Inquire_MinorRadius(), expected->Inquire_MinorRadius()) << i;
    EXPECT_EQ(LimitsOf(*ellipse), LimitsOf(*expected)) << i;
    ExpectPoint(ellipse->Inquire_Frame().Origin(), expected->Inquire_Frame().Origin(), 0.0, "origin");
    // The origin must come back exactly, while the axes are allowed a rounding difference in the
    // last digits.
    ExpectPoint(ellipse->Inquire_Frame().XAxis(), expected->Inquire_Frame().XAxis(), 1e-15, "X axis");
    ExpectPoint(ellipse->Inquire_Frame().ZAxis(), expected->Inquire_Frame().ZAxis(), 1e-15, "Z axis");
  }
}

TEST_P(EllipseRecord, ReadMembersAreKeptUncheckedAndIntegrityReportsThem)
{
  struct Case
  {
    char const* what;
    double a, b;
    Interval limits;
    Error expected;
    std::string message;
  };
  // Each faulty record has a single defect, so one error code and one message identify the check
  // that found it. The limits -10 to 360 are 370 wide although neither end looks unusual.
  Case const cases[] = {
      {"sound", 2.0, 1.0, Interval(0.0, 90.0), Error::No_errors, ""},
      {"too wide", 2.0, 1.0, Interval(-10.0, 360.0), Error::Parameter_outofrange,
       "Ellipse::Check_Integrity:  Limits too large!!\n\tLimits = " + Text(Interval(-10.0, 360.0)) +
           ", max width = 360.000000\n"},
      {"too narrow", 2.0, 1.0, Interval(2.0, 2.0), Error::Interval_too_small,
       "Ellipse::Check_Integrity:  Limits too small!!\n\tLimits = " + Text(Interval(2.0, 2.0)) +
           ", min width = 0.000000\n"},
      {"no major radius", 0.0, 1.0, Interval(0.0, 90.0), Error::Invalid_specification,
       "Ellipse::Check_Integrity:  Invalid major radius!!\n\tvalue = 0.000000, minimum = 0.000000\n"},
      {"negative minor radius", 2.0, -1.5, Interval(0.0, 90.0), Error::Invalid_specification,
       "Ellipse::Check_Integrity:  Invalid minor radius!!\n\tvalue = -1.500000, minimum = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    std::string const path = Path("crafted");
    // Relimit refuses such limits, so the record is written by hand. The fields must follow the
    // order in which the reader takes them: three vectors, the two radii, then the limits.
    RQTest::Write_CraftedFile(path, GetParam(), [&c](RQ::DataStream& stream) {
      stream.WriteObjectHeader("Ellipse", 1);
      stream.WriteVector3(Vector3D(0.0, 0.0, 0.0)); // origin, Z axis, X axis
      stream.WriteVector3(Vector3D(0.0, 0.0, 1.0));
      stream.WriteVector3(Vector3D(1.0, 0.0, 0.0));
      stream.WriteReal64(c.a);
      stream.WriteReal64(c.b);
      stream.WriteInterval(c.limits);
      stream.WriteObjectFooter();
    });
    RQTest::FileStream stream(path, GetParam(), false);
    ASSERT_NE(stream.Get(), nullptr);
    EllipseFileReader reader(stream.Get(), "Ellipse");
    RQ::EntityList<RQ::Entity> read;
    ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors) << c.what;
    ASSERT_EQ(read.Size(), 1) << c.what;
    Owned<Ellipse> ellipse(Ellipse::Downcast(read[0]));
    ASSERT_NE(ellipse.get(), nullptr) << c.what;
    // Reading neither clamps nor rejects: limits 370 wide come back as written, and finding them
    // is left to Check_Integrity.
    EXPECT_EQ(LimitsOf(*ellipse), c.limits) << c.what;
    // Created after reading, so only messages from the integrity check are recorded.
    RQTest::RecordingErrorHandler handler;
    RQ::Array<RQ::EntityError> errors;
    // The array is given two entries beforehand. It must be empty afterwards, even for a faulty
    // ellipse: the finding is reported through the return value and the handler, not as an entry.
    errors.Resize(2);
    EXPECT_EQ(ellipse->Check_Integrity(0, &errors), c.expected) << c.what;
    EXPECT_EQ(errors.Size(), 0) << c.what;
    EXPECT_EQ(handler.Texts("error"), Messages(c.message)) << c.what;
  }
}

// Runs each test of the fixture once per encoding. The name function makes the runs show as XML
// and Binary instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Encodings, EllipseRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });

} // namespace
