// BSplineSurfaceServices: the B-spline layer's surface operations that the surface
// defaults and the plane call.
//
// The B-spline layer (rq_bspline) sits above rq/curves, which does not link it. The
// operations that make or hand on B-spline surfaces (the B-spline copy of any surface,
// the plane's exact Bezier patch, the projection of B-spline curves onto planes) reach
// that layer through this one table of plain function pointers, which the B-spline layer
// fills and installs with Install once it is linked into a program, as it does for the
// curves' table (BSplineCurveServices).
//
// Contract: until a table is installed, or for an entry left null, the operations that
// need it log "<operation>:  B-spline services are not installed!\n" as an error and
// return 3 (Missing_callback); a surface made before the missing step is deleted, so
// nothing is handed out. Install keeps the pointer, not a copy: the table must outlive
// every call. Threads: Install stores and Inquire loads the pointer atomically.
#ifndef RQ_CURVES_BSPLINESURFACESERVICES_H
#define RQ_CURVES_BSPLINESURFACESERVICES_H

#include "rq/base/Error.h"

namespace RQ
{

class BSplineCurve;
class BSplineSurface;
class ClassID;
class IntervalVector2D;
class Surface;

struct BSplineSurfaceServices
{
  // The B-spline surface as the Surface it is.
  Surface* (*AsSurface)(BSplineSurface* surface) = nullptr;
  // BSplineSurface::Create_Bezier: an empty surface in Bezier form with
  // (knotsU - 1) degreeU + 1 by (knotsV - 1) degreeV + 1 control points.
  Error (*Create_Bezier)(BSplineSurface** result, int knotsU, int knotsV, int degreeU,
                         int degreeV, unsigned char coordinates, bool rational) = nullptr;
  // Sets control point (i, j), i along u, from `coordinates` (weighted when rational).
  void (*Assign_ControlPoint)(BSplineSurface* surface, int i, int j,
                              double const* coordinates) = nullptr;
  // Sets knot `index` of direction `dir` (0 u, 1 v).
  void (*Assign_Knot)(BSplineSurface* surface, int index, short dir, double value) = nullptr;

  // The B-spline curve operations of the projections onto planes. Control points are
  // read and written stored form: (x w, y w, z w, w) when rational, (x, y, z) otherwise.
  // A copy of the curve (EntityCopier::Copy without sharing or events), null on failure.
  BSplineCurve* (*Curve_Copy)(BSplineCurve const* curve) = nullptr;
  // Entity::Delete of the curve.
  void (*Curve_Delete)(BSplineCurve* curve) = nullptr;
  int (*Curve_NumControlPoints)(BSplineCurve const* curve) = nullptr;
  bool (*Curve_Rational)(BSplineCurve const* curve) = nullptr;
  void (*Curve_Inquire_ControlPoint)(BSplineCurve const* curve, int index,
                                     double* coordinates) = nullptr;
  void (*Curve_Assign_ControlPoint)(BSplineCurve* curve, int index,
                                    double const* coordinates) = nullptr;
  // BSplineCurve::Make_ParameterSpaceBSpline.
  Error (*Curve_Make_ParameterSpaceBSpline)(BSplineCurve* curve) = nullptr;
  // The fit of a B-spline surface of the two degrees to a surface over the box
  // (Surface::Create_BSplineApproximation).
  Error (*Create_BSplineApproximation)(Surface const* surface, IntervalVector2D const* limits, double tolerance,
                                       int degreeU, int degreeV, BSplineSurface** result) = nullptr;
  // The B-spline surface's class identifier (a surface in it takes any placement as it is).
  ClassID const& (*BSplineSurface_ClassID)() = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(BSplineSurfaceServices const* services);
  // The table in use, or null.
  static BSplineSurfaceServices const* Inquire();
  // Logs the error "<operation>:  B-spline services are not installed!\n" and returns
  // Missing_callback.
  static Error Report_Missing(char const* operation);
};

} // namespace RQ

#endif
