// BSplineCurveCacher: every curve's B-spline form in the Bezier basis, for the algorithms
// that work on Bezier pieces (intersection, projection, extreme distances, extent boxes).
// A B-spline curve in the Bezier basis is its own form; any other curve gets a form built
// once by its own Create_BSpline, converted to the Bezier basis and kept on the curve in a
// BSplineCurveCache attribute until the curve changes. A curve in a surface's parameter
// space (PSpaceCurve, recognised through CurveProjectionServices) whose own cached 3-D
// curve is a B-spline of the basis asked has that curve as its form (reparameterized
// false, error its actual tolerance). The filters map what was found on the form back to
// the curve. A tool class of static operations without state.
//
// The form travels as a triple: the B-spline, the reparameterized flag (its parameter
// differs from the curve's) and the approximation error (0 for an exact form). Callers
// pass the triple that Inquire_CachedBSpline gave unchanged to the filters: ask for the
// form with the Bezier basis, Filter_Limits on the caller's parameter range, work on the
// form's pieces, Filter_IsectProjPoints on the points found.
//
// Ownership: a cached form belongs to its cache; callers never delete it. The curve itself
// is returned when it is its own form.
//
// Errors: operations return Error (0 on success). Inquire_CachedBSpline passes on the
// errors of Create_BSpline, of the Bezier conversion and of the fill; when the fill
// refuses the form, the new form is deleted and the output is null with that error.
// Fill_CachedBSpline refuses a B-spline that is bound already: "INTERNAL ERROR:
// BSplineCurveCacher::Fill_CachedBSpline:  Cached BSplineCurve (%s) is bound!\n" and 2084
// with the existing cache untouched. The filters never drop points; a refined point that
// moved away by more than the tolerance is reported with the warning
// "BSplineCurveCacher::Filter_IsectProjPoints:  New distance out of tolerance\n\tOrig
// distance = %g, new distance = %g, tol = %g (%5.2fx out of tol)\n".
//
// Threads: Inquire_CachedBSpline holds the cacher's recursive lock from the cache lookup
// to the end of the fill, so threads asking for one curve build one cache (the two fast
// paths, the curve itself and a curve on a surface, take no lock). Fill and Flush take no
// lock of their own. A curve must not be changed while another thread uses its form.
#ifndef RQ_BSPLINE_BSPLINECURVECACHER_H
#define RQ_BSPLINE_BSPLINECURVECACHER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class IsectProjPoint;

class BSplineCurveCacher
{
public:
  BSplineCurveCacher() = delete;

  // The curve's B-spline form. With `bezier` false a B-spline curve in either basis is its
  // own form. The tolerance goes to Create_BSpline when a form is built; a cache built
  // earlier is returned whatever tolerance and basis this call asks for.
  static Error Inquire_CachedBSpline(Curve const* curve, double tolerance, bool bezier,
                                     BSplineCurve const** bspline, bool* reparameterized,
                                     double* error);
  // Replaces the curve's cache by one holding the B-spline (which it binds) with the flag
  // and the error.
  static Error Fill_CachedBSpline(Curve const* curve, BSplineCurve const* bspline,
                                  bool reparameterized, double error);
  // Deletes the curve's cache and its cached form, if any; 0.
  static Error Flush_CachedBSpline(Curve const* curve);
  // A parameter range of the curve as the matching range of the form: unchanged when the
  // form is the curve or shares its parameter exactly (error 0, not reparameterized);
  // otherwise the form's Compute_CoordLimits of the curve's points at the two ends.
  static Error Filter_Limits(Curve const* curve, BSplineCurve const* bspline, bool reparameterized,
                             double error, Interval& limits);
  // Every point end lying on the form is put on the curve: its entity becomes the curve
  // and, for a form that is not exact, its position is refined (projected onto the curve
  // when reparameterized, else evaluated at its parameter) and the distance recomputed.
  // The last failing projection or evaluation is returned; that end keeps its values.
  static Error Filter_IsectProjPoints(Curve const* curve, BSplineCurve const* bspline,
                                      bool reparameterized, double error,
                                      Array<IsectProjPoint>* points);
};

} // namespace RQ

#endif
