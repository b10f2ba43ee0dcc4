// The triangle and quadrilateral bases: one parametrised suite over every area class (the
// three ways in, the constants, the length check, the extent of a write, derivatives
// against finite differences, the edge signs), then the factories' refusals and the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunctionAreaTestTools.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// How a class answers the second-derivative evaluation.
enum Hessian
{
  Exact,          // implemented
  CheckedMissing, // length checked, then "not implemented"
  Missing         // "not implemented" whatever the length
};

// One type serves both topologies, so a triangle call also carries four entries.
typedef std::array<int, 4> Signs;

// One row of the table that drives the suite. It is an aggregate filled by position from the TRI
// and QUAD macros, so a field added or moved here must be added or moved in both macros too.
struct AreaClass
{
  // Becomes the suffix of the generated test names, so it must be unique within the table and hold
  // only characters that GoogleTest accepts there.
  const char* name;
  // Used to build the source file name expected from a failed length check.
  const char* family;
  // Chooses the base class that the helpers cast to. It must match the topology behind getter,
  // because static_cast does no check at run time.
  bool triangle;
  BasisFunctionCategory category;
  int order, nBasis, nBasisNode, nBasisEdge, nBasisCell;
  // The asserted expression as text, compared character by character. That is why the triangle
  // Lagrange rows say "nphi==3" while others say "nphi == 3".
  const char* condition;
  Hessian hessian;
  const BasisFunctionBase* (*getter)();
  // Reads the static pointer when called, not when the table is built, so a row doesn't depend on
  // the initialisation order of static objects in different translation units.
  const BasisFunctionBase* (*pointer)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// a dump of its bytes.
void PrintTo(const AreaClass& c, std::ostream* out) { *out << c.name; }

// Gives the singletons one common signature by converting to the shared base, so that their
// addresses fit the same field of AreaClass.
template<class Topology, class Category, int Order>
const BasisFunctionBase* getter() { return BasisFunctionArea<Topology, Category, Order>::singleton(); }

typedef BasisFunctionAreaBase<Triangle> TriBase;
typedef BasisFunctionAreaBase<Quad> QuadBase;

// CAT is used as a string, as the end of an enumerator, as a type and as part of a member name.
// TRI(Hierarchical, 3, ...) yields the name "TriangleHierarchicalP3",
// BasisFunctionCategory_Hierarchical, the type argument Hierarchical and the pointer
// TriBase::HierarchicalP3. ORD is pasted into a name as well, so it must be a literal digit.
#define TRI(CAT, ORD, N, NN, NE, NC, COND, HESS)                                           \
  { "Triangle" #CAT "P" #ORD, #CAT, true, BasisFunctionCategory_##CAT, ORD, N, NN, NE, NC, COND, HESS, \
    getter<Triangle, CAT, ORD>, []() -> const BasisFunctionBase* { return TriBase::CAT##P##ORD; } }
// Same field order as TRI, with the flag false and QuadBase as the source of the pointer.
#define QUAD(CAT, ORD, N, NN, NE, NC, COND, HESS)                                          \
  { "Quad" #CAT "P" #ORD, #CAT, false, BasisFunctionCategory_##CAT, ORD, N, NN, NE, NC, COND, HESS, \
    getter<Quad, CAT, ORD>, []() -> const BasisFunctionBase* { return QuadBase::CAT##P##ORD; } }

// The counts of a triangle row follow (P+1)(P+2)/2: order 3 gives 10 = 3 node + 6 edge + 1 cell.
// Quadrilateral rows follow (P+1)^2, so order 3 gives 16 = 4 + 8 + 4, except the Bernstein and RBS
// rows, which expect a single cell function. Legendre rows count everything as cell functions.
const AreaClass areaClasses[] = {
  TRI(Hierarchical, 1, 3, 3, 0, 0, "nphi == 3", Exact),
  TRI(Hierarchical, 2, 6, 3, 3, 0, "nphi == 6", Exact),
  TRI(Hierarchical, 3, 10, 3, 6, 1, "nphi == 10", Exact),
  TRI(Hierarchical, 4, 15, 3, 9, 3, "nphi == 15", Exact),
  TRI(Hierarchical, 5, 21, 3, 12, 6, "nphi == 21", Exact),
  TRI(Hierarchical, 6, 28, 3, 15, 10, "nphi == 28", Exact),
  TRI(Hierarchical, 7, 36, 3, 18, 15, "nphi == 36", Exact),
  TRI(Legendre, 0, 1, 0, 0, 1, "nphi == 1", Exact),
  TRI(Legendre, 1, 3, 0, 0, 3, "nphi == 3", Exact),
  TRI(Legendre, 2, 6, 0, 0, 6, "nphi == 6", CheckedMissing),
  TRI(Legendre, 3, 10, 0, 0, 10, "nphi == 10", CheckedMissing),
  TRI(Legendre, 4, 15, 0, 0, 15, "nphi == 15", Missing),
  TRI(Legendre, 5, 21, 0, 0, 21, "nphi == 21", Missing),
  TRI(Legendre, 6, 28, 0, 0, 28, "nphi == 28", Missing),
  TRI(Legendre, 7, 36, 0, 0, 36, "nphi == 36", Missing),
  TRI(Lagrange, 1, 3, 3, 0, 0, "nphi==3", Exact),
  TRI(Lagrange, 2, 6, 3, 3, 0, "nphi==6", Exact),
  TRI(Lagrange, 3, 10, 3, 6, 1, "nphi==10", Exact),
  TRI(Lagrange, 4, 15, 3, 9, 3, "nphi==15", Exact),
  TRI(Lagrange, 5, 21, 3, 12, 6, "nphi==21", Exact),
  TRI(Bernstein, 1, 3, 3, 0, 0, "nphi == 3", Exact),
  TRI(Bernstein, 2, 6, 3, 3, 0, "nphi == 6", Exact),
  TRI(Bernstein, 3, 10, 3, 6, 1, "nphi == 10", Exact),
  TRI(Bernstein, 4, 15, 3, 9, 3, "nphi == 15", Exact),
  TRI(RBS, 1, 3, 3, 0, 0, "nphi == 3", Exact),
  TRI(RBS, 2, 6, 3, 3, 0, "nphi == 6", Exact),
  QUAD(Hierarchical, 1, 4, 4, 0, 0, "nphi == 4", Exact),
  QUAD(Legendre, 0, 1, 0, 0, 1, "nphi == 1", Exact),
  QUAD(Legendre, 1, 4, 0, 0, 4, "nphi == 4", Exact),
  QUAD(Legendre, 2, 9, 0, 0, 9, "nphi == 9", Exact),
  QUAD(Legendre, 3, 16, 0, 0, 16, "nphi == 16", Exact),
  QUAD(Legendre, 4, 25, 0, 0, 25, "nphi == 25", Exact),
  QUAD(Lagrange, 1, 4, 4, 0, 0, "nphi == 4", Exact),
  QUAD(Lagrange, 2, 9, 4, 4, 1, "nphi == 9", Exact),
  QUAD(Lagrange, 3, 16, 4, 8, 4, "nphi == 16", Exact),
  QUAD(Lagrange, 4, 25, 4, 12, 9, "nphi == 25", Exact),
  QUAD(Bernstein, 1, 1, 0, 0, 1, "nphi == 1", Exact),
  QUAD(RBS, 1, 1, 0, 0, 1, "nphi == 1", Exact),
};

// The evaluations of either topology, through its own base.
std::vector<std::vector<Real>> evalAny(const AreaClass& c, AreaEval which, Real s, Real t,
                                       const Signs& signs = {{1, 1, 1, 1}})
{
  // The table holds pointers to the common base, while the evaluations are reached through the
  // topology's base, hence the downcast picked by the flag.
  if (c.triangle)
    return eval(static_cast<const TriBase*>(c.getter()), which, s, t, signs);
  return eval(static_cast<const QuadBase*>(c.getter()), which, s, t, signs);
}

// Takes the caller's pointers and length unchanged, so a test can pass a wrong nphi or look at
// entries beyond the ones that should be written. The point and the signs are fixed because its
// callers check lengths and extents, not values.
void evalRawAny(const AreaClass& c, AreaEval which, Real* const* out, int nphi)
{
  const Signs signs = {{1, -1, 1, -1}};
  if (c.triangle)
    evalRaw(static_cast<const TriBase*>(c.getter()), which, 0.2, 0.3, signs, out, nphi);
  else
    evalRaw(static_cast<const QuadBase*>(c.getter()), which, 0.2, 0.3, signs, out, nphi);
}

// Must be given the same point and signs as the evalAny call it is compared with.
std::vector<std::vector<Real>> differencesAny(const AreaClass& c, AreaEval which, Real s, Real t,
                                              const Signs& signs)
{
  if (c.triangle)
    return differences(static_cast<const TriBase*>(c.getter()), which, s, t, signs);
  return differences(static_cast<const QuadBase*>(c.getter()), which, s, t, signs);
}

// Goes through the run-time choice by order and category, where getter names the class at compile
// time.
const BasisFunctionBase* factoryAny(const AreaClass& c)
{
  if (c.triangle)
    return TriBase::getBasisFunction(c.order, c.category);
  return QuadBase::getBasisFunction(c.order, c.category);
}

void countsAny(const AreaClass& c, int& node, int& edge, int& cell)
{
  if (c.triangle)
  {
    const TriBase* b = static_cast<const TriBase*>(c.getter());
    node = b->nBasisNode(); edge = b->nBasisEdge(); cell = b->nBasisCell();
  }
  else
  {
    const QuadBase* b = static_cast<const QuadBase*>(c.getter());
    node = b->nBasisNode(); edge = b->nBasisEdge(); cell = b->nBasisCell();
  }
}

// The wording names the triangle, which suffices while each quadrilateral row is marked Exact. The
// blank before the final newline is part of the compared text.
std::string missingHessianText(const AreaClass& c)
{
  return "Developer Error!!!\nP" + std::to_string(c.order) + " 2D Triangle Hessians not implemented yet \n";
}

class AreaBasis : public testing::TestWithParam<AreaClass> {};

TEST_P(AreaBasis, FactoryGetterAndPointerAgreeAndConstantsHold)
{
  const AreaClass& c = GetParam();
  const BasisFunctionBase* b = c.getter();
  // Stops the test on null, since the checks below dereference the pointer.
  ASSERT_NE(b, nullptr);
  // Asking twice, here and from the factory, shows that repeated calls give the same object and
  // not a new one.
  EXPECT_EQ(b, c.getter());
  EXPECT_EQ(b, factoryAny(c));
  EXPECT_EQ(b, factoryAny(c));
  EXPECT_EQ(b, c.pointer());

  EXPECT_EQ(b->order(), c.order);
  EXPECT_EQ(b->nBasis(), c.nBasis);
  EXPECT_EQ(b->category(), c.category);
  // No row expects -1, so a count left unset by countsAny would show up as a mismatch.
  int node = -1, edge = -1, cell = -1;
  countsAny(c, node, edge, cell);
  EXPECT_EQ(node, c.nBasisNode);
  EXPECT_EQ(edge, c.nBasisEdge);
  EXPECT_EQ(cell, c.nBasisCell);
  EXPECT_EQ(node + edge + cell, c.nBasis);
}

TEST_P(AreaBasis, WrongLengthRaisesAndWritesNothing)
{
  const AreaClass& c = GetParam();
  const std::string assertion = std::string("Developer Error!!!\nAssertion \"") + c.condition + "\" failed ";
  // Counts in int and casts back to AreaEval, which needs the enumerators from Values to Second to
  // be consecutive.
  for (int which = Values; which <= Second; which++)
    for (int nphi : { c.nBasis - 1, c.nBasis + 1 })
    {
      // Filled with a marker value and sized nBasis + 2, so even a write of the longer nphi would
      // stay inside the buffer and be noticed. With nBasis = 3 the lengths tried are 2 and 4, and
      // each buffer has 5 entries.
      std::vector<std::vector<Real>> out(3, std::vector<Real>(c.nBasis + 2, 7.5));
      Real* ptr[3] = { out[0].data(), out[1].data(), out[2].data() };
      // CheckedMissing classes are left out on purpose: they test the length first, so a wrong one
      // gives the assertion text and not the "not implemented" text.
      const bool missing = which == Second && c.hessian == Missing;
      if (missing)
        EXPECT_VARN_TEXT(evalRawAny(c, AreaEval(which), ptr, nphi), DeveloperException, missingHessianText(c));
      else
        EXPECT_VARN_TEXT(evalRawAny(c, AreaEval(which), ptr, nphi), AssertionException, assertion);
      for (const std::vector<Real>& a : out)
        for (Real v : a)
          ASSERT_EQ(v, 7.5) << "evaluation " << which << " with nphi = " << nphi;
    }

  // The family's own unit raises it.
  std::vector<Real> out(3*(c.nBasis + 1));
  // Cuts one vector into three runs of nBasis + 1 entries, the length passed below. For nBasis = 3
  // the runs start at 0, 4 and 8 of 12.
  Real* ptr[3] = { out.data(), out.data() + c.nBasis + 1, out.data() + 2*(c.nBasis + 1) };
  // Caught by hand because throwFile needs the exception object itself.
  try
  {
    evalRawAny(c, Values, ptr, c.nBasis + 1);
    FAIL() << "no exception";
  }
  catch (const AssertionException& e)
  {
    // For the triangle Lagrange rows this is
    // "src/BasisFunction/BasisFunctionArea_Triangle_Lagrange.cpp".
    EXPECT_EQ(throwFile(e), std::string("src/BasisFunction/BasisFunctionArea_") + (c.triangle ? "Triangle_" : "Quad_")
                            + c.family + ".cpp");
  }
}

TEST_P(AreaBasis, WritesExactlyNBasisEntries)
{
  const AreaClass& c = GetParam();
  for (int which = Values; which <= Second; which++)
  {
    // The one entry past nBasis is a guard that must keep its marker.
    std::vector<std::vector<Real>> out(3, std::vector<Real>(c.nBasis + 1, 7.5));
    Real* ptr[3] = { out[0].data(), out[1].data(), out[2].data() };
    // With the right length, CheckedMissing and Missing classes behave alike: both get as far as
    // "not implemented".
    if (which == Second && c.hessian != Exact)
    {
      EXPECT_VARN_TEXT(evalRawAny(c, Second, ptr, c.nBasis), DeveloperException, missingHessianText(c));
      for (const std::vector<Real>& a : out)
        for (Real v : a)
          EXPECT_EQ(v, 7.5);
      // The checks below expect written entries, which this evaluation doesn't produce.
      continue;
    }
    evalRawAny(c, AreaEval(which), ptr, c.nBasis);
    for (int a = 0; a < 3; a++)
    {
      // An evaluation may fill fewer than three arrays; the remaining ones must still hold the
      // marker.
      const bool written = a < nArrays(AreaEval(which));
      // An entry equal to 7.5 counts as untouched, so the check relies on no basis value or
      // derivative being exactly 7.5 at the point set in evalRawAny.
      for (int i = 0; i < c.nBasis; i++)
        EXPECT_EQ(out[a][i] == 7.5, !written) << "evaluation " << which << " array " << a << " entry " << i;
      EXPECT_EQ(out[a][c.nBasis], 7.5) << "evaluation " << which << " array " << a;
    }
  }
}

// Points inside and outside the element, with signs that turn some edges.
const Real points[][2] = { {0.2, 0.3}, {0.61, 0.17}, {0.05, 0.9}, {-0.4, 1.3}, {1.6, -0.2} };
const Signs signSets[] = { {{1, 1, 1, 1}}, {{1, -1, 1, -1}}, {{-1, -1, 1, 1}} };

// The tolerance is absolute near zero and relative for large values: an exact 0 allows 1e-6, an
// exact 99 allows 1e-4. Only the number of arrays is compared first, so each array in approx must
// be at least as long as its partner in exact.
void expectClose(const std::vector<std::vector<Real>>& exact, const std::vector<std::vector<Real>>& approx,
                 const std::string& where)
{
  // A failed ASSERT leaves this helper only; the calling test goes on with its next comparison.
  ASSERT_EQ(exact.size(), approx.size());
  for (std::size_t a = 0; a < exact.size(); a++)
    for (std::size_t i = 0; i < exact[a].size(); i++)
      EXPECT_NEAR(exact[a][i], approx[a][i], 1e-6*(1 + std::fabs(exact[a][i])))
        << where << " array " << a << " entry " << i;
}

TEST_P(AreaBasis, DerivativesAgreeWithFiniteDifferences)
{
  const AreaClass& c = GetParam();
  // Each row of points decays to a pointer, with p[0] as s and p[1] as t.
  for (const Real* p : points)
    for (const Signs& signs : signSets)
    {
      // Three signs are enough to tell the entries of signSets apart in a failure message.
      const std::string where = "at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") signs "
                              + std::to_string(signs[0]) + std::to_string(signs[1]) + std::to_string(signs[2]);
      expectClose(evalAny(c, First, p[0], p[1], signs), differencesAny(c, First, p[0], p[1], signs),
                  "first derivatives " + where);
      // Other classes raise an exception from the second-derivative evaluation, so there is
      // nothing to compare.
      if (c.hessian == Exact)
        expectClose(evalAny(c, Second, p[0], p[1], signs), differencesAny(c, Second, p[0], p[1], signs),
                    "second derivatives " + where);
    }
}

TEST_P(AreaBasis, EdgeSignsMatterOnlyToOddHierarchicalTriangleModes)
{
  const AreaClass& c = GetParam();
  // Hierarchical triangles of orders 1 and 2 stay in the comparison; from order 3 on the result
  // may depend on the signs.
  if (c.triangle && c.category == BasisFunctionCategory_Hierarchical && c.order >= 3)
    return;   // the hierarchical triangle's signs are tested with its functions
  for (int which = Values; which <= Second; which++)
  {
    if (which == Second && c.hessian != Exact)
      continue;
    const std::vector<std::vector<Real>> plus = evalAny(c, AreaEval(which), 0.3, 0.45, {{1, 1, 1, 1}});
    // Vector equality is exact here, without a tolerance, so a sign may not alter even the last
    // bit of a result.
    EXPECT_EQ(plus, evalAny(c, AreaEval(which), 0.3, 0.45, {{-1, 1, -1, 1}}));
    EXPECT_EQ(plus, evalAny(c, AreaEval(which), 0.3, 0.45, {{-1, -1, -1, -1}}));
  }
}

// The generator turns a row into a readable test name, such as
// EveryAreaClass/AreaBasis.WritesExactlyNBasisEntries/TriangleLagrangeP2.
INSTANTIATE_TEST_SUITE_P(EveryAreaClass, AreaBasis, testing::ValuesIn(areaClasses),
                         [](const testing::TestParamInfo<AreaClass>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------

struct Refusal
{
  int order;
  BasisFunctionCategory category;
  const char* text;   // the message after "Error in BasisFunctionAreaBase<...>::getBasisFunction: "
};

// Most orders sit just outside the range in areaClasses: Lagrange has 1 to 5, so 0 and 6 are
// refused, while Legendre starts at 0 and is probed with -1 and 8. The category messages print the
// enumerator's number, so renumbering BasisFunctionCategory changes the expected text.
const Refusal triangleRefusals[] = {
  {0, BasisFunctionCategory_Hierarchical, "unexpected hierarchical order = 0\n"},
  {8, BasisFunctionCategory_Hierarchical, "unexpected hierarchical order = 8\n"},
  {-1, BasisFunctionCategory_Hierarchical, "unexpected hierarchical order = -1\n"},
  {8, BasisFunctionCategory_Legendre, "unexpected Legendre order = 8\n"},
  {-1, BasisFunctionCategory_Legendre, "unexpected Legendre order = -1\n"},
  {0, BasisFunctionCategory_Lagrange, "unexpected Lagrange order = 0\n"},
  {6, BasisFunctionCategory_Lagrange, "unexpected Lagrange order = 6\n"},
  {0, BasisFunctionCategory_Bernstein, "unexpected Bernstein order = 0\n"},
  {5, BasisFunctionCategory_Bernstein, "unexpected Bernstein order = 5\n"},
  {0, BasisFunctionCategory_RBS, "unexpected RBS order = 0\n"},
  {3, BasisFunctionCategory_RBS, "unexpected RBS order = 3\n"},
  {1, BasisFunctionCategory_None, "unexpected basis function category = 5\n"},
  {1, BasisFunctionCategory(-1), "unexpected basis function category = -1\n"},
  {2, BasisFunctionCategory(9), "unexpected basis function category = 9\n"},
};

// The hierarchical and Bernstein quadrilaterals have order 1 alone, so 2 is already refused;
// Legendre ends at 4 and Lagrange at 4, so both are probed with 5.
const Refusal quadRefusals[] = {
  {0, BasisFunctionCategory_Hierarchical, "unexpected hierarchical order = 0\n"},
  {2, BasisFunctionCategory_Hierarchical, "unexpected hierarchical order = 2\n"},
  {5, BasisFunctionCategory_Legendre, "unexpected Legendre order = 5\n"},
  {-1, BasisFunctionCategory_Legendre, "unexpected Legendre order = -1\n"},
  {0, BasisFunctionCategory_Lagrange, "unexpected Lagrange order = 0\n"},
  {5, BasisFunctionCategory_Lagrange, "unexpected Lagrange order = 5\n"},
  {2, BasisFunctionCategory_Bernstein, "unexpected Bernstein order = 2\n"},
  {0, BasisFunctionCategory_RBS, "unexpected RBS order = 0\n"},
  {1, BasisFunctionCategory_None, "unexpected basis function category = 5\n"},
  {1, BasisFunctionCategory(7), "unexpected basis function category = 7\n"},
};

TEST(BasisFunctionAreaFactory, TriangleRefusesUnservedPairs)
{
  for (const Refusal& r : triangleRefusals)
    EXPECT_VARN_TEXT(TriBase::getBasisFunction(r.order, r.category), DeveloperException,
                     std::string("Developer Error!!!\nError in BasisFunctionAreaBase<Triangle>::getBasisFunction: ") + r.text);
}

TEST(BasisFunctionAreaFactory, QuadRefusesUnservedPairs)
{
  for (const Refusal& r : quadRefusals)
    EXPECT_VARN_TEXT(QuadBase::getBasisFunction(r.order, r.category), DeveloperException,
                     std::string("Developer Error!!!\nError in BasisFunctionAreaBase<Quad>::getBasisFunction: ") + r.text);
}

TEST(BasisFunctionAreaFactory, RefusalIsRaisedByTheTopologyUnit)
{
  // Order 9 lies above both topologies' Lagrange ranges, so the same request is refused twice and
  // only the reported source file differs.
  try
  {
    QuadBase::getBasisFunction(9, BasisFunctionCategory_Lagrange);
    FAIL() << "no exception";
  }
  catch (const DeveloperException& e)
  {
    EXPECT_EQ(throwFile(e), "src/BasisFunction/BasisFunctionArea_Quad.cpp");
  }
  try
  {
    TriBase::getBasisFunction(9, BasisFunctionCategory_Lagrange);
    FAIL() << "no exception";
  }
  catch (const DeveloperException& e)
  {
    EXPECT_EQ(throwFile(e), "src/BasisFunction/BasisFunctionArea_Triangle.cpp");
  }
}

TEST(BasisFunctionAreaDump, WritesOrderAndCounts)
{
  // The first argument of dump is the indent: 2 puts two blanks before the line and the 0 used
  // below puts none. The "<...>" is literal output, and the counts are those of the matching rows
  // in areaClasses.
  std::ostringstream tri;
  TriBase::HierarchicalP3->dump(2, tri);
  EXPECT_EQ(tri.str(), "  BasisFunctionArea<...>: order = 3  nBasis = 10  nBasisNode = 3  nBasisEdge = 6  nBasisCell = 1\n");

  std::ostringstream quad;
  QuadBase::LagrangeP3->dump(0, quad);
  EXPECT_EQ(quad.str(), "BasisFunctionArea<...>: order = 3  nBasis = 16  nBasisNode = 4  nBasisEdge = 8  nBasisCell = 4\n");
}

} // namespace
