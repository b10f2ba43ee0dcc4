// Tests of ray/patch hits: the nearer of two folds, the half-open range of the ray
// parameter, a direction of any length, a ray that misses, rays past a sphere's pole, and
// rays through or beside a side of the patch that is one point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierPatchIntersectRay.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;

TEST(BezierPatchIntersectRay, NearerOfTwoFolds)
{
  // A cubic "C" in the xz-plane, x(u) = 6 u (1 - u), swept along y: a ray along z at x = 1
  // passes through it twice.
  auto surface = RQTest::BezierSurface(3, 1, {0, 1}, {0, 1},
                                       {0, 0, 0, 2, 0, 1, 2, 0, 2, 0, 0, 3, 0, 1, 0, 2, 1, 1, 2, 1, 2, 0, 1, 3}, 3,
                                       false);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  double const u = (1.0 - std::sqrt(1.0 / 3.0)) / 2.0; // the lower fold, x(u) = 1
  Vector3D expected;
  BezierPatch::Evaluate(patch, Vector2D(u, 0.5), expected);
  Interval const limits(0, 100);
  RQ::IsectProjPoint hit;
  ASSERT_TRUE(
    BezierPatchIntersectRay::Intersect(patch, Vector3D(1, 0.5, -5), Vector3D(0, 0, 3), &limits, nullptr, nullptr, &hit));
  RQTest::ExpectNear(hit.end1.P, expected, 1e-9);
  EXPECT_NEAR(hit.end1.s[0], u, 1e-9);
  EXPECT_NEAR(hit.end1.s[1], 0.5, 1e-9);
  EXPECT_EQ(hit.end1.entity, surface.get());
  // The ray parameter is a length along the ray whatever the direction's length.
  EXPECT_NEAR(hit.end2.s[0], expected.Z() + 5.0, 1e-9);
  RQTest::ExpectNear(hit.end2.P, Vector3D(1, 0.5, expected.Z()), 1e-9);
  EXPECT_EQ(hit.end2.entity, nullptr);
  EXPECT_NEAR(hit.distance, 0.0, 1e-9);
  // Limits beyond the lower fold give the upper one.
  Interval const beyond(expected.Z() + 5.5, 100);
  ASSERT_TRUE(BezierPatchIntersectRay::Intersect(patch, Vector3D(1, 0.5, -5), Vector3D(0, 0, 1), &beyond, nullptr,
                                                 nullptr, &hit));
  EXPECT_NEAR(hit.end1.s[0], 1.0 - u, 1e-9);
}

TEST(BezierPatchIntersectRay, HitAtTheUpperLimitIsExcludedAndAtTheLowerIncluded)
{
  auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  Vector3D const origin(0.25, 0.5, -1), direction(0, 0, 1);
  struct Case
  {
    Interval limits;
    bool hit;
  } const cases[] = {{Interval(0, 1), false}, {Interval(1, 2), true}, {Interval(0, 2), true}, {Interval(2, 3), false}};
  for (Case const& c : cases)
  {
    RQ::IsectProjPoint hit;
    EXPECT_EQ(BezierPatchIntersectRay::Intersect(patch, origin, direction, &c.limits, nullptr, nullptr, &hit), c.hit)
      << c.limits.Min() << " " << c.limits.Max();
    if (c.hit)
      EXPECT_EQ(hit.end2.s[0], 1.0);
    else
      EXPECT_FALSE(hit.Valid());
  }
  // A ray that misses the patch leaves the record as it was.
  RQ::IsectProjPoint hit;
  Interval const limits(-10, 10);
  EXPECT_FALSE(BezierPatchIntersectRay::Intersect(patch, Vector3D(3, 3, -1), direction, &limits, nullptr, nullptr, &hit));
  EXPECT_FALSE(hit.Valid());
}

TEST(BezierPatchIntersectRay, ARayPassingASpherePoleFindsTheNearCrossing)
{
  // An octant of the unit sphere as a rational biquadratic patch whose side v = 1 is the
  // pole (0, 0, 1). Rays from above, through the pole or 3e-6 beside it (origin shifted in
  // x and y), at theta below the tangent plane there and heading psi round the axis:
  // along the pole every box keeps its bounds of the u partial from the whole patch (that
  // partial vanishes at the pole), the solve ran out of passes and gave the far crossing
  // (or none). Each comes back at the closed form's near crossing, 1.5 along the ray.
  double const s = std::sqrt(0.5);
  double const arc[3][3] = {{1, 0, 1}, {1, 1, s}, {0, 1, 1}};  // a quarter circle: x, y, weight
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
    {
      double const w = arc[i][2] * arc[j][2];
      points.insert(points.end(), {w * arc[i][0] * arc[j][0], w * arc[i][1] * arc[j][0], w * arc[j][1], w});
    }
  auto surface = RQTest::BezierSurface(2, 2, {0, 1}, {0, 1}, points, 4, true);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  struct Case
  {
    double theta, psi, off;  // degrees, degrees, the origin's shift
  } const cases[] = {{5, 55, 3e-6},  {5, 15, 3e-6},  {10, 75, 3e-6}, {20, 45, 3e-6},
                     {25, 35, 0},    {30, 5, 0},     {40, 15, 3e-6}, {70, 45, 3e-6}};
  Interval const limits(0, 100);
  for (Case const& c : cases)
  {
    double const t = c.theta * M_PI / 180, p = c.psi * M_PI / 180;
    Vector3D const d(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), -std::sin(t));
    Vector3D const origin(-1.5 * d.X() + c.off, -1.5 * d.Y() + c.off, 1.0 - 1.5 * d.Z());
    // The ray's near crossing with the sphere.
    double const b = origin.DotProduct(d), near = -b - std::sqrt(b * b - (origin.SquaredMagnitude() - 1.0));
    RQ::IsectProjPoint hit;
    bool const found = BezierPatchIntersectRay::Intersect(patch, origin, d, &limits, nullptr, nullptr, &hit);
    EXPECT_TRUE(found) << c.theta << " " << c.psi << " " << c.off;
    if (!found)
      continue;
    EXPECT_NEAR(hit.end2.s[0], near, 1e-7) << c.theta << " " << c.psi << " " << c.off;
    EXPECT_LE(hit.distance, 1e-6) << c.theta << " " << c.psi << " " << c.off;
  }
}

namespace
{

// The real roots of a r^2 + 2 b r + c, ascending (a double root once).
std::vector<double> QuadraticRoots(double a, double b, double c)
{
  std::vector<double> roots;
  // A discriminant within rounding of zero is a double root (a ray through a cone's apex).
  double disc = b * b - a * c;
  if (disc < 0.0 && disc > -1e-12 * (b * b + std::fabs(a * c)))
    disc = 0.0;
  if (disc < 0.0)
    return roots;
  double const q = -(b + std::copysign(std::sqrt(disc), b));
  if (q != 0.0)
    roots.push_back(c / q);
  if (a != 0.0 && !(disc == 0.0 && !roots.empty()))
    roots.push_back(q / a);
  std::sort(roots.begin(), roots.end());
  return roots;
}

// The quarter circle from (1, 0) to (0, 1): x, y and weight of its three control points.
constexpr double QuarterArc[3][3] = {{1, 0, 1}, {1, 1, 0.70710678118654752}, {0, 1, 1}};

// An octant of the unit sphere whose side v = 1 is the pole (0, 0, 1).
std::vector<double> SphereOctantPoints()
{
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
    {
      double const w = QuarterArc[i][2] * QuarterArc[j][2];
      double const x = QuarterArc[i][0] * QuarterArc[j][0], y = QuarterArc[i][1] * QuarterArc[j][0];
      points.insert(points.end(), {w * x, w * y, w * QuarterArc[j][1], w});
    }
  return points;
}

// A quarter of the cone x^2 + y^2 = (1 - z)^2, 0 <= z <= 1, whose side v = 1 is the apex
// (0, 0, 1).
std::vector<double> ConeQuarterPoints()
{
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
    {
      double const w = QuarterArc[i][2];
      if (j == 0)
        points.insert(points.end(), {w * QuarterArc[i][0], w * QuarterArc[i][1], 0, w});
      else
        points.insert(points.end(), {0, 0, w, w});
    }
  return points;
}

// The polynomial cone (1 - v) Q(u) + v A over the parabola Q through (1, 0, 0), (0, 1, 0)
// with middle control point (1, 1, 0): a B-spline surface whose side v = 1 collapses to
// A = (0, 0, 1).
std::vector<double> ParabolaConePoints()
{
  return {1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
}

// Rounding of the crossings that lie on a side of the patch.
constexpr double OnSide = 1e-12;

// A quarter of the horn torus (major and minor radius 1 about the z axis, no hole) from its
// top circle to its centre: the side v = 1, the inner circle, is the point (0, 0, 0).
std::vector<double> HornTorusQuarterPoints()
{
  double const tube[3][3] = {{1, 1, 1}, {0, 1, 0.70710678118654752}, {0, 0, 1}};  // rho, z, weight
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
    {
      double const w = QuarterArc[i][2] * tube[j][2];
      double const rho = tube[j][0];
      points.insert(points.end(), {w * rho * QuarterArc[i][0], w * rho * QuarterArc[i][1], w * tube[j][1], w});
    }
  return points;
}

// The crossings (ray parameters, ascending) of the ray with each surface, closed form.
std::vector<double> SphereCrossings(Vector3D const& o, Vector3D const& d)
{
  std::vector<double> kept;
  for (double r : QuadraticRoots(1.0, o.DotProduct(d), o.SquaredMagnitude() - 1.0))
  {
    Vector3D const P = Vector3D::Combine(o, 1.0, d, r);
    if (r >= 0.0 && P.X() >= -OnSide && P.Y() >= -OnSide && P.Z() >= -OnSide)
      kept.push_back(r);
  }
  return kept;
}

std::vector<double> ConeCrossings(Vector3D const& o, Vector3D const& d)
{
  double const h = 1.0 - o.Z(), e = -d.Z();
  std::vector<double> kept;
  for (double r : QuadraticRoots(d.X() * d.X() + d.Y() * d.Y() - e * e, o.X() * d.X() + o.Y() * d.Y() - h * e,
                                 o.X() * o.X() + o.Y() * o.Y() - h * h))
  {
    Vector3D const P = Vector3D::Combine(o, 1.0, d, r);
    if (r >= 0.0 && P.X() >= -OnSide && P.Y() >= -OnSide && P.Z() >= -OnSide && P.Z() <= 1.0 + OnSide)
      kept.push_back(r);
  }
  return kept;
}

std::vector<double> ParabolaConeCrossings(Vector3D const& o, Vector3D const& d)
{
  // Q(u) - A lies in the plane of the apex and the ray: n . (Q(u) - A) = 0, quadratic in u
  // with Q(u) = (1 - u^2, 2 u (1 - u) + u^2, 0) = (1 - u^2, 2u - u^2, 0).
  Vector3D const apex(0, 0, 1);
  Vector3D const n = Vector3D::Combine(o, 1.0, apex, -1.0).CrossProduct(d);
  // n . (1 - u^2, 2u - u^2, -1) = (-n.x - n.y) u^2 + 2 n.y u + (n.x - n.z).
  std::vector<double> kept;
  for (double u : QuadraticRoots(-n.X() - n.Y(), n.Y(), n.X() - n.Z()))
  {
    if (!(u >= -OnSide && u <= 1.0 + OnSide))
      continue;
    Vector3D const q(1 - u * u, 2 * u - u * u, -1.0);  // Q(u) - A
    // o - A + r d = s q: r from the components across q.
    Vector3D const dq = d.CrossProduct(q);
    double const r = Vector3D::Combine(apex, 1.0, o, -1.0).CrossProduct(q).DotProduct(dq) / dq.SquaredMagnitude();
    double const s = Vector3D::Combine(Vector3D::Combine(o, 1.0, d, r), 1.0, apex, -1.0).DotProduct(q) /
                     q.SquaredMagnitude();
    if (r >= 0.0 && s >= -OnSide && s <= 1.0 + OnSide)
      kept.push_back(r);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// The roots of the torus's equation (x^2 + y^2 + z^2)^2 = 4 (x^2 + y^2) along the ray up
// to r = 4 (its sign changes, sampled and halved to rounding) that lie on the quarter; and
// the centre, which the equation touches without a sign change, where the ray passes
// within the same-point tolerance of it.
std::vector<double> HornTorusCrossings(Vector3D const& o, Vector3D const& d)
{
  auto f = [&o, &d](double r) {
    Vector3D const P = Vector3D::Combine(o, 1.0, d, r);
    double const q = P.SquaredMagnitude();
    return q * q - 4.0 * (P.X() * P.X() + P.Y() * P.Y());
  };
  std::vector<double> kept;
  double const centre = -o.DotProduct(d);
  if (Vector3D::Combine(o, 1.0, d, centre).Magnitude() <= 1e-6)
    kept.push_back(centre);
  int const samples = 40000;
  for (int k = 0; k < samples; ++k)
  {
    double a = 4.0 * k / samples, b = 4.0 * (k + 1) / samples;
    bool const negative = f(a) < 0.0;
    if (negative == (f(b) < 0.0))
      continue;
    for (int halving = 0; halving < 60; ++halving)
    {
      double const m = 0.5 * (a + b);
      (f(m) < 0.0) == negative ? a = m : b = m;
    }
    double const r = 0.5 * (a + b);
    Vector3D const P = Vector3D::Combine(o, 1.0, d, r);
    if (P.X() >= -OnSide && P.Y() >= -OnSide && P.Z() >= -OnSide && std::hypot(P.X(), P.Y()) <= 1.0 + OnSide &&
        !(!kept.empty() && std::fabs(r - kept.back()) <= 1e-7))
      kept.push_back(r);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

} // namespace

TEST(BezierPatchIntersectRay, RaysThroughOrNextToAPointSideFindEveryCrossing)
{
  // Rays through a sphere's pole, a cone's apex, the collapsed side of a polynomial B-spline
  // cone and the centre of a torus with no hole, or beside it (the origin shifted by `off`
  // in x and y): at theta below (for the torus above) the horizontal plane through that
  // point and heading psi round the axis, reaching the point 1.5 along the ray.
  // Boxes along the side lie within the tolerance of such a ray and their Jacobians are
  // singular there: the solve ended at its limits with the far crossing or none. Each
  // crossing comes back, nearest first and then the next beyond it, at the closed form's.
  struct Surface
  {
    char const* name;
    int degreeU, degreeV, coordinates;
    std::vector<double> points;
    std::vector<double> (*crossings)(Vector3D const&, Vector3D const&);
    std::vector<double> thetas;  // the rays' angles below the plane z = point.z
    Vector3D point;              // the side that is one point
    double rise;                 // -1 for rays heading down, 1 up
  };
  Surface const surfaces[] = {
    {"sphere", 2, 2, 4, SphereOctantPoints(), &SphereCrossings, {5, 20, 40, 70}, Vector3D(0, 0, 1), -1},
    {"cone", 2, 1, 4, ConeQuarterPoints(), &ConeCrossings, {50, 60, 80}, Vector3D(0, 0, 1), -1},
    {"B-spline cone", 2, 1, 3, ParabolaConePoints(), &ParabolaConeCrossings, {50, 60, 80}, Vector3D(0, 0, 1), -1},
    {"torus", 2, 2, 4, HornTorusQuarterPoints(), &HornTorusCrossings, {50, 60, 75}, Vector3D(0, 0, 0), 1},
  };
  Interval const limits(0, 100);
  for (Surface const& surface : surfaces)
  {
    auto owned = RQTest::BezierSurface(surface.degreeU, surface.degreeV, {0, 1}, {0, 1}, surface.points,
                                       surface.coordinates, surface.coordinates == 4);
    RQ::BSplineInterval const* patch = owned->bsplineData.Inquire_Interval(0, 0);
    for (double off : {0.0, 1e-9, 1e-6, 3e-6, 1e-4})
      for (double theta : surface.thetas)
        for (double psi : {15.0, 45.0, 75.0})
        {
          SCOPED_TRACE(testing::Message() << surface.name << " off " << off << " theta " << theta << " psi " << psi);
          double const t = theta * M_PI / 180, p = psi * M_PI / 180;
          Vector3D const d(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), surface.rise * std::sin(t));
          Vector3D const origin = Vector3D::Combine(Vector3D::Combine(surface.point, 1.0, d, -1.5), 1.0,
                                                    Vector3D(off, off, 0), 1.0);
          std::vector<double> const expected = surface.crossings(origin, d);
          EXPECT_FALSE(expected.empty());
          double from = 0.0;
          for (double r : expected)
          {
            Interval const beyond(from, 100);
            RQ::IsectProjPoint hit;
            bool const found = BezierPatchIntersectRay::Intersect(patch, origin, d, &beyond, nullptr, nullptr, &hit);
            EXPECT_TRUE(found) << r;
            if (!found)
              break;
            EXPECT_NEAR(hit.end2.s[0], r, 1e-7);
            EXPECT_LE(hit.distance, 1e-6);
            from = r + 1e-3;
          }
          Interval const past(from, 100);
          RQ::IsectProjPoint none;
          EXPECT_FALSE(BezierPatchIntersectRay::Intersect(patch, origin, d, &past, nullptr, nullptr, &none));
        }
  }
}
