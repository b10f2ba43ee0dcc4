// BSplineSurfaceCacher: every surface's B-spline form in the Bezier basis, for the
// algorithms that work on Bezier patches (surface intersection, projection trees, the
// extent boxes of the analytic surfaces). A B-spline surface in the Bezier basis is its
// own form; any other surface gets a form built once by its own Create_BSpline, converted
// to the Bezier basis and kept on the surface in a BSplineSurfaceCache attribute until the
// surface changes. The filters map what was found on the form back to the surface:
// parameter limits, intersection and projection points, and whole intersection curves.
// A tool class of static operations without state, outside namespace RQ.
//
// The form travels as a triple: the B-spline surface, the reparameterized flag (its
// parameters differ from the surface's) and the approximation error (0 for an exact
// form). Callers pass the triple that Inquire_CachedBSpline gave unchanged to the
// filters: ask for the form with the Bezier basis, Filter_Limits on the caller's box,
// work on the form's patches, then Filter_IsectProjPoints or Filter_IntersectionCurves on
// what was found.
//
// Ownership: a cached form belongs to its cache; callers never delete it. The surface
// itself is returned when it is its own form. Curves made by the curve filters belong to
// the caller.
//
// Errors: operations return RQ::Error (0 on success) unless stated. Inquire_CachedBSpline
// passes on the errors of the fill, of the Bezier conversion and of Create_BSpline, in
// that order of precedence; when the fill refuses the form, the new form is deleted and
// the output is null with that error. Fill_CachedBSpline refuses a B-spline surface that
// is bound already: "INTERNAL ERROR:  BSplineSurfaceCacher::Fill_CachedBSpline:  Cached
// BSplineSurface (%s) is bound!\n" and 2084 with the existing cache untouched. The point
// filter never drops points; a refined point that moved away by more than the tolerance is
// reported with the warning "BSplineSurfaceCacher::Filter_IsectProjPoints:  New distance
// out of tolerance\n\tOrig distance = %g, new distance = %g, tol = %g (%5.2fx out of
// tol)\n".
//
// Threads: Inquire_CachedBSpline holds the cacher's recursive lock from the cache lookup
// to the end of the fill, so threads asking for one surface build one cache (the fast
// path, the surface itself, takes no lock). Fill, Flush and the filters take no lock of
// their own. A surface must not be changed while another thread uses its form.
#ifndef RQ_SURFACES_BSPLINESURFACECACHER_H
#define RQ_SURFACES_BSPLINESURFACECACHER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"

namespace RQ
{
class BSplineSurface;
class IntersectionCurve;
class IsectProjPoint;
class Surface;
template<class T>
class EntityList;
} // namespace RQ

class BSplineSurfaceCacher
{
public:
  BSplineSurfaceCacher() = delete;

  // The surface's B-spline form. With `bezier` false a B-spline surface in either basis
  // is its own form. The tolerance goes to Create_BSpline when a form is built; a cache
  // built earlier is returned whatever tolerance and basis this call asks for.
  static RQ::Error Inquire_CachedBSpline(RQ::Surface const* surface, double tolerance, bool bezier,
                                         RQ::BSplineSurface const** bspline, bool* reparameterized,
                                         double* error);
  // Replaces the surface's cache by one holding the B-spline surface (which it binds)
  // with the flag and the error.
  static RQ::Error Fill_CachedBSpline(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                                      bool reparameterized, double error);
  // Deletes the surface's cache and its cached form, if any; 0.
  static RQ::Error Flush_CachedBSpline(RQ::Surface const* surface);

  // A parameter box of the surface as a box of the form: unchanged when the form is the
  // surface or shares its parameters exactly (error 0, not reparameterized). Otherwise
  // the form's whole limits, after checking each direction of the wanted box against the
  // surface's limits: a direction reaching outside them on a surface not periodic in it
  // logs "BSplineSurfaceCacher::Filter_Limits:  Cannot handle limits outside primary
  // interval of non-periodic %s!!\n\tPrimary = %s\n\tDesired = %s\n" (the surface's
  // description, its limits, the wanted box) and gives 2051, the box still replaced so
  // that a caller may go on.
  static RQ::Error Filter_Limits(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                                 bool reparameterized, double error, RQ::IntervalVector2D& limits);
  // Every point end lying on the form is put on the surface: its entity becomes the
  // surface and, for a form that is not exact, it is refined (projected onto the surface,
  // taking the nearest point's position and (u, v), when reparameterized; else the
  // surface evaluated at its (u, v)) and the distance recomputed. The last failing
  // projection or evaluation is returned; that end keeps its values.
  static RQ::Error Filter_IsectProjPoints(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                                          bool reparameterized, double error,
                                          RQ::Array<RQ::IsectProjPoint>* points);
  // Whether the normals of the form and of the surface point the same way: true at once
  // when not reparameterized; otherwise the surface's normal at the middle of its limits
  // against the form's normal at the form's point nearest to it (dot product above 0).
  // Every failure gives false. The error is not used.
  static bool Normals_Agree(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                            bool reparameterized, double error);
  // The intersection curve found on the form, made again on the surface (new, owned by
  // the caller; null first and on failure): the form must be the curve's first or second
  // surface ("INTERNAL ERROR:  BSplineSurfaceCacher::Filter_IntersectionCurve:
  // IntersectionCurve not tied to BSplineSurface!\n", 2088), and a curve without its 3-D
  // curve gives that query's error (2088). Its parameter-space curve on the surface is
  // the normal projection of the curve's 3-D curve onto the surface
  // (Surface::NormalProject_Curve, to the smaller of a quarter of the curve's tolerance
  // and Tolerance::LargeSamePoint_; its error returned, anything but exactly one piece
  // 2093) when reparameterized, else a copy of its parameter-space curve on the form. The
  // projection's points on the surface are measured against the 3-D curve's (at the knots
  // of both and between them): the 3-D curve's own deviation and the fit's add up, so
  // while they miss the curve's tolerance the projection is fitted again closer (at most
  // three times); a curve that still misses (no fit holds one whose 3-D curve lies at the
  // tolerance off the surface or beyond) is made with the closest fit and comes with 2079
  // (set, not null). The other surface's parameter-space curve and the 3-D curve are
  // copied (2 when a copy cannot be made); IntersectionCurve::Create with the curve's
  // tolerance gives the result.
  static RQ::Error Filter_IntersectionCurve(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                                            bool reparameterized, double error,
                                            RQ::IntersectionCurve const* curve,
                                            RQ::IntersectionCurve** newCurve);
  // Every curve of the list replaced by its filtered curve (nothing done when the form is
  // the surface), from the last to the first. A curve that cannot be filtered is deleted
  // and removed from the list, and its failure returned (one nearer the front wins); one
  // made with 2079 stays, and the code is returned the same way.
  static RQ::Error Filter_IntersectionCurves(RQ::Surface const* surface, RQ::BSplineSurface const* bspline,
                                             bool reparameterized, double error,
                                             RQ::EntityList<RQ::IntersectionCurve>* curves);
};

#endif
