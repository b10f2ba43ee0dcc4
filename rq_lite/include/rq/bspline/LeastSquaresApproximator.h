// LeastSquaresApproximator: the accumulator of a linear least-squares fit. Each sample is
// one row of basis values over a contiguous run of unknowns, with one target value per
// component and a weight; the weighted normal equations are summed as samples arrive,
// solved once by LU factorisation for all components together, and, when samples are
// kept, the residual of every sample can be read back afterwards in the order of adding.
//
// Calling order: construct, AddSample any number of times, Solve once, then GetResidual
// once per sample. Nothing may be added after Solve and a second Solve is not supported
// (the normal matrix is released by the first).
//
// Storage: the normal matrix is dense n x n (symmetric, so its row and column orders
// agree); the right-hand sides are component-major, unknown i of component c at c * n + i.
// A row is kept and summed only over its run, never as a dense row. Each thread keeps the
// factorisations of its last 32 normal matrices of up to 48 unknowns (with the matrices,
// about 1.2 MB at most) and answers a matrix that is one of them bit for bit from it.
//
// Errors: Solve returns 1026 (fewer rows than unknowns) or 1027 (an unknown that no row's
// run covers); AddSample returns false only when a kept sample cannot be stored. Nothing
// is logged here; the caller logs. A constructor whose arrays cannot be allocated leaves
// the object unusable: Solve then returns 2.
//
// Threads: an object is used by one thread; the kept factorisations are the thread's own.
#ifndef RQ_BSPLINE_LEASTSQUARESAPPROXIMATOR_H
#define RQ_BSPLINE_LEASTSQUARESAPPROXIMATOR_H

#include <cstddef>
#include <memory>
#include <vector>

#include "rq/base/Error.h"

namespace RQ
{

class LeastSquaresApproximator
{
public:
  // One kept sample: its run of unknowns firstIndex .. lastIndex (empty when lastIndex <
  // firstIndex) and where its values begin in the kept values: the numComponents targets,
  // then the run's basis values.
  struct LeastSquaresSample
  {
    std::size_t offset;
    int firstIndex;
    int lastIndex;
  };

  // Zeroed normal matrix (n x n) and right-hand sides (numComponents x n), the pivots, and
  // with keepSamples the copy of the solution that the residuals need.
  LeastSquaresApproximator(bool keepSamples, int numUnknowns, short numComponents);
  ~LeastSquaresApproximator();
  LeastSquaresApproximator(LeastSquaresApproximator const&) = delete;
  LeastSquaresApproximator& operator=(LeastSquaresApproximator const&) = delete;

  // Adds the row whose non-zero basis values basis[0 .. lastIndex - firstIndex] belong to
  // unknowns firstIndex .. lastIndex, with numComponents targets. The weight scales the
  // row, so it enters the normal equations squared. Every call counts as a row.
  bool AddSample(double const* basis, int firstIndex, int lastIndex, double const* target, double weight);
  // Makes room for the kept values of rows more rows of at most maxRun basis values each,
  // so that adding them does not move the kept values (a hint: nothing else changes, and
  // without keepSamples it does nothing). False when the room cannot be had.
  bool Reserve(int rows, int maxRun);
  // 0 with *solution the solution (component-major, numComponents x n; the caller owns it
  // and frees it with delete[]), or 1026 / 1027 with *solution null. The normal matrix and
  // the pivots are released either way.
  Error Solve(double** solution);
  // The numComponents residuals (target less the fitted row, unweighted) of the next kept
  // sample; false, writing nothing, when none is stored. After the last one the kept
  // samples are released.
  bool GetResidual(double* residual) { return GetResidual(residual, nullptr); }
  // The same, and with sumOfSquares not null the sum, from 0 in component order, of the
  // residuals' squares (each added as soon as it is known).
  bool GetResidual(double* residual, double* sumOfSquares);
  // Releases every kept sample.
  void FreeSamples();

private:
  // Room for at least `needed` kept values, the stored ones kept; false when it cannot be had.
  bool Grow_StoredValues(std::size_t needed);
  // The numComponents residuals of a kept row's values data (targets, then its run of
  // RUN basis values, -1: of run values) against the solution x from the row's first
  // unknown (component c at x + c * n); gives the sum of their squares.
  template<int RUN>
  double Residuals_Of(double const* data, double const* x, long long n, int run, double* residual) const;
  // Drops the normal matrix and the pivots, handing them to the thread's next fit.
  void Release_Matrix();
  // AddSample for a run of RUN values (-1: of run values, any number).
  template<int RUN>
  bool Add_Row(double const* basis, int firstIndex, int lastIndex, int run, double const* target, double weight);

public:

  int Inquire_NumSamples() const { return numSamples; }
  int Inquire_NumUnknowns() const { return numUnknowns; }

private:
  std::vector<LeastSquaresSample> storedSamples;
  // The kept samples' values, one after the other: storedSize of storedCapacity in use.
  // Room is never zero-filled: a row's values are written whole as soon as it is made.
  std::unique_ptr<double[]> storedValues;
  std::size_t storedSize;
  std::size_t storedCapacity;
  int residualCursor;
  std::size_t matrixCapacity; // the normal matrix's room (and the pivots'); 0 once released
  std::unique_ptr<double[]> solutionCopy;
  bool keepSamples;
  int numSamples;
  int numUnknowns;
  short numComponents;
  std::unique_ptr<double[]> normalMatrix;
  std::unique_ptr<double[]> rightHandSides;
  std::unique_ptr<int[]> pivots;
};

template<int RUN>
inline double LeastSquaresApproximator::Residuals_Of(double const* data, double const* x, long long n, int run,
                                                     double* residual) const
{
  double const* basis = data + numComponents;
  double squares = 0.0;
  for (int c = 0; c < numComponents; ++c)
  {
    double value = data[c];
    double const* xc = x + c * n;
    for (int j = 0; j < (RUN >= 0 ? RUN : run); ++j)
      value -= basis[j] * xc[j];
    residual[c] = value;
    squares += value * value;
  }
  return squares;
}

inline bool LeastSquaresApproximator::GetResidual(double* residual, double* sumOfSquares)
{
  if (residualCursor >= static_cast<int>(storedSamples.size()) || !solutionCopy)
    return false;
  LeastSquaresSample const& sample = storedSamples[residualCursor++];
  long long const n = numUnknowns;
  int const run = sample.lastIndex >= sample.firstIndex ? sample.lastIndex - sample.firstIndex + 1 : 0;
  double const* data = storedValues.get() + sample.offset;
  double const* x = solutionCopy.get() + sample.firstIndex;
  // The runs of a cubic curve's rows (4 and fewer) with their loops written out.
  double squares;
  switch (run)
  {
  case 3:
    squares = Residuals_Of<3>(data, x, n, run, residual);
    break;
  case 4:
    squares = Residuals_Of<4>(data, x, n, run, residual);
    break;
  default:
    squares = Residuals_Of<-1>(data, x, n, run, residual);
    break;
  }
  if (sumOfSquares)
    *sumOfSquares = squares;
  if (residualCursor >= numSamples)
    FreeSamples();
  return true;
}

} // namespace RQ

#endif
