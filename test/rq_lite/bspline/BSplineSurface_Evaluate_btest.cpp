// Evaluation of B-spline surfaces: the bilinear patch in both forms, rational surfaces
// against plain ones and against difference quotients, the periodic wrap, the end-piece
// continuation, planar data, the piece index, one piece evaluated on its own, a piece's
// partials against its raw values, and the plane's B-spline patch made through the
// surface services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "ReferenceKernels.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSplinePatch.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::BezierSurface;
using RQTest::BilinearCorners;
using RQTest::ExpectNear;
using RQTest::Owned;
using RQTest::StandardSurface;

namespace
{

// Point and all partials at uv.
struct Partials
{
  Vector3D S, Su, Sv, Suu, Suv, Svv;
};

Partials At(BSplineSurface const& surface, Vector2D const& uv)
{
  Partials p;
  EXPECT_EQ(surface.Evaluate_2ndPartials(uv, p.S, p.Su, p.Sv, p.Suu, p.Suv, p.Svv), Error::No_errors);
  Vector3D S, Su, Sv;
  EXPECT_EQ(surface.Evaluate_Partials(uv, S, Su, Sv), Error::No_errors);
  ExpectNear(S, p.S, 0.0);
  ExpectNear(Su, p.Su, 0.0);
  ExpectNear(Sv, p.Sv, 0.0);
  EXPECT_EQ(surface.Evaluate(uv, S), Error::No_errors);
  ExpectNear(S, p.S, 0.0);
  return p;
}

void ExpectSamePartials(Partials const& a, Partials const& b, double tolerance)
{
  ExpectNear(a.S, b.S, tolerance);
  ExpectNear(a.Su, b.Su, tolerance);
  ExpectNear(a.Sv, b.Sv, tolerance);
  ExpectNear(a.Suu, b.Suu, tolerance);
  ExpectNear(a.Suv, b.Suv, tolerance);
  ExpectNear(a.Svv, b.Svv, tolerance);
}

// A biquadratic by cubic surface with interior knots; rational with weights `weight(i, j)`
// when given (stored coordinates multiplied by the weight).
template<class Weight>
Owned<BSplineSurface> Curved(Weight weight, bool rational)
{
  std::vector<double> points;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i)
    {
      double const w = weight(i, j);
      for (double c : {double(i) + 0.1 * j * j, double(j) - 0.3 * i, std::sin(0.7 * i + 0.4 * j)})
        points.push_back(rational ? c * w : c);
      if (rational)
        points.push_back(w);
    }
  return StandardSurface(2, 3, {0, 0, 0, 0.4, 1, 1, 1}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, points, rational ? 4 : 3,
                         rational);
}

std::vector<Vector2D> const samples = {Vector2D(0, 0), Vector2D(0.2, 0.7), Vector2D(0.4, 0.5),
                                       Vector2D(0.55, 0.1), Vector2D(0.9, 0.95), Vector2D(1, 1)};

} // namespace

TEST(BSplineSurfaceEvaluate, BilinearPatchInBothForms)
{
  auto bezier = BezierSurface(1, 1, {0, 1}, {0, 1}, BilinearCorners(), 3, false);
  auto standard = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
  for (BSplineSurface const* surface : {bezier.get(), standard.get()})
  {
    SCOPED_TRACE(surface->Inquire_Description());
    Partials const p = At(*surface, Vector2D(0.5, 0.5));
    ExpectNear(p.S, Vector3D(0.5, 0.5, 0.25), 1e-15);
    ExpectNear(p.Su, Vector3D(1, 0, 0.5), 1e-15);
    ExpectNear(p.Sv, Vector3D(0, 1, 0.5), 1e-15);
    ExpectNear(p.Suu, Vector3D(0, 0, 0), 1e-15);
    ExpectNear(p.Suv, Vector3D(0, 0, 1), 1e-15);
    ExpectNear(p.Svv, Vector3D(0, 0, 0), 1e-15);
    // S(u, v) = (u, v, u v) over the whole patch, corners included.
    for (Vector2D const& uv : samples)
      ExpectNear(At(*surface, uv).S, Vector3D(uv.U(), uv.V(), uv.U() * uv.V()), 1e-15);
  }
}

TEST(BSplineSurfaceEvaluate, WeightsTwoGiveThePlainSurface)
{
  auto plain = Curved([](int, int) { return 1.0; }, false);
  auto doubled = Curved([](int, int) { return 2.0; }, true);
  for (Vector2D const& uv : samples)
  {
    SCOPED_TRACE(testing::Message() << uv.U() << " " << uv.V());
    ExpectSamePartials(At(*doubled, uv), At(*plain, uv), 1e-12);
  }
}

// With unequal weights the partials are those of the rational point function: central
// difference quotients of Evaluate and Evaluate_Partials agree with them.
TEST(BSplineSurfaceEvaluate, RationalPartialsMatchDifferenceQuotients)
{
  auto surface = Curved([](int i, int j) { return 0.5 + 0.25 * ((i + 2 * j) % 4); }, true);
  double const h = 1e-5;
  for (Vector2D const& uv : {Vector2D(0.2, 0.7), Vector2D(0.7, 0.3), Vector2D(0.3, 0.2)})
  {
    SCOPED_TRACE(testing::Message() << uv.U() << " " << uv.V());
    Partials const p = At(*surface, uv);
    Partials const u0 = At(*surface, Vector2D(uv.U() - h, uv.V())), u1 = At(*surface, Vector2D(uv.U() + h, uv.V()));
    Partials const v0 = At(*surface, Vector2D(uv.U(), uv.V() - h)), v1 = At(*surface, Vector2D(uv.U(), uv.V() + h));
    auto quotient = [h](Vector3D const& a, Vector3D const& b) {
      return Vector3D((b[0] - a[0]) / (2 * h), (b[1] - a[1]) / (2 * h), (b[2] - a[2]) / (2 * h));
    };
    ExpectNear(p.Su, quotient(u0.S, u1.S), 1e-7);
    ExpectNear(p.Sv, quotient(v0.S, v1.S), 1e-7);
    ExpectNear(p.Suu, quotient(u0.Su, u1.Su), 1e-6);
    ExpectNear(p.Suv, quotient(v0.Su, v1.Su), 1e-6);
    ExpectNear(p.Svv, quotient(v0.Sv, v1.Sv), 1e-6);
  }
}

TEST(BSplineSurfaceEvaluate, PeriodicDirectionsWrap)
{
  // A quadratic loop in u over [0, 3] with equal end tangents, extruded along z in v.
  std::vector<double> loop = {0, -1, 1, -1, 0, 1, -1, -1, 0, -1};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i)
      points.insert(points.end(), {loop[2 * i], loop[2 * i + 1], 2.0 * j});
  auto surface = StandardSurface(2, 1, {0, 0, 0, 1, 2, 3, 3, 3}, {0, 0, 1, 1}, points, 3, false);
  ASSERT_TRUE(surface->Inquire_Periodic(0, nullptr));
  for (double u : {0.25, 1.5, 2.75})
    for (double shift : {3.0, -3.0, 9.0})
    {
      SCOPED_TRACE(testing::Message() << u << " + " << shift);
      ExpectSamePartials(At(*surface, Vector2D(u + shift, 0.5)), At(*surface, Vector2D(u, 0.5)), 1e-12);
    }
  // v is not periodic: beyond its limits the linear piece goes on.
  ExpectNear(At(*surface, Vector2D(3.5, 1.5)).S, At(*surface, Vector2D(0.5, 1.5)).S, 1e-12);
  EXPECT_NEAR(At(*surface, Vector2D(0.5, 1.5)).S[2], 3.0, 1e-15);
}

TEST(BSplineSurfaceEvaluate, OutsideTheLimitsTheEndPiecesContinue)
{
  // x is piecewise linear in u over [0, 2] (slopes 1, then 2); y = v; z = u v on the patch.
  std::vector<double> points = {0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1, 0, 1, 1, 1, 3, 1, 2};
  auto surface = StandardSurface(1, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1}, points, 3, false);
  struct Case
  {
    Vector2D uv;
    Vector3D expected;
  };
  for (Case const& c : {Case{Vector2D(2.5, 0.5), Vector3D(4.0, 0.5, 1.25)}, Case{Vector2D(-0.5, 0.5), Vector3D(-0.5, 0.5, -0.25)},
                        Case{Vector2D(1.5, 1.5), Vector3D(2.0, 1.5, 2.25)}, Case{Vector2D(0.5, -1.0), Vector3D(0.5, -1.0, -0.5)}})
  {
    SCOPED_TRACE(testing::Message() << c.uv.U() << " " << c.uv.V());
    ExpectNear(At(*surface, c.uv).S, c.expected, 1e-14);
  }
}

TEST(BSplineSurfaceEvaluate, FewerCoordinatesGiveZeroComponents)
{
  // (u, v) in the plane, stored with two values, plain or with weights 2.
  auto planar = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 0, 0, 1, 1, 1}, 2, false);
  auto rational = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 2, 2, 0, 2, 0, 2, 2, 2, 2, 2}, 3, true);
  for (BSplineSurface const* surface : {planar.get(), rational.get()})
  {
    Partials const p = At(*surface, Vector2D(0.25, 0.75));
    ExpectNear(p.S, Vector3D(0.25, 0.75, 0.0), 1e-15);
    ExpectNear(p.Su, Vector3D(1, 0, 0), 1e-15);
    ExpectNear(p.Sv, Vector3D(0, 1, 0), 1e-15);
    EXPECT_EQ(p.Suv[2], 0.0);
  }
}

TEST(BSplineSurfaceEvaluate, KnotIntervalOfTheLimitsAndAPieceOnItsOwn)
{
  auto surface = Curved([](int, int) { return 1.0; }, false);
  int const nu = surface->bsplineData.Inquire_NumIntervals(0), nv = surface->bsplineData.Inquire_NumIntervals(1);
  ASSERT_EQ(nu, 2);
  ASSERT_EQ(nv, 2);
  EXPECT_EQ(surface->Compute_KnotInterval(Vector2D(0, 0)), 0);
  EXPECT_EQ(surface->Compute_KnotInterval(Vector2D(1, 1)), nu * nv - 1);
  EXPECT_EQ(surface->Compute_KnotInterval(Vector2D(0.7, 0.2)), 1);
  EXPECT_EQ(surface->Compute_KnotInterval(Vector2D(0.2, 0.7)), nu);

  // The piece evaluated alone gives the surface's values; null outputs are skipped.
  Vector2D const uv(0.7, 0.6);
  BSplineInterval const* piece = surface->bsplineData.Inquire_Interval(surface->Compute_KnotInterval(uv));
  Partials const expected = At(*surface, uv);
  Partials p;
  BSplinePatch::Evaluate(piece, uv, &p.S, &p.Su, &p.Sv, &p.Suu, &p.Suv, &p.Svv);
  ExpectSamePartials(p, expected, 0.0);
  Vector3D Suu(9, 9, 9), Suv, Svv;
  BSplinePatch::Evaluate(piece, uv, nullptr, nullptr, nullptr, &Suu, &Suv, &Svv);
  ExpectNear(Suu, expected.Suu, 0.0);
  double raw[3];
  BSplinePatch::Evaluate_Raw(piece, 1, 1, uv, raw);
  ExpectNear(Vector3D(raw[0], raw[1], raw[2]), expected.Suv, 0.0);
}

// Threads evaluating one fresh surface build its pieces once and get the serial values.
TEST(BSplineSurfaceEvaluate, ThreadsEvaluateOneSurfaceTogether)
{
  auto reference = Curved([](int i, int j) { return 1.0 + 0.5 * ((i * j) % 3); }, true);
  auto shared = Curved([](int i, int j) { return 1.0 + 0.5 * ((i * j) % 3); }, true);
  std::vector<Partials> expected;
  for (int k = 0; k < 50; ++k)
    expected.push_back(At(*reference, Vector2D(0.02 * k, 1.0 - 0.02 * k)));
  std::vector<std::vector<Partials>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&shared, &got, t] {
      for (int k = 0; k < 50; ++k)
      {
        Partials p;
        shared->Evaluate_2ndPartials(Vector2D(0.02 * k, 1.0 - 0.02 * k), p.S, p.Su, p.Sv, p.Suu, p.Suv, p.Svv);
        got[t].push_back(p);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 50; ++k)
    {
      SCOPED_TRACE(testing::Message() << "thread " << t << " sample " << k);
      ExpectSamePartials(got[t][k], expected[k], 0.0);
    }
}

TEST(BSplineSurfaceEvaluate, ASurfaceWithoutPiecesEvaluatesToNothing)
{
  BSplineSurface* made = nullptr;
  BSplineSurface::Create(&made);
  Owned<BSplineSurface> empty(made);
  RQTest::RecordingErrorHandler log;
  Vector3D S(1, 1, 1);
  EXPECT_EQ(empty->Evaluate(Vector2D(0, 0), S), Error::Invalid_entity);
  ExpectNear(S, Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"BSpline::BSpline_Compute_Intervals_:  B-Spline contains no valid intervals!\n",
                                      "BSpline::Compute_KnotInterval:  BSpline contains no intervals!\n"}));
}

// A surface evaluates only when both its limits are finite and in order: with an end that
// is infinite or NaN, or a reversed range, in either direction, every evaluation gives the
// invalid-entity code and zeros; the largest finite ends still evaluate.
TEST(BSplineSurfaceEvaluate, LimitsNotFiniteAndInOrderLeaveNothingToEvaluate)
{
  double const inf = std::numeric_limits<double>::infinity(), nan = std::nan(""), big = DBL_MAX;
  struct Case
  {
    double min, max;
    bool evaluates;
  };
  Case const cases[] = {{0.0, 1.0, true},   {-big, big, true},  {-big, -big, true}, {big, big, true},
                        {-inf, 1.0, false}, {0.0, inf, false},  {-inf, inf, false}, {inf, inf, false},
                        {-inf, -inf, false}, {nan, 1.0, false}, {0.0, nan, false},  {1.0, 0.0, false},
                        {inf, -inf, false}};
  for (Case const& c : cases)
    for (int direction : {0, 1})
    {
      SCOPED_TRACE(testing::Message() << "range " << c.min << " " << c.max << " direction " << direction);
      std::vector<double> const range = {c.min, c.max}, unit = {0.0, 1.0};
      auto surface = BezierSurface(1, 1, direction == 0 ? range : unit, direction == 0 ? unit : range,
                                   BilinearCorners(), 3, false);
      RQTest::RecordingErrorHandler log;
      Vector2D const uv(0.5, 0.5);
      Vector3D const unset(9, 9, 9), zero(0, 0, 0);
      Vector3D S = unset, Su = unset, Sv = unset, Suu = unset, Suv = unset, Svv = unset;
      Error const expected = c.evaluates ? Error::No_errors : Error::Invalid_entity;
      EXPECT_EQ(surface->Evaluate(uv, S), expected);
      if (!c.evaluates)
        ExpectNear(S, zero, 0.0);
      S = unset;
      EXPECT_EQ(surface->Evaluate_Partials(uv, S, Su, Sv), expected);
      if (!c.evaluates)
      {
        ExpectNear(S, zero, 0.0);
        ExpectNear(Su, zero, 0.0);
        ExpectNear(Sv, zero, 0.0);
      }
      Su = unset;
      EXPECT_EQ(surface->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv), expected);
      if (!c.evaluates)
        for (Vector3D const* value : {&S, &Su, &Sv, &Suu, &Suv, &Svv})
          ExpectNear(*value, zero, 0.0);
    }
}

// The plane's exact B-spline form, made through the surface services: one bilinear
// Bezier patch over the box whose points are the plane's at the same parameters.
TEST(BSplineSurfaceEvaluate, PlaneGivesABilinearPatchOnThePlane)
{
  BSplineServices::Install();
  Plane* made = nullptr;
  ASSERT_EQ(Plane::Create(Vector3D(1, 2, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0), &made), Error::No_errors);
  Owned<Plane> plane(made);
  IntervalVector2D const box(-1.0, 2.0, 0.5, 3.0);
  for (IntervalVector2D const* limits : {&box, static_cast<IntervalVector2D const*>(nullptr)})
  {
    SCOPED_TRACE(limits ? "given box" : "plane limits");
    BSplineSurface* patch = nullptr;
    bool approximate = true;
    double deviation = 1.0;
    ASSERT_EQ(plane->Create_BSpline(limits, 1e-3, &patch, &approximate, &deviation), Error::No_errors);
    Owned<BSplineSurface> owned(patch);
    ASSERT_NE(patch, nullptr);
    EXPECT_FALSE(approximate);
    EXPECT_EQ(deviation, 0.0);
    BSpline const& s = patch->bsplineData;
    EXPECT_TRUE(s.bezierForm);
    EXPECT_EQ(s.degree[0], 1);
    EXPECT_EQ(s.degree[1], 1);
    EXPECT_EQ(s.numControlPoints[0] * s.numControlPoints[1], 4);
    IntervalVector2D expected;
    if (limits)
      expected = *limits;
    else
      plane->Inquire_Limits(expected);
    IntervalVector2D got;
    patch->Inquire_Limits(got);
    EXPECT_EQ(got.U(), expected.U());
    EXPECT_EQ(got.V(), expected.V());
    double const scale = expected.Width();
    for (double a : {0.0, 0.3, 1.0})
      for (double b : {0.0, 0.6, 1.0})
      {
        Vector2D const uv(expected.U().Interpolate(a), expected.V().Interpolate(b));
        Vector3D P, Q;
        plane->Evaluate(uv, P);
        EXPECT_EQ(patch->Evaluate(uv, Q), Error::No_errors);
        ExpectNear(Q, P, 1e-14 * scale);
      }
  }

  // The surface defaults hand the patch on as a Surface.
  BSplineSurface* copy = nullptr;
  ASSERT_EQ(plane->Create_BSplineCopy(&box, 0.0, &copy, nullptr, nullptr), Error::No_errors);
  Owned<BSplineSurface> ownedCopy(copy);
  ASSERT_NE(copy, nullptr);
  BSplineSurfaceServices const* services = BSplineSurfaceServices::Inquire();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->AsSurface(copy), static_cast<Surface*>(copy));
}

namespace
{

// The (du, dv) raw value of the piece read as (x, y, z, w), as BSplinePatch documents it.
Vector4D Raw4D(BSplineInterval const* piece, int du, int dv, Vector2D const& uv)
{
  double raw[4] = {0.0, 0.0, 0.0, 0.0};
  BSplinePatch::Evaluate_Raw(piece, du, dv, uv, raw);
  BSpline const* s = piece->owner;
  int const n = s->numCoordinates, coordinates = s->rational ? n - 1 : n;
  Vector4D H(0.0, 0.0, 0.0, 1.0);
  for (int c = 0; c < coordinates && c < 3; ++c)
    H[c] = raw[c];
  if (s->rational)
    H.W() = raw[n - 1];
  return H;
}

// The point and partials made from the raw values one partial at a time.
Partials FromRaw(BSplineInterval const* piece, Vector2D const& uv)
{
  Vector4D const H = Raw4D(piece, 0, 0, uv), Hu = Raw4D(piece, 1, 0, uv), Hv = Raw4D(piece, 0, 1, uv);
  Vector4D const Huu = Raw4D(piece, 2, 0, uv), Huv = Raw4D(piece, 1, 1, uv), Hvv = Raw4D(piece, 0, 2, uv);
  Partials p;
  auto components = [](Vector4D const& h) { return Vector3D(h.XW(), h.YW(), h.ZW()); };
  if (!piece->owner->rational)
    return {components(H), components(Hu), components(Hv), components(Huu), components(Huv), components(Hvv)};
  p.S = components(H);
  if (H.W() > Tolerance::MinRationalWeight)
    p.S /= H.W();
  DifferentialGeometry::RatDeriv3D(H, Hu, p.Su);
  DifferentialGeometry::RatDeriv3D(H, Hv, p.Sv);
  DifferentialGeometry::Rat2ndDeriv3D(H, Hu, Huu, p.Suu);
  DifferentialGeometry::RatMixedPart3D(H, Hu, Hv, Huv, p.Suv);
  DifferentialGeometry::Rat2ndDeriv3D(H, Hv, Hvv, p.Svv);
  return p;
}

// Clamped knots of a standard-form direction: degree p, count control points, sorted
// random interior knots.
std::vector<double> ClampedKnots(int p, int count, std::mt19937& random)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> interior;
  for (int k = 0; k < count - p - 1; ++k)
    interior.push_back(unit(random));
  std::sort(interior.begin(), interior.end());
  std::vector<double> knots(p + 1, 0.0);
  knots.insert(knots.end(), interior.begin(), interior.end());
  knots.insert(knots.end(), p + 1, 1.0);
  return knots;
}

} // namespace

// A piece's point and partials, which share basis values and row sums between the partials,
// are bit for bit those made from its raw values one partial at a time: 400 seeded random
// surfaces (Bezier and standard form, degrees 1 to 5 in each direction, 2 to 4 stored
// coordinates, rational or not) at 10 parameters each, inside their pieces and beyond them,
// with every combination of outputs asked for.
TEST(BSplineSurfaceEvaluate, PartialsOfAPieceAreItsRawValuesCombined)
{
  std::mt19937 random(166);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  for (int trial = 0; trial < 400; ++trial)
  {
    int const pu = 1 + trial % 5, pv = 1 + trial / 5 % 5;
    bool const rational = trial % 3 == 0, bezier = trial % 2 == 0;
    int const n = (rational ? 1 : 0) + 2 + (trial / 25 % 3 == 0 ? 0 : 1);
    Owned<BSplineSurface> surface = [&] {
      if (bezier)
      {
        BSplineSurface* made = nullptr;
        EXPECT_EQ(BSplineSurface::Create_Bezier(&made, 3, 2, pu, pv, static_cast<unsigned char>(n), rational),
                  Error::No_errors);
        Owned<BSplineSurface> owned(made);
        BSpline& s = owned->bsplineData;
        double const breaksU[3] = {0.0, 0.3 + 0.4 * unit(random), 1.0}, breaksV[2] = {-0.5, 0.5};
        for (int k = 0; k < 3; ++k)
          s.knots[0][k] = breaksU[k];
        for (int k = 0; k < 2; ++k)
          s.knots[1][k] = breaksV[k];
        for (std::size_t k = 0; k < s.controlPoints.Size(); ++k)
          s.controlPoints[k] = rational && k % n == static_cast<std::size_t>(n - 1) ? 0.5 + unit(random)
                                                                                  : symmetric(random);
        return owned;
      }
      int const cu = pu + 1 + trial % 3, cv = pv + 1 + trial / 3 % 2;
      std::vector<double> points;
      for (int k = 0; k < cu * cv; ++k)
      {
        double const w = rational ? 0.5 + unit(random) : 1.0;
        for (int c = 0; c < (rational ? n - 1 : n); ++c)
          points.push_back(w * symmetric(random));
        if (rational)
          points.push_back(w);
      }
      return StandardSurface(pu, pv, ClampedKnots(pu, cu, random), ClampedKnots(pv, cv, random), points, n, rational);
    }();
    BSpline const& s = surface->bsplineData;
    int const pieces = s.Inquire_NumIntervals(0) * s.Inquire_NumIntervals(1);
    ASSERT_GT(pieces, 0) << "trial " << trial;
    for (int k = 0; k < 10; ++k)
    {
      BSplineInterval const* piece = s.Inquire_Interval(static_cast<int>(unit(random) * pieces) % pieces);
      Interval limits[2];
      piece->BSplineInterval_Inquire_Limits(limits);
      Vector2D const uv(limits[0].Min() + (1.4 * unit(random) - 0.2) * limits[0].Width(),
                        limits[1].Min() + (1.4 * unit(random) - 0.2) * limits[1].Width());
      SCOPED_TRACE(testing::Message() << "trial " << trial << " sample " << k);
      Partials const expected = FromRaw(piece, uv);
      Partials all;
      BSplinePatch::Evaluate(piece, uv, &all.S, &all.Su, &all.Sv, &all.Suu, &all.Suv, &all.Svv);
      ExpectSamePartials(all, expected, 0.0);
      Vector3D S(9, 9, 9), Su(9, 9, 9), Sv(9, 9, 9), Suu(9, 9, 9), Suv(9, 9, 9), Svv(9, 9, 9);
      BSplinePatch::Evaluate(piece, uv, &S, nullptr, nullptr, nullptr, nullptr, nullptr);
      ExpectNear(S, expected.S, 0.0);
      BSplinePatch::Evaluate(piece, uv, nullptr, &Su, &Sv, nullptr, nullptr, nullptr);
      ExpectNear(Su, expected.Su, 0.0);
      ExpectNear(Sv, expected.Sv, 0.0);
      BSplinePatch::Evaluate(piece, uv, nullptr, nullptr, nullptr, &Suu, &Suv, &Svv);
      ExpectNear(Suu, expected.Suu, 0.0);
      ExpectNear(Suv, expected.Suv, 0.0);
      ExpectNear(Svv, expected.Svv, 0.0);
    }
  }
}

namespace
{

// Every piece of `spline` at its corners, outside and inside, for each set of outputs (the
// point alone, the first partials alone, both, all, the second partials alone), against
// the one-order reference kernels, bit for bit.
void ExpectPiecesGiveTheReferenceBits(BSpline const& spline, std::mt19937& rng, std::string const& label)
{
  struct Outputs
  {
    bool point, first, second;
  };
  Outputs const outputs[] = {
    {true, false, false}, {false, true, false}, {true, true, false}, {true, true, true}, {false, false, true}};
  for (int j = 0; j < spline.Inquire_NumIntervals(1); ++j)
    for (int i = 0; i < spline.Inquire_NumIntervals(0); ++i)
    {
      BSplineInterval const* const piece = spline.Inquire_Interval(i, j);
      Interval limits[2];
      piece->BSplineInterval_Inquire_Limits(limits);
      std::vector<double> const us = RQTest::Reference::Parameters(rng, limits[0].Min(), limits[0].Max());
      std::vector<double> const vs = RQTest::Reference::Parameters(rng, limits[1].Min(), limits[1].Max());
      for (double u : us)
        for (double v : vs)
          for (Outputs const& o : outputs)
          {
            Vector2D const uv(u, v);
            Vector3D const zero(0.0, 0.0, 0.0);
            Partials got{zero, zero, zero, zero, zero, zero}, expected = got;
            BSplinePatch::Evaluate(piece, uv, o.point ? &got.S : nullptr, o.first ? &got.Su : nullptr,
                                   o.first ? &got.Sv : nullptr, o.second ? &got.Suu : nullptr,
                                   o.second ? &got.Suv : nullptr, o.second ? &got.Svv : nullptr);
            RQTest::Reference::PatchEvaluate(piece, uv, o.point ? &expected.S : nullptr,
                                             o.first ? &expected.Su : nullptr, o.first ? &expected.Sv : nullptr,
                                             o.second ? &expected.Suu : nullptr, o.second ? &expected.Suv : nullptr,
                                             o.second ? &expected.Svv : nullptr);
            SCOPED_TRACE(::testing::Message() << label << " outputs " << o.point << o.first << o.second << " uv "
                                              << u << " " << v);
            RQTest::Reference::ExpectSameBits(got.S, expected.S, "S");
            RQTest::Reference::ExpectSameBits(got.Su, expected.Su, "Su");
            RQTest::Reference::ExpectSameBits(got.Sv, expected.Sv, "Sv");
            RQTest::Reference::ExpectSameBits(got.Suu, expected.Suu, "Suu");
            RQTest::Reference::ExpectSameBits(got.Suv, expected.Suv, "Suv");
            RQTest::Reference::ExpectSameBits(got.Svv, expected.Svv, "Svv");
          }
    }
}

} // namespace

TEST(BSplineSurfaceEvaluate, PieceEvaluationGivesTheBitsOfTheOneOrderKernels)
{
  // Degrees with kernels of fixed size (1 to 3), the general path (4, 5, 15) and the path
  // for degrees above 15, in both forms, rational or not, with 2 to 4 coordinates.
  struct Case
  {
    int pu, pv, coordinates;
    bool rational;
  };
  Case const cases[] = {{1, 1, 3, false}, {2, 1, 4, true}, {1, 2, 3, false}, {3, 3, 4, true}, {2, 3, 3, true},
                        {3, 2, 2, false}, {4, 1, 3, false}, {5, 4, 4, true},  {1, 5, 3, true},  {15, 2, 4, true},
                        {16, 1, 3, false}, {2, 17, 4, true}};
  std::mt19937 rng(5581);
  for (Case const& c : cases)
    for (bool bezier : {false, true})
    {
      BSpline spline(BSpline::TwoIndepVars, nullptr);
      RQTest::Reference::RandomSpline(rng, spline, c.pu, c.pv, 3, bezier, c.rational, c.coordinates);
      ExpectPiecesGiveTheReferenceBits(spline, rng,
                                       "degrees " + std::to_string(c.pu) + " " + std::to_string(c.pv) +
                                         " coordinates " + std::to_string(c.coordinates) + " rational " +
                                         std::to_string(c.rational) + " bezier " + std::to_string(bezier));
    }
}

// Every kernel of fixed size (degrees 1 to 3 in each direction, 3 or 4 coordinates, rational
// or not, both forms) gives the reference bits, also where the sums meet signed zeros (every
// stored coordinate -0: a sum started from 0 gives +0, one started from its first product
// -0), NaN (one stored coordinate) and weights about Tolerance::MinRationalWeight (every
// weight that value, so that the weight sums fall on either side of it and the rational
// partials are divided by the squared weight or not).
TEST(BSplineSurfaceEvaluate, FixedSizeKernelsGiveTheBitsOfTheOneOrderKernels)
{
  enum class Data
  {
    Random,
    NegativeZeros,
    OneNaN,
    TinyWeights
  };
  std::mt19937 rng(7309);
  for (int pu = 1; pu <= 3; ++pu)
    for (int pv = 1; pv <= 3; ++pv)
      for (int coordinates : {3, 4})
        for (bool rational : {false, true})
          for (bool bezier : {false, true})
            for (Data data : {Data::Random, Data::NegativeZeros, Data::OneNaN, Data::TinyWeights})
            {
              BSpline spline(BSpline::TwoIndepVars, nullptr);
              RQTest::Reference::RandomSpline(rng, spline, pu, pv, 2, bezier, rational, coordinates);
              int const points = spline.numControlPoints[0] * spline.numControlPoints[1];
              for (int k = 0; k < points; ++k)
              {
                if (data == Data::TinyWeights && rational)
                  spline.controlPoints[k * coordinates + coordinates - 1] = Tolerance::MinRationalWeight;
                for (int c = 0; c < (rational ? coordinates - 1 : coordinates); ++c)
                {
                  double& value = spline.controlPoints[k * coordinates + c];
                  if (data == Data::NegativeZeros)
                    value = -0.0;
                  else if (data == Data::OneNaN && k == points / 2 && c == 1)
                    value = std::nan("");
                }
              }
              ExpectPiecesGiveTheReferenceBits(
                spline, rng,
                "degrees " + std::to_string(pu) + " " + std::to_string(pv) + " coordinates " +
                  std::to_string(coordinates) + " rational " + std::to_string(rational) + " bezier " +
                  std::to_string(bezier) + " data " + std::to_string(static_cast<int>(data)));
            }
}
