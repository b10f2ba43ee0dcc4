// SweptSurfaceForms: the profile's part of the swept surfaces' parameter maps, the moved
// profile as an isoparameter curve, the fit of parameter-space curves onto the B-spline
// form and the closest point through that form.
#include "rq/surfaces/SweptSurfaceForms.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Conic.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Surface.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

// Lets swept surfaces work through B-spline forms of their profile and of themselves: it converts
// profile parameters, makes a moved copy of the profile, refits parameter-space curves onto the
// form and finds closest points. The functions share no state and can be called in any order. What
// ties them together is the question whether a form keeps the parameters and the shape of its
// original; where it does not, they convert, refit or evaluate again on the original. New curves
// are handed to the caller.
double SweptSurfaceForms::Map_ProfileParameter(Curve const* profile, double value, bool toBSpline,
                                               char const* owner)
{
  Interval limits = Interval::Invalid();
  if (Circle::Downcast(profile) || Ellipse::Downcast(profile))
  {
    // The conversion between angle and spline parameter depends on where the arc starts and ends,
    // so the limits must be read first.
    profile->Inquire_Limits(limits);
    return toBSpline ? Ellipse::Parameter_Compute_BSplineCurveParameter(limits, value)
                     : Ellipse::BSplineCurveParameter_Compute_Parameter(limits, value);
  }
  if (Line::Downcast(profile) || BSplineCurve::Downcast(profile) || Conic::Downcast(profile))
    return value;
  // For other profiles the form is fetched only to learn whether its parameters or shape differ.
  // The value comes back unchanged in each case; a difference is logged under the owner's name,
  // and a failure of the cache passes silently.
  BSplineCurve const* form = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error const error = BSplineCurveCacher::Inquire_CachedBSpline(profile, 0.0, false, &form, &reparameterized,
                                                                &deviation);
  if (error != Error::No_errors || (!reparameterized && !(deviation > 0.0)))
    return value;
  ErrorLogger::LogError(CharString::Sprintf("%s:  Unsupported profile (%s) with differing parameterization!\n",
                                            owner, profile->Inquire_Description()));
  return value;
}

Error SweptSurfaceForms::Create_MovedProfile(Curve const* profile, TransformMatrix const& move, double tolerance,
                                             Curve** result, double* deviation)
{
  *result = nullptr;
  *deviation = 0.0;
  Curve* curve = nullptr;
  // An orphan profile is copied as the kind of curve it is, while another one is replaced by a
  // B-spline. Either way the move is applied to a new curve and the profile stays where it is.
  if (EntitySupportScanner::Entity_Inquire_Orphan(profile))
  {
    Entity* const copy = EntityCopier::Copy(profile, false, false);
    curve = Curve::Downcast(copy);
    if (!curve)
    {
      if (copy)
        copy->Delete();
      return Error::Insufficient_memory;
    }
  }
  else
  {
    BSplineCurve* form = nullptr;
    bool reparameterized = false;
    double reached = 0.0;
    Error const error = profile->Create_BSpline(nullptr, tolerance, &form, &reparameterized, &reached);
    if (error != Error::No_errors)
    {
      if (form)
        form->Delete();
      return error;
    }
    // A reparameterized form would give other points than the profile at the same parameter, so it
    // is dropped for an approximation fitted to the profile.
    if (reparameterized || !form)
    {
      if (form)
        form->Delete();
      form = nullptr;
      Error const fitted = profile->Create_BSplineApproximation(nullptr, tolerance, 3, false, &form);
      if (fitted != Error::No_errors || !form)
      {
        if (form)
          form->Delete();
        // A fit that reports success but returns no curve must not look like success to the
        // caller.
        return fitted != Error::No_errors ? fitted : Error::Invalid_entity;
      }
      *deviation = tolerance;
    }
    curve = form;
  }
  *result = curve;
  // The result is already set when the move is applied, so the caller has a curve to delete even
  // if this returns an error.
  return curve->Apply_Transform(move);
}

Error SweptSurfaceForms::Map_PSpaceCurve(BSplineApproximatedFunction const& function, BSplineCurve const* pspace,
                                         BSplineSurface const* bspline, PSpaceCurve const* curve,
                                         double tolerance, PSpaceCurve** result)
{
  *result = nullptr;
  // The fit is at least cubic and does not go below the degree of the source: degree 2 becomes 3,
  // degree 5 stays 5. The second entry is unused by a function of one parameter.
  int const degrees[2] = {std::max(3, pspace->bsplineData.degree[0]), 0};
  BSplineApproximator::Options options;
  options.knotMultiplicity[0] = options.knotMultiplicity[1] = 1;
  options.maxIntervals[0] = options.maxIntervals[1] = 1000;
  Interval limits = Interval::Invalid();
  // Fitting over the limits of the source curve gives the mapped curve the same parameter range.
  pspace->Inquire_Limits(limits);
  BSpline* fitted = nullptr;
  double reached = 0.0;
  double reachedModel = 0.0;
  Error error = BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &function, bspline, degrees, &limits, tolerance, tolerance, options, &fitted, &reached, &reachedModel);
  if (error != Error::No_errors || !fitted)
  {
    // The spline data belongs to a curve entity, so it is released through its owner.
    if (fitted)
      fitted->owner->Delete();
    return error != Error::No_errors ? error : Error::Invalid_entity;
  }
  // The cast relies on a fit in one parameter being owned by a B-spline curve.
  BSplineCurve* const made = static_cast<BSplineCurve*>(fitted->owner);
  PSpaceCurve* mapped = nullptr;
  error = PSpaceCurve::Create(made, bspline, &mapped);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *result = mapped;
  // Announces the new curve as a copy of the old one. The result is set by now, so an error of the
  // broadcast reaches the caller together with a curve.
  return CopyEvent(const_cast<PSpaceCurve*>(curve), mapped, true).Broadcast();
}

Error SweptSurfaceForms::Compute_CoordMinimumDistance(Surface const* surface,
                                                      std::function<Vector2D(Vector2D const&)> const& toSurface,
                                                      char const* owner, Vector3D const& point,
                                                      Interval const* range, bool* stop, IsectProjPoint* result)
{
  result->Invalidate();
  if (range && stop)
    *stop = false;
  BSplineSurface const* form = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  Error const cached = BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, false, &form, &approximate,
                                                                   &deviation);
  if (cached != Error::No_errors)
    return cached;
  Error kept = form->Compute_CoordMinimumDistance(point, range, stop, result);
  IsectProjPointEnd& end = result->end1;
  // The result was invalidated at the start, so an end that does not name the form carries no
  // point found on it, and there is nothing to convert.
  if (end.entity != form)
    return kept;
  // The caller asked about the surface and should not see the cached form in the result.
  end.entity = surface;
  if (!approximate && !(deviation > 0.0))
    return kept;
  // Saved now because Compute_Distance below overwrites it, and the check at the end compares the
  // two.
  double const found = result->distance;
  double const tol = std::max(deviation, Tolerance::SamePoint_);
  Vector2D uv(end.s[0], end.s[1]);
  IntervalVector2D limits = IntervalVector2D::Invalid();
  surface->Inquire_Limits(limits);
  // Only a form with other parameters needs the mapping; one that merely deviates in shape keeps
  // its uv. The clamp holds a mapped value that falls just past a border on the surface.
  if (approximate)
  {
    uv = toSurface(uv);
    uv = Vector2D(limits.U().ClampValue(uv.U()), limits.V().ClampValue(uv.V()));
  }
  end.s[0] = uv.U();
  end.s[1] = uv.V();
  Error const evaluated = surface->Evaluate(uv, end.P);
  if (evaluated != Error::No_errors)
    kept = evaluated;
  result->Compute_Distance();
  // Only a growth of the distance is reported, and the result is kept regardless. With 2.0 found
  // on the form, 2.003 on the surface and a tolerance of 0.001, the warning reads 3.00x.
  if (result->distance > found + tol)
    ErrorLogger::LogWarning(CharString::Sprintf(
        "%s::Compute_CoordMinimumDistance:  New distance out of tolerance\n\tOrig distance = %g, new distance = %g, "
        "tol = %g (%5.2fx out of tol)\n",
        owner, found, result->distance, tol, (result->distance - found) / tol));
  return kept;
}

} // namespace RQ
