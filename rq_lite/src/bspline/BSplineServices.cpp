// BSplineServices: the B-spline layer's entries of the curve and surface service tables,
// and their installation.
#include "rq/bspline/BSplineServices.h"

#include "rq/bspline/BSplineApproximatedCurve.h"
#include "rq/bspline/BSplineApproximatedSurface.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierCurveIntersectBezierCurve.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/object/EntityCopier.h"
#include "rq/curves/BSplineSurfaceServices.h"

namespace RQ
{

namespace
{

// The curve layer's table: the B-spline curve's identity, the cached Bezier forms with
// their filters, and the point queries and crossings on Bezier forms.
BSplineCurveServices Make_CurveServices()
{
  // None of the lambdas below captures anything, so what an entry does depends on its arguments
  // alone and the table can be built before any curve exists.
  BSplineCurveServices s;
  // The implicit upcast compiles only where BSplineCurve is a complete type, as it is here through
  // its header.
  s.AsCurve = [](BSplineCurve* curve) -> Curve* { return curve; };
  s.BSplineCurve_ClassID = &BSplineCurve::Static_ClassID;
  s.Create_Bezier = &BSplineCurve::Create_Bezier;
  // The direction passed on is fixed at 0, because a curve uses only the first of the two
  // directions that the shared B-spline data provides for.
  s.Assign_Knot = [](BSplineCurve* curve, int index, double value) {
    return curve->bsplineData.Assign_Knot(index, 0, value);
  };
  s.Assign_ControlPoint = [](BSplineCurve* curve, int index, double const* coordinates) {
    return curve->bsplineData.Assign_ControlPoint(index, 0, coordinates);
  };
  s.Inquire_CachedBSpline = &BSplineCurveCacher::Inquire_CachedBSpline;
  s.Filter_IsectProjPoints = &BSplineCurveCacher::Filter_IsectProjPoints;
  // The table passes the limits by pointer and the filter takes them by reference, so limits must
  // not be null here.
  s.Filter_Limits = [](Curve const* curve, BSplineCurve const* cached, bool reparameterized,
                       double deviation, Interval* limits) {
    return BSplineCurveCacher::Filter_Limits(curve, cached, reparameterized, deviation, *limits);
  };
  s.BezCurve_Intersect_BezCurve = &BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve;
  s.BezCurve_Compute_CoordLocalExtremeDistances = &CurveProjectPoint::BezCurve_Compute_CoordLocalExtremeDistances;
  s.BezCurve_Compute_CoordLocalTangencies = &CurveProjectPoint::BezCurve_Compute_CoordLocalTangencies;
  s.Compute_CoordLimitedMinimumDistance = &CurveProjectPoint::Compute_CoordLimitedMinimumDistance;
  s.Create_BSplineApproximation = &BSplineApproximatedCurve::Create_BSplineApproximation;
  s.Relimit = [](BSplineCurve* curve, Interval const& range) { return curve->Relimit(range); };
  return s;
}

// The surface layer's table: the B-spline surface as a Surface and the making of a Bezier
// patch point by point; the curve entries serve the projections of B-spline curves onto
// planes.
BSplineSurfaceServices Make_SurfaceServices()
{
  BSplineSurfaceServices s;
  s.AsSurface = [](BSplineSurface* surface) -> Surface* { return surface; };
  // The knot counts are breakpoints, not knots with multiplicity: degree 3 with 2 knots in a
  // direction makes one piece of 3 * (2 - 1) + 1 = 4 control points.
  s.Create_Bezier = [](BSplineSurface** result, int knotsU, int knotsV, int degreeU, int degreeV,
                       unsigned char coordinates, bool rational) {
    return BSplineSurface::Create_Bezier(result, knotsU, knotsV, degreeU, degreeV, coordinates, rational);
  };
  s.Assign_ControlPoint = [](BSplineSurface* surface, int i, int j, double const* coordinates) {
    surface->bsplineData.Assign_ControlPoint(i, j, coordinates);
  };
  // The index comes before the direction. Both are integers that convert silently, so swapping
  // them would still compile.
  s.Assign_Knot = [](BSplineSurface* surface, int index, short dir, double value) {
    surface->bsplineData.Assign_Knot(index, dir, value);
  };
  // The caller owns the copy and releases it through Curve_Delete. The copier can return null,
  // which other callers report as insufficient memory, so test the result before use.
  s.Curve_Copy = [](BSplineCurve const* curve) {
    return BSplineCurve::Downcast(EntityCopier::Copy(curve, false, false));
  };
  s.Curve_Delete = [](BSplineCurve* curve) { curve->Delete(); };
  // Control point indices for the two entries below run from 0 to this count less 1.
  s.Curve_NumControlPoints = [](BSplineCurve const* curve) {
    return curve->bsplineData.numControlPoints[0];
  };
  s.Curve_Rational = [](BSplineCurve const* curve) { return curve->bsplineData.rational; };
  s.Curve_Inquire_ControlPoint = [](BSplineCurve const* curve, int index, double* coordinates) {
    curve->bsplineData.Inquire_ControlPoint(index, 0, coordinates);
  };
  s.Curve_Assign_ControlPoint = [](BSplineCurve* curve, int index, double const* coordinates) {
    curve->bsplineData.Assign_ControlPoint(index, 0, coordinates);
  };
  s.Curve_Make_ParameterSpaceBSpline = [](BSplineCurve* curve) {
    return curve->Make_ParameterSpaceBSpline();
  };
  s.Create_BSplineApproximation = &BSplineApproximatedSurface::Create_BSplineApproximation;
  s.BSplineSurface_ClassID = &BSplineSurface::Static_ClassID;
  return s;
}

} // namespace

// Hands each layer the address of its table. A repeated call, as when a first curve and a first
// surface both ask for it, passes the same two addresses again.
void BSplineServices::Install()
{
  // The tables are static because only their addresses are handed on, so they must outlive this
  // call. The functions that fill them must not construct a surface: its constructor calls
  // Install, which would re-enter this initialization.
  static BSplineCurveServices const curves = Make_CurveServices();
  static BSplineSurfaceServices const surfaces = Make_SurfaceServices();
  BSplineCurveServices::Install(&curves);
  BSplineSurfaceServices::Install(&surfaces);
}

} // namespace RQ
