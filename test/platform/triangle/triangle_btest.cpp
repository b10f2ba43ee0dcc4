// The planar triangulator: holes and concavities removed, input points kept in number and
// order with their attributes, the quality pass (no point on a segment, the minimum angle
// wherever no corner is on a segment, attributes interpolated), and the refused switches
// and inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "triangle/triangle.h"

namespace
{

// A graph and its triangulation; the arrays live in the vectors (input) and in the
// output record, freed on destruction.
struct Graph
{
  // Flat x, y pairs, so point p (1-based) has its coordinates at 2(p - 1) and 2(p - 1) + 1. holes
  // holds one x, y pair for each hole.
  std::vector<double> points, attributes, holes;
  std::vector<int> segments; // 1-based
  // Must match what attributes holds: loop() appends two values per point, so a graph whose points
  // are set directly without attributes has to set this to 0.
  int nAttr = 2;
  // Zeroed so that the output pointers start null; the refusal tests rely on this when they expect
  // null lists after a failed run.
  triangulateio in{}, out{};

  // Frees only output arrays. out.holelist is left alone because it is the same pointer as
  // in.holelist, which belongs to the holes vector. A copied Graph would share the out pointers
  // and free them twice, so graphs are built and used in place.
  ~Graph()
  {
    trifree(out.pointlist);
    trifree(out.pointattributelist);
    trifree(out.trianglelist);
    trifree(out.segmentlist);
  }
  // A closed loop through the given points (appended), and attributes (x + y, 2x - 3y).
  void loop(const std::vector<std::pair<double, double>>& corners, bool closed = true)
  {
    // Number of the first corner added now. With four points stored, points.size() is 8 and first
    // is 5, so a second loop refers to its own corners.
    const int first = (int)points.size() / 2 + 1;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
      points.push_back(corners[i].first);
      points.push_back(corners[i].second);
      attributes.push_back(corners[i].first + corners[i].second);
      attributes.push_back(2 * corners[i].first - 3 * corners[i].second);
      // The last corner starts a segment only in a closed loop, where it leads back to first: n
      // corners give n segments closed and n - 1 open.
      if (i + 1 < corners.size() || closed)
      {
        segments.push_back(first + (int)i);
        segments.push_back(i + 1 < corners.size() ? first + (int)i + 1 : first);
      }
    }
  }
  // The input record points into the vectors, so they must not grow or be reassigned while in is
  // still read. Call it once per Graph: a second run would overwrite out without freeing the first
  // result.
  int run(const char* switches)
  {
    in.pointlist = points.data();
    in.numberofpoints = (int)points.size() / 2;
    in.pointattributelist = attributes.data();
    in.numberofpointattributes = nAttr;
    in.segmentlist = segments.data();
    in.numberofsegments = (int)segments.size() / 2;
    in.holelist = holes.empty() ? nullptr : holes.data();
    in.numberofholes = (int)holes.size() / 2;
    return triangulate(switches, &in, &out, nullptr);
  }
  double x(int p) const { return out.pointlist[2 * (p - 1)]; }
  double y(int p) const { return out.pointlist[2 * (p - 1) + 1]; }
  // t counts from 0 while the corner numbers it reads count from 1. The result is positive for
  // counterclockwise corners: (0,0), (4,0), (0,4) gives 0.5 * (4 * 4 - 0 * 0) = 8.
  double signedArea(int t) const
  {
    const int* c = out.trianglelist + 3 * t;
    return 0.5 * ((x(c[1]) - x(c[0])) * (y(c[2]) - y(c[0])) - (x(c[2]) - x(c[0])) * (y(c[1]) - y(c[0])));
  }
  double area() const
  {
    double sum = 0;
    for (int t = 0; t < out.numberoftriangles; ++t)
      sum += signedArea(t);
    return sum;
  }
  // Each side is stored with its smaller point number first, so a side shared by two triangles
  // appears once and a segment is found whichever way it was given.
  std::set<std::pair<int, int>> sides() const
  {
    std::set<std::pair<int, int>> all;
    for (int t = 0; t < out.numberoftriangles; ++t)
      for (int k = 0; k < 3; ++k)
      {
        const int a = out.trianglelist[3 * t + k], b = out.trianglelist[3 * t + (k + 1) % 3];
        all.insert(std::make_pair(std::min(a, b), std::max(a, b)));
      }
    return all;
  }
};

// Input points first, unchanged, with their attributes; triangles counterclockwise; every
// segment a triangle side.
void checkKeepsTheGraph(const Graph& g)
{
  ASSERT_GE(g.out.numberofpoints, g.in.numberofpoints);
  // Both lists hold two values per point, which is what lets the single loop below compare them.
  // These assertions return from this function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_EQ(2, g.out.numberofpointattributes);
  EXPECT_EQ(3, g.out.numberofcorners);
  for (int i = 0; i < 2 * g.in.numberofpoints; ++i)
  {
    // Compared without tolerance: input values must come back exactly, not recomputed.
    EXPECT_EQ(g.points[i], g.out.pointlist[i]);
    EXPECT_EQ(g.attributes[i], g.out.pointattributelist[i]);
  }
  for (int t = 0; t < g.out.numberoftriangles; ++t)
    EXPECT_GT(g.signedArea(t), 0) << t;
  const std::set<std::pair<int, int>> sides = g.sides();
  for (std::size_t s = 0; s < g.segments.size(); s += 2)
    EXPECT_EQ(1u, sides.count(std::make_pair(std::min(g.segments[s], g.segments[s + 1]),
                                             std::max(g.segments[s], g.segments[s + 1]))))
      << "segment " << s / 2 + 1;
}

TEST(Triangulate, HolesAndConcavitiesAreRemoved)
{
  struct Case { bool hole; int triangles; double area; };
  // Eight points with four on the hull give 2 * 8 - 2 - 4 = 10 triangles. The hole takes away the
  // two triangles of the inner square, of area 4, leaving 8 and 16 - 4 = 12.
  for (const Case& c : {Case{false, 10, 16.0}, Case{true, 8, 12.0}})
  {
    Graph g;
    g.loop({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    g.loop({{1, 1}, {1, 3}, {3, 3}, {3, 1}});
    if (c.hole)
      g.holes = {2, 2};
    ASSERT_EQ(0, g.run("pYYQ")) << trierror();
    ASSERT_NO_FATAL_FAILURE(checkKeepsTheGraph(g));
    EXPECT_EQ(8, g.out.numberofpoints);
    EXPECT_EQ(c.triangles, g.out.numberoftriangles);
    EXPECT_NEAR(c.area, g.area(), 1e-12);
    EXPECT_EQ(g.in.holelist, g.out.holelist);
  }
  // An L: the notch outside the graph is removed.
  Graph l;
  // Six corners without added points give 6 - 2 = 4 triangles, and the area is 2 + 1 = 3. Keeping
  // the triangle (2,1), (1,2), (1,1) across the notch would raise both.
  l.loop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  ASSERT_EQ(0, l.run("pYYQ")) << trierror();
  EXPECT_EQ(4, l.out.numberoftriangles);
  EXPECT_NEAR(3.0, l.area(), 1e-12);
}

// A square, its sides in unit steps, with a floating polyline inside: the quality pass
// adds points, none on a segment; triangles without a corner on a segment meet the angle; added points carry
// the attributes' linear values.
TEST(Triangulate, QualityKeepsSegmentsAndMeetsTheAngle)
{
  // The last entry gives the same switches as the second in another order, with the two Y apart.
  for (const char* switches : {"pYYQq28.5", "pYYQq33", "Qq33YpY"})
  {
    const double angle = std::string(switches).find("28.5") != std::string::npos ? 28.5 : 33.0;
    Graph g;
    std::vector<std::pair<double, double>> boundary;
    for (int i = 0; i < 40; ++i)
    {
      const int side = i / 10, step = i % 10;
      // The first corner is repeated at the end so that side 3 can read corners[side + 1]. For i =
      // 23, side is 2 and step 3, which gives (7, 10).
      const double corners[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
      boundary.emplace_back(corners[side][0] + (corners[side + 1][0] - corners[side][0]) * step / 10.0,
                            corners[side][1] + (corners[side + 1][1] - corners[side][1]) * step / 10.0);
    }
    g.loop(boundary);
    g.loop({{2, 5}, {3.5, 5.2}, {5, 5.1}, {6.5, 4.9}, {8, 5}}, false);
    ASSERT_EQ(0, g.run(switches)) << trierror();
    ASSERT_NO_FATAL_FAILURE(checkKeepsTheGraph(g));
    EXPECT_GT(g.out.numberofpoints, g.in.numberofpoints) << switches;
    EXPECT_NEAR(100.0, g.area(), 1e-9);
    std::set<int> onSegment(g.segments.begin(), g.segments.end());
    for (int p = g.in.numberofpoints + 1; p <= g.out.numberofpoints; ++p)
    {
      for (std::size_t s = 0; s < g.segments.size(); s += 2)
      {
        const int a = g.segments[s], b = g.segments[s + 1];
        const double cross = (g.x(b) - g.x(a)) * (g.y(p) - g.y(a)) - (g.y(b) - g.y(a)) * (g.x(p) - g.x(a));
        const double dot = (g.x(b) - g.x(a)) * (g.x(p) - g.x(a)) + (g.y(b) - g.y(a)) * (g.y(p) - g.y(a));
        const double len2 = std::pow(g.x(b) - g.x(a), 2) + std::pow(g.y(b) - g.y(a), 2);
        // A point is on the segment when cross is about 0 (collinear) and dot lies from 0 to len2
        // (between the ends). For a = (0,0), b = (1,0), the point (3,0) has cross 0 but dot 3 > 1,
        // so it passes.
        EXPECT_FALSE(std::fabs(cross) < 1e-12 && dot >= 0 && dot <= len2) << "point " << p << " on a segment";
      }
      // The attributes are linear in x and y, so interpolation inside any triangle must reproduce
      // them up to rounding.
      EXPECT_NEAR(g.x(p) + g.y(p), g.out.pointattributelist[2 * (p - 1)], 1e-9);
      EXPECT_NEAR(2 * g.x(p) - 3 * g.y(p), g.out.pointattributelist[2 * (p - 1) + 1], 1e-9);
    }
    int checked = 0;
    for (int t = 0; t < g.out.numberoftriangles; ++t)
    {
      const int* c = g.out.trianglelist + 3 * t;
      // Segments are never split, so triangles touching them may keep smaller angles and are left
      // out.
      if (onSegment.count(c[0]) || onSegment.count(c[1]) || onSegment.count(c[2]))
        continue;
      ++checked;
      for (int k = 0; k < 3; ++k)
      {
        const int o = c[k], p = c[(k + 1) % 3], q = c[(k + 2) % 3];
        const double ux = g.x(p) - g.x(o), uy = g.y(p) - g.y(o), vx = g.x(q) - g.x(o), vy = g.y(q) - g.y(o);
        // atan2 of the cross product's size and the dot product gives the angle at o from 0 to 180
        // degrees, without normalizing the sides.
        const double deg = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / M_PI;
        EXPECT_GE(deg, angle - 1e-9) << switches << " triangle " << t;
      }
    }
    // Without this, a mesh in which every triangle touches a segment would pass with no angle
    // tested.
    EXPECT_GT(checked, 0) << switches;
  }
}

TEST(Triangulate, RefusedSwitchesAndInputs)
{
  struct Case { const char* switches; int status; std::string message; };
  const std::vector<Case> switchCases = {
    {"pYYQz", TRIANGLE_BADSWITCH,
     "triangulate: switch 'z' of \"pYYQz\" is not supported (supported: p, YY, Q and q with an angle)"},
    {"YYQ", TRIANGLE_BADSWITCH, "triangulate: \"YYQ\" lacks 'p': only planar straight-line graphs are triangulated"},
    {"pYQ", TRIANGLE_BADSWITCH, "triangulate: \"pYQ\" lacks \"YY\": no point is ever added on a segment"},
    {"pYYQq75", TRIANGLE_BADSWITCH, "triangulate: the minimum angle of \"pYYQq75\" must lie from 0 up to 60 degrees"},
  };
  for (const Case& c : switchCases)
  {
    Graph g;
    g.loop({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(c.status, g.run(c.switches)) << c.switches;
    EXPECT_EQ(c.message, trierror());
    EXPECT_EQ(nullptr, g.out.pointlist);
  }
  struct Input { std::vector<double> points; std::vector<int> segments; std::string message; };
  // Each input breaks one rule: point 4 of three; points 1 and 3 at the same place under different
  // numbers; diagonals meeting at (1,1); point 3 at (1,0) inside the segment from (0,0) to (2,0);
  // a NaN coordinate.
  const std::vector<Input> inputs = {
    {{0, 0, 1, 0, 0, 1}, {1, 4}, "triangulate: segment 1 names no point"},
    {{0, 0, 1, 0, 0, 0}, {1, 3}, "triangulate: segment 1 joins a point to itself"},
    {{0, 0, 2, 2, 2, 0, 0, 2}, {1, 2, 3, 4}, "triangulate: segment 2 crosses another segment"},
    {{0, 0, 2, 0, 1, 0, 1, 1}, {1, 2}, "triangulate: segment 1 passes through a point it does not end"},
    {{0, 0, NAN, 0, 0, 1}, {}, "triangulate: point 2 is not finite"},
  };
  for (const Input& c : inputs)
  {
    Graph g;
    g.points = c.points;
    g.segments = c.segments;
    g.nAttr = 0;
    EXPECT_EQ(TRIANGLE_BADINPUT, g.run("pYYQ")) << c.message;
    EXPECT_EQ(c.message, trierror());
    EXPECT_EQ(nullptr, g.out.trianglelist);
  }
  Graph g;
  g.loop({{0, 0}, {1, 0}, {0, 1}});
  ASSERT_EQ(0, g.run("pYYQ"));
  EXPECT_EQ("", std::string(trierror()));
}

} // namespace
