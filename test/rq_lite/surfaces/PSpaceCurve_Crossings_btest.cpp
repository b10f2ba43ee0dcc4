// Parameter-space curves on B-spline surfaces with creases: the crossings of the surface's
// tangent breaks (found, sorted, counted once, dropped at and next to the curve's ends,
// filtered by the break angle), their merge into the curve's discontinuities, the fit of
// such a curve split at the crossings, and the integrity check's warning for a 2-D
// B-spline that is itself not C1.
#include "rq/surfaces/PSpaceCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedCurve.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"

namespace
{

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::Interval;
using RQ::PSpaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::PSpaceSpline;
using RQTest::RecordingErrorHandler;

// Multiplying radians by this gives degrees, so dividing converts the other way: std::tan(22.5 /
// Degrees) below is the slope that makes a 45-degree fold.
constexpr double Degrees = 180.0 / 3.14159265358979323846;

// The creased sheet z = a |u - 0.5| + b |v - 0.25| over the unit square, bilinear pieces
// split at u = 0.5 and v = 0.25: tangent breaks of 2 atan(a) across u = 0.5 and 2 atan(b)
// across v = 0.25 (none where a or b is 0).
BSplineSurface* Creased(double a, double b)
{
  // The break values serve as knots and also as the u and v coordinates of the control points.
  // With degree 1 in both directions this makes the patch map (u, v) to x = u, y = v, so parameter
  // positions can be read off the 3-D points.
  double const uBreaks[3] = {0.0, 0.5, 1.0};
  double const vBreaks[3] = {0.0, 0.25, 1.0};
  BSplineSurface* patch = nullptr;
  EXPECT_EQ(BSplineSurface::Create_Bezier(&patch, 3, 3, 1, 1, 3, false), Error::No_errors);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 0, uBreaks[i]), Error::No_errors);
    EXPECT_EQ(patch->bsplineData.Assign_Knot(i, 1, vBreaks[i]), Error::No_errors);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
    {
      // The height is linear inside each of the four cells, so its values at the nine corners
      // reproduce it exactly. With a = 0.2 and b = 0.1 the corner (0, 0) gets 0.1 + 0.025 = 0.125,
      // and the corner (0.5, 0.25) gets 0.
      double const xyz[3] = {uBreaks[i], vBreaks[j], a * std::fabs(uBreaks[i] - 0.5) + b * std::fabs(vBreaks[j] - 0.25)};
      EXPECT_EQ(patch->bsplineData.Assign_ControlPoint(i, j, xyz), Error::No_errors);
    }
  return patch;
}

Owned<PSpaceCurve> Make(BSplineCurve* pspace, RQ::Surface const* surface)
{
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create(pspace, surface, &curve), Error::No_errors);
  return Owned<PSpaceCurve>(curve);
}

std::vector<double> ToVector(RQ::Array<double> const& values)
{
  return std::vector<double>(values.ConstData(), values.ConstData() + values.Size());
}

// The size check comes first because the loop indexes both vectors with one counter. A failing
// ASSERT leaves only this helper; the calling test goes on.
void ExpectValues(std::vector<double> const& found, std::vector<double> const& expected, double tol)
{
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i)
    EXPECT_NEAR(found[i], expected[i], tol) << i;
}

class PSpaceCurveCrossings : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(PSpaceCurveCrossings, TheSurfacesTangentBreaksAreCrossedInOrderAndAwayFromTheEnds)
{
  // For the quadratic case u(t) = 0.3 + 1.2 t (1 - t). Setting it to 0.5 gives t (1 - t) = 1/6, so
  // t = (1 - root) / 2 and (1 + root) / 2, about 0.211 and 0.789. Its v runs from 0.4 to 0.8 and
  // misses the crease at 0.25.
  double const root = std::sqrt(1.0 / 3.0);
  struct Case
  {
    char const* what;
    std::vector<Vector2D> points;
    int degree;
    double tolerance; // degrees
    // Curve parameters, found by solving each coordinate for its crease. On the diagonal 0.1 + 0.8
    // t = 0.25 gives 0.1875 and 0.1 + 0.8 t = 0.5 gives 0.5; a start 5e-6 short of u = 0.5 with
    // speed about 0.5 gives 1e-5.
    std::vector<double> crossings;
  };
  // The breaks: 2 atan(0.2) = 22.6 degrees across u = 0.5, 2 atan(0.1) = 11.4 across
  // v = 0.25.
  Case const cases[] = {
      {"both creases, the v one first along the curve", {Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1, 0.0,
       {0.1875, 0.5}},
      {"the u crease twice", {Vector2D(0.3, 0.4), Vector2D(0.9, 0.6), Vector2D(0.3, 0.8)}, 2, 0.0,
       {(1.0 - root) / 2.0, (1.0 + root) / 2.0}},
      {"through the corner where the creases meet: once", {Vector2D(0.3, 0.05), Vector2D(0.7, 0.45)}, 1, 0.0, {0.5}},
      {"starting on a crease", {Vector2D(0.5, 0.5), Vector2D(0.9, 0.9)}, 1, 0.0, {}},
      {"ending on a crease", {Vector2D(0.1, 0.5), Vector2D(0.5, 0.5)}, 1, 0.0, {}},
      {"in the first tenth, away from the start", {Vector2D(0.48, 0.5), Vector2D(0.98, 0.5)}, 1, 0.0, {0.04}},
      {"in the last tenth, away from the end", {Vector2D(0.02, 0.5), Vector2D(0.52, 0.5)}, 1, 0.0, {0.96}},
      {"within the same-point distance of the start", {Vector2D(0.5 - 5e-7, 0.5), Vector2D(1.0, 0.5)}, 1, 0.0, {}},
      {"just beyond it from the start", {Vector2D(0.5 - 5e-6, 0.5), Vector2D(1.0, 0.5)}, 1, 0.0, {1e-5}},
      {"within the same-point distance of the end", {Vector2D(0.0, 0.5), Vector2D(0.5 + 5e-7, 0.5)}, 1, 0.0, {}},
      {"breaks below the angle are passed over", {Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1, 15.0, {0.5}},
      {"no break reaches the angle", {Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1, 30.0, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto curve = Make(PSpaceSpline(c.points, c.degree), Creased(0.2, 0.1));
    RQ::Array<double> parameters;
    // A leftover entry that no expected list contains: the query has to empty the array before
    // filling it, also when it finds no crossing.
    parameters.Append(-1.0);
    EXPECT_EQ(curve->Inquire_SurfaceDiscontinuities(c.tolerance, parameters), Error::No_errors);
    ExpectValues(ToVector(parameters), c.crossings, 1e-7);
  }
}

TEST_F(PSpaceCurveCrossings, ASmoothSurfaceOrAPlaneIsNeverCrossed)
{
  // With both slopes 0 the sheet is flat but keeps its knots at u = 0.5 and v = 0.25. The diagonal
  // passes over both, so a search that went by the knots alone would report two crossings, even at
  // an angle of 0.
  auto onSmooth = Make(PSpaceSpline({Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1), Creased(0.0, 0.0));
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  auto onPlane = Make(PSpaceSpline({Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1), plane);
  for (PSpaceCurve const* curve : {onSmooth.get(), onPlane.get()})
  {
    RQ::Array<double> parameters;
    parameters.Append(-1.0);
    EXPECT_EQ(curve->Inquire_SurfaceDiscontinuities(0.0, parameters), Error::No_errors);
    EXPECT_EQ(parameters.Size(), 0);
  }
}

TEST_F(PSpaceCurveCrossings, CrossingsJoinTheCurvesOwnBreaksOnceEach)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> points;
    std::vector<double> parameters;
    std::vector<int> kinds;
    // The curve's own entries include its two ends, so a straight segment counts 2 and the curve
    // with a corner counts 3.
    int own;
    // Crossings are counted before the merge. In the corner case they are 0.1875, 0.5 and 0.8125;
    // together with the three own entries that makes 6, and the shared 0.5 brings the total to 5.
    int crossed;
  };
  Case const cases[] = {
      {"a straight curve", {Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, {0.0, 0.1875, 0.5, 1.0}, {-1, 0, 0, -1}, 2, 2},
      // Its corner at t = 0.5 lies on the u crease: one entry.
      {"a corner on the crease",
       {Vector2D(0.1, 0.1), Vector2D(0.5, 0.5), Vector2D(0.9, 0.1)},
       {0.0, 0.1875, 0.5, 0.8125, 1.0},
       {-1, 0, 0, 0, -1},
       3,
       3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    BSplineSurface* surface = Creased(0.2, 0.1);
    auto curve = Make(PSpaceSpline(c.points, 1), surface);
    // Set up after the curve is made, so that the messages compared below belong to the query and
    // not to the construction.
    RecordingErrorHandler handler;
    RQ::Array<double> parameters;
    RQ::Array<int> kinds;
    curve->Inquire_Discontinuities(parameters, &kinds);
    ExpectValues(ToVector(parameters), c.parameters, 1e-7);
    // The kinds run parallel to the parameters: -1 marks the two ends and 0 the interior breaks,
    // whether they come from the curve or from the surface.
    ASSERT_EQ(kinds.Size(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < kinds.Size(); ++i)
      EXPECT_EQ(kinds[i], c.kinds[i]) << i;

    std::string const name = curve->Inquire_Description();
    std::vector<std::string> const expected = {
        RQ::CharString::Sprintf(
            "PSpaceCurve::Inquire_Discontinuities:  %s has %d discontinuities, crosses %d C1 discontinuities in %s!!\n",
            name.c_str(), c.own, c.crossed, surface->Inquire_Description())
            .ConstData(),
        RQ::CharString::Sprintf("PSpaceCurve::Inquire_Discontinuities:  %s now has %d total discontinuities!!\n",
                                name.c_str(), static_cast<int>(c.parameters.size()))
            .ConstData()};
    // Compared before the second query runs, so the list has to hold exactly the two messages of
    // one call, in this order.
    EXPECT_EQ(handler.Texts("info"), expected);

    // Without kinds the same parameters.
    RQ::Array<double> alone;
    curve->Inquire_Discontinuities(alone, nullptr);
    ExpectValues(ToVector(alone), c.parameters, 1e-7);
  }
}

TEST_F(PSpaceCurveCrossings, TheFitOfACurveOverACreaseBreaksAtTheCrossings)
{
  // A 90-degree fold across u = 0.5 and a 45-degree one across v = 0.25.
  auto curve = Make(PSpaceSpline({Vector2D(0.1, 0.1), Vector2D(0.9, 0.9)}, 1), Creased(1.0, std::tan(22.5 / Degrees)));
  RecordingErrorHandler handler;
  double const tolerance = 1e-4;
  BSplineCurve* fitted = nullptr;
  ASSERT_EQ(curve->Create_BSplineApproximation(nullptr, tolerance, 3, false, &fitted), Error::No_errors);
  ASSERT_NE(fitted, nullptr);
  Owned<BSplineCurve> owned(fitted);

  RQ::Array<double> breaks;
  double largest = 0.0;
  // The breaks are read back from the knots and control points of the fit itself, so a fit that
  // rounded a fold within tolerance would not pass for one that is split there.
  EXPECT_EQ(fitted->bsplineData.Inquire_C1Discontinuities(0, 1.0, &breaks, nullptr, &largest), Error::No_errors);
  ExpectValues(ToVector(breaks), {0.1875, 0.5}, 1e-9);
  // The sharpest turn of the curve: across u = 0.5, where the surface rises at slope b in v.
  double const b = std::tan(22.5 / Degrees);
  // The curve moves along (1, 1) in (u, v), and at t = 0.5 it is already past v = 0.25, so b
  // counts as positive on both sides while the u slope flips from -1 to 1. These tangents enclose
  // 67.5 degrees; those at t = 0.1875 enclose only 22.5.
  Vector3D const before(1.0, 1.0, b - 1.0), after(1.0, 1.0, b + 1.0);
  EXPECT_NEAR(largest, before.IncludedAngle(after), 1e-3);

  // Close on both sides of each fold.
  for (double t : {0.0, 0.1875 - 1e-6, 0.1875, 0.1875 + 1e-6, 0.3, 0.5 - 1e-6, 0.5, 0.5 + 1e-6, 0.8, 1.0})
  {
    // The samples a millionth to either side of a fold would show a break placed slightly off its
    // crossing, or a piece that swings away just before its end.
    Vector3D exact, fit;
    ASSERT_EQ(curve->Evaluate(t, exact), Error::No_errors);
    ASSERT_EQ(fitted->Evaluate(t, fit), Error::No_errors);
    EXPECT_LE(exact.Distance(fit), tolerance) << "t = " << t;
  }
  EXPECT_TRUE(handler.Texts("warning").empty());
  EXPECT_TRUE(handler.Texts("error").empty());

  // The crossings are stretches of the fit's sampling too: over the whole range three
  // stretches of two samples sharing ends (the surface's own two stretches in u and in v
  // ask for three).
  RQ::BSplineApproximatedCurve const function(curve.get(), nullptr, tolerance, false, nullptr);
  // The function takes one range per direction. A curve has a single parameter, so the second
  // range is an empty placeholder and only samples[0] is checked.
  Interval const ranges[2] = {Interval(0.0, 1.0), Interval(0.0, 0.0)};
  int samples[2] = {0, 0};
  EXPECT_EQ(function.Interval_Inquire_NumSamples(ranges, samples), Error::No_errors);
  // Three stretches of two samples with two shared ends give 3 * 2 - 2 = 4. Without the crossings,
  // two stretches would give 2 * 2 - 1 = 3.
  EXPECT_EQ(samples[0], 4);
}

TEST_F(PSpaceCurveCrossings, ATwoDimensionalBSplineWithACornerOnlyWarns)
{
  struct Case
  {
    char const* what;
    std::vector<Vector2D> points;
    bool warned;
  };
  Case const cases[] = {
      {"a corner", {Vector2D(0.1, 0.1), Vector2D(0.5, 0.5), Vector2D(0.9, 0.1)}, true},
      {"straight through its knot", {Vector2D(0.1, 0.1), Vector2D(0.5, 0.5), Vector2D(0.9, 0.9)}, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::Plane* plane = nullptr;
    ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
    // The raw pointer stays usable after the curve is made, because the curve refers to this very
    // B-spline and does not copy it.
    BSplineCurve* pspace = PSpaceSpline(c.points, 1);
    auto curve = Make(pspace, plane);
    RecordingErrorHandler handler;
    // The same corner is an error for the B-spline checked alone but only a warning when the curve
    // is checked. In the second case the middle point lies halfway along the line, so the tangent
    // does not turn at the knot.
    EXPECT_EQ(pspace->Check_Integrity(0, nullptr), c.warned ? Error::Curve_not_c1 : Error::No_errors);
    // Drops whatever the B-spline's own check reported, so that the warnings compared below come
    // from the curve's check alone.
    handler.Forget();
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
    std::vector<std::string> expected;
    if (c.warned)
      expected.push_back(RQ::CharString::Sprintf("PSpaceCurve::Check_Integrity:  %s (deg = 1) contains C1 discontinuities\n",
                                                 pspace->Inquire_Description())
                           .ConstData());
    EXPECT_EQ(handler.Texts("warning"), expected);
  }
}

} // namespace
