// CurvedFaceIsectPoint: where a surface curve meets the boundary of a curved face, with
// what lies on either side of the meeting along the curve; the record of the face
// intersection of surface curves (CurvedFace::Intersect_SurfaceCurve) and of the
// imprinting that cuts a face along the inside pieces.
//
// CurvedFaceIsectPointSide: one side of a point. `classification` is a SetClassification
// value (0 inside, 1 on, 2 outside) for the curve piece on that side, or 3 (the curve
// ends here) or 4 (the curve ends here and, closed in space, goes on through its other
// end); -1 until classified (never in a result). `coedge` is the face's coedge the
// classification refers to (not owned); `periodicShift` the whole number of surface
// periods (u, v) by which the curve copy that found the point was shifted (0 in a
// direction that is not periodic).
//
// CurvedFaceIsectPoint: an IsectProjPoint whose first end lies on the face (its (u,v),
// the face, the edge or vertex hit as sub-entity, none for a curve end inside the face)
// and whose second end lies on the surface curve (its parameter first), then the
// `coming` side (the curve before the point), the `going` side (after it) and
// `edgeParameter`, the parameter on the hit edge's curve for an edge hit.
//
// Values; the entities named are not owned. No locks: not for two threads at once.
#ifndef RQ_CURVED_CURVEDFACEISECTPOINT_H
#define RQ_CURVED_CURVEDFACEISECTPOINT_H

#include "rq/base/SetClassification.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{

class CurvedCoedge;

// The side classifications beyond SetClassification's In (0), On (1) and Out (2): the
// curve ends at the point (End), or ends there and, closed in space, goes on through its
// other end (Seam).
constexpr int SetClassification_End = 3;
constexpr int SetClassification_Seam = 4;

struct CurvedFaceIsectPointSide
{
  int classification = -1;
  CurvedCoedge* coedge = nullptr;
  int periodicShift[2] = {0, 0};
};

class CurvedFaceIsectPoint : public IsectProjPoint
{
public:
  CurvedFaceIsectPointSide coming;
  CurvedFaceIsectPointSide going;
  double edgeParameter = 0.0;
};

} // namespace RQ

#endif
