// The two layers of the background line: curvemesh (the surfaces split at the leading
// edge for odd and even ile, the sizes, the stretches, the imax rule) and
// bgline_curvature (the jmax rule, the single- and two-piece lines, the stops).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GeneratorConsole.h"
#include "GridSections.h"
#include "InputFiles.h"
#include "vanex/BladeGrid.h"
#include "vanex/GeneratorStop.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::closed_section;
using vanex_test::even_stations;
using vanex_test::has_line;
using vanex_test::ScratchDirectory;
using vanex_test::TestSection;

namespace
{

using Points = std::vector<std::pair<double, double>>;

// The points of a developer curve file after its two "skip" records.
Points curve_file(const std::string& text)
{
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  // A mismatch is recorded but does not end the helper, so the points are still read.
  EXPECT_EQ(line, " skip");
  std::getline(in, line);
  EXPECT_EQ(line, " skip");
  // Reading ends at the first thing that is not a number, so callers compare the number of points
  // to notice a short list.
  Points p;
  double a = 0, b = 0;
  while (in >> a >> b) p.emplace_back(a, b);
  return p;
}

// Builds a section around a straight mean line. The sine term vanishes at m = 0 and m = chord, so
// the surfaces meet at both ends.
TestSection cambered(int ile, double chord, double slope)
{
  return closed_section(
      even_stations(ile, chord), [slope](double m) { return slope * m; },
      [chord](double m) { return 0.02 * std::sin(M_PI * m / chord); });
}

TEST(CurveMesh, SurfacesForOddAndEvenLeadingEdge)
{
  struct Case
  {
    int ile;
    std::vector<int> bottom, top;  // section points of the two curves
  };
  // The curves take every second section point from the leading edge, three per side, and the
  // bottom list closes on point 1. For ile 5 the top runs 5, 3, 1; for ile 6 it runs 6, 4, 2.
  const Case cases[] = {{5, {5, 7, 1}, {5, 3, 1}}, {6, {6, 8, 1}, {6, 4, 2}}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.ile);
    ScratchDirectory dir;
    TestSection s = cambered(c.ile, 1.0, 0.3);
    int imax = 0, jmax = 0;
    CapturedConsole console;
    // The trailing blanks of the section name must not reach the file names, which are read back
    // below as "botcurve.s1" and so on.
    curvemesh(imax, jmax, s.x, s.y, s.ile, s.np, true, 0.5, 0.25, 1.0, 0.15, "s1  ");
    for (auto [file, points] : {std::make_pair("botcurve.s1", c.bottom), std::make_pair("topcurve.s1", c.top)})
    {
      Points p = curve_file(dir.read(file));
      ASSERT_EQ(p.size(), points.size());
      for (std::size_t k = 0; k < p.size(); k++)
      {
        // The section numbers are one-based, hence the - 1. The files hold m' with the 0.25 passed
        // to curvemesh subtracted, while theta is written unshifted.
        EXPECT_DOUBLE_EQ(p[k].first, s.x[points[k] - 1] - 0.25);
        EXPECT_DOUBLE_EQ(p[k].second, s.y[points[k] - 1]);
      }
    }
    for (const char* file : {"uniformbotcurve.s1", "uniformtopcurve.s1", "uni_meanline.s1"})
      EXPECT_EQ(curve_file(dir.read(file)).size(), 3u) << file;
    EXPECT_TRUE(has_line(console.str(), " half np_side for curvemesh: 3"));
    EXPECT_TRUE(has_line(console.str(), " Bottom curve: xmean, y"));
    EXPECT_TRUE(has_line(console.str(), " Uniform meanline: xmean, ymean"));
  }
}

TEST(CurveMesh, SizesAndStretches)
{
  // theta_extent 0.15 of lref 1: K = 1, jmax = 5, j1 = 2; a zero-thickness line of slope
  // 0.2, so that the mean line is 0.01 + 0.2 m'.
  TestSection s = closed_section(
      even_stations(9, 1.0), [](double m) { return 0.01 + 0.2 * m; }, [](double) { return 0.0; });
  int imax = 0, jmax = 0;
  CapturedConsole console;
  curvemesh(imax, jmax, s.x, s.y, s.ile, s.np, false, 0, 0, 1.0, 0.15, "s");
  EXPECT_EQ(jmax, 5);
  EXPECT_TRUE(has_line(console.str(), " imax x jmax begin: 21 5"));
  EXPECT_TRUE(has_line(console.str(), " np_side,j1,j2 : 5 2 3"));
  // The sum is 2 + 5 + 4 * 2 = 15, with a downstream stretch of four times j1. The final imax is
  // 13, so the two are checked separately.
  EXPECT_TRUE(has_line(console.str(), " j1 + np_side + (dwnstrm*j1) 15"));
  EXPECT_TRUE(has_line(console.str(), " imax x jmax final: 13 x 5"));
  EXPECT_EQ(imax, 13);
  // The line is handed over through the shared grid state, so it must be read after the call and
  // before another one replaces it.
  const GridState& g = grid_state();
  // The step is the float 0.025 widened to double. It differs from the double 0.025 by about
  // 4e-10, far more than the tolerance of 1e-15.
  const double h = static_cast<double>(0.025f);
  // Two points upstream, the five of the mean line, and the first two downstream.
  const double m[] = {-2 * h, -h, 0, 0.25, 0.5, 0.75, 1, 1 + h, 1 + 2 * h};
  for (int l = 1; l <= 9; l++)
  {
    SCOPED_TRACE(l);
    EXPECT_NEAR(g.bgline_m[l - 1], m[l - 1], 1e-15);
    // Theta is held constant on the stretches: 0.01 up to the leading edge and 0.01 + 0.2 * 1 =
    // 0.21 from the trailing edge on.
    EXPECT_NEAR(g.bgline_theta[l - 1], l <= 3 ? 0.01 : l >= 7 ? 0.21 : 0.01 + 0.2 * m[l - 1], 1e-15);
  }
}

TEST(CurveMesh, ImaxRule)
{
  // theta_extent below lref/10: jmax 1 and a line of np_side points.
  for (int np_side : {44, 45, 46, 47})
  {
    SCOPED_TRACE(np_side);
    // Taking every second point of a side turns ile = 2 * np_side - 1 into np_side points, so 87
    // gives 44.
    TestSection s = cambered(2 * np_side - 1, 1.0, 0.1);
    int imax = 0, jmax = 0;
    CapturedConsole console;
    curvemesh(imax, jmax, s.x, s.y, s.ile, s.np, false, 0, 0, 1.0, 0.09, "s");
    EXPECT_EQ(jmax, 1);
    EXPECT_EQ(imax, 45);
    EXPECT_TRUE(has_line(console.str(), " imax x jmax final: 45 x 1"));
    const GridState& g = grid_state();
    // The line may hold more points than imax: with 46 or 47 on the side, the 45th point lies
    // ahead of the trailing edge, for example at 44 / 46.
    ASSERT_GE(g.bgline_m.size(), 45u);
    // The 45th point: past the trailing edge by one step when the line holds 44 points.
    EXPECT_NEAR(g.bgline_m[44], np_side == 44 ? 1 + static_cast<double>(0.025f) : 1.0 * 44 / (np_side - 1), 1e-14);
  }
}

TEST(CurveMesh, StopsWithOnePointASide)
{
  // A single point gives np_side 1, which leaves no interval to work with.
  std::vector<double> x = {0}, y = {0};
  int imax = 0, jmax = 0;
  vanex_test::expect_stop([&] { curvemesh(imax, jmax, x, y, 1, 1, false, 0, 0, 1, 1, "s"); },
                          " half np_side for curvemesh: 1\n"
                          " curvemesh: fewer than 2 points on a side of the section, np_side: 1\n",
                          "curvemesh: fewer than 2 points on a side of the section, np_side: 1");
}

TEST(BackgroundSizing, JmaxRule)
{
  // With cells of 0.04, extents of 20.3 and 21.7 cells both lead to the same odd jmax, 21, split
  // into 10 and 11.
  for (double ratio : {20.3, 21.7})
  {
    SCOPED_TRACE(ratio);
    TestSection s = cambered(21, 1.01, -0.1);
    int imax = 0, jmax = 0;
    CapturedConsole console;
    bgline_curvature(imax, jmax, s.x, s.y, s.ile, s.np, 1.0, ratio * 0.04);
    EXPECT_EQ(jmax, 21);
    EXPECT_TRUE(has_line(console.str(), " uplmt,j1,j2 : 21 10 11"));
  }
}

TEST(BackgroundSizing, SinglePieceLine)
{
  // A mean line that falls from the leading edge: its largest theta lies on the upstream
  // stretch, so the line is one piece from the leading edge.
  TestSection s = cambered(21, 1.01, -0.1);
  int imax = 0, jmax = 0;
  CapturedConsole console;
  // The extent 0.812 is 20.3 cells of 0.04, so j1 is 10 as in the test above.
  bgline_curvature(imax, jmax, s.x, s.y, s.ile, s.np, 1.0, 0.812);
  EXPECT_TRUE(has_line(console.str(), " Positive Curvature."));
  EXPECT_TRUE(has_line(console.str(), " maxloc: 1"));
  EXPECT_TRUE(has_line(console.str(), " R2cell: 0"));
  // The chord of 1.01 holds 25.25 cells, cut to 25.
  EXPECT_TRUE(has_line(console.str(), " R3cell: 25"));
  EXPECT_TRUE(has_line(console.str(), " j1 + (R3cell+1) + 1 + (dwnstrm*j1) 10 26 40"));
  // The printed terms add up to 10 + 26 + 1 + 40 = 77.
  EXPECT_EQ(imax, 77);
  const GridState& g = grid_state();
  ASSERT_EQ(g.bgline_m.size(), 77u);
  const double D = 0.04;
  // The steps are kept in single precision on purpose: double steps would miss the 1e-14
  // tolerance. The 25 points on the chord span 24 steps.
  const float dm = static_cast<float>(1.01 / 24), dth = static_cast<float>(0.101 / 24);
  for (int l = 1; l <= 77; l++)
  {
    SCOPED_TRACE(l);
    double m = 0, th = 0;
    // The ten upstream points run from m' = -0.4 to -0.04 with theta 0; point 11 is the leading
    // edge.
    if (l <= 10)
      m = -(11 - l) * D;
    else if (l <= 35)
    {
      // The product is formed in float as well, for the same reason as the steps.
      m = static_cast<float>(l - 11) * dm;
      th = -static_cast<float>(l - 11) * dth;
    }
    else
    {
      // Point 36 is one cell past the trailing edge, at 1.05, and theta stays at its trailing-edge
      // value, -0.1 * 1.01.
      m = 1.01 + (l - 35) * D;
      th = -0.101;
    }
    EXPECT_NEAR(g.bgline_m[l - 1], m, 1e-14);
    EXPECT_NEAR(g.bgline_theta[l - 1], th, 1e-14);
  }
}

TEST(BackgroundSizing, TwoPieceLine)
{
  // theta rises to its peak at m' = 0.3 and falls to the trailing edge.
  TestSection s = closed_section(
      even_stations(21, 1.0), [](double m) { return m * (0.6 - m); }, [](double m) { return 0.01 * std::sin(M_PI * m); });
  int imax = 0, jmax = 0;
  CapturedConsole console;
  bgline_curvature(imax, jmax, s.x, s.y, s.ile, s.np, 1.0, 0.812);
  EXPECT_TRUE(has_line(console.str(), " Positive Curvature."));
  // The peak at 0.3 is the seventh station at a spacing of 0.05, and ten upstream points come
  // before it: 10 + 7 = 17.
  EXPECT_TRUE(has_line(console.str(), " maxloc: 17"));
  // The pieces are 0.3 / 0.04 = 7.5 and 0.7 / 0.04 = 17.5 cells long, cut to 7 and 17 and printed
  // plus one. The four terms add up to 76.
  EXPECT_TRUE(has_line(console.str(), " j1 + (R2cell+1) + (R3cell+1) + (dwnstrm*j1) 10 8 18 40"));
  EXPECT_EQ(imax, 76);
  const GridState& g = grid_state();
  const double corner_m = 0.3, corner_th = 0.3 * 0.3;
  // Index 10 is the leading edge, 10 + 7 = 17 the corner and 17 + 17 = 34 the trailing edge.
  EXPECT_NEAR(g.bgline_m[10], 0.0, 1e-15);
  // The looser tolerance from here to the trailing edge allows for single-precision steps, whose
  // error is far above 1e-14.
  EXPECT_NEAR(g.bgline_m[17], corner_m, 1e-6);
  EXPECT_NEAR(g.bgline_theta[17], corner_th, 1e-6);
  EXPECT_NEAR(g.bgline_m[34], 1.0, 1e-6);
  EXPECT_NEAR(g.bgline_theta[34], -0.4, 1e-6);
  EXPECT_NEAR(g.bgline_m[35], 1.04, 1e-14);  // one cell beyond x(np)
  EXPECT_NEAR(g.bgline_m[75], 1.0 + 41 * 0.04, 1e-14);
}

TEST(BackgroundSizing, Stops)
{
  struct Case
  {
    TestSection section;
    std::string message;
  };
  // The flat line has no extremum to classify. In the second section, 0.07 / 0.04 = 1.75 cells are
  // cut to 1, below the minimum of 2.
  const Case cases[] = {
      {closed_section(
           even_stations(21, 1.0), [](double) { return 0.0; }, [](double) { return 0.0; }),
       "ERROR finding the max curvature for linear background grid !"},
      {cambered(21, 0.07, -0.1),
       "Background line: fewer than 2 cells between the extremum and the trailing edge, R3cell: 1"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.message);
    int imax = 0, jmax = 0;
    CapturedConsole console;
    // The case is const, so the call works on a copy.
    TestSection s = c.section;
    // The stop is caught by hand because sizing lines come before the message, and only the end of
    // the console text is compared.
    try
    {
      bgline_curvature(imax, jmax, s.x, s.y, s.ile, s.np, 1.0, 0.812);
      ADD_FAILURE() << "no stop";
    }
    catch (const GeneratorStop& stop)
    {
      EXPECT_EQ(stop.message(), c.message);
    }
    const std::string text = console.str();
    // The 2 accounts for the leading blank and the closing newline around the message.
    EXPECT_EQ(text.substr(text.size() - c.message.size() - 2), " " + c.message + "\n");
    // A stopped run must leave no partial line in the shared state.
    EXPECT_TRUE(grid_state().bgline_m.empty());
  }
  // The classification error follows an empty line.
  CapturedConsole console;
  TestSection flat = cases[0].section;
  int imax = 0, jmax = 0;
  EXPECT_THROW(bgline_curvature(imax, jmax, flat.x, flat.y, flat.ile, flat.np, 1.0, 0.812), GeneratorStop);
  // The two newlines in a row are the end of the sizing line and the empty line.
  EXPECT_NE(console.str().find(" uplmt,j1,j2 : 21 10 11\n\n ERROR"), std::string::npos);
}

} // namespace
