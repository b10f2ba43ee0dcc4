// The pentatope Lagrange bases: the factory, getters and static pointers; the constants
// and node order of orders 1 to 5; values, first derivatives and Hessians against
// reference values and finite differences; the length checks, the enumeration step, the
// node queries and the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

typedef BasisFunctionSpacetimeBase<Pentatope> Base;
template<int P> using Lag = BasisFunctionSpacetime<Pentatope, Lagrange, P>;

// The default for evaluate(). FaceSignsChangeNothing shows that other signs give identical numbers
// for these bases.
const Int5 plusSigns = {{1, 1, 1, 1, 1}};

// The order-5 class has no instance in the system; the tests make their own.
const Base* basisOfOrder(int order)
{
  // A function-local static is built on the first call with any order and lives until the program
  // ends, so the returned pointer stays valid and is the same on every call. Order 5 must bypass
  // the factory, which refuses it.
  static const Lag<5> order5;
  return order == 5 ? static_cast<const Base*>(&order5) : Base::getBasisFunction(order, BasisFunctionCategory_Lagrange);
}

struct Counts { int order, nBasis, node, edge, area, face, cell; };
// The rows are filled by position, so their columns must follow the field order of Counts. The
// last five columns add up to nBasis, as in 5 + 30 + 30 + 5 + 0 = 70. Each row also becomes a
// parameter of the PentatopeBasis tests, so basisOfOrder() must be able to supply its order.
const Counts counts[] = {
  {1, 5, 5, 0, 0, 0, 0},
  {2, 15, 5, 10, 0, 0, 0},
  {3, 35, 5, 20, 10, 0, 0},
  {4, 70, 5, 30, 30, 5, 0},
  {5, 126, 5, 40, 60, 20, 1},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Counts. Failures then name the order instead of printing raw bytes.
void PrintTo(const Counts& c, std::ostream* out) { *out << "order " << c.order; }

// Everything a basis yields at one point, with the function number as the inner index. d is
// indexed by coordinate in the order s, t, u, v, and h by hessianSlot().
struct Eval
{
  std::vector<Real> phi;
  std::vector<Real> d[4];
  std::vector<Real> h[10];
};

Eval evaluate(const Base* b, const Real* x, const Int5& signs = plusSigns)
{
  // The arrays get exactly n entries because the value and derivative calls check the length they
  // are given. The Hessian call takes no length, so correct sizing here is all that protects its
  // ten arrays.
  const int n = b->nBasis();
  Eval e;
  e.phi.assign(n, 0);
  for (auto& v : e.d) v.assign(n, 0);
  for (auto& v : e.h) v.assign(n, 0);
  b->evalBasis(x[0], x[1], x[2], x[3], signs, e.phi.data(), n);
  b->evalBasisDerivative(x[0], x[1], x[2], x[3], signs, e.d[0].data(), e.d[1].data(), e.d[2].data(), e.d[3].data(), n);
  b->evalBasisHessianDerivative(x[0], x[1], x[2], x[3], signs,
                                e.h[0].data(), e.h[1].data(), e.h[2].data(), e.h[3].data(), e.h[4].data(),
                                e.h[5].data(), e.h[6].data(), e.h[7].data(), e.h[8].data(), e.h[9].data());
  return e;
}

// Index of the Hessian array of the pair (a, b) in the order ss, st, tt, su, tu, uu, ...
int hessianSlot(int a, int b)
{
  // The Hessian is symmetric, so the pair is ordered with the larger index first, and row a of the
  // lower triangle begins at a(a+1)/2. The pair (0, 3) becomes (3, 0) and gives slot 6, which is
  // sv; (3, 3) gives the last slot, 9.
  if (a < b) std::swap(a, b);
  return a*(a + 1)/2 + b;
}

// Points inside, on the boundary of and outside the reference pentatope.
const Real points[][4] = {
  {0.1, 0.2, 0.15, 0.3}, {0.0, 0.0, 0.0, 0.0}, {0.25, 0.25, 0.25, 0.25},
  {0.7, 0.05, 0.1, 0.02}, {-0.2, 0.4, 0.9, 0.3}, {1.2, -0.1, 0.05, 0.6},
};

// Multi-indices written as digit strings, in node order.
std::vector<std::string> digitIndices(const Base* b)
{
  std::vector<double> s, t, u, v;
  b->coordinates(s, t, u, v);
  std::vector<std::string> out;
  const int P = b->order();
  for (std::size_t i = 0; i < s.size(); i++)
  {
    // Rounding instead of truncating keeps a product just below an integer from losing one. The
    // last digit is what remains of the order, the weight of the vertex at the origin: in order 3
    // the node s = 2/3 with t = u = v = 0 becomes 20001. One character per entry works for orders
    // up to 9.
    const int is = static_cast<int>(std::lround(s[i]*P)), it = static_cast<int>(std::lround(t[i]*P));
    const int iu = static_cast<int>(std::lround(u[i]*P)), iv = static_cast<int>(std::lround(v[i]*P));
    out.push_back(std::to_string(is) + std::to_string(it) + std::to_string(iu) + std::to_string(iv) +
                  std::to_string(P - is - it - iu - iv));
  }
  return out;
}

std::vector<std::string> split(const std::string& text)
{
  // Words are separated by whitespace, so the long lists below can be spread over adjacent
  // literals as long as each piece but the last ends in a space. Without it two indices would fuse
  // into one word.
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// Each test of this fixture runs once per row of counts and takes its basis from the order in that
// row.
class PentatopeBasis : public testing::TestWithParam<Counts>
{
protected:
  const Base* basis() const { return basisOfOrder(GetParam().order); }
};

} // namespace

TEST(PentatopeFactory, GetterPointerAndFactoryAgree)
{
  const Base* const pointers[] = {Base::LagrangeP1, Base::LagrangeP2, Base::LagrangeP3, Base::LagrangeP4};
  const Base* const getters[] = {Lag<1>::singleton(), Lag<2>::singleton(), Lag<3>::singleton(), Lag<4>::singleton()};
  for (int p = 1; p <= 4; p++)
  {
    // The comparisons are of addresses, not of contents: the factory, the singleton and the static
    // pointer must all lead to one object per order, also on a repeated call.
    const Base* b = Base::getBasisFunction(p, BasisFunctionCategory_Lagrange);
    EXPECT_EQ(b, getters[p - 1]);
    EXPECT_EQ(b, pointers[p - 1]);
    EXPECT_EQ(Base::getBasisFunction(p, BasisFunctionCategory_Lagrange), b);
    EXPECT_EQ(b->order(), p);
  }
}

TEST(PentatopeFactory, RefusesOtherOrdersAndFamilies)
{
  const std::string lagrange =
    "Developer Error!!!\nError in BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction: unexpected Lagrange order = ";
  // Order 5 is in the list although its class exists and can be instantiated directly, as
  // basisOfOrder() does.
  for (int order : {5, 0, -1, 7})
    EXPECT_VARN_TEXT(Base::getBasisFunction(order, BasisFunctionCategory_Lagrange), DeveloperException,
                     lagrange + std::to_string(order) + "\n");

  const std::string category =
    "Developer Error!!!\nError in BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction: unexpected basis function category = ";
  const BasisFunctionCategory others[] = {BasisFunctionCategory_Legendre, BasisFunctionCategory_Bernstein,
                                          BasisFunctionCategory_RBS, BasisFunctionCategory_Hierarchical,
                                          BasisFunctionCategory_None};
  // Order 9 is invalid for every family, yet the expected text names the category, so the category
  // has to be judged before the order. It is printed as its integer value.
  for (BasisFunctionCategory c : others)
    for (int order : {1, 2, 9})
      EXPECT_VARN_TEXT(Base::getBasisFunction(order, c), DeveloperException,
                       category + std::to_string(static_cast<int>(c)) + "\n");
}

TEST_P(PentatopeBasis, ConstantsAndEntityCountsOfTheNodes)
{
  const Counts& c = GetParam();
  const Base* b = basis();
  EXPECT_EQ(b->order(), c.order);
  EXPECT_EQ(b->nBasis(), c.nBasis);
  EXPECT_EQ(b->category(), BasisFunctionCategory_Lagrange);
  EXPECT_EQ(b->nBasisNode(), c.node);
  EXPECT_EQ(b->nBasisEdge(), c.edge);
  EXPECT_EQ(b->nBasisArea(), c.area);
  EXPECT_EQ(b->nBasisFace(), c.face);
  EXPECT_EQ(b->nBasisCell(), c.cell);

  // Count the nodes by the number of barycentric entries that are not zero.
  int byEntity[6] = {0, 0, 0, 0, 0, 0};
  std::vector<std::string> indices = digitIndices(b);
  // An assertion that stops the test, since counting entities means nothing when the number of
  // nodes is wrong.
  ASSERT_EQ(static_cast<int>(indices.size()), c.nBasis);
  for (const std::string& index : indices)
  {
    // The number of vertices with a nonzero weight tells which entity a node lies in: one for a
    // vertex, two for an edge, up to five for the interior. In order 4, 21100 has three and counts
    // as an area node. Slot 0 of byEntity stays empty, as the entries sum to the order and cannot
    // all be zero.
    int nonzero = 0;
    for (char digit : index) nonzero += digit != '0';
    byEntity[nonzero]++;
  }
  EXPECT_EQ(byEntity[1], c.node);
  EXPECT_EQ(byEntity[2], c.edge);
  EXPECT_EQ(byEntity[3], c.area);
  EXPECT_EQ(byEntity[4], c.face);
  EXPECT_EQ(byEntity[5], c.cell);
}

TEST_P(PentatopeBasis, NodesAreVerticesThenDecreasingLexicographicOrder)
{
  const Base* b = basis();
  const int P = b->order();
  const std::vector<std::string> indices = digitIndices(b);
  const std::string p = std::to_string(P);
  // The vertex at the origin comes first, with the whole weight in the last digit, followed by the
  // vertices on the s, t, u and v axes.
  EXPECT_EQ(indices[0], "0000" + p);
  EXPECT_EQ(indices[1], p + "0000");
  EXPECT_EQ(indices[2], "0" + p + "000");
  EXPECT_EQ(indices[3], "00" + p + "00");
  EXPECT_EQ(indices[4], "000" + p + "0");
  // The first comparison is between nodes 5 and 6, because the vertices are outside the descending
  // sequence. All strings have the same length, so comparing text is comparing the multi-indices.
  // The strict inequality also rules out duplicates from node 5 on. Order 1 has five nodes and
  // skips the loop.
  for (std::size_t i = 6; i < indices.size(); i++)
    EXPECT_GT(indices[i - 1], indices[i]) << "node " << i;

  // Every coordinate is the integer divided by the order.
  std::vector<double> s, t, u, v;
  b->coordinates(s, t, u, v);
  for (std::size_t i = 0; i < s.size(); i++)
  {
    // This is exact equality, so the coordinate must be the very double that the division yields,
    // not one accumulated in steps.
    EXPECT_EQ(s[i], static_cast<double>(indices[i][0] - '0')/P);
    EXPECT_EQ(v[i], static_cast<double>(indices[i][3] - '0')/P);
  }
}

TEST(PentatopeNodes, OrdersTwoToFiveAsListed)
{
  EXPECT_EQ(digitIndices(basisOfOrder(2)),
            split("00002 20000 02000 00200 00020 11000 10100 10010 10001 01100 01010 01001 00110 00101 00011"));
  EXPECT_EQ(digitIndices(basisOfOrder(3)),
            split("00003 30000 03000 00300 00030 21000 20100 20010 20001 12000 11100 11010 11001 10200 10110 "
                  "10101 10020 10011 10002 02100 02010 02001 01200 01110 01101 01020 01011 01002 00210 00201 "
                  "00120 00111 00102 00021 00012"));
  EXPECT_EQ(digitIndices(basisOfOrder(4)),
            split("00004 40000 04000 00400 00040 31000 30100 30010 30001 22000 21100 21010 21001 20200 20110 "
                  "20101 20020 20011 20002 13000 12100 12010 12001 11200 11110 11101 11020 11011 11002 10300 "
                  "10210 10201 10120 10111 10102 10030 10021 10012 10003 03100 03010 03001 02200 02110 02101 "
                  "02020 02011 02002 01300 01210 01201 01120 01111 01102 01030 01021 01012 01003 00310 00301 "
                  "00220 00211 00202 00130 00121 00112 00103 00031 00022 00013"));
  EXPECT_EQ(digitIndices(basisOfOrder(5)),
            split("00005 50000 05000 00500 00050 41000 40100 40010 40001 32000 31100 31010 31001 30200 30110 "
                  "30101 30020 30011 30002 23000 22100 22010 22001 21200 21110 21101 21020 21011 21002 20300 "
                  "20210 20201 20120 20111 20102 20030 20021 20012 20003 14000 13100 13010 13001 12200 12110 "
                  "12101 12020 12011 12002 11300 11210 11201 11120 11111 11102 11030 11021 11012 11003 10400 "
                  "10310 10301 10220 10211 10202 10130 10121 10112 10103 10040 10031 10022 10013 10004 04100 "
                  "04010 04001 03200 03110 03101 03020 03011 03002 02300 02210 02201 02120 02111 02102 02030 "
                  "02021 02012 02003 01400 01310 01301 01220 01211 01202 01130 01121 01112 01103 01040 01031 "
                  "01022 01013 01004 00410 00401 00320 00311 00302 00230 00221 00212 00203 00140 00131 00122 "
                  "00113 00104 00041 00032 00023 00014"));

  // Order 3: node 10 lies inside an area, every coordinate the double nearest to 1/3.
  std::vector<double> s, t, u, v;
  getLagrangeNodes_Pentatope(3, s, t, u, v);
  EXPECT_EQ(s[10], 1.0/3);
  EXPECT_EQ(t[10], 1.0/3);
  EXPECT_EQ(u[10], 1.0/3);
  EXPECT_EQ(v[10], 0.0);
  // Node 34 is the last one, 00012: one third of the weight is on the v vertex and two thirds are
  // at the origin.
  EXPECT_EQ(s[34], 0.0);
  EXPECT_EQ(v[34], 1.0/3);
  // Node 5 is 21000, hence s = 2/3. The quotient and the decimal literal on the next line are the
  // same double.
  EXPECT_EQ(s[5], 2.0/3);
  EXPECT_EQ(s[5], 0.6666666666666666);
}

TEST_P(PentatopeBasis, KroneckerAtNodesAndPartitionOfUnity)
{
  const Base* b = basis();
  const int n = b->nBasis();
  std::vector<double> s, t, u, v;
  b->coordinates(s, t, u, v);
  // Orders 1 to 4 meet the nodes exactly; order 5 to within rounding.
  const Real tol = b->order() == 5 ? 1e-15 : 0.0;
  for (int j = 0; j < n; j++)
  {
    // Column j of this check evaluates all functions at node j. With a tolerance of zero,
    // EXPECT_NEAR demands equality.
    const Real x[4] = {s[j], t[j], u[j], v[j]};
    const Eval e = evaluate(b, x);
    for (int i = 0; i < n; i++)
      EXPECT_NEAR(e.phi[i], i == j ? 1.0 : 0.0, tol) << "function " << i << " at node " << j;
  }
  for (const auto& x : points)
  {
    const Eval e = evaluate(b, x);
    Real sum = 0, dsum[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; i++)
    {
      // The functions add up to the constant 1, so their first derivatives add up to 0 in each
      // direction. As this is an identity of polynomials, it holds at the points outside the
      // pentatope too.
      sum += e.phi[i];
      for (int k = 0; k < 4; k++) dsum[k] += e.d[k][i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-13);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(dsum[k], 0.0, 1e-11);
  }
}

TEST_P(PentatopeBasis, DerivativesAgreeWithFiniteDifferences)
{
  const Base* b = basis();
  const int n = b->nBasis();
  const Real h = 1e-3;
  for (const auto& x : points)
  {
    const Eval exact = evaluate(b, x);
    for (int k = 0; k < 4; k++)
    {
      Real xp[4], xm[4], xpp[4], xmm[4];
      // All four stencil points start again from x for each k, so that they differ from it in
      // coordinate k alone.
      for (int j = 0; j < 4; j++) xp[j] = xm[j] = xpp[j] = xmm[j] = x[j];
      xp[k] += h; xm[k] -= h; xpp[k] += 2*h; xmm[k] -= 2*h;
      const Eval p1 = evaluate(b, xp), m1 = evaluate(b, xm), p2 = evaluate(b, xpp), m2 = evaluate(b, xmm);
      for (int i = 0; i < n; i++)
      {
        // The five-point central difference, whose error falls with the fourth power of h and
        // which is exact, apart from rounding, for polynomials up to degree 4. For f(x) = x at 0
        // it gives (-2h + 8h + 8h - 2h)/(12h) = 1. The tolerance is absolute for small derivatives
        // and relative for those above 1.
        const Real fd = (m2.phi[i] - 8*m1.phi[i] + 8*p1.phi[i] - p2.phi[i])/(12*h);
        EXPECT_NEAR(exact.d[k][i], fd, 1e-6*std::max(1.0, std::fabs(fd))) << "d/dx" << k << " function " << i;
        for (int a = 0; a < 4; a++)
        {
          // Second derivatives come from differencing the analytic first derivatives, which the
          // check above compares with the values. Since a and k both run over all four
          // coordinates, each mixed derivative is reached from both sides, for example st as the
          // t-difference of d/ds and as the s-difference of d/dt.
          const Real fdh = (m2.d[a][i] - 8*m1.d[a][i] + 8*p1.d[a][i] - p2.d[a][i])/(12*h);
          EXPECT_NEAR(exact.h[hessianSlot(a, k)][i], fdh, 1e-5*std::max(1.0, std::fabs(fdh)))
            << "d2/dx" << a << "dx" << k << " function " << i;
        }
      }
    }
  }
}

TEST_P(PentatopeBasis, FaceSignsChangeNothing)
{
  const Base* b = basis();
  const Int5 mixed = {{1, -1, 1, -1, 1}};
  const Int5 negative = {{-1, -1, -1, -1, -1}};
  for (const auto& x : points)
  {
    const Eval e = evaluate(b, x);
    for (const Int5& signs : {mixed, negative})
    {
      const Eval f = evaluate(b, x, signs);
      // Whole vectors are compared without a tolerance, so even a change of rounding that depended
      // on the signs would fail.
      EXPECT_EQ(e.phi, f.phi);
      for (int k = 0; k < 4; k++) EXPECT_EQ(e.d[k], f.d[k]);
      for (int k = 0; k < 10; k++) EXPECT_EQ(e.h[k], f.h[k]);
    }
  }
}

TEST_P(PentatopeBasis, WrongLengthRaisesAndWritesNothing)
{
  const Base* b = basis();
  const int n = b->nBasis();
  const std::string text = "Developer Error!!!\nAssertion \"nphi==nBasis()\" failed ";
  for (int nphi : {n - 1, n + 1})
  {
    // The buffers have n + 1 entries, so they are large enough even for the longer of the two
    // wrong lengths. The value 42 shows whether anything was written before the check raised. The
    // Hessian call has no length argument and so has no part here.
    std::vector<Real> a(n + 1, 42.0), c(n + 1, 42.0), d(n + 1, 42.0), e(n + 1, 42.0);
    EXPECT_VARN_TEXT(b->evalBasis(0.1, 0.2, 0.3, 0.1, plusSigns, a.data(), nphi), AssertionException, text);
    EXPECT_VARN_TEXT(b->evalBasisDerivative(0.1, 0.2, 0.3, 0.1, plusSigns, a.data(), c.data(), d.data(), e.data(), nphi),
                     AssertionException, text);
    for (const auto* vec : {&a, &c, &d, &e})
      for (Real value : *vec)
        EXPECT_EQ(value, 42.0);
  }
}

TEST(PentatopeValues, OrderOneIsTheBarycentricCoordinates)
{
  const Real x[4] = {0.1, 0.2, 0.3, 0.15};
  const Eval e = evaluate(Base::LagrangeP1, x);
  // The expected first value is summed in the order s, t, u, v and then subtracted from 1. The
  // comparison is exact, and another grouping could differ in the last bit.
  EXPECT_EQ(e.phi, (std::vector<Real>{1 - (0.1 + 0.2 + 0.3 + 0.15), 0.1, 0.2, 0.3, 0.15}));
  EXPECT_EQ(e.d[0], (std::vector<Real>{-1, 1, 0, 0, 0}));
  EXPECT_EQ(e.d[1], (std::vector<Real>{-1, 0, 1, 0, 0}));
  EXPECT_EQ(e.d[2], (std::vector<Real>{-1, 0, 0, 1, 0}));
  EXPECT_EQ(e.d[3], (std::vector<Real>{-1, 0, 0, 0, 1}));
  for (int k = 0; k < 10; k++)
    EXPECT_EQ(e.h[k], std::vector<Real>(5, 0.0));
}

TEST(PentatopeValues, OrderTwoSampleValuesAndHessians)
{
  const Real x[4] = {0.25, 0, 0, 0};
  const Eval e = evaluate(Base::LagrangeP2, x);
  for (int i = 0; i < 15; i++)
  {
    // Here s = 0.25 and the origin's weight w is 0.75. Function 0 is w(2w - 1) = 0.375, function 1
    // is s(2s - 1) = -0.125 and function 8, on the edge between the two vertices, is 4sw = 0.75.
    // They add up to 1, and all the numbers are exact in binary.
    const Real expected = i == 0 ? 0.375 : i == 1 ? -0.125 : i == 8 ? 0.75 : 0.0;
    EXPECT_EQ(e.phi[i], expected) << "function " << i;
  }
  for (int k = 0; k < 10; k++)
  {
    // With w = 1 - s - t - u - v, w(2w - 1) has the second derivative 4 for every pair of
    // coordinates, while s(2s - 1) depends on s alone and contributes just to ss.
    EXPECT_EQ(e.h[k][0], 4.0) << "second derivative " << k;
    EXPECT_EQ(e.h[k][1], k == 0 ? 4.0 : 0.0) << "second derivative " << k;
    // 4 s w: ss -8; st, su, sv -4; the others 0.
    const Real function8 = k == 0 ? -8.0 : (k == 1 || k == 3 || k == 6) ? -4.0 : 0.0;
    EXPECT_EQ(e.h[k][8], function8) << "second derivative " << k;
  }
}

TEST(PentatopeEnumeration, StepsAndItsLengthCheck)
{
  const Lag<1>& b = *Lag<1>::singleton();
  const std::string text = "Developer Error!!!\nAssertion \"x.size()==N_\" failed ";
  // One entry too few and one too many. The step must raise before it touches either the flag or
  // the index.
  for (std::size_t size : {4u, 6u})
  {
    std::vector<int> x(size, 0);
    bool more = false;
    EXPECT_VARN_TEXT(b.next(more, x), AssertionException, text);
    EXPECT_FALSE(more);
    EXPECT_EQ(x, std::vector<int>(size, 0));
  }

  std::vector<int> x(5, 0);
  bool more = false;
  std::vector<std::vector<int>> seen;
  do
  {
    // The enumeration starts from more = false and a zero index, and the first call already yields
    // a valid index. The last index arrives together with more = false, so it has to be recorded
    // before the flag is tested; a plain while loop would visit nothing.
    b.next(more, x);
    seen.push_back(x);
  }
  while (more);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                                  {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}));

  // Every order visits exactly nBasis indices.
  const Lag<4>& b4 = *Lag<4>::singleton();
  // The index still holds the last one of the order 1 run, so it is cleared before order 4 begins.
  x.assign(5, 0);
  more = false;
  int visited = 0;
  do { b4.next(more, x); visited++; } while (more);
  EXPECT_EQ(visited, 70);
}

TEST(PentatopeNodes, QueriesReplaceContentAndRefuseOtherOrders)
{
  // The starting sizes are smaller than, larger than and, for u, zero against the 15 nodes of
  // order 2, so both growing and shrinking are covered.
  std::vector<double> s(3, 7.0), t(100, 7.0), u, v(1, 7.0);
  getLagrangeNodes_Pentatope(2, s, t, u, v);
  for (const auto* vec : {&s, &t, &u, &v})
    EXPECT_EQ(vec->size(), 15u);
  // Node 8 is 10001, halfway from the origin to the s vertex; node 5 is 11000, halfway between the
  // s and t vertices.
  EXPECT_EQ(s[8], 0.5);
  EXPECT_EQ(t[8], 0.0);
  EXPECT_EQ(s[5], 0.5);
  EXPECT_EQ(t[5], 0.5);

  std::vector<DLA::VectorS<4, Real>> nodes(40);
  getLagrangeNodes_Pentatope(2, nodes);
  ASSERT_EQ(nodes.size(), 15u);
  for (int i = 0; i < 15; i++)
  {
    EXPECT_EQ(nodes[i][0], s[i]);
    EXPECT_EQ(nodes[i][1], t[i]);
    EXPECT_EQ(nodes[i][2], u[i]);
    EXPECT_EQ(nodes[i][3], v[i]);
  }

  // The free functions stop at order 4, although the order 5 basis lists its nodes through
  // coordinates(). The refusal must come before any resizing, so the old sizes and contents
  // survive.
  for (int order : {5, 0, -2})
  {
    std::vector<double> a(2, 3.0), b, c, d;
    EXPECT_VARN_TEXT(getLagrangeNodes_Pentatope(order, a, b, c, d), DeveloperException,
                     "Developer Error!!!\ngetLagrangeNodes_Pentatope - Unsupported order = " + std::to_string(order) + ".");
    EXPECT_EQ(a, std::vector<double>(2, 3.0));
    // This local vector hides the array of sample points with the same name.
    std::vector<DLA::VectorS<4, Real>> points(3);
    points[0][0] = 9;
    EXPECT_VARN_TEXT(getLagrangeNodes_Pentatope(order, points), DeveloperException,
                     "Developer Error!!!\ngetLagrangeNodes_Pentatope - Unsupported order = " + std::to_string(order) + ".");
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0][0], 9.0);
  }
}

TEST(PentatopeDump, OneLineWithoutAreaOrFaceCounts)
{
  std::ostringstream out;
  // The first argument is the number of spaces in front of the line, none here and two in the next
  // call.
  Base::LagrangeP3->dump(0, out);
  Base::LagrangeP3->dump(2, out);
  // The counts printed do not add up to 35, because the ten area functions of order 3 have no
  // entry in the line.
  const std::string line = "BasisFunctionSpacetime<...>: order = 3  nBasis = 35  nBasisNode = 5  nBasisEdge = 20  nBasisCell = 0\n";
  EXPECT_EQ(out.str(), line + "  " + line);
}

// Creates one run of every PentatopeBasis test per row of counts; without it none of them would be
// executed.
INSTANTIATE_TEST_SUITE_P(Orders, PentatopeBasis, testing::ValuesIn(counts));
