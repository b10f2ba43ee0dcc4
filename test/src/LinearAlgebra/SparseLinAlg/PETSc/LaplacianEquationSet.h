// Test helper: a small equation set for the PETSc solver, the five-point Laplacian of the
// interior nodes of a rectangular grid with an upwind convection term (so that the system
// and its transpose differ), in the two-block layout of the framework's equation sets
// with an empty multiplier block; and its dense matrix with a dense reference solve.
#ifndef TEST_SLA_LAPLACIANEQUATIONSET_H
#define TEST_SLA_LAPLACIANEQUATIONSET_H

#include <cmath>
#include <utility>
#include <vector>

#include "LinearAlgebra/AlgebraicEquationSetBase.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"

namespace slatest
{

typedef VARN::DLA::MatrixD<VARN::SLA::SparseMatrix_CRS<double>> SystemMatrix;
typedef VARN::DLA::VectorD<VARN::SLA::SparseVector<double>> SystemVector;

class LaplacianEquationSet : public VARN::AlgebraicEquationSetBase<SystemMatrix>
{
public:
  LaplacianEquationSet(int nx, int ny, double convection) : nx_(nx), ny_(ny), convection_(convection) {}

  int nDOF() const { return nx_ * ny_; }

  // Row p of the scaled Jacobian: its columns, ascending, and values.
  void row(int p, std::vector<int>& cols, std::vector<double>& vals) const
  {
    const int i = p % nx_, j = p / nx_;
    cols.clear();
    vals.clear();
    const auto add = [&](int q, double v) {
      cols.push_back(q);
      vals.push_back(scale * v);
    };
    if (j > 0) add(p - nx_, -1);
    if (i > 0) add(p - 1, -1 - convection_);
    add(p, 4 + convection_);
    if (i < nx_ - 1) add(p + 1, -1);
    if (j < ny_ - 1) add(p + nx_, -1);
  }

  // Each row is one element, scattered into the potential block.
  void jacobian(SystemMatrixView& mtx) override
  {
    ++matrixCalls;
    std::vector<int> cols;
    std::vector<double> vals;
    for (int p = 0; p < nDOF(); p++)
    {
      row(p, cols, vals);
      const VARN::DLA::MatrixDView<double> M(vals.data(), 1, (int)vals.size());
      mtx(0, 0).scatterAdd(M, &p, 1, cols.data(), (int)cols.size());
    }
  }

  void jacobian(SystemNonZeroPatternView& nz) override
  {
    ++patternCalls;
    std::vector<int> cols;
    std::vector<double> vals;
    for (int p = 0; p < nDOF(); p++)
    {
      row(p, cols, vals);
      nz(0, 0).scatterAdd(&p, 1, cols.data(), (int)cols.size());
    }
  }

  VARN::DLA::MatrixD<VARN::SLA::SparseMatrixSize> systemMatrixSize() const override
  {
    ++sizeCalls;
    const int n = nDOF();
    return {{{n, n}, {n, 0}}, {{0, n}, {0, 0}}};
  }

  VARN::GlobalDOFMap globalDOFMap() const override
  {
    ++mapCalls;
    return AlgebraicEquationSetBase::globalDOFMap();
  }

  // The dense Jacobian, or its transpose, row by row.
  std::vector<double> dense(bool transpose) const
  {
    const int n = nDOF();
    std::vector<double> A((std::size_t)n * n, 0.0);
    std::vector<int> cols;
    std::vector<double> vals;
    for (int p = 0; p < n; p++)
    {
      row(p, cols, vals);
      for (std::size_t k = 0; k < cols.size(); k++)
        (transpose ? A[(std::size_t)cols[k] * n + p] : A[(std::size_t)p * n + cols[k]]) = vals[k];
    }
    return A;
  }

  double scale = 1;
  mutable int mapCalls = 0;
  mutable int sizeCalls = 0;
  int patternCalls = 0;
  int matrixCalls = 0;

private:
  int nx_;
  int ny_;
  double convection_;
};

// The solution of the dense system A x = b by Gaussian elimination with partial pivoting.
inline std::vector<double> denseSolve(std::vector<double> A, std::vector<double> b)
{
  const int n = (int)b.size();
  for (int k = 0; k < n; k++)
  {
    int pivot = k;
    for (int i = k + 1; i < n; i++)
      if (std::fabs(A[(std::size_t)i * n + k]) > std::fabs(A[(std::size_t)pivot * n + k]))
        pivot = i;
    for (int j = 0; j < n; j++)
      std::swap(A[(std::size_t)k * n + j], A[(std::size_t)pivot * n + j]);
    std::swap(b[k], b[pivot]);
    for (int i = k + 1; i < n; i++)
    {
      const double f = A[(std::size_t)i * n + k] / A[(std::size_t)k * n + k];
      for (int j = k; j < n; j++)
        A[(std::size_t)i * n + j] -= f * A[(std::size_t)k * n + j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n, 0.0);
  for (int i = n - 1; i >= 0; i--)
  {
    double s = b[i];
    for (int j = i + 1; j < n; j++)
      s -= A[(std::size_t)i * n + j] * x[j];
    x[i] = s / A[(std::size_t)i * n + i];
  }
  return x;
}

// A system vector of the equation set's layout: the potential block filled by f(k), the
// empty multiplier block.
template<class F>
void fillSystemVector(SystemVector& v, F f)
{
  for (int k = 0; k < v[0].m(); k++)
    v[0][k] = f(k);
}

// The block lengths of the equation set's vectors: its unknowns, then none.
struct BlockSizes
{
  explicit BlockSizes(const LaplacianEquationSet& eq) : sizes(2)
  {
    sizes[0] = eq.nDOF();
    sizes[1] = 0;
  }
  VARN::DLA::VectorD<VARN::SLA::SparseVectorSize> sizes;
};

} // namespace slatest

#endif // TEST_SLA_LAPLACIANEQUATIONSET_H
