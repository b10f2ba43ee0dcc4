// The least-squares accumulator: normal equations summed row by row over each row's run,
// one LU factorisation for all components, residuals from the kept rows (their values in
// one growing array, not one allocation per row).
#include "rq/bspline/LeastSquaresApproximator.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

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

// The kept-row room of the last finished fit of this thread, handed to the next one so
// that each fit does not map and fault in fresh pages for its rows. Room above
// maxSpareValues doubles is given back to the system.
struct SpareRoom
{
  std::unique_ptr<double[]> values;
  std::size_t capacity = 0;
  std::vector<LeastSquaresApproximator::LeastSquaresSample> samples;
};
thread_local SpareRoom spareRoom;
std::size_t const maxSpareValues = std::size_t(1) << 21;

} // namespace

LeastSquaresApproximator::LeastSquaresApproximator(bool keep, int unknowns, short components)
  : storedSize(0), storedCapacity(0), residualCursor(0), keepSamples(keep), numSamples(0), numUnknowns(unknowns > 0 ? unknowns : 0),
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
    std::size_t const offset = storedSize;
    // Reserve has usually made the room.
    if (offset + numComponents + run > storedCapacity && !Grow_StoredValues(offset + numComponents + run))
      return false;
    try
    {
      // The record's fields are written one by one: a record built aside and copied in
      // whole would be read back before its parts are stored.
      storedSamples.emplace_back();
      LeastSquaresSample& kept = storedSamples.back();
      kept.offset = offset;
      kept.firstIndex = firstIndex;
      kept.lastIndex = lastIndex;
    }
    catch (std::bad_alloc const&)
    {
      // Nothing of the sample stays.
      return false;
    }
    storedSize = offset + numComponents + run;
    double* const values = storedValues.get() + offset;
    for (int c = 0; c < numComponents; ++c)
      values[c] = target[c];
    for (int k = 0; k < run; ++k)
      values[numComponents + k] = basis[k];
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

bool LeastSquaresApproximator::Reserve(int rows, int maxRun)
{
  if (!keepSamples || rows <= 0)
    return true;
  if (storedSamples.capacity() == 0)
    storedSamples.swap(spareRoom.samples);
  try
  {
    storedSamples.reserve(storedSamples.size() + static_cast<std::size_t>(rows));
  }
  catch (std::bad_alloc const&)
  {
    return false;
  }
  catch (std::length_error const&)
  {
    return false;
  }
  std::size_t const needed =
    storedSize + static_cast<std::size_t>(rows) * static_cast<std::size_t>(numComponents + std::max(0, maxRun));
  return needed <= storedCapacity || Grow_StoredValues(needed);
}

bool LeastSquaresApproximator::Grow_StoredValues(std::size_t needed)
{
  // Doubling, so rows added one by one beyond the reserved room move the values rarely.
  if (storedCapacity == 0 && spareRoom.capacity >= needed)
  {
    storedValues = std::move(spareRoom.values);
    storedCapacity = spareRoom.capacity;
    spareRoom.capacity = 0;
    return true;
  }
  std::size_t const capacity = std::max(needed, 2 * storedCapacity);
  std::unique_ptr<double[]> grown(new (std::nothrow) double[capacity]);
  if (!grown)
    return false;
  std::copy(storedValues.get(), storedValues.get() + storedSize, grown.get());
  storedValues = std::move(grown);
  storedCapacity = capacity;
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

void LeastSquaresApproximator::FreeSamples()
{
  storedSamples.clear();
  if (storedSamples.capacity() > spareRoom.samples.capacity() &&
      storedSamples.capacity() * sizeof(LeastSquaresSample) <= maxSpareValues * sizeof(double))
    storedSamples.swap(spareRoom.samples);
  storedSamples.shrink_to_fit();
  if (storedCapacity > spareRoom.capacity && storedCapacity <= maxSpareValues)
  {
    spareRoom.values = std::move(storedValues);
    spareRoom.capacity = storedCapacity;
  }
  storedValues.reset();
  storedSize = 0;
  storedCapacity = 0;
  residualCursor = 0;
}

} // namespace RQ
