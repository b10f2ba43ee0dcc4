// Tests of the planar triangulation under the face tessellator: refinement by a side
// length judges each triangle once, as long as it stays as it is, meets the length, and
// stops at the point cap with its status, as it does when its passes end short of the
// length; polygons that enclose no area are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "kelvane/kvTriangulate.h"

namespace
{

using Ring = std::vector<std::array<double, 2>>;

// The square [x0, x0 + size]^2 with n vertices to a side, counterclockwise or not.
Ring square(double x0, double size, int n, bool counterclockwise)
{
  Ring r;
  for (int side = 0; side < 4; side++)
    for (int i = 0; i < n; i++)
    {
      double t = size * i / n;
      const double p[4][2] = {{x0 + t, x0}, {x0 + size, x0 + t}, {x0 + size - t, x0 + size}, {x0, x0 + size - t}};
      r.push_back({p[side][0], p[side][1]});
    }
  if (!counterclockwise) std::reverse(r.begin() + 1, r.end());
  return r;
}

struct Refined
{
  int status = -1;
  int judgements = 0;
  int rejudged = 0;  // judgements of a triangle (corners and constrained sides) judged before
  double longest = 0;
  size_t points = 0;
};

// Refines until no side is longer than h (a polygon side's triangle adds its centroid).
Refined refine(const std::vector<Ring>& rings, double h, size_t maxPoints, int maxPasses = 40)
{
  kvl::PlanarMesh mesh;
  mesh.polygons = rings;
  std::vector<std::array<double, 2>> at;
  for (const Ring& r : rings) at.insert(at.end(), r.begin(), r.end());
  auto length = [&](int a, int b) { return std::hypot(at[a][0] - at[b][0], at[a][1] - at[b][1]); };
  Refined out;
  std::set<std::tuple<int, int, int, int>> seen;
  auto judge = [&](const int* id, int constrained) {
    out.judgements++;
    if (!seen.insert(std::make_tuple(id[0], id[1], id[2], constrained)).second) out.rejudged++;
    int longest = 0;
    double side[3];
    for (int i = 0; i < 3; i++)
    {
      side[i] = length(id[(i + 1) % 3], id[(i + 2) % 3]);
      if (side[i] > side[longest]) longest = i;
    }
    if (side[longest] <= h) return -1;
    return (constrained & (1 << longest)) ? 3 : longest;
  };
  auto added = [&](int id, double x, double y) {
    EXPECT_EQ(static_cast<size_t>(id), at.size());
    at.push_back({x, y});
  };
  out.status = kvl::triangulatePolygons(mesh, judge, added, maxPoints, maxPasses);
  out.points = mesh.points.size();
  for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3)
    for (int i = 0; i < 3; i++)
      out.longest = std::max(out.longest, length(mesh.tris[t + i], mesh.tris[t + (i + 1) % 3]));
  return out;
}

TEST(KVTriangulate, RefinementJudgesEachTriangleOnceAndMeetsTheLength)
{
  struct Case
  {
    const char* what;
    std::vector<Ring> rings;
    double h;
  };
  const Case cases[] = {
      {"square", {square(0, 1, 10, true)}, 0.1},
      {"square with a hole", {square(0, 1, 20, true), square(0.3, 0.4, 8, false)}, 0.05},
      {"clockwise square", {square(0, 2, 16, false)}, 0.125},
  };
  for (const Case& c : cases)
  {
    Refined r = refine(c.rings, c.h, 20000);
    EXPECT_EQ(0, r.status) << c.what;
    EXPECT_GT(r.judgements, 0) << c.what;
    EXPECT_EQ(0, r.rejudged) << c.what << ": of " << r.judgements << " judgements";
    EXPECT_LE(r.longest, c.h + 1e-12) << c.what;
  }
}

TEST(KVTriangulate, PointCapStopsRefinementWithItsStatus)
{
  Refined r = refine({square(0, 1, 10, true)}, 0.01, 500);
  EXPECT_EQ(3, r.status);
  EXPECT_LE(r.points, 500u);
  // polygons alone above the cap are refused before any triangulation
  EXPECT_EQ(3, refine({square(0, 1, 200, true)}, 0.01, 500).status);
  // within it, the refinement ends with every side within the length
  Refined fine = refine({square(0, 1, 10, true)}, 0.1, 500);
  EXPECT_EQ(0, fine.status);
  EXPECT_LE(fine.longest, 0.1 + 1e-12);
}

TEST(KVTriangulate, RefinementThatEndsShortOfTheLengthGivesItsStatus)
{
  // two passes halve the sides across the square twice: a tenth of its side is not reached
  EXPECT_EQ(5, refine({square(0, 1, 20, true)}, 0.1, 20000, 2).status);
  // enough passes reach it; no passes ask for nothing
  Refined enough = refine({square(0, 1, 20, true)}, 0.1, 20000, 40);
  EXPECT_EQ(0, enough.status);
  EXPECT_LE(enough.longest, 0.1 + 1e-12);
  Refined none = refine({square(0, 1, 20, true)}, 0.1, 20000, 0);
  EXPECT_EQ(0, none.status);
  EXPECT_EQ(0, none.judgements);
  EXPECT_GT(none.longest, 0.5);
}

TEST(KVTriangulate, PolygonsEnclosingNoAreaAreRefusedWithTheirStatus)
{
  // two vertices (a face bounded by two edges of one step each) and vertices on one line
  struct Case
  {
    const char* what;
    std::vector<Ring> rings;
  };
  const Case cases[] = {
      {"two vertices", {Ring{{0, 0}, {1, 0}}}},
      {"one line", {Ring{{0, 0}, {1, 0}, {3, 0}}}},
      {"one vertex", {Ring{{0.5, 0.5}}}},
      {"no polygon", {}},
  };
  for (const Case& c : cases)
  {
    Refined r = refine(c.rings, 0.1, 20000);
    EXPECT_EQ(4, r.status) << c.what;
    EXPECT_EQ(0, r.judgements) << c.what;
  }
}

}  // namespace
