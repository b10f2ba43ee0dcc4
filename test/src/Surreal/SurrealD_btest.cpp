// SurrealD: sizing on the first accumulation, constants, the count assertion, the
// product rule with operands without derivatives, copying.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "Surreal/SurrealD.h"

using namespace VARN;

namespace
{
// The resize has to come before the deriv writes, because writing a derivative of an unsized
// number raises an AssertionException. make(2, {1, 0, 3}) gives value 2 and size 3.
SurrealD make(double v, std::initializer_list<double> d)
{
  SurrealD x;
  x.resize((int)d.size());
  x.value() = v;
  int i = 0;
  for (double di : d)
    x.deriv(i++) = di;
  return x;
}
}

TEST(SurrealD, FirstAccumulationGivesTheCount)
{
  const SurrealD a = make(2, {1, 0, 3}), b = make(5, {0, 1, -1});
  SurrealD r;
  EXPECT_EQ(r.size(), 0);
  // as_const selects the read-only access, which answers 0 while no count is set; the writable
  // access in the next check throws instead.
  EXPECT_EQ(std::as_const(r).deriv(2), 0);
  EXPECT_THROW(r.deriv(0) = 1, AssertionException);
  r += (a*b)*2.0;
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r.value(), 20);
  EXPECT_EQ(r.deriv(0), (1*5 + 2*0)*2.0);
  EXPECT_EQ(r.deriv(1), (0*5 + 2*1)*2.0);
  EXPECT_EQ(r.deriv(2), (3*5 + 2*-1)*2.0);

  r += a*b;
  EXPECT_EQ(r.value(), 30);
  // The first accumulation left (15 - 2)*2 = 26 here; the second adds 13 without resizing or
  // clearing.
  EXPECT_EQ(r.deriv(2), 39);
}

TEST(SurrealD, ProductOfConstantsChangesOnlyTheValue)
{
  SurrealD r = 1.0, c1 = 2.0, c2 = 3.0;
  r += c1*c2;
  EXPECT_EQ(r.size(), 0);
  EXPECT_EQ(r.value(), 7);

  SurrealD s = make(1, {-0.0, 4});
  s += c1*c2;
  EXPECT_EQ(s.value(), 7);
  // Adding +0.0 to -0.0 gives +0.0, so a surviving sign bit shows that the derivatives were not
  // touched at all. EXPECT_EQ could not tell the two zeros apart.
  EXPECT_TRUE(std::signbit(s.deriv(0)));
  EXPECT_EQ(s.deriv(1), 4);
}

TEST(SurrealD, DifferentCountIsRefusedAndLeavesTheTarget)
{
  SurrealD r = make(1, {1, 2});
  const SurrealD a = make(1, {1, 1, 1}), b = make(2, {0, 0, 0});
  try
  {
    // The operands agree on three derivatives but the target has two. The check must come before
    // any write: the sum would have made the value 1 + 1*2 = 3.
    r += a*b;
    ADD_FAILURE() << "no exception";
  }
  catch (const AssertionException& e)
  {
    EXPECT_NE(e.message().find("\"(int)N_ == Tree.size()\""), std::string::npos) << e.message();
  }
  EXPECT_EQ(r.size(), 2);
  EXPECT_EQ(r.value(), 1);
  EXPECT_EQ(r.deriv(0), 1);
  EXPECT_EQ(r.deriv(1), 2);
}

TEST(SurrealD, OperandWithoutDerivativesStillFormsItsTerm)
{
  const double inf = std::numeric_limits<double>::infinity();
  const SurrealD x = make(inf, {1, 0}), y = 2.0;
  SurrealD r;
  r += (x*y)*0.5;
  ASSERT_EQ(r.size(), 2);
  // The product rule adds inf*0 for the missing derivative of y, which is NaN. Skipping that term
  // would give 1*2*0.5 = 1 here and 0 below.
  EXPECT_TRUE(std::isnan(r.deriv(0)));
  EXPECT_TRUE(std::isnan(r.deriv(1)));
}

TEST(SurrealD, CopiesOwnTheirDerivatives)
{
  SurrealD a = make(1, {2, 3});
  SurrealD b(a);
  b.deriv(0) = 7;
  EXPECT_EQ(a.deriv(0), 2);
  SurrealD c;
  c = b;
  EXPECT_EQ(c.size(), 2);
  EXPECT_EQ(c.deriv(0), 7);
  // Assigning a plain number keeps the count of 2 and zeroes the derivatives.
  c = 4.0;
  EXPECT_EQ(c.size(), 2);
  EXPECT_EQ(c.value(), 4);
  EXPECT_EQ(c.deriv(1), 0);
}
