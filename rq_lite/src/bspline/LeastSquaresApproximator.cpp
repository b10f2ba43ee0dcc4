// The least-squares accumulator: normal equations summed row by row over each row's run
// (short runs written out, two values to a packed product where the compiler has them),
// one LU factorisation for all components (taken from the thread's last ones when the
// matrix is the same bit for bit), residuals from the kept rows (their values in
// one growing array, not one allocation per row).
#include "rq/bspline/LeastSquaresApproximator.h"

#include <algorithm>
#include <cstring>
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
  // A solved fit's normal matrix and pivots (room for matrixCapacity values and as many
  // pivots), zeroed again by the next fit that takes them.
  std::unique_ptr<double[]> matrix;
  std::unique_ptr<int[]> pivots;
  std::size_t matrixCapacity = 0;
};
thread_local SpareRoom spareRoom;
std::size_t const maxSpareValues = std::size_t(1) << 21;

// The LU factorisations of this thread's last normal matrices, each with the matrix it was
// made from. The matrix depends on the knots and the rows' basis values and weights alone,
// not on the targets, so the fits of translated copies of one shape (a plate's holes) sum
// the same matrix bit for bit pass by pass; Factor_LUD is a function of its input's bits,
// so a kept factorisation of the same bits is its answer. A fit's passes and the two fits
// of a coedge make about twenty matrices before they come round again: 32 are kept, round
// robin. Systems above maxKeptUnknowns are factorised every time.
struct KeptFactorisation
{
  int n = 0; // 0: empty
  bool factored = false; // Factor_LUD's answer (false leaves the matrix and pivots as they were)
  std::vector<double> matrix;
  std::vector<double> lu;
  std::vector<int> pivots;
};
int const keptFactorisationCount = 32;
int const maxKeptUnknowns = 48;
struct KeptFactorisations
{
  KeptFactorisation entries[keptFactorisationCount];
  int next = 0;
};
thread_local KeptFactorisations keptFactorisations;

// Factor_LUD of the n x n matrix a into a and pivot (its sign left out), from the thread's
// kept factorisations when one was made from the same bits.
bool Factor_Kept(double* a, int* pivot, int n)
{
  double sign;
  if (n > maxKeptUnknowns)
    return LinearSystem::Factor_LUD(a, pivot, n, &sign);
  KeptFactorisations& kept = keptFactorisations;
  std::size_t const size = static_cast<std::size_t>(n) * n;
  for (KeptFactorisation const& entry : kept.entries)
    if (entry.n == n && std::memcmp(entry.matrix.data(), a, size * sizeof(double)) == 0)
    {
      if (entry.factored)
      {
        std::copy(entry.lu.begin(), entry.lu.end(), a);
        std::copy(entry.pivots.begin(), entry.pivots.end(), pivot);
      }
      return entry.factored;
    }
  KeptFactorisation& entry = kept.entries[kept.next];
  kept.next = (kept.next + 1) % keptFactorisationCount;
  entry.n = 0;
  try
  {
    entry.matrix.assign(a, a + size);
    entry.lu.resize(size);
    entry.pivots.resize(static_cast<std::size_t>(n));
  }
  catch (std::bad_alloc const&)
  {
    return LinearSystem::Factor_LUD(a, pivot, n, &sign);
  }
  entry.factored = LinearSystem::Factor_LUD(a, pivot, n, &sign);
  if (entry.factored)
  {
    std::copy(a, a + size, entry.lu.begin());
    std::copy(pivot, pivot + n, entry.pivots.begin());
  }
  entry.n = n;
  return entry.factored;
}

// to[k] += s * b[k] for k below RUN (a constant). Where the compiler has vector types the
// values go two to a packed product and sum: each lane is the correctly rounded product
// and sum of its own values, so the bits are those of the one-by-one updates.
template<int RUN>
inline void Add_Scaled(double* to, double s, double const* b)
{
  int k = 0;
#if defined(__GNUC__)
  typedef double Pair __attribute__((vector_size(16)));
  Pair const scale = {s, s};
  for (; k + 1 < RUN; k += 2)
  {
    Pair sum;
    std::memcpy(&sum, to + k, sizeof sum);
    sum += scale * Pair{b[k], b[k + 1]};
    std::memcpy(to + k, &sum, sizeof sum);
  }
#endif
  for (; k < RUN; ++k)
    to[k] += s * b[k];
}

// A row's terms in the normal equations: entry (first + m, first + k) gains
// (w2 * basis[m]) * basis[k] and right-hand side first + k of component c gains
// (w2 * target[c]) * basis[k]. RUN is the run's length when it is small enough for the
// loops to be written out (a cubic curve's rows have runs of up to 4), -1 for any length
// (then run gives it); the products and sums are the same either way, each entry its own.
template<int RUN>
inline void Add_Terms(double* matrix, double* rhs, long long n, int components, int first, int run,
                      double const* basis, double const* target, double w2)
{
  if constexpr (RUN > 0)
  {
    // The run's values in locals: read through basis, each would be read again after
    // every store into the matrix, which the compiler must take to alias it.
    double b[RUN];
    for (int k = 0; k < RUN; ++k)
      b[k] = basis[k];
    for (int m = 0; m < RUN; ++m)
      Add_Scaled<RUN>(matrix + (first + m) * n + first, w2 * b[m], b);
    for (int c = 0; c < components; ++c)
      Add_Scaled<RUN>(rhs + c * n + first, w2 * target[c], b);
  }
  else
  {
    for (int m = 0; m < run; ++m)
    {
      double* row = matrix + (first + m) * n + first;
      double const bm = w2 * basis[m];
      for (int k = 0; k < run; ++k)
        row[k] += bm * basis[k];
    }
    for (int c = 0; c < components; ++c)
    {
      double* side = rhs + c * n + first;
      double const wt = w2 * target[c];
      for (int k = 0; k < run; ++k)
        side[k] += wt * basis[k];
    }
  }
}

} // namespace

LeastSquaresApproximator::LeastSquaresApproximator(bool keep, int unknowns, short components)
  : storedSize(0), storedCapacity(0), residualCursor(0), matrixCapacity(0), keepSamples(keep), numSamples(0), numUnknowns(unknowns > 0 ? unknowns : 0),
    numComponents(components > 0 ? components : 0)
{
  long long const n = numUnknowns;
  std::size_t const size = static_cast<std::size_t>(n * n > 0 ? n * n : 1);
  if (spareRoom.matrixCapacity >= size)
  {
    normalMatrix = std::move(spareRoom.matrix);
    pivots = std::move(spareRoom.pivots);
    matrixCapacity = spareRoom.matrixCapacity;
    spareRoom.matrixCapacity = 0;
    std::fill(normalMatrix.get(), normalMatrix.get() + size, 0.0);
    std::fill(pivots.get(), pivots.get() + (n > 0 ? n : 1), 0);
  }
  else
  {
    normalMatrix = ZeroedArray<double>(n * n);
    // A later fit takes the pair only when its matrix fits the room, and so its unknowns
    // fit these pivots.
    pivots = ZeroedArray<int>(n > 0 ? n : 1);
    matrixCapacity = normalMatrix && pivots ? size : 0;
  }
  rightHandSides = ZeroedArray<double>(n * numComponents);
  if (keepSamples)
    solutionCopy = ZeroedArray<double>(n * numComponents);
}

LeastSquaresApproximator::~LeastSquaresApproximator()
{
  Release_Matrix();
  FreeSamples();
}

void LeastSquaresApproximator::Release_Matrix()
{
  if (matrixCapacity > spareRoom.matrixCapacity && matrixCapacity <= maxSpareValues)
  {
    spareRoom.matrix = std::move(normalMatrix);
    spareRoom.pivots = std::move(pivots);
    spareRoom.matrixCapacity = matrixCapacity;
  }
  normalMatrix.reset();
  pivots.reset();
  matrixCapacity = 0;
}

bool LeastSquaresApproximator::AddSample(double const* basis, int firstIndex, int lastIndex, double const* target,
                                         double weight)
{
  int const run = lastIndex >= firstIndex ? lastIndex - firstIndex + 1 : 0;
  switch (run)
  {
  case 1:
    return Add_Row<1>(basis, firstIndex, lastIndex, run, target, weight);
  case 2:
    return Add_Row<2>(basis, firstIndex, lastIndex, run, target, weight);
  case 3:
    return Add_Row<3>(basis, firstIndex, lastIndex, run, target, weight);
  case 4:
    return Add_Row<4>(basis, firstIndex, lastIndex, run, target, weight);
  default:
    return Add_Row<-1>(basis, firstIndex, lastIndex, run, target, weight);
  }
}

template<int RUN>
bool LeastSquaresApproximator::Add_Row(double const* basis, int firstIndex, int lastIndex, int run,
                                       double const* target, double weight)
{
  ++numSamples;
  if (RUN > 0)
    run = RUN;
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
  Add_Terms<RUN>(normalMatrix.get(), rightHandSides.get(), numUnknowns, numComponents, firstIndex, run, basis, target,
                 weight * weight);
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
    if (numUnknowns > 0 && !Factor_Kept(normalMatrix.get(), pivots.get(), numUnknowns))
      result = Error::Illconditioned_samples;
    else
      for (int c = 0; c < numComponents && numUnknowns > 0; ++c)
        LinearSystem::Solve_LUD(normalMatrix.get(), pivots.get(), numUnknowns,
                                rightHandSides.get() + static_cast<long long>(c) * numUnknowns);
  }
  Release_Matrix();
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
