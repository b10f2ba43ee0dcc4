// SurfaceProjectCurve: the projection of 3-D curves onto surfaces, as curves in a surface's
// parameter space. A tool class of static operations; it keeps no state between calls.
//
// - NormalProject_Curve: the closest-point projection of a curve onto a surface, fitted as
//   one 2-D B-spline in (u, v) to a tolerance (coarse mapping, then the fitting function
//   BSplineApproximatedNormalProjectedCurve sampled by the B-spline approximator) and
//   handed back as a PSpaceCurve.
// - VectorProject_Curve: the projection of a curve onto a surface along a fixed direction,
//   as the intersection of the surface with the curve swept along that direction.
// - Inquire_IsoparameterCurve: whether a curve runs along a line of constant u or v of the
//   surface (or is a point on a pole); the IsoparameterCurve of that line, or the
//   SeamCurve when the line is a seam of a closed surface.
// - Convert_NormalProjectionCurves and SaveProjectionCurve: the common last step that turns
//   raw projection records into PSpaceCurves and collects them.
//
// Ownership: the curves placed in an output list, or returned in iso, are new entities
// that belong to the caller; every temporary (mapping, fitting function and its projection
// tree, extrusion, intersection curves) is gone when the call returns. A raw record that
// Convert_NormalProjectionCurves converts hands its parameter-space curve and its 3-D
// curve over to the new PSpaceCurve (which binds the first and caches the second); a
// record that fails keeps both, for its holder to delete. The surfaces and the projected
// curves stay their owners' on every path.
//
// Errors: every operation returns the Error of the step that failed and logs nothing of
// its own (the messages come from the mapping, the fitting function and the called
// operations). Threads: no locks; the surfaces and curves are only read, so calls on
// different entities may run at once.
#ifndef RQ_SURFACES_SURFACEPROJECTCURVE_H
#define RQ_SURFACES_SURFACEPROJECTCURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class Curve;
class CurveOnSurfCoarseMapping;
class IsoparameterCurve;
class PSpaceCurve;
class Surface;

class SurfaceProjectCurve
{
public:
  SurfaceProjectCurve() = delete;

  // Feet across a jump of the nearest point that lie more than this many tolerances apart
  // have no point of the surface within the tolerance of both (twice would do; the rest
  // covers a change of sides that an earlier bridge holds): no bridge spans them.
  static constexpr double UnspannedJumpShare = 4.0;

  // The normal projection of `curve` onto `surface` within `tolerance` (model units).
  // `result` is emptied first. Steps: CurveOnSurfCoarseMapping::Generate_Mapping (its error
  // is returned at once); the fitting function over the mapping (a tree error is
  // remembered); the fit of degree max(3, the B-spline curve's degree) (3 for any other
  // curve) over the curve's limits, to the mapping's 2-D tolerance for `tolerance` and to
  // `tolerance` in model space, split at the curve's discontinuities and checked between
  // its samples (BSplineApproximator::Check_BetweenSamples); then
  // Convert_NormalProjectionCurves of the one record {surface, fitted curve, curve} with
  // `tolerance`. A fit or a conversion that does not converge (2054, 2055; the nearest
  // point jumps over a valley of a sheet, say) is made again with every jump bridged where
  // one curve within the tolerance spans it (through a point of the surface within the
  // tolerance of both sides' feet; see the private src/surfaces/NormalProjectionBridges.h;
  // wider bridges are tried while the fit or the conversion with the narrower does not
  // converge), the first error kept when that fails too. On success `result` holds exactly one
  // PSpaceCurve. The first error met is returned; a failed conversion deletes the curves it
  // made and then the fitted curve, leaving `result` empty.
  static Error NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                   EntityList<PSpaceCurve>* result);

  // The same projection from a coarse mapping of `curve` on `surface` that the caller has
  // already generated without error (null: one is built and generated, as above), so that
  // a caller that first tried Inquire_IsoparameterCurve with the mapping builds it once.
  // Without checkBetweenSamples the fit is measured at its samples only (the curve may
  // lie a few percent beyond the tolerance between them). A curve known to run up to
  // `boundaryAllowance` past the surface's limits (a model curve traced to that tolerance
  // on a form of the surface) keeps its feet on them that far out
  // (BSplineApproximatedNormalProjectedCurve::Assign_BoundaryAllowance). A projection that
  // fails where the nearest point jumps farther than any bridge at `tolerance` spans (its
  // feet more than UnspannedJumpShare tolerances apart; the search for jumps then ends
  // there) puts the distance of those feet in `unspannedJump` (may be null; 0 otherwise),
  // so that a caller can tell that no tolerance below that share of it bridges the jump.
  static Error NormalProject_Curve(Surface const* surface, Curve const* curve, double tolerance,
                                   EntityList<PSpaceCurve>* result, CurveOnSurfCoarseMapping const* mapping,
                                   bool checkBetweenSamples, double boundaryAllowance = 0.0,
                                   double* unspannedJump = nullptr);

  // The projection of `curve` onto `surface` along `direction` (of any length): the curve
  // as seen along the direction (its exact B-spline form, each point less its part along
  // it) is cut at the tips of its sharp turns, where a piece nearly closes and where it
  // crosses itself, each piece is swept along the direction (an Extrusion, relimited in v
  // to span the surface's extent box), and the surface is intersected with each sweep at
  // tolerance / 2, but at least at the intersector's minimum
  // (BezierSurfaceIntersectBezierSurface::Minimum_Tolerance); each intersection curve
  // becomes a PSpaceCurve on `surface` appended to `result` (emptied first). Intersection
  // curves that cannot be converted are skipped and their error remembered; every
  // intersection curve and sweep is deleted before return. Returns the last error of a
  // sweep, a relimit, an intersection or a conversion (a later success does not clear
  // it); 0 with `result` empty when the intersections give no curve. A curve that runs
  // along the direction (seen as one point) is refused with 2067 (Nonregular_surface). A
  // tolerance below twice the intersector's minimum (2e-5 at the default model size) is
  // traced at that minimum: the curves come back with 2079 (Inaccurate_intersection), as
  // from Intersect_Surface. A plane (which comes here from Surface::VectorProject_Curve
  // only when the direction meets it within about 0.1 degree) is met by the sweep in closed
  // form: the curve's exact projection along the direction, cut to the plane's limits,
  // exact (tolerance 0); no curve and 0 for a direction that the plane holds.
  static Error VectorProject_Curve(Surface const* surface, Curve const* curve, Vector3D const& direction,
                                   double tolerance, EntityList<PSpaceCurve>* result);

  // Whether `curve` lies within `tolerance` along a line of constant u or v of `surface`.
  // *iso = null, *reversed = false, *distance = 0 first. `mapping` (may be null: one is
  // built and generated for the call, its error returned) is the coarse mapping of the
  // curve on the surface. A curve that is not a point: the mapping's guess of the line,
  // checked curve to curve at min(tolerance, a hundredth of the mapping's length) but not
  // below Tolerance::SamePoint_; a match gives the isoparameter curve relimited to the
  // range the curve covers, *reversed when the two run in opposite directions and
  // *distance the largest distance found; no match gives no curve and 0. A point curve:
  // the degenerate isoparameter curve at a pole of the surface whose point is strictly
  // within `tolerance` of it. A line on a seam of a closed surface comes back as a
  // SeamCurve instead. A match that is not single-valued gives 2081
  // (Not_singlevalued) and no curve. The curve returned belongs to the caller.
  static Error Inquire_IsoparameterCurve(Curve const* curve, Surface const* surface, double tolerance,
                                         IsoparameterCurve** iso, bool* reversed, double* distance,
                                         CurveOnSurfCoarseMapping const* mapping);

  // One PSpaceCurve per raw record, in order, collected in `result` (emptied first): made
  // from the record's parameter-space curve (curveA) on its surface (geometryA), given
  // `tolerance`, then with the record's 3-D curve (curve3D) cached at 2 x `tolerance`, or,
  // without one, its actual tolerance computed; then saved with SaveProjectionCurve. A
  // record that fails any step is skipped (a curve made for it is deleted) and its error
  // remembered; the last error is returned (0 when none). The records are left as they
  // are: the curves of a converted record are bound by its PSpaceCurve (the 2-D one as
  // its B-spline, the 3-D one by its cache), those of a failed record stay unbound, for
  // the records' holder to delete.
  static Error Convert_NormalProjectionCurves(Array<RawIsectProjCurve> const* raw, double tolerance,
                                              EntityList<PSpaceCurve>* result);

  // Puts the parameter-space B-spline of `pcurve` into Bezier basis and, on success,
  // appends `pcurve` to `result`; otherwise returns the error and appends nothing. The
  // surface and the projected curve take no part.
  static Error SaveProjectionCurve(Surface const* surface, Curve const* curve, PSpaceCurve const* pcurve,
                                   EntityList<PSpaceCurve>* result);
};

} // namespace RQ

#endif
