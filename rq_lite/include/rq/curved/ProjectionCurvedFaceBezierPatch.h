// ProjectionCurvedFaceBezierPatch: one Bezier patch of the B-spline form of a curved
// face's surface, limited to the face (projection class identifier 140, "CurvedFace
// Bezier Patch").
//
// Data: what ProjectionSurfaceBezierPatch keeps (the patch, the face's surface and what
// the conversion reported with its form) and the face (not owned). Its box is that of
// ProjectionSurfaceBezierPatch: the patch's box grown by the approximation error.
//
// Only points inside the face count (CurvedFace::Classify_SurfaceParameter over all
// loops, on the (u, v) of the answer):
//   closest point: the search of ProjectionSurfaceBezierPatch with the caller's limits; a
//     point in or on the face is reported with the face as end1's entity and that
//     search's outside flag; a point outside the face (or one the face cannot classify)
//     is dropped: reset result, outside flag clear, so that the face's edges may answer.
//     The code is that search's.
//   ray, limits [lo, hi]: the patch's ray cast; a hit in or on the face is reported with
//     the face as entity; a hit in a hole or outside (or unclassifiable) is passed by
//     casting again from just beyond it (its parameter plus Tolerance::SamePoint_) up to
//     hi, when that range is not empty. A code of the cast ends the query at once with
//     the result reset.
// Edits are not followed (the base's message and Invalid_entity).
#ifndef RQ_CURVED_PROJECTIONCURVEDFACEBEZIERPATCH_H
#define RQ_CURVED_PROJECTIONCURVEDFACEBEZIERPATCH_H

#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"

namespace RQ
{
class CurvedFace;
} // namespace RQ

class ProjectionCurvedFaceBezierPatch : public ProjectionSurfaceBezierPatch
{
public:
  static constexpr unsigned char ProjectionClassID = 140;

  // Adds itself to tree when tree is not null.
  ProjectionCurvedFaceBezierPatch(ProjectionBSPTree* tree, RQ::BSplineInterval const* patch,
                                  RQ::Surface const* surface, bool converted, double error,
                                  RQ::CurvedFace const* face, RQ::Entity const* entity,
                                  RQ::Entity const* subEntity);
  ~ProjectionCurvedFaceBezierPatch() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  RQ::CurvedFace const* Inquire_Face() const { return face_; }

private:
  RQ::CurvedFace const* face_;
};

#endif
