// The approximator's state: construction, the initial one-piece B-spline, samples (their
// evaluation, the hash that shares them, uniform and given placements) and the sample
// counts of an interval.
#include "rq/bspline/BSplineApproximator.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RQ_APPROXIMATOR_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RQ_APPROXIMATOR_POISONS 1
#endif
#endif
#ifdef RQ_APPROXIMATOR_POISONS
#include <sanitizer/asan_interface.h>
#endif

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The counts in use: 3^k + 1, so that a uniform grid over a piece keeps its points in the
// grids of the piece's thirds.
int Snap_SampleCount(int count)
{
  static int const sizes[] = {4, 10, 28, 82};
  if (count <= 0)
    return 0;
  for (int size : sizes)
    if (count <= size)
      return size;
  return 244;
}

// Both directions' limits are the same numbers.
bool Same_Limits(Interval const* a, Interval const* b)
{
  for (int d = 0; d < 2; ++d)
    if (!(a[d].Min() == b[d].Min() && a[d].Max() == b[d].Max()))
      return false;
  return true;
}

// The storage of this thread's last finished approximator, handed to the next one: a fit
// makes and drops tens of intervals, hundreds of samples and their hash, and the
// thread's next fit needs about as much again. An approximator takes all of it when made
// (a fit started inside another one's evaluation finds it taken and makes its own) and
// gives its own back when that is more. Bounded by the counts below, the rest is freed.
// Under the address sanitizer, the samples of blocks kept for the thread's next fit are
// poisoned until that fit hands each out again (New_Sample): a pointer kept from a
// finished fit into a reused block is reported as it would be for freed memory. Nothing
// in any other build.
void Poison_Samples(BSplineFitSample* samples, std::size_t count, bool poison)
{
#ifdef RQ_APPROXIMATOR_POISONS
  if (poison)
    ASAN_POISON_MEMORY_REGION(samples, count * sizeof(BSplineFitSample));
  else
    ASAN_UNPOISON_MEMORY_REGION(samples, count * sizeof(BSplineFitSample));
#else
  (void)samples;
  (void)count;
  (void)poison;
#endif
}

// Block k holds min(16 * 2^k, 256) samples (New_Sample).
std::size_t Block_Size(std::size_t k)
{
  return k < 4 ? std::size_t(16) << k : 256;
}

void Poison_Blocks(std::vector<std::unique_ptr<BSplineFitSample[]>> const& blocks, bool poison)
{
  for (std::size_t k = 0; k < blocks.size(); ++k)
    Poison_Samples(blocks[k].get(), Block_Size(k), poison);
}

struct SpareStorage
{
  std::vector<std::unique_ptr<BSplineFitSample[]>> sampleBlocks;
  BSplineFitSampleIndex sampleHash;
  std::vector<std::unique_ptr<BSplineFitInterval>> intervals;
  // The kept blocks go back to the system whole.
  ~SpareStorage() { Poison_Blocks(sampleBlocks, false); }
};
thread_local SpareStorage spareStorage;
std::size_t const maxSpareSampleBlocks = 16;  // 3,856 samples
std::size_t const maxSpareHashRoom = 8192;     // slots
std::size_t const maxSpareIntervals = 1024;
int const maxSpareIntervalSamples = 1024;      // room of one interval's sample list

} // namespace

BSplineApproximator::BSplineApproximator(BSplineApproximatedFunction const* f, int const* degrees,
                                         Interval const* limits, double tol, Options const& opts)
  : function(f), tolerance(tol), modelTolerance(0.0), angleTolerance(0.0), options(opts), surface(nullptr),
    poleRound(-1), bspline(nullptr), rootInterval(nullptr), splitDirection(0), sampleHashData(),
    sampleHash(), blocksInUse(0), sampleBlockSize(0), sampleBlockUsed(0), knotGeneration(1), idlePasses(0),
    maxDeviation(0.0), maxModelDeviation(0.0), maxAngleDeviation(0.0), minIntervalWidth{0.0, 0.0}, evaluations(0)
{
  SpareStorage& spare = spareStorage;
  sampleBlocks.swap(spare.sampleBlocks);
  sampleHash.Swap(spare.sampleHash);
  spareIntervals.swap(spare.intervals);
  rootInterval = New_Interval();
  rootInterval->maxDeviation = Tolerance::Infinity;
  rootInterval->maxModelDeviation = Tolerance::Infinity;
  sampleHashData.dimension = degrees[1] == 0 ? 1 : 2;
  PointHashData::Range_Compute_OriginAndGranularity(sampleHashData.dimension, limits, 3, sampleHashData.origin,
                                                    sampleHashData.cellSize);
  options.knotMultiplicity[0] = std::min(options.knotMultiplicity[0], degrees[0]);
  if (degrees[1] != 0)
    options.knotMultiplicity[1] = std::min(options.knotMultiplicity[1], degrees[1]);
  // Imposing a derivative at both ends of a piece needs two inner control points per end.
  if (degrees[0] <= 2 || (degrees[1] != 0 && degrees[1] <= 2))
  {
    options.cornerDerivatives = false;
    options.discontinuityDerivatives = false;
  }
  if (options.matchDerivatives)
    angleTolerance = 10.0;
}

// The samples live in the blocks, kept or released all at once; the hash and the
// intervals hold pointers.
BSplineApproximator::~BSplineApproximator()
{
  SpareStorage& spare = spareStorage;
  // Blocks taken from the spare keep their poison where no sample was handed out.
  Poison_Blocks(sampleBlocks, false);
  if (sampleBlocks.size() > maxSpareSampleBlocks)
    sampleBlocks.resize(maxSpareSampleBlocks);
  if (sampleBlocks.size() > spare.sampleBlocks.size())
  {
    sampleBlocks.swap(spare.sampleBlocks);
    Poison_Blocks(spare.sampleBlocks, true);
    // The spare given up goes back to the system with this approximator.
    Poison_Blocks(sampleBlocks, false);
  }
  if (sampleHash.Room() > spare.sampleHash.Room() && sampleHash.Room() <= maxSpareHashRoom)
  {
    sampleHash.Clear();
    sampleHash.Swap(spare.sampleHash);
  }
  // The room is made first, where a failure is caught: a destructor does not throw. The
  // intervals beyond the room made are freed.
  try
  {
    spareIntervals.reserve(std::min(maxSpareIntervals, spareIntervals.size() + intervalStore.size()));
  }
  catch (std::bad_alloc const&)
  {
  }
  for (std::unique_ptr<BSplineFitInterval>& interval : intervalStore)
  {
    if (spareIntervals.size() >= spareIntervals.capacity() || spareIntervals.size() >= maxSpareIntervals ||
        interval->samples.Capacity() > maxSpareIntervalSamples)
      continue;
    Array<BSplineFitSample*>& samples = interval->samples;
    samples.erase(samples.begin(), samples.end());
    spareIntervals.push_back(std::move(interval));
  }
  if (spareIntervals.size() > spare.intervals.size())
    spareIntervals.swap(spare.intervals);
}

BSplineFitSample* BSplineApproximator::New_Sample()
{
  if (blocksInUse == 0 || sampleBlockUsed == sampleBlockSize)
  {
    // Blocks double from 16 samples up to 256; a kept block of the place has the size.
    int const size = blocksInUse == 0 ? 16 : std::min(2 * sampleBlockSize, 256);
    if (blocksInUse == sampleBlocks.size())
    {
      try
      {
        std::unique_ptr<BSplineFitSample[]> block(new BSplineFitSample[size]);
        sampleBlocks.push_back(std::move(block));
      }
      catch (std::bad_alloc const&)
      {
        return nullptr;
      }
    }
    ++blocksInUse;
    sampleBlockSize = size;
    sampleBlockUsed = 0;
  }
  BSplineFitSample* const sample = &sampleBlocks[blocksInUse - 1][sampleBlockUsed++];
  Poison_Samples(sample, 1, false);
  return sample;
}

BSplineFitInterval* BSplineApproximator::New_Interval()
{
  std::unique_ptr<BSplineFitInterval> interval;
  if (spareIntervals.empty())
    interval.reset(new BSplineFitInterval());
  else
  {
    // A kept interval, made as new but for its empty sample list's room.
    interval = std::move(spareIntervals.back());
    spareIntervals.pop_back();
    Array<BSplineFitSample*> const room(interval->samples);
    *interval = BSplineFitInterval();
    interval->samples = room;
  }
  interval->maxDeviation = 0.0;
  interval->maxModelDeviation = 0.0;
  interval->maxAngleDeviation = 0.0;
  interval->withinTolerance = false;
  interval->hasCounted = false;
  interval->limitsGeneration = 0;
  for (int d = 0; d < 2; ++d)
  {
    interval->counted[d] = 0;
    interval->sampleCounts[d] = 0;
    interval->index[d] = 0;
    interval->prev[d] = nullptr;
    interval->next[d] = nullptr;
  }
  intervalStore.push_back(std::move(interval));
  return intervalStore.back().get();
}

BSpline* BSplineApproximator::Release_BSpline()
{
  BSpline* const spline = bspline;
  bspline = nullptr;
  return spline;
}

bool BSplineApproximator::Is_Surface() const
{
  return bspline && bspline->numIndepVars == BSpline::TwoIndepVars;
}

bool BSplineApproximator::Is_Frozen(int i, int j) const
{
  return frozen[i + j * bspline->numControlPoints[0]];
}

void BSplineApproximator::Freeze(int i, int j)
{
  frozen[i + j * bspline->numControlPoints[0]] = true;
}

void BSplineApproximator::Interval_Inquire_Limits(BSplineFitInterval const* interval, Interval* limits) const
{
  // A piece's limits are knots: read once per knot generation, they stay the same numbers
  // while a solve rewrites control points (and drops the B-spline's table of pieces).
  if (interval->limitsGeneration != knotGeneration)
    Refresh_PieceLimits();
  limits[0] = interval->limits[0];
  limits[1] = interval->limits[1];
}

void BSplineApproximator::Refresh_PieceLimits() const
{
  // BSpline::BSpline_Set_Intervals: piece (i, j) spans the i-th span in u and the j-th in
  // v of those whose knots differ, the spans running over the knot windows that have a
  // control point; in Bezier form piece i runs from knot i to knot i + 1. Its knot window
  // begins one knot after the degree-p span's first control point.
  int const directions = Is_Surface() ? 2 : 1;
  for (int d = 0; d < directions; ++d)
  {
    std::vector<int>& starts = spanStarts[d];
    starts.clear();
    double const* t = bspline->knots[d].Data();
    int const p = bspline->degree[d];
    if (bspline->bezierForm)
    {
      for (int s = 0; s + 1 < bspline->numKnots[d]; ++s)
        starts.push_back(s);
      continue;
    }
    int const last = std::min(bspline->numControlPoints[d] - 1, bspline->numKnots[d] - 2);
    for (int s = p; s <= last; ++s)
      if (t[s] < t[s + 1])
        starts.push_back(s);
  }
  for (std::unique_ptr<BSplineFitInterval> const& owned : intervalStore)
  {
    BSplineFitInterval* interval = owned.get();
    // (An interval made by a split whose knot is not inserted yet has no piece.)
    bool const placed = interval->index[0] >= 0 && static_cast<std::size_t>(interval->index[0]) < spanStarts[0].size() &&
                        (directions == 1 || (interval->index[1] >= 0 &&
                                             static_cast<std::size_t>(interval->index[1]) < spanStarts[1].size()));
    if (!placed)
      continue;
    interval->limits[1] = Interval(0.0, 0.0);
    interval->knotOffset[1] = 0;
    for (int d = 0; d < directions; ++d)
    {
      int const s = spanStarts[d][static_cast<std::size_t>(interval->index[d])];
      double const* t = bspline->knots[d].Data();
      interval->limits[d] = Interval(t[s], t[s + 1]);
      interval->knotOffset[d] = bspline->bezierForm ? s : s - bspline->degree[d] + 1;
    }
    interval->limitsGeneration = knotGeneration;
  }
}

int BSplineApproximator::Inquire_NumPieces(short dir) const
{
  // The counts of BSpline::BSpline_Compute_Intervals_: none at all when a direction has
  // no span, and one row in v for a curve.
  int counts[2] = {1, 1};
  for (int d = 0; d < bspline->numIndepVars; ++d)
  {
    counts[d] = bspline->bezierForm ? bspline->numKnots[d] - 1
                                    : KnotVector::Compute_NumUniqueKnots(bspline->knots[d].Data(),
                                                                         bspline->numKnots[d], bspline->degree[d]) - 1;
    if (counts[d] < 0)
      counts[d] = 0;
  }
  if (counts[0] == 0 || counts[1] == 0)
    return 0;
  return counts[dir];
}

void BSplineApproximator::Interval_Inquire_CPRange(BSplineFitInterval const* interval, short dir, int* first,
                                                   int* last) const
{
  if (dir == 1 && !Is_Surface())
  {
    *first = *last = 0;
    return;
  }
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  int const s = interval->knotOffset[dir];
  int const p = bspline->degree[dir];
  *first = bspline->bezierForm ? s * p : s - 1;
  *last = *first + p;
}

void BSplineApproximator::IntervalBox_Inquire_CPBox(BSplineFitInterval* const* box, int (*cpBox)[2]) const
{
  for (short d = 0; d < 2; ++d)
  {
    int first, last;
    Interval_Inquire_CPRange(box[0], d, &cpBox[d][0], &last);
    Interval_Inquire_CPRange(box[1], d, &first, &cpBox[d][1]);
  }
}

Error BSplineApproximator::CreateInitBSpline(int degreeU, int degreeV, bool parameterSpace, Interval const* limits)
{
  Error result;
  if (degreeV <= 0)
  {
    BSplineCurve* curve = nullptr;
    result = BSplineCurve::Create(parameterSpace, &curve);
    if (result != Error::No_errors)
      return result;
    bspline = &curve->bsplineData;
  }
  else
  {
    BSplineSurface* created = nullptr;
    result = BSplineSurface::Create(&created);
    if (result != Error::No_errors)
      return result;
    bspline = &created->bsplineData;
  }
  int const v = degreeV > 0 ? degreeV : 0;
  if (!bspline->Resize(degreeU + 1, v + 1, 2 * degreeU + 2, 2 * v + 2, degreeU, v, parameterSpace ? 2 : 3, false,
                       false))
  {
    bspline->owner->Delete();
    bspline = nullptr;
    return Error::Insufficient_memory;
  }
  int const directions = degreeV > 0 ? 2 : 1;
  for (short d = 0; d < directions; ++d)
  {
    int const p = bspline->degree[d];
    for (int k = 0; k <= p; ++k)
    {
      bspline->Assign_Knot(k, d, limits[d].Min());
      bspline->Assign_Knot(p + 1 + k, d, limits[d].Max());
    }
  }
  ++knotGeneration;
  if (bspline->Inquire_NumIntervals(0) == 0 || (directions == 2 && bspline->Inquire_NumIntervals(1) == 0))
    return Error::Invalid_entity;
  frozen = Array<bool>(bspline->numControlPoints[0] * bspline->numControlPoints[1]);
  for (int d = 0; d < directions; ++d)
  {
    double const width = limits[d].Max() - limits[d].Min();
    minIntervalWidth[d] =
      10.0 * std::max(width / Tolerance::SamePoint_Ratio_, bspline->Inquire_EquivalentKnotTolerance());
  }
  return Error::No_errors;
}

Error BSplineApproximator::Sample_Compute(BSplineFitSample* sample, Vector2D const& param,
                                          bool withDerivatives) const
{
  std::memset(static_cast<void*>(sample), 0, sizeof(BSplineFitSample));
  // A surface's grid of intervals takes the square of a curve's row of them.
  long const bound =
    options.maxEvaluations > 0 ? options.maxEvaluations : (Is_Surface() ? 20 * MaxEvaluations : MaxEvaluations);
  if (evaluations >= bound)
  {
    if (evaluations++ == bound)
      ErrorLogger::LogWarning(CharString::Sprintf(
        "BSplineApproximator::Sample_Compute:  %ld evaluations of the function - not converging!\n", bound));
    return Error::Too_complex;
  }
  ++evaluations;
  bool const two = Is_Surface();
  sample->param[0] = param.U();
  if (two)
    sample->param[1] = param.V();
  sample->hasDerivatives = withDerivatives;
  if (withDerivatives)
    return function->Evaluate_Derivatives(sample->param, sample->value.Data(), sample->derivU.Data(),
                                          two ? sample->derivV.Data() : nullptr);
  return function->Evaluate(sample->param, sample->value.Data());
}

BSplineFitSample* BSplineApproximator::Find_Sample(Vector2D const& param) const
{
  return sampleHash.Find(PointHashKey(param.Data(), sampleHashData));
}

Error BSplineApproximator::Interval_AddSample(BSplineFitInterval* interval, Vector2D const& param)
{
  PointHashKey const key(param.Data(), sampleHashData);
  BSplineFitSample* sample = sampleHash.Find(key);
  Error result;
  if (!sample)
  {
    sample = New_Sample();
    if (!sample)
      return Error::Insufficient_memory;
    result = Sample_Compute(sample, param, options.matchDerivatives);
    if (!sampleHash.Insert(key, sample))
      return Error::Insufficient_memory;
  }
  interval->samples.Append(sample);
  return result;
}

Error BSplineApproximator::DistributeSamples(BSplineFitInterval* interval, Array<double> const& us,
                                             Array<double> const& vs)
{
  Error first;
  int const rows = vs.IsEmpty() ? 1 : vs.Size();
  if (vs.IsEmpty() && Is_Surface())
    return first;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < us.Size(); ++k)
    {
      Error const result = Interval_AddSample(interval, Vector2D(us[k], vs.IsEmpty() ? 0.0 : vs[r]));
      if (result != Error::No_errors && first == Error::No_errors)
        first = result;
      if (result == Error::Too_complex)
        return result;
    }
  return first;
}

Error BSplineApproximator::DistributeSamplesUniformly(BSplineFitInterval* interval, int const* counts)
{
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  bool const two = Is_Surface();
  double spacing[2] = {0.0, 0.0};
  for (int d = 0; d < (two ? 2 : 1); ++d)
    spacing[d] = counts[d] > 1 ? (limits[d].Max() - limits[d].Min()) / (counts[d] - 1) : 0.0;
  if (spacing[0] < sampleHashData.cellSize[0] || (two && spacing[1] < sampleHashData.cellSize[1]))
  {
    CharString text("BSplineApproximator::DistributeSamplesUniformly:  samples too close - not converging!\n");
    text.Append(CharString::Sprintf("  ==> sample spacing in U = %9.7f / PointHash granularity = %9.7f\n",
                                    spacing[0], sampleHashData.cellSize[0]));
    if (two)
      text.Append(CharString::Sprintf("  ==> sample spacing in V = %9.7f / PointHash granularity = %9.7f\n",
                                      spacing[1], sampleHashData.cellSize[1]));
    ErrorLogger::LogWarning(text);
    return Error::Not_converging;
  }
  Error first;
  int const rows = two ? counts[1] : 1;
  // The list grows once for the whole grid (the array alone would grow by one slot at a
  // time while it is small).
  interval->samples.Reserve(interval->samples.Size() + rows * counts[0]);
  for (int i = 0; i < rows; ++i)
  {
    double const sv = rows > 1 ? static_cast<double>(i) / (rows - 1) : 0.0;
    double const v = two ? (1.0 - sv) * limits[1].Min() + sv * limits[1].Max() : 0.0;
    for (int j = 0; j < counts[0]; ++j)
    {
      double const su = counts[0] > 1 ? static_cast<double>(j) / (counts[0] - 1) : 0.0;
      double const u = (1.0 - su) * limits[0].Min() + su * limits[0].Max();
      Error const result = Interval_AddSample(interval, Vector2D(u, v));
      if (result != Error::No_errors && first == Error::No_errors)
        first = result;
      if (result == Error::Too_complex)
        return result;
    }
  }
  return first;
}

Error BSplineApproximator::Interval_Inquire_NumSamples(BSplineFitInterval* interval, int* counts)
{
  bool const two = Is_Surface();
  int minimum[2] = {1, 1};
  for (int d = 0; d < (two ? 2 : 1); ++d)
    minimum[d] = bspline->degree[d] < 10 ? 10 : bspline->degree[d] + 1;
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  // The function's counts depend on the limits alone (and may cost it evaluations).
  if (interval->hasCounted && Same_Limits(limits, interval->countedLimits))
  {
    counts[0] = interval->counted[0];
    counts[1] = interval->counted[1];
    return Error::No_errors;
  }
  int asked[2] = {0, 1};
  Error const result = function->Interval_Inquire_NumSamples(limits, asked);
  if (result != Error::No_errors)
    return result;
  counts[0] = Snap_SampleCount(std::max(asked[0], minimum[0]));
  counts[1] = two ? Snap_SampleCount(std::max(asked[1], minimum[1])) : 1;
  for (int d = 0; d < 2; ++d)
  {
    interval->countedLimits[d] = limits[d];
    interval->counted[d] = counts[d];
  }
  interval->hasCounted = true;
  return Error::No_errors;
}

} // namespace RQ
