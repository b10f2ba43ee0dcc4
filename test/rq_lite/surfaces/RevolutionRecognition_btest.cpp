// Surfaces of revolution recognised and grown. Recognition: the axis of a cylinder, given
// directly or as its B-spline form, of revolutions whose constant-u curves are the circles,
// and none for a plane or a general B-spline surface; the revolution standing for a
// surface, with the largest distance between them, refused beyond the tolerance. Growth: the angle may only grow and
// is clipped to a full turn, a grown profile that reaches the axis is cut back at the
// crossings around the middle of its old range (never inside it), a profile that cannot be
// cut or whose crossings cannot be found is refused, and a shared profile is copied before
// it grows.
#include "rq/surfaces/Revolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"

using RQ::BSplineSurface;
using RQ::Circle;
using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Line;
using RQ::Revolution;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

Vector3D const Origin(0.0, 0.0, 0.0);
Vector3D const ZAxis(0.0, 0.0, 1.0);

Owned<Revolution> Revolve(Curve const* profile, Vector3D const& point = Origin, Vector3D const& axis = ZAxis)
{
  Revolution* surface = nullptr;
  EXPECT_EQ(Revolution::Create(profile, point, axis, &surface), Error::No_errors);
  return Owned<Revolution>(surface);
}

Circle* MakeCircle(Vector3D const& centre, Vector3D const& normal, Vector3D const& start, double radius,
                   Interval const& limits)
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(centre, normal, start, radius, &circle), Error::No_errors);
  EXPECT_EQ(circle->Relimit(limits), Error::No_errors);
  return circle;
}

// The generator of a sphere of radius 2 about the origin, in the xz plane: angle 0 at the
// pole (0, 0, 2), 90 at (2, 0, 0), 180 at the pole (0, 0, -2).
Circle* SphereGenerator(Interval const& limits)
{
  return MakeCircle(Origin, Vector3D(0.0, 1.0, 0.0), ZAxis, 2.0, limits);
}

Line* MakeLine(Vector3D const& point, Vector3D const& direction, Interval const& limits)
{
  Line* line = nullptr;
  EXPECT_EQ(Line::Create(point, direction, limits, &line), Error::No_errors);
  return line;
}

IntervalVector2D LimitsOf(Surface const* surface)
{
  IntervalVector2D limits = IntervalVector2D::Invalid();
  EXPECT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

void ExpectInterval(Interval const& got, Interval const& expected, double tol, std::string const& what)
{
  EXPECT_NEAR(got.Min(), expected.Min(), tol) << what;
  EXPECT_NEAR(got.Max(), expected.Max(), tol) << what;
}

class RevolutionExtend : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

// A line through the axis that counts as having no measurable distances to it: its
// crossing of the axis is reported without crossing points.
class UnmeasurableLine : public Line
{
public:
  // A new line (owned by the caller).
  static UnmeasurableLine* Make(Vector3D const& point, Vector3D const& direction, Interval const& limits)
  {
    UnmeasurableLine* line = new UnmeasurableLine; // entities leave through Delete
    EXPECT_EQ(line->Assign_Point(point), Error::No_errors);
    EXPECT_EQ(line->Assign_Direction(direction), Error::No_errors);
    EXPECT_EQ(line->Relimit(limits), Error::No_errors);
    return line;
  }
  Error Compute_LocalExtremeDistances(RQ::Geometry const*, RQ::Array<RQ::IsectProjPoint>*) const override
  {
    return Error::Not_implemented;
  }
};

// The tilted axis of the recognition tests.
Vector3D const AxisPoint(1.0, 2.0, 3.0);
Vector3D UnitAxis()
{
  Vector3D axis(1.0, -2.0, 2.0);
  axis.Normalize();
  return axis;
}

// a + s d.
Vector3D Along(Vector3D const& a, Vector3D const& d, double s)
{
  Vector3D p = d;
  p *= s;
  p += a;
  return p;
}

// The distance of P from the line through AxisPoint along UnitAxis.
double FromAxis(Vector3D const& P)
{
  return Vector3D::ProjectPoint(AxisPoint, UnitAxis(), P, nullptr, nullptr);
}

class RevolutionAxis : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

} // namespace

// --- Recognition -------------------------------------------------------------------------

TEST_F(RevolutionAxis, ThePairOfCoaxialCirclesGivesTheAxisAndTheirFamily)
{
  bool ok = false;
  RQ::Frame const frame(AxisPoint, UnitAxis(), &ok);
  ASSERT_TRUE(ok);
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(frame, 1.5, &cylinder), Error::No_errors);
  Owned<RQ::Cylinder> ownedCylinder(cylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 4.0))), Error::No_errors);
  BSplineSurface* form = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  ASSERT_EQ(cylinder->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::No_errors);
  Owned<BSplineSurface> ownedForm(form);
  // A cone about the axis: its profile, a segment off the axis, runs along u.
  Vector3D const side = UnitAxis().Perpendicular();
  Owned<Revolution> cone = Revolve(MakeLine(Along(AxisPoint, side, 2.0), Along(Along(Origin, UnitAxis(), 3.0), side, 1.0),
                                            Interval(0.0, 1.0)),
                                   AxisPoint, UnitAxis());
  ASSERT_EQ(cone->RelimitV(Interval(30.0, 200.0)), Error::No_errors);
  // A torus about the axis: both families are circles, the constant-u ones are tried first.
  Owned<Revolution> torus =
    Revolve(MakeCircle(Along(AxisPoint, side, 3.0), UnitAxis().CrossProduct(side), side, 1.0, Interval(0.0, 360.0)),
            AxisPoint, UnitAxis());

  struct Case
  {
    char const* name;
    Surface const* surface;
    bool perpToConstU;
  };
  Case const cases[] = {
    {"cylinder", cylinder, false},
    {"cylinder's B-spline form", form, false},
    {"cone of revolution", cone.get(), true},
    {"torus of revolution", torus.get(), true},
  };
  for (Case const& c : cases)
  {
    log_.Forget();
    Vector3D point(9.0, 9.0, 9.0), axis(9.0, 9.0, 9.0);
    bool perp = !c.perpToConstU;
    ASSERT_EQ(Revolution::Surface_Compute_Axis(c.surface, 1e-6, point, axis, &perp), Error::No_errors) << c.name;
    EXPECT_EQ(perp, c.perpToConstU) << c.name;
    // The circles' centres come from three of their points each, to about 1e-8 here.
    EXPECT_LE(FromAxis(point), 1e-7) << c.name;
    EXPECT_NEAR(std::fabs(axis.DotProduct(UnitAxis())), 1.0, 1e-12) << c.name;
    EXPECT_NEAR(axis.Magnitude(), 1.0, 1e-12) << c.name;
    std::vector<std::string> const debug = log_.Texts("debug");
    ASSERT_EQ(debug.size(), 1u) << c.name;
    std::string const text = std::string("Revolution::Surface_Compute_Axis:  point = ") +
                             point.ToCharString().ConstData() + ", axis = " + axis.ToCharString().ConstData() +
                             ", axisPerpToConstUCurves = " + (c.perpToConstU ? "true" : "false") + "\n";
    EXPECT_EQ(debug[0], text) << c.name;
  }
  // The circles run with the angle, counter-clockwise about the axis.
  Vector3D point, axis;
  bool perp = false;
  ASSERT_EQ(Revolution::Surface_Compute_Axis(cone.get(), 1e-6, point, axis, &perp), Error::No_errors);
  EXPECT_NEAR(axis.DotProduct(UnitAxis()), 1.0, 1e-12);
  // The surfaces are the caller's still.
  EXPECT_FALSE(cone->Inquire_Bound());
  EXPECT_FALSE(cylinder->Inquire_Bound());
}

TEST_F(RevolutionAxis, NoCirclesNoAxis)
{
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(AxisPoint, UnitAxis(), UnitAxis().Perpendicular(), &plane), Error::No_errors);
  Owned<RQ::Plane> ownedPlane(plane);
  Owned<BSplineSurface> dome(RQTest::NewDome());
  for (Surface const* surface : {static_cast<Surface const*>(plane), static_cast<Surface const*>(dome.get())})
  {
    Vector3D point(9.0, 9.0, 9.0), axis(9.0, 9.0, 9.0);
    bool perp = true;
    EXPECT_EQ(Revolution::Surface_Compute_Axis(surface, 1e-6, point, axis, &perp), Error::Too_complex)
      << surface->Inquire_Description();
    EXPECT_FALSE(perp);
    EXPECT_EQ(point.Magnitude(), 0.0);
    EXPECT_EQ(axis.Magnitude(), 0.0);
  }
}

// --- The angle ---------------------------------------------------------------------------

TEST_F(RevolutionExtend, TheAngleOnlyGrowsAndIsClippedToAFullTurn)
{
  struct Case
  {
    char const* name;
    Interval newV;
    bool withClipped;
    Error expected;
    Interval resultV;
    bool clipped;
    char const* error; // the logged error, or null
  };
  Case const cases[] = {
    {"shrinking", Interval(10.0, 100.0), true, Error::Parameter_outofrange, Interval(0.0, 90.0), false,
     "Revolution::Extend:  Cannot relimit inside primary interval of Surface of Revolution!!\n"
     "\tV-Primary = [0.000000, 90.00000]\n\tV-New = [10.00000, 100.0000]\n"},
    {"too wide, clipped", Interval(-30.0, 400.0), true, Error::No_errors, Interval(0.0, 360.0), true, nullptr},
    {"too wide", Interval(-30.0, 400.0), false, Error::Unextendable_surface, Interval(0.0, 90.0), false,
     "Revolution::Extend:  Limits too large!!\n\tV-Limits = [-30.00000, 400.0000], max width = 360.000000\n"},
    {"growing", Interval(-10.0, 120.0), true, Error::No_errors, Interval(-10.0, 120.0), false, nullptr},
    {"a full turn elsewhere", Interval(100.0, 460.0), false, Error::No_errors, Interval(100.0, 460.0), false,
     nullptr},
    {"unchanged", Interval(0.0, 90.0), true, Error::No_errors, Interval(0.0, 90.0), false, nullptr},
  };
  for (Case const& c : cases)
  {
    // The surface owns its profile.
    Line* const profile = MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 0.0, 1.0), Interval(0.0, 2.0));
    Owned<Revolution> surface = Revolve(profile);
    ASSERT_EQ(surface->RelimitV(Interval(0.0, 90.0)), Error::No_errors);
    log_.Forget();
    Surface* const asSurface = surface.get();
    IntervalVector2D requested = LimitsOf(asSurface);
    requested.V() = c.newV;
    bool clipped = false;
    EXPECT_EQ(asSurface->Extend(requested, false, c.withClipped ? &clipped : nullptr), c.expected) << c.name;
    IntervalVector2D const after = LimitsOf(asSurface);
    EXPECT_EQ(after.V(), c.resultV) << c.name;
    EXPECT_EQ(after.U(), Interval(0.0, 2.0)) << c.name;
    EXPECT_EQ(clipped, c.clipped) << c.name;
    // An unchanged U leaves the profile alone: nothing is copied.
    EXPECT_EQ(surface->Inquire_Profile(), profile) << c.name;
    std::vector<std::string> const errors = log_.Texts("error");
    if (c.error)
    {
      ASSERT_EQ(errors.size(), 1u) << c.name;
      EXPECT_EQ(errors[0], c.error) << c.name;
    }
    else
      EXPECT_TRUE(errors.empty()) << c.name;
  }
}

// --- The profile -------------------------------------------------------------------------

TEST_F(RevolutionExtend, ASphereGeneratorGrownPastItsPolesIsCutAtThePoles)
{
  struct Case
  {
    char const* name;
    Interval oldU;
    Interval newU;
    bool withClipped;
    Interval resultU;
    bool clipped;
  };
  Case const cases[] = {
    {"past both poles", Interval(20.0, 160.0), Interval(-60.0, 240.0), true, Interval(0.0, 180.0), false},
    {"past one pole", Interval(20.0, 160.0), Interval(10.0, 200.0), false, Interval(10.0, 180.0), false},
    // The circle clips itself to a full turn, whose ends both lie at the upper pole; the
    // lower pole is then the only crossing.
    {"past a full turn", Interval(20.0, 160.0), Interval(-100.0, 300.0), true, Interval(0.0, 180.0), true},
    {"short of the poles", Interval(20.0, 160.0), Interval(10.0, 170.0), true, Interval(10.0, 170.0), false},
    // Two crossings on one side of the old middle: the nearer one is kept.
    {"two poles below", Interval(190.0, 350.0), Interval(-5.0, 355.0), false, Interval(180.0, 355.0), false},
    {"two poles above", Interval(10.0, 170.0), Interval(5.0, 365.0), false, Interval(5.0, 180.0), false},
  };
  for (Case const& c : cases)
  {
    Owned<Revolution> surface = Revolve(SphereGenerator(c.oldU));
    IntervalVector2D requested = LimitsOf(surface.get());
    requested.U() = c.newU;
    bool clipped = false;
    Surface* const asSurface = surface.get();
    EXPECT_EQ(asSurface->Extend(requested, false, c.withClipped ? &clipped : nullptr), Error::No_errors) << c.name;
    IntervalVector2D const after = LimitsOf(surface.get());
    ExpectInterval(after.U(), c.resultU, 1e-6, c.name);
    EXPECT_EQ(after.V(), Interval(0.0, 360.0)) << c.name;
    EXPECT_EQ(clipped, c.clipped) << c.name;
    // A valid surface again: the profile meets the axis at most at its ends.
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    EXPECT_TRUE(log_.Texts("error").empty()) << c.name;
    log_.Forget();
  }
}

TEST_F(RevolutionExtend, TheOldRangeIsNeverCut)
{
  // A segment that already crosses the axis at t = 0.25, inside its range [0, 1]: the
  // crossing lies below the old middle, but the cut may not go inside the old range.
  Owned<Revolution> surface =
    Revolve(MakeLine(Vector3D(-1.0, 0.0, 0.0), Vector3D(4.0, 0.0, 4.0), Interval(0.0, 1.0)));
  IntervalVector2D requested = LimitsOf(surface.get());
  requested.U() = Interval(-1.0, 2.0);
  ASSERT_EQ(static_cast<Surface*>(surface.get())->Extend(requested, false, nullptr), Error::No_errors);
  ExpectInterval(LimitsOf(surface.get()).U(), Interval(0.0, 2.0), 1e-12, "kept");
}

TEST_F(RevolutionExtend, AProfileThatCannotBeCutOrMeasuredIsRefusedAfterItGrew)
{
  // An ellipse about the axis point, in the xz plane: angle 0 at (3, 0, 0), +-90 on the axis.
  bool ok = false;
  RQ::Frame const frame(Origin, Vector3D(0.0, 1.0, 0.0), Vector3D(1.0, 0.0, 0.0), &ok);
  ASSERT_TRUE(ok);
  RQ::Ellipse* ellipse = nullptr;
  ASSERT_EQ(RQ::Ellipse::Create(frame, 3.0, 1.5, &ellipse), Error::No_errors);
  ASSERT_EQ(ellipse->Relimit(Interval(-60.0, 60.0)), Error::No_errors);
  Owned<Revolution> oval = Revolve(ellipse);
  ASSERT_EQ(oval->Check_Integrity(0, nullptr), Error::No_errors);
  IntervalVector2D requested = LimitsOf(oval.get());
  requested.U() = Interval(-170.0, 185.0);
  requested.V() = Interval(0.0, 360.0);
  log_.Forget();
  EXPECT_EQ(static_cast<Surface*>(oval.get())->Extend(requested, false, nullptr), Error::Unextendable_surface);
  std::vector<std::string> errors = log_.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Revolution::Extend:  Profile (Ellipse) crosses axis but cannot be relimited due to "
                       "unsupported class!\n");
  EXPECT_EQ(LimitsOf(oval.get()).U(), Interval(-170.0, 185.0));

  // The crossing of a line whose distances cannot be measured has no points to cut at.
  Owned<Revolution> cone =
    Revolve(UnmeasurableLine::Make(Vector3D(1.0, 0.0, 0.0), Vector3D(-1.0, 0.0, 1.0), Interval(0.0, 0.5)));
  requested = LimitsOf(cone.get());
  requested.U() = Interval(0.0, 2.0);
  log_.Forget();
  EXPECT_EQ(static_cast<Surface*>(cone.get())->Extend(requested, false, nullptr), Error::Unextendable_surface);
  errors = log_.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Revolution::Extend:  Profile (Line) crosses axis but no intersections could be found!\n");
  EXPECT_EQ(LimitsOf(cone.get()).U(), Interval(0.0, 2.0));
}

TEST_F(RevolutionExtend, ASharedProfileIsCopiedBeforeItGrows)
{
  // Both surfaces bind the profile; the last one to go deletes it.
  Line* const profile = MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 0.0, 1.0), Interval(0.0, 2.0));
  Owned<Revolution> first = Revolve(profile);
  Owned<Revolution> second = Revolve(profile);
  IntervalVector2D requested = LimitsOf(first.get());
  requested.U() = Interval(-0.5, 3.0);
  ASSERT_EQ(static_cast<Surface*>(first.get())->Extend(requested, false, nullptr), Error::No_errors);
  EXPECT_NE(first->Inquire_Profile(), profile);
  EXPECT_EQ(LimitsOf(first.get()).U(), Interval(-0.5, 3.0));
  EXPECT_EQ(second->Inquire_Profile(), profile);
  EXPECT_EQ(LimitsOf(second.get()).U(), Interval(0.0, 2.0));
  Vector3D P;
  ASSERT_EQ(first->Evaluate(Vector2D(3.0, 90.0), P), Error::No_errors);
  EXPECT_LE(P.Distance(Vector3D(0.0, 4.0, 3.0)), 1e-12);
}

TEST_F(RevolutionExtend, AProfileThatClipsItselfReportsIt)
{
  // A torus generator: its circle cannot grow past a full turn.
  auto torus = [] {
    return Revolve(MakeCircle(Vector3D(3.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), Vector3D(1.0, 0.0, 0.0), 1.0,
                              Interval(0.0, 180.0)));
  };
  Owned<Revolution> clippedTorus = torus();
  IntervalVector2D requested = LimitsOf(clippedTorus.get());
  requested.U() = Interval(-30.0, 400.0);
  bool clipped = false;
  ASSERT_EQ(static_cast<Surface*>(clippedTorus.get())->Extend(requested, false, &clipped), Error::No_errors);
  EXPECT_TRUE(clipped);
  EXPECT_EQ(LimitsOf(clippedTorus.get()).U(), Interval(0.0, 360.0));

  Owned<Revolution> refused = torus();
  log_.Forget();
  EXPECT_EQ(static_cast<Surface*>(refused.get())->Extend(requested, false, nullptr), Error::Unextendable_surface);
  EXPECT_EQ(LimitsOf(refused.get()).U(), Interval(0.0, 180.0));
  std::vector<std::string> const errors = log_.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Circle::Extend:  Limits too large!!\n", 0), 0u);
}

TEST_F(RevolutionExtend, GrowingByTheModelSizeStopsAtTheApexAndAFullTurn)
{
  // A cone's generator short of its apex (0, 0, 1), reached at t = 1; a quarter turn.
  auto cone = [] {
    Owned<Revolution> surface =
      Revolve(MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(-1.0, 0.0, 1.0), Interval(0.0, 0.5)));
    EXPECT_EQ(surface->RelimitV(Interval(0.0, 90.0)), Error::No_errors);
    return surface;
  };
  Owned<Revolution> clippedCone = cone();
  bool clipped = false;
  Surface* asSurface = clippedCone.get();
  ASSERT_EQ(asSurface->Extend(nullptr, nullptr, false, &clipped), Error::No_errors);
  EXPECT_TRUE(clipped);
  IntervalVector2D const after = LimitsOf(asSurface);
  EXPECT_NEAR(after.U().Max(), 1.0, 1e-9);
  EXPECT_LT(after.U().Min(), -100.0);
  EXPECT_EQ(after.V(), Interval(0.0, 360.0));

  Owned<Revolution> refused = cone();
  asSurface = refused.get();
  log_.Forget();
  EXPECT_EQ(asSurface->Extend(nullptr, nullptr, false, nullptr), Error::Unextendable_surface);
  EXPECT_EQ(LimitsOf(asSurface).U(), Interval(0.0, 0.5));
  std::vector<std::string> const errors = log_.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Revolution::Extend:  Limits too large!!\n\tV-Limits = [", 0), 0u);
}

TEST_F(RevolutionExtend, EachKindOfProfileThatCanBeCutStopsAtTheApex)
{
  // The same generator of a cone with its apex (0, 0, 1) at t = 1, as each kind of curve
  // that can be relimited, grown from [0, 0.5] to [0, 3].
  RQ::BSplineCurve* bspline = nullptr;
  ASSERT_EQ(RQ::BSplineCurve::Create(&bspline, 2, 1, false, false, false, 0), Error::No_errors);
  double const knots[] = {0.0, 0.0, 0.5, 0.5};
  for (int k = 0; k < 4; ++k)
    bspline->bsplineData.Assign_Knot(k, 0, knots[k]);
  double const ends[2][3] = {{1.0, 0.0, 0.0}, {0.5, 0.0, 0.5}};
  for (int i = 0; i < 2; ++i)
    bspline->bsplineData.Assign_ControlPoint(i, 0, ends[i]);
  struct Case
  {
    char const* name;
    Curve* profile;
  };
  Case const cases[] = {
    {"line", MakeLine(Vector3D(1.0, 0.0, 0.0), Vector3D(-1.0, 0.0, 1.0), Interval(0.0, 0.5))},
    {"B-spline curve", bspline},
  };
  for (Case const& c : cases)
  {
    Owned<Revolution> surface = Revolve(c.profile);
    ASSERT_EQ(LimitsOf(surface.get()).U(), Interval(0.0, 0.5)) << c.name;
    IntervalVector2D requested = LimitsOf(surface.get());
    requested.U() = Interval(0.0, 3.0);
    ASSERT_EQ(static_cast<Surface*>(surface.get())->Extend(requested, false, nullptr), Error::No_errors) << c.name;
    ExpectInterval(LimitsOf(surface.get()).U(), Interval(0.0, 1.0), 1e-9, c.name);
    Vector3D apex;
    ASSERT_EQ(surface->Evaluate(Vector2D(1.0, 45.0), apex), Error::No_errors) << c.name;
    EXPECT_LE(apex.Distance(Vector3D(0.0, 0.0, 1.0)), 1e-9) << c.name;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
  }
}

// --- The revolution standing for a surface -------------------------------------------------

namespace
{

// The oblique circular cylinder of radius 1 and height 2 whose sections' centres move by
// `shear` in x per unit of height: u in [0, 4] once round (four rational quarter arcs), v
// in [0, 1] up. Its sections are circles about parallel normals, yet it is no surface of
// revolution.
Owned<BSplineSurface> ObliqueCylinder(double shear)
{
  double const w = std::sqrt(0.5);
  double const xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 9; ++i)
    {
      double const weight = i % 2 == 1 ? w : 1.0;
      double const z = 2.0 * j;
      points.insert(points.end(), {weight * (xy[i][0] + shear * z), weight * xy[i][1], weight * z, weight});
    }
  return RQTest::BezierSurface(2, 1, {0, 1, 2, 3, 4}, {0, 1}, points, 4, true);
}

// The distance of Q from a revolution whose profile is a segment and whose angle runs a
// full turn: in the half-plane of Q, from Q to the profile's segment.
double FromSegmentRevolution(Revolution const* surface, Vector3D const& Q)
{
  Vector3D const& p = surface->Inquire_Point();
  Vector3D const& a = surface->Inquire_Axis();
  auto halfPlane = [&](Vector3D const& P) {
    double t = 0.0;
    Vector3D foot;
    double const rho = Vector3D::ProjectPoint(p, a, P, &foot, &t);
    return Vector2D(rho, t);
  };
  Interval range = Interval::Invalid();
  EXPECT_EQ(surface->Inquire_Profile()->Inquire_Limits(range), Error::No_errors);
  Vector3D P0, P1;
  EXPECT_EQ(surface->Inquire_Profile()->Evaluate(range.Min(), P0), Error::No_errors);
  EXPECT_EQ(surface->Inquire_Profile()->Evaluate(range.Max(), P1), Error::No_errors);
  Vector2D const a2 = halfPlane(P0), b2 = halfPlane(P1), q2 = halfPlane(Q);
  double const dx = b2.U() - a2.U(), dy = b2.V() - a2.V();
  double f = ((q2.U() - a2.U()) * dx + (q2.V() - a2.V()) * dy) / (dx * dx + dy * dy);
  f = std::min(1.0, std::max(0.0, f));
  return std::hypot(q2.U() - a2.U() - f * dx, q2.V() - a2.V() - f * dy);
}

class RevolutionFromSurface : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  RQTest::RecordingErrorHandler log_;
};

} // namespace

TEST_F(RevolutionFromSurface, ARevolutionIsRecoveredWithItsProfileAtTheFirstAngle)
{
  struct Case
  {
    char const* name;
    Interval angles;
    bool approximate; // the angle of the copy starts at the first angle
    // Whether the copy's angle is exactly the span: samples on the copy's seam may come
    // back a full turn on, and the span then widens to the full turn.
    bool exactSpan;
  };
  Case const cases[] = {
    // Narrower than half a turn, so that the angle the samples span is not widened to a
    // full turn.
    {"from angle 0", Interval(0.0, 150.0), false, true},
    {"from angle 30", Interval(30.0, 150.0), true, false},
  };
  for (Case const& c : cases)
  {
    Vector3D const side = UnitAxis().Perpendicular();
    Owned<Revolution> cone = Revolve(MakeLine(Along(AxisPoint, side, 2.0), Along(Along(Origin, UnitAxis(), 3.0), side, 1.0),
                                              Interval(0.0, 1.0)),
                                     AxisPoint, UnitAxis());
    ASSERT_EQ(cone->RelimitV(c.angles), Error::No_errors);
    Revolution* made = nullptr;
    bool approximate = !c.approximate;
    double deviation = -1.0;
    ASSERT_EQ(Revolution::Create_From_Surface(cone.get(), 1e-6, &made, &approximate, &deviation), Error::No_errors)
      << c.name;
    ASSERT_NE(made, nullptr) << c.name;
    Owned<Revolution> copy(made);
    EXPECT_EQ(approximate, c.approximate) << c.name;
    EXPECT_LE(deviation, 1e-6) << c.name;
    EXPECT_GE(deviation, 0.0) << c.name;
    EXPECT_NEAR(copy->Inquire_Axis().DotProduct(UnitAxis()), 1.0, 1e-12) << c.name;
    EXPECT_LE(FromAxis(copy->Inquire_Point()), 1e-7) << c.name;
    // Its own profile, the cone's at its first angle, and the angle it spans.
    EXPECT_NE(copy->Inquire_Profile(), cone->Inquire_Profile()) << c.name;
    if (c.exactSpan)
      ExpectInterval(copy->Inquire_IntervalV(), Interval(0.0, c.angles.Width()), 1e-6, c.name);
    else
      EXPECT_TRUE(copy->Inquire_IntervalV().ContainsInterval(Interval(0.0, c.angles.Width()), 1e-6)) << c.name;
    for (double u : {0.0, 0.4, 1.0})
      for (double v : {0.0, 60.0, 120.0})
      {
        Vector3D P, Q;
        ASSERT_EQ(copy->Evaluate(Vector2D(u, v), P), Error::No_errors);
        ASSERT_EQ(cone->Evaluate(Vector2D(u, c.angles.Min() + v), Q), Error::No_errors);
        EXPECT_LE(P.Distance(Q), 1e-9) << c.name << " at " << u << ", " << v;
      }
    EXPECT_FALSE(cone->Inquire_Bound()) << c.name;
  }
}

TEST_F(RevolutionFromSurface, ACylinderBecomesARevolutionOfItsFirstRuling)
{
  bool ok = false;
  RQ::Frame const frame(AxisPoint, UnitAxis(), &ok);
  ASSERT_TRUE(ok);
  RQ::Cylinder* cylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(frame, 1.5, &cylinder), Error::No_errors);
  Owned<RQ::Cylinder> owned(cylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(-2.0, 4.0))), Error::No_errors);
  Revolution* made = nullptr;
  bool approximate = false;
  double deviation = -1.0;
  ASSERT_EQ(Revolution::Create_From_Surface(cylinder, 1e-6, &made, &approximate, &deviation), Error::No_errors);
  ASSERT_NE(made, nullptr);
  Owned<Revolution> copy(made);
  // The cylinder's angle is its u, the revolution's v: the parameters name other points.
  EXPECT_TRUE(approximate);
  EXPECT_LE(deviation, 1e-6);
  EXPECT_EQ(copy->Inquire_IntervalV(), Interval(0.0, 360.0));
  ExpectInterval(LimitsOf(copy.get()).U(), Interval(-2.0, 4.0), 1e-9, "ruling");
  for (double u : {0.0, 100.0, 250.0})
    for (double v : {-2.0, 1.0, 4.0})
    {
      Vector3D P, Q;
      ASSERT_EQ(cylinder->Evaluate(Vector2D(u, v), P), Error::No_errors);
      ASSERT_EQ(copy->Evaluate(Vector2D(v, u), Q), Error::No_errors);
      EXPECT_LE(P.Distance(Q), 1e-9) << u << ", " << v;
    }
}

TEST_F(RevolutionFromSurface, ASurfaceTooFarFromItsRevolutionIsRefusedUnlessNoToleranceIsGiven)
{
  Owned<BSplineSurface> oblique = ObliqueCylinder(0.1);
  Revolution* made = nullptr;
  bool approximate = true;
  double deviation = -1.0;
  EXPECT_EQ(Revolution::Create_From_Surface(oblique.get(), 1e-3, &made, &approximate, &deviation), Error::Too_complex);
  EXPECT_EQ(made, nullptr);
  EXPECT_FALSE(approximate);
  EXPECT_GT(deviation, 1e-3);

  // A surface without two coaxial circles has no revolution at all.
  Owned<BSplineSurface> dome(RQTest::NewDome());
  EXPECT_EQ(Revolution::Create_From_Surface(dome.get(), 1e-6, &made, &approximate, &deviation), Error::Too_complex);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(deviation, 0.0);

  // Without a tolerance the revolution is handed out with the largest distance of the
  // samples, an 11 x 11 grid of the surface's parameters.
  ASSERT_EQ(Revolution::Create_From_Surface(oblique.get(), 0.0, &made, &approximate, &deviation), Error::No_errors);
  ASSERT_NE(made, nullptr);
  Owned<Revolution> copy(made);
  EXPECT_NEAR(copy->Inquire_Axis().Z(), 1.0, 1e-12);
  double largest = 0.0;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
    {
      Vector3D Q;
      ASSERT_EQ(oblique->Evaluate(Vector2D(0.4 * i, 0.1 * j), Q), Error::No_errors);
      largest = std::max(largest, FromSegmentRevolution(copy.get(), Q));
    }
  EXPECT_GT(largest, 0.05);
  EXPECT_NEAR(deviation, largest, 1e-6);
  EXPECT_FALSE(approximate);
}
