// Parameter-space curves: the cached 3-D curve (exact on a plane, fitted elsewhere with
// its ladder of coarser tolerances), the approximation rules for such curves, the cacher's
// use of the cache, the tolerances and change events, periodicity, filling the cache, the
// integrity check and the record.
#include "rq/surfaces/PSpaceCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedCurve.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Plane.h"
#include "PSpaceTestSplines.h"
#include "SurfaceCurveRecordTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Plane;
using RQ::PSpaceCurve;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::PSpaceSpline;
using RQTest::RecordingErrorHandler;

// A 3-D straight B-spline from a to b over [lo, hi].
BSplineCurve* Segment(Vector3D const& a, Vector3D const& b, double lo = 0.0, double hi = 1.0)
{
  // The caller receives a raw pointer and must pass it on to an owner; the tests hand it to
  // Fill_CachedCurve. Failures are reported with EXPECT because ASSERT can only be used in
  // functions that return void.
  BSplineCurve* curve = nullptr;
  EXPECT_EQ(BSplineCurve::Create(&curve, 2, 1, false, false, false, 0), Error::No_errors);
  // Two control points of degree 1 need 2 + 1 + 1 = 4 knots. Doubling both end knots makes the
  // curve start exactly at a and end exactly at b, so over [0, 2] the parameter 1 gives the
  // midpoint.
  double const knots[4] = {lo, lo, hi, hi};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(curve->bsplineData.Assign_Knot(i, 0, knots[i]), Error::No_errors);
  double const xyz[2][3] = {{a.X(), a.Y(), a.Z()}, {b.X(), b.Y(), b.Z()}};
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(curve->bsplineData.Assign_ControlPoint(i, 0, xyz[i]), Error::No_errors);
  return curve;
}

// The value at control index i of a Bezier-form direction with these breakpoints and
// degree that reproduces the parameter itself.
double Linear_ControlValue(std::vector<double> const& breaks, int degree, int i)
{
  // The clamp matters for the last control point, whose index divides out to one piece too many.
  // With breaks {0, 0.5, 1} and degree 3, index 6 gives 6 / 3 = 2, is held at piece 1 with k = 3,
  // and yields 0.5 + 0.5 * 3 / 3 = 1. Without it, breaks[piece + 1] would be read past the end.
  int const piece = std::min(i / degree, static_cast<int>(breaks.size()) - 2);
  int const k = i - piece * degree;
  // The double difference is multiplied by k before the division, so k / degree is never an
  // integer division. For breaks {0, 0.5, 1}, degree 3 and i = 4 the result is 0.5 + 0.5 * 1 / 3,
  // about 0.667.
  return breaks[piece] + (breaks[piece + 1] - breaks[piece]) * k / degree;
}

// A Bezier-form B-spline surface (u, v, 0) with the given breakpoints and degrees.
RQ::BSplineSurface* FlatPatch(std::vector<double> const& uBreaks, int degreeU, std::vector<double> const& vBreaks,
                              int degreeV)
{
  RQ::BSplineSurface* patch = nullptr;
  int const nu = static_cast<int>(uBreaks.size()), nv = static_cast<int>(vBreaks.size());
  // The counts passed here are numbers of breakpoints, not of control points, and there is one
  // knot to assign per breakpoint below.
  EXPECT_EQ(RQ::BSplineSurface::Create_Bezier(&patch, nu, nv, degreeU, degreeV, 3, false), Error::No_errors);
  for (int i = 0; i < nu; ++i)
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 0, uBreaks[i]), Error::No_errors);
  for (int j = 0; j < nv; ++j)
    EXPECT_EQ(patch->bsplineData.Assign_Knot(j, 1, vBreaks[j]), Error::No_errors);
  // Neighbouring pieces share the control point at their joint, so a direction has degree * pieces
  // + 1 of them: three breaks at degree 3 give 7, five breaks at degree 2 give 9.
  for (int i = 0; i < degreeU * (nu - 1) + 1; ++i)
    for (int j = 0; j < degreeV * (nv - 1) + 1; ++j)
    {
      // The x value depends on i alone and y on j alone, so the surface maps (u, v) to itself. A
      // straight parameter-space segment therefore stays straight in space, and stretch counts can
      // be read directly from its u and v values.
      double const xyz[3] = {Linear_ControlValue(uBreaks, degreeU, i), Linear_ControlValue(vBreaks, degreeV, j), 0.0};
      EXPECT_EQ(patch->bsplineData.Assign_ControlPoint(i, j, xyz), Error::No_errors);
    }
  return patch;
}

bool StartsWith(std::string const& text, std::string const& prefix)
{
  // The comparison starts at position 0, so it cannot throw. A text shorter than the prefix
  // compares as unequal and gives false, while an empty prefix matches any text.
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A cubic arc inside the unit square.
BSplineCurve* Arc()
{
  // All four control points have coordinates between 0.1 and 0.9, and a B-spline stays within the
  // hull of its control points. The curve therefore never leaves the [0, 1] x [0, 1] domain of the
  // flat patches it is laid on.
  return PSpaceSpline({Vector2D(0.1, 0.2), Vector2D(0.4, 0.9), Vector2D(0.7, 0.1), Vector2D(0.9, 0.6)}, 3);
}

Owned<PSpaceCurve> Make(BSplineCurve* pspace, RQ::Surface const* surface)
{
  // Creation is expected to succeed for a null surface as well; the integrity test relies on that
  // to get a curve without one. Tests that keep the raw B-spline or surface pointer use it only
  // while the returned owner is alive.
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create(pspace, surface, &curve), Error::No_errors);
  return Owned<PSpaceCurve>(curve);
}

Plane* MakePlane()
{
  Plane* plane = nullptr;
  // The two direction vectors are perpendicular and of unit length (0.36 + 0.64 = 1), and the
  // plane is tilted and away from the origin, so a mix-up of axes or a dropped offset would show
  // in the compared points.
  EXPECT_EQ(Plane::Create(Vector3D(1, 2, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

// The flat patch (u, v, 0) over the unit square: no plane, so its curves are fitted.
RQ::Surface* MakeFlat()
{
  // The patch is released from its owner because the curve's constructor helper takes a plain
  // surface pointer.
  return RQTest::TestPatch::Make(RQTest::Shape::Flat, IntervalVector2D(0, 1, 0, 1)).release();
}

// A flat patch that refuses to be evaluated during the first `failingFits` fits of a
// curve on it. A fit is counted by its approximation function, which asks the surface for
// its discontinuities in u and then in v when it is made.
class FittingGate : public RQTest::TestPatch
{
public:
  explicit FittingGate(int failingFits)
    : TestPatch(RQTest::Shape::Flat, IntervalVector2D(0, 1, 0, 1), 1.0), failingFits_(failingFits)
  {
  }

  // Two inquiries make one fit, and integer division ignores a half-finished pair. As the
  // inquiries come when the approximation function is made, this is also the number of the fit now
  // running: after 8 inquiries it is the fourth.
  int Fits() const { return inquiries_ / 2; }

  void Inquire_Discontinuities(unsigned char dir, RQ::Array<double>& parameters,
                               RQ::Array<int>* orders) const override
  {
    // Counting has to work in a const override, hence the mutable counter. The answer itself comes
    // from the general surface version, so the counting does not change what the fit sees.
    ++inquiries_;
    RQ::Surface::Inquire_Discontinuities(dir, parameters, orders);
  }
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override
  {
    // Position and partial-derivative evaluation share one gate, so a fit fails whichever of the
    // two it calls first.
    return Refused() ? Error::Nonregular_surface : TestPatch::Evaluate(uv, S);
  }
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override
  {
    return Refused() ? Error::Nonregular_surface : TestPatch::Evaluate_Partials(uv, S, Su, Sv);
  }

private:
  // Evaluations before the first fit pass, so a curve can be created on the patch. With
  // failingFits_ = 3, fits 1 to 3 are refused, and everything from the fourth on works, including
  // later comparisons. With 0 the two conditions exclude each other and nothing is refused.
  bool Refused() const { return Fits() >= 1 && Fits() <= failingFits_; }

  int failingFits_;
  mutable int inquiries_ = 0;
};

void ExpectSameCurve(Curve const& a, Curve const& b, double tol)
{
  Interval limits;
  // The limits come from b, so a must be defined over b's whole range. A failing ASSERT leaves
  // this helper only; the calling test carries on.
  ASSERT_EQ(b.Inquire_Limits(limits), Error::No_errors);
  // Eleven samples include both ends. This is a spot check of the distance at equal parameters, so
  // a curve with the right shape but another parameterization would fail it.
  for (int i = 0; i <= 10; ++i)
  {
    double const t = limits.Interpolate(i / 10.0);
    Vector3D P, Q;
    a.Evaluate(t, P);
    b.Evaluate(t, Q);
    EXPECT_LE(P.Distance(Q), tol) << "t = " << t;
  }
}

class PSpaceCurveCache : public testing::Test
{
protected:
  // Installing the services before every test lets each one run alone or in any order.
  void SetUp() override { RQ::BSplineServices::Install(); }
};

// ---- The cache on a plane and elsewhere ------------------------------------------------

TEST_F(PSpaceCurveCache, OnAPlaneTheCacheIsExactWithoutFitting)
{
  // The handler is in place before the curve exists, because the cache is built by the first query
  // and any message about a failed fit would come out then.
  RecordingErrorHandler handler;
  auto curve = Make(Arc(), MakePlane());
  Curve const* cached = nullptr;
  // Starting from -1 proves that the 0 below was written by the query and not left over from the
  // initial value.
  double tau = -1.0;
  ASSERT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
  ASSERT_NE(BSplineCurve::Downcast(cached), nullptr);
  EXPECT_EQ(tau, 0.0);
  double actual = -1.0;
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
  EXPECT_EQ(actual, 0.0);
  ExpectSameCurve(*cached, *curve, 1e-12);
  // The same record answers every later request.
  Curve const* again = nullptr;
  EXPECT_EQ(curve->Inquire_CachedCurve(&again, &tau), Error::No_errors);
  // Equal pointers, not just equal shapes, show that the second query did not build a new curve.
  EXPECT_EQ(again, cached);
  EXPECT_TRUE(handler.Texts("info").empty());
}

TEST_F(PSpaceCurveCache, ElsewhereTheCacheIsABezierFitWithinTheTolerance)
{
  struct Case
  {
    char const* what;
    double tolerance; // 0: the default
    double expected;
  };
  Case const cases[] = {
      {"default tolerance", 0.0, Tolerance::DefaultCurveFit_},
      {"own tolerance", 1e-3, 1e-3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(Arc(), MakeFlat());
    // The default case assigns nothing, so Inquire_Tolerance has to turn the stored 0 into the
    // default fit tolerance by itself.
    if (c.tolerance != 0.0)
    {
      ASSERT_EQ(curve->Assign_Tolerance(c.tolerance), Error::No_errors);
    }
    EXPECT_EQ(curve->Inquire_Tolerance(), c.expected);
    Curve const* cached = nullptr;
    double tau = -1.0;
    ASSERT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
    BSplineCurve const* bspline = BSplineCurve::Downcast(cached);
    ASSERT_NE(bspline, nullptr);
    EXPECT_TRUE(bspline->bsplineData.bezierForm);
    EXPECT_FALSE(bspline->parameterSpace);
    EXPECT_GE(bspline->bsplineData.degree[0], 3);
    // The reported tolerance is the one the fit was asked to meet, not a measured deviation, so it
    // can be compared exactly. The sampled distance below is then bounded by that same number.
    EXPECT_EQ(tau, c.expected);
    ExpectSameCurve(*cached, *curve, c.expected);
  }
}

// The fitting ladder: each failed fit is retried at twice the tolerance, up to 128 times it.
TEST_F(PSpaceCurveCache, FailedFitsAreRetriedAtCoarserTolerances)
{
  double const t0 = Tolerance::DefaultCurveFit_;
  struct Case
  {
    char const* what;
    int failingFits;
    int fits;
    double actual;
    std::vector<std::string> info;
  };
  char buffer[200];
  // The expected text is printed with the same %f format as the message, which rounds to six
  // decimals. It names the first tolerance and the one that worked, and appears once however many
  // fits failed in between.
  std::snprintf(buffer, sizeof buffer,
                "PSpaceCurve::Compute_CachedCurveData:  Failed w/ tol = %f, succeeded w/ tol = %f\n", t0, 8 * t0);
  // Three refused fits use up t0, 2 t0 and 4 t0, so the fourth succeeds at 8 t0. Doubling is exact
  // in binary floating point, which allows the exact comparison with the reported tolerance.
  Case const cases[] = {
      {"first fit", 0, 1, t0, {}},
      {"fourth fit", 3, 4, 8 * t0, {buffer}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RecordingErrorHandler handler;
    // The raw pointer is kept beside the curve so that the number of fits can be read after the
    // queries.
    auto* gate = new FittingGate(c.failingFits);
    auto curve = Make(Arc(), gate);
    double actual = -1.0;
    EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
    EXPECT_EQ(actual, c.actual);
    EXPECT_EQ(gate->Fits(), c.fits);
    EXPECT_EQ(handler.Texts("info"), c.info);
    EXPECT_TRUE(handler.Texts("error").empty());
    Curve const* cached = nullptr;
    EXPECT_EQ(curve->Inquire_CachedCurve(&cached, nullptr), Error::No_errors);
    ASSERT_NE(cached, nullptr);
    // This evaluates the gated surface again. It works because the fit count has by now passed
    // failingFits, so the gate stays open.
    ExpectSameCurve(*cached, *curve, c.actual);
  }
}

TEST_F(PSpaceCurveCache, AFitFailingUpTo128TimesTheToleranceLeavesNoCurveButItsError)
{
  RecordingErrorHandler handler;
  // 1000 is far above the eight fits of the ladder, so no attempt can succeed.
  auto* gate = new FittingGate(1000);
  auto curve = Make(Arc(), gate);
  // A non-null start value, never dereferenced, shows that the failing query really writes null.
  Curve const* cached = reinterpret_cast<Curve const*>(curve.get());
  double tau = -1.0;
  // The particular code is not fixed here, only that it is an error. It is kept so that the
  // message text and all later answers can be checked against the same code.
  Error const error = curve->Inquire_CachedCurve(&cached, &tau);
  EXPECT_NE(error, Error::No_errors);
  EXPECT_EQ(cached, nullptr);
  // Even without a curve the query reports the last tolerance it tried: seven doublings of t0 give
  // 128 t0, which also explains the eight fits.
  EXPECT_EQ(tau, 128 * Tolerance::DefaultCurveFit_);
  EXPECT_EQ(gate->Fits(), 8); // t0, 2 t0, ..., 128 t0
  EXPECT_TRUE(handler.Texts("info").empty());
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"PSpaceCurve::Compute_CachedCurveData:  Error (" +
                                     std::string(error.ToCharString().ConstData()) +
                                     ") computing cache for Parameter Space Curve\n"});

  // No retry later: every query that needs the cache answers the same error.
  Vector3D P(1, 1, 1), D1(1, 1, 1), D2(1, 1, 1);
  // The second derivative is answered from the cache, so it cannot be computed here. The vectors
  // start at (1, 1, 1) to prove that the failing call sets them to zero.
  EXPECT_EQ(curve->Evaluate_2ndDerivative(0.5, P, D1, D2), error);
  for (Vector3D const* v : {&P, &D1, &D2})
  {
    EXPECT_EQ(v->Magnitude(), 0.0);
  }
  double actual = 0.0;
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), error);
  // This query returns a bool and cannot pass the error on, so a failed cache reads as not
  // periodic.
  EXPECT_FALSE(curve->Inquire_Periodic(nullptr));
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), error);
  // The count is still 8 after four more queries. The failure is remembered; otherwise each of
  // them could run through the whole ladder again.
  EXPECT_EQ(gate->Fits(), 8);
}

// ---- The approximation of a parameter-space curve ----------------------------------

TEST_F(PSpaceCurveCache, LongIntervalsAlsoSampleTheSurfaceStretches)
{
  // A straight segment (degree 1: 2 samples per stretch of its own) on a plane (3 per
  // stretch of the surface in u and v): 3 samples from a quarter of the domain on.
  auto curve = Make(PSpaceSpline({Vector2D(0, 0), Vector2D(4, 2)}, 1), MakePlane());
  Error made = Error::Invalid_entity;
  RQ::BSplineApproximatedCurve const function(curve.get(), nullptr, 1e-4, false, &made);
  EXPECT_EQ(made, Error::No_errors);
  EXPECT_EQ(function.Inquire_SamplesPerStretch(), 2);
  struct Case
  {
    double a, b;
    int samples;
  };
  // The domain is [0, 1], so 0.25 is the length at which the surface begins to count. 0.5 and 0.75
  // are exact in binary, so their difference is exactly a quarter, and nextafter gives the longest
  // interval ending below it.
  Case const cases[] = {
      {0.5, 0.75, 3},
      {0.5, std::nextafter(0.75, 0.0), 2},
      {0.0, 1.0, 3},
      {0.1, 0.2, 2},
  };
  for (Case const& c : cases)
  {
    // A curve has one parameter direction. The second range is a placeholder and is expected to
    // get a single sample.
    Interval const ranges[2] = {Interval(c.a, c.b), Interval(0, 0)};
    int samples[2] = {0, 0};
    EXPECT_EQ(function.Interval_Inquire_NumSamples(ranges, samples), Error::No_errors);
    EXPECT_EQ(samples[0], c.samples) << "[" << c.a << ", " << c.b << "]";
    EXPECT_EQ(samples[1], 1);
  }
}

TEST_F(PSpaceCurveCache, OnABSplineSurfaceTheStretchesFollowItsKnotsAndDegrees)
{
  // u: two cubic pieces (4 samples per stretch); v: four quadratic ones (3 per stretch).
  struct Case
  {
    char const* what;
    Vector2D from, to;
    double a, b;
    int samples;
  };
  // The expected counts are stretches * degree + 1, the larger of u and v. On the whole diagonal u
  // gives 2 * 3 + 1 = 7 and v gives 4 * 2 + 1 = 9. The first quarter runs from 0.1 to 0.3, where v
  // crosses 0.25 and gives 2 * 2 + 1 = 5 against 4 in u. The middle quarter starts on the knot at
  // 0.5, and both neighbouring stretches count: 7.
  Case const cases[] = {
      {"whole diagonal: v spans 4 stretches", Vector2D(0.1, 0.1), Vector2D(0.9, 0.9), 0.0, 1.0, 9},
      {"middle quarter: u spans 2 stretches", Vector2D(0.1, 0.1), Vector2D(0.9, 0.9), 0.5, 0.75, 7},
      {"first quarter: v spans 2 stretches", Vector2D(0.1, 0.1), Vector2D(0.9, 0.9), 0.0, 0.25, 5},
      {"backwards: the surface counts change nothing", Vector2D(0.9, 0.9), Vector2D(0.1, 0.1), 0.0, 1.0, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline({c.from, c.to}, 1), FlatPatch({0, 0.5, 1}, 3, {0, 0.25, 0.5, 0.75, 1}, 2));
    RQ::BSplineApproximatedCurve const function(curve.get(), nullptr, 1e-4, false, nullptr);
    EXPECT_EQ(function.Inquire_SamplesPerStretch(), 2);
    Interval const ranges[2] = {Interval(c.a, c.b), Interval(0, 0)};
    int samples[2] = {0, 0};
    EXPECT_EQ(function.Interval_Inquire_NumSamples(ranges, samples), Error::No_errors);
    EXPECT_EQ(samples[0], c.samples);
  }
}

TEST_F(PSpaceCurveCache, ManyDiscontinuitiesRaiseTheIntervalLimit)
{
  // A zigzag of 1499 pieces meeting at kinks: 1500 discontinuities, one fit interval each.
  std::vector<Vector2D> points;
  // The points climb evenly from u = 0 to u = 1 while v alternates between 0.4 and 0.5, so each
  // inner point is a real corner.
  for (int i = 0; i < 1500; ++i)
    points.emplace_back(i / 1499.0, 0.4 + 0.1 * (i % 2));
  auto curve = Make(PSpaceSpline(points, 1), MakeFlat());
  RQ::Array<double> parameters;
  curve->Inquire_Discontinuities(parameters, nullptr);
  // The 1500 are 1498 inner corners and the two ends. Checking this first makes sure that the fit
  // below really meets the large number of breaks.
  ASSERT_EQ(parameters.Size(), 1500);

  RecordingErrorHandler handler;
  BSplineCurve* fitted = nullptr;
  EXPECT_EQ(curve->Create_BSplineApproximation(nullptr, 1e-4, 3, false, &fitted), Error::No_errors);
  ASSERT_NE(fitted, nullptr);
  Owned<BSplineCurve> owned(fitted);
  // Every piece is straight and lies on a flat patch, so none needs splitting: 1500 breaks bound
  // exactly 1499 intervals. The absence of warnings shows that the interval limit was not reached.
  EXPECT_EQ(fitted->bsplineData.Inquire_NumIntervals(0), 1499);
  EXPECT_TRUE(handler.Texts("warning").empty());
}

// ---- The cacher ---------------------------------------------------------------------

TEST_F(PSpaceCurveCache, TheCachersFormOfTheCurveIsItsCachedBSpline)
{
  RQ::Surface* const surfaces[] = {MakeFlat(), MakePlane()};
  for (RQ::Surface* surface : surfaces)
  {
    SCOPED_TRACE(surface->Inquire_Description());
    auto curve = Make(Arc(), surface);
    Curve const* cached = nullptr;
    double tau = -1.0;
    ASSERT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
    BSplineCurve const* form = nullptr;
    bool reparameterized = true;
    double deviation = -1.0;
    // The fitted cache is in Bezier form; the plane's exact one serves where the basis
    // does not matter.
    bool const bezier = BSplineCurve::Downcast(cached)->bsplineData.bezierForm;
    // The basis is requested as the cache already has it, so no conversion is needed and the
    // cacher can hand back the very same object, as the pointer comparison requires.
    ASSERT_EQ(RQ::BSplineCurveCacher::Inquire_CachedBSpline(curve.get(), 0.0, bezier, &form, &reparameterized,
                                                           &deviation),
              Error::No_errors);
    EXPECT_EQ(form, cached);
    EXPECT_FALSE(reparameterized);
    // The cacher passes on the cache's tolerance as the deviation: 0 on the plane and the default
    // fit tolerance on the flat patch.
    EXPECT_EQ(deviation, tau);
  }
}

// ---- Tolerances, events and periodicity ------------------------------------------------

TEST_F(PSpaceCurveCache, ANewToleranceOrAChangedBSplineFlushesTheCacheAndAnnouncesAChange)
{
  RQ::Surface* const surface = MakeFlat();
  auto curve = Make(Arc(), surface);
  int changes = 0;
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(curve.get());
  probe->onChange = [&](RQ::ChangeEvent const* event) {
    EXPECT_EQ(event->Inquire_Entity(), curve.get());
    ++changes;
  };
  double actual = 0.0;
  // The cache is built first, so that the later steps have something to flush or to keep.
  ASSERT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
  EXPECT_EQ(actual, Tolerance::DefaultCurveFit_);

  // The stored value again: nothing happens (the stored value is 0, the default).
  EXPECT_EQ(curve->Assign_Tolerance(0.0), Error::No_errors);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
  EXPECT_EQ(actual, Tolerance::DefaultCurveFit_);

  EXPECT_EQ(curve->Assign_Tolerance(1e-3), Error::No_errors);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(curve->Inquire_ActualTolerance(&actual), Error::No_errors);
  EXPECT_EQ(actual, 1e-3);

  // A change of the 2-D B-spline: the next cache follows its new shape.
  BSplineCurve* pspace = const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(surface));
  ASSERT_NE(pspace, nullptr);
  double const moved[2] = {0.5, 0.5};
  // Moving control point 1 from (0.4, 0.9) to (0.5, 0.5) shifts the middle of the cubic by 3/8 of
  // that step, about 0.15. A stale cache would miss the 1e-3 comparison below by far.
  ASSERT_EQ(pspace->bsplineData.Assign_ControlPoint(1, 0, moved), Error::No_errors);
  changes = 0;
  // The test writes the control point directly and then broadcasts the change itself; this event
  // is what tells the curve to drop its cache. The counter is reset just before, and one or more
  // resulting events are accepted.
  EXPECT_EQ(RQ::ChangeEvent(pspace).Broadcast(), Error::No_errors);
  EXPECT_GE(changes, 1);
  Curve const* cached = nullptr;
  ASSERT_EQ(curve->Inquire_CachedCurve(&cached, nullptr), Error::No_errors);
  ExpectSameCurve(*cached, *curve, 1e-3);

  // A change of the surface is passed on and keeps the cache.
  changes = 0;
  EXPECT_EQ(RQ::ChangeEvent(surface).Broadcast(), Error::No_errors);
  EXPECT_EQ(changes, 1);
  Curve const* kept = nullptr;
  ASSERT_EQ(curve->Inquire_CachedCurve(&kept, nullptr), Error::No_errors);
  // The same address as before shows that the cache was kept and not rebuilt with an equal shape.
  EXPECT_EQ(kept, cached);
}

TEST_F(PSpaceCurveCache, PeriodicWhenTheCachedCurveIs)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> points;
    int degree;
    bool periodic;
    Interval period;
  };
  // A closed quadratic loop whose ends meet with one tangent (the first and last legs
  // are collinear through the start point), and the open arc.
  Case const cases[] = {
      {"smooth loop",
       {Vector2D(0.5, 0.2), Vector2D(0.8, 0.2), Vector2D(0.8, 0.8), Vector2D(0.2, 0.8), Vector2D(0.2, 0.2),
        Vector2D(0.5, 0.2)},
       2, true, Interval(0, 1)},
      {"open arc", {Vector2D(0.1, 0.2), Vector2D(0.4, 0.9), Vector2D(0.7, 0.1), Vector2D(0.9, 0.6)}, 3, false,
       Interval::Invalid()},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline(c.points, c.degree), MakePlane());
    // The start value matches neither expectation, so the open case also proves that the period is
    // set to the invalid interval when the answer is false.
    Interval period(-5, 5);
    EXPECT_EQ(curve->Inquire_Periodic(&period), c.periodic);
    EXPECT_EQ(period, c.period);
  }
}

// ---- Filling and flushing ---------------------------------------------------------

TEST_F(PSpaceCurveCache, FillInstallsTheGivenCurveAndLetsThePreviousOneGo)
{
  auto curve = Make(PSpaceSpline({Vector2D(0.2, 0.5), Vector2D(0.8, 0.5)}, 1), MakeFlat());
  Curve const* previous = nullptr;
  ASSERT_EQ(curve->Inquire_CachedCurve(&previous, nullptr), Error::No_errors);
  bool previousGone = false;
  // The probe is attached to the cached curve itself and sets the flag when that curve is
  // destroyed, which shows that replacing the cache deletes the old curve and not merely unlinks
  // it.
  RQTest::ProbeAttribute::Create(const_cast<Curve*>(previous))->destroyed = &previousGone;

  BSplineCurve* given = Segment(Vector3D(0.2, 0.5, 0), Vector3D(0.8, 0.5, 0));
  EXPECT_EQ(curve->Fill_CachedCurve(given, 0.25), Error::No_errors);
  EXPECT_TRUE(previousGone);
  // The segment was created without the Bezier flag, so Fill_CachedCurve converts the given object
  // in place. From here on it is bound and belongs to the cache.
  EXPECT_TRUE(given->bsplineData.bezierForm);
  EXPECT_TRUE(given->Inquire_Bound());
  Curve const* cached = nullptr;
  double tau = -1.0;
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
  EXPECT_EQ(cached, given);
  // The tolerance is taken as declared and not measured: this segment matches the curve exactly,
  // yet 0.25 is reported.
  EXPECT_EQ(tau, 0.25);

  // The cached curve is bound by the cache: filling with it again is refused, and the
  // cache stays.
  {
    RecordingErrorHandler handler;
    EXPECT_EQ(curve->Fill_CachedCurve(given, 0.5), Error::Weakly_bound);
  }
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
  EXPECT_EQ(cached, given);
  EXPECT_EQ(tau, 0.25);

  // A flush deletes it; the next query builds a fit again.
  bool givenGone = false;
  RQTest::ProbeAttribute::Create(given)->destroyed = &givenGone;
  // After this call the given pointer is dangling and must not be used; the flag outlives the
  // curve and is the only thing still read.
  EXPECT_EQ(curve->Flush_CachedCurve(), Error::No_errors);
  EXPECT_TRUE(givenGone);
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, &tau), Error::No_errors);
  // The tolerance declared with the filled curve went with it; the rebuilt cache uses the curve's
  // own one.
  EXPECT_EQ(tau, Tolerance::DefaultCurveFit_);
}

TEST_F(PSpaceCurveCache, FillRefusesABoundCurveAndWarnsAboutOtherLimits)
{
  auto curve = Make(PSpaceSpline({Vector2D(0.2, 0.5), Vector2D(0.8, 0.5)}, 1), MakeFlat());
  auto other = Make(Arc(), MakeFlat());
  Curve const* bound = nullptr;
  // Building the cache of the second curve is what binds its 3-D curve, so this provides a bound
  // curve to offer to the first.
  ASSERT_EQ(other->Inquire_CachedCurve(&bound, nullptr), Error::No_errors);
  {
    RecordingErrorHandler handler;
    EXPECT_EQ(curve->Fill_CachedCurve(bound, 0.0), Error::Weakly_bound);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  PSpaceCurve::Fill_CachedCurve:  "
                                                              "Cached Curve (" +
                                                              std::string(bound->Inquire_Description()) +
                                                              ") is bound!\n"});
  }
  RecordingErrorHandler handler;
  BSplineCurve* longer = Segment(Vector3D(0.2, 0.5, 0), Vector3D(0.8, 0.5, 0), 0.0, 2.0);
  std::string const description = longer->Inquire_Description(); // as given, before the Bezier form
  // Limits of [0, 2] against [0, 1] bring a warning, not a refusal: the call succeeds and the
  // longer curve is installed. The description had to be read beforehand because this call changes
  // the curve's form.
  EXPECT_EQ(curve->Fill_CachedCurve(longer, 0.0), Error::No_errors);
  std::string const own = Interval(0, 1).ToCharString(RQ::CharString::Format_FullPrecision, 0).ConstData();
  std::string const given = Interval(0, 2).ToCharString(RQ::CharString::Format_FullPrecision, 0).ConstData();
  // The warning arrives as two separate messages, the second holding both limits. Their text is
  // built with the same full-precision formatter to match character by character.
  EXPECT_EQ(handler.Texts("warning"),
            (std::vector<std::string>{"PSpaceCurve::Fill_CachedCurve:  Inconsistent limits on supplied cached " +
                                          description + "\n",
                                      "       :  PSpaceCurve limits = " + own +
                                          "\n       :  Cached Curve limits = " + given + "\n"}));
  Curve const* cached = nullptr;
  EXPECT_EQ(curve->Inquire_CachedCurve(&cached, nullptr), Error::No_errors);
  EXPECT_EQ(cached, longer);
}

// ---- The integrity check --------------------------------------------------------------

TEST_F(PSpaceCurveCache, CheckIntegrityCodes)
{
  double const LSP = Tolerance::LargeSamePoint_;
  struct Case
  {
    char const* what;
    std::function<void(BSplineCurve*)> spoil; // on the 2-D B-spline
    bool withSurface;
    double overshoot; // how far the segment runs beyond u = 1
    Error code;
    std::string error; // the first line of the one error message, if any
  };
  // The two overshoots bracket the accepted margin: 50 times the point tolerance passes and 150
  // times fails. Of the failing cases, the missing surface alone returns its code without logging
  // a message.
  Case const cases[] = {
      {"sound", nullptr, true, 0.0, Error::No_errors, ""},
      {"no parameter-space flag", [](BSplineCurve* b) { b->parameterSpace = false; }, true, 0.0,
       Error::Pspace_bspline_not_2d,
       "PSpaceCurve::Check_Integrity:  Support curve not a parameter space BSplineCurve!\n"},
      {"three coordinates", [](BSplineCurve* b) { ASSERT_EQ(b->Change_NumDepen(3), Error::No_errors); }, true, 0.0,
       Error::Pspace_bspline_not_2d, "PSpaceCurve::Check_Integrity:  Parameter space BSplineCurve is not 2-D!\n"},
      {"no surface", nullptr, false, 0.0, Error::Invalid_entity, ""},
      {"slightly outside the surface", nullptr, true, 50 * LSP, Error::No_errors, ""},
      {"outside the surface", nullptr, true, 150 * LSP, Error::Parameter_outofrange,
       "PSpaceCurve::Check_Integrity:  Parameter Space Curve extends outside 3-D domain of Test Patch by "},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    BSplineCurve* pspace = PSpaceSpline({Vector2D(0.5, 0.5), Vector2D(1.0 + c.overshoot, 0.5)}, 1);
    // The B-spline is spoiled after the curve is made, because Make expects a successful creation.
    auto curve = Make(pspace, c.withSurface ? MakeFlat() : nullptr);
    if (c.spoil)
      c.spoil(pspace);
    RecordingErrorHandler handler;
    RQ::Array<RQ::EntityError> errors;
    // The array starts with one entry, so a size of 0 afterwards proves that the check clears it,
    // even when it returns an error code.
    errors.Append(RQ::EntityError());
    EXPECT_EQ(curve->Check_Integrity(0, &errors), c.code);
    EXPECT_EQ(errors.Size(), 0);
    std::vector<std::string> const logged = handler.Texts("error");
    if (c.error.empty())
    {
      EXPECT_TRUE(logged.empty());
      continue;
    }
    ASSERT_EQ(logged.size(), 1u);
    // Only the beginning is compared, since the rest of the message holds measured numbers.
    EXPECT_TRUE(StartsWith(logged[0], c.error)) << logged[0];
  }
}

TEST_F(PSpaceCurveCache, CheckIntegrityOfAnExtentOutsideTheSurfaceNamesBothBoxes)
{
  RQ::Surface* const surface = MakeFlat();
  double const overshoot = 150 * Tolerance::LargeSamePoint_;
  auto curve = Make(PSpaceSpline({Vector2D(0.5, 0.5), Vector2D(1.0 + overshoot, 0.5)}, 1), surface);
  IntervalVector2D limits, box;
  ASSERT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  // Limits and box are queried from the objects themselves, so the expected message uses the same
  // values as the check.
  ASSERT_EQ(curve->Inquire_PSpaceExtentBox(surface, box), Error::No_errors);
  RecordingErrorHandler handler;
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Parameter_outofrange);
  // The flat patch puts the last sample (1 + overshoot, 0.5) that far from the edge.
  char deviation[64];
  // Adding the overshoot to 1 rounds it. Subtracting 1 again gives the distance the surface really
  // sees, which may differ slightly from the overshoot itself.
  std::snprintf(deviation, sizeof deviation, "%g", (1.0 + overshoot) - 1.0);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{
                "PSpaceCurve::Check_Integrity:  Parameter Space Curve extends outside 3-D domain of Test Patch by " +
                std::string(deviation) + "!\n\tTest Patch limits = " + limits.ToCharString().ConstData() +
                "\n\tParameter Space Curve 2-D extents = " + box.ToCharString().ConstData() + "\n"});
}

TEST_F(PSpaceCurveCache, CheckIntegrityMovesSamplesBeyondAPeriodBackOntoTheSurface)
{
  // The cylinder is periodic in u over [0, 360] degrees: a curve running on to 370 stays
  // on the surface; the same overshoot in v (not periodic) does not.
  struct Case
  {
    char const* what;
    Vector2D from, to;
    Error code;
  };
  Case const cases[] = {
      {"past the period in u", Vector2D(300, 0.5), Vector2D(370, 0.5), Error::No_errors},
      {"past the end in v", Vector2D(300, 0.5), Vector2D(310, 1.5), Error::Parameter_outofrange},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline({c.from, c.to}, 1),
                      RQTest::TestPatch::Make(RQTest::Shape::Cylinder, IntervalVector2D(0, 360, 0, 1)).release());
    RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), c.code);
    IntervalVector2D box;
    double deviation = -1.0;
    // The end at u = 370 is moved back to 10 before measuring, so nothing is left over. In the
    // other case v ends at 1.5 on a surface that stops at 1, which leaves 0.5. The box is taken
    // before any such move and still reaches 370.
    EXPECT_EQ(curve->Compute_AccuratePSpaceExtentBox(box, &deviation), Error::No_errors);
    // The box holds the samples as they were.
    EXPECT_EQ(box.U(), Interval(c.from.U(), c.to.U()));
    EXPECT_EQ(box.V(), Interval(c.from.V(), c.to.V()));
    if (c.code == Error::No_errors)
    {
      EXPECT_LT(deviation, 1e-9);
    }
    else
    {
      EXPECT_NEAR(deviation, 0.5, 1e-9);
    }
  }
}

TEST_F(PSpaceCurveCache, CheckIntegrityMeasuresABuiltCacheAgainstItsTolerance)
{
  double const E = 1e-3;
  struct Case
  {
    char const* what;
    double offset;   // of the installed 3-D segment from the curve
    double declared; // the tolerance it is installed with
    Error code;
    char const* error;
    std::vector<std::string> warnings; // prefixes
  };
  // The verdict depends on the ratio of measured offset to declared tolerance: 0.5 is silent, 1.5
  // warns and 2.5 is an error. The last case fits exactly but was declared at twice the requested
  // tolerance, which brings a different warning.
  Case const cases[] = {
      {"within", 0.5 * E, E, Error::No_errors, nullptr, {}},
      {"a little out", 1.5 * E, E, Error::No_errors, nullptr,
       {"INTERNAL WARNING:  PSpaceCurve::Check_Integrity:  Computed accuracy out of tol ( 1.50x)\n\tDegree = 1\n"
        "\tLocation = "}},
      {"far out", 2.5 * E, E, Error::Invalid_specification,
       "INTERNAL ERROR:  PSpaceCurve::Check_Integrity:  Computed accuracy out of tol ( 2.50x)\n\tDegree = 1\n"
       "\tLocation = ",
       {}},
      {"coarser than asked", 0.0, 2 * E, Error::No_errors, nullptr,
       {"PSpaceCurve::Check_Integrity:  Requested tolerance = 0.001000, actual tolerance = 0.002000\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline({Vector2D(0.2, 0.5), Vector2D(0.8, 0.5)}, 1), MakeFlat());
    // The tolerance must be set before the cache is filled, because assigning a new one flushes
    // the cache.
    ASSERT_EQ(curve->Assign_Tolerance(E), Error::No_errors);
    // The segment is lifted parallel to the flat patch, so its distance from the curve is the
    // offset at every parameter and the worst distance is known in advance.
    ASSERT_EQ(curve->Fill_CachedCurve(Segment(Vector3D(0.2, 0.5, c.offset), Vector3D(0.8, 0.5, c.offset)), c.declared),
              Error::No_errors);
    RQ::IsectProjPoint worst;
    ASSERT_EQ(curve->Compute_Accuracy(worst), Error::No_errors);
    EXPECT_NEAR(worst.distance, c.offset, 1e-12);
    // The handler is created after filling and measuring, so it records the messages of the check
    // alone.
    RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), c.code);
    std::vector<std::string> const errors = handler.Texts("error");
    std::vector<std::string> const warnings = handler.Texts("warning");
    ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
    if (c.error)
    {
      EXPECT_TRUE(StartsWith(errors[0], c.error)) << errors[0];
    }
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i)
    {
      EXPECT_TRUE(StartsWith(warnings[i], c.warnings[i])) << warnings[i];
    }
  }
}

TEST_F(PSpaceCurveCache, CheckIntegrityWithoutACacheBuildsNone)
{
  // A gate with no failing fits works here purely as a counter.
  auto* gate = new FittingGate(0);
  auto curve = Make(Arc(), gate);
  RQ::IsectProjPoint worst;
  EXPECT_EQ(curve->Compute_Accuracy(worst), Error::No_errors);
  // With no cache there is nothing to measure: the call succeeds and leaves the result without an
  // entity, so callers cannot take success as proof of a measurement.
  EXPECT_EQ(worst.end1.entity, nullptr);
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(gate->Fits(), 0);
}

// ---- Discontinuities -------------------------------------------------------------------

TEST_F(PSpaceCurveCache, DiscontinuitiesAreTheBSplinesWithTheCurvesEndKinds)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> points;
    std::vector<double> parameters;
    std::vector<int> kinds;
  };
  // Quadratics with uniform knots: four control points give one interior knot.
  Case const cases[] = {
      {"open", {Vector2D(0.1, 0.1), Vector2D(0.5, 0.9), Vector2D(0.6, 0.2), Vector2D(0.9, 0.5)}, {0, 0.5, 1}, {-1, 1, -1}},
      {"closed with a corner", {Vector2D(0.2, 0.2), Vector2D(0.8, 0.2), Vector2D(0.5, 0.8), Vector2D(0.2, 0.2)},
       {0, 0.5, 1}, {0, 1, 0}},
      {"smooth loop",
       {Vector2D(0.5, 0.2), Vector2D(0.8, 0.2), Vector2D(0.8, 0.8), Vector2D(0.2, 0.8), Vector2D(0.2, 0.2),
        Vector2D(0.5, 0.2)},
       {0, 0.25, 0.5, 0.75, 1},
       {1, 1, 1, 1, 1}},
  };
  // A quadratic over n control points has n - 2 pieces, so four points give breaks at 0, 0.5 and 1
  // and six give five breaks. The inner simple knots are of kind 1. Both ends share one kind: -1
  // when open, 0 when they meet at a corner, 1 when the tangents agree too.
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline(c.points, 2), MakePlane());
    RQ::Array<double> parameters;
    RQ::Array<int> kinds;
    curve->Inquire_Discontinuities(parameters, &kinds);
    ASSERT_EQ(parameters.Size(), static_cast<int>(c.parameters.size()));
    ASSERT_EQ(kinds.Size(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < parameters.Size(); ++i)
    {
      EXPECT_DOUBLE_EQ(parameters[i], c.parameters[i]) << i;
      EXPECT_EQ(kinds[i], c.kinds[i]) << i;
    }
  }
}

// ---- The record -------------------------------------------------------------------------

// Reads the parameter-space curves, planes and 2-D B-splines of a file, and nothing else.
struct PSpaceFileReader : RQTest::SurfaceCurveFileReader
{
  explicit PSpaceFileReader(RQ::DataStream* stream) : SurfaceCurveFileReader(stream)
  {
    // The types the reader accepts are registered on construction, so they are known before
    // ReadDataStream meets the first record.
    Reading<PSpaceCurve>("PSpaceCurve").Reading<Plane>("Plane").Reading_PSpaceBSplines();
  }
};

TEST_F(PSpaceCurveCache, TheCacheIsNotWrittenAndIsBuiltAgainAfterReading)
{
  varntest::ScratchFolder folder{"rq_pspace_cache"};
  std::string const path = folder.file("pspace.xml");
  auto curve = Make(Arc(), MakePlane());
  // A value other than the default shows that the tolerance itself survives writing and reading.
  ASSERT_EQ(curve->Assign_Tolerance(2.5e-4), Error::No_errors);
  Curve const* cached = nullptr;
  // The cache is built before writing; otherwise its absence from the file would prove nothing.
  ASSERT_EQ(curve->Inquire_CachedCurve(&cached, nullptr), Error::No_errors);
  ASSERT_NE(cached, nullptr);

  RQ::EntityList<RQ::Entity> list;
  // Only the curve is listed. The plane and the 2-D B-spline reach the file because the curve
  // refers to them, and they come before it.
  list.Append(curve.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &list, true), Error::No_errors);
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  PSpaceFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  // Three records: the plane, the 2-D B-spline and the curve; no 3-D curve.
  std::vector<std::string> records;
  std::ifstream text(path);
  for (std::string line; std::getline(text, line);)
    if (line.size() > 1 && line[0] == '<' && line.find(" UID=") != std::string::npos)
      records.push_back(line.substr(1, line.find(' ') - 1));
  // The names are cut from lines that open a tag and carry a UID, from behind the bracket up to
  // the first space: a line starting with "<Plane UID=" gives "Plane".
  EXPECT_EQ(records, (std::vector<std::string>{"Plane", BSplineCurve::NativeToken_PSpace, "PSpaceCurve"}));
  PSpaceCurve* const back = RQTest::Last_Read<PSpaceCurve>(read);
  ASSERT_NE(back, nullptr);
  Owned<PSpaceCurve> owned(back);
  EXPECT_EQ(back->Inquire_Tolerance(), 2.5e-4);
  Curve const* rebuilt = nullptr;
  double tau = -1.0;
  ASSERT_EQ(back->Inquire_CachedCurve(&rebuilt, &tau), Error::No_errors);
  ASSERT_NE(rebuilt, nullptr);
  // The plane is read back as a plane, so the rebuilt cache is exact again and its tolerance is 0,
  // not the 2.5e-4 stored with the curve.
  EXPECT_EQ(tau, 0.0);
  ExpectSameCurve(*rebuilt, *cached, 1e-12);
}

} // namespace
