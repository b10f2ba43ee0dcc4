// ProjectionBSPTreeObject: a nested projection tree as one object of another.
#include "rq/surfaces/ProjectionBSPTreeObject.h"

#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionBSPTree.h"

// Lets a whole projection tree stand as one object in another tree, by passing point and ray
// queries on to the nested tree. It has no entity of its own, so the enclosing search keeps the
// entity that the nested search reports.
ProjectionBSPTreeObject::ProjectionBSPTreeObject(ProjectionBSPTree* tree, ProjectionBSPTree* subordinate,
                                                 bool owns)
  : ProjectionObject(ProjectionClassID, nullptr, nullptr, &box_), subordinateTree_(subordinate),
    box_(subordinate->Inquire_ExtentBox()), ownsSubordinateTree_(owns)
{
  Register(tree);
}

ProjectionBSPTreeObject::~ProjectionBSPTreeObject()
{
  // With ownership the nested tree lives exactly as long as this object; otherwise it is left
  // alone.
  if (ownsSubordinateTree_)
    delete subordinateTree_;
}

RQ::Error ProjectionBSPTreeObject::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                RQ::Vector3D const& point, RQ::Interval const* range,
                                                                bool* outside, RQ::IsectProjPoint* result) const
{
  // The nested tree counts as one attempt here, whatever it tests inside. The enclosing search
  // counts the hit.
  stats->numAttempts++;
  return subordinateTree_->Compute_CoordMinimumDistance(point, range, outside, result);
}

RQ::Error ProjectionBSPTreeObject::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                                 RQ::Vector3D const& direction, RQ::Interval const* range,
                                                 RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  stats->numAttempts++;
  return subordinateTree_->Intersect_Ray(origin, direction, range, result);
}

// A non-null answer is what makes Inquire_ProjectionStatistics descend into the nested tree.
ProjectionBSPTree* ProjectionBSPTreeObject::Inquire_SubordinateProjectionBSPTree() const
{
  return subordinateTree_;
}
