// The element Lagrange bases: the shape-function table of every type (basis nodes, nodes
// without a shape function, the monomials they span), the Lagrange property, partition of
// unity and partials against finite differences at random parameters, the types that
// evaluate as their lower basis, the reference parameters, the face-edge lists, the empty
// bases of unsupported types with their messages, parameter assignment and the text dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

typedef CMeshElement E;
typedef std::vector<std::string> Texts;
// Powers of x, y and z in one monomial; x2y is {2, 1, 0}.
typedef std::array<int, 3> Exponents;

// One row of the table that most tests here loop over. The basis nodes and the nodes without a
// function must together cover the nodes of the type, and there must be as many monomials as basis
// nodes.
struct ShapeCase
{
  E::Type type;
  // Shape functions run along the parameter directions, while nodes are numbered corners first.
  // For Edge3 the list 0, 2, 1 means that the second function belongs to node 2, the middle.
  std::vector<int> basisNodes;      // the node of each shape function, in order
  // Has to be in ascending order, since the test collects the missing nodes by counting upwards.
  std::vector<int> notInterpolated; // nodes without a shape function
  char const* monomials;
};

// Types with the same functions can still differ in node numbers: the fifth function of Pyra18
// sits at node 13, that of Pyra19 at node 14. Pyra13 has x2y2 but not xy; Pyra18 and Pyra19 have
// both, with xy at the end.
std::vector<ShapeCase> const shapeCases = {
  {E::Edge2, {0, 1}, {}, "1 x"},
  {E::Edge3, {0, 2, 1}, {}, "1 x x2"},
  {E::Edge4, {0, 2, 3, 1}, {}, "1 x x2 x3"},
  {E::Tri3, {0, 1, 2}, {}, "1 x y"},
  {E::Tri6, {0, 3, 1, 5, 4, 2}, {}, "1 x x2 y xy y2"},
  {E::Tri7, {0, 3, 1, 5, 4, 2}, {6}, "1 x x2 y xy y2"},
  {E::Tri9, {0, 3, 4, 1, 8, 5, 7, 6, 2}, {}, "1 x x2 x3 y x2y y2 xy2 y3"},
  {E::Tri13, {0, 3, 4, 1, 8, 5, 7, 6, 2}, {9, 10, 11, 12}, "1 x x2 x3 y x2y y2 xy2 y3"},
  {E::Quad4, {0, 1, 3, 2}, {}, "1 x y xy"},
  {E::Quad8, {0, 4, 1, 7, 5, 3, 6, 2}, {}, "1 x x2 y xy x2y y2 xy2"},
  {E::Quad9, {0, 4, 1, 7, 8, 5, 3, 6, 2}, {}, "1 x x2 y xy x2y y2 xy2 x2y2"},
  {E::Quad12, {0, 4, 5, 1, 11, 6, 10, 7, 3, 9, 8, 2}, {}, "1 x x2 x3 y xy x2y x3y y2 xy2 y3 xy3"},
  {E::Quad16, {0, 4, 5, 1, 11, 12, 13, 6, 10, 15, 14, 7, 3, 9, 8, 2}, {},
   "1 x x2 x3 y xy x2y x3y y2 xy2 x2y2 x3y2 y3 xy3 x2y3 x3y3"},
  {E::Tet4, {0, 1, 2, 3}, {}, "1 x y z"},
  {E::Tet10, {0, 4, 1, 6, 5, 2, 7, 8, 9, 3}, {}, "1 x x2 y xy y2 z xz yz z2"},
  {E::Tet14, {0, 4, 1, 6, 5, 2, 7, 8, 9, 3}, {10, 11, 12, 13}, "1 x x2 y xy y2 z xz yz z2"},
  {E::Tet15, {0, 4, 1, 6, 5, 2, 7, 8, 9, 3}, {10, 11, 12, 13, 14}, "1 x x2 y xy y2 z xz yz z2"},
  {E::Pyra5, {0, 1, 3, 2, 4}, {}, "1 x y xy z"},
  {E::Pyra13, {0, 5, 1, 8, 6, 3, 7, 2, 9, 10, 12, 11, 4}, {}, "1 x x2 y x2y y2 xy2 x2y2 z xz yz xyz z2"},
  {E::Pyra18, {0, 5, 1, 8, 13, 6, 3, 7, 2, 9, 10, 12, 11, 4}, {14, 15, 16, 17},
   "1 x x2 y x2y y2 xy2 x2y2 z xz yz xyz z2 xy"},
  {E::Pyra19, {0, 5, 1, 8, 14, 6, 3, 7, 2, 9, 10, 12, 11, 4}, {13, 15, 16, 17, 18},
   "1 x x2 y x2y y2 xy2 x2y2 z xz yz xyz z2 xy"},
  {E::Prism6, {0, 1, 2, 3, 4, 5}, {}, "1 x y z xz yz"},
  {E::Prism15, {0, 6, 1, 8, 7, 2, 9, 10, 11, 3, 12, 4, 14, 13, 5}, {},
   "1 x x2 y xy y2 z xz x2z yz xyz y2z z2 xz2 yz2"},
  {E::Prism20, {0, 6, 1, 8, 7, 2, 9, 19, 10, 18, 17, 11, 3, 12, 4, 14, 13, 5}, {15, 16},
   "1 x x2 y xy y2 z xz x2z yz xyz y2z z2 xz2 x2z2 yz2 xyz2 y2z2"},
  {E::Prism21, {0, 6, 1, 8, 7, 2, 9, 20, 10, 19, 18, 11, 3, 12, 4, 14, 13, 5}, {15, 16, 17},
   "1 x x2 y xy y2 z xz x2z yz xyz y2z z2 xz2 x2z2 yz2 xyz2 y2z2"},
  {E::Hex8, {0, 1, 3, 2, 4, 5, 7, 6}, {}, "1 x y xy z xz yz xyz"},
  {E::Hex20, {0, 8, 1, 11, 9, 3, 10, 2, 12, 13, 15, 14, 4, 16, 5, 19, 17, 7, 18, 6}, {},
   "1 x x2 y xy x2y y2 xy2 z xz x2z yz xyz x2yz y2z xy2z z2 xz2 yz2 xyz2"},
  {E::Hex26, {0, 8, 1, 11, 20, 9, 3, 10, 2, 12, 24, 13, 22, 23, 15, 25, 14, 4, 16, 5, 19, 21, 17, 7, 18, 6}, {},
   "1 x x2 y xy x2y y2 xy2 x2y2 z xz x2z yz xyz x2yz y2z xy2z x2y2z z2 xz2 x2z2 yz2 xyz2 x2yz2 y2z2 xy2z2"},
  {E::Hex27, {0, 8, 1, 11, 21, 9, 3, 10, 2, 12, 25, 13, 23, 20, 24, 15, 26, 14, 4, 16, 5, 19, 22, 17, 7, 18, 6}, {},
   "1 x x2 y xy x2y y2 xy2 x2y2 z xz x2z yz xyz x2yz y2z xy2z x2y2z z2 xz2 x2z2 yz2 xyz2 x2yz2 y2z2 xy2z2 x2y2z2"},
};

char const* Name(E::Type type)
{
  return E::Type_Inquire_Description(type);
}

// Refers to the shared object in the process-wide cache, so it stays valid but must not be
// altered. The test that assigns parameters builds its own bases for that reason.
CMeshElementBasis const& Basis(E::Type type)
{
  return *CMeshElementBasisMapper::Singleton().Inquire_Basis(type);
}

// Parses the table's notation: words separated by blanks, a letter x to z optionally followed by a
// single digit as its power. "x2y" gives {2, 1, 0} and "xy" gives {1, 1, 0}.
std::vector<Exponents> Monomials(char const* text)
{
  std::vector<Exponents> monomials;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
  {
    Exponents e = {0, 0, 0};
    for (std::size_t k = 0; k < word.size(); ++k)
    {
      // Skips the digits, which the letter before them has already consumed, and the word "1",
      // which thus keeps the powers {0, 0, 0} of the constant.
      if (word[k] < 'x' || word[k] > 'z')
        continue;
      int const d = word[k] - 'x';
      // A letter without a digit after it has power 1. The length test keeps the look-ahead inside
      // the word.
      e[d] = k + 1 < word.size() && std::isdigit(static_cast<unsigned char>(word[k + 1])) ? word[k + 1] - '0' : 1;
    }
    monomials.push_back(e);
  }
  return monomials;
}

// Multiplies the first dim powers and ignores the rest: {2, 1, 0} at (0.5, 0.25) gives 0.0625.
// std::pow(0, 0) is 1, so the constant keeps its value at a node on the origin.
double MonomialValue(Exponents const& e, double const* p, int dim)
{
  double value = 1.0;
  for (int d = 0; d < dim; ++d)
    value *= std::pow(p[d], e[d]);
  return value;
}

// Returns three numbers whatever the dimension of the type, with zeros for the directions it
// lacks, so that parameters of different types can be compared directly.
std::array<double, 3> NodeParameter(CMeshElementBasis const& basis, int node)
{
  Vector3D p;
  basis.VertexIndex_Inquire_Parameter(node, p);
  return {p[0], p[1], p[2]};
}

// Fixed-seed random parameters in the unit square or cube.
std::vector<std::array<double, 3>> RandomParameters(int count)
{
  // The generator is restarted on each call, so runs are repeatable and a shorter list is the
  // beginning of a longer one. The points fill the unit cube and may lie outside a triangle or
  // tetrahedron, which does no harm because the polynomial identities hold everywhere.
  std::mt19937 generator(20261227);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<std::array<double, 3>> points(count);
  for (std::array<double, 3>& p : points)
    for (double& c : p)
      c = uniform(generator);
  return points;
}

// Sizes the buffer by the number of shape functions, not of nodes; for Tri7 that is 6 values for 7
// nodes.
std::vector<double> Values(CMeshElementBasis const& basis, double const* p)
{
  std::vector<double> values(basis.Inquire_NumShapeFunctions());
  basis.Evaluate(p, values.data());
  return values;
}

} // namespace

// Pins the numbering that callers depend on when they pair shape function k with node
// Inquire_LagVertices()[k], and checks that the basis agrees with the static type queries.
TEST(CMeshElementBasis, ShapeFunctionTableOfEveryType)
{
  RecordingErrorHandler log;
  for (ShapeCase const& c : shapeCases)
  {
    SCOPED_TRACE(Name(c.type));
    CMeshElementBasis const& basis = Basis(c.type);
    EXPECT_EQ(basis.Inquire_Type(), c.type);
    EXPECT_EQ(basis.Inquire_Dimension(), E::Type_Inquire_Dimension(c.type));
    EXPECT_EQ(basis.Inquire_Degree(), E::Type_Inquire_Degree(c.type));
    EXPECT_EQ(basis.Inquire_NumVertices(), E::Type_Inquire_NumVertices(c.type));
    EXPECT_EQ(basis.Inquire_NumShapeFunctions(), int(c.basisNodes.size()));
    Array<int> const& lagVertices = basis.Inquire_LagVertices();
    EXPECT_EQ(std::vector<int>(lagVertices.begin(), lagVertices.end()), c.basisNodes);
    // Collects the nodes that own no shape function, such as node 6 of Tri7. A caller that loops
    // over nodes instead of functions would run past the values for these types.
    std::vector<int> without;
    for (int node = 0; node < basis.Inquire_NumVertices(); ++node)
      if (std::find(c.basisNodes.begin(), c.basisNodes.end(), node) == c.basisNodes.end())
        without.push_back(node);
    EXPECT_EQ(without, c.notInterpolated);
    // The span test below rests on this equality: reproducing n independent monomials with n
    // functions leaves no room for other functions in the span.
    EXPECT_EQ(Monomials(c.monomials).size(), c.basisNodes.size());
  }
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshElementBasis, ShapeFunctionsSpanTheTypesMonomials)
{
  // Interpolating each monomial of the type's set through its basis nodes reproduces it,
  // with its partials; with n monomials for n shape functions the span is that set. So
  // Quad8 keeps xy (no node at (1/2, 1/2)) and Quad12 keeps x3y and xy3.
  std::vector<std::array<double, 3>> const points = RandomParameters(8);
  for (ShapeCase const& c : shapeCases)
  {
    SCOPED_TRACE(Name(c.type));
    CMeshElementBasis const& basis = Basis(c.type);
    int const n = basis.Inquire_NumShapeFunctions();
    int const dim = basis.Inquire_Dimension();
    for (Exponents const& e : Monomials(c.monomials))
      for (std::array<double, 3> const& p : points)
      {
        std::vector<double> const values = Values(basis, p.data());
        // One row of three partials per shape function. The cast below hands the rows over as a
        // plain double[][3], which relies on std::array<double, 3> being laid out as three
        // adjacent doubles.
        std::vector<std::array<double, 3>> partials(n);
        basis.Evaluate_Partials(p.data(), reinterpret_cast<double(*)[3]>(partials.data()));
        double value = 0.0;
        double partial[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < n; ++k)
        {
          // The coefficient of a shape function is the monomial's value at that function's node.
          // For x2 on Edge3 the coefficients are 0, 0.25 and 1; at x = 0.3 the functions are 0.28,
          // 0.84 and -0.12, and the sum is 0.21 - 0.12 = 0.09.
          double const atNode = MonomialValue(e, NodeParameter(basis, basis.Inquire_LagVertices()[k]).data(), dim);
          value += values[k] * atNode;
          for (int d = 0; d < 3; ++d)
            partial[d] += partials[k][d] * atNode;
        }
        EXPECT_NEAR(value, MonomialValue(e, p.data(), dim), 1e-11);
        // Stops at the type's dimension; that the remaining columns are zero is checked by the
        // finite-difference test.
        for (int d = 0; d < dim; ++d)
        {
          // Power rule: for x2y in direction x the power falls from 2 to 1 and the factor is 2,
          // giving 2xy. A power of 0 is held at 0 and the factor 0 makes the product vanish, so no
          // negative power is taken.
          Exponents lowered = e;
          lowered[d] = std::max(0, e[d] - 1);
          double const exact = e[d] * MonomialValue(lowered, p.data(), dim);
          EXPECT_NEAR(partial[d], exact, 1e-10) << "direction " << d;
        }
      }
  }
  // Quad12 does not reproduce x2y2, which it drops.
  CMeshElementBasis const& quad12 = Basis(E::Quad12);
  // The counter-check needs a point where the interpolation error is clearly visible. At a basis
  // node the interpolated and exact values of x2y2 would agree and the test would prove nothing.
  double const p[2] = {0.3, 0.6};
  std::vector<double> const values = Values(quad12, p);
  double value = 0.0;
  for (int k = 0; k < quad12.Inquire_NumShapeFunctions(); ++k)
    value += values[k] * MonomialValue({2, 2, 0}, NodeParameter(quad12, quad12.Inquire_LagVertices()[k]).data(), 2);
  EXPECT_GT(std::fabs(value - MonomialValue({2, 2, 0}, p, 2)), 1e-3);
}

// Each shape function is 1 at its own node and 0 at the nodes of the others, and together they add
// up to 1. Interpolation therefore passes through the nodal values and keeps constants.
TEST(CMeshElementBasis, LagrangePropertyAndPartitionOfUnity)
{
  std::vector<std::array<double, 3>> const points = RandomParameters(20);
  for (ShapeCase const& c : shapeCases)
  {
    SCOPED_TRACE(Name(c.type));
    CMeshElementBasis const& basis = Basis(c.type);
    int const n = basis.Inquire_NumShapeFunctions();
    // Runs over basis nodes, not over all nodes: at a node without a function, such as the centre
    // of Tri7, several functions are non-zero and the 0-or-1 pattern does not apply.
    for (int j = 0; j < n; ++j)
    {
      std::vector<double> const values = Values(basis, NodeParameter(basis, basis.Inquire_LagVertices()[j]).data());
      for (int k = 0; k < n; ++k)
        EXPECT_NEAR(values[k], k == j ? 1.0 : 0.0, 1e-12) << "shape function " << k << " at basis node " << j;
    }
    for (std::array<double, 3> const& p : points)
    {
      std::vector<double> const values = Values(basis, p.data());
      double sum = 0.0;
      for (double v : values)
        sum += v;
      EXPECT_NEAR(sum, 1.0, 1e-12);
    }
  }
}

// Checks the partials against the values alone, independent of the monomial table, so an error
// shared by that table and the basis would still show up here.
TEST(CMeshElementBasis, PartialsAgreeWithFiniteDifferences)
{
  // Step for central differences. The truncation error is of order h squared, about 1e-12, and
  // rounding divided by h adds about 1e-10, both well below the tolerance of 1e-6.
  double const h = 1e-6;
  std::vector<std::array<double, 3>> const points = RandomParameters(10);
  for (ShapeCase const& c : shapeCases)
  {
    SCOPED_TRACE(Name(c.type));
    CMeshElementBasis const& basis = Basis(c.type);
    int const n = basis.Inquire_NumShapeFunctions();
    int const dim = basis.Inquire_Dimension();
    for (std::array<double, 3> const& p : points)
    {
      // Pre-filled with 7 so that an entry the call leaves unwritten cannot pass as a zero.
      std::vector<std::array<double, 3>> partials(n, {{7.0, 7.0, 7.0}});
      basis.Evaluate_Partials(p.data(), reinterpret_cast<double(*)[3]>(partials.data()));
      for (int d = 0; d < 3; ++d)
      {
        // Directions beyond the dimension must be written as exact zeros. Callers can then use
        // three-component partials without first asking for the dimension.
        if (d >= dim)
        {
          for (int k = 0; k < n; ++k)
            EXPECT_EQ(partials[k][d], 0.0);
          continue;
        }
        std::array<double, 3> up = p, down = p;
        up[d] += h;
        down[d] -= h;
        std::vector<double> const above = Values(basis, up.data());
        std::vector<double> const below = Values(basis, down.data());
        // The tolerance grows with partials larger than 1 and stays absolute for smaller ones,
        // where a relative bound would be too strict near zero.
        for (int k = 0; k < n; ++k)
          EXPECT_NEAR(partials[k][d], (above[k] - below[k]) / (2 * h), 1e-6 * std::max(1.0, std::fabs(partials[k][d])))
            << "shape function " << k << ", direction " << d;
      }
    }
  }
}

// The extra nodes, such as the face centre of Tri7, have no influence on evaluation: values given
// there are not interpolated. A change that gave them shape functions would break this test and
// the table above.
TEST(CMeshElementBasis, TypesWithUninterpolatedNodesEvaluateAsTheirLowerType)
{
  // Shape functions are compared by the reference parameter of their node.
  struct Pair
  {
    E::Type type, lower;
  };
  std::vector<std::array<double, 3>> const points = RandomParameters(10);
  for (Pair pair : std::vector<Pair>{{E::Tri7, E::Tri6},
                                     {E::Tri13, E::Tri9},
                                     {E::Tet14, E::Tet10},
                                     {E::Tet15, E::Tet10},
                                     {E::Pyra19, E::Pyra18},
                                     {E::Prism21, E::Prism20}})
  {
    SCOPED_TRACE(Name(pair.type));
    CMeshElementBasis const& basis = Basis(pair.type);
    CMeshElementBasis const& lower = Basis(pair.lower);
    int const n = basis.Inquire_NumShapeFunctions();
    ASSERT_EQ(n, lower.Inquire_NumShapeFunctions());
    for (std::array<double, 3> const& p : points)
    {
      std::vector<double> const values = Values(basis, p.data());
      std::vector<double> const lowerValues = Values(lower, p.data());
      for (int k = 0; k < n; ++k)
      {
        std::array<double, 3> const node = NodeParameter(basis, basis.Inquire_LagVertices()[k]);
        // Functions cannot be paired by node number, since the base centre is node 14 in Pyra19
        // but node 13 in Pyra18. The reference parameters are compared exactly, so both types must
        // hold identical doubles.
        int match = -1;
        for (int m = 0; m < n; ++m)
          if (NodeParameter(lower, lower.Inquire_LagVertices()[m]) == node)
            match = m;
        // Stops the test when no partner exists, because match is used as an index on the next
        // line.
        ASSERT_GE(match, 0) << "shape function " << k;
        EXPECT_NEAR(values[k], lowerValues[match], 1e-12) << "shape function " << k;
      }
    }
  }
}

TEST(CMeshElementBasis, Edge3AtItsMiddleAndTri3Partials)
{
  // An edge reads a single coordinate, so the address of one double is enough as the parameter.
  double const half = 0.5;
  // The 1 is in second place because functions are ordered along the edge, although the middle is
  // node 2. The comparison is exact, with no rounding allowed at this point.
  EXPECT_EQ(Values(Basis(E::Edge3), &half), (std::vector<double>{0.0, 1.0, 0.0}));

  CMeshElementBasis const& tri3 = Basis(E::Tri3);
  // The three functions are 1 - x - y, x and y, so their partials are the same at each random
  // point; the third column stays zero.
  std::vector<std::array<double, 3>> const expected = {{{-1, -1, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  for (std::array<double, 3> const& p : RandomParameters(5))
  {
    std::vector<std::array<double, 3>> partials(3);
    tri3.Evaluate_Partials(p.data(), reinterpret_cast<double(*)[3]>(partials.data()));
    for (int k = 0; k < 3; ++k)
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(partials[k][d], expected[k][d], 1e-14) << "shape function " << k;
  }
}

// Fixes where nodes sit in the reference element, in particular the interior ones, whose numbers
// do not follow from the corners.
TEST(CMeshElementBasis, ReferenceParametersOfTheNodes)
{
  struct Case
  {
    E::Type type;
    int node;
    std::array<double, 3> parameter;
  };
  // Compared exactly, so the stored values have to be the nearest doubles to these fractions. The
  // samples favour interior and face nodes: Tri13 node 9 lies at (2/9, 1/9), and the cell centres
  // are node 10 for Tet15 and node 20 for Hex27.
  for (Case const& c : std::vector<Case>{{E::Edge4, 2, {{1.0 / 3, 0, 0}}},
                                         {E::Tri13, 9, {{2.0 / 9, 1.0 / 9, 0}}},
                                         {E::Tri13, 10, {{4.0 / 9, 2.0 / 9, 0}}},
                                         {E::Quad16, 13, {{2.0 / 3, 1.0 / 3, 0}}},
                                         {E::Tet15, 10, {{0.25, 0.25, 0.25}}},
                                         {E::Tet15, 11, {{1.0 / 3, 1.0 / 3, 0}}},
                                         {E::Pyra5, 4, {{0, 0, 1}}},
                                         {E::Pyra19, 13, {{1.0 / 3, 1.0 / 3, 1.0 / 3}}},
                                         {E::Prism21, 15, {{1.0 / 3, 1.0 / 3, 0.5}}},
                                         {E::Hex27, 20, {{0.5, 0.5, 0.5}}},
                                         {E::Hex27, 26, {{0.5, 1, 0.5}}}})
    EXPECT_EQ(NodeParameter(Basis(c.type), c.node), c.parameter) << Name(c.type) << " node " << c.node;

  // Every type: the corners are those of the linear equivalent, all nodes are distinct,
  // and an index out of range gives the zero vector.
  for (ShapeCase const& c : shapeCases)
  {
    CMeshElementBasis const& basis = Basis(c.type);
    // Corner nodes keep the numbers they have in the linear type, so code that needs the corners
    // alone can take the first nodes of a higher type: 0 to 2 of a Tri13 are those of Tri3.
    CMeshElementBasis const& linear = Basis(E::Type_Inquire_LinearEquivalent(c.type));
    for (int i = 0; i < linear.Inquire_NumVertices(); ++i)
      EXPECT_EQ(NodeParameter(basis, i), NodeParameter(linear, i)) << Name(c.type) << " corner " << i;
    for (int i = 0; i < basis.Inquire_NumVertices(); ++i)
      for (int j = 0; j < i; ++j)
        EXPECT_NE(NodeParameter(basis, i), NodeParameter(basis, j)) << Name(c.type) << " nodes " << j << ", " << i;
    // The two values just outside the valid range, one below the first node and one past the last.
    for (int index : {-1, basis.Inquire_NumVertices()})
    {
      // Starts at (5, 5), so reading zeros afterwards shows that an index out of range still
      // overwrites the output.
      Vector2D uv(5.0, 5.0);
      basis.VertexIndex_Inquire_Parameter(index, uv);
      EXPECT_EQ(NodeParameter(basis, index), (std::array<double, 3>{{0, 0, 0}}));
      EXPECT_EQ(uv.U(), 0.0);
      EXPECT_EQ(uv.V(), 0.0);
    }
  }
}

// The edges go round the face in order and the last one returns to node 0. An entry lists start,
// end and then the interior nodes from start to end, the same slot order as CMeshEdge: (2, 0, 7,
// 8) meets 7 before 8.
TEST(CMeshElementBasis, FaceEdgeListsOfTheFaceTypes)
{
  struct Case
  {
    E::Type type;
    // The text form covers the edge type and the node order in one comparison. Tri7 and Tri6 share
    // a list, since the centre node lies on no edge.
    Texts edges;
  };
  std::vector<Case> const cases = {
    {E::Tri3, {"Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 0)"}},
    {E::Tri6, {"Edge3 (0, 1, 3)", "Edge3 (1, 2, 4)", "Edge3 (2, 0, 5)"}},
    {E::Tri7, {"Edge3 (0, 1, 3)", "Edge3 (1, 2, 4)", "Edge3 (2, 0, 5)"}},
    {E::Tri9, {"Edge4 (0, 1, 3, 4)", "Edge4 (1, 2, 5, 6)", "Edge4 (2, 0, 7, 8)"}},
    {E::Tri13, {"Edge4 (0, 1, 3, 4)", "Edge4 (1, 2, 5, 6)", "Edge4 (2, 0, 7, 8)"}},
    {E::Quad4, {"Edge2 (0, 1)", "Edge2 (1, 2)", "Edge2 (2, 3)", "Edge2 (3, 0)"}},
    {E::Quad8, {"Edge3 (0, 1, 4)", "Edge3 (1, 2, 5)", "Edge3 (2, 3, 6)", "Edge3 (3, 0, 7)"}},
    {E::Quad9, {"Edge3 (0, 1, 4)", "Edge3 (1, 2, 5)", "Edge3 (2, 3, 6)", "Edge3 (3, 0, 7)"}},
    {E::Quad12, {"Edge4 (0, 1, 4, 5)", "Edge4 (1, 2, 6, 7)", "Edge4 (2, 3, 8, 9)", "Edge4 (3, 0, 10, 11)"}},
    {E::Quad16, {"Edge4 (0, 1, 4, 5)", "Edge4 (1, 2, 6, 7)", "Edge4 (2, 3, 8, 9)", "Edge4 (3, 0, 10, 11)"}},
    // Other dimensions have none.
    {E::Edge3, {}},
    {E::Hex8, {}},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    CMeshFaceEdge const* edges = nullptr;
    int count = -1;
    // Returns true for edge and cell types as well: having no face edges is an empty list, not a
    // failure.
    EXPECT_TRUE(Basis(c.type).Inquire_CMeshFaceEdges(&edges, &count));
    Texts texts;
    for (int k = 0; k < count; ++k)
      texts.push_back(edges[k].ToCharString().ConstData());
    EXPECT_EQ(texts, c.edges) << Name(c.type);
  }
  EXPECT_TRUE(log.Messages().empty());
}

// A basis for an unsupported type can still be constructed and queried. It has no nodes and no
// functions, its lists are empty, and evaluation leaves the caller's buffers alone.
TEST(CMeshElementBasis, UnsupportedTypesGiveEmptyBasesAfterTheirMessages)
{
  std::string const unknown = ":  Unknown element type ";
  struct Case
  {
    // Held as int so that 13, which has no enumerator, can stand beside the named types.
    int value;
    Texts errors;
  };
  // The three values fail at different depths. NoType is refused at once; AnyFace has a name but
  // no node count; 13 has neither and goes on through the parameters and the linear equivalent
  // before it is refused.
  std::vector<Case> const cases = {
    {E::NoType,
     {"CMeshElement::Type_Inquire_Description" + unknown + "0\n",
      "CMeshElementBasis::CMeshElementBasis:  UnknownCMeshElementType not supported!\n"}},
    {E::AnyFace,
     {"CMeshElement::Type_Inquire_NumVertices" + unknown + "110\n",
      "CMeshElement::Type_Inquire_NumVertices" + unknown + "110\n",
      "CMeshElementBasis::CMeshElementBasis:  Face not supported!\n"}},
    {13,
     {"CMeshElement::Type_Inquire_NumVertices" + unknown + "13\n",
      "CMeshElement::Type_Inquire_NumVertices" + unknown + "13\n",
      "CMeshElement::Type_Inquire_Description" + unknown + "13\n",
      "CMeshElementBasis::Assign_Parameters:  UnknownCMeshElementType not supported when computing parameters!\n",
      "CMeshElement::Type_Inquire_LinearEquivalent" + unknown + "13\n",
      "CMeshElement::Type_Inquire_Description" + unknown + "13\n",
      "CMeshElementBasis::CMeshElementBasis:  UnknownCMeshElementType not supported when modifying lagMonomials_!\n"}},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    log.Forget();
    // Constructed directly and not through the mapper, whose cache would log these messages just
    // once per process.
    CMeshElementBasis const basis(static_cast<E::Type>(c.value));
    EXPECT_EQ(log.Texts("error"), c.errors) << c.value;
    EXPECT_EQ(basis.Inquire_NumShapeFunctions(), 0);
    EXPECT_EQ(basis.Inquire_NumVertices(), 0);
    double const p[3] = {0.5, 0.5, 0.5};
    // The 7s here and in partial are markers: with zero shape functions there is nothing to write,
    // so they have to survive both calls.
    double value = 7.0;
    double partial[1][3] = {{7.0, 7.0, 7.0}};
    basis.Evaluate(p, &value);
    basis.Evaluate_Partials(p, partial);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(partial[0][0], 7.0);
    CMeshFaceEdge const* faceEdges = nullptr;
    CMeshCellEdge const* cellEdges = nullptr;
    CMeshCellFace const* cellFaces = nullptr;
    // Starting at -1 lets a count that was left unwritten pull the sum below zero.
    int counts[3] = {-1, -1, -1};
    EXPECT_TRUE(basis.Inquire_CMeshFaceEdges(&faceEdges, &counts[0]));
    EXPECT_TRUE(basis.Inquire_CMeshCellEdges(&cellEdges, &counts[1]));
    EXPECT_TRUE(basis.Inquire_CMeshCellFaces(&cellFaces, &counts[2]));
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 0);
  }
}

// The overload has to suit the dimension: a face takes two coordinates, a cell three, an edge one.
// A call with too few coordinates or a bad index changes nothing and logs nothing, so a caller
// gets no sign that the value was dropped.
TEST(CMeshElementBasis, AssigningAParameterStoresWhatFitsTheDimension)
{
  RecordingErrorHandler log;
  // A separate object on purpose: changing a cached basis would move the nodes for the other tests
  // in the process.
  CMeshElementBasis tri3(E::Tri3);
  // The face keeps the first two coordinates and drops the 9, which reads back as 0.
  tri3.VertexIndex_Assign_Parameter(1, Vector3D(0.25, 0.75, 9.0));
  EXPECT_EQ(NodeParameter(tri3, 1), (std::array<double, 3>{{0.25, 0.75, 0.0}}));
  tri3.VertexIndex_Assign_Parameter(2, 0.5); // a single coordinate does not fit a face
  EXPECT_EQ(NodeParameter(tri3, 2), (std::array<double, 3>{{0.0, 1.0, 0.0}}));
  tri3.VertexIndex_Assign_Parameter(3, Vector2D(0.5, 0.5)); // out of range: nothing
  tri3.VertexIndex_Assign_Parameter(-1, Vector2D(0.5, 0.5));
  // Node 0 is still at the origin, so neither of the two bad indices was redirected to the first
  // node.
  EXPECT_EQ(NodeParameter(tri3, 0), (std::array<double, 3>{{0.0, 0.0, 0.0}}));

  CMeshElementBasis tet4(E::Tet4);
  tet4.VertexIndex_Assign_Parameter(3, Vector2D(0.5, 0.5)); // a Vector2D does not fit a cell
  EXPECT_EQ(NodeParameter(tet4, 3), (std::array<double, 3>{{0.0, 0.0, 1.0}}));
  tet4.VertexIndex_Assign_Parameter(3, Vector3D(0.1, 0.2, 0.3));
  EXPECT_EQ(NodeParameter(tet4, 3), (std::array<double, 3>{{0.1, 0.2, 0.3}}));

  CMeshElementBasis edge2(E::Edge2);
  edge2.VertexIndex_Assign_Parameter(1, 0.75);
  double u = 0.0;
  // The single-coordinate query reads back what the matching assignment stored; 0.75 is exact in
  // binary, so equality is safe to ask for.
  edge2.VertexIndex_Inquire_Parameter(1, u);
  EXPECT_EQ(u, 0.75);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshElementBasis, PrintLogsTheTextDump)
{
  RecordingErrorHandler log;
  Basis(E::Edge3).Print();
  Basis(E::Tet4).Print();
  // Each Print sends its whole dump as one info message, so two calls give two entries, not one
  // per line.
  Texts const dumps = log.Texts("info");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(log.Texts("error").empty());
  std::string const hyphens(40, '-');
  // Splits a dump into lines. std::getline drops the line ends, so the closing newline is checked
  // separately on the raw text.
  auto lines = [](std::string const& text) {
    Texts result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      result.push_back(line);
    return result;
  };
  // The address line is checked for its frame only.
  Texts edge3 = lines(dumps[0]);
  // Two hyphen lines, the address line, three properties and three nodes make 9. The assertion
  // comes before the indexing below, which needs the second line to exist.
  ASSERT_EQ(edge3.size(), 9u);
  EXPECT_EQ(edge3[1].rfind("CMeshElementBasis ", 0), 0u);
  EXPECT_EQ(edge3[1].back(), ':');
  // The address differs from run to run, so after the check of its frame the line is replaced by a
  // fixed word and the whole dump can be compared at once.
  edge3[1] = "address";
  // Nodes are listed by node number, so the middle of the edge comes last. The digits are part of
  // the expected text: 0.5 is printed with one more decimal than 0 and 1.
  EXPECT_EQ(edge3, (Texts{hyphens, "address", "\telemType = Edge3", "\tdim = 1", "\tdegree = 2", "V[0] = (0.000000)",
                          "V[1] = (1.000000)", "V[2] = (0.5000000)", hyphens}));
  EXPECT_EQ(dumps[0].back(), '\n');

  Texts tet4 = lines(dumps[1]);
  // Six lines of frame and properties, then 4 nodes, 6 edges and 4 faces: 20 in all. The edge and
  // face sections follow the nodes for a cell type; the Edge3 dump has neither.
  ASSERT_EQ(tet4.size(), 6u + 4u + 6u + 4u);
  tet4[1] = "address";
  // Pins the direction of the cell edges and the starting node of the faces as well as their
  // members: E[4] runs from 3 to 2, and F[0] starts at node 3.
  EXPECT_EQ(tet4, (Texts{hyphens,
                         "address",
                         "\telemType = Tet4",
                         "\tdim = 3",
                         "\tdegree = 1",
                         "V[0] = (0.000000, 0.000000, 0.000000)",
                         "V[1] = (1.000000, 0.000000, 0.000000)",
                         "V[2] = (0.000000, 1.000000, 0.000000)",
                         "V[3] = (0.000000, 0.000000, 1.000000)",
                         "E[0] = Edge2 (0, 1)",
                         "E[1] = Edge2 (1, 2)",
                         "E[2] = Edge2 (2, 0)",
                         "E[3] = Edge2 (0, 3)",
                         "E[4] = Edge2 (3, 2)",
                         "E[5] = Edge2 (1, 3)",
                         "F[0] = Tri3 (3, 0, 1)",
                         "F[1] = Tri3 (1, 0, 2)",
                         "F[2] = Tri3 (1, 2, 3)",
                         "F[3] = Tri3 (0, 3, 2)",
                         hyphens}));
}
