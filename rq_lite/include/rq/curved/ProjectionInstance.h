// ProjectionInstance: a group of entities, or a placed copy of one (an Instance with its
// transform), as one projection object (projection class identifier 2, "Instance or
// Group"). It owns a subordinate tree over the group's entities in the group's own frame
// (filled through TopologyProjectionBSPTreeWrapper::Add_Entity, so nested groups become
// nested instances; entity tracking exactly when the parent tree tracks), shows the
// parent the subordinate tree's box mapped by the transform, and answers by mapping the
// query into the group's frame and the answer back. Its own entity and sub-entity are
// null, so answers name the entity inside the group, with the group appended to end1's
// group path (innermost group first).
//
// Rays: a ray that misses the own box (SamePoint_ slack) or whose box range lies outside
// the limits is not counted; otherwise one attempt, the ray is mapped by the inverse
// (direction normalised, limits scaled by the direction's length h), cast in the
// subordinate tree, and a hit mapped back with the ray parameter divided by h.
// Closest point: one attempt per query; the query point is mapped by the inverse. With a
// similarity (the three columns of the 3x3 block of one length s and mutually
// perpendicular, both within a relative 1e-12, no perspective row) the distance limits
// are divided by s into the group's frame and the subordinate tree answers. Under any
// other affine transform (a stretch, a shear) the point nearest in the group's frame need
// not be the nearest after mapping, so candidates are ranked by their distance in the
// parent frame: seeds (the subordinate tree's nearest point; then, for each member that
// is a surface, the nearest point of its B-spline form placed by the transform, made once
// with the object, taken back into the group's frame; then each object's nearest point in
// order of its box, while the smallest stretch of the transform times the seed's local
// distance can beat the best so far) are each moved downhill on the parent distance by
// projected gradient steps whose projection is the subordinate tree's nearest point,
// until a move is shorter than 1e-9 relative or no step lowers the distance. Each move is
// one more query of the subordinate tree. The descent ends at a local minimum from each
// seed; the placed form's seed lies in the dip of the nearest point of a member surface
// however the transform bends it (members of other kinds, such as faces, are reached from
// the other seeds alone: the nearest point when they are flat or convex). Under a
// perspective transform the subordinate tree is asked without limits. In every case the
// answer is mapped back, its distance measured in the parent frame, and an answer at or
// beyond the caller's hi is dropped (result reset, outside flag set); one below lo sets
// the flag. Without a transform the query and the limits go down unchanged.
//
// Construction stops early, leaving the object unregistered (not in the parent tree, so
// the caller keeps it), when an entity of the group is refused or the subordinate tree
// cannot be built; Inquire_ConstructionStatus gives that code (0 when registered), and
// TopologyProjectionBSPTreeWrapper::Add_Entity then deletes the object and answers it.
// The object does not follow edits of the group; the subordinate tree follows edits of
// its entities when it tracks. Threads: the tree's rule, one thread at a time.
#ifndef RQ_CURVED_PROJECTIONINSTANCE_H
#define RQ_CURVED_PROJECTIONINSTANCE_H

#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class BSplineSurface;
class Entity;
class Group;
template<class T>
class EntityList;
} // namespace RQ

class ProjectionInstance : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 2;

  ProjectionInstance(ProjectionBSPTree* tree, RQ::Group const* group);
  ~ProjectionInstance() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;
  ProjectionBSPTree* Inquire_SubordinateProjectionBSPTree() const override;

  RQ::Group const* Inquire_Group() const { return group_; }
  RQ::Error Inquire_ConstructionStatus() const { return status_; }

private:
  // The B-spline forms of the member surfaces placed by the transform (a stretch or a
  // shear), owned.
  void Place_Forms(RQ::EntityList<RQ::Entity> const& entities);

  RQ::Group const* group_;
  mutable ProjectionBSPTree subordinate_;
  RQ::IntervalVector3D box_;
  RQ::TransformMatrix const* transform_ = nullptr;
  RQ::TransformMatrix inverse_;
  RQ::Error status_ = RQ::Error::No_errors;
  std::vector<RQ::BSplineSurface*> placed_;
};

#endif
