// ProjectionCurvedFaceIsoparmBezierSeg: the inner isoparameter segment's answers kept
// only inside the face.
#include "rq/curved/ProjectionCurvedFaceIsoparmBezierSeg.h"

#include "rq/base/SetClassification.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"

// Takes ownership of inner, which must come from new and must not be null, since its box is copied
// here. The base gets the address of box_ before that member is constructed, so it may keep the
// pointer but not read through it yet.
ProjectionCurvedFaceIsoparmBezierSeg::ProjectionCurvedFaceIsoparmBezierSeg(ProjectionBSPTree* tree,
                                                                           ProjectionSurfaceIsoparmBezierSeg* inner,
                                                                           RQ::CurvedFace const* face,
                                                                           RQ::Entity const* entity,
                                                                           RQ::Entity const* subEntity)
  : ProjectionObject(ProjectionClassID, entity, subEntity, &box_), inner_(inner), face_(face),
    box_(inner->Inquire_ObjectBox())
{
  // By now box_ holds the inner segment's box, so the tree is given a complete object.
  Register(tree);
}

ProjectionCurvedFaceIsoparmBezierSeg::~ProjectionCurvedFaceIsoparmBezierSeg()
{
  // The inner segment is deleted along with this object, so no tree or caller may delete it as
  // well.
  delete inner_;
}

RQ::Error ProjectionCurvedFaceIsoparmBezierSeg::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                             RQ::Vector3D const& point,
                                                                             RQ::Interval const* range, bool* outside,
                                                                             RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  RQ::IsectProjPoint found;
  bool innerOutside = false;
  // The inner segment counts its work in the statistics passed to this object and answers into
  // locals, which keeps a rejected point out of the caller's result.
  RQ::Error const error = inner_->Compute_CoordMinimumDistance(stats, point, range, &innerOutside, &found);
  // With no point found there is nothing to classify, so the inner flag and error go back as they
  // are.
  if (!found.end1.entity)
  {
    *outside = innerOutside;
    return error;
  }
  RQ::SetClassification where = RQ::SetClassification_Out;
  // The segment's answer carries the surface's u and v in s[0] and s[1], which is what the face
  // classifies.
  RQ::Error const classified =
    face_->Classify_SurfaceParameter(RQ::Vector2D(found.end1.s[0], found.end1.s[1]), nullptr, &where, nullptr);
  // A failed classification drops the point just as Out does. The error returned is that of the
  // inner query, so the caller sees only an empty result.
  if (classified != RQ::Error::No_errors || where == RQ::SetClassification_Out)
    return error;
  *result = found;
  result->end1.entity = face_;
  *outside = innerOutside;
  return error;
}

// A segment gives no ray hits: the result is reset and the call succeeds, so a ray query passes
// over it.
RQ::Error ProjectionCurvedFaceIsoparmBezierSeg::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&,
                                                              RQ::Vector3D const&, RQ::Interval const*,
                                                              RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  return RQ::Error::No_errors;
}
