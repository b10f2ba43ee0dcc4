// ProjectionCurvedVertex: one vertex of curved topology as a projection object
// (projection class identifier 141, "CurvedVertex").
//
// Data: the vertex (not owned: it must outlive the object or be deleted through its own
// Entity::Delete, whose delete event takes the object out of a tracking tree) and a box
// of its own: the vertex's point with every bound moved outward by the vertex tolerance
// (CurvedVertex::Inquire_Tolerance; its code is ignored, a failed lookup counts as 0).
//
// Closest point, limits [lo, hi]: no box test, so every call counts one attempt; the
// answer is the vertex's point itself (not its box) with the vertex as end1's entity and
// the query point on end2. A distance at hi or beyond resets the result and sets the
// outside flag; one below lo is kept with the flag set. Rays never hit a vertex (reset
// result, 0, no attempt).
//
// Edits are followed: a change refiles the object with its recomputed box; a split adds
// an object for the new vertex to the same tree (its entity and sub-entity are the new
// vertex where this object's were the split one) and then refiles this one. A split whose
// new piece is no curved vertex is not followed (the base's message, Invalid_entity).
// Threads: the tree's rule, one thread at a time.
#ifndef RQ_CURVED_PROJECTIONCURVEDVERTEX_H
#define RQ_CURVED_PROJECTIONCURVEDVERTEX_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class CurvedVertex;
} // namespace RQ

class ProjectionCurvedVertex : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 141;

  // Adds itself to tree when tree is not null (the tree owns it then).
  ProjectionCurvedVertex(ProjectionBSPTree* tree, RQ::CurvedVertex const* vertex, RQ::Entity const* entity,
                         RQ::Entity const* subEntity);
  ~ProjectionCurvedVertex() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  // Resets the result; 0.
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;
  // The box: the point grown by the vertex tolerance; 0.
  RQ::Error Compute_Geometry() override;
  RQ::Error Owner_Change() override;
  RQ::Error Owner_Split(RQ::Entity* newPiece) override;
  bool Inquire_FollowsEdits() const override { return true; }

  RQ::CurvedVertex const* Inquire_Vertex() const { return vertex_; }

private:
  RQ::CurvedVertex const* vertex_;
  RQ::IntervalVector3D box_;
};

#endif
