// ProjectionMeshEdge: one straight mesh edge (a MeshEdge) as a projection object
// (projection class identifier 131, "MeshEdge").
//
// Data: the edge (not owned) and a copy of its extent box, the box of its two vertices
// (MeshEdge::Inquire_ExtentBox), taken by Compute_Geometry.
//
// Closest point, limits [lo, hi] ([0, infinity) without a range): one attempt, no box
// test; the nearest point of the segment from the edge's first vertex to its second, with
// its fraction s[0] in [0, 1] (0 at the first vertex; an edge whose vertices coincide
// answers its first vertex with s = 0). end1 names the edge, end2 is the query point.
// Distance >= hi: reset result, outside flag set; below lo: outside flag set. Always 0.
// Rays never hit an edge: reset result, 0, nothing counted.
//
// Edits are followed: Owner_Change refiles the object with its recomputed box;
// Owner_Split adds an object for the new edge to the same tree (entity and sub-entity that
// named the split edge name the new one) and refiles this one.
//
// Threads: as every projection object, one thread at a time with its tree.
#ifndef RQ_MESH_PROJECTIONMESHEDGE_H
#define RQ_MESH_PROJECTIONMESHEDGE_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{

class MeshEdge;

class ProjectionMeshEdge : public ::ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 131;

  // Computes the box, then adds itself to tree when tree is not null.
  ProjectionMeshEdge(ProjectionBSPTree* tree, MeshEdge const* edge, Entity const* entity, Entity const* subEntity);
  ~ProjectionMeshEdge() override;

  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point, Interval const* range,
                                     bool* outside, IsectProjPoint* result) const override;
  Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const& direction,
                      Interval const* range, IsectProjPoint* result) const override;
  Error Compute_Geometry() override;
  Error Owner_Change() override;
  Error Owner_Split(Entity* newPiece) override;
  bool Inquire_FollowsEdits() const override { return true; }

  MeshEdge const* Inquire_MeshEdge() const { return edge_; }

private:
  MeshEdge const* edge_;
  IntervalVector3D box_;
};

} // namespace RQ

#endif
