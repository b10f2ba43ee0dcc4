// The B-spline layer's service tables: curve defaults that answered "not installed" reach
// the layer once it is installed, the curve entries of both tables act on B-spline curves,
// and the distance and intersection defaults of Curve run on B-spline curves through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/BSplineSurfaceServices.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::ExpectSamples;
using RQTest::MakeBSplineCurve;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace
{

// Nine knots at degree 3 give 9 - 3 - 1 = 5 control points, with the interior knot 0.5 splitting
// [0, 1] into two pieces. The points all have z = 5, so the curve is planar and the
// parameter-space test can drop z without changing the shape in x and y.
CurvePtr Cubic()
{
  return MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 5, 1, 2, 5, 2, -1, 5, 3, 2, 5, 4, 0, 5});
}

} // namespace

// Runs the same copy request twice, first with both tables removed and then with the layer
// installed, so the outcome can differ only through the tables. The later checks call entries of
// the curve table directly.
TEST(BSplineServices, CurveDefaultsReachTheLayerOnceInstalled)
{
  // Built before the tables are taken away, so only the calls under test run without them.
  CurvePtr curve = Cubic();
  BSplineCurveServices::Install(nullptr);
  BSplineSurfaceServices::Install(nullptr);
  {
    // The inner block ends this recorder before the second one is created; the empty error list
    // checked at the end therefore covers only the calls made after installation.
    RecordingErrorHandler log;
    BSplineCurve* copy = nullptr;
    bool reparameterized = true;
    double deviation = -1.0;
    EXPECT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation),
              Error::Missing_callback);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"Curve::Create_BSplineCopy:  B-spline services are not installed!\n"});
  }

  BSplineServices::Install();
  RecordingErrorHandler log;
  BSplineCurve* copy = nullptr;
  // The outputs start at values the call must overwrite: true has to become false and -1 has to
  // become 0, so a call that leaves them untouched fails the checks.
  bool reparameterized = true;
  double deviation = -1.0;
  EXPECT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation), Error::No_errors);
  ASSERT_NE(copy, nullptr);
  // The caller owns the copy, so it goes into a holder as soon as it is known not to be null.
  CurvePtr owned(copy);
  EXPECT_NE(copy, curve.get());
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  ExpectSamples(copy, 0, 1, Samples(curve.get(), 0, 1), "B-spline copy");
  // A B-spline curve takes any placement as it is: no other form.
  Entity* form = curve.get();
  EXPECT_EQ(curve->Create_NonSimilarityForm(&form), Error::No_errors);
  // The variable went in pointing at the curve, so null here means the call wrote its answer and
  // did not just leave the argument alone.
  EXPECT_EQ(form, nullptr);
  EXPECT_TRUE(log.Texts("error").empty());

  BSplineCurveServices const* curves = BSplineCurveServices::Inquire();
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->AsCurve(curve.get()), static_cast<Curve*>(curve.get()));
  EXPECT_EQ(curves->BSplineCurve_ClassID(), BSplineCurve::Static_ClassID());
  BSplineCurve const* cached = nullptr;
  EXPECT_EQ(curves->Inquire_CachedBSpline(curve.get(), 0.0, false, &cached, &reparameterized, &deviation),
            Error::No_errors);
  // Unlike the copy above, the cached form of a B-spline curve is the curve itself, so there is no
  // second object to release.
  EXPECT_EQ(cached, curve.get());
  // With the same curve on both sides and no reparameterization, filtering has nothing to map, and
  // limits inside [0, 1] must come back exactly equal.
  Interval limits(0.25, 0.5);
  EXPECT_EQ(curves->Filter_Limits(curve.get(), curve.get(), false, 0.0, &limits), Error::No_errors);
  EXPECT_EQ(limits, Interval(0.25, 0.5));
  Array<IsectProjPoint> points;
  EXPECT_EQ(curves->Filter_IsectProjPoints(curve.get(), curve.get(), false, 0.0, &points), Error::No_errors);
}

TEST(BSplineServices, SurfaceTableCurveEntries)
{
  BSplineServices::Install();
  BSplineSurfaceServices const* s = BSplineSurfaceServices::Inquire();
  ASSERT_NE(s, nullptr);
  CurvePtr curve = Cubic();
  EXPECT_EQ(s->Curve_NumControlPoints(curve.get()), 5);
  EXPECT_FALSE(s->Curve_Rational(curve.get()));

  // The edits below go to a copy, and the original is read again afterwards to show that the two
  // do not share control points.
  BSplineCurve* copy = s->Curve_Copy(curve.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, curve.get());
  double point[3] = {0, 0, 0};
  // Indices count from zero: 1 is the second point of the cubic, (1, 2, 5).
  s->Curve_Inquire_ControlPoint(copy, 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 2, 5}));
  double const moved[3] = {1, 3, 5};
  s->Curve_Assign_ControlPoint(copy, 1, moved);
  s->Curve_Inquire_ControlPoint(copy, 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 3, 5}));
  s->Curve_Inquire_ControlPoint(curve.get(), 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 2, 5}));

  // The plane z = 5: x and y stay, z goes.
  EXPECT_EQ(s->Curve_Make_ParameterSpaceBSpline(copy), Error::No_errors);
  EXPECT_TRUE(copy->parameterSpace);
  EXPECT_EQ(copy->bsplineData.numCoordinates, 2);
  // The copy is a raw pointer released through the same table, after its last use.
  s->Curve_Delete(copy);
}

namespace
{

// Sorts a copy by distance, so the checks do not depend on the order in which the query reports
// its results.
std::vector<IsectProjPoint> ByDistance(Array<IsectProjPoint> const& results)
{
  std::vector<IsectProjPoint> sorted(results.begin(), results.end());
  std::sort(sorted.begin(), sorted.end(),
            [](IsectProjPoint const& a, IsectProjPoint const& b) { return a.distance < b.distance; });
  return sorted;
}

} // namespace

TEST(BSplineServices, CurveDefaultPointQueriesOnAStandardFormCurve)
{
  CurvePtr circle(RQTest::NewCircle());
  double const a = std::acos(-1.0) / 8;
  Vector3D const inside(0.5 * std::cos(a), 0.5 * std::sin(a), 0);
  Array<IsectProjPoint> results;
  // A stale entry is put in first. The size of 2 expected below, not 3, shows that the query
  // replaces the contents of the array.
  results.Append(IsectProjPoint());
  // The local minima of the default are all the extremes: the near and the far side.
  ASSERT_EQ(circle->Compute_CoordLocalMinimumDistances(inside, &results), Error::No_errors);
  ASSERT_EQ(results.Size(), 2);
  std::vector<IsectProjPoint> const extremes = ByDistance(results);
  Vector3D const expected[2] = {Vector3D(std::cos(a), std::sin(a), 0), Vector3D(-std::cos(a), -std::sin(a), 0)};
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_EQ(extremes[k].end1.entity, circle.get()) << "put back onto the curve, not its cached form";
    EXPECT_LT(extremes[k].end1.P.Distance(expected[k]), 1e-9) << k;
    EXPECT_LT(PointAt(circle.get(), extremes[k].end1.s[0]).Distance(expected[k]), 1e-9) << k;
    // The query point is 0.5 from the centre of the unit circle, so the near side is 1 - 0.5 = 0.5
    // away and the far side 1 + 0.5 = 1.5.
    EXPECT_NEAR(extremes[k].distance, k == 0 ? 0.5 : 1.5, 1e-9) << k;
  }

  // Tangent lines through the line x = 2, y = 0 along z: the two tangents from (2, 0).
  ASSERT_EQ(circle->Compute_CoordLocalTangencies(Vector3D(2, 0, 0), Vector3D(0, 0, 1), &results), Error::No_errors);
  ASSERT_EQ(results.Size(), 2);
  std::vector<IsectProjPoint> tangencies(results.begin(), results.end());
  // Ordered by y, so k = 0 is the lower tangent point and k = 1 the upper one.
  std::sort(tangencies.begin(), tangencies.end(),
            [](IsectProjPoint const& p, IsectProjPoint const& q) { return p.end1.P.Y() < q.end1.P.Y(); });
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_EQ(tangencies[k].end1.entity, circle.get());
    // A tangent from (2, 0) touches the unit circle where 2x = 1, so x = 0.5 and y = ±sqrt(1 -
    // 0.25).
    EXPECT_LT(tangencies[k].end1.P.Distance(Vector3D(0.5, (k == 0 ? -1 : 1) * std::sqrt(0.75), 0)), 1e-9) << k;
  }
}

// Each crossing lies on a joint shared by two pieces of the line and could be found once per
// piece; exactly two results are accepted, ordered by the parameter on the first curve.
TEST(BSplineServices, CrossingCurvesAppearOnceSortedInIntersectCurve)
{
  // A straight line on [0, 4] with joints at x = 1, 2, 3, and a standard-form parabola on
  // [0, 1] crossing it at x = 1 and x = 3 (t = 0.25 and 0.75), on joints of the line.
  CurvePtr line = MakeBSplineCurve(1, {0, 1, 2, 3, 4}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}, 3, false, true);
  // The control points give x = 4t and y = -3 + 16t - 16t², which is zero at t = 0.25 (-3 + 4 - 1)
  // and at t = 0.75 (-3 + 12 - 9).
  CurvePtr arch = MakeBSplineCurve(2, {0, 0, 0, 1, 1, 1}, {0, -3, 0, 2, 5, 0, 4, -3, 0});
  // The same line run backwards: its pieces meet the parabola's crossings in reverse.
  CurvePtr back = MakeBSplineCurve(1, {0, 1, 2, 3, 4}, {4, 0, 0, 3, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0}, 3, false, true);
  struct Case
  {
    char const* what;
    BSplineCurve const* first;
    BSplineCurve const* second;
    // Expected parameters in result order: t1 rises, and t2 holds the matching values on the
    // second curve. On the backwards line x = 4 - s, so the crossings at x = 1 and x = 3 have s =
    // 3 and s = 1.
    double t1[2];
    double t2[2];
  } const cases[] = {
    {"line first", line.get(), arch.get(), {1, 3}, {0.25, 0.75}},
    {"parabola first", arch.get(), line.get(), {0.25, 0.75}, {1, 3}},
    {"parabola first, line backwards", arch.get(), back.get(), {0.25, 0.75}, {3, 1}},
  };
  for (Case const& c : cases)
  {
    Array<IsectProjPoint> results;
    ASSERT_EQ(c.first->Intersect_Curve(c.second, nullptr, nullptr, &results), Error::No_errors) << c.what;
    ASSERT_EQ(results.Size(), 2) << c.what;
    for (int k = 0; k < 2; ++k)
    {
      IsectProjPoint const& p = static_cast<Array<IsectProjPoint> const&>(results)[k];
      EXPECT_EQ(p.end1.entity, c.first) << c.what;
      EXPECT_EQ(p.end2.entity, c.second) << c.what;
      EXPECT_NEAR(p.end1.s[0], c.t1[k], 1e-9) << c.what << ", crossing " << k;
      EXPECT_NEAR(p.end2.s[0], c.t2[k], 1e-9) << c.what << ", crossing " << k;
      EXPECT_LT(p.distance, 1e-9) << c.what;
    }
  }
}

namespace
{

// The direction the last intersection was asked along, recorded by a table entry that
// then hands the call to the B-spline layer's own table.
Vector3D seenDirection;
// Kept at namespace scope because the table entry is a plain function pointer and cannot carry
// state. It must be set before the recording table is used, since the recorder forwards through
// it.
BSplineCurveServices const* layerServices = nullptr;

Error Recording_Intersect(BSplineCurve const* curve1, BSplineCurve const* curve2, Interval const* limits1,
                          Interval const* limits2, Vector3D const& direction, double tolerance,
                          Array<IsectProjPoint>* results)
{
  seenDirection = direction;
  return layerServices->BezCurve_Intersect_BezCurve(curve1, curve2, limits1, limits2, direction, tolerance, results);
}

} // namespace

// Swaps one table entry for a recorder to see which direction Intersect_Curve passes down. The
// expected axis is the one along which the two curves together extend least: "thin in y" spans 4
// by 0.1 by 2, giving y. The cube-like pair spans 1 in each axis, and that tie goes to z.
TEST(BSplineServices, IntersectCurveLooksAlongTheThinnestAxis)
{
  struct Case
  {
    char const* what;
    std::vector<double> first, second;
    Vector3D direction;
  } const cases[] = {
    {"thin in y", {0, 0, 0, 4, 0.1, 2}, {0, 0, 2, 4, 0, 0}, Vector3D(0, 1, 0)},
    {"cube-like", {0, 0, 0, 1, 1, 1}, {1, 0, 0, 0, 1, 1}, Vector3D(0, 0, 1)},
    {"thin in x", {0, 0, 0, 0.1, 1, 1}, {0, 1, 0, 0, 0, 1}, Vector3D(1, 0, 0)},
    {"thin in z", {0, 0, 0, 2, 3, 0.1}, {0, 3, 0, 2, 0, 0}, Vector3D(0, 0, 1)},
  };
  for (Case const& c : cases)
  {
    CurvePtr first = MakeBSplineCurve(1, {0, 1}, c.first, 3, false, true);
    CurvePtr second = MakeBSplineCurve(1, {0, 1}, c.second, 3, false, true);
    layerServices = BSplineCurveServices::Inquire();
    // A copy of the whole table, so the entries other than the intersection keep their layer
    // functions.
    BSplineCurveServices recording = *layerServices;
    recording.BezCurve_Intersect_BezCurve = &Recording_Intersect;
    BSplineCurveServices::Install(&recording);
    // Zero matches none of the expected directions, so a case in which the recorder is never
    // reached fails instead of passing on the previous case's value.
    seenDirection = Vector3D(0, 0, 0);
    Array<IsectProjPoint> results;
    EXPECT_EQ(first->Intersect_Curve(second.get(), nullptr, nullptr, &results), Error::No_errors) << c.what;
    // Puts the layer's table back before the local one goes out of scope. Otherwise the next pass
    // would save the recording table as the layer's own, and the recorder would call itself. The
    // check above is an EXPECT, which does not return early, so this line is reached even when it
    // fails.
    BSplineServices::Install();
    EXPECT_EQ(seenDirection.Distance(c.direction), 0.0) << c.what;
  }
}
