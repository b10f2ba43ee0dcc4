// Tests of the sphere: its formulas (against OpenCASCADE's sphere and finite differences),
// defaults, V rules of Relimit, Extend and Check_Integrity, profile and isoparameter
// circles, spherical coordinates, the limits and ranges that cover a box, and the random
// parameters.
#include "rq/surfaces/Sphere.h"

#include <gtest/gtest.h>

#include <Geom_SphericalSurface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ElementarySurfaceTestTools.h"

using RQ::Circle;
using RQ::Curve;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Sphere;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using namespace RQTest::ElementarySurfaces;

namespace
{

// Checks the sphere against values obtained by other means: another library's sphere, finite
// differences, angles worked out from box corners, and bin counts of random draws. The helpers
// build frames and owned spheres and compute the expected angles in degrees, while the
// trigonometric functions take radians, so k converts between the two. The tests run on a fixture
// that installs the B-spline services first and records reported errors, which lets the limit and
// integrity tests compare whole messages. Tests that reuse the log clear it between operations.
constexpr double k = M_PI / 180.0;

// The two directions are unit length (0.36 + 0.64 = 1) and perpendicular, so the frame needs no
// correction. A tilted frame exposes code that mixes up world and local axes, which the default
// frame would hide.
Frame TiltedFrame(Vector3D const& origin)
{
  bool ok = false;
  Frame frame(origin, Vector3D(0.0, 0.6, 0.8), Vector3D(1.0, 0.0, 0.0), &ok);
  EXPECT_TRUE(ok);
  return frame;
}

Owned<Sphere> MakeSphere(double radius, Frame const& frame = Frame())
{
  Sphere* sphere = nullptr;
  // EXPECT is used because ASSERT returns without a value and can't stand in a function that
  // returns one. A failed creation is therefore reported, but the test goes on with whatever
  // pointer it has.
  EXPECT_EQ(Sphere::Create(frame, radius, &sphere), Error::No_errors);
  return Owned<Sphere>(sphere);
}

// (a - b) / d
Vector3D Difference(Vector3D a, Vector3D const& b, double d)
{
  a -= b;
  a /= d;
  return a;
}

// The longitude of p about the frame, nearest to `near`, as the angle of its offset.
double LongitudeNear(Frame const& frame, Vector3D p, double near)
{
  p -= frame.Origin();
  double const angle = std::atan2(p.DotProduct(frame.YAxis()), p.DotProduct(frame.XAxis())) / k;
  // Shifts the angle by whole turns to within 180 degrees of `near`. For example, -170 with near =
  // 180 gives round(-350 / 360) = -1, hence 190.
  return angle - 360.0 * std::round((angle - near) / 360.0);
}

// The angles about the axis of the box grown by the large same-point tolerance, worked
// out here from its corners, or the full turn when the axis line crosses it.
Interval CornerAngles(Frame const& frame, IntervalVector3D box)
{
  box.Grow(Tolerance::LargeSamePoint_);
  Interval along;
  if (box.Intersect_Ray(frame.Origin(), frame.ZAxis(), 0.0, along))
    return Interval(0.0, 360.0);
  // The corners are unwrapped about the box's middle, so a box across 180 degrees gives one short
  // interval, such as 169 to 191, and not one that runs nearly all the way round.
  double const centre = LongitudeNear(frame, box.Midpoint(), 0.0);
  Interval angles = Interval::Invalid();
  for (int i = 0; i < 8; ++i)
  {
    // The three bits of i pick the low or high end in x, y and z: i = 5 takes high x, low y and
    // high z.
    double const a = LongitudeNear(frame, Vector3D(box[0][i & 1], box[1][(i >> 1) & 1], box[2][(i >> 2) & 1]), centre);
    // The first corner starts the interval, so the invalid starting value never takes part in a
    // union.
    angles = i == 0 ? Interval(a) : angles.Unite(a);
  }
  return angles;
}

// The latitude in degrees for a given sine. The argument must lie in [-1, 1], since asin gives NaN
// outside it; a caller whose quotient may exceed 1 has to clamp it first.
double Latitude(double sine)
{
  return std::asin(sine) / k;
}

// GoogleTest builds a new fixture for each test, so the recorded messages of one test don't reach
// the next.
class SphereTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

} // namespace

TEST_F(SphereTest, PointsAndPartialsAreThoseOfOpenCascadesSphere)
{
  Frame const frame = TiltedFrame(Vector3D(1.0, -2.0, 0.5));
  auto sphere = MakeSphere(2.5, frame);
  Vector3D const O = frame.Origin(), X = frame.XAxis(), Z = frame.ZAxis();
  Geom_SphericalSurface const occ(gp_Ax3(gp_Pnt(O.X(), O.Y(), O.Z()), gp_Dir(Z.X(), Z.Y(), Z.Z()),
                                         gp_Dir(X.X(), X.Y(), X.Z())),
                                  2.5);
  // The samples include a longitude beyond one turn (400) and latitudes close to both poles, where
  // the partial along u almost vanishes.
  for (Vector2D uv : {Vector2D(0.0, 0.0), Vector2D(37.0, 12.5), Vector2D(-120.0, -60.0), Vector2D(400.0, 89.0),
                      Vector2D(200.0, -89.5)})
  {
    std::string const what = std::to_string(uv.U()) + ", " + std::to_string(uv.V());
    gp_Pnt p;
    gp_Vec du, dv, duu, dvv, duv;
    // OpenCASCADE works in radians and differentiates by them. By the chain rule, each derivative
    // by degrees carries one factor k, so first partials are scaled by k and second partials by k
    // * k below.
    occ.D2(uv.U() * k, uv.V() * k, p, du, dv, duu, dvv, duv);
    Vector3D S, Su, Sv, Suu, Suv, Svv;
    ASSERT_EQ(sphere->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
    ExpectNear(S, FromOcc(p), 1e-14, what + " P");
    ExpectNear(Su, FromOcc(du, k), 1e-15, what + " Pu");
    ExpectNear(Sv, FromOcc(dv, k), 1e-15, what + " Pv");
    ExpectNear(Suu, FromOcc(duu, k * k), 1e-16, what + " Puu");
    ExpectNear(Svv, FromOcc(dvv, k * k), 1e-16, what + " Pvv");
    // Puv is given as zero on purpose, although the formula's mixed derivative is not.
    EXPECT_EQ(Suv.X(), 0.0);
    EXPECT_EQ(Suv.Y(), 0.0);
    EXPECT_EQ(Suv.Z(), 0.0);
    // The lower orders agree with the higher.
    Vector3D P1, Pu1, Pv1, P0;
    ASSERT_EQ(sphere->Evaluate_Partials(uv, P1, Pu1, Pv1), Error::No_errors);
    ASSERT_EQ(sphere->Evaluate(uv, P0), Error::No_errors);
    // The tolerance of 0 demands the same numbers from all three evaluators, not merely close
    // ones.
    ExpectNear(P1, S, 0.0, what);
    ExpectNear(P0, S, 0.0, what);
    ExpectNear(Pu1, Su, 0.0, what);
    ExpectNear(Pv1, Sv, 0.0, what);
  }
}

TEST_F(SphereTest, PartialsAreTheFiniteDifferencesOfThePoints)
{
  auto sphere = MakeSphere(3.0, TiltedFrame(Vector3D(0.5, 0.0, -1.0)));
  // The step is in degrees. It has to balance two errors: a larger one increases the truncation
  // error, a smaller one lets rounding dominate, above all in the second differences, which divide
  // by h twice and so get the looser 1e-7.
  double const h = 1e-3;
  for (Vector2D uv : {Vector2D(15.0, 30.0), Vector2D(250.0, -70.0), Vector2D(-40.0, 5.0)})
  {
    Vector3D S, Su, Sv, Suu, Suv, Svv;
    ASSERT_EQ(sphere->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
    Vector3D const up = At(sphere.get(), Vector2D(uv.U() + h, uv.V()));
    Vector3D const um = At(sphere.get(), Vector2D(uv.U() - h, uv.V()));
    Vector3D const vp = At(sphere.get(), Vector2D(uv.U(), uv.V() + h));
    Vector3D const vm = At(sphere.get(), Vector2D(uv.U(), uv.V() - h));
    ExpectNear(Su, Difference(up, um, 2.0 * h), 1e-9, "Pu");
    ExpectNear(Sv, Difference(vp, vm, 2.0 * h), 1e-9, "Pv");
    // The difference of the forward and backward slopes, divided by h, is the second derivative.
    // Suv is not compared, because the evaluator returns zero for it by design.
    ExpectNear(Suu, Difference(Difference(up, S, h), Difference(S, um, h), h), 1e-7, "Puu");
    ExpectNear(Svv, Difference(Difference(vp, S, h), Difference(S, vm, h), h), 1e-7, "Pvv");
  }
}

TEST_F(SphereTest, ANewSphereCoversItselfAndStoresWhatItIsGiven)
{
  // Creation accepts the negative radius and MakeSphere expects no error from it.
  auto sphere = MakeSphere(-1.0, TiltedFrame(Vector3D(1.0, 2.0, 3.0)));
  EXPECT_EQ(LimitsOf(*sphere).U(), Interval(0.0, 360.0));
  EXPECT_EQ(LimitsOf(*sphere).V(), Interval(-90.0, 90.0));
  EXPECT_EQ(sphere->Inquire_Radius(), -1.0);
  EXPECT_EQ(sphere->Inquire_Frame().Origin().Z(), 3.0);
  EXPECT_EQ(Sphere::primaryIntervalU_, Interval(0.0, 360.0));
  EXPECT_EQ(Sphere::primaryIntervalV_, Interval(-90.0, 90.0));
  // The radius is reported only by the integrity check.
  EXPECT_EQ(sphere->Check_Integrity(0, nullptr), Error::Invalid_specification);
  EXPECT_EQ(log_.Texts("error"), std::vector<std::string>{"Sphere::Check_Integrity:  Invalid radius!!\n\tvalue = "
                                                          "-1.000000, minimum = 0.000000\n"});
  ASSERT_EQ(sphere->Assign_Radius(2.0), Error::No_errors);
  EXPECT_EQ(sphere->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST_F(SphereTest, VStaysBetweenThePoles)
{
  // The smallest V width is tested from both sides: one same-angle is refused, two are accepted.
  double const sa = Tolerance::SameAngle;
  struct Case
  {
    char const* what;
    IntervalVector2D limits;
    Error expected;
    char const* text; // after "Sphere::<operation>:  "
  };
  // The messages print few digits, so 90.0000001 appears as 90.00000 although it is refused. The
  // last case breaks both the U and the V rule and expects only the U message, which fixes the
  // order of the checks.
  Case const cases[] = {
      {"pole to pole", IntervalVector2D(0.0, 360.0, -90.0, 90.0), Error::No_errors, nullptr},
      {"two same-angles", IntervalVector2D(0.0, 360.0, 10.0, 10.0 + 2.0 * sa), Error::No_errors, nullptr},
      {"past the north pole", IntervalVector2D(0.0, 360.0, -90.0, 90.0000001), Error::Parameter_outofrange,
       "V-Limits too large!!\n\tLimits = [-90.00000, 90.00000], Max Limits = [-90.00000, 90.00000]\n"},
      {"past the south pole", IntervalVector2D(0.0, 360.0, -90.5, 0.0), Error::Parameter_outofrange,
       "V-Limits too large!!\n\tLimits = [-90.50000, 0.000000], Max Limits = [-90.00000, 90.00000]\n"},
      {"too narrow", IntervalVector2D(0.0, 360.0, 10.0, 10.0 + sa), Error::Interval_too_small,
       "V-Limits too small!!\n\tLimits = [10.00000, 10.00000], min width = 0.000000\n"},
      {"U first", IntervalVector2D(0.0, 361.0, -95.0, 95.0), Error::Parameter_outofrange,
       "U-Limits too large!!\n\tLimits = [0.000000, 361.0000], max width = 360.000000\n"},
  };
  for (Case const& c : cases)
  {
    // A new sphere for each case, so that a refused Relimit can be seen to leave the default V
    // limits in place.
    auto sphere = MakeSphere(2.0);
    log_.Forget();
    EXPECT_EQ(sphere->Relimit(c.limits), c.expected) << c.what;
    IntervalVector2D const limits = LimitsOf(*sphere);
    if (c.expected == Error::No_errors)
    {
      EXPECT_EQ(limits.V(), c.limits.V()) << c.what;
      EXPECT_TRUE(log_.Texts("error").empty()) << c.what;
      // The accepted cases must stop here: their text is null, and appending a null pointer to a
      // std::string is undefined.
      continue;
    }
    EXPECT_EQ(limits.V(), Interval(-90.0, 90.0)) << c.what;
    EXPECT_EQ(log_.Texts("error"), std::vector<std::string>{std::string("Sphere::Relimit:  ") + c.text}) << c.what;
    // The integrity check applies the same rules to limits set behind Relimit's back; it
    // takes them from a record, which keeps them untested.
    struct Fields : Sphere
    {
      using Sphere::limits_;
    };
    // A derived class may name the protected member, and the pointer formed through Fields has the
    // type of the class that declares it. It can therefore be applied to a plain Sphere without a
    // cast, and writes the limits with no check.
    sphere.get()->*(&Fields::limits_) = c.limits;
    log_.Forget();
    EXPECT_EQ(sphere->Check_Integrity(0, nullptr), c.expected) << c.what;
    EXPECT_EQ(log_.Texts("error"), std::vector<std::string>{std::string("Sphere::Check_Integrity:  ") + c.text})
        << c.what;
  }
}

TEST_F(SphereTest, TheMeridianAndTheParallelsAreExactCircles)
{
  auto sphere = MakeSphere(2.0, TiltedFrame(Vector3D(1.0, -2.0, 0.5)));
  // The U limits leave out 0, yet the profile expected below is still the meridian at u = 0. Only
  // the V limits carry over to it, as the circle's own parameter range.
  ASSERT_EQ(sphere->Relimit(IntervalVector2D(20.0, 200.0, -60.0, 75.0)), Error::No_errors);
  Circle* made = nullptr;
  ASSERT_EQ(sphere->Create_ProfileCurve(&made), Error::No_errors);
  Owned<Circle> profile(made);
  Interval limits;
  ASSERT_EQ(profile->Inquire_Limits(limits), Error::No_errors);
  EXPECT_EQ(limits, Interval(-60.0, 75.0));
  for (double v : {-60.0, 0.0, 33.0, 75.0})
    ExpectNear(At(profile.get(), v), At(sphere.get(), Vector2D(0.0, v)), 1e-14, "meridian of u = 0");

  struct Case
  {
    double value;
    unsigned char dir;
    Interval const* range;
    Interval limits;
  };
  Interval const part(-30.0, 10.0);
  // With iV the value is a latitude and the curve runs along u; with iU it is a longitude and the
  // curve runs along v. A null range takes the surface's limits. A given range is used as it
  // stands, even where it or the value lies outside them, as -30 to 10 does against 20 to 200.
  Case const cases[] = {
      {40.0, RQ::Surface::iV, nullptr, Interval(20.0, 200.0)},
      {-50.0, RQ::Surface::iV, &part, part},
      {130.0, RQ::Surface::iU, nullptr, Interval(-60.0, 75.0)},
      {-100.0, RQ::Surface::iU, &part, part},
  };
  for (Case const& c : cases)
  {
    Curve* curve = nullptr;
    // Starts at a value other than the expected 0, so the check below also proves that the call
    // wrote it.
    double deviation = 1.0;
    ASSERT_EQ(sphere->Internal_Create_CurveFromIsoparameter(c.value, c.dir, c.range, 0.5, &curve, &deviation),
              Error::No_errors);
    Owned<Curve> owned(curve);
    ASSERT_NE(Circle::Downcast(curve), nullptr);
    EXPECT_EQ(deviation, 0.0);
    ASSERT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, c.limits);
    for (double t : {c.limits.Min(), c.limits.Midpoint(), c.limits.Max()})
    {
      // Puts the fixed value and the running parameter back in (u, v) order, so that the circle
      // and the sphere are evaluated at the same place.
      Vector2D const uv = c.dir == RQ::Surface::iU ? Vector2D(c.value, t) : Vector2D(t, c.value);
      ExpectNear(At(curve, t), At(sphere.get(), uv), 1e-14, "isoparameter circle");
    }
  }

  // The parallel at the pole keeps the radius R cos(90 degrees), not exactly 0.
  Curve* pole = nullptr;
  double deviation = 0.0;
  ASSERT_EQ(sphere->Internal_Create_CurveFromIsoparameter(90.0, RQ::Surface::iV, nullptr, 0.0, &pole, &deviation),
            Error::No_errors);
  Owned<Curve> owned(pole);
  double const radius = Circle::Downcast(pole)->Inquire_Radius();
  EXPECT_NE(radius, 0.0);
  // The double nearest to pi / 2 is not exactly pi / 2, so its cosine is about 6e-17 and the
  // radius about 1.2e-16. The comparison is exact, so code that rounds this radius to 0 fails
  // here.
  EXPECT_EQ(radius, 2.0 * std::cos(90.0 * 0.017453292519943295));
}

TEST_F(SphereTest, SphericalCoordinatesOfPoints)
{
  // Axes along the world's, so that points on the axis have exactly zero X and Y parts.
  Frame frame;
  frame.Origin() = Vector3D(1.0, -2.0, 0.5);
  auto sphere = MakeSphere(2.0, frame);
  // Turns offsets along the frame's axes into a world point, so the cases can be written as if the
  // centre were the origin.
  auto offset = [&frame](double x, double y, double z) {
    Vector3D p = frame.Origin();
    for (int i = 0; i < 3; ++i)
      p[i] += x * frame.XAxis()[i] + y * frame.YAxis()[i] + z * frame.ZAxis()[i];
    return p;
  };
  double const tiny = 0.5 * Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  struct Case
  {
    char const* what;
    Vector3D point;
    double rho, longitude, latitude;
    double tol;
  };
  // Longitudes are signed here: a point to the right gives -90, not 270. On the axis, where the
  // longitude is undefined, 0 is expected. The last case works out as rho = sqrt(1 + 1 + 2) = 2,
  // longitude atan2(1, 1) = 45 and latitude asin(sqrt(2) / 2) = 45.
  Case const cases[] = {
      {"the centre", frame.Origin(), 0.0, 0.0, 0.0, 0.0},
      {"next to the centre", offset(0.0, tiny, tiny), tiny * std::sqrt(2.0), 0.0, 0.0, 1e-12},
      {"above on the axis", offset(0.0, 0.0, 3.0), 3.0, 0.0, 90.0, 1e-12},
      {"below on the axis", offset(0.0, 0.0, -0.5), 0.5, 0.0, -90.0, 1e-12},
      {"behind", offset(-2.0, 0.0, 0.0), 2.0, 180.0, 0.0, 1e-12},
      {"to the right", offset(0.0, -1.0, 0.0), 1.0, -90.0, 0.0, 1e-12},
      {"anywhere", offset(1.0, 1.0, std::sqrt(2.0)), 2.0, 45.0, 45.0, 1e-12},
  };
  for (Case const& c : cases)
  {
    Vector3D const spherical = Sphere::Point_Compute_SphericalCoordinate(frame, c.point);
    EXPECT_NEAR(spherical.X(), c.rho, 1e-14) << c.what;
    EXPECT_NEAR(spherical.Y(), c.longitude, c.tol) << c.what;
    EXPECT_NEAR(spherical.Z(), c.latitude, c.tol) << c.what;
    // The parameters must equal the two angles exactly, whatever the point's distance from the
    // sphere, since most of the points are not on it.
    Vector2D const uv = sphere->Point_Compute_Parameter(c.point);
    EXPECT_EQ(uv.U(), spherical.Y()) << c.what;
    EXPECT_EQ(uv.V(), spherical.Z()) << c.what;
  }
}

TEST_F(SphereTest, RotationalLimitsAreThoseOfTheBoxCornersForSphereAndCircleAlike)
{
  double const lsp = Tolerance::LargeSamePoint_;
  std::vector<Frame> const frames = {Frame(), TiltedFrame(Vector3D(1.0, -2.0, 0.5))};
  struct Case
  {
    char const* what;
    IntervalVector3D box; // in the frame's coordinates
  };
  // The last box starts half a tolerance off the axis. Growing it by the whole tolerance makes it
  // reach across, so a full turn is expected.
  Case const cases[] = {
      {"near 45 degrees", IntervalVector3D(Interval(1.0, 1.2), Interval(0.9, 1.3), Interval(-0.2, 0.3))},
      {"across 180 degrees", IntervalVector3D(Interval(-2.0, -1.5), Interval(-0.3, 0.4), Interval(0.0, 1.0))},
      {"below zero", IntervalVector3D(Interval(0.5, 2.0), Interval(-1.0, -0.2), Interval(-1.0, 1.0))},
      {"around the axis", IntervalVector3D(Interval(-1.0, 1.0), Interval(-1.0, 1.0), Interval(5.0, 6.0))},
      {"a hair off the axis", IntervalVector3D(Interval(0.5 * lsp, 1.0), Interval(-1.0, 1.0), Interval(0.0, 1.0))},
  };
  for (Frame const& frame : frames)
    for (Case const& c : cases)
    {
      // The box in world coordinates: the frame's image of the local box, boxed.
      IntervalVector3D world = IntervalVector3D::Invalid();
      for (int i = 0; i < 8; ++i)
      {
        Vector3D p = frame.Origin();
        double const local[3] = {c.box[0][i & 1], c.box[1][(i >> 1) & 1], c.box[2][(i >> 2) & 1]};
        for (int a = 0; a < 3; ++a)
          p[a] += local[0] * frame.XAxis()[a] + local[1] * frame.YAxis()[a] + local[2] * frame.ZAxis()[a];
        world.Unite(p);
      }
      // Taken from the world box and not from the local one: under the tilted frame the world box
      // is larger than the local box it encloses, and so may span wider angles.
      Interval const expected = CornerAngles(frame, world);
      Interval const fromSphere = Sphere::Compute_RotationalLimitsSpanningExtentBox(frame, world);
      Circle* made = nullptr;
      ASSERT_EQ(Circle::Create(frame, 1.0, &made), Error::No_errors);
      Owned<Circle> circle(made);
      Interval fromCircle;
      ASSERT_EQ(circle->Compute_LimitsSpanningExtentBox(world, fromCircle), Error::No_errors);
      EXPECT_NEAR(fromSphere.Min(), expected.Min(), 1e-12) << c.what;
      EXPECT_NEAR(fromSphere.Max(), expected.Max(), 1e-12) << c.what;
      // Sphere and circle must agree to the last bit, while the angles worked out here need only
      // be close.
      EXPECT_EQ(fromCircle, fromSphere) << c.what;
    }
}

TEST_F(SphereTest, LimitsThatCoverABox)
{
  double const lsp = Tolerance::LargeSamePoint_;
  double const r2 = std::sqrt(2.0);
  struct Case
  {
    char const* what;
    double radius;
    IntervalVector3D box;
    Interval u, v;
  };
  // Centred on the point at 45 degrees of the equator of a sphere of radius 2, since sqrt(2) *
  // sqrt(2) + sqrt(2) * sqrt(2) = 4.
  IntervalVector3D const equator(Interval(r2 - 0.05, r2 + 0.05), Interval(r2 - 0.05, r2 + 0.05), Interval(-0.05, 0.05));
  Interval const around45 = CornerAngles(Frame(), equator);
  // The expected limits are those of the box grown by the tolerance, plus a margin of 1 degree on
  // each side, with V never passing a pole. Leaving the tolerance aside, the box above the centre
  // starts at z = 1 on radius 2, so V runs from asin(0.5) - 1 = 29 degrees to 90. Longitudes don't
  // depend on z, which is why a flat box can supply the expected U of a tall one.
  Case const cases[] = {
      {"a small box on the equator", 2.0, equator, Interval(around45.Min() - 1.0, around45.Max() + 1.0),
       Interval(Latitude((-0.05 - lsp) / 2.0) - 1.0, Latitude((0.05 + lsp) / 2.0) + 1.0)},
      {"a box holding the centre", 2.0, IntervalVector3D(Interval(-0.5, 0.5), Interval(-0.5, 0.5), Interval(-0.5, 0.5)),
       Interval(0.0, 360.0), Interval(-90.0, 90.0)},
      {"on the axis above", 2.0, IntervalVector3D(Interval(-0.5, 0.5), Interval(-0.5, 0.5), Interval(1.0, 3.0)),
       Interval(0.0, 360.0), Interval(Latitude((1.0 - lsp) / 2.0) - 1.0, 90.0)},
      {"on the axis below", 2.0, IntervalVector3D(Interval(-0.5, 0.5), Interval(-0.5, 0.5), Interval(-3.0, -1.0)),
       Interval(0.0, 360.0), Interval(-90.0, Latitude((-1.0 + lsp) / 2.0) + 1.0)},
      // Cosines a hair beyond 1 are clamped, not turned into NaN.
      {"to the poles beside the axis", 1.0,
       IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(-1.0000001 + lsp, 1.0000001 - lsp)),
       Interval(CornerAngles(Frame(), IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(0.0, 0.0)))
                    .Min() - 1.0,
                CornerAngles(Frame(), IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(0.0, 0.0)))
                        .Max() + 1.0),
       Interval(-90.0, 90.0)},
      {"a sphere too small to tell", 0.5 * lsp,
       IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(0.3, 0.4)),
       Interval(CornerAngles(Frame(), IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(0.3, 0.4)))
                    .Min() - 1.0,
                CornerAngles(Frame(), IntervalVector3D(Interval(0.5, 0.6), Interval(-0.05, 0.05), Interval(0.3, 0.4)))
                        .Max() + 1.0),
       Interval(-90.0, 90.0)},
  };
  for (Case const& c : cases)
  {
    auto sphere = MakeSphere(c.radius);
    IntervalVector2D limits;
    ASSERT_EQ(sphere->Compute_LimitsSpanningExtentBox(c.box, limits), Error::No_errors) << c.what;
    EXPECT_NEAR(limits.U().Min(), c.u.Min(), 1e-12) << c.what;
    EXPECT_NEAR(limits.U().Max(), c.u.Max(), 1e-12) << c.what;
    EXPECT_NEAR(limits.V().Min(), c.v.Min(), 1e-12) << c.what;
    EXPECT_NEAR(limits.V().Max(), c.v.Max(), 1e-12) << c.what;
  }
}

TEST_F(SphereTest, SphericalRangesOfABox)
{
  double const lsp = Tolerance::LargeSamePoint_;
  Frame const frame;
  IntervalVector3D const box(Interval(3.0, 4.0), Interval(-0.5, 0.5), Interval(1.0, 2.0));
  IntervalVector3D const ranges = Sphere::Compute_SphericalCoordinatesSpanningExtentBox(frame, box);
  // The nearest point of the grown box has y = 0, because the box spans 0 in y, so only x and z
  // count. The farthest is a corner. Without the tolerance these are sqrt(10), about 3.16, and
  // sqrt(20.25) = 4.5.
  double const dmin = std::hypot(3.0 - lsp, 1.0 - lsp);
  double const dmax = std::sqrt((4.0 + lsp) * (4.0 + lsp) + (0.5 + lsp) * (0.5 + lsp) + (2.0 + lsp) * (2.0 + lsp));
  EXPECT_NEAR(ranges[0].Min(), dmin, 1e-12);
  EXPECT_NEAR(ranges[0].Max(), dmax, 1e-12);
  EXPECT_EQ(ranges[1], Sphere::Compute_RotationalLimitsSpanningExtentBox(frame, box));
  // The lowest latitude is that of the lowest z seen at the farthest distance, the highest
  // that of the highest z at the nearest (no margin).
  EXPECT_NEAR(ranges[2].Min(), Latitude((1.0 - lsp) / dmax), 1e-12);
  // The clamp keeps asin within its domain when the highest z exceeds the nearest distance. Here
  // the quotient is about 2 / 3.16 = 0.63, or 39 degrees.
  EXPECT_NEAR(ranges[2].Max(), Latitude(std::min(1.0, (2.0 + lsp) / dmin)), 1e-12);

  // This box holds the centre, so the distance starts at exactly 0 and neither angle can be
  // narrowed.
  IntervalVector3D const around(Interval(-1.0, 2.0), Interval(-1.0, 1.0), Interval(-0.5, 3.0));
  IntervalVector3D const all = Sphere::Compute_SphericalCoordinatesSpanningExtentBox(frame, around);
  EXPECT_EQ(all[0].Min(), 0.0);
  EXPECT_EQ(all[1], Interval(0.0, 360.0));
  EXPECT_EQ(all[2], Interval(-90.0, 90.0));
  // Above the centre on the axis: up to the north pole, no lower than the box's bottom.
  IntervalVector3D const above(Interval(-0.5, 0.5), Interval(-0.5, 0.5), Interval(2.0, 3.0));
  IntervalVector3D const north = Sphere::Compute_SphericalCoordinatesSpanningExtentBox(frame, above);
  EXPECT_EQ(north[2].Max(), 90.0);
  EXPECT_GT(north[2].Min(), 0.0);
}

TEST_F(SphereTest, RandomParametersAreUniformOverTheArea)
{
  // A fixed seed repeats the same std::rand sequence on a given C library.
  std::srand(20261228);
  int const draws = 10000, bins = 20;
  std::vector<int> byLongitude(bins, 0), bySine(bins, 0);
  for (int i = 0; i < draws; ++i)
  {
    Vector2D const uv = Sphere::Compute_Random_Parameter();
    ASSERT_GE(uv.U(), 0.0);
    ASSERT_LE(uv.U(), 360.0);
    ASSERT_GE(uv.V(), -90.0);
    ASSERT_LE(uv.V(), 90.0);
    // The clamp is for the closed upper end: u = 360 would give index 20, one past the last bin.
    byLongitude[std::min(bins - 1, static_cast<int>(uv.U() / 360.0 * bins))]++;
    // Bands of equal height on a sphere have equal area, so for draws uniform over the area it is
    // the sine of the latitude that is uniform, not the latitude. The sine is mapped from [-1, 1]
    // to [0, 1] before binning.
    bySine[std::min(bins - 1, static_cast<int>((std::sin(uv.V() * k) + 1.0) / 2.0 * bins))]++;
  }
  // Chi-squared with 19 degrees of freedom stays below 43.82 in 999 of 1000 uniform samples.
  auto chiSquared = [&](std::vector<int> const& counts) {
    // 10000 draws in 20 bins make 500 expected in each; a bin holding 530 adds 30 * 30 / 500 = 1.8
    // to the total. The fixed number of draws takes one degree of freedom away, leaving 19.
    double const expected = static_cast<double>(draws) / bins;
    double total = 0.0;
    for (int n : counts)
      total += (n - expected) * (n - expected) / expected;
    return total;
  };
  EXPECT_LT(chiSquared(byLongitude), 43.82);
  EXPECT_LT(chiSquared(bySine), 43.82);
  // Both halves of each range are reached, so the draws are not stuck at one end.
  EXPECT_GT(byLongitude[bins - 1], 0);
  EXPECT_GT(bySine[0], 0);
}
