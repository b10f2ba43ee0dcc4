// Surfaces of revolution: points and partials against the rotated profile and against
// OpenCASCADE, a profile point on the axis, the angle interval and the V period, the axis
// check and the record, the similarity transforms, profiles crossing the axis, and the
// exact B-spline form with its parameter maps, its pole rows and the parameter-space curves
// carried over to it.
#include "rq/surfaces/Revolution.h"

#include <gtest/gtest.h>

#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/BSplineApproximatedRevolutionPSpaceCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/StandInCurve.h"
#include "src/tools/ScratchFolder.h"

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Circle;
using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Line;
using RQ::PSpaceCurve;
using RQ::Revolution;
using RQ::Tolerance;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// Surface angles are in degrees, while OpenCASCADE and the standard trigonometric functions take
// radians. The same constant is the chain-rule factor when a derivative per radian is turned into
// one per degree.
constexpr double Degree = M_PI / 180.0;
// The circle's parameter maps find the rational parameter of an angle with the library's
// root finder, which stops near 1e-11 of the piece: points through the maps agree to about
// 1e-9 on these unit-sized surfaces, angles mapped there and back to a few 1e-8 degrees.
constexpr double MapAccuracy = 2e-9;
constexpr double AngleMapAccuracy = 5e-8;

// The tolerance bounds the straight-line distance between the two points and includes its end
// value, so a tolerance of 0.0 asks for equal coordinates. A NaN distance compares false and
// therefore fails as well. The failure is not fatal, so loops go on and report further samples.
void ExpectNear(Vector3D const& a, Vector3D const& b, double tol, std::string const& what)
{
  EXPECT_LE(a.Distance(b), tol) << what << ": (" << a.X() << ", " << a.Y() << ", " << a.Z() << ") vs (" << b.X()
                                << ", " << b.Y() << ", " << b.Z() << ")";
}

Vector3D FromOcc(gp_Pnt const& p) { return Vector3D(p.X(), p.Y(), p.Z()); }
Vector3D FromOcc(gp_Vec const& v) { return Vector3D(v.X(), v.Y(), v.Z()); }

// The helpers that return a value check with EXPECT, because a fatal ASSERT can only be used in a
// function returning void. The raw pointer goes back to the caller, which passes it on to Revolve.
Line* MakeLine(Vector3D const& start, Vector3D const& end)
{
  Line* line = nullptr;
  EXPECT_EQ(Line::Create(start, end, 0.0, &line), Error::No_errors);
  return line;
}

// The start vector gives the direction of angle 0, and positive angles turn from it towards normal
// x start. With normal (0, 1, 0) and start (1, 0, 0) that is (0, 0, -1), so the torus profile
// about (3, 0, 1) is at (3, 0, 0) for 90 degrees. The limits are in degrees and are set after
// creation.
Circle* MakeCircle(Vector3D const& centre, Vector3D const& normal, Vector3D const& start, double radius,
                   Interval const& limits)
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(centre, normal, start, radius, &circle), Error::No_errors);
  EXPECT_EQ(circle->Relimit(limits), Error::No_errors);
  return circle;
}

// A rational quadratic B-spline profile in standard form (two pieces), off the z axis.
BSplineCurve* MakeBSplineProfile()
{
  // Four control points of degree 2, rational, need 4 + 2 + 1 = 7 knots in the standard form used
  // here. The assignments below must fill exactly these slots.
  BSplineCurve* curve = nullptr;
  EXPECT_EQ(BSplineCurve::Create(&curve, 4, 2, false, true, false, 0), Error::No_errors);
  // The threefold end knots make the curve start at the first control point and end at the last.
  // The single inner knot at 0.4 splits it into two pieces, which is also why this profile is not
  // a Bezier curve in the test that refuses it.
  double const knots[] = {0.0, 0.0, 0.0, 0.4, 1.0, 1.0, 1.0};
  for (int k = 0; k < 7; ++k)
    curve->bsplineData.Assign_Knot(k, 0, knots[k]);
  Vector3D const points[] = {Vector3D(1.0, 0.0, 0.0), Vector3D(2.5, 0.5, 1.0), Vector3D(1.5, -0.5, 2.0),
                             Vector3D(2.0, 0.0, 3.0)};
  double const weights[] = {1.0, 0.7, 1.6, 1.0};
  for (int i = 0; i < 4; ++i)
  {
    // Control points are stored in homogeneous form, with the coordinates already multiplied by
    // the weight. The second one, (2.5, 0.5, 1) with weight 0.7, is stored as (1.75, 0.35, 0.7,
    // 0.7).
    double const w = weights[i];
    double const stored[4] = {points[i].X() * w, points[i].Y() * w, points[i].Z() * w, w};
    curve->bsplineData.Assign_ControlPoint(i, 0, stored);
  }
  return curve;
}

// Point and axis are passed on as given. Creation neither normalises the axis nor refuses a null
// profile, and the integrity tests below rely on both. No test here frees the profile it passes
// in.
Owned<Revolution> Revolve(Curve const* profile, Vector3D const& point, Vector3D const& axis)
{
  Revolution* surface = nullptr;
  EXPECT_EQ(Revolution::Create(profile, point, axis, &surface), Error::No_errors);
  return Owned<Revolution>(surface);
}

// The torus of a circle of radius 1 about (3, 0, 1) in the xz plane, turned about z.
Owned<Revolution> Torus()
{
  // The tube circle spans radii 2 to 4 from the z axis and heights 0 to 2. By the circle's own
  // angle, u = 0 is the outermost point (4, 0, 1) and u = 90 the lowest, (3, 0, 0).
  return Revolve(MakeCircle(Vector3D(3.0, 0.0, 1.0), Vector3D(0.0, 1.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0,
                            Interval(0.0, 360.0)),
                 Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
}

// A tilted axis through (1, 2, -1) and a straight profile of length 5 off it.
Vector3D TiltedAxis()
{
  // The vector has length 3, so the result is (1/3, -2/3, 2/3). No component is zero, which brings
  // all terms of a rotation into play.
  Vector3D axis(1.0, -2.0, 2.0);
  axis.Normalize();
  return axis;
}

// Axis and profile are skew lines, since (2, 0, 0) . ((1, 3, 3) x (1, -2, 2)) = 24 and not 0.
// Being neither parallel nor perpendicular to the axis, the line sweeps a hyperboloid of one sheet
// rather than a true cone. It stays clear of the axis, so the integrity check accepts it.
Owned<Revolution> TiltedCone()
{
  return Revolve(MakeLine(Vector3D(3.0, 2.0, -1.0), Vector3D(4.0, 5.0, 2.0)), Vector3D(1.0, 2.0, -1.0),
                 TiltedAxis());
}

// The box starts out invalid so that a failed inquiry cannot pass for real limits. U holds the
// range of the profile parameter, V the angle interval in degrees.
IntervalVector2D Limits(Revolution const* surface)
{
  IntervalVector2D limits = IntervalVector2D::Invalid();
  EXPECT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// The angle need not lie within the surface's V interval: the period test evaluates v = 400 on a
// surface limited to [-45, 45].
Vector3D At(RQ::Surface const* surface, Vector2D const& uv)
{
  Vector3D P;
  EXPECT_EQ(surface->Evaluate(uv, P), Error::No_errors);
  return P;
}

// The whole text has to match, including the line break that ends each expected message. Where
// only the start of a message is known, the tests use rfind at position 0 instead.
bool Contains(std::vector<std::string> const& texts, std::string const& text)
{
  for (std::string const& t : texts)
    if (t == text)
      return true;
  return false;
}

// The B-spline services are installed before the body of each test runs. The log member collects
// messages for the whole test; a test that wants the messages of a single step creates another
// handler just before that step and reads that one.
class RevolutionTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

} // namespace

TEST_F(RevolutionTest, PointsArePartialsOfTheRotatedProfileAsOpenCascadeHasThem)
{
  // Each case: the surface and its OpenCASCADE twin (U the angle in radians, V the profile
  // parameter in the twin's units, `scale` of ours).
  struct Case
  {
    char const* name;
    Owned<Revolution> surface;
    Handle(Geom_SurfaceOfRevolution) occ;
    double profileScale;
  };
  std::vector<Case> cases;
  {
    gp_Ax2 const frame(gp_Pnt(3.0, 0.0, 1.0), gp_Dir(0.0, 1.0, 0.0), gp_Dir(1.0, 0.0, 0.0));
    Handle(Geom_Circle) circle = new Geom_Circle(frame, 1.0);
    cases.push_back({"torus", Torus(),
                     new Geom_SurfaceOfRevolution(circle, gp_Ax1(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0))),
                     Degree});
  }
  {
    // The twin's direction is the difference of the profile's end points, (4 - 3, 5 - 2, 2 + 1).
    // An OpenCASCADE line is parametrised by distance from its location, and so is our line, hence
    // the profile scale of 1. The torus needs Degree instead, because a Geom_Circle runs in
    // radians.
    Vector3D d(1.0, 3.0, 3.0);
    d.Normalize();
    Vector3D const a = TiltedAxis();
    Handle(Geom_Line) line = new Geom_Line(gp_Pnt(3.0, 2.0, -1.0), gp_Dir(d.X(), d.Y(), d.Z()));
    cases.push_back({"tilted cone", TiltedCone(),
                     new Geom_SurfaceOfRevolution(line, gp_Ax1(gp_Pnt(1.0, 2.0, -1.0), gp_Dir(a.X(), a.Y(), a.Z()))),
                     1.0});
  }
  for (Case const& c : cases)
  {
    Interval const U = Limits(c.surface.get()).U();
    // The profile is sampled at its start and at two inner places, and the angles run from 0 to
    // just short of the full turn. This covers the unrotated profile, a quarter turn and angles
    // past 180 degrees.
    for (double f : {0.0, 0.3, 0.85})
      for (double v : {0.0, 37.5, 90.0, 200.0, 359.0})
      {
        double const u = U.Min() + f * U.Width();
        std::string const what = std::string(c.name) + " at u = " + std::to_string(u) + ", v = " + std::to_string(v);
        Vector3D S, Su, Sv, Suu, Suv, Svv;
        ASSERT_EQ(c.surface->Evaluate_2ndPartials(Vector2D(u, v), S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
        gp_Pnt P;
        gp_Vec dU, dV, dUU, dVV, dUV;
        // OpenCASCADE puts the angle first and the profile parameter second, the reverse of our
        // order. Its dU therefore belongs to our Sv and its dV to our Su, and the second partials
        // swap in the same way.
        c.occ->D2(v * Degree, u * c.profileScale, P, dU, dV, dUU, dVV, dUV);
        ExpectNear(S, FromOcc(P), 1e-12, what + " point");
        ExpectNear(At(c.surface.get(), Vector2D(u, v)), S, 1e-13, what + " Evaluate");
        ExpectNear(Su, FromOcc(dV * c.profileScale), 1e-12, what + " Su");
        ExpectNear(Sv, FromOcc(dU * Degree), 1e-12, what + " Sv");
        // A second derivative takes the square of the parameter scale. For the torus a value per
        // radian squared is multiplied by (pi / 180)^2, about 3.05e-4, to give one per degree
        // squared; for the line the factor is 1.
        ExpectNear(Suu, FromOcc(dVV * (c.profileScale * c.profileScale)), 1e-12, what + " Suu");
        ExpectNear(Svv, FromOcc(dUU * (Degree * Degree)), 1e-12, what + " Svv");
        // The mixed partial is reported as zero.
        EXPECT_EQ(Suv.Magnitude(), 0.0) << what;
        Vector3D P1, Pu1, Pv1;
        ASSERT_EQ(c.surface->Evaluate_Partials(Vector2D(u, v), P1, Pu1, Pv1), Error::No_errors);
        // The two evaluation routes are compared with each other and not with OpenCASCADE again,
        // so the bound can be tighter than the 1e-12 used above.
        ExpectNear(Pu1, Su, 1e-14, what + " first partials");
        ExpectNear(Pv1, Sv, 1e-14, what + " first partials");
      }
    // At v = 0 the surface is the profile.
    Vector3D C;
    ASSERT_EQ(c.surface->Inquire_Profile()->Evaluate(U.Min() + 0.4 * U.Width(), C), Error::No_errors);
    ExpectNear(At(c.surface.get(), Vector2D(U.Min() + 0.4 * U.Width(), 0.0)), C, 1e-15, c.name);
  }
}

TEST_F(RevolutionTest, AProfilePointOnTheAxisHasNoAngularMotionAndADegenerateCircle)
{
  Vector3D const axis = TiltedAxis();
  Vector3D const apex(1.0, 2.0, -1.0);
  Vector3D end = apex;
  end += Vector3D(2.0, 1.0, 0.0);
  // The profile starts at the very point that fixes the axis, so u = 0 is the apex. There the arm
  // from axis to point has zero length, and with it both derivatives by angle vanish, while Su is
  // the direction of the line and stays well away from zero.
  auto cone = Revolve(MakeLine(apex, end), apex, axis);
  Vector3D S, Su, Sv, Suu, Suv, Svv;
  ASSERT_EQ(cone->Evaluate_2ndPartials(Vector2D(0.0, 75.0), S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
  ExpectNear(S, apex, 1e-14, "apex");
  EXPECT_LE(Sv.Magnitude(), 1e-15);
  EXPECT_LE(Svv.Magnitude(), 1e-15);
  EXPECT_GT(Su.Magnitude(), 0.5);

  Curve* curve = nullptr;
  double deviation = -1.0;
  // Holding u at the apex asks for the circle that this point sweeps. Its radius is 0, and the
  // call still succeeds with a Circle instead of refusing, leaving only a debug message.
  ASSERT_EQ(cone->Internal_Create_CurveFromIsoparameter(0.0, Revolution::iU, nullptr, 0.0, &curve, &deviation),
            Error::No_errors);
  Owned<Curve> owned(curve);
  Circle const* const circle = Circle::Downcast(curve);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Inquire_Radius(), 0.0);
  // With no arm from the axis to the point, nothing in the geometry says where angle 0 lies. The
  // direction is then taken from the axis alone, through its Perpendicular.
  ExpectNear(circle->Inquire_Frame().XAxis(), axis.Perpendicular(), 1e-14, "angle 0 direction");
  EXPECT_EQ(deviation, 0.0);
  EXPECT_TRUE(Contains(log_.Texts("debug"),
                       "Revolution::Internal_Create_CurveFromIsoparameter:  Creating degenerate Circle!\n"));
}

TEST_F(RevolutionTest, IsoparameterCurvesAreCirclesInVAndTurnedProfilesInU)
{
  auto torus = Torus();
  Curve* curve = nullptr;
  double deviation = -1.0;
  Interval const part(-30.0, 100.0);
  // The second argument names the parameter that is held fixed. Fixing u = 60 picks the profile
  // point (3.5, 0, 0.134), since 3 + cos 60 = 3.5 and 1 - sin 60 = 0.134, and the result is the
  // circle of radius 3.5 through it, running in v.
  ASSERT_EQ(torus->Internal_Create_CurveFromIsoparameter(60.0, Revolution::iU, &part, 0.0, &curve, &deviation),
            Error::No_errors);
  Owned<Curve> circle(curve);
  ASSERT_NE(Circle::Downcast(curve), nullptr);
  Interval limits = Interval::Invalid();
  circle->Inquire_Limits(limits);
  EXPECT_EQ(limits.Min(), -30.0);
  EXPECT_EQ(limits.Max(), 100.0);
  for (double v : {-30.0, 10.0, 100.0})
  {
    Vector3D P;
    ASSERT_EQ(circle->Evaluate(v, P), Error::No_errors);
    ExpectNear(P, At(torus.get(), Vector2D(60.0, v)), 1e-13, "circle at the surface's angle");
  }
  // The circle profile is an orphan: the u-running curve is its exact copy, turned.
  curve = nullptr;
  ASSERT_EQ(torus->Internal_Create_CurveFromIsoparameter(135.0, Revolution::iV, nullptr, 1e-6, &curve, &deviation),
            Error::No_errors);
  Owned<Curve> turned(curve);
  // The copy stays a Circle although a tolerance was passed in, which together with the deviation
  // of 0 shows that no approximation took place. Its parameter is still the surface's u, so the
  // points below are compared at equal values.
  EXPECT_NE(Circle::Downcast(curve), nullptr);
  EXPECT_EQ(deviation, 0.0);
  for (double u : {0.0, 100.0, 250.0})
  {
    Vector3D P;
    ASSERT_EQ(turned->Evaluate(u, P), Error::No_errors);
    ExpectNear(P, At(torus.get(), Vector2D(u, 135.0)), 1e-13, "turned profile");
  }
}

TEST_F(RevolutionTest, RelimitVChecksOnlyTheWidth)
{
  struct Case
  {
    Interval limits;
    Error expected;
  };
  // The narrowest interval is accepted at exactly this width and refused at nine tenths of it. A
  // reversed interval such as (5, 4) has width -1 and falls under the same error. Where the
  // interval lies does not matter: (10, 370) passes.
  double const narrowest = 2.0 * Tolerance::SameAngle;
  Case const cases[] = {
      {Interval(-180.0, 180.0), Error::No_errors},
      {Interval(10.0, 370.0), Error::No_errors},
      {Interval(0.0, 90.0), Error::No_errors},
      {Interval(5.0, 5.0 + narrowest), Error::No_errors},
      {Interval(0.0, 360.0001), Error::Parameter_outofrange},
      {Interval(-200.0, 200.0), Error::Parameter_outofrange},
      {Interval(5.0, 5.0 + 0.9 * narrowest), Error::Interval_too_small},
      {Interval(5.0, 4.0), Error::Interval_too_small},
  };
  for (Case const& c : cases)
  {
    auto cone = TiltedCone();
    // Known limits are set first, so that a refused call can be seen to leave the old interval in
    // place. The log is created after this step and therefore holds only what the tested call
    // reports.
    ASSERT_EQ(cone->RelimitV(Interval(1.0, 2.0)), Error::No_errors);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(cone->RelimitV(c.limits), c.expected) << c.limits.ToCharString().ConstData();
    Interval const kept = cone->Inquire_IntervalV();
    if (c.expected == Error::No_errors)
    {
      EXPECT_EQ(kept.Min(), c.limits.Min());
      EXPECT_EQ(kept.Max(), c.limits.Max());
      EXPECT_TRUE(log.Texts("error").empty());
      continue;
    }
    EXPECT_EQ(kept.Min(), 1.0);
    EXPECT_EQ(kept.Max(), 2.0);
    // The message prints widths with six decimals, and the smallest allowed width is below that,
    // so it reads 0.000000 although the limit is not zero.
    std::string const text = c.expected == Error::Parameter_outofrange
                                 ? std::string("Revolution::RelimitV:  V-Limits too large!!\n\tLimits = ") +
                                       c.limits.ToCharString().ConstData() + ", max width = 360.000000\n"
                                 : std::string("Revolution::RelimitV:  V-Limits too small!!\n\tLimits = ") +
                                       c.limits.ToCharString().ConstData() + ", min width = 0.000000\n";
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{text});
  }
}

TEST_F(RevolutionTest, VIsPeriodicOverAFullTurnWhateverItsInterval)
{
  auto cone = TiltedCone();
  ASSERT_EQ(cone->RelimitV(Interval(0.0, 90.0)), Error::No_errors);
  Interval period = Interval::Invalid();
  // The V interval is only 90 degrees wide here, yet the period reported is the full turn: the
  // period belongs to the rotation, not to the part in use. In u the answer depends on the
  // profile, so the straight line gives false and the closed circle 360. A null pointer serves
  // when the period itself is not wanted.
  EXPECT_TRUE(cone->Inquire_Periodic(Revolution::iV, &period));
  EXPECT_EQ(period.Min(), 0.0);
  EXPECT_EQ(period.Max(), 360.0);
  EXPECT_FALSE(cone->Inquire_Periodic(Revolution::iU, nullptr));
  auto torus = Torus();
  EXPECT_TRUE(torus->Inquire_Periodic(Revolution::iU, &period));
  EXPECT_EQ(period.Max(), 360.0);
  ASSERT_EQ(torus->RelimitV(Interval(-45.0, 45.0)), Error::No_errors);
  // The angles 400 and 40 differ by one period. The first lies outside the interval [-45, 45], so
  // this also shows that evaluation does not clamp to it.
  ExpectNear(At(torus.get(), Vector2D(30.0, 400.0)), At(torus.get(), Vector2D(30.0, 40.0)), 1e-13, "one period on");
}

namespace
{

// Entities are read by type name through registered functions, and a revolution record needs its
// own reader plus one for its profile. Only straight profiles are registered, so a test that
// stores another kind has to add its reader here. The preparation and completion steps do nothing
// but report success.
class RevolutionFileReader : public RQ::NativeFileReader
{
public:
  explicit RevolutionFileReader(RQ::DataStream* stream) : NativeFileReader(stream, "")
  {
    Register_EntityReader("Revolution", &SurfaceReading::Read_Native);
    Register_EntityReader("Line", &LineReading::Read_Native);
  }

protected:
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }

private:
  // The using-declarations give Read_Native a public name inside these structs, so its address can
  // be taken in the constructor. The structs serve only for that access.
  struct SurfaceReading : Revolution
  {
    using Revolution::Read_Native;
  };
  struct LineReading : Line
  {
    using Line::Read_Native;
  };
};

} // namespace

// The parameter is true for XML and false for binary. One flag picks the file name, the writer's
// format and the reading stream's format, and the three have to agree.
class RevolutionRecord : public testing::TestWithParam<bool>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  varntest::ScratchFolder folder_{"rq_revolutions"};
  std::string Path() const { return folder_.file(GetParam() ? "revolution.xml" : "revolution.bin"); }
};

TEST_P(RevolutionRecord, ANonUnitAxisFailsTheCheckAndComesBackNormalised)
{
  RQTest::RecordingErrorHandler log;
  // The axis has length 2 and is kept like that in memory. The integrity check refuses it, but
  // writing still succeeds, and it is reading that brings it to unit length.
  auto cone = Revolve(MakeLine(Vector3D(3.0, 0.0, 0.0), Vector3D(4.0, 0.0, 2.0)), Vector3D(0.0, 0.0, 1.0),
                      Vector3D(0.0, 0.0, 2.0));
  EXPECT_EQ(cone->Inquire_Axis().Z(), 2.0);
  ASSERT_EQ(cone->RelimitV(Interval(-20.0, 200.0)), Error::No_errors);
  EXPECT_EQ(cone->Check_Integrity(0, nullptr), Error::Invalid_specification);
  EXPECT_TRUE(
      Contains(log.Texts("error"), "Revolution::Check_Integrity:  Axis is not normalized - magnitude = 2.000000\n"));

  RQ::EntityList<RQ::Entity> list;
  list.Append(cone.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);
  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  RevolutionFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  Revolution* back = nullptr;
  // The list may hold entities other than the surface, so it is searched by type and not by
  // position. Here one surface was written, so taking the last match is enough.
  for (int i = 0; i < read.Size(); ++i)
    if (Revolution* r = Revolution::Downcast(read[i]))
      back = r;
  ASSERT_NE(back, nullptr);
  Owned<Revolution> owned(back);
  EXPECT_EQ(back->Inquire_Axis().Z(), 1.0);
  EXPECT_EQ(back->Inquire_Point().Z(), 1.0);
  ASSERT_NE(Line::Downcast(back->Inquire_Profile()), nullptr);
  // A different pointer shows that the surface read back has a profile of its own and does not
  // share the one still held by the original.
  EXPECT_NE(back->Inquire_Profile(), cone->Inquire_Profile());
  EXPECT_EQ(back->Inquire_IntervalV().Min(), -20.0);
  EXPECT_EQ(back->Inquire_IntervalV().Max(), 200.0);
  EXPECT_EQ(back->Check_Integrity(0, nullptr), Error::No_errors);
  // The stored axis was along z, so the points agree once it is of unit length.
  ASSERT_EQ(cone->Assign_Axis(Vector3D(0.0, 0.0, 1.0)), Error::No_errors);
  for (Vector2D uv : {Vector2D(0.0, 0.0), Vector2D(1.5, 120.0), Vector2D(2.2, -15.0)})
    ExpectNear(At(back, uv), At(cone.get(), uv), 1e-14, "read back");
}

INSTANTIATE_TEST_SUITE_P(XmlAndBinary, RevolutionRecord, testing::Bool());

TEST_F(RevolutionTest, OnlySimilaritiesKeepingOrientationAreAccepted)
{
  Vector3D const centre(0.5, -1.0, 2.0);
  TransformMatrix mirror = TransformMatrix::Identity();
  // Negating the first matrix entry reflects x. Lengths stay the same but the orientation flips,
  // so a test of lengths alone would let this matrix through.
  mirror[0] = -1.0;
  TransformMatrix turnAndScale = TransformMatrix::Rotation(40.0, Vector3D(0.6, 0.0, 0.8), centre);
  TransformMatrix const scale = TransformMatrix::Scale(2.0, Vector3D(1.0, 1.0, 1.0));
  turnAndScale.Concatenate(scale);
  struct Case
  {
    char const* name;
    TransformMatrix M;
    Error expected;
  };
  Case const cases[] = {
      {"scale 2 with a rotation", turnAndScale, Error::No_errors},
      {"translation", TransformMatrix::Translation(Vector3D(1.0, 2.0, 3.0)), Error::No_errors},
      {"mirror", mirror, Error::Invalid_transform},
      {"scale (1, 1, 2)", TransformMatrix::NonUniformScale(2.0, Vector3D(0.0, 0.0, 1.0), centre),
       Error::Invalid_transform},
  };
  for (Case const& c : cases)
  {
    auto cone = TiltedCone();
    // Points are taken before the transform, because the surface is changed in place. Afterwards
    // the same (u, v) must give the transformed point. Under the scale of 2 this means that u is
    // kept as it is, although the profile has doubled in size.
    std::vector<Vector2D> const uvs = {Vector2D(0.0, 0.0), Vector2D(2.0, 100.0), Vector2D(5.0, 290.0)};
    std::vector<Vector3D> before;
    for (Vector2D const& uv : uvs)
      before.push_back(At(cone.get(), uv));
    Vector3D const axis = cone->Inquire_Axis();
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(cone->Apply_Transform(c.M), c.expected) << c.name;
    if (c.expected != Error::No_errors)
    {
      EXPECT_TRUE(Contains(log.Texts("error"),
                           "Revolution::Internal_Transform:  Transform must be rigid with uniform scale!\n"))
          << c.name;
      // The tolerance of 0 asks for the very same axis: a refused transform must leave it
      // untouched.
      ExpectNear(cone->Inquire_Axis(), axis, 0.0, c.name);
      continue;
    }
    // Under the scale of 2 the axis may turn but must not grow, or the surface would fail its own
    // integrity check afterwards.
    EXPECT_NEAR(cone->Inquire_Axis().Magnitude(), 1.0, 1e-15) << c.name;
    for (size_t i = 0; i < uvs.size(); ++i)
    {
      Vector3D moved = before[i];
      c.M.Transform_Point3D(moved);
      ExpectNear(At(cone.get(), uvs[i]), moved, 1e-12, c.name);
    }
  }
}

TEST_F(RevolutionTest, AProfileMayTouchTheAxisOnlyAtItsEnds)
{
  // A half circle with both ends on the axis: a sphere.
  auto sphere = Revolve(MakeCircle(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), Vector3D(0.0, 0.0, 1.0), 2.0,
                                   Interval(0.0, 180.0)),
                        Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
  RQ::Array<RQ::IsectProjPoint> crossings;
  // The spine is the axis made into a curve, which the static crossing test needs beside the
  // profile. The caller receives a new curve and owns it. On this half circle u = 0 is (0, 0, 2),
  // u = 90 is (2, 0, 0) and u = 180 is (0, 0, -2), so just the ends meet the axis.
  Owned<Curve> spine(sphere->Create_Spine());
  ASSERT_NE(spine.get(), nullptr);
  EXPECT_FALSE(Revolution::Inquire_ProfileCrossesSpine(sphere->Inquire_Profile(), spine.get(), &crossings));
  EXPECT_EQ(crossings.Size(), 0);
  EXPECT_EQ(sphere->Check_Integrity(0, nullptr), Error::No_errors);

  // A segment through the axis at (0, 0, 2).
  auto crossing = Revolve(MakeLine(Vector3D(-1.0, 0.0, 1.0), Vector3D(1.0, 0.0, 3.0)), Vector3D(0.0, 0.0, 0.0),
                          Vector3D(0.0, 0.0, 1.0));
  {
    // This log lives only in the inner scope, so the count of one warning covers the direct call
    // and not the integrity check further down.
    RQTest::RecordingErrorHandler log;
    Owned<Curve> axis(crossing->Create_Spine());
    EXPECT_TRUE(Revolution::Inquire_ProfileCrossesSpine(crossing->Inquire_Profile(), axis.get(), &crossings));
    ASSERT_EQ(crossings.Size(), 1);
    ExpectNear(crossings[0].end1.P, Vector3D(0.0, 0.0, 2.0), 1e-9, "crossing");
    std::vector<std::string> const warnings = log.Texts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    // A search backwards from position 0 can match only at the start of the text. The size
    // comparison that follows then shows that details are appended after this fixed head.
    EXPECT_EQ(warnings[0].rfind("Revolution::Inquire_ProfileCrossesSpine:  Profile crosses spine!\n", 0), 0u);
    std::string const head("Revolution::Inquire_ProfileCrossesSpine:  Profile crosses spine!\n");
    EXPECT_GT(warnings[0].size(), head.size());
  }
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(crossing->Check_Integrity(0, nullptr), Error::Invalid_specification);
  EXPECT_TRUE(Contains(log.Texts("error"), "Revolution::Check_Integrity:  Profile crosses axis and is invalid\n"));
}

TEST_F(RevolutionTest, TheIntegrityCheckReportsTheFirstBrokenInvariant)
{
  // No profile: a surface read without its profile.
  auto bare = Revolve(nullptr, Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
  RQTest::RecordingErrorHandler log;
  // Creating the surface without a profile succeeded, so it is up to the later calls to notice.
  // Both the check and the conversion return an error for it.
  EXPECT_EQ(bare->Check_Integrity(0, nullptr), Error::Invalid_entity);
  EXPECT_TRUE(Contains(log.Texts("error"), "Revolution::Check_Integrity:  Profile Curve is NULL\n"));
  BSplineSurface* form = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  EXPECT_EQ(bare->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::Invalid_entity);
  EXPECT_EQ(form, nullptr);
  // The flag was set to false beforehand, so reading true shows that the conversion writes its
  // outputs even when it refuses. Callers must go by the returned error and not by this flag.
  EXPECT_TRUE(approximate);
  EXPECT_EQ(TiltedCone()->Check_Integrity(0, nullptr), Error::No_errors);
}

// --- The B-spline form and the parameter maps -------------------------------------------

TEST_F(RevolutionTest, TheBSplineFormAgreesWithTheSurfaceThroughTheParameterMaps)
{
  struct Case
  {
    char const* name;
    Owned<Revolution> surface;
    Interval angles;
  };
  std::vector<Case> cases;
  cases.push_back({"torus", Torus(), Interval(0.0, 360.0)});
  cases.push_back({"tilted cone", TiltedCone(), Interval(-30.0, 100.0)});
  cases.push_back({"B-spline profile", Revolve(MakeBSplineProfile(), Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0)),
                   Interval(10.0, 250.0)});
  cases.push_back({"half circle", Revolve(MakeCircle(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0),
                                                     Vector3D(0.0, 0.0, 1.0), 2.0, Interval(0.0, 180.0)),
                                          Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0)),
                   Interval(0.0, 360.0)});
  for (Case& c : cases)
  {
    // The angle interval is set before the conversion, because with null limits the form covers
    // the surface's current interval. The cases take in a full turn, a start below zero, a partial
    // turn with a rational profile, and a profile ending on the axis.
    ASSERT_EQ(c.surface->RelimitV(c.angles), Error::No_errors);
    BSplineSurface* made = nullptr;
    bool approximate = false;
    double deviation = -1.0;
    ASSERT_EQ(c.surface->Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors) << c.name;
    Owned<BSplineSurface> form(made);
    // Both results hold together: the form is flagged as approximate while its deviation is 0. Its
    // points lie on the surface, but equal parameters do not name equal points, so the comparison
    // below has to go through the maps.
    EXPECT_TRUE(approximate) << c.name;
    EXPECT_EQ(deviation, 0.0) << c.name;
    // Even the straight profile gives a rational form, since a polynomial B-spline cannot follow a
    // circle exactly in v.
    EXPECT_TRUE(form->bsplineData.rational) << c.name;
    IntervalVector2D const box = Limits(c.surface.get());
    IntervalVector2D formBox = IntervalVector2D::Invalid();
    ASSERT_EQ(form->Inquire_Limits(formBox), Error::No_errors);
    for (double fu : {0.0, 0.2, 0.5, 0.77, 1.0})
      for (double fv : {0.0, 0.1, 0.25, 0.6, 1.0})
      {
        Vector2D const uv(box.U().Min() + fu * box.U().Width(), box.V().Min() + fv * box.V().Width());
        Vector2D const st = c.surface->Parameter_Compute_BSplineSurfaceParameter(uv);
        std::string const what = std::string(c.name) + " at (" + std::to_string(uv.U()) + ", " +
                                 std::to_string(uv.V()) + ")";
        EXPECT_TRUE(formBox.U().ContainsValue(st.U(), 1e-12) && formBox.V().ContainsValue(st.V(), 1e-12)) << what;
        ExpectNear(At(form.get(), st), At(c.surface.get(), uv), MapAccuracy, what);
        // The way back works on parameters alone, not on points. It therefore recovers v even on
        // the half circle's end rows, where every angle gives the same point in space.
        Vector2D const back = c.surface->BSplineSurfaceParameter_Compute_Parameter(st);
        EXPECT_NEAR(back.U(), uv.U(), AngleMapAccuracy) << what;
        EXPECT_NEAR(back.V(), uv.V(), AngleMapAccuracy) << what;
      }
  }
  EXPECT_TRUE(log_.Texts("error").empty());
}

TEST_F(RevolutionTest, TheAngleMapIsNotTheIdentity)
{
  auto torus = Torus();
  BSplineSurface* made = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  ASSERT_EQ(torus->Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors);
  Owned<BSplineSurface> form(made);
  // Four quarter-turn pieces around: v = 90 is the end of the first one.
  ASSERT_EQ(form->bsplineData.numKnots[1], 5);
  Vector2D const quarter = torus->Parameter_Compute_BSplineSurfaceParameter(Vector2D(0.0, 90.0));
  // The first index selects the direction, 1 for v, and the second the knot. Each break is stored
  // once here, so four pieces have five knots, and index 1 is where the first quarter ends.
  EXPECT_NEAR(quarter.V(), form->bsplineData.knots[1][1], 1e-12);
  EXPECT_NE(quarter.V(), 90.0);
  // Within a piece the rational parameter runs unevenly with the angle.
  Vector2D const third = torus->Parameter_Compute_BSplineSurfaceParameter(Vector2D(0.0, 30.0));
  // A quarter circle as a rational quadratic has weights 1, sqrt(0.5), 1. Solving for the point at
  // 30 degrees gives about 0.341 of the piece instead of a third. Treating the map as linear would
  // therefore miss the point by a visible amount.
  EXPECT_GT(std::fabs(third.V() - quarter.V() / 3.0), 1e-3);
  // The circle profile maps in u as well.
  Vector2D const profile = torus->Parameter_Compute_BSplineSurfaceParameter(Vector2D(90.0, 0.0));
  EXPECT_NEAR(profile.U(), form->bsplineData.knots[0][1], 1e-12);
}

TEST_F(RevolutionTest, AnotherProfileKeepsItsParameterAndIsReportedWhenItsFormDiffers)
{
  struct Case
  {
    double formError;
    bool reported;
  };
  for (Case const c : {Case{0.0, false}, Case{1e-3, true}})
  {
    Owned<BSplineCurve> along(MakeBSplineProfile());
    auto standIn = RQTest::StandInCurve::Make(along.release(), c.formError);
    auto surface = Revolve(standIn.release(), Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0));
    RQTest::RecordingErrorHandler log;
    Vector2D const st = surface->Parameter_Compute_BSplineSurfaceParameter(Vector2D(0.3, 90.0));
    Vector2D const uv = surface->BSplineSurfaceParameter_Compute_Parameter(Vector2D(0.6, 0.25));
    EXPECT_EQ(st.U(), 0.3);
    EXPECT_EQ(uv.U(), 0.6);
    std::vector<std::string> expected;
    if (c.reported)
      expected = {"Revolution::Parameter_Compute_BSplineSurfaceParameter:  Unsupported profile (Stand-in Curve) with "
                  "differing parameterization!\n",
                  "Revolution::BSplineSurfaceParameter_Compute_Parameter:  Unsupported profile (Stand-in Curve) with "
                  "differing parameterization!\n"};
    EXPECT_EQ(log.Texts("error"), expected) << c.formError;
  }
}

TEST_F(RevolutionTest, LimitsGiveTheFormOfThatPartOnly)
{
  auto cone = TiltedCone();
  // Only the profile range is cut here; the angles keep the full turn. A straight profile has the
  // same parameter in the form, so the U box must come out as 1 to 4 directly, while v still has
  // to go through the map.
  IntervalVector2D const part(Interval(1.0, 4.0), Interval(0.0, 360.0));
  BSplineSurface* made = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  ASSERT_EQ(cone->Create_BSpline(&part, 1e-6, &made, &approximate, &deviation), Error::No_errors);
  Owned<BSplineSurface> form(made);
  EXPECT_TRUE(approximate);
  IntervalVector2D box = IntervalVector2D::Invalid();
  ASSERT_EQ(form->Inquire_Limits(box), Error::No_errors);
  EXPECT_NEAR(box.U().Min(), 1.0, 1e-15);
  EXPECT_NEAR(box.U().Max(), 4.0, 1e-15);
  for (Vector2D uv : {Vector2D(1.0, 0.0), Vector2D(2.5, 130.0), Vector2D(4.0, 300.0)})
    ExpectNear(At(form.get(), cone->Parameter_Compute_BSplineSurfaceParameter(uv)), At(cone.get(), uv), MapAccuracy,
               "part");
}

TEST_F(RevolutionTest, AProfilePointOnTheAxisGivesARowOfCoincidentPoles)
{
  Vector3D const apex(0.0, 0.0, 4.0);
  auto cone = Revolve(MakeLine(apex, Vector3D(3.0, 0.0, 0.0)), Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 1.0));
  BSplineSurface* made = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  ASSERT_EQ(cone->Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors);
  Owned<BSplineSurface> form(made);
  RQ::BSpline const& net = form->bsplineData;
  // A straight profile has two control points, giving two rows. Around the axis there are four
  // quadratic pieces that share their end poles, so 4 * 2 + 1 = 9.
  ASSERT_EQ(net.numControlPoints[0], 2);
  ASSERT_EQ(net.numControlPoints[1], 9);
  for (int j = 0; j < net.numControlPoints[1]; ++j)
  {
    double pole[4];
    net.Inquire_ControlPoint(0, j, pole);
    ExpectNear(Vector3D(pole[0] / pole[3], pole[1] / pole[3], pole[2] / pole[3]), apex, 1e-15,
               "pole " + std::to_string(j));
    net.Inquire_ControlPoint(1, j, pole);
    EXPECT_NEAR(pole[2] / pole[3], 0.0, 1e-15);
    // Poles on the circle lie at distance 3, and the corner poles between them at 3 * sqrt(2),
    // about 4.24. That is why only a lower bound holds for the whole row.
    EXPECT_GE(std::hypot(pole[0] / pole[3], pole[1] / pole[3]), 3.0 - 1e-12);
  }
}

TEST_F(RevolutionTest, RowsCarryTheProfileWeightsAndAZeroWeightIsADirection)
{
  auto cone = TiltedCone();
  // The rows below are worked out for the z axis, so the cone's own axis is replaced first. Any
  // point on z describes the same line, and the height of 5 must not show in the results. The
  // profile to turn is passed in separately.
  ASSERT_EQ(cone->Assign_Point(Vector3D(0.0, 0.0, 5.0)), Error::No_errors);
  ASSERT_EQ(cone->Assign_Axis(Vector3D(0.0, 0.0, 1.0)), Error::No_errors);
  BSplineCurve* made = nullptr;
  ASSERT_EQ(BSplineCurve::Create_Bezier(&made, 2, 2, 4, true, false), Error::No_errors);
  Owned<BSplineCurve> profile(made);
  profile->bsplineData.Assign_Knot(0, 0, 0.0);
  profile->bsplineData.Assign_Knot(1, 0, 1.0);
  // Each row is x, y, z and weight, with the coordinates already weighted: (6, 0, 0, 2) stands for
  // the point (3, 0, 0). A weight of 0 leaves no point to divide out, only a direction. The third
  // lies on the axis at height 7.
  double const stored[3][4] = {{6.0, 0.0, 0.0, 2.0}, {1.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 7.0, 1.0}};
  for (int i = 0; i < 3; ++i)
    profile->bsplineData.Assign_ControlPoint(i, 0, stored[i]);
  // This is the weight of a corner pole and also cos 45 degrees. The corner pole of the circle
  // through (3, 0, 0) is the point (3, 3, 0) with weight 2 * 0.7071 = 1.414, stored as (4.243,
  // 4.243, 0, 1.414). Poles are 45 degrees apart, so pole 2 is at 90 and pole 4 at 180.
  double const half = std::sqrt(0.5);
  struct Case
  {
    int index;
    int pole;
    double expected[4];
  };
  // The circle of (3, 0, 0) about z weighted by 2; the direction (1, 0, 0) turned, weight 0.
  Case const cases[] = {
      {0, 0, {6.0, 0.0, 0.0, 2.0}},
      {0, 1, {6.0 * half, 6.0 * half, 0.0, 2.0 * half}},
      {0, 2, {0.0, 6.0, 0.0, 2.0}},
      {1, 0, {1.0, 0.0, 0.0, 0.0}},
      {1, 1, {half, half, 0.0, 0.0}},
      {1, 4, {-1.0, 0.0, 0.0, 0.0}},
  };
  for (Case const& c : cases)
  {
    BSplineCurve* row = nullptr;
    ASSERT_EQ(cone->Evaluate_Section(profile.get(), c.index, nullptr, &row), Error::No_errors);
    Owned<BSplineCurve> owned(row);
    ASSERT_EQ(row->bsplineData.numControlPoints[0], 9);
    double pole[4];
    row->bsplineData.Inquire_ControlPoint(c.pole, 0, pole);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(pole[k], c.expected[k], 1e-14) << "control point " << c.index << ", pole " << c.pole << ", " << k;
  }
}

TEST_F(RevolutionTest, OnlyABezierProfileIsTurnedRowByRow)
{
  auto cone = TiltedCone();
  Owned<BSplineCurve> profile(MakeBSplineProfile());
  BSplineSurface* made = nullptr;
  // The two-piece profile is refused before any surface is made, so the output stays null. The log
  // is compared as a whole, which shows that this one error is the only one reported.
  EXPECT_EQ(cone->BezierProfile_Create_BSpline(profile.get(), nullptr, &made), Error::Invalid_entity);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(log_.Texts("error"),
            std::vector<std::string>{
                "INTERNAL ERROR:  Revolution::BezierProfile_Create_BSpline:  B-Spline curve not supported!\n"});
}

TEST_F(RevolutionTest, ParameterSpaceCurvesAreCarriedOverToTheForm)
{
  // The surfaces are held by references declared before the curves. Locals are destroyed in
  // reverse order, so the parameter-space curves are gone before the surfaces they refer to.
  RQ::BindingEntityReference<Revolution> torus(Torus().release());
  BSplineSurface* made = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  ASSERT_EQ(torus.Get()->Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors);
  RQ::BindingEntityReference<BSplineSurface> form(made);
  PSpaceCurve* line = nullptr;
  ASSERT_EQ(PSpaceCurve::Create_Linear(torus.Get(), Vector2D(20.0, 10.0), Vector2D(300.0, 200.0), &line),
            Error::No_errors);
  Owned<PSpaceCurve> curve(line);
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(torus.Get());
  ASSERT_NE(pspace, nullptr);
  ASSERT_EQ(pspace->bsplineData.degree[0], 1);

  double const tol = 1e-6;
  PSpaceCurve* mapped = nullptr;
  ASSERT_EQ(torus.Get()->Map_PSpaceCurve_To_BSplineSurface(form.Get(), curve.get(), tol, &mapped), Error::No_errors);
  Owned<PSpaceCurve> onForm(mapped);
  EXPECT_TRUE(onForm->Inquire_OnSurface(form.Get()));
  BSplineCurve const* const fitted = onForm->Inquire_PSpaceBSplineCurve(form.Get());
  ASSERT_NE(fitted, nullptr);
  // The input is a straight segment of degree 1 in (u, v). The angle maps bend it on the form, so
  // the result is a fitted cubic and not another segment.
  EXPECT_EQ(fitted->bsplineData.degree[0], 3);
  Interval limits = Interval::Invalid();
  ASSERT_EQ(onForm->Inquire_Limits(limits), Error::No_errors);
  EXPECT_EQ(limits.Min(), 0.0);
  EXPECT_EQ(limits.Max(), 1.0);
  for (double t : {0.0, 0.13, 0.5, 0.71, 1.0})
  {
    Vector3D expected, got;
    ASSERT_EQ(curve->Evaluate(t, expected), Error::No_errors);
    ASSERT_EQ(onForm->Evaluate(t, got), Error::No_errors);
    // Both curves are evaluated at the same t, so the mapping has to keep the running along the
    // curve as well as its shape. The distance is measured in space and may be up to 50 * 1e-6 =
    // 5e-5.
    ExpectNear(got, expected, 50.0 * tol, "t = " + std::to_string(t));
  }
}

TEST_F(RevolutionTest, TheParameterSpaceFunctionMapsThroughTheSurfaceAndCountsItsSamples)
{
  auto torus = Torus();
  BSplineCurve* made = nullptr;
  // Seven control points of degree 3 need 7 + 3 + 1 = 11 knots. The points have two coordinates,
  // here angles in degrees on the torus, and run from (10, 5) to (250, 185), within one turn in
  // both directions.
  ASSERT_EQ(BSplineCurve::Create(&made, 7, 3, false, false, true, 0), Error::No_errors);
  Owned<BSplineCurve> curve(made);
  double const knots[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
  for (int k = 0; k < 11; ++k)
    curve->bsplineData.Assign_Knot(k, 0, knots[k]);
  for (int i = 0; i < 7; ++i)
  {
    double const point[2] = {10.0 + 40.0 * i, 5.0 + 30.0 * i};
    curve->bsplineData.Assign_ControlPoint(i, 0, point);
  }
  RQ::BSplineApproximatedRevolutionPSpaceCurve const function(torus.get(), curve.get());
  // The first interval covers two knot pieces, from 1 over 2 to 3, for which three samples are
  // expected. The function has a single parameter, so the second interval is empty and counts as
  // one sample.
  Interval const half[2] = {Interval(1.0, 3.0), Interval(0.0, 0.0)};
  int counts[2] = {0, 0};
  ASSERT_EQ(function.Interval_Inquire_NumSamples(half, counts), Error::No_errors);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 1);
  for (double t : {0.0, 1.7, 4.0})
  {
    Vector3D uv;
    ASSERT_EQ(curve->Evaluate(t, uv), Error::No_errors);
    double st[2] = {0.0, 0.0};
    ASSERT_EQ(function.Evaluate(&t, st), Error::No_errors);
    Vector2D const expected = torus->Parameter_Compute_BSplineSurfaceParameter(Vector2D(uv.X(), uv.Y()));
    // The values must be equal to the last bit, since the function is expected to evaluate the
    // curve and send the result through the surface's own map, with no approximation of its own.
    EXPECT_EQ(st[0], expected.U());
    EXPECT_EQ(st[1], expected.V());
  }
}

TEST_F(RevolutionTest, TheExtentBoxIsTheFormsAndFollowsChanges)
{
  auto torus = Torus();
  RQ::IntervalVector3D box = RQ::IntervalVector3D::Invalid();
  ASSERT_EQ(torus->Inquire_ExtentBox(box), Error::No_errors);
  // The control net's box holds the torus (outer radius 4, height 0 to 2).
  for (int axis = 0; axis < 2; ++axis)
  {
    EXPECT_LE(box[axis].Min(), -4.0 + 1e-12);
    EXPECT_GE(box[axis].Max(), 4.0 - 1e-12);
  }
  EXPECT_NEAR(box[2].Min(), 0.0, 1e-12);
  EXPECT_NEAR(box[2].Max(), 2.0, 1e-12);
  // About an axis through (1, 0, 0) the profile's poles lie 1 to 3 from the axis.
  ASSERT_EQ(torus->Assign_Point(Vector3D(1.0, 0.0, 0.0)), Error::No_errors);
  ASSERT_EQ(torus->Inquire_ExtentBox(box), Error::No_errors);
  // The widest poles are now 3 from an axis at x = 1, so x runs from 1 - 3 = -2 to 1 + 3 = 4 and y
  // up to 3. A box kept from before the change would still reach -4, which is what this step would
  // catch.
  EXPECT_NEAR(box[0].Min(), -2.0, 1e-12);
  EXPECT_NEAR(box[0].Max(), 4.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 3.0, 1e-12);
  ASSERT_EQ(torus->Apply_Transform(TransformMatrix::Translation(Vector3D(0.0, 0.0, 5.0))), Error::No_errors);
  ASSERT_EQ(torus->Inquire_ExtentBox(box), Error::No_errors);
  // The shift by 5 moves the height range from 0 to 2 up to 5 to 7, so a transform has to renew
  // the box just as a new axis point does.
  EXPECT_NEAR(box[2].Min(), 5.0, 1e-12);
  EXPECT_NEAR(box[2].Max(), 7.0, 1e-12);
}

TEST_F(RevolutionTest, TheClosestPointComesFromTheFormAndLiesOnTheSurface)
{
  struct Case
  {
    char const* name;
    Owned<Revolution> surface;
    Interval angles;
    Vector3D query;
    Vector3D expected;
  };
  std::vector<Case> cases;
  {
    // Off the torus: the nearest point of the tube about the nearest point of its core.
    Vector3D const query(6.0, 2.0, 1.5);
    // The core circle has radius 3 at height 1, and its nearest point lies at the query's own
    // angle about z. That gives (2.846, 0.949, 1), and one unit (the tube radius) from there
    // towards the query gives the expected point. The query is 3.362 from the core and so 2.362
    // from the surface.
    double const phi = std::atan2(2.0, 6.0);
    Vector3D const core(3.0 * std::cos(phi), 3.0 * std::sin(phi), 1.0);
    Vector3D toward = query;
    toward -= core;
    toward.Normalize();
    Vector3D expected = core;
    expected += toward;
    cases.push_back({"torus", Torus(), Interval(0.0, 360.0), query, expected});
  }
  // On the axis of a cylinder of radius 2: every angle is nearest; the point is at height 1.5.
  cases.push_back({"axis of a cylinder",
                   Revolve(MakeLine(Vector3D(2.0, 0.0, 0.0), Vector3D(2.0, 0.0, 4.0)), Vector3D(0.0, 0.0, 0.0),
                           Vector3D(0.0, 0.0, 1.0)),
                   Interval(0.0, 360.0), Vector3D(0.0, 0.0, 1.5), Vector3D(2.0, 0.0, 1.5)});
  // Beyond the angle interval: the answer stays at its end, v = 100.
  cases.push_back({"beyond the angles",
                   Revolve(MakeLine(Vector3D(2.0, 0.0, 0.0), Vector3D(2.0, 0.0, 4.0)), Vector3D(0.0, 0.0, 0.0),
                           Vector3D(0.0, 0.0, 1.0)),
                   Interval(10.0, 100.0), Vector3D(-3.0, 0.5, 2.0),
                   Vector3D(2.0 * std::cos(100.0 * Degree), 2.0 * std::sin(100.0 * Degree), 2.0)});
  for (Case& c : cases)
  {
    ASSERT_EQ(c.surface->RelimitV(c.angles), Error::No_errors);
    RQ::IsectProjPoint found;
    ASSERT_EQ(c.surface->Compute_CoordMinimumDistance(c.query, nullptr, nullptr, &found), Error::No_errors)
        << c.name;
    EXPECT_EQ(found.end1.entity, c.surface.get()) << c.name;
    // End 1 of the result is the surface side, with its parameters in s, and end 2 is the query
    // point. The parameters must lie within the surface's limits, which matters for the case whose
    // nearest angle is outside them.
    Vector2D const uv(found.end1.s[0], found.end1.s[1]);
    IntervalVector2D const limits = Limits(c.surface.get());
    EXPECT_TRUE(limits.U().ContainsValue(uv.U()) && limits.V().ContainsValue(uv.V())) << c.name;
    // The point must be the surface's own at the parameters found. One taken over from the form
    // would only agree to about the accuracy of the maps, far coarser than 1e-15.
    ExpectNear(found.end1.P, At(c.surface.get(), uv), 1e-15, std::string(c.name) + " on the surface");
    ExpectNear(found.end2.P, c.query, 0.0, c.name);
    EXPECT_NEAR(found.distance, found.end1.P.Distance(c.query), 1e-15) << c.name;
    // With the query on the axis, any angle is an equally good answer, so the point itself cannot
    // be predicted. Only the distance to the axis and the height are fixed, and the listed
    // expected point is not compared.
    if (std::string(c.name) == "axis of a cylinder")
    {
      EXPECT_NEAR(found.distance, 2.0, 1e-7) << c.name;
      EXPECT_NEAR(found.end1.P.Z(), 1.5, 1e-7) << c.name;
      continue;
    }
    ExpectNear(found.end1.P, c.expected, 1e-7, c.name);
  }
  // The exact points are as near as the form's answers (a query on the axis has every angle
  // nearest, which the root finder may remark on).
  for (std::string const& w : log_.Texts("warning"))
    EXPECT_EQ(w.find("Revolution::Compute_CoordMinimumDistance"), std::string::npos) << w;
}

namespace
{

// The cubic (t^2 - 2 t^3, 0, t) over [0, 1] in standard form: it leaves the z axis at the
// origin tangent to it and crosses it at (0, 0, 0.5).
BSplineCurve* MakeTangentThenCrossingProfile()
{
  BSplineCurve* curve = nullptr;
  EXPECT_EQ(BSplineCurve::Create(&curve, 4, 3, false, false, false, 0), Error::No_errors);
  double const knots[] = {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0};
  for (int k = 0; k < 8; ++k)
    curve->bsplineData.Assign_Knot(k, 0, knots[k]);
  // As Bezier points these give x = 3 t^2 (1 - t) / 3 - t^3 = t^2 - 2 t^3 and z = t. The first two
  // have x = 0, which makes the start tangent to the axis. At t = 0.5, x is 0.25 - 0.25 = 0, the
  // crossing. The curve is not rational, so three coordinates are stored without a weight.
  double const points[4][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 1.0 / 3.0}, {1.0 / 3.0, 0.0, 2.0 / 3.0}, {-1.0, 0.0, 1.0}};
  for (int i = 0; i < 4; ++i)
    curve->bsplineData.Assign_ControlPoint(i, 0, points[i]);
  return curve;
}

// The warnings that name a crossing of the spine.
std::size_t CrossingWarnings(RQTest::RecordingErrorHandler const& log)
{
  // Only texts that begin with the crossing message are counted, so other warnings logged during
  // the search do not disturb the expected number.
  std::size_t count = 0;
  for (std::string const& text : log.Texts("warning"))
    if (text.rfind("Revolution::Inquire_ProfileCrossesSpine:  Profile crosses spine!\n", 0) == 0)
      count += 1;
  return count;
}

} // namespace

TEST_F(RevolutionTest, AProfileTangentToTheAxisAtItsEndsTouchesItThere)
{
  // The tube circle of a torus whose radii are equal, over [-180, 180]: both ends at the
  // centre, on the axis and tangent to it, so that the circle lies within the same-point
  // tolerance of the axis for about sqrt(2 r 1e-6) from either end (0.015 for r = 119).
  // Its extreme distance to the axis falls anywhere along those stretches (5e-6 from the
  // end on the tilted one) and was taken for a crossing. A circle wider than the horn's,
  // and a curve leaving the axis tangent to it that crosses it further on, are refused.
  struct Row
  {
    char const* name;
    Vector3D origin, z, x;
    double major, minor;
    bool crosses;
  };
  // The tilted frame has unit vectors z and x at right angles. Its uneven coordinates, several
  // hundred in size, bring in rounding that the plain frame at the origin does not have.
  Vector3D const o(-364.19390601887278, -356.59060363920918, 402.3852420530597);
  Vector3D const z(-0.82148821141915052, 0.16718782694919648, -0.54516543270769713);
  Vector3D const x(-0.12564292745090155, 0.87948559193024456, 0.45904133623092663);
  double const r = 119.09868521008057;
  Vector3D const O(0, 0, 0), Z(0, 0, 1), X(1, 0, 0);
  Row const rows[] = {
    {"tilted horn", o, z, x, r, r, false},
    {"unit horn", O, Z, X, 1.0, 1.0, false},
    {"large horn", O, Z, X, 430.0, 430.0, false},
    {"tilted, tube wider by a thousandth", o, z, x, r, r * 1.001, true},
    {"tube wider", O, Z, X, 1.0, 1.5, true},
  };
  for (Row const& row : rows)
  {
    SCOPED_TRACE(row.name);
    // The tube centre lies at the major radius along x from the origin. With the circle's angle 0
    // pointing outwards along x, both ends at -180 and 180 are at major - minor from the axis: 0
    // for equal radii, and -0.5, on the far side, for radii 1 and 1.5.
    Vector3D const centre = Vector3D::Combine(row.origin, 1.0, row.x, row.major);
    auto surface = Revolve(MakeCircle(centre, row.x.CrossProduct(row.z), row.x, row.minor, Interval(-180.0, 180.0)),
                           row.origin, row.z);
    Owned<Curve> spine(surface->Create_Spine());
    ASSERT_NE(spine.get(), nullptr);
    RQ::Array<RQ::IsectProjPoint> crossings;
    RQTest::RecordingErrorHandler log;
    bool const crosses = row.crosses;
    EXPECT_EQ(Revolution::Inquire_ProfileCrossesSpine(surface->Inquire_Profile(), spine.get(), &crossings), crosses);
    EXPECT_EQ(crossings.Size() > 0, crosses);
    // One warning is expected per call, not per crossing. The tube of radius 1.5 meets the axis
    // twice, where the cosine is -2/3, at about 132 degrees to either side, and is still reported
    // once.
    EXPECT_EQ(CrossingWarnings(log), crosses ? 1u : 0u);
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), crosses ? Error::Invalid_specification : Error::No_errors);
  }

  auto bent = Revolve(MakeTangentThenCrossingProfile(), O, Z);
  Owned<Curve> spine(bent->Create_Spine());
  ASSERT_NE(spine.get(), nullptr);
  RQ::Array<RQ::IsectProjPoint> crossings;
  RQTest::RecordingErrorHandler log;
  EXPECT_TRUE(Revolution::Inquire_ProfileCrossesSpine(bent->Inquire_Profile(), spine.get(), &crossings));
  // The tangent start at the origin must not be listed, leaving the single crossing further along.
  // Passing over everything near a touching end would lose the second one and accept this profile.
  ASSERT_EQ(crossings.Size(), 1);
  ExpectNear(crossings[0].end1.P, Vector3D(0.0, 0.0, 0.5), 1e-9, "crossing");
  EXPECT_EQ(CrossingWarnings(log), 1u);
}
