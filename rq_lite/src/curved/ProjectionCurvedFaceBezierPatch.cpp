// ProjectionCurvedFaceBezierPatch: the surface patch's answers kept only inside the face;
// ray hits in holes are passed by casting again beyond them.
#include "rq/curved/ProjectionCurvedFaceBezierPatch.h"

#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/IsectProjPoint.h"

namespace
{

// Whether the (u, v) of end1 lies in or on the face; a failed classification counts as
// outside.
bool Inside(RQ::CurvedFace const* face, RQ::IsectProjPoint const& found)
{
  // Starting from Out means that a classification which writes nothing is taken as outside.
  RQ::SetClassification where = RQ::SetClassification_Out;
  RQ::Error const classified =
    face->Classify_SurfaceParameter(RQ::Vector2D(found.end1.s[0], found.end1.s[1]), nullptr, &where, nullptr);
  // Only Out is rejected, so a point on the face's boundary is kept.
  return classified == RQ::Error::No_errors && where != RQ::SetClassification_Out;
}

} // namespace

// Unlike the curve piece of an edge, the patch keeps the box its base made, so registering is all
// that is left to do. The face is kept as a plain pointer and is not deleted here.
ProjectionCurvedFaceBezierPatch::ProjectionCurvedFaceBezierPatch(ProjectionBSPTree* tree,
                                                                 RQ::BSplineInterval const* patch,
                                                                 RQ::Surface const* surface, bool converted,
                                                                 double error, RQ::CurvedFace const* face,
                                                                 RQ::Entity const* entity, RQ::Entity const* subEntity)
  : ProjectionSurfaceBezierPatch(ProjectionClassID, patch, surface, converted, error, entity, subEntity), face_(face)
{
  Register(tree);
}

ProjectionCurvedFaceBezierPatch::~ProjectionCurvedFaceBezierPatch() = default;

RQ::Error ProjectionCurvedFaceBezierPatch::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                        RQ::Vector3D const& point,
                                                                        RQ::Interval const* range, bool* outside,
                                                                        RQ::IsectProjPoint* result) const
{
  // The caller's result is reset first and filled only after the point has passed the face test,
  // so a rejected point never shows up in it.
  result->Invalidate();
  *outside = false;
  RQ::IsectProjPoint found;
  bool innerOutside = false;
  RQ::Error const error =
    ProjectionSurfaceBezierPatch::Compute_CoordMinimumDistance(stats, point, range, &innerOutside, &found);
  // The test is on the entity and not on the error: a point that comes with an error is still
  // classified, and the error is returned at the end.
  if (!found.end1.entity)
  {
    *outside = innerOutside;
    return error;
  }
  // When the surface's nearest point is trimmed away, the result stays reset and outside stays
  // false, even if the base had set its own flag.
  if (!Inside(face_, found))
    return error;
  *result = found;
  // The copy brings the entity named by the base, so the face is written after it.
  result->end1.entity = face_;
  *outside = innerOutside;
  return error;
}

// Each call takes the first hit the base finds in the range, and either accepts it or calls itself
// on what remains of the range.
RQ::Error ProjectionCurvedFaceBezierPatch::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                                         RQ::Vector3D const& direction, RQ::Interval const* range,
                                                         RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  RQ::IsectProjPoint hit;
  RQ::Error const error = ProjectionSurfaceBezierPatch::Intersect_Ray(stats, origin, direction, range, &hit);
  if (error != RQ::Error::No_errors || !hit.end1.entity)
    return error;
  if (Inside(face_, hit))
  {
    *result = hit;
    result->end1.entity = face_;
    return RQ::Error::No_errors;
  }
  // In a hole or outside the face: look again from just beyond the hit.
  double const hi = range ? range->Max() : RQ::Tolerance::Infinity;
  // end2.s[0] is the hit's parameter along the ray. With a range of 0 to 10, a rejected hit at 4
  // and a SamePoint_ of 0.001, the next cast covers 4.001 to 10. Without the added step it could
  // find the same hit again.
  double const beyond = hit.end2.s[0] + RQ::Tolerance::SamePoint_;
  // When the rejected hit lies too near the end of the range, nothing is left to search: the
  // answer is a reset result without an error, and no reversed interval is built.
  if (hi < beyond)
    return RQ::Error::No_errors;
  RQ::Interval const rest(beyond, hi);
  return Intersect_Ray(stats, origin, direction, &rest, result);
}
