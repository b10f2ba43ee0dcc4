// B-spline curve basis change and the Bezier-form edits: the round trip B-spline ->
// Bezier -> B-spline with its knot vector, rational curves converted homogeneously, no
// event for a basis change, the Bezier form of random curves against the conversion
// through a temporary curve, bit for bit, the refusals, degree elevation and breakpoint
// insertion on Bezier-form curves.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveBasisChanger.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierCurve.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::EventRecorder;
using RQTest::ExpectSamples;
using RQTest::KnotsOf;
using RQTest::LimitsOf;
using RQTest::MakeBSplineCurve;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace
{

double const w = 0.7071067811865476; // cos 45 degrees

// The quarter circle of radius 1 in the xy-plane, twice (two rational quadratic spans,
// knots [0, 0, 0, 1, 1, 2, 2, 2]): from (1, 0) over (0, 1) to (-1, 0).
CurvePtr HalfCircle()
{
  return MakeBSplineCurve(2, {0, 0, 0, 1, 1, 2, 2, 2},
                          {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1, -w, w, 0, w, -1, 0, 0, 1}, 4, true);
}

} // namespace

TEST(BSplineCurveBasis, RoundTripKeepsTheShapeAndSendsNoEvent)
{
  struct Case
  {
    char const* name;
    CurvePtr curve;
    std::vector<double> breakpoints;
    int bezierPoints;
    std::vector<double> knotsBack;
    double lo, hi;
    Error integrity; // the check of both forms: the quadratic has a corner at its double knot
  } cases[] = {
    {"cubic with a knot at 0.5",
     MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 2, 0, 4, 0, 0}),
     {0, 0.5, 1}, 7, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 0, 1, Error::No_errors},
    {"quadratic, double knot and an empty span ignored",
     MakeBSplineCurve(2, {0, 0, 0, 1, 1, 3, 3, 3}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 1}),
     {0, 1, 3}, 5, {0, 0, 0, 1, 1, 3, 3, 3}, 0, 3, Error::Curve_not_c1},
    {"rational half circle", HalfCircle(), {0, 1, 2}, 5, {0, 0, 0, 1, 1, 2, 2, 2}, 0, 2, Error::No_errors},
  };
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSplineCurve* curve = c.curve.get();
    std::vector<Vector3D> const before = Samples(curve, c.lo, c.hi);
    EventRecorder* recorder = EventRecorder::Attach(curve);

    ASSERT_EQ(curve->Use_BezierBasis(), Error::No_errors);
    EXPECT_TRUE(curve->bsplineData.bezierForm);
    EXPECT_EQ(KnotsOf(curve), c.breakpoints);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], c.bezierPoints);
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), c.integrity);
    ExpectSamples(curve, c.lo, c.hi, before, "Bezier form");

    ASSERT_EQ(curve->Use_BSplineBasis(), Error::No_errors);
    EXPECT_FALSE(curve->bsplineData.bezierForm);
    EXPECT_EQ(KnotsOf(curve), c.knotsBack);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], c.bezierPoints);
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), c.integrity);
    ExpectSamples(curve, c.lo, c.hi, before, "back in the B-spline basis");
    EXPECT_EQ(recorder->changes, 0);
    EXPECT_EQ(recorder->splits, 0);
  }

  // The rational conversion keeps the points on the circle and the weights positive.
  CurvePtr circle = HalfCircle();
  ASSERT_EQ(circle->Use_BezierBasis(), Error::No_errors);
  for (int k = 0; k <= 20; ++k)
    EXPECT_NEAR(PointAt(circle.get(), k / 10.0).Magnitude(), 1.0, 1e-14);
  for (int i = 0; i < circle->bsplineData.numControlPoints[0]; ++i)
    EXPECT_GT(circle->bsplineData.controlPoints[4 * i + 3], 0.0);
}

namespace
{

// The conversion as it is made through a temporary Bezier curve and one B-spline
// assignment: the reference the conversion of a curve's own data is held to.
Error ReferenceBezierBasis(BSplineCurve* curve)
{
  BSpline& spline = curve->bsplineData;
  int const n = spline.Inquire_NumIntervals(0);
  int const p = spline.degree[0];
  BSplineCurve* bezier = nullptr;
  Error const made =
    BSplineCurve::Create_Bezier(&bezier, n + 1, p, spline.numCoordinates, spline.rational, curve->parameterSpace);
  if (made != Error::No_errors)
    return made;
  BSpline& target = bezier->bsplineData;
  target.knots[0][0] = spline.Inquire_Interval(0)->knotStart[0][p - 1];
  for (int j = 0; j < n; ++j)
    target.knots[0][j + 1] = spline.Inquire_Interval(j)->knotStart[0][p];
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j < n; ++j)
    for (int k = 0; k <= p; ++k)
    {
      BSplineCurveBasisChanger::BezSegCP(spline.Inquire_Interval(j), k, values);
      target.Inquire_Interval(j)->Assign_ControlPoint(k, 0, values);
    }
  spline = target;
  bezier->Delete();
  return Error::No_errors;
}

// A random curve of degree p with nc stored values per point: clamped or not, interior
// knots of multiplicity 1 to p + 1 (a break of the curve), rational with positive weights.
struct RandomCurve
{
  int degree, numCoordinates;
  bool rational, parameterSpace;
  std::vector<double> knots, points;
};

RandomCurve MakeRandomCurve(std::mt19937& random)
{
  std::uniform_int_distribution<int> degrees(1, 5), coordinates(1, 4), spans(1, 6), coin(0, 1);
  std::uniform_real_distribution<double> values(-10.0, 10.0), steps(0.01, 3.0), weights(0.2, 3.0);
  RandomCurve c;
  c.degree = degrees(random);
  c.numCoordinates = coordinates(random);
  c.rational = c.numCoordinates >= 2 && coin(random) == 1;
  c.parameterSpace = c.numCoordinates == 2 && coin(random) == 1;
  bool const clamped = coin(random) == 1;
  int const p = c.degree;
  double t = values(random);
  for (int k = 0; k < (clamped ? p + 1 : 1); ++k)
    c.knots.push_back(t);
  if (!clamped)
    for (int k = 0; k < p; ++k)
      c.knots.push_back(t += steps(random));
  int const interior = spans(random) - 1;
  std::uniform_int_distribution<int> multiplicities(1, p + 1);
  for (int i = 0; i < interior; ++i)
  {
    t += steps(random);
    for (int m = multiplicities(random); m > 0; --m)
      c.knots.push_back(t);
  }
  t += steps(random);
  for (int k = 0; k < (clamped ? p + 1 : 1); ++k)
    c.knots.push_back(t);
  if (!clamped)
    for (int k = 0; k < p; ++k)
      c.knots.push_back(t += steps(random));
  int const numPoints = static_cast<int>(c.knots.size()) - p - 1;
  for (int i = 0; i < numPoints; ++i)
    for (int v = 0; v < c.numCoordinates; ++v)
      c.points.push_back(c.rational && v == c.numCoordinates - 1 ? weights(random) : values(random));
  return c;
}

// The two B-splines hold the same layout and values, bit for bit, and answer the same
// box, limits, pieces and points.
void ExpectSameForm(BSplineCurve const* actual, BSplineCurve const* expected, double lo, double hi)
{
  BSpline const& a = actual->bsplineData;
  BSpline const& b = expected->bsplineData;
  ASSERT_EQ(a.bezierForm, b.bezierForm);
  ASSERT_EQ(a.rational, b.rational);
  ASSERT_EQ(a.numCoordinates, b.numCoordinates);
  ASSERT_EQ(a.degree[0], b.degree[0]);
  ASSERT_EQ(a.numKnots[0], b.numKnots[0]);
  ASSERT_EQ(a.numControlPoints[0], b.numControlPoints[0]);
  ASSERT_EQ(a.numControlPoints[1], b.numControlPoints[1]);
  ASSERT_EQ(a.cpStride[0], b.cpStride[0]);
  ASSERT_EQ(a.cpStride[1], b.cpStride[1]);
  ASSERT_EQ(a.controlPoints.Size(), b.controlPoints.Size());
  for (int k = 0; k < a.numKnots[0]; ++k)
    ASSERT_EQ(a.knots[0].Data()[k], b.knots[0].Data()[k]) << "knot " << k;
  for (unsigned long k = 0; k < a.controlPoints.Size(); ++k)
    ASSERT_EQ(a.controlPoints.Data()[k], b.controlPoints.Data()[k]) << "value " << k;
  ASSERT_EQ(a.Inquire_NumIntervals(0), b.Inquire_NumIntervals(0));
  for (int j = 0; j < a.Inquire_NumIntervals(0); ++j)
  {
    BSplineInterval const* pa = a.Inquire_Interval(j);
    BSplineInterval const* pb = b.Inquire_Interval(j);
    EXPECT_EQ(pa->owner, &a);
    EXPECT_EQ(pa->controlPoints - a.controlPoints.Data(), pb->controlPoints - b.controlPoints.Data());
    EXPECT_EQ(pa->knotStart[0] - a.knots[0].Data(), pb->knotStart[0] - b.knots[0].Data());
  }
  EXPECT_EQ(LimitsOf(actual).Min(), LimitsOf(expected).Min());
  EXPECT_EQ(LimitsOf(actual).Max(), LimitsOf(expected).Max());
  if (a.numCoordinates < 2)
    return;
  IntervalVector3D boxA, boxB;
  actual->Inquire_ExtentBox(boxA);
  expected->Inquire_ExtentBox(boxB);
  for (int d = 0; d < 3; ++d)
  {
    EXPECT_EQ(boxA[d].Min(), boxB[d].Min()) << "box " << d;
    EXPECT_EQ(boxA[d].Max(), boxB[d].Max()) << "box " << d;
  }
  for (int k = 0; k <= 12; ++k)
  {
    double const t = lo + (hi - lo) * k / 12.0;
    Vector3D const pa = PointAt(actual, t), pb = PointAt(expected, t);
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(pa[d], pb[d]) << "t = " << t;
  }
}

} // namespace

TEST(BSplineCurveBasis, BezierFormMatchesTheConversionThroughATemporaryCurve)
{
  // Curves converted on this thread one after another (the scratch grows and shrinks),
  // half of them with their box, limits and pieces asked before: the form and everything
  // derived from it as the temporary curve's assignment leaves them, and the B-spline
  // basis back from both.
  std::mt19937 random(20261230);
  for (int trial = 0; trial < 600; ++trial)
  {
    RandomCurve const c = MakeRandomCurve(random);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ", degree " << c.degree << ", coordinates "
                                      << c.numCoordinates << (c.rational ? ", rational" : ""));
    CurvePtr actual(NewCurve(c.degree, c.knots, c.points, c.numCoordinates, c.rational, false, c.parameterSpace));
    CurvePtr expected(NewCurve(c.degree, c.knots, c.points, c.numCoordinates, c.rational, false, c.parameterSpace));
    ASSERT_TRUE(actual && expected);
    Interval const limits = LimitsOf(actual.get());
    if (trial % 2 == 0 && c.numCoordinates >= 2)
    {
      IntervalVector3D box;
      actual->Inquire_ExtentBox(box);
      PointAt(actual.get(), limits.Midpoint());
      expected->Inquire_ExtentBox(box);
      PointAt(expected.get(), limits.Midpoint());
    }
    ASSERT_EQ(actual->Use_BezierBasis(), Error::No_errors);
    ASSERT_EQ(ReferenceBezierBasis(expected.get()), Error::No_errors);
    ExpectSameForm(actual.get(), expected.get(), limits.Min(), limits.Max());
    ASSERT_EQ(actual->Use_BSplineBasis(), Error::No_errors);
    ASSERT_EQ(expected->Use_BSplineBasis(), Error::No_errors);
    ExpectSameForm(actual.get(), expected.get(), limits.Min(), limits.Max());
  }
}

TEST(BSplineCurveBasis, BezierControlPointsOfAPiece)
{
  // Knots [0, 0, 1, 2, 3, 3] of degree 2 give the one uniform piece over [1, 2] (window
  // [0, 1, 2, 3]): its Bezier points are the midpoints of the two legs and the middle
  // control point.
  CurvePtr curve = MakeBSplineCurve(2, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 2, 2, 0, 4, 0, 0}, 3);
  ASSERT_EQ(curve->bsplineData.Inquire_NumIntervals(0), 1);
  struct Case
  {
    int k;
    double x, y;
  } const cases[] = {{0, 1.0, 1.0}, {1, 2.0, 2.0}, {2, 3.0, 1.0}};
  BSplineInterval const* piece = curve->bsplineData.Inquire_Interval(0);
  for (Case const& c : cases)
  {
    double out[3] = {-1, -1, -1};
    BSplineCurveBasisChanger::BezSegCP(piece, c.k, out);
    EXPECT_NEAR(out[0], c.x, 1e-15) << c.k;
    EXPECT_NEAR(out[1], c.y, 1e-15) << c.k;
    EXPECT_EQ(out[2], 0.0) << c.k;
  }
}

TEST(BSplineCurveBasis, ConversionsThatDoNothingOrRefuse)
{
  // Already in the asked basis: 0, nothing changed.
  CurvePtr bezier = MakeBSplineCurve(2, {0, 1, 2}, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0}, 3, false, true);
  CurvePtr standard = MakeBSplineCurve(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1});
  std::vector<double> const bezierKnots = KnotsOf(bezier.get()), standardKnots = KnotsOf(standard.get());
  EXPECT_EQ(bezier->Use_BezierBasis(), Error::No_errors);
  EXPECT_EQ(standard->Use_BSplineBasis(), Error::No_errors);
  EXPECT_EQ(KnotsOf(bezier.get()), bezierKnots);
  EXPECT_EQ(KnotsOf(standard.get()), standardKnots);
  EXPECT_TRUE(bezier->bsplineData.bezierForm);
  EXPECT_FALSE(standard->bsplineData.bezierForm);

  // A curve without pieces has no Bezier form.
  BSplineCurve* empty = nullptr;
  ASSERT_EQ(BSplineCurve::Create(false, &empty), Error::No_errors);
  CurvePtr owned(empty);
  RecordingErrorHandler log;
  EXPECT_EQ(empty->Use_BezierBasis(), Error::Invalid_knots);
  EXPECT_FALSE(empty->bsplineData.bezierForm);
}

TEST(BSplineCurveBasis, BezierDegreeElevation)
{
  // Two quadratic pieces on breakpoints [0, 1, 2], one of them rational.
  struct Case
  {
    char const* name;
    CurvePtr curve;
  } cases[] = {
    {"polynomial", MakeBSplineCurve(2, {0, 1, 2}, {0, 0, 0, 1, 2, 0, 2, 0, 1, 3, -1, 0, 4, 0, 0}, 3, false, true)},
    {"rational", MakeBSplineCurve(2, {0, 1, 2}, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1, -w, w, 0, w, -1, 0, 0, 1}, 4,
                                  true, true)},
  };
  for (Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSplineCurve* curve = c.curve.get();
    std::vector<Vector3D> const before = Samples(curve, 0, 2);
    EventRecorder* recorder = EventRecorder::Attach(curve);
    ASSERT_EQ(BezierCurve::Elevate_Degree(curve, 3), Error::No_errors);
    EXPECT_EQ(curve->bsplineData.degree[0], 3);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], 7);
    EXPECT_EQ(KnotsOf(curve), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(recorder->changes, 1);
    ExpectSamples(curve, 0, 2, before, "elevated");
    ASSERT_EQ(BezierCurve::Elevate_Degree(curve, 5), Error::No_errors);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], 11);
    ExpectSamples(curve, 0, 2, before, "elevated twice");
  }
}

TEST(BSplineCurveBasis, BezierBreakpointInsertion)
{
  struct Case
  {
    double t;
    Error code;
    std::vector<double> breakpoints;
    int points;
    bool message;
  } const cases[] = {
    {0.5, Error::No_errors, {0, 0.5, 1}, 7, false},
    {0.0, Error::Parameter_outofrange, {0, 1}, 4, true},
    {1.0, Error::Parameter_outofrange, {0, 1}, 4, true},
    {-3.0, Error::Parameter_outofrange, {0, 1}, 4, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.t);
    CurvePtr curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0}, 3, false, true);
    std::vector<Vector3D> const before = Samples(curve.get(), -0.5, 1.5);
    EventRecorder* recorder = EventRecorder::Attach(curve.get());
    RecordingErrorHandler log;
    EXPECT_EQ(curve->Add_Knot(c.t), c.code);
    EXPECT_EQ(KnotsOf(curve.get()), c.breakpoints);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], c.points);
    EXPECT_EQ(recorder->changes, c.code == Error::No_errors ? 1 : 0);
    if (c.message)
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                      "BezierCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n"});
    else
      EXPECT_TRUE(log.Texts("error").empty());
    ExpectSamples(curve.get(), -0.5, 1.5, before, "after insertion");
  }

  // Within the equivalent-knot tolerance of a breakpoint: 2076 without a message.
  CurvePtr curve = MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0}, 3, false, true);
  ASSERT_EQ(BezierCurve::Add_Knot(curve.get(), 0.5), Error::No_errors);
  RecordingErrorHandler log;
  EXPECT_EQ(BezierCurve::Add_Knot(curve.get(), 0.5 + 1e-12), Error::Maximum_knot_multiplicity);
  EXPECT_EQ(BezierCurve::Add_Knot(curve.get(), 0.5), Error::Maximum_knot_multiplicity);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(KnotsOf(curve.get()), (std::vector<double>{0, 0.5, 1}));
}
