// RotationalLimits: the angles about an axis that cover a box, shared by the circle and by
// the analytic surfaces of revolution of the surface layer (Sphere forwards to it).
//
// The axis is the Z axis of a frame through its origin; angles are longitudes, in degrees,
// measured from the frame's X axis towards its Y axis. Stateless; reentrant.
#ifndef RQ_CURVES_ROTATIONALLIMITS_H
#define RQ_CURVES_ROTATIONALLIMITS_H

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

struct RotationalLimits
{
  // The longitude of p in the frame, atan2 of the unit offset's Y and X components in
  // degrees, in (-180, 180]; 0 when p lies within Tolerance::DivideByZero_ squared of the
  // origin.
  static double Compute_Longitude(Frame const& frame, Vector3D const& point);
  // The box grown by Tolerance::LargeSamePoint_ on every side: [0, 360] when the axis line
  // (both directions) meets it; otherwise the range of its eight corners' longitudes, each
  // moved by whole turns next to the longitude of the grown box's centre.
  static Interval Compute_SpanningExtentBox(Frame const& frame, IntervalVector3D const& box);
};

} // namespace RQ

#endif
