// CurveRepair: C1 conditioning, splitting at corners and at the surface's tangent breaks,
// arc-length re-parameterisation and Bezier form of curves.
#include "rq/operations/CurveRepair.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/CurvePSpaceCurve.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/PSpaceCurve.h"

using RQ::BSpline;
using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::CharString;
using RQ::Curve;
using RQ::CurvePSpaceCurve;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// Speed ratios above this make a piece worth re-parameterising by arc length.
constexpr double MaxDerivativeRatio = 1000.0;

bool Is_PSpaceBSpline(Curve const* curve)
{
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  return bspline && bspline->parameterSpace;
}

// A copy of the curve: a parameter-space B-spline (a minor entity) through the copier with
// both options off, any other through its Copy slot. Null when no copy results.
Curve* Copy_Curve(Curve const* curve, bool share)
{
  if (Is_PSpaceBSpline(curve))
    return Curve::Downcast(EntityCopier::Copy(curve, false, false));
  return curve->Copy(share);
}

// Deletes every curve of the list and empties it.
template<class T>
void Delete_All(EntityList<T>& curves)
{
  if (curves.Size() > 0)
    Entity::Delete_Multiple(&curves.template Upcast_NonConst<Entity>());
  curves.Clear();
}

// The surface of a parameter-space curve, or null.
Surface const* Surface_Of(PSpaceCurve const* curve)
{
  EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  return surfaces.Size() > 0 ? surfaces[0] : nullptr;
}

// The 2-D B-spline of a parameter-space curve, for editing (the curve's own, in place).
BSplineCurve* PSpace_BSpline(PSpaceCurve const* curve)
{
  return const_cast<BSplineCurve*>(curve->Inquire_PSpaceBSplineCurve(Surface_Of(curve)));
}

// The ratio of an interval: upper over lower bound when its width is positive, else 1.
double Ratio(Interval const& interval)
{
  return interval.Width() > 0.0 ? interval.Max() / interval.Min() : 1.0;
}

// The derivative-magnitude summary of a curve from the magnitudes at its breakpoints, in
// order: the range holding every qualifying neighbouring pair and the widest such pair
// (the first wins a tie). A pair qualifies when both magnitudes exceed
// Tolerance::LargeSamePoint_. Without one both are [0, 0].
void Summarize_Magnitudes(std::vector<double> const& magnitudes, Interval& range, Interval& widest)
{
  range = Interval::Invalid();
  widest = Interval::Invalid();
  for (std::size_t i = 1; i < magnitudes.size(); ++i)
  {
    double const a = magnitudes[i - 1], b = magnitudes[i];
    if (!(a > Tolerance::LargeSamePoint_ && b > Tolerance::LargeSamePoint_))
      continue;
    double const lo = std::min(a, b), hi = std::max(a, b);
    if (!widest.Valid() || widest.Width() < hi - lo)
      widest = Interval(lo, hi);
    if (!range.Valid())
      range = Interval(lo, hi);
    else
      range.Unite(lo).Unite(hi);
  }
  if (!range.Valid())
  {
    range = Interval(0.0, 0.0);
    widest = Interval(0.0, 0.0);
  }
}

// The summary of a curve over its breakpoints (its discontinuities, both ends included).
Error Curve_Compute_DerivativeMagnitudes(Curve const* curve, Interval& range, Interval& widest)
{
  RQ::Array<double> breakpoints;
  curve->Inquire_Discontinuities(breakpoints, nullptr);
  std::vector<double> magnitudes;
  for (int i = 0; i < breakpoints.Size(); ++i)
  {
    Vector3D point, derivative;
    curve->Evaluate_Derivative(breakpoints[i], point, derivative);
    magnitudes.push_back(derivative.Magnitude());
  }
  Summarize_Magnitudes(magnitudes, range, widest);
  return Error::No_errors;
}

void Log_DerivativeMagnitudes(char const* format, char const* description, Interval const& range,
                              Interval const& widest)
{
  ErrorLogger::LogInfo(CharString::Sprintf(format, description, range.ToCharString().ConstData(), Ratio(range),
                                           widest.ToCharString().ConstData(), Ratio(widest)));
}

char const* const MagnitudesFormat = "### Derivative magnitudes for %s:\n\tRange = %s (%fx)\n\tWidest = %s (%fx)\n";
char const* const NewMagnitudesFormat =
    "### Derivative magnitudes for NEW %s:\n\tRange = %s (%fx)\n\tWidest = %s (%fx)\n";

// The tables of the arc-length map of one piece, one entry per sample: the parameter, the
// arc length from the start, the point, the derivative and the slope of the map there.
struct ArcLengthTables
{
  std::vector<double> parameters;
  std::vector<double> lengths;
  std::vector<Vector3D> points;
  std::vector<Vector3D> derivatives;
  std::vector<double> weights;
};

// Adds the sample at t before position `at`; a failing length computation is kept in
// `lengthError` and the sample added all the same.
void Insert_Sample(Curve const* piece, double start, double t, double tolerance, std::size_t at,
                   ArcLengthTables& tables, Error& lengthError)
{
  double length = 0.0;
  if (t != start)
  {
    Interval const span(start, t);
    Error const error = piece->Compute_Length(&span, tolerance, &length);
    if (error != Error::No_errors)
      lengthError = error;
  }
  Vector3D point, derivative;
  piece->Evaluate_Derivative(t, point, derivative);
  double const speed = derivative.Magnitude();
  tables.parameters.insert(tables.parameters.begin() + at, t);
  tables.lengths.insert(tables.lengths.begin() + at, length);
  tables.points.insert(tables.points.begin() + at, point);
  tables.derivatives.insert(tables.derivatives.begin() + at, derivative);
  tables.weights.insert(tables.weights.begin() + at, 1.0 / std::max(speed, tolerance));
}

// Inserts midpoints where the speed varies by more than a factor 2 over a sample span,
// down to spans whose chord is at most ten tolerances (a piece of two samples always gets
// its midpoint examined). Only the midpoints kept have their arc length computed.
void Refine_Samples(Curve const* piece, double start, double tolerance, ArcLengthTables& tables, Error& lengthError)
{
  std::size_t j = 1;
  while (j < tables.parameters.size())
  {
    double const m = (tables.parameters[j - 1] + tables.parameters[j]) / 2.0;
    Vector3D point, derivative;
    piece->Evaluate_Derivative(m, point, derivative);
    double const speeds[3] = {tables.derivatives[j - 1].Magnitude(), tables.derivatives[j].Magnitude(),
                              derivative.Magnitude()};
    double lo = std::min({speeds[0], speeds[1], speeds[2]});
    double hi = std::max({speeds[0], speeds[1], speeds[2]});
    if (lo < tolerance)
    {
      lo = tolerance;
      if (hi < tolerance)
        hi = tolerance;
    }
    bool const longChord = tables.points[j - 1].Distance(tables.points[j]) > 10.0 * tolerance;
    if (hi / lo > 2.0 && (longChord || tables.parameters.size() == 2))
      Insert_Sample(piece, start, m, tolerance, j, tables, lengthError);
    else
      ++j;
  }
}

RQ::Array<double> To_Array(std::vector<double> const& values)
{
  RQ::Array<double> array;
  for (double value : values)
    array.Append(value);
  return array;
}

// The map from arc length to the piece's parameter, and the B-spline fitted to the piece
// through it.
Error Fit_ArcLengthCurve(Curve const* piece, double tolerance, BSplineCurve** result)
{
  Interval limits = Interval::Invalid();
  piece->Inquire_Limits(limits);
  RQ::Array<double> breakpoints;
  piece->Inquire_Discontinuities(breakpoints, nullptr);
  int const n = breakpoints.Size();
  if (n < 2 || breakpoints[0] != limits.Min() || breakpoints[n - 1] != limits.Max())
    return Error::Invalid_entity;

  ArcLengthTables tables;
  Error lengthError = Error::No_errors;
  for (int i = 0; i < n; ++i)
    Insert_Sample(piece, limits.Min(), breakpoints[i], tolerance, tables.parameters.size(), tables, lengthError);
  Refine_Samples(piece, limits.Min(), tolerance, tables, lengthError);

  RQ::Array<double> const weights = To_Array(tables.weights);
  CurvePSpaceCurve* made = nullptr;
  Error error = CurvePSpaceCurve::Create_Reparameterization(piece, To_Array(tables.parameters),
                                                            To_Array(tables.lengths), &weights, &made);
  std::unique_ptr<CurvePSpaceCurve> const map(made);
  if (error == Error::No_errors)
    error = lengthError;
  if (error != Error::No_errors)
    return error;

  // The map's own summary, at the arc lengths of the samples (its breakpoints).
  std::vector<double> magnitudes;
  for (double s : tables.lengths)
  {
    Vector3D point, derivative;
    map->Evaluate_Derivative(s, point, derivative);
    magnitudes.push_back(derivative.Magnitude());
  }
  Interval range, widest;
  Summarize_Magnitudes(magnitudes, range, widest);
  Log_DerivativeMagnitudes(MagnitudesFormat, "Curve Parameter Space Curve", range, widest);

  bool reparameterized = false;
  double deviation = 0.0;
  return map->Create_BSpline(nullptr, tolerance, result, &reparameterized, &deviation);
}

// Replaces one piece by an arc-length parameterised B-spline of the same shape, handed
// out in `result` (also when only the copy event failed); null on every other failure.
Error Reparameterize_ByArcLength(BSplineCurve const* piece, double tolerance, BSplineCurve** result)
{
  *result = nullptr;
  BSplineCurve* made = nullptr;
  Error error = Fit_ArcLengthCurve(piece, tolerance, &made);
  int const oldIntervals = piece->bsplineData.Inquire_NumIntervals(0);
  if (error != Error::No_errors)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("Could not replace %s with %d intervals with arc-length parameterized version (tol = %f)\n",
                            piece->Inquire_Description(), oldIntervals, tolerance));
    if (made)
      made->Delete();
    return error;
  }
  *result = made;
  if (!piece->parameterSpace)
    error = RQ::CopyEvent(const_cast<BSplineCurve*>(piece), made, true).Broadcast();
  ErrorLogger::LogInfo(CharString::Sprintf(
      "Replacing %s with %d intervals with arc-length parameterized %s with %d intervals (tol = %f)\n",
      piece->Inquire_Description(), oldIntervals, made->Inquire_Description(),
      made->bsplineData.Inquire_NumIntervals(0), tolerance));
  Interval range, widest;
  Curve_Compute_DerivativeMagnitudes(made, range, widest);
  Log_DerivativeMagnitudes(NewMagnitudesFormat, made->Inquire_Description(), range, widest);
  return error;
}

// A copy of the curve cut at every parameter (increasing), in order; one copy without
// parameters. Empty on failure.
Error CURVEREP_Curve_CopyAndSplitMultiple(Curve const* curve, RQ::Array<double> const* parameters,
                                          EntityList<Curve>* pieces)
{
  pieces->Clear();
  Curve* current = Copy_Curve(curve, SurfaceCurve::Downcast(curve) != nullptr);
  if (!current)
    return Error::Insufficient_memory;
  for (int i = 0; parameters && i < parameters->Size(); ++i)
  {
    Curve* after = nullptr;
    Error error = Error::No_errors;
    if (BSplineCurve* bspline = BSplineCurve::Downcast(current))
    {
      BSplineCurve* second = nullptr;
      error = bspline->Split((*parameters)[i], &second);
      after = second;
    }
    else if (PSpaceCurve* pcurve = PSpaceCurve::Downcast(current))
    {
      PSpaceCurve* second = nullptr;
      error = pcurve->Split((*parameters)[i], &second);
      after = second;
    }
    else
    {
      ErrorLogger::LogError(
          CharString::Sprintf("INTERNAL ERROR:  CURVEREP_Curve_CopyAndSplitMultiple:  Unsupported Curve class %s\n",
                              current->Inquire_Description()));
      error = Error::Invalid_entity;
    }
    if (error != Error::No_errors)
    {
      if (after)
        after->Delete();
      current->Delete();
      Delete_All(*pieces);
      return error;
    }
    pieces->Append(current);
    current = after;
  }
  pieces->Append(current);
  return Error::No_errors;
}

// Re-parameterises by arc length every piece whose speed varies by more than the allowed
// ratio; the first failure is returned.
Error Reparameterize_Pieces(double tolerance, EntityList<BSplineCurve>* pieces)
{
  for (int i = 0; i < pieces->Size(); ++i)
  {
    BSplineCurve* const piece = (*pieces)[i];
    Interval range, widest;
    Curve_Compute_DerivativeMagnitudes(piece, range, widest);
    if (!(range.Width() > 0.0 && Ratio(range) > MaxDerivativeRatio))
      continue;
    Log_DerivativeMagnitudes(MagnitudesFormat, piece->Inquire_Description(), range, widest);
    BSplineCurve* replacement = nullptr;
    Error const error = Reparameterize_ByArcLength(piece, tolerance, &replacement);
    if (replacement)
    {
      piece->Delete();
      (*pieces)[i] = replacement;
    }
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// Splits the conditioned copy at its large discontinuities into the list; the copy goes.
Error Split_AtLargeDiscontinuities(BSplineCurve* copy, double threshold, EntityList<BSplineCurve>* pieces)
{
  RQ::Array<double> parameters;
  double maxAngle = 0.0;
  Error const listing = copy->bsplineData.Inquire_C1Discontinuities(0, threshold, &parameters, nullptr, &maxAngle);
  EntityList<Curve> cut;
  Error const cutting = CURVEREP_Curve_CopyAndSplitMultiple(copy, &parameters, &cut);
  ErrorLogger::LogInfo(CharString::Sprintf(
      "Split %s (deg = %d) at %d large G1 discontinuities!!\n     - Max bend angle = %5.3f degrees\n",
      copy->Inquire_Description(), copy->bsplineData.degree[0], parameters.Size(), maxAngle));
  copy->Delete();
  for (int i = 0; i < cut.Size(); ++i)
    pieces->Append(BSplineCurve::Downcast(cut[i]));
  return cutting != Error::No_errors ? cutting : listing;
}

// Makes the copy's knot vector C1 where the tangents allow and, for a degree of 2 or more,
// smooths the kinks of at most one degree; *stillNotC1 tells whether a joint is left that
// is not C1. The last failing step's code.
Error Condition_Copy(BSplineCurve* copy, bool* stillNotC1)
{
  Interval originalLimits = Interval::Invalid();
  copy->Inquire_Limits(originalLimits);
  int const degree = copy->bsplineData.degree[0];

  bool knotsChanged = false;
  Error result = copy->bsplineData.Make_C1KnotVector(0, &knotsChanged, stillNotC1);
  if (knotsChanged)
  {
    Interval newLimits = Interval::Invalid();
    copy->Inquire_Limits(newLimits);
    ErrorLogger::LogInfo(CharString::Sprintf(
        "Modified %s (deg = %d) knot vector to be C1!!\n\t- Orig Limits = %s\n\t- New Limits = %s\n",
        copy->Inquire_Description(), degree, originalLimits.ToCharString().ConstData(),
        newLimits.ToCharString().ConstData()));
  }

  if (*stillNotC1 && degree >= 2)
  {
    int smoothed = 0;
    double maxAngle = 0.0, maxDeflection = 0.0;
    Error const error =
        copy->bsplineData.Smooth_G1Discontinuities(0, 1.0, &smoothed, &maxAngle, &maxDeflection, stillNotC1);
    if (error != Error::No_errors)
      result = error;
    if (smoothed > 0)
      ErrorLogger::LogInfo(CharString::Sprintf(
          "Smoothed %s (deg = %d) at %d small G1 discontinuities!!\n     - Max bend angle = %5.3f degrees\n"
          "     - Max deflection = %8.6f\n",
          copy->Inquire_Description(), degree, smoothed, maxAngle, maxDeflection));
  }
  return result;
}

// C1 pieces of one B-spline curve (a parameter-space one with the parameter-space
// tolerance); empty when the curve has no C1 discontinuity, and on failure.
Error CURVEREP_BSplineCurve_Make_C1(BSplineCurve const* curve, bool split, double tolerance,
                                    EntityList<BSplineCurve>* pieces)
{
  pieces->Clear();
  int count = 0;
  Error const counting = curve->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &count, nullptr);
  if (count == 0)
    return counting;

  BSplineCurve* const copy = BSplineCurve::Downcast(Copy_Curve(curve, false));
  if (!copy)
    return Error::Insufficient_memory;
  int const degree = copy->bsplineData.degree[0];
  bool stillNotC1 = false;
  Error result = Condition_Copy(copy, &stillNotC1);

  double const threshold = degree == 1 ? 10.0 : 0.0;
  bool examineMagnitudes = true;
  if (stillNotC1 && split && result == Error::No_errors)
    result = Split_AtLargeDiscontinuities(copy, threshold, pieces);
  else
  {
    pieces->Append(copy);
    if (stillNotC1)
    {
      examineMagnitudes = false;
      if (result == Error::No_errors)
      {
        int large = 0;
        double maxAngle = 0.0;
        result = copy->bsplineData.Inquire_C1Discontinuities(0, threshold, nullptr, &large, &maxAngle);
        if (large > 0)
          ErrorLogger::LogWarning(CharString::Sprintf(
              "%s (deg = %d) still contains %d large G1 discontinuities!!\n     - Max bend angle = %5.3f degrees\n",
              copy->Inquire_Description(), degree, large, maxAngle));
      }
    }
  }

  if (result == Error::No_errors && examineMagnitudes)
    result = Reparameterize_Pieces(tolerance, pieces);
  if (result != Error::No_errors)
    Delete_All(*pieces);
  return result;
}

// Wraps the conditioned pieces of a p-curve's 2-D B-spline into new p-curves on its
// surface, each announced by a derived copy event from the input; pieces not wrapped are
// deleted.
Error Wrap_PSpacePieces(PSpaceCurve const* curve, Surface const* surface, EntityList<BSplineCurve>& pieces,
                        EntityList<Curve>* curves)
{
  Error result = Error::No_errors;
  int i = 0;
  for (; i < pieces.Size() && result == Error::No_errors; ++i)
  {
    PSpaceCurve* wrapped = nullptr;
    result = PSpaceCurve::Create(pieces[i], surface, &wrapped);
    if (result != Error::No_errors)
      break;
    pieces[i] = nullptr;
    curves->Append(wrapped);
    result = RQ::CopyEvent(const_cast<PSpaceCurve*>(curve), wrapped, true).Broadcast();
  }
  for (; i < pieces.Size(); ++i)
    if (pieces[i])
      pieces[i]->Delete();
  pieces.Clear();
  return result;
}

// The last step of splitting a p-curve: the input itself (when nothing was made from it)
// or every piece made so far, cut where it crosses a tangent break of its surface. A piece
// whose cut fails contributes nothing (its code is returned), one without crossings
// itself, a cut piece its parts in order; the pieces replaced are deleted. When the input
// itself cannot be cut the list stays empty.
Error Split_AtSurfaceBreaks(PSpaceCurve const* input, EntityList<Curve>* curves)
{
  if (curves->Size() == 0)
  {
    EntityList<PSpaceCurve> pieces;
    Error const error = CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities(input, &pieces);
    for (int i = 0; i < pieces.Size(); ++i)
      curves->Append(pieces[i]);
    return error;
  }
  Error result = Error::No_errors;
  EntityList<Curve> fresh;
  for (int i = 0; i < curves->Size(); ++i)
  {
    EntityList<PSpaceCurve> pieces;
    Error const error =
        CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities(PSpaceCurve::Downcast((*curves)[i]), &pieces);
    if (error != Error::No_errors)
      result = error;
    else if (pieces.Size() == 0)
      fresh.Append((*curves)[i]);
    else
      for (int k = 0; k < pieces.Size(); ++k)
        fresh.Append(pieces[k]);
  }
  CurveRepair::Delete_ReplacedCurves(*curves, fresh);
  *curves = fresh;
  return result;
}

} // namespace

Error CurveRepair::Repair(Curve const* curve, int options, EntityList<Curve>* curves)
{
  curves->Clear();
  Curve const* working = curve;
  BSplineCurve* copy = nullptr;
  Error result = Error::No_errors;
  PSpaceCurve const* const pcurve = PSpaceCurve::Downcast(curve);

  if ((options & Option_BSplineCopy) && !BSplineCurve::Downcast(curve) && !pcurve)
  {
    bool reparameterized = false;
    double deviation = 0.0;
    result = curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation);
    if (copy)
      working = copy;
  }

  if (options & (Option_MakeC1 | Option_Split))
  {
    Error const error = Curve_Make_C1(working, (options & Option_Split) != 0, curves);
    if (error != Error::No_errors)
      result = error;
  }

  if (copy)
  {
    if (curves->Size() == 0)
      curves->Append(copy);
    else
      copy->Delete();
  }

  if ((options & Option_Split) && pcurve)
  {
    Error const error = Split_AtSurfaceBreaks(pcurve, curves);
    if (error != Error::No_errors)
      result = error;
  }

  for (int i = 0; result == Error::No_errors && i < curves->Size(); ++i)
  {
    Curve* const made = (*curves)[i];
    BSplineCurve* bspline = BSplineCurve::Downcast(made);
    if (PSpaceCurve const* p = PSpaceCurve::Downcast(made))
      bspline = PSpace_BSpline(p);
    if (bspline)
      result = bspline->Use_BezierBasis();
  }

  if (result != Error::No_errors)
    Delete_All(*curves);
  return result;
}

Error CurveRepair::Curve_Make_C1(Curve const* curve, bool split, EntityList<Curve>* curves)
{
  curves->Clear();
  if (BSplineCurve const* bspline = BSplineCurve::Downcast(curve))
  {
    EntityList<BSplineCurve> pieces;
    Error const error = CURVEREP_BSplineCurve_Make_C1(bspline, split, Tolerance::LargeSamePoint_, &pieces);
    for (int i = 0; i < pieces.Size(); ++i)
      curves->Append(pieces[i]);
    return error;
  }
  PSpaceCurve const* const pcurve = PSpaceCurve::Downcast(curve);
  if (!pcurve)
    return Error::No_errors;

  Surface const* const surface = Surface_Of(pcurve);
  BSplineCurve const* const pspace = pcurve->Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Invalid_entity;
  double pspaceTolerance = 0.0;
  Error const measuring =
      SurfaceCurve_Compute_PSpaceTolerance(pcurve, surface, Tolerance::LargeSamePoint_, &pspaceTolerance);
  EntityList<BSplineCurve> pieces;
  Error const running = CURVEREP_BSplineCurve_Make_C1(pspace, split, pspaceTolerance, &pieces);
  Error result = running != Error::No_errors ? running : measuring;
  if (result != Error::No_errors)
  {
    Delete_All(pieces);
    return result;
  }
  return Wrap_PSpacePieces(pcurve, surface, pieces, curves);
}

Error CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities(PSpaceCurve const* curve,
                                                              EntityList<PSpaceCurve>* pieces)
{
  pieces->Clear();
  if (!curve)
    return Error::Invalid_entity;
  Surface const* const surface = Surface_Of(curve);
  double threshold = 0.0;
  if (BSplineSurface const* patch = BSplineSurface::Downcast(surface))
  {
    BSpline const& data = patch->bsplineData;
    bool const faceted = (data.degree[0] == 1 && data.Inquire_NumIntervals(0) >= 2) ||
                         (data.degree[1] == 1 && data.Inquire_NumIntervals(1) >= 2);
    if (faceted)
      threshold = 10.0;
  }

  RQ::Array<double> parameters;
  Error const listing = curve->Inquire_SurfaceDiscontinuities(threshold, parameters);
  if (parameters.Size() == 0)
    return listing;
  ErrorLogger::LogInfo(CharString::Sprintf(
      "CurveRepair::PSpaceCurve_Split_SurfaceG1Discontinuities:  %s crosses %d G1 discontinuities in %s!!\n",
      curve->Inquire_Description(), parameters.Size(), surface ? surface->Inquire_Description() : ""));
  EntityList<Curve> cut;
  Error const cutting = CURVEREP_Curve_CopyAndSplitMultiple(curve, &parameters, &cut);
  Error const result = cutting != Error::No_errors ? cutting : listing;
  if (result != Error::No_errors)
  {
    Delete_All(cut);
    return result;
  }
  for (int i = 0; i < cut.Size(); ++i)
    pieces->Append(PSpaceCurve::Downcast(cut[i]));
  return result;
}

Error CurveRepair::SurfaceCurve_Compute_PSpaceTolerance(SurfaceCurve const* curve, Surface const* surface,
                                                        double tolerance, double* pspaceTolerance)
{
  *pspaceTolerance = 0.0;
  Error result = Error::No_errors;
  Interval limits = Interval::Invalid();
  Error const limiting = curve->Inquire_Limits(limits);
  if (limiting != Error::No_errors)
    result = limiting;

  double const zero = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  double sum = 0.0;
  int count = 0;
  for (int j = 1; j <= 5; ++j)
  {
    double const f = j / 6.0;
    double const t = (1.0 - f) * limits.Min() + f * limits.Max();
    Vector2D uv, duv;
    Error const evaluating = curve->Evaluate_SurfaceParameterDerivative(surface, t, uv, duv);
    if (evaluating != Error::No_errors)
      result = evaluating;
    double const length = duv.Magnitude();
    if (!(length > zero))
      continue;
    Vector2D const unit(duv.U() / length, duv.V() / length);
    Vector3D point, su, sv, step;
    Error const partials = surface->Evaluate_Partials(uv, point, su, sv);
    if (partials != Error::No_errors)
      result = partials;
    RQ::DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(unit, su, sv, step);
    sum += step.Magnitude();
    ++count;
  }
  // A mean step of length 0 (a degenerate surface) measures nothing either.
  if (count > 0 && sum > 0.0)
    *pspaceTolerance = tolerance / (sum / count);
  else
  {
    *pspaceTolerance = tolerance / 10.0;
    ErrorLogger::LogWarning("CurveRepair::SurfaceCurve_Compute_PSpaceTolerance:  Cannot accurately compute 2-D tolerance!\n");
  }
  return result;
}

Error CurveRepair::Delete_ReplacedCurves(EntityList<Curve>& curves, EntityList<Curve> const& kept)
{
  for (int i = 0; i < curves.Size(); ++i)
  {
    Curve* const curve = curves[i];
    if (!curve)
      continue;
    bool found = false;
    for (int k = 0; k < kept.Size() && !found; ++k)
      found = kept[k] == curve;
    if (!found)
    {
      curve->Delete();
      curves[i] = nullptr;
    }
  }
  return Error::No_errors;
}

Error CurveRepair::BSplineCurves_Create_BSplineCurve(EntityList<BSplineCurve> const* curves, BSplineCurve** joined)
{
  *joined = nullptr;
  if (!curves || curves->Size() == 0)
    return Error::Invalid_specification;
  BSplineCurve* const result = BSplineCurve::Downcast(Copy_Curve((*curves)[0], false));
  if (!result)
    return Error::Insufficient_memory;
  for (int i = 1; i < curves->Size(); ++i)
  {
    Error const error = result->Join((*curves)[i]);
    if (error != Error::No_errors)
    {
      result->Delete();
      return error;
    }
  }
  *joined = result;
  return Error::No_errors;
}
