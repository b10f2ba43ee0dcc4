// Stripes and vertex normals: how primitives past 65,535 or 65,536 vertices are cut,
// that every stripe's local numbering leads back to the primitive's vertices, the
// segments that fall between stripes, the arrays a single stripe shares, and the
// normals computed for triangles given none.
#include "rkTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rktest;

namespace
{

// Vertices whose coordinates name their number, so that copies can be traced.
std::vector<float> numbered(int n)
{
  std::vector<float> v(3 * std::size_t(n));
  for (int k = 0; k < n; k++)
  {
    v[3 * k] = float(k);
    v[3 * k + 1] = float(k % 7);
    v[3 * k + 2] = 1.0f;
  }
  return v;
}

// Every stripe vertex is a copy of the primitive vertex its globalIndex names, and
// every local index names the vertex of the primitive's entry.
void expectTraceable(const rkGPrim& g, int bias)
{
  long long entry = 0;
  for (int j = 0; j < g.stripeCount; j++)
  {
    const rkStripe& s = g.stripes[j];
    ASSERT_NE(s.globalIndex, nullptr) << j;
    for (int k = 0; k < s.vertexCount; k++)
    {
      const int gi = s.globalIndex[k];
      ASSERT_TRUE(gi >= 0 && gi < g.vertexCount) << j;
      ASSERT_EQ(s.vertices[3 * k], g.vertices[3 * gi]) << j << " " << k;
      if (g.normals)
      {
        ASSERT_EQ(s.normals[3 * k + 2], g.normals[3 * gi + 2]) << j << " " << k;
      }
    }
    for (int k = 0; s.indices16 && k < s.indexCount; k++, entry++)
      ASSERT_EQ(s.globalIndex[s.indices16[k]], g.indices[entry] - bias) << j << " " << k;
  }
  if (g.indices && g.gType != RK_POINTS)
  {
    EXPECT_EQ(entry, g.indexCount);
  }
}

} // namespace

TEST(RkStripes, CutByVertexCount)
{
  struct Case
  {
    const char* what;
    int gType, vertices, listKind, listLength, status;
    std::vector<int> stripeVertices;
  };
  const Case cases[] = {
    {"triangles at the limit", RK_TRIANGLES, 65535, 0, 0, 0, {65535}},
    {"triangles past it", RK_TRIANGLES, 65538, 0, 0, 0, {65535, 3}},
    {"lines at the limit", RK_LINES, 65536, 0, 0, 0, {65536}},
    {"lines past it", RK_LINES, 65538, 0, 0, 0, {65536, 2}},
    {"points past it", RK_POINTS, 65537, 0, 0, 0, {65536, 1}},
    {"point list with repeats", RK_POINTS, 65537, RK_DATA_INDICES, 70000, 0, {65536, 4464}},
    {"points with only a point-index list", RK_POINTS, 65537, RK_DATA_POINT_INDICES, 3, -1, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    Scene scene;
    rkContext* cx = scene.context();
    const std::vector<float> v = numbered(c.vertices);
    std::vector<int> list(c.listLength);
    for (int k = 0; k < c.listLength; k++)
      list[k] = k % c.vertices;
    Items items;
    items.add(RK_TYPE_FLOAT, c.vertices, v.data(), RK_DATA_VERTICES);
    if (c.listKind)
      items.add(RK_TYPE_INT, c.listLength, list.data(), c.listKind);
    ASSERT_EQ(rk_addGPrim(cx, "Big", c.gType, 0, items.size(), items.data()),
              c.status == 0 ? 0 : c.status);
    if (c.status != 0)
    {
      EXPECT_EQ(cx->gPrimCount, 0);
      continue;
    }
    const rkGPrim& g = cx->gPrims[0];
    ASSERT_EQ(g.stripeCount, int(c.stripeVertices.size()));
    for (int j = 0; j < g.stripeCount; j++)
    {
      EXPECT_EQ(g.stripes[j].vertexCount, c.stripeVertices[j]) << j;
      EXPECT_EQ(g.stripes[j].indices16, nullptr) << j;
    }
    if (g.stripeCount == 1)
    {
      EXPECT_EQ(g.stripes[0].globalIndex, nullptr);
      EXPECT_EQ(g.stripes[0].vertices, g.vertices);
      continue;
    }
    expectTraceable(g, 0);
    const rkStripe& last = g.stripes[g.stripeCount - 1];
    const int expectLast = c.listKind ? list[c.listLength - 1] : c.vertices - 1;
    EXPECT_EQ(last.globalIndex[last.vertexCount - 1], expectLast);
  }
}

// A list of 70,000 entries is cut into 65,535 and 4,465; with bias 1 the entry 1 is
// vertex 0; a vertex used in both runs is in both stripes.
TEST(RkStripes, LongTriangleListInRuns)
{
  Scene scene(1);
  rkContext* c = scene.context();
  const int n = 66000, entries = 70000;
  const std::vector<float> v = numbered(n);
  std::vector<int> list(entries);
  for (int k = 0; k < entries; k++)
    list[k] = k % n + 1;
  Items items;
  items.add(RK_TYPE_FLOAT, n, v.data(), RK_DATA_VERTICES)
    .add(RK_TYPE_INT, entries, list.data(), RK_DATA_INDICES);
  ASSERT_EQ(rk_addGPrim(c, "Runs", RK_TRIANGLES, 0, items.size(), items.data()), 0);
  const rkGPrim& g = c->gPrims[0];
  ASSERT_EQ(g.stripeCount, 2);
  EXPECT_EQ(g.stripes[0].indexCount, 65535);
  EXPECT_EQ(g.stripes[1].indexCount, 4465);
  EXPECT_EQ(g.stripes[0].vertexCount, 65535);
  EXPECT_EQ(g.stripes[1].vertexCount, 465 + 4000);
  EXPECT_EQ(g.stripes[0].indices16[0], 0);
  EXPECT_EQ(g.stripes[0].globalIndex[0], 0);
  expectTraceable(g, 1);
  const rkStripe& second = g.stripes[1];
  bool vertexZero = false;
  for (int k = 0; k < second.vertexCount; k++)
    vertexZero = vertexZero || second.globalIndex[k] == 0;
  EXPECT_TRUE(vertexZero) << "vertex 0 is used by both runs";
}

// Segments of a triangle primitive go with the stripe holding both ends; one that
// falls between stripes is drawn by the last stripe with two vertices of its own.
TEST(RkStripes, SegmentsBetweenStripesGoToTheLast)
{
  Scene scene;
  rkContext* c = scene.context();
  const int n = 65538;
  const std::vector<float> v = numbered(n);
  const int segments[6] = {0, 1, 65534, 65535, 65536, 65537};
  const int points[3] = {2, 65535, 65537};
  Items items;
  items.add(RK_TYPE_FLOAT, n, v.data(), RK_DATA_VERTICES)
    .add(RK_TYPE_INT, 6, segments, RK_DATA_LINE_INDICES)
    .add(RK_TYPE_INT, 3, points, RK_DATA_POINT_INDICES);
  ASSERT_EQ(rk_addGPrim(c, "Edges", RK_TRIANGLES, 32, items.size(), items.data()), 0);
  const rkGPrim& g = c->gPrims[0];
  ASSERT_EQ(g.stripeCount, 2);
  const rkStripe& s0 = g.stripes[0];
  const rkStripe& s1 = g.stripes[1];
  EXPECT_EQ(std::vector<int>(s0.lIndices16, s0.lIndices16 + s0.lIndexCount),
            (std::vector<int>{0, 1}));
  EXPECT_EQ(std::vector<int>(s0.pIndices16, s0.pIndices16 + s0.pIndexCount),
            std::vector<int>{2});
  EXPECT_EQ(s1.vertexCount, 3 + 2);
  EXPECT_EQ(std::vector<int>(s1.lIndices16, s1.lIndices16 + s1.lIndexCount),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<int>(s1.globalIndex, s1.globalIndex + 5),
            (std::vector<int>{65535, 65536, 65537, 65534, 65535}));
  EXPECT_EQ(std::vector<int>(s1.pIndices16, s1.pIndices16 + s1.pIndexCount),
            (std::vector<int>{0, 2}));
  expectTraceable(g, 0);
}

// When the orphans do not all fit, the warning names how many and only those that fit
// are added, growing the stripe by exactly that much.
TEST(RkStripes, OrphanLimit)
{
  const struct
  {
    int lastVertices, fit;
  } cases[] = {{65534, 1}, {65535, 0}};
  for (const auto& k : cases)
  {
    SCOPED_TRACE(k.lastVertices);
    Scene scene;
    rkContext* c = scene.context();
    const int n = 65535 + k.lastVertices;
    const std::vector<float> v = numbered(n);
    const float up[3] = {0, 0, 1};
    std::vector<int> segments;
    for (int i = 0; i < 3; i++)
      segments.insert(segments.end(), {65534 - i, 65535 + i});
    Items items;
    items.add(RK_TYPE_FLOAT, n, v.data(), RK_DATA_VERTICES)
      .add(RK_TYPE_FLOAT, 1, up, RK_DATA_NORMALS)
      .add(RK_TYPE_INT, 6, segments.data(), RK_DATA_LINE_INDICES);
    testing::internal::CaptureStdout();
    ASSERT_EQ(rk_addGPrim(c, "Full", RK_TRIANGLES, 0, items.size(), items.data()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " RK warning: Cannot complete last stripe with lines!\n"
              "             # orphan lines = 3, plotting = " +
                std::to_string(k.fit) + "\n");
    const rkStripe& last = c->gPrims[0].stripes[1];
    EXPECT_EQ(last.vertexCount, k.lastVertices + 2 * k.fit);
    EXPECT_EQ(last.lIndexCount, 2 * k.fit);
    if (k.fit)
    {
      EXPECT_EQ(last.lIndices16[0], 65534);
      EXPECT_EQ(last.lIndices16[1], 65535);
      EXPECT_EQ(last.globalIndex[65534], 65534);
      EXPECT_EQ(last.globalIndex[65535], 65535);
      EXPECT_EQ(last.vertices[3 * 65535], 65535.0f);
    }
  }
}

// A single stripe lends the primitive's arrays: releasing the stripes leaves them, and
// the primitive releases them once.  A single run of a larger primitive owns copies.
TEST(RkStripes, SharedArraysAreFreedOnce)
{
  rkGPrim g;
  std::memset(&g, 0, sizeof g);
  g.gType = RK_TRIANGLES;
  g.vertexCount = 3;
  g.vertices = static_cast<float*>(rk_malloc(9 * sizeof(float)));
  g.normals = static_cast<float*>(rk_malloc(9 * sizeof(float)));
  g.colors = static_cast<unsigned char*>(rk_malloc(9));
  for (int k = 0; k < 9; k++)
  {
    g.vertices[k] = float(k);
    g.normals[k] = 1.0f;
    g.colors[k] = 9;
  }
  for (int round = 0; round < 2; round++)
  {
    ASSERT_EQ(rk_buildStripes(&g, 0), 0);
    ASSERT_EQ(g.stripeCount, 1);
    EXPECT_EQ(g.stripes[0].vertices, g.vertices);
    EXPECT_EQ(g.stripes[0].normals, g.normals);
    EXPECT_EQ(g.stripes[0].colors, g.colors);
    rk_freeStripes(&g);
    EXPECT_EQ(g.stripes, nullptr);
    EXPECT_EQ(g.vertices[8], 8.0f);
    EXPECT_EQ(g.colors[8], 9);
  }
  rk_free(g.vertices);
  rk_free(g.normals);
  rk_free(g.colors);

  Scene scene;
  rkContext* c = scene.context();
  const std::vector<float> v = numbered(70000);
  const int triangle[3] = {69999, 5, 0};
  Items items;
  items.add(RK_TYPE_FLOAT, 70000, v.data(), RK_DATA_VERTICES)
    .add(RK_TYPE_INT, 3, triangle, RK_DATA_INDICES);
  ASSERT_EQ(rk_addGPrim(c, "Sparse", RK_TRIANGLES, 0, items.size(), items.data()), 0);
  const rkGPrim& big = c->gPrims[0];
  ASSERT_EQ(big.stripeCount, 1);
  EXPECT_EQ(big.stripes[0].vertexCount, 3);
  EXPECT_NE(big.stripes[0].vertices, big.vertices);
  EXPECT_EQ(big.stripes[0].vertices[0], 69999.0f);
}

// A flat, consistently ordered fan: every vertex gets the fan's normal; a degenerate
// triangle changes nothing.
TEST(RkStripes, FanNormals)
{
  const int ring = 6;
  std::vector<float> v = {0, 0, 0};
  for (int i = 0; i < ring; i++)
  {
    const double a = 2 * M_PI * i / ring;
    v.insert(v.end(), {float(std::cos(a)), float(std::sin(a)), 0.0f});
  }
  // Entries count from 1; a last incomplete triple is ignored.
  std::vector<int> fan;
  for (int i = 1; i <= ring; i++)
    fan.insert(fan.end(), {1, 1 + i, 1 + i % ring + 1});
  std::vector<int> withDegenerate = fan;
  withDegenerate.insert(withDegenerate.end(), {1, 2, 2, 3, 4});
  const int n = ring + 1;
  std::vector<float> plain(3 * n, 9.0f), extra(3 * n, 9.0f);
  std::vector<int> countPlain(n, 9), countExtra(n, 9);
  rk_vertexNormals(1, n, v.data(), int(fan.size()), fan.data(), plain.data(), countPlain.data());
  rk_vertexNormals(1, n, v.data(), int(withDegenerate.size()), withDegenerate.data(),
                   extra.data(), countExtra.data());
  EXPECT_EQ(plain, extra);
  EXPECT_EQ(countPlain, countExtra);
  EXPECT_EQ(countPlain[0], ring);
  float first[3];
  rk_triangleNormal(&v[0], &v[3], &v[6], first);
  EXPECT_EQ(first[2], -1.0f);
  for (int i = 0; i < n; i++)
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(plain[3 * i + k], first[k]) << i;
}

// Shared vertices of two faces get the normalised mean; unindexed vertices go in
// triples, with zeros for degenerate triples and for an incomplete tail.
TEST(RkStripes, NormalsAverageAndTails)
{
  // Triangle A in z = 0, triangle B in x = 0, sharing vertices 0 and 1.
  const float v[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
  const int two[6] = {0, 1, 2, 0, 3, 1};
  float n[12];
  int counters[4];
  rk_vertexNormals(0, 4, v, 6, two, n, counters);
  float a[3], b[3];
  rk_triangleNormal(v, v + 3, v + 6, a);
  rk_triangleNormal(v, v + 9, v + 3, b);
  ASSERT_NE(a[2], 0.0f);
  ASSERT_NE(b[0], 0.0f);
  for (int vertex : {0, 1})
    for (int k = 0; k < 3; k++)
      EXPECT_FLOAT_EQ(n[3 * vertex + k], (a[k] + b[k]) / std::sqrt(2.0f)) << vertex;
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(n[6 + k], a[k]);
    EXPECT_EQ(n[9 + k], b[k]);
  }
  EXPECT_EQ(std::vector<int>(counters, counters + 4), (std::vector<int>{2, 2, 1, 1}));

  // Unindexed: a proper triple, a degenerate one, and one vertex left over.
  const float w[21] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 2, 2, 2, 2, 3, 3, 3, 7, 7, 7};
  std::vector<float> m(21, 9.0f);
  rk_vertexNormals(0, 7, w, 0, nullptr, m.data(), nullptr);
  rk_triangleNormal(w, w + 3, w + 6, a);
  for (int k = 0; k < 9; k++)
    EXPECT_EQ(m[k], a[k % 3]);
  for (int k = 9; k < 21; k++)
    EXPECT_EQ(m[k], 0.0f) << k;
}
