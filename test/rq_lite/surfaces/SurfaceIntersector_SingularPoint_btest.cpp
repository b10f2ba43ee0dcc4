// Curves meeting surfaces through or next to a point where the surface's parameterisation
// collapses (a sphere's pole, a cone's apex, a collapsed side of a B-spline surface, the
// centre of a torus whose tube touches its axis):
// every crossing found, against the surfaces' implicit equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/surfaces/SingularPointCases.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector3D;
using RQTest::Owned;

using RQTest::AcrossOf;
using RQTest::AlongBy;
using RQTest::OnLimit;

// A surface held for the test with its implicit equation: zero on the surface, its sign
// telling the sides apart, and whether a point lies within the surface's limits.
struct Singular
{
  std::string name;
  Surface* surface = nullptr;
  RQTest::ImplicitEquation equation;
  Vector3D point;                 // where the parameterisation collapses
  bool limitPoint = false;        // the point is a corner of the surface's limits: a curve
                                  // through it may touch the surface there
  std::vector<Vector3D> headings; // unit directions of the curves at that point
  std::unique_ptr<RQ::BindingEntityReference<Surface>> hold;
};

Singular HeldSingular(std::string name, Surface* surface)
{
  Singular s;
  s.name = std::move(name);
  s.surface = surface;
  s.hold = std::make_unique<RQ::BindingEntityReference<Surface>>(surface);
  return s;
}

// Headings at theta degrees from the plane z = 0 (down for negative) and psi round z.
std::vector<Vector3D> HeadingsAt(std::vector<double> const& thetas)
{
  std::vector<Vector3D> headings;
  for (double theta : thetas)
    for (double psi : {15.0, 45.0, 75.0, 200.0})
    {
      double const t = theta * M_PI / 180, p = psi * M_PI / 180;
      headings.emplace_back(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), std::sin(t));
    }
  return headings;
}

// The unit sphere about the origin, through its north pole.
Singular UnitSphere()
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere), Error::No_errors);
  Singular s = HeldSingular("sphere", sphere);
  s.equation = RQTest::UnitSphereEquation();
  s.point = Vector3D(0, 0, 1);
  s.headings = HeadingsAt({-5, -20, -40, -70});
  return s;
}

// The cone of radius 1 at z = 0 and semi-angle 30 degrees about z, from its apex to z = 3,
// through the apex within the opening.
Singular ConeFromApex()
{
  double const apex = RQTest::ConeApexHeight();
  RQ::Cone* cone = nullptr;
  EXPECT_EQ(RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &cone), Error::No_errors);
  EXPECT_EQ(cone->Relimit(RQ::IntervalVector2D(Interval(0, 360), Interval(apex, 3.0))), Error::No_errors);
  Singular s = HeldSingular("cone", cone);
  s.equation = RQTest::ConeFromApexEquation();
  s.point = Vector3D(0, 0, apex);
  s.headings = HeadingsAt({65, 75, 85});
  return s;
}

// The polynomial cone (1 - v) Q(u) + v A over the parabola Q(u) = (1 - u^2, 2u - u^2, 0)
// (u in [0, 1]) with apex A = (0, 0, 1): a B-spline surface whose side v = 1 collapses.
// A point p below A lies on it where A + (p - A) / (1 - z) lies on the parabola.
Singular ParabolaCone()
{
  auto owned = RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, {1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 3,
                                     false);
  Singular s = HeldSingular("B-spline cone", owned.release());
  s.equation.implicit = [](Vector3D const& p) {
    double const h = 1.0 - p.Z(), x = p.X(), y = p.Y();
    // (y + 1 - x)^2 - 4 (1 - x) at the projection, times h^2.
    return (y + h - x) * (y + h - x) - 4.0 * h * (h - x);
  };
  s.equation.inside = [](Vector3D const& p) {
    double const h = 1.0 - p.Z();
    double const u = h > 0.0 ? (p.Y() + h - p.X()) / (2.0 * h) : -1.0;
    return p.Z() >= 0.0 && p.Z() <= 1.0 + OnLimit && u >= -OnLimit && u <= 1.0 + OnLimit;
  };
  s.point = Vector3D(0, 0, 1);
  s.limitPoint = true;
  // Down from the apex, inside the cone over the parabola's arc.
  for (double theta : {-50.0, -65.0, -80.0})
    for (double psi : {25.0, 45.0, 65.0})
    {
      double const t = theta * M_PI / 180, p = psi * M_PI / 180;
      s.headings.emplace_back(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), std::sin(t));
    }
  return s;
}

// The curves through q with tangent d there: a line, a circle and a cubic in two pieces.
struct CurveKind
{
  char const* name;
  RQ::Curve* (*make)(Vector3D const& q, Vector3D const& d);
};

RQ::Curve* LineThrough(Vector3D const& q, Vector3D const& d)
{
  RQ::Curve* line = RQTest::NewLineThrough(q, d);
  EXPECT_TRUE(line) << "the line was refused";
  return line;
}

RQ::Curve* CircleThrough(Vector3D const& q, Vector3D const& d)
{
  // Through q at 270 degrees, bending across d.
  Vector3D const n = AcrossOf(d);
  RQ::Circle* circle = nullptr;
  EXPECT_EQ(RQ::Circle::Create(AlongBy(q, n, 0.6), d.CrossProduct(n), d, 0.6, &circle), Error::No_errors);
  return circle;
}

RQ::Curve* CubicThrough(Vector3D const& q, Vector3D const& d)
{
  // s = t - 0.45, in Bezier form on [0, 0.3] and [0.3, 1].
  RQ::Curve* cubic = RQTest::NewCubicThrough(q, d, 0.45, {0.0, 0.3, 1.0});
  EXPECT_TRUE(cubic) << "the cubic was refused";
  return cubic;
}

// The curve's parameter nearest the point, from 20,000 samples and Newton steps.
double NearestParameter(RQ::Curve const* curve, Vector3D const& point)
{
  Interval limits;
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  double best = 1e300, t = limits.Min();
  for (int k = 0; k <= 20000; ++k)
  {
    double const s = limits.Interpolate(k / 20000.0);
    Vector3D p;
    curve->Evaluate(s, p);
    if (p.Distance(point) < best)
      best = p.Distance(point), t = s;
  }
  for (int step = 0; step < 20; ++step)
  {
    Vector3D p, d;
    curve->Evaluate_Derivative(t, p, d);
    t = limits.ClampValue(t + Vector3D::Combine(point, 1.0, p, -1.0).DotProduct(d) / d.SquaredMagnitude());
  }
  return t;
}

class SurfaceIntersectorSingularPointTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

} // namespace

TEST_F(SurfaceIntersectorSingularPointTest, CurvesThroughOrNextToASingularPointFindEveryCrossing)
{
  // Lines, circles and two-piece cubics through a sphere's pole, a cone's apex and the
  // collapsed side of a B-spline cone, or beside it (shifted by `off` in x and y), in
  // headings spread about the point. The patch's partial along that side vanishes: boxes
  // along it lie within the tolerance of a curve passing next to the point and their
  // Jacobians are singular, and the solve lost the crossing there with no error. Every
  // crossing of the implicit equation comes back, once, on both entities.
  Singular const surfaces[] = {UnitSphere(), ConeFromApex(), ParabolaCone()};
  CurveKind const kinds[] = {{"line", &LineThrough}, {"circle", &CircleThrough}, {"cubic", &CubicThrough}};
  for (Singular const& s : surfaces)
    for (CurveKind const& kind : kinds)
      for (double off : {0.0, 1e-9, 1e-7, 1e-6, 1e-4})
        for (Vector3D const& d : s.headings)
        {
          SCOPED_TRACE(testing::Message() << s.name << " " << kind.name << " off " << off << " heading " << d.X() << " "
                                          << d.Y() << " " << d.Z());
          Vector3D const q = Vector3D::Combine(s.point, 1.0, Vector3D(off, off, 0), 1.0);
          Owned<RQ::Curve> curve(kind.make(q, d));
          ASSERT_TRUE(curve);
          double const near = NearestParameter(curve.get(), s.point);
          std::vector<double> expected;
          EXPECT_TRUE(RQTest::ImplicitCrossings(s.equation, curve.get(), near, RQTest::NearSteps::ScaledOnce, expected));
          // A curve through a corner of the limits touches the surface there.
          Vector3D nearest;
          curve->Evaluate(near, nearest);
          bool const touch = s.limitPoint && nearest.Distance(s.point) <= RQ::Tolerance::SamePoint_;
          RQ::Array<IsectProjPoint> points;
          ASSERT_EQ(s.surface->Intersect_Curve(curve.get(), nullptr, nullptr, &points), Error::No_errors);
          std::vector<bool> matched(static_cast<std::size_t>(points.Size()), false);
          for (double t : expected)
          {
            Vector3D at;
            curve->Evaluate(t, at);
            double best = 1e300;
            int match = -1;
            for (int i = 0; i < points.Size(); ++i)
              if (!matched[static_cast<std::size_t>(i)] && points[i].end2.P.Distance(at) < best)
                best = points[i].end2.P.Distance(at), match = i;
            EXPECT_LE(best, 1e-6) << "lost the crossing at t = " << t;
            if (best <= 1e-6)
              matched[static_cast<std::size_t>(match)] = true;
          }
          for (int i = 0; i < points.Size(); ++i)
            if (!matched[static_cast<std::size_t>(i)] && !(touch && points[i].end2.P.Distance(s.point) <= 2e-6))
              ADD_FAILURE() << "an extra crossing at t = " << points[i].end2.s[0];
          for (int i = 0; i < points.Size(); ++i)
          {
            EXPECT_LE(points[i].distance, RQ::Tolerance::SamePoint_);
            EXPECT_LE(std::fabs(s.equation.implicit(points[i].end1.P)), 1e-6);
          }
        }
}

namespace
{

// A torus whose tube radius equals its major radius: the tube touches the axis at the
// centre, both collapsed sides of v (-180 and 180) lie there, and the surface near it is
// tangent to the axis. A line through the centre at beta degrees from the axis meets it
// there and, in the plane of the axis and the line, the two tube circles again at
// s = +-2 R sin(beta) along the line.
struct HornRow
{
  char const* name;
  Vector3D origin, z, x;
  double radius;
  double beta;     // degrees from the axis; 0 along it
  double before;   // the line runs from s = -before R to s = after R
  double after;
  Interval range;  // of the line's [0, 1] searched; [0, 1] for all of it
};

RQ::Frame HornFrame(HornRow const& row)
{
  bool ok = false;
  RQ::Frame const frame(row.origin, row.z, row.x, &ok);
  EXPECT_TRUE(ok);
  return frame;
}

} // namespace

TEST_F(SurfaceIntersectorSingularPointTest, ALineThroughTheCentreOfAHornTorusMeetsItThereOnce)
{
  // Along the axis the line lies within the same-point tolerance of the surface for about
  // sqrt(2 R 1e-6) about the centre (0.03 for R = 430), and the answers came back all
  // along that stretch, 49 of them a few 1e-6 apart on both collapsed sides. The centre
  // comes back once; across the axis the other two crossings stay. Close to the axis (0.1
  // to 1.5 degrees) those two lie next to the collapsed sides, where the subdivision ran to
  // its pass limit on every halving of the line's range, or ended at its singular boxes,
  // and lost one or both of them with no error.
  Vector3D const o(458.23670037341526, -884.00913450309667, -675.07070822568176);
  Vector3D const z(0.2573079300534768, -0.96378976491035195, 0.070013699985386174);
  Vector3D const x(0.046176031202468867, 0.084633611014663726, 0.99534161272851795);
  Vector3D const O(0, 0, 0), Z(0, 0, 1), X(1, 0, 0);
  double const big = 430.24054706535611;
  HornRow const rows[] = {
    {"tilted, along the axis", o, z, x, big, 0.0, 0.9, 1.1, Interval(0, 1)},
    {"tilted, along the axis, to just short of the centre", o, z, x, big, 0.0, 0.9, 1.1, Interval(0.2, 0.45 - 5e-9)},
    {"tilted, along the axis, from the centre", o, z, x, big, 0.0, 0.9, 1.1, Interval(0.45, 0.8)},
    {"standard, along the axis", O, Z, X, big, 0.0, 3.0, 1.0, Interval(0, 1)},
    {"unit, along the axis", O, Z, X, 1.0, 0.0, 3.0, 1.0, Interval(0, 1)},
    {"tilted, at 30 degrees", o, z, x, big, 30.0, 1.5, 1.5, Interval(0, 1)},
    {"standard, across", O, Z, X, big, 90.0, 3.0, 1.0, Interval(0, 1)},
    // Close to the axis the crossings lie near the collapsed sides.
    {"unit, at 0.1 degrees", O, Z, X, 1.0, 0.1, 1.0, 1.0, Interval(0, 1)},
    {"unit, at 0.25 degrees", O, Z, X, 1.0, 0.25, 1.0, 1.0, Interval(0, 1)},
    {"unit, at 0.5 degrees", O, Z, X, 1.0, 0.5, 1.0, 1.0, Interval(0, 1)},
    {"unit, at 1.5 degrees", O, Z, X, 1.0, 1.5, 1.0, 1.0, Interval(0, 1)},
    {"tilted, at 0.1 degrees", o, z, x, big, 0.1, 1.0, 1.0, Interval(0, 1)},
    {"tilted, at 0.25 degrees", o, z, x, big, 0.25, 1.0, 1.0, Interval(0, 1)},
    {"tilted, at 0.5 degrees", o, z, x, big, 0.5, 1.0, 1.0, Interval(0, 1)},
    {"tilted, at 1 degree", o, z, x, big, 1.0, 1.0, 1.0, Interval(0, 1)},
    {"tilted, at 1.5 degrees", o, z, x, big, 1.5, 1.0, 1.0, Interval(0, 1)},
    {"standard, at 1 degree", O, Z, X, big, 1.0, 1.0, 1.0, Interval(0, 1)},
  };
  for (HornRow const& row : rows)
  {
    SCOPED_TRACE(row.name);
    RQ::Frame const frame = HornFrame(row);
    RQ::Torus* made = nullptr;
    ASSERT_EQ(RQ::Torus::Create(frame, row.radius, row.radius, &made), Error::No_errors);
    Owned<RQ::Torus> const torus(made);
    double const b = row.beta * M_PI / 180;
    Vector3D const d =
      Vector3D::Combine(Vector3D::Combine(frame.ZAxis(), std::cos(b), frame.XAxis(), 0.6 * std::sin(b)),
                        1.0, frame.YAxis(), 0.8 * std::sin(b));
    double const length = (row.before + row.after) * row.radius;
    Vector3D const start = Vector3D::Combine(row.origin, 1.0, d, -row.before * row.radius);
    Vector3D span = d;
    span *= length;
    RQ::Line* line = nullptr;
    ASSERT_EQ(RQ::Line::Create(start, span, Interval(0, 1), &line), Error::No_errors);
    Owned<RQ::Curve> const curve(line);
    // Answers match within 1e-6 of the radius (the one at the centre may lie anywhere
    // along the tangent stretch within that); a range ending that close to the centre may
    // hold it, once.
    double const tol = 1e-6 * row.radius;
    double const per = 1.0 / (row.before + row.after);
    std::vector<std::pair<double, bool>> expected; // the parameter, whether it must come back
    for (double s : {0.0, -2.0 * std::sin(b), 2.0 * std::sin(b)})
    {
      double const t = (row.before + s) * per;
      bool const near = std::fabs(row.range.ClampValue(t) - t) * length <= tol;
      if ((s == 0.0 || row.beta > 0.0) && near && (expected.empty() || expected.back().first != t))
        expected.emplace_back(t, row.range.ContainsValue(t));
    }
    RQ::Array<IsectProjPoint> points;
    Interval const range = row.range;
    bool const whole = range.Min() == 0.0 && range.Max() == 1.0;
    ASSERT_EQ(torus->Intersect_Curve(curve.get(), nullptr, whole ? nullptr : &range, &points), Error::No_errors);
    std::vector<bool> matched(static_cast<std::size_t>(points.Size()), false);
    for (auto const& [t, required] : expected)
    {
      Vector3D at;
      curve->Evaluate(t, at);
      int found = 0;
      for (int i = 0; i < points.Size(); ++i)
        if (points[i].end2.P.Distance(at) <= tol)
          found += 1, matched[static_cast<std::size_t>(i)] = true;
      if (required)
        EXPECT_EQ(found, 1) << "at t = " << t;
      else
        EXPECT_LE(found, 1) << "at t = " << t;
    }
    for (int i = 0; i < points.Size(); ++i)
    {
      EXPECT_TRUE(matched[static_cast<std::size_t>(i)]) << "an extra crossing at t = " << points[i].end2.s[0];
      EXPECT_LE(points[i].distance, RQ::Tolerance::SamePoint_);
    }
  }
}

TEST_F(SurfaceIntersectorSingularPointTest, ALineCrossingTheAxisOfASmallHornTorusBesideItsCentreMeetsItFourTimes)
{
  // A line at beta degrees to the axis of a horn torus of radius R, crossing the axis at
  // h from the centre (h below Tolerance::LargeSamePoint_): outside the tube only for a
  // stretch about the axis, where it lies within the same-point tolerance of the surface
  // (h^2 / 2R off at most), it crosses the surface at both ends of that stretch, some
  // h^2 / (R sin(beta)) apart (more than the tolerance), and twice more, some 2 R sin(beta)
  // from the centre. Along the line, s from the axis: s^2 + 2 s (h cos(beta) -+ R sin(beta))
  // + h^2 = 0 for s > 0 and s < 0. The pair beside the centre was taken for one touch at
  // the torus's pole, and one of them was dropped.
  struct Row
  {
    double radius, beta, h;
    bool tilted;
  } const rows[] = {
    {0.0070928631005136612, 3.5, 2.7e-5, false},
    {0.0070928631005136612, 3.5, 2.7e-5, true},
    {0.007, 1.0, 1.5e-5, false},
    {0.02, 5.0, 6e-5, true},
  };
  for (Row const& row : rows)
  {
    SCOPED_TRACE(testing::Message() << "R " << row.radius << ", beta " << row.beta << ", h " << row.h
                                    << (row.tilted ? ", tilted" : ""));
    bool ok = false;
    RQ::Frame const frame = row.tilted ? RQ::Frame(Vector3D(0.3, -0.2, 0.1), Vector3D(0.48, 0.6, 0.64),
                                                   Vector3D(0.8, -0.6, 0.0), &ok)
                                       : RQ::Frame(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Torus* made = nullptr;
    ASSERT_EQ(RQ::Torus::Create(frame, row.radius, row.radius, &made), Error::No_errors);
    Owned<RQ::Torus> const torus(made);
    double const b = row.beta * M_PI / 180.0, R = row.radius, h = row.h;
    Vector3D const d = Vector3D::Combine(frame.ZAxis(), std::cos(b), frame.XAxis(), std::sin(b));
    Vector3D const onAxis = Vector3D::Combine(frame.Origin(), 1.0, frame.ZAxis(), h);
    // The roots of s^2 + 2 c s + h^2 = 0, the one of least size first in the stable form.
    std::vector<double> expected;
    for (double c : {h * std::cos(b) - R * std::sin(b), h * std::cos(b) + R * std::sin(b)})
    {
      double const large = -c + (c < 0.0 ? 1.0 : -1.0) * std::sqrt(c * c - h * h);
      expected.push_back(large);
      expected.push_back(h * h / large);
    }
    std::sort(expected.begin(), expected.end());
    Vector3D const start = Vector3D::Combine(onAxis, 1.0, d, -R);
    Vector3D span = d;
    span *= 2.0 * R;
    RQ::Line* line = nullptr;
    ASSERT_EQ(RQ::Line::Create(start, span, Interval(0, 1), &line), Error::No_errors);
    Owned<RQ::Curve> const curve(line);
    RQ::Array<IsectProjPoint> points;
    ASSERT_EQ(torus->Intersect_Curve(curve.get(), nullptr, nullptr, &points), Error::No_errors);
    EXPECT_EQ(points.Size(), 4);
    if (points.Size() != 4)
      continue;
    for (int i = 0; i < 4; ++i)
    {
      Vector3D const at = Vector3D::Combine(onAxis, 1.0, d, expected[static_cast<std::size_t>(i)]);
      EXPECT_LE(points[i].end2.P.Distance(at), 1e-9) << "crossing " << i << " at s = " << expected[i];
      EXPECT_LE(points[i].distance, 1e-12);
    }
    EXPECT_GT(expected[2] - expected[1], RQ::Tolerance::SamePoint_);
  }
}
