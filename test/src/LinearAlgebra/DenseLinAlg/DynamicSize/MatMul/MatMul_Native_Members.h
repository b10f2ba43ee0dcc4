// Test helper for the members of the native product: checkMember<Member<TL, TR, T>>()
// verifies that the blocked loop gives, bit for bit, what the plain loop gives when each
// term (i, k, j) is added on its own in increasing k, for sizes below, at and above the
// block lengths, and that value clears the result first.
#ifndef VARN_TEST_DLA_MATMUL_NATIVE_MEMBERS_H
#define VARN_TEST_DLA_MATMUL_NATIVE_MEMBERS_H

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "Surreal/SurrealS.h"

namespace VARN
{
namespace DLA
{
namespace test
{

template<class TL_, class TR_, class T_>
struct Member { typedef TL_ TL; typedef TR_ TR; typedef T_ T; };

// Every double of the storage, spare room of derivative numbers included.
template<class E>
void randomFill(std::vector<E>& v, std::mt19937& gen)
{
  std::uniform_real_distribution<double> d(-2.0, 2.0);
  double* p = reinterpret_cast<double*>(v.data());
  for (std::size_t k = 0; k < v.size()*sizeof(E)/sizeof(double); k++)
    p[k] = d(gen);
}

template<class E>
bool sameBits(const std::vector<E>& a, const std::vector<E>& b)
{
  return std::memcmp(a.data(), b.data(), a.size()*sizeof(E)) == 0;
}

template<class Mem>
void checkMember()
{
  typedef typename Mem::TL TL;
  typedef typename Mem::TR TR;
  typedef typename Mem::T T;
  typedef MatMul_Native<TL, TR, T> Native;
  std::mt19937 gen(7);
  const int m = 2;
  const Real s = 0.7;
  for (int K : {0, 1, 2, 3, 4, 5, 8, 9, 17})
    for (int N : {1, 2, 3, 4, 5, 8, 9})
    {
      std::vector<TL> L(m*K + 1);
      std::vector<TR> R(K*N + 1);
      std::vector<T> Y(m*N);
      randomFill(L, gen);
      randomFill(R, gen);
      randomFill(Y, gen);
      const std::vector<T> Ycopy(Y);
      std::vector<T> Yref(Ycopy);
      MatrixDView<TL> ML(L.data(), m, K);
      MatrixDView<TR> MR(R.data(), K, N);
      MatrixDView<T> res(Y.data(), m, N);
      Native::plus(ML, MR, s, res);

      for (int i = 0; i < m; i++)
        for (int j = 0; j < N; j++)
          for (int k = 0; k < K; k++)
          {
            MatrixDView<TL> a(&L[i*K + k], 1, 1);
            MatrixDView<TR> b(&R[k*N + j], 1, 1);
            MatrixDView<T> y(&Yref[i*N + j], 1, 1);
            Native::plus(a, b, s, y);
          }
      EXPECT_TRUE(sameBits(Y, Yref)) << "plus, K = " << K << ", N = " << N;

      // value: zero, then the same terms
      std::vector<T> Z(m*N);
      randomFill(Z, gen);
      std::vector<T> Zref(Z);
      MatrixDView<T> resZ(Z.data(), m, N), resZref(Zref.data(), m, N);
      Native::value(ML, MR, s, resZ);
      for (int i = 0; i < m; i++)
        for (int j = 0; j < N; j++)
          detail::setZero(resZref(i, j));
      Native::plus(ML, MR, s, resZref);
      EXPECT_TRUE(sameBits(Z, Zref)) << "value, K = " << K << ", N = " << N;
    }
}

} // namespace test
} // namespace DLA
} // namespace VARN

#endif // VARN_TEST_DLA_MATMUL_NATIVE_MEMBERS_H
