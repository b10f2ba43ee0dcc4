// SurfaceProjectCurve::Inquire_IsoparameterCurve: the recognition of a curve that runs along
// a line of constant u or v of a surface (the coarse mapping proposes the line, a
// curve-to-curve check confirms it), or that is a point on one of its poles; a line on a
// seam of a closed surface comes back as its seam curve.
#include "rq/surfaces/SurfaceProjectCurve.h"

#include <algorithm>
#include <optional>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/CurveRepairServices.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"

namespace RQ
{

namespace
{

// The part of a periodic line that a curve covers, as its projected ends read it: a closed
// curve along the line can come back a few dozen units in the last place longer than one
// period, since a parameter read from a point of coordinates c carries a rounding of about
// eps * c over the line's radius (a torus's small circle of radius 13 at 3000 from the
// origin: 2.4e-14 past 2 pi). An excess whose length along the line is within `tolerance`
// is one period from the covered start; a longer one is left for the relimit to refuse, and
// a coverage within the line's limits (the whole of the surface's) is kept as read.
Interval OnePeriod_Covered(IsoparameterCurve const* line, Interval const& covered, double tolerance)
{
  Interval period = Interval::Invalid(), running = Interval::Invalid();
  if (!covered.Valid() || !line->Inquire_Periodic(&period) || covered.Width() <= period.Width())
    return covered;
  if (line->Inquire_Limits(running) != Error::No_errors ||
      (running.Min() <= covered.Min() && covered.Max() <= running.Max()))
    return covered;
  double const excess = covered.Width() - period.Width();
  if (excess >= period.Width())
    return covered;
  Vector3D start, past;
  if (line->Evaluate(covered.Min(), start) != Error::No_errors ||
      line->Evaluate(covered.Min() + excess, past) != Error::No_errors || start.Distance(past) > tolerance)
    return covered;
  return Interval(covered.Min(), covered.Min() + period.Width());
}

// The isoparameter line the mapping proposes, checked against the curve; null without a
// match. An error of the check or the relimit deletes the candidate.
Error Match_IsoparameterLine(Curve const* curve, Surface const* surface, double tolerance,
                             CurveOnSurfCoarseMapping const& mapping, IsoparameterCurve** found, bool* reversed,
                             double* distance)
{
  unsigned char direction = 0;
  double value = 0.0;
  if (!mapping.Compute_IsoparameterGuess(tolerance, &direction, &value))
    return Error::No_errors;
  double const checkTolerance =
      std::max(std::min(tolerance, mapping.Compute_ApproxLength() / 100.0), Tolerance::SamePoint_);
  IsoparameterCurve* candidate = nullptr;
  Error error = surface->Create_IsoparameterCurve(direction, value, nullptr, &candidate);
  if (error != Error::No_errors)
  {
    if (candidate)
      candidate->Delete();
    return error;
  }
  Interval covered = Interval::Invalid();
  bool exceeded = false;
  IsectProjPoint farthest;
  error = candidate->Compute_CurveMaximumDistance(curve, nullptr, checkTolerance, covered, reversed, &exceeded,
                                                  &farthest);
  if (farthest.distance > 0.0)
    *distance = farthest.distance;
  if (error == Error::No_errors && !exceeded)
    error = candidate->Relimit(OnePeriod_Covered(candidate, covered, checkTolerance));
  else
  {
    candidate->Delete();
    candidate = nullptr;
  }
  if (error != Error::No_errors)
  {
    if (candidate)
      candidate->Delete();
    return error;
  }
  *found = candidate;
  return Error::No_errors;
}

// The degenerate isoparameter curve of a pole strictly within `tolerance` of the point
// curve (the low pole tried first); null when none is.
Error Match_PoleCurve(Curve const* curve, Surface const* surface, double tolerance, IsoparameterCurve** found)
{
  bool atLow = false, atHigh = false;
  unsigned char k = 0;
  surface->Inquire_Poles(&atLow, &atHigh, &k);
  if (!atLow && !atHigh)
    return Error::No_errors;
  unsigned char const o = k == 0 ? 1 : 0;
  Interval limits = Interval::Invalid();
  Error error = curve->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  Vector3D P;
  if ((error = curve->Evaluate(limits.Midpoint(), P)) != Error::No_errors)
    return error;
  IntervalVector2D box = IntervalVector2D::Invalid();
  if ((error = surface->Inquire_Limits(box)) != Error::No_errors)
    return error;
  for (bool const low : {true, false})
  {
    if (!(low ? atLow : atHigh))
      continue;
    double const pole = low ? box[k].Min() : box[k].Max();
    Vector2D uv;
    uv[k] = pole;
    uv[o] = box[o].Midpoint();
    Vector3D Q;
    if ((error = surface->Evaluate(uv, Q)) != Error::No_errors)
      return error;
    if (P.Distance(Q) < tolerance)
      return surface->Create_IsoparameterCurve(k, pole, nullptr, found);
  }
  return Error::No_errors;
}

} // namespace

Error SurfaceProjectCurve::Inquire_IsoparameterCurve(Curve const* curve, Surface const* surface, double tolerance,
                                                     IsoparameterCurve** iso, bool* reversed, double* distance,
                                                     CurveOnSurfCoarseMapping const* mapping)
{
  *iso = nullptr;
  *reversed = false;
  *distance = 0.0;
  // The candidate and the replaced line bind the surface; it is the caller's.
  KeepAlive const keepSurface(surface);
  std::optional<CurveOnSurfCoarseMapping> own;
  if (mapping == nullptr)
  {
    Error constructed = Error::No_errors;
    own.emplace(curve, surface, &constructed);
    Error const error = own->Generate_Mapping();
    if (error != Error::No_errors)
      return error;
    mapping = &*own;
  }
  IsoparameterCurve* found = nullptr;
  Error const error = curve->Inquire_Degenerate()
                          ? Match_PoleCurve(curve, surface, tolerance, &found)
                          : Match_IsoparameterLine(curve, surface, tolerance, *mapping, &found, reversed, distance);
  if (error != Error::No_errors)
  {
    if (found)
      found->Delete();
    return error;
  }
  if (found == nullptr)
    return Error::No_errors;
  SeamCurve* seam = nullptr;
  double seamDistance = 0.0;
  Error const seamError = CurveRepairServices::Call_IsoparameterCurve_Inquire_SeamCurve(
      found, Tolerance::LargeSamePoint_, &seam, &seamDistance);
  if (seamError == Error::No_errors && seam)
  {
    found->Delete();
    *iso = seam;
    return Error::No_errors;
  }
  if (seam)
    seam->Delete();
  *iso = found;
  return seamError;
}

} // namespace RQ
