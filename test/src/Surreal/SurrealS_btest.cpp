// SurrealS: every operator and function against closed forms, the grouping of plain
// factors, square root at zero, signed zeros, and nested numbers (second derivatives).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Surreal/SurrealS.h"

using namespace VARN;

typedef SurrealS<2> S2;

namespace
{
S2 make(double v, double d0, double d1)
{
  S2 x;
  x.value() = v;
  x.deriv(0) = d0;
  x.deriv(1) = d1;
  return x;
}

// Compares with ==, so no tolerance is allowed, yet -0.0 passes for 0.0 and a NaN never matches.
// Tests that care about a zero's sign or a NaN therefore call signbit or isnan themselves.
void expectBits(const S2& x, double v, double d0, double d1, const std::string& what)
{
  EXPECT_EQ(x.value(), v) << what;
  EXPECT_EQ(x.deriv(0), d0) << what;
  EXPECT_EQ(x.deriv(1), d1) << what;
}
}

TEST(SurrealS, LayoutDerivativesThenValueAligned)
{
  // With 16-byte alignment, three doubles (24 bytes) are padded to 32 and seven (56 bytes) to 64.
  // SurrealS<1> is expected to take 32 as well, although its two doubles would fit in 16.
  EXPECT_EQ(sizeof(SurrealS<1>), 32u);
  EXPECT_EQ(sizeof(SurrealS<2>), 32u);
  EXPECT_EQ(sizeof(SurrealS<6>), 64u);
  EXPECT_EQ(alignof(SurrealS<3>), 16u);
  S2 x = make(1, 2, 3);
  // Reads the object as raw doubles: the derivatives come first and the value follows at index N,
  // here 2.
  const double* p = reinterpret_cast<const double*>(&x);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 3);
  EXPECT_EQ(p[2], 1);
}

TEST(SurrealS, OperatorsAgainstClosedForms)
{
  // x = 3 + (1, 2), y = 2 + (0.5, -1): every component below is exact.
  const S2 x = make(3, 1, 2), y = make(2, 0.5, -1);
  struct Case { const char* name; std::function<S2()> f; double v, d0, d1; };
  // The S2 around each expression makes the lambda return a finished number, whatever type the
  // operator yields. Cases that modify an operand work on a copy r, since x and y are shared by
  // reference. For x / y the first derivative is (1*2 - 3*0.5)/2^2 = 0.125. The last case reads r
  // while assigning to it: the derivatives must use the old value 3, giving 6 and 12; using the
  // new value 9 would give 18 and 36.
  const std::vector<Case> cases = {
    {"construct from c", [] { return S2(4.5); }, 4.5, 0, 0},
    {"assign from c", [] { S2 r = make(1, 1, 1); r = -2; return r; }, -2, 0, 0},
    {"x + y", [&] { return S2(x + y); }, 5, 1.5, 1},
    {"x - y", [&] { return S2(x - y); }, 1, 0.5, 3},
    {"-x", [&] { return S2(-x); }, -3, -1, -2},
    {"c - y", [&] { return S2(5 - y); }, 3, -0.5, 1},
    {"x + c", [&] { return S2(x + 0.5); }, 3.5, 1, 2},
    {"c + x", [&] { return S2(0.5 + x); }, 3.5, 1, 2},
    {"x - c", [&] { return S2(x - 1); }, 2, 1, 2},
    {"x += c", [&] { S2 r = x; r += 2; return r; }, 5, 1, 2},
    {"x -= c", [&] { S2 r = x; r -= 2; return r; }, 1, 1, 2},
    {"x += e", [&] { S2 r = x; r += y*x; return r; }, 9, 1 + (1.5 + 2), 2 + (-3 + 4)},
    {"x -= e", [&] { S2 r = x; r -= y; return r; }, 1, 0.5, 3},
    {"x * y", [&] { return S2(x*y); }, 6, 1*2 + 3*0.5, 2*2 + 3*-1},
    {"x * c", [&] { return S2(x*4); }, 12, 4, 8},
    {"c * x", [&] { return S2(0.25*x); }, 0.75, 0.25, 0.5},
    {"x *= y", [&] { S2 r = x; r *= y; return r; }, 6, 3.5, 1},
    {"x *= c", [&] { S2 r = x; r *= 2; return r; }, 6, 2, 4},
    {"x / y", [&] { return S2(x/y); }, 1.5, (1*2 - 3*0.5)*0.25, (2*2 - 3*-1)*0.25},
    {"x /= y", [&] { S2 r = x; r /= y; return r; }, 1.5, 0.125, 1.75},
    {"x / c", [&] { return S2(x/2); }, 1.5, 0.5, 1},
    {"1 / y", [&] { return S2(1/y); }, 0.5, 0.5*-0.25, -1*-0.25},
    {"c / y", [&] { return S2(3/y); }, 1.5, 0.5*-0.75, -1*-0.75},
    {"sqrt(x)", [] { return S2(sqrt(make(4, 1, -2))); }, 2, 0.25, -0.5},
    {"sin(x)", [&] { return S2(sin(x)); }, std::sin(3.0), 1*std::cos(3.0), 2*std::cos(3.0)},
    {"cos(x)", [&] { return S2(cos(x)); }, std::cos(3.0), 1*-std::sin(3.0), 2*-std::sin(3.0)},
    {"sin(x * c)", [&] { return S2(sin(x*0.5)); }, std::sin(1.5), 0.5*std::cos(1.5), 1*std::cos(1.5)},
    {"(x * y) * c", [&] { return S2((x*y)*2); }, 12, 7, 2},
    {"(x * y) * z", [&] { return S2((x*y)*y); }, 12, 3.5*2 + 6*0.5, 1*2 + 6*-1},
    {"x * x into x", [&] { S2 r = x; r = r*r; return r; }, 9, 6, 12},
  };
  for (const Case& c : cases)
    expectBits(c.f(), c.v, c.d0, c.d1, c.name);
}

TEST(SurrealS, PlainFactorsAreMultipliedFirst)
{
  // Value and derivatives share the magnitude 0.7, so one expected product, up to sign, serves all
  // three components.
  const S2 x = make(0.7, 0.7, -0.7);
  const double c = 3*0.1;
  // Guards the test itself: if both groupings rounded to the same double, the checks below could
  // not tell which one was used.
  ASSERT_NE(0.7*c, (0.7*3)*0.1);
  expectBits(S2((x*3)*0.1), 0.7*c, 0.7*c, -0.7*c, "(x*3)*0.1");
  expectBits(S2((3*x)*0.1), 0.7*c, 0.7*c, -0.7*c, "(3*x)*0.1");
  expectBits(S2(x*(3*0.1)), 0.7*c, 0.7*c, -0.7*c, "x*(3*0.1)");
  // IEEE multiplication commutes, so 0.1*3 is the same double as c; what matters is that the two
  // plain factors meet before 0.7 does.
  expectBits(S2(0.1*(x*3)), 0.7*(0.1*3), 0.7*(0.1*3), -0.7*(0.1*3), "0.1*(x*3)");
  // An integer factor is converted before it is multiplied.
  expectBits(S2((x*3)*0.1), S2((x*3.0)*0.1).value(), 0.7*c, -0.7*c, "integer factor");
}

TEST(SurrealS, StreamShowsValueThenDerivatives)
{
  std::ostringstream one;
  SurrealS<1> a = 1.5;
  a.deriv(0) = -2;
  one << a;
  EXPECT_EQ(one.str(), "(1.5;-2)");
  std::ostringstream two;
  two << make(0.25, 0, 3);
  EXPECT_EQ(two.str(), "(0.25;0,3)");
}

TEST(SurrealS, SquareRootEdges)
{
  // The chain rule factor 1/(2*sqrt(0)) is infinite, so plain arithmetic would give infinite
  // derivatives. The expected result at zero is a zero derivative instead.
  const S2 z = sqrt(make(0, 1, 2));
  expectBits(z, 0, 0, 0, "sqrt at 0");
  // A negative value raises nothing; the NaN of the root must reach every derivative too.
  const S2 n = sqrt(make(-1, 1, 2));
  EXPECT_TRUE(std::isnan(n.value()));
  EXPECT_TRUE(std::isnan(n.deriv(0)));
  EXPECT_TRUE(std::isnan(n.deriv(1)));
}

TEST(SurrealS, SignedZerosAndNonFiniteValues)
{
  S2 x = make(1, -0.0, 2);
  // Adding a constant must leave the derivatives alone: even adding +0.0 would turn the -0.0 into
  // +0.0.
  x += 3.0;
  EXPECT_TRUE(std::signbit(x.deriv(0)));
  EXPECT_EQ(x.value(), 4);

  // Division by a zero value follows IEEE arithmetic and raises nothing.
  const S2 q = make(1, 1, 0)/make(0, 1, 1);
  EXPECT_TRUE(std::isinf(q.value()));
  // Which result appears depends on how the quotient rule is arranged: (1*0 - 1*1)*inf is -inf,
  // while 1/0 - inf is NaN. Both are accepted.
  EXPECT_TRUE(std::isinf(q.deriv(0)) || std::isnan(q.deriv(0)));
}

TEST(SurrealS, NestedNumberCarriesTheSecondDerivative)
{
  typedef SurrealS<1> S1;
  typedef SurrealS<1, S1> SS1;
  // x = value (3, 1), derivative (1, 0): each pair is the value and derivative of the inner number.
  SS1 x;
  // Both levels are seeded for the same variable at 3: its first derivative 1 appears once in the
  // inner derivative and once in the outer one, and its second derivative is 0.
  x.value().value() = 3;
  x.value().deriv(0) = 1;
  x.deriv(0).value() = 1;
  x.deriv(0).deriv(0) = 0;

  const SS1 p = x*x;
  EXPECT_EQ(p.value().value(), 9);
  EXPECT_EQ(p.value().deriv(0), 6);
  EXPECT_EQ(p.deriv(0).value(), 6);
  // For x*x this is 2*(1*1 + 3*0) = 2, the second derivative. The first derivative 2*3 = 6 shows
  // up twice above, once from each level.
  EXPECT_EQ(p.deriv(0).deriv(0), 2);

  // Plain numbers scale every inner component.
  const SS1 s = x*2.0 + 1.0;
  // The factor 2 reaches all four components, but the added 1 changes the innermost value alone:
  // 3*2 + 1 = 7.
  EXPECT_EQ(s.value().value(), 7);
  EXPECT_EQ(s.value().deriv(0), 2);
  EXPECT_EQ(s.deriv(0).value(), 2);
  EXPECT_EQ(s.deriv(0).deriv(0), 0);

  // A plain number lands in the innermost value, and the derivatives at either level start at
  // zero.
  const SS1 c = 5.0;
  EXPECT_EQ(c.value().value(), 5);
  EXPECT_EQ(c.value().deriv(0), 0);
  EXPECT_EQ(c.deriv(0).value(), 0);
}
