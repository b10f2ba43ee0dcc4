// CurvedLoopRepair: orients the support geometry of the edges of a curved loop along the
// direction of travel of the loop.
//
// A tool class of one static operation with no instances and no state; it stands outside
// namespace RQ and works on the RQ curved topology.
//
// Orient_Curves walks the loop from its first coedge and, at each joint, compares the end
// of the previous coedge's geometry (its edge curve, else its surface curve, in the
// coedge's direction) with both ends of the next one; an edge whose geometry meets the
// previous coedge with its far end has its curve and all its coedges' surface curves
// reversed (senses inverted, limits kept; information "Edge_Reverse_Geometry:  Reversing
// orientation of support Geometry\n") and its vertices' points recomputed. The first two
// coedges are judged together, so that a first coedge running backwards is turned too.
// Squared joint gaps are compared with Tolerance::LargeSamePoint_ itself (not with its
// square): a squared gap equal to it counts as closed. The joint from the last coedge
// back to the first is not tested. Singular loops and loops of fewer than two coedges are
// left alone.
//
// Ownership: edges, coedges and vertices are changed in place; no geometry is made. A
// curve that a failed reversal leaves off its edge or coedge goes unless something else
// binds it.
//
// Errors: 3077 (Missing_geometry) for a coedge without any geometry; otherwise the code
// of the evaluation, detach, attach or vertex update that failed (the walk stops there).
//
// Threads: runs on the caller's thread; one model is repaired by one thread at a time.
#ifndef RQ_OPERATIONS_CURVEDLOOPREPAIR_H
#define RQ_OPERATIONS_CURVEDLOOPREPAIR_H

#include "rq/base/Error.h"

namespace RQ
{
class CurvedLoop;
} // namespace RQ

class CurvedLoopRepair
{
public:
  CurvedLoopRepair() = delete;

  // See above.
  static RQ::Error Orient_Curves(RQ::CurvedLoop* loop);
};

#endif
