// Closest points on the cone, cylinder, sphere and torus, over seeded random tables of
// placed surfaces and query points: on surfaces running a full turn the distance is
// checked against the distance to the section of the surface in the half-plane through
// the point (a closed form of its own: segments for the cylinder and the cone, circles for
// the sphere and the ring torus); on patches limited in both directions against a dense
// sampling of the patch, which no answer may beat. Every answer is also checked to lie on
// the surface at its own (u, v), within the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

constexpr double k = M_PI / 180.0;
// Distances agree to this (the surfaces are of size 0.2 to 5).
constexpr double Tol = 1e-9;

// A 2-D point of the half-plane through the query: radial and axial coordinates.
struct P2
{
  double r, z;
};

double Distance_ToSegment(P2 q, P2 a, P2 b)
{
  double const dr = b.r - a.r, dz = b.z - a.z;
  double const L = dr * dr + dz * dz;
  double t = L > 0.0 ? ((q.r - a.r) * dr + (q.z - a.z) * dz) / L : 0.0;
  t = std::min(1.0, std::max(0.0, t));
  return std::hypot(q.r - (a.r + t * dr), q.z - (a.z + t * dz));
}

class Random
{
public:
  explicit Random(unsigned seed) : engine_(seed) {}
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine_); }
  Vector3D InBox(double h) { return Vector3D(Uniform(-h, h), Uniform(-h, h), Uniform(-h, h)); }
  Vector3D Direction()
  {
    for (;;)
    {
      Vector3D const d = InBox(1.0);
      double const m = d.Magnitude();
      if (m > 0.1 && m <= 1.0)
        return Vector3D(d.X() / m, d.Y() / m, d.Z() / m);
    }
  }
  Frame Placement()
  {
    Vector3D const z = Direction();
    Vector3D x = Direction().CrossProduct(z);
    while (x.Magnitude() < 0.1)
      x = Direction().CrossProduct(z);
    bool ok = false;
    Frame const frame(InBox(2.0), z, x, &ok);
    EXPECT_TRUE(ok);
    return frame;
  }

private:
  std::mt19937_64 engine_;
};

// The query in the surface's frame: distance from the axis and height along it.
P2 InSection(Frame const& f, Vector3D const& q)
{
  Vector3D d = q;
  d -= f.Origin();
  return {std::hypot(d.DotProduct(f.XAxis()), d.DotProduct(f.YAxis())), d.DotProduct(f.ZAxis())};
}

// The answer lies on the surface at its (u, v), within the limits, at its distance.
void Expect_Consistent(Surface const* surface, Vector3D const& q, IsectProjPoint const& result,
                       std::string const& what)
{
  ASSERT_EQ(result.end1.entity, surface) << what;
  IntervalVector2D limits;
  ASSERT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  double const u = result.end1.s[0], v = result.end1.s[1];
  EXPECT_TRUE(limits.U().ContainsValue(u, 1e-9)) << what << " u = " << u;
  EXPECT_TRUE(limits.V().ContainsValue(v, 1e-9)) << what << " v = " << v;
  Vector3D S;
  ASSERT_EQ(surface->Evaluate(Vector2D(u, v), S), Error::No_errors);
  EXPECT_LE(S.Distance(result.end1.P), 1e-12 * (1.0 + S.Magnitude())) << what;
  EXPECT_NEAR(result.distance, q.Distance(result.end1.P), 1e-12) << what;
  EXPECT_LE(result.end2.P.Distance(q), 0.0) << what;
}

IsectProjPoint Closest(Surface const* surface, Vector3D const& q)
{
  RQ::BSplineServices::Install();
  IsectProjPoint result;
  EXPECT_EQ(surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
  return result;
}

// One surface of a table and the closed-form distance of a query to it.
struct Placed
{
  Owned<Surface> surface;
  std::function<double(P2)> distance;
  // When set, every fourth query is taken near this place of the section instead (within
  // two degrees of a quarter turn about the axis).
  std::function<P2(Random&)> focus;
};

// Runs `surfaces` x `queries` queries; queries fill a box about the frame origin of half
// size `reach`; of every four, one lies near the axis (where all angles meet) and one
// within a fifth of a degree of a quarter turn about it.
void Run_Table(char const* kind, unsigned seed, int surfaces, int queries,
               std::function<Placed(Random&, Frame const&, double& reach)> const& make)
{
  Random random(seed);
  int wrong = 0;
  double worst = 0.0;
  for (int s = 0; s < surfaces; ++s)
  {
    Frame const frame = random.Placement();
    double reach = 0.0;
    Placed const placed = make(random, frame, reach);
    for (int i = 0; i < queries; ++i)
    {
      Vector3D q = random.InBox(reach);
      if (i % 4 == 0)
        q = Vector3D::Combine(random.InBox(0.05 * reach), 1.0, frame.ZAxis(), random.Uniform(-reach, reach));
      else if (i % 4 == 1)
      {
        // Turned about the axis to within a fifth of a degree of a quarter turn.
        double const u = (90.0 * std::floor(random.Uniform(0.0, 4.0)) + random.Uniform(-0.2, 0.2)) * k;
        double const radial = std::hypot(q.X(), q.Y());
        q = Vector3D::Combine(Vector3D::Combine(frame.XAxis(), radial * std::cos(u), frame.YAxis(),
                                                radial * std::sin(u)),
                              1.0, frame.ZAxis(), q.Z());
      }
      else if (i % 4 == 2 && placed.focus)
      {
        P2 const at = placed.focus(random);
        double const u = (90.0 * std::floor(random.Uniform(0.0, 4.0)) + random.Uniform(-2.0, 2.0)) * k;
        q = Vector3D::Combine(Vector3D::Combine(frame.XAxis(), at.r * std::cos(u), frame.YAxis(), at.r * std::sin(u)),
                              1.0, frame.ZAxis(), at.z);
      }
      q += frame.Origin();
      std::string const what = std::string(kind) + " surface " + std::to_string(s) + " query " + std::to_string(i);
      IsectProjPoint const result = Closest(placed.surface.get(), q);
      Expect_Consistent(placed.surface.get(), q, result, what);
      double const expected = placed.distance(InSection(frame, q));
      double const error = std::fabs(result.distance - expected);
      if (error > Tol)
        ++wrong;
      worst = std::max(worst, error);
    }
  }
  EXPECT_EQ(wrong, 0) << kind << ": worst distance error " << worst;
}

template<class T>
Owned<Surface> Limited(T* made, IntervalVector2D const& limits)
{
  EXPECT_EQ(made->Relimit(limits), Error::No_errors);
  return Owned<Surface>(made);
}

TEST(ElementarySurfaceClosest, TheIssuedSphereQuery)
{
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(Frame(), 2.0, &sphere), Error::No_errors);
  Owned<Surface> const owned(sphere);
  Vector3D const q(-0.47800115545878619, 4.4210688024613152, 0.18580916131694813);
  IsectProjPoint const result = Closest(sphere, q);
  Expect_Consistent(sphere, q, result, "sphere");
  EXPECT_NEAR(result.distance, q.Magnitude() - 2.0, 1e-12);
  EXPECT_NEAR(result.distance, 2.4507, 1e-4);
}

TEST(ElementarySurfaceClosest, SpheresAgainstTheirCentreDistance)
{
  Run_Table("sphere", 161001, 500, 20, [](Random& random, Frame const& f, double& reach) {
    double const R = random.Uniform(0.2, 5.0);
    RQ::Sphere* sphere = nullptr;
    EXPECT_EQ(RQ::Sphere::Create(f, R, &sphere), Error::No_errors);
    reach = 3.0 * R;
    return Placed{Owned<Surface>(sphere), [R](P2 q) { return std::fabs(std::hypot(q.r, q.z) - R); }, nullptr};
  });
}

TEST(ElementarySurfaceClosest, CylindersAgainstTheirSectionSegment)
{
  Run_Table("cylinder", 161002, 1000, 100, [](Random& random, Frame const& f, double& reach) {
    double const R = random.Uniform(0.2, 5.0);
    double const v0 = random.Uniform(-2.0 * R, R), v1 = v0 + random.Uniform(0.1, 3.0 * R);
    RQ::Cylinder* cylinder = nullptr;
    EXPECT_EQ(RQ::Cylinder::Create(f, R, &cylinder), Error::No_errors);
    reach = 3.0 * R;
    // The line of the opposite side is never nearer than the line on the point's side.
    return Placed{Limited(cylinder, IntervalVector2D(0, 360, v0, v1)),
                  [=](P2 q) { return Distance_ToSegment(q, {R, v0}, {R, v1}); }, nullptr};
  });
}

TEST(ElementarySurfaceClosest, ConesAgainstTheirSectionSegments)
{
  Run_Table("cone", 161003, 500, 20, [](Random& random, Frame const& f, double& reach) {
    double const R = random.Uniform(0.2, 3.0), a = random.Uniform(5.0, 80.0);
    double const t = std::tan(a * k), apex = -R / t;
    // Half of the cones start at their apex.
    double const v0 = random.Uniform(0.0, 1.0) < 0.5 ? apex : apex + random.Uniform(0.0, 2.0 * R / t + R);
    double const v1 = v0 + random.Uniform(0.1, 3.0 * R);
    RQ::Cone* cone = nullptr;
    EXPECT_EQ(RQ::Cone::Create(f, R, a, &cone), Error::No_errors);
    reach = 2.0 * (R + t * std::fabs(v1)) + std::fabs(v1);
    // The section: the ruling on the point's side and the one opposite (negative radial).
    return Placed{Limited(cone, IntervalVector2D(0, 360, v0, v1)), [=](P2 q) {
                    P2 const a0{R + t * v0, v0}, a1{R + t * v1, v1};
                    return std::min(Distance_ToSegment(q, a0, a1),
                                    Distance_ToSegment(q, {-a0.r, a0.z}, {-a1.r, a1.z}));
                  },
                  nullptr};
  });
}

TEST(ElementarySurfaceClosest, RingToriAgainstTheirTubeCircle)
{
  Run_Table("torus", 161004, 1000, 50, [](Random& random, Frame const& f, double& reach) {
    double const r = random.Uniform(0.1, 2.0), R = r * random.Uniform(1.05, 5.0);
    RQ::Torus* torus = nullptr;
    EXPECT_EQ(RQ::Torus::Create(f, R, r, &torus), Error::No_errors);
    reach = 1.5 * (R + r);
    // Focus: near the circle of the tube centres, where every v is nearly as near.
    return Placed{Owned<Surface>(torus), [=](P2 q) { return std::fabs(std::hypot(q.r - R, q.z) - r); },
                  [=](Random& random) {
                    return P2{R + random.Uniform(-0.2, 0.2) * r, random.Uniform(-0.2, 0.2) * r};
                  }};
  });
}

// Patches limited in u and v: no sample of a dense grid over the patch is nearer than the
// answer (the grid would reveal any answer that is not the nearest by more than the grid's
// sag), and the answer lies on the patch.
TEST(ElementarySurfaceClosest, LimitedPatchesAgainstDenseSampling)
{
  Random random(161005);
  int const grid = 40;
  int wrong = 0;
  double worst = 0.0;
  for (int s = 0; s < 160; ++s)
  {
    Frame const f = random.Placement();
    double const u0 = random.Uniform(-360.0, 360.0), u1 = u0 + random.Uniform(10.0, 360.0);
    Owned<Surface> surface;
    double reach = 0.0;
    switch (s % 4)
    {
    case 0: {
      RQ::Sphere* sphere = nullptr;
      double const R = random.Uniform(0.5, 3.0), v0 = random.Uniform(-90.0, 60.0);
      EXPECT_EQ(RQ::Sphere::Create(f, R, &sphere), Error::No_errors);
      surface = Limited(sphere, IntervalVector2D(u0, u1, v0, std::min(90.0, v0 + random.Uniform(5.0, 180.0))));
      reach = 3.0 * R;
      break;
    }
    case 1: {
      RQ::Cylinder* cylinder = nullptr;
      double const R = random.Uniform(0.5, 3.0), v0 = random.Uniform(-3.0, 1.0);
      EXPECT_EQ(RQ::Cylinder::Create(f, R, &cylinder), Error::No_errors);
      surface = Limited(cylinder, IntervalVector2D(u0, u1, v0, v0 + random.Uniform(0.2, 4.0)));
      reach = 2.0 * R + 3.0;
      break;
    }
    case 2: {
      RQ::Cone* cone = nullptr;
      double const R = random.Uniform(0.5, 3.0), a = random.Uniform(10.0, 70.0);
      double const apex = -R / std::tan(a * k), v0 = apex + random.Uniform(0.0, 2.0);
      EXPECT_EQ(RQ::Cone::Create(f, R, a, &cone), Error::No_errors);
      surface = Limited(cone, IntervalVector2D(u0, u1, v0, v0 + random.Uniform(0.2, 4.0)));
      reach = 2.0 * R + 3.0;
      break;
    }
    default: {
      // Ring tori over any V window, and spindle tori (R <= r, one in four with R < 0)
      // within their valid V range.
      RQ::Torus* torus = nullptr;
      double const r = random.Uniform(0.3, 2.0);
      double const R = s % 16 == 3 ? -r * random.Uniform(0.2, 0.8) : r * random.Uniform(0.3, 4.0);
      EXPECT_EQ(RQ::Torus::Create(f, R, r, &torus), Error::No_errors);
      IntervalVector2D valid;
      EXPECT_EQ(torus->Inquire_Limits(valid), Error::No_errors);
      double const v0 = random.Uniform(valid.V().Min(), valid.V().Max() - 10.0);
      double const v1 = std::min(valid.V().Max(), v0 + random.Uniform(10.0, 360.0));
      surface = Limited(torus, IntervalVector2D(u0, u1, v0, v1));
      reach = 1.5 * (std::fabs(R) + r);
      break;
    }
    }
    IntervalVector2D limits;
    ASSERT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
    std::vector<Vector3D> samples;
    for (int i = 0; i <= grid; ++i)
      for (int j = 0; j <= grid; ++j)
      {
        Vector3D S;
        double const a = double(i) / grid, b = double(j) / grid;
        surface->Evaluate(Vector2D((1 - a) * limits.U().Min() + a * limits.U().Max(),
                                   (1 - b) * limits.V().Min() + b * limits.V().Max()),
                          S);
        samples.push_back(S);
      }
    for (int i = 0; i < 25; ++i)
    {
      Vector3D q = random.InBox(reach);
      q += f.Origin();
      std::string const what = "patch " + std::to_string(s) + " query " + std::to_string(i);
      IsectProjPoint const result = Closest(surface.get(), q);
      Expect_Consistent(surface.get(), q, result, what);
      double nearest = 1e300;
      for (Vector3D const& S : samples)
        nearest = std::min(nearest, S.Distance(q));
      double const excess = result.distance - nearest;
      if (excess > 1e-12)
        ++wrong;
      worst = std::max(worst, excess);
    }
  }
  EXPECT_EQ(wrong, 0) << "worst excess over the sampled distance " << worst;
}

// With a distance range: the flag false and the answer kept within it, the flag set and
// the record reset at or beyond its upper end, the flag set with the answer below its
// lower end.
TEST(ElementarySurfaceClosest, DistanceRangeAndFlag)
{
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(Frame(), 3.0, 1.0, &torus), Error::No_errors);
  Owned<Surface> const owned(torus);
  Vector3D const q(0.0, 5.5, 0.0); // 1.5 from the outer equator
  struct Case
  {
    Interval range;
    bool stop, kept;
  } const cases[] = {{{0.0, 10.0}, false, true}, {{0.0, 1.5}, true, false}, {{0.0, 1.0}, true, false},
                     {{2.0, 10.0}, true, true}};
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    bool stop = !c.stop;
    ASSERT_EQ(torus->Compute_CoordMinimumDistance(q, &c.range, &stop, &result), Error::No_errors);
    EXPECT_EQ(stop, c.stop) << c.range.Max();
    EXPECT_EQ(result.end1.entity != nullptr, c.kept) << c.range.Max();
    if (c.kept)
      EXPECT_NEAR(result.distance, 1.5, 1e-12);
    else
      EXPECT_EQ(result.distance, -1.0);
  }
}

} // namespace
