// BSplineCurveExtender: lengthens a B-spline curve beyond one or both ends of its
// parameter interval, to a given wider interval or far enough that its linear
// continuation reaches a point or a box.
//
// Each end is extended by one single-piece Bezier extension curve (knots k0 < k1: the new
// and the old lower limit at the start, the old upper and the new limit at the end),
// checked with BSplineExtender and with a self-intersection test against the curve, and
// joined to it. Linear mode builds the piece with degree 1 along the end tangent (same
// parametric speed, so the joined curve is C1) and raises it to the curve's degree; exact
// mode continues the end piece's polynomial. A rational curve is always extended exactly.
// When a rejected extension is accepted partially (a `partial` flag given), the longest
// acceptable one is found by bisection on copies, in exactly 40 steps.
//
// The curve may be the 2-D parameter-space B-spline of a PSpaceCurve (recognised through
// CurveProjectionServices): the checks are then made on the 3-D images on its surface,
// and the piece must stay in the surface's parameter box.
//
// State: every single extension first turns the curve into Bezier form (it stays so even
// when the extension then fails); a start extension replaces the curve's data by the
// joined one and broadcasts a ChangeEvent, an end extension appends in place. Temporaries
// are held by binding references and released on every path.
//
// Codes: 0; 2051 (limits not contained, new limit on the wrong side); 2068 (closed curve,
// fold, beyond the model size, off the surface's parameter box, self-approach); 2088 (a
// parameter-space curve not used by exactly one PSpaceCurve); 2103 (a new weight below
// Tolerance::MinRationalWeight); other codes of the operations called are passed on.
// Messages go to ErrorLogger; %s of the curve is its description. When `partial` is given
// it is first set false and becomes true when an end was not extended, or not fully,
// while the operation still returns 0.
//
// Threads: no locks of its own; the curve must not be used elsewhere while it is extended.
#ifndef RQ_BSPLINE_BSPLINECURVEEXTENDER_H
#define RQ_BSPLINE_BSPLINECURVEEXTENDER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class Interval;
class IntervalVector3D;
class Vector3D;
} // namespace RQ

class BSplineCurveExtender
{
public:
  BSplineCurveExtender() = delete;

  // Extends the curve so that its limits become the interval (ends within
  // Tolerance::Convergence of the current ones are left alone; the start first, then the
  // end). Exact mode when `exact` or the curve is rational. An interval not containing the
  // limits logs "BSplineCurveExtender::Extend:  Cannot relimit inside primary interval of
  // %s!!\n\tPrimary = %s\n\tNew = %s\n" and gives 2051. A closed curve logs
  // "BSplineCurveExtender::Extend:\n\tRejecting %s extension due to closure in %s!\n"
  // (second %s "U") and gives 2068, or without a message sets *partial and leaves the
  // curve unchanged when `partial` is given. With `partial`, 2068 and 2103 of an end turn
  // into the partial (bisected) extension of that end.
  static RQ::Error Extend(RQ::BSplineCurve* curve, RQ::Interval const& interval, bool exact,
                          bool* partial);
  // Each end (the start first) extended as far as BSplineExtender::BSpline_Predict_Extension
  // says its linear continuation needs to reach the point (or, without one, the box),
  // through the interval form in its partial-accepting mode; an end the target lies behind
  // stays. A prediction error (2089 with neither point nor box) is returned.
  static RQ::Error Extend(RQ::BSplineCurve* curve, RQ::Vector3D const* point, RQ::IntervalVector3D const* box,
                          bool exact, bool* partial);

  // One end to newLimit: exact mode goes to Extrapolate_Single; linear mode builds the
  // degree-1 piece, checks it (BSplineExtender, then Check_ExtensionGeometry), elevates
  // it and joins it. A new limit on the wrong side logs "BSplineCurveExtender::
  // Extend_Single:  New limit of %s (%lf) not on correct side of existing interval %s\n"
  // and gives 2051; a limit equal to the current one fails the fold test (2068).
  static RQ::Error Extend_Single(RQ::BSplineCurve* curve, bool atStart, double newLimit, bool exact);
  // One end as far towards newLimit as the checks allow: 40 bisection steps between the
  // current limit (good) and newLimit (bad), each trial an Extend_Single on a copy (2068
  // and 2103 mark a trial bad, other codes are returned at once), then Extend_Single of
  // the curve to the last good limit. 0 with the curve unchanged when no trial passed.
  static RQ::Error Extend_Single_Partially(RQ::BSplineCurve* curve, bool atStart, double newLimit,
                                           bool exact);
  // One end by exact continuation of the end piece: as Extend_Single, with the message
  // "BSplineCurveExtender::Extrapolate_Single:  New limit of %s (%lf) not on correct side
  // of existing interval %s\n" and no degree elevation.
  static RQ::Error Extrapolate_Single(RQ::BSplineCurve* curve, bool atStart, double newLimit);

  // The curve-level checks of a piece: for a 3-D curve Check_ExtensionIntersection; for a
  // parameter-space curve the 3-D images on the PSpaceCurve's surface are checked with
  // BSplineExtender::BSpline_Check_ExtensionGeometry, the piece's image must not leave
  // the surface's parameter box (2068), and then Check_ExtensionIntersection.
  static RQ::Error Check_ExtensionGeometry(RQ::BSplineCurve const* curve, RQ::BSplineCurve const* piece,
                                           bool atStart);
  // 2068 when the piece comes closer to the curve somewhere away from the join point
  // (farther than Tolerance::LargeSamePoint_ from it) than it is to either end of the
  // curve, judged on the local extreme distances between the two (on the 3-D images for a
  // parameter-space curve); else 0.
  static RQ::Error Check_ExtensionIntersection(RQ::BSplineCurve const* curve, RQ::BSplineCurve const* piece,
                                               bool atStart);
};

#endif
