// ProjectionSurfaceBezierPatch: patch searches on a surface's cached B-spline form, with
// the answers moved onto the surface itself.
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"

#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"

#include "ProjectionCachedFormSearch.h"

ProjectionSurfaceBezierPatch::ProjectionSurfaceBezierPatch(unsigned char classID, RQ::BSplineInterval const* patch,
                                                           RQ::Surface const* surface, bool converted,
                                                           double error, RQ::Entity const* entity,
                                                           RQ::Entity const* subEntity)
  : ProjectionBezierPatch(classID, patch, entity, subEntity), surface_(surface), converted_(converted),
    error_(error)
{
  box_.Grow(error);
}

ProjectionSurfaceBezierPatch::ProjectionSurfaceBezierPatch(ProjectionBSPTree* tree, RQ::BSplineInterval const* patch,
                                                           RQ::Surface const* surface, bool converted,
                                                           double error, RQ::Entity const* entity,
                                                           RQ::Entity const* subEntity)
  : ProjectionSurfaceBezierPatch(ProjectionClassID, patch, surface, converted, error, entity, subEntity)
{
  Register(tree);
}

ProjectionSurfaceBezierPatch::~ProjectionSurfaceBezierPatch() = default;

RQ::Error ProjectionSurfaceBezierPatch::Filter_Result(RQ::IsectProjPoint* result) const
{
  return ProjectionCachedFormSearch::Filter_Point(&BSplineSurfaceCacher::Filter_IsectProjPoints, surface_,
                                                  Inquire_PatchSurface(), converted_, error_, result);
}

RQ::Error ProjectionSurfaceBezierPatch::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                     RQ::Vector3D const& point,
                                                                     RQ::Interval const* range, bool* outside,
                                                                     RQ::IsectProjPoint* result) const
{
  return ProjectionCachedFormSearch::Compute_CoordMinimumDistance(
    converted_, error_, range, outside, result,
    [&](RQ::Interval const* limits, bool* innerOutside, RQ::IsectProjPoint* found) {
      return ProjectionBezierPatch::Compute_CoordMinimumDistance(stats, point, limits, innerOutside, found);
    },
    [this](RQ::IsectProjPoint* found) { return Filter_Result(found); });
}

RQ::Error ProjectionSurfaceBezierPatch::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                                      RQ::Vector3D const& direction, RQ::Interval const* range,
                                                      RQ::IsectProjPoint* result) const
{
  RQ::Error const error = ProjectionBezierPatch::Intersect_Ray(stats, origin, direction, range, result);
  if (error != RQ::Error::No_errors || !result->end1.entity)
    return error;
  return Filter_Result(result);
}
