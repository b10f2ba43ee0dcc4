// BSplineExtender: the operations the curve and surface extenders share, on bare B-spline
// data: the control points of an extension piece that continues a B-spline beyond one end
// of one parameter direction (linearly along the end tangent, or by exact polynomial or
// rational continuation of the end Bezier piece), the checks that such a piece neither
// folds back nor runs away, and the prediction of how far an end must move for its linear
// continuation to reach a point or a box.
//
// Terms: dir is the extended direction (0 u, 1 v; always 0 for a curve). atStart true
// extends before the lower limit of dir, false after the upper one. n and p are the
// control point count and degree of the spline in dir, m its control point count in the
// other direction (1 for a curve). A strip is the line of control points along dir at one
// index of the other direction, a row the line across it at one index of dir. The
// extension piece (ext) is a single-piece Bezier-form B-spline of the spline's kind with
// the two knots k0 < k1 in dir (its interval, which touches the spline's range) and, for a
// surface, the spline's knots in the other direction; ne is its control point count in
// dir. Its join row is row ne - 1 for a start extension and row 0 for an end one. The end
// span is the spline's first (start) or last (end) knot span in dir, of length delta.
// Distances and angles are taken between Cartesian positions (a weight at or below
// Tolerance::MinRationalWeight is not divided out). SP is Tolerance::SamePoint_.
//
// Codes: 0; the kind's code where a check fails, 2069 (Unextendable_surface) for a
// surface spline and 2068 (Unextendable_curve) otherwise; 2089 (Invalid_specification);
// 2103 (Invalid_weight). Nothing is logged here: the callers log.
//
// Contract: the spline is never changed; the ext must have been sized by the caller (one
// piece, the knots set). Calling order: create ext, then BSpline_Compute_Extension (ext
// of degree 1 in dir, two control points per strip) or BSpline_Compute_Extrapolation (ext
// of the spline's degrees); both end with BSpline_Check_ExtensionGeometry.
// BSpline_Predict_Extension stands on its own, before an extension to a point or box.
// Threads: no shared state; reading the spline's pieces builds them under its own mutex.
#ifndef RQ_BSPLINE_BSPLINEEXTENDER_H
#define RQ_BSPLINE_BSPLINEEXTENDER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSpline;
class IntervalVector3D;
class Vector3D;
} // namespace RQ

class BSplineExtender
{
public:
  BSplineExtender() = delete;

  // The linear continuation of one strip: with P0 the spline's end control point of the
  // strip and P1 its neighbour (homogeneous, weights w0 and w1), R = 2 C0 - C1 of their
  // positions made homogeneous with w1, e = (k1 - k0) / delta and A = p / pe (pe the ext's
  // degree in dir), Q = P0 + (R - P0) e A, weight included. The join point of the strip
  // becomes P0 and its neighbour in ext becomes Q; other ext points are left alone. 2103
  // with nothing written when Q's weight is below Tolerance::MinRationalWeight.
  static RQ::Error BSpline_Compute_CPStripExtension(RQ::BSpline const* spline, short dir, int strip,
                                                    bool atStart, RQ::BSpline* ext);
  // Every strip in order (the first non-zero result is returned, strips before it already
  // written), then BSpline_Check_ExtensionGeometry.
  static RQ::Error BSpline_Compute_Extension(RQ::BSpline const* spline, short dir, bool atStart,
                                             RQ::BSpline* ext);
  // The end piece of a curve continued exactly over [k0, k1] (de Casteljau extrapolation
  // in a one-piece Bezier stack) into ext's piece; ext has the spline's degree and layout.
  // Always 0.
  static RQ::Error BSplineCurve_Compute_Extrapolation(RQ::BSpline const* spline, bool atStart,
                                                      RQ::BSpline* ext);
  // The same for every end piece of a surface along dir, into the matching piece of ext.
  // Always 0.
  static RQ::Error BSplineSurface_Compute_Extrapolation(RQ::BSpline const* spline, short dir,
                                                        bool atStart, RQ::BSpline* ext);
  // The surface form for a spline of two independent variables, the curve form otherwise;
  // a non-zero result is returned, else BSpline_Check_ExtensionGeometry.
  static RQ::Error BSpline_Compute_Extrapolation(RQ::BSpline const* spline, short dir, bool atStart,
                                                 RQ::BSpline* ext);

  // The kind's code when BSpline_Check_FoldedExtension answers false, else
  // BSpline_Check_ExtensionControlPoints.
  static RQ::Error BSpline_Check_ExtensionGeometry(RQ::BSpline const* spline, short dir, bool atStart,
                                                   RQ::BSpline const* ext);
  // True when the piece does not fold back. Per strip, D is the end leg of the spline's
  // polygon (rows 0 -> 1 at the start, n - 2 -> n - 1 at the end). A leg of at most SP
  // fails a curve; on a surface the first strip may be skipped and the last accepted (a
  // pole at a corner), any other fails. Otherwise every leg G of the ext's polygon of the
  // strip must be longer than SP, within 90 degrees of D, and within a factor 5 of the
  // length of its first leg. A surface then needs BSplineSurface_Check_FoldedExtension.
  static bool BSpline_Check_FoldedExtension(RQ::BSpline const* spline, short dir, bool atStart,
                                            RQ::BSpline const* ext);
  // The cross-direction part of the fold test of a surface (true for fewer than two
  // strips): each edge T of the spline's end row must be longer than SP; every edge V of
  // each ext row between the same strips must, when longer than SP, lie within 45 degrees
  // of T and be at most 10 times as long, and otherwise not point against T; and each
  // quadrilateral of consecutive ext rows must have corner angles in [2, 175] degrees,
  // except next to a first or last strip that collapses at the end row (a corner pole).
  static bool BSplineSurface_Check_FoldedExtension(RQ::BSpline const* spline, short dir, bool atStart,
                                                   RQ::BSpline const* ext);
  // Every ext control point: 2103 for a weight below Tolerance::MinRationalWeight; the code
  // of ext's kind when it lies farther than Tolerance::ModelSize_ from the join-row point
  // of its line along dir; else 0.
  static RQ::Error BSpline_Check_ExtensionControlPoints(short dir, bool atStart, RQ::BSpline const* ext);

  // The new limit of dir at the chosen end such that the linear continuation E + T t of
  // every strip (T the outward end derivative) reaches the far side of the target along
  // T: the point when given, else the box (its slab along T). *limit starts as the owner
  // geometry's current limit; a step is accepted only when positive, and the largest one
  // is taken (the smallest when a degenerate end leg was skipped, as at a pole). A
  // degenerate leg on a curve, or on an inner strip, returns 0 with the limit unchanged.
  // 2089 with neither point nor box (when a non-degenerate strip is reached).
  static RQ::Error BSpline_Predict_Extension(RQ::BSpline const* spline, RQ::IntervalVector3D const* box,
                                             RQ::Vector3D const* point, short dir, bool atStart,
                                             double* limit);
};

#endif
