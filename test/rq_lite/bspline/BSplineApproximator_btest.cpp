// The adaptive approximator: fits of a helix, a rational circle, a sinusoidal surface and
// a curve in a plane's parameter space checked densely against their tolerances; the
// passes (one pass for a piece that fits, derivative rows, the cut direction, the interval
// limit, idle passes); and its state (sample counts, splits of intervals and samples,
// discontinuities, the options as adjusted to the degrees, the surface partials a sample
// keeps, the piece limits kept between knot insertions, the storage kept between fits).
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define APPROXIMATOR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define APPROXIMATOR_TEST_ASAN 1
#endif
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "ApproximationTestTools.h"
#include "BSplineCurveTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/KnotVector.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::BSplineApproximator;
using RQ::Error;
using RQ::BSplineFitInterval;
using RQ::Interval;
using RQTest::LambdaFunction;
using RQTest::Owned;
using RQTest::RecordingErrorHandler;

struct FitCase
{
  char const* name;
  std::function<LambdaFunction()> make;
  int degrees[2];
  double tolerance;
  bool matchDerivatives;
  bool solveGlobally = false;
  bool splitAtKinks = false; // with interpolated derivatives at the box corners and the splits
};

// A helix of one turn with a kink at half a turn, reported as a discontinuity of order 0.
LambdaFunction KinkedHelix()
{
  LambdaFunction f(1, Interval(0.0, 2.0 * M_PI), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = std::cos(p[0]);
    x[1] = std::sin(p[0]);
    x[2] = 0.2 * std::fabs(p[0] - M_PI);
  });
  f.breaks[0] = {M_PI};
  f.breakKinds[0] = {0};
  return f;
}

TEST(BSplineApproximator, FitsMeetTheirToleranceDensely)
{
  Owned<RQ::BSplineCurve> circle(RQTest::NewCircle());
  RQ::Curve const* circleCurve = circle.get();
  std::vector<FitCase> const cases = {
    {"helix", [] { return RQTest::Helix(2.0); }, {3, 0}, 1e-4, false},
    {"helix with derivatives", [] { return RQTest::Helix(1.0); }, {3, 0}, 1e-4, true},
    {"helix solved globally", [] { return RQTest::Helix(1.0); }, {3, 0}, 1e-4, false, true},
    {"kinked helix split at its kink", KinkedHelix, {3, 0}, 1e-4, false, false, true},
    {"rational circle", [circleCurve] { return RQTest::CurveFunction(circleCurve); }, {3, 0}, 1e-5, false},
    {"sinusoidal surface", [] { return RQTest::SinusoidalSurface(); }, {3, 3}, 1e-3, false},
  };
  for (FitCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = c.make();
    BSplineApproximator::Options options;
    options.matchDerivatives = c.matchDerivatives;
    options.solveGlobally = c.solveGlobally;
    options.splitAtDiscontinuities = options.cornerDerivatives = options.discontinuityDerivatives = c.splitAtKinks;
    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    ASSERT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, c.degrees, false, f.Limits(), c.tolerance,
                                                                  options, &bspline, &deviation),
              Error::No_errors);
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_LE(deviation, c.tolerance);
    // Every sample and a grid ten times finer than the samples (10 per piece and direction).
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, c.degrees[1] ? 30 : 90), c.tolerance);
    if (c.splitAtKinks)
    {
      int index = 0;
      EXPECT_EQ(RQ::KnotVector::KnotMultiplicity(bspline->knots[0].Data(), bspline->numKnots[0], M_PI, &index), 3);
    }
  }
}

// The check between a curve's samples: over a range of tolerances, a fit that holds its
// tolerance on a grid ten times finer than its samples without the check is the same
// B-spline with it, and every fit with it holds its tolerance on that grid, also where the
// fit without it does not.
TEST(BSplineApproximator, TheCheckBetweenSamplesChangesOnlyFitsBeyondTheirTolerance)
{
  struct Case
  {
    char const* name;
    std::function<LambdaFunction()> make;
  };
  Case const cases[] = {{"helix", [] { return RQTest::Helix(2.0); }}, {"kinked helix", KinkedHelix}};
  int beyond = 0;
  for (Case const& c : cases)
    for (int k = 0; k < 24; ++k)
    {
      double const tolerance = std::pow(10.0, -2.0 - k / 6.0);
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(tolerance));
      LambdaFunction const f = c.make();
      int const degrees[2] = {3, 0};
      RQ::BSpline* fits[2] = {nullptr, nullptr};
      double deviation = -1.0;
      for (int checked = 0; checked < 2; ++checked)
      {
        BSplineApproximator::Options options;
        options.checkBetweenSamples = checked == 1;
        ASSERT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), tolerance,
                                                                      options, &fits[checked], &deviation),
                  Error::No_errors);
        ASSERT_NE(fits[checked], nullptr);
      }
      Owned<RQ::Geometry> plain(fits[0]->owner), checked(fits[1]->owner);
      EXPECT_LE(RQTest::DenseDeviation(f, fits[1], 90), tolerance);
      if (RQTest::DenseDeviation(f, fits[0], 90) > tolerance)
      {
        ++beyond;
        continue;
      }
      ASSERT_EQ(fits[0]->numKnots[0], fits[1]->numKnots[0]);
      for (int i = 0; i < fits[0]->numKnots[0]; ++i)
        EXPECT_EQ(fits[0]->Inquire_Knot(i, 0), fits[1]->Inquire_Knot(i, 0));
      ASSERT_EQ(fits[0]->numControlPoints[0], fits[1]->numControlPoints[0]);
      for (int i = 0; i < fits[0]->numControlPoints[0]; ++i)
      {
        double a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
        fits[0]->Inquire_ControlPoint(i, 0, a);
        fits[1]->Inquire_ControlPoint(i, 0, b);
        for (int d = 0; d < 4; ++d)
          EXPECT_EQ(a[d], b[d]) << "control point " << i;
      }
    }
  // Some fits without the check lie beyond their tolerance between the samples.
  EXPECT_GT(beyond, 0);
}

} // namespace

namespace
{

// A curve of (u, v) points in a plane's parameter space.
LambdaFunction PlaneWave()
{
  return LambdaFunction(1, Interval(0.0, 2.0 * M_PI), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = 2.0 + p[0];
    x[1] = 0.5 * std::sin(p[0]);
  });
}

TEST(BSplineApproximator, ParameterSpaceFitMeetsWhicheverToleranceDecides)
{
  RQ::Plane* rawPlane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(RQ::Vector3D(1, 2, 3), RQ::Vector3D(0, 0.6, 0.8), RQ::Vector3D(1, 0, 0), &rawPlane),
            Error::No_errors);
  Owned<RQ::Plane> plane(rawPlane);
  LambdaFunction const f = PlaneWave();
  struct Case
  {
    char const* name;
    double tolerance;
    double modelTolerance;
  };
  Case const cases[] = {{"loose", 1e-1, 1e-1}, {"parameter space decides", 1e-5, 1e-1}, {"model space decides", 1e-1, 1e-5}};
  int loosePieces = 0;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    int const degrees[2] = {3, 0};
    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    double modelDeviation = -1.0;
    ASSERT_EQ(BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
                &f, plane.get(), degrees, f.Limits(), c.tolerance, c.modelTolerance, BSplineApproximator::Options(),
                &bspline, &deviation, &modelDeviation),
              Error::No_errors);
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_EQ(bspline->numCoordinates, 2);
    EXPECT_LE(deviation, c.tolerance);
    EXPECT_LE(modelDeviation, c.modelTolerance);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 90), c.tolerance);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 90, plane.get()), c.modelTolerance);
    int const pieces = bspline->Inquire_NumIntervals(0);
    if (loosePieces == 0)
      loosePieces = pieces;
    else
      EXPECT_GT(pieces, loosePieces); // the tight tolerance alone made the fit finer
  }
}

// A parameter-space fit on a valley with a crease (z = 0.2 |x| over 0 <= y <= 1, one
// piece twice as fast in x as the other): the curve runs along the crease and then leaves
// it to one side with a kink, so that the fit's u crosses the crease back and forth about
// the kink. A residual carried into 3-D through the partials at the value (one piece's)
// misses the other piece's speed: where the curve leaves a slow piece's side the fits so
// measured lay 1.06 and 1.16 tolerances off. Checked densely against the tolerance on the
// surface.
TEST(BSplineApproximator, AParameterSpaceFitAcrossACreaseHoldsItsToleranceOnBothSides)
{
  double const k = 0.2;
  struct Case
  {
    char const* name;
    double crease; // u of the crease: 1, the left piece [0, 1] fast; 2, the left piece [0, 2] slow
    double side;   // the way the curve leaves the crease: -1 onto the left piece, 1 the right
    double modelTolerance;
  };
  Case const cases[] = {{"fast left, leaving left", 1.0, -1.0, 1e-4},  {"fast left, leaving right", 1.0, 1.0, 1e-4},
                        {"slow left, leaving left", 2.0, -1.0, 1e-4},  {"slow left, leaving right", 2.0, 1.0, 1e-4},
                        {"slow left, leaving right, tight", 2.0, 1.0, 1e-6}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::BSplineSurface> valley(RQTest::StandardSurface(
      1, 1, {0, 0, c.crease, 3, 3}, {0, 0, 1, 1}, {-1, 0, k, 0, 0, 0, 1, 0, k, -1, 1, k, 0, 1, 0, 1, 1, k}, 3,
      false));
    ASSERT_TRUE(valley);
    LambdaFunction const f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [&c](double const* p, double* x) {
      x[0] = c.crease + c.side * 0.5 * std::max(0.0, p[0] - 0.4);
      x[1] = 0.1 + 0.8 * p[0];
    });
    int const degrees[2] = {3, 0};
    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    double modelDeviation = -1.0;
    BSplineApproximator::Options options;
    options.checkBetweenSamples = true;
    ASSERT_EQ(BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
                &f, valley.get(), degrees, f.Limits(), 1.0, c.modelTolerance, options, &bspline, &deviation,
                &modelDeviation),
              Error::No_errors);
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 90, valley.get()), c.modelTolerance);
  }
}

// The cubic fit of f in the surface's parameters to `tolerance` there and `modelTolerance`
// on the surface, checked between its samples; null where it fails (its owner entity, on
// success, the caller's).
RQ::BSpline* FitCheckedBetweenSamples(LambdaFunction const& f, RQ::Surface const* surface, double tolerance,
                                      double modelTolerance)
{
  BSplineApproximator::Options options;
  options.checkBetweenSamples = true;
  int const degrees[2] = {3, 0};
  RQ::BSpline* bspline = nullptr;
  double deviation = -1.0, modelDeviation = -1.0;
  Error const fitted = BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
    &f, surface, degrees, f.Limits(), tolerance, modelTolerance, options, &bspline, &deviation, &modelDeviation);
  return fitted == Error::No_errors ? bspline : nullptr;
}

// A parameter-space fit on the valley whose u crosses the crease inside the first gap
// between the samples (ten samples on the one piece of [0, 1]), with a bump of ten
// tolerances in v on one side of the crease that every sample misses, so that the fit of
// the samples alone is a line. The check between samples probes the gap at the crease,
// where the fit holds; the lines through the samples and that probe allow nothing more on
// the bump's side, whose neighbours are an end of the range or a point beyond the crease.
// Such a side was passed with the fit 9.8 tolerances off over the bump.
TEST(BSplineApproximator, ASideOfACreaseProbeIsProbedAtItsMiddle)
{
  double const k = 0.2, crease = 1.0, gap = 1.0 / 9.0, height = 1e-3, modelTolerance = 1e-4;
  struct Case
  {
    char const* name;
    double at; // where u crosses the crease, as a share of the first gap
    double from, to; // the side of the crease probe that holds the bump, as shares of the gap
  };
  Case const cases[] = {{"before the crease, from the range's start", 0.85, 0.0, 0.85},
                        {"beyond the crease, up to the second sample", 0.15, 0.15, 1.0}};
  Owned<RQ::BSplineSurface> valley(RQTest::StandardSurface(
    1, 1, {0, 0, crease, 3, 3}, {0, 0, 1, 1}, {-1, 0, k, 0, 0, 0, 1, 0, k, -1, 1, k, 0, 1, 0, 1, 1, k}, 3, false));
  ASSERT_TRUE(valley);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double const middle = 0.5 * (c.from + c.to) * gap, half = 0.3 * (c.to - c.from) * gap;
    LambdaFunction f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [&](double const* p, double* x) {
      double const s = (p[0] - middle) / half;
      double const bump = std::fabs(s) < 1.0 ? std::pow(std::cos(0.5 * M_PI * s), 2) : 0.0;
      x[0] = crease + 0.5 * (p[0] - c.at * gap);
      x[1] = 0.1 + 0.8 * p[0] + height * bump;
    });
    f.askedCount = 10;
    RQ::BSpline* const bspline = FitCheckedBetweenSamples(f, valley.get(), 1.0, modelTolerance);
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 90, valley.get()), modelTolerance);
  }
}

// A parameter-space fit of the feet of a great circle of a sphere (radius 530) that
// passes 1e-4 from its pole at the circle's angle 0: there the feet's u swings through a
// quarter turn over 4e-7 of the angle, while the sphere's point moves 2e-4. The
// parameter-space tolerance is the model one over the sphere's speed along a meridian (as
// the normal projection makes it from a curve's mean speed). Beside the pole u moves the
// sphere ever slower, and the fit held u to a precision that meant nothing in space: it
// split to its narrowest pieces and gave up (2054), both where the circle passes the pole
// in the middle of its range and where it ends beside it (as a traced curve cut at a pole
// cap does). Each fit is checked densely on the sphere.
TEST(BSplineApproximator, AParameterSpaceFitOfFeetPassingBesideAPoleHoldsTheModelTolerance)
{
  double const radius = 530.0, gap = 1e-4, modelTolerance = 1e-4;
  double const tolerance = modelTolerance / (radius * M_PI / 180.0);
  bool framed = false;
  RQ::Sphere* made = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &framed),
                               radius, &made),
            Error::No_errors);
  ASSERT_TRUE(framed);
  Owned<RQ::Sphere> sphere(made);
  struct Case
  {
    char const* name;
    double from, to; // the circle's angle, radians; 0 is the point nearest the pole
  };
  Case const cases[] = {{"passing the pole", -1.0, 1.0}, {"ending beside the pole", 0.0, 1.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The circle through (-sin d, 0, cos d) and (0, 1, 0), d the pole's angle from it: its
    // feet's u runs from 270 through 180 to 90 degrees across the pole's meridian plane.
    double const d = gap / radius;
    LambdaFunction const f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [&](double const* p, double* x) {
      double const s = c.from + (c.to - c.from) * p[0];
      double const X = -std::sin(d) * std::cos(s), Y = std::sin(s), Z = std::cos(d) * std::cos(s);
      double const u = std::atan2(Y, X) * 180.0 / M_PI;
      x[0] = u < 0.0 ? u + 360.0 : u;
      x[1] = std::asin(std::clamp(Z, -1.0, 1.0)) * 180.0 / M_PI;
    });
    BSplineApproximator::Options options;
    options.checkBetweenSamples = true;
    int const degrees[2] = {3, 0};
    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    double modelDeviation = -1.0;
    Error const fitted = BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &f, sphere.get(), degrees, f.Limits(), tolerance, modelTolerance, options, &bspline, &deviation,
      &modelDeviation);
    EXPECT_EQ(fitted, Error::No_errors);
    if (fitted != Error::No_errors)
      continue;
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_LE(modelDeviation, modelTolerance);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 90, sphere.get()), modelTolerance);
  }
}

// The parameter-space fit of the feet of a cubic Bezier curve 0.12 off a sphere of radius
// 0.634 (curve_projection 20270619 56633), where the feet's latitude is about -68 degrees:
// the fit's residuals there are 0.45 degrees, and carried through the sphere's partials
// they are 0.08 % shorter than the distance between the two points on the sphere. The
// samples and probes within the tolerance kept the shorter measure, and the check between
// samples, whose lines through them bounded the fit at 0.9997 tolerances, passed a single
// cubic piece 1.00009 tolerances off on the sphere at 0.88. Over tolerances from 0.99 to
// 1.01 times that case's, each fit is checked on the sphere at 2,000 points per piece.
TEST(BSplineApproximator, AParameterSpaceFitNearItsToleranceHoldsItOnTheSphereBetweenItsSamples)
{
  bool framed = false;
  RQ::Frame const frame(RQ::Vector3D(1.360006823490405, -3.9319171793416694, 1.4568217661929275),
                        RQ::Vector3D(-0.24861236357395144, -0.12301383802511849, -0.96075984945901205),
                        RQ::Vector3D(0.62640852166953365, -0.77697634215262468, -0.062610923287528319), &framed);
  ASSERT_TRUE(framed);
  RQ::Sphere* made = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(frame, 0.63397204828624076, &made), Error::No_errors);
  Owned<RQ::Sphere> sphere(made);
  RQ::Vector3D const points[4] = {RQ::Vector3D(1.3595825839178086, -3.622403713756988, 2.1465911487039762),
                                  RQ::Vector3D(1.4381175289365906, -3.6466220768691584, 2.0068418002584476),
                                  RQ::Vector3D(1.522666337467792, -3.5913254618528025, 2.0535144150580886),
                                  RQ::Vector3D(1.5465468701482032, -3.6411001158505907, 1.9167486845887305)};
  // The foot of the curve's point at t: the sphere's point on the ray from its centre, in
  // degrees of longitude about the frame's z axis from its x axis and of latitude.
  LambdaFunction f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [&](double const* p, double* x) {
    double const t = p[0], s = 1.0 - t;
    double const w[4] = {s * s * s, 3.0 * s * s * t, 3.0 * s * t * t, t * t * t};
    RQ::Vector3D r(0.0, 0.0, 0.0);
    for (int i = 0; i < 4; ++i)
      r = RQ::Vector3D::Combine(r, 1.0, points[i], w[i]);
    r -= frame.Origin();
    double const X = r.DotProduct(frame.XAxis()), Y = r.DotProduct(frame.YAxis()), Z = r.DotProduct(frame.ZAxis());
    double const u = std::atan2(Y, X) * 180.0 / M_PI;
    x[0] = u < 0.0 ? u + 360.0 : u;
    x[1] = std::asin(std::clamp(Z / r.Magnitude(), -1.0, 1.0)) * 180.0 / M_PI;
  });
  f.askedCount = 10;
  double const caseTolerance = 0.0019846489689017356;
  for (int k = -10; k <= 10; ++k)
  {
    double const modelTolerance = caseTolerance * (1.0 + 1e-3 * k);
    SCOPED_TRACE("model tolerance " + std::to_string(modelTolerance));
    RQ::BSpline* const bspline = FitCheckedBetweenSamples(f, sphere.get(), 0.464975, modelTolerance);
    ASSERT_NE(bspline, nullptr);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_LE(RQTest::DenseDeviation(f, bspline, 2000, sphere.get()), modelTolerance);
  }
}

// An approximator of f over its limits with the initial B-spline and samples in place.
struct Started
{
  Started(LambdaFunction const& f, int u, int v, double tolerance, BSplineApproximator::Options const& options = {})
    : degrees{u, v}, approximator(&f, degrees, f.Limits(), tolerance, options)
  {
    EXPECT_EQ(approximator.CreateInitBSpline(u, v, false, f.Limits()), Error::No_errors);
  }
  ~Started()
  {
    if (RQ::BSpline* bspline = approximator.Release_BSpline())
      bspline->owner->Delete();
  }
  RQ::BSpline& Spline() { return *approximator.Inquire_BSpline(); }
  int Intervals(short d) { return Spline().Inquire_NumIntervals(d); }

  int degrees[2];
  BSplineApproximator approximator;
};

LambdaFunction Polynomial(short parameters, int degree)
{
  return LambdaFunction(parameters, Interval(0.0, 2.0), Interval(-1.0, 1.0), [degree, parameters](double const* p, double* x) {
    double const u = p[0];
    double const v = parameters == 2 ? p[1] : 0.0;
    if (degree == 1)
    {
      x[0] = 1.0 + 2.0 * u;
      x[1] = 3.0 - u + 0.5 * v;
      x[2] = 0.5 * u + 0.25 * v;
      return;
    }
    x[0] = u + v * v * v;
    x[1] = u * u - 2.0 * v;
    x[2] = u * u * u - u * v;
  });
}

TEST(BSplineApproximator, AFunctionThePieceHoldsTakesOnePass)
{
  struct Case
  {
    char const* name;
    short parameters;
    int degree;
  };
  Case const cases[] = {{"line of degree 1", 1, 1}, {"cubic curve", 1, 3}, {"bilinear surface", 2, 1},
                        {"bicubic surface", 2, 3}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = Polynomial(c.parameters, c.degree);
    Started s(f, c.degree, c.parameters == 2 ? c.degree : 0, 1e-6);
    ASSERT_EQ(s.approximator.DistributeInitialSamples(), Error::No_errors);
    bool done = false;
    ASSERT_EQ(s.approximator.FindAndSolveIntRange(&done), Error::No_errors);
    EXPECT_TRUE(done);
    EXPECT_EQ(s.Intervals(0), 1);
    BSplineFitInterval const* root = s.approximator.Inquire_RootInterval();
    EXPECT_TRUE(root->withinTolerance);
    EXPECT_LE(root->maxDeviation, 1e-12); // the piece holds the function exactly

    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    int const degrees[2] = {c.degree, c.parameters == 2 ? c.degree : 0};
    ASSERT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), 1e-6,
                                                                  BSplineApproximator::Options(), &bspline, &deviation),
              Error::No_errors);
    Owned<RQ::Geometry> owner(bspline->owner);
    EXPECT_EQ(bspline->Inquire_NumIntervals(0), 1);
    EXPECT_GE(deviation, 0.0);
    EXPECT_LE(deviation, 1e-12);
  }
}

TEST(BSplineApproximator, MatchedDerivativesAddARowPerParameter)
{
  struct Case
  {
    char const* name;
    bool surface;
    bool matchDerivatives;
    int rowsPerSample;
  };
  Case const cases[] = {{"curve", false, false, 1}, {"curve with derivatives", false, true, 2},
                        {"surface", true, false, 1}, {"surface with derivatives", true, true, 3}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = c.surface ? RQTest::SinusoidalSurface() : RQTest::Helix(1.0);
    BSplineApproximator::Options options;
    options.matchDerivatives = c.matchDerivatives;
    Started s(f, 3, c.surface ? 3 : 0, 1e-4, options);
    EXPECT_EQ(s.approximator.Inquire_AngleTolerance(), c.matchDerivatives ? 10.0 : 0.0);
    ASSERT_EQ(s.approximator.DistributeInitialSamples(), Error::No_errors);
    RQ::BSplineFitSolveRange range;
    s.approximator.FindIntRangeToSolve(&range);
    ASSERT_EQ(s.approximator.SolveIntervals(&range), Error::No_errors);
    int const samples = s.approximator.Inquire_NumSamples();
    EXPECT_EQ(samples, c.surface ? 100 : 10);
    ASSERT_NE(s.approximator.Inquire_LeastSquares(), nullptr);
    EXPECT_EQ(s.approximator.Inquire_LeastSquares()->Inquire_NumSamples(), c.rowsPerSample * samples);
    RQ::BSplineFitInterval* worst = nullptr;
    EXPECT_FALSE(s.approximator.CalcAllDeviations(&range, &worst));
    EXPECT_EQ(worst, s.approximator.Inquire_RootInterval());
    EXPECT_EQ(s.approximator.Inquire_LeastSquares(), nullptr);
    for (RQ::BSplineFitSample const* sample : worst->samples)
    {
      EXPECT_FALSE(sample->inSystem);
      EXPECT_EQ(sample->hasDerivatives, c.matchDerivatives);
    }
    // A deviation that is not a number keeps the interval outside tolerance.
    for (RQ::BSplineFitSample* sample : worst->samples)
      sample->deviation = sample->angleDeviationU = sample->angleDeviationV = 0.0;
    ASSERT_TRUE(s.approximator.CalcIntervalMaxDev(worst));
    EXPECT_TRUE(worst->withinTolerance);
    worst->samples[1]->deviation = std::nan("");
    ASSERT_TRUE(s.approximator.CalcIntervalMaxDev(worst));
    EXPECT_FALSE(worst->withinTolerance);
    EXPECT_TRUE(std::isnan(worst->maxDeviation));
  }
}

TEST(BSplineApproximator, CutsAcrossTheDirectionWhoseResidualBendsMore)
{
  struct Case
  {
    char const* name;
    double bendU;
    double bendV;
    unsigned char direction;
  };
  Case const cases[] = {{"equal bending is cut in v", 1, 1, 1}, {"more in u", 2, 1, 0}, {"more in v", 1, 2, 1}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = RQTest::SinusoidalSurface();
    Started s(f, 3, 3, 1e-4);
    ASSERT_EQ(s.approximator.DistributeInitialSamples(), Error::No_errors);
    RQ::BSplineFitSolveRange range;
    s.approximator.FindIntRangeToSolve(&range);
    ASSERT_EQ(s.approximator.SolveIntervals(&range), Error::No_errors);
    RQ::BSplineFitInterval* worst = nullptr;
    s.approximator.CalcAllDeviations(&range, &worst);
    ASSERT_EQ(worst, s.approximator.Inquire_RootInterval());
    // Residuals of the form g(u) + g(v), scaled per direction: the equal case has the same
    // numbers along every u line as along every v line.
    for (RQ::BSplineFitSample* sample : worst->samples)
      sample->deviation = c.bendU * std::sin(2.0 * sample->param[0]) + c.bendV * std::sin(2.0 * sample->param[1]);
    EXPECT_EQ(s.approximator.DetermineSplitDir(worst), c.direction);
    ASSERT_EQ(s.approximator.SplitDatabase(worst), Error::No_errors);
    EXPECT_EQ(s.Intervals(c.direction), 3);
    EXPECT_EQ(s.Intervals(1 - c.direction), 1);
  }
}

TEST(BSplineApproximator, TooMuchDetailFailsAtTheIntervalLimit)
{
  struct Case
  {
    char const* name;
    bool surface;
    int maxIntervals;
    std::string warning;
  };
  Case const cases[] = {
    {"curve", false, 4, "BSplineApproximator::SplitIntervals:  Overflowed number of intervals (4)!\n"},
    {"surface", true, 2, "BSplineApproximator::SplitIntervals:  Overflowed number of intervals (2)!\n"}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = c.surface ? RQTest::SinusoidalSurface() : RQTest::Helix(3.0);
    BSplineApproximator::Options options;
    options.maxIntervals[0] = options.maxIntervals[1] = c.maxIntervals;
    int const degrees[2] = {3, c.surface ? 3 : 0};
    RecordingErrorHandler log;
    RQ::BSpline* bspline = reinterpret_cast<RQ::BSpline*>(&log);
    double deviation = -1.0;
    EXPECT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), 1e-6, options,
                                                                  &bspline, &deviation),
              Error::Too_complex);
    EXPECT_EQ(bspline, nullptr);
    EXPECT_EQ(deviation, RQ::Tolerance::Infinity);
    EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{c.warning});
  }
}

// A fit that would need more evaluations of the function than the bound gives up with
// Too_complex and one warning, however many more samples its passes would ask for; the
// same fit within a larger bound succeeds.
TEST(BSplineApproximator, TooManyEvaluationsFailAtTheEvaluationBound)
{
  for (bool surface : {false, true})
  {
    SCOPED_TRACE(surface ? "surface" : "curve");
    LambdaFunction const f = surface ? RQTest::SinusoidalSurface() : RQTest::Helix(3.0);
    int const degrees[2] = {3, surface ? 3 : 0};
    BSplineApproximator::Options options;
    options.maxEvaluations = 40;
    RecordingErrorHandler log;
    RQ::BSpline* bspline = nullptr;
    double deviation = -1.0;
    EXPECT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), 1e-6, options,
                                                                  &bspline, &deviation),
              Error::Too_complex);
    EXPECT_EQ(bspline, nullptr);
    EXPECT_EQ(log.Texts("warning"),
              std::vector<std::string>{
                "BSplineApproximator::Sample_Compute:  40 evaluations of the function - not converging!\n"});

    options.maxEvaluations = 0;  // the default bound
    EXPECT_EQ(BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), 1e-6, options,
                                                                  &bspline, &deviation),
              Error::No_errors);
    ASSERT_NE(bspline, nullptr);
    EXPECT_LE(deviation, 1e-6);
    bspline->owner->Delete();
  }
}

TEST(BSplineApproximator, StalledPassesCutTheSolveBoxAndStartCountingAgain)
{
  LambdaFunction const f = Polynomial(1, 3);
  Started s(f, 3, 0, 1e-6);
  BSplineApproximator& a = s.approximator;
  ASSERT_EQ(a.DistributeInitialSamples(), Error::No_errors);
  // Pieces [0, 0.8], [0.8, 1.2], [1.2, 1.6], [1.6, 2]: the first is the widest.
  RQ::BSplineFitInterval* root = a.Inquire_RootInterval();
  ASSERT_EQ(a.SplitIntervals(root, 0.8, 0, 3, 1000), Error::No_errors);
  ASSERT_EQ(a.SplitIntervals(root->next[0], 1.2, 0, 3, 1000), Error::No_errors);
  ASSERT_EQ(a.SplitIntervals(root->next[0]->next[0], 1.6, 0, 3, 1000), Error::No_errors);
  RQ::BSplineFitInterval* last = root->next[0]->next[0]->next[0];
  ASSERT_EQ(s.Intervals(0), 4);
  {
    // Every piece holds the cubic before the passes start.
    RQ::BSplineLeastSquaresApproximator exact(false, &s.Spline(), nullptr, nullptr);
    int const orders[2] = {0, 0};
    for (int k = 0; k <= 40; ++k)
    {
      double const t = 0.05 * k;
      double x[4] = {0, 0, 0, 0};
      f.Evaluate(&t, x);
      ASSERT_EQ(exact.AddSample(&t, x, orders, 1.0), Error::No_errors);
    }
    ASSERT_EQ(exact.Solve(), Error::No_errors);
  }
  RecordingErrorHandler log;
  // Each pass solves the first piece, which fits; the last stays outside tolerance.
  for (int pass = 1; pass <= 5; ++pass)
  {
    SCOPED_TRACE(pass);
    root->withinTolerance = false;
    last->withinTolerance = false;
    bool done = true;
    ASSERT_EQ(a.FindAndSolveIntRange(&done), Error::No_errors);
    EXPECT_FALSE(done);
    EXPECT_EQ(a.Inquire_IdlePasses(), pass < 5 ? pass : 0);
    EXPECT_EQ(s.Intervals(0), pass < 5 ? 4 : 6);
  }
  EXPECT_EQ(log.Texts("info"),
            std::vector<std::string>{"BSplineApproximator::FindAndSolveIntRange - too many split passes\n"});
  Interval limits[2];
  s.Spline().Inquire_Interval(0, 0)->BSplineInterval_Inquire_Limits(limits);
  EXPECT_NEAR(limits[0].Max(), 0.8 / 3.0, 1e-12); // the first piece was cut into thirds
}

TEST(BSplineApproximator, APassWithNothingOutsideToleranceEndsWithTheInternalError)
{
  LambdaFunction const f = Polynomial(1, 3);
  Started s(f, 3, 0, 1e-6);
  ASSERT_EQ(s.approximator.DistributeInitialSamples(), Error::No_errors);
  s.approximator.Inquire_RootInterval()->withinTolerance = true;
  RecordingErrorHandler log;
  bool done = false;
  EXPECT_EQ(s.approximator.FindAndSolveIntRange(&done), Error::Geometry_unknown);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "INTERNAL ERROR - BSplineApproximator::FindIntRangeToSolve - no intervals found!\n"});
  EXPECT_EQ(s.Intervals(0), 1);
}

} // namespace

namespace
{

TEST(BSplineApproximator, SampleCountsSnapToThirdsOfAGrid)
{
  struct Case
  {
    int asked;
    int degree;
    int used;
  };
  Case const cases[] = {{0, 3, 10},  {2, 3, 10},   {10, 3, 10},   {11, 3, 28}, {28, 3, 28},
                        {29, 3, 82}, {82, 3, 82},  {83, 3, 244},  {1000, 3, 244}, {0, 12, 28}};
  for (Case const& c : cases)
    for (short parameters : {1, 2})
    {
      SCOPED_TRACE(testing::Message() << c.asked << " asked, degree " << c.degree << ", " << parameters);
      LambdaFunction f = parameters == 1 ? RQTest::Helix(1.0) : RQTest::SinusoidalSurface();
      f.askedCount = c.asked;
      Started s(f, c.degree, parameters == 2 ? c.degree : 0, 1e-3);
      int counts[2] = {-1, -1};
      ASSERT_EQ(s.approximator.Interval_Inquire_NumSamples(s.approximator.Inquire_RootInterval(), counts),
                Error::No_errors);
      EXPECT_EQ(counts[0], c.used);
      EXPECT_EQ(counts[1], parameters == 2 ? c.used : 1);
    }
}

TEST(BSplineApproximator, APieceAsksForItsSampleCountsOnceWhileItsLimitsStay)
{
  for (short parameters : {1, 2})
  {
    SCOPED_TRACE(parameters);
    LambdaFunction f = parameters == 1 ? RQTest::Helix(1.0) : RQTest::SinusoidalSurface();
    Started s(f, 3, parameters == 2 ? 3 : 0, 1e-3);
    BSplineFitInterval* root = s.approximator.Inquire_RootInterval();
    int first[2] = {-1, -1};
    int again[2] = {-2, -2};
    ASSERT_EQ(s.approximator.Interval_Inquire_NumSamples(root, first), Error::No_errors);
    EXPECT_EQ(f.countQueries, 1);
    ASSERT_EQ(s.approximator.Interval_Inquire_NumSamples(root, again), Error::No_errors);
    EXPECT_EQ(f.countQueries, 1);
    EXPECT_EQ(again[0], first[0]);
    EXPECT_EQ(again[1], first[1]);
    // A cut changes the piece's limits: both sides ask, and get what a new piece of
    // those limits gets.
    f.askedCount = 30;
    ASSERT_EQ(s.approximator.SplitIntervals(root, 0.5 * (f.Limits()[0].Min() + f.Limits()[0].Max()), 0, 1, 1000),
              Error::No_errors);
    for (BSplineFitInterval* side : {root, root->next[0]})
    {
      ASSERT_EQ(s.approximator.Interval_Inquire_NumSamples(side, again), Error::No_errors);
      EXPECT_EQ(again[0], 82);
      EXPECT_EQ(again[1], parameters == 2 ? 82 : 1);
    }
    EXPECT_EQ(f.countQueries, 3);
  }
}

TEST(BSplineApproximator, ASplitKeepsTheSampleAtItsParameterOnBothSides)
{
  LambdaFunction const f(1, Interval(0.0, 9.0), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = x[2] = 0.0;
  });
  Started s(f, 3, 0, 1e-3);
  BSplineApproximator& a = s.approximator;
  RQ::BSplineFitInterval* root = a.Inquire_RootInterval();
  int const ten[2] = {10, 1};
  ASSERT_EQ(a.DistributeSamplesUniformly(root, ten), Error::No_errors); // at 0, 1, ..., 9
  ASSERT_EQ(a.Inquire_NumSamples(), 10);
  ASSERT_EQ(a.SplitIntervals(root, 3.0, 0, 3, 1000), Error::No_errors);
  RQ::BSplineFitInterval* right = root->next[0];
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->prev[0], root);
  EXPECT_EQ(right->index[0], 1);
  EXPECT_EQ(root->sampleCounts[0], 0);
  auto params = [](RQ::BSplineFitInterval const* interval) {
    std::vector<double> list;
    for (RQ::BSplineFitSample const* sample : interval->samples)
      list.push_back(sample->param[0]);
    std::sort(list.begin(), list.end());
    return list;
  };
  EXPECT_EQ(params(root), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(params(right), (std::vector<double>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(a.Inquire_NumSamples(), 10); // shared, not copied
  // The knot went in with the degree's multiplicity; the frozen flags grew with the points.
  EXPECT_EQ(s.Intervals(0), 2);
  EXPECT_EQ(s.Spline().numKnots[0], 11);
  EXPECT_EQ(a.Inquire_Frozen().Size(), 7);
  for (int k = 4; k <= 6; ++k)
    EXPECT_EQ(s.Spline().Inquire_Knot(k, 0), 3.0);
}

TEST(BSplineApproximator, KeptPieceLimitsAreTheTablesAfterEverySolveAndSplit)
{
  // A piece's limits and knot window are read from the knots once per knot insertion and
  // kept while solves rewrite the control points; the piece counts come from the knots.
  // Pass by pass, and after knots inserted by hand, all are the B-spline's table of pieces,
  // read afresh, bit for bit.
  struct Case
  {
    char const* name;
    std::function<LambdaFunction()> make;
    int degrees[2];
    double tolerance;
    int multiplicity;
  };
  std::vector<Case> const cases = {
    {"helix, cubic", [] { return RQTest::Helix(2.0); }, {3, 0}, 1e-5, 1},
    {"helix, quintic, double knots", [] { return RQTest::Helix(2.0); }, {5, 0}, 1e-6, 2},
    {"kinked helix, quadratic", KinkedHelix, {2, 0}, 1e-4, 1},
    {"sinusoidal surface", [] { return RQTest::SinusoidalSurface(); }, {3, 3}, 1e-3, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = c.make();
    BSplineApproximator::Options options;
    options.knotMultiplicity[0] = options.knotMultiplicity[1] = c.multiplicity;
    Started s(f, c.degrees[0], c.degrees[1], c.tolerance, options);
    BSplineApproximator& a = s.approximator;
    int checked = 0;
    auto check = [&] {
      RQ::BSpline const& spline = s.Spline();
      for (short d = 0; d < 2; ++d)
        ASSERT_EQ(a.Inquire_NumPieces(d), spline.Inquire_NumIntervals(d));
      for (BSplineFitInterval* row = a.Inquire_RootInterval(); row; row = row->next[1])
        for (BSplineFitInterval* interval = row; interval; interval = interval->next[0])
        {
          Interval kept[2], table[2];
          a.Interval_Inquire_Limits(interval, kept);
          table[1] = Interval(0.0, 0.0);
          RQ::BSplineInterval const* piece = spline.Inquire_Interval(interval->index[0], interval->index[1]);
          piece->BSplineInterval_Inquire_Limits(table);
          for (int d = 0; d < 2; ++d)
          {
            ASSERT_EQ(kept[d].Min(), table[d].Min());
            ASSERT_EQ(kept[d].Max(), table[d].Max());
          }
          // The knot windows read with the limits are the table's too.
          for (int d = 0; d < spline.numIndepVars; ++d)
            ASSERT_EQ(interval->knotOffset[d], piece->knotStart[d] - spline.knots[d].Data());
          ++checked;
        }
    };
    ASSERT_EQ(a.DistributeInitialSamples(), Error::No_errors);
    check();
    bool done = false;
    for (int pass = 0; pass < 200 && !done; ++pass)
    {
      ASSERT_EQ(a.FindAndSolveIntRange(&done), Error::No_errors);
      check();
    }
    EXPECT_TRUE(done);
    // A knot inserted by hand into the first piece, after its limits were kept.
    BSplineFitInterval* root = a.Inquire_RootInterval();
    Interval before[2];
    a.Interval_Inquire_Limits(root, before);
    ASSERT_EQ(a.SplitIntervals(root, 0.5 * (before[0].Min() + before[0].Max()), 0, 1, 1000), Error::No_errors);
    check();
    Interval after[2];
    a.Interval_Inquire_Limits(root, after);
    EXPECT_LT(after[0].Max(), before[0].Max());
    EXPECT_GT(checked, 20);
  }
}

TEST(BSplineApproximator, SplitsOfASurfaceKeepTheGridLinked)
{
  LambdaFunction const f = RQTest::SinusoidalSurface();
  Started s(f, 3, 3, 1e-3);
  BSplineApproximator& a = s.approximator;
  RQ::BSplineFitInterval* root = a.Inquire_RootInterval();
  ASSERT_EQ(a.SplitIntervals(root, 1.0, 0, 1, 1000), Error::No_errors);
  ASSERT_EQ(a.SplitIntervals(root, 2.0, 1, 1, 1000), Error::No_errors);
  ASSERT_EQ(a.SplitIntervals(root->next[0], 2.0, 0, 1, 1000), Error::No_errors);
  // A 3 x 2 grid: every interval's index matches its place and the links agree.
  ASSERT_EQ(s.Intervals(0), 3);
  ASSERT_EQ(s.Intervals(1), 2);
  RQ::BSplineFitInterval* row = root;
  for (int j = 0; j < 2; ++j, row = row->next[1])
  {
    RQ::BSplineFitInterval* interval = row;
    for (int i = 0; i < 3; ++i, interval = interval->next[0])
    {
      ASSERT_NE(interval, nullptr);
      EXPECT_EQ(interval->index[0], i);
      EXPECT_EQ(interval->index[1], j);
      if (interval->next[0])
      {
        EXPECT_EQ(interval->next[0]->prev[0], interval);
      }
      if (j == 1)
      {
        EXPECT_EQ(interval->prev[1]->next[1], interval);
      }
    }
    EXPECT_EQ(interval, nullptr);
  }
  EXPECT_EQ(row, nullptr);
  EXPECT_EQ(a.Inquire_Frozen().Size(), 6 * 5);
}

TEST(BSplineApproximator, InitialSplitsAtDiscontinuities)
{
  std::string const tooSmall = "BSplineApproximator::SplitIntervals:  interval too small - not converging!\n";
  struct Case
  {
    char const* name;
    std::vector<double> breaks;
    std::vector<int> kinds;
    Error::Value expected;
    int intervals;
    bool warned;
  };
  std::vector<Case> const cases = {
    {"order 0 inside", {0.5}, {0}, Error::No_errors, 2, false},
    {"two inside", {0.25, 0.5}, {0, 0}, Error::No_errors, 3, false},
    {"order 1 is not split", {0.5}, {1}, Error::No_errors, 1, false},
    {"near the start", {2e-9}, {0}, Error::No_errors, 1, false},
    {"near the end", {1.0 - 2e-9}, {0}, Error::No_errors, 1, false},
    {"two too close", {0.5, 0.5 + 5e-9}, {0, 0}, Error::Not_converging, 2, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [](double const* p, double* x) {
      x[0] = std::fabs(p[0] - 0.5);
      x[1] = p[0];
      x[2] = 0.0;
    });
    f.breaks[0] = c.breaks;
    f.breakKinds[0] = c.kinds;
    BSplineApproximator::Options options;
    options.splitAtDiscontinuities = true;
    Started s(f, 3, 0, 1e-3, options);
    EXPECT_NEAR(s.approximator.Inquire_MinIntervalWidth(0), 1e-8, 1e-20);
    RecordingErrorHandler log;
    EXPECT_EQ(s.approximator.DistributeInitialSamples(), c.expected);
    EXPECT_EQ(s.Intervals(0), c.intervals);
    EXPECT_EQ(s.approximator.Inquire_NumSamples(), static_cast<int>(c.breaks.size()));
    std::vector<std::string> const warnings = log.Texts("warning");
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned)
    {
      EXPECT_EQ(warnings[0].substr(0, tooSmall.size()), tooSmall);
    }
    if (c.expected != Error::No_errors)
      continue;
    // Every piece's ends are interpolated: the frozen points are the piece ends.
    RQ::Array<bool> const& frozen = s.approximator.Inquire_Frozen();
    for (int i = 0; i < frozen.Size(); ++i)
      EXPECT_EQ(frozen[i], i % 3 == 0) << i;
  }
}

TEST(BSplineApproximator, OptionsFollowTheDegrees)
{
  struct Case
  {
    int degrees[2];
    bool derivativesKept;
    int multiplicity[2];
  };
  Case const cases[] = {{{2, 0}, false, {2, 5}}, {{3, 0}, true, {3, 5}}, {{3, 2}, false, {3, 2}},
                        {{4, 3}, true, {4, 3}}, {{1, 1}, false, {1, 1}}};
  LambdaFunction const f = RQTest::SinusoidalSurface();
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.degrees[0] << " x " << c.degrees[1]);
    BSplineApproximator::Options options;
    options.knotMultiplicity[0] = options.knotMultiplicity[1] = 5;
    options.cornerDerivatives = options.discontinuityDerivatives = true;
    BSplineApproximator const a(&f, c.degrees, f.Limits(), 1e-3, options);
    EXPECT_EQ(a.Inquire_Options().cornerDerivatives, c.derivativesKept);
    EXPECT_EQ(a.Inquire_Options().discontinuityDerivatives, c.derivativesKept);
    EXPECT_EQ(a.Inquire_Options().knotMultiplicity[0], c.multiplicity[0]);
    EXPECT_EQ(a.Inquire_Options().knotMultiplicity[1], c.multiplicity[1]);
    EXPECT_EQ(a.Inquire_AngleTolerance(), 0.0);
  }
}

TEST(BSplineApproximator, CornerDerivativesFreezeTheNeighbours)
{
  LambdaFunction const f = RQTest::Helix(1.0);
  BSplineApproximator::Options options;
  options.cornerDerivatives = true;
  Started s(f, 3, 0, 1e-3, options);
  ASSERT_EQ(s.approximator.DistributeInitialSamples(), Error::No_errors);
  RQ::Array<bool> const& frozen = s.approximator.Inquire_Frozen();
  ASSERT_EQ(frozen.Size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(frozen[i]) << i;
  // The inner points give the ends the function's derivative: (0, 1, 0.2) at the start.
  double p0[3], p1[3];
  s.Spline().Inquire_ControlPoint(0, 0, p0);
  s.Spline().Inquire_ControlPoint(1, 0, p1);
  double const scale = 3.0 / (2.0 * M_PI);
  EXPECT_NEAR((p1[0] - p0[0]) * scale, 0.0, 1e-6);
  EXPECT_NEAR((p1[1] - p0[1]) * scale, 1.0, 1e-6);
  EXPECT_NEAR((p1[2] - p0[2]) * scale, 0.2, 1e-6);
}

// A sample kept from a finished fit, read once the thread's next fit has taken over the
// finished one's sample blocks, is reported under the address sanitizer.
TEST(BSplineApproximatorDeathTest, AStaleSampleInAReusedBlockIsReported)
{
#ifndef APPROXIMATOR_TEST_ASAN
  GTEST_SKIP() << "the kept sample blocks are poisoned only under the address sanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LambdaFunction const f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = x[2] = 0.0;
  });
  int const degrees[2] = {3, 0};
  int const counts[2] = {8, 1};
  EXPECT_DEATH(
    {
      RQ::BSplineFitSample const* stale = nullptr;
      {
        BSplineApproximator first(&f, degrees, f.Limits(), 1e-3, BSplineApproximator::Options());
        if (first.CreateInitBSpline(3, 0, false, f.Limits()) != Error::No_errors ||
            first.DistributeSamplesUniformly(first.Inquire_RootInterval(), counts) != Error::No_errors)
          std::abort();
        stale = first.Inquire_RootInterval()->samples[2];
        first.Release_BSpline()->owner->Delete();
      }
      BSplineApproximator next(&f, degrees, f.Limits(), 1e-3, BSplineApproximator::Options());
      std::printf("%g\n", static_cast<double const volatile*>(stale->param)[0]);
    },
    "use-after-poison");
#endif
}

TEST(BSplineApproximator, SamplesFinerThanTheHashGridAreRefused)
{
  // The hash spans the function's limits; a piece a million times narrower cannot hold
  // a grid of distinct samples.
  LambdaFunction const f(1, Interval(0.0, 1e6), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = x[2] = 0.0;
  });
  int const degrees[2] = {3, 0};
  BSplineApproximator a(&f, degrees, f.Limits(), 1e-3, BSplineApproximator::Options());
  Interval const narrow(0.0, 1e-3);
  ASSERT_EQ(a.CreateInitBSpline(3, 0, false, &narrow), Error::No_errors);
  RecordingErrorHandler log;
  int const ten[2] = {10, 1};
  EXPECT_EQ(a.DistributeSamplesUniformly(a.Inquire_RootInterval(), ten), Error::Not_converging);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "BSplineApproximator::DistributeSamplesUniformly:  samples too close - not converging!\n"
              "  ==> sample spacing in U = 0.0001111 / PointHash granularity = 0.0008604\n"});
  EXPECT_EQ(a.Inquire_NumSamples(), 0);
  a.Release_BSpline()->owner->Delete();
}

} // namespace

namespace
{

// A bicubic surface over [0, 1] x [0, 1] on a 5 x 5 grid of control points whose heights
// come from a seeded generator, so that its partials differ from sample to sample.
Owned<RQ::BSplineSurface> RandomHeightSurface(unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> height(-0.3, 0.3);
  std::vector<double> points;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
    {
      points.push_back(i / 4.0);
      points.push_back(j / 4.0);
      points.push_back(height(generator));
    }
  std::vector<double> const knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  return RQTest::StandardSurface(3, 3, knots, knots, points, 3, false);
}

TEST(BSplineApproximator, KeptSurfacePartialsAreTheSurfaceAtTheSampleValue)
{
  // A sample measures its residual through the surface in every pass that solves it, with
  // the partials it kept from the first: after each pass they must be exactly those that
  // a fresh evaluation at its (u, v) value gives.
  for (unsigned seed : {1u, 2u, 3u})
  {
    SCOPED_TRACE(seed);
    Owned<RQ::BSplineSurface> surface = RandomHeightSurface(seed);
    LambdaFunction const f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [](double const* p, double* x) {
      x[0] = 0.05 + 0.9 * p[0];
      x[1] = 0.5 + 0.4 * std::sin(7.0 * p[0]);
    });
    int const degrees[2] = {3, 0};
    BSplineApproximator a(&f, degrees, f.Limits(), 1e-7, BSplineApproximator::Options());
    a.Assign_ModelSpace(surface.get(), 1e-7);
    ASSERT_EQ(a.CreateInitBSpline(3, 0, true, f.Limits()), Error::No_errors);
    ASSERT_EQ(a.DistributeInitialSamples(), Error::No_errors);
    bool done = false;
    int passes = 0;
    int checked = 0;
    while (!done && passes < 400)
    {
      ASSERT_EQ(a.FindAndSolveIntRange(&done), Error::No_errors);
      ++passes;
      for (BSplineFitInterval* interval = a.Inquire_RootInterval(); interval; interval = interval->next[0])
        for (int k = 0; k < interval->samples.Size(); ++k)
        {
          RQ::BSplineFitSample const* sample = interval->samples[k];
          if (!sample->hasSurfacePartials)
            continue;
          RQ::Vector3D point, su(0.0, 0.0, 0.0), sv(0.0, 0.0, 0.0);
          ASSERT_EQ(surface->Evaluate_Partials(RQ::Vector2D(sample->value[0], sample->value[1]), point, su, sv),
                    Error::No_errors);
          EXPECT_FALSE(sample->surfacePartialsFailed);
          for (int c = 0; c < 3; ++c)
          {
            EXPECT_EQ(sample->surfaceDerivU[c], su[c]);
            EXPECT_EQ(sample->surfaceDerivV[c], sv[c]);
          }
          ++checked;
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GT(passes, 3); // several passes measured the same samples again
    EXPECT_GT(checked, a.Inquire_NumSamples());
    // Every sample was measured at least once by the end.
    for (BSplineFitInterval* interval = a.Inquire_RootInterval(); interval; interval = interval->next[0])
      for (int k = 0; k < interval->samples.Size(); ++k)
        EXPECT_TRUE(interval->samples[k]->hasSurfacePartials);
    a.Release_BSpline()->owner->Delete();
  }
}

} // namespace

namespace
{

// One fit's outcome, every number as its bits.
struct FitOutcome
{
  Error result = Error::No_errors;
  std::vector<double> knots[2];
  std::vector<double> controlPoints;
  double deviation = 0.0;
  int evaluations = 0;
};

FitOutcome Fit(LambdaFunction const& f, int const* degrees, double tolerance, bool matchDerivatives)
{
  BSplineApproximator::Options options;
  options.matchDerivatives = matchDerivatives;
  FitOutcome out;
  RQ::BSpline* bspline = nullptr;
  int const before = f.evaluations;
  out.result = BSplineApproximator::Approximate_ContinuousFunction(&f, degrees, false, f.Limits(), tolerance, options,
                                                                   &bspline, &out.deviation);
  out.evaluations = f.evaluations - before;
  if (!bspline)
    return out;
  Owned<RQ::Geometry> owner(bspline->owner);
  for (int d = 0; d < 2; ++d)
    out.knots[d].assign(bspline->knots[d].Data(), bspline->knots[d].Data() + bspline->numKnots[d]);
  double const* points = bspline->controlPoints.Data();
  out.controlPoints.assign(points, points + bspline->numControlPoints[0] * bspline->numControlPoints[1] *
                                                bspline->numCoordinates);
  return out;
}

void Expect_SameBits(FitOutcome const& a, FitOutcome const& b)
{
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.evaluations, b.evaluations);
  auto same = [](std::vector<double> const& x, std::vector<double> const& y) {
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
  };
  EXPECT_TRUE(same(a.knots[0], b.knots[0]));
  EXPECT_TRUE(same(a.knots[1], b.knots[1]));
  EXPECT_TRUE(same(a.controlPoints, b.controlPoints));
  EXPECT_EQ(std::memcmp(&a.deviation, &b.deviation, sizeof(double)), 0);
}

// A fit runs on storage its thread's earlier fits leave behind (intervals with room in
// their sample lists, sample blocks holding old samples, a hash with room): every fit of a
// sequence, large ones before small ones and again, one of them starting another fit from
// inside its evaluations, ends bit for bit as the same fit on a thread of its own.
TEST(BSplineApproximator, StorageKeptFromEarlierFitsChangesNoFit)
{
  struct Case
  {
    char const* name;
    std::function<LambdaFunction()> make;
    int degrees[2];
    double tolerance;
    bool matchDerivatives;
  };
  std::vector<Case> const cases = {
    {"fine helix", [] { return RQTest::Helix(3.0); }, {3, 0}, 1e-6, false},
    {"sinusoidal surface", [] { return RQTest::SinusoidalSurface(); }, {3, 3}, 1e-3, false},
    {"helix with derivatives", [] { return RQTest::Helix(1.0); }, {3, 0}, 1e-4, true},
    {"coarse helix", [] { return RQTest::Helix(1.0); }, {3, 0}, 1e-2, false},
    {"kinked helix", KinkedHelix, {3, 0}, 1e-5, false},
  };
  std::vector<FitOutcome> alone(cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k)
    std::thread([&, k] {
      LambdaFunction const f = cases[k].make();
      alone[k] = Fit(f, cases[k].degrees, cases[k].tolerance, cases[k].matchDerivatives);
    }).join();

  // The function of the nested case starts a fit of the fine helix at its first evaluation.
  FitOutcome inner;
  LambdaFunction const innerFunction = cases[0].make();
  LambdaFunction const wave = PlaneWave();
  LambdaFunction const nesting(1, wave.Limits()[0], Interval(0.0, 0.0), [&](double const* p, double* x) {
    if (inner.controlPoints.empty())
      inner = Fit(innerFunction, cases[0].degrees, cases[0].tolerance, false);
    wave.Evaluate(p, x);
    x[2] = 0.0;
  });
  FitOutcome nestingAlone;
  std::thread([&] {
    nestingAlone = Fit(nesting, cases[0].degrees, 1e-5, false);
  }).join();
  ASSERT_FALSE(inner.controlPoints.empty());
  {
    SCOPED_TRACE("started inside another fit, on a thread of its own");
    Expect_SameBits(inner, alone[0]);
  }
  for (int round = 0; round < 2; ++round)
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
      SCOPED_TRACE(std::string(cases[k].name) + (round ? ", again" : ""));
      LambdaFunction const f = cases[k].make();
      Expect_SameBits(Fit(f, cases[k].degrees, cases[k].tolerance, cases[k].matchDerivatives), alone[k]);
      if (k == 1)
      {
        SCOPED_TRACE("a fit starting another");
        inner = FitOutcome();
        Expect_SameBits(Fit(nesting, cases[0].degrees, 1e-5, false), nestingAlone);
        Expect_SameBits(inner, alone[0]);
      }
    }
}

} // namespace
