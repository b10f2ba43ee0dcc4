// BSplineCurveServices: the B-spline layer's operations that the curve defaults call.
//
// The B-spline layer (rq_bspline) sits above this folder and links it; this folder never
// links it back. The curve defaults that work on B-spline forms (the B-spline copy, the
// cached Bezier forms behind the distance and intersection defaults) reach that layer
// through this one table of plain function pointers, which the B-spline layer fills and
// installs with Install once it is linked into a program. Installation is an explicit
// call made by the B-spline layer itself (it does not rely on static initialisers of
// objects a program may never reference). The curve-to-curve distances, which build
// projection trees, come from the surface layer through CurveProjectionServices instead.
//
// Contract: until a table is installed, or for an entry left null, the defaults that need
// it log "<operation>:  B-spline services are not installed!\n" as an error and return 3
// (Missing_callback); no B-spline is made or cached. Install keeps the pointer, not a copy:
// the table must outlive every call (a static object of the B-spline layer). Threads:
// Install stores and Inquire loads the pointer atomically; the table is only read.
#ifndef RQ_CURVES_BSPLINECURVESERVICES_H
#define RQ_CURVES_BSPLINECURVESERVICES_H

#include "rq/base/Array.h"
#include "rq/base/ClassID.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class IsectProjPoint;

struct BSplineCurveServices
{
  // The B-spline curve as the Curve it is (its class derives from Curve; only the
  // B-spline layer sees that derivation).
  Curve* (*AsCurve)(BSplineCurve* curve) = nullptr;
  // BSplineCurve::Static_ClassID.
  ClassID const& (*BSplineCurve_ClassID)() = nullptr;
  // BSplineCurve::Create_Bezier: an empty Bezier-form curve with degree (breakpoints - 1)
  // + 1 control points, for the exact forms of the analytic curves.
  Error (*Create_Bezier)(BSplineCurve** result, int numBreakpoints, int degree,
                         unsigned char numCoordinates, bool rational, bool parameterSpace) = nullptr;
  // Sets breakpoint (knot) `index` of the curve.
  Error (*Assign_Knot)(BSplineCurve* curve, int index, double value) = nullptr;
  // Sets control point `index` of the curve from `coordinates` in stored form ((x w, y w,
  // z w, w) when rational).
  Error (*Assign_ControlPoint)(BSplineCurve* curve, int index, double const* coordinates) = nullptr;
  // BSplineCurveCacher::Inquire_CachedBSpline: a B-spline form of the curve (the curve
  // itself, or a form cached on it and owned by the cache).
  Error (*Inquire_CachedBSpline)(Curve const* curve, double tolerance, bool bezier,
                                 BSplineCurve const** result, bool* reparameterized,
                                 double* deviation) = nullptr;
  // BSplineCurveCacher::Filter_IsectProjPoints: the ends lying on the cached form put
  // back onto the curve.
  Error (*Filter_IsectProjPoints)(Curve const* curve, BSplineCurve const* cached,
                                  bool reparameterized, double deviation,
                                  Array<IsectProjPoint>* points) = nullptr;
  // BSplineCurveCacher::Filter_Limits: a parameter range of the curve mapped onto the
  // cached form.
  Error (*Filter_Limits)(Curve const* curve, BSplineCurve const* cached, bool reparameterized,
                         double deviation, Interval* limits) = nullptr;
  // The crossings of two Bezier-form curves (end1 on the first).
  Error (*BezCurve_Intersect_BezCurve)(BSplineCurve const* curve1, BSplineCurve const* curve2,
                                       Interval const* limits1, Interval const* limits2,
                                       Vector3D const& direction, double tolerance,
                                       Array<IsectProjPoint>* results) = nullptr;
  // The local extremes of the distance from a point to a Bezier-form curve, and its local
  // tangencies for a point and a direction (end1 on the curve).
  Error (*BezCurve_Compute_CoordLocalExtremeDistances)(BSplineCurve const* curve,
                                                       Vector3D const& point,
                                                       Array<IsectProjPoint>* results) = nullptr;
  Error (*BezCurve_Compute_CoordLocalTangencies)(BSplineCurve const* curve, Vector3D const& point,
                                                 Vector3D const& direction,
                                                 Array<IsectProjPoint>* results) = nullptr;
  // CurveProjectPoint::Compute_CoordLimitedMinimumDistance: the nearest point of any curve
  // within a parameter range (the curve's limits when null).
  Error (*Compute_CoordLimitedMinimumDistance)(Curve const* curve, Vector3D const& point,
                                               Interval const* range, Interval const* window,
                                               bool* stop, IsectProjPoint* result) = nullptr;
  // The fit of a B-spline of the degree to the curve over the range within the tolerance,
  // in the curve's parameter or by arc length (Curve::Create_BSplineApproximation).
  Error (*Create_BSplineApproximation)(Curve const* curve, Interval const* limits, double tolerance,
                                       int degree, bool arcLength, BSplineCurve** result) = nullptr;
  // BSplineCurve::Relimit: the curve cut down to a range within its limits.
  Error (*Relimit)(BSplineCurve* curve, Interval const& range) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(BSplineCurveServices const* services);
  // The table in use, or null.
  static BSplineCurveServices const* Inquire();
  // Logs the error "<operation>:  B-spline services are not installed!\n" and returns
  // Missing_callback.
  static Error Report_Missing(char const* operation);
};

} // namespace RQ

#endif
