// Quadrilateral and triangle basis projections: the outcome of every pair of families over
// all their orders, one table per topology; worked examples; the count checks; the
// refusal of hierarchical triangle sources that need edge signs; number-by-number
// equality for every value type; the refusal to accumulate a nested vector into itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionArea_Projection.h"
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"
#include "BasisFunctionProjectionTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Runs BasisFunctionArea_projectTo over pairs of basis families and holds the result, or the error
// raised, against a table with one row per pair. checkFamilyPairs hands the table, the orders from
// Area, refusalText and a checking lambda to a shared driver; the lambda judges the target
// coefficients by the row's outcome. Area<Quad> and Area<Triangle> supply what differs between the
// topologies, so one set of templates serves both. The worked examples apply the same rules to
// coefficients that can be followed by hand, with targets filled beforehand so that a stale or
// unwanted entry shows.
typedef BasisFunctionAreaBase<Quad> BQ;
typedef BasisFunctionAreaBase<Triangle> BT;

const std::string unknownCategory = "BasisFunctionArea_projectTo<T> - Unknown basis function category.";

// What a pair of families gives, with the order conditions of each way.
enum Outcome
{
  Copy,              // leading coefficients, the rest zero, any two orders
  CopyUp,            // as Copy; a lower target order raises the Legendre order error
  BlockCopyUp,       // entity blocks into place; a lower target order raises the hierarchical order error
  BlockCopyOrder1,   // BlockCopyUp from order 1; higher source orders are refused
  Interpolate,       // values at the target's nodes
  InterpolateSigned, // Interpolate up to source order 2; higher orders need edge signs
  Refused
};

// Rows read source family, target family, outcome. Into Lagrange each source is interpolated,
// since a Lagrange coefficient is the value at a node; outside that column only Legendre to
// Legendre is projected.
const FamilyPair<Outcome> quadPairs[] = {
  {Leg, Leg, CopyUp}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, Refused},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, Interpolate}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, Refused},
};

// Differs from the quadrilateral table in four rows: Legendre may also be shortened, order-1
// Lagrange and Hierarchical go into Hierarchical by blocks, and Hierarchical into Lagrange is
// limited by its source order.
const FamilyPair<Outcome> trianglePairs[] = {
  {Leg, Leg, Copy}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, BlockCopyOrder1},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, InterpolateSigned}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, BlockCopyUp},
};

// Declared without a body, so that a topology with no specialization stops at compile time. A new
// one needs Signs, orders, degree, nodes and points.
template<class Topology> struct Area;

template<>
struct Area<Quad>
{
  typedef Int4 Signs;
  // The default branch covers Bernstein, RBS and Hierarchical, which are tested at order 1 on the
  // quadrilateral. An order added to a family is not tested until it is listed here.
  static std::vector<int> orders(BasisFunctionCategory c)
  {
    switch (c)
    {
    case BasisFunctionCategory_Legendre: return {0, 1, 2, 3, 4};
    case BasisFunctionCategory_Lagrange: return {1, 2, 3, 4};
    default: return {1};
    }
  }
  // Degree per coordinate; the Bernstein and RBS quadrilaterals are the constant one.
  static int degree(BasisFunctionCategory c, int order)
  { return (c == BasisFunctionCategory_Bernstein || c == BasisFunctionCategory_RBS) ? 0 : order; }
  static void nodes(int order, std::vector<double>& s, std::vector<double>& t) { getLagrangeNodes_Quad(order, s, t); }
  static std::vector<std::pair<double, double>> points() { return {{0, 0}, {0.13, 0.71}, {0.5, 0.5}, {0.9, 0.2}, {1, 1}}; }
};

template<>
struct Area<Triangle>
{
  typedef Int3 Signs;
  static std::vector<int> orders(BasisFunctionCategory c)
  {
    switch (c)
    {
    case BasisFunctionCategory_Legendre: return {0, 1, 2, 3, 4, 5, 6, 7};
    case BasisFunctionCategory_Lagrange: return {1, 2, 3, 4, 5};
    case BasisFunctionCategory_Bernstein: return {1, 2, 3, 4};
    case BasisFunctionCategory_RBS: return {1, 2};
    default: return {1, 2, 3, 4, 5, 6, 7};
    }
  }
  // The order-2 RBS functions are rational: no polynomial basis reproduces them.
  static int degree(BasisFunctionCategory c, int order)
  { return (c == BasisFunctionCategory_RBS && order == 2) ? 1000 : order; }
  static void nodes(int order, std::vector<double>& s, std::vector<double>& t) { getLagrangeNodes_Triangle(order, s, t); }
  static std::vector<std::pair<double, double>> points() { return {{0, 0}, {0.13, 0.71}, {0.3, 0.3}, {0.6, 0.1}, {0, 1}}; }
};

// Value at (s, t) of the function with coefficients dof. The signs are all 1, so functions
// compared through this helper have no turned edge on either side. dof needs at least nBasis()
// entries, as the sum reads that many.
template<class Topology>
double expansion(const BasisFunctionAreaBase<Topology>* basis, const std::vector<double>& dof, double s, double t)
{
  typename Area<Topology>::Signs signs;
  signs.fill(1);
  std::vector<double> phi(basis->nBasis());
  basis->evalBasis(s, t, signs, phi.data(), basis->nBasis());
  double sum = 0;
  for (int k = 0; k < basis->nBasis(); k++)
    sum += phi[k]*dof[k];
  return sum;
}

// Both counts are taken from the vectors, so dst must already have the size of the target basis;
// the projection asserts on a wrong count.
template<class Topology>
void project(const BasisFunctionAreaBase<Topology>* from, const std::vector<double>& src,
             const BasisFunctionAreaBase<Topology>* to, std::vector<double>& dst)
{
  BasisFunctionArea_projectTo(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size());
}

// The projection for any value type, as the shared checks call it.
const auto areaProject = [](auto from, auto src, int nFrom, auto to, auto dst, int nTo)
{ BasisFunctionArea_projectTo(from, src, nFrom, to, dst, nTo); };

template<class Topology>
void expectSameFunction(const BasisFunctionAreaBase<Topology>* from, const std::vector<double>& src,
                        const BasisFunctionAreaBase<Topology>* to, const std::vector<double>& dst, double tol)
{
  for (const auto& p : Area<Topology>::points())
    EXPECT_NEAR(expansion(to, dst, p.first, p.second), expansion(from, src, p.first, p.second), tol)
      << "at (" << p.first << ", " << p.second << ")";
}

// The text a pair raises at the given orders, empty where it is projected.
std::string refusalText(const FamilyPair<Outcome>& pair, int pFrom, int pTo)
{
  // This test has to come first. A BlockCopyOrder1 row with source order 3 and target order 2
  // gives the unknown-category text, not the order error that the comparison further down would
  // pick.
  if (pair.outcome == Refused || (pair.outcome == BlockCopyOrder1 && pFrom > 1))
    return unknownCategory;
  // The Legendre text ends in a full stop and the hierarchical one does not; the worked examples
  // expect the same difference.
  if (pair.outcome == CopyUp && pTo < pFrom)
    return "BasisFunctionArea_projectTo<T> - Legendre: order " + std::to_string(pFrom) + " to "
           + std::to_string(pTo) + " not implemented.";
  if ((pair.outcome == BlockCopyUp || pair.outcome == BlockCopyOrder1) && pTo < pFrom)
    return "BasisFunctionArea_projectTo<T> - Hierarchical: order " + std::to_string(pFrom) + " to "
           + std::to_string(pTo) + " not implemented";
  if (pair.outcome == InterpolateSigned && pFrom >= 3)
    return "BasisFunctionArea_projectTo<T> - Hierarchical: order " + std::to_string(pFrom)
           + " to Lagrange needs the element's edge signs";
  return std::string();
}

template<class Topology>
void checkFamilyPairs(const FamilyPair<Outcome>* pairs, int nPairs)
{
  typedef BasisFunctionAreaBase<Topology> Base;
  typedef Area<Topology> A;
  // Judges one finished projection. Refused has no case of its own and would fall into the
  // interpolation check, so this must not be called for a pair that raises.
  auto check = [](const FamilyPair<Outcome>& pair, int pFrom, int pTo, const Base* from,
                  const std::vector<double>& src, const Base* to, const std::vector<double>& dst)
  {
    switch (pair.outcome)
    {
    case Copy:
    case CopyUp:
      // Copy may shorten: on the triangle, order 4 to 1 keeps 3 of 15 coefficients and gives a
      // different function. So the coefficients are compared and not the function values.
      expectLeadingCopy(src, dst);
      break;
    case BlockCopyUp:
    case BlockCopyOrder1:
      // Every source coefficient lands once, the rest are zero, and the function is kept.
      expectEverySourceCoefficientOnce(src, dst);
      // Landing once does not say where. A coefficient in a wrong slot gives another function,
      // which this comparison catches.
      expectSameFunction(from, src, to, dst, 1e-12);
      break;
    default:
      {
        // Reached by Interpolate and InterpolateSigned. Coefficient i must be the source
        // function's value at node i, which holds even for a target order too low to carry the
        // source.
        std::vector<double> s, t;
        A::nodes(pTo, s, t);
        for (int i = 0; i < to->nBasis(); i++)
          EXPECT_NEAR(dst[i], expansion(from, src, s[i], t[i]), 1e-12) << "node " << i;
        // The whole function survives only if the target degree reaches that of the source.
        // Quadrilateral Legendre 3 into Lagrange 2 fails 2 >= 3 and is checked at the nodes alone;
        // the degree 1000 of order-2 RBS switches this check off for the target orders in use.
        if (pTo >= A::degree(pair.from, pFrom))
          expectSameFunction(from, src, to, dst, 1e-10);
      }
    }
  };
  checkFamilyPairsOverAllOrders<Base>(pairs, nPairs, A::orders, areaProject, refusalText, check);
}

// Orders 2 and 3 are used because their sizes differ: 9 and 16 functions on the quadrilateral, 6
// and 10 on the triangle.
template<class Topology>
void checkCounts(const BasisFunctionAreaBase<Topology>* lagrange2, const BasisFunctionAreaBase<Topology>* lagrange3,
                 const BasisFunctionAreaBase<Topology>* legendre2)
{
  expectCountsCheckedFirst(lagrange2, lagrange3, legendre2, areaProject,
                           "src/BasisFunction/BasisFunctionArea_Projection.cpp");

  const int n2 = lagrange2->nBasis();
  const std::vector<double> src = seeded<double>(n2, 1);
  // One entry longer than the target basis and filled with 99, so that a write made before the
  // count assertion, inside the basis or just past it, shows in the final comparison.
  std::vector<double> dst(lagrange3->nBasis() + 1, 99.0);
  const std::vector<double> untouched = dst;

  // No target coefficients at all.
  EXPECT_VARN_TEXT(BasisFunctionArea_projectTo(lagrange2, src.data(), n2, lagrange3, dst.data(), 0),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  // A Legendre copy into a shorter array than the target basis.
  EXPECT_VARN_TEXT(BasisFunctionArea_projectTo(legendre2, src.data(), legendre2->nBasis(), legendre2, dst.data(), 2),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  EXPECT_EQ(dst, untouched);
}

} // namespace

TEST(BasisFunctionQuadProjection, EveryPairOfFamiliesOverAllOrders)
{
  checkFamilyPairs<Quad>(quadPairs, sizeof(quadPairs)/sizeof(quadPairs[0]));
}

TEST(BasisFunctionTriangleProjection, EveryPairOfFamiliesOverAllOrders)
{
  checkFamilyPairs<Triangle>(trianglePairs, sizeof(trianglePairs)/sizeof(trianglePairs[0]));
}

TEST(BasisFunctionQuadProjection, WorkedExamples)
{
  // The 4 functions of order 1 are the first 4 of the 16 of order 3, hence a plain copy and 12
  // zeros. The fill of 9.0 proves that the projection writes those zeros.
  std::vector<double> src = seeded<double>(4, 7), dst(16, 9.0);
  project(BQ::LegendreP1, src, BQ::LegendreP3, dst);
  for (int k = 0; k < 16; k++)
    EXPECT_EQ(dst[k], k < 4 ? src[k] : 0.0);

  src = seeded<double>(9, 8);
  dst.assign(9, 9.0);
  project(BQ::LegendreP2, src, BQ::LegendreP2, dst);
  EXPECT_EQ(dst, src);

  dst.assign(4, 9.0);
  project(BQ::LegendreP0, {2.5}, BQ::LagrangeP1, dst);
  EXPECT_EQ(dst, std::vector<double>(4, 2.5));

  dst.assign(9, 9.0);
  project(BQ::LegendreP1, {-1.25, 0, 0, 0}, BQ::LagrangeP2, dst);
  EXPECT_EQ(dst, std::vector<double>(9, -1.25));

  src = {1.0, 2.0, 4.0, 8.0};
  dst.assign(4, 9.0);
  project(BQ::LagrangeP1, src, BQ::LagrangeP1, dst);
  EXPECT_EQ(dst, src);

  // The bilinear vertex functions reach the centre with weight 1/4 each.
  dst.assign(4, 9.0);
  project(BQ::HierarchicalP1, src, BQ::LagrangeP1, dst);
  EXPECT_EQ(dst, src);
  dst.assign(9, 9.0);
  project(BQ::LagrangeP1, src, BQ::LagrangeP2, dst);
  std::vector<double> s, t;
  getLagrangeNodes_Quad(2, s, t);
  // The vertices (0,0), (1,0), (1,1), (0,1) carry 1, 2, 4, 8. Node 4 at (0.5, 0) gets (1 + 2)/2 =
  // 1.5 and node 8 at the centre gets 15/4 = 3.75.
  for (int i = 0; i < 9; i++)
    EXPECT_NEAR(dst[i], (1 - s[i])*(1 - t[i])*1.0 + s[i]*(1 - t[i])*2.0 + s[i]*t[i]*4.0 + (1 - s[i])*t[i]*8.0, 1e-14);
  EXPECT_EQ(dst[8], 3.75);

  dst.assign(4, 9.0);
  EXPECT_VARN_TEXT(project(BQ::LegendreP3, seeded<double>(16, 1), BQ::LegendreP1, dst), DeveloperException,
                   developerMessage("BasisFunctionArea_projectTo<T> - Legendre: order 3 to 1 not implemented."));
  EXPECT_EQ(dst, std::vector<double>(4, 9.0));
}

TEST(BasisFunctionTriangleProjection, WorkedExamples)
{
  const double w0 = 1.0, w1 = 2.0, w2 = -3.0, a = 0.5, b = -0.25, c = 4.0;
  std::vector<double> dst(10, 9.0);
  // Order 3 has two modes per edge, so edge e starts at 3 + 2e: a, b, c move to entries 3, 5, 7,
  // while the cubic slots 4, 6, 8 and the interior slot 9 become zero.
  project(BT::HierarchicalP2, {w0, w1, w2, a, b, c}, BT::HierarchicalP3, dst);
  EXPECT_EQ(dst, std::vector<double>({w0, w1, w2, a, 0, b, 0, c, 0, 0}));

  std::vector<double> src(10);
  for (int k = 0; k < 10; k++)
    src[k] = k + 1;
  dst.assign(21, 9.0);
  project(BT::HierarchicalP3, src, BT::HierarchicalP5, dst);
  std::vector<double> expected(21, 0.0);
  for (int v = 0; v < 3; v++)
    expected[v] = src[v];
  // Order 3 has 2 modes per edge and order 5 has 4, so the edge offset grows from 2e to 4e. For e
  // = 1, source entries 5 and 6 land at 7 and 8.
  for (int e = 0; e < 3; e++)
  {
    expected[3 + 4*e] = src[3 + 2*e];
    expected[4 + 4*e] = src[4 + 2*e];
  }
  // The 3 vertex and 12 edge functions of order 5 fill entries 0 to 14; the single interior
  // function of order 3 becomes the first interior one.
  expected[15] = src[9];
  EXPECT_EQ(dst, expected);

  dst.assign(10, 9.0);
  project(BT::LagrangeP1, {w0, w1, w2}, BT::HierarchicalP3, dst);
  EXPECT_EQ(dst, std::vector<double>({w0, w1, w2, 0, 0, 0, 0, 0, 0, 0}));
  dst.assign(3, 9.0);
  project(BT::LagrangeP1, {w0, w1, w2}, BT::HierarchicalP1, dst);
  EXPECT_EQ(dst, std::vector<double>({w0, w1, w2}));

  dst.assign(6, 9.0);
  // Node 3 + e is the midpoint of the edge opposite vertex e, hence the means (2 - 3)/2 = -0.5,
  // (-3 + 1)/2 = -1 and (1 + 2)/2 = 1.5.
  project(BT::LagrangeP1, {w0, w1, w2}, BT::LagrangeP2, dst);
  EXPECT_EQ(dst, std::vector<double>({w0, w1, w2, (w1 + w2)/2, (w2 + w0)/2, (w0 + w1)/2}));

  dst.assign(6, 9.0);
  // An edge mode is 1 at its own midpoint and 0 at the other two, so it adds to the mean of the
  // vertex values: -0.5 + 0.5 = 0, -1 - 0.25 = -1.25 and 1.5 + 4 = 5.5.
  project(BT::HierarchicalP2, {w0, w1, w2, a, b, c}, BT::LagrangeP2, dst);
  EXPECT_NEAR(dst[3], w1/2 + w2/2 + a, 1e-15);
  EXPECT_NEAR(dst[4], w2/2 + w0/2 + b, 1e-15);
  EXPECT_NEAR(dst[5], w0/2 + w1/2 + c, 1e-15);

  src = seeded<double>(15, 3);
  dst.assign(3, 9.0);
  project(BT::LegendreP4, src, BT::LegendreP1, dst);
  EXPECT_EQ(dst, std::vector<double>(src.begin(), src.begin() + 3));
  dst.assign(1, 9.0);
  project(BT::LegendreP5, seeded<double>(21, 3), BT::LegendreP0, dst);
  EXPECT_EQ(dst[0], seeded<double>(21, 3)[0]);
  dst.assign(6, 9.0);
  project(BT::LegendreP0, {2.5}, BT::LagrangeP2, dst);
  EXPECT_EQ(dst, std::vector<double>(6, 2.5));

  for (int p : {1, 2, 5})
  {
    const BT* lagrange = BT::getBasisFunction(p, Lag);
    src = seeded<double>(lagrange->nBasis(), p);
    dst.assign(lagrange->nBasis(), 9.0);
    project(lagrange, src, lagrange, dst);
    for (int k = 0; k < lagrange->nBasis(); k++)
    {
      // Nodes of orders 1 and 2 lie at 0, 1/2 and 1, which are exact in binary, so the identity is
      // exact. Order 5 has nodes at multiples of 1/5, which are rounded, and needs a tolerance.
      if (p <= 2)
        EXPECT_EQ(dst[k], src[k]);
      else
        EXPECT_NEAR(dst[k], src[k], 1e-13);
    }
  }

  dst.assign(10, 9.0);
  EXPECT_VARN_TEXT(project(BT::HierarchicalP4, seeded<double>(15, 1), BT::HierarchicalP3, dst), DeveloperException,
                   developerMessage("BasisFunctionArea_projectTo<T> - Hierarchical: order 4 to 3 not implemented"));
  EXPECT_EQ(dst, std::vector<double>(10, 9.0));
}

// The projection takes no edge signs, while the odd edge modes, present from order 3, change sign
// with the direction of the edge. The refusal goes by the source order alone: it also holds for
// this order-2 target, at whose vertices and midpoints the odd modes are zero. dst must keep its
// fill.
TEST(BasisFunctionTriangleProjection, HierarchicalSourcesNeedingEdgeSignsAreRefusedIntoLagrange)
{
  // The potential-flow grids are of order 1; order 2 has no odd edge modes.
  for (int p = 3; p <= 7; p++)
  {
    const BT* from = BT::getBasisFunction(p, Hie);
    std::vector<double> dst(6, 9.0);
    EXPECT_VARN_TEXT(project(from, seeded<double>(from->nBasis(), p), BT::LagrangeP2, dst), DeveloperException,
                     developerMessage("BasisFunctionArea_projectTo<T> - Hierarchical: order " + std::to_string(p)
                                      + " to Lagrange needs the element's edge signs"));
    EXPECT_EQ(dst, std::vector<double>(6, 9.0));
  }
}

TEST(BasisFunctionQuadProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  checkCounts<Quad>(BQ::LagrangeP2, BQ::LagrangeP3, BQ::LegendreP2);
}

TEST(BasisFunctionTriangleProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  checkCounts<Triangle>(BT::LagrangeP2, BT::LagrangeP3, BT::LegendreP2);
}

TEST(BasisFunctionQuadProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  expectAccumulatingIntoItselfRefused<DLA::VectorS<3, DLA::VectorS<4, double> > >(BQ::LagrangeP2, areaProject);
}

TEST(BasisFunctionTriangleProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  expectAccumulatingIntoItselfRefused<DLA::VectorS<3, DLA::VectorS<4, double> > >(BT::LagrangeP2, areaProject);
}

// Carries no state; gtest needs a class template to instantiate the typed test for each entry of
// AreaValueTypes.
template<class T>
class BasisFunctionAreaProjectionTyped : public testing::Test {};

typedef testing::Types<
  double, SurrealS<1>,
  DLA::VectorS<1, double>, DLA::VectorS<2, double>, DLA::VectorS<3, double>, DLA::VectorS<4, double>,
  DLA::VectorS<5, double>, DLA::VectorS<6, double>, DLA::VectorS<7, double>,
  DLA::MatrixSymS<2, double>, DLA::MatrixSymS<3, double>,
  DLA::MatrixS<3, 3, double>, DLA::MatrixS<3, 3, SurrealS<1> >,
  DLA::VectorS<2, DLA::VectorS<1, double> >, DLA::VectorS<2, DLA::VectorS<2, double> >,
  DLA::VectorS<2, DLA::VectorS<3, double> >, DLA::VectorS<2, DLA::VectorS<4, double> >,
  DLA::VectorS<2, DLA::VectorS<5, double> >,
  DLA::VectorS<3, DLA::VectorS<2, double> >, DLA::VectorS<3, DLA::VectorS<3, double> >,
  DLA::VectorS<3, DLA::VectorS<4, double> >, DLA::VectorS<3, DLA::VectorS<5, double> >,
  DLA::VectorS<3, DLA::VectorS<6, double> >, DLA::VectorS<3, DLA::VectorS<7, double> >
  > AreaValueTypes;

TYPED_TEST_SUITE(BasisFunctionAreaProjectionTyped, AreaValueTypes);

TYPED_TEST(BasisFunctionAreaProjectionTyped, EveryNumberIsProjectedAsAPlainNumber)
{
  expectNumberwise<TypeParam>(BQ::LegendreP3, BQ::LagrangeP4, areaProject, 1);
  expectNumberwise<TypeParam>(BQ::LagrangeP4, BQ::LagrangeP2, areaProject, 2);
  expectNumberwise<TypeParam>(BQ::LegendreP1, BQ::LegendreP4, areaProject, 3);

  // The triangle calls cover interpolation from three families, the block copy from order 3 to 6
  // and the shortening copy from 21 to 6 coefficients. Order 2 is the highest hierarchical source
  // that Lagrange accepts.
  expectNumberwise<TypeParam>(BT::HierarchicalP2, BT::LagrangeP5, areaProject, 4);
  expectNumberwise<TypeParam>(BT::LegendreP6, BT::LagrangeP3, areaProject, 5);
  expectNumberwise<TypeParam>(BT::BernsteinP4, BT::LagrangeP4, areaProject, 6);
  expectNumberwise<TypeParam>(BT::HierarchicalP3, BT::HierarchicalP6, areaProject, 7);
  expectNumberwise<TypeParam>(BT::LegendreP5, BT::LegendreP2, areaProject, 8);
}
