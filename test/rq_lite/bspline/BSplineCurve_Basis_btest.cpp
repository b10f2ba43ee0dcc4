// B-spline curve basis change and the Bezier-form edits: the round trip B-spline ->
// Bezier -> B-spline with its knot vector, rational curves converted homogeneously, no
// event for a basis change, the refusals, degree elevation and breakpoint insertion on
// Bezier-form curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveBasisChanger.h"
#include "rq/bspline/BezierCurve.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::EventRecorder;
using RQTest::ExpectSamples;
using RQTest::KnotsOf;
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
