// ProjectionCMeshEdge: one edge element of a compressed string as a projection object. It
// carries projection class identifier 130, that of the compressed-sheet face: its
// statistics are counted and listed as "CMeshSheetFace".
//
// Data: the compressed string (not owned; it must outlive the object), the index of the
// edge element (CMeshEdge) the object stands for, and a copy of the element's extent box
// taken at construction.
//
// Closest point, limits [lo, hi] ([0, infinity) without a range): one attempt, no box
// test. The element's vertices in order along it (CMeshEdge::Inquire_MeshEdgeVertices: n =
// 2, 3 or 4 for Edge2, Edge3, Edge4) make n - 1 segments; the nearest point of each is
// found, the earliest segment winning a tie, and segment j with fraction t answers
// s[0] = (j + t) / (n - 1), each segment an equal share of [0, 1] whatever its length.
// end1 names the mesh string that the compressed string stands for (the compressed string
// itself when it stands for none), end2 is the query point. Distance >= hi, or an element
// with fewer than two vertices: reset result, outside flag set; below lo: outside flag
// set. Always 0. Rays never hit an edge element: reset result, 0, nothing counted.
//
// Edits are not followed (the base's Owner_Change and Owner_Split).
// Threads: as every projection object, one thread at a time with its tree.
#ifndef RQ_CMESH_PROJECTIONCMESHEDGE_H
#define RQ_CMESH_PROJECTIONCMESHEDGE_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{

class CMeshEdge;
class CMeshString;

class ProjectionCMeshEdge : public ::ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 130;

  // Computes the box, then adds itself to tree when tree is not null. The index must name
  // an edge element of the string.
  ProjectionCMeshEdge(ProjectionBSPTree* tree, CMeshString const* string, int edgeIndex, Entity const* entity,
                      Entity const* subEntity);
  ~ProjectionCMeshEdge() override;

  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point, Interval const* range,
                                     bool* outside, IsectProjPoint* result) const override;
  Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const& direction,
                      Interval const* range, IsectProjPoint* result) const override;
  Error Compute_Geometry() override;

  CMeshString const* Inquire_CMeshString() const { return string_; }
  int Inquire_EdgeIndex() const { return edgeIndex_; }
  // The edge element the object stands for.
  CMeshEdge const* Inquire_CMeshEdge() const;

private:
  CMeshString const* string_;
  int edgeIndex_;
  IntervalVector3D box_;
};

} // namespace RQ

#endif
