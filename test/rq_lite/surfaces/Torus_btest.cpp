// Tori: points and partials against finite differences and OpenCASCADE, the valid V range
// of ring, horn and spindle tori, the integrity check, Relimit and both Extend forms with
// their codes and messages, the parameter of a point and the closest point, the limits
// that cover a box, the isoparameter circles, the B-spline form, transforms and the record.
#include "rq/surfaces/Torus.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ElementarySurfaceTestTools.h"
#include "src/tools/ScratchFolder.h"

using RQ::Circle;
using RQ::Curve;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Tolerance;
using RQ::Torus;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using namespace RQTest::ElementarySurfaces;

namespace
{

// Parameters of the torus are in degrees, so multiplying by this turns them into the radians
// OpenCASCADE takes, and dividing an atan2 result by it gives degrees.
constexpr double Degree = M_PI / 180.0;
// Half of the narrowest width that Relimit accepts in either direction. The Relimit cases use
// multiples of it to sit on the limit (2 SA) or just under it (1.9 SA).
double const SA = Tolerance::SameAngle;

std::string Text(Vector3D const& p)
{
  return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

// The vector comes in by value, so the in-place operator works on a copy and the caller's vector
// stays as it was.
Vector3D Scaled(Vector3D v, double s)
{
  v *= s;
  return v;
}

Vector3D Difference(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

// A frame away from the world axes.
Frame TiltedFrame()
{
  // The two directions are perpendicular (1 - 1 + 0 = 0) but not of unit length. The ok flag
  // confirms that the frame was accepted as given, so a bad frame fails here and not later as a
  // wrong point.
  bool ok = false;
  Frame const frame(Vector3D(1.0, -2.0, 0.5), Vector3D(1.0, 1.0, 1.0), Vector3D(1.0, -1.0, 0.0), &ok);
  EXPECT_TRUE(ok);
  return frame;
}

// An ASSERT cannot be used in a function that returns a value, so a failed Create is only recorded
// here and the owner then holds whatever pointer Create left, null by default.
Owned<Torus> MakeTorus(Frame const& frame, double R, double r)
{
  Torus* torus = nullptr;
  EXPECT_EQ(Torus::Create(frame, R, r, &torus), Error::No_errors);
  return Owned<Torus>(torus);
}

// Tests that measure the distance from the axis as hypot(x, y) use this form, which relies on the
// default frame having its axis along world z through the origin.
Owned<Torus> MakeTorus(double R, double r) { return MakeTorus(Frame(), R, r); }

// Starting from an invalid pair makes a call that reports success without writing its output show
// up as wrong limits.
IntervalVector2D Limits(Torus const& torus)
{
  IntervalVector2D limits = IntervalVector2D::Invalid();
  EXPECT_EQ(torus.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

void ExpectLimits(Torus const& torus, Interval const& u, Interval const& v, std::string const& what)
{
  // Both directions are compared without a tolerance, so expected bounds that come from acos must
  // be computed in the same way down to the last digit.
  IntervalVector2D const limits = Limits(torus);
  EXPECT_EQ(limits.U(), u) << what << ": U " << limits.U().ToCharString().ConstData();
  EXPECT_EQ(limits.V(), v) << what << ": V " << limits.V().ToCharString().ConstData();
}

// The distance of a point from the tube of radius r about the circle of radius R in the
// frame: 0 on the torus.
double OffTorus(Frame const& frame, double R, double r, Vector3D const& p)
{
  // In the frame, hypot(x, y) - R and z are the offsets from the tube's centre circle. With R = 3
  // and r = 1 the point (4, 0, 0) gives hypot(1, 0) - 1 = 0. The formula suits only points where R
  // + r cos v is not negative, because hypot loses that sign; the parameters used with it keep to
  // that.
  Vector3D const d = Difference(p, frame.Origin());
  double const x = d.DotProduct(frame.XAxis()), y = d.DotProduct(frame.YAxis()), z = d.DotProduct(frame.ZAxis());
  return std::fabs(std::hypot(std::hypot(x, y) - R, z) - r);
}

// The angle about the frame's axis of a point, in degrees.
double AngleAbout(Frame const& frame, Vector3D const& p)
{
  // The result lies between -180 and 180, so a point at u = 200 comes back as -160 and callers
  // must compare modulo 360. On the axis the angle has no meaning.
  Vector3D const d = Difference(p, frame.Origin());
  return std::atan2(d.DotProduct(frame.YAxis()), d.DotProduct(frame.XAxis())) / Degree;
}

// The theta of the horn and spindle tori of the cases below, as acos gives it.
double Theta(double R, double r) { return std::acos(-R / std::fabs(r)) * 57.29577951308232; }

// The expected texts are compared whole, so the prefix has to match down to the two blanks after
// the colon.
std::string Message(char const* operation, char const* body)
{
  return std::string("Torus::") + operation + ":  " + body;
}

// Looks for one exact text among the recorded errors and ignores others; a test that wants it to
// be the only error must also check the count. The recorder is not handed to the torus, so it has
// to exist before the call whose errors are wanted.
bool Logged(RQTest::RecordingErrorHandler const& log, std::string const& text)
{
  for (std::string const& t : log.Texts("error"))
    if (t == text)
      return true;
  return false;
}

// Joins the recorded errors for failure output, each in brackets so that the line breaks inside
// the messages do not blur where one ends.
std::string Errors(RQTest::RecordingErrorHandler const& log)
{
  std::string all;
  for (std::string const& t : log.Texts("error"))
    all += "[" + t + "] ";
  return all;
}

class TorusTest : public testing::Test
{
protected:
  // Runs before each test of the suite, so Install is called repeatedly in one process. The record
  // suite below does the same for itself.
  void SetUp() override { RQ::BSplineServices::Install(); }
};

} // namespace

// Checks the partials per degree against central differences of the points alone, so an error in a
// partial cannot hide behind the same error in another partial.
TEST_F(TorusTest, PartialsAreTheFiniteDifferencesOfThePointsAndPuvIsZero)
{
  // The parameters may lie outside the limits that Create sets, such as u = -210 and u = 400
  // against [0, 360]: evaluation is expected to work there without an error.
  struct Case
  {
    char const* name;
    Frame frame;
    double R, r;
    Vector2D uv;
  };
  Case const cases[] = {
    {"ring", Frame(), 3.0, 1.0, Vector2D(37.0, 123.0)},
    {"ring, tilted frame", TiltedFrame(), 2.5, 0.75, Vector2D(-210.0, 300.0)},
    {"spindle", Frame(), 1.0, 2.0, Vector2D(95.0, -100.0)},
    {"negative major radius", TiltedFrame(), -0.5, 1.0, Vector2D(400.0, 45.0)},
  };
  // Steps are in degrees. The second difference divides by h * h, so rounding of about 1e-15 in
  // the points grows to about 1e-11 with h2 = 1e-2, but would reach 1e-9 with h1 and swamp the
  // 1e-10 tolerance. The first difference divides by 2 h only, and its smaller step keeps the
  // truncation error within 1e-11.
  double const h1 = 1e-3, h2 = 1e-2;
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.frame, c.R, c.r);
    Vector3D P, Pu, Pv, Puu, Puv, Pvv;
    ASSERT_EQ(torus->Evaluate_2ndPartials(c.uv, P, Pu, Pv, Puu, Puv, Pvv), Error::No_errors);
    Vector3D Q, Qu, Qv;
    ASSERT_EQ(torus->Evaluate_Partials(c.uv, Q, Qu, Qv), Error::No_errors);
    // With tolerance 0 the three ways of evaluating must give identical numbers, not merely close
    // ones, so code may mix them freely.
    ExpectNear(Q, P, 0.0, std::string(c.name) + " point of the first partials");
    ExpectNear(Qu, Pu, 0.0, std::string(c.name) + " Pu of the first partials");
    ExpectNear(Qv, Pv, 0.0, std::string(c.name) + " Pv of the first partials");
    ExpectNear(At(*torus, c.uv), P, 0.0, std::string(c.name) + " point");
    // The parameters of the cases keep R + r cos v positive, as OffTorus needs: the spindle has 1
    // + 2 cos(-100) = 0.65 and the negative major radius has -0.5 + cos 45 = 0.21.
    EXPECT_LE(OffTorus(c.frame, c.R, c.r, P), 1e-14) << c.name;

    auto at = [&](double du, double dv) { return At(*torus, Vector2D(c.uv.U() + du, c.uv.V() + dv)); };
    // Central difference (f(+h) - f(-h)) / 2h, whose error falls with the square of h.
    auto first = [&](Vector3D const& plus, Vector3D const& minus, double h) {
      return Scaled(Difference(plus, minus), 1.0 / (2.0 * h));
    };
    // Second difference (f(+h) + f(-h) - 2P) / h², with the point P already evaluated at the
    // centre taken from the enclosing scope.
    auto second = [&](Vector3D const& plus, Vector3D const& minus, double h) {
      Vector3D sum = plus;
      sum += minus;
      sum -= Scaled(P, 2.0);
      return Scaled(sum, 1.0 / (h * h));
    };
    ExpectNear(Pu, first(at(h1, 0), at(-h1, 0), h1), 1e-11, std::string(c.name) + " Pu");
    ExpectNear(Pv, first(at(0, h1), at(0, -h1), h1), 1e-11, std::string(c.name) + " Pv");
    ExpectNear(Puu, second(at(h2, 0), at(-h2, 0), h2), 1e-10, std::string(c.name) + " Puu");
    ExpectNear(Pvv, second(at(0, h2), at(0, -h2), h2), 1e-10, std::string(c.name) + " Pvv");
    EXPECT_EQ(Puv.Magnitude(), 0.0) << c.name;
  }
}

TEST_F(TorusTest, PointsAndPartialsAgreeWithOpenCascade)
{
  // OpenCASCADE's torus takes radians; ours carries k = pi/180 per angular derivative.
  struct Case
  {
    Frame frame;
    double R, r;
  };
  Case const cases[] = {{TiltedFrame(), 3.0, 1.0}, {Frame(), 1.0, 2.0}, {TiltedFrame(), 2.0, 2.0}};
  for (Case const& c : cases)
  {
    // gp_Ax3 takes the main direction first and the X direction second, and derives Y by the
    // right-hand rule. The comparison therefore also shows that u turns in the right-handed sense
    // about the frame's axis.
    auto torus = MakeTorus(c.frame, c.R, c.r);
    Vector3D const& O = c.frame.Origin();
    Vector3D const& Z = c.frame.ZAxis();
    Vector3D const& X = c.frame.XAxis();
    Handle(Geom_ToroidalSurface) occ =
      new Geom_ToroidalSurface(gp_Ax3(gp_Pnt(O.X(), O.Y(), O.Z()), gp_Dir(Z.X(), Z.Y(), Z.Z()), gp_Dir(X.X(), X.Y(), X.Z())),
                               c.R, c.r);
    // On the horn torus v = 179 lies almost on the axis, at a distance of 2 + 2 cos 179 = 0.0003,
    // where the first u partial nearly vanishes.
    for (Vector2D const& uv : {Vector2D(0.0, 0.0), Vector2D(75.0, -30.0), Vector2D(190.0, 100.0), Vector2D(333.0, 179.0)})
    {
      Vector3D P, Pu, Pv, Puu, Puv, Pvv;
      ASSERT_EQ(torus->Evaluate_2ndPartials(uv, P, Pu, Pv, Puu, Puv, Pvv), Error::No_errors);
      gp_Pnt p;
      gp_Vec du, dv, duu, dvv, duv;
      // D2 fills the second derivatives in the order duu, dvv, duv, which differs from the order
      // Puu, Puv, Pvv used by the torus.
      occ->D2(uv.U() * Degree, uv.V() * Degree, p, du, dv, duu, dvv, duv);
      std::string const what = "R " + std::to_string(c.R) + " r " + std::to_string(c.r) + " at (" +
                               std::to_string(uv.U()) + ", " + std::to_string(uv.V()) + ")";
      // A first derivative per degree is 0.0175 times the one per radian and a second derivative
      // 0.0003 times, so the tolerances shrink along with the values to stay meaningful.
      ExpectNear(P, FromOcc(p), 1e-14, what + " P");
      ExpectNear(Pu, Scaled(FromOcc(du), Degree), 1e-15, what + " Pu");
      ExpectNear(Pv, Scaled(FromOcc(dv), Degree), 1e-15, what + " Pv");
      ExpectNear(Puu, Scaled(FromOcc(duu), Degree * Degree), 1e-16, what + " Puu");
      ExpectNear(Pvv, Scaled(FromOcc(dvv), Degree * Degree), 1e-16, what + " Pvv");
    }
  }
}

// The valid V range is the arc where R + r cos v is not negative. A ring torus never reaches the
// axis and gets the whole turn, periodic; the other shapes get [-theta, theta] with cos theta = -R
// / |r| and are not periodic in V.
TEST_F(TorusTest, CreateSetsTheValidVRangeOfTheShape)
{
  struct Case
  {
    char const* name;
    double R, r;
    Interval v;
    bool periodicV;
  };
  // Theta is acos(-1 / 2) = 120 for the spindle, acos(-1) = 180 for the horn and acos(0.5) = 60
  // for the negative major radius. The trailing digits, as in 120.00000000000001, are rounding of
  // acos and of the conversion to degrees; they belong to the expected values.
  Case const cases[] = {
    {"ring", 3.0, 1.0, Interval(0.0, 360.0), true},
    {"spindle", 1.0, 2.0, Interval(-120.00000000000001, 120.00000000000001), false},
    {"horn", 1.5, 1.5, Interval(-180.0, 180.0), false},
    {"negative major radius", -0.5, 1.0, Interval(-60.00000000000001, 60.00000000000001), false},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    ExpectLimits(*torus, Interval(0.0, 360.0), c.v, c.name);
    EXPECT_EQ(torus->Compute_ValidRangeV(), c.v) << c.name;
    // Reset to invalid before each query: for a direction that is not periodic, the call must
    // return false and leave the interval untouched.
    Interval period = Interval::Invalid();
    EXPECT_TRUE(torus->Inquire_Periodic(Torus::iU, &period)) << c.name;
    EXPECT_EQ(period, Interval(0.0, 360.0)) << c.name;
    period = Interval::Invalid();
    EXPECT_EQ(torus->Inquire_Periodic(Torus::iV, &period), c.periodicV) << c.name;
    EXPECT_EQ(period, c.periodicV ? Interval(0.0, 360.0) : Interval::Invalid()) << c.name;
    EXPECT_EQ(torus->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    // The ends of a non-periodic V range lie on the axis.
    if (!c.periodicV)
      for (double v : {c.v.Min(), c.v.Max()})
      {
        // At the ends the two terms cancel, for the spindle 1 + 2 cos 120 = 0, whatever u is; 30
        // is just one sample.
        Vector3D const p = At(*torus, Vector2D(30.0, v));
        EXPECT_LE(std::hypot(p.X(), p.Y()), 1e-14) << c.name;
      }
  }
  EXPECT_STREQ(MakeTorus(3.0, 1.0)->Inquire_Description(), "Torus");
  EXPECT_STREQ(Torus::Static_ClassID().Inquire_Description(), "Torus");
  // A sibling surface class is refused; the surface classes above are not.
  auto torus = MakeTorus(3.0, 1.0);
  // The checks go through the base pointer, so the class has to be found from the object and not
  // from the static type.
  RQ::Object* object = torus.get();
  EXPECT_EQ(Torus::Downcast(object), torus.get());
  EXPECT_EQ(RQ::Sphere::Downcast(object), nullptr);
  EXPECT_NE(RQ::Surface::Downcast(object), nullptr);
  // A null object gives null back, so callers may pass on a pointer they have not tested.
  EXPECT_EQ(Torus::Downcast(static_cast<RQ::Object*>(nullptr)), nullptr);
}

TEST_F(TorusTest, AShapeWithoutAValidArcGetsAnEmptyVRangeNotNaN)
{
  // R < -|r| puts the whole tube across the axis; R = r = 0 leaves 0 / 0. Neither may give
  // NaN bounds, which every comparison of the V rules would let through.
  for (double const R : {-3.0, 0.0})
  {
    // For R = -3 and r = 1 the quotient -R / |r| is 3, outside the domain of acos; for R = r = 0
    // the quotient itself is undefined.
    auto torus = MakeTorus(R, R == 0.0 ? 0.0 : 1.0);
    EXPECT_EQ(torus->Compute_ValidRangeV(), Interval(0.0, 0.0)) << R;
    RQTest::RecordingErrorHandler log;
    // The U interval is acceptable, so the refusal comes from V: [-10, 10] does not fit in the
    // empty range [0, 0].
    EXPECT_EQ(torus->Relimit(IntervalVector2D(Interval(0.0, 90.0), Interval(-10.0, 10.0))),
              Error::Parameter_outofrange)
      << R;
    // The two shapes fail on different radius rules with the same code: R = 0 on the major radius,
    // and R = -3 on the sum, which is -2.
    EXPECT_EQ(torus->Check_Integrity(0, nullptr), Error::Invalid_specification) << R;
  }
}

// The rules are tried in the order R not zero, r positive, R + r positive, V limits inside the
// valid range, and the check stops at the first that fails. That is why R = 0 with r = -1 reports
// the major radius alone.
TEST_F(TorusTest, TheIntegrityCheckTestsTheRadiiFirstThenTheLimits)
{
  // Each case makes a torus, may change it, and names the one message expected.
  struct Case
  {
    char const* name;
    double R, r;
    double newR, newr; // assigned after Create (NaN: keep)
    Error expected;
    std::string message;
  };
  // NaN marks "keep" because zero and negative radii are real test values. It compares unequal
  // even to itself, so the loop has to ask isnan.
  double const keep = std::nan("");
  // With R = 0.5 and r = 1 theta is acos(-0.5) = 120, so the [0, 360] kept from the ring shape is
  // far too wide. In the last two cases V stays at 120 while theta drops by about 16.5 degrees per
  // unit of r: 1.7e-9 costs 2.8e-8 and 1e-8 costs 1.65e-7, one on each side of the tolerance.
  Case const cases[] = {
    {"R = 0", 0.0, 1.0, keep, keep, Error::Invalid_specification,
     Message("Check_Integrity", "Invalid major radius!!\n\tvalue = 0.000000\n")},
    {"R = 0 with a bad minor radius", 0.0, -1.0, keep, keep, Error::Invalid_specification,
     Message("Check_Integrity", "Invalid major radius!!\n\tvalue = 0.000000\n")},
    {"r = 0", 2.0, 0.0, keep, keep, Error::Invalid_specification,
     Message("Check_Integrity", "Invalid minor radius!!\n\tvalue = 0.000000, minimum = 0.000000\n")},
    {"R + r = 0", -1.0, 1.0, keep, keep, Error::Invalid_specification,
     Message("Check_Integrity", "Invalid sum of radii!!\n\tvalue = 0.000000, minimum = 0.000000\n")},
    // A ring torus whose major radius shrinks below r keeps V = [0, 360].
    {"ring V on a spindle shape", 3.0, 1.0, 0.5, keep, Error::Parameter_outofrange,
     Message("Check_Integrity", "V-Limits invalid!!\n\tLimits = ") +
       Interval(0.0, 360.0).ToCharString().ConstData() + ", Max Limits = " +
       Interval(-Theta(0.5, 1.0), Theta(0.5, 1.0)).ToCharString().ConstData() + "\n"},
    // theta shrinks by 2.8e-8 degrees: within Tolerance::SameAngle.
    {"V past theta by less than SameAngle", 1.0, 2.0, keep, 2.0 + 1.7e-9, Error::No_errors, ""},
    // theta shrinks by 1.65e-7 degrees.
    {"V past theta by more than SameAngle", 1.0, 2.0, keep, 2.0 + 1e-8, Error::Parameter_outofrange,
     Message("Check_Integrity", "V-Limits invalid!!\n\tLimits = ") +
       Interval(-Theta(1.0, 2.0), Theta(1.0, 2.0)).ToCharString().ConstData() + ", Max Limits = " +
       Interval(-Theta(1.0, 2.0 + 1e-8), Theta(1.0, 2.0 + 1e-8)).ToCharString().ConstData() + "\n"},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    if (!std::isnan(c.newR))
    {
      // The setters accept a radius that no longer suits the V limits and leave those limits
      // alone. Only this makes the cases with bad V limits possible, since Relimit would refuse
      // them.
      ASSERT_EQ(torus->Assign_MajorRadius(c.newR), Error::No_errors);
    }
    if (!std::isnan(c.newr))
    {
      ASSERT_EQ(torus->Assign_MinorRadius(c.newr), Error::No_errors);
    }
    // The array goes in with one entry, so a size of 0 afterwards shows that the check emptied it.
    // It stays empty for the failing cases too: the reason goes to the error handler and the
    // return code.
    RQ::Array<RQ::EntityError> errors;
    errors.Append(RQ::EntityError());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(torus->Check_Integrity(0, &errors), c.expected) << c.name;
    EXPECT_EQ(errors.Size(), 0) << c.name;
    if (c.message.empty())
      EXPECT_TRUE(log.Texts("error").empty()) << c.name << ": " << Errors(log);
    else
    {
      EXPECT_TRUE(Logged(log, c.message)) << c.name << ": " << Errors(log);
      EXPECT_EQ(log.Texts("error").size(), 1u) << c.name;
    }
  }
}

// U is tested for width only. V of a ring torus is also tested for width only and may start
// anywhere, while V of a spindle torus must lie within [-theta, theta].
TEST_F(TorusTest, RelimitChecksUThenTheVRuleOfTheShape)
{
  // Must be the same double as the bound the torus computes, since one case uses it as the exact
  // limit and another fails by 1e-12 beyond it.
  double const theta = Theta(1.0, 2.0);
  struct Case
  {
    char const* name;
    double R, r;
    IntervalVector2D limits;
    Error expected;
    std::string message; // empty: accepted
  };
  // The bounds have no slack upwards: 360 is accepted and 360 + 1e-9 refused, theta accepted and
  // theta + 1e-12 refused, unlike the integrity check, which allows SameAngle. A width of exactly
  // 2 SA is accepted. The minimum prints as 0.000000 because 2 SA is smaller than six decimals can
  // show. A spindle interval [1, 1] lies inside the range, so it fails as too small and not as
  // invalid.
  Case const cases[] = {
    {"U exactly 360 wide", 3.0, 1.0, IntervalVector2D(Interval(-90.0, 270.0), Interval(0.0, 360.0)),
     Error::No_errors, ""},
    {"U 360 + 1e-9 wide", 3.0, 1.0, IntervalVector2D(Interval(0.0, 360.000000001), Interval(0.0, 90.0)),
     Error::Parameter_outofrange,
     Message("Relimit", "U-Limits too large!!\n\tLimits = ") + Interval(0.0, 360.000000001).ToCharString().ConstData() +
       ", max width = 360.000000\n"},
    {"U 2 SameAngle wide", 3.0, 1.0, IntervalVector2D(Interval(0.0, 2.0 * SA), Interval(0.0, 90.0)),
     Error::No_errors, ""},
    {"U narrower than 2 SameAngle", 3.0, 1.0, IntervalVector2D(Interval(0.0, 1.9 * SA), Interval(0.0, 90.0)),
     Error::Interval_too_small,
     Message("Relimit", "U-Limits too small!!\n\tLimits = ") + Interval(0.0, 1.9 * SA).ToCharString().ConstData() +
       ", min width = 0.000000\n"},
    {"ring V anywhere, 360 wide", 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(-400.0, -40.0)),
     Error::No_errors, ""},
    {"ring V wider than 360", 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 360.0001)),
     Error::Parameter_outofrange,
     Message("Relimit", "V-Limits too large!!\n\tLimits = ") + Interval(0.0, 360.0001).ToCharString().ConstData() +
       ", max width = 360.000000\n"},
    {"ring V narrower than 2 SameAngle", 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(5.0, 5.0)),
     Error::Interval_too_small,
     Message("Relimit", "V-Limits too small!!\n\tLimits = ") + Interval(5.0, 5.0).ToCharString().ConstData() +
       ", min width = 0.000000\n"},
    {"spindle V exactly [-theta, theta]", 1.0, 2.0, IntervalVector2D(Interval(0.0, 90.0), Interval(-theta, theta)),
     Error::No_errors, ""},
    {"spindle V past theta by 1e-12", 1.0, 2.0,
     IntervalVector2D(Interval(0.0, 90.0), Interval(-theta, theta + 1e-12)), Error::Parameter_outofrange,
     Message("Relimit", "V-Limits invalid!!\n\tLimits = ") + Interval(-theta, theta + 1e-12).ToCharString().ConstData() +
       ", Max Limits = " + Interval(-theta, theta).ToCharString().ConstData() + "\n"},
    {"spindle V below -theta", 1.0, 2.0, IntervalVector2D(Interval(0.0, 90.0), Interval(-121.0, 0.0)),
     Error::Parameter_outofrange,
     Message("Relimit", "V-Limits invalid!!\n\tLimits = ") + Interval(-121.0, 0.0).ToCharString().ConstData() +
       ", Max Limits = " + Interval(-theta, theta).ToCharString().ConstData() + "\n"},
    {"spindle V narrower than 2 SameAngle", 1.0, 2.0, IntervalVector2D(Interval(0.0, 90.0), Interval(1.0, 1.0)),
     Error::Interval_too_small,
     Message("Relimit", "V-Limits too small!!\n\tLimits = ") + Interval(1.0, 1.0).ToCharString().ConstData() +
       ", min width = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    // Taken before the call, because a refused Relimit must leave both directions as they were,
    // including the one that was acceptable.
    IntervalVector2D const before = Limits(*torus);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(torus->Relimit(c.limits), c.expected) << c.name;
    if (c.message.empty())
    {
      ExpectLimits(*torus, c.limits.U(), c.limits.V(), c.name);
      EXPECT_TRUE(log.Texts("error").empty()) << c.name << ": " << Errors(log);
      // Limits set by Relimit always pass the integrity check.
      EXPECT_EQ(torus->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    }
    else
    {
      ExpectLimits(*torus, before.U(), before.V(), std::string(c.name) + " (unchanged)");
      EXPECT_TRUE(Logged(log, c.message)) << c.name << ": " << Errors(log);
    }
  }
}

// The flag pointer selects the behaviour: with one, limits that are too large are cut to the valid
// range and the flag says so; with null they are refused. The refusal code differs by direction,
// Unextendable_surface for U and Parameter_outofrange for V.
TEST_F(TorusTest, ExtendToLimitsClipsOrRefusesByTheShapesVRule)
{
  double const theta = Theta(1.0, 2.0);
  // The ring cases start here. New limits must contain these, so [10, 90] in U is refused even
  // when a flag is given.
  IntervalVector2D const quarter(Interval(0.0, 90.0), Interval(0.0, 90.0));
  // Lies within the spindle's [-120, 120] and leaves room to grow at both ends.
  IntervalVector2D const spindle(Interval(0.0, 90.0), Interval(-60.0, 60.0));
  struct Case
  {
    char const* name;
    double R, r;
    IntervalVector2D start, limits;
    bool withFlag;
    Error expected;
    // For the refused cases this holds the starting limits, because the loop compares it after
    // either outcome.
    IntervalVector2D result; // when accepted
    bool clipped;
    std::string message; // when refused
  };
  // A full turn is cut to [0, 360] and not to a turn about the request: [-200, 200] in U becomes
  // [0, 360]. A spindle loses only what lies past theta, so [-150, 90] becomes [-120, 90] and its
  // upper end stays.
  Case const cases[] = {
    {"ring V 400 wide, clipped", 3.0, 1.0, quarter, IntervalVector2D(Interval(0.0, 90.0), Interval(-20.0, 380.0)),
     true, Error::No_errors, IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 360.0)), true, ""},
    {"ring V 400 wide, no flag", 3.0, 1.0, quarter, IntervalVector2D(Interval(0.0, 90.0), Interval(-20.0, 380.0)),
     false, Error::Parameter_outofrange, quarter, false,
     Message("Extend", "V-Limits too large!!\n\tLimits = ") + Interval(-20.0, 380.0).ToCharString().ConstData() +
       ", max width = 360.000000\n"},
    {"ring V grown within 360", 3.0, 1.0, quarter, IntervalVector2D(Interval(0.0, 90.0), Interval(-30.0, 300.0)),
     true, Error::No_errors, IntervalVector2D(Interval(0.0, 90.0), Interval(-30.0, 300.0)), false, ""},
    {"U 400 wide, clipped", 3.0, 1.0, quarter, IntervalVector2D(Interval(-200.0, 200.0), Interval(0.0, 90.0)), true,
     Error::No_errors, IntervalVector2D(Interval(0.0, 360.0), Interval(0.0, 90.0)), true, ""},
    {"U 400 wide, no flag", 3.0, 1.0, quarter, IntervalVector2D(Interval(-200.0, 200.0), Interval(0.0, 90.0)), false,
     Error::Unextendable_surface, quarter, false,
     Message("Extend", "U-Limits too large!!\n\tLimits = ") + Interval(-200.0, 200.0).ToCharString().ConstData() +
       ", max width = 360.000000\n"},
    {"inside the current limits", 3.0, 1.0, quarter, IntervalVector2D(Interval(10.0, 90.0), Interval(0.0, 90.0)),
     true, Error::Parameter_outofrange, quarter, false,
     Message("Extend", "Cannot relimit inside primary interval of Torus!!\n\tPrimary = ") +
       quarter.ToCharString().ConstData() + "\n\tNew = " +
       IntervalVector2D(Interval(10.0, 90.0), Interval(0.0, 90.0)).ToCharString().ConstData() + "\n"},
    {"spindle V past theta, clipped", 1.0, 2.0, spindle, IntervalVector2D(Interval(0.0, 90.0), Interval(-150.0, 90.0)),
     true, Error::No_errors, IntervalVector2D(Interval(0.0, 90.0), Interval(-theta, 90.0)), true, ""},
    {"spindle V past theta, no flag", 1.0, 2.0, spindle,
     IntervalVector2D(Interval(0.0, 90.0), Interval(-150.0, 90.0)), false, Error::Parameter_outofrange, spindle, false,
     Message("Extend", "V-Limits invalid!!\n\tLimits = ") + Interval(-150.0, 90.0).ToCharString().ConstData() +
       ", Max Limits = " + Interval(-theta, theta).ToCharString().ConstData() + "\n"},
    {"spindle V within theta", 1.0, 2.0, spindle, IntervalVector2D(Interval(0.0, 90.0), Interval(-100.0, 110.0)),
     false, Error::No_errors, IntervalVector2D(Interval(0.0, 90.0), Interval(-100.0, 110.0)), false, ""},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    // Extend grows from the current limits, so they must be narrowed first; those set by Create
    // already span the valid range.
    ASSERT_EQ(torus->Relimit(c.start), Error::No_errors) << c.name;
    RQTest::RecordingErrorHandler log;
    // Preset to the opposite of the expected value, so a call that leaves the flag alone fails the
    // test, also in the refused case that passes one.
    bool clipped = !c.clipped; // Extend writes the flag first
    EXPECT_EQ(torus->Extend(c.limits, false, c.withFlag ? &clipped : nullptr), c.expected) << c.name;
    ExpectLimits(*torus, c.result.U(), c.result.V(), c.name);
    if (c.withFlag)
    {
      EXPECT_EQ(clipped, c.clipped) << c.name;
    }
    if (c.message.empty())
      EXPECT_TRUE(log.Texts("error").empty()) << c.name << ": " << Errors(log);
    else
      EXPECT_TRUE(Logged(log, c.message)) << c.name << ": " << Errors(log);
  }
}

// Each query point is built from a known foot by moving along the outward normal, so the
// parameters to find are known beforehand without a second solver.
TEST_F(TorusTest, APointOutsideTheLimitsGetsTheParametersOfTheNearestPointOfTheWholeTorus)
{
  // The offset may be negative but must stay smaller in size than r: at -0.4 with r = 1 the point
  // is still 0.6 from the tube's centre and keeps the same foot. Beyond the centre, the nearest
  // point would be on the opposite side of the tube.
  struct Case
  {
    char const* name;
    Frame frame;
    double R, r;
    IntervalVector2D limits;
    Vector2D uv;    // the foot on the surface
    double offset;  // along the outward normal
  };
  Case const cases[] = {
    {"ring, beyond both limits", TiltedFrame(), 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 90.0)),
     Vector2D(200.0, 250.0), 0.3},
    {"ring, inside the tube", Frame(), 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 90.0)),
     Vector2D(300.0, 120.0), -0.4},
    {"spindle, outside V", Frame(), 1.0, 2.0, IntervalVector2D(Interval(0.0, 90.0), Interval(-30.0, 30.0)),
     Vector2D(135.0, 80.0), 0.5},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.frame, c.R, c.r);
    ASSERT_EQ(torus->Relimit(c.limits), Error::No_errors) << c.name;
    Vector3D P, Pu, Pv, N;
    ASSERT_EQ(torus->Evaluate_Partials(c.uv, P, Pu, Pv), Error::No_errors);
    // The cross product is perpendicular to the surface, but its sign depends on the order of the
    // parameters, so the direction is settled below.
    N = Pu.CrossProduct(Pv);
    N.Normalize();
    // Outward: away from the tube's centre circle.
    Vector3D const centre = At(*MakeTorus(c.frame, c.R, 1e-3), Vector2D(c.uv.U(), c.uv.V()));
    // The torus with a tube of radius 1e-3 gives a point almost on the centre circle at the same u
    // and v, so P minus that point runs outward. A normal with a negative product against it
    // points inward and is turned round.
    if (N.DotProduct(Difference(P, centre)) < 0.0)
      N *= -1.0;
    Vector3D query = P;
    query += Scaled(N, c.offset);
    // The angles are expected within the first turn, 200 and 250, even though the limits are [0,
    // 90]; they are not shifted towards the limits as Extend does with a point.
    Vector2D const found = torus->Point_Compute_Parameter(query);
    EXPECT_NEAR(found.U(), c.uv.U(), 1e-6) << c.name;
    EXPECT_NEAR(found.V(), c.uv.V(), 1e-6) << c.name;
    // The limits of the torus asked are not changed.
    ExpectLimits(*torus, c.limits.U(), c.limits.V(), c.name);
  }
}

// The limits are those from Create, so the whole ring is searched, as it is by the projector.
// Comparing the points and not just the distances needs a unique nearest point; for a query on the
// axis a whole circle would be equally near.
TEST_F(TorusTest, ClosestPointsAgreeWithOpenCascade)
{
  Frame const frame = TiltedFrame();
  Vector3D const& O = frame.Origin();
  Vector3D const& Z = frame.ZAxis();
  Vector3D const& X = frame.XAxis();
  Handle(Geom_ToroidalSurface) occ = new Geom_ToroidalSurface(
    gp_Ax3(gp_Pnt(O.X(), O.Y(), O.Z()), gp_Dir(Z.X(), Z.Y(), Z.Z()), gp_Dir(X.X(), X.Y(), X.Z())), 3.0, 1.0);
  auto torus = MakeTorus(frame, 3.0, 1.0);
  for (Vector3D const& q : {Vector3D(4.0, 1.0, 2.0), Vector3D(-3.0, 0.5, -1.0), Vector3D(1.5, -1.0, 0.7),
                            Vector3D(0.0, 0.0, 6.0)})
  {
    RQ::IsectProjPoint result;
    ASSERT_EQ(torus->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
    GeomAPI_ProjectPointOnSurf projector(gp_Pnt(q.X(), q.Y(), q.Z()), occ);
    ASSERT_GT(projector.NbPoints(), 0);
    // The distance can be held to 1e-9 while the foot gets 1e-6: at a minimum a small shift of the
    // foot changes the distance only by its square, about 1e-12 for a shift of 1e-6.
    EXPECT_NEAR(result.distance, projector.LowerDistance(), 1e-9) << Text(q);
    ExpectNear(result.end1.P, FromOcc(projector.NearestPoint()), 1e-6, Text(q));
    EXPECT_EQ(result.end1.entity, torus.get());
    // The s values of the result are the torus's own u and v in degrees, so evaluating them must
    // give back the reported point.
    ExpectNear(At(*torus, Vector2D(result.end1.s[0], result.end1.s[1])), result.end1.P, 1e-12, Text(q));
  }
}

// The angle found for the point is first moved by whole turns to the value nearest the middle of
// the current limits, and then the limits grow just far enough to include it.
TEST_F(TorusTest, ExtendToAPointMovesVByWholeValidRanges)
{
  struct Case
  {
    char const* name;
    double R, r;
    IntervalVector2D start;
    Vector2D uv; // the surface point extended to
    IntervalVector2D expected;
  };
  // For the first case the middle is 45: 330 is 285 away but -30 only 75, so V grows down to -30.
  // In the second, u = 300 is 255 from 45 and -60 is 105, while v = 200 is already the nearest to
  // 145. In the spindle case -100 is within the valid range and stays.
  Case const cases[] = {
    // v = 330 lies nearer the middle of [0, 90] as -30.
    {"ring, v below", 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 90.0)), Vector2D(45.0, 330.0),
     IntervalVector2D(Interval(0.0, 90.0), Interval(-30.0, 90.0))},
    // u = 300 becomes -60, v = 200 stays.
    {"ring, both", 3.0, 1.0, IntervalVector2D(Interval(0.0, 90.0), Interval(100.0, 190.0)), Vector2D(300.0, 200.0),
     IntervalVector2D(Interval(-60.0, 90.0), Interval(100.0, 200.0))},
    {"spindle", 1.0, 2.0, IntervalVector2D(Interval(0.0, 90.0), Interval(-60.0, 60.0)), Vector2D(45.0, -100.0),
     IntervalVector2D(Interval(0.0, 90.0), Interval(-100.0, 60.0))},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    ASSERT_EQ(torus->Relimit(c.start), Error::No_errors) << c.name;
    Vector3D const p = At(*torus, c.uv);
    // Starts as true so that the false expected below must have been written by the call.
    bool clipped = true;
    ASSERT_EQ(torus->Extend(&p, nullptr, false, &clipped), Error::No_errors) << c.name;
    EXPECT_FALSE(clipped) << c.name;
    IntervalVector2D const limits = Limits(*torus);
    for (int d = 0; d < 2; ++d)
    {
      // The new bound is an angle recovered from a point in space, hence a tolerance where the
      // form that takes limits is compared directly.
      EXPECT_NEAR(limits[d].Min(), c.expected[d].Min(), 1e-6) << c.name << " direction " << d;
      EXPECT_NEAR(limits[d].Max(), c.expected[d].Max(), 1e-6) << c.name << " direction " << d;
    }
    // A point already covered changes nothing.
    IntervalVector2D const before = Limits(*torus);
    // The point form succeeds without change when the point is already covered, whereas the limits
    // form refuses an interval inside the current one.
    Vector3D const inside = At(*torus, Vector2D(limits.U().Midpoint(), limits.V().Midpoint()));
    EXPECT_EQ(torus->Extend(&inside, nullptr, false, nullptr), Error::No_errors) << c.name;
    ExpectLimits(*torus, before.U(), before.V(), std::string(c.name) + " (covered)");
  }
}

TEST_F(TorusTest, ExtendToABoxTakesTheValidVRangeAndTheAnglesOfTheBox)
{
  // V starts as [0, 90] to show that it grows to the full valid range even though the box touches
  // only a small part of the tube.
  auto torus = MakeTorus(3.0, 1.0);
  ASSERT_EQ(torus->Relimit(IntervalVector2D(Interval(0.0, 90.0), Interval(0.0, 90.0))), Error::No_errors);
  // A small box about the point at u = 135 on the outer equator.
  Vector3D const p = At(*torus, Vector2D(135.0, 0.0));
  // The point is at (-2.83, 2.83, 0). The corner (-2.93, 2.73) of the box is at about 137 degrees,
  // which is why the new U maximum is expected between 136 and 138.
  IntervalVector3D const box(Interval(p.X() - 0.1, p.X() + 0.1), Interval(p.Y() - 0.1, p.Y() + 0.1),
                             Interval(-0.1, 0.1));
  bool clipped = true;
  ASSERT_EQ(torus->Extend(nullptr, &box, false, &clipped), Error::No_errors);
  EXPECT_FALSE(clipped);
  IntervalVector2D const limits = Limits(*torus);
  // The result joins the old limits and the angles of the box, so the lower end stays at 0
  // although the box begins near 133.
  EXPECT_EQ(limits.U().Min(), 0.0);
  EXPECT_GT(limits.U().Max(), 135.0 + 1.0);
  EXPECT_LT(limits.U().Max(), 135.0 + 3.0);
  EXPECT_EQ(limits.V(), Interval(0.0, 360.0));
  // With neither a point nor a box there is nothing to extend to, and the call is refused.
  EXPECT_EQ(torus->Extend(nullptr, nullptr, false, nullptr), Error::Invalid_specification);
}

TEST_F(TorusTest, LimitsSpanningABoxAreItsAnglesAboutTheAxisAndTheValidVRange)
{
  // The amount by which the torus is expected to enlarge the box before taking its angles.
  double const grow = 100.0 * Tolerance::LargeSamePoint_;
  // The angles about z of a box grown by `by` on every side.
  auto angles = [](IntervalVector3D box, double by) {
    // The box is a by-value parameter, so growing it leaves the case's box alone.
    box.Grow(by);
    Interval range = Interval::Invalid();
    // Bit 0 of the counter picks the X end and bit 1 the Y end; bit 2 would be Z, which does not
    // affect the angle. The corners hold the extreme angles only if the grown box misses the axis
    // and the negative x side, where atan2 jumps from 180 to -180, so this serves just the boxes
    // near u = 45.
    for (int corner = 0; corner < 8; ++corner)
    {
      double const a = std::atan2(box[1][(corner >> 1) & 1], box[0][corner & 1]) / Degree;
      range = corner == 0 ? Interval(a) : Interval(std::min(range.Min(), a), std::max(range.Max(), a));
    }
    return range;
  };
  // Its corners span atan(2 / 2.1) = 43.6 to 46.4 degrees.
  IntervalVector3D const nearU45(Interval(2.0, 2.1), Interval(2.0, 2.1), Interval(-0.1, 0.1));
  // The axis runs through this box, so it is seen at every angle about the axis and needs the full
  // turn.
  IntervalVector3D const aboutAxis(Interval(-0.5, 0.5), Interval(-0.5, 0.5), Interval(2.0, 3.0));
  // The axis passes just outside the box, within the torus's growth of the box.
  IntervalVector3D const nearAxis(Interval(0.5 * grow, 1.0), Interval(0.5 * grow, 1.0), Interval(0.0, 1.0));
  struct Case
  {
    char const* name;
    double R, r;
    IntervalVector3D box;
    bool full;
  };
  Case const cases[] = {
    {"ring, box near u = 45", 3.0, 1.0, nearU45, false},
    {"spindle, box near u = 45", 1.0, 2.0, nearU45, false},
    {"ring, box about the axis", 3.0, 1.0, aboutAxis, true},
    {"spindle, box about the axis", 1.0, 2.0, aboutAxis, true},
    {"ring, axis within the grown box", 3.0, 1.0, nearAxis, true},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(c.R, c.r);
    // The small current limits are there to be ignored: the expected ranges near 45 exclude [0,
    // 10], so the answer depends on the box and is not joined with the limits in force.
    ASSERT_EQ(torus->Relimit(IntervalVector2D(Interval(0.0, 10.0), Interval(0.0, 10.0))), Error::No_errors);
    IntervalVector2D limits = IntervalVector2D::Invalid();
    ASSERT_EQ(torus->Compute_LimitsSpanningExtentBox(c.box, limits), Error::No_errors) << c.name;
    EXPECT_EQ(limits.V(), torus->Compute_ValidRangeV()) << c.name;
    if (c.full)
    {
      EXPECT_EQ(limits.U(), Interval(0.0, 360.0)) << c.name;
      continue;
    }
    // Grown by 100 LargeSamePoint_ here and by one more inside the rotational limits.
    EXPECT_TRUE(limits.U().ContainsInterval(angles(c.box, grow))) << c.name;
    // Together with the check above this brackets the result: at least the angles of the box grown
    // by 100 LargeSamePoint_ and at most those for 102, which leaves a little room over the
    // expected 101.
    EXPECT_TRUE(angles(c.box, 1.02 * grow).ContainsInterval(limits.U())) << c.name;
  }
}

// Both directions must give real circles whose parameter is the torus's own angle in degrees, so
// the same t can be used on the curve and on the surface. The radii 1 and 2 against R = 1.5 cover
// a ring and a spindle.
TEST_F(TorusTest, IsoparameterCirclesAndTheProfileRunOnTheSurface)
{
  for (double const r : {1.0, 2.0})
  {
    auto torus = MakeTorus(TiltedFrame(), 1.5, r);
    ASSERT_EQ(torus->Relimit(IntervalVector2D(Interval(-30.0, 200.0), Interval(-40.0, 70.0))), Error::No_errors);
    for (unsigned char dir : {Torus::iU, Torus::iV})
    {
      // u = 250 lies outside the U limits [-30, 200] and is still accepted: the held value is not
      // tested against the limits.
      double const held = dir == Torus::iU ? 250.0 : 35.0;
      Interval const range(-10.0, 60.0);
      // With null the curve takes the torus's limits in its running direction; with a range given
      // it takes that range instead.
      for (Interval const* given : {static_cast<Interval const*>(nullptr), &range})
      {
        Curve* made = nullptr;
        // Starts as -1, a value no deviation has, so the 0 expected for an exact circle must have
        // been written.
        double deviation = -1.0;
        ASSERT_EQ(torus->Internal_Create_CurveFromIsoparameter(held, dir, given, 0.1, &made, &deviation),
                  Error::No_errors);
        Owned<Curve> curve(made);
        ASSERT_NE(Circle::Downcast(made), nullptr);
        EXPECT_EQ(deviation, 0.0);
        Interval limits;
        ASSERT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
        // A curve at fixed u runs along V, so its default limits come from index 1, and the other
        // way round.
        Interval const expected = given ? *given : Limits(*torus)[dir == Torus::iU ? 1 : 0];
        EXPECT_EQ(limits, expected);
        for (double t : {expected.Min(), expected.Midpoint(), expected.Max()})
        {
          Vector3D c;
          ASSERT_EQ(curve->Evaluate(t, c), Error::No_errors);
          Vector2D const uv = dir == Torus::iU ? Vector2D(held, t) : Vector2D(t, held);
          ExpectNear(c, At(*torus, uv), 1e-14, "isoparameter of direction " + std::to_string(dir));
        }
      }
    }
    // The profile is the section at u = 0, not at the lower U limit of -30, and it carries the
    // torus's V limits.
    Circle* profile = nullptr;
    ASSERT_EQ(torus->Create_ProfileCurve(&profile), Error::No_errors);
    Owned<Circle> owned(profile);
    Interval limits;
    ASSERT_EQ(profile->Inquire_Limits(limits), Error::No_errors);
    EXPECT_EQ(limits, Interval(-40.0, 70.0));
    for (double v : {-40.0, 0.0, 70.0})
    {
      Vector3D c;
      ASSERT_EQ(profile->Evaluate(v, c), Error::No_errors);
      ExpectNear(c, At(*torus, Vector2D(0.0, v)), 1e-14, "profile");
    }
  }
}

// The form is judged by where its points lie and not by their parameters: a point at a given s and
// t need not be the torus point at the matching fraction of u and v.
TEST_F(TorusTest, TheBSplineFormLiesOnTheTorusWithUAboutTheAxis)
{
  struct Case
  {
    char const* name;
    double R, r;
    IntervalVector2D limits;
  };
  // The ring takes V across 0 and more than half a turn. The spindle takes the full valid range,
  // so both V ends of its form shrink to points on the axis.
  Case const cases[] = {
    {"ring", 3.0, 1.0, IntervalVector2D(Interval(30.0, 200.0), Interval(-50.0, 250.0))},
    {"spindle", 1.0, 2.0, IntervalVector2D(Interval(0.0, 360.0), Interval(-Theta(1.0, 2.0), Theta(1.0, 2.0)))},
  };
  for (Case const& c : cases)
  {
    Frame const frame = TiltedFrame();
    auto torus = MakeTorus(frame, c.R, c.r);
    ASSERT_EQ(torus->Relimit(c.limits), Error::No_errors) << c.name;
    RQ::BSplineSurface* made = nullptr;
    bool approximate = false;
    double deviation = -1.0;
    ASSERT_EQ(torus->Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors) << c.name;
    Owned<RQ::BSplineSurface> form(made);
    // The form is reported as approximate although its points are on the torus to within 1e-12, so
    // the flag must not be read as a sign of positional error.
    EXPECT_TRUE(approximate) << c.name;
    IntervalVector2D st;
    ASSERT_EQ(form->Inquire_Limits(st), Error::No_errors);
    IntervalVector3D box;
    // The box is asked of the limited torus, and the points sampled from the form must fall within
    // it, which ties the two computations together.
    ASSERT_EQ(torus->Inquire_ExtentBox(box), Error::No_errors) << c.name;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j)
      {
        Vector2D const p(st.U().Min() + i * st.U().Width() / 8.0, st.V().Min() + j * st.V().Width() / 8.0);
        Vector3D const q = At(*form, p);
        EXPECT_LE(OffTorus(frame, c.R, c.r, q), 1e-12) << c.name;
        EXPECT_TRUE(box.ContainsPoint(q, 1e-12)) << c.name;
        // The form's first parameter turns about the axis: its ends are the U limits.
        if (i == 0 || i == 8)
        {
          double const expected = i == 0 ? c.limits.U().Min() : c.limits.U().Max();
          Vector3D const d = Difference(q, frame.Origin());
          double const off = std::hypot(d.DotProduct(frame.XAxis()), d.DotProduct(frame.YAxis()));
          // On the axis, at the V ends of the spindle, the angle about the axis is undefined, so
          // those samples are left out.
          if (off > 1e-9)
          {
            // AngleAbout gives -160 where the U limit is 200; the remainder of -360 by 360 is 0,
            // so whole turns drop out.
            EXPECT_NEAR(std::remainder(AngleAbout(frame, q) - expected, 360.0), 0.0, 1e-9) << c.name;
          }
        }
      }
  }
}

// A torus stays a torus only under rotation, translation and uniform scale. An uneven scale turns
// its circles into ellipses, and a mirror reverses the handedness of the frame.
TEST_F(TorusTest, SimilaritiesScaleBothRadiiAndOtherTransformsAreRefused)
{
  Vector3D const centre(0.5, -1.0, 2.0);
  TransformMatrix mirror = TransformMatrix::Identity();
  // Changes the sign of x only. Lengths are kept, so a test of scale alone would let this matrix
  // through.
  mirror[0] = -1.0;
  TransformMatrix turnAndScale = TransformMatrix::Rotation(40.0, Vector3D(0.6, 0.0, 0.8), centre);
  // The scale has equal factors, so the product with the rotation is still a similarity and both
  // radii are expected to double, 1 to 2 and 2 to 4.
  turnAndScale.Concatenate(TransformMatrix::Scale(2.0, Vector3D(1.0, 1.0, 1.0)));
  struct Case
  {
    char const* name;
    TransformMatrix M;
    Error expected;
    double scale;
  };
  Case const cases[] = {
    {"identity", TransformMatrix::Identity(), Error::No_errors, 1.0},
    {"scale 2 with a rotation", turnAndScale, Error::No_errors, 2.0},
    {"mirror", mirror, Error::Invalid_transform, 1.0},
    {"scale (1, 1, 2)", TransformMatrix::NonUniformScale(2.0, Vector3D(0.0, 0.0, 1.0), centre),
     Error::Invalid_transform, 1.0},
  };
  for (Case const& c : cases)
  {
    auto torus = MakeTorus(TiltedFrame(), 1.0, 2.0);
    IntervalVector2D const limits(Interval(10.0, 100.0), Interval(-50.0, 40.0));
    ASSERT_EQ(torus->Relimit(limits), Error::No_errors);
    std::vector<Vector2D> const uvs = {Vector2D(10.0, -50.0), Vector2D(55.0, 0.0), Vector2D(100.0, 40.0)};
    // Evaluated before the transform, because afterwards the torus no longer holds the old shape
    // to compare with.
    std::vector<Vector3D> before;
    for (Vector2D const& uv : uvs)
      before.push_back(At(*torus, uv));
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(torus->Apply_Transform(c.M), c.expected) << c.name;
    EXPECT_NEAR(torus->Inquire_MajorRadius(), 1.0 * c.scale, 1e-15) << c.name;
    EXPECT_NEAR(torus->Inquire_MinorRadius(), 2.0 * c.scale, 1e-15) << c.name;
    ExpectLimits(*torus, limits.U(), limits.V(), c.name);
    if (c.expected != Error::No_errors)
    {
      EXPECT_TRUE(Logged(log, "Torus::Internal_Transform:  Transform must be rigid with uniform scale!\n"))
        << c.name << ": " << Errors(log);
      // A refused transform must leave the torus exactly as it was, hence the tolerance of 0.
      for (size_t i = 0; i < uvs.size(); ++i)
        ExpectNear(At(*torus, uvs[i]), before[i], 0.0, c.name);
      continue;
    }
    for (size_t i = 0; i < uvs.size(); ++i)
    {
      // The same u and v must give the transformed point, so the transform moves the frame and
      // scales the radii but does not shift the parameters or the limits.
      Vector3D moved = before[i];
      c.M.Transform_Point3D(moved);
      ExpectNear(At(*torus, uvs[i]), moved, 1e-13, c.name);
    }
  }
}

TEST_F(TorusTest, ACopyKeepsTheShapeAndASetterDropsTheCachedForm)
{
  auto torus = MakeTorus(TiltedFrame(), 3.0, 1.0);
  ASSERT_EQ(torus->Relimit(IntervalVector2D(Interval(10.0, 100.0), Interval(-50.0, 40.0))), Error::No_errors);
  // Build the cached form, then change the shape: the form must follow.
  auto formOf = [](Torus const& t) {
    RQ::BSplineSurface* made = nullptr;
    bool approximate = false;
    double deviation = 0.0;
    EXPECT_EQ(t.Create_BSpline(nullptr, 0.0, &made, &approximate, &deviation), Error::No_errors);
    return Owned<RQ::BSplineSurface>(made);
  };
  // Returns the largest distance of a 5 by 5 grid of the form's points from the torus with the
  // given radii, so one number covers the patch.
  auto onTorus = [&](RQ::Surface const& form, double R, double r) {
    IntervalVector2D st;
    EXPECT_EQ(form.Inquire_Limits(st), Error::No_errors);
    double worst = 0.0;
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j)
        worst = std::max(worst, OffTorus(TiltedFrame(), R, r,
                                          At(form, Vector2D(st.U().Min() + i * st.U().Width() / 4.0,
                                                            st.V().Min() + j * st.V().Width() / 4.0))));
    return worst;
  };
  // This first request comes before the setters on purpose: without it there would be no earlier
  // form that could wrongly survive them.
  EXPECT_LE(onTorus(*formOf(*torus), 3.0, 1.0), 1e-12);
  ASSERT_EQ(torus->Assign_MajorRadius(4.0), Error::No_errors);
  ASSERT_EQ(torus->Assign_MinorRadius(0.5), Error::No_errors);
  // A stale form would be far off: its outer equator at distance 4 from the axis lies on the new
  // centre circle, 0.5 away from the new tube.
  EXPECT_LE(onTorus(*formOf(*torus), 4.0, 0.5), 1e-12);
  // The setters store the radii and keep the limits.
  ExpectLimits(*torus, Interval(10.0, 100.0), Interval(-50.0, 40.0), "after the setters");

  // Copy returns a new object that belongs to the caller. It is taken after the setters, so it
  // must carry the changed radii and not the first ones.
  Owned<Torus> copy(torus->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(copy->Inquire_MajorRadius(), 4.0);
  EXPECT_EQ(copy->Inquire_MinorRadius(), 0.5);
  ExpectLimits(*copy, Interval(10.0, 100.0), Interval(-50.0, 40.0), "copy");
  for (Vector2D const& uv : {Vector2D(10.0, -50.0), Vector2D(55.0, 0.0), Vector2D(100.0, 40.0)})
    ExpectNear(At(*copy, uv), At(*torus, uv), 0.0, "copy");
  // The copy must also produce a form of the changed shape, whether or not it takes anything over
  // from the original.
  EXPECT_LE(onTorus(*formOf(*copy), 4.0, 0.5), 1e-12);
}

// The parameter chooses the encoding, true for XML and false for binary, and so both the file name
// and the mode passed to the writer.
class TorusRecord : public testing::TestWithParam<bool>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  varntest::ScratchFolder folder_{"rq_tori"};
  std::string Path() const { return folder_.file(GetParam() ? "torus.xml" : "torus.bin"); }
};

TEST_P(TorusRecord, RoundTripKeepsFrameRadiiAndLimits)
{
  // The limits read back are set without a test: those of a torus whose minor radius was
  // changed after they were set come back too.
  auto torus = MakeTorus(TiltedFrame(), -0.5, 1.0);
  ASSERT_EQ(torus->Relimit(IntervalVector2D(Interval(10.0, 100.0), Interval(-50.0, 40.0))), Error::No_errors);
  ASSERT_EQ(torus->Assign_MinorRadius(0.6), Error::No_errors);
  RQ::EntityList<RQ::Entity> list;
  list.Append(torus.get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(Write_AndReadBack<Torus>(Path(), GetParam(), list, "Torus", &read), Error::No_errors);
  ASSERT_EQ(read.Size(), 1);
  Torus* const back = Torus::Downcast(read[0]);
  ASSERT_NE(back, nullptr);
  // The entity read back belongs to the test, and is taken over only after the checks that the
  // list has one element and that it is a torus.
  Owned<Torus> owned(back);
  EXPECT_EQ(back->Inquire_MajorRadius(), -0.5);
  // 0.6 has no exact binary value, so the XML text must carry enough digits to restore the same
  // double.
  EXPECT_EQ(back->Inquire_MinorRadius(), 0.6);
  ExpectLimits(*back, Interval(10.0, 100.0), Interval(-50.0, 40.0), "read back");
  // At v = -50 the distance R + r cos v is -0.11, past the axis. Evaluation still works there, and
  // both tori must agree on the point.
  for (Vector2D const& uv : {Vector2D(10.0, -50.0), Vector2D(55.0, 0.0), Vector2D(100.0, 40.0)})
    ExpectNear(At(*back, uv), At(*torus, uv), 1e-15, "read back");
}

INSTANTIATE_TEST_SUITE_P(Encodings, TorusRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // The suffix becomes part of the test name, where only letters, digits
                           // and underscores are allowed, and it must differ between the two
                           // parameters.
                           return std::string(info.param ? "XML" : "Binary");
                         });
