// CurveRepair: conditions one curve so that an exported model carries only smooth,
// well-parameterised polynomial curves. For a B-spline curve it makes the curve
// tangent-continuous (C1) where the knot vector or a small control-point adjustment
// allows, splits it where a real corner remains, re-parameterises a piece by arc length
// when its speed varies by more than a factor of 1000, and puts every result into Bezier
// form. A parameter-space curve (PSpaceCurve) has the same done to its 2-D B-spline and is
// further split where it crosses a tangent break of its surface. Any other curve may first
// be replaced by its exact B-spline copy.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types.
//
// Options of Repair (a bit set):
//   1  replace a curve that is neither a BSplineCurve nor a PSpaceCurve by its exact
//      B-spline copy first;
//   2  make the B-spline (a p-curve's 2-D B-spline) C1 and re-parameterise badly scaled
//      pieces, without splitting;
//   4  as 2, and also split where the curve cannot be made C1; a PSpaceCurve is further
//      split where it crosses a G1 discontinuity of its surface.
// With neither 2 nor 4 only the conversion of 1 and the final Bezier conversion happen.
//
// Ownership: the input curve is never changed. Every result is a new curve owned by the
// caller; an empty list means that nothing needs to change and the caller keeps using its
// input. The B-spline copy of option 1, every 3-D piece re-parameterised by arc length and
// every new PSpaceCurve get a derived CopyEvent from the curve they were made from (a
// parameter-space B-spline, a minor entity, gets none); copies and split pieces carry the
// copier's own copy events. Attributes carry themselves over through these events.
//
// Errors: every operation returns an Error (0 on success). On failure Repair and the
// splitting operations return their list empty, every curve they had made deleted;
// Curve_Make_C1 may leave the curves it made before a failure in its list, for its caller
// to delete. Codes: 2 (Insufficient_memory) when a copy cannot be made, 2088
// (Invalid_entity) for a curve class that cannot be split or a piece whose breakpoints do
// not start and end at its limits, otherwise the code of the geometry operation that
// failed. Messages go through the error logger: the knot-vector, smoothing, splitting,
// derivative-magnitude, replacement and surface-crossing texts as information, the
// "still contains" and the 2-D tolerance texts as warnings, the could-not-replace and
// unsupported-class texts as errors.
//
// Tolerances: 3-D work uses Tolerance::LargeSamePoint_; work in a surface's parameter space
// uses the parameter-space tolerance of SurfaceCurve_Compute_PSpaceTolerance. Angles are in
// degrees.
//
// Threads: nothing is kept between calls; all working lists are local to a call. A curve
// must not be changed by another thread while it is repaired.
#ifndef RQ_OPERATIONS_CURVEREPAIR_H
#define RQ_OPERATIONS_CURVEREPAIR_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class BSplineCurve;
class Curve;
class PSpaceCurve;
class Surface;
class SurfaceCurve;
} // namespace RQ

class CurveRepair
{
public:
  CurveRepair() = delete;

  // The options of Repair.
  static constexpr int Option_BSplineCopy = 1;
  static constexpr int Option_MakeC1 = 2;
  static constexpr int Option_Split = 4;

  // The repaired curves of `curve` under `options` (emptied first; empty: keep the input).
  // On success every curve of a non-empty list is in Bezier form (for a PSpaceCurve, its
  // 2-D B-spline). On failure the list is empty.
  static RQ::Error Repair(RQ::Curve const* curve, int options, RQ::EntityList<RQ::Curve>* curves);

  // C1 pieces of a BSplineCurve or PSpaceCurve, split where it cannot be made C1 when
  // `split` is set (emptied first; empty: nothing to do, as for every other class). A
  // p-curve's pieces are new PSpaceCurves on the same surface, each announced by a derived
  // CopyEvent from the input. After a failure the pieces already made may stay in the list.
  static RQ::Error Curve_Make_C1(RQ::Curve const* curve, bool split, RQ::EntityList<RQ::Curve>* curves);

  // The pieces of a copy of the p-curve cut where it crosses a G1 discontinuity of its
  // surface: on a B-spline surface of degree 1 with at least two knot intervals in a
  // direction only breaks of 10 degrees or more count, on other B-spline surfaces every
  // break, on any other surface none (emptied first; empty: no crossing). Empty on failure.
  static RQ::Error PSpaceCurve_Split_SurfaceG1Discontinuities(RQ::PSpaceCurve const* curve,
                                                              RQ::EntityList<RQ::PSpaceCurve>* pieces);

  // The parameter-space counterpart of a 3-D `tolerance` along the surface curve on the
  // surface: the tolerance over the mean 3-D length of a unit parameter-space step at five
  // inner samples. Without a usable sample, tolerance / 10 and the warning
  // "CurveRepair::SurfaceCurve_Compute_PSpaceTolerance:  Cannot accurately compute 2-D
  // tolerance!\n" (no failure). The last failing evaluation's code is returned with the
  // value reached.
  static RQ::Error SurfaceCurve_Compute_PSpaceTolerance(RQ::SurfaceCurve const* curve, RQ::Surface const* surface,
                                                        double tolerance, double* pspaceTolerance);

  // Deletes every curve of `curves` that `kept` does not name (by identity) and sets its
  // slot to null; the list keeps its length. Always 0.
  static RQ::Error Delete_ReplacedCurves(RQ::EntityList<RQ::Curve>& curves, RQ::EntityList<RQ::Curve> const& kept);

  // One B-spline curve: a copy of the first curve of the (non-empty) list with the others
  // joined on in order (each must start where the previous one ends). A failing join
  // deletes the partial curve, leaves `joined` null and returns the join's code; no copy
  // gives 2, an empty list 2089 (Invalid_specification).
  static RQ::Error BSplineCurves_Create_BSplineCurve(RQ::EntityList<RQ::BSplineCurve> const* curves,
                                                     RQ::BSplineCurve** joined);
};

#endif
