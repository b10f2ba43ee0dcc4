// The nearest point of a curve: the best-first search on Bezier-form curves (one piece, a
// point on a knot, the distance window, no candidate, curves not in Bezier form), checked
// against dense sampling on multi-piece curves, and the search restricted to a parameter
// range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::MakeBSplineCurve;
using RQTest::PointAt;
using RQTest::RecordingErrorHandler;

namespace
{

// One cubic arch over [0, 1], symmetric about x = 2, apex (2, 1.5, 0) at t = 0.5.
CurvePtr Arch()
{
  // At t = 0.5 the control points weigh 1, 3, 3, 1 over 8: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0
  // + 6 + 6 + 0) / 8 = 1.5.
  return MakeBSplineCurve(3, {0, 1}, {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0}, 3, false, true);
}

// Three cubic pieces in Bezier form on [0, 1], [1, 2.5], [2.5, 3], winding in space.
CurvePtr ThreePieces()
{
  // Three cubic pieces that share their end points need 3 * 3 + 1 = 10 control points. The joints
  // are control points themselves: (3, 0, 0) at t = 1 and (6, 1, 2) at t = 2.5.
  return MakeBSplineCurve(3, {0, 1, 2.5, 3},
                          {0, 0, 0, 1, 2, 1, 2, 2, -1, 3, 0, 0, 4, -2, 1, 5, -1, 3, 6, 1, 2, 7, 2, 0, 7.5, 3, -1, 8, 2, 0},
                          3, false, true);
}

// A standard-form cubic with two humps towards y > 0, the first (near t = 0.1) higher
// than the second (near t = 0.9).
CurvePtr TwoHumps()
{
  // Six control points and degree 3 take 6 + 3 + 1 = 10 knots, with the end knots repeated four
  // times. This is not Bezier form, so the tests also use this curve to provoke the refusal.
  return MakeBSplineCurve(3, {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1},
                          {0, 0, 0, 1, 2.5, 0, 2, -1, 0, 3, -1, 0, 4, 2, 0, 5, 0, 0});
}

// A standard-form quartic with uneven knots in space.
CurvePtr Wavy()
{
  // Nine control points and degree 4 take 14 knots. The spans run from 0.05 wide (0.45 to 0.5) up
  // to 0.4 (0.5 to 0.9).
  return MakeBSplineCurve(4, {0, 0, 0, 0, 0, 0.2, 0.45, 0.5, 0.9, 1, 1, 1, 1, 1},
                          {0, 0, 0, 1, 3, -1, 2, -2, 2, 3, 1, 0, 4, 4, 1, 5, -1, -2, 6, 2, 1, 7, 0, 3, 8, 1, 0});
}

// The distance comes from evaluating the curve alone, so the reference built on it does not depend
// on the projection code under test.
double DistanceAt(Curve const* curve, double t, Vector3D const& q)
{
  return PointAt(curve, t).Distance(q);
}

// The nearest sample of [a, b] (4000 steps), refined by golden sections between its
// neighbours: the reference distance and parameter.
struct Reference
{
  double t;
  double distance;
};

Reference Nearest_BySampling(Curve const* curve, Vector3D const& q, double a, double b)
{
  // The sampling finds the right valley among several minima; the golden sections then sharpen it.
  // They need a single minimum between the neighbours of the best sample, so the steps have to be
  // small against the curve's features.
  int const steps = 4000;
  double const h = (b - a) / steps;
  int best = 0;
  for (int k = 1; k <= steps; ++k)
    if (DistanceAt(curve, a + k * h, q) < DistanceAt(curve, a + best * h, q))
      best = k;
  // Clamped to the range: with the best sample at a or b the bracket would otherwise reach one
  // step outside.
  double lo = std::max(a, a + (best - 1) * h), hi = std::min(b, a + (best + 1) * h);
  double const g = (std::sqrt(5.0) - 1) / 2;
  // Each round keeps about 0.618 of the bracket. After 100 rounds the factor is near 1e-21, so the
  // bracket is down to rounding.
  for (int i = 0; i < 100; ++i)
  {
    double const x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    if (DistanceAt(curve, x1, q) < DistanceAt(curve, x2, q))
      hi = x2;
    else
      lo = x1;
  }
  double const t = (lo + hi) / 2;
  Reference sampled{a + best * h, DistanceAt(curve, a + best * h, q)};
  Reference refined{t, DistanceAt(curve, t, q)};
  // The bracket's middle can lose to the sample, for instance when the nearest point is an end of
  // the range, so the better of the two is returned.
  return refined.distance < sampled.distance ? refined : sampled;
}

// A found record: end 1 on the curve at its parameter, end 2 the query, the distance
// between them.
void Expect_Record(IsectProjPoint const& result, Curve const* curve, Vector3D const& q, std::string const& what)
{
  // A fatal failure leaves just this helper, not the calling test. It keeps the lines below from
  // reading a record that was not filled.
  ASSERT_EQ(result.end1.entity, curve) << what;
  EXPECT_LT(result.end1.P.Distance(PointAt(curve, result.end1.s[0])), 1e-9) << what;
  // Exactly zero: the query has to be stored unchanged, not recomputed. It is a free point, so its
  // end names no entity.
  EXPECT_EQ(result.end2.P.Distance(q), 0.0) << what;
  EXPECT_EQ(result.end2.entity, nullptr) << what;
  EXPECT_NEAR(result.distance, result.end1.P.Distance(q), 1e-12) << what;
}

// The state of a reset record: no entity, the parameter unset, and a distance of -1, which no real
// distance can take.
void Expect_Empty(IsectProjPoint const& result, std::string const& what)
{
  EXPECT_EQ(result.end1.entity, nullptr) << what;
  EXPECT_EQ(result.distance, -1.0) << what;
  EXPECT_EQ(result.end1.s[0], IsectProjPointEnd::UNSET) << what;
}

} // namespace

TEST(CurveProjectPoint, OnePieceGivesTheNearestOfItsInteriorMinimaAndEnds)
{
  CurvePtr arch = Arch();
  struct Case
  {
    char const* what;
    Vector3D q;
    double t;
    double distance;
  } const cases[] = {
    {"above the apex: the interior minimum", Vector3D(2, 5, 0), 0.5, 3.5},
    // The apex is a local maximum here; both ends are as near, the start wins.
    {"below the middle: the start beats the equally near end", Vector3D(2, -1.5, 0), 0.0, 2.5},
    {"beyond the end", Vector3D(5, -1, 0), 1.0, std::sqrt(2.0)},
    {"beyond the start, out of the plane", Vector3D(-1, -1, 2), 0.0, std::sqrt(6.0)},
  };
  // The distances follow from the arch's apex (2, 1.5) and its ends (0, 0) and (4, 0). From (2, 5)
  // the apex is 3.5 away. From (2, -1.5) both ends are sqrt(4 + 2.25) = 2.5 away and the apex 3.
  // From (5, -1) the end is sqrt(1 + 1) away, and from (-1, -1, 2) the start is sqrt(1 + 1 + 4)
  // away.
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    bool stop = true;
    ASSERT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(arch.get(), c.q, nullptr, &stop, &result),
              Error::No_errors)
      << c.what;
    Expect_Record(result, arch.get(), c.q, c.what);
    EXPECT_NEAR(result.end1.s[0], c.t, 1e-9) << c.what;
    EXPECT_NEAR(result.distance, c.distance, 1e-9) << c.what;
    EXPECT_TRUE(stop) << c.what << ": without a window the flag is not written";
  }
}

// A point on an inner knot is the end of one piece and the start of the next, so two pieces offer
// distance zero. Whichever wins, the parameter has to be the knot's in the whole curve's range,
// not a local 0 or 1.
TEST(CurveProjectPoint, PointOnAKnotGivesZeroAtTheKnot)
{
  CurvePtr curve = ThreePieces();
  for (double knot : {1.0, 2.5})
  {
    Vector3D const q = PointAt(curve.get(), knot);
    IsectProjPoint result;
    ASSERT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(curve.get(), q, nullptr, nullptr, &result),
              Error::No_errors);
    Expect_Record(result, curve.get(), q, "knot");
    EXPECT_NEAR(result.end1.s[0], knot, 1e-9);
    EXPECT_LT(result.distance, 1e-12);
  }
}

TEST(CurveProjectPoint, DistanceWindow)
{
  CurvePtr curve = ThreePieces();
  IntervalVector3D box;
  curve->Inquire_ExtentBox(box);
  // The middle of the box is inside it (box distance 0) but away from the curve.
  Vector3D const inside((box[0].Min() + box[0].Max()) / 2, (box[1].Min() + box[1].Max()) / 2,
                        (box[2].Min() + box[2].Max()) / 2);
  IsectProjPoint nearest;
  ASSERT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(curve.get(), inside, nullptr, nullptr, &nearest),
            Error::No_errors);
  // The distance without a window sets the scale for the windows below, which are multiples of it.
  // The check that it exceeds 0.1 keeps them clearly apart from zero and from each other.
  double const d0 = nearest.distance;
  ASSERT_GT(d0, 0.1);
  // Ten units beyond the box in x and level with its upper corner otherwise, so the box distance
  // is 10 and a window up to 5 can be turned down from the box alone.
  Vector3D const far(box[0].Max() + 10, box[1].Max(), box[2].Max());

  // The window's upper end bounds what is reported; a lower end above zero means that a point
  // nearer than this is good enough to end the search. The flag comes back true when nothing is
  // found or when such a point is, and false after a full search.
  struct Case
  {
    char const* what;
    Vector3D q;
    Interval window;
    bool found;
    bool stop;
  } const cases[] = {
    {"upper end below the box distance: at once", far, Interval(0, 5), false, true},
    {"upper end between the box distance and the curve", inside, Interval(0, 0.5 * d0), false, true},
    {"upper end beyond the nearest point", inside, Interval(0, 2 * d0), true, false},
    {"near-enough end beyond the nearest point", inside, Interval(3 * d0, 10 * d0), true, true},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    // Preset to the opposite of the expected value, so a flag left unwritten fails the test.
    bool stop = !c.stop;
    ASSERT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(curve.get(), c.q, &c.window, &stop, &result),
              Error::No_errors)
      << c.what;
    EXPECT_EQ(stop, c.stop) << c.what;
    if (!c.found)
    {
      Expect_Empty(result, c.what);
      continue;
    }
    Expect_Record(result, curve.get(), c.q, c.what);
    // A positive lower end is the stricter bound: a search that stopped early must have found a
    // point nearer than it. Otherwise the upper end applies.
    EXPECT_LT(result.distance, c.window.Min() > 0 ? c.window.Min() : c.window.Max()) << c.what;
    // An early stop promises some point that is near enough, not the nearest one, so the distance
    // is compared with d0 just for the full search.
    if (!c.stop)
    {
      EXPECT_NEAR(result.distance, d0, 1e-12) << c.what;
    }
  }
}

TEST(CurveProjectPoint, NoWindowAndNoCandidateIsNoSolution)
{
  // A piece whose box claims to hold the point although the curve is far from it: the
  // bound drops below every point of the piece.
  CurvePtr arch = Arch();
  Vector3D const q(2, 10, 0);
  // With a single piece, the box replaced below is the one bound the search has.
  ASSERT_EQ(arch->bsplineData.Inquire_NumIntervals(0), 1);
  IntervalVector3D const wrong(Interval(1.99, 2.01), Interval(9.99, 10.01), Interval(-0.01, 0.01));
  // The false box surrounds the query, so its distance is 0, while the nearest real point is the
  // apex at 10 - 1.5 = 8.5.
  arch->bsplineData.Inquire_Interval(0)->extentBox.Assign_Value(BSplineInterval::ExtentBox(wrong));

  RecordingErrorHandler log;
  IsectProjPoint result;
  EXPECT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(arch.get(), q, nullptr, nullptr, &result),
            Error::No_solution);
  Expect_Empty(result, "no solution");
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  No solution!\n"});

  // With a window the same search only reports that nothing lies inside it.
  log.Forget();
  // The window reaches well past the 8.5 to the apex, so its size is not what leaves the result
  // empty. The outcome differs from the first call in the error code, the silence and the flag.
  Interval const window(0, 100);
  bool stop = false;
  EXPECT_EQ(CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(arch.get(), q, &window, &stop, &result),
            Error::No_errors);
  Expect_Empty(result, "window");
  EXPECT_TRUE(stop);
  EXPECT_TRUE(log.Texts("error").empty());
}

TEST(CurveProjectPoint, CurvesNotInBezierFormAreRefused)
{
  CurvePtr curve = TwoHumps();
  Vector3D const q(1, 1, 0);
  // A record that looks used, put into the output list before each call to show what the call does
  // with old content.
  IsectProjPoint filled;
  filled.end1.entity = curve.get();
  filled.distance = 1.0;

  // The three searches have different signatures. Lambdas without captures convert to one function
  // pointer type, which lets a single loop run them all.
  struct Case
  {
    char const* text;
    Error (*run)(BSplineCurve const*, Vector3D const&, Array<IsectProjPoint>*);
  } const cases[] = {
    {"INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  B-Spline curve not supported!\n",
     [](BSplineCurve const* c, Vector3D const& p, Array<IsectProjPoint>* out) {
       IsectProjPoint result;
       // A value that is neither a plausible answer nor the reset -1, so the check below shows
       // that the refused call reset the record.
       result.distance = 7.0;
       Error const e = CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(c, p, nullptr, nullptr, &result);
       out->Append(result);
       return e;
     }},
    {"INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordLocalExtremeDistances:  B-Spline curve not "
     "supported!\n",
     [](BSplineCurve const* c, Vector3D const& p, Array<IsectProjPoint>* out) {
       return CurveProjectPoint::BezCurve_Compute_CoordLocalExtremeDistances(c, p, out);
     }},
    {"INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordLocalTangencies:  B-Spline curve not supported!\n",
     [](BSplineCurve const* c, Vector3D const& p, Array<IsectProjPoint>* out) {
       return CurveProjectPoint::BezCurve_Compute_CoordLocalTangencies(c, p, Vector3D(0, 0, 1), out);
     }},
  };
  for (std::size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
  {
    RecordingErrorHandler log;
    Array<IsectProjPoint> out;
    out.Append(filled);
    EXPECT_EQ(cases[k].run(curve.get(), q, &out), Error::Invalid_entity) << cases[k].text;
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{cases[k].text});
    // The first search writes to a record of its own, which the lambda appends behind the old one,
    // hence two entries. The other two get the list itself and have to leave it empty.
    if (k == 0)
    {
      // The core search leaves its result reset.
      ASSERT_EQ(out.Size(), 2);
      Expect_Empty(static_cast<Array<IsectProjPoint> const&>(out)[1], cases[k].text);
    }
    else
      EXPECT_EQ(out.Size(), 0) << cases[k].text;
  }
}

TEST(CurveProjectPoint, MatchesDenseSamplingOnMultiPieceCurves)
{
  struct Case
  {
    char const* what;
    CurvePtr curve;
  };
  std::vector<Case> cases;
  cases.push_back({"three cubic Bezier pieces", ThreePieces()});
  cases.push_back({"standard-form cubic", TwoHumps()});
  cases.push_back({"standard-form quartic, uneven knots", Wavy()});
  cases.push_back({"rational circle", CurvePtr(RQTest::NewCircle())});
  // The fixed seed gives the same query points on each run of a build, so a failing point can be
  // found again by its number.
  std::mt19937 random(104);
  for (Case const& c : cases)
  {
    IntervalVector3D box;
    c.curve->Inquire_ExtentBox(box);
    Interval limits;
    c.curve->Inquire_Limits(limits);
    for (int k = 0; k < 20; ++k)
    {
      // The box is widened by 1 on each side, so the points fall inside it, where several pieces
      // compete, as well as outside.
      Vector3D q;
      for (int axis = 0; axis < 3; ++axis)
        q[axis] = std::uniform_real_distribution<double>(box[axis].Min() - 1, box[axis].Max() + 1)(random);
      std::string const what = std::string(c.what) + ", point " + std::to_string(k);
      IsectProjPoint result;
      // Called on the curve and not on the Bezier search, because this entry also accepts the
      // standard-form curves that the Bezier search refuses.
      ASSERT_EQ(c.curve->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors) << what;
      Expect_Record(result, c.curve.get(), q, what);
      Reference const expected = Nearest_BySampling(c.curve.get(), q, limits.Min(), limits.Max());
      // The distance is compared and the parameter is not: two places on a curve can be nearly as
      // close to the point, and the search and the sampling may then choose different ones.
      EXPECT_NEAR(result.distance, expected.distance, Tolerance::SamePoint_) << what;
      EXPECT_GE(result.end1.s[0], limits.Min()) << what;
      EXPECT_LE(result.end1.s[0], limits.Max()) << what;
    }
  }
}

TEST(CurveProjectPoint, RangeRestrictedSearch)
{
  CurvePtr curve = TwoHumps();
  Vector3D const q(2.5, 3, 0);
  IsectProjPoint global;
  ASSERT_EQ(curve->Compute_CoordMinimumDistance(q, nullptr, nullptr, &global), Error::No_errors);
  // The following cases need the global answer to lie outside the range 0.5 to 1. Otherwise a
  // search that ignored its range could pass them.
  ASSERT_LT(global.end1.s[0], 0.3) << "the higher first hump is the nearest";
  Reference const secondHump = Nearest_BySampling(curve.get(), q, 0.5, 1.0);
  // The second hump's minimum has to lie well inside its range, so that the first case tests an
  // interior minimum and not an end of the range.
  ASSERT_GT(secondHump.t, 0.6);
  ASSERT_LT(secondHump.t, 0.99);
  double const d1 = secondHump.distance;
  Interval const second(0.5, 1.0), rising(0.3, 0.45), wide(0, 1);

  struct Case
  {
    char const* what;
    Interval const* range;
    Interval const* window;
    bool found;
    bool stop;
    double t;        // the expected parameter (ignored when not found)
    double distance; // the expected distance (ignored when not found)
  };
  // The upper end of belowSecond lies halfway between the two humps' distances. The first hump
  // would fit in that window but is out of range, so finding nothing shows that the range is
  // applied. The lower end of nearEnough is 0.1 above the second hump's distance, so that minimum
  // counts as near enough.
  Interval const wideWindow(0, 100), belowSecond(0, 0.5 * (global.distance + d1)), nearEnough(d1 + 0.1, 100);
  double const dRising = DistanceAt(curve.get(), 0.3, q);
  Case const cases[] = {
    {"range without the global point: the interior minimum inside", &second, nullptr, true, false, secondHump.t, d1},
    {"range rising away from the point: its lower end", &rising, nullptr, true, false, 0.3, dRising},
    {"null range: the global answer", nullptr, nullptr, true, false, global.end1.s[0], global.distance},
    {"whole range given: the global answer", &wide, &wideWindow, true, false, global.end1.s[0], global.distance},
    {"window upper end below everything inside the range", &second, &belowSecond, false, true, 0, 0},
    {"near-enough end above the minimum inside the range", &second, &nearEnough, true, true, secondHump.t, d1},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    bool stop = !c.stop;
    // The flag is passed along with a window and left null without one, so the check below is
    // skipped for cases that have no window.
    ASSERT_EQ(CurveProjectPoint::Compute_CoordLimitedMinimumDistance(curve.get(), q, c.range, c.window,
                                                                     c.window ? &stop : nullptr, &result),
              Error::No_errors)
      << c.what;
    if (c.window)
    {
      EXPECT_EQ(stop, c.stop) << c.what;
    }
    if (!c.found)
    {
      Expect_Empty(result, c.what);
      continue;
    }
    Expect_Record(result, curve.get(), q, c.what);
    // The parameter tolerance is wide on purpose. Near a minimum the distance changes with the
    // square of the parameter error, so a reference found by comparing distances fixes t to about
    // 1e-8 at best, though its distance is accurate to rounding.
    EXPECT_NEAR(result.end1.s[0], c.t, 1e-7) << c.what;
    EXPECT_NEAR(result.distance, c.distance, Tolerance::SamePoint_) << c.what;
  }
}
