// Static-size algebra over derivative numbers: the grouping of each product kernel
// entry step, SurrealD entries, dot and cross products and the tangential part a - v*s.
#include <gtest/gtest.h>

#include <cmath>

#include "Surreal/SurrealS.h"
#include "Surreal/SurrealD.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "AssertionMatcher.h"

using namespace VARN;
using namespace VARN::DLA;

// Checks values and derivatives when matrix entries, scales or vectors are derivative numbers. The
// expected results are largely written out in plain doubles with the grouping the kernel must use,
// and compared exactly, so regrouping a product can break a test even where the mathematics is
// unchanged. The kernel's plus accumulates, so results are set before each call. Later tests carry
// the same rules over to expressions, run-time derivative counts, dot and cross products, and
// nested blocks.
typedef SurrealS<1> S1;
typedef SurrealS<2> S2;
typedef SurrealS<6> S6;

namespace
{
// Derivative i is d*(i + 1), so make<2>(0.3, 0.7) has derivatives 0.7 and 1.4. Differing values
// reveal a mixed-up index.
template<int N>
SurrealS<N> make(double v, double d)
{
  SurrealS<N> x;
  x.value() = v;
  for (int i = 0; i < N; i++)
    x.deriv(i) = d*(i + 1);
  return x;
}
}

TEST(MatrixS_Surreal, NumberAndScaleAreMultipliedFirst)
{
  // Doubles: (0.1*0.1)*0.3; a derivative-number left entry: 0.1*(0.1*0.3).
  MatrixS<1, 1, double> a = 0.1, b = 0.1, r = 0;
  MatrixS_MatMul_Native<double, double, double, double>::plus(a, b, 0.3, r);
  EXPECT_EQ(r(0, 0), 0.0030000000000000005);

  MatrixS<1, 1, S1> as = make<1>(0.1, 1), rs = 0.0;
  MatrixS_MatMul_Native<S1, double, double, S1>::plus(as, b, 0.3, rs);
  EXPECT_EQ(rs(0, 0).value(), 0.003);
  // The derivative of the entry is 1, so what remains is the number times the scale, 0.1*0.3.
  EXPECT_EQ(rs(0, 0).deriv(0), 0.1*0.3);

  MatrixS<1, 1, S1> bs = make<1>(0.1, 1), rt = 0.0;
  MatrixS_MatMul_Native<double, S1, double, S1>::plus(a, bs, 0.3, rt);
  EXPECT_EQ(rt(0, 0).value(), 0.003);
}

TEST(MatrixS_Surreal, NumberProductIntoDerivativeNumberTouchesTheValueOnly)
{
  const MatrixS<2, 2, double> A = {{1, 2}, {3, 4}};
  const MatrixS<2, 1, double> x = {{1}, {1}};
  MatrixS<2, 1, S1> r;
  // A derivative of -0 is a probe: adding even +0 would turn it into +0, so the sign survives only
  // if the derivative is left alone.
  r(0, 0) = make<1>(1, -0.0);
  r(1, 0) = make<1>(0, 5);
  MatrixS_MatMul_Native<double, double, double, S1>::plus(A, x, 2.0, r);
  EXPECT_EQ(r(0, 0).value(), 7);
  EXPECT_TRUE(std::signbit(r(0, 0).deriv(0)));
  EXPECT_EQ(r(1, 0).value(), 14);
  EXPECT_EQ(r(1, 0).deriv(0), 5);
}

TEST(MatrixS_Surreal, EntryStepsByKind)
{
  const S2 a = make<2>(0.3, 0.7), b = make<2>(1.1, -0.9), s = make<2>(0.9, 0.2);

  // Two derivative numbers and a plain scale: product rule, then each part scaled.
  {
    MatrixS<1, 1, S2> ml = a, mr = b, r = 0.0;
    MatrixS_MatMul_Native<S2, S2, double, S2>::plus(ml, mr, 0.3, r);
    // Both product rule terms are summed before the scale is applied; scaling them separately
    // could round differently.
    for (int i = 0; i < 2; i++)
      EXPECT_EQ(r(0, 0).deriv(i), (a.deriv(i)*b.value() + a.value()*b.deriv(i))*0.3);
    EXPECT_EQ(r(0, 0).value(), (a.value()*b.value())*0.3);
  }
  // All derivative numbers: P = a*b, then Q = P*s by the product rule.
  {
    const S1 a1 = make<1>(0.3, 0.7), b1 = make<1>(1.1, -0.9), s1 = make<1>(0.9, 0.2);
    // A column times a row gives each result entry a single term, so starting from 0 the entry
    // shows one step of the kernel alone.
    MatrixS<2, 1, S1> ml;
    ml(0, 0) = a1;
    ml(1, 0) = b1;
    MatrixS<1, 2, S1> mr;
    mr(0, 0) = b1;
    mr(0, 1) = a1;
    MatrixS<2, 2, S1> r = 0.0;
    MatrixS_MatMul_Native<S1, S1, S1, S1>::plus(ml, mr, s1, r);
    const double Pv = a1.value()*b1.value();
    const double Pd = a1.deriv(0)*b1.value() + a1.value()*b1.deriv(0);
    EXPECT_EQ(r(0, 0).deriv(0), Pd*s1.value() + Pv*s1.deriv(0));
    EXPECT_EQ(r(0, 0).value(), Pv*s1.value());
  }
  // Two numbers and a derivative-number scale: c = a*b, each part of s times c.
  {
    MatrixS<2, 1, double> ml = {{0.1}, {0.2}};
    MatrixS<1, 2, double> mr = {{0.3, 0.7}};
    MatrixS<2, 2, S2> r = 0.0;
    MatrixS_MatMul_Native<double, double, S2, S2>::plus(ml, mr, s, r);
    // Entry (1, 1) takes the second value of each operand.
    const double c = 0.2*0.7;
    EXPECT_EQ(r(1, 1).value(), s.value()*c);
    EXPECT_EQ(r(1, 1).deriv(1), s.deriv(1)*c);
  }
  // A derivative number times an integer: converted, then multiplied by the scale first.
  {
    MatrixS<2, 2, S1> ml;
    // The zeros leave one contributing term, 0.7 times 3. The integer meets the scale first, and
    // 3*0.1 is rounded before 0.7 multiplies it.
    ml(0, 0) = make<1>(0.7, 0.7); ml(0, 1) = 0.0; ml(1, 0) = 0.0; ml(1, 1) = 0.0;
    MatrixS<2, 1, int> mr;
    mr(0, 0) = 3; mr(1, 0) = 0;
    MatrixS<2, 1, S1> r = 0.0;
    MatrixS_MatMul_Native<S1, int, double, S1>::plus(ml, mr, 0.1, r);
    EXPECT_EQ(r(0, 0).value(), 0.7*(3*0.1));
    EXPECT_EQ(r(0, 0).deriv(0), 0.7*(3*0.1));
  }
}

TEST(MatrixS_Surreal, ExpressionsOverDerivativeNumbers)
{
  MatrixS<2, 2, S1> A;
  A(0, 0) = make<1>(1, 1); A(0, 1) = make<1>(2, 0);
  A(1, 0) = make<1>(0, 0); A(1, 1) = make<1>(3, 1);
  const VectorS<2, double> x = {1, 2};
  // Row 0 gives 1*1 + 2*2 = 5 with derivative 1*1, and row 1 gives 3*2 = 6 with derivative 1*2.
  VectorS<2, S1> y = A*x;
  EXPECT_EQ(y[0].value(), 5);
  EXPECT_EQ(y[0].deriv(0), 1);
  EXPECT_EQ(y[1].value(), 6);
  EXPECT_EQ(y[1].deriv(0), 2);

  // Lists of derivative numbers copy values and derivatives.
  VectorS<3, S1> v = {make<1>(1, 2), make<1>(3, 4), make<1>(5, 6)};
  EXPECT_EQ(v[2].value(), 5);
  EXPECT_EQ(v[2].deriv(0), 6);
}

TEST(MatrixS_Surreal, SurrealDEntries)
{
  // The derivative count is set at run time, so resize has to come before the derivatives are
  // written.
  auto make3 = [](double v, double d) { SurrealD x = v; x.resize(3); for (int i = 0; i < 3; i++) x.deriv(i) = d; return x; };
  MatrixS<2, 2, SurrealD> A;
  // Entries made from plain numbers are mixed with entries that have three derivatives.
  A(0, 0) = make3(1, 1); A(0, 1) = 2.0; A(1, 0) = 0.0; A(1, 1) = make3(3, -1);
  MatrixS<2, 1, SurrealD> x;
  x(0, 0) = 1.0; x(1, 0) = make3(2, 0.5);
  MatrixS<2, 1, SurrealD> r;
  r(0, 0) = 0.0; r(1, 0) = 0.0;
  // The results start as plain numbers and take on the operands' count of 3. Row 0 has the
  // derivative 1*1 + 2*0.5 = 2, row 1 has -1*2 + 3*0.5 = -0.5.
  MatrixS_MatMul_Native<SurrealD, SurrealD, double, SurrealD>::plus(A, x, 1.0, r);
  ASSERT_EQ(r(0, 0).size(), 3);
  EXPECT_EQ(r(0, 0).value(), 5);
  EXPECT_EQ(std::as_const(r(0, 0)).deriv(0), 1 + 1);
  EXPECT_EQ(r(1, 0).value(), 6);
  EXPECT_EQ(std::as_const(r(1, 0)).deriv(2), -2 + 1.5);

  // A result with another count is refused.
  MatrixS<2, 1, SurrealD> bad;
  bad(0, 0) = make3(0, 0); bad(1, 0) = 0.0;
  SurrealD two = 0.0;
  two.resize(2);
  // Two derivatives now stand against the three of the product.
  bad(0, 0) = two;
  // The extra parentheses keep the commas of the template arguments from splitting the macro
  // argument.
  EXPECT_ASSERTION((MatrixS_MatMul_Native<SurrealD, SurrealD, double, SurrealD>::plus(A, x, 1.0, bad)),
                   "(int)N_ == Tree.size()");
}

TEST(MatrixS_Surreal, DotCrossAndTangentialPart)
{
  VectorS<3, S6> a, b;
  for (int k = 0; k < 3; k++)
  {
    a[k] = make<6>(0.1*(k + 1), 0.3);
    b[k] = make<6>(1.0 - 0.2*k, -0.7);
  }
  const S6 d = dot(a, b);
  S6 e = 0.0;
  for (int k = 0; k < 3; k++)
    e += a[k]*b[k];
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(d.deriv(i), e.deriv(i));
  EXPECT_EQ(d.value(), e.value());

  const VectorS<3, double> n = {0.6, 0.0, 0.8};
  const S6 dn = dot(a, n), nd = dot(n, a);
  // The sum starts at 0 and adds the terms from left to right; the middle term is kept although
  // its factor is 0.
  EXPECT_EQ(dn.value(), ((0 + a[0].value()*0.6) + a[1].value()*0.0) + a[2].value()*0.8);
  EXPECT_EQ(nd.deriv(3), dn.deriv(3));

  // Products of value -0 sum to +0.
  VectorS<3, S6> z;
  for (int k = 0; k < 3; k++)
    z[k] = make<6>(-0.0, 1);
  const VectorS<3, double> one = {1, 1, 1};
  // Starting from +0 makes the difference: 0 + -0 is +0, whereas a sum begun with the first
  // product would stay -0.
  EXPECT_FALSE(std::signbit(dot(z, one).value()));

  // Each component subtracts two equal products, such as a[1]*a[2] and a[2]*a[1], so values and
  // derivatives cancel exactly.
  const VectorS<3, S6> c = cross(a, a);
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(c[k].value(), 0);
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(c[k].deriv(i), 0);
  }
  const VectorS<3, S6> cab = cross(a, b);
  EXPECT_EQ(cab[0].value(), a[1].value()*b[2].value() - a[2].value()*b[1].value());
  EXPECT_EQ(cab[2].deriv(5), (a[0].deriv(5)*b[1].value() + a[0].value()*b[1].deriv(5))
                           - (a[1].deriv(5)*b[0].value() + a[1].value()*b[0].deriv(5)));

  // a - v*s: r.v = a.v - v*s.v and r.d = a.d - s.d*v, in one pass.
  const S6 s = make<6>(0.35, 0.45);
  // The factor s need not be dot(a, n); an arbitrary one tests the formula itself. Where n is 0,
  // in component 1, t equals a.
  const VectorS<3, S6> t = a - n*s;
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(t[k].value(), a[k].value() - n[k]*s.value());
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(t[k].deriv(i), a[k].deriv(i) - s.deriv(i)*n[k]);
  }
}

TEST(MatrixS_Surreal, BlockEntriesOfDerivativeNumbers)
{
  typedef MatrixS<2, 2, S2> B;
  MatrixS<1, 1, B> A;
  A(0, 0)(0, 0) = make<2>(1, 1); A(0, 0)(0, 1) = make<2>(2, 0);
  A(0, 0)(1, 0) = make<2>(0, 0); A(0, 0)(1, 1) = make<2>(1, 0.5);
  MatrixS<1, 1, VectorS<2, double> > x;
  x(0, 0) = {1, 2};
  MatrixS<1, 1, VectorS<2, S2> > r;
  // Clears the value and derivatives of both entries, as the kernel adds to them.
  r(0, 0) = S2(0.0);
  // Row 0 of the block gives 2*(1*1 + 2*2) = 10. Only its first entry has derivatives, 1 and 2, so
  // derivative 1 is 2*(2*1) = 4.
  MatrixS_MatMul_Native<B, VectorS<2, double>, double, VectorS<2, S2> >::plus(A, x, 2.0, r);
  EXPECT_EQ(r(0, 0)[0].value(), 10);
  EXPECT_EQ(r(0, 0)[0].deriv(1), 2*(2*1));
  EXPECT_EQ(r(0, 0)[1].value(), 4);
  EXPECT_EQ(r(0, 0)[1].deriv(0), 2*(0.5*2));
}
