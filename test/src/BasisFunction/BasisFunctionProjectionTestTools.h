// Helpers of the basis projection tests: short names of the families and the table row of
// what a pair of families gives; the numbers stored in a coefficient value of any type and
// seeded coefficient arrays; the run over a table of family pairs and all their orders;
// the checks of a copied outcome, of the count checks and their source file, of the
// refusal to accumulate a nested vector into itself, and that projecting a value type acts
// on each of its numbers exactly as projecting that number alone.
#ifndef VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "Surreal/SurrealS.h"
#include "tools/VARNException.h"
#include "BasisFunctionTestTools.h"

namespace VARNTest
{

const VARN::BasisFunctionCategory Leg = VARN::BasisFunctionCategory_Legendre;
const VARN::BasisFunctionCategory Lag = VARN::BasisFunctionCategory_Lagrange;
const VARN::BasisFunctionCategory Ber = VARN::BasisFunctionCategory_Bernstein;
const VARN::BasisFunctionCategory Rbs = VARN::BasisFunctionCategory_RBS;
const VARN::BasisFunctionCategory Hie = VARN::BasisFunctionCategory_Hierarchical;

// What projecting from one family to another gives, in the terms of one topology's test.
template<class Outcome>
struct FamilyPair
{
  VARN::BasisFunctionCategory from, to;
  Outcome outcome;
};

// The numbers of a value, by position: a double is one number, a derivative number its
// derivatives then its value, a static block its entries in storage order.
template<class T, class = void>
struct Numbers;

template<>
struct Numbers<double>
{
  static const int count = 1;
  static double get(const double& v, int) { return v; }
  static void set(double& v, int, double x) { v = x; }
};

template<int N>
struct Numbers<VARN::SurrealS<N> >
{
  static const int count = N + 1;
  static double get(const VARN::SurrealS<N>& v, int c) { return c < N ? v.deriv(c) : v.value(); }
  static void set(VARN::SurrealS<N>& v, int c, double x) { (c < N ? v.deriv(c) : v.value()) = x; }
};

template<class T>
struct Numbers<T, typename std::enable_if<VARN::DLA::isStaticBlock<T>::value>::type>
{
  typedef Numbers<typename T::Ttype> Entry;
  static const int count = T::SIZE*Entry::count;
  static double get(const T& v, int c) { return Entry::get(v.data()[c/Entry::count], c % Entry::count); }
  static void set(T& v, int c, double x) { Entry::set(v.data()[c/Entry::count], c % Entry::count, x); }
};

inline std::uint64_t bits(double x)
{
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof(b));
  return b;
}

// n values whose numbers are drawn from [-2, 2] by a generator seeded with seed.
template<class T>
std::vector<T> seeded(int n, unsigned seed)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-2.0, 2.0);
  std::vector<T> v(n);
  for (int k = 0; k < n; k++)
    for (int c = 0; c < Numbers<T>::count; c++)
      Numbers<T>::set(v[k], c, dist(gen));
  return v;
}

// n values with every number set to x.
template<class T>
std::vector<T> filled(int n, double x)
{
  std::vector<T> v(n);
  for (int k = 0; k < n; k++)
    for (int c = 0; c < Numbers<T>::count; c++)
      Numbers<T>::set(v[k], c, x);
  return v;
}

// Projects seeded values of T from one basis to another, then each number position alone
// as doubles, and expects the same bits. project is called as project(from, dofFrom,
// nFrom, to, dofTo, nTo) for both value types.
template<class T, class Basis, class Project>
void expectNumberwise(const Basis* from, const Basis* to, Project project, unsigned seed)
{
  const int nFrom = from->nBasis(), nTo = to->nBasis();
  const std::vector<T> src = seeded<T>(nFrom, seed);
  std::vector<T> dst = filled<T>(nTo, 99.0);
  project(from, src.data(), nFrom, to, dst.data(), nTo);

  for (int c = 0; c < Numbers<T>::count; c++)
  {
    std::vector<double> srcD(nFrom), dstD(nTo, 99.0);
    for (int k = 0; k < nFrom; k++)
      srcD[k] = Numbers<T>::get(src[k], c);
    project(from, srcD.data(), nFrom, to, dstD.data(), nTo);
    for (int k = 0; k < nTo; k++)
      EXPECT_EQ(bits(Numbers<T>::get(dst[k], c)), bits(dstD[k]))
        << "number " << c << " of coefficient " << k << ": " << Numbers<T>::get(dst[k], c)
        << " against " << dstD[k];
  }
}

// The texts the projections raise, after the call stack.
inline std::string assertionMessage(const std::string& condition)
{
  return "Developer Error!!!\nAssertion \"" + condition + "\" failed ";
}

inline std::string developerMessage(const std::string& text)
{
  return "Developer Error!!!\n" + text;
}

// The leading source coefficients, then zeros.
inline void expectLeadingCopy(const std::vector<double>& src, const std::vector<double>& dst)
{
  for (int k = 0; k < (int)dst.size(); k++)
    EXPECT_EQ(dst[k], k < (int)src.size() ? src[k] : 0.0) << k;
}

// Every source coefficient lands once and the rest are zero.
inline void expectEverySourceCoefficientOnce(const std::vector<double>& src, const std::vector<double>& dst)
{
  std::vector<double> a = src, b;
  for (double x : dst)
    if (x != 0.0)
      b.push_back(x);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

// Every row of a table of family pairs, over every source and target order orders(family)
// lists: a seeded source and a target filled with 99. Where refusal(pair, pFrom, pTo) gives
// a text, the projection must raise it and leave the target as it was; elsewhere the
// projected target goes to check(pair, pFrom, pTo, from, src, to, dst).
template<class Base, class Outcome, class Orders, class Project, class Refusal, class Check>
void checkFamilyPairsOverAllOrders(const FamilyPair<Outcome>* pairs, int nPairs, Orders orders, Project project,
                                   Refusal refusal, Check check)
{
  for (int ip = 0; ip < nPairs; ip++)
  {
    const FamilyPair<Outcome>& pair = pairs[ip];
    for (int pFrom : orders(pair.from))
      for (int pTo : orders(pair.to))
      {
        const Base* from = Base::getBasisFunction(pFrom, pair.from);
        const Base* to = Base::getBasisFunction(pTo, pair.to);
        SCOPED_TRACE(testing::Message() << "category " << pair.from << " order " << pFrom
                                        << " to category " << pair.to << " order " << pTo);
        const std::vector<double> src = seeded<double>(from->nBasis(), 10*pFrom + pTo);
        const std::vector<double> untouched(to->nBasis(), 99.0);
        std::vector<double> dst = untouched;

        const std::string text = refusal(pair, pFrom, pTo);
        if (!text.empty())
        {
          EXPECT_VARN_TEXT(project(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size()),
                           VARN::DeveloperException, developerMessage(text));
          EXPECT_EQ(dst, untouched);
          continue;
        }

        project(from, src.data(), (int)src.size(), to, dst.data(), (int)dst.size());
        check(pair, pFrom, pTo, from, src, to, dst);
      }
  }
}

// Runs call and expects a DeveloperException raised from the source file named.
template<class Call>
void expectDeveloperExceptionFrom(const std::string& file, Call call)
{
  try
  {
    call();
    ADD_FAILURE() << "no exception";
  }
  catch (const VARN::DeveloperException& e)
  {
    EXPECT_EQ(throwFile(e), file);
  }
}

// Wrong counts are refused before the choice of method, the source's before the target's,
// and leave the target untouched; a refused method is raised from file.
template<class Basis, class Project>
void expectCountsCheckedFirst(const Basis* lagrange2, const Basis* lagrange3, const Basis* legendre2, Project project,
                              const std::string& file)
{
  const int n2 = lagrange2->nBasis(), n3 = lagrange3->nBasis();
  const std::vector<double> src = seeded<double>(n2, 1);
  std::vector<double> dst(n3 + 1, 99.0);
  const std::vector<double> untouched = dst;

  EXPECT_VARN_TEXT(project(lagrange2, src.data(), n2 - 1, lagrange3, dst.data(), n3 + 1),
                   VARN::AssertionException, assertionMessage("nDOFFrom == basisFrom->nBasis()"));
  EXPECT_VARN_TEXT(project(lagrange2, src.data(), n2, lagrange3, dst.data(), n3 + 1),
                   VARN::AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  EXPECT_VARN_TEXT(project(lagrange2, src.data(), n2, legendre2, dst.data(), 1),
                   VARN::AssertionException, assertionMessage("nDOFTo == basisTo->nBasis()"));
  EXPECT_EQ(dst, untouched);

  expectDeveloperExceptionFrom(file, [&]
  { project(lagrange2, src.data(), n2, legendre2, dst.data(), legendre2->nBasis()); });
}

// Projecting nested vectors of T from a Lagrange basis onto itself in place is refused at
// the first accumulation, after the first coefficient is zeroed.
template<class T, class Basis, class Project>
void expectAccumulatingIntoItselfRefused(const Basis* lagrange, Project project)
{
  const int n = lagrange->nBasis();
  std::vector<T> dof = seeded<T>(n, 5);
  EXPECT_VARN_TEXT(project(lagrange, dof.data(), n, lagrange, dof.data(), n),
                   VARN::AssertionException, assertionMessage("ID() != res.ID()"));
  for (int c = 0; c < Numbers<T>::count; c++)
    EXPECT_EQ(Numbers<T>::get(dof[0], c), 0.0);
}

} // namespace VARNTest

#endif // VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H
