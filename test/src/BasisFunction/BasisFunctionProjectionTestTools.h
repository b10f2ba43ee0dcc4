// Helpers of the basis projection tests: the numbers stored in a coefficient value of any
// type, seeded coefficient arrays, and the check that projecting a value type acts on each
// of its numbers exactly as projecting that number alone.
#ifndef VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "Surreal/SurrealS.h"

namespace VARNTest
{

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

} // namespace VARNTest

#endif // VARN_TEST_BASISFUNCTION_PROJECTIONTESTTOOLS_H
