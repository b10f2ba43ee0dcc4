// The approximator's fit and measurement within a pass: the least-squares rows of the
// samples of the affected box, their residuals and deviations, the intervals' maxima, and
// the cut of the worst interval into thirds along the direction its residual bends most.
#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The first n coordinates of a point as a 3-D vector (the rest 0).
Vector3D Leading(double const* values, int n)
{
  Vector3D v(0.0, 0.0, 0.0);
  for (int c = 0; c < n && c < 3; ++c)
    v[c] = values[c];
  return v;
}

// Raises a maximum to the value; a value that is not a number sticks, so that the
// maximum stays outside every tolerance.
void Raise(double& maximum, double value)
{
  if (!std::isnan(maximum) && (std::isnan(value) || value > maximum))
    maximum = value;
}

double Length(double const* values, int n)
{
  double squared = 0.0;
  for (int c = 0; c < n; ++c)
    squared += values[c] * values[c];
  return std::sqrt(squared);
}

} // namespace

Error BSplineApproximator::SolveIntervals(BSplineFitSolveRange const* range)
{
  int cpBox[2][2];
  IntervalBox_Inquire_CPBox(range->solve, cpBox);
  BSplineLeastSquaresApproximator* fitter = nullptr;
  Error result = BSplineLeastSquaresApproximator::Create(true, bspline, cpBox, &frozen, &fitter);
  leastSquares.reset(fitter);
  if (result != Error::No_errors)
    return result;
  Visit_Box(range->affected, [&](BSplineFitInterval* interval) {
    int counts[2];
    result = Interval_Inquire_NumSamples(interval, counts);
    if (result == Error::No_errors && (counts[0] != interval->sampleCounts[0] || counts[1] != interval->sampleCounts[1]))
    {
      result = DistributeSamplesUniformly(interval, counts);
      interval->sampleCounts[0] = counts[0];
      interval->sampleCounts[1] = counts[1];
    }
    return result == Error::No_errors;
  });
  if (result != Error::No_errors)
    return result;
  // Room for every row at once (a sample on a border between two intervals is counted twice).
  int rows = 0;
  int const rowsPerSample = 1 + (options.matchDerivatives ? (Is_Surface() ? 2 : 1) : 0);
  Visit_Box(range->affected, [&](BSplineFitInterval* interval) {
    rows += interval->samples.Size() * rowsPerSample;
    return true;
  });
  leastSquares->Reserve(rows);
  Visit_Box(range->affected, [&](BSplineFitInterval* interval) {
    // Read through a constant list: the samples' pointers are not changed, so the list
    // needs no check for a shared copy per element.
    Array<BSplineFitSample*> const& samples = interval->samples;
    for (int k = 0; k < samples.Size() && result == Error::No_errors; ++k)
    {
      BSplineFitSample* sample = samples[k];
      if (sample->inSystem)
        continue;
      result = Sample_AddToSystem(sample, 1.0);
      sample->inSystem = true;
    }
    return result == Error::No_errors;
  });
  if (result != Error::No_errors)
    return result;
  result = leastSquares->Solve();
  if (result == Error::Insufficient_samples)
    ErrorLogger::LogError("INTERNAL ERROR - BSplineApproximator::SolveIntervals - Not enough samples\n");
  else if (result == Error::Illconditioned_samples)
    ErrorLogger::LogError("INTERNAL ERROR - BSplineApproximator::SolveIntervals - ill-conditioned samples\n");
  return result;
}

Error BSplineApproximator::Sample_AddToSystem(BSplineFitSample const* sample, double weight)
{
  int const position[2] = {0, 0};
  Error const result = leastSquares->AddSample(sample->param, sample->value.Data(), position, weight);
  if (result != Error::No_errors || !sample->hasDerivatives)
    return result;
  return Sample_AddDerivativesToSystem(sample, weight);
}

Error BSplineApproximator::Sample_AddDerivativesToSystem(BSplineFitSample const* sample, double weight)
{
  int const nc = bspline->numCoordinates;
  double const tangent = std::tan(angleTolerance / DegreesPerRadian);
  auto rowWeight = [&](Vector4D const& derivative) {
    double d = tangent * Length(derivative.Data(), nc);
    if (!(d > Tolerance::DivideByZero_))
      d = Tolerance::DivideByZero_;
    return std::min(1000.0, std::max(0.001, tolerance / d)) * weight;
  };
  int const orderU[2] = {1, 0};
  Error const result =
    leastSquares->AddSample(sample->param, sample->derivU.Data(), orderU, rowWeight(sample->derivU));
  if (result != Error::No_errors || !Is_Surface())
    return result;
  int const orderV[2] = {0, 1};
  return leastSquares->AddSample(sample->param, sample->derivV.Data(), orderV, rowWeight(sample->derivV));
}

bool BSplineApproximator::Sample_ComputeResidual(BSplineFitSample* sample) const
{
  static char const* const missing =
    "INTERNAL ERROR - BSplineApproximator::Sample_ComputeResidual - residual not present!\n";
  int const nc = bspline->numCoordinates;
  double residual[4] = {0, 0, 0, 0};
  double squares = 0.0; // Length's sum over the nc coordinates, summed as each is known
  if (!leastSquares || !leastSquares->GetResidual(residual, &squares))
  {
    ErrorLogger::LogError(missing);
    return false;
  }
  sample->deviation = std::sqrt(squares);
  sample->modelDeviation = 0.0;
  if (surface)
  {
    if (!sample->hasSurfacePartials)
    {
      Vector3D point;
      sample->surfaceDerivU = Vector3D(0.0, 0.0, 0.0);
      sample->surfaceDerivV = Vector3D(0.0, 0.0, 0.0);
      sample->surfacePartialsFailed =
        surface->Evaluate_Partials(Vector2D(sample->value[0], sample->value[1]), point, sample->surfaceDerivU,
                                   sample->surfaceDerivV) != Error::No_errors;
      sample->hasSurfacePartials = true;
    }
    if (sample->surfacePartialsFailed)
      ErrorLogger::LogWarning("BSplineApproximator::Sample_ComputeResidual - problems computing residual on Surface!\n");
    Vector3D model;
    DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(Vector2D(residual[0], residual[1]), sample->surfaceDerivU,
                                                      sample->surfaceDerivV, model);
    sample->modelDeviation = model.Magnitude();
  }
  if (!sample->hasDerivatives)
    return true;
  int const directions = Is_Surface() ? 2 : 1;
  for (int d = 0; d < directions; ++d)
  {
    double derivativeResidual[4] = {0, 0, 0, 0};
    if (!leastSquares->GetResidual(derivativeResidual))
    {
      ErrorLogger::LogError(missing);
      return false;
    }
    Vector4D const& derivative = d == 0 ? sample->derivU : sample->derivV;
    Vector3D const a = Leading(derivative.Data(), nc);
    Vector3D b = a;
    b -= Leading(derivativeResidual, nc);
    (d == 0 ? sample->angleDeviationU : sample->angleDeviationV) = a.IncludedAngle(b);
  }
  return true;
}

bool BSplineApproximator::CalcIntervalMaxDev(BSplineFitInterval* interval)
{
  interval->maxDeviation = interval->maxModelDeviation = interval->maxAngleDeviation = 0.0;
  interval->withinTolerance = true;
  Array<BSplineFitSample*> const& samples = interval->samples; // read only (see SolveIntervals)
  for (int k = 0; k < samples.Size(); ++k)
  {
    BSplineFitSample* sample = samples[k];
    if (sample->inSystem)
    {
      if (!Sample_ComputeResidual(sample))
        return false;
      sample->inSystem = false;
    }
    Raise(interval->maxDeviation, sample->deviation);
    Raise(interval->maxModelDeviation, sample->modelDeviation);
    if (sample->hasDerivatives)
    {
      Raise(interval->maxAngleDeviation, sample->angleDeviationU);
      Raise(interval->maxAngleDeviation, sample->angleDeviationV);
    }
  }
  // A value that is not a number fails its comparison and so counts as outside.
  interval->withinTolerance = interval->maxDeviation <= tolerance && interval->maxModelDeviation <= modelTolerance &&
                              interval->maxAngleDeviation <= angleTolerance;
  return true;
}

bool BSplineApproximator::CalcAllDeviations(BSplineFitSolveRange const* range, BSplineFitInterval** worst)
{
  *worst = nullptr;
  Visit_Box(range->affected, [](BSplineFitInterval* interval) {
    interval->withinTolerance = false;
    return true;
  });
  Visit_Box(range->affected, [this](BSplineFitInterval* interval) {
    CalcIntervalMaxDev(interval);
    return true;
  });
  leastSquares.reset();
  double width;
  *worst = WidestInterval(range->solve, range->direction, true, &width);
  maxDeviation = maxModelDeviation = maxAngleDeviation = 0.0;
  BSplineFitInterval* corners[2];
  GlobalIntervalRange(corners);
  bool finished = true;
  Visit_Box(corners, [&](BSplineFitInterval* interval) {
    if (!interval->withinTolerance)
    {
      finished = false;
      return false;
    }
    maxDeviation = std::max(maxDeviation, interval->maxDeviation);
    maxModelDeviation = std::max(maxModelDeviation, interval->maxModelDeviation);
    maxAngleDeviation = std::max(maxAngleDeviation, interval->maxAngleDeviation);
    return true;
  });
  return finished;
}

Error BSplineApproximator::SplitDatabase(BSplineFitInterval* interval)
{
  short const d = DetermineSplitDir(interval);
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  double const lo = limits[d].Min();
  double const hi = limits[d].Max();
  short const o = static_cast<short>(1 - d);
  BSplineFitInterval* first = interval;
  while (first->prev[o])
    first = first->prev[o];
  Error result = SplitIntervals(first, lo / 3.0 + 2.0 * hi / 3.0, d, options.knotMultiplicity[d],
                                options.maxIntervals[d]);
  if (result == Error::No_errors)
    result = SplitIntervals(first, 2.0 * lo / 3.0 + hi / 3.0, d, options.knotMultiplicity[d],
                            options.maxIntervals[d]);
  return result;
}

unsigned char BSplineApproximator::DetermineSplitDir(BSplineFitInterval* interval)
{
  if (!Is_Surface())
    return 0;
  double const mu = ResidualMax2ndDerivMag(interval, 0);
  double const mv = ResidualMax2ndDerivMag(interval, 1);
  splitDirection = mu > mv ? 0 : 1;
  return splitDirection;
}

double BSplineApproximator::ResidualMax2ndDerivMag(BSplineFitInterval const* interval, unsigned char d) const
{
  int const n = interval->sampleCounts[d];
  int const m = interval->sampleCounts[1 - d];
  if (m < 1)
    return 0.0;
  Interval limits[2];
  Interval_Inquire_Limits(interval, limits);
  double result = 0.0;
  std::vector<double> r(n > 0 ? n : 0);
  for (int line = 0; line < m; ++line)
  {
    for (int k = 0; k < n; ++k)
    {
      // The grid point of DistributeSamplesUniformly: k along d, line across it.
      int const along[2] = {d == 0 ? k : line, d == 0 ? line : k};
      double param[2] = {0.0, 0.0};
      for (int e = 0; e < 2; ++e)
      {
        int const count = interval->sampleCounts[e];
        double const s = count > 1 ? static_cast<double>(along[e]) / (count - 1) : 0.0;
        param[e] = (1.0 - s) * limits[e].Min() + s * limits[e].Max();
      }
      BSplineFitSample const* sample = Find_Sample(Vector2D(param[0], param[1]));
      if (!sample)
      {
        ErrorLogger::LogError("INTERNAL ERROR - BSplineApproximator::ResidualMax2ndDerivMag - sample not found!\n");
        return Tolerance::Infinity;
      }
      r[k] = sample->deviation;
    }
    if (n <= 2)
      continue; // no second differences on this line
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k + 1 + pass < n; ++k)
        r[k] = r[k + 1] - r[k];
    for (int k = 0; k < n - 2; ++k)
      result = std::max(result, std::fabs(r[k]));
  }
  return result;
}

} // namespace RQ
