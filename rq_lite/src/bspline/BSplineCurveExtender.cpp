// BSplineCurveExtender: extension of B-spline curves and of the parameter-space curves of
// PSpaceCurves, to an interval or towards a point or box, with partial extension by
// bisection when the full one is refused.
#include "rq/bspline/BSplineCurveExtender.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineExtender.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"

using namespace RQ;

namespace
{

// The PSpaceCurve whose parameter-space curve this is, seen as a surface curve: the one
// curve of that class holding the B-spline as a strongly binding child; null for none or
// several, and without the curve projection table.
SurfaceCurve const* PSpaceBSplineCurve_Inquire_PSpaceCurve(BSplineCurve const* curve)
{
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  if (!services || !services->PSpaceCurve_Downcast)
    return nullptr;
  EntityList<Entity> referencing;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, EntitySupportScanner::Relation_Child,
                                                           SurfaceCurve::Static_ClassID(), referencing);
  SurfaceCurve const* found = nullptr;
  int count = 0;
  for (Entity* entity : referencing)
  {
    SurfaceCurve const* const pspace = services->PSpaceCurve_Downcast(Curve::Downcast(entity));
    if (pspace)
    {
      found = pspace;
      ++count;
    }
  }
  return count == 1 ? found : nullptr;
}

// The one surface of a PSpaceCurve.
Surface const* SurfaceOf(SurfaceCurve const* curve)
{
  EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  return surfaces.Size() == 1 ? surfaces[0] : nullptr;
}

// A new PSpaceCurve on the surface along the parameter-space curve.
Error New_PSpaceCurve(BSplineCurve const* pspaceCurve, Surface const* surface, SurfaceCurve** result)
{
  *result = nullptr;
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  if (!services || !services->PSpaceCurve_Create)
    return CurveProjectionServices::Report_Missing("BSplineCurveExtender::Check_ExtensionGeometry");
  return services->PSpaceCurve_Create(pspaceCurve, surface, result);
}

Interval LimitsOf(BSplineCurve const* curve)
{
  Interval limits;
  curve->Inquire_Limits(limits);
  return limits;
}

// The knots of the extension piece of one end: (new, lower) at the start, (upper, new)
// at the end.
void PieceKnots(Interval const& limits, bool atStart, double newLimit, double& k0, double& k1)
{
  k0 = atStart ? newLimit : limits.Max();
  k1 = atStart ? limits.Min() : newLimit;
}

// The wrong-side refusal of a single extension.
Error Report_WrongSide(char const* operation, BSplineCurve const* curve, double newLimit, Interval const& limits)
{
  ErrorLogger::LogError(CharString::Sprintf(
      "BSplineCurveExtender::%s:  New limit of %s (%lf) not on correct side of existing interval %s\n", operation,
      curve->Inquire_Description(), newLimit, limits.ToCharString(CharString::Format_Default, 0).Data()));
  return Error::Parameter_outofrange;
}

// One extension piece of the curve's kind, held by `hold`.
Error New_Piece(BSplineCurve const* curve, int degree, double k0, double k1, BindingEntityReference<BSplineCurve>& hold)
{
  BSplineCurve* piece = nullptr;
  Error error = BSplineCurve::Create_Bezier(&piece, 2, degree, curve->bsplineData.numCoordinates,
                                            curve->bsplineData.rational, curve->parameterSpace);
  if (error != Error::No_errors)
    return error;
  hold = piece;
  error = piece->bsplineData.Assign_Knot(0, 0, k0);
  if (error == Error::No_errors)
    error = piece->bsplineData.Assign_Knot(1, 0, k1);
  return error;
}

// Joins the checked piece at the chosen end: appended at the end; at the start the curve
// is appended to the piece and takes the joined data.
Error Join_Piece(BSplineCurve* curve, BSplineCurve* piece, bool atStart)
{
  if (!atStart)
    return curve->Join(piece);
  Error const error = piece->Join(curve);
  if (error != Error::No_errors)
    return error;
  *curve = *piece;
  return ChangeEvent(curve, false).Broadcast();
}

// Extends one end in the given mode, or as far as the checks allow when `partial` is
// given; `partial` is set when the end was not extended fully.
Error Extend_End(BSplineCurve* curve, bool atStart, double newLimit, bool exact, bool* partial)
{
  Error error = BSplineCurveExtender::Extend_Single(curve, atStart, newLimit, exact);
  if (error == Error::No_errors)
    return error;
  if (!partial || (error != Error::Unextendable_curve && error != Error::Invalid_weight))
    return error;
  error = BSplineCurveExtender::Extend_Single_Partially(curve, atStart, newLimit, exact);
  if (error != Error::No_errors)
    return error;
  *partial = true;
  return Error::No_errors;
}

} // namespace

Error BSplineCurveExtender::Extend(BSplineCurve* curve, Interval const& interval, bool exact, bool* partial)
{
  bool const mode = exact || curve->bsplineData.rational;
  double const c = Tolerance::Convergence;
  if (partial)
    *partial = false;
  Interval const limits = LimitsOf(curve);
  if (!(limits.Min() >= interval.Min() && interval.Max() >= limits.Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "BSplineCurveExtender::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
        curve->Inquire_Description(), limits.ToCharString(CharString::Format_Default, 0).Data(),
        interval.ToCharString(CharString::Format_Default, 0).Data()));
    return Error::Parameter_outofrange;
  }
  bool const closed = curve->Inquire_Closed();
  for (bool const atStart : {true, false})
  {
    bool const wanted = atStart ? interval.Min() < limits.Min() - c : interval.Max() > limits.Max() + c;
    if (!wanted)
      continue;
    if (closed)
    {
      if (partial)
      {
        *partial = true;
        return Error::No_errors;
      }
      ErrorLogger::LogError(
          CharString::Sprintf("BSplineCurveExtender::Extend:\n\tRejecting %s extension due to closure in %s!\n",
                              curve->Inquire_Description(), "U"));
      return Error::Unextendable_curve;
    }
    Error const error = Extend_End(curve, atStart, atStart ? interval.Min() : interval.Max(), mode, partial);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error BSplineCurveExtender::Extend(BSplineCurve* curve, Vector3D const* point, IntervalVector3D const* box,
                                   bool exact, bool* partial)
{
  if (partial)
    *partial = false;
  for (bool const atStart : {true, false})
  {
    Interval const limits = LimitsOf(curve);
    Interval target = limits;
    Error error = BSplineExtender::BSpline_Predict_Extension(&curve->bsplineData, box, point, 0, atStart,
                                                             atStart ? &target.Min() : &target.Max());
    if (error != Error::No_errors)
      return error;
    if (target.Min() == limits.Min() && target.Max() == limits.Max())
      continue;
    bool f = false;
    error = Extend(curve, target, exact, &f);
    if (error != Error::No_errors)
      return error;
    if (f && partial)
      *partial = true;
  }
  return Error::No_errors;
}

Error BSplineCurveExtender::Extend_Single(BSplineCurve* curve, bool atStart, double newLimit, bool exact)
{
  if (exact)
    return Extrapolate_Single(curve, atStart, newLimit);
  Interval const limits = LimitsOf(curve);
  double k0 = 0.0;
  double k1 = 0.0;
  PieceKnots(limits, atStart, newLimit, k0, k1);
  if (k1 < k0)
    return Report_WrongSide("Extend_Single", curve, newLimit, limits);
  Error error = curve->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  BindingEntityReference<BSplineCurve> hold;
  error = New_Piece(curve, 1, k0, k1, hold);
  if (error != Error::No_errors)
    return error;
  BSplineCurve* const piece = hold.Get();
  error = BSplineExtender::BSpline_Compute_Extension(&curve->bsplineData, 0, atStart, &piece->bsplineData);
  if (error == Error::No_errors)
    error = Check_ExtensionGeometry(curve, piece, atStart);
  if (error == Error::No_errors)
    error = piece->Elevate_Degree(curve->bsplineData.degree[0]);
  // The raised piece comes back in standard form; the join needs both in Bezier form.
  if (error == Error::No_errors)
    error = piece->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  return Join_Piece(curve, piece, atStart);
}

Error BSplineCurveExtender::Extend_Single_Partially(BSplineCurve* curve, bool atStart, double newLimit, bool exact)
{
  Interval const limits = LimitsOf(curve);
  double const start = atStart ? limits.Min() : limits.Max();
  double good = start;
  double bad = newLimit;
  for (int step = 0; step < 40; ++step)
  {
    double const mid = 0.5 * (good + bad);
    BindingEntityReference<Entity> copy;
    BSplineCurve* trial = nullptr;
    if (curve->parameterSpace)
    {
      SurfaceCurve const* const pspace = PSpaceBSplineCurve_Inquire_PSpaceCurve(curve);
      if (!pspace)
        return Error::Invalid_entity;
      copy = EntityCopier::Copy(pspace, false, false);
      SurfaceCurve const* const copied = SurfaceCurve::Downcast(copy.Get());
      Surface const* const surface = copied ? SurfaceOf(copied) : nullptr;
      if (surface)
        trial = const_cast<BSplineCurve*>(copied->Inquire_PSpaceBSplineCurve(surface));
    }
    else
    {
      copy = EntityCopier::Copy(curve, false, false);
      trial = BSplineCurve::Downcast(copy.Get());
    }
    if (!trial)
      return Error::Insufficient_memory;
    Error const error = Extend_Single(trial, atStart, mid, exact);
    if (error == Error::No_errors)
      good = mid;
    else if (error == Error::Unextendable_curve || error == Error::Invalid_weight)
      bad = mid;
    else
      return error;
  }
  if (good == start)
    return Error::No_errors;
  return Extend_Single(curve, atStart, good, exact);
}

Error BSplineCurveExtender::Extrapolate_Single(BSplineCurve* curve, bool atStart, double newLimit)
{
  Interval const limits = LimitsOf(curve);
  double k0 = 0.0;
  double k1 = 0.0;
  PieceKnots(limits, atStart, newLimit, k0, k1);
  if (k1 < k0)
    return Report_WrongSide("Extrapolate_Single", curve, newLimit, limits);
  Error error = curve->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  BindingEntityReference<BSplineCurve> hold;
  error = New_Piece(curve, curve->bsplineData.degree[0], k0, k1, hold);
  if (error != Error::No_errors)
    return error;
  BSplineCurve* const piece = hold.Get();
  error = BSplineExtender::BSpline_Compute_Extrapolation(&curve->bsplineData, 0, atStart, &piece->bsplineData);
  if (error == Error::No_errors)
    error = Check_ExtensionGeometry(curve, piece, atStart);
  if (error != Error::No_errors)
    return error;
  return Join_Piece(curve, piece, atStart);
}

Error BSplineCurveExtender::Check_ExtensionGeometry(BSplineCurve const* curve, BSplineCurve const* piece,
                                                    bool atStart)
{
  if (!piece->parameterSpace)
    return Check_ExtensionIntersection(curve, piece, atStart);
  KeepAlive const keepPiece(piece);
  SurfaceCurve const* const pspace = PSpaceBSplineCurve_Inquire_PSpaceCurve(curve);
  if (!pspace)
    return Error::Invalid_entity;
  Surface const* const surface = SurfaceOf(pspace);
  {
    SurfaceCurve* made = nullptr;
    Error error = New_PSpaceCurve(piece, surface, &made);
    BindingEntityReference<SurfaceCurve> pspacePiece(made);
    if (error != Error::No_errors)
      return error;
    BSplineCurve* formed = nullptr;
    bool reparameterized = false;
    double deviation = 0.0;
    error = pspace->Create_BSpline(nullptr, 0.0, &formed, &reparameterized, &deviation);
    BindingEntityReference<BSplineCurve> curveForm(formed);
    if (error != Error::No_errors)
      return error;
    formed = nullptr;
    error = made->Create_BSpline(nullptr, 0.0, &formed, &reparameterized, &deviation);
    BindingEntityReference<BSplineCurve> pieceForm(formed);
    if (error != Error::No_errors || !formed)
      return Error::Unextendable_curve;
    error = BSplineExtender::BSpline_Check_ExtensionGeometry(&curveForm->bsplineData, 0, atStart,
                                                             &pieceForm->bsplineData);
    if (error != Error::No_errors)
      return error;
    CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
    if (!services || !services->PSpaceCurve_Compute_AccuratePSpaceExtentBox)
      return CurveProjectionServices::Report_Missing("BSplineCurveExtender::Check_ExtensionGeometry");
    IntervalVector2D box;
    double excursion = 0.0;
    error = services->PSpaceCurve_Compute_AccuratePSpaceExtentBox(made, box, &excursion);
    if (error != Error::No_errors || excursion > 0.0)
      return Error::Unextendable_curve;
  }
  return Check_ExtensionIntersection(curve, piece, atStart);
}

Error BSplineCurveExtender::Check_ExtensionIntersection(BSplineCurve const* curve, BSplineCurve const* piece,
                                                        bool atStart)
{
  KeepAlive const keepPiece(piece);
  Curve const* A = curve;
  Curve const* B = piece;
  BindingEntityReference<SurfaceCurve> pspacePiece;
  if (piece->parameterSpace)
  {
    SurfaceCurve const* const pspace = PSpaceBSplineCurve_Inquire_PSpaceCurve(curve);
    if (!pspace)
      return Error::Invalid_entity;
    SurfaceCurve* made = nullptr;
    Error const error = New_PSpaceCurve(piece, SurfaceOf(pspace), &made);
    pspacePiece = made;
    if (error != Error::No_errors)
      return error;
    A = pspace;
    B = made;
  }
  Interval limitsA;
  Interval limitsB;
  A->Inquire_Limits(limitsA);
  B->Inquire_Limits(limitsB);
  Array<IsectProjPoint> points;
  Error const error = A->Compute_LocalExtremeDistances(B, &points);
  if (error != Error::No_errors)
    return error;
  Vector3D startPoint;
  Vector3D endPoint;
  A->Evaluate(limitsA.Min(), startPoint);
  A->Evaluate(limitsA.Max(), endPoint);
  Vector3D const& join = atStart ? startPoint : endPoint;
  for (int k = 0; k < points.Size(); ++k)
  {
    IsectProjPoint& point = points[k];
    if (point.end1.s[0] < limitsA.Min() || point.end1.s[0] > limitsA.Max())
    {
      point.end1.s[0] = limitsA.ClampValue(point.end1.s[0]);
      A->Evaluate(point.end1.s[0], point.end1.P);
      point.Compute_Distance();
    }
    if (point.end2.s[0] < limitsB.Min() || point.end2.s[0] > limitsB.Max())
    {
      point.end2.s[0] = limitsB.ClampValue(point.end2.s[0]);
      B->Evaluate(point.end2.s[0], point.end2.P);
      point.Compute_Distance();
    }
    double const d0 = startPoint.Distance(point.end2.P);
    double const d1 = endPoint.Distance(point.end2.P);
    if (join.Distance(point.end1.P) > Tolerance::LargeSamePoint_ && d0 > point.distance && d1 > point.distance)
      return Error::Unextendable_curve;
  }
  return Error::No_errors;
}
