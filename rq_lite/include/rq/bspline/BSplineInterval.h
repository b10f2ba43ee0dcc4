// BSplineInterval: one Bezier piece of a B-spline, the part over one non-empty knot span
// (one span in u by one in v for a surface). A piece owns no control points or knots: it
// points into its B-spline's arrays and caches only its own bounding box.
//
// Pointers: `controlPoints` is the piece's first control point inside the owner's array;
// control point (a, b) of the piece (a to degree[0], b to degree[1]) starts at
// controlPoints + a * cpStride[0] + b * cpStride[1] of the owner. `knotStart`[d] is a
// position in the owner's knots of direction d (null in v for a curve): in standard form
// the span window of the basis operations (the piece covers [K[p - 1], K[p]]), in Bezier
// form the piece's first boundary (the piece covers [K[0], K[1]]).
//
// Ownership and lifetime: the pieces belong to their B-spline's piece cache; any resize
// of the B-spline's arrays discards them. A copied piece gets its own mutex and a copy of
// the cached box and keeps the same pointers (the B-spline rebases copies it makes).
//
// Threads: the box is computed on first use under the piece's own mutex, so different
// pieces are boxed in parallel. Assign_ControlPoint takes no lock.
#ifndef RQ_BSPLINE_BSPLINEINTERVAL_H
#define RQ_BSPLINE_BSPLINEINTERVAL_H

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/object/LazyPointer.h"

namespace RQ
{

class BSpline;

class BSplineInterval
{
public:
  // The bounding box of a piece: x, y and z intervals (z = [0, 0] for 2-D data).
  struct ExtentBox : public IntervalVector3D
  {
    ExtentBox() = default;
    ExtentBox(IntervalVector3D const& box) : IntervalVector3D(box) {}
  };

  // The box of the piece's control points, weights divided out: each row's bound from
  // Bezier::Extents, united over the rows. A rational surface piece with a row whose
  // first weight is below Tolerance::MinRationalWeight is boxed by
  // Compute_ZeroWeightExtentBox instead.
  static ExtentBox Compute_ExtentBox(BSplineInterval const* piece);
  // The box of a rational piece with zero-weight rows: the bounds of those rows are
  // summed and added, divided by the smallest usable weight (at most 1).
  static ExtentBox Compute_ZeroWeightExtentBox(BSplineInterval const* piece);

  // An empty piece: no pointers, no box.
  BSplineInterval();
  BSplineInterval(BSplineInterval const& other);
  BSplineInterval& operator=(BSplineInterval const& other);

  // The owner's numCoordinates stored values of the piece's control point (a, b).
  void Inquire_ControlPoint(int a, int b, double* out) const;
  // Writes the values into the owner's array at the piece's control point (a, b). When
  // this piece has a cached box it is deleted and the owner's box, parameter and
  // continuity values too (Reset_ExtentBox_IgnoreIntervals). No event is sent; returns 0.
  Error Assign_ControlPoint(int a, int b, double const* values);
  // The piece's parameter limits: one interval for a curve, u then v for a surface.
  void BSplineInterval_Inquire_Limits(Interval* out) const;
  // The piece's box, computed on first use.
  ExtentBox const* Inquire_ExtentBoxPtr() const { return extentBox.Value(this); }

  LazyPointer<ExtentBox, BSplineInterval, &BSplineInterval::Compute_ExtentBox> extentBox;
  double* controlPoints;
  double* knotStart[2];
  BSpline const* owner;
};

} // namespace RQ

#endif
