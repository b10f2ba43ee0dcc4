// Seam curves on B-spline tubes (a round one periodic in the constant direction, a square
// one only closed in it, a round one closed along v) and on the open saddle of the
// isoparameter tests: creation at either end and its refusals, the two sides of the seam,
// the integrity check of the closure and of the end, the one-period shift with its exact
// isoparameter and its refusals, copies, Split and the record.
#include "rq/surfaces/SeamCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../bspline/BSplineSurfaceEditTestTools.h"
#include "IsoparameterCurveTestTools.h"
#include "SurfaceCurveRecordTools.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::SeamCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::ChangeCounter;
using RQTest::ExpectLimits;
using RQTest::HeldSurface;
using RQTest::LimitsOf;
using RQTest::Owned;
using RQTest::Text;

namespace
{

// A B-spline surface bound by the holder until it goes (a curve binds its support, so a
// curve deleted last would take an unbound surface with it).
struct HeldBSpline
{
  // Locals are destroyed in reverse order, so a test declares the holder before its curves. The
  // curves then go first and release a surface that this reference still binds.
  explicit HeldBSpline(RQ::BSplineSurface* s) : surface(s) { keep = s; }
  RQ::BSplineSurface* operator->() const { return surface; }

  RQ::BSplineSurface* surface;
  RQ::BindingEntityReference<RQ::Surface> keep;
};

// The rational quadratic unit circle in nine points (x, y, weight) over [0, 360] degrees.
struct CirclePoint
{
  double x, y, w;
};
// Even indices are points on the circle and odd ones the corners of the square around it. Points 0
// and 8 coincide, which closes the curve. The index is not checked and must lie in 0 to 8.
CirclePoint Circle(int i)
{
  // The weight of the middle point of a rational quadratic quarter circle is the cosine of 45
  // degrees, sqrt(0.5). With another weight the arcs would still meet at the quarter points but
  // would not be round.
  static double const h = std::sqrt(0.5);
  static CirclePoint const points[9] = {{1, 0, 1},   {1, 1, h},  {0, 1, 1},  {-1, 1, h}, {-1, 0, 1},
                                        {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  return points[i];
}
// Nine points of degree 2 need 9 + 2 + 1 = 12 knots. The doubled inner knots make each quarter an
// arc of its own that passes through its even points. The parameter equals the angle at multiples
// of 45 degrees but not elsewhere: 22.5 gives a point at about 21.6 degrees.
std::vector<double> const CircleKnots = {0, 0, 0, 90, 90, 180, 180, 270, 270, 360, 360, 360};

// The unit cylinder around z: the angle u over [0, 360] (periodic), the height v over [0, 10].
RQ::BSplineSurface* RoundTube()
{
  // The points are homogeneous: each coordinate, the height included, is multiplied by the weight,
  // which comes last. For i = 1, j = 1 the four numbers are about (0.707, 0.707, 7.07, 0.707),
  // which stand for the point (1, 1, 10). Leaving the weight out of the height would bend the rims
  // of the tube.
  return RQTest::MakeBSplineSurface(
      2, 1, CircleKnots, {0, 0, 10, 10},
      [](int i, int j) {
        CirclePoint const c = Circle(i);
        return std::vector<double>{c.w * c.x, c.w * c.y, c.w * 10 * j, c.w};
      },
      4, true);
}

// The same cylinder with the roles exchanged: the height u over [0, 2], the angle v over
// [0, 360] (closed along v).
RQ::BSplineSurface* RoundTubeAlongV()
{
  // Here i picks the height, 0 or 2, and j the circle point, so the knots and degrees change
  // places as well. This gives the direction 1 cases a surface that closes in v.
  return RQTest::MakeBSplineSurface(
      1, 2, {0, 0, 2, 2}, CircleKnots,
      [](int i, int j) {
        CirclePoint const c = Circle(j);
        return std::vector<double>{c.w * c.x, c.w * c.y, c.w * 2 * i, c.w};
      },
      4, true);
}

// A square tube: one flat side per unit of u over [0, 4], closed in u with a corner at the
// seam (so not periodic), the height v over [0, 10].
RQ::BSplineSurface* SquareTube()
{
  // Degree 1 makes the surface run straight from corner to corner: u = 0.5 lies at (0.5, 0.5). The
  // fifth corner repeats the first, so u = 0 and u = 4 meet, but the side directions differ there.
  // The interval length of 4 serves as the period in the shift cases.
  return RQTest::MakeBSplineSurface(
      1, 1, {0, 0, 1, 2, 3, 4, 4}, {0, 0, 10, 10},
      [](int i, int j) {
        static double const corners[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        return std::vector<double>{corners[i][0], corners[i][1], 10.0 * j};
      },
      3, false);
}

// Null limits ask for the whole surface interval along the seam. A failed creation is recorded
// without stopping the test, because a function that returns a value cannot use ASSERT. Tests that
// go on to loop over cases therefore check the result for null themselves.
Owned<SeamCurve> MakeSeam(RQ::Surface const* surface, unsigned char direction, unsigned char end,
                          Interval const* limits = nullptr)
{
  SeamCurve* curve = nullptr;
  EXPECT_EQ(SeamCurve::Create(surface, direction, end, limits, &curve), Error::No_errors);
  return Owned<SeamCurve>(curve);
}

// Lets a test pass a temporary interval, whose address could not be taken at the call. The
// temporary lives until the full call expression ends, so the pointer handed on is valid
// throughout Create.
Owned<SeamCurve> MakeSeam(RQ::Surface const* surface, unsigned char direction, unsigned char end,
                          Interval const& limits)
{
  return MakeSeam(surface, direction, end, &limits);
}

// Writes an isoparameter the library would never store (to break the invariant).
struct SeamCurveAccess : SeamCurve
{
  // Protected access demands that the member be named through the derived class. The resulting
  // member pointer has the type of the class that declares the member, so it applies to an
  // ordinary SeamCurve without casting it to SeamCurveAccess. The value is written directly, with
  // no check and no notice of a change.
  static void Put_Isoparameter(SeamCurve* curve, double value)
  {
    auto const member = &SeamCurveAccess::isoparameter_;
    curve->*member = value;
  }
};

} // namespace

// The shift and integrity cases rely on how the tubes close.
TEST(SeamCurve, TheTubesCloseAsTheCasesNeed)
{
  HeldBSpline round(RoundTube()), square(SquareTube()), alongV(RoundTubeAlongV());
  // Starts out invalid, so that the 0 and 360 checked below must have been filled in by the
  // inquiry.
  Interval period = Interval::Invalid();
  EXPECT_TRUE(round->Inquire_Periodic(0, &period));
  EXPECT_EQ(period.Min(), 0.0);
  EXPECT_EQ(period.Max(), 360.0);
  EXPECT_FALSE(round->Inquire_Closed(1));
  EXPECT_TRUE(square->Inquire_Closed(0));
  EXPECT_FALSE(square->Inquire_Periodic(0, nullptr));
  EXPECT_TRUE(alongV->Inquire_Periodic(1, nullptr));
  EXPECT_FALSE(alongV->Inquire_Closed(0));
}

TEST(SeamCurve, IdentityOfTheClass)
{
  HeldBSpline tube(RoundTube());
  auto curve = MakeSeam(tube.surface, 0, 1);
  EXPECT_STREQ(SeamCurve::Static_ClassID().Inquire_Description(), "SeamCurve");
  EXPECT_TRUE(SeamCurve::Static_ClassID().Inquire_ParentClassID() == RQ::IsoparameterCurve::Static_ClassID());
  EXPECT_STREQ(curve->Inquire_Description(), "Seam Curve");
  RQ::Object* const object = curve.get();
  EXPECT_EQ(SeamCurve::Downcast(object), curve.get());
  // The downcast goes by class and its ancestors, so a seam curve also passes as an isoparameter
  // curve. The reverse fails below, although the plain curve has the same constant value, 360, as
  // this seam curve.
  EXPECT_EQ(RQ::IsoparameterCurve::Downcast(object), curve.get());
  // A plain isoparameter curve is no seam curve.
  auto plain = RQTest::MakeIsoCurve(tube.surface, 0, 360, nullptr);
  EXPECT_EQ(SeamCurve::Downcast(static_cast<RQ::Object*>(plain.get())), nullptr);
}

TEST(SeamCurve, CreateTakesTheIsoparameterFromTheEnd)
{
  HeldBSpline tube(RoundTube());
  Interval const part(0.5, 1.5);
  struct Case
  {
    // `end` 0 takes the minimum and 1 the maximum of the surface interval in the constant
    // direction, while the default limits come from the other direction. With direction 1 and end
    // 1 the curve sits at v = 10 and runs over u from 0 to 360. Creation accepts this although the
    // tube is open in v.
    unsigned char direction, end;
    Interval const* limits;
    double iso;
    Interval expected;
  } const cases[] = {
      {0, 0, nullptr, 0, {0, 10}},  {0, 1, nullptr, 360, {0, 10}}, {0, 1, &part, 360, part},
      {1, 0, nullptr, 0, {0, 360}}, {1, 1, nullptr, 10, {0, 360}},
  };
  for (Case const& c : cases)
  {
    // Streamed as they are, unsigned chars would print as unprintable characters, hence the
    // conversions to int.
    SCOPED_TRACE(testing::Message() << "direction " << int(c.direction) << " end " << int(c.end));
    auto curve = MakeSeam(tube.surface, c.direction, c.end, c.limits);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Inquire_Direction(), c.direction);
    EXPECT_EQ(curve->Inquire_End(), c.end);
    // Compared without a tolerance because the integrity check also wants the isoparameter to
    // equal the end of the interval exactly.
    EXPECT_EQ(curve->Inquire_Isoparameter(), c.iso);
    ExpectLimits(*curve, c.expected.Min(), c.expected.Max());
    EXPECT_EQ(curve->Inquire_Surface(), tube.surface);
  }
}

TEST(SeamCurve, TheTwoSidesOfTheSeamShareTheirPoints)
{
  HeldBSpline tube(RoundTube());
  auto low = MakeSeam(tube.surface, 0, 0);
  auto high = MakeSeam(tube.surface, 0, 1);
  // Both ends of the height interval and one value inside it.
  for (double t : {0.0, 0.7, 10.0})
  {
    SCOPED_TRACE(t);
    Vector3D a, b;
    ASSERT_EQ(low->Evaluate(t, a), Error::No_errors);
    ASSERT_EQ(high->Evaluate(t, b), Error::No_errors);
    // Both u = 0 and u = 360 map to (1, 0) in the plane, and the height is linear with z = v, so
    // the expected point is (1, 0, t).
    EXPECT_NEAR(a.Distance(Vector3D(1, 0, t)), 0.0, 1e-12);
    EXPECT_NEAR(a.Distance(b), 0.0, 1e-12);
    Vector2D uvLow, uvHigh;
    ASSERT_EQ(low->Evaluate_SurfaceParameter(tube.surface, t, uvLow), Error::No_errors);
    ASSERT_EQ(high->Evaluate_SurfaceParameter(tube.surface, t, uvHigh), Error::No_errors);
    // The sides differ in their surface parameters alone: the same point has u = 0 on one curve
    // and u = 360 on the other. The constant coordinate is compared exactly, the running one with
    // a small tolerance.
    EXPECT_EQ(uvLow[0], 0.0);
    EXPECT_EQ(uvHigh[0], 360.0);
    EXPECT_NEAR(uvHigh[1], t, 1e-12);
  }
}

TEST(SeamCurve, CreateRefusals)
{
  HeldBSpline tube(RoundTube());
  // Its length equals the tolerance and is still refused, so limits must be strictly longer than
  // that.
  Interval const tiny(0, RQ::Tolerance::Convergence);
  // Reversed limits are not swapped into order: they count as too small and are refused with the
  // same error as the tiny interval.
  Interval const reversed(1.5, 0.5);
  auto held = MakeSeam(tube.surface, 0, 0);
  struct Case
  {
    char const* name;
    bool surface;
    unsigned char direction, end;
    Interval const* limits;
    Error code;
    bool logged;
  } const cases[] = {
      {"no surface", false, 0, 0, nullptr, Error::Invalid_specification, false},
      {"direction 2", true, 2, 0, nullptr, Error::Invalid_specification, false},
      {"end 2", true, 0, 2, nullptr, Error::Invalid_specification, false},
      {"limits of the convergence tolerance", true, 0, 1, &tiny, Error::Interval_too_small, true},
      {"reversed limits", true, 0, 0, &reversed, Error::Interval_too_small, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler handler;
    // Starts at a valid curve, so the null check after the call proves that a refusal clears the
    // output even when the arguments themselves are wrong.
    SeamCurve* curve = held.get();
    EXPECT_EQ(SeamCurve::Create(c.surface ? tube.surface : nullptr, c.direction, c.end, c.limits, &curve), c.code);
    EXPECT_EQ(curve, nullptr);
    // Stays empty for the bad surface, direction and end, which are refused by the return code
    // without a message. Limits that are too small are logged as well, together with the surface
    // interval along the seam, here the height from 0 to 10.
    std::vector<std::string> expected;
    if (c.logged)
      expected.push_back("SeamCurve::Create:  Limits too small!!\n\tSurface limits = " + Text(Interval(0, 10)) +
                         "\n\tIsoparameterCurve limits = " + Text(*c.limits) + "\n");
    EXPECT_EQ(handler.Texts("error"), expected);
  }
  // Only the curve made first is listed by the surface.
  RQ::EntityList<RQ::SurfaceCurve> listed;
  tube->Inquire_SurfaceCurves(&listed);
  ASSERT_EQ(listed.Size(), 1);
  EXPECT_EQ(listed[0], held.get());
}

TEST(SeamCurve, ARefusedCurveLeavesAnUnboundSurfaceAlone)
{
  // Deliberately kept out of a HeldBSpline. If Create bound the surface and released it again on
  // refusal, that last release would delete it, and a holder's own binding would hide this.
  RQ::BSplineSurface* const tube = RoundTube();
  Interval const tiny(1, 1);
  SeamCurve* curve = nullptr;
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(SeamCurve::Create(tube, 0, 0, &tiny, &curve), Error::Interval_too_small);
  // The surface is still there to be evaluated and deleted.
  Vector3D point;
  // The angle parameter 90 is a quarter point of the circle, (0, 1), and v = 1 gives the height,
  // so the result is (0, 1, 1).
  EXPECT_EQ(tube->Evaluate(Vector2D(90, 1), point), Error::No_errors);
  EXPECT_NEAR(point.Distance(Vector3D(0, 1, 1)), 0.0, 1e-12);
  tube->Delete();
}

// Closure is enough for a sound seam curve: the square tube passes although it is not periodic.
// The direction matters too, since the round tube passes around its circle and fails along its
// height.
TEST(SeamCurve, IntegrityNeedsASurfaceClosedInTheConstantDirection)
{
  HeldSurface saddle(IntervalVector2D(0, 10, 0, 360));
  HeldBSpline round(RoundTube());
  HeldBSpline square(SquareTube());
  struct Case
  {
    char const* name;
    RQ::Surface const* surface;
    unsigned char direction;
    Error code;
    std::string message;
  } const cases[] = {
      {"saddle in u", saddle.surface, 0, Error::Geometry_not_closed,
       "SeamCurve::Check_Integrity:  Support Surface (Isoparameter Test Surface) is not closed in U!\n"},
      {"saddle in v", saddle.surface, 1, Error::Geometry_not_closed,
       "SeamCurve::Check_Integrity:  Support Surface (Isoparameter Test Surface) is not closed in V!\n"},
      {"round tube along its height", round.surface, 1, Error::Geometry_not_closed,
       "SeamCurve::Check_Integrity:  Support Surface (B-spline Surface) is not closed in V!\n"},
      {"round tube around", round.surface, 0, Error::No_errors, ""},
      {"square tube around", square.surface, 0, Error::No_errors, ""},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The closure is a property of the surface and the direction, so both ends must give the same
    // verdict and the same message.
    for (unsigned char end : {0, 1})
    {
      // Creation does not look at the closure.
      auto curve = MakeSeam(c.surface, c.direction, end);
      ASSERT_NE(curve, nullptr);
      RQTest::RecordingErrorHandler handler;
      RQ::Array<RQ::EntityError> errors;
      // Two entries are put in beforehand to show that the check empties the list. It stays empty
      // on failure too, where the fault is told by the return code and the logged message.
      errors.Resize(2);
      EXPECT_EQ(curve->Check_Integrity(0, &errors), c.code);
      EXPECT_EQ(errors.Size(), 0);
      std::vector<std::string> const expected = c.message.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.message};
      EXPECT_EQ(handler.Texts("error"), expected);
    }
  }
}

TEST(SeamCurve, AnIsoparameterOffItsEndIsCaught)
{
  HeldBSpline tube(RoundTube());
  // The smallest positive double. As an isoparameter for end 0 it must still be caught, which
  // shows that the comparison allows no tolerance.
  double const tiny = std::numeric_limits<double>::denorm_min();
  struct Case
  {
    unsigned char end;
    double iso;
    // The message prints six decimals, so a near miss can look like the right value: the double
    // just below 360, about 5.7e-14 away, prints as 360.000000, and -1e-12 keeps just its sign.
    char const* printed;
  } const cases[] = {
      {0, tiny, "0.000000"},
      {0, -1e-12, "-0.000000"},
      {0, 360, "360.000000"},
      {1, std::nextafter(360.0, 0.0), "360.000000"},
      {1, 0, "0.000000"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "end " << int(c.end) << " iso " << c.iso);
    auto curve = MakeSeam(tube.surface, 0, c.end);
    // Create derives the value from the end, so a mismatch has to be forced. The value of the
    // opposite end, such as 360 for end 0, is as wrong as a near miss.
    SeamCurveAccess::Put_Isoparameter(curve.get(), c.iso);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Parameter_outofrange);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{std::string("SeamCurve::Check_Integrity:  Isoparameter (") + c.printed +
                                       ") not at specified end of Surface interval = " + Text(Interval(0, 360)) +
                                       "!\n"});
  }
}

// --- The periodic shift -------------------------------------------------------------------

namespace
{

// One shift of a seam curve that starts at `end` with limits `limits` along the seam.
struct ShiftCase
{
  char const* name;
  // A function rather than a surface, so that each case builds a fresh tube and owes nothing to
  // the shifts before it.
  RQ::BSplineSurface* (*surface)();
  unsigned char direction, end;
  // The component in the constant direction asks for the jump across the seam. The other component
  // is added to the limits along the seam.
  Vector2D shift;
  Error code;
  // For a refused case this and the two values after it repeat the state before the call, since a
  // refusal must change nothing.
  unsigned char endAfter;
  double isoAfter;
  Interval limitsAfter;
  std::string message;
};

} // namespace

TEST(SeamCurve, AShiftByOnePeriodMovesTheSeamToTheOtherEnd)
{
  Interval const seam(0.5, 1.5);
  // A jump is accepted from an end to the opposite one. A shift of 359.9 counts as a period, and
  // the isoparameter becomes exactly 360, not 359.9. A shift of 100 is refused instead of being
  // ignored, and so is 360 from the high end. In the two period case the 5 along the seam is not
  // applied either: the limits stay at 0.5 to 1.5. The square tube has no period of its own and
  // uses its interval length, 4.
  ShiftCase const cases[] = {
      {"low to high", RoundTube, 0, 0, {360, 0}, Error::No_errors, 1, 360, seam, ""},
      {"high to low", RoundTube, 0, 1, {-360, 0}, Error::No_errors, 0, 0, seam, ""},
      {"nearly a period still lands on the end", RoundTube, 0, 0, {359.9, 0}, Error::No_errors, 1, 360, seam, ""},
      {"along the seam only", RoundTube, 0, 0, {0, 5}, Error::No_errors, 0, 0, {5.5, 6.5}, ""},
      {"both at once", RoundTube, 0, 1, {-360, -0.25}, Error::No_errors, 0, 0, {0.25, 1.25}, ""},
      {"high further up", RoundTube, 0, 1, {360, 0}, Error::Parameter_outofrange, 1, 360, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of 360.000000 in const-U - period = 360.000000!\n"},
      {"low further down", RoundTube, 0, 0, {-360, 0}, Error::Parameter_outofrange, 0, 0, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of -360.000000 in const-U - period = 360.000000!\n"},
      {"two periods", RoundTube, 0, 0, {720, 5}, Error::Parameter_outofrange, 0, 0, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of 720.000000 in const-U - period = 360.000000!\n"},
      {"less than half a period", RoundTube, 0, 0, {100, 0}, Error::Parameter_outofrange, 0, 0, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of 100.000000 in const-U - period = 360.000000!\n"},
      {"closed but not periodic: the surface interval", SquareTube, 0, 0, {4, 0}, Error::No_errors, 1, 4, seam, ""},
      {"closed but not periodic: too far", SquareTube, 0, 1, {8, 0}, Error::Parameter_outofrange, 1, 4, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of 8.000000 in const-U - period = 4.000000!\n"},
      {"along v", RoundTubeAlongV, 1, 0, {0.5, 360}, Error::No_errors, 1, 360, {1, 2}, ""},
      {"along v too far", RoundTubeAlongV, 1, 1, {0, 360}, Error::Parameter_outofrange, 1, 360, seam,
       "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of 360.000000 in const-V - period = 360.000000!\n"},
  };
  for (ShiftCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new surface for each case, declared ahead of the curve so that it outlives it.
    HeldBSpline surface(c.surface());
    auto curve = MakeSeam(surface.surface, c.direction, c.end, seam);
    ASSERT_NE(curve, nullptr);
    ChangeCounter counter(curve.get());
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(surface.surface, c.shift), c.code);
    EXPECT_EQ(curve->Inquire_End(), c.endAfter);
    EXPECT_EQ(curve->Inquire_Isoparameter(), c.isoAfter);
    ExpectLimits(*curve, c.limitsAfter.Min(), c.limitsAfter.Max());
    // A successful shift reports one change even when both the end and the limits move, and a
    // refusal reports none.
    EXPECT_EQ(counter.changes, c.code == Error::No_errors ? 1 : 0);
    std::vector<std::string> const expected = c.message.empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.message};
    EXPECT_EQ(handler.Texts("error"), expected);
    // The integrity check compares exactly, so it would fail for the 359.9 shift if the
    // isoparameter had just been moved by the shift.
    if (c.code == Error::No_errors)
    {
      // The shifted curve is sound and runs on its new side of the seam.
      EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
      Vector2D uv;
      ASSERT_EQ(curve->Evaluate_SurfaceParameter(surface.surface, c.limitsAfter.Min(), uv), Error::No_errors);
      EXPECT_EQ(uv[c.direction], c.isoAfter);
    }
  }
}

TEST(SeamCurve, ThereAndBackAgain)
{
  HeldBSpline tube(RoundTube());
  auto curve = MakeSeam(tube.surface, 0, 0);
  Vector3D before;
  ASSERT_EQ(curve->Evaluate(1, before), Error::No_errors);
  ASSERT_EQ(curve->Apply_PeriodicPSpaceShift(tube.surface, Vector2D(360, 0)), Error::No_errors);
  RQTest::RecordingErrorHandler handler;
  // The curve is already at 360, so another step up is refused. The step back down afterwards
  // shows that the refusal left the curve usable.
  EXPECT_EQ(curve->Apply_PeriodicPSpaceShift(tube.surface, Vector2D(360, 0)), Error::Parameter_outofrange);
  EXPECT_EQ(curve->Inquire_Isoparameter(), 360.0);
  ASSERT_EQ(curve->Apply_PeriodicPSpaceShift(tube.surface, Vector2D(-360, 0)), Error::No_errors);
  EXPECT_EQ(curve->Inquire_End(), 0);
  EXPECT_EQ(curve->Inquire_Isoparameter(), 0.0);
  Vector3D after;
  ASSERT_EQ(curve->Evaluate(1, after), Error::No_errors);
  EXPECT_NEAR(before.Distance(after), 0.0, 1e-12);
}

TEST(SeamCurve, ShiftRefusalsBeforeAnyChange)
{
  HeldSurface saddle(IntervalVector2D(0, 10, 0, 360));
  HeldBSpline tube(RoundTube());
  // The same shape as the curve's own tube but another object. The shift of 360 would be accepted
  // on the curve's own surface, so it is the identity of the surface that decides, and this
  // refusal logs nothing.
  HeldBSpline other(RoundTube());
  auto onSaddle = MakeSeam(saddle.surface, 0, 0);
  auto onTube = MakeSeam(tube.surface, 0, 0);
  // The open surface is refused even for a shift of (0, 5), which does not touch the constant
  // direction. On a closed tube the same shift would just move the limits.
  struct Case
  {
    char const* name;
    SeamCurve* curve;
    RQ::Surface const* surface;
    Vector2D shift;
    Error code;
    std::vector<std::string> messages;
  } const cases[] = {
      {"another surface", onTube.get(), other.surface, {360, 0}, Error::Surfacecurve_not_onsurf, {}},
      {"an open surface", onSaddle.get(), saddle.surface, {10, 0}, Error::Invalid_specification,
       {"SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift on non-periodic open Isoparameter Test Surface!\n"}},
      {"an open surface, along the seam only", onSaddle.get(), saddle.surface, {0, 5}, Error::Invalid_specification,
       {"SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift on non-periodic open Isoparameter Test Surface!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Read from the curve before each call, because two of the cases share one curve and the two
    // supports have different intervals.
    Interval const limits = LimitsOf(*c.curve);
    ChangeCounter counter(c.curve);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(c.curve->Apply_PeriodicPSpaceShift(c.surface, c.shift), c.code);
    EXPECT_EQ(handler.Texts("error"), c.messages);
    EXPECT_EQ(c.curve->Inquire_End(), 0);
    EXPECT_EQ(c.curve->Inquire_Isoparameter(), 0.0);
    ExpectLimits(*c.curve, limits.Min(), limits.Max());
    EXPECT_EQ(counter.changes, 0);
  }
}

TEST(SeamCurve, RelimitMovesOnlyTheLimits)
{
  HeldBSpline tube(RoundTube());
  auto curve = MakeSeam(tube.surface, 0, 1);
  ASSERT_EQ(curve->Relimit(Interval(0.25, 0.75)), Error::No_errors);
  EXPECT_EQ(curve->Inquire_End(), 1);
  EXPECT_EQ(curve->Inquire_Isoparameter(), 360.0);
  ExpectLimits(*curve, 0.25, 0.75);
  // The limits lie in the running direction, so narrowing them leaves the curve at its end of the
  // surface interval and the integrity check still passes.
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(SeamCurve, SplitIsNotImplemented)
{
  HeldBSpline tube(RoundTube());
  auto curve = MakeSeam(tube.surface, 0, 1, Interval(0.5, 1.5));
  RQTest::RecordingErrorHandler handler;
  // Starts at the curve itself, so the null check proves that Split clears the output before it
  // gives up.
  SeamCurve* second = curve.get();
  EXPECT_EQ(curve->Split(1, &second), Error::Not_implemented);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  SeamCurve::Split:  Not implemented!\n"});
  ExpectLimits(*curve, 0.5, 1.5);
}

TEST(SeamCurve, ACopyIsASeamCurveOnTheSameSideWithItsOwnCache)
{
  HeldBSpline tube(RoundTube());
  auto curve = MakeSeam(tube.surface, 0, 1, Interval(0.5, 1.5));
  ASSERT_EQ(curve->Assign_Tolerance(1e-6), Error::No_errors);
  Vector3D point;
  ASSERT_EQ(curve->Evaluate(1, point), Error::No_errors); // builds the cache
  Owned<SeamCurve> copy(curve->Copy(false));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Inquire_ClassID() == SeamCurve::Static_ClassID());
  EXPECT_EQ(copy->Inquire_End(), 1);
  EXPECT_EQ(copy->Inquire_Isoparameter(), 360.0);
  EXPECT_EQ(copy->Inquire_Direction(), 0);
  // A copy keeps the tolerance, unlike the file record, which drops it.
  EXPECT_EQ(copy->Inquire_Tolerance(), 1e-6);
  ExpectLimits(*copy, 0.5, 1.5);
  // The support was copied with the curve: the copy runs along the same seam of it.
  RQ::BSplineSurface const* const copiedTube = RQ::BSplineSurface::Downcast(copy->Inquire_Surface());
  // The copied surface needs no holder: the copied curve binds it and takes it along when it is
  // deleted.
  ASSERT_NE(copiedTube, nullptr);
  EXPECT_NE(copiedTube, tube.surface);
  Vector3D copiedPoint;
  ASSERT_EQ(copy->Evaluate(1, copiedPoint), Error::No_errors);
  // The copy evaluates the same numbers in the same way, so the points must agree to the last bit
  // and no tolerance is given.
  EXPECT_EQ(point.Distance(copiedPoint), 0.0);
  RQ::BSplineCurve const* const image = curve->Inquire_PSpaceBSplineCurve();
  RQ::BSplineCurve const* const copiedImage = copy->Inquire_PSpaceBSplineCurve();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(copiedImage, nullptr);
  // Different objects with equal values: a shared image would leave one curve pointing at freed
  // memory once the other had deleted it.
  EXPECT_NE(image, copiedImage);
  Vector3D a, b;
  ASSERT_EQ(image->Evaluate(1, a), Error::No_errors);
  ASSERT_EQ(copiedImage->Evaluate(1, b), Error::No_errors);
  EXPECT_EQ(a.Distance(b), 0.0);
  EXPECT_EQ(copy->Check_Integrity(0, nullptr), Error::No_errors);
}

// --- The record ---------------------------------------------------------------------------

namespace
{

struct SeamFileReader : RQTest::SurfaceCurveFileReader
{
  // Registers the two classes that the file holds, each under the name of its record. The surface
  // is needed along with the curve because the support is stored as an entity of its own.
  explicit SeamFileReader(RQ::DataStream* stream) : SurfaceCurveFileReader(stream)
  {
    Reading<RQ::BSplineSurface>("BSplineSurface").Reading<SeamCurve>("SeamCurve");
  }
};

} // namespace

// The parameter chooses the encoding: true is XML and false is binary. It sets the file name here,
// and the same value must go to both the writer and the stream that reads the file back.
class SeamCurveRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_seam_curves"};
  std::string Path() const { return folder_.file(GetParam() ? "seams.xml" : "seams.bin"); }
};

TEST_P(SeamCurveRecord, RoundTripKeepsTheEndAndDropsTheTolerance)
{
  HeldBSpline tube(RoundTube());
  struct Written
  {
    unsigned char direction, end;
    Interval limits;
  };
  // 0.1 + 0.2 and -1/3 have no short exact decimal form, which makes them demanding values for the
  // text encoding. The last limits also reach beyond the surface interval of 0 to 360 in u, and
  // its direction is the open one, so the record is tried on a curve that would fail the integrity
  // check.
  Written const written[] = {{0, 0, {0.1 + 0.2, 1.75}}, {0, 1, {0, 2}}, {1, 1, {-1.0 / 3.0, 400}}};
  RQ::EntityList<RQ::Entity> list;
  // Owns the written curves until the end of the test, where their isoparameters are compared with
  // those read back.
  std::vector<Owned<SeamCurve>> curves;
  for (Written const& w : written)
  {
    curves.push_back(MakeSeam(tube.surface, w.direction, w.end, w.limits));
    ASSERT_NE(curves.back(), nullptr);
    // A value other than zero, so that the 0 found after reading shows that the tolerance was not
    // stored.
    ASSERT_EQ(curves.back()->Assign_Tolerance(0.125), Error::No_errors);
    // Just the curves are listed. The tube must reach the file through them, and the reader is
    // expected to return it as an entity in its own right.
    list.Append(curves.back().get());
  }
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  SeamFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  std::vector<SeamCurve*> got;
  RQ::BSplineSurface* readTube = nullptr;
  // The surface may stand anywhere among the entities read, so they are sorted by class. The
  // curves keep their order, since got[i] is compared with written[i] below.
  for (int i = 0; i < read.Size(); ++i)
  {
    if (SeamCurve* curve = SeamCurve::Downcast(read[i]))
      got.push_back(curve);
    else if (RQ::BSplineSurface* s = RQ::BSplineSurface::Downcast(read[i]))
      readTube = s;
  }
  ASSERT_NE(readTube, nullptr);
  // Binds the surface before the loop takes over the curves. Each curve is deleted at the end of
  // its pass, and without this binding the last one would take the surface with it.
  HeldBSpline keepRead(readTube);
  ASSERT_EQ(got.size(), 3u);
  for (std::size_t i = 0; i < got.size(); ++i)
  {
    SCOPED_TRACE(i);
    Owned<SeamCurve> curve(got[i]);
    // All three curves must refer to the one surface that was read, not to a copy each.
    EXPECT_EQ(curve->Inquire_Surface(), readTube);
    EXPECT_EQ(curve->Inquire_Direction(), written[i].direction);
    EXPECT_EQ(curve->Inquire_End(), written[i].end);
    EXPECT_EQ(curve->Inquire_Isoparameter(), curves[i]->Inquire_Isoparameter());
    ExpectLimits(*curve, written[i].limits.Min(), written[i].limits.Max());
    EXPECT_EQ(curve->Inquire_Tolerance(), 0.0);
  }
}

// The generator gives the runs the suffixes XML and Binary, so a failing test names its encoding.
INSTANTIATE_TEST_SUITE_P(Encodings, SeamCurveRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });
