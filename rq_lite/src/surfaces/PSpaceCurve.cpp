// PSpaceCurve: creation, the references to the surface and the 2-D B-spline, evaluation
// with the periodic wrap, the surface-side operations, the edits that carry the cache
// along (split, relimit, reverse, shifts and transforms), copying and the record. The
// cache itself and the checks live in PSpaceCurve_Cache.cpp.
#include "rq/surfaces/PSpaceCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveExtender.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Line.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/EntityTransformer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

RQ_DEFINE_CLASSID(PSpaceCurve, SurfaceCurve)

namespace
{

using CacheSlot = LazyPointer<PSpaceCurve::CachedCurveData, PSpaceCurve, &PSpaceCurve::Compute_CachedCurveData>;

// Keeps the cache of a curve across an edit of its own 2-D B-spline: the B-spline's event
// reaches the curve as a change of its support, which flushes the cache, but an edit the
// curve makes itself carries the cache along. The copy binds the cached curve meanwhile.
class CacheKeeper
{
public:
  explicit CacheKeeper(CacheSlot& slot) : slot_(slot)
  {
    if (PSpaceCurve::CachedCurveData const* const data = slot.Inquire_Value())
      kept_ = std::make_unique<PSpaceCurve::CachedCurveData>(*data);
  }
  // Puts the kept record back when the edit flushed it.
  void Restore()
  {
    if (kept_ && !slot_.Inquire_Value())
      slot_.Assign_Value(*kept_);
    kept_.reset();
  }
  ~CacheKeeper() { Restore(); }

private:
  CacheSlot& slot_;
  std::unique_ptr<PSpaceCurve::CachedCurveData> kept_;
};

// The B-spline curve held by a cache record, null when the record holds none or another
// kind of curve.
BSplineCurve* CachedBSpline(PSpaceCurve::CachedCurveData const* data)
{
  return data ? BSplineCurve::Downcast(data->cachedCurve_.Get()) : nullptr;
}

// The B-spline's own parameter interval.
Interval BSplinePrimaryInterval(BSplineCurve const* bspline)
{
  Interval limits = Interval::Invalid();
  bspline->bsplineData.BSpline_Inquire_Limits(&limits);
  return limits;
}

// The (u, v) of a 2-D B-spline point.
Vector2D ParameterPoint(Vector3D const& point)
{
  return Vector2D(point.X(), point.Y());
}

} // namespace

PSpaceCurve::PSpaceCurve() : surface_(this), pspaceBSplineCurve_(this) {}

PSpaceCurve::~PSpaceCurve() = default;

Error PSpaceCurve::Create(BSplineCurve const* pspaceCurve, Surface const* surface, PSpaceCurve** curve)
{
  *curve = nullptr;
  if (!pspaceCurve || !pspaceCurve->parameterSpace)
  {
    ErrorLogger::LogError("PSpaceCurve::Create:  Support curve not a parameter space BSplineCurve!\n");
    return Error::Pspace_bspline_not_2d;
  }
  PSpaceCurve* const made = new PSpaceCurve; // entities leave through Delete
  // Both are referenced, not copied: the edits of this curve change the B-spline in place.
  made->surface_ = const_cast<Surface*>(surface);
  made->pspaceBSplineCurve_ = const_cast<BSplineCurve*>(pspaceCurve);
  *curve = made;
  return Error::No_errors;
}

namespace
{

// The exact B-spline form of the line through `point` along `direction` over [0, 1]; the
// line is deleted again.
Error Create_LineBSpline(Vector3D const& point, Vector3D const& direction, BSplineCurve** result)
{
  *result = nullptr;
  Line* line = nullptr;
  Error error = Line::Create(point, direction, Interval(0.0, 1.0), &line);
  if (error != Error::No_errors)
    return error;
  // The line's exact form is made by the B-spline layer, which may not have been asked
  // for anything yet.
  BSplineServices::Install();
  bool reparameterized = false;
  double deviation = 0.0;
  error = line->Create_BSpline(nullptr, 0.0, result, &reparameterized, &deviation);
  line->Delete();
  if (error != Error::No_errors && *result)
  {
    (*result)->Delete();
    *result = nullptr;
  }
  return error;
}

// Whether the surface maps the parameter segment uv0 -> uv1 (over [0, 1]) onto the chord
// p0 -> p1 at equal parameters, to the same-point tolerance: a plane does everywhere, a
// cylinder or a cone along a ruling. Sampled at the middles of sixteen equal steps; a
// failed evaluation counts as bent.
bool Maps_OntoChord(Surface const* surface, Vector2D const& uv0, Vector2D const& uv1, Vector3D const& p0,
                    Vector3D const& p1)
{
  constexpr int Steps = 16;
  for (int k = 0; k < Steps; ++k)
  {
    double const t = (k + 0.5) / Steps;
    Vector3D onSurface;
    if (surface->Evaluate(Vector2D(uv0.U() + t * (uv1.U() - uv0.U()), uv0.V() + t * (uv1.V() - uv0.V())),
                          onSurface) != Error::No_errors)
      return false;
    Vector3D onChord = p1;
    onChord -= p0;
    onChord *= t;
    onChord += p0;
    if (onSurface.Distance(onChord) > Tolerance::SamePoint_)
      return false;
  }
  return true;
}

} // namespace

Error PSpaceCurve::Create_Linear(Surface const* surface, Vector2D const& uv0, Vector2D const& uv1,
                                 PSpaceCurve** curve)
{
  *curve = nullptr;
  // The chord needs the surface's points.
  if (!surface)
    return Error::Invalid_entity;
  BSplineCurve* pspace = nullptr;
  Error error = Create_LineBSpline(Vector3D(uv0.U(), uv0.V(), 0.0),
                                   Vector3D(uv1.U() - uv0.U(), uv1.V() - uv0.V(), 0.0), &pspace);
  if (error != Error::No_errors)
    return error;
  error = pspace->Make_ParameterSpaceBSpline();
  if (error == Error::No_errors)
    error = Create(pspace, surface, curve);
  if (error != Error::No_errors)
  {
    pspace->Delete();
    return error;
  }
  Vector3D p0, p1;
  error = surface->Evaluate(uv0, p0);
  if (error == Error::No_errors)
    error = surface->Evaluate(uv1, p1);
  if (error != Error::No_errors)
    return error;
  // Elsewhere the chord is not the curve: the cache is left to the fit.
  if (!Maps_OntoChord(surface, uv0, uv1, p0, p1))
    return Error::No_errors;
  BSplineCurve* chord = nullptr;
  Vector3D direction = p1;
  direction -= p0;
  error = Create_LineBSpline(p0, direction, &chord);
  if (error != Error::No_errors)
    return error;
  return (*curve)->Fill_CachedCurve(chord, 0.0);
}

// --- Evaluation ---------------------------------------------------------------------

namespace
{

// The wrap of a parameter outside the B-spline's interval on a curve that wraps
// periodically on its surface: the parameter moved into the interval and the number of
// intervals it was moved by (negative below the start). False, t untouched, when t lies
// inside or the curve does not wrap; `shift` (may be null) receives the wrap shift.
bool Wrap_Parameter(PSpaceCurve const* curve, Surface const* surface, BSplineCurve const* bspline,
                    double& t, int* count, Vector2D* shift)
{
  Interval const limits = BSplinePrimaryInterval(bspline);
  if (t >= limits.Min() && t <= limits.Max())
    return false;
  if (!curve->Inquire_WrappedPeriodic(surface, shift))
    return false;
  double const length = limits.Max() - limits.Min();
  if (count)
    *count = length > 0.0 ? static_cast<int>(std::floor((t - limits.Min()) / length)) : 0;
  t = PeriodicGeometry::Compute_WrappedPeriodicParameter(limits, t);
  return true;
}

} // namespace

Error PSpaceCurve::Evaluate(double t, Vector3D& point) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Surface const* const surface = surface_.Get();
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!surface || !bspline)
    return Error::Invalid_entity;
  Wrap_Parameter(this, surface, bspline, t, nullptr, nullptr);
  Vector3D uv;
  bspline->Evaluate(t, uv);
  return surface->Evaluate(ParameterPoint(uv), point);
}

Error PSpaceCurve::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Surface const* const surface = surface_.Get();
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!surface || !bspline)
    return Error::Invalid_entity;
  Wrap_Parameter(this, surface, bspline, t, nullptr, nullptr);
  Vector3D uv, duv;
  bspline->Evaluate_Derivative(t, uv, duv);
  Vector3D Su, Sv;
  Error const error = surface->Evaluate_Partials(ParameterPoint(uv), point, Su, Sv);
  if (error != Error::No_errors)
  {
    first = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(ParameterPoint(duv), Su, Sv, first);
  return Error::No_errors;
}

Error PSpaceCurve::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                                          Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* cached = nullptr;
  double tolerance = 0.0;
  Error error = Inquire_CachedCurve(&cached, &tolerance);
  if (error == Error::No_errors && !cached)
    error = Error::Invalid_entity;
  if (error != Error::No_errors)
  {
    point = first = second = Vector3D(0.0, 0.0, 0.0);
    return error;
  }
  if (Surface const* const surface = surface_.Get())
    if (BSplineCurve const* const bspline = pspaceBSplineCurve_.Get())
      Wrap_Parameter(this, surface, bspline, t, nullptr, nullptr);
  return cached->Evaluate_2ndDerivative(t, point, first, second);
}

Error PSpaceCurve::Inquire_Limits(Interval& limits) const
{
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
  {
    limits = Interval::Invalid();
    return Error::Invalid_entity;
  }
  return bspline->Inquire_Limits(limits);
}

Error PSpaceCurve::Evaluate_Normal(Surface const* surface, double t, Vector3D& point,
                                   Vector3D& derivative, Vector3D& normal) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!surface || !bspline)
    return Error::Invalid_entity;
  Wrap_Parameter(this, surface, bspline, t, nullptr, nullptr);
  Vector3D uv, duv;
  bspline->Evaluate_Derivative(t, uv, duv);
  Vector3D Su, Sv;
  // The normal's codes tell about the surface, not about this curve's point.
  surface->Evaluate_Normal(ParameterPoint(uv), point, Su, Sv, normal);
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(ParameterPoint(duv), Su, Sv, derivative);
  return Error::No_errors;
}

Error PSpaceCurve::Evaluate_SurfaceParameter(Surface const* surface, double t, Vector2D& uv) const
{
  Vector2D duv;
  return Evaluate_SurfaceParameterDerivative(surface, t, uv, duv);
}

Error PSpaceCurve::Evaluate_SurfaceParameterDerivative(Surface const* surface, double t, Vector2D& uv,
                                                       Vector2D& duv) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  int count = 0;
  Vector2D shift(0.0, 0.0);
  bool const wrapped = surface && Wrap_Parameter(this, surface, bspline, t, &count, &shift);
  Vector3D point, first;
  bspline->Evaluate_Derivative(t, point, first);
  uv = ParameterPoint(point);
  duv = ParameterPoint(first);
  // n wrap shifts for a parameter n intervals away, so that (u, v) follows the 3-D point.
  if (wrapped)
    uv = Vector2D(uv.U() + count * shift.U(), uv.V() + count * shift.V());
  return Error::No_errors;
}

// --- The surface side ---------------------------------------------------------------

bool PSpaceCurve::Inquire_OnSurface(Surface const* surface) const
{
  return surface == surface_.Get();
}

void PSpaceCurve::Inquire_Surfaces(EntityList<Surface>* surfaces) const
{
  surfaces->Clear();
  if (Surface* const surface = surface_.Get())
    surfaces->Append(surface);
}

BSplineCurve const* PSpaceCurve::Inquire_PSpaceBSplineCurve(Surface const* surface) const
{
  return Inquire_OnSurface(surface) ? pspaceBSplineCurve_.Get() : nullptr;
}

Error PSpaceCurve::Inquire_PSpaceExtentBox(Surface const* surface, IntervalVector2D& box) const
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve const* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  BSpline::ExtentBox const* const extent = bspline->bsplineData.Inquire_ExtentBoxPtr();
  box = IntervalVector2D((*extent)[0], (*extent)[1]);
  return Error::No_errors;
}

Error PSpaceCurve::Create_PSpaceCurve(Surface const* surface, Interval const* range, double,
                                      PSpaceCurve** curve, bool* reparameterized, double* accuracy) const
{
  *curve = nullptr;
  if (reparameterized)
    *reparameterized = false;
  if (accuracy)
    *accuracy = 0.0;
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  // Sharing keeps the (major) surface and copies the (minor) parameter-space B-spline.
  PSpaceCurve* const copy = Downcast(EntityCopier::Copy(this, true, false));
  if (!copy)
    return Error::Insufficient_memory;
  *curve = copy;
  return range ? copy->Relimit(*range) : Error::No_errors;
}

Error PSpaceCurve::Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift)
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  Vector2D wrap(0.0, 0.0);
  bool const wraps = Inquire_WrappedPeriodic(surface, &wrap);
  Error const translated = bspline->bsplineData.BSpline_Apply_Transform(
      TransformMatrix::Translation(Vector3D(shift.U(), shift.V(), 0.0)));
  Error remapped = Error::No_errors;
  if (wraps)
  {
    int const count = std::fabs(wrap.U()) > std::fabs(wrap.V())
                          ? static_cast<int>(std::floor(shift.U() / wrap.U() + 0.5))
                          : static_cast<int>(std::floor(shift.V() / wrap.V() + 0.5));
    Interval const limits = BSplinePrimaryInterval(bspline);
    double const move = count * (limits.Max() - limits.Min());
    Interval const moved(limits.Min() + move, limits.Max() + move);
    CacheKeeper keeper(cachedCurveData_);
    remapped = bspline->bsplineData.Remap_Knots(0, moved);
    keeper.Restore();
    if (cachedCurveData_.Inquire_Value())
    {
      // Whole periods do not move the curve in space; only its parameter moves.
      BSplineCurve* const cached = CachedBSpline(cachedCurveData_.Inquire_Value());
      if (!cached || cached->bsplineData.Remap_Knots(0, moved) != Error::No_errors)
        Flush_CachedCurve();
    }
  }
  Error const event = ChangeEvent(this, false).Broadcast();
  if (event != Error::No_errors)
    return event;
  return remapped != Error::No_errors ? remapped : translated;
}

// --- Edits --------------------------------------------------------------------------

Error PSpaceCurve::Split(double t, PSpaceCurve** second)
{
  *second = nullptr;
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  CacheKeeper keeper(cachedCurveData_);
  BSplineCurve* rest = nullptr;
  Error error = bspline->Split(t, &rest);
  keeper.Restore();
  if (error != Error::No_errors)
  {
    if (rest)
      rest->Delete();
    return error;
  }
  error = Create(rest, surface_.Get(), second);
  if (error != Error::No_errors)
  {
    rest->Delete();
    return error;
  }
  if (CachedCurveData const* const data = cachedCurveData_.Inquire_Value())
  {
    BSplineCurve* const cached = CachedBSpline(data);
    BSplineCurve* cachedRest = nullptr;
    if (cached && cached->Split(t, &cachedRest) == Error::No_errors && cachedRest)
      (*second)->Fill_CachedCurve(cachedRest, data->actualTolerance_);
    else
    {
      if (cachedRest)
        cachedRest->Delete();
      Flush_CachedCurve();
    }
  }
  return SplitEvent(this, *second).Broadcast();
}

Error PSpaceCurve::Relimit(Interval const& limits)
{
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  CacheKeeper keeper(cachedCurveData_);
  Error const error = bspline->Relimit(limits);
  keeper.Restore();
  if (error != Error::No_errors)
    return error;
  if (CachedCurveData const* const data = cachedCurveData_.Inquire_Value())
  {
    BSplineCurve* const cached = CachedBSpline(data);
    if (!cached || cached->Relimit(limits) != Error::No_errors)
      Flush_CachedCurve();
    else
    {
      // The two relimits may snap to different knots: the cache follows this curve.
      Interval own = Interval::Invalid(), kept = Interval::Invalid();
      Inquire_Limits(own);
      cached->Inquire_Limits(kept);
      if (!(own == kept))
        cached->bsplineData.Remap_Knots(0, own);
    }
  }
  return ChangeEvent(this, false).Broadcast();
}

Error PSpaceCurve::Reverse()
{
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  CacheKeeper keeper(cachedCurveData_);
  Error const error = bspline->Reverse();
  keeper.Restore();
  if (error != Error::No_errors)
    return error;
  if (CachedCurveData const* const data = cachedCurveData_.Inquire_Value())
  {
    BSplineCurve* const cached = CachedBSpline(data);
    if (!cached || cached->Reverse() != Error::No_errors)
      Flush_CachedCurve();
  }
  return ChangeEvent(this, false).Broadcast();
}

Error PSpaceCurve::Extend(Interval const& limits, bool extrapolate, bool* clamped)
{
  if (clamped)
    *clamped = false;
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  Error const error = BSplineCurveExtender::Extend(bspline, limits, extrapolate, clamped);
  if (error != Error::No_errors)
    return error;
  Flush_CachedCurve();
  return ChangeEvent(this, false).Broadcast();
}

Error PSpaceCurve::Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
                          bool* clamped)
{
  if (clamped)
    *clamped = false;
  return Curve::Extend(point, box, extrapolate, clamped);
}

Error PSpaceCurve::Apply_PSpaceTransform(TransformMatrix const& matrix)
{
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  Error const transformed = bspline->bsplineData.BSpline_Apply_Transform(matrix);
  Flush_CachedCurve();
  Error const event = ChangeEvent(this, false).Broadcast();
  return event != Error::No_errors ? event : transformed;
}

Error PSpaceCurve::Internal_PSpaceTransform(EntityTransformer*, Surface const* surface,
                                            TransformMatrix const& matrix)
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  BSplineCurve* const bspline = pspaceBSplineCurve_.Get();
  if (!bspline)
    return Error::Invalid_entity;
  // The 3-D curve does not move: the cache stays and nothing is announced.
  return bspline->bsplineData.BSpline_Apply_Transform(matrix);
}

namespace
{

// The mean length of the images of the three unit axes.
double Transform_MeanScale(TransformMatrix const& m)
{
  double const a = Vector3D(m[0], m[1], m[2]).Magnitude();
  double const b = Vector3D(m[4], m[5], m[6]).Magnitude();
  double const c = Vector3D(m[8], m[9], m[10]).Magnitude();
  return (a + b + c) / 3.0;
}

// A requested tolerance scaled by s, kept within [10 SP, 10 000 SP] unless it already lay
// beyond the end the scale moves it away from.
double Scale_Tolerance(double tolerance, double s)
{
  double const samePoint = Tolerance::SamePoint_;
  double low = 10.0 * samePoint;
  double high = 10000.0 * samePoint;
  if (s < 1.0)
    low = std::min(low, tolerance);
  if (s > 1.0)
    high = std::max(high, tolerance);
  double const scaled = tolerance * s;
  return scaled < low ? low : (scaled > high ? high : scaled);
}

} // namespace

Error PSpaceCurve::Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix)
{
  double const s = Transform_MeanScale(matrix);
  bool const scaled = std::fabs(s - 1.0) > Tolerance::Convergence;
  if (scaled)
  {
    if (tolerance_ > 0.0)
      tolerance_ = Scale_Tolerance(tolerance_, s);
    else
      Flush_CachedCurve(); // the default tolerance does not scale with the model
  }
  CachedCurveData const* const data = cachedCurveData_.Inquire_Value();
  if (!data)
    return Error::No_errors;
  Curve* const cached = data->cachedCurve_.Get();
  if (!cached || transformer->Internal_Transform(cached, matrix) != Error::No_errors)
  {
    Flush_CachedCurve();
    return Error::No_errors;
  }
  if (scaled)
  {
    CachedCurveData moved(*data);
    moved.actualTolerance_ *= s;
    cachedCurveData_.Assign_Value(moved);
  }
  return Error::No_errors;
}

// --- Copies -------------------------------------------------------------------------

PSpaceCurve& PSpaceCurve::operator=(PSpaceCurve const& other)
{
  Entity::operator=(other); // logs the assignment between different classes
  surface_ = other.surface_.Get();
  pspaceBSplineCurve_ = other.pspaceBSplineCurve_.Get();
  tolerance_ = other.tolerance_;
  if (&other != this)
  {
    if (CachedCurveData const* const data = other.cachedCurveData_.Inquire_Value())
      cachedCurveData_.Assign_Value(*data);
    else
      cachedCurveData_.Reset();
  }
  return *this;
}

PSpaceCurve* PSpaceCurve::Copy(bool share) const
{
  return static_cast<PSpaceCurve*>(Entity::Copy(share));
}

Entity* PSpaceCurve::Internal_Copy() const
{
  PSpaceCurve* const copy = new PSpaceCurve;
  *copy = *this;
  CachedCurveData const* const data = copy->cachedCurveData_.Inquire_Value();
  if (data && data->cachedCurve_.Get())
  {
    // The copy's cache gets a 3-D curve of its own.
    Curve* const duplicate = Curve::Downcast(EntityCopier::Copy(data->cachedCurve_.Get(), false, false));
    if (duplicate)
    {
      CachedCurveData own(*data);
      own.cachedCurve_ = duplicate;
      copy->cachedCurveData_.Assign_Value(own);
    }
    else
      copy->Flush_CachedCurve();
  }
  return copy;
}

// --- Support, references and the record ---------------------------------------------

char const* PSpaceCurve::Inquire_Description() const
{
  return "Parameter Space Curve";
}

Error PSpaceCurve::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = scanner->Scan_Parent(surface_.Get(), false, false);
  if (error != Error::No_errors)
    return error;
  return scanner->Scan_Parent(pspaceBSplineCurve_.Get(), false, false);
}

Error PSpaceCurve::Map_EntityReferences(UIDMapper const* mapper)
{
  // Failures (wrong class, unmapped UID) are recorded in the mapper for its caller.
  mapper->Map_ParentReference(&surface_);
  mapper->Map_ParentReference(&pspaceBSplineCurve_);
  // A B-spline of model space is of the field's class but no curve of a parameter space
  // (Create refuses it likewise). The reference stays: it binds the B-spline, which goes
  // with this curve.
  BSplineCurve const* const pspace = pspaceBSplineCurve_.Get();
  if (pspace && !pspace->parameterSpace)
  {
    mapper->Set_InvalidEntityMaps();
    if (!mapper->Inquire_Quiet())
      ErrorLogger::LogError(CharString::Sprintf(
        "PSpaceCurve::Map_EntityReferences:  Record #%llu (%s): field B-spline curve links to #%llu (%s)!\n",
        static_cast<unsigned long long>(mapper->ReverseMap_UID(UIDMapper::Entity_UID(this))), Inquire_Description(),
        static_cast<unsigned long long>(mapper->ReverseMap_UID(UIDMapper::Entity_UID(pspace))),
        pspace->Inquire_Description()));
  }
  return Error::No_errors;
}

Error PSpaceCurve::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(surface_.Get());
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(pspaceBSplineCurve_.Get());
  if (error == Error::No_errors)
    error = writer->WriteReal64(tolerance_);
  return error;
}

Error PSpaceCurve::Read_Native(NativeFileReader const* reader, Entity** entity)
{
  *entity = nullptr;
  PSpaceCurve* const curve = new PSpaceCurve;
  Error error = reader->ReadEntityUID(&curve->surface_);
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&curve->pspaceBSplineCurve_);
  double tolerance = 0.0;
  if (error == Error::No_errors)
    error = reader->ReadReal64(&tolerance);
  // A curve in the parameter space of no surface or of no B-spline is no curve at all.
  if (error == Error::No_errors && (!curve->surface_.Inquire_EntityUID() || !curve->pspaceBSplineCurve_.Inquire_EntityUID()))
  {
    ErrorLogger::LogError("PSpaceCurve::Read_Native:  Record names no surface or no B-spline curve!\n");
    error = Error::Parsing_error;
  }
  if (error != Error::No_errors)
  {
    curve->Delete();
    return error;
  }
  curve->tolerance_ = tolerance;
  *entity = curve;
  return Error::No_errors;
}

} // namespace RQ
