// ProjectionCurvedFaceIsoparmBezierSeg: an isoparameter segment of a curved face's
// surface limited to the face (projection class identifier 139, "CurvedFace Bezier
// Isoparm Segment"), laid along the borders and creases of the face's surface.
//
// Data: the inner segment (a ProjectionSurfaceIsoparmBezierSeg made without a tree and
// never registered; this object owns it and deletes it in its destructor) and the face
// (not owned). Its box is the inner segment's.
//
// Closest point, limits [lo, hi]: the inner segment answers with the same limits; a point
// found counts only when its (u, v) lies in or on the face (CurvedFace::
// Classify_SurfaceParameter over all loops): then it is reported with the face as end1's
// entity and the inner segment's outside flag. A point outside the face, or one the face
// cannot classify, is dropped silently: reset result, outside flag clear, so that a tree
// goes on looking at other objects. No point: the inner segment's outside flag. The code
// is the inner segment's. Rays never hit a segment (reset result, 0).
//
// Edits are not followed (the base's message and Invalid_entity).
#ifndef RQ_CURVED_PROJECTIONCURVEDFACEISOPARMBEZIERSEG_H
#define RQ_CURVED_PROJECTIONCURVEDFACEISOPARMBEZIERSEG_H

#include "rq/base/IntervalVector3D.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class CurvedFace;
} // namespace RQ

class ProjectionSurfaceIsoparmBezierSeg;

class ProjectionCurvedFaceIsoparmBezierSeg : public ProjectionObject
{
public:
  static constexpr unsigned char ProjectionClassID = 139;

  // Takes ownership of inner (built without a tree). Adds itself to tree when tree is
  // not null.
  ProjectionCurvedFaceIsoparmBezierSeg(ProjectionBSPTree* tree, ProjectionSurfaceIsoparmBezierSeg* inner,
                                       RQ::CurvedFace const* face, RQ::Entity const* entity,
                                       RQ::Entity const* subEntity);
  // Deletes the inner segment.
  ~ProjectionCurvedFaceIsoparmBezierSeg() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  // Resets the result; 0.
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  ProjectionSurfaceIsoparmBezierSeg const* Inquire_InnerSegment() const { return inner_; }
  RQ::CurvedFace const* Inquire_Face() const { return face_; }

private:
  ProjectionSurfaceIsoparmBezierSeg* inner_;
  RQ::CurvedFace const* face_;
  RQ::IntervalVector3D box_;
};

#endif
