// Pentatope basis projection: the outcome of every pair of families, worked examples, the
// count checks, number-by-number equality for every value type and the refusal to
// accumulate a nested vector into itself. The pentatope has Lagrange bases only, so the
// other families are stand-in bases with the counts such families would have.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunction/BasisFunctionSpacetime_Projection.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/VARNException.h"
#include "BasisFunctionProjectionTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef BasisFunctionSpacetimeBase<Pentatope> B;

// Functions on the vertices, edges, areas, faces and interior of a nodal family of order p.
std::array<int, 5> nodalCounts(int p)
{
  // Each term is the number of entities of a kind times the functions inside one of them. An area
  // holds (p-1)(p-2)/2 functions, so the ten areas give 5(p-1)(p-2). Order 4 yields 5, 30, 30, 5,
  // 0, in total 70. The divisions are exact because products of three or four consecutive integers
  // are multiples of 6 and 24. At p = 1 the factor p-1 leaves just the five vertices.
  return {{5, 10*(p - 1), 5*(p - 1)*(p - 2), 5*(p - 1)*(p - 2)*(p - 3)/6, (p - 1)*(p - 2)*(p - 3)*(p - 4)/24}};
}

// A basis with given family, order and counts whose functions are fixed smooth functions
// of the point, different for every index.
class StandIn : public B
{
public:
  StandIn(BasisFunctionCategory category, int order, std::array<int, 5> counts)
    : category_(category), order_(order), counts_(counts) {}

  int order() const override { return order_; }
  // Derived from the five counts, so the total and the entity counts cannot disagree.
  int nBasis() const override { return counts_[0] + counts_[1] + counts_[2] + counts_[3] + counts_[4]; }
  BasisFunctionCategory category() const override { return category_; }
  int nBasisNode() const override { return counts_[0]; }
  int nBasisEdge() const override { return counts_[1]; }
  int nBasisArea() const override { return counts_[2]; }
  int nBasisFace() const override { return counts_[3]; }
  int nBasisCell() const override { return counts_[4]; }

  // The signs are ignored. Function 0 is cos(0.5t), function 1 is cos(s + 0.5t) + u - 0.25v,
  // function 2 is cos(2s + 0.5t) + 2u - 0.5v. They are not polynomials, which does no harm: the
  // interpolation check compares values at the target's nodes and nowhere else.
  void evalBasis(const Real& s, const Real& t, const Real& u, const Real& v, const Int5&,
                 Real* phi, int nphi) const override
  {
    VARN_ASSERT(nphi == nBasis());
    for (int k = 0; k < nphi; k++)
      phi[k] = std::cos(k*s + 0.5*t) + (k % 3)*u - 0.25*k*v;
  }
  // Raising here makes a test fail if the projection ever starts to ask for derivatives, instead
  // of letting it go on with arrays nobody filled.
  void evalBasisDerivative(const Real&, const Real&, const Real&, const Real&, const Int5&,
                           Real*, Real*, Real*, Real*, int) const override
  { VARN_DEVELOPER_EXCEPTION("not evaluated by the projection"); }
  void evalBasisHessianDerivative(const Real&, const Real&, const Real&, const Real&, const Int5&,
                                  Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*) const override
  { VARN_DEVELOPER_EXCEPTION("not evaluated by the projection"); }
  void coordinates(std::vector<double>&, std::vector<double>&, std::vector<double>&,
                   std::vector<double>&) const override
  { VARN_DEVELOPER_EXCEPTION("not evaluated by the projection"); }

private:
  BasisFunctionCategory category_;
  int order_;
  std::array<int, 5> counts_;
};

// A Legendre family has no functions tied to vertices or edges, so all of them count as interior:
// 1, 5 and 15 for orders 0, 1 and 2, the size of the full polynomial space in four variables.
const StandIn legendre0(Leg, 0, {{0, 0, 0, 0, 1}});
const StandIn legendre1(Leg, 1, {{0, 0, 0, 0, 5}});
const StandIn legendre2(Leg, 2, {{0, 0, 0, 0, 15}});
const StandIn bernstein1(Ber, 1, nodalCounts(1));
const StandIn rbs1(Rbs, 1, nodalCounts(1));
const StandIn hierarchical1(Hie, 1, nodalCounts(1));
const StandIn hierarchical2(Hie, 2, nodalCounts(2));
const StandIn hierarchical3(Hie, 3, nodalCounts(3));
const StandIn hierarchical4(Hie, 4, nodalCounts(4));
// Reports itself as Lagrange of order 5, for which the node query has no answer. It is kept out of
// bases(), where the table would expect interpolation to succeed.
const StandIn lagrange5(Lag, 5, nodalCounts(5));

std::vector<const B*> bases(BasisFunctionCategory c)
{
  // The Lagrange pointers are read when a test calls this, after static initialisation, so the
  // order in which translation units set up their globals does not matter. The default branch
  // takes the hierarchical family and would take any category added later, so a new family needs
  // its own case.
  switch (c)
  {
  case BasisFunctionCategory_Legendre: return {&legendre0, &legendre1, &legendre2};
  case BasisFunctionCategory_Lagrange: return {B::LagrangeP1, B::LagrangeP2, B::LagrangeP3, B::LagrangeP4};
  case BasisFunctionCategory_Bernstein: return {&bernstein1};
  case BasisFunctionCategory_RBS: return {&rbs1};
  default: return {&hierarchical1, &hierarchical2, &hierarchical3, &hierarchical4};
  }
}

enum Outcome
{
  Copy,            // leading coefficients, the rest zero, any two orders
  BlockCopyUp,     // entity blocks into place; a lower target order raises the order error
  BlockCopyOrder1, // BlockCopyUp from order 1; higher source orders are refused
  Interpolate,     // values at the target's nodes
  Refused
};

// One row per source family, one entry per target family. Every source can go to Lagrange, since
// that needs nothing but point values. Bernstein and RBS are refused as targets even from
// themselves, Legendre accepts just Legendre, and the hierarchical family accepts Lagrange and
// itself.
const FamilyPair<Outcome> familyPairs[] = {
  {Leg, Leg, Copy}, {Leg, Lag, Interpolate}, {Leg, Ber, Refused}, {Leg, Rbs, Refused}, {Leg, Hie, Refused},
  {Lag, Leg, Refused}, {Lag, Lag, Interpolate}, {Lag, Ber, Refused}, {Lag, Rbs, Refused}, {Lag, Hie, BlockCopyOrder1},
  {Ber, Leg, Refused}, {Ber, Lag, Interpolate}, {Ber, Ber, Refused}, {Ber, Rbs, Refused}, {Ber, Hie, Refused},
  {Rbs, Leg, Refused}, {Rbs, Lag, Interpolate}, {Rbs, Ber, Refused}, {Rbs, Rbs, Refused}, {Rbs, Hie, Refused},
  {Hie, Leg, Refused}, {Hie, Lag, Interpolate}, {Hie, Ber, Refused}, {Hie, Rbs, Refused}, {Hie, Hie, BlockCopyUp},
};

double expansion(const B* basis, const std::vector<double>& dof, double s, double t, double u, double v)
{
  // All signs are positive, the orientation used for the reference value. For order 1 Lagrange at
  // the origin the sum reduces to dof[0].
  const Int5 signs = {{1, 1, 1, 1, 1}};
  std::vector<double> phi(basis->nBasis());
  basis->evalBasis(s, t, u, v, signs, phi.data(), basis->nBasis());
  double sum = 0;
  for (int k = 0; k < basis->nBasis(); k++)
    sum += phi[k]*dof[k];
  return sum;
}

void project(const B* from, const std::vector<double>& src, const B* to, std::vector<double>& dst)
{
  // The vector sizes are passed on as the counts, so dst must already have the target's size;
  // nothing here resizes it.
  BasisFunctionSpacetime_projectTo(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size());
}

// The projection for any value type, as the shared checks call it.
const auto pentatopeProject = [](auto from, auto src, int nFrom, auto to, auto dst, int nTo)
{ BasisFunctionSpacetime_projectTo(from, src, nFrom, to, dst, nTo); };

} // namespace

TEST(BasisFunctionPentatopeProjection, EveryPairOfFamiliesOverAllOrders)
{
  for (const FamilyPair<Outcome>& pair : familyPairs)
    for (const B* from : bases(pair.from))
      for (const B* to : bases(pair.to))
      {
        const int pFrom = from->order(), pTo = to->order();
        SCOPED_TRACE(testing::Message() << "category " << pair.from << " order " << pFrom
                                        << " to category " << pair.to << " order " << pTo);
        // The second argument differs for each pair of orders, for example 23 for order 2 to order
        // 3, as all orders are below 10.
        const std::vector<double> src = seeded<double>(from->nBasis(), 10*pFrom + pTo);
        // The value 99 marks entries nobody wrote. After a refusal the whole vector must still
        // hold it.
        const std::vector<double> untouched(to->nBasis(), 99.0);
        std::vector<double> dst = untouched;

        std::string refusal;
        // The order of the two branches matters. Lagrange order 3 to hierarchical order 1 meets
        // both conditions, and the family text is the one expected. The order text is thus left to
        // hierarchical sources, such as order 3 to order 2.
        if (pair.outcome == Refused || (pair.outcome == BlockCopyOrder1 && pFrom > 1))
          refusal = "unknown basis function category";
        else if ((pair.outcome == BlockCopyUp || pair.outcome == BlockCopyOrder1) && pTo < pFrom)
          refusal = "Hierarchical: order " + std::to_string(pFrom) + " to " + std::to_string(pTo) + " not implemented";

        if (!refusal.empty())
        {
          EXPECT_VARN_TEXT(project(from, src, to, dst), DeveloperException, developerMessage(refusal));
          // The refusal has to come before the first write, so a caller who catches it keeps the
          // old coefficients.
          EXPECT_EQ(dst, untouched);
          continue;
        }

        project(from, src, to, dst);
        if (pair.outcome == Copy)
          expectLeadingCopy(src, dst);
        else if (pair.outcome == Interpolate)
        {
          std::vector<double> s, t, u, v;
          getLagrangeNodes_Pentatope(pTo, s, t, u, v);
          for (int i = 0; i < to->nBasis(); i++)
            EXPECT_NEAR(dst[i], expansion(from, src, s[i], t[i], u[i], v[i]), 1e-12) << "node " << i;
        }
        else
          expectEverySourceCoefficientOnce(src, dst);
      }
}

TEST(BasisFunctionPentatopeProjection, BlocksLandAtTheStartOfTheirEntitysBlock)
{
  // The source values 1 to 35 are distinct and not zero, so a misplaced coefficient shows up, and
  // the 9s reveal target slots that were not cleared.
  std::vector<double> src(35), dst(70, 9.0);
  for (int k = 0; k < 35; k++)
    src[k] = k + 1;
  project(&hierarchical3, src, &hierarchical4, dst);
  std::vector<double> expected(70, 0.0);
  for (int k = 0; k < 5; k++)
    expected[k] = src[k];
  // Order 3 has two functions per edge and order 4 has three, so the stride grows and the third
  // slot stays zero. For edge 1, src[7] and src[8] go to slots 8 and 9, and slot 10 is zero.
  for (int e = 0; e < 10; e++)
  {
    expected[5 + 3*e] = src[5 + 2*e];
    expected[6 + 3*e] = src[6 + 2*e];
  }
  // The areas start at 5 + 20 = 25 in order 3 and at 5 + 30 = 35 in order 4, with one and three
  // functions each. The last one, src[34], lands in slot 62. Slots 65 to 69 belong to the faces,
  // which order 3 lacks, and stay zero.
  for (int a = 0; a < 10; a++)
    expected[35 + 3*a] = src[25 + a];
  EXPECT_EQ(dst, expected);

  // Order 1 has vertex functions alone, so the weights fill the first five slots and the ten edge
  // slots of order 2 become zero.
  const std::vector<double> w = {1.0, -2.0, 0.5, 3.0, -4.0};
  dst.assign(15, 9.0);
  project(B::LagrangeP1, w, &hierarchical2, dst);
  EXPECT_EQ(dst, std::vector<double>({w[0], w[1], w[2], w[3], w[4], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  dst.assign(5, 9.0);
  project(B::LagrangeP1, w, &hierarchical1, dst);
  EXPECT_EQ(dst, w);
}

TEST(BasisFunctionPentatopeProjection, LagrangeWorkedExamples)
{
  const std::vector<double> w = {1.0, -2.0, 0.5, 3.0, -4.0};
  std::vector<double> s, t, u, v;
  getLagrangeNodes_Pentatope(2, s, t, u, v);
  std::vector<double> dst(15, 9.0);
  // The source is linear, so each new node gets the mean of its two vertices. Node 5 lies at s = t
  // = 0.5 and receives 0.5*(-2) + 0.5*0.5 = -0.75.
  project(B::LagrangeP1, w, B::LagrangeP2, dst);
  for (int i = 0; i < 15; i++)
    EXPECT_NEAR(dst[i], (1 - s[i] - t[i] - u[i] - v[i])*w[0] + s[i]*w[1] + t[i]*w[2] + u[i]*w[3] + v[i]*w[4], 1e-14)
      << i;

  for (const B* lagrange : {B::LagrangeP1, B::LagrangeP2, B::LagrangeP3, B::LagrangeP4})
  {
    const std::vector<double> src = seeded<double>(lagrange->nBasis(), lagrange->order());
    dst.assign(lagrange->nBasis(), 9.0);
    // Projecting onto the same basis must return the coefficients, because each function is one at
    // its own node and zero at the others.
    project(lagrange, src, lagrange, dst);
    for (int k = 0; k < lagrange->nBasis(); k++)
      EXPECT_NEAR(dst[k], src[k], 1e-13);

    // The five vertices are the first nodes of every order, so going down to order 1 keeps the
    // first five coefficients.
    dst.assign(5, 9.0);
    project(lagrange, src, B::LagrangeP1, dst);
    for (int k = 0; k < 5; k++)
      EXPECT_NEAR(dst[k], src[k], 1e-13);
  }

  // The target has the 126 entries that order 5 calls for, so the count checks pass and the node
  // query is what raises.
  dst.assign(126, 9.0);
  EXPECT_VARN_TEXT(project(B::LagrangeP2, seeded<double>(15, 1), &lagrange5, dst), DeveloperException,
                   developerMessage("getLagrangeNodes_Pentatope - Unsupported order = 5."));
  EXPECT_EQ(dst, std::vector<double>(126, 9.0));
}

TEST(BasisFunctionPentatopeProjection, CountsAreCheckedFirstAndSourceBeforeTarget)
{
  const std::vector<double> src = seeded<double>(15, 1);
  std::vector<double> dst(36, 9.0);
  // Both counts are wrong here, 14 for 15 and 36 for 35, and the source is the one reported.
  EXPECT_VARN_TEXT(BasisFunctionSpacetime_projectTo(B::LagrangeP2, src.data(), 14, B::LagrangeP3, dst.data(), 36),
                   AssertionException, assertionMessage("nDOFFrom == basisFrom->nBasis()"));
  EXPECT_VARN_TEXT(BasisFunctionSpacetime_projectTo(B::LagrangeP2, src.data(), 15, B::LagrangeP3, dst.data(), 36),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  // Lagrange to Legendre is a refused pair, yet the wrong count 4 is reported, which shows that
  // the counts are checked before the families.
  EXPECT_VARN_TEXT(BasisFunctionSpacetime_projectTo(B::LagrangeP2, src.data(), 15, &legendre1, dst.data(), 4),
                   AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  EXPECT_EQ(dst, std::vector<double>(36, 9.0));

  // With both counts right, the same pair gets as far as the refusal of the family.
  expectDeveloperExceptionFrom("src/BasisFunction/BasisFunctionSpacetime_Projection.cpp", [&]
  { BasisFunctionSpacetime_projectTo(B::LagrangeP2, src.data(), 15, &legendre1, dst.data(), 5); });
}

TEST(BasisFunctionPentatopeProjection, NestedVectorsRefuseAccumulatingIntoTheirOwnOperand)
{
  expectAccumulatingIntoItselfRefused<DLA::VectorS<4, DLA::VectorS<5, double> > >(B::LagrangeP2, pentatopeProject);
}

// The fixture is empty; it exists because a typed suite needs a class template to instantiate for
// each value type.
template<class T>
class BasisFunctionPentatopeProjectionTyped : public testing::Test {};

typedef testing::Types<
  double,
  DLA::VectorS<1, double>, DLA::VectorS<2, double>, DLA::VectorS<3, double>, DLA::VectorS<4, double>,
  DLA::VectorS<5, double>, DLA::VectorS<6, double>, DLA::VectorS<7, double>,
  DLA::MatrixSymS<3, double>, DLA::MatrixSymS<4, double>,
  DLA::VectorS<3, DLA::VectorS<2, double> >, DLA::VectorS<3, DLA::VectorS<3, double> >,
  DLA::VectorS<3, DLA::VectorS<4, double> >, DLA::VectorS<3, DLA::VectorS<5, double> >,
  DLA::VectorS<3, DLA::VectorS<6, double> >, DLA::VectorS<3, DLA::VectorS<7, double> >,
  DLA::VectorS<4, DLA::VectorS<5, double> >
  > PentatopeValueTypes;

TYPED_TEST_SUITE(BasisFunctionPentatopeProjectionTyped, PentatopeValueTypes);

TYPED_TEST(BasisFunctionPentatopeProjectionTyped, EveryNumberIsProjectedAsAPlainNumber)
{
  expectNumberwise<TypeParam>(B::LagrangeP2, B::LagrangeP4, pentatopeProject, 1);
  expectNumberwise<TypeParam>(B::LagrangeP4, B::LagrangeP1, pentatopeProject, 2);
  expectNumberwise<TypeParam>(static_cast<const B*>(&legendre2), static_cast<const B*>(&legendre1),
                              pentatopeProject, 3);
  expectNumberwise<TypeParam>(static_cast<const B*>(&hierarchical2), static_cast<const B*>(&hierarchical3),
                              pentatopeProject, 4);
}
