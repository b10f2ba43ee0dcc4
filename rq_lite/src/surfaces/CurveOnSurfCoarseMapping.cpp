// The coarse curve-on-surface mapping: four samples at thirds of the curve, aliased across
// seams and onto poles, refined by bisection on periodic surfaces; and the queries that the
// curve projection asks of it.
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SurfaceAlignedPartialAtPole.h"
#include "SurfaceFootAtPole.h"
#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/ThreadMessageCount.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/Curve.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

Vector2D ParametersOf(IsectProjPointEnd const& end)
{
  return Vector2D(end.s[0], end.s[1]);
}

void AssignParameters(IsectProjPointEnd& end, Vector2D const& uv)
{
  end.s[0] = uv.U();
  end.s[1] = uv.V();
}

Vector2D Difference(Vector2D const& a, Vector2D const& b)
{
  return Vector2D::Combine(a, 1.0, b, -1.0);
}

// The parameters of the samples on either side of t interpolated linearly at t (the
// samples are aliased into one run without jumps at the seams).
Vector2D Interpolated_Parameters(Array<double> const& parameters, Array<IsectProjPoint> const& samples, double t)
{
  int const n = parameters.Size();
  if (n < 2)
    return ParametersOf(samples[0].end1);
  int const i = std::min(KnotVector::KnotInterval(parameters.ConstData(), n, 0, t), n - 2);
  double const width = parameters[i + 1] - parameters[i];
  double const s = width > 0.0 ? std::min(1.0, std::max(0.0, (t - parameters[i]) / width)) : 0.0;
  return Vector2D::Combine(ParametersOf(samples[i].end1), 1.0 - s, ParametersOf(samples[i + 1].end1), s);
}

// Whether uv lies a quarter of a period or more from the reference in a closed direction:
// there the copy closest to the reference is no longer plainly the one the curve is on.
bool Beyond_QuarterPeriod(IntervalVector2D const& periods, bool uPeriodic, bool vPeriodic, Vector2D const& reference,
                          Vector2D const& uv)
{
  bool const periodic[2] = {uPeriodic, vPeriodic};
  for (int d = 0; d < 2; ++d)
    if (periodic[d] && std::fabs(uv[d] - reference[d]) >= 0.25 * periods[d].Width())
      return true;
  return false;
}

// The projections of the last few B-spline surfaces that the thread's mappings made, each
// list with the surface's address and a copy of everything its search reads: the
// surface's B-spline data (the limits and the pieces with their boxes come from it) and
// the tolerances. The search returns the same record for the same point while these are
// the same bit for bit, so a later mapping onto that surface, even one whose surface was
// made again at the same address, or changed and changed back, takes them as they are; a
// surface whose data has changed gets a new list. The entries are whatever the caller
// keeps (a point with its record); the addresses are only compared.
template <typename Entry>
class KeptProjections
{
public:
  static constexpr int MaxSurfaces = 4;

  // The list kept for the surface as it now is; when there is none, the oldest list is
  // emptied and kept for it.
  std::vector<Entry>& List(BSplineSurface const* surface)
  {
    BSpline const& data = surface->bsplineData;
    for (Set& set : sets_)
      if (set.surface == surface && Matches(set, data))
        return set.entries;
    Set& set = sets_[next_];
    next_ = (next_ + 1) % MaxSurfaces;
    set.surface = surface;
    set.numbers = Numbers_Of(data);
    set.tolerances = Tolerances();
    set.knots[0].assign(data.knots[0].Data(), data.knots[0].Data() + data.numKnots[0]);
    set.knots[1].assign(data.knots[1].Data(), data.knots[1].Data() + data.numKnots[1]);
    set.controlPoints.assign(data.controlPoints.Data(), data.controlPoints.Data() + Num_Values(data));
    set.entries.clear();
    return set.entries;
  }

private:
  struct Set
  {
    BSplineSurface const* surface = nullptr;
    std::array<int, 10> numbers{};
    std::array<double, 6> tolerances{};
    std::vector<double> knots[2];
    std::vector<double> controlPoints;
    std::vector<Entry> entries;
  };

  static std::array<int, 10> Numbers_Of(BSpline const& data)
  {
    return {data.numControlPoints[0], data.numControlPoints[1], data.numKnots[0], data.numKnots[1],
            data.degree[0], data.degree[1], data.cpStride[0], data.cpStride[1],
            data.numIndepVars * 256 + data.numCoordinates, (data.rational ? 1 : 0) + (data.bezierForm ? 2 : 0)};
  }
  static std::array<double, 6> Tolerances()
  {
    return {Tolerance::ModelSize_, Tolerance::LargeSamePoint_, Tolerance::SamePoint_, Tolerance::DivideByZero_,
            Tolerance::DefaultCurveFit_, Tolerance::DefaultSurfaceFit_};
  }
  static std::size_t Num_Values(BSpline const& data)
  {
    return static_cast<std::size_t>(data.numControlPoints[0]) * static_cast<std::size_t>(data.numControlPoints[1]) *
           data.numCoordinates;
  }
  // The bits of two arrays of doubles, so that -0 and 0 differ and a NaN matches itself.
  static bool Same_Bits(double const* a, double const* b, std::size_t count)
  {
    return count == 0 || std::memcmp(a, b, count * sizeof(double)) == 0;
  }
  static bool Matches(Set const& set, BSpline const& data)
  {
    std::array<double, 6> const tolerances = Tolerances();
    return set.numbers == Numbers_Of(data) && Same_Bits(set.tolerances.data(), tolerances.data(), 6) &&
           Same_Bits(set.knots[0].data(), data.knots[0].Data(), set.knots[0].size()) &&
           Same_Bits(set.knots[1].data(), data.knots[1].Data(), set.knots[1].size()) &&
           Same_Bits(set.controlPoints.data(), data.controlPoints.Data(), set.controlPoints.size());
  }

  Set sets_[MaxSurfaces];
  int next_ = 0;
};

// Whether the feet stand still over an interval: its chord's and both ends' derivative
// estimates are zero (each is set to zero where the feet's motion vanishes).
bool Feet_StandStill(Vector2D const& chord, Vector2D const& prev, Vector2D const& cur)
{
  auto zero = [](Vector2D const& d) { return d.U() == 0.0 && d.V() == 0.0; };
  return zero(chord) && zero(prev) && zero(cur);
}

} // namespace

CurveOnSurfCoarseMapping::CurveOnSurfCoarseMapping(Curve const* curve, Surface const* surface, Error* error)
  : curve_(curve), surface_(surface), curveLimits_(Interval::Invalid()), surfaceLimits_(IntervalVector2D::Invalid()),
    periods_(IntervalVector2D::Invalid())
{
  curve_->Inquire_Limits(curveLimits_);
  surface_->Inquire_Limits(surfaceLimits_);
  uPeriodic_ = surface_->Inquire_Periodic(Surface::iU, &periods_[Surface::iU]);
  vPeriodic_ = surface_->Inquire_Periodic(Surface::iV, &periods_[Surface::iV]);
  unsigned char direction = 0;
  surface_->Inquire_Poles(&poleAtLow_, &poleAtHigh_, &direction);
  poleDirection_ = direction;
  // A closed direction counts as periodic, its parameter range the period.
  if (!uPeriodic_ && (uPeriodic_ = surface_->Inquire_Closed(Surface::iU)))
    periods_[Surface::iU] = surfaceLimits_[Surface::iU];
  if (!vPeriodic_ && (vPeriodic_ = surface_->Inquire_Closed(Surface::iV)))
    periods_[Surface::iV] = surfaceLimits_[Surface::iV];
  farthestSample_.distance = -1.0;
  if (error)
    *error = Error::No_errors;
}

Error CurveOnSurfCoarseMapping::Project_Sample(double t, IsectProjPoint& sample, std::vector<Projected>& projected) const
{
  Vector3D point;
  Error error = curve_->Evaluate(t, point);
  if (error != Error::No_errors)
    return error;
  // The search of a B-spline surface (SurfaceProjectPoint's) reads only the point, the
  // surface's data and the tolerances, all as they were when `projected` was kept: a point
  // met before gets the same record again. Only a search that logged nothing is taken for
  // another, so that every message is still logged as often.
  bool const pure = BSplineSurface::Downcast(surface_) != nullptr;
  for (Projected const& kept : projected)
    if (std::memcmp(&kept.point, &point, sizeof point) == 0)
    {
      sample = kept.projection;
      sample.end2.entity = curve_;
      sample.end2.s[0] = t;
      Surface_Aim_FootAtPole(surface_, surfaceLimits_, poleAtLow_, poleAtHigh_, poleDirection_, point, sample);
      return Error::No_errors;
    }
  sample = IsectProjPoint();
  std::uint64_t const messages = ThreadMessageCount::Inquire();
  error = surface_->Compute_CoordMinimumDistance(point, nullptr, nullptr, &sample);
  if (error != Error::No_errors)
    return error;
  if (pure && ThreadMessageCount::Inquire() == messages)
  {
    if (projected.size() >= MaxKeptProjections)
      projected.erase(projected.begin());
    projected.push_back(Projected{point, sample});
  }
  sample.end2.entity = curve_;
  sample.end2.s[0] = t;
  // The surface's search gives a foot at a pole any value of the parameter round it.
  Surface_Aim_FootAtPole(surface_, surfaceLimits_, poleAtLow_, poleAtHigh_, poleDirection_, point, sample);
  return Error::No_errors;
}

void CurveOnSurfCoarseMapping::Update_FarthestSample(IsectProjPoint const& sample)
{
  if (sample.distance > farthestSample_.distance)
    farthestSample_ = sample;
}

Error CurveOnSurfCoarseMapping::Generate_Mapping()
{
  // Every sample is projected onto the one surface, which stays as it is meanwhile. The
  // projections onto a B-spline surface are those the thread keeps for its data as it now
  // is, shared with the thread's earlier and later mappings onto it (curves that meet at
  // their ends project the same points).
  SurfaceProjectPointBoundaries const boundaries(surface_);
  thread_local KeptProjections<Projected> kept;
  // A mapping made while another is being made on the thread (from a curve's or the
  // surface's evaluation) keeps its projections to itself: taking a kept list could empty
  // and re-key the one the outer mapping is filling.
  thread_local int depth = 0;
  struct Nested
  {
    Nested() { ++depth; }
    ~Nested() { --depth; }
  } const nested;
  std::vector<Projected> local;
  BSplineSurface const* const bspline = BSplineSurface::Downcast(surface_);
  std::vector<Projected>& projected = bspline && depth == 1 ? kept.List(bspline) : local;
  samples_.Clear();
  sampleParameters_.Clear();
  farthestSample_ = IsectProjPoint();
  poleAtStart_ = poleAtEnd_ = false;
  double const t0 = curveLimits_.Min(), t1 = curveLimits_.Max();
  for (int i = 0; i < 4; i++)
  {
    double const t = (1.0 - i / 3.0) * t0 + (i / 3.0) * t1;
    IsectProjPoint sample;
    Error const error = Project_Sample(t, sample, projected);
    if (error != Error::No_errors)
      return error;
    samples_.Append(sample);
    sampleParameters_.Append(t);
    Update_FarthestSample(sample);
  }
  bool const periodic = uPeriodic_ || vPeriodic_;
  if (periodic)
  {
    int const m = samples_.Size() / 2;
    Alias_Parameters(m - 1, false);
    Alias_Parameters(m + 1, true);
  }
  if (poleAtLow_ || poleAtHigh_)
  {
    if (SurfaceParameter_Alias_AtPole(0))
    {
      poleAtStart_ = true;
      if (periodic)
        Alias_Parameters(0, false);
    }
    int const last = samples_.Size() - 1;
    if (SurfaceParameter_Alias_AtPole(last))
    {
      poleAtEnd_ = true;
      if (periodic)
        Alias_Parameters(last, true);
    }
  }
  if (!periodic)
    return Error::No_errors;

  // Bisection: each interval (j - 1, j) must agree with the derivative estimates at its
  // ends, or be too short to matter. The curve's tangent carried onto the surface misses
  // the feet's motion where the curve lies off a curved surface (inside a cylinder by a
  // quarter of its radius, the feet run a third faster): a bisection that runs out of
  // samples so is made again from the same samples with the feet's derivatives.
  Array<IsectProjPoint> const samples = samples_;
  Array<double> const parameters = sampleParameters_;
  IsectProjPoint const farthest = farthestSample_;
  // On a surface whose parameters run at very different rates (a thin cylinder in degrees
  // and length), directions and lengths compared in (u, v) are ruled by the faster one:
  // wherever the curve turns back in it, the estimates differ in length many times over
  // until the samples lie very close, and every such turn takes tens of samples. A
  // bisection that runs out of samples both ways above is made once more with the
  // estimates measured in the surface's lengths, for a curve on the surface or within half
  // the surface's least radius of curvature of it at every sample (its feet then run with
  // it; farther off, the feet may jump, and the tests in (u, v) are the ones to tell: a
  // curve a tenth of a thin cylinder's radius off it, whose feet turned back in degrees,
  // was refused with 2054).
  Error error = Error::Not_converging;
  for (int pass = 0; pass < 3 && error == Error::Not_converging; ++pass)
  {
    if (pass == 2 && !Samples_OnSurface() && !Samples_WithinReach())
      break;
    samples_ = samples;
    sampleParameters_ = parameters;
    farthestSample_ = farthest;
    error = Bisect(pass > 0, pass > 1, projected);
  }
  if (error == Error::Not_converging)
    ErrorLogger::LogError(CharString("CurveOnSurfCoarseMapping:  Maximum samples exceeded!\n"));
  return error;
}

Error CurveOnSurfCoarseMapping::Bisect(bool alongFeet, bool inLengths, std::vector<Projected>& projected)
{
  double const t0 = curveLimits_.Min(), t1 = curveLimits_.Max();
  Vector2D prev(0.0, 0.0);
  int j = 0;
  while (j < samples_.Size())
  {
    Vector2D cur;
    if (alongFeet)
      KnotIndex_Compute_FootDeriv2D(j, cur);
    else
      KnotIndex_Compute_ProjectedDeriv2D(j, cur);
    // An interval that the ends accept is still bisected where its middle's foot runs the
    // other way round (that foot is then the new sample).
    IsectProjPoint sample;
    bool const accepted = j == 0 || Accept_Interval(j, prev, cur, inLengths);
    bool const projectedMiddle = accepted && j > 0 && Middle_TakesTheOtherWay(j, prev, cur, sample, projected);
    if (accepted && !projectedMiddle)
    {
      prev = cur;
      j++;
      continue;
    }
    double const t = 0.5 * sampleParameters_[j - 1] + 0.5 * sampleParameters_[j];
    if (!projectedMiddle)
    {
      Error const error = Project_Sample(t, sample, projected);
      if (error != Error::No_errors)
        return error;
    }
    samples_.Insert(j, 1, sample);
    sampleParameters_.Insert(j, 1, t);
    Update_FarthestSample(sample);
    Alias_Parameters(j, t > (t0 + t1) / 2.0);
    if (samples_.Size() > MaxSamples)
      return Error::Not_converging;
  }
  return Error::No_errors;
}

bool CurveOnSurfCoarseMapping::Spans_QuarterPeriod(int j) const
{
  return Beyond_QuarterPeriod(periods_, uPeriodic_, vPeriodic_, ParametersOf(samples_[j - 1].end1),
                              ParametersOf(samples_[j].end1));
}

bool CurveOnSurfCoarseMapping::Samples_OnSurface() const
{
  return farthestSample_.distance <= 0.01 * Compute_ApproxLength();
}

bool CurveOnSurfCoarseMapping::Samples_WithinReach() const
{
  for (int j = 0; j < samples_.Size(); ++j)
  {
    Vector3D S, Su, Sv, Suu, Suv, Svv, d1, d2;
    double kmin = 0.0, kmax = 0.0;
    if (surface_->Evaluate_Curvature(ParametersOf(samples_[j].end1), S, Su, Sv, Suu, Suv, Svv, d1, d2, nullptr,
                                     nullptr, &kmin, &kmax) != Error::No_errors)
      return false;
    double const bend = std::max(std::fabs(kmin), std::fabs(kmax));
    if (!(samples_[j].distance * bend <= 0.5))
      return false;
  }
  return true;
}

Vector2D CurveOnSurfCoarseMapping::Interval_PartialLengths(int j) const
{
  double lengths[2] = {0.0, 0.0};
  for (int k = j - 1; k <= j; ++k)
  {
    Vector3D S, Su, Sv;
    surface_->Evaluate_Partials(ParametersOf(samples_[k].end1), S, Su, Sv);
    lengths[0] += 0.5 * Su.Magnitude();
    lengths[1] += 0.5 * Sv.Magnitude();
  }
  return Vector2D(lengths[0], lengths[1]);
}

bool CurveOnSurfCoarseMapping::Accept_Interval(int j, Vector2D const& prev, Vector2D const& cur,
                                               bool inLengths) const
{
  if (Interval_BelowLeastWidth(j))
    return true;
  if (Spans_QuarterPeriod(j))
    return false;
  Vector2D a;
  KnotInterval_Compute_ApproxDeriv2D(j - 1, a);
  // The feet stand still (the curve runs along the surface's normal there): the feet's
  // chord and both ends' derivative estimates vanish, and no direction is left to agree.
  if (Feet_StandStill(a, prev, cur))
    return true;
  Vector2D const scale = inLengths ? Interval_PartialLengths(j) : Vector2D(1.0, 1.0);
  auto scaled = [&scale](Vector2D const& v) { return Vector2D(v.U() * scale.U(), v.V() * scale.V()); };
  Vector2D const chord = scaled(a), before = scaled(prev), after = scaled(cur);
  double const alpha = chord.IncludedAngle(before);
  double const beta = chord.IncludedAngle(after);
  double const d = std::max(Tolerance::Convergence, chord.Magnitude());
  return std::max(alpha, beta) <= 89.9 && std::min(before.Magnitude() / d, after.Magnitude() / d) >= 0.75 &&
         !Interval_MayTravelHalfAPeriod(j, prev, cur);
}

bool CurveOnSurfCoarseMapping::Interval_CurveLength(int j, double* length) const
{
  double const a = sampleParameters_[j - 1], b = sampleParameters_[j];
  double speed[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < 3; ++k)
  {
    Vector3D C, first;
    if (curve_->Evaluate_Derivative(a + 0.5 * k * (b - a), C, first) != Error::No_errors)
      return false;
    speed[k] = first.Magnitude();
  }
  *length = (speed[0] + 4.0 * speed[1] + speed[2]) / 6.0 * (b - a);
  return true;
}

bool CurveOnSurfCoarseMapping::Bisection_Tells_Copy(int c) const
{
  bool const periodic[2] = {uPeriodic_, vPeriodic_};
  // The parameter round a pole runs ever faster towards it, and a curve through the pole
  // jumps in it there: no bisection tells its copy.
  bool const roundPole = (poleAtLow_ || poleAtHigh_) && c != poleDirection_;
  return periodic[c] && !roundPole;
}

bool CurveOnSurfCoarseMapping::Interval_BelowLeastWidth(int j) const
{
  return sampleParameters_[j] - sampleParameters_[j - 1] <= Tolerance::Convergence ||
         samples_[j].end2.P.Distance(samples_[j - 1].end2.P) <= Tolerance::SamePoint_;
}

bool CurveOnSurfCoarseMapping::Middle_TellsCopyRoundPole(int j, int c) const
{
  bool const periodic[2] = {uPeriodic_, vPeriodic_};
  bool const roundPole = (poleAtLow_ || poleAtHigh_) && c != poleDirection_;
  return periodic[c] && roundPole && !Interval_BelowLeastWidth(j);
}

bool CurveOnSurfCoarseMapping::Interval_MayTravelHalfAPeriod(int j, Vector2D const& prev, Vector2D const& cur) const
{
  double length = 0.0;
  if (!Interval_CurveLength(j, &length))
    return false;
  // Only a curve on the surface: its feet then run as far as it does.
  if (!(std::max(samples_[j - 1].distance, samples_[j].distance) <= 0.01 * length))
    return false;
  for (int c = 0; c < 2; ++c)
    if (Bisection_Tells_Copy(c) &&
        length * std::max(std::fabs(prev[c]), std::fabs(cur[c])) >= 0.5 * periods_[c].Width())
      return true;
  return false;
}

bool CurveOnSurfCoarseMapping::Middle_TakesTheOtherWay(int j, Vector2D const& prev, Vector2D const& cur,
                                                      IsectProjPoint& middle, std::vector<Projected>& projected) const
{
  bool const told[2] = {Bisection_Tells_Copy(0) || Middle_TellsCopyRoundPole(j, 0),
                        Bisection_Tells_Copy(1) || Middle_TellsCopyRoundPole(j, 1)};
  if (!told[0] && !told[1])
    return false;
  double length = 0.0;
  if (!Interval_CurveLength(j, &length))
    return false;
  // A curve on the surface, as for the speed test, at any width. Off it the feet may jump
  // where two sides are equally near, and the jump is the fit's to bridge: there the middle
  // is tested only while the interval spans more than a 256th of the curve's range, so
  // that a jump costs at most 8 samples, while feet that run once round a closed direction
  // between two samples that agree are still split (a curve through a thin torus's tube
  // near its core circle, whose feet turned round the tube between samples a third of its
  // range apart, was aliased to the wrong copy half-way and its fit refused with 2054).
  bool const onSurface = std::max(samples_[j - 1].distance, samples_[j].distance) <= 0.01 * length;
  if (!onSurface && !(sampleParameters_[j] - sampleParameters_[j - 1] > curveLimits_.Width() / 256.0))
    return false;
  double const t = 0.5 * sampleParameters_[j - 1] + 0.5 * sampleParameters_[j];
  if (Project_Sample(t, middle, projected) != Error::No_errors || (onSurface && !(middle.distance <= 0.01 * length)))
    return false;
  // The speed test of the ends (Interval_MayTravelHalfAPeriod) at the middle too, and
  // round a pole: a curve whose feet run fastest between the samples can run most of a
  // period there while the ends agree (a loop on a horn torus passing its axis at a third
  // of its radius, between samples at 56 and 327 degrees round the axis, ran 271 degrees
  // the long way round; its fit was refused with 2054 where the projection jumped by a
  // period). Towards a pole the speed round it grows as the interval's length shrinks, so
  // the bisection still ends.
  if (onSurface)
  {
    Vector2D speed;
    Compute_ProjectedDeriv2D(ParametersOf(middle.end1), t, speed);
    for (int c = 0; c < 2; ++c)
      if (told[c] && length * std::fabs(speed[c]) >= 0.5 * periods_[c].Width())
        return true;
  }
  Vector2D const along =
    Vector2D::Combine(ParametersOf(samples_[j - 1].end1), 0.5, ParametersOf(samples_[j].end1), 0.5);
  Vector2D foot;
  PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(periods_, told[0], told[1], along,
                                                            ParametersOf(middle.end1), foot);
  if (Beyond_QuarterPeriod(periods_, told[0], told[1], along, foot))
    return true;
  // Off the surface the feet may run round a closed direction once and a little more
  // between two samples, which then agree with each other and with their estimates, and
  // the middle's foot may lie well within a quarter of a period of their middle, but
  // behind one of them: where both estimates run the way of the chord in a parameter the
  // test takes, a foot between them that lies beyond either end against that way, by
  // more than the chord runs, is bisected too (a Bezier curve passing 1.5e-3 from a thin
  // torus's core circle, its feet running 372 degrees down round the tube between samples
  // at 353 and 341 degrees at a third and two thirds of its range, had the middle's foot
  // 66 degrees above the first; the copies were taken the short way, the projection
  // jumped by a period and its fit was refused with 2054).
  if (!onSurface)
    for (int c = 0; c < 2; ++c)
    {
      double const a = ParametersOf(samples_[j - 1].end1)[c], b = ParametersOf(samples_[j].end1)[c];
      double const way = b > a ? 1.0 : -1.0;
      if (told[c] && b != a && way * prev[c] > 0.0 && way * cur[c] > 0.0 &&
          (way * (a - foot[c]) > std::fabs(b - a) || way * (foot[c] - b) > std::fabs(b - a)))
        return true;
    }
  return false;
}

void CurveOnSurfCoarseMapping::Evaluate(double t, Vector2D& uv, Vector3D& point) const
{
  double const* p = sampleParameters_.ConstData();
  int i = KnotVector::KnotInterval(p, sampleParameters_.Size(), 0, t);
  if (t > (p[i] + p[i + 1]) / 2.0)
    i++;
  uv = ParametersOf(samples_[i].end1);
  point = samples_[i].end1.P;
}

void CurveOnSurfCoarseMapping::KnotInterval_Compute_ApproxDeriv2D(int i, Vector2D& deriv) const
{
  double const L = samples_[i + 1].end1.P.Distance(samples_[i].end1.P);
  if (L <= Tolerance::DivideByZero_ / 100.0)
  {
    deriv = Vector2D(0.0, 0.0);
    return;
  }
  deriv = Difference(ParametersOf(samples_[i + 1].end1), ParametersOf(samples_[i].end1));
  deriv /= L;
}

void CurveOnSurfCoarseMapping::KnotIndex_Compute_ProjectedDeriv2D(int i, Vector2D& deriv) const
{
  Compute_ProjectedDeriv2D(ParametersOf(samples_[i].end1), sampleParameters_[i], deriv);
}

void CurveOnSurfCoarseMapping::Compute_ProjectedDeriv2D(Vector2D const& uv, double t, Vector2D& deriv) const
{
  Vector3D S, Su, Sv, N, C, first;
  // A singular point still gives usable partials and normal, with its own code.
  surface_->Evaluate_Normal(uv, S, Su, Sv, N);
  curve_->Evaluate_Derivative(t, C, first);
  Vector2D d2;
  DifferentialGeometry::CurveOnSurf3DDerivTo2DDeriv(first, Su, Sv, N, d2);
  Vector3D d3;
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(d2, Su, Sv, d3);
  double const length = d3.Magnitude();
  if (length <= Tolerance::DivideByZero_ / 100.0)
  {
    deriv = Vector2D(0.0, 0.0);
    return;
  }
  deriv = d2;
  deriv /= length;
}

void CurveOnSurfCoarseMapping::KnotIndex_Compute_FootDeriv2D(int i, Vector2D& deriv) const
{
  // The curve point C = S + h N, so that C' = (Su + h Nu) u' + (Sv + h Nv) v' + h' N: the
  // tangent expressed in the offset partials, with the unit normal's partials from the
  // second partials (N = n / |n|, n = Su x Sv).
  Vector2D const uv = ParametersOf(samples_[i].end1);
  Vector3D S, Su, Sv, Suu, Suv, Svv, C, first;
  surface_->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv);
  curve_->Evaluate_Derivative(sampleParameters_[i], C, first);
  Vector3D const n = Su.CrossProduct(Sv);
  double const length = n.Magnitude();
  // Singular where the partials (nearly) vanish or run parallel: |n| is measured against
  // their lengths, not against a length (a small surface in degrees has partials of 1e-5
  // and an |n| of 1e-9 everywhere).
  if (!(length > 1e-9 * Su.Magnitude() * Sv.Magnitude()))
  {
    KnotIndex_Compute_ProjectedDeriv2D(i, deriv);
    return;
  }
  Vector3D const N = Vector3D::Combine(n, 1.0 / length, n, 0.0);
  Vector3D offset = C;
  offset -= S;
  double const h = offset.DotProduct(N);
  auto unitPartial = [&](Vector3D const& a, Vector3D const& b, Vector3D const& c, Vector3D const& d) {
    Vector3D np = a.CrossProduct(b);
    np += c.CrossProduct(d);
    return Vector3D::Combine(np, 1.0 / length, N, -N.DotProduct(np) / length);
  };
  Vector3D const Nu = unitPartial(Suu, Sv, Su, Suv);
  Vector3D const Nv = unitPartial(Suv, Sv, Su, Svv);
  Vector2D d2;
  DifferentialGeometry::CurveOnSurf3DDerivTo2DDeriv(first, Vector3D::Combine(Su, 1.0, Nu, h),
                                                    Vector3D::Combine(Sv, 1.0, Nv, h), N, d2);
  Vector3D d3;
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(d2, Su, Sv, d3);
  double const moved = d3.Magnitude();
  if (moved <= Tolerance::DivideByZero_ / 100.0)
  {
    deriv = Vector2D(0.0, 0.0);
    return;
  }
  deriv = d2;
  deriv /= moved;
}

void CurveOnSurfCoarseMapping::Alias_Parameters(int i, bool forward)
{
  int const count = samples_.Size();
  if (forward)
  {
    for (int r = std::max(i, 1); r < count; r++)
    {
      Vector2D uv;
      PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(periods_, uPeriodic_, vPeriodic_,
                                                                ParametersOf(samples_[r - 1].end1),
                                                                ParametersOf(samples_[r].end1), uv);
      AssignParameters(samples_[r].end1, uv);
    }
    return;
  }
  for (int r = std::min(i, count - 2); r >= 0; r--)
  {
    Vector2D uv;
    PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(periods_, uPeriodic_, vPeriodic_,
                                                              ParametersOf(samples_[r + 1].end1),
                                                              ParametersOf(samples_[r].end1), uv);
    AssignParameters(samples_[r].end1, uv);
  }
}

bool CurveOnSurfCoarseMapping::SurfaceParameter_Alias_AtPole(int i)
{
  int const count = samples_.Size();
  int const n = i >= count / 2 ? i - 1 : i + 1;
  int const k = poleDirection_, o = 1 - k;
  Interval const range = surfaceLimits_[k];
  Vector2D const uv = ParametersOf(samples_[i].end1);
  bool const high = uv[k] > range.Midpoint();
  if (high ? !poleAtHigh_ : !poleAtLow_)
    return false;
  Vector2D q;
  q[k] = high ? range.Max() : range.Min();
  q[o] = ParametersOf(samples_[n].end1)[o];
  Vector3D P;
  if (surface_->Evaluate(q, P) != Error::No_errors)
    return false;
  if (samples_[i].end1.P.SquaredDistance(P) > Tolerance::SamePoint_ * Tolerance::SamePoint_)
    return false;
  Vector3D C, D;
  curve_->Evaluate_Derivative(sampleParameters_[i], C, D);
  if (i != 0)
    D *= -1.0; // from the pole into the curve
  double w = 0.0;
  if (Surface_Compute_AlignedPartialAtPole(surface_, !high, poleDirection_, D, &w) == Error::No_errors)
    q[o] = w;
  IsectProjPoint& sample = samples_[i];
  AssignParameters(sample.end1, q);
  sample.end1.P = P;
  sample.Compute_Distance();
  return true;
}

void CurveOnSurfCoarseMapping::Alias_Projection(IsectProjPoint& projection) const
{
  double const t = projection.end2.s[0];
  double const t0 = curveLimits_.Min(), t1 = curveLimits_.Max();
  Vector2D uvSample;
  Vector3D pointSample;
  bool evaluated = false;
  if (uPeriodic_ || vPeriodic_)
  {
    Evaluate(t, uvSample, pointSample);
    evaluated = true;
    Vector2D uv;
    PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(periods_, uPeriodic_, vPeriodic_, uvSample,
                                                              ParametersOf(projection.end1), uv);
    // The nearest sample can lie up to half a period off along a seam (the curve runs round
    // a closed direction between two samples): the copy is then taken closest to the
    // samples interpolated at t, not to whichever copy is nearer a sample half a turn away.
    if (Beyond_QuarterPeriod(periods_, uPeriodic_, vPeriodic_, uvSample, uv))
      PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(
          periods_, uPeriodic_, vPeriodic_, Interpolated_Parameters(sampleParameters_, samples_, t),
          ParametersOf(projection.end1), uv);
    AssignParameters(projection.end1, uv);
  }
  bool const nearStartPole = poleAtStart_ && t <= 0.99 * t0 + 0.01 * t1;
  bool const nearEndPole = poleAtEnd_ && t >= (1.0 - 0.99) * t0 + 0.99 * t1;
  if (!nearStartPole && !nearEndPole)
    return;
  if (!evaluated)
    Evaluate(t, uvSample, pointSample);
  if (projection.end1.P.SquaredDistance(pointSample) > Tolerance::SamePoint_ * Tolerance::SamePoint_)
    return;
  AssignParameters(projection.end1, uvSample);
  Surface const* surface = Surface::Downcast(projection.end1.entity);
  if (surface == nullptr)
    surface = surface_;
  surface->Evaluate(uvSample, projection.end1.P);
  projection.Compute_Distance();
}

bool CurveOnSurfCoarseMapping::Compute_IsoparameterGuess(double tol, unsigned char* direction, double* value) const
{
  *direction = 0;
  *value = 0.0;
  if (farthestSample_.distance > tol)
    return false;
  double const t0 = curveLimits_.Min(), t1 = curveLimits_.Max();
  double const lo = t0 + (t1 - t0) / 4.0, hi = t1 - (t1 - t0) / 4.0;
  IntervalVector2D box = IntervalVector2D::Invalid();
  int first = -1;
  for (int i = 0; i < samples_.Size(); i++)
  {
    double const t = sampleParameters_[i];
    if (t < lo || t > hi)
      continue;
    Vector2D const uv = ParametersOf(samples_[i].end1);
    if (first < 0)
    {
      first = i;
      box = IntervalVector2D(uv);
      continue;
    }
    box.U().Unite(uv.U());
    box.V().Unite(uv.V());
  }
  if (first < 0)
    return false;
  unsigned char const dir = box.V().Width() <= box.U().Width() ? Surface::iV : Surface::iU;
  double guess = box[dir].Midpoint();
  Interval const limits = surfaceLimits_[dir];
  if (std::fabs(guess - limits.Min()) <= Tolerance::Convergence)
    guess = limits.Min();
  else if (std::fabs(guess - limits.Max()) <= Tolerance::Convergence)
    guess = limits.Max();
  *direction = dir;
  *value = guess;
  Vector2D uv = ParametersOf(samples_[first].end1);
  uv[dir] = guess;
  Vector3D P;
  if (surface_->Evaluate(uv, P) != Error::No_errors)
    return false;
  return P.Distance(samples_[first].end1.P) <= tol;
}

double CurveOnSurfCoarseMapping::Compute_ApproxLength() const
{
  double length = 0.0;
  for (int i = 1; i < samples_.Size(); i++)
    length += samples_[i].end1.P.Distance(samples_[i - 1].end1.P);
  return length;
}

double CurveOnSurfCoarseMapping::Compute_Tol2D(double tol) const
{
  double sum = 0.0;
  int n = 0;
  double const eps = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  for (int i = 1; i < samples_.Size(); i++)
  {
    Vector2D const a = ParametersOf(samples_[i - 1].end1), b = ParametersOf(samples_[i].end1);
    Vector2D e = Difference(b, a);
    double const length = e.Magnitude();
    if (length <= eps)
      continue;
    e /= length;
    Vector3D S, Su, Sv;
    surface_->Evaluate_Partials(Vector2D::Combine(a, 0.5, b, 0.5), S, Su, Sv);
    Vector3D speed;
    DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(e, Su, Sv, speed);
    sum += speed.Magnitude();
    n++;
  }
  if (n > 0)
    return tol / (sum / n);
  ErrorLogger::LogWarning(
      CharString("CurveOnSurfCoarseMapping::Compute_Tol2D:  Cannot accurately compute 2-D tolerance!\n"));
  return tol / 10.0;
}

void CurveOnSurfCoarseMapping::Print_Mapping() const
{
  CharString const rule(std::string(40, '=').append("\n").c_str());
  CharString text = rule;
  text += CharString::Sprintf("  CurveOnSurfCoarseMapping:  periodic = (%s, %s), %d samples\n",
                              uPeriodic_ ? "YES" : "no", vPeriodic_ ? "YES" : "no", samples_.Size());
  Vector2D prev(0.0, 0.0);
  for (int i = 0; i < samples_.Size(); i++)
  {
    Vector2D cur;
    KnotIndex_Compute_ProjectedDeriv2D(i, cur);
    text += CharString::Sprintf("Sample #%d:\n", i);
    text += samples_[i].ToCharString();
    text += CharString::Sprintf("  Projected Deriv2D = %s\n", cur.ToCharString().ConstData());
    if (i > 0)
    {
      Vector2D a;
      KnotInterval_Compute_ApproxDeriv2D(i - 1, a);
      double const d = std::max(Tolerance::Convergence, a.Magnitude());
      text += CharString::Sprintf("  Approx Deriv2D = %s, ang = %f/%f, ratio = %f/%f\n", a.ToCharString().ConstData(),
                                  a.IncludedAngle(prev), a.IncludedAngle(cur), prev.Magnitude() / d,
                                  cur.Magnitude() / d);
      text += CharString::Sprintf("  Dist to prev sample = %g\n",
                                  samples_[i].end1.P.Distance(samples_[i - 1].end1.P));
    }
    prev = cur;
  }
  text += rule;
  ErrorLogger::LogDebug(text);
}

} // namespace RQ
