// The tetrahedron and hexahedron bases: the factories' refusals, the dump lines, the
// reference values of each family, and the Lagrange node tables with their queries.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

typedef BasisFunctionVolumeBase<Tet> TetBase;
typedef BasisFunctionVolumeBase<Hex> HexBase;

// One sign per face, four for the tetrahedron and six for the hexahedron. Every evaluation in
// these tests passes these all-positive sets, so no result here depends on a face with another
// sign.
const Int4 tetSigns = {{1, 1, 1, 1}};
const Int6 hexSigns = {{1, 1, 1, 1, 1, 1}};

// Sizes the array from the basis itself and passes the same count as the last argument, so the
// length the callee is told matches the storage. Entry i of the result is function i in the
// basis's own numbering, which is what the tables below are indexed by.
std::vector<Real> values(const TetBase* b, Real s, Real t, Real u)
{
  std::vector<Real> phi(b->nBasis());
  b->evalBasis(s, t, u, tetSigns, phi.data(), b->nBasis());
  return phi;
}

std::vector<Real> values(const HexBase* b, Real s, Real t, Real u)
{
  std::vector<Real> phi(b->nBasis());
  b->evalBasis(s, t, u, hexSigns, phi.data(), b->nBasis());
  return phi;
}

// phis, phit, phiu.
std::vector<std::vector<Real>> firsts(const TetBase* b, Real s, Real t, Real u)
{
  const int n = b->nBasis();
  // Three separate arrays, one per reference direction, because the basis writes through three
  // pointers. d[0] holds the s derivatives, and d[k][i] belongs to function i.
  std::vector<std::vector<Real>> d(3, std::vector<Real>(n));
  b->evalBasisDerivative(s, t, u, tetSigns, d[0].data(), d[1].data(), d[2].data(), n);
  return d;
}

std::vector<std::vector<Real>> firsts(const HexBase* b, Real s, Real t, Real u)
{
  const int n = b->nBasis();
  std::vector<std::vector<Real>> d(3, std::vector<Real>(n));
  b->evalBasisDerivative(s, t, u, hexSigns, d[0].data(), d[1].data(), d[2].data(), n);
  return d;
}

// phiss, phist, phitt, phisu, phitu, phiuu.
template<class Base, class Signs>
std::vector<std::vector<Real>> seconds(const Base* b, const Signs& signs, Real s, Real t, Real u)
{
  const int n = b->nBasis();
  // The six arrays follow the lower triangle of the symmetric Hessian row by row. Pure second
  // derivatives therefore sit at 0, 2 and 5 and mixed ones at 1 (st), 3 (su) and 4 (tu); the
  // expected tables and the k tests below rely on that order.
  std::vector<std::vector<Real>> d(6, std::vector<Real>(n));
  b->evalBasisHessianDerivative(s, t, u, signs, d[0].data(), d[1].data(), d[2].data(),
                                d[3].data(), d[4].data(), d[5].data(), n);
  return d;
}

// The prefix has to be there because developerText returns the message from "Developer Error!!!\n"
// onward, and the comparison covers that whole remainder.
std::string developer(const std::string& text) { return "Developer Error!!!\n" + text; }
// The blank after "failed" belongs to the text: the comparison is exact up to the last character,
// so dropping it would make a matching assertion fail the test.
std::string assertion(const std::string& condition)
{ return "Developer Error!!!\nAssertion \"" + condition + "\" failed "; }

// One request the factory must turn down. The order serves twice, as the argument of the call and
// as the number expected in the message.
struct Refusal
{
  BasisFunctionCategory category;
  int order;
  const char* text;   // with Tet or Hex in place of %s, the value in place of %d
};

// Fills the first %s and then the first %d. Both marks must be present, since find would otherwise
// return npos and replace would throw std::out_of_range. With leg, "Tet" and 5 the text ends in
// "unexpected Legendre order = 5" and a newline.
std::string format(const char* text, const char* topology, int value)
{
  std::string s = text;
  s.replace(s.find("%s"), 2, topology);
  s.replace(s.find("%d"), 2, std::to_string(value));
  return s;
}

// In this text and the four after it the number is the requested order. The closing newline is
// part of the message and is compared too.
const char* const hier = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected hierarchical order = %d\n";
const char* const leg = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected Legendre order = %d\n";
const char* const lag = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected Lagrange order = %d\n";
const char* const ber = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected Bernstein order = %d\n";
const char* const rbs = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected RBS order = %d\n";
// Here the number is the numeric value of the category, not the order, so the expected text stays
// the same whatever order was asked for.
const char* const cat = "Error in BasisFunctionVolumeBase<%s>::getBasisFunction: unexpected basis function category = %d\n";

// Tetrahedron Lagrange order 4: 4 (s, t, u) of each node, in node order.
const int tetLagrange4[35][3] = {
  {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {0, 3, 1}, {0, 2, 2}, {0, 1, 3}, {1, 0, 3},
  {2, 0, 2}, {3, 0, 1}, {3, 1, 0}, {2, 2, 0}, {1, 3, 0}, {0, 3, 0}, {0, 2, 0}, {0, 1, 0},
  {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 1}, {1, 2, 1},
  {1, 1, 2}, {0, 1, 1}, {0, 1, 2}, {0, 2, 1}, {1, 0, 1}, {2, 0, 1}, {1, 0, 2}, {1, 1, 0},
  {1, 2, 0}, {2, 1, 0}, {1, 1, 1}};

// Hexahedron Lagrange orders 2 and 4: P (s, t, u) of each node, in node order.
const int hexLagrange2[27][3] = {
  {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2},
  {0, 1, 0}, {1, 2, 0}, {2, 1, 0}, {1, 0, 0}, {2, 0, 1}, {1, 0, 2}, {0, 0, 1}, {2, 2, 1},
  {2, 1, 2}, {0, 1, 2}, {0, 2, 1}, {1, 2, 2}, {1, 1, 0}, {1, 0, 1}, {2, 1, 1}, {1, 2, 1},
  {0, 1, 1}, {1, 1, 2}, {1, 1, 1}};

// Rows 0 to 7 are the vertices, 8 to 43 the twelve edges with three nodes each, 44 to 97 the six
// faces with nine each, and 98 to 124 the interior. Within a face block the four corner nodes come
// first, then the four between them, then the middle one.
const int hexLagrange4[125][3] = {
  {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4},
  {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}, {4, 3, 0}, {4, 2, 0},
  {4, 1, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {4, 0, 1}, {4, 0, 2}, {4, 0, 3}, {3, 0, 4},
  {2, 0, 4}, {1, 0, 4}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {4, 4, 1}, {4, 4, 2}, {4, 4, 3},
  {4, 3, 4}, {4, 2, 4}, {4, 1, 4}, {0, 1, 4}, {0, 2, 4}, {0, 3, 4}, {0, 4, 1}, {0, 4, 2},
  {0, 4, 3}, {1, 4, 4}, {2, 4, 4}, {3, 4, 4}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0},
  {1, 2, 0}, {2, 3, 0}, {3, 2, 0}, {2, 1, 0}, {2, 2, 0}, {1, 0, 1}, {3, 0, 1}, {3, 0, 3},
  {1, 0, 3}, {2, 0, 1}, {3, 0, 2}, {2, 0, 3}, {1, 0, 2}, {2, 0, 2}, {4, 1, 1}, {4, 3, 1},
  {4, 3, 3}, {4, 1, 3}, {4, 2, 1}, {4, 3, 2}, {4, 2, 3}, {4, 1, 2}, {4, 2, 2}, {1, 4, 1},
  {1, 4, 3}, {3, 4, 3}, {3, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 2}, {2, 4, 1}, {2, 4, 2},
  {0, 1, 1}, {0, 1, 3}, {0, 3, 3}, {0, 3, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 2}, {0, 2, 1},
  {0, 2, 2}, {1, 1, 4}, {3, 1, 4}, {3, 3, 4}, {1, 3, 4}, {2, 1, 4}, {3, 2, 4}, {2, 3, 4},
  {1, 2, 4}, {2, 2, 4}, {1, 1, 1}, {3, 1, 1}, {3, 3, 1}, {1, 3, 1}, {1, 1, 3}, {3, 1, 3},
  {3, 3, 3}, {1, 3, 3}, {2, 1, 1}, {3, 2, 1}, {2, 3, 1}, {1, 2, 1}, {2, 2, 1}, {2, 1, 3},
  {3, 2, 3}, {2, 3, 3}, {1, 2, 3}, {2, 2, 3}, {1, 1, 2}, {3, 1, 2}, {3, 3, 2}, {1, 3, 2},
  {2, 1, 2}, {3, 2, 2}, {2, 3, 2}, {1, 2, 2}, {2, 2, 2}};

// Hexahedron Legendre: the line degrees (i, j, k) of each function of order 3.
const int hexLegendre[64][3] = {
  {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
  {2, 0, 0}, {0, 2, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 1},
  {1, 2, 1}, {2, 2, 1}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {2, 0, 2}, {0, 2, 2},
  {2, 1, 2}, {1, 2, 2}, {2, 2, 2}, {3, 0, 0}, {0, 3, 0}, {3, 1, 0}, {1, 3, 0}, {3, 2, 0},
  {2, 3, 0}, {3, 3, 0}, {3, 0, 1}, {0, 3, 1}, {3, 1, 1}, {1, 3, 1}, {3, 2, 1}, {2, 3, 1},
  {3, 3, 1}, {3, 0, 2}, {0, 3, 2}, {3, 1, 2}, {1, 3, 2}, {3, 2, 2}, {2, 3, 2}, {3, 3, 2},
  {0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}, {0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 1, 3},
  {2, 1, 3}, {3, 1, 3}, {1, 2, 3}, {2, 2, 3}, {3, 2, 3}, {1, 3, 3}, {2, 3, 3}, {3, 3, 3}};

// Tetrahedron Bernstein orders 2 to 4: the multi-index (a0, a1, a2, a3) of each function.
const int tetBernstein2[10][4] = {
  {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}, {1, 1, 0, 0}, {0, 1, 1, 0},
  {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Each row sums to 3 and stands for 3!/(a0! a1! a2! a3!) l0^a0 s^a1 t^a2 u^a3, so row 4, (2, 1, 0,
// 0), is 3 l0^2 s. Rows 0 to 3 belong to the vertices, 4 to 15 to the edges and 16 to 19 to the
// faces.
const int tetBernstein3[20][4] = {
  {3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}, {2, 1, 0, 0}, {1, 2, 0, 0},
  {0, 2, 1, 0}, {0, 1, 2, 0}, {1, 0, 2, 0}, {2, 0, 1, 0}, {2, 0, 0, 1}, {1, 0, 0, 2},
  {0, 0, 2, 1}, {0, 0, 1, 2}, {0, 2, 0, 1}, {0, 1, 0, 2}, {1, 1, 1, 0}, {1, 0, 1, 1},
  {1, 1, 0, 1}, {0, 1, 1, 1}};

// The edges are not visited in the same sequence as at lower orders. After the three edges without
// u, order 2 goes on with l0-u, s-u, t-u, order 3 with l0-u, t-u, s-u, and this table with t-u,
// l0-u, s-u. A row position therefore cannot be carried over from another order.
const int tetBernstein4[35][4] = {
  {4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 4}, {3, 1, 0, 0}, {2, 2, 0, 0},
  {1, 3, 0, 0}, {0, 3, 1, 0}, {0, 2, 2, 0}, {0, 1, 3, 0}, {1, 0, 3, 0}, {2, 0, 2, 0},
  {3, 0, 1, 0}, {0, 0, 3, 1}, {0, 0, 2, 2}, {0, 0, 1, 3}, {3, 0, 0, 1}, {2, 0, 0, 2},
  {1, 0, 0, 3}, {0, 3, 0, 1}, {0, 2, 0, 2}, {0, 1, 0, 3}, {2, 1, 1, 0}, {1, 2, 1, 0},
  {1, 1, 2, 0}, {2, 0, 1, 1}, {1, 0, 1, 2}, {1, 0, 2, 1}, {2, 1, 0, 1}, {1, 2, 0, 1},
  {1, 1, 0, 2}, {0, 2, 1, 1}, {0, 1, 2, 1}, {0, 1, 1, 2}, {1, 1, 1, 1}};

// The line Legendre function of degree m at x, and its derivative, from the Legendre
// recurrence.
Real legendre(int m, Real x)
{
  // Maps [0, 1] onto [-1, 1], where the three-term recurrence k P_k = (2k - 1) z P_(k-1) - (k - 1)
  // P_(k-2) holds. For m = 2 and x = 1/2, z is 0 and the single step gives P_2 = -1/2.
  const Real z = 2*x - 1;
  Real p0 = 1, p1 = z;
  // The pair starts at degrees 0 and 1 and the result is read from p1, so degree 0 must leave here
  // or it would come back as sqrt(1) z. Degree 1 skips the loop and uses the starting p1.
  if (m == 0) return 1;
  for (int k = 2; k <= m; k++)
  {
    const Real p2 = ((2*k - 1)*z*p1 - (k - 1)*p0)/k;
    p0 = p1;
    p1 = p2;
  }
  // P_m(2x - 1) squared integrates to 1/(2m + 1) over [0, 1], so this factor gives the function
  // unit norm there. At x = 1 the value is sqrt(2m + 1), which the corner check of the hexahedron
  // uses.
  return std::sqrt(2*m + 1.0)*p1;
}

} // namespace

// Runs tables of refused orders for each shape, then refused categories, and compares the complete
// developer text each time.
TEST(VolumeFactory, RefusalsCarryTheirTexts)
{
  const BasisFunctionCategory H = BasisFunctionCategory_Hierarchical, L = BasisFunctionCategory_Legendre,
    G = BasisFunctionCategory_Lagrange, Z = BasisFunctionCategory_Bernstein, R = BasisFunctionCategory_RBS;
  // The upper entries lie one past the highest order used in these tests: 2 for hierarchical, 4
  // for Legendre, Lagrange and Bernstein. Legendre and RBS have -1 as their low entry instead of 0
  // because both have an order 0 on the tetrahedron.
  const Refusal tet[] = {
    {H, 0, hier}, {H, 3, hier}, {H, -1, hier},
    {L, 5, leg}, {L, -1, leg},
    {G, 0, lag}, {G, 5, lag},
    {Z, 0, ber}, {Z, 5, ber},
    {R, 1, rbs}, {R, -1, rbs}};
  // The limits differ from the tetrahedron's: hierarchical is already refused at 2 and Legendre at
  // 4, while Lagrange and Bernstein are refused at the same orders.
  const Refusal hex[] = {
    {H, 0, hier}, {H, 2, hier},
    {L, 4, leg}, {L, -1, leg},
    {G, 0, lag}, {G, 5, lag},
    {Z, 0, ber}, {Z, 5, ber},
    {R, 1, rbs}};
  for (const Refusal& r : tet)
    EXPECT_VARN_TEXT(TetBase::getBasisFunction(r.order, r.category), DeveloperException,
                     developer(format(r.text, "Tet", r.order)));
  for (const Refusal& r : hex)
    EXPECT_VARN_TEXT(HexBase::getBasisFunction(r.order, r.category), DeveloperException,
                     developer(format(r.text, "Hex", r.order)));

  // Three orders with the same bad category must give the same text, which shows that the message
  // reports the category. BasisFunctionCategory_None is expected to print as 5, and the cast
  // values -2 and 7 as themselves.
  for (int order : {0, 1, 3})
  {
    EXPECT_VARN_TEXT(TetBase::getBasisFunction(order, BasisFunctionCategory_None), DeveloperException,
                     developer(format(cat, "Tet", 5)));
    EXPECT_VARN_TEXT(HexBase::getBasisFunction(order, BasisFunctionCategory_None), DeveloperException,
                     developer(format(cat, "Hex", 5)));
    EXPECT_VARN_TEXT(TetBase::getBasisFunction(order, static_cast<BasisFunctionCategory>(-2)), DeveloperException,
                     developer(format(cat, "Tet", -2)));
    EXPECT_VARN_TEXT(HexBase::getBasisFunction(order, static_cast<BasisFunctionCategory>(7)), DeveloperException,
                     developer(format(cat, "Hex", 7)));
  }
}

// Asks for constant functions by different orders and categories and checks that the pointers
// differ, so each request has its own object even where the values would agree.
TEST(VolumeFactory, ConstantClassesAreDistinctObjects)
{
  const HexBase* b1 = HexBase::getBasisFunction(1, BasisFunctionCategory_Bernstein);
  const HexBase* b3 = HexBase::getBasisFunction(3, BasisFunctionCategory_Bernstein);
  EXPECT_NE(b1, b3);
  // The request was for order 3, yet the object reports order 0 and a single function. Array
  // lengths must therefore come from nBasis(), not from the order passed to the factory.
  EXPECT_EQ(b3->order(), 0);
  EXPECT_EQ(b3->nBasis(), 1);
  EXPECT_EQ(b3->category(), BasisFunctionCategory_Bernstein);

  const TetBase* r = TetBase::getBasisFunction(0, BasisFunctionCategory_RBS);
  EXPECT_EQ(r->category(), BasisFunctionCategory_RBS);
  EXPECT_EQ(r->nBasisCell(), 1);
  // The point lies far outside the reference tetrahedron. A constant basis returns exactly 1 there
  // too, which is why the comparison needs no tolerance.
  EXPECT_EQ(values(r, 5, -7, 2)[0], 1.0);
  // Casting both sides to const void* compares plain addresses and does not depend on the static
  // type of LegendreP0.
  EXPECT_NE(static_cast<const void*>(r), static_cast<const void*>(TetBase::LegendreP0));
}

// The first argument of dump is the number of leading blanks, 2 and then 0. The printed counts
// need not add up to nBasis: 4 + 12 + 0 leaves 4 of the 20 tetrahedron functions, and 8 + 12 + 1
// leaves 6 of the 27 hexahedron ones, one per face in both cases.
TEST(VolumeDump, WritesOrderAndCountsWithoutFaces)
{
  std::ostringstream a, b;
  TetBase::LagrangeP3->dump(2, a);
  EXPECT_EQ(a.str(), "  BasisFunctionVolume<...>: order = 3  nBasis = 20  nBasisNode = 4  nBasisEdge = 12  nBasisCell = 0\n");
  HexBase::LagrangeP2->dump(0, b);
  EXPECT_EQ(b.str(), "BasisFunctionVolume<...>: order = 2  nBasis = 27  nBasisNode = 8  nBasisEdge = 12  nBasisCell = 1\n");
}

TEST(TetHierarchical, ReferenceValues)
{
  // Midpoint of the edge between nodes 0 and 1. There l0 = s = 1/2, so function 9, which is 4 l0
  // s, reaches 1 and the other edge functions vanish. The next point does the same for function 4,
  // 4 t u.
  const std::vector<Real> edge5 = values(TetBase::HierarchicalP2, 0.5, 0, 0);
  const std::vector<Real> edge0 = values(TetBase::HierarchicalP2, 0, 0.5, 0.5);
  // With all four barycentric coordinates at 1/4, the linear functions are 1/4 and the edge
  // functions are 4/16, also 1/4, so one expected value serves all ten.
  const std::vector<Real> centroid = values(TetBase::HierarchicalP2, 0.25, 0.25, 0.25);
  const Real e5[10] = {0.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 1};
  const Real e0[10] = {0, 0, 0.5, 0.5, 1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 10; i++)
  {
    EXPECT_DOUBLE_EQ(edge5[i], e5[i]) << i;
    EXPECT_DOUBLE_EQ(edge0[i], e0[i]) << i;
    EXPECT_DOUBLE_EQ(centroid[i], 0.25) << i;
  }

  // Order 1 is the leading part of order 2.
  const std::vector<Real> p1 = values(TetBase::HierarchicalP1, 0.3, -0.2, 0.7);
  // The comparison with order 1 is exact, so the first four functions must agree to the last bit
  // and keep their positions when the order is raised.
  const std::vector<Real> p2 = values(TetBase::HierarchicalP2, 0.3, -0.2, 0.7);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(p1[i], p2[i]);

  // Constant second derivatives of order 2.
  const Real expected[6][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, -8},
    {0, 0, 0, 0, 0, 0, 4, -4, 0, -4},
    {0, 0, 0, 0, 0, 0, 0, -8, 0, 0},
    {0, 0, 0, 0, 0, 4, 0, 0, -4, -4},
    {0, 0, 0, 0, 4, 0, 0, -4, -4, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, -8, 0}};
  // The point is arbitrary, and partly outside the cell, because second derivatives of quadratics
  // are constant. As a sample, function 9 is 4 l0 s, which gives -8 for ss and -4 for st and su,
  // and zero in the other three rows.
  const std::vector<std::vector<Real>> d2 = seconds(TetBase::HierarchicalP2, tetSigns, 0.1, 0.7, -0.3);
  for (int k = 0; k < 6; k++)
    for (int i = 0; i < 10; i++)
      EXPECT_EQ(d2[k][i], expected[k][i]) << k << ", " << i;
}

TEST(TetLegendre, ReferenceValues)
{
  const TetBase* p4 = TetBase::LegendreP4;

  // Functions orthogonal to the constant have zero mean over the cell, and the mean of a linear
  // function is its value at the centroid. Hence functions 1 to 3 vanish here; for function 1 this
  // is 4/4 - 1 = 0.
  const std::vector<Real> centroid = values(p4, 0.25, 0.25, 0.25);
  EXPECT_NEAR(centroid[0], 1, 1e-14);
  for (int i = 1; i <= 3; i++)
    EXPECT_NEAR(centroid[i], 0, 1e-14) << i;

  // At node 1 only the functions (0, 0, r) survive, with value N (r+1)(r+2)/2.
  const std::vector<Real> node1 = values(p4, 1, 0, 0);
  // Positions where each degree begins: degree r is preceded by r(r + 1)(r + 2)/6 functions,
  // giving 0, 1, 4, 10 and 20. The first function of each degree depends on s alone.
  const int pure[5] = {0, 1, 4, 10, 20};
  // Here N is sqrt((2r + 3)/3). For r = 2 that is sqrt(7/3) times 3*4/2 = 6, which equals 2
  // sqrt(21).
  const Real pureValue[5] = {1, std::sqrt(15.0), 2*std::sqrt(21.0), 10*std::sqrt(3.0), 15*std::sqrt(11/3.0)};
  for (int i = 0; i < 35; i++)
  {
    Real expected = 0;
    for (int r = 0; r < 5; r++)
      if (pure[r] == i) expected = pureValue[r];
    EXPECT_NEAR(node1[i], expected, 1e-12) << i;
  }

  const std::vector<Real> node0 = values(TetBase::LegendreP1, 0, 0, 0);
  EXPECT_NEAR(node0[1], -std::sqrt(5/3.0), 1e-14);
  EXPECT_NEAR(node0[2], -std::sqrt(10/3.0), 1e-14);
  EXPECT_NEAR(node0[3], -std::sqrt(10.0), 1e-14);

  // The written-out functions up to degree 2.
  const Real s = 0.3, t = -0.15, u = 0.45, l = 1 - s - t;
  // The leading factors make the mean square over the tetrahedron 1. For function 1, (4s - 1)^2
  // has mean 16/10 - 2 + 1 = 3/5, which 5/3 cancels. In the last entry l is the height of the cell
  // in u above (s, t).
  const Real ref[10] = {
    1,
    std::sqrt(5/3.0)*(4*s - 1),
    std::sqrt(10/3.0)*(s + 3*t - 1),
    std::sqrt(10.0)*(2*u + s + t - 1),
    std::sqrt(7/3.0)*(15*s*s - 10*s + 1),
    std::sqrt(14/3.0)*(s + 3*t - 1)*(6*s - 1),
    std::sqrt(14.0)*(6*s - 1)*(2*u + s + t - 1),
    std::sqrt(7.0)*(10*t*t + 8*t*(s - 1) + (s - 1)*(s - 1)),
    std::sqrt(21.0)*(s + 5*t - 1)*(2*u + s + t - 1),
    std::sqrt(35.0)*(l*l - 6*l*u + 6*u*u)};
  const std::vector<Real> phi = values(TetBase::LegendreP2, s, t, u);
  for (int i = 0; i < 10; i++)
    EXPECT_NEAR(phi[i], ref[i], 1e-13) << i;

  // Gradients of linear functions are constant, so any point would do. The expected numbers are
  // the coefficients of s, t and u in functions 1, 2 and 3 of the list above.
  const std::vector<std::vector<Real>> d = firsts(TetBase::LegendreP1, 0.7, 0.1, -0.2);
  EXPECT_NEAR(d[0][1], 4*std::sqrt(5/3.0), 1e-14);
  EXPECT_NEAR(d[1][2], 3*std::sqrt(10/3.0), 1e-14);
  EXPECT_NEAR(d[2][3], 2*std::sqrt(10.0), 1e-14);
  EXPECT_EQ(d[0][0], 0.0);
}

TEST(TetLegendre, SecondDerivativesOnlyForOrderZero)
{
  const std::vector<std::vector<Real>> d0 = seconds(TetBase::LegendreP0, tetSigns, 0.2, 0.2, 0.2);
  for (const std::vector<Real>& d : d0)
    EXPECT_EQ(d[0], 0.0);

  // Filled with 7, a value no failed call should disturb, and 20 long to match the number of
  // functions of order 3, so that the first call passes the count check.
  std::vector<std::vector<Real>> out(6, std::vector<Real>(20, 7.0));
  const std::vector<std::vector<Real>> before = out;
  auto call = [&](int nphi)
  {
    TetBase::LegendreP3->evalBasisHessianDerivative(0.2, 0.2, 0.2, tetSigns, out[0].data(), out[1].data(),
                                                    out[2].data(), out[3].data(), out[4].data(), out[5].data(), nphi);
  };
  EXPECT_VARN_TEXT(call(20), DeveloperException, developer("BasisFunctionVolume<Tet,Legendre,3> - Hessians not implemented yet."));
  // A wrong count raises the assertion instead of the message about missing Hessians, so the count
  // is checked first. The comparison after it shows that neither call wrote to the arrays.
  EXPECT_VARN_TEXT(call(10), AssertionException, assertion("nphi == 20"));
  EXPECT_EQ(out, before);
}

TEST(TetBernstein, ReferenceValues)
{
  // At the centroid every function equals its multinomial coefficient divided by 4^P. For order 2
  // that is 1/16 at the vertices and 2/16 on the edges; for order 3 it is 1/64, 3/64 and 6/64 for
  // vertices, edges and faces.
  const std::vector<Real> c2 = values(TetBase::BernsteinP2, 0.25, 0.25, 0.25);
  for (int i = 0; i < 10; i++)
    EXPECT_NEAR(c2[i], i < 4 ? 1/16.0 : 1/8.0, 1e-15) << i;

  const std::vector<Real> c3 = values(TetBase::BernsteinP3, 0.25, 0.25, 0.25);
  for (int i = 0; i < 20; i++)
    EXPECT_NEAR(c3[i], i < 4 ? 1/64.0 : i < 16 ? 3/64.0 : 3/32.0, 1e-15) << i;

  // With t = u = 0 and l0 = s = 1/2, only powers of l0 and s survive. They are 1/8, 3/8, 3/8 and
  // 1/8, which add up to 1.
  const std::vector<Real> m3 = values(TetBase::BernsteinP3, 0.5, 0, 0);
  for (int i = 0; i < 20; i++)
    EXPECT_NEAR(m3[i], (i == 0 || i == 1) ? 1/8.0 : (i == 4 || i == 5) ? 3/8.0 : 0.0, 1e-15) << i;

  // The table order of order 4: index 13 is 4 t^3 u on edge 0, index 27 is 12 l0 t^2 u on face 1.
  const Real s = 0.1, t = 0.3, u = 0.2, l0 = 1 - s - t - u;
  const std::vector<Real> p4 = values(TetBase::BernsteinP4, s, t, u);
  EXPECT_NEAR(p4[13], 4*t*t*t*u, 1e-15);
  EXPECT_NEAR(p4[27], 12*l0*t*t*u, 1e-15);
  EXPECT_NEAR(p4[34], 24*l0*s*t*u, 1e-15);
}

// Rebuilds each function from its row of exponents, so that both the formula and the numbering are
// checked for orders 2 to 4.
TEST(TetBernstein, FunctionsFollowTheTableOrder)
{
  const Real s = 0.13, t = 0.29, u = 0.21;
  const Real l[4] = {1 - s - t - u, s, t, u};
  // Pointers to rows of four let tables of 10, 20 and 35 rows share one array, indexed by P - 2.
  // The row counts are lost this way, so the loop over phi relies on the basis having as many
  // functions as the table has rows.
  const int (*tables[3])[4] = {tetBernstein2, tetBernstein3, tetBernstein4};
  auto factorial = [](int n) { int f = 1; for (int k = 2; k <= n; k++) f *= k; return f; };
  for (int P = 2; P <= 4; P++)
  {
    const std::vector<Real> phi = values(TetBase::getBasisFunction(P, BasisFunctionCategory_Bernstein), s, t, u);
    for (std::size_t i = 0; i < phi.size(); i++)
    {
      const int* a = tables[P - 2][i];
      // Starts from P! and divides by one factorial per coordinate. Row (1, 0, 2, 1) of order 4
      // gives 24/2 = 12, the coefficient of l0 t^2 u. A zero exponent contributes a factor of 1.
      Real f = factorial(P);
      for (int k = 0; k < 4; k++)
        f *= std::pow(l[k], a[k])/factorial(a[k]);
      EXPECT_NEAR(phi[i], f, 1e-15) << "order " << P << " function " << i;
    }
  }
}

TEST(TetBernstein, SecondDerivativesAreExact)
{
  // Order 1 writes zeros.
  for (const std::vector<Real>& d : seconds(TetBase::BernsteinP1, tetSigns, 0.3, 0.2, 0.1))
    for (Real x : d)
      EXPECT_EQ(x, 0.0);

  // Order 2: l0^2 has every second derivative 2; 2 s t has d2/dsdt = 2 and no other.
  const std::vector<std::vector<Real>> d2 = seconds(TetBase::BernsteinP2, tetSigns, 0.3, 0.2, 0.1);
  for (int k = 0; k < 6; k++)
  {
    EXPECT_NEAR(d2[k][0], 2.0, 1e-14) << k;
    EXPECT_NEAR(d2[k][5], k == 1 ? 2.0 : 0.0, 1e-14) << k;
  }

  // Order 4: the cell function 24 l0 s t u has d2/dsdt = 24 u (l0 - s - t) = -3/2 and
  // d2/ds2 = -48 t u = -3 at the centroid.
  const std::vector<std::vector<Real>> d4 = seconds(TetBase::BernsteinP4, tetSigns, 0.25, 0.25, 0.25);
  EXPECT_NEAR(d4[1][34], -1.5, 1e-14);
  EXPECT_NEAR(d4[0][34], -3.0, 1e-14);
}

TEST(TetLagrange, NodeTables)
{
  // Deliberately mismatched lengths, one too short, one empty and one too long, so the call must
  // both grow and shrink its arguments and overwrite the old 9s.
  std::vector<double> s(3, 9.0), t, u(40, 9.0);
  getLagrangeNodes_Tet(2, s, t, u);
  EXPECT_EQ(s, std::vector<double>({0, 1, 0, 0, 0, 0.5, 0.5, 0, 0, 0.5}));
  EXPECT_EQ(t, std::vector<double>({0, 0, 1, 0, 0.5, 0, 0.5, 0.5, 0, 0}));
  EXPECT_EQ(u, std::vector<double>({0, 0, 0, 1, 0.5, 0.5, 0, 0, 0.5, 0}));

  getLagrangeNodes_Tet(3, s, t, u);
  ASSERT_EQ(s.size(), 20u);
  EXPECT_EQ(s[4], 0.0);
  // Node 4 lies on the edge between the t and u vertices, two thirds of the way towards t. The
  // literal is the double nearest to 2/3, and the comparison is exact.
  EXPECT_EQ(t[4], 0.6666666666666666);
  EXPECT_EQ(u[4], 0.3333333333333333);
  EXPECT_EQ(s[16], 1/3.0);
  EXPECT_EQ(t[16], 1/3.0);
  EXPECT_EQ(u[16], 1/3.0);

  getLagrangeNodes_Tet(4, s, t, u);
  ASSERT_EQ(s.size(), 35u);
  for (int i = 0; i < 35; i++)
  {
    // Quarters are exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(s[i], tetLagrange4[i][0]/4.0) << i;
    EXPECT_EQ(t[i], tetLagrange4[i][1]/4.0) << i;
    EXPECT_EQ(u[i], tetLagrange4[i][2]/4.0) << i;
  }

  std::vector<double> s1, t1, u1;
  BasisFunctionVolume<Tet, Lagrange, 4>::singleton()->coordinates(s1, t1, u1);
  EXPECT_EQ(s1, s);
  EXPECT_EQ(t1, t);
  EXPECT_EQ(u1, u);

  // The overload with one point per node has to follow the same numbering; 50 entries must shrink
  // to 35. Node 22 is (2, 1, 1)/4 in the table and node 34 is the centroid.
  std::vector<DLA::VectorS<3, Real>> points(50);
  getLagrangeNodes_Tet(4, points);
  ASSERT_EQ(points.size(), 35u);
  EXPECT_EQ(points[22][0], 0.5);
  EXPECT_EQ(points[22][1], 0.25);
  EXPECT_EQ(points[22][2], 0.25);
  for (int k = 0; k < 3; k++)
    EXPECT_EQ(points[34][k], 0.25);
}

TEST(TetLagrange, UnsupportedOrdersLeaveTheArgumentsAlone)
{
  for (int order : {0, 5, -1})
  {
    // Different lengths and values make it visible if a refused order resizes or writes one of the
    // arguments before the exception is raised.
    std::vector<double> s(2, 3.0), t(1, 4.0), u;
    EXPECT_VARN_TEXT(getLagrangeNodes_Tet(order, s, t, u), DeveloperException,
                     developer("getLagrangeNodes_Tet - Unsupported order = " + std::to_string(order) + "."));
    EXPECT_EQ(s, std::vector<double>(2, 3.0));
    EXPECT_EQ(t, std::vector<double>(1, 4.0));
    EXPECT_TRUE(u.empty());

    std::vector<DLA::VectorS<3, Real>> points(3);
    // The single component that is set is also the only one read back after the refusal.
    points[0][0] = 8;
    EXPECT_THROW(getLagrangeNodes_Tet(order, points), DeveloperException);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0][0], 8.0);
  }
}

TEST(TetLagrange, FunctionsAreTheLatticeProducts)
{
  // Function i is the product over k of (P lk - m)/(m + 1), m < ak, with the lattice
  // indices of node i.
  const Real s = 0.17, t = 0.41, u = -0.12;
  const Real l[4] = {1 - s - t - u, s, t, u};
  for (int P = 1; P <= 4; P++)
  {
    const TetBase* b = TetBase::getBasisFunction(P, BasisFunctionCategory_Lagrange);
    std::vector<double> ns, nt, nu;
    getLagrangeNodes_Tet(P, ns, nt, nu);
    const std::vector<Real> phi = values(b, s, t, u);
    for (int i = 0; i < b->nBasis(); i++)
    {
      // Turns node coordinates back into lattice indices, the first from the condition that the
      // four sum to P. Rounding is needed because thirds are inexact and truncation could turn a
      // value just below 2 into 1.
      const int a[4] = {(int)std::lround(P*(1 - ns[i] - nt[i] - nu[i])), (int)std::lround(P*ns[i]),
                        (int)std::lround(P*nt[i]), (int)std::lround(P*nu[i])};
      // Node 4 of order 3 has indices (0, 0, 2, 1). The factors are 3t, (3t - 1)/2 and 3u,
      // together 4.5 t u (3t - 1), as the written-out sample below states.
      Real f = 1;
      for (int k = 0; k < 4; k++)
        for (int m = 0; m < a[k]; m++)
          f *= (P*l[k] - m)/(m + 1);
      EXPECT_NEAR(phi[i], f, 1e-13) << "order " << P << " function " << i;
    }
  }

  // Written-out samples of orders 3 and 4.
  const Real l0 = l[0];
  const std::vector<Real> p3 = values(TetBase::LagrangeP3, s, t, u);
  EXPECT_NEAR(p3[0], 0.5*l0*(3*l0 - 1)*(3*l0 - 2), 1e-14);
  EXPECT_NEAR(p3[4], 4.5*t*u*(3*t - 1), 1e-14);
  EXPECT_NEAR(p3[5], 4.5*t*u*(3*u - 1), 1e-14);
  EXPECT_NEAR(p3[16], 27*s*t*u, 1e-14);
  EXPECT_NEAR(p3[17], 27*l0*t*u, 1e-14);
  const std::vector<Real> p4 = values(TetBase::LagrangeP4, s, t, u);
  EXPECT_NEAR(p4[0], l0*(4*l0 - 1)*(2*l0 - 1)*(4*l0 - 3)/3, 1e-14);
  EXPECT_NEAR(p4[4], 16/3.0*t*u*(4*t - 1)*(2*t - 1), 1e-14);
  EXPECT_NEAR(p4[5], 4*t*u*(4*t - 1)*(4*u - 1), 1e-14);
  EXPECT_NEAR(p4[22], 32*s*t*u*(4*s - 1), 1e-14);
  EXPECT_NEAR(p4[34], 256*l0*s*t*u, 1e-14);

  // Order 2 second derivatives are constants.
  const Real expected[6][10] = {
    {4, 4, 0, 0, 0, 0, 0, 0, 0, -8},
    {4, 0, 0, 0, 0, 0, 4, -4, 0, -4},
    {4, 0, 4, 0, 0, 0, 0, -8, 0, 0},
    {4, 0, 0, 0, 0, 4, 0, 0, -4, -4},
    {4, 0, 0, 0, 4, 0, 0, -4, -4, 0},
    {4, 0, 0, 4, 0, 0, 0, 0, -8, 0}};
  // Uses the four numbers of l as two test points by sliding a window of three: (l0, s, t) and
  // then (s, t, u). A start beyond l + 1 would read past the array.
  for (const Real* p : {l, l + 1})
  {
    const std::vector<std::vector<Real>> d2 = seconds(TetBase::LagrangeP2, tetSigns, p[0], p[1], p[2]);
    for (int k = 0; k < 6; k++)
      for (int i = 0; i < 10; i++)
        EXPECT_NEAR(d2[k][i], expected[k][i], 1e-13) << k << ", " << i;
  }
}

TEST(HexLagrange, NodeTables)
{
  // The arrays are reused for orders 1 to 4 in turn, so each call must replace both the length and
  // the contents left by the one before.
  std::vector<double> s(30, 1.0), t, u;
  getLagrangeNodes_Hex(1, s, t, u);
  // The vertices go round the face u = 0 and then round u = 1 in the same sense, so vertex n + 4
  // lies directly above vertex n.
  EXPECT_EQ(s, std::vector<double>({0, 1, 1, 0, 0, 1, 1, 0}));
  EXPECT_EQ(t, std::vector<double>({0, 0, 1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(u, std::vector<double>({0, 0, 0, 0, 1, 1, 1, 1}));

  getLagrangeNodes_Hex(2, s, t, u);
  ASSERT_EQ(s.size(), 27u);
  for (int n = 0; n < 27; n++)
  {
    EXPECT_EQ(s[n], hexLagrange2[n][0]/2.0) << n;
    EXPECT_EQ(t[n], hexLagrange2[n][1]/2.0) << n;
    EXPECT_EQ(u[n], hexLagrange2[n][2]/2.0) << n;
  }

  getLagrangeNodes_Hex(3, s, t, u);
  ASSERT_EQ(s.size(), 64u);
  EXPECT_EQ(s[12], 1.0);
  EXPECT_EQ(t[12], 0.6666666666666666);
  EXPECT_EQ(u[12], 0.0);
  EXPECT_EQ(s[44], 1/3.0);
  EXPECT_EQ(t[44], 1.0);
  EXPECT_EQ(u[44], 1/3.0);

  getLagrangeNodes_Hex(4, s, t, u);
  ASSERT_EQ(s.size(), 125u);
  for (int n = 0; n < 125; n++)
  {
    EXPECT_EQ(s[n], hexLagrange4[n][0]/4.0) << n;
    EXPECT_EQ(t[n], hexLagrange4[n][1]/4.0) << n;
    EXPECT_EQ(u[n], hexLagrange4[n][2]/4.0) << n;
  }

  // The first eight nodes of every order are the vertices.
  std::vector<double> s1, t1, u1;
  getLagrangeNodes_Hex(1, s1, t1, u1);
  for (int n = 0; n < 8; n++)
    EXPECT_TRUE(s[n] == s1[n] && t[n] == t1[n] && u[n] == u1[n]) << n;

  std::vector<DLA::VectorS<3, Real>> points;
  getLagrangeNodes_Hex(2, points);
  ASSERT_EQ(points.size(), 27u);
  for (int k = 0; k < 3; k++)
    EXPECT_EQ(points[26][k], 0.5);
  // Growing to 200 first makes the order 4 call shrink the array. Node 98 is then the first
  // interior node, (1, 1, 1)/4, and node 124 the centre of the cell.
  points.resize(200);
  getLagrangeNodes_Hex(4, points);
  EXPECT_EQ(points.size(), 125u);
  EXPECT_EQ(points[98][0], 0.25);
  EXPECT_EQ(points[124][2], 0.5);
}

TEST(HexLagrange, UnsupportedOrdersLeaveTheArgumentsAlone)
{
  for (int order : {0, 5, -1})
  {
    std::vector<double> s(2, 3.0), t, u(1, 4.0);
    EXPECT_VARN_TEXT(getLagrangeNodes_Hex(order, s, t, u), DeveloperException,
                     developer("getLagrangeNodes_Hex - Unsupported order = " + std::to_string(order) + "."));
    EXPECT_EQ(s, std::vector<double>(2, 3.0));
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(u, std::vector<double>(1, 4.0));

    std::vector<DLA::VectorS<3, Real>> points(2);
    EXPECT_THROW(getLagrangeNodes_Hex(order, points), DeveloperException);
    // Only the length is checked, since the components of these points were not given values.
    EXPECT_EQ(points.size(), 2u);
  }
}

TEST(HexLagrange, FunctionsAreProductsOfTheLineFunctionsOfTheirTriples)
{
  const Real s = 0.3, t = 0.6, u = 0.9;

  // Order 1 in closed form.
  const std::vector<Real> p1 = values(HexBase::LagrangeP1, s, t, u);
  // Products of s or 1 - s, t or 1 - t, and u or 1 - u, listed in the vertex order of the order 1
  // node table. Function n is 1 at vertex n and 0 at the other seven.
  const Real c1[8] = {(1 - s)*(1 - t)*(1 - u), s*(1 - t)*(1 - u), s*t*(1 - u), (1 - s)*t*(1 - u),
                      (1 - s)*(1 - t)*u, s*(1 - t)*u, s*t*u, (1 - s)*t*u};
  for (int n = 0; n < 8; n++)
    EXPECT_NEAR(p1[n], c1[n], 1e-15) << n;

  // Coordinate 0 gives line index 0, 1 index 1, m/P index m + 1.
  auto lineIndex = [](double x, int P)
  {
    const long m = std::lround(x*P);
    // The line basis numbers its two end nodes first and the inner ones after them. For P = 4, x =
    // 0 gives 0, x = 1 gives 1 and x = 3/4 gives 3 + 1 = 4.
    return m == 0 ? 0 : m == P ? 1 : (int)m + 1;
  };
  for (int P = 2; P <= 4; P++)
  {
    const HexBase* b = HexBase::getBasisFunction(P, BasisFunctionCategory_Lagrange);
    const BasisFunctionLineBase* line = BasisFunctionLineBase::getBasisFunction(P, BasisFunctionCategory_Lagrange);
    // A line basis of order P has P + 1 functions. Evaluating it once per direction is enough,
    // because each of the (P + 1)^3 products below picks one entry from each array.
    std::vector<Real> Ls(P + 1), Lt(P + 1), Lu(P + 1);
    line->evalBasis(s, Ls.data(), P + 1);
    line->evalBasis(t, Lt.data(), P + 1);
    line->evalBasis(u, Lu.data(), P + 1);
    std::vector<double> ns, nt, nu;
    getLagrangeNodes_Hex(P, ns, nt, nu);
    const std::vector<Real> phi = values(b, s, t, u);
    for (int n = 0; n < b->nBasis(); n++)
    {
      const int i = lineIndex(ns[n], P), j = lineIndex(nt[n], P), k = lineIndex(nu[n], P);
      EXPECT_NEAR(phi[n], Ls[i]*Lt[j]*Lu[k], 1e-14) << "order " << P << " function " << n;
      // Fixed samples guard the index mapping itself, which could otherwise be wrong in step with
      // the node table. Node 9 of order 2 is (1/2, 1, 0), hence the line indices 2, 1 and 0.
      if (P == 2 && n == 9) { EXPECT_TRUE(i == 2 && j == 1 && k == 0); }
      if (P == 3 && n == 33) { EXPECT_TRUE(i == 2 && j == 3 && k == 0); }
      if (P == 4 && n == 107) { EXPECT_TRUE(i == 4 && j == 3 && k == 2); }
    }
  }
}

TEST(HexLagrange, HessianIsNotProvided)
{
  // 125 entries cover the largest count passed below. The counts 8 and 125 fit orders 1 and 4
  // respectively and 1 fits neither, yet the same text is expected each time, so the refusal does
  // not depend on the count.
  std::vector<std::vector<Real>> out(6, std::vector<Real>(125, 3.0));
  const std::vector<std::vector<Real>> before = out;
  for (int P : {1, 4})
    for (int nphi : {8, 125, 1})
      EXPECT_VARN_TEXT(HexBase::getBasisFunction(P, BasisFunctionCategory_Lagrange)->evalBasisHessianDerivative(
                         0.5, 0.5, 0.5, hexSigns, out[0].data(), out[1].data(), out[2].data(),
                         out[3].data(), out[4].data(), out[5].data(), nphi),
                       DeveloperException, developer("Hessian Not implemented for Hex Yet"));
  EXPECT_EQ(out, before);
}

TEST(HexHierarchical, ReferenceValues)
{
  const std::vector<Real> centre = values(HexBase::HierarchicalP1, 0.5, 0.5, 0.5);
  const std::vector<std::vector<Real>> d = firsts(HexBase::HierarchicalP1, 0.5, 0.5, 0.5);
  // Each entry is plus or minus 1 times 1/2 times 1/2, negative for the vertices with s = 0, which
  // are 0, 3, 4 and 7. All the values are exact in binary, so equality is tested directly.
  const Real ds[8] = {-0.25, 0.25, 0.25, -0.25, -0.25, 0.25, 0.25, -0.25};
  for (int i = 0; i < 8; i++)
  {
    EXPECT_EQ(centre[i], 0.125) << i;
    EXPECT_EQ(d[0][i], ds[i]) << i;
  }
  // Outside the cell the polynomials simply continue: at s = 2 the factors are 1 - s = -1 and s =
  // 2, without clamping.
  const std::vector<Real> outside = values(HexBase::HierarchicalP1, 2, 0, 0);
  EXPECT_EQ(outside[0], -1.0);
  EXPECT_EQ(outside[1], 2.0);
}

TEST(HexLegendre, ReferenceValues)
{
  const Real r3 = std::sqrt(3.0);
  const std::vector<Real> origin = values(HexBase::LegendreP1, 0, 0, 0);
  // The linear line function is -sqrt(3) at 0, so an entry is that number raised to the count of
  // linear factors. In order 1 the bits of n give the degrees: bit 0 for s, bit 1 for t and bit 2
  // for u.
  const Real o[8] = {1, -r3, -r3, 3, -r3, 3, 3, -3*r3};
  for (int n = 0; n < 8; n++)
    EXPECT_NEAR(origin[n], o[n], 1e-14) << n;

  // At the centre only the constant survives; the gradients and mixed second derivatives
  // pick the linear functions.
  const std::vector<Real> centre = values(HexBase::LegendreP1, 0.5, 0.5, 0.5);
  // The linear line function has slope 2 sqrt(3) and is zero at 1/2. A first derivative therefore
  // survives only for the function linear in that one variable, and a mixed second derivative only
  // for the product of two, with (2 sqrt(3))^2 = 12.
  const std::vector<std::vector<Real>> d1 = firsts(HexBase::LegendreP1, 0.5, 0.5, 0.5);
  const std::vector<std::vector<Real>> d2 = seconds(HexBase::LegendreP1, hexSigns, 0.5, 0.5, 0.5);
  for (int n = 0; n < 8; n++)
  {
    EXPECT_NEAR(centre[n], n == 0 ? 1 : 0, 1e-15) << n;
    EXPECT_NEAR(d1[0][n], n == 1 ? 2*r3 : 0, 1e-14) << n;
    EXPECT_NEAR(d1[1][n], n == 2 ? 2*r3 : 0, 1e-14) << n;
    EXPECT_NEAR(d1[2][n], n == 4 ? 2*r3 : 0, 1e-14) << n;
    EXPECT_NEAR(d2[1][n], n == 3 ? 12 : 0, 1e-13) << n;
    EXPECT_NEAR(d2[3][n], n == 5 ? 12 : 0, 1e-13) << n;
    EXPECT_NEAR(d2[4][n], n == 6 ? 12 : 0, 1e-13) << n;
    // Order 1 is at most linear in each variable, so the pure second derivatives are exact zeros
    // and are compared without tolerance.
    EXPECT_EQ(d2[0][n], 0.0);
    EXPECT_EQ(d2[2][n], 0.0);
    EXPECT_EQ(d2[5][n], 0.0);
  }

  // At the far corner each line function equals sqrt(2m + 1). The last function has the degrees
  // (2, 2, 2), which gives sqrt(125).
  const std::vector<Real> corner = values(HexBase::LegendreP2, 1, 1, 1);
  for (int n = 0; n < 27; n++)
    EXPECT_NEAR(corner[n], std::sqrt((2*hexLegendre[n][0] + 1.0)*(2*hexLegendre[n][1] + 1)*(2*hexLegendre[n][2] + 1)), 1e-13) << n;
  EXPECT_NEAR(corner[26], 11.180339887498949, 1e-13);

  const std::vector<std::vector<Real>> e8 = seconds(HexBase::LegendreP2, hexSigns, 0.1, 0.8, 0.35);
  // Function 8 has the degrees (2, 0, 0) and is sqrt(5)(6s^2 - 6s + 1). Its ss derivative is 12
  // sqrt(5) at any point, and the other five are exactly zero.
  EXPECT_NEAR(e8[0][8], 26.832815729997478, 1e-12);
  for (int k = 1; k < 6; k++)
    EXPECT_EQ(e8[k][8], 0.0) << k;

  // Order 3 at the centre: l1 and l3 vanish, l2(1/2) = -sqrt(5)/2.
  const std::vector<Real> c3 = values(HexBase::LegendreP3, 0.5, 0.5, 0.5);
  for (int n = 0; n < 64; n++)
  {
    // Legendre polynomials of odd degree vanish at the midpoint, so one odd degree in the triple
    // makes the product zero. With degrees 0 and 2 alone no factor is zero.
    bool even = true;
    for (int k = 0; k < 3; k++)
      even = even && (hexLegendre[n][k] == 0 || hexLegendre[n][k] == 2);
    if (!even)
      EXPECT_NEAR(c3[n], 0.0, 1e-14) << n;
    else
      EXPECT_NE(c3[n], 0.0) << n;
  }
  // Function 59 has the degrees (2, 2, 3) and vanishes through its last factor. Function 26, (2,
  // 2, 2), gives (-sqrt(5)/2)^3.
  EXPECT_NEAR(c3[59], 0.0, 1e-14);
  EXPECT_NEAR(c3[26], -1.3975424859373689, 1e-14);

  // Every entry of order 3 is the product of the line functions of its triple.
  const Real s = 0.23, t = 0.71, u = 0.4;
  const std::vector<Real> p3 = values(HexBase::LegendreP3, s, t, u);
  for (int n = 0; n < 64; n++)
    EXPECT_NEAR(p3[n], legendre(hexLegendre[n][0], s)*legendre(hexLegendre[n][1], t)*legendre(hexLegendre[n][2], u), 1e-13) << n;
  // Functions 52 and 53 have the degrees (0, 1, 3) and (0, 2, 3), whose constant s factor is 1.
  // They pin the block of cubic u functions, where i runs first with j = 0 and then j with i = 0,
  // not as plain nested loops would.
  EXPECT_NEAR(p3[52], legendre(1, t)*legendre(3, u), 1e-13);
  EXPECT_NEAR(p3[53], legendre(2, t)*legendre(3, u), 1e-13);

  // Second derivatives of order 3 leading part equal those of order 2.
  const std::vector<std::vector<Real>> a = seconds(HexBase::LegendreP3, hexSigns, s, t, u);
  const std::vector<std::vector<Real>> b = seconds(HexBase::LegendreP2, hexSigns, s, t, u);
  // The numbering is nested: the first 8 triples have degrees up to 1 and the first 27 up to 2. A
  // change to the order of the leading functions in one class would break this match.
  for (int k = 0; k < 6; k++)
    for (int n = 0; n < 27; n++)
      EXPECT_NEAR(a[k][n], b[k][n], 1e-12) << k << ", " << n;
}
