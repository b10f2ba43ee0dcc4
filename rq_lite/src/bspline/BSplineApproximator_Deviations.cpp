// The approximator's fit and measurement within a pass: the least-squares rows of the
// samples of the affected box, their residuals and deviations, the intervals' maxima, and
// the cut of the worst interval into thirds along the direction its residual bends most.
#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The share of a tolerance above which the bound of a deviation between two samples has
// the function evaluated there, the evaluations in one gap at most, and how often a gap
// is halved at most.
double const PeakToCheck = 1.0;
int const MaxGapProbes = 32;
int const MaxGapHalvings = 8;

// The share of the model tolerance above which a model deviation carried through the
// surface's partials is checked against the two surface points themselves.
double const ExactModelShare = 0.9;

// The model deviation of a fitted (u, v) (the function's value less the residual): the
// residual carried through the surface's partials at the value (`linear`). Where that lies
// within the model tolerance by less than a tenth of it, or anywhere within it when the
// residual crosses a crease or a curvature break of the surface (`acrossBreak`: the
// partials at the value are one side's), the distance between the surface's points at the
// value and at the fitted (u, v) is measured too (the partials miss the surface's bend
// across the residual), and the larger of the two is taken, also where both lie within the
// tolerance: the check between samples bounds the fit by lines through these values (a
// sphere's partials at latitude -68 degrees, a residual 0.45 degrees long, measured 0.08 %
// short, and the lines allowed 0.9997 tolerances where the fit lay 1.00009 off on the
// sphere, passed with status 0: curve_projection 20270619 56633). A deviation beyond the
// tolerance already, or well within it off the breaks, stays as it is.
double ModelDeviation(Surface const* surface, double const* value, double const* residual, double linear,
                      double modelTolerance, bool acrossBreak)
{
  if (!(linear <= modelTolerance) || (!acrossBreak && !(linear > ExactModelShare * modelTolerance)))
    return linear;
  Vector3D at, fitted;
  if (surface->Evaluate(Vector2D(value[0], value[1]), at) != Error::No_errors ||
      surface->Evaluate(Vector2D(value[0] - residual[0], value[1] - residual[1]), fitted) != Error::No_errors)
    return linear;
  double const exact = at.Distance(fitted);
  return std::max(exact, linear);
}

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
    sample->modelDeviation = ModelDeviation(surface, sample->value.Data(), residual, model.Magnitude(),
                                            modelTolerance, ResidualCrossesBreak(sample->value.Data(), residual));
    if (!sample->surfacePartialsFailed)
    {
      Scale_ResidualRoundPole(residual, sample->surfaceDerivU, sample->surfaceDerivV);
      sample->deviation = Length(residual, nc);
    }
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

namespace
{

// A value of the lines' bound: a parameter and a deviation, as a share of its tolerance.
struct GapValue
{
  double t;
  double y;
};

// The largest value on [a, b] that the lines through (before, a) and (b, after) allow
// (one of them where the other point is missing), and where it is reached: a concave
// function lies below both lines between a and b, so that this bounds its peak there, be
// it smooth or a kink. *at is the lines' crossing, or the middle when the bound is
// reached at an end.
double LinesBound(GapValue const* before, GapValue const& a, GapValue const& b, GapValue const* after, double* at)
{
  double const ya = a.y, yb = b.y;
  *at = 0.5 * (a.t + b.t);
  if (!before && !after)
    return std::max(ya, yb);
  double sl = 0.0, sr = 0.0;
  if (before)
    sl = (ya - before->y) / (a.t - before->t);
  if (after)
    sr = (after->y - yb) / (after->t - b.t);
  auto left = [&](double t) { return ya + sl * (t - a.t); };
  auto right = [&](double t) { return yb + sr * (t - b.t); };
  if (!after)
    return std::max(ya, left(b.t));
  if (!before)
    return std::max(yb, right(a.t));
  double bound = std::max(std::min(ya, right(a.t)), std::min(left(b.t), yb));
  // The crossing of the two lines, when it lies inside.
  if (sl != sr)
  {
    double const t = (yb - ya + sl * a.t - sr * b.t) / (sl - sr);
    if (t > a.t && t < b.t && std::min(left(t), right(t)) > bound)
    {
      bound = std::min(left(t), right(t));
      *at = t;
    }
  }
  return bound;
}

// The lines' bound of the deviations m (0 the residual's, 1 the model's) over [a, b], as
// a share of the tolerance: it holds where the deviation bulges one way between before
// and after.
double GapBound(BSplineApproximator::CheckPoint const* before, BSplineApproximator::CheckPoint const& a,
                BSplineApproximator::CheckPoint const& b, BSplineApproximator::CheckPoint const* after, int m,
                double tolerance, double* at)
{
  auto value = [&](BSplineApproximator::CheckPoint const& p) { return GapValue{p.t, p.deviation[m] / tolerance}; };
  GapValue const vb = before ? value(*before) : GapValue{0.0, 0.0};
  GapValue const va = after ? value(*after) : GapValue{0.0, 0.0};
  return LinesBound(before ? &vb : nullptr, value(a), value(b), after ? &va : nullptr, at);
}

// The bound of the length of the residual m over [a, b] from its components, each
// bounded both ways (the lines' bound of the component and of its negative, at least its
// values at a and b), as a share of the tolerance, and where the largest of those is
// reached. A deviation whose residual turns back through zero next to the gap (a
// component changes sign between a sample and its outer neighbour) bends up there, where
// the deviation's own lines pass below it; its component keeps bending one way.
double ComponentsGapBound(BSplineApproximator::CheckPoint const* before, BSplineApproximator::CheckPoint const& a,
                          BSplineApproximator::CheckPoint const& b, BSplineApproximator::CheckPoint const* after,
                          int m, double tolerance, double* at)
{
  *at = 0.5 * (a.t + b.t);
  double squares = 0.0, largest = 0.0;
  for (int c = 0; c < 3; ++c)
  {
    double component = 0.0;
    for (double const sign : {1.0, -1.0})
    {
      auto value = [&](BSplineApproximator::CheckPoint const& p) {
        return GapValue{p.t, sign * p.residual[m][c] / tolerance};
      };
      GapValue const vb = before ? value(*before) : GapValue{0.0, 0.0};
      GapValue const va = after ? value(*after) : GapValue{0.0, 0.0};
      double where = *at;
      double bound = LinesBound(before ? &vb : nullptr, value(a), value(b), after ? &va : nullptr, &where);
      bound = std::max(bound, std::max(value(a).y, value(b).y));
      if (!(bound <= component))
        component = bound;
      if (!(bound <= largest))
      {
        largest = bound;
        *at = where;
      }
    }
    squares += component * component;
  }
  return std::sqrt(squares);
}

// The model residual of a parameter-space residual (u, v): carried through the surface's
// partials.
Vector3D ModelResidual(double const* residual, Vector3D const& derivU, Vector3D const& derivV)
{
  Vector3D model;
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(Vector2D(residual[0], residual[1]), derivU, derivV, model);
  return model;
}

} // namespace

void BSplineApproximator::Scale_ResidualRoundPole(double* residual, Vector3D const& derivU,
                                                  Vector3D const& derivV) const
{
  if (!surface || poleRound < 0 || !(tolerance > 0.0) || !(modelTolerance > 0.0))
    return;
  double const speed = (poleRound == 0 ? derivU : derivV).Magnitude();
  residual[poleRound] *= std::min(1.0, speed * tolerance / modelTolerance);
}

bool BSplineApproximator::ResidualCrossesBreak(double const* value, double const* residual) const
{
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < curvatureBreaks[d].Size(); ++k)
    {
      double const c = curvatureBreaks[d][k];
      double const ya = value[d] - c, yb = value[d] - residual[d] - c;
      if ((ya < 0.0) != (yb < 0.0) || (ya > 0.0) != (yb > 0.0))
        return true;
    }
  return false;
}

bool BSplineApproximator::CreaseBetween(CheckPoint const& a, CheckPoint const& b, double* at) const
{
  if (!surface)
    return false;
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < curvatureBreaks[d].Size(); ++k)
    {
      double const c = curvatureBreaks[d][k];
      double const ya = a.value[d] - c, yb = b.value[d] - c;
      if ((ya < 0.0) == (yb < 0.0) && (ya > 0.0) == (yb > 0.0))
        continue;
      double const w = b.t - a.t;
      double t = 0.5 * (a.t + b.t);
      // A value on the break itself tells only that the feet reached it somewhere between
      // (feet held on a crease, as the nearest points of a point in the crease's wedge are):
      // the middle, halved again below, closes on where they arrive, while the straight
      // line would put every probe next to the value on the break (a fit 1.02 tolerances
      // off where the feet reach a crease's corner, probed only in the gap's last fifth).
      if (ya != yb && ya != 0.0 && yb != 0.0)
        t = a.t + w * ya / (ya - yb);
      *at = std::max(a.t + 0.1 * w, std::min(b.t - 0.1 * w, t));
      return true;
    }
  return false;
}

Error BSplineApproximator::Check_BetweenSamples(bool* held)
{
  *held = true;
  if (Is_Surface())
    return Error::No_errors;
  // Every sample once (a border sample is listed by both of its pieces), in order.
  std::vector<CheckPoint> points;
  for (BSplineFitInterval* interval = rootInterval; interval; interval = interval->next[0])
    for (BSplineFitSample const* sample : interval->samples)
      points.push_back(CheckPoint{sample->param[0],
                                  {sample->deviation, sample->modelDeviation},
                                  interval,
                                  {sample->value[0], sample->value[1]},
                                  {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}});
  std::sort(points.begin(), points.end(), [](CheckPoint const& a, CheckPoint const& b) { return a.t < b.t; });
  points.erase(std::unique(points.begin(), points.end(),
                           [](CheckPoint const& a, CheckPoint const& b) { return a.t == b.t; }),
               points.end());
  for (CheckPoint& point : points)
    CheckPoint_AssignResiduals(&point);
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
  {
    CheckPoint const* before = k > 0 ? &points[k - 1] : nullptr;
    CheckPoint const* after = k + 2 < points.size() ? &points[k + 2] : nullptr;
    int budget = MaxGapProbes;
    int componentsBudget = MaxGapProbes;
    Error const result = Check_Gap(before, points[k], points[k + 1], after, 0, false, &budget, &componentsBudget,
                                   held);
    if (result != Error::No_errors)
      return result;
  }
  return Error::No_errors;
}

void BSplineApproximator::CheckPoint_AssignResiduals(CheckPoint* point) const
{
  BSplineFitSample const* sample = Find_Sample(Vector2D(point->t, 0.0));
  Vector3D fitted;
  if (!sample || static_cast<BSplineCurve const*>(bspline->owner)->Evaluate(point->t, fitted) != Error::No_errors)
    return;
  int const nc = std::min<int>(bspline->numCoordinates, 3);
  for (int c = 0; c < nc; ++c)
    point->residual[0][c] = sample->value[c] - fitted[c];
  if (!surface || !sample->hasSurfacePartials)
    return;
  Vector3D const model = ModelResidual(point->residual[0], sample->surfaceDerivU, sample->surfaceDerivV);
  for (int c = 0; c < 3; ++c)
    point->residual[1][c] = model[c];
  // The parameter-space residual as the sample's deviation measures it.
  if (!sample->surfacePartialsFailed)
    Scale_ResidualRoundPole(point->residual[0], sample->surfaceDerivU, sample->surfaceDerivV);
}

bool BSplineApproximator::ComponentsGapBeyond(CheckPoint const* before, CheckPoint const& a, CheckPoint const& b,
                                              CheckPoint const* after, double* at) const
{
  double const tolerances[2] = {tolerance, modelTolerance};
  double worst = 0.0;
  for (int m = 0; m < (surface ? 2 : 1); ++m)
  {
    double where = 0.0;
    double const bound = ComponentsGapBound(before, a, b, after, m, tolerances[m], &where);
    if (!(bound <= worst))
    {
      worst = bound;
      *at = where;
    }
  }
  return !(worst <= PeakToCheck);
}

Error BSplineApproximator::Check_Gap(CheckPoint const* before, CheckPoint const& a, CheckPoint const& b,
                                     CheckPoint const* after, int depth, bool sideOfCrease, int* budget,
                                     int* componentsBudget, bool* held)
{
  // The deviation kinks at a corner of the function, where the fit interpolates it: the
  // line through a corner and the sample beyond it bounds nothing on this side (a fit 2.7 %
  // beyond the tolerance just before a Bezier curve's corner, whose line beyond fell
  // through zero, passed so).
  auto atCorner = [this](CheckPoint const& p) {
    for (int k = 0; k < cornerSplits.Size(); ++k)
      if (cornerSplits[k] == p.t)
        return true;
    return false;
  };
  if (before && atCorner(a))
    before = nullptr;
  if (after && atCorner(b))
    after = nullptr;
  double const tolerances[2] = {tolerance, surface ? modelTolerance : Tolerance::Infinity};
  double at = 0.5 * (a.t + b.t), worst = 0.0;
  for (int m = 0; m < (surface ? 2 : 1); ++m)
  {
    double where = 0.0;
    double const bound = GapBound(before, a, b, after, m, tolerances[m], &where);
    // A value that is not a number fails its comparison and so counts as beyond.
    if (!(bound <= worst))
    {
      worst = bound;
      at = where;
    }
  }
  // A gap over a crease or a curvature break of the surface is probed there whatever the
  // lines allow, and every gap between two samples at its middle (the lines bound only a
  // concave deviation: a deviation that bends both ways between two samples, as it does
  // past an end whose value is held, can peak above them). So is each side of a probe at
  // a crease that holds no crease: the deviation kinks at the crease, so that the point
  // beyond it bounds nothing on this side, and a side at an end of the range has no other
  // neighbour (a fit bulging to 1.4 tolerances between the range's start and a crease at
  // 0.9 of the first gap, its probe and the sample beyond at 0.38, passed so).
  double atCrease = at, atComponents = at;
  bool probedAtCrease = false;
  if (worst <= PeakToCheck && CreaseBetween(a, b, &atCrease))
  {
    worst = Tolerance::Infinity;
    at = atCrease;
    probedAtCrease = true;
  }
  else if (worst <= PeakToCheck && (depth == 0 || sideOfCrease))
  {
    worst = Tolerance::Infinity;
    at = 0.5 * (a.t + b.t);
  }
  else if (worst <= PeakToCheck && *componentsBudget > 0 && ComponentsGapBeyond(before, a, b, after, &atComponents))
  {
    // The deviation's lines hold, but they need not where the residual turns back through
    // zero next to the gap: its components, bounded both ways, tell. A probe placed so,
    // and every probe of the halves below it, draws on the components' own evaluations.
    worst = Tolerance::Infinity;
    at = atComponents;
    budget = componentsBudget;
  }
  if (worst <= PeakToCheck || depth >= MaxGapHalvings || *budget <= 0 || !(at > a.t && at < b.t) ||
      Find_Sample(Vector2D(at, 0.0)))
    return Error::No_errors;
  long const bound = options.maxEvaluations > 0 ? options.maxEvaluations : MaxEvaluations;
  if (evaluations >= bound)
    return Error::No_errors;
  --*budget;
  BSplineFitSample probe;
  Vector3D point;
  if (Sample_Compute(&probe, Vector2D(at, 0.0), false) != Error::No_errors ||
      static_cast<BSplineCurve const*>(bspline->owner)->Evaluate(at, point) != Error::No_errors)
    return Error::No_errors;
  int const nc = std::min<int>(bspline->numCoordinates, 3);
  double residual[3] = {0.0, 0.0, 0.0};
  for (int c = 0; c < nc; ++c)
    residual[c] = probe.value[c] - point[c];
  probe.deviation = Length(residual, nc);
  Vector3D model(0.0, 0.0, 0.0);
  if (surface)
  {
    Vector3D on;
    probe.surfacePartialsFailed =
      surface->Evaluate_Partials(Vector2D(probe.value[0], probe.value[1]), on, probe.surfaceDerivU,
                                 probe.surfaceDerivV) != Error::No_errors;
    probe.hasSurfacePartials = true;
    if (probe.surfacePartialsFailed)
      return Error::No_errors;
    model = ModelResidual(residual, probe.surfaceDerivU, probe.surfaceDerivV);
    probe.modelDeviation = ModelDeviation(surface, probe.value.Data(), residual, model.Magnitude(), modelTolerance,
                                          ResidualCrossesBreak(probe.value.Data(), residual));
    Scale_ResidualRoundPole(residual, probe.surfaceDerivU, probe.surfaceDerivV);
    probe.deviation = Length(residual, nc);
  }
  CheckPoint const middle{at,
                          {probe.deviation, probe.modelDeviation},
                          a.interval,
                          {probe.value[0], probe.value[1]},
                          {{residual[0], residual[1], residual[2]}, {model[0], model[1], model[2]}}};
  if (probe.deviation <= tolerance && probe.modelDeviation <= modelTolerance)
  {
    // Within tolerance there: the halves are bounded again with the new point.
    Error const result =
      Check_Gap(before, a, middle, &b, depth + 1, probedAtCrease, budget, componentsBudget, held);
    if (result != Error::No_errors)
      return result;
    return Check_Gap(&a, middle, b, after, depth + 1, probedAtCrease, budget, componentsBudget, held);
  }
  // Beyond: the piece that holds the point takes it as a sample and is fitted again.
  BSplineFitInterval* interval = a.interval;
  Interval limits[2];
  for (;;)
  {
    Interval_Inquire_Limits(interval, limits);
    if (at > limits[0].Max() && interval->next[0])
      interval = interval->next[0];
    else if (at < limits[0].Min() && interval->prev[0])
      interval = interval->prev[0];
    else
      break;
  }
  BSplineFitSample* sample = New_Sample();
  if (!sample)
    return Error::Insufficient_memory;
  *sample = probe;
  if (!sampleHash.Insert(PointHashKey(sample->param, sampleHashData), sample))
    return Error::Insufficient_memory;
  interval->samples.Append(sample);
  interval->withinTolerance = false;
  Raise(interval->maxDeviation, sample->deviation);
  Raise(interval->maxModelDeviation, sample->modelDeviation);
  *held = false;
  return Error::No_errors;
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
