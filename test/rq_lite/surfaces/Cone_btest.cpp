// Cones: points and partials against finite differences and OpenCASCADE, the defaults of a
// new cone and the semi-angle rule, parameters of points (the apex and the axis), the V
// rules of relimiting, extension and the integrity check, the isoparameter curves at and
// before the apex, the similarity transforms with the parameter-space curves that follow a
// scale, the record, the closest point and the limits that cover a box.
#include "rq/surfaces/Cone.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ElementarySurfaceTestTools.h"
#include "src/tools/ScratchFolder.h"

using RQ::Cone;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Tolerance;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using namespace RQTest::ElementarySurfaces;

namespace
{

// Degrees to radians. Cone angles and the U parameter are in degrees, while the standard functions
// and OpenCASCADE take radians.
double const k = M_PI / 180.0;

// The flag reports whether the directions give a valid frame, so a bad test frame shows up here
// and not as a puzzling mismatch later.
Frame MakeFrame(Vector3D const& origin, Vector3D const& z, Vector3D const& x)
{
  bool ok = false;
  Frame frame(origin, z, x, &ok);
  EXPECT_TRUE(ok);
  return frame;
}

// The frame is built on the first call, so its check runs inside a test and not during static
// initialisation. Its axes are perpendicular unit vectors, and the reference stays valid until the
// program ends.
Frame const& Slanted()
{
  static Frame const frame = MakeFrame(Vector3D(1, -2, 3), Vector3D(0.6, 0, 0.8), Vector3D(0, 1, 0));
  return frame;
}

Owned<Cone> MakeCone(Frame const& frame, double radius, double angle)
{
  Cone* cone = nullptr;
  EXPECT_EQ(Cone::Create(frame, radius, angle, &cone), Error::No_errors);
  return Owned<Cone>(cone);
}

// V is the height along the axis, and the radius at height v is radius + v * tan(angle); this is
// the v where that becomes 0. Radius 1 at 45 degrees gives -1, radius 2 at 30 degrees about
// -3.464. Radius 0 gives a negative zero, which is why a message below prints -0.000000.
double Apex(double radius, double angle) { return -radius / std::tan(angle * k); }

} // namespace

// Checks the derivatives in two independent ways: against central differences of the cone's own
// points, and the points against another library. The differences alone would miss an error shared
// by point and derivative, such as a wrong frame.
TEST(Cone, PartialsMatchDifferencesAndOpenCascade)
{
  struct Case
  {
    char const* name;
    Frame frame;
    double radius, angle;
  };
  Case const cases[] = {
      {"standard, 45 degrees", Frame(), 1.0, 45.0},
      {"slanted, narrow", Slanted(), 2.5, 10.0},
      {"slanted, flat, apex at the origin", Slanted(), 0.0, 75.0},
  };
  // The step is in degrees along U and in length along V. The second difference divides by its
  // square, 1e-8, which lifts a rounding error of 1e-15 to about 1e-7; hence the tolerance of 1e-4
  // there against 1e-8 for the first differences.
  double const h = 1e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(c.frame, c.radius, c.angle);
    gp_Ax3 const axes(gp_Pnt(c.frame.Origin().X(), c.frame.Origin().Y(), c.frame.Origin().Z()),
                      gp_Dir(c.frame.ZAxis().X(), c.frame.ZAxis().Y(), c.frame.ZAxis().Z()),
                      gp_Dir(c.frame.XAxis().X(), c.frame.XAxis().Y(), c.frame.XAxis().Z()));
    Handle(Geom_ConicalSurface) occ = new Geom_ConicalSurface(axes, c.angle * k, c.radius);
    // The samples ignore the limits on purpose: U goes below 0, and V = -0.75 lies before the apex
    // of the third cone, where the radius formula turns negative. With that cone's radius of 0,
    // the sample (0, 0) is the apex itself.
    for (Vector2D const uv : {Vector2D(0, 0), Vector2D(37, 2.5), Vector2D(250, -0.75), Vector2D(-100, 4)})
    {
      // The last two partials start as nonzero vectors, so the zero checks below pass only if the
      // call writes them.
      Vector3D P, Pu, Pv, Puu, Puv(1, 1, 1), Pvv(1, 1, 1), Q, Qu, Qv;
      ASSERT_EQ(cone->Evaluate_2ndPartials(uv, P, Pu, Pv, Puu, Puv, Pvv), Error::No_errors);
      ASSERT_EQ(cone->Evaluate_Partials(uv, Q, Qu, Qv), Error::No_errors);
      Vector3D S;
      ASSERT_EQ(cone->Evaluate(uv, S), Error::No_errors);
      // Tolerance 0 asks the three evaluators for identical results, so a caller may switch
      // between them without a jump.
      ExpectNear(Q, P, 0.0);
      ExpectNear(S, P, 0.0);
      ExpectNear(Qu, Pu, 0.0);
      ExpectNear(Qv, Pv, 0.0);
      // The mixed partial is the zero vector on purpose; the line along v has no curvature.
      EXPECT_EQ(Puv.Magnitude(), 0.0);
      EXPECT_EQ(Pvv.Magnitude(), 0.0);

      Vector3D a, b, pa, pb;
      cone->Evaluate(Vector2D(uv.U() + h, uv.V()), a);
      cone->Evaluate(Vector2D(uv.U() - h, uv.V()), b);
      ExpectNear(Vector3D::Combine(a, 0.5 / h, b, -0.5 / h), Pu, 1e-8);
      Vector3D second = Vector3D::Combine(a, 1.0 / (h * h), b, 1.0 / (h * h));
      // Adds the middle term of (a - 2P + b) / h^2. Combine takes two vectors, so P is passed
      // twice, the second time with weight 0.
      second += Vector3D::Combine(P, -2.0 / (h * h), P, 0.0);
      ExpectNear(second, Puu, 1e-4);
      cone->Evaluate(Vector2D(uv.U(), uv.V() + h), pa);
      cone->Evaluate(Vector2D(uv.U(), uv.V() - h), pb);
      ExpectNear(Vector3D::Combine(pa, 0.5 / h, pb, -0.5 / h), Pv, 1e-8);

      // OpenCASCADE runs u in radians and v along the ruling: v / cos a.
      gp_Pnt const occPoint = occ->Value(uv.U() * k, uv.V() / std::cos(c.angle * k));
      ExpectNear(P, Vector3D(occPoint.X(), occPoint.Y(), occPoint.Z()), 1e-12);
    }
  }
}

TEST(Cone, NewConeLimitsAndTheSemiAngleRule)
{
  double const M = Tolerance::ModelSize_;
  double const LSP = Tolerance::LargeSamePoint_;
  struct Case
  {
    char const* name;
    double radius, angle;
    Interval v;
  };
  // The first upper limit is M * cos 45 with M = 1000. In the third case the apex is at about
  // -5773.5, far below the slant bound of -500, so the slant bound wins. In the last case M * cos
  // of the angle is only about 0.00017, less than the minimum width of 0.001, so V is widened to
  // that.
  Case const cases[] = {
      // The apex bounds V below; V1 is a slant distance M above the reference section.
      {"45 degrees, R = 1", 1.0, 45.0, {-1.0 / std::tan(45.0 * k), 707.1067811865476}},
      {"apex at the origin", 0.0, 30.0, {0.0, M * std::cos(30.0 * k)}},
      // The apex lies farther below than a slant distance M.
      {"apex far below", 10000.0, 60.0, {-M * std::cos(60.0 * k), M * std::cos(60.0 * k)}},
      // Nearly flat: V is at least 10 LargeSamePoint_ wide.
      {"nearly flat", 0.0, 89.99999, {0.0, 10 * LSP}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(Frame(), c.radius, c.angle);
    IntervalVector2D const limits = LimitsOf(*cone);
    EXPECT_EQ(limits.U().Min(), 0.0);
    EXPECT_EQ(limits.U().Max(), 360.0);
    EXPECT_DOUBLE_EQ(limits.V().Min(), c.v.Min());
    EXPECT_DOUBLE_EQ(limits.V().Max(), c.v.Max());
    EXPECT_EQ(cone->Check_Integrity(0, nullptr), Error::No_errors);
  }
  auto cone = MakeCone(Frame(), 1.0, 45.0);
  // Compared bit for bit, unlike the loop above, which allows a few units in the last place: the
  // lower limit has to be the apex value itself.
  EXPECT_EQ(LimitsOf(*cone).V().Min(), -1.0 / std::tan(45.0 * k));

  struct Refused
  {
    double angle;
    char const* text;
  };
  // Both ends of the range are excluded, so 0 and 90 are refused along with the negative angle.
  Refused const refused[] = {
      {0.0, "Cone::Create:  Invalid semi-angle!!\n\tvalue = 0.000000, valid range = (0.000000, 90.000000)\n"},
      {90.0, "Cone::Create:  Invalid semi-angle!!\n\tvalue = 90.000000, valid range = (0.000000, 90.000000)\n"},
      {-20.0, "Cone::Create:  Invalid semi-angle!!\n\tvalue = -20.000000, valid range = (0.000000, 90.000000)\n"},
  };
  for (Refused const& c : refused)
  {
    SCOPED_TRACE(c.angle);
    // The handler collects the messages raised while it exists. A new one for each round keeps an
    // earlier refusal out of the comparison.
    RQTest::RecordingErrorHandler handler;
    // A non-null start value shows that the refusal clears the result; the pointer is never
    // followed.
    Cone* made = reinterpret_cast<Cone*>(&handler);
    EXPECT_EQ(Cone::Create(Frame(), 1.0, c.angle, &made), Error::Invalid_specification);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
  }
  // A negative radius is taken; only the integrity check refuses it.
  Cone* negative = nullptr;
  EXPECT_EQ(Cone::Create(Frame(), -1.0, 45.0, &negative), Error::No_errors);
  Owned<Cone> ownedNegative(negative);
  EXPECT_EQ(negative->Inquire_Radius(), -1.0);
}

TEST(Cone, ParametersOfPoints)
{
  double const R = 2.0, a = 30.0;
  auto cone = MakeCone(Slanted(), R, a);
  Vector3D const& O = Slanted().Origin();
  Vector3D const& Z = Slanted().ZAxis();
  double const apex = Apex(R, a);
  // The foot of an axis point at height h on a ruling is v = (h - R tan a) cos^2 a, from
  // projecting onto the direction (tan a, 1). For R = 2 and 30 degrees, h = 5 gives about 2.884.
  double const cos2 = std::cos(a * k) * std::cos(a * k);
  // Points of the axis: u = 0 (on an axis-parallel frame the offsets from the axis are
  // exact zeros) and v the foot on the u = 0 ruling, raised to the apex.
  Frame const upright = MakeFrame(Vector3D(1, -2, 3), Vector3D(0, 0, 1), Vector3D(0, 1, 0));
  auto uprightCone = MakeCone(upright, R, a);
  struct OnAxis
  {
    double h, v;
  };
  // At h = -10 the plain foot would be about -8.37, below the apex at -3.464, so the apex value is
  // expected. At h = -1 the foot is about -1.62 and stands as it is.
  OnAxis const onAxis[] = {
      {5.0, (5.0 - R * std::tan(a * k)) * cos2},
      {0.0, -R * std::tan(a * k) * cos2},
      {-1.0, (-1.0 - R * std::tan(a * k)) * cos2},
      {-10.0, apex},
  };
  for (OnAxis const& c : onAxis)
  {
    SCOPED_TRACE(c.h);
    Vector2D const uv = uprightCone->Point_Compute_Parameter(Vector3D(1, -2, 3 + c.h));
    EXPECT_EQ(uv.U(), 0.0);
    EXPECT_NEAR(uv.V(), c.v, 1e-14);
    // Tilted, the axis point's u is whatever the rounding gives, but every ruling has the
    // same foot.
    EXPECT_NEAR(cone->Point_Compute_Parameter(Vector3D::Combine(O, 1.0, Z, c.h)).V(), c.v, 1e-14);
  }
  // Points of the surface come back to their parameters; u lies in (-180, 180].
  struct OnSurface
  {
    Vector2D uv;
    double u;
  };
  // U is folded by whole turns: 270 comes back as -90 and 400 as 40, while 180 stays 180 because
  // the upper end belongs to the range. The V values lie above the apex, so none is raised.
  OnSurface const onSurface[] = {
      {{30, 1.5}, 30}, {{180, 0.0}, 180}, {{270, -2.0}, -90}, {{-45, 10.0}, -45}, {{400, 3.0}, 40},
  };
  for (OnSurface const& c : onSurface)
  {
    SCOPED_TRACE(c.uv.U());
    Vector3D P;
    cone->Evaluate(c.uv, P);
    Vector2D const uv = cone->Point_Compute_Parameter(P);
    EXPECT_NEAR(uv.U(), c.u, 1e-12);
    EXPECT_NEAR(uv.V(), c.uv.V(), 1e-12);
  }
  // A point off the surface gets the foot of its ruling.
  Vector3D P, Pu, Pv;
  cone->Evaluate_Partials(Vector2D(60, 1.0), P, Pu, Pv);
  // The surface normal is perpendicular to the ruling and lies in the plane through it and the
  // axis. Moving 0.3 along it therefore changes neither the angle nor the foot, and the parameters
  // must come back as 60 and 1.
  Vector3D const normal = Pu.CrossProduct(Pv);
  Vector3D const off = Vector3D::Combine(P, 1.0, normal, 0.3 / normal.Magnitude());
  Vector2D const uv = cone->Point_Compute_Parameter(off);
  EXPECT_NEAR(uv.U(), 60.0, 1e-12);
  EXPECT_NEAR(uv.V(), 1.0, 1e-12);
}

// Each limit has its own tolerance: none for a turn in U, LargeSamePoint_ before the apex in V,
// and a minimum width in both directions that is itself still accepted.
TEST(Cone, RelimitRules)
{
  double const SA = Tolerance::SameAngle;
  double const LSP = Tolerance::LargeSamePoint_;
  double const apex = Apex(1.0, 45.0);
  struct Case
  {
    char const* name;
    IntervalVector2D limits;
    Error::Value code;
    char const* text;
  };
  // LargeSamePoint_ is 0.0001 here, so 2 of them before the apex at -1 is the -1.000200 in the
  // message. The nextafter value is the smallest double above 360; it is refused although the
  // message prints it as 360.0000. The minimum U width, about 1.1e-7, prints as 0.000000.
  Case const cases[] = {
      {"a full turn", {0, 360, -1, 5}, Error::No_errors, nullptr},
      {"U anywhere on the line", {300, 420, 0, 1}, Error::No_errors, nullptr},
      {"U just wider than a turn", {0, std::nextafter(360.0, 400.0), 0, 1}, Error::Parameter_outofrange,
       "Cone::Relimit:  U-Limits too large!!\n\tLimits = [0.000000, 360.0000], max width = 360.000000\n"},
      {"U exactly 2 SameAngle", {0, 2 * SA, 0, 1}, Error::No_errors, nullptr},
      {"U narrower than 2 SameAngle", {0, SA, 0, 1}, Error::Interval_too_small,
       "Cone::Relimit:  U-Limits too small!!\n\tLimits = [0.000000, 5.729578e-08], min width = 0.000000\n"},
      {"V0 half LargeSamePoint_ before the apex", {0, 90, apex - LSP / 2, 1}, Error::No_errors, nullptr},
      {"V0 2 LargeSamePoint_ before the apex", {0, 90, apex - 2 * LSP, 1}, Error::Parameter_outofrange,
       "Cone::Relimit:  V-Limits invalid!!\n\tLimits = [-1.000200, 1.000000], minimum parameter = -1.000000\n"},
      {"V exactly LargeSamePoint_ wide", {0, 90, 0, LSP}, Error::No_errors, nullptr},
      {"V narrower than LargeSamePoint_", {0, 90, 0, LSP / 2}, Error::Interval_too_small,
       "Cone::Relimit:  V-Limits too small!!\n\tLimits = [0.000000, 5.000000e-05], min width = 0.000100\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(Frame(), 1.0, 45.0);
    IntervalVector2D const before = LimitsOf(*cone);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(cone->Relimit(c.limits), c.code);
    if (c.code == Error::No_errors)
    {
      ExpectLimits(LimitsOf(*cone), c.limits);
      EXPECT_TRUE(handler.Texts("error").empty());
      continue;
    }
    // A refused relimit must leave the old limits in place and not keep the half that was valid.
    ExpectLimits(LimitsOf(*cone), before);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
  }
}

TEST(Cone, IntegrityRules)
{
  struct Case
  {
    char const* name;
    double radius, angle;
    IntervalVector2D limits;
    Error::Value code;
    char const* text;
  };
  // The limits are chosen so that one rule at a time is broken. With radius -1 the apex moves up
  // to V = 1, and limits from 2 to 3 stay beyond it, so only the radius can be at fault.
  Case const cases[] = {
      {"sound", 1.0, 45.0, {0, 360, -1, 2}, Error::No_errors, nullptr},
      {"apex at O", 0.0, 45.0, {0, 360, 0, 2}, Error::No_errors, nullptr},
      // Radius 0 puts the apex at O, above V0 = -1.
      {"V0 before the apex", 0.0, 45.0, {0, 360, -1, 2}, Error::Parameter_outofrange,
       "Cone::Check_Integrity:  V-Limits invalid!!\n\tLimits = [-1.000000, 2.000000], minimum parameter = "
       "-0.000000\n"},
      {"negative radius", -1.0, 45.0, {0, 360, 2, 3}, Error::Invalid_specification,
       "Cone::Check_Integrity:  Invalid radius!!\n\tvalue = -1.000000, minimum = 0.000000\n"},
      {"semi-angle 90", 1.0, 90.0, {0, 360, 2, 3}, Error::Invalid_specification,
       "Cone::Check_Integrity:  Invalid semi-angle!!\n\tvalue = 90.000000, valid range = (0.000000, 90.000000)\n"},
      {"semi-angle 0", 1.0, 0.0, {0, 360, 2, 3}, Error::Invalid_specification,
       "Cone::Check_Integrity:  Invalid semi-angle!!\n\tvalue = 0.000000, valid range = (0.000000, 90.000000)\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(Frame(), 1.0, 45.0);
    // Relimit has to come before the setters, while the cone is still sound. Afterwards it would
    // judge the limits by the new apex: with radius 0 the apex is at V = 0, and a lower limit of
    // -1 would be refused before the integrity check was reached.
    ASSERT_EQ(cone->Relimit(c.limits), Error::No_errors);
    // The setters take values that the integrity check refuses, which is how the test gets a
    // broken cone at all.
    EXPECT_EQ(cone->Assign_Radius(c.radius), Error::No_errors);
    EXPECT_EQ(cone->Assign_SemiAngle(c.angle), Error::No_errors);
    RQTest::RecordingErrorHandler handler;
    RQ::Array<RQ::EntityError> errors;
    // The array starts with one entry, so the size of 0 below shows that the check empties it. The
    // broken rule is reported through the return code and the error handler, not as an entry in
    // the array.
    errors.Append(RQ::EntityError());
    EXPECT_EQ(cone->Check_Integrity(0, &errors), c.code);
    EXPECT_EQ(errors.Size(), 0);
    if (c.code == Error::No_errors)
    {
      EXPECT_TRUE(handler.Texts("error").empty());
    }
    else
    {
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
    }
  }
}

TEST(Cone, ExtensionToLimits)
{
  double const LSP = Tolerance::LargeSamePoint_;
  double const apex = Apex(1.0, 45.0);
  IntervalVector2D const start(0, 90, 0, 10);
  struct Case
  {
    char const* name;
    IntervalVector2D limits;
    bool withFlag;
    Error::Value code;
    IntervalVector2D result;
    bool clipped;
    char const* text;
  };
  // A flag pointer is also the permission to clip. With it, a lower V of -3 becomes the apex at -1
  // and the flag turns true; without it the same limits are refused and the cone keeps its old
  // ones. An overwide U is clipped to 0..360, not to a turn starting at -10. Limits that would
  // shrink the cone are refused even with a flag, and the flag then reads false.
  Case const cases[] = {
      {"grown", {-10, 100, -0.5, 20}, true, Error::No_errors, {-10, 100, -0.5, 20}, false, nullptr},
      {"V0 within LargeSamePoint_ of the apex", {0, 90, apex - LSP / 2, 10}, true, Error::No_errors,
       {0, 90, apex - LSP / 2, 10}, false, nullptr},
      {"V0 before the apex, clipped", {0, 90, -3, 20}, true, Error::No_errors, {0, 90, apex, 20}, true, nullptr},
      {"V0 before the apex, no flag", {0, 90, -3, 20}, false, Error::Unextendable_surface, start, false,
       "Cone::Extend:  V-Limits invalid!!\n\tLimits = [-3.000000, 20.00000], minimum parameter = -1.000000\n"},
      {"U and V clipped", {-10, 400, -3, 20}, true, Error::No_errors, {0, 360, apex, 20}, true, nullptr},
      {"U wider than a turn, no flag", {-10, 400, 0, 20}, false, Error::Unextendable_surface, start, false,
       "Cone::Extend:  U-Limits too large!!\n\tLimits = [-10.00000, 400.0000], max width = 360.000000\n"},
      {"inside the current limits", {10, 80, 0, 10}, true, Error::Parameter_outofrange, start, false,
       "Cone::Extend:  Cannot relimit inside primary interval of Cone!!\n\tPrimary = [0.000000, 90.00000] x "
       "[0.000000, 10.00000]\n\tNew = [10.00000, 80.00000] x [0.000000, 10.00000]\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(Frame(), 1.0, 45.0);
    ASSERT_EQ(cone->Relimit(start), Error::No_errors);
    RQTest::RecordingErrorHandler handler;
    // Starts as the opposite of the expected value, so the call must write the flag even when it
    // clips nothing or refuses.
    bool clipped = !c.clipped;
    EXPECT_EQ(cone->Extend(c.limits, false, c.withFlag ? &clipped : nullptr), c.code);
    ExpectLimits(LimitsOf(*cone), c.result);
    if (c.withFlag)
    {
      EXPECT_EQ(clipped, c.clipped);
    }
    if (c.text)
    {
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
    }
    else
    {
      EXPECT_TRUE(handler.Texts("error").empty());
    }
  }
  // A point beyond the apex on the axis reaches the apex.
  auto cone = MakeCone(Frame(), 1.0, 45.0);
  ASSERT_EQ(cone->Relimit(start), Error::No_errors);
  Vector3D const beyond(0, 0, -5);
  // The foot of this point on the rulings is at V = (-5 - 1) / 2 = -3, which is raised to the apex
  // at -1. Unlike limits of -3 in the table above, the point is accepted without a flag. U stays 0
  // to 90, since an axis point has angle 0.
  EXPECT_EQ(cone->Extend(&beyond, nullptr, false, nullptr), Error::No_errors);
  ExpectLimits(LimitsOf(*cone), IntervalVector2D(0, 90, apex, 10));
}

TEST(Cone, IsoparameterCurves)
{
  double const LSP = Tolerance::LargeSamePoint_;
  double const R = 1.0, a = 45.0;
  double const apex = Apex(R, a);
  auto cone = MakeCone(Slanted(), R, a);
  ASSERT_EQ(cone->Relimit(IntervalVector2D(20, 200, -0.5, 4)), Error::No_errors);
  // Holding v gives a circle along U, holding u a line along V. The second and fourth rows leave
  // the surface limits, which do not bind a given range. A ruling may even run through the apex to
  // V = -3, while a section has to stay at or above it. The section at v = 3 has radius 4, the one
  // at -0.25 radius 0.75.
  ExpectIsoparameterCurves(*cone,
                           {
                               {"v held, the U limits", RQ::Surface::iV, 3.0, false, {}, {20, 200}},
                               {"v held, a given range", RQ::Surface::iV, -0.25, true, {-30, 10}, {-30, 10}},
                               {"u held, the V limits", RQ::Surface::iU, 135.0, false, {}, {-0.5, 4}},
                               {"u held, beyond the apex", RQ::Surface::iU, -60.0, true, {-3, 1}, {-3, 1}},
                           },
                           CircleAlongULineAlongV);
  // Within LargeSamePoint_ before the apex the section is the apex itself.
  RQ::Curve* curve = nullptr;
  double deviation = -1;
  // The radius formula gives -0.00005 here. It is taken as 0, so the caller gets a circle of
  // radius 0 and no error.
  ASSERT_EQ(cone->Internal_Create_CurveFromIsoparameter(apex - LSP / 2, RQ::Surface::iV, nullptr, 0, &curve,
                                                        &deviation),
            Error::No_errors);
  Owned<RQ::Curve> point(curve);
  ASSERT_NE(RQ::Circle::Downcast(curve), nullptr);
  EXPECT_EQ(RQ::Circle::Downcast(curve)->Inquire_Radius(), 0.0);
  // Farther before it there is no section.
  RQTest::RecordingErrorHandler handler;
  curve = reinterpret_cast<RQ::Curve*>(&handler);
  // Twice LargeSamePoint_ before the apex the formula gives 1 - 1.0002 = -0.0002, the radius
  // quoted in the message. The result pointer, set to a non-null value above, must come back null.
  EXPECT_EQ(cone->Internal_Create_CurveFromIsoparameter(apex - 2 * LSP, RQ::Surface::iV, nullptr, 0, &curve,
                                                        &deviation),
            Error::Parameter_outofrange);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Cone::Internal_Create_CurveFromIsoparameter:  Cannot create constant-V "
                                     "curve before apex!\n\tparm = -1.0002, apexParm = -1, radius = -0.0002\n"});
}

// V is a length, so a scale changes it along with the radius, while U and the semi-angle are
// angles and stay. Curves stored in the cone's parameters must be rescaled in v at the same time,
// or they would slide along the surface.
TEST(Cone, Transforms)
{
  Vector3D const centre(0.5, -1, 2);
  struct Case
  {
    char const* name;
    TransformMatrix matrix;
    double scale;
  };
  Case const cases[] = {
      {"identity", TransformMatrix::Identity(), 1.0},
      {"rotation and translation",
       TransformMatrix::Rotation(40.0, Vector3D(0, 0.6, 0.8), centre)
           .Concatenate(TransformMatrix::Translation(Vector3D(3, 2, 1))),
       1.0},
      {"rotation and scale", TransformMatrix::Rotation(-70.0, Vector3D(1, 0, 0), centre)
                                 .Concatenate(TransformMatrix::Scale(2.5, centre)),
       2.5},
  };
  IntervalVector2D const limits(10, 200, -0.5, 4);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The curve on the cone binds it: the cone is held the same way and goes last.
    Cone* const cone = MakeCone(Slanted(), 1.5, 35.0).release();
    RQ::BindingEntityReference<RQ::Surface> hold(cone);
    ASSERT_EQ(cone->Relimit(limits), Error::No_errors);
    RQ::PSpaceCurve* curve = nullptr;
    ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(cone, Vector2D(20, 0.5), Vector2D(150, 3), &curve), Error::No_errors);
    Owned<RQ::PSpaceCurve> ownedCurve(curve);
    // The expected points are taken before Apply_Transform, because that call changes the cone in
    // place.
    std::vector<Vector3D> before;
    for (Vector2D const uv : {Vector2D(20, 0.5), Vector2D(100, -0.25), Vector2D(190, 3.5)})
    {
      Vector3D P;
      cone->Evaluate(uv, P);
      c.matrix.Transform_Point3D(P);
      before.push_back(P);
    }
    RQTest::RecordingErrorHandler handler;
    ASSERT_EQ(cone->Apply_Transform(c.matrix), Error::No_errors);
    EXPECT_TRUE(handler.Texts("error").empty());
    // At scale 2.5 the radius goes from 1.5 to 3.75 and the V limits from -0.5..4 to -1.25..10.
    EXPECT_NEAR(cone->Inquire_Radius(), 1.5 * c.scale, 1e-14);
    EXPECT_EQ(cone->Inquire_SemiAngle(), 35.0);
    IntervalVector2D const moved = LimitsOf(*cone);
    EXPECT_EQ(moved.U().Min(), 10.0);
    EXPECT_EQ(moved.U().Max(), 200.0);
    EXPECT_NEAR(moved.V().Min(), -0.5 * c.scale, 1e-14);
    EXPECT_NEAR(moved.V().Max(), 4 * c.scale, 1e-14);
    // Points move with the transform at parameters whose v is scaled.
    int i = 0;
    // The same parameters in the same order as above; the index pairs each one with its stored
    // point.
    for (Vector2D const uv : {Vector2D(20, 0.5), Vector2D(100, -0.25), Vector2D(190, 3.5)})
    {
      Vector3D P;
      cone->Evaluate(Vector2D(uv.U(), uv.V() * c.scale), P);
      ExpectNear(P, before[i++], 1e-12);
    }
    // The parameter-space curve follows: its end points are scaled in v.
    RQ::BSplineCurve const* pspace = curve->Inquire_PSpaceBSplineCurve(cone);
    ASSERT_NE(pspace, nullptr);
    double first[4] = {}, last[4] = {};
    // The curve is linear, so its first and last control points are its end points. At scale 2.5
    // they move from (20, 0.5) and (150, 3) to (20, 1.25) and (150, 7.5).
    pspace->bsplineData.Inquire_ControlPoint(0, 0, first);
    pspace->bsplineData.Inquire_ControlPoint(pspace->bsplineData.numControlPoints[0] - 1, 0, last);
    EXPECT_NEAR(first[0], 20.0, 1e-12);
    EXPECT_NEAR(first[1], 0.5 * c.scale, 1e-12);
    EXPECT_NEAR(last[0], 150.0, 1e-12);
    EXPECT_NEAR(last[1], 3.0 * c.scale, 1e-12);
  }
  // A mirror would turn the frame left-handed, and a non-uniform scale would make the sections
  // elliptic; neither result is a cone with this frame, radius and angle. The scale field has no
  // part in these cases.
  Case const refused[] = {
      {"mirror", TransformMatrix::Reflection(Vector3D(0, 0, 1), centre), 1.0},
      {"non-uniform scale", TransformMatrix::NonUniformScale(2.0, Vector3D(1, 1, 0), centre), 1.0},
  };
  for (Case const& c : refused)
  {
    SCOPED_TRACE(c.name);
    auto cone = MakeCone(Slanted(), 1.5, 35.0);
    ASSERT_EQ(cone->Relimit(limits), Error::No_errors);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(cone->Apply_Transform(c.matrix), Error::Invalid_transform);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Cone::Internal_Transform:  Transform must be rigid with uniform scale!\n"});
    // Tolerance 0: the refusal has to come before anything on the cone is changed.
    ExpectNear(cone->Inquire_Frame().Origin(), Slanted().Origin(), 0.0);
    ExpectNear(cone->Inquire_Frame().ZAxis(), Slanted().ZAxis(), 0.0);
    EXPECT_EQ(cone->Inquire_Radius(), 1.5);
    ExpectLimits(LimitsOf(*cone), limits);
  }
}

// The parameter selects the encoding, true for XML and false for binary, so each test body runs
// once for each. Every run gets a new fixture object and with it its own scratch folder.
class ConeRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_cones"};
  std::string Path() const { return folder_.file(GetParam() ? "cones.xml" : "cones.bin"); }
};

TEST_P(ConeRecord, RoundTripKeepsShapeAndLimits)
{
  // The slanted frame has components such as 0.6 that no double holds exactly. As the comparisons
  // below are exact, the XML text has to carry enough digits to restore the same double.
  auto a = MakeCone(Slanted(), 2.25, 17.5);
  ASSERT_EQ(a->Relimit(IntervalVector2D(-30, 75.5, -1.25, 6.125)), Error::No_errors);
  // This cone keeps the limits given by Create, with its apex at the origin. Reading must restore
  // them as they are.
  auto b = MakeCone(Frame(), 0.0, 60.0);
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(Write_AndReadBack<Cone>(Path(), GetParam(), list, "Cone", &read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    // Each entity read gets its own owner here, because the list is not relied on to delete its
    // contents.
    Owned<Cone> cone(Cone::Downcast(read[i]));
    ASSERT_NE(cone.get(), nullptr);
    Cone const& expected = *(i == 0 ? a : b);
    for (int axis = 0; axis < 3; ++axis)
    {
      EXPECT_EQ(cone->Inquire_Frame().Origin()[axis], expected.Inquire_Frame().Origin()[axis]);
      EXPECT_EQ(cone->Inquire_Frame().ZAxis()[axis], expected.Inquire_Frame().ZAxis()[axis]);
      EXPECT_EQ(cone->Inquire_Frame().XAxis()[axis], expected.Inquire_Frame().XAxis()[axis]);
    }
    EXPECT_EQ(cone->Inquire_Radius(), expected.Inquire_Radius());
    EXPECT_EQ(cone->Inquire_SemiAngle(), expected.Inquire_SemiAngle());
    ExpectLimits(LimitsOf(*cone), LimitsOf(expected));
  }
}

TEST_P(ConeRecord, ReadingRefusesASemiAngleOutOfRange)
{
  // The setter takes any semi-angle and the record keeps it; reading makes the cone
  // through Create, which refuses it.
  auto cone = MakeCone(Frame(), 1.0, 45.0);
  ASSERT_EQ(cone->Assign_SemiAngle(95.0), Error::No_errors);
  RQ::EntityList<RQ::Entity> list;
  list.Append(cone.get());
  RQ::EntityList<RQ::Entity> read;
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(Write_AndReadBack<Cone>(Path(), GetParam(), list, "Cone", &read), Error::Invalid_specification);
  // A failed read may still have put entities into the list, and these are the caller's to delete.
  for (int i = 0; i < read.Size(); ++i)
    read[i]->Delete();
  std::vector<std::string> const errors = handler.Texts("error");
  // front() on an empty vector is undefined, so the check has to stop the test. Only the first
  // message is pinned; others may follow it as the failure is passed up.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(),
            "Cone::Create:  Invalid semi-angle!!\n\tvalue = 95.000000, valid range = (0.000000, 90.000000)\n");
}

// The lambda names the runs by encoding, so a failure reads as
// Encodings/ConeRecord.RoundTripKeepsShapeAndLimits/XML and not with a bare index.
INSTANTIATE_TEST_SUITE_P(Encodings, ConeRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(Cone, ClosestPointMatchesOpenCascade)
{
  // The search runs on the B-spline form of the surface.
  RQ::BSplineServices::Install();
  double const R = 1.5, a = 35.0;
  auto cone = MakeCone(Slanted(), R, a);
  ASSERT_EQ(cone->Relimit(IntervalVector2D(0, 360, 0, 5)), Error::No_errors);
  Frame const& f = Slanted();
  gp_Ax3 const axes(gp_Pnt(f.Origin().X(), f.Origin().Y(), f.Origin().Z()),
                    gp_Dir(f.ZAxis().X(), f.ZAxis().Y(), f.ZAxis().Z()),
                    gp_Dir(f.XAxis().X(), f.XAxis().Y(), f.XAxis().Z()));
  Handle(Geom_ConicalSurface) occ = new Geom_ConicalSurface(axes, a * k, R);
  // OpenCASCADE measures v along the ruling, so a height of 5 becomes 5 / cos 35, about 6.10. The
  // projection below is bounded by this so that both searches cover the same piece of the cone.
  double const slant = 1.0 / std::cos(a * k);
  for (Vector2D const uv : {Vector2D(30, 1), Vector2D(200, 3.5), Vector2D(300, 0.5)})
  {
    SCOPED_TRACE(uv.U());
    Vector3D P, Pu, Pv;
    cone->Evaluate_Partials(uv, P, Pu, Pv);
    Vector3D normal = Pu.CrossProduct(Pv);
    // Pu x Pv points away from the axis, so the query lies 0.4 outside the cone and its nearest
    // point is P itself. On the inner side, another part of the cone could be nearer.
    Vector3D const query = Vector3D::Combine(P, 1.0, normal, 0.4 / normal.Magnitude());
    RQ::IsectProjPoint result;
    ASSERT_EQ(cone->Compute_CoordMinimumDistance(query, nullptr, nullptr, &result), Error::No_errors);
    GeomAPI_ProjectPointOnSurf projector(gp_Pnt(query.X(), query.Y(), query.Z()), occ, 0.0, 2 * M_PI, 0.0,
                                         5 * slant);
    // LowerDistance and NearestPoint throw when no projection was found, so this check has to come
    // first.
    ASSERT_GT(projector.NbPoints(), 0);
    EXPECT_NEAR(result.distance, projector.LowerDistance(), 1e-9);
    gp_Pnt const near = projector.NearestPoint();
    ExpectNear(result.end1.P, Vector3D(near.X(), near.Y(), near.Z()), 1e-7);
    EXPECT_EQ(result.end1.entity, cone.get());
    // s[1] is the cone's v. The angle is covered by the point comparison above.
    EXPECT_NEAR(result.end1.s[1], uv.V(), 1e-7);
  }
}

TEST(Cone, LimitsSpanningABox)
{
  double const LSP = Tolerance::LargeSamePoint_;
  // The box is widened by 0.01 on each side before the limits are taken from it, and the expected
  // values below include this.
  double const grow = 100 * LSP;
  double const M = Tolerance::ModelSize_;
  double const R = 1.0, a = 45.0;
  auto cone = MakeCone(Frame(), R, a);
  struct Case
  {
    char const* name;
    IntervalVector3D box;
    IntervalVector2D limits;
  };
  // Seen from the axis, the widest angles belong to the corners on the near side. They sit at
  // (2.99, 0.51) once the box is grown, which gives about 9.68 degrees to either side.
  double const side = std::atan2(0.5 + grow, 3 - grow) / k;
  // The largest foot parameter of a corner on its own ruling bounds V from above.
  double const slope = std::tan(a * k), cos2 = std::cos(a * k) * std::cos(a * k);
  // This is the foot formula for a point at distance d from the axis and height h: ((d - R) tan a
  // + h) cos^2 a. For the tall box the far corner has d of about 3.053 and h = 10.01, so v is
  // about 6.03, well below the top of the box.
  double const farFoot = ((std::hypot(3 + grow, 0.5 + grow) - R) * slope + 10 + grow) * cos2;
  // The upper V limit is the smaller of the box's grown top and the farthest foot. Beside the axis
  // the foot of the far corner is about 2.53, so the top at 2.01 decides; for the tall box the
  // foot at 6.03 does.
  Case const cases[] = {
      // The axis crosses the box: a full turn, V the box's height.
      {"around the axis", {Vector3D(-3, -3, 0.5), Vector3D(3, 3, 1.5)}, {0, 360, 0.5 - grow, 1.5 + grow}},
      // Below the apex the apex bounds V.
      {"through the apex", {Vector3D(-3, -3, -4), Vector3D(3, 3, 1)}, {0, 360, Apex(R, a), 1 + grow}},
      // Beside the axis: the angles of the corners about it.
      {"beside the axis", {Vector3D(3, -0.5, 1), Vector3D(4, 0.5, 2)}, {-side, side, 1 - grow, 2 + grow}},
      // The model box: the apex bounds V below, the box's top (grown) above.
      {"the model box", {Vector3D(-M, -M, -M), Vector3D(M, M, M)}, {0, 360, Apex(R, a), M + grow}},
      {"tall, beside the axis", {Vector3D(2, -0.5, 0), Vector3D(3, 0.5, 10)},
       {-std::atan2(0.5 + grow, 2 - grow) / k, std::atan2(0.5 + grow, 2 - grow) / k, -grow, farFoot}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Starting from an invalid interval shows that the call sets the limits and does not merely
    // widen what it is given.
    IntervalVector2D limits = IntervalVector2D::Invalid();
    EXPECT_EQ(cone->Compute_LimitsSpanningExtentBox(c.box, limits), Error::No_errors);
    EXPECT_NEAR(limits.U().Min(), c.limits.U().Min(), 1e-12);
    EXPECT_NEAR(limits.U().Max(), c.limits.U().Max(), 1e-12);
    EXPECT_NEAR(limits.V().Min(), c.limits.V().Min(), 1e-12);
    EXPECT_NEAR(limits.V().Max(), c.limits.V().Max(), 1e-12);
    // Every point of the cone inside the box has its parameters inside the limits.
    for (int iu = 0; iu < 72; ++iu)
      for (int iv = 0; iv <= 60; ++iv)
      {
        // The grid covers a full turn in steps of 5 degrees and V from the apex at -1 up to 11,
        // past the top of the tallest finite test box at 10.
        Vector2D const uv(iu * 5.0 - 180.0, -1.0 + iv * 0.2);
        Vector3D P;
        cone->Evaluate(uv, P);
        // Only cone points inside the box count. The limits may be larger than needed, but they
        // must not miss one of these.
        if (!c.box.ContainsPoint(P, 0.0))
          continue;
        // The samples run from -180 while the limits may run from 0 to 360, so u is moved by whole
        // turns towards the middle of the limits: -90 against a middle of 180 becomes 270.
        double const u = RQ::PeriodicGeometry::Compute_ClosestPeriodicParameter(Interval(0, 360),
                                                                                limits.U().Midpoint(), uv.U());
        EXPECT_TRUE(limits.U().ContainsValue(u, 1e-12)) << uv.U();
        EXPECT_TRUE(limits.V().ContainsValue(uv.V(), 1e-12)) << uv.V();
      }
  }
  // Boxes near the axis but above their own ruling feet keep V at least 10 LargeSamePoint_ wide.
  IntervalVector2D limits;
  // The grown far corner is about 0.42 from the axis at height 6.01, so its foot is at about 2.72,
  // below the grown bottom at 4.99. The upper limit would fall under the lower one; the lower one
  // is kept and V runs from 4.99 to 4.991.
  EXPECT_EQ(cone->Compute_LimitsSpanningExtentBox(IntervalVector3D(Vector3D(0.2, -0.1, 5), Vector3D(0.4, 0.1, 6)),
                                                  limits),
            Error::No_errors);
  EXPECT_NEAR(limits.V().Min(), 5 - grow, 1e-12);
  EXPECT_NEAR(limits.V().Max(), 5 - grow + 10 * LSP, 1e-12);
}

TEST(Cone, ClassAndDescription)
{
  auto cone = MakeCone(Frame(), 1.0, 45.0);
  EXPECT_STREQ(cone->Inquire_Description(), "Cone");
  EXPECT_TRUE(cone->Is_InClassID(RQ::Surface::Static_ClassID()));
  EXPECT_EQ(Cone::Downcast(cone.get()), cone.get());
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(Frame(), 1.0, &cylinder), Error::No_errors);
  Owned<RQ::Cylinder> ownedCylinder(cylinder);
  // A cylinder is also an elementary surface, but the downcast goes by class and must give null
  // instead of a wrongly typed pointer.
  EXPECT_EQ(Cone::Downcast(cylinder), nullptr);
  EXPECT_FALSE(cylinder->Is_InClassID(Cone::Static_ClassID()));
  Interval period;
  EXPECT_TRUE(cone->Inquire_Periodic(RQ::Surface::iU, &period));
  EXPECT_EQ(period, Interval(0, 360));
  // Only U closes on itself. The period pointer may be null when just the yes or no is wanted.
  EXPECT_FALSE(cone->Inquire_Periodic(RQ::Surface::iV, nullptr));
}

TEST(Cone, BSplineFormAndExtentBoxFollowTheSurface)
{
  auto surface = MakeCone(Slanted(), 1.5, 35.0);
  // Each edit changes the shape after the surface was made. The lower V limit of -0.5 stays beyond
  // the apex throughout: the apex starts at about -2.14 and moves further down with the larger
  // radius and again with the narrower angle, so the limits remain valid. The lambdas refer to the
  // local surface, which outlives the call.
  ExpectBSplineFormFollowsTheSurface(*surface, IntervalVector2D(30, 250, -0.5, 4),
                                     {
                                         [&] { return surface->Assign_Radius(2.5); },
                                         [&] { return surface->Assign_SemiAngle(20.0); },
                                         [&] { return surface->Assign_Frame(Frame()); },
                                     });
}
