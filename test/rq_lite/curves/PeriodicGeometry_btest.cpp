// PeriodicGeometry: wrapping, closest parameters and shifts with their ties, period
// counts, and the one- and two-parameter overlaps.
#include "rq/curves/PeriodicGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::PeriodicGeometry;
using RQ::Vector2D;

// Pins the arithmetic of parameters that repeat with a period, where an Interval gives the period
// by its width. The one-parameter functions come first, as tables of cases, and then the forms for
// surfaces, which take a flag for u and one for v and treat each direction on its own. The
// expectations fix the choices at ties and ends: a wrapped value lies below the upper end, a
// parameter half a period from its target goes to the lower side, and touching intervals overlap.
// Overlaps are given as an inclusive range of period counts, with 1, 0 for none.
constexpr double TWO_PI = 6.283185307179586;

TEST(PeriodicGeometry, OneParameterTable)
{
  // The width of tiny is only 1e-10, too small to serve as a period: wrapping then returns the
  // parameter as it came (17.25 stays, though it is far outside) and the shift is 0.
  Interval const circle(0.0, TWO_PI), unit(0.0, 1.0), tiny(3.0, 3.0 + 1e-10);
  enum Operation { Wrap, Closest, Shift, Periods };
  struct Case
  {
    char const* what;
    Operation operation;
    Interval period;
    // The target is read only by Closest and Shift; the other rows carry 0.0 as a filler.
    double target, t;
    double expected;
  };
  // Closest results lie in [target - period/2, target + period/2), so 0.5 moves to -0.5 while -0.5
  // stays, and the Shift rows give the matching -1 and 0. Toward 10, 3.2 gains 7 periods, because
  // 10.2 is 0.2 away and 9.2 is 0.8 away. Period counts round halves upward, not away from zero:
  // 2.5 gives 3 but -2.5 gives -2.
  Case const cases[] = {
      {"wrap 2 pi", Wrap, circle, 0.0, TWO_PI, 0.0},
      {"wrap -0.1", Wrap, circle, 0.0, -0.1, TWO_PI - 0.1},
      {"wrap 4 pi + 1", Wrap, circle, 0.0, 2.0 * TWO_PI + 1.0, 1.0},
      {"wrap inside", Wrap, circle, 0.0, 2.5, 2.5},
      {"wrap with a tiny period", Wrap, tiny, 0.0, 17.25, 17.25},
      {"tie 0.5 toward 0", Closest, unit, 0.0, 0.5, -0.5},
      {"tie -0.5 stays", Closest, unit, 0.0, -0.5, -0.5},
      {"0.7 toward 0", Closest, unit, 0.0, 0.7, -0.3},
      {"0.3 stays", Closest, unit, 0.0, 0.3, 0.3},
      {"3.2 toward 10", Closest, unit, 10.0, 3.2, 10.2},
      {"shift of the tie 0.5", Shift, unit, 0.0, 0.5, -1.0},
      {"shift of the tie -0.5", Shift, unit, 0.0, -0.5, 0.0},
      {"shift with a tiny period", Shift, tiny, 0.0, 5.0, 0.0},
      {"2.5 periods", Periods, circle, 0.0, 2.5 * TWO_PI, 3.0},
      {"-2.5 periods", Periods, circle, 0.0, -2.5 * TWO_PI, -2.0},
      {"0.49 periods", Periods, unit, 0.0, 0.49, 0.0},
  };
  for (Case const& c : cases)
  {
    double got = 0.0;
    switch (c.operation)
    {
    case Wrap: got = PeriodicGeometry::Compute_WrappedPeriodicParameter(c.period, c.t); break;
    case Closest: got = PeriodicGeometry::Compute_ClosestPeriodicParameter(c.period, c.target, c.t); break;
    case Shift: got = PeriodicGeometry::Compute_PeriodicParameterShift(c.period, c.target, c.t); break;
    case Periods: got = PeriodicGeometry::Compute_NumPeriodsFromShift(c.period, c.t); break;
    }
    EXPECT_NEAR(got, c.expected, 1e-12) << c.what;
  }
  // The period is the width 2.5, whatever the start of the interval, so -3 periods are -7.5; these
  // values are exact in binary and need no tolerance.
  EXPECT_EQ(PeriodicGeometry::Compute_ShiftFromNumPeriods(Interval(1.0, 3.5), -3), -7.5);
}

TEST(PeriodicGeometry, OverlapTable)
{
  struct Case
  {
    char const* what;
    Interval period, a, b;
    bool overlap;
    // The counts k, both ends included, for which b moved by k periods meets a. With period 2, b =
    // [2.2, 2.8] meets a = [0, 1] only at k = -1, as [0.2, 0.8].
    int low, high;
  };
  Case const cases[] = {
      {"one period below only", Interval(0, 2), Interval(0, 1), Interval(2.2, 2.8), true, -1, -1},
      {"no shift meets", Interval(0, 2), Interval(0, 0.1), Interval(0.5, 0.6), false, 1, 0},
      {"unshifted and touching", Interval(0, 2), Interval(0, 1), Interval(1, 1.5), true, 0, 0},
      {"several shifts", Interval(0, 1), Interval(0, 3), Interval(0.2, 0.4), true, 0, 2},
      {"only shifts above", Interval(0, 1), Interval(5, 6), Interval(0.2, 0.4), true, 5, 5},
      {"below and at zero", Interval(0, 1), Interval(-2, 0.3), Interval(0.2, 0.4), true, -2, 0},
      {"several shifts below only", Interval(0, 1), Interval(-3, -1.5), Interval(0.2, 0.4), true, -3, -2},
      {"several shifts above only", Interval(0, 1), Interval(2.5, 4.3), Interval(0.2, 0.4), true, 3, 4},
  };
  for (Case const& c : cases)
  {
    // No row expects a 7, so a bound that the call leaves unwritten fails the comparison.
    int range[2] = {7, 7};
    EXPECT_EQ(PeriodicGeometry::Compute_PeriodicOverlap(c.period, c.a, c.b, range), c.overlap) << c.what;
    EXPECT_EQ(range[0], c.low) << c.what;
    EXPECT_EQ(range[1], c.high) << c.what;
  }
}

TEST(PeriodicGeometry, SurfaceFormsLeaveDirectionsThatAreNotPeriodicAlone)
{
  IntervalVector2D const periods(Interval(0.0, 1.0), Interval(0.0, 2.0));
  Vector2D out;
  // Wrap: u periodic only.
  EXPECT_TRUE(PeriodicGeometry::Compute_WrappedPeriodicSurfaceParameter(periods, true, false,
                                                                        Vector2D(1.25, 7.0), out));
  EXPECT_DOUBLE_EQ(out.U(), 0.25);
  EXPECT_EQ(out.V(), 7.0);
  // Both parameters are already inside their periods, so nothing moves and the answer is false.
  EXPECT_FALSE(PeriodicGeometry::Compute_WrappedPeriodicSurfaceParameter(periods, true, true,
                                                                         Vector2D(0.5, 1.0), out));
  double const nan = std::numeric_limits<double>::quiet_NaN();
  // With neither direction periodic nothing is wrapped, yet a NaN gives true, as a comparison of
  // the result with the input does, since NaN differs from itself. An early return of false for
  // two cleared flags would change this.
  EXPECT_TRUE(PeriodicGeometry::Compute_WrappedPeriodicSurfaceParameter(periods, false, false,
                                                                        Vector2D(nan, 1.0), out));

  // Closest and shift: v periodic only.
  EXPECT_TRUE(PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(
      periods, false, true, Vector2D(0.0, 0.0), Vector2D(5.0, 3.5), out));
  EXPECT_EQ(out.U(), 5.0);
  EXPECT_DOUBLE_EQ(out.V(), -0.5);
  EXPECT_TRUE(PeriodicGeometry::Compute_PeriodicSurfaceParameterShift(
      periods, false, true, Vector2D(0.0, 0.0), Vector2D(5.0, 3.5), out));
  // A shift is an amount to add, so the direction that is not periodic gets 0 here, where the
  // closest parameter above kept its 5. In v, -4 is two periods of 2 and takes 3.5 to -0.5.
  EXPECT_EQ(out.U(), 0.0);
  EXPECT_DOUBLE_EQ(out.V(), -4.0);
  // 0.5 is within half a period (1) of the target, so there is no shift to report.
  EXPECT_FALSE(PeriodicGeometry::Compute_PeriodicSurfaceParameterShift(
      periods, false, true, Vector2D(0.0, 0.0), Vector2D(5.0, 0.5), out));

  // Counts and shifts from counts.
  int counts[2] = {9, 9};
  PeriodicGeometry::Compute_SurfaceNumPeriodsFromShift(periods, true, false, Vector2D(2.5, 4.0), counts);
  EXPECT_EQ(counts[0], 3);
  // A v shift of 4 would be two periods, but the cleared flag makes the count 0.
  EXPECT_EQ(counts[1], 0);
  int const given[2] = {-2, 3};
  Vector2D const shift = PeriodicGeometry::Compute_SurfaceShiftFromNumPeriods(periods, true, true, given);
  EXPECT_EQ(shift.U(), -2.0);
  EXPECT_EQ(shift.V(), 6.0);
  // The given count of -2 is ignored in a direction that is not periodic.
  EXPECT_EQ(PeriodicGeometry::Compute_SurfaceShiftFromNumPeriods(periods, false, true, given).U(), 0.0);
}

TEST(PeriodicGeometry, SurfaceOverlap)
{
  IntervalVector2D const periods(Interval(0.0, 2.0), Interval(0.0, 2.0));
  // The first index is the direction, u then v; the second is the low and high count.
  int range[2][2] = {{7, 7}, {7, 7}};
  // u not periodic and disjoint: false at once, v never looked at.
  EXPECT_FALSE(PeriodicGeometry::Compute_PeriodicSurfaceOverlap(
      periods, false, true, IntervalVector2D(0, 1, 0, 1), IntervalVector2D(2, 3, 0, 1), range));
  EXPECT_EQ(range[0][0], 1);
  EXPECT_EQ(range[0][1], 0);
  EXPECT_EQ(range[1][0], 1);
  EXPECT_EQ(range[1][1], 0);

  // u plain and meeting, v periodic one period below.
  EXPECT_TRUE(PeriodicGeometry::Compute_PeriodicSurfaceOverlap(
      periods, false, true, IntervalVector2D(0, 1, 0, 1), IntervalVector2D(0.5, 3, 2.2, 2.8), range));
  // A plain direction that meets can only do so unshifted, hence the range 0, 0.
  EXPECT_EQ(range[0][0], 0);
  EXPECT_EQ(range[0][1], 0);
  EXPECT_EQ(range[1][0], -1);
  EXPECT_EQ(range[1][1], -1);

  // u periodic without overlap: false, v row untouched.
  EXPECT_FALSE(PeriodicGeometry::Compute_PeriodicSurfaceOverlap(
      periods, true, true, IntervalVector2D(0, 0.1, 0, 1), IntervalVector2D(0.5, 0.6, 0, 1), range));
  EXPECT_EQ(range[0][0], 1);
  EXPECT_EQ(range[0][1], 0);
  // The query before left -1, -1 in this row, so 1, 0 here shows that a failure in u also leaves
  // the empty range in v.
  EXPECT_EQ(range[1][0], 1);
  EXPECT_EQ(range[1][1], 0);
}

} // namespace
