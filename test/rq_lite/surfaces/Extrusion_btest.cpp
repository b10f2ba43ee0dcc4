// Extrusion surfaces: evaluation against OpenCASCADE's linear extrusion, limits and
// periodicity, relimiting and the sweep vector, transforms, the extent box, the limits
// reaching a box, the isoparameter curves, the exact B-spline form with its parameter maps
// and the parameter-space curves carried onto it, extension, the integrity check, copies
// and the native record.
#include "rq/surfaces/Extrusion.h"

#include <gtest/gtest.h>

#include <Geom_Circle.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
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
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Circle;
using RQ::Curve;
using RQ::Error;
using RQ::Extrusion;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Line;
using RQ::TransformMatrix;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

double const pi = 3.14159265358979323846;
// Radians per degree: circle parameters here are in degrees, those of OpenCASCADE in radians.
double const k = pi / 180.0;

// With a tolerance of 0.0 this demands that the two points coincide exactly.
void ExpectNear(Vector3D const& a, Vector3D const& b, double tol)
{
  EXPECT_LE(a.Distance(b), tol) << a.ToCharString().ConstData() << " vs " << b.ToCharString().ConstData();
}

Vector3D Of(gp_Pnt const& p)
{
  return Vector3D(p.X(), p.Y(), p.Z());
}

Vector3D Of(gp_Vec const& v)
{
  return Vector3D(v.X(), v.Y(), v.Z());
}

// The start vector gives the direction of angle zero, from which the profile's parameter counts in
// degrees.
Owned<Circle> MakeCircle(Vector3D const& centre, Vector3D const& normal, Vector3D const& start, double radius)
{
  Circle* circle = nullptr;
  EXPECT_EQ(Circle::Create(centre, normal, start, radius, &circle), Error::No_errors);
  return Owned<Circle>(circle);
}

// A cubic Bezier profile through the given control points over [t0, t1].
Owned<BSplineCurve> MakeCubic(std::vector<Vector3D> const& points, double t0, double t1)
{
  BSplineCurve* curve = nullptr;
  EXPECT_EQ(BSplineCurve::Create_Bezier(&curve, 2, 3, 3, false, false), Error::No_errors);
  // The two knots set the parameter range of the single piece: over [2, 6], the parameter 3.5 lies
  // at 0.375 of the piece. The loop below reads four points, so the vector must hold at least that
  // many.
  curve->bsplineData.Assign_Knot(0, 0, t0);
  curve->bsplineData.Assign_Knot(1, 0, t1);
  for (int i = 0; i < 4; ++i)
  {
    double const stored[3] = {points[i].X(), points[i].Y(), points[i].Z()};
    curve->bsplineData.Assign_ControlPoint(i, 0, stored);
  }
  return Owned<BSplineCurve>(curve);
}

// A surface that owns its profile from now on (its binding reference deletes it).
template<class T>
Owned<Extrusion> Sweep(Owned<T> profile, Vector3D const& axis)
{
  Extrusion* surface = nullptr;
  EXPECT_EQ(Extrusion::Create(profile.get(), axis, &surface), Error::No_errors);
  // The release has to follow Create, which still needs the pointer. Without it both the Owned and
  // the surface's reference would delete the profile.
  profile.release();
  return Owned<Extrusion>(surface);
}

Owned<Extrusion> SweptLine(Vector3D const& axis)
{
  // The point at (u, v) is (u, 0, 0) + v * axis, which makes the expected values in the tests easy
  // to work out by hand.
  return Sweep(RQTest::MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1)), axis);
}

IntervalVector2D Limits(RQ::Surface const& surface)
{
  // Starting from an invalid interval pair keeps an Inquire_Limits that sets nothing from passing
  // for a real answer. Index 0 is U and index 1 is V.
  IntervalVector2D limits = IntervalVector2D::Invalid();
  EXPECT_EQ(surface.Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// The ends are compared exactly, so limits have to be handed through without any arithmetic that
// rounds.
void ExpectLimits(RQ::Surface const& surface, Interval const& u, Interval const& v)
{
  IntervalVector2D const limits = Limits(surface);
  EXPECT_EQ(limits[0], u);
  EXPECT_EQ(limits[1], v);
}

void ExpectBox(IntervalVector3D const& box, Vector3D const& lo, Vector3D const& hi, double tol)
{
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_NEAR(box[i].Min(), lo[i], tol) << "axis " << i;
    EXPECT_NEAR(box[i].Max(), hi[i], tol) << "axis " << i;
  }
}

} // namespace

class ExtrusionSurface : public testing::Test
{
protected:
  // Runs before each test, so none depends on another having installed the services.
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(ExtrusionSurface, IdentityAndNewSurfaceSpansTheProfileAndItsMove)
{
  Vector3D const a(0.5, -1.0, 2.0);
  auto surface = SweptLine(a);
  EXPECT_STREQ(Extrusion::Static_ClassID().Inquire_Description(), "Extrusion");
  EXPECT_TRUE(Extrusion::Static_ClassID().Inquire_ParentClassID() == RQ::Surface::Static_ClassID());
  EXPECT_STREQ(surface->Inquire_Description(), "Linear Extrusion Surface");
  // The downcast starts from the base class pointer and must come back to the same object.
  EXPECT_EQ(Extrusion::Downcast(static_cast<RQ::Object*>(surface.get())), surface.get());
  IntervalVector2D const limits = Limits(*surface);
  EXPECT_EQ(limits[0], Interval(0, 1));
  EXPECT_EQ(limits[1], Interval(0, 1));
  // The sweep vector is kept with its length: v = 1 is the profile moved by a.
  EXPECT_EQ(surface->Inquire_Axis()[2], 2.0);
  Vector3D S;
  ASSERT_EQ(surface->Evaluate(Vector2D(0.25, 0.0), S), Error::No_errors);
  ExpectNear(S, Vector3D(0.25, 0, 0), 0.0);
  // (0.25, 0, 0) plus the whole vector (0.5, -1, 2) gives (0.75, -1, 2).
  ASSERT_EQ(surface->Evaluate(Vector2D(0.25, 1.0), S), Error::No_errors);
  ExpectNear(S, Vector3D(0.75, -1.0, 2.0), 1e-15);
}

TEST_F(ExtrusionSurface, PointsAndPartialsMatchOpenCascadeLinearExtrusionOfACircle)
{
  Vector3D const centre(1, 2, -1), normal(0, 0.6, 0.8), start(1, 0, 0);
  double const radius = 3.0;
  Vector3D const a(0.3, -2.0, 1.5);
  auto surface = Sweep(MakeCircle(centre, normal, start, radius), a);

  gp_Ax2 const frame(gp_Pnt(1, 2, -1), gp_Dir(0, 0.6, 0.8), gp_Dir(1, 0, 0));
  Handle(Geom_Circle) circle = new Geom_Circle(frame, radius);
  // gp_Dir normalises its vector, so the length is kept apart to convert v and its derivative
  // between the two surfaces.
  double const length = a.Magnitude();
  Handle(Geom_SurfaceOfLinearExtrusion) occ =
    new Geom_SurfaceOfLinearExtrusion(circle, gp_Dir(a.X() / length, a.Y() / length, a.Z() / length));

  // u in degrees, v in multiples of a; the other surface runs in radians and lengths.
  Vector2D const samples[] = {{0, 0}, {37.5, 0.25}, {200, -1.5}, {359, 3}};
  // The v values -1.5 and 3 lie outside the new surface's interval [0, 1]: evaluation follows the
  // sweep on without clamping to the limits.
  for (Vector2D const& uv : samples)
  {
    SCOPED_TRACE(uv.ToCharString().ConstData());
    gp_Pnt P;
    gp_Vec U, V, UU, VV, UV;
    // The length of a is about 2.518, so v = 0.25 is a distance of about 0.63 along the unit
    // direction.
    occ->D2(uv.U() * k, uv.V() * length, P, U, V, UU, VV, UV);
    Vector3D S, Su, Sv, Suu, Suv, Svv;
    ASSERT_EQ(surface->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
    ExpectNear(S, Of(P), 1e-12);
    Vector3D dU = Of(U), dV = Of(V), dUU = Of(UU);
    // Chain rule: each derivative by u brings in one factor k, hence k squared for the second, and
    // the derivative by v brings in the length.
    dU *= k;
    dV *= length;
    dUU *= k * k;
    ExpectNear(Su, dU, 1e-12);
    ExpectNear(Sv, dV, 1e-12);
    ExpectNear(Suu, dUU, 1e-12);
    // The surface is linear in v with the same vector for all u, so the mixed and the second v
    // derivative are exactly zero.
    EXPECT_EQ(Suv.Magnitude(), 0.0);
    EXPECT_EQ(Svv.Magnitude(), 0.0);

    Vector3D P1, P1u, P1v, P0;
    ASSERT_EQ(surface->Evaluate_Partials(uv, P1, P1u, P1v), Error::No_errors);
    ASSERT_EQ(surface->Evaluate(uv, P0), Error::No_errors);
    // The three evaluation methods must agree to the last bit, so a caller may choose by the
    // derivatives needed without the point shifting.
    ExpectNear(P1, S, 0.0);
    ExpectNear(P0, S, 0.0);
    ExpectNear(P1u, Su, 0.0);
    ExpectNear(P1v, a, 0.0);
  }
}

TEST_F(ExtrusionSurface, PeriodicInUAsTheProfileNeverInV)
{
  auto closed = Sweep(MakeCircle(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0), Vector3D(0, 0, 1));
  auto open = SweptLine(Vector3D(0, 0, 1));
  // The start value is neither of the expected answers, so it shows whether the call wrote its
  // output.
  Interval period(-5, 5);
  EXPECT_TRUE(closed->Inquire_Periodic(0, &period));
  EXPECT_EQ(period, Interval(0, 360));
  EXPECT_FALSE(open->Inquire_Periodic(0, nullptr));
  for (Extrusion const* surface : {closed.get(), open.get()})
  {
    // For a direction that is not periodic the call still writes its output, setting it to the
    // invalid interval; a null output is accepted too.
    period = Interval(-5, 5);
    EXPECT_FALSE(surface->Inquire_Periodic(1, &period));
    EXPECT_EQ(period, Interval::Invalid());
    EXPECT_FALSE(surface->Inquire_Periodic(1, nullptr));
  }
  // U: the profile's discontinuities; V: the surface default (its two ends).
  RQ::Array<double> parameters;
  // Direction 1 is V, which runs over [0, 1] on a new surface, so the two parameters reported are
  // 0 and 1.
  closed->Inquire_Discontinuities(1, parameters, nullptr);
  ASSERT_EQ(parameters.Size(), 2);
  EXPECT_EQ(parameters[0], 0.0);
  EXPECT_EQ(parameters[1], 1.0);
}

TEST_F(ExtrusionSurface, RelimitVAndAssignAxisTakeAnyValueAndDropTheBox)
{
  auto surface = SweptLine(Vector3D(0, 0, 1));
  IntervalVector3D box;
  // Asking for the box first gives the surface one to drop. Otherwise the later checks could not
  // tell a fresh box from a stale one.
  ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  ExpectBox(box, Vector3D(0, 0, 0), Vector3D(1, 0, 1), 1e-15);

  struct Case
  {
    char const* name;
    Interval v;
    Vector3D lo, hi;
  };
  Case const cases[] = {
    {"a single value", Interval(5, 5), Vector3D(0, 0, 5), Vector3D(1, 0, 5)},
    {"negative", Interval(-3, -1), Vector3D(0, 0, -3), Vector3D(1, 0, -1)},
    {"wide", Interval(-1000, 2500), Vector3D(0, 0, -1000), Vector3D(1, 0, 2500)},
  };
  // The cases run on the same surface, so each begins with the box of the case before. The points
  // are (u, 0, v), so the z extent is the V interval itself, even when that is a single value.
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(surface->RelimitV(c.v), Error::No_errors);
    EXPECT_EQ(Limits(*surface)[1], c.v);
    ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
    ExpectBox(box, c.lo, c.hi, 1e-12);
  }
  ASSERT_EQ(surface->RelimitV(Interval(0, 1)), Error::No_errors);
  ASSERT_EQ(surface->Assign_Axis(Vector3D(0, -4, 0)), Error::No_errors);
  EXPECT_EQ(surface->Inquire_Axis()[1], -4.0);
  ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  // The vector now points down the y axis: v = 1 lies at y = -4, so the moved end supplies the low
  // corner and the profile the high one.
  ExpectBox(box, Vector3D(0, -4, 0), Vector3D(1, 0, 0), 1e-15);
}

// For a fixed u the surface is a straight segment between its two end curves, and a box that holds
// both ends holds the segment. That is why the end curves are enough.
TEST_F(ExtrusionSurface, ExtentBoxIsTheUnionOfTheBoxesOfTheEndCurves)
{
  struct Case
  {
    char const* name;
    Vector3D axis;
    Interval v;
    Vector3D lo, hi;
  };
  Case const cases[] = {
    {"up", Vector3D(0, 0, 3), Interval(0, 1), Vector3D(-1, -1, 0), Vector3D(1, 1, 3)},
    // Sideways the end circles overlap: the box spans both.
    {"sideways", Vector3D(1, 0, 0), Interval(-0.5, 2), Vector3D(-1.5, -1, 0), Vector3D(3, 1, 0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto surface = Sweep(MakeCircle(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 1.0), c.axis);
    ASSERT_EQ(surface->RelimitV(c.v), Error::No_errors);
    IntervalVector3D box;
    ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
    // In the sideways case the end circles are centred at x = -0.5 and x = 2 with radius 1, so x
    // runs from -1.5 to 3 while z stays flat at 0.
    ExpectBox(box, c.lo, c.hi, 1e-9);
  }
}

TEST_F(ExtrusionSurface, AChangeOfTheProfileDropsTheBox)
{
  auto surface = SweptLine(Vector3D(0, 0, 1));
  IntervalVector3D box;
  ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  Line* const profile = Line::Downcast(surface->Inquire_Profile());
  ASSERT_NE(profile, nullptr);
  // The profile is changed directly and not through the surface, so the surface has to find out by
  // itself that its box no longer holds.
  ASSERT_EQ(profile->Relimit(Interval(-2, 3)), Error::No_errors);
  ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  ExpectBox(box, Vector3D(-2, 0, 0), Vector3D(3, 0, 1), 1e-15);
  // The U limits are the profile's own limits, so they follow the change without any call on the
  // surface.
  EXPECT_EQ(Limits(*surface)[0], Interval(-2, 3));
}

TEST_F(ExtrusionSurface, EveryTransformMovesTheSweepVectorByItsLinearPart)
{
  struct Case
  {
    char const* name;
    TransformMatrix matrix;
    Vector3D axis;
  };
  // All cases start from the vector (0, 2, 3). The quarter turn about z takes its (0, 2) part to
  // (-2, 0), the mirror flips y, and the translation leaves it alone.
  Case const cases[] = {
    // (1, 1, 2) about a point off the origin: only the linear part acts on the vector.
    {"non-uniform scale", TransformMatrix::NonUniformScale(2, Vector3D(0, 0, 1), Vector3D(3, 1, 4)), Vector3D(0, 2, 6)},
    {"mirror", TransformMatrix::Reflection(Vector3D(0, 1, 0), Vector3D(0, 5, 0)), Vector3D(0, -2, 3)},
    {"translation", TransformMatrix::Translation(Vector3D(7, 8, 9)), Vector3D(0, 2, 3)},
    {"rotation", TransformMatrix::Rotation(90, Vector3D(0, 0, 1), Vector3D(5, 5, 5)), Vector3D(-2, 0, 3)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto surface = Sweep(RQTest::MakeLine(Vector3D(1, 0, 0), Vector3D(1, 1, 0), Interval(0, 2)), Vector3D(0, 2, 3));
    std::vector<Vector3D> before;
    Vector2D const samples[] = {{0, 0}, {1.5, 0.5}, {2, 1}};
    for (Vector2D const& uv : samples)
    {
      Vector3D S;
      surface->Evaluate(uv, S);
      // The expected points are moved here, before the surface is. For the mirror at y = 5, the
      // point at (2, 1) is (3, 4, 3) and goes to (3, 6, 3).
      c.matrix.Transform_Point3D(S);
      before.push_back(S);
    }
    IntervalVector3D box;
    // This box is made only so that the transform has one to invalidate.
    ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
    ASSERT_EQ(surface->Apply_Transform(c.matrix), Error::No_errors);
    ExpectNear(surface->Inquire_Axis(), c.axis, 1e-14);
    // The profile moves with the surface: every point follows the matrix.
    for (int i = 0; i < 3; ++i)
    {
      Vector3D S;
      surface->Evaluate(samples[i], S);
      ExpectNear(S, before[i], 1e-13);
    }
    // The box was dropped and is made again from the moved surface.
    ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
    // This tests containment only: a box larger than needed would pass, one left at the old place
    // would not.
    for (Vector3D const& p : before)
      EXPECT_TRUE(box.ContainsPoint(p, 1e-12));
  }
}

TEST_F(ExtrusionSurface, LimitsSpanningABoxAreDotProductsWithTheSweepVector)
{
  // The margin that widens the expected interval at both ends, scaled by the length of the sweep
  // vector.
  double const d = 100 * RQ::Tolerance::LargeSamePoint_;
  IntervalVector3D const box(Vector3D(-1, -1, 10), Vector3D(1, 1, 20));
  struct Case
  {
    char const* name;
    Vector3D axis;
    Interval v;
  };
  // In the slanted case the profile's top, at z = 3, reaches the box first, at 10 - 3 = 7, while
  // its bottom, at z = 0, leaves last, at 20.
  Case const cases[] = {
    // A unit vector: the multiples of a that reach the box.
    {"unit", Vector3D(0, 0, 1), Interval(10 - d, 20 + d)},
    // Length 2: the multiples that reach the box are [5, 10]; the dot products are four
    // times those.
    {"length 2", Vector3D(0, 0, 2), Interval(2 * (10 - d), 2 * (20 + d))},
    // The profile's own slab is taken off: it spans z in [0, 3] along (0, 0, 1).
    {"slanted profile", Vector3D(0, 0, 1), Interval(10 - d - 3, 20 + d)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D const direction = std::string(c.name) == "slanted profile" ? Vector3D(1, 0, 3) : Vector3D(1, 0, 0);
    auto surface = Sweep(RQTest::MakeLine(Vector3D(0, 0, 0), direction, Interval(0, 1)), c.axis);
    IntervalVector2D limits = IntervalVector2D::Invalid();
    ASSERT_EQ(surface->Compute_LimitsSpanningExtentBox(box, limits), Error::No_errors);
    // U is not cut to the box: it stays the whole range of the profile.
    EXPECT_EQ(limits[0], Interval(0, 1));
    EXPECT_NEAR(limits[1].Min(), c.v.Min(), 1e-12);
    EXPECT_NEAR(limits[1].Max(), c.v.Max(), 1e-12);
  }
}

TEST_F(ExtrusionSurface, IsoparameterCurvesRunAlongTheVectorAndAlongTheMovedProfile)
{
  Vector3D const a(0.5, 1.0, -2.0);
  auto surface = Sweep(MakeCubic({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, 2.0, 6.0), a);
  ASSERT_EQ(surface->RelimitV(Interval(-1, 3)), Error::No_errors);

  // u held: a line whose parameter is v, over the range given or V.
  struct Case
  {
    char const* name;
    Interval const* range;
    Interval expected;
  };
  Interval const given(0.5, 1.5);
  Case const cases[] = {{"V of the surface", nullptr, Interval(-1, 3)}, {"range given", &given, given}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Curve* curve = nullptr;
    double deviation = -1;
    // Direction 0 holds u at 3.5 and lets v run. The result must be a Line, for which no
    // approximation is needed, hence a deviation of exactly zero.
    ASSERT_EQ(surface->Internal_Create_CurveFromIsoparameter(3.5, 0, c.range, 0.0, &curve, &deviation),
              Error::No_errors);
    Owned<Curve> owned(curve);
    ASSERT_NE(Line::Downcast(curve), nullptr);
    EXPECT_EQ(deviation, 0.0);
    Interval limits = Interval::Invalid();
    curve->Inquire_Limits(limits);
    EXPECT_EQ(limits, c.expected);
    // The same three values are used in both cases, so -1 and 3 lie outside the given range [0.5,
    // 1.5]. The line's parameter therefore has to be v itself and not a rescaled one.
    for (double v : {-1.0, 0.75, 3.0})
    {
      Vector3D C, S;
      curve->Evaluate(v, C);
      surface->Evaluate(Vector2D(3.5, v), S);
      ExpectNear(C, S, 1e-13);
    }
  }

  // v held: the whole profile moved by v a, its parameter u.
  Curve* curve = nullptr;
  double deviation = -1;
  // Direction 1 holds v at 2.5, so the curve is the profile moved by 2.5 * a = (1.25, 2.5, -5).
  ASSERT_EQ(surface->Internal_Create_CurveFromIsoparameter(2.5, 1, nullptr, 1e-6, &curve, &deviation),
            Error::No_errors);
  Owned<Curve> owned(curve);
  ASSERT_NE(curve, nullptr);
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  // The limits are the profile's knots 2 and 6: the moved curve keeps the parameter u.
  EXPECT_EQ(limits, Interval(2, 6));
  for (double u : {2.0, 3.3, 6.0})
  {
    Vector3D C, S;
    curve->Evaluate(u, C);
    surface->Evaluate(Vector2D(u, 2.5), S);
    ExpectNear(C, S, 1e-13);
  }
}

namespace
{

struct FormCase
{
  char const* name;
  // A function and not a finished curve, because Sweep hands the profile over to the surface and
  // each test needs a new one.
  Owned<Curve> (*profile)();
  bool approximate;
  int degreeU;
};

Owned<Curve> LineProfile()
{
  // Release and rewrap turn the owner of a Line into an owner of its base class Curve.
  return Owned<Curve>(RQTest::MakeLine(Vector3D(1, 0, 0), Vector3D(0, 1, 1), Interval(-2, 2)).release());
}

Owned<Curve> ArcProfile()
{
  auto circle = MakeCircle(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), 2.0);
  // The arc is 230 degrees wide and starts below zero, so its parameters differ clearly from the
  // [0, 1] of its form.
  EXPECT_EQ(circle->Relimit(Interval(-30, 200)), Error::No_errors);
  return Owned<Curve>(circle.release());
}

Owned<Curve> CubicProfile()
{
  return Owned<Curve>(MakeCubic({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, 0.0, 1.0).release());
}

} // namespace

class ExtrusionForm : public testing::TestWithParam<FormCase const*>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_P(ExtrusionForm, AgreesWithTheSurfaceThroughTheParameterMaps)
{
  FormCase const& c = *GetParam();
  Vector3D const a(0.25, -1.0, 2.0);
  auto surface = Sweep(c.profile(), a);
  ASSERT_EQ(surface->RelimitV(Interval(-0.5, 2.0)), Error::No_errors);
  IntervalVector2D const whole = Limits(*surface);
  // Cuts only the lower quarter off U, but V at both ends. For the arc this leaves U from 27.5 to
  // 200 degrees.
  IntervalVector2D const part(Interval(whole[0].Min() + 0.25 * whole[0].Width(), whole[0].Max()), Interval(0.5, 1.0));
  for (IntervalVector2D const* limits : {static_cast<IntervalVector2D const*>(nullptr), &part})
  {
    SCOPED_TRACE(limits ? "over limits" : "whole surface");
    BSplineSurface* form = nullptr;
    // Starts at the opposite of the expected value, so the call must set it.
    bool approximate = !c.approximate;
    double deviation = -1;
    ASSERT_EQ(surface->Create_BSpline(limits, 1e-8, &form, &approximate, &deviation), Error::No_errors);
    Owned<BSplineSurface> owned(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(approximate, c.approximate);
    // Zero for the arc too, although its flag is true: the shape is exact and only the parameter u
    // runs differently on the form.
    EXPECT_EQ(deviation, 0.0);
    RQ::BSpline const& data = form->bsplineData;
    EXPECT_TRUE(data.bezierForm);
    EXPECT_EQ(data.degree[0], c.degreeU);
    // Degree one with two knots is all a straight sweep needs, and it is what lets v carry over
    // unchanged.
    EXPECT_EQ(data.degree[1], 1);
    // The form's v is the surface's v: its two v knots are the V ends.
    Interval const& V = limits ? (*limits)[1] : whole[1];
    ASSERT_EQ(data.numKnots[1], 2);
    EXPECT_EQ(data.Inquire_Knot(0, 1), V.Min());
    EXPECT_EQ(data.Inquire_Knot(1, 1), V.Max());
    Interval const& U = limits ? (*limits)[0] : whole[0];
    // The 5 by 4 grid includes the corners and edges, where a map or form that is off at its ends
    // would show.
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 3; ++j)
      {
        Vector2D const uv(U.Min() + i * U.Width() / 4, V.Min() + j * V.Width() / 3);
        Vector2D st = surface->Parameter_Compute_BSplineSurfaceParameter(uv);
        EXPECT_EQ(st.V(), uv.V());
        // The surface's maps belong to its whole form; an arc's form made over part of U
        // runs over [0, 1] on that part.
        if (limits && c.approximate)
          st.U() = RQ::Ellipse::Parameter_Compute_BSplineCurveParameter(U, uv.U());
        // The static map of Ellipse needs only the range, so it can serve the arc's form over part
        // of U as well.
        Vector3D S, F;
        ASSERT_EQ(surface->Evaluate(uv, S), Error::No_errors);
        ASSERT_EQ(form->Evaluate(st, F), Error::No_errors);
        // The arc's own map to its form is good to a few 1e-11.
        ExpectNear(F, S, 1e-10);
        if (limits)
          continue;
        // The two maps undo each other.
        Vector2D const back = surface->BSplineSurfaceParameter_Compute_Parameter(st);
        // The tolerance grows with the size of u: at 200 degrees it is 2e-8, while below 1 it
        // stays at 1e-10.
        EXPECT_NEAR(back.U(), uv.U(), 1e-10 * std::max(1.0, std::fabs(uv.U())));
        EXPECT_EQ(back.V(), uv.V());
      }
  }
}

// The test parameters are pointers to these constants, which live as long as the program. The arc
// alone expects the flag set, with the degree 2 of a rational quadratic; the line and the cubic
// keep their own degree and parameter.
FormCase const lineCase{"line", &LineProfile, false, 1};
FormCase const arcCase{"arc", &ArcProfile, true, 2};
FormCase const cubicCase{"cubic", &CubicProfile, false, 3};

INSTANTIATE_TEST_SUITE_P(Profiles, ExtrusionForm, testing::Values(&lineCase, &arcCase, &cubicCase),
                         [](testing::TestParamInfo<FormCase const*> const& info) {
                           // The name becomes part of the test's name, for which gtest takes only
                           // letters, digits and underscores.
                           return std::string(info.param->name);
                         });

TEST_F(ExtrusionSurface, TheArcFormMapsUButKeepsV)
{
  auto surface = Sweep(ArcProfile(), Vector3D(0, 0, 1));
  // The arc's form runs over [0, 1] from its start angle to its end angle, not linearly
  // in between; v is the same in both.
  EXPECT_NEAR(surface->Parameter_Compute_BSplineSurfaceParameter(Vector2D(-30, 0)).U(), 0, 1e-12);
  EXPECT_NEAR(surface->Parameter_Compute_BSplineSurfaceParameter(Vector2D(200, 0)).U(), 1, 1e-12);
  Vector2D const middle = surface->Parameter_Compute_BSplineSurfaceParameter(Vector2D(60, 0.5));
  EXPECT_GT(middle.U(), 0.0);
  EXPECT_LT(middle.U(), 1.0);
  // 60 degrees is 90 of the 230 degrees into the arc, so a linear map would give about 0.3913. The
  // arc's midpoint, 85 degrees, could not show the difference, because by symmetry it maps to 0.5
  // either way.
  EXPECT_GT(std::fabs(middle.U() - 90.0 / 230.0), 1e-4);
  EXPECT_EQ(middle.V(), 0.5);
}

TEST_F(ExtrusionSurface, ALinearParameterSpaceCurveIsCarriedOntoTheFormAtDegreeThree)
{
  // The curves on the surfaces bind them: the surfaces are held the same way and go last.
  Extrusion* const surface = Sweep(ArcProfile(), Vector3D(0.5, 0, 3)).release();
  // Locals are destroyed in reverse order, so the curves declared further down go before the
  // surfaces they bind. The same order is needed for the form and the plane below.
  RQ::BindingEntityReference<RQ::Surface> holdSurface(surface);
  BSplineSurface* form = nullptr;
  bool approximate = false;
  double deviation = 0;
  ASSERT_EQ(surface->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::No_errors);
  RQ::BindingEntityReference<RQ::Surface> holdForm(form);
  RQ::PSpaceCurve* curve = nullptr;
  // The curve is a straight line in the surface's (u, v): halfway along it stands at (70, 0.5).
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(surface, Vector2D(-10, 0.1), Vector2D(150, 0.9), &curve),
            Error::No_errors);
  Owned<RQ::PSpaceCurve> ownedCurve(curve);
  // The pointer is only borrowed from the curve, so it gets no owner here.
  BSplineCurve const* const linear = curve->Inquire_PSpaceBSplineCurve(surface);
  ASSERT_NE(linear, nullptr);
  ASSERT_EQ(linear->bsplineData.degree[0], 1);

  double const tol = 1e-7;
  RQ::PSpaceCurve* mapped = nullptr;
  // The map of u is not linear on an arc, so the straight line becomes a bent one in the form's
  // parameters. That is why the result has degree 3 and is made to a tolerance.
  ASSERT_EQ(surface->Map_PSpaceCurve_To_BSplineSurface(form, curve, tol, &mapped), Error::No_errors);
  Owned<RQ::PSpaceCurve> ownedMapped(mapped);
  ASSERT_NE(mapped, nullptr);
  BSplineCurve const* const onForm = mapped->Inquire_PSpaceBSplineCurve(form);
  ASSERT_NE(onForm, nullptr);
  EXPECT_EQ(onForm->bsplineData.degree[0], 3);
  Interval limits = Interval::Invalid();
  onForm->Inquire_Limits(limits);
  // The mapped curve keeps the parameter range [0, 1] of the old one, which lets the loop at the
  // end compare both at the same t.
  EXPECT_EQ(limits, Interval(0, 1));
  // A curve of another surface has no parameter-space curve here: nothing is made.
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  RQ::BindingEntityReference<RQ::Surface> holdPlane(plane);
  RQ::PSpaceCurve* elsewhere = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(plane, Vector2D(0, 0), Vector2D(1, 1), &elsewhere), Error::No_errors);
  Owned<RQ::PSpaceCurve> ownedElsewhere(elsewhere);
  // Starts out non-null to show that the failing call clears its output.
  RQ::PSpaceCurve* none = elsewhere;
  EXPECT_EQ(surface->Map_PSpaceCurve_To_BSplineSurface(form, elsewhere, tol, &none), Error::Surfacecurve_not_onsurf);
  EXPECT_EQ(none, nullptr);

  // Point by point the new curve on the form follows the old one on the surface.
  for (int i = 0; i <= 10; ++i)
  {
    double const t = i / 10.0;
    Vector3D a, b;
    ASSERT_EQ(curve->Evaluate(t, a), Error::No_errors);
    ASSERT_EQ(mapped->Evaluate(t, b), Error::No_errors);
    // The two curves are compared in space at equal parameters, to 1e-6, so both the path and the
    // pace along it have to match.
    ExpectNear(b, a, 10 * tol);
  }
}

TEST_F(ExtrusionSurface, ClosestPointsAreFoundOnTheFormAndGivenInTheSurfaceParameters)
{
  // The arc of radius 2 about the z axis from -30 to 200 degrees, swept by (0, 0, 2) over
  // v in [0, 1]: the surface reaches z in [0, 2].
  auto surface = Sweep(ArcProfile(), Vector3D(0, 0, 2));
  struct Case
  {
    char const* name;
    Vector3D point;
    Vector2D uv; // the surface parameters of the closest point
  };
  // The height is z = 2v, so z = 1 gives v = 0.5 and z = 0.2 gives v = 0.1. The first point lies 1
  // outside the surface and the second 1.5 inside it. The third, at z = 7, lies beyond the top
  // edge, so v stops at 1.
  Case const cases[] = {
    {"outside, level", Vector3D(3 * std::cos(60 * k), 3 * std::sin(60 * k), 1.0), Vector2D(60, 0.5)},
    {"inside, low", Vector3D(0.5 * std::cos(150 * k), 0.5 * std::sin(150 * k), 0.2), Vector2D(150, 0.1)},
    // Above the surface: the nearest point lies on its top edge, v = 1.
    {"above", Vector3D(4 * std::cos(-10 * k), 4 * std::sin(-10 * k), 7.0), Vector2D(-10, 1.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::IsectProjPoint result;
    ASSERT_EQ(surface->Compute_CoordMinimumDistance(c.point, nullptr, nullptr, &result), Error::No_errors);
    // Although the form does the search, the result names the surface, and its parameters are
    // mapped back to the surface's degrees and v.
    EXPECT_EQ(result.end1.entity, surface.get());
    // The angle comes back within the profile's range: the last case gives -10 and not 350.
    EXPECT_NEAR(result.end1.s[0], c.uv.U(), 1e-6);
    EXPECT_NEAR(result.end1.s[1], c.uv.V(), 1e-9);
    Vector3D expected;
    surface->Evaluate(c.uv, expected);
    ExpectNear(result.end1.P, expected, 1e-8);
    EXPECT_NEAR(result.distance, c.point.Distance(expected), 1e-8);
  }
}

TEST_F(ExtrusionSurface, IntegrityNeedsAProfileOnly)
{
  Extrusion* bare = nullptr;
  ASSERT_EQ(Extrusion::Create(nullptr, Vector3D(0, 0, 1), &bare), Error::No_errors);
  Owned<Extrusion> owned(bare);
  RQ::Array<RQ::EntityError> errors;
  // One entry is put in beforehand so that the size check further down proves that the integrity
  // check empties the list. The missing profile itself is reported to the error handler, not in
  // the list.
  errors.Append(RQ::EntityError());
  {
    // The handler lives only in this block, so the messages compared come from this one check.
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(bare->Check_Integrity(0, &errors), Error::Invalid_entity);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Extrusion::Check_Integrity:  Profile Curve is NULL\n"});
  }
  EXPECT_EQ(errors.Size(), 0);
  {
    // The B-spline form checks first and makes nothing.
    RQTest::RecordingErrorHandler handler;
    BSplineSurface* form = nullptr;
    // All three outputs begin with values that the checks reject: even on failure the call must
    // write a null form, false and zero.
    bool approximate = true;
    double deviation = -1;
    EXPECT_EQ(bare->Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), Error::Invalid_entity);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(deviation, 0.0);
  }
  // With a profile: a zero-length or huge vector and any V are fine.
  for (Vector3D const& axis : {Vector3D(0, 0, 1e-3), Vector3D(0, 0, 500)})
  {
    auto surface = SweptLine(axis);
    // A single V value leaves the surface without any extent along the sweep, and the check still
    // accepts it.
    ASSERT_EQ(surface->RelimitV(Interval(5, 5)), Error::No_errors);
    EXPECT_EQ(surface->Check_Integrity(0, &errors), Error::No_errors);
  }
  // The parameterization check runs at V.lo: a sweep along the profile is degenerate.
  auto along = SweptLine(Vector3D(2, 0, 0));
  RQTest::RecordingErrorHandler handler;
  // With the vector (2, 0, 0) along the line, both partial derivatives are parallel and the
  // surface has no normal. The error list may be null.
  EXPECT_NE(along->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_FALSE(handler.Texts("error").empty());
}

TEST_F(ExtrusionSurface, ExtendRelimitsVAndExtendsAPrivateCopyOfASharedProfile)
{
  auto surface = SweptLine(Vector3D(0, 0, 1));
  Curve* const shared = surface->Inquire_Profile();
  Extrusion* twin = nullptr;
  // Made directly and not through Sweep, because the profile already belongs to the first surface;
  // from here on both surfaces refer to it.
  ASSERT_EQ(Extrusion::Create(shared, Vector3D(0, 1, 0), &twin), Error::No_errors);
  Owned<Extrusion> ownedTwin(twin);

  // Same U, new V: only V changes; the shared profile stays.
  bool clipped = false;
  ASSERT_EQ(surface->Extend(IntervalVector2D(Interval(0, 1), Interval(-2, 4)), false, &clipped), Error::No_errors);
  EXPECT_FALSE(clipped);
  EXPECT_EQ(surface->Inquire_Profile(), shared);
  EXPECT_EQ(Limits(*surface)[1], Interval(-2, 4));
  // Nothing new: nothing happens.
  ASSERT_EQ(surface->Extend(IntervalVector2D(Interval(0, 1), Interval(-2, 4)), false, nullptr), Error::No_errors);
  EXPECT_EQ(surface->Inquire_Profile(), shared);

  // Wider U: the surface takes a copy of the profile and extends that one.
  ASSERT_EQ(surface->Extend(IntervalVector2D(Interval(-1, 3), Interval(-2, 4)), false, &clipped), Error::No_errors);
  EXPECT_FALSE(clipped);
  EXPECT_NE(surface->Inquire_Profile(), shared);
  EXPECT_EQ(Limits(*surface)[0], Interval(-1, 3));
  EXPECT_EQ(Limits(*twin)[0], Interval(0, 1));
  EXPECT_EQ(twin->Inquire_Profile(), shared);
  Vector3D S;
  surface->Evaluate(Vector2D(-1, 4), S);
  ExpectNear(S, Vector3D(-1, 0, 4), 1e-15);

  // A private profile is extended in place; a refusal of the profile leaves the limits.
  Curve* const own = surface->Inquire_Profile();
  // V is set to the interval asked for, even when that is narrower: it goes from [-2, 4] to [0,
  // 1]. U grows from [-1, 3] to [-5, 3] on the same curve, since no other surface refers to it.
  ASSERT_EQ(surface->Extend(IntervalVector2D(Interval(-5, 3), Interval(0, 1)), false, nullptr), Error::No_errors);
  EXPECT_EQ(surface->Inquire_Profile(), own);
  ExpectLimits(*surface, Interval(-5, 3), Interval(0, 1));
  RQTest::RecordingErrorHandler handler;
  // U cannot shrink this way: [0, 1] lies inside the present [-5, 3] and is refused. V must then
  // keep its old value too, although [7, 8] alone would be accepted.
  EXPECT_EQ(surface->Extend(IntervalVector2D(Interval(0, 1), Interval(7, 8)), false, nullptr),
            Error::Parameter_outofrange);
  ExpectLimits(*surface, Interval(-5, 3), Interval(0, 1));
}

TEST_F(ExtrusionSurface, ACopySharesTheProfileAndKeepsVectorIntervalAndBox)
{
  auto surface = SweptLine(Vector3D(0, 2, 0));
  ASSERT_EQ(surface->RelimitV(Interval(1, 3)), Error::No_errors);
  IntervalVector3D box;
  // The box is made before the copy, so that there is one to take along.
  ASSERT_EQ(surface->Inquire_ExtentBox(box), Error::No_errors);
  Owned<Extrusion> copy(surface->Copy(true));
  ASSERT_NE(copy.get(), nullptr);
  // The pointers are equal: copying the surface does not copy its profile.
  EXPECT_EQ(copy->Inquire_Profile(), surface->Inquire_Profile());
  ExpectNear(copy->Inquire_Axis(), Vector3D(0, 2, 0), 0.0);
  EXPECT_EQ(copy->Inquire_IntervalV(), Interval(1, 3));
  IntervalVector3D copied;
  ASSERT_EQ(copy->Inquire_ExtentBox(copied), Error::No_errors);
  // With the vector (0, 2, 0) and V from 1 to 3, y runs from 2 to 6. The zero tolerance demands
  // the very same numbers as in the first surface.
  ExpectBox(copied, Vector3D(0, 2, 0), Vector3D(1, 6, 0), 0.0);
}

namespace
{

class ExtrusionFileReader : public RQ::NativeFileReader
{
public:
  explicit ExtrusionFileReader(RQ::DataStream* stream) : NativeFileReader(stream, "")
  {
    // A swept line needs just these two readers: the surface and the profile it refers to.
    Register_EntityReader("Extrusion", &SurfaceReading::Read_Native);
    Register_EntityReader("Line", &LineReading::Read_Native);
  }

protected:
  // Nothing has to be done before or after the entities are read, so both steps only report
  // success.
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }

private:
  // The using declarations make the inherited Read_Native public, so that the constructor can take
  // its address; the structs add nothing else.
  struct SurfaceReading : Extrusion
  {
    using Extrusion::Read_Native;
  };
  struct LineReading : Line
  {
    using Line::Read_Native;
  };
};

} // namespace

// The parameter chooses the encoding: true writes and reads XML, false binary.
class ExtrusionRecord : public testing::TestWithParam<bool>
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  // gtest builds a new fixture for each test, so each encoding gets a folder object of its own.
  varntest::ScratchFolder folder_{"rq_extrusions"};
  std::string Path() const { return folder_.file(GetParam() ? "extrusion.xml" : "extrusion.bin"); }
};

TEST_P(ExtrusionRecord, RoundTripKeepsTheVectorAsWrittenAndTheProfile)
{
  auto surface = Sweep(RQTest::MakeLine(Vector3D(1, 2, 3), Vector3D(0.5, 0, 0), Interval(-1, 4)),
                       Vector3D(0, 3, 4));
  ASSERT_EQ(surface->RelimitV(Interval(-0.25, 7.5)), Error::No_errors);
  RQ::EntityList<RQ::Entity> list;
  // The list gets a plain pointer; the surface still belongs to its Owned.
  list.Append(surface.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  ExtrusionFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  Extrusion* back = nullptr;
  // The list may hold the profile line as well as the surface, so it is searched by type and not
  // by position.
  for (int i = 0; i < read.Size(); ++i)
    if (Extrusion* e = Extrusion::Downcast(read[i]))
      back = e;
  ASSERT_NE(back, nullptr);
  // The read surface gets an owner here, and its profile goes with it through the surface's
  // reference.
  Owned<Extrusion> owned(back);
  // Not normalised: length 5 is kept.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(back->Inquire_Axis()[i], surface->Inquire_Axis()[i]);
  EXPECT_EQ(back->Inquire_IntervalV(), Interval(-0.25, 7.5));
  ASSERT_NE(Line::Downcast(back->Inquire_Profile()), nullptr);
  ExpectLimits(*back, Limits(*surface)[0], Limits(*surface)[1]);
  // Two opposite corners of the parameter range and a point inside it. The zero tolerance means
  // that in both encodings the written numbers have to come back without rounding.
  for (Vector2D const& uv : {Vector2D(-1, -0.25), Vector2D(2, 3), Vector2D(4, 7.5)})
  {
    Vector3D a, b;
    surface->Evaluate(uv, a);
    back->Evaluate(uv, b);
    ExpectNear(b, a, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExtrusionRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Names the two runs by encoding instead of by index.
                           return std::string(info.param ? "XML" : "Binary");
                         });
