// Line basis projection: the outcome of every pair of families over all their orders,
// worked examples, the count checks, number-by-number equality for every value type, and
// the refusal to accumulate a nested vector into itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionLine_Projection.h"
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

// Projected coefficients are compared with values computed separately through evalBasis, with
// hand-worked numbers, or with a second projection of plain doubles. A table of family pairs says
// whether a projection copies, interpolates or throws, and the shared harness walks it, taking the
// orders from orders() and the projection from lineProject. The later tests call
// BasisFunctionLine_projectTo directly or through project(), which takes both counts from the
// vector sizes. The caller must therefore size the target before projecting.
typedef BasisFunctionLineBase B;

// These are orders the factory accepts for each family, since the harness passes them straight to
// getBasisFunction. An unlisted category gives an empty list, so its pairs would run no projection
// at all.
std::vector<int> orders(BasisFunctionCategory c)
{
  switch (c)
  {
  case BasisFunctionCategory_Legendre: return {0, 1, 2, 3, 4, 5, 6, 7};
  case BasisFunctionCategory_Lagrange: return {1, 2, 3, 4, 5};
  case BasisFunctionCategory_Bernstein: return {0, 1, 2, 3, 4};
  case BasisFunctionCategory_RBS: return {1};
  case BasisFunctionCategory_Hierarchical: return {1, 2, 3, 4, 5, 6, 7};
  default: return {};
  }
}

const char* unknownCategory = "BasisFunctionLine_projectTo<T> - Unknown basis function category.";

// Copy keeps the leading coefficients and pads with zeros, Interpolate samples the source at the
// target's nodes, and Refused throws and leaves the target unchanged.
enum Outcome { Copy, Interpolate, Refused };

// A Lagrange target accepts all five sources, because sampling needs only source values. Copying
// is limited to Legendre and Hierarchical onto themselves, whose lower orders are the leading
// functions of the higher ones. Bernstein and RBS are refused even onto themselves.
const FamilyPair<Outcome> familyPairs[] = {
  {Leg, Leg, Copy}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, Refused},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, Interpolate}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, Copy},
};

// Sums coefficient times basis function at s, giving the checks a reference that does not go
// through the projection. dof must hold at least nBasis() entries.
double expansion(const B* basis, const std::vector<double>& dof, double s)
{
  std::vector<double> phi(basis->nBasis());
  basis->evalBasis(s, phi.data(), basis->nBasis());
  double sum = 0;
  for (int k = 0; k < basis->nBasis(); k++)
    sum += phi[k]*dof[k];
  return sum;
}

void project(const B* from, const std::vector<double>& src, const B* to, std::vector<double>& dst)
{
  BasisFunctionLine_projectTo(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size());
}

// The projection for any value type, as the shared checks call it.
const auto lineProject = [](auto from, auto src, int nFrom, auto to, auto dst, int nTo)
{ BasisFunctionLine_projectTo(from, src, nFrom, to, dst, nTo); };

} // namespace

TEST(BasisFunctionLineProjection, EveryPairOfFamiliesOverAllOrders)
{
  // Refusal depends on the pair alone, so both orders are ignored. An empty string tells the
  // harness to expect success and call check.
  auto refusal = [](const FamilyPair<Outcome>& pair, int, int)
  { return pair.outcome == Refused ? std::string(unknownCategory) : std::string(); };
  auto check = [](const FamilyPair<Outcome>& pair, int pFrom, int pTo, const B* from, const std::vector<double>& src,
                  const B* to, const std::vector<double>& dst)
  {
    if (pair.outcome == Copy)
    {
      expectLeadingCopy(src, dst);
      return;
    }

    // Interpolation: the target takes the source's value at each of its nodes, and
    // reproduces the source everywhere when its order reaches the source's degree.
    std::vector<double> nodes;
    // Nodes come with both ends first, then the interior, for example 0, 1, 1/3, 2/3 for order 3.
    // Function i is one at node i and zero at the others, so dst[i] must equal the source value
    // there.
    getLagrangeNodes_Line(pTo, nodes);
    for (int i = 0; i < to->nBasis(); i++)
      EXPECT_NEAR(dst[i], expansion(from, src, nodes[i]), 1e-12) << "node " << i;
    // A lower target order cannot represent the source polynomial: from order 7 to order 3 only
    // the four node values have to agree.
    if (pTo >= pFrom)
    {
      // 0.17 and 0.81 are not nodes of any tested order, so agreement there does not follow from
      // the node check.
      for (double s : {0.0, 0.17, 0.5, 0.81, 1.0})
        EXPECT_NEAR(expansion(to, dst, s), expansion(from, src, s), 1e-11) << "s = " << s;
    }
  };
  checkFamilyPairsOverAllOrders<B>(familyPairs, sizeof(familyPairs)/sizeof(familyPairs[0]), orders, lineProject,
                                   refusal, check);
}

TEST(BasisFunctionLineProjection, WorkedExamples)
{
  std::vector<double> dst;

  // The size must match the target's count, and the filler 9.0 exposes an entry the projection
  // fails to write.
  dst.assign(2, 9.0);
  project(B::LegendreP3, {1.5, -2.0, 0.25, 4.0}, B::LegendreP1, dst);
  EXPECT_EQ(dst, std::vector<double>({1.5, -2.0}));

  dst.assign(4, 9.0);
  project(B::LegendreP1, {1.5, -2.0}, B::LegendreP3, dst);
  EXPECT_EQ(dst, std::vector<double>({1.5, -2.0, 0.0, 0.0}));

  dst.assign(4, 9.0);
  project(B::HierarchicalP2, {1.0, 3.0, -0.5}, B::HierarchicalP3, dst);
  EXPECT_EQ(dst, std::vector<double>({1.0, 3.0, -0.5, 0.0}));

  dst.assign(3, 9.0);
  project(B::LegendreP0, {2.5}, B::LagrangeP2, dst);
  EXPECT_EQ(dst, std::vector<double>({2.5, 2.5, 2.5}));

  dst.assign(3, 9.0);
  project(B::HierarchicalP1, {1.0, 4.0}, B::LagrangeP2, dst);
  EXPECT_EQ(dst[0], 1.0);
  EXPECT_EQ(dst[1], 4.0);
  EXPECT_NEAR(dst[2], 2.5, 1e-15);

  // The interior mode 4s(1-s) is one at the midpoint.
  dst.assign(3, 9.0);
  project(B::HierarchicalP2, {1.0, 4.0, 2.0}, B::LagrangeP2, dst);
  // The linear part gives 2.5 at the midpoint and the mode adds 2 times 1, making 4.5.
  EXPECT_NEAR(dst[2], 4.5, 1e-15);

  dst.assign(2, 9.0);
  // Order 1 has nodes only at the ends, so the midpoint value 7 is dropped rather than averaged
  // in.
  project(B::LagrangeP2, {1.0, 4.0, 7.0}, B::LagrangeP1, dst);
  EXPECT_EQ(dst, std::vector<double>({1.0, 4.0}));

  dst.assign(4, 9.0);
  project(B::LagrangeP1, {1.0, 4.0}, B::LagrangeP3, dst);
  EXPECT_EQ(dst[0], 1.0);
  EXPECT_EQ(dst[1], 4.0);
  EXPECT_NEAR(dst[2], 2.0, 1e-14);
  EXPECT_NEAR(dst[3], 3.0, 1e-14);

  // Legendre order 1: 1 and sqrt(3)(2s-1).
  dst.assign(2, 9.0);
  // The second coefficient cancels the factor sqrt(3), leaving 1 + (2s-1) = 2s, which is 0 and 2
  // at the ends.
  project(B::LegendreP1, {1.0, 1.0/std::sqrt(3.0)}, B::LagrangeP1, dst);
  EXPECT_NEAR(dst[0], 0.0, 1e-15);
  EXPECT_NEAR(dst[1], 2.0, 1e-15);
}

TEST(BasisFunctionLineProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  const std::vector<double> src = {1.0, 2.0, 3.0};
  std::vector<double> dst(4, 9.0);
  const std::vector<double> untouched = dst;

  // Both wrong: the source count is reported.
  EXPECT_VARN_TEXT(BasisFunctionLine_projectTo(B::LagrangeP2, src.data(), 2, B::LagrangeP3, dst.data(), 3),
                   AssertionException, assertionMessage("nDOFFrom == basisFrom->nBasis()"));
  // The source count 3 is right, so the target check is reached. The count 5 exceeds the four
  // entries of dst, so the throw has to come before any write.
  EXPECT_VARN_TEXT(BasisFunctionLine_projectTo(B::LagrangeP2, src.data(), 3, B::LagrangeP3, dst.data(), 5),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  // The counts come before the choice of method.
  EXPECT_VARN_TEXT(BasisFunctionLine_projectTo(B::LegendreP2, src.data(), 3, B::HierarchicalP3, dst.data(), 3),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  EXPECT_EQ(dst, untouched);

  // With counts 3 and 4 both correct, the refused Legendre to Hierarchical pair itself must throw,
  // from the projection's source file.
  expectDeveloperExceptionFrom("src/BasisFunction/BasisFunctionLine_Projection.cpp", [&]
  { BasisFunctionLine_projectTo(B::LegendreP2, src.data(), 3, B::HierarchicalP3, dst.data(), 4); });
}

TEST(BasisFunctionLineProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  // One array serves as source and target, so coefficient 0 is already zeroed when the assertion
  // stops the first accumulation.
  expectAccumulatingIntoItselfRefused<DLA::VectorS<2, DLA::VectorS<3, double> > >(B::LagrangeP2, lineProject);
}

template<class T>
class BasisFunctionLineProjectionTyped : public testing::Test {};

// Nesting multiplies the numbers held: VectorS<2, VectorS<3, double> > carries 6, while
// SurrealS<1> carries 2, its derivative and its value.
typedef testing::Types<
  double, SurrealS<1>,
  DLA::VectorS<1, double>, DLA::VectorS<2, double>, DLA::VectorS<3, double>, DLA::VectorS<4, double>,
  DLA::VectorS<5, double>, DLA::VectorS<6, double>, DLA::VectorS<8, double>, DLA::VectorS<20, double>,
  DLA::VectorS<22, double>,
  DLA::VectorS<1, DLA::VectorS<1, double> >, DLA::VectorS<1, DLA::VectorS<2, double> >,
  DLA::VectorS<1, DLA::VectorS<3, double> >, DLA::VectorS<1, DLA::VectorS<4, double> >,
  DLA::VectorS<2, DLA::VectorS<1, double> >, DLA::VectorS<2, DLA::VectorS<2, double> >,
  DLA::VectorS<2, DLA::VectorS<3, double> >, DLA::VectorS<2, DLA::VectorS<4, double> >,
  DLA::VectorS<2, DLA::VectorS<5, double> >, DLA::VectorS<2, DLA::VectorS<6, double> >,
  DLA::VectorS<2, DLA::VectorS<8, double> >,
  DLA::MatrixSymS<1, double>, DLA::MatrixSymS<2, double>,
  DLA::MatrixS<3, 3, double>, DLA::MatrixS<3, 3, SurrealS<1> >
  > LineValueTypes;

TYPED_TEST_SUITE(BasisFunctionLineProjectionTyped, LineValueTypes);

// The comparison is by bits, so even the sign of a zero counts, and the arithmetic must run in the
// same order for each value type as for double.
TYPED_TEST(BasisFunctionLineProjectionTyped, EveryNumberIsProjectedAsAPlainNumber)
{
  // The four calls cover interpolation to a higher and a lower order, then copying with zero
  // padding and with truncation. The last argument is the random seed.
  expectNumberwise<TypeParam>(B::HierarchicalP4, B::LagrangeP5, lineProject, 1);
  expectNumberwise<TypeParam>(B::LegendreP7, B::LagrangeP3, lineProject, 2);
  expectNumberwise<TypeParam>(B::LegendreP2, B::LegendreP5, lineProject, 3);
  expectNumberwise<TypeParam>(B::HierarchicalP6, B::HierarchicalP2, lineProject, 4);
}
