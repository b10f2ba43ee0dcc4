// Tests of the refined reference-element meshes: counts, coverage with positively
// oriented sub-elements, exact coordinates and the listings of the coarse levels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Field/Element/ReferenceElementMesh.h"

using namespace VARN;

namespace
{

template<int D>
using Point = DLA::VectorS<D, double>;

// Twice the signed area of triangle o, a, b: positive when the corners run counter-clockwise.
// (0,0), (1,0), (0,1) gives 1; swapping the last two gives -1.
double cross2(const Point<2>& o, const Point<2>& a, const Point<2>& b)
{
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Six times the signed volume of tetrahedron o, a, b, c, as the triple product of its edges from
// o. Swapping two corners flips the sign, so a positive value also fixes the orientation.
double det3(const Point<3>& o, const Point<3>& a, const Point<3>& b, const Point<3>& c)
{
  const double x[3] = { a[0] - o[0], a[1] - o[1], a[2] - o[2] };
  const double y[3] = { b[0] - o[0], b[1] - o[1], b[2] - o[2] };
  const double z[3] = { c[0] - o[0], c[1] - o[1], c[2] - o[2] };
  return x[0] * (y[1] * z[2] - y[2] * z[1]) - x[1] * (y[0] * z[2] - y[2] * z[0]) + x[2] * (y[0] * z[1] - y[1] * z[0]);
}

// Signed measures of the sub-elements.
double measure(const std::vector<Point<1> >& x, const std::array<int, 2>& e) { return x[e[1]][0] - x[e[0]][0]; }
double measure(const std::vector<Point<2> >& x, const std::array<int, 3>& e) { return 0.5 * cross2(x[e[0]], x[e[1]], x[e[2]]); }
// Splits along diagonal 0-2, so the corners have to run around the perimeter. For nodes (0,0),
// (1,0), (0,1), (1,1) the order 0, 1, 2, 3 gives 0.5*(1 - 1) = 0, while 0, 1, 3, 2 gives 0.5*(1 +
// 1) = 1.
double measure(const std::vector<Point<2> >& x, const std::array<int, 4>& e)
{
  return 0.5 * (cross2(x[e[0]], x[e[1]], x[e[2]]) + cross2(x[e[0]], x[e[2]], x[e[3]]));
}
// Also takes four indices; the dimension of the points tells it apart from the quadrilateral
// overload.
double measure(const std::vector<Point<3> >& x, const std::array<int, 4>& e)
{
  return det3(x[e[0]], x[e[1]], x[e[2]], x[e[3]]) / 6;
}
// Six tetrahedra around the diagonal 0-6, bottom face 0-1-2-3 counter-clockwise, top 4-5-6-7.
double measure(const std::vector<Point<3> >& x, const std::array<int, 8>& e)
{
  static const int tets[6][4] = { {0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6} };
  double v = 0;
  for (const auto& t : tets)
  {
    const double vt = det3(x[e[t[0]]], x[e[t[1]]], x[e[t[2]]], x[e[t[3]]]) / 6;
    // Checked per tetrahedron, because the sum could stay positive with one of them inverted.
    // ASSERT_GT would not compile here: it returns without a value from a function that returns
    // double.
    EXPECT_GT(vt, 0);
    v += vt;
  }
  return v;
}

// Closed-form node count, element count and total measure for n intervals along each edge. The
// general template has no body, so a topology without a specialization fails to compile.
template<class Topology>
struct Expected;
template<> struct Expected<Line>     { static int nodes(int n) { return n + 1; }                     static int elems(int n) { return n; }         static double measure() { return 1; } };
template<> struct Expected<Triangle> { static int nodes(int n) { return (n + 1) * (n + 2) / 2; }       static int elems(int n) { return n * n; }     static double measure() { return 0.5; } };
template<> struct Expected<Quad>     { static int nodes(int n) { return (n + 1) * (n + 1); }           static int elems(int n) { return n * n; }     static double measure() { return 1; } };
template<> struct Expected<Tet>      { static int nodes(int n) { return (n + 1) * (n + 2) * (n + 3) / 6; } static int elems(int n) { return n * n * n; } static double measure() { return 1.0 / 6; } };
template<> struct Expected<Hex>      { static int nodes(int n) { return (n + 1) * (n + 1) * (n + 1); } static int elems(int n) { return n * n * n; } static double measure() { return 1; } };

// A failed ASSERT leaves only this function, so the calling test still goes on to its next
// topology or level.
template<class Topology>
void checkMesh(const int level)
{
  SCOPED_TRACE(level);
  const ReferenceElementMesh<Topology> mesh(level);
  const int n = 1 << level;
  const int D = Topology::TopoDim::D;

  ASSERT_EQ((int)mesh.nodes.size(), Expected<Topology>::nodes(n));
  ASSERT_EQ((int)mesh.elems.size(), Expected<Topology>::elems(n));

  // coordinates are exact multiples of 1/n inside the reference element, no node twice
  std::set<std::vector<int> > lattice;
  for (const auto& x : mesh.nodes)
  {
    std::vector<int> index(D);
    int sum = 0;
    for (int d = 0; d < D; d++)
    {
      index[d] = (int)std::lround(x[d] * n);
      // Exact comparison is right here: n is a power of two, so index/n has no rounding error in
      // binary, for example 3/4 = 0.75 at level 2.
      EXPECT_EQ(x[d], index[d] / (double)n);
      EXPECT_GE(index[d], 0);
      EXPECT_LE(index[d], n);
      sum += index[d];
    }
    // The simplices also need their coordinates to sum to at most 1, which in lattice units is an
    // exact integer test against n.
    if (std::is_same<Topology, Triangle>::value || std::is_same<Topology, Tet>::value)
    {
      EXPECT_LE(sum, n);
    }
    lattice.insert(index);
  }
  // With the node count already matched to the number of lattice points in the element, having no
  // duplicates means that no lattice point is missing.
  EXPECT_EQ(lattice.size(), mesh.nodes.size());

  // sub-elements are positive, distinct, and add up to the reference measure
  const double h = 1.0 / n;
  double total = 0;
  std::set<std::vector<int> > distinct;
  for (const auto& e : mesh.elems)
  {
    for (int i : e)
    {
      // Has to stop on failure, since measure() indexes the nodes without a range check.
      ASSERT_GE(i, 0);
      ASSERT_LT(i, (int)mesh.nodes.size());
    }
    const double m = measure(mesh.nodes, e);
    EXPECT_GT(m, 0);
    // every sub-element of a uniform refinement has the same measure
    EXPECT_NEAR(m, Expected<Topology>::measure() * std::pow(h, D), 1e-15);
    total += m;
    std::vector<int> sorted(e.begin(), e.end());
    // Sorting makes two listings of the same nodes compare equal even if they start at another
    // corner or turn the other way.
    std::sort(sorted.begin(), sorted.end());
    distinct.insert(sorted);
  }
  // The total alone would not notice one sub-element listed twice in place of another of equal
  // measure.
  EXPECT_EQ(distinct.size(), mesh.elems.size());
  EXPECT_NEAR(total, Expected<Topology>::measure(), 1e-12);
}

// Compares all nodes exactly, but only the first nCompare elements, including the order of their
// corners. The list e must hold at least nCompare entries; that is not checked.
template<int D, std::size_t NV>
void expectListing(const std::vector<Point<D> >& nodes, const std::vector<std::array<double, D> >& x,
                   const std::vector<std::array<int, NV> >& elems, const std::vector<std::array<int, NV> >& e,
                   const std::size_t nCompare)
{
  ASSERT_EQ(nodes.size(), x.size());
  for (std::size_t i = 0; i < x.size(); i++)
    for (int d = 0; d < D; d++)
      EXPECT_EQ(nodes[i][d], x[i][d]) << "node " << i << " coordinate " << d;
  ASSERT_GE(elems.size(), nCompare);
  for (std::size_t i = 0; i < nCompare; i++)
    EXPECT_EQ(elems[i], e[i]) << "element " << i;
}

} // namespace

TEST(ReferenceElementMesh, CountsMeasuresAndCoordinates)
{
  for (int level = 0; level <= 4; level++)
  {
    checkMesh<Line>(level);
    checkMesh<Triangle>(level);
    checkMesh<Quad>(level);
  }
  for (int level = 0; level <= 3; level++)
  {
    checkMesh<Tet>(level);
    checkMesh<Hex>(level);
  }
}

TEST(ReferenceElementMesh, LevelZeroIsTheReferenceElement)
{
  {
    ReferenceElementMesh<Line> m(0);
    expectListing<1, 2>(m.nodes, {{{0}}, {{1}}}, m.elems, {{{0, 1}}}, 1);
  }
  {
    ReferenceElementMesh<Triangle> m(0);
    expectListing<2, 3>(m.nodes, {{{0, 0}}, {{1, 0}}, {{0, 1}}}, m.elems, {{{0, 1, 2}}}, 1);
  }
  {
    ReferenceElementMesh<Quad> m(0);
    // Nodes are numbered row by row while the element runs around its perimeter, hence 3 before 2.
    // The hexahedron below does the same in its bottom and top faces.
    expectListing<2, 4>(m.nodes, {{{0, 0}}, {{1, 0}}, {{0, 1}}, {{1, 1}}}, m.elems, {{{0, 1, 3, 2}}}, 1);
  }
  {
    ReferenceElementMesh<Tet> m(0);
    expectListing<3, 4>(m.nodes, {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}}, m.elems, {{{0, 1, 2, 3}}}, 1);
  }
  {
    ReferenceElementMesh<Hex> m(0);
    expectListing<3, 8>(m.nodes,
                        {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{1, 1, 0}}, {{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{1, 1, 1}}},
                        m.elems, {{{0, 1, 3, 2, 4, 5, 7, 6}}}, 1);
  }
}

TEST(ReferenceElementMesh, LevelOneListings)
{
  {
    ReferenceElementMesh<Line> m(1);
    expectListing<1, 2>(m.nodes, {{{0}}, {{0.5}}, {{1}}}, m.elems, {{{0, 1}}, {{1, 2}}}, 2);
  }
  {
    ReferenceElementMesh<Triangle> m(1);
    expectListing<2, 3>(m.nodes, {{{0, 0}}, {{0.5, 0}}, {{1, 0}}, {{0, 0.5}}, {{0.5, 0.5}}, {{0, 1}}},
                        m.elems, {{{0, 1, 3}}, {{4, 3, 1}}, {{1, 2, 4}}, {{3, 4, 5}}}, 4);
  }
  {
    ReferenceElementMesh<Quad> m(1);
    expectListing<2, 4>(m.nodes,
                        {{{0, 0}}, {{0.5, 0}}, {{1, 0}}, {{0, 0.5}}, {{0.5, 0.5}}, {{1, 0.5}}, {{0, 1}}, {{0.5, 1}}, {{1, 1}}},
                        m.elems, {{{0, 1, 4, 3}}, {{1, 2, 5, 4}}, {{3, 4, 7, 6}}, {{4, 5, 8, 7}}}, 4);
  }
  {
    ReferenceElementMesh<Tet> m(1);
    // Nodes come in layers of constant z: 6, then 3, then 1. Elements 0, 5, 6 and 7 are the corner
    // tetrahedra; the other four fill the octahedron left between them and share its diagonal 4-6.
    expectListing<3, 4>(m.nodes,
                        {{{0, 0, 0}}, {{0.5, 0, 0}}, {{1, 0, 0}}, {{0, 0.5, 0}}, {{0.5, 0.5, 0}}, {{0, 1, 0}},
                         {{0, 0, 0.5}}, {{0.5, 0, 0.5}}, {{0, 0.5, 0.5}}, {{0, 0, 1}}},
                        m.elems,
                        {{{0, 1, 3, 6}}, {{1, 6, 4, 3}}, {{8, 3, 4, 6}}, {{1, 6, 7, 4}}, {{6, 8, 7, 4}},
                         {{1, 2, 4, 7}}, {{3, 4, 5, 8}}, {{6, 7, 8, 9}}}, 8);
  }
  {
    ReferenceElementMesh<Hex> m(1);
    EXPECT_EQ(m.nodes.size(), 27u);
    ASSERT_EQ(m.elems.size(), 8u);
    // Each z layer has 3*3 = 9 nodes, so the top face is the bottom face 0, 1, 4, 3 shifted by 9.
    // The next element is one step further in x.
    EXPECT_EQ(m.elems[0], (std::array<int, 8>{{0, 1, 4, 3, 9, 10, 13, 12}}));
    EXPECT_EQ(m.elems[1], (std::array<int, 8>{{1, 2, 5, 4, 10, 11, 14, 13}}));
  }
}

TEST(ReferenceElementMesh, TriangleRowsAlternate)
{
  // level 2: row 0 holds 7 triangles (up, down, ..., up), row 3 one
  ReferenceElementMesh<Triangle> m(2);
  ASSERT_EQ(m.nodes.size(), 15u);
  ASSERT_EQ(m.elems.size(), 16u);
  int row0 = 0;
  // Only triangles of the lowest row touch y = 0. With n = 4 there are 4 pointing up and 3
  // pointing down between them.
  for (const auto& e : m.elems)
    if (m.nodes[e[0]][1] == 0 || m.nodes[e[1]][1] == 0 || m.nodes[e[2]][1] == 0) row0++;
  EXPECT_EQ(row0, 7);
  EXPECT_EQ(m.elems[15], (std::array<int, 3>{{12, 13, 14}}));
}

TEST(ReferenceElementMesh, TetCounts)
{
  // Level, nodes, elements. Level 3 has n = 8: 9*10*11/6 = 165 nodes and 8*8*8 = 512 tetrahedra.
  const int expected[][3] = { {1, 10, 8}, {2, 35, 64}, {3, 165, 512} };
  for (const auto& c : expected)
  {
    ReferenceElementMesh<Tet> m(c[0]);
    EXPECT_EQ((int)m.nodes.size(), c[1]);
    EXPECT_EQ((int)m.elems.size(), c[2]);
  }
}

TEST(ReferenceElementMesh, PentatopeIsNotAvailable)
{
  bool caught = false;
  try { ReferenceElementMesh<Pentatope> m(1); }
  catch (const DeveloperException& e)
  {
    caught = true;
    const std::string text = "Developer Error!!!\nimplement";
    // Without this check a shorter message would make the unsigned subtraction below wrap around,
    // and substr would throw.
    ASSERT_GE(e.message().size(), text.size());
    EXPECT_EQ(e.message().substr(e.message().size() - text.size()), text);
  }
  // Without the flag the test would pass when nothing is thrown.
  EXPECT_TRUE(caught);
}
