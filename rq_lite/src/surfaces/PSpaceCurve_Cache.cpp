// PSpaceCurve: the cached 3-D curve (its lazy build, fill, flush and the queries that rest
// on it), the tolerances, the discontinuities that the curve inherits from its B-spline
// and from a B-spline surface it crosses, the accuracy and extent measures and the
// integrity check.
#include "rq/surfaces/PSpaceCurve.h"

#include "SurfaceListsCurve.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/surfaces/Plane.h"

namespace RQ
{

namespace
{

// The last try of the fitting ladder is the first whose tolerance is not below this many
// times the requested one (the ladder doubles: 2, 4, ..., 128).
constexpr double Ladder_Limit = 100.0;

// A crossing of a surface discontinuity becomes a candidate unless it lies at or next to
// an end of its curve (the second end's curve): in the first or last tenth of the range
// it is dropped when it lies at or beyond that end or within `tolerance` of the end
// point. Otherwise it is added unless an equivalent one is present.
Error IsectProjPoint_Append_If_InteriorAndUnique(IsectProjPoint const* point, double tolerance,
                                                 Array<IsectProjPoint>* list)
{
  // A null downcast, when the second end names no curve, skips the end tests, and the point goes
  // straight to the uniqueness test.
  Curve const* const curve = Curve::Downcast(point->end2.entity);
  if (curve)
  {
    Interval limits = Interval::Invalid();
    curve->Inquire_Limits(limits);
    double const lo = limits.Min(), hi = limits.Max();
    // With limits [0, 5] the bands are 0.5 wide: t = 0.3 is compared with the start point, t = 4.7
    // with the end point, and t = 2 with neither. A crossing in the middle is therefore kept even
    // where the curve passes through one of its own end points in space.
    double const w = (hi - lo) / 10.0;
    double const t = point->end2.s[0];
    Vector3D end(0.0, 0.0, 0.0);
    if (t < lo + w)
    {
      if (t <= lo)
        return Error::No_errors;
      // Parameter distance says little about length, so a t strictly inside the band is judged by
      // the 3-D distance to the end point.
      curve->Evaluate(lo, end);
      if (point->end2.P.Distance(end) <= tolerance)
        return Error::No_errors;
    }
    if (t > hi - w)
    {
      if (t >= hi)
        return Error::No_errors;
      curve->Evaluate(hi, end);
      if (point->end2.P.Distance(end) <= tolerance)
        return Error::No_errors;
    }
  }
  return point->Append_If_Unique(tolerance, list);
}

// The two-line detail of an accuracy finding: degree, location, deviation and tolerance.
CharString Accuracy_Detail(int degree, IsectProjPoint const& worst, double deviation, double tolerance)
{
  return CharString::Sprintf("\tDegree = %d\n\tLocation = %s\n\tDeviation from Surface\t= %f\n\tTolerance\t\t= %f\n",
                             degree, worst.end2.P.ToCharString(CharString::Format_Default, 0).ConstData(),
                             deviation, tolerance);
}

bool Box_Inside(IntervalVector2D const& box, IntervalVector2D const& limits)
{
  // Both directions must be contained; sticking out in U or V alone makes the result false.
  return limits.U().ContainsInterval(box.U()) && limits.V().ContainsInterval(box.V());
}

// The parameter-space image against the surface's box: 0 when it lies inside or its
// samples lie within 100 LargeSamePoint_ in 3-D of the surface's domain; 2051 with its
// message otherwise; errors of the queries are returned.
Error Check_PSpaceExtent(PSpaceCurve const& curve, Surface const* surface)
{
  IntervalVector2D limits = IntervalVector2D::Invalid(), box = IntervalVector2D::Invalid();
  Error error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  error = curve.Inquire_PSpaceExtentBox(surface, box);
  if (error != Error::No_errors)
    return error;
  // The box test is the cheap one and settles the usual case. A box that sticks out is not yet a
  // finding: the overshoot is then measured in 3-D.
  if (Box_Inside(box, limits))
    return Error::No_errors;
  IntervalVector2D samples = IntervalVector2D::Invalid();
  double deviation = 0.0;
  error = curve.Compute_AccuratePSpaceExtentBox(samples, &deviation);
  // One return serves two cases: a failed measure passes its error on, and a small enough
  // deviation returns the No_errors that `error` then holds.
  if (error != Error::No_errors || deviation <= 100.0 * Tolerance::LargeSamePoint_)
    return error;
  CharString message = CharString::Sprintf("PSpaceCurve::Check_Integrity:  %s extends outside 3-D domain of %s by %g!\n",
                                           curve.Inquire_Description(), surface->Inquire_Description(), deviation);
  message.Append(CharString::Sprintf("\t%s limits = %s\n", surface->Inquire_Description(),
                                     limits.ToCharString(CharString::Format_Default, 0).ConstData()));
  message.Append(CharString::Sprintf("\t%s 2-D extents = %s\n", curve.Inquire_Description(),
                                     box.ToCharString(CharString::Format_Default, 0).ConstData()));
  ErrorLogger::LogError(message);
  return Error::Parameter_outofrange;
}

// The built cache's deviation from the curve against its actual tolerance E (at least
// SamePoint_): above 2 E an error and 2089 (true: the check ends); above E a warning; an
// actual tolerance above the requested one a warning. `result` gets the measure's error
// (0 when no cache was built).
bool Check_Accuracy(PSpaceCurve const& curve, int degree, Error* result)
{
  IsectProjPoint worst;
  *result = curve.Compute_Accuracy(worst);
  // Compute_Accuracy invalidates `worst` first, so a null first entity means that nothing was
  // measured. `*result` then still tells a missing cache (No_errors) from a build that left no
  // curve (its error).
  if (!worst.end1.entity)
    return false;
  double const requested = curve.Inquire_Tolerance();
  double actual = 0.0;
  // This query could build the cache, but a measured `worst` proves that the record already
  // exists, so no fit is started here.
  curve.Inquire_ActualTolerance(&actual);
  // The exact curve of a plane is recorded with tolerance 0. The lower bound keeps rounding noise
  // from being reported there and keeps the ratio d / E finite.
  double const E = std::max(actual, Tolerance::SamePoint_);
  double const d = worst.distance;
  // With E = 0.01, a deviation of 0.025 is an error logged as 2.50x, 0.015 is a warning logged as
  // 1.50x, and 0.01 passes silently.
  if (d > 2.0 * E)
  {
    CharString message = CharString::Sprintf(
      "INTERNAL ERROR:  PSpaceCurve::Check_Integrity:  Computed accuracy out of tol (%5.2fx)\n", d / E);
    message.Append(Accuracy_Detail(degree, worst, d, E));
    ErrorLogger::LogError(message);
    *result = Error::Invalid_specification;
    return true;
  }
  if (d > E)
  {
    CharString message = CharString::Sprintf(
      "INTERNAL WARNING:  PSpaceCurve::Check_Integrity:  Computed accuracy out of tol (%5.2fx)\n", d / E);
    message.Append(Accuracy_Detail(degree, worst, d, E));
    ErrorLogger::LogWarning(message);
  }
  // This happens after the fitting ladder had to coarsen, or after Fill_CachedCurve was given a
  // larger tolerance. It is only a warning, and the check goes on.
  if (actual > requested)
    ErrorLogger::LogWarning(CharString::Sprintf(
      "PSpaceCurve::Check_Integrity:  Requested tolerance = %f, actual tolerance = %f\n", requested, actual));
  return false;
}

} // namespace

// ---- The cache record -----------------------------------------------------------------

PSpaceCurve::CachedCurveData PSpaceCurve::Compute_CachedCurveData(PSpaceCurve const* curve)
{
  // The record is returned in every case, with the curve, the tolerance and the error filled
  // independently. A reader must test the curve pointer as well as the error, because either can
  // signal failure without the other.
  CachedCurveData data;
  Surface const* const surface = curve->surface_.Get();
  if (surface && surface->Is_InClassID(Plane::Static_ClassID()))
  {
    // A plane maps parameters affinely: its 3-D curve is exact.
    BSplineCurve* exact = nullptr;
    // Tolerance 0 marks the curve as exact; the requested tolerance plays no part on this path.
    data.actualTolerance_ = 0.0;
    data.error_ = static_cast<Plane const*>(surface)->PSpaceCurve_Create_BSplineCurve(curve, &exact);
    if (exact)
      data.cachedCurve_ = exact;
    return data;
  }

  double const t0 = curve->Inquire_Tolerance();
  BSplineCurve const* const pspace = curve->pspaceBSplineCurve_.Get();
  // The fit is at least cubic and follows the parameter curve when that is higher: degree 2 gives
  // 3, degree 5 gives 5. Without a parameter curve it is 3.
  int const degree = std::max(3, pspace ? pspace->bsplineData.degree[0] : 0);
  BSplineCurve* fitted = nullptr;
  double tolerance = t0;
  // The recorded tolerance is set before each try, so it names the last one attempted, whether or
  // not that try gave a curve.
  data.actualTolerance_ = tolerance;
  data.error_ = curve->Create_BSplineApproximation(nullptr, tolerance, degree, false, &fitted);
  if (!fitted)
  {
    // Coarser tolerances until a fit is made or the ladder ends.
    do
    {
      // For a requested 0.001 the retries run at 0.002, 0.004 and so on. After 0.064 the loop
      // continues, since that is below 0.1; after 0.128 it stops. That makes at most seven retries
      // after the first try.
      tolerance *= 2.0;
      data.actualTolerance_ = tolerance;
      // Each try overwrites the error, so a later success does not carry the failure of a finer
      // tolerance.
      data.error_ = curve->Create_BSplineApproximation(nullptr, tolerance, degree, false, &fitted);
    } while (!fitted && tolerance < Ladder_Limit * t0);
    if (fitted)
      ErrorLogger::LogInfo(CharString::Sprintf(
        "PSpaceCurve::Compute_CachedCurveData:  Failed w/ tol = %f, succeeded w/ tol = %f\n", t0, tolerance));
  }
  if (!fitted)
  {
    // A try can end with neither a curve nor an error. Nothing is logged then, and the null curve
    // in the record is the only sign.
    if (data.error_ != Error::No_errors)
      ErrorLogger::LogError(
        CharString::Sprintf("PSpaceCurve::Compute_CachedCurveData:  Error (%s) computing cache for %s\n",
                            data.error_.ToCharString().ConstData(), curve->Inquire_Description()));
    return data;
  }
  // A failed basis change does not discard the fit: the record then holds both a curve and an
  // error.
  Error const converted = fitted->Use_BezierBasis();
  if (converted != Error::No_errors)
    data.error_ = converted;
  data.cachedCurve_ = fitted;
  return data;
}

// Installs a supplied curve as the cache in place of a computed one, with `tolerance` recorded as
// its actual tolerance. The curve must not be null. It is kept by the record and may be altered,
// so the caller hands it over.
Error PSpaceCurve::Fill_CachedCurve(Curve const* curve, double tolerance)
{
  // Since the curve is rewritten and kept here, one that is already bound elsewhere is refused
  // before anything changes.
  if (curve->Inquire_Bound())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  PSpaceCurve::Fill_CachedCurve:  Cached Curve (%s) is bound!\n", curve->Inquire_Description()));
    return Error::Weakly_bound;
  }
  Interval own = Interval::Invalid(), given = Interval::Invalid();
  Inquire_Limits(own);
  curve->Inquire_Limits(given);
  // Differing limits are only reported; the curve is installed all the same.
  if (own != given)
  {
    ErrorLogger::LogWarning(CharString::Sprintf("PSpaceCurve::Fill_CachedCurve:  Inconsistent limits on %s cached %s\n",
                                                "supplied", curve->Inquire_Description()));
    ErrorLogger::LogWarning(CharString::Sprintf(
      "       :  PSpaceCurve limits = %s\n       :  Cached Curve limits = %s\n",
      own.ToCharString(CharString::Format_FullPrecision, 0).ConstData(),
      given.ToCharString(CharString::Format_FullPrecision, 0).ConstData()));
  }
  // The const in the signature does not hold for a B-spline: its basis is converted in place.
  // Curves of other types are installed as they are.
  Curve* const installed = const_cast<Curve*>(curve);
  if (BSplineCurve* bspline = BSplineCurve::Downcast(installed))
  {
    // The conversion comes before the old record is dropped, so a failure here leaves the previous
    // cache in place.
    Error const converted = bspline->Use_BezierBasis();
    if (converted != Error::No_errors)
      return converted;
  }
  // The temporary record binds the curve while the previous record and its curve go.
  CachedCurveData filled;
  filled.cachedCurve_ = installed;
  filled.actualTolerance_ = tolerance;
  filled.error_ = Error::No_errors;
  cachedCurveData_.Reset();
  cachedCurveData_.Assign_Value(filled);
  // A supplied curve stands for this one without an event: what was measured on the
  // previous cache is out of date.
  Event::Advance_Generation();
  return Error::No_errors;
}

// Drops the record without telling dependents; callers that change the shape broadcast a
// ChangeEvent themselves. The next query through Value(this) builds a new record, while
// Compute_Accuracy finds none.
Error PSpaceCurve::Flush_CachedCurve()
{
  cachedCurveData_.Reset();
  return Error::No_errors;
}

// Builds the record on first use, so a call can cost a whole fitting ladder. The curve may be
// null, or non-null together with an error. It belongs to the record, so the pointer should not be
// kept across a flush or a fill.
Error PSpaceCurve::Inquire_CachedCurve(Curve const** curve, double* tolerance) const
{
  CachedCurveData const* const data = cachedCurveData_.Value(this);
  *curve = data->cachedCurve_.Get();
  if (tolerance)
    *tolerance = data->actualTolerance_;
  return data->error_;
}

// Not a plain getter: the tolerance reached is known only after the fit, so this too builds a
// missing record.
Error PSpaceCurve::Inquire_ActualTolerance(double* tolerance) const
{
  CachedCurveData const* const data = cachedCurveData_.Value(this);
  if (tolerance)
    *tolerance = data->actualTolerance_;
  return data->error_;
}

// ---- Tolerances and events ------------------------------------------------------------

double PSpaceCurve::Inquire_Tolerance() const
{
  // A stored 0 means that no tolerance was set and the default applies.
  return tolerance_ == 0.0 ? Tolerance::DefaultCurveFit_ : tolerance_;
}

Error PSpaceCurve::Assign_Tolerance(double tolerance)
{
  // The comparison uses the stored value, not the effective one. Setting the default explicitly on
  // a curve that stores 0 still flushes and broadcasts.
  if (tolerance == tolerance_)
    return Error::No_errors;
  tolerance_ = tolerance;
  // The flush precedes the broadcast, so a listener that queries the cache while handling the
  // event gets one made with the new tolerance.
  Flush_CachedCurve();
  return ChangeEvent(this).Broadcast();
}

Error PSpaceCurve::Handle_ChangeEvent(ChangeEvent const* event)
{
  Entity const* const changed = event->Inquire_Entity();
  // The null test matters: without it an event with no entity would match a curve that has no
  // parameter curve.
  if (changed && changed == pspaceBSplineCurve_.Get())
  {
    // The cached 3-D curve was derived from the old parameter curve and must go before dependents
    // are told.
    Flush_CachedCurve();
    return ChangeEvent(this).Broadcast();
  }
  return SurfaceCurve::Handle_ChangeEvent(event);
}

// ---- Queries on the cache -------------------------------------------------------------

bool PSpaceCurve::Inquire_Periodic(Interval* period) const
{
  if (period)
    *period = Interval::Invalid();
  Curve const* cached = nullptr;
  double tolerance = 0.0;
  // Periodicity is read from the 3-D cache, so asking can build it. A failed build, or a curve
  // stored with an error, counts as not periodic.
  if (Inquire_CachedCurve(&cached, &tolerance) != Error::No_errors || !cached || !cached->Inquire_Periodic(nullptr))
    return false;
  // The period is this curve's own range, which can differ from that of a supplied cache, since
  // Fill_CachedCurve accepts differing limits.
  if (period)
    Inquire_Limits(*period);
  return true;
}

Error PSpaceCurve::Compute_Accuracy(IsectProjPoint& worst) const
{
  worst.Invalidate();
  // Inquire_Value looks at the record without building it, unlike Value(this). Measuring accuracy
  // thus never starts a fit, and an absent cache is no error.
  CachedCurveData const* const data = cachedCurveData_.Inquire_Value();
  if (!data)
    return Error::No_errors;
  Curve const* const cached = data->cachedCurve_.Get();
  if (!cached)
    return data->error_;
  return cached->Compute_CurveEquiparameterMaximumDistance(nullptr, this, nullptr, false, 0.0, nullptr, &worst);
}

// Walks ten evenly spaced samples, uniting their parameter points into `box` and taking the
// largest 3-D overshoot past the surface's limits as `deviation`. An excursion between two samples
// goes unseen.
Error PSpaceCurve::Compute_AccuratePSpaceExtentBox(IntervalVector2D& box, double* deviation) const
{
  box = IntervalVector2D::Invalid();
  if (deviation)
    *deviation = 0.0;
  Surface const* const surface = surface_.Get();
  if (!surface)
    return Error::Invalid_entity;
  IntervalVector2D limits = IntervalVector2D::Invalid();
  surface->Inquire_Limits(limits);
  Vector2D const centre = limits.Midpoint();
  Interval range = Interval::Invalid();
  Inquire_Limits(range);

  // Periodicity is asked once, at the first sample outside the limits; a curve that stays inside
  // never needs it.
  bool asked = false;
  bool periodic[2] = {false, false};
  IntervalVector2D periods = IntervalVector2D::Invalid();
  double worst = 0.0;
  for (int i = 0; i <= 9; ++i)
  {
    double const f = i / 9.0;
    // This form reaches both ends exactly: at i = 9, f is 1 and t is range.Max().
    double const t = (1.0 - f) * range.Min() + f * range.Max();
    Vector2D uv(0.0, 0.0);
    Evaluate_SurfaceParameter(surface, t, uv);
    // The first sample replaces the invalid start box; only later ones are united with it.
    if (i == 0)
      box = IntervalVector2D(uv);
    else
      box.Unite(uv);
    if (limits.U().ContainsValue(uv.U()) && limits.V().ContainsValue(uv.V()))
      continue;
    if (!asked)
    {
      asked = true;
      periodic[0] = surface->Inquire_Periodic(Surface::iU, &periods.U());
      periodic[1] = surface->Inquire_Periodic(Surface::iV, &periods.V());
    }
    // On a periodic surface a sample may lie a whole period away and still be in the domain. With
    // limits [0, 1] and period 1, u = 1.2 becomes 0.2 and adds no deviation. `box` keeps the
    // unshifted 1.2.
    Vector2D outside = uv;
    if (periodic[0] || periodic[1])
      PeriodicGeometry::Compute_ClosestPeriodicSurfaceParameter(periods, periodic[0], periodic[1], centre, uv,
                                                                outside);
    // Clamping gives the nearest parameter point in the limits: on [0, 1] x [0, 1], (1.3, 0.4)
    // becomes (1.0, 0.4). The 3-D distance between the two surface points turns the overshoot into
    // a length that can be held against a length tolerance.
    Vector2D const clamped(std::min(std::max(outside.U(), limits.U().Min()), limits.U().Max()),
                           std::min(std::max(outside.V(), limits.V().Min()), limits.V().Max()));
    Vector3D a(0.0, 0.0, 0.0), b(0.0, 0.0, 0.0);
    surface->Evaluate(outside, a);
    surface->Evaluate(clamped, b);
    worst = std::max(worst, a.Distance(b));
  }
  if (deviation)
    *deviation = worst;
  return Error::No_errors;
}

// ---- Discontinuities ------------------------------------------------------------------

Error PSpaceCurve::Inquire_SurfaceDiscontinuities(double tolerance, Array<double>& parameters) const
{
  // Cleared before the early returns, so a surface that is not a B-spline, or one without breaks,
  // yields an empty list and No_errors.
  parameters.Clear();
  Surface const* const surface = surface_.Get();
  BSplineSurface const* const patch = BSplineSurface::Downcast(surface);
  BSplineCurve const* const pspace = pspaceBSplineCurve_.Get();
  if (!patch || !pspace)
    return Error::No_errors;
  Array<double> breaks[2];
  for (short dir = 0; dir < 2; ++dir)
    patch->bsplineData.Inquire_C1Discontinuities(dir, tolerance, &breaks[dir], nullptr, nullptr);
  if (breaks[0].Size() == 0 && breaks[1].Size() == 0)
    return Error::No_errors;

  Interval limits = Interval::Invalid();
  Inquire_Limits(limits);
  // The parameter distance of a B-spline surface under which two parameter points count
  // as the same: its larger limit width over the same-point ratio.
  IntervalVector2D box = IntervalVector2D::Invalid();
  surface->Inquire_Limits(box);
  double const pspaceTolerance = std::max(box.U().Width(), box.V().Width()) / Tolerance::SamePoint_Ratio_;
  Error result = Error::No_errors;
  Array<IsectProjPoint> crossings;
  for (short dir = 0; dir < 2; ++dir)
    for (int i = 0; i < breaks[dir].Size(); ++i)
    {
      // The parameter curve lies in a plane whose X is U and Y is V, so a break line is a plane in
      // that space: a U break at 0.5 becomes the plane x = 0.5.
      UnparameterizedPlane const line(dir == 0 ? Vector3D(1.0, 0.0, 0.0) : Vector3D(0.0, 1.0, 0.0), breaks[dir][i]);
      Array<IsectProjPoint> found;
      Error const met = dir == 0
                          ? BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&line, pspace, nullptr,
                                                                                    pspaceTolerance, &found)
                          : BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&line, pspace, nullptr, &found);
      // A failure on one break line does not stop the others. The last error is returned, along
      // with the crossings that were found.
      if (met != Error::No_errors)
        result = met;
      for (int k = 0; k < found.Size(); ++k)
      {
        double const t = found[k].end2.s[0];
        // The intersection runs on the whole B-spline, so hits outside this curve's limits are
        // dropped.
        if (!limits.ContainsValue(t))
          continue;
        IsectProjPoint candidate = found[k];
        // The hit refers to the parameter curve. It is moved onto this curve with 3-D points,
        // because the end and uniqueness tests below use SamePoint_, a 3-D distance.
        candidate.end2.entity = this;
        Evaluate(t, candidate.end2.P);
        candidate.end1.P = candidate.end2.P;
        candidate.distance = 0.0;
        Error const added = IsectProjPoint_Append_If_InteriorAndUnique(&candidate, Tolerance::SamePoint_, &crossings);
        if (added != Error::No_errors)
          result = added;
      }
    }
  // Hits were gathered from all U lines first and then all V lines, so they need sorting before
  // their parameters are handed out.
  IsectProjPoint::Array_Sort(crossings, true);
  for (int k = 0; k < crossings.Size(); ++k)
    parameters.Append(crossings[k].end2.s[0]);
  return result;
}

void PSpaceCurve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* kinds) const
{
  parameters.Clear();
  if (kinds)
    kinds->Clear();
  int endKind = 0;
  // The kind given to both ends is -1 for an open curve, 0 for a closed one and 1 for a closed
  // periodic one. The qualified calls bypass the overrides, so PSpaceCurve::Inquire_Periodic and
  // its cache build are not entered directly.
  if (kinds)
    endKind = !Curve::Inquire_Closed() ? -1 : (Curve::Inquire_Periodic(nullptr) ? 1 : 0);
  BSplineCurve const* const pspace = pspaceBSplineCurve_.Get();
  if (!pspace)
    return;
  Array<int> ownKinds;
  pspace->Inquire_Discontinuities(parameters, &ownKinds);
  int const count = parameters.Size();
  if (kinds)
  {
    *kinds = ownKinds;
    // The end kinds describe the 3-D curve, so they replace those of the parameter curve, which
    // need not close where the 3-D curve does.
    if (count > 0)
    {
      (*kinds)[0] = endKind;
      (*kinds)[count - 1] = endKind;
    }
  }

  Array<double> crossings;
  Inquire_SurfaceDiscontinuities(0.0, crossings);
  if (crossings.Size() == 0)
    return;
  // Not null here: crossings are found only on a B-spline surface.
  Surface const* const surface = surface_.Get();
  ErrorLogger::LogInfo(CharString::Sprintf(
    "PSpaceCurve::Inquire_Discontinuities:  %s has %d discontinuities, crosses %d C1 discontinuities in %s!!\n",
    Inquire_Description(), count, crossings.Size(), surface->Inquire_Description()));

  // One record per break, its kind carried in the second end's parameter.
  Array<IsectProjPoint> merged;
  // The 3-D point is filled in because duplicates are removed by distance. A break of the curve
  // that falls on a surface break is then listed once.
  auto add = [&](double t, double kind, double distance) {
    IsectProjPoint record;
    record.end1.entity = this;
    record.end1.s[0] = t;
    Evaluate(t, record.end1.P);
    record.end2.s[0] = kind;
    record.distance = distance;
    merged.Append(record);
  };
  for (int i = 0; i < count; ++i)
    add(parameters[i], kinds && (i == 0 || i == count - 1) ? endKind : 0.0, 0.0);
  for (int i = 0; i < crossings.Size(); ++i)
    add(crossings[i], 0.0, Tolerance::SamePoint_);
  IsectProjPoint::Array_RemoveDuplicates(merged, false, Tolerance::SamePoint_);

  parameters.Clear();
  if (kinds)
    kinds->Clear();
  for (int i = 0; i < merged.Size(); ++i)
  {
    parameters.Append(merged[i].end1.s[0]);
    // Adding 0.5 and taking the floor rounds negative kinds correctly too: -1 gives floor(-0.5) =
    // -1, where a cast of -0.5 would give 0.
    if (kinds)
      kinds->Append(static_cast<int>(std::floor(merged[i].end2.s[0] + 0.5)));
  }
  ErrorLogger::LogInfo(CharString::Sprintf("PSpaceCurve::Inquire_Discontinuities:  %s now has %d total discontinuities!!\n",
                                           Inquire_Description(), parameters.Size()));
}

// ---- Integrity ------------------------------------------------------------------------

Error PSpaceCurve::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is only emptied; findings go to the log and the return value.
  if (errors)
    errors->Clear();
  BSplineCurve const* const pspace = pspaceBSplineCurve_.Get();
  if (!pspace || !pspace->parameterSpace)
  {
    ErrorLogger::LogError("PSpaceCurve::Check_Integrity:  Support curve not a parameter space BSplineCurve!\n");
    return Error::Pspace_bspline_not_2d;
  }
  BSpline const& data = pspace->bsplineData;
  // A rational curve stores its weight as an extra coordinate, so a 2-D curve has two coordinates
  // when plain and three when rational. Three without weights would be a space curve.
  if (!((data.numCoordinates == 2 && !data.rational) || (data.numCoordinates == 3 && data.rational)))
  {
    ErrorLogger::LogError("PSpaceCurve::Check_Integrity:  Parameter space BSplineCurve is not 2-D!\n");
    return Error::Pspace_bspline_not_2d;
  }
  Surface const* const surface = surface_.Get();
  if (!surface)
    return Error::Invalid_entity;
  // The link must hold both ways: the curve names its surface, and the surface must list the
  // curve.
  if (!Surface_ListsCurve(surface_, this))
  {
    ErrorLogger::LogError("INTERNAL ERROR:  PSpaceCurve::Check_Integrity:  Surface does not point to this PSpaceCurve!\n");
    return Error::Invalid_entity;
  }

  Error const extent = Check_PSpaceExtent(*this, surface);
  if (extent != Error::No_errors)
    return extent;
  Error result = Error::No_errors;
  // Accuracy is checked only if a cache already exists. When the check does not end here, `result`
  // may still hold an error of the measure, and the parameter curve is checked next.
  if (Check_Accuracy(*this, data.degree[0], &result))
    return result;

  Error const own = pspace->Check_Integrity(0, nullptr);
  // A C1 break in the parameter curve is allowed and only warned about, leaving `result` as it
  // was. Another error replaces what the accuracy check left there.
  if (own == Error::Curve_not_c1)
    ErrorLogger::LogWarning(CharString::Sprintf("PSpaceCurve::Check_Integrity:  %s (deg = %d) contains C1 discontinuities\n",
                                                pspace->Inquire_Description(), data.degree[0]));
  else if (own != Error::No_errors)
    result = own;
  return result;
}

} // namespace RQ
