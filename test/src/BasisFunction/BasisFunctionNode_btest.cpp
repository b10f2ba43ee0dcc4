// The node basis: its one instance through factory, getter and pointer, the factory's
// refusals, evaluation and dump.
#include <gtest/gtest.h>

#include <sstream>

#include "BasisFunction/BasisFunctionNode.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;

// A node has a single basis function, the constant 1, so the accepted requests lead to one shared
// object. That object reports order 0 and category Legendre whatever category was asked for. The
// tests go from the factory's accepted and refused requests to evaluation, which takes no
// coordinate but still checks the array length, and end with the printed form.
TEST(BasisFunctionNode, EveryAcceptedRequestGivesTheOneInstance)
{
  struct Case { int order; BasisFunctionCategory category; };
  const Case cases[] = {
    {0, BasisFunctionCategory_Legendre}, {0, BasisFunctionCategory_RBS},
    {1, BasisFunctionCategory_Lagrange}, {1, BasisFunctionCategory_Bernstein},
    {1, BasisFunctionCategory_Hierarchical},
  };
  const BasisFunctionNodeBase* node = BasisFunctionNodeBase::singleton();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node, BasisFunctionNodeBase::LegendreP0);
  for (const Case& c : cases)
  {
    const BasisFunctionNodeBase* basis = BasisFunctionNodeBase::getBasisFunction(c.order, c.category);
    EXPECT_EQ(basis, node) << c.category;
    EXPECT_EQ(basis->order(), 0);
    EXPECT_EQ(basis->nBasis(), 1);
    EXPECT_EQ(basis->category(), BasisFunctionCategory_Legendre);
  }
}

TEST(BasisFunctionNode, FactoryRefusesOtherOrdersAndCategories)
{
  // An int category lets the table hold 9, which has no enumerator.
  struct Case { int order; int category; const char* text; };
  // The accepted order depends on the category: 0 for Legendre and RBS, 1 for Lagrange, Bernstein
  // and Hierarchical. The first three rows swap these.
  const Case cases[] = {
    {1, BasisFunctionCategory_Legendre, "unexpected order = 1\n"},
    {1, BasisFunctionCategory_RBS, "unexpected order = 1\n"},
    {0, BasisFunctionCategory_Hierarchical, "unexpected order = 0\n"},
    {2, BasisFunctionCategory_Lagrange, "unexpected order = 2\n"},
    {-1, BasisFunctionCategory_Bernstein, "unexpected order = -1\n"},
    // The category is tested before the order.
    {0, BasisFunctionCategory_None, "unexpected basis function category = 5\n"},
    {7, BasisFunctionCategory_None, "unexpected basis function category = 5\n"},
    {1, 9, "unexpected basis function category = 9\n"},
  };
  for (const Case& c : cases)
  {
    const BasisFunctionCategory category = static_cast<BasisFunctionCategory>(c.category);
    EXPECT_VARN_TEXT(BasisFunctionNodeBase::getBasisFunction(c.order, category), DeveloperException,
                     std::string("Developer Error!!!\n") + c.text);
  }
}

TEST(BasisFunctionNode, EvaluationWritesOneEntryOrNothing)
{
  const BasisFunctionNodeBase* node = BasisFunctionNodeBase::LegendreP0;
  // The entries after the first are guards: a call with length 1 must leave phi[1] at -5.
  Real phi[3] = {-5, -5, -5};
  node->evalBasis(phi, 1);
  EXPECT_EQ(phi[0], 1);
  EXPECT_EQ(phi[1], -5);

  // The lengths on either side of 1. Neither may write, not even the first entry, which length 2
  // would have room for.
  for (int nphi : {0, 2})
  {
    Real out[3] = {-5, -5, -5};
    EXPECT_VARN_TEXT(node->evalBasis(out, nphi), AssertionException,
                     "Developer Error!!!\nAssertion \"nphi == 1\" failed ");
    EXPECT_EQ(out[0], -5);
    EXPECT_EQ(out[1], -5);
  }
}

TEST(BasisFunctionNode, Dump)
{
  std::ostringstream out;
  // The 2 asks for two leading blanks.
  BasisFunctionNodeBase::LegendreP0->dump(2, out);
  EXPECT_EQ(out.str(), "  BasisFunctionNode: order = 0  nBasis = 1\n");
}
