// CurvedFaceSurfaceCurveLocator: on which side of a curved face's boundary a surface curve
// runs where it leaves or arrives at a boundary point: to the left of a coedge (into the
// face), to its right (out of the face), or along it; and, at a vertex, which corner of the
// face (the pair of the face's coedges meeting there) the curve enters.
//
// Directions are compared in space against the face's normal: the curve lies left of a
// coedge when (coedge direction x curve direction).normal > 0. The coedge direction follows
// the coedge (reversed when the coedge is looked at from its end, `flip` 1); the curve
// direction always points away from the point along the curve (`curveAtEnd` 1: the point
// is the interval's high end and the curve arrives there; 0: the low end, the curve leaves
// it); the normal is the coedge curve's surface normal, reversed when the face is reversed
// against its surface. Near-tangent directions are settled by walking along the curve (at
// most 100 samples) until it leaves the coedge's tolerance tube and comparing secants; a
// curve that never leaves the tube runs along the coedge.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types. Nothing is created, changed or taken over: the
// coedges, vertices and curves are only read, so calls may run concurrently on models that
// are not being changed. Outputs are cleared on entry.
//
// Errors: 0 on success. 3077 (Missing_geometry, "Topology is missing support Geometry")
// when a coedge that is tested has no surface curve; 3097 (Overlapping_coedges, "Coedges form
// a zero-width spike") when two consecutive coedges of the face leave the vertex along one
// line, after three lines at error level:
//   "OrientedSurfaceCurve_Compute_BetweenCoedges:  CurvedCoedge %p forms zero-width spike
//    with its predecessor!\n", "     :  Point = %s\n", "     :  Tangent = %s\n".
// Errors of the vertex and edge tolerance inquiries, of curve evaluation and of the
// coedge's distance computation are passed on, except that a failed distance computation
// during the walk only skips that sample.
#ifndef RQ_OPERATIONS_CURVEDFACESURFACECURVELOCATOR_H
#define RQ_OPERATIONS_CURVEDFACESURFACECURVELOCATOR_H

#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"

namespace RQ
{
class CurvedCoedge;
class Interval;
class SurfaceCurve;
class Vector3D;
} // namespace RQ

class CurvedFaceSurfaceCurveLocator
{
public:
  CurvedFaceSurfaceCurveLocator() = delete;

  // Where `curve` over `interval` (one end of it at the start vertex of `coedge`, which end
  // `curveAtEnd` tells) runs at that vertex against the face of `coedge`. `classification`
  // is In, On or Out; `outCoedge` is the coedge that starts the corner the curve enters
  // (In), the coedge the curve runs along (On), or `coedge` itself (Out). At a dangling
  // edge end (one edge end at the vertex) every direction is In unless it runs along the
  // edge (On). Both outputs must be given.
  static RQ::Error CurvedCoedge_Locate_OrientedSurfaceCurve(RQ::CurvedCoedge const* coedge,
                                                            RQ::SurfaceCurve const* curve,
                                                            RQ::Interval const* interval, unsigned char curveAtEnd,
                                                            RQ::CurvedCoedge** outCoedge,
                                                            RQ::SetClassification* classification);

  // The side test at one point of `coedge`: `t` is the parameter of the coedge's surface
  // curve there, `point` the point in space, `tol` the distance within which curve points
  // count as the point itself. `onLeft`: the curve runs to the left of the (possibly
  // flipped) coedge; `sameDirection`: the two directions make an acute angle; `on`: the
  // curve runs along the coedge (the coedge's own curve within one degree, or a curve that
  // stays inside the coedge's tolerance tube). All three outputs must be given.
  static RQ::Error CurvedCoedge_Compute_OrientedSurfaceCurveOnLeft(RQ::CurvedCoedge const* coedge, unsigned char flip,
                                                                   RQ::SurfaceCurve const* curve,
                                                                   RQ::Interval const& interval,
                                                                   unsigned char curveAtEnd, double t,
                                                                   RQ::Vector3D const& point, double tol,
                                                                   bool* onLeft, bool* sameDirection, bool* on);
};

#endif
