// ProjectionMeshVertex: one mesh vertex (a MeshVertex) as a projection object (projection
// class identifier 132, "MeshVertex"). A class of the projection module, outside the
// library namespace.
//
// Data: the vertex (not owned) and its box, the vertex's point alone (every low bound equal
// to its high bound), taken by Compute_Geometry.
//
// Closest point, limits [lo, hi] ([0, infinity) without a range): one attempt, no box
// test; end1 is the vertex's point naming the vertex, end2 the query point, the distance
// their Euclidean distance. Distance >= hi: reset result, outside flag set; below lo:
// outside flag set. Always 0. Rays never hit a vertex: reset result, 0, nothing counted.
//
// Edits are followed: Owner_Change refiles the object with its recomputed box;
// Owner_Split adds an object for the new vertex to the same tree (entity and sub-entity
// that named the split vertex name the new one) and refiles this one.
//
// Threads: as every projection object, one thread at a time with its tree.
#ifndef RQ_MESH_PROJECTIONMESHVERTEX_H
#define RQ_MESH_PROJECTIONMESHVERTEX_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class MeshVertex;
} // namespace RQ

class ProjectionMeshVertex : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 132;

  // Computes the box, then adds itself to tree when tree is not null.
  ProjectionMeshVertex(ProjectionBSPTree* tree, RQ::MeshVertex const* vertex, RQ::Entity const* entity,
                       RQ::Entity const* subEntity);
  ~ProjectionMeshVertex() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;
  RQ::Error Compute_Geometry() override;
  RQ::Error Owner_Change() override;
  RQ::Error Owner_Split(RQ::Entity* newPiece) override;
  bool Inquire_FollowsEdits() const override { return true; }

  RQ::MeshVertex const* Inquire_MeshVertex() const { return vertex_; }

private:
  RQ::MeshVertex const* vertex_;
  RQ::IntervalVector3D box_;
};

#endif
