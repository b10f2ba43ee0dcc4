// CurveProjectionBSPTreeWrapper: fills a projection tree with the objects of one curve. A
// B-spline curve goes to BSplineCurveProjectionBSPTreeWrapper. A Circle becomes one
// ProjectionImplicitGeometry (entity the circle, no sub-entity), answered by the circle's
// own closest point. Any other curve is taken
// in its cached Bezier-basis B-spline form (BSplineCurveCacher::Inquire_CachedBSpline,
// tolerance 0), whose failure is returned; each piece, in order, becomes a
// ProjectionCurveBezierSeg with both end flags, the curve, the form's conversion flag and
// error, entity the curve and no sub-entity. The cached form stays on the curve (its
// cache attribute binds it); an edit of the curve drops it, and a tracking tree then
// drops the segments.
#ifndef RQ_SURFACES_CURVEPROJECTIONBSPTREEWRAPPER_H
#define RQ_SURFACES_CURVEPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class Curve;
} // namespace RQ

class ProjectionBSPTree;

class CurveProjectionBSPTreeWrapper
{
public:
  CurveProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Curve const* curve);
};

#endif
