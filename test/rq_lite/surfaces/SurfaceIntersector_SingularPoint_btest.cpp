// Curves meeting surfaces through or next to a point where the surface's parameterisation
// collapses (a sphere's pole, a cone's apex, a collapsed side of a B-spline surface):
// every crossing found, against the surfaces' implicit equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector3D;
using RQTest::Owned;

// Rounding of the crossings on a limit of the surface (at the singular point itself).
constexpr double OnLimit = 1e-12;

Vector3D AlongBy(Vector3D const& p, Vector3D const& d, double s)
{
  return Vector3D::Combine(p, 1.0, d, s);
}

// A surface held for the test with its implicit equation: zero on the surface, its sign
// telling the sides apart, and whether a point lies within the surface's limits.
struct Singular
{
  std::string name;
  Surface* surface = nullptr;
  std::function<double(Vector3D const&)> implicit;
  std::function<bool(Vector3D const&)> inside;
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
  s.implicit = [](Vector3D const& p) { return p.SquaredMagnitude() - 1.0; };
  s.inside = [](Vector3D const&) { return true; };
  s.point = Vector3D(0, 0, 1);
  s.headings = HeadingsAt({-5, -20, -40, -70});
  return s;
}

// The cone of radius 1 at z = 0 and semi-angle 30 degrees about z, from its apex to z = 3,
// through the apex within the opening.
Singular ConeFromApex()
{
  double const slope = std::tan(30.0 * M_PI / 180), apex = -1.0 / slope;
  RQ::Cone* cone = nullptr;
  EXPECT_EQ(RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &cone), Error::No_errors);
  EXPECT_EQ(cone->Relimit(RQ::IntervalVector2D(Interval(0, 360), Interval(apex, 3.0))), Error::No_errors);
  Singular s = HeldSingular("cone", cone);
  s.implicit = [slope](Vector3D const& p) { return std::hypot(p.X(), p.Y()) - (1.0 + p.Z() * slope); };
  s.inside = [apex](Vector3D const& p) { return p.Z() >= apex - OnLimit && p.Z() <= 3.0; };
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
  s.implicit = [](Vector3D const& p) {
    double const h = 1.0 - p.Z(), x = p.X(), y = p.Y();
    // (y + 1 - x)^2 - 4 (1 - x) at the projection, times h^2.
    return (y + h - x) * (y + h - x) - 4.0 * h * (h - x);
  };
  s.inside = [](Vector3D const& p) {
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

// A unit vector across the unit d.
Vector3D AcrossOf(Vector3D const& d)
{
  Vector3D n = d.CrossProduct(std::fabs(d.Z()) < 0.9 ? Vector3D(0, 0, 1) : Vector3D(1, 0, 0));
  n.Normalize();
  return n;
}

// The curves through q with tangent d there: a line, a circle and a cubic in two pieces.
struct CurveKind
{
  char const* name;
  RQ::Curve* (*make)(Vector3D const& q, Vector3D const& d);
};

RQ::Curve* LineThrough(Vector3D const& q, Vector3D const& d)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(AlongBy(q, d, -1.5), Vector3D::Combine(d, 4.5, d, 0.0), Interval(0, 1), &line),
            Error::No_errors);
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
  // C(t) = q + s L d + s^2 k n + s^3 m w with s = t - 0.45, in Bezier form on [0, 0.3]
  // and [0.3, 1].
  Vector3D const n = AcrossOf(d), w = d.CrossProduct(n);
  auto C = [&](double t, Vector3D& p, Vector3D& tangent) {
    double const s = t - 0.45;
    p = AlongBy(AlongBy(AlongBy(q, d, 3.0 * s), n, 0.8 * s * s), w, 1.5 * s * s * s);
    tangent = AlongBy(AlongBy(Vector3D::Combine(d, 3.0, d, 0.0), n, 1.6 * s), w, 4.5 * s * s);
  };
  double const breaks[] = {0.0, 0.3, 1.0};
  std::vector<double> points;
  for (int piece = 0; piece < 2; ++piece)
  {
    double const a = breaks[piece], b = breaks[piece + 1], h = b - a;
    Vector3D pa, ta, pb, tb;
    C(a, pa, ta);
    C(b, pb, tb);
    Vector3D const c[4] = {pa, AlongBy(pa, ta, h / 3), AlongBy(pb, tb, -h / 3), pb};
    for (int k = piece == 0 ? 0 : 1; k < 4; ++k)
      points.insert(points.end(), {c[k].X(), c[k].Y(), c[k].Z()});
  }
  return RQTest::NewCurve(3, {0.0, 0.3, 1.0}, points, 3, false, true);
}

// The crossings of the curve with the surface: the sign changes of the implicit equation
// along 20,000 even steps and, about the curve's nearest point to the singular point
// (near), along steps growing from 1e-12 of its range (two crossings next to the point lie within one
// even step), halved to rounding, within the surface's limits.
std::vector<double> ImplicitCrossings(Singular const& s, RQ::Curve const* curve, double near)
{
  Interval limits;
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  auto f = [&](double t) {
    Vector3D p;
    curve->Evaluate(t, p);
    return s.implicit(p);
  };
  std::vector<double> samples;
  int const steps = 20000;
  for (int k = 0; k <= steps; ++k)
    samples.push_back(limits.Interpolate(double(k) / steps));
  for (double step = 1e-12 * limits.Width(); step < 1e-3 * limits.Width(); step *= 1.25)
    for (double sign : {-1.0, 1.0})
      if (limits.ContainsValue(near + sign * step))
        samples.push_back(near + sign * step);
  samples.push_back(near);
  std::sort(samples.begin(), samples.end());
  std::vector<double> roots;
  for (std::size_t k = 0; k + 1 < samples.size(); ++k)
  {
    double a = samples[k], b = samples[k + 1];
    bool const negative = f(a) < 0.0;
    if (negative == (f(b) < 0.0))
      continue;
    for (int halving = 0; halving < 80; ++halving)
    {
      double const m = 0.5 * (a + b);
      (f(m) < 0.0) == negative ? a = m : b = m;
    }
    double const t = 0.5 * (a + b);
    Vector3D p;
    curve->Evaluate(t, p);
    if (s.inside(p))
      roots.push_back(t);
  }
  return roots;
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
          std::vector<double> const expected = ImplicitCrossings(s, curve.get(), near);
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
            EXPECT_LE(std::fabs(s.implicit(points[i].end1.P)), 1e-6);
          }
        }
}
