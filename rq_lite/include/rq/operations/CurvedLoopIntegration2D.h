// CurvedLoopIntegration2D: the signed area that one curved loop encloses in its face's
// (u,v) plane, seen from the face's side: positive for a loop that runs counter-clockwise
// on a face of sense 0 (clockwise on a face of sense 1), so a correctly oriented outer
// loop is positive and a hole negative whatever the face's sense.
//
// A tool class of one static operation with no instances and no state; it stands outside
// namespace RQ and works on RQ types. CurvedLoop::Compute_Orientation reaches it through
// CurvedOperationsServices, which the operations layer fills.
//
// Compute_Area2D: both flags and the area are cleared first. The area is the sum, over
// the loop's area-enclosing coedges (ComplexTopologyInquirer::
// Loop_Inquire_AreaEnclosingCoedges: dangling edge pairs left out), of the area between
// the centre of the loop's (u,v) box and the coedge's parameter-space B-spline (to 0.001,
// subtracted for a coedge reversed on its curve), plus the triangle between that centre,
// the previous coedge's end and this coedge's start, which closes the gaps between
// surface curves that do not meet exactly (0 when a query for it fails). `zeroArea` is
// set when |area| < 1e-16; `noArea` when the loop has no area-enclosing coedge (area 0,
// code 0).
//
// Errors: 3078 (Loop_crosses_seam, "CurvedLoop crosses seam of periodic Surface") with the
// error "CurvedLoopIntegration2D::Compute_Area2D:  CurvedLoop crosses seam and is not
// oriented!\n" logged when the (u,v) path of any loop of the face jumps by a period
// (PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities, whose error is
// passed on). 3077 (Missing_geometry) for a loop without face, a face without surface or
// a coedge without surface curve. The error of the coedge queries, the loop's box or the
// area of a curve stops the sum; the partial area comes back with it.
//
// The area of a loop is measured once for as long as nothing it rests on changes (the
// face repair and the loop check ask for the same loops): an area measured without error
// is kept in a process-wide table under the loop's serial with the words of what it was
// measured on (the face, its surface and sense, and the loop's coedges with their edges,
// vertices, orientations, surface curves, senses and limits, by serial and value; on a
// periodic surface every loop of the face, whose seam crossings count) and answered again while those words are the same and the event generation
// (Event.h) has not moved; the table is emptied when it has.
//
// Threads: only topology and geometry are read; calls may run concurrently on models
// that are not being changed (the table has its own mutex).
#ifndef RQ_OPERATIONS_CURVEDLOOPINTEGRATION2D_H
#define RQ_OPERATIONS_CURVEDLOOPINTEGRATION2D_H

#include "rq/base/Error.h"

namespace RQ
{
class CurvedLoop;
} // namespace RQ

class CurvedLoopIntegration2D
{
public:
  CurvedLoopIntegration2D() = delete;

  // See above; every pointer must be given.
  static RQ::Error Compute_Area2D(RQ::CurvedLoop const* loop, bool* zeroArea, bool* noArea, double* area);
};

#endif
