// ProjectionBSPTreeObject: a whole projection tree nested inside another as one object
// (projection class identifier 1, "Subordinate ProjectionBSPTree"), with no entity and no
// sub-entity. A point or ray query that reaches it runs a complete query of the nested
// tree with the range it was given; the nested tree counts in its own statistics and
// query counter, the outer tree counts the object as one attempt and a hit and a kept
// result under identifier 1. Results carry the nested tree's entities.
//
// Its box is a copy of the nested tree's extent box taken at construction: objects added
// to the nested tree later, outside that box, are not seen through the outer tree's box
// tests. Edits are not followed (Compute_Geometry, Owner_Change, Owner_Split are the
// base's). The object deletes the nested tree with itself only when made with owns true.
#ifndef RQ_SURFACES_PROJECTIONBSPTREEOBJECT_H
#define RQ_SURFACES_PROJECTIONBSPTREEOBJECT_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

class ProjectionBSPTreeObject : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 1;

  // Adds itself to tree when tree is not null.
  ProjectionBSPTreeObject(ProjectionBSPTree* tree, ProjectionBSPTree* subordinate, bool owns);
  // Deletes the nested tree when it owns it.
  ~ProjectionBSPTreeObject() override;

  // One attempt, then the nested tree's search.
  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  // Resets the result, one attempt, then the nested tree's ray search.
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;
  ProjectionBSPTree* Inquire_SubordinateProjectionBSPTree() const override;

private:
  ProjectionBSPTree* subordinateTree_;
  RQ::IntervalVector3D box_;
  bool ownsSubordinateTree_;
};

#endif
