// The B-spline least-squares fitter: the unknown numbering over the control-point box,
// the rows of value and derivative samples, and the write-back of the solution.
#include "rq/bspline/BSplineLeastSquaresApproximator.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "rq/bspline/BSpline.h"
#include "rq/bspline/KnotVector.h"

#include "BSplineBasis_Tools.h"

namespace RQ
{

namespace
{

// Span_Of, in line for the rows.
inline int Span_Near(double const* t, int n, int p, double x, int previous)
{
  // On non-decreasing knots KnotInterval gives the first span for an x not above the
  // first inner knot (or not a number), the last for one above the last inner knot, and
  // otherwise the one inner span j with v[j] < x <= v[j + 1]; a previous span that passes
  // the same tests is therefore its answer.
  double const* v = t + p;
  int const m = n - 2 * p;
  int const j = previous - p;
  if (m >= 2)
  {
    if (j == 0 && !(x > v[1]))
      return previous;
    if (j == m - 2 && x > v[1] && x > v[m - 2])
      return previous;
  }
  if (j >= 1 && j <= m - 3 && x > v[1] && !(x > v[m - 2]) && v[j] < x && x <= v[j + 1])
    return previous;
  return KnotVector::KnotInterval(t, n, p, x);
}

} // namespace

int BSplineLeastSquaresApproximator::Span_Of(double const* t, int n, int p, double x, int previous)
{
  return Span_Near(t, n, p, x, previous);
}

namespace
{

// The scratch arrays of this thread's last fitter, handed to the next one (a fit makes one
// fitter per pass), so that a pass sizes them without allocating. Arrays above
// maxSpareEntries are given back to the system.
struct SpareScratch
{
  std::vector<int> unknownIndex;
  std::vector<double> basisRow;
  std::vector<double> targetScratch;
  std::vector<double> rowScratch;
};
thread_local SpareScratch spareScratch;
std::size_t const maxSpareEntries = std::size_t(1) << 16;

template<class T>
void Take_Spare(std::vector<T>& spare, std::vector<T>& mine)
{
  if (spare.capacity() > mine.capacity())
    mine.swap(spare);
}

template<class T>
void Give_Spare(std::vector<T>& mine, std::vector<T>& spare)
{
  if (mine.capacity() > spare.capacity() && mine.capacity() <= maxSpareEntries)
    mine.swap(spare);
}

} // namespace

Error BSplineLeastSquaresApproximator::Create(bool keepSamples, BSpline* bspline, int const (*cpRange)[2],
                                              Array<bool> const* frozen, BSplineLeastSquaresApproximator** out)
{
  *out = new BSplineLeastSquaresApproximator(keepSamples, bspline, cpRange, frozen);
  return Error::No_errors;
}

BSplineLeastSquaresApproximator::BSplineLeastSquaresApproximator(bool keepSamples, BSpline* spline,
                                                                 int const (*range)[2], Array<bool> const* flags)
  : bspline(spline), surface(spline->numIndepVars == BSpline::TwoIndepVars), frozen(flags), lastSpan{-1, -1}
{
  for (int d = 0; d < 2; ++d)
  {
    cpRange[d][0] = range ? range[d][0] : 0;
    cpRange[d][1] = range ? range[d][1] : spline->numControlPoints[d] - 1;
  }
  if (spline->numIndepVars == BSpline::OneIndepVar)
    cpRange[1][0] = cpRange[1][1] = 0;
  for (int d = 0; d < 2; ++d)
    rangeSize[d] = std::max(0, cpRange[d][1] - cpRange[d][0] + 1);
  Take_Spare(spareScratch.unknownIndex, unknownIndex);
  Take_Spare(spareScratch.basisRow, basisRow);
  Take_Spare(spareScratch.targetScratch, targetScratch);
  Take_Spare(spareScratch.rowScratch, rowScratch);
  unknownIndex.assign(static_cast<std::size_t>(rangeSize[0]) * rangeSize[1], -1);
  int unknowns = 0;
  for (int v = 0; v < rangeSize[1]; ++v)
    for (int u = 0; u < rangeSize[0]; ++u)
      if (!Is_Frozen(cpRange[0][0] + u, cpRange[1][0] + v))
        unknownIndex[u + v * rangeSize[0]] = unknowns++;
  if (unknowns > 0)
    basisRow.assign(unknowns, 0.0);
  else
    basisRow.clear();
  targetScratch.assign(spline->numCoordinates, 0.0);
  rowScratch.assign(static_cast<std::size_t>(std::max(0, spline->degree[0])) + 1, 0.0);
  leastSquares.reset(new LeastSquaresApproximator(keepSamples, unknowns, spline->numCoordinates));
}

BSplineLeastSquaresApproximator::~BSplineLeastSquaresApproximator()
{
  Give_Spare(unknownIndex, spareScratch.unknownIndex);
  Give_Spare(basisRow, spareScratch.basisRow);
  Give_Spare(targetScratch, spareScratch.targetScratch);
  Give_Spare(rowScratch, spareScratch.rowScratch);
}

bool BSplineLeastSquaresApproximator::Is_Frozen(int i, int j) const
{
  if (!frozen)
    return false;
  int const index = i + j * bspline->numControlPoints[0];
  return index >= 0 && index < frozen->Size() && (*frozen)[index];
}

template<int NC, int P>
void BSplineLeastSquaresApproximator::Build_CurveRow(CurveRow& row) const
{
  // With 2 or 3 coordinates the target is summed in named locals and stored once (summed
  // in an array, stored coordinate by coordinate and read back in pairs, each read
  // stalled on the stores); other counts sum in place.
  int const nc = NC > 0 ? NC : bspline->numCoordinates;
  double t0 = 0.0, t1 = 0.0, t2 = 0.0;
  if (NC > 0)
  {
    t0 = row.value[0];
    t1 = row.value[1];
    if (NC > 2)
      t2 = row.value[2];
  }
  else
    for (int c = 0; c < nc; ++c)
      row.target[c] = row.value[c];
  int count = 0;
  int lowest = 0;
  int const degree = P > 0 ? P : row.degree;
  // The box in locals: the stores into the run would otherwise have them read again.
  int const boxFirst = cpRange[0][0];
  int const boxSize = rangeSize[0];
  int const* const unknownOf = unknownIndex.data();
  for (int a = 0; a <= degree; ++a)
  {
    int const i = row.first + a;
    double const h = row.basis[a];
    int const u = i - boxFirst;
    int const unknown = u >= 0 && u < boxSize ? unknownOf[u] : -1;
    if (unknown < 0)
    {
      double const* point = row.points + i * row.stride;
      if (NC > 0)
      {
        t0 -= h * point[0];
        t1 -= h * point[1];
        if (NC > 2)
          t2 -= h * point[2];
      }
      else
        for (int c = 0; c < nc; ++c)
          row.target[c] -= h * point[c];
      continue;
    }
    if (count == 0)
      lowest = unknown;
    row.run[count++] = h;
  }
  if (NC > 0)
  {
    row.target[0] = t0;
    row.target[1] = t1;
    if (NC > 2)
      row.target[2] = t2;
  }
  row.count = count;
  row.lowest = lowest;
}

namespace
{

// The order-d derivatives of the degree-p basis at x on the span whose knot window begins
// at U (BSpline::Compute_BSplineCoefficients), the cubic through its kernel directly, the
// one Compute_BSplineCoefficients picks for it.
inline void Basis_Of(double const* U, int p, int d, double x, double* values)
{
  if (p == 3)
    BSplineBasis_Tools::Coefficients<3>(U, p, d, x, values);
  else
    BSpline::Compute_BSplineCoefficients(U, p, d, x, values);
}

} // namespace

Error BSplineLeastSquaresApproximator::Add_CurveSample(double x, double const* value, int order, double weight)
{
  // A curve's row: the unknowns of its control points inside the box follow one another
  // (the box is one run of control points and the frozen ones take no number), so its
  // run is their basis values in order.
  int const p = bspline->degree[0];
  double const* t = bspline->knots[0].Data();
  int const k = Span_Near(t, bspline->numKnots[0], p, x, lastSpan[0]);
  lastSpan[0] = k;
  // The basis values live here for the degrees the per-thread rows hold; above them the
  // rows' inquiry hands out its larger room (and logs its message).
  double local[BSpline::MaxCPCoefficientsDegree + 1];
  double* const basis = p <= BSpline::MaxCPCoefficientsDegree ? local : bspline->Inquire_CPCoefficients(0);
  Basis_Of(t + (k - p + 1), p, order, x, basis);
  double* const target = targetScratch.data();
  CurveRow row{basis, k - p, p, bspline->controlPoints.Data(), bspline->cpStride[0], value, target,
               rowScratch.data(), 0, 0};
  bool const cubic = p == 3;
  switch (bspline->numCoordinates)
  {
  case 2:
    cubic ? Build_CurveRow<2, 3>(row) : Build_CurveRow<2, -1>(row);
    break;
  case 3:
    cubic ? Build_CurveRow<3, 3>(row) : Build_CurveRow<3, -1>(row);
    break;
  default:
    Build_CurveRow<-1, -1>(row);
    break;
  }
  int const highest = row.count > 0 ? row.lowest + row.count - 1 : -1;
  if (row.count == 0)
    row.lowest = static_cast<int>(basisRow.size());
  if (!leastSquares->AddSample(row.count > 0 ? row.run : nullptr, row.lowest, highest, target, weight))
    return Error::Insufficient_memory;
  return Error::No_errors;
}

Error BSplineLeastSquaresApproximator::Add_SurfaceSample(double const* param, double const* value,
                                                         int const* derivOrder, double weight)
{
  int first[2] = {0, 0};
  int degree[2] = {0, 0};
  double const* basis[2] = {nullptr, nullptr};
  // The basis values live here for the degrees the per-thread rows hold; above them the
  // rows' inquiry hands out its larger room (and logs its message).
  double local[2][BSpline::MaxCPCoefficientsDegree + 1];
  for (short d = 0; d < 2; ++d)
  {
    int const p = bspline->degree[d];
    double const* t = bspline->knots[d].Data();
    int const k = Span_Near(t, bspline->numKnots[d], p, param[d], lastSpan[d]);
    lastSpan[d] = k;
    first[d] = k - p;
    degree[d] = p;
    double* values = p <= BSpline::MaxCPCoefficientsDegree ? local[d] : bspline->Inquire_CPCoefficients(d);
    Basis_Of(t + (k - p + 1), p, derivOrder[d], param[d], values);
    basis[d] = values;
  }
  int const nc = bspline->numCoordinates;
  double* const target = targetScratch.data();
  double const* const points = bspline->controlPoints.Data();
  for (int c = 0; c < nc; ++c)
    target[c] = value[c];
  // basisRow is all 0 between samples: each sample clears the run it wrote.
  int const unknowns = static_cast<int>(basisRow.size());
  int lowest = unknowns;
  int highest = -1;
  for (int b = 0; b <= degree[1]; ++b)
    for (int a = 0; a <= degree[0]; ++a)
    {
      int const i = first[0] + a;
      int const j = first[1] + b;
      double const h = basis[0][a] * basis[1][b];
      int const u = i - cpRange[0][0];
      int const v = j - cpRange[1][0];
      bool const inside = u >= 0 && u < rangeSize[0] && v >= 0 && v < rangeSize[1];
      int const unknown = inside ? unknownIndex[u + v * rangeSize[0]] : -1;
      if (unknown < 0)
      {
        double const* point = points + i * bspline->cpStride[0] + j * bspline->cpStride[1];
        for (int c = 0; c < nc; ++c)
          target[c] -= h * point[c];
        continue;
      }
      basisRow[unknown] = h;
      lowest = std::min(lowest, unknown);
      highest = std::max(highest, unknown);
    }
  double const* row = highest >= lowest ? basisRow.data() + lowest : nullptr;
  bool const added = leastSquares->AddSample(row, lowest, highest, target, weight);
  if (highest >= lowest)
    std::fill(basisRow.begin() + lowest, basisRow.begin() + highest + 1, 0.0);
  if (!added)
    return Error::Insufficient_memory;
  return Error::No_errors;
}

void BSplineLeastSquaresApproximator::Reserve(int rows)
{
  // The widest run: the unknowns from a sample's first control point of the box to its
  // last, one row of the box for each degree in v.
  int const directions = bspline->numIndepVars == BSpline::TwoIndepVars ? 2 : 1;
  long long run = bspline->degree[0] + 1;
  if (directions == 2)
    run += static_cast<long long>(bspline->degree[1]) * rangeSize[0];
  run = std::min<long long>(run, static_cast<long long>(basisRow.size()));
  leastSquares->Reserve(rows, static_cast<int>(run));
}

Error BSplineLeastSquaresApproximator::Solve()
{
  double* raw = nullptr;
  Error const result = leastSquares->Solve(&raw);
  if (result != Error::No_errors)
    return result;
  std::unique_ptr<double[]> solution(raw);
  int const unknowns = leastSquares->Inquire_NumUnknowns();
  int const nc = bspline->numCoordinates;
  // All fitted points in one write, with one reset of the pieces and one event.
  bspline->Assign_ControlPoints([&](double* points) {
    for (int v = 0; v < rangeSize[1]; ++v)
      for (int u = 0; u < rangeSize[0]; ++u)
      {
        int const unknown = unknownIndex[u + v * rangeSize[0]];
        if (unknown < 0)
          continue;
        double* const point = points + (cpRange[0][0] + u) * bspline->cpStride[0] +
                              (cpRange[1][0] + v) * bspline->cpStride[1];
        for (int c = 0; c < nc; ++c)
          point[c] = solution[unknown + static_cast<long long>(c) * unknowns];
      }
  });
  return Error::No_errors;
}

} // namespace RQ
