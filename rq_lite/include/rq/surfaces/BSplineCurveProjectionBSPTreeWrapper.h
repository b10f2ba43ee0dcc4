// BSplineCurveProjectionBSPTreeWrapper: fills a projection tree with one
// ProjectionBezierSeg per Bezier piece of a B-spline curve, each with both end flags,
// entity the curve and no sub-entity. A curve in Bezier basis is used directly; otherwise
// a copy (EntityCopier::Copy; none gives Insufficient_memory, 2) is converted to Bezier
// basis (its failure returned, the copy deleted) and handed to the tree as a temporary
// entity, so that the pieces the segments point into live as long as the tree.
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
