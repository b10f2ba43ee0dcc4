// ProjectionMeshFace: one planar polygon of a mesh sheet (a MeshFace) as a projection
// object (projection class identifier 129, "MeshFace").
//
// Data: the face (not owned; it must outlive the object or be watched by a tracking tree)
// and a copy of its extent box, taken by Compute_Geometry, which also makes sure that the
// face's plane is computed (a plane whose normal's first component is above 1 is stale).
//
// Geometry: a triangular face (one loop of three coedges) is its own triangle, corners the
// start vertices of its coedges in loop order, plane the face's own plane. Any other face
// is split by MeshFace::Inquire_Triangles; each triangle's plane is computed from its
// corners (a degenerate triangle gets offset 0). Answers carry (a, b), the local triangle
// coordinates of point = c0 + a (c1 - c0) + b (c2 - c0), for a triangular face and
// (a, 2 (i + 1) + b) for triangle i of a split face (Compute_GlobalMeshFaceTriangleParameter);
// end1 names the face.
//
// Queries count one attempt each and test no box:
//   Intersect_Ray, limits [lo, hi] (both ends included; [0, infinity) without a range): the
//     hit of smallest t, the first triangle in order winning a tie; end2 is the same point
//     with s[0] = t; distance 0.
//   Compute_CoordMinimumDistance, limits [lo, hi]: the nearest triangle point, the first
//     triangle in order winning a tie; a triangle whose plane is no nearer than the best
//     distance so far is skipped. Distance >= hi: reset result, outside flag set; below lo:
//     outside flag set. A face that yields no triangle answers a reset result with the flag
//     set.
//   A face that MeshFace::Inquire_Triangles cannot split makes both queries answer its code
//   with a reset result.
//
// Edits are followed: Owner_Change refiles the object (remove, recompute, insert) only when
// the face's loop is a triangle and otherwise leaves it as it is (0). Owner_Split adds an
// object for the face split off to the same tree (entity and sub-entity that named the
// split face name the new one) and then, unless either face's loop has exactly two
// coedges, runs Owner_Change.
//
// Threads: as every projection object, one thread at a time with its tree; the queries
// may refresh the face's stale plane.
#ifndef RQ_MESH_PROJECTIONMESHFACE_H
#define RQ_MESH_PROJECTIONMESHFACE_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{

class MeshFace;

class ProjectionMeshFace : public ::ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 129;

  // Computes the geometry, then adds itself to tree when tree is not null.
  ProjectionMeshFace(ProjectionBSPTree* tree, MeshFace const* face, Entity const* entity, Entity const* subEntity);
  ~ProjectionMeshFace() override;

  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point, Interval const* range,
                                     bool* outside, IsectProjPoint* result) const override;
  Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const& direction,
                      Interval const* range, IsectProjPoint* result) const override;
  Error Compute_Geometry() override;
  Error Owner_Change() override;
  Error Owner_Split(Entity* newPiece) override;
  bool Inquire_FollowsEdits() const override { return true; }

  MeshFace const* Inquire_MeshFace() const { return face_; }

private:
  MeshFace const* face_;
  IntervalVector3D box_;
};

} // namespace RQ

#endif
