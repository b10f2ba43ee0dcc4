// The adaptive approximator: fits of a helix, a rational circle, a sinusoidal surface and
// a curve in a plane's parameter space checked densely against their tolerances; the
// passes (one pass for a piece that fits, derivative rows, the cut direction, the interval
// limit, idle passes); and its state (sample counts, splits of intervals and samples,
// discontinuities, the options as adjusted to the degrees).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "ApproximationTestTools.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/surfaces/Plane.h"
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
};

TEST(BSplineApproximator, FitsMeetTheirToleranceDensely)
{
  Owned<RQ::BSplineCurve> circle(RQTest::NewCircle());
  RQ::Curve const* circleCurve = circle.get();
  std::vector<FitCase> const cases = {
    {"helix", [] { return RQTest::Helix(2.0); }, {3, 0}, 1e-4, false},
    {"helix with derivatives", [] { return RQTest::Helix(1.0); }, {3, 0}, 1e-4, true},
    {"rational circle", [circleCurve] { return RQTest::CurveFunction(circleCurve); }, {3, 0}, 1e-5, false},
    {"sinusoidal surface", [] { return RQTest::SinusoidalSurface(); }, {3, 3}, 1e-3, false},
  };
  for (FitCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LambdaFunction const f = c.make();
    BSplineApproximator::Options options;
    options.matchDerivatives = c.matchDerivatives;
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
  }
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
  return LambdaFunction(parameters, Interval(0.0, 2.0), Interval(-1.0, 1.0), [degree](double const* p, double* x) {
    double const u = p[0];
    double const v = p[1];
    if (degree == 1)
    {
      x[0] = 1.0 + 2.0 * u;
      x[1] = 3.0 - u + (v != 0.0 ? 0.5 * v : 0.0);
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
