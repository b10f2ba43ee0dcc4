// CurveProjectPoint: the point of a curve nearest to a given point.
//
// The core search (BezCurve_Compute_CoordMinimumDistance) runs on a B-spline curve in
// Bezier form: every piece is bounded below by the distance from the point to its extent
// box and above by the distance to the box's farthest corner; pieces that cannot beat the
// smallest upper bound are dropped, and the rest are solved best-first from a priority
// queue (lowest bound on top) through the piece's local distance extremes and its two end
// points, until no remaining bound lies below the best distance found. The same class lists
// the local extreme distances and local tangencies of a Bezier-form curve piece by piece,
// and restricts any curve's own nearest-point search to a parameter range.
//
// Results: end 1 on the curve (the point, the curve parameter in s[0], the curve as
// entity), end 2 the given coordinate, and the distance between them. A search that finds
// nothing leaves the record in its empty state (distance -1).
//
// Window and stop flag (as for every nearest-point query): with a window [near-enough,
// upper] the stop flag is set false on entry; nothing at or beyond the upper end is kept
// (the result stays empty and the flag is set), and a point nearer than the lower end ends
// the search at once with the flag set. Without a window the search runs over [0,
// Tolerance::Infinity] and never writes the flag.
//
// Errors: 2088 (Invalid_entity) with an "INTERNAL ERROR" message for a curve not in Bezier
// form handed to the three Bezier-form operations; 2 when the record array or the queue
// cannot grow; 1028 (No_solution) with the "No solution!" message when no window is given
// and no piece yields a point. Messages go through ErrorLogger as errors.
//
// Lifetime and threads: a search object lives for one core search and is used by one
// thread; its records point at pieces owned by the curve's B-spline, so the curve must
// outlive the search. The curve is only read (piece boxes are built once under each
// piece's own lock), so concurrent searches on one curve are allowed.
#ifndef RQ_BSPLINE_CURVEPROJECTPOINT_H
#define RQ_BSPLINE_CURVEPROJECTPOINT_H

#include <memory>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineCurve;
class BSplineInterval;
class Curve;
class IsectProjPoint;
class PriorityQueue;

// One Bezier piece in the search.
struct CurveProjectPointInterval
{
  // Lower bound of the piece's distance to the point: the distance to its extent box (0
  // inside).
  double minDistance = 0.0;
  // The piece; not owned.
  BSplineInterval const* segment = nullptr;
  // First: keep only candidates at or after the piece's start and test the start point;
  // second: the same at the piece's end.
  bool testEnds[2] = {false, false};
};

class CurveProjectPoint
{
public:
  // The window is copied (null: 0 to Tolerance::Infinity); the queue is made empty.
  explicit CurveProjectPoint(Interval const* window);
  ~CurveProjectPoint();
  CurveProjectPoint(CurveProjectPoint const&) = delete;
  CurveProjectPoint& operator=(CurveProjectPoint const&) = delete;

  // Bounds one piece: records it when the distance to its box lies below the running upper
  // bound, and lowers that bound to the farthest-corner distance plus
  // Tolerance::SamePoint_ when smaller. False only when the record array cannot grow.
  bool Add_BezierSegment(BSplineInterval const* piece, Vector3D const& point, bool const* testEnds);
  // Records every piece of a Bezier-form curve with both end flags, then drops the records
  // whose lower bound lies strictly above the final upper bound. False when a piece could
  // not be recorded.
  bool Add_BezierCurve(BSplineCurve const* curve, Vector3D const& point);
  // Puts the live records into the queue, building the heap once; false when the queue
  // refuses an entry.
  bool Heap_Intervals();

  // Replaces *best by the piece's point at the parameter when that is strictly nearer.
  static void BezierSegment_Test_End(BSplineInterval const* piece, double parameter, Vector3D const& point,
                                     IsectProjPoint* best);
  // The nearest point of one piece strictly below bounds->Max(): the piece's local
  // extremes (filtered by the end flags) and, with the flags, its end points. An empty
  // *best (distance -1) and *stop true when nothing beats the upper end; *stop true too
  // when the point found lies below bounds->Min(). Always 0.
  static Error BezierSegment_Test_IntervalAndBounds(BSplineInterval const* piece, bool const* testEnds,
                                                    Vector3D const& point, Interval const* bounds, bool* stop,
                                                    IsectProjPoint* best);

  // The core search on a Bezier-form curve (see the file comment).
  static Error BezCurve_Compute_CoordMinimumDistance(BSplineCurve const* curve, Vector3D const& point,
                                                     Interval const* window, bool* stop, IsectProjPoint* result);
  // The output is emptied, then the local distance extremes (minima and maxima) of every
  // piece in order are appended; points on both sides of a shared knot are not merged.
  // 2088 for a curve not in Bezier form.
  static Error BezCurve_Compute_CoordLocalExtremeDistances(BSplineCurve const* curve, Vector3D const& point,
                                                           Array<IsectProjPoint>* output);
  // The same for the local tangencies of the pieces for a point and a direction.
  static Error BezCurve_Compute_CoordLocalTangencies(BSplineCurve const* curve, Vector3D const& point,
                                                     Vector3D const& direction, Array<IsectProjPoint>* output);
  // The nearest point of any curve whose parameter lies within the range (the curve's
  // limits when null, ends included): the curve's own nearest point when it lies inside,
  // else the nearest of its local minima inside the range and the two range ends (an
  // interior minimum wins over an end at the same distance). Errors of the curve's own
  // searches are passed up; the search still completes with what it has.
  static Error Compute_CoordLimitedMinimumDistance(Curve const* curve, Vector3D const& point,
                                                   Interval const* range, Interval const* window, bool* stop,
                                                   IsectProjPoint* result);

private:
  std::unique_ptr<PriorityQueue> queue_;
  // Lower end: the near-enough distance; upper end: the running upper bound of the nearest
  // distance.
  Interval distanceLimits_;
  // Only the first numIntervals_ records are live; the queue points into this array, which
  // is not resized once the heap is built.
  Array<CurveProjectPointInterval> intervals_;
  int numIntervals_ = 0;
};

} // namespace RQ

#endif
