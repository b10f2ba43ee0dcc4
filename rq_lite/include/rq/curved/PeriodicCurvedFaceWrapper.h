// PeriodicCurvedFaceWrapper: the periodic seams of curved faces. On a surface periodic in
// u, in v or in both, one point of the surface appears once in every period of the (u,v)
// plane, so surface curves built one coedge at a time can land in different periods: a
// loop may jump by whole periods between one coedge's end and the next one's start, a seam
// coedge may sit on the copy of the seam on the far side of its face, and an inner loop
// may lie a period away from the outer loop holding it. The operations here find those
// jumps and remove them by replacing surface curves with copies shifted by whole periods,
// so that every loop is a continuous closed curve in (u,v) and all loops of a face lie in
// one period region, as the (u,v) algorithms (classification, integration, intersection)
// need.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types. Every operation returns an Error (0 success).
//
// Terms. The start and end of a coedge in (u,v) are its surface curve evaluated at the
// coedge interval's ends in the coedge's direction. The start discontinuity of a coedge
// compares the previous coedge's end with its start through
// PeriodicSurfaceWrapper::Surface_Inquire_PeriodicDiscontinuity (surface, previous end,
// start): discontinuous when the parameter gap is larger than SamePoint_ and than twice the
// gap in space and a whole-period shift (the one moving the start nearest the previous
// end) explains it; a gap no period explains is that service's error 1 with its message.
// A seam coedge is one whose surface curve is a SeamCurve (direction 0: u constant, along
// v; 1: v constant, along u; end 0 the low, 1 the high end of the surface's range).
//
// Operations:
// - CurvedCoedge_Compute_StartPeriodicDiscontinuity: `discontinuous` false and `shift`
//   (0, 0) first; 3077 when the coedge's face has no surface; the (u,v) start of the
//   coedge and end of its predecessor (their errors answered at once), then the
//   discontinuity inquiry's answer.
// - CurvedCoedge_Shift_SurfaceCurve: 3077 without the face's surface or the coedge's
//   surface curve; 2088 when the surface curve cannot be copied. The copy's (u,v) image is
//   shifted (Apply_PeriodicPSpaceShift; its failure answered with the coedge unchanged and
//   the copy deleted), the old curve detached, the coedge interval moved by whole periods
//   of a periodic copy to lie nearest the middle of the copy's limits, the copy attached
//   with the old sense (its failure answered, leaving the coedge without surface curve),
//   and the edge's shared curve adjusted (CurvedEdge::Adjust_SharedCurve; answered).
// - CurvedCoedge_Alias_SeamCurve: 2088, changing nothing, unless the coedge's surface curve
//   is a SeamCurve; 3077 without the face's surface. When the face lies outside the
//   surface's parameter box at this copy of the seam (the direction into the face, the
//   coedge's (u,v) direction turned left for face sense 0 and right for 1, points away
//   from the box across the seam), the curve moves to the other copy by the width of the
//   surface's limits across the seam; otherwise 0 and nothing changes.
// - CurvedLoop_Shift_SurfaceCurves / CurvedFace_Shift_SurfaceCurves: every coedge of the
//   loop in Loop::Inquire_Coedges order / every loop of the face in Face::Inquire_Loops
//   order; the first failure stops and is answered.
// - CurvedLoop_Alias_SurfaceCurves / CurvedFace_Alias_SurfaceCurves: 3077 without a
//   surface; 0 on a surface periodic in no direction; otherwise the loop's (the face's,
//   CurvedFace::Compute_SurfaceLimits) (u,v) box (its error answered) and, when the
//   whole-period shift moving the box's middle nearest the middle of the surface's limits
//   is not zero, the shift of the loop (the face).
// - CurvedFace_Inquire_PeriodicDiscontinuities: `coedges` emptied; `starts` and `ends`
//   emptied and filled only when both are given (neither is touched when either is
//   null). 3077 without a surface, 0 for a surface periodic in no direction. Walks the
//   loops from the first one (singular loops and loops without coedges skipped) and each
//   loop's coedges from its first one, listing every coedge with a start discontinuity,
//   its start and its predecessor's end; a failure is remembered, the walk goes on, and
//   the last one is answered.
// - CurvedFace_Remove_SeamCrossings: 3077 without a surface; 0 for a face without loops.
//   Every seam coedge is aliased (the first failure answered); on a surface periodic in no
//   direction that is all. When discontinuities are listed, each loop is made continuous
//   from an anchor coedge (its first coedge not on a seam, else its first coedge), whose
//   curve is never moved: forward from the anchor each discontinuous coedge is shifted
//   onto its predecessor's end, then backward from the anchor each coedge whose successor
//   starts discontinuously is shifted by the opposite amount (every failure answered at
//   once). Discontinuities still left (a loop winding once around a periodic direction)
//   log the error "INTERNAL ERROR:  PeriodicCurvedFaceWrapper::CurvedFace_Remove_SeamCrossings:
//   CurvedLoop crosses seam and is not oriented!\n", the info "List of periodic
//   discontinuities:\n => surface limits %s\n" and one info "\t%d:\tEnd %s -> Start %s\n"
//   per discontinuity (index from 0, the predecessor's end, the start), and answer 3078.
//   Finally, singular loops (and loops without coedges) left alone, the first loop is
//   aliased towards the middle of the surface's limits and each further loop is
//   classified against the first loop alone
//   (CurvedFace::Classify_Loop_Parametrically): inside at a non-zero period offset it is
//   shifted by that offset, inside at (0, 0) it stays, otherwise (or when the
//   classification fails, which is not answered) it is aliased on its own. The first
//   failing shift is answered. Work already done stays when a later step fails.
//
// Events: the coedge binding's ChangeEvents (and the shifted copy's own) as the coedge and
// edge operations broadcast them. Ownership: a shifted copy is bound by its coedge; the
// replaced curve is only detached (it stays where it was, for its other users or for the
// removal of unreferenced geometry). Threads: no state and no locks; the operations change
// the surface curves of one face and assume exclusive use of its model.
#ifndef RQ_CURVED_PERIODICCURVEDFACEWRAPPER_H
#define RQ_CURVED_PERIODICCURVEDFACEWRAPPER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Vector2D.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class CurvedFace;
class CurvedLoop;
} // namespace RQ

class PeriodicCurvedFaceWrapper
{
public:
  PeriodicCurvedFaceWrapper() = delete;

  // Makes every loop of the face continuous in (u,v) and puts all loops into one period
  // region.
  static RQ::Error CurvedFace_Remove_SeamCrossings(RQ::CurvedFace* face);
  // The coedges whose start is discontinuous, with their starts and their predecessors'
  // ends (`starts` and `ends` may be null).
  static RQ::Error CurvedFace_Inquire_PeriodicDiscontinuities(RQ::CurvedFace const* face,
                                                              RQ::EntityList<RQ::CurvedCoedge>* coedges,
                                                              RQ::Array<RQ::Vector2D>* starts,
                                                              RQ::Array<RQ::Vector2D>* ends);
  // The start discontinuity of one coedge.
  static RQ::Error CurvedCoedge_Compute_StartPeriodicDiscontinuity(RQ::CurvedCoedge const* coedge,
                                                                   bool* discontinuous, RQ::Vector2D& previousEnd,
                                                                   RQ::Vector2D& start, RQ::Vector2D& shift);
  // Replaces the coedge's surface curve by a copy shifted by `shift` in (u,v).
  static RQ::Error CurvedCoedge_Shift_SurfaceCurve(RQ::CurvedCoedge* coedge, RQ::Vector2D const& shift);
  // Moves a seam coedge to the copy of the seam that borders its face.
  static RQ::Error CurvedCoedge_Alias_SeamCurve(RQ::CurvedCoedge* coedge);
  // Shifts every coedge of the loop.
  static RQ::Error CurvedLoop_Shift_SurfaceCurves(RQ::CurvedLoop* loop, RQ::Vector2D const& shift);
  // Shifts the loop by whole periods towards the middle of the surface's limits.
  static RQ::Error CurvedLoop_Alias_SurfaceCurves(RQ::CurvedLoop* loop);
  // Shifts every loop of the face.
  static RQ::Error CurvedFace_Shift_SurfaceCurves(RQ::CurvedFace* face, RQ::Vector2D const& shift);
  // Shifts the face by whole periods towards the middle of the surface's limits.
  static RQ::Error CurvedFace_Alias_SurfaceCurves(RQ::CurvedFace* face);
};

#endif
