// The nearest point of a surface: the local iteration (seed parameters, singular passes,
// clamping at the box, the pass limits, the converged record) and the best-first search
// over Bezier pieces and grid cells (checked against dense sampling on B-spline surfaces
// of both forms and on an analytic torus patch, and against OpenCASCADE's projection on
// standard-form B-splines), with its distance range, outside flag, no-solution report and
// corner tests, queries from several threads, the boundary curves shared by the searches
// of one scope, and the B-spline surface's own query.
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineSurfaceEditTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Triangle.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"

using namespace RQ;
using RQTest::Owned;
using RQTest::RecordingErrorHandler;

namespace RQTest
{

// The point and its partials at (u, v): S, Su, Sv, Suu, Suv, Svv.
using SurfaceMap = std::function<void(RQ::Vector2D const&, RQ::Vector3D* values)>;
// The boundary curve with parameter `dir` held at `value` (the caller owns it).
using IsoMaker = std::function<RQ::Curve*(double value, unsigned char dir)>;

// A surface given by a closed-form map, with a stated extent box and optional boundary
// curves; it counts its second-partials evaluations, and the listed calls (1 = first)
// report zero first partials (a singular first fundamental form).
class FunctionSurface : public Surface
{
  RQ_DECLARE_CLASSID(FunctionSurface)

public:
  static Owned<FunctionSurface> Make(SurfaceMap map, IntervalVector2D const& limits, IntervalVector3D const& box,
                                     IsoMaker iso = {})
  {
    return Owned<FunctionSurface>(new FunctionSurface(std::move(map), limits, box, std::move(iso)));
  }

  char const* Inquire_Description() const override { return "Function Surface"; }
  Error Inquire_ExtentBox(IntervalVector3D& box) const override
  {
    box = box_;
    return Error::No_errors;
  }
  Error Check_Integrity(int, Array<EntityError>*) const override { return Error::No_errors; }
  Error Compute_CoordMinimumDistance(Vector3D const&, Interval const*, bool*, IsectProjPoint*) const override
  {
    return Error::Not_implemented;
  }
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override
  {
    Vector3D values[6];
    map_(uv, values);
    S = values[0];
    return Error::No_errors;
  }
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override
  {
    Vector3D values[6];
    map_(uv, values);
    S = values[0];
    Su = values[1];
    Sv = values[2];
    return Error::No_errors;
  }
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                             Vector3D& Suv, Vector3D& Svv) const override
  {
    Vector3D values[6];
    map_(uv, values);
    ++secondPartialsCalls;
    bool const singular = alwaysSingular || singularCalls.count(secondPartialsCalls) != 0;
    S = values[0];
    Su = singular ? Vector3D(0, 0, 0) : values[1];
    Sv = singular ? Vector3D(0, 0, 0) : values[2];
    Suu = values[3];
    Suv = values[4];
    Svv = values[5];
    return Error::No_errors;
  }
  Error Inquire_Limits(IntervalVector2D& limits) const override
  {
    limits = limits_;
    return Error::No_errors;
  }
  Error Create_BSpline(IntervalVector2D const*, double, BSplineSurface**, bool*, double*) const override
  {
    return Error::Not_implemented;
  }
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const*, double,
                                              Curve** result, double* deviation) const override
  {
    *deviation = 0.0;
    *result = iso_ ? iso_(value, dir) : nullptr;
    return *result ? Error::No_errors : Error::Not_implemented;
  }

  mutable int secondPartialsCalls = 0;
  std::set<int> singularCalls;
  bool alwaysSingular = false;

protected:
  FunctionSurface(SurfaceMap map, IntervalVector2D const& limits, IntervalVector3D const& box, IsoMaker iso)
    : map_(std::move(map)), limits_(limits), box_(box), iso_(std::move(iso))
  {
  }
  Error Internal_Transform(EntityTransformer*, TransformMatrix const&) override { return Error::No_errors; }
  Entity* Internal_Copy() const override { return new FunctionSurface(map_, limits_, box_, iso_); }
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(NativeFileWriter*) const override { return Error::No_errors; }

private:
  SurfaceMap map_;
  IntervalVector2D limits_;
  IntervalVector3D box_;
  IsoMaker iso_;
};

RQ_DEFINE_CLASSID(FunctionSurface, Surface)

} // namespace RQTest

namespace
{

using RQTest::FunctionSurface;
using RQTest::IsoMaker;
using RQTest::SurfaceMap;

char const* const singularWarning =
    "Initial evaluation singular in SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n";
char const* const inconsistentError =
    "Inconsistent evaluation in SurfaceProjectPoint::Compute_CoordMinimumDistance/TestInterval!\n";
char const* const noSolutionError = "INTERNAL ERROR:  SurfaceProjectPoint::Compute_CoordMinimumDistance:  No solution!\n";

// The affine map O + u X + v Y with straight boundary lines.
Owned<FunctionSurface> AffinePatch(Vector3D const& O, Vector3D const& X, Vector3D const& Y,
                                   IntervalVector2D const& limits)
{
  auto at = [O, X, Y](double u, double v) {
    return Vector3D(O[0] + u * X[0] + v * Y[0], O[1] + u * X[1] + v * Y[1], O[2] + u * X[2] + v * Y[2]);
  };
  SurfaceMap map = [at, X, Y](Vector2D const& uv, Vector3D* d) {
    d[0] = at(uv.U(), uv.V());
    d[1] = X;
    d[2] = Y;
    d[3] = d[4] = d[5] = Vector3D(0, 0, 0);
  };
  IntervalVector3D box;
  for (int c = 0; c < 3; ++c)
  {
    double lo = 1e300, hi = -1e300;
    for (double u : {limits.U().Min(), limits.U().Max()})
      for (double v : {limits.V().Min(), limits.V().Max()})
      {
        lo = std::min(lo, at(u, v)[c]);
        hi = std::max(hi, at(u, v)[c]);
      }
    box[c] = Interval(lo, hi);
  }
  IsoMaker iso = [at, X, Y, limits](double value, unsigned char dir) -> Curve* {
    Line* line = nullptr;
    if (dir == Surface::iV)
      Line::Create(at(0.0, value), X, limits.U(), &line);
    else
      Line::Create(at(value, 0.0), Y, limits.V(), &line);
    return line;
  };
  return FunctionSurface::Make(map, limits, box, iso);
}

constexpr double DEG = 0.017453292519943295;

// A torus patch about z, major radius R and minor radius r, u and v in degrees, with
// circular boundary arcs whose angles are the surface parameters.
Owned<FunctionSurface> TorusPatch(double R, double r, IntervalVector2D const& limits)
{
  SurfaceMap map = [R, r](Vector2D const& uv, Vector3D* d) {
    double const cu = std::cos(uv.U() * DEG), su = std::sin(uv.U() * DEG);
    double const cv = std::cos(uv.V() * DEG), sv = std::sin(uv.V() * DEG);
    double const w = R + r * cv, k = DEG, k2 = DEG * DEG;
    d[0] = Vector3D(w * cu, w * su, r * sv);
    d[1] = Vector3D(-k * w * su, k * w * cu, 0);
    d[2] = Vector3D(-k * r * sv * cu, -k * r * sv * su, k * r * cv);
    d[3] = Vector3D(-k2 * w * cu, -k2 * w * su, 0);
    d[4] = Vector3D(k2 * r * sv * su, -k2 * r * sv * cu, 0);
    d[5] = Vector3D(-k2 * r * cv * cu, -k2 * r * cv * su, -k2 * r * sv);
  };
  IntervalVector3D const box(Interval(-(R + r), R + r), Interval(-(R + r), R + r), Interval(-r, r));
  IsoMaker iso = [R, r, limits](double value, unsigned char dir) -> Curve* {
    Circle* circle = nullptr;
    double const c = std::cos(value * DEG), s = std::sin(value * DEG);
    if (dir == Surface::iV)
      Circle::Create(Vector3D(0, 0, r * s), Vector3D(0, 0, 1), Vector3D(1, 0, 0), R + r * c, &circle);
    else
      Circle::Create(Vector3D(R * c, R * s, 0), Vector3D(s, -c, 0), Vector3D(c, s, 0), r, &circle);
    if (circle)
      circle->Relimit(dir == Surface::iV ? limits.U() : limits.V());
    return circle;
  };
  return FunctionSurface::Make(map, limits, box, iso);
}

// A two-by-two-piece Bezier-form surface (bicubic in u, quadratic in v) with a bump.
Owned<BSplineSurface> BezierBump(bool rational)
{
  return Owned<BSplineSurface>(
      RQTest::MakeBSplineSurface(3, 2, {0, 0.4, 1}, {-1, 0, 2}, RQTest::WavyPoints(rational), rational ? 4 : 3,
                                 rational, true));
}

// A standard-form bicubic surface with interior knots, three pieces by two.
Owned<BSplineSurface> StandardWavy(bool rational)
{
  return Owned<BSplineSurface>(RQTest::MakeBSplineSurface(3, 3, {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1},
                                                          {2, 2, 2, 2, 2.5, 3, 3, 3, 3}, RQTest::WavyPoints(rational),
                                                          rational ? 4 : 3, rational));
}

IntervalVector2D LimitsOf(Surface const* surface)
{
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  return limits;
}

double DistanceAt(Surface const* surface, double u, double v, Vector3D const& q)
{
  Vector3D P;
  surface->Evaluate(Vector2D(u, v), P);
  return P.Distance(q);
}

// The nearest point by dense sampling: the best of a 160 x 160 grid over the limits,
// refined by a compass search (eight neighbours, halving steps) inside the limits.
double BruteForceDistance(Surface const* surface, Vector3D const& q)
{
  IntervalVector2D const limits = LimitsOf(surface);
  int const n = 160;
  double bu = 0, bv = 0, best = 1e300;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      double const u = limits.U().Interpolate(double(i) / n), v = limits.V().Interpolate(double(j) / n);
      double const d = DistanceAt(surface, u, v, q);
      if (d < best)
      {
        best = d;
        bu = u;
        bv = v;
      }
    }
  double hu = (limits.U().Max() - limits.U().Min()) / n, hv = (limits.V().Max() - limits.V().Min()) / n;
  while (hu > 1e-13 * (1 + std::fabs(bu)) || hv > 1e-13 * (1 + std::fabs(bv)))
  {
    bool moved = false;
    for (int du = -1; du <= 1; ++du)
      for (int dv = -1; dv <= 1; ++dv)
      {
        double const u = limits.U().ClampValue(bu + du * hu), v = limits.V().ClampValue(bv + dv * hv);
        double const d = DistanceAt(surface, u, v, q);
        if (d < best)
        {
          best = d;
          bu = u;
          bv = v;
          moved = true;
        }
      }
    if (!moved)
    {
      hu *= 0.5;
      hv *= 0.5;
    }
  }
  return best;
}

// Random query points around the surface's extent box (fixed seed).
std::vector<Vector3D> QueryPoints(Surface const* surface, int count, unsigned seed)
{
  IntervalVector3D box;
  surface->Inquire_ExtentBox(box);
  std::mt19937 random(seed);
  std::vector<Vector3D> points;
  for (int k = 0; k < count; ++k)
  {
    Vector3D p;
    for (int c = 0; c < 3; ++c)
    {
      double const width = box[c].Max() - box[c].Min() + 0.5;
      std::uniform_real_distribution<double> along(box[c].Min() - 0.5 * width, box[c].Max() + 0.5 * width);
      p[c] = along(random);
    }
    points.push_back(p);
  }
  return points;
}

// The record is a point of the surface at its own parameters, within the limits.
void ExpectOnSurface(Surface const* surface, IsectProjPoint const& result, Vector3D const& q)
{
  ASSERT_TRUE(result.end1.entity != nullptr);
  EXPECT_EQ(result.end1.entity, surface);
  IntervalVector2D const limits = LimitsOf(surface);
  EXPECT_TRUE(limits.U().ContainsValue(result.end1.s[0], 1e-9)) << result.end1.s[0];
  EXPECT_TRUE(limits.V().ContainsValue(result.end1.s[1], 1e-9)) << result.end1.s[1];
  Vector3D P;
  surface->Evaluate(Vector2D(result.end1.s[0], result.end1.s[1]), P);
  EXPECT_LE(P.Distance(result.end1.P), 1e-9);
  EXPECT_EQ(result.end2.P[0], q[0]);
  EXPECT_EQ(result.end2.P[1], q[1]);
  EXPECT_EQ(result.end2.P[2], q[2]);
  EXPECT_NEAR(result.distance, result.end1.P.Distance(q), 1e-12);
}

void ExpectReset(IsectProjPoint const& result)
{
  EXPECT_TRUE(result.end1.entity == nullptr);
  EXPECT_EQ(result.distance, -1.0);
  EXPECT_EQ(result.end1.P[0], IsectProjPointEnd::UNSET);
  EXPECT_EQ(result.end1.s[0], IsectProjPointEnd::UNSET);
}

class SurfaceProjectPointTest : public testing::Test
{
protected:
  void SetUp() override { BSplineServices::Install(); }
};

// --- Local iteration -----------------------------------------------------------------

TEST_F(SurfaceProjectPointTest, SeedIsTheBoxCentreWhenEverySampleTriangleIsDegenerate)
{
  struct Case
  {
    char const* what;
    Vector3D X, Y;
  };
  Case const cases[] = {{"collapsed to a point", Vector3D(0, 0, 0), Vector3D(0, 0, 0)},
                        {"collapsed to a line", Vector3D(1, 2, 0), Vector3D(2, 4, 0)}};
  IntervalVector2D const box(2, 6, -1, 3);
  for (Case const& c : cases)
  {
    auto patch = AffinePatch(Vector3D(1, 1, 1), c.X, c.Y, box);
    Vector2D start;
    SurfaceProjectPoint::Compute_SeedParameter(patch.get(), box, Vector3D(0.3, -2, 5), start);
    EXPECT_DOUBLE_EQ(start.U(), 4.0) << c.what;
    EXPECT_DOUBLE_EQ(start.V(), 1.0) << c.what;
  }
}

TEST_F(SurfaceProjectPointTest, SeedRecoversTheFootOnAnAffinePatch)
{
  // Sheared, unevenly scaled axes: each corner triangle must map its weights to the
  // right local coordinates for the mean to land on the foot.
  Vector3D const O(1, -2, 0.5), X(2, 0.5, 0.25), Y(-0.5, 1.5, 1);
  IntervalVector2D const box(2, 6, -1, 3);
  auto patch = AffinePatch(O, X, Y, box);
  Vector3D const normal = X.CrossProduct(Y);
  for (Vector2D const foot : {Vector2D(2.5, 2.6), Vector2D(4.1, -0.3), Vector2D(5.2, 1.7)})
  {
    Vector3D q;
    patch->Evaluate(foot, q);
    q += Vector3D(0.7 * normal[0], 0.7 * normal[1], 0.7 * normal[2]);
    Vector2D start;
    SurfaceProjectPoint::Compute_SeedParameter(patch.get(), box, q, start);
    EXPECT_NEAR(start.U(), foot.U(), 1e-12);
    EXPECT_NEAR(start.V(), foot.V(), 1e-12);
  }
}

TEST_F(SurfaceProjectPointTest, SeedStaysOnePercentInsideTheBoxForFarProjections)
{
  IntervalVector2D const box(2, 6, -1, 3);
  auto patch = AffinePatch(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), box);
  double const uLow = 0.99 * 2 + 0.01 * 6, uHigh = (1.0 - 0.99) * 2 + 0.99 * 6;
  double const vLow = 0.99 * -1 + 0.01 * 3, vHigh = (1.0 - 0.99) * -1 + 0.99 * 3;
  struct Case
  {
    Vector3D q;
    double u, v;
  };
  Case const cases[] = {{Vector3D(-50, 1, 2), uLow, 1.0},
                        {Vector3D(80, 1, 2), uHigh, 1.0},
                        {Vector3D(4, -40, -3), 4.0, vLow},
                        {Vector3D(90, 70, 1), uHigh, vHigh},
                        {Vector3D(-90, -70, 1), uLow, vLow}};
  for (Case const& c : cases)
  {
    Vector2D start;
    SurfaceProjectPoint::Compute_SeedParameter(patch.get(), box, c.q, start);
    EXPECT_EQ(start.U(), c.u) << c.q[0] << ", " << c.q[1];
    EXPECT_EQ(start.V(), c.v) << c.q[0] << ", " << c.q[1];
  }
}

// The seed parameter as computed per point from the four samples: the reference for the
// seed whose triangles' frames are made once.
Vector2D PlainSeedParameter(IntervalVector2D const& box, Vector3D const samples[4], Vector3D const& point)
{
  auto const at = [](Interval const& range, double f) { return (1.0 - f) * range.Min() + f * range.Max(); };
  auto const inside = [](Interval const& range, double x) {
    double const low = 0.99 * range.Min() + 0.01 * range.Max();
    if (x < low)
      return low;
    double const high = (1.0 - 0.99) * range.Min() + 0.99 * range.Max();
    return x < high ? x : high;
  };
  double const uLow = at(box.U(), 0.25), uHigh = at(box.U(), 0.75);
  double const vLow = at(box.V(), 0.25), vHigh = at(box.V(), 0.75);
  Vector3D const &A = samples[0], &B = samples[1], &C = samples[2], &D = samples[3];
  double s = 0.0, t = 0.0, w0 = 0.0, w1 = 0.0, w2 = 0.0;
  int estimates = 0;
  if (Triangle::Compute_Point_BarycentricCoords(A, C, B, point, w0, w1, w2))
  {
    s += w1;
    t += w2;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(C, D, A, point, w0, w1, w2))
  {
    s += 1.0 - w2;
    t += w1;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(D, B, C, point, w0, w1, w2))
  {
    s += 1.0 - w1;
    t += 1.0 - w2;
    ++estimates;
  }
  if (Triangle::Compute_Point_BarycentricCoords(B, A, D, point, w0, w1, w2))
  {
    s += w2;
    t += 1.0 - w1;
    ++estimates;
  }
  if (estimates > 0)
  {
    s /= estimates;
    t /= estimates;
  }
  else
    s = t = 0.5;
  return Vector2D(inside(box.U(), (1.0 - s) * uLow + s * uHigh), inside(box.V(), (1.0 - t) * vLow + t * vHigh));
}

// Seeded boxes on a torus, on sheared and collapsed affine patches, and points near and
// far: the start from a seed made once (of the surface or of its samples), from the
// samples and from the surface are all the one computed per point, bit for bit.
TEST_F(SurfaceProjectPointTest, SeedMadeOnceGivesThePerPointStart)
{
  IntervalVector2D const limits(10, 200, -60, 150);
  auto const torus = TorusPatch(5, 2, limits);
  auto const sheared = AffinePatch(Vector3D(1, -2, 0.5), Vector3D(2, 0.5, 0.25), Vector3D(-0.5, 1.5, 1), limits);
  auto const line = AffinePatch(Vector3D(1, 1, 1), Vector3D(1, 2, 0), Vector3D(2, 4, 0), limits);
  std::mt19937 random(4093u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (Surface const* surface : {static_cast<Surface const*>(torus.get()), static_cast<Surface const*>(sheared.get()),
                                 static_cast<Surface const*>(line.get())})
    for (int k = 0; k < 40; ++k)
    {
      SCOPED_TRACE(k);
      double const u0 = 10.0 + 150.0 * unit(random), v0 = -60.0 + 170.0 * unit(random);
      IntervalVector2D const box(u0, u0 + 40.0 * unit(random), v0, v0 + 40.0 * unit(random));
      Vector3D samples[4];
      SurfaceProjectPoint::Compute_SeedSamples(surface, box, samples);
      SurfaceProjectPointSeed ofSurface, ofSamples;
      SurfaceProjectPoint::Compute_Seed(surface, box, ofSurface);
      SurfaceProjectPoint::Compute_Seed(samples, ofSamples);
      for (int q = 0; q < 8; ++q)
      {
        double const reach = q % 2 == 0 ? 1.0 : 400.0;
        Vector3D const point(samples[q % 4][0] + reach * (unit(random) - 0.5),
                             samples[q % 4][1] + reach * (unit(random) - 0.5),
                             samples[q % 4][2] + reach * (unit(random) - 0.5));
        Vector2D const want = PlainSeedParameter(box, samples, point);
        Vector2D fromSurfaceSeed, fromSamplesSeed, fromSamples, fromSurface;
        SurfaceProjectPoint::Compute_SeedParameter(box, ofSurface, point, fromSurfaceSeed);
        SurfaceProjectPoint::Compute_SeedParameter(box, ofSamples, point, fromSamplesSeed);
        SurfaceProjectPoint::Compute_SeedParameter(box, samples, point, fromSamples);
        SurfaceProjectPoint::Compute_SeedParameter(surface, box, point, fromSurface);
        for (Vector2D const& got : {fromSurfaceSeed, fromSamplesSeed, fromSamples, fromSurface})
        {
          EXPECT_EQ(got.U(), want.U());
          EXPECT_EQ(got.V(), want.V());
        }
      }
    }
}

TEST_F(SurfaceProjectPointTest, SingularStartFailsWithTheWarning)
{
  // (u^2, v^2, 0): both partials vanish at (0, 0).
  IntervalVector2D const box(0, 1, 0, 1);
  auto squares = RQTest::TestPatch::Make(RQTest::Shape::Squares, box);
  RecordingErrorHandler log;
  IsectProjPoint result;
  EXPECT_FALSE(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
      squares.get(), box, Vector3D(0.2, 0.3, 1), Tolerance::SamePoint_, Tolerance::Convergence, Vector2D(0, 0),
      &result));
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{singularWarning});
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_TRUE(result.end1.entity == nullptr);
  EXPECT_EQ(result.distance, -1.0);
}

TEST_F(SurfaceProjectPointTest, ALaterSingularPassRetriesWithThePreviousPartials)
{
  IntervalVector2D const box(0, 1, 0, 1);
  Vector3D const q(0.3, 0.6, 2);
  struct Case
  {
    char const* what;
    std::set<int> singular;
    bool converged;
    std::vector<std::string> errors;
  };
  Case const cases[] = {{"retry succeeds", {2}, true, {}},
                        {"retry singular too", {2, 3}, false, {inconsistentError}}};
  for (Case const& c : cases)
  {
    auto patch = AffinePatch(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), box);
    patch->singularCalls = c.singular;
    RecordingErrorHandler log;
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(patch.get(), box, q, 0.0,
                                                                     Tolerance::Convergence, Vector2D(0.8, 0.1),
                                                                     &result),
              c.converged)
        << c.what;
    EXPECT_EQ(log.Texts("error"), c.errors) << c.what;
    EXPECT_TRUE(log.Texts("warning").empty()) << c.what;
    if (c.converged)
    {
      EXPECT_NEAR(result.end1.s[0], 0.3, 1e-12);
      EXPECT_NEAR(result.end1.s[1], 0.6, 1e-12);
      EXPECT_NEAR(result.distance, 2.0, 1e-12);
    }
    else
      EXPECT_TRUE(result.end1.entity == nullptr);
  }
}

TEST_F(SurfaceProjectPointTest, AnOvershootWithinTheToleranceIsKeptALargerOneIsClamped)
{
  IntervalVector2D const box(0, 1, 0, 1);
  double const tol = 1e-3;
  struct Case
  {
    double footU, footV;
    bool converged;
    double u, v;
  };
  // The feet beyond an edge by less than tol are reached; beyond it by more, the
  // parameter stops on the edge and the pinned iteration gives up.
  Case const cases[] = {{1.0005, 0.4, true, 1.0005, 0.4},
                        {0.3, -0.0008, true, 0.3, -0.0008},
                        {1.002, 0.4, false, 1.0, 0.4},
                        {0.3, -0.5, false, 0.3, 0.0}};
  for (Case const& c : cases)
  {
    auto plane = AffinePatch(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), box);
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(plane.get(), box,
                                                                     Vector3D(c.footU, c.footV, 1), 0.0, tol,
                                                                     Vector2D(0.5, 0.5), &result),
              c.converged)
        << c.footU << ", " << c.footV;
    EXPECT_NEAR(result.end1.s[0], c.u, 1e-12);
    EXPECT_NEAR(result.end1.s[1], c.v, 1e-12);
    if (!c.converged)
    {
      EXPECT_EQ(plane->secondPartialsCalls, 2) << "pinned on the second pass";
    }
  }
}

TEST_F(SurfaceProjectPointTest, TheIterationStopsAfterFiveClampedPasses)
{
  // The point runs ten times faster along u than its stated partial, so every step
  // overshoots to the opposite edge of the box.
  IntervalVector2D const box(0, 1, 0, 1);
  SurfaceMap map = [](Vector2D const& uv, Vector3D* d) {
    d[0] = Vector3D(10 * (uv.U() - 0.5), uv.V(), 0);
    d[1] = Vector3D(1, 0, 0);
    d[2] = Vector3D(0, 1, 0);
    d[3] = d[4] = d[5] = Vector3D(0, 0, 0);
  };
  auto surface = FunctionSurface::Make(map, box, IntervalVector3D(Interval(-5, 5), Interval(0, 1), Interval(0, 0)));
  IsectProjPoint result;
  EXPECT_FALSE(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
      surface.get(), box, Vector3D(0, 0.25, 0), 0.0, Tolerance::Convergence, Vector2D(0.6, 0.25), &result));
  EXPECT_EQ(surface->secondPartialsCalls, 5);
  EXPECT_TRUE(result.end1.entity == nullptr);
  EXPECT_EQ(result.distance, -1.0);
}

// A sheet of two flat pieces meeting in a valley along u = 0.5, which answers on the crease
// with the lower piece's partials (as a B-spline surface does on a knot): the left piece
// rises towards u = 0, the right one lies in z = 0. Over the right piece's box, an
// iteration on the crease steps by the left piece's tangent back out of the box, was
// pinned there and gave up, though the point's foot lies inside at u = 0.6.
TEST_F(SurfaceProjectPointTest, AnIterationOnACreaseTakesThePartialsOfItsBoxsPiece)
{
  IntervalVector2D const limits(0, 1, 0, 1);
  SurfaceMap map = [](Vector2D const& uv, Vector3D* d) {
    bool const left = uv.U() <= 0.5;
    d[0] = Vector3D(uv.U(), uv.V(), left ? 0.5 - uv.U() : 0.0);
    d[1] = Vector3D(1, 0, left ? -1.0 : 0.0);
    d[2] = Vector3D(0, 1, 0);
    d[3] = d[4] = d[5] = Vector3D(0, 0, 0);
  };
  auto surface = FunctionSurface::Make(map, limits, IntervalVector3D(Interval(0, 1), Interval(0, 1), Interval(0, 0.5)));
  struct Case
  {
    IntervalVector2D box;
    Vector2D start;
    Vector3D point;
    double footU;
  };
  // The right piece from the crease, and the left piece from its own side of it (u = 0.5
  // its upper side, the point's foot on its plane at u = 0.25).
  Case const cases[] = {{IntervalVector2D(0.5, 1, 0, 1), Vector2D(0.5, 0.3), Vector3D(0.6, 0.3, 0.2), 0.6},
                        {IntervalVector2D(0, 0.5, 0, 1), Vector2D(0.5, 0.3), Vector3D(0.5, 0.3, 0.5), 0.25}};
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    ASSERT_TRUE(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(surface.get(), c.box, c.point, 0.0,
                                                                       Tolerance::Convergence, c.start, &result))
        << c.footU;
    EXPECT_NEAR(result.end1.s[0], c.footU, 1e-9);
    EXPECT_NEAR(result.end1.s[1], 0.3, 1e-9);
    Vector3D values[6];
    map(Vector2D(result.end1.s[0], result.end1.s[1]), values);
    EXPECT_NEAR(result.distance, values[0].Distance(c.point), 1e-12);
  }
}

TEST_F(SurfaceProjectPointTest, AConvergedResultOnAPlaneIsEvaluatedAtItsParameters)
{
  Plane* raw = nullptr;
  ASSERT_EQ(Plane::Create(Vector3D(1, 2, 3), Vector3D(1, 1, 2), Vector3D(1, -1, 0), &raw), Error::No_errors);
  Owned<Plane> plane(raw);
  IntervalVector2D const box(-10, 10, -10, 10);
  Vector3D const q(3, -1, 7);
  IsectProjPoint result;
  ASSERT_TRUE(SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(plane.get(), box, q, 0.0,
                                                                     Tolerance::Convergence, Vector2D(-4, 6), &result));
  EXPECT_EQ(result.end1.entity, plane.get());
  EXPECT_TRUE(result.end1.subEntity == nullptr);
  Vector3D P;
  plane->Evaluate(Vector2D(result.end1.s[0], result.end1.s[1]), P);
  for (int c = 0; c < 3; ++c)
  {
    EXPECT_EQ(result.end1.P[c], P[c]);
    EXPECT_EQ(result.end2.P[c], q[c]);
  }
  EXPECT_EQ(result.distance, P.Distance(q));
  // The foot: the offset from it is along the normal (1, 1, 2) / sqrt(6).
  Vector3D offset = q;
  offset -= P;
  EXPECT_NEAR(offset.CrossProduct(Vector3D(1, 1, 2)).Magnitude(), 0.0, 1e-9);
}

TEST_F(SurfaceProjectPointTest, TheIterationEndsWhereTheDistanceIsStationary)
{
  IntervalVector2D const box(10, 200, -60, 150);
  auto torus = TorusPatch(5, 2, box);
  int converged = 0;
  for (Vector3D const& q : QueryPoints(torus.get(), 20, 7u))
  {
    Vector2D start;
    SurfaceProjectPoint::Compute_SeedParameter(torus.get(), box, q, start);
    IsectProjPoint result;
    if (!SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(torus.get(), box, q, 0.0, Tolerance::Convergence,
                                                                start, &result))
      continue;
    ++converged;
    Vector3D S, Su, Sv;
    torus->Evaluate_Partials(Vector2D(result.end1.s[0], result.end1.s[1]), S, Su, Sv);
    Vector3D d = S;
    d -= q;
    EXPECT_NEAR(d.DotProduct(Su) / Su.Magnitude(), 0.0, 1e-7);
    EXPECT_NEAR(d.DotProduct(Sv) / Sv.Magnitude(), 0.0, 1e-7);
    EXPECT_NEAR(result.distance, d.Magnitude(), 1e-12);
  }
  EXPECT_GE(converged, 10);
}

// --- Search --------------------------------------------------------------------------

struct NamedSurface
{
  std::string name;
  Surface const* surface;
  int numU, numV;
};

TEST_F(SurfaceProjectPointTest, NearestPointsMatchDenseSampling)
{
  auto bezier = BezierBump(false);
  auto bezierRational = BezierBump(true);
  auto standard = StandardWavy(false);
  auto standardRational = StandardWavy(true);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  NamedSurface const cases[] = {{"Bezier form", bezier.get(), 0, 0},
                                {"rational Bezier form", bezierRational.get(), 0, 0},
                                {"standard form", standard.get(), 0, 0},
                                {"rational standard form", standardRational.get(), 0, 0},
                                {"torus, 4 x 3 cells", torus.get(), 4, 3},
                                {"torus, 1 cell", torus.get(), 1, 1}};
  for (NamedSurface const& c : cases)
  {
    unsigned seed = 11u;
    for (Vector3D const& q : QueryPoints(c.surface, 25, seed++))
    {
      SCOPED_TRACE(testing::Message() << c.name << " at (" << q[0] << ", " << q[1] << ", " << q[2] << ")");
      IsectProjPoint result;
      // No range: the outside flag is never written, so it may be null.
      ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, nullptr, c.numU, c.numV, nullptr,
                                                                  &result),
                Error::No_errors);
      ExpectOnSurface(c.surface, result, q);
      EXPECT_NEAR(result.distance, BruteForceDistance(c.surface, q), Tolerance::SamePoint_);
    }
  }
}

TEST_F(SurfaceProjectPointTest, ARangeBelowTheBoxDistanceReportsOutsideAtOnce)
{
  auto bezier = BezierBump(false);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  for (NamedSurface const& c : {NamedSurface{"Bezier form", bezier.get(), 0, 0},
                                NamedSurface{"torus", torus.get(), 2, 2}})
  {
    IntervalVector3D box;
    c.surface->Inquire_ExtentBox(box);
    Vector3D const q(box[0].Max() + 3, box[1].Min() - 4, box[2].Max() + 12);
    double const boxDistance = box.Compute_CoordMinimumDistance(q);
    for (double max : {boxDistance, 0.5 * boxDistance})
    {
      Interval const range(0, max);
      bool outside = false;
      IsectProjPoint result;
      EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, &range, c.numU, c.numV, &outside,
                                                                  &result),
                Error::No_errors)
          << c.name;
      EXPECT_TRUE(outside) << c.name;
      ExpectReset(result);
    }
    // A range reaching past the nearest point finds it and clears the flag.
    Interval const wide(0, 1e6);
    bool outside = true;
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, &wide, c.numU, c.numV, &outside,
                                                                &result),
              Error::No_errors);
    EXPECT_FALSE(outside) << c.name;
    EXPECT_NEAR(result.distance, BruteForceDistance(c.surface, q), Tolerance::SamePoint_) << c.name;
  }
}

TEST_F(SurfaceProjectPointTest, ARangeWhoseMaxIsBelowTheNearestDistanceFindsNothing)
{
  // The box is near but the surface is not: every box search comes back empty.
  auto bezier = BezierBump(false);
  Vector3D const q(1.5, 0.3, 5);
  double const nearest = BruteForceDistance(bezier.get(), q);
  IntervalVector3D box;
  bezier->Inquire_ExtentBox(box);
  ASSERT_LT(box.Compute_CoordMinimumDistance(q), 0.9 * nearest);
  Interval const range(0, 0.95 * nearest);
  bool outside = false;
  IsectProjPoint result;
  RecordingErrorHandler log;
  EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(bezier.get(), q, &range, 0, 0, &outside, &result),
            Error::No_errors);
  EXPECT_TRUE(outside);
  ExpectReset(result);
  EXPECT_TRUE(log.Texts("error").empty());
}

TEST_F(SurfaceProjectPointTest, APointNearerThanTheRangeMinimumStopsTheSearch)
{
  auto bezier = BezierBump(false);
  auto standard = StandardWavy(false);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  for (NamedSurface const& c : {NamedSurface{"Bezier form", bezier.get(), 0, 0},
                                NamedSurface{"standard form", standard.get(), 0, 0},
                                NamedSurface{"torus", torus.get(), 3, 3}})
  {
    Vector3D const q = QueryPoints(c.surface, 1, 3u)[0];
    Interval const range(1e5, Tolerance::Infinity);
    bool outside = false;
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, &range, c.numU, c.numV, &outside,
                                                                &result),
              Error::No_errors)
        << c.name;
    EXPECT_TRUE(outside) << c.name;
    ExpectOnSurface(c.surface, result, q);
    EXPECT_LT(result.distance, 1e5);
  }
}

TEST_F(SurfaceProjectPointTest, AnEmptyGridFindsNoSolution)
{
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  Vector3D const q(1, 2, 3);
  {
    RecordingErrorHandler log;
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(torus.get(), q, nullptr, 0, 0, nullptr, &result),
              Error::No_solution);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{noSolutionError});
    ExpectReset(result);
  }
  {
    RecordingErrorHandler log;
    Interval const range(0, 100);
    bool outside = false;
    IsectProjPoint result;
    EXPECT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(torus.get(), q, &range, 3, 0, &outside, &result),
              Error::No_errors);
    EXPECT_TRUE(outside);
    EXPECT_TRUE(log.Texts("error").empty());
    ExpectReset(result);
  }
}

TEST_F(SurfaceProjectPointTest, CornersAreFoundWhereTheLocalIterationsFail)
{
  // Beyond the corner (1, 1): the iterations are pinned against the box (the B-spline
  // patch) or singular everywhere (the affine patch); the distance along each side
  // has no interior extreme, so on the Bezier patch only the corner test sees the point.
  auto bilinear = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  auto affine = AffinePatch(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), IntervalVector2D(0, 1, 0, 1));
  affine->alwaysSingular = true;
  Vector3D const q(2, 2.5, 1.5);
  for (NamedSurface const& c : {NamedSurface{"Bezier patch", bilinear.get(), 0, 0},
                                NamedSurface{"singular affine patch", affine.get(), 2, 2}})
  {
    RecordingErrorHandler log;
    IsectProjPoint result;
    ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, nullptr, c.numU, c.numV, nullptr,
                                                                &result),
              Error::No_errors)
        << c.name;
    ExpectOnSurface(c.surface, result, q);
    EXPECT_NEAR(result.end1.s[0], 1.0, 1e-12) << c.name;
    EXPECT_NEAR(result.end1.s[1], 1.0, 1e-12) << c.name;
    Vector3D corner;
    c.surface->Evaluate(Vector2D(1, 1), corner);
    EXPECT_NEAR(result.distance, corner.Distance(q), 1e-12) << c.name;
  }
  EXPECT_GT(affine->secondPartialsCalls, 0);
}

// The grid search over the cells the elementary surfaces once used (one per begun quarter
// turn), against their closed-form nearest point: a cell whose iteration stalls or is
// pinned against its sides is halved and, at the last halving, its sides are tested. A
// seeded table of 2,500 queries on each of the four kinds, the sphere's first query the one of
// a pole answer 4.80 where 2.45 is right.
TEST_F(SurfaceProjectPointTest, GridSearchOnTheElementaryKindsFindsTheClosedFormPoint)
{
  RQ::Sphere* sphere = nullptr;
  RQ::Cylinder* cylinder = nullptr;
  RQ::Cone* cone = nullptr;
  RQ::Torus* torus = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(Frame(), 2.0, &sphere), Error::No_errors);
  ASSERT_EQ(RQ::Cylinder::Create(Frame(), 1.5, &cylinder), Error::No_errors);
  ASSERT_EQ(RQ::Cone::Create(Frame(), 1.0, 30.0, &cone), Error::No_errors);
  ASSERT_EQ(RQ::Torus::Create(Frame(), 3.0, 1.0, &torus), Error::No_errors);
  Owned<Surface> const owned[] = {Owned<Surface>(sphere), Owned<Surface>(cylinder), Owned<Surface>(cone),
                                  Owned<Surface>(torus)};
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0, 360, -2, 3)), Error::No_errors);
  ASSERT_EQ(cone->Relimit(IntervalVector2D(0, 360, -1.5, 3)), Error::No_errors);
  NamedSurface const cases[] = {{"sphere", sphere, 4, 2},
                                {"cylinder", cylinder, 4, 1},
                                {"cone", cone, 4, 1},
                                {"torus", torus, 4, 4}};
  std::mt19937_64 engine(161007);
  std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
  for (NamedSurface const& c : cases)
  {
    int wrong = 0;
    double worst = 0.0;
    for (int i = 0; i < 2500; ++i)
    {
      Vector3D q(coordinate(engine), coordinate(engine), coordinate(engine));
      if (i == 0 && c.surface == sphere)
        q = Vector3D(-0.47800115545878619, 4.4210688024613152, 0.18580916131694813);
      IsectProjPoint grid, closed;
      ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, q, nullptr, c.numU, c.numV, nullptr,
                                                                  &grid),
                Error::No_errors);
      ASSERT_EQ(c.surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &closed), Error::No_errors);
      ExpectOnSurface(c.surface, grid, q);
      double const error = std::fabs(grid.distance - closed.distance);
      wrong += error > 1e-9;
      worst = std::max(worst, error);
    }
    EXPECT_EQ(wrong, 0) << c.name << ": worst distance error " << worst;
  }
}

TEST_F(SurfaceProjectPointTest, TheBSplineSurfaceAnswersThroughTheSearch)
{
  auto bezier = BezierBump(false);
  auto standard = StandardWavy(true);
  for (BSplineSurface const* surface : {bezier.get(), standard.get()})
  {
    for (Vector3D const& q : QueryPoints(surface, 10, 5u))
    {
      IsectProjPoint result;
      ASSERT_EQ(surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
      ExpectOnSurface(surface, result, q);
      EXPECT_NEAR(result.distance, BruteForceDistance(surface, q), Tolerance::SamePoint_);
    }
    // The window: nothing below its upper end sets the flag and leaves the record reset.
    Vector3D const far(100, 100, 100);
    Interval const window(0, 1);
    bool stop = false;
    IsectProjPoint result;
    EXPECT_EQ(surface->Compute_CoordMinimumDistance(far, &window, &stop, &result), Error::No_errors);
    EXPECT_TRUE(stop);
    ExpectReset(result);
  }
}

// The distinct knots of one direction and their multiplicities.
struct KnotsWithMultiplicities
{
  std::vector<double> values;
  std::vector<int> counts;
};

KnotsWithMultiplicities DistinctKnots(BSpline const& s, int d)
{
  KnotsWithMultiplicities knots;
  for (int k = 0; k < s.numKnots[d]; ++k)
  {
    double const t = s.knots[d][k];
    if (!knots.values.empty() && knots.values.back() == t)
      ++knots.counts.back();
    else
    {
      knots.values.push_back(t);
      knots.counts.push_back(1);
    }
  }
  return knots;
}

// The same surface in OpenCASCADE: a standard-form B-spline's distinct knots with their
// multiplicities, and its control points with the weights divided out.
Handle(Geom_BSplineSurface) OpenCascadeSurface(BSplineSurface const* surface)
{
  BSpline const& s = surface->bsplineData;
  KnotsWithMultiplicities const u = DistinctKnots(s, 0), v = DistinctKnots(s, 1);
  TColStd_Array1OfReal uKnots(1, static_cast<int>(u.values.size())), vKnots(1, static_cast<int>(v.values.size()));
  TColStd_Array1OfInteger uCounts(1, static_cast<int>(u.counts.size())), vCounts(1, static_cast<int>(v.counts.size()));
  for (std::size_t k = 0; k < u.values.size(); ++k)
  {
    uKnots.SetValue(static_cast<int>(k) + 1, u.values[k]);
    uCounts.SetValue(static_cast<int>(k) + 1, u.counts[k]);
  }
  for (std::size_t k = 0; k < v.values.size(); ++k)
  {
    vKnots.SetValue(static_cast<int>(k) + 1, v.values[k]);
    vCounts.SetValue(static_cast<int>(k) + 1, v.counts[k]);
  }
  int const nu = s.numControlPoints[0], nv = s.numControlPoints[1];
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
    {
      double p[4] = {0, 0, 0, 1};
      s.Inquire_ControlPoint(i, j, p);
      double const w = s.rational ? p[s.numCoordinates - 1] : 1.0;
      poles.SetValue(i + 1, j + 1, gp_Pnt(p[0] / w, p[1] / w, p[2] / w));
      weights.SetValue(i + 1, j + 1, w);
    }
  if (s.rational)
    return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uCounts, vCounts, s.degree[0], s.degree[1]);
  return new Geom_BSplineSurface(poles, uKnots, vKnots, uCounts, vCounts, s.degree[0], s.degree[1]);
}

TEST_F(SurfaceProjectPointTest, NearestPointsAgreeWithOpenCascade)
{
  // OpenCASCADE lists the interior extremes: the nearest point is never farther than the
  // nearest of them, and equals it when it lies inside the limits.
  for (bool rational : {false, true})
  {
    auto surface = StandardWavy(rational);
    Handle(Geom_BSplineSurface) occ = OpenCascadeSurface(surface.get());
    IntervalVector2D const limits = LimitsOf(surface.get());
    int compared = 0;
    for (Vector3D const& q : QueryPoints(surface.get(), 30, 23u))
    {
      IsectProjPoint result;
      ASSERT_EQ(surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
      GeomAPI_ProjectPointOnSurf projector(gp_Pnt(q.X(), q.Y(), q.Z()), occ);
      if (projector.NbPoints() == 0)
        continue;
      double const theirs = projector.LowerDistance();
      EXPECT_LE(result.distance, theirs + Tolerance::SamePoint_) << rational;
      bool const inside = limits.U().ContainsValue(result.end1.s[0], -1e-6) &&
                          limits.V().ContainsValue(result.end1.s[1], -1e-6);
      if (inside)
      {
        EXPECT_NEAR(result.distance, theirs, Tolerance::SamePoint_) << rational;
        ++compared;
      }
    }
    EXPECT_GE(compared, 5) << rational;
  }
}

TEST_F(SurfaceProjectPointTest, SharedBoundaryCurvesGiveTheSameNearestPoints)
{
  // Points around the surfaces, many of them nearest to a boundary: inside a
  // SurfaceProjectPointBoundaries of the surface (with one of another surface around it)
  // every search gives the record it gives alone, to the last bit, and that record is the
  // nearest point. The scope's seed samples serve the Bezier-form pieces too, and the
  // torus's cells and their quarters are more boxes than the scope keeps.
  auto standard = StandardWavy(false);
  auto standardRational = StandardWavy(true);
  auto bump = BezierBump(true);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  auto other = StandardWavy(false);
  NamedSurface const cases[] = {{"standard form", standard.get(), 0, 0},
                                {"rational standard form", standardRational.get(), 0, 0},
                                {"rational Bezier form", bump.get(), 0, 0},
                                {"torus, 4 x 3 cells", torus.get(), 4, 3}};
  for (NamedSurface const& c : cases)
  {
    std::vector<Vector3D> const queries = QueryPoints(c.surface, 40, 47u);
    std::vector<IsectProjPoint> alone(queries.size());
    for (std::size_t k = 0; k < queries.size(); ++k)
      ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, queries[k], nullptr, c.numU, c.numV,
                                                                  nullptr, &alone[k]),
                Error::No_errors);
    IntervalVector2D const limits = LimitsOf(c.surface);
    int onBoundary = 0;
    {
      SurfaceProjectPointBoundaries const outer(other.get());
      SurfaceProjectPointBoundaries const boundaries(c.surface);
      EXPECT_EQ(SurfaceProjectPointBoundaries::Inquire_Active(c.surface), &boundaries) << c.name;
      for (std::size_t k = 0; k < queries.size(); ++k)
      {
        SCOPED_TRACE(testing::Message() << c.name << ", point " << k);
        IsectProjPoint shared;
        ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, queries[k], nullptr, c.numU, c.numV,
                                                                    nullptr, &shared),
                  Error::No_errors);
        EXPECT_EQ(shared.distance, alone[k].distance);
        for (int i = 0; i < 2; ++i)
          EXPECT_EQ(shared.end1.s[i], alone[k].end1.s[i]);
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(shared.end1.P[i], alone[k].end1.P[i]);
        ExpectOnSurface(c.surface, shared, queries[k]);
        EXPECT_NEAR(shared.distance, BruteForceDistance(c.surface, queries[k]), Tolerance::SamePoint_);
        bool const onU = shared.end1.s[0] == limits.U().Min() || shared.end1.s[0] == limits.U().Max();
        bool const onV = shared.end1.s[1] == limits.V().Min() || shared.end1.s[1] == limits.V().Max();
        onBoundary += onU || onV ? 1 : 0;
      }
    }
    EXPECT_GE(onBoundary, 10) << c.name;
    // Gone with its scope: later searches make their own curves again.
    EXPECT_EQ(SurfaceProjectPointBoundaries::Inquire_Active(c.surface), nullptr) << c.name;
    EXPECT_EQ(SurfaceProjectPointBoundaries::Inquire_Active(other.get()), nullptr) << c.name;
  }
}

TEST_F(SurfaceProjectPointTest, SharedBoundaryCurvesAreMadeOnceAndOnlyForTheirSurface)
{
  auto standard = StandardWavy(false);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  IntervalVector2D const limits = LimitsOf(standard.get());
  SurfaceProjectPointBoundaries boundaries(standard.get());
  EXPECT_EQ(SurfaceProjectPointBoundaries::Inquire_Active(torus.get()), nullptr);
  Curve* const* const first = boundaries.Inquire_Curves(limits);
  ASSERT_NE(first, nullptr);
  Curve* const made[4] = {first[0], first[1], first[2], first[3]};
  Curve* const* const again = boundaries.Inquire_Curves(limits);
  ASSERT_NE(again, nullptr);
  double const sideValue[4] = {limits.V().Min(), limits.U().Max(), limits.V().Max(), limits.U().Min()};
  for (int side = 0; side < 4; ++side)
  {
    SCOPED_TRACE(side);
    EXPECT_EQ(again[side], made[side]);
    // Each is the surface's side in the Bezier basis: its ends are the surface's corners.
    auto const* const curve = BSplineCurve::Downcast(made[side]);
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->bsplineData.bezierForm);
    Interval range;
    ASSERT_EQ(curve->Inquire_Limits(range), Error::No_errors);
    for (double t : {range.Min(), 0.5 * (range.Min() + range.Max()), range.Max()})
    {
      Vector3D onCurve, onSurface;
      curve->Evaluate(t, onCurve);
      Vector2D const uv = side % 2 == 0 ? Vector2D(t, sideValue[side]) : Vector2D(sideValue[side], t);
      standard->Evaluate(uv, onSurface);
      EXPECT_LE(onCurve.Distance(onSurface), 1e-12) << t;
    }
  }
}

TEST_F(SurfaceProjectPointTest, QueriesFromSeveralThreadsAgree)
{
  // Four threads query one new surface whose piece boxes are not built yet; each gets
  // what a single thread gets.
  for (auto make : {&BezierBump, &StandardWavy})
  {
    auto alone = make(false);
    std::vector<Vector3D> const queries = QueryPoints(alone.get(), 12, 31u);
    std::vector<double> want;
    for (Vector3D const& q : queries)
    {
      IsectProjPoint result;
      alone->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result);
      want.push_back(result.distance);
    }
    auto shared = make(false);
    std::vector<std::vector<double>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (Vector3D const& q : queries)
        {
          IsectProjPoint result;
          shared->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result);
          got[t].push_back(result.distance);
        }
      });
    for (std::thread& thread : threads)
      thread.join();
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(got[t], want) << "thread " << t;
  }
}

// The calling thread's side-test shortcut set for a scope.
class BoundaryShortcut
{
public:
  explicit BoundaryShortcut(bool enabled) : previous_(SurfaceProjectPoint::Set_BoundaryShortcut(enabled)) {}
  ~BoundaryShortcut() { SurfaceProjectPoint::Set_BoundaryShortcut(previous_); }

private:
  bool previous_;
};

// Both records hold the same point, to the last bit: ends, parameters, entities, distance.
void ExpectSameRecord(IsectProjPoint const& a, IsectProjPoint const& b)
{
  EXPECT_EQ(a.distance, b.distance);
  IsectProjPointEnd const* const ends[2][2] = {{&a.end1, &b.end1}, {&a.end2, &b.end2}};
  for (auto const& pair : ends)
  {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(pair[0]->P[i], pair[1]->P[i]) << "P[" << i << "]";
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(pair[0]->s[i], pair[1]->s[i]) << "s[" << i << "]";
    EXPECT_EQ(pair[0]->entity, pair[1]->entity);
    EXPECT_EQ(pair[0]->subEntity, pair[1]->subEntity);
  }
}

// A full turn of a cylinder of radius 2 and height 3 as a rational quadratic by linear
// standard-form surface (a seam at u = 0 and 1); with `apex` the v = 0 row collapses onto
// the axis (a cone with its pole there).
Owned<BSplineSurface> TurnSurface(bool apex)
{
  double const h = std::sqrt(0.5);
  double const ring[9][3] = {{1, 0, 1}, {1, 1, h}, {0, 1, 1}, {-1, 1, h}, {-1, 0, 1},
                             {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (auto const& c : ring)
    {
      double const r = apex && j == 0 ? 0.0 : 2.0, w = c[2];
      for (double value : {r * c[0] * w, r * c[1] * w, 3.0 * j * w, w})
        points.push_back(value);
    }
  return RQTest::StandardSurface(2, 1, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, {0, 0, 1, 1}, points, 4,
                         true);
}

// Query points that reach both sides of the shortcut: on the surface and just off it
// (inside, near the sides and corners, on and across the seam and the pole), and around
// its box.
std::vector<Vector3D> ShortcutQueries(Surface const* surface, unsigned seed)
{
  IntervalVector2D const limits = LimitsOf(surface);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  std::vector<Vector3D> points = QueryPoints(surface, 30, seed);
  for (int k = 0; k < 90; ++k)
  {
    double a = unit(random), b = unit(random);
    switch (k % 5)
    {
    case 1: // near a u side or on it
      a = k % 2 ? 1e-7 * unit(random) : 1.0 - 1e-7 * unit(random);
      break;
    case 2: // near a v side or on it
      b = k % 2 ? 0.0 : 1.0 - 1e-9 * unit(random);
      break;
    case 3: // a corner
      a = k % 2 ? 0.0 : 1.0;
      b = k % 3 ? 0.0 : 1.0;
      break;
    default:
      break;
    }
    Vector3D P;
    surface->Evaluate(Vector2D(limits.U().Interpolate(a), limits.V().Interpolate(b)), P);
    double const off = k % 3 == 0 ? 0.0 : std::pow(10.0, -9.0 + 8.0 * unit(random));
    for (int c = 0; c < 3; ++c)
      P[c] += off * symmetric(random);
    points.push_back(P);
  }
  return points;
}

// Skipping a side whose curve's box lies beyond the best distance changes no result: on
// standard-form surfaces (plain and rational, a closed cylinder with its seam and a cone
// with its pole) and on a torus patch searched in grid cells, every query gives the same
// record, bit for bit, with the shortcut as without it; the shortcut is taken often, and
// many points are still nearest to a side.
TEST_F(SurfaceProjectPointTest, TheBoundaryShortcutChangesNoResult)
{
  auto standard = StandardWavy(false);
  auto standardRational = StandardWavy(true);
  auto cylinder = TurnSurface(false);
  auto cone = TurnSurface(true);
  auto torus = TorusPatch(5, 2, IntervalVector2D(10, 200, -60, 150));
  NamedSurface const cases[] = {{"standard form", standard.get(), 0, 0},
                                {"rational standard form", standardRational.get(), 0, 0},
                                {"closed cylinder", cylinder.get(), 0, 0},
                                {"cone with a pole", cone.get(), 0, 0},
                                {"torus, 4 x 3 cells", torus.get(), 4, 3}};
  unsigned seed = 7u;
  // The cone's apex side is a curve of one point, whose searches warn.
  RecordingErrorHandler log;
  for (NamedSurface const& c : cases)
  {
    std::vector<Vector3D> const queries = ShortcutQueries(c.surface, seed++);
    IntervalVector2D const limits = LimitsOf(c.surface);
    long skipped = 0;
    int onSide = 0;
    for (std::size_t k = 0; k < queries.size(); ++k)
    {
      SCOPED_TRACE(testing::Message() << c.name << ", point " << k);
      // Without a range, and with a range whose upper end is near the nearest distance.
      for (int ranged = 0; ranged < 2; ++ranged)
      {
        IsectProjPoint full, fast;
        bool fullOutside = false, fastOutside = false;
        Interval const range(0.0, 0.5 + 0.5 * static_cast<double>(k % 3));
        Interval const* const limit = ranged ? &range : nullptr;
        Error fullError, fastError;
        {
          BoundaryShortcut const off(false);
          fullError = SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, queries[k], limit, c.numU, c.numV,
                                                                        &fullOutside, &full);
        }
        long const before = SurfaceProjectPoint::Inquire_BoundaryShortcuts();
        {
          BoundaryShortcut const on(true);
          fastError = SurfaceProjectPoint::Compute_CoordMinimumDistance(c.surface, queries[k], limit, c.numU, c.numV,
                                                                        &fastOutside, &fast);
        }
        skipped += SurfaceProjectPoint::Inquire_BoundaryShortcuts() - before;
        EXPECT_EQ(fastError, fullError);
        EXPECT_EQ(fastOutside, fullOutside);
        ExpectSameRecord(fast, full);
        if (!ranged && full.end1.entity)
          onSide += full.end1.s[0] == limits.U().Min() || full.end1.s[0] == limits.U().Max() ||
                            full.end1.s[1] == limits.V().Min() || full.end1.s[1] == limits.V().Max()
                      ? 1
                      : 0;
      }
    }
    if (c.numU == 0)
    {
      EXPECT_GT(skipped, static_cast<long>(queries.size())) << c.name;
    }
    EXPECT_GE(onSide, 10) << c.name;
  }
}

// The calling thread's reuse of kept boundary-curve sets set for a scope.
class BoundaryReuse
{
public:
  explicit BoundaryReuse(bool enabled) : previous_(SurfaceProjectPointBoundaries::Set_Reuse(enabled)) {}
  ~BoundaryReuse() { SurfaceProjectPointBoundaries::Set_Reuse(previous_); }

private:
  bool previous_;
};

// A plane z = 1 over [-5, 5] x [-3, 3] as a standard-form surface of degree (1, 1), in
// one piece or, with `split`, in two along u (a knot at 0.25).
Owned<BSplineSurface> PlaneSurface(bool split)
{
  std::vector<double> points;
  int const numU = split ? 3 : 2;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < numU; ++i)
      for (double value : {-5.0 + 10.0 * i / (numU - 1), -3.0 + 6.0 * j, 1.0})
        points.push_back(value);
  std::vector<double> const knotsU = split ? std::vector<double>{0, 0, 0.25, 1, 1} : std::vector<double>{0, 0, 1, 1};
  return RQTest::StandardSurface(1, 1, knotsU, {0, 0, 1, 1}, points, 3, false);
}

// The four boundary curves that a new scope of the surface gets, and their data.
// The serials tell a curve from a later one made at the same address.
struct ScopeCurves
{
  Curve* curves[4] = {nullptr, nullptr, nullptr, nullptr};
  std::uint64_t serials[4] = {0, 0, 0, 0};
  std::vector<double> data;
};

ScopeCurves CurvesOfNewScope(Surface const* surface)
{
  ScopeCurves got;
  SurfaceProjectPointBoundaries scope(surface);
  Curve* const* const curves = scope.Inquire_Curves(LimitsOf(surface));
  EXPECT_NE(curves, nullptr);
  if (!curves)
    return got;
  for (int side = 0; side < 4; ++side)
  {
    got.curves[side] = curves[side];
    got.serials[side] = curves[side]->Inquire_Serial();
    BSpline const& b = BSplineCurve::Downcast(curves[side])->bsplineData;
    got.data.insert(got.data.end(), b.knots[0].Data(), b.knots[0].Data() + b.numKnots[0]);
    got.data.insert(got.data.end(), b.controlPoints.Data(),
                    b.controlPoints.Data() + b.numControlPoints[0] * b.numCoordinates);
  }
  return got;
}

// The same point, to the last bit, except that a piece of a boundary curve as sub-entity
// is a piece of each search's own curve.
void ExpectSamePoint(IsectProjPoint const& a, IsectProjPoint const& b)
{
  EXPECT_EQ(a.distance, b.distance);
  IsectProjPointEnd const* const ends[2][2] = {{&a.end1, &b.end1}, {&a.end2, &b.end2}};
  for (auto const& pair : ends)
  {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(pair[0]->P[i], pair[1]->P[i]) << "P[" << i << "]";
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(pair[0]->s[i], pair[1]->s[i]) << "s[" << i << "]";
    EXPECT_EQ(pair[0]->entity, pair[1]->entity);
    EXPECT_EQ(pair[0]->subEntity == nullptr, pair[1]->subEntity == nullptr);
  }
}

// Scopes that take a kept set of boundary curves give every record that scopes making
// their own give: on planes of degree (1, 1) (the faces of a plate), a closed cylinder
// with its seam, a cone with its pole and a rational wavy surface, for points on and near
// the sides, corners, seam and pole. Several surfaces take turns, a scope of four
// searches each, as the coarse curve mappings of a face's edges do; all but the first
// scope of each surface get the kept curves.
TEST_F(SurfaceProjectPointTest, KeptBoundaryCurvesGiveTheSameRecords)
{
  auto plane = PlaneSurface(false);
  auto splitPlane = PlaneSurface(true);
  auto cylinder = TurnSurface(false);
  auto cone = TurnSurface(true);
  auto wavy = StandardWavy(true);
  NamedSurface const cases[] = {{"plane", plane.get(), 0, 0},
                                {"plane in two pieces", splitPlane.get(), 0, 0},
                                {"closed cylinder", cylinder.get(), 0, 0},
                                {"cone with a pole", cone.get(), 0, 0},
                                {"rational standard form", wavy.get(), 0, 0}};
  int const numCases = static_cast<int>(std::size(cases));
  std::vector<std::vector<Vector3D>> queries;
  for (int c = 0; c < numCases; ++c)
    queries.push_back(ShortcutQueries(cases[c].surface, 101u + c));
  RecordingErrorHandler log;
  SurfaceProjectPointBoundaries::Release_Kept();
  std::vector<std::vector<IsectProjPoint>> records[2];
  std::vector<std::vector<ScopeCurves>> curves[2];
  for (int reuse = 0; reuse < 2; ++reuse)
  {
    BoundaryReuse const setting(reuse == 1);
    records[reuse].resize(numCases);
    curves[reuse].resize(numCases);
    std::size_t const numQueries = queries[0].size();
    for (std::size_t first = 0; first < numQueries; first += 4)
      for (int c = 0; c < numCases; ++c)
      {
        curves[reuse][c].push_back(CurvesOfNewScope(cases[c].surface));
        SurfaceProjectPointBoundaries const scope(cases[c].surface);
        for (std::size_t k = first; k < first + 4 && k < numQueries; ++k)
        {
          IsectProjPoint record;
          ASSERT_EQ(SurfaceProjectPoint::Compute_CoordMinimumDistance(cases[c].surface, queries[c][k], nullptr, 0, 0,
                                                                      nullptr, &record),
                    Error::No_errors);
          records[reuse][c].push_back(record);
        }
      }
  }
  SurfaceProjectPointBoundaries::Release_Kept();
  for (int c = 0; c < numCases; ++c)
  {
    SCOPED_TRACE(cases[c].name);
    IntervalVector2D const limits = LimitsOf(cases[c].surface);
    int onSide = 0;
    for (std::size_t k = 0; k < records[0][c].size(); ++k)
    {
      SCOPED_TRACE(testing::Message() << "point " << k);
      ExpectSamePoint(records[1][c][k], records[0][c][k]);
      IsectProjPointEnd const& end = records[0][c][k].end1;
      onSide += end.s[0] == limits.U().Min() || end.s[0] == limits.U().Max() || end.s[1] == limits.V().Min() ||
                        end.s[1] == limits.V().Max()
                  ? 1
                  : 0;
    }
    EXPECT_GE(onSide, 10);
    // With the reuse every scope of the surface gets the first scope's curves; without it
    // every scope makes its own. Both are the same curves, value for value.
    for (std::size_t scope = 1; scope < curves[1][c].size(); ++scope)
      for (int side = 0; side < 4; ++side)
        EXPECT_EQ(curves[1][c][scope].serials[side], curves[1][c][0].serials[side]) << scope;
    for (std::size_t scope = 0; scope < curves[0][c].size(); ++scope)
    {
      EXPECT_EQ(curves[1][c][scope].data, curves[0][c][scope].data) << scope;
      if (scope + 1 < curves[0][c].size())
      {
        EXPECT_NE(curves[0][c][scope].data.size(), 0u);
      }
    }
  }
}

// A kept set serves only a surface whose data is the same bit for bit: after a control
// point moves, a knot is added or the knots are remapped, a new scope makes the curves of
// the edited surface (those it makes with the reuse off) and its searches give the records
// of searches without the reuse; a copy of a surface, another entity with the same data,
// gets the set kept for its source.
TEST_F(SurfaceProjectPointTest, KeptBoundaryCurvesFollowEditsOfTheSurface)
{
  struct Edit
  {
    char const* name;
    std::function<Error(BSplineSurface*)> apply;
  };
  Edit const edits[] = {
    {"control point moved", [](BSplineSurface* s) {
       double values[4];
       s->bsplineData.Inquire_ControlPoint(1, 1, values);
       values[2] += 0.25;
       return s->bsplineData.Assign_ControlPoint(1, 1, values);
     }},
    {"zero signed", [](BSplineSurface* s) {
       // Same value, other sign: the curves could differ in the sign of a zero.
       double values[4];
       s->bsplineData.Inquire_ControlPoint(0, 0, values);
       values[2] = -values[2];
       return s->bsplineData.Assign_ControlPoint(0, 0, values);
     }},
    {"knot added in u", [](BSplineSurface* s) { return s->Add_Knot(0.6, 0); }},
    {"knot added in v", [](BSplineSurface* s) { return s->Add_Knot(0.3, 1); }},
    {"knots remapped", [](BSplineSurface* s) { return s->bsplineData.Remap_Knots(1, Interval(0.0, 2.0)); }},
  };
  RecordingErrorHandler log;
  for (bool cylinder : {false, true})
    for (Edit const& edit : edits)
    {
      SCOPED_TRACE(testing::Message() << (cylinder ? "cylinder, " : "plane, ") << edit.name);
      SurfaceProjectPointBoundaries::Release_Kept();
      auto surface = cylinder ? TurnSurface(false) : PlaneSurface(true);
      if (std::string(edit.name) == "zero signed")
      {
        // A point whose height is 0 (the cylinder's v = 0 row already is).
        double values[4];
        surface->bsplineData.Inquire_ControlPoint(0, 0, values);
        values[2] = 0.0;
        ASSERT_EQ(surface->bsplineData.Assign_ControlPoint(0, 0, values), Error::No_errors);
      }
      ScopeCurves const before = CurvesOfNewScope(surface.get());
      {
        BSplineSurface* copy = BSplineSurface::Downcast(surface->Copy(false));
        ASSERT_NE(copy, nullptr);
        Owned<BSplineSurface> const owned(copy);
        ScopeCurves const ofCopy = CurvesOfNewScope(copy);
        for (int side = 0; side < 4; ++side)
          EXPECT_EQ(ofCopy.serials[side], before.serials[side]);
      }
      ASSERT_EQ(edit.apply(surface.get()), Error::No_errors);
      ScopeCurves const after = CurvesOfNewScope(surface.get());
      ScopeCurves fresh;
      {
        BoundaryReuse const off(false);
        fresh = CurvesOfNewScope(surface.get());
      }
      EXPECT_EQ(after.data, fresh.data);
      // (A zero of the other sign compares equal.)
      if (std::string(edit.name) != "zero signed")
      {
        EXPECT_NE(after.data, before.data);
      }
      for (int side = 0; side < 4; ++side)
        EXPECT_NE(after.serials[side], before.serials[side]);
      for (Vector3D const& q : ShortcutQueries(surface.get(), 5u))
      {
        IsectProjPoint reused, own;
        {
          SurfaceProjectPointBoundaries const scope(surface.get());
          ASSERT_EQ(surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &reused), Error::No_errors);
        }
        {
          BoundaryReuse const off(false);
          SurfaceProjectPointBoundaries const scope(surface.get());
          ASSERT_EQ(surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &own), Error::No_errors);
        }
        ExpectSamePoint(reused, own);
      }
    }
  SurfaceProjectPointBoundaries::Release_Kept();
}

// A kept set stays while a live scope uses it: scopes of more surfaces than the thread
// keeps, nested inside the scope of a first surface, leave that scope's curves alone
// (its searches still give the records of searches without the reuse), and a later scope
// of the first surface gets them again.
TEST_F(SurfaceProjectPointTest, AKeptSetInUseOutlivesTheSetsMadeAfterIt)
{
  SurfaceProjectPointBoundaries::Release_Kept();
  auto first = TurnSurface(false);
  std::vector<Owned<BSplineSurface>> others;
  for (int k = 0; k < 12; ++k)
  {
    others.push_back(PlaneSurface(k % 2 == 1));
    double values[3];
    others.back()->bsplineData.Inquire_ControlPoint(0, 0, values);
    values[2] += 0.01 * (k + 1);
    ASSERT_EQ(others.back()->bsplineData.Assign_ControlPoint(0, 0, values), Error::No_errors);
  }
  std::vector<Vector3D> const queries = ShortcutQueries(first.get(), 9u);
  std::vector<IsectProjPoint> own(queries.size());
  {
    BoundaryReuse const off(false);
    for (std::size_t k = 0; k < queries.size(); ++k)
      ASSERT_EQ(first->Compute_CoordMinimumDistance(queries[k], nullptr, nullptr, &own[k]), Error::No_errors);
  }
  std::uint64_t kept[4] = {0, 0, 0, 0};
  {
    SurfaceProjectPointBoundaries scope(first.get());
    Curve* const* const curves = scope.Inquire_Curves(LimitsOf(first.get()));
    ASSERT_NE(curves, nullptr);
    for (int side = 0; side < 4; ++side)
      kept[side] = curves[side]->Inquire_Serial();
    for (auto const& other : others)
      CurvesOfNewScope(other.get());
    for (std::size_t k = 0; k < queries.size(); ++k)
    {
      IsectProjPoint record;
      ASSERT_EQ(first->Compute_CoordMinimumDistance(queries[k], nullptr, nullptr, &record), Error::No_errors);
      ExpectSamePoint(record, own[k]);
    }
  }
  ScopeCurves const again = CurvesOfNewScope(first.get());
  for (int side = 0; side < 4; ++side)
    EXPECT_EQ(again.serials[side], kept[side]);
  SurfaceProjectPointBoundaries::Release_Kept();
}

} // namespace
