// CurveProjectCurve: the distance computations between two curves: corresponding end
// points, the largest distance between points at equal relative parameter, every local
// extreme of the distance (on the curves' cached Bezier forms, with the projections of
// either curve's discontinuities), the minimum distance of two Bezier-form curves, and the
// largest distance from one curve to another through a coarse parameter mapping
// (CurveProjectCoarseMapping). The curve defaults (Curve::Compute_LocalExtremeDistances with
// a curve, Compute_CurveEquiparameterMaximumDistance, Compute_CurveMaximumDistance and the
// curve-to-curve minimum distance) reach these operations through CurveProjectionServices,
// which this layer fills and installs (SurfacesServices).
//
// Results: every record has end1 on the first curve and end2 on the second; each end holds
// its coordinate, its curve parameter in s[0] and its curve as entity; the distance is that
// between the two coordinates. A null interval means the curve's own limits. A parameter
// at relative position t of an interval [lo, hi] is (1 - t) lo + t hi.
//
// Threshold and exceeded flag (the maximum-distance operations): a threshold other than 0
// sets the flag false on entry; a positive threshold ends the computation as soon as a
// distance strictly above it is found, with the flag set, that pair as the result and 0
// returned. A threshold of 0 or less never stops it, and 0 never writes the flag (which may
// then be null).
//
// Window and stop flag (the minimum distance): as for every nearest-point query: with a
// window the flag is first set false; a result at or beyond the upper end is dropped (the
// record reset) and the flag set; one below the lower end is kept and the flag set.
//
// Errors (Error, 0 on success): the Bezier-form operations refuse a B-spline curve not in
// Bezier form ("CurveProjectCurve::BezCurve_Compute_BezCurveLocalExtremeDistances:
// B-Spline curve not supported!\n") and a parameter-space curve ("...:  Parameter space
// curve not supported!\n"), logged as errors, with 2088 and an empty output; no local
// extreme at all gives 1028 from the minimum distance with the result reset; errors of
// the cached forms, their filters, evaluations and projection trees are passed up, the
// records found so far kept.
//
// Threads: every operation keeps its state in locals and outputs and only reads the
// curves; their cached forms and piece data are built under their owners' locks.
#ifndef RQ_SURFACES_CURVEPROJECTCURVE_H
#define RQ_SURFACES_CURVEPROJECTCURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"

namespace RQ
{

class BSplineCurve;
class Curve;
class IsectProjPoint;

class CurveProjectCurve
{
public:
  CurveProjectCurve() = delete;

  // The two pairs of corresponding end points: start pairs curve 1's lower end with curve
  // 2's lower end (its upper end when opposite), end pairs the upper end with the upper end
  // (the lower end when opposite). Both records are reset first; evaluations that fail
  // leave their coordinates unset. 0.
  static Error Compare_Ends(Curve const* curve1, Interval const* interval1, Curve const* curve2,
                            Interval const* interval2, bool opposite, IsectProjPoint* start,
                            IsectProjPoint* end);

  // The largest distance between curve 1 at relative parameter t and curve 2 at t (at
  // 1 - t when opposite): the ends first (the end pair only when strictly farther than the
  // start pair), then m interior samples at t = i / (m + 1), where m is one less than the
  // larger number of polynomial pieces of the two curves, at least 8. A later pair replaces
  // the result only when strictly farther. Compare_Ends' error is passed up.
  static Error Compute_CurveEquiparameterMaximumDistance(Curve const* curve1, Interval const* interval1,
                                                         Curve const* curve2, Interval const* interval2,
                                                         bool opposite, double threshold,
                                                         bool* exceeded, IsectProjPoint* result);

  // Every local extreme of the distance between two Bezier-form curves over the pieces that
  // hold their limits (each pair of pieces searched), with the projections of each curve's
  // discontinuities (its ends included) onto the other when withDiscontinuities; sorted by
  // end1's parameter, duplicates within Tolerance::SamePoint_ removed. With discontinuities
  // the result is the second projection's error if any, else the first's; without, 0
  // (after the two refusals above).
  static Error BezCurve_Compute_BezCurveLocalExtremeDistances(BSplineCurve const* curve1,
                                                              BSplineCurve const* curve2,
                                                              bool withDiscontinuities,
                                                              Array<IsectProjPoint>* output);
  // The same for any two curves, run on their cached Bezier forms and mapped back onto the
  // curves: the second filter's error if any, else the first's, else the search's (a
  // caching error, the second curve's before the first's, skips the search).
  static Error Compute_CurveLocalExtremeDistances(Curve const* curve1, Curve const* curve2,
                                                  bool withDiscontinuities,
                                                  Array<IsectProjPoint>* output);

  // The nearest pair of points of two Bezier-form curves: the first record of smallest
  // distance among the local extremes with discontinuities; 1028 with the result reset
  // when there is none; otherwise the search's result, the window applied.
  static Error BezCurve_Compute_BezCurveMinimumDistance(BSplineCurve const* curve1,
                                                        BSplineCurve const* curve2,
                                                        Interval const* window, bool* stop,
                                                        IsectProjPoint* result);

  // The largest distance from curve 2 (over interval 2, null = its limits) to curve 1,
  // measured at the samples of a coarse parameter mapping (CurveProjectCoarseMapping):
  // the result is the farthest sample; `coverage` the range of curve 1 covered, ordered
  // low to high ([1, 0] first); `reversed` whether curve 1's parameters run down along
  // curve 2. A mapping that is not single-valued logs its report and gives 2081 with the
  // coverage and direction set. With the threshold exceeded, 0 with the coverage and the
  // direction left at [1, 0] and false.
  static Error Compute_CurveMaximumDistance(Curve const* curve1, Curve const* curve2,
                                            Interval const* interval2, double threshold,
                                            Interval& coverage, bool* reversed, bool* exceeded,
                                            IsectProjPoint* result);
};

} // namespace RQ

#endif
