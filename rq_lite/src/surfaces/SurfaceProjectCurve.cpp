// SurfaceProjectCurve: the normal projection of a curve onto a surface (coarse mapping,
// fitting function, B-spline fit), the projection along a direction (intersection with
// the swept curve), and the conversion of raw projection records into parameter-space
// curves. The isoparameter recognition is in SurfaceProjectCurve_Isoparameter.cpp.
#include "rq/surfaces/SurfaceProjectCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/BSplineApproximatedNormalProjectedCurve.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"

#include "NormalProjectionBridges.h"

namespace RQ
{

namespace
{

// Deletes a parameter-space curve made from a raw record that is not collected; the
// record's surface and curves stay as they were.
void Discard(PSpaceCurve* pcurve, RawIsectProjCurve const& record)
{
  KeepAlive const surface(record.geometryA);
  KeepAlive const pspace(record.curveA);
  KeepAlive const spatial(record.curve3D);
  pcurve->Delete();
}

// Deletes every curve of the list (the surface they lie on kept) and empties it.
void DeleteAll(Surface const* surface, EntityList<PSpaceCurve>* curves)
{
  KeepAlive const keep(surface);
  for (int i = 0; i < curves->Size(); ++i)
    (*curves)[i]->Delete();
  curves->Clear();
}

// The fit of the normal projection: knots inserted one at a time, at most 1000 intervals,
// split at the curve's discontinuities, and checked between its samples when asked.
BSplineApproximator::Options NormalProjectionFitOptions(bool checkBetweenSamples)
{
  BSplineApproximator::Options options;
  options.knotMultiplicity[0] = options.knotMultiplicity[1] = 1;
  options.maxIntervals[0] = options.maxIntervals[1] = 1000;
  options.cornerDerivatives = false;
  options.splitAtDiscontinuities = true;
  options.discontinuityDerivatives = false;
  options.matchDerivatives = false;
  options.solveGlobally = false;
  options.checkBetweenSamples = checkBetweenSamples;
  return options;
}

// Whether a fit or a conversion stopped short of the tolerance (a piece or the sample
// spacing too small, or too many pieces).
bool Not_Converged(Error error)
{
  return error == Error::Not_converging || error == Error::Too_complex;
}

// The fit of the projection with each jump of its nearest point bridged
// (Find_NormalProjectionBridges, the bridges at least `leastHalfWidthShare` of the limits
// wide on either side), when every jump can be: the approximator's error, or
// Not_converging when some jump cannot be bridged (or none is found; *found then false).
Error Fit_Bridged(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                  int const* degrees, Interval const& limits, double tolerance, bool checkBetweenSamples,
                  double leastHalfWidthShare, bool* found, BSpline** fitted)
{
  std::vector<NormalProjectionBridge> bridges;
  *found = Find_NormalProjectionBridges(function, surface, tolerance, leastHalfWidthShare, &bridges);
  if (!*found)
    return Error::Not_converging;
  BridgedNormalProjectedCurve const bridged(function, std::move(bridges));
  double deviation = 0.0;
  double modelDeviation = 0.0;
  return BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &bridged, surface, degrees, &limits, function.Inquire_Tol2D(), tolerance,
      NormalProjectionFitOptions(checkBetweenSamples), fitted, &deviation, &modelDeviation);
}

// The one parameter-space curve of a fitted B-spline (its owner, which a reference holds
// here until the new curve binds it, deleted when nothing does): Convert_NormalProjectionCurves
// of the record {surface, fitted curve, curve}; on an error `result` is left empty.
Error Convert_Fitted(Surface const* surface, Curve const* curve, double tolerance, BSpline* fitted,
                     EntityList<PSpaceCurve>* result)
{
  BSplineCurve* const fittedCurve = fitted ? BSplineCurve::Downcast(fitted->owner) : nullptr;
  BindingEntityReference<BSplineCurve> const holdFitted(fittedCurve);
  if (!fittedCurve)
    return Error::Invalid_entity;
  Array<RawIsectProjCurve> raw;
  RawIsectProjCurve record;
  record.geometryA = surface;
  record.curveA = fittedCurve;
  record.geometryB = curve;
  raw.Append(record);
  Error const error = SurfaceProjectCurve::Convert_NormalProjectionCurves(&raw, tolerance, result);
  if (error != Error::No_errors)
    DeleteAll(surface, result);
  return error;
}

// The projection fitted with its jumps bridged (Fit_Bridged) and converted: with the
// narrowest bridges that hold first, then, while the fit or the conversion does not
// converge, with bridges at least 1e-5 and then 1e-4 of the limits wide on either side
// (where both sides' feet lie equally near, the feet the fit samples beside a narrow
// bridge may change sides where the feet the bridge was checked on did not). The error of
// the last try; Not_converging when no jump is found or some jump cannot be bridged.
Error Project_Bridged(BSplineApproximatedNormalProjectedCurve const& function, Surface const* surface,
                      Curve const* curve, int const* degrees, Interval const& limits, double tolerance,
                      bool checkBetweenSamples, EntityList<PSpaceCurve>* result)
{
  Error error = Error::Not_converging;
  for (double const leastHalfWidthShare : {1e-6, 1e-5, 1e-4})
  {
    BSpline* bridged = nullptr;
    bool found = false;
    error = Fit_Bridged(function, surface, degrees, limits, tolerance, checkBetweenSamples, leastHalfWidthShare,
                        &found, &bridged);
    if (error == Error::No_errors)
      error = Convert_Fitted(surface, curve, tolerance, bridged, result);
    if (!found || !Not_Converged(error))
      return error;
  }
  return error;
}

} // namespace

Error SurfaceProjectCurve::NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                               EntityList<PSpaceCurve>* result)
{
  return NormalProject_Curve(surface, curve, tolerance, result, nullptr, true);
}

Error SurfaceProjectCurve::NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                               EntityList<PSpaceCurve>* result,
                                               CurveOnSurfCoarseMapping const* generated, bool checkBetweenSamples)
{
  result->Clear();
  std::optional<CurveOnSurfCoarseMapping> own;
  if (generated == nullptr)
  {
    own.emplace(curve, surface, nullptr);
    Error const mapped = own->Generate_Mapping();
    if (mapped != Error::No_errors)
      return mapped;
    generated = &*own;
  }
  CurveOnSurfCoarseMapping const& mapping = *generated;

  Error error = Error::No_errors;
  BSplineApproximatedNormalProjectedCurve function(curve, mapping, &error);
  Interval limits = Interval::Invalid();
  function.Inquire_Limits(&limits);
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  int const degrees[2] = {bspline ? std::max(3, bspline->bsplineData.degree[0]) : 3, 0};
  function.ComputeTol2D(tolerance);
  function.Assign_ParameterSpaceOutput(true);
  if (error != Error::No_errors)
    return error;

  BSpline* fitted = nullptr;
  double deviation = 0.0;
  double modelDeviation = 0.0;
  error = BSplineApproximator::Approximate_ContinuousFunction_ParameterSpace(
      &function, surface, degrees, &limits, function.Inquire_Tol2D(), tolerance, NormalProjectionFitOptions(checkBetweenSamples),
      &fitted, &deviation, &modelDeviation);
  if (error == Error::No_errors && Fit_MissesAJump(function, surface, BSplineCurve::Downcast(fitted->owner), tolerance))
  {
    // The fit crossed a jump of the nearest point beyond the feet on one side: it has not
    // converged there, whatever its samples say.
    fitted->owner->Delete();
    fitted = nullptr;
    error = Error::Not_converging;
  }
  if (error == Error::No_errors)
    error = Convert_Fitted(surface, curve, tolerance, fitted, result);
  if (!Not_Converged(error))
    return error;
  // The fit, or the 3-D curve of a fit that follows a jump of the nearest point steeply,
  // did not converge: fitted again with the jumps bridged, the first error kept when that
  // fails too.
  Error const again =
      Project_Bridged(function, surface, curve, degrees, limits, tolerance, checkBetweenSamples, result);
  return again == Error::No_errors ? again : error;
}

Error SurfaceProjectCurve::VectorProject_Curve(Surface const* surface, Curve const* curve,
                                               Vector3D const& direction, double tolerance,
                                               EntityList<PSpaceCurve>* result)
{
  double const fitTolerance = Tolerance::DefaultCurveFit_;
  result->Clear();
  // The sweep binds the curve and the intersection curves bind the surface; both belong
  // to the caller and outlive the temporaries.
  KeepAlive const keepCurve(curve);
  KeepAlive const keepSurface(surface);

  IntervalVector3D box;
  surface->Inquire_ExtentBox(box);
  // The sweep runs along the unit direction: the limits that span the surface's box are
  // multiples of the sweep vector only at unit length (a direction 0.05 long swept a
  // four-hundredth of the way, and most of the projection was lost with no error). The
  // projection depends on the direction alone.
  double const length = direction.Magnitude();
  if (!(length > 0.0) || !std::isfinite(length))
    return Error::Invalid_entity;
  Vector3D unit = direction;
  unit *= 1.0 / length;
  Extrusion* made = nullptr;
  Error error = Extrusion::Create(curve, unit, &made);
  BindingEntityReference<Extrusion> const sweep(made);
  if (error != Error::No_errors)
    return error;

  IntervalVector2D spanning = IntervalVector2D::Invalid();
  error = sweep->Compute_LimitsSpanningExtentBox(box, spanning);
  if (error == Error::No_errors)
    error = sweep->RelimitV(spanning.V());
  if (error != Error::No_errors)
    return error;

  // Half the tolerance, but never below what the intersector traces to: it would raise a
  // smaller one itself and report the curves as inaccurate.
  double const traced = std::max(0.5 * tolerance, BezierSurfaceIntersectBezierSurface::Minimum_Tolerance());
  EntityList<IntersectionCurve> curves;
  Error const met = surface->Intersect_Surface(sweep.Get(), nullptr, nullptr, traced, &curves);
  if (met != Error::No_errors)
    error = met;
  for (int i = 0; i < curves.Size(); ++i)
  {
    PSpaceCurve* pcurve = nullptr;
    bool flag = false;
    double accuracy = 0.0;
    Error const converted = curves[i]->Create_PSpaceCurve(surface, nullptr, fitTolerance, &pcurve, &flag, &accuracy);
    if (converted == Error::No_errors && pcurve)
      result->Append(pcurve);
    else
    {
      if (pcurve)
        pcurve->Delete();
      error = converted != Error::No_errors ? converted : Error::Invalid_entity;
    }
    curves[i]->Delete();
  }
  // Traced looser than asked: the curves are the intersector's best, not within the
  // tolerance, and say so as the intersector does.
  if (error == Error::No_errors && traced > 0.5 * tolerance && result->Size() > 0)
    error = Error::Inaccurate_intersection;
  return error;
}

Error SurfaceProjectCurve::Convert_NormalProjectionCurves(Array<RawIsectProjCurve> const* raw, double tolerance,
                                                          EntityList<PSpaceCurve>* result)
{
  result->Clear();
  Error last = Error::No_errors;
  for (int i = 0; i < raw->Size(); ++i)
  {
    RawIsectProjCurve const& record = (*raw)[i];
    Surface const* const surface = Surface::Downcast(record.geometryA);
    if (!surface || !record.curveA)
    {
      last = Error::Invalid_entity;
      continue;
    }
    PSpaceCurve* pcurve = nullptr;
    Error error = PSpaceCurve::Create(record.curveA, surface, &pcurve);
    if (error != Error::No_errors || !pcurve)
    {
      if (pcurve)
        Discard(pcurve, record);
      last = error != Error::No_errors ? error : Error::Invalid_entity;
      continue;
    }
    error = pcurve->Assign_Tolerance(tolerance);
    if (error == Error::No_errors)
    {
      if (record.curve3D)
        error = pcurve->Fill_CachedCurve(record.curve3D, 2.0 * tolerance);
      else
      {
        double actual = 0.0;
        error = pcurve->Inquire_ActualTolerance(&actual);
      }
    }
    if (error == Error::No_errors)
      error = SaveProjectionCurve(surface, Curve::Downcast(record.geometryB), pcurve, result);
    if (error != Error::No_errors)
    {
      Discard(pcurve, record);
      last = error;
    }
  }
  return last;
}

Error SurfaceProjectCurve::SaveProjectionCurve(Surface const*, Curve const*, PSpaceCurve const* pcurve,
                                               EntityList<PSpaceCurve>* result)
{
  EntityList<Surface> surfaces;
  pcurve->Inquire_Surfaces(&surfaces);
  BSplineCurve const* const pspace =
      surfaces.Size() > 0 ? pcurve->Inquire_PSpaceBSplineCurve(surfaces[0]) : nullptr;
  if (!pspace)
    return Error::Invalid_entity;
  Error const error = const_cast<BSplineCurve*>(pspace)->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  result->Append(const_cast<PSpaceCurve*>(pcurve));
  return Error::No_errors;
}

} // namespace RQ
