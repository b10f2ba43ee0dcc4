// ProjectionSurfaceBezierPatch: patch searches on a surface's cached B-spline form, with
// the answers moved onto the surface itself.
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"

#include "rq/base/Array.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"

// Searches a Bezier patch of a surface's B-spline form and then moves the answer onto the surface
// itself. The base class does the search, Filter_Result the move, and distance limits are applied
// afterwards wherever the form may differ from the surface. The box is grown by the form's error
// so that it also covers the surface near the patch. This constructor does not register the
// object; the one taking a tree does so once the box has been grown.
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
  // The filter works on an array, so the single answer is wrapped in one and read back from
  // element 0.
  RQ::Array<RQ::IsectProjPoint> points;
  points.Append(*result);
  RQ::Error const filtered =
    BSplineSurfaceCacher::Filter_IsectProjPoints(surface_, Inquire_PatchSurface(), converted_, error_, &points);
  *result = points[0];
  return filtered;
}

RQ::Error ProjectionSurfaceBezierPatch::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                                     RQ::Vector3D const& point,
                                                                     RQ::Interval const* range, bool* outside,
                                                                     RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  *outside = false;
  RQ::Interval const unlimited(0.0, RQ::Tolerance::Infinity);
  // The search measures to the B-spline form, but the range is meant for the surface. With an
  // error of 0.1 and an upper limit of 5, a patch point at 5.05 may belong to a surface point at
  // 4.97, which a limited search would lose. An unconverted form with no error can use the
  // caller's range directly.
  RQ::Interval const* search = (converted_ || error_ > 0.0) ? &unlimited : range;
  bool innerOutside = false;
  RQ::Error const error =
    ProjectionBezierPatch::Compute_CoordMinimumDistance(stats, point, search, &innerOutside, result);
  if (error != RQ::Error::No_errors)
    return error;
  // A null entity marks the absence of an answer, so there is nothing to move onto the surface.
  if (!result->end1.entity)
  {
    *outside = innerOutside;
    return RQ::Error::No_errors;
  }
  RQ::Error const filtered = Filter_Result(result);
  if (range)
  {
    // The move may have changed the distance, so the range is applied to the final value: at or
    // beyond the maximum the answer is dropped, below the minimum it is kept, and outside is set
    // in both cases.
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      *outside = true;
    }
    else if (result->distance < range->Min())
      *outside = true;
  }
  return filtered;
}

RQ::Error ProjectionSurfaceBezierPatch::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                                      RQ::Vector3D const& direction, RQ::Interval const* range,
                                                      RQ::IsectProjPoint* result) const
{
  RQ::Error const error = ProjectionBezierPatch::Intersect_Ray(stats, origin, direction, range, result);
  // Only a hit is moved onto the surface; an error or a miss goes back as the base search left it.
  if (error != RQ::Error::No_errors || !result->end1.entity)
    return error;
  return Filter_Result(result);
}
