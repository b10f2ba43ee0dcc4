// BSplineSurfaceCacher: the lookup and building of a surface's cached Bezier-form
// B-spline, its replacement and removal, and the filters that carry limits, points and
// intersection curves between the form and the surface.
#include "rq/surfaces/BSplineSurfaceCacher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/CachedBezierForm.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/BSplineSurfaceCache.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/SurfaceProjectCurve.h"

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::IntersectionCurve;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// One build of a surface's form at a time per surface (CachedBezierForm.h).
RQ::FormBuildGate& BuildGate()
{
  static RQ::FormBuildGate gate;
  return gate;
}

// A B-spline surface that serves as its own form for the basis asked.
bool Is_OwnForm(BSplineSurface const* bspline, bool bezier)
{
  return bspline && (!bezier || bspline->bsplineData.bezierForm);
}

using Source = RQ::Surface;
using Cache = BSplineSurfaceCache;
using Store = RQ::CachedBezierForm<Source, RQ::BSplineSurface, Cache>;

} // namespace

Error BSplineSurfaceCacher::Inquire_CachedBSpline(Surface const* surface, double tolerance, bool bezier,
                                                  BSplineSurface const** bspline, bool* reparameterized,
                                                  double* error)
{
  *bspline = nullptr;
  *reparameterized = false;
  *error = 0.0;

  BSplineSurface const* self = BSplineSurface::Downcast(surface);
  if (Is_OwnForm(self, bezier))
  {
    *bspline = self;
    return Error::No_errors;
  }

  return Store::Lookup_OrBuild(
    BuildGate(), surface, tolerance, [](Cache const* cache) { return cache->Inquire_CachedSurface(); },
    [](Source const* from, BSplineSurface const* form, bool flag, double deviation) {
      return BSplineSurfaceCacher::Fill_CachedBSpline(from, form, flag, deviation);
    },
    bspline, reparameterized, error);
}

Error BSplineSurfaceCacher::Fill_CachedBSpline(Surface const* surface, BSplineSurface const* bspline,
                                               bool reparameterized, double error)
{
  if (bspline->Inquire_Bound())
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "INTERNAL ERROR:  BSplineSurfaceCacher::Fill_CachedBSpline:  Cached BSplineSurface (%s) is bound!\n",
      bspline->Inquire_Description()));
    return Error::Weakly_bound;
  }
  Store::Attach(surface, bspline, reparameterized, error);
  return Error::No_errors;
}

Error BSplineSurfaceCacher::Flush_CachedBSpline(Surface const* surface)
{
  Store::Flush(surface);
  return Error::No_errors;
}

Error BSplineSurfaceCacher::Filter_Limits(Surface const* surface, BSplineSurface const* bspline,
                                          bool reparameterized, double error, IntervalVector2D& limits)
{
  if (static_cast<Surface const*>(bspline) == surface || (error == 0.0 && !reparameterized))
    return Error::No_errors;
  IntervalVector2D whole, primary;
  bspline->Inquire_Limits(whole);
  surface->Inquire_Limits(primary);
  Error result = Error::No_errors;
  for (unsigned char dir = 0; dir < 2; ++dir)
  {
    RQ::Interval const& wanted = limits[dir];
    bool const inside = wanted.Min() >= primary[dir].Min() && wanted.Max() <= primary[dir].Max();
    if (inside || surface->Inquire_Periodic(dir, nullptr))
      continue;
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "BSplineSurfaceCacher::Filter_Limits:  Cannot handle limits outside primary interval of "
      "non-periodic %s!!\n\tPrimary = %s\n\tDesired = %s\n",
      surface->Inquire_Description(), primary.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    result = Error::Parameter_outofrange;
    break;
  }
  // The form's whole box serves the caller either way.
  limits = whole;
  return result;
}

Error BSplineSurfaceCacher::Filter_IsectProjPoints(Surface const* surface, BSplineSurface const* bspline,
                                                   bool reparameterized, double error,
                                                   RQ::Array<IsectProjPoint>* points)
{
  return Store::Filter_IsectProjPoints(surface, bspline, reparameterized, error, points,
                                      "BSplineSurfaceCacher::Filter_IsectProjPoints");
}

bool BSplineSurfaceCacher::Normals_Agree(Surface const* surface, BSplineSurface const* bspline,
                                         bool reparameterized, double)
{
  if (!reparameterized)
    return true;
  IntervalVector2D limits;
  if (surface->Inquire_Limits(limits) != Error::No_errors)
    return false;
  Vector2D const middle((limits.U().Min() + limits.U().Max()) * 0.5, (limits.V().Min() + limits.V().Max()) * 0.5);
  Vector3D P;
  if (surface->Evaluate(middle, P) != Error::No_errors)
    return false;
  IsectProjPoint nearest;
  if (bspline->Compute_CoordMinimumDistance(P, nullptr, nullptr, &nearest) != Error::No_errors ||
      !nearest.end1.entity)
    return false;
  Vector3D S, Su, Sv, N1, N2;
  if (surface->Evaluate_Normal(middle, S, Su, Sv, N1) != Error::No_errors ||
      bspline->Evaluate_Normal(Vector2D(nearest.end1.s[0], nearest.end1.s[1]), S, Su, Sv, N2) != Error::No_errors)
    return false;
  return N1.DotProduct(N2) > 0.0;
}

namespace
{

BSplineCurve* Copy_Of(BSplineCurve const* curve)
{
  return curve ? BSplineCurve::Downcast(EntityCopier::Copy(curve, false, false)) : nullptr;
}

// Deletes the curves that were made and not handed on.
void Delete_All(std::initializer_list<RQ::Entity*> entities)
{
  for (RQ::Entity* entity : entities)
    if (entity)
      entity->Delete();
}

// The normal projection of a model curve fitted to `fit`; when the fit needs more pieces
// than the approximator allows (2055), or its pieces shrink until their samples lie too
// close to converge (2054), at a fit below the loosest one allowed, it is made again at
// that one. A model curve made of traced cubic pieces bends unevenly at its joints, and a
// large curve fitted to an absolute tolerance well below its own splits at each joint
// until the pieces run out; the curve's own budget still holds it. A projection refused
// with points beyond the surface's boundary (2051) is made again with its feet standing on
// the limits up to `boundaryAllowance` past them.
Error NormalProject_WithinBudget(Surface const* surface, RQ::Curve const* model, double fit, double loosest,
                                 double boundaryAllowance, RQ::EntityList<RQ::PSpaceCurve>* projected)
{
  auto clear = [projected] {
    for (int k = 0; k < projected->Size(); ++k)
      (*projected)[k]->Delete();
    projected->Clear();
  };
  auto project = [&](double tolerance) {
    Error const status = surface->NormalProject_Curve(model, tolerance, projected);
    if (status != Error::Parameter_outofrange)
      return status;
    clear();
    return RQ::SurfaceProjectCurve::NormalProject_Curve(surface, model, tolerance, projected, nullptr, true,
                                                        boundaryAllowance);
  };
  Error const status = project(fit);
  if ((status != Error::Too_complex && status != Error::Not_converging) || !(loosest > fit))
    return status;
  clear();
  return project(loosest);
}

// How far a parameter-space curve's points on the surface lie from the model curve's at
// the same parameters: the largest distance, and the largest part of a distance along
// the surface's normal there (the model curve's own distance from the surface, to first
// order; where the partials give no normal nothing is added to it), sampled at both
// curves' knots and between them (Sample_Parameters). `evaluated` is false when a point
// could not be evaluated.
struct MappedDeviation
{
  double distance = 0.0;
  double alongNormal = 0.0;
  bool evaluated = true;
};

// The distinct knots of a B-spline curve inside [limits], with the limits themselves.
void Append_Knots(RQ::Curve const* curve, RQ::Interval const& limits, std::vector<double>& samples)
{
  samples.push_back(limits.Min());
  samples.push_back(limits.Max());
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  if (!bspline)
    return;
  RQ::Array<double> knots;
  RQ::Array<int> multiplicities;
  if (bspline->bsplineData.Inquire_UniqueKnotsAndMultiplicities(0, &knots, &multiplicities) != Error::No_errors)
    return;
  for (int i = 0; i < knots.Size(); ++i)
    if (knots[i] > limits.Min() && knots[i] < limits.Max())
      samples.push_back(knots[i]);
}

// The parameters at which a model curve and a curve over the same range (may be null) are
// sampled: the distinct knots of both inside [limits], the limits themselves, and seven
// points between each two neighbours, so that each polynomial piece of either is seen whole.
std::vector<double> Sample_Parameters(RQ::Curve const* model, RQ::Curve const* other, RQ::Interval const& limits)
{
  std::vector<double> knots;
  Append_Knots(model, limits, knots);
  if (other)
    Append_Knots(other, limits, knots);
  std::sort(knots.begin(), knots.end());
  knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
  int const between = 8;
  std::vector<double> samples;
  for (std::size_t i = 0; i < knots.size(); ++i)
    for (int j = 0; j < (i + 1 < knots.size() ? between : 1); ++j)
      samples.push_back(j == 0 ? knots[i] : knots[i] + (knots[i + 1] - knots[i]) * j / between);
  return samples;
}

MappedDeviation Measure_MappedDeviation(Surface const* surface, RQ::Curve const* model,
                                        BSplineCurve const* pspace)
{
  MappedDeviation result;
  RQ::Interval limits = RQ::Interval::Invalid();
  if (model->Inquire_Limits(limits) != Error::No_errors || !(limits.Max() > limits.Min()))
  {
    result.evaluated = false;
    return result;
  }
  for (double const t : Sample_Parameters(model, pspace, limits))
  {
    Vector3D point, uv, S, Su, Sv;
    if (model->Evaluate(t, point) != Error::No_errors || pspace->Evaluate(t, uv) != Error::No_errors ||
        surface->Evaluate_Partials(Vector2D(uv[0], uv[1]), S, Su, Sv) != Error::No_errors)
    {
      result.evaluated = false;
      return result;
    }
    Vector3D offset = point;
    offset -= S;
    result.distance = std::max(result.distance, offset.Magnitude());
    Vector3D normal = Su.CrossProduct(Sv);
    if (normal.Normalize())
      result.alongNormal = std::max(result.alongNormal, std::fabs(offset.DotProduct(normal)));
  }
  return result;
}

// The fit budget for another projection of a model curve whose parameter-space curve,
// fitted to `budget`, missed the tolerance: the fit's error lies along the surface and
// the model curve's own distance across it, so the two add in squares; the new budget
// takes 0.7 of what the model curve's distance leaves, and at most half the last one. 0
// when the model curve itself lies at the tolerance or beyond (no curve on the surface
// holds it then).
double Budget_WithinTolerance(double tolerance, double budget, MappedDeviation const& missed)
{
  double const left = tolerance * tolerance - missed.alongNormal * missed.alongNormal;
  if (!(left > 0.0))
    return 0.0;
  return std::min(0.5 * budget, 0.7 * std::sqrt(left));
}

// The normal projection of a model curve of tolerance `tolerance` fitted to `budget` (at
// most the large same-point tolerance, unless the fit cannot be made that close), in one
// piece: its one B-spline copied into *result (null on failure). The model curve runs up
// to its tolerance past the form's limits, which are the surface's, and keeps its feet on
// them that far out (a circle swept onto a cylinder was traced 0.25 past its end, within
// its tolerance 0.32, and refused with 2051).
Error Project_WithBudget(Surface const* surface, RQ::Curve const* model, double tolerance, double budget,
                         BSplineCurve** result)
{
  *result = nullptr;
  RQ::EntityList<RQ::PSpaceCurve> projected;
  Error const status = NormalProject_WithinBudget(
    surface, model, std::min(budget, RQ::Tolerance::LargeSamePoint_), budget, tolerance, &projected);
  if (status == Error::No_errors && projected.Size() == 1)
    *result = Copy_Of(projected[0]->Inquire_PSpaceBSplineCurve(surface));
  for (int k = 0; k < projected.Size(); ++k)
    projected[k]->Delete();
  if (status != Error::No_errors)
    return status;
  if (projected.Size() != 1)
    return Error::Inconsistent_projection;
  return *result ? Error::No_errors : Error::Insufficient_memory;
}

// The parameter-space curve on the source surface of a curve found on a form whose
// parameters differ: the normal projection of its model curve to a quarter of the
// curve's own tolerance. The 3-D curve already lies up to its tolerance off the surface
// and the fit adds its own error to that, so the curve's points on the surface are
// measured against the model curve's; while they miss the tolerance the projection is
// fitted again closer (Budget_WithinTolerance), at most three times, and the closest
// curve made is kept. A curve that held at the first fit is that fit's. One that still
// misses comes with 2079 (where the model curve itself lies at the tolerance off the
// surface or beyond, no fit holds it and the first is kept). *result is null on any other
// failure.
Error Project_ModelCurve(Surface const* surface, RQ::Curve const* model, double tolerance, BSplineCurve** result)
{
  double budget = 0.25 * tolerance;
  Error const status = Project_WithBudget(surface, model, tolerance, budget, result);
  if (status != Error::No_errors)
    return status;
  MappedDeviation best = Measure_MappedDeviation(surface, model, *result);
  for (int round = 0; round < 3 && best.evaluated && best.distance > tolerance; ++round)
  {
    budget = Budget_WithinTolerance(tolerance, budget, best);
    BSplineCurve* closer = nullptr;
    if (!(budget > 0.0) || Project_WithBudget(surface, model, tolerance, budget, &closer) != Error::No_errors)
      break;
    MappedDeviation const measured = Measure_MappedDeviation(surface, model, closer);
    if (!measured.evaluated || !(measured.distance < best.distance))
    {
      closer->Delete();
      break;
    }
    (*result)->Delete();
    *result = closer;
    best = measured;
  }
  return best.evaluated && best.distance > tolerance ? Error::Inaccurate_intersection : Error::No_errors;
}

// Whether every sampled point of the model curve (Sample_Parameters) lies within
// `tolerance` of its start: at that tolerance the curve is one point of contact.
bool Within_ToleranceOfOnePoint(RQ::Curve const* model, double tolerance)
{
  RQ::Interval limits = RQ::Interval::Invalid();
  Vector3D start;
  if (model->Inquire_Limits(limits) != Error::No_errors || model->Evaluate(limits.Min(), start) != Error::No_errors)
    return false;
  for (double const t : Sample_Parameters(model, nullptr, limits))
  {
    Vector3D point;
    if (model->Evaluate(t, point) != Error::No_errors || !(point.Distance(start) <= tolerance))
      return false;
  }
  return true;
}

} // namespace

Error BSplineSurfaceCacher::Filter_IntersectionCurve(Surface const* surface, BSplineSurface const* bspline,
                                                     bool reparameterized, double,
                                                     IntersectionCurve const* curve,
                                                     IntersectionCurve** newCurve)
{
  *newCurve = nullptr;
  RQ::EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  Surface const* const form = bspline;
  bool const first = surfaces.Size() > 0 && surfaces[0] == form;
  if (!first && !(surfaces.Size() > 1 && surfaces[1] == form))
  {
    RQ::ErrorLogger::LogError(RQ::CharString(
      "INTERNAL ERROR:  BSplineSurfaceCacher::Filter_IntersectionCurve:  IntersectionCurve not tied to "
      "BSplineSurface!\n"));
    return Error::Invalid_entity;
  }
  Surface const* const other = surfaces[first ? 1 : 0];

  // A curve without its model curve (2088) has nothing to project or copy.
  RQ::Curve const* model = nullptr;
  double ignored = 0.0;
  Error const found = curve->Inquire_CachedCurve(&model, &ignored);
  if (!model)
    return found != Error::No_errors ? found : Error::Invalid_entity;
  BSplineCurve* onSurface = nullptr;
  // A parameter-space curve beyond the tolerance that no closer fit mends is kept, and
  // the new curve says so.
  Error projected = Error::No_errors;
  if (reparameterized)
  {
    projected = Project_ModelCurve(surface, model, curve->Inquire_Tolerance(), &onSurface);
    // A curve within its tolerance of one point is, at that tolerance, a point of contact,
    // which no curve of the answer needs; where the surface's parameters turn about that
    // point no parameter-space curve follows it, and it is left out rather than refused.
    // Beside a horn torus's centre a cylinder cut the tube in a loop round the axis 8.2e-6
    // long, traced at 1e-5: every angle about the axis lies within the tolerance of the
    // loop, its normal projection onto the torus jumped about the axis, the fit split to
    // its smallest pieces, and the whole intersection was refused with 2054.
    if (projected != Error::No_errors && projected != Error::Inaccurate_intersection)
      return projected != Error::Insufficient_memory && Within_ToleranceOfOnePoint(model, curve->Inquire_Tolerance())
               ? Error::No_errors
               : projected;
  }
  else if (!(onSurface = Copy_Of(curve->Inquire_PSpaceBSplineCurve(form))))
    return Error::Insufficient_memory;

  BSplineCurve* const onOther = Copy_Of(curve->Inquire_PSpaceBSplineCurve(other));
  RQ::Curve* const modelCopy = RQ::Curve::Downcast(EntityCopier::Copy(model, false, false));
  if (!onOther || !modelCopy)
  {
    Delete_All({onSurface, onOther, modelCopy});
    return Error::Insufficient_memory;
  }
  // A B-spline model curve goes into the new curve in Bezier form; converting it here
  // means Create can only fail before it takes the curves, which then are still ours.
  if (BSplineCurve* const bsplineModel = BSplineCurve::Downcast(modelCopy))
  {
    Error const converted = bsplineModel->Use_BezierBasis();
    if (converted != Error::No_errors)
    {
      Delete_All({onSurface, onOther, modelCopy});
      return converted;
    }
  }
  Error const created =
    first ? IntersectionCurve::Create(surface, other, onSurface, onOther, modelCopy, curve->Inquire_Tolerance(),
                                      newCurve)
          : IntersectionCurve::Create(other, surface, onOther, onSurface, modelCopy, curve->Inquire_Tolerance(),
                                      newCurve);
  if (created != Error::No_errors)
  {
    Delete_All({onSurface, onOther, modelCopy});
    return created;
  }
  return projected;
}

Error BSplineSurfaceCacher::Filter_IntersectionCurves(Surface const* surface, BSplineSurface const* bspline,
                                                      bool reparameterized, double error,
                                                      RQ::EntityList<IntersectionCurve>* curves)
{
  if (static_cast<Surface const*>(bspline) == surface)
    return Error::No_errors;
  Error result = Error::No_errors;
  // Backwards, so that removing a curve keeps the indices of those still to come.
  for (int k = curves->Size() - 1; k >= 0; --k)
  {
    IntersectionCurve* const old = (*curves)[k];
    IntersectionCurve* filtered = nullptr;
    Error const status = Filter_IntersectionCurve(surface, bspline, reparameterized, error, old, &filtered);
    old->Delete();
    if (filtered)
      (*curves)[k] = filtered;
    else
      curves->Remove(k);
    if (status != Error::No_errors)
      result = status;
  }
  return result;
}
