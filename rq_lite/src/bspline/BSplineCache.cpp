// The lazily computed values of a BSpline: the Bezier pieces and their lookup by
// parameter, the parameter limits with the equivalent-knot tolerance, the bounding box,
// the C1 flags, and the resets that discard them.
#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/KnotVector.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// --- Pieces ---------------------------------------------------------------------------

void BSpline::IntervalData::Resize(int nu, int nv, BSpline const* owner)
{
  if (owner->numIndepVars == OneIndepVar && nu != 0)
    nv = 1;
  if (nu == numIntervals[0] && nv == numIntervals[1])
    return;
  int const old = intervals.Size();
  intervals.Resize(nu * nv);
  for (int k = old; k < nu * nv; ++k)
    intervals[k].owner = owner;
  numIntervals[0] = nu;
  numIntervals[1] = nv;
}

BSpline::IntervalData BSpline::Compute_IntervalData(BSpline const* spline)
{
  IntervalData data;
  spline->BSpline_Compute_Intervals_(data);
  return data;
}

void BSpline::BSpline_Compute_Intervals_(IntervalData& data) const
{
  int counts[2] = {1, 1};
  for (int d = 0; d < numIndepVars; ++d)
  {
    counts[d] = bezierForm ? numKnots[d] - 1
                           : KnotVector::Compute_NumUniqueKnots(knots[d].Data(), numKnots[d], degree[d]) - 1;
    if (counts[d] < 0)
      counts[d] = 0;
  }
  if (counts[0] == 0 || counts[1] == 0)
  {
    ErrorLogger::LogError("BSpline::BSpline_Compute_Intervals_:  B-Spline contains no valid intervals!\n");
    return;
  }
  data.Resize(counts[0], counts[1], this);
  if (bezierForm)
    Bezier_Set_Intervals(data);
  else
    BSpline_Set_Intervals(data);
}

void BSpline::Bezier_Set_Intervals(IntervalData& data) const
{
  double* const points = const_cast<double*>(controlPoints.Data());
  double* const u = const_cast<double*>(knots[0].Data());
  double* const v = const_cast<double*>(knots[1].Data());
  for (int j = 0; j < data.numIntervals[1]; ++j)
    for (int i = 0; i < data.numIntervals[0]; ++i)
    {
      BSplineInterval& piece = data.intervals[i + j * data.numIntervals[0]];
      piece.controlPoints = points + i * degree[0] * cpStride[0] + j * degree[1] * cpStride[1];
      piece.knotStart[0] = u + i;
      piece.knotStart[1] = numIndepVars == TwoIndepVars ? v + j : nullptr;
    }
}

void BSpline::BSpline_Set_Intervals(IntervalData& data) const
{
  double* const points = const_cast<double*>(controlPoints.Data());
  double* const u = const_cast<double*>(knots[0].Data());
  double* const v = const_cast<double*>(knots[1].Data());
  int const p = degree[0], q = degree[1];
  bool const surface = numIndepVars == TwoIndepVars;
  int const total = data.intervals.Size();
  // The spans are bounded by the knots as well as the control points, so inconsistent
  // counts cannot run past either array or past the pieces counted.
  int const lastU = std::min(numControlPoints[0] - 1, numKnots[0] - 2);
  int const lastV = surface ? std::min(numControlPoints[1] - 1, numKnots[1] - 2) : q;
  int next = 0;
  for (int r = q; r <= lastV; ++r)
  {
    if (surface && !(v[r] < v[r + 1]))
      continue;
    for (int s = p; s <= lastU && next < total; ++s)
    {
      if (!(u[s] < u[s + 1]))
        continue;
      BSplineInterval& piece = data.intervals[next++];
      piece.controlPoints = points + (s - p) * cpStride[0] + (r - q) * cpStride[1];
      piece.knotStart[0] = u + (s - p + 1);
      piece.knotStart[1] = surface ? v + (r - q + 1) : nullptr;
    }
  }
}

BSplineInterval* BSpline::Inquire_Interval(int i, int j)
{
  return const_cast<BSplineInterval*>(static_cast<BSpline const*>(this)->Inquire_Interval(i, j));
}

BSplineInterval* BSpline::Inquire_Interval(int index)
{
  return const_cast<BSplineInterval*>(static_cast<BSpline const*>(this)->Inquire_Interval(index));
}

namespace
{

// Compute_KnotInterval without pieces: logs and gives -1. Out of line, so that the search
// keeps no frame for the message.
[[gnu::noinline, gnu::cold]] int No_KnotInterval()
{
  ErrorLogger::LogError("BSpline::Compute_KnotInterval:  BSpline contains no intervals!\n");
  return -1;
}

} // namespace

int BSpline::Search_KnotInterval_(IntervalData const& data, double t, short dir) const
{
  int const n = data.numIntervals[dir];
  if (n == 0)
    return No_KnotInterval();
  // A curve's one row in v has no knots to search, and a single piece holds every t.
  if (dir >= numIndepVars || n == 1)
    return 0;
  // Piece k of this direction is bounded by its knots K[0] and K[1], K = Knots(k): every
  // piece belongs to this spline (Resize, the copy and the Bezier stack make them so), so
  // where those knots sit in its knot run is read once here.
  int const step = dir == 0 ? 1 : data.numIntervals[0];
  int const offset = bezierForm ? 0 : degree[dir] - 1;
  BSplineInterval const* const pieces = data.intervals.ConstData();
  auto const Knots = [pieces, step, offset, dir](int k) { return pieces[k * step].knotStart[dir] + offset; };
  double const* const first = Knots(0);
  double const* const last = Knots(n - 1);
  if (!(t > first[1]))
    return 0;
  if (t > last[0])
    return n - 1;
  double const share = n * (t - first[0]) / (last[1] - first[0]);
  int k = share >= 0.0 && share < n ? static_cast<int>(share) : 0;
  if (t <= Knots(k)[1])
  {
    while (k > 0 && t <= Knots(k)[0])
      --k;
  }
  else
  {
    while (k < n - 1 && t > Knots(k)[1])
      ++k;
  }
  return k;
}

// --- Limits ---------------------------------------------------------------------------

void BSpline::BSpline_Compute_Limits_(Interval* out) const
{
  for (int d = 0; d < numIndepVars; ++d)
  {
    int const low = bezierForm ? 0 : degree[d];
    int const high = bezierForm ? numKnots[d] - 1 : numKnots[d] - 1 - degree[d];
    if (low < 0 || high < 0 || low >= numKnots[d] || high >= numKnots[d])
    {
      out[d] = Interval::Invalid();
      ErrorLogger::LogError("INTERNAL ERROR:  BSpline::BSpline_Compute_Limits_:  Invalid limits (serious)!\n");
      continue;
    }
    out[d] = Interval(knots[d][low], knots[d][high]);
    if (!(out[d].Min() <= out[d].Max()))
      ErrorLogger::LogError("INTERNAL ERROR:  BSpline::BSpline_Compute_Limits_:  Invalid limits (serious)!\n");
  }
}

BSpline::LimitsData BSpline::Compute_LimitsData(BSpline const* spline)
{
  LimitsData data;
  data.limits[0] = data.limits[1] = Interval::Invalid();
  data.equivalentKnotTolerance = Tolerance::Convergence;
  spline->BSpline_Compute_Limits_(data.limits);
  for (int d = 0; d < spline->numIndepVars; ++d)
    data.equivalentKnotTolerance =
      std::min(data.equivalentKnotTolerance, 0.1 * (data.limits[d].Max() - data.limits[d].Min()));
  return data;
}

void BSpline::Copy_Limits_(LimitsData const& data, Interval* out) const
{
  for (int d = 0; d < numIndepVars; ++d)
    out[d] = data.limits[d];
}

double BSpline::Inquire_EquivalentKnotTolerance() const
{
  return limitsData_.Value(this)->equivalentKnotTolerance;
}

// --- Box ------------------------------------------------------------------------------

BSpline::ExtentBox BSpline::Compute_ExtentBox(BSpline const* spline)
{
  IntervalData const& data = *spline->intervalData_.Value(spline);
  int const n = data.intervals.Size();
  if (n == 0 || data.numIntervals[0] == 0 || data.numIntervals[1] == 0)
    return IntervalVector3D(Interval::Invalid(), Interval::Invalid(), Interval::Invalid());
  ExtentBox box = *data.intervals.ConstData()[0].Inquire_ExtentBoxPtr();
  for (int k = 1; k < n; ++k)
    box.Unite(*data.intervals.ConstData()[k].Inquire_ExtentBoxPtr());
  return box;
}

// --- Continuity flags -----------------------------------------------------------------

BSpline::ContinuityData BSpline::Compute_ContinuityData(BSpline const*)
{
  return ContinuityData();
}

bool BSpline::Get_C1Flag(short dir) const
{
  return continuityData_.Value(this)->c1[dir].load(std::memory_order_relaxed) != 0;
}

void BSpline::Set_C1Flag(short dir) const
{
  // Set in place in the held value: the threads asking at once all set the same flag.
  continuityData_.Value(this)->c1[dir].store(1, std::memory_order_relaxed);
}

// --- Resets ---------------------------------------------------------------------------

void BSpline::Reset_Intervals()
{
  intervalData_.Reset();
}

void BSpline::Reset_ParameterData()
{
  continuityData_.Reset();
  limitsData_.Reset();
  parameterData_.Reset();
}

bool BSpline::Reset_ExtentBox_IgnoreIntervals()
{
  continuityData_.Reset();
  parameterData_.Reset();
  bool const had = extentBox_.Inquire_Value() != nullptr;
  extentBox_.Reset();
  return had;
}

void BSpline::Reset_IntervalExtentBoxes()
{
  IntervalData const* data = intervalData_.Inquire_Value();
  if (!data)
    return;
  // The pieces are this B-spline's own; their boxes are caches of its data.
  BSplineInterval* pieces = const_cast<BSplineInterval*>(data->intervals.ConstData());
  for (int k = 0; k < data->intervals.Size(); ++k)
    pieces[k].extentBox.Reset();
}

void BSpline::Reset_ExtentBox()
{
  Reset_ExtentBox_IgnoreIntervals();
  Reset_IntervalExtentBoxes();
}

} // namespace RQ
