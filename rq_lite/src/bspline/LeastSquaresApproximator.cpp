// The least-squares accumulator: normal equations summed row by row over each row's run,
// one LU factorisation for all components, residuals from the kept rows.
#include "rq/bspline/LeastSquaresApproximator.h"

#include <algorithm>
#include <new>

#include "rq/base/LinearSystem.h"

namespace RQ
{

namespace
{

// A zeroed array of n values, null when it cannot be had (n 0 gives an empty array).
template<class T>
std::unique_ptr<T[]> ZeroedArray(long long n)
{
  std::unique_ptr<T[]> array(new (std::nothrow) T[n > 0 ? n : 1]());
  return array;
}

} // namespace

LeastSquaresApproximator::LeastSquaresApproximator(bool keep, int unknowns, short components)
  : residualCursor(0), keepSamples(keep), numSamples(0), numUnknowns(unknowns > 0 ? unknowns : 0),
    numComponents(components > 0 ? components : 0)
{
  long long const n = numUnknowns;
  normalMatrix = ZeroedArray<double>(n * n);
  rightHandSides = ZeroedArray<double>(n * numComponents);
  pivots = ZeroedArray<int>(n);
  if (keepSamples)
    solutionCopy = ZeroedArray<double>(n * numComponents);
}

LeastSquaresApproximator::~LeastSquaresApproximator()
{
  FreeSamples();
}

bool LeastSquaresApproximator::AddSample(double const* basis, int firstIndex, int lastIndex, double const* target,
                                         double weight)
{
  ++numSamples;
  int const run = lastIndex >= firstIndex ? lastIndex - firstIndex + 1 : 0;
  if (keepSamples)
  {
    LeastSquaresSample sample{nullptr, firstIndex, lastIndex, nullptr};
    sample.data.reset(new (std::nothrow) double[numComponents + run]);
    if (!sample.data)
      return false;
    std::copy(target, target + numComponents, sample.data.get());
    if (run > 0)
    {
      std::copy(basis, basis + run, sample.data.get() + numComponents);
      sample.basis = sample.data.get() + numComponents;
    }
    try
    {
      storedSamples.push_back(std::move(sample));
    }
    catch (std::bad_alloc const&)
    {
      return false;
    }
  }
  if (run == 0 || !normalMatrix || !rightHandSides)
    return true;
  long long const n = numUnknowns;
  double const w2 = weight * weight;
  for (int m = 0; m < run; ++m)
  {
    double* row = normalMatrix.get() + (firstIndex + m) * n + firstIndex;
    double const bm = w2 * basis[m];
    for (int k = 0; k < run; ++k)
      row[k] += bm * basis[k];
  }
  for (int c = 0; c < numComponents; ++c)
  {
    double* rhs = rightHandSides.get() + c * n + firstIndex;
    double const wt = w2 * target[c];
    for (int k = 0; k < run; ++k)
      rhs[k] += wt * basis[k];
  }
  return true;
}

Error LeastSquaresApproximator::Solve(double** solution)
{
  *solution = nullptr;
  Error result;
  if (!normalMatrix || !rightHandSides || !pivots || (keepSamples && !solutionCopy))
    result = Error::Insufficient_memory;
  else if (numSamples < numUnknowns)
    result = Error::Insufficient_samples;
  else
  {
    double sign;
    if (numUnknowns > 0 && !LinearSystem::Factor_LUD(normalMatrix.get(), pivots.get(), numUnknowns, &sign))
      result = Error::Illconditioned_samples;
    else
      for (int c = 0; c < numComponents && numUnknowns > 0; ++c)
        LinearSystem::Solve_LUD(normalMatrix.get(), pivots.get(), numUnknowns,
                                rightHandSides.get() + static_cast<long long>(c) * numUnknowns);
  }
  normalMatrix.reset();
  pivots.reset();
  if (result != Error::No_errors)
    return result;
  long long const size = static_cast<long long>(numUnknowns) * numComponents;
  if (keepSamples)
    std::copy(rightHandSides.get(), rightHandSides.get() + size, solutionCopy.get());
  *solution = rightHandSides.release();
  return Error::No_errors;
}

bool LeastSquaresApproximator::GetResidual(double* residual)
{
  if (residualCursor >= static_cast<int>(storedSamples.size()) || !solutionCopy)
    return false;
  LeastSquaresSample const& sample = storedSamples[residualCursor++];
  long long const n = numUnknowns;
  int const run = sample.lastIndex >= sample.firstIndex ? sample.lastIndex - sample.firstIndex + 1 : 0;
  for (int c = 0; c < numComponents; ++c)
  {
    double value = sample.data[c];
    double const* x = solutionCopy.get() + c * n + sample.firstIndex;
    for (int j = 0; j < run; ++j)
      value -= sample.basis[j] * x[j];
    residual[c] = value;
  }
  if (residualCursor >= numSamples)
    FreeSamples();
  return true;
}

void LeastSquaresApproximator::FreeSamples()
{
  storedSamples.clear();
  storedSamples.shrink_to_fit();
  residualCursor = 0;
}

} // namespace RQ
