// BSplineSurfaceCacher: the lookup and building of a surface's cached Bezier-form
// B-spline, its replacement and removal, and the filters that carry limits, points and
// intersection curves between the form and the surface.
#include "rq/surfaces/BSplineSurfaceCacher.h"

#include <algorithm>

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
// until the pieces run out; the curve's own budget still holds it.
Error NormalProject_WithinBudget(Surface const* surface, RQ::Curve const* model, double fit, double loosest,
                                 RQ::EntityList<RQ::PSpaceCurve>* projected)
{
  Error const status = surface->NormalProject_Curve(model, fit, projected);
  if ((status != Error::Too_complex && status != Error::Not_converging) || !(loosest > fit))
    return status;
  for (int k = 0; k < projected->Size(); ++k)
    (*projected)[k]->Delete();
  projected->Clear();
  return surface->NormalProject_Curve(model, loosest, projected);
}

// The parameter-space curve on the source surface of a curve found on a form whose
// parameters differ: the normal projection of its model curve, which must come in one
// piece, to a quarter of the curve's own tolerance (at most the large same-point
// tolerance, unless the fit cannot be made that close): the 3-D curve already lies up to
// its tolerance off the surface, and the fit adds its own error to that, so that the
// curve made from it holds the tolerance it carries. *result is null on failure.
Error Project_ModelCurve(Surface const* surface, RQ::Curve const* model, double tolerance, BSplineCurve** result)
{
  *result = nullptr;
  RQ::EntityList<RQ::PSpaceCurve> projected;
  double const budget = 0.25 * tolerance;
  Error const status = NormalProject_WithinBudget(
    surface, model, std::min(budget, RQ::Tolerance::LargeSamePoint_), budget, &projected);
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
  if (reparameterized)
  {
    Error const projected = Project_ModelCurve(surface, model, curve->Inquire_Tolerance(), &onSurface);
    if (projected != Error::No_errors)
      return projected;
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
    Delete_All({onSurface, onOther, modelCopy});
  return created;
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
    if (status == Error::No_errors)
      (*curves)[k] = filtered;
    else
    {
      curves->Remove(k);
      result = status;
    }
  }
  return result;
}
