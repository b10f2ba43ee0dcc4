// Bezier pieces of a B-spline: where the pieces of both forms point, the piece found for a
// parameter, B-splines without pieces, the equivalent-knot tolerance, the boxes of
// ordinary, planar and zero-weight pieces, which changes discard which cached value, and
// two threads building the pieces once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineTestTools.h"
#include "rq/base/Bezier.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/KnotVector.h"

using namespace RQ;
using RQTest::MakeCurve;
using RQTest::MakeSurface;
using RQTest::RecordingErrorHandler;

namespace
{

std::vector<double> Sequence(int n, int numCoordinates)
{
  std::vector<double> values(n * numCoordinates);
  for (int k = 0; k < n * numCoordinates; ++k)
    values[k] = 1.0 + k;
  return values;
}

Interval Limits(BSplineInterval const* piece)
{
  Interval out[2];
  piece->BSplineInterval_Inquire_Limits(out);
  return out[0];
}

// The index of the piece's first control point in the B-spline's array, in points.
int FirstControlPoint(BSpline const& spline, BSplineInterval const* piece)
{
  return static_cast<int>(piece->controlPoints - spline.controlPoints.Data()) / spline.cpStride[0];
}

std::string const noIntervals = "BSpline::BSpline_Compute_Intervals_:  B-Spline contains no valid intervals!\n";

} // namespace

TEST(BSplineInterval, PiecesOfBothFormsPointIntoTheArrays)
{
  struct Case
  {
    bool bezierForm;
    std::vector<double> knots;
    int numPoints;
    std::vector<int> firstPoints;
    std::vector<Interval> limits;
  } const cases[] = {
    {false, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 6, {0, 2}, {Interval(0, 1), Interval(1, 2)}},
    {true, {0, 1, 2}, 7, {0, 3}, {Interval(0, 1), Interval(1, 2)}},
    {false, {0, 0, 0, 0, 0.5, 1, 3, 3, 3, 3}, 6, {0, 1, 2}, {Interval(0, 0.5), Interval(0.5, 1), Interval(1, 3)}},
  };
  for (Case const& c : cases)
  {
    BSpline curve(BSpline::OneIndepVar, nullptr);
    MakeCurve(curve, 3, c.knots, Sequence(c.numPoints, 3), 3, false, c.bezierForm);
    int const n = static_cast<int>(c.firstPoints.size());
    ASSERT_EQ(curve.Inquire_NumIntervals(0), n);
    EXPECT_EQ(curve.Inquire_NumIntervals(1), 1);
    for (int k = 0; k < n; ++k)
    {
      BSplineInterval const* piece = curve.Inquire_Interval(k);
      EXPECT_EQ(piece->owner, &curve);
      EXPECT_EQ(piece->knotStart[1], nullptr);
      EXPECT_EQ(FirstControlPoint(curve, piece), c.firstPoints[k]) << "piece " << k;
      EXPECT_EQ(Limits(piece), c.limits[k]) << "piece " << k;
      EXPECT_EQ(curve.Inquire_Interval(k, 0), piece);
    }
  }

  // A surface: pieces u fastest, each pointing at its block and both knot windows.
  BSpline surface(BSpline::TwoIndepVars, nullptr);
  MakeSurface(surface, 2, 1, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 5, 7, 7}, Sequence(4 * 3, 3), 3, false);
  ASSERT_EQ(surface.Inquire_NumIntervals(0), 2);
  ASSERT_EQ(surface.Inquire_NumIntervals(1), 2);
  BSplineInterval const* piece = surface.Inquire_Interval(1, 1);
  EXPECT_EQ(surface.Inquire_Interval(3), piece);
  EXPECT_EQ(piece->controlPoints, surface.controlPoints.Data() + 1 * 3 + 1 * 12);
  Interval limits[2];
  piece->BSplineInterval_Inquire_Limits(limits);
  EXPECT_EQ(limits[0], Interval(1, 2));
  EXPECT_EQ(limits[1], Interval(5, 7));
  double values[3];
  piece->Inquire_ControlPoint(1, 1, values);
  EXPECT_EQ(values[0], 1.0 + (2 + 2 * 4) * 3);
}

TEST(BSplineInterval, KnotIntervalOfAParameterInEitherDirection)
{
  BSpline surface(BSpline::TwoIndepVars, nullptr);
  MakeSurface(surface, 1, 1, {0, 0, 1, 2, 3, 3}, {0, 0, 1, 2, 3, 3}, Sequence(16, 3), 3, false);
  struct Case
  {
    double t;
    int piece;
  } const cases[] = {{1.0, 0}, {1.5, 1}, {-5.0, 0}, {7.0, 2}, {2.0, 1}, {2.0000001, 2}, {0.0, 0}, {3.0, 2}};
  for (short dir = 0; dir < 2; ++dir)
    for (Case const& c : cases)
      EXPECT_EQ(surface.Compute_KnotInterval(c.t, dir), c.piece) << "t = " << c.t << ", dir " << dir;

  // Many pieces of unequal length: the guess walks to the right one.
  std::vector<double> knots = {0, 0};
  for (int k = 1; k <= 40; ++k)
    knots.push_back(k * k);
  knots.push_back(1600);
  BSpline curve(BSpline::OneIndepVar, nullptr);
  MakeCurve(curve, 1, knots, Sequence(41, 2), 2, false, false);
  ASSERT_EQ(curve.Inquire_NumIntervals(0), 40);
  for (int k = 0; k < 40; ++k)
    EXPECT_EQ(curve.Compute_KnotInterval(k * k + 0.5, 0), k) << "piece " << k;
  // A curve's v direction is its one row of pieces.
  EXPECT_EQ(curve.Compute_KnotInterval(3.0, 1), 0);

  // Bezier form: the knots are the piece boundaries themselves.
  BSpline bezier(BSpline::OneIndepVar, nullptr);
  MakeCurve(bezier, 2, {0, 1, 3, 4}, Sequence(7, 2), 2, false, true);
  ASSERT_EQ(bezier.Inquire_NumIntervals(0), 3);
  Case const bezierCases[] = {{0.5, 0}, {1.0, 0}, {1.0000001, 1}, {3.0, 1}, {3.5, 2}, {10.0, 2}, {-1.0, 0}};
  for (Case const& c : bezierCases)
    EXPECT_EQ(bezier.Compute_KnotInterval(c.t, 0), c.piece) << "Bezier, t = " << c.t;
}

TEST(BSplineInterval, AllEqualKnotsGiveNoPiecesAfterOneError)
{
  RecordingErrorHandler handler;
  BSpline curve(BSpline::OneIndepVar, nullptr);
  MakeCurve(curve, 3, {1, 1, 1, 1, 1, 1, 1, 1}, Sequence(4, 3), 3, false, false);
  EXPECT_EQ(curve.Inquire_NumIntervals(0), 0);
  EXPECT_EQ(curve.Inquire_NumIntervals(0), 0);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{noIntervals});
  EXPECT_EQ(curve.Compute_KnotInterval(1.0, 0), -1);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "BSpline::Compute_KnotInterval:  BSpline contains no intervals!\n");
  // The box of a B-spline without pieces is empty.
  BSpline::ExtentBox const* box = curve.Inquire_ExtentBoxPtr();
  EXPECT_EQ(box->X(), Interval::Invalid());
  EXPECT_EQ(box->Z(), Interval::Invalid());

  // An empty B-spline: no knots to read limits from, no pieces, nothing read out of range.
  handler.Forget();
  BSpline empty(BSpline::TwoIndepVars, nullptr);
  EXPECT_EQ(empty.Inquire_NumIntervals(1), 0);
  Interval limits[2];
  empty.BSpline_Inquire_Limits(limits);
  EXPECT_EQ(limits[0], Interval::Invalid());
  std::vector<std::string> const emptyErrors = handler.Texts("error");
  ASSERT_EQ(emptyErrors.size(), 3u);
  EXPECT_EQ(emptyErrors[0], noIntervals);
  EXPECT_EQ(emptyErrors[1], "INTERNAL ERROR:  BSpline::BSpline_Compute_Limits_:  Invalid limits (serious)!\n");
}

TEST(BSplineInterval, LimitsAndEquivalentKnotTolerance)
{
  struct Case
  {
    bool bezierForm;
    std::vector<double> knots;
    Interval limits;
    double tolerance;
  } const cases[] = {{false, {0, 0, 0, 0, 1e-9, 1e-9, 1e-9, 1e-9}, Interval(0, 1e-9), 1e-10},
                     {false, {0, 0, 0, 0, 1, 1, 1, 1}, Interval(0, 1), Tolerance::Convergence},
                     {false, {-5, 0, 0, 0, 1, 1, 1, 9}, Interval(0, 1), Tolerance::Convergence},
                     {true, {0, 2e-9}, Interval(0, 2e-9), 2e-10}};
  for (Case const& c : cases)
  {
    BSpline curve(BSpline::OneIndepVar, nullptr);
    MakeCurve(curve, 3, c.knots, Sequence(4, 3), 3, false, c.bezierForm);
    Interval limits;
    curve.BSpline_Inquire_Limits(&limits);
    EXPECT_EQ(limits, c.limits);
    EXPECT_DOUBLE_EQ(curve.Inquire_EquivalentKnotTolerance(), c.tolerance);
  }

  // A surface takes the smaller direction; reversed limits are logged and kept.
  BSpline surface(BSpline::TwoIndepVars, nullptr);
  MakeSurface(surface, 1, 1, {0, 0, 4, 4}, {0, 0, 2e-9, 2e-9}, Sequence(4, 3), 3, false);
  EXPECT_DOUBLE_EQ(surface.Inquire_EquivalentKnotTolerance(), 2e-10);
  RecordingErrorHandler handler;
  BSpline reversed(BSpline::OneIndepVar, nullptr);
  MakeCurve(reversed, 1, {0, 3, 1, 2}, Sequence(2, 2), 2, false, false);
  Interval limits;
  reversed.BSpline_Inquire_Limits(&limits);
  EXPECT_EQ(limits, Interval(3, 1));
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  BSpline::BSpline_Compute_Limits_:  Invalid limits (serious)!\n"});
}

TEST(BSplineInterval, BoxesOfPlanarRationalAndZeroWeightPieces)
{
  // A 2-D cubic: the box of its control points, z = [0, 0].
  BSpline planar(BSpline::OneIndepVar, nullptr);
  MakeCurve(planar, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 3, 2, -1, 4, 0}, 2, false, false);
  BSpline::ExtentBox const* box = planar.Inquire_ExtentBoxPtr();
  EXPECT_EQ(box->X(), Interval(0, 4));
  EXPECT_EQ(box->Y(), Interval(-1, 3));
  EXPECT_EQ(box->Z(), Interval(0, 0));

  // The B-spline's box is the union of its pieces' boxes.
  BSpline twoPieces(BSpline::OneIndepVar, nullptr);
  MakeCurve(twoPieces, 1, {0, 0, 1, 2, 2}, {0, 0, 0, 5, 1, 2, -3, 4, 1}, 3, false, false);
  BSpline::ExtentBox const* both = twoPieces.Inquire_ExtentBoxPtr();
  EXPECT_EQ(twoPieces.Inquire_Interval(0)->Inquire_ExtentBoxPtr()->X(), Interval(0, 5));
  EXPECT_EQ(both->X(), Interval(-3, 5));
  EXPECT_EQ(both->Y(), Interval(0, 4));
  EXPECT_EQ(both->Z(), Interval(0, 2));

  // A rational curve piece with a zero weight: Bezier::Extents alone decides.
  std::vector<double> const points = {0, 0, 1, 2, 2, 0, 4, 0, 1};
  BSpline rational(BSpline::OneIndepVar, nullptr);
  MakeCurve(rational, 2, {0, 0, 0, 1, 1, 1}, points, 3, true, false);
  Interval expectedX, expectedY;
  Bezier::Extents(points.data(), points.data() + 2, 2, 3, expectedX);
  Bezier::Extents(points.data() + 1, points.data() + 2, 2, 3, expectedY);
  BSpline::ExtentBox const* rationalBox = rational.Inquire_ExtentBoxPtr();
  EXPECT_EQ(rationalBox->X(), expectedX);
  EXPECT_EQ(rationalBox->Y(), expectedY);
  EXPECT_EQ(rationalBox->Z(), Interval(0, 0));

  // A rational bilinear surface piece whose second row starts with weight 0: the rows'
  // bounds are summed and divided by the smallest usable weight (0.5).
  std::vector<double> const patch = {0, 0, 0, 1,    2, 0, 0, 0.5,  // row 0: (0,0,0) w 1, (4,0,0) w 0.5
                                     0, 0, 0, 0,    1, 1, 1, 1};   // row 1: weight 0, (1,1,1) w 1
  BSpline surface(BSpline::TwoIndepVars, nullptr);
  MakeSurface(surface, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, patch, 4, true);
  BSplineInterval const* piece = surface.Inquire_Interval(0);
  BSplineInterval::ExtentBox const expectedBox = BSplineInterval::Compute_ZeroWeightExtentBox(piece);
  BSplineInterval::ExtentBox const* patchBox = piece->Inquire_ExtentBoxPtr();
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ((*patchBox)[k], expectedBox[k]) << "axis " << k;
    Interval row0, row1;
    Bezier::Extents(patch.data() + k, patch.data() + 3, 1, 4, row0);
    Bezier::Extents(patch.data() + 8 + k, patch.data() + 11, 1, 4, row1);
    EXPECT_DOUBLE_EQ(expectedBox[k].Min(), row0.Min() + row1.Min() / 0.5) << "axis " << k;
    EXPECT_DOUBLE_EQ(expectedBox[k].Max(), row0.Max() + row1.Max() / 0.5) << "axis " << k;
  }
}

TEST(BSplineInterval, ChangesDiscardTheirCachedValues)
{
  BSpline curve(BSpline::OneIndepVar, nullptr);
  MakeCurve(curve, 1, {0, 0, 1, 2, 2}, {0, 0, 0, 5, 1, 2, -3, 4, 1}, 3, false, false);
  BSplineInterval* piece = curve.Inquire_Interval(1);
  EXPECT_EQ(piece->Inquire_ExtentBoxPtr()->X(), Interval(-3, 5));
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->X(), Interval(-3, 5));

  // A piece's control point write drops its box and the B-spline's, not the pieces.
  double const moved[3] = {9, 0, 0};
  EXPECT_EQ(piece->Assign_ControlPoint(1, 0, moved), Error::No_errors);
  EXPECT_EQ(curve.Inquire_Interval(1), piece);
  EXPECT_EQ(piece->Inquire_ExtentBoxPtr()->X(), Interval(5, 9));
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->X(), Interval(0, 9));
  // The other piece kept its box computed before the write.
  EXPECT_EQ(curve.Inquire_Interval(0)->Inquire_ExtentBoxPtr()->X(), Interval(0, 5));

  // A transform keeps the pieces and drops every box.
  ASSERT_EQ(curve.BSpline_Apply_Transform(TransformMatrix::Translation(Vector3D(1, 0, 0))), Error::No_errors);
  EXPECT_EQ(curve.Inquire_Interval(1), piece);
  EXPECT_EQ(piece->Inquire_ExtentBoxPtr()->X(), Interval(6, 10));
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->X(), Interval(1, 10));

  // Block moves keep everything; a resize drops the pieces only.
  BSpline::ExtentBox const* box = curve.Inquire_ExtentBoxPtr();
  Interval limits;
  curve.BSpline_Inquire_Limits(&limits);
  int const start[2] = {0, 0}, count[2] = {3, 1};
  BSpline::Move_ControlPoints(&curve, &curve, start, start, count);
  BSpline::Move_Knots(&curve, &curve, 0, 0, 0, 5);
  EXPECT_EQ(curve.Inquire_Interval(1), piece);
  EXPECT_NE(piece->extentBox.Inquire_Value(), nullptr);
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr(), box);
  ASSERT_TRUE(curve.Resize(4, 1, 6, 0, 1, 0, 3, false, false));
  curve.knots[0][4] = 3;
  curve.knots[0][5] = 3;
  curve.knots[0][3] = 2;
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr(), box);
  curve.BSpline_Inquire_Limits(&limits);
  EXPECT_EQ(limits, Interval(0, 2)); // limits stay cached
  EXPECT_EQ(curve.Inquire_NumIntervals(0), 3);

  // The continuity flags: false until set, then kept until the value is discarded.
  EXPECT_FALSE(curve.Get_C1Flag(0));
  curve.Set_C1Flag(0);
  EXPECT_TRUE(curve.Get_C1Flag(0));
  EXPECT_FALSE(curve.Get_C1Flag(1));
  curve.Reset_ParameterData();
  EXPECT_FALSE(curve.Get_C1Flag(0));
  curve.BSpline_Inquire_Limits(&limits);
  EXPECT_EQ(limits, Interval(0, 3));
  curve.Set_C1Flag(1);
  curve.Reset_ExtentBox();
  EXPECT_FALSE(curve.Get_C1Flag(1));
}

TEST(BSplineInterval, TwoThreadsBuildThePiecesOnce)
{
  // The first thread's build is held inside its one logged error until the second thread
  // has asked too; the second then waits for the build and reports the skip once.
  class HoldingHandler : public RecordingErrorHandler
  {
  public:
    std::atomic<bool> secondAsking{false};
    void HandleError(CharString const& text) override
    {
      RecordingErrorHandler::HandleError(text);
      while (!secondAsking.load())
        std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    using RecordingErrorHandler::HandleError;
  };
  HoldingHandler handler;
  BSpline curve(BSpline::OneIndepVar, nullptr);
  MakeCurve(curve, 1, {2, 2, 2, 2}, Sequence(2, 2), 2, false, false);
  int first = -1, second = -1;
  std::thread a([&] { first = curve.Inquire_NumIntervals(0); });
  std::thread b([&] {
    while (handler.Texts("error").empty())
      std::this_thread::yield();
    handler.secondAsking = true;
    second = curve.Inquire_NumIntervals(0);
  });
  a.join();
  b.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(handler.Texts("error").size(), 1u);
  std::vector<std::string> const debug = handler.Texts("debug");
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0].rfind("LazyPointer::Value():  Skipping concurrent instantiation of value for "
                           "RQ::BSpline::IntervalData owned by RQ::BSpline ",
                           0),
            0u)
    << debug[0];

  // Many threads on a B-spline with pieces all see the same pieces.
  BSpline other(BSpline::OneIndepVar, nullptr);
  MakeCurve(other, 1, {0, 0, 1, 2, 2}, Sequence(3, 2), 2, false, false);
  std::vector<BSplineInterval const*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k)
    threads.emplace_back([&, k] { seen[k] = static_cast<BSpline const&>(other).Inquire_Interval(1); });
  for (std::thread& t : threads)
    t.join();
  for (int k = 1; k < 8; ++k)
    EXPECT_EQ(seen[k], seen[0]);
}

namespace
{

// The piece search as it read each piece's limits through the piece, kept as the
// reference for the search that reads them straight from the knots.
int Reference_KnotInterval(BSpline const& spline, double t, short dir)
{
  int const n = spline.Inquire_NumIntervals(dir);
  if (n == 0)
    return -1;
  if (dir >= spline.numIndepVars)
    return 0;
  auto const limits = [&](int k) {
    Interval out[2];
    spline.Inquire_Interval(dir == 0 ? k : 0, dir == 0 ? 0 : k)->BSplineInterval_Inquire_Limits(out);
    return out[dir];
  };
  Interval const first = limits(0), last = limits(n - 1);
  if (!(t > first.Max()))
    return 0;
  if (t > last.Min())
    return n - 1;
  double const share = n * (t - first.Min()) / (last.Max() - first.Min());
  int k = share >= 0.0 && share < n ? static_cast<int>(share) : 0;
  if (t <= limits(k).Max())
  {
    while (k > 0 && t <= limits(k).Min())
      --k;
  }
  else
  {
    while (k < n - 1 && t > limits(k).Max())
      ++k;
  }
  return k;
}

// Knots of one direction: clamped ends of multiplicity p + 1 (or, unclamped, distinct
// outer knots), interior knots repeated up to p times; Bezier form takes breakpoints.
std::vector<double> RandomKnots(std::mt19937& random, int p, bool bezierForm, bool clamped)
{
  std::uniform_int_distribution<int> pieces(1, 6), repeat(1, p);
  std::uniform_real_distribution<double> gap(0.05, 2.0);
  int const count = pieces(random);
  double x = std::uniform_real_distribution<double>(-3.0, 3.0)(random);
  std::vector<double> knots;
  if (bezierForm)
  {
    for (int k = 0; k <= count; ++k, x += gap(random))
      knots.push_back(x);
    return knots;
  }
  for (int k = 0; k < p; ++k)
    knots.push_back(clamped ? x : x - (p - k) * gap(random));
  for (int k = 0; k <= count; ++k, x += gap(random))
  {
    int const times = k == 0 || k == count ? 1 : repeat(random);
    for (int m = 0; m < times; ++m)
      knots.push_back(x);
  }
  x = knots.back();
  for (int k = 0; k < p; ++k)
    knots.push_back(clamped ? x : x + (k + 1) * gap(random));
  return knots;
}

} // namespace

TEST(BSplineInterval, KnotIntervalMatchesThePieceLimitsSearchOnRandomSplines)
{
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> degrees(1, 5), coin(0, 1);
  double const nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  int checked = 0, interior = 0;
  for (int trial = 0; trial < 300; ++trial)
  {
    bool const bezierForm = coin(random) == 1, clamped = coin(random) == 1;
    bool const two = trial % 3 != 0;
    int const p[2] = {degrees(random), two ? degrees(random) : 0};
    std::vector<double> knots[2];
    int points[2] = {1, 1};
    for (int d = 0; d < (two ? 2 : 1); ++d)
    {
      knots[d] = RandomKnots(random, p[d], bezierForm, clamped);
      int const k = static_cast<int>(knots[d].size());
      points[d] = bezierForm ? p[d] * (k - 1) + 1 : k - p[d] - 1;
    }
    BSpline spline(two ? BSpline::TwoIndepVars : BSpline::OneIndepVar, nullptr);
    spline.Resize(points[0], points[1], static_cast<int>(knots[0].size()), static_cast<int>(knots[1].size()),
                  p[0], p[1], 3, false, bezierForm);
    for (int d = 0; d < 2; ++d)
      for (std::size_t k = 0; k < knots[d].size(); ++k)
        spline.knots[d][k] = knots[d][k];
    for (short dir = 0; dir < 2; ++dir)
    {
      // Every knot, the midpoints between neighbours, just either side, beyond the ends,
      // and the values that are not numbers.
      std::vector<double> ts = {nan, inf, -inf, 1e300, -1e300};
      for (double knot : knots[dir == 0 || !two ? 0 : 1])
        ts.insert(ts.end(), {knot, std::nextafter(knot, -inf), std::nextafter(knot, inf), knot - 10.0,
                             knot + 10.0, knot + 0.37});
      for (double t : ts)
      {
        int const found = spline.Compute_KnotInterval(t, dir);
        ASSERT_EQ(found, Reference_KnotInterval(spline, t, dir))
          << "trial " << trial << ", dir " << dir << ", t = " << t;
        ++checked;
        // Within the limits, the piece is the span KnotVector finds, counted in nonempty spans.
        Interval limits[2];
        spline.BSpline_Inquire_Limits(limits);
        if (bezierForm || dir >= spline.numIndepVars || !limits[dir].ContainsValue(t))
          continue;
        std::vector<double> const& K = knots[dir];
        int const span = KnotVector::KnotInterval(K.data(), static_cast<int>(K.size()), p[dir], t);
        int piece = 0;
        for (int s = p[dir]; s < span; ++s)
          piece += K[s] < K[s + 1] ? 1 : 0;
        EXPECT_EQ(found, piece) << "trial " << trial << ", dir " << dir << ", t = " << t;
        ++interior;
      }
    }
  }
  EXPECT_GT(checked, 10000);
  EXPECT_GT(interior, 2000);
}

TEST(BSplineInterval, KnotIntervalAsTheFirstQueryOfAFreshSpline)
{
  // The piece search is the first thing asked of each B-spline, so that it builds the
  // pieces itself: directions of one piece and of several, the curve's v among them.
  struct Case
  {
    char const* name;
    bool surface, bezierForm;
    int p, q;
    std::vector<double> u, v;
    int points;
  } const cases[] = {
    {"one-span curve", false, false, 3, 0, {0, 0, 0, 0, 2, 2, 2, 2}, {}, 4},
    {"one-piece Bezier curve", false, true, 2, 0, {-1, 4}, {}, 3},
    {"three-span curve", false, false, 1, 0, {0, 0, 1, 2, 5, 5}, {}, 4},
    {"surface, many in u and one in v", true, false, 1, 1, {0, 0, 1, 2, 3, 3}, {0, 0, 5, 5}, 8},
    {"surface, one in u and many in v", true, false, 1, 1, {0, 0, 5, 5}, {0, 0, 1, 2, 3, 3}, 8},
    {"surface of one piece", true, false, 2, 1, {1, 1, 1, 3, 3, 3}, {0, 0, 1, 1}, 6},
  };
  double const nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Every knot and just either side, beyond both ends, and the values that are no numbers.
    std::vector<double> ts = {nan, inf, -inf, -1e300, 1e300};
    for (std::vector<double> const* knots : {&c.u, &c.v})
      for (double knot : *knots)
        ts.insert(ts.end(), {knot, std::nextafter(knot, -inf), std::nextafter(knot, inf), knot - 7.0, knot + 7.0});
    auto const make = [&c](BSpline& spline) {
      if (c.surface)
        MakeSurface(spline, c.p, c.q, c.u, c.v, Sequence(c.points, 3), 3, false);
      else
        MakeCurve(spline, c.p, c.u, Sequence(c.points, 3), 3, false, c.bezierForm);
    };
    for (short dir = 0; dir < 2; ++dir)
    {
      std::vector<int> found;
      {
        BSpline fresh(c.surface ? BSpline::TwoIndepVars : BSpline::OneIndepVar, nullptr);
        make(fresh);
        for (double t : ts)
          found.push_back(fresh.Compute_KnotInterval(t, dir));
        for (std::size_t k = 0; k < ts.size(); ++k)
          ASSERT_EQ(found[k], Reference_KnotInterval(fresh, ts[k], dir)) << "dir " << dir << ", t = " << ts[k];
      }
      // Eight threads asking a fresh B-spline at once build one set of pieces and find
      // the same pieces as above.
      BSpline shared(c.surface ? BSpline::TwoIndepVars : BSpline::OneIndepVar, nullptr);
      make(shared);
      std::vector<std::vector<int>> seen(8);
      std::vector<std::thread> threads;
      for (int k = 0; k < 8; ++k)
        threads.emplace_back([&, k] {
          for (double t : ts)
            seen[k].push_back(static_cast<BSpline const&>(shared).Compute_KnotInterval(t, dir));
        });
      for (std::thread& thread : threads)
        thread.join();
      for (int k = 0; k < 8; ++k)
        EXPECT_EQ(seen[k], found) << "thread " << k << ", dir " << dir;
    }
  }
}
