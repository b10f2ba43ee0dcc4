// Compares the static-size products and the derivative-number arithmetic with the same
// arithmetic written out as loops over plain doubles, in the same run: 3x3 and 5x5 matrix
// times matrix and matrix times vector of numbers, a 3x3 matrix of 3x3 blocks times a
// vector of 3-blocks, and one expression mixing +, -, *, / and plain numbers over
// SurrealS<4> and SurrealS<6> (against N+1 doubles each). Each line gives, per operation,
// the time of the library code and of the loops (the fastest of several interleaved
// trials over one batch of inputs), their ratio, and whether the two results agree to the
// bit; the last line says whether every case agreed, and the exit status is 1 if one did
// not. Both sides are called through pointers, so neither knows its result from its
// operands; the loops form each result in locals and store it once, as fast hand-written
// code does. Usage: SmallKernels_bench [seed]   (inputs are drawn from the seed, default 1)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Surreal/SurrealS.h"

using namespace VARN;
using DLA::MatrixS;
using DLA::VectorS;

namespace
{

const int batch = 256;
const int trials = 15;

// Every value is read back from memory after each sweep, so no sweep is optimised away.
inline void clobber() { asm volatile("" ::: "memory"); }

// Numbers in [-1, 1) drawn from a seed.
struct Draw
{
  unsigned long long state;
  double operator()()
  {
    state = state*6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11)*0x1.0p-52 - 1.0;
  }
};

void fill(double* x, int n, Draw& draw)
{
  for (int e = 0; e < n; e++)
    x[e] = draw();
}

// Seconds of one call of sweep, the fastest of one trial's repetitions.
template<class Sweep>
double timeOnce(Sweep& sweep, int reps)
{
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; r++)
  {
    sweep();
    clobber();
  }
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count()/reps;
}

bool allIdentical = true;

// Times both sweeps in alternation and prints one line: ns per operation of each, their
// ratio and whether the results (compared after the last sweep) are the same bits.
template<class Library, class Loops, class Same>
void report(const char* name, Library library, Loops loops, Same same)
{
  int reps = 1;
  while (timeOnce(library, reps)*reps < 5e-3)
    reps *= 2;
  double bestLibrary = 1e300, bestLoops = 1e300;
  for (int t = 0; t < trials; t++)
  {
    bestLibrary = std::min(bestLibrary, timeOnce(library, reps));
    bestLoops = std::min(bestLoops, timeOnce(loops, reps));
  }
  const bool identical = same();
  allIdentical = allIdentical && identical;
  std::printf("%-36s %12.2f %12.2f %7.2f  %s\n", name, bestLibrary/batch*1e9, bestLoops/batch*1e9,
              bestLibrary/bestLoops, identical ? "identical" : "DIFFERENT");
}

// ---- products of numbers ----

template<class MA, class MB, class MC>
__attribute__((noinline)) void productLibrary(const MA* A, const MB* B, MC* C, int n)
{
  for (int p = 0; p < n; p++)
    C[p] = A[p]*B[p];
}

template<int M, int K, int N>
__attribute__((noinline)) void productLoops(const double* A, const double* B, double* C, int n)
{
  for (int p = 0; p < n; p++)
  {
    const double* a = A + p*M*K;
    const double* b = B + p*K*N;
    double c[M*N];
    for (int i = 0; i < M; i++)
      for (int j = 0; j < N; j++)
      {
        double s = 0;
        for (int k = 0; k < K; k++)
          s += a[i*K + k]*b[k*N + j];
        c[i*N + j] = s;
      }
    std::memcpy(C + p*M*N, c, sizeof c);
  }
}

// The result type is a vector when N is one, as the product gives it.
template<int M, int K, int N>
void product(const char* name, Draw& draw)
{
  typedef MatrixS<M, K, double> MA;
  typedef typename std::conditional<N == 1, VectorS<K, double>, MatrixS<K, N, double>>::type MB;
  typedef typename std::conditional<N == 1, VectorS<M, double>, MatrixS<M, N, double>>::type MC;
  static_assert(sizeof(MA) == M*K*sizeof(double) && sizeof(MC) == M*N*sizeof(double), "packed entries");
  std::vector<MA> A(batch);
  std::vector<MB> B(batch);
  std::vector<MC> C(batch);
  std::vector<double> c(batch*M*N);
  for (int p = 0; p < batch; p++)
  {
    fill(A[p].data(), M*K, draw);
    fill(B[p].data(), K*N, draw);
  }
  const double* a = A[0].data();
  const double* b = B[0].data();
  report(name,
         [&] { productLibrary(A.data(), B.data(), C.data(), batch); },
         [&] { productLoops<M, K, N>(a, b, c.data(), batch); },
         [&] { return std::memcmp(C[0].data(), c.data(), c.size()*sizeof(double)) == 0; });
}

// ---- a matrix of blocks times a vector of blocks ----

template<int M, int B>
__attribute__((noinline)) void blockLoops(const double* A, const double* X, double* Y, int n)
{
  for (int p = 0; p < n; p++)
  {
    const double* a = A + p*M*M*B*B;
    const double* x = X + p*M*B;
    double y[M*B];
    for (int i = 0; i < M; i++)
      for (int ii = 0; ii < B; ii++)
      {
        double s = 0;
        for (int k = 0; k < M; k++)
          for (int kk = 0; kk < B; kk++)
            s += a[(i*M + k)*B*B + ii*B + kk]*x[k*B + kk];
        y[i*B + ii] = s;
      }
    std::memcpy(Y + p*M*B, y, sizeof y);
  }
}

template<int M, int B>
void blockProduct(const char* name, Draw& draw)
{
  typedef MatrixS<M, M, MatrixS<B, B, double>> MA;
  typedef VectorS<M, VectorS<B, double>> VX;
  static_assert(sizeof(MA) == M*M*B*B*sizeof(double) && sizeof(VX) == M*B*sizeof(double), "packed entries");
  std::vector<MA> A(batch);
  std::vector<VX> X(batch), Y(batch);
  std::vector<double> y(batch*M*B);
  for (int p = 0; p < batch; p++)
  {
    fill(A[p].data()[0].data(), M*M*B*B, draw);
    fill(X[p].data()[0].data(), M*B, draw);
  }
  const double* a = A[0].data()[0].data();
  const double* x = X[0].data()[0].data();
  report(name,
         [&] { productLibrary(A.data(), X.data(), Y.data(), batch); },
         [&] { blockLoops<M, B>(a, x, y.data(), batch); },
         [&] { return std::memcmp(Y[0].data()[0].data(), y.data(), y.size()*sizeof(double)) == 0; });
}

// ---- derivative numbers ----

// r = (a*b + p*c)*(b - q) - a/(c + q) + (a - c)/q
template<int N>
__attribute__((noinline)) void surrealLibrary(const SurrealS<N>* a, const SurrealS<N>* b, const SurrealS<N>* c,
                                              double p, double q, SurrealS<N>* r, int n)
{
  for (int e = 0; e < n; e++)
    r[e] = (a[e]*b[e] + p*c[e])*(b[e] - q) - a[e]/(c[e] + q) + (a[e] - c[e])/q;
}

// The same with N derivatives then the value in N+1 doubles, each component formed as the
// expression forms it, the values read once.
template<int N>
__attribute__((noinline)) void surrealLoops(const double* A, const double* B, const double* C,
                                            double p, double q, double* R, int n)
{
  for (int e = 0; e < n; e++)
  {
    const double* a = A + e*(N + 1);
    const double* b = B + e*(N + 1);
    const double* c = C + e*(N + 1);
    double r[N + 1];
    const double av = a[N], bv = b[N], cv = c[N];
    const double bq = bv - q;
    const double cq = cv + q;
    const double f = 1/(cq*cq);
    const double lv = av*bv + cv*p;
    for (int i = 0; i < N; i++)
    {
      const double ld = (a[i]*bv + av*b[i]) + c[i]*p;
      r[i] = ((ld*bq + lv*b[i]) - (a[i]*cq - av*c[i])*f) + (a[i] - c[i])/q;
    }
    r[N] = (lv*bq - av/cq) + (av - cv)/q;
    std::memcpy(R + e*(N + 1), r, sizeof r);
  }
}

template<int N>
void surreal(const char* name, Draw& draw, double p, double q)
{
  std::vector<SurrealS<N>> a(batch), b(batch), c(batch), r(batch);
  std::vector<double> A(batch*(N + 1)), B(A.size()), C(A.size()), R(A.size());
  for (int e = 0; e < batch; e++)
  {
    fill(&A[e*(N + 1)], N + 1, draw);
    fill(&B[e*(N + 1)], N + 1, draw);
    fill(&C[e*(N + 1)], N + 1, draw);
    for (int i = 0; i < N; i++)
    {
      a[e].deriv(i) = A[e*(N + 1) + i];
      b[e].deriv(i) = B[e*(N + 1) + i];
      c[e].deriv(i) = C[e*(N + 1) + i];
    }
    a[e].value() = A[e*(N + 1) + N];
    b[e].value() = B[e*(N + 1) + N];
    c[e].value() = C[e*(N + 1) + N];
  }
  auto same = [&]
  {
    for (int e = 0; e < batch; e++)
      for (int i = 0; i <= N; i++)
      {
        const double x = i < N ? r[e].deriv(i) : r[e].value();
        if (std::memcmp(&x, &R[e*(N + 1) + i], sizeof(double)) != 0)
          return false;
      }
    return true;
  };
  report(name,
         [&] { surrealLibrary<N>(a.data(), b.data(), c.data(), p, q, r.data(), batch); },
         [&] { surrealLoops<N>(A.data(), B.data(), C.data(), p, q, R.data(), batch); },
         same);
}

} // namespace

int main(int argc, char** argv)
{
  // The seed and the plain factors pass through volatiles, so nothing is known when compiling.
  volatile unsigned long long seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  volatile double p = 0.75, q = 3.0;
  Draw draw{seed};

  std::printf("%-36s %12s %12s %7s  %s\n", "operation", "library [ns]", "loops [ns]", "ratio", "bits");
  product<3, 3, 3>("3x3 matrix * 3x3 matrix", draw);
  product<3, 3, 1>("3x3 matrix * 3-vector", draw);
  product<5, 5, 5>("5x5 matrix * 5x5 matrix", draw);
  product<5, 5, 1>("5x5 matrix * 5-vector", draw);
  blockProduct<3, 3>("3x3 of 3x3 blocks * 3-vector of 3", draw);
  surreal<4>("SurrealS<4> (a*b+p*c)*(b-q)-a/(c+q)...", draw, p, q);
  surreal<6>("SurrealS<6> (a*b+p*c)*(b-q)-a/(c+q)...", draw, p, q);
  std::printf("results bit-identical to the loops: %s\n", allIdentical ? "yes, every case" : "NO");
  return allIdentical ? 0 : 1;
}
