// BSplineCurveProjectionBSPTreeWrapper: fills a projection tree with one
// ProjectionBezierSeg per Bezier piece of a B-spline curve, each with both end flags,
// entity the curve and no sub-entity. A curve in Bezier basis is used directly; otherwise
// a copy (EntityCopier::Copy; none gives Insufficient_memory, 2) is converted to Bezier
// basis (its failure returned, the copy deleted) and handed to the tree as a temporary
// entity, so that the pieces the segments point into live as long as the tree.
//
// Sharing: with the thread's part sharing on (ProjectionBSPTree::Set_PartSharing) and a
// tree that tracks no entities, the copy is shared: the thread keeps the copies of the
// last few curves with a bit copy of their data, and a curve whose data is the same bit
// for bit gets the kept copy (listed on the tree as a shared temporary entity) instead of
// a new one; the segments are the same either way. Kept copies live until another eight
// have been made on the thread, or the thread ends, and while a tree lists them.
#ifndef RQ_SURFACES_BSPLINECURVEPROJECTIONBSPTREEWRAPPER_H
#define RQ_SURFACES_BSPLINECURVEPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
} // namespace RQ

class ProjectionBSPTree;

class BSplineCurveProjectionBSPTreeWrapper
{
public:
  BSplineCurveProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::BSplineCurve const* curve);
};

#endif
