// CurvedFacePointClassifier: whether a surface parameter (u,v) lies inside or outside a
// curved face, decided in the face's parameter plane alone. A ray is cast from the point,
// the crossings with the (u,v) image of each loop are counted, and the parity, together
// with the loop's role (the face's outer loop or a hole), gives the answer. A face on a
// periodic surface is also tried with the point moved by whole periods.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types. CurvedFace::Classify_SurfaceParameter reaches it
// through CurvedOperationsServices, which the operations layer fills.
//
// Results: only SetClassification_In and SetClassification_Out come out; a point on a loop
// is inside or outside by the parity of its crossings (a crossing at the ray's origin
// counts). The loop roles: the face's first loop is its outer loop unless the face has no
// outer loop (Loop::Inquire_TopologicalType); every other loop is a hole. A given loop
// list restricts the classification to those loops, in the list's order; a null list
// means every loop of the face, from its first loop once around the ring. A face without
// loops, or an empty list, contains every point; a null entry of a list is a hole that
// contains nothing (no crossings) and so changes no answer.
//
// Rays: the first direction is (-sin 0.1, cos 0.1). A ray that may have passed through a
// vertex or touched a loop (two consecutive crossings, or the last and the first, within
// the surface's parameter-space same-point tolerance of each other along the ray) is
// ambiguous and is cast again turned 1.7 radians counter-clockwise, at most 50 more times;
// after that the last count is used as it is. The ray's carrier line is the plane
// (-Dv, Du, 0).x = -Dv Pu + Du Pv of the (u,v,w) space; a crossing X lies at ray distance
// t = D.X - D.P and is stored in the second end's first parameter of its record.
//
// Periodic faces: the point's shifts by whole periods for which it meets the face's (u,v)
// box are tried, the unshifted point first, then u counts in the outer loop and v counts
// in the inner one, each ascending; the first inside answer wins and its offset is the
// shift. The shift is (0, 0) in every other case.
//
// Errors: 0 on success. 3077 (Missing_geometry, "Topology is missing support Geometry")
// for a face without surface, with the classification outside and the shift (0, 0); the
// error of CurvedFace::Compute_SurfaceLimits is passed on by the periodic search. A coedge
// without a surface curve ends its loop's cast there (the crossings found before it are
// used) and a failed curve intersection adds no crossing; neither is reported. Nothing is
// logged.
//
// Threads: only topology and geometry are read and every working list is local to a call;
// calls may run concurrently on models that are not being changed.
#ifndef RQ_OPERATIONS_CURVEDFACEPOINTCLASSIFIER_H
#define RQ_OPERATIONS_CURVEDFACEPOINTCLASSIFIER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedFace;
class CurvedLoop;
class IsectProjPoint;
class Vector2D;
} // namespace RQ

class CurvedFacePointClassifier
{
public:
  CurvedFacePointClassifier() = delete;

  // Where `uv` lies against the listed loops of the face (all of them when `loops` is
  // null): the periodic search on a surface periodic in u or v, the plain loop test
  // otherwise. `shift` may be null; it is (0, 0) unless a periodic shift was needed.
  static RQ::Error Face_Classify_SurfaceParameter(RQ::CurvedFace const* face, RQ::Vector2D const& uv,
                                                  RQ::EntityList<RQ::CurvedLoop> const* loops,
                                                  RQ::SetClassification* result, RQ::Vector2D* shift);

  // The periodic search (see above) on any face: the point and its whole-period shifts
  // that meet the face's (u,v) box, the unshifted one first. Outside with 0 when the
  // point's shifts miss the box.
  static RQ::Error Face_Classify_PeriodicSurfaceParameter(RQ::CurvedFace const* face, RQ::Vector2D const& uv,
                                                          RQ::EntityList<RQ::CurvedLoop> const* loops,
                                                          RQ::SetClassification* result, RQ::Vector2D* shift);

  // Inside when the point is inside every listed loop's region (inside the outer loop,
  // outside each hole); outside at the first loop that says otherwise. Always 0.
  static RQ::Error Loops_Classify_SurfaceParameter(RQ::CurvedFace const* face, RQ::Vector2D const& uv,
                                                   RQ::EntityList<RQ::CurvedLoop> const* loops,
                                                   RQ::SetClassification* result);

  // The side of one loop on which `uv` lies: for the face's outer loop inside when the ray
  // crosses it an odd number of times, for a hole inside when it crosses it an even number
  // of times (rays recast while ambiguous, see above).
  static RQ::SetClassification Loop_Classify_SurfaceParameter(RQ::CurvedLoop const* loop, RQ::Vector2D const& uv);

  // The crossings of the ray origin + t direction (t >= 0, `direction` a unit vector) with
  // the loop's (u,v) image, in the loop's order of travel: `hits` (emptied first) gets one
  // record per counted crossing, end1.P holding its (u,v) and end2.s[0] its ray distance t.
  // `ambiguous` (cleared first) is set when two crossings fell together (the duplicate is
  // dropped). The gaps between consecutive coedges' curves (at seams and poles) are closed
  // by straight bridge segments. False when nothing was kept, also for a loop whose face
  // has no surface, a singular loop or a null one.
  static bool Loop_Intersect_Ray(RQ::CurvedLoop const* loop, RQ::Vector2D const& origin,
                                 RQ::Vector2D const& direction, RQ::Array<RQ::IsectProjPoint>& hits,
                                 bool* ambiguous);
};

#endif
