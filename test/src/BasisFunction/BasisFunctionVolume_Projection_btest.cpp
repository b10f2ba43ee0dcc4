// Hexahedron and tetrahedron basis projections: the outcome of every pair of families
// over all their orders, one table per topology; worked examples; the count checks;
// number-by-number equality for every value type; the refusal to accumulate a nested
// vector into itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Projection.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "BasisFunctionProjectionTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef BasisFunctionVolumeBase<Hex> BH;
typedef BasisFunctionVolumeBase<Tet> BT;

const std::string unknownCategory = "unknown basis function category";

// The outcome drives both halves of the pair check: refusalText turns it and the two orders into
// the expected error text, and the check in checkFamilyPairs picks the comparison for a pair that
// does project.
enum Outcome
{
  Copy,            // leading coefficients, the rest zero, any two orders
  BlockCopyUp,     // entity blocks into place; a lower target order raises the order error
  BlockCopyOrder1, // BlockCopyUp from order 1; higher source orders are refused
  HexHier,         // the hexahedron's hierarchical refusal, for every order
  HexHierOrder1,   // HexHier from order 1; higher source orders are refused
  Interpolate,     // values at the target's nodes
  Refused
};

// Each entry is source family, target family, outcome, so a line of the table is one source
// against the five targets. Every Lagrange target is interpolated, because a Lagrange coefficient
// is just the source function's value at a node, whichever family the source belongs to.
const FamilyPair<Outcome> hexPairs[] = {
  {Leg, Leg, Copy}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, HexHierOrder1},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, Interpolate}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, HexHier},
};

// This differs from hexPairs in two entries only: Lagrange to Hierarchical and Hierarchical to
// Hierarchical copy coefficients here, where the hexahedron raises its own order error.
const FamilyPair<Outcome> tetPairs[] = {
  {Leg, Leg, Copy}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, BlockCopyOrder1},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, Interpolate}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, BlockCopyUp},
};

typedef std::array<double, 3> Point;

// The primary template is declared but not defined, so using the checks with a topology that has
// no specialisation fails to compile.
template<class Topology> struct Volume;

template<>
struct Volume<Hex>
{
  // These are the orders tried for a family, both as source and as target. The default branch
  // serves the hierarchical family, which is run at order 1 only on the hexahedron.
  static std::vector<int> orders(BasisFunctionCategory c)
  {
    switch (c)
    {
    case BasisFunctionCategory_Legendre: return {0, 1, 2, 3};
    case BasisFunctionCategory_Lagrange: return {1, 2, 3, 4};
    case BasisFunctionCategory_Bernstein: return {1, 2, 3, 4};
    case BasisFunctionCategory_RBS: return {0};
    default: return {1};
    }
  }
  // Degree per coordinate; the Bernstein and RBS hexahedra are the constant one.
  static int degree(BasisFunctionCategory c, int order)
  { return (c == BasisFunctionCategory_Bernstein || c == BasisFunctionCategory_RBS) ? 0 : order; }
  static void nodes(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u)
  { getLagrangeNodes_Hex(order, s, t, u); }
  // The points lie in the closed unit cube and include the two opposite corners and the centre.
  static std::vector<Point> points() { return {{0, 0, 0}, {0.13, 0.71, 0.3}, {0.5, 0.5, 0.5}, {0.9, 0.2, 0.6}, {1, 1, 1}}; }
};

template<>
struct Volume<Tet>
{
  // Unlike the hexahedron, Legendre goes up to order 4 and the hierarchical family, again the
  // default branch, has order 2. That second order is what makes the order error of BlockCopyUp
  // reachable, from 2 down to 1.
  static std::vector<int> orders(BasisFunctionCategory c)
  {
    switch (c)
    {
    case BasisFunctionCategory_Legendre: return {0, 1, 2, 3, 4};
    case BasisFunctionCategory_Lagrange: return {1, 2, 3, 4};
    case BasisFunctionCategory_Bernstein: return {1, 2, 3, 4};
    case BasisFunctionCategory_RBS: return {0};
    default: return {1, 2};
    }
  }
  static int degree(BasisFunctionCategory, int order) { return order; }
  static void nodes(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u)
  { getLagrangeNodes_Tet(order, s, t, u); }
  // The coordinates of each point sum to at most 1, as the tetrahedron requires; the second gives
  // 0.6, the fourth 0.9, and the first and last are vertices.
  static std::vector<Point> points() { return {{0, 0, 0}, {0.1, 0.2, 0.3}, {0.25, 0.25, 0.25}, {0.6, 0.1, 0.2}, {0, 0, 1}}; }
};

// Evaluates the function that the coefficients stand for at one point, as the sum of basis value
// times coefficient. The coefficient vector must hold at least nBasis() entries, since it is
// indexed without a check.
template<class Topology>
double expansion(const BasisFunctionVolumeBase<Topology>* basis, const std::vector<double>& dof, const Point& p)
{
  // One sign per face of the topology is needed by evalBasis; +1 throughout is used for source and
  // target alike, so the two expansions are comparable.
  typename BasisFunctionVolumeBase<Topology>::IntNface signs;
  signs.fill(1);
  std::vector<double> phi(basis->nBasis());
  basis->evalBasis(p[0], p[1], p[2], signs, phi.data(), basis->nBasis());
  double sum = 0;
  for (int k = 0; k < basis->nBasis(); k++)
    sum += phi[k]*dof[k];
  return sum;
}

// The vector lengths are passed on as the coefficient counts and the target is never resized here,
// so callers must size it to the target basis before the call.
template<class Topology>
void project(const BasisFunctionVolumeBase<Topology>* from, const std::vector<double>& src,
             const BasisFunctionVolumeBase<Topology>* to, std::vector<double>& dst)
{
  BasisFunctionVolume_projectTo(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size());
}

// The projection for any value type, as the shared checks call it.
const auto volumeProject = [](auto from, auto src, int nFrom, auto to, auto dst, int nTo)
{ BasisFunctionVolume_projectTo(from, src, nFrom, to, dst, nTo); };

// Compares two coefficient vectors by the functions they represent, not entry by entry, which is
// the only meaningful comparison when the two bases differ.
template<class Topology>
void expectSameFunction(const BasisFunctionVolumeBase<Topology>* from, const std::vector<double>& src,
                        const BasisFunctionVolumeBase<Topology>* to, const std::vector<double>& dst, double tol)
{
  for (const Point& p : Volume<Topology>::points())
    EXPECT_NEAR(expansion(to, dst, p), expansion(from, src, p), tol)
      << "at (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
}

// Builds the order error's text; "Hierarchical" with orders 2 and 1 gives "Hierarchical: order 2
// to 1 not implemented".
std::string orderText(const char* head, int pFrom, int pTo)
{
  return std::string(head) + ": order " + std::to_string(pFrom) + " to " + std::to_string(pTo) + " not implemented";
}

// The text a pair raises at the given orders, empty where it is projected.
std::string refusalText(const FamilyPair<Outcome>& pair, int pFrom, int pTo)
{
  // The category refusal has to be decided before the order errors. Tetrahedron Lagrange order 3
  // to hierarchical order 1 also lowers the order, yet the expected text is the unknown category,
  // because only source order 1 is accepted for that pair.
  if (pair.outcome == Refused || ((pair.outcome == BlockCopyOrder1 || pair.outcome == HexHierOrder1) && pFrom > 1))
    return unknownCategory;
  // For these two outcomes the result never is empty, so a pair marked with them is expected to
  // raise at every combination of orders.
  if (pair.outcome == HexHier || pair.outcome == HexHierOrder1)
    return orderText("Hierarchical Hex", pFrom, pTo);
  // Equal orders pass this test and are projected; only a strictly lower target order raises.
  if ((pair.outcome == BlockCopyUp || pair.outcome == BlockCopyOrder1) && pTo < pFrom)
    return orderText("Hierarchical", pFrom, pTo);
  return std::string();
}

template<class Topology>
void checkFamilyPairs(const FamilyPair<Outcome>* pairs, int nPairs)
{
  typedef BasisFunctionVolumeBase<Topology> Base;
  typedef Volume<Topology> V;
  auto check = [](const FamilyPair<Outcome>& pair, int pFrom, int pTo, const Base* from,
                  const std::vector<double>& src, const Base* to, const std::vector<double>& dst)
  {
    switch (pair.outcome)
    {
    // Only the coefficients are compared here. When the target order is lower the trailing terms
    // are dropped, so source and target are then different functions and comparing them at points
    // would fail.
    case Copy:
      expectLeadingCopy(src, dst);
      break;
    case BlockCopyUp:
    case BlockCopyOrder1:
      // Every source coefficient lands once, the rest are zero, and the function is kept.
      expectEverySourceCoefficientOnce(src, dst);
      expectSameFunction(from, src, to, dst, 1e-12);
      break;
    // Of the outcomes that project, Interpolate is the one left for this branch.
    default:
      {
        // The target's coefficients must equal the source function at the target's own nodes,
        // taken in the order in which the node routine lists them.
        std::vector<double> s, t, u;
        V::nodes(pTo, s, t, u);
        for (int i = 0; i < to->nBasis(); i++)
          EXPECT_NEAR(dst[i], expansion(from, src, {s[i], t[i], u[i]}), 1e-12) << "node " << i;
        // Interpolation reproduces the source only if the target's degree is high enough. Legendre
        // order 3 to Lagrange order 2 is therefore checked at the nodes alone, while the order 4
        // hexahedron Bernstein source has degree 0 and is compared everywhere for each target
        // order.
        if (pTo >= V::degree(pair.from, pFrom))
          expectSameFunction(from, src, to, dst, 1e-10);
      }
    }
  };
  checkFamilyPairsOverAllOrders<Base>(pairs, nPairs, V::orders, volumeProject, refusalText, check);
}

} // namespace

TEST(BasisFunctionHexProjection, EveryPairOfFamiliesOverAllOrders)
{
  checkFamilyPairs<Hex>(hexPairs, sizeof(hexPairs)/sizeof(hexPairs[0]));
}

TEST(BasisFunctionTetProjection, EveryPairOfFamiliesOverAllOrders)
{
  checkFamilyPairs<Tet>(tetPairs, sizeof(tetPairs)/sizeof(tetPairs[0]));
}

TEST(BasisFunctionHexProjection, WorkedExamples)
{
  // The target starts at 9.0 so that an entry the projection fails to write shows up. Order 3 has
  // 4*4*4 = 64 coefficients, of which the first takes the constant and the other 63 must be set to
  // zero.
  std::vector<double> dst(64, 9.0);
  project(BH::LegendreP0, {1.5}, BH::LegendreP3, dst);
  EXPECT_EQ(dst[0], 1.5);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0.0), 63);

  // Going down from order 3 to order 1 keeps the first 8 of 64 coefficients bit for bit, hence the
  // exact comparison.
  std::vector<double> src = seeded<double>(64, 2);
  dst.assign(8, 9.0);
  project(BH::LegendreP3, src, BH::LegendreP1, dst);
  EXPECT_EQ(dst, std::vector<double>(src.begin(), src.begin() + 8));

  // The first eight nodes of every order are the vertices in the same order.
  src = seeded<double>(8, 3);
  dst.assign(27, 9.0);
  project(BH::LagrangeP1, src, BH::LagrangeP2, dst);
  EXPECT_EQ(std::vector<double>(dst.begin(), dst.begin() + 8), src);
  double mean = 0;
  for (double x : src)
    mean += x/8;
  // The last of the 27 nodes is the centre, where each of the eight trilinear vertex functions is
  // 1/8, so the value is the plain mean of the vertex values.
  EXPECT_NEAR(dst[26], mean, 1e-15);

  // Projecting down to order 1 reads the function at the vertices, where only the vertex's own
  // Lagrange function is nonzero. The first eight source coefficients must come back and the
  // others must have no influence.
  for (const BH* lagrange : {BH::LagrangeP2, BH::LagrangeP3, BH::LagrangeP4})
  {
    const std::vector<double> high = seeded<double>(lagrange->nBasis(), 4);
    dst.assign(8, 9.0);
    project(lagrange, high, BH::LagrangeP1, dst);
    for (int k = 0; k < 8; k++)
      EXPECT_NEAR(dst[k], high[k], 1e-14);
  }

  // The source still holds the eight vertex values set for the order 2 example. Order 1 Lagrange
  // and hierarchical hexahedron functions are both one at their own vertex, so either source
  // returns the same numbers exactly.
  dst.assign(8, 9.0);
  project(BH::LagrangeP1, src, BH::LagrangeP1, dst);
  EXPECT_EQ(dst, src);
  dst.assign(8, 9.0);
  project(BH::HierarchicalP1, src, BH::LagrangeP1, dst);
  EXPECT_EQ(dst, src);

  // A constant basis function is exactly 1, so each of the 5*5*5 = 125 node values equals the
  // single coefficient without rounding.
  for (const BH* constant : {BH::LegendreP0, BH::RBSP0})
  {
    dst.assign(125, 9.0);
    project(constant, {-0.75}, BH::LagrangeP4, dst);
    EXPECT_EQ(dst, std::vector<double>(125, -0.75));
  }

  // Both counts fit their bases, so the error comes from the pair and not from the count check.
  // The 9.0 entries afterwards show that the refusal happens before anything is written.
  dst.assign(8, 9.0);
  EXPECT_VARN_TEXT(project(BH::LagrangeP1, src, BH::HierarchicalP1, dst), DeveloperException,
                   developerMessage("Hierarchical Hex: order 1 to 1 not implemented"));
  EXPECT_EQ(dst, std::vector<double>(8, 9.0));
}

TEST(BasisFunctionTetProjection, WorkedExamples)
{
  // The tetrahedron has (p+1)(p+2)(p+3)/6 functions: 10 for order 2 and 35 for order 4, so entries
  // 10 to 34 must become zero.
  std::vector<double> src = seeded<double>(10, 1), dst(35, 9.0);
  project(BT::LegendreP2, src, BT::LegendreP4, dst);
  for (int k = 0; k < 35; k++)
    EXPECT_EQ(dst[k], k < 10 ? src[k] : 0.0);

  src = seeded<double>(20, 2);
  dst.assign(4, 9.0);
  project(BT::LegendreP3, src, BT::LegendreP1, dst);
  EXPECT_EQ(dst, std::vector<double>(src.begin(), src.begin() + 4));

  const std::vector<double> w = {1.0, -2.0, 0.5, 3.0};
  // Both order 1 families have one coefficient per vertex, so they copy into the hierarchical
  // vertex block unchanged. In order 2 the six edge coefficients that follow are zero, which
  // leaves the function linear.
  for (const BT* order1 : {BT::HierarchicalP1, BT::LagrangeP1})
  {
    dst.assign(10, 9.0);
    project(order1, w, BT::HierarchicalP2, dst);
    EXPECT_EQ(dst, std::vector<double>({w[0], w[1], w[2], w[3], 0, 0, 0, 0, 0, 0}));
    dst.assign(4, 9.0);
    project(order1, w, BT::HierarchicalP1, dst);
    EXPECT_EQ(dst, w);
  }
  src = seeded<double>(10, 3);
  dst.assign(10, 9.0);
  project(BT::HierarchicalP2, src, BT::HierarchicalP2, dst);
  EXPECT_EQ(dst, src);

  // Four entries is the right count for the order 1 target, so the order error is what is raised,
  // and the target must keep its 9.0 values.
  dst.assign(4, 9.0);
  EXPECT_VARN_TEXT(project(BT::HierarchicalP2, src, BT::HierarchicalP1, dst), DeveloperException,
                   developerMessage("Hierarchical: order 2 to 1 not implemented"));
  EXPECT_EQ(dst, std::vector<double>(4, 9.0));

  // At an edge midpoint the vertex functions give the mean of the edge's two vertex values
  // and the order-2 edge function is one.
  std::vector<double> s, t, u;
  getLagrangeNodes_Tet(2, s, t, u);
  dst.assign(10, 9.0);
  project(BT::HierarchicalP2, src, BT::LagrangeP2, dst);
  for (int i = 0; i < 10; i++)
  {
    // The linear part uses the four vertex functions. At a midpoint with s = 0.5 and t = u = 0 it
    // is half of src[0] plus half of src[1]; the edge's own coefficient is added for nodes 4 to 9
    // only, since edge functions vanish at the vertices.
    const double linear = (1 - s[i] - t[i] - u[i])*src[0] + s[i]*src[1] + t[i]*src[2] + u[i]*src[3];
    EXPECT_NEAR(dst[i], linear + (i < 4 ? 0.0 : src[i]), 1e-14) << i;
  }
  // The order 2 nodes in s, t and u are reused; a linear source has no edge term, so the linear
  // part is the whole answer.
  dst.assign(10, 9.0);
  project(BT::LagrangeP1, w, BT::LagrangeP2, dst);
  for (int i = 0; i < 10; i++)
    EXPECT_NEAR(dst[i], (1 - s[i] - t[i] - u[i])*w[0] + s[i]*w[1] + t[i]*w[2] + u[i]*w[3], 1e-15) << i;

  for (const BT* lagrange : {BT::LagrangeP3, BT::LagrangeP4})
  {
    const std::vector<double> high = seeded<double>(lagrange->nBasis(), 4);
    dst.assign(4, 9.0);
    project(lagrange, high, BT::LagrangeP1, dst);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(dst[k], high[k], 1e-14);
  }

  for (const BT* constant : {BT::LegendreP0, BT::RBSP0})
  {
    dst.assign(35, 9.0);
    project(constant, {-0.75}, BT::LagrangeP4, dst);
    EXPECT_EQ(dst, std::vector<double>(35, -0.75));
  }
}

TEST(BasisFunctionHexProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  // LagrangeP2 to LagrangeP3 is a pair that projects, whereas Lagrange to Legendre is refused in
  // hexPairs, so the bases passed cover both kinds of pair.
  expectCountsCheckedFirst(BH::LagrangeP2, BH::LagrangeP3, BH::LegendreP2, volumeProject,
                           "src/BasisFunction/BasisFunctionVolume_Projection.cpp");
}

TEST(BasisFunctionTetProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  expectCountsCheckedFirst(BT::LagrangeP2, BT::LagrangeP3, BT::LegendreP2, volumeProject,
                           "src/BasisFunction/BasisFunctionVolume_Projection.cpp");
}

TEST(BasisFunctionHexProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  expectAccumulatingIntoItselfRefused<DLA::VectorS<3, DLA::VectorS<4, double> > >(BH::LagrangeP2, volumeProject);
}

TEST(BasisFunctionTetProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  expectAccumulatingIntoItselfRefused<DLA::VectorS<3, DLA::VectorS<4, double> > >(BT::LagrangeP2, volumeProject);
}

// A macro holds the shared list so that it can be pasted into testing::Types and extended there,
// as the tetrahedron's list does with two further types.
#define VOLUME_VALUE_TYPES                                                                 \
  double,                                                                                  \
  DLA::VectorS<1, double>, DLA::VectorS<2, double>, DLA::VectorS<3, double>, DLA::VectorS<4, double>, \
  DLA::VectorS<5, double>, DLA::VectorS<6, double>, DLA::VectorS<7, double>,              \
  DLA::MatrixSymS<3, double>,                                                              \
  DLA::VectorS<3, DLA::VectorS<2, double> >, DLA::VectorS<3, DLA::VectorS<3, double> >,   \
  DLA::VectorS<3, DLA::VectorS<4, double> >, DLA::VectorS<3, DLA::VectorS<5, double> >,   \
  DLA::VectorS<3, DLA::VectorS<6, double> >, DLA::VectorS<3, DLA::VectorS<7, double> >

template<class T>
class BasisFunctionHexProjectionTyped : public testing::Test {};
// The typedef is required: the commas inside testing::Types<...> would otherwise be split into
// separate arguments of the TYPED_TEST_SUITE macro.
typedef testing::Types<VOLUME_VALUE_TYPES> HexValueTypes;
TYPED_TEST_SUITE(BasisFunctionHexProjectionTyped, HexValueTypes);

template<class T>
class BasisFunctionTetProjectionTyped : public testing::Test {};
typedef testing::Types<VOLUME_VALUE_TYPES, DLA::MatrixSymS<4, double>, DLA::VectorS<4, DLA::VectorS<5, double> > >
  TetValueTypes;
TYPED_TEST_SUITE(BasisFunctionTetProjectionTyped, TetValueTypes);

TYPED_TEST(BasisFunctionHexProjectionTyped, EveryNumberIsProjectedAsAPlainNumber)
{
  // The three pairs cover interpolation to a higher order, interpolation to a lower order, and the
  // Legendre copy with zero fill.
  expectNumberwise<TypeParam>(BH::LegendreP2, BH::LagrangeP3, volumeProject, 1);
  expectNumberwise<TypeParam>(BH::LagrangeP4, BH::LagrangeP2, volumeProject, 2);
  expectNumberwise<TypeParam>(BH::LegendreP1, BH::LegendreP3, volumeProject, 3);
}

TYPED_TEST(BasisFunctionTetProjectionTyped, EveryNumberIsProjectedAsAPlainNumber)
{
  // These cover interpolation from the hierarchical and Bernstein families, the hierarchical block
  // copy from order 1 to 2, and a Legendre copy that drops coefficients 10 to 34.
  expectNumberwise<TypeParam>(BT::HierarchicalP2, BT::LagrangeP4, volumeProject, 4);
  expectNumberwise<TypeParam>(BT::BernsteinP3, BT::LagrangeP2, volumeProject, 5);
  expectNumberwise<TypeParam>(BT::HierarchicalP1, BT::HierarchicalP2, volumeProject, 6);
  expectNumberwise<TypeParam>(BT::LegendreP4, BT::LegendreP2, volumeProject, 7);
}
