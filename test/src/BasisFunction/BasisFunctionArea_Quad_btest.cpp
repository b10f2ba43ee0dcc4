// The quadrilateral families: reference values, each family's defining property
// (Lagrange interpolation, Legendre nesting, the bilinear hierarchical basis, the constant
// Bernstein and RBS functions) and the Lagrange node tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunctionAreaTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Evaluates the quadrilateral basis families at chosen points and compares values, first and
// second derivatives with numbers or formulas worked out by hand. The tests go through eval, which
// returns one array for Values, two for First (s, t) and three for Second (ss, st, tt), each
// indexed by basis function. The node tables are checked on their own and also feed the
// interpolation test, so a change of node order has to be made in the tables and the basis
// together.
typedef BasisFunctionAreaBase<Quad> QuadBase;
typedef std::array<Real, 2> Point;

const QuadBase* lagrange(int order) { return QuadBase::getBasisFunction(order, BasisFunctionCategory_Lagrange); }
const QuadBase* legendre(int order) { return QuadBase::getBasisFunction(order, BasisFunctionCategory_Legendre); }

// ---------------------------------------------------------------------------- Lagrange

TEST(QuadLagrange, InterpolatesAtItsNodes)
{
  for (int P = 1; P <= 4; P++)
  {
    std::vector<double> s, t;
    getLagrangeNodes_Quad(P, s, t);
    const QuadBase* b = lagrange(P);
    // Fatal on purpose: the loops below pair node j with function j, which makes sense only for
    // equal counts, (P + 1)^2 on the quadrilateral.
    ASSERT_EQ(int(s.size()), b->nBasis());
    for (std::size_t j = 0; j < s.size(); j++)
    {
      const std::vector<Real> phi = eval(b, Values, s[j], t[j])[0];
      for (std::size_t i = 0; i < phi.size(); i++)
        EXPECT_NEAR(phi[i], i == j ? 1.0 : 0.0, 1e-13) << "order " << P << " node " << j << " function " << i;
    }
    // The second point lies outside the element. The functions are polynomials, so their sum stays
    // 1 there and the sums of the derivatives stay 0; rounding grows, hence the wider tolerances.
    for (const Point& p : { Point{{0.13, 0.71}}, Point{{-0.5, 1.2}} })
    {
      EXPECT_NEAR(sum(eval(b, Values, p[0], p[1])[0]), 1, 1e-12) << "order " << P;
      const std::vector<std::vector<Real>> d = eval(b, First, p[0], p[1]);
      EXPECT_NEAR(sum(d[0]), 0, 1e-11) << "order " << P;
      EXPECT_NEAR(sum(d[1]), 0, 1e-11) << "order " << P;
    }
  }
}

TEST(QuadLagrange, OrderOneReferenceValues)
{
  const QuadBase* b = QuadBase::LagrangeP1;
  // Products of 1 - s = 0.75 or s = 0.25 with 1 - t = 0.5 or t = 0.5, in the vertex order (0,0),
  // (1,0), (1,1), (0,1).
  expectArray(eval(b, Values, 0.25, 0.5)[0], {0.375, 0.125, 0.125, 0.375}, 1e-15, "phi");
  const std::vector<std::vector<Real>> d = eval(b, First, 0.25, 0.5);
  expectArray(d[0], {-0.5, 0.5, 0.5, -0.5}, 1e-15, "phis");
  expectArray(d[1], {-0.75, -0.25, 0.25, 0.75}, 1e-15, "phit");
  for (const Point& p : { Point{{0.25, 0.5}}, Point{{-3.0, 7.0}} })
  {
    const std::vector<std::vector<Real>> h = eval(b, Second, p[0], p[1]);
    expectArray(h[0], {0, 0, 0, 0}, 0, "phiss");
    // The functions are linear in s and in t, so the mixed derivative is the constant +1 or -1 and
    // the pure ones vanish. This is demanded exactly, also far outside the element.
    expectArray(h[1], {1, -1, 1, -1}, 0, "phist");
    expectArray(h[2], {0, 0, 0, 0}, 0, "phitt");
  }
}

TEST(QuadLagrange, OrderTwoCentreFunction)
{
  // phi_8 = L2(s) L2(t) with L2(x) = 4x(1 - x).
  for (const Point& p : { Point{{0.5, 0.5}}, Point{{0.2, 0.7}}, Point{{1.3, -0.4}} })
  {
    const Real s = p[0], t = p[1];
    EXPECT_NEAR(eval(QuadBase::LagrangeP2, Values, s, t)[0][8], 16*s*(1 - s)*t*(1 - t), 1e-14);
    const std::vector<std::vector<Real>> h = eval(QuadBase::LagrangeP2, Second, s, t);
    // L2'' = -8 and L2' = 4(1 - 2x), so phiss is -8 times 4t(1 - t), and phist is the product of
    // the two first derivatives. At t = 0.5 phiss is -32/4 = -8 whatever s is.
    EXPECT_NEAR(h[0][8], -32*t*(1 - t), 1e-13);
    EXPECT_NEAR(h[1][8], 16*(1 - 2*s)*(1 - 2*t), 1e-13);
    EXPECT_NEAR(h[2][8], -32*s*(1 - s), 1e-13);
  }
  EXPECT_NEAR(eval(QuadBase::LagrangeP2, Second, 0.3, 0.5)[0][8], -8, 1e-13);
}

// Node lattice (P s, P t) of every order, in node order.
const NodeLattices quadNodes = {
  {},
  {{0,0}, {1,0}, {1,1}, {0,1}},
  {{0,0}, {2,0}, {2,2}, {0,2}, {1,0}, {2,1}, {1,2}, {0,1}, {1,1}},
  {{0,0}, {3,0}, {3,3}, {0,3}, {1,0}, {2,0}, {3,1}, {3,2}, {2,3}, {1,3}, {0,2}, {0,1},
   {1,1}, {2,1}, {2,2}, {1,2}},
  {{0,0}, {4,0}, {4,4}, {0,4}, {1,0}, {2,0}, {3,0}, {4,1}, {4,2}, {4,3}, {3,4}, {2,4},
   {1,4}, {0,3}, {0,2}, {0,1}, {1,1}, {3,1}, {3,3}, {1,3}, {2,1}, {3,2}, {2,3}, {1,2},
   {2,2}},
};

TEST(QuadLagrangeNodes, TablesOfEveryOrder)
{
  expectLagrangeNodeLists(getLagrangeNodes_Quad, quadNodes, 4, 1);

  std::vector<double> s, t;
  getLagrangeNodes_Quad(3, s, t);
  // Entries 4 and 5 are the inner nodes of the edge t = 0, going from vertex 0 to vertex 1. The
  // exact comparison asks for the doubles nearest to 1/3 and 2/3.
  EXPECT_EQ(s[4], 0.3333333333333333);
  EXPECT_EQ(s[5], 0.6666666666666666);
  EXPECT_EQ(t[4], 0);
  EXPECT_EQ(t[5], 0);
}

TEST(QuadLagrangeNodes, MemberAndPointFormsAgree)
{
  // The same name is passed twice: it is overloaded, and the parameter types select the form with
  // two arrays and the form with points.
  expectLagrangeNodeFormsAgree<Quad, 4>(getLagrangeNodes_Quad, getLagrangeNodes_Quad);

  std::vector<DLA::VectorS<2, Real>> points;
  getLagrangeNodes_Quad(4, points);
  ASSERT_EQ(points.size(), 25u);
  // Entry 20 of the order-4 lattice is {2,1}, divided by 4.
  EXPECT_EQ(points[20][0], 0.5);
  EXPECT_EQ(points[20][1], 0.25);
}

TEST(QuadLagrangeNodes, UnsupportedOrderLeavesTheArgumentsAlone)
{
  // The orders just below and just above the supported range 1 to 4, and a negative one.
  for (int order : { 0, 5, -1 })
    expectUnsupportedLagrangeOrder(getLagrangeNodes_Quad, getLagrangeNodes_Quad,
                                   "getLagrangeNodes_Quad", order, 1);
}

// ---------------------------------------------------------------------------- Legendre

TEST(QuadLegendre, OrderZeroIsTheConstant)
{
  for (const Point& p : { Point{{0.3, 0.6}}, Point{{-2.0, 4.0}} })
  {
    EXPECT_EQ(eval(QuadBase::LegendreP0, Values, p[0], p[1])[0], std::vector<Real>({1}));
    for (int which = First; which <= Second; which++)
      for (const std::vector<Real>& a : eval(QuadBase::LegendreP0, AreaEval(which), p[0], p[1]))
        EXPECT_EQ(a, std::vector<Real>({0}));
  }
}

TEST(QuadLegendre, OrderOneAtTheCentre)
{
  // This is 2 sqrt(3), the slope of sqrt(3)(2s - 1). The function itself is zero at the centre,
  // and the product of the two linear functions has the mixed derivative (2 sqrt(3))^2 = 12.
  const Real r3 = 3.4641016151377544;
  expectArray(eval(QuadBase::LegendreP1, Values, 0.5, 0.5)[0], {1, 0, 0, 0}, 1e-15, "phi");
  const std::vector<std::vector<Real>> d = eval(QuadBase::LegendreP1, First, 0.5, 0.5);
  expectArray(d[0], {0, r3, 0, 0}, 1e-14, "phis");
  expectArray(d[1], {0, 0, r3, 0}, 1e-14, "phit");
  for (const Point& p : { Point{{0.5, 0.5}}, Point{{0.1, 0.8}} })
  {
    const std::vector<std::vector<Real>> h = eval(QuadBase::LegendreP1, Second, p[0], p[1]);
    expectArray(h[0], {0, 0, 0, 0}, 1e-14, "phiss");
    expectArray(h[1], {0, 0, 0, 12}, 1e-13, "phist");
    expectArray(h[2], {0, 0, 0, 0}, 1e-14, "phitt");
  }
}

TEST(QuadLegendre, OrderTwoAtVertexOne)
{
  const Real r3 = 1.7320508075688772, r5 = 2.23606797749979, r15 = 3.872983346207417;
  // At (1, 0) the linear factor is sqrt(3) in s and -sqrt(3) in t, the quadratic one sqrt(5) in
  // both. Entry 3 is their product -3, entry 6 is sqrt(5) times -sqrt(3), and entry 8 is 5.
  expectArray(eval(QuadBase::LegendreP2, Values, 1, 0)[0], {1, r3, -r3, -3, r5, r5, -r15, r15, 5}, 1e-14, "phi");
}

TEST(QuadLegendre, AnOrderIsTheLeadingPartOfTheHigherOrders)
{
  for (int P = 0; P < 4; P++)
    for (int which = Values; which <= Second; which++)
    {
      const std::vector<std::vector<Real>> low = eval(legendre(P), AreaEval(which), 0.41, 0.83);
      const std::vector<std::vector<Real>> high = eval(legendre(4), AreaEval(which), 0.41, 0.83);
      // Entry i is compared with entry i: a higher order appends functions and does not renumber.
      // The tolerance scales with the value, as the derivatives can be large.
      for (std::size_t a = 0; a < low.size(); a++)
        for (std::size_t i = 0; i < low[a].size(); i++)
          EXPECT_NEAR(low[a][i], high[a][i], 1e-13*(1 + std::fabs(high[a][i]))) << "order " << P << " entry " << i;
    }
}

// -------------------------------------------------- hierarchical, Bernstein and RBS

TEST(QuadHierarchical, IsTheBilinearBasisOfTheLagrangeFamily)
{
  const QuadBase* h = QuadBase::HierarchicalP1;
  expectArray(eval(h, Values, 0.25, 0.5)[0], {0.375, 0.125, 0.125, 0.375}, 1e-15, "phi");
  const std::vector<std::vector<Real>> d = eval(h, First, 0.25, 0.5);
  expectArray(d[0], {-0.5, 0.5, 0.5, -0.5}, 1e-15, "phis");
  expectArray(d[1], {-0.75, -0.25, 0.25, 0.75}, 1e-15, "phit");

  const Point vertex[4] = { {{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}} };
  for (int v = 0; v < 4; v++)
    expectArray(eval(h, Values, vertex[v][0], vertex[v][1])[0],
                {v == 0 ? 1.0 : 0.0, v == 1 ? 1.0 : 0.0, v == 2 ? 1.0 : 0.0, v == 3 ? 1.0 : 0.0}, 0, "vertex");

  // Order 1 has no edge functions, so turned edges must change nothing; the results have to equal
  // the Lagrange ones to the last bit.
  for (const Point& p : { Point{{0.3, 0.9}}, Point{{-1.5, 2.5}} })
    for (int which = Values; which <= Second; which++)
      EXPECT_EQ(eval(h, AreaEval(which), p[0], p[1], {{1, -1, -1, 1}}),
                eval(QuadBase::LagrangeP1, AreaEval(which), p[0], p[1]));
  EXPECT_NEAR(sum(eval(h, Values, 0.77, -0.3)[0]), 1, 1e-15);
}

TEST(QuadBernsteinAndRBS, AreTheSingleConstantFunction)
{
  for (const QuadBase* b : { QuadBase::BernsteinP1, QuadBase::RBSP1 })
  {
    // The order is reported as 1 although the basis holds a single function, so the usual count of
    // 4 for order 1 does not apply to these two families.
    EXPECT_EQ(b->order(), 1);
    EXPECT_EQ(b->nBasis(), 1);
    for (const Point& p : { Point{{0.3, 0.6}}, Point{{-2.0, 4.0}} })
    {
      EXPECT_EQ(eval(b, Values, p[0], p[1])[0], std::vector<Real>({1}));
      for (int which = First; which <= Second; which++)
        for (const std::vector<Real>& a : eval(b, AreaEval(which), p[0], p[1]))
          EXPECT_EQ(a, std::vector<Real>({0}));
    }
  }
}

} // namespace
