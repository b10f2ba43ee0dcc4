// The triangle families: reference values, each family's defining property (vertex,
// edge and interior structure and edge signs of the hierarchical family, Bernstein sums,
// Lagrange interpolation, Legendre nesting, RBS partition of unity) and the Lagrange node
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunctionAreaTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Evaluates the triangle basis families and checks them against hand-worked numbers and against
// the property that defines each family. With l0 = 1 - s - t, the vertices are (0,0), (1,0),
// (0,1), and edge e lies opposite vertex e. Hierarchical functions are stored as vertices, then
// edge by edge with rising degree, then the interior; edgeIndex and interiorIndex turn this layout
// into positions for the tests. Edge signs enter through the last argument of eval and matter for
// the odd edge modes. The Lagrange node tables are tested here and also used as the points of the
// interpolation test.
typedef BasisFunctionAreaBase<Triangle> TriBase;
// Four entries as eval takes them; the edges 0 to 2 of a triangle use the first three.
typedef std::array<int, 4> Signs;
typedef std::array<Real, 2> Point;

const TriBase* hierarchical(int order) { return TriBase::getBasisFunction(order, BasisFunctionCategory_Hierarchical); }
const TriBase* legendre(int order) { return TriBase::getBasisFunction(order, BasisFunctionCategory_Legendre); }
const TriBase* lagrange(int order) { return TriBase::getBasisFunction(order, BasisFunctionCategory_Lagrange); }
const TriBase* bernstein(int order) { return TriBase::getBasisFunction(order, BasisFunctionCategory_Bernstein); }

// Sample points inside the triangle and on its boundary, where 1 - s - t is exact.
std::vector<std::array<Real, 2>> insidePoints()
{
  // Steps of 1/16 are exact in binary, so 1 - s - t is exactly 0 on the edge i + j = 16 and not a
  // small negative number. The tests that demand values >= 0 rely on this.
  std::vector<std::array<Real, 2>> p;
  for (int i = 0; i <= 16; i++)
    for (int j = 0; i + j <= 16; j++)
      p.push_back({{i/16.0, j/16.0}});
  return p;
}

// ------------------------------------------------------------------------ hierarchical

TEST(TriangleHierarchical, Order3ReferenceValuesWithTurnedEdge)
{
  const Signs signs = {{1, -1, 1, 0}};
  const TriBase* b = TriBase::HierarchicalP3;
  const Real tol = 1e-11;
  // Here l0 = 0.5. Entries 3, 5, 7 are 4st = 0.24, 4 t l0 = 0.6 and 4 l0 s = 0.4, and entry 9 is
  // 27 l0 s t = 0.81. Entry 6 is the cubic mode of edge 1; its sign of -1 makes it positive, and
  // with an unturned edge it would be -0.3118.
  expectArray(eval(b, Values, 0.2, 0.3, signs)[0],
              {0.5, 0.2, 0.3, 0.24, -0.062353829072, 0.6, 0.311769145362, 0.4, 0.311769145362, 0.81}, tol, "phi");
  const std::vector<std::vector<Real>> d = eval(b, First, 0.2, 0.3, signs);
  expectArray(d[0], {-1, 1, 0, 1.2, 0.311769145362, -1.2, -2.182384017537, 1.2, -1.143153532995, 2.43}, tol, "phis");
  expectArray(d[1], {-1, 0, 1, 0.8, -0.831384387633, 0.8, -2.701999259807, -0.8, -1.662768775266, 1.08}, tol, "phit");
  const std::vector<std::vector<Real>> h = eval(b, Second, 0.2, 0.3, signs);
  expectArray(h[0], {0, 0, 0, 0, 6.235382907248, 0, 6.235382907248, -8, -18.706148721744, -16.2}, 1e-10, "phiss");
  expectArray(h[1], {0, 0, 0, 4, -2.078460969083, -4, 2.078460969083, -4, -2.078460969083, 0}, 1e-10, "phist");
  expectArray(h[2], {0, 0, 0, 0, -4.156921938165, -8, -12.470765814496, 0, 4.156921938165, -10.8}, 1e-10, "phitt");
}

TEST(TriangleHierarchical, Order2DerivativesAreTheWrittenForms)
{
  const Real s = 0.15, t = 0.55, l0 = 1 - s - t;
  const std::vector<std::vector<Real>> d = eval(TriBase::HierarchicalP2, First, s, t);
  // Follows from the edge functions 4st, 4 t l0 and 4 l0 s with dl0/ds = dl0/dt = -1; the last one
  // gives 4(l0 - s).
  expectArray(d[0], {-1, 1, 0, 4*t, -4*t, 4*(l0 - s)}, 1e-14, "phis");
  expectArray(d[1], {-1, 0, 1, 4*s, 4*(l0 - t), -4*s}, 1e-14, "phit");
  const std::vector<std::vector<Real>> h = eval(TriBase::HierarchicalP2, Second, s, t);
  expectArray(h[0], {0, 0, 0, 0, 0, -8}, 1e-14, "phiss");
  expectArray(h[1], {0, 0, 0, 4, -4, -4}, 1e-14, "phist");
  expectArray(h[2], {0, 0, 0, 0, -8, 0}, 1e-14, "phitt");
}

TEST(TriangleHierarchical, Order7ValuesAtTheCentroid)
{
  const std::vector<Real> phi = eval(TriBase::HierarchicalP7, Values, 1.0/3, 1.0/3, {{1, -1, 1, 1}})[0];
  ASSERT_EQ(phi.size(), 36u);
  const Real tol = 1e-12;
  for (int v = 0; v < 3; v++)
    EXPECT_NEAR(phi[v], 1.0/3, tol);
  // With all three barycentric coordinates at 1/3, an even edge mode of degree d is (4/9)^(d/2).
  // Odd modes are zero there, so the turned edge 1 has no effect.
  const Real even[] = { 4.0/9, 16.0/81, 64.0/729 };
  for (int e = 0; e < 3; e++)
    for (int d = 2; d <= 7; d++)
    {
      const Real expected = d % 2 == 0 ? even[d/2 - 1] : 0.0;
      // Order 7 has 6 modes per edge, of degrees 2 to 7. Edge 2 with degree 7 gives 3 + 12 + 5 =
      // 20, the last entry before the 15 interior functions.
      EXPECT_NEAR(phi[3 + 6*e + (d - 2)], expected, tol) << "edge " << e << " degree " << d;
    }
  // The entry 3125/3888 is (5^5/16)/3^5, the value at the centroid of a product x^2 y^2 z of the
  // barycentric coordinates scaled to a largest value of 1.
  const Real interior[15] = { 1, 0, 0, 3125.0/3888, 3125.0/3888, 3125.0/3888, 1, 0, 0, 0, 0, 0,
                              0.516547148853, 0.516547148853, 0.516547148853 };
  for (int j = 0; j < 15; j++)
    EXPECT_NEAR(phi[21 + j], interior[j], tol) << "interior " << j;
}

// Index of a function of the order-P basis: vertex v, edge e of degree d, interior j.
int edgeIndex(int P, int e, int d) { return 3 + e*(P - 1) + (d - 2); }
// The interior starts behind 3 vertex and 3(P - 1) edge functions, which is 9 for P = 3 and 21 for
// P = 7.
int interiorIndex(int P, int j) { return 3 + 3*(P - 1) + j; }

TEST(TriangleHierarchical, VerticesEdgesAndInteriorVanishWhereTheyShould)
{
  for (int P = 1; P <= 7; P++)
  {
    const TriBase* b = hierarchical(P);
    // Zero for orders 1 and 2, so the interior loop below does not run for them.
    const int nInterior = (P - 1)*(P - 2)/2;

    // A vertex: only its own function, equal to 1.
    const Real vertex[3][2] = { {0, 0}, {1, 0}, {0, 1} };
    for (int v = 0; v < 3; v++)
    {
      // Mixed signs are passed although they should not matter: edge modes vanish at the vertices,
      // turned or not.
      const std::vector<Real> phi = eval(b, Values, vertex[v][0], vertex[v][1], {{1, -1, -1, 1}})[0];
      for (int i = 0; i < b->nBasis(); i++)
        EXPECT_NEAR(phi[i], i == v ? 1.0 : 0.0, 1e-14) << "order " << P << " vertex " << v << " function " << i;
    }

    // A point of edge e: the interior and the other edges' functions vanish; at the
    // midpoint the even modes are 1 and the odd ones 0.
    const Real onEdge[3][2][2] = { {{0.3, 0.7}, {0.5, 0.5}}, {{0, 0.35}, {0, 0.5}}, {{0.8, 0}, {0.5, 0}} };
    // In onEdge the rows are the edges s + t = 1, s = 0 and t = 0; the first column is a general
    // point and the second the midpoint. The point off the middle is needed because the odd modes
    // would vanish at the midpoint anyway.
    for (int e = 0; e < 3; e++)
    {
      const std::vector<Real> phi = eval(b, Values, onEdge[e][0][0], onEdge[e][0][1])[0];
      for (int f = 0; f < 3; f++)
        for (int d = 2; d <= P && f != e; d++)
          EXPECT_NEAR(phi[edgeIndex(P, f, d)], 0, 1e-14) << "order " << P << " edge " << f << " on edge " << e;
      for (int j = 0; j < nInterior; j++)
        EXPECT_NEAR(phi[interiorIndex(P, j)], 0, 1e-14) << "order " << P << " interior " << j << " on edge " << e;

      const std::vector<Real> mid = eval(b, Values, onEdge[e][1][0], onEdge[e][1][1])[0];
      for (int d = 2; d <= P; d++)
        EXPECT_NEAR(mid[edgeIndex(P, e, d)], d % 2 == 0 ? 1.0 : 0.0, 1e-13) << "order " << P << " edge " << e;
    }

    // The vertex functions sum to 1 anywhere.
    for (const Point& p : { Point{{0.2, 0.3}}, Point{{-0.7, 1.9}} })
    {
      // The second point is outside the triangle; l0 + s + t = 1 is an identity and does not
      // depend on the position.
      const std::vector<Real> phi = eval(b, Values, p[0], p[1])[0];
      EXPECT_NEAR(phi[0] + phi[1] + phi[2], 1, 1e-14);
    }
  }
}

TEST(TriangleHierarchical, EveryFunctionHasLargestMagnitudeOne)
{
  // A fine lattice of the triangle: no value above 1, and every function comes close to 1.
  const TriBase* b = TriBase::HierarchicalP7;
  std::vector<Real> largest(36, 0.0);
  // 240 is divisible by 2, 3, 4 and 5, so the lattice hits the vertices, the edge midpoints and
  // the centroid (i = j = 80). Other maxima may fall between lattice points, therefore the lower
  // bound below is 0.99 and not 1.
  const int n = 240;
  for (int i = 0; i <= n; i++)
    for (int j = 0; i + j <= n; j++)
    {
      const std::vector<Real> phi = eval(b, Values, Real(i)/n, Real(j)/n)[0];
      for (int k = 0; k < 36; k++)
        largest[k] = std::max(largest[k], std::fabs(phi[k]));
    }
  for (int k = 0; k < 36; k++)
  {
    EXPECT_LE(largest[k], 1 + 1e-12) << "function " << k;
    EXPECT_GE(largest[k], 0.99) << "function " << k;
  }
}

TEST(TriangleHierarchical, TurningAnEdgeNegatesExactlyItsOddModes)
{
  for (int P = 1; P <= 7; P++)
  {
    const TriBase* b = hierarchical(P);
    for (int e = 0; e < 3; e++)
    {
      Signs turned = {{1, 1, 1, 1}};
      turned[e] = -1;
      for (int which = Values; which <= Second; which++)
      {
        const std::vector<std::vector<Real>> plus = eval(b, AreaEval(which), 0.23, 0.41);
        const std::vector<std::vector<Real>> minus = eval(b, AreaEval(which), 0.23, 0.41, turned);
        for (std::size_t a = 0; a < plus.size(); a++)
          for (int i = 0; i < b->nBasis(); i++)
          {
            // The offset within the edge block is d - 2, so an odd offset means an odd degree. For
            // P = 4 and e = 1 the block is entries 6 to 8, and only entry 7, the cubic mode,
            // changes sign. For P = 1 the block is empty.
            const bool odd = i >= edgeIndex(P, e, 2) && i < edgeIndex(P, e, 2) + (P - 1)
                          && (i - edgeIndex(P, e, 2)) % 2 == 1;
            EXPECT_EQ(minus[a][i], odd ? -plus[a][i] : plus[a][i])
              << "order " << P << " edge " << e << " evaluation " << which << " entry " << i;
          }
      }
    }
  }
}

TEST(TriangleHierarchical, AnOrderHoldsEveryFunctionOfTheLowerOrders)
{
  const Signs signs = {{-1, 1, -1, 1}};
  for (int P = 1; P < 7; P++)
    for (int which = Values; which <= Second; which++)
    {
      const std::vector<std::vector<Real>> low = eval(hierarchical(P), AreaEval(which), 0.37, 0.21, signs);
      const std::vector<std::vector<Real>> high = eval(hierarchical(P + 1), AreaEval(which), 0.37, 0.21, signs);
      for (std::size_t a = 0; a < low.size(); a++)
      {
        for (int v = 0; v < 3; v++)
          EXPECT_EQ(low[a][v], high[a][v]);
        // The lower order is contained but is not the leading part, since the edge blocks grow.
        // The quadratic mode of edge 1 is entry 4 at order 2 and entry 5 at order 3, so both sides
        // need an index computed with their own order.
        for (int e = 0; e < 3; e++)
          for (int d = 2; d <= P; d++)
            EXPECT_EQ(low[a][edgeIndex(P, e, d)], high[a][edgeIndex(P + 1, e, d)]) << "order " << P;
        // The interior functions keep their sequence and only shift: the first one is entry 9 at
        // order 3 and entry 12 at order 4.
        for (int j = 0; j < (P - 1)*(P - 2)/2; j++)
          EXPECT_EQ(low[a][interiorIndex(P, j)], high[a][interiorIndex(P + 1, j)]) << "order " << P;
      }
    }
}

// --------------------------------------------------------------------------- Bernstein

TEST(TriangleBernstein, SumsToOneAndIsNonNegativeInside)
{
  for (int P = 1; P <= 4; P++)
  {
    const TriBase* b = bernstein(P);
    for (const std::array<Real, 2>& p : insidePoints())
    {
      const std::vector<Real> phi = eval(b, Values, p[0], p[1])[0];
      EXPECT_NEAR(sum(phi), 1, 1e-14);
      for (Real v : phi)
        EXPECT_GE(v, 0);
    }
    // Sums hold outside the triangle as well, since they expand (l0 + s + t)^P = 1. The sign test
    // is left to the inside points: at (1.4, -0.9) t is negative and single functions may be too.
    for (const Point& p : { Point{{0.31, 0.27}}, Point{{1.4, -0.9}} })
    {
      const std::vector<std::vector<Real>> d = eval(b, First, p[0], p[1]);
      EXPECT_NEAR(sum(d[0]), 0, 1e-12);
      EXPECT_NEAR(sum(d[1]), 0, 1e-12);
      const std::vector<std::vector<Real>> h = eval(b, Second, p[0], p[1]);
      for (const std::vector<Real>& a : h)
        EXPECT_NEAR(sum(a), 0, 1e-11);
      EXPECT_NEAR(sum(eval(b, Values, p[0], p[1])[0]), 1, 1e-12);
    }
  }
}

TEST(TriangleBernstein, VertexAndEdgeStructure)
{
  for (int P = 1; P <= 4; P++)
  {
    // At (1, 0) both l0 and t are exactly 0, so the pure power of s gives 1 and the comparison can
    // be exact.
    const std::vector<Real> atVertex1 = eval(bernstein(P), Values, 1, 0)[0];
    for (std::size_t i = 0; i < atVertex1.size(); i++)
      EXPECT_EQ(atVertex1[i], i == 1 ? 1.0 : 0.0) << "order " << P;
  }
  // On edge 0 (l0 = 0) exactly the functions without a power of l0 survive: the vertex
  // functions of vertices 1 and 2 and the edge-0 functions.
  const std::vector<Real> onEdge0 = eval(bernstein(4), Values, 0.35, 0.65)[0];
  for (int i = 0; i < 15; i++)
  {
    // Order 4 has 3 functions per edge, so edge 0 owns entries 3 to 5. The others get a tolerance
    // because 1 - 0.35 - 0.65 may leave a rounding remainder in l0.
    const bool survives = i == 1 || i == 2 || (i >= 3 && i <= 5);
    if (survives)
      EXPECT_GT(onEdge0[i], 0) << i;
    else
      EXPECT_NEAR(onEdge0[i], 0, 1e-15) << i;
  }
}

TEST(TriangleBernstein, Order3AtTheCentroid)
{
  const std::vector<Real> phi = eval(TriBase::BernsteinP3, Values, 1.0/3, 1.0/3)[0];
  // Multinomial coefficients over 27: 1 for a vertex, 3 for an edge and 6 for the interior
  // function. They add up to 3 + 18 + 6 = 27.
  expectArray(phi, {1.0/27, 1.0/27, 1.0/27, 1.0/9, 1.0/9, 1.0/9, 1.0/9, 1.0/9, 1.0/9, 2.0/9}, 1e-15, "phi");
}

TEST(TriangleBernstein, SecondDerivativesAreExactForEveryOrder)
{
  // Order 2: l0^2, s^2, t^2, 2st, 2t l0, 2 l0 s have constant second derivatives.
  const std::vector<std::vector<Real>> h2 = eval(TriBase::BernsteinP2, Second, 0.6, -0.3);
  expectArray(h2[0], {2, 2, 0, 0, 0, -4}, 1e-14, "phiss");
  expectArray(h2[1], {2, 0, 0, 2, -2, -2}, 1e-14, "phist");
  expectArray(h2[2], {2, 0, 2, 0, -4, 0}, 1e-14, "phitt");

  // Orders 3 and 4 at (s, t) = (0.2, 0.5), l0 = 0.3: the interior function 6 l0 s t and
  // the edge function 4 s^3 t, whose derivatives follow by hand.
  const Real s = 0.2, t = 0.5, l0 = 0.3;
  const std::vector<std::vector<Real>> h3 = eval(TriBase::BernsteinP3, Second, s, t);
  // With the numbers above, phiss = -6, phist = 6(0.3 - 0.7) = -2.4 and phitt = -2.4. Entry 9 is
  // the interior function of order 3.
  EXPECT_NEAR(h3[0][9], -12*t, 1e-13);
  EXPECT_NEAR(h3[1][9], 6*(l0 - s - t), 1e-13);
  EXPECT_NEAR(h3[2][9], -12*s, 1e-13);
  const std::vector<std::vector<Real>> h4 = eval(TriBase::BernsteinP4, Second, s, t);
  // Entry 3 is the edge-0 function next to vertex 1, hence the cube on s. It gives 24 * 0.1 = 2.4
  // and 12 * 0.04 = 0.48, and phitt is zero because t enters linearly.
  EXPECT_NEAR(h4[0][3], 24*s*t, 1e-13);
  EXPECT_NEAR(h4[1][3], 12*s*s, 1e-13);
  EXPECT_NEAR(h4[2][3], 0, 1e-13);
  // 12 l0 s t^2 (index 14): phitt = 24 s (l0 - 2t) ... = d2/dt2 of 12 s (1 - s - t) t^2.
  EXPECT_NEAR(h4[2][14], 12*s*(2*(1 - s) - 6*t), 1e-12);
}

// ---------------------------------------------------------------------------- Lagrange

TEST(TriangleLagrange, InterpolatesAtItsNodes)
{
  for (int P = 1; P <= 5; P++)
  {
    std::vector<double> s, t;
    getLagrangeNodes_Triangle(P, s, t);
    const TriBase* b = lagrange(P);
    // The counts must agree, 3, 6, 10, 15 and 21 for orders 1 to 5, before node j can be matched
    // with function j.
    ASSERT_EQ(int(s.size()), b->nBasis());
    for (std::size_t j = 0; j < s.size(); j++)
    {
      const std::vector<Real> phi = eval(b, Values, s[j], t[j])[0];
      for (std::size_t i = 0; i < phi.size(); i++)
        EXPECT_NEAR(phi[i], i == j ? 1.0 : 0.0, 1e-13) << "order " << P << " node " << j << " function " << i;
    }
    for (const Point& p : { Point{{0.13, 0.71}}, Point{{-0.5, 1.2}} })
    {
      EXPECT_NEAR(sum(eval(b, Values, p[0], p[1])[0]), 1, 1e-12) << "order " << P;
      const std::vector<std::vector<Real>> d = eval(b, First, p[0], p[1]);
      EXPECT_NEAR(sum(d[0]), 0, 1e-11) << "order " << P;
      EXPECT_NEAR(sum(d[1]), 0, 1e-11) << "order " << P;
    }
  }
}

TEST(TriangleLagrange, LowOrdersAreTheWrittenForms)
{
  const Real s = 0.3, t = 0.45, l0 = 1 - s - t;
  expectArray(eval(TriBase::LagrangeP1, Values, s, t)[0], {l0, s, t}, 1e-15, "order 1");
  // The first entry is l0(2 l0 - 1) written in s and t. With l0 = 0.25 the vertex values are
  // -0.125, -0.12 and -0.045, the edge values 0.54, 0.45 and 0.3, which together give 1.
  expectArray(eval(TriBase::LagrangeP2, Values, s, t)[0],
              {l0*(1 - 2*s - 2*t), s*(2*s - 1), t*(2*t - 1), 4*s*t, 4*t*l0, 4*s*l0}, 1e-14, "order 2");
  // Second derivatives of linear and quadratic functions are constant, so a point far outside must
  // give the same numbers.
  for (const Point& p : { Point{{0.1, 0.2}}, Point{{2.0, -3.0}} })
  {
    const std::vector<std::vector<Real>> h1 = eval(TriBase::LagrangeP1, Second, p[0], p[1]);
    for (const std::vector<Real>& a : h1)
      expectArray(a, {0, 0, 0}, 0, "order 1 second derivatives");
    const std::vector<std::vector<Real>> h2 = eval(TriBase::LagrangeP2, Second, p[0], p[1]);
    expectArray(h2[0], {4, 4, 0, 0, 0, -8}, 1e-12, "phiss");
    expectArray(h2[1], {4, 0, 0, 4, -4, -4}, 1e-12, "phist");
    expectArray(h2[2], {4, 0, 4, 0, -8, 0}, 1e-12, "phitt");
  }
}

// Node lattice (P s, P t) of every order, in node order.
const NodeLattices triangleNodes = {
  {},
  {{0,0}, {1,0}, {0,1}},
  {{0,0}, {2,0}, {0,2}, {1,1}, {0,1}, {1,0}},
  {{0,0}, {3,0}, {0,3}, {2,1}, {1,2}, {0,2}, {0,1}, {1,0}, {2,0}, {1,1}},
  {{0,0}, {4,0}, {0,4}, {3,1}, {2,2}, {1,3}, {0,3}, {0,2}, {0,1}, {1,0}, {2,0}, {3,0},
   {1,1}, {2,1}, {1,2}},
  {{0,0}, {5,0}, {0,5}, {4,1}, {3,2}, {2,3}, {1,4}, {0,4}, {0,3}, {0,2}, {0,1}, {1,0},
   {2,0}, {3,0}, {4,0}, {1,1}, {2,1}, {3,1}, {1,2}, {2,2}, {1,3}},
};

TEST(TriangleLagrangeNodes, TablesOfEveryOrder)
{
  expectLagrangeNodeLists(getLagrangeNodes_Triangle, triangleNodes, 5, 2);

  std::vector<double> s, t;
  getLagrangeNodes_Triangle(3, s, t);
  // Entry 3 is the lattice point {2,1} over 3, the inner node of edge 0 nearer to vertex 1; edge
  // nodes run from vertex 1 towards vertex 2.
  EXPECT_EQ(s[3], 0.6666666666666666);
  EXPECT_EQ(t[3], 0.3333333333333333);
}

TEST(TriangleLagrangeNodes, MemberAndPointFormsAgree)
{
  expectLagrangeNodeFormsAgree<Triangle, 5>(getLagrangeNodes_Triangle, getLagrangeNodes_Triangle);

  std::vector<DLA::VectorS<2, Real>> points;
  getLagrangeNodes_Triangle(4, points);
  ASSERT_EQ(points.size(), 15u);
  // Entry 13 is the second interior node, {2,1} over 4.
  EXPECT_EQ(points[13][0], 0.5);
  EXPECT_EQ(points[13][1], 0.25);
}

TEST(TriangleLagrangeNodes, UnsupportedOrderLeavesTheArgumentsAlone)
{
  // Triangle Lagrange ends at order 5, although the hierarchical and Legendre families go on to 7.
  for (int order : { 0, 6, -1 })
    expectUnsupportedLagrangeOrder(getLagrangeNodes_Triangle, getLagrangeNodes_Triangle,
                                   "getLagrangeNodes_Triangle", order, 0);
}

// ---------------------------------------------------------------------------- Legendre

TEST(TriangleLegendre, LeadingFunctionsAreTheWrittenPolynomials)
{
  // The factor a is antisymmetric under exchange of l0 and t, since a = t - l0; here it is 0.03.
  const Real s = 0.27, t = 0.38, a = s + 2*t - 1;
  const std::vector<Real> phi = eval(TriBase::LegendreP3, Values, s, t)[0];
  EXPECT_NEAR(phi[0], 1, 1e-14);
  EXPECT_NEAR(phi[1], std::sqrt(2.0)*(3*s - 1), 1e-14);
  EXPECT_NEAR(phi[2], std::sqrt(6.0)*a, 1e-14);
  EXPECT_NEAR(phi[3], std::sqrt(3.0)*(10*s*s - 8*s + 1), 1e-14);
  EXPECT_NEAR(phi[4], 3*(5*s - 1)*a, 1e-14);
  EXPECT_NEAR(phi[5], std::sqrt(15.0)*(s*s + 6*s*t + 6*t*t - 2*s - 6*t + 1), 1e-14);
  EXPECT_NEAR(phi[6], 2*(35*s*s*s - 45*s*s + 15*s - 1), 1e-13);
  EXPECT_NEAR(phi[9], 2*std::sqrt(7.0)*a*(s*s + 10*s*t + 10*t*t - 2*s - 10*t + 1), 1e-13);

  // Order 1 is linear, so the derivatives are constants and a point outside the triangle serves as
  // well as one inside.
  const std::vector<std::vector<Real>> d = eval(TriBase::LegendreP1, First, -0.3, 2.1);
  expectArray(d[0], {0, 3*std::sqrt(2.0), std::sqrt(6.0)}, 1e-14, "phis");
  expectArray(d[1], {0, 0, 2*std::sqrt(6.0)}, 1e-14, "phit");
}

TEST(TriangleLegendre, ValuesAtTheVertices)
{
  const std::vector<Real> v0 = eval(TriBase::LegendreP7, Values, 0, 0)[0];
  const std::vector<Real> v1 = eval(TriBase::LegendreP7, Values, 1, 0)[0];
  const std::vector<Real> v2 = eval(TriBase::LegendreP7, Values, 0, 1)[0];
  for (int n = 0; n <= 7; n++)
    for (int p = 0; p <= n; p++)
    {
      // Functions are numbered by total degree n and then by p, so degree n starts at n(n + 1)/2.
      // For n = 3 and p = 0 this is entry 6 with scale sqrt(4) = 2: the values are -2 at vertices
      // 0 and 2.
      const int q = n - p, i = n*(n + 1)/2 + p;
      const Real scale = std::sqrt(Real((2*p + 1)*(n + 1)));
      const Real tol = 1e-12*scale;
      EXPECT_NEAR(v0[i], ((p + q) % 2 ? -1 : 1)*scale, tol) << "(" << p << ", " << q << ")";
      EXPECT_NEAR(v2[i], (q % 2 ? -1 : 1)*scale, tol) << "(" << p << ", " << q << ")";
      // At vertex 1 the functions with p > 0 vanish. For p = 0 the value is (q + 1)^1.5, so q = 3
      // gives 4^1.5 = 8, the number checked again after the loop.
      EXPECT_NEAR(v1[i], p == 0 ? std::pow(q + 1.0, 1.5) : 0.0, tol) << "(" << p << ", " << q << ")";
    }
  EXPECT_NEAR(v1[6], 8, 1e-12);
}

TEST(TriangleLegendre, Order2AtTheCentroid)
{
  const std::vector<Real> phi = eval(TriBase::LegendreP2, Values, 1.0/3, 1.0/3)[0];
  EXPECT_NEAR(phi[0], 1, 1e-15);
  EXPECT_NEAR(phi[1], 0, 1e-15);
  EXPECT_NEAR(phi[2], 0, 1e-15);
  // From sqrt(3)(10 s^2 - 8 s + 1) at s = 1/3: the bracket is (10 - 24 + 9)/9 = -5/9.
  EXPECT_NEAR(phi[3], -5/(3*std::sqrt(3.0)), 1e-14);
  EXPECT_NEAR(phi[4], 0, 1e-15);
}

TEST(TriangleLegendre, AnOrderIsTheLeadingPartOfTheHigherOrders)
{
  // The loop over evaluations stops at First because second derivatives are not available for all
  // orders; order 5, for one, raises an error.
  for (int P = 0; P < 7; P++)
    for (int which = Values; which <= First; which++)
    {
      const std::vector<std::vector<Real>> low = eval(legendre(P), AreaEval(which), 0.41, 0.33);
      const std::vector<std::vector<Real>> high = eval(legendre(7), AreaEval(which), 0.41, 0.33);
      for (std::size_t a = 0; a < low.size(); a++)
        for (std::size_t i = 0; i < low[a].size(); i++)
          EXPECT_NEAR(low[a][i], high[a][i], 1e-12*(1 + std::fabs(high[a][i]))) << "order " << P << " entry " << i;
    }
}

TEST(TriangleLegendre, OrderZeroAndOneSecondDerivativesAreZero)
{
  for (int P = 0; P <= 1; P++)
    for (const std::vector<Real>& a : eval(legendre(P), Second, 0.7, -1.3))
      for (Real v : a)
        EXPECT_EQ(v, 0);
  EXPECT_EQ(eval(TriBase::LegendreP0, Values, 5.0, -2.0)[0], std::vector<Real>({1}));
}

TEST(TriangleLegendre, MissingHessiansIgnoreTheLength)
{
  // One entry is enough, as both calls must raise before they write to the arrays.
  Real a[1], b[1], c[1];
  const Int3 signs = {{1, 1, 1}};
  // A length of 0 is wrong for the 21 functions of order 5, yet the expected text is the one for
  // the missing Hessian, not the length assertion. Order 2 has its Hessian and does check the
  // length.
  EXPECT_VARN_TEXT(TriBase::LegendreP5->evalBasisHessianDerivative(0.2, 0.2, signs, a, b, c, 0),
                   DeveloperException, "Developer Error!!!\nP5 2D Triangle Hessians not implemented yet \n");
  EXPECT_VARN_TEXT(TriBase::LegendreP2->evalBasisHessianDerivative(0.2, 0.2, signs, a, b, c, 3),
                   AssertionException, "Developer Error!!!\nAssertion \"nphi == 6\" failed ");
}

// --------------------------------------------------------------------------------- RBS

TEST(TriangleRBS, OrderOneIsTheBarycentricCoordinates)
{
  expectArray(eval(TriBase::RBSP1, Values, 0.25, 0.5)[0], {0.25, 0.25, 0.5}, 1e-15, "phi");
  const std::vector<std::vector<Real>> d = eval(TriBase::RBSP1, First, 3.5, -2.0);
  expectArray(d[0], {-1, 1, 0}, 0, "phis");
  expectArray(d[1], {-1, 0, 1}, 0, "phit");
}

TEST(TriangleRBS, OrderTwoIsOneRationalBasisForValuesAndDerivatives)
{
  // Weight 3 on the vertex terms l_v^2, weight 1 on the edge terms 2 l_j l_k.
  const Real s = 0.2, t = 0.5, l0 = 0.3;
  const Real w = 3*(l0*l0 + s*s + t*t) + 2*(s*t + t*l0 + l0*s);
  // The weighted squares give 3 * 0.38 = 1.14 and the cross terms 2 * 0.31 = 0.62, so w = 1.76.
  // The six numerators add up to w, which is why the functions sum to 1.
  expectArray(eval(TriBase::RBSP2, Values, s, t)[0],
              {3*l0*l0/w, 3*s*s/w, 3*t*t/w, 2*s*t/w, 2*t*l0/w, 2*l0*s/w}, 1e-15, "phi");

  for (const std::array<Real, 2>& p : insidePoints())
  {
    const std::vector<Real> phi = eval(TriBase::RBSP2, Values, p[0], p[1])[0];
    EXPECT_NEAR(sum(phi), 1, 1e-14);
    for (Real v : phi)
      EXPECT_GE(v, 0);
  }
  // The edge functions are genuine members of the basis: at the midpoint of edge 0,
  // W = 2 and the edge-0 function is 2 (1/2)(1/2) / W.
  const std::vector<Real> mid = eval(TriBase::RBSP2, Values, 0.5, 0.5)[0];
  // A vertex function on this edge is 3 * 0.25/2 = 0.375 and the edge function 0.5/2 = 0.25; the
  // terms containing l0 = 0 drop out.
  expectArray(mid, {0, 0.375, 0.375, 0.25, 0, 0}, 1e-15, "edge-0 midpoint");
  const std::vector<std::vector<Real>> d = eval(TriBase::RBSP2, First, 0.31, 0.22);
  // The sum of the functions is constant, so the derivatives must cancel; this ties the
  // quotient-rule derivatives to the same denominator as the values.
  EXPECT_NEAR(sum(d[0]), 0, 1e-14);
  EXPECT_NEAR(sum(d[1]), 0, 1e-14);
}

} // namespace
