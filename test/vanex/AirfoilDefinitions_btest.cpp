// Airfoil definitions: the circle, the two tables and the mirrored Clark section, the
// NACA section and its round trailing edge, the point-wise thickness distribution with
// its bookkeeping, and the default camber line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/AirfoilDefinitions.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;

namespace
{

TEST(Airfoils, CircleOfThreePointsPerHalf)
{
  // The 9.0 preset matches no expected coordinate, so an element the routine failed to write would
  // show up.
  std::vector<float> x(5, 9.0f), y(5, 9.0f);
  // The count goes in as points per half and comes back as the total. The halves share the
  // leading-edge point, so 3 becomes 2 * 3 - 1 = 5.
  int k = 3;
  circle_airfoil(x, y, k);
  EXPECT_EQ(k, 5);
  // The outline starts at the trailing edge x = 1, runs over the upper half to x = 0 and returns
  // along the lower half to x = 1.
  EXPECT_EQ(x, (std::vector<float>{1, 0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(y, (std::vector<float>{0, 0.5f, 0, -0.5f, 0}));
}

TEST(Airfoils, CircleOutlineLiesOnTheCircle)
{
  std::vector<float> x(241), y(241);
  int k = 121;
  circle_airfoil(x, y, k);
  ASSERT_EQ(k, 241);
  for (int i = 0; i < k; i++)
  {
    float dx = x[static_cast<std::size_t>(i)] - 0.5f, dy = y[static_cast<std::size_t>(i)];
    EXPECT_NEAR(dx * dx + dy * dy, 0.25f, 1e-6f) << i + 1;
    // Index 120 is the shared leading-edge point, counted here with the upper half; the lower half
    // starts at index 121. The messages print the one-based station.
    if (i <= 120)
      EXPECT_GE(dy, 0.0f) << i + 1;
    else
      EXPECT_LE(dy, 0.0f) << i + 1;
  }
}

// Expected values for one tabulated section: its first point, y at the one-based point 100 (index
// 99, the leading edge), and the extremes of y.
struct TableCase
{
  const char* name;
  // Wrapping the routines in one function type lets a single loop run the three of them.
  std::function<void(Reals, Reals, int&)> make;
  float x1, y1, y100, ymax, ymin;
};

TEST(Airfoils, TablesHaveTheirLayoutAndFixedPoints)
{
  // The negclark row is the clark row with y negated, so the extremes also trade places: clark's
  // maximum 0.093169 becomes the minimum -0.093169.
  const std::vector<TableCase> cases = {
    {"s809m", s809m_airfoil, 0.995f, 0.00618f, -0.00002f, 0.10183f, -0.10815f},
    {"clark", clark_airfoil, 0.98552f, 0.001743f, 0.00047f, 0.093169f, -0.028374f},
    {"negclark", negclark_airfoil, 0.98552f, -0.001743f, -0.00047f, 0.028374f, -0.093169f},
  };
  for (const TableCase& c : cases)
  {
    // The arrays are longer than the 199 table points, so index 199 still holds the preset and
    // shows where writing stopped.
    std::vector<float> x(241, 9.0f), y(241, 9.0f);
    int n = 0;
    c.make(x, y, n);
    // This has to be fatal, because the checks below index the table on the assumption of 199
    // points.
    ASSERT_EQ(n, 199) << c.name;
    EXPECT_EQ(x[0], c.x1) << c.name;
    EXPECT_EQ(y[0], c.y1) << c.name;
    // The outline is closed: the last point repeats the first exactly.
    EXPECT_EQ(x[198], x[0]) << c.name;
    EXPECT_EQ(y[198], y[0]) << c.name;
    EXPECT_EQ(x[99], 0.0f) << c.name;
    EXPECT_EQ(y[99], c.y100) << c.name;
    // The range ends at 199 because the 9.0 presets behind the table would otherwise win the
    // maximum.
    EXPECT_EQ(*std::max_element(y.begin(), y.begin() + 199), c.ymax) << c.name;
    EXPECT_EQ(*std::min_element(y.begin(), y.begin() + 199), c.ymin) << c.name;
    EXPECT_EQ(x[199], 9.0f) << c.name; // nothing past the table
  }
}

TEST(Airfoils, TableStations)
{
  std::vector<float> x(199), y(199);
  int n = 0;
  s809m_airfoil(x, y, n);
  EXPECT_EQ(x[1], 0.992f);
  EXPECT_EQ(x[97], 0.02f);
  // The upper and lower stations mirror each other about index 99: k = 1 compares 98 with 100, k =
  // 99 compares 0 with 198.
  for (int k = 1; k < 100; k++)
    EXPECT_EQ(x[static_cast<std::size_t>(99 - k)], x[static_cast<std::size_t>(99 + k)]) << k;
  clark_airfoil(x, y, n);
  // Unlike s809m, the clark stations are not mirrored: the second point and the last but one
  // differ in x.
  EXPECT_EQ(x[1], 0.98538f);
  EXPECT_EQ(x[197], 0.98533f);
  // The flat lower surface rises with slope 0.035 from x = 0.33 to x = 0.91.
  int flat = 0;
  // The walk starts at the leading edge, index 99, and stops at 197 so that b never passes the
  // last point, 198.
  for (int i = 99; i < 198; i++)
  {
    std::size_t a = static_cast<std::size_t>(i), b = a + 1;
    // A segment counts only if both of its ends lie within the straight stretch.
    if (x[a] < 0.33f || x[b] > 0.91f)
      continue;
    EXPECT_NEAR((y[b] - y[a]) / (x[b] - x[a]), 0.035f, 2e-4f) << x[a];
    flat++;
  }
  // Without this the test would also pass if the range filter had skipped every segment.
  EXPECT_GT(flat, 20);
}

// Stations 0, 0.1, ..., 1; the four surface arrays preset to a sentinel.
struct Naca
{
  std::vector<float> x, xl, yl, xu, yu;
  // Members are initialised in declaration order, so xl must stay declared ahead of yl, xu and yu,
  // which are copied from it. The stations are added in the body, before naca_airfoil reads them.
  explicit Naca(int number) : xl(11, 7.0f), yl(xl), xu(xl), yu(xl)
  {
    for (int i = 0; i <= 10; i++)
      x.push_back(static_cast<float>(i) / 10.0f);
    naca_airfoil(number, xl, yl, xu, yu, 11, x);
  }
};

TEST(Airfoils, Naca0012IsSymmetric)
{
  // The capture has to exist before the section is built, because the Naca constructor already
  // triggers the console line.
  CapturedConsole console;
  Naca s(12);
  EXPECT_EQ(console.str(), " Using NACA airfoil subroutine\n");
  EXPECT_EQ(s.xl[0], 7.0f); // station 1 is not written
  EXPECT_EQ(s.yu[0], 7.0f);
  for (std::size_t i = 1; i <= 10; i++)
  {
    EXPECT_EQ(s.xl[i], s.x[i]);
    EXPECT_EQ(s.xu[i], s.x[i]);
    // Without camber the two surfaces are exact negatives of each other, so no tolerance is
    // needed.
    EXPECT_EQ(s.yu[i], -s.yl[i]);
  }
  EXPECT_NEAR(s.yu[3], 0.060025f, 1e-5f); // half of 12 % near the thickest station
  EXPECT_NEAR(s.yu[10], 0.00126f, 1e-5f); // open trailing edge of the four-digit series
}

TEST(Airfoils, Naca2412HasItsMaximumCamberAtFortyPercent)
{
  CapturedConsole console;
  Naca s(2412);
  // The list starts at station index 1, so camber[k] belongs to x = (k + 1) / 10 and camber[3] is
  // the 40 % station.
  std::vector<float> camber;
  for (std::size_t i = 1; i <= 10; i++)
    camber.push_back((s.yu[i] + s.yl[i]) / 2.0f);
  EXPECT_NEAR(camber[3], 0.02f, 2e-8f);
  for (std::size_t k = 0; k < camber.size(); k++)
    if (k != 3)
    {
      EXPECT_LT(camber[k], camber[3]) << k;
    }
  // Thickness is laid off normal to the camber line. Ahead of the crest, at x = 0.2, that moves
  // the upper point forward; behind it, at x = 0.8, backward.
  EXPECT_LT(s.xu[2], s.x[2]); // the upper surface leans forward where the camber rises
  EXPECT_GT(s.xu[8], s.x[8]);
}

TEST(Airfoils, NacaNumberOutsideTheSeriesStops)
{
  // Zero, a negative number and the first value above 9999 cover both ends of the accepted range.
  for (int number : {0, -12, 10000})
  {
    std::vector<float> x = {0, 1}, xl(2), yl(2), xu(2), yu(2);
    // The announcement comes before the range check, so the console holds both lines while the
    // stop message holds only the second.
    expect_stop([&] { naca_airfoil(number, xl, yl, xu, yu, 2, x); },
                " Using NACA airfoil subroutine\n NACA airfoil number outside 1..9999: " + std::to_string(number) + "\n",
                "NACA airfoil number outside 1..9999: " + std::to_string(number));
  }
}

TEST(Airfoils, RoundTrailingEdgeOfASymmetricSection)
{
  CapturedConsole console;
  Naca s(12);
  // naca_airfoil leaves index 0 at the 7.0 preset, so the leading edge is filled in by hand before
  // the rounding gets the arrays.
  s.xl[0] = s.xu[0] = s.yl[0] = s.yu[0] = 0.0f;
  float r_expected = 0;
  {
    // The circle through the last point, centred on the chord where the normals meet.
    double slope = (s.yu[10] - s.yu[9]) / (s.xu[10] - s.xu[9]);
    // The normal at (x, y) to a line of that slope meets the chord at x + y * slope. The slope is
    // negative here, so the centre lies ahead of the last point.
    double xc = s.xu[10] + s.yu[10] * slope;
    r_expected = static_cast<float>(std::hypot(s.xu[10] - xc, s.yu[10]));
  }
  naca_te_rounding(s.xl, s.yl, s.xu, s.yu, 11);
  // The open end of half-height 0.00126 is closed: both surfaces now finish in the same point on
  // the chord.
  EXPECT_EQ(s.xu[10], 1.0f);
  EXPECT_EQ(s.yu[10], 0.0f);
  EXPECT_EQ(s.xl[10], 1.0f);
  EXPECT_EQ(s.yl[10], 0.0f);
  // Indices 6 to 9 hold the four arc points of each surface, which must mirror each other and keep
  // a positive height.
  for (std::size_t i = 6; i <= 9; i++)
  {
    EXPECT_EQ(s.xu[i], s.xl[i]);
    EXPECT_EQ(s.yu[i], -s.yl[i]);
    EXPECT_GT(s.yu[i], 0.0f);
  }
  for (std::size_t i = 1; i <= 10; i++)
    EXPECT_LE(s.xu[i], 1.0f);
  std::string text = console.str();
  // The radius line must directly follow the first line, the one printed by naca_airfoil.
  EXPECT_EQ(text.find(" radius: "), text.find('\n') + 1);
  EXPECT_NE(text.find("|xmean,ymean\n"), std::string::npos);
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(lines, 8u); // the NACA line, radius, mean, four arc points, the end point
  // The offset 9 is the length of " radius: "; stof then reads up to the end of the number.
  float r = std::stof(text.substr(text.find(" radius: ") + 9));
  EXPECT_NEAR(r, r_expected, 1e-6f);
}

struct Thickness
{
  float lethk, tethk, tmax, umax, multiplier;
};

// The outputs of one thickness_distribution call. The -1 presets make an output that was not
// written differ from 0, which the tests read as "not on this side".
struct Call
{
  float y = 0, past = -1, u_short = -1;
  int i_short = -1, i_long = -1;
};

// The state is passed by reference because it carries over from one construction point to the
// next; the other outputs start fresh in each call.
Call thickness_at(const Thickness& t, float u, int i, int& state)
{
  Call c;
  thickness_distribution(i, u, c.y, t.lethk, t.tethk, t.tmax, t.umax, 2.5f, 1.0f, t.multiplier, c.past, c.u_short,
                         c.i_short, state, c.i_long);
  return c;
}

// The u where a bookkeeping output switches, by bisection between a and b.
float switch_point(const Thickness& t, float a, float b, const std::function<bool(const Call&)>& side)
{
  // A local state keeps the search from disturbing the caller's bookkeeping.
  int state = 0;
  bool at_a = side(thickness_at(t, a, 1, state));
  // Sixty halvings are more than float can resolve, so the interval shrinks to neighbouring
  // values.
  for (int k = 0; k < 60; k++)
  {
    // The end that agrees with the midpoint is moved, so a stays on its original side. This finds
    // the joint only if the output switches once between a and b.
    float m = (a + b) / 2;
    (side(thickness_at(t, m, 1, state)) == at_a ? a : b) = m;
  }
  return (a + b) / 2;
}

TEST(Airfoils, ThicknessDistributionEndsAndJoints)
{
  // The maximum lies ahead of, at and behind mid-chord, so both choices of long side occur. The
  // last case also scales the crest: 1.2 * 0.08 / 2 = 0.048.
  const std::vector<Thickness> cases = {
    {0.02f, 0.01f, 0.12f, 0.3f, 0.0f},
    {0.02f, 0.01f, 0.12f, 0.5f, 0.0f},
    {0.03f, 0.005f, 0.08f, 0.7f, 0.2f},
  };
  for (const Thickness& t : cases)
  {
    int state = 0;
    Call start = thickness_at(t, 0.0f, 1, state);
    EXPECT_EQ(start.y, 0.0f);
    EXPECT_EQ(state, 10);
    EXPECT_EQ(start.u_short, 100.0f);
    EXPECT_EQ(thickness_at(t, 1.0f, 121, state).y, 0.0f);

    // The long side is the leading-edge side from umax = 0.5 upwards, otherwise the trailing-edge
    // side.
    bool le_long = t.umax >= 0.5f;
    auto on_long = [](const Call& c) { return c.i_long != 0; };
    // Where the long side starts (D = 0 or D = 1 at its outer end) and where it meets
    // the maximum (D = umax).
    float outer = le_long ? switch_point(t, 0.0f, 0.3f, on_long) : switch_point(t, 0.7f, 1.0f, on_long);
    // The bounds 0.05 and 0.95 lie inside both end caps, so the switch at the maximum is the only
    // one in the interval.
    float crest = switch_point(t, 0.05f, 0.95f, on_long);
    // The thicknesses are full heights and y is measured from the camber line, hence the half.
    float h_outer = (le_long ? t.lethk : t.tethk) / 2;
    EXPECT_NEAR(thickness_at(t, outer, 1, state).y, h_outer, 2e-5f) << t.umax;
    EXPECT_NEAR(thickness_at(t, crest, 1, state).y, (1 + t.multiplier) * t.tmax / 2, 1e-6f) << t.umax;
    // A fine sweep confirms that nothing rises above the crest.
    float highest = 0;
    for (int i = 0; i <= 2000; i++)
      highest = std::max(highest, thickness_at(t, static_cast<float>(i) / 2000.0f, 1, state).y);
    EXPECT_NEAR(highest, (1 + t.multiplier) * t.tmax / 2, 1e-6f) << t.umax;
  }
}

TEST(Airfoils, ThicknessBookkeepingOverTheConstructionPoints)
{
  for (float umax : {0.5f, 0.3f})
  {
    Thickness t{0.02f, 0.01f, 0.12f, umax, 0.0f};
    int state = 0, first_short = 0, long_points = 0, short_points = 0;
    Call first;
    // The points must be taken in ascending order with one shared state, which ends at 20.
    for (int i = 1; i <= 121; i++)
    {
      float u = static_cast<float>(i - 1) / 120.0f;
      Call c = thickness_at(t, u, i, state);
      if (c.i_long != 0)
      {
        EXPECT_EQ(c.i_long, i);
        EXPECT_EQ(c.i_short, 0);
        long_points++;
      }
      // A non-zero i_short marks only the first point on the short side; later ones report 0.
      if (c.i_short != 0)
      {
        EXPECT_EQ(first_short, 0) << "one first short-side point";
        first_short = i;
        first = c;
      }
      // The caps also report zero for both indices. They join the sides at heights 0.01 and 0.005,
      // so the limit 0.02 keeps them out of the count.
      if (c.i_long == 0 && c.i_short == 0 && c.y > 0.02f)
        short_points++;
    }
    EXPECT_EQ(state, 20);
    ASSERT_GT(first_short, 1);
    EXPECT_EQ(first.u_short, static_cast<float>(first_short - 1) / 120.0f);
    EXPECT_GE(first.past, 0.0f);
    // The distance cannot exceed the length of the shorter side, 0.5 or 0.3 here.
    EXPECT_LE(first.past, std::min(umax, 1 - umax));
    // With the maximum at mid-chord the leading-edge side is the long side and the
    // short side starts past the maximum; with the maximum ahead of mid-chord the short
    // side is the leading-edge side, reached right after the leading-edge cap.
    if (umax == 0.5f)
    {
      // Point 61 sits at u = 60 / 120 = 0.5, and the bounds bracket it.
      EXPECT_GT(first_short, 55);
      EXPECT_LT(first_short, 70);
      EXPECT_LT(first.past, 0.02f);
    }
    else
    {
      EXPECT_LT(first_short, 10);
    }
    EXPECT_GT(long_points, 40);
    EXPECT_GT(short_points, 10);
  }
}

TEST(Airfoils, DefaultCamberLineIsSmoothAtBothJoints)
{
  // The pairs cover opposite signs, equal signs and a flat line.
  const std::vector<std::pair<float, float>> slopes = {{0.5f, -0.8f}, {-0.3f, 0.2f}, {1.2f, 0.9f}, {0.0f, 0.0f}};
  const float q = 0.1f, r = 0.05f;
  for (const auto& sl : slopes)
  {
    float s1 = sl.first, s2 = sl.second;
    float c = 0, m = 0;
    sect1_camber(0.0f, c, m, s1, s2, q, r);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(m, s1);
    sect1_camber(1.0f, c, m, s1, s2, q, r);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(m, s2);
    // The end pieces have lengths q and r along their slopes, and the cosine projects them onto
    // the chord. With zero slopes the joints are at 0.1 and 0.95.
    float x1 = q * std::cos(std::atan(s1)), x2 = 1.0f - r * std::cos(std::atan(s2));
    for (float joint : {x1, x2})
    {
      float cb = 0, mb = 0, ca = 0, ma = 0;
      sect1_camber(joint, cb, mb, s1, s2, q, r);
      // The next float towards mid-chord lies on the middle piece, so the two calls straddle the
      // joint.
      sect1_camber(std::nextafter(joint, joint == x1 ? 1.0f : 0.0f), ca, ma, s1, s2, q, r);
      EXPECT_NEAR(ca, cb, 1e-6f) << s1 << " " << s2 << " at " << joint;
      EXPECT_NEAR(ma, mb, 2e-5f) << s1 << " " << s2 << " at " << joint;
    }
  }
}

} // namespace
