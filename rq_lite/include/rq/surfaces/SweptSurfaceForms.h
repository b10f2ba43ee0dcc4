// SweptSurfaceForms: what the two swept surfaces (the surface of revolution and the
// extrusion) share on top of their B-spline forms and their profiles: the profile's part
// of the parameter maps to and from the B-spline form, the u-running isoparameter curve
// (the whole profile moved), the fit of a parameter-space curve onto the B-spline form,
// and the closest point answered on the cached form and mapped back. Each surface passes
// its own maps, function objects and message prefixes; the texts named below take the
// prefix given ("Revolution", "Extrusion").
//
// Threads: the operations keep no state; they read the surface and its profile.
#ifndef RQ_SURFACES_SWEPTSURFACEFORMS_H
#define RQ_SURFACES_SWEPTSURFACEFORMS_H

#include <functional>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineApproximatedFunction;
class BSplineCurve;
class BSplineSurface;
class Curve;
class IsectProjPoint;
class PSpaceCurve;
class Surface;
class TransformMatrix;

class SweptSurfaceForms
{
public:
  // The profile parameter u of the surface at parameter t of the profile's B-spline form
  // (toBSpline false), or the B-spline parameter at profile parameter u (toBSpline true).
  // A circle or ellipse profile maps through the ellipse's maps over its limits; a line,
  // B-spline curve or conic keeps the value. Any other profile keeps it too; when its
  // cached B-spline form (BSplineCurveCacher, tolerance 0) is approximate or has a
  // positive deviation, logs "<owner>:  Unsupported profile (%s) with differing
  // parameterization!\n" with the profile's description (error), `owner` naming the
  // calling map ("Revolution::Parameter_Compute_BSplineSurfaceParameter", ...).
  static double Map_ProfileParameter(Curve const* profile, double value, bool toBSpline,
                                     char const* owner);

  // The u-running isoparameter curve of a swept surface: the whole profile moved by
  // `move`. An orphan profile (EntitySupportScanner::Entity_Inquire_Orphan) is copied
  // exactly (EntityCopier::Copy; 2 when no copy comes); any other gives its B-spline form
  // within `tolerance`, replaced, when that form is approximate or missing, by its
  // degree-3 non-rational approximation (Curve::Create_BSplineApproximation), `deviation`
  // then `tolerance`. The profile's B-spline error is returned as it came; otherwise the
  // result of Apply_Transform(move). `result` (owned by the caller) and `deviation` are
  // null and 0 first.
  static Error Create_MovedProfile(Curve const* profile, TransformMatrix const& move,
                                   double tolerance, Curve** result, double* deviation);

  // Fits the function (a parameter-space curve re-expressed in the parameters of
  // `bspline`, the surface's B-spline form) at degree max(3, degree of `pspace`, the
  // curve's parameter-space B-spline) over the curve's limits within `tolerance` (both as
  // the parameter-space and the 3-D tolerance; knot multiplicity 1, at most 1000
  // intervals, no option flags), makes the PSpaceCurve on `bspline` of the fitted curve,
  // and broadcasts a CopyEvent from `curve` to it (derived flag true), whose result is
  // returned. `result` (owned by the caller) is null first; a failing fit or curve
  // creation returns its error with no curve.
  static Error Map_PSpaceCurve(BSplineApproximatedFunction const& function, BSplineCurve const* pspace,
                               BSplineSurface const* bspline, PSpaceCurve const* curve,
                               double tolerance, PSpaceCurve** result);

  // The closest point of `surface` to `point` through its cached B-spline form
  // (BSplineSurfaceCacher, tolerance 0), whose error is returned as it came: the form's
  // answer; when the form is exact and of the same parameterisation (not approximate, no
  // deviation) the end names the surface and that is all. Otherwise the end names the
  // surface, its parameters go through `toSurface` (when the form is approximate) and are
  // clamped into the surface's limits, the surface is evaluated there (an evaluation
  // error replaces the form's) and the distance is measured again; a distance beyond the
  // form's answer plus max(deviation, Tolerance::SamePoint_) logs the warning "<owner>::
  // Compute_CoordMinimumDistance:  New distance out of tolerance\n\tOrig distance = %g, new
  // distance = %g, tol = %g (%5.2fx out of tol)\n". `result` is reset first, `stop` false
  // first when a range is given.
  static Error Compute_CoordMinimumDistance(Surface const* surface,
                                            std::function<Vector2D(Vector2D const&)> const& toSurface,
                                            char const* owner, Vector3D const& point,
                                            Interval const* range, bool* stop,
                                            IsectProjPoint* result);
};

} // namespace RQ

#endif
