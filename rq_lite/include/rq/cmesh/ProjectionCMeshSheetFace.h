// ProjectionCMeshSheetFace: one face element of a compressed sheet as a projection object
// (projection class identifier 130, "CMeshSheetFace").
//
// Data: the compressed sheet (not owned; it must outlive the object), the index k of the
// face element (CMeshSheetFace) the object stands for, and a copy of the element's extent
// box taken at construction.
//
// Geometry: the element is split into flat triangles by the triangle table of its type
// (CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles); each triangle's corners are nodes
// of the element and its plane is computed from them (a degenerate triangle gets offset
// 0). Answers carry (2 (k + 1) + a, b) for an element of one triangle
// (CMeshSheet::Compute_GlobalMeshFaceParameter) and (2 (k + 1) + a, 2 (i + 1) + b) for
// triangle i of an element of several (Compute_GlobalMeshFaceTriangleParameter), with
// (a, b) the local triangle coordinates of point = c0 + a (c1 - c0) + b (c2 - c0); end1
// names the mesh sheet that the compressed sheet stands for (the compressed sheet itself
// when it stands for none).
//
// Queries count one attempt each and test no box; rays take hits with lo <= t <= hi, the
// closest point is rejected at distance >= hi (reset result, outside flag) and flagged
// below lo, and the first triangle in order wins ties, all as ProjectionMeshFace. An
// element type without a triangle table (the table lookup logs its own error) makes both
// queries answer Invalid_entity (2088) with a reset result.
//
// Edits are not followed (the base's Owner_Change and Owner_Split): a tracking tree takes
// the object out when its entity changes.
// Threads: as every projection object, one thread at a time with its tree.
#ifndef RQ_CMESH_PROJECTIONCMESHSHEETFACE_H
#define RQ_CMESH_PROJECTIONCMESHSHEETFACE_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{

class CMeshSheet;

class ProjectionCMeshSheetFace : public ::ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 130;

  // Computes the box, then adds itself to tree when tree is not null. The index must name
  // a face element of the sheet.
  ProjectionCMeshSheetFace(ProjectionBSPTree* tree, CMeshSheet const* sheet, int faceIndex, Entity const* entity,
                           Entity const* subEntity);
  ~ProjectionCMeshSheetFace() override;

  Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, Vector3D const& point, Interval const* range,
                                     bool* outside, IsectProjPoint* result) const override;
  Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const& direction,
                      Interval const* range, IsectProjPoint* result) const override;
  Error Compute_Geometry() override;

  CMeshSheet const* Inquire_CMeshSheet() const { return sheet_; }
  int Inquire_FaceIndex() const { return faceIndex_; }

private:
  CMeshSheet const* sheet_;
  int faceIndex_;
  IntervalVector3D box_;
};

} // namespace RQ

#endif
