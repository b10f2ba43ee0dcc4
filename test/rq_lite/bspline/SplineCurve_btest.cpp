// Spline fitting through points: chord-length knots with strides and their refusals, the
// cubic interpolation (its layout, the points it passes through, the end conditions given
// as tangents or left natural, planar rows, the knot check of its parameters) and the
// cubic Hermite curve in Bezier form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/SplineCurve.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

// Lets a unique_ptr release a curve through its own Delete method instead of a delete expression.
// A unique_ptr does not call its deleter for a null pointer.
struct CurveDeleter
{
  void operator()(BSplineCurve* curve) const { curve->Delete(); }
};
using CurvePtr = std::unique_ptr<BSplineCurve, CurveDeleter>;

// Returns control point i as it is stored, numCoordinates values long, so a rational curve's
// weight is included and nothing is divided by it. The second index is 0 because a curve has a
// single row.
std::vector<double> ControlPoint(BSplineCurve const& curve, int i)
{
  std::vector<double> values(curve.bsplineData.numCoordinates);
  curve.bsplineData.Inquire_ControlPoint(i, 0, values.data());
  return values;
}

// Compares coordinate by coordinate with an absolute tolerance, and goes on after a mismatch so
// that each wrong coordinate is reported.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(actual[k], expected[k], tol) << what << ", coordinate " << k;
}

} // namespace

// Both layouts describe the same three points, so they must give the same knots. The chords are
// |(3, 4, 0)| = 5 and |(0, 0, 12)| = 12, which add up to the knots 0, 5 and 17. Reading the
// strided array without its stride would pick up a junk point and change the sums.
TEST(SplineCurve, ComputeKnotsSumsChordLengthsOverEveryStrideThPoint)
{
  Vector3D const junk(100.0, -50.0, 7.0);
  std::vector<Vector3D> const dense = {Vector3D(0, 0, 0), Vector3D(3, 4, 0), Vector3D(3, 4, 12)};
  std::vector<Vector3D> const strided = {Vector3D(0, 0, 0), junk, Vector3D(3, 4, 0), junk, Vector3D(3, 4, 12)};
  struct Case
  {
    std::vector<Vector3D> const* points;
    int stride;
  } const cases[] = {{&dense, 1}, {&strided, 2}};
  for (Case const& c : cases)
  {
    // Filled with -1, which no sum of lengths can give, so a knot that was left unwritten shows
    // up.
    double knots[3] = {-1, -1, -1};
    EXPECT_EQ(SplineCurve::Compute_Knots(c.points->data(), 3, c.stride, knots), Error::No_errors)
        << "stride " << c.stride;
    EXPECT_EQ(knots[0], 0.0);
    EXPECT_DOUBLE_EQ(knots[1], 5.0) << "stride " << c.stride;
    EXPECT_DOUBLE_EQ(knots[2], 17.0) << "chords 5 and 12, stride " << c.stride;
  }
}

// The second and third points of `repeated` coincide, so their chord is 0 and two successive knots
// are equal, which is reported as a multiplicity error. One point or none cannot give a usable
// knot sequence and gets the other error code.
TEST(SplineCurve, ComputeKnotsRefusesRepeatedPointsAndTooFewPointsWithTheKnotCheck)
{
  std::vector<Vector3D> const repeated = {Vector3D(0, 0, 0), Vector3D(1, 2, 3), Vector3D(1, 2, 3), Vector3D(4, 2, 3)};
  std::vector<Vector3D> const single = {Vector3D(1, 1, 1)};
  struct Case
  {
    std::vector<Vector3D> const* points;
    int count;
    Error expected;
  } const cases[] = {{&repeated, 4, Error::Invalid_knot_multiplicity},
                     {&single, 1, Error::Invalid_knots},
                     {&single, 0, Error::Invalid_knots}};
  for (Case const& c : cases)
  {
    // A fresh handler for each case keeps the message count below from including those of earlier
    // cases.
    RecordingErrorHandler handler;
    double knots[4] = {-1, -1, -1, -1};
    EXPECT_EQ(SplineCurve::Compute_Knots(c.points->data(), c.count, 1, knots), c.expected)
        << "count " << c.count;
    EXPECT_EQ(handler.Texts("error").size(), 1u) << "the knot check logs its message, count " << c.count;
    if (c.count == 0)
    {
      EXPECT_EQ(knots[0], -1.0) << "nothing is written for no points";
    }
  }
}

// With two points and a zero second derivative at both ends, the cubic can only be the straight
// line between them. Its four control points then lie at thirds of the chord: (1, 2, 3), (2, 4,
// 7), (3, 6, 11) and (4, 8, 15).
TEST(SplineCurve, FitThroughTwoPointsWithNaturalEndsIsAUniformSpeedSegment)
{
  double const coords[] = {1, 2, 3, 4, 8, 15};
  double const params[] = {0, 1};
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(SplineCurve::Fit_Through_Points(coords, 3, 3, params, 2, nullptr, nullptr, false, &raw),
            Error::No_errors);
  // The curve belongs to the caller once the call succeeds, so it is wrapped at once; a later
  // ASSERT that leaves the test still releases it.
  CurvePtr curve(raw);
  BSpline const& b = curve->bsplineData;
  EXPECT_EQ(b.degree[0], 3);
  EXPECT_FALSE(b.bezierForm);
  EXPECT_FALSE(b.rational);
  EXPECT_FALSE(curve->parameterSpace);
  ASSERT_EQ(b.numControlPoints[0], 4);
  // Both end parameters are repeated degree + 1 = 4 times, which clamps the curve to its first and
  // last control points.
  ASSERT_EQ(b.numKnots[0], 8);
  double const knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(b.Inquire_Knot(k, 0), knots[k]) << "knot " << k;
  for (int i = 0; i < 4; i++)
  {
    std::vector<double> const cp = ControlPoint(*curve, i);
    double const f = i / 3.0;
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(cp[j], coords[j] + f * (coords[3 + j] - coords[j]), 1e-12) << "control point " << i;
  }
}

// Five points and two end conditions fix seven control points, and seven control points of a cubic
// need 7 + 3 + 1 = 11 knots. Each condition is tested by evaluating the finished curve, not by
// looking at its control points.
TEST(SplineCurve, FitThroughPointsInterpolatesAndMeetsTheEndConditions)
{
  // Five space points at uneven parameters; once with end tangents, once natural.
  std::vector<Vector3D> const points = {Vector3D(0, 0, 0), Vector3D(1, 2, 0), Vector3D(3, 1, 1), Vector3D(4, -1, 2),
                                        Vector3D(6, 0, 2)};
  double const params[] = {0.0, 1.0, 2.5, 3.0, 5.0};
  double const startTangent[] = {2.0, -1.0, 0.5};
  double const endTangent[] = {0.0, 3.0, -1.0};
  for (bool tangents : {true, false})
  {
    BSplineCurve* raw = nullptr;
    // Passing points[0].Data() with rows of three reals relies on the vectors lying in memory as
    // consecutive triples of doubles. A null tangent selects the natural condition at that end.
    ASSERT_EQ(SplineCurve::Fit_Through_Points(points[0].Data(), 3, 3, params, 5, tangents ? startTangent : nullptr,
                                              tangents ? endTangent : nullptr, false, &raw),
              Error::No_errors);
    CurvePtr curve(raw);
    ASSERT_EQ(curve->bsplineData.numControlPoints[0], 7);
    ASSERT_EQ(curve->bsplineData.numKnots[0], 11);
    for (int i = 0; i < 5; i++)
    {
      Vector3D p;
      ASSERT_EQ(curve->Evaluate(params[i], p), Error::No_errors);
      ExpectNear(p, points[i], 1e-10, "point " + std::to_string(i) + (tangents ? " (tangents)" : " (natural)"));
    }
    Vector3D p, d1, d2;
    ASSERT_EQ(curve->Evaluate_2ndDerivative(params[0], p, d1, d2), Error::No_errors);
    // A given tangent is matched in length as well as direction, since it is the derivative by the
    // parameter. Without one, the second derivative must vanish instead.
    if (tangents)
      ExpectNear(d1, Vector3D(startTangent[0], startTangent[1], startTangent[2]), 1e-10, "start tangent");
    else
      ExpectNear(d2, Vector3D(0, 0, 0), 1e-10, "start curvature");
    ASSERT_EQ(curve->Evaluate_2ndDerivative(params[4], p, d1, d2), Error::No_errors);
    if (tangents)
      ExpectNear(d1, Vector3D(endTangent[0], endTangent[1], endTangent[2]), 1e-10, "end tangent");
    else
      ExpectNear(d2, Vector3D(0, 0, 0), 1e-10, "end curvature");
  }
}

// The second argument is the number of coordinates to fit and the third the distance between rows,
// here 2 and 3. The 99 in each row would spoil the fit if it were taken for a coordinate. The
// tangent accordingly has two reals, and it is given at the start only, so the two ends use
// different conditions.
TEST(SplineCurve, FitThroughPointsWithDimTwoFitsPlanarRowsAndSkipsTheRestOfEachRow)
{
  // Rows of three reals of which only the first two are coordinates.
  double const rows[] = {0, 0, 99, 1, 1, 99, 2, 0, 99, 3, 2, 99};
  double const params[] = {0, 1, 2, 3};
  double const tangent[] = {1, 1};
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(SplineCurve::Fit_Through_Points(rows, 2, 3, params, 4, tangent, nullptr, false, &raw),
            Error::No_errors);
  CurvePtr curve(raw);
  EXPECT_EQ(curve->bsplineData.numCoordinates, 2);
  for (int i = 0; i < 4; i++)
  {
    Vector3D p;
    ASSERT_EQ(curve->Evaluate(params[i], p), Error::No_errors);
    // A curve with two coordinates evaluates to points with z = 0, so the expected z is 0 and not
    // the skipped 99.
    ExpectNear(p, Vector3D(rows[3 * i], rows[3 * i + 1], 0.0), 1e-10, "row " + std::to_string(i));
  }
  Vector3D p, d1;
  ASSERT_EQ(curve->Evaluate_Derivative(0.0, p, d1), Error::No_errors);
  ExpectNear(d1, Vector3D(1, 1, 0), 1e-10, "start tangent");
}

// The coordinates are distinct, so only the parameters can cause the refusal: a single one is too
// few, and {0, 1, 1} repeats a knot.
TEST(SplineCurve, FitThroughPointsRefusesTooFewOrRepeatedParametersBeforeMakingACurve)
{
  double const coords[] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  double const one[] = {0};
  double const repeated[] = {0, 1, 1};
  struct Case
  {
    double const* params;
    int count;
    Error expected;
  } const cases[] = {{one, 1, Error::Invalid_knots}, {repeated, 3, Error::Invalid_knot_multiplicity}};
  for (Case const& c : cases)
  {
    RecordingErrorHandler handler;
    BSplineCurve* raw = nullptr;
    EXPECT_EQ(SplineCurve::Fit_Through_Points(coords, 3, 3, c.params, c.count, nullptr, nullptr, false, &raw),
              c.expected)
        << "count " << c.count;
    // The pointer started out null, so this shows that a refused fit hands no curve to the caller.
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(handler.Texts("error").size(), 1u);
    // The checks above do not stop the test, so a curve returned against expectation still has to
    // be released here.
    if (raw)
      raw->Delete();
  }
}

// A cubic Bezier piece of length h has its inner control points at P0 + T0 h / 3 and P1 - T1 h /
// 3. With h = 1 and unit tangents along x they fall at 1/3 and 2/3, between the given ends at 0
// and 1.
TEST(SplineCurve, CreateBSplineOfTwoPointsPlacesTheInnerControlPointsAtThirds)
{
  Vector3D const points[] = {Vector3D(0, 0, 0), Vector3D(1, 0, 0)};
  Vector3D const tangents[] = {Vector3D(1, 0, 0), Vector3D(1, 0, 0)};
  double const params[] = {0, 1};
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(SplineCurve::Create_BSpline(points, tangents, params, 2, &raw), Error::No_errors);
  CurvePtr curve(raw);
  EXPECT_TRUE(curve->bsplineData.bezierForm);
  EXPECT_FALSE(curve->bsplineData.rational);
  ASSERT_EQ(curve->bsplineData.numControlPoints[0], 4);
  for (int i = 0; i < 4; i++)
  {
    std::vector<double> const cp = ControlPoint(*curve, i);
    ASSERT_EQ(cp.size(), 3u);
    EXPECT_NEAR(cp[0], i / 3.0, 1e-15) << "control point " << i;
    EXPECT_EQ(cp[1], 0.0);
    EXPECT_EQ(cp[2], 0.0);
  }
}

// Three points give two cubic pieces that share the middle control point, hence 2 * 3 + 1 = 7. The
// pieces have lengths 0.5 and 2.5, so the tangents only come out right when each piece scales them
// by its own length; the first inner control point, for instance, lies at x = 0.5 / 3.
TEST(SplineCurve, CreateBSplinePassesThroughEveryPointWithItsTangent)
{
  Vector3D const points[] = {Vector3D(0, 0, 0), Vector3D(2, 1, 0), Vector3D(2, 3, 1)};
  Vector3D const tangents[] = {Vector3D(1, 0, 0), Vector3D(0, 2, 1), Vector3D(-1, 0, 3)};
  double const params[] = {1.0, 1.5, 4.0};
  BSplineCurve* raw = nullptr;
  ASSERT_EQ(SplineCurve::Create_BSpline(points, tangents, params, 3, &raw), Error::No_errors);
  CurvePtr curve(raw);
  ASSERT_EQ(curve->bsplineData.numControlPoints[0], 7);
  for (int i = 0; i < 3; i++)
  {
    // In Bezier form each parameter is stored once as a breakpoint, so knot i is params[i]
    // exactly, without the repeated end knots of the interpolating fit.
    EXPECT_EQ(curve->bsplineData.Inquire_Knot(i, 0), params[i]);
    Vector3D p, d1;
    ASSERT_EQ(curve->Evaluate_Derivative(params[i], p, d1), Error::No_errors);
    ExpectNear(p, points[i], 1e-12, "point " + std::to_string(i));
    ExpectNear(d1, tangents[i], 1e-12, "tangent " + std::to_string(i));
  }
}

// No points, or a negative count, is a success and not a refusal: the caller receives a curve
// without control points or knots and has to release it like any other. The arrays may be null
// because there is nothing to read from them.
TEST(SplineCurve, CreateBSplineOfNoPointsGivesAnEmptyCurve)
{
  for (int count : {0, -1})
  {
    BSplineCurve* raw = nullptr;
    ASSERT_EQ(SplineCurve::Create_BSpline(nullptr, nullptr, nullptr, count, &raw), Error::No_errors)
        << "count " << count;
    ASSERT_NE(raw, nullptr);
    CurvePtr curve(raw);
    EXPECT_EQ(curve->bsplineData.numControlPoints[0], 0);
    EXPECT_EQ(curve->bsplineData.numKnots[0], 0);
  }
}

TEST(SplineCurve, FitThroughPointsFitsRationalRowsAsStored)
{
  // Rows (w x, w y, w z, w): the rational fit keeps them as they are, so its control
  // points are those of the same rows fitted as four plain coordinates.
  double const rows[] = {0, 0, 0, 1, 2, 2, 0, 2, 1.5, 3, 0.5, 0.5, 4, 0, 4, 1};
  double const params[] = {0, 1, 2, 3};
  BSplineCurve* rational = nullptr;
  BSplineCurve* plain = nullptr;
  ASSERT_EQ(SplineCurve::Fit_Through_Points(rows, 4, 4, params, 4, nullptr, nullptr, true, &rational),
            Error::No_errors);
  // The first curve gets its owner before the second fit runs; if that fit fails, the ASSERT
  // leaves the test and the first curve is still released.
  CurvePtr r(rational);
  ASSERT_EQ(SplineCurve::Fit_Through_Points(rows, 4, 4, params, 4, nullptr, nullptr, false, &plain),
            Error::No_errors);
  CurvePtr p(plain);
  EXPECT_TRUE(r->bsplineData.rational);
  EXPECT_FALSE(p->bsplineData.rational);
  ASSERT_EQ(r->bsplineData.numControlPoints[0], 6);
  // The comparison is exact: the rational flag must not change the arithmetic of the fit, only how
  // the result is evaluated.
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(ControlPoint(*r, i), ControlPoint(*p, i)) << "control point " << i;
  // The weighted rows are interpolated: the curve meets each row's point x = (w x) / w.
  for (int i = 0; i < 4; i++)
  {
    Vector3D point;
    ASSERT_EQ(r->Evaluate(params[i], point), Error::No_errors);
    // Row 1 is stored as (2, 2, 0, 2) and stands for the point (1, 1, 0); row 2, (1.5, 3, 0.5,
    // 0.5), stands for (3, 6, 1).
    double const w = rows[4 * i + 3];
    ExpectNear(point, Vector3D(rows[4 * i] / w, rows[4 * i + 1] / w, rows[4 * i + 2] / w), 1e-12,
               "row " + std::to_string(i));
  }
}
