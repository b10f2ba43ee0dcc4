// Cylinders: points and partials against finite differences and OpenCASCADE, the defaults
// of a new cylinder, parameters of points, the V rule of relimiting, the integrity check,
// extension without a V rule, the isoparameter curves, the similarity transforms with the
// parameter-space curves that follow a scale, the record, the closest point and the
// limits that cover a box.
#include "rq/surfaces/Cylinder.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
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
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ElementarySurfaceTestTools.h"
#include "src/tools/ScratchFolder.h"

using RQ::Cylinder;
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

// Tests a cylinder whose U is an angle in degrees and whose V is a length along the axis, a split
// that explains most of the expected values. U is periodic and at most one turn wide, while V is
// scaled with the shape. MakeCylinder builds the surface under test from a frame and a radius, and
// OccCylinder builds the same shape in OpenCASCADE as an independent reference. OpenCASCADE takes
// U in radians, so this factor converts between the two. Failing calls are checked by return code,
// by the exact recorded message where one is given, and by what the cylinder holds afterwards.
double const k = M_PI / 180.0;

// The tilted frame used where an axis-parallel one could hide a mixed-up coordinate. Its axis
// (0.6, 0, 0.8) has unit length, since 0.36 + 0.64 = 1, and is perpendicular to the third
// argument. The frame is a function-local static, so it is built once, on the first call, and the
// returned reference stays valid between tests.
Frame const& Slanted()
{
  static Frame const frame = [] {
    bool ok = false;
    Frame f(Vector3D(1, -2, 3), Vector3D(0.6, 0, 0.8), Vector3D(0, 1, 0), &ok);
    EXPECT_TRUE(ok);
    return f;
  }();
  return frame;
}

// Create hands out a raw pointer, and the Owned wrapper takes it over at once. A failing Create is
// recorded by EXPECT but does not stop the calling test.
Owned<Cylinder> MakeCylinder(Frame const& frame, double radius)
{
  Cylinder* cylinder = nullptr;
  EXPECT_EQ(Cylinder::Create(frame, radius, &cylinder), Error::No_errors);
  return Owned<Cylinder>(cylinder);
}

// The axes are given as origin, main direction and X direction, in that order; gp_Ax3 derives Y
// from them as a right-handed system. U = 0 therefore lies along the frame's X axis, as the point
// comparison with the cylinder under test requires.
Handle(Geom_CylindricalSurface) OccCylinder(Frame const& f, double radius)
{
  gp_Ax3 const axes(gp_Pnt(f.Origin().X(), f.Origin().Y(), f.Origin().Z()),
                    gp_Dir(f.ZAxis().X(), f.ZAxis().Y(), f.ZAxis().Z()),
                    gp_Dir(f.XAxis().X(), f.XAxis().Y(), f.XAxis().Z()));
  return new Geom_CylindricalSurface(axes, radius);
}

} // namespace

TEST(Cylinder, PartialsMatchDifferencesAndOpenCascade)
{
  struct Case
  {
    char const* name;
    Frame frame;
    double radius;
  };
  Case const cases[] = {{"standard", Frame(), 1.0}, {"slanted", Slanted(), 2.75}};
  // The step is in degrees for U and in length units for V. Central differences with it have a
  // tiny truncation error, so rounding sets the tolerances below.
  double const h = 1e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cylinder = MakeCylinder(c.frame, c.radius);
    Handle(Geom_CylindricalSurface) occ = OccCylinder(c.frame, c.radius);
    for (Vector2D const uv : {Vector2D(0, 0), Vector2D(37, 2.5), Vector2D(250, -7.75), Vector2D(-100, 4)})
    {
      // Puv and Pvv start as non-zero vectors, so finding them zero later shows that the evaluator
      // wrote them.
      Vector3D P, Pu, Pv, Puu, Puv(1, 1, 1), Pvv(1, 1, 1), Q, Qu, Qv, S;
      ASSERT_EQ(cylinder->Evaluate_2ndPartials(uv, P, Pu, Pv, Puu, Puv, Pvv), Error::No_errors);
      ASSERT_EQ(cylinder->Evaluate_Partials(uv, Q, Qu, Qv), Error::No_errors);
      ASSERT_EQ(cylinder->Evaluate(uv, S), Error::No_errors);
      // A tolerance of 0 demands that the three evaluators agree exactly, not just closely.
      ExpectNear(Q, P, 0.0);
      ExpectNear(S, P, 0.0);
      ExpectNear(Qu, Pu, 0.0);
      ExpectNear(Qv, Pv, 0.0);
      // Moving along V follows a straight line whose direction does not depend on U, so both
      // second partials that involve V vanish exactly.
      EXPECT_EQ(Puv.Magnitude(), 0.0);
      EXPECT_EQ(Pvv.Magnitude(), 0.0);

      Vector3D a, b, pa, pb;
      cylinder->Evaluate(Vector2D(uv.U() + h, uv.V()), a);
      cylinder->Evaluate(Vector2D(uv.U() - h, uv.V()), b);
      ExpectNear(Vector3D::Combine(a, 0.5 / h, b, -0.5 / h), Pu, 1e-8);
      // The second difference is (a - 2P + b) / h². Combine takes two points, so the middle term
      // is added in a separate step with a zero weight on its second argument. Dividing by h² =
      // 1e-8 magnifies rounding far more than the first difference does, hence the looser 1e-4.
      Vector3D second = Vector3D::Combine(a, 1.0 / (h * h), b, 1.0 / (h * h));
      second += Vector3D::Combine(P, -2.0 / (h * h), P, 0.0);
      ExpectNear(second, Puu, 1e-4);
      cylinder->Evaluate(Vector2D(uv.U(), uv.V() + h), pa);
      cylinder->Evaluate(Vector2D(uv.U(), uv.V() - h), pb);
      ExpectNear(Vector3D::Combine(pa, 0.5 / h, pb, -0.5 / h), Pv, 1e-8);

      gp_Pnt const occPoint = occ->Value(uv.U() * k, uv.V());
      ExpectNear(P, Vector3D(occPoint.X(), occPoint.Y(), occPoint.Z()), 1e-12);
    }
  }
}

TEST(Cylinder, NewCylinderAndItsIntegrity)
{
  auto cylinder = MakeCylinder(Slanted(), 2.0);
  // A new cylinder covers one full turn and 1000 units either way along its axis; later tests use
  // these limits to show that a refused call changed nothing.
  ExpectLimits(LimitsOf(*cylinder), IntervalVector2D(0, 360, -1000, 1000));
  EXPECT_EQ(cylinder->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_STREQ(cylinder->Inquire_Description(), "Cylinder");
  Interval period;
  EXPECT_TRUE(cylinder->Inquire_Periodic(RQ::Surface::iU, &period));
  EXPECT_EQ(period, Interval(0, 360));
  EXPECT_FALSE(cylinder->Inquire_Periodic(RQ::Surface::iV, nullptr));

  struct Case
  {
    double radius;
    Error::Value code;
    char const* text;
  };
  // A radius of 1e-9 still passes, while zero and negative values fail. Since MakeCylinder accepts
  // all three, Check_Integrity is what tells them apart.
  Case const cases[] = {
      {1e-9, Error::No_errors, nullptr},
      {0.0, Error::Invalid_specification,
       "Cylinder::Check_Integrity:  Invalid radius!!\n\tvalue = 0.000000, minimum = 0.000000\n"},
      {-3.0, Error::Invalid_specification,
       "Cylinder::Check_Integrity:  Invalid radius!!\n\tvalue = -3.000000, minimum = 0.000000\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.radius);
    // Creation takes any radius.
    auto made = MakeCylinder(Frame(), c.radius);
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made->Inquire_Radius(), c.radius);
    RQTest::RecordingErrorHandler handler;
    RQ::Array<RQ::EntityError> errors;
    // The array goes in with one entry and has to come back empty even for a bad radius: the
    // finding is reported through the return code and the error handler, not through this array.
    errors.Append(RQ::EntityError());
    EXPECT_EQ(made->Check_Integrity(0, &errors), c.code);
    EXPECT_EQ(errors.Size(), 0);
    if (c.text)
    {
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
    }
    else
    {
      EXPECT_TRUE(handler.Texts("error").empty());
    }
  }
  // The setter takes any radius too.
  EXPECT_EQ(cylinder->Assign_Radius(-1.0), Error::No_errors);
  // The cylinder was sound before the radius was set to -1, so the one message recorded from here
  // on belongs to that change.
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(cylinder->Check_Integrity(0, nullptr), Error::Invalid_specification);
  EXPECT_EQ(handler.Texts("error").size(), 1u);
}

TEST(Cylinder, ParametersOfPoints)
{
  auto cylinder = MakeCylinder(Slanted(), 2.0);
  Vector3D const& O = Slanted().Origin();
  Vector3D const& Z = Slanted().ZAxis();
  // On an axis-parallel frame the offsets of an axis point from the axis are exact zeros.
  bool ok = false;
  auto upright = MakeCylinder(Frame(Vector3D(1, -2, 3), Vector3D(0, 0, 1), Vector3D(0, 1, 0), &ok), 2.0);
  for (double h : {-7.5, 0.0, 12.25})
  {
    SCOPED_TRACE(h);
    // The offset from the origin is (0, 0, h), so there is no radial direction to measure an angle
    // from, and U is expected to be 0. The chosen heights are exact in binary, so V can be
    // compared without a tolerance.
    Vector2D const uv = upright->Point_Compute_Parameter(Vector3D(1, -2, 3 + h));
    EXPECT_EQ(uv.U(), 0.0);
    EXPECT_EQ(uv.V(), h);
    // On the slanted frame, rounding can leave tiny radial offsets that would give an arbitrary
    // angle, so only V is checked.
    EXPECT_NEAR(cylinder->Point_Compute_Parameter(Vector3D::Combine(O, 1.0, Z, h)).V(), h, 1e-14);
  }
  struct Case
  {
    Vector2D uv;
    double u;
  };
  // The second number is the U that comes back. Angles are folded to within half a turn of zero:
  // 270 returns as 270 - 360 = -90 and 400 as 400 - 360 = 40, while 30 and 180 stay as they are.
  Case const cases[] = {{{30, 1.5}, 30}, {{180, 0.0}, 180}, {{270, -2.0}, -90}, {{400, 3.0}, 40}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.uv.U());
    Vector3D P;
    cylinder->Evaluate(c.uv, P);
    // Off the surface along the radius the parameters stay.
    Vector3D r = P;
    r -= Vector3D::Combine(O, 1.0, Z, c.uv.V());
    // r runs from the axis to P at the same height and has the length of the radius, 2. Adding 0.7
    // of it puts the point 3.4 from the axis, at the same angle and height.
    Vector3D const off = Vector3D::Combine(P, 1.0, r, 0.7);
    for (Vector3D const& point : {P, off})
    {
      Vector2D const uv = cylinder->Point_Compute_Parameter(point);
      EXPECT_NEAR(uv.U(), c.u, 1e-12);
      EXPECT_NEAR(uv.V(), c.uv.V(), 1e-12);
    }
  }
}

TEST(Cylinder, RelimitRules)
{
  // SameAngle appears in the messages below as 5.729578e-08 degrees, which is 1e-9 radian.
  double const SA = Tolerance::SameAngle;
  double const LSP = Tolerance::LargeSamePoint_;
  struct Case
  {
    char const* name;
    IntervalVector2D limits;
    Error::Value code;
    char const* text;
  };
  // The bounds themselves are allowed: exactly 360, exactly 2 SameAngle and exactly
  // LargeSamePoint_ pass. The next double above 360 is refused, although the message prints it as
  // 360.0000 because its digits are rounded. The last case is LargeSamePoint_ / 2 = 5e-5 wide,
  // half the minimum of 1e-4. U may start below zero, since only its width is limited.
  Case const cases[] = {
      {"a full turn", {0, 360, -1, 5}, Error::No_errors, nullptr},
      {"U below zero", {-90, 90, -1e6, 1e6}, Error::No_errors, nullptr},
      {"U just wider than a turn", {0, std::nextafter(360.0, 400.0), 0, 1}, Error::Parameter_outofrange,
       "Cylinder::Relimit:  U-Limits too large!!\n\tLimits = [0.000000, 360.0000], max width = 360.000000\n"},
      {"U exactly 2 SameAngle", {0, 2 * SA, 0, 1}, Error::No_errors, nullptr},
      {"U narrower than 2 SameAngle", {0, SA, 0, 1}, Error::Interval_too_small,
       "Cylinder::Relimit:  U-Limits too small!!\n\tLimits = [0.000000, 5.729578e-08], min width = 0.000000\n"},
      {"V exactly LargeSamePoint_ wide", {0, 90, 0, LSP}, Error::No_errors, nullptr},
      {"V narrower than LargeSamePoint_", {0, 90, -LSP / 4, LSP / 4}, Error::Interval_too_small,
       "Cylinder::Relimit:  V-Limits too small!!\n\tLimits = [-2.500000e-05, 2.500000e-05], min width = "
       "0.000100\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cylinder = MakeCylinder(Frame(), 1.0);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(cylinder->Relimit(c.limits), c.code);
    if (c.code == Error::No_errors)
    {
      ExpectLimits(LimitsOf(*cylinder), c.limits);
      EXPECT_TRUE(handler.Texts("error").empty());
      continue;
    }
    // A refused Relimit leaves the limits of the new cylinder as they were.
    ExpectLimits(LimitsOf(*cylinder), IntervalVector2D(0, 360, -1000, 1000));
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.text});
  }
}

TEST(Cylinder, Extension)
{
  IntervalVector2D const start(0, 90, -1, 1);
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
  // The optional flag decides what happens to a U range wider than a turn. With it, [-10, 400] is
  // cut to [0, 360] and the flag is set; without it, the same request is refused and the limits
  // stay. The last case fails because its V starts at -0.5, inside the current -1: an extension
  // has to contain the limits already there.
  Case const cases[] = {
      // V has no bound of its own.
      {"V far along the axis", {0, 90, -1e6, 1e6}, false, Error::No_errors, {0, 90, -1e6, 1e6}, false, nullptr},
      {"U clipped", {-10, 400, -1, 2}, true, Error::No_errors, {0, 360, -1, 2}, true, nullptr},
      {"U wider than a turn, no flag", {-10, 400, -1, 2}, false, Error::Unextendable_surface, start, false,
       "Cylinder::Extend:  U-Limits too large!!\n\tLimits = [-10.00000, 400.0000], max width = 360.000000\n"},
      {"inside the current limits", {0, 90, -0.5, 1}, true, Error::Parameter_outofrange, start, false,
       "Cylinder::Extend:  Cannot relimit inside primary interval of Cylinder!!\n\tPrimary = [0.000000, "
       "90.00000] x [-1.000000, 1.000000]\n\tNew = [0.000000, 90.00000] x [-0.5000000, 1.000000]\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto cylinder = MakeCylinder(Frame(), 1.0);
    ASSERT_EQ(cylinder->Relimit(start), Error::No_errors);
    RQTest::RecordingErrorHandler handler;
    // Starts as the opposite of the expected value, so a match proves that Extend wrote the flag,
    // in the refused case too.
    bool clipped = !c.clipped;
    EXPECT_EQ(cylinder->Extend(c.limits, false, c.withFlag ? &clipped : nullptr), c.code);
    ExpectLimits(LimitsOf(*cylinder), c.result);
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
  // To a point: along the axis V grows to it, round the axis U grows the shorter way.
  auto cylinder = MakeCylinder(Frame(), 1.0);
  ASSERT_EQ(cylinder->Relimit(start), Error::No_errors);
  // On the unit cylinder this point has U = 90 and V = 25. U is already at its upper limit, so
  // only V has to grow.
  Vector3D const above(0, 1, 25);
  EXPECT_EQ(cylinder->Extend(&above, nullptr, false, nullptr), Error::No_errors);
  ExpectLimits(LimitsOf(*cylinder), IntervalVector2D(0, 90, -1, 25));
  // This point lies at -20 degrees, which is also 340. Lowering the U minimum from 0 to -20 adds
  // 20 degrees, while raising the maximum from 90 to 340 would add 250, so the minimum moves.
  Vector3D const behind(std::cos(-20 * k), std::sin(-20 * k), 0);
  EXPECT_EQ(cylinder->Extend(&behind, nullptr, false, nullptr), Error::No_errors);
  IntervalVector2D const limits = LimitsOf(*cylinder);
  EXPECT_NEAR(limits.U().Min(), -20.0, 1e-12);
  EXPECT_EQ(limits.U().Max(), 90.0);
}

TEST(Cylinder, IsoparameterCurves)
{
  auto cylinder = MakeCylinder(Slanted(), 1.5);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(20, 200, -0.5, 4)), Error::No_errors);
  // Each row gives the held direction and its value, whether a range is passed, that range, and
  // the range expected on the curve. Without a range the curve takes the surface limits of the
  // other direction. A given range and the held value may both leave those limits: v = -7 lies
  // outside [-0.5, 4], and [-30, 10] lies below the U limits of 20 to 200.
  ExpectIsoparameterCurves(*cylinder,
                           {
                               {"v held, the U limits", RQ::Surface::iV, 3.0, false, {}, {20, 200}},
                               {"v held, a given range", RQ::Surface::iV, -7.0, true, {-30, 10}, {-30, 10}},
                               {"u held, the V limits", RQ::Surface::iU, 135.0, false, {}, {-0.5, 4}},
                               {"u held, a given range", RQ::Surface::iU, -60.0, true, {-3, 1}, {-3, 1}},
                           },
                           CircleAlongULineAlongV);
  // The circle refuses a range wider than a turn, and nothing is handed out.
  RQTest::RecordingErrorHandler handler;
  Interval const tooWide(0, 400);
  // A non-null pointer that is never followed. It makes the null check below prove that the
  // failing call cleared the output.
  RQ::Curve* curve = reinterpret_cast<RQ::Curve*>(&handler);
  double deviation = -1;
  EXPECT_EQ(cylinder->Internal_Create_CurveFromIsoparameter(1.0, RQ::Surface::iV, &tooWide, 0, &curve, &deviation),
            Error::Parameter_outofrange);
  EXPECT_EQ(curve, nullptr);
}

TEST(Cylinder, Transforms)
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
      {"scale", TransformMatrix::Scale(0.4, centre), 0.4},
  };
  IntervalVector2D const limits(10, 200, -0.5, 4);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The curve on the cylinder binds it: the cylinder is held the same way and goes last.
    Cylinder* const cylinder = MakeCylinder(Slanted(), 1.5).release();
    // Declared before the curve's owner, because locals are destroyed in reverse order and the
    // curve has to go while its surface still exists.
    RQ::BindingEntityReference<RQ::Surface> hold(cylinder);
    ASSERT_EQ(cylinder->Relimit(limits), Error::No_errors);
    RQ::PSpaceCurve* curve = nullptr;
    ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(cylinder, Vector2D(20, 0.5), Vector2D(150, 3), &curve),
              Error::No_errors);
    Owned<RQ::PSpaceCurve> ownedCurve(curve);
    std::vector<Vector2D> const samples = {Vector2D(20, 0.5), Vector2D(100, -0.25), Vector2D(190, 3.5)};
    // The expected positions are taken before Apply_Transform, which changes the cylinder in
    // place.
    std::vector<Vector3D> moved;
    for (Vector2D const& uv : samples)
    {
      Vector3D P;
      cylinder->Evaluate(uv, P);
      c.matrix.Transform_Point3D(P);
      moved.push_back(P);
    }
    Vector3D curveMiddle;
    curve->Evaluate(0.5, curveMiddle);
    c.matrix.Transform_Point3D(curveMiddle);
    RQTest::RecordingErrorHandler handler;
    ASSERT_EQ(cylinder->Apply_Transform(c.matrix), Error::No_errors);
    EXPECT_TRUE(handler.Texts("error").empty());
    EXPECT_NEAR(cylinder->Inquire_Radius(), 1.5 * c.scale, 1e-14);
    IntervalVector2D const now = LimitsOf(*cylinder);
    // U is an angle, so scaling leaves it exactly as it was. V is a length and follows the scale:
    // with 0.4, the limits -0.5 and 4 become -0.2 and 1.6.
    EXPECT_EQ(now.U().Min(), 10.0);
    EXPECT_EQ(now.U().Max(), 200.0);
    EXPECT_NEAR(now.V().Min(), -0.5 * c.scale, 1e-14);
    EXPECT_NEAR(now.V().Max(), 4 * c.scale, 1e-14);
    for (size_t i = 0; i < samples.size(); ++i)
    {
      Vector3D P;
      // The same surface point now has a scaled V: with 0.4, the sample (190, 3.5) is found at
      // (190, 1.4).
      cylinder->Evaluate(Vector2D(samples[i].U(), samples[i].V() * c.scale), P);
      ExpectNear(P, moved[i], 1e-12);
    }
    // The parameter-space curve follows: the curve is where the transform put it.
    Vector3D middle;
    // The curve is stored in U and V, so under a scale its V values have to shrink with the
    // surface: with 0.4, its ends at V = 0.5 and V = 3 belong at 0.2 and 1.2. Otherwise it would
    // slide along the axis.
    curve->Evaluate(0.5, middle);
    ExpectNear(middle, curveMiddle, 1e-12);
  }
  // A mirror keeps lengths but reverses handedness, and a stretch by 2 along one direction does
  // not keep the round section, so neither result fits a frame with a single radius.
  Case const refused[] = {
      {"mirror", TransformMatrix::Reflection(Vector3D(0, 0, 1), centre), 1.0},
      {"non-uniform scale", TransformMatrix::NonUniformScale(2.0, Vector3D(1, 1, 0), centre), 1.0},
  };
  for (Case const& c : refused)
  {
    SCOPED_TRACE(c.name);
    auto cylinder = MakeCylinder(Slanted(), 1.5);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(cylinder->Apply_Transform(c.matrix), Error::Invalid_transform);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Cylinder::Internal_Transform:  Transform must be rigid with uniform scale!\n"});
    // The refusal has to come before anything is changed: frame, radius and limits are all still
    // those of the new cylinder.
    ExpectNear(cylinder->Inquire_Frame().Origin(), Slanted().Origin(), 0.0);
    ExpectNear(cylinder->Inquire_Frame().ZAxis(), Slanted().ZAxis(), 0.0);
    EXPECT_EQ(cylinder->Inquire_Radius(), 1.5);
    ExpectLimits(LimitsOf(*cylinder), IntervalVector2D(0, 360, -1000, 1000));
  }
}

// The bool parameter selects the encoding, true for XML and false for binary, and Path picks the
// matching file name inside the scratch folder.
class CylinderRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_cylinders"};
  std::string Path() const { return folder_.file(GetParam() ? "cylinders.xml" : "cylinders.bin"); }
};

TEST_P(CylinderRecord, RoundTripKeepsShapeAndLimits)
{
  auto a = MakeCylinder(Slanted(), 2.25);
  ASSERT_EQ(a->Relimit(IntervalVector2D(-30, 75.5, -1.25, 6.125)), Error::No_errors);
  auto b = MakeCylinder(Frame(), 0.5);
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(Write_AndReadBack<Cylinder>(Path(), GetParam(), list, "Cylinder", &read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    // Takes ownership of the entity that was read, so it is released at the end of each pass.
    Owned<Cylinder> cylinder(Cylinder::Downcast(read[i]));
    ASSERT_NE(cylinder.get(), nullptr);
    // Relies on the file keeping the order in which the two cylinders were appended.
    Cylinder const& expected = *(i == 0 ? a : b);
    for (int axis = 0; axis < 3; ++axis)
    {
      // The comparison is exact for both encodings. Values such as 0.6 have no finite binary form,
      // so the XML text has to carry enough digits to read back as the same double.
      EXPECT_EQ(cylinder->Inquire_Frame().Origin()[axis], expected.Inquire_Frame().Origin()[axis]);
      EXPECT_EQ(cylinder->Inquire_Frame().ZAxis()[axis], expected.Inquire_Frame().ZAxis()[axis]);
      EXPECT_EQ(cylinder->Inquire_Frame().XAxis()[axis], expected.Inquire_Frame().XAxis()[axis]);
    }
    EXPECT_EQ(cylinder->Inquire_Radius(), expected.Inquire_Radius());
    ExpectLimits(LimitsOf(*cylinder), LimitsOf(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, CylinderRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Names the two runs by their encoding instead of by index.
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(Cylinder, ClosestPointMatchesOpenCascade)
{
  // The search runs on the B-spline form of the surface.
  RQ::BSplineServices::Install();
  double const R = 1.5;
  auto cylinder = MakeCylinder(Slanted(), R);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0, 360, -2, 5)), Error::No_errors);
  Handle(Geom_CylindricalSurface) occ = OccCylinder(Slanted(), R);
  Vector3D const& O = Slanted().Origin();
  Vector3D const& Z = Slanted().ZAxis();
  for (Vector2D const uv : {Vector2D(30, 1), Vector2D(200, 3.5), Vector2D(300, -1.5)})
  {
    // The signed distance from the surface: 0.6 outside, 0.9 inside. The inner point is still 1.5
    // - 0.9 = 0.6 from the axis on the same side, so the nearest surface point stays at uv.
    for (double out : {0.6, -0.9})
    {
      SCOPED_TRACE(uv.U() + out);
      Vector3D P;
      cylinder->Evaluate(uv, P);
      Vector3D r = P;
      r -= Vector3D::Combine(O, 1.0, Z, uv.V());
      // r has length R, so the factor out / R moves the point by exactly out along the radius.
      Vector3D const query = Vector3D::Combine(P, 1.0, r, out / R);
      RQ::IsectProjPoint result;
      ASSERT_EQ(cylinder->Compute_CoordMinimumDistance(query, nullptr, nullptr, &result), Error::No_errors);
      // The bounds repeat the Relimit above, with U in radians, so both searches cover the same
      // patch.
      GeomAPI_ProjectPointOnSurf projector(gp_Pnt(query.X(), query.Y(), query.Z()), occ, 0.0, 2 * M_PI, -2.0, 5.0);
      // Without a solution, the distance and point queries below would throw.
      ASSERT_GT(projector.NbPoints(), 0);
      EXPECT_NEAR(result.distance, projector.LowerDistance(), 1e-9);
      EXPECT_NEAR(result.distance, std::fabs(out), 1e-9);
      gp_Pnt const near = projector.NearestPoint();
      // Near a minimum, a small error in the position changes the distance only to second order,
      // so the point gets a looser tolerance than the distance.
      ExpectNear(result.end1.P, Vector3D(near.X(), near.Y(), near.Z()), 1e-7);
      EXPECT_EQ(result.end1.entity, cylinder.get());
    }
  }
}

TEST(Cylinder, LimitsSpanningABox)
{
  double const LSP = Tolerance::LargeSamePoint_;
  double const grow = 100 * LSP;
  double const M = Tolerance::ModelSize_;
  auto cylinder = MakeCylinder(Frame(), 1.0);
  // The rotational limits grow the grown box once more by LargeSamePoint_.
  double const side = std::atan2(0.5 + grow + LSP, 3 - grow - LSP) / k;
  struct Case
  {
    char const* name;
    IntervalVector3D box;
    IntervalVector2D limits;
  };
  // A box that contains the axis needs the full turn; one beside it needs only the angle it is
  // seen under. V is the z range of the box plus the margin, so 2 to 5 becomes 1.99 to 5.01.
  Case const cases[] = {
      {"around the axis", {Vector3D(-2, -2, 2), Vector3D(2, 2, 5)}, {0, 360, 2 - grow, 5 + grow}},
      {"beside the axis", {Vector3D(3, -0.5, -1), Vector3D(4, 0.5, 2)}, {-side, side, -1 - grow, 2 + grow}},
      // The model box: a new cylinder reaches the model size along its axis, and covering
      // the model box needs only the margin more.
      {"the model box", {Vector3D(-M, -M, -M), Vector3D(M, M, M)}, {0, 360, -M - grow, M + grow}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IntervalVector2D limits = IntervalVector2D::Invalid();
    EXPECT_EQ(cylinder->Compute_LimitsSpanningExtentBox(c.box, limits), Error::No_errors);
    EXPECT_NEAR(limits.U().Min(), c.limits.U().Min(), 1e-12);
    EXPECT_NEAR(limits.U().Max(), c.limits.U().Max(), 1e-12);
    EXPECT_NEAR(limits.V().Min(), c.limits.V().Min(), 1e-9);
    EXPECT_NEAR(limits.V().Max(), c.limits.V().Max(), 1e-9);
    // Samples the unit cylinder every 5 degrees and every 0.5 along the axis; each sample inside
    // the box has to lie within the limits. The box beside the axis starts at x = 3, beyond the
    // radius of 1, so it contains no sample and rests on the comparisons above.
    for (int iu = 0; iu < 72; ++iu)
      for (int iv = 0; iv <= 40; ++iv)
      {
        Vector2D const uv(iu * 5.0 - 180.0, -10.0 + iv * 0.5);
        Vector3D P;
        cylinder->Evaluate(uv, P);
        if (!c.box.ContainsPoint(P, 0.0))
          continue;
        // Samples run from -180 to 175 degrees, while the limits may be 0 to 360. Whole turns are
        // added to bring the angle closest to the middle of the limits: -90 becomes 270 before the
        // check.
        double const u = RQ::PeriodicGeometry::Compute_ClosestPeriodicParameter(Interval(0, 360),
                                                                                limits.U().Midpoint(), uv.U());
        EXPECT_TRUE(limits.U().ContainsValue(u, 1e-12)) << uv.U();
        EXPECT_TRUE(limits.V().ContainsValue(uv.V(), 1e-12)) << uv.V();
      }
  }
  // Extending a new cylinder to a box beyond the model size grows V to the box, U stays.
  IntervalVector3D const tall(Vector3D(-1, -1, -10), Vector3D(1, 1, 3 * M));
  EXPECT_EQ(cylinder->Extend(nullptr, &tall, false, nullptr), Error::No_errors);
  IntervalVector2D const limits = LimitsOf(*cylinder);
  EXPECT_EQ(limits.U(), Interval(0, 360));
  // The box starts at z = -10, well inside the current limits, so the lower end must not move at
  // all. Only the top is raised, to 3M plus the margin.
  EXPECT_EQ(limits.V().Min(), -M);
  EXPECT_NEAR(limits.V().Max(), 3 * M + grow, 1e-9);
}

TEST(Cylinder, BSplineFormAndExtentBoxFollowTheSurface)
{
  auto surface = MakeCylinder(Slanted(), 1.5);
  // The edits are passed as functions, so they run inside the helper and not before it. They
  // capture the owner by reference and act on the same cylinder, changing its radius from 1.5 to
  // 2.5 and its frame to the default one.
  ExpectBSplineFormFollowsTheSurface(*surface, IntervalVector2D(30, 250, -0.5, 4),
                                     {
                                         [&] { return surface->Assign_Radius(2.5); },
                                         [&] { return surface->Assign_Frame(Frame()); },
                                     });
}
