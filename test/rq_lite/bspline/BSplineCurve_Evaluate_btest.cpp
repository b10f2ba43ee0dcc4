// Evaluation of B-spline curves: rational arcs on the circle with circle tangents and
// curvature, the polynomial of a curve in both forms inside and beyond its limits, the
// periodic wrap, planar curves, piece evaluators, arc length, enclosed area and the nearest
// point in both forms; the enclosed area as the plain integral through Evaluate_Derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "ReferenceKernels.h"
#include "rq/base/Integration1D.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSegment.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::NewCircle;
using RQTest::NewCurve;
using RQTest::NewQuarterCircle;

namespace
{

double const pi = std::acos(-1.0);

void ExpectNear(Vector3D const& a, Vector3D const& b, double tolerance)
{
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(a[k], b[k], tolerance) << "coordinate " << k;
}

// The cubic C(t) = (t, t^3 - t, 2 + t^2) with its derivatives.
Vector3D Cubic(double t, int k)
{
  switch (k)
  {
  case 0:
    return Vector3D(t, t * t * t - t, 2 + t * t);
  case 1:
    return Vector3D(1, 3 * t * t - 1, 2 * t);
  default:
    return Vector3D(0, 6 * t, 2);
  }
}

// Its Bezier control points on [a, b]: the blossom of each coordinate.
std::vector<double> CubicBezierPoints(double a, double b)
{
  std::vector<double> points;
  double const args[4][3] = {{a, a, a}, {a, a, b}, {a, b, b}, {b, b, b}};
  for (auto const& u : args)
  {
    double const e1 = (u[0] + u[1] + u[2]) / 3.0;
    double const e2 = (u[0] * u[1] + u[1] * u[2] + u[0] * u[2]) / 3.0;
    double const e3 = u[0] * u[1] * u[2];
    points.insert(points.end(), {e1, e3 - e1, 2 + e2});
  }
  return points;
}

// The cubic on [0, 1] as one piece or as two pieces split at 0.4, in both forms.
std::vector<std::pair<std::string, BSplineCurve*>> CubicCurves()
{
  std::vector<double> const one = CubicBezierPoints(0.0, 1.0);
  std::vector<double> two = CubicBezierPoints(0.0, 0.4);
  std::vector<double> const right = CubicBezierPoints(0.4, 1.0);
  two.insert(two.end(), right.begin() + 3, right.end());
  return {
    {"one Bezier piece", NewCurve(3, {0, 1}, one, 3, false, true)},
    {"one clamped span", NewCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, one, 3, false, false)},
    {"two Bezier pieces", NewCurve(3, {0, 0.4, 1}, two, 3, false, true)},
    {"two spans, triple knot", NewCurve(3, {0, 0, 0, 0, 0.4, 0.4, 0.4, 1, 1, 1, 1}, two, 3, false, false)},
  };
}

} // namespace

TEST(BSplineCurveEvaluate, RationalQuarterCircleLiesOnTheCircleWithCircleTangents)
{
  BSplineCurve* const arc = NewQuarterCircle();
  ASSERT_NE(arc, nullptr);
  for (double const t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
  {
    SCOPED_TRACE("t = " + std::to_string(t));
    Vector3D p, d, dd;
    ASSERT_EQ(arc->Evaluate_2ndDerivative(t, p, d, dd), Error::No_errors);
    EXPECT_NEAR(p.Magnitude(), 1.0, 1e-14);
    EXPECT_EQ(p.Z(), 0.0);
    // The tangent is perpendicular to the radius and turns counter-clockwise.
    EXPECT_NEAR(p.DotProduct(d), 0.0, 1e-13);
    EXPECT_GT(p.CrossProduct(d).Z(), 0.0);
    // Curvature 1: |C' x C''| = |C'|^3.
    double const speed = d.Magnitude();
    EXPECT_NEAR(d.CrossProduct(dd).Magnitude(), speed * speed * speed, 1e-12 * speed * speed * speed);
    // The same values from the point and first-derivative evaluators.
    Vector3D q, e;
    arc->Evaluate(t, q);
    ExpectNear(q, p, 0.0);
    arc->Evaluate_Derivative(t, q, e);
    ExpectNear(e, d, 0.0);
  }
  // At the start the tangent runs along the control polygon with speed 2 w (w the middle
  // weight) for the quarter on [0, 1].
  Vector3D p, d;
  arc->Evaluate_Derivative(0.0, p, d);
  ExpectNear(d, Vector3D(0.0, 2.0 * std::sqrt(0.5), 0.0), 1e-14);
  arc->Delete();
}

TEST(BSplineCurveEvaluate, CurvesFollowTheirPolynomialInsideAndBeyondTheLimits)
{
  for (auto const& [name, curve] : CubicCurves())
  {
    SCOPED_TRACE(name);
    ASSERT_NE(curve, nullptr);
    for (double const t : {-0.5, 0.0, 0.2, 0.4, 0.7, 1.0, 1.6})
    {
      SCOPED_TRACE("t = " + std::to_string(t));
      Vector3D p, d, dd;
      ASSERT_EQ(curve->Evaluate_2ndDerivative(t, p, d, dd), Error::No_errors);
      ExpectNear(p, Cubic(t, 0), 1e-13);
      ExpectNear(d, Cubic(t, 1), 1e-12);
      ExpectNear(dd, Cubic(t, 2), 1e-11);
    }
    curve->Delete();
  }
}

TEST(BSplineCurveEvaluate, PeriodicCurvesWrapIntoTheirLimits)
{
  BSplineCurve* const circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  ASSERT_TRUE(circle->Inquire_Periodic(nullptr));
  // [0, 1], period 1.
  struct Case
  {
    double outside, inside;
  };
  for (Case const c : {Case{-0.25, 0.75}, Case{1.1, 0.1}, Case{-2.6, 0.4}, Case{3.0, 0.0}})
  {
    SCOPED_TRACE("t = " + std::to_string(c.outside));
    Vector3D p, d, dd, q, e, ee;
    circle->Evaluate_2ndDerivative(c.outside, p, d, dd);
    circle->Evaluate_2ndDerivative(c.inside, q, e, ee);
    ExpectNear(p, q, 1e-13);
    ExpectNear(d, e, 1e-12);
    ExpectNear(dd, ee, 1e-10);
    EXPECT_NEAR(p.Magnitude(), 1.0, 1e-14);
  }
  circle->Delete();
}

TEST(BSplineCurveEvaluate, CurvesWithFewerCoordinatesReportZeros)
{
  struct Case
  {
    char const* name;
    int numCoordinates;
    bool rational, parameterSpace;
    std::vector<double> points;
    Vector3D p0, d0;
  };
  // Linear on [0, 2]: P(t) = P0 + t (P1 - P0) / 2.
  std::vector<Case> const cases = {
    {"parameter space", 2, false, true, {1, 2, 5, 4}, Vector3D(1, 2, 0), Vector3D(2, 1, 0)},
    {"parameter space, rational", 3, true, true, {2, 4, 2, 5, 4, 1}, Vector3D(1, 2, 0), Vector3D(2, 1, 0)},
    {"one coordinate", 1, false, false, {3, 7}, Vector3D(3, 0, 0), Vector3D(2, 0, 0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSplineCurve* const curve = NewCurve(1, {0, 0, 2, 2}, c.points, c.numCoordinates, c.rational, false, c.parameterSpace);
    ASSERT_NE(curve, nullptr);
    Vector3D p(9, 9, 9), d(9, 9, 9), dd(9, 9, 9);
    curve->Evaluate_2ndDerivative(0.0, p, d, dd);
    if (!c.rational)
    {
      ExpectNear(p, c.p0, 0.0);
      ExpectNear(d, c.d0, 0.0);
      ExpectNear(dd, Vector3D(0, 0, 0), 0.0);
    }
    else
    {
      ExpectNear(p, c.p0, 1e-15);
      EXPECT_EQ(p.Z(), 0.0);
      EXPECT_EQ(d.Z(), 0.0);
      EXPECT_EQ(dd.Z(), 0.0);
      // Weights 2 and 1: the point moves from (1, 2) to (5, 4) along the line.
      Vector3D end;
      curve->Evaluate(2.0, end);
      ExpectNear(end, Vector3D(5, 4, 0), 1e-15);
      EXPECT_NEAR(d.CrossProduct(Vector3D(4, 2, 0)).Magnitude(), 0.0, 1e-14);
    }
    curve->Delete();
  }
}

TEST(BSplineCurveEvaluate, PieceEvaluatorsAgreeWithTheCurve)
{
  for (auto const& [name, curve] : CubicCurves())
  {
    SCOPED_TRACE(name);
    ASSERT_NE(curve, nullptr);
    BSpline const& s = curve->bsplineData;
    for (int i = 0; i < s.Inquire_NumIntervals(0); ++i)
    {
      BSplineInterval const* const piece = s.Inquire_Interval(i);
      Interval limits;
      piece->BSplineInterval_Inquire_Limits(&limits);
      double const t = 0.3 * limits.Min() + 0.7 * limits.Max();
      Vector3D p, d, dd;
      BSplineSegment::Evaluate(piece, t, &p, &d, &dd);
      ExpectNear(p, Cubic(t, 0), 1e-13);
      ExpectNear(d, Cubic(t, 1), 1e-12);
      ExpectNear(dd, Cubic(t, 2), 1e-11);
      double raw[3];
      BSplineSegment::Evaluate_Raw(piece, 4, t, raw);
      EXPECT_EQ(raw[0], 0.0);
      EXPECT_EQ(raw[1], 0.0);
      EXPECT_EQ(raw[2], 0.0);
      if (s.bezierForm)
      {
        Vector3D q, e;
        BezierSegment::Evaluate(piece, t, q);
        ExpectNear(q, p, 0.0);
        BezierSegment::Evaluate_Derivative(piece, t, q, e);
        ExpectNear(e, d, 0.0);
        BezierSegment::Evaluate_Raw(piece, 3, t, raw);
        ExpectNear(Vector3D(raw[0], raw[1], raw[2]), Vector3D(0, 6, 0), 1e-10);
      }
    }
    curve->Delete();
  }
}

TEST(BSplineCurveEvaluate, LengthHasTheSignOfTheRangeAndMatchesKnownCurves)
{
  // A straight cubic with evenly spaced control points: the chord.
  BSplineCurve* const line = NewCurve(3, {0, 0, 0, 0, 2, 2, 2, 2}, {0, 0, 0, 1, 2, 2, 2, 4, 4, 3, 6, 6}, 3, false, false);
  ASSERT_NE(line, nullptr);
  double length = 0.0;
  ASSERT_EQ(line->Compute_Length(nullptr, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, 9.0, 1e-12);
  Interval const half(0.0, 1.0), reversed(1.0, 0.0);
  double forward = 0.0, backward = 0.0;
  ASSERT_EQ(line->Compute_Length(&half, 1e-9, &forward), Error::No_errors);
  ASSERT_EQ(line->Compute_Length(&reversed, 1e-9, &backward), Error::No_errors);
  EXPECT_NEAR(forward, 4.5, 1e-12);
  EXPECT_EQ(backward, -forward);
  line->Delete();

  // The circle: 2 pi, within the tolerance asked; then a range over two pieces, and one
  // beyond the limits of an open curve.
  BSplineCurve* const circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  ASSERT_EQ(circle->Compute_Length(nullptr, 1e-10, &length), Error::No_errors);
  EXPECT_NEAR(length, 2.0 * pi, 1e-10);
  Interval const quarters(0.25, 0.75);
  ASSERT_EQ(circle->Compute_Length(&quarters, 1e-10, &length), Error::No_errors);
  EXPECT_NEAR(length, pi, 1e-10);
  circle->Delete();

  BSplineCurve* const extended = NewCurve(1, {0, 0, 1, 1}, {0, 0, 0, 3, 4, 0}, 3, false, false);
  ASSERT_NE(extended, nullptr);
  Interval const beyond(-1.0, 2.0);
  ASSERT_EQ(extended->Compute_Length(&beyond, 1e-9, &length), Error::No_errors);
  EXPECT_NEAR(length, 15.0, 1e-12);
  extended->Delete();
}

TEST(BSplineCurveEvaluate, EnclosedAreaOfTheUnitCircleIsPiWithTheNormalsSign)
{
  BSplineCurve* const circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  struct Case
  {
    char const* name;
    Vector3D origin, normal;
    double area;
  };
  Case const cases[] = {
    {"centre, +z", Vector3D(0, 0, 0), Vector3D(0, 0, 1), pi},
    {"centre, -z", Vector3D(0, 0, 0), Vector3D(0, 0, -1), -pi},
    {"off centre, +z", Vector3D(0.3, -2.0, 1.0), Vector3D(0, 0, 1), pi},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double area = 0.0;
    ASSERT_EQ(circle->Compute_EnclosedArea(nullptr, c.origin, c.normal, 1e-10, &area), Error::No_errors);
    EXPECT_NEAR(area, c.area, 1e-7);
  }
  // Half the circle about the centre sweeps half the disc.
  Interval const half(0.0, 0.5);
  double area = 0.0;
  ASSERT_EQ(circle->Compute_EnclosedArea(&half, Vector3D(0, 0, 0), Vector3D(0, 0, 1), 1e-10, &area), Error::No_errors);
  EXPECT_NEAR(area, pi / 2.0, 1e-7);
  circle->Delete();
}

namespace
{

// The swept area's integrand as first written: every point from Evaluate_Derivative.
class PlainAreaIntegrand : public Integration1D
{
public:
  PlainAreaIntegrand(Curve const* curve, Vector3D const& origin, Vector3D const& normal)
    : curve_(curve), origin_(origin), normal_(normal)
  {
  }
  double Evaluate(double t) override
  {
    Vector3D point, first;
    curve_->Evaluate_Derivative(t, point, first);
    Vector3D half = first;
    half *= 0.5;
    Vector3D a = point, b = point;
    a -= half;
    a -= origin_;
    b += half;
    b -= origin_;
    return 0.5 * a.CrossProduct(b).DotProduct(normal_);
  }

private:
  Curve const* curve_;
  Vector3D origin_, normal_;
};

// The plain enclosed area: the pieces from the one of range.Min() to the one of
// range.Max(), each clipped to the range, integrated one by one.
Error PlainEnclosedArea(BSplineCurve const* curve, Interval const& range, Vector3D const& origin,
                        Vector3D const& normal, double tolerance, double* sum)
{
  *sum = 0.0;
  BSpline const& spline = curve->bsplineData;
  int const first = spline.Compute_KnotInterval(range.Min(), 0);
  int const last = spline.Compute_KnotInterval(range.Max(), 0);
  if (first < 0 || last < 0)
    return Error::Invalid_knots;
  Error result = Error::No_errors;
  for (int i = first; i <= last; ++i)
  {
    Interval clipped;
    spline.Inquire_Interval(i)->BSplineInterval_Inquire_Limits(&clipped);
    if (i == first)
      clipped.Min() = range.Min();
    if (i == last)
      clipped.Max() = range.Max();
    PlainAreaIntegrand integrand(curve, origin, normal);
    integrand.Assign_ZeroFloor(tolerance * RQ::Tolerance::DivideByZero_);
    double part = 0.0;
    Error const error = integrand.Integrate(clipped, tolerance, true, &part);
    if (error != Error::No_errors)
      result = error;
    *sum += part;
  }
  return result;
}

// The knots of a random curve of the degree over the breaks: the breaks themselves in
// Bezier form, otherwise clamped ends and each inner break repeated 1 to degree times;
// points receives the number of control points.
std::vector<double> RandomKnots(std::mt19937& random, int degree, std::vector<double> const& breaks, bool bezier,
                                int* points)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int const pieces = static_cast<int>(breaks.size()) - 1;
  if (bezier)
  {
    *points = pieces * degree + 1;
    return breaks;
  }
  std::vector<double> knots(static_cast<size_t>(degree + 1), breaks.front());
  for (int k = 1; k < pieces; ++k)
  {
    int const multiplicity = 1 + static_cast<int>(unit(random) * degree);
    knots.insert(knots.end(), static_cast<size_t>(multiplicity), breaks[static_cast<size_t>(k)]);
  }
  knots.insert(knots.end(), static_cast<size_t>(degree + 1), breaks.back());
  *points = static_cast<int>(knots.size()) - degree - 1;
  return knots;
}

// The ranges an area over the breaks is asked for: the whole, one inside, from a random
// break to the end, one beyond both limits (where the curve is extended) and the whole
// reversed.
std::vector<Interval> RandomRanges(std::mt19937& random, std::vector<double> const& breaks)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int const pieces = static_cast<int>(breaks.size()) - 1;
  double const low = breaks.front(), high = breaks.back();
  double const b1 = breaks[static_cast<size_t>(unit(random) * pieces)];
  Interval const ranges[] = {
    Interval(low, high),
    Interval(low + (high - low) * unit(random) * 0.5, high - (high - low) * unit(random) * 0.5),
    Interval(b1, high),
    Interval(low - 0.3 * unit(random), high + 0.3 * unit(random)),
    Interval(high, low),
  };
  return std::vector<Interval>(std::begin(ranges), std::end(ranges));
}

} // namespace

TEST(BSplineCurveEvaluate, EnclosedAreaIsThePlainIntegralOnRandomCurves)
{
  // Random curves of degree 1 to 4, plain and rational, in both forms, with repeated
  // knots; ranges inside, from knot to knot, and beyond the limits (where the curve is
  // extended): the same area, bit for bit, as the integral of Evaluate_Derivative's points.
  std::mt19937 random(1607);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; ++trial)
  {
    int const degree = 1 + trial % 4;
    bool const rational = trial % 3 == 1;
    bool const bezier = trial % 5 == 2;
    int const pieces = 1 + static_cast<int>(unit(random) * 5);
    std::vector<double> breaks{0.0};
    for (int k = 0; k < pieces; ++k)
      breaks.push_back(breaks.back() + 0.1 + unit(random));
    int points = 0;
    std::vector<double> const knots = RandomKnots(random, degree, breaks, bezier, &points);
    int const coordinates = rational ? 4 : 3;
    std::vector<double> values;
    for (int i = 0; i < points; ++i)
    {
      double const w = rational ? 0.5 + unit(random) : 1.0;
      for (int c = 0; c < 3; ++c)
        values.push_back(w * (4.0 * unit(random) - 2.0));
      if (rational)
        values.push_back(w);
    }
    BSplineCurve* const curve = NewCurve(degree, knots, values, coordinates, rational, bezier);
    ASSERT_NE(curve, nullptr);
    std::vector<Interval> const ranges = RandomRanges(random, breaks);
    Vector3D const origin(unit(random), unit(random), unit(random));
    Vector3D const normal(0.2 * unit(random), 0.2 * unit(random), trial % 2 ? 1.0 : -1.0);
    for (Interval const& range : ranges)
    {
      SCOPED_TRACE(testing::Message() << "trial " << trial << " range " << range.Min() << " " << range.Max());
      double expected = 0.0, got = 0.0;
      Error const expectedCode = PlainEnclosedArea(curve, range, origin, normal, 1e-3, &expected);
      ASSERT_EQ(curve->Compute_EnclosedArea(&range, origin, normal, 1e-3, &got), expectedCode);
      ASSERT_EQ(got, expected);
    }
    curve->Delete();
  }
}

TEST(BSplineCurveEvaluate, EnclosedAreaOfParameterSpaceCurvesIsThePlainIntegral)
{
  // Curves of two stored coordinates (the p-curves of surface curves), whose plain pieces
  // of Bezier form and degree 1 to 3 have an evaluation of their own: random ones of degree
  // 1 to 4, plain and rational (a weight as the second value), in both forms, with pieces
  // of all widths down to 1e-9 and control values of all scales, signed zeros among them
  // (the rational ones hold one coordinate and its weight);
  // the same area and code, bit for bit, as the integral of Evaluate_Derivative's points.
  std::mt19937 random(2609);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 400; ++trial)
  {
    int const degree = 1 + trial % 4;
    bool const rational = trial % 7 == 3;
    bool const bezier = trial % 5 != 2;
    int const pieces = 1 + static_cast<int>(unit(random) * 6);
    std::vector<double> breaks{-2.0 + 4.0 * unit(random)};
    for (int k = 0; k < pieces; ++k)
      breaks.push_back(breaks.back() + (trial % 9 == 4 && k == 0 ? 1e-9 : std::pow(10.0, -3.0 + 4.0 * unit(random))));
    int points = 0;
    std::vector<double> const knots = RandomKnots(random, degree, breaks, bezier, &points);
    double const scale = std::pow(10.0, -4.0 + 8.0 * unit(random));
    std::vector<double> values;
    for (int i = 0; i < points; ++i)
    {
      // Two coordinates, or one and its weight.
      double const w = rational ? 0.5 + unit(random) : 1.0;
      for (int c = 0; c < (rational ? 1 : 2); ++c)
      {
        double x = w * scale * (2.0 * unit(random) - 1.0);
        if (unit(random) < 0.1)
          x = unit(random) < 0.5 ? 0.0 : -0.0;
        values.push_back(x);
      }
      if (rational)
        values.push_back(w);
    }
    BSplineCurve* const curve = NewCurve(degree, knots, values, 2, rational, bezier, true);
    ASSERT_NE(curve, nullptr);
    std::vector<Interval> const ranges = RandomRanges(random, breaks);
    Vector3D const origin(scale * unit(random), unit(random) < 0.2 ? -0.0 : scale * unit(random), 0.0);
    Vector3D const normal(0.0, 0.0, trial % 2 ? 1.0 : -1.0);
    for (Interval const& range : ranges)
    {
      SCOPED_TRACE(testing::Message() << "trial " << trial << " range " << range.Min() << " " << range.Max());
      double expected = 0.0, got = 0.0;
      Error const expectedCode = PlainEnclosedArea(curve, range, origin, normal, 1e-3, &expected);
      ASSERT_EQ(curve->Compute_EnclosedArea(&range, origin, normal, 1e-3, &got), expectedCode);
      ASSERT_EQ(std::signbit(got), std::signbit(expected));
      ASSERT_EQ(got, expected);
    }
    curve->Delete();
  }
}

TEST(BSplineCurveEvaluate, NearestPointAgreesInBothFormsAndCarriesTheCurvesOwnParameter)
{
  // Points whose nearest points on the cubic lie inside a piece, at an end, and near the
  // split of the two-piece forms.
  Vector3D const points[] = {Vector3D(0.5, 0.5, 2), Vector3D(-1, 0, 2), Vector3D(0.4, -0.7, 2.5),
                             Vector3D(2, 1, 3)};
  std::vector<std::pair<std::string, BSplineCurve*>> curves = CubicCurves();
  for (Vector3D const& q : points)
  {
    IsectProjPoint reference;
    for (auto& [what, curve] : curves)
    {
      IsectProjPoint result;
      ASSERT_EQ(curve->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors) << what;
      ASSERT_EQ(result.end1.entity, curve) << what << ": not the cached Bezier form";
      ExpectNear(result.end1.P, Cubic(result.end1.s[0], 0), 1e-12);
      if (!reference.end1.entity)
      {
        reference = result;
        continue;
      }
      EXPECT_NEAR(result.end1.s[0], reference.end1.s[0], 1e-7) << what;
      EXPECT_NEAR(result.distance, reference.distance, 1e-12) << what;
    }
  }

  // The window on a curve in standard form: nothing below its upper end.
  BSplineCurve* const clamped = curves[1].second;
  Interval const window(0, 0.01);
  bool stop = false;
  IsectProjPoint result;
  EXPECT_EQ(clamped->Compute_CoordMinimumDistance(Vector3D(2, 1, 3), &window, &stop, &result), Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_EQ(result.end1.entity, nullptr);
  EXPECT_EQ(result.distance, -1.0);
  for (auto& entry : curves)
    entry.second->Delete();
}

namespace
{

// A tolerance as short text for the traces.
std::string Figure(double x)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// The arc length from x = 0 to x of the parabola y = a x^2.
double ParabolaLength(double a, double x)
{
  double const r = std::sqrt(1.0 + 4.0 * a * a * x * x);
  return 0.5 * x * r + std::asinh(2.0 * a * x) / (4.0 * a);
}

} // namespace

// Seeded random circle arcs (one rational quadratic piece of radius R and angle theta, length
// R theta) and parabolas y = a x^2 over [0, X] (one polynomial quadratic piece) at
// tolerances 1e-4 to 1e-10: Compute_Length is within the tolerance of the closed form, and
// Compute_ParameterFromLength gives a parameter whose closed-form length is within the
// tolerance of the length asked.
TEST(BSplineCurveEvaluate, LengthsOfRandomArcsAndParabolasMeetTheTolerance)
{
  std::mt19937 random(161);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 50; ++trial)
  {
    double const R = 0.1 + 5.0 * unit(random);
    double const theta = 0.1 + 2.9 * unit(random);
    double const alpha = 2.0 * pi * unit(random);
    double const h = std::cos(theta / 2.0);
    double const m = R / h;
    double const ends[3][2] = {{R * std::cos(alpha), R * std::sin(alpha)},
                               {m * std::cos(alpha + theta / 2.0), m * std::sin(alpha + theta / 2.0)},
                               {R * std::cos(alpha + theta), R * std::sin(alpha + theta)}};
    std::vector<double> arcPoints;
    for (int i = 0; i < 3; ++i)
    {
      double const weight = i == 1 ? h : 1.0;
      arcPoints.insert(arcPoints.end(), {weight * ends[i][0], weight * ends[i][1], 0.0, weight});
    }
    BSplineCurve* const arc = NewCurve(2, {0, 1}, arcPoints, 4, true, true);
    double const a = 0.1 + 3.0 * unit(random);
    double const X = 0.2 + 2.0 * unit(random);
    BSplineCurve* const parabola =
      NewCurve(2, {0, 1}, {0, 0, 0, X / 2.0, 0, 0, X, a * X * X, 0}, 3, false, true);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(parabola, nullptr);
    double const fraction = 0.05 + 0.9 * unit(random);
    for (double tolerance : {1e-4, 1e-6, 1e-8, 1e-10})
    {
      SCOPED_TRACE("trial " + std::to_string(trial) + " at " + Figure(tolerance));
      double length = 0.0;
      EXPECT_EQ(arc->Compute_Length(nullptr, tolerance, &length), Error::No_errors);
      EXPECT_LE(std::fabs(length - R * theta), tolerance) << "arc of R " << R << " and angle " << theta;
      EXPECT_EQ(parabola->Compute_Length(nullptr, tolerance, &length), Error::No_errors);
      double const total = ParabolaLength(a, X);
      EXPECT_LE(std::fabs(length - total), tolerance) << "parabola of a " << a << " over " << X;

      double t = 0.0;
      EXPECT_EQ(parabola->Compute_ParameterFromLength(nullptr, tolerance, fraction * total, &t), Error::No_errors);
      EXPECT_LE(std::fabs(ParabolaLength(a, X * t) - fraction * total), tolerance);
    }
    arc->Delete();
    parabola->Delete();
  }
}

TEST(BSplineCurveEvaluate, PieceEvaluationGivesTheBitsOfTheOneOrderKernels)
{
  // Degrees 1 to 5, larger ones up to the stack limit of 25 and one above it, both forms,
  // rational or not, 1 to 4 coordinates, every set of outputs, at the piece ends, outside
  // and inside.
  struct Case
  {
    int degree, coordinates;
    bool rational;
  };
  Case const cases[] = {{1, 3, false}, {2, 4, true}, {2, 3, true},  {3, 3, false}, {3, 2, false},
                        {1, 2, false}, {2, 2, true}, {3, 2, true},  {4, 4, true},  {5, 1, false},
                        {5, 2, true},  {9, 4, true}, {25, 3, false}, {26, 4, true}, {1, 4, false},
                        {3, 4, false}, {2, 1, false}, {3, 1, true}};
  std::mt19937 rng(9127);
  RQTest::RecordingErrorHandler handler; // degree 26 asks for the B-spline's larger scratch
  for (Case const& c : cases)
    for (bool bezier : {false, true})
    {
      RQ::BSpline spline(RQ::BSpline::OneIndepVar, nullptr);
      RQTest::Reference::RandomSpline(rng, spline, c.degree, -1, 3, bezier, c.rational, c.coordinates);
      for (int i = 0; i < spline.Inquire_NumIntervals(0); ++i)
      {
        RQ::BSplineInterval const* const piece = spline.Inquire_Interval(i);
        RQ::Interval limits;
        piece->BSplineInterval_Inquire_Limits(&limits);
        for (double t : RQTest::Reference::Parameters(rng, limits.Min(), limits.Max()))
          for (int outputs = 1; outputs < 8; ++outputs)
          {
            RQ::Vector3D const zero(0.0, 0.0, 0.0);
            RQ::Vector3D got[3] = {zero, zero, zero}, expected[3] = {zero, zero, zero};
            auto want = [outputs](RQ::Vector3D* v, int k) { return outputs & (1 << k) ? v + k : nullptr; };
            BSplineSegment::Evaluate(piece, t, want(got, 0), want(got, 1), want(got, 2));
            RQTest::Reference::SegmentEvaluate(piece, t, want(expected, 0), want(expected, 1), want(expected, 2));
            SCOPED_TRACE(::testing::Message() << "degree " << c.degree << " coordinates " << c.coordinates
                                              << " rational " << c.rational << " bezier " << bezier << " outputs "
                                              << outputs << " t " << t);
            for (int k = 0; k < 3; ++k)
              RQTest::Reference::ExpectSameBits(got[k], expected[k], k == 0 ? "point" : k == 1 ? "first" : "second");
          }
      }
    }
}
