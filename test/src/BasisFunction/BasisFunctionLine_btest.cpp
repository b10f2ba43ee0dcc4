// The line bases: one parametrised suite over every line class (identity of the three
// ways in, constants, the length check, derivatives against finite differences, the
// family's defining property), then the factory's refusals, reference values, the dump
// and the Lagrange node queries.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

// Each row of a table describes one line class, and the LineBasis suite runs its four tests once
// per row. A row reaches its basis through a typed singleton getter, while the factory and the
// static pointer must lead to the same object. The eval helper wraps the three evaluation calls
// behind one selector, so values and both derivatives go through the same loops. Finite
// differences link each derivative to the one below it, and the family test then pins down the
// values themselves. The plain tests after the suite fix error texts, exact numbers, printed
// output and node order.
struct LineClass
{
  const char* name;
  BasisFunctionCategory category;
  int order;
  // Counts the functions attached to the end nodes; the remaining ones belong to the cell. It is 2
  // except for Legendre and for Bernstein order 0, where it is 0.
  int nBasisNode;
  const BasisFunctionLineBase* (*getter)();
  // Holds the address of the static pointer, not its value. The table is built during static
  // initialisation, when pointers defined in another translation unit may not be set yet, so it is
  // dereferenced only inside a test.
  const BasisFunctionLineBase* const* pointer;
  // Must repeat the asserted expression character by character, which is why the Lagrange rows
  // have no blanks around ==.
  const char* condition;   // the length check's condition text
  // True only for the two order 0 classes. Their derivative calls still raise the plain form.
  bool valuesReportLength; // evalBasis raises the detailed form with "nphi = %d"
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failing parameter would be shown as raw bytes.
void PrintTo(const LineClass& c, std::ostream* out) { *out << c.name; }

// Turns each template instance into a plain function of one signature, so that different classes
// fit in the same table column.
template<class Category, int Order>
const BasisFunctionLineBase* getter() { return BasisFunctionLine<Category, Order>::singleton(); }

typedef BasisFunctionLineBase B;
const BasisFunctionCategory H = BasisFunctionCategory_Hierarchical;
const BasisFunctionCategory L = BasisFunctionCategory_Legendre;
const BasisFunctionCategory G = BasisFunctionCategory_Lagrange;
const BasisFunctionCategory Z = BasisFunctionCategory_Bernstein;
const BasisFunctionCategory R = BasisFunctionCategory_RBS;

// A class missing from this table gets none of the LineBasis tests. Names must be unique and
// contain only letters, digits or underscores, as they become test names.
const LineClass lineClasses[] = {
  {"HierarchicalP1", H, 1, 2, getter<Hierarchical, 1>, &B::HierarchicalP1, "nphi == 2", false},
  {"HierarchicalP2", H, 2, 2, getter<Hierarchical, 2>, &B::HierarchicalP2, "nphi == 3", false},
  {"HierarchicalP3", H, 3, 2, getter<Hierarchical, 3>, &B::HierarchicalP3, "nphi == 4", false},
  {"HierarchicalP4", H, 4, 2, getter<Hierarchical, 4>, &B::HierarchicalP4, "nphi == 5", false},
  {"HierarchicalP5", H, 5, 2, getter<Hierarchical, 5>, &B::HierarchicalP5, "nphi == 6", false},
  {"HierarchicalP6", H, 6, 2, getter<Hierarchical, 6>, &B::HierarchicalP6, "nphi == 7", false},
  {"HierarchicalP7", H, 7, 2, getter<Hierarchical, 7>, &B::HierarchicalP7, "nphi == 8", false},
  {"LegendreP0", L, 0, 0, getter<Legendre, 0>, &B::LegendreP0, "nphi == 1", true},
  {"LegendreP1", L, 1, 0, getter<Legendre, 1>, &B::LegendreP1, "nphi == 2", false},
  {"LegendreP2", L, 2, 0, getter<Legendre, 2>, &B::LegendreP2, "nphi == 3", false},
  {"LegendreP3", L, 3, 0, getter<Legendre, 3>, &B::LegendreP3, "nphi == 4", false},
  {"LegendreP4", L, 4, 0, getter<Legendre, 4>, &B::LegendreP4, "nphi == 5", false},
  {"LegendreP5", L, 5, 0, getter<Legendre, 5>, &B::LegendreP5, "nphi == 6", false},
  {"LegendreP6", L, 6, 0, getter<Legendre, 6>, &B::LegendreP6, "nphi == 7", false},
  {"LegendreP7", L, 7, 0, getter<Legendre, 7>, &B::LegendreP7, "nphi == 8", false},
  {"LagrangeP1", G, 1, 2, getter<Lagrange, 1>, &B::LagrangeP1, "nphi==2", false},
  {"LagrangeP2", G, 2, 2, getter<Lagrange, 2>, &B::LagrangeP2, "nphi==3", false},
  {"LagrangeP3", G, 3, 2, getter<Lagrange, 3>, &B::LagrangeP3, "nphi==4", false},
  {"LagrangeP4", G, 4, 2, getter<Lagrange, 4>, &B::LagrangeP4, "nphi==5", false},
  {"LagrangeP5", G, 5, 2, getter<Lagrange, 5>, &B::LagrangeP5, "nphi==6", false},
  {"BernsteinP0", Z, 0, 0, getter<Bernstein, 0>, &B::BernsteinP0, "nphi == 1", true},
  {"BernsteinP1", Z, 1, 2, getter<Bernstein, 1>, &B::BernsteinP1, "nphi == 2", false},
  {"BernsteinP2", Z, 2, 2, getter<Bernstein, 2>, &B::BernsteinP2, "nphi == 3", false},
  {"BernsteinP3", Z, 3, 2, getter<Bernstein, 3>, &B::BernsteinP3, "nphi == 4", false},
  {"BernsteinP4", Z, 4, 2, getter<Bernstein, 4>, &B::BernsteinP4, "nphi == 5", false},
  {"RBSP1", R, 1, 2, getter<RBS, 1>, &B::RBSP1, "nphi == 2", false},
};

// The numeric value is the derivative order, which is what the failure messages print.
enum Eval { Values = 0, First = 1, Second = 2 };

// Passes exactly nBasis() as the length, so the length check is met and the result has one entry
// per function.
std::vector<Real> eval(const BasisFunctionLineBase* basis, Eval which, Real s)
{
  std::vector<Real> out(basis->nBasis());
  switch (which)
  {
  case Values: basis->evalBasis(s, out.data(), basis->nBasis()); break;
  case First: basis->evalBasisDerivative(s, out.data(), basis->nBasis()); break;
  case Second: basis->evalBasisHessianDerivative(s, out.data(), basis->nBasis()); break;
  }
  return out;
}

// Points inside, at the ends of and outside the segment.
const Real points[] = {-0.4, 0.0, 0.13, 0.3, 0.5, 0.77, 1.0, 1.6};

using VARNTest::gaussRule;

class LineBasis : public testing::TestWithParam<LineClass>
{
protected:
  const BasisFunctionLineBase* basis() const { return GetParam().getter(); }
};

} // namespace

TEST_P(LineBasis, FactoryGetterAndPointerAgreeAndConstantsHold)
{
  const LineClass& c = GetParam();
  const BasisFunctionLineBase* fromGetter = c.getter();
  ASSERT_NE(fromGetter, nullptr);
  // Asked twice on purpose: a factory that built a new object per request would fail the pointer
  // comparison.
  EXPECT_EQ(BasisFunctionLineBase::getBasisFunction(c.order, c.category), fromGetter);
  EXPECT_EQ(BasisFunctionLineBase::getBasisFunction(c.order, c.category), fromGetter);
  EXPECT_EQ(*c.pointer, fromGetter);
  EXPECT_EQ(c.getter(), fromGetter);

  EXPECT_EQ(fromGetter->order(), c.order);
  EXPECT_EQ(fromGetter->nBasis(), c.order + 1);
  EXPECT_EQ(fromGetter->category(), c.category);
  EXPECT_EQ(fromGetter->nBasisNode(), c.nBasisNode);
  // The two counts must add up to nBasis(): Hierarchical order 3 has 4 functions, 2 on nodes and 2
  // in the cell, while Legendre order 0 has 0 and 1.
  EXPECT_EQ(fromGetter->nBasisCell(), c.order + 1 - c.nBasisNode);
}

TEST_P(LineBasis, WrongLengthRaisesAndWritesNothing)
{
  const LineClass& c = GetParam();
  const BasisFunctionLineBase* b = basis();
  const int n = b->nBasis();
  // The text keeps the blank after "failed", where the detailed form has a full stop and a new
  // line instead.
  const std::string plain = std::string("Developer Error!!!\nAssertion \"") + c.condition + "\" failed ";

  // One too few and one too many. For order 0 the short length is 0, so an empty request must be
  // refused too.
  for (int nphi : {n - 1, n + 1})
  {
    // With n + 2 entries, even a call that wrongly accepted n + 1 would stay inside the vector and
    // show up as a changed 42.
    std::vector<Real> out(n + 2, 42.0);
    // For LegendreP0 with length 0 this gives the condition nphi == 1 followed by a line reading
    // nphi = 0.
    const std::string valuesText = c.valuesReportLength
      ? std::string("Developer Error!!!\nAssertion \"") + c.condition + "\" failed.\nnphi = " + std::to_string(nphi)
      : plain;
    EXPECT_VARN_TEXT(b->evalBasis(0.3, out.data(), nphi), AssertionException, valuesText);
    EXPECT_VARN_TEXT(b->evalBasisDerivative(0.3, out.data(), nphi), AssertionException, plain);
    EXPECT_VARN_TEXT(b->evalBasisHessianDerivative(0.3, out.data(), nphi), AssertionException, plain);
    for (Real v : out)
      EXPECT_EQ(v, 42.0);
  }

  // A correct call writes entries 0 to n-1 only.
  std::vector<Real> out(n + 1, 42.0);
  b->evalBasis(0.3, out.data(), n);
  b->evalBasisDerivative(0.3, out.data(), n);
  b->evalBasisHessianDerivative(0.3, out.data(), n);
  // The vector has one entry beyond the n allowed, so an overrun by any of the three calls would
  // change it.
  EXPECT_EQ(out[n], 42.0);
}

TEST_P(LineBasis, DerivativesAgreeWithFiniteDifferences)
{
  const BasisFunctionLineBase* b = basis();
  // The five-point formula has an error of order h^4, about 1e-12 times a fifth derivative, while
  // rounding adds about 1e-13 times the size of the values. A much smaller step would let the
  // rounding grow.
  const Real h = 1e-3;
  for (Real s : points)
  {
    for (Eval which : {First, Second})
    {
      // Second derivatives are compared with differences of the first, which are themselves
      // checked against the values. This avoids a second difference, whose rounding error would be
      // divided by h twice.
      const Eval lower = which == First ? Values : First;
      const std::vector<Real> exact = eval(b, which, s);
      const std::vector<Real> m2 = eval(b, lower, s - 2*h), m1 = eval(b, lower, s - h);
      const std::vector<Real> p1 = eval(b, lower, s + h), p2 = eval(b, lower, s + 2*h);
      // Never below 1, so small derivatives get an absolute tolerance and large ones, as at s =
      // 1.6, a relative one.
      Real scale = 1;
      for (Real v : exact)
        scale = std::max(scale, std::fabs(v));
      for (int i = 0; i < b->nBasis(); i++)
      {
        // For the function s the bracket is -2h + 8h + 8h - 2h = 12h, which gives slope 1.
        const Real fd = (m2[i] - 8*m1[i] + 8*p1[i] - p2[i])/(12*h);
        EXPECT_NEAR(exact[i], fd, 1e-7*scale) << "s = " << s << " function " << i << " derivative " << which;
      }
    }
  }
}

TEST_P(LineBasis, FamilyPropertyHolds)
{
  const LineClass& c = GetParam();
  const BasisFunctionLineBase* b = basis();
  const int n = b->nBasis();

  switch (c.category)
  {
  case BasisFunctionCategory_Lagrange:
  {
    std::vector<double> nodes;
    getLagrangeNodes_Line(c.order, nodes);
    // Stops here on a wrong node count, since the loop below indexes nodes up to n - 1.
    ASSERT_EQ((int)nodes.size(), n);
    for (int j = 0; j < n; j++)
    {
      const std::vector<Real> phi = eval(b, Values, nodes[j]);
      for (int i = 0; i < n; i++)
        EXPECT_NEAR(phi[i], i == j ? 1.0 : 0.0, 1e-13) << "node " << j << " function " << i;
    }
    break;
  }
  case BasisFunctionCategory_Legendre:
  {
    std::vector<Real> x, w;
    // The highest product is order 7 times order 7, degree 14, so eight points integrate it
    // exactly apart from rounding.
    gaussRule(8, x, w);  // exact to degree 15
    std::vector<Real> mass(n*n, 0.0);
    for (std::size_t q = 0; q < x.size(); q++)
    {
      const std::vector<Real> phi = eval(b, Values, x[q]);
      // Adds up the integral of phi[i]*phi[j] in row-major order. Orthonormal functions give the
      // identity matrix.
      for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
          mass[i*n + j] += w[q]*phi[i]*phi[j];
    }
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        EXPECT_NEAR(mass[i*n + j], i == j ? 1.0 : 0.0, 1e-13) << i << ", " << j;

    const std::vector<Real> at0 = eval(b, Values, 0.0), at1 = eval(b, Values, 1.0);
    for (int k = 0; k < n; k++)
    {
      EXPECT_NEAR(at1[k], std::sqrt(2*k + 1.0), 1e-13);
      // The end values fix the scaling and sign, which orthonormality alone leaves open: order 1
      // runs from -sqrt(3) to sqrt(3), order 2 is sqrt(5) at both ends.
      EXPECT_NEAR(at0[k], (k % 2 ? -1 : 1)*std::sqrt(2*k + 1.0), 1e-13);
    }
    break;
  }
  case BasisFunctionCategory_Hierarchical:
  {
    // Node functions at the ends; every mode of degree 2 or more vanishes there.
    const std::vector<Real> at0 = eval(b, Values, 0.0), at1 = eval(b, Values, 1.0);
    for (int k = 0; k < n; k++)
    {
      // Compared exactly, so the end values must come out without rounding error.
      EXPECT_EQ(at0[k], k == 0 ? 1.0 : 0.0) << k;
      EXPECT_EQ(at1[k], k == 1 ? 1.0 : 0.0) << k;
    }
    // Under s -> 1 - s the node functions swap, even modes stay and odd modes flip.
    for (Real s : points)
    {
      // The points outside the segment take part too, because the symmetry is a polynomial
      // identity and does not stop at the ends.
      const std::vector<Real> phi = eval(b, Values, s), mirrored = eval(b, Values, 1 - s);
      EXPECT_NEAR(phi[0], mirrored[1], 1e-13);
      for (int k = 2; k < n; k++)
        EXPECT_NEAR(phi[k], (k % 2 ? -1 : 1)*mirrored[k], 1e-12*std::max(1.0, std::fabs(phi[k])));
    }
    // Each mode reaches magnitude 1 and no more on the segment.
    for (int k = 2; k < n; k++)
    {
      Real largest = 0;
      // Samples lie 5e-5 apart, so a peak is missed by at most 2.5e-5. The curve is flat there, so
      // the loss goes with the square of that distance and stays well below 1e-7.
      for (int i = 0; i <= 20000; i++)
        largest = std::max(largest, std::fabs(eval(b, Values, i/20000.0)[k]));
      EXPECT_NEAR(largest, 1.0, 1e-7) << "mode " << k;
    }
    break;
  }
  case BasisFunctionCategory_Bernstein:
  {
    // Stays within the segment because the functions turn negative outside it: at s = 1.6 the
    // linear one, 1 - s, is -0.6.
    for (int i = 0; i <= 50; i++)
    {
      const std::vector<Real> phi = eval(b, Values, i/50.0);
      Real sum = 0;
      for (Real v : phi)
      {
        EXPECT_GE(v, 0.0);
        sum += v;
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
    }
    // The node-1 function is the last entry.
    if (c.order > 0)
    {
      EXPECT_EQ(eval(b, Values, 0.0).front(), 1.0);
      // Bernstein keeps its s = 1 function at the back, unlike Lagrange and Hierarchical, which
      // keep it at entry 1. Code that takes end values from entries 0 and 1 does not carry over.
      EXPECT_EQ(eval(b, Values, 1.0).back(), 1.0);
    }
    break;
  }
  default:  // RBS: the linear node functions
    for (Real s : points)
    {
      const std::vector<Real> phi = eval(b, Values, s);
      EXPECT_DOUBLE_EQ(phi[0], 1 - s);
      EXPECT_DOUBLE_EQ(phi[1], s);
    }
  }

  // The nested families: a lower order is the leading part of the highest order, for
  // values and both derivatives.
  if (c.category == BasisFunctionCategory_Hierarchical || c.category == BasisFunctionCategory_Legendre)
  {
    // Order 7 is the highest the factory builds for both families; order 8 is refused.
    const BasisFunctionLineBase* top = BasisFunctionLineBase::getBasisFunction(7, c.category);
    for (Real s : points)
      for (Eval which : {Values, First, Second})
      {
        // Equality is exact, so changing the arithmetic of one order alone breaks this even if the
        // result differs only in the last bit. Copying coefficients between orders relies on this
        // nesting.
        const std::vector<Real> mine = eval(b, which, s), full = eval(top, which, s);
        for (int i = 0; i < n; i++)
          EXPECT_EQ(mine[i], full[i]) << "s = " << s << " function " << i << " derivative " << which;
      }
  }

  // The interpolating families add up to one; their derivatives to zero.
  if (c.category == BasisFunctionCategory_Lagrange || c.category == BasisFunctionCategory_Bernstein ||
      c.category == BasisFunctionCategory_RBS)
  {
    for (Real s : points)
    {
      const Eval all[] = {Values, First, Second};
      for (Eval which : all)
      {
        Real sum = 0, scale = 1;
        for (Real v : eval(b, which, s))
        {
          sum += v;
          // Terms that cancel leave rounding error in proportion to their size. BernsteinP4 second
          // derivatives at 0.5 are 3, 0, -6, 0, 3, so the zero sum is allowed 6e-13.
          scale = std::max(scale, std::fabs(v));
        }
        EXPECT_NEAR(sum, which == Values ? 1.0 : 0.0, 1e-13*scale) << "s = " << s << " derivative " << which;
      }
    }
  }
}

// The last argument names each instance after its row, so a failure shows the class instead of an
// index.
INSTANTIATE_TEST_SUITE_P(EveryLineClass, LineBasis, testing::ValuesIn(lineClasses),
                         [](const testing::TestParamInfo<LineClass>& info) { return std::string(info.param.name); });

TEST(BasisFunctionLine, FactoryRefusesOrdersAndCategoriesItLacks)
{
  const std::string prefix = "Developer Error!!!\nError in BasisFunctionLine::getBasisFunction: unexpected ";
  // The category is an int so that the table can also hold values with no enumerator, such as 6
  // and -1; it is cast at the call.
  struct Case { int category; int order; const char* text; };
  // Orders sit mainly just outside each family's range, so widening a family in the factory means
  // changing its rows here.
  const Case cases[] = {
    {H, 0, "hierarchical order = 0\n"}, {H, 8, "hierarchical order = 8\n"}, {H, -1, "hierarchical order = -1\n"},
    {L, 8, "Legendre order = 8\n"}, {L, -1, "Legendre order = -1\n"},
    {G, 0, "Lagrange order = 0\n"}, {G, 6, "Lagrange order = 6\n"}, {G, 8, "Lagrange order = 8\n"},
    {Z, 5, "Bernstein order = 5\n"}, {Z, 8, "Bernstein order = 8\n"}, {Z, -1, "Bernstein order = -1\n"},
    {R, 0, "RBS order = 0\n"}, {R, 2, "RBS order = 2\n"}, {R, 8, "RBS order = 8\n"}, {R, -1, "RBS order = -1\n"},
    {BasisFunctionCategory_None, 1, "basis function category = 5\n"},
    {6, 0, "basis function category = 6\n"},
    {-1, 1, "basis function category = -1\n"},
  };
  for (const Case& c : cases)
    EXPECT_VARN_TEXT(BasisFunctionLineBase::getBasisFunction(c.order, static_cast<BasisFunctionCategory>(c.category)),
                     DeveloperException, prefix + c.text);
}

TEST(BasisFunctionLine, ReferenceValues)
{
  // Used for the points (3 - r3)/6 and (3 + r3)/6, where the cubic hierarchical mode reaches 1 and
  // -1.
  const Real r3 = std::sqrt(3.0);
  struct Case { const BasisFunctionLineBase* basis; Eval which; Real s; std::vector<Real> expected; };
  // The rows can be checked by hand. The mode 4s(1-s) is 4*0.3*0.7 = 0.84 at 0.3 and 4*(-0.4)*1.4
  // = -2.24 at -0.4. BernsteinP4 at 0.5 is 1, 4, 6, 4, 1 over 16.
  const Case cases[] = {
    {B::LagrangeP5, Values, 0.3,
     {-0.02734375, -0.01171875, 0.41015625, 0.8203125, -0.2734375, 0.08203125}},
    {B::LagrangeP2, Values, 0.5, {0, 0, 1}},
    {B::LagrangeP1, Values, 0.3, {0.7, 0.3}},
    {B::BernsteinP4, Values, 0.5, {1.0/16, 0.25, 0.375, 0.25, 1.0/16}},
    {B::BernsteinP4, First, 0.5, {-0.5, -1, 0, 1, 0.5}},
    {B::BernsteinP4, Second, 0.5, {3, 0, -6, 0, 3}},
    {B::BernsteinP3, Values, 0.0, {1, 0, 0, 0}},
    {B::BernsteinP3, Values, 1.0, {0, 0, 0, 1}},
    {B::BernsteinP3, Second, 0.5, {3, -3, -3, 3}},
    {B::HierarchicalP2, Values, 0.3, {0.7, 0.3, 0.84}},
    {B::HierarchicalP7, Values, 0.5, {0.5, 0.5, 1, 0, 1, 0, 1, 0}},
    {B::HierarchicalP3, Values, (3 - r3)/6, {(3 + r3)/6, (3 - r3)/6, 2.0/3, 1}},
    {B::HierarchicalP3, Values, (3 + r3)/6, {(3 - r3)/6, (3 + r3)/6, 2.0/3, -1}},
    {B::HierarchicalP2, Values, -0.4, {1.4, -0.4, -2.24}},
    {B::HierarchicalP2, Second, 1.6, {0, 0, -8}},
    {B::RBSP1, Values, 0.25, {0.75, 0.25}},
    {B::LegendreP2, First, 0.9, {0, 3.4641016151377544, 6*std::sqrt(5.0)*0.8}},
    {B::LegendreP2, Second, 0.1, {0, 0, 26.832815729997478}},
    {B::LegendreP0, Values, 1.6, {1}},
    {B::LegendreP0, First, -0.4, {0}},
    {B::LegendreP0, Second, 0.3, {0}},
    {B::BernsteinP0, Values, -0.4, {1}},
  };
  for (const Case& c : cases)
  {
    const std::vector<Real> got = eval(c.basis, c.which, c.s);
    // A length mismatch ends the test before expected is read past its end.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); i++)
      EXPECT_NEAR(got[i], c.expected[i], 1e-14*std::max(1.0, std::fabs(c.expected[i])))
        << "order " << c.basis->order() << " category " << c.basis->category() << " s = " << c.s
        << " derivative " << c.which << " function " << i;
  }
}

TEST(BasisFunctionLine, Dump)
{
  std::ostringstream out;
  B::LagrangeP3->dump(0, out);
  // The first argument is the number of leading blanks, here 4. Both dumps go to one stream, so
  // the line break each one writes is checked as well.
  B::HierarchicalP1->dump(4, out);
  EXPECT_EQ(out.str(), "BasisFunctionLine: order = 3  nBasis = 4\n"
                       "    BasisFunctionLine: order = 1  nBasis = 2\n");
}

TEST(BasisFunctionLine, LagrangeNodes)
{
  // Starts longer than needed and filled with 7, so the call must shrink the vector to four
  // entries and replace what was there.
  std::vector<double> s(10, 7.0);
  getLagrangeNodes_Line(3, s);
  EXPECT_EQ(s, (std::vector<double>{0, 1, 1.0/3, 2.0/3}));

  const std::vector<std::vector<double>> tables = {
    {0, 1}, {0, 1, 0.5}, {0, 1, 1.0/3, 2.0/3}, {0, 1, 0.25, 0.5, 0.75}, {0, 1, 0.2, 0.4, 0.6, 0.8}};
  const BasisFunctionLineBase* pointers[] = {B::LagrangeP1, B::LagrangeP2, B::LagrangeP3, B::LagrangeP4, B::LagrangeP5};
  for (int order = 1; order <= 5; order++)
  {
    getLagrangeNodes_Line(order, s);
    EXPECT_EQ(s, tables[order - 1]) << order;

    // Starts with a single entry, so this overload has to grow the vector to order + 1 points.
    std::vector<DLA::VectorS<1, Real>> points(1);
    getLagrangeNodes_Line(order, points);
    ASSERT_EQ(points.size(), tables[order - 1].size());
    for (std::size_t i = 0; i < points.size(); i++)
      EXPECT_EQ(points[i][0], tables[order - 1][i]);

    EXPECT_EQ(pointers[order - 1]->nBasis(), (int)tables[order - 1].size());
  }

  std::vector<Real> fromClass;
  // The class's own coordinates must match the free function, as tables[3] holds the nodes of
  // order 4.
  BasisFunctionLine<Lagrange, 4>::singleton()->coordinates(fromClass);
  EXPECT_EQ(fromClass, tables[3]);
}

TEST(BasisFunctionLine, LagrangeNodesRefuseOtherOrdersAndKeepTheArgument)
{
  for (int order : {0, 6, -1})
  {
    // The argument must survive the refusal, so the order has to be rejected before the vector is
    // resized or written.
    std::vector<double> s = {9, 8, 7};
    EXPECT_VARN_TEXT(getLagrangeNodes_Line(order, s), DeveloperException,
                     "Developer Error!!!\ngetLagrangeNodes_Line - Unsupported order.");
    EXPECT_EQ(s, (std::vector<double>{9, 8, 7}));

    std::vector<DLA::VectorS<1, Real>> points(2, DLA::VectorS<1, Real>(5.0));
    EXPECT_VARN_TEXT(getLagrangeNodes_Line(order, points), DeveloperException,
                     "Developer Error!!!\ngetLagrangeNodes_Line - Unsupported order.");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0][0], 5.0);
    EXPECT_EQ(points[1][0], 5.0);
  }

  // Caught by hand because the exception object is needed to read which source file threw it.
  try
  {
    std::vector<double> s;
    getLagrangeNodes_Line(6, s);
    FAIL() << "no exception";
  }
  catch (const DeveloperException& e)
  {
    EXPECT_EQ(VARNTest::throwFile(e), "src/BasisFunction/BasisFunctionLine_Lagrange.cpp");
  }
}
