// SurfaceRepair: conditions one support surface for export, as CurveRepair conditions a
// curve, in both parameter directions. It turns an analytic or procedural surface into a
// B-spline surface when asked, or when the surface has tangent discontinuities; makes the
// B-spline surface C1 in u and v where the knot vectors or small control-point adjustments
// allow; then smooths or splits it where real creases remain; and re-expresses the
// surface curves lying on it in the parameter space of the result.
//
// A tool class with one static operation and no state; it stands outside namespace RQ and
// works on RQ types.
//
// Options of Repair (a bit set):
//   1  convert a surface that is not a BSplineSurface into one;
//   2  make the B-spline surface C1 in u and v where possible (knot conditioning, and
//      smoothing of kinks of at most 1 degree in a direction of degree 2 or more);
//   4  as 2, and split the surface into patches along the knot lines where it cannot be
//      made C1 (in a direction of degree 1 only along bends of 10 degrees or more);
//   8  as 2, and smooth the remaining kinks of any angle instead of splitting (only
//      without 4).
// Any of 2, 4 and 8 asks for C1 treatment; a surface that is not a BSplineSurface is then
// converted also without 1 when it has an interior tangent discontinuity (logging
// "Converting %s with C1 discontinuities to BSplineSurface!\n").
//
// Results: `surfaces` is empty when nothing had to change (the caller keeps its surface),
// holds one surface (the converted or the C1-conditioned copy), or the patches of a split,
// strip by strip in increasing u and, within a strip, in increasing v. `curves` holds one
// new surface curve per given curve, in order, on the first result surface; it is empty
// when the given curves need no change. The patches of a split keep the parameters of
// the conditioned surface they were cut from, so the curves are expressed on the first
// patch in those parameters (a curve that runs into other patches leaves the first
// patch's limits there).
//
// Ownership: the input surface and curves are never changed; every result is new and the
// caller's. A result curve binds the result surface it lies on.
//
// Errors: 0 on success; 2088 (Invalid_entity) when the surface to be treated is not a
// B-spline surface; 2 (Insufficient_memory) when a copy cannot be made; otherwise the
// code of the conversion, knot conditioning, smoothing, discontinuity count, split,
// parameter-space copy or mapping that failed. A failed C1 treatment deletes what it made
// but still returns a converted surface; a failed curve mapping keeps the result surfaces
// and deletes the curves made for them. Curves never lie on a surface that is gone: a
// converted surface replaced by the result of the C1 treatment takes the conversion's
// curves along unless they were carried over to that result. A surface left with creases because neither
// splitting nor large smoothing was asked is no failure: it comes back conditioned after
// the warning "%s (deg = %d) still contains %d large G1 discontinuities in U!!\n..." (or
// "in V"). The knot, smoothing, splitting and mapping texts are information.
//
// Threads: nothing is kept between calls; the surface and curves must not change while
// they are repaired.
#ifndef RQ_OPERATIONS_SURFACEREPAIR_H
#define RQ_OPERATIONS_SURFACEREPAIR_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class IntervalVector2D;
class Surface;
class SurfaceCurve;
} // namespace RQ

class SurfaceRepair
{
public:
  SurfaceRepair() = delete;

  // The options of Repair.
  static constexpr int Option_BSplineConversion = 1;
  static constexpr int Option_MakeC1 = 2;
  static constexpr int Option_Split = 4;
  static constexpr int Option_Smooth = 8;

  // The repaired form of `surface` (see above). `box` (may be null: the surface's limits)
  // is the parameter box of a conversion; `curves` (may be null) the surface curves on the
  // surface. `surfaces` is emptied first, and `newCurves` when curves are given.
  static RQ::Error Repair(RQ::Surface const* surface, RQ::IntervalVector2D const* box,
                          RQ::EntityList<RQ::SurfaceCurve> const* curves, int options,
                          RQ::EntityList<RQ::Surface>* surfaces, RQ::EntityList<RQ::SurfaceCurve>* newCurves);
};

#endif
