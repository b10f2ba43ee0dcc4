// TopologyProjectionBSPTreeWrapper::Projection_Compute_Classification: the entry through
// which other layers judge one hit (a ray hit or a closest point) against the boundary of
// a model or of one shell; the rule itself is the point classifier's.
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"

#include "rq/curved/ProjectionBSPTreePointClassifier.h"

RQ::Error TopologyProjectionBSPTreeWrapper::Projection_Compute_Classification(ProjectionBSPTree const* tree,
                                                                           RQ::IsectProjPoint const& hit,
                                                                           RQ::Shell const* shell,
                                                                           RQ::IsectProjPointEnd& end,
                                                                           RQ::SetClassification* classification)
{
  return ProjectionBSPTreePointClassifier::Projection_Compute_Classification(tree, &hit, shell, &end,
                                                                             classification);
}
